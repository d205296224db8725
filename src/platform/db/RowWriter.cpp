#include "platform/db/RowWriter.h"

#include <sqlite3.h>

#include <QStringList>

#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/ConnectionHandle.h"

namespace db {
namespace {

// Parameters of one batch: well inside every SQLite's limit, and beyond about this many rows a
// longer statement saves nothing more.
constexpr int kBatchParameters = 960;
constexpr int kMostBatchRows = 64;

}  // namespace

RowWriter::RowWriter(Connection& connection, const QString& table, const QString& fields)
    : m_connection(connection), m_fields(int(fields.count(QLatin1Char(','))) + 1)
{
    if (fields.trimmed().isEmpty())
        throw Error(code::Failed, QString::fromUtf8(detail::text::kEmptyStatement));
    m_head = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + fields + QStringLiteral(") VALUES ");
    m_row = QLatin1Char('(') + QStringList(m_fields, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    m_batchRows = std::clamp(kBatchParameters / m_fields, 1, kMostBatchRows);
    m_cells.reserve(size_t(m_batchRows) * size_t(m_fields));
}

RowWriter::~RowWriter()
{
    const std::shared_ptr<detail::Handle>& h = m_connection.m_handle;
    for (auto* slot : {&m_batch, &m_single})
        if (*slot && h)
            h->release(*slot);
}

detail::Statement& RowWriter::statement(std::shared_ptr<detail::Statement>& slot, int rows)
{
    detail::Handle& h = m_connection.handle();
    if (!slot || !slot->stmt) {
        QString sql = m_head + m_row;
        for (int i = 1; i < rows; ++i)
            sql += QLatin1Char(',') + m_row;
        slot = h.acquire(sql);
    }
    return *slot;
}

void RowWriter::add(std::initializer_list<Value> row)
{
    if (int(row.size()) != m_fields)
        throw Error(code::Failed, QString::fromUtf8(int(row.size()) < m_fields ? detail::text::kMissingParameter
                                                                                 : detail::text::kTooManyParameters));
    for (const Value& v : row) {
        Cell c;
        c.kind = v.m_kind;
        switch (v.m_kind) {
        case Value::Kind::Integer: c.integer = v.m_integer; break;
        case Value::Kind::Real: c.real = v.m_real; break;
        case Value::Kind::Text:
            c.index = m_texts.size();
            m_texts.push_back(v.m_text->toUtf8());
            break;
        case Value::Kind::Variant:
            c.index = m_variants.size();
            m_variants.push_back(*v.m_variant);
            break;
        }
        m_cells.push_back(c);
    }
    if (m_cells.size() >= size_t(m_batchRows) * size_t(m_fields)) {
        try {
            write(statement(m_batch, m_batchRows), 0, size_t(m_batchRows));
        } catch (...) {
            clear();
            throw;
        }
        clear();
    }
}

void RowWriter::flush()
{
    // Fewer rows than a batch go one by one: a statement for every count would be prepared
    // again and again.
    const size_t rows = m_cells.size() / size_t(m_fields);
    try {
        for (size_t r = 0; r < rows; ++r)
            write(statement(m_single, 1), r, 1);
    } catch (...) {
        clear();
        throw;
    }
    clear();
}

void RowWriter::clear()
{
    m_cells.clear();
    m_texts.clear();
    m_variants.clear();
}

void RowWriter::write(detail::Statement& statement, size_t firstRow, size_t rows)
{
    detail::Handle& h = m_connection.handle();
    sqlite3_stmt* stmt = statement.stmt;
    const Cell* cell = m_cells.data() + firstRow * size_t(m_fields);
    const int count = int(rows) * m_fields;
    try {
        for (int at = 1; at <= count; ++at, ++cell) {
            int rc = SQLITE_OK;
            switch (cell->kind) {
            case Value::Kind::Integer: rc = sqlite3_bind_int64(stmt, at, cell->integer); break;
            case Value::Kind::Real: rc = sqlite3_bind_double(stmt, at, cell->real); break;
            case Value::Kind::Text: {
                // The texts stay where they are until the batch is stepped and the next one bound.
                const QByteArray& u = m_texts[cell->index];
                rc = sqlite3_bind_text64(stmt, at, u.constData(), sqlite3_uint64(u.size()), SQLITE_STATIC, SQLITE_UTF8);
                break;
            }
            case Value::Kind::Variant: h.bindValue(stmt, at, m_variants[cell->index]); break;
            }
            if (rc != SQLITE_OK)
                h.fail(rc);
        }
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            h.fail(rc);
        sqlite3_reset(stmt);
    } catch (...) {
        sqlite3_reset(stmt);
        h.syncTransactionLevel();
        throw;
    }
}

}  // namespace db

#include "platform/db/RowWriter.h"

#include "platform/db/JetSql.h"

#include "platform/db/Recordset.h"

#include <sqlite3.h>

#include <QStringList>

#include <algorithm>
#include <limits>

#include "platform/db/Connection.h"
#include "platform/db/ConnectionHandle.h"

namespace db {
namespace {

// Parameters of one batch: well inside every SQLite's limit, and beyond about this many rows a
// longer statement saves nothing more.
constexpr int kBatchParameters = 960;
constexpr int kMostBatchRows = 64;

// Appends the text in UTF-8 exactly as QString::toUtf8() writes it (a surrogate without its pair
// becomes "?"), without a string of its own for each text.
void appendUtf8(std::string& out, QStringView text)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    const size_t start = out.size();
    out.resize(start + size_t(text.size()) * 3);
    char* d = out.data() + start;
    while (p != end) {
        const char16_t u = *p++;
        if (u < 0x80) {
            *d++ = char(u);
        } else if (u < 0x800) {
            *d++ = char(0xC0 | (u >> 6));
            *d++ = char(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            *d++ = char(0xE0 | (u >> 12));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
            const char32_t c = QChar::surrogateToUcs4(u, *p++);
            *d++ = char(0xF0 | (c >> 18));
            *d++ = char(0x80 | ((c >> 12) & 0x3F));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        } else {
            *d++ = '?';
        }
    }
    out.resize(size_t(d - out.data()));
}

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
        QString more;
        for (int i = 1; i < rows; ++i)
            more += QLatin1Char(',') + m_row;
        // The head is translated once: the rows' parameter lists read the same in SQLite, so a
        // batch of many rows is not translated again symbol by symbol.
        if (!m_sqliteHeadKnown) {
            const QString one = translateJetSql(sql);
            if (one.endsWith(m_row))
                m_sqliteHead = one.chopped(m_row.size());
            m_sqliteHeadKnown = true;
        }
        const QString translated = m_sqliteHead.isNull() ? QString() : m_sqliteHead + m_row + more;
        sql += more;
        slot = h.acquire(sql, translated);
    }
    return *slot;
}

void RowWriter::add(std::initializer_list<Value> row)
{
    if (int(row.size()) != m_fields)
        throw Error(code::Failed, QString::fromUtf8(int(row.size()) < m_fields ? detail::text::kMissingParameter
                                                                                 : detail::text::kTooManyParameters));
    const size_t cellsBefore = m_cells.size();
    const size_t textBefore = m_utf8.size();
    const size_t variantsBefore = m_variants.size();
    try {
        addValues(row);
    } catch (...) {
        // A row is gathered whole or not at all.
        m_cells.resize(cellsBefore);
        m_utf8.resize(textBefore);
        m_variants.resize(variantsBefore);
        throw;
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

void RowWriter::addValues(std::initializer_list<Value> row)
{
    for (const Value& v : row) {
        Cell c;
        c.kind = v.m_kind;
        switch (v.m_kind) {
        case Value::Kind::Integer: c.integer = v.m_integer; break;
        case Value::Kind::Real: c.real = v.m_real; break;
        case Value::Kind::Text: addText(c, *v.m_text); break;
        case Value::Kind::Variant: {
            // The kinds the rows mostly hold are taken as the binding of execute() takes them,
            // the others are bound by it.
            const QVariant& variant = *v.m_variant;
            const bool null = !variant.isValid() || variant.isNull();
            const int type = null ? QMetaType::UnknownType : variant.typeId();
            if (type == QMetaType::Int) {
                c.kind = Value::Kind::Integer;
                c.integer = *static_cast<const int*>(variant.constData());
            } else if (type == QMetaType::LongLong) {
                c.kind = Value::Kind::Integer;
                c.integer = *static_cast<const qlonglong*>(variant.constData());
            } else if (type == QMetaType::Double) {
                c.kind = Value::Kind::Real;
                c.real = *static_cast<const double*>(variant.constData());
            } else if (type == QMetaType::QString) {
                c.kind = Value::Kind::Text;
                addText(c, *static_cast<const QString*>(variant.constData()));
            } else {
                c.variant = m_variants.size();
                m_variants.push_back(variant);
            }
            break;
        }
        }
        m_cells.push_back(c);
    }
}

void RowWriter::addText(Cell& cell, QStringView text)
{
    const size_t offset = m_utf8.size();
    appendUtf8(m_utf8, text);
    if (m_utf8.size() > std::numeric_limits<quint32>::max())
        throw Error(code::Failed, QStringLiteral("文本过长，无法存入数据库。"));
    cell.text.offset = quint32(offset);
    cell.text.size = quint32(m_utf8.size() - offset);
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
    m_utf8.clear();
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
            case Value::Kind::Text:
                // The texts stay where they are until the batch is stepped and the next one bound.
                rc = sqlite3_bind_text64(stmt, at, m_utf8.data() + cell->text.offset, cell->text.size, SQLITE_STATIC,
                                         SQLITE_UTF8);
                break;
            case Value::Kind::Variant: h.bindValue(stmt, at, m_variants[cell->variant]); break;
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

qint64 nextAutoNumber(Connection& connection, const QString& table)
{
    Recordset rs = connection.query(QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name=?), 0),"
                                                   " coalesce((SELECT max(rowid) FROM ") + table + QStringLiteral("), 0)) + 1"),
                                    {table});
    return rs.integer(0);
}

}  // namespace db

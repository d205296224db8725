#include "platform/db/Recordset.h"

#include <sqlite3.h>

#include <cmath>
#include <utility>

#include "platform/db/ConnectionHandle.h"
#include "platform/db/Error.h"
#include "platform/db/JetFunctions.h"

namespace db {
namespace {

[[noreturn]] void failWith(int code, const char* message) { throw Error(code, QString::fromUtf8(message)); }

QString toText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Double:
        return jetNumberText(v.toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

double toNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::LongLong:
        return double(v.toLongLong());
    case QMetaType::Double:
        return v.toDouble();
    default:
        return jetVal(toText(v));
    }
}

long long toWhole(double d)
{
    d = std::nearbyint(d);
    if (!(d >= -9.2e18 && d <= 9.2e18))
        failWith(code::Failed, "溢出。");
    return static_cast<long long>(d);
}

}  // namespace

Recordset::Recordset() = default;

Recordset::Recordset(std::shared_ptr<detail::Handle> handle, std::shared_ptr<detail::Statement> statement)
    : m_handle(std::move(handle)), m_statement(std::move(statement)), m_columns(m_statement->columns)
{
    m_eof = false;
    try {
        step();
    } catch (...) {
        release();
        throw;
    }
}

Recordset::~Recordset() { release(); }

Recordset::Recordset(Recordset&& other) noexcept
    : m_handle(std::move(other.m_handle)), m_statement(std::move(other.m_statement)),
      m_columns(std::move(other.m_columns)), m_buffer(std::move(other.m_buffer)), m_bufferPos(other.m_bufferPos),
      m_bufferBase(other.m_bufferBase), m_position(other.m_position), m_buffered(other.m_buffered),
      m_eof(std::exchange(other.m_eof, true))
{
}

Recordset& Recordset::operator=(Recordset&& other) noexcept
{
    if (this != &other) {
        release();
        m_handle = std::move(other.m_handle);
        m_statement = std::move(other.m_statement);
        m_columns = std::move(other.m_columns);
        m_buffer = std::move(other.m_buffer);
        m_bufferPos = other.m_bufferPos;
        m_bufferBase = other.m_bufferBase;
        m_position = other.m_position;
        m_buffered = other.m_buffered;
        m_eof = std::exchange(other.m_eof, true);
    }
    return *this;
}

void Recordset::release()
{
    if (m_statement && m_handle)
        m_handle->release(m_statement);
    m_statement.reset();
}

// Reads the next row from the engine; at the end the statement goes back to the connection.
void Recordset::step()
{
    if (!m_statement->stmt)
        failWith(code::Misuse, detail::text::kClosed);
    const int rc = sqlite3_step(m_statement->stmt);
    if (rc == SQLITE_ROW) {
        if (m_position == 0) {
            m_handle->refreshColumns(*m_statement);
            m_columns = m_statement->columns;
        }
        return;
    }
    if (rc == SQLITE_DONE) {
        m_eof = true;
        release();
        return;
    }
    const Error error(sqlite3_extended_errcode(m_handle->db()), QString::fromUtf8(sqlite3_errmsg(m_handle->db())));
    m_handle->syncTransactionLevel();
    m_eof = true;
    release();
    throw error;
}

bool Recordset::eof() const
{
    if (m_statement && !m_statement->stmt)
        return true;  // the connection was closed under it
    return m_eof;
}

void Recordset::moveNext()
{
    if (m_statement && !m_statement->stmt)
        failWith(code::Misuse, detail::text::kClosed);
    if (m_eof)
        failWith(code::Misuse, detail::text::kNoCurrentRecord);
    ++m_position;
    if (m_buffered) {
        if (++m_bufferPos * size_t(fieldCount()) >= m_buffer.size())
            m_eof = true;
        return;
    }
    step();
}

long long Recordset::recordCount()
{
    if (m_buffered)
        return m_bufferBase + static_cast<long long>(m_buffer.size()) / fieldCount();
    if (m_eof)
        return m_position;
    if (!m_statement->stmt)
        failWith(code::Misuse, detail::text::kClosed);
    const int columns = fieldCount();
    sqlite3_stmt* stmt = m_statement->stmt;
    long long rows = 0;
    int rc = SQLITE_ROW;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt), ++rows)
        for (int i = 0; i < columns; ++i)
            m_buffer.push_back(detail::columnValue(stmt, i));
    if (rc != SQLITE_DONE) {
        const Error error(sqlite3_extended_errcode(m_handle->db()), QString::fromUtf8(sqlite3_errmsg(m_handle->db())));
        m_buffer.clear();
        m_eof = true;
        release();
        throw error;
    }
    release();
    m_buffered = true;
    m_bufferBase = m_position;
    m_bufferPos = 0;
    return m_bufferBase + rows;
}

void Recordset::close()
{
    release();
    m_buffer.clear();
    m_buffered = false;
    m_eof = true;
}

int Recordset::fieldCount() const { return m_columns ? int(m_columns->names.size()) : 0; }

QString Recordset::fieldName(int index) const
{
    if (index < 0 || index >= fieldCount())
        failWith(code::Failed, detail::text::kNoSuchField);
    return m_columns->names[index];
}

int Recordset::fieldIndex(const QString& name) const
{
    if (!m_columns)
        return -1;
    const auto spelled = m_columns->spelled.constFind(name);
    if (spelled != m_columns->spelled.cend())
        return *spelled;
    return m_columns->index.value(name.toLower(), -1);
}

int Recordset::indexOf(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        failWith(code::Failed, detail::text::kNoSuchField);
    return index;
}

void Recordset::checkRow(int index) const
{
    if (m_statement && !m_statement->stmt)
        failWith(code::Misuse, detail::text::kClosed);
    if (index < 0 || index >= fieldCount())
        failWith(code::Failed, detail::text::kNoSuchField);
    if (m_eof)
        failWith(code::Misuse, detail::text::kNoCurrentRecord);
}

QVariant Recordset::value(int index) const
{
    checkRow(index);
    if (m_buffered)
        return m_buffer[m_bufferPos * size_t(fieldCount()) + size_t(index)];
    return detail::columnValue(m_statement->stmt, index);
}

FieldView Recordset::view(int index) const
{
    checkRow(index);
    FieldView f;
    if (m_buffered) {
        f.kind = FieldView::Kind::Variant;
        f.variant = &m_buffer[m_bufferPos * size_t(fieldCount()) + size_t(index)];
        return f;
    }
    sqlite3_stmt* stmt = m_statement->stmt;
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
        f.kind = FieldView::Kind::Integer;
        f.integer = sqlite3_column_int64(stmt, index);
        break;
    case SQLITE_FLOAT:
        f.kind = FieldView::Kind::Real;
        f.real = sqlite3_column_double(stmt, index);
        break;
    case SQLITE_TEXT:
        f.kind = FieldView::Kind::Text;
        f.data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        f.size = sqlite3_column_bytes(stmt, index);
        break;
    case SQLITE_BLOB:
        f.kind = FieldView::Kind::Blob;
        f.data = static_cast<const char*>(sqlite3_column_blob(stmt, index));
        f.size = sqlite3_column_bytes(stmt, index);
        break;
    default:
        break;
    }
    return f;
}

QVariant FieldView::toVariant() const
{
    switch (kind) {
    case Kind::Integer: return QVariant(qlonglong(integer));
    case Kind::Real: return QVariant(real);
    case Kind::Text: return QVariant(QString::fromUtf8(data, size));
    case Kind::Blob: return QVariant(QByteArray(data, size));
    case Kind::Variant: return *variant;
    case Kind::Null: break;
    }
    return QVariant();
}

bool Recordset::isNull(int index) const
{
    checkRow(index);
    if (m_buffered)
        return !m_buffer[m_bufferPos * size_t(fieldCount()) + size_t(index)].isValid();
    return sqlite3_column_type(m_statement->stmt, index) == SQLITE_NULL;
}

QString Recordset::text(int index) const
{
    checkRow(index);
    if (!m_buffered && sqlite3_column_type(m_statement->stmt, index) == SQLITE_TEXT) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_statement->stmt, index));
        return QString::fromUtf8(t, sqlite3_column_bytes(m_statement->stmt, index));
    }
    return toText(value(index));
}

double Recordset::number(int index) const
{
    checkRow(index);
    if (!m_buffered) {
        switch (sqlite3_column_type(m_statement->stmt, index)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_statement->stmt, index);
        case SQLITE_NULL:
            return 0;
        default:
            break;
        }
    }
    return toNumber(value(index));
}

long long Recordset::integer(int index) const
{
    checkRow(index);
    if (!m_buffered && sqlite3_column_type(m_statement->stmt, index) == SQLITE_INTEGER)
        return sqlite3_column_int64(m_statement->stmt, index);
    const QVariant v = value(index);
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    return toWhole(toNumber(v));
}

QVariant Recordset::value(const QString& name) const { return value(indexOf(name)); }
bool Recordset::isNull(const QString& name) const { return isNull(indexOf(name)); }
QString Recordset::text(const QString& name) const { return text(indexOf(name)); }
double Recordset::number(const QString& name) const { return number(indexOf(name)); }
long long Recordset::integer(const QString& name) const { return integer(indexOf(name)); }

}  // namespace db

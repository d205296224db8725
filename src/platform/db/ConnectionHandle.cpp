/*
 * Turns SQL text into prepared SQLite statements, lends them out, and moves values between
 * QVariant and SQLite's storage classes. A statement goes from acquire through bind to stepping by
 * its user, then back through release, which parks it in the idle list under the caller's own
 * text. Lent statements are tracked only by weak pointers, so close can finalize them and null
 * their stmt while a user still holds them. Engine failures leave as exceptions through fail, with
 * the message read from the connection.
 */
#include "platform/db/ConnectionHandle.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <limits>
#include <utility>

#include "platform/db/Error.h"
#include "platform/db/JetSql.h"

namespace db::detail {
namespace {

// Limits the idle list only; statements in use are not counted against it.
constexpr size_t kCachedStatements = 48;

// For columns "ID" and "id", index holds id -> 1 and spelled answers 1 for both spellings. The
// second loop has to wait until index is complete, or the first "ID" would still answer 0.
std::shared_ptr<const Columns> readColumns(sqlite3_stmt* stmt)
{
    auto columns = std::make_shared<Columns>();
    const int count = sqlite3_column_count(stmt);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        columns->names << name;
        columns->index.insert(name.toLower(), i);  // a later column of the same name wins
    }
    for (const QString& name : std::as_const(columns->names))
        columns->spelled.insert(name, columns->index.value(name.toLower()));
    return columns;
}

// True when nothing but blanks, comments and semicolons follows the first statement.
bool onlyBlanksFollow(sqlite3* db, const char* tail)
{
    // A blank or comment tail prepares to no statement with SQLITE_OK and moves rest forward. A
    // real statement, a syntax error or a lack of progress ends the loop with false, so "SELECT 1;
    // SELECT 2" is refused.
    while (tail && *tail) {
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, -1, &next, &rest);
        if (next) {
            sqlite3_finalize(next);
            return false;
        }
        if (rc != SQLITE_OK || rest == tail)
            return false;
        tail = rest;
    }
    return true;
}

}  // namespace

Handle::Handle(sqlite3* db) : m_db(db) {}

Handle::~Handle() { close(); }

void Handle::fail() const { fail(sqlite3_extended_errcode(m_db)); }

// The message belongs to the latest call on the connection, so throw before making another call
// that could replace it.
void Handle::fail(int code) const { throw Error(code, QString::fromUtf8(sqlite3_errmsg(m_db))); }

void Handle::syncTransactionLevel()
{
    // Autocommit is back on only when the whole transaction is gone, savepoints included, so the
    // level drops to 0 and not by one.
    if (m_db && transactionLevel > 0 && sqlite3_get_autocommit(m_db))
        transactionLevel = 0;
}

std::shared_ptr<Statement> Handle::acquire(const QString& sql)
{
    return acquire(sql, QString());
}

std::shared_ptr<Statement> Handle::acquire(const QString& sql, const QString& translated)
{
    // A null translated text, as passed by the short overload, asks for translation; an empty but
    // non-null one is used as it is.
    if (!m_db)
        throw Error(code::Misuse, QString::fromUtf8(text::kClosed));
    // Searches from the most recently used end. A statement in use has left this list, so a second
    // request for the same text prepares its own statement and two readers never share one cursor.
    for (auto it = m_idle.rbegin(); it != m_idle.rend(); ++it) {
        if ((*it)->sql == sql) {
            std::shared_ptr<Statement> found = *it;
            // A reverse iterator's base() points one element further on, so std::next(it).base()
            // is the element that it refers to.
            m_idle.erase(std::next(it).base());
            m_busy.push_back(found);
            return found;
        }
    }
    const QByteArray utf8 = (translated.isNull() ? translateJetSql(sql) : translated).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    if (!stmt)
        throw Error(code::Failed, QString::fromUtf8(text::kEmptyStatement));
    // Must finalize before throwing: the statement is in neither list yet, so close would not find
    // it.
    if (!onlyBlanksFollow(m_db, tail)) {
        sqlite3_finalize(stmt);
        throw Error(code::Failed, QString::fromUtf8(text::kTextAfterStatement));
    }
    auto statement = std::make_shared<Statement>();
    statement->stmt = stmt;
    statement->sql = sql;
    statement->columns = readColumns(stmt);
    m_busy.push_back(statement);
    return statement;
}

void Handle::release(const std::shared_ptr<Statement>& statement)
{
    // Sweeps out entries whose statement has died along with the one being returned.
    std::erase_if(m_busy, [&](const std::weak_ptr<Statement>& w) {
        auto locked = w.lock();
        return !locked || locked == statement;
    });
    if (!m_db || !statement->stmt)
        return;
    // Reset ends the read and its lock but keeps the bound values; clearing them frees their
    // copies and stops them from reaching the next user.
    sqlite3_reset(statement->stmt);
    sqlite3_clear_bindings(statement->stmt);
    m_idle.push_back(statement);
    // The front is the least recently used. Its stmt is nulled because a caller may still hold the
    // shared pointer.
    if (m_idle.size() > kCachedStatements) {
        sqlite3_finalize(m_idle.front()->stmt);
        m_idle.front()->stmt = nullptr;
        m_idle.erase(m_idle.begin());
    }
}

void Handle::refreshColumns(Statement& statement)
{
    // Puts a new Columns in place and leaves the old one unchanged, so a holder of the old pointer
    // keeps a consistent set of names.
    if (sqlite3_column_count(statement.stmt) != statement.columns->names.size())
        statement.columns = readColumns(statement.stmt);
}

void Handle::bind(Statement& statement, const QVariantList& params)
{
    sqlite3_stmt* stmt = statement.stmt;
    const int expected = sqlite3_bind_parameter_count(stmt);
    // SQLite would read an unbound parameter as NULL without complaint, so a short list is refused
    // here.
    if (params.size() < expected)
        throw Error(code::Failed, QString::fromUtf8(text::kMissingParameter));
    if (params.size() > expected)
        throw Error(code::Failed, QString::fromUtf8(text::kTooManyParameters));
    for (int i = 0; i < expected; ++i)
        bindValue(stmt, i + 1, params[i]);
}

void Handle::bindValue(sqlite3_stmt* stmt, int at, const QVariant& v)
{
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(stmt, at);
        if (rc != SQLITE_OK)
            fail(rc);
        return;
    }
    // The common types are read where they lie; QVariant's own conversions (the other
    // integer kinds) cost far more than the binding itself.
    switch (v.typeId()) {
    case QMetaType::Int:
        rc = sqlite3_bind_int64(stmt, at, *static_cast<const int*>(v.constData()));
        break;
    case QMetaType::LongLong:
        rc = sqlite3_bind_int64(stmt, at, *static_cast<const qlonglong*>(v.constData()));
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(stmt, at, *static_cast<const double*>(v.constData()));
        break;
    case QMetaType::QString: {
        const QByteArray u = static_cast<const QString*>(v.constData())->toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because u dies at the end
        // of this case. The same holds for the other text and blob bindings.
        rc = sqlite3_bind_text64(stmt, at, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    case QMetaType::Bool:
        rc = sqlite3_bind_int(stmt, at, v.toBool() ? -1 : 0);  // Jet's Yes is -1
        break;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        rc = sqlite3_bind_int64(stmt, at, v.toLongLong());
        break;
    case QMetaType::ULongLong:
        // SQLite integers are signed 64-bit. A value from 2^63 up would turn negative, so it is
        // stored as a double and loses its lowest digits.
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            rc = sqlite3_bind_double(stmt, at, v.toDouble());
        else
            rc = sqlite3_bind_int64(stmt, at, v.toLongLong());
        break;
    case QMetaType::Float:
        rc = sqlite3_bind_double(stmt, at, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        rc = sqlite3_bind_blob64(stmt, at, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: {
        // Dates become text whose alphabetical order is their time order, such as "2024-05-01
        // 08:30:00"; fractions of a second are dropped.
        const QString when = v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                             : v.typeId() == QMetaType::QTime
                                 ? v.toTime().toString(QStringLiteral("HH:mm:ss"))
                                 : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QByteArray u = when.toUtf8();
        rc = sqlite3_bind_text64(stmt, at, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    default: {
        if (!v.canConvert<QString>())
            throw Error(code::Failed, QStringLiteral("参数 %1 的类型无法存入数据库。").arg(at));
        const QByteArray u = v.toString().toUtf8();
        rc = sqlite3_bind_text64(stmt, at, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

void Handle::close()
{
    if (!m_db)
        return;
    // Statements are finalized before the close, since sqlite3_close_v2 keeps the database open
    // behind the scenes while one remains.
    for (const auto& statement : m_idle)
        sqlite3_finalize(statement->stmt);
    m_idle.clear();
    for (const auto& weak : m_busy) {
        if (auto statement = weak.lock()) {
            sqlite3_finalize(statement->stmt);
            statement->stmt = nullptr;
        }
    }
    m_busy.clear();
    sqlite3_close_v2(m_db);  // rolls back an open transaction
    m_db = nullptr;
    transactionLevel = 0;
}

// Dates bound as text come back as text and bools as whole numbers; NULL becomes an invalid
// QVariant. The text pointer is fetched before the byte count because fetching it may convert the
// value and change its length.
QVariant columnValue(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    default:
        return QVariant();
    }
}

}  // namespace db::detail

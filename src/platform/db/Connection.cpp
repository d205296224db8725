#include "platform/db/Connection.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "platform/db/ConnectionHandle.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetSql.h"
#include "platform/db/PasswordHash.h"

namespace db {
namespace {

const QString kAuthTable = QStringLiteral("__mofan_auth");
constexpr int kPasswordIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

[[noreturn]] void failWith(int code, const QString& message) { throw Error(code, message); }

QString quotedPath(const QString& path) { return QStringLiteral("“%1”").arg(QDir::toNativeSeparators(path)); }

// Runs a statement of the layer's own (no parameters, no rows wanted).
void runOwn(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        const int code = sqlite3_extended_errcode(db);
        sqlite3_free(message);
        throw Error(code, text);
    }
}

// Derived keys of the passwords checked in this run, so that opening the same database (or a
// copy of the same template) again does not pay the derivation twice. Keyed by a hash of
// salt, rounds and password; holds nothing that the program does not already hold.
QByteArray derivedKey(const QString& password, const QByteArray& salt, int iterations, int size)
{
    static QHash<QByteArray, QByteArray> cache;
    QCryptographicHash id(QCryptographicHash::Sha256);
    id.addData(salt);
    id.addData(QByteArray::number(iterations) + ':' + QByteArray::number(size) + ':');
    id.addData(password.toUtf8());
    const QByteArray key = id.result();
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const QByteArray derived = pbkdf2Sha256(password.toUtf8(), salt, iterations, size);
    if (cache.size() >= 64)
        cache.clear();
    cache.insert(key, derived);
    return derived;
}

FieldInfo::Kind affinity(const QString& declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return FieldInfo::Kind::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return FieldInfo::Kind::Text;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return FieldInfo::Kind::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return FieldInfo::Kind::Real;
    return FieldInfo::Kind::Numeric;
}

}  // namespace

Connection::Connection() = default;
Connection::~Connection() { close(); }
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        close();
        m_handle = std::move(other.m_handle);
        m_path = std::move(other.m_path);
    }
    return *this;
}

detail::Handle& Connection::handle() const
{
    if (!m_handle || !m_handle->isOpen())
        failWith(code::Misuse, QString::fromUtf8(detail::text::kClosed));
    return *m_handle;
}

void Connection::open(const QString& path, const QString& password, OpenMode mode)
{
    close();
    const bool exists = QFileInfo(path).isFile();
    if (!exists && (mode == OpenMode::Existing || QFileInfo::exists(path)))
        failWith(code::CannotOpen, QStringLiteral("找不到文件%1。").arg(quotedPath(path)));

    sqlite3* raw = nullptr;
    // A connection is used by one thread at a time (the program's own), so it goes without the
    // engine's lock around every call, which costs more than binding a number.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (exists ? 0 : SQLITE_OPEN_CREATE);
    // An absolute path never reads as a "file:" URI, which this SQLite build would accept.
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const int rc = sqlite3_open_v2(file.constData(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(raw);
        failWith(code::CannotOpen, QStringLiteral("无法打开文件%1。").arg(quotedPath(path)));
    }
    auto handle = std::make_shared<detail::Handle>(raw);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);

    // The first read of the file tells whether it is a database at all.
    if (sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int code = sqlite3_errcode(raw);
        if (code == SQLITE_NOTADB)
            failWith(code::NotADatabase, QStringLiteral("无法识别的数据库格式%1。").arg(quotedPath(path)));
        handle->fail();
    }
    runOwn(raw, "PRAGMA journal_mode=DELETE");
    runOwn(raw, "PRAGMA synchronous=NORMAL");
    runOwn(raw, "PRAGMA foreign_keys=OFF");
    runOwn(raw, "PRAGMA temp_store=MEMORY");
    runOwn(raw, "PRAGMA cache_size=-16384");
    registerJetFunctions(raw);

    m_handle = handle;
    m_path = path;
    try {
        checkPassword(password, exists);
    } catch (...) {
        close();
        throw;
    }
}

void Connection::checkPassword(const QString& password, bool existingFile)
{
    Recordset auth;
    if (hasPassword())
        auth = query(QStringLiteral("SELECT salt, iterations, hash FROM __mofan_auth WHERE id = 1"));
    if (auth.eof()) {
        if (password.isEmpty())
            return;
        if (existingFile)
            failWith(code::WrongPassword, QString::fromUtf8(detail::text::kWrongPassword));
        setPassword(password);  // a new database takes the password it was made with
        return;
    }
    const QByteArray salt = auth.value(0).toByteArray();
    const QVariant rounds = auth.value(1);
    const QByteArray stored = auth.value(2).toByteArray();
    auth.close();
    // The record is exactly what setPassword() writes, or the file is damaged: a doctored count
    // of rounds or length of hash would make every open of the file take as long as it says.
    const long long iterations = rounds.typeId() == QMetaType::LongLong ? rounds.toLongLong() : 0;
    if (iterations < 1 || iterations > kPasswordIterations || stored.size() != kHashBytes || salt.size() != kSaltBytes)
        failWith(code::Corrupt, QStringLiteral("数据库%1已损坏：密码记录不对。").arg(quotedPath(m_path)));
    if (password.isEmpty() || !sameKeyBytes(derivedKey(password, salt, int(iterations), int(stored.size())), stored))
        failWith(code::WrongPassword, QString::fromUtf8(detail::text::kWrongPassword));
}

void Connection::close()
{
    if (m_handle)
        m_handle->close();
    m_handle.reset();
    m_path.clear();
}

bool Connection::isOpen() const { return m_handle && m_handle->isOpen(); }
int Connection::state() const { return isOpen() ? 1 : 0; }
QString Connection::path() const { return m_path; }

long long Connection::execute(const QString& sql, const QVariantList& params)
{
    detail::Handle& h = handle();
    std::shared_ptr<detail::Statement> statement = h.acquire(sql);
    try {
        h.bind(*statement, params);
        const sqlite3_int64 before = sqlite3_total_changes64(h.db());
        int rc;
        while ((rc = sqlite3_step(statement->stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            h.fail(rc);
        const long long changed = sqlite3_total_changes64(h.db()) - before;
        h.release(statement);
        return changed;
    } catch (...) {
        h.syncTransactionLevel();
        h.release(statement);
        throw;
    }
}

Recordset Connection::query(const QString& sql, const QVariantList& params)
{
    detail::Handle& h = handle();
    std::shared_ptr<detail::Statement> statement = h.acquire(sql);
    try {
        h.bind(*statement, params);
    } catch (...) {
        h.release(statement);
        throw;
    }
    return Recordset(m_handle, statement);
}

void Connection::executeScript(const QString& script)
{
    detail::Handle& h = handle();
    for (const QString& statementText : splitStatements(script)) {
        const QByteArray utf8 = translateJetSql(statementText).toUtf8();
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(h.db(), utf8.constData(), int(utf8.size()), &stmt, nullptr);
        if (rc != SQLITE_OK)
            h.fail(rc);
        if (!stmt)
            continue;  // a comment
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            const Error error(sqlite3_extended_errcode(h.db()), QString::fromUtf8(sqlite3_errmsg(h.db())));
            sqlite3_finalize(stmt);
            h.syncTransactionLevel();
            throw error;
        }
        sqlite3_finalize(stmt);
    }
}

long long Connection::lastInsertId() const { return sqlite3_last_insert_rowid(handle().db()); }

long long Connection::totalChanges() const { return sqlite3_total_changes64(handle().db()); }

void Connection::beginTransaction()
{
    detail::Handle& h = handle();
    h.syncTransactionLevel();
    if (h.transactionLevel == 0)
        runOwn(h.db(), "BEGIN");
    else
        runOwn(h.db(), QStringLiteral("SAVEPOINT level%1").arg(h.transactionLevel + 1).toUtf8().constData());
    ++h.transactionLevel;
}

void Connection::commit()
{
    detail::Handle& h = handle();
    h.syncTransactionLevel();
    if (h.transactionLevel == 0)
        failWith(code::Misuse, QString::fromUtf8(detail::text::kNoTransaction));
    if (h.transactionLevel == 1)
        runOwn(h.db(), "COMMIT");
    else
        runOwn(h.db(), QStringLiteral("RELEASE level%1").arg(h.transactionLevel).toUtf8().constData());
    --h.transactionLevel;
}

void Connection::rollback()
{
    if (!isOpen())
        return;
    detail::Handle& h = handle();
    h.syncTransactionLevel();
    if (h.transactionLevel == 0)
        return;
    if (h.transactionLevel == 1) {
        runOwn(h.db(), "ROLLBACK");
    } else {
        const QByteArray name = QStringLiteral("level%1").arg(h.transactionLevel).toUtf8();
        runOwn(h.db(), ("ROLLBACK TO " + name + "; RELEASE " + name).constData());
    }
    --h.transactionLevel;
}

int Connection::transactionLevel() const
{
    if (!isOpen())
        return 0;
    m_handle->syncTransactionLevel();
    return m_handle->transactionLevel;
}

bool Connection::tableExists(const QString& table)
{
    if (table.compare(kAuthTable, Qt::CaseInsensitive) == 0)
        return false;
    return !query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {table})
                .eof();
}

QStringList Connection::tableNames()
{
    QStringList names;
    for (Recordset rs = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                             "AND name NOT LIKE 'sqlite%' AND name <> '__mofan_auth' "
                                             "ORDER BY name COLLATE NOCASE"));
         !rs.eof(); rs.moveNext())
        names << rs.text(0);
    return names;
}

QList<FieldInfo> Connection::fields(const QString& table)
{
    if (!tableExists(table))
        failWith(code::Failed, QStringLiteral("找不到输入表或查询“%1”。").arg(table));
    QList<FieldInfo> out;
    Recordset rs =
        query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"), {table});
    for (; !rs.eof(); rs.moveNext()) {
        FieldInfo f;
        f.name = rs.text(0);
        f.declaredType = rs.text(1);
        f.kind = affinity(f.declaredType);
        f.notNull = rs.integer(2) != 0;
        f.defaultValue = rs.value(3);
        f.primaryKey = rs.integer(4) != 0;
        out << f;
    }
    return out;
}

QStringList Connection::fieldNames(const QString& table)
{
    QStringList names;
    for (const FieldInfo& f : fields(table))
        names << f.name;
    return names;
}

void Connection::compact()
{
    detail::Handle& h = handle();
    if (transactionLevel() > 0)
        failWith(code::Misuse, QStringLiteral("事务进行中不能压缩数据库。"));
    runOwn(h.db(), "VACUUM");
}

void Connection::setPassword(const QString& password)
{
    detail::Handle& h = handle();
    Transaction transaction(*this);
    if (password.isEmpty()) {
        runOwn(h.db(), "DROP TABLE IF EXISTS __mofan_auth");
    } else {
        QByteArray salt(kSaltBytes, Qt::Uninitialized);
        QRandomGenerator::system()->generate(salt.begin(), salt.end());
        const QByteArray hash = pbkdf2Sha256(password.toUtf8(), salt, kPasswordIterations, kHashBytes);
        runOwn(h.db(), "CREATE TABLE IF NOT EXISTS __mofan_auth (id INTEGER PRIMARY KEY CHECK (id = 1), "
                       "salt BLOB NOT NULL, iterations INTEGER NOT NULL, hash BLOB NOT NULL)");
        execute(QStringLiteral("INSERT OR REPLACE INTO __mofan_auth (id, salt, iterations, hash) VALUES (1, ?, ?, ?)"),
                {salt, kPasswordIterations, hash});
    }
    transaction.commit();
}

bool Connection::hasPassword()
{
    handle();
    Recordset rs = query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '__mofan_auth'"));
    return !rs.eof();
}

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    m_connection.beginTransaction();
    m_level = m_connection.transactionLevel();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        if (m_connection.transactionLevel() == m_level)
            m_connection.rollback();
    } catch (...) {
        // A destructor must not throw; a failed rollback leaves SQLite's own at close.
    }
}

void Transaction::commit()
{
    m_connection.commit();
    m_done = true;
}

}  // namespace db

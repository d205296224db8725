#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "platform/db/Error.h"
#include "platform/db/Recordset.h"

// The database layer: one SQLite database file per connection, in place of ADO over the Jet
// engine. Statements are written in Jet's dialect (see JetSql.h for what is rewritten and
// JetFunctions.h for the Jet functions every connection has). Values from outside always go in
// as positional ? parameters, never into the text.
//
// Password. A database may carry a password; it keeps only a salted PBKDF2-HMAC-SHA-256 hash of
// it (table __mofan_auth), never the password itself. Opening checks the given password against
// it and fails with "无效的密码。" when it does not match. A database without a password opens
// with the empty password only: a non-empty password on such a database fails the same way,
// as Jet refuses a wrong password. This is access control for the program, not encryption: the
// file's contents can be read by any SQLite tool.
//
// The file. The journal stays in DELETE mode, so a closed database is one file that can be
// copied or zipped (the program packs databases into its unit-work files); synchronous is
// NORMAL; foreign keys are off, as Jet databases declare none. Writing many rows is fast only
// inside a transaction: wrap bulk writes in a Transaction.
//
// Statements are prepared once and kept per connection (the last few dozen texts), so a
// parameterised command run in a loop is prepared only the first time. Many rows of one table go
// fastest through a RowWriter (RowWriter.h). A connection and its recordsets belong to one thread
// at a time: the engine does not lock them.
namespace db {

namespace detail {
class Handle;
}

// One field of a table, as the schema declares it.
struct FieldInfo {
    enum class Kind { Integer, Real, Text, Blob, Numeric };  // SQLite's type affinity
    QString name;
    QString declaredType;
    Kind kind = Kind::Numeric;
    bool notNull = false;
    bool primaryKey = false;
    QVariant defaultValue;  // the default's SQL text, invalid when none
};

class Connection {
public:
    enum class OpenMode { Existing, CreateIfMissing };

    Connection();
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the database file for reading and writing, closing this connection first. Fails
    // (db::Error) for a missing file ("找不到文件“path”。") unless mode is CreateIfMissing, for a
    // file that is not a database ("无法识别的数据库格式“path”。") and for a wrong password. A new
    // file made with a non-empty password gets that password. A failed open leaves the
    // connection closed.
    void open(const QString& path, const QString& password = {}, OpenMode mode = OpenMode::Existing);
    // Closes the database; recordsets still reading from it are closed with it. Open
    // transactions are rolled back.
    void close();
    bool isOpen() const;
    int state() const;  // 0 closed, 1 open
    QString path() const;

    // Runs one statement; returns the number of rows it inserted, changed or deleted.
    long long execute(const QString& sql, const QVariantList& params = {});
    // Runs one query; the recordset stands on its first row.
    Recordset query(const QString& sql, const QVariantList& params = {});
    // Runs a script of statements separated by semicolons, without parameters (schema files).
    void executeScript(const QString& script);
    // The automatic number of the row last inserted through this connection.
    long long lastInsertId() const;
    // The rows inserted, changed or deleted through this connection since it was opened: a
    // reader that keeps what it read knows from it whether anything was written since.
    long long totalChanges() const;

    // Transactions nest: an inner one is a savepoint of the outer one.
    void beginTransaction();
    void commit();
    void rollback();  // does nothing when no transaction is open
    int transactionLevel() const;

    // Schema. Names compare without regard to case. The layer's own table is not listed.
    bool tableExists(const QString& table);
    QStringList tableNames();
    QStringList fieldNames(const QString& table);
    QList<FieldInfo> fields(const QString& table);

    // Rebuilds the file without its free space (VACUUM). Not inside a transaction.
    void compact();

    // Sets the database's password; an empty one removes it. Takes effect at the next open.
    void setPassword(const QString& password);
    bool hasPassword();

private:
    friend class RowWriter;
    detail::Handle& handle() const;  // throws when closed
    void checkPassword(const QString& password, bool existingFile);

    std::shared_ptr<detail::Handle> m_handle;
    QString m_path;
};

// Runs its scope as one transaction: rolls back when the scope ends without commit(), so an
// exception leaves the database as it was.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& m_connection;
    int m_level;
    bool m_done = false;
};

}  // namespace db

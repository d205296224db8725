#pragma once
// Inside the database layer only: the open SQLite handle shared by a connection and the
// recordsets reading from it, with its cache of prepared statements.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db::detail {

// The result columns of a statement: names and a lookup by lower-case name.
struct Columns {
    QStringList names;
    QHash<QString, int> index;  // lower-case name -> last column of that name
    // Each name as the result spells it -> what `index` answers for it: callers mostly spell a
    // field as its table does, and find it here without lowering their name first.
    QHash<QString, int> spelled;
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;  // null once the connection closed under it
    QString sql;                   // as the caller wrote it: the key of the cache
    std::shared_ptr<const Columns> columns;
};

class Handle {
public:
    explicit Handle(sqlite3* db);
    ~Handle();
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    sqlite3* db() const { return m_db; }
    bool isOpen() const { return m_db != nullptr; }

    // A prepared statement for the text, from the cache or newly prepared; throws db::Error.
    std::shared_ptr<Statement> acquire(const QString& sql);
    // The same, for a statement whose SQLite text is already known (`translated`, what
    // translateJetSql gives for `sql`): no translation when it has to be prepared.
    std::shared_ptr<Statement> acquire(const QString& sql, const QString& translated);
    // Resets the statement and keeps it for the next use of the same text.
    void release(const std::shared_ptr<Statement>& statement);
    // Binds the parameters in order; throws db::Error for a wrong count or type.
    void bind(Statement& statement, const QVariantList& params);
    // Binds one value to parameter `at` (from 1) as bind() does.
    void bindValue(sqlite3_stmt* stmt, int at, const QVariant& value);
    // Refreshes the column names after the engine re-prepared a statement for a changed schema.
    void refreshColumns(Statement& statement);
    // Finalizes every statement, those of open recordsets too, and closes the database.
    void close();

    [[noreturn]] void fail() const;          // throws the engine's last error
    [[noreturn]] void fail(int code) const;  // the same with the code a call returned
    // After a failed statement: the engine may have rolled the transaction back by itself.
    void syncTransactionLevel();

    int transactionLevel = 0;

private:
    sqlite3* m_db;
    std::vector<std::shared_ptr<Statement>> m_idle;  // most recently used last
    std::vector<std::weak_ptr<Statement>> m_busy;
};

QVariant columnValue(sqlite3_stmt* stmt, int column);

// The layer's own message texts.
namespace text {
inline const char* const kClosed = "对象关闭时，不允许操作。";
inline const char* const kNoCurrentRecord = "无当前记录。";
inline const char* const kNoSuchField = "在对应所需名称或序数的集合中，未找到项目。";
inline const char* const kWrongPassword = "无效的密码。";
inline const char* const kTextAfterStatement = "在 SQL 语句结尾之后找到字符。";
inline const char* const kEmptyStatement = "无效的 SQL 语句。";
inline const char* const kMissingParameter = "至少一个参数没有被指定值。";
inline const char* const kTooManyParameters = "给出的参数多于语句中的参数。";
inline const char* const kNoTransaction = "没有正在进行的事务。";
}  // namespace text

}  // namespace db::detail

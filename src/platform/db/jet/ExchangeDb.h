#pragma once
#include <QString>
#include <memory>

namespace db {

class Connection;

// A database exchanged with other programs as an Access (Jet 4) file. The exchange code fills and
// reads it through an ordinary db::Connection with the SQL it always uses; the working copy is a
// SQLite file in a scratch folder of its own under db::scratchRoot(), removed with the object. The exchange code never
// sees the file format:
// - fromTemplate copies a template of the reference set (a SQLite database, whose declared types
//   give the Access field types, see data/README.md);
// - openAccess reads an Access file from outside (checked before it is read; a file that is not
//   an Access database, is damaged, is Jet 3, or is encrypted or password-protected fails with a
//   message naming it, and nothing is written);
// - saveAs writes the working copy as an Access file, through a temporary file in the target's
//   folder renamed into place; a failure (a text longer than its field names the table and the
//   field) leaves no file behind and the previous file of that name as it was.
class ExchangeDb {
public:
    static ExchangeDb fromTemplate(const QString& templatePath);
    static ExchangeDb openAccess(const QString& accessPath);

    ExchangeDb(ExchangeDb&&) noexcept;
    ExchangeDb& operator=(ExchangeDb&&) noexcept;
    ~ExchangeDb();

    Connection& connection();
    QString workingPath() const;
    void saveAs(const QString& path);

private:
    ExchangeDb();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Writes a SQLite database's tables as an Access file at `path` as it stands (no temporary
// name): the fields in schema order with the types their declared types map to, every row.
void writeAccessFile(Connection& source, const QString& path);

}  // namespace db

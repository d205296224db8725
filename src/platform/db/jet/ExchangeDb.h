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
// - openAccess reads an Access file from outside in the reader program mofan-access-reader, a
//   short-lived process of its own under limits of time and memory (see AccessRead.h), so that
//   no file can take this program down: the header page is checked here first, the whole file
//   there before the reading library sees it; a file that is not an Access database, is
//   damaged, is Jet 3, is encrypted or password-protected, holds more than an import reads
//   (jet::MaxFileBytes, jet::MaxRows, the reader's memory) or makes the reader fail or run too
//   long fails with a message naming it, and nothing is written;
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

// Shows how a long read of an Access file from outside comes on (the program's progress window;
// unset, nothing is shown): steps of rows done of a total, then finished once.
class AccessReadProgress {
public:
    virtual ~AccessReadProgress() = default;
    virtual void step(const QString& path, qint64 done, qint64 total) = 0;
    virtual void finished() = 0;
};
void setAccessReadProgress(AccessReadProgress* progress);

// The Access reader program and its limits: a test's, or empty for mofan-access-reader beside
// the running program (else the build folder's); 0 for the usual wall-clock time (10 minutes),
// memory (1 GiB) and processor time (1 minute, or the wall-clock time when that is shorter).
void setAccessReader(const QString& program, int timeoutMs = 0, qint64 memoryBytes = 0, int cpuSeconds = 0);
// The limits the reader runs under now.
struct AccessReaderLimits {
    int timeoutMs = 0;
    int cpuSeconds = 0;
    qint64 memoryBytes = 0;
};
AccessReaderLimits accessReaderLimits();

// Writes a SQLite database's tables as an Access file at `path` as it stands (no temporary
// name): the fields in schema order with the types their declared types map to, every row.
void writeAccessFile(Connection& source, const QString& path);

}  // namespace db

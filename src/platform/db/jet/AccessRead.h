#pragma once
#include <QString>
#include <functional>

// The reading of an Access file from outside into a working copy, in the process that calls it:
// what the Access reader (mofan-access-reader) runs, apart from the program, for
// db::ExchangeDb::openAccess. The program itself never calls it on a file from outside.
namespace db {

// Makes the SQLite database `workingPath` (which must not exist) with the Access file's user
// tables: each field with the declared type its Jet type maps to (texts without regard to case),
// every row, dates as "yyyy-MM-dd HH:mm:ss". Throws db::Error naming the file when the file is
// not one to read (see jet::File). `progress` sees the rows checked and then the rows copied,
// of twice the rows.
void readAccessInto(const QString& accessPath, const QString& workingPath,
                    const std::function<void(qint64 done, qint64 total)>& progress = {});

}  // namespace db

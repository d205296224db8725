#pragma once
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/jet/JetFile.h"

// Reads an Access (Jet 4) file from outside: our own structural checks of the whole file first
// (jet::File), then mdbtools' libmdb walks the catalog and the rows, and each row's values are
// decoded from the checked file. Whatever libmdb would trip on is stopped by the checks before it
// sees the file. Throws db::Error naming the file.
namespace jet {

class Reader {
public:
    // `progress` sees the rows checked (see File).
    explicit Reader(const QString& path, const Progress& progress = {});
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const std::vector<FileTable>& tables() const;
    qint64 rowTotal() const;  // rows of the user tables
    // Calls `row` for every row of the table (found without regard to case), a value per column
    // in the table's order: see File::row for the value types.
    void forEachRow(const QString& table, const std::function<void(const std::vector<QVariant>&)>& row);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace jet

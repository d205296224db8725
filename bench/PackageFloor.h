#pragma once
// What the e-bid package benchmarks share: a generated unit work packed as the project manager
// keeps it, and the floor of a package run (unpacking the unit works, the same number of SQLite
// inserts in one transaction, a zip of the result).
#include "BenchFloors.h"
#include "DbFloors.h"

#include "foundation/CGZipFiles.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjTreeColumns.h"
#include "storage/modMDI.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>

namespace benchpkg {

inline double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Packs the pages in <home>/build/<name> with an information file into
// <home>/清单文件/<project>/<single>/<name>.ZQWJ and gives that path.
inline QString packUnitWork(const QString& home, const QString& project, const QString& single, const QString& name)
{
    const QString build = home + QStringLiteral("/build/") + name;
    QFile info(build + QStringLiteral(".MVQ"));
    if (!info.open(QIODevice::WriteOnly))
        std::abort();
    info.write("info");
    info.close();
    const QString file = home + QStringLiteral("/清单文件/%1/%2/%3.ZQWJ").arg(project, single, name);
    if (!modMDI::ZipOneFile({build, info.fileName()}, file, true, nullptr, QStringLiteral("tag")))
        std::abort();
    return file;
}

// The floor of a package run, in seconds.
inline double unpackInsertZip(const QStringList& files, qint64 rows, const QString& text)
{
    QTemporaryDir dir;
    const auto start = std::chrono::steady_clock::now();
    for (int u = 0; u < files.size(); ++u)
        if (!modMDI::OpenPrjFile(files[u], dir.path() + QStringLiteral("/u%1").arg(u)))
            std::abort();
    const QString dbPath = dir.path() + QStringLiteral("/floor.mdb");
    {
        db::Connection c;
        c.open(dbPath, QString(), db::Connection::OpenMode::CreateIfMissing);
        c.executeScript(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, a INTEGER, b REAL, c TEXT, d REAL, e REAL);"));
        db::Transaction t(c);
        for (qint64 i = 0; i < rows; ++i)
            c.execute(QStringLiteral("INSERT INTO t (a, b, c, d, e) VALUES (?,?,?,?,?)"), {i, 1.5 * double(i), text, 2.5, 3.5});
        t.commit();
    }
    CGZipFiles zip;
    zip.setZipFileName(dir.path() + QStringLiteral("/floor.zip"));
    zip.AddFile(dbPath);
    if (zip.MakeZipFile() != 0)
        std::abort();
    return seconds(start);
}

// A generated page saved as a grid file; a benchmark cannot go on without it.
inline void saveOrDie(const grid::GridModel& g, const QString& path)
{
    if (!grid::GridFile::save(g, path).ok)
        std::abort();
}

// A page of `cols` columns: a header row, then one row per entry of (column, text) cells.
inline grid::GridModel page(int cols, const std::vector<std::vector<std::pair<int, QString>>>& rows)
{
    grid::GridModel g;
    g.setCols(cols);
    g.setRows(1 + int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (const auto& [col, text] : rows[size_t(r)])
            g.setText(r + 1, col, text);
    return g;
}

// The tree copy of a project of one single works, its unit works added by addUnitWorkRow.
inline grid::GridModel projectTree(const QString& project, const QString& single)
{
    grid::GridModel tree;
    tree.setCols(PrjTreeColumns::Count);
    tree.setRows(3);
    tree.setFixedRows(1);
    tree.setText(1, PrjTreeColumns::Name, project);
    tree.setText(1, PrjTreeColumns::Level, QStringLiteral("1"));
    tree.setText(2, PrjTreeColumns::Name, single);
    tree.setText(2, PrjTreeColumns::Level, QStringLiteral("2"));
    return tree;
}
inline int addUnitWorkRow(grid::GridModel& tree, const QString& name, const QString& file, const QString& cost)
{
    const int r = tree.rows();
    tree.setRows(r + 1);
    tree.setText(r, PrjTreeColumns::Name, name);
    tree.setText(r, PrjTreeColumns::Level, QStringLiteral("3"));
    tree.setText(r, PrjTreeColumns::Path, file);
    tree.setText(r, PrjTreeColumns::Cost, cost);
    return r;
}

// Seconds of processor time of this thread since `since` (benchfloors::threadCpuMs): the
// machine's other work does not count.
inline double cpuSeconds(double since) { return (benchfloors::threadCpuMs() - since) / 1e3; }

// The floor of an export in processor seconds: unpacking the unit works and inserting as many
// rows of five values into SQLite in one transaction.
inline double unpackInsertCpu(const QStringList& files, qint64 rows)
{
    QTemporaryDir dir;
    const double start = benchfloors::threadCpuMs();
    for (int u = 0; u < files.size(); ++u)
        if (!modMDI::OpenPrjFile(files[u], dir.path() + QStringLiteral("/u%1").arg(u)))
            std::abort();
    db::Connection c;
    c.open(dir.path() + QStringLiteral("/floor.db"), QString(), db::Connection::OpenMode::CreateIfMissing);
    c.executeScript(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, a INTEGER, b REAL, c TEXT, d REAL, e REAL);"));
    db::Transaction t(c);
    for (qint64 i = 0; i < rows; ++i)
        c.execute(QStringLiteral("INSERT INTO t (a, b, c, d, e) VALUES (?,?,?,?,?)"), {i, 1.5 * double(i), QStringLiteral("人工挖土方"), 2.5, 3.5});
    t.commit();
    return cpuSeconds(start);
}

// The second floor: unpacking the unit works and inserting the very rows an export wrote into a
// copy of its template, in one transaction, through the program's connection or (sqliteApi) the
// sqlite3 C API alone.
inline double unpackInsertRowsCpu(const QStringList& files, const QString& templatePath, const std::vector<benchfloors::TableRows>& rows,
                                  bool sqliteApi = false)
{
    QTemporaryDir dir;
    const QString copy = dir.path() + QStringLiteral("/rows.db");
    if (!QFile::copy(templatePath, copy))
        std::abort();
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    const double start = benchfloors::threadCpuMs();
    for (int u = 0; u < files.size(); ++u)
        if (!modMDI::OpenPrjFile(files[u], dir.path() + QStringLiteral("/u%1").arg(u)))
            std::abort();
    if (sqliteApi) {
        benchfloors::insertRowsSqlite(copy, rows);
    } else {
        db::Connection c;
        c.open(copy);
        benchfloors::insertRows(c, rows);
    }
    return cpuSeconds(start);
}

}  // namespace benchpkg

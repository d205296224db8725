#pragma once
// A small project for the summary tests: a program folder with the shipped summary template, a
// project folder, its index grid and unit works whose pages lie in folders of their own. The
// "unpacking" of a unit-work file copies its page folder into the scratch folder, as the real
// one leaves it; a file without pages cannot be unpacked.
#include <gtest/gtest.h>

#include "common/QueryRows.h"
#include "common/RefData.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "storage/modMDI.h"
#include "summary/data/SummaryCollection.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace summarytest {

using Cells = std::vector<std::pair<int, const char16_t*>>;

// A sheet page (FB's columns) with one row per entry after the header row.
inline grid::GridModel sheetPage(const std::vector<Cells>& rows, int cols = SheetColumns::Count)
{
    grid::GridModel g;
    g.setCols(cols);
    g.setRows(1 + int(rows.size()));
    g.setFixedRows(1);
    int row = 1;
    for (const Cells& cells : rows) {
        for (const auto& [col, text] : cells)
            if (col < cols)
                g.setText(row, col, QString::fromUtf16(text));
        ++row;
    }
    return g;
}

// A bill item, a norm row and a title row of a bill-mode page.
inline Cells billRow(const char16_t* code, const char16_t* name)
{
    return {{SheetColumns::Code, code}, {SheetColumns::Name, name}, {SheetColumns::Level, u"0"}, {SheetColumns::RowKind, u"0"},
            {SheetColumns::Unit, u"m3"}, {SheetColumns::Amount, u"100.50"}};
}
inline Cells normRow(const char16_t* code, const char16_t* name)
{
    return {{SheetColumns::Code, code}, {SheetColumns::Name, name}, {SheetColumns::Level, u"1"}, {SheetColumns::RowKind, u"1"},
            {SheetColumns::Unit, u"10m3"}, {SheetColumns::Amount, u"20.25"}};
}

class SummaryFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString shipped = testdata::refdata(QStringLiteral("SysData/XMHZ.mdb"));
        if (!QFileInfo(shipped).isFile())
            GTEST_SKIP() << "reference data not built (MOFAN_REFDATA_DIR)";
        savedFolders = modStart::AppFolders;
        modStart::AppFolders.SysDataPath = dir.filePath(QStringLiteral("SysData"));
        QDir().mkpath(modStart::AppFolders.SysDataPath);
        ASSERT_TRUE(QFile::copy(shipped, modStart::AppFolders.SysDataPath + QStringLiteral("/XMHZ.mdb")));
        project = dir.filePath(QStringLiteral("清单文件/办公楼"));
        QDir().mkpath(project);
        scratch = dir.filePath(QStringLiteral("MVemp"));
        modMDI::InitPrjIndexGrid(index);
    }
    void TearDown() override { modStart::AppFolders = savedFolders; }

    // Adds an index row: level 1 project, 2 single works, 3 unit work; `parent` the path of the
    // folder row above (empty for the project).
    QString addRow(int level, const QString& name, const QString& parent, int outline, const QString& specialty = {})
    {
        const int row = index.rows();
        index.setRows(row + 1);
        index.setNode(row, true);
        index.setOutlineLevel(row, outline);
        const QString path = level == 1 ? project : parent + QLatin1Char('/') + name + (level == 3 ? QStringLiteral(".ZQWJ") : QString());
        index.setText(row, summary::IndexCol::Name, name);
        index.setText(row, summary::IndexCol::Level, QString::number(level));
        index.setText(row, summary::IndexCol::Path, path);
        index.setText(row, summary::IndexCol::Area, QStringLiteral("1200.5"));
        index.setText(row, summary::IndexCol::Cost, QStringLiteral("35000.25元"));
        index.setText(row, summary::IndexCol::Specialty, specialty);
        if (level == 3) {
            QDir().mkpath(parent);
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        return path;
    }

    // The pages of a unit work, found by the unpacking of its file.
    // A page of the unit work; a sheet comes with its resource analysis beside it, as a save
    // writes it (withoutAnalysis takes it away: a unit work an older version saved without one).
    void setPage(const QString& unitWorkFile, const QString& page, const grid::GridModel& grid)
    {
        const QString folder = pagesOf(unitWorkFile);
        QDir().mkpath(folder);
        ASSERT_TRUE(grid::GridFile::save(grid, folder + QLatin1Char('/') + page));
        if (page == UnitWorkFiles::FB || page == UnitWorkFiles::CS) {
            QFile analysis(folder + QLatin1Char('/') + UnitWorkFiles::GCCJ);
            if (!analysis.exists())
                ASSERT_TRUE(analysis.open(QIODevice::WriteOnly));
        }
    }
    void withoutAnalysis(const QString& unitWorkFile)
    {
        QFile::remove(pagesOf(unitWorkFile) + QLatin1Char('/') + UnitWorkFiles::GCCJ);
    }
    void setRawPage(const QString& unitWorkFile, const QString& page, const QByteArray& bytes)
    {
        const QString folder = pagesOf(unitWorkFile);
        QDir().mkpath(folder);
        QFile f(folder + QLatin1Char('/') + page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString pagesOf(const QString& unitWorkFile) const
    {
        return dir.filePath(QStringLiteral("pages/") + QString::number(qHash(unitWorkFile)));
    }

    summary::CollectionSource source(const QString& callingFile, summary::CollectMode mode = summary::CollectMode::Bill)
    {
        summary::CollectionSource s;
        s.index = &index;
        s.range = summary::findProjectRange(index, callingFile);
        s.mode = mode;
        s.scratchFolder = scratch;
        s.resetScratch = [this] {
            QDir(scratch).removeRecursively();
            QDir().mkpath(scratch);
        };
        s.unpack = [this](const QString& file, const QString& target, const QStringList& pages) {
            ++unpacked;
            pagesAsked = pages;
            if (unpackHook)
                if (const std::optional<UnitWorkFile::Result> r = unpackHook(file, target))
                    return *r;
            const QDir pagesDir(pagesOf(file));
            if (!pagesDir.exists())
                return UnitWorkFile::Result{UnitWorkFile::Status::Damaged, QString()};
            const QString into = target + QLatin1Char('/') + QFileInfo(file).completeBaseName();
            QDir().mkpath(into);
            for (const QString& name : pagesDir.entryList(QDir::Files))
                if (pages.isEmpty() || pages.contains(name))
                    QFile::copy(pagesDir.filePath(name), into + QLatin1Char('/') + name);
            return UnitWorkFile::Result{};
        };
        s.progress = [this](int value, int maximum, const QString& caption) {
            steps << QStringLiteral("%1/%2 %3").arg(value).arg(maximum).arg(caption);
            if (progressHook)
                progressHook(value);
        };
        s.hideProgress = [this] { ++hidden; };
        return s;
    }

    // Rows of a query as "a|b|c" texts.
    static QStringList rowsOf(db::Connection& conn, const QString& sql) { return testdata::queryRows(conn, sql); }

    QTemporaryDir dir;
    modStart::AppFolderSet savedFolders;
    QString project;
    QString scratch;
    grid::GridModel index;
    QStringList steps;
    std::function<void(int)> progressHook;
    // In place of the copy of a work's pages where it gives a result: a real unpack, or a failure.
    std::function<std::optional<UnitWorkFile::Result>(const QString& file, const QString& target)> unpackHook;
    int unpacked = 0;
    QStringList pagesAsked;  // by the last unpack
    int hidden = 0;
    ui::RecordingResponder boxes;
};

}  // namespace summarytest

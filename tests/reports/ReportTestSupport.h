/*
 * Builds the grids and folders that the report tests run on. emptyList and emptyIndex size a blank
 * grid, and putDefinition and putIndexRow then write one struct into one row of it as text.
 * sheetPage builds a whole page at once, and savePage and loadGrid carry grids to and from disk.
 * WorkFolderTest gives a test a temporary program folder with a work folder inside and points its
 * inputs at both.
 */
#pragma once
// Small report lists, pages and working folders for the report tests.
#include "reports/ReportInputs.h"
#include "reports/ReportList.h"

#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace reporttest {

// The shipped report lists and the user's print settings copied into the program folder root; false
// when the reference data was not built. A copy that fails is a test failure.
inline bool copyShippedReportLists(const QString& root)
{
    // An unset variable gives an empty text, so the check below then looks from the file system
    // root. One file stands for the whole set; if another is missing, its copy fails.
    const QString refdata = qEnvironmentVariable("MOFAN_REFDATA_DIR");
    if (!QFileInfo(refdata + QStringLiteral("/SysFile/PrintSet/QDBFn2")).isFile())
        return false;
    for (const char* name : {"SysFile/PrintSet/QDBFn", "SysFile/PrintSet/QDBFn1", "SysFile/PrintSet/QDBFn2",
                             "UserData/UserSetP", "UserData/UserSetT"}) {
        const QString target = QDir(root).filePath(QString::fromLatin1(name));
        // QFile::copy neither creates folders nor overwrites a file, so the folder is made first
        // and root must not hold the lists yet.
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(refdata + QLatin1Char('/') + QLatin1String(name), target))
            ADD_FAILURE() << "cannot copy " << name;
    }
    return true;
}

// A column definition of a list: caption, width mm, alignment, shown, level, source column.
struct Def {
    // Tests fill this struct by position, as in {caption, 20, 1, 1, 0, source}, so the order of
    // the fields matters.
    QString caption;
    double width = 20;
    int align = 1;
    int shown = 1;
    int level = 0;
    QString source;
    int merge = 0;
    int blankZero = 0;
};

inline void putDefinition(grid::GridModel& list, int row, const Def& d)
{
    // Only ever grows the list: putting row 3 into a list of 1000 rows leaves it at 1000.
    if (list.rows() <= row)
        list.setRows(row + 1);
    list.setText(row, reports::DefinitionCol::Caption, d.caption);
    list.setText(row, reports::DefinitionCol::Width, QString::number(d.width));
    list.setText(row, reports::DefinitionCol::Alignment, QString::number(d.align));
    list.setText(row, reports::DefinitionCol::Shown, QString::number(d.shown));
    // The text differs by row, c3 for row 3, so a test can tell the definitions apart.
    list.setText(row, reports::DefinitionCol::Carried, QStringLiteral("c%1").arg(row));
    list.setText(row, reports::DefinitionCol::Level, QString::number(d.level));
    list.setText(row, reports::DefinitionCol::Source, d.source);
    list.setText(row, reports::DefinitionCol::Merge, QString::number(d.merge));
    list.setText(row, reports::DefinitionCol::BlankZero, QString::number(d.blankZero));
}

// Row 0 is the fixed heading row, so definitions go in from row 1.
inline grid::GridModel emptyList(int rows = 1000)
{
    grid::GridModel list;
    list.setCols(18);
    list.setRows(rows);
    list.setFixedRows(1);
    list.setFixedCols(0);
    return list;
}

// A report row of an index (index columns).
struct IndexRow {
    QString number, code, name, kind;
    int level = 1;
    QString title;
    int firstDefinition = 0, definitions = 0;
    int headerLevels = 1;
    QString scope = QStringLiteral("DW");
};

// Does not grow the grid as putDefinition does, so emptyIndex must have been given enough rows.
inline void putIndexRow(grid::GridModel& index, int row, const IndexRow& r)
{
    using namespace reports;
    index.setText(row, IndexCol::Number, r.number);
    index.setText(row, IndexCol::TableCode, r.code);
    index.setText(row, IndexCol::Name, r.name);
    index.setText(row, IndexCol::DataKind, r.kind);
    index.setText(row, IndexCol::Level, QString::number(r.level));
    index.setText(row, IndexCol::Scope, r.scope);
    index.setText(row, IndexCol::Title, r.title);
    index.setText(row, IndexCol::FirstDefinition, QString::number(r.firstDefinition));
    index.setText(row, IndexCol::DefinitionCount, QString::number(r.definitions));
    index.setText(row, IndexCol::HeaderLevels, QString::number(r.headerLevels));
}

// No row is fixed here, unlike in emptyList and sheetPage, so index rows count from 0.
inline grid::GridModel emptyIndex(int rows)
{
    grid::GridModel index;
    index.setCols(17);
    index.setRows(rows);
    index.setFixedRows(0);
    index.setFixedCols(0);
    return index;
}

// A sheet page row: kind, code, name, and further cells.
struct PageRow {
    int kind;  // -1: the kind cell left empty
    QString code, name;
    std::vector<std::pair<int, QString>> cells = {};
};

inline grid::GridModel sheetPage(std::initializer_list<PageRow> rows, int cols = SheetColumns::Count)
{
    grid::GridModel page;
    page.setCols(cols);
    // One row more than given, for the heading: three rows make a page of four, and an empty list
    // leaves the heading alone.
    page.setRows(int(rows.size()) + 1);
    page.setFixedRows(1);
    page.setFixedCols(0);
    page.setText(0, SheetColumns::Name, QStringLiteral("名称"));
    int r = 1;
    for (const PageRow& row : rows) {
        if (row.kind >= 0)
            page.setText(r, SheetColumns::RowKind, QString::number(row.kind));
        page.setText(r, SheetColumns::Code, row.code);
        page.setText(r, SheetColumns::Name, row.name);
        // Written after code and name, so a pair for one of those columns replaces it.
        for (const auto& [col, text] : row.cells)
            page.setText(r, col, text);
        ++r;
    }
    return page;
}

inline void savePage(const grid::GridModel& page, const QString& path)
{
    // A failed ASSERT_TRUE leaves only this function, so the calling test runs on after a failed
    // save.
    const grid::FileResult saved = grid::GridFile::save(page, path);
    ASSERT_TRUE(saved) << saved.error.toStdString();
}

inline grid::GridModel loadGrid(const QString& path)
{
    grid::GridModel g;
    const grid::FileResult loaded = grid::GridFile::load(path, g);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is recorded
    // and the grid is still handed back.
    EXPECT_TRUE(loaded) << loaded.error.toStdString();
    return g;
}

// A working folder with PrintData, and inputs pointing at it.
class WorkFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Lies three levels below the temporary folder, so a test can put files beside it that
        // still vanish with dir.
        work = dir.filePath(QStringLiteral("Prj/1/单位工程"));
        QDir().mkpath(work + QStringLiteral("/PrintData"));
        inputs.programFolder = dir.path();
        inputs.workFolder = work;
        inputs.specialty = QStringLiteral("建筑工程");
        inputs.region = QStringLiteral("城东");
    }
    QString workFile(const QString& name) const { return QDir(work).filePath(name); }
    QString printFile(const QString& name) const { return QDir(work).filePath(QStringLiteral("PrintData/") + name); }
    QStringList printFiles() const
    {
        // Hidden and system files are listed too, so a stray one shows up, and sorting by name
        // gives a fixed order to compare with.
        return QDir(work + QStringLiteral("/PrintData")).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // Deletes the folder and its contents when the fixture is destroyed; googletest makes a new
    // fixture for each test.
    QTemporaryDir dir;
    QString work;
    reports::ReportInputs inputs;
};

}  // namespace reporttest

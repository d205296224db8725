/*
 * Runs the print build from a report index and a definition list to the P_<number> files and
 * DBIndex on disk, then reads those files back. The first fixture uses a small hand-made list and
 * index to pin down single rules: which rows are built, what a failure leaves behind, and what
 * clearing the folder removes. The second runs the whole tab entry over the shipped report lists
 * for many combinations of pricing mode, bill edition and budget kind. In every printed table the
 * first 20 rows are metadata, so body rows start at row 20. Expected failures while building
 * appear as a message box and an incomplete outcome, whereas an unusable list is thrown as
 * AppError.
 */
#include "ReportTestSupport.h"

#include "reports/FillPrintData.h"
#include "reports/PrintData.h"
#include "reports/PrintTable.h"
#include "reports/ReportIndex.h"
#include "reports/SheetCopy.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "platform/ui/RecordingResponder.h"

#include <QFile>
#include <QSet>

using namespace reports;
using namespace reporttest;

namespace {

// Fixture with one block of three column definitions at list rows 100 to 102 and one page, FB,
// holding a title and a bill item. Tests change single cells of the ten-report index and build it.
class CreatPrintDataFileTest : public WorkFolderTest {
protected:
    void SetUp() override
    {
        WorkFolderTest::SetUp();
        list = emptyList(200);
        putDefinition(list, 100, {QStringLiteral("序号"), 10, 4, 1, 0, QString()});
        putDefinition(list, 101, {QStringLiteral("名称"), 50, 1, 1, 0, QStringLiteral("4")});
        // The leading "D" of this caption is a placeholder that the build replaces with the
        // region's name, so the printed caption reads 城东单价.
        putDefinition(list, 102, {QStringLiteral("D单价"), 20, 7, 1, 0, QStringLiteral("10")});
        savePage(sheetPage({{7, QString(), QStringLiteral("土石方工程")},
                            {0, QStringLiteral("0101"), QStringLiteral("平整场地"), {{10, QStringLiteral("5.5")}}}}),
                 workFile(QStringLiteral("FB")));
    }
    // Heading row, then ten reports over FB.
    grid::GridModel tenReports()
    {
        grid::GridModel index = emptyIndex(11);
        putIndexRow(index, 0, {QString(), QString(), QStringLiteral("报表"), QString(), 0});
        // Each report points at the definition block by its first row, 100, and its 3 columns.
        // Numbers run from 10 to 100, so row r gives the file P_<r*10>, and its title 表<r> is what
        // a failure message ends with.
        for (int r = 1; r <= 10; ++r)
            putIndexRow(index, r, {QString::number(r * 10), QStringLiteral("B2"), QStringLiteral("报表%1").arg(r),
                                   QStringLiteral("FB"), 1, QStringLiteral("表%1").arg(r), 100, 3});
        for (int r = 0; r <= 10; ++r)
            index.setText(r, IndexCol::OfferedNormOr2003, QStringLiteral("1"));
        // Runs after the flags are set, so that it works on the finished index. A row with height
        // 0 counts as hidden, and the build passes it over.
        HideIndexCols(index, inputs);
        return index;
    }
    // The index is passed by reference, so a test can see the titles the build filled in. The
    // default dispatch has no special bodies registered, and the B2 reports still get their page
    // rows copied and numbered.
    BuildOutcome build(grid::GridModel& index, const ReportDispatch& dispatch = ReportDispatch())
    {
        KindFeeRates rates;
        grid::GridModel buildList = list;
        return CreatPrintDataFile(inputs, buildList, index, rates, dispatch);
    }

    grid::GridModel list;
    ui::RecordingResponder boxes;
};

}  // namespace

TEST_F(CreatPrintDataFileTest, EveryOfferedReportGetsItsFileAndTheIndexComesLast)
{
    grid::GridModel index = tenReports();
    // The leading "S" of the title is a placeholder too; it becomes the specialty's name both in
    // the index and in the table.
    putIndexRow(index, 2, {QStringLiteral("20"), QStringLiteral("B2"), QStringLiteral("分部"), QStringLiteral("FB"), 1,
                           QStringLiteral("S工程量清单计价表"), 100, 3});
    // A group row without a table code or data kind, and next to it a cover of kind FM: neither
    // gets a file.
    putIndexRow(index, 3, {QStringLiteral("30"), QString(), QStringLiteral("组"), QString(), 0});
    putIndexRow(index, 4, {QStringLiteral("40"), QStringLiteral("FM1"), QStringLiteral("封面"), QStringLiteral("FM")});
    index.setRowHeight(5, 0);
    // The number is written as 60.0 and the file must still be called P_60.
    putIndexRow(index, 6, {QStringLiteral("60.0"), QStringLiteral("B2"), QStringLiteral("六"), QStringLiteral("FB"), 1,
                           QStringLiteral("表6"), 100, 3});
    const BuildOutcome outcome = build(index);
    EXPECT_TRUE(outcome.complete);
    EXPECT_TRUE(boxes.requests().isEmpty());
    // Ten reports less the group row 3, the cover row 4 and the hidden row 5 leave seven. DBIndex
    // is not counted.
    EXPECT_EQ(outcome.built, 7);
    EXPECT_EQ(printFiles(), (QStringList{"DBIndex", "P_10", "P_100", "P_20", "P_60", "P_70", "P_80", "P_90"}));
    EXPECT_EQ(index.text(2, IndexCol::Title), QStringLiteral("建筑工程工程量清单计价表"));
    const grid::GridModel p20 = loadGrid(printFile(QStringLiteral("P_20")));
    EXPECT_EQ(p20.text(0, 0), QStringLiteral("建筑工程工程量清单计价表"));
    EXPECT_EQ(p20.text(1, 2), QStringLiteral("城东单价"));
    // Row 20 is the page's title row and row 21 its bill item. The bill is the first numbered row,
    // so column 0 shows 1, and column 2 takes 5.5 from page column 10.
    EXPECT_EQ(p20.text(21, 2), QStringLiteral("5.5"));
    EXPECT_EQ(p20.text(21, 0), QStringLiteral("1"));
    const grid::GridModel dbIndex = loadGrid(printFile(QStringLiteral("DBIndex")));
    EXPECT_EQ(dbIndex.text(2, IndexCol::Title), QStringLiteral("建筑工程工程量清单计价表"));
    // The hidden report stays in the saved index with its height of 0.
    EXPECT_EQ(dbIndex.rowHeight(5), 0);
    // The list the build was given keeps its placeholder.
    EXPECT_EQ(list.text(102, DefinitionCol::Caption), QStringLiteral("D单价"));
}

// A failure while the fifth of ten reports is built: four files, no index, one box naming it.
TEST_F(CreatPrintDataFileTest, AFailureMidwayKeepsTheTablesBeforeAndWritesNoIndex)
{
    grid::GridModel index = tenReports();
    index.setText(5, IndexCol::TableCode, QStringLiteral("B81"));
    ReportDispatch dispatch;
    // The block has columns 0 to 2, so writing to column 7 fails inside the body, after a row has
    // already been taken. That makes the fifth report fail halfway through rather than before it
    // starts.
    dispatch.setBody(QStringLiteral("B81"), [](SheetCopy& copy) {
        copy.takeRow();
        copy.put(7, QStringLiteral("过界"));
    });
    const BuildOutcome outcome = build(index, dispatch);
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.built, 4);
    // P_50 is absent although its table had been started, and DBIndex is absent because it is
    // written only after the last report.
    EXPECT_EQ(printFiles(), (QStringList{"P_10", "P_20", "P_30", "P_40"}));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("CreatPrintDataFile"));
    EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(boxes.lastText().endsWith(QStringLiteral("[表5]"))) << boxes.lastText().toStdString();
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("第 7 列")));
}

TEST_F(CreatPrintDataFileTest, AReportWhosePageIsMissingKeepsItsMetadataRows)
{
    grid::GridModel index = tenReports();
    // Nothing was saved for FB_FX, and a kind with a path in it gets the same treatment: the table
    // is written with its 20 metadata rows and no body. Neither counts as a failure. The third
    // report still reads FB and has 20 + 2 rows.
    index.setText(1, IndexCol::DataKind, QStringLiteral("FB_FX"));
    index.setText(2, IndexCol::DataKind, QStringLiteral("../FB"));
    ASSERT_TRUE(build(index).complete);
    EXPECT_EQ(loadGrid(printFile(QStringLiteral("P_10"))).rows(), 20);
    EXPECT_EQ(loadGrid(printFile(QStringLiteral("P_20"))).rows(), 20);
    EXPECT_EQ(loadGrid(printFile(QStringLiteral("P_30"))).rows(), 22);
}

// The files are written under a temporary name and renamed: nothing else is left in the folder,
// and a file that cannot be replaced fails the build without a half-written file.
TEST_F(CreatPrintDataFileTest, FilesAreWrittenWholeUnderATemporaryNameAndRenamed)
{
    grid::GridModel index = tenReports();
    // A folder of that name makes the final rename fail, so the third report stops the build after
    // two files.
    QDir().mkpath(printFile(QStringLiteral("P_30")));  // a folder where P_30 belongs
    const BuildOutcome outcome = build(index);
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.built, 2);
    // The exact list also shows that no temporary file of the third report was left behind.
    EXPECT_EQ(printFiles(), (QStringList{"P_10", "P_20"}));
    EXPECT_TRUE(boxes.lastText().endsWith(QStringLiteral("[表3]")));
}

TEST_F(CreatPrintDataFileTest, ClearPrintDataDeletesOnlyPlainFilesAndFollowsNoLink)
{
    const QString folder = printFile(QString());
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    // The link targets stand outside the print folder, one file and one folder with a file in it,
    // so that following either link would show as a loss there.
    QDir().mkpath(dir.filePath(QStringLiteral("outsideFolder")));
    QFile g(dir.filePath(QStringLiteral("outsideFolder/inner")));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    for (const char* name : {"P_1", "DBIndex", ".hidden"}) {
        QFile p(printFile(QString::fromLatin1(name)));
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    }
    // The links themselves must go, the one to a folder included, while a real subfolder and its
    // contents stay.
    ASSERT_TRUE(QFile::link(outside, printFile(QStringLiteral("P_2"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outsideFolder")), printFile(QStringLiteral("linkedFolder"))));
    QDir().mkpath(printFile(QStringLiteral("sub")));
    QFile inner(printFile(QStringLiteral("sub/kept")));
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.close();

    ClearPrintData(folder);
    // The Hidden and System filters matter here: without them a leftover dot file or a dangling
    // link would not be listed, and the check would pass with it still in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("sub")});
    EXPECT_TRUE(QFileInfo::exists(printFile(QStringLiteral("sub/kept"))));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("outsideFolder/inner"))));
}

// ---- the whole entry over the shipped report lists ----

namespace {

// Fixture over a copy of the shipped report lists in the test's own folder. One four-row sheet
// serves as the page of twelve data kinds, so the reports reading them have rows to show.
class ShippedListsTest : public WorkFolderTest {
protected:
    void SetUp() override
    {
        WorkFolderTest::SetUp();
        // The lists may not be there in a plain checkout. GTEST_SKIP returns from SetUp and the
        // test body does not run, so the tests are reported as skipped.
        if (!reporttest::copyShippedReportLists(dir.path()))
            GTEST_SKIP() << "reference data not built";
        // A fatal assertion in a helper returns only from that helper, so SetUp has to look for
        // failures itself before it goes on.
        if (HasFailure())
            return;
        // The pages the shipped reports read.
        const grid::GridModel sheet = sheetPage({
            {7, QString(), QStringLiteral("土石方工程")},
            {0, QStringLiteral("010101001001"), QStringLiteral("平整场地"), {{SheetColumns::Sequence, QStringLiteral("1")}, {24, QStringLiteral("120.00")}}},
            {1, QStringLiteral("1-4-1"), QStringLiteral("人工场地平整")},
            {8, QString(), QStringLiteral("  小    计")},
        });
        for (const char* page : {"FB", "FB_FX", "CS", "CS_FX", "CJ", "QT", "QT_1", "QT_2", "QT_3", "QT_4", "QT_5", "FY"})
            savePage(sheet, workFile(QString::fromLatin1(page)));
    }
    // Every report row the index offers that is built (a data kind other than "" and "FM").
    static QSet<QString> offeredNumbers(const grid::GridModel& index)
    {
        // Being a set, it would merge two offered reports with one number. Its size would then
        // fall below the count of tables built, which the entry test compares. The number's text
        // is used as it stands, so it must already match the file name.
        QSet<QString> numbers;
        for (int r = 0; r < index.rows(); ++r)
            if (isBuilt(index, r))
                numbers << QStringLiteral("P_") + index.text(r, IndexCol::Number);
        return numbers;
    }
    QSet<QString> dataFiles() const
    {
        QSet<QString> files;
        for (const QString& f : printFiles())
            if (f != QStringLiteral("DBIndex"))
                files << f;
        return files;
    }
    ui::RecordingResponder boxes;
};

}  // namespace

// Every shipped report is built, for each bill edition, pricing mode and budget kind: one P_<n> per
// offered report and DBIndex; the fee summaries stand at their fixed numbers.
TEST_F(ShippedListsTest, EnteringTheTabBuildsEveryOfferedReportInBothModes)
{
    struct Case {
        int mode, edition, kind;
        const char* total;  // the fee summary the covers read, when the mode has one
    };
    // In bill mode the fee summary's number moves with the budget kind, 8, 11 or 14, and there is
    // none for kind 1 or for edition 0. In norm mode it is P_15 in each case.
    const Case cases[] = {
        {2, 2, 1, nullptr}, {2, 2, 2, "P_8"}, {2, 2, 3, "P_11"}, {2, 2, 4, "P_14"},
        {2, 1, 1, nullptr}, {2, 1, 2, "P_8"}, {2, 1, 3, "P_11"}, {2, 1, 4, "P_14"},
        {2, 0, 1, nullptr}, {2, 0, 3, nullptr},
        {1, 2, 1, "P_15"},  {1, 2, 2, "P_15"}, {1, 2, 3, "P_15"}, {1, 0, 1, "P_15"}, {1, 1, 1, "P_15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " edition " << c.edition << " kind " << c.kind);
        // Something of an earlier entry is cleared first.
        QFile stale(printFile(QStringLiteral("P_999")));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
        inputs.pricingMode = c.mode;
        inputs.billSpec = c.edition;
        inputs.budgetKind = c.kind;
        ReportTab tab;
        KindFeeRates rates;
        InitPrintTab(tab, inputs, rates, ReportDispatch());
        EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
        ASSERT_TRUE(tab.outcome.complete);
        const QSet<QString> offered = offeredNumbers(tab.index);
        // Guards the comparisons that follow, since two empty sets would also be equal.
        EXPECT_GE(offered.size(), 5);
        EXPECT_EQ(dataFiles(), offered);
        EXPECT_EQ(tab.outcome.built, offered.size());
        EXPECT_TRUE(QFileInfo::exists(printFile(QStringLiteral("DBIndex"))));
        if (c.total) {
            const grid::GridModel total = loadGrid(printFile(QString::fromLatin1(c.total)));
            EXPECT_EQ(total.fixedRows(), 20);
            EXPECT_EQ(total.text(3, 2), QStringLiteral("金额(元)"));  // the total stands in print column 2
        }
        EXPECT_EQ(tab.fontSizes.size(), 34);
        EXPECT_TRUE(tab.settings.table.boldTitles);
        // No region name ever reaches the list the designer would save.
        for (int r = 0; r < tab.list.rows(); ++r)
            EXPECT_FALSE(tab.list.text(r, DefinitionCol::Caption).contains(inputs.region)) << r;
        // The recorder lives through the whole loop, so it is emptied to keep one case's boxes
        // from being counted against the next.
        boxes.clear();
    }
}

TEST_F(ShippedListsTest, TheSpecialtyReachesTheShippedTables)
{
    inputs.pricingMode = 1;
    inputs.budgetKind = 2;
    ReportTab tab;
    KindFeeRates rates;
    InitPrintTab(tab, inputs, rates, ReportDispatch());
    ASSERT_TRUE(tab.outcome.complete);
    const grid::GridModel ys = loadGrid(printFile(QStringLiteral("P_12")));
    EXPECT_EQ(ys.text(0, 0), QStringLiteral("建筑工程结算表"));
    // Columns count from 0, so columns 17 and 18 need a width of at least 19.
    EXPECT_GE(ys.cols(), 19);  // the fee-base columns 17 and 18
    const grid::GridModel budget = loadGrid(printFile(QStringLiteral("P_13")));
    EXPECT_EQ(budget.text(0, 0), QStringLiteral("单位工程结算表"));
    EXPECT_EQ(budget.text(1, 5), QStringLiteral("单价(元)"));  // the sheet's price, market prices included
    EXPECT_EQ(budget.text(21, 0), QStringLiteral("1"));
    const grid::GridModel dbIndex = loadGrid(printFile(QStringLiteral("DBIndex")));
    for (int r = 0; r < dbIndex.rows(); ++r)
        if (dbIndex.text(r, IndexCol::Number) == QStringLiteral("12"))
            EXPECT_EQ(dbIndex.text(r, IndexCol::Title), QStringLiteral("建筑工程预算表"));
}

// A caption with the region's name stands only over the region's prices of the materials page;
// the material tables that show market prices and amounts say so, as the materials tab does.
TEST_F(ShippedListsTest, OnlyTheRegionsPricesAreCaptionedWithItsName)
{
    namespace G = CJGridColumns;
    struct Case {
        int mode, edition;
        const char* materialSummary;  // 人工、材料、机械(台班)汇总表
    };
    const Case cases[] = {{2, 0, "P_41"}, {2, 1, "P_41"}, {2, 2, "P_41"}, {1, 0, "P_17"}, {1, 1, "P_17"}, {1, 2, "P_17"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " edition " << c.edition);
        inputs.pricingMode = c.mode;
        inputs.billSpec = c.edition;
        inputs.budgetKind = 2;
        ReportTab tab;
        KindFeeRates rates;
        InitPrintTab(tab, inputs, rates, ReportDispatch());
        ASSERT_TRUE(tab.outcome.complete);
        for (int r = 0; r < tab.index.rows(); ++r) {
            // Rows that are not built have no file to load.
            if (!isBuilt(tab.index, r))
                continue;
            const QString file = QStringLiteral("P_") + tab.index.text(r, IndexCol::Number);
            const grid::GridModel table = loadGrid(printFile(file));
            const bool materials = tab.index.text(r, IndexCol::DataKind) == QStringLiteral("CJ");
            for (int col = 0; col < table.cols(); ++col) {
                if (!table.text(PrintRow::Caption, col).contains(inputs.region))
                    continue;
                // The column data row of a printed table keeps the page column it was filled from,
                // so the check goes by where the figures come from and not by the caption. A
                // region name is allowed only over the region price or region amount of a CJ page.
                const int source = table.colData(col).toInt();
                EXPECT_TRUE(materials && (source == G::RegionPrice || source == G::RegionAmount))
                    << file.toStdString() << " column " << col << " "
                    << table.text(PrintRow::Caption, col).toStdString() << " over page column " << source;
            }
        }
        const grid::GridModel summary = loadGrid(printFile(QString::fromLatin1(c.materialSummary)));
        ASSERT_GE(summary.cols(), 8);
        EXPECT_EQ(summary.text(PrintRow::Caption, 6), QStringLiteral("市场价(元)"));
        // Caption and source are checked together: column 6 must say market price and also take
        // its figures from that page column.
        EXPECT_EQ(summary.colData(6).toInt(), G::MarketPrice);
        EXPECT_EQ(summary.colData(7).toInt(), G::MarketAmount);
    }
}

// Norm mode with two fee classes carrying work: their fee tables are built beside FY_T.
TEST_F(ShippedListsTest, NormModeBuildsAFeeTablePerClass)
{
    // Row 0 is the heading row and row 3 stays blank. Column 3 names the fee class. The second
    // class has its figure in column 11 instead of 4 and must still count as carrying work.
    grid::GridModel totals;
    totals.setCols(28);
    totals.setRows(4);
    totals.setText(1, 3, QStringLiteral("建筑工程"));
    totals.setText(1, 4, QStringLiteral("100"));
    totals.setText(2, 3, QStringLiteral("装饰工程"));
    totals.setText(2, 11, QStringLiteral("50"));
    savePage(totals, workFile(UnitWorkFiles::TotalFY));
    inputs.pricingMode = 1;
    ReportTab tab;
    KindFeeRates rates;
    InitPrintTab(tab, inputs, rates, ReportDispatch());
    ASSERT_TRUE(tab.outcome.complete);
    const QSet<QString> files = dataFiles();
    EXPECT_TRUE(files.contains(QStringLiteral("P_1001")));
    EXPECT_TRUE(files.contains(QStringLiteral("P_1002")));
    // With per-class tables the summary is P_16; P_15, which norm mode gives in the cases above,
    // must not appear beside it.
    EXPECT_TRUE(files.contains(QStringLiteral("P_16")));
    EXPECT_FALSE(files.contains(QStringLiteral("P_15")));
    // The second class on the page gets number 1002, and its name goes into the table's title.
    EXPECT_EQ(loadGrid(printFile(QStringLiteral("P_1002"))).text(0, 0), QStringLiteral("装饰工程预算费用表"));
}

TEST_F(ShippedListsTest, AnUnreadableListOrABadBlockBuildsNothingAndNamesTheFile)
{
    // With billSpec 2 the entry reads QDBFn2, and with 1 it reads QDBFn1, so each half of the test
    // spoils the list of the edition it then selects.
    const QString listPath = dir.filePath(QStringLiteral("SysFile/PrintSet/QDBFn2"));
    QFile::remove(listPath);
    QFile broken(listPath);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a grid");
    broken.close();
    inputs.billSpec = 2;
    ReportTab tab;
    KindFeeRates rates;
    try {
        InitPrintTab(tab, inputs, rates, ReportDispatch());
        // Reached only if the call returns normally, which would mean that the broken list was
        // accepted.
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("QDBFn2"))) << e.description().toStdString();
    }
    // The list is refused before any report is built, so the folder holds neither tables nor an
    // index.
    EXPECT_TRUE(printFiles().isEmpty());

    grid::GridModel list = loadGrid(dir.filePath(QStringLiteral("SysFile/PrintSet/QDBFn1")));
    // This list still loads as a grid, and only the text of its first cell is bad. The refusal
    // therefore comes from reading the block, and must name the file all the same.
    list.setText(0, 0, QStringLiteral("1,1,0,17,"));
    savePage(list, dir.filePath(QStringLiteral("SysFile/PrintSet/QDBFn1")));
    inputs.billSpec = 1;
    try {
        InitPrintTab(tab, inputs, rates, ReportDispatch());
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("QDBFn1"))) << e.description().toStdString();
    }
    EXPECT_TRUE(printFiles().isEmpty());
    // The error reaches the caller as an exception and no box is shown, unlike a failure in the
    // middle of a build.
    EXPECT_TRUE(boxes.requests().isEmpty());
}

// The program's own bodies over the shipped layouts, for every edition, mode and budget kind: no
// definition is refused, and the sheet-copy tables show their rows.
TEST_F(ShippedListsTest, TheSheetCopyTablesBuildOverTheShippedLayouts)
{
    struct Case {
        int mode, edition, kind;
    };
    const Case cases[] = {{2, 2, 1}, {2, 2, 2}, {2, 2, 4}, {2, 1, 1}, {2, 1, 3}, {2, 1, 4}, {2, 0, 1}, {2, 0, 3},
                          {1, 2, 1}, {1, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " edition " << c.edition << " kind " << c.kind);
        inputs.pricingMode = c.mode;
        inputs.billSpec = c.edition;
        inputs.budgetKind = c.kind;
        ReportTab tab;
        KindFeeRates rates;
        // The standard dispatch brings the program's own table bodies, where the earlier tests
        // over these lists use an empty one. The norm-mode numbering differs for that reason: here
        // the bill item has no number and the norm row below it is 1.
        InitPrintTab(tab, inputs, rates, ReportDispatch::standard());
        EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
        ASSERT_TRUE(tab.outcome.complete);
        if (c.mode == 1) {
            // YS: the norm row numbered, the bill item not, the fee-base columns mapped.
            const grid::GridModel ys = loadGrid(printFile(QStringLiteral("P_12")));
            EXPECT_EQ(ys.text(21, 2), QStringLiteral("平整场地"));
            EXPECT_EQ(ys.text(21, 0), QString());
            EXPECT_EQ(ys.text(22, 0), QStringLiteral("1"));
        } else {
            const grid::GridModel b81 = loadGrid(printFile(QStringLiteral("P_50")));
            // 20 metadata rows and three body rows make 23. The title stands in row 20, so the
            // bill in row 21 is the first to be numbered, and it carries the mark of a stressed
            // row.
            EXPECT_EQ(b81.rows(), 23);  // title, bill, norm; the subtotal left out
            EXPECT_EQ(b81.text(21, 0), QStringLiteral("1"));
            EXPECT_EQ(b81.rowData(21).toInt(), kStressedRow);
            const grid::GridModel b102 = loadGrid(printFile(QStringLiteral("P_57")));
            EXPECT_EQ(b102.text(b102.rows() - 1, 2), QStringLiteral("  合    计"));
            // Edition 0 has no tender limit, so its total is printed for budget kind 1 as well. In
            // the other editions kind 1 leaves the amount empty, which is not the same as 0.00.
            const bool tender = c.edition != 0 && c.kind == 1;
            EXPECT_EQ(b102.text(b102.rows() - 1, 7), tender ? QString() : QStringLiteral("0.00"));
            const grid::GridModel a3 = loadGrid(printFile(QStringLiteral("P_64")));
            EXPECT_EQ(a3.rows(), 22);  // title and bill
        }
        boxes.clear();
    }
}

// A report whose definition is too narrow for its body ends the build with the message that names
// the report and the missing column; the reports before keep their files.
TEST_F(CreatPrintDataFileTest, ANarrowDefinitionEndsTheBuildNamingReportAndColumn)
{
    grid::GridModel index = tenReports();
    // B102 needs print column 7, but the block at row 100 has only columns 0 to 2. The third
    // report therefore stops the build, and the two B2 reports before it are complete.
    index.setText(3, IndexCol::TableCode, QStringLiteral("B102"));
    const BuildOutcome outcome = build(index, ReportDispatch::standard());
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.built, 2);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("CreatPrintDataFile"));
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("B102")) && boxes.lastText().contains(QStringLiteral("第 7 列"))
                && boxes.lastText().endsWith(QStringLiteral("[表3]")))
        << boxes.lastText().toStdString();
}

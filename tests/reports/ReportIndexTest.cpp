/*
 * Checks the way from the list of reports to the index of offered ones, and the reading of print
 * settings. A range text in the list names a block, FillTableIndex copies it into an index grid,
 * HideIndexCols turns flag columns into shown and hidden rows, and addFeeTableRows then adjusts
 * those rows from fee totals on disk. The order matters: isOffered is given the index alone, so it
 * answers from what the earlier calls left there. The settings tests feed LoadPrintSet texts whose
 * meaning depends on line position.
 */
#include "ReportTestSupport.h"

#include "reports/PrintSettings.h"
#include "reports/ReportIndex.h"

#include "foundation/AppError.h"

using namespace reports;
using namespace reporttest;

TEST(ReportList, RangeTextsTakeANumberOnlyWhereACommaFollowsIt)
{
    struct Case {
        const char* text;
        BlockRange range;
    };
    // The fields are first row, first column, last row, last column. A number counts once a comma
    // closes it, so 1,1,40,17 ends in 0. Leading digits are read after blanks are skipped: 9x
    // gives 9, a gives 0. Absent fields are 0 and a fifth is ignored.
    const Case cases[] = {
        {"1,1,40,17,", {1, 1, 40, 17}},
        {"1,1,40,17", {1, 1, 40, 0}},
        {"801,1,830,17,", {801, 1, 830, 17}},
        {" 2 ,1,9x,17,", {2, 1, 9, 17}},
        {"a,1,5,3,", {0, 1, 5, 3}},
        {"", {0, 0, 0, 0}},
        {"1,1,", {1, 1, 0, 0}},
        {"1,1,40,17,99,", {1, 1, 40, 17}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseRangeText(QString::fromUtf8(c.text)), c.range) << c.text;
}

TEST(ReportList, EachBillSpecHasItsFileAndOtherValuesTakeThe2008One)
{
    EXPECT_TRUE(reportListPath(QStringLiteral("/p"), 0).endsWith(QStringLiteral("SysFile/PrintSet/QDBFn")));
    EXPECT_TRUE(reportListPath(QStringLiteral("/p"), 1).endsWith(QStringLiteral("QDBFn1")));
    EXPECT_TRUE(reportListPath(QStringLiteral("/p"), 2).endsWith(QStringLiteral("QDBFn2")));
    // Values outside 0 to 2, whether above or below, fall back to the file of value 1.
    EXPECT_TRUE(reportListPath(QStringLiteral("/p"), 7).endsWith(QStringLiteral("QDBFn1")));
    EXPECT_TRUE(reportListPath(QStringLiteral("/p"), -1).endsWith(QStringLiteral("QDBFn1")));
}

TEST(ReportIndex, TheBlockIsCopiedWithItsListRowsAsRowData)
{
    grid::GridModel list = emptyList();
    // Cell (800, 0) describes the block: list rows 801 to 803, columns 1 to 17. List cell (r, c)
    // goes to index cell (r - 801, c - 1), so 803/17 ends up at (2, 16).
    list.setText(800, 0, QStringLiteral("801,1,803,17,"));
    for (int r = 801; r <= 803; ++r)
        for (int c = 1; c <= 17; ++c)
            list.setText(r, c, QStringLiteral("%1/%2").arg(r).arg(c));
    // Lies just below the block; copying one row too many would give the index four rows.
    list.setText(804, 1, QStringLiteral("outside"));
    grid::GridModel index;
    FillTableIndex(list, 800, index, QStringLiteral("QDBFn2"));
    ASSERT_EQ(index.rows(), 3);
    ASSERT_EQ(index.cols(), 17);
    EXPECT_EQ(index.text(0, 0), QStringLiteral("801/1"));
    EXPECT_EQ(index.text(2, 16), QStringLiteral("803/17"));
    // Row data ties an index row to its list row, which its position in the index no longer shows.
    EXPECT_EQ(index.rowData(0).toInt(), 801);
    EXPECT_EQ(index.rowData(2).toInt(), 803);
}

// A block of no rows or columns, or one reaching past the list, fails and names the list file.
TEST(ReportIndex, ABlockOfNoRowsOrColumnsFailsNamingTheListAndKeepsTheIndex)
{
    // The first text lacks the closing comma, so its last column reads as 0. The others give a
    // last row before the first, a last column of 0, a last row past the list, too few numbers,
    // and a last column past the list.
    for (const char* range : {"1,1,40,17", "5,1,4,17,", "1,1,1,0,", "1,1,2000,17,", "", "1,1,3,40,"}) {
        grid::GridModel list = emptyList();
        list.setText(0, 0, QString::fromUtf8(range));
        grid::GridModel index = emptyIndex(2);
        // A marker in the old index: the range has to be checked before the index is resized or
        // cleared, or this text would be lost.
        index.setText(1, 1, QStringLiteral("旧"));
        try {
            FillTableIndex(list, 0, index, QStringLiteral("/p/SysFile/PrintSet/QDBFn2"));
            ADD_FAILURE() << "no failure for " << range;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("QDBFn2"))) << e.description().toStdString();
        }
        EXPECT_EQ(index.text(1, 1), QStringLiteral("旧")) << range;
    }
}

// Which flag column decides, by pricing mode, bill edition and budget kind.
TEST(ReportIndex, VisibilityFollowsModeSpecAndBudgetKind)
{
    struct Case {
        int mode, edition, kind, column;
    };
    // In mode 2 with edition 1 or 2 the column is 12 + kind for kinds 1 to 4, so kind 3 gives 15;
    // kind 9 falls back to 13.
    const Case cases[] = {
        {1, 2, 1, 13}, {1, 2, 2, 13}, {1, 0, 3, 13},            // norm mode: always 13
        {2, 0, 1, 13}, {2, 0, 2, 13}, {2, 0, 3, 13}, {2, 0, 4, 13},  // 2003: always 13
        {2, 1, 1, 13}, {2, 1, 2, 14}, {2, 1, 3, 15}, {2, 1, 4, 16},
        {2, 2, 1, 13}, {2, 2, 2, 14}, {2, 2, 3, 15}, {2, 2, 4, 16}, {2, 2, 9, 13},
    };
    for (const Case& c : cases) {
        ReportInputs in;
        in.pricingMode = c.mode;
        in.billSpec = c.edition;
        in.budgetKind = c.kind;
        EXPECT_EQ(visibilityColumn(in), c.column) << c.mode << "/" << c.edition << "/" << c.kind;
        // Each row offered by exactly one flag column: only the row of that column shows.
        grid::GridModel index = emptyIndex(5);
        // Row r gets its flag in column 12 + r alone, so when column 14 decides, row 2 shows and
        // rows 1, 3 and 4 do not.
        for (int r = 1; r <= 4; ++r) {
            index.setText(r, IndexCol::Level, QStringLiteral("1"));
            index.setText(r, 12 + r, QStringLiteral("1"));
        }
        // The heading row gets no flag here, so it must stay hidden whichever column decides.
        index.setText(0, IndexCol::Level, QStringLiteral("0"));
        HideIndexCols(index, in);
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(isOffered(index, r), 12 + r == c.column) << r;
        EXPECT_FALSE(isOffered(index, 0));
    }
}

TEST(ReportIndex, TheIndexIsATreeOverItsNameColumnWithBoldGroupRows)
{
    grid::GridModel index = emptyIndex(3);
    index.setText(0, IndexCol::Level, QStringLiteral("0"));
    index.setText(0, IndexCol::OfferedNormOr2003, QStringLiteral("1"));
    index.setText(1, IndexCol::Level, QStringLiteral("1"));
    index.setText(1, IndexCol::OfferedNormOr2003, QStringLiteral("1"));
    index.setText(2, IndexCol::Level, QStringLiteral("2"));
    index.setText(2, IndexCol::OfferedNormOr2003, QStringLiteral("0"));
    ReportInputs in;
    in.pricingMode = 1;
    HideIndexCols(index, in);
    EXPECT_EQ(index.outlineCol(), IndexCol::Name);
    // Hiding a column sets its width to 0 and leaves its cells in the grid, so codes and flags can
    // still be read afterwards.
    for (int c = 0; c < index.cols(); ++c)
        EXPECT_EQ(index.colWidth(c), c == IndexCol::Name ? -1 : 0) << c;
    EXPECT_TRUE(index.isNode(1));
    EXPECT_EQ(index.outlineLevel(2), 2);
    // Level 0 makes a heading, bold across the row; the level 1 row is a node but not bold.
    EXPECT_TRUE(index.cellBold(0, 16));
    EXPECT_FALSE(index.cellBold(1, 2));
    // A withdrawn row gets height 0 and stays in place, so the rows after it keep their numbers.
    EXPECT_EQ(index.rowHeight(0), kOfferedRowHeight);
    EXPECT_EQ(index.rowHeight(2), 0);
}

// Prepares what addFeeTableRows works from: an index that HideIndexCols has already processed, and
// a totals page in the work folder. A test that has not yet called writeTotals covers the case of
// no totals page.
class FeeTableRowsTest : public WorkFolderTest {
protected:
    // An index: heading, "FY" (offered), "FY_T" (withdrawn), a last report.
    grid::GridModel normIndex()
    {
        grid::GridModel index = emptyIndex(4);
        putIndexRow(index, 0, {QString(), QString(), QStringLiteral("报表"), QString(), 0});
        // The added fee rows are checked against this row: level 1, first definition 900 and,
        // through the row data set below, list row 802.
        putIndexRow(index, 1, {QStringLiteral("15"), QStringLiteral("FY"), QStringLiteral("单位工程费用表"),
                               QStringLiteral("FY"), 1, QStringLiteral("单位工程预算费用表"), 900, 3});
        putIndexRow(index, 2, {QStringLiteral("16"), QStringLiteral("FY_T"), QStringLiteral("汇总"), QStringLiteral("FY")});
        putIndexRow(index, 3, {QStringLiteral("17"), QStringLiteral("C1"), QStringLiteral("材料"), QStringLiteral("CJ")});
        for (int r = 0; r < 4; ++r)
            index.setText(r, IndexCol::OfferedNormOr2003, r == 2 ? QStringLiteral("0") : QStringLiteral("1"));
        for (int r = 0; r < 4; ++r)
            index.setRowData(r, 801 + r);
        // This changes the fixture's shared inputs too, so addFeeTableRows calls made after
        // normIndex run in norm mode.
        inputs.pricingMode = 1;
        HideIndexCols(index, inputs);
        return index;
    }
    // Writes a totals page of seven fee classes, named in column 3. A class in classRows gets 12.5
    // in column 4 if its row is odd and in column 11 if it is even, so classes 5 and 2 together
    // show that an amount in either column counts as work.
    void writeTotals(std::initializer_list<int> classRows)
    {
        grid::GridModel totals;
        totals.setCols(28);
        totals.setRows(7);
        for (int t = 0; t < 7; ++t)
            totals.setText(t, 3, QStringLiteral("类%1").arg(t));
        for (const int t : classRows)
            totals.setText(t, t % 2 ? 4 : 11, QStringLiteral("12.5"));
        // Row 3 holds a zero and a text that is not a number, and neither may count as work. It is
        // written after the loop, so passing 3 in classRows has no effect.
        totals.setText(3, 4, QStringLiteral("0"));
        totals.setText(3, 11, QStringLiteral("abc"));
        savePage(totals, workFile(UnitWorkFiles::TotalFY));
    }
};

TEST_F(FeeTableRowsTest, TwoClassesWithWorkGetTheirOwnFeeTablesAfterTheFYRow)
{
    writeTotals({2, 5});
    grid::GridModel index = normIndex();
    addFeeTableRows(index, inputs);
    ASSERT_EQ(index.rows(), 6);
    // With work in two classes the general FY row gives way to one row per class, and FY_T further
    // down becomes offered although its flag is 0.
    EXPECT_FALSE(isOffered(index, 1));  // "FY"
    // The number is 1000 plus the class's row on the totals page, giving 1002 and 1005; the table
    // code and data kind end in the same class number.
    EXPECT_EQ(index.text(2, IndexCol::Number), QStringLiteral("1002"));
    EXPECT_EQ(index.text(2, IndexCol::TableCode), QStringLiteral("FY_2"));
    EXPECT_EQ(index.text(2, IndexCol::DataKind), QStringLiteral("FY2"));
    EXPECT_EQ(index.text(2, IndexCol::Name), QStringLiteral("类2费用"));
    // Reads as the FY row's title 单位工程预算费用表 with the class name in place of 单位工程.
    EXPECT_EQ(index.text(2, IndexCol::Title), QStringLiteral("类2预算费用表"));
    // The added row shares the FY row's column definitions and points to the same list row, 802,
    // as the list holds no row for a single class.
    EXPECT_EQ(index.text(2, IndexCol::FirstDefinition), QStringLiteral("900"));
    EXPECT_EQ(index.rowData(2).toInt(), 802);
    EXPECT_EQ(index.rowHeight(2), kOfferedRowHeight);
    EXPECT_EQ(index.outlineLevel(2), 1);
    EXPECT_EQ(index.text(3, IndexCol::Number), QStringLiteral("1005"));
    EXPECT_EQ(index.text(3, IndexCol::TableCode), QStringLiteral("FY_5"));
    // The two inserted rows push FY_T from row 2 to 4 and C1 from row 3 to 5.
    EXPECT_EQ(index.text(4, IndexCol::TableCode), QStringLiteral("FY_T"));
    EXPECT_TRUE(isOffered(index, 4));
    EXPECT_EQ(index.text(5, IndexCol::TableCode), QStringLiteral("C1"));
}

TEST_F(FeeTableRowsTest, OneClassWithWorkOrNoTotalsPageLeavesTheIndexAsItsFlagsMadeIt)
{
    grid::GridModel index = normIndex();
    const grid::GridModel before = index;
    addFeeTableRows(index, inputs);  // no TotalFY
    EXPECT_TRUE(index == before);
    // One class with work is not enough for a split: FY stays offered and FY_T stays withdrawn.
    writeTotals({4});
    addFeeTableRows(index, inputs);
    EXPECT_TRUE(index == before);
    EXPECT_TRUE(isOffered(index, 1));
    EXPECT_FALSE(isOffered(index, 2));
}

TEST(PrintSettings, TheStringsLinesAreReadByTheirRows)
{
    PrintSettingStrings s;
    s.page = QStringLiteral("纸张\nA3\n420\n297.5\n横向\n是\n页边距\n10\n12\n25\n20\n字体\n黑体\n18\n宋体\n10.5\n楷体\n9");
    // These lines end in CR LF where the page text uses LF. A CR left on the line would keep 仅竖格
    // from being recognised as style 2.
    s.table = QStringLiteral("表格线\r\n2\r\n1\r\n仅竖格\r\n6\r\n标题\r\n否\r\n是\r\n是\r\n2\r\n其他\r\n是\r\n否\r\n是\r\n图标\r\n是\r\nlogo.png\r\n否");
    const PrintSettings p = LoadPrintSet(s);
    EXPECT_EQ(p.page.paperType, QStringLiteral("A3"));
    EXPECT_EQ(p.page.paperHeight, 420);
    EXPECT_EQ(p.page.paperWidth, 298);  // halves to even
    EXPECT_TRUE(p.page.flip);
    EXPECT_EQ(p.page.marginTop, 10);
    EXPECT_EQ(p.page.marginRight, 20);
    EXPECT_EQ(p.page.titleFont, QStringLiteral("黑体"));
    // 10.5 goes down to the even 10, while 297.5 above goes up to the even 298.
    EXPECT_EQ(p.page.headingSize, 10);
    EXPECT_EQ(p.page.bodyFont, QStringLiteral("楷体"));
    EXPECT_EQ(p.table.gridLines, 2);
    EXPECT_FALSE(p.table.titleThroughRow);
    EXPECT_TRUE(p.table.boldTitles);
    EXPECT_EQ(p.table.footerStyle, 2);
    EXPECT_TRUE(p.table.pageSubtotals);
    EXPECT_EQ(p.table.iconFile, QStringLiteral("logo.png"));
    EXPECT_FALSE(p.table.wordWrap);
    for (const auto& [text, style] : {std::pair{"标准", 3}, {"仅横格", 1}, {"仅竖格", 2}, {"无格", 0}, {"", 0}}) {
        s.table = QStringLiteral("\n\n\n") + QString::fromUtf8(text);
        EXPECT_EQ(LoadPrintSet(s).table.gridLines, style) << text;
    }
}

TEST(PrintSettings, TheShippedDefaultsAndUserCopiesRead)
{
    const QString refdata = qEnvironmentVariable("MOFAN_REFDATA_DIR");
    // The data folder comes from the environment; without its files the test is skipped, not
    // failed.
    if (!QFileInfo(refdata + QStringLiteral("/UserData/UserSetP")).isFile())
        GTEST_SKIP() << "reference data not built";
    const PrintSettingStrings user = loadUserPrintSettings(refdata);
    const PrintSettings p = LoadPrintSet(user);
    EXPECT_EQ(p.page.paperWidth, 210);
    EXPECT_EQ(p.page.marginLeft, 25);
    EXPECT_EQ(p.page.marginRight, 20);
    EXPECT_EQ(p.table.gridLines, 3);
    EXPECT_TRUE(p.table.titleThroughRow);
    EXPECT_TRUE(p.table.boldTitles);
    grid::GridModel pset = loadGrid(refdata + QStringLiteral("/SysFile/PrintSet/PSet"));
    grid::GridModel tset = loadGrid(refdata + QStringLiteral("/SysFile/PrintSet/TSet"));
    // The user's texts must equal the shipped defaults, which sit in row 1 of both grids: the page
    // text in column 1, the table text in column 2.
    EXPECT_EQ(pset.text(1, 1), user.page);
    EXPECT_EQ(tset.text(1, 2), user.table);
}

TEST(PrintSettings, AMissingUserFileFailsNamingIt)
{
    QTemporaryDir dir;
    try {
        // The folder exists but is empty, so the load has to throw and name the file it could not
        // find, not return blank settings.
        loadUserPrintSettings(dir.path());
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("UserSetP"))) << e.description().toStdString();
    }
}

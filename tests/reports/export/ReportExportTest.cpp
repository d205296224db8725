/*
 * Saves small print tables as grid files, exports them by a list of report numbers and reads the
 * written workbook back. The checks cover sheet names, cells, merges, row heights and page set-up,
 * and how the three profiles differ in them. The fixture's runs all write to one path, so a sheet
 * has to be read before the next run replaces the workbook. Header, footer and naming texts are
 * also tested directly, without a workbook.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ExportTestSupport.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/office/XlsxReader.h"
#include "reports/PrintData.h"
#include "reports/PrintSettings.h"
#include "reports/PrintTable.h"
#include "reports/export/ReportExport.h"

using namespace reports;
using namespace reports::xlsx;

namespace {

using exporttest::Column;
using exporttest::makeTable;

// The row height test counts on the body size of 10 set here: one full-width character then takes
// 10 points of a line. The left margin is in millimetres.
PrintSettings settings(int marginLeft = 20, bool footer = false)
{
    PrintSettings s;
    s.page.marginLeft = marginLeft;
    s.page.bodyFont = QStringLiteral("宋体  ");
    s.page.bodySize = 10;
    s.table.showFooter = footer;
    return s;
}

// The pricing mode selects the footer texts: mode 1 lists the preparer and reviewers, mode 2 the
// bidder and representative. People and organisation stay empty unless a test sets them.
UnitWorkValues values(int mode = 2)
{
    UnitWorkValues v;
    v.pricingMode = mode;
    v.projectName = QStringLiteral("甲工程");
    v.singleWorkName = QStringLiteral("一号楼");
    v.unitWorkName = QStringLiteral("土建");
    v.preparedOn = QStringLiteral("2026-12-01");
    return v;
}

// EXPECT is used because ASSERT can't leave a function that returns a value. After a failed read
// the caller goes on with whatever the sheet holds, so its own checks are likely to fail as well.
// The index counts sheets from 0 in workbook order.
office::XlsxReadSheet read(const QString& path, int index)
{
    office::XlsxReadSheet sheet;
    QString error;
    EXPECT_TRUE(office::readXlsxSheet(path, index, sheet, &error)) << error.toStdString();
    return sheet;
}

// Corners count from 0 and are inclusive, and the match is exact. A larger merge that covers the
// range does not count, so a false result excludes just this one range.
bool hasMerge(const office::XlsxReadSheet& s, int r1, int c1, int r2, int c2)
{
    for (const auto& m : s.merges)
        if (m.row1 == r1 && m.col1 == c1 && m.row2 == r2 && m.col2 == c2)
            return true;
    return false;
}

class ReportExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("PrintData")));
    }
    void save(int number, const grid::GridModel& g)
    {
        // ASSERT leaves save() and not the test that called it, so after a failed save the test
        // continues and fails at its export.
        ASSERT_TRUE(grid::GridFile::save(g, printTablePath(dir.path(), QString::number(number))));
    }
    QString out() const { return QDir(dir.path()).filePath(QStringLiteral("out.xlsx")); }
    // The numbers in the list pick the tables that save() stored under the same numbers, so the
    // saves must come first. The list is text whose semicolons matter; see the cases of the sheet
    // order test.
    ExportResult run(const QString& list, Profile profile, const PrintSettings& s = settings(),
                     const UnitWorkValues& v = values())
    {
        return exportReportList(dir.path(), list, profile, v, s, out());
    }
    QTemporaryDir dir;
};

// The first two columns differ in nothing but caption and place, yet the export treats numbers in
// them differently: those under 项目编码 stay text.
const std::vector<Column> kBill{{QStringLiteral("序号")}, {QStringLiteral("项目编码")}, {QStringLiteral("项目名称"), {}, 50},
                                {QStringLiteral("金额"), {}, 20, 7}};

}  // namespace

TEST_F(ReportExport, SheetNamesAndOrderFollowTheProfile)
{
    save(3, makeTable(QStringLiteral("表三"), 1, QStringLiteral("DW"), kBill, {{"1", "010101001001", "土方", "12.50"}}));
    save(5, makeTable(QStringLiteral("表五"), 1, QStringLiteral("DW"), kBill, {{"1", "a", "b", "0"}}));
    // Excel numbers its sheets, WPS reverses the order, and Earlier does neither. Once a list has
    // a semicolon, a number counts only if a semicolon follows it: "3;5" gives report 3 alone,
    // while "5" without one is a single report. For "3;3;" the second sheet is named 表三(2) in list
    // order and then, reversed, stands first.
    struct Case {
        Profile profile;
        QString list;
        QStringList names;
    } cases[] = {
        {Profile::Excel, QStringLiteral("3;5;"), {QStringLiteral("1 表三"), QStringLiteral("2 表五")}},
        {Profile::Wps, QStringLiteral("3;5;"), {QStringLiteral("表五"), QStringLiteral("表三")}},
        {Profile::Earlier, QStringLiteral("3;5;"), {QStringLiteral("表三"), QStringLiteral("表五")}},
        {Profile::Excel, QStringLiteral("3;5"), {QStringLiteral("1 表三")}},
        {Profile::Wps, QStringLiteral("5"), {QStringLiteral("表五")}},
        // The same title twice still gives two sheets, the second with a name of its own.
        {Profile::Wps, QStringLiteral("3;3;"), {QStringLiteral("表三(2)"), QStringLiteral("表三")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        ASSERT_TRUE(run(c.list, c.profile));
        ASSERT_EQ(office::xlsxSheetCount(out()), c.names.size());
        for (int i = 0; i < c.names.size(); ++i) {
            const auto s = read(out(), i);
            EXPECT_EQ(s.name, c.names[i]);
            // The first sheet is the active one in whatever order the profile puts them.
            EXPECT_EQ(s.active, i == 0);
        }
    }
}

TEST_F(ReportExport, CellsWidthsFormatsAndBlankZeros)
{
    std::vector<Column> cols = kBill;
    // A width of 0 hides the column. It goes in at index 1, so table columns 2, 3 and 4 land in
    // sheet columns 1, 2 and 3.
    cols.insert(cols.begin() + 1, Column{QStringLiteral("隐藏"), {}, 0});
    save(1, makeTable(QStringLiteral("表"), 1, QStringLiteral("DW"), cols,
                      {{"1", "x", "010101001001", "土方", "12.50"},
                       {"2", "x", "007", "回填", "0.00"},
                       {"3", "x", "5", "运输", "0%"},
                       {"4", "x", "6", "其他", "-"}}));
    ASSERT_TRUE(run(QStringLiteral("1"), Profile::Excel));
    const auto s = read(out(), 0);
    // The hidden column takes no sheet column.
    EXPECT_EQ(s.text(0, 1), QStringLiteral("项目编码"));
    // The width of 50 becomes 22.75 characters. The tolerance is one pixel, with 7 pixels to a
    // character.
    EXPECT_NEAR(s.characterWidth(2), 50 * 0.455, 1.0 / 7);
    EXPECT_EQ(s.text(2, 1), QStringLiteral("010101001001"));
    EXPECT_EQ(s.text(3, 1), QStringLiteral("007"));
    // The QPoint keys are column first, then row, the reverse of text(row, column). Body rows
    // start at sheet row 2 under two heading rows, so row 4 is the third record with the code 5.
    EXPECT_FALSE(s.isNumber.value(QPoint(1, 4)));  // a code column stays text
    EXPECT_TRUE(s.isNumber.value(QPoint(0, 2)));   // a general column's number is a number
    EXPECT_TRUE(s.isNumber.value(QPoint(3, 2)));
    EXPECT_EQ(s.numberFormat.value(QPoint(3, 2)), QStringLiteral("0.00"));
    EXPECT_EQ(s.text(3, 3), QString());            // 0.00 blank
    // Blanking applies to 0.00 but not to a zero with a percent sign.
    EXPECT_EQ(s.text(4, 3), QStringLiteral("0%"));
    EXPECT_EQ(s.text(5, 3), QString());            // a lone minus blank
    EXPECT_TRUE(hasMerge(s, 0, 0, 1, 0));          // one header row: rows 1 and 2 merged

    ASSERT_TRUE(run(QStringLiteral("1"), Profile::Wps));
    // WPS converts widths by 0.42, so the same kind of measure gives 8.4 characters for a column
    // of 20.
    EXPECT_NEAR(read(out(), 0).characterWidth(0), 20 * 0.42, 1.0 / 7);
}

// Read back from the written workbook: each sheet prints one page wide on the paper of the print
// settings, rows of wrapped texts stand as high as their lines, and a column with no caption of
// its own in the second heading row takes both rows.
TEST_F(ReportExport, SheetsFitThePageWidthAndWrappedRowsHoldTheirLines)
{
    const QString feature = QString(60, QChar(u'土'));  // 60 characters of 10 pt: 600 points
    std::vector<Column> cols{{QStringLiteral("序号"), {}, 10, 4},
                             {QStringLiteral("项目特征"), {}, 30, 1},
                             {QStringLiteral("金额"), {}, 20, 7}};
    save(1, makeTable(QStringLiteral("表"), 1, QStringLiteral("DW"), cols,
                      {{"1", feature, "12.50"}, {"2", "短", "3.00"}}));
    grid::GridModel twoRows = makeTable(QStringLiteral("费用"), 2, QStringLiteral("DW"), cols, {{"1", "a", "2"}});
    for (int c = 0; c < 3; ++c)
        twoRows.setText(PrintRow::Header2, c, QString());  // a fee sheet's one row of captions
    save(2, twoRows);
    for (const Profile p : {Profile::Excel, Profile::Wps, Profile::Earlier}) {
        SCOPED_TRACE(int(p));
        // The Earlier profile writes the title and the project line into the first two sheet rows,
        // which pushes headings and body down by two.
        const int top = p == Profile::Earlier ? 2 : 0;
        PrintSettings s = settings();
        ASSERT_TRUE(run(QStringLiteral("1"), p, s));
        auto sheet = read(out(), 0);
        EXPECT_TRUE(sheet.fitToPage);
        EXPECT_EQ(sheet.fitPagesWide, 1);
        // Zero pages tall means no limit on the height, so a long table runs on to further pages
        // instead of being shrunk to one.
        EXPECT_EQ(sheet.fitPagesTall, 0);
        EXPECT_EQ(sheet.orientation, QStringLiteral("portrait"));
        // The feature column: 30 mm as characters, its pixels less padding, in points.
        const double columnPoints = sheet.characterWidth(1) * 7 * 0.75;
        const int lines = int(std::ceil(600 / columnPoints));
        // Keeps the height check meaningful: were the column read back much too wide, a very low
        // row would satisfy it.
        ASSERT_GE(lines, 6);
        EXPECT_GE(sheet.rowHeights.value(top + 2), lines * 10.0) << columnPoints;
        EXPECT_FALSE(sheet.rowHeights.contains(top + 3));  // one line: the default height
        // Changes the local settings alone, so the orientation is the one difference between the
        // two runs of report 1.
        s.page.orientation = QStringLiteral("横向");
        ASSERT_TRUE(run(QStringLiteral("1"), p, s));
        EXPECT_EQ(read(out(), 0).orientation, QStringLiteral("landscape"));

        ASSERT_TRUE(run(QStringLiteral("2"), p));
        sheet = read(out(), 0);
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(hasMerge(sheet, top, c, top + 1, c)) << c;
    }
}

TEST_F(ReportExport, GroupCaptionsEveryRunMergedAfterAHiddenColumn)
{
    // With the hidden column left out, the sheet has 序号 and 名称 in columns 0 and 1, the three
    // prices in 2 to 4 and the two shares in 5 and 6. Merges computed from table columns would all
    // sit one place too far right.
    std::vector<Column> cols{{QStringLiteral("序号")},
                             {QStringLiteral("隐"), {}, 0},
                             {QStringLiteral("名称")},
                             {QStringLiteral("综合单价"), QStringLiteral("人工")},
                             {QStringLiteral("综合单价"), QStringLiteral("材料")},
                             {QStringLiteral("综合单价"), QStringLiteral("机械")},
                             {QStringLiteral("其中"), QStringLiteral("暂估")},
                             {QStringLiteral("其中"), QStringLiteral("规费")}};
    save(19, makeTable(QStringLiteral("分析"), 2, QStringLiteral("DW"), cols, {{"1", "", "a", "1", "2", "3", "4", "5"}}));
    for (const Profile p : {Profile::Excel, Profile::Wps}) {
        ASSERT_TRUE(run(QStringLiteral("19;"), p));
        const auto s = read(out(), 0);
        EXPECT_TRUE(hasMerge(s, 0, 2, 0, 4));
        EXPECT_TRUE(hasMerge(s, 0, 5, 0, 6));
        // A column outside any group is merged downwards over both heading rows instead of
        // sideways.
        EXPECT_TRUE(hasMerge(s, 0, 0, 1, 0));
        EXPECT_EQ(s.text(0, 2), QStringLiteral("综合单价"));
        EXPECT_EQ(s.text(1, 3), QStringLiteral("材料"));
    }
    ASSERT_TRUE(run(QStringLiteral("19;"), Profile::Earlier));
    const auto e = read(out(), 0);
    // The same group as above, two rows lower because of the title and project rows.
    EXPECT_TRUE(hasMerge(e, 2, 2, 2, 4));
    EXPECT_TRUE(hasMerge(e, 0, 0, 0, 6));  // the title over the shown columns
    EXPECT_EQ(e.text(0, 0), QStringLiteral("分析"));
    EXPECT_EQ(e.text(1, 0), QStringLiteral(" 工程名称：甲工程一号楼土建"));
    EXPECT_EQ(e.text(4, 0), QStringLiteral("1"));
}

TEST_F(ReportExport, MergeColumnRunsAndExplanatoryRows)
{
    // The last value of a column marks it for merging equal neighbours, here the codes and the
    // hidden column. The texts and amounts have 0 and stay apart.
    std::vector<Column> cols{{QStringLiteral("编码"), {}, 20, 1, 1},
                             {QStringLiteral("隐"), {}, 0, 1, 1},
                             {QStringLiteral("内容"), {}, 30, 1, 0},
                             {QStringLiteral("金额"), {}, 20, 7, 0}};
    const std::vector<QStringList> body{{"A", "", "x", "1"},   {"A", "", "y", "2"},
                                        {"A", "", "z", "3"},   {"B", "", "w", "4"},
                                        {"", "", "综合单价 = 1", ""}, {"", "", "根据企业", ""}};
    // Both reports get the same columns and body, so the difference checked at the end does not
    // come from the data.
    save(33, makeTable(QStringLiteral("综合"), 1, QStringLiteral("DW"), cols, body));
    save(32, makeTable(QStringLiteral("其他"), 1, QStringLiteral("DW"), cols, body));
    ASSERT_TRUE(run(QStringLiteral("33"), Profile::Excel));
    auto s = read(out(), 0);
    // Three records with code A fill sheet rows 2 to 4. Only the top cell keeps the text; the
    // cells merged into it are empty.
    EXPECT_TRUE(hasMerge(s, 2, 0, 4, 0));
    EXPECT_EQ(s.text(2, 0), QStringLiteral("A"));
    EXPECT_EQ(s.text(3, 0), QString());
    EXPECT_TRUE(hasMerge(s, 6, 1, 6, 2));  // column B to the last shown column
    EXPECT_TRUE(hasMerge(s, 7, 1, 7, 2));
    EXPECT_TRUE(hasMerge(s, 6, 0, 7, 0));  // the empty run merges too
    ASSERT_TRUE(run(QStringLiteral("32"), Profile::Excel));
    s = read(out(), 0);
    // In report 32 the same 综合单价 row is left as ordinary cells; the merge towards the last column
    // belongs to report 33.
    EXPECT_FALSE(hasMerge(s, 6, 1, 6, 2));
}

// The budget table's chapter title is a full-width row: the workbook shows it once, in one
// cell from column B to the last, in every profile (never wrapped in 序号, 定额编号 and 单位); the
// figures under it stay numbers of their own columns.
TEST_F(ReportExport, AFullWidthRowIsOneCellAcrossTheSheet)
{
    save(12, exporttest::budgetTable());
    for (const Profile profile : {Profile::Excel, Profile::Wps}) {
        ASSERT_TRUE(run(QStringLiteral("12"), profile));
        const auto sheet = read(out(), 0);
        // Columns B to L are indexes 1 to 11. The loop below checks that the title is not repeated
        // in the cells under the merge.
        EXPECT_TRUE(hasMerge(sheet, 2, 1, 2, 11));
        EXPECT_EQ(sheet.text(2, 1), QStringLiteral("第一章 土石方工程"));
        EXPECT_EQ(sheet.text(2, 0), QString());
        for (int c = 2; c <= 11; ++c)
            EXPECT_EQ(sheet.text(2, c), QString()) << c;
        EXPECT_EQ(sheet.text(3, 6).toDouble(), 10118.5);
        // The empty first cell of the title row must not be joined to the row below it.
        EXPECT_FALSE(hasMerge(sheet, 2, 0, 3, 0));
    }
}

TEST_F(ReportExport, PageSetUpByProfile)
{
    // The ampersand in the title starts a control code in sheet headers, so the header must
    // contain it doubled. The kind DX makes the project line end with the single work, without 土建.
    save(1, makeTable(QStringLiteral("A&B表"), 1, QStringLiteral("DX"), kBill, {{"1", "2", "3", "4"}}));
    ASSERT_TRUE(run(QStringLiteral("1"), Profile::Excel, settings(20, true), values(1)));
    auto s = read(out(), 0);
    // Margins are stored in inches, so times 72 gives points: 20 mm / 25.4 * 72 is 56.69.
    EXPECT_NEAR(s.marginLeft * 72, 56.69, 0.01);
    EXPECT_NEAR(s.marginTop * 72, 107.09, 0.01);
    EXPECT_NEAR(s.marginBottom * 72, 81.89, 0.01);
    EXPECT_NEAR(s.marginFooter * 72, 56.69, 0.01);
    EXPECT_EQ(s.paper, 9);
    EXPECT_TRUE(s.centerHorizontally);
    EXPECT_FALSE(s.centerVertically);
    EXPECT_TRUE(s.printGridlines);
    // Both heading rows repeat on each printed page.
    EXPECT_TRUE(s.printTitles.endsWith(QStringLiteral("!$1:$2"))) << s.printTitles.toStdString();
    // The centre code &C follows the name at once, which shows that no unit work name was added.
    EXPECT_TRUE(s.header.contains(QStringLiteral("工程名称：甲工程一号楼&C"))) << s.header.toStdString();
    EXPECT_TRUE(s.header.contains(QStringLiteral("&C&\"黑体,Regular\"&16A&&B表")));
    EXPECT_TRUE(s.header.contains(QStringLiteral(" 第 &P 页 共 &N 页")));
    EXPECT_TRUE(s.footer.contains(QStringLiteral("编制：           校核：")));
    EXPECT_TRUE(s.footer.contains(QStringLiteral("编制日期：2026-12-01")));

    ASSERT_TRUE(run(QStringLiteral("1"), Profile::Excel, settings(20, false), values(2)));
    EXPECT_TRUE(read(out(), 0).footer.isEmpty());

    for (const Profile p : {Profile::Wps, Profile::Earlier}) {
        ASSERT_TRUE(run(QStringLiteral("1"), p, settings(20, true)));
        s = read(out(), 0);
        // The footer was switched on in the settings, but these two profiles write none.
        EXPECT_TRUE(s.footer.isEmpty());
        EXPECT_NEAR(s.marginTop, 1.41732283464567, 1e-6);
        EXPECT_NEAR(s.marginHeader, 0.78740157480315, 1e-6);
        EXPECT_NEAR(s.marginFooter, 0.393700787401575, 1e-6);
        // The left margin is fixed as well: 0.4724 inch is 12 mm, although the settings ask for 20
        // mm, which would be 0.7874.
        EXPECT_NEAR(s.marginLeft, 0.47244094488189, 1e-6);
        // Earlier has its title in the cells of the sheet, and has neither a page header nor
        // repeated heading rows.
        EXPECT_EQ(s.header.isEmpty(), p == Profile::Earlier);
        EXPECT_EQ(s.printTitles.isEmpty(), p == Profile::Earlier);
    }
}

TEST(ReportSheetTexts, FooterLinesAndProjectNames)
{
    UnitWorkValues v = values(1);
    v.preparer = QStringLiteral("张");
    // A name that is set is followed by one blank, while an empty one leaves a gap wide enough to
    // sign in by hand.
    EXPECT_EQ(footerFirstLine(v), QStringLiteral("编制：张 校核：           审核：          会签：          "));
    v.reviewer = QStringLiteral("李");
    EXPECT_EQ(footerFirstLine(v), QStringLiteral("编制：张 校核：李 审核：          会签：          "));
    EXPECT_EQ(footerSecondLine(v), QStringLiteral("编制单位："));
    v.pricingMode = 2;
    EXPECT_EQ(footerFirstLine(v), QStringLiteral("投标人：                   (盖章)"));
    EXPECT_EQ(footerSecondLine(v), QStringLiteral("法定代表人或委托代理人：                 (签字或盖章)"));
    // The kind decides how far the name goes: XM the project, DX also the single work. Report 2
    // gives all three parts even for XM, so the number can override the kind.
    EXPECT_EQ(projectNames(QStringLiteral("XM"), 5, v), QStringLiteral("甲工程"));
    EXPECT_EQ(projectNames(QStringLiteral("DX"), 5, v), QStringLiteral("甲工程一号楼"));
    EXPECT_EQ(projectNames(QStringLiteral("XM"), 2, v), QStringLiteral("甲工程一号楼土建"));
    EXPECT_EQ(validSheetName(QStringLiteral("a/b:c"), {}), QStringLiteral("a_b_c"));
    // A sheet name may have at most 31 characters in Excel, so the 40 are cut. Names are compared
    // without regard to case, which is why A collides with a.
    EXPECT_EQ(validSheetName(QString(40, QLatin1Char('x')), {}).size(), 31);
    EXPECT_EQ(validSheetName(QStringLiteral("A"), {QStringLiteral("a")}), QStringLiteral("A(2)"));
}

TEST_F(ReportExport, AReportWithoutDataWritesNothing)
{
    save(3, makeTable(QStringLiteral("表三"), 1, QStringLiteral("DW"), kBill, {{"1", "2", "3", "4"}}));
    // Old content in place makes a truncated or half-written output visible.
    QFile old(out());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Report 3 has data and report 4 was never saved. One report without data fails the whole
    // list, and the error names its number.
    const ExportResult r = run(QStringLiteral("3;4;"), Profile::Excel);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.error.contains(QStringLiteral("报表4")));
    QFile kept(out());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

TEST_F(ReportExport, AFileInUseOrAFolderThatCannotBeWrittenIsRefused)
{
    save(3, makeTable(QStringLiteral("表三"), 1, QStringLiteral("DW"), kBill, {{"1", "2", "3", "4"}}));
    for (const QString& lock : {QStringLiteral(".~lock.out.xlsx#"), QStringLiteral("~$out.xlsx")}) {
        QFile f(QDir(dir.path()).filePath(lock));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        EXPECT_FALSE(run(QStringLiteral("3"), Profile::Excel));
        EXPECT_FALSE(QFile::exists(out()));
        // Removed so that the next round depends on its own lock name and not on the first one.
        f.remove();
    }
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("none/out.xlsx"));
    // Called directly because run() always writes to out(). Unlike deliver, the export does not
    // create the missing folder but returns an error.
    const ExportResult r = exportReportList(dir.path(), QStringLiteral("3"), Profile::Excel, values(), settings(), missing);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(ReportExport, WideReportsKeepEveryColumnAndCodesWithLeadingZeros)
{
    std::vector<Column> cols;
    QStringList row;
    // Sixty columns go well past column Z, to BH. The last holds 0012, which as a number would
    // turn into 12.
    for (int c = 0; c < 60; ++c) {
        cols.push_back({QStringLiteral("列%1").arg(c), {}, 10, 4});
        row << (c == 59 ? QStringLiteral("0012") : QString::number(c));
    }
    save(7, makeTable(QStringLiteral("宽表"), 1, QStringLiteral("DW"), cols, {row}));
    ASSERT_TRUE(run(QStringLiteral("7"), Profile::Excel));
    const auto s = read(out(), 0);
    EXPECT_EQ(s.text(0, 59), QStringLiteral("列59"));
    EXPECT_EQ(s.text(2, 59), QStringLiteral("0012"));
    EXPECT_FALSE(s.isNumber.value(QPoint(59, 2)));
    EXPECT_TRUE(s.isNumber.value(QPoint(58, 2)));
    EXPECT_TRUE(hasMerge(s, 0, 59, 1, 59));
}

TEST(ReportSheetTexts, ValuesComeFromTheirInformationRows)
{
    QStringList info;
    // Each entry names its own row, so a wrong mapping shows at once which row was read instead.
    // Row 21 is the highest one checked here.
    for (int r = 0; r <= 21; ++r)
        info << QStringLiteral("r%1").arg(r);
    const UnitWorkValues v = unitWorkValuesFromInfo(info, 1);
    EXPECT_EQ(v.pricingMode, 1);
    EXPECT_EQ(v.projectName, QStringLiteral("r3"));
    EXPECT_EQ(v.singleWorkName, QStringLiteral("r4"));
    EXPECT_EQ(v.unitWorkName, QStringLiteral("r5"));
    EXPECT_EQ(v.preparedOn, QStringLiteral("r8"));
    EXPECT_EQ(v.organisation, QStringLiteral("r10"));
    EXPECT_EQ(v.preparer, QStringLiteral("r11"));
    EXPECT_EQ(v.reviewer, QStringLiteral("r12"));
    EXPECT_EQ(v.bidder, QStringLiteral("r20"));
    EXPECT_EQ(v.representative, QStringLiteral("r21"));
    // An information list too short for a row gives an empty value instead of reading past its
    // end.
    EXPECT_EQ(unitWorkValuesFromInfo({}, 2).bidder, QString());
}

/*
 * Builds small in-memory grids for a fee page, a measure sheet, a sub-item sheet and the other
 * items, then checks the amounts, the comma list, the summary pages and the saved files made from
 * them. The fixture hands CostSummaryInput pointers to its own grids, so a test that assigns a new
 * grid to a member changes the input without wiring it again. The page tests run gatherCostAmounts
 * first and pass its result to the page builders; the derived fixture runs CreatCSHZ, which covers
 * the whole path and saves into a temporary folder.
 */
#include "editor/measures/CostSummary.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"

#include "common/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

namespace C = SheetColumns;
using measures::CostSummaryInput;

struct FeeLine {
    const char* name;
    const char* amount;
};

// Line n of the list lands on row n, because row 0 is the fixed caption row and addItem appends
// below it. The expected row numbers of the tax line count on this.
grid::GridModel feePage(std::initializer_list<FeeLine> lines)
{
    grid::GridModel fy;
    // Ten columns leave room for caption cells 7 to 9, which the file tests read back after
    // CreatCSHZ.
    fy.setCols(10);
    fy.setRows(1);
    fy.setFixedRows(1);
    fy.setText(0, FeeColumns::Name, QStringLiteral("费用名称"));
    for (const FeeLine& l : lines) {
        const int r = fy.addItem();
        fy.setText(r, FeeColumns::Name, QString::fromUtf8(l.name));
        fy.setText(r, FeeColumns::Amount, QString::fromUtf8(l.amount));
    }
    return fy;
}

// The defaults describe a plain item without a provisional price. A mark of 10 keeps an item out
// of its section's sums.
struct SheetLine {
    SheetRowKind kind;
    const char* name;
    const char* amount;
    const char* provisional = "";
    const char* mark = "0";
};

grid::GridModel subItemSheet(std::initializer_list<SheetLine> lines, int billSpec)
{
    grid::GridModel fb;
    fb.setCols(C::Count);
    fb.setRows(1);
    fb.setFixedRows(1);
    // The bill standard travels as column data of the grid, not as cell text in some row.
    fb.setColData(FBSettings::BillSpecCol, billSpec);
    for (const SheetLine& l : lines) {
        const int r = fb.addItem();
        fb.setText(r, C::RowKind, rowKindText(l.kind));
        fb.setText(r, C::Name, QString::fromUtf8(l.name));
        fb.setText(r, C::Amount, QString::fromUtf8(l.amount));
        fb.setText(r, C::ProvisionalPrice, QString::fromUtf8(l.provisional));
        fb.setText(r, C::MeasureFlag, QString::fromUtf8(l.mark));
    }
    return fb;
}

// Level, code and unit decide together whether an amount counts: the row must be at level 0 and
// have a code, and the unit then picks the sum, U for m2 and L for 项.
struct MeasureLine {
    const char* level;
    const char* code;
    const char* unit;
    const char* amount;
};

grid::GridModel measureSheet(std::initializer_list<MeasureLine> lines)
{
    grid::GridModel cs;
    cs.setCols(C::Count);
    cs.setRows(1);
    cs.setFixedRows(1);
    for (const MeasureLine& l : lines) {
        const int r = cs.addItem();
        cs.setText(r, C::Level, QString::fromUtf8(l.level));
        cs.setText(r, C::Code, QString::fromUtf8(l.code));
        cs.setText(r, C::Unit, QString::fromUtf8(l.unit));
        cs.setText(r, C::Amount, QString::fromUtf8(l.amount));
    }
    return cs;
}

// The argument includes the caption row: otherItems(8) has seven item rows, of which six get the
// values 10 to 60 and the seventh stays blank.
grid::GridModel otherItems(int rows)
{
    grid::GridModel qt;
    qt.setCols(9);
    qt.setRows(rows);
    qt.setFixedRows(1);
    for (int r = 1; r < rows && r <= 6; ++r)
        qt.setText(r, 6, QString::number(r * 10));  // Q1 10, Q2 20 ... Q6 60
    return qt;
}

// Leaves out the caption row, so index i of the result is grid row i + 1.
QStringList column(const grid::GridModel& g, int col)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.text(r, col);
    return out;
}

// Holds one consistent set of sheets as a starting point. GoogleTest makes a new fixture object
// for each test, so a grid changed in one test does not reach the next.
class CostSummary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The page adds up: 1000 + 200 + 300 + 50 + 155.50 = 1705.50. The rows of 40, 7 and 3 must
        // not enter G or V, and 增值税 stands on row 8, the value expected in R.
        fees = feePage({{"分部分项工程费", "1000.00"},
                        {"措施项目费", "200.00"},
                        {"其他项目费", "300.00"},
                        {"规费", "40.00"},
                        {"社会保障费", "7.00"},
                        {"规费合计", "50.00"},
                        {"住房保障增值税附加", "3.00"},
                        {"增值税", "155.50"},
                        {"甲供材料费", "-10.00"},
                        {"工程造价", "1705.50"}});
        // U is 100 + 20.5 = 120.5 from the two m2 rows, and L is 60 from the one 项 row that
        // qualifies.
        measures = measureSheet({{"0", "011701", "m2", "100"},
                                 {"", "011702", "m2", "20.5"},  // an empty level counts as 0
                                 {"0", "011707", "项", "60"},
                                 {"0", "", "项", "999"},        // no code
                                 {"1", "011708", "项", "888"}}); // not a top-level row
        subItems = subItemSheet({{SheetRowKind::BillItem, "above the first title", "5"},
                                 {SheetRowKind::Title, "土石方工程", ""},
                                 {SheetRowKind::BillItem, "挖土", "100", "10"},
                                 {SheetRowKind::Norm, "norm", "77"},
                                 {SheetRowKind::BillItem, "专业工程", "500", "50", "10"},
                                 {SheetRowKind::BillItem, "回填", "200.5"},
                                 {SheetRowKind::Subtotal, "小计", "300.5"},
                                 {SheetRowKind::BillItem, "after the subtotal", "9"},
                                 {SheetRowKind::Title, "砌筑工程", ""},
                                 {SheetRowKind::Title, "混凝土工程", ""},
                                 {SheetRowKind::BillItem, "柱", "400", "40.25"}},
                                2);
        qt = otherItems(8);
        input.measures = &measures;
        input.subItems = &subItems;
        input.otherItems = &qt;
        input.fees = &fees;
        // The provisional sums are given here, not worked out by the code under test: 50.25
        // matches the 10 + 40.25 of the sections, and 50.25 + 4.5 = 54.75 is the second value of
        // the list.
        input.subItemProvisional = 50.25;
        input.measureProvisional = 4.5;
        // These two choose the layout: 2 is the 2013 standard and kind 3 a bid, while other tests
        // pass 1 for 2008 and kind 4 for a settlement.
        input.billSpec = 2;
        input.budgetKind = 3;
    }

    grid::GridModel fees, measures, subItems, qt;
    CostSummaryInput input;
};

TEST_F(CostSummary, AmountsFollowTheirRules)
{
    const measures::CostAmounts a = measures::gatherCostAmounts(input);
    EXPECT_DOUBLE_EQ(a.U, 120.5);
    EXPECT_DOUBLE_EQ(a.L, 60);
    EXPECT_DOUBLE_EQ(a.F1, 1000);
    EXPECT_DOUBLE_EQ(a.F2, 200);
    EXPECT_DOUBLE_EQ(a.F3, 300);
    EXPECT_DOUBLE_EQ(a.G, 50);   // the lower of the two statutory rows
    EXPECT_DOUBLE_EQ(a.V, 155.5);  // not the row naming both 保障 and 增值税
    // R is the grid row of the tax line, not an amount; 0, the caption row, stands for no tax
    // line.
    EXPECT_EQ(a.R, 8);
    EXPECT_DOUBLE_EQ(a.Q[0], 10);
    EXPECT_DOUBLE_EQ(a.Q[5], 60);
}

// The limit counts the caption row: seven rows hold six items and are read, while six rows hold
// five items and give zeros throughout, although their cells are filled.
TEST_F(CostSummary, OtherItemsOfSixRowsOrFewerGiveNothing)
{
    qt = otherItems(7);
    EXPECT_DOUBLE_EQ(measures::gatherCostAmounts(input).Q[0], 10);
    qt = otherItems(6);
    const measures::CostAmounts a = measures::gatherCostAmounts(input);
    for (double q : a.Q)
        EXPECT_EQ(q, 0);
    // Without the other items the first and third values fall to 0; 54.75 stays because it comes
    // from the provisional inputs.
    EXPECT_EQ(measures::costSummaryList(a), QStringLiteral("0,54.75,0,0,0,0,0,50,155.5,"));
}

// An amount is read by its leading number, so 12.5元 gives 12.5 and a text without a number gives
// 0. With no third line on the page F3 is 0 as well.
TEST_F(CostSummary, ShortFeePageWithoutVat)
{
    fees = feePage({{"分部分项工程费", "12.5元"}, {"措施项目费", "abc"}});
    const measures::CostAmounts a = measures::gatherCostAmounts(input);
    EXPECT_DOUBLE_EQ(a.F1, 12.5);
    EXPECT_EQ(a.F2, 0);
    EXPECT_EQ(a.F3, 0);
    EXPECT_EQ(a.R, 0);
    const grid::GridModel page = measures::buildCostSummary(a, {}, &fees, 2, 3, QStringLiteral("0.00"));
    EXPECT_EQ(page.text(page.rows() - 1, 1), QStringLiteral("5"));
    EXPECT_EQ(page.text(page.rows() - 1, 3), QStringLiteral("0.00"));
}

TEST_F(CostSummary, ListHasNineValuesEachFollowedByAComma)
{
    const QString list = measures::costSummaryList(measures::gatherCostAmounts(input));
    EXPECT_EQ(list, QStringLiteral("30,54.75,20,0,0,0,0,50,155.5,"));
    // The comma after the ninth value leaves an empty tenth part, which code that counts the parts
    // has to allow for.
    EXPECT_EQ(list.split(QLatin1Char(',')).size(), 10);
}

// The safety fee rides in position 3 of the list, where the project and single-works summaries
// read it for their column 其中：安全文明施工费; a row naming 规费 as well counts as statutory.
TEST_F(CostSummary, ListCarriesTheSafetyFee)
{
    fees = feePage({{"分部分项工程费", "1000.00"},
                    {"规费", "80.00"},
                    {"安全文明施工费", "37.25"},
                    {"规费中安全文明施工费", "1.00"},
                    {"增值税", "100.00"}});
    // The lower of the rows naming 规费 wins, so G is the 1.00 of the mixed row and not 80, while S
    // keeps the 37.25 of the row that names the safety fee alone.
    const measures::CostAmounts a = measures::gatherCostAmounts(input);
    EXPECT_DOUBLE_EQ(a.S, 37.25);
    EXPECT_DOUBLE_EQ(a.G, 1);
    EXPECT_EQ(measures::costSummaryList(a).split(QLatin1Char(',')).at(3), QStringLiteral("37.25"));
}

// A section opens at a title and ends at a subtotal or the next title, so the 5 above the first
// title and the 9 below the subtotal belong to none. The first sum is 100 + 200.5 = 300.5.
TEST_F(CostSummary, SectionsCoverTheBillItemsBelowTheirTitle)
{
    const QList<measures::SheetSection> s = measures::sheetSections(subItems);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].name, QStringLiteral("土石方工程"));
    EXPECT_DOUBLE_EQ(s[0].amount, 300.5);  // the specialist item (mark 10) and the norm left out
    EXPECT_DOUBLE_EQ(s[0].provisional, 10);
    EXPECT_EQ(s[1].name, QStringLiteral("砌筑工程"));  // a title with no item under it
    EXPECT_EQ(s[1].amount, 0);
    EXPECT_DOUBLE_EQ(s[2].amount, 400);
    EXPECT_DOUBLE_EQ(s[2].provisional, 40.25);
}

// The bill standard swaps the order and the captions of the two lines: 2 puts U first, 1 puts L
// first. The total, 120.5 + 60 = 180.5, is the same either way and carries no number.
TEST_F(CostSummary, MeasureSummaryPerBillSpec)
{
    const measures::CostAmounts a = measures::gatherCostAmounts(input);
    struct Case {
        int spec;
        const char* first;
        const char* firstAmount;
        const char* second;
        const char* secondAmount;
    };
    const Case cases[] = {{2, "单价措施项目费", "120.50", "总价措施项目费", "60.00"},
                          {1, "措施项目清单计价（一）", "60.00", "措施项目清单计价（二）", "120.50"}};
    for (const Case& c : cases) {
        const grid::GridModel page = measures::buildMeasureSummary(a, c.spec, QStringLiteral("0.00"));
        ASSERT_EQ(page.rows(), 4);
        EXPECT_GE(page.cols(), 4);
        EXPECT_EQ(column(page, 1), (QStringList{"1", "2", ""}));
        EXPECT_EQ(column(page, 2), (QStringList{QString::fromUtf8(c.first), QString::fromUtf8(c.second),
                                                QStringLiteral("  合    计")}));
        EXPECT_EQ(column(page, 3), (QStringList{QString::fromUtf8(c.firstAmount),
                                                QString::fromUtf8(c.secondAmount), QStringLiteral("180.50")}));
        EXPECT_EQ(column(page, 0), (QStringList{"", "", ""}));
    }
    // With the whole-number format 180.5 becomes 181; rounding halves to the even digit would give
    // 180.
    EXPECT_EQ(measures::buildMeasureSummary(a, 2, QStringLiteral("0")).text(3, 3), QStringLiteral("181"));
}

TEST_F(CostSummary, CostSummaryRowsOfTheBidUnderThe2013Standard)
{
    const measures::CostAmounts a = measures::gatherCostAmounts(input);
    const grid::GridModel page = measures::buildCostSummary(a, measures::sheetSections(subItems), &fees, 2, 3,
                                                            QStringLiteral("0.00"));
    EXPECT_EQ(page.cols(), 10);
    EXPECT_EQ(column(page, 1), (QStringList{"1", "1.1", "1.2", "1.3", "2", "2.1", "2.2", "3", "3.1", "3.2", "3.3",
                                            "3.4", "4", "5", "", ""}));
    EXPECT_EQ(column(page, 2),
              (QStringList{"分部分项工程费", "土石方工程", "砌筑工程", "混凝土工程", "措施项目费", "  单价措施项目",
                           "  总价措施项目", "其他项目费", "  暂列金额", "  特殊项目费", "  计日工", "  总承包服务费",
                           "规费", "增值税", "甲供材料费", "合计"}));
    EXPECT_EQ(column(page, 3),
              (QStringList{"1000.00", "300.50", "0.00", "400.00", "200.00", "120.50", "60.00", "300.00", "10.00",
                           "20.00", "30.00", "40.00", "50.00", "155.50", "-10.00", "1705.50"}));
    // A section whose provisional sum is 0 stays blank, lines that take no such sum show a dash,
    // and the rows carried over from the fee page stay blank.
    EXPECT_EQ(column(page, 4), (QStringList{"50.25", "10.00", "", "40.25", "4.50", "-", "-", "-", "-", "-", "-", "-",
                                            "-", "-", "", ""}));
    EXPECT_TRUE(page.text(0, 2).isEmpty());
}

TEST_F(CostSummary, SettlementAddsClaimsAndAdjustmentsUnderThe2008Standard)
{
    const measures::CostAmounts a = measures::gatherCostAmounts(input);
    const grid::GridModel page = measures::buildCostSummary(a, {}, &fees, 1, 4, QStringLiteral("0.00"));
    const QStringList numbers = column(page, 1);
    // The list starts at grid row 1, hence the + 1. If 3.5 is absent, indexOf gives -1 and the sum
    // is 0, which the next check catches before a row is read.
    const int claims = static_cast<int>(numbers.indexOf(QStringLiteral("3.5"))) + 1;
    ASSERT_GT(claims, 0);
    EXPECT_EQ(page.text(claims, 2), QStringLiteral("  索赔与现场签证"));
    EXPECT_EQ(page.text(claims, 3), QStringLiteral("50.00"));
    EXPECT_EQ(page.text(claims + 1, 2), QStringLiteral("  价格调整费用"));
    EXPECT_EQ(page.text(claims + 1, 3), QStringLiteral("60.00"));
    EXPECT_EQ(page.text(claims + 2, 1), QStringLiteral("4"));
    EXPECT_EQ(page.text(3, 2), QStringLiteral("  措施项目费(一)"));
    EXPECT_EQ(page.text(3, 3), QStringLiteral("60.00"));  // L first before 2013
}

// With the tax on the last row of the fee page there is nothing to carry over, and no total row is
// made up to close the summary.
TEST_F(CostSummary, VatOnTheLastRowHasNothingAfterIt)
{
    fees = feePage({{"分部分项工程费", "1"}, {"措施项目费", "2"}, {"其他项目费", "3"}, {"增值税", "0.6"}});
    const measures::CostAmounts a = measures::gatherCostAmounts(input);
    const grid::GridModel page = measures::buildCostSummary(a, {}, &fees, 2, 3, QStringLiteral("0.00"));
    EXPECT_EQ(page.text(page.rows() - 1, 1), QStringLiteral("5"));
    EXPECT_EQ(page.text(page.rows() - 1, 3), QStringLiteral("0.60"));
}

// The tax line of a fee sheet, whatever the sheet calls it: the shipped sheets name it 税金, the
// platforms' sheets code it SJ; the list's ninth value and the summary's 增值税 row carry it.
TEST_F(CostSummary, TheTaxLineIsFoundByItsCodeThenByItsName)
{
    struct Case {
        const char* what;
        std::vector<FeeLine> lines;
        const char* code;  // fee code (column 8) of the second line
        // Counted from 1 within lines; 0 means that no tax line is expected.
        int row;
        const char* vat;
    };
    // The code F in the first case must not block the match by name. In the last case 附加费 stands
    // where the tax does elsewhere, but neither its code nor its name matches.
    const Case cases[] = {
        {"named 税金, as the shipped sheets", {{"规费", "40"}, {"税金", "90.00"}, {"工程费用合计", "1130"}}, "F", 2, "90"},
        {"coded SJ, whatever its name", {{"规费", "40"}, {"税额", "91.00"}, {"工程费用合计", "1131"}}, "SJ", 2, "91"},
        {"named 增值税", {{"规费", "40"}, {"增值税", "92.00"}, {"工程费用合计", "1132"}}, "", 2, "92"},
        {"named with blanks and 其中", {{"规费", "40"}, {"其中：税  金", "93.00"}, {"工程费用合计", "1133"}}, "", 2, "93"},
        {"none", {{"规费", "40"}, {"附加费", "94.00"}, {"工程费用合计", "1134"}}, "", 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fees = feePage({{"分部分项工程费", "1000.00"}});
        for (const FeeLine& l : c.lines) {
            const int r = fees.addItem();
            fees.setText(r, FeeColumns::Name, QString::fromUtf8(l.name));
            fees.setText(r, FeeColumns::Amount, QString::fromUtf8(l.amount));
        }
        // Row 3 is the second line of the case, after 分部分项工程费 on row 1 and 规费 on row 2.
        fees.setText(3, FeeColumns::ColName, QString::fromUtf8(c.code));
        // Place 2 within the case is grid row 3; 0 has to stay 0, as adding 1 would point at a
        // real row.
        const int expected = c.row == 0 ? 0 : c.row + 1;
        EXPECT_EQ(measures::taxRow(fees), expected);
        const measures::CostAmounts a = measures::gatherCostAmounts(input);
        EXPECT_EQ(a.R, expected);
        // value(8) gives an empty string for a list that is too short, so that shows up as a
        // failed comparison and not as an index out of range.
        EXPECT_EQ(measures::costSummaryList(a).split(u',').value(8), QString::fromUtf8(c.vat));
        const grid::GridModel page = measures::buildCostSummary(a, {}, &fees, 2, 3, QStringLiteral("0.00"));
        // The summary calls the row 增值税 whatever the fee page calls it, and has it with 0.00 even
        // if no tax line was found.
        int vatRow = 0;
        for (int r = 1; r < page.rows(); ++r)
            if (page.text(r, 2) == QStringLiteral("增值税"))
                vatRow = r;
        ASSERT_GT(vatRow, 0);
        EXPECT_EQ(page.text(vatRow, 3), modFuction::FormatNumber(QString::fromUtf8(c.vat).toDouble(), QStringLiteral("0.00")));
    }
}

// Adds a temporary folder for the real files that CreatCSHZ writes; QTemporaryDir deletes it along
// with the fixture.
class CostSummaryFiles : public CostSummary {
protected:
    void SetUp() override
    {
        // Has to come first, since it fills the grids and points input at them.
        CostSummary::SetUp();
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
    }
    QString page(const QString& name) const { return folder + QLatin1Char('/') + name; }

    QTemporaryDir dir;
    QString folder;
};

TEST_F(CostSummaryFiles, WritesThePagesAndTheCaptionCells)
{
    // One grid serves both as the fee input and as the page that takes the caption cells; the copy
    // keeps fees as it was.
    grid::GridModel shown = fees;
    input.fees = &shown;
    ASSERT_TRUE(measures::CreatCSHZ(input, shown, folder));
    EXPECT_EQ(shown.text(0, 7), QStringLiteral("30,54.75,20,0,0,0,0,50,155.5,"));
    EXPECT_EQ(shown.text(0, 8), QStringLiteral("0"));
    EXPECT_EQ(shown.text(0, 9), QStringLiteral("50"));
    grid::GridModel saved, hz, cs;
    // Loading the page back shows that the caption cells were set before it was saved, not just in
    // memory.
    ASSERT_TRUE(grid::GridFile::load(page(UnitWorkFiles::FY), saved));
    EXPECT_EQ(saved.text(0, 7), shown.text(0, 7));
    ASSERT_TRUE(grid::GridFile::load(page(UnitWorkFiles::FY_HZ), hz));
    EXPECT_EQ(hz.text(1, 2), QStringLiteral("分部分项工程费"));
    ASSERT_TRUE(grid::GridFile::load(page(UnitWorkFiles::CS_HZ), cs));
    EXPECT_EQ(cs.text(3, 3), QStringLiteral("180.50"));
}

// In a save the fee grid takes its caption cells and the save writes it: the fee page is left to
// it, the summaries are written.
TEST_F(CostSummaryFiles, InASaveTheFeePageIsLeftToTheSave)
{
    grid::GridModel shown = fees;
    input.fees = &shown;
    input.feePageSavedNext = true;
    ASSERT_TRUE(measures::CreatCSHZ(input, shown, folder));
    EXPECT_EQ(shown.text(0, 7), QStringLiteral("30,54.75,20,0,0,0,0,50,155.5,"));
    EXPECT_FALSE(QFileInfo::exists(page(UnitWorkFiles::FY)));
    EXPECT_TRUE(QFileInfo::exists(page(UnitWorkFiles::FY_HZ)));
    EXPECT_TRUE(QFileInfo::exists(page(UnitWorkFiles::CS_HZ)));
}

TEST_F(CostSummaryFiles, The2003StandardWritesNothing)
{
    input.billSpec = 0;
    grid::GridModel shown = fees;
    shown.setText(0, 7, QStringLiteral("old"));
    // Copied after the marker text is set, so the comparison also covers the cell that a
    // successful run overwrites.
    const grid::GridModel before = shown;
    input.fees = &shown;
    EXPECT_FALSE(measures::CreatCSHZ(input, shown, folder));
    EXPECT_TRUE(shown == before);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

// A summary that cannot be saved must raise an exception and leave both the fee file, byte for
// byte, and the caption cells of the grid unchanged.
TEST_F(CostSummaryFiles, APageThatCannotBeWrittenLeavesTheFeePageAsItWas)
{
    grid::GridModel shown = fees;
    input.fees = &shown;
    ASSERT_TRUE(grid::GridFile::save(fees, page(UnitWorkFiles::FY)));
    const QByteArray oldFee = testfiles::readFile(page(UnitWorkFiles::FY));
    ASSERT_TRUE(QDir(folder).mkpath(UnitWorkFiles::FY_HZ + QStringLiteral("/blocked")));  // a folder in its place
    EXPECT_THROW(measures::CreatCSHZ(input, shown, folder), std::exception);
    EXPECT_EQ(testfiles::readFile(page(UnitWorkFiles::FY)), oldFee);
    EXPECT_TRUE(shown.text(0, 7).isEmpty());
}

// The call still succeeds and writes the summaries. In the list the statutory fee and the tax fall
// to 0, while the values from the other sheets stay.
TEST_F(CostSummaryFiles, AFeePageOfItsCaptionRowAloneIsNotSaved)
{
    grid::GridModel shown = feePage({});
    input.fees = &shown;
    ASSERT_TRUE(measures::CreatCSHZ(input, shown, folder));
    EXPECT_FALSE(QFileInfo::exists(page(UnitWorkFiles::FY)));
    EXPECT_TRUE(QFileInfo::exists(page(UnitWorkFiles::FY_HZ)));
    EXPECT_EQ(shown.text(0, 7), QStringLiteral("30,54.75,20,0,0,0,0,0,0,"));
}

}  // namespace

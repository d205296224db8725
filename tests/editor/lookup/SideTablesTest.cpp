/*
 * Checks the calculations behind the side tables directly, on small grids built in memory and
 * without opening a window. Brand rows go from a materials page through FillMainCJ into MergeCDXX
 * or the workbook export. Price adjustments go from buildAdjustmentTable through editFinalPrice to
 * a sum, which PutTZToQT writes into the other items. Component prices go from a scratch database
 * through seedFromJxclb to the reference column of a base code. The adjustment tests share the
 * global modFuction::AmountFormat, which their fixture sets and puts back.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "editor/lookup/BrandTable.h"
#include "editor/lookup/MachineComponentPage.h"
#include "editor/lookup/MainMaterialCriterion.h"
#include "editor/lookup/PriceAdjustment.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/office/GridToExcel.h"
#include "platform/office/XlsxReader.h"

using namespace lookup;

namespace {

// ---- the filter's criterion ----

struct CriterionCase {
    CriterionOption option;
    // Text of the input box as UTF-8; it may carry a unit or be no number at all.
    const char* box;
    // Stay and Refused yield no arguments, so the numeric fields below count for Close alone.
    CriterionOutcome::Result result;
    // Expected filter code: 1 for an amount, 2 for a quantity, 3 for a row range, 4 for a weight.
    qint16 kind;
    // Threshold for amount, quantity and weight; a row range leaves it 0 and uses first and last
    // instead.
    double value;
    qint16 first;
    qint16 last;
    // False where the box closes the window without marking anything, as a row range of "5" does.
    bool mark;
};

class CriterionTable : public ::testing::TestWithParam<CriterionCase> {};

TEST_P(CriterionTable, BoxBecomesArgumentsOrRefusal)
{
    const CriterionCase& c = GetParam();
    const CriterionOutcome out = readCriterion(c.option, QString::fromUtf8(c.box));
    // Fatal on a mismatch, because the criterion fields mean nothing when the outcome itself is
    // wrong.
    ASSERT_EQ(out.result, c.result) << c.box;
    if (out.result != CriterionOutcome::Result::Close)
        return;
    EXPECT_EQ(out.criterion.mark, c.mark) << c.box;
    // Closing without a mark leaves no criterion to check, so kind, value and rows are not
    // compared.
    if (!c.mark)
        return;
    EXPECT_EQ(out.criterion.kind, c.kind) << c.box;
    EXPECT_DOUBLE_EQ(out.criterion.value, c.value) << c.box;
    EXPECT_EQ(out.criterion.first, c.first) << c.box;
    EXPECT_EQ(out.criterion.last, c.last) << c.box;
}

using R = CriterionOutcome::Result;
using O = CriterionOption;
// The bounds matter here. A weight must lie strictly between 0 and 100, so 99.9 passes and 100 is
// refused. A number may have a unit behind it: "12.5元" gives 12.5. A row range may be reversed
// ("8-3" gives 3 to 8), open at the end ("3-" gives 3 to 3) or fractional ("2.5-4.5" gives 2 to
// 4). "5" and "-5" form no range and close without a mark, while 40000 is refused, being more than
// a qint16 holds.
INSTANTIATE_TEST_SUITE_P(
    Criteria, CriterionTable,
    ::testing::Values(CriterionCase{O::None, "5", R::Stay, 0, 0, 0, 0, true},
                      CriterionCase{O::Amount, "1000", R::Close, 1, 1000, 0, 0, true},
                      CriterionCase{O::Amount, "12.5元", R::Close, 1, 12.5, 0, 0, true},
                      CriterionCase{O::Amount, "0", R::Refused, 0, 0, 0, 0, true},
                      CriterionCase{O::Amount, "abc", R::Refused, 0, 0, 0, 0, true},
                      CriterionCase{O::Quantity, "3", R::Close, 2, 3, 0, 0, true},
                      CriterionCase{O::Quantity, "-3", R::Refused, 0, 0, 0, 0, true},
                      CriterionCase{O::Weight, "5", R::Close, 4, 5, 0, 0, true},
                      CriterionCase{O::Weight, "99.9", R::Close, 4, 99.9, 0, 0, true},
                      CriterionCase{O::Weight, "100", R::Refused, 0, 0, 0, 0, true},
                      CriterionCase{O::Weight, "0", R::Refused, 0, 0, 0, 0, true},
                      CriterionCase{O::Weight, "-1", R::Refused, 0, 0, 0, 0, true},
                      CriterionCase{O::RowRange, "", R::Refused, 0, 0, 0, 0, true},
                      CriterionCase{O::RowRange, "2-5", R::Close, 3, 0, 2, 5, true},
                      CriterionCase{O::RowRange, "8-3", R::Close, 3, 0, 3, 8, true},
                      CriterionCase{O::RowRange, "3-", R::Close, 3, 0, 3, 3, true},
                      CriterionCase{O::RowRange, "2.5-4.5", R::Close, 3, 0, 2, 4, true},
                      CriterionCase{O::RowRange, "5", R::Close, 0, 0, 0, 0, false},
                      CriterionCase{O::RowRange, "-5", R::Close, 0, 0, 0, 0, false},
                      CriterionCase{O::RowRange, "2-40000", R::Refused, 0, 0, 0, 0, true}));

TEST(MainMaterialFilter, HintNamesTheRowsARangeReaches)
{
    // With 12 the last row named is 10, two less than the argument; with 3 that would be row 1,
    // below the first possible row 2, so the hint says there is none.
    EXPECT_TRUE(rowRangeHint(12).contains(QStringLiteral("2到10")));
    EXPECT_TRUE(rowRangeHint(3).contains(QStringLiteral("没有")));
}

// ---- the brand table ----

grid::GridModel materialsPage()
{
    namespace M = CJGridColumns;
    grid::GridModel g;
    // Row 0 stands for the heading, so the materials begin at row 1.
    g.setRows(1);
    g.setCols(30);
    // The id defaults to 1 for ordinary materials; the sign of the id is what sets a total row
    // apart.
    auto add = [&](const char* code, const char* name, const char* price, bool main, int id = 1) {
        const int r = g.rows();
        g.setRows(r + 1);
        g.setText(r, M::Code, QString::fromUtf8(code));
        g.setText(r, M::Name, QString::fromUtf8(name));
        g.setText(r, M::Unit, QStringLiteral("t"));
        g.setText(r, M::TaxIncludedPrice, QString::fromUtf8(price));
        g.setText(r, M::MainMaterialList, main ? QStringLiteral("1") : QStringLiteral("0"));
        g.setText(r, M::MaterialId, QString::number(id));
    };
    add("0101", "钢筋", "4000.00", true);
    add("0102", "水泥", "400.00", false);
    add("X1", "砂", "80.00", true);
    add("X2", "碎石", "90.00", true);
    // The total carries the main material mark on purpose: the mark alone must not bring a row
    // with a negative id into the brand table.
    add("", "合计", "", true, -5);
    return g;
}

// Builds a table to merge from, with one heading row and the strings of each entry in the order
// code, name, brand, origin.
grid::GridModel brandSource(std::initializer_list<std::array<const char*, 4>> rows)
{
    grid::GridModel g;
    g.setRows(1);
    g.setCols(8);
    for (const auto& r : rows) {
        const int n = g.rows();
        g.setRows(n + 1);
        // The four strings land in columns 2 to 5, where the merge looks for them; columns 0 and 1
        // stay empty.
        for (int c = 0; c < 4; ++c)
            g.setText(n, 2 + c, QString::fromUtf8(r[c]));
    }
    return g;
}

TEST(BrandTable, ListsTheMarkedMaterialRowsOnly)
{
    grid::GridModel t;
    FillMainCJ(t, materialsPage());
    // Two header rows plus steel, sand and gravel; cement is unmarked and the total is no
    // material.
    ASSERT_EQ(t.rows(), 5);
    EXPECT_EQ(t.text(1, CJInfoColumns::Name), QStringLiteral("材料名称及规格"));
    EXPECT_EQ(t.text(2, CJInfoColumns::Name), QStringLiteral("钢筋"));
    EXPECT_EQ(t.text(2, CJInfoColumns::Number), QStringLiteral("1"));
    EXPECT_EQ(t.text(3, CJInfoColumns::Name), QStringLiteral("砂"));
    // Numbers run over the listed rows without a gap: gravel is the fourth material of the page
    // but the third one listed.
    EXPECT_EQ(t.text(4, CJInfoColumns::Number), QStringLiteral("3"));
    EXPECT_EQ(t.text(4, CJInfoColumns::Price), QStringLiteral("90.00"));
    EXPECT_TRUE(shouldSaveBrandPage(t));
}

TEST(BrandTable, MergeByNumericCodeExactNameLastRowWins)
{
    grid::GridModel t;
    FillMainCJ(t, materialsPage());
    const grid::GridModel src = brandSource({{"101", "钢筋", "甲牌", "济南"},
                                             {"0101", "钢筋 ", "错", "错"},
                                             {"0", "砂", "乙牌", "泰安"},
                                             {"101", "钢筋", "丙牌", "青岛"},
                                             {"5", "碎石", "无", "无"}});
    // The result counts table rows that received a brand, not matching source rows. Three source
    // rows match (101 twice, 0 once), but both 101 rows fill the same steel row, so the result is
    // 2. The second source row fails because of the trailing space in its name.
    EXPECT_EQ(MergeCDXX(t, src), 2);
    EXPECT_EQ(t.text(2, CJInfoColumns::Brand), QStringLiteral("丙牌"));
    EXPECT_EQ(t.text(2, CJInfoColumns::Origin), QStringLiteral("青岛"));
    // A code that is not a number counts 0 and matches by name alone.
    EXPECT_EQ(t.text(3, CJInfoColumns::Brand), QStringLiteral("乙牌"));
    // The code X2 counts as 0 and the source says 5, so an equal name is not enough when the
    // numbers differ.
    EXPECT_TRUE(t.text(4, CJInfoColumns::Brand).isEmpty());
}

TEST(BrandTable, EmptyTableIsNotSavedAndFileKindsIgnoreCase)
{
    grid::GridModel t;
    grid::GridModel none = materialsPage();
    for (int r = 1; r < none.rows(); ++r)
        none.setText(r, CJGridColumns::MainMaterialList, QStringLiteral("0"));
    FillMainCJ(t, none);
    // The two header rows remain even with nothing to list, so an empty table is one with two
    // rows, not none.
    EXPECT_EQ(t.rows(), 2);
    EXPECT_FALSE(shouldSaveBrandPage(t));
    EXPECT_EQ(brandFileKind(QStringLiteral("/a/b.CDXX")), BrandFileKind::OriginFile);
    EXPECT_EQ(brandFileKind(QStringLiteral("/a/b.cdxx")), BrandFileKind::OriginFile);
    EXPECT_EQ(brandFileKind(QStringLiteral("/a/b.XLS")), BrandFileKind::Workbook);
    // The dot belongs to the suffix, so a name merely ending in cdxx has no kind; nor is .xlsx
    // taken for .xls.
    EXPECT_EQ(brandFileKind(QStringLiteral("/a/bcdxx")), BrandFileKind::None);
    EXPECT_EQ(brandFileKind(QStringLiteral("/a/b.xlsx")), BrandFileKind::None);
}

// ---- the adjustment table ----

class AdjustmentTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The format is global to the process, so it is kept here and restored for the tests that
        // run later.
        saved = modFuction::AmountFormat;
        modFuction::AmountFormat = QStringLiteral("0.00");
    }
    // Runs even when a fatal assertion ends the test body early, so the format does not leak out
    // of a failing test.
    void TearDown() override { modFuction::AmountFormat = saved; }

    // Supplies a fresh page on each call, which lets a test rebuild the table as if the window
    // were opened again. Row 1 is provisional, rows 2 and 3 belong to the other kind and row 4 is
    // a total.
    static grid::GridModel page()
    {
        namespace M = CJGridColumns;
        grid::GridModel g;
        g.setRows(1);
        g.setCols(30);
        auto add = [&](const char* code, const char* name, const char* qty, const char* price, bool prov, int id) {
            const int r = g.rows();
            g.setRows(r + 1);
            g.setText(r, M::Code, QString::fromUtf8(code));
            g.setText(r, M::Name, QString::fromUtf8(name));
            g.setText(r, M::Quantity, QString::fromUtf8(qty));
            g.setText(r, M::TaxIncludedPrice, QString::fromUtf8(price));
            // A material that is not provisional has an empty cell here, so blank must count as
            // the other kind.
            g.setText(r, M::Provisional, prov ? QStringLiteral("1") : QString());
            g.setText(r, M::MaterialId, QString::number(id));
            // Column 19 negative must not drop a material row.
            g.setText(r, M::MainMaterialList, QStringLiteral("-1"));
        };
        add("0101", "钢筋", "3.5", "100.00", true, 1);
        add("0201", "水泥", "10", "100.00", false, 2);
        add("0301", "砂", "2", "50.00", false, 3);
        // The negative id marks this as a summary row, which the adjustment table leaves out.
        add("", "材料合计", "", "", false, -3);
        return g;
    }
    QString saved;
};

TEST_F(AdjustmentTable, DropsSummaryRowsAndAppendsRemarks)
{
    grid::GridModel t;
    buildAdjustmentTable(t, page());
    ASSERT_EQ(t.rows(), 4);
    // The 30 columns of the page plus the remarks column, which is appended last and therefore has
    // index 30.
    EXPECT_EQ(t.cols(), 31);
    EXPECT_EQ(CJTZColumns::remarks(t), 30);
    EXPECT_EQ(t.text(0, 30), QStringLiteral("备注"));
    // The final price starts out as the base price, so an untouched row shows no change.
    EXPECT_EQ(t.text(2, CJTZColumns::FinalPrice), QStringLiteral("100.00"));
    EXPECT_EQ(t.colWidth(10), 0);
    EXPECT_EQ(t.colWidth(20), 0);
    // Switching the kind hides rows instead of removing them, so row indexes stay valid across
    // both kinds. It also renames the price column and renumbers the visible rows.
    ShowTZKind(t, AdjustKind::Provisional);
    EXPECT_FALSE(t.isRowHidden(1));
    EXPECT_TRUE(t.isRowHidden(2));
    EXPECT_EQ(t.text(0, CJTZColumns::FinalPrice), QStringLiteral("确认单价"));
    ShowTZKind(t, AdjustKind::Others);
    // Sand is row 3 of the table but the second visible row, after cement, so its number is 2.
    EXPECT_EQ(t.text(3, CJTZColumns::Number), QStringLiteral("2"));
    EXPECT_EQ(t.text(0, CJTZColumns::FinalPrice), QStringLiteral("施工期价"));
}

// One price against a base fixed at 100 in the test.
struct RiskCase {
    AdjustKind kind;
    double p;
    // The range as a fraction, so 0.05 means 5 %.
    double d;
    double expected;
};
class RiskRangeTable : public ::testing::TestWithParam<RiskCase> {};
TEST_P(RiskRangeTable, DifferenceBeyondTheRange)
{
    const RiskCase& c = GetParam();
    EXPECT_DOUBLE_EQ(adjustmentDifference(c.kind, c.p, 100.0, c.d), c.expected) << c.p;
}
// Only the part beyond the range counts for the other kind, and the bound itself still lies
// inside: 105 gives 0, 106 gives 106 - 105 = 1 and 94 gives 94 - 95 = -1. With a range of 0 the
// whole change counts. A provisional price ignores the range, so 120 gives the full 20.
INSTANTIATE_TEST_SUITE_P(Bounds, RiskRangeTable,
                         ::testing::Values(RiskCase{AdjustKind::Others, 103, 0.05, 0},
                                           RiskCase{AdjustKind::Others, 105, 0.05, 0},
                                           RiskCase{AdjustKind::Others, 95, 0.05, 0},
                                           RiskCase{AdjustKind::Others, 106, 0.05, 1},
                                           RiskCase{AdjustKind::Others, 94, 0.05, -1},
                                           RiskCase{AdjustKind::Others, 101, 0, 1},
                                           RiskCase{AdjustKind::Provisional, 120, 0.05, 20},
                                           RiskCase{AdjustKind::Provisional, 100, 0.05, 0}));

TEST_F(AdjustmentTable, RiskRangeFromBox)
{
    // The box holds a percentage and the result is a fraction; text that is no number, or an empty
    // box, means no range.
    EXPECT_DOUBLE_EQ(RiskRange(QStringLiteral("5")), 0.05);
    EXPECT_DOUBLE_EQ(RiskRange(QStringLiteral("abc")), 0);
    EXPECT_DOUBLE_EQ(RiskRange(QString()), 0);
}

TEST_F(AdjustmentTable, EditsRestoreAndSum)
{
    grid::GridModel t;
    buildAdjustmentTable(t, page());
    editFinalPrice(t, 1, QStringLiteral("120"), 0.05);  // provisional: 20 x 3.5
    EXPECT_EQ(t.text(1, CJTZColumns::FinalPrice), QStringLiteral("120.00"));
    EXPECT_EQ(t.text(1, CJTZColumns::UnitDifference), QStringLiteral("20.00"));
    EXPECT_EQ(t.text(1, CJTZColumns::AmountDifference), QStringLiteral("70.00"));
    EXPECT_EQ(t.cellForeColor(1, CJTZColumns::UnitDifference), QColor(255, 0, 0));
    editFinalPrice(t, 2, QStringLiteral("106"), 0.05);  // 1.00 x 10
    editFinalPrice(t, 3, QStringLiteral("52"), 0.05);   // inside the range
    // The range reaches 50 x 1.05 = 52.5, so 52 causes no difference and the cell stays blank
    // rather than showing 0.00.
    EXPECT_TRUE(t.text(3, CJTZColumns::UnitDifference).isEmpty());
    t.setText(2, CJTZColumns::remarks(t), QStringLiteral("按信息价"));
    // 70 from the provisional row and 10 from cement; the blank difference of sand adds nothing.
    // The sum spans both kinds whichever one is shown.
    EXPECT_DOUBLE_EQ(adjustmentSum(t), 80.0);

    // Reopen: a fresh table from the page gets the saved state back.
    grid::GridModel again;
    buildAdjustmentTable(again, page());
    // Restoring works on a table freshly built from the page, so quantities and base prices come
    // from the page and the saved table contributes what the user entered.
    RestoreCJTZ(again, t);
    EXPECT_EQ(again.text(1, CJTZColumns::FinalPrice), QStringLiteral("120.00"));
    EXPECT_EQ(again.text(2, CJTZColumns::UnitDifference), QStringLiteral("1.00"));
    EXPECT_EQ(again.text(2, CJTZColumns::AmountDifference), QStringLiteral("10.00"));
    EXPECT_EQ(again.text(2, CJTZColumns::remarks(again)), QStringLiteral("按信息价"));
    // Typed within the range: comes back as the base price.
    EXPECT_EQ(again.text(3, CJTZColumns::FinalPrice), QStringLiteral("50.00"));
    // The same sum as before saving, so reopening does not shift the total.
    EXPECT_DOUBLE_EQ(adjustmentSum(again), 80.0);
}

TEST_F(AdjustmentTable, RestoreCases)
{
    grid::GridModel saved;
    buildAdjustmentTable(saved, page());
    saved.setText(1, CJTZColumns::FinalPrice, QStringLiteral("100.00"));  // provisional, unchanged
    saved.setText(3, CJTZColumns::Name, QStringLiteral("中砂"));           // renamed since
    saved.setText(3, CJTZColumns::UnitDifference, QStringLiteral("5.00"));
    saved.setText(3, CJTZColumns::FinalPrice, QStringLiteral("60.00"));
    grid::GridModel t;
    buildAdjustmentTable(t, page());
    RestoreCJTZ(t, saved);
    // A provisional row is restored from its saved price even without a saved difference: 100
    // against 100 is written as 0.00, not left blank.
    EXPECT_EQ(t.text(1, CJTZColumns::UnitDifference), QStringLiteral("0.00"));
    // The code 0301 still agrees but the name does not, so the saved 60.00 and 5.00 are dropped
    // and the base price stays.
    EXPECT_EQ(t.text(3, CJTZColumns::FinalPrice), QStringLiteral("50.00"));
    EXPECT_TRUE(t.text(3, CJTZColumns::UnitDifference).isEmpty());

    // An empty saved page or an empty table changes nothing.
    grid::GridModel empty;
    // A page without any rows still yields the header row, which the restore must then leave
    // alone.
    buildAdjustmentTable(empty, grid::GridModel());
    EXPECT_EQ(empty.rows(), 1);
    RestoreCJTZ(empty, saved);
    EXPECT_EQ(empty.rows(), 1);
}

struct OtherItemsCase {
    std::vector<const char*> names;
    // Row in the grid, counted from 1 below the heading, or -1 when the item is not in the list.
    int expectedRow;
};
class OtherItemsTarget : public ::testing::TestWithParam<OtherItemsCase> {};
TEST_P(OtherItemsTarget, SumGoesIntoThePriceAdjustmentRow)
{
    const OtherItemsCase& c = GetParam();
    grid::GridModel qt;
    qt.setRows(1 + int(c.names.size()));
    qt.setCols(8);
    // The names go into column 2, starting at row 1; the row is found by its name, so it may stand
    // at 6 in one list and at 2 in another.
    for (int i = 0; i < int(c.names.size()); ++i)
        qt.setText(i + 1, 2, QString::fromUtf8(c.names[i]));
    // Kept to prove that a list without the item comes back untouched in every cell, not just in
    // the amounts.
    const grid::GridModel before = qt;
    EXPECT_EQ(priceAdjustmentRow(qt), c.expectedRow);
    EXPECT_EQ(PutTZToQT(qt, 80.0), c.expectedRow > 0);
    if (c.expectedRow > 0) {
        // The item is written as one unit at the price of the whole sum, so columns 5 and 6 hold
        // the same figure.
        EXPECT_EQ(qt.text(c.expectedRow, 4), QStringLiteral("1"));
        EXPECT_EQ(qt.text(c.expectedRow, 5), QStringLiteral("80.00"));
        EXPECT_EQ(qt.text(c.expectedRow, 6), QStringLiteral("80.00"));
    } else {
        EXPECT_TRUE(qt == before);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Lists, OtherItemsTarget,
    ::testing::Values(OtherItemsCase{{"暂列金额", "暂估价", "材料暂估价", "专业工程暂估价", "计日工", "价格调整费用", "总承包服务费"}, 6},
                      OtherItemsCase{{"暂列金额", "价格调整费用"}, 2},
                      OtherItemsCase{{"暂列金额", "计日工"}, -1}));

// ---- the machine-shift component page ----

TEST(MachineComponents, ReferenceColumnPerBaseCode)
{
    // Z1 and Z2 share column 12. An unknown or empty base code falls back to column 8, the one Z6
    // uses.
    const std::pair<const char*, int> cases[] = {{"Z8", 17}, {"Z7", 16}, {"Z6", 8},  {"Z5", 9},  {"Z4", 10},
                                                 {"Z3", 11}, {"Z2", 12}, {"Z1", 12}, {"Z", 13},  {"Q", 8},
                                                 {"", 8}};
    for (const auto& [code, col] : cases)
        EXPECT_EQ(referenceColumn(QString::fromUtf8(code)).column, col) << code;
    EXPECT_EQ(referenceColumn(QStringLiteral("Z")).caption, QStringLiteral("定额22"));
}

TEST(MachineComponents, SeedFromJxclbReferenceAndPriceCopy)
{
    QTemporaryDir dir;
    // Declared after the folder, so the connection is destroyed before the folder and the database
    // file in it are removed.
    db::Connection conn;
    conn.open(dir.filePath(QStringLiteral("BillMain.mdb")), {}, db::Connection::OpenMode::CreateIfMissing);
    // The inserts below name no columns, so their values depend on this order.
    conn.execute(QStringLiteral(
        "CREATE TABLE jxclb (lx INTEGER, cjid INTEGER, 编号 TEXT, 材料名称 TEXT, 单位 TEXT, 定额11 TEXT, "
        "定额53 TEXT, 定额44 TEXT, 定额36 TEXT, 定额28 TEXT, 定额22 TEXT, 显示 INTEGER, 类型 TEXT, 定额13 TEXT, 定额15 TEXT)"));
    conn.execute(QStringLiteral("INSERT INTO jxclb VALUES (1, 10, '00001', '人工', '工日', '11', '53', '44', '36', '28', "
                                "'22', 1, 'AA', '13', '15')"));
    // This row is not for display (显示 is 0) and has no 定额13 price, which covers the hidden row and
    // the NULL cell checked below.
    conn.execute(QStringLiteral("INSERT INTO jxclb VALUES (1, 11, '00002', '柴油', 'kg', '6', '6', '6', '6', '6', "
                                "'6.5', 0, 'CY', NULL, '7.2')"));
    // The same code 00001 under another lx, which gives the price copy a second row to reach.
    conn.execute(QStringLiteral("INSERT INTO jxclb VALUES (3, 10, '00001', '人工', '工日', '11', '53', '44', '36', '28', "
                                "'22', 1, 'AA', '13', '15')"));
    grid::GridModel page;
    InitJXCLB(page);
    ASSERT_TRUE(seedFromJxclb(page, conn));
    ASSERT_EQ(page.rows(), 4);
    // A row with 显示 0 is loaded and merely hidden, so prices can still be filled into it.
    EXPECT_TRUE(page.isRowHidden(2));
    // Column 16 holds 定额13; its NULL arrives as empty text, not as 0.
    EXPECT_TRUE(page.text(2, 16).isEmpty());
    // With true the reference is also copied into the price, as for a newly seeded page: Z8 points
    // to column 17, 定额15, so the diesel row gets 7.2.
    applyReferenceColumn(page, QStringLiteral("Z8"), true);
    EXPECT_EQ(page.text(0, JXCLBPage::Reference), QStringLiteral("参考:定额15"));
    EXPECT_EQ(page.text(2, JXCLBPage::Price), QStringLiteral("7.2"));

    // A loaded page keeps its prices; only the reference follows the base code.
    page.setText(1, JXCLBPage::Price, QStringLiteral("120"));
    // Row 3 has the code of row 1 and takes its 120, although the two differ in lx.
    copyPriceToSameCode(page, 1);
    EXPECT_EQ(page.text(3, JXCLBPage::Price), QStringLiteral("120"));
    applyReferenceColumn(page, QStringLiteral("Z"), false);
    EXPECT_EQ(page.text(1, JXCLBPage::Price), QStringLiteral("120"));
    EXPECT_EQ(page.text(1, JXCLBPage::Reference), QStringLiteral("22"));
    // Overwrites the prices with the current reference, hidden rows included: diesel goes from 7.2
    // to the 6.5 of 定额22.
    priceFromReference(page);
    EXPECT_EQ(page.text(2, JXCLBPage::Price), QStringLiteral("6.5"));
    EXPECT_TRUE(isEditableColumn(JXCLBPage::Price));
    EXPECT_FALSE(isEditableColumn(JXCLBPage::Reference));
}

TEST(MachineComponents, MissingJxclbIsReportedNotThrown)
{
    QTemporaryDir dir;
    db::Connection conn;
    // The new database has no tables, so the query for jxclb fails.
    conn.open(dir.filePath(QStringLiteral("BillMain.mdb")), {}, db::Connection::OpenMode::CreateIfMissing);
    grid::GridModel page;
    InitJXCLB(page);
    QString error;
    EXPECT_FALSE(seedFromJxclb(page, conn, &error));
    EXPECT_FALSE(error.isEmpty());
    // The failed load leaves the header row in place, so the page can still be shown.
    EXPECT_EQ(page.rows(), 1);
}

}  // namespace

namespace {

TEST(BrandTable, ExportedWorkbookReadsBack)
{
    grid::GridModel t;
    FillMainCJ(t, materialsPage());
    t.setText(2, CJInfoColumns::Brand, QStringLiteral("甲牌"));
    QTemporaryDir dir;
    const QString path = brandExportProposal(dir.path());
    EXPECT_TRUE(path.endsWith(QStringLiteral("/主要材料价格表.xlsx")));
    // The ampersand in the project name is deliberate: in an Excel header it starts a formatting
    // code and has to be doubled to print as itself.
    ASSERT_TRUE(exportBrandTable(t, QStringLiteral("A&B楼"), path).ok);
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(path, 0, sheet));
    // The grid's fixed row and column stay out: its caption row 1 is the sheet's first row, its
    // column 1 the sheet's first column; the title is the centre header.
    EXPECT_EQ(sheet.text(0, 2), QStringLiteral("材料名称及规格"));
    EXPECT_EQ(sheet.text(1, 2), QStringLiteral("钢筋"));
    EXPECT_EQ(sheet.text(1, 3), QStringLiteral("甲牌"));
    // &C opens the centre section, followed by the font and then the size 16.
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("&C&\"黑体,常规\"&16主要材料价格表"))) << sheet.header.toStdString();
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("工程名称:A&&B楼"))) << sheet.header.toStdString();
    EXPECT_TRUE(sheet.header.endsWith(QStringLiteral("第&P页共&N页")));
    // The left text is escaped but the right text is passed through, because its &P and &N must
    // stay codes for the page number and page count.
    EXPECT_EQ(office::excelHeader(QStringLiteral("工程名称:A&B楼"), QStringLiteral("第&P页共&N页")),
              QStringLiteral("&L&\"宋体,常规\"&9\n\n\n工程名称:A&&B楼&R&\"宋体,常规\"&9\n\n\n第&P页共&N页"));
}

}  // namespace

// Hostile numbers typed into the adjustment: refused with the grid's message before anything is
// written, and no sum beyond a cell is carried into the other items.
TEST_F(AdjustmentTable, FinalPricesAndRiskRangesOutOfRangeAreRefused)
{
    grid::GridModel t;
    buildAdjustmentTable(t, page());
    const QString refused = QStringLiteral("数值超出范围，不能输入！");
    // The limit applies to the resulting amount as well as to the price. On row 2 with quantity
    // 10, 99999999999 gives about 1e12 and is accepted, while 1e14 gives about 1e15 and is
    // refused. Text that yields no finite number is refused too.
    const struct {
        const char* typed;
        int row;
        bool refused;
    } prices[] = {
        {"120", 1, false},      {"1e308", 1, true},    {"NaN", 2, true},       {"inf", 2, true},
        {"1e20", 2, true},      {"1e14", 2, true},     {"99999999999", 2, false}, {"-1e16", 3, true},
        {"1e999", 3, true},     {"52", 3, false},
    };
    for (const auto& c : prices)
        EXPECT_EQ(RefusedFinalPrice(t, c.row, QString::fromLatin1(c.typed), 0.05), c.refused ? refused : QString())
            << c.typed;
    // Differences that each fit but whose sum does not.
    t.setText(1, CJTZColumns::AmountDifference, QStringLiteral("900000000000000"));
    // The new amount is about 2e13 x 10 = 2e14, and with the 9e14 already in row 1 the sum reaches
    // 1.1e15.
    EXPECT_EQ(RefusedFinalPrice(t, 2, QStringLiteral("20000000000000"), 0), refused);

    // Both ends of 0 to 100 are allowed. Empty or non-numeric text is not refused, since it counts
    // as a range of 0.
    const struct {
        const char* box;
        bool refused;
    } risks[] = {{"5", false}, {"0", false}, {"100", false}, {"", false}, {"abc", false},
                 {"101", true}, {"-1", true}, {"1e308", true}, {"NaN", true}};
    for (const auto& c : risks)
        EXPECT_EQ(RefusedRiskRange(QString::fromLatin1(c.box)), c.refused ? refused : QString()) << c.box;
    // A value that would be refused reads as 0 here, so a caller that skips the check gets no huge
    // range.
    EXPECT_DOUBLE_EQ(RiskRange(QStringLiteral("1e308")), 0);

    grid::GridModel qt;
    qt.setRows(2);
    qt.setCols(8);
    qt.setText(1, 2, QStringLiteral("价格调整费用"));
    const grid::GridModel before = qt;
    // The row exists this time, so false can also mean that the sum does not fit, not just that
    // the item is absent.
    EXPECT_FALSE(PutTZToQT(qt, 3.5e20));
    // The sum is checked before any cell is written; not even the quantity of 1 is left behind.
    EXPECT_TRUE(qt == before);
}

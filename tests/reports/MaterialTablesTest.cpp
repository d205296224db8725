/*
 * Checks which resource and summary rows the material table codes print, how these are numbered
 * and what their totals show. SetUp saves one shared page as CJ; a test fills tables from it or
 * first saves a page of its own. The shared page mixes kinds, marks and differences so that the
 * codes give different lists from the same input. Resources carry a positive number in MaterialId
 * and summary rows a negative one. The pricing mode and amount format in inputs stay set between
 * fills, so the order of steps within a test matters.
 */
#include "ListTablesSupport.h"

#include "editor/sheets/SheetColumns.h"

#include <QFile>

using namespace reporttest;
namespace G = CJGridColumns;

namespace {

// A materials page of bill mode: resources of every kind with their marks, the summary rows, the
// end mark (a row without name) and a row after it.
grid::GridModel materialsPage()
{
    // Map insert skips keys that are already present, so marks can add a column but cannot replace
    // one of the cells set here.
    const auto resource = [](const char* name, const char* kind, const char* market, const char* region,
                             const char* difference, Cells marks = {}) {
        Cells c = {{G::Name, QString::fromUtf8(name)}, {G::KindCode, QString::fromUtf8(kind)},
                   {G::MarketAmount, QString::fromUtf8(market)}, {G::RegionAmount, QString::fromUtf8(region)},
                   {G::DifferenceAmount, QString::fromUtf8(difference)}, {G::MaterialId, QStringLiteral("7")}};
        c.insert(marks.begin(), marks.end());
        return c;
    };
    // 999 equals no sum of the page's resources, whose market amounts come to 410 together. Where
    // a table prints 999, the text was copied from the page and not computed.
    const auto summary = [](const QString& name, int marker, const char* difference = "") {
        return Cells{{G::Name, name}, {G::MaterialId, QString::number(marker)},
                     {G::DifferenceAmount, QString::fromUtf8(difference)}, {G::MarketAmount, QStringLiteral("999")},
                     {G::RegionAmount, QStringLiteral("999")}};
    };
    // The empty Cells is the end mark. The row behind it has the main material mark and a
    // difference, so it would show up in BC, C1 and C9 if reading went on. 搅拌机 has the difference
    // "0" and 砂子 an empty one, two ways of having none.
    return cellPage(G::SeparateBaseFlag + 1,
        {
            resource("综合工日", "AA", "100", "80", "20", {{G::MainMaterialList, QStringLiteral("1")}}),
            resource("水泥", "AB", "50", "40", "10", {{G::Provisional, QStringLiteral("1")}}),
            resource("砂子", "AC", "30", "30", "", {{G::SeparateBaseFlag, QStringLiteral("1")}}),
            resource("混凝土", "BA", "20", "15", "5"),
            resource("搅拌机", "AD", "10", "10", "0", {{G::MainMaterialList, QStringLiteral("1")}}),
            resource("钢筋", "ZC", "200", "200", ""),
            summary(QStringLiteral("小      计"), -2, "35"),
            summary(QStringLiteral("合计"), -10, "35"),
            summary(QStringLiteral("其中：人工费合计"), -5),
            summary(QStringLiteral("      材料费合计"), -6),
            summary(QStringLiteral("      机械费合计"), -7),
            Cells{},
            resource("页尾之后", "AA", "1", "1", "1", {{G::MainMaterialList, QStringLiteral("1")}}),
        });
}

// Print columns: 0 unmapped, 1 name, 2 unit, 3 quantity, 4 market price, 5 region price, 6 and 7
// market amount, 8 region amount, 9 difference amount, 10 price difference, 11 to 13 unmapped.
const QStringList kColumns = {QString(),          QStringLiteral("3"),  QStringLiteral("5"),  QStringLiteral("6"),
                              QStringLiteral("9"), QStringLiteral("11"), QStringLiteral("10"), QStringLiteral("10"),
                              QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("13"), QString(),
                              QString(),          QString()};

}  // namespace

// Tests that save their own CJ page overwrite the one from SetUp, which is written afresh for each
// test.
class MaterialTablesTest : public ListTableTest {
protected:
    void SetUp() override
    {
        ListTableTest::SetUp();
        savePage(materialsPage(), workFile(QStringLiteral("CJ")));
    }
};

// Selection, kinds, markers and numbering of each code over one page; totals where the code has
// them.
TEST_F(MaterialTablesTest, EachCodeSelectsAndNumbersItsRows)
{
    struct Case {
        const char* code;
        QStringList names;
        QStringList numbers;
    };
    const QString total;  // a closing row has no name
    // CA drops only the labour row AA; C6 drops AA and AD together with the labour and machine
    // totals. CC numbers within groups, so 砂子 and 混凝土 are 2.1 and 2.2 between 1.1 and 3.1. C9
    // keeps rows whose difference is neither empty nor 0, which also removes the three partial
    // totals. "c1" yields nothing although "C1" lists the whole page, so codes are case-sensitive.
    const Case cases[] = {
        {"BC", {"综合工日", "搅拌机", total}, {"1", "2", ""}},
        {"BF", {"砂子", total}, {"1", ""}},
        {"C2", {"水泥", total}, {"1", ""}},
        {"C1", {"综合工日", "水泥", "砂子", "混凝土", "搅拌机", "钢筋", "小      计", "合计", "其中：人工费合计",
                "      材料费合计", "      机械费合计"},
         {"1", "2", "3", "4", "5", "6", "", "", "", "", ""}},
        {"CA", {"水泥", "砂子", "混凝土", "搅拌机", "钢筋", "小      计", "合计", "其中：人工费合计",
                "      材料费合计", "      机械费合计"},
         {"1", "2", "3", "4", "5", "", "", "", "", ""}},
        {"CB", {"综合工日", "搅拌机"}, {"1", "2"}},
        {"CD", {"砂子", "混凝土"}, {"1", "2"}},
        {"CC", {"综合工日", "砂子", "混凝土", "搅拌机"}, {"1.1", "2.1", "2.2", "3.1"}},
        {"C4", {"钢筋", total}, {"1", ""}},
        {"C6", {"水泥", "砂子", "混凝土", "钢筋", "小      计", "合计", "      材料费合计"},
         {"1", "2", "3", "4", "", "", ""}},
        {"C9", {"综合工日", "水泥", "混凝土", "小      计", "合计"}, {"1", "2", "3", "", ""}},
        {"c1", {}, {}},
        {"C8", {}, {}},
    };
    for (const Case& c : cases) {
        const grid::GridModel t = fill(kColumns, QString::fromUtf8(c.code), QStringLiteral("CJ"));
        EXPECT_EQ(column(t, 1), c.names) << c.code;
        // Column 0 has no source, so its text is the number written by the table code. It stays
        // empty on summary and closing rows.
        EXPECT_EQ(column(t, 0), c.numbers) << c.code;
    }
}

// A bill-mode page as the materials tab writes it when the unit work has main materials: the
// other resources, their subtotal, the main materials after it, then the totals. Only resources
// are numbered, and the main material after the subtotal goes on from the last resource.
TEST_F(MaterialTablesTest, SummaryRowsAreNotNumberedAndLeaveNoGap)
{
    const auto resource = [](const char* name, const char* kind, const char* id) {
        return Cells{{G::Name, QString::fromUtf8(name)}, {G::KindCode, QString::fromUtf8(kind)},
                     {G::MaterialId, QString::fromUtf8(id)}, {G::DifferenceAmount, QStringLiteral("1")}};
    };
    const auto summary = [](const char* name, int marker) {
        return Cells{{G::Name, QString::fromUtf8(name)}, {G::MaterialId, QString::number(marker)},
                     {G::DifferenceAmount, QStringLiteral("1")}};
    };
    // The main material of kind ZC stands behind the subtotal, which tests whether the count
    // carries on across a summary row. Each row has the difference 1, so C9 filters nothing out.
    savePage(cellPage(G::SeparateBaseFlag + 1,
                      {resource("综合工日", "AA", "11"), resource("地板砖", "AB", "12"), summary("小      计", -2),
                       resource("成品石材窗台板", "ZC", "13"), summary("合计", -10),
                       summary("其中：人工费合计", -5), summary("      材料费合计", -6),
                       summary("      其中：暂估材料费", -8), summary("      机械费合计", -7)}),
             workFile(QStringLiteral("CJ")));
    struct Case {
        const char* code;
        QStringList names;
        QStringList numbers;
    };
    // If the subtotal were counted, 成品石材窗台板 would get 4 in C1 and 3 in C6, and not 3 and 2.
    const Case cases[] = {
        {"C1", {"综合工日", "地板砖", "小      计", "成品石材窗台板", "合计", "其中：人工费合计", "      材料费合计",
                "      其中：暂估材料费", "      机械费合计"},
         {"1", "2", "", "3", "", "", "", "", ""}},
        {"C11", {"综合工日", "地板砖", "小      计", "成品石材窗台板", "合计", "其中：人工费合计", "      材料费合计",
                 "      其中：暂估材料费", "      机械费合计"},
         {"1", "2", "", "3", "", "", "", "", ""}},
        {"C6", {"地板砖", "小      计", "成品石材窗台板", "合计", "      材料费合计", "      其中：暂估材料费"},
         {"1", "", "2", "", "", ""}},
        {"C9", {"综合工日", "地板砖", "小      计", "成品石材窗台板", "合计", "其中：人工费合计", "      材料费合计",
                "      其中：暂估材料费", "      机械费合计"},
         {"1", "2", "", "3", "", "", "", "", ""}},
        {"C4", {"成品石材窗台板", QString()}, {"1", ""}},
    };
    for (const Case& c : cases) {
        const grid::GridModel t = fill(kColumns, QString::fromUtf8(c.code), QStringLiteral("CJ"));
        EXPECT_EQ(column(t, 1), c.names) << c.code;
        EXPECT_EQ(column(t, 0), c.numbers) << c.code;
    }
}

TEST_F(MaterialTablesTest, ClosingRowsSumTheMarketAmountsOfTheListedRows)
{
    struct Case {
        const char* code;
        int labelCol, amountCol;
        QString label, amount;
    };
    // BC adds 100 + 10 = 110 from the two rows with the main material mark; BF, C2 and C4 list one
    // row each. C4 differs twice: its total goes to column 6, and the amount format is not
    // applied.
    const Case cases[] = {
        {"BC", 2, 7, QStringLiteral("  合    计"), QStringLiteral("110.00")},
        {"BF", 2, 7, QStringLiteral("  合    计"), QStringLiteral("30.00")},
        {"C2", 2, 7, QStringLiteral("  合    计"), QStringLiteral("50.00")},
        {"C4", 2, 6, QStringLiteral("  合    计"), QStringLiteral("200")},  // plain number
    };
    for (const Case& c : cases) {
        const grid::GridModel t = fill(kColumns, QString::fromUtf8(c.code), QStringLiteral("CJ"));
        // body counts from 1, so the number of body rows is also the position of the closing row.
        const int last = bodyRows(t);
        EXPECT_EQ(body(t, last, c.labelCol), c.label) << c.code;
        EXPECT_EQ(body(t, last, c.amountCol), c.amount) << c.code;
    }
}

// C6: subtotals show their group's sums and the material and grand totals the running totals of
// the material rows, all in the amount format; labour and machine rows do not count.
TEST_F(MaterialTablesTest, GroupTablesFormatSubtotalsLikeTotals)
{
    // The materials give 50 + 30 + 20 + 200 = 300 for market, 40 + 30 + 15 + 200 = 285 for region
    // and 10 + 5 = 15 for difference, empty differences adding nothing. Labour (100) and machine
    // (10) stay out, and the 999 of the page is replaced.
    for (const char* format : {"0.00", "0"}) {
        inputs.amountFormat = QString::fromUtf8(format);
        const grid::GridModel t = fill(kColumns, QStringLiteral("C7"), QStringLiteral("CJ"));
        const bool cents = inputs.amountFormat == QStringLiteral("0.00");
        // With a single subtotal that covers the four material rows, the three summary rows show
        // equal sums.
        for (int row : {5, 6, 7}) {  // subtotal, grand total, material total
            EXPECT_EQ(body(t, row, 7), cents ? QStringLiteral("300.00") : QStringLiteral("300")) << row;
            EXPECT_EQ(body(t, row, 8), cents ? QStringLiteral("285.00") : QStringLiteral("285")) << row;
            EXPECT_EQ(body(t, row, 9), cents ? QStringLiteral("15.00") : QStringLiteral("15")) << row;
        }
        EXPECT_EQ(body(t, 1, 7), QStringLiteral("50"));  // a resource row keeps its page text
    }
}

// C9 empties the price columns of summary rows: 8 to 10 in bill mode, 7 and 8 in norm mode.
TEST_F(MaterialTablesTest, DifferenceTableClearsPriceColumnsOfSummaryRows)
{
    grid::GridModel t = fill(kColumns, QStringLiteral("C9"), QStringLiteral("CJ"));
    EXPECT_EQ(body(t, 4, 1), QStringLiteral("小      计"));
    // Row 4 follows the three listed resources. Column 7 keeps the page's 999, so C9 copies
    // summary amounts and does not compute them.
    EXPECT_EQ(body(t, 4, 7), QStringLiteral("999"));
    // The page gives the subtotal a difference of 35, yet column 9 is emptied in this mode.
    for (int c : {8, 9, 10})
        EXPECT_EQ(body(t, 4, c), QString()) << c;
    // Clearing is limited to summary rows; a resource keeps its difference.
    EXPECT_EQ(body(t, 1, 9), QStringLiteral("20"));

    // Mode 1 is norm mode. The market amount in column 7 is now emptied and the difference in
    // column 9 survives, the reverse of the result above. Row 5 is the grand total.
    inputs.pricingMode = 1;
    t = fill(kColumns, QStringLiteral("C9"), QStringLiteral("CJ"));
    EXPECT_EQ(body(t, 5, 7), QString());
    EXPECT_EQ(body(t, 5, 8), QString());
    EXPECT_EQ(body(t, 5, 9), QStringLiteral("35"));
}

TEST_F(MaterialTablesTest, ProvisionalListsMarkTheirProvisionalRowsAndKeepAMappedNumberColumn)
{
    grid::GridModel t = fill(kColumns, QStringLiteral("C11"), QStringLiteral("CJ"));
    // Column 13 has no source: C11 itself writes the mark there for 水泥, the row with the
    // Provisional flag.
    EXPECT_EQ(body(t, 2, 13), QStringLiteral("暂估价"));
    EXPECT_EQ(body(t, 1, 13), QString());
    EXPECT_EQ(body(t, 2, 0), QStringLiteral("2"));

    // With a source on column 0 the two codes part: C12 keeps the page text "AA", while C1
    // overwrites it with the running number.
    QStringList mapped = kColumns;
    mapped[0] = QStringLiteral("23");  // the kind code
    t = fill(mapped, QStringLiteral("C12"), QStringLiteral("CJ"));
    EXPECT_EQ(body(t, 1, 0), QStringLiteral("AA"));
    t = fill(mapped, QStringLiteral("C1"), QStringLiteral("CJ"));
    EXPECT_EQ(body(t, 1, 0), QStringLiteral("1"));
}

// The nameless first row is already the end mark, so 水泥 behind it is not reached. BC still adds
// its closing row, with 0.00, and C1 has no closing row to add.
TEST_F(MaterialTablesTest, APageWithoutNamesOrWithoutFileGivesNoRows)
{
    savePage(cellPage(G::SeparateBaseFlag + 1, {Cells{}, Cells{{G::Name, QStringLiteral("水泥")}}}),
             workFile(QStringLiteral("CJXXJ")));
    grid::GridModel t = fill(kColumns, QStringLiteral("BC"), QStringLiteral("CJXXJ"));
    EXPECT_EQ(column(t, 7), QStringList{QStringLiteral("0.00")});
    t = fill(kColumns, QStringLiteral("C1"), QStringLiteral("CJXXJ"));
    EXPECT_EQ(bodyRows(t), 0);
    // Without the file BC gives no closing row either, unlike the page that merely lists nothing.
    QFile::remove(workFile(QStringLiteral("CJ")));
    t = fill(kColumns, QStringLiteral("BC"), QStringLiteral("CJ"));
    EXPECT_EQ(bodyRows(t), 0);
}

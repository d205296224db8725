// The measure item tables B112, B113 and B114 over a small measure page: the rows each lists,
// B112's bases, B113's amounts and totals by budget kind and tender limits, B114's fixed
// quantity and price parts, and a failure midway.
#include "SheetTableTestSupport.h"

#include "reports/MeasureItemTables.h"

#include "editor/sheets/SheetColumns.h"
#include "platform/ui/RecordingResponder.h"

using namespace reports;
using namespace reporttest;

namespace {

namespace C = SheetColumns;
constexpr int kRate = 48, kType = 51;

class MeasureItemTablesTest : public SheetTableTest {
protected:
    grid::GridModel items(const QStringList& sources, const QString& code)
    {
        grid::GridModel table = tableOf(sources);
        PageCache pages(work, inputs.amountFormat);
        KindFeeRates rates;
        FillContext context{inputs, table, pages, rates};
        ReportDispatch::standard().FillPrintData(context, code, UnitWorkFiles::CS);
        return table;
    }
    void saveMeasures(const grid::GridModel& page) { savePage(page, workFile(UnitWorkFiles::CS)); }
    ui::RecordingResponder boxes;
};

using Cells = std::vector<std::pair<int, QString>>;

Cells item(const QString& level, const QString& type, Cells more = {})
{
    Cells cells = {{C::Level, level}, {kType, type}};
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

// Titles, rate-priced items (type 100 and above) and quantity-priced items (below 100) at
// several levels, with and without codes. As in the editor's sheet, the measure items are the
// top-level rows (level 0) and the norm priced under an item is a level-1 row with a code.
grid::GridModel measurePage()
{
    return sheetPage({
        {kTitle, QString(), QStringLiteral("总价措施项目"), {{C::Amount, QStringLiteral("5")}}},
        {kBill, QStringLiteral("CS01004"), QStringLiteral("安全文明施工费"),
         item("0", "100", {{kRate, "2.5"}, {C::CompositePrice, "250"}, {C::Amount, "250"}, {C::FeeBase, "9000"}})},
        {kBill, QStringLiteral("CS01005"), QStringLiteral("夜间施工费"),
         item("0", "101", {{kRate, "0"}, {C::CompositePrice, "80"}, {C::Amount, "80"}, {C::FeeBase, "3200"}})},
        {kBill, QStringLiteral("CS05007"), QStringLiteral("已完工程保护费"),
         item("0", "100", {{kRate, "abc"}, {C::CompositePrice, "60"}, {C::Amount, "60"}, {C::FeeBase, "1500"}})},
        {kBill, QStringLiteral("CS02001"), QStringLiteral("综合脚手架"),
         item("0", "1", {{C::Quantity, "1"}, {C::CompositePrice, "2.234999"}, {C::Amount, "2.23"},
                         {C::ManagementFee, "1.2"}, {C::Profit, "0.8"}})},
        {kNorm, QStringLiteral("17-1-1"), QStringLiteral("脚手架定额"), item("1", "0", {{C::Quantity, "0.1"}})},
        {kBill, QStringLiteral("CS3.1"), QStringLiteral("垂直运输"),
         item("1", "2", {{C::Quantity, "1"}, {C::CompositePrice, "1.114999"}, {C::ManagementFee, "0.25"},
                         {C::Profit, "0.125"}})},
        {kBill, QStringLiteral("CS3.2"), QStringLiteral("二级项"), item("1", "2")},
        {kBill, QString(), QStringLiteral("无编码项"), item("0", "2")},
        {kBill, QStringLiteral("CS3.1"), QStringLiteral("整体垂直运输"), item("2", "150", {{C::Amount, "7"}})},
    });
}

}  // namespace

// B112: titles unnumbered with their amount in the total; a rate gives the base worked back from
// the price; a rate of 0, or one that is no number, gives no rate and no base (column 2 keeps its
// source).
TEST_F(MeasureItemTablesTest, B112BasesAndTotal)
{
    saveMeasures(measurePage());
    const grid::GridModel t = items(sourcesOf(6, {{1, C::Name}, {2, C::FeeBase}, {3, C::Code}, {4, C::Amount}}),
                                    QStringLiteral("B112"));
    EXPECT_EQ(bodyColumn(t, 0), (QStringList{"", "1", "2", "3", "4", ""}));
    EXPECT_EQ(bodyColumn(t, 1), (QStringList{"总价措施项目", "安全文明施工费", "夜间施工费", "已完工程保护费", "整体垂直运输",
                                             "  合    计"}));
    EXPECT_EQ(bodyColumn(t, 2), (QStringList{"", "10000.00", "3200", "1500", "", ""}));
    EXPECT_EQ(bodyColumn(t, 3), (QStringList{"", "2.5", "", "", "", ""}));
    EXPECT_EQ(bodyColumn(t, 4), (QStringList{"5", "250", "80", "60", "7", "402.00"}));
    EXPECT_TRUE(boxes.requests().isEmpty());
}

// B112 prints the base a rate applies to as the item's rate line states it: three items of one
// base show that one base, though each price worked back through its rate would give another
// (195.74 / 2.6% = 7528.46, 112.92 / 1.5% = 7528.00, 67.75 / 0.9% = 7527.78). An item without
// such a line keeps the base worked back from its price.
TEST_F(MeasureItemTablesTest, B112PrintsTheBaseItsRateLineStates)
{
    const auto rated = [](const char* code, const char* rate, const char* price) {
        return PageRow{kBill, QString::fromLatin1(code), QStringLiteral("措施项"),
                       item("0", "100", {{kRate, QString::fromLatin1(rate)}, {C::CompositePrice, QString::fromLatin1(price)},
                                         {C::Amount, QString::fromLatin1(price)}})};
    };
    const auto rateLine = [](const QString& name) {
        return PageRow{9, QString(), name, {{C::Level, QStringLiteral("1")}, {kType, QStringLiteral("1")}}};
    };
    saveMeasures(sheetPage({
        rated("011707001001", "2.6", "195.74"),
        rateLine(QStringLiteral("计费基础7528.3×2.6%,人工占25%")),
        rated("011707002001", "1.5", "112.92"),
        rateLine(QStringLiteral("计费基础7528.3×1.5%,人工占25%")),
        rated("011707005001", "0.9", "67.75"),
        rateLine(QStringLiteral("计费基础7528.3×0.9%")),
        rated("011707007001", "2", "30.00"),
        rateLine(QStringLiteral("已完工程保护")),
    }));
    const grid::GridModel t = items(sourcesOf(6, {{1, C::Name}, {2, C::FeeBase}, {3, C::Code}, {4, C::Amount}}),
                                    QStringLiteral("B112"));
    EXPECT_EQ(bodyColumn(t, 2), (QStringList{"7528.30", "7528.30", "7528.30", "1500.00", ""}));
    EXPECT_EQ(bodyColumn(t, 3), (QStringList{"2.6", "1.5", "0.9", "2", ""}));
    EXPECT_EQ(bodyColumn(t, 4), (QStringList{"195.74", "112.92", "67.75", "30.00", "406.41"}));
}

// B113: the top-level coded items and "CS3.1" at any level, below type 100 (never the norm
// rows under them); each row shows the
// rounded amount its total adds (2.234999 shows 2.24, not 2.23), the total only beyond a tender
// bill, and a tender bill of 2008 or 2013 fills columns 0 to 5 only.
TEST_F(MeasureItemTablesTest, B113AmountsTotalsAndTenderLimits)
{
    saveMeasures(measurePage());
    const QStringList sources = sourcesOf(8, {{1, C::Code}, {2, C::Name}, {5, C::Quantity}, {6, C::CompositePrice},
                                              {7, C::CompositeAmount}});
    struct Case {
        int edition, kind;
        QStringList amounts;
        QString prices;  // column 6 of the first row
    };
    const Case cases[] = {
        {2, 2, {"2.24", "1.12", "3.36"}, "2.234999"},
        {1, 4, {"2.24", "1.12", "3.36"}, "2.234999"},
        {2, 1, {"", "", ""}, ""},
        {1, 1, {"", "", ""}, ""},
        {0, 1, {"2.24", "1.12", ""}, "2.234999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition << "/" << c.kind);
        inputs.billSpec = c.edition;
        inputs.budgetKind = c.kind;
        const grid::GridModel t = items(sources, QStringLiteral("B113"));
        EXPECT_EQ(bodyColumn(t, 0), (QStringList{"1", "2", ""}));
        EXPECT_EQ(bodyColumn(t, 1), (QStringList{"CS02001", "CS3.1", ""}));
        EXPECT_EQ(bodyColumn(t, 2), (QStringList{"综合脚手架", "垂直运输", "  合    计"}));
        EXPECT_EQ(bodyColumn(t, 7), c.amounts);
        EXPECT_EQ(bodyRow(t, 1).at(6), c.prices);
    }
    // A page of its heading row only: the total row alone.
    saveMeasures(sheetPage({}));
    inputs.budgetKind = 2;
    EXPECT_EQ(bodyColumn(items(sources, QStringLiteral("B113")), 7), (QStringList{"0.00"}));
    inputs.budgetKind = 1;
    EXPECT_EQ(bodyColumn(items(sources, QStringLiteral("B113")), 2), (QStringList{"  合    计"}));
}

// B114: the same rows as B113, quantity "1" where column 4 has a source, column 12 the
// management fee and profit added; no total row; nothing for a page without items.
TEST_F(MeasureItemTablesTest, B114FixedQuantityAndPriceParts)
{
    saveMeasures(measurePage());
    const grid::GridModel t = items(sourcesOf(13, {{1, C::Code}, {4, C::Quantity}, {5, C::CompositePrice}, {12, C::ManagementFee}}),
                                    QStringLiteral("B114"));
    EXPECT_EQ(bodyColumn(t, 0), (QStringList{"1", "2"}));
    EXPECT_EQ(bodyColumn(t, 1), (QStringList{"CS02001", "CS3.1"}));
    EXPECT_EQ(bodyColumn(t, 4), (QStringList{"1", "1"}));
    EXPECT_EQ(bodyColumn(t, 12), (QStringList{"2", "0.375"}));
    const grid::GridModel unmapped = items(sourcesOf(13, {{1, C::Code}}), QStringLiteral("B114"));
    EXPECT_EQ(bodyColumn(unmapped, 4), (QStringList{"", ""}));
    saveMeasures(sheetPage({}));
    EXPECT_EQ(bodyRows(items(sourcesOf(13, {{1, C::Code}}), QStringLiteral("B114"))), 0);
}

// A failure midway (B113's total needs print column 7, the definition has 7 columns): one
// "[FillFiledataVesk]" box, the table cut to the rows written before, the build going on. A
// missing page is no failure; another code gives an empty body.
TEST_F(MeasureItemTablesTest, AFailureMidwayKeepsTheRowsWritten)
{
    saveMeasures(measurePage());
    inputs.budgetKind = 2;
    const grid::GridModel t = items(sourcesOf(7, {{1, C::Code}, {2, C::Name}}), QStringLiteral("B113"));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("[FillFiledataVesk]"))) << boxes.lastText().toStdString();
    EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
    EXPECT_EQ(bodyColumn(t, 1), (QStringList{"CS02001", "CS3.1"}));

    QFile::remove(workFile(UnitWorkFiles::CS));
    EXPECT_EQ(bodyRows(items(sourcesOf(8, {{1, C::Code}}), QStringLiteral("B113"))), 0);
    saveMeasures(measurePage());
    grid::GridModel table = tableOf(sourcesOf(8, {{1, C::Code}}));
    PageCache pages(work, inputs.amountFormat);
    KindFeeRates rates;
    FillContext context{inputs, table, pages, rates};
    FillFiledataCS(context, QStringLiteral("B115"), UnitWorkFiles::CS);
    EXPECT_EQ(bodyRows(table), 0);
    EXPECT_EQ(boxes.requests().size(), 1);
}

// A damaged page fails inside the filler: the box, no rows, and no failure for the build.
TEST_F(MeasureItemTablesTest, AnUnreadablePageShowsTheBoxAndLeavesNoRows)
{
    QFile file(workFile(UnitWorkFiles::CS));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a grid");
    file.close();
    const grid::GridModel t = items(sourcesOf(8, {{1, C::Code}}), QStringLiteral("B112"));
    EXPECT_EQ(bodyRows(t), 0);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("[FillFiledataVesk]")));
}

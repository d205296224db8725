#include "SheetTableTestSupport.h"

using namespace reports;
using namespace reporttest;

namespace {

class BudgetTableTest : public SheetTableTest {};

// 0 number, 1 code, 2 name, ..., 17 fee base per unit, 18 fee base amount (19 columns).
QStringList ysSources(bool feeBase = true)
{
    std::map<int, int> mapped = {{1, SheetColumns::Code}, {2, SheetColumns::Name}};
    if (feeBase) {
        mapped[17] = SheetColumns::BaseUnitPrice;
        mapped[18] = SheetColumns::BaseAmount;
    }
    return sourcesOf(19, mapped);
}

// A norm row with the base prices and amounts the fee-base tests read.
PageRow norm(const QString& system, const QString& feeType = QString(), const QString& volume = QString(),
             std::vector<std::pair<int, QString>> more = {})
{
    std::vector<std::pair<int, QString>> cells = {
        {SheetColumns::RowSystem, system},
        {SheetColumns::FeeType, feeType},
        {SheetColumns::Volume, volume},
        {SheetColumns::RecordId, QStringLiteral("8")},
        {SheetColumns::BaseUnitPrice, QStringLiteral("10")},
        {SheetColumns::BaseLabourPrice, QStringLiteral("12")},
        {SheetColumns::BaseMachinePrice, QStringLiteral("3.5")},
        {SheetColumns::BaseAmount, QStringLiteral("100")},
        {SheetColumns::BaseLabourAmount, QStringLiteral("24")},
        {SheetColumns::BaseMachineAmount, QStringLiteral("7")},
        {SheetColumns::FeeBase, QStringLiteral("55")},
    };
    cells.insert(cells.end(), more.begin(), more.end());
    return {kNorm, QStringLiteral("3-2-1"), QStringLiteral("定额"), cells};
}

}  // namespace

// Every line is numbered but bill items, main materials, subtotals and titles.
TEST_F(BudgetTableTest, LineNumbering)
{
    const grid::GridModel page = sheetPage({
        {kTitle, QString(), QStringLiteral("土石方工程")},
        {kBill, QStringLiteral("010101001001"), QStringLiteral("平整场地")},
        norm(QStringLiteral("1")),
        {kMainMaterial, QStringLiteral("主材-1"), QStringLiteral("主材")},
        {kMaterial, QStringLiteral("材机-1"), QStringLiteral("材料")},
        {kExplanation, QStringLiteral("说明-1"), QStringLiteral("说明")},
        {kSubtotal, QString(), QStringLiteral("  小    计")},
        {kNorm, QStringLiteral("x"), QString()},  // no name: no line
    });
    inputs.print.table.titleThroughRow = false;
    const grid::GridModel t = fill(page, ysSources(false), QStringLiteral("YS"));
    EXPECT_EQ(bodyColumn(t, 0), (QStringList{"", "", "1", "", "2", "3", ""}));
    EXPECT_EQ(bodyColumn(t, 2), (QStringList{"土石方工程", "平整场地", "定额", "主材", "材料", "说明", "  小    计"}));
    EXPECT_EQ(t.colAlignment(0), grid::Alignment::CenterCenter);
    for (int r = 20; r < t.rows(); ++r)
        EXPECT_FALSE(t.rowData(r).isValid());
}

// The fee base by norm system, fee type, volume and the unit work's norm system.
TEST_F(BudgetTableTest, FeeBasesBySystem)
{
    struct Case {
        QString system, feeType, volume;
        int unitSystem;
        QString base, amount;
    };
    const Case cases[] = {
        {"1", "2", "", 0, "12", "24"},     {"1", "0", "9", 0, "12", "24"},  {"1", "0", "3", 0, "10", "100"},
        {"1", "0", "3", 15, "12", "24"},   {"1", "1", "9", 15, "10", "100"}, {"3", "2", "", 0, "12", "24"},
        {"2", "2", "9", 15, "10", "100"},  {"5", "", "", 0, "12", "24"},    {"15", "", "", 0, "12", "24"},
        {"9", "", "", 0, "15.50", "31.00"},  {"10", "", "", 0, "15.50", "31.00"}, {"0", "", "", 0, "", ""},
        {"", "", "", 0, "", ""},           {"16", "", "", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system.toStdString() << "/" << c.feeType.toStdString() << "/"
                                        << c.volume.toStdString() << "/" << c.unitSystem);
        inputs.normSystem = c.unitSystem;
        const grid::GridModel t = fill(sheetPage({norm(c.system, c.feeType, c.volume)}), ysSources(), QStringLiteral("YS"));
        EXPECT_EQ(t.text(20, 17), c.base);
        EXPECT_EQ(t.text(20, 18), c.amount);
    }
}

// Subtotal rows show the sum of the fee-base amounts since the last subtotal, as money (150.50,
// never 150.5); so does a base the table adds up itself (labour and machine: 31.00).
TEST_F(BudgetTableTest, SubtotalsSumTheFeeBaseAmountsAbove)
{
    const PageRow subtotal = {kSubtotal, QString(), QStringLiteral("  小    计"), {{SheetColumns::RecordId, QStringLiteral("-2")}}};
    const grid::GridModel page = sheetPage({
        norm(QStringLiteral("2")),
        norm(QStringLiteral("2"), QString(), QString(), {{SheetColumns::BaseAmount, QStringLiteral("50.5")}}),
        subtotal,
        norm(QStringLiteral("9")),
        subtotal,
    });
    const grid::GridModel t = fill(page, ysSources(), QStringLiteral("YS"));
    EXPECT_EQ(bodyColumn(t, 18), (QStringList{"100", "50.5", "150.50", "31.00", "31.00"}));
    // Without print column 17 no sums are formed.
    const QStringList amountOnly = sourcesOf(19, {{2, SheetColumns::Name}, {18, SheetColumns::BaseAmount}});
    const grid::GridModel u = fill(page, amountOnly, QStringLiteral("YS"));
    EXPECT_EQ(bodyColumn(u, 18), (QStringList{"100", "50.5", "", "31.00", ""}));
}

// The fee summary rows (record mark -10) show their own base amount by system; "3" counts with the
// labour systems here.
TEST_F(BudgetTableTest, MarkerRows)
{
    struct Case {
        QString system, amount;
    };
    for (const Case& c : {Case{"1", "100"}, Case{"2", "100"}, Case{"3", "24.00"}, Case{"6", "24.00"}, Case{"8", "31.00"},
                          Case{"99", "55"}, Case{"77", ""}}) {
        SCOPED_TRACE(c.system.toStdString());
        const grid::GridModel page = sheetPage({norm(c.system, QString(), QString(), {{SheetColumns::RecordId, QStringLiteral("-10")}})});
        const grid::GridModel t = fill(page, ysSources(), QStringLiteral("YS"));
        EXPECT_EQ(t.text(20, 18), c.amount);
    }
}

TEST_F(BudgetTableTest, TheMarkedOnlySwitch)
{
    const grid::GridModel page = sheetPage({
        norm(QStringLiteral("2"), QString(), QString(), {{SheetColumns::Mark, QStringLiteral("-1")}}),
        norm(QStringLiteral("2"), QString(), QString(), {{SheetColumns::Mark, QStringLiteral("0")}, {SheetColumns::Code, QStringLiteral("off")}}),
        norm(QStringLiteral("2"), QString(), QString(), {{SheetColumns::Mark, QStringLiteral("-1")}, {SheetColumns::Code, QStringLiteral("on")}}),
        norm(QStringLiteral("1"), QString(), QString(), {{SheetColumns::RecordId, QStringLiteral("-10")}, {SheetColumns::Code, QStringLiteral("fee")}}),
    });
    inputs.analyseMarkedOnly = true;
    const grid::GridModel on = fill(page, ysSources(), QStringLiteral("YS"));
    EXPECT_EQ(bodyColumn(on, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(bodyColumn(on, 1), (QStringList{"3-2-1", "on", "fee"}));
    inputs.analyseMarkedOnly = false;
    const grid::GridModel off = fill(page, ysSources(), QStringLiteral("YS"));
    EXPECT_EQ(bodyColumn(off, 1), (QStringList{"3-2-1", "off", "on", "fee"}));
}

// A priced norm of system 15 shows its code with a leading 0; other rows their mapped code.
TEST_F(BudgetTableTest, System15NormCodes)
{
    const grid::GridModel page = sheetPage({
        norm(QStringLiteral("15")),
        {kMaterial, QStringLiteral("3-2-1"), QStringLiteral("材料"), {{SheetColumns::RowSystem, QStringLiteral("15")}, {SheetColumns::RecordId, QStringLiteral("8")}}},
        norm(QStringLiteral("14")),
    });
    const grid::GridModel t = fill(page, ysSources(), QStringLiteral("YS"));
    EXPECT_EQ(bodyColumn(t, 1), (QStringList{"03-2-1", "3-2-1", "3-2-1"}));
}

TEST_F(BudgetTableTest, TitleSettingsAndAnEmptyPage)
{
    const grid::GridModel page = sheetPage({{kTitle, QString(), QStringLiteral("砌筑工程")}});
    for (const bool on : {false, true}) {
        inputs.print.table.titleThroughRow = on;
        inputs.print.table.boldTitles = on;
        const grid::GridModel t = fill(page, ysSources(), QStringLiteral("YS"));
        ASSERT_EQ(bodyRows(t), 1);
        EXPECT_EQ(t.text(20, 2), QStringLiteral("砌筑工程"));
        // Through the row it is a full-width row: once across from print column 1, the number
        // column empty.
        EXPECT_EQ(t.text(20, 0), QString());
        EXPECT_EQ(t.text(20, 18), on ? QStringLiteral("砌筑工程") : QString());
        EXPECT_EQ(t.rowData(20).toInt(), on ? kFullWidthRow : 0);
        EXPECT_EQ(t.cellFontName(20, 5), on ? QStringLiteral("黑体") : QString());
    }
    EXPECT_EQ(bodyRows(fill(sheetPage({{kNorm, QStringLiteral("1"), QString()}}), ysSources(), QStringLiteral("YS"))), 0);
}

// A fee-base column writes both; a table whose print column 18 is missing is refused.
TEST_F(BudgetTableTest, AFeeBaseColumnWithoutItsPartnerIsRefused)
{
    const QString why = refusal(sheetPage({norm(QStringLiteral("2"))}), sourcesOf(18, {{17, 29}}), QStringLiteral("YS"));
    EXPECT_TRUE(why.contains(QStringLiteral("YS")) && why.contains(QStringLiteral("第 18 列"))) << why.toStdString();
}

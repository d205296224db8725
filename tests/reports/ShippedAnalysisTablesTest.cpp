// The shipped report lists over a sample bill-mode unit work: entering the tab builds the
// composite unit-price analysis tables and the measure item tables of every edition and budget
// kind without a message, and one bill item's analysis adds up to its composite unit price to the
// cent.
#include "ListTablesSupport.h"

#include "reports/PrintData.h"
#include "reports/ReportIndex.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/ui/RecordingResponder.h"

#include <QFile>

using namespace reporttest;
using namespace reports;

namespace {

namespace C = SheetColumns;
constexpr int kBill = 0, kNorm = 1, kTitle = 7, kSubtotal = 8;

QString money(double x)
{
    return modFuction::FormatNumber(x, QStringLiteral("0.00"));
}

// The sample's one brick-foundation item, priced by hand as the pricing code prices it: the
// norm 4-1-1 (per 10 m3: labour 1026.50, material 2345.70, machine 32.10) at a content of 0.1 per
// m3; management fee 25.6% and profit 15% of the labour (the building template's rates).
struct SampleItem {
    double labour = modFuction::Round2(1026.50 * 0.1);    // 102.65
    double material = modFuction::Round2(2345.70 * 0.1);  // 234.57
    double machine = modFuction::Round2(32.10 * 0.1);     // 3.21
    double management = modFuction::Round2(102.65 * 0.256);  // 26.28
    double profit = modFuction::Round2(102.65 * 0.15);       // 15.40
    double price() const { return modFuction::Round2(labour + material + machine + management + profit); }
};

class ShippedAnalysisTablesTest : public ListTableTest {
protected:
    void SetUp() override
    {
        ListTableTest::SetUp();
        if (!reporttest::copyShippedReportLists(dir.path()))
            GTEST_SKIP() << "reference data not built";
        if (HasFailure())
            return;
        const SampleItem item;
        const grid::GridModel analysis = sheetPage({
            {kTitle, QString(), QStringLiteral("砌筑工程")},
            {kBill, QStringLiteral("010401001001"), QStringLiteral("砖基础"),
             {{C::Unit, QStringLiteral("m3")}, {C::Quantity, QStringLiteral("10")}, {C::ContentRatio, QStringLiteral("1")},
              {C::CompositeLabour, money(item.labour)}, {C::CompositeMaterial, money(item.material)},
              {C::CompositeMachine, money(item.machine)}, {C::ManagementFee, money(item.management)},
              {C::Profit, money(item.profit)}, {C::CompositePrice, money(item.price())},
              {C::CompositeAmount, money(item.price() * 10)}, {C::Level, QStringLiteral("0")}}},
            {kNorm, QStringLiteral("4-1-1"), QStringLiteral("M5.0水泥砂浆砖基础"),
             {{C::Unit, QStringLiteral("10m3")}, {C::Quantity, QStringLiteral("1")},
              {C::ContentRatio, QStringLiteral("0.1")}, {C::UnitPrice, QStringLiteral("3404.30")},
              {C::CompositeLabour, money(item.labour)}, {C::CompositeMaterial, money(item.material)},
              {C::CompositeMachine, money(item.machine)}, {C::Level, QStringLiteral("1")}}},
            {kSubtotal, QString(), QStringLiteral("  小    计")},
        });
        savePage(analysis, workFile(UnitWorkFiles::FB_FX));
        savePage(analysis, workFile(UnitWorkFiles::FB));
        const grid::GridModel measures = sheetPage({
            {kBill, QStringLiteral("CS01004"), QStringLiteral("安全文明施工费"),
             {{C::Unit, QStringLiteral("项")}, {C::Amount, QStringLiteral("250")}, {C::CompositePrice, QStringLiteral("250")},
              {C::FeeBase, QStringLiteral("10000")}, {48, QStringLiteral("2.5")}, {C::Level, QStringLiteral("0")},
              {51, QStringLiteral("100")}}},
            {kBill, QStringLiteral("CS02001"), QStringLiteral("综合脚手架"),
             {{C::Unit, QStringLiteral("m2")}, {C::Quantity, QStringLiteral("3")}, {C::CompositePrice, QStringLiteral("10.005")},
              {C::Amount, QStringLiteral("30.02")}, {C::ManagementFee, QStringLiteral("1.2")},
              {C::Profit, QStringLiteral("0.8")}, {C::Level, QStringLiteral("0")}, {51, QStringLiteral("1")}}},
        });
        savePage(measures, workFile(UnitWorkFiles::CS));
        grid::GridModel qf = cellPage(8, {{{1, QStringLiteral("3")}, {2, QStringLiteral("企业管理费")},
                                           {3, QStringLiteral("25.6%")}, {7, QStringLiteral("1")}},
                                          {{1, QStringLiteral("4")}, {2, QStringLiteral("利润")},
                                           {3, QStringLiteral("15%")}, {7, QStringLiteral("2")}}});
        savePage(qf, workFile(QStringLiteral("建筑工程.qf")));
        inputs.pricingMode = 2;
    }
    static int reportRow(const grid::GridModel& index, const QString& code)
    {
        for (int r = 0; r < index.rows(); ++r)
            if (isBuilt(index, r) && index.text(r, IndexCol::TableCode) == code)
                return r;
        return -1;
    }
    ui::RecordingResponder boxes;
};

}  // namespace

// Every edition and budget kind: the offered analysis and measure item tables are built over the
// shipped layouts without a message, each with body rows.
TEST_F(ShippedAnalysisTablesTest, EveryOfferedAnalysisAndMeasureItemTableIsBuilt)
{
    QSet<QString> seen;
    for (int edition : {0, 1, 2})
        for (int kind : {1, 2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << "edition " << edition << " kind " << kind);
            inputs.billSpec = edition;
            inputs.budgetKind = kind;
            ReportTab tab;
            KindFeeRates rates;
            InitPrintTab(tab, inputs, rates, ReportDispatch::standard());
            EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
            ASSERT_TRUE(tab.outcome.complete) << tab.outcome.message.toStdString();
            for (int r = 0; r < tab.index.rows(); ++r) {
                if (!isBuilt(tab.index, r))
                    continue;
                const QString code = tab.index.text(r, IndexCol::TableCode);
                const std::optional<Filler> filler = fillerFor(code, tab.index.text(r, IndexCol::DataKind));
                if (!filler || (*filler != Filler::MeasureItems && *filler != Filler::CompositeAnalysis))
                    continue;
                seen << code;
                const grid::GridModel t = loadGrid(printFile(QStringLiteral("P_") + tab.index.text(r, IndexCol::Number)));
                EXPECT_GT(bodyRows(t), 0) << code.toStdString();
            }
        }
    EXPECT_EQ(seen, (QSet<QString>{"B61", "B63", "B64", "B65", "B66", "B112", "B113", "B114"}));
}

// The 2013 bid's B66: the brick foundation's norm row, its total row and the text row with the
// building template's rates and the composite unit price; the total row's parts add up to the
// price to the cent. B113 lists the scaffolding with its rounded amount and the total.
TEST_F(ShippedAnalysisTablesTest, OneBillItemsAnalysisToTheCent)
{
    inputs.billSpec = 2;
    inputs.budgetKind = 3;
    ReportTab tab;
    KindFeeRates rates;
    InitPrintTab(tab, inputs, rates, ReportDispatch::standard());
    ASSERT_TRUE(tab.outcome.complete) << tab.outcome.message.toStdString();
    const int row = reportRow(tab.index, QStringLiteral("B66"));
    ASSERT_GE(row, 0);
    const grid::GridModel t = loadGrid(printFile(QStringLiteral("P_") + tab.index.text(row, IndexCol::Number)));
    ASSERT_EQ(bodyRows(t), 4);
    EXPECT_GE(t.cols(), 12);
    // The norm row under the item's number and code.
    EXPECT_EQ(body(t, 2, 0), QStringLiteral("1"));
    EXPECT_EQ(body(t, 2, 1), QStringLiteral("010401001001"));
    EXPECT_EQ(body(t, 2, 3), QStringLiteral("4-1-1"));
    EXPECT_EQ(body(t, 2, 5), QStringLiteral("0.1"));
    // The total row: 102.65 + 234.57 + 3.21 + 26.28 + 15.40 = 382.11.
    EXPECT_EQ(body(t, 3, 2), QStringLiteral("合计"));
    const QStringList parts = {body(t, 3, 6), body(t, 3, 7), body(t, 3, 8), body(t, 3, 9), body(t, 3, 10)};
    EXPECT_EQ(parts, (QStringList{"102.65", "234.57", "3.21", "26.28", "15.40"}));
    double sum = 0;
    for (const QString& part : parts)
        sum += part.toDouble();
    EXPECT_EQ(money(sum), QStringLiteral("382.11"));
    EXPECT_EQ(body(t, 3, 11), QStringLiteral("382.11"));
    // The text row spans the table.
    const QString text = QStringLiteral("根据企业情况自主确定管理费率25.6%,利润率15% 综合单价 = 382.11");
    for (int c = 1; c <= 11; ++c)
        EXPECT_EQ(body(t, 4, c), text) << c;
    EXPECT_EQ(t.rowData(PrintRow::Metadata + 3).toInt(), kFullWidthRow);
    EXPECT_EQ(rates.management[0], QStringLiteral("25.6%"));

    // B113: 3 × 10.005 = 30.015, listed and totalled as 30.02.
    const int b113 = reportRow(tab.index, QStringLiteral("B113"));
    ASSERT_GE(b113, 0);
    const grid::GridModel m = loadGrid(printFile(QStringLiteral("P_") + tab.index.text(b113, IndexCol::Number)));
    ASSERT_EQ(bodyRows(m), 2);
    EXPECT_EQ(body(m, 1, 1), QStringLiteral("CS02001"));
    EXPECT_EQ(body(m, 1, 7), QStringLiteral("30.02"));
    EXPECT_EQ(body(m, 2, 2), QStringLiteral("  合    计"));
    EXPECT_EQ(body(m, 2, 7), QStringLiteral("30.02"));
    // B112: the safety fee's base worked back from its rate.
    const int b112 = reportRow(tab.index, QStringLiteral("B112"));
    ASSERT_GE(b112, 0);
    const grid::GridModel w = loadGrid(printFile(QStringLiteral("P_") + tab.index.text(b112, IndexCol::Number)));
    ASSERT_EQ(bodyRows(w), 2);
    EXPECT_EQ(body(w, 1, 2), QStringLiteral("10000.00"));
    EXPECT_EQ(body(w, 1, 3), QStringLiteral("2.5"));
    EXPECT_EQ(body(w, 2, 4), QStringLiteral("250.00"));
}

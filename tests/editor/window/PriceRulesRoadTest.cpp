// One set of prices in a unit work priced through the editor on the shipped sample: showing a tab
// changes no cell of the sheets; a norm with a mix (5-1-1 with its C20 concrete) has the library's
// price in the sheet, in the item pane and after the materials tab's repricing; a norm entered
// after a market price changed takes that price, as the rows already there have it.
#include "SampleWindowFixture.h"

#include "editor/iteminfo/frmEdit_info.h"
#include "editor/materials/InfoCJColumns.h"
#include "editor/window/MaterialsTabPart.h"
#include "editor/window/PricingPart.h"
#include "editor/window/TabToolsPart.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>

#include <memory>

using namespace wintest;
using testdata::refdata;

namespace {

namespace C = SheetColumns;
namespace G = CJGridColumns;

class PriceRulesRoadTest : public FirstStartWindowFixture {
protected:
    // A bill-mode unit work of the 2013 bill standard with the sample's bill 平整场地 and, under it,
    // the norms typed in as a user types them (each with the quantity the bill offers).
    frmEdit* billWork(const QStringList& norms)
    {
        frmEdit* w = showWindow(prepareUnitWork());
        w->parts().tabTools().switchBillStandard(2);
        int row = 2;
        for (const QString& code : norms)
            enterItem(w, EditorGrid::SubItems, row++, code, QString());
        return w;
    }

    // Every cell of a grid, "row,col:text", the row and column counts first.
    static QStringList cells(const grid::GridModel& g)
    {
        QStringList out{QStringLiteral("%1x%2").arg(g.rows()).arg(g.cols())};
        for (int r = 0; r < g.rows(); ++r)
            for (int c = 0; c < g.cols(); ++c)
                out << QStringLiteral("%1,%2:%3").arg(r).arg(c).arg(g.text(r, c));
        return out;
    }

    // The cells that differ, for the failure message.
    static std::string changes(const QStringList& before, const QStringList& after)
    {
        QStringList out;
        for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
            if (before[i] != after[i])
                out << before[i] + QStringLiteral(" -> ") + after[i];
        return out.join(QLatin1Char('\n')).toStdString();
    }

    // A price of the library as the norm library window lists it: the region's row of a price
    // table of the sample's norm system.
    QString libraryPrice(const QString& table, const QString& key, qint64 id)
    {
        db::Recordset rs = normSystemConn.query(
            QStringLiteral("SELECT CorePrice FROM %1 WHERE %2=? AND CoreCode='JN'").arg(table, key), {id});
        return rs.eof() ? QString() : modFuction::FormatNumber(rs.number(0), QStringLiteral("0.00"));
    }

    // A market price typed into the materials grid as the user types it.
    static void typeMarketPrice(frmEdit* w, int row, const QString& price)
    {
        grid::GridWidget* view = w->gridView(EditorGrid::Materials);
        grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
        g.setCurrentCell(row, G::MarketPrice);
        grid::EditEvent before{row, G::MarketPrice, g.text(row, G::MarketPrice), false};
        emit view->beforeEdit(&before);
        ASSERT_FALSE(before.cancel);
        g.setText(row, G::MarketPrice, price);
        emit view->afterEdit(row, G::MarketPrice);
        settle();
    }
};

// Materials, fee and reports tab, each entered and left again: not one cell of the sub-item sheet
// changes. The unit work is priced as it stands once its fees were shown (the closing subtotal and
// total rows, the analysis) with its bills' provisional amounts worked out, so that what is
// compared is what the user saw; the materials tab is entered first and then once more.
TEST_F(PriceRulesRoadTest, EnteringATabAndGoingBackChangesNoCellOfTheSheet)
{
    ui::RecordingResponder boxes;
    frmEdit* w = billWork({QStringLiteral("5-1-1"), QStringLiteral("1-1-1"), QStringLiteral("4-1-1")});
    grid::GridModel& items = *w->vsfEdit(EditorGrid::SubItems);
    ASSERT_GT(rowOf(items, C::Code, QStringLiteral("5-1-1")), 0);
    ASSERT_GT(rowOf(items, C::Code, QStringLiteral("4-1-1")), 0);
    w->setTab(frmEdit::FeeTab);
    settle();
    w->setTab(frmEdit::SubItemTab);
    settle();
    ASSERT_GT(w->vsfEdit(EditorGrid::Materials)->rows(), 1);
    w->parts().materialsTab().TotalDMCJ();
    w->parts().pricingPart().recalculateSheet(EditorGrid::SubItems);
    const QStringList before = cells(items);
    for (const int tab : {frmEdit::MaterialsTab, frmEdit::FeeTab, frmEdit::ReportsTab, frmEdit::MaterialsTab}) {
        SCOPED_TRACE(testing::Message() << "tab " << tab);
        w->setTab(tab);
        settle();
        ASSERT_EQ(w->Tab(), tab);
        w->setTab(frmEdit::SubItemTab);
        settle();
        const QStringList after = cells(items);
        EXPECT_TRUE(after == before) << changes(before, after);
    }
}

// 5-1-1 holds 10.1 m3 of C20 concrete per unit. The sheet shows the library's price of the norm;
// after the materials tab and its own repricing (汇总方式) it still does; the item pane prices the
// mix from its proportions at the library's stored price and totals the norm at the sheet's price,
// and showing it changes nothing in the sheet.
TEST_F(PriceRulesRoadTest, ANormWithAMixHasOnePriceInTheSheetTheItemPaneAndTheLibrary)
{
    auto info = std::make_unique<frmEdit_info>();
    editor::Environment env = editor::environment();
    env.loadedWindow = [&info](const QString& name) -> QWidget* {
        return name == QLatin1String("frmEdit_info") ? info.get() : nullptr;
    };
    editor::setEnvironment(env);

    ui::RecordingResponder boxes;
    frmEdit* w = billWork({QStringLiteral("5-1-1")});
    grid::GridModel& items = *w->vsfEdit(EditorGrid::SubItems);
    const int norm = rowOf(items, C::Code, QStringLiteral("5-1-1"));
    ASSERT_GT(norm, 0);
    const QString normPrice = libraryPrice(QStringLiteral("D_DMDJSD"), QStringLiteral("DMID"), 86);
    const QString mixPrice = libraryPrice(QStringLiteral("D_CJDJSD"), QStringLiteral("MateID"), 1852);
    ASSERT_EQ(normPrice, QStringLiteral("3782.75"));
    ASSERT_EQ(mixPrice, QStringLiteral("296.24"));
    EXPECT_EQ(items.text(norm, C::UnitPrice), normPrice);
    const QString bill = items.text(1, C::CompositePrice);

    // The materials tab shown and left: its prices reprice the norm rows.
    w->setTab(frmEdit::MaterialsTab);
    settle();
    w->setTab(frmEdit::SubItemTab);
    settle();
    EXPECT_EQ(items.text(norm, C::UnitPrice), normPrice);
    EXPECT_EQ(items.text(norm, C::MaterialPrice), QStringLiteral("3005.68"));
    EXPECT_EQ(items.text(1, C::CompositePrice), bill);

    // The materials tab's own repricing, 汇总方式.
    w->setTab(frmEdit::MaterialsTab);
    settle();
    boxes.setDefaultAnswer(ui::Answer::Yes);
    ASSERT_TRUE(w->parts().materialsTab().onMarketPricesTool(frmEdit::MaterialsTab, QStringLiteral("CJRefresh")));
    settle();
    w->setTab(frmEdit::SubItemTab);
    settle();
    EXPECT_EQ(items.text(norm, C::UnitPrice), normPrice);

    // The item pane on the norm: the mix at its stored price, in black, and the norm's total; the
    // sheet as it was.
    const QStringList before = cells(items);
    info->setProperty("EditorSlot", w->miFormIndex());
    items.setCurrentCell(norm, C::Name);
    w->parts().tabTools().ShowTabTools();
    EXPECT_TRUE(cells(items) == before) << changes(before, cells(items));
    const grid::GridModel& lines = info->pane().vsfCJ();
    const int mix = rowOf(lines, InfoCJColumns::ResourceId, QStringLiteral("1852"));
    ASSERT_GT(mix, 0);
    EXPECT_EQ(lines.text(mix, InfoCJColumns::Price), mixPrice);
    EXPECT_EQ(lines.text(mix, InfoCJColumns::RegionalPrice), mixPrice);
    EXPECT_NE(lines.cellForeColor(mix, InfoCJColumns::Price), QColor(255, 0, 0));
    EXPECT_EQ(lines.text(lines.rows() - 1, InfoCJColumns::Amount), normPrice);
    info.reset();
}

// A market price typed in the materials tab reaches the rows there when the tab is left, and a
// norm entered afterwards takes it too: one material, one price in the unit work.
TEST_F(PriceRulesRoadTest, ANormEnteredAfterAMarketPriceChangedTakesThatPrice)
{
    ui::RecordingResponder boxes;
    frmEdit* w = billWork({QStringLiteral("1-1-1")});
    grid::GridModel& items = *w->vsfEdit(EditorGrid::SubItems);
    w->setTab(frmEdit::MaterialsTab);
    settle();
    const int labour = rowOf(*w->vsfEdit(EditorGrid::Materials), G::Name, QStringLiteral("综合工日（土建）"));
    ASSERT_GT(labour, 0);
    EXPECT_EQ(w->vsfEdit(EditorGrid::Materials)->text(labour, G::RegionPrice), QStringLiteral("118.00"));
    typeMarketPrice(w, labour, QStringLiteral("130"));
    w->setTab(frmEdit::SubItemTab);
    settle();
    const int first = rowOf(items, C::Code, QStringLiteral("1-1-1"));
    ASSERT_GT(first, 0);
    EXPECT_EQ(items.text(first, C::LabourPrice), QStringLiteral("318.50"));  // 2.45 x 130

    // 1-1-2 (4.51 of labour) under the same bill, and 5-1-1 with its mix: at 130, not the region's 118.
    enterItem(w, EditorGrid::SubItems, first + 1, QStringLiteral("1-1-2"), QString());
    const int second = rowOf(items, C::Code, QStringLiteral("1-1-2"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(items.text(second, C::LabourPrice), QStringLiteral("586.30"));
    EXPECT_EQ(items.text(second, C::UnitPrice), QStringLiteral("586.30"));
    enterItem(w, EditorGrid::SubItems, second + 1, QStringLiteral("5-1-1"), QString());
    const int third = rowOf(items, C::Code, QStringLiteral("5-1-1"));
    ASSERT_GT(third, 0);
    EXPECT_EQ(items.text(third, C::LabourPrice), QStringLiteral("763.10"));  // 5.87 x 130
    EXPECT_EQ(items.text(third, C::UnitPrice), QStringLiteral("3853.19"));   // 3782.75 + 5.87 x 12
    // Shown again, the materials tab changes none of them.
    const QStringList before = cells(items);
    w->setTab(frmEdit::MaterialsTab);
    settle();
    w->setTab(frmEdit::SubItemTab);
    settle();
    EXPECT_TRUE(cells(items) == before) << changes(before, cells(items));
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

}  // namespace

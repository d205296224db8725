// The fee tab of an editor window, offscreen: entering it, its tools, its grid's edits and menu.
#include "WindowTestSupport.h"

#include <QFileInfo>
#include <QMenu>

#include "editor/fees/BillFeeTemplate.h"
#include "editor/fees/FeeTab.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "editor/window/FeeTabPart.h"

namespace {

using namespace wintest;
using namespace fees::FeeGridColumns;

class FeeTabWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        seedFeeTemplates();
    }

    QStringList amounts(frmEdit* w)
    {
        QStringList out;
        const grid::GridModel& g = *w->vsfEdit(EditorGrid::Fees);
        for (int i = 1; i < g.rows(); ++i)
            out << g.text(i, Amount);
        return out;
    }
};

TEST_F(FeeTabWindowTest, ABillModeFeeTabShowsItsRegionsSheetAndRecalculates)
{
    frmEdit* w = openUnitWork();
    ASSERT_NE(w->parts().feeTabPart().feeTab(), nullptr);
    // The unit-price templates were made when the window read the unit work.
    EXPECT_TRUE(QFileInfo(fees::BillFeeTemplatePath(w->slotRecord().WorkFolder, fees::BillFeeTemplateName::Building)).isFile());
    fees::FeeSheetTotals totals;
    totals.FBBillAmount = 1000;
    totals.CSBillAmount = 200;
    w->parts().feeTabPart().feeTab()->hooks.sheetTotals = [&] { return totals; };

    ui::CommandBars* bar = w->barEdit(frmEdit::FeeTab);
    for (const char* key : {"FYMR", "FYSaveAs", "FYAddRow", "FYDelRow", "FYGet", "FYSet", "FYFind", "FYMJ", "BaseJB",
                            "FYCJRefresh"})
        EXPECT_TRUE(bar->isEnabled(QString::fromLatin1(key))) << key;
    // Their windows are not there yet.
    for (const char* key : {"FYQFJ", "FYHelp"})
        EXPECT_FALSE(bar->isEnabled(QString::fromLatin1(key))) << key;

    w->show();
    w->setTab(frmEdit::FeeTab);
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Fees);
    ASSERT_EQ(g.rows(), 5);
    EXPECT_EQ(g.text(3, Rate), QStringLiteral("3.7%"));
    EXPECT_EQ(amounts(w), (QStringList{"1000.00", "200.00", "44.40", "1244.40"}));
    EXPECT_FALSE(bar->isVisible(QStringLiteral("FYZY")));

    // A rate typed into the grid runs the calculation and stores the sheet.
    g.setText(3, Rate, QStringLiteral("5%"));
    emit w->gridView(EditorGrid::Fees)->afterEdit(3, Rate);
    EXPECT_EQ(amounts(w), (QStringList{"1000.00", "200.00", "60.00", "1260.00"}));
    EXPECT_TRUE(QFileInfo(page(w, QStringLiteral("FY0"))).isFile());

    // The grid's menu inserts a row before the current one, references kept.
    g.setCurrentCell(2, Name);
    emit bar->toolClick(QStringLiteral("FYAddRow"), QString(), QString());
    EXPECT_EQ(g.rows(), 6);
    EXPECT_EQ(g.text(4, Formula), QStringLiteral("1+3"));
    EXPECT_EQ(g.text(5, Formula), QStringLiteral("1+...+4"));
    {
        ui::RecordingResponder boxes;
        boxes.queueAnswers({ui::Answer::Ok});
        g.setCurrentCell(2, Name);
        emit bar->toolClick(QStringLiteral("FYDelRow"), QString(), QString());
        EXPECT_EQ(g.rows(), 5);
    }
    EXPECT_EQ(w->slotRecord().NeedSave, -1);

    // The default sheet again.
    g.setText(1, Name, QStringLiteral("改过"));
    emit bar->toolClick(QStringLiteral("FYMR"), QString(), QString());
    EXPECT_EQ(g.text(1, Name), QStringLiteral("分部分项工程费"));
    EXPECT_EQ(g.text(3, Rate), QStringLiteral("3.7%"));

    // Leaving the tab stores the sheet as FY and FY0; coming back recalculates the stored one.
    w->setTab(frmEdit::OtherItemsTab);
    EXPECT_TRUE(QFileInfo(page(w, UnitWorkFiles::FY)).isFile());
    totals.FBBillAmount = 2000;
    w->setTab(frmEdit::FeeTab);
    EXPECT_EQ(g.text(1, Amount), QStringLiteral("2000.00"));
    EXPECT_EQ(g.text(1, Name), QStringLiteral("分部分项工程费"));
}

TEST_F(FeeTabWindowTest, TheFeeGridHasItsMenu)
{
    frmEdit* w = openUnitWork();
    QMenu* menu = w->barEdit(frmEdit::FeeTab)->popup(QStringLiteral("popFY"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 5);  // insert, base-bound rows, delete, building area, bases
    EXPECT_EQ(w->gridView(EditorGrid::Fees)->contextMenuPolicy(), Qt::CustomContextMenu);
}

}  // namespace

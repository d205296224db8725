#include "WindowTestSupport.h"

#include "editor/entry/EntryCore.h"
#include "editor/fees/BillFeeTemplate.h"
#include "editor/pricing/SheetPricing.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "editor/window/PricingPart.h"
#include "foundation/AppError.h"
#include "platform/ui/RecordingResponder.h"

using namespace wintest;

namespace {

namespace C = SheetColumns;

class PricingWindowTest : public WindowFixture {
protected:
    // A bill item of quantity 2 with one norm of labour 10 (quantity still 0) on a sheet.
    void fillSheet(grid::GridModel& g)
    {
        setSheetRow(g, 1, 0, {{C::Code, "010101001001"}, {C::Quantity, "2"}, {C::RowKind, "0"}});
        setSheetRow(g, 2, 1, {{C::Code, "1-1-1"}, {C::RowKind, "1"}, {C::UnitPrice, "10"}, {C::LabourPrice, "10"},
                           {C::BaseUnitPrice, "10"}, {C::BaseLabourPrice, "10"}});
    }

    // The building template: management fee 10 % of the labour part.
    void writeTemplate(const QString& workFolder)
    {
        grid::GridModel t;
        t.setCols(8);
        t.setRows(3);
        t.setText(1, 1, QStringLiteral("1"));
        t.setText(1, 6, QStringLiteral("R"));
        t.setText(1, 7, QStringLiteral("0"));
        t.setText(2, 1, QStringLiteral("2"));
        t.setText(2, 3, QStringLiteral("10%"));
        t.setText(2, 6, QStringLiteral("1"));
        t.setText(2, 7, QStringLiteral("1"));
        ASSERT_TRUE(grid::GridFile::save(t, fees::BillFeeTemplatePath(workFolder, QStringLiteral("建筑工程")),
                                         grid::FileContent::CellTexts));
    }
};

TEST_F(PricingWindowTest, TypingAQuantityPricesTheRowAndItsBillItem)
{
    frmEdit* w = openUnitWork();
    writeTemplate(w->slotRecord().WorkFolder);
    for (int index : {EditorGrid::SubItems, EditorGrid::Measures}) {
        SCOPED_TRACE(index);
        grid::GridModel& g = *w->vsfEdit(index);
        fillSheet(g);
        grid::GridTableModel* cells = w->gridView(index)->tableModel();

        // A name typed prices nothing.
        ASSERT_TRUE(cells->commitEdit(2, C::Name, QStringLiteral("平整场地")));
        EXPECT_EQ(g.text(2, C::Amount), "");

        ASSERT_TRUE(cells->commitEdit(2, C::Quantity, QStringLiteral("4")));
        EXPECT_EQ(g.text(2, C::Amount), "40.00");
        EXPECT_EQ(g.text(2, C::CompositeLabour), "20.00");
        EXPECT_EQ(g.text(1, C::ManagementFee), "2.00");
        EXPECT_EQ(g.text(1, C::CompositePrice), "22.00");
        EXPECT_EQ(g.text(1, C::CompositeAmount), "44.00");

        // A price typed prices it again.
        ASSERT_TRUE(cells->commitEdit(2, C::LabourPrice, QStringLiteral("5")));
        EXPECT_EQ(g.text(2, C::LabourAmount), "20.00");
        EXPECT_EQ(g.text(1, C::CompositePrice), "11.00");
    }
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
}

TEST_F(PricingWindowTest, TheWindowsPricingFollowsTheSettings)
{
    // Setting 12: the row-level method; setting 16 off: whole-unit amounts.
    settings[editor::kSettingRowLevelFees] = 1;
    settings[editor::kSettingAmountFormat] = 0;
    applyEnvironment();
    frmEdit* w = openUnitWork();
    // Priced without a building template: the one the window made from the (empty) template
    // table is removed.
    QFile::remove(fees::BillFeeTemplatePath(w->slotRecord().WorkFolder, QStringLiteral("建筑工程")));
    grid::GridModel& g = *w->vsfEdit(EditorGrid::SubItems);
    fillSheet(g);
    g.setText(2, C::Quantity, QStringLiteral("4.05"));
    w->parts().pricingPart().TotalCurrentPrice(g, 2);
    EXPECT_EQ(g.text(2, C::Amount), "41");
    EXPECT_EQ(g.text(2, C::CompositePrice), "20.25");
    EXPECT_EQ(g.text(1, C::CompositePrice), "20.25");
    EXPECT_EQ(g.text(1, C::Amount), "41");
    EXPECT_EQ(w->pricing().settings().rowLevelFees, 1);

    w->parts().pricingPart().TotalCurrentPrice2(g, 2);
    EXPECT_EQ(g.text(2, C::Amount), "40.50");
    EXPECT_EQ(g.text(1, C::CompositePrice), "0.00");
}

TEST_F(PricingWindowTest, EntryPricesTheRowsItFills)
{
    frmEdit* w = openUnitWork();
    writeTemplate(w->slotRecord().WorkFolder);
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Measures);
    fillSheet(g);
    g.setText(2, C::Quantity, QStringLiteral("4"));
    g.setText(2, C::BaseQuantity, QStringLiteral("4"));  // entry writes the expression with the quantity
    // A norm filled by its code: entry hands the row to the after-edit step on its quantity column.
    ASSERT_TRUE(w->entry()->hooks.vsfEdit_AfterEdit.isSet());
    w->entry()->hooks.vsfEdit_AfterEdit(EditorGrid::Measures, 2, C::BaseQuantity);
    EXPECT_EQ(g.text(2, C::Amount), "40.00");
    EXPECT_EQ(g.text(1, C::CompositePrice), "22.00");

    // A main material or explanation row written by entry is priced through the pricing hook.
    g.setText(2, C::Quantity, QStringLiteral("2"));
    w->entry()->hooks.TotalCurrentPrice(g, 2);
    EXPECT_EQ(g.text(2, C::Amount), "20.00");
    EXPECT_EQ(g.text(1, C::CompositePrice), "11.00");
}

TEST_F(PricingWindowTest, TheBudgetTablesRepricingSavesThePageAndTellsAFailureToItsCaller)
{
    frmEdit* w = openUnitWork();
    grid::GridModel& g = *w->vsfEdit(EditorGrid::SubItems);
    fillSheet(g);
    setSheetRow(g, 2, 1, {{C::Code, "1-1-1"}, {C::RowKind, "1"}, {C::RowSystem, "1"}, {C::RecordId, "1"}});
    ui::RecordingResponder boxes;
    // The norm system is not in the table: the copy keeps its prices, the row is told as skipped.
    PricingPart& pricing = w->parts().pricingPart();
    QString error;
    ASSERT_TRUE(pricing.ChangeCorePrice1(&error));
    const QString page = w->slotRecord().WorkFolder + QStringLiteral("/FB");
    grid::GridModel saved;
    ASSERT_TRUE(grid::GridFile::load(page, saved));
    EXPECT_EQ(saved.text(2, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(pricing.vsfDEB().rows(), g.rows());
    EXPECT_EQ(pricing.vsfDEB().text(2, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(boxes.texts().size(), 1);
    // A norm database that cannot be opened: false with the reason, nothing shown.
    applyEnvironment([](editor::Environment& env) {
        env.normSystemPosition = [](long) { return 1; };
        env.openNormSystem = [](int) -> db::Connection* {
            throw AppError(-2147467259, QStringLiteral("AdoConnectionClass"), QStringLiteral("找不到文件“HJ.mdb”。"));
        };
    });
    boxes.clear();
    EXPECT_FALSE(pricing.ChangeCorePrice1(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("HJ.mdb"))) << error.toStdString();
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace

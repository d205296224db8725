#include "WindowTestSupport.h"

#include "editor/window/SheetCommandsPart.h"
#include "platform/ui/RecordingResponder.h"

#include "editor/commands/SheetContext.h"
#include "editor/fees/BillFeeTemplate.h"
#include "editor/pricing/SheetPricing.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"

using namespace wintest;

namespace {

namespace C = SheetColumns;

class RecalcWindowTest : public WindowFixture {
protected:
    // The bill item the unit work starts with, two norms under it whose amounts are not formed
    // yet, and a second bill item with one norm; the rest of the sheet's rows stay empty.
    void fillSheet(grid::GridModel& g)
    {
        setSheetRow(g, 1, 0, {{C::Code, "010101001001"}, {C::Name, "平整场地"}, {C::Quantity, "2"}, {C::RowKind, "0"}});
        setSheetRow(g, 2, 1, {{C::Code, "1-1-1"}, {C::Name, "人工平整"}, {C::RowKind, "1"}, {C::Quantity, "4"},
                           {C::UnitPrice, "10"}, {C::LabourPrice, "10"}, {C::BaseUnitPrice, "10"}, {C::BaseLabourPrice, "10"}});
        setSheetRow(g, 3, 1, {{C::Code, "1-1-2"}, {C::Name, "机械平整"}, {C::RowKind, "1"}, {C::Quantity, "1"},
                           {C::UnitPrice, "6"}, {C::MachinePrice, "6"}, {C::BaseUnitPrice, "6"}, {C::BaseMachinePrice, "6"}});
        setSheetRow(g, 4, 0, {{C::Code, "011201001001"}, {C::Name, "楼地面"}, {C::Quantity, "1"}, {C::RowKind, "0"}});
        setSheetRow(g, 5, 1, {{C::Code, "2-1-1"}, {C::Name, "找平层"}, {C::RowKind, "1"}, {C::Quantity, "1"},
                           {C::UnitPrice, "7"}, {C::MaterialPrice, "7"}, {C::BaseUnitPrice, "7"}, {C::BaseMaterialPrice, "7"}});
    }
};

TEST_F(RecalcWindowTest, EnteringMeasuresFeesAndReportsRecalculatesTheSheets)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    fillSheet(sheet);

    w->setTab(frmEdit::MeasureTab);
    EXPECT_EQ(sheet.text(2, C::Amount), "40.00");
    EXPECT_EQ(sheet.text(3, C::MachineAmount), "6.00");
    // No templates in the unit work's folder: the composite price is the parts.
    EXPECT_EQ(sheet.text(1, C::CompositePrice), "23.00");
    EXPECT_EQ(sheet.text(1, C::CompositeAmount), "46.00");
    EXPECT_EQ(sheet.text(4, C::CompositeAmount), "7.00");
    EXPECT_EQ(sheet.text(6, C::Name), SubtotalName);
    EXPECT_EQ(sheet.text(7, C::Name), TotalName);
    EXPECT_EQ(sheet.text(7, C::CompositeAmount), "53.00");
    EXPECT_DOUBLE_EQ(w->pricing().sheetTotals().FBBillAmount, 53);
    double specialties = 0;
    for (const pricing::SpecialtyTotal& entry : w->pricing().specialtyTotals().entries)
        specialties += entry.Amount;
    EXPECT_DOUBLE_EQ(specialties, 53);

    // A quantity changed behind the sheet's back is priced again on entering the fees.
    w->setTab(frmEdit::SubItemTab);
    sheet.setText(5, C::Quantity, QStringLiteral("3"));
    {
        // Entering the fees runs the resource analysis first; the rows of this sheet name no norm
        // system of the table, and it says so.
        ui::RecordingResponder boxes;
        w->setTab(frmEdit::FeeTab);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("材机分析中以下各行未能完整分析")));
    }
    EXPECT_EQ(sheet.text(7, C::CompositeAmount), "67.00");
    EXPECT_EQ(sheet.rows(), loadPage(w, UnitWorkFiles::FB).rows());

    // The reports: the measure calculation table is written. The analysis found no line to list,
    // and nothing it counts changed since: the reports take it as it stands and say nothing again.
    {
        ui::RecordingResponder boxes;
        w->setTab(frmEdit::ReportsTab);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(page(w, UnitWorkFiles::CSDE)));
    EXPECT_EQ(loadPage(w, UnitWorkFiles::FB).text(7, C::CompositeAmount), "67.00");
}

TEST_F(RecalcWindowTest, SubtotalCommandAndEditsRewriteTheMarkerRows)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    fillSheet(sheet);
    // The subtotal command reprices the sheet through the window.
    sheet.setCurrentCell(6, C::Code);
    w->parts().sheetCommands().InputXJ(EditorGrid::SubItems);
    EXPECT_EQ(sheet.text(6, C::Name), SubtotalName);
    EXPECT_EQ(sheet.text(6, C::CompositeAmount), "53.00");
    EXPECT_EQ(sheet.text(7, C::Name), TotalName);

    // Typing a quantity prices the row, its bill item and the marker rows.
    grid::GridTableModel* cells = w->gridView(EditorGrid::SubItems)->tableModel();
    ASSERT_TRUE(cells->commitEdit(5, C::Quantity, QStringLiteral("2")));
    EXPECT_EQ(sheet.text(4, C::CompositeAmount), "14.00");
    EXPECT_EQ(sheet.text(6, C::CompositeAmount), "60.00");
    EXPECT_EQ(sheet.text(7, C::CompositeAmount), "60.00");
}

}  // namespace

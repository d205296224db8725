// A bill pricing template saved from one unit work prices another's bill item through the
// template dialog over the real editor window: rows in, quantities scaled, the sheet repriced.
#include "SampleWindowFixture.h"

#include "editor/dialogs/BillTemplate.h"
#include "editor/dialogs/frmEdit_QDMB.h"
#include "editor/window/AuxDialogsPart.h"
#include "editor/window/RowEntryPart.h"
#include "editor/sheets/SaveAs.h"
#include "foundation/modFuction.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace wintest;

namespace {

namespace C = SheetColumns;

class BillTemplateWindowTest : public SampleWindowFixture {
protected:
    // The last template path is reached through a reference and outlives the window, and the test
    // below assigns it. It is cleared here so that a later test does not start with this template
    // already chosen.
    void TearDown() override
    {
        editor::LastQDMBPath().clear();
        SampleWindowFixture::TearDown();
    }

    // A bill item at row 1 with the quantity given.
    static void billItem(frmEdit* w, const char* quantity)
    {
        grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
        // Both quantity columns get the same text, so the item's quantity is the plain number
        // passed in.
        setSheetRow(sheet, 1, 0, {{C::Code, "010101001001"}, {C::Name, "平整场地"}, {C::Unit, "m2"},
                                  {C::RowKind, "0"}, {C::BaseQuantity, quantity}, {C::Quantity, quantity}});
    }
};

TEST_F(BillTemplateWindowTest, ATemplateSavedFromOneUnitWorkPricesAnothersBillItem)
{
    frmEdit* a = openUnitWork({.name = QStringLiteral("模板来源")});
    a->setTab(frmEdit::SubItemTab);
    billItem(a, "10");
    grid::GridModel& from = *a->vsfEdit(EditorGrid::SubItems);
    from.insertRows(2);
    from.setCurrentCell(2, C::Code);
    double quantity = 5;
    ASSERT_TRUE(a->parts().rowEntry().FillDeInfo(QStringLiteral("1-1-1"), 1, quantity));
    ASSERT_EQ(from.text(2, C::Code), QStringLiteral("1-1-1"));
    const QString templateFolder = editor::BillTemplateRoot() + QStringLiteral("/土方");
    {
        // The responder lives only in this block: it answers the folder question asked by
        // SaveQDMB() and is gone before the second window opens. The answer is a folder, and the
        // sheet file is then expected inside it.
        ui::RecordingFileDialogResponder dialogs;
        dialogs.queueAnswer(templateFolder);
        a->SaveQDMB();
    }
    const QString templateFile = templateFolder + QLatin1Char('/') + editor::kTemplateSheetFile;
    ASSERT_TRUE(QFileInfo(templateFile).isFile());

    frmEdit* b = openUnitWork({.name = QStringLiteral("套用工程")});
    b->setTab(frmEdit::SubItemTab);
    billItem(b, "20");
    grid::GridModel& sheet = *b->vsfEdit(EditorGrid::SubItems);
    // Read from the source sheet rather than written as a constant, because the cell may hold an
    // expression. LeadingNumber() gives the number that the scaling is checked against.
    const QString templateExpression = from.text(2, C::BaseQuantity);
    const double templateValue = modFuction::LeadingNumber(templateExpression);

    // Set before the dialog is built, since the dialog takes its starting file from here and shows
    // it in txtFilePath.
    editor::LastQDMBPath() = templateFile;
    frmEdit_QDMB d(&b->parts().auxDialogs());
    d.show();
    ASSERT_EQ(d.txtFilePath->text(), templateFile);
    d.FindQDCode();
    // The template's item must be matched to sheet row 1 before anything is applied. The
    // expectations after ApplyQDMB() mean nothing without that match, hence the assertion.
    ASSERT_EQ(d.current.text(1, editor::BillTemplateColumns::MatchedRow), QStringLiteral("1"));
    // Cleared so that the -1 checked at the end can only come from applying the template, not from
    // the setup above.
    b->slotRecord().NeedSave = 0;
    d.ApplyQDMB();
    EXPECT_EQ(d.result(), QDialog::Accepted);

    EXPECT_EQ(sheet.text(2, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(sheet.outlineLevel(2), from.outlineLevel(2));
    EXPECT_GT(sheet.outlineLevel(2), 0);
    // Twice the template's quantity, since the bill item's is twice the template item's.
    EXPECT_EQ(sheet.text(2, C::BaseQuantity), modFuction::FormatNumber(templateValue * 2, QStringLiteral("0.00")));
    EXPECT_GT(modFuction::LeadingNumber(sheet.text(2, C::Amount)), 0);  // repriced
    EXPECT_GT(modFuction::LeadingNumber(sheet.text(1, C::CompositeAmount)), 0);
    EXPECT_EQ(b->slotRecord().NeedSave, -1);
}

}  // namespace

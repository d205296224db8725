// The editor side of the explanation, over-height, sand-screening, rebar and formwork dialogs on
// the shipped sample: norm rows go in all or none, and the offers after a quantity are on again
// after a formwork norm was re-entered.
#include "SampleWindowFixture.h"

#include "editor/commands/CellEdit.h"
#include "editor/dialogs/FormworkLinks.h"
#include "startup/SettingsTable.h"
#include "editor/window/RowEntryPart.h"
#include "editor/window/BulkItemsPart.h"

using namespace wintest;

namespace {

namespace C = SheetColumns;

class BulkItemsWindowTest : public SampleWindowFixture {
protected:
    // Opens a unit work on the sub-item tab with at least three rows and the cursor on the code
    // cell of row 1. FillDeInfo() is later called without a row, so the cursor matters to the
    // tests that use it.
    frmEdit* openWithRows()
    {
        frmEdit* w = openUnitWork();
        w->setTab(frmEdit::SubItemTab);
        grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
        if (sheet.rows() < 3)
            sheet.setRows(3);
        sheet.setCurrentCell(1, C::Code);
        return w;
    }
};

TEST_F(BulkItemsWindowTest, NormRowsGoInAllOrNone)
{
    frmEdit* w = openWithRows();
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    // A copy by value, not a reference, so the whole sheet can be compared after the call.
    const grid::GridModel before = sheet;
    // The first code is a norm the sample has and the second is not, so the failure concerns a
    // later entry while an earlier one could already have gone in.
    EXPECT_FALSE(w->parts().bulkItems().insertNormRows(EditorGrid::SubItems, {{1, QStringLiteral("1-1-1"), 1, 2},
                                                          {1, QStringLiteral("99-99-99"), 1, 1}}));
    EXPECT_TRUE(sheet == before);  // the first norm is not left behind

    // Both entries name row 1 and go in one after the other. 1-1-2 lands on row 1, then 1-1-1
    // takes row 1 and pushes 1-1-2 down to row 2, so the list order ends up reversed in the sheet.
    ASSERT_TRUE(w->parts().bulkItems().insertNormRows(EditorGrid::SubItems, {{1, QStringLiteral("1-1-2"), 1, 1},
                                                         {1, QStringLiteral("1-1-1"), 1, 2}}));
    EXPECT_EQ(sheet.text(1, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(sheet.text(2, C::Code), QStringLiteral("1-1-2"));
    EXPECT_EQ(sheet.rows(), before.rows() + 2);
}

TEST_F(BulkItemsWindowTest, NoRowGoesIntoASheetThatIsNotShown)
{
    frmEdit* w = openWithRows();
    const grid::GridModel before = *w->vsfEdit(EditorGrid::Measures);
    // openWithRows() leaves the sub-item tab in front, so the measures sheet has a model but is
    // not on show. The code is one that goes in elsewhere, which leaves the sheet as the reason
    // for the refusal.
    EXPECT_FALSE(w->parts().bulkItems().insertNormRows(EditorGrid::Measures, {{1, QStringLiteral("1-1-1"), 1, 2}}));
    EXPECT_TRUE(*w->vsfEdit(EditorGrid::Measures) == before);
}

TEST_F(BulkItemsWindowTest, OffersAreOnAgainAfterTheFormworkNormWasReentered)
{
    frmEdit* w = openWithRows();
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    // The setting is a negative one: 0 means the offers are on. The check after the link is
    // applied expects the same 0 again.
    modStart::SettingsTable.SetText(editor::kSettingNoOffers, QStringLiteral("0"));
    double quantity = 3;
    ASSERT_TRUE(w->parts().rowEntry().FillDeInfo(QStringLiteral("1-1-1"), 1, quantity));
    // Taken before the link is applied, because the row checks below count from the norm's own
    // row.
    const int formwork = sheet.row();
    editor::FormworkPlan plan = editor::PlanFormworkLink(QStringLiteral("1-1-1"), QStringLiteral("1-1-2"), 1, 0.5, 0,
                                                         3, QStringLiteral("0.00"));
    w->parts().bulkItems().applyFormworkLink(EditorGrid::SubItems, plan);
    EXPECT_EQ(modStart::SettingsTable.Value(editor::kSettingNoOffers), 0);
    // The re-entered norm keeps its row and gains a trailing mark on its code. The linked norm
    // goes directly below it, with the factor 0.5 written into its name.
    EXPECT_EQ(sheet.text(formwork, C::Code), QStringLiteral("1-1-1'"));
    EXPECT_EQ(sheet.text(formwork + 1, C::Code), QStringLiteral("1-1-2"));
    EXPECT_TRUE(sheet.text(formwork + 1, C::Name).endsWith(QStringLiteral("[系数:0.5]")));
}

}  // namespace

#include "EntryFixtures.h"
#include "EntryTestSupport.h"

using namespace entrytest;

namespace {

// A sheet filled by every kind of entry is saved with the unit work's pages and read back as it
// was: the written cells, outline, colours and bold type survive the page file.
class FilledSheetTest : public EntryFixture {};

TEST_F(FilledSheetTest, AFilledSheetIsSavedAndReloadedUnchanged)
{
    addSystem(5, 5, 1, kExplanationSystem);
    grid::GridModel& g = sheet();
    select(1);
    core->FillOneBill(QStringLiteral("010101001"));
    g.setText(1, C::Quantity, QStringLiteral("120.5"));
    double quantity = 0;
    ASSERT_TRUE(core->FillDeInfo(QStringLiteral("1-1-1"), 1, quantity));   // row 2, the bill's quantity
    ASSERT_TRUE(core->FillOneZC(1, 3, 2));                                 // main material under it
    select(1);
    quantity = 3;
    ASSERT_TRUE(core->FillDeInfo(QStringLiteral("2-1-7.1*2"), 1, quantity));  // after the main material
    ASSERT_EQ(cell(4, C::Code), QStringLiteral("2-1-7*2"));
    select(1);
    ASSERT_TRUE(core->AutoFillDeInfo(QStringLiteral("17-1-1"), 1));           // a measure norm
    select(6);
    core->FillOneBill(QStringLiteral("010101001"));
    select(7);
    core->FillOneBCBill(QStringLiteral("补0301"));
    core->code.mlCurSystemXH = 5;
    core->code.mlCurSystemID = 5;
    ASSERT_TRUE(core->FillOneZC(1, 8, 1));                                 // an explanation row
    select(9);
    ASSERT_TRUE(core->FillOneCJ(3, 0));
    core->ChangeBillOrder();
    EXPECT_EQ(cell(6, C::Code), QStringLiteral("010101001002"));

    pages->SaveDWFile(slot.WorkFolder);
    UnitWorkPages reopened(slot, mainConn);
    reopened.SetColLayout();
    reopened.LoadDWFile(slot.WorkFolder);
    const grid::GridModel& back = reopened.vsfEdit(EditorGrid::SubItems);
    EXPECT_TRUE(back == g);
    for (int row = 1; row <= 9; ++row)
        for (int col = 0; col < C::Count; ++col)
            ASSERT_EQ(back.text(row, col), g.text(row, col)) << row << "," << col;
    EXPECT_EQ(back.outlineLevel(3), 2);
    EXPECT_EQ(back.outlineParent(3), 2);
    EXPECT_EQ(back.outlineParent(5), 1);
    EXPECT_TRUE(back.cellBold(6, 4));
    EXPECT_EQ(back.cellBackColor(5, 3), QColor(231, 235, 239));
}

}  // namespace

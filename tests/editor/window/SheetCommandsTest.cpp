#include "WindowTestSupport.h"

#include "editor/commands/RowMarks.h"
#include "editor/window/EditorTabBars.h"
#include "editor/window/SheetCommandsPart.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>

using namespace wintest;

namespace {

class SheetCommandsTest : public WindowFixture {
protected:
    // Puts a row as entry leaves it.
    static void putRow(grid::GridModel& g, int row, int level, const QString& code, const QString& name,
                       const QString& id)
    {
        g.setText(row, SheetColumns::Level, QString::number(level));
        g.setText(row, SheetColumns::Code, code);
        g.setText(row, SheetColumns::Name, name);
        g.setText(row, SheetColumns::RecordId, id);
        g.setNode(row, true);
        g.setOutlineLevel(row, level);
    }

    void clickSheetTool(frmEdit* w, const QString& band, const QString& key)
    {
        QAction* a = w->barEdit(frmEdit::SubItemTab)->action(band, key);
        ASSERT_NE(a, nullptr) << key.toStdString();
        a->trigger();
    }
};

}  // namespace

TEST_F(SheetCommandsTest, NumberingActsOnTheSheetTabsOnly)
{
    frmEdit* w = openUnitWork();  // bill mode: row 1 is a bill item
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    putRow(sheet, 2, 1, QStringLiteral("1-1-1"), QStringLiteral("人工平整"), QStringLiteral("101"));
    putRow(sheet, 3, 0, QStringLiteral("010101002001"), QStringLiteral("挖一般土方"), QStringLiteral("12"));
    w->parts().sheetCommands().RefreshXH();
    EXPECT_EQ(sheet.text(1, SheetColumns::Sequence), QStringLiteral("1"));
    EXPECT_EQ(sheet.text(3, SheetColumns::Sequence), QStringLiteral("2"));

    w->setTab(frmEdit::OtherItemsTab);
    sheet.setText(3, SheetColumns::Sequence, QStringLiteral("x"));
    w->parts().sheetCommands().RefreshXH();
    EXPECT_EQ(sheet.text(3, SheetColumns::Sequence), QStringLiteral("x"));
}

TEST_F(SheetCommandsTest, FoldingTheGridTheMainWindowNames)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    putRow(sheet, 1, 0, QStringLiteral("010101001001"), QStringLiteral("平整场地"), QStringLiteral("11"));
    putRow(sheet, 2, 1, QStringLiteral("1-1-1"), QStringLiteral("人工平整"), QStringLiteral("101"));
    w->parts().sheetCommands().CloseNode(EditorGrid::SubItems);
    EXPECT_TRUE(sheet.isRowHidden(2));
    w->parts().sheetCommands().ExpandNode();
    EXPECT_FALSE(sheet.isRowHidden(2));
    w->setTab(frmEdit::OtherItemsTab);
    w->parts().sheetCommands().CloseNode(EditorGrid::SubItems);  // the main window passes the grid of the tab shown
    EXPECT_TRUE(sheet.isRowHidden(2));
    w->parts().sheetCommands().ExpandNode(EditorGrid::SubItems);
    EXPECT_FALSE(sheet.isRowHidden(2));
}

TEST_F(SheetCommandsTest, TheSheetBarListsThePartsAndItsToolsInsertTitles)
{
    frmEdit* w = openUnitWork();
    ui::CommandBars* bar = w->barEdit(frmEdit::SubItemTab);
    w->setTab(frmEdit::SubItemTab);
    EXPECT_EQ(bar->toolKeys(QStringLiteral("mnuPart")), (QStringList{"Part_1", "Part_2"}));
    EXPECT_EQ(bar->caption(QStringLiteral("Part_2")), QStringLiteral("2. 砌筑工程"));
    // Set up again on every visit to a sheet tab, never twice over.
    w->setTab(frmEdit::OtherItemsTab);
    w->setTab(frmEdit::SubItemTab);
    EXPECT_EQ(bar->toolKeys(QStringLiteral("mnuPart")).size(), 2);

    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    sheet.setCurrentCell(1, SheetColumns::Name);
    w->slotRecord().NeedSave = 0;
    clickSheetTool(w, QStringLiteral("mnuPart"), QStringLiteral("Part_2"));
    EXPECT_EQ(sheet.text(1, SheetColumns::Name), QStringLiteral("砌筑工程"));
    EXPECT_EQ(sheet.text(1, SheetColumns::RecordId), QStringLiteral("-1"));
    EXPECT_EQ(sheet.text(2, SheetColumns::Name), QStringLiteral("平整场地"));  // the item moved down
    EXPECT_EQ(sheet.row(), 2);
    EXPECT_EQ(sheet.col(), SheetColumns::Code);
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
}

TEST_F(SheetCommandsTest, WithoutPartNamesTheMenuStaysAndEverySetUpSaysSo)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    normSystemConn.executeScript(QStringLiteral("DROP TABLE D_Part;"));
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::MeasureTab);
    w->setTab(frmEdit::SubItemTab);
    EXPECT_EQ(boxes.texts(), QStringList(2, QStringLiteral("分部名称库不存在！")));
    EXPECT_EQ(w->barEdit(frmEdit::SubItemTab)->toolKeys(QStringLiteral("mnuPart")).size(), 2);
    EXPECT_TRUE(w->barEdit(frmEdit::MeasureTab)->toolKeys(QStringLiteral("mnuPart")).isEmpty());
}

TEST_F(SheetCommandsTest, SubtotalToolThenTheNextRowAndOneRepricing)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    QList<int> repriced;
    w->sheetContext().TotalPrice = [&](int grid) { repriced << grid; };
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    sheet.setCurrentCell(2, SheetColumns::Name);
    clickSheetTool(w, editor::kMainBand, QStringLiteral("FBXJ"));
    EXPECT_EQ(sheet.text(2, SheetColumns::Name), SubtotalName);
    EXPECT_EQ(sheet.row(), 3);
    EXPECT_EQ(sheet.col(), SheetColumns::Code);
    EXPECT_EQ(repriced, QList<int>{EditorGrid::SubItems});

    // Under the batch flag the inserts wait for one repricing at the end.
    w->sheetContext().batchXJ = true;
    sheet.setCurrentCell(3, 3);
    w->parts().sheetCommands().InputXJ(EditorGrid::SubItems);
    EXPECT_EQ(sheet.text(3, SheetColumns::Name), TotalName);
    EXPECT_EQ(repriced.size(), 1);
}

TEST_F(SheetCommandsTest, MarksAndColoursSurviveSavingAndReopening)
{
    const int slot = prepareUnitWork();  // bill mode
    frmEdit* w = openWindow(slot);
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    putRow(sheet, 1, 0, QStringLiteral("010101001001"), QStringLiteral("平整场地"), QStringLiteral("11"));
    putRow(sheet, 2, 1, QStringLiteral("1-1-1"), QStringLiteral("人工平整"), QStringLiteral("101"));
    putRow(sheet, 3, 0, QStringLiteral("011701001001"), QStringLiteral("综合脚手架"), QStringLiteral("13"));
    w->slotRecord().NeedSave = 0;
    sheet.setCurrentCell(1, 4);
    w->parts().sheetCommands().MakeAsZYGC();
    sheet.setCurrentCell(3, 4);
    w->parts().sheetCommands().MakeAsJS();
    sheet.setSelection(2, 1, 2, 4);
    w->parts().sheetCommands().MakeFontColor(QColor(200, 0, 0));
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
    ASSERT_TRUE(w->BakPro(true, false, true));

    delete w;
    windows.clear();
    frmEdit* again = openWindow(slot);
    const grid::GridModel& reopened = *again->vsfEdit(EditorGrid::SubItems);
    EXPECT_EQ(reopened.text(1, SheetColumns::MeasureFlag), QStringLiteral("10"));
    EXPECT_EQ(reopened.cellBackColor(2, SheetColumns::Name), editor::kProvisionalSumColor);
    EXPECT_EQ(reopened.cellForeColor(2, SheetColumns::Name), QColor(200, 0, 0));
    EXPECT_EQ(reopened.text(3, SheetColumns::Name), QStringLiteral("[措]综合脚手架"));
    EXPECT_EQ(reopened.cellBackColor(3, SheetColumns::Unit), editor::kMeasureRowColor);
}

TEST_F(SheetCommandsTest, NormModeFeeTypeAndColoursOfTheTabShown)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = openUnitWork(setup);
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    putRow(sheet, 1, 1, QStringLiteral("9-1-1"), QStringLiteral("水泥砂浆抹灰"), QStringLiteral("901"));
    sheet.setText(1, SheetColumns::RowSystem, QStringLiteral("1"));
    sheet.setText(1, SheetColumns::Volume, QStringLiteral("9"));
    sheet.setText(1, SheetColumns::BuildingFeeBase, QStringLiteral("88.00"));
    sheet.setCurrentCell(1, 4);
    w->parts().sheetCommands().MakeQFLX(1, 1);
    EXPECT_EQ(sheet.text(1, SheetColumns::Name), QStringLiteral("<建筑>水泥砂浆抹灰"));
    EXPECT_EQ(sheet.text(1, SheetColumns::FeeBase), QStringLiteral("88.00"));
    w->parts().sheetCommands().MakeAsJS();
    w->parts().sheetCommands().MakeQFLX(0, 0);
    EXPECT_EQ(sheet.text(1, SheetColumns::Name), QStringLiteral("[措]水泥砂浆抹灰"));
    EXPECT_EQ(sheet.text(1, SheetColumns::MeasureFlag), QStringLiteral("1"));
    w->parts().sheetCommands().MakeAsZYGC();  // bill mode only
    EXPECT_EQ(sheet.text(1, SheetColumns::MeasureFlag), QStringLiteral("1"));

    // The colour commands act on the grid of the tab shown.
    w->setTab(frmEdit::OtherItemsTab);
    grid::GridModel& others = *w->vsfEdit(EditorGrid::OtherItems);
    others.setSelection(2, 1, 3, 1);
    w->parts().sheetCommands().MakeBackColor(QColor(255, 255, 0));
    EXPECT_EQ(others.cellBackColor(3, 2), QColor(255, 255, 0));
    EXPECT_FALSE(others.cellBackColor(4, 2).isValid());
}

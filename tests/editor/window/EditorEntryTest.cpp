#include "editor/window/WindowTestSupport.h"

#include "editor/entry/EntryCore.h"
#include "platform/ui/RecordingResponder.h"
#include "editor/window/RowEntryPart.h"

using namespace wintest;

namespace {

// The editor window's part of entry: the tool 排码 on both sheets, and the entry members it
// offers to importers, guides and dialogs.
class EditorEntryTest : public WindowFixture {};

TEST_F(EditorEntryTest, TheRenumberToolRenumbersTheSheetOfItsTab)
{
    frmEdit* w = openUnitWork();
    ASSERT_TRUE(w->isLoaded());
    for (int tab : {frmEdit::SubItemTab, frmEdit::MeasureTab}) {
        SCOPED_TRACE(tab);
        w->setTab(tab);
        ASSERT_EQ(w->Tab(), tab);
        ui::CommandBars* bar = w->barEdit(tab);
        EXPECT_TRUE(bar->isEnabled(QStringLiteral("FBRefreshCode")));
        grid::GridModel& sheet = *w->vsfEdit(tab + 1);
        const grid::GridModel& other = *w->vsfEdit(tab == frmEdit::SubItemTab ? 3 : 2);
        const QString otherCode = other.text(2, SheetColumns::Code);
        sheet.setText(2, SheetColumns::Code, QStringLiteral("010101001007"));
        sheet.setText(3, SheetColumns::Code, QStringLiteral("010101001003"));
        w->slotRecord().NeedSave = 0;
        emit bar->toolClick(QStringLiteral("FBRefreshCode"), QString(), QString());
        // The sub-item sheet holds 010101001001 in row 1; the measure sheet nothing before.
        const bool subItems = tab == frmEdit::SubItemTab;
        EXPECT_EQ(sheet.text(2, SheetColumns::Code), subItems ? QStringLiteral("010101001002") : QStringLiteral("010101001001"));
        EXPECT_EQ(sheet.text(3, SheetColumns::Code), subItems ? QStringLiteral("010101001003") : QStringLiteral("010101001002"));
        EXPECT_EQ(other.text(2, SheetColumns::Code), otherCode);
        EXPECT_EQ(w->slotRecord().NeedSave, -1);
    }
}

TEST_F(EditorEntryTest, TheWindowKeepsItsEntryOnItsSheetsAndMainSystem)
{
    frmEdit* w = openUnitWork();
    ASSERT_TRUE(w->isLoaded());
    editor::EntryCore* entry = w->entry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->mlMainSystemID, 1);
    w->setTab(frmEdit::MeasureTab);
    EXPECT_EQ(&entry->currentGrid(), w->vsfEdit(EditorGrid::Measures));
    w->setTab(frmEdit::SubItemTab);
    EXPECT_EQ(&entry->currentGrid(), w->vsfEdit(EditorGrid::SubItems));

    // The window's norm database holds no norm tables here: the code cannot be read, the entry
    // says so and changes nothing.
    const grid::GridModel before = *w->vsfEdit(EditorGrid::SubItems);
    ui::RecordingResponder boxes;
    double quantity = 2;
    EXPECT_FALSE(w->parts().rowEntry().FillDeInfo(QStringLiteral("1-1-1"), 1, quantity));
    EXPECT_FALSE(w->parts().rowEntry().AutoFillDeInfo(QStringLiteral("1-1-1"), 1));
    EXPECT_FALSE(w->parts().rowEntry().FillOneZC(1, 1, 1));
    EXPECT_EQ(w->parts().rowEntry().FillOneBill(QStringLiteral("010101001")), 0);
    EXPECT_TRUE(*w->vsfEdit(EditorGrid::SubItems) == before);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("定额号非法！"), QStringLiteral("定额号非法！"),
                                          QStringLiteral("未找到对应主材！"), QStringLiteral("无法成功加载清单项！")}));
}

}  // namespace

#include "editor/entry/CodeEntryTestSupport.h"

using namespace entrytest;

namespace {

// The main-material pick list vsfZC over kExplanationSystem (system codes 1, 2, 6, 7, 12, 13, 14,
// 144, 173) as the unit work's main system.
class MainMaterialPickTest : public CodeEntryFixture {
protected:
    void SetUp() override
    {
        CodeEntryFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addSystem(5, 5, 1, kExplanationSystem);
        core->mlMainSystemID = core->code.mlCurSystemID = 5;
        core->mlMainSystemXH = core->code.mlCurSystemXH = 5;
    }

    // A main-material row at 2 with the code editor open on it, caret at the end, and Right.
    void rightOn(const QString& code, SheetRowKind kind = SheetRowKind::MainMaterial)
    {
        sheet().setText(2, C::Code, code);
        sheet().setText(2, C::RowKind, rowKindText(kind));
        open(2, code);
        int key = 39;
        entry->txtCode_KeyDown(key, 0);
        consumed = key == 0;
    }

    // Column 0 of the list's rows from 1.
    QStringList listed()
    {
        QStringList codes;
        for (int r = 1; r < entry->vsfZC().rows(); ++r)
            codes << entry->vsfZC().text(r, 0);
        return codes;
    }

    bool consumed = false;
};

TEST_F(MainMaterialPickTest, RightListsTheCodesNearTheRowsOne)
{
    const struct {
        const char* code;
        QStringList listed;
        int current;  // 0: nothing matched
    } cases[] = {
        {"主材-12", {"1", "2", "6", "7", "12", "13", "14"}, 5},
        {"说明-7", {"1", "2", "6", "7", "12", "13", "14"}, 4},
        // In the order the database returns them.
        {"主材-50", {"1", "2", "6", "144", "7", "12", "13", "14"}, 0},
        {"主材-250", {"173"}, 0},
        {"*144", {"144", "173"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        rightOn(QString::fromUtf8(c.code));
        EXPECT_TRUE(consumed);
        EXPECT_EQ(listed(), c.listed);
        EXPECT_EQ(entry->vsfZC().row(), c.current);
        EXPECT_EQ(st().mainMaterialTopRow, c.current);
        EXPECT_TRUE(st().mainMaterialListShown);
        EXPECT_TRUE(st().codeNarrowed);
        EXPECT_EQ(st().focus, Focus::MainMaterialList);
        // Each row shows the code and the name; column 2 and the row data hold the ID.
        EXPECT_TRUE(entry->vsfZC().text(1, 1).startsWith(entry->vsfZC().text(1, 0) + QLatin1Char(' ')));
        EXPECT_EQ(entry->vsfZC().rowData(1).toLongLong(), entry->vsfZC().text(1, 2).toLongLong());
        EXPECT_EQ(entry->vsfZC().colWidth(1), 3700);
        EXPECT_EQ(entry->vsfZC().colWidth(0), 0);
        entry->HideColForEdit();
        EXPECT_FALSE(st().mainMaterialListShown);
    }
    // On a norm row Right leaves the column as before; a code without a number opens nothing.
    sheet().setText(2, C::RowKind, QStringLiteral("1"));
    open(2, QStringLiteral("1-1"));
    int key = 39;
    entry->txtCode_KeyDown(key, 0);
    EXPECT_FALSE(st().mainMaterialListShown);
    EXPECT_EQ(sheet().col(), C::Code + 1);
    rightOn(QStringLiteral("主材-"));
    EXPECT_FALSE(consumed);
    EXPECT_FALSE(st().mainMaterialListShown);
}

TEST_F(MainMaterialPickTest, KeysAndClickCopyTheCodeAndEnterEntersIt)
{
    rightOn(QStringLiteral("主材-12"));
    grid::GridModel& list = entry->vsfZC();
    const struct {
        int row;  // the list's current row when the key goes down
        int key;
        const char* text;  // the box afterwards
    } cases[] = {
        {5, 40, "主材-13"},  // Down: the row below
        {7, 40, "主材-13"},  // Down on the last row: unchanged
        {2, 38, "主材-1"},   // Up: the row above
        {1, 38, "主材-1"},   // Up on row 1: unchanged
        {4, 65, "主材-1"},   // other keys: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row * 100 + c.key);
        list.setCurrentCell(c.row, 1);
        int key = c.key;
        entry->vsfZC_KeyDown(key);
        EXPECT_EQ(st().text, QString::fromUtf8(c.text));
        EXPECT_TRUE(st().mainMaterialListShown);
        EXPECT_EQ(key, c.key);  // the list moves itself
    }
    list.setCurrentCell(3, 1);
    entry->vsfZC_Click();
    EXPECT_EQ(st().text, QStringLiteral("主材-6"));
    EXPECT_TRUE(sheet().text(2, C::Code) == QStringLiteral("主材-12"));  // nothing entered yet

    // Enter enters the current row's material into the sheet and hides the list.
    list.setCurrentCell(6, 1);
    int enter = 13;
    entry->vsfZC_KeyDown(enter);
    EXPECT_EQ(enter, 0);
    EXPECT_EQ(sheet().text(2, C::Code), QStringLiteral("主材-13"));
    EXPECT_EQ(sheet().text(2, C::Name), QStringLiteral("石材 无价"));
    EXPECT_FALSE(st().mainMaterialListShown);
    EXPECT_NE(st().focus, Focus::MainMaterialList);

    // Losing the focus hides the list.
    rightOn(QStringLiteral("主材-12"));
    entry->vsfZC_LostFocus();
    EXPECT_FALSE(st().mainMaterialListShown);
    EXPECT_EQ(st().focus, Focus::Code);
}

}  // namespace

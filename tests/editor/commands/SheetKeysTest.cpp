#include "SheetTestSupport.h"

#include "editor/commands/SheetKeys.h"

using namespace sheettest;
namespace C = SheetColumns;

namespace {

// Bill mode: a bill item (row 1) with a norm (2) and its main material (3), a second bill item (4),
// then two empty rows.
grid::GridModel billSheet()
{
    grid::GridModel g = emptySheet(7, 0);
    putRow(g, 1, {0, "010101001001", "平整场地", "11"});
    g.setText(1, C::RowKind, "0");
    putRow(g, 2, {1, "1-1-1", "人工平整", "101"});
    g.setText(2, C::RowKind, "1");
    putRow(g, 3, {2, "主材-88", "钢筋", "88"});
    g.setText(3, C::RowKind, "5");
    putRow(g, 4, {0, "010101002001", "挖一般土方", "12"});
    g.setText(4, C::RowKind, "0");
    return g;
}

editor::EditState state(qint32 mode, int display, bool locked)
{
    return {mode, display, locked};
}

}  // namespace

TEST(StartEditRule, SheetCellsByColumnModeDisplayAndLock)
{
    const grid::GridModel g = billSheet();
    using L = editor::EditList;
    struct Case {
        const char* what;
        int row, col;
        editor::EditState st;
        bool allowed, codeEditor;
        L list;
    };
    const Case cases[] = {
        {"locked bill item: code", 1, C::Code, state(2, 2, true), false, false, L::Keep},
        {"locked bill item: name", 1, C::Name, state(2, 2, true), false, false, L::Keep},
        {"locked bill item: quantity", 1, C::Quantity, state(2, 2, true), false, false, L::Keep},
        {"locked: its norm may be edited", 2, C::Quantity, state(2, 2, true), true, false, L::None},
        {"unlocked bill item: code editor", 1, C::Code, state(2, 2, false), true, true, L::Keep},
        {"norm mode ignores the lock", 1, C::Code, state(1, 2, true), true, true, L::Keep},
        {"check column", 2, C::Check, state(2, 2, false), true, false, L::Keep},
        {"bill name has a button", 1, C::Name, state(2, 2, false), true, false, L::TextButton},
        {"norm name has none", 2, C::Name, state(2, 2, false), true, false, L::None},
        {"unit list", 2, C::Unit, state(2, 2, false), true, false, L::Units},
        {"norm units: column 7 refused", 2, C::BaseQuantity, state(2, 2, false), false, false, L::None},
        {"norm units: column 8 typed", 2, C::Quantity, state(2, 2, false), true, false, L::None},
        {"base units: column 8 refused", 2, C::Quantity, state(2, 1, false), false, false, L::None},
        {"base units: column 7 typed", 2, C::BaseQuantity, state(2, 1, false), true, false, L::None},
        {"base prices never", 2, C::BaseUnitPrice, state(2, 2, false), false, false, L::None},
        {"base amounts never", 2, C::BaseMachineAmount, state(2, 2, false), false, false, L::None},
        {"unit price typed", 3, C::UnitPrice, state(2, 2, false), true, false, L::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int grid : {EditorGrid::SubItems, EditorGrid::Measures}) {
            const editor::StartEdit r = editor::StartEditRule(g, grid, c.row, c.col, c.st);
            EXPECT_EQ(r.allowed, c.allowed);
            EXPECT_EQ(r.codeEditor, c.codeEditor);
            EXPECT_EQ(r.list, c.list);
            EXPECT_EQ(r.hideFloating, c.list != L::Keep && r.list != L::Keep);
        }
    }
}

// A cell that means nothing on its row, or that the pricing writes, takes no typing: what the
// sheet shows is what it counts.
TEST(StartEditRule, CellsThatMeanNothingOnTheirRowRefuseTyping)
{
    // The bill sheet with a subtotal (row 5) and a title (row 6) in its empty rows.
    grid::GridModel g = billSheet();
    putRow(g, 5, {0, "", SubtotalName, "-2"});
    g.setText(5, C::RowKind, "8");
    putRow(g, 6, {0, "", "土方工程", "-1"});
    g.setText(6, C::RowKind, "7");
    struct Case {
        const char* what;
        int row, col;
        editor::EditState st;
        bool allowed;
    };
    const Case cases[] = {
        {"a norm's content ratio", 2, C::ContentRatio, state(2, 2, false), true},
        {"a main material's content ratio", 3, C::ContentRatio, state(2, 2, false), true},
        {"a bill item has no content ratio", 1, C::ContentRatio, state(2, 2, false), false},
        {"no content ratio in norm mode", 2, C::ContentRatio, state(1, 2, false), false},
        {"a bill item's material price", 1, C::MaterialPrice, state(2, 2, false), false},
        {"a bill item's labour price", 4, C::LabourPrice, state(2, 2, false), false},
        {"a bill item's machine price", 4, C::MachinePrice, state(2, 2, false), false},
        {"a norm's material price", 2, C::MaterialPrice, state(2, 2, false), true},
        {"a priced bill item's unit price is its composite price", 1, C::UnitPrice, state(2, 2, false), false},
        {"a bill item without rows takes a unit price", 4, C::UnitPrice, state(2, 2, false), true},
        {"amounts are the pricing's", 2, C::Amount, state(2, 2, false), false},
        {"so are the fee base", 2, C::FeeBase, state(1, 2, false), false},
        {"and the composite price", 1, C::CompositePrice, state(2, 2, false), false},
        {"and the main-material amount", 3, C::MainMaterialAmount, state(2, 2, false), false},
        {"a subtotal takes no quantity", 5, C::Quantity, state(2, 2, false), false},
        {"nor a price", 5, C::UnitPrice, state(2, 2, false), false},
        {"a subtotal's name", 5, C::Name, state(2, 2, false), true},
        {"a title takes no quantity", 6, C::Quantity, state(2, 2, false), false},
        {"a title's name", 6, C::Name, state(2, 2, false), true},
        {"the mark column", 2, C::Mark, state(2, 2, false), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int grid : {EditorGrid::SubItems, EditorGrid::Measures})
            EXPECT_EQ(editor::StartEditRule(g, grid, c.row, c.col, c.st).allowed, c.allowed);
    }
}

TEST(StartEditRule, OtherItemsOfferUnitsAndFeesAllowEverything)
{
    grid::GridModel g = emptySheet(4, 0);
    const editor::EditState st = state(2, 2, true);
    EXPECT_EQ(editor::StartEditRule(g, EditorGrid::OtherItems, 1, 3, st).list, editor::EditList::Units);
    EXPECT_EQ(editor::StartEditRule(g, EditorGrid::OtherItems, 1, 2, st).list, editor::EditList::Keep);
    for (int col = 0; col < 10; ++col) {
        EXPECT_TRUE(editor::StartEditRule(g, EditorGrid::OtherItems, 1, col, st).allowed);
        EXPECT_TRUE(editor::StartEditRule(g, EditorGrid::Fees, 1, col, st).allowed);
    }
}

TEST(GridKeyDown, DownAddsRowsOnTheLastRowOfTheRowGridsOnly)
{
    grid::GridModel g = billSheet();
    g.setOutlineLevel(6, 1);
    for (int grid : {EditorGrid::SubItems, EditorGrid::Measures, EditorGrid::OtherItems}) {
        const editor::KeyOutcome last = editor::GridKeyDown(g, grid, 6, editor::kKeyDown);
        EXPECT_EQ(last.rowsAdded, 5);
        EXPECT_EQ(last.addedLevel, 1);
        EXPECT_FALSE(last.consumed);  // the key then moves the cursor into the new rows
        EXPECT_EQ(editor::GridKeyDown(g, grid, 5, editor::kKeyDown).rowsAdded, 0);
    }
    EXPECT_EQ(editor::GridKeyDown(g, EditorGrid::Materials, 6, editor::kKeyDown).rowsAdded, 0);

    const editor::KeyOutcome lastOne = editor::GridKeyDown(g, EditorGrid::OtherItems, 6, editor::kKeyDown);
    editor::AppendKeyRows(g, EditorGrid::OtherItems, lastOne);
    ASSERT_EQ(g.rows(), 12);
    for (int r = 7; r < 12; ++r) {
        EXPECT_TRUE(g.isNode(r));
        EXPECT_EQ(g.outlineLevel(r), 1);
    }
}

TEST(GridKeyDown, KeypadPlusAndMinusRunRowCommandsOnTheSheets)
{
    const grid::GridModel g = billSheet();
    struct Case {
        int grid, key;
        editor::KeyRowCommand command;
        bool consumed;
    };
    const Case cases[] = {
        {EditorGrid::SubItems, editor::kKeyPadPlus, editor::KeyRowCommand::AddNodeRow, true},
        {EditorGrid::Measures, editor::kKeyPadPlus, editor::KeyRowCommand::AddNodeRow, true},
        {EditorGrid::SubItems, editor::kKeyPadMinus, editor::KeyRowCommand::DeleteRow, true},
        {EditorGrid::Measures, editor::kKeyPadMinus, editor::KeyRowCommand::DeleteRow, true},
        {EditorGrid::OtherItems, editor::kKeyPadPlus, editor::KeyRowCommand::None, false},
        {EditorGrid::Materials, editor::kKeyPadMinus, editor::KeyRowCommand::None, false},
        {EditorGrid::SubItems, 65, editor::KeyRowCommand::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grid << " " << c.key);
        const editor::KeyOutcome out = editor::GridKeyDown(g, c.grid, 2, c.key);
        EXPECT_EQ(out.command, c.command);
        EXPECT_EQ(out.consumed, c.consumed);
        if (c.command != editor::KeyRowCommand::None)
            EXPECT_EQ(out.commandRow, 2);
    }
}

TEST(EditKeyDown, EnterInAQuantityMovesToTheNextCodeCell)
{
    grid::GridModel g = billSheet();
    struct Case {
        const char* what;
        int row, col;
        qint32 mode;
        int targetRow, targetCol;
        bool startEdit;
        int rowsAdded, addedLevel;
    };
    const Case cases[] = {
        {"next row", 2, C::Quantity, 2, 3, C::Code, false, 0, 0},
        {"base quantity too", 2, C::BaseQuantity, 2, 3, C::Code, false, 0, 0},
        {"main material: its unit price, edited", 3, C::Quantity, 2, 3, C::UnitPrice, true, 0, 0},
        {"last row, bill mode: 10 rows of level 0", 6, C::Quantity, 2, 7, C::Code, false, 10, 0},
        {"last row, norm mode: 10 rows of level 1", 6, C::Quantity, 1, 7, C::Code, false, 10, 1},
        {"other columns: nothing", 2, C::UnitPrice, 2, -1, -1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const editor::KeyOutcome out = editor::EditKeyDown(g, EditorGrid::SubItems, c.row, c.col, editor::kKeyEnter, c.mode);
        EXPECT_EQ(out.targetRow, c.targetRow);
        EXPECT_EQ(out.targetCol, c.targetCol);
        EXPECT_EQ(out.startEdit, c.startEdit);
        EXPECT_EQ(out.rowsAdded, c.rowsAdded);
        if (c.rowsAdded)
            EXPECT_EQ(out.addedLevel, c.addedLevel);
        EXPECT_FALSE(out.consumed);
    }

    // A collapsed bill node jumps over its group to the next bill node; the last one stays.
    g.setCollapsed(1, true);
    const editor::KeyOutcome jump = editor::EditKeyDown(g, EditorGrid::SubItems, 1, C::Quantity, editor::kKeyEnter, 2);
    EXPECT_EQ(jump.targetRow, 4);
    EXPECT_EQ(jump.targetCol, C::Code);
    grid::GridModel single = emptySheet(6, 0);
    putRow(single, 1, {0, "010101001001", "平整场地", "11"});
    putRow(single, 2, {1, "1-1-1", "人工平整", "101"});
    putRow(single, 3, {0, "010101002001", "挖一般土方", "12"});
    putRow(single, 4, {1, "1-2-1", "人工挖土", "102"});
    putRow(single, 5, {1, "1-2-2", "机械挖土", "103"});
    single.setCollapsed(3, true);
    EXPECT_EQ(editor::EditKeyDown(single, EditorGrid::SubItems, 3, C::Quantity, editor::kKeyEnter, 2).targetRow, -1);
}

// After a bill's or a norm's quantity in bill mode, the next code never goes over the bill below:
// a norm row is made in the group of the row just priced; an empty row below is used as it is.
TEST(EditKeyDown, EnterBeforeTheNextBillMakesARowInTheGroup)
{
    grid::GridModel g = emptySheet(7, 0);
    putRow(g, 1, {0, "010101001001", "平整场地", "11"});
    putRow(g, 2, {0, "010101002001", "挖一般土方", "12"});
    putRow(g, 3, {1, "1-2-1", "人工挖土", "102"});
    putRow(g, 4, {0, "010101003001", "回填方", "13"});
    struct Case {
        const char* what;
        int row;
        qint32 mode;
        bool makesRow;
        int targetRow;
    };
    const Case cases[] = {
        {"bill before a bill", 1, 2, true, -1},
        {"norm before a bill", 3, 2, true, -1},
        {"bill before its norm", 2, 2, false, 3},
        {"norm mode: the next row", 1, 1, false, 2},
        {"last bill before an empty row", 4, 2, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const editor::KeyOutcome out = editor::EditKeyDown(g, EditorGrid::SubItems, c.row, C::Quantity, editor::kKeyEnter, c.mode);
        EXPECT_EQ(out.command == editor::KeyRowCommand::AddNodeRow, c.makesRow);
        if (c.makesRow)
            EXPECT_EQ(out.commandRow, c.row);
        EXPECT_EQ(out.targetRow, c.targetRow);
        EXPECT_EQ(out.targetCol, C::Code);
        EXPECT_FALSE(out.consumed);
    }
}

TEST(EditKeyDown, KeypadPlusAddsARowOnlyInACellThatHeldNoText)
{
    grid::GridModel g = billSheet();
    const editor::KeyOutcome empty = editor::EditKeyDown(g, EditorGrid::SubItems, 2, C::Quantity, editor::kKeyPadPlus, 2);
    EXPECT_TRUE(empty.consumed);
    EXPECT_EQ(empty.command, editor::KeyRowCommand::AddNodeRow);
    EXPECT_EQ(empty.commandRow, 2);
    g.setText(2, C::Quantity, "12");
    const editor::KeyOutcome typed = editor::EditKeyDown(g, EditorGrid::SubItems, 2, C::Quantity, editor::kKeyPadPlus, 2);
    EXPECT_FALSE(typed.consumed);
    EXPECT_EQ(typed.command, editor::KeyRowCommand::None);
}

TEST(EditKeyPress, FullWidthBracketsAndOtherItemsSigns)
{
    grid::GridModel g = emptySheet(4, 0);
    struct Case {
        int grid, col;
        QChar typed, result;
        bool insert, remove;
    };
    const Case cases[] = {
        {EditorGrid::SubItems, C::BaseQuantity, QChar(0xFF08), '(', false, false},
        {EditorGrid::Measures, C::BaseQuantity, QChar(0xFF09), ')', false, false},
        {EditorGrid::SubItems, C::Quantity, QChar(0xFF08), QChar(0xFF08), false, false},
        {EditorGrid::OtherItems, 1, '+', QChar(), true, false},
        {EditorGrid::OtherItems, 1, '-', QChar(), false, true},
        {EditorGrid::OtherItems, 1, '(', '(', false, false},  // adds no rows
        {EditorGrid::OtherItems, 2, '+', '+', false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grid << " " << c.col << " " << int(c.typed.unicode()));
        const editor::CharOutcome out = editor::EditKeyPress(g, c.grid, 3, c.col, c.typed);
        EXPECT_EQ(out.ch, c.result);
        EXPECT_EQ(out.insertRowBelow, c.insert);
        EXPECT_EQ(out.removeOrEmptyRow, c.remove);
    }
}

TEST(EditKeyPress, OtherItemsPlusInsertsMinusRemovesOrEmptiesTheOnlyRow)
{
    grid::GridModel g = emptySheet(3, 0);
    g.setText(1, 2, "暂列金额");
    g.setOutlineLevel(1, 1);
    editor::ApplyOtherItemsChar(g, 1, editor::EditKeyPress(g, EditorGrid::OtherItems, 1, 1, '+'));
    ASSERT_EQ(g.rows(), 4);
    EXPECT_TRUE(g.text(2, 2).isEmpty());
    EXPECT_EQ(g.outlineLevel(2), 1);
    EXPECT_TRUE(g.isNode(2));
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 1);

    editor::ApplyOtherItemsChar(g, 2, editor::EditKeyPress(g, EditorGrid::OtherItems, 2, 1, '-'));
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.text(1, 2), QStringLiteral("暂列金额"));
    editor::ApplyOtherItemsChar(g, 2, editor::EditKeyPress(g, EditorGrid::OtherItems, 2, 1, '-'));
    ASSERT_EQ(g.rows(), 2);
    // The only row left is emptied, not removed.
    editor::ApplyOtherItemsChar(g, 1, editor::EditKeyPress(g, EditorGrid::OtherItems, 1, 1, '-'));
    ASSERT_EQ(g.rows(), 2);
    EXPECT_TRUE(g.text(1, 2).isEmpty());

    // "(" on the last row adds nothing.
    const int rows = g.rows();
    editor::ApplyOtherItemsChar(g, 1, editor::EditKeyPress(g, EditorGrid::OtherItems, 1, 1, '('));
    EXPECT_EQ(g.rows(), rows);
}

TEST(RowGuide, CodesOfBillNormAndMainMaterialRows)
{
    grid::GridModel g = emptySheet(10, 0);
    const auto row = [&](int r, const char* kind, const char* code, const char* record, const char* volume,
                         const char* chapter, const char* item) {
        g.setText(r, C::RowKind, kind);
        g.setText(r, C::Code, code);
        g.setText(r, C::RecordId, record);
        g.setText(r, C::Volume, volume);
        g.setText(r, C::Chapter, chapter);
        g.setText(r, C::Item, item);
    };
    row(1, "0", "010101001001", "11", "", "", "");
    row(2, "1", "5-12", "101", "5", "0", "12");
    row(3, "2", "5-3-12-1", "102", "5", "3", "12");
    row(4, "3", "B1-2", "103", "1", "0", "2");
    row(5, "5", "主材-88", "88", "", "", "");
    row(6, "6", "说明-144", "", "", "", "");
    row(7, "7", "", "-1", "", "", "");
    row(8, "0", "010101001", "", "", "", "");  // no record
    struct Case {
        int row;
        bool zc;
        editor::GuideKind kind;
        const char* code;
    };
    const Case cases[] = {
        {1, true, editor::GuideKind::Bill, "010101001"},
        {2, true, editor::GuideKind::Norm, "5-12"},
        {3, true, editor::GuideKind::Norm, "5-3-12"},
        {4, true, editor::GuideKind::Norm, "B1-2"},
        {5, true, editor::GuideKind::MainMaterial, "88"},
        {6, true, editor::GuideKind::MainMaterial, "144"},
        {5, false, editor::GuideKind::None, ""},
        {7, true, editor::GuideKind::None, ""},
        {8, true, editor::GuideKind::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const editor::GuideTarget t = editor::RowGuide(g, c.row, c.zc);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.code, QString::fromUtf8(c.code));
    }
}

TEST(RowPane, LayoutAndFillByRowKindAndMode)
{
    grid::GridModel g = emptySheet(6, 0);
    g.setText(1, C::RowKind, "0");
    g.setText(1, C::RecordId, "11");
    g.setText(2, C::RowKind, "1");
    g.setText(2, C::RecordId, "101");
    g.setText(3, C::RowKind, "3");
    g.setText(3, C::RecordId, "102");
    g.setText(4, C::RowKind, "7");
    g.setText(4, C::RecordId, "-1");
    g.setText(5, C::RowKind, "5");
    g.setText(5, C::RecordId, "88");

    EXPECT_EQ(editor::RowPane(g, 1, 2).layout, editor::PaneLayout::Bill);
    EXPECT_EQ(editor::RowPane(g, 1, 2).fill, editor::PaneFill::Characteristics);
    EXPECT_EQ(editor::RowPane(g, 2, 2).fill, editor::PaneFill::NormResources);
    EXPECT_TRUE(editor::RowPane(g, 2, 2).fees);
    EXPECT_EQ(editor::RowPane(g, 3, 1).fill, editor::PaneFill::OwnConversions);
    EXPECT_EQ(editor::RowPane(g, 5, 2).fill, editor::PaneFill::MainMaterial);
    // A title: the norm layout, empty; in norm mode the guides stay where they were.
    const editor::PaneContent title = editor::RowPane(g, 4, 1);
    EXPECT_EQ(title.layout, editor::PaneLayout::Norm);
    EXPECT_EQ(title.fill, editor::PaneFill::Empty);
    EXPECT_FALSE(title.moveGuides);
    EXPECT_EQ(editor::RowPane(g, 4, 2).fill, editor::PaneFill::Empty);
}

TEST(SheetTexts, StatusAndScrollTip)
{
    grid::GridModel g = emptySheet(4, 0);
    g.setText(2, C::Code, "1-1-1");
    g.setText(2, C::Name, "人工平整");
    g.setText(3, C::Name, "说明");
    EXPECT_EQ(editor::CurrentRowText(12), QStringLiteral("当前行：12"));
    EXPECT_EQ(editor::ScrollTipText(g, 2), QStringLiteral(" 第 2行: 1-1-1人工平整"));
    EXPECT_EQ(editor::ScrollTipText(g, 3), QStringLiteral(" 第 3行: 说明"));
}

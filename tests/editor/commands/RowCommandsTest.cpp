/*
 * Exercises the commands that add, insert, delete and move rows of an outline sheet, where a row
 * and the deeper rows below it form a group that has to stay together. The tests mainly start from
 * one seven-row sheet, run a command through the harness's context and compare the row names as a
 * single string, with "_" for a row that has no name. The harness also records snapshots, repriced
 * grids, message boxes and change flags, so side effects are checked along with the rows. The
 * common order is lock check, snapshot, change, repricing; a refused command must stop before the
 * snapshot.
 */
#include "RowTestSupport.h"

#include "editor/commands/SheetOutline.h"

using rowtest::Harness;
using rowtest::names;

namespace {

constexpr int kSheet = EditorGrid::SubItems;
constexpr int kMeasures = EditorGrid::Measures;
constexpr int kOther = EditorGrid::OtherItems;

// Has to run before the command under test, which gets the flag through the context passed to it.
void lock(Harness& h) { h.ctx.billLocked = true; }

}  // namespace

// ---- adding and inserting ----

TEST(RowAdd, ANewRowGoesAfterTheCurrentRowAndItsGroupAtItsLevel)
{
    // The sheet before the command reads A a1 a1m a2 T B b1 in rows 1 to 7. A and B are bill items
    // and T a title at level 0, the norms a1, a2 and b1 are at level 1, and the main material a1m
    // is at level 2.
    struct Case {
        int current;
        const char* after;
        int newRow;
        int level;
    };
    for (const Case& c : {
             Case{1, "A a1 a1m a2 _ T B b1", 5, 0},   // a bill item: after its norms
             Case{2, "A a1 a1m _ a2 T B b1", 4, 1},   // a norm: after its main material
             Case{3, "A a1 a1m _ a2 T B b1", 4, 2},   // a main material: right after it
             Case{4, "A a1 a1m a2 _ T B b1", 5, 1},
             Case{5, "A a1 a1m a2 T _ B b1", 6, 0},   // a title has no group
             Case{7, "A a1 a1m a2 T B b1 _", 8, 1},   // the last row
             Case{-1, "A a1 a1m a2 T B b1 _", 8, 0},  // no current row: at the end, top level
         }) {
        grid::GridModel sheet = rowtest::billSheet();
        Harness h(sheet, kBillPricing);
        // Only a1 and its main material carry a norm system. A row added after either must show 3,
        // while one added after A, a2 or b1 must stay empty.
        sheet.setText(2, SheetColumns::RowSystem, QStringLiteral("3"));
        sheet.setText(3, SheetColumns::RowSystem, QStringLiteral("3"));
        // With -1 the sheet is left without a current cell, which sends the new row to the end.
        if (c.current > 0)
            sheet.setCurrentCell(c.current, 8);
        // A single cell is coloured, in column 8. Reading column 40 of the new row further down
        // shows that this colour is spread along the row.
        sheet.setBackColor(grid::CellRange(c.current > 0 ? c.current : 1, 8), QColor(10, 20, 30));
        EXPECT_TRUE(editor::RowAdd(sheet, kSheet, h.ctx)) << c.current;
        EXPECT_EQ(names(sheet), QString::fromUtf8(c.after)) << c.current;
        EXPECT_EQ(sheet.row(), c.newRow) << c.current;
        EXPECT_EQ(sheet.col(), SheetColumns::Code);
        EXPECT_TRUE(sheet.isNode(c.newRow));
        EXPECT_EQ(sheet.outlineLevel(c.newRow), c.level) << c.current;
        // Adding a row is one undo step.
        EXPECT_EQ(h.snapshots, 1);
        // A norm-level row starts in the norm system of the row it follows.
        EXPECT_EQ(sheet.text(c.newRow, SheetColumns::RowSystem),
                  c.current == 2 || c.current == 3 ? QStringLiteral("3") : QString()) << c.current;
        if (c.current > 0)
            EXPECT_EQ(sheet.cellBackColor(c.newRow, 40), QColor(10, 20, 30)) << "the colour of the current cell";
        EXPECT_TRUE(h.repriced.empty());
        EXPECT_EQ(h.context.record.NeedSave, 0) << "the entry that fills the row marks the change";
    }
}

TEST(RowAdd, OnTheOtherItemsGridTheRowGoesBelowAndTheCursorStays)
{
    grid::GridModel other = rowtest::sheetOf({{0, "", "暂列金额"}, {0, "", "计日工"}});
    Harness h(other, kBillPricing);
    other.setCurrentCell(1, 2);
    // The result is false here, where the cursor stays, and true on the sheet, where the cursor
    // moves to the code cell of the new row.
    EXPECT_FALSE(editor::RowAdd(other, kOther, h.ctx));
    EXPECT_EQ(names(other), QStringLiteral("暂列金额 _ 计日工"));
    EXPECT_EQ(other.row(), 1);
}

TEST(RowInsert, ANewRowGoesAboveTheCurrentRow)
{
    struct Case {
        qint32 mode;
        int current;
        const char* after;
        int level;
    };
    // The new row takes the level of the row it pushes down: 1 above a1, 0 above B. At row 1 the
    // pricing mode decides instead, so norm pricing gives 1 although A itself is at level 0.
    for (const Case& c : {Case{kBillPricing, 2, "A _ a1 a1m a2 T B b1", 1},
                          Case{kBillPricing, 6, "A a1 a1m a2 T _ B b1", 0},
                          Case{kBillPricing, 1, "_ A a1 a1m a2 T B b1", 0},
                          Case{kNormPricing, 1, "_ A a1 a1m a2 T B b1", 1},  // row 1: the mode's top level
                          Case{kNormPricing, -1, "_ A a1 a1m a2 T B b1", 1}}) {
        grid::GridModel sheet = rowtest::billSheet();
        Harness h(sheet, c.mode);
        if (c.current > 0)
            sheet.setCurrentCell(c.current, 4);
        // Without a current row the insertion happens at row 1.
        const int at = c.current > 0 ? c.current : 1;
        EXPECT_TRUE(editor::RowInsert(sheet, kMeasures, h.ctx));
        EXPECT_EQ(names(sheet), QString::fromUtf8(c.after)) << c.current;
        EXPECT_EQ(sheet.outlineLevel(at), c.level) << c.current;
        EXPECT_EQ(sheet.row(), at);
        EXPECT_EQ(sheet.col(), SheetColumns::Code);
        EXPECT_EQ(h.snapshots, 1);
    }
}

// ---- deleting ----

TEST(RowDelete, ACodedRowGoesWithItsWholeGroupATitleAlone)
{
    // A block and a set of picked rows are different inputs. The block {2, 6} covers rows 2 to 6
    // and takes b1 as part of B's group, leaving A. The picked set {6, 1} names just B and A, so
    // the title between their groups survives.
    struct Case {
        std::vector<int> selection;  // the block or the rows picked; the first is current
        bool picked;
        const char* after;
    };
    for (const Case& c : {
             Case{{1}, false, "T B b1"},
             Case{{2}, false, "A a2 T B b1"},           // the norm and its main material
             Case{{5}, false, "A a1 a1m a2 B b1"},      // the title alone
             Case{{7}, false, "A a1 a1m a2 T B"},
             Case{{2, 6}, false, "A"},                  // a block: each coded row with its group
             Case{{6, 1}, true, "T"},                   // rows picked one by one
             Case{{3, 4}, false, "A a1 T B b1"},
         }) {
        grid::GridModel sheet = rowtest::billSheet();
        Harness h(sheet, kBillPricing);
        if (c.picked) {
            // The cursor is put on the first picked row before the picks are set, so that the
            // picks are the last word on the selection.
            sheet.setCurrentCell(c.selection.front(), 4);
            sheet.setPickedRows(c.selection);
        } else {
            sheet.setSelection(c.selection.front(), 4, c.selection.back(), 4);
        }
        editor::RowDelete(sheet, kSheet, h.ctx);
        EXPECT_EQ(names(sheet), QString::fromUtf8(c.after)) << c.selection.front();
        // However many groups go, the whole deletion is one snapshot and one repricing of the
        // grid.
        EXPECT_EQ(h.snapshots, 1);
        EXPECT_EQ(h.repriced, std::vector<int>{kSheet});
        EXPECT_EQ(h.context.record.NeedSave, -1);
        EXPECT_EQ(h.context.record.NeedCollect, -1);
        EXPECT_EQ(h.context.record.NeedAnalyse, -1);
        EXPECT_TRUE(h.boxes.requests().isEmpty());
    }
}

TEST(RowDelete, TheSheetIsRenumberedAndTheFirstNormTakesTheBillPricesAlong)
{
    grid::GridModel sheet = rowtest::billSheet();
    Harness h(sheet, kBillPricing);
    // Fills the whole price range of A. Deleting its first norm must empty this range but leave
    // the fee type, which is not a price.
    for (int col = SheetColumns::UnitPrice; col <= SheetColumns::BaseMachineAmount; ++col)
        sheet.setText(1, col, QStringLiteral("9.99"));
    sheet.setText(1, SheetColumns::FeeType, QStringLiteral("AFY"));
    sheet.setCurrentCell(2, 8);
    EXPECT_TRUE(editor::RowDelete(sheet, kSheet, h.ctx));
    EXPECT_EQ(sheet.text(1, SheetColumns::UnitPrice), QString());
    EXPECT_EQ(sheet.text(1, SheetColumns::BaseMachineAmount), QString());
    EXPECT_EQ(sheet.text(1, SheetColumns::FeeType), QStringLiteral("AFY"));
    EXPECT_EQ(sheet.text(1, SheetColumns::Sequence), QStringLiteral("1"));
    // B has moved up from row 6 to row 4 because a1 and a1m are gone. It is numbered 2 after A, as
    // the title in row 3 is not counted.
    EXPECT_EQ(sheet.text(4, SheetColumns::Sequence), QStringLiteral("2"));
    // The cursor keeps its row number, which now holds a2. The second deletion below relies on
    // this and sets no cursor of its own.
    EXPECT_EQ(sheet.row(), 2);
    EXPECT_EQ(sheet.col(), SheetColumns::Code) << "the code editor opens on the row that moved up";

    // A norm that is not the first keeps the bill item's prices.
    sheet.setText(1, SheetColumns::UnitPrice, QStringLiteral("9.99"));
    editor::RowDelete(sheet, kSheet, h.ctx);  // a2 now follows A directly: it is the first norm
    EXPECT_EQ(sheet.text(1, SheetColumns::UnitPrice), QString());
    EXPECT_EQ(names(sheet), QStringLiteral("A T B b1"));
    // Row 3, the second norm of M, is deleted here. The first norm stays, so the price of M has to
    // stay too.
    grid::GridModel measures = rowtest::sheetOf({{0, "011701001001", "M", "0"}, {1, "1-1", "m1", "1"},
                                                 {1, "1-2", "m2", "1"}});
    Harness hm(measures, kBillPricing);
    measures.setText(1, SheetColumns::UnitPrice, QStringLiteral("5.00"));
    measures.setCurrentCell(3, 4);
    editor::RowDelete(measures, kMeasures, hm.ctx);
    EXPECT_EQ(measures.text(1, SheetColumns::UnitPrice), QStringLiteral("5.00"));
}

TEST(RowDelete, TheBillLockRefusesAnyRemovalOfACodedBillItem)
{
    // The lock matters only in bill pricing, and only on the sheet and measures grids; first and
    // last bound the block selected for deletion.
    struct Case {
        qint32 mode;
        int grid;
        int first, last;
        bool refused;
    };
    for (const Case& c : {Case{kBillPricing, kSheet, 1, 1, true},
                          Case{kBillPricing, kMeasures, 5, 6, true},  // B in the block
                          Case{kBillPricing, kSheet, 2, 2, false},    // a norm under it
                          Case{kBillPricing, kSheet, 5, 5, false},    // a title has no code
                          Case{kBillPricing, kOther, 1, 1, false},
                          Case{kNormPricing, kSheet, 1, 1, false}}) {
        grid::GridModel sheet = rowtest::billSheet();
        // Kept so that the names can be compared afterwards: equal if the deletion was refused,
        // different if it went ahead.
        const grid::GridModel before(sheet);
        Harness h(sheet, c.mode);
        lock(h);
        sheet.setSelection(c.first, 4, c.last, 4);
        editor::RowDelete(sheet, c.grid, h.ctx);
        if (c.refused) {
            EXPECT_EQ(h.boxes.texts(), QStringList{QStringLiteral("锁定状态下不允许删除")}) << c.first;
            EXPECT_EQ(h.boxes.requests().first().icon, ui::Icon::Warning);
            EXPECT_EQ(h.boxes.requests().first().caption, QStringLiteral("墨凡套价营改增版"));
            // The refusal comes before the snapshot and covers the whole block. In the case of
            // rows 5 and 6 the title stays as well, though on its own it could be deleted.
            EXPECT_EQ(h.snapshots, 0);
            EXPECT_EQ(names(sheet), names(before));
            EXPECT_EQ(h.context.record.NeedSave, 0);
        } else {
            EXPECT_TRUE(h.boxes.requests().isEmpty()) << c.first;
            EXPECT_NE(names(sheet), names(before)) << c.first;
        }
    }
}

TEST(RowDelete, EdgesOfTheSheet)
{
    // The last data row: one empty row at the top level of the mode stays.
    for (qint32 mode : {kBillPricing, kNormPricing}) {
        // a1 belongs to A's group, so deleting row 1 empties the sheet.
        grid::GridModel sheet = rowtest::sheetOf({{0, "010101001001", "A", "0"}, {1, "1-1-1", "a1", "1"}});
        Harness h(sheet, mode);
        sheet.setCurrentCell(1, 4);
        editor::RowDelete(sheet, kSheet, h.ctx);
        // The count of two is row 0 plus the one blank row that is kept. The assertion stops the
        // test here if that row is gone, since the checks below read row 1.
        ASSERT_EQ(sheet.rows(), 2);
        EXPECT_EQ(names(sheet), QStringLiteral("_"));
        EXPECT_TRUE(sheet.isNode(1));
        EXPECT_EQ(sheet.outlineLevel(1), mode == kNormPricing ? 1 : 0);
    }
    // No current row: a snapshot, nothing else.
    grid::GridModel sheet = rowtest::billSheet();
    Harness h(sheet, kBillPricing);
    // The snapshot is taken before the command finds that there is no row to delete, so the count
    // is 1 although nothing changes.
    editor::RowDelete(sheet, kSheet, h.ctx);
    EXPECT_EQ(h.snapshots, 1);
    EXPECT_EQ(names(sheet), names(rowtest::billSheet()));
    EXPECT_EQ(h.context.record.NeedSave, 0);
    // The other-items grid keeps one row too and is not repriced.
    grid::GridModel other = rowtest::sheetOf({{0, "", "暂列金额"}});
    Harness ho(other, kBillPricing);
    other.setCurrentCell(1, 1);
    // The only item is removed, yet a blank row takes its place, so the row count stays at 2.
    EXPECT_FALSE(editor::RowDelete(other, kOther, ho.ctx));
    EXPECT_EQ(other.rows(), 2);
    EXPECT_TRUE(ho.repriced.empty());
}

TEST(RowDelete, AFailureHalfWayPutsTheSheetBackFromItsSnapshot)
{
    grid::GridModel sheet = rowtest::billSheet();
    sheet.setCurrentCell(1, 4);
    // Copied after the cursor is set, so that the comparison with the restored sheet does not fail
    // on the current cell.
    const grid::GridModel before(sheet);
    Harness h(sheet, kBillPricing);
    // Repricing comes after the rows are removed, so a failure there leaves the sheet half changed
    // and the command has to restore it from the snapshot.
    h.failRepricing = true;
    EXPECT_FALSE(editor::RowDelete(sheet, kSheet, h.ctx));
    EXPECT_EQ(h.boxes.texts(), QStringList{QStringLiteral("删除遇到未知错误")});
    EXPECT_TRUE(sheet == before);
    EXPECT_FALSE(h.history.canUndo()) << "the step that failed is not offered";

    // A snapshot that cannot be taken: nothing is removed.
    h.failRepricing = false;
    // The snapshot is the way back, so no row may be removed if taking it throws. The repricing
    // failure is switched off first to make sure that this exception is the cause of the message.
    h.ctx.SaveUndoInfo = [] { throw std::runtime_error("disk full"); };
    editor::RowDelete(sheet, kSheet, h.ctx);
    EXPECT_TRUE(sheet == before);
    EXPECT_EQ(h.boxes.lastText(), QStringLiteral("删除遇到未知错误"));
}

TEST(RowDeleteNull, RowsWithoutCodeAndNameGoRowOneStays)
{
    // Row 1 is blank but stays, rows 3, 6 and 7 are blank and go. Row 4 has a code but no name, so
    // it is kept and moves up to row 3, where it gives the second "_" of the expected names.
    grid::GridModel sheet = rowtest::sheetOf({{0, "", ""}, {0, "010101001001", "A", "0"}, {1, "", ""},
                                              {1, "1-1", "", "1"}, {0, "", "T"}, {0, "", ""}, {0, "", ""}});
    Harness h(sheet, kBillPricing);
    editor::RowDeleteNull(sheet, kSheet, h.ctx);
    EXPECT_EQ(names(sheet), QStringLiteral("_ A _ T"));
    EXPECT_EQ(sheet.text(3, SheetColumns::Code), QStringLiteral("1-1"));
    EXPECT_EQ(h.snapshots, 1);
    EXPECT_EQ(h.context.record.NeedSave, -1);
    // Blank rows carry no figures, so removing them marks the sheet for saving without repricing
    // it.
    EXPECT_TRUE(h.repriced.empty());

    grid::GridModel single = rowtest::sheetOf({{0, "", ""}});
    Harness hs(single, kBillPricing);
    editor::RowDeleteNull(single, kSheet, hs.ctx);
    EXPECT_EQ(single.rows(), 2);
}

// ---- grid row commands ----

TEST(AddGridRow, TwoRowsAtTheRowOrOneNormRowAfterItAsOneUndoStep)
{
    // The command works at the row it is given, not at the cursor. Two plain rows go in at that
    // row and push it down; a norm row goes after the group of the norm at that row, or directly
    // below a bill item.
    struct Case {
        int row;
        int kind;
        const char* after;
        int current;
    };
    for (const Case& c : {Case{2, editor::kAddTwoRows, "A _ _ a1 a1m a2 T B b1", 2},
                          Case{1, editor::kAddNodeRow, "A _ a1 a1m a2 T B b1", 2},  // a new norm of A
                          Case{2, editor::kAddNodeRow, "A a1 a1m _ a2 T B b1", 4},  // past a1's main material
                          Case{3, editor::kAddNodeRow, "A a1 a1m _ a2 T B b1", 4},
                          Case{0, editor::kAddNodeRow, "A a1 a1m a2 T B b1", 2}}) {
        grid::GridModel sheet = rowtest::billSheet();
        Harness h(sheet, kBillPricing);
        // The cursor starts at row 2 so that the last case, whose row 0 adds nothing, can show
        // that it has not moved.
        sheet.setCurrentCell(2, 4);
        editor::AddGridRow(sheet, c.row, c.kind, h.ctx);
        EXPECT_EQ(names(sheet), QString::fromUtf8(c.after)) << c.row << " " << c.kind;
        EXPECT_EQ(sheet.row(), c.current) << c.row << " " << c.kind;
        if (c.kind == editor::kAddNodeRow && c.row > 0) {
            EXPECT_TRUE(sheet.isNode(c.current));
            EXPECT_EQ(sheet.outlineLevel(c.current), 1);
        }
        // Rows added are one undo step; a row outside the sheet adds nothing and takes none.
        EXPECT_EQ(h.snapshots, c.row > 0 ? 1 : 0) << c.row << " " << c.kind;
    }
}

TEST(DelGridRow, TakesTheGroupWithTheLockSnapshotRepricingAndChangeFlags)
{
    grid::GridModel sheet = rowtest::billSheet();
    Harness h(sheet, kBillPricing);
    // The row comes as an argument and no cursor is set, but the group rule is the same as for
    // RowDelete: a1 takes a1m with it.
    editor::DelGridRow(sheet, kSheet, 2, h.ctx);
    EXPECT_EQ(names(sheet), QStringLiteral("A a2 T B b1"));
    EXPECT_EQ(h.snapshots, 1);
    EXPECT_EQ(h.repriced, std::vector<int>{kSheet});
    EXPECT_EQ(h.context.record.NeedSave, -1);
    EXPECT_EQ(h.context.record.NeedAnalyse, -1);
    EXPECT_EQ(sheet.text(1, SheetColumns::Sequence), QStringLiteral("1"));

    lock(h);
    // B sits in row 4 since the first deletion. The refusal leaves the snapshot count at 1.
    editor::DelGridRow(sheet, kSheet, 4, h.ctx);  // B under the lock
    EXPECT_EQ(h.boxes.texts(), QStringList{QStringLiteral("锁定状态下不允许删除")});
    EXPECT_EQ(names(sheet), QStringLiteral("A a2 T B b1"));
    EXPECT_EQ(h.snapshots, 1);

    h.ctx.billLocked = false;
    // Row 1 is deleted three times: first A with a2, then the title, then B with b1. That leaves
    // the one blank row, and a single undo brings back only B and b1.
    for (int i = 0; i < 3; ++i)
        editor::DelGridRow(sheet, kSheet, 1, h.ctx);
    EXPECT_EQ(names(sheet), QStringLiteral("_")) << "one row is kept";
    ASSERT_TRUE(h.history.Undo(sheet, {}));
    EXPECT_EQ(names(sheet), QStringLiteral("B b1")) << "the keypad minus is undoable";
}

TEST(MoveRow, ARowMovesWithItsGroupPastTheNeighbouringGroupOfItsLevel)
{
    // The group trades places with the neighbouring group of the same level, so the new row number
    // depends on the size of both. Moving a1 down past a2 takes it from row 2 to 3, with its main
    // material behind it in row 4.
    struct Case {
        int row;
        int kind;  // 1 up, 2 down
        const char* after;
        int current;  // -1: nothing moved
    };
    for (const Case& c : {
             Case{6, 1, "A a1 a1m a2 B b1 T", 5},
             Case{5, 1, "T A a1 a1m a2 B b1", 1},    // a title past the bill item and its rows
             Case{1, 2, "T A a1 a1m a2 B b1", 2},    // down past the title
             Case{4, 1, "A a2 a1 a1m T B b1", 2},    // a norm past the other norm and its main material
             Case{2, 2, "A a2 a1 a1m T B b1", 3},
             Case{4, 2, "A a1 a1m a2 T B b1", -1},   // the next row is of another level
             Case{7, 1, "A a1 a1m a2 T B b1", -1},   // its parent comes first
             Case{1, 1, "A a1 a1m a2 T B b1", -1},   // the first row
             Case{6, 2, "A a1 a1m a2 T B b1", -1},   // the last group
         }) {
        grid::GridModel sheet = rowtest::billSheet();
        Harness h(sheet, kBillPricing);
        sheet.setCurrentCell(c.row, 4);
        const bool moved = editor::MoveRow(sheet, c.row, c.kind, h.ctx);
        // The result tells whether anything moved; the cases that cannot move use -1 for current.
        EXPECT_EQ(moved, c.current > 0) << c.row << " " << c.kind;
        EXPECT_EQ(names(sheet), QString::fromUtf8(c.after)) << c.row << " " << c.kind;
        if (moved) {
            EXPECT_EQ(sheet.row(), c.current) << c.row << " " << c.kind;
            EXPECT_EQ(sheet.col(), 4);
            EXPECT_EQ(h.snapshots, 1);
            EXPECT_EQ(h.context.record.NeedSave, -1);
        } else {
            // A move that is not possible must leave no undo step and no change flag behind.
            EXPECT_EQ(h.snapshots, 0);
            EXPECT_EQ(h.context.record.NeedSave, 0);
        }
    }
}

TEST(MoveRow, FormatsRowDataAndNumbersGoWithTheRows)
{
    grid::GridModel sheet = rowtest::billSheet();
    Harness h(sheet, kBillPricing);
    // Numbers the bill items before the moves, so that the sequence checks at the end test
    // renumbering and not a first numbering.
    editor::RefreshXH(sheet, kBillPricing);
    // Three rows get different traits to follow: A is bold, a1 has a colour and row data, and B is
    // collapsed.
    sheet.setBold(grid::CellRange(1, 0, 1, 52), true);
    sheet.setBackColor(grid::CellRange(2, 1, 2, 52), QColor(255, 255, 192));
    sheet.setRowData(2, 101);
    sheet.setCollapsed(6, true);
    ASSERT_TRUE(editor::MoveRow(sheet, 6, 1, h.ctx));  // B above the title
    // The first move put B in row 5, so the second starts from there. A, a1 and a1m then sit two
    // rows lower than at the start.
    ASSERT_TRUE(editor::MoveRow(sheet, 5, 1, h.ctx));  // and above A
    EXPECT_EQ(names(sheet), QStringLiteral("B b1 A a1 a1m a2 T"));
    EXPECT_TRUE(sheet.isCollapsed(1));
    EXPECT_TRUE(sheet.cellBold(3, 7));
    EXPECT_EQ(sheet.cellBackColor(4, 10), QColor(255, 255, 192));
    EXPECT_EQ(sheet.rowData(4).toInt(), 101);
    // The numbers follow the new order, B first and A second, instead of travelling with the rows.
    EXPECT_EQ(sheet.text(1, SheetColumns::Sequence), QStringLiteral("1"));
    EXPECT_EQ(sheet.text(3, SheetColumns::Sequence), QStringLiteral("2"));
    // Each move is its own undo step, so one undo takes back only the move above A.
    ASSERT_TRUE(h.history.Undo(sheet, {}));
    EXPECT_EQ(names(sheet), QStringLiteral("A a1 a1m a2 B b1 T"));
}

/*
 * Runs the row commands of an open editor window (add, insert, delete, move, cut, copy and paste)
 * together with their undo and redo, and reads the outcome from the sheet as a short list of row
 * names. Commands work from the current cell or the selection, so each test places it before
 * calling one. The history belongs to the window and is emptied by a change of tab and by a save.
 * The copy list and SuspendUndo are program-wide and outlive a window, so the fixture resets them
 * around the tests.
 */
#include "WindowTestSupport.h"

#include "editor/commands/CopyList.h"
#include "editor/commands/UndoHistory.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/window/EditorTabBars.h"
#include "editor/window/SheetRowsPart.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>

using namespace wintest;

namespace {

class RowCommandsWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Rows copied by an earlier test would otherwise still be there to paste, and the test
        // that expects the message about nothing being copied would fail.
        editor::copyList() = {};
    }
    void TearDown() override
    {
        editor::copyList() = {};
        // Reset here and not in the test that sets it, because TearDown also runs after a failed
        // ASSERT.
        SuspendUndo = false;
        WindowFixture::TearDown();
    }

    // Writes a row straight into the grid model, which takes no undo step. The level is stored
    // twice, as text in the Level column and as the outline level, and the two must agree. The
    // default kind "1" is used for norm rows; bill items pass "0".
    static void putRow(grid::GridModel& g, int row, int level, const QString& code, const QString& name,
                       const QString& kind = QStringLiteral("1"))
    {
        g.setText(row, SheetColumns::Level, QString::number(level));
        g.setText(row, SheetColumns::Code, code);
        g.setText(row, SheetColumns::Name, name);
        g.setText(row, SheetColumns::RowKind, kind);
        g.setNode(row, true);
        g.setOutlineLevel(row, level);
    }

    // Bill item A with norms a1 and a2, bill item B with norm b1, then the empty rows of the page.
    static void fillBills(grid::GridModel& g)
    {
        // The levels 0, 1, 1, 0, 1 form two groups, rows 1 to 3 and rows 4 to 5. Cells that putRow
        // does not write, such as quantities, keep what the opened unit work had in them.
        putRow(g, 1, 0, QStringLiteral("010101001001"), QStringLiteral("A"), QStringLiteral("0"));
        putRow(g, 2, 1, QStringLiteral("1-1-1"), QStringLiteral("a1"));
        putRow(g, 3, 1, QStringLiteral("1-1-2"), QStringLiteral("a2"));
        putRow(g, 4, 0, QStringLiteral("010101002001"), QStringLiteral("B"), QStringLiteral("0"));
        putRow(g, 5, 1, QStringLiteral("1-2-1"), QStringLiteral("b1"));
    }

    // Joins the names of the first rows with spaces and shows an empty name as "_", so "A a1 a2 _
    // B b1" has an empty row in row 4. A sheet with fewer rows gives fewer names.
    static QString firstNames(const grid::GridModel& g, int count)
    {
        QStringList out;
        for (int r = 1; r <= count && r < g.rows(); ++r) {
            const QString name = g.text(r, SheetColumns::Name);
            out << (name.isEmpty() ? QStringLiteral("_") : name);
        }
        return out.join(QLatin1Char(' '));
    }

    static bool enabled(ui::CommandBars* bars, const char* key) { return bars->isEnabled(QString::fromLatin1(key)); }
};

}  // namespace

TEST_F(RowCommandsWindowTest, RowCommandsAreUndoneAndRedoneAndTheMainToolsFollow)
{
    frmEdit* w = openUnitWork();
    ui::CommandBars* bars = makeMainBars();
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    fillBills(sheet);
    sheet.setCurrentCell(1, SheetColumns::Name);
    // Adding on bill item A puts the new row behind its whole group, in row 4, and not directly
    // below A in row 2.
    w->parts().sheetRows().RowAdd(EditorGrid::SubItems, 0);
    EXPECT_EQ(firstNames(sheet, 6), QStringLiteral("A a1 a2 _ B b1"));
    sheet.setCurrentCell(4, SheetColumns::Name);
    w->parts().sheetRows().RowDelete(EditorGrid::SubItems);
    EXPECT_EQ(firstNames(sheet, 5), QStringLiteral("A a1 a2 B b1"));

    // Two steps are held, the add and the delete. This takes back the delete, so the empty row
    // returns while the add can still be undone.
    w->parts().sheetRows().Undo(EditorGrid::SubItems);
    EXPECT_EQ(firstNames(sheet, 6), QStringLiteral("A a1 a2 _ B b1"));
    EXPECT_EQ(sheet.row(), 4) << "the place the snapshot was taken at";
    EXPECT_TRUE(enabled(bars, "miEUndo"));
    EXPECT_TRUE(enabled(bars, "miERedo"));
    w->parts().sheetRows().Undo(EditorGrid::SubItems);
    EXPECT_EQ(firstNames(sheet, 5), QStringLiteral("A a1 a2 B b1"));
    EXPECT_FALSE(enabled(bars, "miEUndo"));
    // Redoing the add and then the delete ends with the same five names as before, so the tool
    // states below are what shows that both redos ran.
    w->parts().sheetRows().Redo(EditorGrid::SubItems);
    w->parts().sheetRows().Redo(EditorGrid::SubItems);
    EXPECT_EQ(firstNames(sheet, 5), QStringLiteral("A a1 a2 B b1"));
    EXPECT_FALSE(enabled(bars, "miERedo"));
    EXPECT_TRUE(enabled(bars, "miEUndo"));
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
}

TEST_F(RowCommandsWindowTest, AChangeOfTabClearsTheHistoryAndTheNumbersGoOn)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    sheet.setCurrentCell(1, SheetColumns::Name);
    for (int i = 0; i < 3; ++i)
        w->parts().sheetRows().RowInsert(EditorGrid::SubItems, 0);
    // One entry per insert; these use up the numbers 1 to 3.
    EXPECT_EQ(w->parts().sheetRows().undoHistory().undoEntries().size(), 3);

    w->setTab(frmEdit::MeasureTab);
    EXPECT_FALSE(w->parts().sheetRows().undoHistory().canUndo());
    const int before = sheet.rows();
    // With the history emptied by the change of tab, Undo has nothing to restore, and the sheet
    // left behind must keep its rows.
    w->parts().sheetRows().Undo(EditorGrid::Measures);
    EXPECT_EQ(sheet.rows(), before);
    grid::GridModel& measures = *w->vsfEdit(EditorGrid::Measures);
    measures.setCurrentCell(1, SheetColumns::Name);
    const int measureRows = measures.rows();
    w->parts().sheetRows().RowAdd(EditorGrid::Measures, 0);
    // An entry begins with its number. Clearing the history does not restart the count, so the
    // first step after numbers 1 to 3 is 4.
    EXPECT_TRUE(w->parts().sheetRows().undoHistory().undoEntries().first().startsWith(QStringLiteral("4;")));
    w->parts().sheetRows().Undo(EditorGrid::Measures);
    EXPECT_EQ(measures.rows(), measureRows);
    EXPECT_EQ(sheet.rows(), before) << "the sheet of another tab is never touched";

    // Tabs without rows have no history.
    w->setTab(frmEdit::MaterialsTab);
    w->parts().sheetRows().SaveUndoInfo();
    // The RowAdd above took number 4 and its Undo the next one, 5. SaveUndoInfo on a tab without
    // rows must not take another.
    EXPECT_EQ(w->parts().sheetRows().undoHistory().lastNumber(), 5);
}

TEST_F(RowCommandsWindowTest, ASaveDropsTheStepsItsUndoFolderHeldAndTheNextSnapshotMakesItAgain)
{
    frmEdit* w = openUnitWork();
    ui::CommandBars* bars = makeMainBars();
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    fillBills(sheet);
    sheet.setCurrentCell(2, SheetColumns::Name);
    w->parts().sheetRows().RowAdd(EditorGrid::SubItems, 0);
    // Add, undo and add again work the history in both directions before the save; the ASSERT
    // below makes sure there is a step for the save to drop.
    w->parts().sheetRows().Undo(EditorGrid::SubItems);
    w->parts().sheetRows().RowAdd(EditorGrid::SubItems, 0);
    ASSERT_TRUE(w->parts().sheetRows().undoHistory().canUndo());
    {
        // The save analyses the unit work; the fixture's norm rows name no norm system it knows,
        // and it says so.
        ui::RecordingResponder boxes;
        ASSERT_TRUE(w->BakPro(true, false, true));
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("材机分析中以下各行未能完整分析")));
    }
    EXPECT_FALSE(QFileInfo(w->slotRecord().UndoFolder).exists());
    EXPECT_FALSE(w->parts().sheetRows().undoHistory().canUndo());
    EXPECT_FALSE(enabled(bars, "miEUndo"));
    EXPECT_FALSE(enabled(bars, "miERedo"));
    // Read after the save and used twice: an Undo on the emptied history must not change it, and
    // undoing the later delete must bring it back.
    const QString saved = firstNames(sheet, 7);
    w->parts().sheetRows().Undo(EditorGrid::SubItems);
    EXPECT_EQ(firstNames(sheet, 7), saved);

    sheet.setCurrentCell(4, SheetColumns::Name);
    w->parts().sheetRows().RowDelete(EditorGrid::SubItems);
    EXPECT_TRUE(QFileInfo(w->slotRecord().UndoFolder).isDir());
    EXPECT_TRUE(enabled(bars, "miEUndo")) << "the new step is offered";
    EXPECT_FALSE(enabled(bars, "miERedo"));
    w->parts().sheetRows().Undo(EditorGrid::SubItems);
    EXPECT_EQ(firstNames(sheet, 7), saved);
}

TEST_F(RowCommandsWindowTest, ATypedQuantityIsUndoneToTheQuantityBeforeIt)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    // Goes through setData with the edit role, as a cell editor does. Writing to the sheet with
    // setText would bypass the undo step under test.
    grid::GridTableModel* model = w->gridView(EditorGrid::SubItems)->tableModel();
    const auto type = [&](int row, int col, const QString& text) {
        // An ASSERT inside a lambda leaves the lambda and not the test, so the lines after a
        // failed call still run.
        ASSERT_TRUE(model->setData(model->indexOf(row, col), text, Qt::EditRole));
    };
    ASSERT_EQ(sheet.text(1, SheetColumns::Quantity), QStringLiteral("120.50"));
    type(1, SheetColumns::Quantity, QStringLiteral("130"));
    type(1, SheetColumns::Quantity, QStringLiteral("130"));  // no change: no step
    type(1, SheetColumns::Name, QStringLiteral("场地平整"));  // not a quantity: no step
    EXPECT_EQ(w->parts().sheetRows().undoHistory().undoEntries().size(), 1);
    w->parts().sheetRows().Undo(EditorGrid::SubItems);
    EXPECT_EQ(sheet.text(1, SheetColumns::Quantity), QStringLiteral("120.50"));
    w->parts().sheetRows().Redo(EditorGrid::SubItems);
    EXPECT_EQ(sheet.text(1, SheetColumns::Quantity), QStringLiteral("130.00"));  // written in the quantity format

    SuspendUndo = true;  // an import enters rows
    type(1, SheetColumns::BaseQuantity, QStringLiteral("5"));
    // Undo and Redo above left one entry in the list, and a quantity entered while SuspendUndo is
    // set must not add a second.
    EXPECT_EQ(w->parts().sheetRows().undoHistory().undoEntries().size(), 1);
}

TEST_F(RowCommandsWindowTest, TheMoveToolsOfBothSheetBarsMoveRowsWithTheirGroups)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    fillBills(sheet);
    // Cleared after the sheet is filled, so the -1 found later can come from the move alone.
    w->slotRecord().NeedSave = 0;
    sheet.setCurrentCell(4, SheetColumns::Name);
    QAction* up = w->barEdit(frmEdit::SubItemTab)->action(editor::kMainBand, QStringLiteral("FBMoveUp"));
    ASSERT_NE(up, nullptr);
    // trigger() does nothing on a disabled action, so this check separates a disabled tool from a
    // move that failed.
    ASSERT_TRUE(up->isEnabled());
    up->trigger();
    // B takes b1 along and passes the whole group of A: rows 4 and 5 become rows 1 and 2, and the
    // current row follows B to row 1.
    EXPECT_EQ(firstNames(sheet, 5), QStringLiteral("B b1 A a1 a2"));
    EXPECT_EQ(sheet.row(), 1);
    // A now stands in row 3 and reads 2, because b1 in row 2 is not counted: B is 1 and A is 2.
    EXPECT_EQ(sheet.text(3, SheetColumns::Sequence), QStringLiteral("2"));
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
    w->parts().sheetRows().Undo(EditorGrid::SubItems);
    EXPECT_EQ(firstNames(sheet, 5), QStringLiteral("A a1 a2 B b1"));

    w->setTab(frmEdit::MeasureTab);
    grid::GridModel& measures = *w->vsfEdit(EditorGrid::Measures);
    fillBills(measures);
    measures.setCurrentCell(2, SheetColumns::Name);
    QAction* down = w->barEdit(frmEdit::MeasureTab)->action(editor::kMainBand, QStringLiteral("FBMoveDown"));
    ASSERT_TRUE(down->isEnabled());
    down->trigger();
    // Within a group a norm row changes places with its neighbour, and A stays in front of both.
    EXPECT_EQ(firstNames(measures, 5), QStringLiteral("A a2 a1 B b1"));
}

TEST_F(RowCommandsWindowTest, TheBillLockAndTheMessagesOfTheWindow)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    fillBills(sheet);
    // The lock is kept as column data of the sheet; 1 switches it on.
    sheet.setColData(FBSettings::BillLockCol, 1);
    ui::RecordingResponder boxes;
    sheet.setCurrentCell(4, SheetColumns::Name);
    w->parts().sheetRows().RowDelete(EditorGrid::SubItems);
    w->parts().sheetRows().DelGridRow(EditorGrid::SubItems, 4);
    w->parts().sheetRows().RowCut(EditorGrid::SubItems);
    // One message for each of the three refused commands. None of them may have taken a snapshot
    // before refusing, or the history would offer a step that changes nothing.
    EXPECT_EQ(boxes.texts(), QStringList(3, QStringLiteral("锁定状态下不允许删除")));
    EXPECT_FALSE(w->parts().sheetRows().undoHistory().canUndo());
    // Starts as false, so the test also fails if the box never appears and the callback never
    // runs.
    bool enabledDuringTheBox = false;
    {
        CallbackResponder during([&](const ui::MessageRequest&) {
            enabledDuringTheBox = w->gridView(EditorGrid::SubItems)->isEnabled();
            return ui::Answer::Ok;
        });
        // The copy list is empty here because SetUp cleared it and the refused cut added nothing
        // to it.
        w->parts().sheetRows().RowPaster(EditorGrid::SubItems);
        EXPECT_EQ(during.texts(), QStringList{QStringLiteral("无复制内容！")});
    }
    EXPECT_TRUE(enabledDuringTheBox) << "a refusal does not disable the grid";
    EXPECT_FALSE(w->parts().sheetRows().undoHistory().canUndo());
    EXPECT_EQ(firstNames(sheet, 5), QStringLiteral("A a1 a2 B b1"));
}

TEST_F(RowCommandsWindowTest, ConversionRowsArePastedIntoASecondUnitWorkAfterTheFirstClosed)
{
    frmEdit* first = openUnitWork();
    first->setTab(frmEdit::SubItemTab);
    grid::GridModel& from = *first->vsfEdit(EditorGrid::SubItems);
    fillBills(from);
    // Turns a1 into a conversion row whose details lie in a file of its own: the cell holds "4",
    // and the file is 4.hs in the work folder.
    from.setText(2, SheetColumns::RowKind, QStringLiteral("3"));
    from.setText(2, SheetColumns::ConversionFile, QStringLiteral("4"));
    grid::GridModel conversion;
    conversion.setCols(14);
    conversion.setRows(2);
    conversion.setFixedRows(1);
    conversion.setText(1, ConversionColumns::Code, QStringLiteral("T1"));
    conversion.setText(1, ConversionColumns::TempRow, QStringLiteral("1"));
    // Copied out now, since the path is needed after the first window has closed.
    const QString firstFolder = first->slotRecord().WorkFolder;
    ASSERT_TRUE(grid::GridFile::save(conversion, firstFolder + QStringLiteral("/4.hs")));
    from.setSelection(1, SheetColumns::Name, 3, SheetColumns::Name);
    first->parts().sheetRows().RowCopy(EditorGrid::SubItems);
    EXPECT_TRUE(first->close());
    // With the first work folder gone, the paste can succeed only if the copy took the contents of
    // 4.hs with it and not just its path.
    ASSERT_TRUE(QDir(firstFolder).removeRecursively());

    UnitWorkSetup setup;
    setup.name = QStringLiteral("安装工程");
    frmEdit* second = openUnitWork(setup);
    second->setTab(frmEdit::SubItemTab);
    grid::GridModel& to = *second->vsfEdit(EditorGrid::SubItems);
    to.setCurrentCell(2, SheetColumns::Name);
    const int nameWidth = to.colWidth(SheetColumns::Name);
    second->parts().sheetRows().RowPaster(EditorGrid::SubItems);
    EXPECT_EQ(firstNames(to, 4), QStringLiteral("平整场地 A a1 a2"));
    // The pasted row a1 is in row 3. Its file number changes from 4 to 1, the first number in the
    // second unit work, and the details are written there as 1.hs.
    EXPECT_EQ(to.text(3, SheetColumns::ConversionFile), QStringLiteral("1"));
    const QString folder = second->slotRecord().WorkFolder;
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/1.hs")).isFile());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Tempcj")).isFile());
    EXPECT_NE(to.colWidth(SheetColumns::Name), nameWidth) << "the name column fitted to its texts";
    // The grid has to be enabled again once the paste is done.
    EXPECT_TRUE(second->gridView(EditorGrid::SubItems)->isEnabled());
    EXPECT_EQ(second->slotRecord().NeedSave, -1);

    second->parts().sheetRows().Undo(EditorGrid::SubItems);
    // Undoing the paste leaves the sheet's own first row with an empty row 2 below it, as it was
    // before.
    EXPECT_EQ(firstNames(to, 2), QStringLiteral("平整场地 _"));
    second->parts().sheetRows().Redo(EditorGrid::SubItems);
    EXPECT_EQ(firstNames(to, 4), QStringLiteral("平整场地 A a1 a2"));
    // The number stays at 1 after an Undo and a Redo; restoring the rows does not count the
    // conversion a second time.
    EXPECT_EQ(second->parts().sheetRows().GetMaxOrderNo(), 1);
}

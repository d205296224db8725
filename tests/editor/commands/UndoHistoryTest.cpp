#include "RowTestSupport.h"

#include "foundation/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using editor::UndoHistory;
using editor::UndoPlace;

namespace {

class UndoHistoryTest : public ::testing::Test {
protected:
    UndoHistoryTest() : history([this] { return folder(); })
    {
        sheet = rowtest::billSheet();
    }

    QString folder() const { return dir.path() + QStringLiteral("/Prj/1/工程/Undo"); }
    bool snapshotExists(int n) const { return QFileInfo(history.snapshotPath(n)).isFile(); }
    // A change of the sheet: the name of row 1.
    void change(const QString& name) { sheet.setText(1, SheetColumns::Name, name); }
    QString state() const { return sheet.text(1, SheetColumns::Name); }
    void snapshot(UndoPlace place = {1, 1, 3}) { history.SaveUndoInfo(sheet, place); }

    QTemporaryDir dir;
    UndoHistory history;
    grid::GridModel sheet;
};

}  // namespace

TEST_F(UndoHistoryTest, UndoGoesBackBeforeEachChangeAndRedoForwardAgain)
{
    snapshot({1, 1, 3});
    change(QStringLiteral("B"));
    snapshot({2, 4, 5});
    change(QStringLiteral("C"));
    ASSERT_TRUE(QFileInfo(folder()).isDir()) << "the folder is made with the first snapshot";

    const auto first = history.Undo(sheet, {3, 6, 7});
    ASSERT_TRUE(first);
    EXPECT_EQ(state(), QStringLiteral("B"));
    EXPECT_EQ(first->topRow, 2);
    EXPECT_EQ(first->row, 4);
    EXPECT_EQ(first->col, 5);
    ASSERT_TRUE(history.Undo(sheet, {}));
    EXPECT_EQ(state(), QStringLiteral("A"));
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.Undo(sheet, {})) << "nothing left: nothing happens";
    EXPECT_EQ(state(), QStringLiteral("A"));

    ASSERT_TRUE(history.Redo(sheet, {}));
    EXPECT_EQ(state(), QStringLiteral("B"));
    const auto last = history.Redo(sheet, {});
    ASSERT_TRUE(last);
    EXPECT_EQ(state(), QStringLiteral("C")) << "Redo gives back what the first Undo replaced";
    EXPECT_EQ(last->topRow, 3);
    EXPECT_EQ(last->row, 6);
    EXPECT_FALSE(history.canRedo());
    ASSERT_TRUE(history.Undo(sheet, {}));
    EXPECT_EQ(state(), QStringLiteral("B"));
}

TEST_F(UndoHistoryTest, ANewChangeForgetsWhatWasUndone)
{
    snapshot();
    change(QStringLiteral("B"));
    ASSERT_TRUE(history.Undo(sheet, {}));
    ASSERT_TRUE(history.canRedo());
    const QString redoEntry = history.redoEntries().first();
    const int redoFile = redoEntry.section(QLatin1Char(';'), 0, 0).toInt();
    ASSERT_TRUE(snapshotExists(redoFile));

    snapshot();
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(snapshotExists(redoFile));
    EXPECT_FALSE(history.Redo(sheet, {}));
}

TEST_F(UndoHistoryTest, TheHistoryKeepsTheNewestTwentyAndNumbersOnAcrossClearing)
{
    for (int i = 0; i < 21; ++i)
        snapshot();
    EXPECT_EQ(history.undoEntries().size(), UndoHistory::kMaxEntries);
    EXPECT_TRUE(history.undoEntries().first().startsWith(QStringLiteral("2;")));
    EXPECT_FALSE(snapshotExists(1)) << "the dropped entry's file goes with it";
    EXPECT_TRUE(snapshotExists(21));

    for (int i = 0; i < 14; ++i)
        snapshot();
    history.ClearUndoinfo();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.Undo(sheet, {}));
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
    snapshot({1, 12, 3});
    EXPECT_EQ(history.lastNumber(), 36);
    EXPECT_EQ(history.undoEntries(), QStringList{QStringLiteral("36;1;12;3")});
}

TEST_F(UndoHistoryTest, EntriesWhoseFilesASaveDeletedAreDroppedAndTheNextSnapshotMakesTheFolder)
{
    snapshot();
    change(QStringLiteral("B"));
    snapshot();
    change(QStringLiteral("C"));
    ASSERT_TRUE(history.Undo(sheet, {}));  // one entry each way
    ASSERT_TRUE(QDir(folder()).removeRecursively());

    EXPECT_TRUE(history.DropLostEntries());
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.Undo(sheet, {}));
    EXPECT_EQ(state(), QStringLiteral("B")) << "nothing it cannot restore";

    snapshot();
    change(QStringLiteral("D"));
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    ASSERT_TRUE(history.Undo(sheet, {}));
    EXPECT_EQ(state(), QStringLiteral("B"));
}

TEST_F(UndoHistoryTest, RollBackPutsTheSheetBackAndForgetsTheStep)
{
    snapshot();
    change(QStringLiteral("B"));
    snapshot();
    sheet.removeRows(1, 3);
    history.RollBack(sheet);
    EXPECT_EQ(rowtest::names(sheet), QStringLiteral("B a1 a1m a2 T B b1"));
    EXPECT_EQ(history.undoEntries().size(), 1);
    ASSERT_TRUE(history.Undo(sheet, {}));
    EXPECT_EQ(state(), QStringLiteral("A"));
}

TEST_F(UndoHistoryTest, FailuresLeaveTheSheetAndTheListsAsTheyWere)
{
    snapshot();
    change(QStringLiteral("B"));
    // A damaged snapshot: Undo fails, the sheet stays, and the useless entry goes.
    QFile file(history.snapshotPath(1));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("damaged");
    file.close();
    EXPECT_THROW(history.Undo(sheet, {}), AppError);
    EXPECT_EQ(state(), QStringLiteral("B"));
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());

    // A folder that cannot be made: the snapshot fails and nothing is listed.
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(snapshot(), AppError);
    EXPECT_FALSE(history.canUndo());
}

TEST_F(UndoHistoryTest, TheSnapshotKeepsFormatsRowDataAndOutline)
{
    sheet.setBold(grid::CellRange(1, 0, 1, 52), true);
    sheet.setRowData(6, 12);
    sheet.setCollapsed(1, true);
    const grid::GridModel before(sheet);
    snapshot();
    sheet.removeRows(1, 4);
    sheet.setCollapsed(2, true);
    ASSERT_TRUE(history.Undo(sheet, {}));
    EXPECT_TRUE(sheet == before);
}

// A tab visit between putting a sheet's history aside and taking it up again: what the leaving
// steps changed on the sheet forgets the steps (undoing them would undo that change too), what
// the entering steps recomputed does not (it is no edit of the sheet).
TEST_F(UndoHistoryTest, AVisitKeepsTheStepsThroughRecomputationsButNotThroughChanges)
{
    constexpr int kSheet = 2;
    const auto sheetOf = [this](int key) -> const grid::GridModel* { return key == kSheet ? &sheet : nullptr; };
    const struct {
        const char* name;
        bool changedByLeaving;
        bool recomputedByEntering;
        bool kept;
    } cases[] = {
        {"nothing done", false, false, true},
        {"recomputed on entering", false, true, true},
        {"changed by the leaving", true, false, false},
        {"changed and recomputed", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        history.ClearUndoinfo();
        change(QStringLiteral("A"));
        snapshot();
        change(QStringLiteral("B"));
        history.park(kSheet, sheet);
        EXPECT_FALSE(history.canUndo()) << "put aside while another tab is shown";
        if (c.changedByLeaving)
            sheet.setText(1, SheetColumns::UnitPrice, QStringLiteral("12.00"));  // a price applied
        history.forgetChangedParked(sheetOf);
        if (c.recomputedByEntering)
            sheet.setText(1, SheetColumns::Amount, QStringLiteral("99.00"));  // a closing figure
        history.acceptParkedAsTheyStand(sheetOf);
        history.resume(kSheet, sheet);
        EXPECT_EQ(history.canUndo(), c.kept);
        if (c.kept) {
            ASSERT_TRUE(history.Undo(sheet, {}));
            EXPECT_EQ(state(), QStringLiteral("A"));
        }
        sheet.setText(1, SheetColumns::UnitPrice, QString());
        sheet.setText(1, SheetColumns::Amount, QString());
    }
    // A sheet that is gone takes its steps with it.
    snapshot();
    history.park(kSheet, sheet);
    history.forgetChangedParked([](int) -> const grid::GridModel* { return nullptr; });
    history.resume(kSheet, sheet);
    EXPECT_FALSE(history.canUndo());
}

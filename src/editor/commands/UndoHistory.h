#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace grid {
class GridModel;
}

// The undo history of one editor window: whole-sheet snapshots of the sheet shown, each a grid
// file gcl<N> in the unit work's Undo folder. A change takes its snapshot before it changes the
// sheet, so every undo entry holds the state before one change. Undo and Redo each keep the
// state they replace in a new snapshot, so the two walk back and forth over the same states; a
// new change forgets the states undone. The history belongs to the tab shown: leaving a tab puts
// its entries aside with the sheet as it was left, and coming back takes them up again when the
// sheet is still as it was left (a look at the fee tab loses no step), and forgets them when
// anything changed it meanwhile (an entry would undo that change too). What the tab entered
// recomputes on a sheet put aside (its closing rows, its sums, its prices brought up to date) is
// no edit of it: the sheet as the recomputation leaves it counts as the sheet as it was left.
// Saving the unit work deletes the Undo folder; entries whose file went are dropped, so the
// history never offers a step it cannot restore.
namespace editor {

// Where the sheet was when a snapshot was taken: the top visible row, the current row and column.
struct UndoPlace {
    int topRow = -1;
    int row = -1;
    int col = -1;
};

class UndoHistory {
public:
    static constexpr int kMaxEntries = 20;

    // `folder` gives the Undo folder each time it is needed (it follows the unit work).
    explicit UndoHistory(std::function<QString()> folder);
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // The number of the last snapshot taken (mlUndoNo): 0 at first, never lowered.
    qint32 lastNumber() const { return m_number; }
    // The entries ("N;TopRow;Row;Col"), oldest first (mcolUndo, mcolRedo).
    const QStringList& undoEntries() const { return m_undo; }
    const QStringList& redoEntries() const { return m_redo; }
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    // <Undo folder>/gcl<N>.
    QString snapshotPath(qint32 number) const;

    // SaveUndoInfo: a snapshot of the grid as it is now, before a change. Makes the Undo folder
    // when it is missing; forgets the redo entries; keeps the newest kMaxEntries. Throws AppError
    // when the snapshot cannot be written; the lists are then as before.
    void SaveUndoInfo(const grid::GridModel& grid, const UndoPlace& place);

    // Undo: the grid back to the newest undo entry, whose place is returned; the state replaced
    // becomes the newest redo entry. Nothing when there is no entry (nullopt). Throws AppError
    // when a snapshot cannot be written or read; the grid is then as before.
    std::optional<UndoPlace> Undo(grid::GridModel& grid, const UndoPlace& current);
    // Redo: the same the other way.
    std::optional<UndoPlace> Redo(grid::GridModel& grid, const UndoPlace& current);

    // ClearUndoinfo: both lists empty, their snapshot files deleted; the numbering goes on.
    void ClearUndoinfo();

    // Leaving the tab `key`: the lists are put aside with a copy of its sheet, and are empty
    // until a tab is taken up.
    void park(int key, const grid::GridModel& sheet);
    // Entering the tab `key`: the lists put aside for it come back when its sheet is as it was
    // left, else they are forgotten with their files; any other lists are cleared first.
    void resume(int key, const grid::GridModel& sheet);

    // The sheet of a key put aside, or nullptr when the key has none now.
    using SheetOfKey = std::function<const grid::GridModel*(int key)>;
    // After the tab left has done its leaving steps (which apply what was typed on it, such as a
    // material price, to the sheets): the entries put aside for a sheet that is no longer as it
    // was left are forgotten with their files.
    void forgetChangedParked(const SheetOfKey& sheetOf);
    // After the tab entered has done its entering steps (recomputations only): the sheets put
    // aside count as left as they stand now.
    void acceptParkedAsTheyStand(const SheetOfKey& sheetOf);

    // Drops the entries whose snapshot file is gone (a save deleted the Undo folder). True when
    // any was dropped.
    bool DropLostEntries();

    // A change that failed half-way: the grid back to the snapshot the change took, and that
    // entry forgotten. Throws AppError when the snapshot cannot be read.
    void RollBack(grid::GridModel& grid);

    // The parts of an entry text; nullopt when it is not one.
    static std::optional<std::pair<qint32, UndoPlace>> parseEntry(const QString& entry);

private:
    QString takeSnapshot(const grid::GridModel& grid, const UndoPlace& place);
    void restore(const QString& entry, grid::GridModel& grid) const;
    void removeFile(const QString& entry) const;
    void keepNewest(QStringList& list) const;

    struct Parked {
        QStringList undo;
        QStringList redo;
        std::unique_ptr<grid::GridModel> sheet;
    };
    void forget(Parked& parked) const;

    std::function<QString()> m_folder;
    qint32 m_number = 0;
    QStringList m_undo;
    QStringList m_redo;
    std::map<int, Parked> m_parked;
};

}  // namespace editor

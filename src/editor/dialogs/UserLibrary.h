#pragma once
#include <QString>

#include "platform/grid/GridModel.h"

// The user's own item libraries that outlive every unit work (UserBC of the supplementary items,
// UserQT of the other items, UserSBK of the equipment and after-tax items), and what their panes
// share with the working grids beside them: the row commands with each grid's renumbering, copy
// and paste, adding a working row into the first blank library row, saving and loading a grid
// through the file dialog, and where the Enter key takes the cursor.
namespace dialogs {

// How the row commands treat one grid.
struct RowRules {
    int moveFirstCol = -1;       // a move exchanges the texts from this column to the last; -1: no moves
    int renumberCol = -1;        // written 1, 2, ... after an insertion, deletion or paste; -1: none
    int keepDataRows = 0;        // a deletion leaves at least this many data rows
    bool firstRowWhenNone = false;  // an insertion without a current row makes row 1 current first
    bool moveRowData = false;    // a move takes the rows' data (the kind of a summary row) along
};

// The row remembered by the last copy, shared by the grids of one dialog. It follows the rows of
// its grid as they are inserted, deleted and moved, and is forgotten with its row or when its grid
// is loaded anew, so that a paste only ever copies the row that was copied.
class CopiedRow {
public:
    void remember(const grid::GridModel* grid, int row);
    void forget();
    const grid::GridModel* grid() const { return m_grid; }
    int row() const { return m_row; }
    bool holds() const { return m_grid != nullptr && m_row > 0; }

    void rowInserted(const grid::GridModel* grid, int row);
    void rowRemoved(const grid::GridModel* grid, int row);
    void rowsExchanged(const grid::GridModel* grid, int a, int b);
    void gridReplaced(const grid::GridModel* grid);

private:
    const grid::GridModel* m_grid = nullptr;
    int m_row = 0;
};

// Writes 1, 2, ... into column col of rows 1 to the last.
void Renumber(grid::GridModel& grid, int col);
// A blank row above the current row, which becomes current; then the renumbering.
bool InsertRow(grid::GridModel& grid, const RowRules& rules, CopiedRow* copied = nullptr);
// Removes the current data row (while more data rows than keepDataRows remain); renumbers.
bool DeleteRow(grid::GridModel& grid, const RowRules& rules, CopiedRow* copied = nullptr);
// Exchanges the texts of the rule's columns between `row` and the row above (direction 1) or
// below (2) and makes that row current. Up on row 1 and down on the last row do nothing.
bool MoveRow(grid::GridModel& grid, const RowRules& rules, int row, int direction, CopiedRow* copied = nullptr);
// The current row is remembered.
void CopyRow(const grid::GridModel& grid, CopiedRow& copied);
// Columns 1 to the last of the copied row (in whichever grid it was copied) into the current row
// of `grid`, when the copied row lies between row 1 and the row before its grid's last and a data
// row is current; then renumbers. False when nothing was pasted.
bool PasteRow(grid::GridModel& grid, const RowRules& rules, const CopiedRow& copied);

// Adds working row `row` to the library: columns 1 to the library's last go into the first
// library row whose name (column 2) is empty. Nothing when the working row has no name or the
// library has no blank row. Returns the library row, or -1.
int AddToLibrary(const grid::GridModel& working, int row, grid::GridModel& library);

// The outcome of a save-as or load through the file dialog.
enum class FileOutcome { Done, Cancelled, EmptyName, Failed };
inline const QString kSaveAsCaption = QStringLiteral("另存为...");
inline const QString kLoadCaption = QStringLiteral("调用...");
inline const QString kEmptyFileName = QStringLiteral("文件名不能为空！");

// Asks for a file (proposed name in `folder`) and saves the grid whole to it, or loads the grid
// whole from it (no layout applied, nothing recomputed). An empty name is told as "文件名不能为空！";
// a cancel says nothing; a file that cannot be written or is no grid file is named in a message
// and the grid stays as it was.
FileOutcome SaveGridAs(const grid::GridModel& grid, const QString& folder, const QString& proposedName);
FileOutcome LoadGridFrom(grid::GridModel& grid, const QString& folder, const QString& proposedName);

// Saves a grid whole to its file through a temporary file and a rename. A failure is told once,
// naming the file, and leaves the old file as it was. True when written.
bool WriteGridOrTell(const grid::GridModel& grid, const QString& path);

// One user library: its file in the user-data folder, its layout and its row rules.
class UserLibrary {
public:
    enum class Kind { BC, QT, SBK };

    UserLibrary(Kind kind, const QString& userDataFolder);

    Kind kind() const { return m_kind; }
    grid::GridModel& grid() { return m_grid; }
    const grid::GridModel& grid() const { return m_grid; }
    QString path() const;
    QString folder() const { return m_folder; }
    // The file name proposed by save-as and load, the library's own.
    QString fileName() const;
    RowRules rules() const;

    // The pane as a missing file leaves it, laid out.
    void makeFresh();
    // Reads the file when it exists (else makeFresh), then applies the library's layout where it
    // has one (UserBC and UserQT; UserSBK keeps the file's own). A file that is no grid file is
    // named in a message and the pane starts fresh.
    void read();
    // Writes the pane whole, blank rows included; see WriteGridOrTell.
    bool write() const;

private:
    Kind m_kind;
    QString m_folder;
    grid::GridModel m_grid;
};

// Where the Enter key takes the cursor of a cell being edited, by grid.
enum class EnterGrid { Supplementary, OtherItemsLibrary, EquipmentPage, EquipmentLibrary };
struct EnterTarget {
    int row = -1;
    int col = -1;
    bool appendRow = false;  // a blank row is appended first
};
// row, col: the cell that was edited; text: what was entered.
EnterTarget EnterTargetOf(EnterGrid which, const grid::GridModel& grid, int row, int col, const QString& text);

}  // namespace dialogs

#pragma once
#include <QChar>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace grid {
class GridModel;
}

// The rules the grids of the editor apply while the user works in them: whether an edit may
// start in a cell and with which in-cell list, what Enter, Down and the keypad's plus and minus
// do, which typed characters are rewritten, what the item pane and the guides show for a row,
// and the texts of the status pane and the scroll tip. Headless: the editor window asks these
// and carries the answers out on its widgets.
namespace editor {

// What the start of an edit depends on besides the cell.
struct EditState {
    qint32 pricingMode = 2;  // 1 norm mode, 2 bill mode
    int unitDisplay = 2;     // 1 base units (column 7 typed), 2 norm units (column 8 typed)
    bool billLocked = false; // column data 3 of the sub-item sheet; governs both sheets
};

// The list a column offers while it is edited.
enum class EditList {
    Keep,        // the column's list stays as it is
    None,        // plain typing (the empty list)
    Units,       // "|" and each unit name and "|" (FillUnitComboList)
    TextButton,  // "|...": a text cell with a button
};

// The answer for one cell about to be edited.
struct StartEdit {
    bool allowed = true;
    bool codeEditor = false;     // the code is typed in the code editor laid over the cell, not in the grid
    bool hideFloating = false;   // the floating editors and lists are hidden first
    EditList list = EditList::Keep;
    bool button() const { return list == EditList::TextButton; }
};

// The start-edit rule of every editor grid but the information and materials grids (which have
// their own): grid index 2 and 3 the sheets, 4 the other items, 6 the fees.
StartEdit StartEditRule(const grid::GridModel& grid, int gridIndex, int row, int col, const EditState& state);

// In bill mode, while the bill is locked, a top-level row with a code cannot be edited.
bool IsLockedBillRow(const grid::GridModel& sheet, int row, const EditState& state);

// ---- keys ----

// The virtual key codes the rules test.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyPadPlus = 107;
inline constexpr int kKeyPadMinus = 109;

// A row command a key runs (through the window's row commands, with their undo snapshots).
enum class KeyRowCommand { None, AddNodeRow, DeleteRow };

// What a key does.
struct KeyOutcome {
    bool consumed = false;           // the key goes no further
    int rowsAdded = 0;               // empty rows appended at the end of the grid
    int addedLevel = 0;              // their grid outline level; each is an outline node
    KeyRowCommand command = KeyRowCommand::None;
    int commandRow = -1;
    int targetRow = -1;              // the cursor goes there after the key (-1: it stays)
    int targetCol = -1;
    bool startEdit = false;          // and the grid's own editor opens there
};

// A key going down on the grid, outside a cell editor, with the cursor in `row`.
KeyOutcome GridKeyDown(const grid::GridModel& grid, int gridIndex, int row, int keyCode);

// A key going down in the cell editor of (row, col). The cell's stored text, not the editor's,
// decides about the keypad plus.
KeyOutcome EditKeyDown(const grid::GridModel& grid, int gridIndex, int row, int col, int keyCode, qint32 pricingMode);

// A character typed into the cell editor of (row, col).
struct CharOutcome {
    QChar ch;                         // the character typed; null: dropped
    bool insertRowBelow = false;      // other items "+": an empty row at row + 1, the cursor into it
    bool removeOrEmptyRow = false;    // other items "-": the row removed, or emptied when it is the only one
    int targetRow = -1;
    int targetCol = -1;
};
CharOutcome EditKeyPress(const grid::GridModel& grid, int gridIndex, int row, int col, QChar ch);

// Carries out a character outcome's row change on the other-items grid (the cursor included).
void ApplyOtherItemsChar(grid::GridModel& grid, int row, const CharOutcome& outcome);

// Appends the outcome's empty rows, each an outline node of its level with the level text in the
// sheets' level column.
void AppendKeyRows(grid::GridModel& grid, int gridIndex, const KeyOutcome& outcome);

// ---- row change: the item pane and the guides ----

// The guide a row is looked up in.
enum class GuideKind { None, Bill, Norm, MainMaterial };

struct GuideTarget {
    GuideKind kind = GuideKind::None;
    QString code;  // the text the guide searches
};

// The guide and code of a sheet row: a bill item with a record by the first 9 characters of its
// code; a norm with a record by volume-item or volume-chapter-item (a supplementary norm, whose
// code holds "B", by its code); a main material or explanation, when the main norm system shows
// main materials, by its code without the three-character prefix. Other rows: none.
GuideTarget RowGuide(const grid::GridModel& sheet, int row, bool mainMaterialGuide);

// The layout and fill of the item pane for a row.
enum class PaneLayout { Bill, Norm };
enum class PaneFill { Empty, NormResources, OwnConversions, MainMaterial, Characteristics };
struct PaneContent {
    PaneLayout layout = PaneLayout::Norm;
    PaneFill fill = PaneFill::Empty;
    bool fees = false;         // the fee page is filled too
    bool moveGuides = true;    // false: the guides stay as they were
};
PaneContent RowPane(const grid::GridModel& sheet, int row, qint32 pricingMode);

// The status pane of the current row: "当前行：" and the row number.
QString CurrentRowText(int row);
// The tip of a row while the scroll bar is dragged: " 第 " row "行: " code and name.
QString ScrollTipText(const grid::GridModel& grid, int row);

// Quantity columns: the grid's editor opens as soon as the cursor enters one.
bool IsQuantityEntryColumn(int col);

}  // namespace editor

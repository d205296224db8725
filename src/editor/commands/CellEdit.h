#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "editor/commands/CellEditHooks.h"

struct PrjWindowInfo;
namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The editor's one handler of a finished cell edit (vsfEdit_AfterEdit), headless: it turns what
// was typed into a grid into its consequences. On the two sheets a quantity, expression or content
// ratio gives the row's quantity in norm units, keeps the content ratios of a bill in step,
// reprices the row and the sums and hands a norm's quantity on to its main materials and offers;
// a name can make a title row; a unit price reprices and moves on to the next code. The other
// items, materials and fee grids recompute as typed; the information grid is handled by
// editor::InfoGridEdits. Code entry and the importers call the handler for the rows they wrote.
//
// Every accepted edit marks the unit work changed. A step that fails is told once, naming the
// row (during an import run, once for the whole run), and the later steps leave the row alone.
// The handler takes no undo snapshot: the window takes the snapshot of a typed quantity as the
// edit is committed, so that it holds the sheet before the edit.
namespace editor {

struct CellEditContext {
    // The grid of an index (1 information ... 6 fees); nullptr for one that does not exist.
    std::function<grid::GridModel*(int index)> grid;
    // The window record whose change flags the handler sets (none: not kept).
    PrjWindowInfo* record = nullptr;
    qint32 pricingMode = 2;  // 1 norm mode, 2 bill mode
    int unitDisplay = 2;     // 1 base units, else norm units
    long mainSystemCode = 0;  // the unit work's own norm system
    int mainSystemIndex = 0;
    // The editor's current norm system, set from an edited norm row.
    std::function<void(long code, int index)> setCurrentSystem;
    // Settings by number. Unset: editor::setting.
    std::function<long(int id)> setting;
    // The position of a norm system by code, and its connection opened. Unset: the editor's.
    std::function<int(long code)> normSystemPosition;
    std::function<db::Connection*(int index)> openNormSystem;
    // What the edited cell held before a typed edit went in (unset: a row another routine wrote,
    // which is handled as new). A quantity cell of the sheets left with the text it had (the
    // cursor passing through it) changes nothing; one typed again as the same quantity is
    // written in the quantity format and repriced, and offers nothing.
    std::optional<QString> textBefore;
};

// Settings the handler reads.
inline constexpr int kSettingNoOffers = 10;         // not 0: no offers after a quantity
inline constexpr int kSettingNoMainMaterials = 11;  // not 0: no main-material rows inserted

// The text of a failed step: %1 the row, %2 what went wrong.
inline const QString kCellEditFaultText = QStringLiteral("第%1行的修改未能全部完成：%2");

// The text of a typed number, or of an amount it would give, beyond what a cell can hold.
inline const QString kValueOutOfRangeText = QStringLiteral("数值超出范围，不能输入！");

// Checks a text typed into a cell before it is written: a number that is not finite, that lies
// beyond the amounts a cell can hold, or that would make the row's amount do so, is refused. Returns
// the message to show (empty when the text is accepted). Index, Row and Col as for the handler.
QString RefusedCellText(int Index, int Row, int Col, const QString& text, const CellEditContext& ctx);
// The check of RefusedCellText as an edit is validated: a refused text is told and the edit
// cancelled, so the cell keeps its old value. True when the text was refused.
bool vsfEdit_ValidateEdit(int Index, int Row, int Col, const QString& text, const CellEditContext& ctx);

// The handler: Index the grid, Row and Col the edited cell.
void vsfEdit_AfterEdit(int Index, int Row, int Col, const CellEditContext& ctx, const CellEditHooks& hooks);

// Checks a text typed into a quantity cell of the sheets (expression, quantity or content ratio)
// before it goes in: a malformed expression or a division by zero is refused after the
// evaluator's own message ("表达式非法!", "除数为0!"), and the cell keeps its value. A content
// ratio typed as an expression goes in as its value. True when the text may go in.
bool AcceptTypedQuantity(int col, QString& text);

// How a text that went into a quantity cell of the sheets (7 expression, 8 quantity, 9 content
// ratio) compares with what the cell held: the same text, another text of the same quantity
// ("95" over "95.00", "90+5" over "95"), or a new quantity.
enum class QuantityChange { SameText, SameQuantity, New };
QuantityChange CompareQuantityText(int col, const QString& before, const QString& after);

// The multiple written after "*" in a code (may be negative); 1 when there is none.
double codeMultiple(const QString& code);

// The quantity of a typed expression in norm units: the evaluated text, divided by the unit's
// factor under base units (a factor of 0 divides nothing).
double quantityInNormUnits(double typedValue, const QString& unit, int unitDisplay);

}  // namespace editor

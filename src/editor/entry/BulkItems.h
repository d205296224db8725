#pragma once
#include <QString>

// Standard items placed in bulk on the current sheet of an entry core: the building over-height
// increase norms (norm system code 3) and the explanation coefficients of the main norm system,
// each inserted for a scope and cleared again by code.
namespace editor {

class EntryCore;

// The scope of an insertion. Bill mode: the current bill item, every bill item, the selected
// bill items, the bill items of the current title (over-height items only); norm mode: before the
// first subtotal at or below the current row, before every subtotal, before every subtotal from
// the current row down.
enum class BulkScope : long { Current = 0, All = 1, Selected = 2, CurrentTitle = 3 };

// Inserts norm SendCode of norm system 3, quantity 1, at every target of the scope. Bill mode
// recalculates the sheet afterwards; a bill-mode title scope without a title above the current
// row shows "未找到标题行！" and changes nothing. Failures end it silently.
void PutJXDE(EntryCore& core, long SendKind, const QString& SendCode);
// The same for explanation item SendCode (D_ZC.SysCode) of the main norm system.
void PutSMXS(EntryCore& core, long SendKind, long SendCode);
// Deletes every norm row (level 1) whose code is SendCode, with the main-material rows under it;
// the sheet is recalculated when anything went.
void ClearJXDE(EntryCore& core, const QString& SendCode);
// Deletes every explanation row whose code is SendCode ("说明-" and the system code); the sheet
// is recalculated when anything went.
void ClearSMXS(EntryCore& core, const QString& SendCode);

}  // namespace editor

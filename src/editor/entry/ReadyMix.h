#pragma once
#include <QString>

namespace grid {
class GridModel;
}
struct PrjWindowInfo;

// Commercial (ready-mix) concrete and mortar on the norm rows of a sheet, and whether a typed
// norm may carry the mark "'" at all. The flag lives in column 1 of a norm row ("1" concrete, "2"
// mortar), made visible by marks in the name and, for concrete, by a "'" at the end of the code;
// the resource analysis reads the flag. Nothing is repriced here.
namespace editor {

// The rows Makeconcret and MakeSPSJ look at.
namespace ReadyMixScope {
inline constexpr int CurrentRow = 1;
inline constexpr int MarkedRows = 2;
inline constexpr int AllRows = 3;
}  // namespace ReadyMixScope

// Makeconcret: SendSetupKind 1 sets commercial concrete, any other value cancels it, on the norm
// rows (level 1) of SendType's scope that qualify by their flag and name. `sheet` is the sheet of
// the tab shown, nullptr when the tab shown is not a sheet: then nothing happens at all. Otherwise
// the record's analysis, summary and changed flags are set, whatever rows changed.
// Cancelling gives the name back the word that setting replaced ("现浇" or "细石", as the norm's
// own name in its norm system has it; "现浇" when that name cannot be read); mainSystemID is the
// norm system of rows whose column 2 is empty. Errors end it silently; rows changed stay changed.
void Makeconcret(grid::GridModel* sheet, PrjWindowInfo& record, int SendSetupKind, int SendType, long mainSystemID);

// MakeSPSJ: the same for commercial mortar ("[商浆]" after the name; the code is not changed).
void MakeSPSJ(grid::GridModel* sheet, PrjWindowInfo& record, int SendSetupKind, int SendType);

// CheckSpecialDE: whether the norm typed at `row` of `sheet` may be marked as ready-mix concrete,
// class 3-4 timber or plywood deduction: its name in its norm system (column 2 of the row, else
// curSystemID) begins with "C" (either case) or holds "胶合板模", "细石", "制作", "安装" or "安执".
// The code is the code box's text cut down to the bare norm code (no multiple, nothing after
// the item's digits); a text without "-" is never eligible, nor is a row of norm system 10.
// A database failure is shown (stop icon) and gives false.
bool CheckSpecialDE(const grid::GridModel& sheet, int row, const QString& codeBoxText, long curSystemID);

// The bare norm code CheckSpecialDE looks up: without a multiple ("*" after the first character
// and what follows the last one), and after the last "-" only the digits that follow it.
QString bareNormCode(const QString& code);

}  // namespace editor

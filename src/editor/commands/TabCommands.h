#pragma once
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace grid {
class GridModel;
}
namespace ui {
class CommandBars;
}

// The commands of the editor's tab bars that work on the sheets and the bars themselves, without
// a screen: the sub-item sheet's switches, the other items' marker rows and remarks, the unit
// symbols, what the norm finder and the norm information viewer are handed, and the editing
// menu's tools per pricing mode.
namespace editor {

struct RegionInfo;

// ---- the sub-item sheet's switches (bar 1) ----------------------------------------------------

// The bill standard (0 the 2003, 1 the 2008, 2 the 2013 edition): the check mark moves to its tool
// of mnuQDType, FBQDType names it and column data 2 of the sub-item sheet holds it. What follows
// (the other-items list, the bill guide) is the caller's.
void SwitchBillStandard(ui::CommandBars& bar, grid::GridModel& subItems, int edition);
// The calculation type: forward (正算) shows the content ratio (column 9, 850 twips) of both
// sheets and sets their column data 9 to 1, reverse (反算) hides it and sets 0.
void SwitchCalculationType(ui::CommandBars& bar, grid::GridModel& subItems, grid::GridModel& measures, bool forward);
// The bill lock follows the tool's mark: a click locks an unlocked bill and unlocks a locked one.
// Returns whether the bill is locked now.
bool SwitchBillLock(ui::CommandBars& bar, grid::GridModel& subItems);

inline constexpr int kContentRatioWidth = 850;  // twips, column 9 in forward calculation

// ---- the other items (bar 3) ------------------------------------------------------------------

// 小计: the current row becomes a subtotal, or a total right below a subtotal; the cursor moves
// down one row unless the row is the last. Returns the row written.
int QTTotal(grid::GridModel& otherItems);
// 济南备注 applies to a bill-mode unit work of the 2008 or 2013 bill standard.
bool QTBZApplies(qint32 pricingMode, long billStandard);
// Writes the detail-table remarks (column 7) of rows 1 and 3 to 6, of the rows the list has; it
// adds none. Returns how many it wrote.
int QTBZ(grid::GridModel& otherItems);

// ---- unit symbols ---------------------------------------------------------------------------

// The private-use characters of the superscript units.
inline constexpr char16_t kSquareMetreSign = 0xE008;
inline constexpr char16_t kCubicMetreSign = 0xE001;
inline constexpr char16_t kStandardSquareMetre = 0x33A1;  // "㎡"

// A unit text with its area and volume symbols rewritten: kind 1 to plain "m2"/"m3" (on the
// sheets also "㎡"), any other kind to the superscript signs. Every symbol of the text is
// rewritten; "m2" and "m3" only where no Latin letter stands before them ("mm2" stays).
QString ReplaceUnitSymbols(const QString& unit, int kind, bool sheetGrid);
// The unit columns of the sub-item sheet, of the measure sheet (when given: bill mode) and of
// the materials grid. Returns the number of cells changed.
int ReplaceZF(grid::GridModel& subItems, grid::GridModel* measures, grid::GridModel& materials, int kind);

// ---- the materials tab's base prices (CJDEJ_0 to CJDEJ_7) ----------------------------------

// The base-price code a tool of the menu CJDEJ hands on: CJDEJ_0 the region's own base-price
// code, the others one base-price generation ("Z6", "Z5" ... "Z"); empty for any other key.
QString BasePriceCodeOfTool(const QString& key, const QString& regionBaseCode);

// ---- the norm finder (FBDE) and the norm information viewer ----------------------------------

// The help prefix of a norm system by its number: "HJ" for 1 and 3, "HA" for 5, "SD" for 8.
QString NormHelpPrefix(long systemNumber);

// What the norm finder is handed for the cursor row of the sub-item sheet. Column 2 holds the
// row's SystemCode; it is turned into the system's position in the norm-system table before
// any table is reached.
struct NormFinderInputs {
    QVariantMap properties;  // GetBaseCore ... GetDJCoreCode, GetSystemID, GetSystemCode (when any)
    int position = 0;        // the norm system whose connection the finder reads
    long rowSystem = 0;      // the number in column 2 (0: none), the editor's current-row system
};
NormFinderInputs NormFinderFor(const RegionInfo& region, const grid::GridModel& subItems, long mainSystemCode,
                               int mainPosition, const std::function<int(long systemCode)>& positionOf);

// What the norm information viewer is handed for the cursor row of the sub-item sheet; nothing
// for a row that is no norm, or of a system without a prefix.
struct NormInformationRequest {
    qint64 dmId = 0;  // GetDMID
    QString name;     // GetName: "[code] name"
    QString prefix;   // GetSpre
};
std::optional<NormInformationRequest> FindGZNRInputs(const grid::GridModel& subItems);

// MoveCol: the quantity column of the unit display in force (1 base units: 7, else 8).
int QuantityColumnOfDisplay(int unitDisplay);

// ---- the editing menu per pricing mode (right click on the bill/norm sheet) ----------------

struct ModeTool {
    QString band;
    QString key;
    bool inNormMode;
    bool inBillMode;
};
// The tools of Popmenu and popCreatBB whose visibility follows the pricing mode.
const QList<ModeTool>& ModeTools();
// Shows and hides them for a pricing mode (1 norm mode, any other bill mode).
void ApplyModeTools(ui::CommandBars& mainBars, qint32 pricingMode);

}  // namespace editor

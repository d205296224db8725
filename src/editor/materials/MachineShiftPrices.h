#pragma once
#include <QString>
#include <QStringList>

#include "editor/materials/NormSystemCache.h"

#include <functional>

class QWidget;

// Machine-shift market prices made from their components (生成机械价) and restored to the region
// prices (恢复机械价), on the materials grid of one unit work. The component prices are the unit
// work's page JXCLB, written by the machine-shift price dialog.
namespace materials {

class MaterialsGrid;

// Columns of JXCLB read here.
namespace JXCLBColumns {
inline constexpr int NormBase = 1;   // "zy"
inline constexpr int MaterialId = 2; // "cjid"
inline constexpr int Price = 6;      // "单价"
inline constexpr int Kind = 15;      // "类型": "AA" labour, "TB" working shifts per year, else consumable
}  // namespace JXCLBColumns

// The price of one machine shift from its components: consumables sum quantity x price; labour
// costs p x n x 250 / T shifts a year, rounded to cents, and the sum is rounded again. Without
// working shifts (T = 0) labour is left out and the sum stays unrounded.
double machineShiftPrice(double consumables, double labourPrice, double labourNumber, double shiftsPerYear);

struct MachinePriceOutcome {
    bool failed = false;           // an error ended the run ("重新生成机械价有误!" is the caller's)
    QStringList withoutShifts;     // "code name" of machines with labour but no "TB": left unchanged
    QStringList unrestored;        // RestoreJXPrice: rows that could not be recomputed
    // One text for what the user is told; empty when nothing.
    QString text() const;
};

inline const QString kMachinePriceError = QStringLiteral("重新生成机械价有误!");

// The machine-shift price dialog (机械台班单价生成...): shown modally over an editor window with
// the unit work's base region code; its "计算(&S)" saves JXCLB and calls that window's
// CreatJXDJ2. Set by the dialog's own code when it is built; unset, the tool "CJTB" stays off.
using MachinePriceDialog = std::function<void(QWidget* editor, const QString& baseRegionCode)>;
void setMachinePriceDialog(MachinePriceDialog dialog);
const MachinePriceDialog& machinePriceDialog();

// CreatJXDJ2: without JXCLB nothing happens. Each machine-shift line with components gets the
// price of its components when that is above 0 or equal to its region price; each changed line
// is recomputed with its totals.
MachinePriceOutcome CreatJXDJ2(MaterialsGrid& materials, const QString& workFolder, const NormSystemAccess& systems);
// Every machine-shift line whose market price differs from its region price takes the region price.
MachinePriceOutcome RestoreJXPrice(MaterialsGrid& materials);

}  // namespace materials

#pragma once
#include <QString>
#include <functional>
#include <vector>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// 调用筛砂用工: the sand that a sheet's mortars need, worked out from each qualifying norm row's
// mortar consumption (its norm's consumption lines, or its own conversion file) and the sand
// content of each mortar, and the "3-5-6" screening-labour rows that carry it.
namespace editor {

// Resource IDs that are mortar mixes: 1831..1841 and 1903..1944.
inline constexpr long kMortarIdsFirstLow = 1831;
inline constexpr long kMortarIdsFirstHigh = 1841;
inline constexpr long kMortarIdsSecondLow = 1903;
inline constexpr long kMortarIdsSecondHigh = 1944;
// The mix component whose content per unit of mortar is the sand.
inline constexpr long kSandComponentId = 268;
// The screening-labour norm and the norm system code it is entered with.
inline constexpr const char* kSandScreeningCode = "3-5-6";
inline constexpr long kSandScreeningSystemCode = 1;
// In norm-unit display (unit display 2) an inserted quantity is a tenth of the sum.
inline constexpr long kNormUnitDisplay = 2;
inline constexpr double kNormUnitDivisor = 10;

bool IsMortarMixId(long id);
// The multiple of a row code: the absolute leading number after its first "*" when the "*" is
// not the first character, else 1.
double CodeMultiple(const QString& code);

enum class SandMode { Total = 1, PerItem = 2, ThisItem = 3 };

// One "3-5-6" row to put in: into a new row at `row` (the rows from there move down), with the
// quantity as typed in the unit work's unit display.
struct SandInsertion {
    int row = 0;
    double quantity = 0;
};

struct SandPlan {
    bool ok = true;
    QString error;      // with its "[n行]" when !ok
    double total = 0;   // sand of every row examined
    // In the order to insert: bottom-up, so an insertion never shifts a row still to come.
    std::vector<SandInsertion> insertions;
};

// The connection of the norm system with a system code (sheet column 2), nullptr when there is
// none. It may throw when the system's database cannot be opened.
using NormSystemByCode = std::function<db::Connection*(long systemCode)>;

// Works out the sand of the sheet without changing it. Mode 3 examines `currentRow` only, the
// others every row bottom-up. Each row is read in its own norm system; a norm's consumption lines
// and a mix's sand content are read once each. A missing or empty conversion file or a mix
// without sand adds nothing; any other failure gives !ok naming the row, and no insertion.
SandPlan PlanSandScreening(const grid::GridModel& sheet, SandMode mode, int currentRow, long unitDisplay,
                           const QString& workFolder, const NormSystemByCode& systemOf);

}  // namespace editor

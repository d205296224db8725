#pragma once
#include "editor/pricing/SheetTotals.h"

#include <QString>
#include <functional>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The measure sheet filled from the measure-item library (tables csf / csf_2 of BillMain): one item
// row per library item of the specialties the unit work touches, and a rate row under every item
// that charges a rate for the unit work's project class.
namespace measures {

// What the fill reads of the unit work and of the last sub-item recalculation.
struct MeasureFillInput {
    pricing::SpecialtyTotals specialties;  // per specialty 1..5
    double subItemAmount = 0;              // sum of column 14 of the sub-item sheet
    long ownSpecialty = 0;                 // 1 建筑 2 装饰 3 安装 4 市政 5 园林
    long projectClass = 0;                 // picks the rate field "FL" + class
    int billSpec = 0;                      // 2: table csf_2, codes followed by "001"
    long measureKind = 0;                  // 0 every specialty with work, else the own one only
};

// The editor's steps the fill runs on the rows it writes.
struct MeasureFillSteps {
    std::function<void(grid::GridModel& sheet, int row)> priceRow;  // TotalCurrentPrice
    std::function<void()> finish;                                    // subtotals, recalculation, numbering
};

// The library table of the bill standard.
QString measureTable(int billSpec);

// FillCStovsf: replaces the rows of the previous fill below the last coded item row with the
// library items (SendLY 1: also every item with a non-zero fl), then LoadJSCS and the finish step.
// Database failures reach the caller; rows already inserted stay.
void FillCStovsf(grid::GridModel& sheet, db::Connection& library, const MeasureFillInput& input, int SendLY,
                 const MeasureFillSteps& steps);

// LoadJSCS: a priced rate row under each item of the sheet whose class rate is positive. Any
// failure (such as a missing rate field) ends it; the rows inserted so far stay. Returns false then.
bool LoadJSCS(grid::GridModel& sheet, db::Connection& library, const MeasureFillInput& input,
              const MeasureFillSteps& steps);

// JudgeCS: some level-0 row has a code longer than 8 characters whose characters 3 to 9 are those
// of SendCode.
bool JudgeCS(const grid::GridModel& sheet, const QString& SendCode);

// The base of a rate row for library base "Z", "R" or "RJ" from a specialty's sums, rounded to
// cents; any other base gives 0.
double rateBase(const pricing::SpecialtyTotal& totals, const QString& base);

}  // namespace measures

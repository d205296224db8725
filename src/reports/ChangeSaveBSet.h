#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// Rebuilding one report after its column definitions changed in the report list.
namespace reports {

struct ReportInputs;
struct KindFeeRates;
class ReportDispatch;

// Reads the report list of the bill edition afresh, gives an "S" title of index row `row` the
// specialty (written back into the index), lays the report out, fills its body and saves it as
// PrintData/P_<n>. The new print data is in `printData` afterwards. Throws on any failure; the
// data file is then the one before (it is written whole under a temporary name, then renamed).
void RebuildReport(const ReportInputs& inputs, grid::GridModel& index, int row, KindFeeRates& feeRates,
                   const ReportDispatch& dispatch, grid::GridModel& printData);

}  // namespace reports

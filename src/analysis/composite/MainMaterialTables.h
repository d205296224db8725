#pragma once

namespace grid {
class GridModel;
}

namespace analysis {
class AnalysisSource;
}

// The two analyses that show the main materials of the bill items: with their consumption per
// unit of the bill item under each norm (22 columns, three heading rows), and in a column of
// their own beside installation, auxiliary material and other costs (10 columns, two heading
// rows). Each run first reduces the table to its heading rows.
namespace analysis::composite {

// 工程量清单综合单价分析表(带主材消耗).
void resetConsumptionTable(grid::GridModel& table);
void buildConsumptionTable(const AnalysisSource& source, grid::GridModel& table);

// 工程量清单综合单价分析表(主材分列): from the analysed sheet alone.
void resetSeparateTable(grid::GridModel& table);
void buildSeparateTable(const grid::GridModel& sheet, grid::GridModel& table);

}  // namespace analysis::composite

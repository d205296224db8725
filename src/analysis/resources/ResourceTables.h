#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// The labour, material and machine analysis per bill item (清单带工料机): for every bill item of
// the sub-item sheet the resources one unit of it consumes, with their quantity per unit, market
// price and amount, in one of three formats. Headless: the window shows the grid it fills and
// writes it to a workbook.
//
// 格式一: per bill item a line with its number and "清单项目编码", a line with its name and the codes
// of its norms, a line of column labels, one line per resource summed over the bill's norms, its
// main materials, and 管理费, 利润 and 综合单价 from the sheet.
// 格式二: per bill item one row in the header's columns with its unit price and, in 金额, the total
// of the lines under it: one line per resource record of each norm (equal codes merged into one
// when asked) and its main materials.
// 格式三: 格式一 with 规费 and 税金 at the typed rates and the composite unit price computed from them.
namespace analysis {
class AnalysisSource;
}

namespace analysis::resources {

// The ten columns of the result grid (column 0 and 8, 9 stay empty).
namespace Cols {
inline constexpr int Number = 1;
inline constexpr int Code = 2;
inline constexpr int Name = 3;
inline constexpr int Unit = 4;
inline constexpr int Quantity = 5;
inline constexpr int Price = 6;
inline constexpr int Amount = 7;
inline constexpr int Count = 10;
}  // namespace Cols

enum class Format {
    One = 0,    // 格式一
    Two = 1,    // 格式二
    Three = 2,  // 格式三
};

struct Options {
    Format format = Format::One;
    bool merge = true;  // 清单下同号材机合并 (格式二)
    // Rates in percent (格式三): fees, the social-insurance share of them, tax.
    double feeRate = 6.33;
    double socialRate = 0;
    double taxRate = 3.48;
};

// The header row alone: captions, widths and alignments.
void InitVsfData(grid::GridModel& table);

// Builds the table of the format into `table` (reset to its header row first). False, with the
// message for the user and the table untouched, when the format cannot be built: 格式二 needs the
// resource records of the sub-item sheet, and the analysis holds none.
bool build(const AnalysisSource& source, const Options& options, grid::GridModel& table, QString* message);

// The message of 格式二 over an analysis without records of the sub-item sheet.
QString noRecordsText();

}  // namespace analysis::resources

#pragma once
#include <QString>

#include <functional>

#include "platform/office/GridToExcel.h"

namespace grid {
class GridModel;
}

// The plain workbook of a result grid (PuttoExcel): the grid's rows from its header row on, its
// columns from a first one that have a width, column widths from the grid's twips, one font size,
// text format where the options say (the code column: its digits and leading zeros kept),
// numbers as numbers elsewhere, and thin lines over the table down to three empty rows below it.
// The windows that write such a workbook differ only by these options.
namespace analysis::exporting {

struct PutOptions {
    int firstColumn = 0;
    // Whether the column under this header text (trailing blanks gone) is written as text.
    std::function<bool(const QString& header)> isTextColumn;
    double widthFactor = 0.008;  // twips to the sheet's width unit
    double fontSize = 10;
    int ruledRowsBelow = 3;
    bool border = true;  // thin lines over the table
    bool colours = false;  // the cells' text and background colours carried
    int textWrittenColumn = 0;  // the written column (from 1) that is text whatever its header; 0 none
};

// The option sets of the windows that write such a workbook:
// the bill total-price table and the special quotation: the "项目编码" column stays text;
PutOptions billCodeOptions();
// the key-item screening: as the bill total-price table from grid column 1 on, without lines;
PutOptions keyItemsOptions();
// the resource analysis per bill item: from grid column 1 on, every column as text;
PutOptions resourceAnalysisOptions();
// the self-check and the same-code comparison: the code column "编码" stays text, wherever the
// columns before it put it.
PutOptions dataCheckOptions();

office::XlsxSheet putSheet(const grid::GridModel& grid, const PutOptions& options);
[[nodiscard]] office::GridToExcelResult PuttoExcel(const grid::GridModel& grid, const QString& path,
                                                   const PutOptions& options);

}  // namespace analysis::exporting

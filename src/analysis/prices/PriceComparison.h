#pragma once
#include <QColor>
#include <QString>

#include "analysis/export/PuttoExcel.h"

namespace grid {
class GridModel;
}

// 文件比对: the unit work's sub-item sheet checked row by row against a priced list kept in a
// workbook: code, quantity, unit price and, when asked, a second price. Differences are marked in
// the window's copy of the workbook's sheet, which the user lines up with the sheet by inserting and
// removing rows, and which can be written out as a new workbook. Nothing of the unit work or of
// the chosen workbook changes.
namespace analysis::prices {

// The marks: a differing cell's text red, a row whose quantity or market price differs yellow.
inline const QColor kDifferenceText = QColor(255, 0, 0);
inline const QColor kDifferenceRow = QColor(255, 255, 0);

// The comparison's settings, as the boxes give them (columns counted as the workbook's, 1 being
// sheet column A).
struct ComparisonSettings {
    int codeCol = 2;        // 编码列
    int quantityCol = 5;    // 数量列
    int priceCol = 6;       // 市价列: against the sheet's unit price
    int provincialCol = 0;  // 省价列: against the bill's composite amount; 0 not compared
    int startRow = 1;       // 起始行: the first workbook row compared (0 means 1)
    double threshold = 0.03;
    bool priceTests = true;  // 单价相差>: unticked, neither price is compared
};

// The settings from the texts of the boxes: every value the number the text holds (a text that is
// not a number counts 0), columns and the start row rounded to the nearest whole number (a half to
// the even one). False with the reason when a column is not one of the workbook's (the code,
// quantity and market-price columns must be; the provincial one 0 or one), the start row is
// negative or beyond the workbook, or the threshold is negative or not an amount.
bool readComparisonSettings(const QString& code, const QString& quantity, const QString& price, const QString& provincial,
                            const QString& start, const QString& threshold, bool priceTests, int workbookCols,
                            int workbookRows, ComparisonSettings& out, QString* error);

// InitDataVsf: the window's copy of the sub-item sheet, every row and column, only the compared
// columns shown (sequence, code, name, unit, quantity, unit price, amount, base price, base amount).
void InitDataVsf(grid::GridModel& data, const grid::GridModel& sheet);

// What a run did.
struct ComparisonResult {
    int compared = 0;   // row pairs compared
    int differing = 0;  // workbook rows with at least one difference
    QString error;      // the run was refused: nothing was marked
    bool ok() const { return error.isEmpty(); }
};

// CompareExcel: workbook row i (from the start row) against sheet row i - start + 1, by position.
// Every run starts from clean marks. The code: the texts exactly, but a workbook code of digits
// matches a sheet code of digits with the same value (a code kept in a number cell loses its
// leading zeros). The quantity: any difference. The market price against the sheet's unit
// price and the provincial price against the composite amount: a difference beyond the
// threshold, when the price tests are on. Refused before anything is marked (the old marks stay)
// when the workbook has more rows from the start row on than the sheet has, or a compared
// quantity or price cell holds a text that is no number or a number too large to be an amount.
ComparisonResult CompareExcel(grid::GridModel& excel, const grid::GridModel& data, const ComparisonSettings& settings);

// The marks of every cell cleared.
void clearComparisonMarks(grid::GridModel& excel);

// 增行: an empty row at the current data row, which moves down with the rows below it; 删行: the
// current data row removed. Column 0 shows each row's position again. False, nothing changed,
// without a current data row.
bool insertComparisonRow(grid::GridModel& excel);
bool deleteComparisonRow(grid::GridModel& excel);

// The workbook of the result: grid columns from 1 that have a width, the code column as text, the
// marks carried, ten-point type.
exporting::PutOptions comparisonOptions(int codeCol);

}  // namespace analysis::prices

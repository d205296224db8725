#pragma once
#include <QList>
#include <QString>

#include "platform/office/GridToExcel.h"

namespace grid {
class GridModel;
}

// The printed form of the main-material analyses for a tender (分部分项工程量清单综合单价分析表):
// every grid row (headings included) and visible column cell by cell, the heading rows merged
// across and then down, text-format columns that keep codes as written, thin lines and wrapped
// text down to a few empty rows below the table, widths from the grid's twips, 9-point font, A4,
// the heading rows repeated on every page, and the tender's header and footer texts. Money and
// quantity columns arrive as numbers.
namespace analysis::composite {

struct TenderForm {
    QList<int> textColumns;  // sheet columns (1 = A) formatted as text below the headings
    bool landscape = false;
    int formattedColumns = 0;  // columns A.. given widths, font, lines; the last one centred
    int ruledRowsBelow = 3;    // empty ruled rows below the last written row
    QString unitWorkName;
};

// The two forms.
TenderForm consumptionForm(const QString& unitWorkName);  // with main-material consumption
TenderForm separateForm(const QString& unitWorkName);     // main materials in their own column

office::XlsxSheet tenderSheet(const grid::GridModel& grid, const TenderForm& form);
[[nodiscard]] office::GridToExcelResult writeTenderWorkbook(const grid::GridModel& grid, const QString& path,
                                                            const TenderForm& form);

}  // namespace analysis::composite

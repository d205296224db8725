// The file comparison's workbook: the input as an .xlsx (or, by its first byte's low bit, an .XLSX)
// whose sheets are listed and read as the comparison window mirrors them, then compared with a
// small sub-item sheet at the window's settings and from a later start row, rows inserted and
// removed, and the result written. Workbooks of the .xls format go through the reader program
// and have their own target.
#include "FuzzSupport.h"

#include "analysis/export/PuttoExcel.h"
#include "analysis/prices/PriceComparison.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"
#include "platform/office/SheetSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace P = analysis::prices;
    if (size == 0)
        return 0;
    fuzz::answerBoxes();
    const QString path = fuzz::writeInput(fuzz::scratch() + ((data[0] & 1) ? QStringLiteral("/报价.XLSX") : QStringLiteral("/报价.xlsx")),
                                          fuzz::bytesOf(data + 1, size - 1));
    if (office::sourceKindOf(path) != office::SourceKind::Xlsx)
        return 0;
    QString error;
    const QStringList sheets = office::sourceSheets(path, &error);
    if (sheets.isEmpty())
        return 0;
    grid::GridModel excel;
    if (!office::loadSource(path, 0, excel).isEmpty() || excel.rows() > 5000 || excel.cols() > 200)
        return 0;
    grid::GridModel sheet;
    sheet.setCols(SheetColumns::Count);
    sheet.setRows(std::max(1, excel.rows()));
    sheet.setFixedRows(1);
    for (int r = 1; r < sheet.rows(); ++r) {
        sheet.setText(r, SheetColumns::Code, QStringLiteral("0101010010%1").arg(r));
        sheet.setText(r, SheetColumns::Quantity, QString::number(r));
        sheet.setText(r, SheetColumns::UnitPrice, QStringLiteral("12.50"));
    }
    grid::GridModel copy;
    P::InitDataVsf(copy, sheet);
    for (const QString& start : {QStringLiteral("0"), QStringLiteral("2")}) {
        P::ComparisonSettings settings;
        if (!P::readComparisonSettings(QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), start,
                                       QStringLiteral("0.03"), true, excel.cols() - 1, excel.rows() - 1, settings, &error))
            continue;
        (void)P::CompareExcel(excel, copy, settings);
    }
    excel.setCurrentCell(std::min(1, excel.rows() - 1), 0);
    P::insertComparisonRow(excel);
    P::deleteComparisonRow(excel);
    (void)analysis::exporting::PuttoExcel(excel, fuzz::scratch() + QStringLiteral("/结果.xlsx"), P::comparisonOptions(2));
    return 0;
}

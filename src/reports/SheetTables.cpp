/*
 * Enters five groups of report bodies into one dispatch and checks column definitions for the
 * bodies. A failed check throws AppError 9 through refuse(), so code after a check can rely on the
 * column.
 */
#include "reports/SheetTables.h"

#include "reports/SheetCopy.h"

#include "foundation/AppError.h"
#include "foundation/NumberText.h"
#include "platform/grid/GridModel.h"

#include <QRegularExpression>

namespace reports {

namespace {

[[noreturn]] void refuse(int cols, const QString& tableCode, int printCol, const QString& why)
{
    // Each arg() fills the lowest marker still open, so table, column, reason and count must keep
    // this order.
    throw AppError(9, QStringLiteral("FillPrintData"),
        QStringLiteral("报表 %1 的列定义不足：第 %2 列%3（共 %4 列），请检查报表的列定义。")
            .arg(tableCode)
            .arg(printCol)
            .arg(why)
            .arg(cols));
}

[[noreturn]] void refuse(const SheetCopy& copy, const QString& tableCode, int printCol, const QString& why)
{
    refuse(copy.cols(), tableCode, printCol, why);
}

}  // namespace

void registerSheetTables(ReportDispatch& dispatch)
{
    registerTitledSheetTables(dispatch);
    registerMeasureBillTables(dispatch);
    registerPriceDifferenceTables(dispatch);
    registerBudgetTable(dispatch);
    registerMergedTitleLists(dispatch);
}

void requireColumn(const SheetCopy& copy, const QString& tableCode, int printCol)
{
    // Print columns count from 0: a table of 12 columns has 0 to 11, and asking for 12 is refused.
    if (printCol >= copy.cols())
        refuse(copy, tableCode, printCol, QStringLiteral("不存在"));
}

void requirePrintColumn(const QString& tableCode, int printCol, int cols)
{
    if (printCol >= cols)
        refuse(cols, tableCode, printCol, QStringLiteral("不存在"));
}

void requireMapped(const SheetCopy& copy, const QString& tableCode, int printCol)
{
    // Must come first, because sourceColumn() indexes its vector without a range check.
    requireColumn(copy, tableCode, printCol);
    if (copy.sourceColumn(printCol) <= 0)
        refuse(copy, tableCode, printCol, QStringLiteral("没有对应的页面列"));
}

void requirePageColumn(const SheetCopy& copy, const QString& tableCode, int printCol)
{
    requireColumn(copy, tableCode, printCol);
    // The whole text has to be an unsigned number: "0", " 12 " and "3." pass, while an empty text,
    // "-1" and "4a" are refused. requireMapped() differs on two of these: it refuses "0" and takes
    // "4a" as 4.
    static const QRegularExpression number(QStringLiteral("^\\s*\\d+(\\.\\d*)?\\s*$"));
    const QString data = copy.columnDataText(printCol);
    if (!number.match(data).hasMatch())
        refuse(copy, tableCode, printCol, QStringLiteral("没有对应的页面列"));
}

QString plainNumber(double value)
{
    return modFuction::PlainNumber(value);
}

}  // namespace reports

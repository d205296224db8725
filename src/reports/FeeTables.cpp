#include "reports/FeeTables.h"

#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/ReportInputs.h"
#include "reports/SheetCopy.h"
#include "reports/SummaryTables.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

namespace reports {

namespace {

namespace F = FeeColumns;

const QString kTotalLabel = QStringLiteral("合 计");

// B5: the name with its base and rate.
QString nameWithBaseAndRate(const SheetCopy& copy, int r)
{
    const QString name = copy.pageText(r, F::Name);
    const QString rate = copy.pageText(r, F::Rate);
    const QString base = copy.pageText(r, F::BaseText);
    if (!rate.isEmpty())
        return name + QStringLiteral("  (") + base + QStringLiteral(")×") + rate;
    if (!base.isEmpty())
        return name + QStringLiteral("  ") + base;
    return name;
}

bool hasLongName(const SheetCopy& copy, int r)
{
    return copy.pageText(r, F::Name).size() >= 2;
}

// The fee sheet copy and its variants: which rows are listed, and what each adds to a row.
enum class FeeTable { Copy, Renamed32, Numbered, BaseAndRate };

void feeSheet(SheetCopy& copy, FeeTable table)
{
    for (int r = 1; r < copy.pageRows(); ++r) {
        if (table != FeeTable::Numbered && !hasLongName(copy, r))
            continue;
        copy.takeRow();
        switch (table) {
        case FeeTable::Copy:
            copy.copyColumns(r);
            break;
        case FeeTable::Renamed32:
            copy.copyColumns(r);
            if (copy.out().text(copy.bodyRow(), 0) == QStringLiteral("3.2"))
                copy.put(1, QStringLiteral("  专业工程暂估价"));
            break;
        case FeeTable::Numbered:
            for (int c = 1; c < copy.cols(); ++c)
                if (const int source = copy.sourceColumn(c))
                    copy.put(c, copy.pageText(r, source));
            copy.put(0, QString::number(copy.taken()));
            break;
        case FeeTable::BaseAndRate:
            copy.put(0, copy.pageText(r, F::Number));
            copy.put(1, nameWithBaseAndRate(copy, r));
            copy.put(2, copy.pageText(r, F::Rate));
            copy.put(3, copy.pageText(r, F::Amount));
            break;
        }
    }
}

// B13: the rows whose remark carries a capital "G"; G1 and G2 add to the total. A tender bill of
// 2008 or 2013 carries no amounts: print columns 0 to 3 only, and no total amount.
void statutoryFees(SheetCopy& copy)
{
    const ReportInputs& in = copy.inputs();
    int last = copy.cols() - 1;
    if ((in.billSpec == 1 || in.billSpec == 2) && in.budgetKind == 1)
        last = std::min(last, 3);
    double sum = 0;
    for (int r = 1; r < copy.pageRows(); ++r) {
        const QString remark = copy.pageText(r, F::ColName);
        if (!remark.contains(QLatin1Char('G')))
            continue;
        QString trimmed = remark;
        while (trimmed.endsWith(QLatin1Char(' ')))
            trimmed.chop(1);
        if (trimmed == QStringLiteral("G1") || trimmed == QStringLiteral("G2"))
            sum += copy.pageNumber(r, F::Amount);
        copy.takeRow();
        for (int c = 0; c <= last; ++c) {
            const int source = copy.sourceColumn(c);
            if (!source)
                continue;
            QString text = copy.pageText(r, source);
            if (c == 4)
                text.remove(QLatin1Char('%'));
            copy.put(c, text);
            if (c == 0)
                copy.put(0, remark.mid(1));
        }
    }
    copy.takeRow();
    copy.put(0, QString());
    copy.put(2, kTotalLabel);
    // A table without print column 5 has no column for the total amount.
    if (last > 3 && copy.cols() > 5)
        copy.put(5, modFuction::FormatNumber(sum, in.amountFormat));
}

// FY_T: one line per fee class that carries work, its total cost and, with a building area, its
// cost per square metre; a closing total line. A missing TotalFY gives no body rows, like any
// missing page.
void feeClassSummary(FillContext& context)
{
    const grid::GridModel* page = context.pages.page(QStringLiteral("TotalFY"));
    if (!page)
        return;
    namespace T = TotalFYColumns;
    SheetCopy copy(context, *page);
    grid::GridModel& out = copy.out();
    out.setRows(out.rows() + 1);  // every class of the page, row 0 included, and the total line
    const ReportInputs& in = context.inputs;
    const double area = in.buildingArea;
    const auto perArea = [&](double value) {
        return area > 0 ? modFuction::FormatNumber(value / area, QStringLiteral("0.00")) : QString();
    };
    double sum = 0;
    for (int r = 0; r < page->rows(); ++r) {
        if (copy.pageNumber(r, T::DirectCost) == 0 && copy.pageNumber(r, T::MeasureCost) == 0)
            continue;
        const double cost = copy.pageNumber(r, T::TotalCost);
        copy.takeRow();
        copy.put(0, QString::number(copy.taken()));
        copy.put(1, copy.pageText(r, T::ClassName));
        copy.put(2, modFuction::FormatNumber(cost, in.amountFormat));
        copy.put(3, perArea(cost));
        sum += cost;
    }
    copy.takeRow();
    copy.put(0, QString());
    copy.put(1, kTotalLabel);
    copy.put(2, modFuction::FormatNumber(sum, in.amountFormat));
    copy.put(3, perArea(sum));
    copy.finish();
}

struct FeeRoute {
    const char* code;
    FeeTable table;
};

const FeeRoute kFeeTables[] = {
    {"B5", FeeTable::BaseAndRate},
    {"B57", FeeTable::Numbered},
    {"B551", FeeTable::Renamed32},
};

}  // namespace

void FillFYData(FillContext& context, const QString& tableCode, const QString& dataKind)
{
    if (isSummaryTable(tableCode)) {
        FillSummaryData(context, tableCode);
        return;
    }
    if (tableCode == QStringLiteral("FY_T")) {
        feeClassSummary(context);
        return;
    }
    const grid::GridModel* page = context.pages.page(dataKind);
    if (!page)
        return;
    SheetCopy copy(context, *page);
    if (tableCode == QStringLiteral("B13")) {
        statutoryFees(copy);
    } else {
        FeeTable table = FeeTable::Copy;
        for (const FeeRoute& route : kFeeTables)
            if (tableCode == QLatin1String(route.code))
                table = route.table;
        feeSheet(copy, table);
    }
    copy.finish();
}

}  // namespace reports

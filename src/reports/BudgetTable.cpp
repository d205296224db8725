// The norm-mode budget table YS: every named row of the page (only the marked ones and the fee
// summary rows when the unit work analyses marked items only), lines numbered except bill items,
// main materials and subtotals, and each norm row's fee base in print columns 17 (per unit) and
// 18 (amount), chosen by its norm system; subtotal rows show the sum of the fee-base amounts
// above them. A base the table adds up itself is money like the sheet's own: a price with two
// decimals, an amount in the amount format (a subtotal of 2327.50 never prints as 2327.5).
#include "reports/FillPrintData.h"
#include "reports/ReportInputs.h"
#include "reports/SheetCopy.h"
#include "reports/SheetTables.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"

#include <QStringList>

namespace reports {

namespace {

constexpr int kBaseCol = 17, kBaseAmountCol = 18, kCodeCol = 1;

enum class FeeBase { None, Norm, Labour, LabourMachine };

bool oneOf(const QString& text, std::initializer_list<const char*> texts)
{
    for (const char* t : texts)
        if (text == QLatin1String(t))
            return true;
    return false;
}

// The fee base of a row by its norm system text; system "1" and "3" also by fee type and volume.
FeeBase feeBaseOf(const SheetCopy& copy, int r, const QString& system)
{
    if (oneOf(system, {"1", "3"})) {
        const double feeType = copy.pageNumber(r, SheetColumns::FeeType);
        if (feeType == 1)
            return FeeBase::Norm;
        if (feeType == 2 || copy.pageNumber(r, SheetColumns::Volume) == 9 || copy.inputs().normSystem == 15)
            return FeeBase::Labour;
        return FeeBase::Norm;
    }
    if (system == QLatin1String("2"))
        return FeeBase::Norm;
    if (oneOf(system, {"4", "5", "6", "7", "11", "12", "13", "14", "15"}))
        return FeeBase::Labour;
    if (oneOf(system, {"8", "9", "10"}))
        return FeeBase::LabourMachine;
    return FeeBase::None;
}

QString price(double value)
{
    return modFuction::FormatNumber(value, QStringLiteral("0.00"));
}

QString amount(const SheetCopy& copy, double value)
{
    return modFuction::FormatNumber(value, copy.inputs().amountFormat);
}

void feeBaseRule(SheetCopy& copy, int r, int printCol)
{
    const QString system = copy.pageText(r, SheetColumns::RowSystem);
    if (system == QLatin1String("0")) {
        copy.put(printCol, QString());
        return;
    }
    switch (feeBaseOf(copy, r, system)) {
    case FeeBase::Norm:
        copy.put(kBaseCol, copy.pageText(r, SheetColumns::BaseUnitPrice));
        copy.put(kBaseAmountCol, copy.pageText(r, SheetColumns::BaseAmount));
        break;
    case FeeBase::Labour:
        copy.put(kBaseCol, copy.pageText(r, SheetColumns::BaseLabourPrice));
        copy.put(kBaseAmountCol, copy.pageText(r, SheetColumns::BaseLabourAmount));
        break;
    case FeeBase::LabourMachine:
        copy.put(kBaseCol, price(copy.pageNumber(r, SheetColumns::BaseLabourPrice)
                                 + copy.pageNumber(r, SheetColumns::BaseMachinePrice)));
        copy.put(kBaseAmountCol, amount(copy, copy.pageNumber(r, SheetColumns::BaseLabourAmount)
                                                  + copy.pageNumber(r, SheetColumns::BaseMachineAmount)));
        break;
    case FeeBase::None:
        break;
    }
}

// The fee summary rows (record mark -10) show their own base amount in print column 18. System
// "3" counts with the labour systems here, while the fee-base rule groups it with "1".
void markerRowRule(SheetCopy& copy, int r)
{
    if (copy.pageNumber(r, SheetColumns::RecordId) != int(RowMarker::FeeSummary))
        return;
    const QString system = copy.pageText(r, SheetColumns::RowSystem);
    if (oneOf(system, {"1", "2"}))
        copy.put(kBaseAmountCol, copy.pageText(r, SheetColumns::BaseAmount));
    else if (oneOf(system, {"3", "4", "5", "6", "7", "11", "12", "13", "14", "15"}))
        copy.put(kBaseAmountCol, amount(copy, copy.pageNumber(r, SheetColumns::BaseLabourAmount)));
    else if (oneOf(system, {"8", "9", "10"}))
        copy.put(kBaseAmountCol, amount(copy, copy.pageNumber(r, SheetColumns::BaseLabourAmount)
                                                  + copy.pageNumber(r, SheetColumns::BaseMachineAmount)));
    else if (system == QLatin1String("99"))
        copy.put(kBaseAmountCol, copy.pageText(r, SheetColumns::FeeBase));
}

}  // namespace

static void budgetTableYS(SheetCopy& copy)
{
    const QString code = QStringLiteral("YS");
    const ReportInputs& in = copy.inputs();
    // Either fee-base column writes both.
    if ((copy.cols() > kBaseCol && copy.sourceColumn(kBaseCol) > 0)
        || (copy.cols() > kBaseAmountCol && copy.sourceColumn(kBaseAmountCol) > 0))
        requireColumn(copy, code, kBaseAmountCol);
    copy.centreFirstColumn();
    int lines = 0;
    double accumulated = 0;
    for (int r = copy.firstPageRow(); r < copy.pageRows(); ++r) {
        if (!copy.isNamed(r))
            continue;
        const double marker = copy.pageNumber(r, SheetColumns::RecordId);
        const bool feeSummary = marker == int(RowMarker::FeeSummary);
        if (in.analyseMarkedOnly && !feeSummary && copy.pageNumber(r, SheetColumns::Mark) == 0)
            continue;
        copy.takeRow();
        const int kind = copy.rowKind(r);
        if (kind == int(SheetRowKind::Title)) {
            copy.titleFont();
            copy.titleRow(r, 2);
            continue;
        }
        if (kind != int(SheetRowKind::BillItem) && kind != int(SheetRowKind::MainMaterial)
            && kind != int(SheetRowKind::Subtotal))
            copy.put(0, QString::number(++lines));
        for (int i = 0; i < copy.cols(); ++i) {
            const int source = copy.sourceColumn(i);
            if (!source)
                continue;
            if (i == kCodeCol) {
                const bool ownNorm = copy.pageNumber(r, SheetColumns::RowSystem) == 15 && marker > 0
                                     && kind >= int(SheetRowKind::Norm) && kind <= int(SheetRowKind::OwnConversions);
                copy.put(i, ownNorm ? QStringLiteral("0") + copy.pageText(r, SheetColumns::Code)
                                    : copy.pageText(r, source));
            } else if (i == kBaseCol || i == kBaseAmountCol) {
                feeBaseRule(copy, r, i);
                markerRowRule(copy, r);
                if (i == kBaseCol) {
                    if (marker == int(RowMarker::Subtotal)) {
                        copy.put(kBaseAmountCol, amount(copy, accumulated));
                        accumulated = 0;
                    } else {
                        accumulated += copy.outNumber(kBaseAmountCol);
                    }
                }
            } else {
                copy.put(i, copy.pageText(r, source));
            }
        }
    }
}

void registerBudgetTable(ReportDispatch& dispatch)
{
    dispatch.setBody(QStringLiteral("YS"), budgetTableYS);
}

}  // namespace reports

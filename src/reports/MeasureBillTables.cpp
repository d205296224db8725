// The measure bill tables: B101 lists the measure items priced as a whole (unit "项") with the
// text of their calculation base and their rate, B102 the items priced by quantity with the name
// split from the characteristics; both close with the total of their amounts. A tender bill of
// the 2008 and 2013 editions shows no price columns.
#include "reports/FillPrintData.h"
#include "reports/ReportInputs.h"
#include "reports/SheetCopy.h"
#include "reports/SheetTables.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <algorithm>

namespace reports {

namespace {

const QString kWholeUnit = QStringLiteral("项");
const QString kTotalLabel = QStringLiteral("  合    计");
const QString kLineBreak = QStringLiteral("\r\n");
constexpr int kBaseKindCol = SheetColumns::RowSystem;  // the item's kind for the calculation base
constexpr int kRateCol = 48;                           // the rate in percent

bool isTenderBill(const ReportInputs& in)
{
    // Both conditions must hold: billSpec 2 with budgetKind 1 is a tender bill, billSpec 2 with
    // budgetKind 2 is not.
    return (in.billSpec == 1 || in.billSpec == 2) && in.budgetKind == 1;
}

// The calculation base of a rate-priced item in the 2013 edition, by its kind.
QString base2013(double kind, const QString& code)
{
    if (kind == 1)
        return QStringLiteral("直接费");
    // Kind 2 depends on the code as well: "011707007001" contains the searched digits and gives
    // "直接费", another code of this kind gives "人工费". Kinds not tested here end at the last return.
    if (kind == 2)
        return code.contains(QStringLiteral("011707007")) ? QStringLiteral("直接费") : QStringLiteral("人工费");
    if (kind == 4)
        return QStringLiteral("人工费+机械费");
    return QStringLiteral("人工费");
}

// The calculation base in the 2003 and 2008 editions, by the code's third and fourth characters.
QString baseByCode(const QString& code)
{
    // "CS02007" gives "02". A code too short to have these characters gives a shorter or empty
    // text, matches no group and ends at "人工费".
    const QString group = code.mid(2, 2);
    if (group == QStringLiteral("01"))
        return QStringLiteral("直接费");
    if (group == QStringLiteral("04"))
        return QStringLiteral("人工费+机械费");
    if (group == QStringLiteral("02") && (code == QStringLiteral("CS02007") || code == QStringLiteral("CS02-8")))
        return QStringLiteral("直接费");
    return QStringLiteral("人工费");
}

// A source column of 0 means that the print column shows no page column; the cell is then left as
// it is.
void copyMapped(SheetCopy& copy, int r, int c)
{
    if (const int source = copy.sourceColumn(c))
        copy.put(c, copy.pageText(r, source));
}

}  // namespace

static void measureBillB101(SheetCopy& copy)
{
    const QString code = QStringLiteral("B101");
    const ReportInputs& in = copy.inputs();
    const bool edition2013 = in.billSpec == 2;
    // The 2013 layout has base, rate and amount in columns 3, 4 and 5, the other editions in 2, 3
    // and 4.
    const int baseCol = edition2013 ? 3 : 2;
    const int rateCol = baseCol + 1;
    const int amountCol = edition2013 ? 5 : 4;
    // A tender bill stops at column 2 at the latest, so the rate and amount columns are not
    // written. The std::min keeps the loop inside a table with fewer columns.
    const int last = isTenderBill(in) ? std::min(2, copy.cols() - 1) : copy.cols() - 1;
    requireColumn(copy, code, 1);
    // Column 1 takes the label of the closing row. The amount column is asked for under the same
    // test, last > 3, that later guards writing the total.
    if (last > 3)
        requireColumn(copy, code, amountCol);
    double sum = 0;
    for (int r = copy.firstPageRow(); r < copy.pageRows(); ++r) {
        // The unit must equal "项" exactly; B102 skips these same rows, so no bill item is listed
        // in both tables.
        if (copy.rowKind(r) != int(SheetRowKind::BillItem) || copy.pageText(r, SheetColumns::Unit) != kWholeUnit)
            continue;
        copy.takeRow();
        sum += copy.pageNumber(r, SheetColumns::Amount);
        const bool rated = copy.pageNumber(r, kRateCol) != 0;
        const QString itemCode = copy.pageText(r, SheetColumns::Code);
        for (int c = 0; c <= last; ++c) {
            if (c == 0) {
                copy.number(r);
                copyMapped(copy, r, c);
            } else if (c == baseCol) {
                // The computed base goes in first and copyMapped follows, so a page column mapped
                // here is put after it.
                if (rated)
                    copy.put(c, edition2013 ? base2013(copy.pageNumber(r, kBaseKindCol), itemCode) : baseByCode(itemCode));
                copyMapped(copy, r, c);
            } else if (c == rateCol) {
                // Unlike the base, the rate comes from its fixed page column, and a page column
                // mapped to this print column is not used.
                if (rated)
                    copy.put(c, copy.pageText(r, kRateCol));
            } else {
                copyMapped(copy, r, c);
            }
        }
    }
    // Taken outside the loop, so a page without matching items still gets its closing row.
    copy.takeRow();
    copy.put(1, kTotalLabel);
    if (last > 3)
        copy.put(amountCol, modFuction::FormatNumber(sum, in.amountFormat));
}

static void measureBillB102(SheetCopy& copy)
{
    const QString code = QStringLiteral("B102");
    const ReportInputs& in = copy.inputs();
    constexpr int kNameCol = 2, kFeatureCol = 3, kAmountCol = 7;
    // Needed in a tender bill too, because the closing row puts an empty text into this column.
    requireColumn(copy, code, kAmountCol);
    const bool tender = isTenderBill(in);
    const int last = tender ? 5 : copy.cols() - 1;
    const bool split = (in.billSpec == 1 || in.billSpec == 2) && in.print.table.itemFeatureFormatting;
    double sum = 0;
    for (int r = copy.firstPageRow(); r < copy.pageRows(); ++r) {
        if (copy.rowKind(r) != int(SheetRowKind::BillItem) || copy.pageText(r, SheetColumns::Code).isEmpty()
            || copy.pageText(r, SheetColumns::Unit) == kWholeUnit)
            continue;
        copy.takeRow();
        sum += copy.pageNumber(r, SheetColumns::Amount);
        for (int c = 0; c <= last; ++c) {
            if (c == 0)
                copy.number(r);
            const int source = copy.sourceColumn(c);
            if (!source)
                continue;
            // The pass for column 2 has already put the characteristics here; copying this
            // column's own page text would put another text over them.
            if (split && c == kFeatureCol)
                continue;
            if (split && c == kNameCol) {
                const QString s = copy.pageText(r, source);
                // Only the first line break splits: "A\r\nB\r\nC" gives the name "A" and the
                // characteristics "B\r\nC". Without a break the whole text is the name and the
                // characteristics are emptied.
                const qsizetype at = s.indexOf(kLineBreak);
                copy.put(kNameCol, at < 0 ? s : s.left(at));
                copy.put(kFeatureCol, at < 0 ? QString() : s.mid(at + kLineBreak.size()));
                continue;
            }
            copy.put(c, copy.pageText(r, source));
        }
    }
    copy.takeRow();
    copy.put(kNameCol, kTotalLabel);
    // The sum is added up in a tender bill as well, but an empty text is put in its place.
    copy.put(kAmountCol, tender ? QString() : modFuction::FormatNumber(sum, in.amountFormat));
}

// hasOwnBody lists both codes, so without these registrations the tables would get no body at all,
// not the default one.
void registerMeasureBillTables(ReportDispatch& dispatch)
{
    dispatch.setBody(QStringLiteral("B101"), measureBillB101);
    dispatch.setBody(QStringLiteral("B102"), measureBillB102);
}

}  // namespace reports

// The titled sheet tables B81 to B84, B91 and B92: the default body with, per member, its own
// handling of subtotal rows and supplementary items, its title column, the sum in print column
// 12 and the measure class of bill codes.
#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/SheetCopy.h"
#include "reports/SheetTables.h"

#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

namespace reports {

namespace {

struct TitledMember {
    const char* code;
    bool keepsSubtotals;  // copied unnumbered, else taken back
    int kind9Columns;     // the kind-9 rule handles print columns 0 to this (-1: ordinary rows)
    int titleCol;
    bool sums;            // print column 12 = page cells of print columns 10 + 11
    bool measureClass;    // print column 1 of bill rows through GetCSClass
};

constexpr TitledMember kMembers[] = {
    {"B81", false, -1, 2, true, false},
    {"B82", true, 2, 1, true, true},
    {"B83", false, -1, 2, true, false},
    {"B84", false, -1, 2, true, true},
    {"B91", true, -1, 2, false, false},
    {"B92", true, 1, 1, false, false},
};

constexpr int kSumCol = 12, kSumFirst = 10, kSumSecond = 11, kCodeCol = 1;

// A named supplementary item before tax in B82 and B92: with a code, every mapped column; without
// one, only the first columns, print column 0 emptied and centred.
void kind9Row(SheetCopy& copy, int r, int lastCol)
{
    if (!copy.pageText(r, SheetColumns::Code).isEmpty()) {
        copy.copyColumns(r);
        return;
    }
    copy.centreFirstColumn();
    copy.put(0, QString());
    for (int c = 0; c <= lastCol && c < copy.cols(); ++c)
        if (const int source = copy.sourceColumn(c))
            copy.put(c, copy.pageText(r, source));
}

// A subtotal row kept in the table shows its sum under the amount only: the measure sheet repeats
// the sum in the composite unit price of its subtotal rows, which is no price of anything.
void noUnitPrice(SheetCopy& copy)
{
    for (int c = 0; c < copy.cols(); ++c)
        if (copy.sourceColumn(c) == SheetColumns::CompositePrice)
            copy.put(c, QString());
}

void titledBody(SheetCopy& copy, const TitledMember& m)
{
    const QString code = QString::fromLatin1(m.code);
    const bool sums = m.sums && copy.cols() > kSumCol && copy.sourceColumn(kSumCol) > 0;
    if (sums) {
        requireMapped(copy, code, kSumFirst);
        requireMapped(copy, code, kSumSecond);
    }
    const bool classes = m.measureClass && copy.cols() > kCodeCol && copy.sourceColumn(kCodeCol) > 0;
    for (int r = copy.firstPageRow(); r < copy.pageRows(); ++r) {
        if (!copy.isNamed(r))
            continue;
        copy.takeRow();
        const int kind = copy.rowKind(r);
        if (kind == int(SheetRowKind::Title)) {
            copy.titleFont();
            copy.titleRow(r, m.titleCol);
            continue;
        }
        if (kind == int(SheetRowKind::BillItem))
            copy.stress();
        if (kind == int(SheetRowKind::Subtotal) && !m.keepsSubtotals) {
            copy.takeBack();
            continue;
        }
        if (kind == int(SheetRowKind::SupplementaryBeforeTax) && m.kind9Columns >= 0) {
            kind9Row(copy, r, m.kind9Columns);
            continue;
        }
        copy.number(r);
        copy.copyColumns(r);
        if (kind == int(SheetRowKind::Subtotal))
            noUnitPrice(copy);
        if (sums)
            copy.put(kSumCol, plainNumber(copy.pageNumber(r, copy.sourceColumn(kSumFirst))
                                          + copy.pageNumber(r, copy.sourceColumn(kSumSecond))));
        if (classes && kind == int(SheetRowKind::BillItem))
            copy.put(kCodeCol, GetCSClass(copy.pageText(r, copy.sourceColumn(kCodeCol))));
    }
}

}  // namespace

void registerTitledSheetTables(ReportDispatch& dispatch)
{
    for (const TitledMember& m : kMembers)
        dispatch.setBody(QString::fromLatin1(m.code), [&m](SheetCopy& copy) { titledBody(copy, m); });
}

}  // namespace reports

// The merged-title lists: bill items numbered under their title rows, which become merged heading
// lines; detail rows left out. B6 and B9 keep the subtotal rows, A3 and A4 only bills and
// titles. B6 is the sub-item bill of the 2008 and 2013 editions: a tender bill shows print columns
// 0 to 5 only, and the bill's name cell splits into name and characteristics.
#include "reports/FillPrintData.h"
#include "reports/ReportInputs.h"
#include "reports/SheetCopy.h"
#include "reports/SheetTables.h"

#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <algorithm>
#include <utility>

namespace reports {

namespace {

constexpr int kNameCol = 2, kFeatureCol = 3;

// Name and characteristics of a bill's name cell: at its first line break, else at its first ";",
// else the whole text as the name.
std::pair<QString, QString> splitName(const QString& s)
{
    const QString lineBreak = QStringLiteral("\r\n");
    qsizetype at = s.indexOf(lineBreak);
    if (at >= 0)
        return {s.left(at), s.mid(at + lineBreak.size())};
    at = s.indexOf(u';');
    if (at >= 0)
        return {s.left(at), s.mid(at + 1)};
    return {s, QString()};
}

void mergedTitle(SheetCopy& copy, int r, bool centreFeatures)
{
    copy.out().setMergeRow(copy.bodyRow(), true);
    copy.titleRow(r, kNameCol);
    if (centreFeatures && copy.cols() > kFeatureCol)
        copy.out().setColAlignment(kFeatureCol, grid::Alignment::CenterCenter);
}

void copyMappedUpTo(SheetCopy& copy, int r, int last)
{
    for (int c = 0; c <= last; ++c)
        if (const int source = copy.sourceColumn(c))
            copy.put(c, copy.pageText(r, source));
}

// B6 (special form) and B9 (plain).
void billListBody(SheetCopy& copy, bool special)
{
    const ReportInputs& in = copy.inputs();
    const bool laterEdition = in.billSpec == 1 || in.billSpec == 2;
    int last = copy.cols() - 1;
    // The 2013 edition always splits; the setting the user chose is left as it was loaded.
    bool split = false;
    if (special) {
        if (laterEdition && in.budgetKind == 1)
            last = std::min(last, 5);
        split = laterEdition && (in.print.table.itemFeatureFormatting || in.billSpec == 2);
        for (int c = 0; c <= last; ++c)
            requirePageColumn(copy, QStringLiteral("B6"), c);
    }
    int bills = 0;
    for (int r = copy.firstPageRow(); r < copy.pageRows(); ++r) {
        if (!copy.isNamed(r))
            continue;
        copy.takeRow();
        const int kind = copy.rowKind(r);
        if (kind == int(SheetRowKind::BillItem)) {
            copy.put(0, QString::number(++bills));
            if (!special) {
                copyMappedUpTo(copy, r, last);
                continue;
            }
            for (int c = 0; c <= last; ++c) {
                if (split && c == kFeatureCol)
                    continue;
                const QString cell = copy.pageText(r, copy.columnDataNumber(c));
                if (split && c == kNameCol) {
                    const auto [name, features] = splitName(cell);
                    copy.put(kNameCol, name);
                    if (kFeatureCol < copy.cols())
                        copy.put(kFeatureCol, features);
                    continue;
                }
                copy.put(c, cell);
            }
        } else if (kind == int(SheetRowKind::Subtotal)) {
            copyMappedUpTo(copy, r, last);
        } else if (kind == int(SheetRowKind::Title)) {
            mergedTitle(copy, r, true);
        } else {
            copy.takeBack();
        }
    }
}

// A3 and A4: bills and titles only.
void titleListBody(SheetCopy& copy)
{
    int bills = 0;
    for (int r = copy.firstPageRow(); r < copy.pageRows(); ++r) {
        if (!copy.isNamed(r))
            continue;
        const int kind = copy.rowKind(r);
        if (kind == int(SheetRowKind::BillItem)) {
            copy.takeRow();
            copy.put(0, QString::number(++bills));
            for (int c = 1; c < copy.cols(); ++c)
                if (const int source = copy.sourceColumn(c))
                    copy.put(c, copy.pageText(r, source));
        } else if (kind == int(SheetRowKind::Title)) {
            copy.takeRow();
            copy.out().setMergeRow(copy.bodyRow(), true);
            copy.centreFirstColumn();
            const QString name = copy.pageText(r, SheetColumns::Name);
            if (copy.inputs().print.table.titleThroughRow) {
                copy.fullWidthRow(name);
                continue;
            }
            for (int c = 0; c < copy.cols(); ++c) {
                const int source = copy.sourceColumn(c);
                copy.put(c, source ? copy.pageText(r, source) : QString());
            }
        }
    }
}

}  // namespace

void registerMergedTitleLists(ReportDispatch& dispatch)
{
    dispatch.setBody(QStringLiteral("B6"), [](SheetCopy& copy) { billListBody(copy, true); });
    dispatch.setBody(QStringLiteral("B9"), [](SheetCopy& copy) { billListBody(copy, false); });
    dispatch.setBody(QStringLiteral("A3"), titleListBody);
    dispatch.setBody(QStringLiteral("A4"), titleListBody);
}

}  // namespace reports

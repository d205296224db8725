// The fee tab's calculation run: the letters from the unit work's totals, the sheet's rows read
// from the fee grid, the evaluation, the amounts written back and the pages stored.
#include "editor/fees/FeeTab.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace fees {

namespace {

constexpr long kRunError = 5;

enum Letter { A = 0, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T };

double value(const QString& text)
{
    return modFuction::LeadingNumber(text);
}

// A value rounded to a whole number, halves to even; 0 beyond the 16-bit range.
qint16 whole16(double v)
{
    const double r = std::nearbyint(v);
    // The test is negated so that NaN, which fails every comparison, also gives 0. -32768 gives 0
    // as well, because its magnitude is above 32767.
    if (!(std::fabs(r) <= std::numeric_limits<qint16>::max()))
        return 0;
    return static_cast<qint16>(r);
}

[[noreturn]] void runError(const QString& what)
{
    throw AppError(kRunError, QStringLiteral("RefreshFY"), what);
}

}  // namespace

bool IsQFTotalsColumn(int column)
{
    // These are the columns TotalFYHZ refreshes from the totals grid; the other columns of an
    // entry keep the values they had.
    return (column >= 4 && column <= 20) || column == TotalFYCols::AfterTax || column == TotalFYCols::RepairRemainder
           || column == TotalFYCols::RepairMeasureRemainder;
}

bool IsFirstLetterGroup(long system)
{
    switch (system) {
    case 1: case 3: case 5: case 8: case 9: case 11: case 13: case 15: return true;
    default: return false;
    }
}

bool IsMainFeeSheet(long system, long feeClass, long mainSystem, long worksKind)
{
    // Decides whether FeeLetters lets the kept totals into this sheet. With main system 1 and
    // works kind 4, classes 0 and 4 pass here and class 1 passes by the next test. With main
    // system 3, a sheet of system 5 and class 2 passes by the last one.
    if (system == mainSystem && (feeClass == 0 || feeClass == worksKind))
        return true;
    if (system == mainSystem && system == 1 && feeClass == 1 && worksKind > 2)
        return true;
    return system != mainSystem && feeClass == 2 && mainSystem == 3;
}

std::array<double, kBaseLetters> FeeLetters(const LetterInputs& in)
{
    // Starts with zeros, so a letter that no branch below assigns counts as 0 in the formulas.
    std::array<double, kBaseLetters> l{};
    const FeeKeptTotals& kept = in.kept;
    // Outside norm pricing the letters come from the sheet totals and the kept totals alone. The
    // early return skips the system groups, the main sheet test and the price difference rule.
    if (in.pricingMode != 1) {
        const FeeSheetTotals& t = in.sheet;
        l[A] = t.FBBillAmount;
        l[B] = t.CSBillAmount;
        l[C] = kept.otherItems;
        l[I] = kept.flaggedMarket29;
        l[J] = kept.flaggedMarket;
        l[M] = t.FBBaseLabourAmount + t.CSBaseLabourAmount;
        l[R] = t.CSLabourAmount + t.FBLabourAmount;
        l[S] = t.FBAfterTaxAmount + kept.equipment;
        l[T] = kept.flaggedTaxIncluded;
        return l;
    }

    const auto c = [&](int column) { return in.totals.c(column); };
    const long s = in.system;
    const long cls = in.feeClass;
    if (IsFirstLetterGroup(s)) {
        // Common assignment for the first group. The branches after it overwrite some of these
        // letters, so they have to stay behind it.
        l[A] = c(4);
        l[B] = c(8);
        l[C] = c(11);
        l[D] = c(14);
        l[E] = c(5);
        l[F] = c(6);
        l[G] = c(7);
        l[H] = c(17);
        l[M] = c(12);
        l[O] = c(9);
        l[P] = c(15);
        l[R] = c(18);
        if (s == 8 || s == 9) {
            l[B] = c(10) + c(9);
            l[D] = c(16) + c(15);
        } else if (s == 13 || s == 5 || s == 11 || (s == 3 && (cls == 0 || cls == 2)) || (s == 1 && cls == 2)) {
            // Here column 8 moves from B to N, and B and D take columns 9 and 15 in place of 8 and
            // 14.
            l[N] = c(8);
            l[B] = c(9);
            l[D] = c(15);
        } else if (s == 15) {
            l[N] = c(8);
            l[B] = c(9);
            l[D] = c(15);
            if (cls != 3) {
                // Adds one percent of what remains of column 4 after columns 6, 5 and 30. With
                // 1000, 200, 300 and 100 the remainder is 400, so A becomes 1004. C is built the
                // same way from columns 11, 13, 12 and 31.
                l[A] = c(4) + (c(4) - c(6) - c(5) - c(30)) * 0.01;
                l[C] = c(11) + (c(11) - c(13) - c(12) - c(31)) * 0.01;
            }
        }
    } else {
        l[A] = c(8);
        l[B] = c(9);
        l[C] = c(7);
        l[D] = c(4);
        l[E] = c(10);
        l[F] = c(20);
        l[H] = c(19);
        // The part of column 4 left after columns 5 and 6: 1000 less 300 and 200 gives 500.
        l[L] = c(4) - c(5) - c(6);
        l[R] = c(18);
        // F is cleared in this group only; in the first group it holds column 6 and stays.
        if (in.priceDifferenceApart) {
            l[F] = 0;
            l[R] = 0;
        }
    }
    if (IsMainFeeSheet(s, cls, in.mainSystem, in.worksKind)) {
        l[I] = kept.flaggedMarket29;
        l[J] = kept.flaggedMarket;
        l[T] = kept.flaggedTaxIncluded;
        l[Q] = kept.otherItems;
        l[S] = kept.equipment + c(TotalFYCols::AfterTax);
    } else {
        // Any other sheet leaves the kept totals out, so they do not enter its letters; S keeps
        // just the after-tax column, without the equipment.
        l[I] = l[J] = l[Q] = l[T] = 0;
        l[S] = c(TotalFYCols::AfterTax);
    }
    // Has to follow both groups, since each of them writes H and R.
    if (in.priceDifferenceApart) {
        l[H] = 0;
        l[R] = 0;
    }
    return l;
}

FeeSheetRow ReadFeeGridRow(const grid::GridModel& fees, int row, bool* withoutFormula)
{
    using namespace FeeGridColumns;
    FeeSheetRow r;
    r.Seq = whole16(value(fees.text(row, Number)));
    r.Name = fees.text(row, Name);
    r.Text = fees.text(row, BaseText);
    r.Kind = whole16(value(fees.text(row, Kind)));

    const QString rate = modFuction::TrimTrailing(fees.text(row, Rate));
    const QString formula = fees.text(row, Formula);
    // A rate ending in "%" is divided by 100 whatever the formula: "5%" gives 0.05. A bare "5"
    // also gives 0.05 when formula and kind both read as numbers above 0; otherwise the rate cell
    // is ignored and the factor is 1.
    if (rate.endsWith(QLatin1Char('%')))
        r.Rate = value(rate.left(rate.size() - 1)) / 100;
    else if (value(formula) > 0 && value(fees.text(row, Kind)) > 0)
        r.Rate = value(rate) / 100;
    else
        r.Rate = 1.0;

    // The empty test comes first because at(0) needs a character. A formula starting with a blank
    // counts as none, even if more text follows.
    const bool none = formula.isEmpty() || formula.at(0) == QLatin1Char(' ');
    if (none) {
        // A row without formula reads its rate as the plain number: 3% is 3.
        r.Formula = QStringLiteral(" ");
        r.Rate = value(rate);
    } else {
        r.Formula = modFuction::TrimTrailing(formula);
    }
    // The flag tells runSheet to take the row's amount from the grid; callers that do not need it
    // pass null.
    if (withoutFormula)
        *withoutFormula = none;
    return r;
}

void FeeTab::TotalFYHZ(long SendDEValue, long SendQFCode, long SendRow)
{
    const FeeUnitWork work = unitWork();
    // Without the totals file the entries already in m_qfTotals are used as they are.
    if (QFileInfo(work.workFolder + QLatin1Char('/') + UnitWorkFiles::TotalFY).isFile()) {
        const grid::GridModel& total = totalGrid();
        // Checked before the loop, which uses the grid row directly as index into m_qfTotals.
        if (total.rows() > TotalFYCols::MaxRows)
            runError(QStringLiteral("费用汇总表的行数超过%1。").arg(TotalFYCols::MaxRows));
        for (int row = 0; row < total.rows(); ++row) {
            QFTotalsEntry& entry = m_qfTotals[size_t(row)];
            for (int col = 0; col < int(entry.col.size()); ++col)
                if (IsQFTotalsColumn(col))
                    entry.col[size_t(col)] = value(total.text(row, col));
        }
    }
    // SendRow indexes m_qfTotals below, and runSheet later uses the same number as a row of the
    // totals grid, relying on this check for the lower bound.
    if (SendRow < 0 || SendRow >= TotalFYCols::MaxRows)
        runError(QStringLiteral("费用类别行%1超出范围。").arg(SendRow));

    LetterInputs in;
    in.pricingMode = work.pricingMode;
    in.system = SendDEValue;
    in.feeClass = SendQFCode;
    in.mainSystem = work.mainSystem;
    in.worksKind = work.worksKind;
    const grid::GridModel& sheet = m_pages.vsfEdit(EditorGrid::SubItems);
    in.priceDifferenceApart = value(sheet.text(SheetColumns::HeaderRow, SheetColumns::MarketDifferenceModeCol)) == 1;
    in.totals = m_qfTotals[size_t(SendRow)];
    if (hooks.sheetTotals)
        in.sheet = hooks.sheetTotals();
    in.kept = kept;
    // Leaves the letters in m_bases, where runSheet passes them to CalcFeeSheet.
    m_bases.Letter = FeeLetters(in);
}

void FeeTab::RefreshFY()
{
    RefreshFY(m_pages.mlDEValue, m_pages.mlQFCode, m_pages.mlFYIndex);
}

void FeeTab::RefreshFY(long SendDEValue, long SendQFCode, long SendRow)
{
    try {
        // An exception from any stage becomes one warning. Nothing is rolled back: amounts already
        // written to the grid, or a fee sheet already saved, stay.
        runSheet(SendDEValue, SendQFCode, SendRow);
    } catch (const std::exception&) {
        ui::Warning(kFeeRunFailedText, ui::kProductTitle);
    }
}

void FeeTab::runSheet(long system, long feeClass, long sheetRow)
{
    using namespace FeeGridColumns;
    grid::GridModel& g = feeGrid();
    // Grid row 0 is the heading, so fee rows run from 1 to n and row i lands in rows[i - 1].
    const int n = g.rows() - 1;
    if (n < 1)
        return;
    // Must run before CalcFeeSheet, which reads the letters this call puts into m_bases.
    TotalFYHZ(system, feeClass, sheetRow);

    std::vector<FeeSheetRow> rows(static_cast<size_t>(n));
    int typed = 0;
    for (int i = 1; i <= n; ++i) {
        bool none = false;
        rows[size_t(i - 1)] = ReadFeeGridRow(g, i, &none);
        if (!none)
            continue;
        // Typed is filled from slot 1 in order of appearance, not by row number: if rows 3 and 7
        // have no formula, their amounts go to slots 1 and 2. The limit is tested before the slot
        // is written.
        if (++typed > kMaxTypedAmounts)
            runError(QStringLiteral("不计公式的费用行超过%1行。").arg(kMaxTypedAmounts));
        m_bases.Typed[size_t(typed)] = value(g.text(i, Amount));
    }

    const FeeSheetRun run = CalcFeeSheet(m_bases, rows, n);
    // Taken over even when the run failed, so the grid below shows what the run returned.
    m_amounts = run.amounts;
    const FeeUnitWork work = unitWork();
    if (!run.ok) {
        // The user learns which row stopped the sheet; its total is not taken as the cost.
        QString text = kFeeFileFaultText;
        if (run.row >= 1 && run.row <= n)
            text += QStringLiteral("\n第%1行“%2”无法计算。").arg(run.row).arg(g.text(run.row, Name).trimmed());
        if (work.isNormMode())
            text += QStringLiteral("\n本费用表的合计未计入工程造价。");
        ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
    }

    // An oversized sheet still gets its first amounts in the grid, but the error after the loop
    // stops it before either file is saved. That error also keeps m_amounts[n] below within the
    // limit.
    const int written = std::min(n, kMaxFeeSheetRows);
    for (int k = 1; k <= written; ++k) {
        const double amount = m_amounts[k];
        // A zero amount is shown as an empty cell.
        g.setText(k, Amount, amount == 0 ? QString() : modFuction::FormatNumber(amount, modFuction::AmountFormat));
    }
    if (n > kMaxFeeSheetRows)
        runError(QStringLiteral("费用表超过%1行。").arg(kMaxFeeSheetRows));

    // The sheet is saved after a failed calculation too; only its total is withheld further down.
    const grid::FileResult saved = grid::GridFile::save(g, work.workFolder + QLatin1Char('/') + UnitWorkFiles::FYn(sheetRow));
    if (!saved)
        runError(saved.error);

    if (!work.isNormMode())
        return;
    grid::GridModel& total = totalGrid();
    if (sheetRow >= total.rows() || TotalFYCols::TotalCost >= total.cols())
        runError(QStringLiteral("费用汇总表没有第%1行。").arg(sheetRow));
    // The last fee row holds the sheet's total. After a failed run the cell is emptied, so an
    // earlier total does not remain as the cost.
    total.setText(int(sheetRow), TotalFYCols::TotalCost,
                  run.ok ? modFuction::FormatNumber(m_amounts[n], modFuction::AmountFormat) : QString());
    total.setColData(TotalFYCols::TotalCost, m_pages.vsfEdit(EditorGrid::SubItems).colData(FBSettings::CompositeFeeCol));
    const grid::FileResult totalSaved = grid::GridFile::save(total, work.workFolder + QLatin1Char('/') + UnitWorkFiles::TotalFY);
    if (!totalSaved)
        runError(totalSaved.error);
}

}  // namespace fees

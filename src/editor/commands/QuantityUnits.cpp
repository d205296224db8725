/*
 * Rewrites the quantity columns of many rows in one pass. ChangeUnit touches only the expression
 * column and leaves the quantity in norm units alone, with convertExpression doing the text work.
 * MakeGclCoe goes the other way: it scales the quantity and derives the expression from it, then
 * in bill mode lets keepBillsInStep bring content ratios and dependent rows into line. Both depend
 * on the factor that GetUnitFactor reads from a row's unit.
 */
#include "editor/commands/QuantityUnits.h"

#include "editor/sheets/EntryCells.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"

#include <QRegularExpression>
#include <cmath>
#include <set>
#include <vector>

namespace editor {
namespace {

namespace SC = SheetColumns;

// A row without a readable kind gives 0, which ChangeUnit skips as below Norm, while MakeGclCoe
// still scales it if it has a code.
int rowKind(const grid::GridModel& g, int row)
{
    return checked::leadingIntegerOr<int>(g.text(row, SC::RowKind), 0);
}

QString quantityText(double q)
{
    return modFuction::FormatNumber(q, modFuction::QuantityFormat);
}

QString expressionText(double quantity, const QString& unit, int unitDisplay)
{
    // A quantity of 2.5 with unit 10m3 becomes 25 under base units and stays 2.5 under norm units.
    // A unit without a positive factor leaves the quantity as it is.
    const int f = modFuction::GetUnitFactor(unit);
    return quantityText(unitDisplay == UnitDisplay::BaseUnits && f > 0 ? quantity * f : quantity);
}

// The bills of the scaled rows, after the scaling: their rows' content ratios follow the
// quantities (the rows from the bill's first child to its last, as the cell-edit handler takes
// them), and under 正算 the rows of a scaled bill that were not scaled follow the bill.
void keepBillsInStep(grid::GridModel& sheet, const std::vector<int>& rows, bool forward, int unitDisplay)
{
    const std::set<int> scaled(rows.begin(), rows.end());
    // A set, so that a bill with several scaled rows is worked through once.
    std::set<int> bills;
    for (const int r : rows) {
        if (cells::whole<int>(sheet, r, SC::Level) == SheetLevel::Bill) {
            bills.insert(r);
            continue;
        }
        const int root = sheet.outlineRoot(r);
        // A row with no root above it belongs to no bill and needs no follow-up.
        if (root >= SC::FirstDataRow && root != r)
            bills.insert(root);
    }
    for (const int b : bills) {
        const int first = sheet.firstChild(b);
        const int last = sheet.lastChild(b);
        if (first < 0 || last < first)
            continue;
        const bool billScaled = scaled.count(b) > 0;
        const double billQuantity = modFuction::LeadingNumber(sheet.text(b, SC::Quantity));
        for (int r = first; r <= last; ++r) {
            const bool rowScaled = scaled.count(r) > 0;
            // The ratio is the fixed side here: with 0.05 and a bill quantity now 200, the row
            // gets 10. Explanation and "%" rows keep their quantity and fall through to the ratio
            // below.
            if (billScaled && forward && !rowScaled && rowKind(sheet, r) != static_cast<int>(SheetRowKind::Explanation)
                && sheet.text(r, SC::Unit) != QLatin1String("%")) {
                sheet.setText(r, SC::Quantity,
                              quantityText(modFuction::LeadingNumber(sheet.text(r, SC::ContentRatio)) * billQuantity));
                sheet.setText(r, SC::BaseQuantity,
                              expressionText(modFuction::LeadingNumber(sheet.text(r, SC::Quantity)), sheet.text(r, SC::Unit), unitDisplay));
                continue;
            }
            // Here the quantity is the fixed side: a row of 10 under a bill raised from 100 to 200
            // goes from ratio 0.1 to 0.05. A bill quantity of 0 leaves the old ratio, as there is
            // nothing to divide by.
            if ((billScaled || rowScaled) && billQuantity != 0)
                sheet.setText(r, SC::ContentRatio,
                              modFuction::FormatNumber(modFuction::LeadingNumber(sheet.text(r, SC::Quantity)) / billQuantity,
                                                       QStringLiteral("0.00###")));
        }
    }
}

bool isPlainNumber(const QString& text)
{
    // Takes forms such as 12, -3.5 and .5; a plus sign or an exponent makes the text an
    // expression.
    static const QRegularExpression number(QStringLiteral("^\\s*-?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

}  // namespace

QString convertExpression(const QString& expression, int factor, bool toBase)
{
    // Empty text must stay empty; wrapping it would give "()*10".
    if (factor <= 1 || expression.trimmed().isEmpty())
        return expression;
    const QString f = QString::number(factor);
    const QChar op = toBase ? QLatin1Char('*') : QLatin1Char('/');
    const QChar undo = toBase ? QLatin1Char('/') : QLatin1Char('*');
    // A switch back gives the expression as it was typed.
    const QString wrapped = QStringLiteral(")") + undo + f;
    if (expression.startsWith(QLatin1Char('(')) && expression.endsWith(wrapped)) {
        const QString inner = expression.mid(1, expression.size() - 1 - wrapped.size());
        // Only when the brackets are the pair we put there.
        int depth = 0;
        // In "(2+3)*(4+1)*10" the first and last brackets are not partners: the depth falls below
        // 0 after "2+3", so the text is wrapped again instead of being cut.
        bool pair = true;
        for (const QChar c : inner) {
            depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
            if (depth < 0) {
                pair = false;
                break;
            }
        }
        if (pair && depth == 0)
            return inner;
    }
    if (isPlainNumber(expression)) {
        const double v = expression.trimmed().toDouble();
        const double r = toBase ? v * factor : v / factor;
        const QString text = QString::number(r, 'g', 15);
        const double back = toBase ? text.toDouble() / factor : text.toDouble() * factor;
        // The plain number is used only if converting it back gives the old value, within 1e-12
        // absolute up to 1 and relative above. With factor 10, 25 becomes 250 or 2.5.
        if (std::fabs(back - v) <= 1e-12 * std::max(1.0, std::fabs(v)))
            return text;
    }
    // The brackets keep the precedence: 5+5 times 10 is 100, while 5+5*10 would be 55.
    return QLatin1Char('(') + expression.trimmed() + QLatin1Char(')') + op + f;
}

void ChangeUnit(grid::GridModel& sheet, int SendKind, int currentDisplay)
{
    const bool toBase = SendKind == UnitDisplay::BaseUnits;
    const bool isBase = currentDisplay == UnitDisplay::BaseUnits;
    // Converting twice in the same direction would multiply or divide every expression again.
    if (toBase == isBase)
        return;
    for (int r = SC::FirstDataRow; r < sheet.rows(); ++r) {
        const int kind = rowKind(sheet, r);
        if (kind < static_cast<int>(SheetRowKind::Norm) || kind > static_cast<int>(SheetRowKind::Material))
            continue;
        const int f = modFuction::GetUnitFactor(sheet.text(r, SC::Unit));
        const QString expression = sheet.text(r, SC::BaseQuantity);
        const QString converted = convertExpression(expression, f, toBase);
        if (converted != expression)
            sheet.setText(r, SC::BaseQuantity, converted);
    }
}

int MakeGclCoe(grid::GridModel& sheet, int SendIndex, double SendCoe, int unitDisplay, PrjWindowInfo* record,
               const CoefficientBills& bills)
{
    // Set before any row is chosen, so a call that scales no row marks the record as well.
    if (record) {
        record->NeedAnalyse = -1;
        record->NeedCollect = -1;
        record->NeedSave = -1;
    }
    const auto scalable = [&](int r) {
        return r >= SC::FirstDataRow && r < sheet.rows() && !sheet.text(r, SC::Code).isEmpty()
               && rowKind(sheet, r) != static_cast<int>(SheetRowKind::Explanation);
    };
    std::vector<int> rows;
    switch (SendIndex) {
    case 0:
        if (sheet.row() >= SC::FirstDataRow && sheet.row() < sheet.rows() && !sheet.text(sheet.row(), SC::Code).isEmpty())
            rows.push_back(sheet.row());
        break;
    case 1:
        for (int r = SC::FirstDataRow; r < sheet.rows(); ++r)
            if (modFuction::LeadingNumber(sheet.text(r, SC::Mark)) != 0 && scalable(r))
                rows.push_back(r);
        break;
    case 2:
        for (int r = SC::FirstDataRow; r < sheet.rows(); ++r)
            if (scalable(r))
                rows.push_back(r);
        break;
    case 3:
        for (const int r : sheet.selectedRows())
            if (scalable(r))
                rows.push_back(r);
        break;
    default:
        break;
    }
    for (const int r : rows) {
        const double q = modFuction::LeadingNumber(sheet.text(r, SC::Quantity)) * SendCoe;
        sheet.setText(r, SC::Quantity, quantityText(q));
        // Starts from the quantity just written, not from q, so both columns state the same
        // formatted value. With coefficient 1.2, 2.5 of 10m3 becomes 3, or 30 in base units.
        sheet.setText(r, SC::BaseQuantity,
                      expressionText(modFuction::LeadingNumber(sheet.text(r, SC::Quantity)), sheet.text(r, SC::Unit), unitDisplay));
    }
    // Runs after the whole loop because the ratios divide by the bill's new quantity, and a bill
    // and its rows may both be scaled.
    if (bills.billMode)
        keepBillsInStep(sheet, rows, bills.forward, unitDisplay);
    return static_cast<int>(rows.size());
}

}  // namespace editor

/*
 * Works out how far final prices depart from base prices and keeps the result in a copy of the
 * materials page. buildAdjustmentTable makes the copy, RestoreCJTZ then brings earlier entries
 * back into it, and ShowTZKind hides the rows of the other kind without removing them. A typed
 * price goes through RefusedFinalPrice first and then editFinalPrice, which both use
 * adjustmentDifference and so agree on the result. adjustmentSum adds up the amounts, and
 * PutTZToQT carries a sum into the other items.
 */
#include "editor/lookup/PriceAdjustment.h"

#include "editor/commands/CellEdit.h"
#include "editor/materials/MaterialsGrid.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <QColor>
#include <QHash>

namespace lookup {

namespace C = CJTZColumns;

namespace {

const QColor kDifferenceColour(255, 0, 0);
const QColor kPlainColour(0, 0, 0);

QString twoDecimals(double v)
{
    return modFuction::FormatNumber(v, QStringLiteral("0.00"));
}
double value(const grid::GridModel& g, int row, int col)
{
    return materials::cellValue(g.text(row, col));
}
bool isProvisional(const grid::GridModel& g, int row)
{
    return materials::isTicked(g.text(row, C::Provisional));
}
void colourRow(grid::GridModel& t, int row, const QColor& colour)
{
    t.setForeColor(grid::CellRange(row, C::FinalPrice, row, C::AmountDifference), colour);
}

// Identifies a material across two pages. The code is compared as a number, so "01" and "1" are
// the same code, while the name must match exactly.
struct Key {
    double code;
    QString name;
    bool operator==(const Key&) const = default;
};
size_t qHash(const Key& k, size_t seed = 0)
{
    // 0.0 and -0.0 compare equal, so both are hashed as 0.0; equal keys have to give equal hashes.
    return qHashMulti(seed, k.code == 0 ? 0.0 : k.code, k.name);
}

}  // namespace

int CJTZColumns::remarks(const grid::GridModel& table)
{
    return table.cols() - 1;
}

double RiskRange(const QString& boxText)
{
    // The box holds a percentage and the result is a fraction: "5" gives 0.05, used as b * (1 ±
    // d). A refused text gives 0, so every departure from the base price then counts.
    return checked::typedNumberWithin(boxText, 0, kMaxRiskPercent).value_or(0) / 100.0;
}

QString RefusedRiskRange(const QString& boxText)
{
    return checked::typedNumberWithin(boxText, 0, kMaxRiskPercent) ? QString() : editor::kValueOutOfRangeText;
}

// With b = 100 and d = 0.05, the range is 95 to 105: p = 94 gives -1, p = 97 gives 0 and p = 108
// gives 3. For a provisional row p = 108 gives the full 8, and d is ignored.
double adjustmentDifference(AdjustKind kind, double p, double b, double d)
{
    double diff = 0;
    if (kind == AdjustKind::Provisional) {
        diff = p - b;
    } else if (b >= p) {
        // The limit is rounded for the comparison, since prices have two decimals too, but the
        // difference is measured from the unrounded limit. With b = 3.33 and d = 0.05 the limit is
        // 3.1635, compared as 3.16; p = 3.10 gives -0.0635, returned as -0.06.
        const double low = materials::cellValue(twoDecimals(b * (1 - d)));
        diff = p >= low ? 0 : p - b * (1 - d);
    } else {
        const double high = materials::cellValue(twoDecimals(b * (1 + d)));
        diff = p <= high ? 0 : p - b * (1 + d);
    }
    return materials::cellValue(twoDecimals(diff));
}

void buildAdjustmentTable(grid::GridModel& table, const grid::GridModel& materialsPage)
{
    table = materialsPage;
    if (table.rows() < 1)
        table.setRows(1);
    // The copy is widened to at least 23 columns so that the provisional mark has a place, and the
    // remarks come after that. C::remarks takes the last column, so nothing may be appended behind
    // it.
    const int pageCols = std::max(table.cols(), C::Provisional + 1);
    table.setCols(pageCols + 1);
    const int remarks = pageCols;
    for (int c = 13; c < remarks; ++c)
        table.setColWidth(c, 0);
    table.setColWidth(8, 0);
    table.setColWidth(10, 0);
    table.setColWidth(remarks, C::RemarksWidth);
    table.setText(C::HeaderRow, remarks, QStringLiteral("备注"));
    // Summary rows close the page with negative IDs; they are not materials.
    for (int r = table.rows() - 1; r >= C::FirstDataRow; --r) {
        if (value(table, r, C::MaterialId) < 0)
            table.removeRows(r);
    }
    for (int r = C::FirstDataRow; r < table.rows(); ++r) {
        // Each row starts with its final price equal to its base price, which matches the empty
        // differences.
        table.setText(r, C::FinalPrice, table.text(r, C::BasePrice));
        table.setText(r, C::UnitDifference, QString());
        table.setText(r, C::AmountDifference, QString());
        table.setText(r, remarks, QString());
    }
}

void RestoreCJTZ(grid::GridModel& table, const grid::GridModel& saved)
{
    if (saved.rows() <= C::FirstDataRow || table.rows() <= C::FirstDataRow)
        return;
    // insert() replaces: walking bottom-up leaves the first table row of each key.
    QHash<Key, int> firstRow;
    for (int r = table.rows() - 1; r >= C::FirstDataRow; --r)
        firstRow.insert(Key{value(table, r, C::Code), table.text(r, C::Name)}, r);
    const int savedRemarks = saved.cols() - 1;
    const int remarks = C::remarks(table);
    for (int s = C::FirstDataRow; s < saved.rows(); ++s) {
        // A saved row with no difference and no provisional mark is skipped, and so are its price
        // and remarks; the table row keeps the state it was built with.
        if (value(saved, s, C::UnitDifference) == 0 && !isProvisional(saved, s))
            continue;
        const auto it = firstRow.constFind(Key{value(saved, s, C::Code), saved.text(s, C::Name)});
        if (it == firstRow.constEnd())
            continue;
        const int r = *it;
        // Saved rows with the same code and name all lead to the same table row, and the last of
        // them wins.
        table.setText(r, C::FinalPrice, saved.text(s, C::FinalPrice));
        // The mark is read from the new table, not from the saved page. A provisional difference
        // is worked out again from the current base price; for the others the saved one is kept,
        // as no risk range is known here.
        if (isProvisional(table, r))
            table.setText(r, C::UnitDifference,
                          twoDecimals(value(table, r, C::FinalPrice) - value(table, r, C::BasePrice)));
        else
            table.setText(r, C::UnitDifference, saved.text(s, C::UnitDifference));
        // The amount follows the current quantity: a saved unit difference of 1.50 with a quantity
        // changed from 10 to 12 gives 18, not 15.
        table.setText(r, C::AmountDifference,
                      modFuction::FormatNumber(value(table, r, C::Quantity) * value(table, r, C::UnitDifference),
                                               modFuction::AmountFormat));
        // When the saved page ends at the provisional column or before it, its last column is not
        // the remarks and must not be copied there.
        if (savedRemarks > C::Provisional)
            table.setText(r, remarks, saved.text(s, savedRemarks));
        if (value(table, r, C::UnitDifference) != 0)
            colourRow(table, r, kDifferenceColour);
    }
}

void ShowTZKind(grid::GridModel& table, AdjustKind kind)
{
    const bool provisional = kind == AdjustKind::Provisional;
    table.setText(C::HeaderRow, C::BasePrice, provisional ? QStringLiteral("暂估单价") : QStringLiteral("基准价"));
    table.setText(C::HeaderRow, C::FinalPrice, provisional ? QStringLiteral("确认单价") : QStringLiteral("施工期价"));
    table.setText(C::HeaderRow, C::UnitDifference, QStringLiteral("单价差额"));
    table.setText(C::HeaderRow, C::AmountDifference, QStringLiteral("合价差额"));
    int number = 0;
    for (int r = C::FirstDataRow; r < table.rows(); ++r) {
        const bool shown = isProvisional(table, r) == provisional;
        table.setRowHidden(r, !shown);
        // Numbering runs from 1 over the shown rows; hidden rows keep the number they had until
        // their own kind is shown.
        if (shown)
            table.setText(r, C::Number, QString::number(++number));
    }
}

// The row is not checked here, so it must be a data row of the table.
void editFinalPrice(grid::GridModel& table, int row, const QString& typed, double riskRange)
{
    const QString price = twoDecimals(materials::cellValue(typed));
    table.setText(row, C::FinalPrice, price);
    // The price is read back from its rounded text, so the difference belongs to the price the
    // cell shows.
    const double p = materials::cellValue(price);
    const double b = value(table, row, C::BasePrice);
    const AdjustKind kind = isProvisional(table, row) ? AdjustKind::Provisional : AdjustKind::Others;
    const double diff = adjustmentDifference(kind, p, b, riskRange);
    if (diff != 0) {
        table.setText(row, C::UnitDifference, twoDecimals(diff));
        table.setText(row, C::AmountDifference,
                      modFuction::FormatNumber(value(table, row, C::Quantity) * diff, modFuction::AmountFormat));
        colourRow(table, row, kDifferenceColour);
    } else {
        // Back inside the range, the differences of an earlier price are emptied and the red is
        // taken off; otherwise adjustmentSum would still count the old amount.
        table.setText(row, C::UnitDifference, QString());
        table.setText(row, C::AmountDifference, QString());
        colourRow(table, row, kPlainColour);
    }
}

QString RefusedFinalPrice(const grid::GridModel& table, int row, const QString& typed, double riskRange)
{
    const std::optional<double> price = checked::typedNumber(typed);
    if (!price)
        return editor::kValueOutOfRangeText;
    // For a row outside the data there is nothing to calculate, so any valid number is accepted.
    if (row < C::FirstDataRow || row >= table.rows())
        return QString();
    const double p = materials::cellValue(twoDecimals(*price));
    const double b = value(table, row, C::BasePrice);
    const double q = value(table, row, C::Quantity);
    const AdjustKind kind = isProvisional(table, row) ? AdjustKind::Provisional : AdjustKind::Others;
    const double amount = q * adjustmentDifference(kind, p, b, riskRange);
    double sum = amount;
    // The row's present difference is left out because the new amount replaces it: a total of 500
    // that includes 120 for this row becomes 530 with a new amount of 150. Hidden rows count too,
    // as they do in adjustmentSum.
    for (int r = C::FirstDataRow; r < table.rows(); ++r)
        if (r != row)
            sum += value(table, r, C::AmountDifference);
    if (!checked::isAmountInRange(q * p) || !checked::isAmountInRange(amount) || !checked::isAmountInRange(sum))
        return editor::kValueOutOfRangeText;
    return QString();
}

double adjustmentSum(const grid::GridModel& table)
{
    double sum = 0;
    for (int r = C::FirstDataRow; r < table.rows(); ++r)
        sum += value(table, r, C::AmountDifference);
    return sum;
}

int priceAdjustmentRow(const grid::GridModel& otherItems)
{
    for (int r = 1; r < otherItems.rows(); ++r) {
        // The name is trimmed before comparing, and the first match from row 1 on is taken.
        if (otherItems.text(r, 2).trimmed() == kPriceAdjustmentItem)
            return r;
    }
    return -1;
}

bool PutTZToQT(grid::GridModel& otherItems, double sum)
{
    const int row = priceAdjustmentRow(otherItems);
    // A sum beyond the amounts a cell holds is never carried into the other items.
    if (row < 0 || otherItems.cols() <= 6 || !checked::isAmountInRange(sum))
        return false;
    const QString amount = modFuction::FormatNumber(sum, modFuction::AmountFormat);
    // With a quantity of 1, price and amount are the same figure, so the one formatted text goes
    // into both cells. All conditions were tested above, before the first write.
    otherItems.setText(row, 4, QStringLiteral("1"));
    otherItems.setText(row, 5, amount);
    otherItems.setText(row, 6, amount);
    return true;
}

}  // namespace lookup

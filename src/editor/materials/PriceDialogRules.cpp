/*
 * Holds the rules behind three price dialogs: ready-mix concrete prices, coefficients on market
 * prices, and main-material prices. Each works on grids alone: a list or entry grid is filled,
 * edited and checked, then its values are carried into the materials grid. ChangeCJPrice and
 * TotalCurrentCJPrice work on the current row, so the cursor is moved to a row before they are
 * called. Main-material changes also go on to the matching rows of the sheet.
 */
#include "editor/materials/PriceDialogRules.h"

#include "editor/commands/CellEdit.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace materials {

namespace {

namespace G = CJGridColumns;

const QString kReadyMixRegion = QStringLiteral("Z3");
const QString kPriceFormat = QStringLiteral("0.00");
const QColor kRed(255, 0, 0);
constexpr long kOverflow = 6;

// The number a text begins with; 0 for text that is not a number.
double num(const QString& text)
{
    return modFuction::LeadingNumber(text);
}

QString money(double x)
{
    return modFuction::FormatNumber(x, kPriceFormat);
}

// A value as "0.00" shows it, read back.
double f2(double x)
{
    // Going through the text makes comparisons agree with what a cell shows: 12.346 becomes
    // "12.35" and then 12.35.
    return num(money(x));
}

// A plain decimal without fixed decimals (350, 351.5).
QString plain(double x)
{
    return modFuction::PlainNumber(x);
}

}  // namespace

// ---- ready-mix concrete prices ----------------------------------------------------------------

int readyMixGroup(const QString& mixName)
{
    // Only the first three characters count, so "C25 P6" falls in group 2. Any other beginning, an
    // empty name included, falls in group 3.
    const QString grade = mixName.left(3);
    if (grade == QLatin1String("C15") || grade == QLatin1String("C20"))
        return 1;
    if (grade == QLatin1String("C25"))
        return 2;
    return 3;
}

ReadyMixPrices LoadReadyMixPrices(db::Connection& conn, int kind)
{
    // A group without a record keeps the price 0. Codes 1 to 3 go to indexes 0 to 2, other codes
    // are passed over, and of several records with one code the last read wins.
    ReadyMixPrices prices{0, 0, 0};
    db::Recordset rs = conn.query(QStringLiteral("select * from D_SHPrice where Corecode=? and kind=?"),
                                  {kReadyMixRegion, kind});
    for (; !rs.eof(); rs.moveNext()) {
        const long long code = rs.integer(QStringLiteral("Code"));
        if (code >= 1 && code <= 3)
            prices[static_cast<size_t>(code - 1)] = rs.number(QStringLiteral("BasePrice"));
    }
    return prices;
}

void LoadSHPrice(grid::GridModel& list, db::Connection& conn, int kind)
{
    // Drops the lines of an earlier load and keeps the header row.
    list.setRows(1);
    db::Recordset rs = conn.query(QStringLiteral("select * from D_SHPrice where Corecode=? and kind=?"),
                                  {kReadyMixRegion, kind});
    // The order fixes the column numbers: SaveSHPrice reads the ID back from column 0 and
    // BasePrice from column 4.
    const char* fields[] = {"ID", "Code", "Name", "Unit", "BasePrice", "CorePrice", "Kind"};
    for (; !rs.eof(); rs.moveNext()) {
        const int r = list.rows();
        list.setRows(r + 1);
        for (int c = 0; c < 7; ++c)
            list.setText(r, c, rs.text(QString::fromLatin1(fields[c])));
    }
}

void SaveSHPrice(const grid::GridModel& list, db::Connection& conn)
{
    if (list.rows() < 2)
        return;
    // The commit comes after the last row, so an error part way does not leave some prices
    // committed and others not.
    db::Transaction transaction(conn);
    for (int r = 1; r < list.rows(); ++r) {
        const long long id = checked::toIntegerOr<long long>(num(list.text(r, 0)), 0);
        // A line whose ID has no record is skipped, not inserted. An ID cell that holds no number
        // reads 0.
        if (conn.query(QStringLiteral("select ID from D_SHPrice where id=?"), {id}).eof())
            continue;
        conn.execute(QStringLiteral("update D_SHPrice set BasePrice=? where id=?"), {num(list.text(r, 4)), id});
    }
    transaction.commit();
}

void HideNonMixRows(grid::GridModel& entry)
{
    // The hidden state is the filter PutSHPrice and ApplyMixPrices go by, so this has to run
    // before them. Rows are hidden, not removed, because ApplyMixPrices pairs the two grids by row
    // number.
    for (int r = G::FirstDataRow; r < entry.rows(); ++r)
        entry.setRowHidden(r, entry.text(r, G::KindCode) != CJKind::Mix);
}

void PutSHPrice(grid::GridModel& entry, const ReadyMixPrices& prices, int sendType)
{
    for (int r = G::FirstDataRow; r < entry.rows(); ++r) {
        if (entry.isRowHidden(r))
            continue;
        // readyMixGroup gives 1 to 3 and the array counts from 0: "C20" is group 1 and takes
        // prices[0].
        const double price = prices[static_cast<size_t>(readyMixGroup(entry.text(r, G::Name)) - 1)];
        // A mix counts as unpriced when both its prices are nothing; one priced at a tax rate of 0
        // has equal prices too, and keeps them.
        const bool unpriced = f2(num(entry.text(r, G::TaxIncludedPrice))) == 0
                              && f2(num(entry.text(r, G::MarketPrice))) == 0;
        // Kind 0 fills only unpriced mixes; any other kind overwrites the price of every visible
        // row.
        if (sendType != 0 || unpriced)
            entry.setText(r, G::TaxIncludedPrice, plain(price));
    }
}

QList<int> ApplyMixPrices(const grid::GridModel& entry, MaterialsGrid& materials, bool provisional)
{
    grid::GridModel& g = materials.grid();
    QList<int> changed;
    // Row r of the entry grid stands for row r of the materials grid, so the shorter grid sets the
    // limit.
    const int last = std::min(entry.rows(), g.rows());
    for (int r = G::FirstDataRow; r < last; ++r) {
        if (entry.isRowHidden(r))
            continue;
        // The flag is set before the price comparison, so rows with an unchanged price get it too,
        // though only changed rows are returned.
        if (provisional)
            g.setText(r, G::Provisional, QStringLiteral("1"));
        // Rounded before comparing, so an entry of 350 against a cell "350.00" is no change.
        const QString typed = money(num(entry.text(r, G::TaxIncludedPrice)));
        if (num(typed) == num(g.text(r, G::TaxIncludedPrice)))
            continue;
        g.setText(r, G::TaxIncludedPrice, typed);
        // Both calls below act on the current row. The maximum keeps a cursor that already stands
        // further right in its column.
        g.setCurrentCell(r, std::max(g.col(), G::TaxIncludedPrice));
        // Kind 0 derives the market price from the tax-included price just written. The amounts
        // are recomputed only when that succeeded, while the row is reported either way.
        if (materials.ChangeCJPrice(0))
            materials.TotalCurrentCJPrice();
        changed << r;
    }
    return changed;
}

bool MarketPricesFollowEntry(int pricingMode, const QString& summaryKindText)
{
    // Outside pricing mode 1 the answer is yes whatever the text says; in mode 1 the text has to
    // begin with the number 1.
    return pricingMode != 1 || num(summaryKindText) == 1;
}

// ---- market prices times coefficients ---------------------------------------------------------

double coefficientOf(const CoefficientEntry& entry)
{
    return num(entry.text);
}

bool isActive(const CoefficientEntry& entry)
{
    // Text that is not a number reads 0, so a ticked line with an empty or negative coefficient
    // has no effect.
    return entry.ticked && coefficientOf(entry) > 0;
}

QList<int> ChosenCoefficientLines(const CoefficientEntries& e)
{
    // These three may overlap with other lines, so the first active one, in this order, stands
    // alone. With principal and labour both active, only principal is applied.
    for (int line : {AllLine, PrincipalLine, SelectionLine})
        if (isActive(e[static_cast<size_t>(line)]))
            return {line};
    QList<int> lines;
    // These three select different kind codes, so they can be combined without multiplying a row
    // twice.
    for (int line : {LabourLine, MaterialLine, MachineLine})
        if (isActive(e[static_cast<size_t>(line)]))
            lines << line;
    return lines;
}

QList<int> RowsOfCoefficientLine(const grid::GridModel& g, int line)
{
    QList<int> rows;
    const auto hasCode = [&](int r) { return !g.text(r, G::Code).isEmpty(); };
    if (line == SelectionLine) {
        // The same rows whichever way the selection was dragged.
        const int from = std::max(G::FirstDataRow, std::min(g.row(), g.rowSel()));
        const int to = std::min(g.rows() - 1, std::max(g.row(), g.rowSel()));
        for (int r = from; r <= to; ++r)
            if (hasCode(r) && g.text(r, G::KindCode) != CJKind::MainMaterial)
                rows << r;
        return rows;
    }
    // The kind lines go by the kind code alone, while the line for all rows takes whatever has a
    // code, main materials included.
    for (int r = G::FirstDataRow; r < g.rows(); ++r) {
        const QString kind = g.text(r, G::KindCode);
        bool take = false;
        switch (line) {
        case LabourLine: take = kind == CJKind::Labour; break;
        case MaterialLine:
            take = kind == CJKind::Mix || kind == CJKind::MaterialAB || kind == CJKind::MaterialAC;
            break;
        case MachineLine: take = kind == CJKind::Machine; break;
        case AllLine: take = hasCode(r); break;
        case PrincipalLine: take = num(g.text(r, G::MainMaterialList)) != 0 && kind != CJKind::MainMaterial; break;
        default: break;
        }
        if (take)
            rows << r;
    }
    return rows;
}

// Returns false only when the grid has no row below the header; with no active coefficient it
// changes nothing and still returns true.
bool ApplyCoefficients(MaterialsGrid& materials, const CoefficientEntries& entries)
{
    grid::GridModel& g = materials.grid();
    if (g.rows() < 2)
        return false;
    // A copy of the whole grid, put back if any row throws, so that a run is applied completely or
    // not at all.
    const grid::GridModel before = g;
    try {
        for (int line : ChosenCoefficientLines(entries)) {
            const double k = coefficientOf(entries[static_cast<size_t>(line)]);
            // The rows are taken before any cursor move of the changes.
            for (int r : RowsOfCoefficientLine(g, line)) {
                const double price = k * num(g.text(r, G::MarketPrice));
                // Tested before the cell is written, since an infinite product has no usable price
                // text. In the normal case 350 times 1.05 gives 367.5, written as "367.50".
                if (!std::isfinite(price))
                    throw AppError(kOverflow, QStringLiteral("frmEdit_SJCoe"), QStringLiteral("溢出"));
                g.setText(r, G::MarketPrice, money(price));
                g.setCurrentCell(r, std::max(g.col(), G::MarketPrice));
                // Kind 2 goes the other way from the ready-mix case: the tax-included price
                // follows from the market price.
                if (!materials.ChangeCJPrice(2))
                    continue;
                materials.TotalCurrentCJPrice();
            }
        }
    } catch (...) {
        g = before;
        throw;
    }
    return true;
}

// ---- main-material prices ---------------------------------------------------------------------

void InitZCGrid(grid::GridModel& list)
{
    namespace Z = ZCList;
    list.clear();
    list.setCols(Z::Count);
    list.setRows(1);
    list.setFixedRows(1);
    list.setFixedCols(0);
    list.setEditable(true);
    const struct {
        int col;
        const char* header;
        int width;
        grid::Alignment align;
    } columns[] = {{Z::Sequence, "序号", 600, grid::Alignment::CenterCenter},
                   {Z::Code, "主材号", 900, grid::Alignment::CenterCenter},
                   {Z::Name, "主材名称及规格", 2900, grid::Alignment::LeftCenter},
                   {Z::Unit, "单位", 600, grid::Alignment::CenterCenter},
                   {Z::Price, "除税单价", 900, grid::Alignment::RightCenter},
                   {Z::OriginalPrice, "原单价", 0, grid::Alignment::General},
                   {Z::MaterialId, "ID", 0, grid::Alignment::General},
                   {Z::MaterialsRow, "CJRow", 0, grid::Alignment::General},
                   {Z::OriginalName, "原名称", 0, grid::Alignment::General},
                   {Z::TaxIncluded, "含税单价", 900, grid::Alignment::General},
                   {Z::TaxRate, "税率", 700, grid::Alignment::General}};
    for (const auto& c : columns) {
        list.setText(0, c.col, QString::fromUtf8(c.header));
        list.setColWidth(c.col, c.width);
        list.setColAlignment(c.col, c.align);
        // Width 0 marks the working columns: the original name and price, the material ID and the
        // materials row, which the later steps need but the user does not see.
        list.setColHidden(c.col, c.width == 0);
    }
}

void FillZCGrid(grid::GridModel& list, const grid::GridModel& g)
{
    namespace Z = ZCList;
    // Lines are appended to what the list holds, so InitZCGrid has to come first for a fresh list.
    for (int r = G::FirstDataRow; r < g.rows(); ++r) {
        if (g.text(r, G::KindCode) != CJKind::MainMaterial)
            continue;
        const int n = list.rows();
        list.setRows(n + 1);
        // Row 0 is the header, so the row index serves as the sequence number, starting at 1.
        list.setText(n, Z::Sequence, QString::number(n));
        list.setText(n, Z::Code, g.text(r, G::Code));
        list.setText(n, Z::Name, g.text(r, G::Name));
        list.setText(n, Z::Unit, g.text(r, G::Unit));
        list.setText(n, Z::Price, g.text(r, G::MarketPrice));
        // The same price goes in twice: one cell is edited, the other stays as the baseline for
        // isChangedZCRow and for finding the sheet rows.
        list.setText(n, Z::OriginalPrice, g.text(r, G::MarketPrice));
        list.setText(n, Z::MaterialId, g.text(r, G::MaterialId));
        // SaveZCPrice writes back by this row number, so the materials grid must not gain, lose or
        // reorder rows in between.
        list.setText(n, Z::MaterialsRow, QString::number(r));
        list.setText(n, Z::OriginalName, g.text(r, G::Name));
        list.setText(n, Z::TaxIncluded, g.text(r, G::TaxIncludedPrice));
        list.setText(n, Z::TaxRate, g.text(r, G::TaxRate));
    }
}

void AfterZCEdit(grid::GridModel& list, int r, int col)
{
    namespace Z = ZCList;
    if (r < 1 || r >= list.rows())
        return;
    // The rate is a fraction, not a percentage: 0.13 turns a price of 100 into a tax-included
    // 113.00.
    const double rate = num(list.text(r, Z::TaxRate));
    switch (col) {
    case Z::Name:
        if (list.text(r, Z::Name) != list.text(r, Z::OriginalName))
            list.setForeColor(grid::CellRange(r, Z::Name), kRed);
        break;
    case Z::Price:
        if (num(list.text(r, Z::Price)) != num(list.text(r, Z::OriginalPrice)))
            list.setForeColor(grid::CellRange(r, Z::Price), kRed);
        list.setText(r, Z::TaxIncluded, money((rate + 1) * num(list.text(r, Z::Price))));
        break;
    case Z::TaxIncluded:
    case Z::TaxRate:
        // An edit of the rate keeps the tax-included price and moves the other: 113 at 0.13 gives
        // 100.00. A rate of -1 would divide by zero, so the price then stays as it is.
        if (rate + 1 != 0)
            list.setText(r, Z::Price, money(num(list.text(r, Z::TaxIncluded)) / (rate + 1)));
        break;
    default: break;
    }
}

void MultiplyZCPrices(grid::GridModel& list, double k)
{
    namespace Z = ZCList;
    if (k == 0 || k == 1)
        return;
    for (int r = 1; r < list.rows(); ++r) {
        // Rounded first, so that the tax-included price follows from the price shown. 0.78 times
        // 1.3 is 1.014, kept as 1.01; at a rate of 0.13 that gives 1.14, where the unrounded
        // product would give 1.15.
        const double price = f2(k * num(list.text(r, Z::Price)));
        list.setText(r, Z::Price, money(price));
        list.setText(r, Z::TaxIncluded, money((num(list.text(r, Z::TaxRate)) + 1) * price));
        list.setForeColor(grid::CellRange(r, Z::Price), kRed);
    }
}

bool ZCPricesInRange(const grid::GridModel& list, double k)
{
    namespace Z = ZCList;
    // Works out the same products as MultiplyZCPrices without writing, so it has to be asked
    // beforehand; one row out of range is enough to refuse the factor for the whole list.
    for (int r = 1; r < list.rows(); ++r) {
        const double price = k * num(list.text(r, Z::Price));
        if (!checked::isAmountInRange(price) || !checked::isAmountInRange((num(list.text(r, Z::TaxRate)) + 1) * price))
            return false;
    }
    return true;
}

QString RefusedZCText(const grid::GridModel& list, int r, int col, const QString& text)
{
    namespace Z = ZCList;
    // An empty result means the text is accepted, which holds for every column that takes no part
    // in the price arithmetic.
    if (r < 1 || r >= list.rows() || (col != Z::Price && col != Z::TaxIncluded && col != Z::TaxRate))
        return QString();
    const std::optional<double> typed = checked::typedNumber(text);
    if (!typed)
        return editor::kValueOutOfRangeText;
    // The list still holds the old cell, so the typed number stands in for its own column and the
    // other values come from the list. The price is then derived as AfterZCEdit would do it: a
    // typed rate of 0.13 beside a tax-included 113 gives 100, and both numbers must be in range.
    const double rate = col == Z::TaxRate ? *typed : num(list.text(r, Z::TaxRate));
    double price = num(list.text(r, Z::Price));
    if (col == Z::Price)
        price = *typed;
    else if (col == Z::TaxIncluded) {
        if (rate + 1 == 0)
            return editor::kValueOutOfRangeText;
        price = *typed / (rate + 1);
    } else if (rate + 1 == 0) {
        return editor::kValueOutOfRangeText;
    } else {
        price = num(list.text(r, Z::TaxIncluded)) / (rate + 1);
    }
    if (!checked::isAmountInRange(price) || !checked::isAmountInRange((rate + 1) * price))
        return editor::kValueOutOfRangeText;
    return QString();
}

bool isChangedZCRow(const grid::GridModel& list, int r)
{
    namespace Z = ZCList;
    // Names are compared as text and prices as numbers, so "100" and "100.00" are equal. A tax
    // edit counts through the price it leads to.
    return list.text(r, Z::Name) != list.text(r, Z::OriginalName)
           || num(list.text(r, Z::Price)) != num(list.text(r, Z::OriginalPrice));
}

int SaveZCPrice(const grid::GridModel& list, MaterialsGrid& materials, grid::GridModel& fb,
                const std::function<void(int row)>& repriceSheetRow)
{
    namespace Z = ZCList;
    namespace S = SheetColumns;
    grid::GridModel& g = materials.grid();
    QList<int> changed;
    for (int i = 1; i < list.rows(); ++i) {
        if (!isChangedZCRow(list, i))
            continue;
        // An unreadable row number becomes 0, which the range check below rejects together with
        // rows past the end.
        const int r = checked::toIntegerOr<int>(num(list.text(i, Z::MaterialsRow)), 0);
        if (r < G::FirstDataRow || r >= g.rows())
            continue;
        const double price = f2(num(list.text(i, Z::Price)));
        // The quantity as its cell shows it, so that the amounts equal shown quantity times price.
        const double quantity = lineQuantity(g, r);
        g.setText(r, G::Name, list.text(i, Z::Name));
        g.setText(r, G::MarketPrice, money(price));
        g.setText(r, G::RegionPrice, money(price));
        g.setText(r, G::MarketAmount, money(price * quantity));
        g.setText(r, G::RegionAmount, money(price * quantity));
        g.setText(r, G::TaxIncludedPrice, money(num(list.text(i, Z::TaxIncluded))));
        g.setText(r, G::TaxRate, money(num(list.text(i, Z::TaxRate))));
        // Market and region prices are equal now: no difference is left standing.
        g.setText(r, G::PriceDifference, money(0));
        g.setText(r, G::DifferenceAmount, modFuction::FormatNumber(0, modFuction::AmountFormat));
        g.setForeColor(grid::CellRange(r, G::MarketPrice), QColor(0, 0, 0));
        g.setForeColor(grid::CellRange(r, G::TaxIncludedPrice), QColor(0, 0, 0));
        // Holds list lines, not materials rows, because the second pass needs the original name
        // and price from the list.
        changed << i;
    }
    if (changed.isEmpty())
        return 0;
    // The summary rows are written once, after all lines have their new amounts.
    materials.TotalCJXJ();
    for (int i : changed) {
        const QString id = list.text(i, Z::MaterialId);
        const QString oldName = list.text(i, Z::OriginalName);
        const double oldPrice = num(list.text(i, Z::OriginalPrice));
        const QString newPrice = money(num(list.text(i, Z::Price)));
        for (int s = S::FirstDataRow; s < fb.rows(); ++s) {
            // A sheet row has to agree in kind, record ID, old name and old price to the cent; the
            // ID alone would also catch rows that carry another name or price. The search goes on
            // after a hit, as several rows may use the same material.
            if (num(fb.text(s, S::RowKind)) != static_cast<int>(SheetRowKind::MainMaterial)
                || num(fb.text(s, S::RecordId)) != num(id) || fb.text(s, S::Name) != oldName
                || f2(num(fb.text(s, S::UnitPrice))) != f2(oldPrice))
                continue;
            fb.setText(s, S::Name, list.text(i, Z::Name));
            fb.setText(s, S::UnitPrice, newPrice);
            fb.setText(s, S::MaterialPrice, newPrice);
            // Called after the name and both prices are in place, so the callback sees the new
            // values; an empty function leaves the row's other cells alone.
            if (repriceSheetRow)
                repriceSheetRow(s);
        }
    }
    // Counts the list lines carried over, not the sheet rows they touched; a line with an invalid
    // materials row is not among them.
    return static_cast<int>(changed.size());
}

}  // namespace materials

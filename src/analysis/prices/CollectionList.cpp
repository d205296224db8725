/*
 * Gathers the materials of several unit works from a collection database into one list, shows the
 * unit works behind a list row as its detail, and writes new prices back to both grids and the
 * database. fillCollectionList folds database rows into one list row per material, and
 * fillDetailOfRow opens such a row again. Typed and imported prices alike end in writeDetailRow,
 * which updates the rows that the detail grid holds, so the detail must belong to the list row
 * being priced. The Mark column and the row colour carry the state between calls: "1" for
 * differing market prices, "2" for differing region or norm prices.
 */
#include "analysis/prices/CollectionList.h"

#include "analysis/prices/InfoPriceGrid.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "summary/data/PriceCollectionDb.h"

#include <QPair>

#include <cmath>
#include <vector>

namespace analysis::prices {

namespace L = CJCollectColumns;
namespace D = CJDataColumns;
namespace X = CJXXJGridColumns;

namespace {

// A column to show, with its caption, width in the grid's units, and whether its cells stand left
// or centred.
struct Column {
    int col;
    const char16_t* caption;
    int width;
    bool left;
};

// Gives a grid its columns and caption row and drops its old rows. Columns missing from the shown
// list keep width 0: the user does not see them, but the other functions store IDs, kinds and
// marks there.
void layout(grid::GridModel& g, int cols, std::initializer_list<Column> shown)
{
    grid::GridModel::BatchUpdate batch(g);
    // Down to no rows first, so that nothing of the former content lives on in the new grid.
    g.setRows(0);
    g.setCols(cols);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    for (int c = 0; c < cols; ++c)
        g.setColWidth(c, 0);
    for (const Column& c : shown) {
        g.setText(0, c.col, QString::fromUtf16(c.caption));
        g.setColWidth(c.col, c.width);
        g.setColAlignment(c.col, c.left ? grid::Alignment::LeftCenter : grid::Alignment::CenterCenter);
        g.setFixedAlignment(c.col, grid::Alignment::CenterCenter);
    }
}

// A value as the list shows it: 0 decimals its plain text (empty for 0), else the pattern.
QString shown(const QVariant& value, const QString& pattern = QString(), bool showZero = false)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const double number = value.toDouble();
    if (pattern.isEmpty()) {
        // A text value is kept even when it reads as 0: the string "0" stays "0", while the number
        // 0 gives an empty cell.
        if (value.typeId() != QMetaType::QString && number == 0)
            return QString();
        return value.toString();
    }
    // With a pattern, 0 is left out unless showZero asks for it; a null value has already returned
    // empty above, so a missing price and a price of 0 can be told apart.
    if (number == 0 && !showZero)
        return QString();
    return modFuction::FormatNumber(number, pattern);
}

const QString kQuantity = QStringLiteral("0.00#");
const QString kMoney = QStringLiteral("0.00");

void colourRow(grid::GridModel& list, int row, const QColor& colour)
{
    // Starts at the number column, so the narrow fixed column 0 keeps its own look.
    list.setBackColor(grid::CellRange(row, L::Number, row, L::Count - 1), colour);
}

bool isMain(const grid::GridModel& list, int row)
{
    // Kind 40 is 主材 in kindCaption. For this kind one price serves as market, region and norm
    // price together.
    return list.text(row, L::Kind).trimmed() == QStringLiteral("40");
}

// The list row's amount, its main-material prices and its colour once every unit work has the
// price of column 7.
void settleListRow(grid::GridModel& list, int row)
{
    // Takes the price from the list cell, so callers must have written L::MarketPrice beforehand.
    // A price of 12.5 with a quantity of 4 gives an amount of 50.
    const double price = cellValue(list.text(row, L::MarketPrice));
    list.setText(row, L::MarketAmount, priceText(price * cellValue(list.text(row, L::Quantity))));
    if (isMain(list, row)) {
        list.setText(row, L::RegionPrice, priceText(price));
        list.setText(row, L::NormPrice, priceText(price));
    }
    // fillCollectionList empties a region or norm price on which the unit works disagree. A new
    // market price does not settle that for other kinds, so such a row keeps mark "2"; with both
    // prices present the mark goes.
    if (!list.text(row, L::RegionPrice).isEmpty() && !list.text(row, L::NormPrice).isEmpty()) {
        colourRow(list, row, kPriceSetColour);
        list.setText(row, L::Mark, QString());
    } else {
        colourRow(list, row, kOtherDiffersColour);
        list.setText(row, L::Mark, QStringLiteral("2"));
    }
}

// One detail row's new price into the grid and the database.
void writeDetailRow(db::Connection& conn, grid::GridModel& detail, int d, double price, bool main)
{
    // The price is turned into text once, and the database gets that text read back, so the grid
    // and the stored row hold the same figure. The amount is worked out from the price as passed
    // in.
    const QString text = priceText(price);
    const QString amount = priceText(cellValue(detail.text(d, D::Quantity)) * price);
    detail.setText(d, D::MarketPrice, text);
    detail.setText(d, D::MarketAmount, amount);
    // The hidden D::RowId column carries the ID of the h_Project_CLB row; it is the only link from
    // a detail row to the database.
    const qint64 id = checked::toIntegerOr<qint64>(cellValue(detail.text(d, D::RowId)), 0);
    // A main material takes the new price as region (Price_C) and norm price (Price_P) as well,
    // with their amounts. The values are bound by position, so their order must follow the SET
    // list. bYJ=-1 marks the row as changed, which hasUnsavedPrices looks for.
    if (main) {
        detail.setText(d, D::RegionPrice, text);
        detail.setText(d, D::NormPrice, text);
        detail.setText(d, D::RegionAmount, amount);
        detail.setText(d, D::NormAmount, amount);
        conn.execute(QStringLiteral("UPDATE h_Project_CLB SET Price_S=?, Price_SHJ=?, Price_C=?, Price_P=?, Price_CHJ=?,"
                                    " Price_PHJ=?, bYJ=-1 WHERE ID=?"),
                     {cellValue(text), cellValue(amount), cellValue(text), cellValue(text), cellValue(amount), cellValue(amount), id});
    } else {
        conn.execute(QStringLiteral("UPDATE h_Project_CLB SET Price_S=?, Price_SHJ=?, bYJ=-1 WHERE ID=?"),
                     {cellValue(text), cellValue(amount), id});
    }
}

// A whole number of a cell, 0 when none.
long wholeOf(const QString& text)
{
    return checked::roundedIntegerOr<long>(cellValue(text), 0);
}

}  // namespace

namespace {

// An imported price for list row `row`, in the list, its detail and every unit work.
void importPrice(db::Connection& conn, const QString& filter, grid::GridModel& list, grid::GridModel& detail, int row, double price)
{
    // The order matters: settleListRow reads the price from the list, and setPriceOfMaterial
    // writes just the rows it finds in the detail grid, so both must be ready first. Afterwards
    // the detail grid shows the material imported last.
    list.setText(row, L::MarketPrice, priceText(price));
    fillDetailOfRow(conn, filter, list, row, detail);
    setPriceOfMaterial(conn, list, row, detail, price);
}

}  // namespace

QString kindCaption(const QString& kind)
{
    // An unknown kind gives an empty caption. The codes run in steps of ten, which applyKindFilter
    // relies on.
    const QString k = kind.trimmed();
    if (k == QStringLiteral("10"))
        return QStringLiteral("人 工");
    if (k == QStringLiteral("20"))
        return QStringLiteral("材 料");
    if (k == QStringLiteral("30"))
        return QStringLiteral("机 械");
    if (k == QStringLiteral("40"))
        return QStringLiteral("主 材");
    if (k == QStringLiteral("50"))
        return QStringLiteral("配比材料");
    return QString();
}

void setupCollectionList(grid::GridModel& list)
{
    // Material ID, kind, norm system, nIndex, mark and the region and norm amounts are not listed
    // and so stay at width 0. The price imports, the kind filter and the search for differing rows
    // read their keys from there.
    layout(list, L::Count,
           {{0, u"", 200, false},        {L::Number, u"序号", 500, false},       {L::Code, u"材料编号", 800, false},
            {L::Name, u"材料名称", 2800, true}, {L::Unit, u"单位", 600, false},     {L::Quantity, u"数量", 1000, false},
            {L::MarketPrice, u"市场价", 1200, false}, {L::MarketAmount, u"市场合价", 1200, false},
            {L::RegionPrice, u"地区价", 1200, false}, {L::NormPrice, u"定额价", 1200, false},
            {L::KindCaption, u"材料类型", 900, false}, {L::System, u"所属专业", 1400, false}});
}

void setupCollectionDetail(grid::GridModel& detail)
{
    // The row ID, code, name and the region and norm amounts stay at width 0; writeDetailRow needs
    // the row ID.
    layout(detail, D::Count,
           {{0, u"", 200, false},          {D::Number, u"序号", 500, false},       {D::SingleWorks, u"单项工程", 2800, true},
            {D::UnitWork, u"单位工程", 2800, true}, {D::Quantity, u"数量", 1000, false}, {D::MarketPrice, u"市场价", 1200, false},
            {D::MarketAmount, u"市场合价", 1200, false}, {D::RegionPrice, u"地区价", 1200, false},
            {D::NormPrice, u"定额价", 1200, false}});
}

// The filter goes into the SQL as it stands, so it has to be a complete condition on h_ProjectOrg
// or c. The parentheses around it keep an OR inside it from undoing the test for an empty code.
void fillCollectionList(db::Connection& conn, const QString& filter, const QHash<int, QString>& systemNames,
                        grid::GridModel& list)
{
    setupCollectionList(list);
    // One group per distinct set of prices; MIN(ID) makes SQLite take the group's first unit.
    db::Recordset rs = conn.query(
        QStringLiteral("SELECT c.Code, c.jcName, c.Price_S, c.Price_C, c.Price_P, c.MaterialKind, c.MaterialID, c.DeKind,"
                       " c.nIndex, MIN(c.ID), c.jcUnit, SUM(c.Number_xh), SUM(c.Price_CHJ), SUM(c.Price_PHJ),"
                       " MAX(CASE WHEN c.bYJ<>0 THEN 1 ELSE 0 END)"
                       " FROM h_ProjectOrg INNER JOIN h_Project_CLB c ON h_ProjectOrg.ID = c.TreeID WHERE (")
        + filter
        + QStringLiteral(") AND c.Code <> '' GROUP BY c.Code, c.jcName, c.Price_S, c.Price_C, c.Price_P, c.MaterialKind,"
                         " c.MaterialID, c.DeKind, c.nIndex ORDER BY c.MaterialKind, c.DeKind, Val(c.Code), MIN(c.ID)"));
    grid::GridModel::BatchUpdate batch(list);
    // Prices are not part of the key: groups of one material that differ only in price meet in the
    // same list row.
    QHash<QPair<QString, QPair<QString, qint64>>, int> rows;  // code, name and norm system -> list row
    // Entry 0 stands for the caption row, so that quantities and pending can be indexed with the
    // list row.
    std::vector<double> quantities{0};
    std::vector<bool> folded{false};
    std::vector<bool> pending{false};  // a price set here and not yet written back
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = rs.text(0);
        const QString name = rs.text(1);
        const qint64 deKind = rs.integer(7);
        const auto key = qMakePair(code, qMakePair(name, deKind));
        const double quantity = rs.value(11).toDouble();
        const auto found = rows.constFind(key);
        if (found != rows.constEnd()) {
            // Folded into the first row of the material: the quantities add up, a price the
            // groups disagree on is emptied and marked.
            const int j = *found;
            // Added up as a number and not read back from the cell, whose text may be rounded.
            // Quantities of 1.5 and 2.25 give 3.75.
            quantities[size_t(j)] += quantity;
            folded[size_t(j)] = true;
            if (rs.integer(14) != 0)
                pending[size_t(j)] = true;
            list.setText(j, L::Quantity, QString::number(quantities[size_t(j)], 'g', 15));
            for (const auto& [col, value] : {std::pair{L::RegionPrice, rs.value(3)}, std::pair{L::NormPrice, rs.value(4)}})
                if (list.text(j, col) != shown(value, kMoney, true)) {
                    // An emptied price stays empty. With groups at 10, 12 and 10, the second
                    // empties the cell and the third differs from the empty cell, so the mark
                    // grows to "22"; only which digits occur in it matters later.
                    list.setText(j, col, QString());
                    list.setText(j, L::Mark, list.text(j, L::Mark) + QStringLiteral("2"));
                }
            // Compared as shown, so a difference that formatting rounds away does not count as
            // one.
            if (list.text(j, L::MarketPrice) != shown(rs.value(2), kMoney, true)) {
                list.setText(j, L::MarketPrice, QString());
                list.setText(j, L::Mark, list.text(j, L::Mark) + QStringLiteral("1"));
            }
            continue;
        }
        const int r = list.rows();
        list.setRows(r + 1);
        rows.insert(key, r);
        quantities.push_back(quantity);
        folded.push_back(false);
        // Column 14 is 1 when at least one database row of the group has a non-zero bYJ.
        pending.push_back(rs.integer(14) != 0);
        const QString kind = rs.text(5);
        // An ID of 0 is shown as an empty cell, which wholeOf reads as 0 again.
        list.setText(r, L::MaterialId, shown(rs.value(6)));
        list.setText(r, L::Code, code);
        list.setText(r, L::Name, name);
        list.setText(r, L::Unit, rs.text(10));
        list.setText(r, L::Quantity, shown(quantity, kQuantity, true));
        list.setText(r, L::MarketPrice, shown(rs.value(2), kMoney, true));
        list.setText(r, L::RegionPrice, shown(rs.value(3), kMoney, true));
        list.setText(r, L::RegionAmount, shown(rs.value(12), kMoney, true));
        list.setText(r, L::NormPrice, shown(rs.value(4), kMoney, true));
        list.setText(r, L::NormAmount, shown(rs.value(13), kMoney, true));
        list.setText(r, L::Kind, kind);
        list.setText(r, L::KindCaption, kindCaption(kind));
        list.setText(r, L::DeKind, QString::number(deKind));
        list.setText(r, L::System, systemNames.value(int(deKind)));
        list.setText(r, L::NIndex, rs.text(8));
    }
    // Colours and amounts wait for this second pass, because a later group can still add to a
    // row's quantity or empty its price.
    for (int r = 1; r < list.rows(); ++r) {
        list.setText(r, L::Number, QString::number(r));
        const QString mark = list.text(r, L::Mark);
        // Differing market prices outrank the other marks: "221" becomes "1". Without one price
        // there is no amount either, so that cell is emptied.
        if (mark.contains(QLatin1Char('1'))) {
            colourRow(list, r, kMarketDiffersColour);
            list.setText(r, L::MarketAmount, QString());
            list.setText(r, L::Mark, QStringLiteral("1"));
            continue;
        }
        list.setText(r, L::MarketAmount,
                     priceText(cellValue(list.text(r, L::Quantity)) * cellValue(list.text(r, L::MarketPrice))));
        // Here the market price is common and only a region or norm price differs, so the amount
        // stands and the mark shrinks to a single "2".
        if (!mark.isEmpty()) {
            colourRow(list, r, kOtherDiffersColour);
            list.setText(r, L::Mark, QStringLiteral("2"));
        } else if (pending[size_t(r)]) {
            // Set in an earlier turn and not yet in every unit work (one was open, or failed).
            colourRow(list, r, kPriceSetColour);
        }
    }
}

void fillCollectionDetail(db::Connection& conn, const QString& filter, const QString& code, const QString& name,
                          int deKind, grid::GridModel& detail)
{
    setupCollectionDetail(detail);
    // One grid row per h_Project_CLB row, so a unit work can appear more than once. Sorting by
    // Price_S puts equal market prices next to each other. Code, name and norm system are the same
    // key as in fillCollectionList, so the detail covers the whole folded row.
    db::Recordset rs = conn.query(
        QStringLiteral("SELECT c.ID, c.TreeID, h_ProjectOrg.Title, h_ProjectOrg.OppPath, c.Code, c.jcName, c.Number_xh,"
                       " c.Price_P, c.Price_SHJ, c.Price_C, c.Price_S FROM h_ProjectOrg INNER JOIN h_Project_CLB c"
                       " ON h_ProjectOrg.ID = c.TreeID WHERE (")
            + filter + QStringLiteral(") AND c.Code=? AND c.jcName=? AND c.DeKind=? ORDER BY c.Price_S, c.TreeID, c.ID"),
        {code, name, deKind});
    grid::GridModel::BatchUpdate batch(detail);
    for (; !rs.eof(); rs.moveNext()) {
        const int r = detail.rows();
        detail.setRows(r + 1);
        detail.setText(r, D::Number, QString::number(r));
        // The single works: the key's first part below the project folder, when it has two.
        const QString key = rs.text(3).mid(2);
        // If the key reads A\B, the single works is A; without a backslash the cell stays empty.
        const int slash = key.indexOf(QLatin1Char('\\'));
        detail.setText(r, D::SingleWorks, slash >= 0 ? key.left(slash) : QString());
        detail.setText(r, D::UnitWork, rs.text(2));
        detail.setText(r, D::Code, rs.text(4));
        detail.setText(r, D::Name, rs.text(5));
        detail.setText(r, D::Quantity, shown(rs.value(6), kQuantity, true));
        // The query's columns are not in the grid's order: 10 is Price_S, 8 its amount, 9 Price_C
        // and 7 Price_P.
        detail.setText(r, D::MarketPrice, shown(rs.value(10), kMoney, true));
        detail.setText(r, D::MarketAmount, shown(rs.value(8), kMoney, true));
        detail.setText(r, D::RegionPrice, shown(rs.value(9), kMoney, true));
        detail.setText(r, D::NormPrice, shown(rs.value(7), kMoney, true));
        detail.setText(r, D::RowId, rs.text(0));
    }
}

void fillDetailOfRow(db::Connection& conn, const QString& filter, const grid::GridModel& list, int row, grid::GridModel& detail)
{
    // The caption row, a row outside the list or one without a code clears the detail, so no rows
    // of another material are left to be priced by mistake.
    if (row < 1 || row >= list.rows() || list.text(row, L::Code).isEmpty()) {
        setupCollectionDetail(detail);
        return;
    }
    fillCollectionDetail(conn, filter, list.text(row, L::Code), list.text(row, L::Name), int(wholeOf(list.text(row, L::DeKind))),
                         detail);
}

// Reads a price from typed or imported text; false means there is none, and *price is then left
// untouched. The pointer may be null when only the test is wanted.
bool priceOfText(const QString& text, double* price)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar first = t.front();
    // A price starts with a digit, a point or a plus sign, so "-5" or a word is turned away before
    // parsing. The parser then keeps the value between 0 and kAmountLimit.
    if (!first.isDigit() && first != u'.' && first != u'+')
        return false;
    const std::optional<double> value = checked::typedNumberWithin(t, 0, checked::kAmountLimit);
    if (!value)
        return false;
    if (price)
        *price = *value;
    return true;
}

void setPriceOfMaterial(db::Connection& conn, grid::GridModel& list, int row, grid::GridModel& detail, double price)
{
    // Expects the detail to be filled for this row and the new price to stand in the list already,
    // as importPrice arranges it.
    const bool main = isMain(list, row);
    db::Transaction tx(conn);
    for (int d = 1; d < detail.rows(); ++d)
        writeDetailRow(conn, detail, d, price, main);
    tx.commit();
    // Only after the commit: if an update throws, the list row's amount, mark and colour are not
    // touched.
    settleListRow(list, row);
}

void setPriceOfDetailRow(db::Connection& conn, grid::GridModel& list, int row, grid::GridModel& detail, int detailRow,
                         double price)
{
    if (detailRow < 1 || detailRow >= detail.rows())
        return;
    // Main or not is decided by the list row, since the detail has no kind of its own.
    writeDetailRow(conn, detail, detailRow, price, isMain(list, row));
    // The detail cells hold the price as text, so the new price goes through the same text form
    // before the comparison; the unrounded value might match none of them.
    const double shownPrice = cellValue(priceText(price));
    bool same = true;
    for (int d = 1; d < detail.rows() && same; ++d)
        same = cellValue(detail.text(d, D::MarketPrice)) == shownPrice;
    // With details at 10 and 12, setting the second to 10 makes them agree: the list shows 10 and
    // is settled. Setting it to 11 leaves them apart, and the code below empties the list's price
    // and amount and marks the row "1".
    if (same) {
        list.setText(row, L::MarketPrice, priceText(price));
        settleListRow(list, row);
        return;
    }
    colourRow(list, row, kMarketDiffersColour);
    list.setText(row, L::Mark, QStringLiteral("1"));
    list.setText(row, L::MarketPrice, QString());
    list.setText(row, L::MarketAmount, QString());
}

// Returns how many lines of the information price grid brought a new price into the list.
// setPriceOfMaterial opens a Transaction of its own inside the one here, so the two have to nest.
int importInfoPrices(db::Connection& conn, const QString& filter, grid::GridModel& list, grid::GridModel& detail,
                     const grid::GridModel& info)
{
    int changed = 0;
    db::Transaction tx(conn);
    // h_Project_XXJ holds the lines of the latest import only; it is emptied even when no line
    // below qualifies.
    conn.execute(QStringLiteral("DELETE FROM h_Project_XXJ"));
    for (int j = X::CaptionRow; j < info.rows(); ++j) {
        if (cellValue(info.text(j, X::InfoPrice)) == 0)
            continue;
        // The line names its list row by number, so the list must not have been refilled or
        // reordered since the grid was matched to it. Empty or out of range means no partner, and
        // the line is skipped.
        const long t = wholeOf(info.text(j, X::ListRow));
        if (t < 1 || t >= list.rows())
            continue;
        QString code = info.text(j, X::Code);
        // The prefix is taken off for storage only; the info grid keeps its code.
        if (code.startsWith(kMainMaterialPrefix))
            code = code.mid(kMainMaterialPrefix.size());
        // Stored before the price is compared, so a line whose price is in the list already is
        // recorded too, though not counted as changed.
        conn.execute(QStringLiteral("INSERT INTO h_Project_XXJ (Code, jcName, jcUnit, jcSL, Price_XXJ, Price_SCXJ, Price_S, Price_P)"
                                    " VALUES (?,?,?,?,?,?,?,?)"),
                     {code, info.text(j, X::Name), info.text(j, X::Unit), cellValue(info.text(j, X::Quantity)),
                      cellValue(info.text(j, X::InfoPrice)), cellValue(info.text(j, X::InquiryPrice)),
                      cellValue(info.text(j, X::MarketPrice)), cellValue(info.text(j, X::NormPrice))});
        if (info.text(j, X::InfoPrice) == list.text(int(t), L::MarketPrice))
            continue;
        // One price per material, in the list's own unit.
        importPrice(conn, filter, list, detail, int(t), cellValue(marketPriceInListUnit(info, j)));
        ++changed;
    }
    tx.commit();
    return changed;
}

int importMarketPriceFile(db::Connection& conn, const QString& filter, grid::GridModel& list, grid::GridModel& detail,
                          const grid::GridModel& file)
{
    // The first file row of a material ID, norm system and fee class.
    QHash<QPair<long, QPair<long, long>>, int> prices;
    // In this file column 1 is the material ID, 2 the norm system, 3 the price and 6 the fee
    // class. When a key repeats, its first row counts.
    for (int d = 1; d < file.rows(); ++d) {
        const auto key = qMakePair(wholeOf(file.text(d, 1)), qMakePair(wholeOf(file.text(d, 2)), wholeOf(file.text(d, 6))));
        if (!prices.contains(key))
            prices.insert(key, d);
    }
    int changed = 0;
    db::Transaction tx(conn);
    for (int r = 1; r < list.rows(); ++r) {
        const auto key = qMakePair(wholeOf(list.text(r, L::MaterialId)),
                                   qMakePair(wholeOf(list.text(r, L::DeKind)), wholeOf(list.text(r, L::NIndex))));
        const auto found = prices.constFind(key);
        double price = 0;
        // A text that priceOfText refuses is skipped like a missing row. An accepted price is
        // written and counted even if it equals the present one.
        if (found == prices.constEnd() || !priceOfText(file.text(*found, 3), &price))
            continue;
        importPrice(conn, filter, list, detail, r, price);
        ++changed;
    }
    tx.commit();
    return changed;
}

int importCollectionPriceFile(db::Connection& conn, const QString& filter, grid::GridModel& list, grid::GridModel& detail,
                              const grid::GridModel& file)
{
    // The file has the list's own column layout. Code and name alone form the key, compared as
    // exact text, and the first of several equal rows counts.
    QHash<QPair<QString, QString>, int> prices;
    for (int d = 1; d < file.rows(); ++d) {
        const auto key = qMakePair(file.text(d, L::Code), file.text(d, L::Name));
        if (!prices.contains(key))
            prices.insert(key, d);
    }
    int changed = 0;
    db::Transaction tx(conn);
    for (int r = 1; r < list.rows(); ++r) {
        const auto found = prices.constFind(qMakePair(list.text(r, L::Code), list.text(r, L::Name)));
        double price = 0;
        // A line without a price (its unit works differed when it was saved) changes nothing.
        if (found == prices.constEnd() || !priceOfText(file.text(*found, L::MarketPrice), &price))
            continue;
        // The test for an empty cell is needed because an empty price means differing unit works:
        // read as a number it could pass for 0, and an imported 0 would be skipped. Otherwise a
        // price that is the same in its shown form is left alone and not marked as changed.
        if (!list.text(r, L::MarketPrice).isEmpty() && cellValue(list.text(r, L::MarketPrice)) == cellValue(priceText(price)))
            continue;
        importPrice(conn, filter, list, detail, r, price);
        ++changed;
    }
    tx.commit();
    return changed;
}

void applyKindFilter(grid::GridModel& list, int position)
{
    grid::GridModel::BatchUpdate batch(list);
    // Positions 1 to 5 stand for kinds 10 to 50, so position 2 leaves only the 材料 rows of kind 20
    // visible. Any other position shows all rows.
    const bool all = position < 1 || position > 5;
    for (int r = 1; r < list.rows(); ++r)
        list.setRowHidden(r, !all && wholeOf(list.text(r, L::Kind)) != 10L * position);
}

int nextDifferingRow(const grid::GridModel& list, int from, bool forward)
{
    const std::vector<bool> hidden = list.hiddenRows();
    // Starts beside the given row, not on it, and does not wrap round: from 0 forward begins at
    // row 1, and -1 means no further row that way. Rows hidden by the kind filter are passed over.
    for (int r = forward ? from + 1 : from - 1; forward ? r < list.rows() : r >= 1; r += forward ? 1 : -1)
        if (!hidden[size_t(r)] && list.text(r, L::Mark).contains(QLatin1Char('1')))
            return r;
    return -1;
}

QString collectionDatabaseProblem(db::Connection& conn)
{
    // An empty result means the database can be used; otherwise the text is the message for the
    // user.
    if (!conn.isOpen())
        return QStringLiteral("无法打开汇总数据库");
    try {
        // The counts themselves are not used: a query on a missing or unreadable table throws, and
        // the catch below turns that into the message for a damaged database.
        for (const char* table : {"h_ProjectOrg", "h_Project_CLB", "h_Project_XXJ"})
            conn.query(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
        // A database with the right tables but no version row, or another version, is told apart
        // from a damaged one.
        db::Recordset rs = conn.query(QStringLiteral("SELECT Ver FROM Version"));
        if (rs.eof() || rs.text(0).trimmed() != summary::kCollectionVersion)
            return QStringLiteral("汇总数据库不是材料价格汇总的数据库，请重新选择单位工程");
    } catch (const std::exception&) {
        return QStringLiteral("汇总数据库已损坏，请重新选择单位工程");
    }
    return QString();
}

bool hasUnsavedPrices(db::Connection& conn)
{
    // writeDetailRow sets bYJ to -1 with each new price, so one non-zero row is enough for true.
    db::Recordset rs = conn.query(QStringLiteral("SELECT COUNT(*) FROM h_Project_CLB WHERE bYJ<>0"));
    return !rs.eof() && rs.integer(0) > 0;
}

}  // namespace analysis::prices

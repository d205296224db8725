/*
 * Reads main materials and their prices from the norm database, lays them out in a GridModel,
 * searches that grid and writes edited cells back. GuideRows yields maps keyed by field name, and
 * FillMainMaterialList turns such maps into grid rows with the caption in row 0. The record's ID
 * travels in a zero-width column, and WriteBackEdit later reads it from there to find the record.
 * Names go to D_ZC and prices to the table and CoreCode given by the PriceTarget, so an edit must
 * use the target its rows were read for.
 */
#include "editor/lookup/MainMaterialList.h"

#include <cmath>

#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

namespace lookup {

namespace C = ZCColumns;

namespace {

// Height of a visible row. Height 0 means hidden, so ShowFindCJ brings rows back by setting this
// value again.
constexpr int kRowHeight = 300;

// Prices are money, shown with their two decimals in every list; the guide shows a missing price
// as 0.00, the dialogs leave it empty.
QString priceText(const QVariant& price, ZCListKind kind)
{
    // An invalid QVariant is what a map lacking the CorePrice field gives, and it is treated like
    // a database NULL.
    if (!price.isValid() || price.isNull())
        return kind == ZCListKind::Guide ? modFuction::MoneyText(0) : QString();
    return modFuction::MoneyText(price.toDouble());
}

QString plainText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

const QStringList& MainMaterialWords()
{
    // ShowFindCJ compares with the literal 全部, so that entry must keep exactly this text. The
    // other words are matched as substrings: 钢管 also keeps names containing 镀锌钢管.
    static const QStringList words = {
        QStringLiteral("钢管"), QStringLiteral("镀锌钢管"), QStringLiteral("焊接钢管"), QStringLiteral("法兰"),
        QStringLiteral("阀"),   QStringLiteral("给水"),     QStringLiteral("排水"),     QStringLiteral("电缆"),
        QStringLiteral("线"),   QStringLiteral("电线"),     QStringLiteral("铝塑"),     QStringLiteral("弯头"),
        QStringLiteral("管"),   QStringLiteral("终端"),     QStringLiteral("接线盒"),   QStringLiteral("开关"),
        QStringLiteral("表"),   QStringLiteral("全部")};
    return words;
}

std::vector<QVariantMap> GuideRows(db::Connection& conn)
{
    // The inner join drops materials that have no Z8 row in D_ZCDJZ. One whose CorePrice is NULL
    // stays in the list and is shown as 0.00.
    db::Recordset rs = conn.query(
        QStringLiteral("SELECT D_ZC.SysCode, D_ZC.Name, D_ZC.Unit, D_ZC.Price, D_ZC.ID, D_ZC.Kind, D_ZCDJZ.CorePrice "
                       "FROM D_ZC INNER JOIN D_ZCDJZ ON D_ZC.ID=D_ZCDJZ.MateID WHERE D_ZCDJZ.CoreCode=? "
                       "ORDER BY D_ZC.SysCode"),
        {kGuideGeneration});
    // Values are taken by position, so this order must match the SELECT list. FillMainMaterialList
    // looks the same names up in the maps.
    static const QStringList fields = {QStringLiteral("SysCode"), QStringLiteral("Name"), QStringLiteral("Unit"),
                                       QStringLiteral("Price"),   QStringLiteral("ID"),   QStringLiteral("Kind"),
                                       QStringLiteral("CorePrice")};
    std::vector<QVariantMap> rows;
    for (; !rs.eof(); rs.moveNext()) {
        QVariantMap row;
        for (int i = 0; i < fields.size(); ++i)
            row.insert(fields[i], rs.value(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

QString GuidePriceCaption(db::Connection* mainConn)
{
    // A null or closed connection, a failed query, no matching region and a blank name all end at
    // the last return, so the caller gets a caption in each of these cases.
    if (mainConn && mainConn->isOpen()) {
        try {
            db::Recordset rs = mainConn->query(
                QStringLiteral("SELECT BaseName FROM S_DQ WHERE BaseCode=? AND BaseName IS NOT NULL LIMIT 1"),
                {kGuideGeneration});
            if (!rs.eof() && !rs.text(0).trimmed().isEmpty())
                return rs.text(0).trimmed() + QStringLiteral("价");
        } catch (const std::exception&) {
            // The code names the generation then.
        }
    }
    return kGuideGeneration + QStringLiteral("价");
}

void FillMainMaterialList(grid::GridModel& list, const std::vector<QVariantMap>& rows, ZCListKind kind,
                          const QString& priceCaption)
{
    // The whole model is replaced, so settings made on the old one, such as being editable, are
    // lost and the caller has to set them again.
    list = grid::GridModel();
    list.setCols(C::Count);
    // One extra row for the captions: three materials give four rows, with data in rows 1 to 3.
    list.setRows(static_cast<int>(rows.size()) + 1);
    list.setFixedRows(1);
    list.setFixedCols(1);
    static const QStringList fields = {QStringLiteral("SysCode"), QStringLiteral("Name"), QStringLiteral("Unit"),
                                       QStringLiteral("Price"),   QStringLiteral("ID"),   QStringLiteral("Kind")};
    int r = 1;
    for (const QVariantMap& row : rows) {
        // Field i lands in column i + 1, so the order of the fields has to follow ZCColumns from
        // Code (1) to Kind (6).
        for (int i = 0; i < fields.size(); ++i)
            list.setText(r, i + 1, plainText(row.value(fields[i])));
        // The loop above put the raw number into this column; a price that is present is written
        // over it in money form.
        const QVariant basePrice = row.value(QStringLiteral("Price"));
        if (!basePrice.isNull())
            list.setText(r, C::BasePrice, modFuction::MoneyText(basePrice.toDouble()));
        list.setText(r, C::Price, priceText(row.value(QStringLiteral("CorePrice")), kind));
        ++r;
    }
    for (int i = 0; i < list.rows(); ++i)
        list.setRowHeight(i, kRowHeight);
    const QStringList captions = {QString(), QStringLiteral("代号"), QStringLiteral("主材名称"), QStringLiteral("单位"),
                                  QStringLiteral("单价"), QStringLiteral("定额ID"), QStringLiteral("kind"), priceCaption,
                                  QStringLiteral("type"), QString()};
    const bool guide = kind == ZCListKind::Guide;
    // A width of 0 also hides the column in the loop below. BasePrice, Id and Kind are hidden this
    // way, but their texts stay readable through the model.
    const int widths[C::Count] = {guide ? 50 : 100, guide ? 450 : 600, guide ? 2000 : 2800, guide ? 400 : 600, 0, 0, 0,
                                  guide ? 650 : 1000, 0, 0};
    for (int c = 0; c < C::Count; ++c) {
        list.setText(0, c, captions[c]);
        list.setColWidth(c, widths[c]);
        list.setColHidden(c, widths[c] == 0);
    }
    list.setColAlignment(C::Price, grid::Alignment::RightCenter);
    // Row 1 is the first material; an empty list has just the caption row, so row 0 becomes
    // current.
    list.setCurrentCell(rows.empty() ? 0 : 1, 1);
}

int ShowFindCJ(grid::GridModel& list, int kind, const QString& text, int codeCol, int nameCol)
{
    // Locating compares the code exactly, case included, and leaves row heights alone, so it can
    // land on a row that an earlier word filter has hidden.
    if (kind == 1) {
        for (int r = 1; r < list.rows(); ++r)
            if (list.text(r, codeCol) == text) {
                // The current column is kept; a negative one, meaning none, becomes 0.
                list.setCurrentCell(r, std::max(list.col(), 0));
                return r;
            }
        return -1;
    }
    // All rows are shown before filtering, so a second word searches the full list and not what
    // the first word left over.
    for (int r = 0; r < list.rows(); ++r)
        list.setRowHeight(r, kRowHeight);
    if (text == QStringLiteral("全部"))
        return -1;
    // Starting at 1 keeps the caption row visible. An empty text is contained in every name and
    // hides nothing.
    for (int r = 1; r < list.rows(); ++r)
        if (!list.text(r, nameCol).contains(text, Qt::CaseInsensitive))
            list.setRowHeight(r, 0);
    return -1;
}

WriteBackResult WriteBackEdit(db::Connection& conn, const PriceTarget& target, grid::GridModel& list, int row, int col,
                              ZCListKind kind)
{
    WriteBackResult result;
    // The default outcome is NotWritable, which covers the caption row, rows outside the list and
    // columns other than name and price.
    if (row < 1 || row >= list.rows() || (col != C::Name && col != C::Price))
        return result;
    const auto id = checked::leadingInteger<long long>(list.text(row, C::Id));
    if (!id)
        return {WriteBack::NoRecord, {}};
    const QString edited = list.text(row, col);
    if (col == C::Name) {
        // Declared outside the try so that the handler can put the old name back when the update
        // fails.
        QString stored;
        try {
            db::Recordset rs = conn.query(QStringLiteral("SELECT Name FROM D_ZC WHERE ID=?"), {QVariant(*id)});
            if (rs.eof())
                return {WriteBack::NoRecord, {}};
            // A NULL name counts as empty, so leaving an empty cell empty is no change.
            stored = rs.isNull(0) ? QString() : rs.text(0);
            if (stored == edited)
                return {WriteBack::Unchanged, {}};
            conn.execute(QStringLiteral("UPDATE D_ZC SET Name=? WHERE ID=?"), {edited, QVariant(*id)});
            return {WriteBack::Written, {}};
        } catch (const std::exception& e) {
            list.setText(row, col, stored);
            return {WriteBack::Failed, QString::fromUtf8(e.what())};
        }
    }
    // A table name cannot be a bound parameter, so it is put into the SQL text; the values are
    // still bound.
    const QString table = modSQL::PriceTable(QStringLiteral("D_ZCDJ"), target.suffix);
    QVariant stored;
    try {
        db::Recordset rs = conn.query(QStringLiteral("SELECT CorePrice FROM %1 WHERE MateID=? AND CoreCode=?").arg(table),
                                      {QVariant(*id), target.coreCode});
        // A price is only updated, not inserted: a material without a row for this CoreCode gives
        // NoRecord.
        if (rs.eof())
            return {WriteBack::NoRecord, {}};
        stored = rs.value(0);
        // NULL compares as 0, so typing 0 over a missing price is Unchanged and the NULL stays in
        // the table.
        const double old = stored.isNull() ? 0.0 : stored.toDouble();
        const double typed = checked::leadingNumberOf(edited);
        // The cell shows the price to the cent: a cell left as it was shown is no new price, even
        // where the stored price has more digits than it shows.
        if (edited == priceText(stored, kind) || std::abs(old - typed) <= 1e-9 * std::max(1.0, std::abs(old))) {
            // A stored 12.344 is shown as 12.34. Leaving the cell at 12.34 matches the shown text
            // and writes nothing, though the numbers differ by 0.004. The second test catches the
            // same number typed differently, such as 12.5 for 12.50, with a tolerance that grows
            // with the price.
            list.setText(row, col, priceText(stored, kind));
            return {WriteBack::Unchanged, {}};
        }
        conn.execute(QStringLiteral("UPDATE %1 SET CorePrice=? WHERE MateID=? AND CoreCode=?").arg(table),
                     {typed, QVariant(*id), target.coreCode});
        // The database gets the number as typed, while the cell shows it in money form.
        list.setText(row, col, priceText(typed, kind));
        return {WriteBack::Written, {}};
    } catch (const std::exception& e) {
        list.setText(row, col, priceText(stored, kind));
        return {WriteBack::Failed, QString::fromUtf8(e.what())};
    }
}

double SheetRowQuantity(const grid::GridModel& sheet, int row)
{
    // A row outside the sheet counts as quantity 0. The expression is not evaluated: 12.5*2 gives
    // 12.5.
    if (row < 0 || row >= sheet.rows())
        return 0;
    return checked::leadingNumberOf(sheet.text(row, SheetColumns::BaseQuantity));
}

std::vector<QVariantMap> rowsOf(const QVariant& value)
{
    // A value that holds no list gives no rows.
    std::vector<QVariantMap> rows;
    for (const QVariant& row : value.toList())
        rows.push_back(row.toMap());
    return rows;
}

}  // namespace lookup

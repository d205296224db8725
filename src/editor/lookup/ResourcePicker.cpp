/*
 * Reads resources with their regional prices, lays them out as text in grid models and moves rows
 * between a system list and a picked list, all without a window. Query rows become maps keyed by
 * field name, which the two fill functions turn into cells below a caption row, so element n of
 * the vector stands at grid row n + 1. Picking and removing work on the model's current row and
 * refuse the caption row.
 */
#include "editor/lookup/ResourcePicker.h"

#include "editor/lookup/LocateInGrid.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

namespace lookup {

namespace C = CJColumns;

namespace {

// This order is shared: it must match the columns of the SELECT, which are read by position, and
// field i goes to grid column i + 1 in InitCJGrid. A change here has to be made in the query, the
// captions, the widths and CJColumns too.
const QStringList& resourceFields()
{
    static const QStringList fields = {QStringLiteral("SysCode"), QStringLiteral("Name"), QStringLiteral("Unit"),
                                       QStringLiteral("CorePrice"), QStringLiteral("Code"), QStringLiteral("ID"),
                                       QStringLiteral("Kind"), QStringLiteral("Type")};
    return fields;
}

QString plainText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// A field as its list shows it: the price as money with its two decimals, no price empty.
QString fieldText(const QString& field, const QVariant& v)
{
    if (field == QLatin1String("CorePrice") && !v.isNull())
        return modFuction::MoneyText(v.toDouble());
    return plainText(v);
}

}  // namespace

std::vector<QVariantMap> ResourcesPricedFor(db::Connection& conn, const QString& djCode, const QString& coreCode)
{
    // A table name cannot be bound as a parameter, so it is put into the text by way of
    // PriceTable, while the region's code is bound.
    const QString prices = modSQL::PriceTable(QStringLiteral("D_CJDJ"), djCode);
    // The region is tested in the ON clause: in a WHERE it would drop the resources that have no
    // price there, which the LEFT JOIN keeps with a null CorePrice.
    db::Recordset rs = conn.query(QStringLiteral("SELECT D_CJ.SysCode, D_CJ.Name, D_CJ.Unit, P.CorePrice, D_CJ.Code, "
                                                 "D_CJ.ID, D_CJ.Kind, D_CJ.Type FROM D_CJ LEFT JOIN %1 AS P "
                                                 "ON D_CJ.ID=P.MateID AND P.CoreCode=? ORDER BY D_CJ.SysCode")
                                      .arg(prices),
                                  {coreCode});
    std::vector<QVariantMap> rows;
    for (; !rs.eof(); rs.moveNext()) {
        QVariantMap row;
        for (int i = 0; i < resourceFields().size(); ++i)
            row.insert(resourceFields()[i], rs.value(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

const QStringList& ResourceWords()
{
    static const QStringList words = {QStringLiteral("钢"), QStringLiteral("水泥"), QStringLiteral("木"),
                                      QStringLiteral("砼"), QStringLiteral("砂"),   QStringLiteral("石子"),
                                      QStringLiteral("碎石"), QStringLiteral("板"), QStringLiteral("砖"),
                                      QStringLiteral("塑"), QStringLiteral("全部")};
    return words;
}

void InitCJGrid(grid::GridModel& list, const std::vector<QVariantMap>& rows, bool pickedList)
{
    // Assigning a new model drops the old rows, sizes and current cell before the list is laid out
    // again.
    list = grid::GridModel();
    list.setCols(C::Count);
    list.setRows(static_cast<int>(rows.size()) + 1);
    list.setFixedRows(1);
    list.setFixedCols(1);
    int r = 1;
    for (const QVariantMap& row : rows) {
        // Column 0 is the fixed column and stays blank, so SysCode (i = 0) lands in column 1,
        // which is C::Code.
        for (int i = 0; i < resourceFields().size(); ++i)
            list.setText(r, i + 1, fieldText(resourceFields()[i], row.value(resourceFields()[i])));
        ++r;
    }
    for (int i = 0; i < list.rows(); ++i)
        list.setRowHeight(i, 300);
    const QStringList captions = {QString(), QStringLiteral("代号"), QStringLiteral("材机名称"), QStringLiteral("单位"),
                                  QStringLiteral("地区单价"), QStringLiteral("定额号"), QStringLiteral("定额ID"),
                                  QStringLiteral("类型"), QStringLiteral("type")};
    // Columns with width 0 are hidden but keep their text, so 定额号, 定额ID and type travel along when
    // a row is picked.
    const int widths[C::Count] = {100, 800, pickedList ? 2500 : 3300, 600, 1200, 0, 0, 600, 0};
    for (int c = 0; c < C::Count; ++c) {
        list.setText(0, c, captions[c]);
        list.setColWidth(c, widths[c]);
        list.setColHidden(c, widths[c] == 0);
    }
    list.setColAlignment(C::Price, grid::Alignment::RightCenter);
    // With no rows the current row is the caption row 0, which AddToSelected and
    // RemoveFromSelected refuse.
    list.setCurrentCell(rows.empty() ? 0 : 1, 1);
}

bool AddToSelected(const grid::GridModel& system, grid::GridModel& picked)
{
    const int r = system.row();
    if (r < 1 || r >= system.rows())
        return false;
    // The old row count is the index of the new last row: a list with only its captions has 1 row,
    // so the first pick goes to row 1. Picking the same resource twice gives two rows.
    const int p = picked.rows();
    picked.setRows(p + 1);
    picked.setRowHeight(p, 300);
    for (int c = 1; c < C::Count; ++c)
        picked.setText(p, c, system.text(r, c));
    // The new row becomes the current one, so a removal right after it takes back this pick.
    picked.setCurrentCell(p, 1);
    return true;
}

bool RemoveFromSelected(grid::GridModel& picked)
{
    const int r = picked.row();
    if (r < 1 || r >= picked.rows())
        return false;
    picked.removeRows(r, 1);
    return true;
}

QList<long> PickedCodes(const grid::GridModel& picked)
{
    QList<long> codes;
    // Each picked row gives one entry, duplicates included, with 0 as the fallback for its number.
    for (int r = 1; r < picked.rows(); ++r)
        codes << checked::leadingIntegerOr<long>(picked.text(r, C::Code), 0);
    return codes;
}

void FillFinderPanel(grid::GridModel& list, const std::vector<QVariantMap>& rows)
{
    list = grid::GridModel();
    // Unlike the dialog's lists there is no fixed column here, so field i stands in column i. The
    // ID in column 4 is hidden; the panel reads it to ask for the norms of a material.
    list.setCols(5);
    list.setRows(static_cast<int>(rows.size()) + 1);
    list.setFixedRows(1);
    list.setFixedCols(0);
    const QStringList fields = {QStringLiteral("SysCode"), QStringLiteral("Name"), QStringLiteral("Unit"),
                                QStringLiteral("CorePrice"), QStringLiteral("ID")};
    int r = 1;
    for (const QVariantMap& row : rows) {
        for (int i = 0; i < fields.size(); ++i)
            list.setText(r, i, fieldText(fields[i], row.value(fields[i])));
        ++r;
    }
    using A = grid::Alignment;
    const QStringList captions = {QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("单位"),
                                  QStringLiteral("地区价"), QString()};
    const int widths[5] = {600, 2500, 600, 800, 0};
    const A aligns[5] = {A::CenterCenter, A::LeftCenter, A::CenterCenter, A::RightCenter, A::RightCenter};
    for (int c = 0; c < 5; ++c) {
        list.setText(0, c, captions[c]);
        list.setColWidth(c, widths[c]);
        list.setColHidden(c, widths[c] == 0);
        list.setColAlignment(c, aligns[c]);
    }
    list.setCurrentCell(rows.empty() ? 0 : 1, 0);
}

int LocateInPanel(grid::GridModel& list, int searchCol, const QString& text, bool enter)
{
    // The range runs from row 1 to the last row, which keeps the captions out of the search.
    return modForDE::LocateInGrid(text, list, searchCol, enter ? 1 : 2, 1, list.rows() - 1);
}

}  // namespace lookup

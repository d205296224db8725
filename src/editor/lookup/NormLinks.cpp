/*
 * Edits the main materials linked to a norm as a grid and writes them back as a whole. InitDSGrid
 * prepares an empty grid, LoadDEZC appends the stored links, AddZC and RemoveZC change rows in the
 * grid alone, and SaveDEZC replaces the norm's links with what the grid then holds. The hidden ID
 * column identifies each link, and the row data set on loading carries the exact quantity through
 * to saving.
 */
#include "editor/lookup/NormLinks.h"

#include <QVariantMap>

#include "editor/lookup/MainMaterialList.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

namespace lookup {

namespace C = DSColumns;

namespace {

const QString kQuantityFormat = QStringLiteral("0.00##");
const QString kStored = QStringLiteral("stored");
const QString kShown = QStringLiteral("shown");

}  // namespace

void InitDSGrid(grid::GridModel& ds, const QString& coreName)
{
    // Assigning a new model drops old rows along with their row data. LoadDEZC appends without
    // clearing, so this has to run before each load or the links would be listed, and saved,
    // twice.
    ds = grid::GridModel();
    ds.setCols(C::Count);
    ds.setRows(1);
    ds.setFixedRows(1);
    ds.setFixedCols(1);
    ds.setRowHeight(0, 300);
    const QStringList captions = {QString(), QStringLiteral("代号"), QStringLiteral("主材名称"), QStringLiteral("单位含量"),
                                  QStringLiteral("单价"), QStringLiteral("定额ID"), QStringLiteral("kind"),
                                  coreName + QStringLiteral("单价"), QStringLiteral("type"), QString()};
    // A width of 0 hides the column; the ID column is among them, yet SaveDEZC depends on its
    // text.
    const int widths[C::Count] = {100, 600, 3200, 800, 0, 0, 0, 0, 0, 0};
    for (int c = 0; c < C::Count; ++c) {
        ds.setText(0, c, captions[c]);
        ds.setColWidth(c, widths[c]);
        ds.setColHidden(c, widths[c] == 0);
    }
    ds.setColAlignment(C::Number, grid::Alignment::RightCenter);
}

void LoadDEZC(grid::GridModel& ds, db::Connection& conn, long long normId)
{
    struct Link {
        long long mateId;
        double number;
    };
    // The links are read completely and the recordset is closed by the inner block before the D_ZC
    // queries start on the same connection.
    std::vector<Link> links;
    {
        db::Recordset rs = conn.query(QStringLiteral("SELECT MateID, Number FROM D_DS WHERE MateType=4 AND DMID=?"),
                                      {QVariant(normId)});
        for (; !rs.eof(); rs.moveNext())
            links.push_back({rs.isNull(0) ? 0 : rs.integer(0), rs.isNull(1) ? 0.0 : rs.number(1)});
    }
    for (const Link& link : links) {
        const int r = ds.rows();
        ds.setRows(r + 1);
        ds.setRowHeight(r, 300);
        db::Recordset zc = conn.query(QStringLiteral("SELECT SysCode, Name FROM D_ZC WHERE ID=?"), {QVariant(link.mateId)});
        const QString shown = modFuction::FormatNumber(link.number, kQuantityFormat);
        if (!zc.eof()) {
            ds.setText(r, C::Code, zc.isNull(0) ? QString() : zc.text(0));
            ds.setText(r, C::Name, zc.isNull(1) ? QString() : zc.text(1));
        } else {
            // The row is kept although its material is gone: the ID and quantity below are still
            // written, so saving does not lose the link.
            ds.setText(r, C::Name, kMissingMainMaterial);
        }
        ds.setText(r, C::Number, shown);
        ds.setText(r, C::Id, QString::number(link.mateId));
        // The cell shows at most four decimals, so a stored 1.23456 appears as 1.2346. Keeping
        // both forms lets SaveDEZC tell an untouched cell from an edited one.
        ds.setRowData(r, QVariantMap{{kStored, link.number}, {kShown, shown}});
    }
}

bool AddZC(grid::GridModel& ds, const grid::GridModel& list, int listRow)
{
    if (listRow < 1 || listRow >= list.rows())
        return false;
    const int r = ds.rows();
    ds.setRows(r + 1);
    ds.setRowHeight(r, 300);
    ds.setText(r, C::Code, list.text(listRow, ZCColumns::Code));
    ds.setText(r, C::Name, list.text(listRow, ZCColumns::Name));
    ds.setText(r, C::Id, list.text(listRow, ZCColumns::Id));
    // In row 1 the row above is the heading, whose caption must not be copied as a quantity. Only
    // the text is copied, not the row data, so below a row showing 1.2346 the new row is saved as
    // 1.2346.
    if (r > 1)
        ds.setText(r, C::Number, ds.text(r - 1, C::Number));
    return true;
}

bool RemoveZC(grid::GridModel& ds)
{
    const int r = ds.row();
    if (r < 1 || r >= ds.rows())
        return false;
    ds.removeRows(r, 1);
    return true;
}

void SaveDEZC(db::Connection& conn, long long normId, const grid::GridModel& ds)
{
    struct Link {
        long long mateId;
        double number;
    };
    // Every row is read and checked before the transaction begins, so a row without a usable ID
    // throws before anything is deleted.
    std::vector<Link> links;
    for (int r = 1; r < ds.rows(); ++r) {
        const QString idText = ds.text(r, C::Id).trimmed();
        const auto id = checked::leadingInteger<long long>(idText);
        if (idText.isEmpty() || !id)
            throw AppError(13, QStringLiteral("frmEdit_DEZC"), QStringLiteral("类型不匹配"));
        const QVariantMap memo = ds.rowData(r).toMap();
        const QString text = ds.text(r, C::Number);
        // When the text still equals what was shown on loading, the stored value is written,
        // 1.23456 rather than 1.2346. Any other text, and each row from AddZC, is parsed from the
        // cell.
        const double number = memo.contains(kStored) && memo.value(kShown).toString() == text
                                  ? memo.value(kStored).toDouble()
                                  : checked::leadingNumberOf(text);
        links.push_back({*id, number});
    }
    db::Transaction transaction(conn);
    // The MateType condition leaves the norm's other D_DS rows alone. With no data rows in the
    // grid, the norm ends up without main materials.
    conn.execute(QStringLiteral("DELETE FROM D_DS WHERE MateType=4 AND DMID=?"), {QVariant(normId)});
    for (const Link& link : links)
        conn.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, Number, MateType) VALUES (?, ?, ?, 4)"),
                     {QVariant(normId), QVariant(link.mateId), link.number});
    transaction.commit();
}

}  // namespace lookup

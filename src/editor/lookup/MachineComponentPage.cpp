/*
 * Fills a price page from the table jxclb and keeps its price and reference columns in step.
 * InitJXCLB must lay the page out before seedFromJxclb appends rows, and applyReferenceColumn then
 * copies the column chosen by the base code into the reference column. The later price functions
 * work on the page alone and do not touch the database.
 */
#include "editor/lookup/MachineComponentPage.h"

#include "editor/materials/MaterialsGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

#include <exception>

namespace lookup {

namespace P = JXCLBPage;

namespace {

struct ColumnSpec {
    const char* caption;
    const char* field;  // the field of jxclb that fills it; null: none
    int width;
};
// The position in this array is the page's column index, so the order must agree with JXCLBPage
// and with the numbers in referenceColumn.
const ColumnSpec kColumns[P::Count] = {
    {"", nullptr, 300},          {"zy", "lx", 0},          {"cjid", "cjid", 0},
    {"编号", "编号", 1000},       {"材料名称", "材料名称", 2500}, {"单位", "单位", 600},
    {"单价", nullptr, 1100},      {"参考价", nullptr, 1100}, {"定额11", "定额11", 0},
    {"定额53", "定额53", 0},      {"定额44", "定额44", 0},   {"定额36", "定额36", 0},
    {"定额28", "定额28", 0},      {"定额22", "定额22", 0},   {"显示", "显示", 0},
    {"类型", "类型", 0},          {"定额13", "定额13", 0},   {"定额15", "定额15", 0},
};

}  // namespace

ReferenceColumn referenceColumn(const QString& baseCore)
{
    static const struct {
        const char* code;
        int column;
    } table[] = {{"Z8", 17}, {"Z7", 16}, {"Z6", 8}, {"Z5", 9}, {"Z4", 10},
                 {"Z3", 11}, {"Z2", 12}, {"Z1", 12}, {"Z", 13}};
    // Codes are compared whole, so "Z" does not catch "Z8" and the order of the entries does not
    // matter. "Z5" gives column 9 with the caption "定额53"; an unknown code keeps column 8.
    int column = 8;
    for (const auto& e : table) {
        if (baseCore == QLatin1String(e.code)) {
            column = e.column;
            break;
        }
    }
    return {column, QString::fromUtf8(kColumns[column].caption)};
}

void InitJXCLB(grid::GridModel& page)
{
    page.setRows(1);
    page.setCols(P::Count);
    page.setFixedRows(1);
    page.setFixedCols(1);
    for (int c = 0; c < P::Count; ++c) {
        page.setText(0, c, QString::fromUtf8(kColumns[c].caption));
        page.setColWidth(c, kColumns[c].width);
    }
}

// Rows are added below those already present. An exception ends the loop with false, and the rows
// appended until then stay on the page.
bool seedFromJxclb(grid::GridModel& page, db::Connection& mainConn, QString* error)
{
    try {
        db::Recordset rs = mainConn.query(QStringLiteral("Select * from jxclb"));
        for (; !rs.eof(); rs.moveNext()) {
            const int row = page.rows();
            page.setRows(row + 1);
            for (int c = 0; c < P::Count; ++c) {
                if (!kColumns[c].field)
                    continue;
                const QString field = QString::fromUtf8(kColumns[c].field);
                // A field that the table lacks or that is NULL leaves its cell empty instead of
                // failing the load.
                if (rs.fieldIndex(field) >= 0 && !rs.isNull(field))
                    page.setText(row, c, rs.text(field));
            }
            // An empty cell counts as 0 too, so a row without the flag is hidden but still takes
            // part in the price functions.
            if (materials::cellValue(page.text(row, P::Shown)) == 0)
                page.setRowHidden(row, true);
        }
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

void applyReferenceColumn(grid::GridModel& page, const QString& baseCore, bool newList)
{
    const ReferenceColumn ref = referenceColumn(baseCore);
    // A page with fewer columns is widened first, so that the reference columns exist before they
    // are read.
    if (page.cols() < P::Count)
        page.setCols(P::Count);
    page.setText(0, P::Reference, QStringLiteral("参考:") + ref.caption);
    for (int r = P::FirstDataRow; r < page.rows(); ++r) {
        const QString text = page.text(r, ref.column);
        page.setText(r, P::Reference, text);
        // Only a new list takes the reference as its price; on an existing one the prices already
        // entered survive a change of base code.
        if (newList)
            page.setText(r, P::Price, text);
    }
}

void copyPriceToSameCode(grid::GridModel& page, int row)
{
    if (row < P::FirstDataRow || row >= page.rows())
        return;
    const QString code = page.text(row, P::Code);
    const QString price = page.text(row, P::Price);
    for (int r = P::FirstDataRow; r < page.rows(); ++r) {
        // Codes are compared as exact text, and hidden rows are included.
        if (r != row && page.text(r, P::Code) == code)
            page.setText(r, P::Price, price);
    }
}

void priceFromReference(grid::GridModel& page)
{
    // Overwrites every price, edited ones too, with what applyReferenceColumn last put into the
    // reference column.
    for (int r = P::FirstDataRow; r < page.rows(); ++r)
        page.setText(r, P::Price, page.text(r, P::Reference));
}

bool isEditableColumn(int col)
{
    return col == P::Price;
}

}  // namespace lookup

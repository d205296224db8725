/*
 * Builds the menu of norm systems, inserts the row that borrows from one, and checks that system
 * for regional prices. AddmnuAddDE turns the database rows into plain records, which
 * fillBorrowedMenu copies into the command bar. A tool's tag carries the system code as text, the
 * form that InsertBorrowedRow and BorrowedSystemHasPrices take. The price check changes no sheet
 * and reports a system it cannot use by throwing.
 */
#include "editor/entry/BorrowedNorms.h"

#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/CommandBars.h"

#include <QRegularExpression>

namespace editor {

namespace {

constexpr long kNoSuchSystem = 9;
constexpr long kBadPriceTable = 5;
const QString kSource = QStringLiteral("AddSppendDE");

}  // namespace

QList<BorrowedNormTool> AddmnuAddDE(db::Connection& mainConn, long mainSystemCode)
{
    QList<BorrowedNormTool> tools;
    try {
        db::Recordset rs = mainConn.query(QStringLiteral("select * from DEIndex order by xh"));
        // n counts the hidden system too: the first row gets id 1201 and key "AddDE_1", and if the
        // second is the main system, the captions shown run "1. ", "3. ".
        for (int n = 1; !rs.eof(); rs.moveNext(), ++n) {
            BorrowedNormTool tool;
            tool.id = kBorrowedToolIdBase + n;
            tool.key = kBorrowedToolPrefix + QLatin1Char('_') + QString::number(n);
            tool.caption = QString::number(n) + QStringLiteral(". ") + rs.text(QStringLiteral("Name"));
            tool.tag = rs.text(QStringLiteral("SystemCode"));
            // The unit work's own system is compared by its code, not by its place in the table.
            tool.hidden = !rs.isNull(QStringLiteral("SystemCode")) && rs.integer(QStringLiteral("SystemCode")) == mainSystemCode;
            tools.append(tool);
        }
    } catch (const std::exception&) {
        // The menu keeps what could be read.
    }
    return tools;
}

void fillBorrowedMenu(ui::CommandBars& bar, const QList<BorrowedNormTool>& tools)
{
    // If the band cannot be cleared nothing is added, so old and new tools never mix.
    if (!bar.clearBand(kBorrowedMenuBand))
        return;
    for (const BorrowedNormTool& t : tools) {
        ui::ToolDef tool;
        tool.key = t.key;
        tool.id = t.id;
        tool.caption = t.caption;
        tool.tag = t.tag;
        tool.visible = !t.hidden;
        if (bar.addTool(kBorrowedMenuBand, tool))
            bar.setVisible(kBorrowedMenuBand, t.key, !t.hidden);
    }
}

int InsertBorrowedRow(grid::GridModel& sheet, const QString& systemCode)
{
    const int r = sheet.row();
    if (r < SheetColumns::FirstDataRow || r >= sheet.rows())
        return -1;
    // Groups the insertion and the formatting below into one grid update, which lasts until the
    // function returns.
    grid::GridModel::BatchUpdate batch(sheet);
    sheet.insertRows(r);
    sheet.setNode(r, true);
    sheet.setOutlineLevel(r, SheetLevel::Norm);
    sheet.setText(r, SheetColumns::RowSystem, systemCode);
    sheet.setBackColor(grid::CellRange(r, SheetColumns::Check, r, sheet.cols() - 1), kBorrowedRowColor);
    // The cursor lands on the code cell of the new row, ready for the norm code to be typed.
    sheet.setCurrentCell(r, SheetColumns::Code);
    return r;
}

bool BorrowedSystemHasPrices(const QString& systemCode, const RegionInfo& region)
{
    bool ok = false;
    const long code = systemCode.trimmed().toLong(&ok);
    // Text that is not a number gets position 0 and so fails like an unknown code.
    const int position = ok ? normSystemPosition(code) : 0;
    if (position <= 0)
        throw AppError(kNoSuchSystem, kSource, QStringLiteral("没有编号为%1的定额系统！").arg(systemCode.trimmed()));
    // The suffix names a table: only a plain name may go into the statement.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]*$"));
    // An empty suffix matches as well and selects from the table D_CJDJ itself. CoreCode needs no
    // such check because it is bound as a parameter, which a table name cannot be.
    if (!plainName.match(region.DJCode).hasMatch())
        throw AppError(kBadPriceTable, kSource, QStringLiteral("地区价目表名称无效：%1").arg(region.DJCode));
    db::Connection* conn = openNormSystem(position);
    if (!conn)
        throw AppError(kNoSuchSystem, kSource, QStringLiteral("没有编号为%1的定额系统！").arg(code));
    db::Recordset rs = conn->query(QStringLiteral("select * from D_CJDJ") + region.DJCode + QStringLiteral(" WHERE CoreCode=?"),
                                   {region.CoreCode});
    // One matching row is enough; the prices themselves are not looked at.
    return !rs.eof();
}

}  // namespace editor

// Norm entry by code: the entries of importers, dialogs and guides, which know the norm's code.
#include "editor/sheets/EntryCells.h"
#include "editor/entry/BulkEntry.h"
#include "editor/entry/EntryCore.h"
#include "editor/entry/NormRecord.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

#include <optional>

namespace editor {
namespace {

namespace C = SheetColumns;

const QString kNormNotEntered = QStringLiteral("无法成功装载定额项!");
// The AppError number on which FillDeInfo gives up without a message.
constexpr long kInvalidArgument = 5;

// Thrown when a norm system's database is not there to read.
AppError noDatabase(long position)
{
    return AppError(9, QStringLiteral("FillDeInfo"), QStringLiteral("定额库%1无法打开").arg(position));
}

// Gives the first record the query finds, or nothing when there is none. During a bulk entry the
// reader goes to core.bulk together with the statement and both parameter lists; otherwise it runs
// at once.
std::optional<NormRecord> readNorm(EntryCore& core, db::Connection& conn, const modSQL::Query& query,
                                   const QVariantList& more = {})
{
    // The reader captures its surroundings by reference, so it must run before readNorm returns
    // and must not be stored.
    const auto read = [&]() -> std::optional<NormRecord> {
        db::Recordset rs = conn.query(query.sql, query.bind(more));
        if (rs.eof())
            return std::nullopt;
        return readNormRecord(rs);
    };
    return core.bulk ? core.bulk->norm(conn, query.sql, query.params, more, read) : read();
}

// The query of a norm by its code parts with the region's prices. An import asks it for every
// norm it enters: the long text is built once for as long as the region stays the same.
const modSQL::Query& normByCodeQuery(const RegionInfo& region)
{
    struct Kept {
        QString core, base, dj;
        modSQL::Query query;
    };
    // One query is kept per thread, and all three region codes are compared because each goes into
    // the statement. The returned reference shows another query once this is called with a
    // different region, so callers should use it at once.
    thread_local std::optional<Kept> kept;
    if (!kept || kept->core != region.CoreCode || kept->base != region.BaseCode || kept->dj != region.DJCode)
        kept = Kept{region.CoreCode, region.BaseCode, region.DJCode,
                    modSQL::SQLDMByCode(region.CoreCode, region.BaseCode, region.DJCode)};
    return kept->query;
}

}  // namespace

// Inserts an empty row for a new item and makes it current, but only if the current row is a bill
// row: level 0 with a positive record ID. Otherwise it returns -1 and inserts nothing. For a bill
// at row 5 whose items end at row 8, the new row is 9; when no such place is reported, it is row
// 6.
int EntryCore::makeRoomUnderBill(grid::GridModel& grid)
{
    const int r = grid.row();
    if (r < C::FirstDataRow || r >= grid.rows())
        return -1;
    if (cells::number(grid, r, C::Level) != 0 || !(cells::number(grid, r, C::RecordId) > 0))
        return -1;
    // After the bill's last item and the rows under that item (its main materials).
    const int after = cells::rowAfterBillItems(grid, r);
    const int position = after >= 0 ? after : r + 1;
    grid.insertRows(position);
    grid.setCurrentCell(position, std::max(grid.col(), 0));
    return position;
}

// Turns the mix selector of a typed code into a material ID. The values -1 and -2 pass through as
// they are, and other values up to 0 mean no mix. A selector of 200 asks for the norm's own mix 2,
// while 203 or 500 is added to the system's MixmateStart and looked up as a system code. A
// selector that finds no record gives 0.
long EntryCore::resolveMix(db::Connection& conn, qint64 normId, long selector)
{
    if (selector == -1 || selector == -2)
        return selector;
    if (selector <= 0)
        return 0;
    if (selector % 100 == 0 && selector < 500) {
        // One of the norm's own mixes, by its order.
        db::Recordset rs = conn.query(QStringLiteral("SELECT * FROM D_ZH WHERE DMID=? AND Code=?"),
                                      {normId, static_cast<qlonglong>(selector / 100)});
        return rs.eof() ? 0 : static_cast<long>(rs.integer(QStringLiteral("MixMateID")));
    }
    const long start = normSystem(static_cast<int>(code.mlCurSystemXH)).MixmateStart;
    db::Recordset rs = conn.query(QStringLiteral("select * from D_cj where SysCode=?"),
                                  {static_cast<qlonglong>(start) + selector});
    return rs.eof() ? 0 : static_cast<long>(rs.integer(QStringLiteral("ID")));
}

// Enters a norm below the current bill row, using the multiple and mix contained in the typed
// code. The chosen system and the parsed code parts stay in code even when the entry fails.
bool EntryCore::FillDeInfo(QString SendCode, long SendSystemID, double& SendNum)
{
    try {
        if (SendSystemID == mlMainSystemID) {
            code.mlCurSystemID = mlMainSystemID;
            code.mlCurSystemXH = mlMainSystemXH;
        } else {
            code.mlCurSystemID = SendSystemID;
            code.mlCurSystemXH = normSystemPosition(SendSystemID);
        }
        if (!openNormSystem(static_cast<int>(code.mlCurSystemXH)))
            throw noDatabase(code.mlCurSystemXH);

        // Nothing changes in the sheet before the norm has been found.
        if (!GetInputinfo(SendCode))
            return false;
        // The position is read anew after the code has been parsed, so the connection belongs to
        // the system that code names now.
        db::Connection* conn = openNormSystem(static_cast<int>(code.mlCurSystemXH));
        if (!conn)
            throw noDatabase(code.mlCurSystemXH);
        const std::optional<NormRecord> norm =
            readNorm(*this, *conn, normByCodeQuery(m_region),
                     {static_cast<qlonglong>(code.mlTomeCode), static_cast<qlonglong>(code.mlChartCode),
                      static_cast<qlonglong>(code.mlNuchaCode), code.miHSCode});
        if (!norm)
            return false;
        const long mix = resolveMix(*conn, norm->ID, code.mlMixMateSysCode);

        grid::GridModel& grid = currentGrid();
        // Taken before makeRoomUnderBill moves the current cell, so that the guard knows the row
        // that was current before.
        const int previous = grid.row();
        cells::InsertedRow inserted(grid, makeRoomUnderBill(grid), previous);
        double multiple = code.mdBS;
        if (!FillOneDE(*conn, *norm, mix, multiple, SendNum))
            return false;
        // From here the row stays, even if the cell-edit handler throws. Every earlier exit lets
        // the guard take the inserted row away again.
        inserted.keep();
        hooks.vsfEdit_AfterEdit(gridIndex(), grid.row(), quantityColumn());
        return true;
    } catch (const AppError& e) {
        if (e.number() != kInvalidArgument)
            ui::Warning(kNormNotEntered);
        return false;
    } catch (const std::exception&) {
        ui::Warning(kNormNotEntered);
        return false;
    }
}

// Enters a picked norm with no mix, a multiple of 1 and quantity 0. Unlike FillDeInfo it searches
// by the whole code text and shows no message of its own on failure; the result is the only sign.
bool EntryCore::AutoFillDeInfo(QString SendCode, long SendSystemID)
{
    try {
        if (SendSystemID == mlMainSystemID) {
            code.mlCurSystemID = mlMainSystemID;
            code.mlCurSystemXH = mlMainSystemXH;
        } else {
            code.mlCurSystemID = SendSystemID;
            code.mlCurSystemXH = normSystemPosition(SendSystemID);
        }
        if (!openNormSystem(static_cast<int>(code.mlCurSystemXH)))
            return false;
        if (!GetInputinfo(SendCode))
            return false;
        db::Connection* conn = openNormSystem(static_cast<int>(code.mlCurSystemXH));
        if (!conn)
            return false;
        const std::optional<NormRecord> norm =
            readNorm(*this, *conn, modSQL::SQLDMByDECode(m_region.CoreCode, m_region.BaseCode, m_region.DJCode, SendCode));
        if (!norm)
            return false;

        grid::GridModel& grid = currentGrid();
        // The norm of the last pick, still waiting at its quantity, stays: this one goes below.
        if (m_pickedNorm.grid == gridIndex() && m_pickedNorm.row == grid.row() && grid.row() < grid.rows() - 1
            && grid.text(grid.row(), SheetColumns::Code) == m_pickedNorm.code)
            grid.setCurrentCell(grid.row() + 1, std::max(grid.col(), 0));
        // Forgotten before the new entry begins, so a failed pick leaves no earlier row marked as
        // waiting.
        m_pickedNorm = {};
        const int previous = grid.row();
        cells::InsertedRow inserted(grid, makeRoomUnderBill(grid), previous);
        double multiple = 1;
        double quantity = 0;
        if (!FillOneDE(*conn, *norm, 0, multiple, quantity))
            return false;
        inserted.keep();
        // Kept in a variable because the cell-edit handler may move the current cell.
        const int row = grid.row();
        hooks.vsfEdit_AfterEdit(gridIndex(), row, quantityColumn());
        // The handler has had its chance to complete the quantity. If the text still cannot be
        // evaluated or gives 0, the cursor waits in the quantity column and the row is remembered
        // for the next pick. With a quantity of 12 it moves on to the next row, unless this is the
        // last.
        const modFuction::ExpressionResult taken = modFuction::TryEvalExpression(grid.text(row, SheetColumns::BaseQuantity));
        if (!taken.ok() || taken.value == 0) {
            grid.setCurrentCell(row, quantityColumn());
            m_pickedNorm = {gridIndex(), row, grid.text(row, SheetColumns::Code)};
        } else if (row < grid.rows() - 1) {
            grid.setCurrentCell(row + 1, std::max(grid.col(), 0));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace editor

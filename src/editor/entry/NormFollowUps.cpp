/*
 * Keeps the rows and windows that depend on a norm in step with that norm and its quantity. Main
 * materials come from the norm's consumption lines and are either inserted as rows below it or
 * matched by record ID to rows already there. The routines that write such rows work on the
 * current row of the current sheet and on the system position held in core.code, so both must be
 * set before the call. After a quantity edit, a separate step looks the norm up in further tables
 * and opens the windows that apply, handing them their figures as properties. Smaller routines set
 * the check marks of a sheet and supply the material lookup with its start code and price list.
 */
#include "editor/entry/NormFollowUps.h"

#include <QDialog>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <vector>

#include "editor/commands/CellEditHooks.h"
#include "editor/sheets/EntryCells.h"
#include "editor/entry/EntryCore.h"
#include "editor/entry/NormRecord.h"
#include "editor/entry/TypedCode.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"

namespace editor {
namespace {

namespace C = SheetColumns;

constexpr int kMainMaterialType = 4;  // D_DS.MateType of a main material
constexpr int kRowsAppended = 5;      // rows added when an insertion reaches the sheet's end
const QString kRatioFormat = QStringLiteral("0.00###");
const QString kPriceFormat = QStringLiteral("0.00#");
const QString kMoneyFormat = QStringLiteral("0.00");

// One main material of a norm, with the amount used per unit of the norm's work.
struct ConsumptionLine {
    qint64 mateId = 0;
    double number = 0;
};

// One rounding for a main material's quantity, whether its row is inserted or updated: three
// decimals, as the quantity format shows them.
double mainMaterialQuantity(double perUnit, double workQuantity)
{
    // A use of 0.3333 per unit over 10 units gives 3.333.
    return modFuction::Round3(perUnit * workQuantity);
}

// Throws instead of returning null, so callers can use the connection directly. They call it
// inside their try blocks, where a failed opening ends the work like any other error.
db::Connection& currentSystem(const EntryCore& core)
{
    db::Connection* conn = openNormSystem(static_cast<int>(core.code.mlCurSystemXH));
    if (!conn)
        throw AppError(9, QStringLiteral("NormFollowUps"), QStringLiteral("定额库%1无法打开").arg(core.code.mlCurSystemXH));
    return *conn;
}

// Collects all lines and closes the recordset before returning, because CallZCFromDSorHS runs
// another query on the same connection for each line. A null material ID or number becomes 0.
std::vector<ConsumptionLine> mainMaterialLines(db::Connection& conn, qint64 normId)
{
    db::Recordset rs = conn.query(QStringLiteral("SELECT MateID, Number FROM D_DS WHERE DMID=? AND MateType=?"),
                                  {QVariant(static_cast<qlonglong>(normId)), QVariant(kMainMaterialType)});
    std::vector<ConsumptionLine> lines;
    while (!rs.eof()) {
        ConsumptionLine line;
        line.mateId = rs.isNull(QStringLiteral("MateID")) ? 0 : rs.integer(QStringLiteral("MateID"));
        line.number = rs.isNull(QStringLiteral("Number")) ? 0.0 : rs.number(QStringLiteral("Number"));
        lines.push_back(line);
        rs.moveNext();
    }
    rs.close();
    return lines;
}

bool billMode(EntryCore& core)
{
    return core.pages().slot().PricingMode == kBillPricing;
}

}  // namespace

// Inserts the main materials of norm SendID directly below the current row, in the order they are
// read, and then puts the cursor on the first of them. Only types 0 and 1 insert anything; for
// other types the sheet and cursor stay as they are. SendWorkNum is the norm's quantity by which
// each line's use is multiplied.
void CallZCFromDSorHS(EntryCore& core, qint64 SendID, double SendWorkNum, int SendDEType,
                      const std::function<void(int gridIndex)>& editCode)
{
    grid::GridModel& grid = core.currentGrid();
    const int R = grid.row();
    if (R < C::FirstDataRow || R >= grid.rows())
        return;
    int i = R + 1;
    // Remembers the first insertion place, since i moves down with each material.
    const int F = i;
    bool taken = false;
    try {
        db::Connection& conn = currentSystem(core);
        const RegionInfo& region = core.region();
        const bool bill = billMode(core);
        for (const ConsumptionLine& line : mainMaterialLines(conn, SendID)) {
            const double q = mainMaterialQuantity(line.number, SendWorkNum);
            if (SendDEType != 0 && SendDEType != 1)
                continue;
            taken = true;
            const modSQL::Query query =
                modSQL::SQLZCById(region.CoreCode, region.BaseCode, region.DJCode, static_cast<qlonglong>(line.mateId));
            db::Recordset rs = conn.query(query.sql, query.params);
            // A material the region's query does not return gets no row, and i stays put so that
            // the next one leaves no gap.
            if (rs.eof())
                continue;
            const qint64 id = rs.integer(QStringLiteral("ID"));
            const QString sysCode = rs.text(QStringLiteral("SysCode"));
            const QString name = rs.isNull(QStringLiteral("Name")) ? QString() : rs.text(QStringLiteral("Name"));
            const QString unit = rs.isNull(QStringLiteral("Unit")) ? QString() : rs.text(QStringLiteral("Unit"));
            // CorePrice goes first and CorePriceZ stands in when it is null. With both null the
            // material is entered at price 0. A stored price of 0 in CorePrice counts as a price
            // and does not lead to the second field.
            double p = 0;
            if (!rs.isNull(QStringLiteral("CorePrice")))
                p = rs.number(QStringLiteral("CorePrice"));
            else if (!rs.isNull(QStringLiteral("CorePriceZ")))
                p = rs.number(QStringLiteral("CorePriceZ"));
            // The values are copied out by now, so the recordset is released before the grid is
            // changed and the pricing procedure is called.
            rs.close();

            if (i > grid.rows())
                grid.setRows(i);
            grid.insertRows(i);
            const QString quantity = cells::format(q, modFuction::QuantityFormat);
            // The quantity is already rounded to three decimals, but the price is not rounded
            // first: 2.5 at 3.333 gives 8.3325 and is entered as 8.33.
            const double a = modFuction::Round2(q * p);
            cells::RowWrite row;
            row.rowData = id;
            row.level = SheetLevel::MainMaterial;
            row.set(C::Code, QStringLiteral("主材-") + sysCode);
            row.set(C::Name, name);
            row.set(C::Unit, unit);
            row.set(C::BaseQuantity, quantity);
            row.set(C::Quantity, quantity);
            const QString price = cells::format(p, kPriceFormat);
            const QString amount = cells::format(a, kMoneyFormat);
            row.set(C::UnitPrice, price);
            row.set(C::Amount, amount);
            row.set(C::MaterialPrice, price);
            row.set(C::MaterialAmount, amount);
            row.set(C::RowKind, rowKindText(SheetRowKind::MainMaterial));
            // The system, like the background colour below, is taken from the row above. The first
            // material gets it from the norm row and each later one from the material before it,
            // so it passes down the whole group.
            row.set(C::RowSystem, grid.text(i - 1, C::RowSystem));
            row.set(C::RecordId, QString::number(id));
            row.set(C::Mark, QStringLiteral("0"));
            row.set(C::Level, QString::number(SheetLevel::MainMaterial));
            if (core.code.mlCurSystemXH == 14 || core.code.mlCurSystemXH == 15)
                row.set(C::Volume, QStringLiteral("2"));
            const QColor back = grid.cellBackColor(i - 1, C::Check);
            if (back.isValid())
                row.backColor = back;
            row.apply(grid, i);
            // This has to follow the row's writing, because the outline depends on the level just
            // set. A norm that is itself the outline root has no bill item above it, and its
            // materials get no ratio. With 12.5 of the material and a bill quantity of 50 the
            // ratio is 0.25; a bill quantity of 0 is left out to avoid the division.
            if (bill) {
                // The content ratio: the main material's quantity per unit of its bill item.
                const int root = grid.outlineRoot(i);
                if (root >= C::FirstDataRow && root != i && root != R) {
                    const double billQuantity = cells::number(grid, root, C::Quantity);
                    if (billQuantity != 0)
                        grid.setText(i, C::ContentRatio, cells::format(q / billQuantity, kRatioFormat));
                }
            }
            // Pricing comes last, when the kind, quantity and prices it works from are in the
            // cells.
            core.hooks.TotalCurrentPrice(grid, i);
            ++i;
            // Rows are added as soon as the next insertion place lies past the last row, so the
            // sheet does not end directly at an inserted material.
            if (i > grid.rows() - 1)
                grid.setRows(grid.rows() + kRowsAppended);
        }
    } catch (const std::exception&) {
        // The rows inserted so far stay; the cell-edit handler carries on.
    }
    if (taken && F < grid.rows()) {
        grid.setCurrentCell(F, C::Code);
        if (editCode)
            editCode(core.gridIndex());
    }
}

// Brings the main materials already below the current norm row to a new norm quantity. It neither
// inserts nor deletes material rows: a consumption line without a matching row is passed over, and
// a row without a matching line keeps its figures.
void ModifyZC(EntryCore& core, qint64 SendID, double SendWorkNum, int /*SendDEType*/)
{
    grid::GridModel& grid = core.currentGrid();
    const int R = grid.row();
    if (R < C::FirstDataRow || R >= grid.rows())
        return;
    if (R == grid.rows() - 1)
        grid.setRows(grid.rows() + kRowsAppended);
    const int c = grid.firstChild(R);
    const int e = grid.lastChild(R);
    if (c < 1 || e < c)
        return;
    // Stays 0 outside bill pricing, without a parent row or with an empty parent quantity. The
    // ratio cells are then left untouched.
    double P = 0;
    if (billMode(core)) {
        const int parent = grid.outlineParent(R);
        if (parent >= C::FirstDataRow && parent != R)
            P = cells::number(grid, parent, C::Quantity);
    }
    try {
        db::Connection& conn = currentSystem(core);
        for (const ConsumptionLine& line : mainMaterialLines(conn, SendID)) {
            const double q = mainMaterialQuantity(line.number, SendWorkNum);
            int f = -1;
            // The first child row carrying the material's ID is the one updated.
            for (int r = c; r <= e; ++r) {
                if (cells::whole<qint64>(grid, r, C::RecordId) == line.mateId) {
                    f = r;
                    break;
                }
            }
            if (f < 0)
                continue;
            const QString quantity = cells::format(q, modFuction::QuantityFormat);
            grid.setText(f, C::BaseQuantity, quantity);
            grid.setText(f, C::Quantity, quantity);
            // The quantity is read back from the cell just written, so the ratio agrees with the
            // quantity the sheet holds.
            if (P != 0)
                grid.setText(f, C::ContentRatio, cells::format(cells::number(grid, f, C::Quantity) / P, kRatioFormat));
            // The price comes from the row and not from the library, so a price changed in the
            // sheet survives. A new quantity of 3.5 at 12.40 gives 43.40.
            const QString amount = cells::format(modFuction::Round2(q * cells::number(grid, f, C::UnitPrice)), kMoneyFormat);
            grid.setText(f, C::Amount, amount);
            grid.setText(f, C::MaterialAmount, amount);
            // The pricing procedure is not called here, so all three amount cells have to be
            // written directly.
            grid.setText(f, C::MainMaterialAmount, amount);
        }
    } catch (const std::exception&) {
        // The rows updated so far stay; the cell-edit handler carries on.
    }
}

namespace {

// The table name is placed in the statement because a name cannot be bound as a parameter; callers
// must pass fixed names only. A missing or closed connection and a failed query, such as one on a
// table the database lacks, both count as no record.
bool hasRowFor(db::Connection* conn, const QString& table, qint64 normId)
{
    if (!conn || !conn->isOpen())
        return false;
    try {
        db::Recordset rs = conn->query(QStringLiteral("SELECT * FROM %1 WHERE DMID=?").arg(table),
                                       {QVariant(static_cast<qlonglong>(normId))});
        return !rs.eof();
    } catch (const std::exception&) {
        return false;
    }
}

const QString kMarked = QStringLiteral("-1");
const QString kUnmarked = QStringLiteral("0");

// Title and subtotal rows carry a marker value in the column where other rows hold their database
// ID.
bool isPartBoundary(const grid::GridModel& sheet, int row)
{
    const long marker = cells::whole(sheet, row, C::RecordId);
    return marker == static_cast<long>(RowMarker::Title) || marker == static_cast<long>(RowMarker::Subtotal);
}

// Rows without a code, such as empty ones, are passed over and keep whatever mark they have.
void markIfCoded(grid::GridModel& sheet, int row)
{
    if (!sheet.text(row, C::Code).isEmpty())
        sheet.setText(row, C::Mark, kMarked);
}

}  // namespace

bool GetBSDM(db::Connection* conn, qint64 normId)
{
    return hasRowFor(conn, QStringLiteral("D_BS"), normId);
}

bool GetCSGL(db::Connection* conn, qint64 normId)
{
    return hasRowFor(conn, QStringLiteral("Msg_CSDM"), normId);
}

// Sets or clears the check marks of a sheet. Kind 1 marks all coded rows, 2 the coded rows of the
// part around the current row, 3 clears all marks and 4 marks the selected rows whether they have
// a code or not. Other kinds change nothing.
void SetBJX(grid::GridModel& sheet, int kind)
{
    const int last = sheet.rows() - 1;
    switch (kind) {
    case 1:
        for (int r = C::FirstDataRow; r <= last; ++r)
            markIfCoded(sheet, r);
        break;
    case 2: {
        const int current = sheet.row();
        if (current < C::FirstDataRow)
            return;
        // The part is found from its lower end. With a title at row 4, the current row at 8 and a
        // subtotal at 12, the search stops at 12 and rows 11 up to 5 are marked.
        int end = -1;
        for (int r = current; r <= last; ++r) {
            if (isPartBoundary(sheet, r)) {
                end = r;
                break;
            }
        }
        // Covers a part with no boundary below it, where end is still -1, and a current row that
        // is itself a boundary. Nothing is marked in either case.
        if (end <= current || end == C::FirstDataRow)
            return;
        for (int r = end - 1; r > C::HeaderRow && !isPartBoundary(sheet, r); --r)
            markIfCoded(sheet, r);
        break;
    }
    case 3:
        // Any number other than 0 counts as marked, and rows already clear are not written again.
        for (int r = C::FirstDataRow; r <= last; ++r)
            if (cells::number(sheet, r, C::Mark) != 0)
                sheet.setText(r, C::Mark, kUnmarked);
        break;
    case 4:
        if (sheet.row() < 0)
            return;
        // The selection may include heading rows, which must not receive a mark.
        for (int r : sheet.selectedRows())
            if (r >= C::FirstDataRow && r <= last)
                sheet.setText(r, C::Mark, kMarked);
        break;
    default:
        break;
    }
}

// Opens a window with its inputs set as properties. False means the window is neither loaded nor
// registered; true says only that it was shown, not how the user closed it.
bool showWithInputs(const QString& className, const std::vector<std::pair<const char*, QVariant>>& inputs, bool modal)
{
    QWidget* window = loadedWindow(className);
    if (!window) {
        // Not loaded yet: a registered window is opened on demand through the catalog.
        if (!hasWindow(className))
            return false;
        QVariantMap properties;
        for (const auto& [name, value] : inputs)
            properties.insert(QString::fromLatin1(name), value);
        showWindow(className, modal, nullptr, properties);
        return true;
    }
    // A loaded window may still hold the inputs of its last use, so they are replaced before it is
    // shown again.
    for (const auto& [name, value] : inputs)
        window->setProperty(name, value);
    // Only a QDialog can be run modally here, and exec returns when it is closed. Any other loaded
    // window is simply shown, even if modal was asked for.
    auto* dialog = qobject_cast<QDialog*>(window);
    if (dialog && modal)
        dialog->exec();
    else
        window->show();
    return true;
}

// Offers the window frmEditMsgB for a norm that has a record in MsgB. Whether the window can be
// shown at all is checked first, which saves the query when it cannot.
void GetWithDM(db::Connection* conn, qint64 normId, double quantity)
{
    if (!conn || !conn->isOpen()
        || (!loadedWindow(QStringLiteral("frmEditMsgB")) && !hasWindow(QStringLiteral("frmEditMsgB"))))
        return;
    // Declared outside the try block so that the recordset is gone before the window opens, and so
    // that an error from the window is not mistaken for a failed read.
    QVariant kind;
    double number = 0;
    try {
        db::Recordset rs = conn->query(QStringLiteral("SELECT * FROM MsgB WHERE DMID=?"),
                                       {QVariant(static_cast<qlonglong>(normId))});
        if (rs.eof())
            return;
        kind = rs.value(QStringLiteral("Kind"));
        number = rs.isNull(QStringLiteral("CNumber")) ? 0.0 : rs.number(QStringLiteral("CNumber"));
    } catch (const std::exception&) {
        return;  // no offer from a database that cannot answer
    }
    // A CNumber of 25 reaches the window as 2.5.
    showWithInputs(QStringLiteral("frmEditMsgB"),
                   {{"GetWithKind", kind}, {"GetWithNumber", number / 10}, {"GetDENumber", quantity}});
}

// Inserts the norm linkedId below the current row, fills it with the given quantity, multiple and
// mix, and prices it. It returns false when there is no valid current row, the norm is not found
// or a step fails.
bool PutBSDM(EntryCore& core, qint64 linkedId, double quantity, double multiple, const QString& mixSuffix,
             long mixCode)
{
    grid::GridModel& grid = core.currentGrid();
    const int r = grid.row();
    if (r < C::FirstDataRow || r >= grid.rows())
        return false;
    try {
        db::Connection& conn = currentSystem(core);
        const RegionInfo& region = core.region();
        const modSQL::Query query =
            modSQL::SQLDMById(region.CoreCode, region.BaseCode, region.DJCode, static_cast<qlonglong>(linkedId));
        // Lives outside the inner block, which closes the recordset before FillOneDE uses the same
        // connection.
        std::optional<NormRecord> norm;
        {
            db::Recordset rs = conn.query(query.sql, query.params);
            if (rs.eof())
                return false;
            norm = readNormRecord(rs);
        }
        // The row takes the linked norm's own volume, chapter and item, not the triggering norm's.
        TypedCode parts = core.code;
        QString text = norm->DECode;
        // Parsing works on a copy, so a code that cannot be read leaves core.code as it was. The
        // replacement must come before the fill, which runs on the same core.
        if (GetInputinfo(text, parts))
            core.code = parts;

        const int at = r + 1;
        grid.insertRows(at);
        grid.setCurrentCell(at, std::max(grid.col(), 0));
        // A fill that fails takes its row away again: no empty row is left behind.
        cells::InsertedRow inserted(grid, at, r);
        // The fill gets variables of its own, because the original multiple is still needed for
        // the code text below.
        double times = multiple;
        double number = quantity;
        if (!core.FillOneDE(conn, *norm, mixCode, times, number))
            return false;
        // With a mix, the row shows the code with its suffix and multiple: code "1-20", suffix "H"
        // and multiple 2 make "1-20H*2".
        if (mixCode > 0)
            grid.setText(at, C::Code, norm->DECode + mixSuffix + QLatin1Char('*') + cells::plain(multiple));

        // The base quantity may be an expression, so it is evaluated and not just converted. When
        // the page shows quantities in base units, the result is divided by the unit's factor: 250
        // with a factor of 100 becomes 2.5. A factor of 0 or less leaves it undivided.
        double q = modFuction::EvalExpression(grid.text(at, C::BaseQuantity));
        if (core.pages().slot().UnitDisplay() == UnitDisplay::BaseUnits) {
            const int factor = modFuction::GetUnitFactor(grid.text(at, C::Unit));
            if (factor > 0)
                q /= factor;
        }
        grid.setText(at, C::Quantity, cells::format(q, modFuction::QuantityFormat));
        if (billMode(core)) {
            const int root = grid.outlineRoot(at);
            if (root >= C::FirstDataRow && root != at) {
                const double billQuantity = cells::number(grid, root, C::Quantity);
                if (billQuantity != 0)
                    grid.setText(at, C::ContentRatio, cells::format(q / billQuantity, kRatioFormat));
            }
        }
        // The row is settled before it is priced, so an exception from the pricing procedure no
        // longer removes it.
        inserted.keep();
        core.hooks.TotalCurrentPrice(grid, at);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Gives the code with which the material lookup opens. On a main-material or explanation row the
// three-character prefix is cut, so "主材-1203" gives "1203"; on other rows and outside the data the
// result is empty.
QString finderStartCode(const grid::GridModel& subItems)
{
    const int r = subItems.row();
    if (r < C::FirstDataRow || r >= subItems.rows())
        return QString();
    const int kind = cells::whole<int>(subItems, r, C::RowKind);
    if (kind != static_cast<int>(SheetRowKind::MainMaterial) && kind != static_cast<int>(SheetRowKind::Explanation))
        return QString();
    return subItems.text(r, C::Code).mid(3);
}

// Lists the main materials that have a price for the given core code, ordered by system code. The
// condition on the price table drops materials without a price row, although the join alone would
// keep them. The table name is built from djCode, while coreCode is bound.
std::vector<QVariantMap> mainMaterialsPricedFor(db::Connection& conn, const QString& djCode, const QString& coreCode)
{
    const QString prices = modSQL::PriceTable(QStringLiteral("D_ZCDJ"), djCode);
    const QString sql = QStringLiteral("SELECT D_ZC.SysCode, D_ZC.Name, D_ZC.Unit, D_ZC.Price, D_ZC.ID, D_ZC.Kind, %1.CorePrice "
                                       "FROM D_ZC LEFT JOIN %1 ON D_ZC.ID=%1.MateID WHERE %1.CoreCode=? "
                                       "ORDER BY D_ZC.SysCode")
                            .arg(prices);
    db::Recordset rs = conn.query(sql, {coreCode});
    std::vector<QVariantMap> rows;
    // Values are read by position, so these names must stay in the order of the SELECT list.
    const QStringList fields = {QStringLiteral("SysCode"), QStringLiteral("Name"), QStringLiteral("Unit"),
                                QStringLiteral("Price"), QStringLiteral("ID"), QStringLiteral("Kind"),
                                QStringLiteral("CorePrice")};
    for (; !rs.eof(); rs.moveNext()) {
        QVariantMap row;
        for (int i = 0; i < fields.size(); ++i)
            row.insert(fields[i], rs.value(i));
        rows.push_back(std::move(row));
    }
    return rows;
}


// Makes the offers that follow a quantity typed for a norm. They are checked one after another and
// do not exclude each other, so one edit can open several windows. A typed value of 0 or a
// database that cannot be opened brings no offer.
void OfferNormFollowUps(const NormQuantityEdit& edit, const QString& coreName)
{
    db::Connection* conn = nullptr;
    try {
        conn = openNormSystem(edit.systemIndex);
    } catch (const std::exception&) {
        return;
    }
    if (!conn || edit.typedValue == 0)
        return;
    const double q = edit.typedValue;
    // This offer alone gets the quantity with the multiple applied: 3 with a multiple of 1.2 is
    // passed as 3.6, while the windows below receive 3.
    if (edit.systemCode == 1)
        GetWithDM(conn, edit.normId, q * edit.multiple);
    // The table is queried last, after the conditions that need no database access.
    if ((edit.systemCode == 1 || edit.systemCode == 3) && edit.measureMark != 0 && GetCSGL(conn, edit.normId)) {
        showWithInputs(QStringLiteral("frmEdit_CSGL"), {{"GetCoreName", coreName}, {"GetDENumber", q}, {"GetDMID", QVariant::fromValue(edit.normId)},
                           {"GetTabindex", edit.gridIndex}, {"GetSysXH", edit.systemIndex}});
    }
    if (GetBSDM(conn, edit.normId)) {
        // The suffix is passed only with a positive mix code, the same condition under which
        // PutBSDM adds it to the row's code.
        showWithInputs(QStringLiteral("frmEdit_BS"), {{"GetDMID", QVariant::fromValue(edit.normId)}, {"GetSpre", QString()}, {"GetNum", q},
                           {"GetSysXH", edit.systemIndex}, {"GetMixCode", static_cast<qlonglong>(edit.mixCode)},
                           {"GetMixHS", edit.mixCode > 0 ? edit.mixSuffix : QString()}});
    }
}

}  // namespace editor

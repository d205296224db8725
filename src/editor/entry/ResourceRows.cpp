// Main-material, explanation and material rows, from the resource tables of the current norm
// system.
#include "editor/sheets/EntryCells.h"
#include "editor/entry/EntryCore.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace editor {
namespace {

namespace C = SheetColumns;

// Both warnings stand for any exception caught in the fill method concerned, so the same text also
// appears when the database cannot be opened or the row is out of range.
const QString kMainMaterialNotFound = QStringLiteral("未找到对应主材！");
const QString kResourceNotFound = QStringLiteral("找不到该项材机！");
// Each code prefix is two characters and a dash. The parse function in TypedCode.cpp skips exactly
// three characters to reach the number ("主材-125" gives 125), so a prefix of another length would
// no longer read back.
const QString kMainMaterialCode = QStringLiteral("主材-");
const QString kExplanationCode = QStringLiteral("说明-");
const QString kResourceCode = QStringLiteral("材机-");

// Turns a null connection into an exception. Both fill methods call it inside their try blocks and
// therefore need no null check of their own.
db::Connection& currentSystem(long systemXH)
{
    db::Connection* conn = openNormSystem(static_cast<int>(systemXH));
    if (!conn)
        throw AppError(9, QStringLiteral("EntryCore"), QStringLiteral("定额库%1无法打开").arg(systemXH));
    return *conn;
}

// Explanation items whose quantity is a fixed coefficient in some norm systems (by position):
// the coefficient as text, and whether the item is a scaffolding item (measure flag and colour).
struct Coefficient {
    // These defaults are the answer for items without a rule: explanationCoefficient ends with an
    // empty initializer, which gives quantity "1" and no measure flag.
    QString value = QStringLiteral("1");
    bool scaffolding = false;
};

// The first match wins, and names are tested before numbers: in system 5, item 6 with "增加费" in its
// name gets "0.97", not "0.95". A scaffolding item in a system other than 5 and 15 gets plain "1"
// and is not flagged.
Coefficient explanationCoefficient(long systemXH, long sysCode, const QString& name)
{
    const bool scaffolding = name.contains(QStringLiteral("脚手架"));
    if (systemXH == 5) {
        if (scaffolding)
            return {QStringLiteral("0.92"), true};
        if (name.contains(QStringLiteral("增加费")))
            return {QStringLiteral("0.97"), false};
        if (sysCode == 6)
            return {QStringLiteral("0.95"), false};
        if (sysCode == 144)
            return {QStringLiteral("0.91"), false};
        if (sysCode == 173)
            return {QStringLiteral("0.92"), false};
    } else if (systemXH == 15 && scaffolding) {
        return {QStringLiteral("0.5"), true};
    }
    return {};
}

}  // namespace

// Looks the resource up by its number, collects the cells in a RowWrite and puts them into SendRow
// in one step, as an explanation or a main-material row depending on the record's kind. The grid
// is untouched until row.apply, so a missing record returns false without a message and leaves the
// old row intact.
bool EntryCore::FillOneZC(long SendCode, int SendRow, double SendNumber)
{
    // Zero means no system has been chosen yet. XH and ID are filled separately because they serve
    // different ends: XH selects the database to open, ID is what the row stores in its RowSystem
    // column.
    if (code.mlCurSystemXH == 0)
        code.mlCurSystemXH = mlMainSystemXH;
    if (code.mlCurSystemID == 0)
        code.mlCurSystemID = mlMainSystemID;
    try {
        grid::GridModel& grid = currentGrid();
        const int r = SendRow;
        // The code below clears up to the last column and addresses columns by the SheetColumns
        // constants, so both the row and the width are checked before anything is built.
        if (r < C::FirstDataRow || r >= grid.rows() || grid.cols() < C::Count)
            throw AppError(9, QStringLiteral("FillOneZC"), QStringLiteral("下标越界"));
        db::Connection& conn = currentSystem(code.mlCurSystemXH);
        const modSQL::Query q = modSQL::SQLZCBySysCode(m_region.CoreCode, m_region.BaseCode, m_region.DJCode,
                                                       static_cast<qlonglong>(SendCode));
        db::Recordset rs = conn.query(q.sql, q.params);
        if (rs.eof())
            return false;
        const qint64 id = rs.integer(QStringLiteral("ID"));
        const QString name = rs.isNull(QStringLiteral("Name")) ? QString() : rs.text(QStringLiteral("Name"));
        const QString unit = rs.isNull(QStringLiteral("Unit")) ? QString() : rs.text(QStringLiteral("Unit"));
        const QString kind =
            modFuction::TrimTrailing(rs.isNull(QStringLiteral("Kind")) ? QString() : rs.text(QStringLiteral("Kind")));
        // Null is remembered beside the value because "no price" and "price 0" are written
        // differently: a regional price of 0 gives "0.00", while a null one falls back to the base
        // price or leaves the cell blank.
        const bool regionalNull = rs.isNull(QStringLiteral("CorePrice"));
        const double regional = regionalNull ? 0.0 : rs.number(QStringLiteral("CorePrice"));
        const bool baseNull = rs.isNull(QStringLiteral("CorePriceZ"));
        const double basePrice = baseNull ? 0.0 : rs.number(QStringLiteral("CorePriceZ"));
        const bool priceNull = rs.isNull(QStringLiteral("Price"));
        const double coefficientPrice = priceNull ? 0.0 : rs.number(QStringLiteral("Price"));
        const bool volumeNull = rs.isNull(QStringLiteral("CH"));
        const QString volume = volumeNull ? QString() : rs.text(QStringLiteral("CH"));
        rs.close();

        const bool explanation = kind.startsWith(QStringLiteral("ZS"));
        cells::RowWrite row;
        // Clearing comes before the sets below; the other way round it would wipe them. It removes
        // what the row held earlier in columns that this kind of row does not fill.
        row.clear(C::UnitPrice, grid.cols() - 1);
        row.rowData = id;
        row.set(C::RecordId, QString::number(id));
        if (explanation) {
            const Coefficient coefficient = explanationCoefficient(code.mlCurSystemXH, SendCode, name);
            row.set(C::Code, kExplanationCode + QString::number(SendCode));
            row.set(C::RowKind, rowKindText(SheetRowKind::Explanation));
            // The quantity of an explanation item is its coefficient, not SendNumber.
            row.set(C::BaseQuantity, coefficient.value);
            row.set(C::Quantity, coefficient.value);
            // The level is kept twice, as row.level and as text in the Level column. Both must be
            // changed together.
            row.level = SheetLevel::Norm;
            row.set(C::Level, QString::number(SheetLevel::Norm));
            if (!priceNull)
                row.set(C::MainMaterialPrice, cells::plain(coefficientPrice));
            if (coefficient.scaffolding) {
                row.set(C::MeasureFlag, QStringLiteral("1"));
                row.backColor = mlColorBill;
            }
        } else {
            const QString quantity = cells::format(SendNumber, QStringLiteral("0.00"));
            row.set(C::Code, kMainMaterialCode + QString::number(SendCode));
            row.set(C::RowKind, rowKindText(SheetRowKind::MainMaterial));
            row.set(C::BaseQuantity, quantity);
            row.set(C::Quantity, quantity);
            row.level = SheetLevel::MainMaterial;
            row.set(C::Level, QString::number(SheetLevel::MainMaterial));
        }

        const QString money = QStringLiteral("0.00");
        // The regional price wins, rounded to two decimals; the base price, written unrounded, is
        // used only when the regional one is null. With both null the price stays blank.
        QString price;
        if (!regionalNull)
            price = cells::format(regional, money);
        else if (!baseNull)
            price = cells::plain(basePrice);
        // The amount is built from the price as written, not as read: a regional price of 3.456
        // becomes "3.46", and with SendNumber 10 the amount is "34.60", not "34.56".
        const QString amount = cells::format(modFuction::LeadingNumber(price) * SendNumber, money);
        row.set(C::Name, name);
        row.set(C::Unit, unit);
        row.set(C::Features, kind);
        row.set(C::UnitPrice, price);
        row.set(C::Amount, amount);
        row.set(C::MaterialPrice, price);
        row.set(C::MaterialAmount, amount);
        row.set(C::CompositeAmount, amount);
        // A missing base price is written as "0", unlike the unit price, which may stay blank.
        const QString basePriceText = baseNull ? QStringLiteral("0") : cells::plain(basePrice);
        row.set(C::BaseUnitPrice, basePriceText);
        row.set(C::BaseAmount, cells::format(modFuction::LeadingNumber(basePriceText) * SendNumber, money));
        if (!volumeNull)
            row.set(C::Volume, volume);
        // Must follow the line that stores CH, because it overrides it: in system 15 a resource
        // numbered 11 or higher gets volume "2" whatever its record says.
        if (SendCode > 10 && code.mlCurSystemXH == 15)
            row.set(C::Volume, QStringLiteral("2"));
        row.set(C::RowSystem, QString::number(code.mlCurSystemID));
        row.set(C::Mark, CheckValue::Unchecked);
        row.apply(grid, r);

        // Only explanation rows stand at norm level and are priced here. The hooks work on the
        // grid, so they have to run after row.apply.
        if (explanation) {
            hooks.TotalCurrentPrice(grid, r);
            hooks.TotalXJ(gridIndex());
        }
        return true;
    } catch (const std::exception&) {
        ui::Warning(kMainMaterialNotFound);
        return false;
    }
}

// Works on the grid's current row instead of a given one, and uses code.mlCurSystemXH as it
// stands, without falling back to the main system as FillOneZC does. False means that the row was
// not written.
bool EntryCore::FillOneCJ(long SendCode, double SendNum)
{
    // A failure of the pricing after the row is complete is reported, but the row is there.
    bool written = false;
    try {
        grid::GridModel& grid = currentGrid();
        const int r = grid.row();
        if (r < C::FirstDataRow || r >= grid.rows() || grid.cols() < C::Count)
            throw AppError(9, QStringLiteral("FillOneCJ"), QStringLiteral("下标越界"));
        db::Connection& conn = currentSystem(code.mlCurSystemXH);
        const modSQL::Query q = modSQL::SQLCJBySysCode(m_region.CoreCode, m_region.BaseCode, m_region.DJCode,
                                                       static_cast<qint32>(SendCode));
        db::Recordset rs = conn.query(q.sql, q.params);
        if (rs.eof())
            return written;
        const qint64 id = rs.integer(QStringLiteral("ID"));
        const QString sysCode = rs.text(QStringLiteral("SysCode"));
        const QString name = rs.isNull(QStringLiteral("Name")) ? QString() : rs.text(QStringLiteral("Name"));
        const QString unit = rs.isNull(QStringLiteral("Unit")) ? QString() : rs.text(QStringLiteral("Unit"));
        const QString kind =
            modFuction::TrimTrailing(rs.isNull(QStringLiteral("Kind")) ? QString() : rs.text(QStringLiteral("Kind")));
        // Here a null price counts as 0 and is written as "0.00"; no blank cell and no fallback to
        // the other price.
        const double p = rs.isNull(QStringLiteral("CorePrice")) ? 0.0 : rs.number(QStringLiteral("CorePrice"));
        const double pz = rs.isNull(QStringLiteral("CorePriceZ")) ? 0.0 : rs.number(QStringLiteral("CorePriceZ"));
        rs.close();

        // At least two decimals and at most three: 1.2 gives "1.20", 1.2346 gives "1.235".
        const QString priceFormat = QStringLiteral("0.00#");
        const QString price = cells::format(p, priceFormat);
        const QString basePrice = cells::format(pz, priceFormat);
        cells::RowWrite row;
        row.clear(C::Check, grid.cols() - 1);
        row.set(C::Code, kResourceCode + sysCode);
        row.set(C::Name, name);
        row.set(C::Unit, unit);
        row.set(C::RecordId, QString::number(id));
        row.set(C::UnitPrice, price);
        row.set(C::BaseUnitPrice, basePrice);
        // The whole price goes into one of the three parts: labour for "AA", machine for "AD",
        // material for anything else, an empty kind included. The comparison is exact, so it
        // relies on the trailing trim above.
        if (kind == QLatin1String("AA")) {
            row.set(C::LabourPrice, price);
            row.set(C::BaseLabourPrice, basePrice);
        } else if (kind == QLatin1String("AD")) {
            row.set(C::MachinePrice, price);
            row.set(C::BaseMachinePrice, basePrice);
        } else {
            row.set(C::MaterialPrice, price);
            row.set(C::BaseMaterialPrice, basePrice);
        }
        // The quantity is rounded to the display format, while the base quantity keeps the number
        // unrounded.
        row.set(C::Quantity, cells::format(SendNum, modFuction::QuantityFormat));
        row.set(C::BaseQuantity, cells::plain(SendNum));
        row.set(C::RowKind, rowKindText(SheetRowKind::Material));
        row.set(C::Level, QString::number(SheetLevel::Norm));
        row.set(C::RowSystem, QString::number(code.mlCurSystemID));
        // Although its kind is Material, the row gets norm level, in the outline and in the Level
        // column alike, and is priced as a row of its own.
        row.level = SheetLevel::Norm;
        row.apply(grid, r);
        written = true;
        hooks.TotalCurrentPrice(grid, r);
    } catch (const std::exception&) {
        ui::Warning(kResourceNotFound);
    }
    return written;
}

}  // namespace editor

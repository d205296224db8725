/*
 * Stores a temporary conversion as a new variant of its norm and keeps a norm's main-material
 * lines, both in the norm system's database. SaveConversion finds the base norm, takes the next
 * variant number, inserts the variant and then writes its price rows, coefficient lines and
 * resource lines under the ID the insert gave. The main-material functions work as a round trip:
 * lines are read with their regional prices, collected again from the grid, and put back by
 * deleting the old lines and inserting the new list. Writes run inside a transaction that is
 * committed last, and exceptions end here as a status or a text. RefreshMainMaterialRows touches
 * only the sheet and leaves the rebuilding of the rows to its callback.
 */
#include "editor/iteminfo/NormLibraryWrites.h"
#include "editor/iteminfo/PaneCells.h"

#include "editor/materials/InfoCJColumns.h"
#include "editor/pricing/modManagerDE.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

namespace iteminfo {
namespace {

namespace CJ = InfoCJColumns;
using namespace panecells;

QString describe(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Both the ID and the caption have to match; a row that matches in only one of them still counts
// as a resource.
bool isTotalRow(const grid::GridModel& cj, int row)
{
    return wholeOf(cj.text(row, CJ::ResourceId)) == CJ::TotalRowId && cj.text(row, CJ::Name) == CJ::TotalRowName;
}

// The coefficient a resource's quantity is scaled by in the price roll-up, by its kind code.
double scaleOf(const QString& kind, double labour, double material, double machine)
{
    if (kind == QLatin1String("AA"))
        return labour;
    if (kind == QLatin1String("AB") || kind == QLatin1String("AC") || kind == QLatin1String("BA") || kind == QLatin1String("CA"))
        return material;
    if (kind == QLatin1String("AD"))
        return machine;
    // A kind outside the three groups keeps its quantity in the roll-up whatever the coefficients
    // are.
    return 1.0;
}

// The line type stored in D_DS. Type 4 is the one the main-material functions below select and
// delete by, and the resource pane leaves lines above type 3 out of its list, so these numbers
// must stay in step with both readers.
long mateTypeOf(const QString& kind)
{
    if (kind == QLatin1String("BA"))
        return 3;
    if (kind == QLatin1String("ZC"))
        return 4;
    return 1;
}

// A coefficient of 1 needs no line of its own: the resource pane sets all three to 1.00 before it
// reads a norm's lines.
bool writesCoefficient(double value)
{
    return value != 1.0 && value != 0.0;
}

}  // namespace

// SaveConversion does not repeat this check, so its caller has to ask here first.
bool isSavableConversionRow(const ConversionRow& row)
{
    return row.recordId > 0 && row.rowKind == 3;
}

bool hasConversionResources(const grid::GridModel& cj)
{
    // Row 0 is the header, and a grid that holds just the header and the total row has nothing to
    // save.
    for (int r = 1; r < cj.rows(); ++r)
        if (!isTotalRow(cj, r))
            return true;
    return false;
}

// The condition HSCode>0 keeps the norm's own row out of the count. Variants 1, 2 and 4 give 5,
// and a norm without variants gives 1.
long NextConversionNumber(db::Connection& conn, long tome, long chart, long item)
{
    db::Recordset rs = conn.query(QStringLiteral("SELECT MAX(HSCode) AS Highest FROM D_DM WHERE TomeCode=? AND ChartCode=? "
                                                 "AND NuchaCode=? AND HSCode>0"),
                                  {qlonglong(tome), qlonglong(chart), qlonglong(item)});
    // MAX over no rows still returns one record whose value is null, so the null test is what
    // catches a norm's first variant.
    if (rs.eof() || rs.isNull(QStringLiteral("Highest")))
        return 1;
    return static_cast<long>(rs.integer(QStringLiteral("Highest"))) + 1;
}

ConversionSaveResult SaveConversion(db::Connection& conn, const ConversionRow& row, const grid::GridModel& cj,
                                    double labour, double material, double machine, const ConversionRegion& region)
{
    ConversionSaveResult result;
    // Tested before the transaction starts, so an empty conversion never touches the database.
    if (!hasConversionResources(cj)) {
        result.status = ConversionSaveResult::Status::NothingToSave;
        return result;
    }
    try {
        db::Transaction transaction(conn);
        // The base norm: the variants' own base when the norm has variants, else the row's norm.
        long baseId = row.recordId;
        {
            // The row may itself be a variant, and then its record ID is not the base. If row 57
            // is a variant whose GLDMID is 12, the new variant is linked to 12 as well, so
            // variants hang on one base and do not form a chain. The inner block ends the
            // recordset before the writes begin.
            db::Recordset rs = conn.query(QStringLiteral("SELECT GLDMID FROM D_DM WHERE TomeCode=? AND ChartCode=? AND "
                                                         "NuchaCode=? AND HSCode>0 ORDER BY HSCode, ID"),
                                          {qlonglong(row.tome), qlonglong(row.chart), qlonglong(row.item)});
            if (!rs.eof() && rs.integer(QStringLiteral("GLDMID")) > 0)
                baseId = static_cast<long>(rs.integer(QStringLiteral("GLDMID")));
        }
        // Read inside the transaction and before the insert below, which itself raises the highest
        // number.
        const long n = NextConversionNumber(conn, row.tome, row.chart, row.item);

        QString baseCode;
        qlonglong tome = 0, chart = 0, item = 0;
        {
            db::Recordset rs = conn.query(QStringLiteral("SELECT DECode, TomeCode, ChartCode, NuchaCode, Kind FROM D_DM WHERE ID=?"),
                                          {qlonglong(baseId)});
            // Without the base norm there is no code to derive from. The throw skips the commit,
            // and its text reaches the caller as the error of a Failed result.
            if (rs.eof())
                throw std::runtime_error(QStringLiteral("定额库中找不到基础定额（ID：%1）。").arg(baseId).toStdString());
            baseCode = rs.text(QStringLiteral("DECode"));
            tome = rs.integer(QStringLiteral("TomeCode"));
            chart = rs.integer(QStringLiteral("ChartCode"));
            item = rs.integer(QStringLiteral("NuchaCode"));
            const long long kind = rs.integer(QStringLiteral("Kind"));
            rs.close();
            // Marks the base as having variants: Kind 0 becomes 1 and 100 becomes 200. Other
            // values are left alone, so the second variant of a norm finds 1 or 200 and changes
            // nothing.
            if (kind == 0 || kind == 100)
                conn.execute(QStringLiteral("UPDATE D_DM SET Kind=? WHERE ID=?"),
                             {qlonglong(kind == 0 ? 1 : 200), qlonglong(baseId)});
        }
        // A base code of 3-12 and number 2 give 3-12-2.
        const QString code = baseCode + QLatin1Char('-') + QString::number(n);
        conn.execute(QStringLiteral("INSERT INTO D_DM (TomeCode, ChartCode, NuchaCode, GLDMID, HSCode, DECode, JF, JS, Type, "
                                    "Name, Unit) VALUES (?,?,?,?,?,?,0,?,202,?,?)"),
                     {tome, chart, item, qlonglong(baseId), qlonglong(n), code, qlonglong(row.js), row.name, row.unit});
        // Has to be read straight after this insert, since the inserts that follow would replace
        // it. The price rows and the D_DS lines below all refer to the variant by this ID.
        const long newId = static_cast<long>(conn.lastInsertId());

        // The roll-up of the scaled quantities gives the price rows.
        std::vector<modManagerDE::DSLine> lines;
        for (int r = 1; r < cj.rows(); ++r) {
            if (isTotalRow(cj, r))
                continue;
            modManagerDE::DSLine line;
            line.MateID = checked::leadingIntegerOr<qint32>(cj.rowData(r).toString(), 0);
            // Trailing blanks would make the kind match none of the codes in scaleOf, and the
            // quantity would then go unscaled.
            line.Kind = modFuction::TrimTrailing(cj.text(r, CJ::Kind));
            // With a material coefficient of 1.1, a quantity of 2 of kind AB enters the roll-up as
            // 2.2. Only the prices see this figure; the resource line stored further down keeps 2.
            line.Number = numberOf(cj.text(r, CJ::Quantity)) * scaleOf(line.Kind, labour, material, machine);
            line.BasePrice = numberOf(cj.text(r, CJ::BasePrice));
            line.RegionPrice = numberOf(cj.text(r, CJ::RegionalPrice));
            lines.push_back(line);
        }
        modManagerDE::DEPriceTotals totals;
        modManagerDE::TotalDEPrice(totals, lines, static_cast<qint16>(region.totalKind), static_cast<qint32>(lines.size()), 0,
                                   QString());

        const QString insertPrice = QStringLiteral("INSERT INTO %1 (DMID, CoreCode, MatePrice, MachPrice, ManPrice, JFPrice, "
                                                   "CorePrice) VALUES (?,?,?,?,?,0,?)");
        // The values follow the column list, which runs material, machine, labour, unlike the
        // labour, material, machine order of the parameters of SaveConversion.
        conn.execute(insertPrice.arg(modSQL::PriceTable(QStringLiteral("D_DMDJ"), region.djCode)),
                     {qlonglong(newId), region.coreCode, totals.MaterialRegional, totals.MachineRegional,
                      totals.LabourRegional, totals.RegionalTotal});
        if (region.djCode != QLatin1String("Z"))
            conn.execute(insertPrice.arg(QStringLiteral("D_DMDJZ")),
                         {qlonglong(newId), region.baseCoreCode, totals.MaterialBase, totals.MachineBase, totals.LabourBase,
                          totals.BaseTotal});

        const QString insertLine = QStringLiteral("INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (?,?,?,?)");
        // The position in this array decides the line's ID: labour is stored under -1, material
        // under -2 and machine under -3. The resource pane recognises the coefficients by these
        // IDs when it lists the variant, so the order must not change.
        const double coefficients[3] = {labour, material, machine};
        for (int i = 0; i < 3; ++i)
            if (writesCoefficient(coefficients[i]))
                conn.execute(insertLine, {qlonglong(newId), qlonglong(-1 - i), qlonglong(1), coefficients[i]});
        for (int r = 1; r < cj.rows(); ++r) {
            const long id = wholeOf(cj.text(r, CJ::ResourceId));
            if (id <= 0)
                continue;
            // The quantity goes in unscaled because the coefficients have lines of their own. If
            // 2.2 were stored beside a coefficient of 1.1, saving the variant again as a new
            // conversion would scale it twice.
            conn.execute(insertLine, {qlonglong(newId), qlonglong(id),
                                      qlonglong(mateTypeOf(modFuction::TrimTrailing(cj.text(r, CJ::Kind)))),
                                      numberOf(cj.text(r, CJ::Quantity))});
        }
        // The result is filled only after the commit, so a commit that throws leaves number, ID
        // and code unset beside the Failed status.
        transaction.commit();
        result.status = ConversionSaveResult::Status::Saved;
        result.number = n;
        result.newId = newId;
        result.code = code;
    } catch (const std::exception& e) {
        result.status = ConversionSaveResult::Status::Failed;
        result.error = describe(e);
    }
    return result;
}

// ---- main materials ----

namespace {

// The key is a column name placed directly in the statement, so it must be one of the fixed names
// passed below and never input. The region code is tested in the WHERE clause, so a material
// without a price row for that region yields no record at all, in spite of the LEFT JOIN.
QString mainMaterialSql(const QString& djCode, const char* key)
{
    const QString prices = modSQL::PriceTable(QStringLiteral("D_ZCDJ"), djCode);
    return QStringLiteral("SELECT D_ZC.SysCode, D_ZC.Name, D_ZC.Unit, D_ZC.Price, D_ZC.ID, D_ZC.Kind, %1.CorePrice AS CorePrice "
                          "FROM D_ZC LEFT JOIN %1 ON D_ZC.ID=%1.MateID WHERE %1.CoreCode=? AND D_ZC.%2=?")
        .arg(prices, QLatin1String(key));
}

void readMainMaterial(db::Recordset& rs, MainMaterialLine& line)
{
    line.found = true;
    line.mateId = static_cast<long>(rs.integer(QStringLiteral("ID")));
    line.sysCode = rs.isNull(QStringLiteral("SysCode")) ? QString() : rs.text(QStringLiteral("SysCode"));
    line.name = rs.isNull(QStringLiteral("Name")) ? QString() : rs.text(QStringLiteral("Name"));
    line.unit = rs.isNull(QStringLiteral("Unit")) ? QString() : rs.text(QStringLiteral("Unit"));
    // A price row may exist with a null price. Such a line counts as found with a price of 0, and
    // priceNull tells it from a real zero.
    line.priceNull = rs.isNull(QStringLiteral("CorePrice"));
    line.price = line.priceNull ? 0.0 : rs.number(QStringLiteral("CorePrice"));
}

}  // namespace

QVector<MainMaterialLine> ReadMainMaterials(db::Connection& conn, long normId, const QString& coreCode,
                                            const QString& djCode)
{
    QVector<MainMaterialLine> lines;
    {
        // Ordering by rowid gives the lines back in table order, which normally is the order
        // StoreMainMaterials inserted them in.
        db::Recordset rs = conn.query(QStringLiteral("SELECT MateID, Number FROM D_DS WHERE MateType=4 AND DMID=? ORDER BY rowid"),
                                      {qlonglong(normId)});
        for (; !rs.eof(); rs.moveNext()) {
            MainMaterialLine line;
            line.mateId = static_cast<long>(rs.integer(QStringLiteral("MateID")));
            line.number = rs.isNull(QStringLiteral("Number")) ? 0.0 : rs.number(QStringLiteral("Number"));
            lines.push_back(line);
        }
    }
    const QString sql = mainMaterialSql(djCode, "ID");
    for (MainMaterialLine& line : lines) {
        db::Recordset rs = conn.query(sql, {coreCode, qlonglong(line.mateId)});
        // A line the region does not price stays in the list with its ID and quantity and found
        // left false, so storing the list again does not lose it.
        if (!rs.eof()) {
            // readMainMaterial overwrites mateId, so the ID read from D_DS is kept aside and put
            // back.
            const long read = line.mateId;
            readMainMaterial(rs, line);
            line.mateId = read;
        }
    }
    return lines;
}

// On a miss the line keeps its defaults, with mateId 0. The quantity is 0 in either case, since a
// material has none until it belongs to a norm.
MainMaterialLine FindMainMaterial(db::Connection& conn, long sysCode, const QString& coreCode, const QString& djCode)
{
    MainMaterialLine line;
    db::Recordset rs = conn.query(mainMaterialSql(djCode, "SysCode"), {coreCode, qlonglong(sysCode)});
    if (!rs.eof())
        readMainMaterial(rs, line);
    return line;
}

// The list must be complete: whatever it leaves out is deleted, and an empty list removes all main
// materials of the norm. Coefficients and other resources have a different MateType and stay.
QString StoreMainMaterials(db::Connection& conn, long normId, const QVector<MainMaterialStore>& lines)
{
    try {
        db::Transaction transaction(conn);
        conn.execute(QStringLiteral("DELETE FROM D_DS WHERE MateType=4 AND DMID=?"), {qlonglong(normId)});
        for (const MainMaterialStore& line : lines)
            conn.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (?,?,4,?)"),
                         {qlonglong(normId), qlonglong(line.mateId), line.number});
        transaction.commit();
        return QString();
    } catch (const std::exception& e) {
        return describe(e);
    }
}

QVector<MainMaterialStore> MainMaterialsOfGrid(const grid::GridModel& cj)
{
    QVector<MainMaterialStore> lines;
    for (int r = 1; r < cj.rows(); ++r) {
        MainMaterialStore line;
        line.mateId = wholeOf(cj.text(r, CJ::ResourceId));
        if (line.mateId > 0) {
            line.number = numberOf(cj.text(r, CJ::Quantity));
        } else {
            // A row the region does not price: stored as it was read.
            line.mateId = checked::leadingIntegerOr<long>(cj.rowData(r).toString(), 0);
            const QString typed = cj.text(r, CJ::Quantity);
            // A quantity typed into an unpriced row wins over the one it was read with: an empty
            // cell with a spare value of 2.5 stores 2.5, while a typed 3 stores 3.
            line.number = typed.isEmpty() ? numberOf(cj.text(r, CJ::Spare)) : numberOf(typed);
        }
        if (line.mateId > 0)
            lines.push_back(line);
    }
    return lines;
}

bool RefreshMainMaterialRows(grid::GridModel& sheet, int normRow, const std::function<void(int normRow)>& reenter)
{
    if (normRow < 1 || normRow >= sheet.rows())
        return false;
    // For a norm in row 5 whose group ends at row 8, rows 6 to 8 go, which is 8 - 6 + 1 = 3 rows.
    const int first = normRow + 1;
    const int last = sheet.groupEnd(normRow);
    if (last < first)
        return false;
    sheet.removeRows(first, last - first + 1);
    // The norm row is made current before the callback runs, because the cursor may have stood on
    // a removed row. The column is raised to 0 if none was current.
    sheet.setCurrentCell(normRow, std::max(sheet.col(), 0));
    // Without a callback the rows are still removed and the result is still true.
    if (reenter)
        reenter(normRow);
    return true;
}

}  // namespace iteminfo

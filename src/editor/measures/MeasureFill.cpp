// The measure sheet's library fill and its rate rows.
#include "editor/measures/MeasureFill.h"

#include "editor/commands/SheetOutline.h"
#include "editor/pricing/PricingCells.h"
#include "editor/pricing/SheetRecalc.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

#include <vector>

namespace measures {

namespace C = SheetColumns;
using pricing::cellValue;
using pricing::plainNumber;

namespace {

const QString kItemUnit = QStringLiteral("项");
const QString kYuan = QStringLiteral("元");
const QString kOne = QStringLiteral("1");
const QString kFixed = QStringLiteral("0.00");
// LoadJSCS writes this into RowKind, and writeItemRow writes "0" there. FillCStovsf removes the
// rows of the last fill for as long as RowKind is not blank, so both row types need some text in
// that column.
constexpr int kRateRowKind = 9;

bool atTopLevel(const grid::GridModel& g, int row) { return cellValue(g, row, C::Level) == 0; }

// A null field reads as 0, so an item with a null rate fails the rate > 0 test in LoadJSCS and
// gets no rate row.
double fieldNumber(const db::Recordset& rs, const QString& field)
{
    return rs.isNull(field) ? 0 : rs.number(field);
}

QString fieldText(const db::Recordset& rs, const QString& field)
{
    return rs.isNull(field) ? QString() : rs.text(field);
}

// Fills an already inserted row as a level-0 item. The ID goes into the RecordId cell as well as
// the row data, because LoadJSCS and rateRowOf find the item through that cell. The Type goes into
// MainMaterialPrice, where rate rows carry 1 and where FillCStovsf looks for 0 when it searches
// for the last coded row.
void writeItemRow(grid::GridModel& g, int row, const db::Recordset& rs, int billSpec)
{
    const long long id = rs.isNull(QStringLiteral("ID")) ? 0 : rs.integer(QStringLiteral("ID"));
    g.setRowData(row, id);
    g.setText(row, C::RowSystem, fieldText(rs, QStringLiteral("System")));
    QString code = fieldText(rs, QStringLiteral("BillCode"));
    if (billSpec == static_cast<int>(BillSpec::Spec2013))
        code += QStringLiteral("001");
    g.setText(row, C::Code, code);
    g.setText(row, C::Name, fieldText(rs, QStringLiteral("Name")));
    g.setText(row, C::Unit, kItemUnit);
    g.setText(row, C::BaseQuantity, kOne);
    g.setText(row, C::Quantity, kOne);
    g.setText(row, C::RowKind, QStringLiteral("0"));
    g.setText(row, C::RecordId, QString::number(id));
    g.setText(row, C::Level, QStringLiteral("0"));
    g.setText(row, C::MainMaterialPrice, fieldText(rs, QStringLiteral("Type")));
    g.setNode(row, true);
    g.setOutlineLevel(row, 0);
    g.setBold(grid::CellRange(row, 0, row, g.cols() - 1), true);
}

// The insertion row of specialty s on a sheet that holds the user's measure bills.
int longCodeInsertRow(const grid::GridModel& g, long s, const MeasureFillInput& input, int P)
{
    // The search runs from the bottom up, so the lowest matching level-0 row decides. The new rows
    // go in front of its next sibling, which puts them below the match and its child rows. Without
    // a next sibling, or without a match, the row is P.
    for (int r = g.rows() - 1; r >= C::FirstDataRow; --r) {
        if (!atTopLevel(g, r))
            continue;
        const QString code = g.text(r, C::Code);
        bool match = false;
        // With measureKind 0 a code with a dot belongs to the specialty named by its third and
        // fourth characters, so "AB03.1" matches s = 3. A code without a dot is tested without
        // regard to s.
        if (input.measureKind == 0) {
            if (code.contains(u'.'))
                match = modFuction::LeadingNumber(code.mid(2, 2)) == s;
            else
                match = code.contains(QStringLiteral("-4")) || code == QStringLiteral("CS5");
        } else {
            match = cellValue(g, r, C::RecordId) > 0 && modFuction::LeadingNumber(code.mid(2, 2)) == input.ownSpecialty;
        }
        if (match) {
            const int next = g.nextSibling(r);
            return next > 0 ? next : P;
        }
    }
    return P;
}

}  // namespace

// Any value other than Spec2013 falls to csf. The fill, LoadJSCS and RefreshJSCS must all take the
// table from here, since the IDs stored on the sheet are looked up again in it.
QString measureTable(int billSpec)
{
    return billSpec == static_cast<int>(BillSpec::Spec2013) ? QStringLiteral("csf_2") : QStringLiteral("csf");
}

// For "RJ" the sum is rounded, not its parts: 10.004 labour and 5.004 machine give 15.008 and so
// 15.01, where parts rounded first would give 15.00.
double rateBase(const pricing::SpecialtyTotal& totals, const QString& base)
{
    if (base == QStringLiteral("Z"))
        return pricing::formatted(totals.BaseAmount, kFixed);
    if (base == QStringLiteral("R"))
        return pricing::formatted(totals.BaseLabourAmount, kFixed);
    if (base == QStringLiteral("RJ"))
        return pricing::formatted(totals.BaseLabourAmount + totals.BaseMachineAmount, kFixed);
    return 0;
}

// Works in a fixed order: drop unnamed rows, find P, remove the previous fill from P on, insert
// item rows, add rate rows, finish. A failed library query leaves by exception, so neither
// LoadJSCS nor the finish step runs then.
void FillCStovsf(grid::GridModel& sheet, db::Connection& library, const MeasureFillInput& input, int SendLY,
                 const MeasureFillSteps& steps)
{
    grid::GridModel& g = sheet;
    g.setOutlineCol(0);

    // Tidy: unnamed rows above the last named row go.
    int lastNamed = -1;
    for (int r = g.rows() - 1; r >= C::FirstDataRow; --r)
        if (!g.text(r, C::Name).isEmpty()) {
            lastNamed = r;
            break;
        }
    // Going upwards means a removal does not shift the rows still to be visited. If no row has a
    // name, lastNamed stays -1 and the loop does not run, so a sheet of unnamed rows is left as it
    // is.
    for (int r = lastNamed; r >= C::FirstDataRow; --r)
        if (g.text(r, C::Name).isEmpty())
            g.removeRows(r);

    // The rows of the previous fill follow the last coded row that is no rate row.
    int P = C::FirstDataRow;
    for (int r = g.rows() - 1; r >= C::FirstDataRow; --r)
        if (cellValue(g, r, C::MainMaterialPrice) == 0 && !g.text(r, C::Code).isEmpty()) {
            P = r + 1;
            break;
        }
    // P does not advance, because each removal brings the next row up to it. The loop stops at the
    // first row with a blank RowKind or at the end of the sheet, where P equals g.rows().
    while (P < g.rows() && !g.text(P, C::RowKind).isEmpty())
        g.removeRows(P);

    // Asked after the removal, so codes of rows just taken out have no say in it.
    const bool longCodes = editor::HasCSLongCode(g);
    std::vector<long> specialties;
    if (input.measureKind == 0) {
        // The specialties the work falls in; the unit work's own only while the sheet holds no
        // work at all. Listing the own one beside the others would give every rate item twice,
        // once on a base of 0.
        for (long s = pricing::SpecialtyTotals::kLastClass; s >= pricing::SpecialtyTotals::kFirstClass; --s)
            if (input.specialties[static_cast<int>(s)].Amount != 0)
                specialties.push_back(s);
        // Without the hasClass test a unit work with no valid specialty would send a meaningless
        // System value to the query.
        if (specialties.empty() && pricing::SpecialtyTotals::hasClass(input.ownSpecialty))
            specialties.push_back(input.ownSpecialty);
    } else if (input.subItemAmount != 0) {
        specialties.push_back(input.ownSpecialty);
    }

    // A null OutTag or fl does not satisfy <> 0 in SQL, so a null counts as not set. The
    // descending order in the query goes with inserting at one fixed row: codes 2 then 1, both
    // inserted at Q, end up as 1, 2. The specialties run from last to first for the same reason.
    const QString filter = SendLY == 1 ? QStringLiteral(" AND (OutTag <> 0 OR fl <> 0)")
                                       : QStringLiteral(" AND OutTag <> 0");
    int lastUsed = P;
    for (long s : specialties) {
        db::Recordset rs = library.query(QStringLiteral("SELECT * FROM %1 WHERE System = ?%2 ORDER BY Code DESC")
                                             .arg(measureTable(input.billSpec), filter),
                                         {QString::number(s)});
        const int Q = longCodes ? longCodeInsertRow(g, s, input, P) : C::FirstDataRow;
        for (; !rs.eof(); rs.moveNext()) {
            // On a sheet with long codes the item must have a positive fl on top of passing the
            // SQL filter, so an item let in by OutTag alone is left out.
            if (longCodes && !(fieldNumber(rs, QStringLiteral("fl")) > 0))
                continue;
            // Matters when the removal ran to the end of the sheet: with 5 rows and P = 5 the
            // sheet grows to 6. Once an item is written, lastUsed names an existing row and the
            // test no longer holds.
            if (lastUsed > g.rows() - 1)
                g.setRows(lastUsed + 1);
            g.insertRows(Q);
            writeItemRow(g, Q, rs, input.billSpec);
            lastUsed = Q;
        }
    }

    // The result is not used, so the finish step also runs when the rate rows stopped early, and
    // totals then cover the rows that were written.
    LoadJSCS(g, library, input, steps);
    if (steps.finish)
        steps.finish();
}

// Adds rate rows without looking for existing ones, so a call on a sheet that still has them gives
// an item a second one. FillCStovsf clears the old fill first; RefreshJSCS is the routine that
// rewrites rate rows in place.
bool LoadJSCS(grid::GridModel& sheet, db::Connection& library, const MeasureFillInput& input,
              const MeasureFillSteps& steps)
{
    grid::GridModel& g = sheet;
    try {
        const QString rateField = QStringLiteral("FL") + QString::number(input.projectClass);
        for (long s = pricing::SpecialtyTotals::kFirstClass; s <= pricing::SpecialtyTotals::kLastClass; ++s) {
            const pricing::SpecialtyTotal& totals = input.specialties[static_cast<int>(s)];
            // The test is on the base amount rounded to cents, while the fill picks specialties by
            // Amount. The unit work's own specialty passes even at 0, and its rate rows are then
            // priced at 0.
            if (rateBase(totals, QStringLiteral("Z")) == 0 && s != input.ownSpecialty)
                continue;
            db::Recordset rs = library.query(
                QStringLiteral("SELECT * FROM %1 WHERE System = ?").arg(measureTable(input.billSpec)),
                {QString::number(s)});
            for (; !rs.eof(); rs.moveNext()) {
                const double rate = fieldNumber(rs, rateField);
                if (!(rate > 0))
                    continue;
                const double id = rs.isNull(QStringLiteral("ID")) ? 0 : rs.number(QStringLiteral("ID"));
                int item = -1;
                for (int r = C::FirstDataRow; r < g.rows(); ++r)
                    if (cellValue(g, r, C::RecordId) == id) {
                        item = r;
                        break;
                    }
                if (item < 0)
                    continue;
                const QString baseName = fieldText(rs, QStringLiteral("FYBase"));
                const double base = rateBase(totals, baseName);
                const double share = fieldNumber(rs, QStringLiteral("RGFL"));
                // With an unknown base the row stays unnamed, and the tidy pass of the next fill
                // removes it if a named row stands below it.
                const bool knownBase = baseName == QStringLiteral("Z") || baseName == QStringLiteral("R")
                                       || baseName == QStringLiteral("RJ");
                const int row = item + 1;
                g.insertRows(row);
                if (knownBase)
                    g.setText(row, C::Name, QStringLiteral("计费基础") + plainNumber(base) + QStringLiteral("×")
                                                + plainNumber(rate) + QStringLiteral("%,人工占")
                                                + plainNumber(share) + QStringLiteral("%"));
                g.setText(row, C::Unit, kYuan);
                g.setText(row, C::AuxText, kYuan);
                g.setText(row, C::BaseQuantity, kOne);
                g.setText(row, C::Quantity, kOne);
                // An unknown base prices the row at 0 rather than at some other base.
                const double price = base * rate / 100;
                // With base 12000, rate 1.5 and share 20 the price is 180, the labour 36 and the
                // material the remaining 144. Taking material as the rest keeps the two parts
                // equal to the price.
                const double labour = price * share / 100;
                for (int col : {C::UnitPrice, C::BaseUnitPrice})
                    pricing::writeFixed(g, row, col, price);
                for (int col : {C::LabourPrice, C::BaseLabourPrice})
                    pricing::writeFixed(g, row, col, labour);
                for (int col : {C::MaterialPrice, C::BaseMaterialPrice})
                    pricing::writeFixed(g, row, col, price - labour);
                g.setText(row, C::RowKind, QString::number(kRateRowKind));
                g.setText(row, C::Level, kOne);
                // This 1 is the mark by which rateRowOf recognises a rate row. Because it is not
                // 0, the next fill also passes over the row when it looks for the last coded row.
                g.setText(row, C::MainMaterialPrice, kOne);
                g.setNode(row, true);
                // Level 1 below the level-0 item makes that item the outline parent, through which
                // rateRowOf reads the ID.
                g.setOutlineLevel(row, 1);
                g.setBold(grid::CellRange(row, 0, row, g.cols() - 1), false);
                // Runs last because it works on the finished row. The test is needed since calling
                // an empty std::function throws, which would end the whole load.
                if (steps.priceRow)
                    steps.priceRow(g, row);
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool JudgeCS(const grid::GridModel& sheet, const QString& SendCode)
{
    try {
        // From "AB1234567X" the key is "1234567". A SendCode with fewer than 9 characters gives a
        // shorter key, which cannot equal the seven characters taken from a row, so the answer is
        // false.
        const QString key = SendCode.mid(2, 7);
        for (int r = C::FirstDataRow; r < sheet.rows(); ++r) {
            if (!atTopLevel(sheet, r))
                continue;
            const QString code = sheet.text(r, C::Code);
            if (code.size() > 8 && code.mid(2, 7) == key)
                return true;
        }
    } catch (...) {
    }
    // Also reached after an exception, so false can mean that the sheet could not be read and not
    // just that the code is absent.
    return false;
}

}  // namespace measures

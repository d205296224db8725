// Rows priced from the rows around them: percentage norms and explanation coefficients.
#include <cmath>
#include <vector>

#include "editor/pricing/PricingCells.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

namespace pricing {

namespace C = SheetColumns;

namespace {

constexpr int kTitle = static_cast<int>(SheetRowKind::Title);
constexpr int kSubtotal = static_cast<int>(SheetRowKind::Subtotal);
constexpr int kExplanation = static_cast<int>(SheetRowKind::Explanation);

// The labour and machine rates of a percentage norm: its last "RR" and "JJ" lines, in percent.
struct PercentRates {
    // Held as a fraction: a line with the number 15 gives 0.15. A norm without such a line leaves
    // 0.
    double labour = 0;
    double machine = 0;
};

// Reads all lines of the norm first and then looks up the kind of each, so the first recordset is
// closed before the next query runs on the same connection.
PercentRates readPercentRates(db::Connection& conn, long normId)
{
    struct Line {
        QVariant mateId;
        double number = 0;
    };
    std::vector<Line> lines;
    for (db::Recordset rs = conn.query(QStringLiteral("select MateID, Number from D_DS where DMID=?"), {qlonglong(normId)});
         !rs.eof(); rs.moveNext())
        lines.push_back({rs.value(0), rs.number(1)});

    PercentRates rates;
    for (const Line& line : lines) {
        db::Recordset cj = conn.query(QStringLiteral("select Kind from D_CJ where ID=?"), {line.mateId});
        // A line whose resource is not found is passed over, and the other lines still count.
        if (cj.eof())
            continue;
        const QString kind = cj.text(0);
        // If several lines have the same kind, the later one overwrites the earlier; they are not
        // added up.
        if (kind == QLatin1String("RR"))
            rates.labour = line.number / 100;
        else if (kind == QLatin1String("JJ"))
            rates.machine = line.number / 100;
    }
    return rates;
}

// The stacking digit of an explanation row: the last character of its kind text, 0 when that is
// no digit.
int stackingDigit(const grid::GridModel& g, int row)
{
    const QString kind = g.text(row, C::ExplanationKind);
    if (kind.isEmpty())
        return 0;
    const QChar last = kind.back();
    // Only the digits 0 to 9 count, so a kind text ending in "2" gives 2, and one ending in a
    // letter gives 0.
    return last >= QLatin1Char('0') && last <= QLatin1Char('9') ? last.unicode() - u'0' : 0;
}

}  // namespace

// Prices one percentage row through percentageRow. The Recalculation object lives until the
// return, so it spans both the fetching of the facts and the pricing.
void SheetPricing::TotalBFB(grid::GridModel& SendVsf, int SendRow)
{
    Recalculation recalculation(*this);
    try {
        percentageRow(SendVsf, SendRow, m_facts());
    } catch (const std::exception&) {
        // A cell that cannot be written ends the rule; the caller's pricing goes on.
    }
}

// Finds the norm's labour and machine rates, adds up the rows the percentage applies to, and
// writes rate times sum as the row's prices. The range of rows depends on pricingMode. If the
// rates cannot be read, it returns before any cell is written.
void SheetPricing::percentageRow(grid::GridModel& g, int row, const UnitWorkFacts& facts)
{
    // Column 2 names the row's norm system by its SystemCode: 0 the unit work's main system, and
    // system 3 shares the database of system 1.
    const long normId = cellWhole(g, row, C::RecordId);
    long system = cellWhole(g, row, C::RowSystem);
    if (system == 0)
        system = facts.mainSystem;
    else if (system == 3)
        system = 1;

    PercentRates rates;
    try {
        // A missing or closed norm database is thrown as an error here so that it ends in the same
        // report as a failed query.
        const int position = editor::normSystemPosition(system);
        if (position < 1)
            throw AppError(9, QStringLiteral("TotalBFB"), QStringLiteral("没有编号为 %1 的定额库。").arg(system));
        db::Connection* conn = editor::openNormSystem(position);
        if (!conn || !conn->isOpen())
            throw AppError(9, QStringLiteral("TotalBFB"), QStringLiteral("定额库 %1 未打开。").arg(system));
        // The connection is part of the key because the same norm id can occur in two databases
        // with other rates.
        const auto key = std::make_pair(static_cast<const void*>(conn), qint64(normId));
        const auto known = m_percentRates.find(key);
        if (known != m_percentRates.end()) {
            rates = {known->second.first, known->second.second};
        } else {
            rates = readPercentRates(*conn, normId);
            // Reached only after a successful read, so a failure is not remembered as rates of 0.
            m_percentRates.emplace(key, std::make_pair(rates.labour, rates.machine));
        }
    } catch (const std::exception& e) {
        // The row keeps its prices; the user hears of the database once per recalculation.
        reportOnce(QStringLiteral("norm-system:%1").arg(system),
                   QStringLiteral("无法读取定额库，百分比子目的单价未重新计算。\n") + errorDescription(e));
        return;
    }
    if (row < 2)
        return;

    // The rows it is a percentage of.
    double labour = 0, machine = 0, baseLabour = 0, baseMachine = 0;
    const auto add = [&](int r) {
        labour += cellValue(g, r, C::LabourAmount);
        machine += cellValue(g, r, C::MachineAmount);
        baseLabour += cellValue(g, r, C::BaseLabourAmount);
        baseMachine += cellValue(g, r, C::BaseMachineAmount);
    };
    if (facts.pricingMode == 1) {
        // Up to the nearest title or subtotal; volume 10 counts in its chapter 4 only.
        for (int r = row - 1; r >= C::FirstDataRow; --r) {
            const double kind = cellValue(g, r, C::RowKind);
            if (kind == kTitle || kind == kSubtotal)
                break;
            // Such a row is skipped but does not end the walk; rows above it are still added.
            if (cellValue(g, r, C::Volume) == 10 && cellValue(g, r, C::Chapter) != 4)
                continue;
            add(r);
        }
    } else {
        // From the first row of its sibling group (the first child of its bill item).
        const int parent = enclosingNode(g, row);
        // Stays -1 when no group is found. The sums are then 0, and prices of 0 are written.
        int first = -1;
        if (parent >= C::FirstDataRow) {
            first = nodeGroup(g, parent).firstChild;
        } else {
            // Without an enclosing bill item the group starts at the first node row of the sheet.
            for (int r = C::FirstDataRow; r < g.rows() && first < 0; ++r)
                if (g.isNode(r))
                    first = r;
        }
        // A row that is itself the first of its group has nothing before it to take a percentage
        // of.
        if (first >= C::FirstDataRow && first != row)
            for (int r = first; r <= row - 1; ++r)
                add(r);
    }

    const bool fromAmounts = m_settings.percentFromAmounts != 0;
    // The unit price adds the values writeFixed returns, not the raw products. With labour 1000 at
    // 0.1 and machine 200 at 0.05, the prices are 100 and 10, and the unit price is 110.
    const double l = writeFixed(g, row, C::LabourPrice, rates.labour * labour);
    const double j = writeFixed(g, row, C::MachinePrice, rates.machine * machine);
    writeFixed(g, row, C::UnitPrice, l + j);
    // The setting decides whether the base prices are taken from the current amounts or from the
    // base amounts; the rates are the same.
    const double bl = writeFixed(g, row, C::BaseLabourPrice, rates.labour * (fromAmounts ? labour : baseLabour));
    const double bj = writeFixed(g, row, C::BaseMachinePrice, rates.machine * (fromAmounts ? machine : baseMachine));
    writeFixed(g, row, C::BaseUnitPrice, bl + bj);
}

void SheetPricing::TotalSM(grid::GridModel& SendVsf, int SendRow)
{
    Recalculation recalculation(*this);
    try {
        explanationRow(SendVsf, SendRow, m_facts());
    } catch (const std::exception&) {
        // A failure ends the rule silently; the caller's pricing goes on.
    }
}

// Works in three steps: find the rows above that the explanation governs, add up their labour,
// material and machine amounts, then apply the coefficient as the code in the unit column says.
// Each figure is worked out twice, once from the current amounts and once from the base amounts.
void SheetPricing::explanationRow(grid::GridModel& g, int row, const UnitWorkFacts& facts)
{
    const int own = stackingDigit(g, row);

    // The rows it governs: up to the row that ends the walk upwards.
    const int last = row - 1;
    int first = 0;  // row 1 or 2: from the header row, which adds nothing
    if (row - 1 > 1) {
        // Holds when the walk reaches the top without meeting a row that ends it.
        first = C::FirstDataRow;
        for (int r = row - 1; r >= C::FirstDataRow; --r) {
            if (facts.pricingMode == 1) {
                const double kind = cellValue(g, r, C::RowKind);
                if (kind == kSubtotal || kind == kTitle) {
                    first = r + 1;
                    break;
                }
            } else {
                // The bill item, or an earlier explanation row that does not run on into this one.
                if (cellValue(g, r, C::Level) == 0
                    || (cellValue(g, r, C::RowKind) == kExplanation && cellValue(g, r + 1, C::RowKind) != kExplanation)) {
                    first = r + 1;
                    break;
                }
            }
        }
    }
    // The row directly above ended the walk, so nothing is governed and the row's prices stay as
    // they are.
    if (first > last)
        return;

    double a = 0, rl = 0, jm = 0, a0 = 0, r0 = 0, j0 = 0;
    for (int r = first; r <= last; ++r) {
        // Only level 1 rows are added; bill items at level 0 and deeper rows are left out.
        if (cellValue(g, r, C::Level) != 1)
            continue;
        // An explanation row counts only if its digit is lower than this row's. A row with digit 2
        // takes in those with 0 and 1; a row with digit 0 takes in none.
        if (cellValue(g, r, C::RowKind) == kExplanation && stackingDigit(g, r) >= own)
            continue;
        a += cellValue(g, r, C::Amount);
        rl += cellValue(g, r, C::LabourAmount);
        jm += cellValue(g, r, C::MachineAmount);
        a0 += cellValue(g, r, C::BaseAmount);
        r0 += cellValue(g, r, C::BaseLabourAmount);
        j0 += cellValue(g, r, C::BaseMachineAmount);
    }
    // Material is what remains of the amount after labour and machine.
    const double m = a - rl - jm;
    const double m0 = a0 - r0 - j0;

    const QString code = modFuction::TrimTrailing(g.text(row, C::Unit));
    const double k = cellValue(g, row, C::ExplanationCoefficient);
    // For the codes that split the coefficient, 15.3 means 15 percent with a share of 0.3. The
    // codes that multiply by k use it undivided.
    const double whole = std::trunc(k);  // a percentage
    const double share = k - whole;      // the share or rate it carries

    // A code that matches no branch leaves these at 0, and the zeros are written to the row.
    double labour = 0, material = 0, machine = 0, price = 0;
    double baseLabour = 0, baseMachine = 0, basePrice = 0;
    // With 15.3 and a sum of 1000 the price is 150, of which 0.3, or 45, is labour. The caller
    // gives the remaining 105 to material or machine.
    const auto percentOf = [&](double sum, double base) {
        price = whole * sum / 100;
        basePrice = whole * base / 100;
        labour = share * price;
        baseLabour = share * basePrice;
    };
    if (code == QLatin1String("R")) {
        labour = price = k * rl;
        baseLabour = basePrice = k * r0;
    } else if (code == QLatin1String("J")) {
        machine = price = k * jm;
        baseMachine = basePrice = k * j0;
    } else if (code == QLatin1String("C")) {
        material = price = k * m;
        basePrice = k * m0;
    } else if (code == QLatin1String("Z")) {
        labour = k * rl;
        material = k * m;
        machine = k * jm;
        price = labour + material + machine;
        baseLabour = k * r0;
        baseMachine = k * j0;
        // No base material variable exists; its part goes into the base price only and is
        // recovered by subtraction when the row is written.
        basePrice = k * r0 + k * j0 + k * m0;
    } else if (code == QLatin1String("RJ")) {
        labour = k * rl;
        machine = k * jm;
        price = labour + machine;
        baseLabour = k * r0;
        baseMachine = k * j0;
        basePrice = baseLabour + baseMachine;
    } else if (code == QLatin1String("ZC")) {
        // The whole amount is the basis, and the result counts entirely as material.
        material = price = k * a;
        basePrice = k * a0;
    } else if (code == QLatin1String("RR")) {
        percentOf(rl, r0);
        material = price - labour;
    } else if (code == QLatin1String("RRJ")) {
        percentOf(rl, r0);
        machine = price - labour;
        baseMachine = basePrice - baseLabour;
    } else if (code == QLatin1String("RJR")) {
        percentOf(rl + jm, r0 + j0);
        machine = price - labour;
        baseMachine = basePrice - baseLabour;
    } else if (code == QLatin1String("RC")) {
        // Here the fraction is a rate on material, not a share of the price. With 20.05, labour
        // 1000 and material 2000, this gives 200 + 100 = 300.
        labour = whole * rl / 100;
        material = share * m;
        price = labour + material;
        baseLabour = whole * r0 / 100;
        basePrice = baseLabour + share * m0;
    } else if (code == QLatin1String("RJC")) {
        // As for RC, with the whole part applied to machine as well.
        labour = whole * rl / 100;
        material = share * m;
        machine = whole * jm / 100;
        price = labour + material + machine;
        baseLabour = whole * r0 / 100;
        baseMachine = whole * j0 / 100;
        basePrice = baseLabour + baseMachine + share * m0;
    } else if (code == QLatin1String("ZR")) {
        percentOf(a, a0);
        material = price - labour;
    }

    writeFixed(g, row, C::UnitPrice, price);
    writeFixed(g, row, C::LabourPrice, labour);
    writeFixed(g, row, C::MachinePrice, machine);
    writeFixed(g, row, C::MaterialPrice, material);
    writeFixed(g, row, C::BaseUnitPrice, basePrice);
    writeFixed(g, row, C::BaseLabourPrice, baseLabour);
    writeFixed(g, row, C::BaseMachinePrice, baseMachine);
    // Base material is the remainder, so the three base parts add up to the base price before
    // writing.
    writeFixed(g, row, C::BaseMaterialPrice, basePrice - baseLabour - baseMachine);
}

}  // namespace pricing

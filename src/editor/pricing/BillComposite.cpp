// The composite unit price of a bill item: its parts per unit of the bill item, its fee base, and
// the management fee and profit of its specialty's fee template.
#include <QFileInfo>
#include <optional>

#include "editor/fees/BillFeeTemplate.h"
#include "editor/fees/FeeSheet.h"
#include "editor/pricing/BillRowSums.h"
#include "editor/pricing/PricingCells.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

namespace pricing {

namespace C = SheetColumns;
namespace K = fees::BillFeeKind;

namespace {

// The seven letters the composite price sets; every other letter and typed amount stays 0, so the
// fee tab's bases neither reach the composite price nor are changed by it.
struct SevenBases {
    double A = 0;  // labour + material + machine
    double B = 0;  // base unit price
    double C = 0;  // material
    double J = 0;  // machine
    double M = 0;  // base labour
    double N = 0;  // base machine
    double R = 0;  // labour
};

// The letters index an array from 'A' = 0, so 'C' lands in slot 2 and 'R' in slot 17. Slots not
// named here keep the value a fresh FeeBases gives them.
fees::FeeBases feeBases(const SevenBases& s)
{
    const auto letter = [](char c) { return size_t(c - 'A'); };
    fees::FeeBases b;
    b.Letter[letter('A')] = s.A;
    b.Letter[letter('B')] = s.B;
    b.Letter[letter('C')] = s.C;
    b.Letter[letter('J')] = s.J;
    b.Letter[letter('M')] = s.M;
    b.Letter[letter('N')] = s.N;
    b.Letter[letter('R')] = s.R;
    return b;
}

// Share of the row in one unit of the bill item: 20 under a bill quantity of 50 gives 0.4, so a
// price of 15 contributes 6. A bill quantity of 0 gives 0 instead of a division by zero, and every
// part taken with it becomes 0.
double ratioOf(const grid::GridModel& g, int row, double billQuantity)
{
    return billQuantity != 0 ? cellValue(g, row, C::Quantity) / billQuantity : 0;
}

// The result is not rounded; the callers round it to two decimals before they write or sum it. Any
// basis other than the first two ends in the base labour share.
double feeBaseOf(const grid::GridModel& g, int row, double ratio, FeeBasis basis)
{
    switch (basis) {
    case FeeBasis::BaseTotal: return cellValue(g, row, C::BaseUnitPrice) * ratio;
    case FeeBasis::BaseLabourMachine:
        return cellValue(g, row, C::BaseLabourPrice) * ratio + cellValue(g, row, C::BaseMachinePrice) * ratio;
    case FeeBasis::BaseLabour: break;
    }
    return cellValue(g, row, C::BaseLabourPrice) * ratio;
}

// A row of 0 or less leaves out the row part and an empty reason leaves out the colon, so a fault
// of the whole file names just the file.
QString templateFault(const QString& path, int row, const QString& why)
{
    QString text = QStringLiteral("费用文件有误！\n") + QFileInfo(path).fileName();
    if (row > 0)
        text += QStringLiteral(" 第%1行").arg(row);
    if (!why.isEmpty())
        text += QStringLiteral("：") + why;
    return text;
}

}  // namespace

// A specialty of 0 or less means the class has no template, and the name comes back empty.
QString billTemplateName(long billClass, long dwKind)
{
    const long specialty = modFuction::FeeTemplateSpecialty(billClass, dwKind);
    return specialty > 0 ? fees::BillFeeTemplateNameOf(specialty) : QString();
}

// Used by olderVariant: class 10 takes the Building template whatever the kind of unit work, and
// the other classes are looked up with kind 0.
QString olderTemplateName(long billClass)
{
    return billClass == 10 ? fees::BillFeeTemplateName::Building : billTemplateName(billClass, 0);
}

// Decides just what the FeeBase column shows. The template is evaluated on all seven letters
// whatever the basis. Class 10 is the one class here whose basis depends on dwKind.
FeeBasis feeBasisOfClass(long billClass, long dwKind)
{
    switch (billClass) {
    case 1: return FeeBasis::BaseTotal;
    case 4: return FeeBasis::BaseLabourMachine;
    case 10: return dwKind == 1 ? FeeBasis::BaseTotal : FeeBasis::BaseLabour;
    default: return FeeBasis::BaseLabour;
    }
}

long rowLevelBillClass(const QString& code, double rowSystem, long billSpec, long dwKind)
{
    return modFuction::ItemFeeClass(code, rowSystem, billSpec, dwKind);
}

// One evaluated template. tpl is borrowed, not owned, and stays null until runTemplate has found a
// template, so amount and lastOfKind may be used only after runTemplate returned true. The
// engine's amounts count from 1, the template's rows from 0.
struct SheetPricing::TemplateRun {
    const fees::BillFeeTemplate* tpl = nullptr;
    fees::FeeSheetRun run;

    // The amount of template row i + 1 as the sheet shows it.
    double amount(size_t i) const { return formatted(run.amounts[int(i) + 1], kTwoDecimals); }
    // The amount of the last row of the kind; 0 without one.
    double lastOfKind(int kind) const
    {
        // Each later match overwrites the earlier one: rows of the kind with 5.00 and then 7.00
        // give 7.00, not 12.00.
        double value = 0;
        for (size_t i = 0; i < tpl->rows.size(); ++i)
            if (tpl->rows[i].Kind == kind)
                value = amount(i);
        return value;
    }
};

// A template that is not found gives nullptr without a message, while one that is found but faulty
// is reported first. Callers treat both alike, as a price without template fees.
const fees::BillFeeTemplate* SheetPricing::usableTemplate(const QString& workFolder, const QString& name)
{
    const QString path = fees::BillFeeTemplatePath(workFolder, name);
    // Inside a recalculation, or while the templates are held, a template is looked up once: its
    // file is not asked again per bill.
    const fees::BillFeeTemplate* tpl = nullptr;
    if (m_recalcDepth > 0 || m_heldDepth > 0) {
        const auto pinned = m_pinnedTemplates.find(path);
        if (pinned != m_pinnedTemplates.end()) {
            tpl = pinned->second;
        } else {
            tpl = m_templates->find(path);
            // A failed lookup is pinned too, as nullptr, so a template absent at the first bill
            // counts as absent for all later bills that meet the same pin.
            m_pinnedTemplates.emplace(path, tpl);
        }
    } else {
        tpl = m_templates->find(path);
    }
    if (!tpl)
        return nullptr;
    if (!tpl->usable()) {
        reportOnce(path, templateFault(path, tpl->faultRow, tpl->fault));
        return nullptr;
    }
    return tpl;
}

bool SheetPricing::runUsable(const fees::FeeSheetRun& run, const QString& path)
{
    if (run.ok)
        return true;
    // A refused sheet's amounts are partial: none of them becomes a fee.
    reportOnce(path, templateFault(path, run.row,
                                   run.failure == fees::FeeFailure::RowCount ? QStringLiteral("费用行数超过60")
                                                                             : QString()));
    return false;
}

// Checks the bases, finds the template, evaluates it. On false, out may already hold the template
// and partial amounts, so callers must go by the return value and not by what out contains.
bool SheetPricing::runTemplate(const QString& workFolder, const QString& name, const fees::FeeBases& bases,
                               int sheetRow, TemplateRun& out)
{
    // The engine refuses a base beyond the amounts it can write; the fault is the row's amount.
    for (const double base : bases.Letter) {
        if (!checked::isAmountInRange(base)) {
            // The key holds the sheet row, so faults in different rows are reported separately;
            // template faults use the file path as key instead.
            reportOnce(QStringLiteral("amount-range:%1").arg(sheetRow), amountOutOfRangeText(sheetRow));
            return false;
        }
    }
    const fees::BillFeeTemplate* tpl = usableTemplate(workFolder, name);
    if (!tpl)
        return false;
    out.tpl = tpl;
    out.run = tpl->sheet.evaluate(bases);
    return runUsable(out.run, fees::BillFeeTemplatePath(workFolder, name));
}

// Fees at the level of the bill item: the rows' parts are summed first and the template runs once
// on the sums. rowLevelFees works the other way round, with one template run per row and the fees
// summed afterwards, so rounding can make the two differ by small amounts.
void SheetPricing::billLevelFees(grid::GridModel& g, int bill, const UnitWorkFacts& facts)
{
    const NodeGroup group = nodeGroup(g, bill);
    if (group.firstChild < 0) {
        // With nothing beneath it the bill item keeps its typed price. The text is copied, not the
        // number, so the composite cells show exactly what the price cells show.
        g.setText(bill, C::CompositePrice, g.text(bill, C::UnitPrice));
        g.setText(bill, C::CompositeAmount, g.text(bill, C::Amount));
        return;
    }
    const double qb = cellValue(g, bill, C::Quantity);
    const long billClass = modFuction::GetCodeClass(g.text(bill, C::Code), facts.billSpec, facts.dwKind);
    const FeeBasis basis = feeBasisOfClass(billClass, facts.dwKind);

    // Every row beneath the bill item, to the end of its group (the sheet's end for the last one);
    // the rows summed by the last build of this bill item that did not change since are left as
    // they are, their sums taken as they were.
    BillRowSums::Sums s;
    // Either firstChild with sums of 0, or the row after the last one kept with the earlier sums
    // already in s. When no row is new it is group.end + 1 and the loop below does not run.
    const int from = m_billSums->resume(g, bill, group.firstChild, group.end, qb, basis, s);
    double &pl = s.labour, &pm = s.material, &pj = s.machine, &pb = s.base, &pbl = s.baseLabour, &pbj = s.baseMachine,
           &pf = s.feeBase;
    // The old record goes before the first row is rewritten, and keep stores a new one only after
    // the loop, so an exception midway leaves no sums that claim to cover half-written rows.
    m_billSums->forget();
    {
        BillRowSums::OwnWrites own(*m_billSums);
        for (int r = from; r <= group.end; ++r) {
            const double ratio = ratioOf(g, r, qb);
            // The sums add what writeFixed returns for the cell, not the raw product, so the bill
            // item agrees with the figures shown in its rows.
            pl += writeFixed(g, r, C::CompositeLabour, cellValue(g, r, C::LabourPrice) * ratio);
            pm += writeFixed(g, r, C::CompositeMaterial, cellValue(g, r, C::MaterialPrice) * ratio);
            pj += writeFixed(g, r, C::CompositeMachine, cellValue(g, r, C::MachinePrice) * ratio);
            // The base sums have no composite cell of their own but are rounded row by row all the
            // same: two rows of 10 at a ratio of 1/3 add 3.33 + 3.33 = 6.66, not 6.67.
            pb += formatted(cellValue(g, r, C::BaseUnitPrice) * ratio, kTwoDecimals);
            pbl += formatted(cellValue(g, r, C::BaseLabourPrice) * ratio, kTwoDecimals);
            pbj += formatted(cellValue(g, r, C::BaseMachinePrice) * ratio, kTwoDecimals);
            pf += writeFixed(g, r, C::FeeBase, formatted(feeBaseOf(g, r, ratio, basis), kTwoDecimals));
            emptyZeroCells(g, r, C::FeeBase, C::BaseMachineAmount);
            // In this mode fee, profit and price stand on the bill item alone; values left in the
            // rows by a row-level calculation would otherwise stay visible.
            for (int col : {C::ManagementFee, C::Profit, C::CompositePrice, C::CompositeAmount})
                emptyCell(g, r, col);
        }
    }
    m_compositeRowsRead += group.end - from + 1;
    // Must follow the end of the OwnWrites block and the complete loop: s now covers firstChild to
    // group.end, which is what a later resume relies on.
    m_billSums->keep(g, bill, group.firstChild, group.end, qb, basis, s);

    double fee = 0, profit = 0;
    TemplateRun run;
    // The braces fill SevenBases by position, in the order A, B, C, J, M, N, R; a field added or
    // moved there changes what each sum means here. If the run fails, fee and profit stay 0 and
    // the price is the three parts alone.
    if (runTemplate(facts.workFolder, billTemplateName(billClass, facts.dwKind),
                    feeBases({pl + pm + pj, pb, pm, pj, pbl, pbj, pl}), bill, run)) {
        fee = run.lastOfKind(K::ManagementFee);
        profit = run.lastOfKind(K::Profit);
    }

    // The bill item's own cells are no input of its rows' sums.
    BillRowSums::OwnWrites own(*m_billSums);
    writeFixed(g, bill, C::CompositeLabour, pl);
    writeFixed(g, bill, C::CompositeMaterial, pm);
    writeFixed(g, bill, C::CompositeMachine, pj);
    writeFixed(g, bill, C::ManagementFee, fee);
    writeFixed(g, bill, C::Profit, profit);
    // Example: labour 12.50, material 30.00, machine 7.50, fee 5.00 and profit 3.00 give 58.00,
    // which becomes the unit price too; a quantity of 10 makes both amounts 580.
    const double price = pl + pm + pj + fee + profit;
    writeFixed(g, bill, C::CompositePrice, price);
    writeFixed(g, bill, C::UnitPrice, price);
    writeFormatted(g, bill, C::CompositeAmount, qb * price, m_settings.amountFormat);
    writeFormatted(g, bill, C::Amount, qb * price, m_settings.amountFormat);
    writeFixed(g, bill, C::FeeBase, pf);
    writeFixed(g, bill, C::BaseLabourPrice, pbl);
    writeFixed(g, bill, C::BaseMachinePrice, pbj);
    // Material is the remainder, so the three base parts add up to the base sum: 100 less labour
    // 30 and machine 20 leaves 50.
    writeFixed(g, bill, C::BaseMaterialPrice, pb - pbl - pbj);
    emptyZeroCells(g, bill, C::FeeBase, C::BaseMachineAmount);
    for (int col : {C::BaseUnitPrice, C::BaseAmount, C::BaseLabourAmount, C::BaseMachineAmount})
        emptyCell(g, bill, col);
}

// The row must come first, because the bill item's figures are sums of cells that rowLevelOwn
// writes.
void SheetPricing::rowLevelFees(grid::GridModel& g, int bill, int row, const UnitWorkFacts& facts)
{
    rowLevelOwn(g, bill, row, facts);
    rowLevelBill(g, bill);
}

// Writes cells of this row only; from the bill item it reads quantity, code and row system. A
// caller that changes several rows can therefore run it for each of them and call rowLevelBill
// once at the end.
void SheetPricing::rowLevelOwn(grid::GridModel& g, int bill, int row, const UnitWorkFacts& facts)
{
    const double qb = cellValue(g, bill, C::Quantity);
    const double ratio = ratioOf(g, row, qb);
    const long billClass =
        rowLevelBillClass(g.text(bill, C::Code), cellValue(g, bill, C::RowSystem), facts.billSpec, facts.dwKind);

    writeFixed(g, row, C::CompositeLabour, cellValue(g, row, C::LabourPrice) * ratio);
    writeFixed(g, row, C::CompositeMaterial, cellValue(g, row, C::MaterialPrice) * ratio);
    writeFixed(g, row, C::CompositeMachine, cellValue(g, row, C::MachinePrice) * ratio);
    writeFixed(g, row, C::FeeBase, formatted(feeBaseOf(g, row, ratio, feeBasisOfClass(billClass, facts.dwKind)),
                                             kTwoDecimals));
    emptyZeroCells(g, row, C::FeeBase, C::BaseMachineAmount);

    // Read back from the cells just written, so the template works on the rounded parts the sheet
    // shows.
    const double labour = cellValue(g, row, C::CompositeLabour);
    const double material = cellValue(g, row, C::CompositeMaterial);
    const double machine = cellValue(g, row, C::CompositeMachine);
    const SevenBases bases{labour + material + machine,
                           formatted(cellValue(g, row, C::BaseUnitPrice) * ratio, kTwoDecimals),
                           material,
                           machine,
                           formatted(cellValue(g, row, C::BaseLabourPrice) * ratio, kTwoDecimals),
                           formatted(cellValue(g, row, C::BaseMachinePrice) * ratio, kTwoDecimals),
                           labour};
    TemplateRun run;
    if (runTemplate(facts.workFolder, billTemplateName(billClass, facts.dwKind), feeBases(bases), row, run)) {
        // Row by row in template order: the last row of a kind counts.
        for (size_t i = 0; i < run.tpl->rows.size(); ++i) {
            // The composite price is taken from the template's own row of that kind, whereas
            // billLevelFees adds it up itself. Other kinds have no column and are passed over with
            // -1.
            const int col = run.tpl->rows[i].Kind == K::ManagementFee ? C::ManagementFee
                            : run.tpl->rows[i].Kind == K::Profit       ? C::Profit
                            : run.tpl->rows[i].Kind == K::CompositePrice ? C::CompositePrice
                                                                         : -1;
            if (col >= 0)
                writeFixed(g, row, col, run.amount(i));
        }
    } else {
        // Without a template the row carries no fee: its composite price is its parts.
        emptyCell(g, row, C::ManagementFee);
        // Old fee and profit must not linger here, since rowLevelBill would add them to the bill
        // item.
        emptyCell(g, row, C::Profit);
        writeFixed(g, row, C::CompositePrice, labour + material + machine);
    }

}

// Runs no template: it adds the cells as they stand, so every row beneath must already carry its
// own current figures. A row's fee of 1.25 and another's of 2.50 make 3.75 on the bill item.
void SheetPricing::rowLevelBill(grid::GridModel& g, int bill)
{
    const double qb = cellValue(g, bill, C::Quantity);
    // The bill item sums every row beneath it.
    const NodeGroup group = nodeGroup(g, bill);
    if (group.firstChild < 0) {
        g.setText(bill, C::CompositePrice, g.text(bill, C::UnitPrice));
        g.setText(bill, C::CompositeAmount, g.text(bill, C::Amount));
        return;
    }
    double sl = 0, sm = 0, sj = 0, sf = 0, sp = 0, sc = 0, sb = 0;
    for (int r = group.firstChild; r <= group.end; ++r) {
        sl += cellValue(g, r, C::CompositeLabour);
        sm += cellValue(g, r, C::CompositeMaterial);
        sj += cellValue(g, r, C::CompositeMachine);
        sf += cellValue(g, r, C::ManagementFee);
        sp += cellValue(g, r, C::Profit);
        sc += cellValue(g, r, C::CompositePrice);
        sb += cellValue(g, r, C::FeeBase);
    }
    writeFixed(g, bill, C::CompositeLabour, sl);
    writeFixed(g, bill, C::CompositeMaterial, sm);
    writeFixed(g, bill, C::CompositeMachine, sj);
    writeFixed(g, bill, C::ManagementFee, sf);
    writeFixed(g, bill, C::Profit, sp);
    writeFixed(g, bill, C::CompositePrice, sc);
    // The unit price follows the summed composite price, and both amounts are the bill quantity
    // times that same sum, so price and amount columns stay in step.
    writeFormatted(g, bill, C::CompositeAmount, qb * sc, m_settings.amountFormat);
    writeFormatted(g, bill, C::Amount, qb * sc, m_settings.amountFormat);
    writeFixed(g, bill, C::UnitPrice, sc);
    writeFixed(g, bill, C::FeeBase, sb);
}

// Works from one changed row upwards: its amounts, its composite parts, then its parent's sums,
// fees and price. A bad row number throws before any cell is written.
void SheetPricing::olderVariant(grid::GridModel& g, int row, const UnitWorkFacts& facts)
{
    if (row < C::FirstDataRow || row >= g.rows())
        throw std::out_of_range("pricing: no such sheet row");
    const double q = cellValue(g, row, C::Quantity);
    // Labour, material and machine amounts lie at one fixed distance from their prices, so the
    // column offset finds the price; Amount is outside that pattern and is paired with UnitPrice
    // by name. Reordering these columns breaks the pairing.
    for (int col : {C::Amount, C::LabourAmount, C::MaterialAmount, C::MachineAmount})
        writeFixed(g, row, col, cellValue(g, row, col == C::Amount ? C::UnitPrice : col - (C::LabourAmount - C::LabourPrice)) * q);
    // Same device for the base columns: BaseAmount reads BaseUnitPrice, and each following amount
    // reads the price at the same distance.
    for (int col = C::BaseAmount; col <= C::BaseMachineAmount; ++col)
        writeFixed(g, row, col, cellValue(g, row, col - (C::BaseAmount - C::BaseUnitPrice)) * q);

    // The bill row is the row's parent node, whatever its kind.
    const int parent = enclosingNode(g, row);
    // A row without a parent has its amounts by now and needs nothing more.
    if (parent < 0)
        return;
    const double qb = cellValue(g, parent, C::Quantity);
    const double ratio = qb != 0 ? q / qb : 0;
    writeFixed(g, row, C::CompositeLabour, cellValue(g, row, C::LabourPrice) * ratio);
    writeFixed(g, row, C::CompositeMaterial, cellValue(g, row, C::MaterialPrice) * ratio);
    writeFixed(g, row, C::CompositeMachine, cellValue(g, row, C::MachinePrice) * ratio);

    // From the first child to the last: the rows beneath the last child stay outside.
    const NodeGroup group = nodeGroup(g, parent);
    double pl = 0, pm = 0, pj = 0, pb = 0, pbl = 0, pbj = 0;
    // A negative firstChild skips the loop. Only the row passed in had its composite parts renewed
    // above; those of its siblings are added as they stand in the sheet, while the base shares are
    // worked out afresh for each row.
    for (int r = group.firstChild; r >= 0 && r <= group.lastChild; ++r) {
        const double ratioR = ratioOf(g, r, qb);
        pl += cellValue(g, r, C::CompositeLabour);
        pm += cellValue(g, r, C::CompositeMaterial);
        pj += cellValue(g, r, C::CompositeMachine);
        pb += formatted(cellValue(g, r, C::BaseUnitPrice) * ratioR, kTwoDecimals);
        pbl += formatted(cellValue(g, r, C::BaseLabourPrice) * ratioR, kTwoDecimals);
        pbj += formatted(cellValue(g, r, C::BaseMachinePrice) * ratioR, kTwoDecimals);
    }

    // The price comes from the template's composite price row, not from adding the parts, so it
    // stays 0 when the run fails or has no such row.
    double fee = 0, profit = 0, price = 0;
    TemplateRun run;
    if (runTemplate(facts.workFolder,
                    olderTemplateName(modFuction::GetCodeClass(g.text(parent, C::Code), facts.billSpec, facts.dwKind)),
                    feeBases({pl + pm + pj, pb, pm, pj, pbl, pbj, pl}), parent, run)) {
        fee = run.lastOfKind(K::ManagementFee);
        profit = run.lastOfKind(K::Profit);
        price = run.lastOfKind(K::CompositePrice);
    }

    writeFixed(g, parent, C::CompositeLabour, pl);
    writeFixed(g, parent, C::CompositeMaterial, pm);
    writeFixed(g, parent, C::CompositeMachine, pj);
    writeFixed(g, parent, C::ManagementFee, fee);
    writeFixed(g, parent, C::Profit, profit);
    writeFixed(g, parent, C::CompositePrice, price);
    writeFixed(g, parent, C::UnitPrice, price);
    // Written with writeFixed, while the other two calculations format the bill item's amounts
    // with m_settings.amountFormat.
    writeFixed(g, parent, C::CompositeAmount, qb * price);
    writeFixed(g, parent, C::Amount, qb * price);
    for (int col : {C::BaseUnitPrice, C::BaseAmount, C::BaseLabourAmount, C::BaseMachineAmount})
        emptyCell(g, parent, col);
}

}  // namespace pricing

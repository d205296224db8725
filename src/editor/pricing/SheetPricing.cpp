#include "editor/pricing/SheetPricing.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "editor/fees/BillFeeTemplate.h"
#include "editor/pricing/BillRowSums.h"
#include "editor/pricing/PricingCells.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace pricing {

namespace C = SheetColumns;

PricingSettings PricingSettings::current()
{
    PricingSettings s;
    s.rowLevelFees = editor::setting(editor::kSettingRowLevelFees);
    s.percentFromAmounts = editor::setting(editor::kSettingPercentFromAmounts);
    s.amountFormat = modFuction::AmountFormat;
    return s;
}

SheetPricing::SheetPricing(std::function<UnitWorkFacts()> facts)
    : m_facts(std::move(facts)), m_templates(std::make_unique<fees::BillFeeTemplateCache>()),
      m_billSums(std::make_unique<BillRowSums>())
{
}

SheetPricing::~SheetPricing() = default;

SheetPricing::Recalculation::Recalculation(SheetPricing& pricing) : m_pricing(pricing)
{
    ++m_pricing.m_recalcDepth;
}

SheetPricing::Recalculation::~Recalculation()
{
    if (--m_pricing.m_recalcDepth == 0) {
        m_pricing.m_reported.clear();
        m_pricing.m_percentRates.clear();
        m_pricing.releasePins();
    }
}

HeldFeeTemplates::HeldFeeTemplates(SheetPricing& pricing) : m_pricing(pricing)
{
    ++m_pricing.m_heldDepth;
}

HeldFeeTemplates::~HeldFeeTemplates()
{
    --m_pricing.m_heldDepth;
    m_pricing.releasePins();
}

void SheetPricing::releasePins()
{
    if (m_recalcDepth == 0 && m_heldDepth == 0)
        m_pinnedTemplates.clear();
}

void SheetPricing::forgetTemplate(const QString& path)
{
    m_pinnedTemplates.erase(path);
    m_templates->forget(path);
}

void SheetPricing::reportOnce(const QString& key, const QString& text)
{
    if (m_reported.contains(key))
        return;
    m_reported.insert(key);
    ui::Warning(text);
}

long SheetPricing::GetJFKind(long systemId, long volume)
{
    switch (systemId) {
    case 1:
    case 3: return volume == 9 ? 2 : 1;
    case 2: return 1;
    case 8:
    case 9:
    case 10: return 3;
    default: return 2;
    }
}

void SheetPricing::TotalCurrentPrice(grid::GridModel& SendVsf, int SendRow)
{
    Recalculation recalculation(*this);
    try {
        priceRow(SendVsf, SendRow, m_facts());
    } catch (const std::exception&) {
        // Inside a whole-sheet recalculation the box shows once, however many rows fail.
        reportOnce(kPricingFaultText, kPricingFaultText);
    }
}

SheetPricing::RowPath SheetPricing::priceRowCells(grid::GridModel& g, int row, const UnitWorkFacts& facts)
{
    // The header row holds the captions: pricing it would overwrite them.
    if (row < C::FirstDataRow || row >= g.rows())
        throw std::out_of_range("pricing: no such sheet row");
    // A borrowed-installation increase row carries only amounts (10% of other rows'): pricing
    // it from its empty unit prices would lose them, and the subtotals with them.
    if (cellValue(g, row, C::RecordId) == static_cast<int>(RowMarker::BorrowedIncrease))
        return RowPath::Done;
    const QString& amountFormat = m_settings.amountFormat;
    const bool billMode = facts.pricingMode == 2;
    const bool fullPath = !billMode || (m_settings.rowLevelFees != 1 && !m_measureRecalc);

    // Rows priced from other rows take their unit prices first.
    const double q = cellValue(g, row, C::Quantity);
    if (cellValue(g, row, C::RowKind) == static_cast<int>(SheetRowKind::Explanation))
        TotalSM(g, row);
    else if (g.text(row, C::Unit).startsWith(QLatin1Char('%')))
        TotalBFB(g, row);

    const double kind = cellValue(g, row, C::RowKind);
    const auto amounts = [&](const QString& partsFormat) {
        writeFormatted(g, row, C::LabourAmount, cellValue(g, row, C::LabourPrice) * q, partsFormat);
        writeFormatted(g, row, C::MaterialAmount, cellValue(g, row, C::MaterialPrice) * q, partsFormat);
        writeFormatted(g, row, C::MachineAmount, cellValue(g, row, C::MachinePrice) * q, partsFormat);
        for (int col = C::BaseAmount; col <= C::BaseMachineAmount; ++col)
            writeFormatted(g, row, col, cellValue(g, row, col - (C::BaseAmount - C::BaseUnitPrice)) * q, amountFormat);
    };
    const auto mainMaterialAmount = [&] {
        if (kind == static_cast<int>(SheetRowKind::MainMaterial))
            writeFixed(g, row, C::MainMaterialAmount, cellValue(g, row, C::UnitPrice) * q);
    };

    if (fullPath) {
        if (facts.pricingMode == 1) {
            writeFormatted(g, row, C::Amount, cellValue(g, row, C::UnitPrice) * q, amountFormat);
            amounts(amountFormat);
            // The fee base: by the row's fee type, else by the fee basis of its norm system.
            double feeBase = 0;
            switch (cellWhole(g, row, C::FeeType)) {
            case 1: feeBase = cellValue(g, row, C::BaseAmount); break;
            case 2: feeBase = cellValue(g, row, C::BaseLabourAmount); break;
            default:
                switch (GetJFKind(cellWhole(g, row, C::RowSystem), cellWhole(g, row, C::Volume))) {
                case 1:
                    feeBase = cellValue(g, row, facts.mainSystem == 15 ? C::BaseLabourAmount : C::BaseAmount);
                    break;
                case 2: feeBase = cellValue(g, row, C::BaseLabourAmount); break;
                case 3:
                    feeBase = cellValue(g, row, C::BaseLabourAmount) + cellValue(g, row, C::BaseMachineAmount);
                    break;
                default: break;
                }
            }
            writeFormatted(g, row, C::FeeBase, feeBase, amountFormat);
        } else {
            writeFixed(g, row, C::Amount, cellValue(g, row, C::UnitPrice) * q);
            amounts(kTwoDecimals);
        }
        emptyZeroCells(g, row, C::FeeBase, C::BaseMachineAmount);
        mainMaterialAmount();
    } else {
        if (kind == static_cast<int>(SheetRowKind::Title)) {
            for (int col : {C::Amount, C::LabourAmount, C::MaterialAmount, C::MachineAmount, C::BaseAmount,
                            C::BaseLabourAmount, C::BaseMaterialAmount, C::BaseMachineAmount})
                emptyCell(g, row, col);
            return RowPath::Done;
        }
        writeFormatted(g, row, C::Amount, cellValue(g, row, C::UnitPrice) * q, amountFormat);
        amounts(kTwoDecimals);
        mainMaterialAmount();
    }

    return fullPath ? RowPath::BillLevel : RowPath::RowLevel;
}

void SheetPricing::priceRow(grid::GridModel& g, int row, const UnitWorkFacts& facts)
{
    const RowPath path = priceRowCells(g, row, facts);
    if (path == RowPath::Done)
        return;
    // The bill item of the row's branch (the row itself at the top level) gets its composite price.
    const int top = m_branchTops.find(g, row);
    if (cellValue(g, top, C::RowKind) != static_cast<int>(SheetRowKind::BillItem))
        return;
    if (path == RowPath::BillLevel)
        billLevelFees(g, top, facts);
    else
        rowLevelFees(g, top, row, facts);
}

void SheetPricing::PriceRows(grid::GridModel& g, int lastRow)
{
    Recalculation recalculation(*this);
    const UnitWorkFacts facts = m_facts();
    constexpr int kBill = static_cast<int>(SheetRowKind::BillItem);

    // The nodes open at the current row, outermost first, their levels rising: the first one is
    // the top-level row of the current row's branch, as branchTop finds it walking up.
    std::vector<std::pair<int, int>> open;
    // The bill item whose rows are being priced: its composite price is rebuilt once, after the
    // last of them, which leaves the cells as rebuilding it after every one of them would.
    int pendingBill = -1;
    RowPath pendingPath = RowPath::BillLevel;
    const auto closeBill = [&] {
        if (pendingBill < 0)
            return;
        const int bill = pendingBill;
        pendingBill = -1;
        try {
            if (pendingPath == RowPath::BillLevel)
                billLevelFees(g, bill, facts);
            else
                rowLevelBill(g, bill);
        } catch (const std::exception&) {
            reportOnce(kPricingFaultText, kPricingFaultText);
        }
    };

    for (int r = C::FirstDataRow; r <= lastRow && r < g.rows(); ++r) {
        if (g.isNode(r)) {
            const int level = g.outlineLevel(r);
            while (!open.empty() && open.back().second >= level)
                open.pop_back();
            open.emplace_back(r, level);
        }
        if (cellValue(g, r, C::RowKind) == 0)
            continue;
        const int top = open.empty() ? r : open.front().first;
        // Rows of another branch may read the pending bill item's rows: it is finished first.
        if (pendingBill >= 0 && top != pendingBill)
            closeBill();
        try {
            const RowPath path = priceRowCells(g, r, facts);
            if (path == RowPath::Done || cellValue(g, top, C::RowKind) != kBill)
                continue;
            if (path == RowPath::RowLevel)
                rowLevelOwn(g, top, r, facts);
            pendingBill = top;
            pendingPath = path;
        } catch (const std::exception&) {
            // Told once for the whole pass; the pass goes on with the next row.
            reportOnce(kPricingFaultText, kPricingFaultText);
        }
    }
    closeBill();
}

void SheetPricing::TotalCurrentPrice2(grid::GridModel& SendVsf, int SendRow)
{
    Recalculation recalculation(*this);
    if (SendRow >= C::FirstDataRow && SendRow < SendVsf.rows()
        && cellValue(SendVsf, SendRow, C::RecordId) == static_cast<int>(RowMarker::BorrowedIncrease))
        return;
    olderVariant(SendVsf, SendRow, m_facts());
}

}  // namespace pricing

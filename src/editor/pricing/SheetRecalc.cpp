// Recalculating a whole sheet: the closing marker rows of bill mode, every priced row, the
// labour-share items, the sheet totals and the subtotal, total and title rows.
#include "editor/pricing/SheetRecalc.h"

#include "editor/commands/MarkerRows.h"
#include "editor/commands/SheetContext.h"
#include "editor/pricing/ClosingRows.h"
#include "editor/pricing/PricingCells.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/pricing/SheetSums.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridChangeWatch.h"
#include "platform/grid/GridModel.h"

#include <optional>

namespace pricing {

namespace C = SheetColumns;

namespace {

constexpr int kBillMode = 2;
constexpr int kNormMode = 1;
constexpr int kTotal = static_cast<int>(RowMarker::Total);

// The measure-recalculation flag, set for the row pass of the measure sheet only, whatever ends it.
class MeasureRecalcScope {
public:
    MeasureRecalcScope(SheetPricing& pricing, bool on) : m_pricing(pricing), m_on(on)
    {
        if (m_on)
            m_pricing.setMeasureRecalculation(true);
    }
    ~MeasureRecalcScope()
    {
        if (m_on)
            m_pricing.setMeasureRecalculation(false);
    }
    MeasureRecalcScope(const MeasureRecalcScope&) = delete;
    MeasureRecalcScope& operator=(const MeasureRecalcScope&) = delete;

private:
    SheetPricing& m_pricing;
    bool m_on;
};

}  // namespace

QString plainNumber(double value)
{
    return modFuction::PlainNumber(value);
}

SheetRecalc::SheetRecalc(SheetPricing& pricing, std::function<grid::GridModel&(int gridIndex)> sheet,
                         std::function<editor::SheetContext&()> context)
    : m_pricing(pricing), m_sheet(std::move(sheet)), m_context(std::move(context))
{
    for (auto& closing : m_closing)
        closing = std::make_unique<ClosingRows>();
    for (auto& sums : m_sums)
        sums = std::make_unique<SheetSumsCache>();
}

SheetRecalc::~SheetRecalc() = default;

void SheetRecalc::TotalPrice(int SendIndex)
{
    if (SendIndex != kSubItemSheet && SendIndex != kMeasureSheet)
        return;
    // One recalculation for the template lookups and the messages, the nested ones included.
    SheetPricing::Recalculation recalculation(m_pricing);
    grid::GridModel& sheet = m_sheet(SendIndex);
    grid::GridModel::BatchUpdate batch(sheet);
    // The labour-share items are written on the sub-item sheet whichever sheet is recalculated.
    std::optional<grid::GridModel::BatchUpdate> subItems;
    if (SendIndex == kMeasureSheet && m_pricing.facts().mainSystem == 5)
        subItems.emplace(m_sheet(kSubItemSheet));
    recalculate(SendIndex);
}

void SheetRecalc::closingMarker(grid::GridModel& sheet, int sheetIndex, Closing closing)
{
    // The scan stops at the first named row from the end, whatever it finds.
    int last = -1;
    for (int r = sheet.rows() - 1; r >= C::FirstDataRow; --r) {
        if (!sheet.text(r, C::Name).isEmpty()) {
            last = r;
            break;
        }
    }
    if (last < C::FirstDataRow || cellValue(sheet, last, C::RecordId) == kTotal || last == sheet.rows() - 1)
        return;
    // The cursor stays where the user left it. On the empty row right after the last item (where
    // Enter leaves it after a quantity) it stays on an empty row before the closing rows, so that
    // what is typed next after a save still belongs to the bill above, not over the total row.
    const int userRow = sheet.row();
    const int userCol = sheet.col() >= 0 ? sheet.col() : C::Code;
    int at = last + 1;
    if (userRow == at && at + 1 < sheet.rows() && editor::isBlankRow(sheet, at) && editor::isBlankRow(sheet, at + 1))
        ++at;
    sheet.setCurrentCell(at, userCol);
    // The subtotal command recalculates the sheet through this object, so that the nested run
    // closes the sheet with its total row in the same way (sums only when the rows stand priced).
    editor::SheetContext context = m_context();
    if (closing == Closing::SumsOnly)
        context.TotalPrice = [this](int gridIndex) { TotalSums(gridIndex); };
    else
        context.TotalPrice = [this](int gridIndex) { TotalPrice(gridIndex); };
    editor::InputXJ(sheet, sheetIndex, context);
    if (userRow >= C::FirstDataRow && userRow < sheet.rows() && userRow != at)
        sheet.setCurrentCell(userRow, userCol);
}

void SheetRecalc::recalculate(int s)
{
    grid::GridModel& sheet = m_sheet(s);
    const UnitWorkFacts facts = m_pricing.facts();

    // 1. The closing subtotal and total rows of bill mode.
    if (facts.pricingMode == kBillMode)
        closingMarker(sheet, s, Closing::Recalculate);

    // 2 to 4. Every priced row, the measure sheet by the row-level fee method.
    {
        const MeasureRecalcScope flag(m_pricing, s == kMeasureSheet);
        m_pricing.PriceRows(sheet, sheet.rows() - 1);
    }

    // 5. The installation labour-share items.
    if (facts.mainSystem == 5) {
        TotalRGZB(1);
        TotalRGZB(2);
    }

    // 6 to 9. The sums over the cells as the pricing left them, the marker rows, the totals.
    takeSums(s);
}

bool SheetRecalc::sumsCurrent(int s)
{
    const SumsTaken& taken = m_sumsTaken[s == kSubItemSheet ? 0 : 1];
    const UnitWorkFacts facts = m_pricing.facts();
    return taken.since && !taken.since->changed() && taken.sheet == &m_sheet(s)
           && taken.pricingMode == facts.pricingMode && taken.dwKind == facts.dwKind
           && taken.mainSystem == facts.mainSystem && taken.billSpec == facts.billSpec
           && taken.amountFormat == m_pricing.settings().amountFormat;
}

void SheetRecalc::TotalSums(int SendIndex)
{
    if (SendIndex != kSubItemSheet && SendIndex != kMeasureSheet)
        return;
    if (sumsCurrent(SendIndex))
        return;
    if (m_pricing.facts().pricingMode == kBillMode)
        closingMarker(m_sheet(SendIndex), SendIndex, Closing::SumsOnly);
    takeSums(SendIndex);
}

void SheetRecalc::takeSums(int s)
{
    grid::GridModel& sheet = m_sheet(s);
    const UnitWorkFacts facts = m_pricing.facts();

    // 6 and 7. The sums, over the cells as the pricing left them: only the rows changed since
    // they were last taken are read.
    const SheetSums sums = m_sums[s == kSubItemSheet ? 0 : 1]->sumUp(
        sheet, SheetSumsRules{s == kSubItemSheet, facts.billSpec, facts.dwKind});

    // 8. The marker rows.
    TotalXJ(s);

    // 9. Stored last: a failure above keeps the totals of the previous recalculation.
    SheetTotals& totals = m_pricing.sheetTotals();
    if (s == kSubItemSheet) {
        totals.FBBillAmount = sums.billAmount;
        totals.FBProvisionalAmount = sums.provisional;
        totals.FBBaseAmount = sums.base;
        totals.FBAmount = sums.amount;
        totals.FBLabourAmount = sums.labour;
        totals.FBBaseLabourAmount = sums.baseLabour;
        totals.FBBaseMachineAmount = sums.baseMachine;
        totals.FBAfterTaxAmount = sums.afterTax;
        m_pricing.specialtyTotals() = sums.specialty;
    } else {
        totals.CSBillAmount = sums.billAmount;
        totals.CSLabourAmount = sums.labour;
        totals.CSBaseLabourAmount = sums.baseLabour;
        totals.CSProvisionalAmount = sums.provisional;
    }
    // The sheet as these sums found it, its marker rows written.
    SumsTaken& taken = m_sumsTaken[s == kSubItemSheet ? 0 : 1];
    if (taken.sheet != &sheet || !taken.since) {
        taken.since = std::make_unique<grid::GridChangeWatch>();
        taken.since->watch(sheet);
        taken.sheet = &sheet;
    }
    taken.since->clear();
    taken.pricingMode = facts.pricingMode;
    taken.dwKind = facts.dwKind;
    taken.mainSystem = facts.mainSystem;
    taken.billSpec = facts.billSpec;
    taken.amountFormat = m_pricing.settings().amountFormat;
}

void SheetRecalc::TotalXJ(int SendIndex)
{
    if (SendIndex != kSubItemSheet && SendIndex != kMeasureSheet)
        return;
    grid::GridModel& sheet = m_sheet(SendIndex);
    ClosingRules rules;
    rules.normMode = m_pricing.facts().pricingMode == kNormMode;
    rules.measureSheet = SendIndex == kMeasureSheet;
    rules.amountFormat = m_pricing.settings().amountFormat;
    m_closing[SendIndex == kSubItemSheet ? 0 : 1]->update(sheet, rules, [this](grid::GridModel& g, int row, bool explanation) {
        if (explanation)
            m_pricing.TotalSM(g, row);
        else
            m_pricing.TotalBFB(g, row);
    });
}

void SheetRecalc::setClosingRowsChanged(std::function<void()> told)
{
    for (auto& closing : m_closing)
        closing->setChangeHeard(told);
}

bool SheetRecalc::closingRowsPending(int SendIndex) const
{
    if (SendIndex != kSubItemSheet && SendIndex != kMeasureSheet)
        return false;
    return m_closing[SendIndex == kSubItemSheet ? 0 : 1]->pending();
}

size_t SheetRecalc::closingRowsRead(int SendIndex) const
{
    if (SendIndex != kSubItemSheet && SendIndex != kMeasureSheet)
        return 0;
    return m_closing[SendIndex == kSubItemSheet ? 0 : 1]->rowsRead();
}

void SheetRecalc::SettleClosingRows()
{
    for (int s : {kSubItemSheet, kMeasureSheet})
        if (closingRowsPending(s))
            TotalXJ(s);
}

}  // namespace pricing

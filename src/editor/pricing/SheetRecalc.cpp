// Recalculating a whole sheet: the closing marker rows of bill mode, every priced row, the
// labour-share items, the sheet totals and the subtotal, total and title rows.
#include "editor/pricing/SheetRecalc.h"

#include "editor/commands/MarkerRows.h"
#include "editor/commands/SheetContext.h"
#include "editor/pricing/MarkerRowSums.h"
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
constexpr int kTitle = static_cast<int>(SheetRowKind::Title);
constexpr int kMarker = static_cast<int>(SheetRowKind::Subtotal);
constexpr int kAfterTax = static_cast<int>(SheetRowKind::SupplementaryAfterTax);
constexpr int kSubtotal = static_cast<int>(RowMarker::Subtotal);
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

// The running sums of TotalXJ, one set per block and one for the whole sheet.
struct MarkerSums {
    double amount = 0;        // norm mode: column 14; bill mode: the bill items' column 14
    double item = 0;          // bill mode: column 14 of the level rows
    double labour = 0;        // 25
    double machine = 0;       // 27
    double mainMaterial = 0;  // 28
    double base = 0;          // 33
    double baseLabour = 0;    // 34
    double baseMachine = 0;   // 36
    double feeBase = 0;       // 15 (norm mode)
    double fee = 0;           // bill mode: quantity x column 19
    double profit = 0;        // bill mode: quantity x column 20
    double provisional = 0;   // bill mode: column 52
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
    for (auto& sums : m_markerSums)
        sums = std::make_unique<BillMarkerCache>();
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
    sheet.setCurrentCell(last + 1, sheet.col() >= 0 ? sheet.col() : C::Code);
    // The subtotal command recalculates the sheet through this object, so that the nested run
    // closes the sheet with its total row in the same way (sums only when the rows stand priced).
    editor::SheetContext context = m_context();
    if (closing == Closing::SumsOnly)
        context.TotalPrice = [this](int gridIndex) { TotalSums(gridIndex); };
    else
        context.TotalPrice = [this](int gridIndex) { TotalPrice(gridIndex); };
    editor::InputXJ(sheet, sheetIndex, context);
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
    const bool normMode = m_pricing.facts().pricingMode == kNormMode;
    const QString format = m_pricing.settings().amountFormat;
    const auto put = [&](int row, int col, double value) { sheet.setText(row, col, modFuction::FormatNumber(value, format)); };
    BillMarkerCache& kept = *m_markerSums[SendIndex == kSubItemSheet ? 0 : 1];
    if (!normMode && !sheet.inBatchUpdate()) {
        // The rows changed since the last run are read; the sums of the others are kept. The
        // few cells written are told to the views one by one (a batch would end in a reset, which
        // tells nobody which rows changed).
        std::vector<BillMarkerCache::MarkerFigures> markers;
        std::vector<int> titles;
        kept.sumUp(sheet, markers, titles);
        // A cell that shows its figure already is left alone: rewriting it would mark its row as
        // changed and the next run would add up from there.
        const auto putChanged = [&](int row, int col, double value) {
            const QString text = modFuction::FormatNumber(value, format);
            if (sheet.text(row, col) != text)
                sheet.setText(row, col, text);
        };
        for (int r : titles)
            for (int col : {C::Amount, C::CompositeAmount, C::LabourAmount, C::BaseAmount, C::BaseLabourAmount,
                            C::BaseMachineAmount, C::FeeBase, C::CompositeLabour, C::CompositeMachine,
                            C::CompositeMaterial, C::ManagementFee, C::Profit, C::ProvisionalPrice})
                emptyCell(sheet, r, col);
        for (const BillMarkerCache::MarkerFigures& m : markers) {
            const BillMarkerSums& S = m.sums;
            const int r = m.row;
            emptyCell(sheet, r, C::Quantity);
            putChanged(r, C::Amount, S.amount);
            putChanged(r, C::LabourAmount, S.labour);
            putChanged(r, C::MachineAmount, S.machine);
            putChanged(r, C::MaterialAmount, S.amount - S.labour - S.machine);
            putChanged(r, C::MainMaterialAmount, S.mainMaterial);
            putChanged(r, C::BaseAmount, S.base);
            putChanged(r, C::BaseLabourAmount, S.baseLabour);
            putChanged(r, C::BaseMachineAmount, S.baseMachine);
            putChanged(r, C::BaseMaterialAmount, S.base - S.baseLabour - S.baseMachine);
            putChanged(r, C::CompositeAmount, S.amount);
            if (SendIndex == kMeasureSheet)
                putChanged(r, C::CompositePrice, S.amount);
            emptyCell(sheet, r, C::FeeBase);
            putChanged(r, C::CompositeLabour, S.labour);
            putChanged(r, C::CompositeMachine, S.machine);
            putChanged(r, C::CompositeMaterial, S.item - S.labour - S.machine);
            putChanged(r, C::ManagementFee, S.fee);
            putChanged(r, C::Profit, S.profit);
            putChanged(r, C::ProvisionalPrice, S.provisional);
        }
        return;
    }
    // Read row by row below: what was kept is read again next time.
    kept.invalidate();
    grid::GridModel::BatchUpdate batch(sheet);
    // The amount columns a subtotal or total row shows in both modes.
    const auto putAmounts = [&](int row, const MarkerSums& S) {
        put(row, C::Amount, S.amount);
        put(row, C::LabourAmount, S.labour);
        put(row, C::MachineAmount, S.machine);
        put(row, C::MaterialAmount, S.amount - S.labour - S.machine);
        put(row, C::MainMaterialAmount, S.mainMaterial);
        put(row, C::BaseAmount, S.base);
        put(row, C::BaseLabourAmount, S.baseLabour);
        put(row, C::BaseMachineAmount, S.baseMachine);
        put(row, C::BaseMaterialAmount, S.base - S.baseLabour - S.baseMachine);
    };
    const auto empty = [&](int row, std::initializer_list<int> cols) {
        for (int col : cols)
            emptyCell(sheet, row, col);
    };

    MarkerSums block, running;
    const auto addBoth = [&](auto member, double value) {
        block.*member += value;
        running.*member += value;
    };
    const int n = sheet.rows();
    for (int r = C::FirstDataRow; r < n; ++r) {
        const double kind = cellValue(sheet, r, C::RowKind);

        // Summing.
        if (normMode) {
            if (isPricedKind(kind) || kind == kAfterTax) {
                if (kind == static_cast<int>(SheetRowKind::Explanation))
                    m_pricing.TotalSM(sheet, r);
                else if (sheet.text(r, C::Unit).startsWith(QLatin1Char('%')))
                    m_pricing.TotalBFB(sheet, r);
                addBoth(&MarkerSums::amount, cellValue(sheet, r, C::Amount));
                addBoth(&MarkerSums::labour, cellValue(sheet, r, C::LabourAmount));
                addBoth(&MarkerSums::machine, cellValue(sheet, r, C::MachineAmount));
                addBoth(&MarkerSums::mainMaterial, cellValue(sheet, r, C::MainMaterialAmount));
                addBoth(&MarkerSums::base, cellValue(sheet, r, C::BaseAmount));
                addBoth(&MarkerSums::baseLabour, cellValue(sheet, r, C::BaseLabourAmount));
                addBoth(&MarkerSums::baseMachine, cellValue(sheet, r, C::BaseMachineAmount));
                addBoth(&MarkerSums::feeBase, cellValue(sheet, r, C::FeeBase));
            }
        } else if (cellValue(sheet, r, C::MeasureFlag) != MeasureMark::ProvisionalSum) {
            if (kind == 0) {
                const double quantity = cellValue(sheet, r, C::Quantity);
                addBoth(&MarkerSums::amount, cellValue(sheet, r, C::Amount));
                addBoth(&MarkerSums::fee, quantity * cellValue(sheet, r, C::ManagementFee));
                addBoth(&MarkerSums::profit, quantity * cellValue(sheet, r, C::Profit));
                addBoth(&MarkerSums::provisional, cellValue(sheet, r, C::ProvisionalPrice));
            } else if (cellValue(sheet, r, C::Level) > 0) {
                addBoth(&MarkerSums::item, cellValue(sheet, r, C::Amount));
                addBoth(&MarkerSums::labour, cellValue(sheet, r, C::LabourAmount));
                addBoth(&MarkerSums::machine, cellValue(sheet, r, C::MachineAmount));
                addBoth(&MarkerSums::mainMaterial, cellValue(sheet, r, C::MainMaterialAmount));
                addBoth(&MarkerSums::base, cellValue(sheet, r, C::BaseAmount));
                addBoth(&MarkerSums::baseLabour, cellValue(sheet, r, C::BaseLabourAmount));
                addBoth(&MarkerSums::baseMachine, cellValue(sheet, r, C::BaseMachineAmount));
            }
        }

        // The marker step.
        if (kind != kTitle && kind != kMarker)
            continue;
        if (kind == kTitle) {
            empty(r, {C::Amount, C::CompositeAmount, C::LabourAmount, C::BaseAmount, C::BaseLabourAmount,
                      C::BaseMachineAmount, C::FeeBase});
            if (!normMode)
                empty(r, {C::CompositeLabour, C::CompositeMachine, C::CompositeMaterial, C::ManagementFee, C::Profit,
                          C::ProvisionalPrice});
        } else {
            const double marker = cellValue(sheet, r, C::RecordId);
            if (marker == kSubtotal || marker == kTotal) {
                const MarkerSums& S = marker == kSubtotal ? block : running;
                if (normMode) {
                    if (marker == kSubtotal)
                        emptyCell(sheet, r, C::Quantity);
                    putAmounts(r, S);
                    put(r, C::FeeBase, S.feeBase);
                } else {
                    emptyCell(sheet, r, C::Quantity);
                    putAmounts(r, S);
                    put(r, C::CompositeAmount, S.amount);
                    if (SendIndex == kMeasureSheet)
                        put(r, C::CompositePrice, S.amount);
                    emptyCell(sheet, r, C::FeeBase);
                    put(r, C::CompositeLabour, S.labour);
                    put(r, C::CompositeMachine, S.machine);
                    put(r, C::CompositeMaterial, S.item - S.labour - S.machine);
                    put(r, C::ManagementFee, S.fee);
                    put(r, C::Profit, S.profit);
                    put(r, C::ProvisionalPrice, S.provisional);
                }
            }
        }
        block = MarkerSums{};
    }
}

}  // namespace pricing

/*
 * Builds a copy of the sub-item sheet in which the ticked materials are listed in extra columns
 * and their cost is taken out of the prices, then cuts display views from it. CreatBJBData
 * collects the ticked materials, widens the copy and runs Builder over it. Builder walks up the
 * sheet so that deductions reach a bill item before its amounts are computed, and inserts rows
 * only when that pass is over. ShowBJBTab works on a further copy of the finished table, so one
 * build serves each view in turn. Levels, row markers and the Inserted flag in the cells link the
 * two stages.
 */
#include "analysis/quotation/QuotationTable.h"

#include "analysis/AnalysisNumbers.h"
#include "analysis/AnalysisSource.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace analysis::quotation {

namespace C = SheetColumns;
namespace G = CJGridColumns;
namespace N = numbers;
namespace Q = QuotationColumns;

namespace {

constexpr int kRowHeight = 300;
constexpr int kMainMaterialKind = static_cast<int>(SheetRowKind::MainMaterial);
// Two decimals at least and three at most: 1.5 shows as 1.50 and 1.2346 as 1.235. norm() also
// calculates with this rounded text.
const QString kQuantityPattern = QStringLiteral("0.00#");

// An owner-supplied material's key as the resource analysis records it.
struct SupplyKey {
    long sysCode, qflx, hscode;
    bool operator==(const SupplyKey&) const = default;
};
// QHash finds this by argument-dependent lookup, so it has to stay in the namespace of SupplyKey.
// It must not use a field that operator== ignores, or equal keys could hash differently and a
// lookup would miss.
size_t qHash(const SupplyKey& k, size_t seed = 0)
{
    return ::qHashMulti(seed, k.sysCode, k.qflx, k.hscode);
}

// The cells 58..63 of a row that lists an owner-supplied material.
struct Supply {
    QString code, name, unit, quantity, price, amount;
};

void writeSupply(grid::GridModel& t, int row, const Supply& s)
{
    t.setText(row, Q::SupplyCode, s.code);
    t.setText(row, Q::SupplyName, s.name);
    t.setText(row, Q::SupplyUnit, s.unit);
    t.setText(row, Q::SupplyQuantity, s.quantity);
    t.setText(row, Q::SupplyPrice, s.price);
    t.setText(row, Q::SupplyAmount, s.amount);
}

// Runs once over a table that already has its full column count. It keeps references to the
// source, the materials and the table, so all three must outlive it.
class Builder {
public:
    Builder(const AnalysisSource& source, const std::vector<OwnerMaterial>& owners, grid::GridModel& table)
        : src(source), m_owners(owners), t(table)
    {
        // A key maps to a list because several ticked rows may share it; norm() then lists and
        // deducts each of them.
        for (size_t i = 0; i < owners.size(); ++i)
            m_byKey[SupplyKey{owners[i].codeNumber, owners[i].qflx, owners[i].hscode}].append(static_cast<int>(i));
    }

    void run()
    {
        // The count is taken before any insertion. m_bill and m_level are indexed by these
        // original row numbers, which is why new rows are only queued during the pass.
        const int rows = t.rows();
        // The bill item of every row: the nearest row of level 0 at or above it.
        m_bill.assign(static_cast<size_t>(rows), -1);
        m_level.assign(static_cast<size_t>(rows), 0);
        // Rows above the first level-0 row keep -1, which billQuantity() and deduct() take as
        // having no bill item.
        int bill = -1;
        for (int r = C::FirstDataRow; r < rows; ++r) {
            m_level[static_cast<size_t>(r)] = N::value(t, r, C::Level);
            if (m_level[static_cast<size_t>(r)] == 0)
                bill = r;
            m_bill[static_cast<size_t>(r)] = bill;
        }
        // From the last row up: a bill item's prices are lowered by its rows before its own
        // amounts are taken.
        for (int r = rows - 1; r >= C::FirstDataRow; --r) {
            // The order of the tests matters: a level-1 row is treated as a norm whatever its
            // kind, and a main-material row never reaches amounts(), even when it matches no
            // ticked material.
            if (m_level[static_cast<size_t>(r)] == 1)
                norm(r);
            else if (N::whole(N::value(t, r, C::RowKind)) == kMainMaterialKind)
                mainMaterial(r);
            else if (!t.text(r, C::Code).isEmpty())
                amounts(r);
        }
        // Has to come last, because inserting rows shifts the numbers that m_bill, m_level and
        // m_inserts hold.
        insertRows();
    }

private:
    // Gives 0 when there is no bill item above the row. Callers test for 0 before dividing, so a
    // bill item without a quantity gets no deduction.
    double billQuantity(int row) const
    {
        const int b = m_bill[static_cast<size_t>(row)];
        return b > 0 ? N::value(t, b, C::Quantity) : 0;
    }

    // Reads the cell, subtracts and writes it back as money text, so repeated deductions
    // accumulate in the cell itself.
    void lower(int row, int col, double d) { t.setText(row, col, N::money(N::value(t, row, col) - d)); }

    // The cost D of an owner-supplied material per unit of the bill item comes off the row's
    // material part and off the bill item's unit price, composite unit price and material part.
    void deduct(int row, double d)
    {
        lower(row, C::CompositeMaterial, d);
        const int b = m_bill[static_cast<size_t>(row)];
        if (b <= 0)
            return;
        lower(b, C::CompositeMaterial, d);
        // Both price cells take the same text, derived from the unit price. The former composite
        // price is not read, so the two are equal after a deduction.
        const QString price = N::money(N::value(t, b, C::UnitPrice) - d);
        t.setText(b, C::UnitPrice, price);
        t.setText(b, C::CompositePrice, price);
    }

    // Case A: the owner-supplied materials a norm consumes.
    void norm(int row)
    {
        const double q = billQuantity(row);
        std::vector<Supply> more;  // the second match on, for rows inserted below the norm
        // Counts matches over all resource groups of the norm, not per group, so just one material
        // lands in the norm's own row.
        int k = 0;
        for (const ResourceGroup& g : src.systemGroups(row)) {
            const auto it = m_byKey.constFind(SupplyKey{g.sysCode, g.qflx, g.hscode});
            if (it == m_byKey.constEnd())
                continue;
            for (int i : *it) {
                const OwnerMaterial& m = m_owners[static_cast<size_t>(i)];
                Supply s{m.code, m.name, m.unit, N::format(g.number, kQuantityPattern), m.price, {}};
                // The quantity is read back from its formatted text, so the amount agrees with the
                // figures shown. A consumption of 1.2346 at a price of 10 counts as 1.235 and
                // gives 12.35.
                const double quantity = N::value(s.quantity);
                s.amount = N::money(N::value(s.price) * quantity);
                if (++k == 1)
                    writeSupply(t, row, s);
                else
                    more.push_back(s);
                // Without a usable bill quantity the material is still listed, but no price is
                // lowered. Each material's share is rounded by itself before it is subtracted, so
                // the deduction is a sum of rounded figures.
                if (q != 0)
                    deduct(row, modFuction::Round2(quantity / q * N::value(s.price)));
            }
        }
        if (!more.empty())
            m_inserts.emplace_back(row, std::move(more));
    }

    // Case B: a main-material row that is itself an owner-supplied material.
    void mainMaterial(int row)
    {
        const QString name = t.text(row, C::Name);
        // The code cell carries a three-character prefix; the number after it is compared with the
        // leading number of the material's code.
        const double code = N::leading(t.text(row, C::Code).mid(3));  // after "主材-"
        for (const OwnerMaterial& m : m_owners) {
            // Kind, name and code number must all agree. A row that matches nothing is left as the
            // sheet had it.
            if (m.kind != CJKind::MainMaterial || m.name != name || code != static_cast<double>(m.codeNumber))
                continue;
            // Quantity and price come from the row itself, not from the materials page. Unlike in
            // norm(), the amount uses the unrounded quantity and the formatted text is for
            // display.
            const double quantity = N::value(t, row, C::Quantity);
            const double price = N::value(t, row, C::UnitPrice);
            writeSupply(t, row, {m.code, m.name, m.unit, N::format(quantity, kQuantityPattern), N::plain(price),
                                 N::money(price * quantity)});
            const double q = billQuantity(row);
            if (q != 0)
                deduct(row, modFuction::Round2(quantity / q * price));
            return;  // one row is one material: it is taken out once
        }
    }

    // Case C: the amounts of any other coded row, from its (lowered) prices.
    void amounts(int row)
    {
        // Reads the prices after the rows below have lowered them, which holds because run() goes
        // from the last row up. A quantity of 20 at a unit price lowered from 100 to 85 gives
        // 1700.
        const double q = N::value(t, row, C::Quantity);
        const QString amount = N::money(q * N::value(t, row, C::UnitPrice));
        t.setText(row, C::Amount, amount);
        t.setText(row, C::CompositeAmount, amount);
        // Relies on the five price parts and the five amount columns being consecutive and in the
        // same order, labour first.
        for (int k = 0; k < 5; ++k)
            t.setText(row, Q::LabourAmount + k, N::money(q * N::value(t, row, C::CompositeLabour + k)));
    }

    // The rows of further matches, all at once below their norms.
    void insertRows()
    {
        if (m_inserts.empty())
            return;
        // The pass ran upwards, so the queue holds the lowest norm first; the running shift below
        // needs the topmost first.
        std::reverse(m_inserts.begin(), m_inserts.end());  // sheet order
        std::vector<std::pair<int, int>> blocks;
        blocks.reserve(m_inserts.size());
        // Block positions use the numbering before insertion. Norms at rows 5 and 9 with two and
        // one further materials give the blocks (6, 2) and (10, 1).
        for (const auto& [row, supplies] : m_inserts)
            blocks.push_back({row + 1, static_cast<int>(supplies.size())});
        t.insertRowBlocks(blocks);
        int shift = 0;
        for (const auto& [row, supplies] : m_inserts) {
            // The shift adds the rows already inserted above. In the case of norms at 5 and 9, the
            // first fills rows 6 and 7, and the second starts at 9 + 1 + 2 = 12.
            int r = row + 1 + shift;
            for (const Supply& s : supplies) {
                writeSupply(t, r, s);
                // These rows carry just the supply cells and this flag; removedFrom() needs the
                // flag to drop them from the views that do not list materials.
                t.setText(r, Q::Inserted, QStringLiteral("1"));
                ++r;
            }
            shift += static_cast<int>(supplies.size());
        }
    }

    const AnalysisSource& src;
    const std::vector<OwnerMaterial>& m_owners;
    grid::GridModel& t;
    QHash<SupplyKey, QList<int>> m_byKey;
    std::vector<int> m_bill;
    std::vector<double> m_level;
    std::vector<std::pair<int, std::vector<Supply>>> m_inserts;  // norm row, its further materials
};

struct Width {
    int col, twips;
};

// Lists the visible columns of a view with their widths. A column missing here stays at width 0,
// because ShowBJBTab zeroes all widths first.
std::vector<Width> viewWidths(View view)
{
    std::vector<Width> w = {{C::Sequence, 600}, {C::Code, 1500}, {C::Name, view == View::BillPrices ? 4000 : 3000},
                            {C::Unit, 600},     {C::Quantity, 1000}};
    if (view != View::Quotation1)
        w.push_back({C::UnitPrice, 1000});
    if (view == View::BillPrices) {
        w.push_back({C::Amount, 1200});
        return w;
    }
    for (int c = C::CompositeLabour; c <= C::Profit; ++c)
        w.push_back({c, 900});
    if (view == View::Quotation1) {
        w.push_back({C::CompositePrice, 900});
        w.push_back({C::CompositeAmount, 1100});
        const Width supply[] = {{Q::SupplyCode, 900},     {Q::SupplyName, 2500},  {Q::SupplyUnit, 600},
                                {Q::SupplyQuantity, 900}, {Q::SupplyPrice, 1000}, {Q::SupplyAmount, 1200}};
        w.insert(w.end(), std::begin(supply), std::end(supply));
    } else {
        w.push_back({C::CompositeAmount, 1100});
        for (int c = Q::LabourAmount; c <= Q::ProfitAmount; ++c)
            w.push_back({c, 900});
    }
    return w;
}

// Decides by the flag, the marker and the level, and must be asked before rows are removed or
// figures rewritten. The first view keeps inserted rows, since they hold the further materials of
// a norm.
bool removedFrom(const grid::GridModel& t, int row, View view)
{
    const double marker = N::value(t, row, C::RecordId);
    const bool inserted = N::value(t, row, Q::Inserted) == 1;
    switch (view) {
    case View::Quotation1:
        return marker == static_cast<int>(RowMarker::Subtotal) || marker == static_cast<int>(RowMarker::OtherItemsTotal);
    case View::Quotation2:
        return inserted || marker == static_cast<int>(RowMarker::Subtotal)
               || marker == static_cast<int>(RowMarker::OtherItemsTotal);
    case View::BillPrices:
        // Tests the Inserted flag as well as the level, since the build writes no level into the
        // rows it adds.
        return inserted || N::value(t, row, C::Level) > 0;
    }
    return false;
}

}  // namespace

QString viewCaption(View view)
{
    switch (view) {
    case View::Quotation1: return QStringLiteral("综合单价报价表1");
    case View::Quotation2: return QStringLiteral("综合单价报价表2");
    case View::BillPrices: return QStringLiteral("清单计价表");
    }
    return {};
}

QString noOwnerSuppliedText()
{
    return QStringLiteral("市场价差表中没有设置甲供材料!");
}

std::vector<OwnerMaterial> ownerSupplied(const grid::GridModel& m)
{
    std::vector<OwnerMaterial> out;
    for (int r = G::FirstDataRow; r < m.rows(); ++r) {
        if (N::value(m, r, G::OwnerSupplied) == 0)
            continue;
        OwnerMaterial o;
        o.code = m.text(r, G::Code);
        o.name = m.text(r, G::Name);
        o.unit = m.text(r, G::Unit);
        o.price = m.text(r, G::MarketPrice);
        o.kind = m.text(r, G::KindCode);
        // The three numbers form the key that norm() looks up, so they are reduced from text to
        // whole numbers here once.
        o.codeNumber = N::whole(N::leading(o.code));
        o.qflx = N::whole(N::leading(m.text(r, G::NormBase)));
        o.hscode = N::whole(N::leading(m.text(r, G::TempLink)));
        o.priceValue = N::value(o.price);
        out.push_back(o);
    }
    return out;
}

bool CreatBJBData(const AnalysisSource& source, grid::GridModel& table)
{
    const std::vector<OwnerMaterial> owners = ownerSupplied(source.materials());
    if (owners.empty())
        return false;
    // The build works on a copy and is moved out at the end, so neither the source sheet nor the
    // caller's table sees a half-finished state.
    grid::GridModel t = source.sheet();
    {
        // The batch refers to t, so its scope closes before t is moved from.
        grid::GridModel::BatchUpdate batch(t);
        // Must precede the heading, row number and Builder writes, which go to columns the sheet
        // does not have.
        t.setCols(Q::Count);
        t.setFixedCols(0);
        static constexpr std::array<const char16_t*, 11> headings = {u"人工", u"材料",   u"机械",     u"管理费",
                                                                     u"利润", u"材机编号", u"甲方供材名称", u"单位",
                                                                     u"数量", u"单价",   u"合价"};
        if (t.rows() > 0)
            for (size_t i = 0; i < headings.size(); ++i)
                t.setText(0, Q::LabourAmount + static_cast<int>(i), QString::fromUtf16(headings[i]));
        // Numbered before Builder inserts anything, so the column holds positions in the original
        // sheet and inserted rows have none.
        for (int r = C::FirstDataRow; r < t.rows(); ++r)
            t.setText(r, Q::RowNumber, QString::number(r));
        Builder(source, owners, t).run();
    }
    table = std::move(t);
    return true;
}

void ShowBJBTab(const grid::GridModel& table, View view, grid::GridModel& shown)
{
    // Rows are removed and figures overwritten below, so the view is cut from a copy and the built
    // table stays complete for the next view.
    grid::GridModel v = table;
    {
        grid::GridModel::BatchUpdate batch(v);
        for (int r = 0; r < v.rows(); ++r)
            v.setRowHeight(r, std::max(v.rowHeight(r), kRowHeight));
        for (int c = 0; c < v.cols(); ++c)
            v.setColWidth(c, 0);
        for (const Width& w : viewWidths(view)) {
            // A table with fewer columns than the view expects, such as an empty one, just skips
            // them.
            if (w.col >= v.cols())
                continue;
            v.setColHidden(w.col, false);
            v.setColWidth(w.col, w.twips);
        }
        std::vector<std::pair<int, int>> removed;
        // Going upwards, a row directly above the last block extends it and other rows start a new
        // one. Removing rows 7, 6 and 3 gives (7, 1), then (6, 2), then (3, 1), so blocks are
        // listed from the bottom up.
        for (int r = v.rows() - 1; r >= C::FirstDataRow; --r) {
            if (!removedFrom(v, r, view))
                continue;
            if (!removed.empty() && removed.back().first == r + 1) {
                --removed.back().first;
                ++removed.back().second;
            } else {
                removed.push_back({r, 1});
            }
        }
        if (!removed.empty())
            v.removeRowBlocks(removed);

        if (view != View::BillPrices) {
            // A norm's unit price shows as the sum of its labour, material and machine parts.
            for (int r = C::FirstDataRow; r < v.rows(); ++r) {
                if (N::value(v, r, C::Level) != 1)
                    continue;
                // Summed from the parts after deduction, so the lowered material part shows in the
                // unit price.
                v.setText(r, C::UnitPrice,
                          N::plain(N::value(v, r, C::CompositeLabour) + N::value(v, r, C::CompositeMaterial)
                                   + N::value(v, r, C::CompositeMachine)));
                // norm() never recomputes this cell, so clearing it keeps an amount from before
                // the deduction out of the view.
                v.setText(r, C::Amount, QString());
            }
        } else {
            // A subtotal row restarts the subtotal but not the total. Amounts 100 and 50, a
            // subtotal, 30, a subtotal and a total give 150, 30 and 180. The subtotals and totals
            // are not added in themselves, or they would count twice.
            double subtotal = 0, total = 0;
            for (int r = C::FirstDataRow; r < v.rows(); ++r) {
                if (N::value(v, r, C::Level) != 0)
                    continue;
                const double marker = N::value(v, r, C::RecordId);
                if (marker == static_cast<int>(RowMarker::Subtotal)) {
                    v.setText(r, C::Amount, N::money(subtotal));
                    v.setText(r, C::CompositeAmount, N::money(subtotal));
                    subtotal = 0;
                } else if (marker == static_cast<int>(RowMarker::Total)) {
                    v.setText(r, C::Amount, N::money(total));
                    v.setText(r, C::CompositeAmount, N::money(total));
                } else {
                    const double amount = N::value(v, r, C::Amount);
                    subtotal += amount;
                    total += amount;
                }
            }
        }
    }
    shown = std::move(v);
}

}  // namespace analysis::quotation

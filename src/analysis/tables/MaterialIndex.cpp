/*
 * Sums a materials sheet into groups that a user defines as ranges of material codes. Range text
 * is parsed by codeRanges, and CodeGroups cuts the ranges of the whole table into sorted runs, so
 * TotalCJZB finds the groups of a material row with one search. Definitions and figures share one
 * GridModel: summing overwrites the figure cells, switching views changes column widths alone, and
 * groupsToSave blanks the figures in a copy. Code that adds or removes rows renumbers what
 * follows, because the sequence is stored as cell text.
 */
#include "analysis/tables/MaterialIndex.h"

#include "analysis/AnalysisNumbers.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace analysis::tables {

namespace I = MaterialIndexColumns;
namespace G = CJGridColumns;
namespace N = numbers;

namespace {

// The entries stand in the order of the MaterialIndexColumns constants, which index this array
// directly. A width of 0 hides a column while its cells keep their text.
struct Column {
    const char16_t* caption;
    int width;
};
constexpr Column kColumns[I::Count] = {
    {u"", 300},        {u"序号", 800},   {u"名称", 3000},      {u"单位", 600},
    {u"数量", 1000},   {u"含量/平方", 1000}, {u"金额", 1000},   {u"单价/平方", 1000},
    {u"类型", 0},      {u"材机号汇总区间", 0}, {u"", 0}, {u"", 0}, {u"", 0}, {u"", 0}, {u"", 0},
};
constexpr int kNormalWidth = 1200;
constexpr int kKindWidth = 800;
constexpr int kRangesWidth = 4000;
constexpr int kRowHeight = 300;
const QString kPerAreaQuantityFormat = QStringLiteral("0.0000");

// The number is derived from the row, so row 2 shows 1 and row 5 shows 4. Starting no higher than
// the first group row keeps the caption from being overwritten.
void renumber(grid::GridModel& t, int from)
{
    for (int r = std::max(from, I::FirstGroupRow); r < t.rows(); ++r)
        t.setText(r, I::Sequence, QString::number(r - 1));
}

// The groups' ranges cut into runs of codes that fall in the same groups: a material's groups
// are then one search away, however many groups and ranges there are. Each group appears once in
// a run, so a material counts once in a group whose ranges overlap.
class CodeGroups {
public:
    // Example: group 0 with "10-20" and group 1 with "15-30" give the cuts 10, 15, 21 and 31. The
    // runs are then 10-14 for group 0, 15-20 for both, 21-30 for group 1, and 31 onwards for none.
    explicit CodeGroups(const grid::GridModel& t)
    {
        struct Piece {
            long low, high;
            int group;
        };
        std::vector<Piece> pieces;
        std::vector<long> cuts;
        for (int r = I::FirstGroupRow; r < t.rows(); ++r)
            for (const auto& [low, high] : codeRanges(t.text(r, I::Ranges))) {
                pieces.push_back({low, high, r - I::FirstGroupRow});
                cuts.push_back(low);
                // A range ending at the largest long has no code after it, and adding 1 would
                // overflow; its last run simply stays open.
                if (high < std::numeric_limits<long>::max())
                    cuts.push_back(high + 1);
            }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        m_starts = cuts;
        m_groups.assign(m_starts.size(), {});
        for (const Piece& p : pieces) {
            // Each low end was added as a cut, so this search lands exactly on the run that starts
            // there.
            const auto first = std::lower_bound(m_starts.begin(), m_starts.end(), p.low) - m_starts.begin();
            // The cut at high + 1 ends a run at the range's last code, so a run that starts inside
            // the range lies wholly inside it.
            for (auto k = static_cast<size_t>(first); k < m_starts.size() && m_starts[k] <= p.high; ++k) {
                std::vector<int>& in = m_groups[k];
                if (std::find(in.begin(), in.end(), p.group) == in.end())
                    in.push_back(p.group);
            }
        }
        for (std::vector<int>& in : m_groups)
            std::sort(in.begin(), in.end());
    }

    // The groups of a code, in table order; nullptr when none.
    const std::vector<int>* groupsOf(long code) const
    {
        // The run holding the code is the one before the first start above it: with starts 10, 15,
        // 21 and 31, code 20 finds 21 and steps back to 15. A code below the first start, or a
        // table without ranges, has no run.
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), code);
        if (next == m_starts.begin())
            return nullptr;
        const std::vector<int>& in = m_groups[static_cast<size_t>(next - m_starts.begin() - 1)];
        return in.empty() ? nullptr : &in;
    }

private:
    std::vector<long> m_starts;             // the first code of each run
    std::vector<std::vector<int>> m_groups;  // the groups of each run
};

}  // namespace

// "81001-81011;81075;90-80" gives (81001, 81011) and (81075, 81075); the reversed piece is
// dropped. A piece without a dash uses the same text for both ends.
std::vector<std::pair<long, long>> codeRanges(const QString& text)
{
    std::vector<std::pair<long, long>> out;
    for (const QString& piece : text.split(QLatin1Char(';'))) {
        const qsizetype dash = piece.indexOf(QLatin1Char('-'));
        const QString lowText = dash < 0 ? piece : piece.left(dash);
        const QString highText = dash < 0 ? piece : piece.mid(dash + 1);
        const long low = N::whole(N::leading(lowText));
        const long high = N::whole(N::leading(highText));
        if (low >= 1 && low <= high)
            out.emplace_back(low, high);
    }
    return out;
}

bool rangesContain(const std::vector<std::pair<long, long>>& ranges, long code)
{
    for (const auto& [low, high] : ranges)
        if (low <= code && code <= high)
            return true;
    return false;
}

void InitCJZBGrid(grid::GridModel& t)
{
    t.clear();
    t.setCols(I::Count);
    t.setRows(2);
    t.setFixedRows(1);
    t.setFixedCols(1);
    for (int c = 0; c < I::Count; ++c) {
        t.setText(I::CaptionRow, c, QString::fromUtf16(kColumns[c].caption));
        t.setColWidth(c, kColumns[c].width);
        if (c >= 1)
            t.setColAlignment(c, c == I::Name ? grid::Alignment::LeftCenter : grid::Alignment::CenterCenter);
    }
    for (int r = 0; r < t.rows(); ++r)
        t.setRowHeight(r, kRowHeight);
}

// The column and row counts are tested first, so the caption cells are read only when they exist.
bool isGroupsTable(const grid::GridModel& t)
{
    return t.cols() == I::Count && t.rows() >= 2 && t.text(I::CaptionRow, I::Name) == QStringLiteral("名称")
           && t.text(I::CaptionRow, I::Ranges) == QStringLiteral("材机号汇总区间");
}

// Sums are kept in vectors indexed by group, that is row minus FirstGroupRow, and written to the
// table once after the pass over the materials.
void TotalCJZB(const grid::GridModel& m, double area, grid::GridModel& t)
{
    if (m.rows() < 2 || t.rows() < 2 || t.cols() < I::Count)
        return;
    grid::GridModel::BatchUpdate batch(t);
    const int groups = t.rows() - I::FirstGroupRow;
    const size_t count = static_cast<size_t>(std::max(groups, 0));
    std::vector<double> quantity(count, 0), amount(count, 0);
    std::vector<bool> matched(count, false);
    const CodeGroups index(t);
    for (int r = G::FirstDataRow; r < m.rows(); ++r) {
        const long code = N::whole(N::value(m, r, G::Code));
        const std::vector<int>* in = index.groupsOf(code);
        if (!in)
            continue;
        const double q = N::value(m, r, G::Quantity);
        const double a = N::value(m, r, G::MarketAmount);
        for (int g : *in) {
            quantity[static_cast<size_t>(g)] += q;
            amount[static_cast<size_t>(g)] += a;
            matched[static_cast<size_t>(g)] = true;
        }
    }
    for (int g = 0; g < groups; ++g) {
        const int r = I::FirstGroupRow + g;
        const size_t k = static_cast<size_t>(g);
        // A group that no material matched shows blank cells, while one whose matches add up to 0
        // still shows a figure.
        t.setText(r, I::Quantity, matched[k] ? N::plain(quantity[k]) : QString());
        // An amount shows as money, with its two decimals, as the per-square-metre amount does.
        t.setText(r, I::Amount, matched[k] ? N::money(amount[k]) : QString());
    }
    setMaintenanceView(t, false);
    if (area > 0) {
        for (int r = I::FirstGroupRow; r < t.rows(); ++r) {
            // A quantity per square metre is small (0.0124 t of steel): four decimals keep it.
            t.setText(r, I::QuantityPerArea, N::format(N::value(t, r, I::Quantity) / area, kPerAreaQuantityFormat));
            t.setText(r, I::AmountPerArea, N::money(N::value(t, r, I::Amount) / area));
        }
    }
}

void setMaintenanceView(grid::GridModel& t, bool maintenance)
{
    if (t.cols() < I::Count)
        return;
    for (int c = I::Quantity; c <= I::AmountPerArea; ++c)
        t.setColWidth(c, maintenance ? 0 : kNormalWidth);
    t.setColWidth(I::Kind, maintenance ? kKindWidth : 0);
    t.setColWidth(I::Ranges, maintenance ? kRangesWidth : 0);
}

// A current row of -1 counts as the caption row, so the new group lands in row 2; a row past the
// end appends. The caption row must exist, since std::clamp needs an upper bound that is not below
// the lower one.
int addGroupRow(grid::GridModel& t, int current)
{
    const int at = std::clamp(current, I::CaptionRow, t.rows() - 1) + 1;
    t.insertRows(at, 1);
    t.setRowHeight(at, kRowHeight);
    renumber(t, at);
    return at;
}

bool deleteGroupRow(grid::GridModel& t, int current)
{
    if (current < I::FirstGroupRow || current >= t.rows())
        return false;
    t.removeRows(current, 1);
    // The row below has moved up into the removed row's index, so numbering resumes at that same
    // index.
    renumber(t, current);
    return true;
}

grid::GridModel groupsToSave(const grid::GridModel& table)
{
    // Working on a copy leaves the figures and the current view of the displayed table alone.
    grid::GridModel out = table;
    for (int r = I::FirstGroupRow; r < out.rows(); ++r)
        for (int c = I::Quantity; c <= I::AmountPerArea; ++c)
            out.setText(r, c, QString());
    setMaintenanceView(out, false);
    return out;
}

}  // namespace analysis::tables

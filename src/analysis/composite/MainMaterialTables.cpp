/*
 * Turns the analysed sheet, a flat list of rows that each carry a level, into grids of cell text.
 * Both builders reset the target grid, walk the bill items (level 0 with a code) and take their
 * lines from Lines, which numbers them on from the heading rows. The consumption builder goes down
 * through norms and materials and can write several lines for one bill item; the separate one
 * writes a single line and sums the materials below it. Sheet and target must be different grids,
 * since the reset clears the target before the rows are read.
 */
#include "analysis/composite/MainMaterialTables.h"

#include "analysis/AnalysisNumbers.h"
#include "analysis/AnalysisSource.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <vector>

namespace analysis::composite {

namespace C = SheetColumns;
namespace G = CJGridColumns;
namespace N = numbers;

namespace {

// Compared with the RowKind cell by the separate table; the consumption table finds a norm's
// materials by their level instead.
constexpr int kMainMaterialKind = 5;

// Level 0 is a bill item, 1 a norm under it and anything deeper the norm's own rows.
double level(const grid::GridModel& s, int row)
{
    return N::leading(s.text(row, C::Level));
}

// The rows written so far; the grid grows in batches and is cut to them at the end.
class Lines {
public:
    // Numbering starts at the grid's current row count, so the reset has to run first: with 3
    // heading rows the first line is row 3.
    explicit Lines(grid::GridModel& t) : m_t(t), m_next(t.rows()) {}
    // Drops the spare rows left by the doubling; a run that appended nothing ends with the
    // headings alone.
    ~Lines() { m_t.setRows(m_next); }
    int append()
    {
        const int r = m_next++;
        // Doubling keeps the resizes few: from 3 rows the first append grows the grid to 6, and
        // the next resize comes at row 6, to 12.
        if (r >= m_t.rows())
            m_t.setRows(std::max(r + 1, m_t.rows() * 2));
        return r;
    }

private:
    grid::GridModel& m_t;
    int m_next;
};

}  // namespace

void resetConsumptionTable(grid::GridModel& table)
{
    // Indexed by column, then by heading row. A group heading is made by repeating its text in
    // neighbouring columns, as 材料费 does from column 9 to 15, so the texts must stay identical to
    // merge.
    static const char16_t* const heads[22][3] = {
        {u"序号", u"序号", u"序号"},           {u"项目编码", u"项目编码", u"项目编码"}, {u"项目名称", u"项目名称", u"项目名称"},
        {u"定额编号", u"定额编号", u"定额编号"}, {u"工作内容", u"工作内容", u"工作内容"}, {u"单位", u"单位", u"单位"},
        {u"人工费", u"人工费", u"工日数量"},     {u"人工费", u"人工费", u"单价"},          {u"人工费", u"人工费", u"金额"},
        {u"材料费", u"主材", u"主材名称"},       {u"材料费", u"主材", u"单位"},           {u"材料费", u"主材", u"主材耗量"},
        {u"材料费", u"主材", u"单价"},           {u"材料费", u"主材", u"主材费"},         {u"材料费", u"辅材费", u"辅材费"},
        {u"材料费", u"材料费合计", u"材料费合计"}, {u"机械使用费", u"机械使用费", u"机械使用费"}, {u"其他", u"其他", u"其他"},
        {u"管理费", u"管理费", u"管理费"},       {u"利润", u"利润", u"利润"},             {u"综合单价", u"综合单价", u"综合单价"},
        {u"", u"", u""}};
    static constexpr int widths[22] = {500, 900, 1000, 900, 1400, 600, 800, 600, 700, 1200, 500,
                                       800, 700, 800, 800, 800, 800, 400, 800, 800, 900, 0};
    table.clear();
    table.setCols(22);
    table.setRows(3);
    table.setFixedRows(3);
    table.setFixedCols(0);
    table.setMergeCells(grid::MergeMode::Free);
    for (int c = 0; c < 22; ++c) {
        for (int r = 0; r < 3; ++r)
            table.setText(r, c, QString::fromUtf16(heads[c][r]));
        table.setColWidth(c, widths[c]);
        if (c >= 5) {
            table.setColAlignment(c, grid::Alignment::CenterCenter);
            table.setFixedAlignment(c, grid::Alignment::CenterCenter);
        }
    }
    // The headings merge across their first two rows on screen; data cells never merge.
    table.setMergeRow(0, true);
    table.setMergeRow(1, true);
}

// The first norm and the first material share their parent's line and later ones append their own.
// A bill item with two norms, the first holding three materials, takes four lines.
void buildConsumptionTable(const AnalysisSource& source, grid::GridModel& t)
{
    resetConsumptionTable(t);
    // Declared before Lines and so destroyed after it: the final trim still falls inside the
    // batch.
    grid::GridModel::BatchUpdate batch(t);
    Lines lines(t);
    const grid::GridModel& s = source.sheet();
    const double dayPrice = source.labourDayPrice();
    const grid::GridModel& m = source.materials();
    const int rows = s.rows();
    // Every row's level, read once: the walks below look at each row more than once.
    std::vector<double> levels(static_cast<size_t>(std::max(rows, 0)));
    for (int r = 0; r < rows; ++r)
        levels[static_cast<size_t>(r)] = level(s, r);
    const auto levelOf = [&levels](int r) { return levels[static_cast<size_t>(r)]; };
    // A marked material's cells, written the same on every line that names it: read and
    // formatted once. Its price is taken back from the text written, as the amount is.
    struct MaterialCells {
        bool read = false;
        QString name, unit, price;
        double priceValue = 0;
    };
    // Indexed by row of source.materials() and not resized afterwards, so the references
    // materialOf hands out stay valid.
    std::vector<MaterialCells> materialCells(static_cast<size_t>(std::max(m.rows(), 0)));
    const auto materialOf = [&](int j) -> const MaterialCells& {
        MaterialCells& c = materialCells[static_cast<size_t>(j)];
        if (!c.read) {
            c.read = true;
            c.name = m.text(j, G::Name);
            c.unit = m.text(j, G::Unit);
            c.price = N::plain(N::value(m, j, G::MarketPrice));
            c.priceValue = N::value(c.price);
        }
        return c;
    };
    const QString dayPriceText = N::plain(dayPrice);
    const QString consumptionPattern = QStringLiteral("0.00##");
    for (int i = C::FirstDataRow; i < rows; ++i) {
        if (levelOf(i) != 0)
            continue;
        const QString billCode = s.text(i, C::Code);
        if (billCode.isEmpty())
            continue;
        // Taken before the norms are looked at, so a bill item without any still shows its code,
        // name and unit price.
        int line = lines.append();
        t.setText(line, 0, s.text(i, C::Sequence));
        t.setText(line, 1, billCode);
        t.setText(line, 2, s.text(i, C::Name));
        t.setText(line, 20, s.text(i, C::UnitPrice));
        // Divisor of the consumptions below. At 0 those cells stay empty, and a marked material's
        // amount is worked out from a consumption of 0.
        const double q = N::value(s, i, C::Quantity);
        int end = i;
        while (end + 1 < rows && levelOf(end + 1) > 0)
            ++end;
        for (int k = i + 1; k <= end; ++k) {
            if (levelOf(k) != 1)
                continue;
            const QString normCode = s.text(k, C::Code);
            if (normCode.isEmpty())
                continue;
            // Tests the row, not a count of norms: if the row right after the bill item is
            // skipped, the first norm found starts a line of its own.
            if (k != i + 1)
                line = lines.append();
            // Kept because line moves on with the materials, while columns 14 and 15 are corrected
            // after them.
            const int normLine = line;
            const QString labour = s.text(k, C::CompositeLabour);
            const QString material = s.text(k, C::CompositeMaterial);
            t.setText(normLine, 3, normCode);
            t.setText(normLine, 4, s.text(k, C::Name));
            t.setText(normLine, 5, s.text(k, C::Unit));
            t.setText(normLine, 8, labour);
            t.setText(normLine, 7, dayPriceText);
            // Labour days come from the labour cost: 60 at a day price of 120 gives 0.5. A day
            // price of 0 leaves the cell empty.
            if (dayPrice != 0)
                t.setText(normLine, 6, N::format(N::value(labour) / dayPrice, consumptionPattern));
            // Both cells start from the norm's material cost; at most one is overwritten, once the
            // materials are summed.
            t.setText(normLine, 14, material);
            t.setText(normLine, 15, material);
            t.setText(normLine, 16, s.text(k, C::CompositeMachine));
            t.setText(normLine, 18, s.text(k, C::ManagementFee));
            t.setText(normLine, 19, s.text(k, C::Profit));
            double mainSum = 0, markedSum = 0;
            int last = k;
            // With no deeper rows last stays at k, which selects the marked materials instead.
            while (last + 1 <= end && levelOf(last + 1) > 1)
                ++last;
            if (last > k) {
                // The norm's own rows (its main materials) are its material lines.
                for (int c = k + 1; c <= last; ++c) {
                    if (c != k + 1)
                        line = lines.append();
                    t.setText(line, 9, s.text(c, C::Name));
                    t.setText(line, 10, s.text(c, C::Unit));
                    if (q != 0)
                        t.setText(line, 11, N::format(N::value(s, c, C::Quantity) / q, consumptionPattern));
                    t.setText(line, 12, N::plain(N::value(s, c, C::UnitPrice)));
                    // Read from the row's own cell, not multiplied from the consumption and price
                    // written beside it.
                    const double amount = N::value(s, c, C::CompositeMaterial);
                    t.setText(line, 13, N::plain(amount));
                    mainSum += amount;
                }
            } else {
                // Else the marked materials among the norm's resources. The amount is the
                // consumption times the price as both are written (a new line's cells are empty).
                int matches = 0;
                for (const ResourceGroup& g : source.groups(k, k)) {
                    for (int j : source.markedRows(MaterialKey{g.cjid, g.qflx, g.hscode, g.bak1})) {
                        // Counts across all groups of the norm, so just the first match uses the
                        // norm's own line.
                        if (++matches > 1)
                            line = lines.append();
                        const MaterialCells& mc = materialOf(j);
                        t.setText(line, 9, mc.name);
                        t.setText(line, 10, mc.unit);
                        double consumption = 0;
                        if (q != 0) {
                            // The written text is parsed back: 1 over a quantity of 3 is written
                            // 0.3333, so a price of 30 gives 9.999 before money formatting, not
                            // 10.
                            const QString text = N::format(g.number / q, consumptionPattern);
                            consumption = N::value(text);
                            t.setText(line, 11, text);
                        }
                        t.setText(line, 12, mc.price);
                        const QString amount = N::money(consumption * mc.priceValue);
                        t.setText(line, 13, amount);
                        markedSum += N::value(amount);
                    }
                }
            }
            // A norm's own material rows come on top of its material cost: 30 with rows of 12 and
            // 8 leaves 辅材费 at 30 and makes the total 50. Marked materials are already inside it:
            // 30 with 20 marked keeps the total at 30 and cuts 辅材费 to 10.
            if (mainSum != 0)
                t.setText(normLine, 15, N::plain(N::value(material) + mainSum));
            else if (markedSum != 0)
                t.setText(normLine, 14, N::money(N::value(material) - markedSum));
        }
    }
}

void resetSeparateTable(grid::GridModel& table)
{
    static const char16_t* const heads[10][2] = {
        {u"序号", u"序号"}, {u"项目编码", u"项目编码"}, {u"项目名称", u"项目名称"}, {u"单位", u"单位"},
        {u"工程量", u"工程量"}, {u"金额", u"主材费"}, {u"金额", u"安装费"}, {u"金额", u"辅材费"},
        {u"金额", u"其他费用"}, {u"金额", u"小计"}};
    static constexpr int widths[10] = {600, 1300, 3500, 600, 800, 1000, 1000, 1000, 1000, 1000};
    table.clear();
    table.setCols(10);
    table.setRows(2);
    table.setFixedRows(2);
    table.setFixedCols(1);
    table.setMergeCells(grid::MergeMode::Free);
    for (int c = 0; c < 10; ++c) {
        table.setText(0, c, QString::fromUtf16(heads[c][0]));
        table.setText(1, c, QString::fromUtf16(heads[c][1]));
        table.setColWidth(c, widths[c]);
        if (c >= 3) {
            table.setColAlignment(c, grid::Alignment::CenterCenter);
            table.setFixedAlignment(c, grid::Alignment::CenterCenter);
        }
    }
    // 金额 spans columns 5 to 9 in the top row, while the second row names each cost.
    table.setMergeRow(0, true);
}

// Splits each unit price into main material, labour plus machine, remaining material, and
// management fee plus profit. The subtotal is copied from the sheet, not added up from these
// cells.
void buildSeparateTable(const grid::GridModel& s, grid::GridModel& t)
{
    resetSeparateTable(t);
    grid::GridModel::BatchUpdate batch(t);
    Lines lines(t);
    const auto appendLine = [&lines](grid::GridModel&) { return lines.append(); };
    const int rows = s.rows();
    for (int i = C::FirstDataRow; i < rows; ++i) {
        if (s.text(i, C::Code).isEmpty() || level(s, i) != 0)
            continue;
        const int r = appendLine(t);
        t.setText(r, 0, s.text(i, C::Sequence));
        t.setText(r, 1, s.text(i, C::Code));
        t.setText(r, 2, s.text(i, C::Name));
        t.setText(r, 3, s.text(i, C::Unit));
        t.setText(r, 4, s.text(i, C::Quantity));
        t.setText(r, 6, N::plain(N::value(s, i, C::CompositeLabour) + N::value(s, i, C::CompositeMachine)));
        t.setText(r, 8, N::plain(N::value(s, i, C::ManagementFee) + N::value(s, i, C::Profit)));
        t.setText(r, 9, s.text(i, C::UnitPrice));
        // The main-material rows under the bill item, down to the next row of level 0.
        double M = 0;
        // If the next row is not deeper, the bill item has no rows of its own and the sum stays 0.
        if (i + 1 < rows && level(s, i + 1) > 0) {
            for (int k = i + 1; k < rows; ++k) {
                // The kind is tested before the level, so a row of this kind is added whatever its
                // level.
                if (N::whole(N::value(s, k, C::RowKind)) == kMainMaterialKind)
                    M += N::value(s, k, C::Amount);
                else if (level(s, k) == 0)
                    break;
            }
        }
        const double q = N::value(s, i, C::Quantity);
        // M covers the whole quantity and the other costs are per unit: 500 over a quantity of 10
        // gives 50. A quantity of 0 gives 0, and column 5 stays empty.
        const double P = q != 0 ? M / q : 0;
        if (P != 0)
            t.setText(r, 5, N::money(P));
        // Takes the main material out of the material cost so it is not shown twice: 80 with 50 of
        // main material leaves 30.
        t.setText(r, 7, N::money(N::value(s, i, C::CompositeMaterial) - P));
    }
}

}  // namespace analysis::composite

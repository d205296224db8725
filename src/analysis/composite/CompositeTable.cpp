/*
 * Writes the price analysis of each bill item as a block of rows, in one of two layouts. build
 * empties the table, walks the sheet for coded rows of level 0, settles labour class and quantity
 * for each and hands them to one BlockWriter, which finds the rows under the item and appends its
 * block. Within a block the order matters: the lines of the rows beneath come first because the
 * subtotal needs their sums, and the material lines precede the remainder worked out from them.
 * Derived amounts are largely computed from cells already written, so rounding follows the
 * displayed figures.
 */
#include "analysis/composite/CompositeTable.h"

#include "analysis/AnalysisNumbers.h"
#include "analysis/AnalysisSource.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <initializer_list>

namespace analysis::composite {

namespace C = SheetColumns;
namespace G = CJGridColumns;
namespace N = numbers;

namespace {

// The same text stands in column 1 of the material heading, the material lines and the two closing
// rows, which lets them merge downwards into one cell.
const QString kMaterialDetail = QStringLiteral("材料费明细");
// The RowKind value by which a sheet row counts as a main material.
constexpr int kMainMaterialKind = 5;

// How a row of a block shows.
enum class Sort {
    Banner,   // equal neighbours merge across the row, cells centred
    Heading,  // centred, no merging across
    Line,     // the grid's default
};

// One text for the columns first to last, both included. It is written into each of them, because
// merging works on neighbouring cells with equal text.
struct Cells {
    int first, last;
    QString text;
};

// The name up to its first line break (the whole name when there is none or it starts with one).
QString firstLine(const QString& name)
{
    // Handles both kinds of line end: in "A\r\nB" the break is at 2, steps back to 1 over the
    // carriage return and leaves "A". A name that starts with a break ends at 0 and is returned
    // whole.
    int at = static_cast<int>(name.indexOf(QLatin1Char('\n')));
    if (at > 0 && name[at - 1] == QLatin1Char('\r'))
        --at;
    return at > 0 ? name.left(at) : name;
}

// Appends blocks to a table that resetTable has prepared for the same layout: writing starts at
// row 1 and relies on the column count matching. It keeps references to the source, the options
// and the table, so these must outlive it. finish() has to follow the last block.
class BlockWriter {
public:
    BlockWriter(const AnalysisSource& source, const Options& options, grid::GridModel& table)
        : s(source.sheet()), src(source), o(options), t(table), cols(columnCount(options.layout))
    {
    }

    void block(int billRow, int labourClass, double Q);
    // Cuts the table to the rows written.
    void finish() { t.setRows(m_next); }

private:
    int append(Sort sort, std::initializer_list<Cells> cells, bool blockStart = false)
    {
        // Rows are added in growing batches and the spare ones cut at the end.
        const int r = m_next++;
        // Doubling keeps the number of resizes small: starting from 1 row, the table grows to 2,
        // 4, 8 and so on as rows are needed.
        if (r >= t.rows())
            t.setRows(std::max(r + 1, t.rows() * 2));
        for (const Cells& c : cells)
            for (int col = c.first; col <= c.last; ++col)
                t.setText(r, col, c.text);
        if (sort == Sort::Banner)
            t.setMergeRow(r, true);
        // Starts at column 1, leaving the fixed column 0 as it is.
        if (sort != Sort::Line)
            t.setCellAlignment(grid::CellRange(r, 1, r, cols - 1), grid::Alignment::CenterCenter);
        // Row data -1 marks the first row of a block; other rows are not given this mark here.
        if (blockStart)
            t.setRowData(r, -1);
        return r;
    }
    // Reads a figure back from the table being written, so what is derived from it uses the
    // rounded value on display.
    double v(int row, int col) const { return N::value(t, row, col); }
    QString bill(int col) const { return s.text(m_bill, col); }
    double billValue(int col) const { return N::value(s, m_bill, col); }
    // The quantity of a row per unit of the bill item. A content ratio other than 0 is taken over
    // as the sheet's own text; otherwise the row's quantity is divided by the bill's, so 25 under
    // a bill quantity of 100 gives 0.25. With neither available the cell stays empty.
    QString quantityPerUnit(int g, double Q) const
    {
        if (N::value(s, g, C::ContentRatio) != 0)
            return s.text(g, C::ContentRatio);
        if (Q != 0)
            return N::format(N::value(s, g, C::Quantity) / Q, QStringLiteral("0.00###"));
        return {};
    }
    bool isMainMaterial(int g) const { return N::whole(N::value(s, g, C::RowKind)) == kMainMaterialKind; }

    void table09(int labourClass, double Q);
    void fullFee(int labourClass, double Q);
    // The material lines of both tables; returns the sum of their amounts and of the provisional
    // ones (表09).
    void materialLines(double Q, double& amounts, double& provisional);

    const grid::GridModel& s;
    const AnalysisSource& src;
    const Options& o;
    grid::GridModel& t;
    const int cols;
    int m_bill = 0;
    int m_first = -1, m_last = -1;  // the rows under the bill item; none when m_first < 0
    int m_next = 1;                 // the next row to write (row 0 stays empty)
};

// Q is the bill item's quantity, 0 when the sheet holds no valid number. The bill row and the
// range found here are kept in members, which the layout methods and materialLines read.
void BlockWriter::block(int billRow, int labourClass, double Q)
{
    m_bill = billRow;
    // The rows under a bill item: everything down to the next row of level 0 (the main materials
    // of its last norm included), blank spare rows left out.
    m_first = m_last = -1;
    int r = billRow + 1;
    for (; r < s.rows(); ++r) {
        // The same level test as in build, but without the code: a level 0 row with no code also
        // ends this block, though build starts none for it.
        if (N::leading(s.text(r, C::Level)) == 0)
            break;
        // m_last moves on only at a row with some content, so blank rows at the end fall away
        // while blank ones in between stay inside the range. With the bill item in row 3, rows 4
        // and 5 filled, 6 blank and 7 of level 0, the range is 4 to 5.
        if (!(s.text(r, C::Code).isEmpty() && s.text(r, C::Name).isEmpty() && s.text(r, C::RowKind).isEmpty()))
            m_last = r;
    }
    if (m_last > billRow)
        m_first = billRow + 1;
    if (o.layout == Layout::Table09)
        table09(labourClass, Q);
    else
        fullFee(labourClass, Q);
}

void BlockWriter::materialLines(double Q, double& amounts, double& provisional)
{
    amounts = provisional = 0;
    // The resource totals are divided by Q below. With Q 0 no material is listed, main materials
    // included, and both sums stay 0, so the caller's remainder row carries the whole material
    // cost.
    if (Q == 0 || m_first < 0)
        return;
    const bool wide = o.layout == Layout::FullFee;
    // Writes one material in the columns of the layout and adds its amount to the sums; both loops
    // below go through it.
    const auto line = [&](const QString& name, const QString& unit, const QString& quantity, const QString& price,
                          bool provisionalPrice) {
        int r;
        if (wide) {
            r = append(Sort::Banner, {{1, 1, kMaterialDetail}, {3, 12, name}, {13, 13, unit}, {14, 14, quantity}, {15, 15, price}});
            // Quantity times price as they stand in the row, so a reader multiplying the two cells
            // reaches the same amount.
            const QString amount = N::money(v(r, 14) * v(r, 15));
            // The amount fills five columns so that they merge into one, but column 16 alone is
            // added to the sum.
            for (int c = 16; c <= 20; ++c)
                t.setText(r, c, amount);
            amounts += v(r, 16);
        } else {
            r = append(Sort::Banner, {{1, 1, kMaterialDetail}, {2, 6, name}, {7, 7, unit}, {8, 8, quantity}, {9, 9, price}});
            t.setText(r, 10, N::money(v(r, 8) * v(r, 9)));
            amounts += v(r, 10);
            // The provisional price and amount have columns of their own in this layout only; with
            // the wide one the provisional sum stays 0. The amount is counted in the ordinary sum
            // as well.
            if (provisionalPrice) {
                t.setText(r, 11, price);
                t.setText(r, 12, N::money(v(r, 8) * v(r, 9)));
                provisional += v(r, 12);
            }
        }
    };
    const grid::GridModel& m = src.materials();
    // Resources used by the rows of the range, grouped; number is the group's total, and dividing
    // by Q brings it to one unit of the bill item.
    for (const ResourceGroup& g : src.groups(m_first, m_last)) {
        const int r = src.markedMaterialRow(MaterialKey{g.cjid, g.qflx, g.hscode, g.bak1});
        // A resource without a marked row is not listed. Its cost is missing from amounts and
        // therefore shows up in the other-materials row.
        if (r < 0)
            continue;
        line(m.text(r, G::Name), m.text(r, G::Unit), N::format(g.number / Q, QStringLiteral("0.000##")),
             m.text(r, G::MarketPrice), N::value(m, r, G::Provisional) != 0);
    }
    // Main materials are sheet rows themselves, so name, unit, ratio and price come from the
    // sheet. The ratio is used as it stands, without dividing by Q; the materials page supplies
    // just the provisional flag.
    for (int d = m_first; d <= m_last; ++d) {
        if (!isMainMaterial(d))
            continue;
        const QString name = s.text(d, C::Name);
        const int r = src.mainMaterialRow(N::whole(N::value(s, d, C::RecordId)), name);
        if (r < 0)
            continue;
        line(name, s.text(d, C::Unit), N::format(N::value(s, d, C::ContentRatio), QStringLiteral("0.000##")),
             N::money(N::value(s, d, C::MaterialPrice)), N::value(m, r, G::Provisional) != 0);
    }
}

// The 12-column block. Unit prices stand in columns 5 to 8 and composite prices in 9 to 12, in the
// same order: labour, material, machine, management fee with profit.
void BlockWriter::table09(int labourClass, double Q)
{
    append(Sort::Banner,
           {{1, 2, QStringLiteral("项目编码")}, {3, 4, bill(C::Code)}, {5, 6, QStringLiteral("项目名称")},
            {7, 10, firstLine(bill(C::Name))}, {11, 11, QStringLiteral("计量单位")}, {12, 12, bill(C::Unit)}},
           true);
    append(Sort::Banner, {{1, 12, QStringLiteral("清单综合单价组成明细")}});
    // The first four captions are repeated in the next row so that they can merge downwards, while
    // the two price captions spread over the parts named below them.
    append(Sort::Banner, {{1, 1, QStringLiteral("定额编号")}, {2, 2, QStringLiteral("定额名称")}, {3, 3, QStringLiteral("定额单位")},
                          {4, 4, QStringLiteral("数量")}, {5, 8, QStringLiteral("单价")}, {9, 12, QStringLiteral("合价")}});
    append(Sort::Heading, {{1, 1, QStringLiteral("定额编号")}, {2, 2, QStringLiteral("定额名称")}, {3, 3, QStringLiteral("定额单位")},
                           {4, 4, QStringLiteral("数量")}, {5, 5, QStringLiteral("人工费")}, {6, 6, QStringLiteral("材料费")},
                           {7, 7, QStringLiteral("机械费")}, {8, 8, QStringLiteral("管理费和利润")}, {9, 9, QStringLiteral("人工费")},
                           {10, 10, QStringLiteral("材料费")}, {11, 11, QStringLiteral("机械费")},
                           {12, 12, QStringLiteral("管理费和利润")}});
    for (int c = 1; c <= 4; ++c)
        t.setMergeCol(c, true);

    double unpriced = 0;
    if (m_first >= 0) {
        for (int g = m_first; g <= m_last; ++g) {
            // A hidden main material loses its line but is still added to unpriced further down,
            // since the subtotal and the unpriced row need it.
            if (!(o.hideUnpriced && isMainMaterial(g))) {
                const int r = append(Sort::Line, {{1, 1, s.text(g, C::Code)}, {2, 2, s.text(g, C::Name)}, {3, 3, s.text(g, C::Unit)},
                                                  {4, 4, quantityPerUnit(g, Q)}, {5, 5, s.text(g, C::LabourPrice)},
                                                  {6, 6, s.text(g, C::MaterialPrice)}, {7, 7, s.text(g, C::MachinePrice)},
                                                  {9, 9, s.text(g, C::CompositeLabour)}, {10, 10, s.text(g, C::CompositeMaterial)},
                                                  {11, 11, s.text(g, C::CompositeMachine)}});
                // Column 12 has to be written first, as column 8 is derived from it: fee 3 and
                // profit 2 give 5, and at a quantity of 0.5 the unit figure is 10. With no
                // quantity, column 8 stays empty.
                t.setText(r, 12, N::plain(N::value(s, g, C::ManagementFee) + N::value(s, g, C::Profit)));
                const double n = N::leading(t.text(r, 4));
                if (n != 0)
                    t.setText(r, 8, N::money(v(r, 12) / n));
            }
            if (isMainMaterial(g))
                unpriced += N::value(s, g, C::CompositeMaterial);
        }
    }
    // With main materials hidden, their cost is taken out of the material subtotal: a bill figure
    // of 120 with 30 unpriced shows 90 here and 30 in the next row.
    append(Sort::Banner, {{1, 2, QStringLiteral("人工单价")}, {3, 8, QStringLiteral("小计")}, {9, 9, bill(C::CompositeLabour)},
                          {10, 10, o.hideUnpriced ? N::money(billValue(C::CompositeMaterial) - unpriced) : bill(C::CompositeMaterial)},
                          {11, 11, bill(C::CompositeMachine)},
                          {12, 12, N::plain(billValue(C::ManagementFee) + billValue(C::Profit))}});
    append(Sort::Banner, {{1, 2, QStringLiteral("综合工日") + N::plain(src.labourPrice(labourClass)) + QStringLiteral("元/工日")},
                          {3, 8, QStringLiteral("未计价材料费")}, {9, 12, N::plain(unpriced)}});
    append(Sort::Banner, {{1, 8, QStringLiteral("清单项目综合单价")}, {9, 12, bill(C::UnitPrice)}});
    append(Sort::Banner, {{1, 1, kMaterialDetail}, {2, 6, QStringLiteral("主要材料名称、规格、型号")}, {7, 7, QStringLiteral("单位")},
                          {8, 8, QStringLiteral("数量")}, {9, 9, QStringLiteral("单价(元)")}, {10, 10, QStringLiteral("合价(元)")},
                          {11, 11, QStringLiteral("暂估单价(元)")}, {12, 12, QStringLiteral("暂估合价(元)")}});
    double amounts = 0, provisional = 0;
    // Appends the material lines at this point of the block and returns the sums for the two rows
    // below.
    materialLines(Q, amounts, provisional);
    // What the listed materials do not explain: a material cost of 100 with 85 listed leaves 15.
    append(Sort::Banner, {{1, 1, kMaterialDetail}, {2, 8, QStringLiteral("其他材料费")}, {9, 9, QStringLiteral("-")},
                          {10, 10, N::money(billValue(C::CompositeMaterial) - amounts)}, {11, 11, QStringLiteral("-")}});
    append(Sort::Banner, {{1, 1, kMaterialDetail}, {2, 8, QStringLiteral("材料费小计")}, {9, 9, QStringLiteral("-")},
                          {10, 10, bill(C::CompositeMaterial)}, {11, 11, QStringLiteral("-")}, {12, 12, N::money(provisional)}});
}

// The 20-column block. It follows the same sequence as the other layout, but fee and tax are
// computed here from the rates in the options, and the closing price is summed from the lines
// written.
void BlockWriter::fullFee(int labourClass, double Q)
{
    append(Sort::Banner,
           {{1, 2, QStringLiteral("项目编码")}, {3, 4, bill(C::Code)}, {5, 6, QStringLiteral("项目名称")},
            {7, 14, firstLine(bill(C::Name))}, {15, 16, QStringLiteral("计量单位")}, {17, 20, bill(C::Unit)}},
           true);
    append(Sort::Banner, {{1, 20, QStringLiteral("清单综合单价组成明细")}});
    append(Sort::Banner, {{1, 1, QStringLiteral("定额编号")}, {2, 2, QStringLiteral("定额名称")}, {3, 3, QStringLiteral("定额单位")},
                          {4, 4, QStringLiteral("数量")}, {5, 12, QStringLiteral("单价")}, {13, 20, QStringLiteral("合价")}});
    {
        static const QString parts[] = {QStringLiteral("人工费"), QStringLiteral("材料费"), QStringLiteral("机械费"),
                                        QStringLiteral("其他"),   QStringLiteral("管理费"), QStringLiteral("利润"),
                                        QStringLiteral("规费"),   QStringLiteral("税金")};
        const int r = append(Sort::Heading, {{1, 1, QStringLiteral("定额编号")}, {2, 2, QStringLiteral("定额名称")},
                                             {3, 3, QStringLiteral("定额单位")}, {4, 4, QStringLiteral("数量")}});
        // Unit prices take columns 5 to 12 and composite prices 13 to 20, so a part's two columns
        // are 8 apart; the division further down relies on this.
        for (int i = 0; i < 8; ++i) {
            t.setText(r, 5 + i, parts[i]);
            t.setText(r, 13 + i, parts[i]);
        }
    }
    for (int c = 1; c <= 4; ++c)
        t.setMergeCol(c, true);

    double fees = 0, taxes = 0, price = 0, unpriced = 0;
    if (m_first >= 0) {
        for (int g = m_first; g <= m_last; ++g) {
            // fees, taxes and price grow inside this branch, so a hidden main material adds to
            // none of them and counts in unpriced alone.
            if (!(o.hideUnpriced && isMainMaterial(g))) {
                const int r = append(Sort::Line, {{1, 1, s.text(g, C::Code)}, {2, 2, s.text(g, C::Name)}, {3, 3, s.text(g, C::Unit)},
                                                  {4, 4, quantityPerUnit(g, Q)}, {5, 5, s.text(g, C::LabourPrice)},
                                                  {6, 6, s.text(g, C::MaterialPrice)}, {7, 7, s.text(g, C::MachinePrice)},
                                                  {13, 13, s.text(g, C::CompositeLabour)}, {14, 14, s.text(g, C::CompositeMaterial)},
                                                  {15, 15, s.text(g, C::CompositeMachine)}, {17, 17, s.text(g, C::ManagementFee)},
                                                  {18, 18, s.text(g, C::Profit)}});
                // S is the composite price before fee and tax, and tax is charged on the fee too.
                // With S 100, a fee rate of 0.05 and a tax rate of 0.1, the fee is 5, the tax 10.5
                // and the row adds 115.5 to the price.
                double S = 0;
                for (int c = 13; c <= 18; ++c)
                    S += v(r, c);
                t.setText(r, 19, N::money(S * o.feeRate));
                const double G = v(r, 19);
                t.setText(r, 20, N::money((S + G) * o.taxRate));
                const double T = v(r, 20);
                const double n = N::leading(t.text(r, 4));
                // Columns 5 to 7 come from the sheet; 9 to 12 are derived by dividing columns 17
                // to 20 by the quantity shown, so those four must be written by now.
                if (n != 0)
                    for (int c = 9; c <= 12; ++c)
                        t.setText(r, c, N::money(v(r, c + 8) / n));
                fees += G;
                taxes += T;
                price += S + G + T;
            }
            if (isMainMaterial(g))
                unpriced += N::value(s, g, C::CompositeMaterial);
        }
    }
    append(Sort::Banner, {{1, 2, QStringLiteral("人工单价")}, {3, 12, QStringLiteral("小计")}, {13, 13, bill(C::CompositeLabour)},
                          {14, 14, o.hideUnpriced ? N::money(billValue(C::CompositeMaterial) - unpriced) : bill(C::CompositeMaterial)},
                          {15, 15, bill(C::CompositeMachine)}, {17, 17, N::plain(billValue(C::ManagementFee))},
                          {18, 18, N::plain(billValue(C::Profit))}, {19, 19, N::money(fees)}, {20, 20, N::money(taxes)}});
    append(Sort::Banner, {{1, 2, QStringLiteral("综合工日") + N::plain(src.labourPrice(labourClass)) + QStringLiteral("元/工日")},
                          {3, 12, QStringLiteral("未计价材料费")}, {13, 20, N::plain(unpriced)}});
    // The sum of the lines above, not the sheet's unit price; with no rows under the bill item it
    // is 0.
    append(Sort::Banner, {{1, 12, QStringLiteral("清单项目综合单价")}, {13, 20, N::money(price)}});
    append(Sort::Banner, {{1, 1, kMaterialDetail}, {3, 12, QStringLiteral("主要材料名称、规格、型号")}, {13, 13, QStringLiteral("单位")},
                          {14, 14, QStringLiteral("数量")}, {15, 15, QStringLiteral("单价(元)")}, {16, 20, QStringLiteral("合价(元)")}});
    double amounts = 0, provisional = 0;
    materialLines(Q, amounts, provisional);
    append(Sort::Banner, {{1, 1, kMaterialDetail}, {3, 15, QStringLiteral("其他材料费")},
                          {16, 20, N::money(billValue(C::CompositeMaterial) - amounts)}});
    append(Sort::Banner, {{1, 1, kMaterialDetail}, {3, 15, QStringLiteral("材料费小计")}, {16, 20, bill(C::CompositeMaterial)}});
}

}  // namespace

// Counts the fixed column 0 as well, so the last usable columns are 12 and 20, the ends of the
// widest banners.
int columnCount(Layout layout)
{
    return layout == Layout::Table09 ? 13 : 21;
}

// Leaves the table with the empty fixed row 0 alone, from which BlockWriter goes on at row 1.
void resetTable(grid::GridModel& table, Layout layout)
{
    table.clear();
    table.setCols(columnCount(layout));
    table.setRows(1);
    table.setFixedRows(1);
    table.setFixedCols(1);
    // The writer's merge marks on rows and columns go with this mode; its repeated texts are laid
    // out for it.
    table.setMergeCells(grid::MergeMode::Free);
    if (layout == Layout::Table09) {
        static constexpr int widths[] = {100, 1000, 3000, 900, 1000, 1000, 1000, 1000, 1200, 1000, 1000, 1200, 1200};
        for (int c = 0; c < 13; ++c)
            table.setColWidth(c, widths[c]);
    } else {
        table.setColWidth(0, 100);
        table.setColWidth(1, 900);
        table.setColWidth(2, 2000);
        for (int c = 3; c < 21; ++c)
            table.setColWidth(c, 680);
    }
}

// Reads the labour class from the start of the code, testing the forms in this order: 02 gives 2,
// 补03 gives 3, a letter A to E before B gives its place (CB gives 3), and two digits after an S in
// second place count as they are (AS04 gives 4). Any other form keeps the previous item's class.
int labourClass(const QString& code, int previous, Layout layout)
{
    const QChar c1 = code.size() > 0 ? code[0] : QChar();
    const QChar c2 = code.size() > 1 ? code[1] : QChar();
    int n = previous;
    if (c1 == QLatin1Char('0'))
        n = static_cast<int>(N::whole(N::leading(code.mid(0, 2))));
    else if (c1 == QChar(u'补'))
        n = static_cast<int>(N::whole(N::leading(code.mid(1, 2))));
    else if (c2 == QLatin1Char('B')) {
        static const QString letters = QStringLiteral("ABCDE");
        const int at = static_cast<int>(letters.indexOf(c1));
        // An unlisted letter before B resets the class to 1 in the full-fee layout, while the
        // other layout keeps the previous one.
        if (at >= 0 && !c1.isNull())
            n = at + 1;
        else if (layout == Layout::FullFee)
            n = 1;
    } else if (c2.toUpper() == QLatin1Char('S'))
        n = static_cast<int>(N::whole(N::leading(code.mid(2, 2))));
    // The range is 1 to 6. Anything outside becomes 1, which also covers the 0 that build starts
    // with when the first code has no known form.
    return n < 1 || n > 6 ? 1 : n;
}

Outcome build(const AnalysisSource& source, const Options& options, grid::GridModel& table)
{
    Outcome out;
    // Must come before the writer is used, with the same layout: it sets the column count and
    // drops the rows of an earlier run.
    resetTable(table, options.layout);
    grid::GridModel::BatchUpdate batch(table);
    const grid::GridModel& s = source.sheet();
    BlockWriter writer(source, options, table);
    int labour = 0;  // every run starts afresh
    for (int r = C::FirstDataRow; r < s.rows(); ++r) {
        // Level 0 with a code makes a bill item; all other rows are reached through the block of
        // the item above them.
        if (N::leading(s.text(r, C::Level)) != 0 || s.text(r, C::Code).isEmpty())
            continue;
        // The result is carried to the next item, already limited to its range, so the order of
        // the sheet's rows matters.
        labour = labourClass(s.text(r, C::Code), labour, options.layout);
        const std::optional<double> Q = N::strict(s.text(r, C::Quantity));
        // A missing or malformed quantity does not stop the run: the row is noted for the message
        // and its block is written with quantity 0.
        if (!Q)
            out.badQuantityRows.append(r);
        writer.block(r, labour, Q.value_or(0));
        ++out.billItems;
    }
    // Cuts the spare rows left by the doubling; with no bill item at all, row 0 alone remains.
    writer.finish();
    return out;
}

// The rows are looked up in the sheet again for their codes, so it must be the sheet the analysis
// ran on, unchanged since. No rows give an empty text.
QString badQuantityText(const grid::GridModel& sheet, const QList<int>& rows)
{
    if (rows.isEmpty())
        return {};
    QStringList names;
    for (int r : rows)
        names << QStringLiteral("第%1行 %2").arg(r).arg(sheet.text(r, C::Code));
    return QStringLiteral("以下清单项目的工程量为空或不是数字，按工程量0分析：\n") + names.join(QLatin1Char('\n'));
}

}  // namespace analysis::composite

/*
 * Turns a priced full-fee table into a printable analysis, one block of rows for each table row
 * that has a code. A block holds the item's heading, labour, material and machine groups with
 * their resource lines, then the measure, management, regulatory, tax and full-price rows. The fee
 * figures are copied from the table, while the resource lines come from the analysis source, found
 * through row positions kept in the table's last column. Rows are only ever appended, so the order
 * of the calls is the order on the page.
 */
#include "analysis/fullfee/FullFeeStyleTwo.h"

#include "analysis/AnalysisNumbers.h"
#include "analysis/AnalysisSource.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <vector>

namespace analysis::fullfee {

namespace {

namespace T = StyleTwoColumns;
namespace G = CJGridColumns;
using numbers::leading;

// `number` is the resource's quantity for the whole item; writeGroups divides it down to one unit.
struct Line {
    QString name, unit, kind;
    double number = 0, price = 0;
};

int append(grid::GridModel& g)
{
    const int r = g.rows();
    g.setRows(r + 1);
    return r;
}

// Unit, quantity and price stay blank on such a row.
void sumRow(grid::GridModel& g, const char* numeral, const QString& caption, double amount)
{
    const int r = append(g);
    g.setText(r, T::Number, QString::fromUtf8(numeral));
    g.setText(r, T::Name, caption);
    g.setText(r, T::Amount, numbers::money(amount));
}

// The group amounts are the parts passed in, not sums of the lines below them, so rounded or
// left-out lines can make the two differ.
void writeGroups(grid::GridModel& g, const std::vector<Line>& lines, double q, double labour, double material, double machine)
{
    struct Group {
        const char* numeral;
        const char* caption;
        double part;
        int kind;  // 0 labour, 1 material, 2 machine
    } groups[] = {{"一", "人工费", labour, 0}, {"二", "材料费", material, 1}, {"三", "机械费", machine, 2}};
    // AA is labour and AD machine; any other code, an empty one included, counts as material, so a
    // line lands in exactly one group.
    const auto kindOf = [](const QString& k) { return k == QLatin1String("AA") ? 0 : k == QLatin1String("AD") ? 2 : 1; };
    for (const Group& group : groups) {
        sumRow(g, group.numeral, QString::fromUtf8(group.caption), group.part);
        int n = 0;
        for (const Line& l : lines) {
            if (kindOf(l.kind) != group.kind)
                continue;
            const int r = append(g);
            g.setText(r, T::Number, QString::number(++n));
            g.setText(r, T::Name, l.name);
            g.setText(r, T::Unit, l.unit);
            // A zero item quantity leaves the cell blank instead of dividing. Number 10 over
            // quantity 3 shows 3.3333, and at price 3 the amount starts from 9.9999, not 10.
            if (q != 0)
                g.setText(r, T::Quantity, numbers::format(l.number / q, QStringLiteral("0.00##")));
            g.setText(r, T::Price, numbers::money(l.price));
            // The amount of the figures as shown.
            g.setText(r, T::Amount, numbers::money(leading(g.text(r, T::Quantity)) * leading(g.text(r, T::Price))));
        }
    }
}

}  // namespace

// `out` is cleared before `table` is read, so the two must be different grids.
void CreatQFJYS2(const grid::GridModel& table, int lastNamedRow, const AnalysisSource& source, grid::GridModel& out)
{
    out = grid::GridModel();
    out.setCols(T::Count);
    out.setRows(1);
    const int widths[T::Count] = {300, 1300, 3300, 900, 1200, 1200, 1300};
    for (int c = 0; c < T::Count; ++c) {
        out.setColWidth(c, widths[c]);
        if (c > 0)
            out.setColAlignment(c, c == T::Name ? grid::Alignment::LeftCenter : grid::Alignment::CenterCenter);
    }
    out.setMergeCells(grid::MergeMode::Free);
    if (table.rows() < 2)
        return;
    grid::GridModel::BatchUpdate batch(out);
    const int lastCol = table.cols() - 1;
    const grid::GridModel& materials = source.materials();
    // A column the table doesn't have reads as 0.
    const auto num = [&](int r, int c) { return c < table.cols() ? leading(table.text(r, c)) : 0.0; };
    for (int r = 1; r < table.rows(); ++r) {
        if (table.text(r, SheetColumns::Code).isEmpty())
            continue;
        const double q = num(r, SheetColumns::Quantity);
        // Indexed by the table's own column numbers; 16 to 19 add up to the direct cost.
        double P[24] = {};
        for (int c = 16; c <= 23; ++c)
            P[c] = num(r, c);
        const double direct = P[16] + P[17] + P[18] + P[19];

        int a = append(out);
        out.setRowData(a, kBlockStart);
        out.setMergeRow(a, true);
        out.setText(a, T::Number, QStringLiteral("项目编码"));
        // The same text in each cell lets free merging join them into one.
        for (int c = T::Name; c <= T::Amount; ++c)
            out.setText(a, c, QStringLiteral("清单项目名称及特征"));
        const int b = append(out);
        out.setMergeRow(b, true);
        out.setText(b, T::Number, table.text(r, SheetColumns::Code));
        for (int c = T::Name; c <= T::Amount; ++c)
            out.setText(b, c, table.text(r, SheetColumns::Name));
        const int h = append(out);
        const char* heads[] = {"序号", "项目名称", "单位", "数量", "单价", "合价"};
        for (int c = T::Number; c <= T::Amount; ++c)
            out.setText(h, c, QString::fromUtf8(heads[c - 1]));

        const long lower = numbers::whole(num(r, lastCol));
        // The next row's position closes this row's range, even if that row has no code and gets
        // no block. Positions 5 and 9 ask for groups 6 to 8; a zero or no next row falls back to
        // lastNamedRow.
        long upper = r + 1 < table.rows() ? numbers::whole(num(r + 1, lastCol)) : 0;
        if (upper == 0)
            upper = lastNamedRow;
        std::vector<Line> lines;
        if (lower > 0 && materials.rows() >= 2)
            for (const ResourceGroup& res : source.groups(int(lower) + 1, int(upper) - 1)) {
                const int m = source.materialRow(MaterialKey{res.cjid, res.qflx, res.hscode, res.bak1});
                // A resource without a material row gets no line, though its cost remains in the
                // group amount.
                if (m < 0)
                    continue;
                lines.push_back({materials.text(m, G::Name), materials.text(m, G::Unit), materials.text(m, G::KindCode), res.number,
                                 leading(materials.text(m, G::MarketPrice))});
            }
        writeGroups(out, lines, q, P[16], P[17], P[18]);
        sumRow(out, "四", QStringLiteral("措施费"), P[19]);
        sumRow(out, "五", QStringLiteral("直接费合计"), direct);
        sumRow(out, "六", QStringLiteral("管理费、利润"), P[20]);
        sumRow(out, "七", QStringLiteral("规费"), P[21]);
        sumRow(out, "八", QStringLiteral("税金"), P[22]);
        // Taken from the table rather than added up from the rows above.
        sumRow(out, "九", QStringLiteral("全费用综合单价"), P[23]);
    }
}

office::GridToExcelSettings styleTwoSettings(const QString& unitWorkName)
{
    office::GridToExcelSettings s;
    s.landscape = false;
    s.pageBreaks = true;
    s.alignment = false;
    s.setRowHeight(20);
    s.title = kStyleTwoTitle;
    s.headerLeft = QStringLiteral("工程名称:") + unitWorkName;
    // &P and &N are Excel's header codes for the page number and the page count.
    s.headerRight = QStringLiteral("第&P页共&N页");
    return s;
}

}  // namespace analysis::fullfee

/*
 * Turns the sub-item sheet and its analysed resources into a flat price table, one block of lines
 * per bill item. build() lets Builder collect the lines in memory first, then resets the table and
 * copies them in. Builder finds the rows belonging to each coded level-0 row and sends them to one
 * of two layouts: formats One and Three group resources over the whole item, while format Two goes
 * row by row and can merge equal codes. Both divide consumption by the bill quantity, so items
 * without a quantity get no resource lines.
 */
#include "analysis/resources/ResourceTables.h"

#include "analysis/AnalysisNumbers.h"
#include "analysis/AnalysisSource.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <QHash>

#include <array>
#include <vector>

namespace analysis::resources {

namespace C = SheetColumns;
namespace G = CJGridColumns;
namespace N = numbers;

namespace {

const QString kPerUnit = QStringLiteral("0.000#");

// The cells are indexed by the table's own column numbers, so build() can copy them straight
// across.
struct Line {
    std::array<QString, Cols::Amount + 1> c;
    bool absorbed = false;  // merged into an earlier line of the same code (格式二)
};

// The rows of one bill item: its level-1 rows first..last (none when first < 0) and every row
// under it up to the next row of level 0, the main materials of its last norm included.
struct Bill {
    int row = 0;
    int first = -1, last = -1;
    int end = 0;  // the row after its last one
    double quantity = 0;
};

// Made for a single run. It keeps references to the source, its sheet and the options, which must
// outlive it.
class Builder {
public:
    Builder(const AnalysisSource& source, const Options& options) : src(source), s(source.sheet()), o(options) {}

    std::vector<Line> run()
    {
        for (int r = C::FirstDataRow; r < s.rows();) {
            // Level-0 rows without a code are passed over, and so are any rows under them until
            // the next coded level-0 row.
            if (level(r) != 0 || s.text(r, C::Code).isEmpty()) {
                ++r;
                continue;
            }
            const Bill b = billAt(r);
            if (o.format == Format::Two)
                formatTwo(b);
            else
                formatOneOrThree(b);
            // Jumps to the row that ended the item, which is looked at next and may start another.
            r = b.end;
        }
        // m_lines is a member, so it is moved explicitly to avoid copying every line; the builder
        // is empty afterwards.
        return std::move(m_lines);
    }

private:
    double level(int r) const { return N::value(s, r, C::Level); }
    QString cell(int r, int c) const { return s.text(r, c); }

    Bill billAt(int r) const
    {
        Bill b;
        b.row = r;
        b.quantity = N::value(s, r, C::Quantity);
        int e = r + 1;
        // Rows after the last norm still belong to the item, so end can lie well beyond last + 1.
        // If rows 6 and 8 have level 1, row 9 has level 2 and row 10 has level 0, then first is 6,
        // last is 8 and end is 10.
        for (; e < s.rows(); ++e) {
            const double l = level(e);
            if (l == 0)
                break;
            if (l == 1) {
                if (b.first < 0)
                    b.first = e;
                b.last = e;
            }
        }
        b.end = e;
        return b;
    }

    // The reference holds only until the next add(), since the vector may move its elements when
    // it grows.
    Line& add()
    {
        m_lines.emplace_back();
        return m_lines.back();
    }

    // AddCJRow: a resource line from the materials grid, or nothing when its key is not there.
    // Without `amount` its amount is left to the merge, which computes every amount anew.
    void resourceLine(double ratio, const MaterialKey& key, bool amount = true)
    {
        const grid::GridModel& m = src.materials();
        if (m.rows() < 2)
            return;
        const int p = src.materialRow(key);
        if (p < 0)
            return;
        // A material's cells are read once however many lines take it.
        if (m_materials.empty())
            m_materials.resize(static_cast<size_t>(m.rows()));
        Material& x = m_materials[static_cast<size_t>(p)];
        if (!x.read) {
            x = {m.text(p, G::Code), m.text(p, G::Name), m.text(p, G::Unit), m.text(p, G::MarketPrice), 0, true};
            x.priceValue = N::value(x.price);
        }
        Line& l = add();
        l.c[Cols::Code] = x.code;
        l.c[Cols::Name] = x.name;
        l.c[Cols::Unit] = x.unit;
        // The quantity is shown with at most four decimals, while the amount below uses the
        // unrounded ratio. A ratio of 0.12344 at a price of 1000 shows 0.1234 but gives 123.44.
        l.c[Cols::Quantity] = N::format(ratio, kPerUnit);
        l.c[Cols::Price] = x.price;
        if (amount)
            l.c[Cols::Amount] = N::money(x.priceValue * ratio);
    }

    // The main materials of a bill item: every level-2 row under it, its last norm's too.
    void mainMaterialLines(const Bill& b, bool amount = true)
    {
        // Runs to b.end and not to b.last, because the materials of the last norm lie below it.
        for (int m = b.row + 1; m < b.end; ++m) {
            if (level(m) != 2)
                continue;
            Line& l = add();
            l.c[Cols::Code] = cell(m, C::Code);
            l.c[Cols::Name] = cell(m, C::Name);
            l.c[Cols::Unit] = cell(m, C::Unit);
            l.c[Cols::Quantity] = N::format(N::value(s, m, C::Quantity) / b.quantity, kPerUnit);
            l.c[Cols::Price] = cell(m, C::UnitPrice);
            if (amount)
                l.c[Cols::Amount] = N::money(N::value(l.c[Cols::Quantity]) * N::value(l.c[Cols::Price]));
        }
    }

    // The label goes into the code column and the figure into the price column; quantity and
    // amount stay empty.
    void closing(const QString& label, const QString& value)
    {
        Line& l = add();
        l.c[Cols::Code] = label;
        l.c[Cols::Price] = value;
    }

    void formatOneOrThree(const Bill& b)
    {
        {
            Line& a = add();
            a.c[Cols::Number] = cell(b.row, C::Sequence);
            a.c[Cols::Name] = QStringLiteral("清单项目编码");
            a.c[Cols::Quantity] = cell(b.row, C::Code);
        }
        {
            Line& l = add();
            l.c[Cols::Name] = cell(b.row, C::Name);
            if (b.first >= 0) {
                QString codes;
                // The range can contain level-2 rows between the norms, so the level is checked
                // again. Each code is followed by a semicolon, the last one included.
                for (int r = b.first; r <= b.last; ++r)
                    if (level(r) == 1)
                        codes += cell(r, C::Code) + QLatin1Char(';');
                l.c[Cols::Quantity] = codes;
            }
        }
        {
            Line& l = add();
            l.c[Cols::Name] = QStringLiteral("名称");
            l.c[Cols::Unit] = QStringLiteral("单位");
            l.c[Cols::Quantity] = QStringLiteral("数量");
            l.c[Cols::Price] = QStringLiteral("价格");
        }
        // Guards the divisions. An item with quantity zero still gets its heading and closing
        // lines.
        if (b.quantity != 0) {
            if (b.first >= 0)
                for (const ResourceGroup& g : src.groups(b.first, b.last))
                    resourceLine(g.number / b.quantity, {g.cjid, g.qflx, g.hscode, g.bak1});
            mainMaterialLines(b);
        }
        closing(QStringLiteral("管理费"), cell(b.row, C::ManagementFee));
        closing(QStringLiteral("利润"), cell(b.row, C::Profit));
        if (o.format == Format::One) {
            closing(QStringLiteral("综合单价"), cell(b.row, C::CompositePrice));
            return;
        }
        // Each figure taken to two decimals as written, then read back.
        const auto cents = [](double x) { return N::value(N::money(x)); };
        const double c = N::value(s, b.row, C::CompositePrice);
        const double fees = cents(c * o.feeRate / 100);
        const double social = cents(c * o.socialRate / 100);
        // Tax is charged on the price with the fees already added, so fees must be computed first.
        // With c = 100 and rates of 5, 2 and 10, fees are 5, social is 2 and tax is 105 * 10% =
        // 10.5.
        const double tax = cents((c + fees) * o.taxRate / 100);
        closing(QStringLiteral("规费"), N::plain(fees));
        closing(QStringLiteral("税金"), N::plain(tax));
        // The social part gets no line of its own and is subtracted here: 100 + 5 + 10.5 - 2 gives
        // 113.50.
        closing(QStringLiteral("综合单价"), N::money(c + fees + tax - social));
    }

    void formatTwo(const Bill& b)
    {
        // Remembered as an index, because a reference to the heading line would not survive the
        // lines added after it. Its amount is filled in last.
        const size_t head = m_lines.size();
        {
            Line& l = add();
            l.c[Cols::Number] = cell(b.row, C::Sequence);
            l.c[Cols::Code] = cell(b.row, C::Code);
            l.c[Cols::Name] = cell(b.row, C::Name);
            l.c[Cols::Unit] = cell(b.row, C::Unit);
            l.c[Cols::Price] = cell(b.row, C::UnitPrice);
        }
        if (b.quantity != 0) {
            // One line per record of the bill's rows of this sheet, norm by norm.
            if (b.first >= 0)
                for (int d = b.first; d <= b.last; ++d)
                    for (const ResourceGroup& g : src.records(d))
                        resourceLine(g.number / b.quantity, {g.cjid, g.qflx, g.hscode, g.bak1}, !o.merge);
            mainMaterialLines(b, !o.merge);
        }
        if (o.merge) {
            // Equal codes under one bill item: the first line takes the summed quantity and keeps its
            // price; every line's quantity shows plain and its amount is computed from it.
            QHash<QString, size_t> firstOfCode;
            // One slot for each line after the heading, offset by head + 1. Slots of absorbed
            // lines stay 0 and are not read.
            std::vector<double> quantity(m_lines.size() - head - 1, 0);
            for (size_t i = head + 1; i < m_lines.size(); ++i) {
                Line& l = m_lines[i];
                const auto it = firstOfCode.constFind(l.c[Cols::Code]);
                if (it == firstOfCode.constEnd()) {
                    firstOfCode.insert(l.c[Cols::Code], i);
                    quantity[i - head - 1] = N::value(l.c[Cols::Quantity]);
                } else {
                    // Adds the quantities as written, not the original ratios. Main materials take
                    // part too, so one that shares a code with a resource line is folded into it.
                    quantity[*it - head - 1] += N::value(l.c[Cols::Quantity]);
                    l.absorbed = true;
                }
            }
            for (size_t i = head + 1; i < m_lines.size(); ++i) {
                Line& l = m_lines[i];
                if (l.absorbed)
                    continue;
                const double q = quantity[i - head - 1];
                l.c[Cols::Quantity] = N::plain(q);
                // Two lines of 0.333 and 0.667 at a price of 6 become one line with quantity 1 and
                // amount 6.00. Amounts wait until now because every quantity must be complete
                // first.
                l.c[Cols::Amount] = N::money(N::value(l.c[Cols::Price]) * q);
            }
        }
        double total = 0;
        // Closes the gaps left by absorbed lines in place, keeping the order. kept never runs
        // ahead of i, so no unread line is overwritten.
        size_t kept = head + 1;
        for (size_t i = head + 1; i < m_lines.size(); ++i) {
            if (m_lines[i].absorbed)
                continue;
            // Sums the amounts as written, so the heading's figure agrees with the lines below it.
            total += N::value(m_lines[i].c[Cols::Amount]);
            // Skips moving a line onto itself, which could leave its texts empty.
            if (kept != i)
                m_lines[kept] = std::move(m_lines[i]);
            ++kept;
        }
        m_lines.resize(kept);
        m_lines[head].c[Cols::Amount] = N::money(total);
    }

    // Cells of one material row, kept because the same material can be used by many bill items.
    // read tells a filled entry from an untouched one.
    struct Material {
        QString code, name, unit, price;
        double priceValue = 0;
        bool read = false;
    };

    const AnalysisSource& src;
    const grid::GridModel& s;
    const Options& o;
    std::vector<Line> m_lines;
    std::vector<Material> m_materials;  // by row of the materials grid, filled as lines take them
};

}  // namespace

QString noRecordsText()
{
    return QStringLiteral("工料分析的结果中没有分部分项的材机记录，格式二没有生成。请先进行工料分析。");
}

// Empties the table and sets up its caption row and columns, so it has to run before rows are
// filled in.
void InitVsfData(grid::GridModel& t)
{
    t.clear();
    t.setCols(Cols::Count);
    t.setRows(1);
    t.setFixedRows(1);
    t.setFixedCols(1);
    using A = grid::Alignment;
    struct Column {
        const char16_t* caption;
        int width;
        A align;
    };
    static constexpr Column columns[] = {
        {u"", 300, A::LeftCenter},          {u"序号", 600, A::CenterCenter}, {u"项目编码", 1300, A::LeftCenter},
        {u"项目名称", 4000, A::LeftCenter}, {u"单位", 900, A::CenterCenter}, {u"数量", 1200, A::RightCenter},
        {u"单价", 1200, A::RightCenter},    {u"金额", 1200, A::RightCenter},
    };
    for (int c = 0; c < Cols::Count; ++c) {
        // Columns beyond the eight described ones get width 0, so they exist without being seen.
        if (c < static_cast<int>(std::size(columns))) {
            t.setText(0, c, QString::fromUtf16(columns[c].caption));
            t.setColWidth(c, columns[c].width);
            t.setColAlignment(c, columns[c].align);
            t.setFixedAlignment(c, A::CenterCenter);
        } else {
            t.setColWidth(c, 0);
        }
    }
}

bool build(const AnalysisSource& source, const Options& options, grid::GridModel& table, QString* message)
{
    // Only format Two depends on the stored records. The refusal comes before the table is
    // touched, so the caller keeps what it had.
    if (options.format == Format::Two && source.recordCount() == 0) {
        if (message)
            *message = noRecordsText();
        return false;
    }
    // The lines are complete before InitVsfData clears the table.
    const std::vector<Line> lines = Builder(source, options).run();
    InitVsfData(table);
    grid::GridModel::BatchUpdate batch(table);
    // One row for the captions plus one for each line; the rows must exist before their texts are
    // set.
    table.setRows(1 + static_cast<int>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const int r = 1 + static_cast<int>(i);
        // Empty cells can be skipped because the table has just been cleared.
        for (int c = Cols::Number; c <= Cols::Amount; ++c)
            if (!lines[i].c[static_cast<size_t>(c)].isEmpty())
                table.setText(r, c, lines[i].c[static_cast<size_t>(c)]);
    }
    return true;
}

}  // namespace analysis::resources

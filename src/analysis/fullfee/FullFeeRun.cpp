/*
 * Computes full-fee prices for the sub-item sheet in two ways: CreatQFJByQD prices the bill rows,
 * CreatQFJByDE the norm rows. Both work on a copy of the sheet in the result, turn a row into
 * lettered fee bases, evaluate a fee sheet on them, write price and amount back and then fill the
 * total rows. Their inputs are prepared earlier: LoadFYinfo reads one fee sheet, LoadDEFYinfo
 * files the class sheets into numbered slots, and LoadCSFL and LoadQFRate fill the rate tables of
 * the bill run. A run that fails returns early with a message for the user, possibly with a
 * half-written table, so the table counts only when ok is set.
 */
#include "analysis/fullfee/FullFeeRun.h"

#include "analysis/AnalysisNumbers.h"
#include "editor/fees/FeeTab.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridCells.h"

#include <QCollator>

#include <algorithm>
#include <span>

namespace analysis::fullfee {

namespace {

namespace S = SheetColumns;
namespace F = FullFeeColumns;
using numbers::leading;

// A cell's leading number, read without a string of its own: the runs read every row's figures.
double num(const grid::GridModel& g, int row, int col)
{
    // A column past the table's width reads as 0, so callers may ask for the late columns of a
    // narrow sheet without testing first. The row is not tested.
    grid::TextBuffer buffer;
    return col < g.cols() ? leading(grid::textView(g, row, col, buffer)) : 0.0;
}
long whole(const grid::GridModel& g, int row, int col) { return numbers::whole(num(g, row, col)); }

QString amountText(double value, const QString& format) { return numbers::format(value, format); }

// Letters of the fee bases: A is 0, T is 19.
constexpr int letter(char c) { return c - 'A'; }

// Why a fee sheet could not be evaluated, in the user's words.
QString failureText(const fees::FeeSheetRun& run)
{
    using fees::FeeFailure;
    switch (run.failure) {
    case FeeFailure::ZFormula: return QStringLiteral("计算式不能以Z开头");
    case FeeFailure::RowCount: return QStringLiteral("费用行数不对");
    case FeeFailure::RowOutOfRange: return QStringLiteral("引用的行号超出范围");
    case FeeFailure::TypedAmounts: return QStringLiteral("无计算式的费用行过多");
    case FeeFailure::DivisionByZero: return QStringLiteral("除数为0");
    case FeeFailure::Overflow: return QStringLiteral("数值溢出");
    case FeeFailure::UnbalancedBrackets: return QStringLiteral("括号不配对");
    default: return QStringLiteral("计算式有误");
    }
}

QString sheetFault(const QString& sheetName, const fees::FeeSheetRun& run)
{
    return QStringLiteral("费用表“%1”不能计算（第%2行）：%3。").arg(sheetName).arg(run.row).arg(failureText(run));
}

double childSum(const grid::GridModel& g, int row, int lastChild, std::initializer_list<int> cols)
{
    // Sums rows row + 1 to lastChild, both included. When lastChild equals row the bill has no
    // norm rows and the sum is 0.
    double sum = 0;
    for (int r = row + 1; r <= lastChild; ++r)
        for (int c : cols)
            sum += num(g, r, c);
    return sum;
}

// The base a rate-based measure item is charged on (its FYBase), as the measure sheet reads it.
enum class ItemBase { None, Labour, LabourMachine, Total };
ItemBase itemBaseOf(const QString& base)
{
    // The whole trimmed text is compared, so " rj " is LabourMachine and is not caught by the R
    // test. Any other text gives None, which makes the item worth 0 in CreatQFJByQD.
    const QString b = base.trimmed();
    if (b.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0)
        return ItemBase::Total;
    if (b.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0)
        return ItemBase::Labour;
    if (b.compare(QLatin1String("RJ"), Qt::CaseInsensitive) == 0)
        return ItemBase::LabourMachine;
    return ItemBase::None;
}
struct ItemBases {
    bool labour = false, machine = false, total = false;
};

// Removes, from row `first` on, every row for which `drop` holds (each row asked once, before any
// row goes), all in one step.
template <typename Pred>
void removeRowsWhere(grid::GridModel& g, int first, Pred drop)
{
    // Neighbouring hits are merged into blocks of first row and length: rows 3, 4 and 7 become {3,
    // 2} and {7, 1}. Because nothing is removed until the scan is over, a predicate may look rows
    // up by number in a side table, as isBelow does in CreatQFJByQD.
    std::vector<std::pair<int, int>> blocks;
    for (int r = std::max(first, 0); r < g.rows(); ++r) {
        if (!drop(r))
            continue;
        if (!blocks.empty() && blocks.back().first + blocks.back().second == r)
            ++blocks.back().second;
        else
            blocks.push_back({r, 1});
    }
    if (!blocks.empty())
        g.removeRowBlocks(std::move(blocks));
}

void clearCols(grid::GridModel& g, int row, std::initializer_list<int> cols)
{
    for (int c : cols)
        if (c < g.cols())
            g.setText(row, c, QString());
}

void insertBoldRow(grid::GridModel& g, int at)
{
    // The new row takes the number `at` and everything from there on moves down by one. A caller
    // that holds a row number at or below that point has to move it too, as CreatQFJByQD does with
    // E while it inserts the measure rows.
    g.insertRows(at);
    g.setBold(grid::CellRange(at, 1, at, g.cols() - 1), true);
}

void writeInsertedRow(grid::GridModel& g, int at, const QString& kind, const QString& name, const QString& marker)
{
    insertBoldRow(g, at);
    g.setText(at, S::RowKind, kind);
    g.setText(at, S::Name, name);
    if (!marker.isEmpty())
        g.setText(at, S::RecordId, marker);
}

const QString kSubtotalName = QStringLiteral("  小    计");
const QString kTotalName = QStringLiteral("  合    计");
const QString kSubtotalMarker = QStringLiteral("-2");

bool isMarkerRow(const grid::GridModel& g, int row)
{
    const long m = whole(g, row, S::RecordId);
    return m == long(RowMarker::Subtotal) || m == long(RowMarker::Total);
}

}  // namespace

// ---- fee sheets --------------------------------------------------------------------------------

bool LoadFYinfo(const grid::GridModel& sheet, const QString& sheetName, FeeSheetRows& out, QString* error)
{
    // Row 0 is the caption row, so n is the number of fee rows. The limit is tested before
    // anything is read, and `out` is assigned only at the end, so a refused sheet leaves the
    // caller's rows as they were.
    const int n = sheet.rows() - 1;
    if (n > fees::kMaxFeeRows) {
        if (error)
            *error = QStringLiteral("费用表“%1”有%2行，超过%3行。").arg(sheetName).arg(n).arg(fees::kMaxFeeRows);
        return false;
    }
    FeeSheetRows read;
    for (int r = 1; r <= n; ++r) {
        read.rows.push_back(fees::ReadFeeGridRow(sheet, r));
        const QString& name = read.rows.back().Name;
        // Row numbers are kept as sheet rows counted from 1, the same numbering by which the runs
        // index run.amounts. When several names match, the last one wins; a name holding both
        // words counts as the regulatory row only.
        if (name.contains(QStringLiteral("规费")))
            read.regulatoryRow = r;
        else if (name.contains(QStringLiteral("增值税")))
            read.vatRow = r;
        // Slots 0 to 4 stand for the codes B, A, C, E and F, in the order of writeWindowRow's
        // columns 18 to 22. A, B, C and F match on the first letter, so "A1" counts, but E must be
        // the whole code apart from trailing characters that are trimmed, so "E1" does not. A
        // later match replaces an earlier one.
        const QString code = sheet.cols() > 8 ? sheet.text(r, 8) : QString();
        if (code.startsWith(u'A'))
            read.partRows[1] = r;
        else if (code.startsWith(u'B'))
            read.partRows[0] = r;
        else if (code.startsWith(u'C'))
            read.partRows[2] = r;
        else if (modFuction::TrimTrailing(code) == QStringLiteral("E"))
            read.partRows[3] = r;
        else if (code.startsWith(u'F'))
            read.partRows[4] = r;
    }
    out = std::move(read);
    return true;
}

int classSheetSlot(const QString& pageName)
{
    // Gives the number behind FY, so "FY12" is slot 12. 0 means the page is not a class sheet:
    // "FY" alone, "FY1a" and "FY0" all end there.
    if (pageName.size() <= 2 || !pageName.startsWith(QStringLiteral("FY")))
        return 0;
    // isDigit() also accepts digits of other scripts, hence the extra limit to ASCII.
    for (int i = 2; i < pageName.size(); ++i)
        if (!pageName.at(i).isDigit() || pageName.at(i).unicode() > 0x7f)
            return 0;
    bool ok = false;
    const int n = pageName.mid(2).toInt(&ok);
    // A number too large for int becomes the largest int instead of 0, so LoadDEFYinfo reports the
    // page as out of range rather than passing over it in silence.
    return ok ? n : std::numeric_limits<int>::max();
}

ClassSheets LoadDEFYinfo(const std::vector<FeePage>& pages)
{
    std::vector<const FeePage*> order;
    for (const FeePage& p : pages)
        if (classSheetSlot(p.name) > 0)
            order.push_back(&p);
    QCollator collator;
    collator.setNumericMode(true);
    // Numeric collation puts FY2 before FY10. This order decides the order of the notes in
    // `skipped`, and which page stays when two names give different texts but the same slot
    // number.
    std::sort(order.begin(), order.end(), [&](const FeePage* a, const FeePage* b) { return collator.compare(a->name, b->name) < 0; });
    ClassSheets out;
    for (const FeePage* p : order) {
        // A sheet with fewer than two fee rows is passed over without a note. Its slot stays
        // empty, and CreatQFJByDE stops with an error if a row needs it.
        if (p->grid.rows() - 1 < 2)
            continue;
        const int n = classSheetSlot(p->name);
        if (n < 1 || n > kMaxClassSheets) {
            out.skipped << QStringLiteral("费用表%1超出%2个费用类别，未读入。").arg(p->name).arg(kMaxClassSheets);
            continue;
        }
        QString error;
        FeeSheetRows rows;
        if (!LoadFYinfo(p->grid, p->name, rows, &error)) {
            out.skipped << error;
            continue;
        }
        out.slot[size_t(n)] = std::move(rows);
    }
    return out;
}

// ---- rates ---------------------------------------------------------------------------------------

QString measureRateField(const UnitWorkCodes& codes)
{
    // Specialty 4 picks its rate column by sub-kind, the others by project class: sub-kind 3 reads
    // SZFL3, project class 2 reads FL2.
    return codes.specialty == 4 ? QStringLiteral("SZFL%1").arg(codes.subKind) : QStringLiteral("FL%1").arg(codes.projectClass);
}

namespace {
// The fixed rates (percent) of measure item 84 of municipal works by sub-kind, fee files 2 and 3.
constexpr double kItem84[2][8] = {{1.43, 1.17, 0.98, 1, 2.13, 1.39, 1.25, 1.16},
                                  {1.02, 0.83, 0.69, 0.7, 1.43, 0.93, 0.85, 0.85}};

const QString* fieldOf(const CsfRecord& r, const QString& name)
{
    // Returns a pointer into the record, valid as long as the record is. Null means the field does
    // not exist, which is different from a field with empty text; LoadCSFL refuses the first for
    // the rate field and reads the second through leading().
    for (const auto& [n, text] : r.fields)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return &text;
    return nullptr;
}
}  // namespace

bool LoadCSFL(const std::vector<CsfRecord>& records, const UnitWorkCodes& codes, RateTables& tables, QString* error)
{
    // Works on a copy that starts with the current tables, so the management and profit rates set
    // by LoadQFRate survive and only the measure items are rebuilt. On failure the caller's tables
    // stay unchanged.
    RateTables out = tables;
    out.measure = {};
    out.count = {};
    const QString rateField = measureRateField(codes);
    for (const CsfRecord& r : records) {
        // Records of other systems are dropped before their fields are looked at, so a missing
        // rate field matters only for systems 1 to 5.
        if (r.system < 1 || r.system > 5)
            continue;
        const QString* rateText = fieldOf(r, rateField);
        if (!rateText) {
            if (error)
                *error = QStringLiteral("措施项目表csf中没有费率字段“%1”，不能计算措施费。").arg(rateField);
            return false;
        }
        // A reference to the system's own counter. It is raised when the item is stored below, so
        // items occupy indexes 1 to count and index 0 stays unused; the loops in CreatQFJByQD run
        // over the same range.
        int& n = out.count[size_t(r.system)];
        if (n >= kMaxMeasureItems) {
            if (error)
                *error = QStringLiteral("专业%1的按费率计取的措施项目超过%2项。").arg(r.system).arg(kMaxMeasureItems);
            return false;
        }
        double rate = leading(*rateText);
        // The fixed table replaces the rate read from the record for this one item. Both indexes
        // are shifted to 0: fee file 2 with sub-kind 5 takes kItem84[0][4], 2.13 percent, stored
        // below as 0.0213. Outside sub-kinds 1 to 8 or fee files 2 and 3 the record's rate is
        // kept.
        if (codes.specialty == 4 && r.id == 84 && (codes.feeFile == 2 || codes.feeFile == 3) && codes.subKind >= 1 &&
            codes.subKind <= 8)
            rate = kItem84[codes.feeFile - 2][codes.subKind - 1];
        const QString* labour = fieldOf(r, QStringLiteral("RGFL"));
        const QString* machine = fieldOf(r, QStringLiteral("JXFL"));
        MeasureRate& m = out.measure[size_t(r.system)][size_t(++n)];
        // The three figures are stored as fractions. The labour and machine shares are optional: a
        // record without RGFL or JXFL gets a share of 0, while a missing rate field has already
        // ended the load.
        m.base = r.base;
        m.rate = rate / 100;
        m.labour = (labour ? leading(*labour) : 0) / 100;
        m.machine = (machine ? leading(*machine) : 0) / 100;
    }
    tables = out;
    return true;
}

void LoadQFRate(const std::array<grid::GridModel, 6>& templates, RateTables& tables)
{
    for (int s = 1; s <= 5; ++s) {
        // Both rates restart at 0, so a template without a matching row yields 0 and not the rate
        // of an earlier load.
        tables.management[size_t(s)] = 0;
        tables.profit[size_t(s)] = 0;
        const grid::GridModel& t = templates[size_t(s)];
        for (int r = 1; r < t.rows(); ++r) {
            const long kind = whole(t, r, 7);
            if (kind != 1 && kind != 2)
                continue;
            // With a percent sign the number is divided by 100, without one it is taken as the
            // fraction itself: "12.5%" and "0.125" both give 0.125. If a template has several rows
            // of the same kind, the last one counts.
            const QString text = modFuction::TrimTrailing(t.text(r, 3));
            const double rate = text.endsWith(u'%') ? leading(text.chopped(1)) / 100 : leading(text);
            (kind == 1 ? tables.management : tables.profit)[size_t(s)] = rate;
        }
    }
}

void ShowQFMX(grid::GridModel& table, bool shown)
{
    // A table this narrow is left alone. Past this test the columns are still checked one by one,
    // since the table may end among them.
    if (table.cols() <= 14)
        return;
    for (int c : {16, 17, 18, 19, 21, 22})
        if (c < table.cols())
            table.setColWidth(c, shown ? 900 : 0);
    if (F::MgmtProfit < table.cols())
        table.setColWidth(F::MgmtProfit, shown ? 1000 : 0);
    table.setColWidth(S::FeeBase, 0);
}

// ---- the run by bill item --------------------------------------------------------------------

namespace {
// The class spread of the earlier window: class k of each sub-item bill (1 to 6, the unit work's
// specialty for a code outside them) into column 52, the bills' amounts per class, the measure
// rows of type 100 or more per class of their code, and each bill raised by its class's share.
bool spreadByClass(grid::GridModel& g, int end, const BillRunInput& in, QString* error)
{
    constexpr int kClassCol = 52;
    const long own = in.codes.specialty;
    std::array<double, 7> classTotal{}, measureTotal{};
    // The rows that take part in the spread: with a code, of kind 0 and not marked 10. The first
    // and third pass both use it, so the class written by the first is there for every row the
    // third one reads.
    const auto classRow = [&](int r) {
        return !g.text(r, S::Code).isEmpty() && whole(g, r, S::RowKind) == 0 && whole(g, r, F::SpecialtyMark) != 10;
    };
    for (int r = 1; r < end; ++r) {
        if (!classRow(r))
            continue;
        // A class above 6 falls back to the unit work's specialty. The range test comes after that
        // fallback, so it also catches a specialty that is itself outside 1 to 6, and it guards
        // the array index.
        long k = modFuction::GetCodeClass(g.text(r, S::Code), in.billSpec, own);
        if (k > 6)
            k = own;
        if (k < 1 || k > 6) {
            if (error)
                *error = QStringLiteral("清单“%1”的专业类别%2不对，不能计算全费价。").arg(g.text(r, S::Code)).arg(k);
            return false;
        }
        g.setText(r, kClassCol, QString::number(k));
        classTotal[size_t(k)] += num(g, r, F::FullAmount);
    }
    // The measure rows lie from `end` on. Their class is the number in the third and fourth
    // character of the code, so 03 there adds the row to class 3; a class outside 1 to 6 is left
    // out of the spread.
    for (int r = std::max(end, 1); r < g.rows(); ++r) {
        if (num(g, r, F::MeasureType) < 100 || g.text(r, S::Code).isEmpty())
            continue;
        const long k = numbers::whole(leading(g.text(r, S::Code).mid(2, 2)));
        if (k > 0 && k < 7)
            measureTotal[size_t(k)] += num(g, r, F::FullAmount);
    }
    for (int r = 1; r < end; ++r) {
        if (!classRow(r))
            continue;
        const size_t k = size_t(whole(g, r, kClassCol));
        // Needs the finished totals of both passes above. If class 1 has bills of 10000 and
        // measure rows of 500, the factor is 0.05 and a bill of 2000 becomes 2100. A class whose
        // bills sum to 0 gets factor 0, which avoids the division.
        const double factor = classTotal[k] != 0 ? measureTotal[k] / classTotal[k] : 0;
        g.setText(r, F::FullAmount, amountText(num(g, r, F::FullAmount) * (1 + factor), in.amountFormat));
        const double q = num(g, r, S::Quantity);
        // The raised amount sets the unit price, and the amount is then computed again from the
        // price as written, so that quantity times price matches the amount shown. A bill of 2100
        // with quantity 30 gets price 70. With quantity 0 the raised amount stays and the price is
        // not touched.
        if (q != 0) {
            g.setText(r, F::FullPrice, numbers::money(num(g, r, F::FullAmount) / q));
            g.setText(r, F::FullAmount, amountText(num(g, r, F::FullPrice) * q, in.amountFormat));
        }
    }
    return true;
}
}  // namespace

RunResult CreatQFJByQD(const BillRunInput& in)
{
    RunResult res;
    if (!in.subItems || !in.measures || !in.fees) {
        res.error = QStringLiteral("本单位工程没有分部分项、措施项目或费用表。");
        return res;
    }
    grid::GridModel& g = res.table;
    const grid::GridModel& fb = *in.subItems;
    // The run writes into every row it keeps: each gets room for every column at once. When
    // norms are not shown the table is made of the sheet's other rows alone (the norm rows, which
    // would only go again, are not copied); their bases are read from the sheet.
    // The sheet's rows below level 0 (its norm rows), read once.
    std::vector<bool> below(size_t(fb.rows()), false);
    // Row 0, the captions, keeps false, so it is copied in either case.
    for (int r = 1; r < fb.rows(); ++r)
        below[size_t(r)] = num(fb, r, S::Level) > 0;
    // Marks the sheet rows that remain in the final table. With norms shown that is every row;
    // otherwise the norm rows are taken out.
    std::vector<bool> written(below.size(), true);
    if (!in.options.showNorms)
        for (size_t r = 1; r < below.size(); ++r)
            written[r] = !below[r];
    bool normsLeftOut = false;
    // A sheet too narrow for the run's columns is copied whole and widened, norm rows included,
    // even when they are not to be shown. copiedNorm then recognises them, and they are removed
    // after pricing.
    if (fb.cols() > F::MeasureType) {
        if (in.options.showNorms) {
            grid::copyWithRowRoom(fb, g);
        } else {
            grid::copyRowsWithRoom(fb, g, written);
            normsLeftOut = true;
        }
    } else {
        g = fb;
        g.setCols(S::Count);
        grid::reserveRowCells(g);
    }
    // The sheet row of each row of the table as copied.
    std::vector<int> sheetRow;
    sheetRow.reserve(size_t(g.rows()));
    // Maps table rows to sheet rows. If sheet rows 2 and 3 are norms and left out, table row 2
    // maps to sheet row 4. The map describes the table before any insertion, so from here on it is
    // valid only for rows above S0; all insertions happen at S0 or lower.
    for (int r = 0; r < fb.rows(); ++r)
        if (!normsLeftOut || written[size_t(r)])
            sheetRow.push_back(r);
    // A row of the table above S0 that is a norm row of the sheet (only when they were copied).
    const auto copiedNorm = [&](int r) { return !normsLeftOut && below[size_t(sheetRow[size_t(r)])]; };
    const grid::GridModel& cs = *in.measures;
    const int lastCol = g.cols() - 1;
    const BillRules& rules = in.rules;

    // The sub-item rows end above the last named row.
    int S0 = 0;
    // S0 ends at the last row with a name. That row itself is not a sub-item: the measure rows are
    // inserted in front of it and push it down to E.
    for (int r = g.rows() - 1; r >= 1; --r)
        if (!g.text(r, S::Name).isEmpty()) {
            S0 = r;
            break;
        }
    // As a row of the sheet, for the analysis of style two, which reads the sheet's resources.
    res.subItemEndRow = S0 > 0 ? sheetRow[size_t(S0)] : 0;
    if (S0 == 0 && rules.measureTitles) {
        // Nothing named to price: the earlier window ends here without a table.
        res.table = grid::GridModel();
        res.ok = true;
        return res;
    }
    // Each row keeps its place in the sheet (the rows that go need none).
    if (!rules.classSpread)
        for (int r = 1; r < g.rows(); ++r)
            if (written[size_t(sheetRow[size_t(r)])])
                g.setText(r, lastCol, QString::number(sheetRow[size_t(r)]));

    // From here S0 is the first measure row and E the row after the last one. Rows below S0 in
    // number are sub-items, S0 to E - 1 measures, and E onwards the rest; the pricing loop relies
    // on these three ranges.
    int E = S0;
    if (S0 > 0) {
        // The measure sheet is read from the bottom and each row goes in at S0, so the rows end up
        // in their original order. S0 never moves; E grows by one with each inserted row, titles
        // and subtotals included.
        for (int r = cs.rows() - 1; r >= 1; --r) {
            if (cs.text(r, S::Code).isEmpty())
                continue;
            insertBoldRow(g, S0);
            for (int c = 1; c < std::min(cs.cols(), g.cols()); ++c)
                g.setText(S0, c, cs.text(r, c));
            ++E;
            if (!rules.measureTitles)
                continue;
            const QString code = cs.text(r, S::Code);
            if (code == QStringLiteral("CS2.1")) {
                writeInsertedRow(g, S0, QStringLiteral("7"), QStringLiteral("措施项目（装饰）"), QString());
                ++E;
                // Closes the section above the second measure title. Rows are stacked upwards, so
                // the subtotal written last stands over the title; it is left out when the row
                // above is a subtotal already.
                if (S0 > 1 && whole(g, S0 - 1, S::RecordId) != long(RowMarker::Subtotal)) {
                    writeInsertedRow(g, S0, QStringLiteral("8"), kSubtotalName, kSubtotalMarker);
                    ++E;
                }
            } else if (code == QStringLiteral("CS1.1")) {
                writeInsertedRow(g, S0, QStringLiteral("7"), QStringLiteral("措施项目（建筑）"), QString());
                ++E;
            }
        }
        if (in.otherItems && in.otherItems->rows() > 1) {
            const grid::GridModel& qt = *in.otherItems;
            // Everything in this block goes in at E, which is not raised, so the rows come out in
            // reverse order of writing. This first subtotal ends up at the bottom and closes the
            // other items.
            writeInsertedRow(g, E, QStringLiteral("8"), kSubtotalName, kSubtotalMarker);
            struct Item {
                const char* name;
                int row, col;
            };
            static const Item liveItems[] = {{"总承包服务费", 4, 6}, {"计日工", 3, 5}, {"特殊项目费用", 2, 5}, {"暂列金额", 1, 5}};
            static const Item earlierItems[] = {{"总承包服务费", 6, 6}, {"计日工", 5, 5}, {"专业工程暂估价", 4, 5}, {"暂列金额", 1, 5}};
            const std::span<const Item> items = rules.earlierOtherItems ? std::span<const Item>(earlierItems)
                                                                         : std::span<const Item>(liveItems);
            int inserted = 0;
            // The lists run backwards for the same reason: 暂列金额, the last entry, ends up on top.
            // `row` and `col` give the place of the amount in the other-items sheet.
            for (const Item& it : items) {
                const double v = num(qt, it.row, it.col);
                if (in.options.hideZero && v == 0)
                    continue;
                writeInsertedRow(g, E, QStringLiteral("0"), QString::fromUtf8(it.name), QString());
                g.setText(E, S::Quantity, QStringLiteral("1"));
                g.setText(E, S::Unit, QStringLiteral("元"));
                g.setText(E, S::UnitPrice, numbers::plain(v));
                if (rules.earlierOtherItems && it.row == 4)
                    g.setText(E, F::SpecialtyMark, QStringLiteral("-1"));
                ++inserted;
            }
            // Adds the title and, above it, the subtotal that closes the measures. If hiding zeros
            // left no item at all, neither is written and the subtotal from the start of the block
            // closes the measures instead.
            if (!in.options.hideZero || inserted > 0) {
                writeInsertedRow(g, E, QStringLiteral("7"), QStringLiteral("其他项目"), QString());
                writeInsertedRow(g, E, QStringLiteral("8"), kSubtotalName, kSubtotalMarker);
            }
        }
    }

    FeeSheetRows fy;
    if (!LoadFYinfo(*in.fees, UnitWorkFiles::FY, fy, &res.error))
        return res;
    // The sheet is prepared once and evaluated for each priced row with that row's own bases.
    const fees::PreparedFeeSheet sheet(fy.rows, fy.count());
    const int n = fy.count();

    // Layout.
    for (int c : {7, 10, 14, 15, 29, 33, 34, 36, 50})
        g.setColWidth(c, 0);
    if (rules.unitPriceBases) {
        for (int c : {16, 17, 18, 19, 20})
            g.setColWidth(c, 0);
    } else {
        ShowQFMX(g, in.options.showDetail);
        g.setText(0, F::MeasureFee, QStringLiteral("措施费"));
        g.setText(0, F::MgmtProfit, QStringLiteral("管理费利润"));
    }
    g.setColWidth(F::FullPrice, 1100);
    g.setColWidth(F::FullAmount, 1200);
    g.setColWidth(F::SpecialtyWork, 1200);
    g.setText(0, F::FullPrice, QStringLiteral("全费单价"));
    g.setText(0, F::FullAmount, QStringLiteral("合价"));
    g.setText(0, F::SpecialtyWork, QStringLiteral("专业工程"));

    const long own = in.codes.specialty;
    // Which of a bill's bases each specialty's items are charged on, once.
    std::array<ItemBases, 7> itemBases{};
    // Collects which bases the items of a specialty use, so that the pricing loop sums norm rows
    // only for bases that matter. LabourMachine needs both the labour and the machine sum.
    for (size_t k = 0; k < itemBases.size(); ++k)
        for (int h = 1; h <= in.rates.count[k]; ++h)
            switch (itemBaseOf(in.rates.measure[k][size_t(h)].base)) {
            case ItemBase::Total: itemBases[k].total = true; break;
            case ItemBase::Labour: itemBases[k].labour = true; break;
            case ItemBase::LabourMachine: itemBases[k].labour = itemBases[k].machine = true; break;
            case ItemBase::None: break;
            }
    const int last = g.rows() - 1;
    for (int i = 1; i <= last; ++i) {
        // Only rows of kind 0 with a unit price are priced; titles, subtotals and rows priced at 0
        // keep what they hold.
        if (whole(g, i, S::RowKind) != 0 || num(g, i, S::UnitPrice) == 0)
            continue;
        double P = 0, Y = 0;
        const bool subItem = i < S0;
        if (rules.unitPriceBases) {
            // The raised price is written back first, since P is read from the cell right after.
            // With price 100, fee base 20 and parts of 80, a code starting with 01 gives 100 +
            // 0.76 = 100.76, any other 100 + 5.7 + 0.12 = 105.82.
            if (rules.specialtyUplift && whole(g, i, F::SpecialtyMark) == 10) {
                const double p = num(g, i, S::UnitPrice), f = num(g, i, S::FeeBase);
                const double parts = num(g, i, 16) + num(g, i, 17) + num(g, i, 18);
                const double raised = g.text(i, S::Code).startsWith(QStringLiteral("01")) ? p + 0.038 * f
                                                                                           : p + 0.285 * f + 0.0015 * parts;
                g.setText(i, S::UnitPrice, numbers::money(raised));
            }
            P = num(g, i, S::UnitPrice);
        } else if (subItem) {
            // Class 10 stands for the unit work's own specialty here. The range test protects the
            // rate arrays, which are indexed by k below.
            long k = modFuction::GetCodeClass(g.text(i, S::Code), in.billSpec, own);
            if (k == 10)
                k = own;
            if (k < 0 || k > 6) {
                res.error = QStringLiteral("清单“%1”的专业类别%2不对，不能计算全费价。").arg(g.text(i, S::Code)).arg(k);
                return res;
            }
            const double qty = num(g, i, S::Quantity);
            // The norm rows hold amounts for the bill's whole quantity, while the price is per
            // unit. With quantity 0 the sum is used undivided.
            const auto perUnit = [&](double sum) { return qty != 0 ? sum / qty : sum; };
            // The bill's own management fee and profit per unit, before their columns take the
            // run's figures.
            const double billFees = num(g, i, S::ManagementFee) + num(g, i, S::Profit);
            // The bill's norm rows: the sheet's rows below it, up to the sheet's last named row.
            const int billRow = sheetRow[size_t(i)];
            const int sheetEnd = sheetRow[size_t(S0)];
            int lastChild = billRow;
            while (lastChild + 1 < sheetEnd && below[size_t(lastChild + 1)])
                ++lastChild;
            // With combined measures all bills take the items and rates of the unit work's
            // specialty, whatever their own class. The bill's class has passed the range test
            // before it is replaced.
            if (in.options.combinedMeasures && k != own)
                k = own;
            // The bill's bases per unit as the sheet charges its measure rates on them: the base
            // labour (R), with the base machines (RJ), and the whole base (Z), from its norm rows;
            // only those its specialty's items are charged on.
            const ItemBases& uses = itemBases[size_t(k)];
            const double baseLabour = uses.labour ? perUnit(childSum(fb, billRow, lastChild, {S::BaseLabourAmount})) : 0.0;
            const double baseMachine = uses.machine ? perUnit(childSum(fb, billRow, lastChild, {S::BaseMachineAmount})) : 0.0;
            const double baseTotal = uses.total ? perUnit(childSum(fb, billRow, lastChild, {S::BaseAmount})) : 0.0;
            double X = 0, Z = 0;
            // X gathers the measure fee, Y its labour share and Z its machine share. An item with
            // base 50, rate 0.02 and shares 0.3 and 0.1 adds 1 to X, 0.3 to Y and 0.1 to Z.
            for (int h = 1; h <= in.rates.count[size_t(k)]; ++h) {
                const MeasureRate& m = in.rates.measure[size_t(k)][size_t(h)];
                const ItemBase base = itemBaseOf(m.base);
                // A base the sheet does not know prices its item at 0 there, and so here.
                const double amount = base == ItemBase::Total        ? baseTotal
                                      : base == ItemBase::Labour     ? baseLabour
                                      : base == ItemBase::LabourMachine ? baseLabour + baseMachine
                                                                      : 0.0;
                X += amount * m.rate;
                Y += amount * m.rate * m.labour;
                Z += amount * m.rate * m.machine;
            }
            const QString measureFee = numbers::money(X);
            g.setText(i, F::MeasureFee, measureFee);
            // Management fee and profit: the bill's own, as its composite price charges them (on
            // the base labour the shipped templates and rates mean; with the base machines for
            // municipal works), and those the measure items charge on the labour (and machine) part
            // of the bill's measure fees; so that the full-fee prices split the fee sheet's total.
            const double measureBase = k == 4 ? Y + Z : Y;
            const QString mgmtProfit = numbers::money(billFees + measureBase * in.rates.management[size_t(k)] +
                                                      measureBase * in.rates.profit[size_t(k)]);
            g.setText(i, F::MgmtProfit, mgmtProfit);
            // The two figures as written.
            P = num(g, i, S::CompositeLabour) + num(g, i, S::CompositeMaterial) + num(g, i, S::CompositeMachine) +
                leading(measureFee) + leading(mgmtProfit);
        } else if (i < E) {
            // On a measure row the measure fee is folded into the management fee and profit
            // column. The sum has to be taken before the measure fee cell is emptied on the next
            // line.
            g.setText(i, F::MgmtProfit, numbers::money(num(g, i, F::MgmtProfit) + num(g, i, F::MeasureFee)));
            g.setText(i, F::MeasureFee, QString());
            P = num(g, i, S::UnitPrice);
        } else {
            P = num(g, i, S::UnitPrice);
        }
        fees::FeeBases bases;
        // The price enters under A for sub-items and under B for the rest. With unit price bases
        // the row's place does not decide; the tab the run was started from does.
        const bool asA = rules.unitPriceBases ? in.subItemTab : subItem;
        bases.Letter[letter('A')] = asA ? P : 0;
        bases.Letter[letter('B')] = asA ? 0 : P;
        if (!rules.unitPriceBases)
            bases.Letter[letter('M')] = num(g, i, 30) + Y;
        // Y is added because the labour inside the measure fees is charged like the bill's own.
        // For measure and other rows Y is still 0, so their labour stands alone.
        bases.Letter[letter('R')] = num(g, i, S::CompositeLabour) + Y;
        const fees::FeeSheetRun run = sheet.evaluate(bases);
        if (!run.ok) {
            res.error = sheetFault(QStringLiteral("费用汇总"), run);
            return res;
        }
        // The last fee row, n, is the full-fee price itself, so a regulatory or VAT row is shown
        // only when it lies before it.
        if (fy.regulatoryRow > 0 && fy.regulatoryRow < n)
            g.setText(i, F::Regulatory, numbers::money(run.amounts[fy.regulatoryRow]));
        if (fy.vatRow > 0 && fy.vatRow < n)
            g.setText(i, F::Vat, numbers::money(run.amounts[fy.vatRow]));
        const double price = n > 0 ? run.amounts[n] : 0;
        // The amount is taken from the price text as written, which keeps quantity times price
        // equal to the amount the user sees.
        const QString priceText = numbers::plain(price);
        g.setText(i, F::FullPrice, priceText);
        g.setText(i, F::FullAmount, amountText(num(g, i, S::Quantity) * leading(priceText), in.amountFormat));
    }
    // Rows above S0 are still the sheet's own; its norm rows go when norms are not shown.
    const auto isBelow = [&](int r) { return r < S0 ? copiedNorm(r) : num(g, r, S::Level) > 0; };
    // Marker rows copied from the sheets may carry figures in the detail columns; these are
    // emptied. Norm rows that are about to be removed are skipped.
    for (int i = 1; i < g.rows(); ++i)
        if (!(i < S0 && !in.options.showNorms && copiedNorm(i)) && isMarkerRow(g, i))
            clearCols(g, i, {16, 17, 18, 19, 20, 21, 22, 23});

    // Has to run before the next removal: it reads the amounts of the rows of type 100 or more
    // that are taken out there.
    if (rules.classSpread && !spreadByClass(g, S0, in, &res.error))
        return res;

    // The rate-based measure items are inside the sub-item bills' measure fees.
    removeRowsWhere(g, std::max(S0, 1), [&](int r) { return num(g, r, F::MeasureType) >= 100; });

    if (in.options.showNorms) {
        if (!rules.keepNormRowCells)
        for (int r = 1; r < g.rows(); ++r)
            if (num(g, r, S::Level) > 0)
                clearCols(g, r, {F::MeasureFee, F::MgmtProfit, F::FullPrice, F::FullAmount, F::SpecialtyWork});
    } else {
        // Removes the norm rows on both sides of S0, then numbers the rows that have a code from 1
        // without gaps.
        removeRowsWhere(g, 1, isBelow);
        int number = 0;
        for (int r = 1; r < g.rows(); ++r)
            if (!g.text(r, S::Code).isEmpty())
                g.setText(r, S::Sequence, QString::number(++number));
    }

    // Totals.
    double section = 0, total = 0, works = 0, sectionWorks = 0;
    // One pass from top to bottom. `section` restarts at each subtotal and `total` at each total
    // row, while `works` keeps running because the row marked -1 needs the whole sum of the
    // specialty works above it.
    for (int r = 1; r < g.rows(); ++r) {
        const long marker = whole(g, r, S::RecordId);
        if (marker == long(RowMarker::Subtotal)) {
            g.setText(r, F::FullAmount, amountText(section, in.amountFormat));
            if (sectionWorks != 0)
                g.setText(r, F::SpecialtyWork, amountText(sectionWorks, in.amountFormat));
            section = sectionWorks = 0;
        } else if (marker == long(RowMarker::Total)) {
            g.setText(r, F::FullAmount, amountText(total, in.amountFormat));
            section = total = 0;
        } else if (whole(g, r, S::RowKind) == 0 && !g.text(r, S::UnitPrice).isEmpty()) {
            const long mark = whole(g, r, F::SpecialtyMark);
            // A specialty-work bill moves its amount to its own column and leaves 合价 empty, so it
            // enters neither `section` nor `total` here. Its value reaches them through the row
            // marked -1, which receives `works` as its amount.
            if (mark == 10) {
                const double a = num(g, r, F::FullAmount);
                works += a;
                sectionWorks += a;
                g.setText(r, F::SpecialtyWork, g.text(r, F::FullAmount));
                g.setText(r, F::FullAmount, QString());
            } else {
                if (mark == -1)
                    g.setText(r, F::FullAmount, amountText(works, in.amountFormat));
                const double a = num(g, r, F::FullAmount);
                section += a;
                total += a;
            }
        }
    }

    // Lump sums at the end show their amounts only.
    for (int r = g.rows() - 1; r >= 1; --r) {
        const QString unit = g.text(r, S::Unit);
        const double qty = num(g, r, S::Quantity);
        if ((rules.lumpSumAnyUnit || unit == QStringLiteral("项") || unit == QStringLiteral("元")) && qty == 1) {
            clearCols(g, r, {S::Unit, S::Quantity, F::FullPrice});
            continue;
        }
        if (qty != 0)
            break;
    }

    // A specialty-work bill shows its amount in its own column: it is not an empty row.
    if (in.options.hideZero && rules.hideZeroRows)
        removeRowsWhere(g, 1, [&](int r) {
            return num(g, r, F::FullAmount) == 0 && num(g, r, F::SpecialtyWork) == 0 && whole(g, r, S::RowKind) != 7 &&
                   !(num(g, r, S::Level) > 0);
        });
    res.ok = true;
    return res;
}

// ---- the run by norm -------------------------------------------------------------------------

bool marketModeReady(const grid::GridModel& subItems)
{
    return subItems.cols() > S::MarketDifferenceModeCol && subItems.rows() > 0 &&
           numbers::whole(leading(subItems.text(S::HeaderRow, S::MarketDifferenceModeCol))) == 1;
}

int GetQFRow(const grid::GridModel& totalFY, long d, long v, long c, long s, long mark, long t)
{
    long q = 0;
    long system = d;
    // Systems 1 and 3 share the fee rows of system 1. Volume 9 or mark 2 selects type 2, otherwise
    // type 1, and a fee type of 1 or 2 on the row overrides both: volume 9 with fee type 1 gives
    // 1.
    if (d == 1 || d == 3) {
        q = (v == 9 || mark == 2) ? 2 : 1;
        if (t == 1)
            q = 1;
        else if (t == 2)
            q = 2;
        system = 1;
    } else if (d == 14) {
        // The type depends on volume, and within volume 1 on the item number: 1708 gives 1 and
        // 1709 gives 2. Volume 2 gives 3, volume 3 gives 4, any other 1.
        q = v == 1 ? (s < 1709 ? 1 : 2) : v == 2 ? 3 : v == 3 ? 4 : 1;
    } else if (d == 15) {
        // Within volume 1 the chapter decides: up to 9 gives type 1, from 10 type 2. Volume 2
        // gives 3, any other 1.
        q = v == 1 ? (c < 10 ? 1 : 2) : v == 2 ? 3 : 1;
    }
    // The row found is also the number of the FY sheet to use. Systems without a rule above look
    // for type 0. A result of 0 means no match, and CreatQFJByDE then leaves the norm unpriced.
    for (int r = 1; r < totalFY.rows(); ++r)
        if (whole(totalFY, r, 1) == system && whole(totalFY, r, 2) == q)
            return r;
    return 0;
}

fees::FeeBases SetDEBase(const grid::GridModel& g, long d, long e, int r, long mark, const BaseColumns& cols)
{
    fees::FeeBases b;
    auto& L = b.Letter;
    const double u = num(g, r, cols.u), uR = num(g, r, cols.uR), uJ = num(g, r, cols.uJ);
    const double z = num(g, r, cols.z), zR = num(g, r, cols.zR), zJ = num(g, r, cols.zJ);
    // Depends on d and e together: system 3 belongs here with e 0 or 2, system 1 only with e 2.
    // For these the fee base is the labour part zR alone, and z goes separately into N.
    const bool labourGroup = d == 5 || d == 11 || d == 13 || (d == 3 && (e == 0 || e == 2)) || (d == 1 && e == 2);
    const bool first = d == 1 || d == 3 || d == 5 || d == 8 || d == 9 || d == 11 || d == 13 || d == 15;
    if (first) {
        double direct = u, fee = z;
        bool withN = false;
        if (d == 8 || d == 9) {
            fee = zR + zJ;
        } else if (labourGroup || d == 15) {
            fee = zR;
            withN = true;
            // System 15, unless e is 3, raises the direct cost by one percent of what is left
            // after uR and uJ. With u 1000, uR 300 and uJ 100 this gives 1000 + 600 * 0.01 = 1006.
            if (d == 15 && e != 3 && !labourGroup)
                direct = u + (u - uR - uJ) * 0.01;
        }
        // Rows with mark 0 fill A, B and E; others put the same three figures into C, D and M. The
        // fee sheet can thus treat the two groups differently, and the letters of the other group
        // are not set.
        if (mark == 0) {
            L[letter('A')] = direct;
            L[letter('B')] = fee;
            L[letter('E')] = uR;
            if (withN)
                L[letter('N')] = z;
        } else {
            L[letter('C')] = direct;
            L[letter('D')] = fee;
            L[letter('M')] = uR;
        }
    } else {
        L[letter('A')] = z;
        L[letter('B')] = zR;
        // A negative otherC means the chosen column set has no such column, and u takes its place.
        L[letter('C')] = cols.otherC >= 0 ? num(g, r, cols.otherC) : u;
        L[letter('D')] = u;
        L[letter('E')] = zJ;
    }
    // Comes last because it overrides the letters set above: the row's value enters through S
    // alone among these, and A to E go to 0 so that it is not charged twice. M and N keep their
    // values.
    if (whole(g, r, S::RowKind) == long(SheetRowKind::SupplementaryAfterTax)) {
        L[letter('S')] = u;
        for (char c : {'A', 'B', 'C', 'D', 'E'})
            L[letter(c)] = 0;
    }
    return b;
}

void TotalQFJ(grid::GridModel& g, const QString& format, TotalsStyle style)
{
    // The dialog sums 合价 alone; the main window also the sheet's amount, its parts and the base
    // amount, in this order.
    const bool window = style == TotalsStyle::Window;
    static constexpr int kWindowCols[] = {F::FullAmount, S::Amount, S::LabourAmount, S::MaterialAmount, S::MachineAmount,
                                          S::BaseAmount};
    const std::span<const int> cols = window ? std::span<const int>(kWindowCols) : std::span<const int>(kWindowCols, 1);
    std::array<double, 6> s{}, t{};
    int i = 0;
    for (int r = 1; r < g.rows(); ++r) {
        // Only rows with a code are added up; a subtotal is recognised only on a row without one.
        // A subtotal shows 合价 of its section and clears s, while t runs on to the end for the
        // summary row.
        if (!g.text(r, S::Code).isEmpty()) {
            if (!window)
                g.setText(r, S::Sequence, QString::number(++i));
            for (size_t k = 0; k < cols.size(); ++k) {
                s[k] += num(g, r, cols[k]);
                t[k] += num(g, r, cols[k]);
            }
        } else if (whole(g, r, S::RecordId) == long(RowMarker::Subtotal)) {
            if (!window)
                g.setText(r, F::FullPrice, QString());
            g.setText(r, F::FullAmount, amountText(s[0], format));
            s.fill(0);
        }
    }
    const long summary = long(RowMarker::FeeSummary);
    // Searches from the bottom for the summary row. If rows 9 and 10 are both summary rows, 10 is
    // removed and 9 receives the totals; a summary row at 1 or 2 is removed as well. The search
    // ends with the first row that is kept, so summary rows further up are not touched.
    for (int r = g.rows() - 1; r >= 1; --r) {
        if (whole(g, r, S::RecordId) != summary)
            continue;
        if (r <= 2 || whole(g, r - 1, S::RecordId) == summary) {
            g.removeRows(r);
            continue;
        }
        g.setText(r, S::Name, kTotalName);
        if (!window)
            g.setText(r, F::FullPrice, QString());
        for (size_t k = 0; k < cols.size(); ++k)
            g.setText(r, cols[k], amountText(t[k], format));
        break;
    }
}

namespace {
// A norm row of the main window's table: the fee parts and the full-fee price of the row's whole
// quantity turned into unit values, then, when asked, shown in base units.
void writeWindowRow(grid::GridModel& g, int r, const FeeSheetRows& rows, const fees::FeeSheetRun& run, long mark,
                    const NormRunInput& in)
{
    const int partCols[5] = {18, 19, 20, 21, 22};  // B, A, C, E, F
    for (int p = 0; p < 5; ++p) {
        // 0 or less means the fee sheet has no row with that code; the cell then keeps what the
        // sheet had there.
        const int at = rows.partRows[size_t(p)];
        if (at <= 0)
            continue;
        g.setText(r, partCols[p], p == 0 && mark != 0 ? QString() : numbers::money(run.amounts[at]));
    }
    g.setText(r, F::FullAmount, numbers::money(run.amounts[rows.count()]));
    const double q = num(g, r, S::Quantity);
    // The fee sheet was evaluated on amounts for the whole quantity, so parts and price are
    // divided by it and the amount is computed again from the written price. With quantity 0 the
    // whole amounts stay in the part columns.
    if (q != 0) {
        for (int c = 18; c <= 22; ++c)
            g.setText(r, c, numbers::money(num(g, r, c) / q));
        g.setText(r, F::FullPrice, numbers::money(num(g, r, F::FullAmount) / q));
        g.setText(r, F::FullAmount, amountText(q * num(g, r, F::FullPrice), in.amountFormat));
    }
    if (!in.baseUnits)
        return;
    const QString unit = g.text(r, S::Unit);
    const int f = modFuction::GetUnitFactor(unit);
    if (f == 1) {
        g.setText(r, S::AuxText, unit);
        g.setText(r, S::BaseQuantity, g.text(r, S::Quantity));
        return;
    }
    // Prices go down by the factor and the quantity goes up by it: with factor 100, quantity 2.5
    // at 4500 becomes 250 at 45, still 11250. The amount is computed again at the end because the
    // divided price is written as text first.
    g.setText(r, S::AuxText, modFuction::StripUnitFactor(unit));
    g.setText(r, S::BaseQuantity, numbers::plain(q * f));
    for (int c : {10, 11, 12, 13, 18, 19, 20, 21, 22, 23})
        g.setText(r, c, numbers::money(num(g, r, c) / f));
    g.setText(r, F::FullAmount, amountText(num(g, r, S::BaseQuantity) * num(g, r, F::FullPrice), in.amountFormat));
}
}  // namespace

RunResult CreatQFJByDE(const NormRunInput& in)
{
    RunResult res;
    // A sheet that is not in market mode is refused before anything is copied.
    if (!in.subItems || !marketModeReady(*in.subItems)) {
        res.error = kMarketModeRefusal;
        return res;
    }
    if (!in.totalFY) {
        res.error = kNoFeeFile;
        return res;
    }
    // Stands in when no class sheets are given. Its slots are empty, so the first row to be priced
    // ends the run with the message about the missing FY sheet.
    static const ClassSheets none;
    const ClassSheets& sheets = in.sheets ? *in.sheets : none;
    res.notes = sheets.skipped;
    // 0 lets each row find its fee sheet through GetQFRow, 1 uses sheet FY1 with the unit work's
    // own codes for all rows. With any other value no row is priced and only the totals are
    // formed. A sheet without this column counts as 0.
    const long single = FBSettings::CompositeFeeCol < in.subItems->cols()
                            ? numbers::whole(leading(in.subItems->colData(FBSettings::CompositeFeeCol).toString()))
                            : 0;
    grid::GridModel& g = res.table;
    g = *in.subItems;
    if (g.cols() <= F::SpecialtyMark + 1)
        g.setCols(S::Count);
    const bool window = in.windowTable;
    if (window) {
        for (int c : {7, 14, 15, 25, 26, 27, 29, 33, 34, 36, 50})
            g.setColWidth(c, 0);
        g.setColWidth(S::UnitPrice, 1000);
        for (int c : {11, 12, 13})
            g.setColWidth(c, 900);
        for (int c = 18; c <= 23; ++c)
            g.setColWidth(c, 1100);
        g.setText(0, 18, QStringLiteral("措施费"));
        if (in.baseUnits) {
            g.setColAlignment(S::AuxText, grid::Alignment::CenterCenter);
            g.setColWidth(S::AuxText, 900);
            g.setColWidth(S::BaseQuantity, 900);
            g.setColWidth(S::Quantity, 0);
            g.setColWidth(S::Unit, 0);
        } else {
            g.setColWidth(S::AuxText, 0);
            g.setColWidth(S::BaseQuantity, 0);
            g.setColWidth(S::Quantity, 900);
            g.setColWidth(S::Unit, 900);
        }
    } else {
        for (int c : {7, 10, 14, 15, 19, 20, 29, 33, 34, 36, 50})
            g.setColWidth(c, 0);
        g.setText(0, F::FullPrice, QStringLiteral("全费单价"));
    }
    g.setColWidth(F::FullPrice, 1100);
    g.setColWidth(F::FullAmount, 1200);
    g.setText(0, F::FullAmount, QStringLiteral("合价"));

    // Each class sheet is prepared once for the run.
    std::array<std::optional<fees::PreparedFeeSheet>, kMaxClassSheets + 1> prepared;
    const grid::GridModel& total = *in.totalFY;
    if (single == 0 || single == 1) {
        for (int r = 1; r < g.rows(); ++r) {
            // The opposite choice to CreatQFJByQD: rows of kind 0 are skipped, and the other rows
            // with a code are priced.
            if (g.text(r, S::Code).isEmpty() || whole(g, r, S::RowKind) == 0)
                continue;
            int k = 1;
            long d = in.codes.mainSystem, e = in.codes.subKind;
            const long mark = whole(g, r, S::MeasureFlag);
            if (single == 0) {
                d = whole(g, r, S::RowSystem);
                k = GetQFRow(total, d, whole(g, r, S::Volume), whole(g, r, S::Chapter), whole(g, r, S::Item), mark,
                             whole(g, r, S::FeeType));
                // No matching fee row: the norm keeps the cells it came with and the run goes on.
                // A match beyond the slots, in contrast, ends the run, because the array below has
                // no place for it.
                if (k == 0)
                    continue;
                if (k > kMaxClassSheets) {
                    res.error = QStringLiteral("费用类别第%1行超出%2个费用类别。").arg(k).arg(kMaxClassSheets);
                    return res;
                }
                // The sub-kind now comes from the matched fee row and replaces the unit work's,
                // since SetDEBase chooses its bases by it.
                e = whole(total, k, 2);
            }
            const FeeSheetRows& rows = sheets.slot[size_t(k)];
            if (rows.count() == 0) {
                res.error = QStringLiteral("费用表FY%1不存在或不足两行，不能计算“%2”的全费价。").arg(k).arg(g.text(r, S::Code));
                return res;
            }
            if (!prepared[size_t(k)])
                prepared[size_t(k)].emplace(rows.rows, rows.count());
            // The window table and amountFirst feed the fee sheet amounts for the whole quantity,
            // the remaining case unit prices. The branches below depend on this: the first two
            // divide the result by the quantity, the last one multiplies.
            const fees::FeeSheetRun run = prepared[size_t(k)]->evaluate(
                SetDEBase(g, d, e, r, mark, window || in.amountFirst ? kAmountBases : kUnitPriceBases));
            if (!run.ok) {
                res.error = sheetFault(QStringLiteral("FY%1").arg(k), run);
                return res;
            }
            if (window)
                writeWindowRow(g, r, rows, run, mark, in);
            else if (in.amountFirst) {
                // This value stays as it is when the quantity is 0; otherwise it only serves to
                // derive the unit price and is then replaced by quantity times that price.
                g.setText(r, F::FullAmount, numbers::money(run.amounts[rows.count()]));
                const double q = num(g, r, S::Quantity);
                if (q != 0) {
                    g.setText(r, F::FullPrice, numbers::money(num(g, r, F::FullAmount) / q));
                    g.setText(r, F::FullAmount, amountText(q * num(g, r, F::FullPrice), in.amountFormat));
                }
            } else {
                g.setText(r, F::FullPrice, numbers::money(run.amounts[rows.count()]));
                g.setText(r, F::FullAmount, amountText(num(g, r, S::Quantity) * num(g, r, F::FullPrice), in.amountFormat));
            }
        }
    }
    // Runs last because it reads the amounts written above, and it may remove surplus summary
    // rows, which shifts the rows below them.
    TotalQFJ(g, in.amountFormat, window ? TotalsStyle::Window : TotalsStyle::Dialog);
    res.ok = true;
    return res;
}

}  // namespace analysis::fullfee

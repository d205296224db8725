/*
 * Turns the grids of a unit work into its measure summary, its cost summary and the
 * comma-separated list kept in the fee page's caption row. Data flows one way: the grids are
 * reduced to one CostAmounts record, the page builders lay that record out as rows, and only then
 * are pages saved. The cost summary also reads sections straight from the sub-item sheet and the
 * closing rows straight from the fee sheet. The tax row found while gathering decides where those
 * closing rows begin. A failed save throws, so later steps, among them the change to the caller's
 * fee grid, do not happen.
 */
#include "editor/measures/CostSummary.h"

#include "editor/sheets/EntryCells.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"

#include <QRegularExpression>
#include <QStringList>

namespace measures {
namespace {

namespace C = SheetColumns;

constexpr long kFileAccessError = 75;
constexpr int kOtherItemsAmount = 6;      // column of an other item's amount
constexpr int kOtherItemsRowsNeeded = 6;  // the six rows are read only when the page has more rows
constexpr int kCostSummaryCols = 10;
constexpr int kMeasureSummaryRows = 4;
constexpr int kMeasureSummaryCols = 4;
constexpr int kFeeCaptionList = 7;
constexpr int kFeeCaptionZero = 8;
constexpr int kFeeCaptionStatutory = 9;
// One more than the highest caption column (9), so that all three caption cells exist.
constexpr int kFeePageMinCols = 10;
constexpr int kListPositions = 9;

const QString kLumpSumUnit = QStringLiteral("项");
const QString kStatutory = QStringLiteral("规费");
const QString kSecurity = QStringLiteral("保障");
const QString kVat = QStringLiteral("增值税");
const QString kSafety = QStringLiteral("安全文明施工费");
const QString kNoProvisional = QStringLiteral("-");

QString amountText(double value, const QString& format) { return modFuction::FormatNumber(value, format); }

// Row 0 stays blank as the fixed heading row; the builders fill from row 1 on.
grid::GridModel emptyPage(int rows, int cols)
{
    grid::GridModel page;
    page.setCols(cols);
    page.setRows(rows);
    page.setFixedRows(1);
    return page;
}

// Appends below the last row, so the order of the calls is the order of the rows on the page. Only
// columns 1 to 4 are filled.
int addRow(grid::GridModel& page, const QString& number, const QString& name, const QString& amount,
           const QString& provisional)
{
    const int row = page.rows();
    page.setRows(row + 1);
    page.setText(row, 1, number);
    page.setText(row, 2, name);
    page.setText(row, 3, amount);
    page.setText(row, 4, provisional);
    return row;
}

// A summary that comes out as it stands in the folder is not rewritten. The folder is the
// working folder, whose pages reach the disk in the unit-work file they are packed into.
void savePage(const grid::GridModel& page, const QString& folder, const QString& name)
{
    const grid::FileResult saved = grid::GridFile::saveIfChanged(page, folder + QLatin1Char('/') + name, grid::FileSync::Scratch);
    if (!saved)
        throw AppError(kFileAccessError, QStringLiteral("CreatCSHZ"), saved.error);
}

}  // namespace

QString numberText(double value) { return modFuction::FormatNumber(value, QString()); }

// Works on a fresh record whose fields start at 0, so a missing grid or a fee row that is not
// found leaves its amounts at 0.
CostAmounts gatherCostAmounts(const CostSummaryInput& input)
{
    CostAmounts a;
    if (const grid::GridModel* cs = input.measures) {
        for (int r = C::FirstDataRow; r < cs->rows(); ++r) {
            // Only coded rows of level 0 count; rows of other levels are left out of both sums.
            if (editor::cells::number(*cs, r, C::Level) != 0 || cs->text(r, C::Code).trimmed().isEmpty())
                continue;
            const double amount = editor::cells::number(*cs, r, C::Amount);
            if (cs->text(r, C::Unit) == kLumpSumUnit)
                a.L += amount;
            else
                a.U += amount;
        }
    }
    if (const grid::GridModel* fy = input.fees) {
        a.F1 = editor::cells::number(*fy, 1, FeeColumns::Amount);
        a.F2 = editor::cells::number(*fy, 2, FeeColumns::Amount);
        a.F3 = editor::cells::number(*fy, 3, FeeColumns::Amount);
        // No break here: a later match overwrites an earlier one. The statutory test comes first,
        // so a row whose name holds both words goes to G and leaves S alone.
        for (int r = 1; r < fy->rows(); ++r) {
            const QString name = fy->text(r, FeeColumns::Name);
            if (name.contains(kStatutory))
                a.G = editor::cells::number(*fy, r, FeeColumns::Amount);
            else if (name.contains(kSafety))
                a.S = editor::cells::number(*fy, r, FeeColumns::Amount);
        }
        // Row 0 is the caption row, so 0 can stand for "no tax row"; V then stays 0 and the cost
        // summary gets no closing rows.
        a.R = taxRow(*fy);
        if (a.R > 0)
            a.V = editor::cells::number(*fy, a.R, FeeColumns::Amount);
    }
    // More than six rows means at least rows 0 to 6, so the highest row read below, i + 1 = 6,
    // exists.
    if (const grid::GridModel* qt = input.otherItems; qt && qt->rows() > kOtherItemsRowsNeeded) {
        for (int i = 0; i < 6; ++i)
            a.Q[static_cast<size_t>(i)] = editor::cells::number(*qt, i + 1, kOtherItemsAmount);
    }
    a.PF = input.subItemProvisional;
    a.PC = input.measureProvisional;
    return a;
}

// Three full passes from the strictest test to the loosest, so a row coded SJ wins even when a row
// named 税金 stands above it.
int taxRow(const grid::GridModel& fees)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    const auto comparable = [&](int r) {
        QString n = fees.text(r, FeeColumns::Name);
        n.remove(blanks);
        // The forms with a colon are tried before the bare one; otherwise "其中：税金" would be cut to
        // "：税金" and match nothing. With this order it gives "税金".
        for (const QString& lead : {QStringLiteral("其中："), QStringLiteral("其中:"), QStringLiteral("其中")})
            if (n.startsWith(lead))
                return n.mid(lead.size());
        return n;
    };
    for (int r = 1; r < fees.rows(); ++r)
        if (fees.text(r, FeeColumns::ColName).trimmed() == QLatin1String("SJ"))
            return r;
    for (int r = 1; r < fees.rows(); ++r) {
        const QString name = comparable(r);
        if (name == QStringLiteral("税金") || name == kVat)
            return r;
    }
    // The loose pass keeps the last match, not the first. Names with 规费 or 保障 are passed over
    // because they can mention the value-added tax without being the tax line.
    int last = 0;
    for (int r = 1; r < fees.rows(); ++r) {
        const QString name = fees.text(r, FeeColumns::Name);
        if (name.contains(kVat) && !name.contains(kStatutory) && !name.contains(kSecurity))
            last = r;
    }
    return last;
}

// Walks from the bottom up, since a title stands above its items: the sums are complete when the
// title is reached. Title A, items 100 and 50, a subtotal, title B, item 30 gives B with 30 first,
// then A with 150; prepending restores the sheet order. Items above the first title belong to no
// section.
QList<SheetSection> sheetSections(const grid::GridModel& fb)
{
    QList<SheetSection> sections;
    double amount = 0, provisional = 0;
    for (int r = fb.rows() - 1; r >= C::FirstDataRow; --r) {
        SheetRowKind kind;
        // A row whose kind cannot be parsed is skipped before the switch, because kind has no
        // initial value.
        if (!parseRowKind(fb.text(r, C::RowKind), &kind))
            continue;
        switch (kind) {
        case SheetRowKind::BillItem:
            // Items marked as provisional sums stay out of both the amount and the provisional
            // total of their section.
            if (editor::cells::number(fb, r, C::MeasureFlag) != MeasureMark::ProvisionalSum) {
                amount += editor::cells::number(fb, r, C::Amount);
                provisional += editor::cells::number(fb, r, C::ProvisionalPrice);
            }
            break;
        // Going up, a subtotal starts a new count: items below it that no title has claimed are
        // dropped, not added to the section above.
        case SheetRowKind::Subtotal:
            amount = provisional = 0;
            break;
        case SheetRowKind::Title:
            sections.prepend({fb.text(r, C::Name), amount, provisional});
            amount = provisional = 0;
            break;
        default: break;
        }
    }
    return sections;
}

QString costSummaryList(const CostAmounts& a)
{
    // The order is fixed and the three zeros hold places, keeping G at index 7 and V at index 8.
    // Q[0] = 100, Q[1] = 20, PF = 5, S = 8, G = 12.5 and V = 30 give "120,5,20,8,0,0,0,12.5,30,".
    // The values do not go through the amount format of the pages.
    const double values[kListPositions] = {a.Q[0] + a.Q[1], a.PF + a.PC, a.Q[1], a.S, 0, 0, 0, a.G, a.V};
    QString list;
    for (double v : values)
        list += numberText(v) + QLatin1Char(',');
    return list;
}

// The two standards list the measures in opposite order. With U = 300 and L = 200, 2013 shows 300
// then 200 and 2008 shows 200 then 300; the total is 500 in both. Labels and amounts must be
// swapped together.
grid::GridModel buildMeasureSummary(const CostAmounts& a, int billSpec, const QString& format)
{
    const bool spec2013 = billSpec == static_cast<int>(BillSpec::Spec2013);
    grid::GridModel page = emptyPage(kMeasureSummaryRows, kMeasureSummaryCols);
    page.setText(1, 1, QStringLiteral("1"));
    page.setText(1, 2, spec2013 ? QStringLiteral("单价措施项目费") : QStringLiteral("措施项目清单计价（一）"));
    page.setText(1, 3, amountText(spec2013 ? a.U : a.L, format));
    page.setText(2, 1, QStringLiteral("2"));
    page.setText(2, 2, spec2013 ? QStringLiteral("总价措施项目费") : QStringLiteral("措施项目清单计价（二）"));
    page.setText(2, 3, amountText(spec2013 ? a.L : a.U, format));
    page.setText(3, 2, QStringLiteral("  合    计"));
    page.setText(3, 3, amountText(a.U + a.L, format));
    return page;
}

grid::GridModel buildCostSummary(const CostAmounts& a, const QList<SheetSection>& sections,
                                 const grid::GridModel* fees, int billSpec, long budgetKind, const QString& format)
{
    const bool spec2013 = billSpec == static_cast<int>(BillSpec::Spec2013);
    const auto amount = [&format](double v) { return amountText(v, format); };
    grid::GridModel page = emptyPage(1, kCostSummaryCols);
    // The amount comes from row 1 of the fee page, not from adding up the sections listed under
    // it.
    addRow(page, QStringLiteral("1"), QStringLiteral("分部分项工程费"), amount(a.F1), amount(a.PF));
    for (int i = 0; i < sections.size(); ++i) {
        const SheetSection& s = sections[i];
        // A section without a provisional part gets an empty cell, unlike row 1, which prints its
        // zero in the amount format.
        addRow(page, QStringLiteral("1.%1").arg(i + 1), s.name, amount(s.amount),
               s.provisional == 0 ? QString() : amount(s.provisional));
    }
    addRow(page, QStringLiteral("2"), QStringLiteral("措施项目费"), amount(a.F2), amount(a.PC));
    addRow(page, QStringLiteral("2.1"), spec2013 ? QStringLiteral("  单价措施项目") : QStringLiteral("  措施项目费(一)"),
           amount(spec2013 ? a.U : a.L), kNoProvisional);
    addRow(page, QStringLiteral("2.2"), spec2013 ? QStringLiteral("  总价措施项目") : QStringLiteral("  措施项目费(二)"),
           amount(spec2013 ? a.L : a.U), kNoProvisional);
    addRow(page, QStringLiteral("3"), QStringLiteral("其他项目费"), amount(a.F3), kNoProvisional);
    const QString otherNames[6] = {QStringLiteral("  暂列金额"),     QStringLiteral("  特殊项目费"),
                                   QStringLiteral("  计日工"),       QStringLiteral("  总承包服务费"),
                                   QStringLiteral("  索赔与现场签证"), QStringLiteral("  价格调整费用")};
    const int otherRows = budgetKind == BudgetKind::Settlement ? 6 : 4;
    for (int i = 0; i < otherRows; ++i)
        addRow(page, QStringLiteral("3.%1").arg(i + 1), otherNames[i], amount(a.Q[static_cast<size_t>(i)]),
               kNoProvisional);
    addRow(page, QStringLiteral("4"), QStringLiteral("规费"), amount(a.G), kNoProvisional);
    addRow(page, QStringLiteral("5"), QStringLiteral("增值税"), amount(a.V), kNoProvisional);
    // Copies the fee rows below the tax row with their amounts as text, not reformatted, and names
    // the last one 合计. With the tax in row 7 of a 10-row sheet, rows 8 and 9 are copied and row 9
    // becomes 合计. When the tax row is the last row, nothing is added.
    if (fees && a.R > 0) {
        const int last = fees->rows() - 1;
        for (int r = a.R + 1; r <= last; ++r)
            addRow(page, QString(), r == last ? QStringLiteral("合计") : fees->text(r, FeeColumns::Name),
                   fees->text(r, FeeColumns::Amount), QString());
    }
    return page;
}

void writeFeeCaptionCells(grid::GridModel& fees, const QString& list, const QString& statutoryFees)
{
    // The grid is only ever enlarged, so a wider or longer sheet keeps its other cells.
    if (fees.cols() < kFeePageMinCols)
        fees.setCols(kFeePageMinCols);
    if (fees.rows() < 1)
        fees.setRows(1);
    fees.setText(0, kFeeCaptionList, list);
    fees.setText(0, kFeeCaptionZero, QStringLiteral("0"));
    fees.setText(0, kFeeCaptionStatutory, statutoryFees);
}

std::optional<CostSummaryPages> buildCostSummaryPages(const CostSummaryInput& input)
{
    if (input.billSpec < static_cast<int>(BillSpec::Spec2008))
        return std::nullopt;
    const CostAmounts amounts = gatherCostAmounts(input);
    CostSummaryPages pages;
    pages.list = costSummaryList(amounts);
    pages.statutoryFees = numberText(amounts.G);
    // The caption cells go into the result's own page; the input grid is not touched here.
    if (input.fees && input.fees->rows() > 1) {
        pages.feePage = *input.fees;
        writeFeeCaptionCells(*pages.feePage, pages.list, pages.statutoryFees);
    }
    const QList<SheetSection> sections = input.subItems ? sheetSections(*input.subItems) : QList<SheetSection>{};
    pages.measureSummary = buildMeasureSummary(amounts, input.billSpec, input.amountFormat);
    pages.costSummary =
        buildCostSummary(amounts, sections, input.fees, input.billSpec, input.budgetKind, input.amountFormat);
    return pages;
}

bool CreatCSHZ(const CostSummaryInput& input, grid::GridModel& feeGrid, const QString& workFolder)
{
    const std::optional<CostSummaryPages> pages = buildCostSummaryPages(input);
    if (!pages)
        return false;
    // The summaries first and the fee page last: a failure leaves the old fee page, whose caption
    // list the roll-up reads, beside whatever summaries it had. In a save the fee page is the fee
    // grid's, which the save writes next.
    savePage(pages->measureSummary, workFolder, UnitWorkFiles::CS_HZ);
    savePage(pages->costSummary, workFolder, UnitWorkFiles::FY_HZ);
    if (pages->feePage && !input.feePageSavedNext)
        savePage(*pages->feePage, workFolder, UnitWorkFiles::FY);
    // Runs even when there is no fee page to write, so a fee grid with only its caption row still
    // gets the list. In a save, these cells are how the list reaches the fee page written next.
    writeFeeCaptionCells(feeGrid, pages->list, pages->statutoryFees);
    return true;
}

}  // namespace measures

/*
 * Matches the bill items of a sheet with those of a template, then replaces the rows beneath each
 * matched item with the template's rows, their quantities scaled. The match is stored in the sheet
 * itself: SetCorrespondence writes the template item's code and row index into two columns,
 * PlanTemplateApplications reads the index back, and ApplyBillTemplate carries out the plan. Since
 * the index is a position, the template's rows must not shift between matching and applying.
 * Applying changes both the sheet and the conversion files of the working folder, so an exception
 * puts back the sheet and has the file guard restore the folder.
 */
#include "editor/dialogs/BillTemplate.h"

#include "editor/commands/CopyList.h"
#include "editor/dialogs/BillTemplateFiles.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <QColor>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace editor {
namespace {

namespace C = SheetColumns;
namespace T = BillTemplateColumns;

constexpr int kKeyLength = 9;
constexpr long kTemplateError = 5;
const QColor kMatchedColor(255, 0, 0);  // colour value 255: red
const QString kPercentUnit = QStringLiteral("%");

// False as well for a row outside the data rows or a grid without the RowKind column, so callers
// can pass a row index read from a cell without checking it first.
bool isKind(const grid::GridModel& grid, int row, SheetRowKind wanted)
{
    SheetRowKind kind;
    return row >= C::FirstDataRow && row < grid.rows() && C::RowKind < grid.cols()
           && parseRowKind(grid.text(row, C::RowKind), &kind) && kind == wanted;
}

bool isBillItem(const grid::GridModel& grid, int row)
{
    return isKind(grid, row, SheetRowKind::BillItem);
}

// A cell outside the grid reads as empty, which lets the match columns be read on a sheet that
// does not have them yet.
QString cell(const grid::GridModel& grid, int row, int col)
{
    return row >= 0 && row < grid.rows() && col >= 0 && col < grid.cols() ? grid.text(row, col) : QString();
}

// A value that cannot become an int gives 0, which PlanTemplateApplications takes as no match.
int matchedRow(const grid::GridModel& current, int row)
{
    return checked::toIntegerOr<int>(std::round(modFuction::LeadingNumber(cell(current, row, T::MatchedRow))), 0);
}

}  // namespace

QString& LastQDMBPath()
{
    // One text for the whole run of the program; callers read and set it through the reference.
    static QString path;
    return path;
}

QString TemplateFolderOf(const QString& templateFile)
{
    // An empty name is answered here, because absolutePath would turn it into the current
    // directory.
    return templateFile.isEmpty() ? QString() : QFileInfo(templateFile).absolutePath();
}

// Rows of other kinds are included; FindQDCode and ClearQDCode skip those that are not bill items.
// The bounds leave out heading rows and a current row of -1.
std::vector<int> TemplateScopeRows(const grid::GridModel& current, TemplateScope scope)
{
    std::vector<int> rows;
    switch (scope) {
    case TemplateScope::CurrentRow:
        if (current.row() >= C::FirstDataRow && current.row() < current.rows())
            rows.push_back(current.row());
        break;
    case TemplateScope::SelectedRows:
        for (int row : current.selectedRows())
            if (row >= C::FirstDataRow && row < current.rows())
                rows.push_back(row);
        break;
    case TemplateScope::AllRows:
        for (int row = C::FirstDataRow; row < current.rows(); ++row)
            rows.push_back(row);
        break;
    }
    return rows;
}

// Takes the first bill item from the top whose code contains the key at any position, so the key
// "010101001" finds "010101001003". An empty key is contained in every code and is therefore
// refused.
std::optional<int> FindOneQDCode(const grid::GridModel& source, int currentColumns, const QString& key,
                                 const QString& name, const TemplateMatchRule& rule)
{
    if (source.cols() < currentColumns || key.isEmpty())
        return std::nullopt;
    for (int row = C::FirstDataRow; row < source.rows(); ++row) {
        if (!isBillItem(source, row) || !source.text(row, C::Code).contains(key))
            continue;
        // The name check, when ticked, must hold too; cleared, the code decides alone.
        if (!rule.sameName || source.text(row, C::Name) == name)
            return row;
    }
    return std::nullopt;
}

void SetCorrespondence(grid::GridModel& current, int row, const grid::GridModel& source, int sourceRow)
{
    // The match columns are added with the first match; ClearQDCode takes their absence to mean
    // that there is nothing to clear.
    if (current.cols() <= T::MatchedRow)
        current.setCols(T::MatchedRow + 1);
    current.setText(row, T::MatchedCode, cell(source, sourceRow, C::Code));
    current.setForeColor(grid::CellRange(row, T::MatchedCode), kMatchedColor);
    current.setText(row, T::MatchedRow, QString::number(sourceRow));
}

int FindQDCode(grid::GridModel& current, const grid::GridModel& source, const std::vector<int>& rows,
               const TemplateMatchRule& rule)
{
    int found = 0;
    for (int row : rows) {
        if (!isBillItem(current, row))
            continue;
        const QString code = current.text(row, C::Code);
        if (code.isEmpty())
            continue;
        // Shortening the key lets items match that differ only after the ninth character:
        // "010101001002" and "010101001003" share the key "010101001". The count returned is of
        // sheet rows, so several rows may match one template item.
        const QString key = rule.firstNineDigits ? code.left(kKeyLength) : code;
        if (const std::optional<int> match = FindOneQDCode(source, current.cols(), key, current.text(row, C::Name), rule)) {
            SetCorrespondence(current, row, source, *match);
            ++found;
        }
    }
    return found;
}

void ClearQDCode(grid::GridModel& current, const std::vector<int>& rows)
{
    if (current.cols() <= T::MatchedRow)
        return;
    for (int row : rows) {
        if (!isBillItem(current, row) || current.text(row, T::MatchedCode).isEmpty())
            continue;
        current.setText(row, T::MatchedCode, QString());
        current.setText(row, T::MatchedRow, QString());
    }
}

bool SetCorrespondenceByHand(grid::GridModel& current, int row, const grid::GridModel& source, int sourceRow)
{
    // Both rows must be bill items, the same condition the plan applies later; otherwise nothing
    // is written.
    if (!isBillItem(source, sourceRow) || !isBillItem(current, row))
        return false;
    SetCorrespondence(current, row, source, sourceRow);
    return true;
}

// Narrows the template list to items whose code contains the first nine characters of the current
// item's code, and hides subtotals. Rows of other kinds keep their hidden flag and fold away with
// their collapsed item. The result is the first shown item with the matched code; nullopt means
// either that none is shown or that the filter was not applied.
std::optional<int> FilterSourceQD(const grid::GridModel& current, int row, grid::GridModel& source)
{
    if (row < C::FirstDataRow || row >= current.rows() || source.cols() < current.cols())
        return std::nullopt;
    const QString key = cell(current, row, C::Code).left(kKeyLength);
    const QString matched = cell(current, row, T::MatchedCode);
    std::optional<int> currentRow;
    grid::GridModel::BatchUpdate batch(source);
    for (int r = C::FirstDataRow; r < source.rows(); ++r) {
        if (isBillItem(source, r)) {
            const QString code = source.text(r, C::Code);
            if (code.contains(key)) {
                source.setRowHidden(r, false);
                if (source.isNode(r))
                    source.setCollapsed(r, true);
                if (!matched.isEmpty() && code == matched && !currentRow)
                    currentRow = r;
            } else {
                source.setRowHidden(r, true);
            }
        } else if (isKind(source, r, SheetRowKind::Subtotal)) {
            source.setRowHidden(r, true);
        }
    }
    return currentRow;
}

void FoldOutline(grid::GridModel& list)
{
    grid::GridModel::BatchUpdate batch(list);
    // Nodes with nothing beneath them are left as they are, since groupEnd gives their own row.
    for (int row = 0; row < list.rows(); ++row)
        if (list.isNode(row) && !list.isCollapsed(row) && list.groupEnd(row) > row)
            list.setCollapsed(row, true);
}

std::vector<TemplateApplication> PlanTemplateApplications(const grid::GridModel& current,
                                                          const grid::GridModel& source)
{
    std::vector<TemplateApplication> plan;
    // Walks from the last row up, so the plan is already in the order in which ApplyBillTemplate
    // works.
    for (int row = current.rows() - 1; row >= C::FirstDataRow; --row) {
        if (!isBillItem(current, row))
            continue;
        const int sourceRow = matchedRow(current, row);
        // The stored index is checked against the template given now; one that no longer points at
        // a bill item is left out of the plan.
        if (sourceRow > 0 && isBillItem(source, sourceRow))
            plan.push_back({row, sourceRow});
    }
    return plan;
}

// Keeps the template's proportion of row to item. With a template item of 50, a row's base
// quantity of 100, a bill item of 20 and a unit factor of 10, the ratio is 2, the expression
// "40.00" and the quantity 40 / 10, written "4.00".
std::optional<ScaledQuantity> ScaleTemplateRow(const grid::GridModel& source, int sourceRow, double billQuantity,
                                               double templateBillQuantity)
{
    const QString unit = cell(source, sourceRow, C::Unit);
    // For these rows nullopt tells the writer to leave the copied quantities as they stand in the
    // template.
    if (isKind(source, sourceRow, SheetRowKind::Explanation) || unit == kPercentUnit)
        return std::nullopt;
    const int factor = modFuction::GetUnitFactor(unit);
    const double value = modFuction::EvalExpression2(cell(source, sourceRow, C::BaseQuantity));
    // A template item without a quantity gives no proportion; the ratio 0 avoids the division and
    // makes the expression "0.00".
    const double ratio = templateBillQuantity == 0 ? 0 : value / templateBillQuantity;
    ScaledQuantity scaled;
    scaled.expression = modFuction::FormatNumber(billQuantity * ratio, QStringLiteral("0.00"));
    // The quantity is worked out from the expression as written, so that the two agree.
    scaled.quantity = factor < 1 ? QStringLiteral("0")
                                 : modFuction::FormatNumber(modFuction::LeadingNumber(scaled.expression) / factor,
                                                            QStringLiteral("0.00#"));
    return scaled;
}

// The block is the unbroken run of deeper rows below the row. For levels 1, 2, 3, 2, 1 starting at
// row 10 the result is 13, so the block has 13 - 10 = 3 rows. With nothing beneath, the row itself
// is returned, which makes the count 0.
int BlockEnd(const grid::GridModel& grid, int row)
{
    const int level = grid.outlineLevel(row);
    int last = row;
    while (last + 1 < grid.rows() && grid.outlineLevel(last + 1) > level)
        ++last;
    return last;
}

namespace {

// Writes the rows beneath template row `sourceRow` into the `count` empty sheet rows after `at`.
class TemplateRowWriter {
public:
    // Keeps references, the two folder names included, so the arguments must outlive the writer.
    // The smaller column count keeps the copy inside both grids.
    TemplateRowWriter(grid::GridModel& sheet, const grid::GridModel& source, const QString& templateFolder,
                      const QString& workFolder, WorkFolderFilesGuard& files, TemplateApplyResult& result)
        : m_sheet(sheet), m_source(source), m_templateFolder(templateFolder), m_workFolder(workFolder),
          m_files(files), m_result(result), m_columns(std::min(sheet.cols(), source.cols())),
          // A number above every conversion number on the sheet, the rows put in so far included.
          m_number(GetMaxOrderNo(sheet, EditorGrid::SubItems))
    {
    }

    // The caller must already have inserted the empty rows, otherwise the texts land on the rows
    // of the next item. The bill quantity is handed in, while the template's is read here. An item
    // with count 0 writes nothing but still counts in the result.
    void write(int at, int sourceRow, int count, double quantity)
    {
        const double templateQuantity = modFuction::LeadingNumber(m_source.text(sourceRow, C::Quantity));
        for (int k = 1; k <= count; ++k) {
            const int row = at + k;
            const int from = sourceRow + k;
            for (int c = 1; c < m_columns; ++c)
                m_sheet.setText(row, c, m_source.text(from, c));
            if (const std::optional<ScaledQuantity> scaled = ScaleTemplateRow(m_source, from, quantity, templateQuantity)) {
                m_sheet.setText(row, C::BaseQuantity, scaled->expression);
                m_sheet.setText(row, C::Quantity, scaled->quantity);
            }
            SheetRowKind kind;
            const bool known = parseRowKind(m_source.text(from, C::RowKind), &kind);
            if (known && kind == SheetRowKind::OwnConversions) {
                // The template's conversion number refers to a file in the template folder. The
                // row needs a number of its own in the working folder, where the old one may
                // belong to another row.
                const long old = checked::toIntegerOr<long>(
                    std::round(modFuction::LeadingNumber(m_source.text(from, C::ConversionFile))), 0);
                m_number = FreeConversionNumber(m_workFolder, m_number + 1);
                m_sheet.setText(row, C::ConversionFile, QString::number(m_number));
                // Noted before the copy below, so that the guard already knows the number if the
                // copy throws.
                m_files.noteNewConversionFile(m_number);
                RowPasteHSInfo(m_templateFolder, old, m_number, m_workFolder);
                m_result.conversionNumbers.push_back(m_number);
            } else if (!(known && kind == SheetRowKind::BillItem)) {
                // A number copied along with another kind of row raises the counter, so it is not
                // handed out again: with the counter at 12 and a copied 30, the next search starts
                // at 31. Bill items are left out of this.
                const double value = modFuction::LeadingNumber(m_sheet.text(row, C::ConversionFile));
                if (value > m_number)
                    m_number = checked::toIntegerOr<long>(std::round(value), m_number);
            }
            // The level comes from the copied Level text, not from the template's outline; a text
            // without a number or a negative one gives 0. BlockEnd depends on these levels when
            // the sheet is used again.
            m_sheet.setOutlineLevel(row, std::max(0, checked::leadingIntegerOr<int>(m_sheet.text(row, C::Level), 0)));
            m_sheet.setNode(row, true);
        }
        m_result.rowsInserted += std::max(count, 0);
        ++m_result.items;
    }

private:
    grid::GridModel& m_sheet;
    const grid::GridModel& m_source;
    const QString& m_templateFolder;
    const QString& m_workFolder;
    WorkFolderFilesGuard& m_files;
    TemplateApplyResult& m_result;
    int m_columns;
    long m_number;
};

// ApplyBillTemplate calls this for the whole plan before it moves a row, so a wrong pair is
// reported while the sheet is still unchanged.
void checkApplication(const grid::GridModel& sheet, const grid::GridModel& source, const TemplateApplication& a)
{
    if (!isBillItem(sheet, a.row) || !isBillItem(source, a.sourceRow))
        throw AppError(kTemplateError, QStringLiteral("ApplyQDMB"),
                       QStringLiteral("第%1行不是清单项，无法套用模板。").arg(a.row));
}

// One item after another, as the walk from the bottom up goes: right whatever the outline.
void applyOneByOne(grid::GridModel& sheet, const grid::GridModel& source,
                   const std::vector<TemplateApplication>& applications, TemplateRowWriter& writer,
                   TemplateApplyResult& result)
{
    for (const TemplateApplication& a : applications) {
        checkApplication(sheet, source, a);
        const double quantity = modFuction::LeadingNumber(sheet.text(a.row, C::Quantity));
        // Measured anew at each step, because an item nested in this block has been handled
        // already and may have changed its length. The outer item then removes those rows with the
        // rest of its block.
        const int ownEnd = BlockEnd(sheet, a.row);
        if (ownEnd > a.row) {
            sheet.removeRows(a.row + 1, ownEnd - a.row);
            result.rowsRemoved += ownEnd - a.row;
        }
        const int count = BlockEnd(source, a.sourceRow) - a.sourceRow;
        if (count > 0)
            sheet.insertRows(a.row + 1, count);
        writer.write(a.row, a.sourceRow, count, quantity);
    }
}

}  // namespace

TemplateApplyResult ApplyBillTemplate(grid::GridModel& sheet, const grid::GridModel& source,
                                      const std::vector<TemplateApplication>& applications,
                                      const QString& templateFolder, const QString& workFolder)
{
    TemplateApplyResult result;
    if (applications.empty())
        return result;
    // The copy is what the handler below puts back; it is made only once there is something to
    // apply.
    const grid::GridModel before = sheet;
    WorkFolderFilesGuard files(workFolder);
    try {
        // Declared inside the try block, so the batch has ended before the handler assigns the old
        // sheet back.
        grid::GridModel::BatchUpdate batch(sheet);
        // Created while the items' old rows are still there, so their conversion numbers count
        // towards the starting number.
        TemplateRowWriter writer(sheet, source, templateFolder, workFolder, files, result);

        // The items from the bottom up, each with its own block and the template's.
        struct Item {
            TemplateApplication a;
            int ownCount = 0;
            int count = 0;
            double quantity = 0;
        };
        // From the bottom up, so that nothing done beneath an item moves the items above it.
        std::vector<TemplateApplication> ordered = applications;
        // Duplicates are adjacent after sorting, and the stable sort keeps them in the caller's
        // order, so unique retains the first application given for a row.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const TemplateApplication& x, const TemplateApplication& y) { return x.row > y.row; });
        ordered.erase(std::unique(ordered.begin(), ordered.end(),
                                  [](const TemplateApplication& x, const TemplateApplication& y) { return x.row == y.row; }),
                      ordered.end());
        std::vector<Item> items;
        items.reserve(ordered.size());
        bool disjoint = true;
        for (const TemplateApplication& a : ordered) {
            checkApplication(sheet, source, a);
            // Block lengths and quantities are recorded before any row moves; the steps below work
            // from these records only.
            Item item{a, BlockEnd(sheet, a.row) - a.row, BlockEnd(source, a.sourceRow) - a.sourceRow,
                      modFuction::LeadingNumber(sheet.text(a.row, C::Quantity))};
            // Each item must lie below the next one's block, so that all blocks can go in one pass.
            if (!items.empty() && a.row + item.ownCount >= items.back().a.row)
                disjoint = false;
            items.push_back(item);
        }
        // An item at row 5 with six own rows ends at 11 and is clear of one at row 12. With seven
        // it reaches 12, the blocks overlap, and the row arithmetic of the single pass would no
        // longer hold.
        if (!disjoint) {
            applyOneByOne(sheet, source, ordered, writer, result);
        } else {
            // Every item's own rows out in one pass, the template rows in in another.
            std::vector<std::pair<int, int>> out;
            for (const Item& item : items)
                if (item.ownCount > 0)
                    out.emplace_back(item.a.row + 1, item.ownCount);
            // These positions are the ones before the removal, not adjusted for one another.
            sheet.removeRowBlocks(out);
            std::vector<int> rowAfterRemoval(items.size());
            int removedAbove = 0;
            // Items are stored from the bottom up, so counting down visits the topmost first. With
            // items at row 5 (three own rows) and row 12, the first stays at 5 and the second
            // moves to 12 - 3 = 9.
            for (std::size_t i = items.size(); i-- > 0;) {
                rowAfterRemoval[i] = items[i].a.row - removedAbove;
                removedAbove += items[i].ownCount;
                result.rowsRemoved += items[i].ownCount;
            }
            std::vector<std::pair<int, int>> in;
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i].count > 0)
                    in.emplace_back(rowAfterRemoval[i] + 1, items[i].count);
            // The positions given are those after the removal but before any insertion; the shift
            // that the insertions cause is worked out next.
            sheet.insertRowBlocks(in);
            std::vector<int> rowAfterInsertion(items.size());
            int insertedAbove = 0;
            // Continuing the example, four template rows for the item at 5 move the item at 9 to
            // 13, and its rows are written from 14 on.
            for (std::size_t i = items.size(); i-- > 0;) {
                rowAfterInsertion[i] = rowAfterRemoval[i] + insertedAbove;
                insertedAbove += std::max(items[i].count, 0);
            }
            // Filled from the bottom up, as the items were walked.
            for (std::size_t i = 0; i < items.size(); ++i)
                writer.write(rowAfterInsertion[i], items[i].a.sourceRow, items[i].count, items[i].quantity);
        }
    } catch (...) {
        // Sheet and working folder go back together; otherwise rows could name conversion files
        // that are gone, or files could remain without a row.
        sheet = before;
        files.restore();
        throw;
    }
    return result;
}

}  // namespace editor

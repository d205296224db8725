/*
 * Copies, cuts and pastes grid rows through one program-wide copy list, and hands out the numbers
 * under which conversion files are stored. Copying loads each own-conversion row's file into the
 * list, so pasting writes files from memory and does not go back to the source folder. A paste
 * first checks that the rows fit, takes a snapshot, inserts the rows, writes their conversion
 * files and saves Tempcj last. The cut and paste commands catch failures themselves, roll the grid
 * back and show the error, while the copying and file helpers let AppError reach their caller.
 */
#include "editor/commands/CopyList.h"

#include "editor/commands/RowCommands.h"
#include "editor/commands/SheetContext.h"
#include "editor/commands/SheetOutline.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace editor {
namespace {

constexpr long kFileAccessError = 75;
// Floor of the number search on every grid but the sub-item sheet: with no numbers in use, the
// first candidate there is 1001, against 1 on the sub-item sheet.
constexpr long kOtherSheetsBase = 1000;

QString conversionPath(const QString& folder, long number)
{
    return QDir(folder).filePath(QString::number(number) + UnitWorkFiles::ConversionSuffix);
}

// Rounds instead of truncating, so a cell read as 12.6 gives 13; a value that does not fit a long
// gives 0.
long wholeNumber(const QString& text)
{
    return checked::toIntegerOr<long>(std::round(modFuction::LeadingNumber(text)), 0);
}

bool isBillItemKind(const QString& kindText)
{
    // The order of the test matters: kind is uninitialised until parseRowKind succeeds, so it may
    // be read only after the &&.
    SheetRowKind kind;
    return parseRowKind(kindText, &kind) && kind == SheetRowKind::BillItem;
}

void warn(const QString& text)
{
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
}

// The target's Tempcj while a paste runs: read once when first needed, written once at the end
// when rows were added, and put back as it was when the paste fails.
class TempMaterials {
public:
    explicit TempMaterials(const QString& workFolder)
        : m_path(QDir(workFolder).filePath(UnitWorkFiles::Tempcj)) {}

    // The row of Tempcj that holds a resource of this code; appended from `source` row `row`
    // (columns 1 to the last) when there is none.
    int rowFor(const grid::GridModel& source, int row)
    {
        load(source);
        const QString code = source.text(row, ConversionColumns::Code);
        for (int r = kFirstRow; r < m_grid->rows(); ++r)
            if (m_grid->text(r, ConversionColumns::Code) == code)
                return r;
        // The grid is only ever widened: existing materials keep their columns, and the new row
        // has room for every text of the source.
        if (m_grid->cols() < source.cols())
            m_grid->setCols(source.cols());
        const int added = m_grid->rows();
        m_grid->insertRows(added, 1);
        for (int c = 1; c < source.cols(); ++c)
            m_grid->setText(added, c, source.text(row, c));
        m_appended = true;
        return added;
    }

    void save()
    {
        // When every material was found in Tempcj there is nothing new to store, and the file on
        // disk stays untouched.
        if (!m_appended)
            return;
        const grid::FileResult saved = grid::GridFile::save(*m_grid, m_path, grid::FileContent::CellTexts);
        if (!saved)
            throw AppError(kFileAccessError, QStringLiteral("RowPasteHSInfo"), saved.error);
        m_appended = false;
        // From here on the file on disk differs from its earlier state, which is what makes
        // restore() act.
        m_written = true;
    }

    // After a failed paste: Tempcj as it was before.
    void restore()
    {
        if (!m_written)
            return;
        // The saved bytes are written back as they were read, without going through the grid
        // format. No saved bytes means the paste created the file, so it is removed instead.
        if (m_before) {
            QFile file(m_path);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(*m_before);
        } else {
            QFile::remove(m_path);
        }
    }

private:
    static constexpr int kFirstRow = 1;  // row 0 is the header

    // Runs its body once per object; later calls return at once, so rows appended in memory are
    // not lost to a reload. The raw bytes are read before the grid is parsed because restore()
    // needs the file exactly as it was. Without a Tempcj, the new grid takes its column count and
    // header texts from the source conversion.
    void load(const grid::GridModel& source)
    {
        if (m_grid)
            return;
        m_grid.emplace();
        if (QFileInfo(m_path).isFile()) {
            QFile file(m_path);
            if (file.open(QIODevice::ReadOnly))
                m_before = file.readAll();
            const grid::FileResult loaded = grid::GridFile::load(m_path, *m_grid);
            if (!loaded)
                throw AppError(kFileAccessError, QStringLiteral("RowPasteHSInfo"), loaded.error);
        } else {
            m_grid->setCols(source.cols());
            m_grid->setRows(1);
            for (int c = 0; c < source.cols(); ++c)
                m_grid->setText(0, c, source.text(0, c));
        }
    }

    QString m_path;
    std::optional<grid::GridModel> m_grid;
    std::optional<QByteArray> m_before;
    bool m_appended = false;
    bool m_written = false;
};

// Writes a copied conversion file as the file `number` of the working folder, its temporary
// materials pointed at their rows of the target's Tempcj.
void writeConversion(const grid::GridModel& copied, long number, const QString& workFolder, TempMaterials& temps)
{
    // Works on a private copy, because the copied grid belongs to the copy list and must keep its
    // own row references for the next paste.
    grid::GridModel conversion(copied);
    for (int row = conversion.fixedRows(); row < conversion.rows(); ++row) {
        // Only rows with a positive reference are temporary materials. For example, a row that
        // pointed at row 5 of the source's Tempcj is rewritten to 2 if the target holds the same
        // code in row 2; other rows keep their text.
        if (modFuction::LeadingNumber(conversion.text(row, ConversionColumns::TempRow)) > 0)
            conversion.setText(row, ConversionColumns::TempRow, QString::number(temps.rowFor(conversion, row)));
    }
    // The conversion is saved before the caller saves Tempcj, so its references point at rows that
    // exist only in memory until temps.save() runs.
    const grid::FileResult saved = grid::GridFile::save(conversion, conversionPath(workFolder, number));
    if (!saved)
        throw AppError(kFileAccessError, QStringLiteral("RowPasteHSInfo"), saved.error);
}

// A bill item pasted without any of its norms holds nothing to be priced from: like a bill item
// whose last norm is deleted, it loses the prices it had from the norms it was copied with, so
// that its amount and the sheet's sums agree.
bool billWithoutItsNorms(const CopyList& list, int i)
{
    const CopyRowInfo& record = list.rows.at(i);
    if (!isBillItemKind(record.text(SheetColumns::RowKind)) || record.text(SheetColumns::Code).isEmpty())
        return false;
    // A bill item at the end of the list has no row after it that could be its norm.
    if (i + 1 >= static_cast<int>(list.rows.size()))
        return true;
    // Rows belong to the bill item when they lie deeper than it. With the item at level 2, a next
    // row at level 3 is its norm and the prices stay; a next row at level 2 or 1 means it was
    // copied alone.
    const double level = modFuction::LeadingNumber(record.text(SheetColumns::Level));
    return modFuction::LeadingNumber(list.rows.at(i + 1).text(SheetColumns::Level)) <= level;
}

// Where a paste of `list` puts its rows: above the current row, or above the item that holds the
// current row when the copied rows lie higher in the outline than it, so that no item is split.
int pastePosition(const grid::GridModel& grid, const CopyList& list)
{
    // The current row can lie above the data or past the end: the first case is moved to the first
    // data row, the second appends at the end.
    int at = grid.row();
    if (at < SheetColumns::FirstDataRow)
        at = SheetColumns::FirstDataRow;
    if (at >= grid.rows())
        return grid.rows();
    // The highest row in the outline has the smallest level number, so this is a minimum. An empty
    // list would leave INT_MAX, and the climb below would not start.
    int highest = INT_MAX;
    for (const CopyRowInfo& record : list.rows)
        highest = std::min(highest, checked::leadingIntegerOr<int>(record.text(SheetColumns::Level), 0));
    // Climbs until the row at the insert position is no deeper than the highest copied row. With
    // copied rows from level 2 and the current row at level 4, it goes through the level 3 parent
    // to the level 2 one, and the rows go above that. A parent outside the data rows ends the
    // climb.
    while (grid.outlineLevel(at) > highest) {
        const int parent = grid.outlineParent(at);
        if (parent < SheetColumns::FirstDataRow)
            break;
        at = parent;
    }
    return at;
}

}  // namespace

QString CopyRowInfo::text(int col) const
{
    return col >= 1 && col <= Text.size() ? Text.at(col - 1) : QString();
}

CopyList& copyList()
{
    // The one instance that copying fills and RowPaster reads; it is created at the first call and
    // lives until the program ends.
    static CopyList list;
    return list;
}

std::vector<int> rowsToCopy(const grid::GridModel& grid)
{
    std::vector<int> rows;
    // Last row already taken. When a folded node and rows inside its group are both selected, the
    // group is added once: with node 4 folded over rows 5 to 8, row 6 is skipped because covered
    // is 8. This relies on the selected rows coming in ascending order.
    int covered = -1;
    for (int row : selectedDataRows(grid)) {
        if (row <= covered)
            continue;
        const int last = grid.isNode(row) && grid.isCollapsed(row) ? groupLast(grid, row) : row;
        for (int r = row; r <= last; ++r)
            rows.push_back(r);
        covered = last;
    }
    return rows;
}

void copyRows(const grid::GridModel& grid, int gridIndex, const QString& workFolder, const std::vector<int>& rows)
{
    CopyList& list = copyList();
    list.folder = workFolder;
    // The old content goes before anything is read, so copying an empty row set leaves an empty
    // list, which a later paste reports as nothing copied.
    list.rows.clear();
    list.sourceGrid = gridIndex;
    list.columns = grid.cols();
    const QColor back = grid.cellBackColor(grid.row(), grid.col());
    const bool sheet = isSheet(gridIndex);
    list.rows.reserve(static_cast<qsizetype>(rows.size()));
    for (int row : rows) {
        CopyRowInfo record;
        record.Text.reserve(grid.cols());
        // Column 0 is not kept, so column c lands at index c - 1, the shift that CopyRowInfo::text
        // undoes.
        for (int c = 1; c < grid.cols(); ++c)
            record.Text << grid.text(row, c);
        record.backColor = back;
        SheetRowKind kind;
        if (sheet && parseRowKind(grid.text(row, SheetColumns::RowKind), &kind) && kind == SheetRowKind::OwnConversions) {
            const QString path = conversionPath(workFolder, wholeNumber(grid.text(row, SheetColumns::ConversionFile)));
            // A row whose file is absent is still copied, with a null conversion; its paste then
            // gets a new number but no file.
            if (QFileInfo(path).isFile()) {
                auto conversion = std::make_shared<grid::GridModel>();
                const grid::FileResult loaded = grid::GridFile::load(path, *conversion);
                if (!loaded)
                    throw AppError(kFileAccessError, QStringLiteral("RowCopy"), loaded.error);
                record.conversion = std::move(conversion);
            }
        }
        list.rows.append(std::move(record));
    }
}

void RowCopy(const grid::GridModel& grid, int gridIndex, const QString& workFolder)
{
    copyRows(grid, gridIndex, workFolder, rowsToCopy(grid));
}

void RowCut(grid::GridModel& grid, int gridIndex, const QString& workFolder, const RowCommandContext& ctx)
{
    // The full set of rows to be removed is worked out first, and that same set goes to the lock
    // check, the copy and the removal, so what is cut is what can be pasted.
    const std::vector<int> rows = rowsToRemove(grid, selectedDataRows(grid));
    if (lockForbids(grid, gridIndex, rows, ctx)) {
        warn(QString::fromUtf8(kLockedDeleteText));
        return;
    }
    bool snapshotTaken = false;
    try {
        if (ctx.SaveUndoInfo)
            ctx.SaveUndoInfo();
        // Set only once the snapshot has been taken: if SaveUndoInfo itself throws, the handler
        // must not roll back to some earlier state.
        snapshotTaken = true;
        // The copy has to come before the removal, since the row indexes and texts are valid only
        // while the rows are still in the grid.
        copyRows(grid, gridIndex, workFolder, rows);
        if (rows.empty())
            return;
        {
            // The inner block ends the batch update before the repricing below starts.
            grid::GridModel::BatchUpdate batch(grid);
            removeRowList(grid, rows);
            keepOneRow(grid, gridIndex, ctx);
        }
        if (isSheet(gridIndex) && ctx.sheet && ctx.sheet->TotalPrice)
            ctx.sheet->TotalPrice(gridIndex);
        markUnitWorkChanged(ctx);
    } catch (const std::exception& e) {
        if (snapshotTaken && ctx.RollBack) {
            try {
                ctx.RollBack();
            } catch (const std::exception&) {
            }
        }
        warn(errorDescription(e));
    }
}

QString pasteRefusal(const CopyList& list, int gridIndex, int columns, bool normMode)
{
    if (isSheet(list.sourceGrid)) {
        // Texts are pasted column by column, so source and target must have the same column count.
        // The caller has to rule out an empty list first: this function does not test for it.
        if (!isSheet(gridIndex) || columns != list.columns)
            return QString::fromUtf8(kSheetRowsOnlyText);
        // One bill item anywhere in the list refuses the whole paste; rows are not filtered out
        // one by one.
        if (normMode && std::any_of(list.rows.begin(), list.rows.end(), [](const CopyRowInfo& r) {
                return isBillItemKind(r.text(SheetColumns::RowKind));
            }))
            return QString::fromUtf8(kBillItemsNeedBillModeText);
        return {};
    }
    if (list.sourceGrid == EditorGrid::OtherItems) {
        if (gridIndex != EditorGrid::OtherItems || columns != list.columns)
            return QString::fromUtf8(kOtherItemsOnlyText);
        return {};
    }
    return QString::fromUtf8(kCannotPasteHereText);
}

int RowPaster(grid::GridModel& grid, int gridIndex, const QString& workFolder, const RowCommandContext& ctx)
{
    const CopyList& list = copyList();
    if (list.isEmpty()) {
        warn(QString::fromUtf8(kNothingCopiedText));
        return 0;
    }
    const QString refusal = pasteRefusal(list, gridIndex, grid.cols(), ctx.sheet && ctx.sheet->isNormMode());
    if (!refusal.isEmpty()) {
        warn(refusal);
        return 0;
    }

    const bool sheet = isSheet(gridIndex);
    const int n = grid.cols();
    // One object serves the whole paste, so all pasted conversions share one view of Tempcj and
    // the file is written at most once.
    TempMaterials temps(workFolder);
    QStringList written;  // conversion files made by this paste
    bool snapshotTaken = false;
    try {
        if (ctx.SaveUndoInfo)
            ctx.SaveUndoInfo();
        snapshotTaken = true;
        const int at = pastePosition(grid, list);
        const int count = static_cast<int>(list.rows.size());
        // Runs through the whole loop as the highest number seen so far. If the sheet's maximum is
        // 12 and 13.hs is already in the folder, the first own-conversion row gets 14 and the next
        // one 15.
        long number = sheet ? GetMaxOrderNo(grid, gridIndex) : 0;
        {
            grid::GridModel::BatchUpdate batch(grid);
            grid.insertRows(at, count);
            for (int i = 0; i < count; ++i) {
                const CopyRowInfo& record = list.rows.at(i);
                const int row = at + i;
                for (int c = 1; c < n; ++c)
                    grid.setText(row, c, record.text(c));
                grid.setNode(row, true);
                // The level comes from the copied text, and a negative one is raised to 0.
                grid.setOutlineLevel(row, std::max(0, checked::leadingIntegerOr<int>(record.text(SheetColumns::Level), 0)));
                if (sheet) {
                    SheetRowKind kind;
                    const double kindValue = modFuction::LeadingNumber(record.text(SheetColumns::RowKind));
                    if (parseRowKind(record.text(SheetColumns::RowKind), &kind) && kind == SheetRowKind::OwnConversions) {
                        // A number above every number on the sheet, the rows pasted so far included.
                        // skipping numbers the other sheet holds or whose file is there.
                        number = nextFreeConversionNumber(number + 1, ctx.otherSheet, workFolder);
                        grid.setText(row, SheetColumns::ConversionFile, QString::number(number));
                        if (record.conversion) {
                            // Noted before the write starts, so that a half-written file is also
                            // deleted on failure. The number was free a moment ago, so the cleanup
                            // hits only files of this paste.
                            written << conversionPath(workFolder, number);
                            writeConversion(*record.conversion, number, workFolder, temps);
                        }
                    } else if (kindValue != 0) {
                        const double value = modFuction::LeadingNumber(record.text(SheetColumns::ConversionFile));
                        if (value > number)
                            number = checked::toIntegerOr<long>(std::round(value), 0);
                    }
                    if (kindValue == 0)
                        grid.setBold(grid::CellRange(row, 0, row, n - 1), true);
                    // Decided from the copy list, not from the grid, whose next row may not belong
                    // to the copied rows.
                    if (billWithoutItsNorms(list, i))
                        for (int col = SheetColumns::UnitPrice; col <= SheetColumns::BaseMachineAmount && col < n; ++col)
                            grid.setText(row, col, QString());
                }
                if (n > 1)
                    grid.setBackColor(grid::CellRange(row, 1, row, n - 1), record.backColor);
            }
            // Comes after all rows, when every new material has been collected; a failure earlier
            // in the loop therefore leaves Tempcj on disk unchanged.
            temps.save();
        }
        markUnitWorkChanged(ctx);
        if (sheet && ctx.sheet && ctx.sheet->TotalPrice)
            ctx.sheet->TotalPrice(gridIndex);
        return count;
    } catch (const std::exception& e) {
        if (snapshotTaken && ctx.RollBack) {
            try {
                ctx.RollBack();
            } catch (const std::exception&) {
            }
        }
        // The rollback covers the grid; files written to the working folder are undone separately
        // here, first the conversions and then Tempcj.
        for (const QString& path : std::as_const(written))
            QFile::remove(path);
        temps.restore();
        warn(errorDescription(e));
        return 0;
    }
}

long GetMaxOrderNo(const grid::GridModel& grid, int gridIndex)
{
    // Starting at the floor means smaller numbers on the sheet do not count: rows holding 7 and
    // 1003 give 1003 on a non-sub-item grid, and a lone 7 gives 1000.
    long result = gridIndex == EditorGrid::SubItems ? 0 : kOtherSheetsBase;
    for (int row = SheetColumns::FirstDataRow; row < grid.rows(); ++row) {
        // Rows whose kind reads as 0 are bill items, so a number in their conversion column is
        // ignored.
        if (modFuction::LeadingNumber(grid.text(row, SheetColumns::RowKind)) == 0)
            continue;
        const double value = modFuction::LeadingNumber(grid.text(row, SheetColumns::ConversionFile));
        if (value > result)
            result = checked::toIntegerOr<long>(std::round(value), 0);
    }
    return result;
}

long nextFreeConversionNumber(long candidate, const grid::GridModel* otherSheet, const QString& workFolder)
{
    // The other sheet is read once into a set, so trying many candidates does not scan its rows
    // again. Without another sheet only the files on disk are checked.
    QSet<long> held;
    if (otherSheet) {
        for (int row = SheetColumns::FirstDataRow; row < otherSheet->rows(); ++row) {
            if (modFuction::LeadingNumber(otherSheet->text(row, SheetColumns::RowKind)) == 0)
                continue;
            const double value = modFuction::LeadingNumber(otherSheet->text(row, SheetColumns::ConversionFile));
            if (value > 0)
                held.insert(checked::toIntegerOr<long>(std::round(value), 0));
        }
    }
    // With 13 held by the other sheet and 14.hs in the folder, a candidate of 13 ends at 15. The
    // number is not reserved: it counts as taken only when a row holds it or its file exists.
    long n = std::max(1L, candidate);
    while (held.contains(n) || QFileInfo::exists(conversionPath(workFolder, n)))
        ++n;
    return n;
}

long NextConversionNumber(const grid::GridModel& grid, int gridIndex, const grid::GridModel* otherSheet,
                          const QString& workFolder)
{
    return nextFreeConversionNumber(GetMaxOrderNo(grid, gridIndex) + 1, otherSheet, workFolder);
}

// Does for a single file what RowPaster does per row, but reads the source from disk. NewHSCode is
// used as given, so the caller has to pick a free number, for example with NextConversionNumber.
void RowPasteHSInfo(const QString& SendPath, long OldHSCode, long NewHSCode, const QString& workFolder)
{
    const QString source = conversionPath(SendPath, OldHSCode);
    if (!QFileInfo(source).isFile())
        return;
    grid::GridModel conversion;
    const grid::FileResult loaded = grid::GridFile::load(source, conversion);
    if (!loaded)
        throw AppError(kFileAccessError, QStringLiteral("RowPasteHSInfo"), loaded.error);
    TempMaterials temps(workFolder);
    writeConversion(conversion, NewHSCode, workFolder, temps);
    temps.save();
}

}  // namespace editor

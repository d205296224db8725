/*
 * Does the work behind the library panes: row commands on a grid, copying rows between grids,
 * loading and saving grid files, and choosing the cell Enter moves to. The row commands leave row
 * 0 alone and are steered by RowRules, which UserLibrary::rules() supplies for each kind. An
 * insertion, deletion or move changes the grid first and then tells the optional CopiedRow, so
 * that a later paste still finds its source. Files are loaded into a separate grid that is moved
 * over the pane's model on success; after a failure LoadGridFrom keeps the old content, while
 * UserLibrary::read() starts fresh.
 */
#include "editor/dialogs/UserLibrary.h"

#include "editor/dialogs/OtherItemsLibrary.h"
#include "editor/dialogs/SupplementaryRules.h"
#include "editor/materials/EquipmentPage.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace dialogs {

namespace {

constexpr int kNameCol = 2;
// The blank rows of a supplementary or other-items library pane without a file.
constexpr int kFreshLibraryRows = 11;

// Data starts at row 1: a grid of 5 rows has the data rows 1 to 4, and 0, 5 or a negative row is
// refused.
bool isDataRow(const grid::GridModel& g, int row)
{
    return row >= 1 && row < g.rows();
}

}  // namespace

// ---- the remembered row --------------------------------------------------------------------

void CopiedRow::remember(const grid::GridModel* grid, int row)
{
    // The grid is not owned. It has to live as long as it is remembered, because PasteRow reads
    // through this pointer.
    m_grid = grid;
    m_row = row;
}

void CopiedRow::forget()
{
    m_grid = nullptr;
    m_row = 0;
}

void CopiedRow::rowInserted(const grid::GridModel* grid, int row)
{
    // An insertion at the copied row itself pushes it down too: with row 4 copied, inserting at 4
    // or above makes it 5, inserting at 5 leaves it at 4.
    if (grid == m_grid && row <= m_row)
        ++m_row;
}

void CopiedRow::rowRemoved(const grid::GridModel* grid, int row)
{
    if (grid != m_grid)
        return;
    // With row 4 copied, removing row 2 makes it 3, removing row 5 changes nothing, and removing
    // row 4 leaves nothing to paste.
    if (row == m_row)
        forget();
    else if (row < m_row)
        --m_row;
}

void CopiedRow::rowsExchanged(const grid::GridModel* grid, int a, int b)
{
    if (grid != m_grid)
        return;
    if (m_row == a)
        m_row = b;
    else if (m_row == b)
        m_row = a;
}

void CopiedRow::gridReplaced(const grid::GridModel* grid)
{
    // Grids are told apart by address, and a load moves new content into the same object, so the
    // remembered row number would otherwise point at an unrelated row.
    if (grid == m_grid)
        forget();
}

// ---- row commands --------------------------------------------------------------------------

void Renumber(grid::GridModel& grid, int col)
{
    // The -1 of RowRules::renumberCol ends here, which lets the row commands call this without
    // asking whether the grid is numbered.
    if (col < 0 || col >= grid.cols())
        return;
    for (int r = 1; r < grid.rows(); ++r)
        grid.setText(r, col, QString::number(r));
}

bool InsertRow(grid::GridModel& grid, const RowRules& rules, CopiedRow* copied)
{
    int r = grid.row();
    if (!isDataRow(grid, r)) {
        // Even with firstRowWhenNone there must be a row 1 to insert above, so a grid of just its
        // heading row is refused.
        if (!rules.firstRowWhenNone || grid.rows() < 2)
            return false;
        r = 1;
    }
    const int col = std::max(0, grid.col());
    grid.insertRows(r);
    if (copied)
        copied->rowInserted(&grid, r);
    grid.setCurrentCell(r, col);
    Renumber(grid, rules.renumberCol);
    return true;
}

bool DeleteRow(grid::GridModel& grid, const RowRules& rules, CopiedRow* copied)
{
    const int r = grid.row();
    // rows() - 1 is the number of data rows: with keepDataRows 1, a grid of 2 rows has one data
    // row left and refuses the deletion.
    if (!isDataRow(grid, r) || grid.rows() - 1 <= rules.keepDataRows)
        return false;
    const int col = std::max(0, grid.col());
    grid.removeRows(r);
    if (copied)
        copied->rowRemoved(&grid, r);
    // The cursor stays at the same number, on the row that moved up, or goes to the new last row:
    // deleting row 5 of a 6-row grid leaves 5 rows and makes row 4 current. When just the heading
    // remains, no cell is set.
    if (grid.rows() > 1)
        grid.setCurrentCell(std::min(r, grid.rows() - 1), col);
    Renumber(grid, rules.renumberCol);
    return true;
}

bool MoveRow(grid::GridModel& grid, const RowRules& rules, int row, int direction, CopiedRow* copied)
{
    if (rules.moveFirstCol < 0 || !isDataRow(grid, row))
        return false;
    // Any direction other than 1 means down.
    const int other = direction == 1 ? row - 1 : row + 1;
    if (!isDataRow(grid, other))
        return false;
    // Columns before moveFirstCol stay in place. In the QT library, which starts at 2, the numbers
    // in column 1 therefore keep their order and a move needs no renumbering.
    for (int c = rules.moveFirstCol; c < grid.cols(); ++c) {
        const QString t = grid.text(row, c);
        grid.setText(row, c, grid.text(other, c));
        grid.setText(other, c, t);
    }
    if (rules.moveRowData) {
        const QVariant data = grid.rowData(row);
        grid.setRowData(row, grid.rowData(other));
        grid.setRowData(other, data);
    }
    if (copied)
        copied->rowsExchanged(&grid, row, other);
    grid.setCurrentCell(other, std::max(0, grid.col()));
    return true;
}

void CopyRow(const grid::GridModel& grid, CopiedRow& copied)
{
    if (isDataRow(grid, grid.row()))
        copied.remember(&grid, grid.row());
}

bool PasteRow(grid::GridModel& grid, const RowRules& rules, const CopiedRow& copied)
{
    const grid::GridModel* source = copied.grid();
    const int from = copied.row();
    const int to = grid.row();
    // A source row that is its grid's last is refused: of a 5-row grid, rows 1 to 3 can be pasted
    // and row 4 cannot.
    if (!source || from < 1 || from > source->rows() - 2 || !isDataRow(grid, to))
        return false;
    // The narrower grid sets the limit; column 0 is never pasted, which is why text c is found at
    // index c - 1 below.
    const int last = std::min(grid.cols(), source->cols());
    // Read first: the source may be the grid itself.
    QStringList texts;
    for (int c = 1; c < last; ++c)
        texts << source->text(from, c);
    for (int c = 1; c < last; ++c)
        grid.setText(to, c, texts.at(c - 1));
    Renumber(grid, rules.renumberCol);
    return true;
}

int AddToLibrary(const grid::GridModel& working, int row, grid::GridModel& library)
{
    if (!isDataRow(working, row) || working.cols() <= kNameCol || working.text(row, kNameCol).trimmed().isEmpty())
        return -1;
    for (int r = 1; r < library.rows(); ++r) {
        // A row counts as blank by its name alone, so texts in its other columns are overwritten
        // by the copy.
        if (!library.text(r, kNameCol).trimmed().isEmpty())
            continue;
        const int last = std::min(library.cols(), working.cols());
        for (int c = 1; c < last; ++c)
            library.setText(r, c, working.text(row, c));
        return r;
    }
    return -1;
}

// ---- files ---------------------------------------------------------------------------------

namespace {

QString startOf(const QString& folder, const QString& proposedName)
{
    return folder.isEmpty() ? proposedName : QDir(folder).filePath(proposedName);
}

bool emptyName(const QString& chosen)
{
    // A path ending in a separator names a folder and has no file name, and a name of spaces
    // counts as empty too.
    return QFileInfo(chosen).fileName().trimmed().isEmpty();
}

}  // namespace

FileOutcome SaveGridAs(const grid::GridModel& grid, const QString& folder, const QString& proposedName)
{
    const QString chosen = ui::getSaveFileName(kSaveAsCaption, startOf(folder, proposedName));
    // Tested before emptyName(), which would also be true for an empty path and would answer a
    // cancel with a warning.
    if (chosen.isEmpty())
        return FileOutcome::Cancelled;
    if (emptyName(chosen)) {
        ui::Warning(kEmptyFileName, ui::kShortTitle);
        return FileOutcome::EmptyName;
    }
    const grid::FileResult saved = grid::GridFile::save(grid, chosen);
    if (!saved) {
        ui::Warning(QStringLiteral("文件“%1”不能保存：%2").arg(QDir::toNativeSeparators(chosen), saved.error), ui::kShortTitle);
        return FileOutcome::Failed;
    }
    return FileOutcome::Done;
}

FileOutcome LoadGridFrom(grid::GridModel& grid, const QString& folder, const QString& proposedName)
{
    const QString chosen = ui::getOpenFileName(kLoadCaption, startOf(folder, proposedName));
    if (chosen.isEmpty())
        return FileOutcome::Cancelled;
    if (emptyName(chosen)) {
        ui::Warning(kEmptyFileName, ui::kShortTitle);
        return FileOutcome::EmptyName;
    }
    // Loaded aside first, so that the pane stays as it was when the file is no grid file.
    grid::GridModel loaded;
    const grid::FileResult result = grid::GridFile::load(chosen, loaded);
    if (!result) {
        ui::Warning(QStringLiteral("文件“%1”不能调用：%2").arg(QDir::toNativeSeparators(chosen), result.error), ui::kShortTitle);
        return FileOutcome::Failed;
    }
    // The pane stays a pane the user types into, whatever the file says.
    loaded.setEditable(true);
    // The content moves into the caller's own model object, so a view built on that model keeps a
    // valid pointer. No CopiedRow is passed in: a caller that keeps one has to call gridReplaced()
    // after a load.
    grid = std::move(loaded);
    return FileOutcome::Done;
}

bool WriteGridOrTell(const grid::GridModel& grid, const QString& path)
{
    const grid::FileResult saved = grid::GridFile::save(grid, path);
    if (saved)
        return true;
    ui::Warning(QStringLiteral("文件“%1”不能写入，其中的修改未能保存：%2").arg(QDir::toNativeSeparators(path), saved.error),
                ui::kProductTitle);
    return false;
}

// ---- a library -----------------------------------------------------------------------------

UserLibrary::UserLibrary(Kind kind, const QString& userDataFolder) : m_kind(kind), m_folder(userDataFolder)
{
    // The pane is laid out from the start, so grid() can be used before read() is called.
    makeFresh();
}

QString UserLibrary::fileName() const
{
    switch (m_kind) {
    case Kind::BC: return QStringLiteral("UserBC");
    case Kind::QT: return QStringLiteral("UserQT");
    case Kind::SBK: return materials::kUserSBKFile;
    }
    return {};
}

QString UserLibrary::path() const
{
    return QDir(m_folder).filePath(fileName());
}

// What a kind does not set keeps the RowRules default: BC moves whole rows from column 0 and is
// not numbered, QT numbers column 1 and keeps one data row, and SBK has no moves but numbers
// column 0.
RowRules UserLibrary::rules() const
{
    RowRules r;
    switch (m_kind) {
    case Kind::BC: r.moveFirstCol = 0; break;
    case Kind::QT:
        r.moveFirstCol = 2;
        r.renumberCol = 1;
        r.keepDataRows = 1;
        break;
    case Kind::SBK:
        r.renumberCol = 0;
        r.firstRowWhenNone = true;
        break;
    }
    return r;
}

void UserLibrary::makeFresh()
{
    switch (m_kind) {
    case Kind::BC:
        SetBCGrid(m_grid, kFreshLibraryRows);
        break;
    case Kind::QT:
        m_grid.clear();
        m_grid.setRows(kFreshLibraryRows);
        SetQTKGrid(m_grid);
        RenumberQTK(m_grid);
        break;
    case Kind::SBK:
        materials::SetSBKGrid(m_grid);
        break;
    }
}

void UserLibrary::read()
{
    const QString file = path();
    // A missing file is the ordinary state of a library that was never written, so it gives a
    // fresh pane without a message.
    if (!QFileInfo(file).isFile()) {
        makeFresh();
        return;
    }
    grid::GridModel loaded;
    const grid::FileResult result = grid::GridFile::load(file, loaded);
    if (!result) {
        ui::Warning(QStringLiteral("文件“%1”不能读取：%2").arg(QDir::toNativeSeparators(file), result.error), ui::kProductTitle);
        makeFresh();
        return;
    }
    loaded.setEditable(true);
    m_grid = std::move(loaded);
    if (m_kind == Kind::BC)
        LayOutBCGrid(m_grid);
    else if (m_kind == Kind::QT)
        SetQTKGrid(m_grid);
}

bool UserLibrary::write() const
{
    return WriteGridOrTell(m_grid, path());
}

// ---- the Enter key -------------------------------------------------------------------------

EnterTarget EnterTargetOf(EnterGrid which, const grid::GridModel& g, int row, int col, const QString& text)
{
    EnterTarget t;
    // In a grid of 5 rows, row 4 is the last.
    const bool lastRow = row >= g.rows() - 1;
    switch (which) {
    case EnterGrid::Supplementary: {
        // Looks for the next column to the right that can be seen; hidden columns and those of
        // width 0 are passed over. After the last one the cursor goes on to column 2 of the next
        // row.
        for (int c = col + 1; c < g.cols(); ++c)
            if (!g.isColHidden(c) && g.colWidth(c) != 0) {
                t.row = row;
                t.col = c;
                return t;
            }
        t.col = 2;
        // On the last row the caller is asked to append a row, while the target stays in the
        // edited row at column 2.
        if (lastRow) {
            t.appendRow = true;
            t.row = row;
        } else {
            t.row = row + 1;
        }
        return t;
    }
    case EnterGrid::OtherItemsLibrary:
        // Column 4 is skipped: Enter goes from 3 to 5, and from 5 to column 1 of the next row. In
        // column 5 of the last row the cursor stays where it is.
        if (col == 3) {
            t.row = row;
            t.col = 5;
        } else if (col == 5) {
            t.row = lastRow ? row : row + 1;
            t.col = lastRow ? col : 1;
        } else {
            t.row = row;
            t.col = col + 1 < g.cols() ? col + 1 : col;
        }
        return t;
    case EnterGrid::EquipmentPage:
        if (col < 5 && text == QStringLiteral("0")) {
            // The code or name "0" of row 2 or lower made a summary row and moved down.
            const bool summary = (col == 1 || col == 2) && row >= 2 && !lastRow;
            t.row = summary ? row + 1 : row;
            t.col = 2;
            return t;
        }
        // Other entries, and a "0" from column 5 on, move as in the equipment library: column 3 of
        // row 4 leads to column 4, column 5 to column 2 of row 5.
        [[fallthrough]];
    case EnterGrid::EquipmentLibrary:
        if (col < 5) {
            t.row = row;
            t.col = col + 1;
        } else {
            t.row = lastRow ? row : row + 1;
            t.col = lastRow ? col : 2;
        }
        return t;
    }
    return t;
}

}  // namespace dialogs

/*
 * Works on one fee sheet at a time, either a system sheet in a database table or a user's .fy
 * file, chosen from a tree and edited through a single in-place cell editor. Open prepares the
 * kind, the tree and the connection; after that NodeClick and ChooseKind first settle unsaved
 * changes in leaveSheet and then load through FillFYtoMsg. GetSaveKind is -1 while changes wait to
 * be saved and 0 otherwise. GetFYKind and GetDQCode decide where Save writes, so they must
 * describe the old sheet until leaveSheet has run. The listener hears of changes through notify.
 */
#include "editor/fees/FeeFileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "editor/sheets/EditorEnvironment.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "startup/StartupState.h"

namespace fees {
namespace {

namespace C = FeeFileColumns;

// These are Windows virtual-key numbers, not Qt::Key values, so a caller holding a Qt key event
// has to translate before it calls EditorKey.
constexpr int kKeyEnter = 13;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;

const QString kFeeFileFilter = QStringLiteral("费用文件(*.fy)|*.fy");
const QString kSaveQuestion = QStringLiteral("是否保存所做的修改！");

void warn(const QString& text)
{
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
}

bool askSave(const QString& text)
{
    return ui::MsgBox(text, ui::Buttons::YesNo, ui::Icon::Warning, ui::kShortTitle) == ui::Answer::Yes;
}

}  // namespace

// Only the grid's head is set up here; the kinds, the tree and the connection come with Open.
FeeFileManager::FeeFileManager(Services services) : m_services(std::move(services))
{
    RefreshTableHead(m_grid);
}

FeeFileManager::~FeeFileManager() = default;

void FeeFileManager::notify(Change change)
{
    if (m_listener)
        m_listener(change);
}

void FeeFileManager::setStatus(const QString& text)
{
    m_status = text;
    notify(Change::Status);
}

// ---- opening ------------------------------------------------------------------------------------

void FeeFileManager::Open()
{
    GetSaveKind = 0;
    GetFYKind = kSystemFeeKind;
    // The first folder that is set wins: the service's, then the application's, then a subfolder
    // of the program folder. It is created at once because the tree and the file dialogs use it.
    m_userFolder = !m_services.userFeeFolder.isEmpty()         ? m_services.userFeeFolder
                   : !modStart::AppFolders.UserFee.isEmpty() ? modStart::AppFolders.UserFee
                                                               : QDir(modStart::AppFolders.AppPath).filePath(QStringLiteral("用户费用"));
    QDir().mkpath(m_userFolder);
    // The kind comes first, since the region table, the fee table and, in norm mode, the database
    // to open all follow from it.
    m_currentKind = GetYSkind == 1 ? GetMainXH : GetZYValue;

    // The tree must exist before a code can be looked up in it, and the connection must be open
    // before the closing FillFYtoMsg reads the system sheet.
    InittreCoreCode();
    SetDQPos(GetDQCode);

    loadKinds();
    openConnection();

    RefreshTableHead(m_grid);
    applyViewWidths();
    FillFYtoMsg(QString());
}

// Fills the kind list from the norm systems (GetYSkind 1) or the bill specialties. An error is
// shown, and the entries read before it stay in the list.
void FeeFileManager::loadKinds()
{
    m_kinds.clear();
    m_kindIndex = -1;
    const bool normMode = GetYSkind == 1;
    try {
        db::Connection* main = m_services.mainConnection ? m_services.mainConnection() : &editor::mainConnection();
        if (main) {
            db::Recordset records = main->query(normMode ? QStringLiteral("SELECT * FROM deindex ORDER BY xh")
                                                         : QStringLiteral("SELECT * FROM billindex ORDER BY code"));
            for (; !records.eof(); records.moveNext()) {
                KindEntry entry{records.text(QStringLiteral("Name")),
                                static_cast<long>(records.integer(normMode ? QStringLiteral("xh") : QStringLiteral("Code")))};
                // The index is taken before the push, so it is the position the entry is about to
                // get. Without a match it stays -1, and ChooseKind then accepts any entry.
                if (entry.value == (normMode ? GetMainXH : GetZYValue))
                    m_kindIndex = static_cast<int>(m_kinds.size());
                m_kinds.push_back(entry);
            }
        }
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
    notify(Change::Kinds);
}

// In norm mode each kind has its own database, opened and owned here; otherwise the main
// connection is borrowed and m_ownConnection stays empty.
void FeeFileManager::openConnection()
{
    m_ownConnection.reset();
    // Cleared along with its owner so that it can't point at a closed connection. If opening fails
    // it stays null, which FillFYtoMsg and SaveFY test for.
    m_connection = nullptr;
    if (GetYSkind != 1) {
        m_connection = m_services.mainConnection ? m_services.mainConnection() : &editor::mainConnection();
        return;
    }
    try {
        if (m_services.openNormDatabase) {
            m_ownConnection = m_services.openNormDatabase(static_cast<int>(m_currentKind));
        } else {
            const modStart::NormBaseRecord system = editor::normSystem(static_cast<int>(m_currentKind));
            auto connection = std::make_unique<db::Connection>();
            connection->open(QDir(modStart::AppFolders.SysDataPath).filePath(system.DbName), modStart::DatabasePassword);
            m_ownConnection = std::move(connection);
        }
        m_connection = m_ownConnection.get();
    } catch (const std::exception& e) {
        m_ownConnection.reset();
        modFuction::ShowErrorBox(e);
    }
}

// ---- the tree -------------------------------------------------------------------------------------

void FeeFileManager::InittreCoreCode()
{
    db::Connection* main = m_services.mainConnection ? m_services.mainConnection() : &editor::mainConnection();
    m_tree = main ? BuildFeeTree(*main, RegionTableName(GetYSkind, m_currentKind), m_userFolder) : FeeTree{};
    // A selection is an index into the nodes, so it means nothing in a rebuilt tree; SetDQPos sets
    // it again.
    m_selected = -1;
    if (!m_tree.ok || !main)
        warn(kFeeNameFault);
    notify(Change::Tree);
}

// Selects the node of a code and shows its name in the status, without loading a sheet or changing
// GetDQCode. An empty code stands for "Z", and an unknown one leaves the selection alone.
void FeeFileManager::SetDQPos(const QString& code)
{
    const QString wanted = code.isEmpty() ? QStringLiteral("Z") : code;
    if (m_tree.nodes.size() < 2)
        return;
    const int index = m_tree.indexOfCode(wanted);
    if (index < 0)
        return;
    m_selected = index;
    notify(Change::Tree);
    setStatus(m_tree.nodes[static_cast<size_t>(index)].text + QStringLiteral("费用"));
}

// The id is put together just as AddFY does it, root key, backslash and name; a negative result
// means there is no such node.
int FeeFileManager::findUserNode(const QString& name) const
{
    return m_tree.indexOfId(kUserFeeRootKey + QLatin1Char('\\') + name);
}

// Has to run before anything that changes the sheet, its code or its kind, because Save still
// writes to the place those describe. False means the user wanted to save and the save was
// refused, so the caller must stay.
bool FeeFileManager::leaveSheet()
{
    HideEditor();
    if (GetSaveKind == -1) {
        if (askSave(kSaveQuestion) && !Save())
            return false;
        // Reached after a save and also after No: the changes are then given up, and the next load
        // overwrites them.
        GetSaveKind = 0;
    }
    return true;
}

void FeeFileManager::NodeClick(int index)
{
    if (index < 0 || index >= static_cast<int>(m_tree.nodes.size()))
        return;
    const int previous = m_selected;
    if (!leaveSheet()) {
        // The changes stay on show with the node they belong to.
        m_selected = previous;
        notify(Change::Tree);
        return;
    }
    m_selected = index;
    const FeeTreeNode node = m_tree.nodes[static_cast<size_t>(index)];
    // Set only after leaveSheet, which may still save under the old code, and before FillFYtoMsg,
    // which reads the system sheet by this code.
    GetDQCode = node.code;
    if (node.userFile()) {
        GetFYKind = kUserFeeKind;
        FillFYtoMsg(UserFeeFilePath(m_userFolder, GetDQCode));
        setStatus(node.code + QStringLiteral("费用"));
    } else {
        GetFYKind = kSystemFeeKind;
        FillFYtoMsg(QString());
        setStatus(node.text + QStringLiteral("费用"));
    }
    notify(Change::Tree);
}

// ---- the kind list -----------------------------------------------------------------------------

void FeeFileManager::ChooseKind(int index)
{
    if (index < 0 || index >= static_cast<int>(m_kinds.size()) || index == m_kindIndex)
        return;
    // The old kind must still be in force here, as a save into a system sheet takes its table name
    // from m_currentKind.
    if (!leaveSheet()) {
        notify(Change::Kinds);  // the list shows the kind still on show
        return;
    }
    m_kindIndex = index;
    m_currentKind = m_kinds[static_cast<size_t>(index)].value;
    // Only in norm mode does the kind bring another database and a new tree. In bill mode the
    // connection and the tree stay, and just the fee table changes.
    if (GetYSkind == 1) {
        openConnection();
        InittreCoreCode();
    }
    FillFYtoMsg(QString());
    SetDQPos(GetDQCode);
}

// ---- loading -----------------------------------------------------------------------------------

void FeeFileManager::FillFYtoMsg(const QString& fileName)
{
    // A file name loads that .fy file, an empty name the system sheet of GetDQCode. The current
    // row drops to 0, meaning none, so row commands refuse until a cell is clicked.
    HideEditor();
    m_currentRow = 0;
    if (!fileName.isEmpty()) {
        if (QFileInfo::exists(fileName)) {
            // Loaded into a separate grid so that an unreadable file leaves the shown sheet
            // untouched.
            grid::GridModel loaded;
            if (const grid::FileResult result = grid::GridFile::load(fileName, loaded); !result) {
                ui::Warning(FeeFileText::LoadFailed + QLatin1Char('\n') + result.error);
                return;
            }
            // A file with fewer columns or no row is widened, since the other methods address
            // cells by fixed column numbers and expect a head row.
            if (loaded.cols() < C::Count)
                loaded.setCols(C::Count);
            if (loaded.rows() < 1)
                loaded.setRows(1);
            m_grid = std::move(loaded);
        } else {
            ClearFeeRows(m_grid);
        }
        // A loaded grid replaces the widths as well, so the columns of the present view have to be
        // hidden and shown again.
        applyViewWidths();
        return;
    }
    if (!m_connection || !m_connection->isOpen()) {
        // The norm system's database did not open; that was said when it was opened.
        ClearFeeRows(m_grid);
        return;
    }
    LoadSystemSheet(*m_connection, FeeTableName(GetYSkind, m_currentKind), GetDQCode, m_grid);
}

// ---- tools -------------------------------------------------------------------------------------

void FeeFileManager::ToolClick(const QString& key)
{
    if (key == QLatin1String("Check")) {
        ToggleCheckView();
    } else if (key == QLatin1String("Save")) {
        Save();
    } else if (key == QLatin1String("SaveAs")) {
        SaveAs();
    } else if (key == QLatin1String("Call")) {
        GetOutFY();
    } else if (key == QLatin1String("AddOne")) {
        AddOneRow();
    } else if (key == QLatin1String("DelOne")) {
        DelOneRow();
    } else if (key == QLatin1String("Copy")) {
        CopyFY();
    } else if (key == QLatin1String("Paster")) {
        // PasterFY doesn't mark the sheet as changed itself; that happens here, and only when
        // there was something to paste.
        PasterFY();
        if (!m_copy.empty())
            GetSaveKind = -1;
    } else if (key == QLatin1String("AddFY")) {
        AddFY();
    } else if (key == QLatin1String("DelFY")) {
        DelFYCommand();
    }
}

// A column of width 0 counts as hidden, which is how the keys skip the columns that
// applyViewWidths closes.
bool FeeFileManager::visibleCol(int col) const
{
    return col >= 0 && col < m_grid.cols() && m_grid.colWidth(col) != 0;
}

// The amount and base columns take turns: the check view shows the amount, the normal view the
// base. The code columns stay hidden in both.
void FeeFileManager::applyViewWidths()
{
    m_grid.setColWidth(C::Amount, m_checkView ? kFeeFileWideColumn : 0);
    m_grid.setColWidth(C::Base, m_checkView ? 0 : kFeeFileWideColumn);
    m_grid.setColWidth(C::FLCode, 0);
    m_grid.setColWidth(C::ColName, 0);
}

void FeeFileManager::ToggleCheckView()
{
    HideEditor();
    m_checkView = !m_checkView;
    applyViewWidths();
    notify(Change::View);
    // Starts on the first amount when the grid has at least two rows below the head. CellClick
    // opens the editor there only if that row's base has the value 0.
    if (m_checkView && m_grid.rows() >= 3)
        CellClick(1, C::Amount);
}

// Runs the trial calculation on the shown grid and reports its message. It closes the editor, so a
// caller that wants to go on editing must open it again, as EditorKey does.
void FeeFileManager::CaleFY()
{
    HideEditor();
    const TrialResult result = fees::CaleFY(m_grid);
    if (!result.message.isEmpty())
        warn(result.message);
}

// True when nothing is left unsaved, which includes an unchanged sheet and the root node without a
// sheet. False keeps the mark, and leaveSheet and QueryClose then hold the user back.
bool FeeFileManager::Save()
{
    if (GetSaveKind == 0)
        return true;
    const SaveOutcome outcome = GetFYKind == kUserFeeKind ? SaveFY(UserFeeFilePath(m_userFolder, GetDQCode))
                                                          : SaveFY(QString());
    if (outcome == SaveOutcome::Refused)
        return false;  // the changes are still unsaved: closing asks again
    GetSaveKind = 0;
    return true;
}

// Checks the sheet, then writes it to the named file, or to the system table when the name is
// empty. It leaves GetSaveKind to the caller.
FeeFileManager::SaveOutcome FeeFileManager::SaveFY(const QString& fileName)
{
    if (GetDQCode == kUserFeeRootKey)
        return SaveOutcome::NothingToSave;
    HideEditor();
    if (const QString fault = CheckFeeSheet(m_grid); !fault.isEmpty()) {
        warn(fault);
        return SaveOutcome::Refused;
    }
    if (!fileName.isEmpty()) {
        if (const grid::FileResult result = grid::GridFile::save(m_grid, fileName); !result) {
            warn(QStringLiteral("费用文件未能保存！\n%1").arg(result.error));
            return SaveOutcome::Refused;
        }
        return SaveOutcome::Saved;
    }
    try {
        // Thrown to land in the catch below, so a closed database is reported in the same way as a
        // failed write.
        if (!m_connection || !m_connection->isOpen())
            throw AppError(3704, QStringLiteral("SaveFY"), QStringLiteral("定额库未能打开。"));
        WriteSystemSheet(*m_connection, FeeTableName(GetYSkind, m_currentKind), GetDQCode, m_grid);
    } catch (const std::exception& e) {
        warn(QStringLiteral("费用未能保存！\n%1").arg(errorDescription(e)));
        return SaveOutcome::Refused;
    }
    return SaveOutcome::Saved;
}

// Writes a copy under another name. The current sheet, its code and its unsaved mark stay, so
// leaving it can still ask about saving.
void FeeFileManager::SaveAs()
{
    HideEditor();
    ui::SaveOptions options;
    options.defaultSuffix = QStringLiteral("fy");
    const QString path = ui::getSaveFileName(QStringLiteral("另存为..."), m_userFolder, kFeeFileFilter, options);
    if (path.isEmpty())
        return;
    SaveFY(path);
}

void FeeFileManager::GetOutFY()
{
    HideEditor();
    const QString path = ui::getOpenFileName(QStringLiteral("导入费用..."), m_userFolder, kFeeFileFilter);
    if (path.isEmpty())
        return;
    // The imported rows replace those on show while GetDQCode and GetFYKind stay, so the next Save
    // writes them into the current sheet and not into the imported file.
    FillFYtoMsg(path);
    GetSaveKind = -1;
}

// ---- rows --------------------------------------------------------------------------------------

void FeeFileManager::AddOneRow()
{
    // The row commands work on the last fee row clicked, not on the grid's current cell, which may
    // be in the head; 0 means no row.
    const int p = m_currentRow;
    if (p <= 0 || p > FeeRowCount(m_grid)) {
        warn(QStringLiteral("没有选中项！"));
        return;
    }
    HideEditor();
    try {
        InsertFeeRow(m_grid, p);
    } catch (const std::exception& e) {
        warn(errorDescription(e));
        return;
    }
    m_currentRow = p;
    // EditFY opens on the grid's current cell, so the cell has to be set first.
    m_grid.setCurrentCell(p, C::Name);
    EditFY();
}

void FeeFileManager::DelOneRow()
{
    const int p = m_currentRow;
    if (p <= 0 || p > FeeRowCount(m_grid)) {
        warn(QStringLiteral("没有删除项！"));
        return;
    }
    HideEditor();
    if (ui::MsgBox(QStringLiteral("  确信要从费用中删除本项吗 ?  "), ui::Buttons::OkCancel, ui::Icon::Warning,
                   ui::kShortTitle, 1) != ui::Answer::Ok)
        return;
    try {
        DeleteFeeRow(m_grid, p);
    } catch (const std::exception& e) {
        warn(errorDescription(e));
        return;
    }
    GetSaveKind = -1;
    const int n = FeeRowCount(m_grid);
    // The same number now holds the row that moved up, unless the last one went: deleting row 2 of
    // 5 stays on 2, deleting row 5 of 5 goes to 4, and deleting the only row gives 0.
    m_currentRow = p <= n ? p : n;
    if (m_currentRow > 0) {
        const int col = m_grid.col() >= C::Name ? m_grid.col() : C::Name;
        CellClick(m_currentRow, col);
    }
}

// An empty sheet is refused, and an earlier copy is kept. The copy is held apart from the grid, so
// it can be pasted into another sheet.
void FeeFileManager::CopyFY()
{
    HideEditor();
    if (FeeRowCount(m_grid) == 0) {
        warn(QStringLiteral("当前费用为空！"));
        return;
    }
    m_copy = CopyFeeRows(m_grid);
}

void FeeFileManager::PasterFY()
{
    if (m_copy.empty()) {
        warn(QStringLiteral("当前无复制内容！"));
        return;
    }
    PasteFeeRows(m_grid, m_copy);
    HideEditor();
    m_currentRow = 1;
}

// ---- user fee files ----------------------------------------------------------------------------

void FeeFileManager::AddFY()
{
    HideEditor();
    // Without an askText service the answer is empty, the same as when the user cancels.
    const std::optional<QString> answer =
        m_services.askText ? m_services.askText(QStringLiteral("输入费用名称")) : std::nullopt;
    if (!answer || answer->isEmpty())
        return;
    const QString name = *answer;
    if (const QString fault = CheckUserFeeName(name); !fault.isEmpty()) {
        warn(fault);
        return;
    }
    // Comes before GetFYKind changes, or a system sheet's changes would be saved as a user file.
    if (!leaveSheet())
        return;
    GetFYKind = kUserFeeKind;
    // A name that already has a file opens that file instead of starting an empty sheet.
    for (const QString& existing : UserFeeFileNames(m_userFolder)) {
        if (existing == name) {
            FillFYtoMsg(UserFeeFilePath(m_userFolder, name));
            GetDQCode = name;
            if (const int node = findUserNode(name); node >= 0) {
                m_selected = node;
                notify(Change::Tree);
            }
            setStatus(name + QStringLiteral("费用"));
            return;
        }
    }
    ClearFeeRows(m_grid);
    m_currentRow = 0;
    // A node can exist without a file, since a new sheet gets its node here but no file until it
    // is saved; such a node is used again.
    int node = findUserNode(name);
    if (node < 0) {
        if (!m_tree.add({kUserFeeRootKey + QLatin1Char('\\') + name, name, name, kUserFeeRootKey})) {
            warn(kFeeNameFault);
            return;
        }
        node = static_cast<int>(m_tree.nodes.size()) - 1;
    }
    m_selected = node;
    GetDQCode = name;
    notify(Change::Tree);
    setStatus(name + QStringLiteral("费用"));
}

// Deletes the current user file and its node; system sheets are refused. If the file can't be
// removed, the sheet, the node and the unsaved mark all stay.
void FeeFileManager::DelFYCommand()
{
    HideEditor();
    if (GetFYKind == kSystemFeeKind) {
        warn(QStringLiteral("系统费用不允许删除！"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("确信要删除当前费用吗？"), ui::Buttons::YesNo, ui::Icon::Question, ui::kShortTitle) !=
        ui::Answer::Yes)
        return;
    const QString path = UserFeeFilePath(m_userFolder, GetDQCode);
    if (QFileInfo::exists(path)) {
        if (!QFile::remove(path)) {
            warn(QStringLiteral("费用文件未能删除！"));
            return;
        }
        ClearFeeRows(m_grid);
        m_currentRow = 0;
    }
    // The sheet is gone: nothing of it is left to save.
    GetSaveKind = 0;
    if (m_selected >= 0) {
        // Removing a node shifts the indices after it, so the selection is dropped rather than
        // left pointing at a neighbour.
        m_tree.remove(m_selected);
        m_selected = -1;
        notify(Change::Tree);
    }
}

// ---- the cell editor ---------------------------------------------------------------------------

void FeeFileManager::HideEditor()
{
    // Closing loses no text, because EditorTextChanged has already put each change into the grid.
    // The listener is told only when the editor was really open.
    if (!m_editor.visible)
        return;
    m_editor.visible = false;
    notify(Change::Editor);
}

// Makes a cell current and opens the editor on it where editing is possible. Keys and commands
// move through here too, so they keep the same limits as a mouse click.
void FeeFileManager::CellClick(int row, int col)
{
    HideEditor();
    if (row >= 0 && row < m_grid.rows() && col >= 0 && col < m_grid.cols())
        m_grid.setCurrentCell(row, col);
    // Clicks on the head, on hidden columns, left of the name or below the last fee row leave
    // m_currentRow as it was.
    if (!visibleCol(col) || row <= 0 || row > FeeRowCount(m_grid) || col < C::Name)
        return;
    m_currentRow = row;
    // With a base other than 0 the row becomes current, but its amount can't be typed in.
    if (col == C::Amount && CellValue(m_grid.text(row, C::Base)) != 0)
        return;
    EditFY();
}

void FeeFileManager::EditFY()
{
    const int row = m_grid.row();
    const int col = m_grid.col();
    if (row <= 0 || col < 0)
        return;
    m_editor.visible = true;
    m_editor.row = row;
    m_editor.col = col;
    m_editor.text = m_grid.text(row, col);
    notify(Change::Editor);
}

// Each change goes straight into the grid, cut to kEditorMaxLength. The editor keeps the text as
// typed while the cell gets the normalised form, so the two may differ.
void FeeFileManager::EditorTextChanged(const QString& text)
{
    if (!m_editor.visible)
        return;
    m_editor.text = text.left(kEditorMaxLength);
    m_grid.setText(m_editor.row, m_editor.col, NormalisedCell(m_grid, m_editor.row, m_editor.col, m_editor.text));
}

// Moves between cells by key. True means the key is used up; false leaves it to the text box, for
// instance to move the caret inside the text.
bool FeeFileManager::EditorKey(int keyCode, bool caretAtEnd, bool caretAtStart)
{
    if (!m_editor.visible)
        return false;
    const int row = m_editor.row;
    const int col = m_editor.col;
    const int n = FeeRowCount(m_grid);
    if ((keyCode == kKeyRight && caretAtEnd) || keyCode == kKeyEnter) {
        // The trial calculation closes the editor; the CellClick that follows opens it again in
        // the next cell.
        if (col == C::Rate)
            CaleFY();
        for (int c = col + 1; c < C::Count; ++c) {
            if (visibleCol(c)) {
                CellClick(row, c);
                return true;
            }
        }
        if (keyCode != kKeyEnter)
            return false;
        // Only Enter gets here, with no visible column left to the right. It marks the sheet as
        // changed and goes down a row: from row 2 of 3 to row 3, while in row 3 it stays.
        GetSaveKind = -1;
        if (row >= n) {
            if (!m_editor.visible)
                CellClick(row, col);
            return true;
        }
        if (col == C::Base) {
            // The current cell moves before the calculation runs, and the editor opens after it,
            // since CaleFY would close it again.
            m_grid.setCurrentCell(row + 1, C::Base);
            CaleFY();
            CellClick(row + 1, C::Base);
        } else {
            CellClick(row + 1, C::Name);
        }
        return true;
    }
    if (keyCode == kKeyLeft) {
        if (!caretAtStart)
            return false;
        // Goes left no further than the name column; there the key is handed back to the text box.
        for (int c = col - 1; c >= C::Name; --c) {
            if (visibleCol(c)) {
                CellClick(row, c);
                return true;
            }
        }
        return false;
    }
    if (keyCode == kKeyUp || keyCode == kKeyDown) {
        const bool up = keyCode == kKeyUp;
        if ((up && row <= 1) || (!up && row >= n))
            return true;
        int target = up ? row - 1 : row + 1;
        if (col == C::Base) {
            // In the base column the arrows go to the row CanInputPriceRow names, which need not
            // be the neighbour; 0 means there is none, and the editor stays put.
            target = CanInputPriceRow(m_grid, target, up ? 2 : 1);
            if (target == 0)
                return true;
        }
        CellClick(target, col);
        return true;
    }
    // A key that gets this far is taken as typing: the sheet counts as changed, and the text box
    // handles the key.
    GetSaveKind = -1;
    return false;
}

// False keeps the window open, which happens only when the user chose to save and the save was
// refused. No closes without saving.
bool FeeFileManager::QueryClose()
{
    HideEditor();
    if (GetSaveKind == -1 && askSave(QStringLiteral("是否保存所做修改！")))
        return Save();
    return true;
}

}  // namespace fees

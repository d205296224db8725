/*
 * Edits two grids in one dialog, the unit work's page (m_page) and the user's library (m_library),
 * and moves rows between them. Tool keys from both bars, the context menu, the button and a double
 * click meet in runTool, which picks the grid and the shared row function. Both grids share one
 * copied row, m_copied. Closing by any route ends in writeFiles, which recalculates the page,
 * saves both grids once and then tells the editor.
 */
#include "editor/dialogs/frmEdit_SB.h"

#include "editor/dialogs/DialogTools.h"
#include "editor/materials/EquipmentPage.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "storage/PrjWindowInfo.h"
#include "platform/ui/MessageBox.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

namespace S = materials::SBColumns;

const dialogs::ToolList kPageTools = {{"AddBC", "插入"},    {"DelBC", "删除"},    {"SBXJ", "汇总"},
                                      {"CopyBC", "复制"},   {"PasteBC", "粘贴"},  {"MoveUp", "上移"},
                                      {"MoveDown", "下移"}, {"SaveAs", "另存"},   {"GetIn", "调用"}};
const dialogs::ToolList kPopTools = {{"AddBC", "插入"},  {"DelBC", "删除"},    {"CopyBC", "复制"},       {"PasteBC", "粘贴"},
                                     {"MoveUp", "上移"}, {"MoveDown", "下移"}, {"AddToSBK", "添加到设备库"}};
// The library's keys are the page's keys with a K suffix (AddBC, AddBCK), which is how the single
// runTool knows which grid is meant.
const dialogs::ToolList kLibraryTools = {{"AddBCK", "插入"},  {"DelBCK", "删除"},    {"CopyBCK", "复制"},
                                         {"PasteBCK", "粘贴"}, {"SaveAsBCK", "另存"}, {"GetInBCK", "调用"}};

// Rules passed to the shared insert, delete, paste and move functions for the page; the library
// brings its own through m_library.rules(), so a change here affects the page alone.
dialogs::RowRules pageRules()
{
    dialogs::RowRules r;
    r.moveFirstCol = S::Code;
    r.renumberCol = S::Sequence;
    r.firstRowWhenNone = true;
    r.moveRowData = true;
    return r;
}


}  // namespace

frmEdit_SB::frmEdit_SB(editor::UserItemsEditor* editor, QWidget* parent, const QString& userDataFolder)
    : QDialog(parent), m_library(dialogs::UserLibrary::Kind::SBK, dialogs::userDataFolder(userDataFolder))
{
    setObjectName(QStringLiteral("frmEdit_SB"));
    setWindowTitle(QStringLiteral("设备/税后项目"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_editor = dialogs::userItemsEditorOrActive(editor);
    m_library.read();
    if (m_editor && m_editor->isLoaded()) {
        editor::UserItemsEditor* e = m_editor;
        // Set only with a loaded editor. An empty path later means that there is no page file to
        // read here or to write in writeFiles.
        m_pagePath = QDir(e->slotRecord().WorkFolder).filePath(materials::kSBPageFile);
    }
    // The page gets its standard layout first, so a file that is absent or cannot be read still
    // leaves a grid to work in.
    materials::SetSBGrid(m_page);
    if (!m_pagePath.isEmpty() && QFileInfo(m_pagePath).isFile()) {
        // Loaded into a separate model so that a failed read cannot leave m_page half filled; it
        // is moved over only on success.
        grid::GridModel loaded;
        const grid::FileResult result = grid::GridFile::load(m_pagePath, loaded);
        if (result) {
            // The move replaces the whole model, settings included, so editing is switched on for
            // the loaded one.
            loaded.setEditable(true);
            m_page = std::move(loaded);
        }
        else
            ui::Warning(QStringLiteral("文件“%1”不能读取：%2").arg(QDir::toNativeSeparators(m_pagePath), result.error),
                        ui::kProductTitle);
    }

    const auto run = [this](const QString& key) { runTool(key); };
    barMain = dialogs::makeToolBar(this, QStringLiteral("BandMain"), kPageTools, run);
    vsfSB = new grid::GridWidget(&m_page, this);
    vsfSB->setObjectName(QStringLiteral("vsfSB"));
    popMain = dialogs::makePopup(vsfSB, kPopTools, run);
    auto* label = new QLabel(QStringLiteral("设备/税后项目库:"), this);
    cmdSBK = new QPushButton(QStringLiteral("添加到设备库"), this);
    cmdSBK->setObjectName(QStringLiteral("cmdSBK"));
    // Push buttons in a QDialog are auto-default, so Enter could press this one; Enter is used
    // here to move between cells.
    cmdSBK->setAutoDefault(false);
    barSBK = dialogs::makeToolBar(this, QStringLiteral("BandSBK"), kLibraryTools, run);
    vsfSBK = new grid::GridWidget(&m_library.grid(), this);
    vsfSBK->setObjectName(QStringLiteral("vsfSBK"));

    auto* middle = new QHBoxLayout;
    middle->addWidget(label);
    middle->addWidget(cmdSBK);
    middle->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barMain);
    layout->addWidget(vsfSB, 3);
    layout->addLayout(middle);
    layout->addWidget(barSBK);
    layout->addWidget(vsfSBK, 2);
    resize(760, 600);

    connect(cmdSBK, &QPushButton::clicked, this, [this] { runTool(QStringLiteral("AddToSBK")); });
    connect(vsfSB, &grid::GridWidget::afterEdit, this, &frmEdit_SB::onPageEdit);
    connect(vsfSBK, &grid::GridWidget::afterEdit, this,
            [this](int row, int col) { materials::AfterSBKEdit(m_library.grid(), row, col); });
    dialogs::watchEnter(vsfSB, [this](int row, int col) { onEnter(vsfSB, true, row, col); });
    dialogs::watchEnter(vsfSBK, [this](int row, int col) { onEnter(vsfSBK, false, row, col); });
    // The text as entered: a "0" becomes the name of a summary row before Enter moves on.
    for (grid::GridWidget* view : {vsfSB, vsfSBK})
        connect(view, &grid::GridWidget::validateEdit, this, [this](grid::EditEvent* e) { m_entered = e->text; });
    // Both views fill their unit list the same way; view is captured by value, so each handler
    // reaches its own grid.
    for (grid::GridWidget* view : {vsfSB, vsfSBK})
        connect(view, &grid::GridWidget::beforeEdit, this, [view](grid::EditEvent* e) {
            if (e->col == S::Unit)
                dialogs::fillUnitList(*view->grid(), e->row, e->col);
        });
    // LibraryToPage appears in none of the tool tables; the double click uses the key so that it
    // runs under runTold like the tools.
    connect(vsfSBK, &QAbstractItemView::doubleClicked, this, [this] { runTool(QStringLiteral("LibraryToPage")); });
}

// Clearing m_editor first makes writeFiles skip its call to the editor. After a normal close
// writeFiles returns at once, as the files are already written.
frmEdit_SB::~frmEdit_SB()
{
    // A dialog destroyed without being closed still keeps its page and library; the editor, which
    // may be going itself, is not called.
    m_editor = nullptr;
    writeFiles();
    // The views are child widgets, which the QWidget destructor would delete only after the
    // members m_page and m_library are gone. Deleting them here keeps them from outliving the
    // grids they point to.
    delete vsfSB;
    delete vsfSBK;
}

double frmEdit_SB::TotalSB()
{
    return materials::TotalSB(m_page);
}

void frmEdit_SB::onPageEdit(int row, int col)
{
    // AfterSBEdit returns the row to go to. A value below 1 or the edited row itself leaves the
    // cursor alone; otherwise the current column is kept, or the edited one if there is none.
    const int next = materials::AfterSBEdit(m_page, row, col);
    if (next >= 1 && next != row)
        m_page.setCurrentCell(next, m_page.col() >= 0 ? m_page.col() : col);
}

void frmEdit_SB::onEnter(grid::GridWidget* view, bool page, int row, int col)
{
    grid::GridModel& g = *view->grid();
    // m_entered is the text caught by validateEdit, before the edit handling could change the
    // cell; the cell's present text could give a different target.
    const dialogs::EnterTarget t = dialogs::EnterTargetOf(
        page ? dialogs::EnterGrid::EquipmentPage : dialogs::EnterGrid::EquipmentLibrary, g, row, col, m_entered);
    if (t.row >= 1 && t.row < g.rows() && t.col >= 0 && t.col < g.cols())
        g.setCurrentCell(t.row, t.col);
}

// Turns the current row into a summary row, recalculates so that it shows its amount, and steps to
// the name of the next row. With 5 rows, row 3 leads to row 4, while from row 4 the cursor stays
// put.
void frmEdit_SB::MakeSBXJ()
{
    const int row = m_page.row();
    if (!materials::MakeSBSummaryRow(m_page, row))
        return;
    TotalSB();
    if (row + 1 < m_page.rows())
        m_page.setCurrentCell(row + 1, S::Name);
}

void frmEdit_SB::AddToSBK()
{
    dialogs::AddToLibrary(m_page, m_page.row(), m_library.grid());
}

// Copies the current library row over the current page row, replacing its contents, and moves on
// so that repeated double clicks fill successive rows.
void frmEdit_SB::libraryDoubleClick()
{
    grid::GridModel& lib = m_library.grid();
    const int from = lib.row();
    const int to = m_page.row();
    // Row 0 is the header in both grids, so each side needs a current row from 1 to its last row.
    if (to < 1 || to >= m_page.rows() || from < 1 || from >= lib.rows())
        return;
    // The smaller column count bounds the loop, so neither grid is addressed past its last column;
    // column 0 is not copied.
    const int last = std::min(m_page.cols(), lib.cols());
    for (int c = 1; c < last; ++c)
        m_page.setText(to, c, lib.text(from, c));
    // Filling the last row adds a new one, so row to + 1 exists for the cursor below. With 5 rows
    // and to = 4, the grid grows to 6 rows, row 5 gets sequence "5" and becomes current; with to =
    // 2 nothing is added and row 3 becomes current.
    if (to == m_page.rows() - 1) {
        m_page.setRows(m_page.rows() + 1);
        m_page.setText(to + 1, S::Sequence, QString::number(to + 1));
    }
    m_page.setCurrentCell(to + 1, std::max(0, m_page.col()));
}

void frmEdit_SB::runTool(const QString& key)
{
    // The same m_copied serves both grids, so a row taken with CopyBC is what PasteBCK puts into
    // the library. Insert, delete and move receive it too, since they change the rows of a grid it
    // may refer to.
    dialogs::runTold([this, &key] {
        grid::GridModel& lib = m_library.grid();
        const dialogs::RowRules page = pageRules();
        const dialogs::RowRules library = m_library.rules();
        if (key == QLatin1String("AddBC"))
            dialogs::InsertRow(m_page, page, &m_copied);
        else if (key == QLatin1String("DelBC"))
            dialogs::DeleteRow(m_page, page, &m_copied);
        else if (key == QLatin1String("SBXJ"))
            MakeSBXJ();
        else if (key == QLatin1String("CopyBC"))
            dialogs::CopyRow(m_page, m_copied);
        else if (key == QLatin1String("PasteBC"))
            dialogs::PasteRow(m_page, page, m_copied);
        else if (key == QLatin1String("MoveUp"))
            dialogs::MoveRow(m_page, page, m_page.row(), 1, &m_copied);
        else if (key == QLatin1String("MoveDown"))
            dialogs::MoveRow(m_page, page, m_page.row(), 2, &m_copied);
        else if (key == QLatin1String("SaveAs"))
            dialogs::SaveGridAs(m_page, m_library.folder(), materials::kUserSBKFile);
        else if (key == QLatin1String("GetIn")) {
            // Only a completed load replaces the grid's contents, so only then is m_copied told;
            // after any other outcome it stays as it was.
            if (dialogs::LoadGridFrom(m_page, m_library.folder(), materials::kUserSBKFile) == dialogs::FileOutcome::Done)
                m_copied.gridReplaced(&m_page);
        } else if (key == QLatin1String("AddToSBK"))
            AddToSBK();
        else if (key == QLatin1String("AddBCK"))
            dialogs::InsertRow(lib, library, &m_copied);
        else if (key == QLatin1String("DelBCK"))
            dialogs::DeleteRow(lib, library, &m_copied);
        else if (key == QLatin1String("CopyBCK"))
            dialogs::CopyRow(lib, m_copied);
        else if (key == QLatin1String("PasteBCK"))
            dialogs::PasteRow(lib, library, m_copied);
        else if (key == QLatin1String("SaveAsBCK"))
            dialogs::SaveGridAs(lib, m_library.folder(), m_library.fileName());
        else if (key == QLatin1String("GetInBCK")) {
            if (dialogs::LoadGridFrom(lib, m_library.folder(), m_library.fileName()) == dialogs::FileOutcome::Done)
                m_copied.gridReplaced(&lib);
        } else if (key == QLatin1String("LibraryToPage"))
            libraryDoubleClick();
    });
}

void frmEdit_SB::writeFiles()
{
    // done, closeEvent and the destructor all come here, and one closing can pass through several
    // of them; the flag lets the first call do the work.
    if (m_written)
        return;
    // Set before the writing, so a write that fails is reported once and not tried again by the
    // next caller.
    m_written = true;
    bool pageWritten = false;
    if (!m_pagePath.isEmpty()) {
        // Recalculated first so that the saved page holds current subtotals and totals.
        TotalSB();
        pageWritten = dialogs::WriteGridOrTell(m_page, m_pagePath);
    }
    m_library.write();
    // The editor is called last, and only if the page was really written, because it takes its
    // total from the page. It is tested again since its window may have closed or unloaded while
    // the dialog was open.
    if (pageWritten && m_editor && m_editor->isLoaded())
        m_editor->equipmentPageWritten();
}

// accept and reject both pass through done, so the files are written before the dialog reports its
// result.
void frmEdit_SB::done(int result)
{
    writeFiles();
    QDialog::done(result);
}

// QDialog::closeEvent calls reject on a visible dialog and so reaches done as well; the second
// writeFiles then returns at once.
void frmEdit_SB::closeEvent(QCloseEvent* event)
{
    writeFiles();
    QDialog::closeEvent(event);
}

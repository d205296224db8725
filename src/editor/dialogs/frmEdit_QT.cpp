/*
 * Puts the library grid inherited from the dialog's base class on screen and routes the bar, the
 * context menu and a double click to runTool by string key. The view works on that grid directly,
 * so there is nothing to copy back before writeLibrary runs. Data reaches the editor through
 * PutQTKtoEdit, which fills the other-items sheet and then notifies the editor.
 */
#include "editor/dialogs/frmEdit_QT.h"

#include "editor/dialogs/DialogTools.h"
#include "editor/dialogs/OtherItemsLibrary.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"

#include <QCloseEvent>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

namespace Q = dialogs::QTKColumns;

const dialogs::ToolList kBarTools = {{"AddBC", "插入"},    {"DelBC", "删除"},  {"MoveUp", "上移"},
                                     {"MoveDown", "下移"}, {"SaveAs", "另存"}, {"GetIn", "调用"},
                                     {"TagRow", "全选"},   {"ClearRow", "清除"}, {"InpuQT", "导入"}};
// These keys repeat keys of the bar, so both reach the same branches of runTool; a key that has no
// branch there does nothing.
const dialogs::ToolList kPopTools = {
    {"AddBC", "插入"}, {"DelBC", "删除"}, {"MoveUp", "上移"}, {"MoveDown", "下移"}, {"InpuQT", "导入"}};


}  // namespace

frmEdit_QT::frmEdit_QT(editor::UserItemsEditor* editor, QWidget* parent, const QString& userDataFolder)
    : UserLibraryDialog(dialogs::UserLibrary::Kind::QT, editor, parent, userDataFolder)
{
    setObjectName(QStringLiteral("frmEdit_QT"));
    setWindowTitle(QStringLiteral("其他项目库"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Read before the view is built, because the view is handed a pointer to this grid.
    m_library.read();

    const auto run = [this](const QString& key) { runTool(key); };
    barQT = dialogs::makeToolBar(this, QStringLiteral("barQT"), kBarTools, run);
    vsfQTK = new grid::GridWidget(&m_library.grid(), this);
    vsfQTK->setObjectName(QStringLiteral("vsfQTK"));
    popMain = dialogs::makePopup(vsfQTK, kPopTools, run);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barQT);
    layout->addWidget(vsfQTK, 1);
    resize(980, 460);

    connect(vsfQTK, &grid::GridWidget::beforeEdit, this, &frmEdit_QT::onBeforeEdit);
    dialogs::watchEnter(vsfQTK, [this](int row, int col) { onEnter(row, col); });
    connect(vsfQTK, &QAbstractItemView::doubleClicked, this, [this] { runTool(QStringLiteral("InpuQT")); });
}

frmEdit_QT::~frmEdit_QT()
{
    // A dialog destroyed without being closed still keeps the library.
    writeLibrary();
    // The view goes before the library it shows.
    delete vsfQTK;
}

// Runs before a cell opens for editing: the Number column is refused through cancel, and the Unit
// column has its choices filled for the row at hand.
void frmEdit_QT::onBeforeEdit(grid::EditEvent* e)
{
    if (e->col == Q::Number)
        e->cancel = true;
    else if (e->col == Q::Unit)
        dialogs::fillUnitList(m_library.grid(), e->row, e->col);
}

void frmEdit_QT::onEnter(int row, int col)
{
    // A target row of 0 (the header) or past the last row leaves the cursor where it is.
    grid::GridModel& g = m_library.grid();
    const dialogs::EnterTarget t = dialogs::EnterTargetOf(dialogs::EnterGrid::OtherItemsLibrary, g, row, col, g.text(row, col));
    if (t.row >= 1 && t.row < g.rows())
        g.setCurrentCell(t.row, t.col);
}

void frmEdit_QT::runTool(const QString& key)
{
    // All keys run inside runTold. In the MoveRow calls the last argument gives the direction: 1
    // moves the current row up, 2 moves it down.
    dialogs::runTold([this, &key] {
        grid::GridModel& g = m_library.grid();
        const dialogs::RowRules rules = m_library.rules();
        if (key == QLatin1String("AddBC"))
            dialogs::InsertRow(g, rules);
        else if (key == QLatin1String("DelBC"))
            dialogs::DeleteRow(g, rules);
        else if (key == QLatin1String("MoveUp"))
            dialogs::MoveRow(g, rules, g.row(), 1);
        else if (key == QLatin1String("MoveDown"))
            dialogs::MoveRow(g, rules, g.row(), 2);
        else if (key == QLatin1String("SaveAs"))
            dialogs::SaveGridAs(g, m_library.folder(), m_library.fileName());
        else if (key == QLatin1String("GetIn"))
            dialogs::LoadGridFrom(g, m_library.folder(), m_library.fileName());
        else if (key == QLatin1String("TagRow"))
            dialogs::TagQTKRows(g, true);
        else if (key == QLatin1String("ClearRow"))
            dialogs::TagQTKRows(g, false);
        else if (key == QLatin1String("InpuQT"))
            PutQTKtoEdit();
    });
}

void frmEdit_QT::PutQTKtoEdit()
{
    // Without a loaded editor the import ends here without a message.
    if (!m_editor || !m_editor->isLoaded())
        return;
    editor::UserItemsEditor* e = m_editor;
    // The editor is notified only when the returned count is above 0, so an import that puts
    // nothing does not trigger its follow-up.
    if (dialogs::PutQTKtoEdit(m_library.grid(), e->pages().vsfEdit(EditorGrid::OtherItems)) > 0)
        e->otherItemsImported();
}

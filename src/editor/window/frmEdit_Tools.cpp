// The editor's tab-bar dispatcher, the unit symbols and norm information of the main window's
// editing menu, and the sheets' right-click menu. The bars' commands that work on the window
// itself are TabToolsPart's.
#include "editor/window/frmEdit.h"

#include "editor/commands/CellEditHooks.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/EditorToolTables.h"
#include "editor/commands/TabCommands.h"
#include "editor/entry/CodeEntry.h"
#include "editor/entry/EntryCore.h"
#include "editor/window/EditorTabBars.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QFileInfo>
#include <QFrame>
#include <QMetaObject>
#include <QRect>
#include <QScreen>

// ---- dispatch ---------------------------------------------------------------------------------

bool frmEdit::dispatchTool(int tab, const QString& key)
{
    if (!isLoaded() || tab < InfoTab || tab > MaterialsTab)
        return false;
    const editor::ToolTable table = editor::BarToolTable(tab, this);
    if (!table.find(key))
        return false;
    ui::CommandBars* bar = m_bars[static_cast<size_t>(tab)];
    editor::ToolClick click;
    click.bar = tab;
    click.key = key;
    click.caption = bar->caption(key);
    // The borrowed-norm menu keeps each system's SystemCode in the tool's tag.
    click.text = bar->tag(key);
    editor::Dispatch(table, click, editor::EditorProvisions());
    return true;
}

void frmEdit::refreshToolStates(int tab)
{
    ui::CommandBars* bar = tab >= 0 && tab < editor::kTabBarCount ? m_bars[static_cast<size_t>(tab)] : nullptr;
    if (!bar || tab > MaterialsTab)
        return;
    const editor::ToolTable table = editor::BarToolTable(tab, this);
    const editor::ToolProvisions have = editor::EditorProvisions();
    for (const editor::ToolCommand& row : table.rows()) {
        // Drop-down openers and lists work by themselves; only command tools follow their rows.
        if (row.match != editor::KeyMatch::Exact || !bar->hasTool(row.key) ||
            bar->tool(row.key).kind != ui::ToolKind::Button)
            continue;
        bar->setEnabled(row.key, editor::ToolTable::isLive(row, have));
    }
}

void frmEdit::showToolWindow(const QString& window, const QVariantMap& properties)
{
    if (!editor::hasWindow(window))
        throw AppError(429, QStringLiteral("frmEdit"), QStringLiteral("无法创建窗口“%1”。").arg(window));
    editor::showWindow(window, true, this, properties);
}

void frmEdit::callProcedure(const char* name)
{
    // The window's own procedure, else the one of the area's part that has it.
    QList<QObject*> targets = m_parts->objects();
    targets.prepend(this);
    const QByteArray signature = QByteArray(name) + "()";
    for (QObject* target : targets)
        if (target && target->metaObject()->indexOfMethod(signature.constData()) >= 0
            && QMetaObject::invokeMethod(target, name, Qt::DirectConnection))
            return;
    throw AppError(438, QStringLiteral("frmEdit"), QStringLiteral("对象不支持该属性或方法“%1”。").arg(QString::fromLatin1(name)));
}

// ---- cursor, unit symbols and norm information ------------------------------------------------

void frmEdit::MoveCol()
{
    if (!isLoaded())
        return;
    grid::GridModel* grid = shownGrid();
    grid::GridWidget* view = shownGridView();
    if (!grid || !view)
        return;
    m_parts->codeEditor().picBox()->hide();
    view->setFocus();
    const int row = grid->row() < 0 ? SheetColumns::FirstDataRow : grid->row();
    grid->setCurrentCell(row, editor::QuantityColumnOfDisplay(slotRecord().UnitDisplay()));
}

void frmEdit::ReplaceZF(int SendKind)
{
    if (!isLoaded())
        return;
    try {
        grid::GridModel* measures = slotRecord().PricingMode == kBillPricing ? vsfEdit(EditorGrid::Measures) : nullptr;
        if (editor::ReplaceZF(*vsfEdit(EditorGrid::SubItems), measures, *vsfEdit(EditorGrid::Materials), SendKind) > 0)
            markChanged();
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e), ui::kProductTitle);
    }
}

void frmEdit::FindGZNR()
{
    if (!isLoaded())
        return;
    const std::optional<editor::NormInformationRequest> request = editor::FindGZNRInputs(*vsfEdit(EditorGrid::SubItems));
    if (!request || !editor::hasWindow(editor::ToolWindows::NormInformation))
        return;
    editor::showWindow(editor::ToolWindows::NormInformation, true, this,
                       {{QStringLiteral("GetDMID"), request->dmId},
                        {QStringLiteral("GetName"), request->name},
                        {QStringLiteral("GetSpre"), request->prefix}});
}

// ---- right-click menus of the sheets ------------------------------------------------------------

void frmEdit::connectSheetMenus()
{
    for (int index : {EditorGrid::SubItems, EditorGrid::Measures}) {
        grid::GridWidget* view = m_views[static_cast<size_t>(index)];
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, index, view](const QPoint& pos) {
            onSheetMenu(index, view->viewport()->mapToGlobal(pos));
        });
    }
}

void frmEdit::connectRowKeys()
{
    // The edit menu's row commands keep their keys for the grids they work on; the main window
    // runs them on the active editor, which is the one whose grid has the keyboard.
    ui::CommandBars* bars = editor::mainBars();
    if (!bars)
        return;
    for (const QString& key : {QStringLiteral("miEAdd"), QStringLiteral("miEInsert"), QStringLiteral("miEDelete")}) {
        QAction* action = bars->shortcutAction(key);
        if (!action)
            continue;
        for (int index : {EditorGrid::SubItems, EditorGrid::Measures, EditorGrid::OtherItems})
            m_views[static_cast<size_t>(index)]->addAction(action);
        // The code box over a code cell has the keyboard on most rows: adding and inserting work
        // there too, while Delete stays the box's own.
        if (key != QLatin1String("miEDelete"))
            if (QLineEdit* box = m_parts->codeEditor().txtCode())
                box->addAction(action);
    }
}

void frmEdit::onSheetMenu(int gridIndex, const QPoint& globalPos)
{
    ui::CommandBars* bars = editor::mainBars();
    if (!bars || !isLoaded())
        return;
    // The measure sheet shows the menu as the bill/norm sheet last set it.
    if (gridIndex == EditorGrid::SubItems)
        editor::ApplyModeTools(*bars, slotRecord().PricingMode);
    bars->popupMenu(QStringLiteral("Popmenu"), globalPos);
}

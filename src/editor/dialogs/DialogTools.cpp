#include "editor/dialogs/DialogTools.h"

#include "editor/dialogs/UserItemsEditor.h"
#include "startup/AppFolders.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include "foundation/AppError.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

namespace dialogs {

QString userDataFolder(const QString& given)
{
    return given.isEmpty() ? modStart::AppFolders.UserDataPath : given;
}

editor::UserItemsEditor* userItemsEditorOrActive(editor::UserItemsEditor* given)
{
    if (given)
        return given;
    const int slot = modMDI::activeEditorSlot();
    return slot > 0 ? editor::AreaEditor<editor::UserItemsEditor>(dynamic_cast<editor::UnitWorkEditor*>(EditWindows.find(slot)))
                    : nullptr;
}

QToolBar* makeToolBar(QWidget* parent, const QString& name, ToolList tools, const std::function<void(const QString&)>& run)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& [key, caption] : tools) {
        QAction* a = bar->addAction(QString::fromUtf8(caption));
        const QString k = QString::fromLatin1(key);
        a->setObjectName(k);
        QObject::connect(a, &QAction::triggered, bar, [run, k] { run(k); });
    }
    return bar;
}

QMenu* makePopup(QWidget* area, ToolList tools, const std::function<void(const QString&)>& run)
{
    auto* menu = new QMenu(area);
    menu->setObjectName(QStringLiteral("PopMain"));
    for (const auto& [key, caption] : tools) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        const QString k = QString::fromLatin1(key);
        a->setObjectName(k);
        QObject::connect(a, &QAction::triggered, menu, [run, k] { run(k); });
    }
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(area, &QWidget::customContextMenuRequested, menu,
                     [menu, area](const QPoint& at) { menu->popup(area->mapToGlobal(at)); });
    return menu;
}

void runTold(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e), ui::kProductTitle);
    }
}

}  // namespace dialogs

#include "editor/sheets/EditorEnvironment.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"

#include <QComboBox>
#include <QKeyEvent>

namespace dialogs {

void fillUnitList(grid::GridModel& grid, int row, int col)
{
    try {
        if (grid.row() != row || grid.col() != col)
            grid.setCurrentCell(row, col);
        modFuction::FillUnitComboList(grid, editor::mainConnection());
    } catch (const std::exception&) {
    }
}

namespace {

// One Enter of a view, however many of the editor's parts saw the key.
class EnterWatch : public QObject {
public:
    EnterWatch(grid::GridWidget* view, std::function<void(int, int)> move)
        : QObject(view), m_view(view), m_move(std::move(move))
    {
    }

    void entered(int row, int col)
    {
        if (m_pending)
            return;
        m_pending = true;
        m_view->afterEditTaken([this, row, col] {
            m_pending = false;
            m_move(row, col);
        });
    }

    // A list that takes typing gets the keys itself, before the view hears of them.
    void watchListEditors()
    {
        for (QComboBox* combo : m_view->findChildren<QComboBox*>())
            if (!combo->property("enterWatched").toBool()) {
                combo->setProperty("enterWatched", true);
                combo->installEventFilter(this);
            }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_view->grid())
                entered(m_view->grid()->row(), m_view->grid()->col());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    grid::GridWidget* m_view;
    std::function<void(int, int)> m_move;
    bool m_pending = false;
};

}  // namespace

void watchEnter(grid::GridWidget* view, std::function<void(int row, int col)> move)
{
    auto* watch = new EnterWatch(view, std::move(move));
    QObject::connect(view, &grid::GridWidget::keyDownEdit, watch, [watch](grid::KeyDownEvent* e) {
        if (e->keyCode == kEnterKey)
            watch->entered(e->row, e->col);
    });
    QObject::connect(view, &grid::GridWidget::beforeEdit, watch,
                     [watch] { QMetaObject::invokeMethod(watch, [watch] { watch->watchListEditors(); }, Qt::QueuedConnection); });
}

}  // namespace dialogs

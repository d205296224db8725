#include "editor/dialogs/DialogTools.h"

#include "foundation/AppError.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

namespace dialogs {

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
#include "platform/grid/GridWidget.h"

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

void afterEnter(grid::GridWidget* view, std::function<void()> move)
{
    view->afterEditTaken(std::move(move));
}

}  // namespace dialogs

/*
 * Loads the explanation grid from a file under the program folder when the widget is built and
 * shows it in a read-only view with wrapped text.
 */
#include "libraries/materials/frmManagerCJ_XHLSM.h"

#include <QDir>
#include <QVBoxLayout>

#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "startup/AppFolders.h"

frmManagerCJ_XHLSM::frmManagerCJ_XHLSM() : frmManagerCJ_XHLSM(modStart::AppFolders.AppPath) {}

frmManagerCJ_XHLSM::frmManagerCJ_XHLSM(const QString& appPath, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmManagerCJ_XHLSM"));
    setWindowTitle(QStringLiteral("价目表说明"));
    const QString file = QDir(appPath).filePath(QStringLiteral("SysFile/Help/JMB_SM"));
    m_loaded = grid::GridFile::load(file, m_sm).ok;
    // A failed load may have filled part of the grid, so it is replaced by an empty one before the
    // view is attached. loaded() tells the two cases apart.
    if (!m_loaded)
        m_sm = grid::GridModel();
    m_view = new grid::GridWidget(&m_sm, this);
    m_view->setObjectName(QStringLiteral("vsgSM"));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 1, 1);
    layout->addWidget(m_view);
}

frmManagerCJ_XHLSM::~frmManagerCJ_XHLSM() = default;

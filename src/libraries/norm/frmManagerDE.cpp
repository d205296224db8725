#include "libraries/norm/frmManagerDE.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include "editor/lookup/NormBrowser.h"
#include "foundation/AppError.h"
#include "libraries/data/NormList.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

namespace {

const QString kCaption = QStringLiteral("定额库管理");
const QString kLoadFailed = QStringLiteral("未成功加载定额库!");
const QString kNoSystems = QStringLiteral("没有可用的定额体系。");

}  // namespace

frmManagerDE::frmManagerDE(Inputs inputs, QWidget* parent) : QMainWindow(parent), m_in(std::move(inputs))
{
    setObjectName(QStringLiteral("frmManagerDE"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* bar = new QToolBar(QStringLiteral("mnuManagerDE"), this);
    bar->setObjectName(QStringLiteral("mnuManagerDE"));
    bar->setMovable(false);
    QAction* unload = bar->addAction(QStringLiteral("返回"));
    unload->setObjectName(QStringLiteral("DE_Unload"));
    connect(unload, &QAction::triggered, this, &QWidget::close);
    addToolBar(Qt::TopToolBarArea, bar);

    m_listView = new grid::GridWidget(&m_list, this);
    m_listView->setObjectName(QStringLiteral("mshgDM"));
    setCentralWidget(m_listView);

    m_statusDE = new QLabel(this);
    m_statusDE->setObjectName(QStringLiteral("Status_DEName"));
    m_statusChart = new QLabel(this);
    m_statusChart->setObjectName(QStringLiteral("Status_ChartName"));
    m_statusCore = new QLabel(this);
    m_statusCore->setObjectName(QStringLiteral("Status_CoreName"));
    statusBar()->addWidget(m_statusDE, 1);
    statusBar()->addWidget(m_statusChart, 1);
    statusBar()->addWidget(m_statusCore, 1);
    normlib::InitDMGrid(m_list, QString());
    // 12120 by 8595 twips at 15 twips a pixel.
    setMinimumSize(808, 573);
}

frmManagerDE::~frmManagerDE()
{
    if (m_manager)
        m_manager->unload();
    m_bill.close();
}

bool frmManagerDE::load()
{
    try {
        m_bill.open(QDir(m_in.dataFolder).filePath(QStringLiteral("BillMain.mdb")), m_in.password);
    } catch (const std::exception&) {
        ui::Warning(kLoadFailed);
        return false;
    }
    m_manager = std::make_unique<normlib::NormManager>(m_bill, m_in.dataFolder, m_in.password);
    QString error;
    if (!m_manager->load(m_in.deIndex, m_in.coreCode, &error)) {
        ui::Warning(kLoadFailed);
        RefreshStatus();
        return false;
    }
    if (!m_manager->current()) {
        ui::Warning(kNoSystems);
        RefreshStatus();
        return true;
    }
    loadHelpTable();
    FillDMToVsg();
    RefreshStatus();
    return true;
}

void frmManagerDE::loadHelpTable()
{
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    grid::GridModel help;
    // A missing or damaged help table only leaves the marks empty.
    if (s && lookup::LoadNormHelpTable(m_in.appPath, s->systemCode, help)) {
        m_help = std::move(help);
        m_helpLoaded = true;
    } else {
        m_helpLoaded = false;
    }
}

void frmManagerDE::FillDMToVsg()
{
    if (!m_manager || !m_manager->current())
        return;
    try {
        normlib::FillDMToVsg(m_list, m_manager->normConnection(), m_manager->region(), m_helpLoaded ? &m_help : nullptr);
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
    }
}

void frmManagerDE::setSystemSysCode(int position)
{
    if (!m_manager || position == m_manager->position())
        return;
    QString error;
    if (!m_manager->changeSystem(m_manager->position(), position, &error)) {
        ui::Warning(error);
        return;
    }
    loadHelpTable();
    FillDMToVsg();
    RefreshStatus();
}

void frmManagerDE::setCoreCode(const QString& code)
{
    if (!m_manager || code == m_manager->region().coreCode)
        return;
    QString error;
    if (!m_manager->setCoreCode(code, &error)) {
        ui::Warning(error);
        return;
    }
    // Refilled whatever view is marked, so the prices shown are always the region's.
    FillDMToVsg();
    RefreshStatus();
}

void frmManagerDE::RefreshStatus()
{
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    const QString name = s ? s->name : QString();
    m_statusChart->setText(QString());
    m_statusDE->setText(name);
    m_statusCore->setText(coreName());
    setWindowTitle(s ? kCaption + QStringLiteral(" - [") + name + QStringLiteral("] - [") + coreName() + QStringLiteral("]")
                     : kCaption);
}

QString frmManagerDE::statusText(const QString& pane) const
{
    if (pane == QStringLiteral("Status_DEName"))
        return m_statusDE->text();
    if (pane == QStringLiteral("Status_ChartName"))
        return m_statusChart->text();
    if (pane == QStringLiteral("Status_CoreName"))
        return m_statusCore->text();
    return {};
}

void frmManagerDE::showEvent(QShowEvent* event)
{
    // Opened maximised, as a top-level window of its own.
    if (!event->spontaneous() && !(windowState() & Qt::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
    QMainWindow::showEvent(event);
}

void frmManagerDE::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

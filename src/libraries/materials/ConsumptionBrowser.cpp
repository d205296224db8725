/*
 * Builds the window shared by the browsers: a command bar and a stack that shows either the list's
 * page or the region grid. A deriving class has to call buildBars before anything that reads
 * m_bar, such as QuickLocate or ToggleRegionView. load opens the connection and lets loadList fill
 * the list, and exec does this itself if needed. m_loaded holds back work that needs the loaded
 * library, and m_filling keeps cell changes during the fill from reaching listCellChanged.
 */
#include "libraries/materials/ConsumptionBrowser.h"

#include <QDir>
#include <QHeaderView>
#include <QMainWindow>
#include <QRect>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/lookup/LocateInGrid.h"
#include "foundation/AppError.h"
#include "libraries/data/NormList.h"
#include "libraries/materials/ConsumptionLibrary.h"
#include "libraries/materials/frmManagerCJ.h"
#include "libraries/materials/frmmanagerCJ_DJCoreCode.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"

namespace {

ui::ToolDef tool(const QString& key, const QString& caption, ui::ToolKind kind = ui::ToolKind::Button)
{
    ui::ToolDef t;
    t.key = key;
    t.caption = caption;
    t.kind = kind;
    return t;
}

}  // namespace

void showFailure(const std::exception& e)
{
    ui::Warning(errorDescription(e), ui::kProductTitle);
}

ConsumptionBrowser::ConsumptionBrowser(Inputs inputs, const QString& className, QWidget* parent)
    : QDialog(parent), m_in(std::move(inputs)), m_className(className)
{
    setObjectName(className);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1000, 680);
    m_frame = new QMainWindow(this);
    // A QMainWindow is a window of its own by default; as a plain widget it sits inside the dialog
    // and gives it a place for bars.
    m_frame->setWindowFlags(Qt::Widget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    m_client = new QStackedWidget;
    m_frame->setCentralWidget(m_client);
    picCJ = new QWidget;
    picCJ->setObjectName(QStringLiteral("picCJ"));
    m_list.setCols(16);
    m_list.setRows(1);
    m_list.setFixedRows(1);
    m_listView = new grid::GridWidget(&m_list);
    m_listView->setObjectName(QStringLiteral("mshgCJ"));
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_listView, &grid::GridWidget::rowColChange, this, [this](int row, int col) {
        if (!m_filling)
            listCellChanged(row, col);
    });
    vsgDJ = new grid::GridWidget(&m_dj);
    vsgDJ->setObjectName(QStringLiteral("vsgDJ"));
    vsgDJ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_client->addWidget(picCJ);
    m_client->addWidget(vsgDJ);
    m_picker = new frmmanagerCJ_DJCoreCode;
    m_picker->setTarget(this);
}

ConsumptionBrowser::~ConsumptionBrowser()
{
    // The bar may still hold the picker as a tool's widget, so it is taken out before it is
    // deleted here. m_bar is null if buildBars was never called.
    if (m_bar)
        m_bar->setToolWidget(QStringLiteral("CoreDJCode_Form"), nullptr);
    delete m_picker;
    m_conn.close();
}

// The tools passed in have to include the keys Edit_FindTxt and Edit_DJ, which the base class
// looks up by name.
void ConsumptionBrowser::buildBars(const QList<ui::ToolDef>& mainTools, const QList<ui::BandDef>& otherBands)
{
    m_bar = new ui::CommandBars(m_frame);
    m_bar->setObjectName(QStringLiteral("barCJ"));
    ui::BandDef main;
    main.name = QStringLiteral("mnuMain");
    main.caption = QStringLiteral("mnuMain");
    main.tools = mainTools;
    ui::BandDef picker;
    picker.name = QStringLiteral("bandDJ");
    picker.kind = ui::BandKind::Docked;
    picker.dock = ui::DockArea::Floating;
    // Stays hidden, its control tool empty, until ToggleRegionView puts the picker into it.
    picker.visible = false;
    picker.tools = {tool(QStringLiteral("CoreDJCode_Form"), QString(), ui::ToolKind::Control)};
    QList<ui::BandDef> bands{main, picker};
    bands << otherBands;
    m_bar->build(bands);
    if (auto* bar = qobject_cast<QToolBar*>(m_bar->bandWidget(QStringLiteral("mnuMain"))))
        if (QWidget* box = bar->widgetForAction(m_bar->action(QStringLiteral("Edit_FindTxt"))))
            box->setMaximumWidth(220);
    connect(m_bar, &ui::CommandBars::toolClick, this, [this](const QString& key) { barCJ_ToolClick(key); });
    connect(m_bar, &ui::CommandBars::toolKeyPress, this, [this](const QString& key, int qtKey) {
        if (key != QLatin1String("Edit_FindTxt") || !m_loaded)
            return;
        const bool enter = qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter;
        // Once the box has the key: the text with it.
        QTimer::singleShot(0, this, [this, enter] { QuickLocate(enter); });
    });
}

bool ConsumptionBrowser::load()
{
    if (m_loaded)
        return true;
    try {
        m_conn.open(QDir(m_in.dataFolder).filePath(QStringLiteral("BillMain.mdb")), m_in.password);
    } catch (const std::exception& e) {
        showFailure(e);
        return false;
    }
    m_filling = true;
    const bool ok = loadList();
    m_filling = false;
    // A false from loadList closes the connection again, so a later load can start over from the
    // opening.
    if (!ok) {
        m_conn.close();
        return false;
    }
    m_loaded = true;
    return true;
}

int ConsumptionBrowser::exec()
{
    if (!m_loaded && !load())
        return QDialog::Rejected;
    return QDialog::exec();
}

bool ConsumptionBrowser::regionViewShown() const
{
    return m_bar->isChecked(QStringLiteral("Edit_DJ"));
}

void ConsumptionBrowser::regionCodesSet()
{
    // Codes set before the list is loaded start no query, since the connection may not be open
    // yet.
    if (m_loaded)
        LoadDJView();
}

void ConsumptionBrowser::ShowFind()
{
    // The dialog receives its inputs by name. The three captions come from the header row as it
    // stands now, so they follow the current headers.
    const frmManagerCJ::Inputs_ inputs{{"GetMsg", QVariant::fromValue<QObject*>(m_listView)},
                                       {"GetCodeCol", 1},
                                       {"GetNameCol", 2},
                                       {"GetPriceCol", 4},
                                       {"GetFindCol", m_list.col()},
                                       {"GetOptCodeCaption", m_list.text(0, 1)},
                                       {"GetOptNameCaption", m_list.text(0, 2)},
                                       {"GetOptPriceCaption", m_list.text(0, 4)}};
    frmManagerCJ::showByName(QStringLiteral("frmManagerDE_Find"), this, inputs);
}

int ConsumptionBrowser::QuickLocate(bool enter)
{
    const QString text = m_bar->text(QStringLiteral("Edit_FindTxt"));
    if (text.isEmpty() || m_list.rows() < 2)
        return -1;
    // Rows 1 to rows() - 1 are searched, row 0 being the header. Mode 1 looks for the text
    // anywhere, mode 2 at the beginning.
    const int row = modForDE::LocateInGrid(text, m_list, m_chosen, enter ? 1 : 2, 1, m_list.rows() - 1);
    if (row >= 1)
        m_listView->setTopRow(row);
    return row;
}

void ConsumptionBrowser::ToggleRegionView()
{
    const bool on = !m_bar->isChecked(QStringLiteral("Edit_DJ"));
    m_bar->setChecked(QStringLiteral("Edit_DJ"), on);
    if (on) {
        m_picker->setGetShowForm(m_className);
        // The regions are read anew at each opening. A failing query is only reported, and the
        // region view opens all the same.
        guarded([&] { normlib::FillPricedRegions(m_conn, m_conn, m_picker->vsgDQ(), QStringLiteral("S_DQ"), QStringLiteral("D_CJDJ")); });
        m_bar->setToolWidget(QStringLiteral("CoreDJCode_Form"), m_picker);
        // Twips at 15 to the pixel: the band is 240 by 400 pixels, and its top lies 1250 / 15 = 83
        // pixels below the dialog's. The band floats, so its place is given in screen coordinates.
        const int w = 3600 / 15, h = 6000 / 15;
        const QPoint origin = mapToGlobal(QPoint(0, 0));
        m_bar->setBandGeometry(QStringLiteral("bandDJ"), QRect(origin.x() + width() - w - 24, origin.y() + 1250 / 15, w, h));
        m_client->setCurrentWidget(vsgDJ);
        m_bar->setBandVisible(QStringLiteral("bandDJ"), true);
    } else {
        m_bar->setBandVisible(QStringLiteral("bandDJ"), false);
        m_client->setCurrentWidget(picCJ);
    }
}

void ConsumptionBrowser::barCJ_ToolClick(const QString& key)
{
    // Other keys pass without effect, so a browser's override can handle its own and hand the rest
    // to this one.
    if (key == QLatin1String("Edit_Unload"))
        reject();
    else if (key == QLatin1String("Edit_Find"))
        ShowFind();
    else if (key == QLatin1String("Edit_DJ"))
        ToggleRegionView();
}

void ConsumptionBrowser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}

void ConsumptionBrowser::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
}

int ConsumptionBrowser::listTwips() const
{
    // Measures how many pixels 15000 twips take and scales the viewport by it: at 1000 pixels, a
    // viewport of 600 gives 600 * 15000 / 1000 = 9000 twips. The lower bound of 1 avoids dividing
    // by zero, and the product is taken in 64 bits against overflow.
    const int scale = std::max(1, m_listView->columnTwipsToPixels(15000));
    return int(qint64(std::max(0, m_listView->viewport()->width())) * 15000 / scale);
}

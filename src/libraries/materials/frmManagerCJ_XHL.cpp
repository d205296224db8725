/*
 * Assembles the consumption material window: a code index on the left, and on the right a stack
 * that shows either the material list or the regions' prices, with a where-used panel floating
 * over the list. loadList resets the chosen column and the order before it fills the list and the
 * index. From then on a double-click or an index row rebuilds the list from its own query, using
 * m_chosen and m_codeOrder or the index entry. Database work runs inside guarded, whose result
 * decides in loadList and FindDEUse whether the next step follows. Tool keys not handled here go
 * on to the base class.
 */
#include "libraries/materials/frmManagerCJ_XHL.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "foundation/AdoConnectionClass.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/materials/ConsumptionLibrary.h"
#include "libraries/materials/frmManagerCJ_XHLSM.h"
#include "libraries/materials/frmManagerCJ.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "startup/AppFolders.h"
#include "startup/NormBase.h"
#include "startup/StartupState.h"

namespace X = matlib::xhl;

namespace {

ui::ToolDef tool(const char* key, const QString& caption, ui::ToolKind kind = ui::ToolKind::Button)
{
    ui::ToolDef t;
    t.key = QString::fromLatin1(key);
    t.caption = caption;
    t.kind = kind;
    return t;
}

// The norm systems 反查定额 searches: building, installation, municipal, landscaping.
int positionOfTool(const QString& key)
{
    if (key == QLatin1String("Find1"))
        return 1;
    if (key == QLatin1String("Find2"))
        return 5;
    if (key == QLatin1String("Find3"))
        return 8;
    if (key == QLatin1String("Find4"))
        return 11;
    // 0 stands for a key that is no norm search. barCJ_ToolClick uses it as false and goes on to
    // compare the other keys.
    return 0;
}

}  // namespace

// Takes the system data folder from AppFolders, or the SysData folder under the program folder
// when that path is empty, then delegates to the constructor below.
frmManagerCJ_XHL::frmManagerCJ_XHL()
    : frmManagerCJ_XHL(Inputs{!modStart::AppFolders.SysDataPath.isEmpty()
                                  ? modStart::AppFolders.SysDataPath
                                  : QDir(modStart::AppFolders.AppPath).filePath(QStringLiteral("SysData")),
                              modStart::DatabasePassword},
                       Paths{modStart::AppFolders.AppPath})
{
}

frmManagerCJ_XHL::frmManagerCJ_XHL(Inputs inputs, Paths paths, QWidget* parent)
    : ConsumptionBrowser(std::move(inputs), QStringLiteral("frmManagerCJ_XHL"), parent), m_paths(std::move(paths))
{
    setWindowTitle(QStringLiteral("消耗量定额材料库维护"));
    ui::ToolDef findText = tool("Edit_FindTxt", QString(), ui::ToolKind::TextBox);
    ui::ToolDef findDE = tool("Edit_FindDE", QStringLiteral("反查定额"), ui::ToolKind::Menu);
    findDE.subBand = QStringLiteral("barFind");
    ui::ToolDef separator;
    separator.kind = ui::ToolKind::Separator;
    ui::BandDef find;
    find.name = QStringLiteral("barFind");
    find.kind = ui::BandKind::Popup;
    find.caption = QStringLiteral("反查定额");
    find.tools = {tool("Find1", QStringLiteral("按建筑定额反查")), tool("Find2", QStringLiteral("按安装定额反查")),
                  tool("Find3", QStringLiteral("按市政定额反查")), tool("Find4", QStringLiteral("按园林定额反查"))};
    ui::BandDef notes;
    notes.name = QStringLiteral("bandSM");
    notes.kind = ui::BandKind::Docked;
    notes.caption = QStringLiteral("价目表说明");
    notes.dock = ui::DockArea::Floating;
    notes.visible = false;
    notes.tools = {tool("ShowSM", QString(), ui::ToolKind::Control)};
    buildBars({tool("Edit_Find", QStringLiteral("查找")), tool("Edit_FindAll", QStringLiteral("定位")), findText, findDE, separator,
               tool("Edit_DJ", QStringLiteral("多地区价")), tool("Edit_Help", QStringLiteral("说明")),
               tool("Edit_Unload", QStringLiteral("返回"))},
              {find, notes});
    m_bar->setEnabled(QStringLiteral("Edit_Find"), frmManagerCJ::hasWindowByName(QStringLiteral("frmManagerDE_Find")));

    m_list.setCols(17);
    vsgCJIndex = new grid::GridWidget(&m_index);
    vsgCJIndex->setObjectName(QStringLiteral("vsgCJIndex"));
    vsgCJIndex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsgCJIndex->horizontalHeader()->hide();
    connect(vsgCJIndex, &grid::GridWidget::rowColChange, this, [this](int row, int) {
        if (!m_filling)
            IndexRowChanged(row);
    });
    connect(m_listView, &QAbstractItemView::doubleClicked, this, [this] { DoubleClick(); });
    // A scroll area's mouse and context menu events arrive at its viewport, so the filter goes
    // there and not on the view itself.
    m_listView->viewport()->installEventFilter(this);

    normlib::LayOutWhereUsed(m_findDE);
    // A child of the list view that belongs to no layout, so it floats above the rows. layOut
    // gives it its place and size.
    picFindDE = new QFrame(m_listView);
    picFindDE->setObjectName(QStringLiteral("picFindDE"));
    picFindDE->setFrameShape(QFrame::Box);
    auto* findLayout = new QVBoxLayout(picFindDE);
    findLayout->setContentsMargins(1, 1, 1, 1);
    vsgFindDE = new grid::GridWidget(&m_findDE, picFindDE);
    vsgFindDE->setObjectName(QStringLiteral("vsgFindDE"));
    vsgFindDE->setEditTriggers(QAbstractItemView::NoEditTriggers);
    findLayout->addWidget(vsgFindDE);
    picFindDE->hide();

    // The index beside the list (or the region view), the splitter between them.
    auto* right = new QStackedWidget;
    // Both pages leave the outer stack first: vsgDJ moves into the inner stack, and picCJ comes
    // back once it holds the splitter. removeWidget does not delete them.
    m_client->removeWidget(picCJ);
    m_client->removeWidget(vsgDJ);
    vsbTre = new QSplitter(Qt::Horizontal);
    vsbTre->setObjectName(QStringLiteral("vsbTre"));
    vsbTre->addWidget(vsgCJIndex);
    vsbTre->addWidget(right);
    auto* listPage = new QWidget;
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_listView);
    // The list must be page 0 of the inner stack, because barCJ_ToolClick returns to it by that
    // index. The region view becomes page 1.
    right->addWidget(listPage);
    right->addWidget(vsgDJ);
    auto* layout = new QVBoxLayout(picCJ);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(vsbTre);
    m_client->addWidget(picCJ);
    m_client->setCurrentWidget(picCJ);
    vsbTre->setSizes({240, 760});
}

frmManagerCJ_XHL::~frmManagerCJ_XHL()
{
    // The explanation is taken out of its band before it is deleted, so the bar is not left with a
    // pointer to a dead widget.
    if (m_sm && m_bar)
        m_bar->setToolWidget(QStringLiteral("ShowSM"), nullptr);
    delete m_sm;
}

bool frmManagerCJ_XHL::loadList()
{
    m_chosen = X::kFirstPriceCol;
    m_codeOrder = true;
    const bool ok = LoadCJList();
    // The index is filled only after the list has loaded. The result reports the list alone, so a
    // failed index does not turn it into false.
    if (ok)
        guarded([&] { X::FillCJIndex(m_conn, m_index); });
    return ok;
}

bool frmManagerCJ_XHL::LoadCJList()
{
    const std::optional<matlib::ViewQuery> q = X::MaterialListQuery(m_chosen, m_codeOrder);
    // A column without a query counts as success and leaves the rows as they are.
    if (!q)
        return true;
    m_filling = true;
    const bool ok = guarded([&] {
        X::LayOutMaterialList(m_list, listTwips());
        X::BindRows(m_list, m_conn, *q);
        // Ticked after the layout, here as in layOut, so that the header shows the chosen column
        // again each time the list is laid out.
        X::TickHeader(m_list, m_chosen);
    });
    m_filling = false;
    return ok;
}

bool frmManagerCJ_XHL::whereUsedShown() const
{
    return picFindDE->isVisible();
}

void frmManagerCJ_XHL::listCellChanged(int, int col)
{
    // A price or book column is only remembered and ticked at this point. The rows stay until
    // DoubleClick or another load queries with m_chosen.
    if (col >= X::kFirstPriceCol && col <= X::kLastBookCol) {
        m_chosen = col;
        X::TickHeader(m_list, col);
    } else {
        X::TickHeader(m_list, -1);  // the chosen column stays, without its tick
    }
}

void frmManagerCJ_XHL::DoubleClick()
{
    // The order follows the current cell: on the code column the list is ordered by code, on
    // another column by the book. m_chosen keeps the last price or book column picked in
    // listCellChanged.
    m_codeOrder = m_list.col() == X::kCodeCol;
    LoadCJList();
}

void frmManagerCJ_XHL::IndexRowChanged(int row)
{
    if (row < 0 || row >= m_index.rows() || row == m_indexRow)
        return;
    // Remembered before the query runs, so a further signal for the same row does no second read.
    m_indexRow = row;
    const int level = m_index.outlineLevel(row);
    const QString code = m_index.text(row, 3);
    // With the region view on, the index entry drives the price grid and the list is left alone.
    if (regionViewShown()) {
        const std::vector<matlib::ChosenRegion> regions = chosenRegions();
        guarded([&] {
            m_dj.setCols(17);
            X::BindRows(m_dj, m_conn, X::MaterialRegionQueryByIndex(level, code, regions));
            X::LayOutMaterialRegions(m_dj, regions, true);
        });
        return;
    }
    m_filling = true;
    guarded([&] {
        X::LayOutMaterialList(m_list, listTwips());
        X::BindRows(m_list, m_conn, X::IndexListQuery(level, code));
    });
    m_filling = false;
}

// Queries by the same chosen column and order as the list. IndexRowChanged fills the same grid by
// index entry instead and passes true to the layout.
void frmManagerCJ_XHL::LoadDJView()
{
    const std::vector<matlib::ChosenRegion> regions = chosenRegions();
    guarded([&] {
        m_dj.setCols(17);
        X::BindRows(m_dj, m_conn, X::MaterialRegionQuery(m_chosen, m_codeOrder, regions));
        X::LayOutMaterialRegions(m_dj, regions, false);
    });
}

bool frmManagerCJ_XHL::FindDEUse(int position)
{
    const int row = m_list.row();
    // The resource's ID, which the norm systems' lines name it by.
    const long long id = row >= 1 && row < m_list.rows() ? m_list.text(row, X::kIdCol).toLongLong() : 0;
    if (id == 0)
        return false;
    const bool ok = guarded([&] {
        // Opened inside guarded, so a norm system that cannot be opened ends in false and the
        // panel is not brought up by this call.
        db::Connection& norms = modStart::NormBaseConnections.Open(position).Connection();
        normlib::FindCJUse(m_findDE, norms, id, 0, 0);
    });
    if (!ok)
        return false;
    picFindDE->show();
    // Must follow show, since layOut places the panel only while it is visible.
    layOut();
    return true;
}

void frmManagerCJ_XHL::ShowExplanation()
{
    // Created on the first request and kept until the destructor. Later calls only attach it again
    // and reset the band's place.
    if (!m_sm)
        m_sm = new frmManagerCJ_XHLSM(m_paths.appPath);
    m_bar->setToolWidget(QStringLiteral("ShowSM"), m_sm);
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // Integer division gives a band of 466 by 200 whose left edge lies 493 in from the window's
    // right edge, which leaves 27 beside it, and whose top lies 93 below the window's.
    m_bar->setBandGeometry(QStringLiteral("bandSM"),
                           QRect(origin.x() + width() - 7400 / 15, origin.y() + 1400 / 15, 7000 / 15, 3000 / 15));
    m_bar->setBandVisible(QStringLiteral("bandSM"), true);
}

void frmManagerCJ_XHL::barCJ_ToolClick(const QString& key)
{
    if (const int position = positionOfTool(key)) {
        FindDEUse(position);
    } else if (key == QLatin1String("Edit_Help")) {
        ShowExplanation();
    } else if (key == QLatin1String("Edit_DJ")) {
        // Read before ToggleRegionView, so it tells which way this click switches the view.
        const bool turningOn = !m_bar->isChecked(key);
        ToggleRegionView();
        if (turningOn) {
            // Shown at once: without regions until some are chosen.
            clearRegionPicks();
            LoadDJView();
            // The constructor put vsgDJ into the inner stack, which made that stack its parent.
            // The cast finds it again without a member for it.
            if (auto* right = qobject_cast<QStackedWidget*>(vsgDJ->parentWidget()))
                right->setCurrentWidget(vsgDJ);
            // The inner stack lives in picCJ, so the outer stack has to show that page for the
            // region view to be seen.
            m_client->setCurrentWidget(picCJ);
        } else if (auto* right = qobject_cast<QStackedWidget*>(vsgDJ->parentWidget())) {
            right->setCurrentIndex(0);
        }
    } else {
        ConsumptionBrowser::barCJ_ToolClick(key);
    }
}

bool frmManagerCJ_XHL::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listView->viewport() && event->type() == QEvent::ContextMenu) {
        m_bar->popupMenu(QStringLiteral("barFind"), static_cast<QContextMenuEvent*>(event)->globalPos());
        // The event is consumed here, so the list view gets no context menu event of its own.
        return true;
    }
    return ConsumptionBrowser::eventFilter(watched, event);
}

void frmManagerCJ_XHL::resizeEvent(QResizeEvent* event)
{
    ConsumptionBrowser::resizeEvent(event);
    layOut();
}

void frmManagerCJ_XHL::layOut()
{
    X::LayOutMaterialList(m_list, listTwips());
    X::TickHeader(m_list, m_chosen);
    if (picFindDE->isVisible()) {
        const int w = m_listView->columnTwipsToPixels(6200), h = m_listView->columnTwipsToPixels(3000);
        // Kept near the lower right corner and never at a negative position: with a panel 400
        // wide, a list 900 wide gives x = 480, and a list 300 wide gives 0.
        picFindDE->setGeometry(std::max(0, m_listView->width() - w - 20), std::max(0, m_listView->height() - h - 6), w, h);
        picFindDE->raise();
    }
}

/*
 * Runs the dialog that maintains the material library: it builds bars, grids and panes around a
 * MaterialLibrary, whose grid models the widgets show and which does the loading and storing. The
 * opener sets the connection, view, range and region name first and the region code last, since
 * that write runs load. Tool clicks arrive in barCJ_ToolClick and go on to methods such as
 * ChangeFormKind and ChangeCJKind, which store changed rows before they reload the grid. The flags
 * m_filling, m_loaded and m_unloaded keep grid events and tools from acting at the wrong time.
 */
#include "libraries/materials/frmManagerCJ.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QResizeEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "libraries/data/NormSystems.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/data/NormList.h"
#include "libraries/materials/frmManagerCJ_CallDJ.h"
#include "libraries/materials/frmManagerCJ_ShowDQ.h"
#include "libraries/materials/frmmanagerCJ_DJCoreCode.h"
#include "platform/ui/FileDialog.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "startup/StartupState.h"

using matlib::View;
namespace Col = matlib::Col;

namespace {

const QString kFindDialog = QStringLiteral("frmManagerDE_Find");
const QString kLoadCaption = QStringLiteral("材机库管理");
const QString kStayQuestion = QStringLiteral("有修改未能保存，仍要关闭窗口吗？");
const QString kEditable = QStringLiteral("状态: 可修改");
const QString kLocked = QStringLiteral("状态: 锁定(不可修改)");
const QColor kFrameColour(0, 0, 125);
// The market-price tools take the ids 1001 to 1012. ShowSJCol subtracts this base to get the price
// number, and barCJ_ToolClick knows these tools by an id above it.
constexpr int kMarketToolId = 1000;
constexpr int kWhereUsedWidth = 6200;   // twips
constexpr int kWhereUsedHeight = 3000;  // twips

// One seam serves every window of this class. It is created at the first call, so it can be set
// before any window exists.
frmManagerCJ::WindowSeam& windowSeam()
{
    static frmManagerCJ::WindowSeam seam;
    return seam;
}

// A named window counts as present only when both callbacks are set and has confirms the name.
// With an empty seam no window is there, and the find tool stays disabled.
bool windowThere(const QString& name)
{
    return windowSeam().has && windowSeam().has(name) && windowSeam().showModal;
}

// The last id given by tool(). buildBars sets it back to 0 for each window; if it ran on over many
// windows, plain tools would pass 1000 and be taken for market-price tools.
int g_toolId = 0;

ui::ToolDef tool(const QString& key, const QString& caption, const QString& hint = {})
{
    ui::ToolDef t;
    t.key = key;
    t.caption = caption;
    t.hint = hint;
    t.id = ++g_toolId;  // the window's own tools stay below 1000
    return t;
}

ui::ToolDef separator()
{
    ui::ToolDef t;
    t.kind = ui::ToolKind::Separator;
    return t;
}

ui::ToolDef label(const QString& key, const QString& caption)
{
    ui::ToolDef t = tool(key, caption);
    t.kind = ui::ToolKind::Label;
    return t;
}

// Reserves a place in a band for a widget that setToolWidget puts there later under the same key.
ui::ToolDef control(const QString& key)
{
    ui::ToolDef t = tool(key, QString());
    t.kind = ui::ToolKind::Control;
    return t;
}

ui::BandDef band(const QString& name, ui::BandKind kind, const QString& caption, const QList<ui::ToolDef>& tools,
                 ui::DockArea dock = ui::DockArea::Top)
{
    ui::BandDef b;
    b.name = name;
    b.kind = kind;
    b.caption = caption;
    b.tools = tools;
    b.dock = dock;
    return b;
}

// These views have neither region nor item range, so ChangeFormKind hides the region page,
// disables the range tool and shows add and delete. Main materials also add and delete but keep
// region and range, and are handled apart.
bool isOwnListView(View v)
{
    return v == View::QT || v == View::SB || v == View::BC;
}

}  // namespace

void frmManagerCJ::setWindowSeam(WindowSeam seam)
{
    windowSeam() = std::move(seam);
}

bool frmManagerCJ::hasWindowByName(const QString& className)
{
    return windowThere(className);
}

// Does nothing, without a message, when the window is not there; a caller that needs to know asks
// hasWindowByName first.
void frmManagerCJ::showByName(const QString& className, QWidget* owner, const Inputs_& inputs)
{
    if (windowThere(className))
        windowSeam().showModal(className, owner, inputs);
}

// Takes the start-up data folder, or the SysData folder under the program's folder when none is
// set.
frmManagerCJ::frmManagerCJ()
    : frmManagerCJ(Inputs{!modStart::AppFolders.SysDataPath.isEmpty()
                              ? modStart::AppFolders.SysDataPath
                              : QDir(modStart::AppFolders.AppPath).filePath(QStringLiteral("SysData")),
                          modStart::DatabasePassword})
{
}

frmManagerCJ::frmManagerCJ(Inputs inputs, QWidget* parent) : QDialog(parent), m_in(std::move(inputs))
{
    setObjectName(QStringLiteral("frmManagerCJ"));
    setWindowTitle(QStringLiteral("材机库维护"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1100, 720);
    // The library comes first because buildPanes hands its grid models to the widgets. It starts
    // on a placeholder connection, which load replaces with the opener's.
    m_lib = std::make_unique<matlib::MaterialLibrary>(m_placeholder,
                                                      matlib::MaterialLibrary::Inputs{m_in.dataFolder, m_in.password});
    // The bars need a main window to dock in; it is a plain child of the dialog here.
    m_frame = new QMainWindow(this);
    m_frame->setWindowFlags(Qt::Widget);
    m_frame->setObjectName(QStringLiteral("barCJHost"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // buildPanes goes on with the tool ids that buildBars has started, and it puts its widgets
    // into the frame made above, so this order has to stay.
    buildBars();
    buildPanes();
}

frmManagerCJ::~frmManagerCJ()
{
    // The two region widgets are taken out of the bar before they are deleted, so that the bar
    // does not keep a pointer to a deleted widget.
    if (m_regionBand && m_bar)
        m_bar->setToolWidget(QStringLiteral("CoreCode_Form"), nullptr);
    delete m_regionBand;
    if (m_picker && m_bar)
        m_bar->setToolWidget(QStringLiteral("CoreDJCode_Form"), nullptr);
    delete m_picker;
    // Reached also by a window that was loaded but never closed through done.
    if (m_lib)
        m_lib->Unload();
}

void frmManagerCJ::buildBars()
{
    using ui::BandDef;
    using ui::BandKind;
    // Starts the ids afresh; the composition bar, built later in the constructor, continues the
    // count.
    g_toolId = 0;
    m_bar = new ui::CommandBars(m_frame);
    m_bar->setObjectName(QStringLiteral("barCJ"));

    ui::ToolDef order = tool(QStringLiteral("Edit_Order"), QStringLiteral("排序"), QStringLiteral("按定额号排序"));
    order.kind = ui::ToolKind::Menu;
    // The menu finds its popup by this name; the band toolOrder is built further down.
    order.subBand = QStringLiteral("toolOrder");
    ui::ToolDef findText = tool(QStringLiteral("Edit_FindTxt"), QString());
    findText.kind = ui::ToolKind::TextBox;
    ui::ToolDef add = tool(QStringLiteral("Edit_Add"), QStringLiteral("添加"));
    ui::ToolDef del = tool(QStringLiteral("Edit_Del"), QStringLiteral("删除"));
    add.visible = del.visible = false;  // shown in the views that add and delete
    ui::ToolDef call = tool(QStringLiteral("Edit_Call"), QStringLiteral("调用"), QStringLiteral("调用材料价格"));
    ui::ToolDef saveAs = tool(QStringLiteral("Edit_SaveAs"), QStringLiteral("另存"), QStringLiteral("材料价格另存"));
    ui::ToolDef regions = tool(QStringLiteral("Edit_DJ"), QStringLiteral("多地区价"));
    BandDef main = band(QStringLiteral("mnuMain"), BandKind::ToolBar, QStringLiteral("mnuMain"),
                 {tool(QStringLiteral("CJKind"), QStringLiteral("用户")), order, separator(),
                  tool(QStringLiteral("Edit_Find"), QStringLiteral("查找"), QStringLiteral("查找")),
                  tool(QStringLiteral("Edit_FindAll"), QStringLiteral("集中查询")), findText, separator(),
                  tool(QStringLiteral("Edit_Tag"), QStringLiteral("标记"), QStringLiteral("标记当前项")),
                  tool(QStringLiteral("Edit_ClearTag"), QStringLiteral("取消"), QStringLiteral("清除所有标记项")),
                  tool(QStringLiteral("Edit_Copy"), QStringLiteral("复制"), QStringLiteral("复制标记项")),
                  tool(QStringLiteral("Edit_Paste"), QStringLiteral("粘贴"), QStringLiteral("在当前位置粘贴")), add, del,
                  tool(QStringLiteral("Edit_FindDE"), QStringLiteral("反查定额")), separator(), call, saveAs, regions,
                  tool(QStringLiteral("Edit_Unload"), QStringLiteral("返回"))});

    // An empty frame on the left: the bands for view, region and market price name it as their
    // parent and become its pages.
    BandDef view = band(QStringLiteral("toolView"), BandKind::Docked, QString(), {}, ui::DockArea::Left);
    BandDef kinds = band(QStringLiteral("tool_frmKind"), BandKind::Docked, QStringLiteral("数据类型"), {});
    kinds.parentBand = QStringLiteral("toolView");
    for (View v : matlib::kViews)
        kinds.tools << tool(matlib::ViewKey(v), matlib::ViewCaption(v));
    BandDef coreBand = band(QStringLiteral("toolCoreCode"), BandKind::Docked, QStringLiteral("地区选择"),
                     {control(QStringLiteral("CoreCode_Form"))});
    coreBand.parentBand = QStringLiteral("toolView");
    // Starts without tools, since the captions of the twelve price columns are known only after
    // the system is loaded; InitBars adds them.
    BandDef market = band(QStringLiteral("toolSJ"), BandKind::Docked, QStringLiteral("市场价选择"), {});
    market.parentBand = QStringLiteral("toolView");

    BandDef status = band(QStringLiteral("toolStatus"), BandKind::Status, QString(),
                   {label(QStringLiteral("Status_State"), kLocked), label(QStringLiteral("Status_frm"), QStringLiteral("材料类型")),
                    label(QStringLiteral("Status_CJ"), QStringLiteral("材料范围")),
                    label(QStringLiteral("Status_Core"), QStringLiteral("地区代号")),
                    label(QStringLiteral("Status_SJ"), QStringLiteral("市场价")),
                    label(QStringLiteral("Status_Cap"), QStringLiteral("Caps Lock")),
                    label(QStringLiteral("Status_Num"), QStringLiteral("Num"))});
    BandDef colKind = band(QStringLiteral("toolColKind"), BandKind::Popup, QString(), {});
    // Holds the kind codes of all views at once; ShowColKindTools leaves only those of the current
    // view visible.
    for (const matlib::KindTool& k : matlib::KindTools())
        colKind.tools << tool(k.key, k.caption);
    BandDef orders = band(QStringLiteral("toolOrder"), BandKind::Popup, QString(),
                   {tool(QStringLiteral("Order_SysCode"), QStringLiteral("按系统号排序")),
                    tool(QStringLiteral("Order_Code"), QStringLiteral("按定额号排序")),
                    tool(QStringLiteral("Order_Code2"), QStringLiteral("按下册定额号排序"))});
    BandDef ranges = band(QStringLiteral("toolCJKind"), BandKind::Popup, QStringLiteral("范围"),
                   {tool(QStringLiteral("CJKind_All"), QStringLiteral("全部材机")),
                    tool(QStringLiteral("CJKind_User"), QStringLiteral("用户材机"))});
    BandDef picker = band(QStringLiteral("bandDJ"), BandKind::Docked, QString(), {control(QStringLiteral("CoreDJCode_Form"))},
                   ui::DockArea::Floating);
    // Hidden until ToggleRegionView places it and shows it.
    picker.visible = false;
    m_bar->build({main, view, kinds, coreBand, market, status, colKind, orders, ranges, picker});
    standPagesUpright();
    if (auto* bar = qobject_cast<QToolBar*>(m_bar->bandWidget(QStringLiteral("mnuMain"))))
        if (QWidget* box = bar->widgetForAction(m_bar->action(QStringLiteral("Edit_FindTxt"))))
            box->setMaximumWidth(220);

    connect(m_bar, &ui::CommandBars::toolClick, this, [this](const QString& key) { barCJ_ToolClick(key); });
    // Enter in the find box searches as Edit_FindAll does, but an empty text is passed on instead
    // of being refused with a warning.
    connect(m_bar, &ui::CommandBars::toolKeyPress, this, [this](const QString& key, int qtKey) {
        if (key == QLatin1String("Edit_FindTxt") && (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) && m_loaded)
            if (m_lib->Reload(m_bar->text(QStringLiteral("Edit_FindTxt"))))
                ShowColKindTools();
    });
}

void frmManagerCJ::standPagesUpright()
{
    // The view and market-price tools stand one under the other in their pages.
    if (QWidget* dock = m_bar->bandWidget(QStringLiteral("toolView"))) {
        // The search goes through all levels below the dock, so it reaches the toolbar of every
        // page. Tools added later need another call, which InitBars makes.
        for (QToolBar* tools : dock->findChildren<QToolBar*>()) {
            tools->setOrientation(Qt::Vertical);
            tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        dock->setMinimumWidth(150);
    }
}

void frmManagerCJ::buildPanes()
{
    // Two pages share the centre: the main grid with its composition pane, and the side-by-side
    // region grid. ToggleRegionView switches between them.
    m_client = new QStackedWidget;
    m_client->setObjectName(QStringLiteral("barCJClient"));
    m_frame->setCentralWidget(m_client);

    picCJ = new QWidget;
    picCJ->setObjectName(QStringLiteral("picCJ"));
    // Resizes of this pane and of the main grid come to eventFilter. Dragging the splitter resizes
    // the grid without resizing the dialog, so resizeEvent alone would miss it.
    picCJ->installEventFilter(this);
    auto* layout = new QVBoxLayout(picCJ);
    layout->setContentsMargins(1, 1, 1, 1);
    hspDS = new QSplitter(Qt::Vertical);
    hspDS->setObjectName(QStringLiteral("hspDS"));
    mshgCJ = new grid::GridWidget(&m_lib->grid());
    mshgCJ->setObjectName(QStringLiteral("mshgCJ"));
    mshgCJ->installEventFilter(this);
    // Only an editable unit cell offers a list; onRowColChange fills that list when the cursor
    // enters the cell.
    mshgCJ->setChoiceCellTest([this](int row, int col) { return col == Col::Unit && m_lib->isEditable(row, col); });
    // Has to run before picDS goes into the splitter, because it creates picDS and its grid.
    buildCompositionPane();
    hspDS->addWidget(mshgCJ);
    hspDS->addWidget(picDS);
    layout->addWidget(hspDS);

    // A child of the grid and in no layout, so it floats over the grid's corner; layOutPane gives
    // it its place.
    picFindDE = new QFrame(mshgCJ);
    picFindDE->setObjectName(QStringLiteral("picFindDE"));
    picFindDE->setFrameShape(QFrame::Box);
    auto* findLayout = new QVBoxLayout(picFindDE);
    findLayout->setContentsMargins(1, 1, 1, 1);
    vsgFindDE = new grid::GridWidget(&m_lib->whereUsed(), picFindDE);
    vsgFindDE->setObjectName(QStringLiteral("vsgFindDE"));
    vsgFindDE->setEditTriggers(QAbstractItemView::NoEditTriggers);
    findLayout->addWidget(vsgFindDE);
    picFindDE->hide();

    vsgDJ = new grid::GridWidget(&m_lib->regionGrid());
    vsgDJ->setObjectName(QStringLiteral("vsgDJ"));
    vsgDJ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_client->addWidget(picCJ);
    m_client->addWidget(vsgDJ);
    m_client->setCurrentWidget(picCJ);

    connect(mshgCJ, &grid::GridWidget::beforeEdit, this, &frmManagerCJ::onBeforeEdit);
    connect(mshgCJ, &grid::GridWidget::validateEdit, this, &frmManagerCJ::onValidateEdit);
    connect(mshgCJ, &grid::GridWidget::afterEdit, this, &frmManagerCJ::onAfterEdit);
    connect(mshgCJ, &grid::GridWidget::leaveCell, this, &frmManagerCJ::onLeaveCell);
    connect(mshgCJ, &grid::GridWidget::rowColChange, this, &frmManagerCJ::onRowColChange);
    connect(mshgCJ, &grid::GridWidget::keyDownEdit, this, &frmManagerCJ::onKeyDownEdit);
    connect(mshgCJ, &grid::GridWidget::keyPressEdit, this, &frmManagerCJ::onKeyPressEdit);
    // The view's index does not count in grid rows and columns, so the table model translates it
    // before onCellClicked uses it.
    connect(mshgCJ, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        onCellClicked(mshgCJ->tableModel()->gridRow(index), mshgCJ->tableModel()->gridCol(index));
    });
    // A click on a row header counts as a click on the mark column. Sections leave out the fixed
    // rows: with one fixed row, section 0 is grid row 1.
    connect(mshgCJ->verticalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { onCellClicked(section + m_lib->grid().fixedRows(), Col::Mark); });
}

// ---- properties -------------------------------------------------------------------------------

QVariant frmManagerCJ::connectionProperty() const
{
    return QVariant::fromValue<void*>(m_main);
}

void frmManagerCJ::setGetConnection(const QVariant& connection)
{
    // The pointer must have been wrapped as void*; a variant of another kind gives null, and load
    // then reports that no main database is open. The window does not own the connection and does
    // not delete it.
    m_main = static_cast<db::Connection*>(connection.value<void*>());
}

QString frmManagerCJ::rangeKey() const
{
    // Before the load this is the key the opener wrote, afterwards the range in force in the
    // library. viewKey works in the same way.
    return m_loaded ? matlib::RangeKey(m_lib->range()) : m_rangeKey;
}

void frmManagerCJ::setGetCJKind(const QString& key)
{
    // Takes effect only if written before the load; later the range changes through ChangeCJKind.
    m_rangeKey = key;
}

QString frmManagerCJ::viewKey() const
{
    return m_loaded ? matlib::ViewKey(m_lib->view()) : m_viewKey;
}

void frmManagerCJ::setGetFormKind(const QString& key)
{
    // Read by load. Writing it to a loaded window does not switch the view; ChangeFormKind does
    // that.
    m_viewKey = key;
}

QString frmManagerCJ::coreName() const
{
    return m_lib->coreName();
}

void frmManagerCJ::setGetSCoreName(const QString& name)
{
    // Held back until the region code is written. Name and suffix therefore have to be set before
    // the code, or the switch happens without them.
    m_pendingName = name;
}

QString frmManagerCJ::djCode() const
{
    return m_lib->djCode();
}

void frmManagerCJ::setGetDJCode(const QString& code)
{
    m_pendingDJ = code;
}

QString frmManagerCJ::coreCode() const
{
    return m_lib->coreCode();
}

void frmManagerCJ::setGetScoreCode(const QString& code)
{
    // The region goes into the library before load, which completes it or falls back to the base
    // region if the code is empty. After a failed load further writes are ignored, so the error is
    // not shown again.
    if (!m_loaded) {
        // The first write loads the window (the opener writes the region last).
        if (m_loadFailed)
            return;
        m_lib->setRegion(code, m_pendingName, m_pendingDJ);
        load();
        return;
    }
    // The same region again changes only its name and suffix. Nothing is stored or reloaded, and
    // an empty pending text keeps the present value.
    if (code == m_lib->coreCode()) {
        m_lib->setRegion(code, m_pendingName.isEmpty() ? m_lib->coreName() : m_pendingName,
                         m_pendingDJ.isEmpty() ? m_lib->djCode() : m_pendingDJ);
        return;
    }
    ChangeCoreCode(code);
}

int frmManagerCJ::priceFileKind() const
{
    return m_lib->system().xhl;
}

// ---- loading and closing ----------------------------------------------------------------------

void frmManagerCJ::load()
{
    // While this is set, grid events store nothing and switch no composition, and layOutPane works
    // although m_loaded is still false. The guard below resets it on every way out.
    m_filling = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_filling};
    try {
        // Thrown so that a null or closed connection takes the same path as any other load error:
        // the message box, Unload and m_loadFailed.
        if (!m_main || !m_main->isOpen())
            throw AppError(3704, QStringLiteral("frmManagerCJ"), QStringLiteral("没有打开的主数据库（BillMain.mdb）。"));
        m_lib->setMainConnection(*m_main);
        // The region, bar and caption steps below read the system record, so it has to be loaded
        // before them.
        m_lib->LoadSystem(m_systemCode);
        const normlib::SystemRecord& s = m_lib->system();
        // Three cases: no code takes the base region; a code without name or suffix is looked up,
        // and only the empty part is filled in; a complete region stays as given.
        if (m_lib->coreCode().isEmpty()) {
            m_lib->useBaseRegion();
        } else if (m_lib->coreName().isEmpty() || m_lib->djCode().isEmpty()) {
            // A region given by its code alone: its name and suffix from the region table.
            if (auto r = normlib::LookUpCore(*m_main, s.dqTabe, m_lib->coreCode()))
                m_lib->setRegion(r->coreCode, m_lib->coreName().isEmpty() ? r->coreName : m_lib->coreName(),
                                 m_lib->djCode().isEmpty() ? r->djCode : m_lib->djCode());
        }
        m_lib->setSort(matlib::SortField::SysCode);
        m_lib->setRange(m_rangeKey == QLatin1String("CJKind_User") ? matlib::Range::User : matlib::Range::All);
        // Comes after region and range are set, because it shows both in the bars.
        InitBars();
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
        m_lib->Unload();
        // Keeps setGetScoreCode from trying again; with m_loaded still false, exec returns
        // Rejected at once.
        m_loadFailed = true;
        return;
    }
    const std::optional<View> view = matlib::ViewOfKey(m_viewKey);
    m_leadCaption = kLoadCaption;
    // The empty old key marks the first load: there is no view to store or leave, and none to fall
    // back on if this one fails. An unknown or empty view key opens the materials view.
    if (!ChangeFormKind(QString(), matlib::ViewKey(view.value_or(View::CL)))) {
        // Told by the load ("[RefreshVsgData]"): the window does not open half-filled.
        m_lib->Unload();
        m_loadFailed = true;
        return;
    }
    m_leadCaption = kLoadCaption;
    refreshCaption();
    // Set only when everything is in place, since tool clicks, region picks and exec go by it.
    m_loaded = true;
    refreshStatus();
}

void frmManagerCJ::InitBars()
{
    const normlib::SystemRecord& s = m_lib->system();
    m_bar->setCaption(QStringLiteral("Status_Core"), m_lib->coreName());
    // The twelve market-price column tools.
    for (int n = 1; n <= matlib::kMarketColumns; ++n) {
        const QString key = QStringLiteral("RialtoPrice%1").arg(n);
        if (m_bar->hasTool(key))
            continue;
        ui::ToolDef t;
        t.key = key;
        // Market price 1 gets id 1001 and market price 12 gets 1012.
        t.id = kMarketToolId + n;
        // The captions count from 0. A list that is too short gives an empty caption instead of an
        // access past its end.
        t.caption = m_lib->marketCaptions().value(n - 1);
        m_bar->addTool(QStringLiteral("toolSJ"), t);
    }
    // The tools just added belong to a page whose toolbar may not have been turned yet, so the
    // pages are set upright again.
    standPagesUpright();
    // These three views are offered only when the system record has a value other than 0 for them.
    m_bar->setVisible(QStringLiteral("frmKind_ZC"), s.zc != 0);
    m_bar->setVisible(QStringLiteral("frmKind_SB"), s.sb != 0);
    m_bar->setVisible(QStringLiteral("frmKind_PB"), s.pbhs != 0);
    const matlib::Range range = m_lib->range();
    m_bar->setChecked(matlib::RangeKey(range), true);
    m_bar->setCaption(QStringLiteral("Status_CJ"), matlib::RangeCaption(range));
    // The range tool names the range a click goes to.
    m_bar->setCaption(QStringLiteral("CJKind"), range == matlib::Range::All ? QStringLiteral("用户") : QStringLiteral("全部"));
    m_bar->setBandVisible(QStringLiteral("toolSJ"), m_viewKey == QLatin1String("frmKind_SJ"));
    // The region page is made once and kept; each pass fills it again from the system's region
    // table.
    if (!m_regionBand) {
        m_regionBand = new frmManagerCJ_ShowDQ;
        m_regionBand->setTarget(this);
    }
    m_regionBand->Fill(*m_main, s.dqTabe, m_lib->coreCode());
    m_bar->setToolWidget(QStringLiteral("CoreCode_Form"), m_regionBand);
    m_client->setCurrentWidget(picCJ);
}

int frmManagerCJ::exec()
{
    // A window whose load failed is never shown: the opener gets Rejected, and the error has
    // already been told.
    if (!m_loaded)
        return QDialog::Rejected;
    setWindowState(windowState() | Qt::WindowMaximized);
    return QDialog::exec();
}

void frmManagerCJ::done(int result)
{
    // Closing by the return tool, Esc or the title bar ends up here. If unload refuses, returning
    // without the base call leaves the window open. m_unloaded prevents a second round of storing
    // and asking.
    if (!m_unloaded && m_loaded && !unload())
        return;
    QDialog::done(result);
}

bool frmManagerCJ::unload()
{
    // Every changed row is stored; only a row that cannot be asks whether to close all the same.
    if (!leaveComposition())
        return false;
    // The composition was settled above, where Cancel keeps the window open. Here a row that
    // cannot be stored leads to a question, and only Yes gives its changes up.
    if (!m_lib->SaveAllRecord() && !ui::AskYesNo(kStayQuestion, matlib::kShortTitle, true))
        return false;
    // Set before Unload, so that grid events raised while the library lets go find the window
    // closed and do nothing.
    m_unloaded = true;
    m_lib->Unload();
    return true;
}

void frmManagerCJ::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    layOutPane();
}

void frmManagerCJ::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOutPane();
}

bool frmManagerCJ::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && (watched == picCJ || watched == mshgCJ))
        layOutPane();
    return QDialog::eventFilter(watched, event);
}

// Gives the width of the main grid's visible area in twips, worked out backwards from the grid's
// own conversion. If 15000 twips are 1000 pixels, a viewport of 800 pixels gives 800 * 15000 /
// 1000 = 12000. The lower bound of 1 prevents a division by zero, and qint64 keeps the product
// from overflowing.
int frmManagerCJ::paneTwips() const
{
    const int scale = std::max(1, mshgCJ->columnTwipsToPixels(15000));
    return int(qint64(std::max(0, mshgCJ->viewport()->width())) * 15000 / scale);
}

void frmManagerCJ::layOutPane()
{
    // Also runs during the load, so that the first view gets its column widths before the window
    // is shown.
    if (!m_loaded && !m_filling)
        return;
    m_lib->setPaneWidth(paneTwips());
    if (compositionShown()) {
        m_lib->composition().Format(m_lib->shown().coreName, m_lib->system().codeName, m_lib->grid());
        const int half = std::max(1, hspDS->height() / 2);
        // Splits the height in halves the first time, 401 pixels into 200 and 201, and again when
        // the main grid has been squeezed to nothing. Otherwise the division chosen by the user
        // stays.
        if (hspDS->sizes().value(0) == 0 || !m_splitterSet) {
            hspDS->setSizes({half, hspDS->height() - half});
            m_splitterSet = true;
        }
    }
    if (picFindDE->isVisible()) {
        const int w = mshgCJ->columnTwipsToPixels(kWhereUsedWidth);
        const int h = mshgCJ->columnTwipsToPixels(kWhereUsedHeight);
        // Bottom right corner of the grid, 300 twips from the right edge and 90 from the bottom.
        // In a small grid the position stops at 0, so the panel's top left corner stays visible.
        picFindDE->setGeometry(std::max(0, mshgCJ->width() - w - mshgCJ->columnTwipsToPixels(300)),
                               std::max(0, mshgCJ->height() - h - mshgCJ->columnTwipsToPixels(90)), w, h);
        picFindDE->raise();
    }
}

// ---- views ------------------------------------------------------------------------------------

void frmManagerCJ::RefreshVsgData(const QString& findText)
{
    ShowColKindTools();
    // The composition pane follows only a successful load; after a failure it keeps the item it
    // shows.
    if (m_lib->RefreshVsgData(findText))
        followComposition();
    refreshStatus();
}

void frmManagerCJ::followComposition()
{
    if (!compositionShown())
        return;
    m_lib->composition().Format(m_lib->shown().coreName, m_lib->system().codeName, m_lib->grid());
    m_barSX->setCaption(QStringLiteral("DS_PriceName"), m_lib->shown().coreName);
    // Loaded again even if the cursor's row number is the same, because a reload can put another
    // item there. onRowColChange reacts only to a different row number.
    showComposition(m_lib->grid().row());
}

bool frmManagerCJ::SaveAllRecord()
{
    return m_lib->SaveAllRecord();
}

bool frmManagerCJ::ChangeCoreCode(const QString& code)
{
    // Unsettled composition edits or rows that cannot be stored stop the switch before anything
    // has changed.
    if (!leaveComposition() || !m_lib->SaveAllRecord())
        return false;
    QString name = m_pendingName, dj = m_pendingDJ;
    // A name or suffix not given with the code comes from the region table; a given one wins over
    // the table.
    if (name.isEmpty() || dj.isEmpty())
        if (auto r = normlib::LookUpCore(*m_main, m_lib->system().dqTabe, code)) {
            name = name.isEmpty() ? r->coreName : name;
            dj = dj.isEmpty() ? r->djCode : dj;
        }
    m_lib->setRegion(code, name, dj);
    // Used up: the next region must not inherit this one's name or suffix.
    m_pendingName.clear();
    m_pendingDJ.clear();
    RefreshVsgData(QString());
    m_bar->setCaption(QStringLiteral("Status_Core"), m_lib->coreName());
    refreshCaption();
    return true;
}

// Leaves one view for another: stores the changes, takes back what the old view did to the bars,
// sets the bars for the new one, loads it, and returns to the old view if the load fails. An empty
// oldKey is the first load. Gives true for equal keys, and false for an unknown key, unstored
// changes or a failed load.
bool frmManagerCJ::ChangeFormKind(const QString& oldKey, const QString& newKey)
{
    if (oldKey == newKey)
        return true;
    const std::optional<View> oldView = matlib::ViewOfKey(oldKey);
    const std::optional<View> newView = matlib::ViewOfKey(newKey);
    if (!newView)
        return false;
    // Runs before any bar is touched, so a refusal leaves the window exactly as it was.
    if (oldView && (!leaveComposition() || !m_lib->SaveAllRecord()))
        return false;
    const View v = *newView;
    m_bar->setBandVisible(QStringLiteral("toolSJ"), v == View::SJ);
    // Taking back comes before setting up: from main materials to equipment, add and delete are
    // hidden here and shown again below.
    if (oldView == View::ZC) {
        m_bar->setVisible(QStringLiteral("Edit_Add"), false);
        m_bar->setVisible(QStringLiteral("Edit_Del"), false);
    }
    if (oldView && isOwnListView(*oldView)) {
        m_bar->setEnabled(QStringLiteral("CJKind"), true);
        m_bar->setVisible(QStringLiteral("Edit_Add"), false);
        m_bar->setVisible(QStringLiteral("Edit_Del"), false);
        m_bar->setBandVisible(QStringLiteral("toolView"), true);
        m_bar->setBandVisible(QStringLiteral("toolCoreCode"), true);
        m_bar->setVisible(QStringLiteral("Status_Core"), true);
        m_bar->setVisible(QStringLiteral("Status_CJ"), true);
    }
    if (isOwnListView(v)) {
        m_bar->setEnabled(QStringLiteral("CJKind"), false);
        m_bar->setBandVisible(QStringLiteral("toolCoreCode"), false);
        m_bar->setVisible(QStringLiteral("Status_Core"), false);
        m_bar->setVisible(QStringLiteral("Status_CJ"), false);
        m_bar->setVisible(QStringLiteral("Edit_Add"), true);
        m_bar->setVisible(QStringLiteral("Edit_Del"), true);
    }
    if (v == View::ZC) {
        m_bar->setVisible(QStringLiteral("Edit_Add"), true);
        m_bar->setVisible(QStringLiteral("Edit_Del"), true);
    }
    if (oldView)
        m_bar->setChecked(oldKey, false);
    m_bar->setChecked(newKey, true);
    m_bar->setCaption(QStringLiteral("Status_frm"), matlib::ViewCaption(v));
    // On the first load the caption chosen by load stays; only a later switch puts the view's name
    // in the title.
    if (oldView)
        m_leadCaption = matlib::ViewCaption(v);
    // Everything is enabled first, so each case below lists only what its view lacks and nothing
    // remains disabled from the view before.
    for (const char* key : {"Edit_Order", "Edit_ClearTag", "Edit_Tag", "Edit_Copy", "Edit_Paste", "Edit_SaveAs", "Edit_Call",
                            "Edit_Add", "Edit_Del", "Edit_FindDE"})
        m_bar->setEnabled(QString::fromLatin1(key), true);
    m_bar->setVisible(QStringLiteral("Order_Code2"), false);
    const auto off = [&](std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            m_bar->setEnabled(QString::fromLatin1(key), false);
    };
    switch (v) {
    case View::CL:
        off({"Edit_Add", "Edit_Del"});
        // Sorting by the second norm code is offered only in the materials view, and only if the
        // system's code2 is 1.
        m_bar->setVisible(QStringLiteral("Order_Code2"), m_lib->system().code2 == 1);
        break;
    case View::SJ:
        off({"Edit_ClearTag", "Edit_Tag", "Edit_Order", "Edit_Add", "Edit_Del", "Edit_FindDE"});
        break;
    case View::SB:
    case View::QT:
    case View::BC:
        off({"Edit_Order", "Edit_SaveAs", "Edit_Call", "Edit_FindDE"});
        break;
    case View::ZC:
        off({"Edit_Order"});
        break;
    case View::JX:
    case View::PB:
        // No price table of the region is theirs: their prices go with their compositions.
        off({"Edit_SaveAs", "Edit_Call"});
        break;
    }
    m_bar->setEnabled(QStringLiteral("Edit_Find"), windowThere(kFindDialog));
    // Set before the load, because compositionShown goes by it when followComposition and
    // layOutPane run.
    picDS->setVisible(v == View::PB || v == View::JX);
    // No row of the new view has its composition shown yet; with -1, any row the cursor reaches
    // counts as a different one.
    m_compositionRow = -1;
    m_lib->setView(v);
    m_viewKey = newKey;
    ShowColKindTools();
    const bool loaded = m_lib->RefreshVsgData(QString());
    if (loaded)
        followComposition();
    // Going back calls this method with the keys swapped: if PB fails after SB, it runs from PB to
    // SB. m_reverting stops a second failure there from switching back and forth without end.
    if (!loaded && oldView && !m_reverting) {
        // Told: the view that could not be loaded is left again for the one the grid shows.
        m_reverting = true;
        ChangeFormKind(newKey, oldKey);
        m_reverting = false;
        return false;
    }
    layOutPane();
    refreshCaption();
    refreshStatus();
    return loaded;
}

bool frmManagerCJ::ChangeCJKind(const QString& oldKey, const QString& newKey)
{
    if (oldKey == newKey)
        return true;
    // The reload below replaces the rows, so a row that cannot be stored keeps the old range in
    // force.
    if (!m_lib->SaveAllRecord())
        return false;
    m_bar->setChecked(oldKey, false);
    m_bar->setChecked(newKey, true);
    const matlib::Range range = newKey == QLatin1String("CJKind_User") ? matlib::Range::User : matlib::Range::All;
    m_bar->setCaption(QStringLiteral("Status_CJ"), matlib::RangeCaption(range));
    m_lib->setRange(range);
    m_rangeKey = newKey;
    RefreshVsgData(QString());
    return true;
}

void frmManagerCJ::ShowColKindTools()
{
    // A kind tool belongs to the view whose key, followed by "_", begins its own key:
    // "frmKind_CL_AA" goes with "frmKind_CL".
    const QString viewKey = matlib::ViewKey(m_lib->view());
    for (const matlib::KindTool& k : matlib::KindTools())
        m_bar->setVisible(k.key, k.key.startsWith(viewKey + QLatin1Char('_')));
}

void frmManagerCJ::SetRowKind(const QString& key)
{
    m_lib->SetRowKind(key);
}

void frmManagerCJ::ShowSJCol(const QString& key)
{
    // view() is the view asked for and shown() the one the grid was loaded with. Both must be
    // market prices, or the column below would belong to another layout.
    if (m_lib->view() != View::SJ || m_lib->shown().view != View::SJ)
        return;
    // Id 1003 gives market price 3, which stands in column 7.
    const int n = m_bar->tool(QStringLiteral("toolSJ"), key).id - kMarketToolId;
    if (n < 1 || n > matlib::kMarketColumns)
        return;
    const bool on = !m_bar->isChecked(key);
    m_bar->setChecked(key, on);
    // Kept in the library as well, with price 1 at index 0, so that the next layout shows the same
    // columns.
    m_lib->marketShown()[size_t(n - 1)] = on;
    grid::GridModel& g = m_lib->grid();
    const int col = n + 4;
    if (col < g.cols()) {
        g.setColWidth(col, on ? 1000 : 0);
        g.setColHidden(col, !on);
    }
}

void frmManagerCJ::setOrder(matlib::SortField field)
{
    if (field == m_lib->sort())
        return;
    // Only the materials view reloads at once for a new order.
    if (m_lib->view() == View::CL) {
        // The changed rows first: the reload drops the marks.
        if (!m_lib->SaveAllRecord())
            return;
        m_lib->setSort(field);
        RefreshVsgData(QString());
    } else {
        m_lib->setSort(field);  // in force at the next load
    }
}

void frmManagerCJ::refreshCaption()
{
    setWindowTitle(m_leadCaption + QStringLiteral(" - [") + m_lib->system().name + QStringLiteral("] - [") +
                   m_lib->coreName() + QStringLiteral("]"));
}

void frmManagerCJ::refreshStatus()
{
    const grid::GridModel& g = m_lib->grid();
    m_bar->setCaption(QStringLiteral("Status_State"), m_lib->isEditable(g.row(), g.col()) ? kEditable : kLocked);
}

QString frmManagerCJ::statusText(const QString& pane) const
{
    return m_bar->caption(pane);
}

bool frmManagerCJ::whereUsedShown() const
{
    return picFindDE->isVisible();
}

void frmManagerCJ::showWhereUsed()
{
    picFindDE->show();
    layOutPane();
}

void frmManagerCJ::FillCoreCodetoTre(QTreeWidget* tree)
{
    if (!tree || !m_main)
        return;
    tree->clear();
    QTreeWidgetItem* top = nullptr;
    QTreeWidgetItem* current = nullptr;
    for (db::Recordset rs = m_main->query(QStringLiteral("SELECT * FROM DQ WHERE System=? ORDER BY OrderCode"),
                                          {m_lib->system().systemCode});
         !rs.eof(); rs.moveNext()) {
        const QString code = rs.text(QStringLiteral("Code"));
        const QString name = rs.text(QStringLiteral("CoreName"));
        // The table's name for the current region replaces the one the library holds; code and
        // suffix stay.
        if (code == m_lib->coreCode())
            m_lib->setRegion(m_lib->coreCode(), name, m_lib->djCode());
        QTreeWidgetItem* node = nullptr;
        // A code of one character opens a group and the codes after it go beneath: A, A01, B gives
        // A01 under A. A longer code that comes before any group stands at the top level but takes
        // no children.
        if (code.size() == 1 || !top) {
            node = new QTreeWidgetItem(tree, {name});
            if (code.size() == 1)
                top = node;
        } else {
            node = new QTreeWidgetItem(top, {name});
        }
        // The tree shows only names, so the code travels with the item for whoever reads the
        // selection.
        node->setData(0, Qt::UserRole, code);
        if (code == m_lib->coreCode())
            current = node;
    }
    if (current)
        tree->setCurrentItem(current);
}

// ---- tools --------------------------------------------------------------------------------------

void frmManagerCJ::barCJ_ToolClick(const QString& key)
{
    // Before the load there is no system to work on, and after the unload the library has let go
    // of its data.
    if (!m_loaded || m_unloaded)
        return;
    grid::GridModel& g = m_lib->grid();
    const View v = m_lib->view();
    if (key == QLatin1String("Edit_Unload")) {
        // Leads through done, so unsaved work is asked about as with any other way of closing.
        reject();
    } else if (key == QLatin1String("Edit_Copy")) {
        // In the market view copy and paste act on a price column, in the other views on records.
        if (v == View::SJ)
            m_lib->CopySJCol();
        else
            m_lib->CopyRecords();
    } else if (key == QLatin1String("Edit_Paste")) {
        if (v != View::SJ)
            m_lib->PasteRecords();
        else if (m_lib->PasteSJCol())
            RefreshVsgData(QString());
    } else if (key == QLatin1String("Edit_DJ")) {
        ToggleRegionView();
    } else if (key == QLatin1String("Edit_Call")) {
        // Views without a price table have no price column; then there is nothing to call here or
        // to save below.
        if (m_lib->priceColumn())
            CallPrices();
    } else if (key == QLatin1String("Edit_SaveAs")) {
        if (m_lib->priceColumn())
            if (const QString path = AskPriceFileName(); !path.isEmpty())
                m_lib->WritePriceFile(path);
    } else if (key == QLatin1String("Edit_FindDE")) {
        if (v == View::CL || v == View::PB || v == View::JX || v == View::ZC) {
            try {
                m_lib->FindCurrentUse();
            } catch (const std::exception& e) {
                modFuction::ShowErrorBox(e);
            }
            // Opened after an error too; the message has been shown by then.
            showWhereUsed();
        }
    } else if (key == QLatin1String("Edit_Find")) {
        ShowFind();
    } else if (key == QLatin1String("Edit_FindAll")) {
        const QString text = m_bar->text(QStringLiteral("Edit_FindTxt"));
        if (text.isEmpty()) {
            ui::Warning(matlib::kEmptyFind, matlib::kShortTitle);
            return;
        }
        if (m_lib->Reload(text))
            ShowColKindTools();
        refreshStatus();
    } else if (key == QLatin1String("Order_SysCode")) {
        setOrder(matlib::SortField::SysCode);
    } else if (key == QLatin1String("Order_Code")) {
        setOrder(matlib::SortField::Code);
    } else if (key == QLatin1String("Order_Code2")) {
        setOrder(matlib::SortField::Code2);
    } else if (key == QLatin1String("Edit_Tag")) {
        m_lib->SetRowTag(g.row());
    } else if (key == QLatin1String("Edit_ClearTag")) {
        m_lib->ClearRowTags();
    } else if (key == QLatin1String("Edit_Add")) {
        m_lib->InsertRecord();
        refreshStatus();
    } else if (key == QLatin1String("Edit_Del")) {
        // The library decides when to ask and what, and the window only supplies the question box.
        m_lib->DeleteRecord([](const QString& text) { return ui::AskYesNo(text, matlib::kShortTitle, true); });
        refreshStatus();
    } else if (key == QLatin1String("CJKind")) {
        // By the range in force, whatever the caption says.
        const bool toUser = m_lib->range() == matlib::Range::All;
        // The tool's caption changes only if the switch was made. Going from all items to the
        // user's, it then reads "全部", the way back.
        if (ChangeCJKind(matlib::RangeKey(m_lib->range()), toUser ? QStringLiteral("CJKind_User") : QStringLiteral("CJKind_All")))
            m_bar->setCaption(QStringLiteral("CJKind"), toUser ? QStringLiteral("全部") : QStringLiteral("用户"));
    } else if (matlib::ViewOfKey(key)) {
        ChangeFormKind(matlib::ViewKey(v), key);
    } else if (key == QLatin1String("CJKind_All") || key == QLatin1String("CJKind_User") || key == QLatin1String("Edit_Print")) {
        // The range names only name.
    } else if (m_bar->tool(key).id > kMarketToolId) {
        ShowSJCol(key);
    } else {
        // Whatever no branch above has taken is treated as a kind code, so a new tool needs its
        // own branch before this one.
        SetRowKind(key);
    }
}

void frmManagerCJ::ShowFind()
{
    if (!m_loaded || !windowThere(kFindDialog))
        return;
    const grid::GridModel& g = m_lib->grid();
    // Built from the context the grid was loaded with, so the column numbers fit what is on screen
    // even if another view or order has been set since.
    const matlib::FindSetup f = matlib::FindSetupFor(m_lib->shown(), g, g.col());
    // The grid and its columns first, then the captions.
    windowSeam().showModal(kFindDialog, this,
                           {{"GetMsg", QVariant::fromValue<QObject*>(mshgCJ)},
                            {"GetCodeCol", f.codeCol},
                            {"GetNameCol", f.nameCol},
                            {"GetPriceCol", f.priceCol},
                            {"GetFindCol", f.findCol},
                            {"GetOptCodeCaption", f.codeCaption},
                            {"GetOptNameCaption", f.nameCaption},
                            {"GetOptPriceCaption", f.priceCaption}});
}

// ---- the main grid ------------------------------------------------------------------------------

void frmManagerCJ::onBeforeEdit(grid::EditEvent* e)
{
    if (m_unloaded || !m_lib->isEditable(e->row, e->col)) {
        e->cancel = true;
        return;
    }
    // The text before the edit; onAfterEdit compares with it and passes it to the lookup by
    // number.
    m_editOld = e->text;
    // An Enter left over from an earlier edit must not move the cursor after this one.
    m_enterPressed = false;
}

void frmManagerCJ::onValidateEdit(grid::EditEvent* e)
{
    if (m_unloaded) {
        e->cancel = true;  // an editor closed with the window takes nothing in
        return;
    }
    // An empty refusal means the text is accepted. A refused one also drops the Enter, so the
    // cursor does not go on to the next cell.
    const QString refusal = m_lib->refusalOf(e->col, e->text);
    if (!refusal.isEmpty()) {
        e->cancel = true;
        m_enterPressed = false;
        ui::Warning(refusal, matlib::kShortTitle);
    }
}

void frmManagerCJ::onAfterEdit(int row, int col)
{
    grid::GridModel& g = m_lib->grid();
    // Catches changes made without typing, such as a choice from the unit list; typed keys have
    // marked the row already.
    if (g.text(row, col) != m_editOld)
        m_lib->setChanged(row, true);
    if (col == Col::Unit && m_lib->isChanged(row))
        m_lib->SaveRecord(row);  // a unit picked from the list is stored at once
    if (!m_enterPressed)
        return;
    m_enterPressed = false;
    // Enter in the name column starts a lookup by number before the cursor moves on.
    if (col == Col::Name)
        m_lib->LookUpByNumber(row, m_editOld);
    // A negative row means that the cursor stays where it is.
    const auto [r, c] = m_lib->EnterTarget(row, col);
    if (r < 0)
        return;
    // The move waits until the grid has finished taking the edit in. Row and column are copied
    // into the lambda and tested again there, because the grid can have fewer rows by then.
    mshgCJ->afterEditTaken([this, r = r, c = c] {
        grid::GridModel& grid = m_lib->grid();
        if (r < grid.rows() && c < grid.cols())
            grid.setCurrentCell(r, c);
    });
}

void frmManagerCJ::onLeaveCell(int row, int)
{
    if (m_filling || m_unloaded)
        return;
    // Runs at each change of cell, so a changed row is stored even when the cursor only moves
    // along it.
    if (m_lib->isChanged(row))
        m_lib->SaveRecord(row);
}

void frmManagerCJ::onRowColChange(int row, int col)
{
    grid::GridModel& g = m_lib->grid();
    // A different row means a different composition, so edits in the old one must be settled
    // first. m_returning marks the cursor being put back, which raises this event again and must
    // not ask a second time.
    if (!m_filling && !m_unloaded && !m_returning && compositionShown() && row != m_compositionRow) {
        if (!leaveComposition()) {
            // Stay on the item whose composition is being edited.
            m_returning = true;
            g.setCurrentCell(m_compositionRow, col);
            m_returning = false;
            // The event raised by going back has already drawn the frame and refreshed the status.
            return;
        }
        showComposition(row);
    }
    // The frame of an editable current cell.
    static const grid::CellBorders none;
    // A reload can have made the grid smaller, so the old frame is cleared only if its cell still
    // exists.
    if (m_framedRow >= 0 && m_framedRow < g.rows() && m_framedCol < g.cols())
        g.setBorders(grid::CellRange(m_framedRow, m_framedCol), none);
    m_framedRow = m_framedCol = -1;
    refreshStatus();
    if (m_filling || m_unloaded || !m_lib->isEditable(row, col))
        return;
    grid::CellBorders frame;
    frame.left = frame.top = 2;
    frame.right = frame.bottom = 1;
    frame.color = kFrameColour;
    g.setBorders(grid::CellRange(row, col), frame);
    m_framedRow = row;
    m_framedCol = col;
    if (col == Col::Unit) {
        try {
            modFuction::FillUnitComboList(g, *m_main);
        } catch (const std::exception&) {
            // The unit can still be typed.
        }
        // A unit cell does not open its editor by itself; the user opens it for the list or to
        // type.
        return;
    }
    // An editable cell is typed into as soon as the cursor enters it (by the user: the grid has
    // the keyboard).
    if (!mshgCJ->hasFocus())
        return;
    QPointer<grid::GridWidget> view = mshgCJ;
    // Opens the editor once the current event is done and checks everything again: the cursor may
    // have moved on, the focus may be elsewhere or the window may be closing. After several quick
    // moves only the last cell opens.
    QTimer::singleShot(0, this, [this, view, row, col] {
        if (!view || m_unloaded || view->isEditing() || !view->hasFocus())
            return;
        const grid::GridModel& grid = m_lib->grid();
        if (grid.row() == row && grid.col() == col && m_lib->isEditable(row, col))
            view->editCell(row, col);
    });
}

void frmManagerCJ::onKeyDownEdit(grid::KeyDownEvent* e)
{
    if (e->keyCode == 27) {
        // Esc closes the window also while a cell is being edited.
        e->keyCode = 0;
        // Posted, so the editor's key handling finishes before the window closes beneath it.
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    // Only noted here; onAfterEdit moves the cursor once the text has been accepted.
    if (e->keyCode == 13)
        m_enterPressed = true;
}

void frmManagerCJ::onKeyPressEdit(grid::KeyPressEvent* e)
{
    // One key is enough to mark the row, even if the text ends up as it was.
    m_lib->setChanged(e->row, true);
}

void frmManagerCJ::onCellClicked(int row, int col)
{
    grid::GridModel& g = m_lib->grid();
    // Leaves out clicks on header rows and on columns of width 0, such as market prices that are
    // switched off.
    if (!m_loaded || m_unloaded || !m_lib->isDataRow(row) || col < 0 || col >= g.cols() || g.colWidth(col) == 0)
        return;
    if (col == Col::Mark) {
        m_lib->SetRowTag(row);
        return;
    }
    const View v = m_lib->view();
    // Offers the kind codes of the current view at the mouse. The choice comes back through
    // barCJ_ToolClick and ends in SetRowKind.
    if ((v == View::CL || v == View::ZC || v == View::SB) && col == matlib::KindColumn(v))
        m_bar->popupMenu(QStringLiteral("toolColKind"), QCursor::pos());
}

// ---- the composition pane -----------------------------------------------------------------------

void frmManagerCJ::buildCompositionPane()
{
    picDS = new QWidget;
    picDS->setObjectName(QStringLiteral("picDS"));
    m_barSX = new ui::CommandBars(picDS);
    m_barSX->setObjectName(QStringLiteral("barSX"));
    ui::ToolDef price = tool(QStringLiteral("DS_Price"), QString());
    price.kind = ui::ToolKind::TextBox;
    m_barSX->build({band(QStringLiteral("band_DS"), ui::BandKind::ToolBar, QString(),
                         {tool(QStringLiteral("DS_Add"), QStringLiteral("插入"), QStringLiteral("添加材机")),
                          tool(QStringLiteral("DS_Del"), QStringLiteral("删除"), QStringLiteral("删除材机")),
                          tool(QStringLiteral("DS_Copy"), QStringLiteral("复制数据"), QStringLiteral("复制定额数据")),
                          tool(QStringLiteral("DS_Paste"), QStringLiteral("粘贴数据"), QStringLiteral("粘贴定额数据")), separator(),
                          tool(QStringLiteral("DS_Total"), QStringLiteral("汇总"), QStringLiteral("汇总数据")),
                          tool(QStringLiteral("DS_Save"), QStringLiteral("保存"), QStringLiteral("保存数据")), separator(),
                          label(QStringLiteral("DS_PriceName"), QString()), price})});
    connect(m_barSX, &ui::CommandBars::toolClick, this, [this](const QString& key) { barSX_ToolClick(key); });
    auto* layout = new QVBoxLayout(picDS);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar has no main window to dock in here, so its toolbar is placed in the pane's own
    // layout.
    if (auto* bar = qobject_cast<QToolBar*>(m_barSX->bandWidget(QStringLiteral("band_DS")))) {
        layout->addWidget(bar);
        if (auto* box = qobject_cast<QLineEdit*>(bar->widgetForAction(m_barSX->action(QStringLiteral("DS_Price"))))) {
            box->setMaximumWidth(120);
            // textEdited fires only for typing, not for setText, so showing another item's price
            // does not mark the composition as changed.
            connect(box, &QLineEdit::textEdited, this, [this](const QString& text) {
                m_lib->composition().setPrice(text);
                m_lib->composition().setChanged(true);
            });
        }
    }
    mshgDS = new grid::GridWidget(&m_lib->composition().grid());
    mshgDS->setObjectName(QStringLiteral("mshgDS"));
    layout->addWidget(mshgDS, 1);
    picDS->hide();

    namespace D = normlib::DSGridColumns;
    connect(mshgDS, &grid::GridWidget::beforeEdit, this, [this](grid::EditEvent* e) {
        // Only the code and the quantity can be edited, and not in the header row.
        if (m_unloaded || e->row < 1 || (e->col != D::Code && e->col != D::Number)) {
            e->cancel = true;
            return;
        }
        m_dsOld = e->text;
        m_dsEnter = false;
    });
    connect(mshgDS, &grid::GridWidget::keyDownEdit, this, [this](grid::KeyDownEvent* e) {
        if (e->keyCode == 13)
            m_dsEnter = true;
    });
    connect(mshgDS, &grid::GridWidget::keyPressEdit, this, [this](grid::KeyPressEvent* e) {
        // "+" and "-" in the code being typed insert or remove the row instead.
        if (e->col != D::Code || (e->ch != QLatin1Char('+') && e->ch != QLatin1Char('-')))
            return;
        const bool insert = e->ch == QLatin1Char('+');
        e->ch = QChar();
        QPointer<grid::GridWidget> view = mshgDS;
        // Waits until the key event is over, so that no row is inserted or removed under an editor
        // still handling its key.
        QTimer::singleShot(0, this, [this, view, insert] {
            if (!view)
                return;
            view->setFocus();  // the editor closes, unchanged
            if (insert)
                m_lib->composition().InsertRow();
            else
                m_lib->composition().DeleteRow();
        });
    });
    // The same keys without an open editor; there is nothing to close first, so they act at once.
    connect(mshgDS, &grid::GridWidget::keyPress, this, [this](grid::KeyPressEvent* e) {
        if (e->ch == QLatin1Char('+')) {
            e->ch = QChar();
            m_lib->composition().InsertRow();
        } else if (e->ch == QLatin1Char('-')) {
            e->ch = QChar();
            m_lib->composition().DeleteRow();
        }
    });
    connect(mshgDS, &grid::GridWidget::afterEdit, this, [this](int row, int col) {
        // Leaving the cell in another way than by Enter starts no lookup and no move.
        if (!m_dsEnter)
            return;
        m_dsEnter = false;
        // Keeps -1 if the call below throws, and then the cursor stays.
        std::pair<int, int> to{-1, -1};
        try {
            to = col == D::Code ? m_lib->composition().EnterCode(m_lib->systemConnection(), row, m_dsOld, m_lib->shownRegion())
                                : m_lib->composition().EnterQuantity(row, m_dsOld);
        } catch (const std::exception&) {
            ui::Warning(matlib::kToolFailed, ui::kProductTitle);
        }
        if (to.first < 0)
            return;
        // As in the main grid, the move waits until the edit has been taken in, and the row is
        // checked again.
        mshgDS->afterEditTaken([this, to] {
            grid::GridModel& ds = m_lib->composition().grid();
            if (to.first < ds.rows())
                ds.setCurrentCell(to.first, to.second);
        });
    });
    connect(mshgDS, &grid::GridWidget::rowColChange, this, [this](int row, int col) {
        // The code and the quantity are typed into as soon as the cursor enters them.
        if (row < 1 || (col != D::Code && col != D::Number) || !mshgDS->hasFocus())
            return;
        QPointer<grid::GridWidget> view = mshgDS;
        QTimer::singleShot(0, this, [this, view, row, col] {
            const grid::GridModel& ds = m_lib->composition().grid();
            if (view && !view->isEditing() && view->hasFocus() && ds.row() == row && ds.col() == col)
                view->editCell(row, col);
        });
    });
}

bool frmManagerCJ::compositionShown() const
{
    // Asks isHidden, not isVisible: during the load the window is not on screen yet, so isVisible
    // would be false even for a pane that has been switched on.
    return picDS && !picDS->isHidden();
}

bool frmManagerCJ::regionViewShown() const
{
    // The tool's check mark is the only record of this state, so ToggleRegionView sets it before
    // anything else.
    return m_bar->isChecked(QStringLiteral("Edit_DJ"));
}

void frmManagerCJ::showComposition(int row)
{
    matlib::CompositionPane& pane = m_lib->composition();
    const grid::GridModel& g = m_lib->grid();
    // Noted before the load and kept if the load fails, since saving and going back use this row.
    m_compositionRow = row;
    // A header row, or an ID text without a number, gives 0 in place of an item.
    const long long id = m_lib->isDataRow(row) ? checked::roundedIntegerOr<long long>(checked::leadingNumberOf(g.text(row, Col::Id)), 0) : 0;
    try {
        pane.LoadComposition(m_lib->systemConnection(), m_lib->shown().view, id, m_lib->shownRegion(),
                             m_lib->isDataRow(row) ? g.text(row, Col::CorePrice) : QString());
    } catch (const std::exception&) {
        // The pane shows what was read.
    }
    m_barSX->setText(QStringLiteral("DS_Price"), pane.price());
}

// Tells whether the caller may go on. Unchanged or hidden: yes, without asking. Yes stores and
// answers with its success, No drops the change mark, and Cancel holds the caller back.
bool frmManagerCJ::leaveComposition()
{
    matlib::CompositionPane& pane = m_lib->composition();
    if (!compositionShown() || !pane.changed())
        return true;
    switch (ui::MsgBox(matlib::kCompositionChanged, ui::Buttons::YesNoCancel, ui::Icon::Question, matlib::kShortTitle)) {
    case ui::Answer::Yes:
        return pane.SaveComposition(m_lib->systemConnection(), m_lib->shownRegion(), m_lib->grid(), m_compositionRow);
    case ui::Answer::No:
        pane.setChanged(false);
        return true;
    default:
        return false;
    }
}

void frmManagerCJ::barSX_ToolClick(const QString& key)
{
    matlib::CompositionPane& pane = m_lib->composition();
    if (key == QLatin1String("DS_Save")) {
        // The price is taken from the box once more, so what is stored is what the user sees.
        pane.setPrice(m_barSX->text(QStringLiteral("DS_Price")));
        pane.SaveComposition(m_lib->systemConnection(), m_lib->shownRegion(), m_lib->grid(), m_compositionRow);
        return;
    }
    try {
        if (key == QLatin1String("DS_Add"))
            pane.InsertRow();
        else if (key == QLatin1String("DS_Del"))
            pane.DeleteRow();
        else if (key == QLatin1String("DS_Copy"))
            pane.Copy();
        else if (key == QLatin1String("DS_Paste"))
            pane.Paste();
        else if (key == QLatin1String("DS_Total") && pane.TotalComposition(m_lib->system().totalKind))
            m_barSX->setText(QStringLiteral("DS_Price"), pane.price());
    } catch (const std::exception&) {
        ui::Warning(matlib::kToolFailed, ui::kProductTitle);
    }
}

// ---- price files and the side-by-side regions -----------------------------------------------------

QString frmManagerCJ::priceFileStart() const
{
    // The last price file used in this window, or else the folder that holds the data folder: for
    // "C:/App/SysData" that is "C:/App".
    return !m_lastPriceFile.isEmpty() ? m_lastPriceFile : QFileInfo(m_in.dataFolder).absolutePath();
}

QString frmManagerCJ::AskPriceFileName()
{
    // When this callback is set, it answers in place of the file dialog; its path is not
    // remembered as the last one.
    if (askPriceFileName)
        return askPriceFileName();
    ui::SaveOptions options;
    options.confirmOverwrite = false;  // WritePriceFile asks
    options.defaultSuffix = QStringLiteral("CJDJ");
    const QString path = ui::getSaveFileName(QStringLiteral("价格文件另存......"), priceFileStart(), QString(), options);
    // Cancelling gives an empty path and leaves the remembered file alone.
    if (!path.isEmpty())
        m_lastPriceFile = path;
    return path;
}

void frmManagerCJ::CallPrices()
{
    frmManagerCJ_CallDJ dialog(this);
    dialog.setGetPriceFileKind(priceFileKind());
    dialog.setStartPath(priceFileStart());
    try {
        // The dialog needs its list of regions before it opens; if the list cannot be read, the
        // error is shown and the dialog is not opened.
        normlib::FillPricedRegions(*m_main, m_lib->systemConnection(), dialog.vsgDQ(), m_lib->system().dqTabe,
                                   QStringLiteral("D_DMDJ"));
        for (int r = 0; r < dialog.vsgDQ().rows(); ++r)
            dialog.vsgDQ().setText(r, 0, QStringLiteral("0"));
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
        return;
    }
    if (runCallDialog)
        runCallDialog(dialog);
    else
        dialog.exec();
    const QString result = dialog.returnStr();
    bool changed = false;
    // "Orther" with a path reads a price file, and "Sure" with a region code copies that region's
    // prices. Any other result, or a missing path or code, changes nothing.
    if (result == QLatin1String("Orther") && !dialog.returnPath().isEmpty()) {
        m_lastPriceFile = dialog.returnPath();
        changed = m_lib->ReadPriceFile(dialog.returnPath());
    }
    else if (result == QLatin1String("Sure") && !dialog.selectCoreCode().isEmpty())
        changed = m_lib->CopyRegionPrices(dialog.selectCoreCode(), dialog.selectDJCode());
    // The new prices are in the database, and the grid shows them only after a reload.
    if (changed)
        RefreshVsgData(QString());
}

void frmManagerCJ::ToggleRegionView()
{
    const bool on = !regionViewShown();
    m_bar->setChecked(QStringLiteral("Edit_DJ"), on);
    if (on) {
        // Made at the first use and then kept. It reports its choice to this window, whose
        // regionCodesSet fills the side-by-side grid.
        if (!m_picker) {
            m_picker = new frmmanagerCJ_DJCoreCode;
            m_picker->setTarget(this);
        }
        m_picker->setGetShowForm(QStringLiteral("frmManagerCJ"));
        // If the list cannot be read, the error is shown and the region view still opens.
        try {
            normlib::FillPricedRegions(*m_main, m_lib->systemConnection(), m_picker->vsgDQ(), m_lib->system().dqTabe,
                                       QStringLiteral("D_DMDJ"));
        } catch (const std::exception& e) {
            modFuction::ShowErrorBox(e);
        }
        m_bar->setToolWidget(QStringLiteral("CoreDJCode_Form"), m_picker);
        // 3600 by 6000 twips at 15 to the pixel: 240 by 400 pixels.
        const int w = 3600 / 15, h = 6000 / 15;
        const QPoint origin = mapToGlobal(QPoint(0, 0));
        // The band floats, so it needs screen coordinates. In a window 1100 pixels wide it starts
        // 1100 - 240 - 24 = 836 pixels from the left edge and 83 below the top.
        m_bar->setBandGeometry(QStringLiteral("bandDJ"), QRect(origin.x() + width() - w - 24, origin.y() + 1250 / 15, w, h));
        m_client->setCurrentWidget(vsgDJ);
        m_bar->setBandVisible(QStringLiteral("bandDJ"), true);
        // The pages for view and region go away while the regions stand side by side, and come
        // back when the tool is switched off.
        m_bar->setBandVisible(QStringLiteral("toolView"), false);
    } else {
        m_client->setCurrentWidget(picCJ);
        m_bar->setBandVisible(QStringLiteral("bandDJ"), false);
        m_bar->setBandVisible(QStringLiteral("toolView"), true);
    }
}

void frmManagerCJ::regionCodesSet()
{
    // Codes written before the load are only kept, because the library has no system yet to read
    // prices from.
    if (m_loaded)
        m_lib->LoadDJView(chosenRegions());
}

/*
 * Runs one shared modal dialog with a property grid for a new unit work on one tab and the tree of
 * existing projects on the other, in norm or bill mode. A context given through setContext must be
 * in place before the first instance(), whose InitWindow reads the index paths. Mode and tab
 * changes go through the widgets' signals, which refill the affected tab unless m_loading silences
 * them. Toolbar clicks run through the treeTools table, and tools that change the tree's state are
 * followed by SaveTree into the index of the checked mode. Hiding keeps the window and its tree
 * but marks the New tab stale, so a later showing starts it from the defaults.
 */
#include "projects/frmNewTree.h"

#include "editor/measures/CostRollUp.h"
#include "foundation/AdoConnectionClass.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "projects/PrjTreeGrid.h"
#include "projects/PrjTreeNodes.h"
#include "projects/PrjTreeSort.h"
#include "projects/ProjectScope.h"
#include "storage/ProjectDates.h"
#include "storage/modMDI.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QHideEvent>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

projects::ProjectManagerContext g_context;
// A QPointer turns null by itself when the window is destroyed with its parent, so instance() then
// builds a new window instead of returning a dangling pointer.
QPointer<frmNewTree> g_instance;

const QString kToolBar = QStringLiteral("ToolBar");
const QString kDiscardNewValues = QStringLiteral("“新建”页上填写的内容还没有建成单位工程，关闭后将不再保留。确实要放弃这些内容吗？");
const QString kPopRB = QStringLiteral("popRB");
const QString kPopPM = QStringLiteral("popPM");

// A tree tool whose operation is built, and whether the tree is saved after it.
struct TreeTool {
    const char* key;
    std::function<void(frmNewTree&)> action;
    bool saveAfter;
};

// The dispatch of the tree toolbar. The project-wide outputs join this table as they are built;
// until then their tools stay disabled.
const std::vector<TreeTool>& treeTools()
{
    // RunTreeTool and isToolBuilt both search this table by key, so a tool without a row here
    // neither runs nor, apart from the few named in isToolBuilt, becomes enabled. The lambdas
    // capture nothing and receive the window as an argument, which lets one static table serve a
    // window that is deleted and built again.
    static const std::vector<TreeTool> tools = {
        {"Find", [](frmNewTree& w) { w.BrowseForProject(); }, false},
        {"Search",
         [](frmNewTree& w) {
             const QString text = w.barNew().tool(kToolBar, QStringLiteral("SearchText")).text;
             if (!text.isEmpty())
                 w.FindPro(text);
         },
         false},
        {"RefreshNode", [](frmNewTree& w) { w.RefreshAll(); }, false},
        {"XMNode", [](frmNewTree& w) { w.AddNode(1); }, true},
        {"DXNode", [](frmNewTree& w) { w.AddNode(2); }, true},
        {"DWNode", [](frmNewTree& w) { w.AddNode(3); }, true},
        {"Insert", [](frmNewTree& w) { w.Insert(); }, true},
        {"Del", [](frmNewTree& w) { w.Del(); }, true},
        {"Rename", [](frmNewTree& w) { w.RenameNode(); }, false},
        {"Expand", [](frmNewTree& w) { w.ExpandNodes(); }, true},
        {"Collapse", [](frmNewTree& w) { w.CollapseNodes(); }, true},
        {"Copy", [](frmNewTree& w) { w.CopyNode(); }, false},
        {"Cling", [](frmNewTree& w) { w.PasteNode(); }, true},
        {"RefreshCode", [](frmNewTree& w) { w.ShowOrderQDBH(); }, false},
        {"CreatPBData_QD", [](frmNewTree& w) { w.ShowPBQDSD(); }, false},
        {"CreatPBData_QDLW", [](frmNewTree& w) { w.ShowPBQDSD(); }, false},
        // The Jinan export runs in bill mode only; in norm mode its key does nothing.
        {"CreatPBData_JN",
         [](frmNewTree& w) {
             if (w.pricingMode() != kNormPricing)
                 w.ShowPBQDJN();
         },
         false},
        {"CreatPBData_RZ", [](frmNewTree& w) { w.ShowPBQDRZ(); }, false},
        {"CreatPBData_RZ2", [](frmNewTree& w) { w.ShowPBQDRZ3(); }, false},
        {"XMHZ", [](frmNewTree& w) { w.ShowXMHZ(); }, false},
        {"EditProjectCJ", [](frmNewTree& w) { w.OpenPriceCollection(); }, false},
    };
    return tools;
}

// Tree tools that show a window of a higher floor by class name: live once it is registered.
QString windowOfTool(const QString& key)
{
    if (key == QLatin1String("CreatPBData_QD") || key == QLatin1String("CreatPBData_QDLW"))
        return QStringLiteral("frmPBQDSD");
    if (key == QLatin1String("CreatPBData_JN"))
        return QStringLiteral("frmPBQD_JN");
    if (key == QLatin1String("CreatPBData_RZ"))
        return QStringLiteral("frmPBQDRZ");
    if (key == QLatin1String("CreatPBData_RZ2"))
        return QStringLiteral("frmPBQDRZ3");
    if (key == QLatin1String("XMHZ"))
        return QStringLiteral("frmHZ");
    if (key == QLatin1String("EditProjectCJ"))
        return QStringLiteral("frmCjCollectProjectSelect");
    return {};
}

ui::ToolDef tool(const char* key, const char16_t* caption, const char16_t* hint = u"")
{
    ui::ToolDef t;
    t.key = QLatin1String(key);
    t.caption = QString::fromUtf16(caption);
    t.hint = QString::fromUtf16(hint);
    return t;
}

ui::BandDef band(const QString& name, ui::BandKind kind, const QString& caption)
{
    ui::BandDef b;
    b.name = name;
    b.kind = kind;
    b.caption = caption;
    return b;
}

ui::ToolDef separator()
{
    ui::ToolDef t;
    t.kind = ui::ToolKind::Separator;
    return t;
}

ui::ToolDef menuTool(const char* key, const char16_t* caption, const char* band, const char16_t* hint = u"")
{
    ui::ToolDef t = tool(key, caption, hint);
    t.kind = ui::ToolKind::Menu;
    t.subBand = QLatin1String(band);
    return t;
}

// Twips of the original's layout on this screen.
int twipsToPixels(const QWidget* w, int twips) { return qRound(twips * w->logicalDpiX() / 1440.0); }
// There are 1440 twips to an inch, so at 96 dpi a pixel is 15 twips. Both directions round, so a
// round trip can shift a value: 100 twips become 7 pixels, and these read back as 105 twips.
int pixelsToTwips(const QWidget* w, int pixels) { return qRound(pixels * 1440.0 / w->logicalDpiX()); }

}  // namespace

// ---- the shared window -------------------------------------------------------------------------

void frmNewTree::setContext(const projects::ProjectManagerContext& context) { g_context = context; }

// Not a plain getter: with fromStartup set, each call reads the startup state again before handing
// out the shared object. The result is a reference, so a caller that keeps it sees later changes
// too.
const projects::ProjectManagerContext& frmNewTree::context()
{
    if (g_context.fromStartup)
        g_context.readStartupState();
    return g_context;
}

// Builds the window on first use. The pointer is stored before InitWindow runs, so code reached
// from there that asks for the window gets this one and does not start a second.
frmNewTree* frmNewTree::instance()
{
    if (!g_instance) {
        g_instance = new frmNewTree(ui::messageParent());
        g_instance->InitWindow();
    }
    return g_instance;
}

// Unlike instance(), this never builds the window: the result is null until the first instance()
// call and after unloadInstance().
frmNewTree* frmNewTree::loadedInstance() { return g_instance; }

void frmNewTree::unloadInstance()
{
    delete g_instance.data();
    g_instance = nullptr;
}

// Decides whether a tool may be enabled at all. The fixed list holds the search box and the two
// menus, which have no action in the table. Tools that show a registered window depend on that
// registration even though they do have a table row, so they are tested before the table.
bool frmNewTree::isToolBuilt(const QString& key)
{
    static const QStringList alwaysOn = {QStringLiteral("SearchText"), QStringLiteral("CreatData"), QStringLiteral("PM")};
    if (alwaysOn.contains(key))
        return true;
    if (const QString window = windowOfTool(key); !window.isEmpty()) {
        // hasWindow is a callable that may be unset, and calling an empty std::function would
        // throw, so it is tested first. Without it, tools that need a window count as not built.
        if (!context().hasWindow || !context().hasWindow(window))
            return false;
        // The price collection needs its collection window as well.
        return key != QLatin1String("EditProjectCJ") || context().hasWindow(QStringLiteral("frmCjCollect"));
    }
    for (const TreeTool& t : treeTools())
        if (key == QLatin1String(t.key))
            return true;
    return false;
}

frmNewTree::frmNewTree(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewTree"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("新建"));
    buildControls();
    // The size is set after buildControls because a resize leads to Form_Resize, which uses the
    // controls without null tests. At 96 dpi the window becomes 804 by 452 pixels.
    resize(twipsToPixels(this, 12060), twipsToPixels(this, 6780));
}

frmNewTree::~frmNewTree() = default;

void frmNewTree::buildControls()
{
    m_fra = new QFrame(this);
    m_fra->setFrameShape(QFrame::StyledPanel);
    m_picFra = new QWidget(m_fra);
    m_optDE = new QRadioButton(QStringLiteral("1.定额计价模式"), m_picFra);
    m_optQD = new QRadioButton(QStringLiteral("2.清单计价模式"), m_picFra);
    m_optDE->setObjectName(QStringLiteral("optDE"));
    m_optQD->setObjectName(QStringLiteral("optQD"));
    // Switching the mode toggles both buttons, one off and one on. Reacting to the one that goes
    // on makes modeClicked run once per switch, and m_loading keeps it quiet while InitWindow sets
    // the buttons itself.
    for (QRadioButton* b : {m_optDE, m_optQD})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !m_loading)
                modeClicked();
        });

    m_tab = new QTabWidget(this);
    m_newPage = new QWidget;
    m_openPage = new QWidget;
    m_tab->addTab(m_newPage, QStringLiteral("新建"));
    m_tab->addTab(m_openPage, QStringLiteral("打开"));
    // Connected after the pages are added: adding the first page already emits currentChanged, and
    // sTab_Click would then use the date picker before it exists.
    connect(m_tab, &QTabWidget::currentChanged, this, [this] {
        if (!m_loading)
            sTab_Click();
    });

    // New tab: the property grid and its date picker.
    m_newView = new grid::GridWidget(&m_newInfo, m_newPage);
    m_newView->setObjectName(QStringLiteral("vsfNew"));
    // Row 0 of the information grid is a hidden header: the view shows no caption row, and the
    // value column takes the width the item names leave.
    const auto layoutNewView = [this] {
        // Resizing modes belong to header sections, so this runs again whenever the model is reset
        // or gains columns. The count test covers a grid that has no value column yet, for which
        // there is no section to stretch.
        QHeaderView* header = m_newView->horizontalHeader();
        header->hide();
        if (header->count() > InfoColumns::Value)
            header->setSectionResizeMode(InfoColumns::Value, QHeaderView::Stretch);
    };
    connect(m_newView->tableModel(), &grid::GridTableModel::columnLayoutChanged, m_newView, layoutNewView);
    connect(m_newView->tableModel(), &QAbstractItemModel::modelReset, m_newView, layoutNewView);
    connect(m_newView->tableModel(), &QAbstractItemModel::columnsInserted, m_newView, layoutNewView);
    layoutNewView();
    connect(m_newView, &grid::GridWidget::beforeEdit, this, &frmNewTree::newBeforeEdit);
    connect(m_newView, &grid::GridWidget::afterEdit, this, &frmNewTree::newAfterEdit);
    connect(m_newView, &grid::GridWidget::keyPressEdit, this, &frmNewTree::newKeyPressEdit);
    connect(m_newView, &grid::GridWidget::keyDownEdit, this, &frmNewTree::newKeyDownEdit);
    connect(m_newView, &grid::GridWidget::keyDown, this, &frmNewTree::newKeyDown);
    m_newView->setChoiceCellTest([this](int row, int col) { return col == InfoColumns::Value && offersChoice(row); });
    // Tab goes from value to value: the item names and the section rows hold nothing to type.
    m_newView->setTabStopTest(
        [this](int row, int col) { return col == InfoColumns::Value && m_newInfo.outlineLevel(row) > 0; });
    m_lblPlace = new QLabel(m_newPage);
    m_lblPlace->setObjectName(QStringLiteral("lblPlace"));
    m_lblPlace->setWordWrap(true);
    m_lblPlace->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picker is a child of the grid's viewport, so its position is given in viewport
    // coordinates and it is clipped to the visible cells.
    m_dtPick = new QDateEdit(m_newView->viewport());
    m_dtPick->setObjectName(QStringLiteral("dtPick"));
    m_dtPick->setCalendarPopup(true);
    m_dtPick->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dtPick->hide();
    m_dtPick->installEventFilter(this);
    connect(m_dtPick, &QDateEdit::dateChanged, this, &frmNewTree::dtPickDateChanged);
    // Enter on the calendar takes its day and moves on, as Enter does in every other row.
    connect(m_dtPick->calendarWidget(), &QCalendarWidget::activated, this, [this] {
        // The work waits for the event loop so that the calendar popup can finish handling the key
        // first. The picker may have been hidden in the meantime, and then the current row must
        // not move on a second time.
        QTimer::singleShot(0, this, [this] {
            if (!m_dtPick->isVisible())
                return;
            m_dtPick->hide();
            m_newView->setFocus();
            NextVisibleRow();
        });
    });

    // Open tab: the toolbar and the tree.
    buildToolBar();
    m_treeView = new grid::GridWidget(&m_tree, m_openPage);
    m_treeView->setObjectName(QStringLiteral("vsfOpen"));
    // Editing starts from the keyboard only: a double click opens the row, as Enter does. Tab
    // leaves the tree (a list of rows) for OK at once.
    m_treeView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_treeView->setTabKeyNavigation(false);
    m_treeView->horizontalHeader()->setSectionsMovable(false);
    m_treeView->horizontalHeader()->setSectionsClickable(true);
    // The view's sections leave out the fixed columns while the grid counts them, so with one
    // fixed column section 0 is grid column 1.
    connect(m_treeView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { SortByHeader(section + m_tree.fixedCols(), 0); });
    connect(m_treeView, &QAbstractItemView::doubleClicked, this, [this] { OpenSelectedNode(); });
    // The signal brings just the new cell, so the previous one is remembered here for
    // UpdateNodeTools, which compares the two rows. The members are updated after the call for
    // that reason.
    connect(m_treeView, &grid::GridWidget::rowColChange, this, [this](int row, int col) {
        UpdateNodeTools(m_lastTreeRow, m_lastTreeCol, row, col);
        m_lastTreeRow = row;
        m_lastTreeCol = col;
    });
    connect(m_treeView, &grid::GridWidget::beforeEdit, this, &frmNewTree::treeBeforeEdit);
    // The rename runs once the edit has closed: its boxes must not open inside the editor's commit.
    connect(m_treeView, &grid::GridWidget::afterEdit, this, [this](int row, int col) {
        QTimer::singleShot(0, this, [this, row, col] { ApplyRename(row, col); });
    });
    connect(m_treeView, &grid::GridWidget::keyPressEdit, this, &frmNewTree::treeKeyPressEdit);
    connect(m_treeView, &grid::GridWidget::keyDown, this, &frmNewTree::treeKeyDown);
    connect(m_treeView, &grid::GridWidget::keyPress, this, &frmNewTree::treeKeyPress);
    // Mouse events arrive at the viewport, not at the view itself, so the filter for dragging and
    // dropping has to sit there.
    m_treeView->viewport()->installEventFilter(this);

    m_cmdSure = new QPushButton(QStringLiteral("确  定"), this);
    m_cmdCancel = new QPushButton(QStringLiteral("取  消"), this);
    m_cmdSure->setObjectName(QStringLiteral("cmdSure"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // No button is the dialog's default: Enter in the grids moves on, in the search box it
    // finds. Enter on a button that has the keyboard presses it (the event filter).
    m_cmdSure->setAutoDefault(false);
    m_cmdCancel->setAutoDefault(false);
    m_cmdSure->installEventFilter(this);
    m_cmdCancel->installEventFilter(this);
    connect(m_cmdSure, &QPushButton::clicked, this, [this] { cmdSure_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Tab from the values (or the tree) goes to OK and Cancel, then round to the mode and the tabs.
    setTabOrder(m_newView, m_treeView);
    setTabOrder(m_treeView, m_cmdSure);
    setTabOrder(m_cmdSure, m_cmdCancel);
    setTabOrder(m_cmdCancel, m_optDE);
    setTabOrder(m_optDE, m_optQD);
    setTabOrder(m_optQD, m_tab->tabBar());
}

void frmNewTree::buildToolBar()
{
    m_bars = std::make_unique<ui::CommandBars>(m_openPage);
    ui::ToolDef searchText;
    searchText.key = QStringLiteral("SearchText");
    searchText.kind = ui::ToolKind::TextBox;

    ui::BandDef bar = band(kToolBar, ui::BandKind::ToolBar, QStringLiteral("Band1"));
    bar.tools = {
        tool("Find", u"浏览", u"浏览非安装目录下的工程文件并打开"),
        separator(),
        tool("RefreshNode", u"刷新", u"刷新显示所有用户文件夹下的工程"),
        tool("Search", u"查找", u"关键字查找工程"),
        searchText,
        separator(),
        tool("XMNode", u"工程项目", u"添加一个工程项目"),
        tool("DXNode", u"单项工程", u"添加一个单项工程"),
        tool("DWNode", u"单位工程", u"添加一个单位工程"),
        separator(),
        tool("Insert", u"插入", u"插入一个新节点"),
        tool("Del", u"删除", u"删除一个节点(不含有子节点)"),
        tool("Rename", u"重命名", u"给选中节点重新命名"),
        separator(),
        tool("Expand", u"展开", u"展开节点"),
        tool("Collapse", u"收缩", u"收缩节点"),
        separator(),
        tool("Copy", u"复制", u"复制一个节点"),
        tool("Cling", u"粘贴", u"粘贴一个节点"),
        menuTool("CreatData", u"接口", "popCreatPB", u"生成评标接口数据(青岛、烟台)"),
        menuTool("PM", u"项目", "popPM"),
        tool("XMHZ", u"汇总", u"项目文件汇总"),
    };
    ui::BandDef popRB = band(kPopRB, ui::BandKind::Popup, QString());
    popRB.tools = {
        tool("XMNode", u"工程项目", u"添加一个工程项目"),
        tool("DXNode", u"单项工程", u"添加一个单项工程"),
        tool("DWNode", u"单位工程", u"添加一个单位工程"),
        separator(),
        tool("Insert", u"插入", u"插入一个新节点"),
        tool("Del", u"删除", u"删除一个节点(不含有子节点)"),
        separator(),
        tool("Expand", u"展开", u"展开节点"),
        tool("Collapse", u"收缩", u"收缩节点"),
        separator(),
        tool("Copy", u"复制", u"复制一个节点"),
        tool("Cling", u"粘贴", u"粘贴一个节点"),
    };
    ui::BandDef popCreatPB = band(QStringLiteral("popCreatPB"), ui::BandKind::Popup, QStringLiteral("Band4"));
    popCreatPB.tools = {
        tool("CreatPBData_QD", u"生成qdz格式评标文件..."),
        tool("CreatPBData_RZ", u"生成日照评标文件(老格式)..."),
        tool("CreatPBData_RZ2", u"生成日照接口文件(新格式)..."),
        tool("CreatPBData_QDLW", u"生成莱芜评标文件..."),
        tool("CreatPBData_JN", u"生成济南接口文件..."),
    };
    ui::BandDef popPM = band(kPopPM, ui::BandKind::Popup, QStringLiteral("Band5"));
    popPM.tools = {tool("RefreshCode", u"清单项目排码", u"统一排码"), tool("EditProjectCJ", u"统一修改材料价格")};
    ui::BandDef popAdd = band(QStringLiteral("popAdd"), ui::BandKind::Popup, QString());

    // The enabled flags are set on the definitions in this list, through references, so the loop
    // must come before build(). Separators have no key to look up and are passed over.
    QList<ui::BandDef> bands = {bar, popRB, popCreatPB, popPM, popAdd};
    for (ui::BandDef& band : bands)
        for (ui::ToolDef& t : band.tools)
            if (t.kind != ui::ToolKind::Separator)
                t.enabled = isToolBuilt(t.key);
    m_bars->build(bands);

    m_barWidget = m_bars->bandWidget(kToolBar);
    // Giving a widget a new parent hides it, hence the explicit show() after the move to the Open
    // page.
    m_barWidget->setParent(m_openPage);
    m_barWidget->show();
    connect(m_bars.get(), &ui::CommandBars::toolClick, this,
            [this](const QString& key, const QString&, const QString&) { RunTreeTool(key); });
    // Enter in the search box, on the main keys or the number pad, searches as the Search tool
    // does. An empty box starts no search.
    connect(m_bars.get(), &ui::CommandBars::toolKeyPress, this, [this](const QString& key, int qtKey) {
        if (key != QLatin1String("SearchText") || (qtKey != Qt::Key_Return && qtKey != Qt::Key_Enter))
            return;
        const QString text = m_bars->tool(kToolBar, key).text;
        if (!text.isEmpty())
            FindPro(text);
    });
}

// Every later change of a tool's state comes through here, so a node or mode rule that asks for
// "on" cannot enable a tool whose window or action is absent.
void frmNewTree::setToolState(const QString& band, const QString& key, bool on)
{
    m_bars->setEnabled(band, key, on && isToolBuilt(key));
}

// ---- load, tabs, modes ----------------------------------------------------------------------

void frmNewTree::InitWindow()
{
    // While this flag is set, the button and tab signals do nothing, so the two InitOpen calls
    // below are the only fills. It has to be cleared before selectPricingMode and before a message
    // box, or the switches made from then on would be ignored.
    m_loading = true;
    try {
        // Both index files go first, so that the InitOpen calls below do not load an index left
        // from an earlier run. Bill mode is filled first and norm mode second, which leaves the
        // norm button checked and the norm tree in m_tree.
        modMDI::DeleteFileOrFolder(modMDI::kFileKind, context().billIndex, this);
        modMDI::DeleteFileOrFolder(modMDI::kFileKind, context().normIndex, this);
        m_optQD->setChecked(true);
        InitOpen();
        m_optDE->setChecked(true);
        InitOpen();
        m_loading = false;
        // If the setting is 0, norm mode is already checked and nothing more is filled. Any other
        // number checks the bill button, and its signal, live again by now, refills the tree for
        // bill mode.
        selectPricingMode(context().settingNumber(projects::kSettingPricingMode) != 0 ? kBillPricing : kNormPricing);
        sTab_Click();
        RefreshClingTool();
    } catch (const std::exception& e) {
        m_loading = false;
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
    }
    m_loading = false;
}

// Shows the window and returns when it has been hidden again. A tab of 0 means New and 1 means
// Open; any other value keeps the tab that was last current.
void frmNewTree::ShowModal(int tab)
{
    // A new showing starts from the defaults; tab switches while it is shown keep what was typed.
    if (m_newInfoStale && currentTab() == 0 && tab != 1)
        resetNewTab();
    if (tab == 0) {
        selectTab(0);
    } else if (tab == 1) {
        // Selecting the Open tab refills the tree through sTab_Click. If that tab is already
        // current no signal comes, so a hidden window is refilled directly, while a visible one
        // keeps its tree.
        if (currentTab() != 1)
            selectTab(1);
        else if (!isVisible())
            refillTree();
    }
    if (m_firstShow) {
        m_firstShow = false;
        // Centred on the first showing only; later ones keep the place the user chose. With a free
        // area of 1920 by 1040 and a window of 804 by 452 pixels, the corner goes to (959 - 401,
        // 519 - 225) = (558, 294).
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    // The keys go to the tree or the names at once, wherever the keyboard was when the window
    // last hid (a toolbar button, OK): again once the window is up, which restores that widget.
    const auto focusTab = [this] {
        if (currentTab() == 1)
            focusTree();
        else
            m_newView->setFocus();  // the names are typed at once
    };
    focusTab();
    QTimer::singleShot(0, this, focusTab);
    // The flag tells the rest of the class that exec() is running. Renumbering and price
    // collection asked for meanwhile are held back and run below, once the dialog's own event loop
    // has ended.
    m_inModalLoop = true;
    exec();
    m_inModalLoop = false;
    runPendingRenumbering();
    runPendingPriceCollection();
}

void frmNewTree::selectTab(int tab)
{
    // Asking for the current tab does nothing at all, not even a refill; a caller that wants fresh
    // content then has to refill it.
    if (tab == m_tab->currentIndex())
        return;
    m_tab->setCurrentIndex(tab);  // runs the tab switch
}

int frmNewTree::currentTab() const { return m_tab->currentIndex(); }

// Changes the mode by checking its button, so the refill happens in modeClicked. When the mode is
// already the right one no signal is sent and the tree stays as it is.
void frmNewTree::selectPricingMode(qint32 pricingMode)
{
    QRadioButton* button = pricingMode == kNormPricing ? m_optDE : m_optQD;
    if (!button->isChecked())
        button->setChecked(true);  // runs the mode switch
}

qint32 frmNewTree::pricingMode() const { return modeOfButtons(); }

// Bill mode is the answer whenever the norm button is not checked, so it also holds before either
// button has been set.
qint32 frmNewTree::modeOfButtons() const { return m_optDE->isChecked() ? kNormPricing : kBillPricing; }

// Brings the tab that has just become current up to date. The Open tab is refilled each time it is
// entered, whereas the New tab is reloaded only when it is stale or has no rows below its header.
void frmNewTree::sTab_Click()
{
    m_dtPick->hide();
    if (m_tab->currentIndex() == 1) {
        setWindowTitle(QStringLiteral("打开"));
        refillTree();
        focusTree();
        return;
    }
    setWindowTitle(QStringLiteral("新建"));
    // What was typed stays while the window is shown: going to the Open tab to look something
    // up and back loses nothing.
    if (m_newInfoStale || m_newInfo.rows() <= 1)
        resetNewTab();
}

void frmNewTree::resetNewTab()
{
    m_newInfoStale = false;
    try {
        // The throw is caught a few lines below, so a closed database is reported to the user and
        // the window stays open with whatever the grid holds.
        if (!context().mainConn)
            throw AppError(91, QStringLiteral("frmNewTree"), QStringLiteral("主数据库没有打开。"));
        modMDI::LoadNewInfoGrid(m_newInfo, context().mainConn->Connection());
        modMDI::FillNewInfoDefaults(m_newInfo, infoSources());
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
    }
    // One trimmed value per grid row, header included, so that list index and row number agree. It
    // must be taken after the defaults are filled in, or newValuesTyped would take the defaults
    // for something the user typed.
    m_newDefaults.clear();
    for (int row = 0; row < m_newInfo.rows(); ++row)
        m_newDefaults << m_newInfo.text(row, InfoColumns::Value).trimmed();
    // A fresh tab starts at its top, on the project's name, wherever the last one was left.
    if (m_newInfo.rows() > InfoRows::ProjectName)
        m_newInfo.setCurrentCell(InfoRows::ProjectName, InfoColumns::Value);
    m_newView->scrollToTop();
    showNewUnitWorkPlace();
}

// Tells the user where OK would put the new unit work. The row test covers a grid that could not
// be loaded, whose unit work row does not exist.
void frmNewTree::showNewUnitWorkPlace()
{
    if (!m_lblPlace || m_newInfo.rows() <= InfoRows::UnitWorkTitle)
        return;
    const qint32 mode = modeOfButtons();
    const qint32 other = mode == kNormPricing ? kBillPricing : kNormPricing;
    const auto value = [this](int row) { return m_newInfo.text(row, InfoColumns::Value).trimmed(); };
    // A single works typed without a project becomes the project, as OK makes it.
    QString project = value(InfoRows::ProjectName), singleWorks = value(InfoRows::SingleWorksName);
    // With no project and the single works "A", the swap gives the project "A" and an empty single
    // works.
    if (project.isEmpty())
        std::swap(project, singleWorks);
    m_lblPlace->setText(projects::NewUnitWorkPlace(context().root(mode), context().root(other), project, singleWorks,
                                                   value(InfoRows::UnitWorkTitle), mode));
}

// Climbs from the row through its outline parents to the level "1" row and returns that row's
// name. From a unit work this passes its single works, if it has one, before reaching the project.
// The result is empty for a row outside the tree's body or one with no project above it.
QString frmNewTree::projectOfRow(int row) const
{
    if (row < m_tree.fixedRows() || row >= m_tree.rows())
        return {};
    for (int r = row; r >= m_tree.fixedRows();) {
        if (PrjTree::RowLevel(m_tree, r) == QLatin1String("1"))
            return m_tree.text(r, PrjTreeColumns::Name);
        const int parent = m_tree.outlineParent(r);
        // A row that is its own parent, or a parent among the fixed rows, ends the climb; without
        // this test the loop might never finish.
        if (parent == r || parent < m_tree.fixedRows())
            break;
        r = parent;
    }
    return {};
}

// Each mode has its own root folder, so a project of the same name can have unit works in both.
// Both are looked up, and ScopeNotice makes the text from them; an empty text means there is
// nothing to tell. Without a project at the current row nothing is shown.
void frmNewTree::tellScope(const QString& command)
{
    const QString project = projectOfRow(m_tree.row());
    if (project.isEmpty())
        return;
    const qint32 mode = modeOfButtons();
    const qint32 other = mode == kNormPricing ? kBillPricing : kNormPricing;
    const QString notice = projects::ScopeNotice(command, project, mode,
                                                 projects::UnitWorksOfProject(context().root(mode), project, mode),
                                                 context().root(other),
                                                 projects::UnitWorksOfProject(context().root(other), project, other));
    if (!notice.isEmpty())
        ui::MsgBox(notice, ui::Buttons::Ok, ui::Icon::Information);
}

// Marks the New tab stale without clearing it. The typed values therefore remain until the next
// showing or tab switch resets them.
void frmNewTree::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    m_newInfoStale = true;
}

// Tells the view which value cells offer a choice. The header row, rows outside the grid and
// section rows, which have outline level 0, offer none.
bool frmNewTree::offersChoice(int row) const
{
    if (row <= 0 || row >= m_newInfo.rows() || m_newInfo.outlineLevel(row) == 0)
        return false;
    // A kind cell that does not start with a number counts as 0, which matches no case below and
    // so offers no choice.
    const int kind = checked::leadingIntegerOr<int>(m_newInfo.text(row, InfoColumns::InputKind), 0);
    if (kind == 1)  // the names already in the tree, when there are any
        return InfoGrid::IsNameRow(row) && !PrjTree::TreeNames(m_tree, row - 2, row != InfoRows::ProjectName).isEmpty();
    // Kinds 2 and 4 to 10 offer a choice in any item row, kind 3 in the region row alone. So kind
    // 3 elsewhere, or kind 11, is plain typing.
    return kind == 2 || (kind >= 4 && kind <= 10) || (kind == 3 && row == InfoRows::Region);
}

// The copied node is forgotten because its row number and path belong to the tree that has just
// been replaced. A kept row number would point at an unrelated node of the other mode.
void frmNewTree::modeClicked()
{
    refillTree();
    showNewUnitWorkPlace();
    m_copiedPath.clear();
    if (CopiedRow > 0) {
        CopiedRow = 0;
        RefreshClingTool();
    }
}

// ---- tree and index -------------------------------------------------------------------------

void frmNewTree::InitOpen()
{
    update();
    const qint32 mode = m_optQD->isChecked() ? kBillPricing : kNormPricing;
    PrjTree::LoadOrWalkTree(m_tree, context().root(mode), context().indexFile(mode), mode);
    finishTreeFill(mode);
}

// Whether the mode changes has to be noted before the switch, since afterwards the buttons already
// show the new mode. That way the tree is filled once in either case. When the mode stays the
// same, a failure in InitOpen goes to the caller, whereas modeClicked reports it in a box.
void frmNewTree::RefillTreeOfMode(qint32 pricingMode)
{
    const bool changed = pricingMode != modeOfButtons();
    selectPricingMode(pricingMode);  // a change refills already
    if (!changed)
        InitOpen();
}

// Takes over one unit work's row from the index file on disk without refilling the whole tree, so
// the other rows stay untouched. It does nothing for the mode that is not shown, for an index that
// cannot be loaded, or when either grid lacks the unit work.
void frmNewTree::UnitWorkRowWritten(qint32 pricingMode, const QString& unitWorkFile)
{
    if (pricingMode != modeOfButtons())
        return;
    grid::GridModel written;
    if (!grid::GridFile::load(context().indexFile(pricingMode), written))
        return;
    // The row is searched in both grids separately, because the tree on screen may be ordered
    // differently from the file.
    const int from = measures::findUnitWorkRow(written, unitWorkFile);
    const int to = measures::findUnitWorkRow(m_tree, unitWorkFile);
    if (from < 0 || to < 0)
        return;
    // The level and path columns at the right end stay the tree's own.
    const int last = std::min(written.cols(), m_tree.cols()) - measures::IndexColumns::FromRightLevel;
    for (int col = 0; col < last; ++col)
        m_tree.setText(to, col, written.text(from, col));
    TotalXMHJ();
}

// Common ending of a load and a rebuild. Renumbering codes is offered in bill mode only, and it
// depends on the mode just filled, so it is set again each time.
void frmNewTree::finishTreeFill(qint32 mode)
{
    setToolState(kPopPM, QStringLiteral("RefreshCode"), mode == kBillPricing);
    PrjTree::StyleOpenRows(m_tree);
    TotalXMHJ();
}

void frmNewTree::refillTree()
{
    // The handlers that refill the tree have nothing to fall back on: a failure (an index that
    // cannot be written, say) is told and the window stays usable with what it shows.
    try {
        InitOpen();
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
    }
}

// Rebuilds the tree from the mode's root folder, where InitOpen may take the stored index instead.
// If the rebuild throws, styling and totals are skipped and the error is shown.
void frmNewTree::RefreshAll()
{
    try {
        const qint32 mode = m_optDE->isChecked() ? kNormPricing : kBillPricing;
        PrjTree::RebuildTree(m_tree, context().root(mode), context().indexFile(mode), mode);
        finishTreeFill(mode);
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Critical);
    }
}

// The target file is chosen by the checked button, so m_tree must hold the tree of that mode when
// this is called; modeClicked sees to it by refilling at once. A failed save is thrown, and the
// callers in this window turn it into a message.
void frmNewTree::SaveTree()
{
    const QString index = context().indexFile(m_optDE->isChecked() ? kNormPricing : kBillPricing);
    const grid::FileResult saved = grid::GridFile::save(m_tree, index);
    if (!saved)
        throw AppError(75, QStringLiteral("SaveTree"), saved.error);
}

// Totals are an addition to a tree that is already filled, so a failure is told here and does not
// end the fill or the row update that asked for them.
void frmNewTree::TotalXMHJ()
{
    try {
        PrjTree::TotalXMHJ(m_tree);
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
    }
}

void frmNewTree::RefreshClingTool()
{
    // Row 0 stands for nothing copied. The upper bound covers a tree that has become shorter since
    // the copy: row 12 copied and 10 rows left turns pasting off.
    const bool on = CopiedRow > 0 && CopiedRow < m_tree.rows();
    setToolState(kToolBar, QStringLiteral("Cling"), on);
    setToolState(kPopRB, QStringLiteral("Cling"), on);
}

// ---- toolbar and tree events ----------------------------------------------------------------

void frmNewTree::RunTreeTool(const QString& key)
{
    for (const TreeTool& t : treeTools()) {
        if (key != QLatin1String(t.key))
            continue;
        try {
            // The save shares the try block with the action, so an action that throws is reported
            // and its half-done tree is not written to the index.
            t.action(*this);
            if (t.saveAfter)
                SaveTree();
        } catch (const std::exception& e) {
            ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
        }
        return;
    }
}

void frmNewTree::FindPro(const QString& text)
{
    try {
        const PrjTree::FindOutcome found = PrjTree::FindNextRow(m_tree, text, LastFindRow);
        // A found row and a message are independent: both, either or neither may come back, so
        // each is handled on its own.
        if (found.row > 0) {
            PrjTree::ShowTreeRow(m_tree, found.row);
            const int row = found.row;
            // The view lays out the rows the expansion showed when the event loop runs next.
            QMetaObject::invokeMethod(this, [this, row] {
                const QModelIndex index = m_treeView->tableModel()->indexOf(row, std::max(0, m_tree.col()));
                if (index.isValid())
                    m_treeView->scrollTo(index, QAbstractItemView::PositionAtTop);
            }, Qt::QueuedConnection);
        }
        if (!found.message.isEmpty())
            ui::MsgBox(found.message, ui::Buttons::Ok, ui::Icon::Information);
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("FindPro"));
    }
}

void frmNewTree::ExpandNodes() { PrjTree::ExpandNodes(m_tree); }

void frmNewTree::CollapseNodes() { PrjTree::CollapseNodes(m_tree); }

void frmNewTree::ToggleNodeExpand() { PrjTree::ToggleNodeExpand(m_tree, m_tree.row()); }

void frmNewTree::UpdateNodeTools(int oldRow, int oldCol, int newRow, int newCol)
{
    Q_UNUSED(oldCol);
    Q_UNUSED(newCol);
    // No result means the move between these rows leaves the tools as they are. Otherwise the
    // toolbar and the popup menu get the same states, since both carry the three tools.
    const auto states = PrjTree::NodeToolsFor(m_tree, oldRow, newRow);
    if (!states)
        return;
    for (const QString& band : {kToolBar, kPopRB}) {
        setToolState(band, QStringLiteral("XMNode"), states->xmNode);
        setToolState(band, QStringLiteral("DXNode"), states->dxNode);
        setToolState(band, QStringLiteral("DWNode"), states->dwNode);
    }
}

void frmNewTree::SortByHeader(int col, int mouseRow)
{
    // Nothing is saved when the click did not sort. A new order goes straight into the index, so
    // that the next load shows it.
    if (!PrjTree::SortByHeader(m_tree, col, mouseRow))
        return;
    try {
        SaveTree();
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
    }
}

void frmNewTree::treeBeforeEdit(grid::EditEvent* e)
{
    // Only names are edited in the tree; the end of the edit renames the node on disk.
    e->cancel = e->col != PrjTreeColumns::Name;
}

void frmNewTree::treeKeyPressEdit(grid::KeyPressEvent* e)
{
    // A result of 0 means the character may not stand in a name, and the null character takes its
    // place. Pasted text does not come through here.
    if (modFuction::FilterNameKey(e->ch.unicode()) == 0)
        e->ch = QChar();
}

void frmNewTree::treeKeyDown(grid::KeyDownEvent* e)
{
    constexpr int kLeft = 37, kRight = 39, kEnter = 13;
    const int row = e->row;
    if (e->shift != 0 || row < m_tree.fixedRows() || row >= m_tree.rows())
        return;
    if (e->keyCode == kEnter) {
        // As a double click: opens the unit work of the row, or unfolds and folds its node.
        e->keyCode = 0;
        // Opening waits until the key event is over. By then the window may have been hidden or
        // the tab changed, so both are tested again before the current row is opened.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && currentTab() == 1)
                OpenSelectedNode();
        });
        return;
    }
    if (e->keyCode == kRight && m_tree.isNode(row)) {
        unfoldTreeRow(row);
        e->keyCode = 0;
    } else if (e->keyCode == kLeft) {
        // Left folds an unfolded node that has children. On a folded node, a childless one or a
        // unit work it moves to the parent instead, so pressing it repeatedly climbs to the
        // project. At a top row it changes nothing.
        if (m_tree.isNode(row) && !m_tree.isCollapsed(row) && m_tree.lastChild(row) > row) {
            foldTreeRow(row);
        } else if (const int parent = m_tree.outlineParent(row); parent >= m_tree.fixedRows() && parent != row) {
            m_tree.setCurrentCell(parent, std::max(0, m_tree.col()));
            m_treeView->scrollTo(m_treeView->tableModel()->indexOf(parent, std::max(0, m_tree.col())));
        }
        e->keyCode = 0;
    }
}

// Any typed character can start an edit in this view, so plus and minus are taken out even on a
// row that has nothing to fold. Other characters pass through.
void frmNewTree::treeKeyPress(grid::KeyPressEvent* e)
{
    if (e->ch != QLatin1Char('+') && e->ch != QLatin1Char('-'))
        return;
    const int row = e->row;
    if (row >= m_tree.fixedRows() && row < m_tree.rows() && m_tree.isNode(row)) {
        if (e->ch == QLatin1Char('+'))
            unfoldTreeRow(row);
        else
            foldTreeRow(row);
    }
    e->ch = QChar();  // never the start of a rename
}

void frmNewTree::unfoldTreeRow(int row)
{
    // An unfolded row is left alone, so pressing the key again does not scroll the view.
    if (!m_tree.isCollapsed(row))
        return;
    m_tree.setCollapsed(row, false);
    // As a click on the mark: the unfolded node shows its last child.
    const int last = m_tree.lastChild(row);
    const QModelIndex child = m_treeView->tableModel()->indexOf(last, 0);
    if (last > 0 && child.isValid())
        m_treeView->scrollTo(child);
}

void frmNewTree::foldTreeRow(int row)
{
    if (!m_tree.isCollapsed(row))
        m_tree.setCollapsed(row, true);
}

void frmNewTree::focusTree()
{
    // Gives the keyboard a row to start from if the current one lies outside the body, as it may
    // after a refill. A valid current row is kept, and an empty tree just receives the focus.
    if (m_tree.rows() > m_tree.fixedRows() && (m_tree.row() < m_tree.fixedRows() || m_tree.row() >= m_tree.rows()))
        m_tree.setCurrentCell(m_tree.fixedRows(), PrjTreeColumns::Name);
    m_treeView->setFocus();
}

bool frmNewTree::eventFilter(QObject* watched, QEvent* event)
{
    // The date picker's filter is installed before the tree view is created, so events can arrive
    // here while there is no view; hence the null test.
    if (m_treeView && watched == m_treeView->viewport())
        return treeViewportEvent(event);
    if ((watched == m_cmdSure || watched == m_cmdCancel) && event->type() == QEvent::KeyPress) {
        // The buttons are not auto-default, so Enter would not press them by itself. Returning
        // true also keeps the key from reaching the dialog.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            static_cast<QPushButton*>(watched)->click();
            return true;
        }
        return false;
    }
    if (watched == m_dtPick) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Escape closes the picker and writes its date into the current row. The event is
            // swallowed, because the dialog would otherwise take Escape as a request to cancel the
            // whole window.
            if (key == Qt::Key_Escape) {
                m_dtPick->hide();
                m_newInfo.setText(m_newInfo.row(), InfoColumns::Value, projects::DateText(m_dtPick->date()));
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_dtPick->hide();
                m_newView->setFocus();
                NextVisibleRow();
                return true;
            }
            const auto mods = static_cast<QKeyEvent*>(event)->modifiers();
            if (key == Qt::Key_F4 || ((mods & Qt::AltModifier) && (key == Qt::Key_Down || key == Qt::Key_Up))) {
                openCalendar();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut
                   && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // Losing the focus to a popup is excluded, since the picker's own calendar causes just
            // that: hiding here would remove the picker while its calendar is open.
            m_dtPick->hide();
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

// Translates mouse events into the form the drag handlers take: button 1 for left and 2 for right,
// twips for positions, and a sum of 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl with Shift
// gives 3. The return value says whether the view is kept from seeing the event.
bool frmNewTree::treeViewportEvent(QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->position().toPoint();
    const int row = m_treeView->tableModel()->gridRow(m_treeView->indexAt(pos));
    const Qt::KeyboardModifiers mods = mouse->modifiers();
    const int shift = (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) | (mods & Qt::AltModifier ? 4 : 0);
    const int button = mouse->button() == Qt::LeftButton ? 1 : mouse->button() == Qt::RightButton ? 2 : 0;
    const int x = pixelsToTwips(this, pos.x()), y = pixelsToTwips(this, pos.y());

    if (type == QEvent::MouseButtonPress) {
        // The press is seen before the view makes the row under it current: that row is the one
        // a drag takes.
        TreeMouseDown(button, shift, x, y, row > 0 ? row : m_tree.row());
        // Whether the node is folded is noted at the press, before the view reacts. The timer then
        // scrolls only if the press did unfold it; a press elsewhere in the row leaves it folded
        // and changes nothing.
        if (button == 1 && row > 0 && m_tree.isCollapsed(row)) {
            // A click on a node's mark unfolds it; an unfolded node shows its last child.
            QTimer::singleShot(0, this, [this, row] {
                if (row >= m_tree.rows() || m_tree.isCollapsed(row))
                    return;
                const int last = m_tree.lastChild(row);
                const QModelIndex child = m_treeView->tableModel()->indexOf(last, 0);
                if (last > 0 && child.isValid())
                    m_treeView->scrollTo(child);
            });
        }
        return false;
    }
    if (type == QEvent::MouseMove) {
        // On a move Qt reports no single button, so the held buttons are asked instead, and any of
        // them counts as 1.
        TreeMouseMove(mouse->buttons() != Qt::NoButton ? 1 : 0, shift, x, y);
        return Dragging;  // the view does not stretch its selection under a drag
    }
    // Noted before DropNode, which may end the drag and change the flag. The release is kept from
    // the view only if it ended a drag with the left button; DropNode itself is called for every
    // release.
    const bool wasDragging = Dragging && button == 1;
    DropNode(button, row, mouse->globalPosition().toPoint());
    return wasDragging;
}

// ---- closing, cancelling, layout ------------------------------------------------------------

void frmNewTree::Form_Unload()
{
    try {
        SaveTree();
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
    }
    hide();
}

void frmNewTree::closeEvent(QCloseEvent* event)
{
    // The window is never unloaded: it saves its tree, hides and keeps its state.
    event->ignore();
    if (mayDiscardNewValues())
        Form_Unload();
}

// QDialog calls this for Escape, so that key gets the same question as the Cancel button. The base
// version is not called: hiding the dialog is enough to end exec().
void frmNewTree::reject()
{
    cmdCancel_Click();
}

void frmNewTree::cmdCancel_Click()
{
    // Unlike closing by the title bar, cancelling hides the window without saving the tree.
    if (mayDiscardNewValues())
        hide();
}

bool frmNewTree::newValuesTyped() const
{
    // If the grid and the stored defaults differ in length they cannot be compared row by row, and
    // reading past the list is avoided by answering no. Surrounding blanks do not count: "A "
    // equals a default of "A".
    if (m_newInfo.rows() != m_newDefaults.size())
        return false;
    for (int row = 1; row < m_newInfo.rows(); ++row)
        if (m_newInfo.text(row, InfoColumns::Value).trimmed() != m_newDefaults.at(row))
            return true;
    return false;
}

bool frmNewTree::mayDiscardNewValues()
{
    // Hiding the window starts the next showing from the defaults: what the user typed on the
    // New tab and has not made a unit work of goes only after a yes.
    if (!isVisible() || !newValuesTyped())
        return true;
    // Reached only when a visible window holds values that differ from the defaults. A no returns
    // false, and both ways of leaving then keep the window open.
    return ui::AskYesNo(kDiscardNewValues, ui::kProductTitle, true);
}

void frmNewTree::Form_LinkExecute(const QString& command)
{
    // Other commands are ignored, and a hidden window is neither refilled nor brought to the
    // front.
    if (command != QLatin1String("Finish") || !isVisible())
        return;
    refillTree();
    activateWindow();
}

void frmNewTree::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmNewTree::Form_Resize()
{
    // The original's layout in twips; a step whose size would be negative is skipped and the
    // control stays where it was.
    const auto tw = [this](int px) { return pixelsToTwips(this, px); };
    const auto px = [this](int twips) { return twipsToPixels(this, twips); };
    // Places a widget given in twips. The offset is in pixels and is taken off after the
    // conversion, for widgets that sit on a tab page rather than in the dialog.
    const auto place = [&](QWidget* w, int left, int top, int width, int height, QPoint offset = {}) {
        if (width < 0 || height < 0)
            return;
        w->setGeometry(px(left) - offset.x(), px(top) - offset.y(), px(width), px(height));
    };
    const auto inTwips = [&](const QWidget* w) {
        const QRect r = w->geometry();
        return QRect(tw(r.x()), tw(r.y()), tw(r.width()), tw(r.height()));
    };
    const int W = tw(width()), H = tw(height());

    place(m_fra, 100, 100, W - 200, 500);
    // The rectangle is read back instead of reusing the numbers above, because rounding or a
    // skipped step may have left the frame elsewhere. At 96 dpi the 100 twips asked for read back
    // as 105, and the height of 500 as 495.
    const QRect fra = inTwips(m_fra);
    m_picFra->setGeometry(0, 0, m_fra->width(), m_fra->height());
    const int optTop = std::max(0, (m_fra->height() - m_optDE->sizeHint().height()) / 2);
    // The buttons start at one fifth and three fifths of the frame's width. At 96 dpi and 804
    // pixels the frame reads back as 11865 twips, which puts them at 2373 and 7119 twips, or 158
    // and 475 pixels.
    m_optDE->setGeometry(px(fra.width() / 5), optTop, m_optDE->sizeHint().width(), m_optDE->sizeHint().height());
    m_optQD->setGeometry(px(fra.width() * 3 / 5), optTop, m_optQD->sizeHint().width(), m_optQD->sizeHint().height());

    // The height leaves 700 twips under the tabs for the row of buttons: 6780 - 105 - 495 - 700 =
    // 5480 at the starting size.
    place(m_tab, fra.left(), fra.top() + fra.height() + 100, fra.width(), H - fra.top() - fra.height() - 200 - 500);
    const QRect tab = inTwips(m_tab);
    // The original's positions inside the tab control count from its top edge, where the tab
    // captions are; a page here begins below them.
    const QPoint page(0, m_tab->tabBar()->sizeHint().height());
    place(m_barWidget, 100, 400, tab.width() - 200, tw(m_barWidget->sizeHint().height()), page);
    const int barTop = 400, barHeight = tw(m_barWidget->sizeHint().height());
    place(m_treeView, 100, barTop + barHeight + 100, tab.width() - 200, tab.height() - barTop - barHeight - 200, page);
    // Room for two lines of text and 4 pixels more. The grid above gives up this height plus a gap
    // of 50 twips, so the label does not cover its last rows.
    const int placeHeight = tw(m_lblPlace->fontMetrics().lineSpacing() * 2 + 4);
    place(m_newView, 100, 400, tab.width() - 200, tab.height() - 400 - 100 - placeHeight - 50, page);
    place(m_lblPlace, 100, tab.height() - 100 - placeHeight, tab.width() - 200, placeHeight, page);
    // OK starts 3000 twips left of the tabs' right edge. Its width of 1000, a gap of 500 and
    // Cancel's 1000 leave 500 free on the right. Cancel is placed from OK's actual rectangle, so
    // the two stay together.
    place(m_cmdSure, tab.left() + tab.width() - 3000, tab.top() + tab.height() + 100, 1000, 375);
    const QRect sure = inTwips(m_cmdSure);
    place(m_cmdCancel, sure.left() + sure.width() + 500, sure.top(), 1000, 375);
}

// Collected anew for each use, so changed settings take effect at once. The connection is a
// borrowed pointer, null while no main database is open, and must not be kept longer than the
// context's connection lives.
InfoGridSources frmNewTree::infoSources() const
{
    InfoGridSources s;
    s.mainConn = context().mainConn ? &context().mainConn->Connection() : nullptr;
    s.sysDataPath = context().sysDataPath;
    s.databasePassword = context().databasePassword;
    s.unitDisplaySetting = context().settingNumber(projects::kSettingUnitDisplay);
    s.regionDQSetting = context().settingText(projects::kSettingRegionDQ);
    s.regionTDQSetting = context().settingText(projects::kSettingRegionTDQ);
    return s;
}

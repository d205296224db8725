/*
 * Runs the norm library window: it loads a norm system for one region, lists its norms, shows the
 * current norm's resource lines, help texts and prices, and stores edits through the normlib
 * functions. load() opens the bill database, builds the manager and calls the fills; later, tool
 * clicks arrive in barDE_ToolClick and barSX_ToolClick, and grid events through the connections
 * made in buildPanels. The grid views draw from models held by the window, so code changes a model
 * and not its view. Two members tie the parts together: m_shownRow names the list row whose
 * details are on display, and m_dsChanged marks resource lines that are edited but not stored.
 * Other windows and the side band come in through static registrations, which have to be in place
 * before load() for their tools to be enabled.
 */
#include "libraries/norm/frmManagerDE.h"
#include "libraries/norm/frmManagerDE_Find.h"
#include "libraries/norm/DSLines.h"
#include "libraries/norm/frmmanagerDE_RightBand.h"

#include <QAction>
#include <QPointer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QShowEvent>
#include <QSplitter>
#include <QUrl>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "editor/lookup/NormBrowser.h"
#include "editor/lookup/LocateInGrid.h"
#include "editor/lookup/NormDetails.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/data/NormList.h"
#include "libraries/data/NormPrices.h"
#include "libraries/data/PriceTableExport.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "startup/StartupState.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

namespace {

namespace C = normlib::DMGridColumns;
namespace D = normlib::DSGridColumns;

const QString kCaption = QStringLiteral("定额库管理");
const QString kLoadFailed = QStringLiteral("未成功加载定额库!");
const QString kNoSystems = QStringLiteral("没有可用的定额体系。");
const QString kDropChanges = QStringLiteral("当前定额的材机数据已修改但未保存，是否放弃修改？");
const QString kNoMainMaterials = QStringLiteral("本系统内不含主材！");
const QString kNothingCopied = QStringLiteral("无复制内容！");
// Sizes in this file are written in twips and divided by this in px(). At 15 twips to a pixel, the
// list height of 6630 below is 442 pixels and the information grid's 2055 is 137.
constexpr int kTwipsPerPixel = 15;
constexpr int kListHeightWithPanel = 6630;  // twips
constexpr int kInfoHeight = 2055;           // twips

// Holds the registered maker in a function-local static, which is constructed on the first call. A
// registration made during another file's static initialisation therefore finds it ready, which a
// plain global would not guarantee.
frmManagerDE::RightBandMaker& rightBandMaker()
{
    static frmManagerDE::RightBandMaker maker;
    return maker;
}

// Tools come out disabled unless told otherwise. Those whose command this window carries out
// itself pass true; most of the others wait for enableHandOvers to find a loaded system and the
// window they hand over to.
ui::ToolDef tool(const QString& key, const QString& caption, const QString& hint = {}, bool enabled = false)
{
    ui::ToolDef t;
    t.key = key;
    t.caption = caption;
    t.hint = hint;
    t.enabled = enabled;
    return t;
}

// The popup is tied to its button by subBand alone, so that text has to equal the key of one of
// the popup bands built in buildBar.
ui::ToolDef menuTool(const QString& key, const QString& caption, const QString& subBand, bool enabled = false)
{
    ui::ToolDef t = tool(key, caption, {}, enabled);
    t.kind = ui::ToolKind::Menu;
    t.subBand = subBand;
    return t;
}

ui::ToolDef separator()
{
    ui::ToolDef t;
    t.kind = ui::ToolKind::Separator;
    return t;
}

ui::ToolDef label(const QString& key)
{
    ui::ToolDef t;
    t.key = key;
    t.kind = ui::ToolKind::Label;
    return t;
}

// The boxes and file dialogs of the window's own commands open over it while it is shown, not
// over the main window behind it: the window is a top-level window of its own.
class BoxesOverThis {
public:
    // Remembers the parent in force and replaces it while the window is visible; for a hidden
    // window, as during loading in the constructor, the earlier parent stays. Guards nest: when a
    // tool click calls a method with its own guard, the inner one gives back this window and the
    // outer one the original parent.
    explicit BoxesOverThis(QWidget* window) : m_previous(ui::messageParent())
    {
        if (window->isVisible())
            ui::setMessageParent(window);
    }
    // Restoring in the destructor covers each early return and exception in the methods that hold
    // a guard.
    ~BoxesOverThis() { ui::setMessageParent(m_previous); }
    BoxesOverThis(const BoxesOverThis&) = delete;
    BoxesOverThis& operator=(const BoxesOverThis&) = delete;

private:
    // A QPointer turns null when its widget is destroyed, so a parent that dies while a box is
    // open is not handed back as a dangling pointer.
    QPointer<QWidget> m_previous;
};

// One seam serves the whole process, again as a function-local static so that it exists whenever
// it is first asked for.
frmManagerDE::WindowSeam& windowSeam()
{
    static frmManagerDE::WindowSeam seam;
    return seam;
}

// Tests that a seam was registered before calling it, since calling an empty std::function throws.
// Without a seam the answer is false for each name, and the tools that depend on it stay disabled.
bool windowThere(const QString& name)
{
    return windowSeam().has && windowSeam().has(name);
}

// These names are the keys under which the seam is asked for a window. The enabling code and the
// click code both use the constants, so a tool is enabled for the same window that its click
// opens.
const QString kDEWizard = QStringLiteral("frmManagerDE_DEWizard");
const QString kHSWizard = QStringLiteral("frmManagerDE_HSWizard");
const QString kMixHS = QStringLiteral("frmManagerDE_MixHS");
const QString kProduce = QStringLiteral("frmManagerDE_ProduceCorePrice");
const QString kMaterials = QStringLiteral("frmManagerCJ");
const QString kNotes = QStringLiteral("frmManagerCJ_XHLSM");

}  // namespace

// Replaces the seam for the whole process. Tools are enabled from it during load() and after a
// change of system, so a seam set later does not show on the bar until one of those runs.
void frmManagerDE::setWindowSeam(WindowSeam seam)
{
    windowSeam() = std::move(seam);
}

// Other windows receive the connection as an untyped pointer inside a QVariant and have to cast it
// back to db::Connection*. It is not owned by the receiver. load() closes and reopens the same
// member, so the address stays the same for the life of this window. The const_cast is needed
// because this method is const while the receiver gets a writable connection.
QVariant frmManagerDE::billMainConnection() const
{
    return QVariant::fromValue<void*>(const_cast<db::Connection*>(&m_bill));
}

// Gives 0 when no manager exists or no system is current, so callers can ask before or after a
// failed load.
int frmManagerDE::deIndex() const
{
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    return s ? s->deIndex : 0;
}

// Sets the enabled state of the tools that open another window: a system must be loaded and the
// seam must know the window. The set lambda does this for one key, and the lines after it treat
// the tools with a further condition.
void frmManagerDE::enableHandOvers()
{
    const bool loaded = m_manager && m_manager->current();
    const auto set = [&](const char* key, const QString& window) {
        m_bar->setEnabled(QString::fromLatin1(key), loaded && windowThere(window));
    };
    set("Wizard_DE", kDEWizard);
    set("DE_AddDE", kDEWizard);
    set("Wizard_HS", kHSWizard);
    set("DE_AddHS", kHSWizard);
    set("DE_AddPBHS", kMixHS);
    set("DJ_Produce", kProduce);
    // The export panel belongs to this window, so a loaded system is the sole condition here and
    // the seam is not asked.
    m_bar->setEnabled(QStringLiteral("DJ_SaveAs"), loaded);
    set("CJ_CJ", kMaterials);
    set("CJ_BrowCL", kMaterials);
    set("DJ_Help", kNotes);
    // s is null unless a system is loaded, so the test on the next line can read zc after checking
    // s. With zc equal to 0 the tool stays disabled even if the materials window exists.
    const normlib::SystemRecord* s = loaded ? m_manager->current() : nullptr;
    m_bar->setEnabled(QStringLiteral("CJ_BrowZC"), s && s->zc != 0 && windowThere(kMaterials));
    // A menu button is enabled when at least one window behind its entries exists. With just the
    // mix conversion window registered, 添加 is enabled while 维护 on the next line is not, because
    // that menu has no entry for it.
    m_bar->setEnabled(QStringLiteral("DE_Add"), loaded && (windowThere(kDEWizard) || windowThere(kHSWizard) || windowThere(kMixHS)));
    m_bar->setEnabled(QStringLiteral("Wizard"), loaded && (windowThere(kDEWizard) || windowThere(kHSWizard)));
}

// Opens the materials window for the current region and returns when it is closed. The tools
// differ in formKind alone; the other inputs are taken from the manager at the moment of the call,
// so a change of system or region needs no further wiring.
void frmManagerDE::ShowManagerCJ(const QString& formKind)
{
    if (!m_manager || !m_manager->current() || !windowThere(kMaterials))
        return;
    const normlib::RegionRecord& r = m_manager->region();
    windowSeam().showModal(kMaterials, this,
                           {{"GetSystemCode", m_manager->position()},
                            {"GetCJKind", QStringLiteral("CJKind_All")},
                            {"GetFormKind", formKind},
                            {"GetConnection", billMainConnection()},
                            {"GetSCoreName", r.coreName},
                            {"GetDJCode", r.djCode},
                            {"GetScoreCode", r.coreCode}});
}

// Collects what the window needs from the running program: folders, password, and the system and
// region of the active unit work. Without an active unit work, deIndex and coreCode keep the
// defaults of Inputs and the manager is asked to load with those.
frmManagerDE::Inputs frmManagerDE::ActiveUnitWorkInputs()
{
    Inputs in;
    in.appPath = modStart::AppFolders.AppPath;
    // An explicitly set data folder wins; otherwise the folder SysData below the program's folder
    // is used.
    in.dataFolder = !modStart::AppFolders.SysDataPath.isEmpty()
                        ? modStart::AppFolders.SysDataPath
                        : QDir(in.appPath).filePath(QStringLiteral("SysData"));
    in.password = modStart::DatabasePassword;
    const int slot = modMDI::activeEditorSlot();
    // Slots count from 1, and the range is tested before the array is indexed. A slot that is in
    // range but not in use is passed over as well.
    if (slot >= 1 && slot <= PrjWindows.count() && PrjWindows[slot].inUse()) {
        // The unit work's region (its system's base region when it has none) and main system.
        in.deIndex = PrjWindows[slot].MainSystem();
        in.coreCode = PrjWindows[slot].RegionCode;
    }
    return in;
}

// The maker is read in prepareRightBand during load(), so it has to be registered before that for
// the side band to appear.
void frmManagerDE::setRightBandMaker(RightBandMaker maker)
{
    rightBandMaker() = std::move(maker);
}

// Delegates to the other constructor and then loads for the active unit work. The result of load()
// is not looked at: after a failure the window still exists, with empty grids and a warning
// already shown. The other constructor does not load, so whoever uses it calls load() itself.
frmManagerDE::frmManagerDE() : frmManagerDE(ActiveUnitWorkInputs())
{
    load();
}

// Builds the widgets first and lays out the grids afterwards. buildPanels has to come before
// buildConsumptionBar, which puts its bar into picInfo and that widget's layout. The grids get
// headings without a region or system name here, since neither is known before load().
frmManagerDE::frmManagerDE(Inputs inputs, QWidget* parent) : QMainWindow(parent), m_in(std::move(inputs))
{
    setObjectName(QStringLiteral("frmManagerDE"));
    setWindowTitle(kCaption);
    // Closing hides the window and does not destroy it, so the object stays valid for its owner
    // and can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildPanels();
    buildBar();
    buildConsumptionBar();
    buildExportPanel();
    normlib::InitDMGrid(m_list, QString());
    normlib::InitDSGrid(m_ds, 1, QString(), QString());
    lookup::FillInformation(m_info, {});
    lookup::LayOutMoreConversions(m_hm);
    normlib::LayOutWhereUsed(m_findDE);
    // 12120 by 8595 twips.
    setMinimumSize(12120 / kTwipsPerPixel, 8595 / kTwipsPerPixel);
}

// The side band goes first: it was given this window and the address of the manager's norm
// connection, so it must not outlive them. Its slot on the bar is emptied before the delete, which
// leaves the bar without a pointer to a destroyed widget. The manager was built on m_bill and is
// therefore unloaded before that connection is closed.
frmManagerDE::~frmManagerDE()
{
    if (m_rightBand) {
        m_bar->setToolWidget(QStringLiteral("CJ_ShowView"), nullptr);
        delete m_rightBand;
    }
    if (m_manager)
        m_manager->unload();
    m_bill.close();
}

// Integer division, so a remainder is dropped: px(5200) is 346 and not 346.67, and px(120) is 8.
int frmManagerDE::px(int twips) const
{
    return twips / kTwipsPerPixel;
}

// Describes the bands as data and has CommandBars build them in one call. The tool keys are the
// contract with the rest of the class: barDE_ToolClick compares them as text, and a key it does
// not know does nothing. Renaming one here means changing it there, in enableHandOvers and in
// applySystemFlags too.
void frmManagerDE::buildBar()
{
    using ui::BandDef;
    using ui::BandKind;
    m_bar = new ui::CommandBars(this);
    m_bar->setObjectName(QStringLiteral("barDE"));

    ui::ToolDef showView = tool(QStringLiteral("Edit_ShowViewBar"), QStringLiteral("目录"), QStringLiteral("显示章节目录"));
    ui::ToolDef dataPanel = tool(QStringLiteral("DE_DS"), QStringLiteral("数据"), QStringLiteral("浏览定额数据"), true);
    ui::ToolDef findLabel = label(QStringLiteral("DE_Find"));
    findLabel.caption = QStringLiteral("定位");
    ui::ToolDef findText = tool(QStringLiteral("DE_FindTxt"), QString(), {}, true);
    findText.kind = ui::ToolKind::TextBox;
    // Names a popup but keeps the default kind, unlike the tools made by menuTool. barDE_ToolClick
    // answers this key itself, in the same way as CJ_BrowCL.
    ui::ToolDef cj = tool(QStringLiteral("CJ_CJ"), QStringLiteral("材机库"));
    cj.subBand = QStringLiteral("popmnuCJ");

    // 调用: a region's prices from a .DJ file, from another region, or into a .DJ file.
    ui::ToolDef callDJ = menuTool(QStringLiteral("DJ_CallDJ"), QStringLiteral("调用"), QStringLiteral("popmnuDJ"), true);
    callDJ.hint = QStringLiteral("价目表调用");
    // 浏览: the list's prices are typed while it carries its mark.
    ui::ToolDef browse = tool(QStringLiteral("DJ_BrowDJ"), QStringLiteral("浏览"), QStringLiteral("浏览地区价目表"), true);

    BandDef main{QStringLiteral("mnuManagerDE"), BandKind::ToolBar, QStringLiteral("mnuManagerDE"), {}};
    main.tools = {showView,
                  dataPanel,
                  menuTool(QStringLiteral("DE_ShowKind"), QStringLiteral("查看"), QStringLiteral("popmnuShow"), true),
                  findLabel,
                  findText,
                  separator(),
                  tool(QStringLiteral("DE_Print"), QStringLiteral("打印")),
                  tool(QStringLiteral("DE_Modify"), QStringLiteral("修改")),
                  menuTool(QStringLiteral("DE_Add"), QStringLiteral("添加"), QStringLiteral("popmnuAdd")),
                  menuTool(QStringLiteral("Wizard"), QStringLiteral("维护"), QStringLiteral("popmnuWizard")),
                  tool(QStringLiteral("DE_Del"), QStringLiteral("删除"), QStringLiteral("删除定额项"), true),
                  separator(),
                  tool(QStringLiteral("DJ_Produce"), QStringLiteral("生成"), QStringLiteral("生成地区价目表")),
                  callDJ,
                  tool(QStringLiteral("DJ_SaveAs"), QStringLiteral("另存"), QStringLiteral("价目表另存")),
                  browse,
                  separator(),
                  tool(QStringLiteral("Find_Find"), QStringLiteral("查找"), {}, true),
                  cj,
                  separator(),
                  tool(QStringLiteral("Find_SM"), QStringLiteral("说明"), {}, true),
                  tool(QStringLiteral("DJ_Help"), QStringLiteral("帮助")),
                  tool(QStringLiteral("DE_Unload"), QStringLiteral("返回"), {}, true)};

    BandDef show{QStringLiteral("popmnuShow"), BandKind::Popup, QString(),
                 {tool(QStringLiteral("Show_DEHS"), QStringLiteral("显示定额及换算"), {}, true),
                  tool(QStringLiteral("Show_DE"), QStringLiteral("只显示定额"), {}, true),
                  tool(QStringLiteral("Show_HS"), QStringLiteral("只显示换算"), {}, true),
                  tool(QStringLiteral("Show_KW"), QStringLiteral("勘误定额"), {}, true),
                  tool(QStringLiteral("Show_BC"), QStringLiteral("补充定额"), {}, true)}};
    BandDef add{QStringLiteral("popmnuAdd"), BandKind::Popup, QStringLiteral("添加工具栏"),
                {tool(QStringLiteral("DE_AddDE"), QStringLiteral("添加定额(&A)"), QStringLiteral("添加新定额项")),
                 tool(QStringLiteral("DE_AddHS"), QStringLiteral("添加一般换算")),
                 tool(QStringLiteral("DE_AddPBHS"), QStringLiteral("添加配比换算(&P)"))}};
    BandDef wizard{QStringLiteral("popmnuWizard"), BandKind::Popup, QString(),
                   {tool(QStringLiteral("Wizard_DE"), QStringLiteral("定额维护(&D)")),
                    tool(QStringLiteral("Wizard_HS"), QStringLiteral("换算维护(&H)"))}};
    BandDef materials{QStringLiteral("popmnuCJ"), BandKind::Popup, QString(),
                      {tool(QStringLiteral("CJ_BrowCL"), QStringLiteral("材机库(&C)...")),
                       tool(QStringLiteral("CJ_BrowZC"), QStringLiteral("主材库(&Z)...")),
                       tool(QStringLiteral("CJ_BrowPB"), QStringLiteral("配比材料(&P)...")),
                       tool(QStringLiteral("CJ_BrowFH"), QStringLiteral("复合材料")),
                       tool(QStringLiteral("tool_BrowJX"), QStringLiteral("机械台班库"))}};
    BandDef prices{QStringLiteral("popmnuDJ"), BandKind::Popup, QString(),
                   {tool(QStringLiteral("DJ_LoadDJ"), QStringLiteral("调入价目表文件(&L)..."), {}, true),
                    tool(QStringLiteral("DJ_CopyDJ"), QStringLiteral("调用其他地区价目表(&R)..."), {}, true),
                    tool(QStringLiteral("DJ_SaveDJ"), QStringLiteral("保存为价目表文件(&S)..."), {}, true)}};
    // Known to the handler, placed on no band the user sees.
    BandDef unplaced{QStringLiteral("popmnuUnplaced"), BandKind::Popup, QString(),
                     {tool(QStringLiteral("DE_HM"), QStringLiteral("换算"))}};

    // An empty place on the bar with no widget of its own. prepareRightBand fills it with the side
    // band through setToolWidget, and the destructor empties it again by the same key.
    ui::ToolDef sideSlot;
    sideSlot.key = QStringLiteral("CJ_ShowView");
    sideSlot.kind = ui::ToolKind::Control;
    BandDef side{QStringLiteral("toolCJ"), BandKind::Docked, QString(), {sideSlot}, ui::DockArea::Left};
    // Hidden until Edit_ShowViewBar is clicked, and that click does nothing while no side band
    // exists.
    side.visible = false;
    ui::ToolDef notesSlot;
    notesSlot.key = QStringLiteral("ShowSM");
    notesSlot.kind = ui::ToolKind::Control;
    BandDef notes{QStringLiteral("Band_SM"), BandKind::Docked, QStringLiteral("价目表说明"), {notesSlot},
                  ui::DockArea::Floating};
    // Stays hidden until the DJ_Help click has loaded the notes window, put it in the slot and
    // given the floating band its position.
    notes.visible = false;
    // The three labels start without a text; RefreshStatus writes them by these keys, and
    // statusText reads them back by the same keys.
    BandDef status{QStringLiteral("toolStatus"), BandKind::Status, QString(),
                   {label(QStringLiteral("Status_ChartName")), label(QStringLiteral("Status_DEName")),
                    label(QStringLiteral("Status_CoreName"))}};

    m_bar->build({show, add, wizard, materials, prices, unplaced, main, side, notes, status});
    connect(m_bar, &ui::CommandBars::toolClick, this, [this](const QString& key) { barDE_ToolClick(key); });
    // Looks for the line edit the bar made for the DE_Find text tool. If the band or the edit is
    // not found, m_findBox is not set here, and barDE_ToolKeyUp falls back on the bar's own copy
    // of the text.
    if (QWidget* toolbar = m_bar->bandWidget(QStringLiteral("mnuManagerDE"))) {
        if (auto* box = toolbar->findChild<QLineEdit*>()) {
            box->setObjectName(QStringLiteral("DE_FindTxt"));
            m_findBox = box;
            // After every key that changes the text, and on Enter (13).
            connect(box, &QLineEdit::textEdited, this, [this] { barDE_ToolKeyUp(QStringLiteral("DE_FindTxt"), 0); });
            // Code 13 is how QuickSearch learns of Enter; edits pass 0. textEdited above is
            // emitted for the user's changes and not for setText, so filling the box from code
            // starts no search.
            connect(box, &QLineEdit::returnPressed, this, [this] { barDE_ToolKeyUp(QStringLiteral("DE_FindTxt"), 13); });
        }
    }
}

// Creates the list, the lower panel with its two grids, and three small panels that float over
// those grids, then connects the grid events. Each view is given the address of a model member,
// while Qt's parent chain owns the widgets. The floating panels are children of the grid they
// cover and stand in no layout, so the code that shows them also has to place them.
void frmManagerDE::buildPanels()
{
    picDM = new QWidget(this);
    picDM->setObjectName(QStringLiteral("picDM"));
    auto* layout = new QVBoxLayout(picDM);
    layout->setContentsMargins(1, 1, 0, 1);
    hsbWork = new QSplitter(Qt::Vertical, picDM);
    hsbWork->setObjectName(QStringLiteral("hsbWork"));
    // Keeps a drag of the handle from squeezing the list or the lower panel down to nothing.
    hsbWork->setChildrenCollapsible(false);
    hsbWork->setHandleWidth(px(120));
    layout->addWidget(hsbWork);

    m_listView = new grid::GridWidget(&m_list, hsbWork);
    m_listView->setObjectName(QStringLiteral("mshgDM"));
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    hsbWork->addWidget(m_listView);

    picInfo = new QWidget(hsbWork);
    picInfo->setObjectName(QStringLiteral("picInfo"));
    auto* info = new QVBoxLayout(picInfo);
    info->setContentsMargins(0, 0, 0, 0);
    info->setSpacing(2);
    mshgDS = new grid::GridWidget(&m_ds, picInfo);
    mshgDS->setObjectName(QStringLiteral("mshgDS"));
    // Opens an editor in whichever cell is typed into; the beforeEdit connection below narrows
    // that to the code and number columns.
    mshgDS->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed);
    vsgDEInFo = new grid::GridWidget(&m_info, picInfo);
    vsgDEInFo->setObjectName(QStringLiteral("vsgDEInFo"));
    vsgDEInFo->setWordWrap(true);
    vsgDEInFo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With a fixed height of 137 pixels here and a stretch of 1 on the lines grid, extra height in
    // the panel goes to the lines.
    vsgDEInFo->setFixedHeight(px(kInfoHeight));
    // The texts take the grid's whole width (the titles are its fixed column).
    vsgDEInFo->horizontalHeader()->setStretchLastSection(true);
    info->addWidget(mshgDS, 1);
    info->addWidget(vsgDEInFo);
    picFindHM = new QFrame(vsgDEInFo);
    picFindHM->setObjectName(QStringLiteral("picFindHM"));
    picFindHM->setStyleSheet(QStringLiteral("QFrame#picFindHM { border: 2px solid rgb(0, 0, 128); }"));
    vsgFindHM = new grid::GridWidget(&m_hm, picFindHM);
    vsgFindHM->setObjectName(QStringLiteral("vsgFindHM"));
    vsgFindHM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* hm = new QVBoxLayout(picFindHM);
    hm->setContentsMargins(2, 2, 2, 2);
    hm->addWidget(vsgFindHM);
    // 346 by 126 pixels. vsgDEInFo_DblClick moves the panel to the lower right corner of the
    // information grid before showing it.
    picFindHM->resize(px(5200), px(1900));
    picFindHM->hide();
    picFindDE = new QFrame(mshgDS);
    picFindDE->setObjectName(QStringLiteral("picFindDE"));
    picFindDE->setStyleSheet(QStringLiteral("QFrame#picFindDE { border: 2px solid rgb(0, 0, 128); }"));
    vsgFindDE = new grid::GridWidget(&m_findDE, picFindDE);
    vsgFindDE->setObjectName(QStringLiteral("vsgFindDE"));
    vsgFindDE->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* de = new QVBoxLayout(picFindDE);
    de->setContentsMargins(2, 2, 2, 2);
    de->addWidget(vsgFindDE);
    picFindDE->resize(px(6100), px(2400));
    picFindDE->hide();
    // Four rows without a heading, with the labels as the fixed column. The row order is base,
    // labour, material, machine, the same as the list's columns from CorePrice onwards; loops
    // elsewhere use one index k for both, so neither order can change alone.
    m_price.setCols(2);
    m_price.setRows(4);
    m_price.setFixedRows(0);
    m_price.setFixedCols(1);
    m_price.setColWidth(0, 660);
    m_price.setColWidth(1, 1005);
    m_price.setColAlignment(1, grid::Alignment::RightCenter);
    m_price.setEditable(true);
    const char* priceLabels[4] = {"基  价", "人工费", "材料费", "机械费"};
    for (int r = 0; r < 4; ++r)
        m_price.setText(r, 0, QString::fromUtf8(priceLabels[r]));
    picPrice = new QFrame(mshgDS);
    picPrice->setObjectName(QStringLiteral("picPrice"));
    picPrice->setStyleSheet(QStringLiteral("QFrame#picPrice { border: 2px solid rgb(0, 0, 128); }"));
    vsgPrice = new grid::GridWidget(&m_price, picPrice);
    vsgPrice->setObjectName(QStringLiteral("vsgPrice"));
    vsgPrice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vsgPrice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* priceLayout = new QVBoxLayout(picPrice);
    priceLayout->setContentsMargins(2, 2, 2, 2);
    priceLayout->addWidget(vsgPrice);
    // A provisional size. TotalDSPrice, where the panel is shown, measures the grid and resizes
    // the frame each time.
    picPrice->resize(px(1800), px(1400));
    picPrice->hide();
    // Only the prices can be typed.
    connect(vsgPrice, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) { e->cancel = e->col != 1; });
    hsbWork->addWidget(picInfo);
    picInfo->hide();
    setCentralWidget(picDM);

    // Reloads the details when the current row of the list changes. Moves within the same row
    // leave at once, which also keeps the details from being read again for each column.
    connect(m_listView, &grid::GridWidget::rowColChange, this, [this](int row, int col) {
        if (row == m_shownRow)
            return;
        // Lines changed and not saved are never lost without a question.
        if (m_shownRow >= 1 && m_shownRow < m_list.rows() && !dropConsumptionChanges()) {
            // Going back to the old row makes row equal to m_shownRow, so a signal from this move
            // ends at the first test and the user is not asked twice. After a refill m_shownRow is
            // -1, which skips the question.
            m_list.setCurrentCell(m_shownRow, col);
            return;
        }
        mshgDM_EnterCell();
    });
    // The prices typed into the list while 浏览 carries its mark.
    connect(m_listView, &grid::GridWidget::beforeEdit, this, [this](grid::EditEvent* e) { listBeforeEdit(e); });
    // Row data 1 records that a key was pressed in the row's editor. listAfterEdit reads the mark,
    // so a price retyped with the same digits still counts as typed and is stored.
    connect(m_listView, &grid::GridWidget::keyPressEdit, this, [this](grid::KeyPressEvent* e) {
        if (e->row >= 1 && e->row < m_list.rows())
            m_list.setRowData(e->row, 1);
    });
    connect(m_listView, &grid::GridWidget::afterEdit, this, [this](int row, int col) { listAfterEdit(row, col); });
    // Lets an edit begin in the code and number columns below the heading and cancels it
    // elsewhere.
    connect(mshgDS, &grid::GridWidget::beforeEdit, this, [this](grid::EditEvent* e) {
        if (e->row < 1 || (e->col != D::Code && e->col != D::Number)) {
            e->cancel = true;
            return;
        }
        // The text before the edit. validateEdit and consumptionAfterEdit compare with it to tell
        // a change from a cell that was merely opened and left.
        m_editOld = e->text;
    });
    // A code that begins with * stands for a main material, which a system with zc equal to 0 does
    // not hold. Such an entry is refused while the editor is still open; text that was not changed
    // passes, so a line that already has a * code can be opened and left.
    connect(mshgDS, &grid::GridWidget::validateEdit, this, [this](grid::EditEvent* e) {
        const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
        if (e->col == D::Code && e->text != m_editOld && e->text.startsWith(QLatin1Char('*')) && (!s || s->zc == 0)) {
            const BoxesOverThis boxes(this);
            ui::Warning(kNoMainMaterials, ui::kShortTitle);
            e->cancel = true;
        }
    });
    connect(mshgDS, &grid::GridWidget::afterEdit, this, [this](int row, int col) { consumptionAfterEdit(row, col); });
    // Plus and minus are commands while no editor is open: they add or delete a line. The
    // character is emptied afterwards so that the key does not also go on as typed text.
    connect(mshgDS, &grid::GridWidget::keyPress, this, [this](grid::KeyPressEvent* e) {
        if (e->ch == QLatin1Char('+') || e->ch == QLatin1Char('-')) {
            barSX_ToolClick(e->ch == QLatin1Char('+') ? QStringLiteral("DS_Add") : QStringLiteral("DS_Del"));
            e->ch = QChar();
        }
    });
    // The same two keys inside an open code cell. In the number column they remain ordinary
    // characters, so a signed quantity can be typed.
    connect(mshgDS, &grid::GridWidget::keyPressEdit, this, [this](grid::KeyPressEvent* e) {
        if (e->col != D::Code || (e->ch != QLatin1Char('+') && e->ch != QLatin1Char('-')))
            return;
        const QChar ch = e->ch;
        e->ch = QChar();
        // Copied out because the queued call below runs after this handler has returned, when e
        // can no longer be used.
        const int row = e->row;
        // The editor closes first (what it holds is dropped); the row is then removed or copied.
        QMetaObject::invokeMethod(this, [this, ch, row] {
            // Without this test the Escape below would go to whatever has the focus, and an Escape
            // that reaches the window closes it.
            if (mshgDS->isEditing()) {
                if (QWidget* editor = QApplication::focusWidget()) {
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(editor, &escape);
                }
            }
            if (ch == QLatin1Char('-')) {
                barSX_ToolClick(QStringLiteral("DS_Del"));
                // The remembered number now belongs to the line that moved up into the gap. It is
                // skipped when the deleted line was the last one, since no such row is left.
                if (row < m_ds.rows())
                    m_ds.setCurrentCell(row, D::Code);
            } else {
                barSX_ToolClick(QStringLiteral("DS_Add"));
            }
        }, Qt::QueuedConnection);
    });
    // Moves the row marker to the current line. The where-used panel described the line just left,
    // so it is hidden. Markers are cleared in other rows where one is set, which avoids writing to
    // cells that are already empty.
    connect(mshgDS, &grid::GridWidget::rowColChange, this, [this](int row, int) {
        picFindDE->hide();
        for (int r = 1; r < m_ds.rows(); ++r)
            if (r != row && !m_ds.text(r, D::Marker).isEmpty())
                m_ds.setText(r, D::Marker, QString());
        if (row >= 1 && row < m_ds.rows())
            m_ds.setText(row, D::Marker, normlib::kRowMarker);
    });
    connect(vsgDEInFo, &QAbstractItemView::doubleClicked, this, [this] { vsgDEInFo_DblClick(); });
}

// Opens the bill database, builds the manager and fills the window, and may be called again on a
// window that is already loaded. False means that the database or the library could not be loaded.
// A library without any system warns but returns true, and then current() is null, which is why
// the other methods test both the manager and its current system.
bool frmManagerDE::load()
{
    // Every load sets the state up afresh.
    if (m_manager)
        m_manager->unload();
    // The old manager works on m_bill, so it is unloaded and destroyed before that connection is
    // closed and reopened.
    m_manager.reset();
    m_bill.close();
    m_tome = 1;
    m_chartName.clear();
    try {
        m_bill.open(QDir(m_in.dataFolder).filePath(QStringLiteral("BillMain.mdb")), m_in.password);
    } catch (const std::exception&) {
        // No manager exists after this return. Methods that touch m_manager have to allow for that
        // as well as for a manager without a current system.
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
    // The order matters from here on. The help table has to be read before the list is filled,
    // because FillDMToVsg takes the marks from it, and the status comes last so that it names what
    // was loaded.
    prepareRightBand();
    enableHandOvers();
    loadHelpTable();
    FillDMToVsg();
    RefreshStatus();
    return true;
}

// Creates the side band on the first load that finds a maker and reuses it on later ones,
// refilling it each time. Without a maker the tool that shows the band is disabled. The maker may
// also return null; the pointer then stays empty and fillRightBand leaves early.
void frmManagerDE::prepareRightBand()
{
    // The side band's slot: filled once its window is provided.
    const bool provided = static_cast<bool>(rightBandMaker());
    m_bar->setEnabled(QStringLiteral("Edit_ShowViewBar"), provided);
    if (!provided)
        return;
    if (!m_rightBand) {
        m_rightBand = rightBandMaker()(*this);
        if (m_rightBand)
            m_bar->setToolWidget(QStringLiteral("CJ_ShowView"), m_rightBand);
    }
    fillRightBand(false);
}

// The registered maker can return a widget of another class. The cast then gives null, just as it
// does without a band, so callers have one test to make.
frmmanagerDE_RightBand* frmManagerDE::rightBand() const
{
    return qobject_cast<frmmanagerDE_RightBand*>(m_rightBand);
}

// Reads the materials of the current region for the side band, or gives an empty list without a
// system. What the query throws is passed on to the caller.
std::vector<normlib::MaterialRow> frmManagerDE::GetShowCJRecordSet()
{
    if (!m_manager || !m_manager->current())
        return {};
    return normlib::GetShowCJRecordSet(m_manager->normConnection(), m_manager->region());
}

// Fills the side band's materials, regions, chapters and systems. On loading, it selects the
// window's region and returns nothing. After a change of system, it moves the region list to its
// first row and returns that region's code if the list stood elsewhere before: from row 3 the code
// of row 0 comes back, from row 0 an empty string. setSystemSysCode uses the code to switch the
// region.
QString frmManagerDE::fillRightBand(bool afterSwitch)
{
    frmmanagerDE_RightBand* band = rightBand();
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    if (!band || !s)
        return {};
    band->setGetConectionStr(&m_manager->normConnection());
    band->setGetSystemCode(s->systemCode);
    // Taken before the fill, since filling the region list can move its current row and the
    // comparison at the end needs the old one.
    const int regionRow = band->regions().row();
    band->beginFill();
    try {
        band->GetFillRecord(GetShowCJRecordSet());
        normlib::FillDQToVsg(m_bill, band->regions(), s->dqTabe);
        band->InittreChartIndex();
        normlib::FillSystemToVsg(m_manager->systems(), m_manager->position(), band->systems());
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
    }
    // Stands after the catch, so the fill is also closed when one of the queries fails.
    band->endFill();
    if (!afterSwitch) {
        band->selectRegion(coreCode());
        return {};
    }
    // After a switch the first region is made current; moving the list there reports it.
    if (band->regions().rows() == 0)
        return {};
    // A second bracket around the move, so that it counts as part of a fill; the new region is
    // reported by the return value instead.
    band->beginFill();
    band->regions().setCurrentCell(0, 1);
    band->endFill();
    return regionRow != 0 ? band->regions().text(0, 2) : QString();
}

// Lists in the side band which norms use a material. Where the DS_FindDE tool passes the system's
// pbhs and jx, this search passes 0 for both. On failure the grid is laid out afresh, so the
// result of an earlier material does not remain under the new one.
void frmManagerDE::FindCJWinShowBelongDE(qint32 mateId)
{
    frmmanagerDE_RightBand* band = rightBand();
    if (!band || !m_manager || !m_manager->current())
        return;
    const BoxesOverThis boxes(this);
    try {
        normlib::FindCJUse(band->whereUsed(), m_manager->normConnection(), mateId, 0, 0);
    } catch (const std::exception& e) {
        normlib::LayOutWhereUsed(band->whereUsed());
        ui::Warning(errorDescription(e));
    }
}

// Brings the chapter's row to the top of the list without making it current, so the lines and help
// texts below keep showing the same norm. Fewer than two rows means there is nothing below the
// heading to search.
void frmManagerDE::locateChapter(const QString& kindCode)
{
    if (kindCode.isEmpty() || m_list.rows() < 2)
        return;
    const int row = modForDE::LocateInGrid(kindCode, m_list, C::DMIndex, 1, 1, m_list.rows() - 1);
    if (row >= 1)
        m_listView->setTopRow(row);
}

// Takes over the book chosen in the side band and refills the list when it differs from the last
// one. m_tome is also the book a new norm gets when the current row names none.
void frmManagerDE::RefreshFromChartIndex(int book)
{
    if (book != m_tome) {
        m_tome = book;
        FillDMToVsg();
    }
    RefreshStatus();
}

// Adds up the lines as they stand in the grid and shows the result in the price panel. Nothing is
// stored here, but opening the panel has an effect later: SaveDSData writes its four prices along
// with the lines while it is shown.
void frmManagerDE::TotalDSPrice()
{
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    if (!s)
        return;
    const BoxesOverThis boxes(this);
    modManagerDE::DEPriceTotals totals;
    try {
        totals = modForDE::RollUpDSLines(m_ds, s->totalKind);
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
        return;
    }
    modForDE::CheckPricePanel(m_price, totals);
    // As large as its four rows and two columns, over the lower right of the lines.
    picPrice->resize(vsgPrice->verticalHeader()->width() + vsgPrice->horizontalHeader()->length() + 2 * vsgPrice->frameWidth() + 8,
                     vsgPrice->verticalHeader()->length() + 2 * vsgPrice->frameWidth() + 8);
    // Placed after the resize because the position depends on the new size. In a grid 600 pixels
    // wide a panel of 120 gets x = 600 - 120 - 21 = 459; if the grid is narrower than that, x is
    // held at 0.
    picPrice->move(std::max(mshgDS->width() - picPrice->width() - px(320), 0),
                   std::max(mshgDS->height() - picPrice->height() - px(60), 0));
    picPrice->show();
    picPrice->raise();
}

// Stores the lines of the current norm and, when the price panel is open, its four prices. The
// inputs are checked before the write. m_dsChanged is cleared after a successful save and stays
// set after a failed one, so leaving the norm still brings the question.
void frmManagerDE::SaveDSData()
{
    if (!m_manager || !m_manager->current())
        return;
    const BoxesOverThis boxes(this);
    const int r = m_list.row();
    // A heading row or an unreadable ID gives 0, and the test below then ends the save without a
    // message.
    const qint64 id = r >= 1 && r < m_list.rows() ? checked::leadingIntegerOr<qint64>(m_list.text(r, C::Id), 0) : 0;
    if (id < 1)
        return;
    // Empty means that the lines are stored without prices. The four values are collected first
    // and assigned together, so one unreadable cell stops the save before the database is touched.
    std::optional<std::array<double, 4>> prices;
    if (pricePanelShown()) {
        std::array<double, 4> values{};
        for (int k = 0; k < 4; ++k) {
            const std::optional<double> v = normlib::ListPriceOf(m_price.text(k, 1));
            if (!v) {
                ui::MsgBox(QStringLiteral("“%1”不是有效的价格。").arg(m_price.text(k, 1)), ui::Buttons::Ok, ui::Icon::Warning,
                           ui::kShortTitle);
                return;
            }
            values[static_cast<size_t>(k)] = *v;
        }
        prices = values;
    }
    try {
        normlib::SaveDSData(m_manager->normConnection(), m_manager->region(), id, m_ds, prices);
    } catch (const std::exception& e) {
        ui::Warning(QStringLiteral("定额数据未能保存，定额库未作改动：%1").arg(errorDescription(e)));
        return;
    }
    m_dsChanged = false;
    // The list row follows what was stored without a refill. The format keeps up to 15 significant
    // digits and adds no trailing zeros: 12.5 appears as 12.5.
    if (prices)
        for (int k = 0; k < 4; ++k)
            m_list.setText(r, C::CorePrice + k, QString::number((*prices)[static_cast<size_t>(k)], 'g', 15));
}

// Reads into a local model and moves it over on success. After a failure m_help may still hold the
// table of an earlier system, so users go by m_helpLoaded and pass a null pointer when it is
// false.
void frmManagerDE::loadHelpTable()
{
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    grid::GridModel help;
    // A missing or damaged help table only leaves the marks and the information empty.
    if (s && lookup::LoadNormHelpTable(m_in.appPath, s->systemCode, help)) {
        m_help = std::move(help);
        m_helpLoaded = true;
    } else {
        m_helpLoaded = false;
    }
}

// Hides the tools that the system has no content for. This is visibility; whether a visible tool
// can be clicked is decided separately in enableHandOvers.
void frmManagerDE::applySystemFlags()
{
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    if (!s)
        return;
    m_bar->setVisible(QStringLiteral("CJ_BrowFH"), s->fhcj != 0);
    m_bar->setVisible(QStringLiteral("DE_AddPBHS"), s->pbhs != 0);
    m_bar->setVisible(QStringLiteral("CJ_BrowPB"), s->mixMateStart > 0);
    m_bar->setVisible(QStringLiteral("CJ_BrowZC"), s->zc != 0);
}

// Refills the list for the current region. An error is reported and the details are read anew all
// the same, so they match whatever the list then holds.
void frmManagerDE::FillDMToVsg()
{
    if (!m_manager || !m_manager->current())
        return;
    try {
        normlib::FillDMToVsg(m_list, m_manager->normConnection(), m_manager->region(), m_helpLoaded ? &m_help : nullptr);
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
    }
    // After a refill the same row number can hold a different norm. Clearing the shown row and
    // calling mshgDM_EnterCell directly reloads the details even if the current row did not move.
    m_shownRow = -1;
    mshgDM_EnterCell();
}

// Switches to the system at the given position. The question about unsaved lines comes before the
// change, so a No leaves the window as it is. The region is settled next, and the list is filled
// after that, so it is read for the final pair of system and region.
void frmManagerDE::setSystemSysCode(int position)
{
    const BoxesOverThis boxes(this);
    if (!m_manager || position == m_manager->position())
        return;
    if (!dropConsumptionChanges())
        return;
    QString error;
    // On failure the book, the tools and the lists are not touched.
    if (!m_manager->changeSystem(m_manager->position(), position, &error)) {
        ui::Warning(error);
        return;
    }
    // The chosen book and chapter name belong to the old system and are reset before the status is
    // written.
    m_tome = 1;
    m_chartName.clear();
    applySystemFlags();
    enableHandOvers();
    loadHelpTable();
    const QString reported = fillRightBand(true);
    // The side band may have reported another region than the manager took for the new system. The
    // manager is called directly here and not this class's setCoreCode, which would refill the
    // list and put the question again.
    if (!reported.isEmpty() && reported != coreCode()) {
        if (!m_manager->setCoreCode(reported, &error))
            ui::Warning(error);
        if (frmmanagerDE_RightBand* band = rightBand()) {
            // Selects the region that now holds, so after a refused change the band goes back to
            // the manager's region.
            band->selectRegion(coreCode());
            band->GetFillRecord(GetShowCJRecordSet());
        }
    }
    FillDMToVsg();
    RefreshStatus();
}

// Switches the region within the current system. Asking for the region already in use does
// nothing, which also ends the matter when selecting a region in the band leads back here.
void frmManagerDE::setCoreCode(const QString& code)
{
    const BoxesOverThis boxes(this);
    if (!m_manager || code == m_manager->region().coreCode)
        return;
    if (!dropConsumptionChanges())
        return;
    QString error;
    // The window's lists are touched after the manager has accepted the region; on refusal they
    // keep showing the old one.
    if (!m_manager->setCoreCode(code, &error)) {
        ui::Warning(error);
        return;
    }
    // Refilled whatever view is marked, so the prices shown are always the region's.
    FillDMToVsg();
    if (frmmanagerDE_RightBand* band = rightBand()) {
        band->selectRegion(code);
        try {
            band->GetFillRecord(GetShowCJRecordSet());
        } catch (const std::exception& e) {
            ui::Warning(errorDescription(e));
        }
    }
    RefreshStatus();
}

// Writes the chapter, system and region into the status bar and the window title. It can be called
// without a system: the system's name is then empty and the title is the plain caption.
void frmManagerDE::RefreshStatus()
{
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    const QString name = s ? s->name : QString();
    m_bar->setCaption(QStringLiteral("Status_ChartName"), m_chartName);
    m_bar->setCaption(QStringLiteral("Status_DEName"), name);
    m_bar->setCaption(QStringLiteral("Status_CoreName"), coreName());
    setWindowTitle(s ? kCaption + QStringLiteral(" - [") + name + QStringLiteral("] - [") + coreName() + QStringLiteral("]")
                     : kCaption);
}

// pane is the key of a status label, for instance Status_DEName.
QString frmManagerDE::statusText(const QString& pane) const
{
    return m_bar->caption(pane);
}

// Asks isHidden and not isVisible because isVisible is also false while the window itself is not
// on screen. The other tests for shown panels in this class work the same way.
bool frmManagerDE::lowerPanelShown() const
{
    return !picInfo->isHidden();
}

bool frmManagerDE::moreConversionsShown() const
{
    return !picFindHM->isHidden();
}

// Any value but 0 shows the panel. The list gets 442 pixels and the panel the rest: in a splitter
// 900 high that is 458. A splitter of 300, such as one not laid out yet, is counted as 442 + 133 =
// 575, so the second size cannot turn negative; QSplitter scales the two to the room it has.
void frmManagerDE::ShowDSPanel(int show)
{
    if (show) {
        picInfo->show();
        const int total = std::max(hsbWork->height(), px(kListHeightWithPanel) + px(2000));
        hsbWork->setSizes({px(kListHeightWithPanel), total - px(kListHeightWithPanel)});
    } else {
        picInfo->hide();
    }
}

// Loads the lines of the current norm and drops what was in the grid, so a caller that must not
// lose edits asks first. Without a norm, as on the heading row, the grid is merely laid out with
// its headings.
void frmManagerDE::fillConsumption()
{
    const int r = m_list.row();
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    if (!s || r < 1 || r >= m_list.rows()) {
        m_dsChanged = false;
        normlib::InitDSGrid(m_ds, 1, coreName(), s ? s->codeName : QString());
        return;
    }
    // Cleared before the read, so a failed fill does not leave the mark of the previous norm's
    // edits.
    m_dsChanged = false;
    // Cells hold text; one without a leading number counts as 0.
    const auto number = [&](int col) { return checked::leadingIntegerOr<long long>(m_list.text(r, col), 0); };
    try {
        normlib::FillDSToVsg(m_ds, m_manager->normConnection(), number(C::Id), number(C::GLDMID),
                             checked::leadingIntegerOr<int>(m_list.text(r, C::Type), 0), m_manager->region(), s->codeName);
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
    }
}

// Brings everything below the list in line with the current row: lines, help texts and prices. It
// is called directly after refills and from the rowColChange connection. m_shownRow is set first,
// so a row signal raised meanwhile for the same row is ignored.
void frmManagerDE::mshgDM_EnterCell()
{
    const int r = m_list.row();
    m_shownRow = r;
    fillConsumption();
    ShowDEInfo(r >= 1 && r < m_list.rows() ? checked::leadingIntegerOr<qint64>(m_list.text(r, C::Id), 0) : 0);
    // The three floating panels hold results for the norm just left. Hiding the price panel
    // matters for saving too, because SaveDSData stores its prices while it is open.
    picFindHM->hide();
    picFindDE->hide();
    picPrice->hide();
    // The norm's four prices into the price panel ("0.00"; empty where the region has none).
    for (int k = 0; k < 4; ++k) {
        const QString text = r >= 1 && r < m_list.rows() ? m_list.text(r, C::CorePrice + k) : QString();
        m_price.setText(k, 1, text.isEmpty() ? QString()
                                             : modFuction::FormatNumber(checked::leadingNumberOf(text), QStringLiteral("0.00")));
    }
    m_price.setCurrentCell(0, 1);
}

// Shows the help blocks of a norm; id 0 stands for no norm. The texts are wrapped, so the row
// heights have to be worked out again after each fill.
void frmManagerDE::ShowDEInfo(qint64 id)
{
    lookup::FillInformation(m_info, lookup::HelpBlocks(m_helpLoaded ? &m_help : nullptr, id));
    if (m_info.rows() == 0)
        return;
    for (int r = 0; r < m_info.rows(); ++r)
        vsgDEInFo->resizeRowToContents(r);
}

// Fills the grid of further conversions from the link in column 2 of an information row. It does
// not show the panel; vsgDEInFo_DblClick does so afterwards.
void frmManagerDE::ShowMoreHS(int infoRow)
{
    if (!m_manager || !m_manager->current() || infoRow < 0 || infoRow >= m_info.rows())
        return;
    try {
        lookup::FillMoreConversions(m_hm, m_manager->normConnection(), m_info.text(infoRow, 2));
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
    }
}

// Follows a link in the information grid. Column 0 holds the title, 1 the caption and 2 the
// target, and the title decides what happens: the conversion basis opens the floating panel,
// errata and supplement basis open a document, and other titles do nothing.
void frmManagerDE::vsgDEInFo_DblClick()
{
    const BoxesOverThis boxes(this);
    const int r = m_info.row();
    // Only the link cells (a title row's column 1 with a caption) do anything.
    if (r < 0 || r >= m_info.rows() || m_info.col() != 1 || m_info.text(r, 1).isEmpty() || m_info.text(r, 0).isEmpty())
        return;
    const QString title = m_info.text(r, 0);
    if (title == lookup::kConversionBasis) {
        ShowMoreHS(r);
        picFindHM->move(std::max(vsgDEInFo->width() - picFindHM->width() - px(300), 0),
                        std::max(vsgDEInFo->height() - picFindHM->height() - px(90), 0));
        picFindHM->show();
        picFindHM->raise();
        return;
    }
    const QString target = m_info.text(r, 2);
    // Stays empty for titles without a document and for targets that HelpDocumentPath does not
    // accept, and then nothing is opened.
    std::optional<QString> path;
    if (title == lookup::kErrata)
        path = normlib::HelpDocumentPath(m_in.appPath, target, true);
    else if (title == lookup::kSupplementBasis && !target.isEmpty())
        path = normlib::HelpDocumentPath(m_in.appPath, target);
    // Only a document that exists inside SysFile/HelpSM and cannot run is handed to the desktop.
    if (path)
        sys::openUrl(QUrl::fromLocalFile(*path));
}

// Dispatches a click on the main bar by its key. The first branches either need no loaded system
// or check for one themselves; the last branch covers the tools that hand over to other windows
// and is entered with a current system. The guard at the top serves the whole method, including
// the boxes of what it calls.
void frmManagerDE::barDE_ToolClick(const QString& key)
{
    const BoxesOverThis boxes(this);
    if (key == QStringLiteral("DE_DS")) {
        // The tool's check mark is the state: a checked tool hides the panel, an unchecked one
        // shows it.
        if (m_bar->isChecked(key)) {
            m_bar->setChecked(key, false);
            ShowDSPanel(0);
        } else {
            m_bar->setChecked(key, true);
            ShowDSPanel(1);
            // On the heading or first row the first norm is made current. mshgDM_EnterCell is
            // called as well because no row change is signalled when row 1 was current already.
            if (m_list.row() <= 1 && m_list.rows() > 1) {
                m_list.setCurrentCell(1, std::max(m_list.col(), 1));
                mshgDM_EnterCell();
            }
        }
    } else if (key == QStringLiteral("DE_Unload")) {
        close();
    } else if (key.startsWith(QStringLiteral("Show_"))) {
        // The view menu: the clicked entry alone carries the mark; the list shows its kind.
        for (const QString& entry : m_bar->toolKeys(QStringLiteral("popmnuShow")))
            m_bar->setChecked(entry, entry == key);
        normlib::ShowDMKind(m_list, key);
    } else if (key == QStringLiteral("Edit_ShowViewBar")) {
        // Returns before the mark is changed, so the tool does not look switched on without a
        // band.
        if (!rightBand())
            return;
        const bool show = !m_bar->isChecked(key);
        m_bar->setChecked(key, show);
        m_bar->setBandVisible(QStringLiteral("toolCJ"), show);
    } else if (key == QStringLiteral("DJ_BrowDJ")) {
        setPriceBrowsing(!m_bar->isChecked(key));
    } else if (key == QStringLiteral("DE_Del")) {
        DelDE();
    } else if (key == QStringLiteral("DJ_LoadDJ")) {
        const QString path = ui::getOpenFileName(QStringLiteral("调入价目表文件"), priceTableFolder(),
                                                 QStringLiteral("价目表文件(*.DJ)|*.DJ|所有文件(*.*)|*.*"));
        if (!path.isEmpty())
            LoadDJ(path);
    } else if (key == QStringLiteral("DJ_SaveDJ")) {
        const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
        if (!s)
            return;
        QString name = s->name + QLatin1Char('-') + coreName() + QStringLiteral(".DJ");
        // Replaces characters that Windows does not allow in file names: a system named A/B with
        // region C proposes A_B-C.DJ.
        static const QRegularExpression notInNames(QStringLiteral(R"([\\/:*?"<>|])"));
        name.replace(notInNames, QStringLiteral("_"));
        const QString path = GetSaveDig(name, QStringLiteral("DJ"));
        if (!path.isEmpty())
            SaveDJ(path);
    } else if (key == QStringLiteral("DJ_CopyDJ")) {
        // Empty after Cancel or when no other region has prices; the target is the current region.
        const QString source = chooseCopySource();
        if (!source.isEmpty())
            CallDJ(source);
    } else if (key == QStringLiteral("DJ_SaveAs")) {
        ShowJMBInfo();
    } else if (key == QStringLiteral("Find_Find")) {
        ShowFind();
    } else if (key == QStringLiteral("Find_SM")) {
        ShowExplanation();
    } else if (key == QStringLiteral("CJ_CJ") || key == QStringLiteral("CJ_BrowCL")) {
        ShowManagerCJ(QStringLiteral("frmKind_CL"));
    } else if (key == QStringLiteral("CJ_BrowZC")) {
        ShowManagerCJ(QStringLiteral("frmKind_ZC"));
    } else if (m_manager && m_manager->current()) {
        const normlib::SystemRecord& s = *m_manager->current();
        const normlib::RegionRecord& region = m_manager->region();
        const QVariant norm = QVariant::fromValue<void*>(&m_manager->normConnection());
        const int r = m_list.row();
        // Number in a column of the current row, or 0 when no norm is current.
        const auto listNumber = [&](int col) {
            return r >= 1 && r < m_list.rows() ? checked::leadingIntegerOr<qint64>(m_list.text(r, col), 0) : 0;
        };
        // The result says whether the window was there to be shown, not whether the user changed
        // something. Callers therefore refill after each showing.
        const auto show = [&](const QString& window, const Inputs_& inputs) {
            if (!windowThere(window))
                return false;
            windowSeam().showModal(window, this, inputs);
            return true;
        };
        // The list filled again, standing on the norm it stood on (else at its top).
        const auto refillStandingOn = [&](const QString& id) {
            FillDMToVsg();
            for (int row = 1; row < m_list.rows(); ++row)
                if (m_list.text(row, C::Id) == id) {
                    // IDs are compared because row numbers can shift when norms were added.
                    // Without a match, for instance with the ID 0 of no norm, the list stays where
                    // the refill left it.
                    m_list.setCurrentCell(row, std::max(m_list.col(), 1));
                    mshgDM_EnterCell();
                    break;
                }
        };
        if (key == QStringLiteral("Wizard_DE") || key == QStringLiteral("DE_AddDE")) {
            Inputs_ inputs{{"GetConnection", billMainConnection()}, {"GetDEConnection", norm},
                           {"GetCoreCode", region.coreCode},      {"GetDJCode", region.djCode},
                           {"GetSystem", s.systemCode}};
            if (key == QStringLiteral("DE_AddDE")) {
                inputs.push_back({"GetFormKind", QStringLiteral("Add")});
                // The book of the current norm: the list may show it outside the chosen book.
                const qint64 book = listNumber(C::TomeCode);
                // Falls back on the book chosen last when the current row names none, as when the
                // list is empty.
                inputs.push_back({"GetTomeCode", book > 0 ? int(book) : m_tome});
                inputs.push_back({"GetChartCode", r >= 1 && r < m_list.rows()
                                                      ? checked::leadingIntegerOr<qint16>(m_list.text(r, C::ChartCode), 0)
                                                      : qint16(0)});
            } else {
                inputs.push_back({"GetFormKind", QString()});
            }
            // Read before the window opens, so it names the norm the user started from.
            const QString id = QString::number(listNumber(C::Id));
            if (show(kDEWizard, inputs)) {
                refillStandingOn(id);
                RefreshStatus();
            }
        } else if (key == QStringLiteral("Wizard_HS") || key == QStringLiteral("DE_AddHS")) {
            const bool add = key == QStringLiteral("DE_AddHS");
            const int type = r >= 1 && r < m_list.rows() ? checked::leadingIntegerOr<int>(m_list.text(r, C::Type), 0) : 0;
            // A conversion is added to an item of type 1 or 2. The window is looked for first, so
            // that no message asks for a selection that would lead nowhere.
            if (add && windowThere(kHSWizard) && type != 1 && type != 2) {
                ui::MsgBox(QStringLiteral("请选中要添加换算的定额项！"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
                return;
            }
            if (show(kHSWizard, {{"GetConnection", billMainConnection()},
                                 {"GetCoreCode", region.coreCode},
                                 {"GetSystemCode", s.systemCode},
                                 {"GetFormKind", add ? QStringLiteral("Add") : QString()},
                                 {"GetDEConnection", norm},
                                 {"GetDJCode", region.djCode},
                                 {"GetDMID", listNumber(C::Id)}})) {
                // The list shows what was added or changed, standing on the norm it stood on.
                refillStandingOn(QString::number(listNumber(C::Id)));
                RefreshStatus();
            }
        } else if (key == QStringLiteral("DE_AddPBHS")) {
            if (!windowThere(kMixHS))
                return;
            const int type = r >= 1 && r < m_list.rows() ? checked::leadingIntegerOr<int>(m_list.text(r, C::Type), 0) : 0;
            if (type != 1 && type != 2) {
                ui::MsgBox(QStringLiteral("请选中添加换算的定额!"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
                return;
            }
            // The norm's own lines (D_DS of the system's database) must hold a mix material.
            bool mix = false;
            // The query can throw; the click then ends with a warning and the window is not
            // opened.
            try {
                mix = normlib::HasMixMaterial(m_manager->normConnection(), listNumber(C::Id));
            } catch (const std::exception& e) {
                ui::Warning(errorDescription(e));
                return;
            }
            if (!mix) {
                ui::MsgBox(QStringLiteral("该项定额不含配比材料，无法建立配比换算！"), ui::Buttons::Ok, ui::Icon::Warning,
                           ui::kShortTitle);
                return;
            }
            show(kMixHS, {{"GetConnection", norm}, {"GetDMID", listNumber(C::Id)}, {"GetSystemCode", s.systemCode}});
        } else if (key == QStringLiteral("DJ_Produce")) {
            // The generator writes the region's prices: the list shows them as they now stand.
            if (show(kProduce, {}))
                refillKeepingRow();
        } else if (key == QStringLiteral("DJ_Help") && windowThere(kNotes) && windowSeam().load) {
            // The notes are loaded as a widget and placed on the floating band, not shown modally.
            // If the seam returns null, the band stays as it was.
            if (QWidget* notes = windowSeam().load(kNotes)) {
                m_bar->setToolWidget(QStringLiteral("ShowSM"), notes);
                // The band floats, so its place is given in screen coordinates. In a window 1200
                // pixels wide it starts at x = 1200 - 493 = 707, 93 below the window's top, and is
                // 466 by 200 in size.
                m_bar->setBandGeometry(QStringLiteral("Band_SM"),
                                       QRect(mapToGlobal(QPoint(std::max(width() - px(7400), 0), px(1400))),
                                             QSize(px(7000), px(3000))));
                m_bar->setBandVisible(QStringLiteral("Band_SM"), true);
            }
        }
    }
    // Every other tool waits for its command; those tools are disabled.
}

// Spontaneous events come from the window system, for example when a minimised window is restored,
// and are left alone. A show made by the program maximises the window, and before the base class
// handles the event.
void frmManagerDE::showEvent(QShowEvent* event)
{
    // Opened maximised, as a top-level window of its own.
    if (!event->spontaneous() && !(windowState() & Qt::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
    QMainWindow::showEvent(event);
}

// Closing by the title bar, by Escape and by the DE_Unload tool all pass through here, so one
// question covers them. Ignoring the event keeps the window open with its lines.
void frmManagerDE::closeEvent(QCloseEvent* event)
{
    if (!dropConsumptionChanges()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// True means the caller may go on: nothing was changed, or the user gave the changes up. The mark
// is cleared with the Yes, so further checks in the same action do not ask again. The lines
// themselves stay in the grid until the caller refills it.
bool frmManagerDE::dropConsumptionChanges()
{
    const BoxesOverThis boxes(this);
    if (!m_dsChanged)
        return true;
    if (!ui::AskYesNo(kDropChanges, ui::kShortTitle, true))
        return false;
    m_dsChanged = false;
    return true;
}

bool frmManagerDE::pricePanelShown() const
{
    return !picPrice->isHidden();
}

bool frmManagerDE::whereUsedShown() const
{
    return !picFindDE->isHidden();
}

// Builds the small bar above the lines. It needs picInfo and its layout, and is put at position 0
// so that it stands over the grids added there before.
void frmManagerDE::buildConsumptionBar()
{
    m_barSX = new ui::CommandBars(picInfo);
    m_barSX->setObjectName(QStringLiteral("barSX"));
    ui::BandDef band{QStringLiteral("barSX"), ui::BandKind::ToolBar, QString(), {}};
    band.tools = {tool(QStringLiteral("tool_GZNR"), QStringLiteral("工作内容")),
                  tool(QStringLiteral("tool_DS"), QStringLiteral("定额数据")),
                  tool(QStringLiteral("DS_Add"), QStringLiteral("添加材机"), {}, true),
                  tool(QStringLiteral("DS_Del"), QStringLiteral("删除材机"), {}, true),
                  tool(QStringLiteral("DS_Copy"), QStringLiteral("复制定额数据"), {}, true),
                  tool(QStringLiteral("DS_Paste"), QStringLiteral("粘贴定额数据"), {}, true),
                  tool(QStringLiteral("DS_FindDE"), QStringLiteral("反查定额"), {}, true),
                  separator(),
                  tool(QStringLiteral("DS_Total"), QStringLiteral("汇总数据"), {}, true),
                  tool(QStringLiteral("DS_Save"), QStringLiteral("保存数据"), {}, true)};
    m_barSX->build({band});
    if (auto* layout = qobject_cast<QVBoxLayout*>(picInfo->layout()))
        layout->insertWidget(0, m_barSX->bandWidget(QStringLiteral("barSX")));
    connect(m_barSX, &ui::CommandBars::toolClick, this, [this](const QString& key) { barSX_ToolClick(key); });
}

// Carries out the commands on the resource lines. The plus and minus keys of the grid come here
// too, under the keys of the add and delete tools.
void frmManagerDE::barSX_ToolClick(const QString& key)
{
    const BoxesOverThis boxes(this);
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    if (key == QStringLiteral("DS_Add")) {
        // The lines count as changed when the insertion reports success, so a refused one does not
        // lead to the question about unsaved changes. Deletion below works the same way.
        if (normlib::InsertDSRow(m_ds, D::MateID))
            m_dsChanged = true;
    } else if (key == QStringLiteral("DS_Del")) {
        if (normlib::DeleteDSRow(m_ds, D::MateID))
            m_dsChanged = true;
    } else if (key == QStringLiteral("DS_Copy")) {
        // The copy is kept in the window and is not cleared when another norm is selected, which
        // is what allows pasting lines from one norm into another.
        m_clip = normlib::CopyDSBody(m_ds);
    } else if (key == QStringLiteral("DS_Paste")) {
        if (m_clip.isEmpty()) {
            ui::Warning(kNothingCopied, ui::kShortTitle);
            return;
        }
        normlib::PasteDSBody(m_ds, m_clip);
        m_dsChanged = true;
    } else if (key == QStringLiteral("DS_FindDE")) {
        if (!s)
            return;
        const int r = m_ds.row();
        // 0 when no line is current or its ID cell holds no number.
        const long long mateId =
            r >= 1 && r < m_ds.rows() ? checked::leadingIntegerOr<long long>(m_ds.text(r, D::MateID), 0) : 0;
        picFindDE->move(std::max(mshgDS->width() - picFindDE->width() - px(300), 0),
                        std::max(mshgDS->height() - picFindDE->height() - px(90), 0));
        picFindDE->show();
        picFindDE->raise();
        try {
            // The panel is already open at this point. If the search fails it stays open with an
            // empty layout, not with the hits of an earlier search.
            normlib::FindCJUse(m_findDE, m_manager->normConnection(), mateId, s->pbhs, s->jx);
        } catch (const std::exception& e) {
            normlib::LayOutWhereUsed(m_findDE);
            ui::Warning(errorDescription(e));
        }
    } else if (key == QStringLiteral("DS_Total")) {
        TotalDSPrice();
    } else if (key == QStringLiteral("DS_Save")) {
        SaveDSData();
    }
    // tool_GZNR and tool_DS do nothing.
}

// Takes over an edit in the lines grid and moves the cursor on for quick entry: from the code to
// the number, and from the number to the code of the next line.
void frmManagerDE::consumptionAfterEdit(int row, int col)
{
    const BoxesOverThis boxes(this);
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    if (!s || row < 1 || row >= m_ds.rows())
        return;
    const QString text = m_ds.text(row, col);
    if (col == D::Code) {
        // Enter on an empty code cell left as it was: the lines are totalled.
        if (text == m_editOld && text.isEmpty()) {
            TotalDSPrice();
            return;
        }
        if (text != m_editOld) {
            // Stays false when the material is not found, the query throws or a plain code is not
            // above 0. In these cases the old code is put back and the line does not count as
            // changed.
            bool filled = false;
            try {
                if (text.startsWith(QLatin1Char('*'))) {
                    // The number after the star is looked up with kind 4 and quantities of 0: *105
                    // searches for 105. Without the star, 105 is looked up with kind 1 and the
                    // line keeps the quantity it has.
                    const long long code = checked::roundedIntegerOr<long long>(checked::leadingNumberOf(text.mid(1)), 0);
                    filled = normlib::PutCJToDS(m_manager->normConnection(), m_ds, row, 0, code, 4, 0, 0, m_manager->region());
                } else {
                    const long long code = checked::roundedIntegerOr<long long>(checked::leadingNumberOf(text), 0);
                    const double quantity = checked::leadingNumberOf(m_ds.text(row, D::Number));
                    if (code > 0)
                        filled = normlib::PutCJToDS(m_manager->normConnection(), m_ds, row, 0, code, 1, quantity, quantity,
                                                    m_manager->region());
                }
            } catch (const std::exception& e) {
                ui::Warning(errorDescription(e));
            }
            if (filled)
                m_dsChanged = true;
            else
                m_ds.setText(row, D::Code, m_editOld);  // the line stays as it was
        }
        // The cursor is moved once the grid has finished with the edit. The row is tested again
        // inside, because the lines may have changed by then.
        mshgDS->afterEditTaken([this, row] {
            if (row < m_ds.rows())
                m_ds.setCurrentCell(row, D::Number);
        });
        return;
    }
    if (col == D::Number) {
        if (text != m_editOld) {
            // Reached for a changed text alone, so opening a number cell and leaving it does not
            // mark the lines as changed.
            normlib::ApplyDSQuantity(m_ds, row, text);
            m_dsChanged = true;
        }
        // On the last line there is no next code cell, and the cursor stays.
        if (row + 1 < m_ds.rows())
            mshgDS->afterEditTaken([this, row] {
                if (row + 1 < m_ds.rows())
                    m_ds.setCurrentCell(row + 1, D::Code);
            });
    }
}

// Prepares the find dialog for the list's current column. Column 2 gives find column 2 and price
// column 4; column 5 gives 5 for both; a column outside 1 to 7 gives find column 1 and price
// column 4. The caller owns the dialog through the unique_ptr; deleting it also takes it off this
// window's list of children.
std::unique_ptr<frmManagerDE_Find> frmManagerDE::MakeFindDialog()
{
    auto dialog = std::make_unique<frmManagerDE_Find>(this);
    const int c = m_list.col();
    const bool priceLike = c >= 1 && c <= 7;
    const int findCol = priceLike ? c : 1;
    const int priceCol = priceLike ? (c <= 3 ? 4 : c) : 4;
    // The grid and the columns first, then the captions.
    dialog->setProperty("GetMsg", QVariant::fromValue<QObject*>(m_listView));
    dialog->setProperty("GetCodeCol", 1);
    dialog->setProperty("GetNameCol", 2);
    dialog->setProperty("GetPriceCol", priceCol);
    dialog->setProperty("GetFindCol", findCol);
    dialog->setProperty("GetOptPriceCaption", m_list.rows() > 0 ? m_list.text(0, priceCol) : QString());
    dialog->setProperty("GetOptCodeCaption", QStringLiteral("定额号"));
    dialog->setProperty("GetOptNameCaption", QStringLiteral("定额名称"));
    return dialog;
}

// Runs the dialog modally. It is destroyed on return, before the guard restores the parent for
// boxes, since locals go in reverse order.
void frmManagerDE::ShowFind()
{
    const BoxesOverThis boxes(this);
    std::unique_ptr<frmManagerDE_Find> dialog = MakeFindDialog();
    dialog->exec();
}

// Opens the system's explanation, trying the .CHM file first and the .htm file if that is not
// accepted. For a system code X these are X_SM.CHM and X_SM.htm. If neither is there, nothing
// happens.
void frmManagerDE::ShowExplanation()
{
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    if (!s || s->systemCode.isEmpty())
        return;
    std::optional<QString> path = normlib::HelpDocumentPath(m_in.appPath, s->systemCode + QStringLiteral("_SM.CHM"));
    if (!path)
        path = normlib::HelpDocumentPath(m_in.appPath, s->systemCode + QStringLiteral("_SM.htm"));
    if (path)
        sys::openUrl(QUrl::fromLocalFile(*path));
}

// Scrolls the list to the first match the search returns and leaves the current norm alone, so
// typing in the box raises no question about unsaved lines. The search mode is 2 on Enter and 1
// while typing.
void frmManagerDE::QuickSearch(const QString& text, bool enter)
{
    if (text.isEmpty() || m_list.rows() < 2)
        return;
    const int col = normlib::QuickSearchColumn(text, m_list.col());
    const int row = modForDE::LocateInGrid(text, m_list, col, enter ? 2 : 1, 1, m_list.rows() - 1);
    if (row >= 1)
        m_listView->setTopRow(row);
}

void frmManagerDE::barDE_ToolKeyUp(const QString& key, int keyCode)
{
    // The box's own text: the bar's copy of it may not have followed the key yet.
    if (key == QStringLiteral("DE_FindTxt"))
        QuickSearch(m_findBox ? m_findBox->text() : m_bar->text(key), keyCode == 13);
}

// Escape reaches this point when the focused widget did not use it itself, as an open cell editor
// does. closeEvent can still refuse the close.
void frmManagerDE::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ---- Prices typed into the list, price-table files, another region's prices, deletion

namespace {

const QString kNotAPriceTable = QStringLiteral("非价目表文件!");

// Relies on the price columns lying side by side from CorePrice to JFPrice; a column inserted
// between them would become editable as a price.
bool isListPriceColumn(int col)
{
    return col >= C::CorePrice && col <= C::JFPrice;
}

}  // namespace

// The tool's check mark is the one record of this mode, so there is no separate flag to keep in
// step.
bool frmManagerDE::priceBrowsing() const
{
    return m_bar->isChecked(QStringLiteral("DJ_BrowDJ"));
}

// Switches the list between looking and typing. Edit triggers alone would not be enough to limit
// typing to prices; listBeforeEdit still decides cell by cell.
void frmManagerDE::setPriceBrowsing(bool on)
{
    m_bar->setChecked(QStringLiteral("DJ_BrowDJ"), on);
    // Marked, the list selects single cells and takes typed prices; unmarked, whole rows.
    m_list.setEditable(on);
    m_listView->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    m_listView->setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                         QAbstractItemView::EditKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
}

// An edit may begin when browsing is on, the cell lies in a price column that is not hidden by a
// width of 0, and the row's type allows typed prices. The old text is then kept for listAfterEdit.
void frmManagerDE::listBeforeEdit(grid::EditEvent* e)
{
    const bool editable = priceBrowsing() && e->row >= 1 && e->row < m_list.rows() && isListPriceColumn(e->col) &&
                          m_list.colWidth(e->col) > 0 &&
                          normlib::ListPricesEditable(checked::leadingIntegerOr<int>(m_list.text(e->row, C::Type), 0));
    if (!editable) {
        e->cancel = true;
        return;
    }
    m_listEditOld = m_list.text(e->row, e->col);
}

void frmManagerDE::listAfterEdit(int row, int col)
{
    const BoxesOverThis boxes(this);
    if (row < 1 || row >= m_list.rows() || !isListPriceColumn(col))
        return;
    // Typed means that a key was pressed in the editor or that the text differs. The mark is
    // cleared right after this, before the early returns, so it does not carry over to the next
    // edit of the row.
    const bool typed = m_list.rowData(row).toInt() == 1 || m_list.text(row, col) != m_listEditOld;
    m_list.setRowData(row, 0);
    if (!typed)
        return;
    if (!normlib::ListPriceOf(m_list.text(row, col))) {
        ui::MsgBox(QStringLiteral("“%1”不是有效的价格。").arg(m_list.text(row, col)), ui::Buttons::Ok, ui::Icon::Warning,
                   ui::kShortTitle);
        // An unreadable price goes back to the old text here, and the row is not stored.
        m_list.setText(row, col, m_listEditOld);
        return;
    }
    SaveDMPrice(row);
}

// Stores the five prices of a list row for the current region, then shows what the database holds.
// Since the display is read back, a failed write does not leave the typed value standing as if it
// had been stored.
void frmManagerDE::SaveDMPrice(int row)
{
    if (!m_manager || !m_manager->current() || row < 1 || row >= m_list.rows())
        return;
    const qint64 id = checked::leadingIntegerOr<qint64>(m_list.text(row, C::Id), 0);
    if (id < 1 || !normlib::ListPricesEditable(checked::leadingIntegerOr<int>(m_list.text(row, C::Type), 0)))
        return;
    const normlib::RegionRecord& region = m_manager->region();
    // The row shows what is stored, whatever becomes of the write.
    const auto showStored = [&] {
        // Remains empty when the read fails or there is no stored row, and the price cells are
        // then cleared.
        std::optional<QStringList> stored;
        try {
            stored = normlib::StoredDMPrices(m_manager->normConnection(), region, id);
        } catch (const std::exception&) {
        }
        for (int k = 0; k < 5; ++k)
            m_list.setText(row, C::CorePrice + k, stored ? stored->at(k) : QString());
        // The price panel repeats the current norm's prices and is kept in step. It has four rows,
        // so the fifth price appears in the list alone.
        if (row == m_list.row())
            for (int k = 0; k < 4; ++k) {
                const QString text = m_list.text(row, C::CorePrice + k);
                m_price.setText(k, 1, text.isEmpty() ? QString()
                                                     : modFuction::FormatNumber(checked::leadingNumberOf(text),
                                                                                QStringLiteral("0.00")));
            }
    };
    double values[5] = {0, 0, 0, 0, 0};
    // The row is stored as a whole, so the cells that were not edited are checked too. One
    // unreadable cell stops the write and brings back the stored row.
    for (int k = 0; k < 5; ++k) {
        const std::optional<double> v = normlib::ListPriceOf(m_list.text(row, C::CorePrice + k));
        if (!v) {
            ui::MsgBox(QStringLiteral("“%1”不是有效的价格。").arg(m_list.text(row, C::CorePrice + k)), ui::Buttons::Ok,
                       ui::Icon::Warning, ui::kShortTitle);
            showStored();
            return;
        }
        values[k] = *v;
    }
    try {
        normlib::SaveDMPrice(m_manager->normConnection(), region, id, {values[0], values[1], values[2], values[3], values[4]});
    } catch (const std::exception& e) {
        ui::Warning(QStringLiteral("定额价格未能保存：%1").arg(errorDescription(e)));
    }
    showStored();
}

// Deletes the current norm after one question, or two when conversions would go with it. The type
// decides first: items of a refused type end with a message before anything is asked.
void frmManagerDE::DelDE()
{
    if (!m_manager || !m_manager->current())
        return;
    const int r = m_list.row();
    if (r < 1 || r >= m_list.rows())
        return;
    const qint64 id = checked::leadingIntegerOr<qint64>(m_list.text(r, C::Id), 0);
    const int type = checked::leadingIntegerOr<int>(m_list.text(r, C::Type), 0);
    const normlib::NormDeletion rule = normlib::DeletionOfType(type);
    if (rule == normlib::NormDeletion::Refused) {
        ui::MsgBox(QStringLiteral("系统内容无法删除！"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return;
    }
    if (!ui::AskYesNo(QStringLiteral("确信删除此项目？"), ui::kShortTitle))
        return;
    normlib::DeletedNorms deleted;
    try {
        // Operands run from left to right, so the second question appears when the type carries
        // conversions and at least one is found. The lookup is a query of its own and therefore
        // stands inside the try.
        if (rule == normlib::NormDeletion::WithConversions && !normlib::ConversionsOf(m_manager->normConnection(), id).isEmpty() &&
            ui::MsgBox(QStringLiteral("删除该定额会将其带有的换算项一并删除，确信删除吗？"), ui::Buttons::YesNo, ui::Icon::Warning,
                       ui::kShortTitle) != ui::Answer::Yes)
            return;
        deleted = normlib::DeleteNorm(m_manager->normConnection(), id, type);
    } catch (const std::exception& e) {
        ui::Warning(QStringLiteral("定额未能删除，定额库未作改动：%1").arg(errorDescription(e)));
        return;
    }
    // The list follows: the deleted rows go, the renumbered conversions show their new codes,
    // the row above the deleted one becomes current. Lines of a deleted norm are not kept.
    QSet<qint64> gone(deleted.ids.begin(), deleted.ids.end());
    {
        grid::GridModel::BatchUpdate batch(m_list);
        // Runs from the bottom up: removing a row shifts those below it, which have been visited
        // already. With rows 5 and 6 to go, 6 is removed first and 5 keeps its number.
        for (int row = m_list.rows() - 1; row >= 1; --row) {
            const qint64 rowId = checked::leadingIntegerOr<qint64>(m_list.text(row, C::Id), 0);
            if (gone.contains(rowId)) {
                m_list.removeRows(row);
                continue;
            }
            for (const normlib::DeletedNorms::Renumbered& n : deleted.renumbered)
                if (n.id == rowId) {
                    m_list.setText(row, C::HSCode, QString::number(n.hsCode));
                    m_list.setText(row, C::DECode, n.deCode);
                }
        }
    }
    // Cleared before the cursor moves; otherwise the row change would ask about lines of a norm
    // that no longer exists.
    m_dsChanged = false;
    // Deleting row 5 selects row 4. Deleting row 1 gives 0, which is raised to 1 while norms are
    // left; with the heading alone both limits are 0.
    m_list.setCurrentCell(std::clamp(r - 1, m_list.rows() > 1 ? 1 : 0, m_list.rows() - 1), std::max(m_list.col(), 1));
    m_shownRow = -1;
    mshgDM_EnterCell();
}

// Creates the folder if needed, so the file dialogs have a place to open in. mkpath succeeds for a
// folder that exists; its result is not used, and the path is returned either way.
QString frmManagerDE::priceTableFolder() const
{
    const QString folder = QDir(m_in.appPath).filePath(QStringLiteral("价目表文件"));
    QDir().mkpath(folder);
    return folder;
}

// Proposes saveName inside the price table folder. filterName serves twice, as the suffix added to
// a name without one and to choose the title. The path is empty when the dialog is cancelled.
QString frmManagerDE::GetSaveDig(const QString& saveName, const QString& filterName)
{
    ui::SaveOptions options;
    options.confirmOverwrite = false;  // SaveDJ asks itself
    options.defaultSuffix = filterName;
    const QString title =
        (filterName == QStringLiteral("DJ") ? QStringLiteral("价目表文件") : QStringLiteral("定额文件")) + QStringLiteral("另存");
    return ui::getSaveFileName(title, QDir(priceTableFolder()).filePath(saveName), QString(), options);
}

// Reads the prices before asking about an existing file, so a failed query cannot cost the user
// the old file.
void frmManagerDE::SaveDJ(const QString& path)
{
    if (!m_manager || !m_manager->current() || path.isEmpty())
        return;
    QVector<double> prices;
    try {
        prices = normlib::RegionDJPrices(m_manager->normConnection(), m_manager->region());
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
        return;
    }
    if (QFileInfo::exists(path) && !ui::AskYesNo(QStringLiteral("文件已存在，是否覆盖？"), ui::kShortTitle))
        return;
    QString error;
    if (!normlib::WriteDJFile(path, prices, &error))
        ui::Warning(QStringLiteral("价目表文件“%1”未能写入：%2").arg(QDir::toNativeSeparators(path), error));
}

// Replaces the region's prices with those of a file. The file is read completely and checked
// before the database is written, and both questions come before that.
void frmManagerDE::LoadDJ(const QString& path)
{
    if (!m_manager || !m_manager->current() || path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (!dropConsumptionChanges())
        return;
    if (!ui::AskYesNo(QStringLiteral("是否要覆盖现有地区价目表？"), ui::kShortTitle))
        return;
    QVector<double> prices;
    switch (normlib::ReadDJFile(path, &prices)) {
    case normlib::DJRead::Ok: break;
    // The file was there when the method began; if it has gone since, the load ends without a
    // message.
    case normlib::DJRead::Missing: return;
    case normlib::DJRead::NotAFile:
        ui::MsgBox(QStringLiteral("“%1”不是价目表文件，而是一个文件夹。").arg(QDir::toNativeSeparators(path)), ui::Buttons::Ok,
                   ui::Icon::Critical, ui::kShortTitle);
        return;
    case normlib::DJRead::Unreadable:
        ui::MsgBox(QStringLiteral("无法读取价目表文件“%1”。").arg(QDir::toNativeSeparators(path)), ui::Buttons::Ok,
                   ui::Icon::Critical, ui::kShortTitle);
        return;
    case normlib::DJRead::NotPriceTable:
        ui::MsgBox(kNotAPriceTable, ui::Buttons::Ok, ui::Icon::Critical, ui::kShortTitle);
        return;
    }
    try {
        normlib::LoadDJPrices(m_manager->normConnection(), m_manager->region(), prices);
    } catch (const std::exception& e) {
        ui::Warning(QStringLiteral("价目表未能调入，定额库未作改动：%1").arg(errorDescription(e)));
        return;
    }
    FillDMToVsg();
    RefreshStatus();
}

// Copies another region's norm prices over those of the current one. The source is looked up and
// tested first, so the user is not asked to give up changes for a copy that cannot take place.
void frmManagerDE::CallDJ(const QString& sourceCoreCode)
{
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    if (!s)
        return;
    std::optional<normlib::RegionRecord> source;
    bool empty = true;
    try {
        source = normlib::LookUpCore(m_bill, s->dqTabe, sourceCoreCode);
        // The first test keeps the second from dereferencing an empty source. For the same reason
        // *source can be used in the copy below: empty is false just when the source was found and
        // has prices.
        empty = !source || !normlib::RegionHasNormPrices(m_manager->normConnection(), *source);
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
        return;
    }
    if (empty) {
        ui::MsgBox(QStringLiteral("调用地区价目表为空！"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return;
    }
    if (!dropConsumptionChanges())
        return;
    if (!ui::AskYesNo(QStringLiteral("是否覆盖现有价目表？"), ui::kShortTitle))
        return;
    try {
        normlib::CopyRegionPrices(m_manager->normConnection(), *source, m_manager->region());
    } catch (const std::exception& e) {
        ui::Warning(QStringLiteral("价目表未能调用，定额库未作改动：%1").arg(errorDescription(e)));
        return;
    }
    FillDMToVsg();
    RefreshStatus();
}

// Gives code and display name of the regions with norm prices, without the current one, which
// would be copied onto itself. The outline is shown by two spaces a level, so a region at level 2
// is indented by four.
QList<std::pair<QString, QString>> frmManagerDE::copySourceRegions()
{
    QList<std::pair<QString, QString>> regions;
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    if (!s)
        return regions;
    grid::GridModel listed;
    try {
        normlib::FillPricedRegions(m_bill, m_manager->normConnection(), listed, s->dqTabe, QStringLiteral("D_DMDJ"));
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
        return regions;
    }
    for (int r = 0; r < listed.rows(); ++r)
        if (listed.text(r, 2) != coreCode())
            regions.push_back({listed.text(r, 2), QString(listed.outlineLevel(r) * 2, QLatin1Char(' ')) + listed.text(r, 1)});
    return regions;
}

// Lets the user pick one of those regions and returns its code, or an empty string when there is
// none to offer or the dialog is cancelled. The dialog lives on the stack and owns the widgets
// made here.
QString frmManagerDE::chooseCopySource()
{
    const QList<std::pair<QString, QString>> regions = copySourceRegions();
    if (regions.isEmpty()) {
        ui::MsgBox(QStringLiteral("本定额体系没有其他带价目表的地区。"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return {};
    }
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("CopyRegionPrices"));
    dialog.setWindowTitle(QStringLiteral("调用其他地区价目表"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("将所选地区的定额价格复制到当前地区（%1）：").arg(coreName()), &dialog));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("regions"));
    for (const auto& [code, name] : regions) {
        auto* item = new QListWidgetItem(name, list);
        // The code travels with the item as user data, so the choice does not depend on the
        // indented name, which need not be unique.
        item->setData(Qt::UserRole, code);
    }
    // Preselects the first region, so that OK works without a click in the list.
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    dialog.resize(px(5000), px(5000));
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return {};
    return list->currentItem()->data(Qt::UserRole).toString();
}

// ---- The region's price table exported (另存)

namespace {

const QString kExport = QStringLiteral("导出(&S)");
const QString kExportDone = QStringLiteral("完成");

}  // namespace

// Builds the panel for exporting the price table. It is a child of the window outside any layout
// and lies over the other contents; ShowJMBInfo fills, centres and shows it.
void frmManagerDE::buildExportPanel()
{
    picShowDJ = new QFrame(this);
    picShowDJ->setObjectName(QStringLiteral("picShowDJ"));
    picShowDJ->setFrameShape(QFrame::Panel);
    picShowDJ->setFrameShadow(QFrame::Raised);
    picShowDJ->setAutoFillBackground(true);
    picShowDJ->setLineWidth(2);
    vsgShow = new grid::GridWidget(&m_show, picShowDJ);
    vsgShow->setObjectName(QStringLiteral("vsgShow"));
    vsgShow->setWordWrap(true);
    vsgShow->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed);
    vsgShow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vsgShow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    normlib::FillJMBPanel(m_show, {});
    m_show.setEditable(true);
    // Only the region name, the publisher and the remark are typed.
    connect(vsgShow, &grid::GridWidget::beforeEdit, this,
            [](grid::EditEvent* e) { e->cancel = e->col != 1 || !normlib::JMBRowEditable(e->row); });
    connect(vsgShow, &grid::GridWidget::afterEdit, this, [this](int row, int) {
        // Row 7 is the remark. Its text is put in order by RestoreJMBRemark after each edit of
        // that row.
        if (row == 7)
            normlib::RestoreJMBRemark(m_show);
    });
    // Not added to the layout below: ShowJMBInfo sets it over the right end of the folder's row.
    cmdOpen = new QPushButton(QStringLiteral("..."), picShowDJ);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen->setToolTip(QStringLiteral("价目表存盘路径"));
    cmdOut = new QPushButton(kExport, picShowDJ);
    cmdOut->setObjectName(QStringLiteral("cmdOut"));
    cmdCancelJMB = new QPushButton(QStringLiteral("取消"), picShowDJ);
    cmdCancelJMB->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOut, &QPushButton::clicked, this, [this] { cmdOut_Click(); });
    connect(cmdCancelJMB, &QPushButton::clicked, this, [this] { cmdCancelJMB_Click(); });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
    auto* layout = new QVBoxLayout(picShowDJ);
    layout->setContentsMargins(px(90), px(90), px(90), px(90));
    layout->addWidget(vsgShow, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOut);
    buttons->addWidget(cmdCancelJMB);
    layout->addLayout(buttons);
    picShowDJ->resize(px(5400), px(4560));
    picShowDJ->hide();
}

bool frmManagerDE::jmbPanelShown() const
{
    return picShowDJ && !picShowDJ->isHidden();
}

// Opens the export panel with values for the current system and region. Fields not set here, such
// as the publisher, start with their defaults and are typed by the user; cmdOut_Click insists on
// the region name and the publisher.
void frmManagerDE::ShowJMBInfo()
{
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    if (!s)
        return;
    normlib::JMBInfo info;
    info.kind = s->name + QStringLiteral("价目表");
    info.coreCode = coreCode();
    info.coreName = coreName();
    info.date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    // The folder is kept with a slash at its end, and cmdOpen_Click keeps to the same form.
    info.folder = priceTableFolder() + QLatin1Char('/');
    normlib::FillJMBPanel(m_show, info);
    m_show.setEditable(true);
    // The row heights are settled before the folder button is placed, because its position is
    // taken from the folder row's rectangle.
    for (int r = 0; r < m_show.rows(); ++r)
        vsgShow->resizeRowToContents(r);
    picShowDJ->move(std::max((width() - picShowDJ->width()) / 2, 0), std::max((height() - picShowDJ->height()) / 2, 0));
    picShowDJ->show();
    picShowDJ->raise();
    // The folder button stands at the end of the folder's row.
    const QRect folderRow = vsgShow->visualRect(vsgShow->tableModel()->indexOf(6, 1));
    if (folderRow.isValid()) {
        // The button is a square two pixels lower than the row: 22 for a row of 24, and not less
        // than 12.
        const int side = std::max(folderRow.height() - 2, 12);
        // visualRect counts from the grid's viewport, while the button is a child of the panel, so
        // the offsets of the grid and of its viewport are added.
        cmdOpen->setGeometry(vsgShow->x() + vsgShow->viewport()->x() + folderRow.right() - side,
                             vsgShow->y() + vsgShow->viewport()->y() + folderRow.top() + 1, side, side);
        cmdOpen->raise();
    }
    vsgShow->setFocus();
    m_show.setCurrentCell(3, 1);
}

// The text of the export button doubles as its state, so it has to be set back here; otherwise the
// next opening would begin with a button that just closes the panel.
void frmManagerDE::cmdCancelJMB_Click()
{
    cmdOut->setText(kExport);
    picShowDJ->hide();
}

// The button works in two steps told apart by its text. As 导出 it checks the panel and writes the
// file; after a successful export it reads 完成, and the next click resets the text and closes the
// panel.
void frmManagerDE::cmdOut_Click()
{
    const BoxesOverThis boxes(this);
    if (cmdOut->text() == kExportDone) {
        cmdOut->setText(kExport);
        picShowDJ->hide();
        return;
    }
    // What is typed goes in before it is read.
    if (vsgShow->isEditing())
        vsgShow->setFocus();
    const normlib::JMBInfo info = normlib::JMBPanelValues(m_show);
    if (info.coreName.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("请填写地区名称！"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return;
    }
    if (info.publisher.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("请填写发布人！"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return;
    }
    SaveJMBFile();
}

void frmManagerDE::cmdOpen_Click()
{
    const BoxesOverThis boxes(this);
    const QString folder = ui::getExistingDirectory(QStringLiteral("价目表存盘路径"), m_show.text(6, 1));
    if (folder.isEmpty())
        return;
    // Adds a slash where one is missing: D:/out becomes D:/out/, while a drive root such as D:/
    // stays as it is. Cancelling the dialog leaves the folder unchanged.
    m_show.setText(6, 1, folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// Builds the export table, asks before replacing a file and writes it. Each way out before the end
// leaves the button at 导出, so the user can change the panel and try again.
void frmManagerDE::SaveJMBFile()
{
    const BoxesOverThis boxes(this);
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    if (!s)
        return;
    const normlib::JMBInfo info = normlib::JMBPanelValues(m_show);
    try {
        // Built before the question about an existing file, so a failed query leaves that file
        // alone and asks nothing.
        normlib::BuildJMBTable(m_djTable, m_manager->normConnection(), *s, m_manager->region(), info);
    } catch (const std::exception& e) {
        ui::Warning(QStringLiteral("价目表未能导出：%1").arg(errorDescription(e)), ui::kShortTitle);
        return;
    }
    // The file is named after the window's region, whatever the panel's name reads.
    const QString path = normlib::JMBFilePath(info.folder, s->name, coreName());
    if (QFileInfo::exists(path) &&
        ui::MsgBox(QDir::toNativeSeparators(path) + QStringLiteral(" 已经存在，是否覆盖？"), ui::Buttons::YesNo, ui::Icon::None,
                   ui::kShortTitle) != ui::Answer::Yes)
        return;
    QString error;
    if (!normlib::WriteJMBFile(m_djTable, path, &error)) {
        ui::Warning(QStringLiteral("价目表文件“%1”未能写入：%2").arg(QDir::toNativeSeparators(path), error), ui::kShortTitle);
        return;
    }
    // Set after a complete write, and read by cmdOut_Click as the sign that the export is done.
    cmdOut->setText(kExportDone);
}

// Refills the list and returns to the norm that was current, found by its ID, with its row
// scrolled to the top. If that norm is no longer listed, the list stays where the refill put it.
void frmManagerDE::refillKeepingRow()
{
    const int r = m_list.row();
    const QString id = r >= 1 && r < m_list.rows() ? m_list.text(r, C::Id) : QString();
    FillDMToVsg();
    if (id.isEmpty())
        return;
    for (int row = 1; row < m_list.rows(); ++row)
        if (m_list.text(row, C::Id) == id) {
            m_list.setCurrentCell(row, std::max(m_list.col(), 1));
            m_listView->setTopRow(row);
            // Called directly because selecting a row that is already current signals no change.
            mshgDM_EnterCell();
            break;
        }
}

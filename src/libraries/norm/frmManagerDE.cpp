#include "libraries/norm/frmManagerDE.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

#include "editor/lookup/NormBrowser.h"
#include "editor/lookup/NormDetails.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/data/NormList.h"
#include "platform/grid/GridWidget.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "startup/StartupState.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

namespace {

namespace C = normlib::DMGridColumns;

const QString kCaption = QStringLiteral("定额库管理");
const QString kLoadFailed = QStringLiteral("未成功加载定额库!");
const QString kNoSystems = QStringLiteral("没有可用的定额体系。");
constexpr int kTwipsPerPixel = 15;
constexpr int kListHeightWithPanel = 6630;  // twips
constexpr int kInfoHeight = 2055;           // twips

frmManagerDE::RightBandMaker& rightBandMaker()
{
    static frmManagerDE::RightBandMaker maker;
    return maker;
}

ui::ToolDef tool(const QString& key, const QString& caption, const QString& hint = {}, bool enabled = false)
{
    ui::ToolDef t;
    t.key = key;
    t.caption = caption;
    t.hint = hint;
    t.enabled = enabled;
    return t;
}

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

}  // namespace

frmManagerDE::Inputs frmManagerDE::ActiveUnitWorkInputs()
{
    Inputs in;
    in.appPath = modStart::AppFolders.AppPath;
    in.dataFolder = !modStart::AppFolders.SysDataPath.isEmpty()
                        ? modStart::AppFolders.SysDataPath
                        : QDir(in.appPath).filePath(QStringLiteral("SysData"));
    in.password = modStart::DatabasePassword;
    const int slot = modMDI::activeEditorSlot();
    if (slot >= 1 && slot <= PrjWindows.count() && PrjWindows[slot].inUse()) {
        // The unit work's region (its system's base region when it has none) and main system.
        in.deIndex = PrjWindows[slot].MainSystem();
        in.coreCode = PrjWindows[slot].RegionCode;
    }
    return in;
}

void frmManagerDE::setRightBandMaker(RightBandMaker maker)
{
    rightBandMaker() = std::move(maker);
}

frmManagerDE::frmManagerDE() : frmManagerDE(ActiveUnitWorkInputs())
{
    load();
}

frmManagerDE::frmManagerDE(Inputs inputs, QWidget* parent) : QMainWindow(parent), m_in(std::move(inputs))
{
    setObjectName(QStringLiteral("frmManagerDE"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildPanels();
    buildBar();
    normlib::InitDMGrid(m_list, QString());
    normlib::InitDSGrid(m_ds, 1, QString(), QString());
    lookup::FillInformation(m_info, {});
    lookup::LayOutMoreConversions(m_hm);
    // 12120 by 8595 twips.
    setMinimumSize(12120 / kTwipsPerPixel, 8595 / kTwipsPerPixel);
}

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

int frmManagerDE::px(int twips) const
{
    return twips / kTwipsPerPixel;
}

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
    ui::ToolDef findText = tool(QStringLiteral("DE_FindTxt"), QString());
    findText.kind = ui::ToolKind::TextBox;
    ui::ToolDef cj = tool(QStringLiteral("CJ_CJ"), QStringLiteral("材机库"));
    cj.subBand = QStringLiteral("popmnuCJ");

    BandDef main{QStringLiteral("mnuManagerDE"), BandKind::ToolBar, QStringLiteral("mnuManagerDE"), {}};
    main.tools = {showView,
                  dataPanel,
                  menuTool(QStringLiteral("DE_ShowKind"), QStringLiteral("查看"), QStringLiteral("popmnuShow")),
                  findLabel,
                  findText,
                  separator(),
                  tool(QStringLiteral("DE_Print"), QStringLiteral("打印")),
                  tool(QStringLiteral("DE_Modify"), QStringLiteral("修改")),
                  menuTool(QStringLiteral("DE_Add"), QStringLiteral("添加"), QStringLiteral("popmnuAdd")),
                  menuTool(QStringLiteral("Wizard"), QStringLiteral("维护"), QStringLiteral("popmnuWizard")),
                  tool(QStringLiteral("DE_Del"), QStringLiteral("删除"), QStringLiteral("删除定额项")),
                  separator(),
                  tool(QStringLiteral("DJ_Produce"), QStringLiteral("生成"), QStringLiteral("生成地区价目表")),
                  tool(QStringLiteral("DJ_CallDJ"), QStringLiteral("调用"), QStringLiteral("价目表调用")),
                  tool(QStringLiteral("DJ_SaveAs"), QStringLiteral("另存"), QStringLiteral("价目表另存")),
                  separator(),
                  tool(QStringLiteral("Find_Find"), QStringLiteral("查找")),
                  cj,
                  separator(),
                  tool(QStringLiteral("Find_SM"), QStringLiteral("说明")),
                  tool(QStringLiteral("DJ_Help"), QStringLiteral("帮助")),
                  tool(QStringLiteral("DE_Unload"), QStringLiteral("返回"), {}, true)};

    BandDef show{QStringLiteral("popmnuShow"), BandKind::Popup, QString(),
                 {tool(QStringLiteral("Show_DEHS"), QStringLiteral("显示定额及换算")),
                  tool(QStringLiteral("Show_DE"), QStringLiteral("只显示定额")),
                  tool(QStringLiteral("Show_HS"), QStringLiteral("只显示换算")),
                  tool(QStringLiteral("Show_KW"), QStringLiteral("勘误定额")),
                  tool(QStringLiteral("Show_BC"), QStringLiteral("补充定额"))}};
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
    // Known to the handler, placed on no band the user sees.
    BandDef unplaced{QStringLiteral("popmnuUnplaced"), BandKind::Popup, QString(),
                     {tool(QStringLiteral("DJ_BrowDJ"), QStringLiteral("浏览"), QStringLiteral("浏览地区价目表")),
                      tool(QStringLiteral("DE_HM"), QStringLiteral("换算"))}};

    ui::ToolDef sideSlot;
    sideSlot.key = QStringLiteral("CJ_ShowView");
    sideSlot.kind = ui::ToolKind::Control;
    BandDef side{QStringLiteral("toolCJ"), BandKind::Docked, QString(), {sideSlot}, ui::DockArea::Left};
    side.visible = false;
    ui::ToolDef notesSlot;
    notesSlot.key = QStringLiteral("ShowSM");
    notesSlot.kind = ui::ToolKind::Control;
    BandDef notes{QStringLiteral("Band_SM"), BandKind::Docked, QStringLiteral("价目表说明"), {notesSlot},
                  ui::DockArea::Floating};
    notes.visible = false;
    BandDef status{QStringLiteral("toolStatus"), BandKind::Status, QString(),
                   {label(QStringLiteral("Status_ChartName")), label(QStringLiteral("Status_DEName")),
                    label(QStringLiteral("Status_CoreName"))}};

    m_bar->build({show, add, wizard, materials, unplaced, main, side, notes, status});
    connect(m_bar, &ui::CommandBars::toolClick, this, [this](const QString& key) { barDE_ToolClick(key); });
}

void frmManagerDE::buildPanels()
{
    picDM = new QWidget(this);
    picDM->setObjectName(QStringLiteral("picDM"));
    auto* layout = new QVBoxLayout(picDM);
    layout->setContentsMargins(1, 1, 0, 1);
    hsbWork = new QSplitter(Qt::Vertical, picDM);
    hsbWork->setObjectName(QStringLiteral("hsbWork"));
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
    mshgDS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsgDEInFo = new grid::GridWidget(&m_info, picInfo);
    vsgDEInFo->setObjectName(QStringLiteral("vsgDEInFo"));
    vsgDEInFo->setWordWrap(true);
    vsgDEInFo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsgDEInFo->setFixedHeight(px(kInfoHeight));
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
    picFindHM->resize(px(5200), px(1900));
    picFindHM->hide();
    hsbWork->addWidget(picInfo);
    picInfo->hide();
    setCentralWidget(picDM);

    connect(m_listView, &grid::GridWidget::rowColChange, this, [this](int row, int) {
        if (row != m_shownRow)
            mshgDM_EnterCell();
    });
    connect(vsgDEInFo, &QAbstractItemView::doubleClicked, this, [this] { vsgDEInFo_DblClick(); });
}

bool frmManagerDE::load()
{
    // Every load sets the state up afresh.
    if (m_manager)
        m_manager->unload();
    m_manager.reset();
    m_bill.close();
    m_tome = 1;
    m_chartName.clear();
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
    prepareRightBand();
    loadHelpTable();
    FillDMToVsg();
    RefreshStatus();
    return true;
}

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
}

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

void frmManagerDE::FillDMToVsg()
{
    if (!m_manager || !m_manager->current())
        return;
    try {
        normlib::FillDMToVsg(m_list, m_manager->normConnection(), m_manager->region(), m_helpLoaded ? &m_help : nullptr);
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
    }
    m_shownRow = -1;
    mshgDM_EnterCell();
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
    m_tome = 1;
    m_chartName.clear();
    applySystemFlags();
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
    m_bar->setCaption(QStringLiteral("Status_ChartName"), m_chartName);
    m_bar->setCaption(QStringLiteral("Status_DEName"), name);
    m_bar->setCaption(QStringLiteral("Status_CoreName"), coreName());
    setWindowTitle(s ? kCaption + QStringLiteral(" - [") + name + QStringLiteral("] - [") + coreName() + QStringLiteral("]")
                     : kCaption);
}

QString frmManagerDE::statusText(const QString& pane) const
{
    return m_bar->caption(pane);
}

bool frmManagerDE::lowerPanelShown() const
{
    return !picInfo->isHidden();
}

bool frmManagerDE::moreConversionsShown() const
{
    return !picFindHM->isHidden();
}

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

void frmManagerDE::fillConsumption()
{
    const int r = m_list.row();
    const normlib::SystemRecord* s = m_manager ? m_manager->current() : nullptr;
    if (!s || r < 1 || r >= m_list.rows()) {
        normlib::InitDSGrid(m_ds, 1, coreName(), s ? s->codeName : QString());
        return;
    }
    const auto number = [&](int col) { return checked::leadingIntegerOr<long long>(m_list.text(r, col), 0); };
    try {
        normlib::FillDSToVsg(m_ds, m_manager->normConnection(), number(C::Id), number(C::GLDMID),
                             static_cast<int>(number(C::Type)), m_manager->region(), s->codeName);
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
    }
}

void frmManagerDE::mshgDM_EnterCell()
{
    const int r = m_list.row();
    m_shownRow = r;
    fillConsumption();
    ShowDEInfo(r >= 1 && r < m_list.rows() ? checked::leadingIntegerOr<qint64>(m_list.text(r, C::Id), 0) : 0);
    picFindHM->hide();
}

void frmManagerDE::ShowDEInfo(qint64 id)
{
    lookup::FillInformation(m_info, lookup::HelpBlocks(m_helpLoaded ? &m_help : nullptr, id));
    if (m_info.rows() == 0)
        return;
    for (int r = 0; r < m_info.rows(); ++r)
        vsgDEInFo->resizeRowToContents(r);
}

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

void frmManagerDE::vsgDEInFo_DblClick()
{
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
    std::optional<QString> path;
    if (title == lookup::kErrata)
        path = normlib::HelpDocumentPath(m_in.appPath, target, true);
    else if (title == lookup::kSupplementBasis && !target.isEmpty())
        path = normlib::HelpDocumentPath(m_in.appPath, target);
    // Only a document that exists inside SysFile/HelpSM and cannot run is handed to the desktop.
    if (path)
        sys::openUrl(QUrl::fromLocalFile(*path));
}

void frmManagerDE::barDE_ToolClick(const QString& key)
{
    if (key == QStringLiteral("DE_DS")) {
        if (m_bar->isChecked(key)) {
            m_bar->setChecked(key, false);
            ShowDSPanel(0);
        } else {
            m_bar->setChecked(key, true);
            ShowDSPanel(1);
            if (m_list.row() <= 1 && m_list.rows() > 1) {
                m_list.setCurrentCell(1, std::max(m_list.col(), 1));
                mshgDM_EnterCell();
            }
        }
    } else if (key == QStringLiteral("DE_Unload")) {
        close();
    }
    // Every other tool waits for its command; those tools are disabled.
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

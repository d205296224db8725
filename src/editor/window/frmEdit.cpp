#include "editor/window/frmEdit.h"
#include "editor/window/ReportsTab.h"

#include "editor/commands/CellEditHooks.h"
#include "editor/commands/InfoGridEdits.h"
#include "editor/commands/MarkerRows.h"
#include "editor/entry/CodeEntry.h"
#include "editor/entry/EntryCore.h"
#include "editor/materials/MarketPriceFiles.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/commands/RowCommands.h"
#include "editor/commands/UndoHistory.h"
#include "editor/fees/FeeTab.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/pricing/SheetRecalc.h"
#include "editor/sheets/AutoSave.h"
#include "editor/sheets/BakPro.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/window/BorrowedNormsPart.h"
#include "editor/window/CellEditPart.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/DerivedPagesPart.h"
#include "editor/window/EditorTabBars.h"
#include "editor/sheets/InfoGrid.h"
#include "editor/sheets/SaveAs.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkDocuments.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/FeeTabPart.h"
#include "editor/window/MaterialsTabPart.h"
#include "editor/window/MeasuresPart.h"
#include "editor/window/NormFollowUpsPart.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/PricingPart.h"
#include "editor/window/SheetCommandsPart.h"
#include "editor/window/SheetEventsPart.h"
#include "editor/window/SheetRowsPart.h"
#include "editor/window/SheetSortPart.h"
#include "editor/window/TabSwitchPart.h"
#include "editor/window/TabToolsPart.h"
#include "editor/commands/SheetKeys.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/frmProcess.h"
#include "storage/PrjWindowInfo.h"
#include "storage/UnitWorkLabel.h"
#include "storage/modMDI.h"
#include "editor/window/UnitWorkInfoPart.h"
#include "editor/window/RowEntryPart.h"
#include "editor/window/AuxDialogsPart.h"

#include <QCloseEvent>
#include <QDate>
#include <QLocale>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QStringList kTabCaptions = {QStringLiteral("工程信息"), QStringLiteral("分部分项"), QStringLiteral("措施项目"),
                                  QStringLiteral("其他项目"), QStringLiteral("材机汇总"), QStringLiteral("费用汇总"),
                                  QStringLiteral("报表输出")};

// The main window's edit tools that the sheet tabs enable.
const QStringList kEditTools = {QStringLiteral("miEAdd"),   QStringLiteral("miEInsert"), QStringLiteral("miEDelete"),
                                QStringLiteral("miECut"),   QStringLiteral("miECopy"),   QStringLiteral("miEPaste"),
                                QStringLiteral("miEUndo"),  QStringLiteral("miERedo"),   QStringLiteral("NodeOpen"),
                                QStringLiteral("NodeClose"), QStringLiteral("miEFind"),  QStringLiteral("miEAnalyz")};

const QString kSaveQuestion = QStringLiteral("是否保存所做的修改！");

// Whether the main window has an action for a command yet.
bool commandAvailable(const QString& key)
{
    const auto& available = editor::environment().commandAvailable;
    return !available || available(key);
}

void setMainToolEnabled(const QString& key, bool on)
{
    if (ui::CommandBars* bars = editor::mainBars())
        bars->setEnabled(key, on && commandAvailable(key));
}

}  // namespace

// ---- construction and loading -------------------------------------------------------------

frmEdit::frmEdit(int slot, QWidget* parent) : QWidget(parent), m_slot(slot)
{
    setObjectName(QStringLiteral("frmEdit"));
    setAttribute(Qt::WA_DeleteOnClose);
    // An editor fills the main window: the guide bands are docked only beside a maximised one.
    setWindowState(Qt::WindowMaximized);
    setGet_mFormTag(QString::number(slot));
    m_parts = std::make_unique<EditorParts>(*this);
    m_undo = std::make_unique<editor::UndoHistory>([this] { return isLoaded() ? slotRecord().UndoFolder : QString(); });
    if (slot < 1 || slot > PrjWindows.count() || !PrjWindows[slot].inUse())
        return;

    m_pages = std::make_unique<UnitWorkPages>(PrjWindows[slot], editor::mainConnection());
    m_saver = std::make_unique<UnitWorkSaver>(*m_pages, this);
    m_entry = std::make_unique<editor::EntryCore>(*m_pages, m_region);
    m_entry->currentGridIndex = [this] { return Tab() + 1; };
    m_parts->codeEditor().setUpCodeEntry();
    m_parts->materialsTab().makeMaterialsGrid();
    m_autoSave = std::make_unique<AutoSave>(AutoSave::Hooks{
        [] { return editor::now(); },
        [this] { return slotRecord().NeedSave == -1; },
        [](const QString& tip, int picture) {
            ui::frmProcess& progress = ui::frmProcess::instance();
            if (!progress.SetTip(tip, picture))
                return false;
            if (!tip.isEmpty())
                modFuction::SetFormTopmost(&progress);
            return true;
        },
        // A tick that finds a save of this window running leaves the work to it.
        [this] { return isInSave() || BakPro(true, false, true); },
        [](int milliseconds) { editor::wait(milliseconds); },
    });
    TimeAutoBak = new QTimer(this);
    TimeAutoBak->setInterval(AutoSave::kTickMilliseconds);
    connect(TimeAutoBak, &QTimer::timeout, this, &frmEdit::TimeAutoBak_Timer);
    m_pricing = std::make_unique<pricing::SheetPricing>([this] {
        const PrjWindowInfo& slot = slotRecord();
        return pricing::UnitWorkFacts{slot.PricingMode, slot.DWKind(), mlMainSystemID, m_pages->billSpec(),
                                      slot.WorkFolder};
    });
    m_entry->hooks.TotalCurrentPrice = [this](grid::GridModel& grid, int row) { m_parts->pricingPart().TotalCurrentPrice(grid, row); };
    m_entry->hooks.PriceAtUnitWorkPrices = [this](grid::GridModel& grid, int row) {
        m_parts->materialsTab().priceEnteredNorm(grid, row);
    };
    // A row entry has filled becomes a priced row through the cell-edit handler.
    m_entry->hooks.vsfEdit_AfterEdit = [this](int gridIndex, int row, int col) { m_parts->cellEdits().vsfEdit_AfterEdit(gridIndex, row, col); };
    m_parts->cellEdits().setUpCellEdits();
    m_parts->auxDialogs().setUpAuxDialogs();
    m_parts->pricingPart().wirePricing();

    buildWindow();
    m_parts->materialsTab().setUpMarketPrices();
    m_parts->codeEditor().buildCodeEditor();
    connectRowKeys();
    m_parts->sheetEvents().connectSheetEvents();
    m_parts->feeTabPart().setupFeeTab();
    Form_Load();
}

frmEdit::~frmEdit() = default;

void frmEdit::setGet_mFormTag(const QString& tag)
{
    m_formTag = tag;
    setProperty(modMDI::kTagProperty, tag);
}

PrjWindowInfo& frmEdit::slotRecord()
{
    return m_pages->slot();
}

qint32 frmEdit::Get_mlQDType() const
{
    return m_pages ? static_cast<qint32>(m_pages->billSpec()) : 0;
}

bool frmEdit::isInSave() const
{
    return m_refreshingForSave || (m_saver && m_saver->isInSave());
}

grid::GridModel* frmEdit::vsfEdit(int index)
{
    if (!m_pages || index < 0 || index >= EditorGrid::Count)
        return nullptr;
    return &m_pages->vsfEdit(index);
}

QWidget* frmEdit::buildPage(int tab, QWidget* content)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (tab < editor::kTabBarCount) {
        auto* bars = new ui::CommandBars(page);
        bars->build(editor::TabBarDefinitions(tab));
        if (auto* bar = qobject_cast<QToolBar*>(bars->bandWidget(editor::kMainBand))) {
            bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
            layout->addWidget(bar);
        }
        connect(bars, &ui::CommandBars::toolClick, this,
                [this, tab](const QString& key, const QString&, const QString&) { onBarToolClick(tab, key); });
        connect(bars, &ui::CommandBars::listChanged, this,
                [this, tab](const QString& key, int index) { onBarListChanged(tab, key, index); });
        m_bars[static_cast<size_t>(tab)] = bars;
        refreshToolStates(tab);
    }
    if (content)
        layout->addWidget(content, 1);
    else
        layout->addStretch(1);
    return page;
}

void frmEdit::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("stEdit"));
    m_tabs->setExpanding(false);
    for (const QString& caption : kTabCaptions)
        m_tabs->addTab(caption);
    layout->addWidget(m_tabs);

    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack, 1);

    for (int index = 0; index < EditorGrid::Count; ++index) {
        auto* view = new grid::GridWidget(&m_pages->vsfEdit(index));
        view->setObjectName(QStringLiteral("vsfEdit%1").arg(index));
        m_parts->cellEdits().connectCellEdits(index, view);
        if (index == EditorGrid::Materials)
            connect(view, &grid::GridWidget::afterEdit, this,
                    [this](int row, int col) { m_parts->materialsTab().onMaterialsAfterEdit(row, col); });
        connect(view, &grid::GridWidget::beforeEdit, this,
                [this, index](grid::EditEvent* event) { onBeforeEdit(index, event); });
        connect(view, &grid::GridWidget::keyDownEdit, this,
                [this, index](grid::KeyDownEvent* event) { onKeyDownEdit(index, event); });
        if (index == EditorGrid::SubItems || index == EditorGrid::Measures)
            connect(view, &grid::GridWidget::validateEdit, this,
                    [this, index](grid::EditEvent* event) { m_parts->sheetRows().onQuantityEdit(index, event); });
        m_views[static_cast<size_t>(index)] = view;
    }
    m_parts->materialsTab().connectMaterialsView();
    connectSheetMenus();
    m_parts->materialsTab().connectMarketPriceEvents();

    // Tab 0 holds the project-structure list (shown only by the structure-list commands) and the
    // information grid; tabs 1 to 5 each one grid; the reports tab is laid out by the reports.
    auto* info = new QWidget;
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->addWidget(m_views[EditorGrid::StructureList]);
    infoLayout->addWidget(m_views[EditorGrid::Info], 1);
    m_views[EditorGrid::StructureList]->hide();
    m_stack->addWidget(buildPage(InfoTab, info));
    for (int tab = SubItemTab; tab <= FeeTab; ++tab)
        m_stack->addWidget(buildPage(tab, m_views[static_cast<size_t>(tab + 1)]));
    m_reportsPage = new editor::ReportsTab;
    m_stack->addWidget(buildPage(ReportsTab, m_reportsPage));

    // The cover laid over the pages while a tab switch rebuilds them.
    fra = new QFrame(this);
    fra->setObjectName(QStringLiteral("fra"));
    fra->setAutoFillBackground(true);
    fra->hide();

    connect(m_tabs, &QTabBar::currentChanged, &m_parts->tabSwitch(), &TabSwitchPart::onTabChanged);
    m_parts->tabSwitch().installTabKeys();
}

void frmEdit::Form_Load()
{
    PrjWindowInfo& slot = slotRecord();
    setWindowTitle(QDir::toNativeSeparators(slot.FilePath()));
    InteractiveEntry = true;
    mlColorBill = QColor(231, 235, 239);
    mlColorCJ = QColor(214, 231, 255);
    modFuction::SetAmountFormat(static_cast<int>(editor::setting(editor::kSettingAmountFormat)));
    modFuction::SetNumberFormat(static_cast<int>(editor::setting(editor::kSettingQuantityDecimals)));
    m_pages->setProjectRoots(editor::projectRoots());

    m_pages->SetColLayout();
    // The roll-up keeps its cost list in the fee grid's caption cells of these columns: the
    // header goes on naming them.
    for (int col : {FeeColumns::Kind, FeeColumns::ColName})
        m_views[EditorGrid::Fees]->tableModel()->setHeaderCaption(
            col, m_pages->vsfEdit(EditorGrid::Fees).text(SheetColumns::HeaderRow, col));
    m_pages->applyPricingMode();
    if (m_pages->isNormMode()) {
        m_tabs->setTabVisible(MeasureTab, false);
        m_tabs->setTabText(SubItemTab, QStringLiteral("工程量输入"));
    }

    try {
        if (QFileInfo(slot.InfoFilePath()).isFile()) {
            m_pages->LoadDWInfo();
        } else {
            // Without an information file the grid has its rows, with no values.
            BuildInfoGrid(editor::mainConnection(), m_pages->vsfEdit(EditorGrid::Info));
            m_pages->SetDWInfoRows();
        }
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
    GetinfoFromDW();
    try {
        m_pages->LoadDWFile(slot.WorkFolder);
        showLoadedSheetView();
        showSheetSettings();
        // The sheets come priced as they were saved, under the settings saved with them.
        m_parts->pricingPart().takeSheetsAsPriced();
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }

    makeGridsEditable();
    // The tools whose commands depend on the loaded unit work (pricing mode, bill standard, ...).
    for (int tab = InfoTab; tab <= MaterialsTab; ++tab)
        refreshToolStates(tab);

    m_parts->derivedPages().watchPages();
    if (m_autoSave->start(static_cast<int>(editor::setting(editor::kSettingAutosaveMinutes))))
        TimeAutoBak->start();
    m_shownTab = m_tabs->currentIndex();
    m_parts->tabSwitch().placePage(m_shownTab);
    focusShownGrid();
}

// The main window's marks for the copy of the sub-item sheet that was loaded.
void frmEdit::showLoadedSheetView()
{
    ui::CommandBars* bars = editor::mainBars();
    if (!bars)
        return;
    const bool sorted = m_pages->isSortedView();
    bars->setChecked(QStringLiteral("miFFile"), !sorted);
    bars->setChecked(QStringLiteral("miFFileOrder1"), sorted);
    bars->setCaption(QStringLiteral("miStatusClass"), m_pages->sheetStatusText());
}

// LoadYSKind in both modes, LoadJJKind in bill mode: the sheet settings on the tab bars.
void frmEdit::showSheetSettings()
{
    ui::CommandBars* bar = m_bars[SubItemTab];
    const BudgetKindChoices kinds = m_pages->LoadYSKind();
    const QString kindTool = QStringLiteral("FBYSKind");
    {
        const QSignalBlocker quiet(bar);
        bar->clearList(kindTool);
        for (const auto& [caption, data] : kinds.entries)
            bar->addListItem(kindTool, caption, static_cast<qlonglong>(data));
        bar->setListIndex(kindTool, kinds.selected);
    }
    if (m_pages->isNormMode())
        return;

    const SheetSettingsDisplay view = m_pages->LoadJJKind();
    bar->setVisible(QStringLiteral("CaleType"), true);
    bar->setCaption(QStringLiteral("CaleType"), view.calculationCaption);
    bar->setChecked(QStringLiteral("CaleTypeZS"), view.calculationForward);
    bar->setChecked(QStringLiteral("CaleTypeFS"), !view.calculationForward);
    bar->setVisible(QStringLiteral("FBQDType"), true);
    bar->setCaption(QStringLiteral("FBQDType"), view.billSpecCaption);
    bar->setChecked(QStringLiteral("03QD"), view.billSpec == static_cast<int>(BillSpec::Spec2003));
    bar->setChecked(QStringLiteral("08QD"), view.billSpec == static_cast<int>(BillSpec::Spec2008));
    bar->setChecked(QStringLiteral("13QD"), view.billSpec == static_cast<int>(BillSpec::Spec2013));
    bar->setChecked(QStringLiteral("FBQDLock"), view.billLocked);
    bar->setCaption(QStringLiteral("FBQDLock"), view.lockCaption);
    m_bars[MeasureTab]->setChecked(QStringLiteral("CSKind2"), view.secondMeasureVariant);
    m_bars[MeasureTab]->setChecked(QStringLiteral("CSKind1"), !view.secondMeasureVariant);
}

void frmEdit::GetinfoFromDW()
{
    try {
        PrjWindowInfo& slot = slotRecord();
        modMDI::LoadPrjInfo(slot, m_pages->vsfEdit(EditorGrid::Info));
        mlMainSystemID = slot.MainSystem();
        mlMainSystemXH = m_parts->unitWorkInfo().FindDEIndexBySystemCode(mlMainSystemID);
        m_entry->mlMainSystemID = mlMainSystemID;
        m_entry->mlMainSystemXH = mlMainSystemXH;
        m_region.CoreCode = slot.RegionCode;
        m_region.CoreName = slot.RegionName();
        SetStatusBar();
        m_parts->unitWorkInfo().SetCoreInfo(m_region.CoreCode);
        m_parts->feeTabPart().CopyFYFile();
        openMainNormSystem();
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("GetinfoFromDW"));
    }
}

void frmEdit::openMainNormSystem()
{
    editor::openNormSystem(mlMainSystemXH);
}

void frmEdit::SetStatusBar()
{
    ui::CommandBars* bars = editor::mainBars();
    if (!bars)
        return;
    const PrjWindowInfo& slot = slotRecord();
    const auto& v = slot.InfoText;
    bars->setCaption(QStringLiteral("miStatusWork"),
                     QStringLiteral("名称:") + v[InfoRows::ProjectName] + QLatin1Char('_') + v[InfoRows::SingleWorksName]
                         + QLatin1Char('_') + v[InfoRows::UnitWorkTitle] + QStringLiteral("  专业:")
                         + v[InfoRows::Specialty] + QStringLiteral("  定额:") + v[InfoRows::NormSystem]);
    bars->setCaption(QStringLiteral("miStatusUnit"), v[InfoRows::UnitDisplay]);
    bars->setCaption(QStringLiteral("miStatusClass"), QStringLiteral("状态: 1.原文件"));
    bars->setCaption(QStringLiteral("miStatusDQ"), QStringLiteral("地区:") + v[InfoRows::Region]);
    bars->setCaption(QStringLiteral("miStatusType"), QStringLiteral("工程类别:") + v[InfoRows::ProjectClass]);
    const bool baseUnits = slot.UnitDisplay() == UnitDisplay::BaseUnits;
    bars->setChecked(QStringLiteral("miEBaseunit"), baseUnits);
    bars->setChecked(QStringLiteral("miEDeunit"), !baseUnits);
}

// ---- activation, layout and closing -------------------------------------------------------

void frmEdit::Form_Activate()
{
    // A window closed before its queued activation came (opened, filled, saved and closed in one
    // go, while a progress window keeps the events running) has given its slot back: nothing is
    // left to activate, and saving it then would write nowhere.
    if (!isLoaded() || EditWindows.find(m_slot) != this)
        return;
    // The status bar tells of the active unit work, whichever was opened last.
    SetStatusBar();
    showLoadedSheetView();
    SetTabState(Tab());
    if (const auto& band = editor::environment().showBandOfChildForm)
        band(m_slot);
    closeMainMaterialLookup(true);
    m_parts->tabTools().ShowTabTools();
    focusShownGrid();
    // A new unit work gets its file on its window's first activation.
    if (!QFileInfo(slotRecord().FilePath()).isFile())
        BakPro(true, false, true);
}

grid::GridWidget* frmEdit::shownGridView() const
{
    const int tab = Tab();
    if (tab == InfoTab)
        return m_views[EditorGrid::Info];
    if (tab >= SubItemTab && tab <= FeeTab)
        return m_views[static_cast<size_t>(tab + 1)];
    return nullptr;  // the reports tab lays out its own controls
}

void frmEdit::focusShownGrid()
{
    grid::GridWidget* view = shownGridView();
    // The window passes the focus it is given on to the grid: when the main window activates it,
    // what the user types goes into the grid at once.
    setFocusProxy(view);
    if (view)
        view->setFocus(Qt::OtherFocusReason);
}

void frmEdit::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_mdiHooked)
        return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (QMdiArea* area = frame->mdiArea()) {
            m_mdiHooked = true;
            QPointer<QMdiSubWindow> mine(frame);
            connect(area, &QMdiArea::subWindowActivated, this, [this, mine](QMdiSubWindow* active) {
                if (active && active == mine)
                    Form_Activate();
            });
            // The guides and the item pane go while the window is not maximised (its resize);
            // maximised again without a new activation (its own button after 层叠 or 平铺),
            // it takes them back for the sheet it shows. Judged once the state has settled:
            // an activation that maximises it has docked them by then.
            connect(frame, &QMdiSubWindow::windowStateChanged, this,
                    [this, mine](Qt::WindowStates before, Qt::WindowStates now) {
                        if ((before & Qt::WindowMaximized) || !(now & Qt::WindowMaximized))
                            return;
                        QTimer::singleShot(0, this, [this, mine] {
                            if (!mine || !mine->isMaximized() || !isLoaded() || EditWindows.find(m_slot) != this
                                || !isShownEditor() || (Tab() != SubItemTab && Tab() != MeasureTab))
                                return;
                            ui::CommandBars* bars = editor::mainBars();
                            if (bars && (!bars->isBandVisible(QStringLiteral("barLeft"))
                                         || !bars->isBandVisible(QStringLiteral("barBottom"))))
                                m_parts->tabTools().ShowTabTools();
                        });
                    });
            if (area->activeSubWindow() == frame)
                QTimer::singleShot(0, this, &frmEdit::Form_Activate);
        }
    }
}

void frmEdit::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A window outside a main window's MDI area is activated as a window of its own.
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
        Form_Activate();
}

void frmEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fra && fra->isVisible())
        fra->setGeometry(m_stack->geometry());
    // Judged once the resize has settled: the main window's area shrinks while a docked band
    // appears, and a band hidden in the middle of its own showing is left half shown.
    // Only the editor on show decides: the one left behind by a switch to another unit work
    // (the area restores it as it maximises the other) leaves the bands to the one shown.
    QTimer::singleShot(0, this, [this] {
        auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
        const bool maximised = frame ? frame->isMaximized() : isMaximized();
        const bool shown = !frame || !frame->mdiArea() || frame->mdiArea()->activeSubWindow() == frame;
        if (!maximised && shown && isLoaded())
            if (const auto& close = editor::environment().closeToolForm)
                close();
    });
}

void frmEdit::closeEvent(QCloseEvent* event)
{
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

QString frmEdit::SaveQuestion(const QString& unitWork)
{
    return QStringLiteral("单位工程“%1”\n").arg(unitWork) + kSaveQuestion;
}

bool frmEdit::Form_Unload()
{
    if (!isLoaded())
        return true;
    if (isInSave())
        return false;
    if (editor::detail::g_editorClosing)
        return false;
    editor::detail::g_editorClosing = true;
    struct ClosingFlag {
        ~ClosingFlag() { editor::detail::g_editorClosing = false; }
    } clearFlag;
    // The details window of the other items closes first, with its closing steps.
    m_parts->otherItems().closeOtherItemDetails();

    PrjWindowInfo& slot = slotRecord();
    // Closing asks exactly when something the user did is unsaved, and writes only after a yes:
    // a unit work looked at since its last save (whatever was derived anew meanwhile) closes as
    // its file has it, however it was opened; one that has no file yet is all unsaved. Changes
    // are always the user's to keep or drop.
    bool save = false;
    if (slot.NeedSave == -1 || !QFileInfo(slot.FilePath()).isFile()) {
        switch (ui::MsgBox(SaveQuestion(storage::UnitWorkLabel(slot)), ui::Buttons::YesNoCancel, ui::Icon::Question)) {
        case ui::Answer::Yes: save = true; break;
        case ui::Answer::No: break;
        default: return false;
        }
    }

    BusyPointer busy;
    try {
        // The documents were handed to their own programs and stay open there. What the sheets'
        // figures give is brought up to date first, as by every save; a step of it that fails is
        // told, and the save goes on: the work itself is never lost to it.
        if (save) {
            const QScopedValueRollback<bool> refreshing(m_refreshingForSave, true);
            m_parts->derivedPages().bringUpToDate();
        }
        if (save && !writeUnitWork(true, true, true))
            return false;
        if (save)
            m_parts->measuresPart().UpdateProIndexRow();
        if (ui::CommandBars* bars = editor::mainBars()) {
            bars->setBandVisible(QStringLiteral("barLeft"), false);
            bars->setBandVisible(QStringLiteral("barBottom"), false);
        }
        setEditToolsEnabled(false);
        TimeAutoBak->stop();
        if (EditWindows.find(m_slot) == this)
            modMDI::releaseSlot(m_slot);
    } catch (const std::exception& e) {
        busy.restore();
        ui::Warning(errorDescription(e));
    }
    return true;
}

// ---- saving ----------------------------------------------------------------------------------

bool frmEdit::BakPro(bool bSave, bool bDelSourFile, bool bReplaceSourZipFile)
{
    if (!isLoaded())
        return false;
    // The pages derived from the sheets (the fee sheets, the cost summaries, the total in the
    // information, the tag and the project index, the measures and other items from the library,
    // the analysis pages) are brought up to date before the pages are written, whichever tab is
    // shown. That step lets events through (its boxes, the analysis' progress): a save asked for
    // meanwhile (an autosave tick) is refused, as during the save itself.
    if (m_refreshingForSave)
        return false;
    if (!bSave || isInSave())
        return writeUnitWork(bSave, bDelSourFile, bReplaceSourZipFile);
    {
        const QScopedValueRollback<bool> refreshing(m_refreshingForSave, true);
        m_parts->derivedPages().bringUpToDate();
    }
    if (!writeUnitWork(bSave, bDelSourFile, bReplaceSourZipFile))
        return false;
    m_parts->measuresPart().UpdateProIndexRow();
    return true;
}

bool frmEdit::writeUnitWork(bool bSave, bool bDelSourFile, bool bReplaceSourZipFile)
{
    const bool saved = m_saver->BakPro(bSave, bDelSourFile, bReplaceSourZipFile);
    // A save deletes the Undo folder: its snapshots can no longer be restored.
    m_parts->sheetRows().dropLostUndo();
    // The first save of a unit work made in the project manager writes its file: the index the
    // project manager lists from gets its row now, not at the next 刷新.
    if (saved)
        m_parts->measuresPart().ListInProjectIndex();
    return saved;
}

bool frmEdit::SaveAllFile()
{
    return isLoaded() && m_pages->SaveAllFile();
}

void frmEdit::SaveAs()
{
    if (isLoaded() && !isInSave()) {
        const QScopedValueRollback<bool> refreshing(m_refreshingForSave, true);
        m_parts->derivedPages().bringUpToDate();
    }
    const bool saved = isLoaded() && editor::SaveAs(*m_saver, *m_pages, this);
    m_parts->sheetRows().dropLostUndo();
    if (saved) {
        setWindowTitle(QDir::toNativeSeparators(slotRecord().FilePath()));
        GetinfoFromDW();
        if (const auto& addRecent = editor::environment().addRecentFile)
            addRecent(slotRecord().FilePath());
    }
}

void frmEdit::SaveQDMB()
{
    if (isLoaded())
        editor::SaveQDMB(*m_pages);
}

void frmEdit::TimeAutoBak_Timer()
{
    if (isLoaded())
        m_autoSave->TimeAutoBak_Timer();
}

// The grids are edited in place (the grid events decide what may be edited); a page loaded from
// its file brings the file's own setting, so it is set again after every load.
void frmEdit::makeGridsEditable()
{
    for (int index = EditorGrid::Info; index < EditorGrid::Count; ++index)
        m_pages->vsfEdit(index).setEditable(true);
}

void frmEdit::markChanged()
{
    PrjWindowInfo& slot = slotRecord();
    slot.NeedSave = -1;
    slot.NeedCollect = -1;
}

// ---- tab bars and grid events ------------------------------------------------------------------

void frmEdit::onBarToolClick(int tab, const QString& key)
{
    // Bars 0 to 4 run their key tables; the fee tab's bar has its own handlers: the market-price
    // repricing first (its full-fee tool goes on to the fee dialogs' handler).
    if (dispatchTool(tab, key))
        return;
    if (tab == FeeTab && !m_parts->materialsTab().onMarketPricesTool(tab, key))
        m_parts->feeTabPart().onFeeDialogTool(tab, key);
}

void frmEdit::onBarListChanged(int tab, const QString& key, int index)
{
    ui::CommandBars* bar = m_bars[static_cast<size_t>(tab)];
    const QVariant data = bar->listItemData(key, index);
    if (tab == SubItemTab && key == QLatin1String("FBYSKind")) {
        std::optional<long> kind;
        if (data.isValid() && !data.isNull())
            kind = data.toLongLong();
        // A change into or out of settlement refills the other items with their default list.
        const bool refill = m_pages->ChooseBudgetKind(kind);
        markChanged();
        if (refill && !m_pages->isNormMode())
            m_parts->otherItems().LoadQTDefaultAsked();
    } else if (tab == FeeTab && key == QLatin1String("FYZY")) {
        m_parts->feeTabPart().chooseFeeClass(data.toLongLong());
    }
}

void frmEdit::onBeforeEdit(int gridIndex, grid::EditEvent* event)
{
    if (gridIndex == EditorGrid::SubItems || gridIndex == EditorGrid::Measures) {
        // Codes are typed into the code editor laid over the cell; a locked bill item is not
        // edited at all.
        if (m_parts->codeEditor().isLockedBillRow(gridIndex, event->row)) {
            event->cancel = true;
        } else if (event->col == SheetColumns::Code) {
            event->cancel = true;
            m_parts->codeEditor().openCodeEditor(gridIndex, QString());
        }
        return;
    }
    if (gridIndex == EditorGrid::Materials) {
        m_parts->materialsTab().onMaterialsBeforeEdit(event);
        return;
    }
    if (gridIndex == EditorGrid::OtherItems) {
        m_parts->otherItems().onOtherItemsBeforeEdit(event);
        return;
    }
    // Only the values of the information grid's item rows are typed, each with the list of its
    // edit kind; the project and single-works names only under a project root.
    if (gridIndex != EditorGrid::Info)
        return;
    grid::GridModel& info = m_pages->vsfEdit(EditorGrid::Info);
    if (!editor::InfoEditAllowed(info, event->row, event->col, slotRecord(), editor::projectRoots())) {
        event->cancel = true;
        return;
    }
    try {
        const int kind = checked::leadingIntegerOr<int>(info.text(event->row, InfoColumns::InputKind), 0);
        if (const std::optional<QString> list = editor::SetInfoList(info, event->row, kind, editor::UserInfoFile()))
            info.setColComboList(InfoColumns::Value, *list);
        else if (kind == editor::kInfoDateKind && info.text(event->row, InfoColumns::Value).isEmpty())
            info.setText(event->row, InfoColumns::Value, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
        if (kind == editor::kInfoDateKind)
            info.setColComboList(InfoColumns::Value, QString());
    } catch (const std::exception&) {
        // A list that cannot be read leaves the edit allowed, with the list the column had.
    }
}

void frmEdit::onKeyDownEdit(int gridIndex, grid::KeyDownEvent* event)
{
    if (gridIndex == EditorGrid::Materials) {
        m_parts->materialsTab().onMaterialsKeyDownEdit(event);
        return;
    }
    // Enter in the information grid takes the value and moves on to the next row shown, as in
    // the project manager's grid of a new unit work.
    if (gridIndex != EditorGrid::Info || event->keyCode != 13)
        return;
    const int row = event->row;
    QTimer::singleShot(0, this, [this, row] {
        if (!m_pages)
            return;
        grid::GridModel& info = m_pages->vsfEdit(EditorGrid::Info);
        for (int next = row + 1; next < info.rows(); ++next) {
            if (!info.isRowHidden(next)) {
                info.setCurrentCell(next, InfoColumns::Value);
                return;
            }
        }
    });
}

void frmEdit::setEditToolsEnabled(bool on)
{
    for (const QString& key : kEditTools) {
        // Undo and redo offer only the steps there are.
        if (key == QLatin1String("miEUndo"))
            setMainToolEnabled(key, on && m_undo && m_undo->canUndo());
        else if (key == QLatin1String("miERedo"))
            setMainToolEnabled(key, on && m_undo && m_undo->canRedo());
        else
            setMainToolEnabled(key, on);
    }
}

void frmEdit::SetTabState(int tab)
{
    if (tab == SubItemTab) {
        ui::CommandBars* bar = m_bars[SubItemTab];
        m_parts->auxDialogs().showRegionOnBar();
        if (m_pages->isNormMode()) {
            bar->setVisible(QStringLiteral("FBFY"), false);
            bar->setVisible(QStringLiteral("FBQDLock"), false);
            bar->setVisible(QStringLiteral("FBRefreshCode"), false);
            if (slotRecord().MainSystem() == 2)
                bar->setVisible(QStringLiteral("FBGJ"), true);
        }
    }
    if (tab == SubItemTab || tab == MeasureTab) {
        m_parts->sheetCommands().AddmnuPart();
        m_parts->borrowedNorms().AddmnuAddDE();
    }
    refreshToolStates(tab);
    setEditToolsEnabled(tab >= SubItemTab && tab <= OtherItemsTab);
    setMainToolEnabled(QStringLiteral("miEZFTH"), tab >= SubItemTab && tab <= MaterialsTab);
    showCurrentRowInStatus();
}

bool frmEdit::isShownEditor() const
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    return !frame || !frame->mdiArea() || frame->mdiArea()->currentSubWindow() == frame;
}

void frmEdit::showCurrentRowInStatus()
{
    ui::CommandBars* bars = editor::mainBars();
    if (!bars || !isLoaded() || !isShownEditor())
        return;
    QString text;
    const int tab = Tab();
    if (tab == SubItemTab || tab == MeasureTab) {
        const grid::GridModel& sheet = m_pages->vsfEdit(tab == SubItemTab ? EditorGrid::SubItems : EditorGrid::Measures);
        if (sheet.row() >= 0)
            text = editor::CurrentRowText(sheet.row());
    }
    bars->setCaption(QStringLiteral("miStatusRow"), text);
}

namespace editor {

void registerEditorWindow()
{
    modMDI::setEditorFactory([](int slot) -> QWidget* { return new frmEdit(slot); });
}

}  // namespace editor

void frmEdit::TotalCurrentPrice(grid::GridModel& SendVsf, int SendRow)
{
    parts().pricingPart().TotalCurrentPrice(SendVsf, SendRow);
}

int frmEdit::GetHZKind()
{
    return parts().unitWorkInfo().GetHZKind();
}

bool frmEdit::FillDeInfo(const QString& SendCode, qint32 SendSystemID, double& SendNum)
{
    return parts().rowEntry().FillDeInfo(SendCode, SendSystemID, SendNum);
}

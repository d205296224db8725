#include "app/MDIfrmMain.h"

#include "startup/AppFolders.h"
#include "app/Calculator.h"
#include "app/CallByName.h"
#include "app/CommandLine.h"
#include "app/MainBands.h"
#include "app/MainCommandTable.h"
#include "app/MainMaterialGuide.h"
#include "app/ProgramIcon.h"
#include "app/ProjectManagerSeam.h"
#include "projects/ProjectManager.h"
#include "app/WindowCatalog.h"
#include "editor/sheets/EditorEnvironment.h"
#include "app/frmSystemSet.h"
#include "app/modStart.h"
#include "foundation/AppError.h"
#include "foundation/cMRU.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/CommandBars.h"
#include "platform/system/SingleInstance.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/SavedUnitWorks.h"
#include "storage/UnitWorkLabel.h"
#include "storage/frmBackup.h"
#include "storage/modMDI.h"
#include "imports/core/QuantityImport.h"
#include "imports/frmGetQDGcl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

const QString kOpenProCaption = QStringLiteral("OpenPro");
const QString kChildFormBand = QStringLiteral("ChildForm");
const QString kWindowMenu = QStringLiteral("popWindow");
// The separator above the 窗口 menu's list of windows, shown while there is one.
const QString kWindowListSeparator = QStringLiteral("miWList");
// How often a handed-over command line looks whether the modal window it waits for has gone.
constexpr int kHandOverWaitMs = 200;
const QString kProgressPane = QStringLiteral("miStatusP");
// The tools whose enabled state the active editor sets for the tab it shows (and its undo
// list): the main window only takes them away while no editor window is open.
const QStringList kToolsTheEditorSets = {
    QStringLiteral("miEAdd"),   QStringLiteral("miEInsert"), QStringLiteral("miEDelete"), QStringLiteral("miECut"),
    QStringLiteral("miECopy"),  QStringLiteral("miEPaste"),  QStringLiteral("miEUndo"),   QStringLiteral("miERedo"),
    QStringLiteral("NodeOpen"), QStringLiteral("NodeClose"), QStringLiteral("miEFind"),   QStringLiteral("miEAnalyz"),
    QStringLiteral("miEZFTH")};

// Information rows stamped by OpenPro: the open date and time, and the program's version.
constexpr int kOpenDateRow = 38;
constexpr int kVersionRow = 39;
constexpr int kInfoValueCol = 2;

[[noreturn]] void openFailed(const QString& description)
{
    throw AppError(75, kOpenProCaption, description);
}

// Stamps the information grid of an unpacked unit work with the open date and the version.
void stampInformationFile(const QString& infoPath)
{
    grid::GridModel info;
    if (const grid::FileResult r = grid::GridFile::load(infoPath, info); !r)
        openFailed(r.error);
    if (info.rows() <= kVersionRow)
        info.setRows(kVersionRow + 1);
    if (info.cols() <= kInfoValueCol)
        info.setCols(kInfoValueCol + 1);
    info.setText(kOpenDateRow, kInfoValueCol, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    info.setText(kVersionRow, kInfoValueCol, modStart::kProgramVersion);
    if (const grid::FileResult r = grid::GridFile::save(info, infoPath); !r)
        openFailed(r.error);
    modMDI::ClearCurPrjInfo();
    modMDI::LoadPrjInfo(CurPrjInfo, info);
}

}  // namespace

MDIfrmMain::MDIfrmMain(QWidget* parent) : QMainWindow(parent), m_mru(std::make_unique<cMRU>())
{
    setObjectName(QStringLiteral("MDIfrmMain"));
    setWindowTitle(ui::kProductTitle);
    // The windows opened in it (editors, dialogs) take the main window's icon.
    setWindowIcon(app::ProgramIcon());
    m_mdi = new QMdiArea(this);
    m_mdi->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(m_mdi);
    resize(1280, 800);

    m_bars = new ui::CommandBars(this);
    m_bars->build(app::MainBandDefinitions());
    m_progress = new QProgressBar(this);
    m_progress->hide();
    m_handOverWait = new QTimer(this);
    m_handOverWait->setSingleShot(true);
    m_handOverWait->setInterval(kHandOverWaitMs);
    connect(m_handOverWait, &QTimer::timeout, this, &MDIfrmMain::runHandedOverCommandLines);

    connect(m_bars, &ui::CommandBars::toolClick, this,
            [this](const QString& key, const QString&, const QString&) { RunCommand(key); });
    connect(m_bars, &ui::CommandBars::bandClosed, this, &MDIfrmMain::onBandClosed);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MDIfrmMain::onSubWindowActivated);

    modMDI::setEditorHost(m_mdi);
    modMDI::setWindowBandHook([this](QWidget* window) {
        ModifyBandOfChildForm();
        RefreshCommandStates();
        connect(window, &QObject::destroyed, this, &MDIfrmMain::onEditorWindowGone, Qt::QueuedConnection);
        // Save-as renames the unit work: its button follows.
        connect(window, &QWidget::windowTitleChanged, this, &MDIfrmMain::ModifyBandOfChildForm);
    });

    // What the editor windows take from the main window.
    editor::Environment environment;
    environment.mainBars = m_bars;
    environment.commandAvailable = [](const QString& key) { return app::IsCommandLive(key); };
    environment.showBandOfChildForm = [this](int slot) { ShowBandOfChildForm(slot); };
    environment.closeToolForm = [this] { CloseToolForm(); };
    environment.openToolForm = [this] { OpenToolForm(); };
    environment.loadedWindow = [](const QString& className) -> QWidget* {
        return app::WindowCatalog::has(className) ? app::WindowCatalog::loaded(className) : nullptr;
    };
    environment.hasWindow = [](const QString& className) { return app::WindowCatalog::has(className); };
    environment.showWindow = [](const QString& className, bool modal, QWidget* owner, const QVariantMap& properties) {
        using Mode = app::WindowCatalog::ShowMode;
        return app::WindowCatalog::Show(className, modal ? Mode::Modal : Mode::Modeless, owner, properties);
    };
    environment.loadWindow = [](const QString& className) { return app::WindowCatalog::load(className); };
    environment.showProgress = [this](qint32 lMin, qint32 lMax) { ShowProgress(lMin, lMax); };
    environment.addProgress = [this] { AddProgress(); };
    environment.hideProgress = [this] { m_bars->setToolWidget(kProgressPane, nullptr); };
    environment.addRecentFile = [this](const QString& path) {
        m_mru->Add(path);
        m_mru->Update(*m_bars);
    };
    environment.openPro = [this](const QString& path) { return OpenPro(path); };
    // The cost roll-up keeps the project manager's list in step with the index it writes.
    environment.rebuildProjectIndex = [](qint32 mode) { ProjectManager::RebuildIndexOfMode(mode); };
    environment.projectIndexWritten = [](qint32 mode, const QString& file) {
        ProjectManager::UnitWorkRowWritten(mode, file);
    };
    environment.showMarketPrices = [this](QWidget*) {
        if (app::WindowCatalog::has(QStringLiteral("frmEdit_SetSJ")))
            app::WindowCatalog::Show(QStringLiteral("frmEdit_SetSJ"), app::WindowCatalog::ShowMode::Modal, this);
    };
    // The quantity import: the editor's tool shows its window for the editor, the first
    // activation of a unit work made from a quantity file runs it without one.
    environment.importQuantities = [](QWidget* editor, const QString& path) { return imports::ImportQuantityFile(editor, path); };
    environment.showQuantityImport = [this](QWidget* editor, const QString& path) {
        const QString name = QStringLiteral("frmGetQDGcl");
        if (!app::WindowCatalog::has(name))
            return;
        if (auto* open = qobject_cast<frmGetQDGcl*>(app::WindowCatalog::loaded(name)); open && open->targetEditor() != editor)
            app::WindowCatalog::unload(name);
        if (auto* dialog = qobject_cast<frmGetQDGcl*>(app::WindowCatalog::load(name)))
            dialog->setTargetEditor(editor);
        app::WindowCatalog::Show(name, app::WindowCatalog::ShowMode::Modeless, this, {{QStringLiteral("GetgclFile"), path}});
    };
    environment.importedReadyMix = [] { return imports::ConcreteMarked; };
    editor::setEnvironment(std::move(environment));

    // What the readers of saved unit works (the summary, the e-bid packages) ask of the editors.
    storage::OpenWorkHooks openWorks;
    openWorks.hasUnsavedChanges = [](const QString& file) {
        const int slot = modMDI::ClosePrjWindow(file, 0);
        return slot > 0 && EditWindows.find(slot) && PrjWindows[slot].NeedSave == -1;
    };
    openWorks.save = [](const QString& file) {
        const int slot = modMDI::ClosePrjWindow(file, 0);
        QWidget* editor = slot > 0 ? EditWindows.find(slot) : nullptr;
        try {
            return editor && app::CallByName(editor, "BakPro", {true, false, true}).toBool();
        } catch (const std::exception& e) {
            ui::Warning(errorDescription(e));
            return false;
        }
    };
    storage::setOpenWorkHooks(std::move(openWorks));
    RefreshCommandStates();
}

MDIfrmMain::~MDIfrmMain()
{
    // The children go after this object's own part: nothing they signal may reach it then.
    m_mdi->disconnect(this);
    m_bars->disconnect(this);
    modMDI::setWindowBandHook(nullptr);
    editor::setEnvironment({});
    storage::setOpenWorkHooks({});
    if (modMDI::editorHost() == m_mdi)
        modMDI::setEditorHost(nullptr);
    // Taken out of its pane, the progress bar has no parent left to delete it.
    if (m_progress && !m_progress->parent())
        delete m_progress.data();
}

QWidget* MDIfrmMain::ActiveForm() const
{
    QMdiSubWindow* sub = m_mdi->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

bool MDIfrmMain::IsEditorForm(const QWidget* window)
{
    if (!window)
        return false;
    return window->objectName() == QLatin1String("frmEdit") ||
           qstrcmp(window->metaObject()->className(), "frmEdit") == 0;
}

int MDIfrmMain::ScaleWidth() const
{
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return m_mdi->width() * 1440 / dpi;
}

qint32 MDIfrmMain::OpenPro(const QString& filePath)
{
    if (m_opening)
        return 2;
    QScopedValueRollback<bool> guard(m_opening, true);
    try {
        const QFileInfo file(filePath);
        if (!file.isFile()) {
            ui::MsgBox(QStringLiteral("该工程文件不存在！"), ui::Buttons::Ok, ui::Icon::Warning);
            return 2;
        }
        // An older edition's project, whichever road opens it (the project manager, 打开, a
        // recent file): told as the command line tells it, not taken for a damaged unit work.
        if (modStart::HasObsoleteHead(filePath)) {
            ui::MsgBox(modStart::kObsoleteProjectText, ui::Buttons::Ok, ui::Icon::Warning);
            return 2;
        }
        if (const auto& pm = app::projectManager(); pm.Hide)
            pm.Hide();
        const qint32 mode = pricingModeOfFile(filePath);
        if (mode == 0)
            return 2;
        // The unit work's name is the file's name without its extension. One file is never open
        // in two windows; unit works of one name in other folders (a 土建工程 in each building)
        // open beside each other, each in a slot of its own.
        const QString name = file.fileName().chopped(5);
        if (const int open = modMDI::ClosePrjWindow(file.absoluteFilePath(), 0); open > 0) {
            ui::MsgBox(SameFileOpenText(open), ui::Buttons::Ok, ui::Icon::Warning);
            activateSlot(open);
            return 1;
        }

        const int slot = modMDI::GetNextFreeIndex();
        if (slot <= 0)
            return 2;
        modMDI::ResetSlotFolder(slot, this);
        const QString slotFolder = modStart::AppFolders.PrjPath + QLatin1Char('/') + QString::number(slot);
        if (!modMDI::OpenPrjFile(file.absoluteFilePath(), slotFolder, this))
            return 2;

        stampInformationFile(slotFolder + QLatin1Char('/') + name + infoExtension(mode));
        CurPrjInfo.FileFolder = file.absolutePath();
        CurPrjInfo.UnitName = name;
        CurPrjInfo.PricingMode = mode;
        CurPrjInfo.FileExt = file.fileName().right(5);  // as the file spells it
        CurPrjInfo.InfoExt = infoExtension(mode);
        modMDI::OpenEditWindow();
        if (slot > PrjWindows.count() || !PrjWindows[slot].inUse())
            return 2;
        PrjWindows[slot].SaveOnClose = -1;

        m_mru->Add(file.absoluteFilePath());
        m_mru->Update(*m_bars);
        return 0;
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning, kOpenProCaption);
        return 2;
    }
}

QString MDIfrmMain::SameFileOpenText(int slot)
{
    const PrjWindowInfo& record = PrjWindows[slot];
    return QStringLiteral("不能打开同名工程，请检查！\n单位工程“%1”（%2）已经打开，现转到它的窗口。")
        .arg(storage::UnitWorkLabel(record), QDir::toNativeSeparators(record.FilePath()));
}

QProgressBar* MDIfrmMain::progressBar() const
{
    return m_progress;
}

void MDIfrmMain::ShowProgress(qint32 lMin, qint32 lMax)
{
    if (!m_progress)
        return;
    m_bars->setToolWidget(kProgressPane, m_progress);
    if (lMax >= lMin && lMax != 0) {
        m_progress->setRange(lMin, lMax);
        m_progress->setValue(lMin);
    }
}

void MDIfrmMain::AddProgress()
{
    if (!m_progress || m_bars->toolWidget(kProgressPane) != m_progress)
        return;
    if (m_progress->value() < m_progress->maximum())
        m_progress->setValue(m_progress->value() + 1);
    else  // back to 1, or to the bottom of a range that starts above it
        m_progress->setValue(qBound(m_progress->minimum(), 1, m_progress->maximum()));
}

void MDIfrmMain::ModifyBandOfChildForm()
{
    m_bars->clearBand(kChildFormBand);
    bool numeric = false;
    for (const QString& key : m_bars->toolKeys(kWindowMenu))
        if (key.toInt(&numeric) > app::kChildFormKeyBase && numeric)
            m_bars->removeTool(kWindowMenu, key);
    int listed = 0;
    for (int slot = 1; slot <= PrjWindows.count(); ++slot) {
        const PrjWindowInfo& record = PrjWindows[slot];
        if (!record.inUse() || !EditWindows.find(slot))
            continue;
        ui::ToolDef button;
        button.key = QString::number(app::kChildFormKeyBase + slot);
        button.caption = record.BandCaption();
        button.tag = QString::number(slot);
        button.hint = QDir::toNativeSeparators(record.FilePath());
        m_bars->addTool(kChildFormBand, button);
        // The 窗口 menu lists the same window under the same key: one caption (a rename reaches
        // both) and one check mark, the active window's.
        ++listed;
        m_bars->addTool(kWindowMenu, button);
    }
    m_bars->setVisible(kWindowMenu, kWindowListSeparator, listed > 0);
    ShowBandOfChildForm(modMDI::slotOfWindow(ActiveForm()));
}

void MDIfrmMain::ActivateNextWindow()
{
    if (m_mdi->subWindowList().size() > 1)
        m_mdi->activateNextSubWindow();
}

void MDIfrmMain::onEditorWindowGone()
{
    ModifyBandOfChildForm();
    RefreshCommandStates();
    for (int slot = 1; slot <= PrjWindows.count(); ++slot)
        if (PrjWindows[slot].inUse() && EditWindows.find(slot))
            return;  // the editor activated next shows its own information
    ClearStatusBar();
}

void MDIfrmMain::ClearStatusBar()
{
    for (const ui::BandDef& band : app::MainBandDefinitions()) {
        if (band.kind != ui::BandKind::Status)
            continue;
        for (const ui::ToolDef& tool : band.tools)
            if (tool.kind == ui::ToolKind::Label)
                m_bars->setCaption(tool.key, tool.caption);
    }
}

void MDIfrmMain::ShowBandOfChildForm(int windowIndex)
{
    const QString active = QString::number(app::kChildFormKeyBase + windowIndex);
    for (const QString& key : m_bars->toolKeys(kChildFormBand))
        m_bars->setChecked(key, key == active);
}

void MDIfrmMain::CloseToolForm()
{
    m_bars->setBandVisible(QStringLiteral("barLeft"), false);
    m_bars->setBandVisible(QStringLiteral("barBottom"), false);
}

void MDIfrmMain::OpenToolForm()
{
    QMdiSubWindow* sub = m_mdi->currentSubWindow();
    const QString pane = QStringLiteral("frmEdit_info");
    if (!sub || !sub->isMaximized())
        return;
    try {
        app::DockLibraryGuides(*m_bars, sub->widget());
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
    try {
        app::DockMainMaterialGuide(*m_bars, sub->widget());
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
    m_bars->setBandVisible(QStringLiteral("barLeft"), true);
    if (!app::WindowCatalog::has(pane))
        return;
    const int slot = modMDI::slotOfWindow(sub->widget());
    if (slot < 1)
        return;
    try {
        QWidget* info = app::WindowCatalog::load(pane);
        if (const QVariant spec = sub->widget()->property("Get_mlQDType"); spec.isValid())
            info->setProperty("QDType", spec);
        // Bound at each docking to the editor it shows, so another editor's rows never reach it.
        info->setProperty("EditorSlot", slot);
        const QString tool = QStringLiteral("frmBillinfo");
        if (m_bars->toolWidget(tool) != info)
            m_bars->setToolWidget(tool, info);
        m_bars->setBandVisible(QStringLiteral("barBottom"), true);
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
}

void MDIfrmMain::ShowbarLeft()
{
    const QString band = QStringLiteral("barLeft");
    if (m_bars->isBandVisible(band)) {
        m_bars->setBandVisible(band, false);
        return;
    }
    QMdiSubWindow* sub = m_mdi->currentSubWindow();
    if (!sub || !sub->isMaximized())
        return;
    try {
        app::DockLibraryGuides(*m_bars, sub->widget(), false);
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
    m_bars->setBandVisible(band, true);
}

void MDIfrmMain::onBandClosed(const QString& band)
{
    if (band == QLatin1String("barLeft")) {
        app::WindowCatalog::unload(QStringLiteral("frmBillGuide"));
    } else if (band == QLatin1String("barBottom")) {
        app::WindowCatalog::unload(QStringLiteral("frmEdit_info"));
    } else if (band == QLatin1String("FindDE")) {
        m_bars->setToolWidget(QStringLiteral("FindDEWin"), nullptr);
        app::WindowCatalog::unload(QStringLiteral("frmEditYS_FindDE"));
    }
}

void MDIfrmMain::onSubWindowActivated(QMdiSubWindow* window)
{
    if (window)
        ShowBandOfChildForm(modMDI::slotOfWindow(window->widget()));
    RefreshCommandStates();
}

void MDIfrmMain::activateSlot(int slot)
{
    QWidget* window = EditWindows.find(slot);
    if (!window)
        return;
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (sub->widget() == window) {
            m_mdi->setActiveSubWindow(sub);
            return;
        }
}

MDIfrmMain::CommandResult MDIfrmMain::RunCommand(const QString& key)
{
    bool numeric = false;
    const int number = key.toInt(&numeric);
    if (numeric && number > app::kChildFormKeyBase) {
        activateSlot(number - app::kChildFormKeyBase);
        return CommandResult::Done;
    }
    const app::MainCommand* command = app::FindMainCommand(key);
    if (!command)
        return CommandResult::Unknown;
    if (!app::IsCommandLive(*command))
        return CommandResult::Disabled;
    try {
        command->action(*this, key);
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
    return CommandResult::Done;
}

void MDIfrmMain::KeepRecentFiles(const QString& keyPath)
{
    m_mru->setStore(keyPath);
    m_mru->Update(*m_bars);
    RefreshCommandStates();
}

void MDIfrmMain::KeepRecentFilesOf(const QString& programFolder)
{
    m_mru->setStoreFile(QDir(programFolder).filePath(QStringLiteral("RecentFiles.txt")));
    m_mru->Update(*m_bars);
    RefreshCommandStates();
}

void MDIfrmMain::RefreshCommandStates()
{
    // The commands of the editor work on the active editor window: without one they are off.
    bool editorOpen = false;
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        editorOpen = editorOpen || IsEditorForm(sub->widget());
    for (const app::MainCommand& command : app::MainCommandTable()) {
        bool live = app::IsCommandLive(command);
        const bool editorSetsIt = kToolsTheEditorSets.contains(command.key);
        if (command.target == app::CommandTarget::Editor || command.needsEditor || editorSetsIt) {
            if (editorOpen && editorSetsIt)
                continue;
            live = live && editorOpen;
        }
        if (command.key == QLatin1String("miFMru")) {
            for (int i = 1; i <= m_mru->Number(); ++i)
                m_bars->setEnabled(cMRU::toolKey(i), live);
        } else {
            m_bars->setEnabled(command.key, live);
        }
    }
}

void MDIfrmMain::MDIForm_Load(const QString& commandLine)
{
    QString path;
    const modStart::CommandLineKind kind = modStart::ClassifyCommandLine(commandLine, &path);
    // Only plain files are opened: reading a pipe or a device would wait for ever.
    if (kind != modStart::CommandLineKind::None && modStart::IsNonRegularFile(path)) {
        ui::MsgBox(modStart::kNoSuchFileText.arg(QDir::toNativeSeparators(path)), ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    switch (kind) {
    case modStart::CommandLineKind::None:
        if (app::hasProjectManager())
            app::projectManager().Show(-1);
        break;
    case modStart::CommandLineKind::QuantityFile:
        if (const auto& pm = app::projectManager(); pm.CreatGCLFile)
            pm.CreatGCLFile(commandLine);
        else
            ui::MsgBox(app::kNoProjectManagerText.arg(commandLine), ui::Buttons::Ok, ui::Icon::Information);
        break;
    case modStart::CommandLineKind::ObsoleteProject:
        ui::MsgBox(modStart::kObsoleteProjectText, ui::Buttons::Ok, ui::Icon::Warning);
        break;
    case modStart::CommandLineKind::OpenFile:
        OpenPro(path);
        break;
    }
}

void MDIfrmMain::MDIForm_LinkExecute(const QString& command)
{
    if (command == sys::kMaxCommand) {
        showMaximized();
        raise();
        activateWindow();
    } else if (command.startsWith(sys::kCommandLinePrefix)) {
        m_handedOver << command.mid(sys::kCommandLinePrefix.size());
        runHandedOverCommandLines();
    }
}

void MDIfrmMain::runHandedOverCommandLines()
{
    while (!m_handedOver.isEmpty()) {
        // A modal window has the user's attention, maybe with values typed into it (the project
        // manager's 新建, a question): opening a unit work would hide it, or put a box over it.
        // The command waits until it has gone; the window the user is in stays in front.
        if (QWidget* modal = QApplication::activeModalWidget(); modal || m_opening) {
            if (modal) {
                modal->raise();
                modal->activateWindow();
            }
            m_handOverWait->start();
            return;
        }
        const QString commandLine = m_handedOver.takeFirst();
        QString path;
        const bool openFile = modStart::ClassifyCommandLine(commandLine, &path) == modStart::CommandLineKind::OpenFile;
        // The file is open already: its window comes forward, as a desktop opens a file it shows.
        if (const int open = openFile ? modMDI::ClosePrjWindow(QFileInfo(path).absoluteFilePath(), 0) : -1; open > 0) {
            activateSlot(open);
            continue;
        }
        MDIForm_Load(commandLine);
    }
}

bool MDIfrmMain::MDIForm_QueryUnload()
{
    if (const auto& pm = app::projectManager(); pm.Close)
        pm.Close();
    app::WindowCatalog::unloadAll();
    app::CloseCalculator();
    m_mdi->closeAllSubWindows();
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (!sub->isHidden())
            return false;
    return true;
}

void MDIfrmMain::MDIForm_Unload()
{
    if (!modStart::AppFolders.PrjPath.isEmpty())
        modMDI::DeleteFileOrFolder(modMDI::kFolderKind, modStart::AppFolders.PrjPath, this);
}

void MDIfrmMain::closeEvent(QCloseEvent* event)
{
    if (!MDIForm_QueryUnload()) {
        event->ignore();
        return;
    }
    MDIForm_Unload();
    event->accept();
}

void MDIfrmMain::ShowSettingsDialog()
{
    frmSystemSet dialog(this);
    dialog.exec();
}

void MDIfrmMain::ShowCalculator()
{
    app::OpenCalculator(this);
}

void MDIfrmMain::ShowBackupBrowser()
{
    frmBackup browser(this);
    browser.exec();
}

void MDIfrmMain::ShowAbout()
{
    ui::MsgBox(ui::kProductTitle + QStringLiteral("\n版本 ") + modStart::kProgramVersion, ui::Buttons::Ok,
               ui::Icon::Information);
}

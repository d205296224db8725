#include "app/modStart.h"
#include "startup/AppFolders.h"

#include "app/BillLibraryWindow.h"
#include "app/CommandLine.h"
#include "app/FirstFrame.h"
#include "app/MDIfrmMain.h"
#include "app/MainCommandTable.h"
#include "app/MaterialLibraryWindows.h"
#include "app/NormLibraryWindows.h"
#include "app/NormWizardWindows.h"
#include "app/OtherItemDetailsWindows.h"
#include "app/PrintWindowCatalog.h"
#include "app/AnalysisWindowCatalog.h"
#include "app/LegacyWindowCatalog.h"
#include "reports/export/SpreadsheetOutputs.h"
#include "editor/fees/frmEdit_BillFY.h"
#include "editor/fees/frmFYSet.h"
#include "editor/fees/frmManageFY.h"
#include "editor/fees/frmManagerFY_Direction.h"
#include "editor/fees/frmOutPut_SelectFYClass.h"
#include "editor/fees/frmSelectUserFY.h"
#include "editor/window/frmEdit.h"
#include "app/ProgramFolder.h"
#include "app/ProjectManagerSeam.h"
#include "app/EbidWindowCatalog.h"
#include "app/LegacyWindowCatalog.h"
#include "app/WindowCatalog.h"
#include "editor/dialogs/frmEdit_BC.h"
#include "app/MainMaterialGuide.h"
#include "editor/dialogs/frmEdit_CSGL.h"
#include "editor/dialogs/frmEdit_ChangeKind.h"
#include "editor/dialogs/frmEdit_DQ.h"
#include "editor/dialogs/frmEdit_DelDE.h"
#include "editor/dialogs/frmEdit_Find.h"
#include "editor/dialogs/frmEdit_GJTZ.h"
#include "editor/dialogs/frmEdit_QDMB.h"
#include "imports/frmChangeQDtoDE.h"
#include "imports/frmEdit_GetExcel.h"
#include "imports/frmEdit_GetQTExcel.h"
#include "imports/frmEdit_GetSwareGCL.h"
#include "imports/frmGetQDGcl.h"
#include "imports/frmGC_UP.h"
#include "storage/modMDI.h"
#include "imports/frmInGJData.h"
#include "imports/oldedition/OldEditionConversion.h"
#include "imports/oldedition/frmEdit_ChangeOldGC.h"
#include "editor/dialogs/frmEdit_GclCoe.h"
#include "editor/dialogs/frmEdit_JX.h"
#include "editor/dialogs/frmEdit_SMXS.h"
#include "editor/dialogs/frmEdit_SSYG.h"
#include "editor/dialogs/frmEdit_QT.h"
#include "editor/dialogs/frmEdit_SB.h"
#include "editor/dialogs/frmEdit_help.h"
#include "editor/dialogs/frmEdit_modifyCs.h"
#include "editor/iteminfo/NormEntryDialogs.h"
#include "editor/iteminfo/NormInfoWindows.h"
#include "editor/iteminfo/frmEdit_PrintHS.h"
#include "editor/iteminfo/frmEdit_TZ.h"
#include "editor/iteminfo/frmEdit_TempHSInfo.h"
#include "editor/iteminfo/frmEdit_info.h"
#include "editor/materials/frmConcret.h"
#include "editor/materials/frmEditYS_Analyz.h"
#include "editor/materials/frmEdit_ModifyZC.h"
#include "editor/materials/frmEdit_SH.h"
#include "editor/materials/frmEdit_SJCoe.h"
#include "editor/materials/frmEdit_SetSJ.h"
#include "foundation/cMRU.h"
#include "projects/ProjectManager.h"
#include "projects/ProjectManagerContext.h"
#include "platform/system/SingleInstance.h"
#include "platform/ui/MessageBox.h"
#include "reports/export/SummaryOutput.h"
#include "reports/export/WordExport.h"
#include "startup/ReferenceData.h"
#include "startup/StartupState.h"
#include "app/AccessReadWindow.h"
#include "summary/billreports/FillReportQD.h"
#include "summary/frmOutPut_AllProject.h"
#include "summary/normreports/FillReportYS.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>

#include <csignal>
#include <cstdio>

namespace modStart {

void ConnectOldEditionConversion()
{
    imports::oldedition::setProjectManagerHook({
        [](const imports::oldedition::NewUnitWork& u) {
            if (!ProjectManager::CreatOldGCLFile(u.pricingMode, u.normSystem, u.unitDisplay, u.project, u.singleWorks,
                                                 u.unitWork, u.regionCode))
                return 0;
            return modMDI::activeEditorSlot();
        },
        [](const imports::oldedition::NewUnitWork& u) {
            return ProjectManager::UnitWorkFile(u.pricingMode, u.project, u.singleWorks, u.unitWork);
        },
    });
}

namespace {

// The project manager works on start-up's folders and settings and opens unit works through the
// main window.
void ConnectProjectManager(MDIfrmMain& mainWindow)
{
    auto context = projects::ProjectManagerContext::FromStartup();
    context.openPro = [&mainWindow](const QString& path) { return mainWindow.OpenPro(path); };
    context.addRecentFile = [&mainWindow](const QString& path) {
        mainWindow.MRU().Add(path);
        mainWindow.MRU().Update(mainWindow.ABMain());
    };
    context.hasWindow = [](const QString& name) { return app::WindowCatalog::has(name); };
    context.showModal = [&mainWindow](const QString& name, const QVariantMap& properties) {
        app::WindowCatalog::Show(name, app::WindowCatalog::ShowMode::Modal, &mainWindow, properties);
    };
    ProjectManager::SetContext(context);
    app::setProjectManager({ProjectManager::Show, ProjectManager::CreatGCLFile, ProjectManager::Hide,
                            ProjectManager::Close});
    ConnectOldEditionConversion();
    mainWindow.RefreshCommandStates();
}

}  // namespace

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

QString FolderHeldMessage(const QString& appPath, const sys::FolderHolder& holder)
{
    QString who;
    if (holder.known)
        who = QStringLiteral("（用户 %1，计算机 %2，进程 %3，%4 启动）")
                  .arg(holder.user, holder.host, QString::number(holder.pid),
                       holder.started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    else
        who = QStringLiteral("（见锁文件“%1”）")
                  .arg(QDir::toNativeSeparators(sys::ProgramFolderLock::lockFilePath(appPath)));
    return QStringLiteral("程序文件夹“%1”正由另一个墨凡套价程序使用%2，本程序不能同时使用它。\n"
                          "请在那个程序中工作，或关闭那个程序后再启动本程序。")
        .arg(QDir::toNativeSeparators(appPath), who);
}

bool ClaimProgramFolder(sys::SingleInstance& instance, const QString& appPath, const QStringList& files, int* exitCode)
{
    QString refusal;
    switch (instance.claim(appPath, files)) {
    case sys::SingleInstance::Claim::First:
        *exitCode = 0;
        return true;
    case sys::SingleInstance::Claim::HandedOver:
        *exitCode = 0;
        return false;
    case sys::SingleInstance::Claim::Held:
        refusal = FolderHeldMessage(appPath, instance.holder());
        break;
    case sys::SingleInstance::Claim::Failed:
        refusal = QStringLiteral("无法锁定程序文件夹“%1”：%2\n本程序不能在其中工作，以免与另一个程序同时改写其中的工程。")
                      .arg(QDir::toNativeSeparators(appPath), instance.error());
        break;
    }
    // Said on the terminal too: a start without a screen has no one to read the box.
    std::fprintf(stderr, "%s\n", refusal.toLocal8Bit().constData());
    ui::MsgBox(refusal, ui::Buttons::Ok, ui::Icon::Critical);
    *exitCode = 1;
    return false;
}

int Main(const QStringList& arguments)
{
    IgnoreFileSizeSignal();
    const QString appPath = app::resolveProgramFolder(arguments);
    const QStringList files = FileArguments(arguments);

    // One program folder, one program: a program already running on it takes the command line
    // over, or this one says which program holds the folder and ends.
    sys::SingleInstance instance(sys::SingleInstance::serverNameFor(appPath));
    int claimExit = 0;
    if (!ClaimProgramFolder(instance, appPath, files, &claimExit))
        return claimExit;

    const QString executableFolder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    if (!Prepare(appPath, FindReferenceData(executableFolder)))
        return 1;

    // The windows of the layers below that the main window opens.
    editor::registerEditorWindow();
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_ChangeKind"),
                                       [] { return new frmEdit_ChangeKind; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_DQ"), [] { return new frmEdit_DQ; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_Find"), [] { return new frmEdit_Find; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_modifyCs"), [] { return new frmEdit_modifyCs; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_GclCoe"), [] { return new frmEdit_GclCoe; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_DelDE"), [] { return new frmEdit_DelDE; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_help"), [] { return new frmEdit_help; });
    app::setEditorClass(&frmEdit::staticMetaObject, EditorParts::classes());
    app::WindowCatalog::registerWindow(QStringLiteral("frmManageFY"), [] { return new frmManageFY; });
    app::registerNormLibraryWindows();
    app::registerMaterialLibraryWindows();
    app::registerNormWizards();
    app::registerOtherItemDetails();
    app::registerBillLibraryManager();
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_BillFY"), [] { return new frmEdit_BillFY; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmOutPut_SelectFYClass"), [] { return new frmOutPut_SelectFYClass; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmFYSet"), [] { return new frmFYSet; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmSelectUserFY"), [] { return new frmSelectUserFY; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmManagerFY_Direction"), [] { return new frmManagerFY_Direction; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEditYS_Analyz"), [] { return new frmEditYS_Analyz; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmConcret"), [] { return new frmConcret; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_SetSJ"), [] { return new frmEdit_SetSJ; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_SH"), [] {
        return new frmEdit_SH(qobject_cast<frmEdit_SetSJ*>(app::WindowCatalog::loaded(QStringLiteral("frmEdit_SetSJ"))));
    });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_SJCoe"), [] { return new frmEdit_SJCoe; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_ModifyZC"), [] { return new frmEdit_ModifyZC; });
    // The user's item libraries; each serves the active editor window.
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_BC"), [] { return new frmEdit_BC; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_QT"), [] { return new frmEdit_QT; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_SB"), [] { return new frmEdit_SB; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_info"), [] { return new frmEdit_info; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_PrintHS"), [] { return new frmEdit_PrintHS; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_TempHSInfo"), [] { return new frmEdit_TempHSInfo; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_TZ"), [] { return new frmEdit_TZ; });
    // The multiple and associated-norm dialogs after a norm's entry, the norm information viewer and
    // the explanatory coefficients; the first two serve the active editor window.
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_BS"), [] { return new frmEdit_BS; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEditMsgB"), [] { return new frmEditMsgB; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_GZNR"), [] { return new frmEdit_GZNR; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_XS"), [] { return new frmEdit_XS; });
    // Explanation coefficients and over-height norms; each serves the active editor window.
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_SMXS"), [] { return new frmEdit_SMXS; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_JX"), [] { return new frmEdit_JX; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_SSYG"), [] { return new frmEdit_SSYG; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_GJTZ"), [] { return new frmEdit_GJTZ; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_CSGL"), [] { return new frmEdit_CSGL; });
    // Bill items priced from a saved template; serves the active editor window.
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_QDMB"), [] { return new frmEdit_QDMB; });
    // The quantity import of a takeoff program's file; serves the active editor window.
    app::WindowCatalog::registerWindow(QStringLiteral("frmGetQDGcl"), [] { return new frmGetQDGcl; });
    // The spreadsheet and Word table import; serves the active editor window.
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_GetExcel"), [] { return new frmEdit_GetExcel; });
    // The bill-to-norm working copy of the active unit work; no command opens it.
    app::WindowCatalog::registerWindow(QStringLiteral("frmChangeQDtoDE"), [] { return new frmChangeQDtoDE; });
    // Other items, day work and special items from a workbook sheet.
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_GetQTExcel"), [] { return new frmEdit_GetQTExcel; });
    // Another vendor's takeoff file and the rebar summaries; each serves the active editor window.
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_GetSwareGCL"), [] { return new frmEdit_GetSwareGCL; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmInGJData"), [] { return new frmInGJData; });
    // Older editions' unit works converted; projects copied between this edition and the older one.
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_ChangeOldGC"), [] { return new frmEdit_ChangeOldGC; });
    app::WindowCatalog::registerWindow(QStringLiteral("frmGC_UP"), [] { return new frmGC_UP; });
    // The norm browser, the main-material lists and the material finders.
    app::registerLookupWindows();
    // The column designer and the multi-table choice of the reports page.
    app::registerPrintWindows();
    // The e-bid export windows that the project manager's tree tools open.
    app::registerEbidWindows();
    // The analysis tables of the active editor window.
    app::registerAnalysisWindows();
    // Older windows that no menu opens, for the callers that may; after the analysis windows,
    // whose editor adapter the earlier full-fee window takes.
    app::registerLegacyWindows();
    reports::xlsx::installSpreadsheetHooks();
    // The reports page's Word tool: tables and covers as Word documents.
    reports::word::installWordOutput();
    // The reports page's summary tool, usable once the summary output window is registered.
    reports::summary::installSummaryOutput();
    // The project summary output window behind that tool.
    app::WindowCatalog::registerWindow(QStringLiteral("frmOutPut_AllProject"), [] { return new frmOutPut_AllProject; });
    summary::reportBuilders() = {summary::normreports::FillReportYS, summary::billreports::FillReportQD03,
                                 summary::billreports::FillReportQD13};

    int exitCode = 0;
    {
        MDIfrmMain mainWindow;
        ui::setMessageParent(&mainWindow);
        app::installAccessReadWindow();
        mainWindow.KeepRecentFilesOf(modStart::AppFolders.AppPath);
        ConnectProjectManager(mainWindow);
        // Handled once the current event is done: a command may show modal windows.
        QObject::connect(&instance, &sys::SingleInstance::commandReceived, &mainWindow,
                         &MDIfrmMain::MDIForm_LinkExecute, Qt::QueuedConnection);
        // Without a window manager (a bare X server) maximising does nothing: fill the screen first.
        if (QScreen* screen = mainWindow.screen())
            mainWindow.setGeometry(screen->availableGeometry());
        mainWindow.showMaximized();
        const QString commandLine = CommandLineText(arguments);
        // Once the main window is on the screen: the sweep of a killed run's leftovers and the
        // project manager or the file opened must not hold back its first frame.
        app::AfterFirstFrame(mainWindow, [&mainWindow, commandLine] {
            RemoveAbandonedTemporaries();
            mainWindow.MDIForm_Load(commandLine);
        });
        exitCode = QApplication::exec();
        ProjectManager::Unload();
        app::setProjectManager({});
        imports::oldedition::setProjectManagerHook({});
        app::removeAccessReadWindow();
        ui::setMessageParent(nullptr);
    }
    Shutdown();
    return exitCode;
}

}  // namespace modStart

/*
 * Builds the table that ties command keys such as miFSave to the code they run, and answers
 * lookups on it. Small factory functions make the entries, and other helpers make the closures
 * stored in them; a closure gets the main window and the key, and looks up the active window when
 * it runs, not when the table is built. FindMainCommand turns a key into an entry, and
 * IsCommandLive judges from the entry's target, the window catalog and the registered editor
 * classes whether it can work. Those classes are shared state set through setEditorClass, so the
 * answer for an editor command can change once they are registered.
 */
#include "app/MainCommandTable.h"

#include "app/CallByName.h"
#include "app/MDIfrmMain.h"
#include "app/ProjectManagerSeam.h"
#include "app/SheetCopySwitch.h"
#include "app/WindowCatalog.h"
#include "app/modStart.h"
#include "foundation/AppError.h"
#include "foundation/cMRU.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/frmProcess.h"
#include "storage/PrjWindowInfo.h"
#include "startup/NormBase.h"
#include "storage/modMDI.h"

#include <QApplication>
#include <QMdiArea>
#include <QMetaObject>
#include <QRect>

namespace app {
namespace {

using ShowMode = WindowCatalog::ShowMode;
using Action = std::function<void(MDIfrmMain&, const QString&)>;

// For editor commands this name matters only while no editor class is registered: IsCommandLive
// then looks it up in the window catalog.
const QString kEditor = QStringLiteral("frmEdit");
const QString kProjectManager = QStringLiteral("frmNewTree");

// The braces fill MainCommand's members in their declared order, here and in the four other
// factories that use them, so reordering that struct means changing all five. These entries are
// live as long as they hold an action.
MainCommand own(const QString& key, Action action)
{
    return {key, CommandTarget::MainWindow, QStringLiteral("MDIfrmMain"), {}, {}, std::move(action)};
}

// The empty lambda still counts as a held function, so IsCommandLive answers true and the command
// runs without effect. A default-made Action would make it dead instead.
MainCommand noAction(const QString& key)
{
    return {key, CommandTarget::NoAction, QString(), {}, {}, [](MDIfrmMain&, const QString&) {}};
}

// Liveness comes from hasProjectManager(), not from a catalog lookup of the window name stored
// here.
MainCommand projectManagerCommand(const QString& key, Action action)
{
    return {key, CommandTarget::ProjectManager, kProjectManager, {}, {}, std::move(action)};
}

// The procedure given here is only what IsCommandLive tests; the action carries its own copy of
// the name it calls. Keep the two in step: miFSave names BakPro, and saveUnitWork calls BakPro. If
// they drift apart, a command can be reported live and still call something the editor lacks.
MainCommand editor(const QString& key, const QByteArray& procedure, Action action)
{
    return {key, CommandTarget::Editor, kEditor, procedure, {}, std::move(action)};
}

// An editor command whose procedure opens a window of another subsystem.
MainCommand editorWindow(const QString& key, const QByteArray& procedure, const QString& window, Action action)
{
    MainCommand command = editor(key, procedure, std::move(action));
    // This adds a second condition: the editor must have the procedure, and the catalog must have
    // this window as well.
    command.needsWindow = window;
    return command;
}

// Null until setEditorClass is called. The pointers here are not owned and are read at each query,
// so the meta-objects must stay alive; those that Qt generates for a class are static and do.
const QMetaObject* g_editorClass = nullptr;
// Further classes whose procedures count as the editor's own when a command is tested.
QList<const QMetaObject*> g_editorPartClasses;

// Looks in the editor class first and then in each part; one hit is enough. IsCommandLive calls it
// only when g_editorClass is set.
bool editorHasProcedure(const QByteArray& procedure)
{
    if (HasProcedure(g_editorClass, procedure))
        return true;
    for (const QMetaObject* part : g_editorPartClasses)
        if (HasProcedure(part, procedure))
            return true;
    return false;
}

// No procedure is stored, so liveness rests on the catalog having the window under this name.
MainCommand window(const QString& key, const QString& name, Action action)
{
    return {key, CommandTarget::Window, name, {}, {}, std::move(action)};
}

// A window's command that also needs another window to be there.
MainCommand windowNeeding(const QString& key, const QString& name, const QString& needed, Action action)
{
    MainCommand command = window(key, name, std::move(action));
    command.needsWindow = needed;
    return command;
}

// A window opened for the active editor window.
MainCommand windowForEditor(const QString& key, const QString& name, Action action)
{
    MainCommand command = window(key, name, std::move(action));
    // IsCommandLive does not read this flag, so such a command can be live with no child window
    // active. The action has to deal with that case itself.
    command.needsEditor = true;
    return command;
}

// ---- editor calls ------------------------------------------------------------------------

// Calls a procedure of the active editor window by name; nothing when no child window is active.
Action callEditor(const QByteArray& procedure, QVariantList arguments = {})
{
    // Both values are captured by copy because the closure lives in the static table, long after
    // the factory's arguments are gone.
    return [procedure, arguments](MDIfrmMain& main, const QString&) {
        if (QWidget* e = main.ActiveForm())
            CallByName(e, procedure, arguments);
    };
}

// miESetFont, miESetBackcolor: the colour dialog, then the editor's procedure with the colour
// chosen; a cancelled dialog changes nothing.
Action pickRowColour(const QByteArray& procedure, const QColor& initial)
{
    // The active window is looked up before the dialog opens, so the user is not asked for a
    // colour that no window could take. The starting colour is fixed for each entry, black for
    // miESetFont and white for miESetBackcolor, and does not follow the row's present colour.
    return [procedure, initial](MDIfrmMain& main, const QString&) {
        QWidget* e = main.ActiveForm();
        if (!e)
            return;
        const QColor colour = ui::getColor(initial, QStringLiteral("颜色"));
        if (colour.isValid())
            CallByName(e, procedure, {colour});
    };
}

// The index of the editor's grid on the shown tab: Tab + 1.
int shownGrid(QWidget* editorWindow)
{
    // Tabs count from 0 and grids from 1: with Tab at 0 the result is grid 1, with Tab at 1 it is
    // grid 2.
    return GetByName(editorWindow, "Tab").toInt() + 1;
}

// The row commands: the procedure gets the grid index Tab + 1, and 0 as third argument for
// RowAdd and RowInsert.
Action rowCommand(const QByteArray& procedure, bool withMode)
{
    return [procedure, withMode](MDIfrmMain& main, const QString&) {
        QWidget* e = main.ActiveForm();
        if (!e)
            return;
        const int grid = shownGrid(e);
        // With Tab at 1, miEAdd calls RowAdd with {2, 0}, while miEDelete calls RowDelete with
        // {2}. The argument count must fit the procedure, so withMode has to be right for each
        // entry.
        CallByName(e, procedure, withMode ? QVariantList{grid, 0} : QVariantList{grid});
    };
}

// The editor's grid n (its procedure vsfEdit(int) returning grid::GridModel*).
grid::GridModel& editorGrid(QWidget* editorWindow, int index)
{
    // Starts as null so that a procedure that runs but gives no grid is caught by the same test as
    // a call that could not be made.
    grid::GridModel* grid = nullptr;
    // A direct connection runs the procedure at once, so the result is filled in before the test
    // that follows. Qt matches the types by name, so grid::GridModel* must be spelled as the
    // editor declares it.
    if (!QMetaObject::invokeMethod(editorWindow, "vsfEdit", Qt::DirectConnection,
                                   Q_RETURN_ARG(grid::GridModel*, grid), Q_ARG(int, index)) || !grid)
        throw AppError(438, QStringLiteral("MDIfrmMain"), QStringLiteral("对象不支持该属性或方法"));
    // The caller gets a reference to the editor's own model, not a copy, so changes made through
    // it show in that editor.
    return *grid;
}

// True asks for the sorted sheet and false for the original one. The table entries name vsfEdit as
// their procedure because the action cannot work without access to the grid.
Action switchSheetCopy(bool sorted)
{
    return [sorted](MDIfrmMain& main, const QString&) {
        QWidget* e = main.ActiveForm();
        if (!e)
            return;
        // The window's slot indexes PrjWindows, and the record there gives the folder of the unit
        // work being edited.
        const QString folder = PrjWindows[modMDI::slotOfWindow(e)].WorkFolder;
        // Grid 2 is used whichever tab is shown, unlike the row commands, which follow the tab.
        grid::GridModel& sheet = editorGrid(e, 2);
        const bool switched = sorted ? ShowSortedSheet(sheet, folder, main.ABMain())
                                     : ShowOriginalSheet(sheet, folder, main.ABMain());
        // The copy shown was written before what changed since (the prices above all), and the
        // undo snapshots were taken of the other copy: the editor prices it anew and forgets them.
        if (switched) {
            // SheetCopyShown is preferred; an editor that lacks it is only told to drop its undo
            // information, and one with neither is left alone. Nothing is called when no switch
            // took place, so undo survives choosing a copy that could not be shown or needed no
            // change.
            if (HasProcedure(e, "SheetCopyShown"))
                CallByName(e, "SheetCopyShown");
            else if (HasProcedure(e, "ClearUndoinfo"))
                CallByName(e, "ClearUndoinfo");
        }
    };
}

// miEBaseunit (1) and miEDeunit (2): the main window's marks, caption and UnitDisplayMode, then
// the editor converts its sheets (its procedure ChangeUnitDisplay with SendKind 1 for base units,
// 0 for norm units).
Action unitDisplay(qint16 mode)
{
    return [mode](MDIfrmMain& main, const QString& key) {
        QWidget* e = main.ActiveForm();
        // The key is the one of the command being run, so choosing the unit already marked ends
        // here and the sheets are not converted a second time.
        if (!e || main.ABMain().isChecked(key))
            return;
        const bool base = mode == 1;
        main.ABMain().setChecked(QStringLiteral("miEBaseunit"), base);
        main.ABMain().setChecked(QStringLiteral("miEDeunit"), !base);
        main.ABMain().setCaption(QStringLiteral("miStatusUnit"), base ? QStringLiteral("基本单位") : QStringLiteral("定额单位"));
        // Stored before the editor is called, so code that reads the mode during the conversion
        // finds the new one. The marks and the caption are also set by then.
        modStart::UnitDisplayMode = mode;
        // Mode 1 sends 1, while mode 2 sends 0: the argument is not the mode itself.
        CallByName(e, "ChangeUnitDisplay", {base ? 1 : 0});
    };
}

// ---- windows of other subsystems -----------------------------------------------------------

Action show(const QString& name, ShowMode mode, QVariantMap properties = {})
{
    // The properties are copied into the closure, so every run hands the window the same fixed
    // values.
    return [name, mode, properties](MDIfrmMain& main, const QString&) {
        WindowCatalog::Show(name, mode, &main, properties);
    };
}

// 清单库维护: the manager shown modally; the bill guide then reads the library again, so that
// the items added, changed or deleted there are found in it.
Action openBillLibrary()
{
    return [](MDIfrmMain& main, const QString&) {
        WindowCatalog::Show(QStringLiteral("frmManagerBill"), ShowMode::Modal, &main);
        // The refresh must come after the modal call, when the edits in the library are done. With
        // no guide loaded there is nothing to bring up to date.
        if (QWidget* guide = WindowCatalog::loaded(QStringLiteral("frmBillGuide")))
            QMetaObject::invokeMethod(guide, "FillBilltoVsf");
    };
}

// The same, only while an editor window is active.
Action showForEditor(const QString& name, ShowMode mode, QVariantMap properties = {})
{
    // Any active child window is enough here; its kind is not tested, as it is in
    // showBesideEditor.
    return [name, mode, properties](MDIfrmMain& main, const QString&) {
        if (main.ActiveForm())
            WindowCatalog::Show(name, mode, &main, properties);
    };
}

// The analysis windows: the active child's slot record is read first (before any editor window
// has opened that lookup fails and the dispatcher reports it); the window opens only for a unit
// work of the pricing mode, and nothing is said otherwise.
Action showForPricingMode(const QString& name, qint32 pricingMode)
{
    return [name, pricingMode](MDIfrmMain& main, const QString&) {
        // The mode is read from the record at each run, so one entry serves every open unit work.
        // In the table miECreat_DE asks for kNormPricing and the other entries made this way ask
        // for kBillPricing.
        const PrjWindowInfo& record = PrjWindows[modMDI::slotOfWindow(main.ActiveForm())];
        if (record.PricingMode == pricingMode)
            WindowCatalog::Show(name, ShowMode::Modal, &main);
    };
}

// miECheck, miEBDRow: beside an editor window, on top of the other windows.
Action showBesideEditor(const QString& name)
{
    return [name](MDIfrmMain& main, const QString&) {
        if (!MDIfrmMain::IsEditorForm(main.ActiveForm()))
            return;
        // On top from its first showing, over the middle of the main window: the window manager
        // frames it there once, with its title bar.
        QWidget* window = WindowCatalog::load(name);
        // Only a window not yet on screen is placed. One that is already visible stays where the
        // user has moved it.
        if (window && !window->isVisible()) {
            modFuction::SetFormTopmost(window);
            QRect place(QPoint(), window->size());
            place.moveCenter(main.frameGeometry().center());
            // Keeps the title bar from landing above the main window when the tool window is the
            // taller one. With the main window's top at 100 and a height of 400, a window 600 high
            // would start near 0 when centred, so it is moved down to 100 and keeps its left edge.
            window->move(place.topLeft().y() < main.y() ? QPoint(place.left(), main.y()) : place.topLeft());
        }
        WindowCatalog::Show(name, ShowMode::ModelessNoOwner, &main);
    };
}

void openFeeManager(MDIfrmMain& main, const QString&)
{
    // With an editor active the fee manager opens on that unit work's own region, norm system,
    // pricing mode and kind.
    QVariantMap properties;
    if (QWidget* e = main.ActiveForm()) {
        const PrjWindowInfo& record = PrjWindows[modMDI::slotOfWindow(e)];
        properties.insert(QStringLiteral("GetDQCode"), record.RegionCode);
        // The window takes the norm system as its position in the norm-system table.
        properties.insert(QStringLiteral("GetMainXH"),
                          modMDI::GetSystemIndex(GetByName(e, "Get_mlMainSystemID").toLongLong()));
        properties.insert(QStringLiteral("GetYSkind"), record.PricingMode);
        properties.insert(QStringLiteral("GetZYValue"), record.DWKind());
    } else {
        // Without an editor fixed defaults stand in, and GetZYValue is not passed at all, so the
        // window must cope without it.
        properties.insert(QStringLiteral("GetDQCode"), QStringLiteral("Z8"));
        properties.insert(QStringLiteral("GetMainXH"), 1);
        properties.insert(QStringLiteral("GetYSkind"), 1);
    }
    WindowCatalog::Show(QStringLiteral("frmManageFY"), ShowMode::Modal, &main, properties);
}

// miDCl: the norm library window is loaded without being shown, opens the material library
// modally, and is unloaded afterwards, also when the user had it open.
void openMaterialLibrary(MDIfrmMain&, const QString&)
{
    const QString name = QStringLiteral("frmManagerDE");
    // Declared before the window is loaded, so its destructor unloads on every way out, including
    // an exception from the load or from ShowManagerCJ.
    struct Unload {
        QString name;
        ~Unload() { WindowCatalog::unload(name); }
    } unloadAfter{name};
    QWidget* library = nullptr;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The inner block ends the wait cursor before the material library opens; otherwise it
        // would stay for as long as the user works there. Qt keeps override cursors on a stack, so
        // each one set needs exactly one restore, also when the load throws.
        struct RestoreCursor {
            ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
        } restore;
        library = WindowCatalog::load(name);
    }
    CallByName(library, "ShowManagerCJ");
}

// miFGCL: a quantity file for the quantity import.
void importQuantityFile(MDIfrmMain& main, const QString&)
{
    // The file is chosen before the old import window is unloaded, so cancelling leaves an import
    // that is already open untouched.
    const QString file = ui::getOpenFileName(QStringLiteral("打开..."), QStringLiteral("工程量汇总文件"),
                                             QStringLiteral("工程量汇总(*.bs)|*.bs|工程量清单(*.qd)|*.qd|预算文件(*.ys)|*.ys"));
    if (file.isEmpty())
        return;  // cancelled
    // The import serves the editor window active now, not one an open import was made for.
    WindowCatalog::unload(QStringLiteral("frmGetQDGcl"));
    WindowCatalog::Show(QStringLiteral("frmGetQDGcl"), ShowMode::Modeless, &main,
                        {{QStringLiteral("GetgclFile"), file}});
}

// miFSave: the editor's BakPro(True, False, True) between the progress tips.
void saveUnitWork(MDIfrmMain& main, const QString&)
{
    QWidget* e = main.ActiveForm();
    if (!e)
        return;
    ui::frmProcess& progress = ui::frmProcess::instance();
    progress.SetTip(QStringLiteral("正在保存"), 3);
    // Resets the tip when the function ends, also when BakPro throws, so the saving message does
    // not stay on screen.
    struct Close {
        ~Close() { ui::frmProcess::instance().SetTip(QString()); }
    } closeAfter;
    // A failed save has told the user why; "saved" would then be a lie.
    const QVariant saved = CallByName(e, "BakPro", {true, false, true});
    // An invalid result means the call gave no value, and that counts as saved. Only a real value
    // that converts to false holds back the success tip.
    if (!saved.isValid() || saved.toBool())
        progress.SetTip(QStringLiteral("保存完毕"), 2);
}

// Keys should be unique, since FindMainCommand returns the first match and a later entry with the
// same key would not be reached. Order matters for nothing else here.
QList<MainCommand> buildTable()
{
    // Some entries share a window and differ only in these properties: miEConcrect and miESPSJ
    // both open frmConcret, with GetSetKind 1 and 2, and miDJx and miDPb both open
    // frmManagerCJ_JX.
    const QVariantMap concrete{{QStringLiteral("GetSetKind"), 1}};
    const QVariantMap mortar{{QStringLiteral("GetSetKind"), 2}};
    const QVariantMap machines{{QStringLiteral("GetFormKind"), QStringLiteral("D_JX")}};
    const QVariantMap mixes{{QStringLiteral("GetFormKind"), QStringLiteral("D_PB")}};

    return {
        // File menu
        projectManagerCommand(QStringLiteral("miFNew"), [](MDIfrmMain&, const QString&) { projectManager().Show(0); }),
        projectManagerCommand(QStringLiteral("miFOpen"), [](MDIfrmMain&, const QString&) { projectManager().Show(1); }),
        editor(QStringLiteral("miFSave"), "BakPro", saveUnitWork),
        editor(QStringLiteral("miFSaveAs"), "SaveAs", callEditor("SaveAs")),
        windowForEditor(QStringLiteral("miFCreatQDtoDE"), QStringLiteral("frmEdit_ChangeKind"),
               showForEditor(QStringLiteral("frmEdit_ChangeKind"), ShowMode::Modeless)),
        window(QStringLiteral("miFGCL"), QStringLiteral("frmGetQDGcl"), importQuantityFile),
        window(QStringLiteral("miFChangeGCL"), QStringLiteral("frmEdit_ChangeOldGC"),
               show(QStringLiteral("frmEdit_ChangeOldGC"), ShowMode::Modeless)),
        window(QStringLiteral("miFGC_UP"), QStringLiteral("frmGC_UP"), show(QStringLiteral("frmGC_UP"), ShowMode::Modal)),
        window(QStringLiteral("miFGetZB_JN"), QStringLiteral("frmPBQD_JNGetZB"),
               show(QStringLiteral("frmPBQD_JNGetZB"), ShowMode::Modeless)),
        editor(QStringLiteral("miFFile"), "vsfEdit", switchSheetCopy(false)),
        editor(QStringLiteral("miFFileOrder1"), "vsfEdit", switchSheetCopy(true)),
        own(QStringLiteral("miFBackup"), [](MDIfrmMain& m, const QString&) { m.ShowBackupBrowser(); }),
        own(QStringLiteral("miFMru"),
            [](MDIfrmMain& m, const QString& key) {
                // One entry serves all the numbered recent-file keys. For miFMru2 the number is 2
                // and entry 1 of the list is opened, as the list counts from 0. The plain key
                // gives 0, and a number beyond the present list is ignored.
                const int n = RecentFileNumber(key);
                if (n >= 1 && n <= m.MRU().Count())
                    m.OpenPro(m.MRU().Entries().at(n - 1));
            }),
        own(QStringLiteral("miFExit"), [](MDIfrmMain& m, const QString&) { m.close(); }),

        // Edit menu and the editor's commands
        editor(QStringLiteral("miEAdd"), "RowAdd", rowCommand("RowAdd", true)),
        editor(QStringLiteral("miEInsert"), "RowInsert", rowCommand("RowInsert", true)),
        editor(QStringLiteral("miEDelete"), "RowDelete", rowCommand("RowDelete", false)),
        editor(QStringLiteral("miEDelNullrow"), "RowDeleteNull", rowCommand("RowDeleteNull", false)),
        editor(QStringLiteral("miECopy"), "RowCopy", rowCommand("RowCopy", false)),
        editor(QStringLiteral("miECut"), "RowCut", rowCommand("RowCut", false)),
        editor(QStringLiteral("miEPaste"), "RowPaster", rowCommand("RowPaster", false)),
        editor(QStringLiteral("miEUndo"), "Undo", rowCommand("Undo", false)),
        editor(QStringLiteral("miERedo"), "Redo", rowCommand("Redo", false)),
        editor(QStringLiteral("NodeOpen"), "ExpandNode", rowCommand("ExpandNode", false)),
        editor(QStringLiteral("NodeClose"), "CloseNode", rowCommand("CloseNode", false)),
        editorWindow(QStringLiteral("miEFind"), "FindAndReplace", QStringLiteral("frmEdit_Find"), callEditor("FindAndReplace")),
        editorWindow(QStringLiteral("miEGznr"), "FindGZNR", QStringLiteral("frmEdit_GZNR"), callEditor("FindGZNR")),
        editor(QStringLiteral("miEZFTH"), "ReplaceZF", callEditor("ReplaceZF", {1})),
        editor(QStringLiteral("miEZFTH1"), "ReplaceZF", callEditor("ReplaceZF", {1})),
        editor(QStringLiteral("miEZFTH2"), "ReplaceZF", callEditor("ReplaceZF", {2})),
        editor(QStringLiteral("miESaveQDDE"), "SaveQDMB", callEditor("SaveQDMB")),
        window(QStringLiteral("miEGetQDDE"), QStringLiteral("frmEdit_QDMB"),
               show(QStringLiteral("frmEdit_QDMB"), ShowMode::Modal)),
        windowForEditor(QStringLiteral("miEAddJXDE"), QStringLiteral("frmEdit_JX"),
               showForEditor(QStringLiteral("frmEdit_JX"), ShowMode::Modal)),
        editorWindow(QStringLiteral("miEAddSMXS"), "AddSMXS", QStringLiteral("frmEdit_SMXS"), callEditor("AddSMXS")),
        editorWindow(QStringLiteral("miESSYG"), "GetSSYG", QStringLiteral("frmEdit_SSYG"), callEditor("GetSSYG")),
        editor(QStringLiteral("miEDelSSYG"), "ClearJXDE", callEditor("ClearJXDE", {1, QStringLiteral("3-5-6")})),
        editor(QStringLiteral("miEBJAll"), "SetBJX", callEditor("SetBJX", {1})),
        editor(QStringLiteral("miEBJBT"), "SetBJX", callEditor("SetBJX", {2})),
        editor(QStringLiteral("miEBJClear"), "SetBJX", callEditor("SetBJX", {3})),
        editor(QStringLiteral("miEBJSelect"), "SetBJX", callEditor("SetBJX", {4})),
        windowForEditor(QStringLiteral("miEConcrect"), QStringLiteral("frmConcret"),
               showForEditor(QStringLiteral("frmConcret"), ShowMode::Modal, concrete)),
        windowForEditor(QStringLiteral("miESPSJ"), QStringLiteral("frmConcret"),
               showForEditor(QStringLiteral("frmConcret"), ShowMode::Modal, mortar)),
        editorWindow(QStringLiteral("miEDEZC"), "ShowDEZCEdit", QStringLiteral("frmEdit_DEZC"), callEditor("ShowDEZCEdit")),
        windowForEditor(QStringLiteral("miEDelde"), QStringLiteral("frmEdit_DelDE"),
               showForEditor(QStringLiteral("frmEdit_DelDE"), ShowMode::Modal)),
        windowForEditor(QStringLiteral("miECoe"), QStringLiteral("frmEdit_GclCoe"),
               showForEditor(QStringLiteral("frmEdit_GclCoe"), ShowMode::Modal)),
        editor(QStringLiteral("miEBaseunit"), "ChangeUnitDisplay", unitDisplay(1)),
        editor(QStringLiteral("miEDeunit"), "ChangeUnitDisplay", unitDisplay(2)),
        windowForEditor(QStringLiteral("miECreat_FXB"), QStringLiteral("frmEdit_CreatFXB"),
               showForPricingMode(QStringLiteral("frmEdit_CreatFXB"), kBillPricing)),
        windowForEditor(QStringLiteral("miECreat_FXB2"), QStringLiteral("frmEdit_CreatFXB2"),
               showForPricingMode(QStringLiteral("frmEdit_CreatFXB2"), kBillPricing)),
        windowForEditor(QStringLiteral("miECreat_QDHJB"), QStringLiteral("frmEdit_CreatQDHJB"),
               showForPricingMode(QStringLiteral("frmEdit_CreatQDHJB"), kBillPricing)),
        windowForEditor(QStringLiteral("miECreat_FXB3"), QStringLiteral("frmEdit_CreatFXB3"),
               showForPricingMode(QStringLiteral("frmEdit_CreatFXB3"), kBillPricing)),
        windowForEditor(QStringLiteral("miECreat_FXB4"), QStringLiteral("frmEdit_CreatFXB4"),
               showForPricingMode(QStringLiteral("frmEdit_CreatFXB4"), kBillPricing)),
        windowForEditor(QStringLiteral("miECreat_GLJ"), QStringLiteral("frmEdit_midsub"),
               showForPricingMode(QStringLiteral("frmEdit_midsub"), kBillPricing)),
        windowForEditor(QStringLiteral("miECreat_KJB"), QStringLiteral("frmEdit_CreatBJB"),
               showForPricingMode(QStringLiteral("frmEdit_CreatBJB"), kBillPricing)),
        windowForEditor(QStringLiteral("miECreat_DE"), QStringLiteral("frmEdit_CreatYSB"),
               showForPricingMode(QStringLiteral("frmEdit_CreatYSB"), kNormPricing)),
        windowForEditor(QStringLiteral("miECheck"), QStringLiteral("frmEdit_GCCheck"),
               showBesideEditor(QStringLiteral("frmEdit_GCCheck"))),
        windowForEditor(QStringLiteral("miEBDRow"), QStringLiteral("frmEdit_GCDJBD"),
               showBesideEditor(QStringLiteral("frmEdit_GCDJBD"))),
        window(QStringLiteral("miECreat_QFJ"), QStringLiteral("frmEdit_QFJ"),
               show(QStringLiteral("frmEdit_QFJ"), ShowMode::Modal)),
        noAction(QStringLiteral("miEGetCS")),
        noAction(QStringLiteral("miEJsj")),
        own(QStringLiteral("miECreatBJB"),
            [](MDIfrmMain& m, const QString&) { m.ABMain().popupMenu(QStringLiteral("popCreatBB")); }),
        own(QStringLiteral("miEBJ"), [](MDIfrmMain& m, const QString&) { m.ABMain().popupMenu(QStringLiteral("popBJ")); }),
        windowForEditor(QStringLiteral("miEAnalyz"), QStringLiteral("frmEditYS_Analyz"),
               showForEditor(QStringLiteral("frmEditYS_Analyz"), ShowMode::Modal,
                             {{QStringLiteral("GetShowKind"), 0}})),
        editor(QStringLiteral("miEZYGC"), "MakeAsZYGC", callEditor("MakeAsZYGC")),
        own(QStringLiteral("miEQF"), [](MDIfrmMain& m, const QString&) { m.ABMain().popupMenu(QStringLiteral("popQF")); }),
        editor(QStringLiteral("miEQF_SetTJ"), "MakeQFLX", callEditor("MakeQFLX", {1, 1})),
        editor(QStringLiteral("miEQF_SetZS"), "MakeQFLX", callEditor("MakeQFLX", {1, 2})),
        editor(QStringLiteral("miEQF_Cancel"), "MakeQFLX", callEditor("MakeQFLX", {0, 0})),
        editor(QStringLiteral("miEJS"), "MakeAsJS", callEditor("MakeAsJS")),
        editor(QStringLiteral("miESetFont"), "MakeFontColor", pickRowColour("MakeFontColor", QColor(Qt::black))),
        editor(QStringLiteral("miESetBackcolor"), "MakeBackColor", pickRowColour("MakeBackColor", QColor(Qt::white))),

        // Data, fee and view menus
        window(QStringLiteral("miCManage"), QStringLiteral("frmManageFY"), openFeeManager),
        window(QStringLiteral("miDBill"), QStringLiteral("frmManagerBill"), openBillLibrary()),
        window(QStringLiteral("miDDe"), QStringLiteral("frmManagerDE"),
               show(QStringLiteral("frmManagerDE"), ShowMode::ModelessNoOwner)),
        // Through the norm library window, once the material library window is there too.
        windowNeeding(QStringLiteral("miDCl"), QStringLiteral("frmManagerDE"), QStringLiteral("frmManagerCJ"),
                      openMaterialLibrary),
        window(QStringLiteral("miDCj"), QStringLiteral("frmManagerCJ_XHL"),
               show(QStringLiteral("frmManagerCJ_XHL"), ShowMode::Modal)),
        window(QStringLiteral("miDJx"), QStringLiteral("frmManagerCJ_JX"),
               show(QStringLiteral("frmManagerCJ_JX"), ShowMode::Modal, machines)),
        window(QStringLiteral("miDPb"), QStringLiteral("frmManagerCJ_JX"),
               show(QStringLiteral("frmManagerCJ_JX"), ShowMode::Modal, mixes)),
        window(QStringLiteral("miDQfj"), QStringLiteral("frmManagerDE_QFJ"),
               show(QStringLiteral("frmManagerDE_QFJ"), ShowMode::Modal)),
        own(QStringLiteral("miVBill"), [](MDIfrmMain& m, const QString&) { m.ShowbarLeft(); }),

        // System, window and help menus
        own(QStringLiteral("miSSet"), [](MDIfrmMain& m, const QString&) { m.ShowSettingsDialog(); }),
        own(QStringLiteral("miSCalc"), [](MDIfrmMain& m, const QString&) { m.ShowCalculator(); }),
        own(QStringLiteral("miWCascade"), [](MDIfrmMain& m, const QString&) { m.mdiArea()->cascadeSubWindows(); }),
        own(QStringLiteral("miWTile"), [](MDIfrmMain& m, const QString&) { m.mdiArea()->tileSubWindows(); }),
        own(QStringLiteral("miWNext"), [](MDIfrmMain& m, const QString&) { m.ActivateNextWindow(); }),
        own(QStringLiteral("miHAbout"), [](MDIfrmMain& m, const QString&) { m.ShowAbout(); }),
    };
}

}  // namespace

const QList<MainCommand>& MainCommandTable()
{
    // Built on the first call and kept unchanged afterwards, so the pointers that FindMainCommand
    // hands out stay valid while the program runs.
    static const QList<MainCommand> table = buildTable();
    return table;
}

// Gives the number behind the prefix, or 0 when the key is no numbered recent-file key: miFMru3
// gives 3, while miFMru, miFMru0 and miFMruX all give 0.
int RecentFileNumber(const QString& key)
{
    const QString prefix = QStringLiteral("miFMru");
    if (!key.startsWith(prefix) || key.size() == prefix.size())
        return 0;
    bool ok = false;
    const int n = key.mid(prefix.size()).toInt(&ok);
    // Text that is not a number, or one too large for an int, clears ok, so it ends as 0 like a
    // zero or negative number.
    return ok && n > 0 ? n : 0;
}

// Returns null for an unknown key, so callers must test the result. The pointer is into the shared
// table and must not be deleted.
const MainCommand* FindMainCommand(const QString& key)
{
    // Numbered keys fold onto the single miFMru entry. No upper limit is tested here, so miFMru99
    // is found too and the action checks it against the list. miFMru0 is not folded and finds
    // nothing.
    const QString lookup = RecentFileNumber(key) > 0 ? QStringLiteral("miFMru") : key;
    for (const MainCommand& c : MainCommandTable())
        if (c.key == lookup)
            return &c;
    return nullptr;
}

// Replaces both the class and its parts. From then on editor commands are judged by their
// procedures; passing null as the class returns to the catalog test, and the parts are then not
// consulted.
void setEditorClass(const QMetaObject* editorClass, QList<const QMetaObject*> partClasses)
{
    g_editorClass = editorClass;
    g_editorPartClasses = std::move(partClasses);
}

bool IsCommandLive(const QString& key)
{
    const MainCommand* command = FindMainCommand(key);
    // A key without an entry is simply not live.
    return command && IsCommandLive(*command);
}

// Tells whether the command could work in this build of windows and editor classes, not whether it
// makes sense right now: neither an active window nor a check mark is looked at.
bool IsCommandLive(const MainCommand& command)
{
    switch (command.target) {
    case CommandTarget::MainWindow:
    case CommandTarget::NoAction:
        return static_cast<bool>(command.action);
    case CommandTarget::ProjectManager:
        return hasProjectManager();
    case CommandTarget::Editor:
        // Tested before the editor itself, so miEFind is dead without frmEdit_Find even when the
        // editor has FindAndReplace.
        if (!command.needsWindow.isEmpty() && !WindowCatalog::has(command.needsWindow))
            return false;
        // Once a class is registered it alone decides, together with its parts, and the catalog is
        // no longer asked for the editor window. An entry without a procedure then passes.
        if (g_editorClass)
            return command.procedure.isEmpty() || editorHasProcedure(command.procedure);
        return WindowCatalog::has(command.window);
    case CommandTarget::Window:
        // For miDCl both windows are needed: frmManagerCJ is tested here and frmManagerDE by the
        // return that follows.
        if (!command.needsWindow.isEmpty() && !WindowCatalog::has(command.needsWindow))
            return false;
        return WindowCatalog::has(command.window);
    case CommandTarget::Unassigned:
        return false;
    }
    // Reached only by a target value outside the listed cases. With no default label, a compiler
    // can warn when a new CommandTarget is not handled.
    return false;
}

}  // namespace app

/*
 * Fills the left-hand guide pages of the main window from the active editor and puts the lookup
 * windows into the window catalog. The docking functions first check that the widget is a frmEdit,
 * then get their pane by class name from WindowCatalog, hand it the editor's values as properties
 * and place it in a tool slot of the command bars. registerLookupWindows has to run before them,
 * because a guide the catalog does not have is skipped. Each guide has one catalog name and one
 * slot, so the editors share it, and a reload is what ties it to another editor.
 */
#include "app/MainMaterialGuide.h"

#include <QWidget>

#include "app/WindowCatalog.h"
#include "editor/lookup/MainMaterialList.h"
#include "editor/lookup/MainMaterialWindows.h"
#include "editor/lookup/ResourceFinderWindows.h"
#include "editor/lookup/frmBillGuide.h"
#include "editor/lookup/frmDeGuide.h"
#include "editor/lookup/frmEditYS_FindDE.h"
#include "editor/lookup/frmEdit_FindQD.h"
#include "editor/lookup/frmEdit_CJInfo.h"
#include "editor/lookup/frmEdit_CJJSTZ.h"
#include "editor/lookup/frmEdit_JXJS.h"
#include "editor/lookup/frmEdit_SelectCJ.h"
#include "editor/materials/MachineShiftPrices.h"
#include "editor/window/LookupWiring.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/window/frmEdit.h"
#include "platform/ui/CommandBars.h"
#include "foundation/AdoConnectionClass.h"
#include "startup/StartupState.h"

namespace app {

void DockMainMaterialGuide(ui::CommandBars& bars, QWidget* editorWindow)
{
    const QString guide = QStringLiteral("frmZCGuide");
    auto* editor = qobject_cast<frmEdit*>(editorWindow);
    // The cast also gives null for a null widget or another kind of window, so both end here with
    // the bars unchanged.
    if (!editor || !WindowCatalog::has(guide))
        return;
    // A position below 1 falls back to the first norm system: 0 gives 1, while 3 stays 3.
    const int position = editor->Get_mlMainSystemXH() > 0 ? editor->Get_mlMainSystemXH() : 1;
    if (editor::normSystem(position).ZC != 1) {
        // The slot is emptied before the unload, so the bars do not keep a pane that is going
        // away.
        bars.setToolWidget(QStringLiteral("frmZC"), nullptr);
        WindowCatalog::unload(guide);
        bars.setBandVisible(QStringLiteral("barZC"), false);
        return;
    }
    bars.setBandVisible(QStringLiteral("barZC"), true);
    // Unlike the norm and bill guides, this one is replaced on every call, so its region, price
    // caption and connection come from the editor passed in.
    bars.setToolWidget(QStringLiteral("frmZC"), nullptr);
    WindowCatalog::unload(guide);
    QWidget* pane = WindowCatalog::load(guide);
    // Properties are set by name, which the compiler does not check: with a misspelt name Qt just
    // adds a dynamic property and the guide never gets the value. All of them are set before the
    // pane is docked.
    pane->setProperty("GetCoreCode", editor->region().CoreCode);
    pane->setProperty("GetCoreName", editor->region().CoreName);
    pane->setProperty("GetDJCode", editor->region().DJCode);
    pane->setProperty("GetPriceCaption", lookup::GuidePriceCaption(&modStart::MainConn.Connection()));
    pane->setProperty("GetConnection", QVariant::fromValue(static_cast<void*>(editor::openNormSystem(position))));
    bars.setToolWidget(QStringLiteral("frmZC"), pane);
}

namespace {

// The norm guide over the editor's main norm system, docked as "frmDE" of "barDE".
void dockNormGuide(ui::CommandBars& bars, frmEdit* editor, bool reload)
{
    const QString guide = QStringLiteral("frmDeGuide");
    if (!WindowCatalog::has(guide))
        return;
    if (reload) {
        bars.setToolWidget(QStringLiteral("frmDE"), nullptr);
        WindowCatalog::unload(guide);
    }
    // Has to be asked before load, after which the guide would count as loaded in either case and
    // the properties below would never be set.
    const bool fresh = WindowCatalog::loaded(guide) == nullptr;
    QWidget* pane = WindowCatalog::load(guide);
    if (fresh) {
        const int position = editor->Get_mlMainSystemXH() > 0 ? editor->Get_mlMainSystemXH() : 1;
        pane->setProperty("GetConnection", QVariant::fromValue(static_cast<void*>(editor::openNormSystem(position))));
        pane->setProperty("GetSystemID", editor->Get_mlMainSystemID());
    }
    // A pane already in its slot is left alone; one that is loaded but not docked is put back.
    if (bars.toolWidget(QStringLiteral("frmDE")) != pane)
        bars.setToolWidget(QStringLiteral("frmDE"), pane);
}

// The bill guide of the editor's bill edition, docked as "frmBill" of "barBill".
void dockBillGuide(ui::CommandBars& bars, frmEdit* editor, bool reload)
{
    const QString guide = QStringLiteral("frmBillGuide");
    if (!WindowCatalog::has(guide))
        return;
    if (reload) {
        bars.setToolWidget(QStringLiteral("frmBill"), nullptr);
        WindowCatalog::unload(guide);
    }
    const bool fresh = WindowCatalog::loaded(guide) == nullptr;
    QWidget* pane = WindowCatalog::load(guide);
    // A guide that was kept stays on the bill edition it was loaded with; only a reload picks up a
    // changed one.
    if (fresh)
        pane->setProperty("QDType", editor->Get_mlQDType());
    if (bars.toolWidget(QStringLiteral("frmBill")) != pane)
        bars.setToolWidget(QStringLiteral("frmBill"), pane);
}

}  // namespace

void DockLibraryGuides(ui::CommandBars& bars, QWidget* editorWindow, bool reload)
{
    auto* editor = qobject_cast<frmEdit*>(editorWindow);
    if (!editor || !editor->isLoaded())
        return;
    const bool billMode = !editor->pages().isNormMode();
    // Only the guide of the current mode is docked and brought to the front here; the visibility
    // of the two pages is not touched.
    if (!reload) {
        // 指引窗口: the guide of the pricing mode, as it is when one is loaded.
        if (billMode)
            dockBillGuide(bars, editor, false);
        else
            dockNormGuide(bars, editor, false);
        bars.setCurrentChildBand(QStringLiteral("barLeft"), billMode ? QStringLiteral("barBill") : QStringLiteral("barDE"));
        return;
    }
    bars.setBandVisible(QStringLiteral("barBill"), billMode);
    bars.setBandVisible(QStringLiteral("barDE"), true);
    if (billMode)
        dockBillGuide(bars, editor, true);
    dockNormGuide(bars, editor, true);
    // Chosen last, once the guides are docked, so the front page follows the pricing mode: barBill
    // in bill mode, although the norm guide was docked after it, and barDE otherwise.
    bars.setCurrentChildBand(QStringLiteral("barLeft"), billMode ? QStringLiteral("barBill") : QStringLiteral("barDE"));
}

void registerLookupWindows()
{
    // Each name must match the string used to load the window, as in the docking functions above.
    // The lambdas build a window only when they are called, so registering creates none.
    WindowCatalog::registerWindow(QStringLiteral("frmBillGuide"), [] { return new frmBillGuide; });
    WindowCatalog::registerWindow(QStringLiteral("frmDeGuide"), [] { return new frmDeGuide; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_FindQD"), [] { return new frmEdit_FindQD; });
    WindowCatalog::registerWindow(QStringLiteral("frmEditYS_FindDE"), [] { return new frmEditYS_FindDE; });
    WindowCatalog::registerWindow(QStringLiteral("frmZCGuide"), [] { return new frmZCGuide; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_ZCFind"), [] { return new frmEdit_ZCFind; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_DEZC"), [] { return new frmEdit_DEZC; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_CJFind"), [] { return new frmEdit_CJFind; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_SelectCJ"), [] { return new frmEdit_SelectCJ; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_FindCJ"), [] { return new frmEdit_FindCJ; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_CJInfo"), [] { return new frmEdit_CJInfo; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_CJJSTZ"), [] { return new frmEdit_CJJSTZ; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_JXJS"), [] { return new frmEdit_JXJS; });
    // The materials tab's "CJTB" shows the machine-shift component prices over its editor.
    materials::setMachinePriceDialog([](QWidget* editorWindow, const QString& baseRegionCode) {
        // The region code travels as the GetBaseCore property, and the editor window is passed
        // along for the modal dialog.
        WindowCatalog::Show(QStringLiteral("frmEdit_JXJS"), WindowCatalog::ShowMode::Modal, editorWindow,
                            {{QStringLiteral("GetBaseCore"), baseRegionCode}});
    });
    editor::installLookupHooks();
}

}  // namespace app

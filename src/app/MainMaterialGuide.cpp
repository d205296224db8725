#include "app/MainMaterialGuide.h"

#include <QWidget>

#include "app/WindowCatalog.h"
#include "editor/lookup/MainMaterialList.h"
#include "editor/lookup/MainMaterialWindows.h"
#include "editor/lookup/ResourceFinderWindows.h"
#include "editor/lookup/frmEditYS_FindDE.h"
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
    if (!editor || !WindowCatalog::has(guide))
        return;
    const int position = editor->Get_mlMainSystemXH() > 0 ? editor->Get_mlMainSystemXH() : 1;
    if (editor::normSystem(position).ZC != 1) {
        bars.setToolWidget(QStringLiteral("frmZC"), nullptr);
        WindowCatalog::unload(guide);
        bars.setBandVisible(QStringLiteral("barZC"), false);
        return;
    }
    bars.setBandVisible(QStringLiteral("barZC"), true);
    bars.setToolWidget(QStringLiteral("frmZC"), nullptr);
    WindowCatalog::unload(guide);
    QWidget* pane = WindowCatalog::load(guide);
    pane->setProperty("GetCoreCode", editor->region().CoreCode);
    pane->setProperty("GetCoreName", editor->region().CoreName);
    pane->setProperty("GetDJCode", editor->region().DJCode);
    pane->setProperty("GetPriceCaption", lookup::GuidePriceCaption(&modStart::MainConn.Connection()));
    pane->setProperty("GetConnection", QVariant::fromValue(static_cast<void*>(editor::openNormSystem(position))));
    bars.setToolWidget(QStringLiteral("frmZC"), pane);
}

void registerLookupWindows()
{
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
        WindowCatalog::Show(QStringLiteral("frmEdit_JXJS"), WindowCatalog::ShowMode::Modal, editorWindow,
                            {{QStringLiteral("GetBaseCore"), baseRegionCode}});
    });
    editor::installLookupHooks();
}

}  // namespace app

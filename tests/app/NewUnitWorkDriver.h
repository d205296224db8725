#pragma once
#include "app/MDIfrmMain.h"
#include "editor/window/frmEdit.h"
#include "projects/ProjectManager.h"
#include "projects/ProjectManagerContext.h"
#include "projects/frmNewTree.h"

#include "AppTestSupport.h"

// A unit work of the mode made in the project manager (frmNewTree.NewPrj with the window shown),
// opened in the main window's editor, with the keyboard back on the main window. The caller
// unloads the project manager (ProjectManager::Unload) when it is done.
inline frmEdit* newUnitWorkInEditor(MDIfrmMain& w, qint32 pricingMode, const QString& project, const QString& singleWorks,
                                    const QString& name)
{
    auto context = projects::ProjectManagerContext::FromStartup();
    context.openPro = [&w](const QString& p) { return w.OpenPro(p); };
    ProjectManager::SetContext(context);
    frmNewTree* tree = frmNewTree::instance();
    tree->show();
    tree->selectPricingMode(pricingMode);
    tree->selectTab(0);
    tree->NewPrj(project, singleWorks, name, QString(), QString());
    flushEvents();
    // The project manager hid itself: the keyboard goes back to the main window.
    w.activateWindow();
    flushEvents();
    return qobject_cast<frmEdit*>(w.ActiveForm());
}

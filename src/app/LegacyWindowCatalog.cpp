/*
 * Gives the catalog factories for the older windows and links two library windows to the legacy
 * code. Registration only stores functions; a window is built when its factory runs. Most are
 * built with default arguments, but frmEdit_QFJ1 is given the editor that
 * analysis::takeActiveEditor returns at that moment. The norm library lookup likewise asks the
 * catalog on each call, so it keeps no pointer that could outlive the window.
 */
#include "app/LegacyWindowCatalog.h"

#include "analysis/AnalysisEditor.h"
#include "app/WindowCatalog.h"
#include "legacy/dialogs/frmEdit_DWKind.h"
#include "legacy/dialogs/frmEdit_FYInfoShow.h"
#include "legacy/dialogs/frmEdit_GetCS.h"
#include "legacy/dialogs/frmEdit_JSJ.h"
#include "legacy/dialogs/frmLogin.h"
#include "legacy/dialogs/frmShowAnalyse.h"
#include "legacy/dialogs/frmTip.h"
#include "legacy/fullfee/frmEdit_QFJ1.h"
#include "legacy/library/NormLibraryBands.h"
#include "legacy/library/RegionalMaintenance.h"
#include "legacy/library/frmManagerDE_ChartIndex.h"
#include "legacy/library/frmManagerDQ.h"
#include "legacy/rizhao/frmPBQDRZ2.h"
#include "libraries/bill/frmManagerBill.h"
#include "libraries/norm/frmManagerDE.h"

namespace app {

void registerLegacyWindows()
{
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_GetCS"), [] { return new frmEdit_GetCS; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_JSJ"), [] { return new frmEdit_JSJ; });
    WindowCatalog::registerWindow(QStringLiteral("frmLogin"), [] { return new frmLogin; });
    WindowCatalog::registerWindow(QStringLiteral("frmTip"), [] { return new frmTip; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_FYInfoShow"), [] { return new frmEdit_FYInfoShow; });
    WindowCatalog::registerWindow(QStringLiteral("frmShowAnalyse"), [] { return new frmShowAnalyse; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_DWKind"), [] { return new frmEdit_DWKind; });
    // The bands drive the norm library window's one instance.
    legacy::setNormLibraryLookup(
        [] { return qobject_cast<frmManagerDE*>(WindowCatalog::loaded(QStringLiteral("frmManagerDE"))); });
    // The lookup set just above can come back null, since qobject_cast turns a null or a window of
    // another class into null.
    WindowCatalog::registerWindow(QStringLiteral("frmManagerDE_ChartIndex"), [] { return new frmManagerDE_ChartIndex; });
    WindowCatalog::registerWindow(QStringLiteral("frmManagerDQ"), [] { return new frmManagerDQ; });
    // The bill library window's hidden maintenance buttons.
    frmManagerBill::setMaintenanceCommand([](int command) { legacy::RunMaintenanceCommandFromSetting(command); });
    // A separate entry beside frmPBQDRZ and frmPBQDRZ3, which registerEbidWindows adds; windows
    // are found by name, so the three names must stay distinct.
    WindowCatalog::registerWindow(QStringLiteral("frmPBQDRZ2"), [] { return new frmPBQDRZ2; });
    // The editor adapter is the analysis windows' (registerAnalysisWindows installs it).
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_QFJ1"), [] { return new frmEdit_QFJ1(analysis::takeActiveEditor()); });
}

}  // namespace app

#include "app/LegacyWindowCatalog.h"

#include "app/WindowCatalog.h"
#include "legacy/dialogs/frmEdit_DWKind.h"
#include "legacy/dialogs/frmEdit_FYInfoShow.h"
#include "legacy/dialogs/frmEdit_GetCS.h"
#include "legacy/dialogs/frmEdit_JSJ.h"
#include "legacy/dialogs/frmLogin.h"
#include "legacy/dialogs/frmShowAnalyse.h"
#include "legacy/dialogs/frmTip.h"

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
}

}  // namespace app

#include "app/LegacyWindowCatalog.h"

#include "analysis/AnalysisEditor.h"
#include "app/WindowCatalog.h"
#include "legacy/fullfee/frmEdit_QFJ1.h"

namespace app {

void registerLegacyWindows()
{
    // The editor adapter is the analysis windows' (registerAnalysisWindows installs it).
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_QFJ1"), [] { return new frmEdit_QFJ1(analysis::takeActiveEditor()); });
}

}  // namespace app

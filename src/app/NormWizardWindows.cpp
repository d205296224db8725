#include "app/NormWizardWindows.h"

#include "app/WindowCatalog.h"
#include "libraries/norm/wizards/frmManagerDE_DEWizard.h"

namespace app {

void registerNormWizards()
{
    WindowCatalog::registerWindow(QStringLiteral("frmManagerDE_DEWizard"), [] { return new frmManagerDE_DEWizard; });
}

}  // namespace app

/*
 * Enters the three norm wizards in the window catalog under their class names; each entry builds a
 * new wizard when it is called, so callers need the name but not the wizard's header.
 */
#include "app/NormWizardWindows.h"

#include "app/WindowCatalog.h"
#include "libraries/norm/wizards/frmManagerDE_DEWizard.h"
#include "libraries/norm/wizards/frmManagerDE_HSWizard.h"
#include "libraries/norm/wizards/frmManagerDE_MixHS.h"

namespace app {

void registerNormWizards()
{
    WindowCatalog::registerWindow(QStringLiteral("frmManagerDE_DEWizard"), [] { return new frmManagerDE_DEWizard; });
    WindowCatalog::registerWindow(QStringLiteral("frmManagerDE_HSWizard"), [] { return new frmManagerDE_HSWizard; });
    WindowCatalog::registerWindow(QStringLiteral("frmManagerDE_MixHS"), [] { return new frmManagerDE_MixHS; });
}

}  // namespace app

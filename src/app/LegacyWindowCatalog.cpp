#include "app/LegacyWindowCatalog.h"

#include "app/WindowCatalog.h"
#include "legacy/rizhao/frmPBQDRZ2.h"

namespace app {

void registerLegacyWindows()
{
    WindowCatalog::registerWindow(QStringLiteral("frmPBQDRZ2"), [] { return new frmPBQDRZ2; });
}

}  // namespace app

#include "app/EbidWindowCatalog.h"

#include "app/WindowCatalog.h"
#include "ebid/bideval/frmPBQDSD.h"

namespace app {

void registerEbidWindows()
{
    WindowCatalog::registerWindow(QStringLiteral("frmPBQDSD"), [] { return new frmPBQDSD; });
}

}  // namespace app

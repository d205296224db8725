#include "app/EbidWindowCatalog.h"

#include "app/WindowCatalog.h"
#include "ebid/bideval/frmEdit_GetPB.h"
#include "ebid/bideval/frmPBQDSD.h"

namespace app {

void registerEbidWindows()
{
    WindowCatalog::registerWindow(QStringLiteral("frmPBQDSD"), [] { return new frmPBQDSD; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_GetPB"), [] { return new frmEdit_GetPB; });
}

}  // namespace app

#include "app/EbidWindowCatalog.h"

#include "app/WindowCatalog.h"
#include "ebid/bideval/frmEdit_GetPB.h"
#include "ebid/bideval/frmPBQDSD.h"
#include "ebid/legacy/frmPBQD.h"

namespace app {

void registerEbidWindows()
{
    WindowCatalog::registerWindow(QStringLiteral("frmPBQDSD"), [] { return new frmPBQDSD; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_GetPB"), [] { return new frmEdit_GetPB; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQD"), [] { return new frmPBQD; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQDLW"), [] { return new frmPBQDLW; });
}

}  // namespace app

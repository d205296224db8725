#include "app/EbidWindowCatalog.h"

#include "app/WindowCatalog.h"
#include "ebid/bideval/frmEdit_GetPB.h"
#include "ebid/bideval/frmPBQDSD.h"
#include "ebid/legacy/frmPBQD.h"
#include "ebid/rizhao/frmPBQDRZ.h"
#include "ebid/rizhao/frmPBQDRZ3.h"
#include "ebid/rizhao/frmPBQD_ZRGetZB.h"

namespace app {

void registerEbidWindows()
{
    WindowCatalog::registerWindow(QStringLiteral("frmPBQDSD"), [] { return new frmPBQDSD; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_GetPB"), [] { return new frmEdit_GetPB; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQD"), [] { return new frmPBQD; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQDLW"), [] { return new frmPBQDLW; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQDRZ3"), [] { return new frmPBQDRZ3; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQDRZ"), [] { return new frmPBQDRZ; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQD_ZRGetZB"), [] { return new frmPBQD_ZRGetZB; });
}

}  // namespace app

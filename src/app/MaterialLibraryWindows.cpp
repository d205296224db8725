#include "app/MaterialLibraryWindows.h"

#include "app/WindowCatalog.h"
#include "libraries/materials/frmManagerCJ.h"
#include "libraries/materials/frmManagerCJ_JX.h"
#include "libraries/materials/frmManagerCJ_XHL.h"
#include "libraries/materials/frmManagerCJ_XHLSM.h"

namespace app {

void registerMaterialLibraryWindows()
{
    frmManagerCJ::setWindowSeam({[](const QString& name) { return WindowCatalog::has(name); },
                                 WindowCatalog::ShowModalInOrder});
    WindowCatalog::registerWindow(QStringLiteral("frmManagerCJ"), [] { return new frmManagerCJ; });
    // The consumption-norm libraries of the data menu (消耗量材料库, 机械台班库, 配合比库) and the
    // explanation band that the norm library's 帮助 shows too.
    WindowCatalog::registerWindow(QStringLiteral("frmManagerCJ_XHL"), [] { return new frmManagerCJ_XHL; });
    WindowCatalog::registerWindow(QStringLiteral("frmManagerCJ_JX"), [] { return new frmManagerCJ_JX; });
    WindowCatalog::registerWindow(QStringLiteral("frmManagerCJ_XHLSM"), [] { return new frmManagerCJ_XHLSM; });
}

}  // namespace app

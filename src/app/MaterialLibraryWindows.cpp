#include "app/MaterialLibraryWindows.h"

#include "app/WindowCatalog.h"
#include "libraries/materials/frmManagerCJ.h"

namespace app {

void registerMaterialLibraryWindows()
{
    frmManagerCJ::setWindowSeam({[](const QString& name) { return WindowCatalog::has(name); },
                                 WindowCatalog::ShowModalInOrder});
    WindowCatalog::registerWindow(QStringLiteral("frmManagerCJ"), [] { return new frmManagerCJ; });
}

}  // namespace app

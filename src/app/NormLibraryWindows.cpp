#include "app/NormLibraryWindows.h"

#include "app/WindowCatalog.h"
#include "libraries/norm/frmManagerDE.h"
#include "libraries/norm/frmManagerDE_Find.h"

namespace app {

void registerNormLibraryWindows()
{
    frmManagerDE::setWindowSeam({[](const QString& name) { return WindowCatalog::has(name); },
                                 [](const QString& name) { return WindowCatalog::load(name); },
                                 WindowCatalog::ShowModalInOrder});
    WindowCatalog::registerWindow(QStringLiteral("frmManagerDE"), [] { return new frmManagerDE; });
    // The find dialog of the library windows and of the editor's norm browser.
    WindowCatalog::registerWindow(QStringLiteral("frmManagerDE_Find"), [] { return new frmManagerDE_Find; });
}

}  // namespace app

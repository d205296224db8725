#include "app/NormLibraryWindows.h"

#include "app/WindowCatalog.h"
#include "libraries/norm/frmManagerDE.h"
#include "libraries/norm/frmManagerDE_Find.h"
#include "libraries/norm/frmManagerDE_ProduceCorePrice.h"
#include "libraries/norm/frmmanagerDE_RightBand.h"

namespace app {

void registerNormLibraryWindows()
{
    // The side band (目录) in the window's slot.
    frmManagerDE::setRightBandMaker([](frmManagerDE& window) { return new frmmanagerDE_RightBand(window); });
    frmManagerDE::setWindowSeam({[](const QString& name) { return WindowCatalog::has(name); },
                                 [](const QString& name) { return WindowCatalog::load(name); },
                                 WindowCatalog::ShowModalInOrder});
    // Closing the window unloads it: the next 定额库维护 loads it again on the unit work then active.
    WindowCatalog::registerWindow(QStringLiteral("frmManagerDE"), [] {
        auto* window = new frmManagerDE;
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
    // The find dialog of the library windows and of the editor's norm browser.
    WindowCatalog::registerWindow(QStringLiteral("frmManagerDE_Find"), [] { return new frmManagerDE_Find; });
    // 生成: the regional price-table generator, shown modally over the library window, which it
    // reads its system, region and connection from.
    WindowCatalog::registerWindow(QStringLiteral("frmManagerDE_ProduceCorePrice"),
                                  [] { return new frmManagerDE_ProduceCorePrice; });
}

}  // namespace app

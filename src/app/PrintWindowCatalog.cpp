#include "app/PrintWindowCatalog.h"

#include "app/WindowCatalog.h"
#include "print/window/PrintHook.h"
#include "print/window/PrintWindows.h"
#include "print/window/frmPrint_BSet.h"
#include "print/window/frmPrint_DB.h"
#include "print/window/frmPrint_SelectPrinter.h"

namespace app {

void registerPrintWindows()
{
    const QString designer = QStringLiteral("frmPrint_BSet");
    const QString chooser = QStringLiteral("frmPrint_DB");
    WindowCatalog::registerWindow(designer, [] { return new frmPrint_BSet; });
    WindowCatalog::registerWindow(chooser, [] { return new frmPrint_DB; });
    printwindow::WindowSource source;
    source.designer = [designer] { return qobject_cast<frmPrint_BSet*>(WindowCatalog::load(designer)); };
    source.chooser = [chooser] { return qobject_cast<frmPrint_DB*>(WindowCatalog::load(chooser)); };
    source.unloadChooser = [chooser](frmPrint_DB*) { WindowCatalog::unload(chooser); };
    printwindow::installOutputHooks(std::move(source));
    WindowCatalog::registerWindow(QStringLiteral("frmPrint_SelectPrinter"), [] { return new frmPrint_SelectPrinter; });
    printwindow::installPrintHook();
}

}  // namespace app

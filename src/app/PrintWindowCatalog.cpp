#include "app/PrintWindowCatalog.h"

#include "app/WindowCatalog.h"
#include "print/window/PreviewHook.h"
#include "print/window/PrintHook.h"
#include "print/window/PrintWindows.h"
#include "print/window/frmPrint_BSet.h"
#include "print/window/frmPrint_DB.h"
#include "print/window/frmPrint_Preview.h"
#include "print/window/frmPrint_SelectPrinter.h"
#include "reports/ReportsOwner.h"

#include <QDialog>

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
    // The preview, shown by the reports page's hook; its print button opens the printer dialog
    // by its catalog name, over the preview (its parent), with the preview's pages and the page
    // it shows (a cover as its one page), and does nothing while none is there.
    const QString printer = QStringLiteral("frmPrint_SelectPrinter");
    WindowCatalog::registerWindow(printer, [] { return new frmPrint_SelectPrinter; });
    WindowCatalog::registerWindow(QStringLiteral("frmPrint_Preview"), [] { return new frmPrint_Preview; });
    frmPrint_Preview::printerDialog() = [printer](frmPrint_Preview& preview) {
        if (!WindowCatalog::has(printer))
            return;
        QWidget* dialog = WindowCatalog::load(printer);
        dialog->setParent(&preview, Qt::Dialog);
        if (auto* choice = qobject_cast<frmPrint_SelectPrinter*>(dialog))
            choice->setDocument(&preview.printerPages(), preview.shownPage(),
                                preview.isCover() ? QStringLiteral("封面") : preview.printData().text(0, 0));
        if (auto* modal = qobject_cast<QDialog*>(dialog))
            modal->exec();
        WindowCatalog::unload(printer);
    };
    printwindow::installPreviewHook();
    printwindow::installPrintHook();
}

}  // namespace app

#include "app/PrintWindowCatalog.h"
#include "app/WindowCatalog.h"
#include "print/window/frmPrint_BSet.h"
#include "print/window/frmPrint_DB.h"
#include "print/window/frmPrint_Preview.h"
#include "print/window/frmPrint_SelectPrinter.h"
#include "reports/ReportsOwner.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Start-up registers the printing windows and makes their tools live: the designer is one pane
// for every page, the choice a dialog of its own each time; the preview and the direct print.
TEST(PrintWindowCatalog, RegistersBothWindowsAndSetsTheirHooks)
{
    app::WindowCatalog::clear();
    reports::outputHooks() = {};
    app::registerPrintWindows();
    EXPECT_TRUE(app::WindowCatalog::has(QStringLiteral("frmPrint_BSet")));
    EXPECT_TRUE(app::WindowCatalog::has(QStringLiteral("frmPrint_DB")));
    const reports::OutputHooks& hooks = reports::outputHooks();
    EXPECT_TRUE(bool(hooks.designer));
    EXPECT_TRUE(bool(hooks.designReport));
    EXPECT_TRUE(bool(hooks.chooseTables));
    EXPECT_TRUE(bool(hooks.preview));
    EXPECT_TRUE(bool(hooks.print));
    EXPECT_TRUE(app::WindowCatalog::has(QStringLiteral("frmPrint_Preview")));
    EXPECT_TRUE(app::WindowCatalog::has(QStringLiteral("frmPrint_SelectPrinter")));
    QWidget* pane = app::WindowCatalog::load(QStringLiteral("frmPrint_BSet"));
    EXPECT_NE(qobject_cast<frmPrint_BSet*>(pane), nullptr);
    EXPECT_EQ(app::WindowCatalog::load(QStringLiteral("frmPrint_BSet")), pane);
    EXPECT_NE(qobject_cast<frmPrint_DB*>(app::WindowCatalog::load(QStringLiteral("frmPrint_DB"))), nullptr);
    reports::outputHooks() = {};
    app::WindowCatalog::clear();
}

// The preview's 打印 opens the print dialog by its name, modally over the preview, with the
// preview's printer pages and the page it shows; the dialog is gone afterwards.
TEST(PrintWindowCatalog, ThePreviewsPrintButtonOpensThePrintDialogWithItsPages)
{
    app::WindowCatalog::clear();
    reports::outputHooks() = {};
    app::registerPrintWindows();
    frmPrint_Preview preview;
    bool seen = false;
    std::function<void(int)> look = [&](int triesLeft) {
        QTimer::singleShot(10, &preview, [&, triesLeft] {
            auto* dialog = qobject_cast<frmPrint_SelectPrinter*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (triesLeft > 0)
                    look(triesLeft - 1);
                return;
            }
            seen = true;
            EXPECT_EQ(dialog->parentWidget(), &preview);
            EXPECT_EQ(dialog->document(), &preview.printerPages());
            EXPECT_EQ(dialog->shownPage(), preview.shownPage());
            dialog->cmdCancel->click();
            if (dialog->isVisible())
                dialog->reject();
        });
    };
    look(500);
    ASSERT_TRUE(bool(frmPrint_Preview::printerDialog()));
    frmPrint_Preview::printerDialog()(preview);
    EXPECT_TRUE(seen);
    EXPECT_EQ(app::WindowCatalog::loaded(QStringLiteral("frmPrint_SelectPrinter")), nullptr);
    reports::outputHooks() = {};
    app::WindowCatalog::clear();
}

}  // namespace

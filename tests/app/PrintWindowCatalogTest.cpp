#include "app/PrintWindowCatalog.h"
#include "app/WindowCatalog.h"
#include "print/window/frmPrint_BSet.h"
#include "print/window/frmPrint_DB.h"
#include "print/window/frmPrint_Preview.h"
#include "reports/ReportsOwner.h"

#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Start-up registers the designer and the multi-table choice and makes their tools live: the
// designer is one pane for every page, the choice a dialog of its own each time.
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
    EXPECT_TRUE(app::WindowCatalog::has(QStringLiteral("frmPrint_Preview")));
    QWidget* pane = app::WindowCatalog::load(QStringLiteral("frmPrint_BSet"));
    EXPECT_NE(qobject_cast<frmPrint_BSet*>(pane), nullptr);
    EXPECT_EQ(app::WindowCatalog::load(QStringLiteral("frmPrint_BSet")), pane);
    EXPECT_NE(qobject_cast<frmPrint_DB*>(app::WindowCatalog::load(QStringLiteral("frmPrint_DB"))), nullptr);
    reports::outputHooks() = {};
    app::WindowCatalog::clear();
}

struct ParentSpy : QObject {
    QWidget* parent = nullptr;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ParentChange)
            parent = static_cast<QWidget*>(watched)->parentWidget();
        return false;
    }
};

// The preview's 打印 opens the printer dialog by its catalog name, over the preview; while no such
// window is registered it does nothing.
TEST(PrintWindowCatalog, ThePreviewOpensThePrinterDialogByItsName)
{
    app::WindowCatalog::clear();
    reports::outputHooks() = {};
    app::registerPrintWindows();
    ASSERT_TRUE(bool(frmPrint_Preview::printerDialog()));
    frmPrint_Preview preview;
    frmPrint_Preview::printerDialog()(preview);  // nothing registered: nothing happens
    ParentSpy spy;
    int made = 0;
    app::WindowCatalog::registerWindow(QStringLiteral("frmPrint_SelectPrinter"), [&] {
        ++made;
        auto* w = new QWidget;
        w->installEventFilter(&spy);
        return w;
    });
    frmPrint_Preview::printerDialog()(preview);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(app::WindowCatalog::loaded(QStringLiteral("frmPrint_SelectPrinter")), nullptr);  // unloaded after use
    EXPECT_EQ(spy.parent, &preview);
    frmPrint_Preview::printerDialog() = {};
    reports::outputHooks() = {};
    app::WindowCatalog::clear();
}

}  // namespace

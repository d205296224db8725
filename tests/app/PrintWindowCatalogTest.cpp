#include "app/PrintWindowCatalog.h"
#include "app/WindowCatalog.h"
#include "print/window/frmPrint_BSet.h"
#include "print/window/frmPrint_DB.h"
#include "reports/ReportsOwner.h"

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
    EXPECT_FALSE(bool(hooks.preview));
    QWidget* pane = app::WindowCatalog::load(QStringLiteral("frmPrint_BSet"));
    EXPECT_NE(qobject_cast<frmPrint_BSet*>(pane), nullptr);
    EXPECT_EQ(app::WindowCatalog::load(QStringLiteral("frmPrint_BSet")), pane);
    EXPECT_NE(qobject_cast<frmPrint_DB*>(app::WindowCatalog::load(QStringLiteral("frmPrint_DB"))), nullptr);
    reports::outputHooks() = {};
    app::WindowCatalog::clear();
}

}  // namespace

#include "app/MainMaterialGuide.h"
#include "app/WindowCatalog.h"
#include "editor/iteminfo/PaneHooks.h"
#include "editor/materials/MachineShiftPrices.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// From a fresh start every lookup window is registered, opens without an editor (empty) and
// closes again; the item pane's FindCJ has its hook and the materials tab's CJTB its dialog.
TEST(LookupWindows, EveryLookupWindowOpensFromAFreshStart)
{
    app::WindowCatalog::clear();
    iteminfo::ResourceFinderHook() = nullptr;
    app::registerLookupWindows();
    EXPECT_TRUE(static_cast<bool>(iteminfo::ResourceFinderHook()));
    EXPECT_TRUE(static_cast<bool>(materials::machinePriceDialog()));
    for (const char* name : {"frmEditYS_FindDE", "frmBillGuide", "frmDeGuide", "frmEdit_FindQD", "frmZCGuide", "frmEdit_ZCFind", "frmEdit_DEZC", "frmEdit_CJFind",
                             "frmEdit_FindCJ", "frmEdit_SelectCJ", "frmEdit_CJInfo", "frmEdit_CJJSTZ", "frmEdit_JXJS"}) {
        const QString className = QString::fromLatin1(name);
        ASSERT_TRUE(app::WindowCatalog::has(className)) << name;
        QWidget* window = app::WindowCatalog::load(className);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_EQ(window->objectName(), className);
        window->show();
        EXPECT_TRUE(window->isVisible()) << name;
        app::WindowCatalog::unload(className);
        EXPECT_EQ(app::WindowCatalog::loaded(className), nullptr) << name;
    }
    app::WindowCatalog::clear();
    iteminfo::ResourceFinderHook() = nullptr;
    materials::setMachinePriceDialog({});
}

}  // namespace

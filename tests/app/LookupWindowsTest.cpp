#include "app/MainMaterialGuide.h"
#include "app/WindowCatalog.h"
#include "editor/iteminfo/PaneHooks.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// From a fresh start every lookup window is registered, opens without an editor (empty) and
// closes again; the item pane's FindCJ has its hook.
TEST(LookupWindows, EveryLookupWindowOpensFromAFreshStart)
{
    app::WindowCatalog::clear();
    iteminfo::ResourceFinderHook() = nullptr;
    app::registerLookupWindows();
    EXPECT_TRUE(static_cast<bool>(iteminfo::ResourceFinderHook()));
    for (const char* name : {"frmEditYS_FindDE", "frmZCGuide", "frmEdit_ZCFind", "frmEdit_DEZC", "frmEdit_CJFind",
                             "frmEdit_FindCJ"}) {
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
}

}  // namespace

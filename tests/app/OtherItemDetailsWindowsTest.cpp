#include "app/OtherItemDetailsWindows.h"
#include "app/WindowCatalog.h"
#include "foundation/AppError.h"

#include <gtest/gtest.h>

namespace {

// The details window and its picker belong to the active editor: without one there is no window
// to show, and the catalog says it cannot make it.
TEST(OtherItemDetailsWindows, RegisteredAndMadeOnlyForAnActiveEditor)
{
    app::WindowCatalog::clear();
    app::registerOtherItemDetails();
    EXPECT_TRUE(app::WindowCatalog::has(QStringLiteral("frmEdit_QTMX")));
    EXPECT_TRUE(app::WindowCatalog::has(QStringLiteral("frmEdit_QTMXCJ")));
    EXPECT_THROW(app::WindowCatalog::load(QStringLiteral("frmEdit_QTMX")), AppError);
    EXPECT_THROW(app::WindowCatalog::load(QStringLiteral("frmEdit_QTMXCJ")), AppError);
    app::WindowCatalog::clear();
}

}  // namespace

/*
 * Checks the order in which app::resolveProgramFolder looks for the folder: --home, then
 * MOFAN_HOME, then a default under the user's home.
 */
#include <gtest/gtest.h>
#include <QDir>

#include "app/ProgramFolder.h"

TEST(ProgramFolder, CommandLineWinsOverEnvironment)
{
    qputenv("MOFAN_HOME", "/tmp/from-env");
    // The path comes back cleaned: "x/.." and the trailing slash are gone.
    EXPECT_EQ(app::resolveProgramFolder({"mofan", "--home", "/tmp/x/../y/"}), QStringLiteral("/tmp/y"));
    EXPECT_EQ(app::resolveProgramFolder({"mofan", "--home=/tmp/z"}), QStringLiteral("/tmp/z"));
    EXPECT_EQ(app::resolveProgramFolder({"mofan"}), QStringLiteral("/tmp/from-env"));
    qunsetenv("MOFAN_HOME");
    EXPECT_EQ(app::resolveProgramFolder({"mofan"}), QDir::homePath() + "/.local/share/mofan");
}

/*
 * Exercises a most-recently-used list of file paths, first on its own and then pushed into the
 * tools of a popup band. Paths are added oldest first and read back newest first, cut to the
 * number the list may hold. The second test calls Update after each batch of changes and only then
 * reads captions and visibility from the bars.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "foundation/cMRU.h"
#include "platform/ui/CommandBars.h"

TEST(cMRU, NewestFirstWithoutCaseDuplicatesCutToNumber)
{
    cMRU mru;
    EXPECT_EQ(mru.Number(), 4);
    mru.Add(QStringLiteral("/p/a.ZQWJ"));
    mru.Add(QStringLiteral("/p/b.ZQWJ"));
    mru.Add(QStringLiteral("/p/c.ZDWJ"));
    EXPECT_EQ(mru.Entries(), (QStringList{"/p/c.ZDWJ", "/p/b.ZQWJ", "/p/a.ZQWJ"}));

    mru.Add(QStringLiteral("/P/A.zqwj"));  // the same file without regard to case moves up
    EXPECT_EQ(mru.Entries(), (QStringList{"/P/A.zqwj", "/p/c.ZDWJ", "/p/b.ZQWJ"}));

    // Three entries are held, so this add fills the list to four and the next one drops the
    // oldest, /p/b.ZQWJ.
    mru.Add(QStringLiteral("/p/工程.ZQWJ"));
    mru.Add(QStringLiteral("/p/e.ZQWJ"));
    EXPECT_EQ(mru.Entries(), (QStringList{"/p/e.ZQWJ", "/p/工程.ZQWJ", "/P/A.zqwj", "/p/c.ZDWJ"}));

    // An empty path adds nothing. The count would stay 4 even if an empty entry had pushed out the
    // oldest; the list read after setNumber(2) still begins with /p/e.ZQWJ, which rules that out.
    mru.Add(QString());
    EXPECT_EQ(mru.Count(), 4);

    mru.setNumber(2);
    EXPECT_EQ(mru.Entries(), (QStringList{"/p/e.ZQWJ", "/p/工程.ZQWJ"}));
    mru.Add(QStringLiteral("/p/c.ZDWJ"));
    EXPECT_EQ(mru.Entries(), (QStringList{"/p/c.ZDWJ", "/p/e.ZQWJ"}));
}

TEST(cMRU, UpdateCaptionsAndShowsOneToolPerEntry)
{
    QWidget host;
    ui::CommandBars bars(&host);
    ui::BandDef popup;
    popup.name = QStringLiteral("popFile");
    popup.kind = ui::BandKind::Popup;
    for (int i = 1; i <= 3; ++i) {
        ui::ToolDef tool;
        tool.key = cMRU::toolKey(i);
        // The tools start hidden, so a visible one below is the work of Update.
        tool.visible = false;
        popup.tools << tool;
    }
    ui::ToolDef exit;
    exit.key = QStringLiteral("miFExit");
    popup.tools << exit;
    bars.build({popup});

    cMRU mru;
    mru.Add(QStringLiteral("/p/a.ZQWJ"));
    mru.Add(QStringLiteral("/p/b.ZQWJ"));
    mru.Update(bars);
    EXPECT_EQ(bars.caption(QStringLiteral("miFMru1")), QStringLiteral("/p/b.ZQWJ"));
    EXPECT_EQ(bars.caption(QStringLiteral("miFMru2")), QStringLiteral("/p/a.ZQWJ"));
    EXPECT_TRUE(bars.isVisible(QStringLiteral("miFMru1")));
    EXPECT_TRUE(bars.isVisible(QStringLiteral("miFMru2")));
    EXPECT_FALSE(bars.isVisible(QStringLiteral("miFMru3")));
    // A tool in the same popup that does not belong to the list keeps its state.
    EXPECT_TRUE(bars.isVisible(QStringLiteral("miFExit")));

    // more entries than tools: the missing tool is made
    mru.Add(QStringLiteral("/p/c.ZQWJ"));
    mru.Add(QStringLiteral("/p/d.ZQWJ"));
    mru.Update(bars);
    EXPECT_TRUE(bars.hasTool(QStringLiteral("popFile"), QStringLiteral("miFMru4")));
    EXPECT_EQ(bars.caption(QStringLiteral("miFMru4")), QStringLiteral("/p/a.ZQWJ"));
    EXPECT_TRUE(bars.isVisible(QStringLiteral("miFMru4")));

    // a shorter list hides the tools beyond it
    mru.setNumber(1);
    mru.Update(bars);
    EXPECT_TRUE(bars.isVisible(QStringLiteral("miFMru1")));
    EXPECT_EQ(bars.caption(QStringLiteral("miFMru1")), QStringLiteral("/p/d.ZQWJ"));
    for (const char* key : {"miFMru2", "miFMru3", "miFMru4"})
        EXPECT_FALSE(bars.isVisible(QString::fromUtf8(key))) << key;
}

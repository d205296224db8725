#include <gtest/gtest.h>

#include "editor/commands/ToolDispatch.h"
#include "foundation/AppError.h"
#include "platform/ui/RecordingResponder.h"

using namespace editor;

namespace {

// A table whose commands record the keys and texts they were run with.
struct RecordingTable {
    QStringList ran;
    ToolTable table;

    ToolCommand row(const QString& key, KeyMatch match = KeyMatch::Exact)
    {
        ToolCommand c;
        c.key = key;
        c.match = match;
        c.run = [this, key](const ToolClick& click) { ran << key + QLatin1Char('|') + click.key + QLatin1Char('|') + click.text; };
        return c;
    }

    RecordingTable()
    {
        table.add(row(QStringLiteral("FBdrrzzb")));
        table.add(row(QStringLiteral("FBDRZb")));
        table.add(row(QStringLiteral("Part"), KeyMatch::Prefix));
        table.add(row(QStringLiteral("AddDE"), KeyMatch::Prefix));
        // An exact key that a prefix would also match wins over the prefix.
        table.add(row(QStringLiteral("PartTitle")));
        ToolCommand dropDown;
        dropDown.key = QStringLiteral("FBDR");
        table.add(dropDown);
    }
};

ToolProvisions nothing() { return {}; }

}  // namespace

TEST(ToolDispatchTest, KeysAreComparedWholeAndInExactLetterCaseThenByPrefix)
{
    struct Case {
        const char* key;
        const char* expectedRow;  // nullptr: nothing runs
    };
    const Case cases[] = {
        {"FBDRZb", "FBDRZb"},
        {"FBDRZB", nullptr},
        {"fbdrzb", nullptr},
        {"FBdrrzzb", "FBdrrzzb"},
        {"FBDRRZZB", nullptr},
        {"Part_3", "Part"},
        {"PartTitle", "PartTitle"},
        {"part_3", nullptr},
        {"AddDE_2", "AddDE"},
        {"AddD", nullptr},
        {"addDE_2", nullptr},
        {"FBDR", nullptr},  // only opens its menu
        {"NoSuchKey", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        RecordingTable t;
        const DispatchResult result = Dispatch(t.table, {1, QString::fromLatin1(c.key), {}, QStringLiteral("3")}, nothing());
        if (c.expectedRow) {
            EXPECT_EQ(result, DispatchResult::Ran) << c.key;
            ASSERT_EQ(t.ran.size(), 1) << c.key;
            EXPECT_TRUE(t.ran.first().startsWith(QString::fromLatin1(c.expectedRow) + QLatin1Char('|'))) << c.key;
        } else {
            EXPECT_EQ(result, DispatchResult::NoCommand) << c.key;
            EXPECT_TRUE(t.ran.isEmpty()) << c.key;
        }
    }
}

TEST(ToolDispatchTest, ThePrefixCommandReceivesTheClickedToolWithItsText)
{
    RecordingTable t;
    Dispatch(t.table, {2, QStringLiteral("AddDE_5"), QStringLiteral("5. 安装"), QStringLiteral("5")}, nothing());
    EXPECT_EQ(t.ran, QStringList{QStringLiteral("AddDE|AddDE_5|5")});
}

TEST(ToolDispatchTest, ACommandRunsOnlyWhenWhatItNeedsIsThere)
{
    int runs = 0;
    ToolTable table;
    ToolCommand c;
    c.key = QStringLiteral("FBSB");
    c.procedures = {QStringLiteral("AddGridRow")};
    c.windows = {QStringLiteral("frmEdit_SB")};
    c.run = [&](const ToolClick&) { ++runs; };
    table.add(c);

    QStringList windows;
    ToolProvisions have;
    have.hasProcedure = [](const QString& p) { return p == QLatin1String("AddGridRow"); };
    have.hasWindow = [&](const QString& w) { return windows.contains(w); };

    EXPECT_TRUE(table.liveKeys(have).isEmpty());
    EXPECT_EQ(Dispatch(table, {1, QStringLiteral("FBSB")}, have), DispatchResult::NotLive);
    EXPECT_EQ(runs, 0);

    windows << QStringLiteral("frmEdit_SB");
    EXPECT_EQ(table.liveKeys(have), QStringList{QStringLiteral("FBSB")});
    EXPECT_EQ(Dispatch(table, {1, QStringLiteral("FBSB")}, have), DispatchResult::Ran);
    EXPECT_EQ(runs, 1);

    // A further rule of the row counts as well.
    bool allowed = false;
    ToolCommand ruled = c;
    ruled.canRun = [&] { return allowed; };
    table.add(ruled);
    EXPECT_EQ(table.rows().size(), 1) << "the row of the same key is replaced";
    EXPECT_TRUE(table.liveKeys(have).isEmpty());
    allowed = true;
    EXPECT_EQ(table.liveKeys(have), QStringList{QStringLiteral("FBSB")});
}

TEST(ToolDispatchTest, AFailingCommandIsWarnedOnceWithWhatFailedAndKeepsWhatItChanged)
{
    ui::RecordingResponder boxes;
    QStringList written;
    ToolTable table;
    ToolCommand c;
    c.key = QStringLiteral("QTBZ");
    c.run = [&](const ToolClick&) {
        written << QStringLiteral("row 1");
        throw AppError(9, QStringLiteral("frmEdit"), QStringLiteral("下标越界"));
    };
    table.add(c);

    EXPECT_EQ(Dispatch(table, {3, QStringLiteral("QTBZ")}, {}), DispatchResult::Failed);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests().first().text, QStringLiteral("按钮无效！\n下标越界"));
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
    EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
    EXPECT_EQ(written, QStringList{QStringLiteral("row 1")});

    // The table stays usable: the next click runs again.
    EXPECT_EQ(Dispatch(table, {3, QStringLiteral("QTBZ")}, {}), DispatchResult::Failed);
    EXPECT_EQ(boxes.requests().size(), 2);
}

TEST(ToolDispatchTest, TheWarningKeepsItsTextWhenNothingIsKnownOfTheFailure)
{
    EXPECT_EQ(InvalidToolMessage(QString()), QStringLiteral("按钮无效！"));
    EXPECT_EQ(InvalidToolMessage(QStringLiteral("  ")), QStringLiteral("按钮无效！"));
    EXPECT_EQ(InvalidToolMessage(QStringLiteral("无法打开数据库")), QStringLiteral("按钮无效！\n无法打开数据库"));
}

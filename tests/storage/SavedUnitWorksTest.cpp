// The check every reader of saved unit works makes first: a unit work open with changes not yet
// saved is saved with the user's consent, or left out and named; Cancel stops the run.
#include <gtest/gtest.h>

#include "common/QStringPrinter.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/SavedUnitWorks.h"
#include "common/OpenWorks.h"

#include <QSet>

namespace {

// Three unit works, two of them open with changes; saving clears a unit work's changes unless
// its save fails.
class SavedUnitWorks : public ::testing::Test {
protected:
    const QList<storage::WorkToRead> works = {{QStringLiteral("/p/a/土建.ZQWJ"), QStringLiteral("土建")},
                                              {QStringLiteral("/p/a/装饰.ZQWJ"), QStringLiteral("装饰")},
                                              {QStringLiteral("/p/b/安装.ZQWJ"), QStringLiteral("安装")}};
    QSet<QString> failing;
    testsupport::OpenWorks editors{{}, [this](const QString& file) { return !failing.contains(file); }};
    ui::RecordingResponder boxes;
};

TEST_F(SavedUnitWorks, TheAnswerDecidesWhatIsSavedAndWhatIsLeftOut)
{
    const QString question = storage::kAskSaveOpenWorks + QStringLiteral("\n    土建\n    安装\n\n") + storage::kAskSaveOpenWorksEnd;
    const struct {
        const char* name;
        ui::Answer answer;
        bool failingSave;  // the save of 安装 fails
        QStringList saved;
        QStringList leftOut;
        bool cancelled;
    } cases[] = {
        {"yes", ui::Answer::Yes, false, {QStringLiteral("土建"), QStringLiteral("安装")}, {}, false},
        {"yes, one save fails", ui::Answer::Yes, true, {QStringLiteral("土建"), QStringLiteral("安装")},
         {QStringLiteral("/p/b/安装.ZQWJ")}, false},
        {"no", ui::Answer::No, false, {}, {QStringLiteral("/p/a/土建.ZQWJ"), QStringLiteral("/p/b/安装.ZQWJ")}, false},
        {"cancel", ui::Answer::Cancel, false, {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editors.unsaved = {QStringLiteral("/p/a/土建.ZQWJ"), QStringLiteral("/p/b/安装.ZQWJ")};
        editors.saved.clear();
        boxes.clear();
        failing = c.failingSave ? QSet<QString>{QStringLiteral("/p/b/安装.ZQWJ")} : QSet<QString>{};
        boxes.queueAnswers({c.answer});
        const storage::SavedWorksCheck check = storage::ensureSavedWorks(works, QStringLiteral("生成"));
        EXPECT_EQ(check.cancelled, c.cancelled);
        EXPECT_EQ(editors.saved, c.saved);
        EXPECT_EQ(check.leftOut, c.leftOut);
        ASSERT_FALSE(boxes.requests().isEmpty());
        EXPECT_EQ(boxes.requests().first().text, question);
        EXPECT_EQ(boxes.requests().first().caption, QStringLiteral("生成"));
        EXPECT_EQ(boxes.requests().first().buttons, ui::Buttons::YesNoCancel);
        // The unit works left out are named, once, after the question.
        if (c.leftOut.isEmpty()) {
            EXPECT_EQ(boxes.texts().size(), 1);
        } else {
            ASSERT_EQ(boxes.texts().size(), 2);
            EXPECT_TRUE(boxes.lastText().startsWith(storage::kWorksLeftOut));
            EXPECT_EQ(boxes.lastText().contains(QStringLiteral("土建")), c.leftOut.size() == 2);
            EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("安装")));
            EXPECT_FALSE(boxes.lastText().contains(QStringLiteral("装饰")));
        }
        for (const QString& file : c.leftOut)
            EXPECT_TRUE(check.isLeftOut(file));
        EXPECT_FALSE(check.isLeftOut(QStringLiteral("/p/a/装饰.ZQWJ")));
    }
}

TEST_F(SavedUnitWorks, NothingIsAskedWhenNoUnitWorkHasUnsavedChanges)
{
    const storage::SavedWorksCheck check = storage::ensureSavedWorks(works, QStringLiteral("生成"));
    EXPECT_FALSE(check.cancelled);
    EXPECT_TRUE(check.leftOut.isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
    // Without the hooks (no editor window in the program) nothing counts as open.
    storage::setOpenWorkHooks({});
    editors.unsaved = {QStringLiteral("/p/a/土建.ZQWJ")};
    EXPECT_TRUE(storage::ensureSavedWorks(works, QStringLiteral("生成")).leftOut.isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(SavedUnitWorks, ALeftOutFileIsKnownWhateverItsSeparatorsAndLetterCase)
{
    storage::SavedWorksCheck check;
    check.leftOut = {QStringLiteral("/p/a/土建.ZQWJ")};
    EXPECT_TRUE(check.isLeftOut(QStringLiteral("/p/a/土建.zqwj")));
    EXPECT_TRUE(check.isLeftOut(QStringLiteral("/p/a//土建.ZQWJ")));
    EXPECT_FALSE(check.isLeftOut(QStringLiteral("/p/b/土建.ZQWJ")));
}

}  // namespace

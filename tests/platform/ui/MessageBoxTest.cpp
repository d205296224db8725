/*
 * Exercises the message helpers along two paths. While a RecordingResponder lives it is the
 * current responder, so MsgBox, Warning, Information and AskYesNo leave their requests in it and
 * get its answers; with the responder set to null, a real QMessageBox opens and has to be clicked.
 * The responder and the message parent are shared state, so the test that sets them by hand resets
 * both before it ends.
 */
#include <gtest/gtest.h>

#include "platform/ui/MessageBox.h"
#include "platform/ui/RecordingResponder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

using namespace ui;

TEST(RecordingResponder, RecordsEveryBoxAndAnswersFromItsQueueInOrder)
{
    RecordingResponder r;
    // Two answers for three boxes: YesNoCancel takes No, OkCancel takes Cancel, and the Warning
    // finds the queue empty, which does not matter as its result is not used.
    r.queueAnswers({Answer::No, Answer::Cancel});

    EXPECT_EQ(MsgBox(QStringLiteral("要保存吗？"), Buttons::YesNoCancel, Icon::Question), Answer::No);
    EXPECT_EQ(MsgBox(QStringLiteral("第二个"), Buttons::OkCancel), Answer::Cancel);
    Warning(QStringLiteral("还未进行排序!"));

    EXPECT_EQ(r.texts(), (QStringList{QStringLiteral("要保存吗？"), QStringLiteral("第二个"), QStringLiteral("还未进行排序!")}));
    // An ASSERT, because at(0) and at(2) below need the three requests to exist.
    ASSERT_EQ(r.requests().size(), 3);
    const MessageRequest& first = r.requests().at(0);
    // The call named no caption, so the request carries the product title.
    EXPECT_EQ(first.caption, kProductTitle);
    EXPECT_EQ(first.icon, Icon::Question);
    EXPECT_EQ(first.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(r.requests().at(2).icon, Icon::Warning);
    EXPECT_EQ(r.lastText(), QStringLiteral("还未进行排序!"));
}

TEST(RecordingResponder, AnswersTheFirstButtonOnceTheQueueIsUsedUp)
{
    RecordingResponder r;
    struct Case {
        Buttons buttons;
        Answer expected;
    };
    const Case cases[] = {
        {Buttons::Ok, Answer::Ok},           {Buttons::OkCancel, Answer::Ok},
        {Buttons::YesNo, Answer::Yes},       {Buttons::YesNoCancel, Answer::Yes},
        {Buttons::RetryCancel, Answer::Retry}, {Buttons::AbortRetryIgnore, Answer::Abort},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MsgBox(QStringLiteral("x"), c.buttons), c.expected) << int(c.buttons);

    // A set default replaces the first-button rule, which answers Yes to Buttons::YesNo; AskYesNo
    // turns the No into false.
    r.setDefaultAnswer(Answer::No);
    EXPECT_FALSE(AskYesNo(QStringLiteral("删除吗？")));
    // A queued answer goes ahead of the default, for one call only.
    r.queueAnswers({Answer::Yes});
    EXPECT_TRUE(AskYesNo(QStringLiteral("删除吗？")));
    EXPECT_FALSE(AskYesNo(QStringLiteral("删除吗？")));  // back to the default
}

TEST(RecordingResponder, KeepsCaptionAndDefaultButtonOfTheCall)
{
    RecordingResponder r;
    AskYesNo(QStringLiteral("覆盖吗？"), kShortTitle, true);
    Information(QStringLiteral("完成"), QStringLiteral("OpenPro"));
    ASSERT_EQ(r.requests().size(), 2);
    EXPECT_EQ(r.requests().at(0).caption, kShortTitle);
    // The true passed to AskYesNo makes No the default; it is recorded as index 1 because Yes is
    // button 0.
    EXPECT_EQ(r.requests().at(0).defaultButton, 1);
    EXPECT_EQ(r.requests().at(1).caption, QStringLiteral("OpenPro"));
    EXPECT_EQ(r.requests().at(1).icon, Icon::Information);
    r.clear();
    EXPECT_TRUE(r.requests().isEmpty());
}

TEST(RecordingResponder, RestoresThePreviousResponderWhenItGoes)
{
    MessageResponder* outer = messageResponder();
    {
        RecordingResponder first;
        EXPECT_EQ(messageResponder(), &first);
        {
            // Responders nest like a stack: second takes over from first, and its end of scope
            // hands the role back. So "inner" reaches second alone and "outer" reaches first
            // alone.
            RecordingResponder second;
            MsgBox(QStringLiteral("inner"));
            EXPECT_EQ(second.texts(), QStringList{QStringLiteral("inner")});
        }
        EXPECT_EQ(messageResponder(), &first);
        MsgBox(QStringLiteral("outer"));
        EXPECT_EQ(first.texts(), QStringList{QStringLiteral("outer")});
    }
    EXPECT_EQ(messageResponder(), outer);
}

TEST(MessageBoxWindow, IsWideEnoughForItsCaption)
{
    // A short text with one button would make a box narrower than its caption.
    const std::unique_ptr<QMessageBox> box =
        makeMessageBox({QStringLiteral("完成"), kProductTitle, Icon::Information, Buttons::Ok, 0});
    // Shown and given a round of events before the width is read, since a widget's size is not
    // settled until its first show.
    box->show();
    QApplication::processEvents();
    EXPECT_EQ(box->windowTitle(), kProductTitle);
    EXPECT_GT(captionWidth(kProductTitle), QFontMetrics(box->font()).horizontalAdvance(kProductTitle));
    EXPECT_GE(box->width(), captionWidth(kProductTitle));
    box->hide();
}

TEST(MessageBoxWindow, ButtonsSpeakChineseAndTheDefaultIsTheOneAskedFor)
{
    const std::unique_ptr<QMessageBox> box =
        makeMessageBox({QStringLiteral("是否保存所做的修改！"), kProductTitle, Icon::Question, Buttons::YesNoCancel, 1});
    QStringList captions;
    for (QAbstractButton* b : box->buttons())
        captions << b->text();
    // Both lists are sorted, so the check is about which captions there are and not about the
    // order buttons() returns them in.
    captions.sort();
    QStringList expected{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"), QStringLiteral("取消")};
    expected.sort();
    EXPECT_EQ(captions, expected);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("否(&N)"));
}

// A box shown while a modal window is up stands over that window, not over the main window
// behind it (which would then come up over the modal window); otherwise over the main window.
TEST(MessageBoxWindow, ARealBoxStandsOverTheModalWindowShown)
{
    // The old responder is kept to be put back at the end.
    MessageResponder* previous = setMessageResponder(nullptr);  // a real box
    QWidget mainWindow;
    setMessageParent(&mainWindow);
    EXPECT_EQ(boxParent(), &mainWindow);
    QDialog library(&mainWindow);
    QWidget* parentSeen = nullptr;
    // The order matters here. library.exec() runs this outer timer, which queues the inner one and
    // then blocks in Warning; the event loop of the box fires the inner timer, which notes the
    // parent and clicks Ok. Queued after Warning, the inner timer would come too late to close the
    // box.
    QTimer::singleShot(0, &library, [&] {
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                parentSeen = box->parentWidget();
                box->button(QMessageBox::Ok)->click();
            }
        });
        Warning(QStringLiteral("共复制0记录！"));
        library.accept();
    });
    library.exec();
    EXPECT_EQ(parentSeen, &library);
    EXPECT_EQ(boxParent(), &mainWindow);
    // mainWindow dies with this test, so the shared parent is cleared while it still exists.
    setMessageParent(nullptr);
    setMessageResponder(previous);
}

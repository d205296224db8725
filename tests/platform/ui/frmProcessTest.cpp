/*
 * Checks the progress window that frmProcess::instance() hands to its callers. SetTip with a text
 * shows it and an empty tip hides and resets it; SetProcess gives the bar its maximum and
 * ProcessValue moves it. The window outlives a single test, so the fixture resets it after each
 * one. It also belongs to the widget given to setMessageParent and is destroyed with it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include "platform/ui/MessageBox.h"
#include "platform/ui/frmProcess.h"

using ui::frmProcess;

namespace {

class ProgressWindow : public ::testing::Test {
protected:
    // Asks instance() again instead of using the window member, since a test may have destroyed
    // the window that member refers to.
    void TearDown() override { frmProcess::instance().SetTip(QString()); }
    frmProcess& window = frmProcess::instance();
};

}  // namespace

TEST_F(ProgressWindow, IsOneSharedWindow)
{
    EXPECT_EQ(&frmProcess::instance(), &window);
}

TEST_F(ProgressWindow, BelongsToTheMainWindowOnceThereIsOne)
{
    // On the heap, so that the test can delete it midway and see what becomes of the progress
    // window.
    auto* mainWindow = new QWidget;
    ui::setMessageParent(mainWindow);
    frmProcess& owned = frmProcess::instance();
    EXPECT_EQ(owned.parentWidget(), mainWindow);
    EXPECT_TRUE(owned.isWindow());  // its own window over the main window, not a child control
    owned.SetTip(QStringLiteral("正在保存"), 3);
    EXPECT_TRUE(owned.isVisible());
    owned.SetTip(QString());

    // The main window goes, and the progress window with it; the next use makes a new one.
    ui::setMessageParent(nullptr);
    // owned refers to a child of mainWindow and must not be used after this.
    delete mainWindow;
    frmProcess& again = frmProcess::instance();
    EXPECT_EQ(again.parentWidget(), nullptr);
    EXPECT_TRUE(again.SetTip(QStringLiteral("正在保存"), 1));
    again.SetTip(QString());
}

TEST_F(ProgressWindow, ATipShowsTheWindowWithTheTipCentred)
{
    EXPECT_TRUE(window.SetTip(QStringLiteral("正在保存"), 3));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(window.tip(), QStringLiteral("正在保存"));
    EXPECT_EQ(window.image(), 3);
    auto* label = window.findChild<QLabel*>(QStringLiteral("lblTip"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("正在保存"));
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);

    EXPECT_TRUE(window.SetTip(QStringLiteral("保存完毕"), 2));
    EXPECT_EQ(window.tip(), QStringLiteral("保存完毕"));
}

TEST_F(ProgressWindow, AnEmptyTipClosesAndClearsTheWindow)
{
    window.SetTip(QStringLiteral("正在进行数据转换"), 3);
    // Gives the window a bar with a value, so that the empty tip has something to clear.
    window.SetProcess(10);
    window.ProcessValue(4);
    EXPECT_TRUE(window.SetTip(QString()));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.tip().isEmpty());
    EXPECT_EQ(window.image(), 0);
    EXPECT_FALSE(window.isProgressShown());

    // The next use starts afresh.
    window.SetTip(QStringLiteral("正在搜集价格信息"), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isProgressShown());
}

TEST_F(ProgressWindow, TheBarShowsWithAMaximumAndKeepsItsValueInRange)
{
    window.SetTip(QStringLiteral("正在进行数据转换"), 3);
    EXPECT_FALSE(window.isProgressShown());
    window.SetProcess(20);
    EXPECT_TRUE(window.isProgressShown());
    EXPECT_EQ(window.progressMaximum(), 20);
    EXPECT_EQ(window.progressValue(), 0);
    window.ProcessValue(7);
    EXPECT_EQ(window.progressValue(), 7);
    // Values are clamped to 0 and the maximum: with 20 as the maximum, 25 reads back as 20 and -3
    // as 0.
    window.ProcessValue(25);
    EXPECT_EQ(window.progressValue(), 20);
    window.ProcessValue(-3);
    EXPECT_EQ(window.progressValue(), 0);
    window.SetProcess(0);
    EXPECT_FALSE(window.isProgressShown());
    window.ProcessValue(5);  // no bar: nothing to move, and no failure
    EXPECT_FALSE(window.isProgressShown());
}

TEST_F(ProgressWindow, MovingTheBarLetsPendingEventsRun)
{
    window.SetTip(QStringLiteral("正在保存"), 3);
    window.SetProcess(10);
    bool ran = false;
    // A zero timer fires only when events are processed, and the test runs no loop of its own, so
    // ran can turn true only inside ProcessValue.
    QTimer::singleShot(0, [&ran] { ran = true; });
    window.ProcessValue(5);
    EXPECT_TRUE(ran);

    ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    // SetTip has to let events run as well, with no call to ProcessValue in between.
    window.SetTip(QStringLiteral("保存完毕"), 2);
    EXPECT_TRUE(ran);
}

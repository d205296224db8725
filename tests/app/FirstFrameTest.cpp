/*
 * Exercises app::AfterFirstFrame, which defers a piece of work until a window has been drawn. The
 * tests cover a window that is painted normally, one already exposed, one never shown, one whose
 * expose events are swallowed, and one deleted while the work is pending. Event filters observe or
 * block what the window receives, and a counter captured by reference tells how often the work
 * ran.
 */
#include "app/FirstFrame.h"

#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Counts the paints of a window and its children, and the exposes its screen window receives.
class FrameWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so counting does not keep the window from painting.
        return false;
    }
    int paints = 0;
};

// Swallows every expose of a screen window: a window that the display never shows.
class NoExpose : public QObject {
public:
    // True ends the handling of an expose here, so neither later filters nor the window itself see
    // it.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Expose; }
};

}  // namespace

TEST(FirstFrameTest, TheWorkRunsOnceAfterTheWindowHasBeenDrawn)
{
    QMainWindow window;
    FrameWatch paints;
    window.installEventFilter(&paints);
    window.show();
    int runs = 0;
    int paintsWhenRun = -1;
    app::AfterFirstFrame(window, [&] {
        ++runs;
        paintsWhenRun = paints.paints;
    });
    EXPECT_EQ(runs, 0) << "not before the window is on the screen";
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
    EXPECT_GT(paintsWhenRun, 0) << "the window was drawn first";

    // Shown again: the work is done.
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // One more turn of the event loop gives a wrongly repeated run the chance to show up in the
    // count.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(FirstFrameTest, AWindowAlreadyOnTheScreenOrNotShownRunsItOnTheNextTurn)
{
    QMainWindow shown;
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    QMainWindow hidden;
    int runs = 0;
    app::AfterFirstFrame(shown, [&] { ++runs; });
    app::AfterFirstFrame(hidden, [&] { ++runs; });
    EXPECT_EQ(runs, 0) << "never inside the call";
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2);
}

TEST(FirstFrameTest, AWindowTheDisplayNeverShowsRunsItAfterTheFallback)
{
    QMainWindow window;
    window.show();
    int runs = 0;
    // The last argument shortens the fallback to 50 ms, far below the 5000 ms the test is ready to
    // wait.
    app::AfterFirstFrame(window, [&] { ++runs; }, 50);
    ASSERT_NE(window.windowHandle(), nullptr);
    NoExpose never;
    // Expose events go to the QWindow, not to the widget, so the filter sits on the window handle,
    // which exists once show() has been called.
    window.windowHandle()->installEventFilter(&never);  // runs before the watch's filter
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(FirstFrameTest, NothingRunsOnceTheWindowIsGone)
{
    // On the heap so that it can be destroyed before the event loop turns and while the work is
    // still pending.
    auto* window = new QMainWindow;
    window->show();
    int runs = 0;
    app::AfterFirstFrame(*window, [&] { ++runs; });
    delete window;
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

#pragma once
// Road tests with real modal windows: a timer that hands each modal window to the test while an
// action runs, and text typed as key presses.
#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testroad {

// Runs `act` while a timer hands every visible modal window other than `keep` to `handle`,
// which answers or closes it.
inline void whileModal(const std::function<void()>& act, const std::function<void(QWidget*)>& handle,
                       QWidget* keep = nullptr)
{
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != keep && modal->isVisible())
            handle(modal);
    });
    timer.start();
    act();
    timer.stop();
}

// Makes a window the active one and the one that takes the keys (its focus window too, which a
// window's mnemonics need), waiting up to half a second for the platform to follow.
inline void activate(QWidget* w)
{
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w);
    for (int i = 0; i < 50 && w->windowHandle() && QGuiApplication::focusWindow() != w->windowHandle(); ++i) {
        w->windowHandle()->requestActivate();
        QTest::qWait(10);
    }
}

// Types text as key presses, Chinese characters included (each a key event carrying its text).
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

}  // namespace testroad

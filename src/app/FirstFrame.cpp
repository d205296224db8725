#include "app/FirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace app {
namespace {

class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget& window, std::function<void()> work) : QObject(&window), m_work(std::move(work)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The expose is handled (the window drawn and flushed) after this filter returns.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            start();
        return false;
    }

    void start()
    {
        if (!m_work)
            return;
        // Queued on the window, so that it is dropped with the window.
        QTimer::singleShot(0, parent(), std::move(m_work));
        m_work = nullptr;
        deleteLater();
    }

private:
    std::function<void()> m_work;
};

}  // namespace

void AfterFirstFrame(QWidget& window, std::function<void()> work, int fallbackMs)
{
    auto* watch = new FirstFrameWatch(window, std::move(work));
    QWindow* handle = window.windowHandle();
    if (!window.isVisible() || !handle || handle->isExposed()) {
        watch->start();
        return;
    }
    handle->installEventFilter(watch);
    QTimer::singleShot(fallbackMs, watch, [watch] { watch->start(); });
}

}  // namespace app

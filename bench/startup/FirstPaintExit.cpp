// Ends the process as soon as the main window's first frame has been drawn and handed to the
// display: linked into the program's own main and into the floor's, so that both are timed from
// the process's start to the same moment. A window draws itself when it is exposed or asked to
// update; that event is run here at once, and if the main window painted during it the process
// ends before anything else runs. Nothing is torn down: what is measured is the time to the first
// paint, not the time to close.
#include <QApplication>
#include <QMainWindow>
#include <QWindow>

#include <cstdlib>

namespace {

QMainWindow* mainWindowOf(QObject* target)
{
    if (auto* widget = qobject_cast<QWidget*>(target))
        return widget->isWindow() ? qobject_cast<QMainWindow*>(widget) : nullptr;
    if (auto* window = qobject_cast<QWindow*>(target))
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window)
                return qobject_cast<QMainWindow*>(top);
    return nullptr;
}

class FirstPaintExit : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && qobject_cast<QMainWindow*>(widget->window()))
                m_painted = true;
            return false;
        }
        if (m_running || (event->type() != QEvent::Expose && event->type() != QEvent::UpdateRequest))
            return false;
        if (!mainWindowOf(watched))
            return false;
        // The window is drawn and its frame flushed while this event is handled; every filter of
        // the window still sees it.
        m_running = true;
        QCoreApplication::sendEvent(watched, event);
        m_running = false;
        if (m_painted)
            std::_Exit(0);
        return true;
    }

private:
    bool m_running = false;
    bool m_painted = false;
};

void installFirstPaintExit()
{
    qApp->installEventFilter(new FirstPaintExit);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintExit)

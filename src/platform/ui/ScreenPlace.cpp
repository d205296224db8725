#include "platform/ui/ScreenPlace.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {
namespace {

// The window manager has put its frame around the window.
bool framed(const QWidget& window) { return window.isVisible() && window.frameGeometry() != window.geometry(); }

// The frame the window manager puts around the window: the one it has, or, before it has been
// framed, a usual title bar and border.
QMargins frameOf(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    if (framed(window))
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    return QMargins(4, 30, 4, 4);
}

QScreen* screenOf(const QWidget& window, const QPoint& at)
{
    if (QScreen* screen = QGuiApplication::screenAt(at))
        return screen;
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

}  // namespace

void keepOnScreen(QWidget& window)
{
    if (!window.isWindow() || window.isMaximized() || window.isFullScreen())
        return;
    const QMargins frame = frameOf(window);
    const bool hasFrame = framed(window);
    // The frame's top-left: a framed window's position, else its inside's less the frame.
    const QPoint corner = hasFrame ? window.frameGeometry().topLeft()
                                   : window.geometry().topLeft() - QPoint(frame.left(), frame.top());
    QScreen* screen = screenOf(window, corner + QPoint(window.width() / 2, frame.top()));
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    const QSize size = window.size().boundedTo(room).expandedTo(window.minimumSize().boundedTo(room));
    if (size != window.size())
        window.resize(size);
    const QSize outer(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom());
    const int x = std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != corner) {
        if (hasFrame)
            window.move(x, y);  // a framed window moves by its frame
        else
            window.setGeometry(QRect(QPoint(x + frame.left(), y + frame.top()), size));
    }
}

void placeOver(QWidget& window, const QWidget* over)
{
    if (over) {
        const QRect target = over->window()->frameGeometry();
        const QMargins frame = frameOf(window);
        const QPoint inside = target.center() - QPoint(window.width() / 2, window.height() / 2);
        if (framed(window))
            window.move(inside - QPoint(frame.left(), frame.top()));
        else
            window.setGeometry(QRect(inside, window.size()));
    }
    keepOnScreen(window);
}

}  // namespace ui

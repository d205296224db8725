#pragma once

class QWidget;

// Where a window of its own opens: wholly on its screen, frame and all.
namespace ui {

// Moves a top-level window (and, when it is larger than the screen's free area, shrinks it) so
// that its frame lies wholly within the free area of its screen. Before the window manager has
// framed it the frame is reckoned at a usual title bar and border. Nothing for a window that is
// maximised, full screen or not a top-level window.
void keepOnScreen(QWidget& window);

// Centres a top-level window over another window (the main window, say), then keeps it on the
// screen as keepOnScreen does. Without the other window only the second step is done.
void placeOver(QWidget& window, const QWidget* over);

}  // namespace ui

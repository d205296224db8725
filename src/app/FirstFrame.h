#pragma once
#include <functional>

class QWidget;

namespace app {

// Runs `work` once `window` is on the screen: on the turn of the event loop after its first
// expose, whose handling draws the window and hands the frame to the display. Work that shows
// windows of its own (the project manager at start-up) so does not hold back the first frame of
// the window under it. A window already exposed, or not shown at all, runs it on the next turn of
// the loop; a window that is shown but not exposed within `fallbackMs` (started minimised, a
// display that never shows it) runs it then. Nothing runs once the window is gone.
void AfterFirstFrame(QWidget& window, std::function<void()> work, int fallbackMs = 1000);

}  // namespace app

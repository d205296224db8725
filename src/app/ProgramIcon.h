#pragma once
#include <QIcon>

namespace app {

// The program's own icon (the character 墨 on an ink-blue square), in the sizes a desktop asks
// for. The main window, every window opened in it and every window without a parent carry it,
// and the desktop entry names it.
QIcon ProgramIcon();

}  // namespace app

#pragma once
#include <QStringList>

#include "startup/StartupState.h"

namespace modStart {

// The whole program after the application object exists: single-instance hand-over, Prepare,
// the main window with its command line, the event loop. Returns the exit code.
int Main(const QStringList& arguments);

}  // namespace modStart

#pragma once
#include <QStringList>

#include "startup/StartupState.h"

namespace modStart {

// The whole program after the application object exists: single-instance hand-over, Prepare,
// the main window with its command line, the event loop. Returns the exit code.
int Main(const QStringList& arguments);

// Makes the file-size limit (RLIMIT_FSIZE) fail a write with EFBIG, which a save reports like a
// full disk and survives, instead of its signal killing the program in the middle of the save.
void IgnoreFileSizeSignal();

// The conversion of older editions' unit works reaches the project manager: the new unit work is
// made by frmNewTree.CreatOldGCLFile and its editor, then the active window, is written into.
void ConnectOldEditionConversion();

}  // namespace modStart

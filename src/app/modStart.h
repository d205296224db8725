#pragma once
#include <QStringList>

#include "startup/StartupState.h"

namespace sys {
class SingleInstance;
struct FolderHolder;
}

namespace modStart {

// The whole program after the application object exists: single-instance hand-over, Prepare,
// the main window with its command line, the event loop. Returns the exit code.
int Main(const QStringList& arguments);

// The start's claim on the program folder (sys::SingleInstance::claim). True: this program holds
// the folder and goes on. False: it ends with *exitCode, 0 when its command line went to the
// program that holds the folder, 1 after a box (and a line on standard error) that says which
// program holds it or why the folder cannot be locked.
bool ClaimProgramFolder(sys::SingleInstance& instance, const QString& appPath, const QStringList& files, int* exitCode);
// The box's text for a folder that another program holds.
QString FolderHeldMessage(const QString& appPath, const sys::FolderHolder& holder);

// Makes the file-size limit (RLIMIT_FSIZE) fail a write with EFBIG, which a save reports like a
// full disk and survives, instead of its signal killing the program in the middle of the save.
void IgnoreFileSizeSignal();

// The conversion of older editions' unit works reaches the project manager: the new unit work is
// made by frmNewTree.CreatOldGCLFile and its editor, then the active window, is written into.
void ConnectOldEditionConversion();

}  // namespace modStart

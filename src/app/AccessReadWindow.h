#pragma once

namespace app {

// Shows a long read of an Access file from outside (every import of one) in the shared progress
// window: the file's name and the rows read. A window the import itself was showing comes back as
// it was when the read is done. Installed once at start-up; removed before the window goes.
void installAccessReadWindow();
void removeAccessReadWindow();

}  // namespace app

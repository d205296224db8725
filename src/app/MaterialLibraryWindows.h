#pragma once

namespace app {

// Registers the material library (材机库管理, frmManagerCJ) with the window catalogue, so that
// 材料库维护 of the data menu and the norm library window's 材机库 tools open it, and gives it
// the find dialog by class name.
void registerMaterialLibraryWindows();

}  // namespace app

#pragma once

namespace app {

// Registers the material library (材机库管理, frmManagerCJ) and the consumption-norm libraries
// (frmManagerCJ_XHL, frmManagerCJ_JX, the explanation frmManagerCJ_XHLSM) with the window
// catalogue, so that 材料库维护, 消耗量材料库, 机械台班库 and 配合比库 of the data menu and the norm
// library window's 材机库 and 帮助 open them, and gives them the find dialog by class name.
void registerMaterialLibraryWindows();

}  // namespace app

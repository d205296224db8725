#pragma once

namespace app {

// Registers the norm library manager's windows with the window catalogue: 定额库管理
// (frmManagerDE), opened on the active unit work's norm system and region, and the find dialog
// 查找 (frmManagerDE_Find) that it and the editor's norm browser open.
void registerNormLibraryWindows();

}  // namespace app

#pragma once

namespace app {

// Registers the windows of older editions that no menu opens ("frmEdit_QFJ1", the earlier
// 生成全费价模式) in the window catalog; they take the active editor window's unit work.
void registerLegacyWindows();

}  // namespace app

#pragma once

namespace app {

// Registers the windows of the earlier editions shown by class name: "frmPBQDRZ2", the earlier
// Rizhao export 生成日照评标文件, which no command opens.
void registerLegacyWindows();

}  // namespace app

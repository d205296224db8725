#pragma once

namespace app {

// Registers the e-bid export windows that the project manager's tree tools show by class name:
// "frmPBQDSD" (生成评标文件).
void registerEbidWindows();

}  // namespace app

#pragma once

namespace app {

// Registers by class name the older windows that no menu opens but a caller may: the
// measure-items prompt and its scaffolding fees, the login, the tip of the day, the fee picture
// viewer, the wait window, the add-unit-work dialog, the norm library's chapter and region bands,
// "frmPBQDRZ2" (the earlier Rizhao export 生成日照评标文件) and "frmEdit_QFJ1" (the earlier
// 生成全费价模式, which takes the active editor window's unit work); and gives the bill library
// window's hidden buttons their maintenance commands.
void registerLegacyWindows();

}  // namespace app

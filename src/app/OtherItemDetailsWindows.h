#pragma once

namespace app {

// Registers "frmEdit_QTMX" and "frmEdit_QTMXCJ" in the window catalog. Both belong to the active
// editor window: the details window is that editor's own (opened when needed, bill pricing only),
// the picker works on its open details window. Without such an editor there is no window.
void registerOtherItemDetails();

}  // namespace app

#pragma once

namespace app {

// Registers "frmPrint_BSet" (the one column designer pane) and "frmPrint_DB" (the multi-table
// choice, loaded afresh for each use) in the window catalog and wires them into the reports
// page's output hooks, and the preview ("frmPrint_Preview", the reports page's preview hook).
void registerPrintWindows();

}  // namespace app

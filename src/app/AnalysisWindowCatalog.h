#pragma once

namespace app {

// Registers the analysis windows of the active editor window ("frmEdit_CreatFXB",
// "frmEdit_CreatFXB2", "frmEdit_CreatFXB3", "frmEdit_CreatFXB4", "frmEdit_CreatQDHJB",
// "frmFindSJ", "frmEdit_CJZB", "frmEdit_GCCheck", "frmEdit_GCDJBD") in the window catalog, and gives them their editor through an adapter over the editor window of the
// main window's active child.
void registerAnalysisWindows();

}  // namespace app

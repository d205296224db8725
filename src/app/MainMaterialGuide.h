#pragma once

class QWidget;
namespace ui {
class CommandBars;
}

namespace app {

// The main-material part of laying out the guide bands for an active editor window: for a norm
// system with main materials (its flag ZC is 1) a fresh frmZCGuide is docked as the child
// "frmZC" of the page "barZC" of the band "barLeft", serving that editor; otherwise the page is
// hidden. Does nothing when the guide is not registered.
void DockMainMaterialGuide(ui::CommandBars& bars, QWidget* editorWindow);

// The library guides of the band "barLeft" for an active editor window: a fresh norm guide
// (frmDeGuide, over the editor's main norm system) docked as "frmDE" of the page "barDE" in both
// pricing modes, and in bill mode first a fresh bill guide (frmBillGuide, of the editor's bill
// edition) as "frmBill" of "barBill", which is brought to the front; in norm mode "barBill" is
// hidden. `reload` false docks the guide of the pricing mode without unloading one that is loaded
// (the view command 指引窗口). Does nothing for a guide that is not registered.
void DockLibraryGuides(ui::CommandBars& bars, QWidget* editorWindow, bool reload = true);

// Registers the lookup windows (the norm browser, the bill and norm guides and the reverse lookup, the main-material guide and dialogs, the
// material finders, the main-material filter and the materials tab's side tables: brands and
// origins, price adjustments, machine-shift components) and installs the hooks they need.
void registerLookupWindows();

}  // namespace app

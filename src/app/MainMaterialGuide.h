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

// Registers the lookup windows (the norm browser, the main-material guide and dialogs, the
// material finders, the main-material filter and the materials tab's side tables: brands and
// origins, price adjustments, machine-shift components) and installs the hooks they need.
void registerLookupWindows();

}  // namespace app

#pragma once

class frmEdit;

namespace editor {

// The editor window of a slot once its unit work is loaded; nullptr for a slot out of range,
// without a window, or whose window is still empty.
frmEdit* LoadedEditorOfSlot(int slot);

}  // namespace editor

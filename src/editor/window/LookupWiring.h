#pragma once

namespace editor {

// What the lookup windows need of the window floor that no single editor gives: the item pane's
// tool FindCJ opening the material finder. Installed once at start-up.
void installLookupHooks();

}  // namespace editor

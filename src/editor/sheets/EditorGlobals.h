#pragma once

// Program-wide state of the estimate editor, shared by every editor window.

// True while the user edits; an import that enters rows sets it false for its duration, and the
// editor then makes no follow-up offers after a quantity edit. Every editor window load sets it.
extern bool InteractiveEntry;
// While true the cell-edit handler takes no undo snapshot; dialogs that fill many rows at once
// set it around the fill.
extern bool SuspendUndo;

namespace editor {

// True while an editor window closes: one editor closes at a time, and the main window does
// not close meanwhile.
bool isEditorClosing();

namespace detail {
// The flag behind isEditorClosing; only the editor window's close sets and clears it.
extern bool g_editorClosing;
}  // namespace detail

}  // namespace editor

/*
 * Defines the editor's shared flags with their start values; isEditorClosing reads the last.
 */
#include "editor/sheets/EditorGlobals.h"

bool InteractiveEntry = true;
bool SuspendUndo = false;

namespace editor {
namespace detail {
bool g_editorClosing = false;
}  // namespace detail

bool isEditorClosing()
{
    return detail::g_editorClosing;
}

}  // namespace editor

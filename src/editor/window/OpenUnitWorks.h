#pragma once
#include <QString>

class frmEdit;

// The editor windows of unit works that a project-wide command writes into: an open unit work
// takes the command's changes in its window, where the user sees them.
namespace editor {

// The editor window holding the unit-work file (the path compared without regard to case);
// nullptr when no loaded window holds it.
frmEdit* openEditorOf(const QString& unitWorkFile);

// Whether an editor window holds the file with changes not yet saved.
bool hasUnsavedChanges(const QString& unitWorkFile);

}  // namespace editor

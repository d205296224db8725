#pragma once
#include <functional>

class QDialog;

// How the editor shows its fee dialogs modally. Tests install a runner that fills in and closes
// a dialog in place of the user, so that no dialog ever waits for a person.
namespace fees {

using DialogRunner = std::function<int(QDialog& dialog)>;

// Installs a runner (an empty one restores QDialog::exec); returns the one it replaces.
DialogRunner setDialogRunner(DialogRunner runner);
// Shows the dialog modally through the runner; the dialog's result.
int runDialog(QDialog& dialog);

}  // namespace fees

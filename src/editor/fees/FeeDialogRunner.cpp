/*
 * Keeps one process-wide runner, empty at the start; runDialog hands the dialog to it when one is
 * set and otherwise calls QDialog::exec.
 */
#include "editor/fees/FeeDialogRunner.h"

#include <QDialog>

namespace fees {

namespace {
DialogRunner& current()
{
    static DialogRunner runner;
    return runner;
}
}  // namespace

DialogRunner setDialogRunner(DialogRunner runner)
{
    DialogRunner previous = std::move(current());
    current() = std::move(runner);
    return previous;
}

int runDialog(QDialog& dialog)
{
    if (current())
        return current()(dialog);
    return dialog.exec();
}

}  // namespace fees

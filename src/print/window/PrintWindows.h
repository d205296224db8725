#pragma once
#include <functional>

class frmPrint_BSet;
class frmPrint_DB;

// The printing windows that the reports page hands work to, wired into the page's output hooks
// at start-up: the column designer (told every table report the page shows, docked beside it on
// tool_BSet) and the multi-table choice (Print_D).
namespace printwindow {

struct WindowSource {
    // The one designer pane, made when first needed.
    std::function<frmPrint_BSet*()> designer;
    // A choice dialog loaded afresh, and its unloading after use.
    std::function<frmPrint_DB*()> chooser;
    std::function<void(frmPrint_DB*)> unloadChooser;
    // Runs the dialog modally; by default QDialog::exec.
    std::function<void(frmPrint_DB&)> runModal;
};

// Sets the designer's and the multi-table choice's hooks of reports::outputHooks().
void installOutputHooks(WindowSource source);

}  // namespace printwindow

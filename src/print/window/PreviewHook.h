#pragma once
#include "print/layout/PageLayout.h"

#include <functional>

class frmPrint_Preview;
namespace reports {
class ReportsOwner;
}

// The reports page's preview (tool_Pre, and Print_D's 预览): the preview's properties set from
// the request as the page sets them, the preview laid out for the page's editor window and shown
// modally over it.
namespace printwindow {

struct PreviewSource {
    // Shows the loaded preview modally; by default maximised and QDialog::exec.
    std::function<void(frmPrint_Preview&)> runModal;
};

// Sets reports::outputHooks().preview.
void installPreviewHook(PreviewSource source = {});

// The unit work's values the pages print, from the editor window that owns the reports page.
print::WorkValues workValuesOf(reports::ReportsOwner& owner);

}  // namespace printwindow

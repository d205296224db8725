#pragma once
#include "print/output/PrintOutput.h"

namespace reports {
class ReportsOwner;
struct OutputRequest;
}

// The reports page's direct print (tool_Print): the report or cover shown, laid out as the preview
// lays it out for the printer, printed whole on the current printer without a dialog; the PDF
// printer asks for its file.
namespace printwindow {

// Prints the request's report or cover; says what failed in a box.
print::PrintOutcome printShownReport(reports::ReportsOwner& owner, const reports::OutputRequest& request);

// Sets reports::outputHooks().print.
void installPrintHook();

}  // namespace printwindow

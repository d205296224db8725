#pragma once

class frmEdit;

namespace editor {

// RefreshJSCS of the window: the rate rows of the measure sheet and the service-fee row of the
// other items from the current sub-item totals. A failure is shown once and ends the run.
void RefreshJSCS(frmEdit& window);

// Whether the unit work has saved its measure page.
bool hasMeasurePage(frmEdit& window);

}  // namespace editor

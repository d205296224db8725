#pragma once

class frmEdit;

namespace editor {

// RefreshJSCS of the window: the rate rows of the measure sheet and the service-fee row of the
// other items from the current sub-item totals. A failure is shown once and ends the run.
void RefreshJSCS(frmEdit& window);

// Whether the unit work has its measure page: saved, or items in the sheet that the next writing of
// the pages saves.
bool hasMeasurePage(frmEdit& window);

}  // namespace editor

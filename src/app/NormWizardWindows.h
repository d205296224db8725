#pragma once

namespace app {

// Registers the norm wizards the norm library window hands over to by class name: 定额维护
// (frmManagerDE_DEWizard), the supplementary-norm wizard.
void registerNormWizards();

}  // namespace app

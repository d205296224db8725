#pragma once

namespace app {

// Registers the norm wizards the norm library window hands over to by class name: 定额维护
// (frmManagerDE_DEWizard), the supplementary-norm wizard; 换算维护 (frmManagerDE_HSWizard), the
// conversion-item wizard; 标号换算 (frmManagerDE_MixHS), the mixes a norm may be switched to.
void registerNormWizards();

}  // namespace app

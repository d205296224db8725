#pragma once

namespace app {

// Registers by class name the older windows that no menu opens but a caller may: the
// measure-items prompt and its scaffolding fees, the login, the tip of the day, the fee picture
// viewer, the wait window and the add-unit-work dialog.
void registerLegacyWindows();

}  // namespace app

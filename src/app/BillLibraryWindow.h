#pragma once

namespace app {

// Registers "frmManagerBill", the bill library manager, in the window catalog. It opens on the
// program folder's SysData with the database password; a library that cannot be opened raises
// the error to the command that shows it, and no window appears.
void registerBillLibraryManager();

}  // namespace app

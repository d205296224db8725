/*
 * Gives the window catalog a factory for the bill library manager; the folders and password are
 * read when the factory runs, not at registration.
 */
#include "app/BillLibraryWindow.h"

#include <memory>

#include "app/WindowCatalog.h"
#include "libraries/bill/frmManagerBill.h"
#include "startup/AppFolders.h"
#include "startup/StartupState.h"

namespace app {

void registerBillLibraryManager()
{
    WindowCatalog::registerWindow(QStringLiteral("frmManagerBill"), []() -> QWidget* {
        frmManagerBill::Inputs inputs{modStart::AppFolders.AppPath, modStart::AppFolders.SysDataPath,
                                      modStart::DatabasePassword};
        // Held by unique_ptr so that a throw from load() deletes the half-made window; release()
        // hands it over only after loading succeeded.
        auto window = std::make_unique<frmManagerBill>(inputs);
        window->load();  // throws: the command reports it and nothing opens
        return window.release();
    });
}

}  // namespace app

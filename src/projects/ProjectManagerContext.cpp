/*
 * Copies start-up's folders, roots, index files and password into a context, which goes stale
 * until readStartupState runs again; settings are looked up at each call instead.
 */
#include "projects/ProjectManagerContext.h"

#include "foundation/CheckedNumber.h"
#include "startup/AppFolders.h"
#include "startup/SettingsTable.h"
#include "startup/StartupState.h"

namespace projects {

ProjectManagerContext ProjectManagerContext::FromStartup()
{
    ProjectManagerContext c;
    c.fromStartup = true;
    c.setting = [](int id) { return modStart::SettingsTable.Text(id); };
    c.readStartupState();
    return c;
}

void ProjectManagerContext::readStartupState()
{
    appPath = modStart::AppFolders.AppPath;
    sysDataPath = modStart::AppFolders.SysDataPath;
    billRoot = modStart::ProjectRoots.Bill;
    normRoot = modStart::ProjectRoots.Norm;
    billIndex = modStart::ProjectIndex.Bill;
    normIndex = modStart::ProjectIndex.Norm;
    // Only the address is taken, so the connection remains start-up's own and must outlive the
    // context.
    mainConn = &modStart::MainConn;
    databasePassword = modStart::DatabasePassword;
}

long ProjectManagerContext::settingNumber(int id) const
{
    return checked::leadingInteger<long>(settingText(id)).value_or(0);
}

}  // namespace projects

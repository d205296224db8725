#pragma once
#include <QString>

// The folders under the program folder that project storage works in. Start-up records the
// program folder once; every other folder here derives from it. Paths have no trailing
// separator; all are empty until the program folder is recorded.
namespace storage {

void setProgramFolder(const QString& appPath);

QString AppPath();        // the program folder
QString PrjPath();        // Prj: one folder per editor-window slot
QString BakPath();        // 备份: the backup store
// The scratch folders, this run's own: a folder "run-XXXXXX" under UnZip and under MVemp, made
// at first use and locked for as long as the program runs, so that no other run (a program
// killed before, or one started on the folder by other means) ever empties or fills it. Start-up
// sweeps the runs' folders that nobody locks any more. Empty when the folder cannot be made.
QString UnZipPath();      // where unit-work files are unpacked on their way
QString MVempPath();      // where one unit work at a time is unpacked to be read
QString UnZipRoot();      // <program folder>/UnZip, the parent of the runs' folders
QString MVempRoot();      // <program folder>/MVemp
QString SysDataPath();    // SysData: shipped databases, the backup store's template among them
QString ErrRecordPath();  // ErrRecord: the save logs

// The backup store and its shipped template.
QString BackDataPath();          // 备份/BackData.dat
QString BackDataTemplatePath();  // SysData/BackData.mdb

}  // namespace storage

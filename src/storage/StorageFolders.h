#pragma once
#include <QString>

// The folders under the program folder that project storage works in. Start-up records the
// program folder once; every other folder here derives from it. Paths have no trailing
// separator; all are empty until the program folder is recorded.
namespace storage {

void setProgramFolder(const QString& appPath);

QString AppPath();        // the program folder
QString PrjPath();        // Prj: one folder per editor-window slot
QString UnZipPath();      // UnZip: where unit-work files are unpacked on their way
QString BakPath();        // 备份: the backup store
QString MVempPath();      // MVemp: scratch folder for one unit work at a time
QString SysDataPath();    // SysData: shipped databases, the backup store's template among them
QString ErrRecordPath();  // ErrRecord: the save logs

// The backup store and its shipped template.
QString BackDataPath();          // 备份/BackData.dat
QString BackDataTemplatePath();  // SysData/BackData.mdb

}  // namespace storage

#pragma once
#include <QString>

// The shipped reference set (SysData, SysFile, UserData and the templates of the program
// folder's root) and the first start that copies it into the program folder.
namespace modStart {

// The reference set to copy from: $MOFAN_REFDATA_DIR when set, else the first of
// <exe dir>/refdata (the build tree), <exe dir>/../share/mofan/refdata and
// <exe dir>/../share/mofan (installed layouts) that holds SysData/BillMain.mdb. Empty when none.
QString FindReferenceData(const QString& executableFolder);

// A program folder without a SysData folder has never been filled.
bool IsFirstStart(const QString& appPath);

// Copies the reference set into the program folder. Files already there are kept as they are.
// SysData is copied under a temporary name and renamed last, so that a start interrupted half
// way is a first start again. AppError when a file cannot be copied.
void FillProgramFolder(const QString& appPath, const QString& referenceFolder);

}  // namespace modStart

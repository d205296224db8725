#pragma once
#include <QString>

// The program's folders, recorded once at start-up. Paths are absolute, use "/" and carry no
// trailing separator.
namespace modStart {

struct AppFolderSet {
    QString AppPath;       // the program folder
    QString SysDataPath;   // SysData: BillMain.mdb, the norm-system databases, the templates
    QString UserDataPath;  // UserData: document blanks and templates
    QString SysFile;       // SysFile: help, print settings, the private-character font
    QString PrjPath;       // Prj: one folder per editor-window slot
    QString MVempPath;     // MVemp: holds each run's scratch folder (storage::MVempPath is this run's)
    QString BakPath;       // 备份: the backup store
    QString BakPath1;      // 备份1 to 备份3
    QString BakPath2;
    QString BakPath3;
    QString UnZip;         // UnZip: holds each run's unpacking folder (storage::UnZipPath is this run's)
    QString Word;          // Word output folder
    QString Excel;         // spreadsheet output folder
    QString ErrRecord;     // save logs
    QString UserFee;       // 用户费用: the user fee files
    QString BillFiles;     // 清单文件 under the program folder
    QString NormFiles;     // 定额文件 under the program folder
};

// The two folders or files of a pair that exists once per pricing mode.
struct PricingModePaths {
    QString Bill;  // bill mode (.ZQWJ)
    QString Norm;  // norm mode (.ZDWJ)
};

extern AppFolderSet AppFolders;
// The project-file roots: <data folder>/清单文件 and <data folder>/定额文件.
extern PricingModePaths ProjectRoots;
// The project index files, one grid file per pricing mode.
extern PricingModePaths ProjectIndex;

// Records every folder under the program folder (storage's folders too). Creates nothing.
void RecordAppFolders(const QString& appPath);
// Creates Prj, 清单文件, 定额文件, 备份, Word and Excel when missing. AppError when one cannot
// be made.
void CreateAppFolders();
// ProjectRoots and ProjectIndex from setting 6 (the data folder). A data folder that is named
// and exists moves both the roots (<folder>/清单文件, <folder>/定额文件) and the indexes
// (<bill root>/QDProIndex, <norm root>/DEProIndex); otherwise the roots lie under the program
// folder and the indexes are SysData/QDOpen.Buff and SysData/DEOpen.Buff. The roots are created
// when missing (AppError when they cannot be).
void SetProjectFolders(const QString& dataFolderSetting);

}  // namespace modStart

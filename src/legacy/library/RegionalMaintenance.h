#pragma once
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The five regional-data maintenance commands of the bill library window: each appends to a
// norm-system database's price tables of the families A, Z and F (or its fee rows) the rows of
// the other data set kept in the same database (its SD_ tables), region by region of each
// family's region list (DQA, DQZ, DQF).
namespace legacy {

// The setting that names the database the commands work on, under the program's settings key.
// It has no default: while it is unset the commands say so.
inline const QString kMaintenanceDbPathValue = QStringLiteral("MaintenanceDbPath");
QString MaintenanceDbPath();
bool SetMaintenanceDbPath(const QString& path);

struct MaintenanceResult {
    bool ok = false;
    QString error;            // why nothing was appended
    long long appended = 0;   // rows appended (fee rows included)
};

// Runs command 1 to 5 on the open database: every table it reads and writes is checked first
// (a missing one is named and nothing is appended), then every region's rows are appended in one
// transaction (a failure rolls all of them back). Running it again appends the rows again.
//  1 追加机械现价库  the market prices of region "A" (D_CJSJA) copied to every region of DQA (by its Code)
//  2 追加材料地区价  D_CJDJA/Z/F from SD_CJDJ (A, Z) and SD_CJDJF (F)
//  3 追加定额地区价  D_DMDJA/F/Z from SD_DMDJ (A, Z) and SD_DMDJF (F), norms of D_DM only
//  4 追加换算地区价  D_DMDJA/Z/F by D_DM's HMID from SD_HMDJ (A, Z) and SD_HMDJF (F)
//  5 追加费用文件    FY_FY from SD_FY (A, Z) and SD_FYF (F)
MaintenanceResult RunMaintenanceCommand(db::Connection& norm, int command);
// The same on the database at a path, opened with the program's database password: a path that
// is empty, missing or no norm database (no D_DM) is named and nothing is appended.
MaintenanceResult RunMaintenanceCommand(const QString& path, const QString& password, int command);
// The button's command on the database of the setting; a failure is shown in a warning box,
// success shows nothing.
void RunMaintenanceCommandFromSetting(int command);

// The statements a command runs for one region of a family, for the benchmark's floor: the
// region list, its code field and the statement, every parameter of which is the region's code.
struct MaintenanceStep {
    QString regionList;
    QString codeField;
    QString statement;
};
QList<MaintenanceStep> MaintenanceSteps(int command);

}  // namespace legacy

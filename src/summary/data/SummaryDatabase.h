#pragma once
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// The project summary database XMHZ.hz: one file per project folder, built from the shipped
// template SysData/XMHZ.mdb and filled by the collection run (SummaryCollection.h). It holds a
// copy of the pages of every unit work of the project side by side, each row keyed to the
// h_ProjectOrg row of its unit work, so that the report tables over many unit works are SQL
// over one database.
namespace db {
class Connection;
}
namespace grid {
class GridModel;
}
namespace tempfiles {
class OwnerLock;
}

namespace summary {

inline const QString kSummaryFileName = QStringLiteral("XMHZ.hz");
inline const QString kTemplateFileName = QStringLiteral("XMHZ.mdb");
// The version mark of a database built by the collection run; anything else is rebuilt.
inline const QString kSummaryVersion = QStringLiteral("2.1");

// The caption of the summary window's messages about its database and its runs.
inline const QString kSummaryCaption = QStringLiteral("多工程输出到Excel");
inline const QString kAskInitialise = QStringLiteral("必须初始化数据后才能继续进行，继续吗？");
inline const QString kAskStructure = QStringLiteral("检测到项目中的结构发生改变，必须重新初始化数据，继续吗？");
inline const QString kAskUpdate = QStringLiteral("检测到部分工程数据发生改变，需要更新数据，继续吗？");
inline const QString kNotUpdated = QStringLiteral("选择了不更新，需要更新数据的工程将以红色显示");
inline const QString kAskReload = QStringLiteral("此操作将会重新初始化数据，继续吗？");
inline const QString kDamagedWork = QStringLiteral("工程文件已损坏，文件路径：");
inline const QString kUpdateError = QStringLiteral("更新数据错误！");
inline const QString kWorkNotFound = QStringLiteral("未找到该工程！");
inline const QString kCollectCaption = QStringLiteral("正在搜集所用信息，请稍等");
inline const QString kUpdateCaption = QStringLiteral("正在更新数据");
// Our own texts: the template missing, a run that failed as a whole, and the end report of the
// pages that could not be collected.
inline const QString kMissingTemplate = QStringLiteral("找不到汇总数据库的模板文件：");
inline const QString kBuildFailed = QStringLiteral("汇总数据库未能建立，原有数据保持不变：");
inline const QString kPagesFailed = QStringLiteral("以下工程的部分数据未能汇总：");

// The number of a cell text as every collector reads it: the decimal number at the start of the
// text, blanks skipped; 0 for a text that does not begin with one, and for a number too large
// for a double (never infinite, never NaN).
double cellNumber(const QString& text);

// An automatic number of the database as a Long; std::range_error when it does not fit.
qint32 rowId(long long id);

// The relative key of a path below the project folder: two backslashes for the folder itself
// (letter case ignored), else two backslashes followed by the path below the folder with
// backslashes between its parts. The same key the editors mark a unit work changed by.
QString RelativeKey(const QString& path, const QString& root);
// The full path of the row of a relative key: the project folder and the key's path below it.
QString pathOfKey(const QString& key, const QString& projectFolder);

// <project folder>/XMHZ.hz
QString summaryDbPath(const QString& projectFolder);
// <SysData>/XMHZ.mdb of the program folder.
QString summaryTemplatePath();

// CheckSummaryDb: true when the project's summary database must be built before use: the file
// is missing, is no database, lacks its Version table or row, or its version is not "2.1".
// `exists` receives whether the file was there (the window's FreshlyCollected is cleared then).
bool CheckSummaryDb(const QString& projectFolder, bool* exists = nullptr);

// A database built afresh from the template: into a file beside the target, taken as the
// target only once whole, so that a failed or interrupted build leaves the previous file (or
// none), never a half one.
class DatabaseBuild {
public:
    explicit DatabaseBuild(QString target);
    ~DatabaseBuild();  // throws the unfinished file away
    DatabaseBuild(const DatabaseBuild&) = delete;
    DatabaseBuild& operator=(const DatabaseBuild&) = delete;

    // Copies the template and opens the copy on conn for a fast build (its journal in memory, no
    // syncing until finish). False with the reason in *error when the copy cannot be made.
    bool start(db::Connection& conn, QString* error);
    // Puts the whole file on the disk, closes conn and renames the file over the target. False
    // with the reason when the rename fails (the target is kept).
    bool finish(db::Connection& conn, QString* error);

private:
    QString m_target;
    QString m_building;
    // Held while the file is built, so that the start-up sweep of another instance leaves it,
    // and removes it once a killed build left it.
    std::unique_ptr<tempfiles::OwnerLock> m_lock;
    bool m_done = false;
};

// One h_ProjectOrg row of index row `row` with the values of its level (status 0 project, 1
// single works, 2 unit work); Kind only when withKind (the price collection leaves the template's
// default). Its ID, assigned by the database.
qint32 insertOrgRow(db::Connection& conn, const grid::GridModel& index, int row, int status, qint32 treeId,
                    const QString& key, bool withKind);

// Table Version holds one row whose Ver is `version` ("2.1" the summary, "CJ" the price
// collection).
void writeVersionMark(db::Connection& conn, const QString& version);

// The filter on h_ProjectOrg.ID of the checked tree rows (checked[i] for the row of ID i + 1), the shorter
// list of the two: "h_ProjectOrg.ID in (…)", "h_ProjectOrg.ID not in (…)", or
// "h_ProjectOrg.ID not in(-2)" when every node is checked. Empty when none is checked.
QString previewFilter(const std::vector<bool>& checked);

// The columns of the project index grid that the summary reads.
namespace IndexCol {
inline constexpr int Name = 0;        // folder name, or the unit-work file name without extension
inline constexpr int UnitName = 5;
inline constexpr int Area = 9;        // building area (text)
inline constexpr int Specialty = 26;  // "建筑", "装饰", ...
inline constexpr int Cost = 33;       // cost (text)
inline constexpr int Level = 37;      // "1" project folder, "2" single works, "3" unit-work file
inline constexpr int Path = 41;       // the full path of the folder or file
}  // namespace IndexCol

// The rows of one project in the index grid: its own row, the row of its last descendant and
// the row of the unit work the summary was asked for.
struct ProjectRange {
    int first = -1;
    int last = -1;
    int calling = -1;
    QString projectFolder;  // column Path of the first row
    QString projectName;    // column Name of the first row
    bool isValid() const { return first >= 0 && last >= first && calling >= first && calling <= last; }
    int count() const { return isValid() ? last - first + 1 : 0; }
};

// The project of the unit-work file: the first row whose path equals the file's (case ignored),
// up through its outline parents to the top node, then down through last children to a node
// without children. Invalid when the file has no row.
ProjectRange findProjectRange(const grid::GridModel& index, const QString& unitWorkFile);

}  // namespace summary

#pragma once
#include "ebid/bideval/QdzFile.h"
#include "platform/grid/GridModel.h"

#include <QString>

#include <functional>

namespace db {
class Connection;
}

// The earlier Rizhao export (生成日照评标文件 of frmPBQDRZ2): a project, single works or unit work of
// the project tree copy exported into a fresh copy of the template RZJK.mdb, written as an Access
// file to <program folder>/PB/<name>.mdb. The database is built in a scratch folder and replaces
// the file of that name only when every unit work went through; a failure is told, names the unit
// work and leaves the earlier file as it was.
namespace legacyrz {

inline const QString kTemplateName = QStringLiteral("RZJK.mdb");
inline constexpr int kRegionColumn = 32;  // the tree column of a unit work's price region

// SelectRange: a project or single works row from itself to the last row of its branch, a unit
// work row itself alone; a row of any other level keeps the range given (`previous`; {0, 0}
// before the first run). A negative or inverted range is mended to the selected row.
struct Range {
    int start = 0;
    int end = 0;
};
Range SelectRange(const grid::GridModel& tree, int selectedRow, Range previous = {});

// The unit work's pages as the export reads them: the sub-item page FB, in a full export with the
// measure rows (columns 1 on) and other items ("QT" and their number as the code) appended, and
// the fee values taken from the measures and the fee sheet; and the materials page CJ. Every unit
// work starts afresh.
struct UnitPages {
    grid::GridModel gc;
    bool hasFB = false;
    int fbRows = 0;  // the rows of gc that come from FB (the header included)
    grid::GridModel cj;
    bool hasCJ = false;
    double measure200 = 0, measure201 = 0, measure202 = 0;  // the measure rows coded 200 to 202
    double safetyAmount = 0, safetyRate = 0;                 // the fee line named with "安全"
    double housingAmount = 0, housingRate = 0;               // "住房"
    double taxAmount = 0, taxRate = 0;                       // "税金"
};
// LoadUnitPages over an unpacked unit work's folder; full: GetJJKind 1. A damaged page throws
// with the page named.
UnitPages LoadUnitPages(const QString& folder, bool full);

struct ExportRequest {
    const grid::GridModel* tree = nullptr;  // the copy of the project tree
    int selectedRow = 0;
    int jjKind = 1;               // 1 full export (bill mode), else sub-item pages only
    QString programFolder;        // holds RZJK.mdb; the database goes to its PB folder
    QString databasePassword;     // of the unit works' GCCJ.mdb
    db::Connection* library = nullptr;  // BillMain.mdb, for the catalogue codes of PKPMIndex
    QString company;              // Project_XX.Author; empty: the publisher setting
    Range previous;               // the range of the window's previous run
    std::function<void(int done, int total, const QString& unitWork)> progress;
};

struct ExportResult {
    bool ok = false;
    QString error;
    Range range;
    QString targetName;  // the range start row's name
    QString path;        // <program folder>/PB/<target name>.mdb
};

// CreatRZData: the run over the range, the project record Project_XX written after the last unit
// work.
ExportResult CreatRZData(const ExportRequest& request);

}  // namespace legacyrz

#pragma once
#include <QString>
#include <QStringList>

#include "storage/InfoRows.h"

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The information grid of a new unit work, as the project manager's New tab shows it and as it
// is saved beside the unit work: 8 columns, row 0 a hidden header, row n the n-th DWinfo record.
// Column 2 holds the values (column 2 of every row, each followed by ";", makes the unit work's
// tag), column 3 their codes, column 4 the editor kind, column 5 the record's ID, and row 27 also
// the norm system's XH (column 6) and database name (column 7).
//
// Nothing here depends on the project manager window, so the estimate editor's information grid
// and the import of older unit works can use the same three procedures.

// Where the grid's lists and defaults come from.
struct InfoGridSources {
    db::Connection* mainConn = nullptr;  // BillMain.mdb
    QString sysDataPath;                 // the norm systems' databases lie here
    QString databasePassword;
    long unitDisplaySetting = 0;         // setting 3
    QString regionDQSetting;             // setting 4 (empty: "Z8")
    QString regionTDQSetting;            // setting 5 (empty: "Z")
};

namespace modMDI {

// Lays the grid out as an information grid and fills the item names, kinds and IDs from DWinfo.
// A failing read of DWinfo throws db::Error.
void LoadNewInfoGrid(grid::GridModel& grid, db::Connection& mainConn);
// The defaults of a new unit work. A failure is shown (critical box, product title) and ends it.
void FillNewInfoDefaults(grid::GridModel& grid, const InfoGridSources& sources);
// After row 26 (specialty) or 27 (norm system) was written: the rows that depend on it. Any
// other row: nothing. A failure is shown (critical box, product title) and ends it.
void RefreshNewInfoRow(grid::GridModel& grid, int row, const InfoGridSources& sources);

}  // namespace modMDI

namespace InfoGrid {

// True for a norm system (by XH) whose regions are in S_DQ; the others use S_TDQ.
bool UsesDQRegions(long xh);

// The lists of the pick cells, in list order.
QStringList SpecialtyNames(db::Connection& mainConn);
QStringList NormSystemNames(db::Connection& mainConn, long specialtyCode);
// Fee list `id` (1 to 4) of the norm system of rows 26 and 27. Throws when the database cannot
// be opened or the norm system is not found.
QStringList FeeListNames(const grid::GridModel& grid, int id, const InfoGridSources& sources);
inline const QStringList kUnitDisplayChoices = {QStringLiteral("基本单位"), QStringLiteral("定额单位")};

// What a pick of item `position` (1-based) in a row's list does: rows 25 to 31 take the position
// as their code; row 26 then refreshes its dependants; row 27 first takes the XH and database
// name of the norm system picked, then refreshes. A specialty that has no norm system in the
// reference data is refused with a message: row 26 gets its former name back and nothing else
// changes. False when nothing was taken.
bool ApplyPick(grid::GridModel& grid, int row, int position, const InfoGridSources& sources);

// The refusal of a specialty without norm systems, naming what stays.
QString SpecialtyWithoutNormsText(const QString& refused, const QString& kept, const QString& normSystem);
// Row 27 holds no norm system, so there is no norm database to open.
inline const QString kNoNormSystemChosen = QStringLiteral("“定额”一行没有选定定额，不能读取定额库。");
// A fee list asked for while row 27 names no norm system of the specialty of row 26.
inline const QString kNoNormSystemOfSpecialty =
    QStringLiteral("专业“%1”下没有定额“%2”，请先在“定额”一行选定这个专业的定额。");

// The rows whose values name folders and files: project, single works, unit work (3 to 5).
inline bool IsNameRow(int row) { return row >= InfoRows::ProjectName && row <= InfoRows::UnitWorkTitle; }

// After an edit of a value cell: blanks trimmed; a name (rows 3 to 5) beginning with "." is
// cleared; row 2 follows row 5.
void AfterValueEdit(grid::GridModel& grid, int row);

// The row Enter moves on to: the first following row that is not hidden; -1 when only hidden
// rows follow (the focus then goes to OK); 0 on the last row (nothing happens).
int NextVisibleRow(const grid::GridModel& grid, int row);

// Rows addressed from the end: 35 the hand-over mark, 38 the time of creation or last opening,
// 39 the program version.
int HandOverRow(const grid::GridModel& grid);
int OpenedAtRow(const grid::GridModel& grid);
int VersionRow(const grid::GridModel& grid);

}  // namespace InfoGrid

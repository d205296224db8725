#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "storage/SavedUnitWorks.h"

namespace grid {
class GridModel;
}
struct PrjWindowInfo;

// A unit work's total cost on its way out of the editor: into its information grid and file tag
// (SaveDWTotal), into its row of the saved-project index (UpdateProIndexRow), and into the cost
// summaries of its single works and project (FYHZ: pages DXFY and XMFY beside the project's
// folders). Each step works on files and grids only; the editor window runs them and shows their
// errors.
namespace measures {

// Columns of the project index that the roll-up addresses (the level and path columns are always
// taken from the right end of the row).
namespace IndexColumns {
inline constexpr int Name = 0;
inline constexpr int Created = 7;
inline constexpr int Modified = 8;
inline constexpr int Cost = 33;
inline constexpr int CostList = 34;
inline constexpr int LastInfoRow = 36;  // rows 1 to 36 of the information grid are copied
inline constexpr int FromRightLevel = 5;
}  // namespace IndexColumns

// Columns of the summary pages DXFY and XMFY.
namespace SummaryColumns {
inline constexpr int Count = 0;   // how many rows the page has (the same in every row)
inline constexpr int Name = 1;
inline constexpr int Amount = 2;
inline constexpr int Path = 3;
inline constexpr int FirstListValue = 4;
inline constexpr int Columns = 15;
inline constexpr int ListCapacity = Columns - FirstListValue;  // 11
}  // namespace SummaryColumns

inline const QString kSingleWorksSummary = QStringLiteral("DXFY");
inline const QString kProjectSummary = QStringLiteral("XMFY");

// The level ("1" project, "2" single works, "3" unit work) and path of an index row.
QString indexLevel(const grid::GridModel& index, int row);
QString indexPath(const grid::GridModel& index, int row);

// The unit-work row of a file in the index, or -1. Every lookup of the roll-up goes through it:
// the first row of level "3" whose path names the file exactly; failing that, the first whose path
// differs from it only in letter case (the extension of a file made elsewhere is often written
// in other letters).
int findUnitWorkRow(const grid::GridModel& index, const QString& filePath);

// The total cost and the cost-summary text of a unit work from the pages in its working folder:
// norm mode from TotalFY (column 27: row 0 when its column data is 1, else the sum of rows 1 on),
// bill mode from the last row of FY and its caption cell (0, 7). A missing or too short page
// gives 0 and an empty text; so does the text under the 2003 standard, whose fee page carries no
// current list. A page that cannot be read throws AppError.
struct UnitWorkTotal {
    double total = 0;
    QString costList;
};
UnitWorkTotal readUnitWorkTotal(const QString& workFolder, bool normMode, int billSpec);

// The fee classes of a norm-mode unit work that have a fee sheet of their own: the rows of TotalFY
// (0 to 25) with a direct or a measure cost, in row order, as the fee tab lists them. Their
// sheets FY<row> together state the unit work's fee lines; their last lines add up to its total.
QList<int> feeClassRows(const grid::GridModel& totalFY);
// The fee sheets of a saved unit work that together state its total, as page names of its working
// folder: bill mode "FY"; norm mode FY<n> of each fee class (feeClassRows), none when it has no
// TotalFY. A TotalFY that cannot be read throws AppError.
QStringList feeSheetPages(const QString& workFolder, bool normMode);
// The same of a bill-mode fee sheet as it stands (the FY page before it is written).
UnitWorkTotal billFeeSheetTotal(const grid::GridModel& fees, int billSpec);

// What SaveDWTotal runs of the editor.
struct SaveDWTotalSteps {
    std::function<void()> creatCSHZ;            // bill mode, first thing
    std::function<QString()> saveDWInfo;        // saves the information file; returns the new tag
    std::function<void(qint32 mode)> rebuildIndex;  // the project index of a mode walked afresh
    // False in a save: the container written next carries the new tag in its header, so the
    // unit-work file is not rewritten for it first.
    bool writeFileTag = true;
    // A save: the total and list go into the information grid only; the save writes the
    // information and the fee pages next, and the bill-mode total is read from `feeSheet`, the
    // fee sheet it writes, not from the page of the folder.
    bool forSave = false;
    const grid::GridModel* feeSheet = nullptr;
};

// SaveDWTotal: the total into information row 33 and the list into row 34; the information file
// saved and its tag written into the unit-work file's header (unless the header states that total
// and list already: a look writes no file); the information grid saved once more
// inside the working folder; and, when the mode's index exists but has no row for the unit work
// (or cannot be read), the index rebuilt. In a save (steps.forSave) only the first of these.
// Errors (AppError) reach the caller; a tag that cannot be written is one of them.
void SaveDWTotal(grid::GridModel& info, const PrjWindowInfo& slot, int billSpec, const QString& indexFile,
                 const SaveDWTotalSteps& steps);

// Whether the mode's index exists and has no row for the unit-work file (an index that cannot be
// read counts as lacking it). Without an index there is nothing to mend: the project manager walks
// the folders when it first lists them.
bool IndexLacksUnitWork(const QString& indexFile, const QString& unitWorkFile);

// The unit works of the unit work's project in the index other than itself, whose totals the
// summaries of its single works and project state; none when the index or the row is missing.
QList<storage::WorkToRead> OtherUnitWorksOfProject(const QString& unitWorkFile, const QString& indexFile);

// UpdateProIndexRow: copies information rows 1 to 36 into the unit work's index row (column 0
// from row 5, the dates in the project manager's form) and saves the index whole. False when the
// index or the row is missing (nothing written). A damaged index or a creation date that is not a
// date throws AppError and leaves the file as it was.
bool UpdateProIndexRow(const grid::GridModel& info, const QString& unitWorkFile, const QString& indexFile);

// Where FYHZ wrote the summaries of the unit work's single works and project.
struct SummaryPaths {
    QString singleWorks;  // the folder of the unit-work file + "/DXFY"
    QString project;      // the project folder + "/XMFY"
};

// FYHZ: one DXFY per single works of the unit work's project, then XMFY in the project folder.
// Every page is built before the first one is written, so a non-numeric amount or an over-long
// list (AppError) writes nothing. nullopt, with nothing written, when the unit-work file, the
// index or the row is missing, the project has no single works, or a folder to write into is
// missing.
std::optional<SummaryPaths> FYHZ(const QString& unitWorkFile, const QString& indexFile);

}  // namespace measures

#pragma once
#include "reports/PageLoading.h"
#include "reports/PrintSettings.h"
#include "platform/grid/GridModel.h"

#include <QString>
#include <QStringList>

// The print data of a unit work: PrintData/P_<n> for every offered report of the index and the
// index itself as PrintData/DBIndex, built when the reports tab is entered.
namespace reports {

struct ReportInputs;
class ReportDispatch;

// The folder of the print data in a working folder.
QString printDataFolder(const QString& workFolder);
// PrintData/P_<n> for a report number as the index holds it.
QString printTablePath(const QString& workFolder, const QString& reportNumber);
// PrintData/DBIndex.
QString indexPath(const QString& workFolder);

// Deletes the folder's plain files one after the other; a link is removed itself, never what it
// points at; folders inside stay. Throws an AppError naming a file that cannot be deleted.
void ClearPrintData(const QString& folder);

// Whether an index row is built: a data kind that is neither empty nor "FM", and offered.
bool isBuilt(const grid::GridModel& index, int row);

struct BuildOutcome {
    int built = 0;          // P_<n> files written
    bool complete = false;  // DBIndex written
    QString message;        // the failure's box text when !complete
};

// Builds P_<n> for every built row of the index, in index order, then DBIndex. "S" titles get
// the specialty and are written back into the index. A failure ends the build with a box
// captioned "CreatPrintDataFile" naming the report's title; the tables built before keep their
// files, DBIndex is not written. `list` is the build's own copy of the report list.
BuildOutcome CreatPrintDataFile(const ReportInputs& inputs, grid::GridModel& list, grid::GridModel& index,
                                KindFeeRates& feeRates, const ReportDispatch& dispatch);

// The state of the reports tab, made afresh each time the tab is entered.
struct ReportTab {
    grid::GridModel list;   // the report list as loaded: what the column designer saves
    QString listPath;
    grid::GridModel index;  // vsgTableIndex
    PrintSettingStrings strings;
    PrintSettings settings;
    QStringList fonts;      // the font names the printer offers, for the cover cells
    QStringList fontSizes;  // "9" to "42"
    BuildOutcome outcome;
};

// Entering the reports tab, its headless steps: empties PrintData, loads the report list of the
// bill edition and the print settings into the run's record (into `inputs.print` as well), builds
// the index (the block of the pricing mode, the offered rows, the fee tables of norm mode) and the
// print data. Throws an AppError before the build when the list or the block cannot be used;
// nothing is built then. Settings that cannot be read are said by the store, which keeps the
// record, and the build goes on with it. A failure during the build is reported by the build
// itself.
void InitPrintTab(ReportTab& tab, ReportInputs& inputs, KindFeeRates& feeRates, const ReportDispatch& dispatch);
void InitPrintTab(ReportTab& tab, ReportInputs& inputs, KindFeeRates& feeRates, const ReportDispatch& dispatch,
                  PrintSettingsStore& settings);

}  // namespace reports

#pragma once
#include <QString>

#include "platform/grid/GridModel.h"

#include <functional>
#include <optional>

class QWidget;
struct PrjWindowInfo;

namespace grid {
class GridModel;
}

// The project-wide output of one report: the unit-work report on show becomes the template of
// the same report built for every unit work of the project by the summary output window.
namespace reports {
class ReportsOwner;
struct ReportInputs;
}

namespace reports::summary {

// The summary output window's class name and the properties it is handed, in the order it
// takes them.
inline constexpr const char* kSummaryWindow = "frmOutPut_AllProject";
inline constexpr const char* kPropReportCode = "ReportCode";
inline constexpr const char* kPropReportName = "ReportName";
inline constexpr const char* kPropTitlePath = "TitlePath";
inline constexpr const char* kPropDataPath = "DataPath";
inline constexpr const char* kPropBillSpec = "BillSpec";
inline constexpr const char* kPropBudgetKind = "BudgetKind";

// The refusal for a unit work outside a project.
inline const QString kNoProject = QStringLiteral("该工程没有项目工程，无法进行汇总输出");
// The refusal for a report on show that holds nothing to summarise ("该报表" where it has no name).
QString EmptyReportText(const QString& reportName);

// The body column whose texts decide whether the report holds anything: the last column for
// "B5", and for "BA" in bill mode of the 2003 edition; column 2 for any other "BA"; the first
// column otherwise. -1 when the body has no columns.
int testColumn(const QString& reportCode, int pricingMode, int billSpec, int columnCount);

// The files of the output, all derived from the folder of the unit-work file.
struct SummaryPaths {
    QString fileFolder;       // F: the folder of the unit-work file
    QString titleTemplate;    // F/Title.vsf
    QString dataTemplate;     // F/Data.vsf
    QString projectFolder;    // P: F's parent for a unit work in a single-work folder, F itself otherwise
    QString summaryDatabase;  // P/XMHZ.hz
    QString unitWorkFile;     // F/<name><extension>
};
SummaryPaths summaryPaths(const PrjWindowInfo& record);

// The project-wide table that 汇总输出 of a unit-work report builds where it is not the
// report's own: its code and name and its templates (the headings, and a body of its columns
// without rows), laid out from the report row that names the shown report's code in
// IndexCol::SummaryOf.
struct SummaryTable {
    QString reportCode;
    QString reportName;
    grid::GridModel title;
    grid::GridModel body;
};
// The table for index row `row`: nothing when no row of the index stands for its code, and the
// report goes to the summary window as it is shown. The layout comes from the report list of
// the inputs' bill edition; an unreadable list or a refused layout throws AppError.
std::optional<SummaryTable> summaryTableOf(const grid::GridModel& index, int row, const ReportInputs& inputs);

// What the output takes from the editor window that runs it.
struct SummaryRequest {
    bool tableShown = false;  // a report table is on show (not a cover, not nothing)
    QString levelWord;        // the index row's column 6
    QString reportCode;       // column 1
    QString reportName;       // column 2
    const PrjWindowInfo* record = nullptr;
    const grid::GridModel* title = nullptr;
    const grid::GridModel* body = nullptr;
    int billSpec = 2;
    int budgetKind = 1;
    // The project-wide table that the window builds instead of the one shown; its templates are
    // saved in place of the shown grids.
    const SummaryTable* table = nullptr;
};

// What the summary output window is handed.
struct Handover {
    QString reportCode;
    QString reportName;
    QString titlePath;
    QString dataPath;
    int billSpec = 2;
    int budgetKind = 1;
};

// frmEdit.OutToExcelHZ up to the hand-over: qualifies the table, marks the unit work changed in
// the project summary database when it was edited since the last collection (even when the
// report then proves empty), saves the two templates and returns what the window is to be
// handed; nothing when the output stops. A unit work outside a project is refused with
// kNoProject, before anything is written or opened; a report with no rows, or none with text in
// its test column, with EmptyReportText, after the mark and before anything is written. Throws
// AppError when a template cannot be written.
std::optional<Handover> prepareOutput(const SummaryRequest& request);

// Loads the summary output window, sets the six values as its properties in order, calls its
// Initialize slot when it has one (with the six values, or without arguments) and shows it
// modally over the owner. False when the window is not registered.
bool showSummaryWindow(const Handover& handover, QWidget* owner);

// The whole tool over a reports page: the record is that of the page's editor window.
void OutToExcelHZ(ReportsOwner& owner, const QString& pageMode);

// Makes the reports tab's summary tool live; the tool is usable only while the summary output
// window is registered.
void installSummaryOutput();

}  // namespace reports::summary

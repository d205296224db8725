#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace grid {
class GridModel;
}

// What the reports page hands on to the outputs (preview, printing, the multi-table choice, the
// column designer and the table, cover and summary exports) and what those outputs may ask of
// the editor window that owns the report. The outputs register their hooks at start-up; a tool
// whose hook is unset stays disabled.
namespace reports {

// One output request: the reports (one number, or several for a multi-table output), the page
// mode ("QT" a table, "FM" a cover), the bill edition and how to get each report's page kind.
struct OutputRequest {
    QStringList reportNumbers;
    QString pageMode = QStringLiteral("QT");
    int billSpec = 2;
    QString printKind;  // multi-table: "L" continuous, "D" separate; empty for one report
    int listRow = -1;   // the shown table's row of the report list (-1 for a cover)
    std::function<int(const QString& reportNumber)> pageKind;
};

// What the multi-table dialog answers: "Pre", "Excel", "Wps" or "Cancel", the chosen report
// numbers and the print kind.
struct MultiTableChoice {
    QString state;
    QStringList reportNumbers;
    QString codeArray;  // the same numbers as one text, each followed by ";"
    QString printKind;
};

class ReportsOwner;
struct ReportInputs;
struct CoverSource;

struct OutputHooks {
    std::function<void(ReportsOwner&, const OutputRequest&)> preview;
    std::function<void(ReportsOwner&, const OutputRequest&)> print;
    std::function<MultiTableChoice(ReportsOwner&, int billSpec)> chooseTables;
    // The column designer: told the bill edition and the report-list row of every table report
    // the page shows (it loads that report afresh), and shown on tool_BSet, docking its pane in
    // the page through ReportsOwner::showDesigner.
    std::function<void(ReportsOwner&, int billSpec, int listRow)> designReport;
    std::function<void(ReportsOwner&, const OutputRequest&)> designer;
    std::function<void(ReportsOwner&, const OutputRequest&)> exportExcel;
    std::function<void(ReportsOwner&, const OutputRequest&)> exportWord;
    std::function<void(ReportsOwner&, const OutputRequest&)> exportWps;
    std::function<void(ReportsOwner&, const OutputRequest&)> exportSummary;
    // Whether the summary output can run now (its window may come later); unset: always.
    std::function<bool()> summaryAvailable;
};

// The program's hooks; empty until the outputs fill them.
OutputHooks& outputHooks();

// The editor window that owns a reports page, as the outputs see it.
class ReportsOwner {
public:
    virtual ~ReportsOwner() = default;
    // Rebuilds the current report from the report list after its columns changed, saves and
    // shows it again; a failure says "调整格式有误!" and keeps the data file as it was.
    virtual void ChangeSaveBSet() = 0;
    // The print data of the shown table, the cover grid and the index row that is current.
    virtual grid::GridModel& printData() = 0;
    virtual grid::GridModel& coverGrid() = 0;
    virtual int currentReportRow() const = 0;
    // The inputs the page was entered with: program and working folders, pricing mode, bill
    // edition.
    virtual const ReportInputs& reportInputs() const = 0;
    // The column designer saved the report of a list row: its title goes into the index row
    // that came from that row, and the report is rebuilt (shown again when it is the one shown);
    // a failure says "调整格式有误!" and keeps the data file as it was.
    virtual void designSaved(int listRow, const QString& title) = 0;
    // Docks the designer's pane in the page, beside the report; nullptr takes it out again.
    virtual void showDesigner(QWidget* pane) = 0;
    // The unit work's information values (by information row), pricing mode, budget kind and
    // amount format as the covers and the office outputs use them, read afresh on each call;
    // empty when the owner has none.
    virtual CoverSource coverSource() const;
    // The shown table's title grid (captions in rows 0 and 1, widths) and body grid (texts as
    // shown), read by the Word output; empty grids when the owner shows none.
    virtual const grid::GridModel& titleGrid() const;
    virtual const grid::GridModel& bodyGrid() const;
    // The report index (vsgTableIndex); an empty grid when the owner has none.
    virtual const grid::GridModel& reportIndex() const;
    // Shows or hides the page's wait sign ("正在输出文件，请稍等......"); an output hides it before
    // it asks or tells the user anything. Nothing by default.
    virtual void showWait(bool on);
};

}  // namespace reports

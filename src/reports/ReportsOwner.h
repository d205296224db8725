#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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
    std::function<int(const QString& reportNumber)> pageKind;
};

// What the multi-table dialog answers: "Pre", "Excel", "Wps" or "Cancel", the chosen report
// numbers and the print kind.
struct MultiTableChoice {
    QString state;
    QStringList reportNumbers;
    QString printKind;
};

class ReportsOwner;

struct OutputHooks {
    std::function<void(ReportsOwner&, const OutputRequest&)> preview;
    std::function<void(ReportsOwner&, const OutputRequest&)> print;
    std::function<MultiTableChoice(ReportsOwner&, int billSpec)> chooseTables;
    std::function<void(ReportsOwner&, const OutputRequest&)> designer;
    std::function<void(ReportsOwner&, const OutputRequest&)> exportExcel;
    std::function<void(ReportsOwner&, const OutputRequest&)> exportWord;
    std::function<void(ReportsOwner&, const OutputRequest&)> exportWps;
    std::function<void(ReportsOwner&, const OutputRequest&)> exportSummary;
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
};

}  // namespace reports

#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "platform/office/GridToExcel.h"

namespace grid {
class GridModel;
}

// How an analysis table reaches a workbook: the save dialog proposes "Excel/<title>.xlsx" in the
// program folder, then the reports' road (refused while open elsewhere, asked before replacing,
// written through a temporary file, opened by the desktop). False when nothing was written.
namespace analysis {

using WorkbookWriter = std::function<office::GridToExcelResult(const QString& path)>;
bool exportWorkbook(const QString& title, const WorkbookWriter& write);

bool exportTable(const grid::GridModel& table, const QString& title, const office::GridToExcelSettings& settings,
                 const office::ExportProgress& progress = {});

// The proposal of the save dialog.
QString proposedPath(const QString& title);

// While one lives, message boxes and file dialogs come over the given window instead of the main
// window: the windows that stay on top beside their editor would hide them otherwise.
class BoxesOver {
public:
    explicit BoxesOver(QWidget* window);
    ~BoxesOver();
    BoxesOver(const BoxesOver&) = delete;
    BoxesOver& operator=(const BoxesOver&) = delete;

private:
    QPointer<QWidget> m_previous;
};

}  // namespace analysis

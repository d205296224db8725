/*
 * Takes a table from a proposed file name to a delivered workbook. exportTable wraps the grid
 * writer in a callback for exportWorkbook, which asks for the path and lets deliver call the
 * writer with its target. BoxesOver redirects dialogs for as long as it lives.
 */
#include "analysis/AnalysisOutput.h"

#include "platform/ui/MessageBox.h"
#include "reports/export/OutputFile.h"
#include "startup/AppFolders.h"

#include <QDir>

namespace analysis {

namespace output = reports::output;

QString proposedPath(const QString& title)
{
    return QDir(modStart::AppFolders.Excel).filePath(output::validFileTitle(title) + QStringLiteral(".xlsx"));
}

// The old parent is stored before the new one is set, so nested objects restore correctly when
// destroyed in reverse order.
BoxesOver::BoxesOver(QWidget* window) : m_previous(ui::messageParent())
{
    ui::setMessageParent(window);
}

BoxesOver::~BoxesOver()
{
    // The QPointer yields null if the earlier window was destroyed meanwhile.
    ui::setMessageParent(m_previous.data());
}

bool exportWorkbook(const QString& title, const WorkbookWriter& write)
{
    const QString path = output::chooseOutputPath(output::OfficeProgram::Excel, proposedPath(title));
    if (path.isEmpty())
        return false;
    const output::Outcome outcome = output::deliver(
        path, output::OfficeProgram::Excel,
        [&](const QString& target) {
            const office::GridToExcelResult written = write(target);
            return output::WriteResult{written.ok, written.error};
        },
        output::WriterKind::ReplacesWhole);
    // NotOpened counts as success too: the result tells whether the workbook was written.
    return outcome == output::Outcome::Opened || outcome == output::Outcome::NotOpened;
}

bool exportTable(const grid::GridModel& table, const QString& title, const office::GridToExcelSettings& settings,
                 const office::ExportProgress& progress)
{
    return exportWorkbook(title, [&](const QString& target) { return office::SaveToExcel(table, target, settings, progress); });
}

}  // namespace analysis

/*
 * Takes an output request from the hooks to a written .xlsx file. The page mode sends a request
 * either to the cover path or to the table path, and the thin OutTo functions fix the pair of
 * profile or cover target and office program. Both paths read their inputs from the owner, settle
 * the target path and end in output::deliver() with a writer lambda that reports success or an
 * error text. The table path asks the user for the file name, while the cover path uses a fixed
 * one.
 */
#include "reports/export/SpreadsheetOutputs.h"

#include "foundation/CheckedNumber.h"
#include "platform/grid/GridFile.h"
#include "platform/office/XlsxTemplate.h"
#include "platform/ui/MessageBox.h"
#include "platform/grid/GridModel.h"
#include "reports/CoverFill.h"
#include "reports/PreviewInputs.h"
#include "reports/PrintData.h"
#include "reports/PrintTable.h"
#include "reports/ReportInputs.h"
#include "reports/ReportsOwner.h"
#include "reports/export/CoverKeys.h"
#include "reports/export/OutputFile.h"
#include "reports/export/ReportExport.h"

#include <QDir>
#include <QFileInfo>

namespace reports::xlsx {

namespace {

// The title a list's file is named after: the first report's title, as its print data hold it.
QString listTitle(const QString& workFolder, const QString& list)
{
    // The title serves only for the proposed file name, so an empty list or an unreadable table
    // gives an empty title and does not stop the export.
    const QList<int> numbers = SplitReportList(list);
    if (numbers.isEmpty())
        return {};
    grid::GridModel table;
    // The load comes first in the test: the row and column counts mean something only once the
    // file is in, and cell (Title, 0) needs at least one of each.
    if (!grid::GridFile::load(printTablePath(workFolder, QString::number(numbers.first())), table) || table.rows() < 1
        || table.cols() < 1)
        return {};
    return table.text(PrintRow::Title, 0);
}

void exportTables(ReportsOwner& owner, const QString& list, Profile profile, output::OfficeProgram program)
{
    const ReportInputs& inputs = owner.reportInputs();
    const QString proposed = output::outputPath(inputs.programFolder, program, listTitle(inputs.workFolder, list));
    const output::WaitSign wait = [&owner](bool on) { owner.showWait(on); };
    // An empty path ends the export here, before anything is written.
    const QString path = output::chooseOutputPath(program, proposed, wait);
    if (path.isEmpty())
        return;
    // Values, folder and settings are taken as local copies after the dialog has closed, so the
    // writer works from one fixed set.
    const UnitWorkValues values = unitWorkValuesFromInfo(owner.coverSource().info, inputs.pricingMode);
    const QString workFolder = inputs.workFolder;
    const PrintSettings settings = inputs.print;
    // The lambda writes to the `target` it is handed, not to `path`. It captures the locals by
    // reference, so it has to run before this function returns.
    output::deliver(path, program, [&](const QString& target) {
        const ExportResult written = exportReportList(workFolder, list, profile, values, settings, target);
        return output::WriteResult{written.ok, written.error};
    }, output::WriterKind::ReplacesWhole, wait);
}

void exportCover(ReportsOwner& owner, int number, covers::CoverTarget target, output::OfficeProgram program)
{
    const ReportInputs& inputs = owner.reportInputs();
    const QString templatePath = coverWorkbookTemplate(inputs.programFolder, number);
    const output::WaitSign wait = [&owner](bool on) { owner.showWait(on); };
    // Tested before any amount is worked out. A request without a usable number arrives as -1 and
    // looks for FM-1.xlsx here. The wait sign is taken down first so that it does not stand beside
    // the message box.
    if (!QFileInfo(templatePath).isFile()) {
        wait(false);
        ui::Warning(QStringLiteral("封面模板文件“%1”不存在，无法输出封面。").arg(QDir::toNativeSeparators(templatePath)));
        return;
    }
    const CoverSource source = owner.coverSource();
    // Worked out ahead of deliver(), so an error thrown here leaves before the writer has started.
    const covers::CoverAmounts amounts =
        covers::coverAmounts(number, source, inputs.workFolder, inputs.projectSummaryPath);
    const QString path = QDir(output::outputFolder(inputs.programFolder, program))
                             .filePath(QStringLiteral("FM%1.xlsx").arg(number));
    output::deliver(path, program, [&](const QString& into) {
        // The two integers of the callback are ignored: what replaces a text depends on the text
        // itself, not on its place in the template.
        const office::XlsxFillResult filled =
            office::fillXlsxTemplate(templatePath, into, [&](int, int, const QString& text) {
                return covers::fieldValue(text, target, source, amounts);
            });
        return output::WriteResult{filled.ok, filled.error};
    }, output::WriterKind::ReplacesWhole, wait);
}

// Only the first number counts for a cover. An empty list gives -1, as does a first entry without
// a leading integer.
int coverNumber(const OutputRequest& request)
{
    return request.reportNumbers.isEmpty() ? -1 : checked::leadingIntegerOr<int>(request.reportNumbers.first(), -1);
}

}  // namespace

QString coverWorkbookTemplate(const QString& programFolder, int number)
{
    return QDir(programFolder).filePath(QStringLiteral("SysFile/PrintSet/FM%1.xlsx").arg(number));
}

void OutToExcelFM(ReportsOwner& owner, int number)
{
    exportCover(owner, number, covers::CoverTarget::Excel, output::OfficeProgram::Excel);
}

void OutToEtFM(ReportsOwner& owner, int number)
{
    exportCover(owner, number, covers::CoverTarget::Wps, output::OfficeProgram::Wps);
}

QString reportListText(const OutputRequest& request)
{
    // A single number stays bare only when no print kind is set: "19" gives "19", but with a print
    // kind it gives "19;". Two numbers give "19;20;", and no numbers give an empty list.
    if (request.reportNumbers.size() == 1 && request.printKind.isEmpty())
        return request.reportNumbers.first();
    QString list;
    for (const QString& number : request.reportNumbers)
        list += number + QLatin1Char(';');
    return list;
}

void OutToExcelDB(ReportsOwner& owner, const QString& list)
{
    exportTables(owner, list, Profile::Excel, output::OfficeProgram::Excel);
}

void OutToEtDB(ReportsOwner& owner, const QString& list)
{
    exportTables(owner, list, Profile::Wps, output::OfficeProgram::Wps);
}

void installSpreadsheetHooks()
{
    // Held by reference, because the assignments must reach the shared hooks and not a copy.
    OutputHooks& hooks = outputHooks();
    hooks.exportExcel = [](ReportsOwner& owner, const OutputRequest& request) {
        if (request.pageMode == QStringLiteral("FM"))
            OutToExcelFM(owner, coverNumber(request));
        else
            OutToExcelDB(owner, reportListText(request));
    };
    hooks.exportWps = [](ReportsOwner& owner, const OutputRequest& request) {
        if (request.pageMode == QStringLiteral("FM"))
            OutToEtFM(owner, coverNumber(request));
        else
            OutToEtDB(owner, reportListText(request));
    };
}

}  // namespace reports::xlsx

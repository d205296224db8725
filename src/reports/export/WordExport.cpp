/*
 * Exports the report on show, or a cover, as a .docx file. Both outputs work out a target path and
 * pass output::deliver a callback that writes to whatever target it is given; the callback's ok
 * flag and error text go back as a WriteResult. installWordOutput ties them to the page through
 * outputHooks().exportWord, whose handler chooses cover or table by the request's page mode.
 */
#include "reports/export/WordExport.h"

#include "foundation/CheckedNumber.h"
#include "platform/office/DocxTemplate.h"
#include "platform/office/DocxWriter.h"
#include "platform/ui/MessageBox.h"
#include "reports/CoverFill.h"
#include "reports/ReportInputs.h"
#include "reports/ReportsOwner.h"
#include "reports/export/CoverKeys.h"

#include <QDir>
#include <QFileInfo>

namespace reports::word {

output::Outcome OutToWordDB(const grid::GridModel& printData, const grid::GridModel& title, const grid::GridModel& body,
                            const UnitNames& names, const QString& programFolder, Variant variant,
                            const output::WaitSign& wait)
{
    const WordTable table = buildWordTable(printData, title, body, names, variant);
    // The file name comes from the finished table's title, so the table has to be built before the
    // path.
    const QString path = output::outputPath(programFolder, output::OfficeProgram::Word, table.title);
    // The callback borrows the local table by reference, so it must not be kept beyond this call.
    return output::deliver(path, output::OfficeProgram::Word, [&table](const QString& target) {
        const office::XlsxResult written = office::writeDocx(target, wordDocument(table));
        return output::WriteResult{written.ok, written.error};
    }, output::WriterKind::ReplacesWhole, wait);
}

QString coverTemplatePath(const QString& programFolder, int number)
{
    return QDir(programFolder).filePath(QStringLiteral("SysFile/PrintSet/FM%1.docx").arg(number));
}

QString coverOutputPath(const QString& programFolder, int number)
{
    // The output has the same file name as its template, so the folder alone keeps the two apart:
    // for number 3, FM3.docx is read from SysFile/PrintSet and written to the Word output folder.
    return QDir(output::outputFolder(programFolder, output::OfficeProgram::Word)).filePath(QStringLiteral("FM%1.docx").arg(number));
}

output::Outcome OutToWordFM(int number, const QString& programFolder, const CoverValues& values,
                            const output::WaitSign& wait)
{
    const QString templ = coverTemplatePath(programFolder, number);
    // Checked ahead of deliver, so a missing template ends the export before the output path is
    // even formed. This return bypasses deliver, which is why the wait sign is switched off here,
    // before the message; wait may be an empty function, hence the test.
    if (!QFileInfo(templ).isFile()) {
        if (wait)
            wait(false);
        ui::Warning(QStringLiteral("封面模板“%1”不存在。").arg(QDir::toNativeSeparators(templ)));
        return output::Outcome::Failed;
    }
    return output::deliver(coverOutputPath(programFolder, number), output::OfficeProgram::Word,
                           [&templ, &values](const QString& target) {
                               const office::DocxFillResult filled = office::fillDocxTemplate(templ, target, values);
                               return output::WriteResult{filled.ok, filled.error};
                           }, output::WriterKind::ReplacesWhole, wait);
}

void installWordOutput()
{
    // The handler captures nothing and reads the page's grids, inputs and cover source afresh at
    // every call, so it exports what the owner holds at that moment.
    outputHooks().exportWord = [](ReportsOwner& owner, const OutputRequest& request) {
        const QString programFolder = owner.reportInputs().programFolder;
        const CoverSource source = owner.coverSource();
        const output::WaitSign wait = [&owner](bool on) { owner.showWait(on); };
        if (request.pageMode == QStringLiteral("FM")) {
            // An absent or non-numeric first report number becomes -1, and a negative number ends
            // the cover export without a message.
            const int number = checked::leadingIntegerOr<int>(request.reportNumbers.value(0), -1);
            if (number < 0)
                return;
            const ReportInputs& inputs = owner.reportInputs();
            // Worked out once before the filling starts; the callback below then borrows both
            // amounts and source for each text it is asked about.
            const covers::CoverAmounts amounts =
                covers::coverAmounts(number, source, inputs.workFolder, inputs.projectSummaryPath);
            OutToWordFM(number, programFolder, [&source, &amounts](const QString& text) {
                return covers::fieldValue(text, covers::CoverTarget::Word, source, amounts);
            }, wait);
            return;
        }
        const UnitNames names{source.infoRow(3), source.infoRow(4), source.infoRow(5)};
        OutToWordDB(owner.printData(), owner.titleGrid(), owner.bodyGrid(), names, programFolder, Variant::Current, wait);
    };
}

}  // namespace reports::word

/*
 * Loads the print tables of a list of reports, turns each into a sheet with buildReportSheet() and
 * writes them as one workbook. The work runs in three passes: load all, build all, write once. The
 * loaded tables stay in memory until the end because the sheets are built from them by pointer.
 */
#include "reports/export/ReportExport.h"

#include "reports/export/OutputFile.h"

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "reports/PreviewInputs.h"
#include "reports/PrintData.h"
#include "reports/PrintTable.h"

#include <QFileInfo>

#include <memory>
#include <vector>

namespace reports::xlsx {

bool isFileInUse(const QString& path)
{
    return output::isFileInUse(path);
}

ExportResult exportReportList(const QString& workFolder, const QString& list, Profile profile,
                              const UnitWorkValues& values, const PrintSettings& settings, const QString& path)
{
    ExportResult result;
    const QList<int> numbers = SplitReportList(list);
    if (numbers.isEmpty()) {
        result.error = QStringLiteral("没有选择报表。");
        return result;
    }
    if (isFileInUse(path)) {
        result.error = QStringLiteral("文件“%1”正被其他程序打开，请先关闭它。").arg(QDir::toNativeSeparators(path));
        return result;
    }
    // Every report is read before anything is written, so a report without data stops the export
    // with nothing half done.
    std::vector<std::unique_ptr<grid::GridModel>> tables;
    for (const int number : numbers) {
        auto table = std::make_unique<grid::GridModel>();
        const grid::FileResult loaded =
            grid::GridFile::load(printTablePath(workFolder, QString::number(number)), *table);
        bool shownColumn = false;
        // Does not run when loading failed. A table whose columns all have width 0 counts as
        // having no data, which also spares buildReportSheet() a sheet without columns.
        for (int c = 0; loaded && c < table->cols(); ++c)
            shownColumn = shownColumn || table->colWidth(c) > 0;
        // A table holding just the metadata rows passes this test and gives a sheet with headings
        // and no body.
        if (!loaded || table->rows() < PrintRow::Metadata || !shownColumn) {
            result.error = QStringLiteral("报表%1没有数据，未导出任何报表。").arg(number);
            return result;
        }
        tables.push_back(std::move(table));
    }
    QVector<office::XlsxSheet> sheets;
    QStringList names;
    for (int i = 0; i < numbers.size(); ++i) {
        // The position is counted from 1 in list order and is fixed here, so the later reversal
        // for WPS does not change it.
        office::XlsxSheet sheet = buildReportSheet({numbers[i], i + 1, tables[size_t(i)].get()}, profile, values, settings);
        // Names already given are passed along, so two reports of the same title become "X" and
        // "X(2)" in list order.
        sheet.name = validSheetName(sheet.name, names);
        names << sheet.name;
        sheets.push_back(std::move(sheet));
    }
    // The WPS workbook holds its sheets in reverse list order, the last report's sheet first.
    if (profile == Profile::Wps)
        std::reverse(sheets.begin(), sheets.end());
    // Comes after the reversal so that the sheet that is finally first is the active one. The list
    // was checked for being empty above, so there is a front sheet.
    sheets.front().active = true;
    const office::XlsxResult written = office::writeXlsx(path, sheets);
    result.ok = written.ok;
    result.error = written.error;
    return result;
}

}  // namespace reports::xlsx

// A report list (SysFile/PrintSet/QDBFn*) read as the reports tab reads it, every report row
// opened in the column designer and laid out as a table, and the widths written back.
#include "FuzzSupport.h"

#include "foundation/AppError.h"
#include "platform/grid/GridModel.h"
#include "reports/PrintTable.h"
#include "reports/ReportInputs.h"
#include "reports/ReportList.h"

// Takes one input through the report path: the bytes become a list file, loadReportList fills the
// grid, and its first 64 rows at most are opened as designs, saved into a copy and laid out into
// one table that is reused from row to row. An AppError on loading ends the run. Inside the loop
// it ends just the step that raised it, so later rows still run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::answerBoxes();
    const QString file = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/QDBFn"), fuzz::gridFileBytes(data, size));
    grid::GridModel list;
    try {
        reports::loadReportList(file, list);
    } catch (const AppError&) {
        return 0;
    }
    reports::ReportInputs inputs;
    inputs.region = QStringLiteral("地区");
    grid::GridModel printData;
    for (int r = 0; r < std::min(list.rows(), 64); ++r) {
        try {
            const reports::ColumnDesign design = reports::LoadBSet(list, r);
            // SaveBSet writes into a copy, so the layout below starts from a list the design has
            // not rewritten.
            grid::GridModel saved = list;
            reports::SaveBSet(saved, design);
        } catch (const AppError&) {
        }
        const auto whole = [&](int col) { return list.text(r, col).toInt(); };
        QString title = list.text(r, reports::IndexCol::Title + 1);
        try {
            reports::CreatTableCols(printData, list, title, whole(reports::IndexCol::FirstDefinition + 1),
                                    whole(reports::IndexCol::DefinitionCount + 1), whole(reports::IndexCol::HeaderLevels + 1),
                                    list.text(r, reports::IndexCol::Scope + 1), inputs);
            reports::writeBackColumnWidths(list, printData);
        } catch (const AppError&) {
        }
    }
    return 0;
}

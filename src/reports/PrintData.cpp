/*
 * Builds the print data of a unit work when the reports tab is entered. InitPrintTab empties the
 * folder, loads the report list and the print settings, derives the index from the list and hands
 * both to CreatPrintDataFile. There CreatTableCols lays out the columns of one report, the
 * dispatch fills the grid and the grid goes to its own file, one index row after another. The
 * index is both input and result: titles are completed in it during the build, and it is saved
 * after the last table.
 */
#include "reports/PrintData.h"

#include "reports/FillPrintData.h"
#include "reports/PrintTable.h"
#include "reports/ReportIndex.h"
#include "reports/ReportInputs.h"
#include "reports/ReportList.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/NumberText.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace reports {

namespace {

// An empty or non-numeric cell gives 0, which CreatTableCols takes as a report without column
// definitions.
int wholeIn(const grid::GridModel& g, int row, int col)
{
    return checked::roundedIntegerOr<int>(checked::leadingNumberOf(g.text(row, col)), 0);
}

void save(const grid::GridModel& g, const QString& path)
{
    // The save writes a temporary file beside the target and renames it into place.
    const grid::FileResult saved = grid::GridFile::save(g, path);
    if (!saved)
        throw AppError(75, QStringLiteral("CreatPrintDataFile"), saved.error);
}

}  // namespace

QString printDataFolder(const QString& workFolder)
{
    return QDir(workFolder).filePath(UnitWorkFiles::PrintData);
}

// The name is made from the numeric value, so two index cells with the same leading number name
// the same file, and the later table would replace the earlier.
QString printTablePath(const QString& workFolder, const QString& reportNumber)
{
    return QDir(printDataFolder(workFolder))
        .filePath(QStringLiteral("P_") + modFuction::PlainNumber(checked::leadingNumberOf(reportNumber)));
}

QString indexPath(const QString& workFolder)
{
    return QDir(printDataFolder(workFolder)).filePath(QStringLiteral("DBIndex"));
}

void ClearPrintData(const QString& folder)
{
    const QDir dir(folder);
    // Hidden and System widen the listing to hidden files and to links whose target is gone, which
    // Qt leaves out otherwise. The list is complete before the first removal, so deleting does not
    // disturb the loop.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // A link goes as a link; what it points at is not the folder's.
        if (!entry.isSymLink() && !entry.isFile())
            continue;
        if (!QFile::remove(entry.filePath()))
            throw AppError(75, QStringLiteral("ClearPrintData"),
                QStringLiteral("无法删除文件“%1”。").arg(QDir::toNativeSeparators(entry.filePath())));
    }
}

bool isBuilt(const grid::GridModel& index, int row)
{
    const QString kind = index.text(row, IndexCol::DataKind);
    return !kind.isEmpty() && kind != QStringLiteral("FM") && isOffered(index, row);
}

BuildOutcome CreatPrintDataFile(const ReportInputs& inputs, grid::GridModel& list, grid::GridModel& index,
                                KindFeeRates& feeRates, const ReportDispatch& dispatch)
{
    BuildOutcome outcome;
    const QString folder = printDataFolder(inputs.workFolder);
    QDir().mkpath(folder);
    PageCache pages(inputs.workFolder, inputs.amountFormat);
    grid::GridModel printData;
    FillContext context{inputs, printData, pages, feeRates};
    QString title;
    try {
        for (int r = 0; r < index.rows(); ++r) {
            if (!isBuilt(index, r))
                continue;
            title = index.text(r, IndexCol::Title);
            // The leading "S" is a placeholder: with specialty "安装", "S工程预算表" becomes "安装工程预算表".
            // Writing it back lets DBIndex hold the completed title.
            if (title.startsWith(QLatin1Char('S'))) {
                title = inputs.specialty + title.mid(1);
                index.setText(r, IndexCol::Title, title);
            }
            // A copy, because CreatTableCols changes its title argument for the budget kind; the
            // index and the failure box keep the title without that change.
            QString tableTitle = title;
            CreatTableCols(printData, list, tableTitle, wholeIn(index, r, IndexCol::FirstDefinition),
                           wholeIn(index, r, IndexCol::DefinitionCount), wholeIn(index, r, IndexCol::HeaderLevels),
                           index.text(r, IndexCol::Scope), inputs);
            dispatch.FillPrintData(context, index.text(r, IndexCol::TableCode), index.text(r, IndexCol::DataKind));
            save(printData, printTablePath(inputs.workFolder, index.text(r, IndexCol::Number)));
            ++outcome.built;
        }
        // Saved last: in a folder emptied beforehand, DBIndex appears only after the tables of the
        // build have their files.
        save(index, indexPath(inputs.workFolder));
        outcome.complete = true;
    } catch (const std::exception& e) {
        outcome.message = errorDescription(e) + QStringLiteral("[") + title + QStringLiteral("]");
        ui::MsgBox(outcome.message, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("CreatPrintDataFile"));
    }
    return outcome;
}

void InitPrintTab(ReportTab& tab, ReportInputs& inputs, KindFeeRates& feeRates, const ReportDispatch& dispatch)
{
    InitPrintTab(tab, inputs, feeRates, dispatch, printSettingsStore());
}

void InitPrintTab(ReportTab& tab, ReportInputs& inputs, KindFeeRates& feeRates, const ReportDispatch& dispatch,
                  PrintSettingsStore& settings)
{
    const QString folder = printDataFolder(inputs.workFolder);
    QDir().mkpath(folder);
    // Done before the list is read, so a list that cannot be used leaves no print files of an
    // earlier run behind.
    ClearPrintData(folder);
    tab.listPath = reportListPath(inputs.programFolder, inputs.billSpec);
    loadReportList(tab.listPath, tab.list);
    // Unreadable user settings give way to the defaults; unreadable defaults keep the record.
    settings.load(inputs.programFolder);
    tab.strings = settings.strings();
    tab.fontSizes.clear();
    for (int size = 9; size <= 42; ++size)
        tab.fontSizes << QString::number(size);
    // A copy, taken before the two title switches are set in the store at the end, so the tab
    // keeps the loaded values.
    tab.settings = settings.settings();
    inputs.print = tab.settings;
    FillTableIndex(tab.list, inputs.isNormMode() ? kNormBlockRow : kBillBlockRow, tab.index, tab.listPath);
    HideIndexCols(tab.index, inputs);
    if (inputs.isNormMode())
        addFeeTableRows(tab.index, inputs);
    // The build works on its own copy of the list: the region names it writes into captions
    // must never reach the list the column designer saves.
    grid::GridModel buildList = tab.list;
    tab.outcome = CreatPrintDataFile(inputs, buildList, tab.index, feeRates, dispatch);
    // From here on the rebuilds of the run write titles through the row and in bold.
    settings.settings().table.titleThroughRow = true;
    // The parsed settings change but not the strings, so the next successful load derives both
    // switches from the files again.
    settings.settings().table.boldTitles = true;
}

}  // namespace reports

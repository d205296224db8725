/*
 * Hands the report on show to the summary window by way of two grid files, Title.vsf and Data.vsf,
 * in the unit work's folder. OutToExcelHZ gathers a request from the owner, prepareOutput decides
 * whether there is something to hand over and writes the files, and showSummaryWindow passes their
 * paths and the report's identity to the window. Where the report index names another table as the
 * summary of the shown one, that table is built and takes the place of the grids on show. An empty
 * optional at any stage before the window means that it is not opened.
 */
#include "reports/export/SummaryOutput.h"

#include "editor/sheets/BakPro.h"
#include "editor/sheets/EditorEnvironment.h"
#include "foundation/AppError.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "foundation/CheckedNumber.h"
#include "reports/PrintTable.h"
#include "reports/ReportInputs.h"
#include "reports/ReportList.h"
#include "reports/ShowPrintTable.h"
#include "reports/ReportsOwner.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QWidget>

namespace reports::summary {

namespace {

constexpr long kFileAccessError = 75;
const QString kProcedure = QStringLiteral("frmEdit.OutToExcelHZ");

// Turns a failed save into an AppError carrying the grid file's own error text, so the caller
// never goes on to build a handover from a file that was not written.
void saveTemplate(const grid::GridModel& grid, const QString& path)
{
    const grid::FileResult saved = grid::GridFile::save(grid, path);
    if (!saved)
        throw AppError(kFileAccessError, kProcedure, saved.error);
}

// The record of the editor window that holds the page; the active editor window's when the
// page stands on its own.
const PrjWindowInfo* recordOf(const ReportsOwner& owner)
{
    // Slot 0 stands for "none found": the walk climbs from the page through its parents and stops
    // at the first widget that has a slot. An owner that is not a widget skips the walk and falls
    // to the active editor.
    int slot = 0;
    for (const QWidget* w = dynamic_cast<const QWidget*>(&owner); w && slot == 0; w = w->parentWidget())
        slot = modMDI::slotOfWindow(w);
    if (slot == 0)
        slot = modMDI::activeEditorSlot();
    // Slots count from 1 up to and including the record count. Outside that range there is no
    // record, and prepareOutput then ends without a message.
    if (slot < 1 || slot > PrjWindows.count())
        return nullptr;
    return &PrjWindows[slot];
}

}  // namespace

QString EmptyReportText(const QString& reportName)
{
    const QString report = reportName.trimmed().isEmpty() ? QStringLiteral("该报表")
                                                          : QStringLiteral("报表“%1”").arg(reportName.trimmed());
    return report + QStringLiteral("没有数据，无法进行汇总输出");
}

// Picks the body column whose texts decide whether the report has data. With 6 columns, B5 tests
// column 5; BA tests column 5 under bill pricing with specification 0 and column 2 otherwise;
// other codes test column 0. A body without columns gives -1.
int testColumn(const QString& reportCode, int pricingMode, int billSpec, int columnCount)
{
    if (columnCount <= 0)
        return -1;
    const int last = columnCount - 1;
    if (reportCode == QStringLiteral("B5"))
        return last;
    if (reportCode == QStringLiteral("BA"))
        return pricingMode == kBillPricing && billSpec == 0 ? last : 2;
    return 0;
}

std::optional<SummaryTable> summaryTableOf(const grid::GridModel& index, int row, const ReportInputs& inputs)
{
    if (row < 0 || row >= index.rows())
        return std::nullopt;
    const QString code = index.text(row, IndexCol::TableCode);
    // An empty code must stop here, since it would match the first other row whose SummaryOf cell
    // is empty.
    if (code.isEmpty())
        return std::nullopt;
    int of = -1;
    // The search runs from the summary's side: the first other row that names this code in
    // SummaryOf wins, and later ones are ignored.
    for (int r = 0; r < index.rows() && of < 0; ++r)
        if (r != row && index.text(r, IndexCol::SummaryOf) == code)
            of = r;
    if (of < 0)
        return std::nullopt;
    grid::GridModel list;
    loadReportList(reportListPath(inputs.programFolder, inputs.billSpec), list);
    QString title = index.text(of, IndexCol::Title);
    // A leading S is a placeholder for the specialty: "Sxyz" with specialty "AB" becomes "ABxyz".
    // Only the first character is replaced.
    if (title.startsWith(QLatin1Char('S')))
        title = inputs.specialty + title.mid(1);
    // The definition range and header levels come from the matching row `of`, not from the row on
    // show.
    const auto whole = [&](int col) { return checked::leadingIntegerOrRaise<int>(index.text(of, col), kProcedure); };
    grid::GridModel printData;
    CreatTableCols(printData, list, title, whole(IndexCol::FirstDefinition), whole(IndexCol::DefinitionCount),
                   whole(IndexCol::HeaderLevels), index.text(of, IndexCol::Scope), inputs);
    SummaryTable table;
    table.reportCode = index.text(of, IndexCol::TableCode);
    table.reportName = index.text(of, IndexCol::Name);
    ShowPrintTable(printData, table.title, table.body);
    return table;
}

SummaryPaths summaryPaths(const PrjWindowInfo& record)
{
    SummaryPaths paths;
    paths.fileFolder = record.FileFolder;
    paths.titleTemplate = record.FileFolder + QStringLiteral("/Title.vsf");
    paths.dataTemplate = record.FileFolder + QStringLiteral("/Data.vsf");
    // A unit work under a single work lies one folder below the project: for "/p/A" the project
    // folder is "/p" and the database "/p/XMHZ.hz". Without a single work name, "/p/A" serves as
    // both.
    paths.projectFolder = record.SingleWorksName().isEmpty() ? record.FileFolder : QFileInfo(record.FileFolder).path();
    paths.summaryDatabase = paths.projectFolder + QStringLiteral("/XMHZ.hz");
    // The extension is appended as it stands, so FileExt has to bring its own dot.
    paths.unitWorkFile = record.FileFolder + QLatin1Char('/') + record.UnitName + record.FileExt;
    return paths;
}

// The order of the tests matters: missing parts and a level other than DW end silently, a missing
// project name or an empty report ends with a message, and the files are written last. The request
// only points to its record and grids, which must stay alive during the call.
std::optional<Handover> prepareOutput(const SummaryRequest& request)
{
    if (!request.tableShown || !request.record || !request.title || !request.body)
        return std::nullopt;
    if (request.levelWord != QStringLiteral("DW"))
        return std::nullopt;
    const PrjWindowInfo& record = *request.record;
    if (record.ProjectName().isEmpty()) {
        ui::MsgBox(kNoProject, ui::Buttons::Ok, ui::Icon::Information);
        return std::nullopt;
    }
    const SummaryPaths paths = summaryPaths(record);
    // The mark comes before the emptiness tests: an edited unit work is collected again even
    // when this report of it is empty.
    if (record.NeedCollect != 0)
        editor::SetProjectChange(paths.summaryDatabase, paths.unitWorkFile, paths.projectFolder);

    // A report without rows gives the summary nothing to lay its table out from: the user is
    // told so, and nothing is written or opened.
    const grid::GridModel& body = *request.body;
    // The test looks at the body and code of the report on show, even when request.table is what
    // will be handed over. One non-empty cell in the column is enough; column -1 skips the loop
    // and counts as empty.
    const int column = testColumn(request.reportCode, record.PricingMode, request.billSpec, body.cols());
    bool any = false;
    for (int row = 0; column >= 0 && row < body.rows() && !any; ++row)
        any = !body.text(row, column).isEmpty();
    if (!any) {
        ui::MsgBox(EmptyReportText(request.reportName), ui::Buttons::Ok, ui::Icon::Information);
        return std::nullopt;
    }

    // The replacement table supplies grids, code and name together, so that the files and the
    // identity passed on agree. Specification and budget kind come from the request in both cases.
    if (const SummaryTable* table = request.table) {
        saveTemplate(table->title, paths.titleTemplate);
        saveTemplate(table->body, paths.dataTemplate);
        return Handover{table->reportCode, table->reportName, paths.titleTemplate, paths.dataTemplate,
                        request.billSpec, request.budgetKind};
    }
    saveTemplate(*request.title, paths.titleTemplate);
    saveTemplate(body, paths.dataTemplate);
    return Handover{request.reportCode, request.reportName, paths.titleTemplate, paths.dataTemplate,
                    request.billSpec, request.budgetKind};
}

bool showSummaryWindow(const Handover& handover, QWidget* owner)
{
    const QString name = QString::fromLatin1(kSummaryWindow);
    if (!editor::hasWindow(name))
        return false;
    QWidget* window = editor::loadWindow(name);
    if (!window)
        return false;
    // The properties are set before Initialize is called, so a window whose Initialize takes no
    // arguments can already read them there.
    window->setProperty(kPropReportCode, handover.reportCode);
    window->setProperty(kPropReportName, handover.reportName);
    window->setProperty(kPropTitlePath, handover.titlePath);
    window->setProperty(kPropDataPath, handover.dataPath);
    window->setProperty(kPropBillSpec, handover.billSpec);
    window->setProperty(kPropBudgetKind, handover.budgetKind);
    const QMetaObject* meta = window->metaObject();
    // The lookup needs this exact normalised signature, and the argument list below must match it
    // in types and order. The direct connection makes the call finish before the window is shown.
    // A window with neither form is shown with the properties alone.
    if (meta->indexOfMethod("Initialize(QString,QString,QString,QString,int,int)") >= 0)
        QMetaObject::invokeMethod(window, "Initialize", Qt::DirectConnection, Q_ARG(QString, handover.reportCode),
                                  Q_ARG(QString, handover.reportName), Q_ARG(QString, handover.titlePath),
                                  Q_ARG(QString, handover.dataPath), Q_ARG(int, handover.billSpec),
                                  Q_ARG(int, handover.budgetKind));
    else if (meta->indexOfMethod("Initialize()") >= 0)
        QMetaObject::invokeMethod(window, "Initialize", Qt::DirectConnection);
    // The loaded instance is the one shown; it is unloaded when it closes.
    editor::showWindow(name, true, owner);
    return true;
}

void OutToExcelHZ(ReportsOwner& owner, const QString& pageMode)
{
    SummaryRequest request;
    const int row = owner.currentReportRow();
    const grid::GridModel& index = owner.reportIndex();
    // A cover page or a row outside the index leaves tableShown false and the report fields blank,
    // and prepareOutput then returns at its first test.
    request.tableShown = pageMode != QStringLiteral("FM") && row >= 0 && row < index.rows();
    if (request.tableShown) {
        request.levelWord = index.text(row, IndexCol::Scope);
        request.reportCode = index.text(row, IndexCol::TableCode);
        request.reportName = index.text(row, IndexCol::Name);
    }
    request.record = recordOf(owner);
    // Declared outside the branch because request.table points into it: it has to live until
    // prepareOutput has saved the grids.
    std::optional<SummaryTable> table;
    if (request.tableShown)
        table = summaryTableOf(index, row, owner.reportInputs());
    request.table = table ? &*table : nullptr;
    request.title = &owner.titleGrid();
    request.body = &owner.bodyGrid();
    request.billSpec = owner.reportInputs().billSpec;
    request.budgetKind = owner.reportInputs().budgetKind;
    const std::optional<Handover> handover = prepareOutput(request);
    if (handover)
        showSummaryWindow(*handover, dynamic_cast<QWidget*>(&owner));
}

void installSummaryOutput()
{
    OutputHooks& hooks = outputHooks();
    hooks.exportSummary = [](ReportsOwner& owner, const OutputRequest& request) {
        // Asked at each call and not at installation, so a window registered later still counts.
        // Without one, no template files are written.
        if (editor::hasWindow(QString::fromLatin1(kSummaryWindow)))
            OutToExcelHZ(owner, request.pageMode);
    };
    hooks.summaryAvailable = [] { return editor::hasWindow(QString::fromLatin1(kSummaryWindow)); };
}

}  // namespace reports::summary

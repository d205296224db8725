/*
 * Runs the resource analysis of a unit work from its sheets to a finished database, and turns what
 * went wrong into text for the user. AnalyseUnitWork sets the window record's flags, has
 * analysisInputsFor gather sheets, paths and settings, and passes them to RunResourceAnalysis,
 * which drives AnalysisEngine over the sheets while ResourceDatabase collects the output. The
 * options travel through the column data of the sub-item sheet, so a later run finds them there.
 * The engine is given the result's own report to fill, so issues met before a failure still reach
 * the caller.
 */
#include "editor/materials/ResourceAnalysis.h"

#include "editor/materials/AnalysisEngine.h"
#include "editor/materials/ResourceDatabase.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "startup/AppFolders.h"
#include "startup/StartupState.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QHash>

namespace materials {

namespace {

// A slot never set, or null, counts as off. Text that is no plain number goes through
// LeadingNumber, and just the value 1 is on: 2 or -1 reads as off.
bool slotOn(const grid::GridModel& sheet, int col)
{
    const QVariant v = sheet.colData(col);
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return (ok ? d : modFuction::LeadingNumber(v.toString())) == 1;
}

QString sheetName(int sheet)
{
    return sheet == EditorGrid::Measures ? QStringLiteral("措施项目") : QStringLiteral("分部分项");
}

}  // namespace

AnalysisOptions AnalysisOptions::fromSheet(const grid::GridModel& fb)
{
    AnalysisOptions o;
    o.readyMixSecondAnalysis = slotOn(fb, FBSettings::ReadyMixSecondAnalysisCol);
    o.noAutoScaffolding = slotOn(fb, FBSettings::NoAutoScaffoldingCol);
    o.markedOnly = slotOn(fb, FBSettings::AnalyseMarkedOnlyCol);
    o.machineSecondAnalysis = slotOn(fb, FBSettings::MachineSecondAnalysisCol);
    o.compositeFee = slotOn(fb, FBSettings::CompositeFeeCol);
    return o;
}

void AnalysisOptions::writeTo(grid::GridModel& fb) const
{
    fb.setColData(FBSettings::ReadyMixSecondAnalysisCol, readyMixSecondAnalysis ? 1 : 0);
    fb.setColData(FBSettings::NoAutoScaffoldingCol, noAutoScaffolding ? 1 : 0);
    fb.setColData(FBSettings::AnalyseMarkedOnlyCol, markedOnly ? 1 : 0);
    fb.setColData(FBSettings::MachineSecondAnalysisCol, machineSecondAnalysis ? 1 : 0);
    fb.setColData(FBSettings::CompositeFeeCol, compositeFee ? 1 : 0);
}

QList<AnalysisIssue> AnalysisReport::ofKind(AnalysisIssueKind kind) const
{
    QList<AnalysisIssue> out;
    for (const AnalysisIssue& i : issues)
        if (i.kind == kind)
            out.push_back(i);
    return out;
}

// Example: one reason met at sheet 2 rows 3, 7 and 3 again gives the single line "分部分项第3、7行："
// followed by the reason.
QStringList AnalysisReport::problems() const
{
    // One line per reason; the rows it affects gathered per sheet, in the order met.
    struct Problem {
        QString reason;
        QList<QPair<int, QList<int>>> rows;  // sheet, rows
    };
    QList<Problem> list;
    // Maps a reason to its position in list, since the hash itself keeps no order and the lines
    // must come in the order first met.
    QHash<QString, int> index;
    for (const AnalysisIssue& i : issues) {
        auto it = index.constFind(i.reason);
        int at;
        if (it == index.constEnd()) {
            at = list.size();
            index.insert(i.reason, at);
            list.push_back({i.reason, {}});
        } else {
            at = it.value();
        }
        // Taken after the push_back above, which may move the elements of list.
        auto& rows = list[at].rows;
        // Compares with the last group alone: issues that come sheet by sheet give one group per
        // sheet, while sheets 2, 3, 2 would give three.
        if (rows.isEmpty() || rows.last().first != i.sheet)
            rows.push_back({i.sheet, {}});
        if (!rows.last().second.contains(i.row))
            rows.last().second.push_back(i.row);
    }
    QStringList out;
    for (const Problem& p : list) {
        QStringList where;
        for (const auto& [sheet, rows] : p.rows) {
            QStringList numbers;
            for (int r : rows)
                numbers << QString::number(r);
            where << QStringLiteral("%1第%2行").arg(sheetName(sheet), numbers.join(QStringLiteral("、")));
        }
        out << where.join(QStringLiteral("；")) + QStringLiteral("：") + p.reason;
    }
    return out;
}

QString AnalysisReport::text() const
{
    if (issues.isEmpty())
        return QString();
    return QStringLiteral("材机分析中以下各行未能完整分析：\n") + problems().join(QLatin1Char('\n'));
}

AnalysisResult RunResourceAnalysis(const AnalysisInputs& in)
{
    AnalysisResult result;
    // The database object lives inside this block, so on an exception its destructor drops the
    // unfinished build before the handler shows the error.
    try {
        if (!in.subItems)
            throw AppError(91, QStringLiteral("ResourceAnalysis"), QStringLiteral("对象变量未设置"));
        // Written ahead of the re-total, so that step already finds the new options in the sheet;
        // they stay there even when the run fails later.
        in.options.writeTo(*in.subItems);
        if (in.retotal)
            in.retotal(RetotalStage::BeforeWalk);
        ResourceDatabase database(QDir(in.workFolder).filePath(UnitWorkFiles::GCCJ), in.resourceTemplate, in.password);
        database.begin();
        NormSystemSet systems(in.normSystems);
        AnalysisEngine engine(in, database, systems, result.report);
        engine.AnalyzGCLFile(EditorGrid::SubItems);
        if (in.pricingMode != 1)
            engine.AnalyzGCLFile(EditorGrid::Measures);
        // Has to follow both walks: it writes the summary of all records added and swaps the file
        // in. A throw here leaves ok false.
        database.finish();
        result.ok = true;
    } catch (const std::exception& e) {
        result.error = errorDescription(e);
        modFuction::ShowErrorBox(e);
    }
    return result;
}

// The result points into the sheets of pages, so it must not outlive them. The progress callback
// is left unset as well.
AnalysisInputs analysisInputsFor(UnitWorkPages& pages)
{
    AnalysisInputs in;
    in.subItems = &pages.vsfEdit(EditorGrid::SubItems);
    in.measures = &pages.vsfEdit(EditorGrid::Measures);
    const PrjWindowInfo& slot = pages.slot();
    in.pricingMode = slot.PricingMode;
    in.mainSystem = slot.MainSystem();
    in.options = AnalysisOptions::fromSheet(*in.subItems);
    in.workFolder = slot.WorkFolder;
    in.resourceTemplate = QDir(modStart::AppFolders.UserDataPath).filePath(UnitWorkFiles::GCCJ);
    in.feeClassTemplate = QDir(modStart::AppFolders.UserDataPath).filePath(QStringLiteral("qf"));
    in.password = modStart::DatabasePassword;
    in.quantityFormat = modFuction::QuantityFormat;
    in.normSystems = NormSystemAccess::program();
    return in;
}

AnalysisResult AnalyseUnitWork(UnitWorkPages& pages, const AnalysisOptions& options,
                               std::function<void(RetotalStage)> retotal)
{
    PrjWindowInfo& slot = pages.slot();
    slot.NeedSave = -1;
    // Set before the run, because the re-total called within it may depend on this flag.
    slot.CombinedFee = options.compositeFee ? 1 : 0;
    AnalysisInputs in = analysisInputsFor(pages);
    // Replaces the options just read from the sheet with the caller's; the run then stores these
    // in the sheet.
    in.options = options;
    in.retotal = std::move(retotal);
    AnalysisResult result = RunResourceAnalysis(in);
    if (result.ok) {
        slot.NeedAnalyseSJ = 0;
        slot.NeedAnalyse = 0;
    }
    return result;
}

}  // namespace materials

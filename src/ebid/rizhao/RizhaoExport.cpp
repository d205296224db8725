/*
 * Turns the unit works of one project into a set of Access databases, with CreatRZData driving the
 * run. The row functions choose the project's rows, and each unit work gets its file name before
 * any page is read. The run then gathers price, fee sheets and rates into one UnitWorkContext per
 * unit work, and the writers fill a new template copy from it in list order. Errors inside the
 * loop travel as a Failure with finished text to one handler, while missing rates and undeletable
 * old files only become notes. Publishing must come after the last unit work, and clearing old
 * files after publishing.
 */
#include "ebid/rizhao/RizhaoExport.h"

#include "ebid/common/EbidCommon.h"
#include "ebid/jinan/JinanPackage.h"
#include "editor/fees/BillFeeTemplate.h"
#include "editor/sheets/AnalysedRows.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjTreeColumns.h"
#include "storage/UnitWorkLabel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <memory>

namespace rizhao {

QStringList kindTexts() { return {QStringLiteral("1 招标文件"), QStringLiteral("2 投标文件")}; }

QString extensionOf(DocKind kind) { return kind == DocKind::Tender ? QStringLiteral(".rzz") : QStringLiteral(".rzt"); }

QString exportRoot(const QString& programFolder) { return QDir(programFolder).filePath(kExportRootName); }

QString outputFolder(const QString& programFolder, const QString& projectName, DocKind kind)
{
    // The suffix joins the name before it is made fit for a file name, so project "A" gives folder
    // "A招标" for a tender and "A" for a bid.
    const QString name = ebid::fileNameOf(projectName + (kind == DocKind::Tender ? QStringLiteral("招标") : QString()));
    return QDir(exportRoot(programFolder)).filePath(name);
}

QString exchangeFileName(const QString& singleWorks, const QString& unitWork, DocKind kind)
{
    // Single works "1号楼" with unit work "土建" gives "1号楼土建.rzt" for a bid. Without a separator,
    // different pairs can give the same name, which CreatRZData checks before it starts.
    return ebid::fileNameOf(singleWorks + unitWork) + extensionOf(kind);
}

// ---- rows ----------------------------------------------------------------------------------------

RowRange exportRows(const grid::GridModel& tree, int selectedRow)
{
    // Row 0 is refused along with rows past the end; the default range is invalid, and the caller
    // reports it as no selection.
    if (selectedRow < 1 || selectedRow >= tree.rows())
        return {};
    const int level = ebid::rowLevel(tree, selectedRow);
    if (!tree.isNode(selectedRow)) {
        // A tree without its outline: the project by the level column.
        const ebid::ProjectRows rows = ebid::projectRows(tree, selectedRow);
        if (rows.valid())
            return {rows.first, rows.last};
        // No project was found by level, so the run covers just the selected row and its
        // descendants.
        return {selectedRow, ebid::lastDescendantRow(tree, selectedRow)};
    }
    int first = selectedRow;
    // A single works climbs one step and a unit work goes straight to its top-level row; any other
    // level starts at itself. With a project in row 1, a single works in row 2 and a unit work in
    // row 3, selecting any of the three starts at row 1.
    const int holder = level == 2 ? tree.outlineParent(selectedRow) : level == 3 ? tree.outlineRoot(selectedRow) : -1;
    if (holder >= 1)
        first = holder;
    return {first, tree.groupEnd(first)};
}

QString singleWorksOf(const grid::GridModel& tree, int unitWorkRow)
{
    if (tree.isNode(unitWorkRow)) {
        const int parent = tree.outlineParent(unitWorkRow);
        // The level test matters for a unit work directly under the project: its parent is the
        // project row, whose name must not get into the file name.
        return parent >= 1 && ebid::rowLevel(tree, parent) == 2 ? tree.text(parent, PrjTreeColumns::Name) : QString();
    }
    const int parent = ebid::parentRow(tree, unitWorkRow);
    return parent >= 1 && ebid::rowLevel(tree, parent) == 2 ? tree.text(parent, PrjTreeColumns::Name) : QString();
}

TreeValues treeValues(const grid::GridModel& tree, int row)
{
    TreeValues v;
    v.name = tree.text(row, PrjTreeColumns::Name);
    v.area = ebid::cellValue(tree.text(row, PrjTreeColumns::BuildingArea));
    v.client = tree.text(row, PrjTreeColumns::Client);
    v.info20 = tree.text(row, PrjTreeColumns::Contractor);
    // The run replaces this figure with the total of the saved fee sheet before the writers see
    // it.
    v.cost = checked::leadingNumberOf(tree.text(row, PrjTreeColumns::Cost));
    return v;
}

// ---- rates ---------------------------------------------------------------------------------------

RatesRead LoadQFRate(const QString& folder)
{
    RatesRead read;
    const QStringList& names = fees::BillFeeTemplateNames();
    // The position in the name list is the index into both rate arrays, so the order of the list
    // decides which class a rate belongs to. The bound of 5 keeps the index inside the arrays if
    // the list grows.
    for (int k = 0; k < names.size() && k < 5; ++k) {
        const QString file = names[k] + QStringLiteral(".qf");
        grid::GridModel qf;
        // Without a folder every template counts as missing, and all rates stay 0.
        const ebid::PageLoad load = folder.isEmpty() ? ebid::PageLoad::Missing : ebid::loadPage(folder, file, qf);
        if (load == ebid::PageLoad::Missing) {
            read.missing << file;
            continue;
        }
        if (load == ebid::PageLoad::Damaged) {
            // The loading ends here: the rates read so far stay, the others 0.
            read.damaged << file;
            break;
        }
        // Row 0 is skipped. Rows of any other kind are ignored, so a template without a rate row
        // leaves that rate at 0 and is not reported.
        for (int row = 1; row < qf.rows(); ++row) {
            const double kind = checked::leadingNumberOf(qf.text(row, fees::BillFeeColumns::Kind));
            const double rate = ebid::cellValue(qf.text(row, fees::BillFeeColumns::Rate));
            if (kind == fees::BillFeeKind::ManagementFee)
                read.rates.management[size_t(k)] = rate;
            else if (kind == fees::BillFeeKind::Profit)
                read.rates.profit[size_t(k)] = rate;
        }
    }
    return read;
}

// ---- the run -------------------------------------------------------------------------------------

namespace {

// Thrown inside the run only. The handler copies the text unchanged into the result, so whoever
// throws it must supply the whole message, prefix included.
struct Failure {
    QString text;
};

const QString kFailed = QStringLiteral("生成日照接口文件失败：");

QString unitWorkFailure(const QString& unitWork, const QString& what)
{
    return kFailed + QStringLiteral("单位工程“%1”：%2").arg(unitWork, what);
}

// What the run needs of a tree row, collected before the first unit work is processed. The row
// number stays with it because the path and label are read from the tree again later.
struct UnitWorkRow {
    int row = 0;
    QString single;
    TreeValues values;
    QString fileName;
};

// The files of the earlier runs of this kind that the new set does not replace: the exchange
// files of the kind, and the work files (.mdb) named as one of the new set. Files of the other
// kind and the user's own files stay.
QStringList staleFiles(const QString& folder, DocKind kind, const QSet<QString>& written)
{
    QSet<QString> workFiles;
    // completeBaseName drops only the last extension, so "A.1.rzz" protects nothing but marks
    // "a.1.mdb" as a work file to remove. Both sides of the comparison are lower-cased.
    for (const QString& name : written)
        workFiles.insert(QFileInfo(name).completeBaseName().toLower() + QStringLiteral(".mdb"));
    QStringList stale;
    const QString extension = extensionOf(kind);
    for (const QString& entry : QDir(folder).entryList(QDir::Files)) {
        // Files just published are passed over first, since they carry the very extension that
        // marks a file as stale.
        if (written.contains(entry))
            continue;
        if (entry.endsWith(extension, Qt::CaseInsensitive) || workFiles.contains(entry.toLower()))
            stale << QDir(folder).filePath(entry);
    }
    return stale;
}

}  // namespace

// Runs in stages: check the selection and template, fix the file names, settle unsaved works,
// build each database in scratch, publish the set, then clear old files. Each early return leaves
// `ok` false with a message in `error`.
ExportResult CreatRZData(const ExportRequest& request)
{
    ExportResult result;
    const grid::GridModel& tree = *request.tree;
    const RowRange range = exportRows(tree, request.selectedRow);
    if (!range.valid()) {
        result.error = QStringLiteral("请选中工程后再生成!");
        return result;
    }
    const QString root = exportRoot(request.programFolder);
    if (!QDir().mkpath(root)) {
        result.error = kFailed + QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(root));
        return result;
    }
    const QString templatePath = QDir(request.programFolder).filePath(kTemplateName);
    if (!QFileInfo(templatePath).isFile()) {
        result.error = QStringLiteral("找不到日照接口文件的模板数据库：%1").arg(QDir::toNativeSeparators(templatePath));
        return result;
    }
    result.projectName = tree.text(range.first, PrjTreeColumns::Name);
    result.outputFolder = outputFolder(request.programFolder, result.projectName, request.kind);

    // The unit works of the run, and their file names, which must all differ.
    QList<UnitWorkRow> unitWorks;
    QList<jinan::UnitWorkName> names;
    for (int row = range.first; row <= range.last; ++row) {
        if (ebid::rowLevel(tree, row) != 3)
            continue;
        UnitWorkRow uw{row, singleWorksOf(tree, row), treeValues(tree, row), {}};
        uw.fileName = exchangeFileName(uw.single, uw.values.name, request.kind);
        unitWorks << uw;
        names << jinan::UnitWorkName{ebid::fileNameOf(uw.single), ebid::fileNameOf(uw.values.name)};
    }
    // Single works "1" with unit work "2A" and single works "12" with unit work "A" both join to
    // "12A", and one file would replace the other. The check covers every unit work in the range,
    // including those left out further down.
    if (const QString collision = jinan::joinedNameCollision(names); !collision.isEmpty()) {
        result.error = collision;
        return result;
    }

    ebid::ScratchFolder scratch;
    if (!scratch.isValid()) {
        result.error = ebid::kNoScratchFolder;
        return result;
    }
    // A unit work left out (open with changes the user did not save) is not written.
    const ebid::SavedWorks saved = ebid::checkSavedWorks(tree, range.first, range.last, ui::kProductTitle);
    if (!saved.error.isEmpty()) {
        result.error = saved.error;
        return result;
    }
    unitWorks.removeIf([&](const UnitWorkRow& uw) { return saved.isLeftOut(tree.text(uw.row, PrjTreeColumns::Path)); });
    // The files are written into the run's scratch folder, and reach the output folder only when
    // every unit work is written: a run that fails or is killed leaves nothing in the folder the
    // user hands on (and a failed run removes a folder it made).
    const QString built = scratch.subFolder(QStringLiteral("out"));
    // Must be read before mkpath creates the folder; discard uses it to tell a folder made by this
    // run from one that was already there.
    const bool folderExisted = QFileInfo(result.outputFolder).isDir();
    if (!QDir().mkpath(result.outputFolder)) {
        result.error = kFailed + QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(result.outputFolder));
        return result;
    }
    const QString publisher = ebid::publisherName();
    QList<ebid::BuiltFile> files;
    // Captures by reference, so it sees the files staged up to the moment it is called. rmdir
    // removes only an empty folder, so a folder with content survives even if this run made it.
    const auto discard = [&] {
        for (const ebid::BuiltFile& file : files)
            QFile::remove(file.built);
        if (!folderExisted)
            QDir().rmdir(result.outputFolder);
    };
    try {
        int done = 0;
        for (const UnitWorkRow& row : unitWorks) {
            const QString& name = row.values.name;
            const QString label = storage::UnitWorkLabelOfTreeRow(tree, row.row);
            if (request.progress)
                request.progress(done, int(unitWorks.size()), name);
            UnitWorkContext uw;
            uw.kind = request.kind;
            uw.withNorms = request.withNorms;
            uw.tree = row.values;
            uw.publisher = publisher;
            uw.builtAt = QDateTime::currentDateTime();
            QString error;
            // Each unit work unpacks into its own subfolder, uw1, uw2 and so on, so pages of one
            // cannot be taken for those of the next.
            if (!ebid::unpackUnitWork(tree.text(row.row, PrjTreeColumns::Path), label,
                                      scratch.subFolder(QStringLiteral("uw%1").arg(done + 1)), &uw.folder, &error))
                throw Failure{kFailed + error};
            // A bid carries the materials (Project_CLB): a unit work without its analysis is refused.
            if (request.kind == DocKind::Bid) {
                try {
                    ebid::requireResourceAnalysis(uw.folder, tree.text(row.row, PrjTreeColumns::Path), kFailed, label,
                                                  editor::AnalysisPart::MaterialsPage);
                } catch (const ebid::StepFailure& refused) {
                    // The refusal was given the prefix and label, so its text is passed on as it
                    // is instead of being wrapped again.
                    throw Failure{refused.text};
                }
            }
            // The project's price is the total of the fee sheet that Project_FY is written from.
            try {
                // Total and page list are both taken from the saved fee sheets, for tenders as
                // well as bids, so the stated price and the sheets written agree. This overwrites
                // the cost that treeValues read from the tree.
                uw.tree.cost = ebid::savedFeeSheetTotal(tree.text(row.row, PrjTreeColumns::Path), uw.folder, false).total;
                uw.feePages = ebid::savedFeeSheetPages(tree.text(row.row, PrjTreeColumns::Path), uw.folder);
            } catch (const std::exception& e) {
                throw Failure{unitWorkFailure(label, errorDescription(e))};
            }
            const RatesRead rates = LoadQFRate(uw.folder);
            uw.rates = rates.rates;
            const ebid::FeeClassing classing = ebid::feeClassingOf(uw.folder);
            uw.billSpec = classing.billSpec;
            uw.specialty = classing.specialty;
            // Missing or damaged rate templates do not stop the run; the user is told which rates
            // went out as 0.
            for (const QString& file : rates.missing)
                result.notes << QStringLiteral("%1：缺少费率文件 %2，其管理费率和利润率按 0 写入").arg(label, file);
            for (const QString& file : rates.damaged)
                result.notes << QStringLiteral("%1：无法读取费率文件 %2，其后各专业的费率按 0 写入").arg(label, file);

            // Held by pointer because it is created inside the try block but used after it. Each
            // pass starts from a new copy of the template, so no rows carry over between unit
            // works.
            std::unique_ptr<db::ExchangeDb> exchange;
            try {
                exchange = std::make_unique<db::ExchangeDb>(db::ExchangeDb::fromTemplate(templatePath));
            } catch (const std::exception& e) {
                throw Failure{unitWorkFailure(label, QStringLiteral("无法复制模板数据库：") + errorDescription(e))};
            }
            db::Connection& conn = exchange->connection();
            uw.db = &conn;
            {
                // One transaction covers all writers of the unit work. Its block ends before the
                // database is handed to the callback and saved, so both see committed rows.
                db::Transaction transaction(conn);
                for (const Writer& writer : writers()) {
                    // A tender skips the bid-only writers, so their tables keep what the template
                    // holds.
                    if (writer.bidOnly && request.kind != DocKind::Bid)
                        continue;
                    try {
                        writer.write(uw);
                    } catch (const std::exception& e) {
                        // The writer's tag goes at the end of the message and shows which step
                        // failed.
                        throw Failure{unitWorkFailure(label, errorDescription(e) + writer.tag)};
                    }
                }
                transaction.commit();
            }
            if (request.finished)
                request.finished(name, conn);
            // The final path is only noted here; nothing is written to it until publishFiles runs.
            const QString target = QDir(result.outputFolder).filePath(row.fileName);
            const QString staged = QDir(built).filePath(row.fileName);
            try {
                exchange->saveAs(staged);
            } catch (const std::exception& e) {
                throw Failure{unitWorkFailure(label, QStringLiteral("无法写出接口文件：") + errorDescription(e))};
            }
            files << ebid::BuiltFile{staged, target};
            ++done;
        }
    } catch (const Failure& failure) {
        discard();
        result.error = failure.text;
        return result;
    }

    // Every unit work is written: the set replaces the earlier one of this kind.
    QString error;
    // Up to here the output folder has at most been created, so a failure in any unit work leaves
    // an earlier set untouched.
    if (!ebid::publishFiles(files, &error)) {
        discard();
        result.error = kFailed + error;
        return result;
    }
    QSet<QString> written;
    for (const ebid::BuiltFile& file : files) {
        // Bare file names are stored because staleFiles compares them with directory entries.
        written.insert(QFileInfo(file.target).fileName());
        result.files << file.target;
    }
    // The new set is already in place, so a file that cannot be deleted, for instance because
    // another program holds it open, becomes a note and the run still succeeds.
    for (const QString& stale : staleFiles(result.outputFolder, request.kind, written))
        if (!QFile::remove(stale))
            result.notes << QStringLiteral("无法删除上次生成的文件 %1").arg(QDir::toNativeSeparators(stale));
    // The closing call reports total of total with an empty name, which tells it apart from the
    // calls made before each unit work.
    if (request.progress)
        request.progress(int(unitWorks.size()), int(unitWorks.size()), QString());
    result.ok = true;
    return result;
}

}  // namespace rizhao

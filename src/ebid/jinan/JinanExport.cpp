/*
 * Exports one project of the tree as a set of exchange databases and a zip package of them. The
 * run checks its input first, then walks the project's rows: each unit work is unpacked, entered
 * in the project database, written into a database of its own by the list of writers and saved to
 * scratch. One ExportState travels through all steps, carrying the current names, the open
 * connections and the sums that the closing project record needs. Only after everything is built
 * and zipped are the databases, and last the package, moved to the output folder. A failing step
 * ends the run with its message in the result.
 */
#include "ebid/jinan/JinanExport.h"

#include "ebid/common/EbidCommon.h"
#include "ebid/jinan/JinanPages.h"
#include "editor/sheets/AnalysedRows.h"
#include "foundation/AppError.h"
#include "foundation/CGZipFiles.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjTreeColumns.h"
#include "storage/UnitWorkLabel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace jinan {

namespace {

const QString kSingleTemplate = QStringLiteral("单项工程.mdb");
const QString kUnitTemplate = QStringLiteral("单位工程.mdb");

const QString kFailure = QStringLiteral("生成济南接口文件失败");

using ebid::StepFailure;

QString errorText(const std::exception& e) { return ebid::errorText(e, false); }
QString stepMessage(const QString& unitWork, const QString& step, const QString& what)
{
    return ebid::stepMessage(kFailure, unitWork, step, what);
}
template <class F>
void runStep(const QString& unitWork, const QString& step, F body)
{
    ebid::runStep(kFailure, false, unitWork, step, body);
}

// The unit works of the walk, with the single works each lies under (the last single works row
// above it, as the walk names it).
struct WalkedUnitWork {
    int row = 0;
    UnitWorkName name;
};
// Carries the last single works name down to the unit works below it; the name is empty until the
// first such row. CreatJNData's own walk follows the same rule, so the names checked for
// collisions are the ones later used for entries and files.
QList<WalkedUnitWork> unitWorksOf(const grid::GridModel& tree, const ebid::ProjectRows& rows)
{
    QList<WalkedUnitWork> out;
    QString single;
    for (int row = rows.first; row <= rows.last; ++row) {
        const int level = ebid::rowLevel(tree, row);
        if (level == 2)
            single = cellText(tree, row, PrjTreeColumns::Name);
        else if (level == 3)
            out.push_back({row, {single, cellText(tree, row, PrjTreeColumns::Name)}});
    }
    return out;
}

// The names of the kind's database files in the folder.
QStringList kindFiles(const QString& folder, ExportKind kind)
{
    const KindNames names = namesOf(kind);
    QStringList out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (name.endsWith(names.singleItem) || name.endsWith(names.unitWork))
            out << name;
    return out;
}

// Zips the kind's databases of `folder` into `archive` (a new file).
bool zipKindFiles(const QString& folder, ExportKind kind, const QString& archive, QString* error)
{
    // Checked before zipping, so a folder without databases is reported as such and not as a
    // compression failure.
    if (kindFiles(folder, kind).isEmpty()) {
        *error = QStringLiteral("文件夹中没有%1的数据库：%2").arg(kindTexts()[int(kind)].mid(2), QDir::toNativeSeparators(folder));
        return false;
    }
    const KindNames names = namesOf(kind);
    CGZipFiles zip;
    ebid::prepareExchangeZip(zip, archive);
    try {
        // Two patterns, one per database suffix, pick the same files as kindFiles, so databases of
        // another kind in the folder stay out of the package.
        zip.AddFile(QDir(folder).filePath(u'*' + names.singleItem));
        zip.AddFile(QDir(folder).filePath(u'*' + names.unitWork));
        // MakeZipFile reports success as 0; any other value falls through to the clean-up below,
        // as a thrown error does.
        if (zip.MakeZipFile() == 0)
            return true;
        *error = QStringLiteral("压缩失败：%1\n%2").arg(QDir::toNativeSeparators(folder), zip.GetLastMessage());
    } catch (const std::exception& e) {
        *error = QStringLiteral("压缩失败：%1\n%2").arg(QDir::toNativeSeparators(folder), errorDescription(e));
    }
    // Both failure paths arrive here, so a half-written archive is not left behind.
    QFile::remove(archive);
    return false;
}

// Puts the built databases into the project's folder: the kind's files that lay there are
// removed, then each new one is copied in under a temporary name and renamed.
bool publishDatabases(const QString& built, const QString& target, ExportKind kind, QString* error)
{
    if (!QDir().mkpath(target)) {
        *error = QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(target));
        return false;
    }
    const QStringList fresh = kindFiles(built, kind);
    // Clears databases that this run did not build again, such as that of a unit work renamed
    // since the last export; otherwise ZipGCFile would later pack them with the current ones.
    for (const QString& old : kindFiles(target, kind)) {
        if (fresh.contains(old))
            continue;  // replaced by the rename below
        if (!QFile::remove(QDir(target).filePath(old))) {
            *error = QStringLiteral("无法删除文件：%1").arg(QDir::toNativeSeparators(QDir(target).filePath(old)));
            return false;
        }
    }
    for (const QString& name : fresh)
        if (!ebid::publishFile(QDir(built).filePath(name), QDir(target).filePath(name), error))
            return false;
    return true;
}

}  // namespace

// The writers run in list order on the same ExportState, and the flag at the end of an entry
// limits it to priced packages. The list is static and handed out by reference, so a change made
// to it holds for every later export.
std::vector<UnitWorkWriter>& unitWorkWriters()
{
    static std::vector<UnitWorkWriter> writers = {
        {QStringLiteral("工程信息"), WriteGcxx, false},
        {QStringLiteral("分部分项清单"), WriteQdxm, false},
        {QStringLiteral("措施项目"), WriteCsxm, false},
        {QStringLiteral("其他项目"), WriteQtxm, false},
        {QStringLiteral("人材机汇总"), WriteRcjhz, true},
        {QStringLiteral("费用汇总"), WriteFywj, true},
    };
    return writers;
}

QString outputRoot(const QString& programFolder) { return QDir(programFolder).filePath(QStringLiteral("济南接口")); }

// The project name passes through fileNameOf, so a project "A/B" gets the folder "A_B" and not a
// folder B inside A.
QString packageFolder(const QString& programFolder, const QString& projectName)
{
    return QDir(outputRoot(programFolder)).filePath(ebid::fileNameOf(projectName));
}

// Has to build the name exactly as CreatJNData does when it saves the project database, since
// callers get this path as the place of that file.
QString singleItemDatabase(const QString& folder, const QString& projectName, ExportKind kind)
{
    return QDir(folder).filePath(ebid::fileNameOf(projectName) + namesOf(kind).singleItem);
}

QString packageFile(const QString& folder, ExportKind kind)
{
    // The suffix is appended straight to the folder path, so a trailing separator must go first:
    // "out/P1/" becomes "out/P1" before the suffix is added.
    QString path = QDir::cleanPath(folder);
    return path + namesOf(kind).package;
}

// Packs again the databases that already lie in the folder, without exporting anything. The
// archive is built in scratch and published only when zipping succeeded, so a failed attempt
// leaves the earlier package in place.
bool ZipGCFile(const QString& folder, ExportKind kind, QString* error)
{
    ebid::ScratchFolder scratch;
    if (!scratch.isValid()) {
        *error = ebid::kNoScratchFolder;
        return false;
    }
    const QString archive = QDir(scratch.path()).filePath(QStringLiteral("package.zip"));
    return zipKindFiles(folder, kind, archive, error) && ebid::publishFile(archive, packageFile(folder, kind), error);
}

// Runs the whole export for the project holding the selected row. The caller must supply a tree,
// which is dereferenced unchecked, while the progress callback may be unset. Failures are reported
// through result.error with ok left unset; repeated codes and a code check that could not run do
// not stop the run and go to report and warnings.
ExportResult CreatJNData(const ExportRequest& request)
{
    ExportResult result;
    result.kind = request.kind;
    const grid::GridModel& tree = *request.tree;
    const QString root = outputRoot(request.programFolder);
    if (!QDir().mkpath(root)) {
        result.error = QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(root));
        return result;
    }
    // Both templates are looked for up front, so a missing one is reported before any unit work is
    // unpacked.
    for (const QString& name : {kSingleTemplate, kUnitTemplate}) {
        const QString path = QDir(request.programFolder).filePath(name);
        if (!QFileInfo(path).isFile()) {
            result.error = QStringLiteral("找不到济南接口文件的模板数据库：%1").arg(QDir::toNativeSeparators(path));
            return result;
        }
    }
    const ebid::ProjectRows rows = ebid::projectRows(tree, request.selectedRow);
    if (!rows.valid()) {
        result.error = QStringLiteral("请选中工程后再生成!");
        return result;
    }
    const QString projectName = cellText(tree, rows.first, PrjTreeColumns::Name);
    result.projectName = projectName;
    const QList<WalkedUnitWork> unitWorks = unitWorksOf(tree, rows);
    if (unitWorks.isEmpty()) {
        result.error = QStringLiteral("工程“%1”中没有单位工程，无法生成济南接口文件！").arg(projectName);
        return result;
    }
    QList<UnitWorkName> names;
    for (const WalkedUnitWork& uw : unitWorks)
        names << uw.name;
    // The names become database file names in one folder, so two that join to the same text would
    // overwrite each other. The test covers all unit works of the project, including those left
    // out later.
    if (const QString collision = joinedNameCollision(names); !collision.isEmpty()) {
        result.error = collision;
        return result;
    }
    ebid::ScratchFolder scratch;
    if (!scratch.isValid()) {
        result.error = ebid::kNoScratchFolder;
        return result;
    }
    // Comes after the other checks because it may ask the user to save open unit works; a run that
    // cannot start anyway does not bother them with the question.
    const ebid::SavedWorks saved = ebid::checkSavedWorks(tree, rows.first, rows.last, ui::kProductTitle);
    if (!saved.error.isEmpty()) {
        result.error = saved.error;
        return result;
    }

    const KindNames kindNames = namesOf(request.kind);
    const QString built = scratch.subFolder(QStringLiteral("package"));
    const QString target = packageFolder(request.programFolder, projectName);
    ExportState s;
    s.kind = request.kind;
    s.msXMName = projectName;
    // An unpriced package carries an empty password, even when the request holds one.
    s.msPassword = s.priced() ? request.password : QString();
    try {
        db::ExchangeDb single = db::ExchangeDb::fromTemplate(QDir(request.programFolder).filePath(kSingleTemplate));
        db::Connection& dx = single.connection();
        // Spans the walk and the project record, so the project database is saved only once all
        // its rows are committed.
        db::Transaction singleTransaction(dx);
        s.mcnDX = &dx;
        // Counts rows of every level, because progress is reported per row: a project in rows 4 to
        // 9 gives a total of 6 and runs from 1 to 6.
        const int total = rows.last - rows.first + 1;
        // xh numbers the unit works actually written. Of three with the second left out, the first
        // gets 1 and the third gets 2.
        int walked = 0, xh = 0;
        for (int row = rows.first; row <= rows.last; ++row) {
            const int level = ebid::rowLevel(tree, row);
            if (level == 2)
                s.msDXName = cellText(tree, row, PrjTreeColumns::Name);
            // A unit work left out (open with changes the user did not save) is not written.
            if (level == 3 && !saved.isLeftOut(cellText(tree, row, PrjTreeColumns::Path))) {
                ++xh;
                s.msDWName = cellText(tree, row, PrjTreeColumns::Name);
                s.msJSDW = cellText(tree, row, PrjTreeColumns::Client);
                s.msTBDW = cellText(tree, row, PrjTreeColumns::Contractor);
                s.msGCLX = cellText(tree, row, PrjTreeColumns::ProjectClass).left(1);
                s.msGCXXZ = cellText(tree, row, PrjTreeColumns::JinanId);
                // Without an identifier of its own the unit work is entered under its single works
                // name followed by its own name.
                if (s.msGCXXZ.isEmpty())
                    s.msGCXXZ = s.msDXName + s.msDWName;
                // Reset for each unit work, since it is set below only for a priced one with a
                // cost list; otherwise the figure of the previous unit work would remain.
                s.mdDWZGJ = 0;
                const QString label = storage::UnitWorkLabel(s.msXMName, s.msDXName, s.msDWName);
                // dxgcfhz.mc names the unit work's database in the package: the entry's own name.
                const QString entry = unitWorkEntryName(s.msDXName, s.msDWName);

                QString error;
                // The same folder name serves every unit work; subFolder makes it afresh, so no
                // page of the previous one can be read by mistake.
                const QString unpacked = scratch.subFolder(QStringLiteral("uw"));
                if (!ebid::unpackUnitWork(cellText(tree, row, PrjTreeColumns::Path), label, unpacked, &s.msTempPath, &error))
                    throw StepFailure{QStringLiteral("生成济南接口文件失败：") + error};
                // A priced package carries the materials (Rcjhz): a unit work without its analysis is refused.
                if (s.priced())
                    ebid::requireResourceAnalysis(s.msTempPath, cellText(tree, row, PrjTreeColumns::Path),
                                                  kFailure + QStringLiteral("："), label,
                                                  editor::AnalysisPart::MaterialsPage);
                // The returns inside this step leave only the lambda; the run goes on with the
                // unit work's database.
                runStep(label, QStringLiteral("单位工程汇总"), [&] {
                    // The total and the cost items of the fee sheet that fywj is written from.
                    const ebid::FeeSheetTotal fees = ebid::savedFeeSheetTotal(
                        cellText(tree, row, PrjTreeColumns::Path), s.msTempPath,
                        !cellText(tree, row, PrjTreeColumns::CostInfo).trimmed().isEmpty());
                    s.mdFYJE = fees.total;
                    s.feePages = ebid::savedFeeSheetPages(cellText(tree, row, PrjTreeColumns::Path), s.msTempPath);
                    const QString& list = fees.costList;
                    // Unpriced packages get the row without any amounts, and the project sums stay
                    // untouched.
                    if (!s.priced()) {
                        dx.execute(QStringLiteral("INSERT INTO dxgcfhz (xh, mc, gcxxz, DWMC, sslh, gclx) VALUES (?,?,?,?,?,?)"),
                                   {xh, entry, s.msGCXXZ, s.msDWName, s.msDXName, s.msGCLX});
                        return;
                    }
                    s.mdTBZJ += s.mdFYJE;
                    // Without a cost list only the total is known: it still counts towards mdTBZJ,
                    // while zlje, zgj and gf are left out of the row and of the sums.
                    if (list.trimmed().isEmpty()) {
                        dx.execute(QStringLiteral("INSERT INTO dxgcfhz (xh, mc, gcxxz, DWMC, sslh, gclx, fyje) VALUES (?,?,?,?,?,?,?)"),
                                   {xh, entry, s.msGCXXZ, s.msDWName, s.msDXName, s.msGCLX, s.mdFYJE});
                        return;
                    }
                    // A list shorter than nine items counts the missing ones as 0.
                    const double zlje = costItem(list, 0) - costItem(list, 2);
                    s.mdZLJE += zlje;
                    s.mdDWZGJ = costItem(list, 1);
                    s.mdZGJ += costItem(list, 2);
                    s.mdGF += costItem(list, 7);
                    dx.execute(QStringLiteral("INSERT INTO dxgcfhz (xh, mc, gcxxz, DWMC, sslh, gclx, fyje, zlje, zgj, gf)"
                                              " VALUES (?,?,?,?,?,?,?,?,?,?)"),
                               {xh, entry, s.msGCXXZ, s.msDWName, s.msDXName, s.msGCLX, s.mdFYJE, zlje,
                                costItem(list, 2), costItem(list, 7)});
                });

                // Held by pointer because it is created inside the step, where a failure gets its
                // message, yet must outlive it until the file is saved.
                std::unique_ptr<db::ExchangeDb> unit;
                runStep(label, QStringLiteral("单位工程数据库"), [&] {
                    unit = std::make_unique<db::ExchangeDb>(
                        db::ExchangeDb::fromTemplate(QDir(request.programFolder).filePath(kUnitTemplate)));
                });
                db::Connection& dw = unit->connection();
                {
                    // The block ends the transaction before saveAs writes the database out.
                    db::Transaction transaction(dw);
                    s.mcnDW = &dw;
                    // Each writer is a step of its own, so an error names both the unit work and
                    // the section that failed.
                    for (const UnitWorkWriter& writer : unitWorkWriters())
                        if (s.priced() || !writer.pricedOnly)
                            runStep(label, writer.step, [&] { writer.write(s); });
                    // The check only reports: a unit work whose codes cannot be read is named and the
                    // run goes on.
                    try {
                        // Reads the rows the writers have just inserted, so it has to follow them
                        // and use the same connection.
                        const DuplicateReport report = CheckQdbmRepeat(dw, s.msDXName, s.msDWName);
                        result.report << report.lines;
                        result.repeated = result.repeated || report.repeated;
                    } catch (const std::exception& e) {
                        result.warnings << QStringLiteral("单位工程“%1”的重码检查未能进行：%2").arg(label, errorText(e));
                    }
                    transaction.commit();
                }
                const QString file = unitWorkDatabaseName(s.msDXName, s.msDWName, s.kind);
                runStep(label, QStringLiteral("写出数据库"), [&] { unit->saveAs(QDir(built).filePath(file)); });
                // The unit database is destroyed at the end of this pass, so the state must not
                // keep pointing at its connection.
                s.mcnDW = nullptr;
                // Removed at once, so scratch holds the unpacked pages of one unit work at a time,
                // however large the project is.
                QDir(unpacked).removeRecursively();
            }
            // Rows that write nothing, such as single works and unit works left out, count as
            // well, so the progress reaches the total.
            ++walked;
            if (request.progress)
                request.progress(walked, total);
        }
        // Must follow the walk: only then do the sums in the state cover every unit work written.
        runStep({}, QStringLiteral("项目信息"), [&] { WriteDxgcxx(s); });
        singleTransaction.commit();
        s.mcnDX = nullptr;
        runStep({}, QStringLiteral("写出数据库"),
                [&] { single.saveAs(QDir(built).filePath(ebid::fileNameOf(projectName) + kindNames.singleItem)); });

        QString error;
        // Lies beside the folder being packed, not in it.
        const QString archive = QDir(scratch.path()).filePath(QStringLiteral("package.zip"));
        if (!zipKindFiles(built, request.kind, archive, &error))
            throw StepFailure{stepMessage({}, QStringLiteral("压缩"), error)};
        // Nothing in the output folder is touched before this point, so a failure while building
        // or zipping leaves the previous export as it was. The package goes last, after the
        // databases it contains.
        if (!publishDatabases(built, target, request.kind, &error))
            throw StepFailure{stepMessage({}, QStringLiteral("保存数据库"), error)};
        if (!ebid::publishFile(archive, packageFile(target, request.kind), &error))
            throw StepFailure{stepMessage({}, QStringLiteral("保存接口文件"), error)};
    } catch (const StepFailure& failure) {
        result.error = failure.text;
        return result;
    } catch (const std::exception& e) {
        // Catches what no step has wrapped, such as an error opening the project template or
        // committing its transaction, hence the step name used here.
        result.error = stepMessage({}, QStringLiteral("模板数据库"), errorText(e));
        return result;
    }
    // Both databases are gone once the try block is left, so the pointers are cleared before the
    // state is copied into the result.
    s.mcnDX = s.mcnDW = nullptr;
    result.ok = true;
    result.folder = target;
    // The paths given back lie in the output folder; the scratch folder is removed when this
    // function returns.
    result.singleItemPath = singleItemDatabase(target, projectName, request.kind);
    result.packagePath = packageFile(target, request.kind);
    result.notes = s.notes;
    result.state = s;
    return result;
}

}  // namespace jinan

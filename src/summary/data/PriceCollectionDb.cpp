/*
 * Builds the database of the price collection from the project index: a tree of project, single
 * works and unit works, with the materials of each unit work hung on its row. BuildCollectionDb
 * walks the index rows in order, unpacks the materials page of each unit work and hands it to
 * CollectWorkMaterials. Trouble is kept at two levels: a failed unit work is noted and the walk
 * goes on, while a storage failure or any other exception ends the build. Messages are shown here,
 * so the caller gets only the result and, if wanted, the list of failures.
 */
#include "summary/data/PriceCollectionDb.h"

#include "editor/sheets/AnalysedRows.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/UnitWorkLabel.h"

#include <QDir>
#include <QFileInfo>

namespace summary {

namespace M = CJGridColumns;

namespace {

// A file access error, as the messages number it.
constexpr int kFileAccessError = 75;

// "'procedure' " followed at once by the error's number and description, in a plain box.
void tellFailure(const QString& procedure, int number, const QString& description)
{
    // No blank is put between number and description: procedure CopyDB with number 75 reads
    // 'CopyDB' 75 and then the text at once.
    ui::MsgBox(QLatin1Char('\'') + procedure + QStringLiteral("' ") + QString::number(number) + description);
}

// Only AppError and db::Error carry a number. A page error or any other exception gives 0, as does
// an AppError number that does not fit an int.
std::pair<int, QString> errorOf(const std::exception& e)
{
    if (const auto* app = dynamic_cast<const AppError*>(&e))
        return {checked::narrow<int>(app->number()).value_or(0), app->description()};
    if (const auto* database = dynamic_cast<const db::Error*>(&e))
        return {database->code(), database->message()};
    if (const auto* page = dynamic_cast<const PageError*>(&e))
        return {0, page->page() + QStringLiteral(": ") + page->reason()};
    return {0, QString::fromStdString(e.what())};
}

}  // namespace

int collectionKindOfCode(const QString& kindCode)
{
    // BA is the one code that differs from the summary, which would make it 20.
    return kindCode == QStringLiteral("BA") ? 50 : materialKindOfCode(kindCode);
}

MaterialRowFields collectionMaterialFields(const grid::GridModel& page, int row)
{
    // The group key goes to nIndex and the norm base to DeKind, whereas summaryMaterialFields puts
    // the group key in DeKind and leaves nIndex 0. Queries on h_Project_CLB have to know which of
    // the two collections filled it.
    return {collectionKindOfCode(page.text(row, M::KindCode)), cellNumber(page.text(row, M::NormBase)),
            cellNumber(page.text(row, M::GroupKey))};
}

// The return value is the number of rows added. It is 0 for a folder without the page as well as
// for a page without a material ID, and the caller looks into both cases in the same way.
int CollectWorkMaterials(const QString& folder, qint32 unitWorkId, db::Connection& conn)
{
    const QString path = folder + QLatin1Char('/') + UnitWorkFiles::CJ;
    if (!QFileInfo(path).isFile())
        return 0;
    grid::GridModel page;
    const grid::FileResult loaded = grid::GridFile::load(path, page);
    if (!loaded)
        throw PageError(UnitWorkFiles::CJ, loaded.error);
    if (page.rows() > 1 && page.cols() < M::MinColsForAreaIndex)
        throw PageError(UnitWorkFiles::CJ,
                        QStringLiteral("页面只有%1列，少于所读的%2列").arg(page.cols()).arg(M::MinColsForAreaIndex));
    db::RowWriter rows = materialRows(conn);
    int collected = 0;
    for (int row = M::FirstDataRow; row < page.rows(); ++row)
        if (!page.text(row, M::MaterialId).isEmpty()) {
            appendMaterialRow(rows, page, row, unitWorkId, collectionMaterialFields(page, row));
            ++collected;
        }
    rows.flush();
    return collected;
}

BuildResult BuildCollectionDb(const CollectionSource& source, std::vector<CollectFailure>* failuresOut)
{
    std::vector<CollectFailure> failures;
    // Both callbacks are optional; the wrappers spare the code below the test for an empty one.
    const auto progress = [&](int value, int maximum) {
        if (source.progress)
            source.progress(value, maximum, kCollectingPrices);
    };
    const auto hide = [&] {
        if (source.hideProgress)
            source.hideProgress();
    };
    // The Part builds over whatever file is there when the template is lost; here nothing is
    // touched, so that the tree rows keep their places.
    const QString templateFile = summaryTemplatePath();
    if (!QFileInfo(templateFile).isFile()) {
        ui::MsgBox(kTemplateLost + QLatin1Char('\n') + QDir::toNativeSeparators(templateFile), ui::Buttons::Ok,
                   ui::Icon::Critical);
        return BuildResult::MissingTemplate;
    }
    const grid::GridModel& index = *source.index;
    const ProjectRange& range = source.range;
    db::Connection conn;
    DatabaseBuild build(summaryDbPath(range.projectFolder));
    QString error;
    try {
        // A failed start is told without hide(), since no progress has been reported up to here.
        if (!build.start(conn, &error)) {
            tellFailure(QStringLiteral("CopyDB"), kFileAccessError, error);
            return BuildResult::Failed;
        }
        writeVersionMark(conn, kCollectionVersion);
        // One less than the number of rows, because the steps count from 0: rows 3 to 7 give a
        // maximum of 4, which the last row reaches. A range of one row gives 0.
        const int maximum = range.last - range.first;
        progress(0, maximum);
        // The IDs of the project and single work last inserted. A row takes its parent from them,
        // so the index must list a parent before its children.
        qint32 projectId = 0;
        qint32 singleId = 0;
        for (int row = range.first; row <= range.last; ++row) {
            progress(row - range.first, maximum);
            // A level cell that does not convert to an int becomes 0, which matches no branch, so
            // the row only moves the progress.
            const int level = checked::toIntegerOr<int>(cellNumber(index.text(row, IndexCol::Level)), 0);
            const QString path = index.text(row, IndexCol::Path);
            const QString key = RelativeKey(path, range.projectFolder);
            if (level == 1) {
                projectId = insertOrgRow(conn, index, row, 0, -1, key, false);
            } else if (level == 2) {
                singleId = insertOrgRow(conn, index, row, 1, projectId, key, false);
            } else if (level == 3) {
                // Inserted before anything is unpacked, so the unit work stays in the tree even
                // when its file yields no materials.
                const qint32 id = insertOrgRow(conn, index, row, 2, singleId, key, false);
                // The materials page is all it reads of a unit work.
                if (!unpackForCollection(source, path, {UnitWorkFiles::CJ}))
                    continue;
                // A unit work whose materials fail loses only them: its row stays, the walk goes on.
                const QString folder = source.scratchFolder + QLatin1Char('/') + index.text(row, IndexCol::Name);
                try {
                    // One transaction for each unit work; an exception from the collecting leaves
                    // this block before the commit.
                    db::Transaction materials(conn);
                    const int collected = CollectWorkMaterials(folder, id, conn);
                    materials.commit();
                    // An empty materials page of a unit work an older version saved without its
                    // analysis says nothing of its materials: its prices would not be unified.
                    if (collected == 0 && unpackForCollection(source, path, {UnitWorkFiles::CJ, UnitWorkFiles::FB, UnitWorkFiles::CS})
                        && editor::SavedAnalysisMissing(folder, pricingModeOfFile(path) == kNormPricing,
                                                        editor::AnalysisPart::MaterialsPage))
                        failures.push_back({index.text(row, IndexCol::Name), UnitWorkFiles::GCCJ,
                                            editor::MissingAnalysisText(storage::UnitWorkLabelOfFile(path, range.projectFolder))});
                } catch (const std::exception& e) {
                    // Such a failure is not particular to this unit work: it goes on to the outer
                    // handler and ends the build instead of being noted row after row.
                    if (isStorageFailure(e))
                        throw;
                    const auto* page = dynamic_cast<const PageError*>(&e);
                    // A PageError names its own page; any other exception is put down to the
                    // materials page, with the description from errorOf.
                    failures.push_back({index.text(row, IndexCol::Name), page ? page->page() : UnitWorkFiles::CJ,
                                        page ? page->reason() : errorOf(e).second});
                }
            }
        }
        // The prices as collected, before any editing.
        conn.execute(QStringLiteral("CREATE TABLE h_Project_CLB_A AS SELECT * FROM h_Project_CLB"));
        // Comes last, when the tree, the materials and their untouched copy h_Project_CLB_A are
        // all in place.
        if (!build.finish(conn, &error)) {
            hide();
            tellFailure(QStringLiteral("CreatProjectOrg"), kFileAccessError, error);
            return BuildResult::Failed;
        }
    } catch (const std::exception& e) {
        // Closed before the message, so the connection is not held open while the box waits for an
        // answer.
        conn.close();
        hide();
        const auto [number, description] = errorOf(e);
        tellFailure(QStringLiteral("CreatProjectOrg"), number, description);
        return BuildResult::Failed;
    }
    hide();
    // Failures of single unit works are told together in one warning, and the result is still
    // Built.
    if (!failures.empty()) {
        QStringList lines{kMaterialsFailed};
        for (const CollectFailure& f : failures)
            lines << f.work + QStringLiteral("  ") + f.page + QStringLiteral(": ") + f.reason;
        ui::MsgBox(lines.join(QLatin1Char('\n')), ui::Buttons::Ok, ui::Icon::Warning);
    }
    // Moved only after the message has used the list. On the earlier returns the caller's vector
    // is left as it was.
    if (failuresOut)
        *failuresOut = std::move(failures);
    return BuildResult::Built;
}

}  // namespace summary

/*
 * Builds and refreshes a project's summary database by walking the project index, unpacking the
 * file of each unit work to be read into a scratch folder and running a fixed list of page
 * collectors over it. A full build goes through InitSummaryDb, collectAll and collectWork; a
 * refresh goes through DetectChanges, which sets the marks, then UpdateChangedWorks and
 * UpdateOneWork, which use the same collectWork in its all-or-nothing form. Both paths share one
 * connection and one failure list, which is cleared when a run starts and told when it ends. While
 * a collector runs, a file-level pointer leads to the list its notes go to, so two collections
 * must not run at the same time.
 */
#include "summary/data/SummaryCollection.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "editor/measures/CostRollUp.h"
#include "editor/sheets/AnalysedRows.h"
#include "editor/sheets/SheetColumns.h"
#include "storage/UnitWorkLabel.h"
#include "summary/data/BillItems.h"
#include "summary/data/FileStamps.h"
#include "summary/data/Fees.h"
#include "summary/data/Materials.h"
#include "summary/data/Measures.h"
#include "summary/data/OtherItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>


namespace summary {

namespace {

// The problems the collectors note for the page collection under way.
std::vector<std::pair<QString, QString>>* g_notes = nullptr;

// The project's own exceptions are tried first because they keep their text as a QString; what()
// is the last resort and is read as UTF-8.
QString messageOf(const std::exception& e)
{
    if (const auto* page = dynamic_cast<const PageError*>(&e))
        return page->reason();
    if (const auto* stopped = dynamic_cast<const CollectionStopped*>(&e))
        return stopped->reason();
    if (const auto* dbe = dynamic_cast<const db::Error*>(&e))
        return dbe->message();
    return QString::fromStdString(e.what());
}

}  // namespace

// There are three ways out: true for an unpacked file, an exception for a sound file that could
// not be written out, and false after a message for any other status. A caller that gets false
// need not tell the user again.
bool unpackForCollection(const CollectionSource& source, const QString& file, const QStringList& pages)
{
    if (source.resetScratch)
        source.resetScratch();
    // A source without an unpack function counts as NotFound and ends in the message below.
    const UnitWorkFile::Result r =
        source.unpack ? source.unpack(file, source.scratchFolder, pages) : UnitWorkFile::Result{UnitWorkFile::Status::NotFound, {}};
    if (r.ok())
        return true;
    // The path stands in as the cause when the result carries no message.
    if (r.status == UnitWorkFile::Status::Failed)
        throw CollectionStopped(r.message.isEmpty() ? QDir::toNativeSeparators(file) : r.message);
    ui::MsgBox(kDamagedWork + QLatin1Char('\n') + QDir::toNativeSeparators(file), ui::Buttons::Ok, ui::Icon::Critical,
               kSummaryCaption);
    return false;
}

bool isStorageFailure(const std::exception& e)
{
    const auto* dbe = dynamic_cast<const db::Error*>(&e);
    // Outside the database errors only a failed allocation counts, so a PageError gives false and
    // the run goes on.
    if (!dbe)
        return dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    // SQLite puts the primary code in the low byte of an extended one. For example 778, a failed
    // write, is 0x30A, and the mask leaves 10, the input/output case.
    switch (dbe->code() & 0xff) {
    case 7:   // SQLITE_NOMEM
    case 8:   // SQLITE_READONLY
    case 10:  // SQLITE_IOERR
    case 13:  // SQLITE_FULL
        return true;
    default:
        return false;
    }
}

// The page names here are what a failure is reported under when the exception is not a PageError
// and so names no page itself. The list is built once, and collectWork also recognises the
// materials entry in it by its function address.
const std::vector<Collector>& collectors()
{
    static const std::vector<Collector> list = {
        {"CollectBillItems", "FB, FB_FX", &CollectBillItems},
        {"CollectMeasureSummary", "CS_HZ", &CollectMeasureSummary},
        {"CollectMeasures", "CS, CS_FX", &CollectMeasures},
        {"CollectOtherItems", "QT, QT_1 - QT_6", &CollectOtherItems},
        {"CollectMaterials", "CJ", &CollectMaterials},
        {"CollectMaterialAdjust", "CJ_TZ", &CollectMaterialAdjust},
        {"CollectInfoPrices", "CJXXJ", &CollectInfoPrices},
        {"CollectFees", "FY, FY_HZ, TotalFY", &CollectFees},
    };
    return list;
}

// Takes no transaction of its own: the caller must hold one, or a failure halfway leaves the work
// with part of its rows. The h_ProjectOrg row stays.
void purgeUnitWork(db::Connection& conn, qint32 id, CollectMode mode)
{
    const QVariantList key{id};
    for (const char* sql : {"DELETE FROM h_ProjectCharge WHERE dtTreeID=?", "DELETE FROM h_ProjectCharge08 WHERE dtTreeID=?",
                            "DELETE FROM h_Project_CLB WHERE TreeID=?", "DELETE FROM h_ProjectQT WHERE dtTreeID=?",
                            "DELETE FROM h_ProjectQT1 WHERE dtTreeID=?", "DELETE FROM h_ProjectQT2 WHERE dtTreeID=?",
                            "DELETE FROM h_ProjectQT3 WHERE dtTreeID=?", "DELETE FROM h_ProjectQT4 WHERE dtTreeID=?",
                            "DELETE FROM h_ProjectQT5 WHERE dtTreeID=?", "DELETE FROM h_ProjectQT6 WHERE dtTreeID=?"})
        conn.execute(QString::fromLatin1(sql), key);
    // The rows under the bill items and the measure items hang on those items' IDs.
    if (mode == CollectMode::Bill)
        conn.execute(QStringLiteral("DELETE FROM h_ProjectQDDE WHERE TreeID IN (SELECT ID FROM h_ProjectQD WHERE TreeID=?)"), key);
    else
        conn.execute(QStringLiteral("DELETE FROM h_ProjectQDDE WHERE TreeID=?"), key);
    // This must run while the h_ProjectCS rows still exist, since the subselect finds the detail
    // rows through them. The bill-mode delete above depends on h_ProjectQD in the same way, so
    // both parent tables are emptied only in the loop below.
    conn.execute(QStringLiteral("DELETE FROM h_ProjectCSDE WHERE TreeID IN (SELECT ID FROM h_ProjectCS WHERE dtTreeID=?)"), key);
    for (const char* sql : {"DELETE FROM h_ProjectQD WHERE TreeID=?", "DELETE FROM h_ProjectCS WHERE dtTreeID=?",
                            "DELETE FROM h_ProjectCSHZ WHERE dtTreeID=?", "DELETE FROM h_Project_CLBTZ WHERE TreeID=?",
                            "DELETE FROM h_Project_XXJ WHERE TreeID=?"})
        conn.execute(QString::fromLatin1(sql), key);
}

// The pointer is set only while collectWork runs a collector; that is why a call at another time
// has no effect.
void notePageProblem(const QString& page, const QString& reason)
{
    if (g_notes)
        g_notes->emplace_back(page, reason);
}

QString failureText(const std::vector<CollectFailure>& failures)
{
    QStringList lines{kPagesFailed};
    for (const CollectFailure& f : failures)
        lines << f.work + QStringLiteral("  ") + f.page + QStringLiteral(": ") + f.reason;
    return lines.join(QLatin1Char('\n'));
}

SummaryCollection::SummaryCollection(CollectionSource source)
    : m_source(std::move(source)), m_conn(std::make_unique<db::Connection>())
{
}

// Defined here because the header only forward-declares db::Connection, and unique_ptr needs the
// complete type to delete it.
SummaryCollection::~SummaryCollection() = default;

bool SummaryCollection::open()
{
    try {
        m_conn->open(databasePath());
        return true;
    } catch (const std::exception&) {
        m_conn->close();
        return false;
    }
}

void SummaryCollection::close()
{
    m_conn->close();
}

bool SummaryCollection::isOpen() const
{
    return m_conn->isOpen();
}

void SummaryCollection::progress(int value, int maximum, const QString& caption)
{
    if (m_source.progress)
        m_source.progress(value, maximum, caption);
}

void SummaryCollection::hideProgress()
{
    if (m_source.hideProgress)
        m_source.hideProgress();
}

// Silent when no failure is recorded, even if a head is given. A refresh that only passed over
// left-out works therefore returns false without a message here.
void SummaryCollection::tellFailures(const QString& head)
{
    if (m_failures.empty())
        return;
    QString text = failureText(m_failures);
    if (!head.isEmpty())
        text = head + QLatin1Char('\n') + text;
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Warning, kSummaryCaption);
}

BuildResult SummaryCollection::InitSummaryDb()
{
    m_failures.clear();
    const QString templateFile = summaryTemplatePath();
    // Checked before the connection is closed, so a missing template leaves an open database open.
    if (!QFileInfo(templateFile).isFile()) {
        ui::MsgBox(kMissingTemplate + QLatin1Char('\n') + QDir::toNativeSeparators(templateFile), ui::Buttons::Ok,
                   ui::Icon::Critical, kSummaryCaption);
        return BuildResult::MissingTemplate;
    }
    // The same connection object serves the build, so it must let go of the previous database
    // first.
    close();
    const QString target = databasePath();
    DatabaseBuild build(target);
    // The common way out of a failed build: the connection leaves the unfinished file, the
    // progress panel goes before the message appears, and the previous database is opened again if
    // there is one.
    const auto fail = [&](const QString& reason) {
        m_conn->close();
        hideProgress();
        ui::MsgBox(kBuildFailed + QLatin1Char('\n') + reason, ui::Buttons::Ok, ui::Icon::Critical, kSummaryCaption);
        if (QFileInfo(target).isFile())
            open();
        return BuildResult::Failed;
    };
    try {
        QString error;
        if (!build.start(*m_conn, &error))
            return fail(error);
        // The keys' indexes are made once over the full tables rather than kept up row by row.
        QStringList indexes;
        QStringList names;
        {
            // The sql column is NULL for the indexes SQLite makes itself for UNIQUE and PRIMARY
            // KEY constraints; those cannot be dropped and are left out. Names and statements are
            // copied to lists and the recordset ends with this block, so sqlite_master is not
            // being read while indexes are dropped.
            db::Recordset rs = m_conn->query(
                QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL"));
            for (; !rs.eof(); rs.moveNext()) {
                names << rs.text(0);
                indexes << rs.text(1);
            }
        }
        for (const QString& name : names)
            m_conn->execute(QStringLiteral("DROP INDEX ") + name);
        collectAll();
        // Runs after all works are in, because the sums read the unit works' own totals.
        rollUpTotals();
        // A unique index among these would reject duplicate keys only now, and the whole build
        // would fail with it.
        for (const QString& sql : indexes)
            m_conn->execute(sql);
        // The version mark last: a database without it is never taken as current.
        writeVersion();
        if (!build.finish(*m_conn, &error))
            return fail(error);
    } catch (const std::exception& e) {
        return fail(messageOf(e));
    }
    open();
    tellFailures(QString());
    return BuildResult::Built;
}

// Each row takes its parent from the latest row of the level above, so the index must list a
// parent before its children. Storage failures and CollectionStopped are not caught here; they end
// the build in InitSummaryDb.
void SummaryCollection::collectAll()
{
    const grid::GridModel& index = *m_source.index;
    const ProjectRange& range = m_source.range;
    db::Connection& conn = *m_conn;
    // The highest step, not the number of rows: rows 5 to 9 give a maximum of 4 and steps 0 to 4.
    const int maximum = range.last - range.first;
    progress(0, maximum, kCollectCaption);
    qint32 projectId = 0;
    qint32 singleId = 0;
    for (int row = range.first; row <= range.last; ++row) {
        progress(row - range.first, maximum, kCollectCaption);
        const QString level = index.text(row, IndexCol::Level).trimmed();
        const QString path = index.text(row, IndexCol::Path);
        const QString key = RelativeKey(path, range.projectFolder);
        if (level == QStringLiteral("1")) {
            projectId = insertOrgRow(conn, index, row, 0, -1, key, true);
        } else if (level == QStringLiteral("2")) {
            singleId = insertOrgRow(conn, index, row, 1, projectId, key, true);
        } else if (level == QStringLiteral("3")) {
            // The h_ProjectOrg row, the stamp and the page rows of a work are committed together;
            // collectWork opens a further transaction per page inside this one.
            db::Transaction work(conn);
            const qint32 id = insertOrgRow(conn, index, row, 2, singleId, key, true);
            if (m_source.saved.isLeftOut(path)) {
                // Collected at the next opening, once it is saved.
                conn.execute(QStringLiteral("UPDATE h_ProjectOrg SET IsChange=1 WHERE ID=?"), {id});
                // The continue skips the commit at the end of the branch, so the row and its mark
                // need their own.
                work.commit();
                continue;
            }
            // The stamp of the file as it is before it is read: a save meanwhile is found next time.
            // A file that cannot be unpacked keeps its stamp too, and is tried again once it changes.
            writeStamp(conn, id, stampOf(path));
            if (unpackForCollection(m_source, path)) {
                const QString folder = m_source.scratchFolder + QLatin1Char('/') + index.text(row, IndexCol::Name);
                // The result can be ignored: with false as the last argument collectWork keeps the
                // pages that succeeded and marks the work itself if one failed.
                collectWork(folder, path, id, index.text(row, IndexCol::Name), false);
            }
            work.commit();
        }
    }
    hideProgress();
}

void SummaryCollection::writeVersion()
{
    writeVersionMark(*m_conn, kSummaryVersion);
}

// With undoWholeWork the first failure returns false at once and the caller must drop its
// transaction. Without it each failing page is undone alone, the others are kept, and the work is
// marked for another try. The caller holds the surrounding transaction in both cases.
bool SummaryCollection::collectWork(const QString& folder, const QString& file, qint32 id, const QString& title,
                                    bool undoWholeWork)
{
    db::Connection& conn = *m_conn;
    bool allDone = true;
    // A unit work saved without its resource analysis (by an older version, never saved since)
    // has no materials to collect: its materials are refused by name, as the packages refuse it,
    // and it stays marked until it is saved again.
    const bool analysisMissing = editor::SavedAnalysisMissing(folder, m_source.mode == CollectMode::Norm, editor::AnalysisPart::MaterialsPage);
    const auto& list = collectors();
    for (size_t k = 0; k < list.size(); ++k) {
        const Collector& c = list[k];
        std::vector<std::pair<QString, QString>> notes;
        // The pointer leads to a local vector, so both the normal path and the handler reset it
        // before the vector goes out of scope.
        g_notes = &notes;
        try {
            db::Transaction page(conn);
            // Thrown inside the try so that the refusal is recorded like any other failed page;
            // the other collectors still run in a build.
            if (analysisMissing && c.collect == &CollectMaterials)
                throw PageError(UnitWorkFiles::GCCJ,
                                editor::MissingAnalysisText(storage::UnitWorkLabelOfFile(file, m_source.range.projectFolder)));
            c.collect(folder, id, conn, m_source.mode);
            page.commit();
            g_notes = nullptr;
            // Notes join the failure list but leave allDone alone: the page's rows stay and the
            // work is not marked changed. Notes of a collector that then throws are dropped.
            for (const auto& [pageName, reason] : notes)
                m_failures.push_back({title, pageName, reason});
        } catch (const std::exception& e) {
            g_notes = nullptr;
            // A full disk or lack of memory would hit the following pages too, so it is passed up
            // instead of being recorded against this page.
            if (isStorageFailure(e))
                throw;
            const auto* pageError = dynamic_cast<const PageError*>(&e);
            m_failures.push_back({title, pageError ? pageError->page() : QString::fromLatin1(c.pages), messageOf(e)});
            allDone = false;
            if (undoWholeWork)
                return false;
        }
        // A refresh has used the first 50 steps for finding and unpacking. With eight collectors
        // the first one ends at 50 + 6 = 56, the fourth at 75 and the last at 100.
        if (undoWholeWork)
            progress(50 + int(50 * (k + 1) / list.size()), 100, kUpdateCaption);
    }
    // The unit work's total is the one its fee sheet ends with, as the fee rows just collected.
    try {
        const int spec = static_cast<int>(BillSpec::Spec2003);
        const double total = measures::readUnitWorkTotal(folder, m_source.mode == CollectMode::Norm, spec).total;
        conn.execute(QStringLiteral("UPDATE h_ProjectOrg SET Sum_ZJ=? WHERE ID=?"), {total, id});
    } catch (const std::exception& e) {
        // A fee sheet that could not be read is told once, by its collector.
        if (allDone)
            m_failures.push_back({title, QStringLiteral("FY, TotalFY"), messageOf(e)});
        if (undoWholeWork)
            return false;
        allDone = false;
    }
    // A work whose pages are not all in the database is collected again at the next opening.
    if (!allDone)
        conn.execute(QStringLiteral("UPDATE h_ProjectOrg SET IsChange=1 WHERE ID=?"), {id});
    // A refresh gets here only with true, since each of its failures has already returned.
    return allDone;
}

// TOTAL gives 0 rather than NULL for a folder without unit works. With works of 100 and 250 in a
// folder and one of 40 directly in the project, the folder gets 350 and the project 390.
void SummaryCollection::rollUpTotals()
{
    // A folder's total is the sum of its unit works' (a unit work directly in the project counts
    // for the project only).
    m_conn->execute(QStringLiteral("UPDATE h_ProjectOrg SET Sum_ZJ=(SELECT TOTAL(u.Sum_ZJ) FROM h_ProjectOrg u"
                                   " WHERE u.bStatus=2 AND u.TreeID=h_ProjectOrg.ID) WHERE bStatus=1"));
    // Adds the unit works and not the folders, so nothing is counted twice.
    m_conn->execute(QStringLiteral("UPDATE h_ProjectOrg SET Sum_ZJ=(SELECT TOTAL(u.Sum_ZJ) FROM h_ProjectOrg u WHERE u.bStatus=2)"
                                   " WHERE bStatus=0"));
}

// Compares index rows and stored rows pairwise, which relies on collectAll having inserted them in
// index order so that ascending IDs follow the index. On a result of 1, changedKeys may already
// hold keys found before the mismatch.
int SummaryCollection::DetectChanges(const std::function<void(const QString&)>& saveOpenWork, QStringList* changedKeys)
{
    struct OrgRow {
        qint32 id;
        QString key;
    };
    // Read first and let go: an open recordset would keep the editors' saves from marking.
    std::vector<OrgRow> rows;
    {
        db::Recordset rs = m_conn->query(QStringLiteral("select ID, OppPath from h_ProjectOrg order by ID"));
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({rowId(rs.integer(0)), rs.text(1)});
    }
    // Without even a project row there is nothing to compare, and the answer is a mismatch.
    if (rows.empty())
        return 1;
    const grid::GridModel& index = *m_source.index;
    const ProjectRange& range = m_source.range;
    int result = 0;
    size_t next = 1;  // past the project row
    for (int row = range.first + 1; row <= range.last; ++row, ++next) {
        const QString path = index.text(row, IndexCol::Path);
        // Must come before the mark and the stamp are read, so that a change saved just now is
        // seen in this pass.
        if (saveOpenWork && index.text(row, IndexCol::Level).trimmed() == QStringLiteral("3"))
            saveOpenWork(path);
        const QString key = RelativeKey(path, range.projectFolder);
        if (next >= rows.size() || rows[next].key != key)
            return 1;
        db::Recordset mark = m_conn->query(QStringLiteral("select IsChange from h_ProjectOrg where ID=?"), {rows[next].id});
        bool changed = !mark.eof() && mark.value(0).toLongLong() != 0;
        // Closed before the update below and before the next round's save.
        mark.close();
        // The file itself tells a change that no mark tells: a road that saved it without marking.
        if (!changed && index.text(row, IndexCol::Level).trimmed() == QStringLiteral("3")
            && storedStamp(*m_conn, rows[next].id) != stampOf(path)) {
            m_conn->execute(QStringLiteral("UPDATE h_ProjectOrg SET IsChange=1 WHERE ID=?"), {rows[next].id});
            changed = true;
        }
        if (changed) {
            if (changedKeys)
                *changedKeys << key;
            // The walk goes on after a change, because a later structural mismatch still has to
            // turn the answer into 1.
            result = 2;
        }
    }
    // Rows left over belong to works taken out of the project since the collection.
    if (next < rows.size())
        return 1;
    return result;
}

bool SummaryCollection::UpdateChangedWorks(QStringList* refreshedKeys)
{
    m_failures.clear();
    std::vector<std::pair<qint32, QString>> marked;
    bool allDone = true;
    try {
        {
            // The list is read completely first, since UpdateOneWork changes the marks this query
            // selects by.
            db::Recordset rs = m_conn->query(QStringLiteral("SELECT ID, OppPath FROM h_ProjectOrg WHERE IsChange<>0 ORDER BY ID"));
            for (; !rs.eof(); rs.moveNext())
                marked.emplace_back(rowId(rs.integer(0)), rs.text(1));
        }
        for (const auto& [id, key] : marked) {
            // A unit work left out keeps its rows and its mark until it is saved.
            if (m_source.saved.isLeftOut(pathOfKey(key, m_source.range.projectFolder))) {
                // The work is still out of date, so the run as a whole must not report success.
                allDone = false;
                continue;
            }
            // A false result does not stop the loop; the remaining marked works are still tried.
            if (UpdateOneWork(id)) {
                if (refreshedKeys)
                    *refreshedKeys << key;
            } else {
                allDone = false;
            }
        }
        // Project and folder sums are renewed once after the loop, as UpdateOneWork changes only
        // the unit work's own total.
        if (!marked.empty())
            rollUpTotals();
    } catch (const std::exception& e) {
        hideProgress();
        ui::MsgBox(kUpdateError + QLatin1Char('\n') + messageOf(e), ui::Buttons::Ok, ui::Icon::Critical, kSummaryCaption);
        return false;
    }
    tellFailures(allDone ? QString() : kUpdateError);
    return allDone;
}

// Adds to the failure list without clearing it, so failures of several works gather over one run.
// It leaves the project and folder sums to the caller.
bool SummaryCollection::UpdateOneWork(qint32 id)
{
    db::Connection& conn = *m_conn;
    QString title;
    QString key;
    {
        db::Recordset rs = conn.query(QStringLiteral("select Title, OppPath from h_ProjectOrg where ID=?"), {id});
        if (rs.eof())
            return false;
        title = rs.text(0);
        key = rs.text(1);
    }
    const grid::GridModel& index = *m_source.index;
    const ProjectRange& range = m_source.range;
    const QString path = pathOfKey(key, range.projectFolder);
    progress(0, 100, QStringLiteral("正在搜集'") + title + QStringLiteral("'所用信息，请稍后"));
    int found = -1;
    // Stops at the first match. The index path is cleaned before the comparison, so doubled
    // separators or dot segments do not hide the row.
    for (int row = range.first; row <= range.last && found < 0; ++row)
        if (QDir::cleanPath(index.text(row, IndexCol::Path)) == path && index.text(row, IndexCol::Level).trimmed() == QStringLiteral("3"))
            found = row;
    if (found < 0) {
        hideProgress();
        ui::MsgBox(kWorkNotFound, ui::Buttons::Ok, ui::Icon::Warning, kSummaryCaption);
        return false;
    }
    progress(20, 100, QStringLiteral("正在搜集'") + title + QStringLiteral("'所用信息，请稍后"));
    const QString file = index.text(found, IndexCol::Path);
    // Taken before unpacking: if the file is saved during the refresh, the older stamp is stored
    // and DetectChanges finds the difference next time.
    const FileStamp stamp = stampOf(file);
    bool unpacked = false;
    try {
        unpacked = unpackForCollection(m_source, file);
    } catch (const CollectionStopped& stopped) {
        // Handled here and not passed up, so that one work that cannot be written out does not end
        // the refresh of the others.
        hideProgress();
        ui::MsgBox(kUpdateError + QLatin1Char('\n') + stopped.reason(), ui::Buttons::Ok, ui::Icon::Critical, kSummaryCaption);
        return false;
    }
    if (!unpacked) {
        hideProgress();
        return false;
    }
    progress(50, 100, kUpdateCaption);
    // One transaction: a work that fails keeps its earlier rows and its mark.
    try {
        db::Transaction work(conn);
        purgeUnitWork(conn, id, m_source.mode);
        // Puts the row's figures back to their starting values while ID, title, parent and key
        // stay as they are. The total taken from the index is provisional; collectWork replaces it
        // with the one read from the fee sheet.
        conn.execute(QStringLiteral("UPDATE h_ProjectOrg SET pbID=-1, Code=0, CorpCode=-1, qdKind=0, bStatus=2, Kind=2,"
                                    " dAreas=?, BZSM_zb=' ', BZSM_tb=' ', Sum_ZJ=?, Sum_qdxm=0, Sum_csxm=0, Sum_qtxm=0,"
                                    " Sum_GF=0, Sum_SJ=0, ScoreSum=0, ChargeFileName='0', kzCost=0, Remark=' ' WHERE ID=?"),
                     {cellNumber(index.text(found, IndexCol::Area)), cellNumber(index.text(found, IndexCol::Cost)), id});
        const QString folder = m_source.scratchFolder + QLatin1Char('/') + index.text(found, IndexCol::Name);
        // Returning leaves the transaction uncommitted, which also takes back the purge and the
        // reset above.
        if (!collectWork(folder, file, id, title, true)) {
            hideProgress();
            return false;
        }
        // Mark and stamp change in the same commit as the new rows, so a work never counts as
        // current while its old rows are still there.
        conn.execute(QStringLiteral("UPDATE h_ProjectOrg SET IsChange=0 WHERE ID=?"), {id});
        writeStamp(conn, id, stamp);
        work.commit();
    } catch (const std::exception& e) {
        // The page stays empty because errors caught here, such as one from the purge, are not
        // tied to a page.
        m_failures.push_back({title, QString(), messageOf(e)});
        hideProgress();
        return false;
    }
    progress(100, 100, kUpdateCaption);
    hideProgress();
    return true;
}

}  // namespace summary

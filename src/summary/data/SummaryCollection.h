#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "storage/SavedUnitWorks.h"
#include "storage/UnitWorkFile.h"
#include "summary/data/SummaryDatabase.h"

namespace db {
class Connection;
}

namespace summary {

// How the unit works of the project are priced: the walks of some pages differ.
enum class CollectMode { Norm, Bill };

// A page that cannot be collected: the collector throws it (any other exception is taken the
// same way, named by the collector's pages).
class PageError : public std::runtime_error {
public:
    PageError(QString page, const QString& reason)
        : std::runtime_error(reason.toStdString()), m_page(std::move(page)), m_reason(reason) {}
    const QString& page() const { return m_page; }
    const QString& reason() const { return m_reason; }

private:
    QString m_page;
    QString m_reason;
};

// A page collector: reads its pages from the folder of one unpacked unit work and appends rows
// keyed by the ID of the unit work's h_ProjectOrg row. It only adds rows (the refresh deletes a
// work's rows before it collects the work again) and throws on the first failure; the run
// undoes what the failing collector wrote and goes on with the next.
using CollectorFunction = void (*)(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode mode);

struct Collector {
    const char* name;   // CollectBillItems, ...
    const char* pages;  // the pages it reads, for messages ("FB, FB_FX")
    CollectorFunction collect;
};

// The collectors in the order the run calls them: the bill items (FB), then the measure
// summary, measures, other items, materials, material adjustments, information prices and the
// fee sheets as they are added.
const std::vector<Collector>& collectors();

// The tables a unit work's rows are deleted from before it is collected again, in the order of
// deletion; each statement takes the unit work's ID as its one parameter (the detail tables keyed
// by their parent rows are deleted through them).
void purgeUnitWork(db::Connection& conn, qint32 unitWorkId, CollectMode mode);

// A page that a collector passes over although the unit work should have it (a fee sheet of a
// fee class in use, a page without the columns read): named in the message at the end of the
// run, without undoing what the collector wrote. Outside a run it does nothing.
void notePageProblem(const QString& page, const QString& reason);

// One page that could not be collected, for the message at the end of a run.
struct CollectFailure {
    QString work;    // the unit work's title (index column Name)
    QString page;    // the page or pages
    QString reason;
};
// The end message: kPagesFailed and one line per failure ("work  page: reason").
QString failureText(const std::vector<CollectFailure>& failures);

// What the collection run is given: the project index grid and the project's rows in it, the
// pricing mode, the scratch folder with the functions that empty it and unpack a unit-work file
// into it (modMDI::UnpackPrjFile: a damaged file is Damaged, a sound one that could not be
// written out Failed with the cause; `pages` the pages the run reads, every page when empty),
// and the progress panel.
struct CollectionSource {
    const grid::GridModel* index = nullptr;
    ProjectRange range;
    CollectMode mode = CollectMode::Bill;
    QString scratchFolder;                                                     // MVemp
    std::function<void()> resetScratch;                                        // empties it
    std::function<UnitWorkFile::Result(const QString& file, const QString& target, const QStringList& pages)> unpack;
    std::function<void(int value, int maximum, const QString& caption)> progress;
    std::function<void()> hideProgress;
    // The unit works the run must not read (open with changes the user chose not to save): a
    // build gives them their rows without pages, marked changed; a refresh passes them over.
    storage::SavedWorksCheck saved;
};

// A unit work that could not be written out of its sound file, or a summary database that could
// not be written (no room, no right to write, a file-size limit): the run stops with the cause, and
// a build keeps the previous database as it was.
class CollectionStopped : public std::runtime_error {
public:
    explicit CollectionStopped(const QString& reason) : std::runtime_error(reason.toStdString()), m_reason(reason) {}
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

// Unpacks a unit-work file of the run into the scratch folder (emptied first): the pages named,
// every page when none is. True when it came out; false after telling kDamagedWork with its path
// for a damaged or missing file (the work then keeps its row without page rows);
// CollectionStopped when the file is sound but could not be written out.
bool unpackForCollection(const CollectionSource& source, const QString& file, const QStringList& pages = {});

// Whether a database failure is one of the disk or the machine (full, read-only, an input or output
// error, no memory) rather than of a page: the run cannot go on.
bool isStorageFailure(const std::exception& e);

// The result of a full build.
enum class BuildResult {
    Built,            // XMHZ.hz is the new database (some pages may have failed: see failures())
    MissingTemplate,  // told with its path; nothing deleted or written
    Failed,           // told with the reason; the previous XMHZ.hz (or none) is left as it was
};

// The summary database of one project and the runs over it. The connection is the window's
// SummaryConn: open between the runs, closed by close().
class SummaryCollection {
public:
    explicit SummaryCollection(CollectionSource source);
    ~SummaryCollection();
    SummaryCollection(const SummaryCollection&) = delete;
    SummaryCollection& operator=(const SummaryCollection&) = delete;

    const CollectionSource& source() const { return m_source; }
    QString databasePath() const { return summaryDbPath(m_source.range.projectFolder); }
    db::Connection& connection() { return *m_conn; }

    // OpenSummaryDb: false (no message) when the file cannot be opened; the connection is then
    // closed.
    bool open();
    // CloseSummaryDb.
    void close();
    bool isOpen() const;

    // InitSummaryDb with CollectAllWorks: builds the database afresh into a temporary file beside
    // XMHZ.hz from the template, writes one h_ProjectOrg row per index row of the project and
    // collects every unit work, each in one transaction, writes Version "2.1" last and renames
    // the file over XMHZ.hz; then opens it. A damaged unit-work file is told and keeps its row
    // without page rows; a page that fails leaves the work marked changed and is told once at the
    // end. A unit work that cannot be written out of its sound file, or a summary database that
    // cannot be written, fails the build with the cause and keeps the previous XMHZ.hz. Each unit
    // work's total (Sum_ZJ) is the one its collected fee sheet ends with, and a folder's the sum of
    // its unit works'; each file's stamp is kept.
    BuildResult InitSummaryDb();

    // DetectChanges: 1 when the project's structure no longer matches h_ProjectOrg (a key that
    // differs, rows missing or left over), 2 when it matches and some unit works are marked
    // changed, 0 otherwise. A unit work whose file differs from the stamp kept at its collection
    // (or that has none) is marked changed here, whether or not the road that saved it marked it.
    // Before it reads a unit work's mark it has `saveOpenWork` save the unit work when an editor
    // holds it open (no recordset is open meanwhile). `changedKeys` receives the keys of the
    // marked unit works.
    int DetectChanges(const std::function<void(const QString& unitWorkFile)>& saveOpenWork,
                      QStringList* changedKeys = nullptr);

    // UpdateChangedWorks: collects again every unit work marked changed, each in one
    // transaction: its rows are deleted, its h_ProjectOrg row rewritten from the index, every
    // collector run, its mark cleared. A work that fails keeps its earlier rows and its mark;
    // the failures are told once at the end. `refreshedKeys` receives the keys of the works
    // done. True when every marked work was refreshed.
    bool UpdateChangedWorks(QStringList* refreshedKeys = nullptr);
    // UpdateOneWork: the refresh of one unit work; false after its message (index row not
    // found, file damaged) or when a page fails (recorded in failures()).
    bool UpdateOneWork(qint32 id);

    // The pages that failed in the last run.
    const std::vector<CollectFailure>& failures() const { return m_failures; }

private:
    void collectAll();
    void writeVersion();
    bool collectWork(const QString& folder, const QString& file, qint32 id, const QString& title, bool undoWholeWork);
    void rollUpTotals();
    void progress(int value, int maximum, const QString& caption);
    void hideProgress();
    void tellFailures(const QString& head);

    CollectionSource m_source;
    std::unique_ptr<db::Connection> m_conn;
    std::vector<CollectFailure> m_failures;
};

}  // namespace summary

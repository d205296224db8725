// The bill library manager over a generated library of 20,000 bill items (with their systems,
// chapters and sections; one section holds 998 items) and 100,000 norm references: opening it
// (the connections and the outline read into its grid), a name search that finds nothing (the
// whole outline scanned) and adding an item to the section of 998 items (its number, the insert in
// its transaction and the outline read again, as the window does). Each iteration also times, in
// the same run and the same way, a plain SELECT of the outline's rows read and dropped (the
// floor); x_floor is the work's time over the floor's.
//
//   bench_bill_manager --benchmark_min_time=1
#include "BenchFloors.h"
#include "DbFloors.h"
#include "libraries/bill/BillManager.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The full section takes 998 of these and the others 25 each, so the last section gets only the 2
// that remain. That makes 2 systems, 39 chapters and 762 sections, or 20,803 Bill rows.
constexpr int kBills = 20000;
constexpr int kRefsPerBill = 5;  // 100,000 references
// The next free number is then 999, the last that fits the three-digit item part of a code.
constexpr int kFullSectionItems = 998;

// Holds no connection: the benchmarks open the file themselves, and the folder lasts until the
// static library is destroyed at exit.
struct Library {
    QTemporaryDir dir;
    QString full;  // the section of 998 items
};

// Generates the file once per process and closes its own connection on return. The benchmarks
// share this file, so one that changes it must put it back.
Library& library()
{
    static std::unique_ptr<Library> lib;
    if (lib)
        return *lib;
    lib = std::make_unique<Library>();
    db::Connection c;
    c.open(lib->dir.filePath(QStringLiteral("BillMain.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
    for (const char* suffix : {"", "_2"}) {
        const QString s = QString::fromLatin1(suffix);
        // A single arg(s) replaces every %1 in the script, so table, index and column list stay in
        // step for each suffix. The inserts below go to Bill and WorkDM; the _2 tables get no
        // rows.
        c.executeScript(QStringLiteral(
            "CREATE TABLE Bill%1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT COLLATE NOCASE, Name TEXT COLLATE NOCASE, "
            "Unit TEXT COLLATE NOCASE, BeWrite TEXT, Rule INTEGER, Ruler TEXT, GradeKind INTEGER, GradeCodeNum INTEGER, "
            "Kind INTEGER);"
            "CREATE INDEX Bill%1_Code ON Bill%1 (Code);"
            "CREATE TABLE WorkDM%1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, BillID INTEGER, WorkID INTEGER, WorkOrder INTEGER,"
            " DMID TEXT);"
            "CREATE INDEX WorkDM%1_BillID ON WorkDM%1 (BillID);"
            "CREATE TABLE BillWork%1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, Work TEXT);"
            "CREATE TABLE BillWrite%1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, BeWrite TEXT, bak INTEGER);")
                            .arg(s));
    }
    c.executeScript(QStringLiteral("CREATE TABLE DM (System TEXT, DECode TEXT, Name TEXT);"));
    // Groups the whole generation into one commit, as a commit per insert would dominate the
    // setup.
    db::Transaction t(c);
    int bills = 0;
    // The database assigns the ID here, so it must be read straight after the insert, before a
    // WorkDM insert replaces the last id.
    const auto add = [&](const QString& code, const QString& name, int grade) {
        c.execute(QStringLiteral("INSERT INTO Bill (Code, Name, Unit, BeWrite, Rule, GradeKind, Kind) VALUES (?, ?, 'm3', '1;2', 0, ?, NULL)"),
                  {code, name, grade});
        return c.lastInsertId();
    };
    // Uses bills for the name and the references before raising it, so items count from 0 in both,
    // while number is the position within the section and goes into the code.
    const auto addItem = [&](const QString& section, int number) {
        const qlonglong bill = add(section + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')),
                                   QStringLiteral("清单项目 %1").arg(bills), 3);
        QStringList refs;
        for (int r = 0; r < kRefsPerBill; ++r)
            refs << QStringLiteral("A%1-%2-%3").arg(1 + bills % 20).arg(1 + r).arg(1 + (bills * 7 + r) % 90);
        c.execute(QStringLiteral("INSERT INTO WorkDM (BillID, WorkID, WorkOrder, DMID) VALUES (?, 1, 1, ?)"),
                  {bill, refs.mid(0, 2).join(u';')});
        c.execute(QStringLiteral("INSERT INTO WorkDM (BillID, WorkID, WorkOrder, DMID) VALUES (?, 2, 2, ?)"),
                  {bill, refs.mid(2).join(u';')});
        ++bills;
    };
    // The first section holds 998 items; the rest 25 each.
    for (int sys = 1; bills < kBills; ++sys) {
        const QString s = QStringLiteral("%1").arg(sys, 2, 10, QLatin1Char('0'));
        add(s, QStringLiteral("系统%1").arg(sys), 0);
        for (int ch = 1; ch <= 20 && bills < kBills; ++ch) {
            const QString chart = s + QStringLiteral("%1").arg(ch, 2, 10, QLatin1Char('0'));
            add(chart, QStringLiteral("章%1").arg(ch), 1);
            for (int sec = 1; sec <= 20 && bills < kBills; ++sec) {
                const QString section = chart + QStringLiteral("%1").arg(sec, 2, 10, QLatin1Char('0'));
                add(section, QStringLiteral("节%1").arg(sec), 2);
                // The size must be chosen before full is set: an empty full marks the first
                // section, 010101, and setting it earlier would give that section 25 items too.
                const int items = lib->full.isEmpty() ? kFullSectionItems : 25;
                if (lib->full.isEmpty())
                    lib->full = section;
                for (int item = 1; item <= items && bills < kBills; ++item)
                    addItem(section, item);
            }
        }
    }
    t.commit();
    return *lib;
}

using benchfloors::readAll;

const QString kOutlineSql = QStringLiteral("SELECT ID, Code, Name, Unit, BeWrite, Rule, GradeKind, Kind FROM Bill ORDER BY Code");

// Expects sums over all iterations; kAvgIterations turns the two times into means, and the ratio
// of the sums is already independent of the iteration count.
void report(benchmark::State& state, double work, double floor)
{
    state.counters["work_ms"] = benchmark::Counter(work, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floor > 0 ? work / floor : 0;
}

// Passes the folder, not the database file, and generates the library first if this is the
// earliest call.
billmgr::BillLibraryManager::Inputs inputs()
{
    return {library().dir.path(), QString()};
}

void BM_OpenManager(benchmark::State& state)
{
    library();
    // The floor needs its own connection, because the manager is already gone when the floor is
    // read. It is opened outside the loop, so the floor holds the SELECT alone.
    db::Connection floorConn;
    floorConn.open(library().dir.filePath(QStringLiteral("BillMain.mdb")));
    double work = 0, floor = 0;
    for (auto _ : state) {
        // Closing the manager and dropping its grid are not part of opening it.
        auto manager = std::make_unique<billmgr::BillLibraryManager>(inputs());
        // Both objects live on the heap so that they can be destroyed at a chosen point inside the
        // iteration. They are constructed before the clock is read, so work starts at open().
        auto outline = std::make_unique<grid::GridModel>();
        double start = benchfloors::threadCpuMs();
        manager->open();
        billmgr::BillLibraryManager::InitOutlineGrid(*outline);
        manager->FillBillToVsg(*outline);
        work += benchfloors::threadCpuMs() - start;
        benchmark::DoNotOptimize(outline->rows());
        // The pause affects only the benchmark's own iteration time; work has already been added
        // up and floor has not started.
        state.PauseTiming();
        outline.reset();
        manager.reset();
        state.ResumeTiming();
        start = benchfloors::threadCpuMs();
        benchmark::DoNotOptimize(readAll(floorConn, kOutlineSql));
        floor += benchfloors::threadCpuMs() - start;
    }
    report(state, work, floor);
}

void BM_NameSearchWithoutAHit(benchmark::State& state)
{
    billmgr::BillLibraryManager manager(inputs());
    manager.open();
    grid::GridModel outline;
    billmgr::BillLibraryManager::InitOutlineGrid(outline);
    // One fill serves all iterations, since the search is given the grid and the name and nothing
    // else.
    manager.FillBillToVsg(outline);
    double work = 0, floor = 0;
    for (auto _ : state) {
        double start = benchfloors::threadCpuMs();
        const int row = billmgr::BillLibraryManager::FindName(outline, QStringLiteral("没有的名称"));
        work += benchfloors::threadCpuMs() - start;
        if (row >= 0)
            state.SkipWithError("found a name that is not there");
        // The floor is still the outline SELECT, not a bare grid scan, so x_floor compares the
        // search with one read of the same rows from the database.
        start = benchfloors::threadCpuMs();
        benchmark::DoNotOptimize(readAll(manager.library(), kOutlineSql));
        floor += benchfloors::threadCpuMs() - start;
    }
    report(state, work, floor);
}

// Each iteration adds one item and removes it again, so every AddBill meets the same 998 items.
void BM_AddItemToASectionOf998(benchmark::State& state)
{
    ui::RecordingResponder boxes;
    billmgr::BillLibraryManager manager(inputs());
    manager.open();
    // The grid is kept between iterations: the first fill finds it without outline rows, and later
    // ones replace the rows of the fill before.
    grid::GridModel outline;
    billmgr::BillLibraryManager::InitOutlineGrid(outline);
    double work = 0, floor = 0;
    for (auto _ : state) {
        double start = benchfloors::threadCpuMs();
        const auto added = manager.AddBill(library().full);
        manager.FillBillToVsg(outline);
        work += benchfloors::threadCpuMs() - start;
        // For section 010101 the expected code is 010101999. Another code would mean that the
        // section did not hold its 998 items or was numbered differently, and the timing would
        // describe another case.
        if (added.code != library().full + QStringLiteral("999"))
            state.SkipWithError("the new item is not number 999");
        start = benchfloors::threadCpuMs();
        // Read before the new item is deleted, so the floor covers the same rows as the refill,
        // the added one included.
        benchmark::DoNotOptimize(readAll(manager.library(), kOutlineSql));
        floor += benchfloors::threadCpuMs() - start;
        state.PauseTiming();
        // Without this the next iteration would find number 999 taken, and later runs on the
        // shared file would see a longer outline. The delete goes by id, since AUTOINCREMENT gives
        // each added row a new one.
        manager.library().execute(QStringLiteral("DELETE FROM Bill WHERE ID=?"), {qlonglong(added.id)});
        state.ResumeTiming();
    }
    report(state, work, floor);
}

}  // namespace

// Compare runs by the counters: the time column also contains the floor's SELECT, though not the
// paused teardown and delete.
BENCHMARK(BM_OpenManager)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSearchWithoutAHit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddItemToASectionOf998)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

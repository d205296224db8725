// The bill guide and the reverse lookup over a generated bill library of 20,000 bill items (with
// their systems, chapters and sections) and 100,000 norm references in their work contents: the
// outline fill (lookup::FillBilltoVsf), a name search that finds nothing (the whole outline
// scanned) and a reverse lookup of a bare norm code (lookup::FindBillsOfNorm). Each iteration
// also times, in the same run and the same way, a plain SELECT of the same rows read and dropped
// (the floor); x_floor is the work's time over the floor's.
//
//   bench_bill_guides --benchmark_min_time=1
#include "BenchFloors.h"
#include "DbFloors.h"
#include "editor/lookup/BillGuide.h"
#include "editor/lookup/BillsOfNorm.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 20 chapters of 20 sections of 25 items make 10,000 items a system, so 20,000 items take 2
// systems, 40 chapters and 800 sections, and Bill ends with 20,842 rows.
constexpr int kBills = 20000;
constexpr int kRefsPerBill = 5;  // 100,000 references

// The member order matters: conn is destroyed before dir, so the database is closed before its
// folder is removed.
struct Library {
    QTemporaryDir dir;
    db::Connection conn;
};

// Builds the library on the first call and hands out the same open connection afterwards, so the
// benchmarks and their repeated runs share one database. Callers fetch it before their timing
// loop, which keeps the generation out of the measured time.
db::Connection& library()
{
    static std::unique_ptr<Library> lib;
    if (lib)
        return lib->conn;
    lib = std::make_unique<Library>();
    db::Connection& c = lib->conn;
    c.open(lib->dir.filePath(QStringLiteral("BillMain.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
    // The view BillWorkDM puts ';' after each stored DMID text, the last one included. The first
    // item (ID 4, after its system, chapter and section) stores A1-1-1;A1-2-2 and
    // A1-3-3;A1-4-4;A1-5-5, and the view ends both with ';'. A pattern ending in ';' therefore
    // finds a code anywhere in the list without also matching a longer number such as 1-1-10.
    c.executeScript(QStringLiteral(
        "CREATE TABLE Bill (ID INTEGER PRIMARY KEY, Code TEXT COLLATE NOCASE, Name TEXT COLLATE NOCASE, "
        "Unit TEXT COLLATE NOCASE, BeWrite TEXT, GradeKind INTEGER);"
        "CREATE INDEX Bill_Code ON Bill (Code);"
        "CREATE TABLE WorkDM (ID INTEGER PRIMARY KEY, BillID INTEGER, WorkID INTEGER, WorkOrder INTEGER, DMID TEXT);"
        "CREATE INDEX WorkDM_BillID ON WorkDM (BillID);"
        "CREATE VIEW BillWorkDM AS SELECT BillID, group_concat(DMID || ';', '') AS DMID FROM (SELECT BillID, DMID "
        "FROM WorkDM WHERE DMID IS NOT NULL AND DMID <> '' ORDER BY BillID, WorkOrder, ID) GROUP BY BillID;"));
    // One transaction holds all 60,842 inserts; without it SQLite would commit each statement
    // separately and the setup would be far slower.
    db::Transaction t(c);
    int id = 0;
    int bills = 0;
    // IDs are assigned here and count rows of every grade, so the returned id can be stored as
    // WorkDM.BillID. The separate counter bills counts items only, because it is the loop limit.
    const auto add = [&](const QString& code, const QString& name, int grade) {
        c.execute(QStringLiteral("INSERT INTO Bill VALUES (?, ?, ?, 'm3', '1;2', ?)"), {++id, code, name, grade});
        return id;
    };
    // Zero-padded parts make a code begin with its parent's code: 01, 0101, 010101, 010101001.
    // Sorting by code thus puts a parent ahead of its children.
    for (int sys = 1; bills < kBills; ++sys) {
        const QString s = QStringLiteral("%1").arg(sys, 2, 10, QLatin1Char('0'));
        add(s, QStringLiteral("系统%1").arg(sys), 0);
        for (int ch = 1; ch <= 20 && bills < kBills; ++ch) {
            const QString chart = s + QStringLiteral("%1").arg(ch, 2, 10, QLatin1Char('0'));
            add(chart, QStringLiteral("章%1").arg(ch), 1);
            for (int sec = 1; sec <= 20 && bills < kBills; ++sec) {
                const QString section = chart + QStringLiteral("%1").arg(sec, 2, 10, QLatin1Char('0'));
                add(section, QStringLiteral("节%1").arg(sec), 2);
                for (int item = 1; item <= 25 && bills < kBills; ++item, ++bills) {
                    const int bill = add(section + QStringLiteral("%1").arg(item, 3, 10, QLatin1Char('0')),
                                         QStringLiteral("清单项目 %1").arg(bills), 3);
                    // Two work contents: two and three references.
                    QStringList refs;
                    // The norm numbers repeat, so several bills share one. Item 0 starts with
                    // A1-1-1; item 90 starts with A11-1-1, since 90 % 20 is 10 and 630 % 90 is 0.
                    for (int r = 0; r < kRefsPerBill; ++r)
                        refs << QStringLiteral("A%1-%2-%3").arg(1 + bills % 20).arg(1 + r).arg(1 + (bills * 7 + r) % 90);
                    c.execute(QStringLiteral("INSERT INTO WorkDM (BillID, WorkID, WorkOrder, DMID) VALUES (?, 1, 1, ?)"),
                              {bill, refs.mid(0, 2).join(u';')});
                    c.execute(QStringLiteral("INSERT INTO WorkDM (BillID, WorkID, WorkOrder, DMID) VALUES (?, 2, 2, ?)"),
                              {bill, refs.mid(2).join(u';')});
                }
            }
        }
    }
    t.commit();
    return c;
}

using benchfloors::readAll;

const QString kOutlineSql = QStringLiteral("select ID,code,name,unit,gradekind from Bill order by code");

// Takes totals over the whole run. The two times are divided by the iteration count, while the
// ratio needs no division: totals of 300 and 100 ms over 10 iterations give 30, 10 and an x_floor
// of 3. A floor of zero reports 0 instead of dividing by it.
void report(benchmark::State& state, double work, double floor)
{
    state.counters["work_ms"] = benchmark::Counter(work, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floor > 0 ? work / floor : 0;
}

void BM_OutlineFill(benchmark::State& state)
{
    db::Connection& conn = library();
    double work = 0, floor = 0;
    for (auto _ : state) {
        // A new grid each time, so every fill starts from an empty one; it is destroyed after both
        // measured intervals have ended.
        grid::GridModel outline;
        double start = benchfloors::threadCpuMs();
        lookup::FillBilltoVsf(outline, conn, 1);
        work += benchfloors::threadCpuMs() - start;
        benchmark::DoNotOptimize(outline.rows());
        start = benchfloors::threadCpuMs();
        benchmark::DoNotOptimize(readAll(conn, kOutlineSql));
        floor += benchfloors::threadCpuMs() - start;
    }
    report(state, work, floor);
}

void BM_NameSearchWithoutAHit(benchmark::State& state)
{
    db::Connection& conn = library();
    grid::GridModel outline;
    // Filled once outside the loop, because only the search is measured.
    lookup::FillBilltoVsf(outline, conn, 1);
    double work = 0, floor = 0;
    for (auto _ : state) {
        // A fresh state for each search, so nothing left by the previous iteration can change
        // where this one starts or ends.
        lookup::BillSearchState search;
        double start = benchfloors::threadCpuMs();
        const lookup::BillSearchResult found = lookup::FindNext(outline, conn, 1, search, QStringLiteral("没有的名称"));
        work += benchfloors::threadCpuMs() - start;
        // The generated names hold only the four grade words and a number, so a row of 0 or more
        // means the search stopped early and its time is not that of a full scan.
        if (found.row >= 0)
            state.SkipWithError("found a name that is not there");
        start = benchfloors::threadCpuMs();
        benchmark::DoNotOptimize(readAll(conn, kOutlineSql));
        floor += benchfloors::threadCpuMs() - start;
    }
    report(state, work, floor);
}

void BM_ReverseLookup(benchmark::State& state)
{
    db::Connection& conn = library();
    const QString code = QStringLiteral("1-1-1");
    double work = 0, floor = 0;
    size_t found = 0;
    for (auto _ : state) {
        double start = benchfloors::threadCpuMs();
        found = lookup::FindBillsOfNorm(conn, 1, code).size();
        work += benchfloors::threadCpuMs() - start;
        start = benchfloors::threadCpuMs();
        // The leading % also admits a prefix before the code. With 1-1-1 the pattern matches items
        // whose number is a multiple of 90, as A1-1-1 or A11-1-1, which is 223 rows.
        benchmark::DoNotOptimize(readAll(conn,
                                         QStringLiteral("select Bill.ID, Bill.Code, Bill.Name, Bill.Unit, BillWorkDM.DMID from Bill "
                                                        "left join BillWorkDM on Bill.ID = BillWorkDM.BillID "
                                                        "where BillWorkDM.DMID like ?"),
                                         {QStringLiteral("%") + code + QStringLiteral(";%")}));
        floor += benchfloors::threadCpuMs() - start;
    }
    state.counters["bills_found"] = double(found);
    report(state, work, floor);
}

}  // namespace

// The time column covers work and floor together, as neither is paused; the counters hold them
// apart.
BENCHMARK(BM_OutlineFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSearchWithoutAHit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseLookup)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

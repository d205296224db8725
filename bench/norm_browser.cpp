// The norm browser's list (lookup::FillNormList): opening the band (every norm with its base and
// regional price) and a name filter ("集中查询", a word about one norm in ten contains) over
// generated norm libraries of 2,500 and 10,000 norms. Beside each, a plain read of the same
// rows in the same run (the same join, no grid), so that the cost of filling the list can be
// read off.
//
//   bench_norm_browser --benchmark_min_time=1
#include "editor/lookup/NormBrowser.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Members are destroyed in reverse order, so conn goes before dir removes the folder that holds
// its database file.
struct Library {
    QTemporaryDir dir;
    db::Connection conn;
};

// JN and Z8 are among the region codes libraryOf writes, and SD and Z are the endings of its two
// price table names. Change them together, or the joins find no prices.
lookup::NormBrowserInputs inputs()
{
    lookup::NormBrowserInputs in;
    in.systemId = 1;
    in.coreCode = QStringLiteral("JN");
    in.coreName = QStringLiteral("济南市");
    in.djCoreCode = QStringLiteral("SD");
    in.baseCore = QStringLiteral("Z8");
    in.baseName = QStringLiteral("定额15(76)");
    in.djBaseCode = QStringLiteral("Z");
    return in;
}

// Builds each library once per size and keeps it for the whole run, because the framework may call
// a benchmark function several times while it settles on an iteration count. The callers fetch it
// before their timed loop, so the build is not measured.
db::Connection& libraryOf(int norms)
{
    static std::map<int, std::unique_ptr<Library>> libraries;
    auto it = libraries.find(norms);
    if (it == libraries.end()) {
        auto lib = std::make_unique<Library>();
        lib->conn.open(lib->dir.filePath(QStringLiteral("norms.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        lib->conn.executeScript(QStringLiteral(
            "CREATE TABLE D_DM (ID INTEGER PRIMARY KEY, DECode TEXT, Name TEXT, Unit TEXT, TomeCode INTEGER, "
            "ChartCode INTEGER, NuchaCode INTEGER, HSCode INTEGER, DMIndex INTEGER);"
            "CREATE TABLE D_DMDJZ (DMID INTEGER, CoreCode TEXT, CorePrice REAL);"
            "CREATE TABLE D_DMDJSD (DMID INTEGER, CoreCode TEXT, CorePrice REAL);"
            "CREATE INDEX D_DMDJZ_Key ON D_DMDJZ (DMID, CoreCode);"
            "CREATE INDEX D_DMDJSD_Key ON D_DMDJSD (DMID, CoreCode);"
            "CREATE INDEX D_DM_Codes ON D_DM (TomeCode, ChartCode, NuchaCode, HSCode);"));
        db::Transaction t(lib->conn);
        for (int i = 1; i <= norms; ++i) {
            // Norm 1234 gets tome 2, chart 3 and item 34, so its code is 2-3-34. No two norms
            // share a code.
            const int tome = i / 1000 + 1, chart = i / 100 % 10 + 1, item = i % 100;
            // Each tenth norm carries the word in kWord, which makes 250 hits in the small library
            // and 1,000 in the large one.
            const QString name = (i % 10 == 0 ? QStringLiteral("混凝土浇筑 ") : QStringLiteral("人工挖土方 ")) +
                                 QString::number(i);
            lib->conn.execute(QStringLiteral("INSERT INTO D_DM VALUES (?, ?, ?, '10m3', ?, ?, ?, ?, ?)"),
                              {i, QStringLiteral("%1-%2-%3").arg(tome).arg(chart).arg(item), name, tome, chart, item,
                               i % 7 == 0 ? 1 : 0, tome * 100 + chart});
            // Each price table holds two regions per norm, so a join that did not also match
            // CoreCode would return every norm twice. Norm 1234 costs 112.34 in the base table and
            // 132.34 in the regional one.
            for (const char* region : {"Z7", "Z8"})
                lib->conn.execute(QStringLiteral("INSERT INTO D_DMDJZ VALUES (?, ?, ?)"),
                                  {i, QString::fromLatin1(region), 100.0 + i * 0.01});
            for (const char* region : {"JN", "QD"})
                lib->conn.execute(QStringLiteral("INSERT INTO D_DMDJSD VALUES (?, ?, ?)"),
                                  {i, QString::fromLatin1(region), 120.0 + i * 0.01});
        }
        t.commit();
        // The entry is added only after the commit, so a build left by an exception is not cached.
        // Moving the pointer leaves the Library at its address, so t still refers to a live
        // connection.
        it = libraries.emplace(norms, std::move(lib)).first;
    }
    return it->second->conn;
}

const QString kWord = QStringLiteral("混凝土");

void BM_OpenBand(benchmark::State& state)
{
    db::Connection& conn = libraryOf(static_cast<int>(state.range(0)));
    const auto in = inputs();
    for (auto _ : state) {
        // A new grid for each pass keeps rows of the previous fill out of the measurement;
        // creating and destroying it is part of the time.
        grid::GridModel list;
        lookup::FillNormList(list, conn, in, QString());
        lookup::ApplyHelpFlags(list, nullptr);
        benchmark::DoNotOptimize(list.rows());
    }
}

void BM_NameFilter(benchmark::State& state)
{
    db::Connection& conn = libraryOf(static_cast<int>(state.range(0)));
    const auto in = inputs();
    for (auto _ : state) {
        grid::GridModel list;
        lookup::FillNormList(list, conn, in, kWord);
        benchmark::DoNotOptimize(list.rows());
    }
}

// The same rows read and dropped: what the database alone costs.
void plainRead(benchmark::State& state, bool filtered)
{
    db::Connection& conn = libraryOf(static_cast<int>(state.range(0)));
    QString sql = QStringLiteral("SELECT D_DM.DECode, D_DM.Name, D_DM.Unit, B.CorePrice, R.CorePrice, D_DM.TomeCode, "
                                 "D_DM.DMIndex, D_DM.ID, D_DM.HSCode FROM D_DM "
                                 "LEFT JOIN D_DMDJZ AS B ON B.DMID=D_DM.ID AND B.CoreCode=? "
                                 "LEFT JOIN D_DMDJSD AS R ON R.DMID=D_DM.ID AND R.CoreCode=? ");
    // Values bind by position: base region, regional region, then the filter word, whose
    // placeholder comes last in the text.
    QVariantList params{QStringLiteral("Z8"), QStringLiteral("JN")};
    if (filtered) {
        sql += QStringLiteral("WHERE instr(D_DM.Name, ?) > 0 ");
        params << kWord;
    }
    sql += QStringLiteral("ORDER BY D_DM.TomeCode, D_DM.ChartCode, D_DM.NuchaCode, D_DM.HSCode");
    for (auto _ : state) {
        long long n = 0;
        // The query runs again in each pass. All nine selected columns are fetched as text, so the
        // bound must follow the SELECT list.
        for (db::Recordset rs = conn.query(sql, params); !rs.eof(); rs.moveNext())
            for (int i = 0; i < 9; ++i)
                n += rs.text(i).size();
        benchmark::DoNotOptimize(n);
    }
}

void BM_PlainRead(benchmark::State& state) { plainRead(state, false); }
void BM_PlainFilteredRead(benchmark::State& state) { plainRead(state, true); }

}  // namespace

// Each fill is registered next to its plain read, so the two appear together in the results; Arg
// is the number of norms.
BENCHMARK(BM_OpenBand)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameFilter)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFilteredRead)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

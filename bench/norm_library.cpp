// The norm library window (定额库管理) over a generated norm system of 30,000 norms with the
// prices of two regions and a full information file (a row per norm, every section filled):
// opening the window (registry, region, information file, the norm list with its marks, the
// first norm's information) and a region switch (the list refilled with the other region's
// prices). Each iteration also times, in the same run and the same way, a plain SELECT of the
// same joined rows read and dropped (the floor); x_floor is the work's time over the floor's.
// The same system also holds 20,000 resources and 300,000 consumption lines (ten a norm; norm 1
// has 200 and norm 2 is a conversion of it): filling the lower panel for that conversion, a
// where-used search of a resource used by every tenth norm, and a find over the norm list that
// finds nothing, each against a plain read or scan of the same rows. The side band: its resources
// listed with the region's prices and searched, its where-used search, and the list's kind filter.
//
//   bench_norm_library --benchmark_min_time=1
#include "BenchFloors.h"
#include "DbFloors.h"
#include "editor/dialogs/GridFind.h"
#include "editor/lookup/LocateInGrid.h"
#include "libraries/data/NormBand.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/data/NormList.h"
#include "libraries/data/NormSystems.h"
#include "libraries/norm/frmManagerDE.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kNorms = 30000;
constexpr int kResources = 20000;
constexpr int kLinesPerNorm = 10;
// Norm 1 gets this many lines and norm 2 half of it, so the conversion benchmark deals with 300
// lines instead of the usual ten or twenty.
constexpr int kBaseLines = 200;

// The temporary folder stands in for the program's root. data() only composes a path; library()
// creates the folder itself.
struct Library {
    QTemporaryDir dir;
    QString data() const { return dir.filePath(QStringLiteral("SysData")); }
};

// Builds the whole system on the first call and returns the same one afterwards. Benchmarks reach
// it through inputs() or floorConnection() before their loop, so the build stays out of the
// figures.
Library& library()
{
    static Library* lib = [] {
        auto* l = new Library;
        // Both folders must exist before anything is written: the databases go into the first and
        // the information file into the second.
        QDir(l->dir.path()).mkpath(QStringLiteral("SysData"));
        QDir(l->dir.path()).mkpath(QStringLiteral("SysFile/HelpSM"));
        {
            db::Connection bill;
            bill.open(QDir(l->data()).filePath(QStringLiteral("BillMain.mdb")), QString(),
                      db::Connection::OpenMode::CreateIfMissing);
            // The registry row ties the pieces together: system 1 names HJ.mdb, created below, and
            // S_DQ as its region table. The SD of the JN and QD rows is also the ending of the
            // price tables D_DMDJSD and D_CJDJSD. A changed name has to change in all these
            // places.
            bill.executeScript(QStringLiteral(R"(
CREATE TABLE System (Code INTEGER, Name TEXT, SystemCode TEXT, DEIndex INTEGER, DBName TEXT, DQTabe TEXT,
  BaseCore TEXT, CodeName TEXT, TotalKind INTEGER, ChartCode INTEGER, MaxChartCode INTEGER, MixMateStart INTEGER,
  PBHS INTEGER, FHCJ INTEGER, JX INTEGER, ZC INTEGER, ZCPrice INTEGER, JF INTEGER, SB INTEGER, CoreKind INTEGER,
  ManPrice REAL);
INSERT INTO System VALUES (1,'建筑','HJ',1,'HJ.mdb','S_DQ','Z8','材料号',1,1,20,8000,1,0,1,1,0,0,0,0,76);
CREATE TABLE S_DQ (ID INTEGER, CoreCode TEXT, CoreName TEXT, DJCode TEXT, BaseCode TEXT, BaseName TEXT,
  BaseDJCode TEXT, DQKind INTEGER, Visible INTEGER, OrderCodeTX TEXT);
INSERT INTO S_DQ VALUES (1,'Z8','定额15(76)','Z','Z8','定额15(76)','Z',0,1,'1');
INSERT INTO S_DQ VALUES (2,'JN','济南市','SD','Z8','定额15(76)','Z',1,1,'2');
INSERT INTO S_DQ VALUES (3,'QD','青岛市','SD','Z8','定额15(76)','Z',1,1,'3');
)"));
        }
        db::Connection norms;
        norms.open(QDir(l->data()).filePath(QStringLiteral("HJ.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        // D_DS is indexed both by norm and by resource, since the benchmarks read it both ways:
        // the lines of a norm, and the norms that use a resource. D_CJPB, D_CJJX and D_ZC are
        // created but get no rows.
        norms.executeScript(QStringLiteral(R"(
CREATE TABLE D_DM (ID INTEGER PRIMARY KEY, DECode TEXT, Name TEXT, Unit TEXT, TomeCode INTEGER, ChartCode INTEGER,
  NuchaCode INTEGER, HSCode INTEGER, Type INTEGER, Kind INTEGER, GLDMID INTEGER, DMIndex TEXT, JF INTEGER);
CREATE TABLE D_DMDJSD (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL,
  MachPrice REAL, JFPrice REAL);
CREATE INDEX D_DMDJSD_Key ON D_DMDJSD (DMID, CoreCode);
CREATE INDEX D_DM_Codes ON D_DM (TomeCode, ChartCode, NuchaCode, HSCode);
CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL);
CREATE INDEX D_DS_Norm ON D_DS (DMID);
CREATE INDEX D_DS_Resource ON D_DS (MateID);
CREATE TABLE D_CJDJSD (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
CREATE INDEX D_CJDJSD_Key ON D_CJDJSD (MateID, CoreCode);
CREATE TABLE D_CJPB (MixMateID INTEGER, MateID INTEGER, Number REAL);
CREATE TABLE D_CJJX (MixMateID INTEGER, MateID INTEGER, Number REAL);
CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, SysCode INTEGER, Name TEXT, Unit TEXT, Price REAL, Code TEXT, Kind TEXT);
CREATE TABLE D_ZC (ID INTEGER PRIMARY KEY, SysCode INTEGER, Name TEXT, Unit TEXT, Price REAL, Kind TEXT);
)"));
        // One transaction holds all the inserts and the later update of norm 2, so the generated
        // data is committed as a whole.
        db::Transaction t(norms);
        for (int i = 1; i <= kNorms; ++i) {
            // Norm 1234 becomes 2-3-34, and the last one, 30000, becomes 31-1-0. Items run from 0
            // to 99 and charts from 1 to 10.
            const int tome = i / 1000 + 1, chart = i / 100 % 10 + 1, item = i % 100;
            // Each seventh norm is marked, 4,285 in all. Norm 2 joins them through the update
            // below, which gives 4,286 rows with a nonzero HSCode.
            const int hs = i % 7 == 0 ? 1 : 0;
            norms.execute(QStringLiteral("INSERT INTO D_DM VALUES (?, ?, ?, '10m3', ?, ?, ?, ?, 1, 0, 0, ?, 0)"),
                          {i, QStringLiteral("%1-%2-%3").arg(tome).arg(chart).arg(item), QStringLiteral("人工挖土方 %1").arg(i),
                           tome, chart, item, hs, QString::number(tome * 100 + chart)});
            // CorePrice is the sum of the three parts after it: norm 500 has 80 + 30 + 15 = 125.
            // Both regions get equal figures, so a region switch cannot be recognised by its
            // prices.
            for (const char* region : {"JN", "QD"})
                norms.execute(QStringLiteral("INSERT INTO D_DMDJSD VALUES (?, ?, ?, ?, ?, ?, ?)"),
                              {i, QString::fromLatin1(region), 120.0 + i * 0.01, 80.0, 30.0, 10.0 + i * 0.01, 80.0});
        }
        // Resource 7 has SysCode 10007, price 10.07 and JN price 12.07. Only JN has resource
        // prices, which is why the resource benchmarks use that region.
        for (int m = 1; m <= kResources; ++m) {
            norms.execute(QStringLiteral("INSERT INTO D_CJ VALUES (?, ?, ?, 't', ?, ?, 'CL')"),
                          {m, 10000 + m, QStringLiteral("材料 %1").arg(m), 10.0 + m * 0.01, QStringLiteral("C%1").arg(m)});
            norms.execute(QStringLiteral("INSERT INTO D_CJDJSD VALUES (?, 'JN', ?)"), {m, 12.0 + m * 0.01});
        }
        for (int i = 1; i <= kNorms; ++i) {
            // Norm 1 gets 200 lines, norm 2 gets 100 and the others ten, 300,280 lines together.
            const int lines = i == 1 ? kBaseLines : (i == 2 ? kBaseLines / 2 : kLinesPerNorm);
            // The remainder plus one keeps resource IDs within 1 to 20,000, so each line refers to
            // an existing resource. Norm 3 at k = 2 gives 1 + (39 + 202) = 242 with quantity 2.5.
            // The first line of each tenth norm is forced to resource 7, which gives the
            // where-used search at least 3,000 lines to find.
            for (int k = 0; k < lines; ++k)
                norms.execute(QStringLiteral("INSERT INTO D_DS VALUES (?, ?, 1, ?)"),
                              {i, k == 0 && i % 10 == 0 ? 7 : 1 + (i * 13 + k * 101) % kResources, 0.5 + k});
        }
        // Turns norm 2 into a conversion of norm 1. BM_FillConversionLines passes the same 2, 1
        // and 201 as literals, so the two places must agree.
        norms.execute(QStringLiteral("UPDATE D_DM SET GLDMID = 1, HSCode = 1, Type = 201 WHERE ID = 2"));
        t.commit();
        grid::GridModel help;
        // One row more than there are norms, so that row i belongs to norm i and row 0 stays free.
        // The size is set before any text is written.
        help.setRows(kNorms + 1);
        help.setCols(10);
        for (int i = 1; i <= kNorms; ++i) {
            help.setText(i, 2, QStringLiteral("勘误 %1").arg(i));
            help.setText(i, 3, QStringLiteral("勘误/HJ勘误.htm"));
            help.setText(i, 4, QStringLiteral("补充 %1").arg(i));
            help.setText(i, 5, QStringLiteral("定额/说明.htm"));
            help.setText(i, 6, QStringLiteral("换算依据 %1").arg(i));
            help.setText(i, 7, QStringLiteral("1-1-1;1-1-2;"));
            help.setText(i, 9, QStringLiteral("工作内容：挖土、装土、运土 %1").arg(i));
        }
        // There is no benchmark state here through which to report an error, and without this file
        // the window benchmarks would measure a different load, so a failed save ends the program.
        if (!grid::GridFile::save(help, l->dir.filePath(QStringLiteral("SysFile/HelpSM/HJ_GC.GZ"))))
            std::abort();
        return l;
    }();
    return *lib;
}

// The values fill the struct by position. System 1 and region JN must match the rows written to
// System and S_DQ. Calling library() here makes sure that the files exist before a window is
// created.
frmManagerDE::Inputs inputs()
{
    Library& lib = library();
    return {lib.dir.path(), lib.data(), {}, 1, QStringLiteral("JN")};
}

// The list's joined rows read and dropped: what the database alone costs.
long long plainRead(db::Connection& conn, const QString& region)
{
    long long n = 0;
    // The region is tested in the join condition and not in a WHERE clause, so a norm without a
    // price for it would still give a row. Fetching all 17 selected columns as text makes the
    // floor pay for reading the values; the bound must follow the SELECT list.
    for (db::Recordset rs = conn.query(
             QStringLiteral("SELECT D_DM.DECode, D_DM.Name, D_DM.Unit, P.CorePrice, P.ManPrice, P.MatePrice, P.MachPrice, "
                            "P.JFPrice, D_DM.ID, D_DM.TomeCode, D_DM.ChartCode, D_DM.NuchaCode, D_DM.Type, D_DM.Kind, "
                            "D_DM.GLDMID, D_DM.DMIndex, D_DM.HSCode FROM D_DM LEFT JOIN D_DMDJSD AS P "
                            "ON P.DMID = D_DM.ID AND P.CoreCode = ? "
                            "ORDER BY D_DM.TomeCode, D_DM.ChartCode, D_DM.NuchaCode, D_DM.HSCode"),
             {region});
         !rs.eof(); rs.moveNext())
        for (int i = 0; i < 17; ++i)
            n += rs.text(i).size();
    return n;
}

// The floor has a connection of its own, opened once, so opening the database never counts towards
// a floor. The call to library() inside completes the file before it is opened.
db::Connection& floorConnection()
{
    static db::Connection conn = [] {
        db::Connection c;
        c.open(QDir(library().data()).filePath(QStringLiteral("HJ.mdb")));
        return c;
    }();
    return conn;
}

// Takes totals over all passes. The framework divides the two times by the iteration count, while
// the ratio needs no division: 500 ms of work and 200 ms of floor over 10 passes show as 50, 20
// and 2.5. The floor is 0 when the loop made no pass, as after a failed load, and the ratio is
// then reported as 0.
void report(benchmark::State& state, double work, double floor)
{
    state.counters["work_ms"] = benchmark::Counter(work, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floor > 0 ? work / floor : 0;
}

// Work and floor both run inside the timed loop, so the framework's own time column covers their
// sum. The cost of the window alone is in work_ms; this holds for the other benchmarks here too.
void BM_OpenWindow(benchmark::State& state)
{
    const frmManagerDE::Inputs in = inputs();
    db::Connection& conn = floorConnection();
    double work = 0, floor = 0;
    for (auto _ : state) {
        double start = benchfloors::threadCpuMs();
        {
            frmManagerDE w(in);
            if (!w.load())
                state.SkipWithError("the window did not load");
            benchmark::DoNotOptimize(w.normList().rows());
        }
        work += benchfloors::threadCpuMs() - start;
        start = benchfloors::threadCpuMs();
        benchmark::DoNotOptimize(plainRead(conn, QStringLiteral("JN")));
        floor += benchfloors::threadCpuMs() - start;
    }
    report(state, work, floor);
}

void BM_RegionSwitch(benchmark::State& state)
{
    frmManagerDE w(inputs());
    // An error set before the loop keeps the loop from making any pass, so no region is switched
    // on a window that failed to load.
    if (!w.load())
        state.SkipWithError("the window did not load");
    db::Connection& conn = floorConnection();
    double work = 0, floor = 0;
    // The window opens on JN, so the first switch goes to QD. Alternating from there makes each
    // call ask for a region other than the current one.
    bool toQingdao = true;
    for (auto _ : state) {
        const QString region = toQingdao ? QStringLiteral("QD") : QStringLiteral("JN");
        toQingdao = !toQingdao;
        double start = benchfloors::threadCpuMs();
        w.setCoreCode(region);
        work += benchfloors::threadCpuMs() - start;
        // Checked after the work time is taken, so the check costs nothing in the result. It
        // catches a run that would time a switch that did not happen.
        if (w.coreCode() != region)
            state.SkipWithError("the region did not switch");
        start = benchfloors::threadCpuMs();
        benchmark::DoNotOptimize(plainRead(conn, region));
        floor += benchfloors::threadCpuMs() - start;
    }
    report(state, work, floor);
}

// Repeats the JN row of S_DQ for the functions that take a region record directly, without a
// window. Fields not set here keep their defaults.
normlib::RegionRecord jinan()
{
    normlib::RegionRecord r;
    r.coreCode = QStringLiteral("JN");
    r.coreName = QStringLiteral("济南市");
    r.djCode = QStringLiteral("SD");
    return r;
}

void BM_FillConversionLines(benchmark::State& state)
{
    db::Connection& conn = floorConnection();
    const normlib::RegionRecord region = jinan();
    double work = 0, floor = 0;
    for (auto _ : state) {
        // The grid is created before the clock starts and destroyed after the floor is taken, so
        // work covers the fill alone.
        grid::GridModel ds;
        double start = benchfloors::threadCpuMs();
        normlib::FillDSToVsg(ds, conn, 2, 1, 201, region, QString());
        work += benchfloors::threadCpuMs() - start;
        benchmark::DoNotOptimize(ds.rows());
        start = benchfloors::threadCpuMs();
        // Reads the lines of both the conversion and its base norm, 100 + 200 rows, with each
        // resource's data and JN price joined on.
        benchmark::DoNotOptimize(benchfloors::readAll(
            conn,
            QStringLiteral("SELECT D_DS.MateID, D_DS.Number, D_CJ.SysCode, D_CJ.Name, D_CJ.Unit, D_CJ.Price, D_CJ.Code, "
                           "D_CJ.Kind, P.CorePrice FROM D_DS LEFT JOIN D_CJ ON D_CJ.ID = D_DS.MateID "
                           "LEFT JOIN D_CJDJSD AS P ON P.MateID = D_DS.MateID AND P.CoreCode = ? WHERE D_DS.DMID IN (1, 2)"),
            {QStringLiteral("JN")}));
        floor += benchfloors::threadCpuMs() - start;
    }
    report(state, work, floor);
}

// The where-used search of the consumption panel (range 1: mixes and machine shifts searched too)
// and of the side band (range 0: norms only).
void BM_WhereUsed(benchmark::State& state)
{
    db::Connection& conn = floorConnection();
    // The argument goes into both of the search's last two parameters. The floor is the same
    // norms-only query for either value, so at 1 the ratio also contains the wider search.
    const int compositions = static_cast<int>(state.range(0));
    double work = 0, floor = 0;
    for (auto _ : state) {
        grid::GridModel used;
        double start = benchfloors::threadCpuMs();
        // Resource 7 is the one that library() puts on the first line of each tenth norm; the
        // floor query binds the same number.
        normlib::FindCJUse(used, conn, 7, compositions, compositions);
        work += benchfloors::threadCpuMs() - start;
        benchmark::DoNotOptimize(used.rows());
        start = benchfloors::threadCpuMs();
        benchmark::DoNotOptimize(benchfloors::readAll(conn,
                                         QStringLiteral("SELECT D_DM.DECode, D_DM.Name, D_DS.Number FROM D_DM JOIN D_DS ON "
                                                        "D_DM.ID = D_DS.DMID WHERE D_DS.MateID = ? AND MateType <> 4 "
                                                        "ORDER BY D_DM.TomeCode, D_DM.ChartCode, D_DM.NuchaCode, D_DM.HSCode"),
                                         {7}));
        floor += benchfloors::threadCpuMs() - start;
    }
    report(state, work, floor);
}

void BM_FindWithoutAHit(benchmark::State& state)
{
    frmManagerDE w(inputs());
    if (!w.load())
        state.SkipWithError("the window did not load");
    grid::GridModel& list = w.normList();
    // Generated norm names consist of one fixed phrase and a number, so this text cannot occur in
    // them and the search has no early hit to stop at.
    const QString text = QStringLiteral("没有的名称");
    double work = 0, floor = 0;
    for (auto _ : state) {
        // The current cell and the find object are set up anew in each pass, before the clock
        // starts, so no search continues from where the previous one ended.
        list.setCurrentCell(1, 2);
        editor::GridFind find;
        find.kind = editor::FindKind::Name;
        find.direction = editor::FindDirection::Down;
        find.match = editor::FindMatch::AnyPart;
        double start = benchfloors::threadCpuMs();
        const editor::FindResult found = find.press(list, text, editor::FindColumns{1, 2, 4});
        work += benchfloors::threadCpuMs() - start;
        if (found.row >= 0)
            state.SkipWithError("found a name that is not there");
        start = benchfloors::threadCpuMs();
        int hits = 0;
        // Row 0 is the header and is skipped. The cell text is copied because remove() changes the
        // string it is called on; removing the spaces gives the floor a comparable amount of work
        // per cell.
        for (int r = 1; r < list.rows(); ++r)
            hits += QString(list.text(r, 2)).remove(QLatin1Char(' ')).contains(text) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
        floor += benchfloors::threadCpuMs() - start;
    }
    report(state, work, floor);
}

// The side band's resources: the 20,000 resources read with the region's prices into the band's
// grid (as after a region switch) and a search that finds nothing, against a plain read of the
// same joined rows and a plain scan of the grid's column.
void BM_BandMaterials(benchmark::State& state)
{
    db::Connection& conn = floorConnection();
    const normlib::RegionRecord region = jinan();
    double work = 0, floor = 0;
    for (auto _ : state) {
        grid::GridModel materials;
        double start = benchfloors::threadCpuMs();
        // The list has to be filled before the search, whose last argument is taken from the row
        // count that the fill produces.
        normlib::FillMaterialGrid(materials, normlib::GetShowCJRecordSet(conn, region), normlib::CJBandColumns::Name);
        const int found = modForDE::LocateInGrid(QStringLiteral("没有的材料"), materials, normlib::CJBandColumns::Name, 1, 1,
                                                 materials.rows() - 1);
        work += benchfloors::threadCpuMs() - start;
        // A valid pass finds nothing and leaves 20,001 rows, the header and one for each resource.
        // Anything else means that the time belongs to a different amount of work.
        if (found >= 0 || materials.rows() != kResources + 1)
            state.SkipWithError("the resources were not listed");
        start = benchfloors::threadCpuMs();
        // The floor has two parts, as the work has: the joined rows read from the database, then
        // the name column of the filled grid scanned once.
        benchmark::DoNotOptimize(benchfloors::readAll(conn,
                                         QStringLiteral("SELECT D_CJ.SysCode, D_CJ.Name, D_CJ.Unit, P.CorePrice, D_CJ.ID FROM D_CJ "
                                                        "LEFT JOIN D_CJDJSD AS P ON P.MateID = D_CJ.ID AND P.CoreCode = ? "
                                                        "ORDER BY D_CJ.SysCode"),
                                         {QStringLiteral("JN")}));
        int hits = 0;
        for (int r = 1; r < materials.rows(); ++r)
            hits += QString(materials.text(r, normlib::CJBandColumns::Name)).remove(QLatin1Char(' ')).contains(QStringLiteral("没有的材料"));
        benchmark::DoNotOptimize(hits);
        floor += benchfloors::threadCpuMs() - start;
    }
    report(state, work, floor);
}

// The kind filter over the 30,000 rows of the list: only the conversions, then all again, against
// a plain scan of the conversion numbers of the same rows.
void BM_KindFilter(benchmark::State& state)
{
    frmManagerDE w(inputs());
    if (!w.load())
        state.SkipWithError("the window did not load");
    grid::GridModel& list = w.normList();
    double work = 0, floor = 0;
    for (auto _ : state) {
        double start = benchfloors::threadCpuMs();
        // The second call shows everything again, so each pass starts from the full list and the
        // first call has the same rows to hide.
        normlib::ShowDMKind(list, QStringLiteral("Show_HS"));
        normlib::ShowDMKind(list, QStringLiteral("Show_DEHS"));
        work += benchfloors::threadCpuMs() - start;
        start = benchfloors::threadCpuMs();
        int conversions = 0;
        // Two passes over the rows stand against the two filter calls.
        for (int pass = 0; pass < 2; ++pass)
            for (int r = 1; r < list.rows(); ++r)
                conversions += list.text(r, normlib::DMGridColumns::HSCode) != QLatin1String("0");
        benchmark::DoNotOptimize(conversions);
        floor += benchfloors::threadCpuMs() - start;
    }
    report(state, work, floor);
}

}  // namespace

// Whichever benchmark runs first also builds the library, before its timed loop begins.
// BM_WhereUsed is registered with 1 and then 0, the value it reads through range(0).
BENCHMARK(BM_BandMaterials)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KindFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillConversionLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhereUsed)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindWithoutAHit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionSwitch)->Unit(benchmark::kMillisecond);

// A main of its own replaces BENCHMARK_MAIN because the QApplication must exist before a benchmark
// creates a window. The platform variable has to be set before that, since Qt reads it while the
// application object is constructed.
int main(int argc, char** argv)
{
    // The window needs a GUI application; no screen is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is told of one argument, the program name, so it leaves the benchmark flags alone and
    // Initialize still finds them in argc and argv. QApplication keeps a reference to this count,
    // so the variable must outlive app.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

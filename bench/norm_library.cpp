// The norm library window (定额库管理) over a generated norm system of 30,000 norms with the
// prices of two regions and a full information file (a row per norm, every section filled):
// opening the window (registry, region, information file, the norm list with its marks, the
// first norm's information) and a region switch (the list refilled with the other region's
// prices). Each iteration also times, in the same run and the same way, a plain SELECT of the
// same joined rows read and dropped (the floor); x_floor is the work's time over the floor's.
//
//   bench_norm_library --benchmark_min_time=1
#include "BenchFloors.h"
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

struct Library {
    QTemporaryDir dir;
    QString data() const { return dir.filePath(QStringLiteral("SysData")); }
};

Library& library()
{
    static Library* lib = [] {
        auto* l = new Library;
        QDir(l->dir.path()).mkpath(QStringLiteral("SysData"));
        QDir(l->dir.path()).mkpath(QStringLiteral("SysFile/HelpSM"));
        {
            db::Connection bill;
            bill.open(QDir(l->data()).filePath(QStringLiteral("BillMain.mdb")), QString(),
                      db::Connection::OpenMode::CreateIfMissing);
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
        norms.executeScript(QStringLiteral(R"(
CREATE TABLE D_DM (ID INTEGER PRIMARY KEY, DECode TEXT, Name TEXT, Unit TEXT, TomeCode INTEGER, ChartCode INTEGER,
  NuchaCode INTEGER, HSCode INTEGER, Type INTEGER, Kind INTEGER, GLDMID INTEGER, DMIndex TEXT, JF INTEGER);
CREATE TABLE D_DMDJSD (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL,
  MachPrice REAL, JFPrice REAL);
CREATE INDEX D_DMDJSD_Key ON D_DMDJSD (DMID, CoreCode);
CREATE INDEX D_DM_Codes ON D_DM (TomeCode, ChartCode, NuchaCode, HSCode);
CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL);
CREATE TABLE D_CJ (ID INTEGER, SysCode INTEGER, Name TEXT, Unit TEXT, Price REAL, Code TEXT, Kind TEXT);
CREATE TABLE D_ZC (ID INTEGER, SysCode INTEGER, Name TEXT, Unit TEXT, Price REAL, Kind TEXT);
)"));
        db::Transaction t(norms);
        for (int i = 1; i <= kNorms; ++i) {
            const int tome = i / 1000 + 1, chart = i / 100 % 10 + 1, item = i % 100;
            const int hs = i % 7 == 0 ? 1 : 0;
            norms.execute(QStringLiteral("INSERT INTO D_DM VALUES (?, ?, ?, '10m3', ?, ?, ?, ?, 1, 0, 0, ?, 0)"),
                          {i, QStringLiteral("%1-%2-%3").arg(tome).arg(chart).arg(item), QStringLiteral("人工挖土方 %1").arg(i),
                           tome, chart, item, hs, QString::number(tome * 100 + chart)});
            for (const char* region : {"JN", "QD"})
                norms.execute(QStringLiteral("INSERT INTO D_DMDJSD VALUES (?, ?, ?, ?, ?, ?, ?)"),
                              {i, QString::fromLatin1(region), 120.0 + i * 0.01, 80.0, 30.0, 10.0 + i * 0.01, 80.0});
        }
        t.commit();
        grid::GridModel help;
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
        if (!grid::GridFile::save(help, l->dir.filePath(QStringLiteral("SysFile/HelpSM/HJ_GC.GZ"))))
            std::abort();
        return l;
    }();
    return *lib;
}

frmManagerDE::Inputs inputs()
{
    Library& lib = library();
    return {lib.dir.path(), lib.data(), {}, 1, QStringLiteral("JN")};
}

// The list's joined rows read and dropped: what the database alone costs.
long long plainRead(db::Connection& conn, const QString& region)
{
    long long n = 0;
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

db::Connection& floorConnection()
{
    static db::Connection conn = [] {
        db::Connection c;
        c.open(QDir(library().data()).filePath(QStringLiteral("HJ.mdb")));
        return c;
    }();
    return conn;
}

void report(benchmark::State& state, double work, double floor)
{
    state.counters["work_ms"] = benchmark::Counter(work, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floor > 0 ? work / floor : 0;
}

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
    if (!w.load())
        state.SkipWithError("the window did not load");
    db::Connection& conn = floorConnection();
    double work = 0, floor = 0;
    bool toQingdao = true;
    for (auto _ : state) {
        const QString region = toQingdao ? QStringLiteral("QD") : QStringLiteral("JN");
        toQingdao = !toQingdao;
        double start = benchfloors::threadCpuMs();
        w.setCoreCode(region);
        work += benchfloors::threadCpuMs() - start;
        if (w.coreCode() != region)
            state.SkipWithError("the region did not switch");
        start = benchfloors::threadCpuMs();
        benchmark::DoNotOptimize(plainRead(conn, region));
        floor += benchfloors::threadCpuMs() - start;
    }
    report(state, work, floor);
}

}  // namespace

BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionSwitch)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The window needs a GUI application; no screen is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

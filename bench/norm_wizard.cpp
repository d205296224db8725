// The norm wizards over a generated norm system of 30,000 norms in 300 chapters with 5,000
// conversion items, 20,000 resources priced in the region 济南 and in nine base generations
// (Z8 ... Z), fee flags on:
// - the supplementary-norm wizard (定额维护): opening it (the system's settings and generations,
//   units, fee flags, the norm lists and the chapter tree), and page 5 of a norm of 60 lines (the
//   roll-ups for the region and the nine generations) followed by its save;
// - the conversion-item wizard (换算维护): opening it (settings, generations, units, the norm list
//   and the conversion list), and a conversion of a 60-line base norm from its kind on: the lines
//   loaded, the final lines and the roll-ups for the region and the nine generations, the save.
//
// The floors, in the same run and the same way: for an opening a plain read of the same rows
// (System, the generations, Unit, JF, the norms in order, the chapters or the conversions) read
// and dropped; for the summary and the save a plain read of the 60 lines (for a conversion, of the
// base norm's lines too) and their prices in the region and the generations, and the same inserts
// (the norm, its price row, its 60 lines and nine generation rows) in one transaction. x_floor is
// the work's time over the floor's, in the thread's processor time.
//
//   bench_norm_wizard --benchmark_min_time=1
#include "BenchFloors.h"
#include "DbFloors.h"
#include "libraries/norm/wizards/DEWizard.h"
#include "libraries/norm/wizards/HSWizard.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kNorms = 30000;
constexpr int kResources = 20000;
constexpr int kLines = 60;
constexpr int kConversions = 5000;
const char* const kGenerations[9] = {"Z8", "Z7", "Z6", "Z5", "Z4", "Z3", "Z2", "Z1", "Z"};

struct System {
    QTemporaryDir dir;
    db::Connection bill;
    db::Connection norm;
};

System& system()
{
    static System* s = [] {
        auto* l = new System;
        l->bill.open(l->dir.filePath(QStringLiteral("BillMain.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        l->bill.executeScript(QStringLiteral(R"(
CREATE TABLE System (Code INTEGER, Name TEXT, SystemCode TEXT, DEIndex INTEGER, DBName TEXT, DQTabe TEXT,
  BaseCore TEXT, CodeName TEXT, TotalKind INTEGER, ChartCode INTEGER, ZC INTEGER, JF INTEGER, ZCPrice INTEGER);
INSERT INTO System VALUES (1,'建筑','HJ',1,'HJ.mdb','S_DQ','Z8','材料号',1,1,1,1,0);
CREATE TABLE S_DQ (ID INTEGER, CoreCode TEXT, CoreName TEXT, DJCode TEXT, BaseCode TEXT, BaseName TEXT,
  BaseDJCode TEXT, DQKind INTEGER, Visible INTEGER, OrderCodeTX TEXT);
INSERT INTO S_DQ VALUES (20,'JN','济南市','SD','Z8','定额15(76)','Z',1,1,'A');
CREATE TABLE Unit (code INTEGER, UnitName TEXT);
INSERT INTO Unit VALUES (1,'m'),(2,'m2'),(3,'m3'),(4,'10m3'),(5,'t'),(6,'个');
CREATE TABLE JF (ID INTEGER PRIMARY KEY, PriceDep TEXT, Coe REAL);
INSERT INTO JF VALUES (1,'Z',1),(2,'R',1),(3,'J',1),(4,'R+J',1),(5,'R',0.9);
)"));
        for (int g = 0; g < 9; ++g)
            l->bill.execute(QStringLiteral("INSERT INTO S_DQ VALUES (?, ?, ?, 'Z', ?, ?, 'Z', 0, 1, ?)"),
                            {g + 1, QString::fromLatin1(kGenerations[g]), QString::fromLatin1(kGenerations[g]),
                             QString::fromLatin1(kGenerations[g]), QString::fromLatin1(kGenerations[g]), QString::number(g + 1)});
        l->norm.open(l->dir.filePath(QStringLiteral("HJ.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        l->norm.executeScript(QStringLiteral(R"(
CREATE TABLE D_DM (ID INTEGER PRIMARY KEY AUTOINCREMENT, DECode TEXT, Name TEXT, Unit TEXT, TomeCode INTEGER,
  ChartCode INTEGER, NuchaCode INTEGER, HSCode INTEGER DEFAULT 0, GLDMID INTEGER DEFAULT 0, Type INTEGER,
  Kind INTEGER DEFAULT 0, JF INTEGER DEFAULT 0, JS INTEGER DEFAULT 0, DMIndex INTEGER);
CREATE INDEX D_DM_Codes ON D_DM (TomeCode, ChartCode, NuchaCode, HSCode);
CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL);
CREATE INDEX D_DS_DMID ON D_DS (DMID);
CREATE TABLE D_DMSY (TomeCode INTEGER, ChartCode INTEGER, Name TEXT, Col INTEGER, KindCode TEXT, BCKindCode TEXT);
CREATE TABLE D_DMDJZ (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL, MachPrice REAL, JFPrice REAL);
CREATE INDEX D_DMDJZ_Key ON D_DMDJZ (DMID, CoreCode);
CREATE TABLE D_DMDJSD (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL, MachPrice REAL, JFPrice REAL);
CREATE INDEX D_DMDJSD_Key ON D_DMDJSD (DMID, CoreCode);
CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, SysCode INTEGER, Code TEXT, Name TEXT, Unit TEXT, Price REAL, Kind TEXT);
CREATE INDEX D_CJ_SysCode ON D_CJ (SysCode);
CREATE TABLE D_ZC (ID INTEGER PRIMARY KEY, SysCode INTEGER, Name TEXT, Unit TEXT, Price REAL, Kind TEXT);
CREATE TABLE D_CJDJZ (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
CREATE INDEX D_CJDJZ_Key ON D_CJDJZ (MateID, CoreCode);
CREATE TABLE D_CJDJSD (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
CREATE INDEX D_CJDJSD_Key ON D_CJDJSD (MateID, CoreCode);
)"));
        db::Transaction t(l->norm);
        // 30 books of 10 chapters of 100 norms.
        for (int tome = 1; tome <= 30; ++tome) {
            l->norm.execute(QStringLiteral("INSERT INTO D_DMSY VALUES (?, 0, ?, 1, ?, ?)"),
                            {tome, QStringLiteral("第%1章").arg(tome), QString::number(tome + 10), QString::number(tome + 10)});
            for (int chart = 1; chart <= 10; ++chart) {
                const QString kind = QString::number((tome + 10) * 100 + chart);
                l->norm.execute(QStringLiteral("INSERT INTO D_DMSY VALUES (?, ?, ?, 2, ?, ?)"),
                                {tome, chart, QStringLiteral("第%1节").arg(chart), kind, kind});
            }
        }
        for (int i = 0; i < kNorms; ++i) {
            const int tome = i / 1000 + 1, chart = i / 100 % 10 + 1, item = i % 100 + 1;
            l->norm.execute(QStringLiteral("INSERT INTO D_DM (DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, Type, DMIndex)"
                                           " VALUES (?, ?, '10m3', ?, ?, ?, 1, ?)"),
                            {QStringLiteral("%1-%2-%3").arg(tome).arg(chart).arg(item), QStringLiteral("人工挖土方 %1").arg(i), tome,
                             chart, item, (tome + 10) * 100 + chart});
        }
        for (int m = 1; m <= kResources; ++m) {
            const char* kind = m % 10 == 0 ? "AA" : (m % 10 == 1 ? "AD" : "AC");
            l->norm.execute(QStringLiteral("INSERT INTO D_CJ VALUES (?, ?, ?, ?, 't', ?, ?)"),
                            {m, m, QStringLiteral("C%1").arg(m), QStringLiteral("材料 %1").arg(m), 10.0 + m * 0.01,
                             QString::fromLatin1(kind)});
            l->norm.execute(QStringLiteral("INSERT INTO D_CJDJSD VALUES (?, 'JN', ?)"), {m, 12.0 + m * 0.01});
            for (const char* g : kGenerations)
                l->norm.execute(QStringLiteral("INSERT INTO D_CJDJZ VALUES (?, ?, ?)"), {m, QString::fromLatin1(g), 10.0 + m * 0.01});
        }
        // Norm 1 has the 60 lines the benchmark's norm is made of.
        for (int k = 0; k < kLines; ++k)
            l->norm.execute(QStringLiteral("INSERT INTO D_DS VALUES (1, ?, 1, ?)"), {1 + (k * 331) % kResources, 0.5 + k});
        // The conversions: two of norm 1, then one of every sixth norm, each with five lines.
        for (int c = 0; c < kConversions; ++c) {
            const long long base = c < 2 ? 1 : 1 + 6 * (c - 1);
            const int tome = int((base - 1) / 1000 + 1), chart = int((base - 1) / 100 % 10 + 1), item = int((base - 1) % 100 + 1);
            const int number = c < 2 ? c + 1 : 1;
            l->norm.execute(QStringLiteral("INSERT INTO D_DM (DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, HSCode, GLDMID, "
                                           "Type, DMIndex) VALUES (?, ?, '10m3', ?, ?, ?, ?, ?, 201, ?)"),
                            {QStringLiteral("%1-%2-%3-%4").arg(tome).arg(chart).arg(item).arg(number),
                             QStringLiteral("人工挖土方 换算 %1").arg(c), tome, chart, item, number, base, (tome + 10) * 100 + chart});
            const long long id = l->norm.lastInsertId();
            for (int k = 0; k < 5; ++k)
                l->norm.execute(QStringLiteral("INSERT INTO D_DS VALUES (?, ?, 1, ?)"), {id, 1 + (c * 7 + k) % kResources, 1.0 + k});
        }
        t.commit();
        return l;
    }();
    return *s;
}

normwiz::WizardInputs inputs(const QString& kind)
{
    System& s = system();
    normwiz::WizardInputs in;
    in.billMain = &s.bill;
    in.norm = &s.norm;
    in.system = QStringLiteral("HJ");
    in.coreCode = QStringLiteral("JN");
    in.djCode = QStringLiteral("SD");
    in.formKind = kind;
    in.tome = 3;
    in.chart = 4;
    return in;
}

using benchfloors::readAll;

// What the opening reads, read and dropped.
long long plainOpening()
{
    System& s = system();
    long long n = readAll(s.bill, QStringLiteral("SELECT TotalKind, JF, ChartCode, BaseCore, DQTabe, ZC FROM System WHERE SystemCode='HJ'"));
    n += readAll(s.bill, QStringLiteral("SELECT CoreCode FROM S_DQ WHERE substr(CoreCode,1,1)='Z'"));
    n += readAll(s.bill, QStringLiteral("SELECT UnitName FROM Unit"));
    n += readAll(s.bill, QStringLiteral("SELECT ID, PriceDep, Coe FROM JF"));
    n += readAll(s.norm, QStringLiteral("SELECT DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, ID, Type, JF FROM D_DM "
                                        "WHERE HSCode=0 ORDER BY TomeCode, ChartCode, NuchaCode"));
    n += readAll(s.norm, QStringLiteral("SELECT TomeCode, ChartCode, Name, Col, KindCode, BCKindCode FROM D_DMSY WHERE Col<3 "
                                        "ORDER BY KindCode"));
    return n;
}

// Each iteration: `setup` untimed (what it gives is handed to the work), the work and the floor
// each timed in the thread's processor time, then `clean` untimed. The work returns whether it
// did what it should; a message shown fails the run too.
template <class Setup, class Work, class Floor, class Clean>
void againstFloor(benchmark::State& state, Setup setup, Work work, Floor floor, Clean clean)
{
    ui::RecordingResponder boxes;
    double workMs = 0, floorMs = 0;
    for (auto _ : state) {
        auto prepared = setup();
        double start = benchfloors::threadCpuMs();
        const bool done = work(prepared);
        workMs += benchfloors::threadCpuMs() - start;
        if (!done)
            state.SkipWithError("the wizard did not do its work");
        start = benchfloors::threadCpuMs();
        floor();
        floorMs += benchfloors::threadCpuMs() - start;
        clean();
    }
    if (!boxes.texts().isEmpty())
        state.SkipWithError("a message was shown");
    state.counters["work_ms"] = benchmark::Counter(workMs, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(floorMs, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floorMs > 0 ? workMs / floorMs : 0;
}

int nothing()
{
    return 0;
}

void BM_OpenWizard(benchmark::State& state)
{
    const normwiz::WizardInputs in = inputs(QString());  // the system made before the clock runs
    againstFloor(
        state, nothing,
        [&](int) {
            normwiz::DEWizard w(in);
            w.open();
            benchmark::DoNotOptimize(w.normList().rows());
            return true;
        },
        [] { benchmark::DoNotOptimize(plainOpening()); }, [] {});
}

// The floor of page 5 and the save: the lines' prices read, then the same rows inserted.
void plainSummaryAndSave(const std::vector<long long>& ids, const std::vector<double>& numbers)
{
    System& s = system();
    db::Connection& c = s.norm;
    for (long long id : ids) {
        benchmark::DoNotOptimize(readAll(c, QStringLiteral("SELECT CorePrice FROM D_CJDJSD WHERE MateID=? AND CoreCode='JN'"), {id}));
        benchmark::DoNotOptimize(readAll(c, QStringLiteral("SELECT CoreCode, CorePrice FROM D_CJDJZ WHERE MateID=?"), {id}));
    }
    db::Transaction t(c);
    c.execute(QStringLiteral("INSERT INTO D_DM (DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, Type, DMIndex) "
                             "VALUES ('3-4-999', '补充', 'm3', 3, 4, 999, 2, 1304)"));
    const long long dm = c.lastInsertId();
    c.execute(QStringLiteral("INSERT INTO D_DMDJSD VALUES (?, 'JN', 1, 1, 1, 1, 1)"), {dm});
    for (size_t k = 0; k < ids.size(); ++k)
        c.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, Number, MateType) VALUES (?, ?, ?, 1)"), {dm, ids[k], numbers[k]});
    for (const char* g : kGenerations)
        c.execute(QStringLiteral("INSERT INTO D_DMDJZ VALUES (?, ?, 1, 1, 1, 1, 1)"), {dm, QString::fromLatin1(g)});
    t.commit();
}

void removeNorms(const char* where)
{
    db::Connection& c = system().norm;
    db::Transaction t(c);
    const QString ids = QStringLiteral("SELECT ID FROM D_DM WHERE %1").arg(QLatin1String(where));
    for (const char* table : {"D_DS", "D_DMDJSD", "D_DMDJZ"})
        c.execute(QStringLiteral("DELETE FROM %1 WHERE DMID IN (%2)").arg(QLatin1String(table), ids));
    c.execute(QStringLiteral("DELETE FROM D_DM WHERE %1").arg(QLatin1String(where)));
    t.commit();
}

// The 60 lines of norm 1, as the floors insert them.
struct Lines {
    std::vector<long long> ids;
    std::vector<double> numbers;
    Lines()
    {
        for (int k = 0; k < kLines; ++k) {
            ids.push_back(1 + (k * 331) % kResources);
            numbers.push_back(0.5 + k);
        }
    }
};

void BM_Page5AndSave(benchmark::State& state)
{
    const Lines lines;
    againstFloor(
        state,
        [] {
            // The wizard on page 4 of an Add with the 60 lines.
            auto w = std::make_unique<normwiz::DEWizard>(inputs(QStringLiteral("Add")));
            w->open();
            w->feeIndex = 1;
            w->Next();
            w->name = QStringLiteral("补充挖土方");
            w->unit = QStringLiteral("10m3");
            w->Next();
            w->Next();
            w->FillDSToGrid(1);
            return w;
        },
        [](std::unique_ptr<normwiz::DEWizard>& w) {
            return w->Next() == normwiz::DEWizard::Step::Moved && w->Next() == normwiz::DEWizard::Step::Finished;
        },
        [&] { plainSummaryAndSave(lines.ids, lines.numbers); }, [] { removeNorms("Type=2"); });
}

normwiz::HSWizardInputs hsInputs()
{
    System& s = system();
    normwiz::HSWizardInputs in;
    in.billMain = &s.bill;
    in.norm = &s.norm;
    in.system = QStringLiteral("HJ");
    in.coreCode = QStringLiteral("JN");
    in.djCode = QStringLiteral("SD");
    in.formKind = QStringLiteral("Add");
    in.dmId = 1;
    return in;
}

// What the conversion wizard's opening reads, read and dropped.
long long plainHSOpening()
{
    System& s = system();
    long long n = readAll(s.bill, QStringLiteral("SELECT SystemCode, TotalKind, ZC, ZCPrice, JF, BaseCore, DQTabe FROM System "
                                                 "WHERE SystemCode='HJ'"));
    n += readAll(s.bill, QStringLiteral("SELECT CoreCode FROM S_DQ WHERE substr(CoreCode,1,1)='Z'"));
    n += readAll(s.bill, QStringLiteral("SELECT UnitName FROM Unit"));
    for (const char* where : {"HSCode>0", "HSCode=0"})
        n += readAll(s.norm, QStringLiteral("SELECT DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, ID, Type, JF, HSCode, JS, "
                                            "GLDMID FROM D_DM WHERE %1 ORDER BY TomeCode, ChartCode, NuchaCode, HSCode")
                                 .arg(QLatin1String(where)));
    return n;
}

void BM_OpenConversionWizard(benchmark::State& state)
{
    const normwiz::HSWizardInputs in = hsInputs();
    againstFloor(
        state, nothing,
        [&](int) {
            normwiz::HSWizard w(in);
            w.open();
            benchmark::DoNotOptimize(w.conversionList().rows());
            return true;
        },
        [] { benchmark::DoNotOptimize(plainHSOpening()); }, [] {});
}

// The floor of a conversion from its kind on: the base norm's lines read with their resources,
// their prices read, then the same rows inserted.
void plainConversion(const std::vector<long long>& ids, const std::vector<double>& numbers)
{
    db::Connection& c = system().norm;
    benchmark::DoNotOptimize(readAll(c, QStringLiteral("SELECT D_DS.MateID, D_DS.MateType, D_DS.Number, D_CJ.SysCode, D_CJ.Name, "
                                                       "D_CJ.Unit, D_CJ.Price, D_CJ.Kind FROM D_DS LEFT JOIN D_CJ ON "
                                                       "D_CJ.ID=D_DS.MateID WHERE D_DS.DMID=1")));
    plainSummaryAndSave(ids, numbers);
}

void BM_ConversionLinesPricesAndSave(benchmark::State& state)
{
    const Lines lines;
    againstFloor(
        state,
        [] {
            // The wizard on the kind step of an Add on norm 1.
            auto w = std::make_unique<normwiz::HSWizard>(hsInputs());
            w->open();
            w->Next();
            w->kindChoice = normwiz::kKindResources;
            return w;
        },
        [](std::unique_ptr<normwiz::HSWizard>& w) {
            using Step = normwiz::HSWizard::Step;
            if (w->Next() != Step::Moved)
                return false;
            w->consumption().setText(1, 4, QStringLiteral("1.5"));  // one quantity changed
            if (w->Next() != Step::Moved || w->Next() != Step::Moved)
                return false;
            w->hsName = QStringLiteral("换算 bench");
            return w->Next() == Step::Finished;
        },
        [&] { plainConversion(lines.ids, lines.numbers); }, [] { removeNorms("Type=2 OR Name='换算 bench'"); });
}

BENCHMARK(BM_OpenWizard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page5AndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenConversionWizard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConversionLinesPricesAndSave)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The resource analysis of a large bill-mode unit work: 5,000 bill items with 30,000 norm rows on
// the sub-item sheet and 200 measure items with 1,000 norm rows, and the same work at a quarter of
// that size. The norm rows name the norms of a generated norm-system database (3,000 norms of 8
// to 30 lines with mixes, machine shifts, composites and percentage lines; 500 variants with
// coefficient lines); every fortieth row is a converted norm with its conversion file, others are
// material and main-material rows. Machine shifts and ready-mix mixes are analysed twice. One
// iteration is a whole run: the database copied from the template, DMCJ and ZCB written, CJHZ
// made and the file put in place.
//
// Besides the time, each row reports the DMCJ records written and the peak memory of the process
// during the measured loop (VmHWM, reset before the loop through /proc/self/clear_refs), also as
// the growth over the memory in use when the loop started.
//
// BM_RefreshCJ then reprices the same work from a materials grid made from that analysis (every
// line priced, every tenth provisional): the norm rows of both sheets from the grid, the
// provisional amounts of the bill items and the analysis pages FB_FX and CS_FX. The sheets'
// re-totalling belongs to the pricing engine and is measured by its own benchmark. Its floor,
// measured in the same iterations, is SQLite inserting the analysis' DMCJ records into a fresh
// table of the same shape in one transaction (x_floor); "growth" is the time at the full size
// over the time at the quarter size of the same run.
//
//   bench_resource_analysis --benchmark_min_time=2
#include "BenchFloors.h"
#include "editor/materials/MarketRepricing.h"
#include "editor/materials/ProvisionalAnalysis.h"
#include "editor/materials/ResourceAnalysis.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "unit_work_generator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <cstring>
#include <map>
#include <memory>

namespace {

using benchgen::kNormsPerBill;

// Kilobytes of a /proc/self/status line ("VmHWM", "VmRSS"), in megabytes.
double statusMegabytes(const char* key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':')
            kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024.0;
}

void resetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

struct Sample {
    QTemporaryDir dir;
    db::Connection norms;
    benchgen::NormDatabase normDb;
    grid::GridModel fb, cs;
    materials::AnalysisInputs in;

    explicit Sample(int bills)
    {
        const QString work = dir.filePath(QStringLiteral("Prj/1/单位工程"));
        QDir().mkpath(work);
        normDb.create(norms, dir.filePath(QStringLiteral("N1.mdb")));
        // The template from the shipped schema.
        {
            db::Connection t;
            t.open(dir.filePath(QStringLiteral("GCCJ.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
            QFile schema(QStringLiteral(MOFAN_GCCJ_SCHEMA));
            if (!schema.open(QIODevice::ReadOnly))
                std::abort();
            t.executeScript(QString::fromUtf8(schema.readAll()));
        }
        for (grid::GridModel* g : {&fb, &cs}) {
            g->setCols(SheetColumns::Count);
            g->setRows(1);
            g->setFixedRows(1);
        }
        const auto shape = [&](long firstFile) {
            return [this, work, firstFile](grid::GridModel& sheet, int row, int n) {
                normDb.shapeRow(sheet, row, n, work, firstFile);
            };
        };
        benchgen::fillSheet(fb, bills, kNormsPerBill, shape(1));
        benchgen::fillSheet(cs, bills / 25, 5, shape(1001));
        in.subItems = &fb;
        in.measures = &cs;
        in.pricingMode = 2;
        in.mainSystem = 1;
        in.workFolder = work;
        in.resourceTemplate = dir.filePath(QStringLiteral("GCCJ.mdb"));
        in.quantityFormat = QStringLiteral("0.00##");
        in.options.machineSecondAnalysis = true;
        in.options.readyMixSecondAnalysis = true;
        in.normSystems.position = [](long code) { return code == 1 ? 1 : 0; };
        in.normSystems.open = [this](int) { return &norms; };
        in.normSystems.jx = [](int) { return 1L; };
    }
};

Sample& sample(int bills)
{
    static std::map<int, std::unique_ptr<Sample>> samples;
    auto& s = samples[bills];
    if (!s)
        s = std::make_unique<Sample>(bills);
    return *s;
}

void BM_ResourceAnalysis(benchmark::State& state)
{
    const int bills = int(state.range(0));
    Sample& s = sample(bills);
    const double start = statusMegabytes("VmRSS");
    resetPeak();
    long long records = 0;
    for (auto _ : state) {
        const materials::AnalysisResult r = materials::RunResourceAnalysis(s.in);
        if (!r.ok || !r.report.isEmpty()) {
            state.SkipWithError((r.error + r.report.text()).toUtf8().constData());
            return;
        }
    }
    const double peak = statusMegabytes("VmHWM");
    {
        db::Connection c;
        c.open(QDir(s.in.workFolder).filePath(QStringLiteral("GCCJ.mdb")));
        records = c.query(QStringLiteral("SELECT count(*) FROM DMCJ")).integer(0);
    }
    state.counters["norm_rows"] = double(bills * kNormsPerBill + (bills / 25) * 5);
    state.counters["dmcj_records"] = double(records);
    state.counters["peak_MB"] = peak;
    state.counters["peak_growth_MB"] = peak - start;
}
BENCHMARK(BM_ResourceAnalysis)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The materials grid of the analysed work: one line per CJHZ record, with its kind from the
// norm database.
grid::GridModel materialsGrid(Sample& s)
{
    namespace G = CJGridColumns;
    grid::GridModel g;
    g.setCols(31);
    g.setRows(1);
    g.setFixedRows(1);
    db::Connection c;
    c.open(QDir(s.in.workFolder).filePath(QStringLiteral("GCCJ.mdb")));
    int n = 0;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT CJID, SysCode, QFLX, HSCode, Bak1 FROM CJHZ"
                                                   " ORDER BY val(Bak1), QFLX, SysCode"));
         !rs.eof(); rs.moveNext(), ++n) {
        const int r = g.rows();
        g.setRows(r + 1);
        db::Recordset kind =
            s.norms.query(QStringLiteral("SELECT Kind FROM D_CJ WHERE ID=?"), {rs.integer(0)});
        g.setText(r, G::Code, rs.text(1));
        g.setText(r, G::Name, QStringLiteral("材料%1").arg(n));
        g.setText(r, G::MarketPrice, QString::number(10 + n % 97, 'f', 2));
        g.setText(r, G::RegionPrice, QString::number(9 + n % 97, 'f', 2));
        g.setText(r, G::MaterialId, rs.text(0));
        g.setText(r, G::KindCode, kind.eof() ? QString() : kind.text(0));
        g.setText(r, G::NormBase, rs.text(2));
        g.setText(r, G::TempLink, rs.text(3));
        g.setText(r, G::GroupKey, rs.text(4));
        g.setText(r, G::Provisional, n % 10 == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return g;
}

// The floor of the repricing: the DMCJ records of the analysis written into a fresh table of the
// same shape, one prepared insert per record, in one transaction.
double insertFloorMs(const QString& folder, const std::vector<std::array<qlonglong, 6>>& rows)
{
    const QString path = QDir(folder).filePath(QStringLiteral("floor.db"));
    QFile::remove(path);
    const auto start = std::chrono::steady_clock::now();
    {
        db::Connection c;
        c.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
        c.execute(QStringLiteral("CREATE TABLE DMCJ (ID INTEGER PRIMARY KEY AUTOINCREMENT, CJID INTEGER, SysCode INTEGER,"
                                 " Number REAL DEFAULT 0, QFLX INTEGER, DMXH INTEGER, HSCode INTEGER DEFAULT 0,"
                                 " Bak1 TEXT COLLATE NOCASE, TabXH INTEGER, Kind TEXT COLLATE NOCASE)"));
        c.beginTransaction();
        const QString sql = QStringLiteral(
            "INSERT INTO DMCJ (CJID, SysCode, Number, QFLX, DMXH, HSCode, Bak1, TabXH) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (const auto& r : rows)
            c.execute(sql, {r[0], r[1], 1.25, r[2], r[3], r[4], QString::number(r[5]), 2});
        c.commit();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    QFile::remove(path);
    return ms;
}

void BM_RefreshCJ(benchmark::State& state)
{
    const int bills = int(state.range(0));
    Sample& s = sample(bills);
    const materials::AnalysisResult analysed = materials::RunResourceAnalysis(s.in);
    if (!analysed.ok) {
        state.SkipWithError(analysed.error.toUtf8().constData());
        return;
    }
    const grid::GridModel cj = materialsGrid(s);
    std::vector<std::array<qlonglong, 6>> records;
    {
        db::Connection c;
        c.open(QDir(s.in.workFolder).filePath(QStringLiteral("GCCJ.mdb")));
        for (db::Recordset rs = c.query(QStringLiteral("SELECT CJID, SysCode, QFLX, DMXH, HSCode, ID FROM DMCJ"));
             !rs.eof(); rs.moveNext())
            records.push_back({rs.integer(0), rs.integer(1), rs.integer(2), rs.integer(3), rs.integer(4), rs.integer(5)});
    }
    long unpriced = 0;
    double dmcjMs = 0, pagesMs = 0, workMs = 0, floorMs = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        grid::GridModel fb(s.fb), cs(s.cs);
        floorMs += insertFloorMs(s.in.workFolder, records);
        state.ResumeTiming();
        const auto workStart = std::chrono::steady_clock::now();
        materials::RepricingInputs in;
        in.subItems = &fb;
        in.measures = &cs;
        in.materials = &cj;
        in.mainSystem = 1;
        in.workFolder = s.in.workFolder;
        in.normSystems = s.in.normSystems;
        const materials::ProvisionalInputs provisional{&fb, &cs, &cj, s.in.workFolder};
        materials::RefreshSteps steps;
        const auto timed = [](double& ms, const std::function<void()>& step) {
            const auto start = std::chrono::steady_clock::now();
            step();
            ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        };
        steps.TotalDMCJ = [&] { timed(dmcjMs, [&] { materials::TotalDMCJ(provisional); }); };
        steps.CreatQDFXB = [&] { timed(pagesMs, [&] { materials::CreatQDFXB(provisional); }); };
        unpriced = materials::RefreshCJ(in, 2, steps).rows.size();
        workMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - workStart).count();
        ++runs;
    }
    state.counters["floor_ms"] = floorMs / std::max(runs, 1);
    state.counters["x_floor"] = floorMs > 0 ? workMs / floorMs : 0;
    state.counters["dmcj_records"] = double(records.size());
    benchfloors::reportGrowth(state, "RefreshCJ", bills, workMs / std::max(runs, 1));
    state.counters["TotalDMCJ_ms"] = dmcjMs / std::max(runs, 1);
    state.counters["CreatQDFXB_ms"] = pagesMs / std::max(runs, 1);
    state.counters["norm_rows"] = double(bills * kNormsPerBill + (bills / 25) * 5);
    state.counters["grid_lines"] = double(cj.rows() - 1);
    state.counters["rows_unpriced"] = double(unpriced);
}
BENCHMARK(BM_RefreshCJ)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

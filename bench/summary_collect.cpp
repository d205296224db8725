// The project summary database of a project of 60 packed unit works (58 of 500 bill items with
// six norm rows each, two of 5,000), beside its floor measured in the same run: unpacking the same
// files one at a time into the scratch folder and loading their sub-item pages, which the
// collection cannot do without. Counters: x_floor (the run's time over the floor's), rows (the
// rows written).
//
//   BM_FullCollection / BM_FullFloor  every unit work (the build of XMHZ.hz)
//   BM_RefreshOne / BM_RefreshFloor    one unit work of 500 bill items marked changed and refreshed
//
// Targets: the full collection within 1.5x of its floor, a refresh within 2x of its work's share.
//
//   bench_summary_collect --benchmark_min_time=1
#include "unit_work_generator.h"

#include "editor/sheets/BakPro.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "storage/UnitWorkFile.h"
#include "storage/modMDI.h"
#include "summary/data/SummaryCollection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWorks = 60;
constexpr int kSmallBills = 500;

struct Project {
    QTemporaryDir home;
    grid::GridModel index;
    QString projectFolder;
    QStringList files;
    double fullFloor = 0;     // seconds
    double refreshFloor = 0;  // seconds

    Project()
    {
        modStart::RecordAppFolders(home.path());
        QDir().mkpath(modStart::AppFolders.SysDataPath);
        QFile::copy(QStringLiteral(MOFAN_BENCH_REFDATA_DIR "/SysData/XMHZ.mdb"),
                    modStart::AppFolders.SysDataPath + QStringLiteral("/XMHZ.mdb"));
        projectFolder = home.path() + QStringLiteral("/清单文件/项目");
        modMDI::InitPrjIndexGrid(index);
        const auto row = [this](int level, int outline, const QString& name, const QString& path) {
            const int r = index.rows();
            index.setRows(r + 1);
            index.setNode(r, true);
            index.setOutlineLevel(r, outline);
            index.setText(r, summary::IndexCol::Name, name);
            index.setText(r, summary::IndexCol::Level, QString::number(level));
            index.setText(r, summary::IndexCol::Path, path);
        };
        row(1, 0, QStringLiteral("项目"), projectFolder);
        for (int s = 0; s < 6; ++s) {
            const QString single = projectFolder + QStringLiteral("/单项%1").arg(s + 1);
            row(2, 1, QStringLiteral("单项%1").arg(s + 1), single);
            for (int u = 0; u < kWorks / 6; ++u) {
                const int n = s * (kWorks / 6) + u;
                const QString name = QStringLiteral("单位%1").arg(n + 1);
                const QString file = single + QLatin1Char('/') + name + QStringLiteral(".ZQWJ");
                row(3, 2, name, file);
                files << file;
                pack(file, name, n < 2 ? benchgen::kBillItems : kSmallBills);
            }
        }
    }

    void pack(const QString& file, const QString& name, int bills)
    {
        const QString work = home.path() + QStringLiteral("/packing/") + name;
        QDir().mkpath(work);
        grid::GridModel fb;
        fb.setCols(SheetColumns::Count);
        fb.setFixedRows(0);
        benchgen::fillSheet(fb, bills, benchgen::kNormsPerBill);
        if (!grid::GridFile::save(fb, work + QStringLiteral("/FB")))
            std::abort();
        QFile info(work + QStringLiteral(".MVQ"));
        info.open(QIODevice::WriteOnly);
        info.write("info");
        info.close();
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!UnitWorkFile::pack({work, work + QStringLiteral(".MVQ")}, file, QStringLiteral("tag;")).ok())
            std::abort();
        QDir(work).removeRecursively();
        QFile::remove(work + QStringLiteral(".MVQ"));
    }

    summary::CollectionSource source() const
    {
        summary::CollectionSource s;
        s.index = &index;
        s.range = summary::findProjectRange(index, files.first());
        s.mode = summary::CollectMode::Bill;
        s.scratchFolder = modStart::AppFolders.MVempPath;
        s.resetScratch = [] { modMDI::ResetTempFolder(); };
        s.unpack = [](const QString& f, const QString& target) { return modMDI::OpenPrjFile(f, target); };
        return s;
    }

    // Unpacks the file into the scratch folder and loads its sub-item page.
    static void unpackAndLoad(const QString& file)
    {
        modMDI::ResetTempFolder();
        if (!modMDI::OpenPrjFile(file, modStart::AppFolders.MVempPath))
            std::abort();
        grid::GridModel fb;
        if (!grid::GridFile::load(modStart::AppFolders.MVempPath + QLatin1Char('/') + QFileInfo(file).completeBaseName()
                                      + QStringLiteral("/FB"),
                                  fb))
            std::abort();
        benchmark::DoNotOptimize(fb.rows());
    }
};

Project& project()
{
    static Project p;
    return p;
}

long long countRows(summary::SummaryCollection& c)
{
    db::Recordset rs = c.connection().query(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM h_ProjectQD) + (SELECT COUNT(*) FROM h_ProjectQDDE)"));
    return rs.integer(0);
}

void BM_FullFloor(benchmark::State& state)
{
    Project& p = project();
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        for (const QString& f : p.files)
            Project::unpackAndLoad(f);
        p.fullFloor = t.nsecsElapsed() / 1e9;
    }
}

void BM_FullCollection(benchmark::State& state)
{
    Project& p = project();
    summary::SummaryCollection c(p.source());
    double seconds = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        if (c.InitSummaryDb() != summary::BuildResult::Built)
            std::abort();
        seconds = t.nsecsElapsed() / 1e9;
    }
    state.counters["rows"] = double(countRows(c));
    if (p.fullFloor > 0)
        state.counters["x_floor"] = seconds / p.fullFloor;
}

void BM_RefreshFloor(benchmark::State& state)
{
    Project& p = project();
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        Project::unpackAndLoad(p.files.at(10));
        p.refreshFloor = t.nsecsElapsed() / 1e9;
    }
}

void BM_RefreshOne(benchmark::State& state)
{
    Project& p = project();
    summary::SummaryCollection c(p.source());
    if (!c.open() && c.InitSummaryDb() != summary::BuildResult::Built)
        std::abort();
    const QString db = c.databasePath();
    double seconds = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        state.PauseTiming();
        editor::SetProjectChange(db, p.files.at(10), p.projectFolder);
        state.ResumeTiming();
        t.start();
        if (!c.UpdateChangedWorks())
            std::abort();
        seconds = t.nsecsElapsed() / 1e9;
    }
    state.counters["rows"] = double(countRows(c));
    if (p.refreshFloor > 0)
        state.counters["x_floor"] = seconds / p.refreshFloor;
}

}  // namespace

BENCHMARK(BM_FullFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FullCollection)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RefreshFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshOne)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

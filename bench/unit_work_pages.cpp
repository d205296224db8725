// Saving and loading the pages of one large unit work: 5,000 bill items with 30,000 norm rows
// under them on the sub-item sheet (every column filled as the entry and pricing code fill it),
// a measure sheet of 200 items with 1,000 norm rows, 30 other items, 800 materials and a fee
// sheet of 30 rows. Save is SaveDWInfo + SaveDWFile (every page written, each atomically);
// load is LoadDWInfo + LoadDWFile. Files are in the page cache; the time is wall time.
// Beside them, in the same run: reading the bytes a load reads as cat does (the floor of a load),
// writing the bytes a save writes durably, file by file (the floor of a save, which fsyncs every
// page), a load into new pages each time with the peak memory growth of the process per page byte
// (the first load of a unit work), and reading every cell's text of the sub-item sheet once from
// the grid and from a plain array of the same strings (the scan a recalculation does).
//
//   bench_unit_work_pages --benchmark_min_time=2
#include "BenchFloors.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"
#include "unit_work_generator.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using benchgen::createLayouts;
using benchgen::fillPlain;
using benchgen::fillSheet;
using benchgen::kBillItems;
using benchgen::kNormsPerBill;

struct Sample {
    std::unique_ptr<QTemporaryDir> dir;
    db::Connection conn;
    PrjWindowInfo slot;
    std::unique_ptr<UnitWorkPages> pages;
};

Sample& sample()
{
    static Sample s;
    if (s.pages)
        return s;
    s.dir = std::make_unique<QTemporaryDir>();
    createLayouts(s.conn, s.dir->path() + QStringLiteral("/BillMain.mdb"));
    s.slot.SlotState = 0;
    s.slot.PricingMode = kBillPricing;
    s.slot.InfoExt = infoExtension(kBillPricing);
    s.slot.UnitName = QStringLiteral("单位工程");
    s.slot.WorkFolder = s.dir->path() + QStringLiteral("/Prj/1/单位工程");
    QDir().mkpath(s.slot.WorkFolder);
    s.pages = std::make_unique<UnitWorkPages>(s.slot, s.conn);
    UnitWorkPages& p = *s.pages;
    p.NewUnitWork();
    fillSheet(p.vsfEdit(EditorGrid::SubItems), kBillItems, kNormsPerBill);
    fillSheet(p.vsfEdit(EditorGrid::Measures), 200, 5);
    fillPlain(p.vsfEdit(EditorGrid::OtherItems), 30);
    fillPlain(p.vsfEdit(EditorGrid::Materials), 800);
    fillPlain(p.vsfEdit(EditorGrid::Fees), 30);
    p.mlFYIndex = 1;
    if (!p.SaveAllFile())
        std::abort();
    return s;
}

qint64 folderBytes(const QString& folder)
{
    qint64 total = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        total += f.size();
    return total;
}

// The files LoadDWInfo and LoadDWFile read.
QStringList loadedFiles(const Sample& s)
{
    QStringList files{s.slot.InfoFilePath()};
    for (const QString& page : {UnitWorkFiles::FB, UnitWorkFiles::CS, UnitWorkFiles::QT, UnitWorkFiles::CJ,
                                UnitWorkFiles::FY}) {
        const QString path = s.slot.WorkFolder + QLatin1Char('/') + page;
        if (QFileInfo(path).isFile())
            files << path;
    }
    return files;
}

qint64 totalBytes(const QStringList& files)
{
    qint64 total = 0;
    for (const QString& f : files)
        total += QFileInfo(f).size();
    return total;
}

void BM_SavePages(benchmark::State& state)
{
    Sample& s = sample();
    for (auto _ : state) {
        s.pages->SaveDWInfo();
        s.pages->SaveDWFile(s.slot.WorkFolder);
    }
    state.counters["page_MB"] = double(folderBytes(s.slot.WorkFolder)) / (1024.0 * 1024.0);
    state.counters["sheet_rows"] = s.pages->vsfEdit(EditorGrid::SubItems).rows() - 1;
}
BENCHMARK(BM_SavePages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of a save: the bytes SaveDWInfo and SaveDWFile write, each file written and fsynced.
void BM_WriteFloorPages(benchmark::State& state)
{
    Sample& s = sample();
    QStringList files{s.slot.InfoFilePath()};
    for (const QFileInfo& f : QDir(s.slot.WorkFolder).entryInfoList(QDir::Files))
        files << f.filePath();
    std::vector<QByteArray> contents;
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        contents.push_back(f.readAll());
    }
    const QString scratch = s.dir->path() + QStringLiteral("/floor");
    QDir().mkpath(scratch);
    for (auto _ : state)
        for (size_t i = 0; i < contents.size(); ++i)
            benchfloors::writeDurably(scratch + QLatin1Char('/') + QString::number(i), contents[i]);
    state.counters["page_MB"] = double(totalBytes(files)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_WriteFloorPages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadPages(benchmark::State& state)
{
    Sample& s = sample();
    UnitWorkPages other(s.slot, s.conn);
    other.SetColLayout();
    benchfloors::PeakMemory memory;
    for (auto _ : state) {
        other.LoadDWInfo();
        other.LoadDWFile(s.slot.WorkFolder);
    }
    memory.report(state, totalBytes(loadedFiles(s)));
    if (!(other.vsfEdit(EditorGrid::SubItems) == s.pages->vsfEdit(EditorGrid::SubItems)))
        state.SkipWithError("the loaded sheet differs from the saved one");
    state.counters["sheet_rows"] = other.vsfEdit(EditorGrid::SubItems).rows() - 1;
}
BENCHMARK(BM_LoadPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// A load into new pages each time, as when a unit work is opened: the memory comes from the system.
void BM_LoadPagesFresh(benchmark::State& state)
{
    Sample& s = sample();
    benchfloors::PeakMemory memory;
    std::optional<UnitWorkPages> other;
    for (auto _ : state) {
        other.emplace(s.slot, s.conn);
        other->SetColLayout();
        other->LoadDWInfo();
        other->LoadDWFile(s.slot.WorkFolder);
        benchmark::DoNotOptimize(other->vsfEdit(EditorGrid::SubItems).rows());
        state.PauseTiming();
        other.reset();
        ::malloc_trim(0);
        state.ResumeTiming();
    }
    memory.report(state, totalBytes(loadedFiles(s)));
}
BENCHMARK(BM_LoadPagesFresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of a load: the same bytes read as cat reads them.
void BM_ReadFloorPages(benchmark::State& state)
{
    Sample& s = sample();
    const QStringList files = loadedFiles(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(benchfloors::readAsCat(files));
    state.counters["page_MB"] = double(totalBytes(files)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ReadFloorPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every cell's text of the sub-item sheet read once, as a recalculation pass reads it.
void BM_ScanSheetTexts(benchmark::State& state)
{
    const grid::GridModel& g = sample().pages->vsfEdit(EditorGrid::SubItems);
    const int rows = g.rows(), cols = g.cols();
    for (auto _ : state) {
        qint64 sum = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const QString t = g.text(r, c);
                sum += t.size() + (t.isEmpty() ? 0 : t.front().unicode());
            }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["cells"] = double(rows) * cols;
}
BENCHMARK(BM_ScanSheetTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same texts in a plain array, read the same way.
void BM_ScanPlainArray(benchmark::State& state)
{
    const grid::GridModel& g = sample().pages->vsfEdit(EditorGrid::SubItems);
    std::vector<QString> cells;
    cells.reserve(size_t(g.rows()) * size_t(g.cols()));
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            cells.push_back(g.text(r, c));
    for (auto _ : state) {
        qint64 sum = 0;
        for (const QString& cell : cells) {
            const QString t = cell;
            sum += t.size() + (t.isEmpty() ? 0 : t.front().unicode());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["cells"] = double(cells.size());
}
BENCHMARK(BM_ScanPlainArray)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

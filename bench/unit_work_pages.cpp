// Saving and loading the pages of one large unit work: 5,000 bill items with 30,000 norm rows
// under them on the sub-item sheet (every column filled as the entry and pricing code fill it),
// a measure sheet of 200 items with 1,000 norm rows, 30 other items, 800 materials and a fee
// sheet of 30 rows. Save is SaveDWInfo + SaveDWFile (every page written, each atomically);
// load is LoadDWInfo + LoadDWFile. Files are in the page cache; the time is wall time.
//
//   bench_unit_work_pages --benchmark_min_time=2
#include "editor/shell/SheetColumns.h"
#include "editor/shell/UnitWorkPages.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"
#include "unit_work_generator.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using benchgen::createLayouts;
using benchgen::fillPlain;
using benchgen::fillSheet;

constexpr int kBillItems = 5000;
constexpr int kNormsPerBill = 6;  // 30,000 norm rows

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

void BM_LoadPages(benchmark::State& state)
{
    Sample& s = sample();
    UnitWorkPages other(s.slot, s.conn);
    other.SetColLayout();
    for (auto _ : state) {
        other.LoadDWInfo();
        other.LoadDWFile(s.slot.WorkFolder);
    }
    if (!(other.vsfEdit(EditorGrid::SubItems) == s.pages->vsfEdit(EditorGrid::SubItems)))
        state.SkipWithError("the loaded sheet differs from the saved one");
    state.counters["sheet_rows"] = other.vsfEdit(EditorGrid::SubItems).rows() - 1;
}
BENCHMARK(BM_LoadPages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

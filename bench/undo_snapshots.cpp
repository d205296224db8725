// The undo history on the sub-item sheet of the large unit work (5,000 bill items with 30,000
// norm rows, unit_work_generator.h): one snapshot taken (the wait after Enter on a quantity, and
// before every row command), Undo (the state replaced is kept for Redo, then the snapshot is
// loaded), a snapshot loaded alone, a paste of 1,000 rows (its snapshot included, and
// without it), and a sort of the whole sheet by bill code (simple and by chapter, the sheet
// built aside and replaced at once). Counters: the disk use of one snapshot and of a full history of 20. Files are in
// the page cache; the time is wall time.
//
//   bench_undo_snapshots --benchmark_min_time=2
#include "unit_work_generator.h"

#include "editor/commands/CopyList.h"
#include "editor/commands/RowCommands.h"
#include "editor/commands/SheetContext.h"
#include "editor/commands/SheetSort.h"
#include "editor/commands/UndoHistory.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPastedRows = 1000;

// No box may wait for a person.
class SilentBoxes : public ui::MessageResponder {
public:
    ui::Answer answer(const ui::MessageRequest&) override { return ui::Answer::Ok; }
};

grid::GridModel largeSheet()
{
    grid::GridModel sheet;
    sheet.setCols(SheetColumns::Count);
    sheet.setRows(1);
    sheet.setFixedRows(1);
    benchgen::fillSheet(sheet, benchgen::kBillItems, benchgen::kNormsPerBill);
    sheet.setEditable(true);
    return sheet;
}

const grid::GridModel& sample()
{
    static const grid::GridModel sheet = largeSheet();
    return sheet;
}

qint64 folderBytes(const QString& folder)
{
    qint64 total = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        total += f.size();
    return total;
}

double megabytes(qint64 bytes) { return double(bytes) / (1024.0 * 1024.0); }

void BM_TakeSnapshot(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Undo");
    editor::UndoHistory history([&] { return folder; });
    const grid::GridModel& sheet = sample();
    for (auto _ : state)
        history.SaveUndoInfo(sheet, {1, 100, 8});
    state.counters["one_snapshot_MB"] = megabytes(QFileInfo(history.snapshotPath(history.lastNumber())).size());
    state.counters["history_of_20_MB"] = megabytes(folderBytes(folder));
    state.counters["entries"] = double(history.undoEntries().size());
}
// 25 snapshots: the history is full (20) and dropping its oldest file every time.
BENCHMARK(BM_TakeSnapshot)->Iterations(25)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoAndRedo(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Undo");
    editor::UndoHistory history([&] { return folder; });
    grid::GridModel sheet = sample();
    history.SaveUndoInfo(sheet, {1, 100, 8});
    sheet.setText(100, SheetColumns::Quantity, QStringLiteral("12.5"));
    for (auto _ : state) {
        if (!history.Undo(sheet, {1, 100, 8}) || !history.Redo(sheet, {1, 100, 8}))
            state.SkipWithError("nothing to undo");
    }
    state.counters["steps_per_iteration"] = 2;
}
BENCHMARK(BM_UndoAndRedo)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadSnapshot(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/gcl1");
    if (!grid::GridFile::save(sample(), path))
        state.SkipWithError("snapshot not written");
    grid::GridModel sheet;
    for (auto _ : state) {
        if (!grid::GridFile::load(path, sheet))
            state.SkipWithError("snapshot not read");
    }
}
BENCHMARK(BM_LoadSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

// Copies 1,000 rows from the middle of the sheet and pastes them near its top; arg 1 takes the
// undo snapshot first, as the command does, arg 0 measures the rows alone.
void BM_Paste1000Rows(benchmark::State& state)
{
    SilentBoxes boxes;
    ui::MessageResponder* previous = ui::setMessageResponder(&boxes);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/工程");
    QDir().mkpath(folder);
    editor::UndoHistory history([&] { return folder + QStringLiteral("/Undo"); });
    PrjWindowInfo record;
    record.PricingMode = kBillPricing;
    editor::SheetContext sheetContext;
    sheetContext.pricingMode = kBillPricing;
    sheetContext.record = &record;

    grid::GridModel source = sample();
    source.setSelection(14001, 4, 14000 + kPastedRows, 4);
    editor::RowCopy(source, EditorGrid::SubItems, folder);

    for (auto _ : state) {
        state.PauseTiming();
        grid::GridModel sheet = sample();
        sheet.setCurrentCell(8, 4);
        editor::RowCommandContext ctx;
        ctx.sheet = &sheetContext;
        if (state.range(0) == 1) {
            ctx.SaveUndoInfo = [&] { history.SaveUndoInfo(sheet, {1, 8, 4}); };
            ctx.RollBack = [&] { history.RollBack(sheet); };
        }
        state.ResumeTiming();
        if (editor::RowPaster(sheet, EditorGrid::SubItems, folder, ctx) != kPastedRows)
            state.SkipWithError("rows not pasted");
        state.PauseTiming();
        history.ClearUndoinfo();
        state.ResumeTiming();
    }
    ui::setMessageResponder(previous);
}
BENCHMARK(BM_Paste1000Rows)->Arg(1)->Arg(0)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sorts the large sheet; arg 1 simple, arg 2 by chapter with titles and subtotals.
void BM_SortLargeSheet(benchmark::State& state)
{
    editor::SortSources sources;
    sources.billTitles = [] {
        std::vector<editor::TitleEntry> titles;
        for (int chapter = 101; chapter <= 199; ++chapter)
            titles.push_back({QStringLiteral("0%1").arg(chapter), QStringLiteral("第%1章").arg(chapter)});
        return titles;
    };
    for (auto _ : state) {
        state.PauseTiming();
        grid::GridModel sheet = sample();
        state.ResumeTiming();
        if (!editor::SortQD(sheet, static_cast<int>(state.range(0)), sources))
            state.SkipWithError("nothing sorted");
    }
}
BENCHMARK(BM_SortLargeSheet)->Arg(1)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

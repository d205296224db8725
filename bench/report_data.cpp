// Entering the reports tab: every offered report of the shipped report lists built over the
// generator's unit work (5,000 bill items with six norm rows each, and a quarter of it), in bill
// mode (国标13规范, 投标) and in norm mode: the report list and settings loaded, the index made,
// every P_<n> laid out, filled from its page and saved, and DBIndex saved.
// Beside it, in the same run, the floor: one pass copying as many body rows (all tables together)
// from the sub-item sheet into one grid of as many columns, cell by cell, and saving it once.
// Each row reports the body rows written and the P_<n> files.
// The sheet-copy tables alone: the bodies of B81-B84, B91, B92, B101, B102, B129, B130, YS, B6,
// B9, A3 and A4 over the generator's sub-item sheet (30,000 norm rows, and a quarter), the page
// loaded once per build and shared, against one pass copying as many rows into a grid of the same
// width, in memory, same run.
//
//   bench_report_data --benchmark_min_time=2
#include "unit_work_generator.h"

#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/PrintData.h"
#include "reports/PrintTable.h"
#include "reports/ReportInputs.h"
#include "reports/ShowPrintTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString work;
    bool ready = false;
};

// A program folder with the shipped lists and a working folder with the unit work's pages.
std::unique_ptr<Fixture> makeFixture(int bills)
{
    auto f = std::make_unique<Fixture>();
    const QString refdata = QStringLiteral(MOFAN_BENCH_REFDATA_DIR);
    for (const char* name : {"SysFile/PrintSet/QDBFn2", "UserData/UserSetP", "UserData/UserSetT"}) {
        const QString target = f->dir.filePath(QString::fromLatin1(name));
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(refdata + QLatin1Char('/') + QLatin1String(name), target))
            return f;
    }
    f->work = f->dir.filePath(QStringLiteral("Prj/1/单位工程"));
    QDir().mkpath(f->work + QStringLiteral("/PrintData"));
    grid::GridModel sheet;
    sheet.setCols(SheetColumns::Count);
    benchgen::fillSheet(sheet, bills, benchgen::kNormsPerBill);
    sheet.setFixedRows(1);
    grid::GridModel measures;
    measures.setCols(SheetColumns::Count);
    benchgen::fillSheet(measures, bills / 20 + 1, 2);
    measures.setFixedRows(1);
    for (const char* page : {"FB", "FB_FX"})
        if (!grid::GridFile::save(sheet, QDir(f->work).filePath(QString::fromLatin1(page))))
            return f;
    for (const char* page : {"CS", "CS_FX"})
        if (!grid::GridFile::save(measures, QDir(f->work).filePath(QString::fromLatin1(page))))
            return f;
    f->ready = true;
    return f;
}

reports::ReportInputs inputsFor(const Fixture& f, int mode)
{
    reports::ReportInputs in;
    in.programFolder = f.dir.path();
    in.workFolder = f.work;
    in.pricingMode = mode;
    in.billSpec = 2;
    in.budgetKind = mode == 1 ? 1 : 3;
    in.specialty = QStringLiteral("建筑工程");
    in.region = QStringLiteral("济南");
    return in;
}

long long bodyRows(const Fixture& f)
{
    long long rows = 0;
    const QDir folder(f.work + QStringLiteral("/PrintData"));
    for (const QString& name : folder.entryList({QStringLiteral("P_*")}, QDir::Files)) {
        grid::GridModel g;
        if (grid::GridFile::load(folder.filePath(name), g))
            rows += g.rows() - g.fixedRows();
    }
    return rows;
}

Fixture& fixture(int bills)
{
    static std::unique_ptr<Fixture> full, quarter;
    std::unique_ptr<Fixture>& f = bills == benchgen::kBillItems ? full : quarter;
    if (!f)
        f = makeFixture(bills);
    return *f;
}

int billsOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? benchgen::kBillItems : benchgen::kBillItems / 4;
}

void BM_EnterReportsTab(benchmark::State& state)
{
    Fixture& f = fixture(billsOf(state));
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    const int mode = int(state.range(1));
    reports::KindFeeRates rates;
    int built = 0;
    for (auto _ : state) {
        reports::ReportInputs in = inputsFor(f, mode);
        reports::ReportTab tab;
        reports::InitPrintTab(tab, in, rates, reports::ReportDispatch::standard());
        built = tab.outcome.built;
        if (!tab.outcome.complete)
            state.SkipWithError("the build failed");
    }
    state.counters["files"] = built;
    state.counters["body_rows"] = double(bodyRows(f));
}

// The floor: as many body rows copied from the sub-item sheet into one grid and saved once.
void BM_CopyRowsAndSave(benchmark::State& state)
{
    Fixture& f = fixture(billsOf(state));
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    const int mode = int(state.range(1));
    {
        reports::ReportInputs in = inputsFor(f, mode);
        reports::ReportTab tab;
        reports::KindFeeRates rates;
        reports::InitPrintTab(tab, in, rates, reports::ReportDispatch::standard());
    }
    const long long rows = bodyRows(f);
    grid::GridModel sheet;
    if (!grid::GridFile::load(QDir(f.work).filePath(QStringLiteral("FB")), sheet) || sheet.rows() < 2) {
        state.SkipWithError("the sub-item sheet cannot be read");
        return;
    }
    constexpr int kCols = 10;  // about the width of a report table
    const QString target = f.dir.filePath(QStringLiteral("floor"));
    for (auto _ : state) {
        grid::GridModel out;
        out.setCols(kCols);
        out.setRows(int(rows));
        for (long long r = 0; r < rows; ++r) {
            const int from = 1 + int(r % (sheet.rows() - 1));
            for (int c = 0; c < kCols; ++c)
                out.setText(int(r), c, sheet.text(from, c + 3));
        }
        if (!grid::GridFile::save(out, target))
            state.SkipWithError("save failed");
    }
    state.counters["body_rows"] = double(rows);
}

// The largest report of a bill-mode build, loaded once.
bool largestReport(Fixture& f, grid::GridModel& data)
{
    {
        reports::ReportInputs in = inputsFor(f, 2);
        reports::ReportTab tab;
        reports::KindFeeRates rates;
        reports::InitPrintTab(tab, in, rates, reports::ReportDispatch::standard());
    }
    const QDir folder(f.work + QStringLiteral("/PrintData"));
    qint64 largest = -1;
    QString name;
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("P_*")}, QDir::Files))
        if (file.size() > largest) {
            largest = file.size();
            name = file.filePath();
        }
    return !name.isEmpty() && grid::GridFile::load(name, data);
}

// Showing the largest report on the page: title and body grids from its print data.
void BM_ShowLargestReport(benchmark::State& state)
{
    Fixture& f = fixture(billsOf(state));
    grid::GridModel data;
    if (!f.ready || !largestReport(f, data)) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    for (auto _ : state) {
        grid::GridModel title, body;
        reports::ShowPrintTable(data, title, body);
        benchmark::DoNotOptimize(body.rows());
    }
    state.counters["body_rows"] = data.rows() - data.fixedRows();
}

// The floor beside it: the same report's cells copied into one grid.
void BM_CopyLargestReportCells(benchmark::State& state)
{
    Fixture& f = fixture(billsOf(state));
    grid::GridModel data;
    if (!f.ready || !largestReport(f, data)) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    for (auto _ : state) {
        grid::GridModel out;
        out.setCols(data.cols());
        out.setRows(data.rows());
        for (int r = 0; r < data.rows(); ++r)
            for (int c = 0; c < data.cols(); ++c)
                out.setText(r, c, data.text(r, c));
        benchmark::DoNotOptimize(out.rows());
    }
    state.counters["body_rows"] = data.rows() - data.fixedRows();
}

// The sheet-copy tables' bodies, each laid out over the same 19 columns.
const char* const kSheetTables[] = {"B81", "B82", "B83", "B84", "B91", "B92", "B101", "B102",
                                    "B129", "B130", "YS", "B6", "B9", "A3", "A4"};
constexpr int kTableCols = 19;

grid::GridModel sheetTableLayout(const reports::ReportInputs& in)
{
    // Print column c reads page column sources[c].
    static const int sources[kTableCols] = {0, 3, 4, 48, 5, 8, 23, 24, 25, 26, 29, 30, 14, 33, 34, 35, 36, 29, 33};
    grid::GridModel list;
    list.setCols(18);
    list.setRows(kTableCols + 1);
    for (int c = 0; c < kTableCols; ++c) {
        list.setText(c + 1, 3, QStringLiteral("列%1").arg(c));
        list.setText(c + 1, 4, QStringLiteral("20"));
        list.setText(c + 1, 5, QStringLiteral("1"));
        list.setText(c + 1, 6, QStringLiteral("1"));
        list.setText(c + 1, 8, QStringLiteral("0"));
        list.setText(c + 1, 9, QString::number(sources[c]));
    }
    QString title = QStringLiteral("表");
    grid::GridModel table;
    reports::CreatTableCols(table, list, title, 1, kTableCols, 1, QStringLiteral("DW"), in);
    return table;
}

void BM_SheetTables(benchmark::State& state)
{
    Fixture& f = fixture(billsOf(state));
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    reports::ReportInputs in = inputsFor(f, 2);
    in.budgetKind = 2;
    const grid::GridModel layout = sheetTableLayout(in);
    reports::KindFeeRates rates;
    long long rows = 0;
    for (auto _ : state) {
        rows = 0;
        reports::PageCache pages(f.work, in.amountFormat);
        for (const char* code : kSheetTables) {
            grid::GridModel table = layout;
            reports::FillContext context{in, table, pages, rates};
            reports::ReportDispatch::standard().FillPrintData(context, QString::fromLatin1(code), QStringLiteral("FB"));
            rows += table.rows() - table.fixedRows();
        }
    }
    state.counters["body_rows"] = double(rows);
}

// The floor of BM_SheetTables: as many rows of as many columns copied from the sheet in one pass.
void BM_CopyRowsIntoGrid(benchmark::State& state)
{
    Fixture& f = fixture(billsOf(state));
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    grid::GridModel sheet;
    if (!grid::GridFile::load(QDir(f.work).filePath(QStringLiteral("FB")), sheet) || sheet.rows() < 2) {
        state.SkipWithError("the sub-item sheet cannot be read");
        return;
    }
    // As many rows as the tables write: every table takes at most every page row.
    reports::ReportInputs in = inputsFor(f, 2);
    in.budgetKind = 2;
    const grid::GridModel layout = sheetTableLayout(in);
    reports::PageCache pages(f.work, in.amountFormat);
    reports::KindFeeRates rates;
    long long rows = 0;
    for (const char* code : kSheetTables) {
        grid::GridModel table = layout;
        reports::FillContext context{in, table, pages, rates};
        reports::ReportDispatch::standard().FillPrintData(context, QString::fromLatin1(code), QStringLiteral("FB"));
        rows += table.rows() - table.fixedRows();
    }
    for (auto _ : state) {
        grid::GridModel out;
        out.setCols(kTableCols);
        out.setRows(int(rows));
        for (long long r = 0; r < rows; ++r) {
            const int from = 1 + int(r % (sheet.rows() - 1));
            for (int c = 0; c < kTableCols; ++c)
                out.setText(int(r), c, sheet.text(from, c + 3));
        }
        benchmark::DoNotOptimize(out);
    }
    state.counters["body_rows"] = double(rows);
}

// range(0): 0 the full unit work, 1 a quarter; range(1): pricing mode 2 bill, 1 norm.
BENCHMARK(BM_EnterReportsTab)->Args({0, 2})->Args({1, 2})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyRowsAndSave)->Args({0, 2})->Args({1, 2})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowLargestReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLargestReportCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// range(0): 0 the full sheet, 1 a quarter.
BENCHMARK(BM_SheetTables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyRowsIntoGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

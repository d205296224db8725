// Entering the reports tab: every offered report of the shipped report lists built over the
// generator's unit work (5,000 bill items with six norm rows each, and a quarter of it), in bill
// mode (国标13规范, 投标) and in norm mode: the report list and settings loaded, the index made,
// every P_<n> laid out, filled from its page and saved, and DBIndex saved.
// Beside it, in the same run, the floor: one pass copying as many body rows (all tables together)
// from the sub-item sheet into one grid of as many columns, cell by cell, and saving it once.
// Each row reports the body rows written and the P_<n> files; the build is also set against the
// floor in its own case (x_floor; x_floor_mem the peak memory growth against the floor's), at a
// tenth, a quarter and the whole unit work.
// The sheet-copy tables alone: the bodies of B81-B84, B91, B92, B101, B102, B129, B130, YS, B6,
// B9, A3 and A4 over the generator's sub-item sheet (30,000 norm rows, and a quarter), the page
// loaded once per build and shared, against one pass copying as many rows into a grid of the same
// width, in memory, same run.
// The composite unit-price analysis table B66 and the measure item table B113 over the same unit
// work against one pass copying as many rows (BM_AnalysisTables, BM_AnalysisTablesFloor).
//
//   bench_report_data --benchmark_min_time=2
#include "BenchFloors.h"
#include "report_work.h"

#include "reports/FillPrintData.h"
#include "reports/PrintTable.h"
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
#include <vector>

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
    f->work = benchgen::writeReportWork(f->dir.path(), bills);
    f->ready = !f->work.isEmpty();
    return f;
}

reports::ReportInputs inputsFor(const Fixture& f, int mode)
{
    return benchgen::reportWorkInputs(f.dir.path(), f.work, mode);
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

Fixture& fixture(const benchmark::State& state)
{
    return benchgen::cachedFixture<Fixture>(state.range(0), makeFixture);
}

// The floor's step: as many body rows copied from the sub-item sheet into one grid of about a
// report table's width and saved once. False when the save failed.
bool copyRowsAndSave(const grid::GridModel& sheet, long long rows, const QString& target)
{
    constexpr int kCols = 10;  // about the width of a report table
    grid::GridModel out;
    out.setCols(kCols);
    out.setRows(int(rows));
    for (long long r = 0; r < rows; ++r) {
        const int from = 1 + int(r % (sheet.rows() - 1));
        for (int c = 0; c < kCols; ++c)
            out.setText(int(r), c, sheet.text(from, c + 3));
    }
    return static_cast<bool>(grid::GridFile::save(out, target));
}

void BM_EnterReportsTab(benchmark::State& state)
{
    Fixture& f = fixture(state);
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    const int mode = int(state.range(1));
    reports::KindFeeRates rates;
    // The floor of the same case, over as many body rows as a build writes.
    benchfloors::StepCost floor;
    {
        reports::ReportInputs in = inputsFor(f, mode);
        reports::ReportTab tab;
        reports::InitPrintTab(tab, in, rates, reports::ReportDispatch::standard());
        const long long rows = bodyRows(f);
        grid::GridModel sheet;
        if (!grid::GridFile::load(QDir(f.work).filePath(QStringLiteral("FB")), sheet) || sheet.rows() < 2) {
            state.SkipWithError("the sub-item sheet cannot be read");
            return;
        }
        const QString target = f.dir.filePath(QStringLiteral("floor"));
        floor = benchfloors::measureFloor([&] { copyRowsAndSave(sheet, rows, target); });
    }
    int built = 0;
    bool complete = true;
    const benchfloors::StepCost work = benchfloors::measureLoop(state, [&] {
        reports::ReportInputs in = inputsFor(f, mode);
        reports::ReportTab tab;
        reports::InitPrintTab(tab, in, rates, reports::ReportDispatch::standard());
        built = tab.outcome.built;
        complete = complete && tab.outcome.complete;
    });
    if (!complete)
        state.SkipWithError("the build failed");
    benchfloors::reportAgainstFloor(state, work, floor);
    state.counters["files"] = built;
    state.counters["body_rows"] = double(bodyRows(f));
}

// The floor: as many body rows copied from the sub-item sheet into one grid and saved once.
void BM_CopyRowsAndSave(benchmark::State& state)
{
    Fixture& f = fixture(state);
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
    const QString target = f.dir.filePath(QStringLiteral("floor"));
    for (auto _ : state)
        if (!copyRowsAndSave(sheet, rows, target))
            state.SkipWithError("save failed");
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
    Fixture& f = fixture(state);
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
    Fixture& f = fixture(state);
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
    Fixture& f = fixture(state);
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
    Fixture& f = fixture(state);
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
// Arguments: the size (0 the whole unit work, 1 a quarter, 2 a tenth) and the pricing mode.
BENCHMARK(BM_EnterReportsTab)
    ->Args({2, 2})->Args({1, 2})->Args({0, 2})->Args({2, 1})->Args({1, 1})->Args({0, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyRowsAndSave)
    ->Args({2, 2})->Args({1, 2})->Args({0, 2})->Args({2, 1})->Args({1, 1})->Args({0, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowLargestReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLargestReportCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// range(0): 0 the full sheet, 1 a quarter.
BENCHMARK(BM_SheetTables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyRowsIntoGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- The material, fee and summary tables ----
// Every material code (BC, BF, C1 … C12, CA … CE), the fee codes (a fee sheet copy, B5, B13,
// B57, B551, FY_T) and the summaries (B3 … B52) filled by the program's dispatch over a resource
// page of one row per two bill items of the generator's unit work (full and quarter size), a fee
// sheet, TotalFY and a project summary; the grids are laid out once and not saved. Beside it the
// floor: one pass copying as many rows, ten cells each, into one grid.

struct ListFixture {
    QTemporaryDir dir;
    QString work;
    std::vector<QString> codes, kinds;
};

std::unique_ptr<ListFixture> makeListFixture(int bills)
{
    auto f = std::make_unique<ListFixture>();
    f->work = f->dir.filePath(QStringLiteral("work"));
    QDir().mkpath(f->work);
    const int resources = bills / 2;
    static const char* kinds[] = {"AA", "AB", "AC", "BA", "AD", "ZC", "CA"};
    grid::GridModel cj;
    cj.setCols(30);
    cj.setRows(resources + 6);
    for (int r = 1; r <= resources; ++r) {
        cj.setText(r, 3, QStringLiteral("材料%1").arg(r));
        cj.setText(r, 10, QString::number(r * 1.25));
        cj.setText(r, 12, QString::number(r));
        cj.setText(r, 14, QString::number(r * 0.25));
        cj.setText(r, 19, QString::number(r % 3 == 0));
        cj.setText(r, 21, QString::number(r));
        cj.setText(r, 22, QString::number(r % 7 == 0));
        cj.setText(r, 23, QString::fromLatin1(kinds[r % 7]));
        cj.setText(r, 29, QString::number(r % 5 == 0));
    }
    const int markers[] = {-2, -10, -5, -6, -7};
    for (int i = 0; i < 5; ++i) {
        cj.setText(resources + 1 + i, 3, QStringLiteral("合计%1").arg(i));
        cj.setText(resources + 1 + i, 21, QString::number(markers[i]));
    }
    grid::GridModel fy;
    fy.setCols(9);
    fy.setRows(41);
    for (int r = 1; r < 41; ++r) {
        fy.setText(r, 1, QString::number(r));
        fy.setText(r, 2, QStringLiteral("费用%1").arg(r));
        fy.setText(r, 3, QStringLiteral("3.5%"));
        fy.setText(r, 4, QStringLiteral("直接费"));
        fy.setText(r, 5, QString::number(r * 100));
        fy.setText(r, 8, r % 4 == 0 ? QStringLiteral("G1") : QString());
    }
    grid::GridModel total;
    total.setCols(32);
    total.setRows(26);
    for (int r = 0; r < 26; ++r) {
        total.setText(r, 3, QStringLiteral("类%1").arg(r));
        total.setText(r, 4, QString::number(r));
        total.setText(r, 27, QString::number(r * 1000));
    }
    grid::GridModel xm;
    xm.setCols(15);
    xm.setRows(51);
    for (int r = 1; r < 51; ++r) {
        xm.setText(r, 1, QStringLiteral("单项%1").arg(r));
        for (int c = 2; c < 15; ++c)
            xm.setText(r, c, QString::number(r * c));
    }
    const QDir folder(f->work);
    if (!grid::GridFile::save(cj, folder.filePath(QStringLiteral("CJ"))) || !grid::GridFile::save(fy, folder.filePath(QStringLiteral("FY")))
        || !grid::GridFile::save(total, folder.filePath(QStringLiteral("TotalFY")))
        || !grid::GridFile::save(xm, folder.filePath(QStringLiteral("XMFY"))))
        return f;
    for (const char* code : {"BC", "BF", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C9", "C11", "C12", "CA", "CB", "CC",
                             "CD", "CE"}) {
        f->codes.push_back(QString::fromLatin1(code));
        f->kinds.push_back(QStringLiteral("CJ"));
    }
    for (const char* code : {"FY", "B5", "B13", "B57", "B551", "FY_T", "B3", "B31", "B51"}) {
        f->codes.push_back(QString::fromLatin1(code));
        f->kinds.push_back(QStringLiteral("FY"));
    }
    return f;
}

ListFixture& listFixture(const benchmark::State& state)
{
    return benchgen::cachedFixture<ListFixture>(state.range(0), makeListFixture);
}

grid::GridModel listTable()
{
    grid::GridModel t;
    t.setCols(10);
    t.setRows(reports::PrintRow::Metadata);
    t.setFixedRows(reports::PrintRow::Metadata);
    const char* sources[] = {"", "3", "5", "6", "9", "11", "10", "12", "14", "13"};
    for (int c = 0; c < 10; ++c)
        t.setColData(c, QString::fromLatin1(sources[c]));
    return t;
}

void BM_ListTables(benchmark::State& state)
{
    ListFixture& f = listFixture(state);
    if (f.codes.empty()) {
        state.SkipWithError("fixture not written");
        return;
    }
    reports::ReportInputs in;
    in.workFolder = f.work;
    in.buildingArea = 1000;
    in.projectSummaryPath = QDir(f.work).filePath(QStringLiteral("XMFY"));
    reports::KindFeeRates rates;
    const grid::GridModel layout = listTable();
    long long rows = 0;
    for (auto _ : state) {
        rows = 0;
        reports::PageCache pages(f.work, in.amountFormat);  // CJ and FY loaded once per build
        for (size_t i = 0; i < f.codes.size(); ++i) {
            grid::GridModel t = layout;
            reports::FillContext context{in, t, pages, rates};
            reports::ReportDispatch::standard().FillPrintData(context, f.codes[i], f.kinds[i]);
            rows += t.rows() - reports::PrintRow::Metadata;
        }
    }
    state.counters["body_rows"] = double(rows);
}

void BM_ListTablesFloor(benchmark::State& state)
{
    ListFixture& f = listFixture(state);
    grid::GridModel cj;
    if (f.codes.empty() || !grid::GridFile::load(QDir(f.work).filePath(QStringLiteral("CJ")), cj)) {
        state.SkipWithError("fixture not written");
        return;
    }
    // As many rows as the tables write, read from the resource page.
    long long rows = 0;
    {
        reports::ReportInputs in;
        in.workFolder = f.work;
        in.projectSummaryPath = QDir(f.work).filePath(QStringLiteral("XMFY"));
        reports::KindFeeRates rates;
        reports::PageCache pages(f.work, in.amountFormat);
        for (size_t i = 0; i < f.codes.size(); ++i) {
            grid::GridModel t = listTable();
            reports::FillContext context{in, t, pages, rates};
            reports::ReportDispatch::standard().FillPrintData(context, f.codes[i], f.kinds[i]);
            rows += t.rows() - reports::PrintRow::Metadata;
        }
    }
    for (auto _ : state) {
        grid::GridModel reload;
        if (!grid::GridFile::load(QDir(f.work).filePath(QStringLiteral("CJ")), reload))
            state.SkipWithError("load failed");
        grid::GridModel out;
        out.setCols(10);
        out.setRows(int(rows));
        for (long long r = 0; r < rows; ++r) {
            const int from = 1 + int(r % (reload.rows() - 1));
            for (int c = 0; c < 10; ++c)
                out.setText(int(r), c, reload.text(from, c + 3));
        }
        benchmark::DoNotOptimize(out);
    }
    state.counters["body_rows"] = double(rows);
}

BENCHMARK(BM_ListTables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTablesFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);


// ---- The composite unit-price analysis and measure item tables ----
// B66 over the generator's analysis page FB_FX (5,000 bill items with six norm rows each, and a
// quarter) and B113 over a measure page of as many items (each bill item a level-1 measure item
// priced by quantity, its norm rows under it), both through the program's dispatch with the page
// loaded once per build and the fee templates read once; against one pass copying as many rows
// into a grid of the same width, same run.

constexpr int kAnalysisCols = 12;

grid::GridModel analysisLayout(const reports::ReportInputs& in, const std::vector<int>& sources)
{
    grid::GridModel list;
    list.setCols(18);
    list.setRows(int(sources.size()) + 1);
    for (size_t c = 0; c < sources.size(); ++c) {
        const int r = int(c) + 1;
        list.setText(r, 3, QStringLiteral("列%1").arg(c));
        list.setText(r, 4, QStringLiteral("20"));
        list.setText(r, 5, QStringLiteral("1"));
        list.setText(r, 6, QStringLiteral("1"));
        list.setText(r, 8, QStringLiteral("0"));
        list.setText(r, 9, QString::number(sources[c]));
    }
    QString title = QStringLiteral("表");
    grid::GridModel table;
    reports::CreatTableCols(table, list, title, 1, int(sources.size()), 1, QStringLiteral("DW"), in);
    return table;
}

// The measure page of the item tables, written once beside the fixture's pages.
const QString kItemPage = QStringLiteral("CS_ITEMS");

bool writeItemPage(const Fixture& f)
{
    const QString path = QDir(f.work).filePath(kItemPage);
    if (QFileInfo(path).isFile())
        return true;
    grid::GridModel sheet;
    if (!grid::GridFile::load(QDir(f.work).filePath(QStringLiteral("FB")), sheet))
        return false;
    for (int r = 1; r < sheet.rows(); ++r) {
        const bool item = sheet.text(r, SheetColumns::RowKind) == QStringLiteral("0");
        sheet.setText(r, SheetColumns::Level, item ? QStringLiteral("1") : QStringLiteral("2"));
        sheet.setText(r, 51, QStringLiteral("1"));
    }
    return bool(grid::GridFile::save(sheet, path));
}

long long fillAnalysisTables(const Fixture& f, const reports::ReportInputs& in, reports::KindFeeRates& rates)
{
    static const std::vector<int> b66 = {0, 3, 4, 3, 5, 9, 16, 17, 18, 19, 20, 23};
    static const std::vector<int> b113 = {0, 3, 4, 0, 5, 8, 23, 24};
    reports::PageCache pages(f.work, in.amountFormat);
    long long rows = 0;
    grid::GridModel analysis = analysisLayout(in, b66);
    reports::FillContext a{in, analysis, pages, rates};
    reports::ReportDispatch::standard().FillPrintData(a, QStringLiteral("B66"), QStringLiteral("FB_FX"));
    rows += analysis.rows() - analysis.fixedRows();
    grid::GridModel items = analysisLayout(in, b113);
    reports::FillContext m{in, items, pages, rates};
    reports::ReportDispatch::standard().FillPrintData(m, QStringLiteral("B113"), kItemPage);
    rows += items.rows() - items.fixedRows();
    return rows;
}

void BM_AnalysisTables(benchmark::State& state)
{
    Fixture& f = fixture(state);
    if (!f.ready || !writeItemPage(f)) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    reports::ReportInputs in = inputsFor(f, 2);
    reports::KindFeeRates rates;
    long long rows = 0;
    for (auto _ : state)
        rows = fillAnalysisTables(f, in, rates);
    state.counters["body_rows"] = double(rows);
}

// The floor of BM_AnalysisTables: as many rows of twelve columns copied from the sheet in one pass.
void BM_AnalysisTablesFloor(benchmark::State& state)
{
    Fixture& f = fixture(state);
    grid::GridModel sheet;
    if (!f.ready || !writeItemPage(f) || !grid::GridFile::load(QDir(f.work).filePath(QStringLiteral("FB_FX")), sheet)
        || sheet.rows() < 2) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    reports::ReportInputs in = inputsFor(f, 2);
    reports::KindFeeRates rates;
    const long long rows = fillAnalysisTables(f, in, rates);
    for (auto _ : state) {
        grid::GridModel out;
        out.setCols(kAnalysisCols);
        out.setRows(int(rows));
        for (long long r = 0; r < rows; ++r) {
            const int from = 1 + int(r % (sheet.rows() - 1));
            for (int c = 0; c < kAnalysisCols; ++c)
                out.setText(int(r), c, sheet.text(from, c + 3));
        }
        benchmark::DoNotOptimize(out);
    }
    state.counters["body_rows"] = double(rows);
}

BENCHMARK(BM_AnalysisTables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisTablesFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

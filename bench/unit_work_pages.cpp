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
#include "editor/shell/SheetColumns.h"
#include "editor/shell/UnitWorkPages.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kBillItems = 5000;
constexpr int kNormsPerBill = 6;  // 30,000 norm rows

struct Sample {
    std::unique_ptr<QTemporaryDir> dir;
    db::Connection conn;
    PrjWindowInfo slot;
    std::unique_ptr<UnitWorkPages> pages;
};

void createLayouts(db::Connection& conn, const QString& path)
{
    conn.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
    conn.executeScript(QStringLiteral(
        "CREATE TABLE TableHead (\"key\" TEXT, code INTEGER, FieldName TEXT, FieldLenth1 INTEGER, Align INTEGER);"
        "CREATE TABLE DWinfo (code INTEGER, ID INTEGER, Class INTEGER, Name TEXT, Kind INTEGER,"
        " Visible1 INTEGER, Visible2 INTEGER);"));
    db::Transaction t(conn);
    const auto layout = [&](const char* key, int columns) {
        for (int code = 1; code <= columns; ++code)
            conn.execute(QStringLiteral("INSERT INTO TableHead VALUES (?,?,?,?,?)"),
                         {QString::fromLatin1(key), code, QStringLiteral("列%1").arg(code), 900, 1});
    };
    layout("E0", 4);
    layout("E1", 8);
    layout("YS", SheetColumns::Count);
    layout("QT", 8);
    layout("CJ", 30);
    layout("FY", 9);
    for (int code = 1; code <= 40; ++code)
        conn.execute(QStringLiteral("INSERT INTO DWinfo VALUES (?,?,?,?,?,-1,-1)"),
                     {code, code, code == 1 || code == 24 ? 0 : 1, QStringLiteral("信息项%1").arg(code), 0});
    t.commit();
}

void fillRow(grid::GridModel& sheet, int row, bool bill, int n)
{
    namespace C = SheetColumns;
    const QString money = QString::number(1234.56 + n, 'f', 2);
    for (int col = 0; col < C::Count; ++col)
        sheet.setText(row, col, money);
    sheet.setText(row, C::Sequence, bill ? QString::number(n) : QString());
    sheet.setText(row, C::Check, QStringLiteral("0"));
    sheet.setText(row, C::RowSystem, QStringLiteral("1"));
    sheet.setText(row, C::Code, bill ? QStringLiteral("010101%1").arg(n % 1000000, 6, 10, QLatin1Char('0'))
                                     : QStringLiteral("1-%1-%2").arg(n % 20 + 1).arg(n % 300 + 1));
    sheet.setText(row, C::Name, bill ? QStringLiteral("挖一般土方 三类土 深度2m以内 第%1项").arg(n)
                                     : QStringLiteral("人工挖土方 普通土 深度2m以内"));
    sheet.setText(row, C::Unit, bill ? QStringLiteral("m3") : QStringLiteral("10m3"));
    sheet.setText(row, C::FeeType, bill ? QStringLiteral("AFY") : QString());
    sheet.setText(row, C::RowKind, rowKindText(bill ? SheetRowKind::BillItem : SheetRowKind::Norm));
    sheet.setText(row, C::Features, bill ? QStringLiteral("土壤类别:三类土$挖土深度:2m以内$弃土运距:1km$") : QString());
    const int level = bill ? SheetLevel::Bill : SheetLevel::Norm;
    sheet.setText(row, C::Level, QString::number(level));
    sheet.setText(row, C::Mark, QStringLiteral("0"));
    sheet.setText(row, C::RecordId, QString::number(1000 + n));
    sheet.setRowData(row, 1000 + n);
    sheet.setNode(row, true);
    sheet.setOutlineLevel(row, level);
    if (bill) {
        sheet.setBold(grid::CellRange(row, 0, row, C::Count - 1), true);
        sheet.setBackColor(grid::CellRange(row, 1, row, C::Count - 1), QColor(231, 235, 239));
    }
}

void fillSheet(grid::GridModel& sheet, int bills, int normsPerBill)
{
    grid::GridModel::BatchUpdate batch(sheet);
    sheet.setRows(1 + bills * (1 + normsPerBill));
    int row = 1;
    for (int b = 0; b < bills; ++b) {
        fillRow(sheet, row++, true, b + 1);
        for (int k = 0; k < normsPerBill; ++k)
            fillRow(sheet, row++, false, b * normsPerBill + k);
    }
}

void fillPlain(grid::GridModel& g, int rows)
{
    g.setRows(rows + 1);
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < g.cols(); ++c)
            g.setText(r, c, QStringLiteral("材料%1-%2").arg(r).arg(c));
}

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

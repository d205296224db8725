// Saving and loading the pages of one large unit work: 5,000 bill items with 30,000 norm rows
// under them on the sub-item sheet (every column filled as the entry and pricing code fill it),
// a measure sheet of 200 items with 1,000 norm rows, 30 other items, 800 materials and a fee
// sheet of 30 rows. Save is SaveDWInfo + SaveDWFile (every page written, each atomically);
// load is LoadDWInfo + LoadDWFile. Files are in the page cache; the time is wall time.
//
//   bench_unit_work_pages --benchmark_min_time=2
#include "unit_work_sample.h"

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

namespace {

using bench_sample::fillSheet;
using bench_sample::kBillItems;
using bench_sample::kNormsPerBill;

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

// The fee sheet after a recalculation of the sub-item sheet, in both modes and at two sizes:
// every row of the sheet priced in order as a whole-sheet recalculation does it
// (SheetPricing::PriceRows: each bill item's composite price rebuilt once), then the fee tab's
// refresh of its stored sheets (FillFYtoVsf 1): in bill mode the one sheet of 13 fee rows, in norm
// mode one sheet per fee class of TotalFY (two classes), each evaluated, written as its page FY<n>
// and posted into TotalFY. The *Fees rows measure the fee step alone. Peak memory is reported.
// At a tenth, a quarter and the whole of the large unit work's 30,000 rows, each case with its
// growth over the tenth ("growth", "size_ratio") and two floors: every cell of the sheet read once
// through the grid (x_floor) and the same texts read once from a plain array (x_plain), all in
// the thread's processor time.
//
//   bench_fee_tab --benchmark_min_time=1
#include "BenchFloors.h"
#include "PlainCells.h"

#include "editor/fees/BillFeeTemplate.h"
#include "editor/fees/FeeTab.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"

#include <benchmark/benchmark.h>

#include "unit_work_generator.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace {

namespace C = SheetColumns;
using benchgen::pricedNormRow;
using benchgen::sheetRow;

void fillBillSheet(grid::GridModel& g, int rows)
{
    const int bills = rows / 6;
    g.setCols(C::Count);
    g.setRows(1 + bills * 6);
    int r = 1;
    for (int b = 0; b < bills; ++b) {
        sheetRow(g, r++, 0, {{C::Code, "010101001001"}, {C::RowKind, "0"}, {C::Quantity, "25"}});
        for (int n = 0; n < 5; ++n)
            pricedNormRow(g, r++);
    }
}

void fillNormSheet(grid::GridModel& g, int rows)
{
    g.setCols(C::Count);
    g.setRows(1 + rows);
    for (int r = 1; r < g.rows(); ++r)
        pricedNormRow(g, r);
}

const char* const kFeeRows =
    "(1,'分部分项工程费',0,'','A',0,'FBFX','JN'),(2,'措施项目费',0,'','B',0,'CSXM','JN'),"
    "(3,'其他项目费',0,'','C',0,'QTXM','JN'),(4,'规费',0,'','5+...+9',0,'GF','JN'),"
    "(5,'安全文明施工费',3.7,'','1+2+3',3,'AQ','JN'),(6,'社会保险费',1.52,'','1+2+3',4,'SB','JN'),"
    "(7,'住房公积金',0.21,'','1+2+3',5,'GJJ','JN'),(8,'工程排污费',0.27,'','1+2+3',6,'PW','JN'),"
    "(9,'建设项目工伤保险',0.105,'','1+2+3',7,'GS','JN'),(10,'设备费',0,'','S',0,'SBF','JN'),"
    "(11,'甲供材料费',0,'','J',0,'JG','JN'),(12,'税金',9,'','1+2+3+4+10-11',8,'SJ','JN'),"
    "(13,'工程费用合计',0,'','1+2+3+4+10+12',0,'ZJ','JN')";

// A unit work of one mode with its fee tables, its fee sheets loaded and stored.
struct FeeBench {
    explicit FeeBench(qint32 mode)
    {
        main.open(dir.filePath(QStringLiteral("BillMain.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        norm.open(dir.filePath(QStringLiteral("HJ.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        const QString table = QStringLiteral(
            "CREATE TABLE %1 (Code INTEGER, Name TEXT, CostRate REAL, Description TEXT, Base TEXT, FLCode INTEGER,"
            " ColName TEXT, AreaCode TEXT);");
        main.executeScript(table.arg(QStringLiteral("FY_1")) + QStringLiteral("INSERT INTO FY_1 VALUES ") + QString::fromUtf8(kFeeRows) + QLatin1Char(';'));
        for (const char* t : {"FY_FY", "FY_BFY"})
            norm.executeScript(table.arg(QString::fromLatin1(t)) + QStringLiteral("INSERT INTO ") + QString::fromLatin1(t)
                               + QStringLiteral(" VALUES ") + QString::fromUtf8(kFeeRows) + QLatin1Char(';'));
        norm.executeScript(QStringLiteral(
            "CREATE TABLE FY_N (Code INTEGER, Kind TEXT); CREATE TABLE FY_FL (Code INTEGER, Class INTEGER, Rate REAL);"
            "INSERT INTO FY_N VALUES (3,'0011'); INSERT INTO FY_FL VALUES (3,31,3.7);"));
        editor::Environment env;
        env.mainConnection = [this] { return &main; };
        env.normSystemPosition = [](long) { return 1; };
        env.openNormSystem = [this](int) { return &norm; };
        editor::setEnvironment(env);

        slot.SlotState = 0;
        slot.PricingMode = mode;
        slot.WorkFolder = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(slot.WorkFolder);
        pages = std::make_unique<UnitWorkPages>(slot, main);
        pages->vsfEdit(EditorGrid::Fees).setCols(10);
        pages->vsfEdit(EditorGrid::Fees).setRows(1);
        work.pricingMode = mode;
        work.specialty = 1;
        work.mainSystem = 1;
        work.worksKind = 1;
        work.projectClass = 3;
        work.regionCode = QStringLiteral("JN");
        work.workFolder = slot.WorkFolder;
        tab = std::make_unique<fees::FeeTab>(*pages, [this] { return work; });
        tab->hooks.sheetTotals = [this] { return totals; };
        if (mode == kNormPricing) {
            grid::GridModel t;
            t.setRows(3);
            t.setCols(32);
            const char* names[] = {"", "建筑工程", "装饰工程"};
            for (int r = 1; r <= 2; ++r) {
                t.setText(r, 1, QStringLiteral("1"));
                t.setText(r, 2, QString::number(r));
                t.setText(r, 3, QString::fromUtf8(names[r]));
                for (int c = 4; c <= 16; ++c)
                    t.setText(r, c, QString::number(1000.0 * r + c));
            }
            (void)grid::GridFile::save(t, slot.WorkFolder + QStringLiteral("/TotalFY"));
        }
        tab->FillFYtoVsf(0);
        (void)grid::GridFile::save(pages->vsfEdit(EditorGrid::Fees), slot.WorkFolder + QStringLiteral("/FY0"));
    }
    ~FeeBench() { editor::setEnvironment({}); }

    QTemporaryDir dir;
    db::Connection main;
    db::Connection norm;
    PrjWindowInfo slot;
    std::unique_ptr<UnitWorkPages> pages;
    fees::FeeUnitWork work;
    fees::FeeSheetTotals totals{1.2e6, 3.4e5, 2.1e5, 4.0e4, 1.9e5, 3.5e4, 0};
    std::unique_ptr<fees::FeeTab> tab;
};

void run(benchmark::State& state, qint32 mode, bool withSheet)
{
    FeeBench bench(mode);
    grid::GridModel& sheet = bench.pages->vsfEdit(EditorGrid::SubItems);
    const int rows = int(state.range(0));
    if (mode == kNormPricing)
        fillNormSheet(sheet, rows);
    else
        fillBillSheet(sheet, rows);
    pricing::UnitWorkFacts facts;
    facts.pricingMode = mode;
    facts.dwKind = 1;
    facts.mainSystem = 1;
    facts.billSpec = 2;
    facts.workFolder = bench.slot.WorkFolder;
    pricing::SheetPricing pricing([&] { return facts; });
    benchfloors::PeakMemory memory;
    using benchfloors::threadCpuMs;
    double work = 0, floor = 0;
    for (auto _ : state) {
        const double start = threadCpuMs();
        if (withSheet)
            pricing.PriceRows(sheet, sheet.rows() - 1);
        bench.tab->FillFYtoVsf(1);
        work += threadCpuMs() - start;
        state.PauseTiming();
        qsizetype chars = 0;
        const double floorStart = threadCpuMs();
        for (int r = 1; r < sheet.rows(); ++r)
            for (int c = 0; c < sheet.cols(); ++c)
                chars += sheet.text(r, c).size();
        floor += threadCpuMs() - floorStart;
        benchmark::DoNotOptimize(chars);
        state.ResumeTiming();
    }
    memory.report(state);
    state.SetItemsProcessed(state.iterations() * (sheet.rows() - 1));
    state.counters["work_ms"] = work / double(state.iterations());
    state.counters["floor_ms"] = floor / double(state.iterations());
    state.counters["x_floor"] = floor > 0 ? work / floor : 0;
    const double plainMs = benchfloors::PlainCells::of(sheet).readMs(state.iterations());
    state.counters["plain_ms"] = plainMs;
    state.counters["x_plain"] = plainMs > 0 ? work / double(state.iterations()) / plainMs : 0;
    benchfloors::reportGrowth(state, std::to_string(mode) + (withSheet ? "sheet" : "fees"), rows,
                              work / double(state.iterations()));
}

void BM_BillRecalculationAndFees(benchmark::State& state) { run(state, kBillPricing, true); }
void BM_NormRecalculationAndFees(benchmark::State& state) { run(state, kNormPricing, true); }
void BM_BillFees(benchmark::State& state) { run(state, kBillPricing, false); }
void BM_NormFees(benchmark::State& state) { run(state, kNormPricing, false); }

}  // namespace

BENCHMARK(BM_BillRecalculationAndFees)->Arg(3000)->Arg(7500)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormRecalculationAndFees)->Arg(3000)->Arg(7500)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillFees)->Arg(3000)->Arg(7500)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormFees)->Arg(3000)->Arg(7500)->Arg(30000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

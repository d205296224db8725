// Saving and loading the pages of one large unit work: 5,000 bill items with 30,000 norm rows
// under them on the sub-item sheet (every column filled as the entry and pricing code fill it),
// a measure sheet of 200 items with 1,000 norm rows, 30 other items, 800 materials and the bill
// fee sheet of its fee table (13 rows). Save is SaveDWInfo + SaveDWFile (every page written, each
// atomically); load is LoadDWInfo + LoadDWFile. Files are in the page cache; the time is wall time.
// Beside today's save, the save as the editor makes it: the derived pages brought up to date
// first (the sub-item sheet's totals over its priced rows, the measure sheet recalculated with its
// calculation table, the check that the resource analysis still counts the sheets, the other
// items' and materials' sums, the fee sheet recalculated, the cost summaries and the total in the
// information, whose pages the save then writes), each iteration also timing a save alone, so
// that "x_save" is the ratio of the two in the same run (the target is at most 1.2); once with
// nothing changed between the saves, once with a bill item's quantity edited before each.
// Beside them, in the same run: reading the bytes a load reads as cat does (the floor of a load),
// writing the bytes a save writes durably, file by file (the floor of a save, which fsyncs every
// page), a load into new pages each time with the peak memory growth of the process per page byte
// (the first load of a unit work), and reading every cell's text of the sub-item sheet once from
// the grid and from a plain array of the same strings (the scan a recalculation does).
//
//   bench_unit_work_pages --benchmark_min_time=2
#include "BenchFloors.h"
#include "editor/commands/SheetContext.h"
#include "editor/fees/FeeTab.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/measures/CostRollUp.h"
#include "editor/measures/CostSummary.h"
#include "editor/measures/OtherItems.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/pricing/SheetRecalc.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjWindowInfo.h"
#include "unit_work_generator.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {

using benchgen::createLayouts;
using benchgen::fillPlain;
using benchgen::fillSheet;
using benchgen::kBillItems;
using benchgen::kNormsPerBill;

// The bill fee table of the sample's region (the shipped sheet of 13 fee rows).
const char* const kFeeTable =
    "CREATE TABLE fy_1 (Code INTEGER, Name TEXT, CostRate REAL, Description TEXT, Base TEXT, FLCode INTEGER,"
    " ColName TEXT, AreaCode TEXT);"
    "INSERT INTO fy_1 VALUES (1,'分部分项工程费',0,'','A',0,'FBFX','JN'),(2,'措施项目费',0,'','B',0,'CSXM','JN'),"
    "(3,'其他项目费',0,'','C',0,'QTXM','JN'),(4,'规费',0,'','5+...+9',0,'GF','JN'),"
    "(5,'安全文明施工费',3.7,'','1+2+3',3,'AQ','JN'),(6,'社会保险费',1.52,'','1+2+3',4,'SB','JN'),"
    "(7,'住房公积金',0.21,'','1+2+3',5,'GJJ','JN'),(8,'工程排污费',0.27,'','1+2+3',6,'PW','JN'),"
    "(9,'建设项目工伤保险',0.105,'','1+2+3',7,'GS','JN'),(10,'设备费',0,'','S',0,'SBF','JN'),"
    "(11,'甲供材料费',0,'','J',0,'JG','JN'),(12,'税金',9,'','1+2+3+4+10-11',8,'SJ','JN'),"
    "(13,'工程费用合计',0,'','1+2+3+4+10+12',0,'ZJ','JN');";

// The objects of an open editor that the save's refresh works with: the pricing of its sheets,
// the fee tab, the materials grid.
struct Editor {
    std::unique_ptr<pricing::SheetPricing> pricing;
    editor::SheetContext context;
    std::unique_ptr<pricing::SheetRecalc> recalc;
    std::unique_ptr<fees::FeeTab> fees;
    editor::RegionInfo region;
    std::unique_ptr<materials::MaterialsGrid> materials;
};

struct Sample {
    std::unique_ptr<QTemporaryDir> dir;
    db::Connection conn;
    PrjWindowInfo slot;
    std::unique_ptr<UnitWorkPages> pages;
    Editor editor;
};

constexpr int kBillSpec2013 = static_cast<int>(BillSpec::Spec2013);

void makeEditor(Sample& s)
{
    Editor& e = s.editor;
    e.pricing = std::make_unique<pricing::SheetPricing>([&s] {
        return pricing::UnitWorkFacts{kBillPricing, 1, 1, kBillSpec2013, s.slot.WorkFolder};
    });
    e.pricing->setSettings(pricing::PricingSettings{});
    e.recalc = std::make_unique<pricing::SheetRecalc>(
        *e.pricing, [&s](int index) -> grid::GridModel& { return s.pages->vsfEdit(index); },
        [&e]() -> editor::SheetContext& { return e.context; });
    e.fees = std::make_unique<fees::FeeTab>(*s.pages, [&s] {
        fees::FeeUnitWork w;
        w.pricingMode = kBillPricing;
        w.specialty = 1;
        w.mainSystem = 1;
        w.projectClass = 3;
        w.regionCode = QStringLiteral("JN");
        w.workFolder = s.slot.WorkFolder;
        return w;
    });
    e.fees->hooks.sheetTotals = [&e] {
        const pricing::SheetTotals& t = e.pricing->sheetTotals();
        return fees::FeeSheetTotals{t.FBBillAmount,       t.CSBillAmount,       t.FBLabourAmount, t.CSLabourAmount,
                                    t.FBBaseLabourAmount, t.CSBaseLabourAmount, t.FBAfterTaxAmount};
    };
    e.region.CoreCode = QStringLiteral("JN");
    e.materials = std::make_unique<materials::MaterialsGrid>(*s.pages, e.region);
}

// Whether the analysis of the materials page still counts the sheets as they stand, as a save
// asks before it decides to run the analysis again (DerivedPagesPart::analysisFitsSheets).
bool analysisFits(UnitWorkPages& p)
{
    static materials::SheetLayoutKeys keys;
    const grid::GridModel& lines = p.vsfEdit(EditorGrid::Materials);
    return lines.rows() > CJGridColumns::FirstDataRow && p.slot().NeedAnalyse != -1
           && keys.fits(lines.colData(CJGridColumns::AnalysedLayoutCol).toString(), p.vsfEdit(EditorGrid::SubItems),
                        p.vsfEdit(EditorGrid::Measures));
}

// The steps the editor's save runs before it writes the pages (DerivedPagesPart::bringUpToDate),
// for a bill unit work that has its measure page and other items, a current resource analysis
// without analysis pages, and no measure library to refill from.
bool bringUpToDate(Sample& s)
{
    Editor& e = s.editor;
    UnitWorkPages& p = *s.pages;
    e.recalc->TotalSums(EditorGrid::SubItems);
    e.recalc->TotalPrice(EditorGrid::Measures);
    e.recalc->CreatCSDE(s.slot.WorkFolder);
    e.fees->kept.otherItems = measures::TotalQTPrice(p.vsfEdit(EditorGrid::OtherItems), modFuction::AmountFormat);
    if (!analysisFits(p))
        return false;  // the save would analyse the unit work again: not the case measured
    e.materials->TotalJBPrice();
    e.materials->TotalCJPrice();
    e.materials->TotalSBPrice();
    e.fees->kept.flaggedMarket = e.materials->ownerSupplied().market;
    e.fees->kept.flaggedTaxIncluded = e.materials->ownerSupplied().taxIncluded;
    e.fees->kept.flaggedMarket29 = e.materials->ownerSupplied().separateBase;
    e.fees->FillFYtoVsf(1);
    // The save writes the fee pages and the information: the total is read from the fee sheet.
    measures::SaveDWTotalSteps steps;
    steps.writeFileTag = false;
    steps.forSave = true;
    steps.feeSheet = &p.vsfEdit(EditorGrid::Fees);
    steps.creatCSHZ = [&] {
        measures::CostSummaryInput in;
        in.measures = &p.vsfEdit(EditorGrid::Measures);
        in.subItems = &p.vsfEdit(EditorGrid::SubItems);
        in.otherItems = &p.vsfEdit(EditorGrid::OtherItems);
        in.fees = &p.vsfEdit(EditorGrid::Fees);
        in.subItemProvisional = e.pricing->sheetTotals().FBProvisionalAmount;
        in.measureProvisional = e.pricing->sheetTotals().CSProvisionalAmount;
        in.billSpec = kBillSpec2013;
        in.budgetKind = p.mlYSKind;
        in.amountFormat = modFuction::AmountFormat;
        in.feePageSavedNext = true;
        measures::CreatCSHZ(in, p.vsfEdit(EditorGrid::Fees), s.slot.WorkFolder);
    };
    measures::SaveDWTotal(p.vsfEdit(EditorGrid::Info), s.slot, kBillSpec2013, QString(), steps);
    return analysisFits(p);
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
    grid::GridModel& lines = p.vsfEdit(EditorGrid::Materials);
    fillPlain(lines, 800);
    for (int r = 1; r < lines.rows(); ++r)
        lines.setText(r, CJGridColumns::GroupKey, QStringLiteral("1"));  // the fee class of bill mode
    // As the analysis that filled the materials page leaves it: the sheets it counted.
    lines.setColData(CJGridColumns::AnalysedLayoutCol,
                     materials::sheetLayoutKey(p.vsfEdit(EditorGrid::SubItems), p.vsfEdit(EditorGrid::Measures)));
    s.conn.executeScript(QString::fromUtf8(kFeeTable));
    editor::Environment env;
    env.mainConnection = [&s] { return &s.conn; };
    editor::setEnvironment(env);
    makeEditor(s);
    s.editor.recalc->TotalSums(EditorGrid::SubItems);
    s.editor.fees->FillFYtoVsf(0);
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

// A bill item's quantity and amount changed as an edit under 反算 changes them (its norms keep
// their quantities): what the next save finds changed.
void editABill(Sample& s, int iteration)
{
    grid::GridModel& sheet = s.pages->vsfEdit(EditorGrid::SubItems);
    static int bill = -1;
    for (int r = SheetColumns::FirstDataRow; bill < 0 && r < sheet.rows(); ++r)
        if (sheet.text(r, SheetColumns::Level) == QLatin1String("0") && !sheet.text(r, SheetColumns::Code).isEmpty())
            bill = r;
    if (bill < 0)
        std::abort();
    const double quantity = 10 + iteration % 7;
    const double price = modFuction::LeadingNumber(sheet.text(bill, SheetColumns::CompositePrice));
    sheet.setText(bill, SheetColumns::Quantity, modFuction::FormatNumber(quantity, modFuction::QuantityFormat));
    sheet.setText(bill, SheetColumns::CompositeAmount, modFuction::FormatNumber(quantity * price, modFuction::AmountFormat));
}

// The save as the editor makes it: the derived pages brought up to date, then the pages written.
// Each iteration times a save alone too (not counted in the benchmark's own time). Argument 0:
// every step of the refresh with nothing changed since the last save; 1: a bill item's quantity
// edited before each save (untimed), as a user's edit and Ctrl+S.
void BM_SavePagesWithRefresh(benchmark::State& state)
{
    Sample& s = sample();
    ui::RecordingResponder boxes;  // a box would stop a real save: here it spoils the run
    using Clock = std::chrono::steady_clock;
    double refreshMs = 0, withMs = 0, aloneMs = 0;
    bool analysisCurrent = true;
    int iteration = 0;
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            editABill(s, ++iteration);
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        analysisCurrent = bringUpToDate(s) && analysisCurrent;
        const auto refreshed = Clock::now();
        s.pages->SaveDWInfo();
        s.pages->SaveDWFile(s.slot.WorkFolder);
        const auto saved = Clock::now();
        state.PauseTiming();
        s.pages->SaveDWInfo();
        s.pages->SaveDWFile(s.slot.WorkFolder);
        const auto alone = Clock::now();
        state.ResumeTiming();
        refreshMs += std::chrono::duration<double, std::milli>(refreshed - start).count();
        withMs += std::chrono::duration<double, std::milli>(saved - start).count();
        aloneMs += std::chrono::duration<double, std::milli>(alone - saved).count();
    }
    if (!boxes.requests().isEmpty())
        state.SkipWithError(("a box was shown: " + boxes.lastText().toStdString()).c_str());
    if (!analysisCurrent)
        state.SkipWithError("the refresh left the resource analysis behind the sheets");
    const double n = double(state.iterations());
    state.counters["refresh_ms"] = refreshMs / n;
    state.counters["save_ms"] = aloneMs / n;
    state.counters["x_save"] = aloneMs > 0 ? withMs / aloneMs : 0;
}
BENCHMARK(BM_SavePagesWithRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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

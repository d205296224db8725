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
// BM_SaveAfterEdit/<bills>/<edit>: Ctrl+S as the user meets it, frmEdit::BakPro(true, false, true)
// on an editor window of the shipped sample (program folder, bill library, norm system 1, region
// 济南) holding a bill unit work of <bills> bill items with 6 norms each (imported into the window
// from a quantity file, analysed on a visit to the materials tab, then saved once), after one edit made through the sheet's cell edit: 0 a
// bill item's quantity, 1 a norm's quantity (the resource analysis goes out of date: the save runs
// it again), 2 a norm's labour price. The save writes every page, packs the unit work, stores its
// backup and copies the pack over the unit-work file. Its floor, in the same run, is what such a
// save must at least do: the saved unit-work file compressed once with zlib at level 1 (its
// backup) and written, and the file copied (both written durably). Wall-clock time (the save
// waits for the disk); x_floor = save / floor. Making the window of 5,000 bill items (its import
// and first save) takes a few minutes before the first figure.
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
#include "editor/window/frmEdit.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "imports/core/ImportTarget.h"
#include "imports/core/QuantityImport.h"
#include "imports/core/QuantityRows.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "startup/AppFolders.h"
#include "startup/NormBase.h"
#include "storage/StorageFolders.h"
#include "storage/modMDI.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjWindowInfo.h"
#include "unit_work_generator.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zlib.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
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

// ---- Ctrl+S on an editor window ----

QString refdata(const QString& relative)
{
    QString dir = qEnvironmentVariable("MOFAN_REFDATA_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(MOFAN_BENCH_REFDATA_DIR);
    return dir + QLatin1Char('/') + relative;
}

// A program folder filled from the shipped reference set as a first start fills it, the editor's
// environment over it, and an editor window holding a bill unit work of `bills` bill items with
// 6 norms each, imported from a quantity file and saved once.
struct WindowSample {
    QTemporaryDir dir;
    db::Connection mainConn;
    db::Connection normConn;
    frmEdit* window = nullptr;
    int slot = 0;
    int billRow = -1;
    int normRow = -1;
    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
};

void copyOrDie(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (!QFile::copy(from, to))
        std::abort();
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

void windowEnvironment(WindowSample& s)
{
    editor::Environment env;
    env.mainConnection = [&s] { return &s.mainConn; };
    env.setting = [](int id) -> long {
        switch (id) {
        case editor::kSettingBackupsKept: return 5;
        case editor::kSettingAmountFormat: return 1;
        case editor::kSettingQuantityDecimals: return 3;
        default: return 0;  // no autosave
        }
    };
    env.now = [] { return QDateTime::currentDateTime(); };
    env.wait = [](int) {};
    env.normSystemPosition = [](long code) { return code == 1 ? 1 : 0; };
    env.normSystem = [](int position) {
        if (position != 1)
            throw AppError(9, QStringLiteral("NormBaseInfo"), QStringLiteral("下标越界"));
        modStart::NormBaseRecord r;
        r.XH = 1;
        r.SystemCode = 1;
        r.DbName = QStringLiteral("HJ.mdb");
        r.Kind = 1;
        r.ZC = 1;
        r.MixmateStart = 8000;
        r.BaseCore = QStringLiteral("Z8");
        r.TotalKind = 1;
        return r;
    };
    env.openNormSystem = [&s](int position) -> db::Connection* {
        if (position != 1)
            throw AppError(9, QStringLiteral("NormBaseConnections"), QStringLiteral("下标越界"));
        return &s.normConn;
    };
    env.projectRoots = [&s] { return ProjectRootFolders{s.path(QStringLiteral("清单文件")), s.path(QStringLiteral("定额文件"))}; };
    const QString index = s.path(QStringLiteral("SysData/QDOpen.Buff"));
    env.projectIndexFile = [index](qint32) { return index; };
    editor::setEnvironment(env);
}

// The takeoff program's quantity file of `bills` bill items from the library, 6 norms each.
grid::GridModel quantityFile(WindowSample& s, int bills)
{
    QStringList billCodes, normCodes;
    for (db::Recordset rs = s.mainConn.query(QStringLiteral("select Code from Bill_2 where length(Code)=9 order by ID")); !rs.eof();
         rs.moveNext())
        billCodes << rs.text(0);
    for (db::Recordset rs = s.normConn.query(QStringLiteral("select DECode from D_DM where HSCode=0 order by ID")); !rs.eof();
         rs.moveNext())
        normCodes << rs.text(0);
    if (billCodes.isEmpty() || normCodes.isEmpty())
        std::abort();
    grid::GridModel g;
    g.setCols(12);
    g.setRows(bills * 7 + 1);
    int r = 1;
    for (int b = 0; b < bills; ++b) {
        g.setText(r, 2, billCodes[b % billCodes.size()] + QStringLiteral("001"));
        g.setText(r, 3, QStringLiteral("清单"));
        g.setText(r, 6, QString::number(10 + b % 90));
        g.setText(r, 10, QStringLiteral("0"));
        g.setText(r++, 11, QStringLiteral("1"));
        for (int n = 0; n < 6; ++n) {
            g.setText(r, 2, normCodes[(b * 6 + n) % normCodes.size()]);
            g.setText(r, 3, QStringLiteral("定额"));
            g.setText(r, 5, QString::number(1 + n));
            g.setText(r, 10, QStringLiteral("0"));
            g.setText(r++, 11, QStringLiteral("2"));
        }
    }
    for (int row = 0; row < g.rows(); ++row)
        g.setRowHeight(row, imports::quantity::kShownRowHeight);
    return g;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

std::unique_ptr<WindowSample> makeWindowSample(int bills)
{
    auto s = std::make_unique<WindowSample>();
    storage::setProgramFolder(s->dir.path());
    for (const char* file : {"SysData/BillMain.mdb", "SysData/HJ.mdb", "SysData/BackData.mdb", "UserData/qf", "UserData/GCCJ.mdb",
                             "UserData/UserSetP", "UserData/UserSetT", "SysFile/PrintSet/QDBFn", "SysFile/PrintSet/QDBFn1",
                             "SysFile/PrintSet/QDBFn2"})
        copyOrDie(refdata(QString::fromLatin1(file)), s->path(QString::fromLatin1(file)));
    const QDir covers(refdata(QStringLiteral("SysFile/PrintSet")));
    for (const QString& name : covers.entryList({QStringLiteral("FM*")}, QDir::Files))
        copyOrDie(covers.filePath(name), s->path(QStringLiteral("SysFile/PrintSet/") + name));
    QDir().mkpath(storage::BakPath());
    modStart::RecordAppFolders(s->dir.path());
    s->mainConn.open(s->path(QStringLiteral("SysData/BillMain.mdb")));
    s->normConn.open(s->path(QStringLiteral("SysData/HJ.mdb")));
    windowEnvironment(*s);
    modFuction::SetNumberFormat(3);

    // The unit work's file in the project tree 清单文件/办公楼/主楼 and its open slot.
    const QString name = QStringLiteral("土建工程");
    s->slot = PrjWindows.grow();
    EditWindows.grow();
    PrjWindowInfo& r = PrjWindows[s->slot];
    r.SlotState = 0;
    r.PricingMode = kBillPricing;
    r.FileExt = containerExtension(kBillPricing);
    r.InfoExt = infoExtension(kBillPricing);
    r.UnitName = name;
    const QString project = s->path(QStringLiteral("清单文件/办公楼"));
    r.FileFolder = project + QStringLiteral("/主楼");
    r.SlotFolder = s->path(QStringLiteral("Prj/%1").arg(s->slot));
    r.WorkFolder = r.SlotFolder + QLatin1Char('/') + name;
    r.UndoFolder = r.WorkFolder + QStringLiteral("/Undo");
    QDir().mkpath(r.UndoFolder);
    QDir().mkpath(r.FileFolder);
    for (const QString& tag : {project + QStringLiteral("/MVPJ.tag"), r.FileFolder + QStringLiteral("/MVPJ.tag")}) {
        QFile f(tag);
        f.open(QIODevice::WriteOnly);
    }
    {
        UnitWorkPages pages(r, s->mainConn);
        pages.NewUnitWork();
        grid::GridModel& info = pages.vsfEdit(EditorGrid::Info);
        const auto value = [&](int row, const QString& text, const QString& code = {}) {
            info.setText(row, InfoColumns::Value, text);
            if (!code.isNull())
                info.setText(row, InfoColumns::Code, code);
        };
        value(InfoRows::UnitNameAgain, name);
        value(InfoRows::ProjectName, QStringLiteral("办公楼"));
        value(InfoRows::SingleWorksName, QStringLiteral("主楼"));
        value(InfoRows::UnitWorkTitle, name);
        value(InfoRows::UnitDisplay, QStringLiteral("基本单位"), QString::number(UnitDisplay::BaseUnits));
        value(InfoRows::Specialty, QStringLiteral("建筑工程"), QStringLiteral("1"));
        value(InfoRows::NormSystem, QStringLiteral("山东省建筑工程消耗量定额"), QStringLiteral("1"));
        info.setText(InfoRows::NormSystem, InfoColumns::NormSystemNumber, QStringLiteral("1"));
        value(InfoRows::ProjectClass, QStringLiteral("一类"), QStringLiteral("1"));
        value(InfoRows::Region, QStringLiteral("济南"), QStringLiteral("JN"));
        pages.SaveDWInfo();
        pages.SaveDWFile(r.WorkFolder);
        if (!modMDI::ZipOneFile({r.WorkFolder, r.InfoFilePath()}, r.FilePath(), false, nullptr, pages.msFileTag))
            std::abort();
        modMDI::LoadPrjInfo(r, info);
    }
    // The project index lists it, as the project manager keeps it.
    constexpr int kCols = 42;
    grid::GridModel index;
    index.setCols(kCols);
    index.setRows(4);
    index.setFixedRows(1);
    const QString rows[3][3] = {{QStringLiteral("办公楼"), QStringLiteral("1"), project},
                                {QStringLiteral("主楼"), QStringLiteral("2"), r.FileFolder},
                                {name, QStringLiteral("3"), r.FilePath()}};
    for (int k = 1; k <= 3; ++k) {
        index.setText(k, measures::IndexColumns::Name, rows[k - 1][0]);
        index.setText(k, kCols - measures::IndexColumns::FromRightLevel, rows[k - 1][1]);
        index.setText(k, kCols - 1, rows[k - 1][2]);
        index.setNode(k, true);
        index.setOutlineLevel(k, k - 1);
    }
    if (!grid::GridFile::save(index, s->path(QStringLiteral("SysData/QDOpen.Buff"))))
        std::abort();

    s->window = new frmEdit(s->slot);
    EditWindows.set(s->slot, s->window);
    s->window->resize(1200, 700);
    s->window->show();
    s->window->activateWindow();
    settle();
    s->window->setTab(frmEdit::SubItemTab);
    settle();
    if (!s->window->isLoaded())
        std::abort();
    {
        const grid::GridModel file = quantityFile(*s, bills);
        imports::EditorImportTarget target(*s->window);
        imports::PutOptions options;
        options.askBeforeReplacing = false;
        if (imports::PutQuantities(target, file, options) != imports::PutOutcome::Written)
            std::abort();
    }
    settle();
    // The materials tab visited once: the unit work has its resource analysis, as a priced one has.
    s->window->setTab(frmEdit::MaterialsTab);
    settle();
    s->window->setTab(frmEdit::SubItemTab);
    settle();
    if (!s->window->BakPro(true, false, true) || PrjWindows[s->slot].NeedAnalyse != 0)
        std::abort();
    const grid::GridModel& sheet = *s->window->vsfEdit(EditorGrid::SubItems);
    for (int row = 1; row < sheet.rows() && (s->billRow < 0 || s->normRow < 0); ++row) {
        const QString code = sheet.text(row, SheetColumns::Code);
        if (code.isEmpty())
            continue;
        if (s->billRow < 0 && code.size() >= 12 && code.front().isDigit())
            s->billRow = row;
        else if (s->billRow > 0 && s->normRow < 0 && row > s->billRow)
            s->normRow = row;
    }
    if (s->billRow < 0 || s->normRow < 0)
        std::abort();
    return s;
}

WindowSample& windowSample(int bills)
{
    static std::map<int, std::unique_ptr<WindowSample>> samples;
    std::unique_ptr<WindowSample>& s = samples[bills];
    if (!s)
        s = makeWindowSample(bills);
    windowEnvironment(*s);
    storage::setProgramFolder(s->dir.path());
    modStart::RecordAppFolders(s->dir.path());
    return *s;
}

// The floor of a save after an edit: the unit-work file compressed once at zlib's level 1 and
// written (its backup), and the file written again (its copy), each durably.
void saveFloor(const QString& file, const QString& scratch)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = in.readAll();
    uLongf packed = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(packed), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &packed, reinterpret_cast<const Bytef*>(bytes.constData()),
                  uLong(bytes.size()), 1) != Z_OK)
        std::abort();
    out.truncate(qsizetype(packed));
    benchfloors::writeDurably(scratch + QStringLiteral("/backup.z"), out);
    benchfloors::writeDurably(scratch + QStringLiteral("/copy"), bytes);
}

void BM_SaveAfterEdit(benchmark::State& state)
{
    const int bills = int(state.range(0));
    const int edit = int(state.range(1));
    WindowSample& s = windowSample(bills);
    ui::RecordingResponder boxes;
    frmEdit* w = s.window;
    grid::GridTableModel* cells = w->gridView(EditorGrid::SubItems)->tableModel();
    const PrjWindowInfo& slot = PrjWindows[s.slot];
    const QString scratch = s.path(QStringLiteral("floor"));
    QDir().mkpath(scratch);
    using Clock = std::chrono::steady_clock;
    double saveMs = 0, floorMs = 0;
    int iteration = 0;
    bool analysed = edit != 1;
    for (auto _ : state) {
        state.PauseTiming();
        ++iteration;
        bool typed = false;
        if (edit == 0)
            typed = cells->commitEdit(s.billRow, SheetColumns::BaseQuantity, QString::number(20 + iteration % 7));
        else if (edit == 1)
            typed = cells->commitEdit(s.normRow, SheetColumns::BaseQuantity, QString::number(2 + iteration % 7));
        else
            typed = cells->commitEdit(s.normRow, SheetColumns::LabourPrice, QString::number(50 + iteration % 7));
        settle();
        if (!typed || slot.NeedSave != -1) {
            state.SkipWithError("the edit did not change the unit work");
            break;
        }
        if (edit == 1 && slot.NeedAnalyse != -1) {
            state.SkipWithError("the norm edit left the resource analysis current");
            break;
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        const bool saved = w->BakPro(true, false, true);
        const auto end = Clock::now();
        state.PauseTiming();
        if (!saved) {
            state.SkipWithError("the save failed");
            break;
        }
        analysed = analysed || slot.NeedAnalyse == 0;
        const auto floorStart = Clock::now();
        saveFloor(slot.FilePath(), scratch);
        const auto floorEnd = Clock::now();
        state.ResumeTiming();
        saveMs += std::chrono::duration<double, std::milli>(end - start).count();
        floorMs += std::chrono::duration<double, std::milli>(floorEnd - floorStart).count();
    }
    if (!boxes.requests().isEmpty())
        state.SkipWithError(("a box was shown: " + boxes.lastText().toStdString()).c_str());
    if (!analysed)
        state.SkipWithError("the save left the resource analysis behind the sheets");
    state.counters["save_ms"] = benchmark::Counter(saveMs, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(floorMs, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floorMs > 0 ? saveMs / floorMs : 0;
    state.counters["file_MB"] = double(QFileInfo(slot.FilePath()).size()) / (1024.0 * 1024.0);
}
// 500 and 5,000 bill items; 0 a bill quantity, 1 a norm quantity, 2 a norm's price.
BENCHMARK(BM_SaveAfterEdit)
    ->ArgsProduct({{500, 5000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // The editor window needs a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}


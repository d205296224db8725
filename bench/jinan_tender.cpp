// BM_JinanCheck/<bills>: the check of a Jinan bid of 10 unit works (<bills> bills and 200 measure
// items each) against its tender (CheckZBQD: the structure, every bill and measure item looked up
// in the bid), beside its floor in the same run: the plain reads of both sides' tables (each
// database opened through the Access reader, dxgcfhz, qdxm and csxm selected whole). Target:
// x_floor at most 2, and the same at 1,000 and 2,000 bills (linear in the bills: no query per bill).
//
// BM_JinanTenderImport: the import of a tender of 5 such unit works (2,000 bills, 200 measure
// items) as 生成工程文件 runs it (each unit-work database read, the sheets' rows written and linked
// to the bill and measure libraries of the shipped sample), into empty unit works made headless,
// beside the floor: making the same empty unit works and typing the same codes through the entry
// operations (FillOneBill); x_floor_with_read puts the reading of the tender (unpacked, its
// databases read through the Access reader) on the floor's side too. Times are processor time of
// the thread and of the Access reader's processes it waited for (the reading happens there);
// x_floor_wall and x_floor_with_read_wall are the same ratios by wall clock.
//
//   bench_jinan_tender --benchmark_min_time=2
#include "BenchFloors.h"
#include "EntrySample.h"
#include "PackageFloor.h"
#include "unit_work_generator.h"

#include "ebid/jinan/JinanExport.h"
#include "ebid/jinan/JinanTender.h"
#include "ebid/jinan/JinanTenderImport.h"
#include "platform/db/jet/ExchangeDb.h"
#include "storage/PrjTreeColumns.h"
#include "storage/StorageFolders.h"
#include "storage/modMDI.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int kMeasures = 200;

// A tender and the bid that answers it, made by the Jinan export from generated unit works.
struct Exchange {
    std::unique_ptr<QTemporaryDir> home = std::make_unique<QTemporaryDir>();
    QString tenderPackage;
    jinan::ExportResult bid;
    QStringList billCodes;  // of one unit work, in sheet order
};

Exchange makeExchange(int unitWorks, int bills, const QStringList& codes)
{
    Exchange x;
    const QString home = x.home->path();
    storage::setProgramFolder(home);
    for (const char* name : {"单项工程.mdb", "单位工程.mdb"})
        if (!QFile::copy(benchsample::refdata(QString::fromUtf8(name)), home + u'/' + QString::fromUtf8(name)))
            std::abort();
    grid::GridModel tree;
    tree.setCols(PrjTreeColumns::Count);
    tree.setRows(3);
    tree.setFixedRows(1);
    tree.setText(1, PrjTreeColumns::Name, QStringLiteral("测试项目"));
    tree.setText(1, PrjTreeColumns::Level, QStringLiteral("1"));
    tree.setText(2, PrjTreeColumns::Name, QStringLiteral("单项"));
    tree.setText(2, PrjTreeColumns::Level, QStringLiteral("2"));
    for (int u = 0; u < unitWorks; ++u) {
        const QString name = QStringLiteral("单位%1").arg(u + 1);
        const QString build = home + QStringLiteral("/build/") + name;
        QDir().mkpath(build);
        grid::GridModel fb;
        fb.setCols(SheetColumns::Count);
        benchgen::fillSheet(fb, bills, 0);
        for (int r = 1; r < fb.rows(); ++r) {
            // The sample's bill codes, so that the import finds them in its library.
            const QString code = codes[(r - 1) % codes.size()] + QStringLiteral("%1").arg((r - 1) / codes.size() + 1, 3, 10, QLatin1Char('0'));
            fb.setText(r, SheetColumns::Code, code);
            if (u == 0)
                x.billCodes << code;
        }
        benchpkg::saveOrDie(fb, build + QStringLiteral("/FB"));
        grid::GridModel cs;
        cs.setCols(SheetColumns::Count);
        benchgen::fillSheet(cs, kMeasures, 0);
        for (int r = 1; r < cs.rows(); ++r) {
            cs.setText(r, SheetColumns::Code, QStringLiteral("0117%1").arg(r, 8, 10, QLatin1Char('0')));
            if (r % 4 == 0)
                cs.setText(r, SheetColumns::Unit, QStringLiteral("项"));
        }
        benchpkg::saveOrDie(cs, build + QStringLiteral("/CS"));
        const QString file = benchpkg::packUnitWork(home, QStringLiteral("测试项目"), QStringLiteral("单项"), name);
        const int r = tree.rows();
        tree.setRows(r + 1);
        tree.setText(r, PrjTreeColumns::Name, name);
        tree.setText(r, PrjTreeColumns::Level, QStringLiteral("3"));
        tree.setText(r, PrjTreeColumns::Path, file);
    }
    jinan::ExportRequest request;
    request.tree = &tree;
    request.selectedRow = 1;
    request.programFolder = home;
    request.kind = jinan::ExportKind::Tender;
    const jinan::ExportResult tender = jinan::CreatJNData(request);
    if (!tender.ok)
        std::abort();
    x.tenderPackage = home + QStringLiteral("/测试项目.招标清单");
    if (!QFile::copy(tender.packagePath, x.tenderPackage))
        std::abort();
    request.kind = jinan::ExportKind::Bid;
    request.password = QStringLiteral("12345678");
    x.bid = jinan::CreatJNData(request);
    if (!x.bid.ok)
        std::abort();
    return x;
}

// The floor of the check: both sides' tables read whole.
void readTables(const QString& path, std::initializer_list<const char*> tables)
{
    db::ExchangeDb x = db::ExchangeDb::openAccess(path);
    for (const char* table : tables)
        for (db::Recordset rs = x.connection().query(QStringLiteral("SELECT * FROM ") + QLatin1String(table)); !rs.eof(); rs.moveNext())
            benchmark::DoNotOptimize(rs.value(0));
}

void BM_JinanCheck(benchmark::State& state)
{
    const int bills = int(state.range(0));
    benchsample::EntrySample sample;
    if (!sample.open(kBillPricing)) {
        state.SkipWithError("reference data not built (MOFAN_REFDATA_DIR)");
        return;
    }
    const Exchange x = makeExchange(10, bills, sample.billCodes);
    jinan::TenderSource tender;
    QString error;
    jinan::TenderListing listing;
    if (!tender.open(x.tenderPackage, &error) || !jinan::LoadZBGC(tender.singleItemPath(), &listing, &error)) {
        state.SkipWithError("the tender was not read");
        return;
    }
    benchfloors::SpanTime work, floor;
    for (auto _ : state) {
        work.start();
        jinan::CheckInput in;
        in.unitWorks = listing.unitWorks;
        in.tender = &tender;
        in.exportSingle = x.bid.singleItemPath;
        in.exportFolder = x.bid.folder;
        in.unitWorkExtension = QStringLiteral(".投标");
        const jinan::CheckResult r = jinan::CheckZBQD(in);
        if (!r.ran || r.problems || !r.error.isEmpty())
            state.SkipWithError("the bid did not pass");
        work.stop();

        state.PauseTiming();
        floor.start();
        readTables(x.bid.singleItemPath, {"dxgcfhz"});
        for (const jinan::TenderUnitWork& uw : listing.unitWorks) {
            readTables(tender.unitWorkPath(uw.mc), {"qdxm", "csxm"});
            readTables(QDir(x.bid.folder).filePath(uw.mc + QStringLiteral(".投标")), {"qdxm", "csxm"});
        }
        floor.stop();
        state.ResumeTiming();
    }
    benchfloors::reportSpans(state, "check", work, floor);
    state.counters["us_per_bill"] = benchmark::Counter(work.cpu * 1000.0 / (10.0 * bills), benchmark::Counter::kAvgIterations);
    editor::setEnvironment({});
}
BENCHMARK(BM_JinanCheck)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// A headless empty unit work of the sample as the import's unit work.
struct HeadlessUnitWork : jinan::ImportedUnitWork {
    benchsample::EntrySample& sample;
    explicit HeadlessUnitWork(benchsample::EntrySample& s) : sample(s) {}
    grid::GridModel& info() override { return sample.pages->vsfEdit(EditorGrid::Info); }
    void refreshInfoRow(int) override {}
    grid::GridModel& sheet(int gridIndex) override { return sample.pages->vsfEdit(gridIndex); }
    void fitNameColumn(int) override {}
    long billSpec() const override { return long(BillSpec::Spec2013); }
    void loadJSCS() override {}
    // The tender the benchmark writes states no provisional sums or specialist works.
    bool carryOtherItems(const jinan::TenderOtherItems&, QString*) override { return true; }
    bool save() override { return true; }
    void close() override {}
    void discard() override {}
};

struct HeadlessHost : jinan::TenderImportHost {
    benchsample::EntrySample& sample;
    QString root;
    explicit HeadlessHost(benchsample::EntrySample& s, const QString& r) : sample(s), root(r) {}
    QString unitWorkFile(const QString& p, const QString& s, const QString& u) override
    {
        return root + u'/' + p + u'/' + s + u'/' + u + QStringLiteral(".ZQWJ");
    }
    bool isOpen(const QString&) override { return false; }
    std::unique_ptr<jinan::ImportedUnitWork> create(const QString&, const QString&, const QString&, const QString&) override
    {
        sample.pages->NewUnitWork();
        return std::make_unique<HeadlessUnitWork>(sample);
    }
    void refreshTree() override {}
};

void BM_JinanTenderImport(benchmark::State& state)
{
    constexpr int kUnitWorks = 5, kBills = 2000;
    benchsample::EntrySample sample;
    if (!sample.open(kBillPricing)) {
        state.SkipWithError("reference data not built (MOFAN_REFDATA_DIR)");
        return;
    }
    const Exchange x = makeExchange(kUnitWorks, kBills, sample.billCodes);
    HeadlessHost host(sample, x.home->path() + QStringLiteral("/导入"));
    benchfloors::SpanTime work, floor, read;
    for (auto _ : state) {
        work.start();
        {
            jinan::TenderSource tender;
            QString error;
            jinan::TenderListing listing;
            if (!tender.open(x.tenderPackage, &error) || !jinan::LoadZBGC(tender.singleItemPath(), &listing, &error))
                state.SkipWithError("the tender was not read");
            jinan::TenderImportRequest request;
            request.tender = &tender;
            request.projectName = listing.projectName;
            request.unitWorks = listing.unitWorks;
            request.library = &sample.mainConn;
            if (!jinan::ImportJNZB(request, host).ok)
                state.SkipWithError("the import failed");
        }
        work.stop();

        state.PauseTiming();
        // The tender's share: reading the package as the import reads it, without writing.
        read.start();
        {
            jinan::TenderSource tender;
            QString error;
            jinan::TenderListing listing;
            if (tender.open(x.tenderPackage, &error) && jinan::LoadZBGC(tender.singleItemPath(), &listing, &error))
                for (const jinan::TenderUnitWork& uw : listing.unitWorks) {
                    db::ExchangeDb unit = db::ExchangeDb::openAccess(tender.unitWorkPath(uw.mc));
                    benchmark::DoNotOptimize(jinan::tenderBills(unit.connection()).size());
                    benchmark::DoNotOptimize(jinan::tenderMeasures(unit.connection()).size());
                }
        }
        read.stop();
        floor.start();
        for (int u = 0; u < kUnitWorks; ++u) {
            sample.pages->NewUnitWork();
            grid::GridModel& sheet = sample.pages->vsfEdit(EditorGrid::SubItems);
            sheet.setRows(1 + kBills + 1);
            editor::BulkEntry scope(*sample.core);
            for (int b = 0; b < kBills; ++b) {
                sheet.setCurrentCell(1 + b, SheetColumns::Code);
                sample.core->FillOneBill(x.billCodes[b].left(9));
            }
        }
        floor.stop();
        state.ResumeTiming();
    }
    benchfloors::reportSpans(state, "import", work, floor);
    state.counters["read_ms"] = benchmark::Counter(read.cpu, benchmark::Counter::kAvgIterations);
    // Against the floor with the tender's reading on its side too (every reader of it must read it).
    state.counters["x_floor_with_read"] = floor.cpu + read.cpu > 0 ? work.cpu / (floor.cpu + read.cpu) : 0;
    state.counters["x_floor_with_read_wall"] = floor.wall + read.wall > 0 ? work.wall / (floor.wall + read.wall) : 0;
    editor::setEnvironment({});
}
BENCHMARK(BM_JinanTenderImport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// A tender package (.qdz) of 3,000 bills with 4 norm rows each (12,000 norms), written by our
// own writers, read (unpacked, its Access database read, the unit work's bill and measure lists
// made) and imported into an empty unit work of the shipped sample through the tender import's
// one call (ImportTender: the sheets prepared, every row entered through the entry operations).
// The floor, in the same run: unpacking the same package (its members extracted and its Access
// database read, as every reader of the package must) and typing the same codes and quantities
// through the entry operations. x_floor_no_read leaves the Access read out of both sides. The entry operations run headless (EntryCore) with no
// cell-edit handler, as in the quantity import's benchmark; times are processor time of the
// thread and of the Access reader's process it waited for (the database is read there), and
// x_floor_wall is the same ratio by wall clock. Target: x_floor at most 1.5.
//
//   bench_tender_import --benchmark_min_time=1
#include "BenchFloors.h"
#include "EntrySample.h"

#include "ebid/bideval/BidEvalBuild.h"
#include "ebid/bideval/QdzFile.h"
#include "ebid/bideval/TenderImport.h"
#include "ebid/bideval/TenderPackage.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/ui/RecordingResponder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBills = 3000;
constexpr int kNormsPerBill = 4;

struct Tender {
    QTemporaryDir dir;
    QString package;
    QStringList billCodes;  // the bills' codes and quantities, and the norms', in list order
    QStringList normCodes;
};

// The package of one unit work: its bills from the sample's bill library, their quotas from its
// norm system.
bool makeTender(Tender& t, const benchsample::EntrySample& sample)
{
    db::ExchangeDb x = db::ExchangeDb::fromTemplate(benchsample::refdata(QStringLiteral("ztb.mdb")));
    db::Connection& c = x.connection();
    c.executeScript(QStringLiteral("INSERT INTO h_ProjectOrg (TreeID, bStatus, Title, Kind) VALUES (-1, 0, '测试项目', 1),"
                                   " (1, 1, '单项', 1), (2, 2, '单位', 1);"));
    db::Transaction transaction(c);
    qint64 billId = 0;
    for (int b = 0; b < kBills; ++b) {
        const QString code = sample.billCodes[b % sample.billCodes.size()] + QStringLiteral("%1").arg(b % 1000 + 1, 3, 10, QLatin1Char('0'));
        c.execute(QStringLiteral("INSERT INTO h_ProjectQD (TreeID, bFlag, Code, Title, Unit, gclNumber) VALUES (3, 0, ?, ?, 'm3 ', ?)"),
                  {code, QStringLiteral("清单项目%1").arg(b + 1), 10 + b % 90});
        billId = c.lastInsertId();
        t.billCodes << code;
        for (int n = 0; n < kNormsPerBill; ++n) {
            const QString norm = sample.normCodes[(b * kNormsPerBill + n) % sample.normCodes.size()];
            c.execute(QStringLiteral("INSERT INTO h_ProjectQuota (TreeID, bFlag, Code, Name, Unit, Number) VALUES (?, 2, ?, '定额', '10m3', ?)"),
                      {billId, norm, 1 + n});
            t.normCodes << norm;
        }
    }
    transaction.commit();
    const QString folder = t.dir.path() + QStringLiteral("/package");
    QDir().mkpath(folder);
    x.saveAs(folder + QStringLiteral("/测试项目.mdb"));
    QString error;
    t.package = t.dir.path() + QStringLiteral("/测试项目.qdz");
    return bideval::zipMdbFiles(folder, &error)
        && bideval::writeQdz(t.package, {folder + QStringLiteral("/测试项目.mdb")}, bideval::kKindTender, &error);
}

void BM_TenderImport(benchmark::State& state)
{
    benchsample::EntrySample sample;
    if (!sample.open(kBillPricing)) {
        state.SkipWithError("reference data not built (MOFAN_REFDATA_DIR)");
        return;
    }
    Tender tender;
    if (!makeTender(tender, sample)) {
        state.SkipWithError("the tender package was not written");
        return;
    }
    ui::RecordingResponder boxes;  // "导入完成！", and Yes to a question
    boxes.setDefaultAnswer(ui::Answer::Yes);
    benchfloors::SpanTime work, floor, accessRead;
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sample.emptySheet();
        state.ResumeTiming();
        work.start();
        {
            bideval::TenderPackage package;
            QString error;
            if (!package.open(tender.package, &error))
                state.SkipWithError("the package was not read");
            grid::GridModel bills, measures;
            bideval::InitQDList(bills);
            bideval::InitCSList(measures);
            bideval::fillList(bills, package.bills(3));
            bideval::fillList(measures, package.measures(3));
            rows = bills.rows() - 1;
            if (bideval::ImportTender(sample, bills, measures) != bideval::TenderImportOutcome::Written)
                state.SkipWithError("the import did not write");
        }
        work.stop();

        state.PauseTiming();
        sample.emptySheet();
        grid::GridModel& sheet = sample.pages->vsfEdit(EditorGrid::SubItems);
        sheet.setRows(1 + kBills * (1 + kNormsPerBill) + 1);
        floor.start();
        {
            QTemporaryDir out;
            QString database, error;
            if (!bideval::openQdzFile(tender.package, out.path(), &database, &error))
                state.SkipWithError("the package was not unpacked");
            // The package's database read as the program reads every Access file from outside.
            accessRead.start();
            const db::ExchangeDb read = db::ExchangeDb::openAccess(database);
            accessRead.stop();
            editor::BulkEntry scope(*sample.core);
            int r = 1;
            for (int b = 0; b < kBills; ++b) {
                sheet.setCurrentCell(r, SheetColumns::Code);
                sample.core->FillOneBill(tender.billCodes[b].left(9));
                sheet.setText(r++, SheetColumns::BaseQuantity, QString::number(10 + b % 90));
                for (int n = 0; n < kNormsPerBill; ++n) {
                    sheet.setCurrentCell(r++, SheetColumns::Code);
                    double q = 1 + n;
                    sample.core->FillDeInfo(tender.normCodes[b * kNormsPerBill + n], 1, q);
                }
            }
        }
        floor.stop();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    benchfloors::reportSpans(state, "work", work, floor);
    state.counters["access_read_ms"] = benchmark::Counter(accessRead.cpu, benchmark::Counter::kAvgIterations);
    // Against the floor without the Access read (our Access reader's share of both sides).
    state.counters["x_floor_no_read"] = floor.cpu > accessRead.cpu ? (work.cpu - accessRead.cpu) / (floor.cpu - accessRead.cpu) : 0;
    editor::setEnvironment({});
}
BENCHMARK(BM_TenderImport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// A Rizhao tender file (.rzz) of 3,000 bills and 300 measure items, written as an Access file,
// read (checked and read whole by the Access reader) and imported into an empty unit work of the
// shipped sample through the import's one call (ImportRZZB: both sheets rebuilt, every code looked
// up in the 2013 bill library and measure-item table, the rate lines of the rated items added).
// The floor, in the same run: reading the same file through the Access reader (as every reader of
// the file must) and typing the same codes and quantities through the entry operations. The entry
// operations run headless (EntryCore) with no cell-edit handler, as in the other import
// benchmarks; times are processor time of the thread and of the Access reader's process it waited
// for (the file is read there), and x_floor_wall is the same ratio by wall clock. x_floor_no_read
// leaves the Access read out of both sides. Target: x_floor at most 1.5.
//
//   bench_rizhao_import --benchmark_min_time=1
#include "BenchFloors.h"
#include "EntrySample.h"

#include "ebid/rizhao/RizhaoTender.h"
#include "editor/measures/MeasureFill.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/ui/RecordingResponder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBills = 3000;
constexpr int kMeasures = 300;

// The sample unit work whose rate lines are the editor's own step.
struct RizhaoSample : benchsample::EntrySample {
    void loadJSCS() override
    {
        measures::MeasureFillInput input;
        input.ownSpecialty = 1;
        input.projectClass = 1;
        input.billSpec = static_cast<int>(BillSpec::Spec2013);
        measures::LoadJSCS(pages->vsfEdit(EditorGrid::Measures), mainConn, input, {});
    }
};

struct TenderFile {
    QTemporaryDir dir;
    QString path;
    QStringList billCodes;
    QStringList measureCodes;
};

bool makeFile(TenderFile& t, RizhaoSample& sample)
{
    db::ExchangeDb x = db::ExchangeDb::fromTemplate(benchsample::refdata(QStringLiteral("DataExchange_RiZhao.mdb")));
    db::Connection& c = x.connection();
    QStringList csf;
    for (db::Recordset rs = sample.mainConn.query(QStringLiteral("select BillCode from csf_2 order by ID")); !rs.eof(); rs.moveNext())
        csf << rs.text(0);
    if (csf.isEmpty())
        return false;
    db::Transaction transaction(c);
    for (int b = 0; b < kBills; ++b) {
        const QString code = sample.billCodes[b % sample.billCodes.size()] + QStringLiteral("%1").arg(b % 1000 + 1, 3, 10, QLatin1Char('0'));
        c.execute(QStringLiteral("INSERT INTO Project_QD (Code, Title, Attr, Unit, gclNumber, qdKind) VALUES (?, ?, ?, 'm3', ?, 1)"),
                  {code, QStringLiteral("清单项目%1").arg(b + 1), QStringLiteral("1.土壤类别：三类土\r\n2.挖土深度：2m以内"), 10 + b % 90});
        t.billCodes << code;
    }
    for (int m = 0; m < kMeasures; ++m) {
        const QString code = csf[m % csf.size()] + QStringLiteral("%1").arg(m % 1000 + 1, 3, 10, QLatin1Char('0'));
        c.execute(QStringLiteral("INSERT INTO Project_CS (Code, Title, Unit, gclNumber, qdKind, jfFlag) VALUES (?, ?, '项', 1, 1, 1)"),
                  {code, QStringLiteral("措施项目%1").arg(m + 1)});
        t.measureCodes << code;
    }
    transaction.commit();
    t.path = t.dir.path() + QStringLiteral("/测试项目招标.rzz");
    x.saveAs(t.path);
    return true;
}

void BM_RizhaoImport(benchmark::State& state)
{
    RizhaoSample sample;
    if (!sample.open(kBillPricing)) {
        state.SkipWithError("reference data not built (MOFAN_REFDATA_DIR)");
        return;
    }
    TenderFile file;
    if (!makeFile(file, sample)) {
        state.SkipWithError("the tender file was not written");
        return;
    }
    ui::RecordingResponder boxes;  // Yes to the overwrite question
    boxes.setDefaultAnswer(ui::Answer::Yes);
    benchfloors::SpanTime work, floor, accessRead;
    for (auto _ : state) {
        state.PauseTiming();
        sample.emptySheet();
        state.ResumeTiming();
        work.start();
        {
            rizhao::RizhaoFile read;
            QString error;
            if (!read.open(file.path, &error))
                state.SkipWithError("the file was not read");
            if (rizhao::ImportRZZB(sample, read, sample.mainConn, static_cast<long>(BillSpec::Spec2013))
                != rizhao::RizhaoImportOutcome::Written)
                state.SkipWithError("the import did not write");
        }
        work.stop();

        state.PauseTiming();
        sample.emptySheet();
        grid::GridModel& sheet = sample.pages->vsfEdit(EditorGrid::SubItems);
        sheet.setRows(1 + kBills + kMeasures + 1);
        floor.start();
        {
            accessRead.start();
            const db::ExchangeDb read = db::ExchangeDb::openAccess(file.path);
            accessRead.stop();
            editor::BulkEntry scope(*sample.core);
            int r = 1;
            for (const QStringList* codes : {&file.billCodes, &file.measureCodes})
                for (int i = 0; i < codes->size(); ++i) {
                    sheet.setCurrentCell(r, SheetColumns::Code);
                    sample.core->FillOneBill((*codes)[i].left(9));
                    sheet.setText(r++, SheetColumns::BaseQuantity, QString::number(10 + i % 90));
                }
        }
        floor.stop();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(kBills + kMeasures);
    benchfloors::reportSpans(state, "work", work, floor);
    state.counters["access_read_ms"] = benchmark::Counter(accessRead.cpu, benchmark::Counter::kAvgIterations);
    state.counters["x_floor_no_read"] = floor.cpu > accessRead.cpu ? (work.cpu - accessRead.cpu) / (floor.cpu - accessRead.cpu) : 0;
    editor::setEnvironment({});
}
BENCHMARK(BM_RizhaoImport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

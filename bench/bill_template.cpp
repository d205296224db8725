// Pricing bill items from a saved template, on the large unit work (bill items with six norm
// rows each) at two sizes: every bill item matched to one of twenty template items of eight rows
// each, then ApplyBillTemplate (each item's own rows out, the template's rows in, quantities
// scaled). Its floor, measured in the same run on the same sheet: the grid work alone, one pass
// of removals (removeRowBlocks) and one of insertions (insertRowBlocks) of the same rows.
//
// Sand screening per item (PlanSandScreening, mode 2) over a sheet whose norm rows consume
// mortars, against its floor: one read of all the consumption lines of the norm system.
//
//   bench_bill_template --benchmark_min_time=1
#include "unit_work_generator.h"

#include "editor/dialogs/BillTemplate.h"
#include "editor/dialogs/SandScreening.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

namespace C = SheetColumns;

constexpr int kTemplateItems = 20;
constexpr int kTemplateRowsPerItem = 8;

grid::GridModel bigSheet(int bills)
{
    grid::GridModel sheet;
    sheet.setCols(C::Count);
    sheet.setRows(1);
    sheet.setFixedRows(1);
    benchgen::fillSheet(sheet, bills, benchgen::kNormsPerBill, [](grid::GridModel& g, int row, int) {
        g.setText(row, C::BaseQuantity, QStringLiteral("12.5"));
    });
    return sheet;
}

grid::GridModel templateSheet()
{
    grid::GridModel source;
    source.setCols(C::Count);
    source.setRows(1);
    source.setFixedRows(1);
    benchgen::fillSheet(source, kTemplateItems, kTemplateRowsPerItem, [](grid::GridModel& g, int row, int n) {
        g.setText(row, C::BaseQuantity, QStringLiteral("%1*2").arg(n % 7 + 1));
    });
    return source;
}

// Every bill item of the sheet matched to template item (i mod 20).
grid::GridModel matchedList(const grid::GridModel& sheet)
{
    grid::GridModel current = sheet;
    int item = 0;
    const int stride = 1 + kTemplateRowsPerItem;
    for (int r = 1; r < current.rows(); ++r) {
        if (current.text(r, C::RowKind) != QLatin1String("0"))
            continue;
        editor::SetCorrespondence(current, r, current, r);  // makes the columns
        current.setText(r, editor::BillTemplateColumns::MatchedRow, QString::number(1 + (item++ % kTemplateItems) * stride));
    }
    return current;
}

void BM_ApplyTemplateToEveryBillItem(benchmark::State& state)
{
    const int bills = static_cast<int>(state.range(0));
    const grid::GridModel sheet = bigSheet(bills);
    const grid::GridModel source = templateSheet();
    const std::vector<editor::TemplateApplication> plan =
        editor::PlanTemplateApplications(matchedList(sheet), source);
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        grid::GridModel work = sheet;
        state.ResumeTiming();
        const editor::TemplateApplyResult r = editor::ApplyBillTemplate(work, source, plan, dir.path(), dir.path());
        benchmark::DoNotOptimize(r.rowsInserted);
    }
    state.counters["items"] = static_cast<double>(plan.size());
    state.counters["rows"] = static_cast<double>(sheet.rows());
}

// The same rows out and in, each in one pass, with the inserted rows' texts written.
void BM_FloorRemoveAndInsertRows(benchmark::State& state)
{
    const int bills = static_cast<int>(state.range(0));
    const grid::GridModel sheet = bigSheet(bills);
    const grid::GridModel source = templateSheet();
    for (auto _ : state) {
        state.PauseTiming();
        grid::GridModel work = sheet;
        state.ResumeTiming();
        std::vector<std::pair<int, int>> out;
        const int own = 1 + benchgen::kNormsPerBill;
        for (int b = 0; b < bills; ++b)
            out.emplace_back(1 + b * own + 1, benchgen::kNormsPerBill);
        work.removeRowBlocks(out);
        std::vector<std::pair<int, int>> in;
        for (int b = 0; b < bills; ++b)
            in.emplace_back(1 + b + 1, kTemplateRowsPerItem);
        work.insertRowBlocks(in);
        for (int b = 0; b < bills; ++b) {
            const int at = 1 + b * (1 + kTemplateRowsPerItem);
            const int from = 1 + (b % kTemplateItems) * (1 + kTemplateRowsPerItem);
            for (int k = 1; k <= kTemplateRowsPerItem; ++k)
                for (int c = 1; c < C::Count; ++c)
                    work.setText(at + k, c, source.text(from + k, c));
        }
        benchmark::DoNotOptimize(work.rows());
    }
}

// ---- sand screening ----

struct SandFixture {
    QTemporaryDir dir;
    db::Connection system;
    grid::GridModel sheet;

    explicit SandFixture(int bills)
    {
        system.open(dir.filePath(QStringLiteral("s1.db")), {}, db::Connection::OpenMode::CreateIfMissing);
        system.execute(QStringLiteral("CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, Number REAL)"));
        system.execute(QStringLiteral("CREATE TABLE D_CJPB (MixMateID INTEGER, MateID INTEGER, Number REAL)"));
        db::Transaction t(system);
        // 300 norms of 12 consumption lines, two of them mortars.
        for (int norm = 1; norm <= 300; ++norm)
            for (int line = 0; line < 12; ++line) {
                const int mate = line == 0 ? 1831 + norm % 10 : line == 1 ? 1903 + norm % 40 : 5000 + line;
                system.execute(QStringLiteral("INSERT INTO D_DS VALUES (?,?,?)"), {norm, mate, 0.1 * (line + 1)});
            }
        for (int mix : {1831, 1832, 1833, 1834, 1835, 1836, 1837, 1838, 1839, 1840})
            system.execute(QStringLiteral("INSERT INTO D_CJPB VALUES (?, 268, 1.1), (?, 300, 2)"), {mix, mix});
        for (int mix = 1903; mix <= 1944; ++mix)
            system.execute(QStringLiteral("INSERT INTO D_CJPB VALUES (?, 268, 0.9)"), {mix});
        t.commit();
        sheet.setCols(C::Count);
        sheet.setRows(1);
        sheet.setFixedRows(1);
        benchgen::fillSheet(sheet, bills, benchgen::kNormsPerBill, [](grid::GridModel& g, int row, int n) {
            g.setText(row, C::RecordId, QString::number(n % 300 + 1));
            g.setText(row, C::Quantity, QStringLiteral("2.5"));
            g.setText(row, C::Code, QStringLiteral("1-1-%1").arg(n % 300 + 1));
        });
    }
};

void BM_SandScreeningPerItem(benchmark::State& state)
{
    SandFixture f(static_cast<int>(state.range(0)));
    const editor::NormSystemByCode systems = [&f](long code) -> db::Connection* { return code == 1 ? &f.system : nullptr; };
    std::size_t insertions = 0;
    for (auto _ : state) {
        const editor::SandPlan plan =
            editor::PlanSandScreening(f.sheet, editor::SandMode::PerItem, 1, 1, f.dir.path(), systems);
        insertions = plan.insertions.size();
        benchmark::DoNotOptimize(plan.total);
    }
    state.counters["insertions"] = static_cast<double>(insertions);
}

void BM_FloorReadConsumptionLinesOnce(benchmark::State& state)
{
    SandFixture f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        double sum = 0;
        db::Recordset rs = f.system.query(QStringLiteral("SELECT DMID, MateID, Number FROM D_DS"));
        while (!rs.eof()) {
            sum += rs.number(QStringLiteral("Number"));
            rs.moveNext();
        }
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

BENCHMARK(BM_ApplyTemplateToEveryBillItem)->Arg(benchgen::kBillItems / 4)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorRemoveAndInsertRows)->Arg(benchgen::kBillItems / 4)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SandScreeningPerItem)->Arg(benchgen::kBillItems / 4)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadConsumptionLinesOnce)->Arg(benchgen::kBillItems / 4)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

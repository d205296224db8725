// The multi-unit report tables of the summary window's preview over a summary database of 60 unit
// works, made once per run by direct inserts and sized as the summary collection's benchmark
// project (per work 25 fee rows, 15 fee summary lines, 650 bill rows with six norm rows under each
// item, 650 norm-mode budget rows, 40 measure items, 12 other items and 12 rows in each of their
// six detail tables, 500 materials list lines and 120 price adjustment rows), each
// beside its floor measured in the
// same iteration: the table's own query read to its end with every field taken as text, and as
// many texts put into a grid model of the table's width.
//
// Target: each table within 2x of its floor (counter x_floor).
//
//   QT_QPA_PLATFORM=offscreen bench_summary_reports --benchmark_min_time=1
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "summary/billreports/FillReportQD.h"
#include "summary/normreports/FillReportYS.h"
#include "summary/preview/PreviewBuild.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Each benchmark function hands a report builder, a table code and a column count to runTable,
// which does the measuring. runTable gets the one shared Sample from sample(), whose first call
// fills the database and whose later calls return the same object. In each iteration it runs the
// builder on a new grid and then replays the query the build reports as its last, so the floor can
// only be measured after the table. The two times are summed apart and come out as counters,
// because the library's own time covers both halves.
constexpr int kWorks = 60;
constexpr int kFeeRows = 25;
constexpr int kSummaryLines = 15;
constexpr int kBillRows = 650;     // 39,000 bill rows over the 60 works
constexpr int kMeasureRows = 40;
constexpr int kOtherRows = 12;     // in the list and in each of its six detail tables
constexpr int kNormsPerBill = 6;   // norm rows under each bill item
constexpr int kMaterialLines = 500;  // materials list lines per work, the same materials in every work
constexpr int kAdjustmentRows = 120;
// Works as a filter that keeps every row of the sample: the IDs there start at 1, so none is -2.
const QString kAll = QStringLiteral("h_ProjectOrg.ID not in(-2)");

// The database, the connection to it and the matching project tree, all made in the constructor.
// An entry's index in tree must equal the ID of its h_ProjectOrg row, because the code uses the
// index as the key of child rows and never reads the ID back.
struct Sample {
    // Declared before conn, so it is destroyed after it: the connection object is gone before the
    // directory with its file is removed.
    QTemporaryDir dir;
    db::Connection conn;
    summary::PreviewTree tree;

    Sample()
    {
        const QString path = dir.filePath(QStringLiteral("XMHZ.hz"));
        // QFile::copy returns false when the source is missing or the target exists. No benchmark
        // can run without the database, so the program ends here.
        if (!QFile::copy(QStringLiteral(MOFAN_BENCH_REFDATA_DIR "/SysData/XMHZ.mdb"), path))
            std::abort();
        // The copy takes over the permissions of its source, so a read-only template would
        // otherwise give a database that refuses the inserts.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        conn.open(path);
        // One transaction spans all the inserts, about 350,000 rows (5,828 for each unit work), so
        // that they are not committed one by one.
        conn.beginTransaction();
        // The project, six single works and ten unit works under each.
        tree.texts = {QString(), QStringLiteral("办公楼项目")};
        // Runs parallel to tree.texts: each push to one needs a push to the other. Entry 0 is a
        // blank filler that makes the project entry 1, and 0 as a parent means there is none
        // above.
        tree.parents = {0, 0};
        conn.execute(QStringLiteral("INSERT INTO h_ProjectOrg (Title) VALUES ('办公楼项目')"));
        std::vector<int> works;
        for (int s = 0; s < 6; ++s) {
            // Read before the push, so it is the index the new entry will get, and also the ID its
            // row must get. The first single work is 2, its unit works are 3 to 12, and the next
            // single work is 13. Inserts and pushes must therefore stay in the same order, on a
            // table that numbers from 1.
            const int single = int(tree.texts.size());
            tree.texts.push_back(QStringLiteral("单项工程%1").arg(s + 1));
            tree.parents.push_back(1);
            conn.execute(QStringLiteral("INSERT INTO h_ProjectOrg (Title, TreeID) VALUES (?, 1)"), {tree.texts.back()});
            for (int u = 0; u < kWorks / 6; ++u) {
                works.push_back(int(tree.texts.size()));
                // The 10 is kWorks / 6 written out, so the names run from 1 to 60 without gaps: s
                // = 1, u = 0 gives 11. A change to kWorks needs a change here too.
                tree.texts.push_back(QStringLiteral("单位工程%1").arg(s * 10 + u + 1));
                tree.parents.push_back(single);
                conn.execute(QStringLiteral("INSERT INTO h_ProjectOrg (Title, TreeID, dAreas) VALUES (?, ?, 1200)"),
                             {tree.texts.back(), single});
            }
        }
        for (int w : works) {
            for (int i = 1; i <= kFeeRows; ++i) {
                // Builds a two-level mark from i: 1 gives G1, 2 gives G1.2, 4 gives G1.4, 5 gives
                // G2.0 and 6 gives G2.
                const QString remark = i % 5 == 1 ? QStringLiteral("G%1").arg(i / 5 + 1) : QStringLiteral("G%1.%2").arg(i / 5 + 1).arg(i % 5);
                // Every third row has a rate of 0, so the table meets rows with and without one.
                conn.execute(QStringLiteral("INSERT INTO h_ProjectCharge (dtTreeID, Code, Title, dRate, strRate, Result, Remark, tjKind)"
                                            " VALUES (?,?,?,?,?,?,?,0)"),
                             {w, i, QStringLiteral("费用项目%1").arg(i), i % 3 ? 3.41 + i : 0, QStringLiteral("分部分项工程费+措施项目费"),
                              12345.678 * i / 7, remark});
            }
            for (int i = 1; i <= kSummaryLines; ++i)
                conn.execute(QStringLiteral("INSERT INTO h_ProjectCharge08 (dtTreeID, Code, Title, Result, ZgResult, dRate)"
                                            " VALUES (?,?,?,?,?,0)"),
                             {w, i % 4 ? QString::number(i) : QString(), QStringLiteral("汇总项目%1").arg(i), 98765.4321 * i / 11,
                              i % 2 ? 0.0 : 120.5 * i});
        }
        // Bill items are numbered from 1001, so that the norm-mode rows below, which hang on their
        // unit work's number, hang on no bill item.
        conn.execute(QStringLiteral("INSERT INTO h_ProjectQD (ID, TreeID) VALUES (1000, -1)"));
        for (int w : works) {
            // Norm mode: the budget rows of the unit work.
            for (int i = 1; i <= kBillRows; ++i)
                conn.execute(QStringLiteral("INSERT INTO h_ProjectQDDE (TreeID, Code, Name, Unit, Number, YSL, Price, HJ, Qz_R, Qz_C, Qz_J,"
                                            " DEDJ, DEHJ, AdjustR, AdjustC, AdjustJ, Rgf_P, Jxf_P, ZHJF, DELX, FYLX, nVolumn) VALUES"
                                            " (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                             {w, i % 30 ? QStringLiteral("1-%1-%2").arg(i % 9).arg(i) : QString(), QStringLiteral("定额子目%1").arg(i),
                              QStringLiteral("10m3"), 1.2125 * i, QStringLiteral("%1*2").arg(i), 47.25, 57.3 * i, 12.5 * i, 30.25 * i, 4.5 * i,
                              45, 54.6 * i, 12 * i, 30 * i, 4 * i, 12.5, 4.5, 17.0 * i, i % 16, i % 3, i % 10});
            // Row 1 and every 25th after it is a heading, 26 in all. That leaves 624 items with
            // 3,744 norm rows for each unit work.
            for (int i = 1; i <= kBillRows; ++i) {
                const bool heading = i % 25 == 1;
                // Total is worked out from the same terms as gclNumber and Price, so the three
                // agree: i = 2 gives 24.25 * 37.5 = 909.375. The code is padded to twelve digits,
                // here 010101000002. A heading has Type 7, an empty code and CorpCode 0.
                conn.execute(QStringLiteral("INSERT INTO h_ProjectQD (TreeID, Type, CorpCode, Code, Title, Unit, gclNumber, Price, Total,"
                                            " ZgPrice) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                             {w, heading ? 7 : 0, heading ? 0 : i, heading ? QString() : QStringLiteral("0101010%1").arg(i, 5, 10, QLatin1Char('0')),
                              QStringLiteral("清单项目%1 挖一般土方 三类土").arg(i), QStringLiteral("m3 "), 12.125 * i, 35.5 + i % 17,
                              (12.125 * i) * (35.5 + i % 17), i % 9 ? 0.0 : 20.0});
                if (heading)
                    continue;
                // Taken before the norm rows go in, since each of those inserts would change the
                // last ID. All six norm rows need the ID of the bill item as their TreeID.
                const long long item = conn.lastInsertId();
                for (int n = 1; n <= kNormsPerBill; ++n)
                    conn.execute(QStringLiteral("INSERT INTO h_ProjectQDDE (TreeID, Code, Name, Unit, Number, DWHL, Rgf_ZH, Clf_ZH, Jxf_ZH,"
                                                " ZHJF, DELX, YSL, Price, HJ, DEDJ, DEHJ, Rgf_P, Jxf_P, FYLX, nVolumn) VALUES"
                                                " (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                                 {item, QStringLiteral("1-%1-%2").arg(i % 9).arg(n), QStringLiteral("定额子目%1").arg(n), QStringLiteral("10m3"),
                                  1.2125 * n, 0.1 * n, 12.5, 30.25, 4.5, 17, n % 4, QStringLiteral("%1*2").arg(n), 47.25, 57.3, 45, 54.6, 12.5,
                                  4.5, n % 3, 1});
            }
            // Odd and even rows take two shapes: odd ones have HaveDE 0 and a RatePrice of 2.5,
            // even ones have HaveDE -1, the way Access stores a true flag, and a RatePrice of 0.
            // Total is always gclNumber times Price, 10 * i * 15.25.
            for (int i = 1; i <= kMeasureRows; ++i)
                conn.execute(QStringLiteral("INSERT INTO h_ProjectCS (dtTreeID, Type, CorpCode, Code, Title, Unit, JFJC, HaveDE, RatePrice,"
                                            " gclNumber, Price, Total) VALUES (?,0,?,?,?,?,?,?,?,?,?,?)"),
                             {w, i, QStringLiteral("01170100%1").arg(i), QStringLiteral("措施项目%1").arg(i),
                              i % 2 ? QStringLiteral("项") : QStringLiteral("m2"), QStringLiteral("直接费"), i % 2 ? 0 : -1, i % 2 ? 2.5 : 0.0,
                              10.0 * i, 15.25, 152.5 * i});
            // The seven tables share the columns used here, so one statement fills them all. The
            // table name goes in through arg because a name cannot be bound to a question mark;
            // the values are bound.
            for (const QString table : {QStringLiteral("h_ProjectQT"), QStringLiteral("h_ProjectQT1"), QStringLiteral("h_ProjectQT2"),
                                        QStringLiteral("h_ProjectQT3"), QStringLiteral("h_ProjectQT4"), QStringLiteral("h_ProjectQT5"),
                                        QStringLiteral("h_ProjectQT6")})
                for (int i = 1; i <= kOtherRows; ++i)
                    conn.execute(QStringLiteral("INSERT INTO %1 (dtTreeID, CorpCode, Code, CorpID, Title, Unit, Number, dExpress, dRate,"
                                                " strExpress, strRate, dResult, strBZ) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                     .arg(table),
                                 {w, QString::number(i), QStringLiteral("C%1").arg(i), QStringLiteral("人工"), QStringLiteral("其他项目%1").arg(i),
                                  QStringLiteral("项 "), 1.5 * i, 100.0 * i, 3.0, QStringLiteral("说明"), QStringLiteral("5"), 150.0 * i,
                                  QStringLiteral("备注")});
        }
        for (int w : works) {
            for (int i = 1; i <= kMaterialLines; ++i) {
                // Spreads the 500 lines unevenly over four kinds: 50 each of 10, 30 and 40, and
                // 350 of kind 20.
                const int kind = i % 10 == 0 ? 10 : i % 10 == 1 ? 30 : i % 10 == 2 ? 40 : 20;
                // Prices differ between works for one material in seven, so some groups split.
                const double price = 10.5 + i % 37 + (i % 7 == 0 ? w % 3 : 0);
                // The + 1 keeps the quantity above zero when i is a multiple of 23; it runs from
                // 1.125 to 25.875.
                const double quantity = 1.125 * (i % 23 + 1);
                // The amounts are derived from the quantity and the three prices, so each row adds
                // up. DQCE is the quantity times the 0.5 stored in DQCJ, and the 1200 that divides
                // the quantity is the dAreas given to every unit work above; change them together.
                conn.execute(QStringLiteral("INSERT INTO h_Project_CLB (TreeID, MaterialID, MaterialKind, Code, jcName, jcUnit, Number_xh,"
                                            " Price_S, Price_C, Price_P, Price_SHJ, Price_CHJ, Price_PHJ, DQCE, Price_ZB, bZL, bJB, DeKind,"
                                            " DQCJ, bZG) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                             {w, i, kind, QString::number(1000 + i), QStringLiteral("材料%1 规格%2").arg(i).arg(i % 5), QStringLiteral("kg"),
                              quantity, price, price - 0.5, price - 1, quantity * price, quantity * (price - 0.5), quantity * (price - 1),
                              quantity * 0.5, quantity / 1200, i % 3 == 0 ? -1 : 0, i % 11 == 0 ? -1 : 0, 1 + i % 4, 0.5,
                              i % 13 == 0 ? -1 : 0});
            }
            // The codes are those of the first 120 materials lines. HJCE is the quantity times
            // DJCE, and DJCE is SGQJ less JZJ: i = 3 gives 7.5 * 3 = 22.5. Every fourth row has no
            // difference at all.
            for (int i = 1; i <= kAdjustmentRows; ++i)
                conn.execute(QStringLiteral("INSERT INTO h_Project_CLBTZ (TreeID, Code, jcName, jcUnit, bZG, Number_xh, JZJ, SGQJ, DJCE, HJCE)"
                                            " VALUES (?,?,?,?,?,?,?,?,?,?)"),
                             {w, QString::number(1000 + i), QStringLiteral("材料%1").arg(i), QStringLiteral("kg"), i % 6 == 0 ? -1 : 0, 2.5 * i,
                              30.0, 30.0 + i % 4, double(i % 4), 2.5 * i * (i % 4)});
        }
        conn.commit();
    }
};

// Builds the sample on the first call and keeps it for the rest of the run. The library may call a
// benchmark function several times while it settles the iteration count, and the database is not
// refilled for that.
Sample& sample()
{
    static Sample s;
    return s;
}

// Times one table and its floor in turn in every iteration, so that both meet the same state of
// the machine. cols sets the width of both grids; stage goes to the builder, and collected becomes
// the CollectCJ option.
void runTable(benchmark::State& state, const summary::ReportBuilder& builder, const QString& code, int cols, int stage = 2,
              bool collected = true)
{
    // Fetched before the loop, so that filling the database on first use falls outside the
    // library's timing as well as outside the two sums.
    Sample& s = sample();
    QElapsedTimer t;
    double floor = 0;
    double seconds = 0;
    int rows = 0;
    for (auto _ : state) {
        grid::GridModel data;
        data.setCols(cols);
        summary::SummaryOptions options;
        options.CollectCJ = collected;
        summary::PreviewBuild build(data, options, s.tree);
        build.setConnection(&s.conn);
        // Starts after the grid, options and build are set up, so that only the builder's own work
        // counts as table time.
        t.start();
        builder(build, summary::ReportInputs{kAll, code, 2, stage});
        seconds += t.nsecsElapsed() / 1e9;
        // Read after the clock, so it adds nothing to the table time. The value of the last
        // iteration is the one reported.
        rows = data.rows();

        // The floor: the same query read through, every field as text into a grid as wide.
        t.start();
        grid::GridModel plain;
        plain.setCols(cols);
        // The grid always holds one row more than has been read, so that setText has a row to
        // write to. An empty result leaves this single row.
        plain.setRows(1);
        // Must follow the builder call, which is what gives the build a query and parameters to
        // report.
        db::Recordset rs = s.conn.query(build.lastQuery(), build.lastParams());
        int row = 0;
        const int fields = rs.fieldCount();
        for (; !rs.eof(); rs.moveNext()) {
            // A query may have more fields than the grid has columns. The remainder folds the
            // extra ones back, so with 4 columns field 5 lands in column 1, and every field still
            // costs one read and one write.
            for (int f = 0; f < fields; ++f)
                plain.setText(row, f % cols, rs.text(f));
            // Moves on to the next row and adds it in one step: after the first record row is 1
            // and the grid has 2 rows.
            plain.setRows(++row + 1);
        }
        floor += t.nsecsElapsed() / 1e9;
        // Uses the result of the floor, so that the compiler cannot drop the work as unused.
        benchmark::DoNotOptimize(plain.rows());
    }
    state.counters["rows"] = rows;
    // Average per iteration in milliseconds: 2 seconds over 10 iterations gives 200.
    state.counters["table_ms"] = seconds * 1e3 / double(state.iterations());
    state.counters["floor_ms"] = floor * 1e3 / double(state.iterations());
    // A ratio of sums, so the iteration count cancels out: 3 seconds against 2 gives 1.5. The test
    // avoids a division by zero.
    state.counters["x_floor"] = floor > 0 ? seconds / floor : 0;
}

void BM_FeeSheet2003(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD03, QStringLiteral("B5"), 4);
}
void BM_FeeSheet2013(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD13, QStringLiteral("B57"), 5);
}
void BM_FeeDetail2013(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD13, QStringLiteral("B13"), 6);
}
void BM_FeeSummaryPage(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD13, QStringLiteral("B55"), 6);
}
// Goes through the norm report builder, not a bill one; both kinds fit the same ReportBuilder
// parameter.
void BM_NormFeeSheet(benchmark::State& state)
{
    runTable(state, summary::normreports::FillReportYS, QStringLiteral("FY"), 5);
}

void BM_BillItems2013(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD13, QStringLiteral("B6"), 9);
}
void BM_MeasureItems2003(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD03, QStringLiteral("B102"), 8);
}
void BM_OtherItems2013(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD13, QStringLiteral("BA"), 7);
}
void BM_OtherItemDetail(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD13, QStringLiteral("B122"), 8);
}

void BM_BillsWithNorms2013(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD13, QStringLiteral("B83"), 14);
}
void BM_PriceAnalysis2003(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD03, QStringLiteral("B61"), 11);
}
void BM_NormItems(benchmark::State& state)
{
    runTable(state, summary::normreports::FillReportYS, QStringLiteral("YS"), 19);
}

void BM_KeyMaterialsCollected(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD13, QStringLiteral("BC"), 10);
}
// Differs from the collected benchmark only in the CollectCJ option, so the two can be compared
// directly. The stage repeats its default of 2 because the flag comes after it.
void BM_KeyMaterialsSeparate(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD13, QStringLiteral("BC"), 10, 2, false);
}
void BM_LabourMachinesCollected(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD13, QStringLiteral("CB"), 13);
}
void BM_LabourMachinesSeparate(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD13, QStringLiteral("CB"), 13, 2, false);
}
void BM_CostAdjustments(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD13, QStringLiteral("B130"), 9);
}

void BM_MaterialSummary2013Collected(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD13, QStringLiteral("C11"), 14);
}
void BM_MaterialSummary2013Separate(benchmark::State& state)
{
    runTable(state, summary::billreports::FillReportQD13, QStringLiteral("C11"), 14, 2, false);
}
// Leaves the flag at its default, which is collected.
void BM_NormResourcePricesCollected(benchmark::State& state)
{
    runTable(state, summary::normreports::FillReportYS, QStringLiteral("C5"), 13);
}

}  // namespace

// The unit applies to the library's own time column; table_ms and floor_ms are in milliseconds
// whatever is set here. The benchmarks run in the order they are registered.
BENCHMARK(BM_MaterialSummary2013Collected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaterialSummary2013Separate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormResourcePricesCollected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyMaterialsCollected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyMaterialsSeparate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabourMachinesCollected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabourMachinesSeparate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CostAdjustments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillsWithNorms2013)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceAnalysis2003)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillItems2013)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureItems2003)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtherItems2013)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtherItemDetail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeeSheet2003)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeeSheet2013)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeeDetail2013)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeeSummaryPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormFeeSheet)->Unit(benchmark::kMillisecond);

// Written out in place of BENCHMARK_MAIN because a QApplication has to exist before the benchmarks
// run and outlive them.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Comes after QApplication, which has by then taken its own options out of argc and argv, and
    // reads the benchmark flags from what is left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

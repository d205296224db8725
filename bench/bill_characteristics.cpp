// The item pane's bill panel stepped through every bill item of a large unit work with 下一清单
// (DownBill): 5,000 bill items with 6 norms each, half of them carrying their characteristics text
// in column 48 and half filled from the library item named by their record ID, over a generated
// 2013-edition bill library of 5,000 items, 10,000 characteristics and 50,000 values. Each step
// shows the bill's characteristics and rule, and the drop-down of the first characteristic's values
// (what the user meets on starting to type a description); at a tenth, a quarter and the full size.
//
// The floor, in the same run: a plain read of the same rows, for each bill item its cells, its
// library item (characteristic list and rule) by ID, the names of its characteristics by ID and the
// values of the first one by the characteristic's ID, each with one prepared statement, and the
// characteristics text split. Counters: step_us and floor_us per bill item, x_floor their ratio;
// both in the thread's processor time.
//
//   bench_bill_characteristics --benchmark_min_time=1
#include "BenchFloors.h"
#include "editor/iteminfo/BillPanel.h"
#include "editor/iteminfo/ItemPaneEditor.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "libraries/data/BillCharacteristics.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"
#include "unit_work_generator.h"

#include <QApplication>
#include <QDir>
#include <QObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

namespace C = SheetColumns;

constexpr int kLibraryItems = 5000;
constexpr int kCharacteristics = 10000;
constexpr int kValuesEach = 5;  // 50,000 values
constexpr int kPerItem = 3;     // characteristics of a library item

class BenchEditor : public QObject, public iteminfo::ItemPaneEditor {
public:
    explicit BenchEditor(UnitWorkPages& pages) : m_pages(pages) {}
    bool isLoaded() const override { return true; }
    UnitWorkPages& pages() override { return m_pages; }
    PrjWindowInfo& slotRecord() override { return m_pages.slot(); }
    int Tab() const override { return 1; }
    qint32 Get_mlQDType() const override { return 2; }
    void TotalCurrentPrice(grid::GridModel&, int) override {}
    int GetHZKind() override { return 1; }
    bool FillDeInfo(const QString&, qint32, double&) override { return false; }

private:
    UnitWorkPages& m_pages;
};

// The 2013 edition's tables as the shipped bill library lays them out, with its indexes.
void createLibrary(db::Connection& conn)
{
    conn.executeScript(QStringLiteral(
        "CREATE TABLE Bill_2 (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT COLLATE NOCASE, Name TEXT COLLATE NOCASE,"
        " Unit TEXT COLLATE NOCASE, BeWrite TEXT COLLATE NOCASE, Rule INTEGER, Ruler TEXT COLLATE NOCASE);"
        "CREATE INDEX Bill_2_Code ON Bill_2 (Code);"
        "CREATE TABLE BillWrite_2 (ID INTEGER PRIMARY KEY AUTOINCREMENT, BeWrite TEXT COLLATE NOCASE, bak INTEGER);"
        "CREATE INDEX BillWrite_2_BeWrite ON BillWrite_2 (BeWrite);"
        "CREATE TABLE BillWriteValue_2 (ID INTEGER PRIMARY KEY AUTOINCREMENT, BeID INTEGER, Name TEXT COLLATE NOCASE);"
        "CREATE INDEX BillWriteValue_2_BeID ON BillWriteValue_2 (BeID);"));
    db::Transaction t(conn);
    for (int id = 1; id <= kCharacteristics; ++id) {
        conn.execute(QStringLiteral("INSERT INTO BillWrite_2 (ID, BeWrite, bak) VALUES (?, ?, 0)"),
                     {id, QStringLiteral("项目特征第%1项").arg(id)});
        for (int v = 0; v < kValuesEach; ++v)
            conn.execute(QStringLiteral("INSERT INTO BillWriteValue_2 (BeID, Name) VALUES (?, ?)"),
                         {id, QStringLiteral("描述%1-%2 C30 P6").arg(id).arg(v)});
    }
    for (int id = 1; id <= kLibraryItems; ++id) {
        QStringList pieces;
        for (int k = 0; k < kPerItem; ++k)
            pieces << QString::number(1 + (id * 7 + k * 3331) % kCharacteristics);
        conn.execute(QStringLiteral("INSERT INTO Bill_2 (ID, Code, Name, Unit, BeWrite, Rule, Ruler) VALUES (?,?,?,?,?,0,?)"),
                     {id, QStringLiteral("010%1").arg(id, 6, 10, QLatin1Char('0')), QStringLiteral("清单项%1").arg(id),
                      QStringLiteral("m3"), pieces.join(u';'),
                      QStringLiteral("按设计图示尺寸以体积计算，第%1项").arg(id)});
    }
    t.commit();
}

struct PaneWork {
    QTemporaryDir dir;
    db::Connection mainConn;
    PrjWindowInfo slot;
    std::unique_ptr<UnitWorkPages> pages;
    std::unique_ptr<BenchEditor> editor;
    std::vector<int> bills;

    explicit PaneWork(int count)
    {
        benchgen::createLayouts(mainConn, dir.filePath(QStringLiteral("BillMain.mdb")));
        createLibrary(mainConn);
        slot.PricingMode = kBillPricing;
        slot.WorkFolder = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(slot.WorkFolder);
        pages = std::make_unique<UnitWorkPages>(slot, mainConn);
        pages->SetColLayout();
        grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
        benchgen::fillSheet(sheet, count, benchgen::kNormsPerBill);
        for (int r = 1; r < sheet.rows(); ++r) {
            if (sheet.text(r, C::RowKind) != rowKindText(SheetRowKind::BillItem))
                continue;
            const int n = int(bills.size());
            bills.push_back(r);
            sheet.setText(r, C::RecordId, QString::number(1 + n % kLibraryItems));
            // Every other item as entered by hand, its characteristics not yet written.
            if (n % 2)
                sheet.setText(r, C::Features, QString());
        }
        editor = std::make_unique<BenchEditor>(*pages);
        editor::Environment env;
        env.mainConnection = [this] { return &mainConn; };
        editor::setEnvironment(env);
    }
    ~PaneWork() { editor::setEnvironment({}); }

    // Every bill item shown in turn, from the first, with 下一清单.
    int stepAll(iteminfo::BillPanel& panel)
    {
        grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
        sheet.setCurrentCell(bills.front(), C::Code);
        panel.LoadTZ();
        panel.FillRule();
        int shown = 1;
        for (;;) {
            grid::GridModel& tz = panel.vsfTZ();
            billlib::FillTZValueList(tz, 1, mainConn, billlib::BillTablesOf(2));
            benchmark::DoNotOptimize(tz.colComboList(billlib::tzcol::kDescription).size());
            const int before = sheet.row();
            panel.onToolClick(QStringLiteral("DownBill"));
            if (sheet.row() == before)
                break;
            ++shown;
        }
        return shown;
    }

    // The plain read of the same rows.
    int readPlain()
    {
        const grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
        int read = 0;
        for (const int r : bills) {
            const QString code = sheet.text(r, C::Code);
            const qlonglong id = sheet.text(r, C::RecordId).toLongLong();
            const QString text = sheet.text(r, C::Features);
            benchmark::DoNotOptimize(code.size());
            db::Recordset item =
                mainConn.query(QStringLiteral("SELECT BeWrite, Ruler FROM Bill_2 WHERE ID = ?"), {id});
            QString rule;
            QString list;
            if (!item.eof()) {
                list = item.text(0);
                rule = item.text(1);
            }
            item.close();
            long long first = 0;
            if (!text.isEmpty()) {
                const QStringList entries = text.split(u'$');
                for (const QString& e : entries)
                    benchmark::DoNotOptimize(e.split(u':').size());
            }
            for (const QString& piece : list.split(u';')) {
                db::Recordset w =
                    mainConn.query(QStringLiteral("SELECT ID, BeWrite FROM BillWrite_2 WHERE ID = ?"), {piece.toLongLong()});
                if (!w.eof()) {
                    if (!first)
                        first = w.integer(0);
                    benchmark::DoNotOptimize(w.text(1).size());
                }
            }
            for (db::Recordset v =
                     mainConn.query(QStringLiteral("SELECT Name FROM BillWriteValue_2 WHERE BeID = ? ORDER BY ID"), {first});
                 !v.eof(); v.moveNext())
                benchmark::DoNotOptimize(v.text(0).size());
            benchmark::DoNotOptimize(rule.size());
            ++read;
        }
        return read;
    }
};

void BM_StepBillPanel(benchmark::State& state)
{
    PaneWork work(int(state.range(0)));
    iteminfo::BillPanel panel;
    panel.bind(work.editor.get());
    panel.setQDType(2);

    // Both in the thread's processor time, so that other work on the machine does not blur them.
    double floorSeconds = 1e30;  // best of three
    for (int pass = 0; pass < 3; ++pass) {
        const double start = benchfloors::threadCpuMs();
        benchmark::DoNotOptimize(work.readPlain());
        floorSeconds = std::min(floorSeconds, (benchfloors::threadCpuMs() - start) / 1e3);
    }
    int shown = work.stepAll(panel);  // warm
    double stepSeconds = 0;
    for (auto _ : state) {
        const double start = benchfloors::threadCpuMs();
        shown = work.stepAll(panel);
        stepSeconds += (benchfloors::threadCpuMs() - start) / 1e3;
    }
    if (shown != int(work.bills.size()))
        state.SkipWithError("not every bill item was shown");
    const double bills = double(work.bills.size());
    state.counters["bills"] = bills;
    state.counters["floor_us"] = floorSeconds / bills * 1e6;
    if (state.iterations() > 0) {
        const double perPass = stepSeconds / double(state.iterations());
        state.counters["step_us"] = perPass / bills * 1e6;
        state.counters["x_floor"] = perPass / floorSeconds;
    }
}
BENCHMARK(BM_StepBillPanel)
    ->Arg(benchgen::kBillItems / 10)
    ->Arg(benchgen::kBillItems / 4)
    ->Arg(benchgen::kBillItems)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The panel is a widget: an application without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

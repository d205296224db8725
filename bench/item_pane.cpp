// The item pane following the cursor: every norm row of the generated bill-mode unit work (book
// norms, variants with coefficient lines, converted rows with their conversion files) shown in
// turn, with the unit work's market-price page SC (a price for every material and mix) and its
// fee-class page TotalFY, at a quarter of the full size and at full size. One iteration shows
// every such row once.
//
// The floor, measured in the same run before the loop: the database reads of those rows alone
// (each norm's consumption lines and one resource look-up per line; for a converted row one
// look-up per resource of its file). Each row reports the time per row shown, the floor per row
// and their ratio. The market prices are looked up by key, so a larger SC page adds only its
// reading, not a scan per resource.
//
//   bench_item_pane --benchmark_min_time=2
#include "editor/iteminfo/ResourcePane.h"
#include "editor/materials/InfoCJColumns.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"
#include "unit_work_generator.h"

#include <QDir>
#include <QObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using benchgen::NormDatabase;
namespace C = SheetColumns;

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

struct Shown {
    int row;
    int kind;  // 0 from the library, 1 from the conversion file
};

// The generated unit work with its pages, the norm library with prices, and the rows to show.
struct PaneWork {
    QTemporaryDir dir;
    db::Connection mainConn;
    db::Connection normConn;
    NormDatabase norms;
    PrjWindowInfo slot;
    std::unique_ptr<UnitWorkPages> pages;
    std::unique_ptr<BenchEditor> editor;
    std::vector<Shown> rows;

    explicit PaneWork(int bills)
    {
        benchgen::createLayouts(mainConn, dir.filePath(QStringLiteral("BillMain.mdb")));
        norms.create(normConn, dir.filePath(QStringLiteral("N1.mdb")));
        addPrices();
        slot.PricingMode = kBillPricing;
        slot.WorkFolder = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(slot.WorkFolder);
        pages = std::make_unique<UnitWorkPages>(slot, mainConn);
        pages->SetColLayout();
        grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
        benchgen::fillSheet(sheet, bills, benchgen::kNormsPerBill, [this](grid::GridModel& g, int row, int n) {
            norms.shapeRow(g, row, n, slot.WorkFolder, 1);
        });
        for (int r = 1; r < sheet.rows(); ++r) {
            const QString kind = sheet.text(r, C::RowKind);
            if (kind == rowKindText(SheetRowKind::Norm) || kind == rowKindText(SheetRowKind::ConversionVariant))
                rows.push_back({r, 0});
            else if (kind == rowKindText(SheetRowKind::OwnConversions))
                rows.push_back({r, 1});
        }
        writeMarketPrices();
        writeFeeClasses();
        editor = std::make_unique<BenchEditor>(*pages);
        editor::Environment env;
        env.mainConnection = [this] { return &mainConn; };
        env.normSystemPosition = [](long code) { return code == 1 ? 1 : 0; };
        env.openNormSystem = [this](int) { return &normConn; };
        editor::setEnvironment(env);
    }
    ~PaneWork() { editor::setEnvironment({}); }

    void addPrices()
    {
        normConn.executeScript(QStringLiteral(
            "ALTER TABLE D_CJ ADD COLUMN Unit TEXT;"
            "CREATE TABLE D_CJDJZ (MateID INTEGER, CoreCode TEXT COLLATE NOCASE, CorePrice REAL, CorePriceHS REAL, fl REAL);"
            "CREATE INDEX D_CJDJZ_Key ON D_CJDJZ (MateID, CoreCode);"
            "CREATE TABLE D_CJDJSD (MateID INTEGER, CoreCode TEXT COLLATE NOCASE, CorePrice REAL, CorePriceHS REAL, fl REAL);"
            "CREATE INDEX D_CJDJSD_Key ON D_CJDJSD (MateID, CoreCode);"));
        db::Transaction t(normConn);
        normConn.execute(QStringLiteral("UPDATE D_CJ SET Unit='t'"));
        normConn.execute(QStringLiteral("INSERT INTO D_CJDJZ SELECT ID, 'Z8', 10 + ID % 90, 0, 0 FROM D_CJ"));
        normConn.execute(QStringLiteral("INSERT INTO D_CJDJSD SELECT ID, 'JN', 12 + ID % 95, 0, 0 FROM D_CJ"));
        t.commit();
    }

    // A market price for every resource of the library, in the key of this unit work.
    void writeMarketPrices() const
    {
        grid::GridModel sc;
        sc.setCols(15);
        const long last = NormDatabase::kPercentMachine;
        sc.setRows(int(last) + 1);
        for (long id = 1; id <= last; ++id) {
            const int r = int(id);
            sc.setText(r, 1, QString::number(id));
            sc.setText(r, 2, QStringLiteral("1"));
            sc.setText(r, 3, QString::number(15 + id % 70, 'f', 2));
            sc.setText(r, 5, QStringLiteral("0"));
            sc.setText(r, 6, QStringLiteral("1"));
            sc.setText(r, 13, QString::number(11 + id % 60, 'f', 2));
        }
        if (!grid::GridFile::save(sc, QDir(slot.WorkFolder).filePath(UnitWorkFiles::SC)))
            std::abort();
    }

    void writeFeeClasses() const
    {
        grid::GridModel total;
        total.setCols(26);
        total.setRows(27);
        for (int r = 1; r <= 26; ++r) {
            total.setText(r, 1, QString::number(r <= 2 ? 1 : r));
            total.setText(r, 2, QString::number(r <= 2 ? r : 0));
        }
        if (!grid::GridFile::save(total, QDir(slot.WorkFolder).filePath(UnitWorkFiles::TotalFY)))
            std::abort();
    }

    // The database reads of the rows alone.
    void readDatabaseOnly()
    {
        const grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
        const modSQL::Query byId = modSQL::SQLCJById(QStringLiteral("JN"), QStringLiteral("Z8"), QStringLiteral("SD"));
        for (const Shown& s : rows) {
            if (s.kind == 0) {
                const qlonglong dmid = sheet.text(s.row, C::RecordId).toLongLong();
                for (db::Recordset ds = normConn.query(modSQL::SQLDSByDM(), {dmid}); !ds.eof(); ds.moveNext()) {
                    const qlonglong id = ds.integer(QStringLiteral("MateID"));
                    if (id < 1 || ds.integer(QStringLiteral("MateType")) > 3)
                        continue;
                    db::Recordset rs = normConn.query(byId.sql, byId.bind({id}));
                    benchmark::DoNotOptimize(rs.eof());
                }
            } else {
                const long book = sheet.text(s.row, C::RecordId).toLong();
                for (const benchgen::NormLine& l : norms.lines[size_t(book)]) {
                    db::Recordset rs = normConn.query(byId.sql, byId.bind({qlonglong(l.mateId)}));
                    benchmark::DoNotOptimize(rs.eof());
                }
            }
        }
    }

    void showAll(iteminfo::ResourcePane& pane)
    {
        grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
        for (const Shown& s : rows) {
            sheet.setCurrentCell(s.row, C::Code);
            pane.FillCJtoVsf(s.kind);
            benchmark::DoNotOptimize(pane.vsfCJ().rows());
        }
    }
};

void BM_FollowNormRows(benchmark::State& state)
{
    PaneWork work(int(state.range(0)));
    iteminfo::ResourcePane pane;
    pane.bind(work.editor.get());
    pane.GetCoreCode = QStringLiteral("JN");
    pane.GetBaseCoreCode = QStringLiteral("Z8");
    pane.GetDJCode = QStringLiteral("SD");

    // The floor, best of three passes.
    double floorSeconds = 1e30;
    for (int pass = 0; pass < 3; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        work.readDatabaseOnly();
        floorSeconds = std::min(floorSeconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    work.showAll(pane);  // warm

    double shownSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work.showAll(pane);
        shownSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    const double rows = double(work.rows.size());
    state.counters["rows"] = rows;
    state.counters["floor_row_us"] = floorSeconds / rows * 1e6;
    if (state.iterations() > 0) {
        state.counters["row_us"] = shownSeconds / double(state.iterations()) / rows * 1e6;
        state.counters["over_floor"] = shownSeconds / double(state.iterations()) / floorSeconds;
    }
    state.SetItemsProcessed(int64_t(rows) * state.iterations());
}

}  // namespace

BENCHMARK(BM_FollowNormRows)->Arg(benchgen::kBillItems / 4)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

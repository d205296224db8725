// Temporary conversions in the item pane: on the generated bill-mode unit work, at a quarter of
// the full size and at full size, every norm row (book norms and variants) is shown in the pane
// and converted in turn (one quantity changed: the file <n>.hs written, the row marked and
// repriced), then every converted row is shown from its file and one resource renamed
// (registered in Tempcj, the row converted again).
//
// The floor, measured in the same run: writing those conversion files alone (the pane's grid
// saved once per row) and the final Tempcj once. Each row reports the time per conversion and
// per registration, the floor per file and the ratios.
//
//   bench_conversions
#include "editor/iteminfo/ResourcePane.h"
#include "editor/materials/InfoCJColumns.h"
#include "editor/materials/TempConversionFile.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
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
namespace CJ = InfoCJColumns;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class BenchEditor : public QObject, public iteminfo::ItemPaneEditor {
public:
    explicit BenchEditor(UnitWorkPages& pages) : m_pages(pages) {}
    bool isLoaded() const override { return true; }
    UnitWorkPages& pages() override { return m_pages; }
    PrjWindowInfo& slotRecord() override { return m_pages.slot(); }
    int Tab() const override { return 1; }
    qint32 Get_mlQDType() const override { return 2; }
    // The row's own amount, as the editor's repricing of one row starts.
    void TotalCurrentPrice(grid::GridModel& sheet, int row) override
    {
        sheet.setText(row, C::Amount, QString::number(sheet.text(row, C::UnitPrice).toDouble() * 2, 'f', 2));
    }
    int GetHZKind() override { return 1; }
    bool FillDeInfo(const QString&, qint32, double&) override { return false; }

private:
    UnitWorkPages& m_pages;
};

// Boxes are not shown: a failure would stop the run.
class SilentBoxes : public ui::MessageResponder {
public:
    ui::Answer answer(const ui::MessageRequest&) override
    {
        ++told;
        return ui::Answer::Ok;
    }
    int told = 0;
};

struct ConversionWork {
    QTemporaryDir dir;
    db::Connection mainConn;
    db::Connection normConn;
    NormDatabase norms;
    PrjWindowInfo slot;
    std::unique_ptr<UnitWorkPages> pages;
    std::unique_ptr<BenchEditor> editor;
    std::vector<int> normRows;

    explicit ConversionWork(int bills)
    {
        benchgen::createLayouts(mainConn, dir.filePath(QStringLiteral("BillMain.mdb")));
        norms.create(normConn, dir.filePath(QStringLiteral("N1.mdb")));
        normConn.executeScript(QStringLiteral(
            "ALTER TABLE D_CJ ADD COLUMN Unit TEXT;"
            "CREATE TABLE D_CJDJZ (MateID INTEGER, CoreCode TEXT COLLATE NOCASE, CorePrice REAL, CorePriceHS REAL, fl REAL);"
            "CREATE INDEX D_CJDJZ_Key ON D_CJDJZ (MateID, CoreCode);"
            "CREATE TABLE D_CJDJSD (MateID INTEGER, CoreCode TEXT COLLATE NOCASE, CorePrice REAL, CorePriceHS REAL, fl REAL);"
            "CREATE INDEX D_CJDJSD_Key ON D_CJDJSD (MateID, CoreCode);"));
        {
            db::Transaction t(normConn);
            normConn.execute(QStringLiteral("UPDATE D_CJ SET Unit='t'"));
            normConn.execute(QStringLiteral("INSERT INTO D_CJDJZ SELECT ID, 'Z8', 10 + ID % 90, 0, 0 FROM D_CJ"));
            normConn.execute(QStringLiteral("INSERT INTO D_CJDJSD SELECT ID, 'JN', 12 + ID % 95, 0, 0 FROM D_CJ"));
            t.commit();
        }
        slot.PricingMode = kBillPricing;
        slot.WorkFolder = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(slot.WorkFolder);
        pages = std::make_unique<UnitWorkPages>(slot, mainConn);
        pages->SetColLayout();
        grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
        // The plain norms and variants are converted; the generator's converted rows stay as they are.
        benchgen::fillSheet(sheet, bills, benchgen::kNormsPerBill, [this](grid::GridModel& g, int row, int n) {
            norms.shapeRow(g, row, n, slot.WorkFolder, 0);
        });
        for (int r = 1; r < sheet.rows(); ++r) {
            const QString kind = sheet.text(r, C::RowKind);
            if (kind == rowKindText(SheetRowKind::Norm) || kind == rowKindText(SheetRowKind::ConversionVariant))
                normRows.push_back(r);
        }
        editor = std::make_unique<BenchEditor>(*pages);
        editor::Environment env;
        env.mainConnection = [this] { return &mainConn; };
        env.normSystemPosition = [](long code) { return code == 1 ? 1 : 0; };
        env.openNormSystem = [this](int) { return &normConn; };
        editor::setEnvironment(env);
    }
    ~ConversionWork() { editor::setEnvironment({}); }
};

void BM_ConvertEveryNormRow(benchmark::State& state)
{
    SilentBoxes boxes;
    ui::MessageResponder* previous = ui::setMessageResponder(&boxes);
    for (auto _ : state) {
        state.PauseTiming();
        ConversionWork work(int(state.range(0)));
        iteminfo::ResourcePane pane;
        pane.bind(work.editor.get());
        pane.GetCoreCode = QStringLiteral("JN");
        pane.GetBaseCoreCode = QStringLiteral("Z8");
        pane.GetDJCode = QStringLiteral("SD");
        grid::GridModel& sheet = work.pages->vsfEdit(EditorGrid::SubItems);
        state.ResumeTiming();

        // Conversions: show, change one quantity, convert.
        double showSeconds = 0;
        double convertSeconds = 0;
        for (int r : work.normRows) {
            sheet.setCurrentCell(r, C::Code);
            auto start = Clock::now();
            pane.FillCJtoVsf(0);
            showSeconds += since(start);
            grid::GridModel& cj = pane.vsfCJ();
            if (cj.rows() < 3)
                continue;
            start = Clock::now();
            const double before = cj.text(1, CJ::Quantity).toDouble();
            cj.setText(1, CJ::Quantity, QString::number(before * 1.1, 'g', 15));
            pane.AfterEdit(1, CJ::Quantity, before);
            convertSeconds += since(start);
        }
        // Registrations: show from the file, rename one resource.
        double renameSeconds = 0;
        int renamed = 0;
        for (int r : work.normRows) {
            if (sheet.text(r, C::RowKind) != rowKindText(SheetRowKind::OwnConversions))
                continue;
            sheet.setCurrentCell(r, C::Code);
            auto start = Clock::now();
            pane.FillCJtoVsf(1);
            showSeconds += since(start);
            grid::GridModel& cj = pane.vsfCJ();
            if (cj.rows() < 3)
                continue;
            start = Clock::now();
            cj.setText(1, CJ::Name, cj.text(1, CJ::LibraryName) + QStringLiteral("（换）") + QString::number(renamed % 50));
            pane.AfterEdit(1, CJ::Name, 0);
            renameSeconds += since(start);
            ++renamed;
        }
        state.PauseTiming();

        // The floor: the same files written alone, and the final list once.
        int converted = 0;
        double floorSeconds = 0;
        const QString floorFolder = work.dir.filePath(QStringLiteral("floor"));
        QDir().mkpath(floorFolder);
        for (int r : work.normRows) {
            if (sheet.text(r, C::RowKind) != rowKindText(SheetRowKind::OwnConversions))
                continue;
            const long n = sheet.text(r, C::ConversionFile).toLong();
            grid::GridModel file;
            if (!grid::GridFile::load(materials::TempConversionFile::path(work.slot.WorkFolder, n), file))
                continue;
            const auto start = Clock::now();
            benchmark::DoNotOptimize(grid::GridFile::save(file, materials::TempConversionFile::path(floorFolder, n)).ok);
            floorSeconds += since(start);
            ++converted;
        }
        grid::GridModel list;
        if (grid::GridFile::load(materials::TempMaterialList::path(work.slot.WorkFolder), list)) {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(
                grid::GridFile::save(list, materials::TempMaterialList::path(floorFolder), grid::FileContent::CellTexts).ok);
            floorSeconds += since(start);
        }
        const double files = std::max(1, converted);
        state.counters["rows"] = double(work.normRows.size());
        state.counters["converted"] = converted;
        state.counters["renamed"] = renamed;
        state.counters["boxes"] = boxes.told;
        state.counters["show_row_us"] = showSeconds / double(work.normRows.size() + renamed) * 1e6;
        state.counters["convert_us"] = convertSeconds / files * 1e6;
        state.counters["rename_us"] = renameSeconds / std::max(1, renamed) * 1e6;
        state.counters["floor_file_us"] = floorSeconds / files * 1e6;
        state.counters["convert_over_floor"] = convertSeconds / std::max(floorSeconds, 1e-9);
        state.counters["rename_over_floor"] = renameSeconds / std::max(1, renamed) / (floorSeconds / files);
        state.ResumeTiming();
    }
    ui::setMessageResponder(previous);
}

}  // namespace

BENCHMARK(BM_ConvertEveryNormRow)
    ->Arg(benchgen::kBillItems / 4)
    ->Arg(benchgen::kBillItems)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();

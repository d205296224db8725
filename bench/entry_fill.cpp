// Entering a large bill sheet as an importer does, on the shipped sample (BillMain.mdb and norm
// system 1, region 济南): 5,000 bill items from the 2013 bill library (FillOneBill: library read,
// feature texts, order suffix over the sheet), each with 6 norms entered under it by code
// (FillDeInfo: parse, norm read with its prices, a row inserted after the bill's items, the row
// written), 35,000 rows in all, and the same at 500 and 1,250 bill items, each against its floor: the
// distinct norms' records read once and the rows written into the grid, as many cells in every row
// as the import writes there (x_floor, growth), and beside it the same floor with no layer of
// the program in between: the records read through the sqlite3 C API and the rows written into a
// plain array of texts (x_plain); then
// 排码 (ChangeBillOrder) over the filled sheet. The import and its floor are timed in the thread's
// processor time, so that other work on the machine does not blur their ratio. The cell-edit handler is not set (pricing is not part of entry), so the figures are entry's own. Then an
// over-height item put under every bill item of the filled sheet and cleared again (PutJXDE,
// ClearJXDE), the sample's norm system standing in for the over-height system, at 1,250 and 5,000
// bill items; its floor, measured in the same run on the same sheet, is the grid work alone: an
// empty row inserted at each place and removed again, each in one pass.
//
//   bench_entry_fill --benchmark_min_time=1
#include "BenchFloors.h"
#include "editor/commands/CellEdit.h"
#include "editor/commands/CellEditHooks.h"
#include "editor/commands/SheetContext.h"
#include "editor/entry/BulkEntry.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/pricing/SheetRecalc.h"
#include "platform/ui/RecordingResponder.h"
#include "unit_work_generator.h"
#include "editor/entry/BulkItems.h"
#include "editor/sheets/EntryCells.h"
#include "editor/entry/EntryCore.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "startup/NormBase.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

constexpr int kBillItems = 5000;
constexpr int kNormsPerBill = 6;

QString refdata(const QString& relative)
{
    QString dir = qEnvironmentVariable("MOFAN_REFDATA_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(MOFAN_BENCH_REFDATA_DIR);
    return dir + QLatin1Char('/') + relative;
}

// The unit work, its sheet and the reference databases, ready for entry.
struct Sample {
    QTemporaryDir dir;
    db::Connection mainConn;
    db::Connection normConn;
    PrjWindowInfo slot;
    std::unique_ptr<UnitWorkPages> pages;
    editor::RegionInfo region;
    std::unique_ptr<editor::EntryCore> core;
    QStringList billCodes;
    QStringList normCodes;
    int bills = kBillItems;  // bill items of the sheet filled

    bool open()
    {
        const QString main = dir.path() + QStringLiteral("/BillMain.mdb");
        const QString norms = dir.path() + QStringLiteral("/HJ.mdb");
        if (!QFile::copy(refdata(QStringLiteral("SysData/BillMain.mdb")), main)
            || !QFile::copy(refdata(QStringLiteral("SysData/HJ.mdb")), norms))
            return false;
        mainConn.open(main);
        normConn.open(norms);

        editor::Environment env;
        env.mainConnection = [this] { return &mainConn; };
        // The over-height items' system (code 3) is the sample's one system here.
        env.normSystemPosition = [](long code) { return code == 1 || code == 3 ? 1 : 0; };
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
            return r;
        };
        env.openNormSystem = [this](int position) -> db::Connection* {
            if (position != 1)
                throw AppError(9, QStringLiteral("NormBaseConnections"), QStringLiteral("下标越界"));
            return &normConn;
        };
        editor::setEnvironment(env);
        modFuction::SetNumberFormat(3);
        InteractiveEntry = false;

        for (db::Recordset rs = mainConn.query(QStringLiteral("select Code from Bill_2 where length(Code)=9 order by ID"));
             !rs.eof(); rs.moveNext())
            billCodes << rs.text(0);
        for (db::Recordset rs = normConn.query(QStringLiteral("select DECode from D_DM where HSCode=0 order by ID"));
             !rs.eof(); rs.moveNext())
            normCodes << rs.text(0);

        slot.SlotState = 0;
        slot.PricingMode = kBillPricing;
        slot.FileExt = containerExtension(kBillPricing);
        slot.InfoExt = infoExtension(kBillPricing);
        slot.UnitName = QStringLiteral("大型工程");
        slot.WorkFolder = dir.path() + QStringLiteral("/work");
        slot.InfoCode[InfoRows::UnitDisplay] = UnitDisplay::BaseUnits;
        QDir().mkpath(slot.WorkFolder);
        pages = std::make_unique<UnitWorkPages>(slot, mainConn);
        pages->applyPricingMode();
        pages->NewUnitWork();
        pages->setBillSpec(static_cast<long>(BillSpec::Spec2013));
        editor::SetCoreInfo(mainConn, 1, QStringLiteral("JN"), region);
        core = std::make_unique<editor::EntryCore>(*pages, region);
        core->mlMainSystemID = 1;
        core->mlMainSystemXH = 1;
        return !billCodes.isEmpty() && !normCodes.isEmpty();
    }

    // The sample with its sheet filled; false, with the benchmark skipped, when it cannot be opened.
    bool openFilled(benchmark::State& state, int billItems = kBillItems)
    {
        bills = billItems;
        if (!open()) {
            state.SkipWithError("reference data not built (MOFAN_REFDATA_DIR)");
            return false;
        }
        emptySheet();
        fill();
        return true;
    }

    // An empty sheet with a row per bill item, as an importer prepares it.
    void emptySheet()
    {
        grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
        sheet.setRows(1);
        sheet.setRows(bills + 2);
        for (int row = 1; row < sheet.rows(); ++row) {
            sheet.setNode(row, true);
            sheet.setOutlineLevel(row, SheetLevel::Bill);
        }
    }

    // Every bill item with its norms; the number of rows filled.
    int fill()
    {
        grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
        // One read transaction for the whole import, as an importer holds it.
        editor::BulkEntry scope(*core);
        int row = 1;
        int filled = 0;
        for (int bill = 0; bill < bills; ++bill) {
            sheet.setCurrentCell(row, SheetColumns::Code);
            core->FillOneBill(billCodes[bill % billCodes.size()]);
            sheet.setText(row, SheetColumns::Quantity, QString::number(10 + bill % 90));
            ++filled;
            for (int n = 0; n < kNormsPerBill; ++n) {
                sheet.setCurrentCell(row, SheetColumns::Code);
                double quantity = 1 + n;
                if (core->FillDeInfo(normCodes[(bill * kNormsPerBill + n) % normCodes.size()], 1, quantity))
                    ++filled;
            }
            row += kNormsPerBill + 1;
        }
        return filled;
    }
};

// The columns the import writes into a bill item's row and into a norm's row, as the first
// import left them: the floor writes as many cells into the same places.
struct WrittenColumns {
    std::vector<int> bill, norm;
};

WrittenColumns writtenColumns(const grid::GridModel& sheet)
{
    WrittenColumns written;
    const auto filled = [&](int row) {
        std::vector<int> cols;
        for (int c = 0; c < sheet.cols(); ++c)
            if (!sheet.text(row, c).isEmpty())
                cols.push_back(c);
        return cols;
    };
    written.bill = filled(1);
    written.norm = filled(2);
    return written;
}

// The floor of the import: the records of the distinct norms read once (every column of D_DM),
// then the sheet's rows written: after each bill item the rows of its norms inserted in one pass,
// and into every row, bill items' rows too, as many cells as the import writes there, in the same
// columns, each taking a text of a norm's record in turn.
double importFloorMs(Sample& sample, const WrittenColumns& written)
{
    const double start = benchfloors::threadCpuMs();
    std::vector<QStringList> records;
    const int distinct = static_cast<int>(std::min<qsizetype>(sample.normCodes.size(), sample.bills * kNormsPerBill));
    for (int i = 0; i < distinct; ++i) {
        db::Recordset rs = sample.normConn.query(QStringLiteral("select * from D_DM where DECode=?"), {sample.normCodes[i]});
        QStringList texts;
        if (!rs.eof())
            for (int c = 0; c < rs.fieldCount(); ++c)
                if (const QString text = rs.text(c); !text.isEmpty())
                    texts << text;
        records.push_back(texts);
    }
    grid::GridModel& sheet = sample.pages->vsfEdit(EditorGrid::SubItems);
    std::vector<std::pair<int, int>> blocks;
    for (int bill = 0; bill < sample.bills; ++bill)
        blocks.emplace_back(1 + bill + 1, kNormsPerBill);
    sheet.insertRowBlocks(std::move(blocks));
    const auto writeRow = [&](int row, const std::vector<int>& cols, const QStringList& record) {
        for (size_t k = 0; k < cols.size() && !record.isEmpty(); ++k)
            sheet.setText(row, cols[k], record[qsizetype(k) % record.size()]);
    };
    int n = 0;
    for (int bill = 0; bill < sample.bills; ++bill) {
        const int billRow = 1 + bill * (kNormsPerBill + 1);
        writeRow(billRow, written.bill, records[size_t(n % std::max(distinct, 1))]);
        for (int k = 0; k < kNormsPerBill; ++k, ++n)
            writeRow(billRow + 1 + k, written.norm, records[size_t(n % std::max(distinct, 1))]);
    }
    return benchfloors::threadCpuMs() - start;
}

// The same floor with no layer of the program: the distinct norms' records read through the
// sqlite3 C API (every column of D_DM as text), and the rows written into a plain array of texts,
// one row after another in sheet order, as many cells in the same columns.
double plainImportFloorMs(const Sample& sample, const WrittenColumns& written, int cols)
{
    const QByteArray path = QFile::encodeName(sample.dir.path() + QStringLiteral("/HJ.mdb"));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        std::abort();
    const double start = benchfloors::threadCpuMs();
    std::vector<QStringList> records;
    const int distinct = static_cast<int>(std::min<qsizetype>(sample.normCodes.size(), sample.bills * kNormsPerBill));
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "select * from D_DM where DECode=?", -1, &statement, nullptr) != SQLITE_OK)
        std::abort();
    for (int i = 0; i < distinct; ++i) {
        const QString& code = sample.normCodes[i];
        sqlite3_bind_text16(statement, 1, code.utf16(), int(code.size() * 2), SQLITE_STATIC);
        QStringList texts;
        if (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, c));
                const int bytes = sqlite3_column_bytes16(statement, c);
                if (text && bytes > 0)
                    texts << QString::fromUtf16(text, bytes / 2);
            }
        records.push_back(texts);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    std::vector<QString> sheet(size_t(sample.bills) * (kNormsPerBill + 1) * size_t(cols));
    const auto writeRow = [&](size_t row, const std::vector<int>& columns, const QStringList& record) {
        for (size_t k = 0; k < columns.size() && !record.isEmpty(); ++k)
            sheet[row * size_t(cols) + size_t(columns[k])] = record[qsizetype(k) % record.size()];
    };
    int n = 0;
    for (int bill = 0; bill < sample.bills; ++bill) {
        const size_t billRow = size_t(bill) * (kNormsPerBill + 1);
        writeRow(billRow, written.bill, records[size_t(n % std::max(distinct, 1))]);
        for (int k = 0; k < kNormsPerBill; ++k, ++n)
            writeRow(billRow + 1 + size_t(k), written.norm, records[size_t(n % std::max(distinct, 1))]);
    }
    benchmark::DoNotOptimize(sheet.data());
    const double ms = benchfloors::threadCpuMs() - start;
    sqlite3_close(db);
    return ms;
}

void BM_ImportBillsWithNorms(benchmark::State& state)
{
    Sample sample;
    sample.bills = int(state.range(0));
    if (!sample.open()) {
        state.SkipWithError("reference data not built (MOFAN_REFDATA_DIR)");
        return;
    }
    int rows = 0;
    double work = 0, floor = 0, plainFloor = 0;
    WrittenColumns written;
    for (auto _ : state) {
        state.PauseTiming();
        sample.emptySheet();
        state.ResumeTiming();
        const double start = benchfloors::threadCpuMs();
        rows = sample.fill();
        work += benchfloors::threadCpuMs() - start;
        state.PauseTiming();
        if (written.norm.empty())
            written = writtenColumns(sample.pages->vsfEdit(EditorGrid::SubItems));
        sample.emptySheet();
        floor += importFloorMs(sample, written);
        plainFloor += plainImportFloorMs(sample, written, sample.pages->vsfEdit(EditorGrid::SubItems).cols());
        state.ResumeTiming();
    }
    if (rows != sample.bills * (kNormsPerBill + 1))
        state.SkipWithError("not every row was filled");
    state.counters["rows"] = rows;
    state.counters["rows/s"] = benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["work_ms"] = benchmark::Counter(work, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floor > 0 ? work / floor : 0;
    state.counters["plain_ms"] = benchmark::Counter(plainFloor, benchmark::Counter::kAvgIterations);
    state.counters["x_plain"] = plainFloor > 0 ? work / plainFloor : 0;
    state.counters["bill_cells"] = double(written.bill.size());
    state.counters["norm_cells"] = double(written.norm.size());
    benchfloors::reportGrowth(state, "ImportBillsWithNorms", sample.bills, work / double(state.iterations()));
    benchfloors::referenceTimes()["ImportBillsWithNorms/" + std::to_string(sample.bills)] = work / double(state.iterations());
    editor::setEnvironment({});
}
// A tenth, a quarter and the whole of the large unit work.
BENCHMARK(BM_ImportBillsWithNorms)->Arg(500)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ChangeBillOrder(benchmark::State& state)
{
    Sample sample;
    if (!sample.openFilled(state))
        return;
    grid::GridModel& sheet = sample.pages->vsfEdit(EditorGrid::SubItems);
    for (auto _ : state) {
        state.PauseTiming();
        // Codes in reverse order of their suffixes, so that every one is rewritten.
        for (int row = 1; row < sheet.rows(); ++row)
            if (sheet.text(row, SheetColumns::Level) == QLatin1String("0"))
                sheet.setText(row, SheetColumns::Code, sheet.text(row, SheetColumns::Code).left(9)
                                                           + QString::number(900 - row % 800));
        state.ResumeTiming();
        sample.core->ChangeBillOrder();
    }
    state.counters["rows"] = sheet.rows();
    editor::setEnvironment({});
}
BENCHMARK(BM_ChangeBillOrder)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The floor: the grid work alone, an empty row inserted below every bill's items and removed
// again, each in one pass.
void insertAndRemoveEmptyRows(grid::GridModel& sheet, const std::vector<int>& places)
{
    std::vector<std::pair<int, int>> in, out;
    for (size_t i = 0; i < places.size(); ++i) {
        in.emplace_back(places[i], 1);
        // The row inserted at the i-th place (ascending) stands i rows further down.
        out.emplace_back(places[i] + static_cast<int>(i), 1);
    }
    sheet.insertRowBlocks(std::move(in));
    sheet.removeRowBlocks(std::move(out));
}

void BM_OverheightItemsUnderEveryBill(benchmark::State& state)
{
    Sample sample;
    const int bills = static_cast<int>(state.range(0));
    if (!sample.openFilled(state, bills))
        return;
    grid::GridModel& sheet = sample.pages->vsfEdit(EditorGrid::SubItems);
    // The item's own rows among the filled norms go first, so that the clear takes exactly what
    // the insertion put in.
    const QString item = sample.normCodes.front();
    editor::ClearJXDE(*sample.core, item);
    const int rows = sheet.rows();
    std::vector<int> places;
    for (int r = 1; r < sheet.rows(); ++r)
        if (sheet.text(r, SheetColumns::Level) == QLatin1String("0") && !sheet.text(r, SheetColumns::Code).isEmpty())
            places.push_back(editor::cells::rowAfterBillItems(sheet, r));
    bool intact = true;
    double work = 0;
    double floor = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        sheet.setCurrentCell(1, SheetColumns::Code);
        editor::PutJXDE(*sample.core, static_cast<long>(editor::BulkScope::All), item);
        intact = intact && sheet.rows() == rows + bills;
        editor::ClearJXDE(*sample.core, item);
        work += millisecondsSince(start);
        state.PauseTiming();
        const Clock::time_point floorStart = Clock::now();
        insertAndRemoveEmptyRows(sheet, places);
        floor += millisecondsSince(floorStart);
        state.ResumeTiming();
    }
    if (!intact || sheet.rows() != rows || static_cast<int>(places.size()) != bills)
        state.SkipWithError("not every bill item got the item");
    state.counters["bills"] = bills;
    state.counters["rows"] = rows;
    state.counters["floor_ms"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floor > 0 ? work / floor : 0;
    editor::setEnvironment({});
}
BENCHMARK(BM_OverheightItemsUnderEveryBill)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

// The editor window's side of entry: the row pricing, the whole-sheet work and the cell-edit
// handler wired to them as the window wires them, over the sample's sheets, with the five fee
// templates in the unit work's folder.
struct WindowSide {
    Sample& sample;
    pricing::UnitWorkFacts facts;
    pricing::SheetPricing pricing{[this] { return facts; }};
    editor::SheetContext context;
    std::unique_ptr<pricing::SheetRecalc> recalc;
    editor::CellEditHooks hooks;
    ui::RecordingResponder boxes;

    explicit WindowSide(Sample& s) : sample(s)
    {
        benchgen::writeBillFeeTemplates(sample.slot.WorkFolder);
        facts.pricingMode = kBillPricing;
        facts.dwKind = 1;
        facts.mainSystem = 1;
        facts.billSpec = static_cast<long>(BillSpec::Spec2013);
        facts.workFolder = sample.slot.WorkFolder;
        pricing.setSettings(pricing::PricingSettings{});
        context.pricingMode = kBillPricing;
        recalc = std::make_unique<pricing::SheetRecalc>(
            pricing, [this](int index) -> grid::GridModel& { return sample.pages->vsfEdit(index); },
            [this]() -> editor::SheetContext& { return context; });
        hooks.TotalCurrentPrice = [this](grid::GridModel& g, int row) { pricing.TotalCurrentPrice(g, row); };
        hooks.TotalXJ = [this](int index) { recalc->TotalXJ(index); };
        hooks.TotalPrice = [this](int index) { recalc->TotalPrice(index); };
        sample.core->hooks.TotalCurrentPrice = hooks.TotalCurrentPrice;
        sample.core->hooks.TotalXJ = [this](int index) { recalc->TotalXJ(index); };
        sample.core->hooks.vsfEdit_AfterEdit = [this](int index, int row, int col) {
            editor::vsfEdit_AfterEdit(index, row, col, cellContext(), hooks);
        };
    }
    ~WindowSide() { sample.core->hooks = {}; }

    editor::CellEditContext cellContext()
    {
        editor::CellEditContext ctx;
        ctx.grid = [this](int index) { return &sample.pages->vsfEdit(index); };
        ctx.record = &sample.slot;
        ctx.pricingMode = kBillPricing;
        ctx.unitDisplay = sample.slot.UnitDisplay();
        ctx.mainSystemCode = 1;
        ctx.mainSystemIndex = 1;
        ctx.setting = [](int) { return 0L; };
        return ctx;
    }
};

// The sheet as the import finds it, ending in its closing subtotal and total.
void emptySheetWithClosingRows(Sample& sample)
{
    sample.emptySheet();
    grid::GridModel& sheet = sample.pages->vsfEdit(EditorGrid::SubItems);
    const int at = sheet.rows();
    sheet.setRows(at + 2);
    for (int r = at; r < at + 2; ++r) {
        sheet.setNode(r, true);
        sheet.setOutlineLevel(r, SheetLevel::Bill);
        sheet.setText(r, SheetColumns::Name, r == at ? SubtotalName : TotalName);
        sheet.setText(r, SheetColumns::RowKind, rowKindText(SheetRowKind::Subtotal));
        sheet.setText(r, SheetColumns::RecordId,
                      QString::number(static_cast<int>(r == at ? RowMarker::Subtotal : RowMarker::Total)));
    }
}

void BM_WindowImport(benchmark::State& state)
{
    Sample sample;
    sample.bills = int(state.range(0));
    if (!sample.open()) {
        state.SkipWithError("reference data not built (MOFAN_REFDATA_DIR)");
        return;
    }
    WindowSide window(sample);
    int rows = 0;
    double work = 0;
    for (auto _ : state) {
        state.PauseTiming();
        emptySheetWithClosingRows(sample);
        window.recalc->TotalXJ(EditorGrid::SubItems);
        state.ResumeTiming();
        const double start = benchfloors::threadCpuMs();
        {
            // As an import's run holds them (imports::EditorImportTarget).
            pricing::HeldFeeTemplates held(window.pricing);
            rows = sample.fill();
        }
        work += benchfloors::threadCpuMs() - start;
    }
    if (rows != sample.bills * (kNormsPerBill + 1))
        state.SkipWithError("not every row was filled");
    if (!window.boxes.texts().isEmpty())
        state.SkipWithError(window.boxes.texts().first().toUtf8().constData());
    const double perIteration = work / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["rows"] = rows;
    state.counters["work_ms"] = perIteration;
    const double entry = benchfloors::referenceTimes()["ImportBillsWithNorms/" + std::to_string(sample.bills)];
    if (entry > 0)
        state.counters["x_entry"] = perIteration / entry;
    benchfloors::reportGrowth(state, "WindowImport", sample.bills, perIteration);
    editor::setEnvironment({});
}
BENCHMARK(BM_WindowImport)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_TypedNorm(benchmark::State& state)
{
    Sample sample;
    if (!sample.open()) {
        state.SkipWithError("reference data not built (MOFAN_REFDATA_DIR)");
        return;
    }
    sample.bills = int(state.range(0));
    WindowSide window(sample);
    emptySheetWithClosingRows(sample);
    sample.fill();
    grid::GridModel& sheet = sample.pages->vsfEdit(EditorGrid::SubItems);
    window.recalc->TotalPrice(EditorGrid::SubItems);
    // A bill item in the middle of the sheet.
    int bill = sheet.rows() / 2;
    while (bill > 1 && sheet.text(bill, SheetColumns::Level) != QLatin1String("0"))
        --bill;
    const QString code = sample.normCodes.value(3);
    const bool interactive = InteractiveEntry;
    InteractiveEntry = true;
    double ms = 0;
    bool entered = true;
    for (auto _ : state) {
        sheet.setCurrentCell(bill, SheetColumns::Code);
        double quantity = 0;
        const Clock::time_point start = Clock::now();
        entered = sample.core->FillDeInfo(code, 1, quantity) && entered;
        ms += millisecondsSince(start);
        state.PauseTiming();
        // The row taken out again, so that every iteration finds the same sheet.
        sheet.removeRows(editor::cells::rowAfterBillItems(sheet, bill) - 1);
        window.recalc->TotalXJ(EditorGrid::SubItems);
        state.ResumeTiming();
    }
    InteractiveEntry = interactive;
    if (!entered)
        state.SkipWithError("the norm was not entered");
    if (!window.boxes.texts().isEmpty())
        state.SkipWithError(window.boxes.texts().first().toUtf8().constData());
    const double perIteration = ms / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    double& small = benchfloors::referenceTimes()["TypedNorm"];
    if (sample.bills <= 500)
        small = perIteration;
    else if (small > 0)
        state.counters["x_small"] = perIteration / small;
    state.counters["rows"] = sheet.rows() - 1;
    state.counters["ms"] = perIteration;
    editor::setEnvironment({});
}
BENCHMARK(BM_TypedNorm)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

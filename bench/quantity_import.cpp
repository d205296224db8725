// A takeoff program's quantity file imported into an empty unit work of the shipped sample (its
// bill library and norm system 1, region 济南) through the import's one call (PutQuantities: the
// file checked whole, the sheet prepared, the writer's rows entered and their cells written, the
// rows to review marked), against the same run's plain entry of the same codes and quantities
// through the entry operations (x_floor). Bill mode: 5,000 bills with 6 norms each (30,000 norm
// rows); norm mode: 30,000 norms. The entry operations run headless (EntryCore); the cell-edit
// handler is not set, as in the entry benchmark, so the figures are the import's own. Times are
// the thread's processor time (and the Access reader's, where it reads). Also the spreadsheet import of the same bills and norms from an
// .xlsx, and 5,000 other-item rows, each against the plain read of the workbook and the plain
// entry (or cell writes) of the same rows. And another vendor's takeoff file of the same 5,000
// bills with 30,000 norms (its four tables in SQLite) and at a tenth of that size as a real Access
// file from the Jet writer, and a rebar summary (.HZ) of 10,000 records, each against the plain
// read of the same rows and their plain entry. The older editions' unit works of 10,000 item records
// converted in each mode (a 2003 GCL1 into norm mode, a 2004 EditA into bill mode: read, staged and
// written by the edition's writer) against the plain parse of the same records and the plain entry
// of the same codes; and the edition copy of a project of 500 unit works (its index loaded, the
// project ticked, copied and its extensions changed) against a plain recursive copy of the folder.
//
//   bench_quantity_import --benchmark_min_time=1
#include "BenchFloors.h"
#include "editor/entry/BulkEntry.h"
#include "editor/entry/EntryCore.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "imports/EditionCopy.h"
#include "imports/FixedRecords.h"
#include "imports/OtherItemsImport.h"
#include "imports/core/ImportRun.h"
#include "imports/oldedition/OldEditionStaging.h"
#include "imports/oldedition/OldEditionWriters.h"
#include "platform/grid/GridFile.h"
#include "storage/PrjTreeColumns.h"
#include "imports/RebarSummary.h"
#include "imports/TakeoffImport.h"
#include "imports/SheetSource.h"
#include "imports/core/ImportTarget.h"
#include "imports/core/SpreadsheetWriters.h"
#include "platform/office/XlsxWriter.h"
#include "imports/core/QuantityImport.h"
#include "imports/core/QuantityRows.h"
#include "platform/db/Connection.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/db/jet/JetReader.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/NormBase.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <filesystem>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBills = 5000;
constexpr int kNormsPerBill = 6;

QString refdata(const QString& relative)
{
    QString dir = qEnvironmentVariable("MOFAN_REFDATA_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(MOFAN_BENCH_REFDATA_DIR);
    return dir + QLatin1Char('/') + relative;
}

// The figures of a run: the work and its floor per iteration, their ratio, the rows when given.
void reportFigures(benchmark::State& state, double work, double floor, double rows = -1)
{
    if (rows >= 0)
        state.counters["rows"] = rows;
    state.counters["work_ms"] = benchmark::Counter(work, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floor > 0 ? work / floor : 0;
}

struct Sample : imports::ImportTarget {
    // The boxes an import shows (a closing note of the rows named otherwise than in the library):
    // answered with their first button, as the user would close them.
    ui::RecordingResponder boxes;
    QTemporaryDir dir;
    db::Connection mainConn;
    db::Connection normConn;
    PrjWindowInfo slot;
    std::unique_ptr<UnitWorkPages> pages;
    editor::RegionInfo region;
    std::unique_ptr<editor::EntryCore> core;
    std::unique_ptr<editor::BulkEntry> bulk;
    QStringList billCodes;
    QStringList normCodes;

    bool open(qint32 mode)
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
            return r;
        };
        env.openNormSystem = [this](int position) -> db::Connection* {
            if (position != 1)
                throw AppError(9, QStringLiteral("NormBaseConnections"), QStringLiteral("下标越界"));
            return &normConn;
        };
        editor::setEnvironment(env);
        modFuction::SetNumberFormat(3);
        for (db::Recordset rs = mainConn.query(QStringLiteral("select Code from Bill_2 where length(Code)=9 order by ID"));
             !rs.eof(); rs.moveNext())
            billCodes << rs.text(0);
        for (db::Recordset rs = normConn.query(QStringLiteral("select DECode from D_DM where HSCode=0 order by ID"));
             !rs.eof(); rs.moveNext())
            normCodes << rs.text(0);
        slot.SlotState = 0;
        slot.PricingMode = mode;
        slot.FileExt = containerExtension(mode);
        slot.InfoExt = infoExtension(mode);
        slot.UnitName = QStringLiteral("大型工程");
        slot.WorkFolder = dir.path() + QStringLiteral("/work");
        slot.InfoCode[InfoRows::UnitDisplay] = UnitDisplay::BaseUnits;
        slot.InfoCode[27] = 1;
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

    // The takeoff program's file: bills with their norms (bill mode) or norms alone.
    grid::GridModel file(qint32 mode) const
    {
        grid::GridModel g;
        g.setCols(12);
        const int rows = mode == kBillPricing ? kBills * (kNormsPerBill + 1) : kBills * kNormsPerBill;
        g.setRows(rows + 1);
        int r = 1;
        for (int b = 0; b < kBills; ++b) {
            if (mode == kBillPricing) {
                g.setText(r, 2, billCodes[b % billCodes.size()] + QStringLiteral("001"));
                g.setText(r, 3, QStringLiteral("清单"));
                g.setText(r, 6, QString::number(10 + b % 90));
                g.setText(r, 10, QStringLiteral("0"));
                g.setText(r++, 11, QStringLiteral("1"));
            }
            for (int n = 0; n < kNormsPerBill; ++n) {
                g.setText(r, 2, normCodes[(b * kNormsPerBill + n) % normCodes.size()]);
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

    void emptySheet()
    {
        grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
        sheet.setRows(1);
        sheet.setRows(2);
        sheet.setCurrentCell(1, SheetColumns::Code);
    }

    // The floor: the same codes and quantities entered row after row through the entry
    // operations, under one read transaction, on a sheet with a row for each.
    void plainEntry(const grid::GridModel& f)
    {
        grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
        sheet.setRows(f.rows() + 1);
        editor::BulkEntry scope(*core);
        for (int r = 1; r < f.rows(); ++r) {
            sheet.setCurrentCell(r, SheetColumns::Code);
            if (f.text(r, 11) == QLatin1String("1")) {
                core->FillOneBill(f.text(r, 2).left(9));
                sheet.setText(r, SheetColumns::BaseQuantity, f.text(r, 6));
            } else {
                double q = f.text(r, 5).toDouble();
                core->FillDeInfo(f.text(r, 2), 1, q);
            }
        }
    }

    // ---- the import's target ----
    qint32 pricingMode() const override { return slot.PricingMode; }
    long mainSystem() const override { return 1; }
    long specialty() const override { return 1; }
    int currentTab() const override { return 1; }
    void setTab(int) override {}
    grid::GridModel& sheet(int gridIndex) override { return pages->vsfEdit(gridIndex); }
    void fillOneBill(const QString& code) override { core->FillOneBill(code); }
    void fillDeInfo(const QString& code, qint32 systemCode, double quantity) override { core->FillDeInfo(code, systemCode, quantity); }
    void fillOneZC(qint32 id, int row, double quantity) override { core->FillOneZC(id, row, quantity); }
    void afterEdit(int, int, int) override {}
    void renumber() override {}
    void fitNameColumn(int) override {}
    void markChanged() override {}
    void beginRun() override { bulk = std::make_unique<editor::BulkEntry>(*core); }
    void endRun() override { bulk.reset(); }
};

void BM_QuantityImport(benchmark::State& state)
{
    const qint32 mode = state.range(0) == 1 ? kNormPricing : kBillPricing;
    Sample sample;
    if (!sample.open(mode)) {
        state.SkipWithError("reference data not built (MOFAN_REFDATA_DIR)");
        return;
    }
    const grid::GridModel file = sample.file(mode);
    imports::PutOptions options;
    options.askBeforeReplacing = false;
    double work = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sample.emptySheet();
        state.ResumeTiming();
        const double start = benchfloors::threadCpuMs();
        if (imports::PutQuantities(sample, file, options) != imports::PutOutcome::Written)
            state.SkipWithError("the import did not write");
        work += benchfloors::threadCpuMs() - start;
        state.PauseTiming();
        sample.emptySheet();
        const double floorStart = benchfloors::threadCpuMs();
        sample.plainEntry(file);
        floor += benchfloors::threadCpuMs() - floorStart;
        state.ResumeTiming();
    }
    reportFigures(state, work, floor, static_cast<double>(file.rows() - 1));
    editor::setEnvironment({});
}
// 2: bill mode (5,000 bills, 30,000 norms); 1: norm mode (30,000 norms).
BENCHMARK(BM_QuantityImport)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

// The spreadsheet import: a generated .xlsx of 5,000 bills with 6 norms each, read into the
// preview and written in bill mode (PutSpreadsheet), against the same run's plain read of the
// workbook and entry of the same codes through the entry operations.
void BM_SpreadsheetImport(benchmark::State& state)
{
    Sample sample;
    if (!sample.open(kBillPricing)) {
        state.SkipWithError("reference data not built (MOFAN_REFDATA_DIR)");
        return;
    }
    const grid::GridModel file = sample.file(kBillPricing);
    office::XlsxSheet sheet;
    sheet.resize(file.rows(), 4);
    for (int r = 1; r < file.rows(); ++r) {
        const bool bill = file.text(r, 11) == QLatin1String("1");
        sheet.cell(r, 0).text = file.text(r, 2);
        sheet.cell(r, 1).text = file.text(r, 3);
        sheet.cell(r, 2).text = bill ? QStringLiteral("m3") : QStringLiteral("10m3");
        sheet.cell(r, 3).text = bill ? file.text(r, 6) : file.text(r, 5);
    }
    const QString book = sample.dir.path() + QStringLiteral("/bills.xlsx");
    if (!office::writeXlsx(book, {sheet})) {
        state.SkipWithError("workbook not written");
        return;
    }
    imports::SpreadsheetColumns columns;
    columns.code = 1, columns.name = 2, columns.unit = 3, columns.quantity = 4;
    double work = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sample.emptySheet();
        state.ResumeTiming();
        const double start = benchfloors::threadCpuMs();
        grid::GridModel preview;
        imports::loadSource(book, 0, preview);
        if (imports::PutSpreadsheet(sample, preview, columns) != imports::SpreadsheetOutcome::Written)
            state.SkipWithError("the import did not write");
        work += benchfloors::threadCpuMs() - start;
        state.PauseTiming();
        sample.emptySheet();
        const double floorStart = benchfloors::threadCpuMs();
        grid::GridModel read;
        imports::loadSource(book, 0, read);
        sample.plainEntry(file);
        floor += benchfloors::threadCpuMs() - floorStart;
        state.ResumeTiming();
    }
    reportFigures(state, work, floor, static_cast<double>(file.rows() - 1));
    editor::setEnvironment({});
}
BENCHMARK(BM_SpreadsheetImport)->Unit(benchmark::kMillisecond);

// 5,000 other-item rows from a workbook into the other-items page, against the plain read of the
// workbook and the same cells written into the page.
void BM_OtherItemsImport(benchmark::State& state)
{
    QTemporaryDir dir;
    office::XlsxSheet sheet;
    sheet.resize(5001, 5);
    for (int r = 1; r <= 5000; ++r) {
        sheet.cell(r, 0).text = QString::number(r);
        sheet.cell(r, 1).text = QStringLiteral("项目%1").arg(r);
        sheet.cell(r, 2).text = QStringLiteral("项");
        sheet.cell(r, 3).text = QString::number(1 + r % 7);
        sheet.cell(r, 4).text = QString::number(10 + r % 90);
    }
    const QString book = dir.path() + QStringLiteral("/items.xlsx");
    if (!office::writeXlsx(book, {sheet})) {
        state.SkipWithError("workbook not written");
        return;
    }
    double work = 0, floor = 0;
    for (auto _ : state) {
        const double start = benchfloors::threadCpuMs();
        grid::GridModel preview, page;
        page.setCols(8);
        page.setRows(2);
        imports::loadSource(book, 0, preview);
        imports::OutOtherItems(page, preview, imports::OtherItemsColumns{}, imports::OtherItemsKind::Page,
                               imports::SheetFill::Replace);
        work += benchfloors::threadCpuMs() - start;
        const double floorStart = benchfloors::threadCpuMs();
        grid::GridModel read, plain;
        imports::loadSource(book, 0, read);
        plain.setCols(8);
        plain.setRows(read.rows() + 5);
        for (int r = 2; r < read.rows(); ++r)
            for (int c = 2; c <= 6; ++c)
                plain.setText(r - 1, c, read.text(r, c - 1));
        floor += benchfloors::threadCpuMs() - floorStart;
    }
    reportFigures(state, work, floor);
}
BENCHMARK(BM_OtherItemsImport)->Unit(benchmark::kMillisecond);

// Another vendor's takeoff file of `bills` bills with 6 norms each: its four tables in a SQLite
// database at `path`, the same codes and quantities as the quantity file of the sample.
void writeTakeoffTables(const Sample& sample, const QString& path, int bills)
{
    QFile::remove(path);
    db::Connection c;
    c.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
    c.executeScript(QStringLiteral(
        "CREATE TABLE ProjectInfo (ProjInfoCode TEXT(20), ProjInfoVal TEXT(100));"
        "CREATE TABLE rationCollect_Cost (DEBH TEXT(40), XMMC TEXT(200), DW TEXT(20), DEGCL DOUBLE);"
        "CREATE TABLE billCollect_Cost (XMBM TEXT(40), XMMC TEXT(200), xmtz TEXT(255), DW TEXT(20), GCL DOUBLE);"
        "CREATE TABLE BillRationCollcet_Cost (xmbm TEXT(40), DEBH TEXT(40), XMMC TEXT(200), DW TEXT(20), GCL DOUBLE);"
        "INSERT INTO ProjectInfo VALUES ('OM', '0');"));
    db::Transaction tx(c);
    for (int b = 0; b < bills; ++b) {
        const QString code = sample.billCodes[b % sample.billCodes.size()] + QStringLiteral("%1").arg(b % 1000, 3, 10, QLatin1Char('0'));
        c.execute(QStringLiteral("INSERT INTO billCollect_Cost VALUES (?, '清单', '特征', 'm3', ?)"), {code, 10 + b % 90});
        for (int n = 0; n < kNormsPerBill; ++n)
            c.execute(QStringLiteral("INSERT INTO BillRationCollcet_Cost VALUES (?, ?, '定额', '10m3', ?)"),
                      {code, sample.normCodes[(b * kNormsPerBill + n) % sample.normCodes.size()], 1 + n});
    }
    tx.commit();
}

// The plain read of a takeoff file's rows: the bills and the norms, read once, the grid given its
// size once.
grid::GridModel plainTakeoffRows(db::Connection& c)
{
    std::vector<std::tuple<QString, QString, QString>> norms;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT xmbm, DEBH, GCL FROM BillRationCollcet_Cost")); !rs.eof(); rs.moveNext())
        norms.emplace_back(rs.text(0), rs.text(1), rs.text(2));
    QHash<QString, std::vector<size_t>> byBill;
    for (size_t i = 0; i < norms.size(); ++i)
        byBill[std::get<0>(norms[i])].push_back(i);
    std::vector<std::pair<QString, QString>> bills;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT XMBM, GCL FROM billCollect_Cost")); !rs.eof(); rs.moveNext())
        bills.emplace_back(rs.text(0), rs.text(1));
    grid::GridModel g;
    g.setCols(12);
    g.setRows(static_cast<int>(bills.size() + norms.size()) + 1);
    int r = 1;
    for (const auto& [code, quantity] : bills) {
        g.setText(r, 2, code);
        g.setText(r, 6, quantity);
        g.setText(r++, 11, QStringLiteral("1"));
        for (size_t i : byBill.value(code)) {
            g.setText(r, 2, std::get<1>(norms[i]));
            g.setText(r, 5, std::get<2>(norms[i]));
            g.setText(r++, 11, QStringLiteral("2"));
        }
    }
    return g;
}

// The takeoff import (read into the preview, then PutTakeoff in bill mode) against the plain read
// of the same rows and their plain entry. 0: the SQLite tables, 5,000 bills; 1: the Access file
// the Jet writer makes of 500 bills, read by the import through the Access reader (times include
// the reader's processor time; x_floor_wall is the ratio by wall clock) and by the floor through
// libmdb in this process.
void BM_TakeoffImport(benchmark::State& state)
{
    const bool jet = state.range(0) == 1;
    Sample sample;
    if (!sample.open(kBillPricing)) {
        state.SkipWithError("reference data not built (MOFAN_REFDATA_DIR)");
        return;
    }
    const QString tables = sample.dir.path() + QStringLiteral("/takeoff.sqlite");
    const QString jgk = sample.dir.path() + QStringLiteral("/takeoff.jgk");
    writeTakeoffTables(sample, tables, jet ? kBills / 10 : kBills);
    db::Connection source;
    source.open(tables);
    if (jet)
        db::writeAccessFile(source, jgk);
    benchfloors::SpanTime work, floor;
    long long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sample.emptySheet();
        state.ResumeTiming();
        work.start();
        grid::GridModel preview;
        const QString error = jet ? imports::takeoff::readTakeoffFile(jgk, kBillPricing, preview)
                                  : imports::takeoff::FillSwareData(source, kBillPricing, preview);
        if (!error.isEmpty() || imports::takeoff::PutTakeoff(sample, preview) != imports::takeoff::PutOutcome::Written)
            state.SkipWithError("the import did not write");
        work.stop();
        rows = preview.rows() - 1;
        state.PauseTiming();
        sample.emptySheet();
        floor.start();
        grid::GridModel plain;
        if (jet) {
            // The plain read of the Access file: every row of its tables through the reader.
            jet::Reader reader(jgk);
            plain.setCols(12);
            plain.setRows(1);
            for (const char* table : {"billCollect_Cost", "BillRationCollcet_Cost"})
                reader.forEachRow(QString::fromLatin1(table), [&plain, table](const std::vector<QVariant>& v) {
                    const int r = plain.rows();
                    plain.setRows(r + 1);
                    const bool bill = table[0] == 'b';
                    plain.setText(r, 2, v[bill ? 0 : 1].toString());
                    plain.setText(r, bill ? 6 : 5, v[4].toString());
                    plain.setText(r, 11, bill ? QStringLiteral("1") : QStringLiteral("2"));
                });
        } else {
            plain = plainTakeoffRows(source);
        }
        sample.plainEntry(plain);
        floor.stop();
        state.ResumeTiming();
    }
    reportFigures(state, work.cpu, floor.cpu, static_cast<double>(rows));
    state.counters["x_floor_wall"] = floor.wall > 0 ? work.wall / floor.wall : 0;
    editor::setEnvironment({});
}
BENCHMARK(BM_TakeoffImport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A rebar summary (.HZ) of 10,000 norm records read into the preview and inserted into an empty
// unit work's sub-item sheet (PutRebar), against the plain parse of the records and the plain entry
// of the same codes and quantities.
void BM_RebarImport(benchmark::State& state)
{
    constexpr int kRecords = 10000;
    Sample sample;
    if (!sample.open(kNormPricing)) {
        state.SkipWithError("reference data not built (MOFAN_REFDATA_DIR)");
        return;
    }
    QByteArray hz(imports::rebar::kRecordSize * (kRecords + 1), ' ');
    const auto putDouble = [&hz](qsizetype at, double value) {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        qToLittleEndian(bits, hz.data() + at);
    };
    putDouble(70, kRecords);
    for (int k = 1; k <= kRecords; ++k) {
        const qsizetype at = qsizetype(k) * imports::rebar::kRecordSize;
        const QByteArray code = sample.normCodes[k % sample.normCodes.size()].toLatin1();
        std::memcpy(hz.data() + at, "rebar", 5);
        std::memcpy(hz.data() + at + 90, code.constData(), size_t(code.size()));
        putDouble(at + 62, 1000.0 + k % 500);
    }
    double work = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sample.emptySheet();
        state.ResumeTiming();
        const double start = benchfloors::threadCpuMs();
        grid::GridModel preview;
        if (!imports::rebar::readHz(hz, QStringLiteral("bench.HZ"), preview).ok
            || imports::rebar::PutRebar(sample, preview) != imports::rebar::PutOutcome::Written)
            state.SkipWithError("the import did not write");
        work += benchfloors::threadCpuMs() - start;
        state.PauseTiming();
        sample.emptySheet();
        const double floorStart = benchfloors::threadCpuMs();
        grid::GridModel plain;
        plain.setCols(12);
        plain.setRows(kRecords + 1);
        for (int k = 1; k <= kRecords; ++k) {
            const char* record = hz.constData() + qsizetype(k) * imports::rebar::kRecordSize;
            quint64 bits = qFromLittleEndian<quint64>(record + 62);
            double q = 0;
            std::memcpy(&q, &bits, sizeof q);
            plain.setText(k, 2, QString::fromLatin1(record + 90, 40).trimmed());
            plain.setText(k, 5, QString::number(q / 1000));
            plain.setText(k, 11, QStringLiteral("2"));
        }
        sample.plainEntry(plain);
        floor += benchfloors::threadCpuMs() - floorStart;
        state.ResumeTiming();
    }
    reportFigures(state, work, floor, static_cast<double>(kRecords));
    editor::setEnvironment({});
}
BENCHMARK(BM_RebarImport)->Unit(benchmark::kMillisecond);

// An older unit work of 10,000 item records converted into an empty unit work. 1: a 2003 GCL1
// (167-byte records: a title every 20 items, norms of system 1) into norm mode; 2: a 2004
// EditA of bills with 6 norms each into bill mode. The work reads the files from disk, stages them
// and runs the writer as the conversion does (runImportWrites); the floor parses the same records
// plainly (fields cut out, no checks) and enters the same codes through the entry operations.
void BM_OldEditionConversion(benchmark::State& state)
{
    constexpr int kItems = 10000;
    const bool billMode = state.range(0) == 2;
    Sample sample;
    if (!sample.open(billMode ? kBillPricing : kNormPricing)) {
        state.SkipWithError("reference data not built (MOFAN_REFDATA_DIR)");
        return;
    }
    using imports::records::gbkField;
    const QString unitWork = sample.dir.path() + QStringLiteral("/old/J1");
    QDir().mkpath(unitWork);
    QByteArray bytes;
    if (!billMode) {
        constexpr int size = 167;
        bytes = QByteArray(qsizetype(size) * (kItems + 1), ' ');
        const auto putDouble = [&bytes](qsizetype at, double value) {
            quint64 bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            qToLittleEndian(bits, bytes.data() + at);
        };
        qToLittleEndian<qint32>(2, bytes.data());
        putDouble(118, kItems);
        for (int k = 1; k <= kItems; ++k) {
            const qsizetype at = qsizetype(size) * k;
            const bool title = k % 20 == 1;
            qToLittleEndian<qint32>(title ? -1 : 0, bytes.data() + at);
            bytes.replace(at + 8, 14, gbkField(title ? QString() : sample.normCodes[k % sample.normCodes.size()], 14));
            bytes.replace(at + 30, 30, gbkField(title ? QStringLiteral("分部标题") : QStringLiteral("旧版定额名称"), 30));
            bytes.replace(at + 60, 10, gbkField(QStringLiteral("10m3"), 10));
            putDouble(at + 118, 1 + k % 17);
            qToLittleEndian<qint16>(1, bytes.data() + at + 126);
            bytes.replace(at + 139, 4, gbkField(QStringLiteral("HJ01"), 4));
        }
        QFile f(unitWork + QStringLiteral("/GCL1"));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    } else {
        QStringList lines{QStringLiteral("%1/29/0/0/0").arg(kItems + 1), QStringLiteral("表头")};
        for (int k = 0; k < kItems; ++k) {
            QStringList fields(28);
            const bool bill = k % 7 == 0;
            fields[1] = bill ? QStringLiteral("1") : QStringLiteral("2");
            fields[2] = bill ? sample.billCodes[(k / 7) % sample.billCodes.size()] + QStringLiteral("001")
                             : sample.normCodes[k % sample.normCodes.size()];
            fields[3] = bill ? QStringLiteral("清单") : QStringLiteral("定额");
            fields[4] = QStringLiteral("m3");
            fields[5] = QString::number(bill ? 10 + k % 90 : 1 + k % 6);
            fields[22] = bill ? QStringLiteral("0") : QStringLiteral("1");
            fields[26] = QStringLiteral("A");
            lines << fields.join(u'/');
        }
        lines[1] = QStringList(28, QStringLiteral("表头")).join(u'/');
        QStringEncoder gbk("GB18030");
        bytes = gbk.encode(lines.join(QStringLiteral("\r\n")));
        QDir().mkpath(unitWork + QStringLiteral("/土建"));
        QFile dw(unitWork + QStringLiteral("/土建.dw"));
        dw.open(QIODevice::WriteOnly);
        QByteArray record(448, ' ');
        record[442] = 'A';
        dw.write(record);
        QFile f(unitWork + QStringLiteral("/土建/EditA"));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    double work = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sample.emptySheet();
        state.ResumeTiming();
        const double start = benchfloors::threadCpuMs();
        QString refusal;
        const std::optional<imports::oldedition::StagedWork> staged =
            billMode ? imports::oldedition::readSheetWork(unitWork + QStringLiteral("/土建"), refusal)
                     : imports::oldedition::readGclWork(imports::oldedition::Edition::MVPX03, unitWork, QStringLiteral("J"), refusal);
        if (!staged || !imports::runImportWrites(sample, imports::ScopedImportRun::MainMaterials::LeftToTheEditor, [&] {
                if (billMode)
                    imports::oldedition::OutToMVPX(sample, staged->staging, EditorGrid::SubItems);
                else
                    imports::oldedition::OutDEToMVPX(sample, staged->staging, 1);
            }))
            state.SkipWithError("the conversion did not write");
        work += benchfloors::threadCpuMs() - start;
        state.PauseTiming();
        sample.emptySheet();
        const double floorStart = benchfloors::threadCpuMs();
        // The plain parse: the records' fields cut out as they stand, into the rows the entry takes.
        grid::GridModel plain;
        plain.setCols(12);
        plain.setRows(kItems + 1);
        if (!billMode) {
            QFile f(unitWork + QStringLiteral("/GCL1"));
            f.open(QIODevice::ReadOnly);
            const QByteArray read = f.readAll();
            for (int k = 1; k <= kItems; ++k) {
                const char* r = read.constData() + qsizetype(167) * k;
                if (qFromLittleEndian<qint32>(r) == -1)
                    continue;
                quint64 bits = qFromLittleEndian<quint64>(r + 118);
                double q = 0;
                std::memcpy(&q, &bits, sizeof q);
                plain.setText(k, 2, QString::fromLatin1(r + 8, 14).trimmed());
                plain.setText(k, 5, QString::number(q));
                plain.setText(k, 11, QStringLiteral("2"));
            }
        } else {
            QFile f(unitWork + QStringLiteral("/土建/EditA"));
            f.open(QIODevice::ReadOnly);
            const QList<QByteArray> read = f.readAll().split('\n');
            for (int k = 1; k <= kItems && k + 1 < read.size(); ++k) {
                const QList<QByteArray> fields = read[k + 1].split('/');
                const bool bill = fields.value(1) == "1";
                plain.setText(k, 2, QString::fromLatin1(fields.value(2)));
                plain.setText(k, bill ? 6 : 5, QString::fromLatin1(fields.value(5)));
                plain.setText(k, 11, bill ? QStringLiteral("1") : QStringLiteral("2"));
            }
        }
        sample.plainEntry(plain);
        floor += benchfloors::threadCpuMs() - floorStart;
        state.ResumeTiming();
    }
    reportFigures(state, work, floor, kItems);
    editor::setEnvironment({});
}
// 1: norm mode from the 2003 edition; 2: bill mode from the 2004 edition.
BENCHMARK(BM_OldEditionConversion)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The edition copy of one project of 10 single works with 50 unit works each (500 files of 64 KB):
// the index loaded, the project ticked, the folder copied and its unit-work files renamed; against
// a plain recursive copy of the same folder. Wall time: the work is the file system's.
void BM_EditionCopy(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString old = dir.path() + QStringLiteral("/old");
    const QString self = dir.path() + QStringLiteral("/new");
    const QString project = old + QStringLiteral("/定额文件/住宅小区");
    const QByteArray content(64 * 1024, 'x');
    grid::GridModel index;
    index.setCols(PrjTreeColumns::Count);
    index.setRows(1 + 1 + 10 * 51);
    index.setFixedRows(1);
    int r = 1;
    index.setText(r, PrjTreeColumns::Name, QStringLiteral("住宅小区"));
    index.setText(r, PrjTreeColumns::Level, QStringLiteral("1"));
    index.setNode(r++, true);
    for (int s = 1; s <= 10; ++s) {
        const QString single = QStringLiteral("%1号楼").arg(s);
        QDir().mkpath(project + QLatin1Char('/') + single);
        index.setText(r, PrjTreeColumns::Name, single);
        index.setText(r, PrjTreeColumns::Level, QStringLiteral("2"));
        index.setNode(r, true);
        index.setOutlineLevel(r++, 1);
        for (int u = 1; u <= 50; ++u) {
            const QString name = QStringLiteral("单位%1").arg(u);
            QFile f(project + QLatin1Char('/') + single + QLatin1Char('/') + name + QStringLiteral(".MVDE"));
            f.open(QIODevice::WriteOnly);
            f.write(content);
            index.setText(r, PrjTreeColumns::Name, name);
            index.setText(r, PrjTreeColumns::Level, QStringLiteral("3"));
            index.setNode(r, true);
            index.setOutlineLevel(r++, 2);
        }
    }
    QDir().mkpath(old + QStringLiteral("/SysData"));
    (void)grid::GridFile::save(index, old + QStringLiteral("/SysData/DEOpen.Buff"));
    const imports::editioncopy::Sides sides = imports::editioncopy::sidesOf(
        imports::editioncopy::Direction::OldToNew, imports::editioncopy::FileType::Norm, old, self);
    double work = 0, floor = 0;
    int copied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(self).removeRecursively();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        grid::GridModel list;
        imports::editioncopy::LoadPrjIndex(sides.index, list, nullptr);
        imports::editioncopy::CheckGCRow(list, 1);
        copied = imports::editioncopy::ChangeGCFiles(list, sides).count;
        work += double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        const std::filesystem::path plainTarget = (dir.path() + QStringLiteral("/plain")).toStdString();
        std::filesystem::remove_all(plainTarget);
        timer.restart();
        std::filesystem::copy(project.toStdString(), plainTarget, std::filesystem::copy_options::recursive);
        floor += double(timer.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    if (copied != 500)
        state.SkipWithError("the copy did not convert every unit work");
    reportFigures(state, work, floor, copied);
}
BENCHMARK(BM_EditionCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

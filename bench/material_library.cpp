// The material library (材机库管理) over a generated norm system of 20,000 resources (every
// hundredth a mix, every hundredth another a machine shift), 5,000 main materials, two regions
// (JN and QD, suffix "SD") with prices of every resource and main material, market prices of JN,
// and 30,000 norms with ten consumption lines each (300,000 lines; every tenth norm uses
// resource 7): each view's load, the find filter (a name part, and a price), storing 1,000
// changed rows, and the where-used list of resource 7. Each iteration also times, in the same
// run and the same way, the floor: the same query's rows read as text and dropped (for the save,
// the same updates in one transaction); x_floor is the work's time over the floor's.
// The price files and copies over the 20,000 priced resources: writing and reading a .CJDJ file,
// copying a region's prices into another region and into a market column, against the plain read
// (and durable write) or the one-transaction insert of the same rows; the consumption-norm
// library's browsers over its 20,000 resources against the plain read of their queries.
//
//   bench_material_library --benchmark_min_time=1
#include "BenchFloors.h"
#include "DbFloors.h"
#include "libraries/materials/ConsumptionLibrary.h"
#include "libraries/materials/MaterialLibrary.h"
#include "libraries/materials/MaterialViews.h"
#include "libraries/materials/PriceFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

// The resource ids run from 1 to kResources without gaps. The norm lines and the saved rows
// compute ids by arithmetic and rely on that, so a smaller value must still lie above 19 *
// kSavedRows = 19,000.
constexpr int kResources = 20000;
constexpr int kMainMaterials = 5000;
constexpr int kNorms = 30000;
constexpr int kLinesPerNorm = 10;
constexpr int kSavedRows = 1000;

// The temporary folder of the run. The two databases lie in its SysData subfolder, the price files
// written by the benchmarks directly in it.
struct Library {
    QTemporaryDir dir;
    QString data() const { return dir.filePath(QStringLiteral("SysData")); }
};

// Generates both databases on the first call and returns the same folder afterwards, so a change
// made by one benchmark is seen by those that run later. The object is never deleted, so no static
// destructor can take the folder away under the open connections.
Library& library()
{
    static Library* lib = [] {
        auto* l = new Library;
        // The databases are opened inside this folder, so it has to exist first.
        QDir(l->dir.path()).mkpath(QStringLiteral("SysData"));
        {
            // The block closes the main database before the norm database is made;
            // mainConnection() opens it again later.
            db::Connection bill;
            bill.open(QDir(l->data()).filePath(QStringLiteral("BillMain.mdb")), QString(),
                      db::Connection::OpenMode::CreateIfMissing);
            // The System row ties the two files together: code 1 is what openLibrary() loads, and
            // DBName is the file name given to the norm database below. S_DQ holds the base region
            // Z8 and the two priced ones, JN and QD, both with the suffix SD. The tables unit,
            // D_SB, D_QT and BC stay empty.
            bill.executeScript(QStringLiteral(R"(
CREATE TABLE System (Code INTEGER, Name TEXT, SystemCode TEXT, DEIndex INTEGER, DBName TEXT, DQTabe TEXT,
  BaseCore TEXT, CodeName TEXT, PBHS INTEGER, ZC INTEGER, SB INTEGER, JF INTEGER, Code2 INTEGER, XHL INTEGER);
INSERT INTO System VALUES (1,'建筑','HJ',1,'HJ.mdb','S_DQ','Z8','材料编码',1,1,1,0,0,0);
CREATE TABLE S_DQ (ID INTEGER, CoreCode TEXT, CoreName TEXT, DJCode TEXT, BaseCode TEXT, OrderCodeTX TEXT);
INSERT INTO S_DQ VALUES (1,'Z8','定额15(76)','Z','Z8','1');
INSERT INTO S_DQ VALUES (2,'JN','济南市','SD','Z8','2');
INSERT INTO S_DQ VALUES (3,'QD','青岛市','SD','Z8','3');
CREATE TABLE unit (code INTEGER, unitname TEXT, Name TEXT);
CREATE TABLE D_SB (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code INTEGER, Name TEXT, Unit TEXT, Price REAL, Kind TEXT);
CREATE TABLE D_QT (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code INTEGER, Name TEXT, Unit TEXT, Price REAL);
CREATE TABLE BC (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code INTEGER, Name TEXT, Unit TEXT, BasePrice REAL,
  CorePrice REAL, ManPrice REAL, MachPrice REAL, JFPrice REAL, ZCPrice REAL);
CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, FiveCode TEXT, Name TEXT, Unit TEXT, Kind TEXT, Price REAL, "06Price" REAL,
  "08fgPrice" REAL, "08xsPrice" REAL, JZ REAL, AZ1 REAL, AZ2 REAL, SD REAL, "06YL" REAL, "08FG" REAL, "08XS" REAL, YH REAL);
CREATE TABLE D_CJDJSD (CoreCode TEXT, MateID INTEGER, CorePrice REAL);
CREATE INDEX D_CJDJSD_Key ON D_CJDJSD (MateID, CoreCode);
)"));
            // One transaction for all 40,000 inserts; committing each row by itself would make the
            // set-up far slower.
            db::Transaction t(bill);
            for (int m = 1; m <= kResources; ++m) {
                // The columns after the four prices vary with m: JZ is filled for every resource,
                // AZ1 for every third, SD for every fifth. Resource 15 gets code 00015, price
                // 10.15, JZ 15, AZ1 15 and SD 19985; resource 7 gets zero in AZ1 and SD.
                bill.execute(QStringLiteral("INSERT INTO D_CJ VALUES (?, ?, ?, 't', ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 0)"),
                             {m, QStringLiteral("%1").arg(m, 5, 10, QLatin1Char('0')), QStringLiteral("材料 %1 规格").arg(m),
                              m % 100 == 2 ? QStringLiteral("AD") : QStringLiteral("AC"), 10.0 + m * 0.01, 9.0 + m * 0.01,
                              11.0 + m * 0.01, 12.0 + m * 0.01, m, m % 3 == 0 ? m : 0, m % 5 == 0 ? kResources - m : 0});
                // Only JN has prices in the main database, so the consumption browsers can show
                // this one region; QD exists in the norm database.
                bill.execute(QStringLiteral("INSERT INTO D_CJDJSD VALUES ('JN', ?, ?)"), {m, 12.0 + m * 0.01});
            }
            t.commit();
        }
        db::Connection norms;
        norms.open(QDir(l->data()).filePath(QStringLiteral("HJ.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        // The indexes serve the lookups of the benchmarks and their floors alike: D_DS_MateID
        // finds the lines of one resource, and the (MateID, CoreCode) keys find one region's price
        // of one resource. Dropping one would change both sides of a ratio, though not by the same
        // share.
        norms.executeScript(QStringLiteral(R"(
CREATE TABLE D_DM (ID INTEGER PRIMARY KEY, DECode TEXT, Name TEXT, TomeCode INTEGER, ChartCode INTEGER,
  NuchaCode INTEGER, HSCode INTEGER);
CREATE INDEX D_DM_Codes ON D_DM (TomeCode, ChartCode, NuchaCode, HSCode);
CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL);
CREATE INDEX D_DS_DMID ON D_DS (DMID);
CREATE INDEX D_DS_MateID ON D_DS (MateID);
CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY AUTOINCREMENT, SysCode INTEGER, Code TEXT, Code2 INTEGER DEFAULT 0,
  Name TEXT COLLATE NOCASE, Unit TEXT, Price REAL, Kind TEXT, Type INTEGER);
CREATE INDEX D_CJ_SysCode ON D_CJ (SysCode);
CREATE TABLE D_CJDJSD (MateID INTEGER, CoreCode TEXT COLLATE NOCASE, CorePrice REAL, CorePriceHS REAL, fl REAL);
CREATE INDEX D_CJDJSD_Key ON D_CJDJSD (MateID, CoreCode);
CREATE TABLE D_CJSJSD (MateID INTEGER, CoreCode TEXT COLLATE NOCASE, RialtoPrice1 REAL, RialtoPrice2 REAL,
  RialtoPrice3 REAL, RialtoPrice4 REAL, RialtoPrice5 REAL, RialtoPrice6 REAL, RialtoPrice7 REAL, RialtoPrice8 REAL,
  RialtoPrice9 REAL, RialtoPrice10 REAL, RialtoPrice11 REAL, RialtoPrice12 REAL);
CREATE INDEX D_CJSJSD_Key ON D_CJSJSD (MateID, CoreCode);
CREATE TABLE D_ZC (ID INTEGER PRIMARY KEY AUTOINCREMENT, SysCode INTEGER, Name TEXT COLLATE NOCASE, Unit TEXT,
  Price REAL, Kind TEXT, Type INTEGER);
CREATE TABLE D_ZCDJSD (MateID INTEGER, CoreCode TEXT COLLATE NOCASE, CorePrice REAL);
CREATE INDEX D_ZCDJSD_Key ON D_ZCDJSD (MateID, CoreCode);
)"));
        db::Transaction t(norms);
        for (int m = 1; m <= kResources; ++m) {
            // Resources 1, 101, 201 and so on are BA, and 2, 102, 202 and so on AD: 200 of each,
            // the rest AC.
            const QString kind = m % 100 == 1 ? QStringLiteral("BA") : (m % 100 == 2 ? QStringLiteral("AD") : QStringLiteral("AC"));
            norms.execute(QStringLiteral("INSERT INTO D_CJ (ID,SysCode,Code,Name,Unit,Price,Kind,Type) VALUES (?,?,?,?,'t',?,?,1)"),
                          {m, m, QStringLiteral("%1").arg(m, 8, 10, QLatin1Char('0')), QStringLiteral("材料 %1 规格").arg(m),
                           10.0 + m * 0.01, kind});
            // Both regions start with equal prices, 12.50 and 14.00 for resource 50. A row for QD
            // is there from the start, so a copy from JN finds a row to update for each resource.
            for (const char* region : {"JN", "QD"})
                norms.execute(QStringLiteral("INSERT INTO D_CJDJSD VALUES (?, ?, ?, ?, 0.13)"),
                              {m, QString::fromLatin1(region), 12.0 + m * 0.01, 13.5 + m * 0.01});
            // Market rows exist for JN alone, with the first two of twelve columns filled.
            // RialtoPrice3 stays null until BM_PasteMarketColumn writes it.
            norms.execute(QStringLiteral("INSERT INTO D_CJSJSD (MateID, CoreCode, RialtoPrice1, RialtoPrice2) VALUES (?, 'JN', ?, ?)"),
                          {m, 11.0 + m * 0.01, 11.5 + m * 0.01});
        }
        for (int z = 1; z <= kMainMaterials; ++z) {
            norms.execute(QStringLiteral("INSERT INTO D_ZC (ID,SysCode,Name,Unit,Price,Kind,Type) VALUES (?,?,?,'m2',?,'ZC',1)"),
                          {z, z, QStringLiteral("主材 %1").arg(z), 100.0 + z});
            for (const char* region : {"JN", "QD"})
                norms.execute(QStringLiteral("INSERT INTO D_ZCDJSD VALUES (?, ?, ?)"), {z, QString::fromLatin1(region), 110.0 + z});
        }
        for (int i = 1; i <= kNorms; ++i) {
            // The three parts together are unique for each norm: 12345 becomes tome 13, chart 4,
            // item 45, so its code is 13-4-45. The last norm, 30000, is 31-1-0.
            const int tome = i / 1000 + 1, chart = i / 100 % 10 + 1, item = i % 100;
            norms.execute(QStringLiteral("INSERT INTO D_DM VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {i, QStringLiteral("%1-%2-%3").arg(tome).arg(chart).arg(item), QStringLiteral("定额 %1").arg(i), tome,
                           chart, item, i % 7 == 0 ? 1 : 0});
            // The remainder plus 1 lies between 1 and 20,000, so each line points at an existing
            // resource: norm 1 uses 14, 115, 216 and so on. The first line of every tenth norm is
            // forced to 7. The formula reaches 7 by itself a few times too (norm 18462: 18462 * 13
            // = 240006, remainder 6, plus 1), so the where-used list is slightly longer than
            // 3,000.
            for (int k = 0; k < kLinesPerNorm; ++k)
                norms.execute(QStringLiteral("INSERT INTO D_DS VALUES (?, ?, 1, ?)"),
                              {i, k == 0 && i % 10 == 0 ? 7 : 1 + (i * 13 + k * 101) % kResources, 0.5 + k});
        }
        t.commit();
        return l;
    }();
    return *lib;
}

// One connection for the whole run. Calling library() inside the initializer makes sure that the
// files are generated before the first open.
db::Connection& mainConnection()
{
    static db::Connection conn = [] {
        db::Connection c;
        c.open(QDir(library().data()).filePath(QStringLiteral("BillMain.mdb")));
        return c;
    }();
    return conn;
}

// A connection of its own to the norm database, which the MaterialLibrary objects are not given.
// The floors of the views, the save and the price files run on it; the price copies use it for
// both the work and the floor.
db::Connection& floorConnection()
{
    static db::Connection conn = [] {
        db::Connection c;
        c.open(QDir(library().data()).filePath(QStringLiteral("HJ.mdb")));
        return c;
    }();
    return conn;
}

// Makes a library on system 1 and region JN, showing the given view. The system is loaded before
// the region and view are chosen. No rows are requested here: a benchmark that needs the grid
// filled calls RefreshVsgData itself.
std::unique_ptr<matlib::MaterialLibrary> openLibrary(matlib::View view)
{
    auto lib = std::make_unique<matlib::MaterialLibrary>(mainConnection(), matlib::MaterialLibrary::Inputs{library().data(), {}});
    lib->LoadSystem(1);
    lib->setRegion(QStringLiteral("JN"), QStringLiteral("济南市"), QStringLiteral("SD"));
    lib->setView(view);
    return lib;
}

// Elapsed time, for the benchmarks that write: waiting for the disk at a commit or a durable write
// takes no processor time and would be missed by threadCpuMs(). The value has no meaning alone,
// only the difference of two readings.
double wallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// work and floor are sums over all iterations. The library divides the two times by the iteration
// count, while the ratio needs no division: sums of 60 and 30 ms over three iterations give 20, 10
// and x_floor 2. The benchmark's own time column covers work and floor together, so read these
// counters instead.
void report(benchmark::State& state, double work, double floor, int rows)
{
    state.counters["work_ms"] = benchmark::Counter(work, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floor > 0 ? work / floor : 0;
    state.counters["rows"] = rows;
}

// One view loaded into the grid with its layout, against its own query read plainly.
void loadView(benchmark::State& state, matlib::View view, const QString& find)
{
    std::unique_ptr<matlib::MaterialLibrary> lib = openLibrary(view);
    // Set before context() is read for the floor's query and before the first refresh, so both
    // sides start from the same choice of market columns.
    lib->marketShown()[0] = true;
    // Built once with the same filter text that RefreshVsgData gets below, and not counted in the
    // floor, which is reading the rows alone.
    const matlib::ViewQuery q = matlib::BuildViewQuery(lib->context(), find);
    db::Connection& conn = floorConnection();
    double work = 0, floor = 0;
    for (auto _ : state) {
        double start = benchfloors::threadCpuMs();
        if (!lib->RefreshVsgData(find))
            state.SkipWithError("the view did not load");
        work += benchfloors::threadCpuMs() - start;
        start = benchfloors::threadCpuMs();
        benchmark::DoNotOptimize(benchfloors::readAll(conn, q.sql, q.params));
        floor += benchfloors::threadCpuMs() - start;
    }
    // Row 0 of the grid is the header and is not counted.
    report(state, work, floor, lib->grid().rows() - 1);
}

void BM_LoadMaterials(benchmark::State& state) { loadView(state, matlib::View::CL, {}); }
void BM_LoadMainMaterials(benchmark::State& state) { loadView(state, matlib::View::ZC, {}); }
void BM_LoadMarketPrices(benchmark::State& state) { loadView(state, matlib::View::SJ, {}); }
void BM_LoadMixes(benchmark::State& state) { loadView(state, matlib::View::PB, {}); }
void BM_LoadMachineShifts(benchmark::State& state) { loadView(state, matlib::View::JX, {}); }
// A name part found in every hundredth resource, and a regional price (a number finds both).
void BM_FindName(benchmark::State& state) { loadView(state, matlib::View::CL, QStringLiteral("材料 12")); }
// In the generated data 12.5 is the JN price of resource 50 (12 + 0.50) and the base price of
// resource 250 (10 + 2.50).
void BM_FindPrice(benchmark::State& state) { loadView(state, matlib::View::CL, QStringLiteral("12.5")); }

// 1,000 changed rows of the materials view stored (name, price, kind and the region's price),
// against the same two updates a row run in one transaction.
void BM_SaveChangedRows(benchmark::State& state)
{
    std::unique_ptr<matlib::MaterialLibrary> lib = openLibrary(matlib::View::CL);
    db::Connection& conn = floorConnection();
    double work = 0, floor = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Reloaded in each iteration, because the floor below writes to the same tables through
        // another connection; the grid then starts from what is stored. Loading and editing are
        // kept out of the benchmark's own time.
        if (!lib->RefreshVsgData(QString()))
            state.SkipWithError("the view did not load");
        // Goes into the prices so that each iteration of a run stores other values than the one
        // before: the first edited row gets 21.01 in round 1 and 22.01 in round 2.
        ++round;
        grid::GridModel& g = lib->grid();
        for (int r = 1; r <= kSavedRows; ++r) {
            // Every 19th row, from 19 to 19,000, so the changes are spread over the list instead
            // of lying together at the top.
            const int row = r * 19;
            g.setText(row, matlib::Col::CorePrice, QString::number(20.0 + round + r * 0.01));
            g.setText(row, matlib::Col::Price, QString::number(10.0 + round + r * 0.01));
            // The cells are set on the grid directly, so the row is marked as changed by hand for
            // SaveAllRecord.
            lib->setChanged(row, true);
        }
        state.ResumeTiming();
        double start = wallMs();
        if (!lib->SaveAllRecord())
            state.SkipWithError("the rows were not stored");
        work += wallMs() - start;
        start = wallMs();
        {
            db::Transaction t(conn);
            for (int r = 1; r <= kSavedRows; ++r) {
                // The same multiples of 19, here used as resource ids; all of them exist, since
                // ids run to 20,000. Each round writes the same price formulas as the grid edits
                // above.
                const int id = r * 19;
                conn.execute(QStringLiteral("UPDATE D_CJ SET Name=?,Unit=?,Price=?,Kind=? WHERE ID=?"),
                             {QStringLiteral("材料 %1 规格").arg(id), QStringLiteral("t"), 10.0 + round + r * 0.01, QStringLiteral("AC"), id});
                conn.execute(QStringLiteral("UPDATE D_CJDJSD SET CorePrice=? WHERE MateID=? AND CoreCode=?"),
                             {20.0 + round + r * 0.01, id, QStringLiteral("JN")});
            }
            t.commit();
        }
        floor += wallMs() - start;
    }
    report(state, work, floor, kSavedRows);
}

// The norms of resource 7 (3,000 of the 300,000 lines) listed, against the same join read.
void BM_WhereUsed(benchmark::State& state)
{
    // The view is not loaded here: FindDEUse gets the resource number directly and fills a grid of
    // its own, whose rows are counted at the end.
    std::unique_ptr<matlib::MaterialLibrary> lib = openLibrary(matlib::View::CL);
    db::Connection& conn = floorConnection();
    double work = 0, floor = 0;
    for (auto _ : state) {
        double start = benchfloors::threadCpuMs();
        lib->FindDEUse(7);
        work += benchfloors::threadCpuMs() - start;
        start = benchfloors::threadCpuMs();
        // Every generated line has MateType 1, so the condition on it drops no row; it is there to
        // make the statement do the same test. The index on MateID leads to the lines and the
        // primary key of D_DM to their norms.
        benchmark::DoNotOptimize(benchfloors::readAll(conn,
                                                      QStringLiteral("SELECT D_DM.DECode, D_DM.Name, D_DS.Number FROM D_DM JOIN D_DS ON "
                                                                     "D_DM.ID = D_DS.DMID WHERE D_DS.MateID = ? AND MateType <> 4 "
                                                                     "ORDER BY D_DM.TomeCode, D_DM.ChartCode, D_DM.NuchaCode, D_DM.HSCode"),
                                                      {7}));
        floor += benchfloors::threadCpuMs() - start;
    }
    report(state, work, floor, lib->whereUsed().rows() - 1);
}

// Answers every question with Yes (the price files ask before they replace).
struct YesToAll : ui::MessageResponder {
    // A box with just an Ok button gets Ok, as Yes is not among its buttons; any other box gets
    // Yes.
    ui::Answer answer(const ui::MessageRequest& request) override
    {
        return request.buttons == ui::Buttons::Ok ? ui::Answer::Ok : ui::Answer::Yes;
    }
};

// The floor of a change of 20,000 price rows: the same rows inserted in one transaction into a
// table of the same layout.
void insertFloor(db::Connection& conn, const matlib::PriceList& prices)
{
    db::Transaction t(conn);
    conn.execute(QStringLiteral("DELETE FROM FloorPrices"));
    for (const auto& [id, price] : prices)
        conn.execute(QStringLiteral("INSERT INTO FloorPrices (MateID, CoreCode, CorePrice) VALUES (?,?,?)"),
                     {id, QStringLiteral("QD"), price});
    t.commit();
}

// The regional prices of JN as the norm database holds them now. BM_WritePriceFile calls this
// inside the floor's time, since reading is part of that work; the others read the list once
// before their loops.
matlib::PriceList jinanPrices(db::Connection& conn)
{
    return matlib::RegionPrices(conn, {QStringLiteral("D_CJDJSD"), QStringLiteral("CorePrice"), true}, QStringLiteral("JN"));
}

// Can be called again on the same database, as each run of a benchmark does. The index has the
// same key as the one on D_CJDJSD, so the floor also pays for keeping an index up to date.
void prepareFloorTable(db::Connection& conn)
{
    conn.executeScript(QStringLiteral("CREATE TABLE IF NOT EXISTS FloorPrices (MateID INTEGER, CoreCode TEXT, CorePrice REAL);"
                                      "CREATE INDEX IF NOT EXISTS FloorPrices_Key ON FloorPrices (MateID, CoreCode);"));
}

// 另存: the region's 20,000 prices written to a .CJDJ file (replacing the last one), against
// their plain read and the same bytes written durably.
void BM_WritePriceFile(benchmark::State& state)
{
    YesToAll yes;
    // yes is a local object, so the earlier responder must be put back before the function
    // returns, or the program would keep a pointer to a dead one. SkipWithError does not return
    // from the function, so the last line is reached after a failure too. An early return added
    // here would have to restore it as well.
    ui::MessageResponder* previous = ui::setMessageResponder(&yes);
    std::unique_ptr<matlib::MaterialLibrary> lib = openLibrary(matlib::View::CL);
    if (!lib->RefreshVsgData(QString()))
        state.SkipWithError("the view did not load");
    db::Connection& conn = floorConnection();
    const QString path = library().dir.filePath(QStringLiteral("济南.CJDJ"));
    const QString floorPath = library().dir.filePath(QStringLiteral("floor.CJDJ"));
    double work = 0, floor = 0;
    for (auto _ : state) {
        double start = wallMs();
        if (!lib->WritePriceFile(path))
            state.SkipWithError("the file was not written");
        work += wallMs() - start;
        // Reads, encodes and writes the same prices to a second file, so neither side replaces the
        // other's output.
        start = wallMs();
        const matlib::PriceList prices = jinanPrices(conn);
        benchfloors::writeDurably(floorPath, matlib::EncodePriceFile(prices));
        floor += wallMs() - start;
    }
    report(state, work, floor, kResources);
    ui::setMessageResponder(previous);
}

// 调用 of a file: 20,000 prices checked and stored for 青岛 (its list replaced), against the same
// rows inserted in one transaction.
void BM_ReadPriceFile(benchmark::State& state)
{
    YesToAll yes;
    ui::MessageResponder* previous = ui::setMessageResponder(&yes);
    db::Connection& conn = floorConnection();
    prepareFloorTable(conn);
    const matlib::PriceList prices = jinanPrices(conn);
    const QString path = library().dir.filePath(QStringLiteral("read.CJDJ"));
    // The file is made once from JN's prices with the library's own encoder, before any timing,
    // and each iteration reads it again.
    benchfloors::writeDurably(path, matlib::EncodePriceFile(prices));
    std::unique_ptr<matlib::MaterialLibrary> lib = openLibrary(matlib::View::CL);
    // Replaces the region JN set by openLibrary(), before the view is loaded, so the file's prices
    // land in QD and the JN prices they came from stay as they are.
    lib->setRegion(QStringLiteral("QD"), QStringLiteral("青岛市"), QStringLiteral("SD"));
    if (!lib->RefreshVsgData(QString()))
        state.SkipWithError("the view did not load");
    double work = 0, floor = 0;
    for (auto _ : state) {
        double start = wallMs();
        if (!lib->ReadPriceFile(path))
            state.SkipWithError("the file was not read");
        work += wallMs() - start;
        start = wallMs();
        insertFloor(conn, prices);
        floor += wallMs() - start;
    }
    report(state, work, floor, int(prices.size()));
    ui::setMessageResponder(previous);
}

// A copy of 20,000 prices: 济南's regional prices into 青岛's (rows updated), or into a market
// column of 济南, against the same rows inserted in one transaction.
void copyPrices(benchmark::State& state, const matlib::RegionColumn& target)
{
    db::Connection& conn = floorConnection();
    prepareFloorTable(conn);
    const matlib::PriceList prices = jinanPrices(conn);
    double work = 0, floor = 0;
    int rows = 0;
    for (auto _ : state) {
        double start = wallMs();
        rows = matlib::CopyPrices(conn, {QStringLiteral("D_CJDJSD"), QStringLiteral("CorePrice"), QStringLiteral("JN")}, target);
        work += wallMs() - start;
        start = wallMs();
        insertFloor(conn, prices);
        floor += wallMs() - start;
    }
    report(state, work, floor, rows);
}

void BM_CopyRegionPrices(benchmark::State& state)
{
    copyPrices(state, {QStringLiteral("D_CJDJSD"), QStringLiteral("CorePrice"), QStringLiteral("QD")});
}

void BM_PasteMarketColumn(benchmark::State& state)
{
    copyPrices(state, {QStringLiteral("D_CJSJSD"), QStringLiteral("RialtoPrice3"), QStringLiteral("JN")});
}

// The consumption-norm library's browsers over 20,000 resources: every resource with a
// region's prices, and a book's view, laid out, against the same query read plainly.
void browse(benchmark::State& state, const matlib::ViewQuery& q, int cols)
{
    db::Connection& conn = mainConnection();
    double work = 0, floor = 0;
    int rows = 0;
    for (auto _ : state) {
        // A fresh grid with just its header row for each iteration, made before the clock starts;
        // BindRows then adds the data rows to an empty grid each time.
        grid::GridModel g;
        g.setCols(cols);
        g.setRows(1);
        g.setFixedRows(1);
        double start = benchfloors::threadCpuMs();
        matlib::xhl::BindRows(g, conn, q);
        // cols sets the grid's width and also picks the layout: 17 stands for the one with region
        // columns, any other width for the plain list. A caller that changes the width therefore
        // changes the layout too.
        if (cols == 17)
            matlib::xhl::LayOutMaterialRegions(g, {{QStringLiteral("JN"), QStringLiteral("济南市"), QStringLiteral("SD")}}, false);
        else
            matlib::xhl::LayOutMaterialList(g, 15000);
        work += benchfloors::threadCpuMs() - start;
        rows = g.rows() - 1;
        start = benchfloors::threadCpuMs();
        benchmark::DoNotOptimize(benchfloors::readAll(conn, q.sql, q.params));
        floor += benchfloors::threadCpuMs() - start;
    }
    report(state, work, floor, rows);
}

void BM_BrowseResources(benchmark::State& state)
{
    // The result is dereferenced without a test, so the arguments must be a pair for which
    // MaterialListQuery has a query. The same holds in BM_BrowseBook.
    browse(state, *matlib::xhl::MaterialListQuery(4, true), 17);
}

void BM_BrowseBook(benchmark::State& state)
{
    browse(state, *matlib::xhl::MaterialListQuery(10, false), 17);
}

void BM_BrowseRegionPrices(benchmark::State& state)
{
    // The region list must agree with the one browse() gives to the layout: both name JN alone,
    // the one region with prices in the main database.
    browse(state,
           matlib::xhl::MaterialRegionQuery(4, true, {{QStringLiteral("JN"), QStringLiteral("济南市"), QStringLiteral("SD")}}),
           17);
}

}  // namespace

// Benchmarks run in the order of this list and share the generated databases. The price files and
// copies come first, while JN's regional prices are still the generated ones.
BENCHMARK(BM_WritePriceFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPriceFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyRegionPrices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteMarketColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowseResources)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowseBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowseRegionPrices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMaterials)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMainMaterials)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMarketPrices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMixes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMachineShifts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPrice)->Unit(benchmark::kMillisecond);
// Registered after the loads and filters because it rewrites prices of 1,000 resources; run
// earlier, it would change the rows that BM_FindPrice looks for. BM_WhereUsed reads no prices and
// can follow it.
BENCHMARK(BM_SaveChangedRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhereUsed)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Lets the program run without a display. It has to be set before the QApplication is
    // constructed, which is when Qt chooses its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is shown the program name alone, so it leaves the benchmark flags for Initialize.
    // QApplication keeps a reference to this variable, so it must live as long as app.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

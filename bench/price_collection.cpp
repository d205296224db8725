// The price collection of a project: its database built over the 60 unit works of
// bench/summary_project.h (materials pages of about 500 lines), and the information-price grid
// filled from 10,000 list rows with a station file of 20,000 lines imported into it; each beside its
// floor measured in the same run.
//
//   BM_BuildCollection / BM_BuildFloor  the build (h_ProjectOrg, every materials line, the
//                                        snapshot) against what it must at least do: each file
//                                        read whole and every entry checked against its CRC-32
//                                        (zlib's), the materials page's bytes written to a file
//                                        and loaded, and the rows the build wrote inserted into
//                                        a copy of the template through the sqlite3 C API in one
//                                        transaction, the snapshot made by one statement (the
//                                        floor timed in each iteration of the build: x_floor;
//                                        x_files against the files' part alone)
//   BM_FillAndImport / BM_StationFloor   the grid filled from the list and the station file read,
//                                        checked and merged (a keyed look-up, the first row of a
//                                        code wins) against the same work on plain arrays: the
//                                        file loaded, its codes and prices read as numbers, the
//                                        list's rows (held as plain rows, as the grid holds them
//                                        as cells) copied and merged through a hash of the codes
//                                        (x_floor; x_load against loading the file alone)
//   BM_FoldList / BM_ScanFloor           the list of 统一调整材机 built and folded from the
//                                        collected lines (each material in three price groups over
//                                        the 60 unit works) against one scan of h_Project_CLB
//   BM_WriteBack / BM_OpenCloseFloor     one changed price written back into all 60 unit works
//                                        (plan, lines, save and pack) against opening and closing
//                                        the 60 unchanged through the same road: each unit work
//                                        unpacked, its materials page and sheet loaded, saved and
//                                        packed again. The editor's own re-pricing is not in either.
//
// Targets: the build within 1.5x of its floor, the fill and import within 2x, the fold within 3x,
// the write-back within 2x (counter x_floor).
//
//   bench_price_collection --benchmark_min_time=1
#include "StoredRows.h"
#include "summary_project.h"

#include "analysis/AnalysisNumbers.h"
#include "analysis/prices/CollectionList.h"
#include "analysis/prices/InfoPriceFiles.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "analysis/prices/PriceWriteBack.h"
#include "summary/data/PriceCollectionDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>
#include <zlib.h>

namespace {

using benchproject::Project;

constexpr int kListRows = 10000;
constexpr int kStationRows = 20000;


// The floor of one unit work: its file read whole (plain reads), the entry list parsed, every
// file entry's bytes checked against its CRC-32 with zlib, and the materials page's bytes
// written to a file in the scratch folder and loaded as a grid.
void checkAndLoadMaterials(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        std::abort();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        std::abort();
    std::string bytes(size_t(st.st_size), '\0');
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            std::abort();
        done += size_t(n);
    }
    ::close(fd);
    const size_t accent = bytes.find('`');
    if (accent == std::string::npos)
        std::abort();
    const size_t headerLength = std::stoul(bytes.substr(0, accent));
    const std::string_view header(bytes.data() + accent + 1, headerLength);
    size_t data = accent + 1 + headerLength;
    size_t pageAt = 0, pageSize = 0;
    bool found = false;
    // Lines: tag "@UWF1", the count, then "D\tpath" or "F\tsize\tcrc\tpath".
    for (size_t at = 0, line = 0; at < header.size(); ++line) {
        size_t end = header.find("\r\n", at);
        if (end == std::string_view::npos)
            end = header.size();
        const std::string_view l = header.substr(at, end - at);
        at = end + 2;
        if (line < 2 || l.empty() || l[0] != 'F')
            continue;
        const size_t t1 = l.find('\t', 2), t2 = l.find('\t', t1 + 1);
        const size_t size = std::stoul(std::string(l.substr(2, t1 - 2)));
        const unsigned long crc = std::stoul(std::string(l.substr(t1 + 1, t2 - t1 - 1)), nullptr, 16);
        const std::string_view path = l.substr(t2 + 1);
        if (::crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + data), uInt(size)) != crc)
            std::abort();
        if (path.size() > 3 && path.substr(path.size() - 3) == "/CJ" && path.find('/') == path.size() - 3) {
            pageAt = data;
            pageSize = size;
            found = true;
        }
        data += size;
    }
    if (!found)
        std::abort();
    static const bool scratch = QDir().mkpath(modStart::AppFolders.MVempPath);
    if (!scratch)
        std::abort();
    const QString page = modStart::AppFolders.MVempPath + QStringLiteral("/floor-CJ");
    const int out = ::open(QFile::encodeName(page).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0 || ::write(out, bytes.data() + pageAt, pageSize) != ssize_t(pageSize))
        std::abort();
    ::close(out);
    grid::GridModel g;
    if (!grid::GridFile::load(page, g))
        std::abort();
    benchmark::DoNotOptimize(g.rows());
    QFile::remove(page);
}

void BM_BuildFloor(benchmark::State& state)
{
    Project& p = benchproject::project();
    for (auto _ : state)
        for (const QString& f : p.files)
            checkAndLoadMaterials(f);
}

// The rows a build wrote (h_ProjectOrg and h_Project_CLB), inserted into a copy of the template
// through the sqlite3 C API, batched as the build batches, and the snapshot made from them.
void insertBuildRows(const std::vector<benchfloors::StoredTable>& rows, const QString& folder)
{
    const QString copy = folder + QStringLiteral("/floor.hz");
    QFile::remove(copy);
    if (!QFile::copy(summary::summaryTemplatePath(), copy))
        std::abort();
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    benchfloors::insertStoredRows(copy, rows);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_exec(db, "CREATE TABLE h_Project_CLB_A AS SELECT * FROM h_Project_CLB", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(db);
}

void BM_BuildCollection(benchmark::State& state)
{
    Project& p = benchproject::project();
    summary::CollectionSource s;
    s.index = &p.index;
    s.range = summary::findProjectRange(p.index, p.files.first());
    s.scratchFolder = modStart::AppFolders.MVempPath;
    s.resetScratch = [] { modMDI::ResetTempFolder(); };
    s.unpack = [](const QString& f, const QString& target, const QStringList& pages) {
        return modMDI::UnpackPrjFile(f, target, nullptr, pages);
    };
    // The rows the floor inserts: those of a first build.
    if (summary::BuildCollectionDb(s) != summary::BuildResult::Built)
        std::abort();
    const std::vector<benchfloors::StoredTable> rows =
        benchfloors::storedRows(summary::summaryDbPath(p.projectFolder), {"h_ProjectOrg", "h_Project_CLB"});
    QTemporaryDir floorDir;
    // Each iteration times the floor and then the build: the machine's load of the moment falls on
    // both alike.
    double seconds = 0, floorSeconds = 0, filesSeconds = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        for (const QString& f : p.files)
            checkAndLoadMaterials(f);
        filesSeconds += t.nsecsElapsed() / 1e9;
        insertBuildRows(rows, floorDir.path());
        floorSeconds += t.nsecsElapsed() / 1e9;
        t.start();
        std::vector<summary::CollectFailure> failures;
        if (summary::BuildCollectionDb(s, &failures) != summary::BuildResult::Built || !failures.empty())
            std::abort();
        const double build = t.nsecsElapsed() / 1e9;
        seconds += build;
        state.SetIterationTime(build);
    }
    db::Connection conn;
    conn.open(summary::summaryDbPath(p.projectFolder));
    state.counters["h_Project_CLB"] = double(conn.query(QStringLiteral("SELECT COUNT(*) FROM h_Project_CLB")).integer(0));
    if (floorSeconds > 0)
        state.counters["x_floor"] = seconds / floorSeconds;
    if (filesSeconds > 0)
        state.counters["x_files"] = seconds / filesSeconds;
    qint64 inserted = 0;
    for (const benchfloors::StoredTable& table : rows)
        inserted += qint64(table.rows.size());
    state.counters["floor_rows"] = double(inserted);
}

struct PriceFiles {
    QTemporaryDir dir;
    grid::GridModel list;
    QString station;
    PriceFiles()
    {
        // The collection's list: code, name, unit, quantity, market price, norm price, kind.
        list.setCols(20);
        list.setRows(kListRows + 1);
        list.setFixedRows(1);
        for (int r = 1; r <= kListRows; ++r) {
            list.setText(r, 3, QString::number(100000 + r * 2));
            list.setText(r, 4, QStringLiteral("材料%1 规格%2").arg(r).arg(r % 17));
            list.setText(r, 5, QStringLiteral("kg"));
            list.setText(r, 6, QString::number(r % 300 + 0.5));
            list.setText(r, 7, QStringLiteral("12.50"));
            list.setText(r, 11, QStringLiteral("11.80"));
            list.setText(r, 13, r % 20 == 0 ? QStringLiteral("10") : r % 25 == 0 ? QStringLiteral("40") : QStringLiteral("20"));
        }
        // The station file: every other code the list has, and as many more it lacks.
        grid::GridModel g;
        g.setCols(13);
        g.setRows(kStationRows + 1);
        g.setFixedRows(1);
        for (int r = 1; r <= kStationRows; ++r) {
            g.setText(r, 2, QStringLiteral("材料%1").arg(r));
            g.setText(r, 4, QStringLiteral("kg"));
            g.setText(r, analysis::prices::StationColumns::Code, QString::number(100000 + r * 4));
            g.setText(r, analysis::prices::StationColumns::Price, QString::number(10 + r % 90) + QStringLiteral(".35"));
        }
        station = dir.filePath(QStringLiteral("济南.sxxj"));
        if (!grid::GridFile::save(g, station))
            std::abort();
    }
};

PriceFiles& priceFiles()
{
    static PriceFiles f;
    return f;
}

void BM_StationFloor(benchmark::State& state)
{
    PriceFiles& f = priceFiles();
    for (auto _ : state) {
        grid::GridModel g;
        if (!grid::GridFile::load(f.station, g))
            std::abort();
        benchmark::DoNotOptimize(g.rows());
    }
}

// The list's rows as plain rows: texts as texts, numbers as numbers.
struct PlainListRow {
    QString code, name, unit;
    double quantity = 0, market = 0, norm = 0;
    int kind = 0;
};
// A row of the filled table.
struct PlainPriceRow {
    QString code, name, unit;
    double quantity = 0, info = 0, inquiry = 0, amount = 0, market = 0, norm = 0;
    int listRow = 0;
};

const std::vector<PlainListRow>& plainList()
{
    static const std::vector<PlainListRow> rows = [] {
        const grid::GridModel& list = priceFiles().list;
        std::vector<PlainListRow> out;
        for (int r = 1; r < list.rows(); ++r)
            out.push_back({list.text(r, 3), list.text(r, 4), list.text(r, 5), list.text(r, 6).toDouble(),
                           list.text(r, 7).toDouble(), list.text(r, 11).toDouble(), list.text(r, 13).toInt()});
        return out;
    }();
    return rows;
}

double cents(double x)
{
    return std::round(x * 100) / 100;
}

// The fill and the merge on plain arrays, from the station file on disk; the rows matched.
int plainFillAndMerge(const QString& stationFile, double k)
{
    grid::GridModel station;
    if (!grid::GridFile::load(stationFile, station))
        std::abort();
    std::vector<std::pair<double, double>> prices;
    prices.reserve(size_t(station.rows()));
    for (int r = 1; r < station.rows(); ++r)
        prices.push_back({analysis::numbers::value(station.text(r, analysis::prices::StationColumns::Code)),
                          analysis::numbers::value(station.text(r, analysis::prices::StationColumns::Price))});
    std::vector<PlainPriceRow> table;
    const std::vector<PlainListRow>& list = plainList();
    table.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const PlainListRow& l = list[i];
        if (l.kind == 10 || l.kind == 30)
            continue;
        const bool main = l.kind == 40;
        table.push_back({main ? analysis::prices::kMainMaterialPrefix + l.code : l.code, l.name, l.unit, l.quantity, 0, 0, 0,
                         main ? l.market : 0, l.norm, int(i) + 1});
    }
    std::unordered_map<double, double> byCode;
    byCode.reserve(prices.size());
    for (const auto& [code, price] : prices)
        byCode.emplace(code, price);
    int matched = 0;
    for (PlainPriceRow& row : table) {
        const double code = row.code.startsWith(analysis::prices::kMainMaterialPrefix) ? 0 : analysis::numbers::value(row.code);
        if (code <= 0)
            continue;
        const auto found = byCode.find(code);
        const bool match = found != byCode.end();
        matched += match;
        const double info = match ? cents(found->second) : 0;
        const double used = info != 0 ? info : row.norm;
        (info != 0 ? row.info : row.inquiry) = used;
        row.amount = cents(used * k);
        row.market = cents(used + row.amount);
    }
    benchmark::DoNotOptimize(table.data());
    return matched;
}

void BM_FillAndImport(benchmark::State& state)
{
    PriceFiles& f = priceFiles();
    plainList();
    double seconds = 0, floorSeconds = 0, loadSeconds = 0;
    int matched = 0, plainMatched = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        {
            t.start();
            grid::GridModel grid;
            analysis::prices::fillFromCollectionList(grid, f.list);
            grid::GridModel file;
            QString error;
            if (!analysis::prices::loadPriceFile(f.station, analysis::prices::PriceFileKind::Station, file, &error))
                std::abort();
            matched = analysis::prices::mergeStationFile(grid, file, 0.05);
            const double run = t.nsecsElapsed() / 1e9;
            seconds += run;
            state.SetIterationTime(run);
        }
        // The floors in the same iteration, so that the load of the moment falls on all alike; the
        // grids of the run are gone by then, as they are before each run.
        t.start();
        plainMatched = plainFillAndMerge(f.station, 0.05);
        floorSeconds += t.nsecsElapsed() / 1e9;
        t.start();
        grid::GridModel alone;
        if (!grid::GridFile::load(f.station, alone))
            std::abort();
        benchmark::DoNotOptimize(alone.rows());
        loadSeconds += t.nsecsElapsed() / 1e9;
    }
    if (plainMatched != matched)
        std::abort();
    state.counters["matched"] = matched;
    if (floorSeconds > 0)
        state.counters["x_floor"] = seconds / floorSeconds;
    if (loadSeconds > 0)
        state.counters["x_load"] = seconds / loadSeconds;
}

// The collection database of the project, built once when no benchmark above built it; each
// material's market price in three groups over the unit works, so that the list folds.
QString collectionDatabase()
{
    static const QString path = [] {
        Project& p = benchproject::project();
        const QString db = summary::summaryDbPath(p.projectFolder);
        db::Connection conn;
        if (QFileInfo(db).isFile())
            conn.open(db);
        if (!conn.isOpen() || conn.query(QStringLiteral("SELECT COUNT(*) FROM h_Project_CLB")).integer(0) == 0) {
            conn.close();
            summary::CollectionSource s;
            s.index = &p.index;
            s.range = summary::findProjectRange(p.index, p.files.first());
            s.scratchFolder = modStart::AppFolders.MVempPath;
            s.resetScratch = [] { modMDI::ResetTempFolder(); };
            s.unpack = [](const QString& f, const QString& target, const QStringList& pages) {
                return modMDI::UnpackPrjFile(f, target, nullptr, pages);
            };
            if (summary::BuildCollectionDb(s) != summary::BuildResult::Built)
                std::abort();
            conn.open(db);
        }
        conn.execute(QStringLiteral("UPDATE h_Project_CLB SET Price_S = Price_S + (TreeID % 3) * 0.01"));
        return db;
    }();
    return path;
}

const QString kEveryUnitWork = QStringLiteral("h_ProjectOrg.ID > 0");
double g_scanFloor = 0;
double g_openCloseFloor = 0;

void BM_ScanFloor(benchmark::State& state)
{
    db::Connection conn;
    conn.open(collectionDatabase());
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        double sum = 0;
        int rows = 0;
        for (db::Recordset rs = conn.query(QStringLiteral("SELECT Code, jcName, Price_S, Price_C, Price_P, MaterialKind, MaterialID, DeKind,"
                                                          " nIndex, ID, jcUnit, Number_xh, Price_CHJ, Price_PHJ FROM h_Project_CLB"));
             !rs.eof(); rs.moveNext()) {
            for (int c = 0; c < 14; ++c)
                sum += rs.value(c).toString().size();
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = rows;
        g_scanFloor = t.nsecsElapsed() / 1e9;
    }
}

void BM_FoldList(benchmark::State& state)
{
    db::Connection conn;
    conn.open(collectionDatabase());
    double seconds = 0;
    grid::GridModel list;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        analysis::prices::fillCollectionList(conn, kEveryUnitWork, {}, list);
        seconds = t.nsecsElapsed() / 1e9;
    }
    state.counters["list_rows"] = list.rows() - 1;
    if (g_scanFloor > 0)
        state.counters["x_floor"] = seconds / g_scanFloor;
}

// A unit work on the file road: unpacked into a folder of its own, its materials page and sheet
// loaded; saved and packed back into its file.
class FileRoadWork : public analysis::prices::WriteBackEditor {
public:
    explicit FileRoadWork(const QString& file) : m_file(file)
    {
        const QString name = QFileInfo(file).completeBaseName();
        m_folder = modStart::AppFolders.MVempPath + QStringLiteral("/road");
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
        if (!modMDI::OpenPrjFile(file, m_folder))
            std::abort();
        m_work = m_folder + QLatin1Char('/') + name;
        if (!grid::GridFile::load(m_work + QLatin1Char('/') + UnitWorkFiles::CJ, m_materials)
            || !grid::GridFile::load(m_work + QLatin1Char('/') + UnitWorkFiles::FB, m_sheet))
            std::abort();
    }
    grid::GridModel& materials() override { return m_materials; }
    grid::GridModel& sheet() override { return m_sheet; }
    QString workFolder() const override { return m_work; }
    void repriceMaterialRow(int row) override
    {
        namespace M = CJGridColumns;
        m_materials.setText(row, M::MarketAmount,
                            analysis::prices::priceText(analysis::prices::cellValue(m_materials.text(row, M::MarketPrice))
                                                        * analysis::prices::cellValue(m_materials.text(row, M::Quantity))));
    }
    void reprice() override {}
    bool save(QString*) override
    {
        if (!grid::GridFile::save(m_materials, m_work + QLatin1Char('/') + UnitWorkFiles::CJ)
            || !grid::GridFile::save(m_sheet, m_work + QLatin1Char('/') + UnitWorkFiles::FB))
            return false;
        return UnitWorkFile::pack({m_work, m_work + QStringLiteral(".MVQ")}, m_file, QStringLiteral("tag;")).ok();
    }
    void close() override { QDir(m_folder).removeRecursively(); }

private:
    QString m_file, m_folder, m_work;
    grid::GridModel m_materials, m_sheet;
};

void BM_OpenCloseFloor(benchmark::State& state)
{
    Project& p = benchproject::project();
    collectionDatabase();
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        for (const QString& f : p.files) {
            FileRoadWork w(f);
            if (!w.save(nullptr))
                std::abort();
            w.close();
        }
        g_openCloseFloor = t.nsecsElapsed() / 1e9;
    }
}

void BM_WriteBack(benchmark::State& state)
{
    Project& p = benchproject::project();
    db::Connection conn;
    conn.open(collectionDatabase());
    const analysis::prices::EditorOpener open = [](const QString& file, QString*) {
        return std::unique_ptr<analysis::prices::WriteBackEditor>(std::make_unique<FileRoadWork>(file));
    };
    double seconds = 0;
    int written = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        state.PauseTiming();
        // One material's price changed in every unit work.
        conn.execute(QStringLiteral("UPDATE h_Project_CLB SET Price_S=99.5, bYJ=-1 WHERE Code='10007'"));
        state.ResumeTiming();
        t.start();
        const analysis::prices::WriteBackResult result =
            analysis::prices::SaveCJ(conn, p.projectFolder, kEveryUnitWork, grid::GridModel(), open);
        seconds = t.nsecsElapsed() / 1e9;
        written = result.written;
        if (!result.problems.isEmpty())
            std::abort();
    }
    state.counters["written"] = written;
    if (g_openCloseFloor > 0)
        state.counters["x_floor"] = seconds / g_openCloseFloor;
}

}  // namespace

BENCHMARK(BM_BuildFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildCollection)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_StationFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAndImport)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ScanFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoldList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCloseFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteBack)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

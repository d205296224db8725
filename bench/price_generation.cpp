// The regional price generator over a generated norm system: 27,000 norms and 3,000 conversions
// (30,000 items) in 30 chapters with ten lines each (300,000 lines), 20,000 resources among them
// 2,000 mixes and 2,000 machine shifts with their compositions, 20 composite materials, priced in
// two regions of one price table. Every option is ticked (原价目表清零 too) and the prompt's
// answers are scripted as 全部; each case is one region's whole sequence of steps, with the time of
// each step as a counter (ms_<step>, the loadings summed).
//
// The floor, in the same run: the same rows read (the resources with the region's prices, the
// compositions, the composites' norms, every item with its lines and its stored price row) and
// rolled up in memory with the same roll-ups, nothing written. x_floor is the processor time of
// the region's run over the floor's.
//
//   bench_price_generation --benchmark_min_time=1
#include "BenchFloors.h"
#include "editor/pricing/modManagerDE.h"
#include "libraries/data/CompositionPrice.h"
#include "libraries/norm/PriceGeneration.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <unordered_map>
#include <vector>

namespace {

// Times a region's price generation over one generated database and sets it against the cheapest
// way of doing the same reading and arithmetic. sys() builds the database on first use,
// everything() turns that system's chapters into options, and BM_RegionPriceTables drives the
// generator through the steps it is given, with a commit after each. floorOfRegion() then runs on
// the same connection, after the generator's loop, so it reads the tables as the generator left
// them. The cases share this database, so a later case starts from what an earlier one committed.
constexpr int kResources = 20000;
constexpr int kMixes = 2000;
constexpr int kMachines = 2000;
constexpr int kChapters = 30;
constexpr int kNormsPerChapter = 900;
constexpr int kConversionsPerChapter = 100;
constexpr int kLines = 10;
constexpr int kComposites = 20;
// Resource IDs: 1 labour, 2 the annual working shifts, mixes and machines, then materials.
constexpr int kLabour = 1;
constexpr int kShifts = 2;
// The ID ranges follow from the counts: mixes are 3 to 2002, machines 2003 to 4002, materials 4003
// to 20000. Changing a count moves the later ranges, and kResources must stay above kFirstMaterial
// for material() to have something to pick.
constexpr int kFirstMix = 3;
constexpr int kFirstMachine = kFirstMix + kMixes;
constexpr int kFirstMaterial = kFirstMachine + kMachines;

// What the cases share. dir owns the folder that holds the database file, so it has to live as
// long as the connection in norm.
struct System {
    QTemporaryDir dir;
    db::Connection norm;
    normlib::GenerationSettings settings;
    std::vector<normlib::GenerationChapter> chapters;
};

// Maps a running number onto the material IDs, wrapping at the end: material(0) is 4003,
// material(15997) is 20000 and material(15998) is 4003 again. k must not be negative, as the
// remainder would then be negative too and the ID would fall among the machines.
int material(int k)
{
    return kFirstMaterial + k % (kResources - kFirstMaterial + 1);
}

// Builds the system at the first call and returns the same object from then on. It is held by a
// static pointer and not deleted, so references to it stay valid until the process ends.
System& sys()
{
    static System* s = [] {
        auto* l = new System;
        l->norm.open(l->dir.filePath(QStringLiteral("HJ.mdb")), {}, db::Connection::OpenMode::CreateIfMissing);
        // D_CJDJSD and D_DMDJSD hold the prices of both regions, told apart by CoreCode. Their
        // indexes are not unique, so the loops below must insert one row for each ID and region
        // themselves.
        l->norm.executeScript(QStringLiteral(
            "CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, SysCode INTEGER, Name TEXT, Price REAL, Kind TEXT, GLCode INTEGER DEFAULT 0,"
            " BaseNum REAL DEFAULT 0);"
            "CREATE TABLE D_CJDJSD (MateID INTEGER, CoreCode TEXT, CorePrice REAL);"
            "CREATE INDEX D_CJDJSD_Key ON D_CJDJSD (MateID, CoreCode);"
            "CREATE TABLE D_CJPB (MixMateID INTEGER, MateID INTEGER, Number REAL);"
            "CREATE INDEX D_CJPB_Mix ON D_CJPB (MixMateID);"
            "CREATE TABLE D_CJJX (MixMateID INTEGER, MateID INTEGER, Number REAL);"
            "CREATE INDEX D_CJJX_Mix ON D_CJJX (MixMateID);"
            "CREATE TABLE D_FHCJ (ID INTEGER PRIMARY KEY, FHMateID INTEGER, MateID INTEGER, DMID INTEGER, UnitBase INTEGER);"
            "CREATE TABLE D_DM (ID INTEGER PRIMARY KEY, DECode TEXT, TomeCode INTEGER, ChartCode INTEGER, NuchaCode INTEGER,"
            " HSCode INTEGER, GLDMID INTEGER, JF INTEGER);"
            "CREATE INDEX D_DM_Codes ON D_DM (TomeCode, ChartCode, NuchaCode, HSCode);"
            "CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL);"
            "CREATE INDEX D_DS_DMID ON D_DS (DMID);"
            "CREATE TABLE D_DMDJSD (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL, MachPrice REAL,"
            " JFPrice REAL);"
            "CREATE INDEX D_DMDJSD_Key ON D_DMDJSD (DMID, CoreCode);"));
        // One transaction spans about 468,000 inserts, 300,000 of them norm lines, so that they
        // are not committed one by one.
        db::Transaction t(l->norm);
        const char* regions[2] = {"JN", "QD"};
        for (int id = 1; id <= kResources; ++id) {
            // The order of the tests matters: IDs 1 and 2 are also below kFirstMachine and would
            // become "BA" if they were not picked out first.
            const QString kind = id == kLabour                ? QStringLiteral("AA")
                                 : id == kShifts              ? QStringLiteral("TB")
                                 : id < kFirstMachine         ? QStringLiteral("BA")
                                 : id < kFirstMaterial        ? QStringLiteral("AD")
                                                              : QStringLiteral("AC");
            l->norm.execute(QStringLiteral("INSERT INTO D_CJ (ID, SysCode, Name, Price, Kind) VALUES (?, ?, ?, ?, ?)"),
                            {id, 10000 + id, QStringLiteral("材料%1").arg(id), 1.0 + id % 97, kind});
            // The factor r + 3 gives the regions different prices within 2 to 90: resource 10
            // costs 2 + 30 = 32 in JN and 2 + 40 = 42 in QD.
            for (int r = 0; r < 2; ++r)
                l->norm.execute(QStringLiteral("INSERT INTO D_CJDJSD VALUES (?, ?, ?)"),
                                {id, QString::fromLatin1(regions[r]), 2.0 + (id * (r + 3)) % 89});
        }
        // Three neighbouring materials for each mix: mix 4 (m = 1) gets 4006, 4007 and 4008 with
        // 0.3, 1.3 and 2.3. The largest argument is 5999, so material() does not wrap here.
        for (int m = 0; m < kMixes; ++m)
            for (int k = 0; k < 3; ++k)
                l->norm.execute(QStringLiteral("INSERT INTO D_CJPB VALUES (?, ?, ?)"), {kFirstMix + m, material(m * 3 + k), 0.3 + k});
        for (int m = 0; m < kMachines; ++m) {
            l->norm.execute(QStringLiteral("INSERT INTO D_CJJX VALUES (?, ?, 2)"), {kFirstMachine + m, kLabour});
            // The line for resource 2 varies from 150 to 249 between machines, so it is not zero
            // for any of them.
            l->norm.execute(QStringLiteral("INSERT INTO D_CJJX VALUES (?, ?, ?)"), {kFirstMachine + m, kShifts, 150 + m % 100});
            for (int k = 0; k < 4; ++k)
                l->norm.execute(QStringLiteral("INSERT INTO D_CJJX VALUES (?, ?, ?)"), {kFirstMachine + m, material(m * 4 + k), 1.5 + k});
        }
        // Norms and conversions draw from one running number. In chapter 1 the first norm is 1 and
        // its conversion 2, the hundredth pair is 199 and 200, and the norms without a conversion
        // take 201 to 1000.
        int id = 0;
        for (int c = 1; c <= kChapters; ++c) {
            for (int n = 1; n <= kNormsPerChapter; ++n) {
                const int base = ++id;
                // A norm has HSCode 0 and GLDMID 0; the floor later tells norms from conversions
                // by that zero.
                l->norm.execute(QStringLiteral("INSERT INTO D_DM VALUES (?, ?, 1, ?, ?, 0, 0, 0)"),
                                {base, QStringLiteral("1-%1-%2").arg(c).arg(n), c, n});
                // For norm 1 the lines are labour 1, machine 2004, mix 4 and materials 4013 to
                // 4019, with quantities rising from 0.1 to 1.0.
                for (int k = 0; k < kLines; ++k) {
                    // Labour, a machine, a mix, and materials.
                    const int mate = k == 0 ? kLabour : k == 1 ? kFirstMachine + base % kMachines
                                                      : k == 2 ? kFirstMix + base % kMixes : material(base * 7 + k);
                    l->norm.execute(QStringLiteral("INSERT INTO D_DS VALUES (?, ?, 1, ?)"), {base, mate, 0.1 * (k + 1)});
                }
                // The first 100 norms of a chapter get one conversion each, which brings the
                // chapter to 1,000 items.
                if (n <= kConversionsPerChapter) {
                    const int conversion = ++id;
                    // The conversion repeats its norm's chapter and number with HSCode 1, so it
                    // sorts right behind the norm, and GLDMID holds the norm's ID.
                    l->norm.execute(QStringLiteral("INSERT INTO D_DM VALUES (?, ?, 1, ?, ?, 1, ?, 0)"),
                                    {conversion, QStringLiteral("1-%1-%2-1").arg(c).arg(n), c, n, base});
                    // The base lines' copies and a labour coefficient: ten lines in all.
                    for (int k = 0; k < kLines - 1; ++k) {
                        // This choice must stay the same as the one for the norm's lines above, or
                        // the conversion would no longer carry copies of them.
                        const int mate = k == 0 ? kLabour : k == 1 ? kFirstMachine + base % kMachines
                                                          : k == 2 ? kFirstMix + base % kMixes : material(base * 7 + k);
                        l->norm.execute(QStringLiteral("INSERT INTO D_DS VALUES (?, ?, 1, ?)"), {conversion, mate, 0.1 * (k + 1)});
                    }
                    // MateID -1 names no resource; the row carries only the factor 1.2. Code that
                    // looks resources up by MateID has to test for it first.
                    l->norm.execute(QStringLiteral("INSERT INTO D_DS VALUES (?, -1, 1, 1.2)"), {conversion});
                }
            }
            // The tome and chart numbers must equal the TomeCode and ChartCode stored above, since
            // the floor selects a chapter's items by them.
            l->chapters.push_back({QStringLiteral("[1-%1]  第%1章").arg(c), 1, c});
        }
        // id is now 30,000, the last item number. Each item gets a price row in both regions, so
        // the generator finds stored prices from its first run on.
        for (int item = 1; item <= id; ++item)
            for (const char* region : regions)
                l->norm.execute(QStringLiteral("INSERT INTO D_DMDJSD VALUES (?, ?, 1, 1, 0, 0, 0)"), {item, QString::fromLatin1(region)});
        // The composites are the first materials, 4003 to 4022, so the first mixes and machines
        // contain them as well. Their items are 1, 38, 75 and so on up to 704, all in chapter 1.
        for (int c = 0; c < kComposites; ++c)
            l->norm.execute(QStringLiteral("INSERT INTO D_FHCJ (FHMateID, MateID, DMID, UnitBase) VALUES (?, 0, ?, 10)"),
                            {kFirstMaterial + c, 1 + c * 37});
        t.commit();
        l->settings.totalKind = 1;
        l->settings.chartCode = 1;
        l->settings.pbhs = 1;
        l->settings.fhcj = 1;
        return l;
    }();
    return *s;
}

// The benchmark argument is the index into this array. The codes JN and QD must match those sys()
// writes, as price rows are found by them.
const normlib::GenerationRegion kRegions[2] = {{QStringLiteral("济南"), QStringLiteral("JN"), QStringLiteral("SD")},
                                               {QStringLiteral("青岛"), QStringLiteral("QD"), QStringLiteral("SD")}};

// Ticks the options and takes the chapters from sys(), so calling it also builds the database if
// that has not happened yet.
normlib::GenerationOptions everything()
{
    normlib::GenerationOptions o;
    o.clearMode = true;
    o.mixes = o.machines = o.norms = o.conversions = true;
    o.chapters = sys().chapters;
    return o;
}

// The floor of one region: the same rows read and rolled up in memory.
long long floorOfRegion(System& s, const normlib::GenerationRegion& region)
{
    // Collects a little of each result, so that the reads and roll-ups have a visible use and
    // can't be optimised away. The sum has no meaning as a price.
    long long n = 0;
    // Indexed directly by resource ID, with slot 0 unused, which makes a price lookup an array
    // access instead of a query.
    std::vector<normlib::RegionPriceEntry> table(kResources + 1);
    for (db::Recordset rs = s.norm.query(QStringLiteral("SELECT D_CJ.ID, D_CJ.Price, D_CJ.Kind, T.CorePrice FROM D_CJ LEFT JOIN "
                                                        "(SELECT MateID, CorePrice FROM D_CJDJSD WHERE CoreCode=?) AS T "
                                                        "ON D_CJ.ID=T.MateID ORDER BY D_CJ.ID"),
                                         {region.coreCode});
         !rs.eof(); rs.moveNext())
        table[size_t(rs.integer(0))] = {rs.number(1), rs.number(3), rs.text(2)};
    // An ID outside the table, such as -1, yields 0 and does not index the vector.
    const auto priceOf = [&](qint64 id) { return id >= 1 && id <= kResources ? table[size_t(id)].corePrice : 0.0; };
    // Mixes and machines with their stored prices, and their compositions.
    for (const char* kind : {"BA", "AD"}) {
        // The compositions are read whole and grouped by owner before the owners are walked, so
        // there is no query for each mix or machine.
        std::unordered_map<qint64, std::vector<normlib::CompositionLine>> parts;
        const QString composition = QString::fromLatin1(kind) == QLatin1String("BA") ? QStringLiteral("D_CJPB") : QStringLiteral("D_CJJX");
        for (db::Recordset rs = s.norm.query(QStringLiteral("SELECT MixMateID, MateID, Number FROM %1").arg(composition)); !rs.eof();
             rs.moveNext())
            parts[rs.integer(0)].push_back({table[size_t(rs.integer(1))].kind, priceOf(rs.integer(1)), rs.number(2)});
        // The left join keeps a resource that has no price row in this region. An owner without
        // composition lines gets an empty list from parts[], and a roll-up without a result counts
        // as 0.
        for (db::Recordset rs = s.norm.query(QStringLiteral("SELECT D_CJ.ID, T.CorePrice FROM D_CJ LEFT JOIN (SELECT MateID, CorePrice "
                                                            "FROM D_CJDJSD WHERE CoreCode=?) AS T ON D_CJ.ID=T.MateID WHERE D_CJ.Kind=?"),
                                             {region.coreCode, QString::fromLatin1(kind)});
             !rs.eof(); rs.moveNext())
            n += qint64(normlib::MachineShiftPrice(parts[rs.integer(0)]).value_or(0) + rs.number(1));
    }
    // Every item of the chapters with its lines and its stored price, each read in one query a
    // chapter, and rolled up.
    for (const normlib::GenerationChapter& c : s.chapters) {
        std::vector<std::pair<qint64, qint64>> items;
        for (db::Recordset rs = s.norm.query(QStringLiteral("SELECT ID, GLDMID FROM D_DM WHERE TomeCode=? AND ChartCode=? "
                                                            "ORDER BY NuchaCode, HSCode"),
                                             {c.tome, c.chart});
             !rs.eof(); rs.moveNext())
            items.emplace_back(rs.integer(0), rs.integer(1));
        // Lines are grouped by item ID, so one pass over the chapter's rows serves all its items
        // whatever order the rows arrive in.
        std::unordered_map<qint64, std::vector<modManagerDE::DSLine>> lines;
        for (db::Recordset rs = s.norm.query(QStringLiteral("SELECT D_DS.DMID, D_DS.MateID, D_DS.Number FROM D_DS INNER JOIN D_DM "
                                                            "ON D_DS.DMID=D_DM.ID WHERE D_DM.TomeCode=? AND D_DM.ChartCode=? "
                                                            "AND D_DS.MateType<>4"),
                                             {c.tome, c.chart});
             !rs.eof(); rs.moveNext()) {
            modManagerDE::DSLine l;
            l.MateID = qint32(rs.integer(1));
            l.Number = rs.number(2);
            // A coefficient line keeps its number but gets no prices or kind; without this test -1
            // would be used as an index into table.
            if (l.MateID > 0) {
                l.RegionPrice = priceOf(l.MateID);
                l.BasePrice = table[size_t(l.MateID)].price;
                l.Kind = table[size_t(l.MateID)].kind;
            }
            lines[rs.integer(0)].push_back(std::move(l));
        }
        for (db::Recordset rs = s.norm.query(QStringLiteral("SELECT D_DMDJSD.CorePrice FROM D_DMDJSD INNER JOIN D_DM ON "
                                                            "D_DMDJSD.DMID=D_DM.ID WHERE D_DM.TomeCode=? AND D_DM.ChartCode=? "
                                                            "AND D_DMDJSD.CoreCode=?"),
                                             {c.tome, c.chart, region.coreCode});
             !rs.eof(); rs.moveNext())
            n += qint64(rs.number(0));
        // baseId only selects the roll-up. A conversion is totalled from its own stored lines, so
        // the base norm's lines are not fetched for it. For a norm the range 1 to own.size()
        // covers all its lines.
        for (const auto& [id, baseId] : items) {
            const std::vector<modManagerDE::DSLine>& own = lines[id];
            modManagerDE::DEPriceTotals t;
            if (baseId == 0)
                modManagerDE::TotalDEPrice(t, own, 1, qint32(own.size()), 0, QString());
            else
                modManagerDE::TotalStoredHSPrice(t, own, 1, QString(), 0);
            n += qint64(t.RegionalTotal);
        }
    }
    return n;
}

void BM_RegionPriceTables(benchmark::State& state)
{
    System& s = sys();
    const normlib::GenerationRegion& region = kRegions[state.range(0)];
    const normlib::GenerationOptions options = everything();
    normlib::GenerationHooks hooks;
    int prompts = 0;
    // Answers at once, so the run does not wait for anyone. The count is kept outside the loop and
    // adds up over all iterations.
    hooks.ask = [&](const QString&, const QString&) {
        ++prompts;
        return normlib::PriceAnswer::All;
    };
    // Keyed by step and summed over the iterations, then divided by runs at the end.
    std::map<normlib::ProduceStep, double> steps;
    double ms = 0;
    long long runs = 0;
    long long written = 0;
    const benchfloors::PeakMemory memory;
    for (auto _ : state) {
        // A fresh generator for each iteration, so no state held in the object carries over; what
        // was committed to the database does. Building it lies before start and stays out of ms.
        normlib::PriceGenerator g(s.norm, s.settings, hooks);
        g.setOptions(options);
        const double start = benchfloors::threadCpuMs();
        // ProduceSteps decides which steps run and in what order; the switch only hands each one
        // to its method.
        for (const normlib::ProduceStep step : normlib::ProduceSteps(options, s.settings)) {
            const double at = benchfloors::threadCpuMs();
            switch (step) {
            case normlib::ProduceStep::Load: g.InitCJDJ(region); break;
            case normlib::ProduceStep::Mixes: g.ProducePBDJ(region); break;
            case normlib::ProduceStep::Composites: g.ProduceFHDJ(region); break;
            case normlib::ProduceStep::Machines: g.ProduceJXDJ(region); break;
            case normlib::ProduceStep::Norms: g.ProduceDEDJ(region); break;
            case normlib::ProduceStep::Conversions: g.ProduceHSDJ(region); break;
            }
            // The commit comes before the clock is read again, so a step's time includes making
            // its writes permanent.
            g.commit();
            // Adding instead of assigning lets a step that occurs more than once in the sequence,
            // as loading may, end up in one counter.
            steps[step] += benchfloors::threadCpuMs() - at;
        }
        ms += benchfloors::threadCpuMs() - start;
        written = g.written();
        ++runs;
    }
    benchfloors::StepCost work;
    work.ms = runs > 0 ? ms / double(runs) : 0;
    // VmHWM is the process's peak memory and does not fall when memory is freed, so it has to be
    // read before the floor runs and allocates its own tables.
    work.growthMB = benchfloors::statusMegabytes("VmHWM") - memory.start;
    const benchfloors::StepCost floor = benchfloors::measureFloor([&] { benchmark::DoNotOptimize(floorOfRegion(s, region)); }, 3);
    benchfloors::reportAgainstFloor(state, work, floor);
    // Indexed by the numeric value of ProduceStep, so the names must stay in the order of its
    // enumerators; a new step needs a name here too.
    const char* names[] = {"ms_load", "ms_mixes", "ms_composites", "ms_machines", "ms_norms", "ms_conversions"};
    for (const auto& [step, total] : steps)
        state.counters[names[int(step)]] = runs > 0 ? total / double(runs) : 0;
    // This is the last iteration's count, while prompts below is the total over all iterations.
    state.counters["rows_written"] = double(written);
    state.counters["prompts"] = prompts;
    state.SetLabel(region.name.toStdString());
}

}  // namespace

// Arguments 0 and 1 are the two entries of kRegions; any other would read past the array. The
// iteration count is fixed at two, so the second iteration reprices what the first one wrote.
BENCHMARK(BM_RegionPriceTables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// Written out instead of using the library's macro, so that the Qt application object exists
// before a case runs. As sys() works on first use, the database is opened after that point as
// well.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

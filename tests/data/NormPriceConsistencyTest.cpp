// The shipped norm-system database HJ.mdb must price itself: every norm's stored prices, in every
// price table and for every region or base-price generation in it, are the roll-up of its
// consumption lines at that table's resource prices, and every composed resource (mix, machine
// shift) is priced from its composition. The roll-up here is written independently of the
// pricing engine, from the same rules, and is itself checked on the rules' worked examples.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// ------------------------------------------------------------------ the pricing rules

// Money rounding: 0.005001 away from zero, then cut to cents.
double round2(double x)
{
    // The extra 0.000001 lifts a half cent whose binary value falls a hair short: 2.3449995
    // becomes 2.3500005 and is cut to 2.35. Zero takes the negative branch and comes out as -0.0,
    // which still compares equal to 0.
    x = x > 0 ? x + 0.005001 : x - 0.005001;
    // Truncation cuts towards zero, so the sign-dependent shift above makes negative amounts
    // mirror positive ones.
    return std::trunc(x * 100) / 100;
}

// Compares money amounts held as doubles: floating-point noise passes, a difference of a whole
// cent does not.
bool sameCent(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}

// In these kinds the first letter is the part that receives the amount (R labour, C material, J
// machine) and the second the part it is taken on, with Z for all three together. RZ is not in the
// set, so such a line counts as ordinary material at number × price.
const std::set<std::string> kPercentKinds = {"CC", "CJ", "CR", "CZ", "RR", "RC", "RJ", "JC", "JR", "JJ", "JZ"};

// One priced line, the common input of the three pricing functions below.
struct Line {
    long long mateId;
    std::string kind;  // CJKindCode or percentage kind; empty on coefficient rows
    // The meaning depends on the row: a quantity for resources, a percentage for the percentage
    // kinds, the annual shifts for "TB" in a machine shift, and the coefficient itself for mateId
    // -1 to -3.
    double number;
    double price;      // the price of the table being checked
};

struct Parts {
    double total = 0, labour = 0, material = 0, machine = 0;
};

// The norm unit-price roll-up, regional side: "AA" labour, "AD" machine, percentage kinds set
// aside, every other kind material; lines -1/-2/-3 carry coefficients that scale their part when
// above 0; percentages are taken on the scaled sums; each part rounded, total = sum of the parts.
// A stored conversion item (`conversion`) is rolled up as a conversion is priced: its coefficients
// (1 without a line, 0 included) scale the quantity of each line of their part before its amount
// is taken, percentage lines unscaled, and the parts are not scaled again.
Parts rollUp(const std::vector<Line>& lines, bool roundEach, bool conversion = false)
{
    // For a norm 0 means "no coefficient", since only values above 0 are applied. A conversion
    // multiplies by its coefficients unconditionally, so there the neutral start has to be 1.
    double coe[3] = {0, 0, 0};
    if (conversion)
        coe[0] = coe[1] = coe[2] = 1;
    // Coefficients are collected in a pass of their own because a conversion needs them before its
    // first amount, wherever their rows stand in the list. If a part has two coefficient rows, the
    // later one wins.
    for (const Line& l : lines)
        if (l.mateId <= -1 && l.mateId >= -3)
            coe[-l.mateId - 1] = l.number;
    double r = 0, c = 0, j = 0;
    // Percentage lines wait here until the part sums are complete. The pointers refer into
    // `lines`, which stays unchanged for the whole call.
    std::vector<const Line*> percent;
    // Coefficient rows run through this loop too. Their empty kind lands in the material branch,
    // so they must carry price 0 to add nothing.
    for (const Line& l : lines) {
        double number = l.number;
        // A percentage line keeps its number because its base already consists of scaled amounts;
        // scaling it as well would apply the coefficient twice.
        if (conversion && !kPercentKinds.count(l.kind))
            number *= l.kind == "AA" ? coe[0] : l.kind == "AD" ? coe[2] : coe[1];
        double a = number * l.price;
        // Rounding here can move the result by cents against rounding the sum alone, so the flag
        // has to match the setting of the system being checked.
        if (roundEach)
            a = round2(a);
        if (l.kind == "AA")
            r += a;
        else if (l.kind == "AD")
            j += a;
        else if (kPercentKinds.count(l.kind))
            percent.push_back(&l);
        else
            c += a;
    }
    // A norm's coefficient scales the finished sum of its part, after any rounding of the single
    // lines. A value of 0 or below leaves the part as it is.
    if (!conversion) {
        if (coe[0] > 0) r *= coe[0];
        if (coe[1] > 0) c *= coe[1];
        if (coe[2] > 0) j *= coe[2];
    }
    // Percentage amounts gather apart from r, c and j so that each line sees the same bases. Two
    // CC lines of 10 on a material sum of 30 add 3 each and give 36, not 36.3.
    double addR = 0, addC = 0, addJ = 0;
    for (const Line* l : percent) {
        // Indexing both letters is in range because only kinds from kPercentKinds, all two letters
        // long, were put on the list.
        const char of = l->kind[1];
        // Any letter other than R, C or J, in practice Z, takes the whole: CZ 2 on 100 + 30 + 50
        // adds 3.6 to material.
        const double base = of == 'R' ? r : of == 'C' ? c : of == 'J' ? j : r + c + j;
        const double amount = base * l->number / 100;
        (l->kind[0] == 'R' ? addR : l->kind[0] == 'C' ? addC : addJ) += amount;
    }
    Parts p;
    p.labour = round2(r + addR);
    p.material = round2(c + addC);
    p.machine = round2(j + addJ);
    // The total adds the rounded parts and can differ from the rounded overall sum: three parts of
    // 1.004 give 3.00, while 3.012 would round to 3.01.
    p.total = p.labour + p.material + p.machine;
    return p;
}

// A mix: the rounded sum of its component amounts.
double mixPrice(const std::vector<Line>& components, bool roundEach)
{
    // The sum is rounded at the end in either mode; roundEach only decides whether the component
    // amounts are cut to cents first.
    double sum = 0;
    for (const Line& l : components)
        sum += roundEach ? round2(l.number * l.price) : l.number * l.price;
    return round2(sum);
}

// A machine shift: its other components plus the labour scaled to 250 working shifts a year.
double machinePrice(const std::vector<Line>& components, bool roundEach)
{
    // Labour and annual shifts are set aside while the other components add up, so the order of
    // the lines does not matter. There is one slot for each, and a second AA or TB line would
    // replace the first.
    double sum = 0, labourPrice = 0, labourQty = 0, shifts = 0;
    for (const Line& l : components) {
        if (l.kind == "AA") {
            labourPrice = l.price;
            labourQty = l.number;
        } else if (l.kind == "TB") {
            // Only the number of the TB line counts. Its price is ignored and it adds nothing to
            // the sum.
            shifts = l.number;
        } else {
            sum += roundEach ? round2(l.number * l.price) : l.number * l.price;
        }
    }
    // Without annual shifts the labour factor would divide by zero. The result is then the sum of
    // the other components, with no labour and no final rounding.
    if (shifts == 0)
        return sum;
    // The factor equals 250 / shifts. With 200 shifts it is 50 / 200 + 1 = 1.25, so labour of
    // 80.00 × 2 counts as 200.00. This amount is rounded whatever roundEach says.
    const double labour = round2(((250 - shifts) / shifts + 1) * (labourPrice * labourQty));
    return round2(sum + labour);
}

TEST(NormRollUpRules, WorkedExamples)
{
    // The base of the cases: labour 2 × 50 = 100, material 3 × 10 = 30, machine 0.5 × 100 = 50.
    // Each case appends its extra lines to these.
    const std::vector<Line> plain = {{1, "AA", 2, 50}, {2, "AB", 3, 10}, {3, "AD", 0.5, 100}};
    struct Case {
        const char* what;
        std::vector<Line> extra;
        bool roundEach;
        double labour, material, machine, total;
    };
    // The JJ case fixes the order of steps: the machine part is first doubled from 50 to 100, then
    // 10 % of that is added, giving 110; a percentage on the unscaled 50 would give 105.
    const std::vector<Case> cases = {
        {"plain lines", {}, false, 100, 30, 50, 180},
        {"labour coefficient 1.1", {{-1, "", 1.1, 0}}, false, 110, 30, 50, 190},
        {"coefficient 0 leaves the part", {{-1, "", 0, 0}}, false, 100, 30, 50, 180},
        {"negative coefficient leaves the part", {{-1, "", -1, 0}}, false, 100, 30, 50, 180},
        {"CZ 2 % of the whole", {{9, "CZ", 2, 0}}, false, 100, 33.6, 50, 183.6},
        {"two CC lines do not build on each other", {{9, "CC", 10, 0}, {10, "CC", 10, 0}}, false, 100, 36, 50, 186},
        {"RZ is no percentage kind", {{9, "RZ", 1, 5}}, false, 100, 35, 50, 185},
        {"JJ after the machine coefficient", {{-3, "", 2, 0}, {9, "JJ", 10, 0}}, false, 100, 30, 110, 240},
    };
    for (const Case& c : cases) {
        std::vector<Line> lines = plain;
        lines.insert(lines.end(), c.extra.begin(), c.extra.end());
        // The conversion flag keeps its default, so these cases cover only the rules for ordinary
        // norms.
        const Parts p = rollUp(lines, c.roundEach);
        EXPECT_TRUE(sameCent(p.labour, c.labour)) << c.what << ": labour " << p.labour;
        EXPECT_TRUE(sameCent(p.material, c.material)) << c.what << ": material " << p.material;
        EXPECT_TRUE(sameCent(p.machine, c.machine)) << c.what << ": machine " << p.machine;
        EXPECT_TRUE(sameCent(p.total, c.total)) << c.what << ": total " << p.total;
    }
    // A norm without lines prices to zero in every part.
    EXPECT_DOUBLE_EQ(rollUp({}, true).total, 0);
    // three lines of 0.3335 × 10.00: rounded one by one 3 × 3.34 = 10.02, summed first 10.005 → 10.01
    const std::vector<Line> small = {{2, "AC", 0.3335, 10}, {3, "AC", 0.3335, 10}, {4, "AC", 0.3335, 10}};
    EXPECT_DOUBLE_EQ(rollUp(small, true).material, 10.02);
    EXPECT_DOUBLE_EQ(rollUp(small, false).material, 10.01);
    // A conversion's coefficient scales each line first: 3 × round2(0.3335 × 1.5 × 10.00) = 3 × 5.00
    // where a norm's scales the rounded part, 10.02 × 1.5 = 15.03; a coefficient of 0 empties its part.
    std::vector<Line> scaled = small;
    // The coefficient row comes last on purpose of the input order: it must still act on the three
    // lines before it. Its price of 0 keeps it out of the material sum.
    scaled.push_back({-2, "", 1.5, 0});
    EXPECT_DOUBLE_EQ(rollUp(scaled, true, true).material, 15.00);
    EXPECT_DOUBLE_EQ(rollUp(scaled, true).material, 15.03);
    // Changes the coefficient row just appended. For an ordinary norm the same 0 would leave the
    // part unscaled.
    scaled.back().number = 0;
    EXPECT_DOUBLE_EQ(rollUp(scaled, true, true).material, 0);
}

TEST(NormRollUpRules, MoneyRoundingAndComposedResources)
{
    EXPECT_DOUBLE_EQ(round2(2.345), 2.35);
    EXPECT_DOUBLE_EQ(round2(-2.345), -2.35);
    EXPECT_DOUBLE_EQ(round2(6.675), 6.68);
    EXPECT_DOUBLE_EQ(round2(0), 0);

    // machine shift: other lines 35.50 and 12.25, labour 80.00 × 2, 200 shifts a year
    std::vector<Line> machine = {{5, "AC", 1, 35.5}, {6, "AC", 1, 12.25}, {7, "AA", 2, 80}, {8, "TB", 200, 0}};
    // 35.50 + 12.25 = 47.75 for the other lines, plus 160.00 × 1.25 = 200.00 for labour.
    EXPECT_DOUBLE_EQ(machinePrice(machine, true), 247.75);
    // Index 3 is the TB line. At 250 shifts the factor is exactly 1, so labour counts at its plain
    // 160.00.
    machine[3].number = 250;
    EXPECT_DOUBLE_EQ(machinePrice(machine, true), 207.75);
    machine.pop_back();  // no annual shifts: no labour part, unrounded sum
    EXPECT_DOUBLE_EQ(machinePrice(machine, false), 47.75);

    // The products are 172.02, 60.71 and 0.98, already whole cents, so the mix comes to 233.71.
    EXPECT_DOUBLE_EQ(mixPrice({{1, "AC", 0.366, 470}, {2, "AC", 0.467, 130}, {3, "AC", 0.175, 5.6}}, true),
                     round2(172.02 + 60.71 + 0.98));
}

// ------------------------------------------------------------------ reading the database

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

// Statements have to be finalized before their connection is closed, otherwise sqlite3_close
// refuses with SQLITE_BUSY. Here each Query is a local variable and the connections are fixture
// members, so the statements go first.
struct StmtCloser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

// A forward-only cursor over one SQL statement. Columns count from 0 and may be read only after
// next() has returned true.
class Query {
public:
    Query(sqlite3* db, const std::string& sql)
    {
        sqlite3_stmt* s = nullptr;
        // The message is copied at once, because the text SQLite returns belongs to the connection
        // and later calls on it may overwrite it.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            error_ = sqlite3_errmsg(db);
        stmt_.reset(s);
    }
    bool ok() const { return stmt_ != nullptr; }
    const std::string& error() const { return error_; }
    // False means the end of the rows, but also a statement that did not prepare or a step that
    // failed. Tests that need rows therefore also check ok() or a row count.
    bool next() { return stmt_ && sqlite3_step(stmt_.get()) == SQLITE_ROW; }
    bool isNull(int i) { return sqlite3_column_type(stmt_.get(), i) == SQLITE_NULL; }
    // SQLite converts on reading, so a NULL column comes back as 0 here and in real().
    long long integer(int i) { return sqlite3_column_int64(stmt_.get(), i); }
    double real(int i) { return sqlite3_column_double(stmt_.get(), i); }
    std::string text(int i)
    {
        // SQLite owns this buffer and may release it at the next step, so the text is returned as
        // a std::string copy. NULL becomes an empty string.
        const auto* t = sqlite3_column_text(stmt_.get(), i);
        return t ? reinterpret_cast<const char*>(t) : "";
    }

private:
    std::unique_ptr<sqlite3_stmt, StmtCloser> stmt_;
    std::string error_;
};

// Returns an empty handle on failure. Read-only mode also keeps SQLite from creating a new, empty
// database when the file is missing.
DbHandle openReadOnly(const std::filesystem::path& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it must still be
        // closed. Closing a null pointer does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    return DbHandle(db);
}

struct Resource {
    std::string kind;
    std::string name;
    // The price stored with the resource itself in D_CJ. Roll-ups take their prices from the
    // D_CJDJ tables instead; this one is only compared with the base generation.
    double basePrice = 0;
};

// A stored line before pricing, used for the consumption of norms as well as for compositions.
// priced() turns it into a Line.
struct DsLine {
    long long mateId;
    // 4 marks a main material, 3 a mix (kind BA), and 1 other resources and coefficient rows.
    // Composition lines have no such column and carry 0, so priced() never drops them.
    int mateType;
    double number;
};

struct Norm {
    long long id;
    std::string code;
    // hsCode is 0 for a base item and above 0 for a conversion, which selects the way rollUp
    // applies the coefficients.
    int tome, chart, nucha, hsCode;
    // The GLDMID of the row: the ID of the base item for a conversion, 0 for a base item.
    long long baseId;
    int kind;
    std::vector<DsLine> lines;
};

// price table suffix -> CoreCode -> MateID -> CorePrice
using PriceTables = std::map<std::string, std::map<std::string, std::map<long long, double>>>;

// Loads the norm system into maps once per test, since GoogleTest builds a new fixture for each.
// The tests then compare the maps with each other and query SQLite directly only for the stored
// norm prices and a few counts and joins.
class NormPriceConsistency : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* dir = std::getenv("MOFAN_REFDATA_DIR");
        // An unset or empty variable skips the test instead of failing it, and the test body does
        // not run. A failed ASSERT further down in SetUp also keeps the body from running.
        if (!dir || !*dir)
            GTEST_SKIP() << "MOFAN_REFDATA_DIR is not set";
        const std::filesystem::path sysData = std::filesystem::path(dir) / "SysData";
        db = openReadOnly(sysData / "HJ.mdb");
        ASSERT_TRUE(db) << "cannot open " << (sysData / "HJ.mdb");
        main = openReadOnly(sysData / "BillMain.mdb");
        ASSERT_TRUE(main) << "cannot open " << (sysData / "BillMain.mdb");

        // The rounding mode, the base code and the region table are settings of the system kept in
        // BillMain.mdb, so they have to be read before anything can be priced.
        Query sys(main.get(), "SELECT TotalKind, BaseCore, DQTabe FROM System WHERE DBName = 'HJ.mdb'");
        ASSERT_TRUE(sys.next()) << "BillMain.mdb has no System row for HJ.mdb " << sys.error();
        // TotalKind 1 means that each line amount is rounded before summing; any other value
        // rounds only the sums.
        roundEach = sys.integer(0) == 1;
        baseCore = sys.text(1);
        regionTable = sys.text(2);

        Query cj(db.get(), "SELECT ID, Kind, Name, Price FROM D_CJ");
        while (cj.next())
            resources[cj.integer(0)] = {cj.text(1), cj.text(2), cj.real(3)};
        // Guards the loops of the tests, which would pass without checking anything if no resource
        // had been read.
        ASSERT_FALSE(resources.empty());

        Query zc(db.get(), "SELECT ID, Kind FROM D_ZC");
        while (zc.next())
            mainMaterials[zc.integer(0)] = zc.text(1);

        Query dm(db.get(), "SELECT ID, DECode, TomeCode, ChartCode, NuchaCode, HSCode, GLDMID, Kind FROM D_DM");
        while (dm.next())
            norms[dm.integer(0)] = {dm.integer(0), dm.text(1), int(dm.integer(2)), int(dm.integer(3)),
                                    int(dm.integer(4)), int(dm.integer(5)), dm.integer(6), int(dm.integer(7)), {}};
        ASSERT_GE(norms.size(), 200u);

        // table order is the order of the consumption lines
        Query ds(db.get(), "SELECT DMID, MateID, MateType, Number FROM D_DS ORDER BY rowid");
        while (ds.next()) {
            // Norms must be loaded before this point. A line whose DMID matches none is remembered
            // rather than dropped, and the first fixture test fails on it.
            auto it = norms.find(ds.integer(0));
            if (it == norms.end()) {
                orphanLines.push_back(ds.integer(0));
                continue;
            }
            it->second.lines.push_back({ds.integer(1), int(ds.integer(2)), ds.real(3)});
        }

        loadCompositions("D_CJPB", mixes);
        loadCompositions("D_CJJX", machines);

        // The price tables are found by name in the database itself, so a further region table
        // with rows is checked without a change here. D_CJDJZ, for example, is stored under suffix
        // "Z".
        for (const std::string& suffix : suffixesOf("D_CJDJ")) {
            Query q(db.get(), "SELECT CoreCode, MateID, CorePrice FROM D_CJDJ" + suffix);
            while (q.next())
                resourcePrices[suffix][q.text(0)][q.integer(1)] = q.real(2);
        }
    }

    // the suffixes of the tables named prefix + suffix that hold rows
    std::vector<std::string> suffixesOf(const std::string& prefix)
    {
        std::vector<std::string> out;
        Query q(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (q.next()) {
            const std::string name = q.text(0);
            // The length test also excludes a table named exactly like the prefix, which would
            // yield an empty suffix.
            if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
                continue;
            // A table without rows is left out, so an empty price family does not count as a
            // missing set of prices.
            Query rows(db.get(), "SELECT count(*) FROM \"" + name + "\"");
            if (rows.next() && rows.integer(0) > 0)
                out.push_back(name.substr(prefix.size()));
        }
        return out;
    }

    void loadCompositions(const std::string& table, std::map<long long, std::vector<DsLine>>& into)
    {
        // Groups the rows by the resource they compose (MixMateID), so one map entry holds the
        // full composition of a mix or machine shift.
        Query q(db.get(), "SELECT MixMateID, MateID, Number FROM " + table + " ORDER BY rowid");
        while (q.next())
            into[q.integer(0)].push_back({q.integer(1), 0, q.real(2)});
    }

    // the resource lines of one composition or norm at the prices of one table and code
    std::vector<Line> priced(const std::vector<DsLine>& lines, const std::map<long long, double>& prices)
    {
        std::vector<Line> out;
        for (const DsLine& l : lines) {
            if (l.mateType == 4)
                continue;  // main materials stay out of the norm price
            // Coefficient rows name no resource. They pass with an empty kind and price 0, so
            // rollUp can read the number while their own amount stays 0.
            if (l.mateId <= 0) {
                out.push_back({l.mateId, "", l.number, 0});
                continue;
            }
            // An unknown resource gets an empty kind and a missing price counts as 0, so pricing
            // goes on. Other tests report such gaps by name.
            const auto res = resources.find(l.mateId);
            const auto price = prices.find(l.mateId);
            out.push_back({l.mateId, res == resources.end() ? "" : res->second.kind, l.number,
                           price == prices.end() ? 0 : price->second});
        }
        return out;
    }

    static std::string describe(const std::string& what, double stored, double computed)
    {
        std::ostringstream s;
        // The default of 6 significant digits would hide the cents: 12345.67 would print as
        // 12345.7.
        s.precision(12);
        s << what << ": stored " << stored << ", roll-up " << computed;
        return s.str();
    }

    DbHandle db, main;
    bool roundEach = true;
    std::string baseCore, regionTable;
    std::map<long long, Resource> resources;
    std::map<long long, std::string> mainMaterials;
    std::map<long long, Norm> norms;
    // The DMIDs of the consumption lines that belong to no norm, one entry per line.
    std::vector<long long> orphanLines;
    std::map<long long, std::vector<DsLine>> mixes, machines;
    PriceTables resourcePrices;
};

TEST_F(NormPriceConsistency, EveryConsumptionLineNamesAResource)
{
    EXPECT_TRUE(orphanLines.empty()) << orphanLines.size() << " consumption lines belong to no norm";
    // Counts every fault, while only the first 20 are printed. The final check on 0 then reports
    // the full number.
    int failures = 0;
    for (const auto& [id, norm] : norms) {
        EXPECT_FALSE(norm.lines.empty()) << norm.code << " has no consumption";
        for (const DsLine& l : norm.lines) {
            std::string fault;
            if (l.mateType == 4) {
                const auto zc = mainMaterials.find(l.mateId);
                if (zc == mainMaterials.end() || zc->second != "ZC")
                    fault = "main material " + std::to_string(l.mateId) + " is not a D_ZC row of kind ZC";
            } else if (l.mateId < 0) {
                // Coefficient rows are accepted only in conversions, only with IDs -1 to -3, and
                // only with MateType 1. An ID of 0 does not come here but is looked up as a
                // resource.
                if (norm.hsCode == 0 || l.mateId < -3 || l.mateType != 1)
                    fault = "coefficient row " + std::to_string(l.mateId) + " outside a conversion item";
            } else {
                // MateType 3 and kind BA must go together, and anything else must have type 1. A
                // type 2 on an ordinary resource passes the first comparison, since neither side
                // says mix, and is caught by the second.
                const auto res = resources.find(l.mateId);
                if (res == resources.end())
                    fault = "resource " + std::to_string(l.mateId) + " is not in D_CJ";
                else if ((l.mateType == 3) != (res->second.kind == "BA") || (l.mateType != 1 && l.mateType != 3))
                    fault = "MateType " + std::to_string(l.mateType) + " does not fit kind " + res->second.kind;
            }
            if (!fault.empty() && ++failures <= 20)
                ADD_FAILURE() << norm.code << ": " << fault;
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(NormPriceConsistency, CompositionsResolve)
{
    // This direction finds composed resources without a composition; the loop below finds
    // compositions with a wrong owner or wrong parts.
    for (const auto& [id, res] : resources) {
        if (res.kind == "BA") {
            EXPECT_TRUE(mixes.count(id)) << "mix " << res.name << " has no D_CJPB lines";
        }
        if (res.kind == "AD") {
            EXPECT_TRUE(machines.count(id)) << "machine shift " << res.name << " has no D_CJJX lines";
        }
    }
    for (const auto* table : {&mixes, &machines}) {
        // One loop serves both maps, and the address tells which one is at hand: mixes must belong
        // to BA resources, machine shifts to AD.
        const std::string wanted = table == &mixes ? "BA" : "AD";
        for (const auto& [owner, lines] : *table) {
            const auto res = resources.find(owner);
            // Has to be an ASSERT, because the lines below dereference the iterator.
            ASSERT_TRUE(res != resources.end()) << "composition of unknown resource " << owner;
            EXPECT_EQ(res->second.kind, wanted) << res->second.name;
            int annualShifts = 0;
            for (const DsLine& l : lines) {
                const auto part = resources.find(l.mateId);
                ASSERT_TRUE(part != resources.end()) << res->second.name << ": component " << l.mateId << " is not in D_CJ";
                // Compositions are one level deep. A composed price can therefore be worked out
                // from the plain resource prices of its table, without first pricing another
                // composition.
                EXPECT_NE(part->second.kind, "BA") << res->second.name << ": a composition holds another mix";
                EXPECT_NE(part->second.kind, "AD") << res->second.name << ": a composition holds a machine shift";
                annualShifts += part->second.kind == "TB";
                EXPECT_GT(l.number, 0) << res->second.name << ": component " << part->second.name;
            }
            // machinePrice needs exactly one such line: with none it leaves out the labour, with
            // two it would use only the last.
            if (wanted == "AD") {
                EXPECT_EQ(annualShifts, 1) << res->second.name << " needs one annual-shift (TB) line";
            }
        }
    }
}

TEST_F(NormPriceConsistency, ResourcePriceTablesAreCompleteAndComposedPricesFollowTheirCompositions)
{
    // The loops below run over whatever was loaded, so the base generation has to be demanded
    // explicitly.
    ASSERT_TRUE(resourcePrices.count("Z")) << "no base-price generation in D_CJDJZ";
    int failures = 0;
    for (const auto& [suffix, codes] : resourcePrices) {
        for (const auto& [code, prices] : codes) {
            for (const auto& [id, res] : resources)
                EXPECT_TRUE(prices.count(id)) << "D_CJDJ" << suffix << " " << code << " has no price of " << res.name;
            for (const auto* table : {&mixes, &machines}) {
                for (const auto& [owner, lines] : *table) {
                    // Components take the prices of the same table and code as the stored price; a
                    // mix of a region is never rolled up at base prices.
                    const std::vector<Line> comps = priced(lines, prices);
                    const double computed = table == &mixes ? mixPrice(comps, roundEach) : machinePrice(comps, roundEach);
                    const auto stored = prices.find(owner);
                    // A missing price is compared as 0, so it also shows up as a mismatch unless
                    // the composition itself comes to 0.
                    const double value = stored == prices.end() ? 0 : stored->second;
                    if (!sameCent(value, computed) && ++failures <= 20)
                        ADD_FAILURE() << "D_CJDJ" << suffix << " " << code << ": "
                                      << describe(resources[owner].name, value, computed);
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(NormPriceConsistency, StoredNormPricesEqualTheRollUpOfTheirConsumption)
{
    const std::vector<std::string> suffixes = suffixesOf("D_DMDJ");
    ASSERT_FALSE(suffixes.empty());
    int failures = 0, checked = 0;
    for (const std::string& suffix : suffixes) {
        ASSERT_TRUE(resourcePrices.count(suffix)) << "D_DMDJ" << suffix << " has no resource prices D_CJDJ" << suffix;
        // Code -> norm ID -> number of rows. Counting, rather than just noting the ID, also
        // reveals a norm priced twice under one code.
        std::map<std::string, std::map<long long, int>> rowsPerNorm;
        Query q(db.get(), "SELECT DMID, CoreCode, CorePrice, ManPrice, MatePrice, MachPrice FROM D_DMDJ" + suffix);
        while (q.next()) {
            const std::string code = q.text(1);
            ++rowsPerNorm[code][q.integer(0)];
            const auto norm = norms.find(q.integer(0));
            if (norm == norms.end()) {
                ADD_FAILURE() << "D_DMDJ" << suffix << " prices unknown norm " << q.integer(0);
                continue;
            }
            const auto prices = resourcePrices[suffix].find(code);
            ASSERT_TRUE(prices != resourcePrices[suffix].end()) << "D_CJDJ" << suffix << " has no prices of " << code;
            // The one place where a stored norm meets the rules: its lines at the resource prices
            // of the same suffix and code, with conversions recognised by their HSCode.
            const Parts p = rollUp(priced(norm->second.lines, prices->second), roundEach, norm->second.hsCode > 0);
            const std::string where = "D_DMDJ" + suffix + " " + code + " " + norm->second.code;
            // Each entry pairs the stored value with the computed one. All four are compared, so
            // shifts between parts show even when the total agrees.
            const std::pair<const char*, std::pair<double, double>> fields[] = {
                {"CorePrice", {q.real(2), p.total}}, {"ManPrice", {q.real(3), p.labour}},
                {"MatePrice", {q.real(4), p.material}}, {"MachPrice", {q.real(5), p.machine}}};
            for (const auto& [name, values] : fields)
                if (!sameCent(values.first, values.second) && ++failures <= 20)
                    ADD_FAILURE() << where << " " << describe(name, values.first, values.second);
            ++checked;
        }
        // Every code found in the table must price every norm exactly once. A code without any row
        // does not appear here; the region test asks for the required codes.
        for (const auto& [code, counts] : rowsPerNorm)
            for (const auto& [id, norm] : norms) {
                const auto n = counts.find(id);
                EXPECT_EQ(n == counts.end() ? 0 : n->second, 1)
                    << "D_DMDJ" << suffix << " " << code << " rows of " << norm.code;
            }
    }
    EXPECT_EQ(failures, 0);
    // Requires on average at least two price rows per norm, so 200 norms need 400 checked rows.
    EXPECT_GE(checked, int(norms.size()) * 2);
}

TEST_F(NormPriceConsistency, RegionsOfTheSystemAndTheirBaseGenerationsArePriced)
{
    ASSERT_TRUE(regionTable == "S_DQ" || regionTable == "S_TDQ") << regionTable;
    Query q(main.get(), "SELECT CoreCode, DJCode, BaseCode FROM " + regionTable);
    // A set, because several regions may share one base generation, which then needs checking only
    // once.
    std::set<std::pair<std::string, std::string>> wanted;  // (suffix, code)
    while (q.next()) {
        const std::string code = q.text(0), suffix = q.text(1), base = q.text(2);
        if (!code.empty() && code[0] == 'Z')
            continue;  // generations other than the regions' bases are optional
        wanted.insert({suffix, code});
        wanted.insert({"Z", base});
    }
    // The system's own base code is required even if no region names it.
    wanted.insert({"Z", baseCore});
    // One region based on baseCore gives just two entries, so this asks for a further region or a
    // further base.
    ASSERT_GT(wanted.size(), 2u);
    for (const auto& [suffix, code] : wanted) {
        // The row count must equal the number of norms. A missing table already fails when the
        // statement is prepared, and ok() then shows the SQLite message.
        Query norm(db.get(), "SELECT count(*) FROM D_DMDJ" + suffix + " WHERE CoreCode = '" + code + "'");
        ASSERT_TRUE(norm.ok()) << norm.error();
        EXPECT_TRUE(norm.next() && norm.integer(0) == static_cast<long long>(norms.size())) << "D_DMDJ" << suffix << " " << code;
        // For a suffix that was not loaded, the index creates an empty entry, and the check fails
        // as it should.
        EXPECT_TRUE(resourcePrices[suffix].count(code)) << "D_CJDJ" << suffix << " " << code;
        // Counts the main materials for which this table and code hold no price row; the expected
        // result is 0.
        Query zc(db.get(), "SELECT count(*) FROM D_ZC WHERE Kind = 'ZC' AND ID NOT IN (SELECT MateID FROM D_ZCDJ" +
                               suffix + " WHERE CoreCode = '" + code + "')");
        ASSERT_TRUE(zc.ok()) << zc.error();
        EXPECT_TRUE(zc.next() && zc.integer(0) == 0) << "main materials without a price in D_ZCDJ" << suffix << " " << code;
    }
}

TEST_F(NormPriceConsistency, LibraryBasePricesAreThoseOfTheBaseGeneration)
{
    // If the code is absent, this refers to an empty map and the first lookup below fails.
    const auto& base = resourcePrices["Z"][baseCore];
    for (const auto& [id, res] : resources) {
        const auto p = base.find(id);
        ASSERT_TRUE(p != base.end()) << res.name;
        EXPECT_TRUE(sameCent(res.basePrice, p->second)) << describe(res.name, res.basePrice, p->second);
    }
    // The inner join passes over materials that have no base price; the region test covers those
    // through the base code.
    Query zc(db.get(), "SELECT D_ZC.Name, D_ZC.Price, D_ZCDJZ.CorePrice FROM D_ZC JOIN D_ZCDJZ ON D_ZC.ID = D_ZCDJZ.MateID "
                       "WHERE D_ZC.Kind = 'ZC' AND D_ZCDJZ.CoreCode = '" + baseCore + "'");
    int rows = 0;
    while (zc.next()) {
        ++rows;
        EXPECT_TRUE(sameCent(zc.real(1), zc.real(2))) << describe(zc.text(0), zc.real(1), zc.real(2));
    }
    // A join that matches nothing would otherwise pass without comparing a price.
    EXPECT_GT(rows, 0);
}

TEST_F(NormPriceConsistency, ConversionItemsFollowTheirBaseItems)
{
    int conversions = 0;
    for (const auto& [id, norm] : norms) {
        if (norm.hsCode == 0) {
            EXPECT_EQ(norm.baseId, 0) << norm.code;
            continue;
        }
        ++conversions;
        const auto base = norms.find(norm.baseId);
        ASSERT_TRUE(base != norms.end()) << norm.code << ": GLDMID " << norm.baseId;
        const Norm& b = base->second;
        // Conversions do not chain: the item they refer to must itself be a base item.
        EXPECT_EQ(b.hsCode, 0) << norm.code;
        EXPECT_EQ(std::tie(b.tome, b.chart, b.nucha), std::tie(norm.tome, norm.chart, norm.nucha)) << norm.code;
        // A base item with code X and a conversion with HSCode 2 must give the code X-2.
        EXPECT_EQ(norm.code, b.code + "-" + std::to_string(norm.hsCode));
        EXPECT_TRUE(b.kind == 1 || b.kind == 200) << b.code << " has conversions but Kind " << b.kind;
    }
    EXPECT_GT(conversions, 0);
}


// ------------------------------------------------------------------ the format of the database

struct ExpectedTable {
    const char* name;
    const char* fields;  // "Field TYPE, ..." with TYPE INTEGER, REAL or TEXT
};

// Field lists shared by several tables. This one also serves the region tables, whose names are
// only known when the test runs.
const char* const kDmdj = "DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL, MachPrice REAL, JFPrice REAL";
const char* const kCjdj = "MateID INTEGER, CoreCode TEXT, CorePrice REAL, CorePriceHS REAL, fl REAL";
const char* const kFee = "Code INTEGER, Name TEXT, CostRate REAL, Description TEXT, Base TEXT, ColName TEXT, FLCode INTEGER, AreaCode TEXT";
const char* const kComposition = "MixMateID INTEGER, MateID INTEGER, Number REAL";

// Every table of a norm-system database with the fields the program reads and writes. The
// region price families (suffix "SD" of the sample's regions) are checked from S_DQ below.
const std::vector<ExpectedTable> kNormSystemTables = {
    {"D_DM", "ID INTEGER, DECode TEXT, Name TEXT, Unit TEXT, TomeCode INTEGER, ChartCode INTEGER, NuchaCode INTEGER, "
             "HSCode INTEGER, GLDMID INTEGER, Type INTEGER, Kind INTEGER, JF INTEGER, JS INTEGER, DMIndex INTEGER, HMID INTEGER"},
    {"D_DS", "DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL"},
    {"Temp", "DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL"},
    {"D_DMSY", "TomeCode INTEGER, ChartCode INTEGER, Name TEXT, Col INTEGER, KindCode TEXT, BCKindCode TEXT, OrderCode TEXT, MaxNuchaCode INTEGER"},
    {"D_DMSY1", "TomeCode INTEGER, MaxNucha INTEGER, Name TEXT, Col INTEGER, withCode TEXT, startcode TEXT, class INTEGER"},
    {"dmindex", "ID INTEGER, Name TEXT"},
    {"D_DMDJZ", kDmdj}, {"D_DMDJA", kDmdj}, {"D_DMDJF", kDmdj},
    {"D_HM", "ID INTEGER, DMID INTEGER"},
    {"D_HMDJ", "HMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL, MachPrice REAL, JFPrice REAL"},
    {"D_ZH", "ID INTEGER, DMID INTEGER, MixMateID INTEGER, Code INTEGER"},
    {"D_PBIndex", "Kind TEXT, Name TEXT, StartPB INTEGER, EndPB INTEGER"},
    {"D_BS", "DMID INTEGER, SM TEXT, BaseNum REAL, SCale REAL, BSCode TEXT, WithDMID INTEGER, DECode TEXT, DEName TEXT, BSName TEXT"},
    {"MsgB", "DMID INTEGER, Kind INTEGER, CNumber REAL"},
    {"MsgBS", "BKind INTEGER, Code INTEGER, DECode TEXT, DEName TEXT, DMID INTEGER"},
    {"Msg_CSDM", "DMID INTEGER, Kind INTEGER"},
    {"Msg_CSDS", "BKind INTEGER, Code INTEGER, DEH TEXT, DEName TEXT, GLNR TEXT, Number REAL, NumLX INTEGER, CNumber REAL, CoreName TEXT"},
    {"D_SteelB", "HMID INTEGER, MateID1 INTEGER, MateID2 INTEGER, Base REAL"},
    {"D_Part", "Code TEXT, PartName TEXT"},
    {"D_CJ", "ID INTEGER, SysCode INTEGER, Code TEXT, Code2 INTEGER, Name TEXT, Unit TEXT, Price REAL, Kind TEXT, Type INTEGER, "
             "GLCode INTEGER, BaseNum REAL"},
    {"D_CJDJZ", kCjdj}, {"D_CJDJA", kCjdj}, {"D_CJDJF", kCjdj},
    {"D_CJSJZ", "MateID INTEGER, RialtoPrice REAL"},
    {"D_CJSJA", "MateID INTEGER, RialtoPrice REAL, CoreCode TEXT"},
    {"D_CJPB", kComposition}, {"D_CJJX", kComposition},
    {"D_FHCJ", "ID INTEGER, FHMateID INTEGER, MateID INTEGER, DMID INTEGER, UnitBase INTEGER"},
    {"D_ZC", "ID INTEGER, SysCode INTEGER, Name TEXT, Unit TEXT, Price REAL, Kind TEXT, CH TEXT, Type INTEGER"},
    {"D_ZCDJZ", "MateID INTEGER, CoreCode TEXT, CorePrice REAL"},
    {"D_SB", "ID INTEGER, Code INTEGER, Name TEXT, Unit TEXT, Price REAL, Kind TEXT"},
    {"D_QT", "ID INTEGER, Code INTEGER, Name TEXT, Unit TEXT, Price REAL"},
    {"BC", "ID INTEGER, Code INTEGER, Name TEXT, Unit TEXT, BasePrice REAL, CorePrice REAL, ManPrice REAL, MachPrice REAL, JFPrice REAL"},
    {"FY_FY", kFee}, {"FY_BFY", kFee},
    {"FY_N", "Code INTEGER, Kind TEXT"},
    {"FY_FL", "Code INTEGER, Class INTEGER, Rate REAL"},
    {"FY_K", "ID INTEGER, Code INTEGER, Name TEXT"},
};

// the tables whose ID the database assigns
const std::set<std::string> kCounterTables = {"D_DM", "D_CJ", "D_ZC", "D_ZH", "D_FHCJ", "D_HM", "D_SB", "D_QT", "BC"};

std::string upper(std::string s)
{
    // The cast is needed because std::toupper is undefined for negative values, which bytes
    // outside ASCII have where char is signed.
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Reduces each run of white space to one space and drops it at the start, so a CREATE statement
// spread over lines can be searched for text with single spaces. "Name   TEXT" becomes "Name
// TEXT".
std::string squeezed(const std::string& s)
{
    std::string out;
    for (char c : s) {
        const bool space = std::isspace(static_cast<unsigned char>(c));
        if (space && (out.empty() || out.back() == ' '))
            continue;
        out += space ? ' ' : c;
    }
    return out;
}

// Inherits the loading and the skip rule, and adds checks on the declared tables rather than on
// their content.
class NormSystemSchema : public NormPriceConsistency {
protected:
    void checkTable(const std::string& table, const std::string& fields)
    {
        // Adds the table name to every failure reported in this call, since the messages below
        // name only the field.
        SCOPED_TRACE(table);
        Query sql(db.get(), "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'");
        // A fatal failure leaves only this method, so the caller still checks the remaining
        // tables.
        ASSERT_TRUE(sql.next()) << "missing table " << table;
        const std::string create = upper(squeezed(sql.text(0)));
        std::map<std::string, std::pair<std::string, bool>> columns;  // upper name -> type, primary key
        Query info(db.get(), "SELECT name, type, pk FROM pragma_table_info('" + table + "')");
        while (info.next())
            columns[upper(info.text(0))] = {upper(info.text(1)), info.integer(2) != 0};
        // Splits the list at commas and each item at white space, which also removes the blank
        // after a comma. Fields of the table that the list does not name are not reported.
        std::istringstream list(fields);
        std::string item;
        while (std::getline(list, item, ',')) {
            std::istringstream parts(item);
            std::string name, type;
            parts >> name >> type;
            const auto col = columns.find(upper(name));
            if (col == columns.end()) {
                ADD_FAILURE() << "missing field " << name;
                continue;
            }
            // The declared type only has to begin with the expected one.
            EXPECT_EQ(col->second.first.substr(0, type.size()), type) << name;
            // text compares without regard to case, as Jet did
            if (type == "TEXT")
                EXPECT_NE(create.find(upper(name) + " TEXT COLLATE NOCASE"), std::string::npos) << name << " is not COLLATE NOCASE";
        }
        if (kCounterTables.count(table)) {
            EXPECT_TRUE(columns["ID"].second) << "ID is not the primary key";
            // AUTOINCREMENT appears only in the CREATE text, not in the column information. It
            // keeps SQLite from giving the ID of a deleted row to a new one.
            EXPECT_NE(create.find("AUTOINCREMENT"), std::string::npos) << "ID is not a counter";
        }
    }
};

TEST_F(NormSystemSchema, EveryTableAndFieldOfTheFormatExistsWithItsType)
{
    for (const ExpectedTable& t : kNormSystemTables)
        checkTable(t.name, t.fields);
    // the price-table families of every region suffix of the system's region table
    Query q(main.get(), "SELECT DISTINCT DJCode FROM " + regionTable + " WHERE DJCode <> 'Z'");
    // The region query leaves out 'Z' because those tables are in the fixed list above. The count
    // makes sure that at least one region family was checked.
    int suffixes = 0;
    while (q.next()) {
        const std::string suffix = q.text(0);
        ++suffixes;
        checkTable("D_DMDJ" + suffix, kDmdj);
        checkTable("D_CJDJ" + suffix, kCjdj);
        checkTable("D_ZCDJ" + suffix, "MateID INTEGER, CoreCode TEXT, CorePrice REAL");
        // Adds twelve price columns, RialtoPrice1 to RialtoPrice12, to the two key fields.
        std::string market = "MateID INTEGER, CoreCode TEXT";
        for (int i = 1; i <= 12; ++i)
            market += ", RialtoPrice" + std::to_string(i) + " REAL";
        checkTable("D_CJSJ" + suffix, market);
    }
    EXPECT_GT(suffixes, 0);
}

TEST_F(NormSystemSchema, ThePricingJoinsOfTheEditorPrepareAndFindTheirRows)
{
    Query region(main.get(), "SELECT CoreCode, DJCode FROM " + regionTable + " WHERE CoreCode NOT LIKE 'Z%' ORDER BY OrderCodeTX");
    ASSERT_TRUE(region.next());
    const std::string code = region.text(0), suffix = region.text(1);
    // "WHERE ID=?" must not be ambiguous: the price tables carry no ID of their own
    const std::string norm =
        "SELECT *,CoreZ.CorePrice as CorePriceZ,CoreZ.ManPrice as ManPriceZ,CoreZ.MatePrice as MatePriceZ,"
        "CoreZ.MachPrice as MachPriceZ,Core.CorePrice as CorePrice "
        "From (D_DM LEFT JOIN (SELECT * FROM D_DMDJZ WHERE CoreCode='" + baseCore + "') AS CoreZ  ON D_DM.ID=CoreZ.DMID) "
        "LEFT JOIN (SELECT * FROM D_DMDJ" + suffix + " WHERE CoreCode='" + code + "') AS Core  On D_DM.ID=Core.DMID WHERE ID=?";
    // The statement is only prepared, never stepped, so its parameter needs no value. Preparing is
    // enough for SQLite to reject an ambiguous or unknown column.
    Query n(db.get(), norm);
    EXPECT_TRUE(n.ok()) << n.error();
    const std::string resource =
        "SELECT *,CoreZ.CorePrice as CorePriceZ,Core.CorePrice as CorePrice,Core.CorePriceHS as CorePriceHS "
        "From (D_CJ LEFT JOIN (SELECT * FROM D_CJDJZ WHERE CoreCode='" + baseCore + "') AS CoreZ  ON D_CJ.ID=CoreZ.MateID) "
        "LEFT JOIN (SELECT * FROM D_CJDJ" + suffix + " WHERE CoreCode='" + code + "') AS Core  On D_CJ.ID=Core.MateID "
        "WHERE D_CJ.ID=268";
    Query r(db.get(), resource);
    ASSERT_TRUE(r.ok()) << r.error();
    // Both joins are LEFT JOINs, so this row shows that resource 268 exists, not that it has
    // prices.
    EXPECT_TRUE(r.next());
    const std::string joined = "select * from d_cj left join D_CJDJ" + suffix + " on d_cj.id=d_cjdj" + suffix +
                               ".mateid where CoreCode='" + code + "' and MateID=268";
    Query j(db.get(), joined);
    ASSERT_TRUE(j.ok()) << j.error();
    // This is the stricter check: the condition on CoreCode drops rows without a price, so a
    // result needs a price of 268 under the region's code.
    EXPECT_TRUE(j.next());
}

TEST_F(NormSystemSchema, MortarsHoldTheSandThatTheSandScreeningSums)
{
    // The sand-screening labour sums component 268 of the mortars with IDs 1831-1841 and 1903-1944.
    ASSERT_TRUE(resources.count(268));
    // The name is "medium sand". Checking it ties the fixed ID 268 to the material it must stand
    // for.
    EXPECT_EQ(resources[268].name, "中砂");
    int mortars = 0;
    for (const auto& [id, res] : resources) {
        // The bounds are exclusive and match the two ID ranges given above. IDs in them that the
        // database does not use are simply not visited.
        const bool inRange = (id > 1830 && id < 1842) || (id > 1902 && id < 1945);
        if (!inRange)
            continue;
        EXPECT_EQ(res.kind, "BA") << res.name;
        bool hasSand = false;
        for (const DsLine& l : mixes[id])
            hasSand |= l.mateId == 268;
        // Adds 1 for a mortar with the sand. Mixes in the ranges may lack it, as long as at least
        // 8 hold it.
        mortars += hasSand;
    }
    EXPECT_GE(mortars, 8);
}
}  // namespace

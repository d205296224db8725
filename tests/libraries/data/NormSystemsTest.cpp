// The norm library manager without a window: the registry, the region rules with their fallback,
// the current region, the list fills on grid models and the switches on a two-system fixture.
#include "libraries/data/NormList.h"
#include "libraries/data/NormSystems.h"

#include "NormFixture.h"
#include "foundation/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace normlib;
namespace C = DMGridColumns;

// Converts to UTF-8, the same bytes the Chinese literals are compared as, and gives gtest a type
// it can print when a check fails.
std::string s(const QString& text) { return text.toStdString(); }

// Each test gets its own temporary folder and its own copy of the two-system databases, so a test
// may delete rows, drop tables or overwrite files without disturbing the next one.
class TwoSystems : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // folder that was not created.
        ASSERT_TRUE(dir.isValid());
        normfixture::MakeTwoSystems(dir.path());
        bill.open(path("BillMain.mdb"));
    }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Declared before the connection on purpose of order: members are destroyed in reverse, so
    // bill goes first and the folder is removed after it.
    QTemporaryDir dir;
    db::Connection bill;
};

TEST_F(TwoSystems, TheRegistryIsReadInCodeOrderWithItsFlagsAndDatabasePaths)
{
    const SystemList list = LoadSystemList(bill, dir.path());
    // Fatal, because the checks below index list[0] and list[1].
    ASSERT_EQ(list.size(), 2);
    const SystemRecord& a = list[0];
    EXPECT_EQ(s(a.name), "建筑");
    EXPECT_EQ(s(a.systemCode), "HJ");
    EXPECT_EQ(a.deIndex, 1);
    EXPECT_EQ(s(a.dqTabe), "S_DQ");
    EXPECT_EQ(s(a.baseCore), "Z8");
    EXPECT_EQ(s(a.codeName), "材料号");
    EXPECT_EQ(a.totalKind, 1);
    EXPECT_EQ(a.mixMateStart, 5000);
    EXPECT_EQ(a.pbhs, 1);
    EXPECT_EQ(a.fhcj, 1);
    EXPECT_EQ(a.zc, 0);
    EXPECT_EQ(a.jf, 1);
    EXPECT_EQ(a.coreKind, 2);
    EXPECT_DOUBLE_EQ(a.manPrice, 76.5);
    EXPECT_EQ(a.listed, 1);
    EXPECT_EQ(s(a.databasePath), s(path("A.mdb")));
    EXPECT_EQ(s(list[1].name), "安装");
    EXPECT_EQ(list[1].zc, 1);

    struct Case {
        qint32 deIndex;
        int position;
    };
    // Positions count from 1, and 0 means that no system has this DEIndex. Index 3 is beyond the
    // two registered systems and 0 is the value for no system, so both give 0.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{0, 0}})
        EXPECT_EQ(PositionOfDEIndex(list, c.deIndex), c.position) << c.deIndex;
}

TEST_F(TwoSystems, ADatabaseNameThatLeavesTheDataFolderGivesNoDatabase)
{
    // The target is the fixture's own file name, reached through the parent folder; what is
    // rejected is the path part.
    bill.execute(QStringLiteral("UPDATE System SET DBName='../A.mdb' WHERE Code=1"));
    const SystemList list = LoadSystemList(bill, dir.path());
    // The system stays in the list with an empty path. Dropping the entry would shift the
    // positions of the systems after it, which are used as numbers elsewhere.
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list[0].databasePath.isEmpty());
}

TEST(NormRegionRules, RegionTableNamesFromDataAreCheckedBeforeTheyNameATable)
{
    struct Case {
        const char* name;
        bool good;
    };
    // A table name cannot be bound as a query parameter, so its form is checked instead. The bad
    // cases cover an empty name, a missing prefix, a prefix with nothing after it, a second
    // statement, a space, a letter outside ASCII and a name that is too long.
    const Case cases[] = {
        {"S_DQ", true}, {"S_TDQ", true}, {"", false},        {"DQ", false},          {"S_", false},
        {"S_DQ;DROP TABLE System", false}, {"S_DQ x", false}, {"S_区", false}, {"S_ABCDEFGHI", false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        if (c.good)
            EXPECT_EQ(s(RegionTableName(name)), c.name);
        else
            EXPECT_THROW(RegionTableName(name), AppError) << c.name;
    }
}

TEST(NormRegionRules, TheSwitchRegionFollowsThePositionInTheList)
{
    struct Case {
        int position;
        const char* region;
    };
    // The cases sit on both edges of the range: 5 still gives Z8, 6 and 10 give Z, and 11 is back
    // to Z8.
    for (const Case c : {Case{1, "Z8"}, Case{5, "Z8"}, Case{6, "Z"}, Case{10, "Z"}, Case{11, "Z8"}})
        EXPECT_EQ(s(SwitchRegionOfPosition(c.position)), c.region) << c.position;
}

TEST_F(TwoSystems, LookUpCoreReadsTheRegionRowOrNone)
{
    const std::optional<RegionRecord> r = LookUpCore(bill, QStringLiteral("S_DQ"), QStringLiteral("0101"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(s(r->coreName), "历下");
    EXPECT_EQ(s(r->djCode), "A");
    EXPECT_EQ(s(r->baseCode), "Z8");
    EXPECT_EQ(s(r->baseName), "定额15(76)");
    EXPECT_EQ(s(r->baseDJCode), "Z");
    EXPECT_EQ(r->dqKind, 2);
    EXPECT_EQ(s(r->orderCodeTX), "201");
    // The code is a value, never part of the text.
    EXPECT_FALSE(LookUpCore(bill, QStringLiteral("S_DQ"), QStringLiteral("01' OR '1'='1")).has_value());
    // A malformed table name throws, while a code without a row gives an empty optional, so a
    // caller can tell the two apart.
    EXPECT_THROW(LookUpCore(bill, QStringLiteral("S_DQ WHERE 1=1 --"), QStringLiteral("01")), AppError);
}

TEST_F(TwoSystems, ARegionTheSystemLacksFallsBackToItsBaseThenToItsFirstRegion)
{
    SystemList list = LoadSystemList(bill, dir.path());
    struct Case {
        int position;
        const char* baseCore;
        const char* wanted;
        const char* chosen;
    };
    // The order tried is the wanted region, then baseCore, then the first row. For {2, "Z7", "Z8"}
    // the table S_TDQ holds neither Z8 nor Z7, so its first row Z is taken; for {1, "", "99"} the
    // base is empty and S_DQ starts with Z8.
    const Case cases[] = {
        {1, "Z8", "0101", "0101"},  // held: taken as asked
        {1, "Z8", "", "Z8"},        // none asked: the base
        {2, "Z", "Z8", "Z"},        // the other system's default: the base
        {2, "Z", "05", "05"},
        {2, "Z7", "Z8", "Z"},       // base missing too: the first by OrderCodeTX
        {1, "", "99", "Z8"},
    };
    for (const Case& c : cases) {
        // A copy, so the base set for one case does not reach the next. Positions start at 1 and
        // the list at 0, hence the subtraction.
        SystemRecord sys = list[c.position - 1];
        sys.baseCore = QString::fromUtf8(c.baseCore);
        EXPECT_EQ(s(ChooseRegion(bill, sys, QString::fromUtf8(c.wanted)).coreCode), c.chosen)
            << c.position << " " << c.baseCore << " " << c.wanted;
    }
    // With no row left there is nothing to fall back to, and the choice throws rather than
    // returning an empty region.
    bill.execute(QStringLiteral("DELETE FROM S_TDQ"));
    EXPECT_THROW(ChooseRegion(bill, list[1], QStringLiteral("Z")), AppError);
}

grid::GridModel helpTable()
{
    // Row n describes the norm of ID n: column 2 the errata, column 4 the supplementary basis.
    grid::GridModel help;
    // Five rows are indexes 0 to 4, so ID 4 falls on the last one, where an off-by-one bound would
    // lose its flags. Row 2 stays blank so that ID 2 has neither flag.
    help.setRows(5);
    help.setCols(5);
    help.setText(1, 2, QStringLiteral("勘误：单价更正"));
    help.setText(3, 4, QStringLiteral("补充依据"));
    help.setText(4, 2, QStringLiteral("最后一行"));
    help.setText(4, 4, QStringLiteral("也补充"));
    return help;
}

TEST_F(TwoSystems, TheNormListShowsTheRegionsPricesMissingPriceRowsEmptyAndTheFlags)
{
    db::Connection norm;
    norm.open(path("A.mdb"));
    // Dereferenced without a check: this relies on the fixture holding region 01.
    const RegionRecord region = *LookUpCore(bill, QStringLiteral("S_DQ"), QStringLiteral("01"));
    const grid::GridModel help = helpTable();
    grid::GridModel list;
    FillDMToVsg(list, norm, region, &help);

    // One header row and the four norms of A.mdb.
    ASSERT_EQ(list.rows(), 5);
    ASSERT_EQ(list.cols(), C::Count);
    // The price heading is built from the region's name, 济南 followed by 基价, so it changes with the
    // region.
    EXPECT_EQ(s(list.text(0, C::CorePrice)), "济南基价");
    EXPECT_EQ(s(list.text(0, C::Errata)), "勘误");
    EXPECT_EQ(s(list.text(0, C::Supplement)), "补充");
    EXPECT_EQ(list.colWidth(C::Name), 3800);
    // Width 0 hides the column, yet its text stays readable, as the row checks below show.
    EXPECT_EQ(list.colWidth(C::Id), 0);
    EXPECT_TRUE(list.isColCheckBox(C::Errata));

    struct Row {
        const char* code;
        const char* price;
        const char* man;
        const char* id;
        const char* hs;
        const char* errata;
        const char* supplement;
    };
    // The conversion follows its base norm; ID 3 has no price row of region 01 (region 02's row
    // of the same suffix is not taken); ID 4 is the help table's last row.
    const Row rows[] = {
        {"1-1-1", "120.5", "100", "1", "0", "1", ""},
        {"1-1-1-1", "130", "110", "2", "1", "", ""},
        {"1-1-2", "", "", "3", "0", "", "1"},
        {"2-1", "300.25", "200", "4", "0", "1", "1"},
    };
    // Row 0 is the header, so grid row r is compared with rows[r - 1].
    for (int r = 1; r <= 4; ++r) {
        const Row& e = rows[r - 1];
        EXPECT_EQ(s(list.text(r, C::DECode)), e.code) << r;
        EXPECT_EQ(s(list.text(r, C::CorePrice)), e.price) << r;
        EXPECT_EQ(s(list.text(r, C::ManPrice)), e.man) << r;
        EXPECT_EQ(s(list.text(r, C::Id)), e.id) << r;
        EXPECT_EQ(s(list.text(r, C::HSCode)), e.hs) << r;
        EXPECT_EQ(s(list.text(r, C::Errata)), e.errata) << r;
        EXPECT_EQ(s(list.text(r, C::Supplement)), e.supplement) << r;
        EXPECT_EQ(list.rowHeight(r), kListRowHeight);
    }
    EXPECT_EQ(s(list.text(2, C::Type)), "201");
    // The conversion 1-1-1-1 carries the ID of its base norm 1-1-1, the row above it.
    EXPECT_EQ(s(list.text(2, C::GLDMID)), "1");
    // The fill leaves the first norm as the current row.
    EXPECT_EQ(list.row(), 1);

    // Without a help table (a system that has none): no flags anywhere.
    FillDMToVsg(list, norm, region, nullptr);
    // The same grid is filled again, so this also shows that the flags of the first fill, such as
    // the errata mark in row 1, do not survive.
    for (int r = 1; r < list.rows(); ++r) {
        EXPECT_TRUE(list.text(r, C::Errata).isEmpty()) << r;
        EXPECT_TRUE(list.text(r, C::Supplement).isEmpty()) << r;
    }
}

TEST_F(TwoSystems, AnEmptyNormTableGivesTheHeaderOnlyAndABadSuffixLeavesTheListAsItWas)
{
    db::Connection norm;
    norm.open(path("A.mdb"));
    RegionRecord region = *LookUpCore(bill, QStringLiteral("S_DQ"), QStringLiteral("01"));
    grid::GridModel list;
    FillDMToVsg(list, norm, region, nullptr);
    // A full copy, so the comparison further down covers the whole grid and not just its row
    // count.
    const grid::GridModel before = list;

    // djCode becomes part of a table name. This value fails the form check with AppError, while Q
    // below is well formed and fails only when the database is asked, so there any exception is
    // accepted.
    region.djCode = QStringLiteral("A WHERE 1=1");
    EXPECT_THROW(FillDMToVsg(list, norm, region, nullptr), AppError);
    region.djCode = QStringLiteral("Q");  // names no table
    EXPECT_ANY_THROW(FillDMToVsg(list, norm, region, nullptr));
    EXPECT_TRUE(list == before);

    norm.execute(QStringLiteral("DELETE FROM D_DM"));
    region.djCode = QStringLiteral("A");
    FillDMToVsg(list, norm, region, nullptr);
    EXPECT_EQ(list.rows(), 1);
    // With no norm to stand on, the current row is the header.
    EXPECT_EQ(list.row(), 0);
}

TEST_F(TwoSystems, TheRegionOutlineTakesItsLevelsFromTheOrderCodes)
{
    // The outline depth comes from the length of the code: 201 gives level 2 and 20101 gives level
    // 4.
    bill.execute(QStringLiteral("UPDATE S_DQ SET OrderCodeTX='20101' WHERE CoreCode='0101'"));
    bill.execute(QStringLiteral("UPDATE S_DQ SET OrderCodeTX='201' WHERE CoreCode='01'"));
    grid::GridModel g;
    FillDQToVsg(bill, g, QStringLiteral("S_DQ"));
    ASSERT_EQ(g.rows(), 4);
    ASSERT_EQ(g.cols(), 7);
    struct Row {
        const char* code;
        const char* name;
        int level;
        bool shaded;
    };
    // This grid has no header, so the first region is row 0. The rows at level 0 are the shaded
    // ones.
    const Row rows[] = {{"Z8", "定额15(76)", 0, true}, {"01", "济南", 2, false}, {"0101", "历下", 4, false}, {"02", "青岛", 0, true}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(s(g.text(r, 2)), rows[r].code) << r;
        EXPECT_EQ(s(g.text(r, 1)), rows[r].name) << r;
        EXPECT_EQ(g.outlineLevel(r), rows[r].level) << r;
        // Comparing the two booleans also fails when a row is shaded that should not be.
        EXPECT_EQ(g.cellBackColor(r, 3) == QColor(228, 237, 237), rows[r].shaded) << r;
    }
    EXPECT_EQ(s(g.text(1, 5)), "A");
    EXPECT_EQ(s(g.text(1, 6)), "Z8");
    EXPECT_EQ(s(g.text(1, 4)), "2");
    EXPECT_EQ(g.colWidth(1), 2000);
    EXPECT_EQ(g.colWidth(2), 0);

    const grid::GridModel before = g;
    EXPECT_THROW(FillDQToVsg(bill, g, QStringLiteral("S_DQ ORDER BY 1;--")), AppError);
    EXPECT_TRUE(g == before);
    // An empty region table is no error here: the outline just ends with no rows, whereas
    // ChooseRegion throws for the same table.
    bill.execute(QStringLiteral("DELETE FROM S_TDQ"));
    FillDQToVsg(bill, g, QStringLiteral("S_TDQ"));
    EXPECT_EQ(g.rows(), 0);
}

TEST_F(TwoSystems, TheManagerOpensOnTheEditorsSystemAndRegionOrTheDefaults)
{
    struct Case {
        qint32 deIndex;
        const char* region;
        int position;
        const char* chosen;
    };
    // In the last case only the system is replaced: region 02 exists in S_DQ, so it is kept as
    // asked instead of falling back to Z8.
    const Case cases[] = {
        {1, "0101", 1, "0101"},
        {0, "Z8", 1, "Z8"},    // no editor: DEIndex 1 and Z8
        {2, "", 2, "Z"},       // an editor without a region: the system's base
        {2, "05", 2, "05"},
        {2, "Z8", 2, "Z"},     // an editor's region the system lacks: its base
        {7, "02", 1, "02"},    // an unknown system: the one of DEIndex 1
    };
    for (const Case& c : cases) {
        // A new manager for each case, so no position or region carries over from the one before.
        NormManager m(bill, dir.path(), {});
        QString error;
        ASSERT_TRUE(m.load(c.deIndex, QString::fromUtf8(c.region), &error)) << s(error);
        EXPECT_EQ(m.position(), c.position) << c.deIndex;
        EXPECT_EQ(s(m.region().coreCode), c.chosen) << c.deIndex << " " << c.region;
        EXPECT_TRUE(m.normConnection().isOpen());
    }
}

TEST_F(TwoSystems, AManagerWithoutRegistryOrSystemsSaysSo)
{
    {
        // An empty registry is a successful load with position 0 and no current system; callers
        // have to test current() for null. A registry table that is absent, in the second block,
        // is a failed load with a message.
        bill.execute(QStringLiteral("DELETE FROM System"));
        NormManager m(bill, dir.path(), {});
        EXPECT_TRUE(m.load(1, {}));
        EXPECT_EQ(m.position(), 0);
        EXPECT_EQ(m.current(), nullptr);
        QString error;
        EXPECT_FALSE(m.setCoreCode(QStringLiteral("01"), &error));
    }
    {
        bill.execute(QStringLiteral("DROP TABLE System"));
        NormManager m(bill, dir.path(), {});
        QString error;
        EXPECT_FALSE(m.load(1, {}, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(TwoSystems, ASystemSwitchOpensTheNewDatabaseWithTheRegionFallback)
{
    NormManager m(bill, dir.path(), {});
    ASSERT_TRUE(m.load(1, QStringLiteral("01")));
    int systemChanges = 0;
    m.onSystemChanged = [&] { ++systemChanges; };

    // The same system: nothing happens.
    EXPECT_TRUE(m.setSystemSysCode(1));
    // The region matters too: a switch to the current system must not reset 01 to the default Z8.
    EXPECT_EQ(systemChanges, 0);
    EXPECT_EQ(s(m.region().coreCode), "01");

    // Position 2 asks for Z8, which S_TDQ lacks: the system's base Z, not a failure.
    QString error;
    ASSERT_TRUE(m.setSystemSysCode(2, &error)) << s(error);
    EXPECT_EQ(systemChanges, 1);
    EXPECT_EQ(m.position(), 2);
    EXPECT_EQ(s(m.current()->systemCode), "AZ");
    EXPECT_EQ(s(m.region().coreCode), "Z");
    grid::GridModel list;
    FillDMToVsg(list, m.normConnection(), m.region(), nullptr);
    // The header and the single norm of the second system, which shows that the connection now
    // reads the new database.
    ASSERT_EQ(list.rows(), 2);
    EXPECT_EQ(s(list.text(1, C::Name)), "安装管道");

    // And back.
    ASSERT_TRUE(m.changeSystem(2, 1));
    // The region shown before the first switch was 01. It is not remembered: coming back gives the
    // switch region of position 1.
    EXPECT_EQ(s(m.region().coreCode), "Z8");
    EXPECT_EQ(m.normConnection().query(QStringLiteral("SELECT count(*) FROM D_DM")).integer(0), 4);
}

TEST_F(TwoSystems, AFailedSystemSwitchLeavesThePreviousSystemShownAndUsable)
{
    NormManager m(bill, dir.path(), {});
    ASSERT_TRUE(m.load(1, QStringLiteral("01")));
    int systemChanges = 0;
    m.onSystemChanged = [&] { ++systemChanges; };

    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    // The order counts: the first case removes B.mdb, and the second creates it again with
    // contents that are no database.
    const Case cases[] = {
        {"missing database", [&] { QFile::remove(path("B.mdb")); }},
        {"damaged database",
         [&] {
             QFile f(path("B.mdb"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         }},
    };
    // One manager goes through both failures, so the second case also shows that it still works
    // after the first.
    for (const Case& c : cases) {
        c.damage();
        QString error;
        EXPECT_FALSE(m.setSystemSysCode(2, &error)) << c.what;
        // The message has to name the system that could not be opened.
        EXPECT_NE(error.indexOf(QStringLiteral("安装")), -1) << c.what << ": " << s(error);
        EXPECT_EQ(m.position(), 1) << c.what;
        EXPECT_EQ(s(m.region().coreCode), "01") << c.what;
        ASSERT_TRUE(m.normConnection().isOpen()) << c.what;
        // A query, not just isOpen: the four norms prove that the connection still reads the first
        // system's database.
        EXPECT_EQ(m.normConnection().query(QStringLiteral("SELECT count(*) FROM D_DM")).integer(0), 4) << c.what;
    }
    // A region table name that no table can carry.
    bill.execute(QStringLiteral("UPDATE System SET DQTabe='S_TDQ;x' WHERE Code=2"));
    // B2.mdb is a valid database with a norm table, so the failure below comes from the region
    // table name and not from opening the file.
    normfixture::makeDb(path("B2.mdb"), QStringLiteral("CREATE TABLE D_DM (ID INTEGER);"));
    bill.execute(QStringLiteral("UPDATE System SET DBName='B2.mdb' WHERE Code=2"));
    // Created after the registry was edited, so its load reads the new DQTabe and DBName.
    NormManager fresh(bill, dir.path(), {});
    ASSERT_TRUE(fresh.load(1, QStringLiteral("02")));
    QString error;
    EXPECT_FALSE(fresh.changeSystem(1, 2, &error));
    EXPECT_EQ(fresh.position(), 1);
    EXPECT_EQ(s(fresh.region().coreCode), "02");
    // Position 3 is past the end of the two-system list and is refused without changing anything.
    EXPECT_FALSE(fresh.changeSystem(1, 3, &error));
    EXPECT_EQ(systemChanges, 0);
}

TEST_F(TwoSystems, ARegionSwitchAlwaysAsksForARefillAndAnUnknownRegionChangesNothing)
{
    NormManager m(bill, dir.path(), {});
    ASSERT_TRUE(m.load(1, QStringLiteral("01")));
    grid::GridModel list;
    // The refill reads the region from the manager, so the manager must have stored the new region
    // before it calls back. The heading and price of 青岛 checked below depend on that order.
    m.onRegionChanged = [&] { FillDMToVsg(list, m.normConnection(), m.region(), nullptr); };

    EXPECT_TRUE(m.setCoreCode(QStringLiteral("01")));  // the same code: no refill
    // The grid has never been filled, so zero rows means the callback did not run.
    EXPECT_EQ(list.rows(), 0);

    ASSERT_TRUE(m.setCoreCode(QStringLiteral("02")));
    EXPECT_EQ(s(m.region().coreName), "青岛");
    EXPECT_EQ(s(list.text(0, C::CorePrice)), "青岛基价");
    EXPECT_EQ(s(list.text(1, C::CorePrice)), "999");

    QString error;
    // An explicit region choice has no fallback, unlike a system switch: a code that S_DQ lacks is
    // refused and named in the message.
    EXPECT_FALSE(m.setCoreCode(QStringLiteral("05"), &error));  // the other system's region
    EXPECT_NE(error.indexOf(QStringLiteral("05")), -1);
    EXPECT_EQ(s(m.region().coreCode), "02");
    // The price of region 02 is still shown, so the refused switch left the list alone.
    EXPECT_EQ(s(list.text(1, C::CorePrice)), "999");
}

}  // namespace

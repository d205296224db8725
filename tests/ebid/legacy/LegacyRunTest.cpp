// The runs of the earlier writers: the rows walked by level mark, the structure records per tree
// shape and run, the roll-up, and the failures that leave no package behind.
#include "LegacyFixture.h"

#include "ebid/common/EbidCommon.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjTreeColumns.h"

using namespace legacytest;

namespace {

// ---- the rows walked --------------------------------------------------------------------------

// The range by the selected row's level mark: a project from itself, a single works or a unit
// work from the row above it, to the end of that branch; a row without a mark walks nothing.
TEST(LegacyRange, RowsByLevelMark)
{
    grid::GridModel tree;
    tree.setCols(PrjTreeColumns::Count);
    tree.setRows(1);
    tree.setFixedRows(1);
    const std::vector<std::pair<int, const char*>> rows = {
        {3, "根下单位"},               // 1: a unit work before any project
        {1, "项目甲"},                 // 2
        {2, "单项一"},                 // 3
        {3, "单位一"},                 // 4
        {3, "单位二"},                 // 5
        {2, "单项二"},                 // 6
        {3, "单位三"},                 // 7
        {1, "项目乙"},                 // 8
        {3, "项目下单位"},             // 9: a unit work right under the project
        {2, "单项三"},                 // 10
        {0, "无标记"},                 // 11: another mark, inside 项目乙's branch
        {3, "单位四"},                 // 12
    };
    for (const auto& [level, name] : rows)
        addTreeRow(tree, level, QString::fromUtf8(name));
    tree.setText(11, PrjTreeColumns::Level, QStringLiteral("x"));
    const std::vector<std::tuple<int, int, int>> cases = {
        {2, 2, 7},   {3, 2, 7},   {4, 3, 5},  {5, 3, 5}, {7, 6, 7},  {8, 8, 12},
        {9, 8, 12},  {10, 8, 12}, {12, 10, 12}, {1, 1, 1}, {11, 0, 0}, {0, 0, 0},
    };
    for (const auto& [selected, start, end] : cases) {
        const bideval::BranchRows r = bideval::branchRows(tree, selected);
        EXPECT_EQ(r.start, start) << selected;
        EXPECT_EQ(r.end, end) << selected;
    }
}

class LegacyRunTest : public LegacyFixture {
protected:
    // 项目 / S1 (U1, U2) / S2 (U3), each unit work costing 1000.50 with area 120.
    grid::GridModel threeUnitWorks(std::function<void(UnitWork&)> change = {})
    {
        std::vector<UnitWork> a = {sampleUnitWork(QStringLiteral("U1")), sampleUnitWork(QStringLiteral("U2"))};
        std::vector<UnitWork> b = {sampleUnitWork(QStringLiteral("U3"))};
        a[1].cost = QStringLiteral("2000");
        b[0].cost = QStringLiteral("30.25");
        b[0].fy = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        if (change)
            for (UnitWork* uw : {&a[0], &a[1], &b[0]})
                change(*uw);
        return makeTree(QStringLiteral("项目"), {{QStringLiteral("S1"), a}, {QStringLiteral("S2"), b}});
    }
    static int rowNamed(const grid::GridModel& tree, const QString& name)
    {
        for (int r = 1; r < tree.rows(); ++r)
            if (tree.text(r, PrjTreeColumns::Name) == name)
                return r;
        return -1;
    }
    // h_ProjectOrg as "bStatus:Title:title of the record above:Kind:dAreas:Sum_ZJ:Sum_qdxm:Sum_csxm:Sum_qtxm".
    static QStringList orgRows(db::Connection& c)
    {
        return column(c, "SELECT o.bStatus || ':' || o.Title || ':' || IFNULL(p.Title, o.TreeID) || ':' || o.Kind || ':'"
                         " || printf('%g', o.dAreas) || ':' || printf('%g', o.Sum_ZJ) || ':' || printf('%g', o.Sum_qdxm) || ':'"
                         " || printf('%g', o.Sum_csxm) || ':' || printf('%g', o.Sum_qtxm)"
                         " FROM h_ProjectOrg o LEFT JOIN h_ProjectOrg p ON p.ID = o.TreeID ORDER BY o.ID");
    }
};

// The structure records per tree shape and run, with the unit works' sums from the fee sheet in
// bill pricing and the roll-up into the single works and the project.
TEST_F(LegacyRunTest, StructureRecordsPerShapeAndRun)
{
    const grid::GridModel tree = threeUnitWorks();
    struct Case {
        const char* what;
        bool laiwu;
        int kindIndex;
        int jjKind;
        const char* selected;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"PBQD priced, bill pricing, the project selected", false, 1, 2, "项目",
         {"0:项目:-1:2:0:3030.75:201:402:603", "1:S1:项目:2:0:3000.5:200:400:600", "2:U1:S1:2:120:1000.5:100:200:300",
          "2:U2:S1:2:120:2000:100:200:300", "1:S2:项目:2:0:30.25:1:2:3", "2:U3:S2:2:120:30.25:1:2:3"}},
        {"LW 3 投标文件, a single works selected", true, 2, 2, "S2",
         {"0:项目:-1:2:0:3030.75:201:402:603", "1:S1:项目:2:0:3000.5:200:400:600", "2:U1:S1:2:120:1000.5:100:200:300",
          "2:U2:S1:2:120:2000:100:200:300", "1:S2:项目:2:0:30.25:1:2:3", "2:U3:S2:2:120:30.25:1:2:3"}},
        {"LW priced, norm pricing: Kind 4, no fee sheet read", true, 1, 1, "项目",
         {"0:项目:-1:4:0:3030.75:0:0:0", "1:S1:项目:4:0:3000.5:0:0:0", "2:U1:S1:4:120:1000.5:0:0:0",
          "2:U2:S1:4:120:2000:0:0:0", "1:S2:项目:4:0:30.25:0:0:0", "2:U3:S2:4:120:30.25:0:0:0"}},
        {"PBQD priced, a unit work selected: its single works alone", false, 1, 2, "U2",
         {"1:S1:0:2:0:3000.5:200:400:600", "2:U1:S1:2:120:1000.5:100:200:300", "2:U2:S1:2:120:2000:100:200:300"}},
        {"PBQD tender: Kind 1 and every sum 0", false, 0, 2, "项目",
         {"0:项目:-1:1:0:0:0:0:0", "1:S1:项目:1:0:0:0:0:0", "2:U1:S1:1:120:0:0:0:0", "2:U2:S1:1:120:0:0:0:0",
          "1:S2:项目:1:0:0:0:0:0", "2:U3:S2:1:120:0:0:0:0"}},
        {"LW tender in norm pricing: the same", true, 0, 1, "U3",
         {"1:S2:0:1:0:0:0:0:0", "2:U3:S2:1:120:0:0:0:0"}},
    };
    for (const Case& c : cases) {
        Package p = run(tree, variantOf(c.laiwu), c.kindIndex, c.jjKind, rowNamed(tree, QString::fromUtf8(c.selected)));
        ASSERT_TRUE(p.result.ok) << c.what << ": " << p.result.error.toStdString();
        EXPECT_EQ(orgRows(p.c()), c.rows) << c.what;
        // Named after the first row walked.
        const QString first = c.rows.first().section(u':', 1, 1);
        EXPECT_EQ(QFileInfo(p.result.packagePath).fileName(), first + QStringLiteral(".qdz")) << c.what;
        EXPECT_EQ(field(p.c(), "SELECT COUNT(*) FROM h_ProjectOrg WHERE pbID=-1 AND Code=0 AND CorpCode=-1 AND qdKind=0"
                               " AND BZSM_zb=' ' AND BZSM_tb=' ' AND Remark=' ' AND ChargeFileName='0' AND kzCost=0"),
                  QString::number(c.rows.size()))
            << c.what;
        // What the package holds is what the run wrote.
        for (const QString& t : packageTables())
            EXPECT_EQ(dumpTable(p.c(), t), p.written[t]) << c.what << " " << t.toStdString();
        // Nothing but the package is left under PB.
        EXPECT_EQ(QDir(at(QStringLiteral("PB"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList(first + QStringLiteral(".qdz")))
            << c.what;
        QDir(at(QStringLiteral("PB"))).removeRecursively();
    }
}

// The roll-up over records written by hand: the project sums every unit work of the database,
// a single works the records under it; one without unit works gets 0; other fields stay.
TEST_F(LegacyRunTest, RollUp)
{
    db::ExchangeDb x = db::ExchangeDb::fromTemplate(at(QStringLiteral("PBDW.mdb")));
    db::Connection& c = x.connection();
    const auto add = [&c](int status, qint64 treeId, const char* title, double zj, double qd, double cs, double qt) {
        c.execute(QStringLiteral("INSERT INTO h_ProjectOrg (bStatus, TreeID, Title, Sum_ZJ, Sum_qdxm, Sum_csxm, Sum_qtxm, Sum_GF)"
                                 " VALUES (?,?,?,?,?,?,?,7)"),
                  {status, treeId, QString::fromUtf8(title), zj, qd, cs, qt});
        return c.lastInsertId();
    };
    const qint64 project = add(0, -1, "项目", 9, 9, 9, 9);
    const qint64 s1 = add(1, project, "S1", 9, 9, 9, 9);
    add(2, s1, "U1", 1.25, 2, 3, 4);
    add(2, s1, "U2", 0.1, 0.2, 0.3, 0.4);
    add(1, project, "空单项", 9, 9, 9, 9);
    add(2, 0, "无单项", 100, 0, 0, 1);
    legacybid::TotalProjectOrg(c);
    EXPECT_EQ(column(c, "SELECT Title || ':' || printf('%.15g', Sum_ZJ) || ':' || printf('%.15g', Sum_qdxm) || ':'"
                        " || printf('%.15g', Sum_csxm) || ':' || printf('%.15g', Sum_qtxm) || ':' || printf('%g', Sum_GF)"
                        " FROM h_ProjectOrg ORDER BY ID"),
              (QStringList{QStringLiteral("项目:101.35:2.2:3.3:5.4:7"), QStringLiteral("S1:1.35:2.2:3.3:4.4:7"),
                           QStringLiteral("U1:1.25:2:3:4:7"), QStringLiteral("U2:0.1:0.2:0.3:0.4:7"),
                           QStringLiteral("空单项:0:0:0:0:7"), QStringLiteral("无单项:100:0:0:1:7")}));
}

// The LW priced run stops at a unit work without its resource analysis and names it; no package
// is made and the previous one stays. PBQD's priced run and both tender runs need none.
TEST_F(LegacyRunTest, ResourceAnalysisOnlyForTheLaiwuPricedRun)
{
    const grid::GridModel tree = threeUnitWorks([](UnitWork& uw) {
        if (uw.name == QLatin1String("U2"))
            uw.withGccj = false;
    });
    Package first = run(tree, legacybid::pbqdVariant());
    ASSERT_TRUE(first.result.ok) << first.result.error.toStdString();
    const QByteArray before = packageBytes(QStringLiteral("项目"));
    Package lw = run(tree, legacybid::lwVariant(), 1);
    EXPECT_FALSE(lw.result.ok);
    EXPECT_TRUE(lw.result.error.contains(QStringLiteral("“S1/U2”"))) << lw.result.error.toStdString();
    EXPECT_TRUE(lw.result.error.contains(QStringLiteral("GCCJ.mdb"))) << lw.result.error.toStdString();
    EXPECT_EQ(packageBytes(QStringLiteral("项目")), before);
    EXPECT_EQ(QDir(at(QStringLiteral("PB"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList(QStringLiteral("项目.qdz")));
    for (bool laiwu : {false, true}) {
        Package tender = run(tree, variantOf(laiwu), legacybid::kTenderKind);
        EXPECT_TRUE(tender.result.ok) << tender.result.error.toStdString();
        EXPECT_EQ(field(tender.c(), "SELECT COUNT(*) FROM h_ProjectOrg WHERE bStatus=2"), QStringLiteral("3"));
    }
}

// Bad input gets a message and makes nothing: no level mark, no unit works, no template, a damaged
// unit-work file, a damaged page.
TEST_F(LegacyRunTest, RefusalsAndFailuresMakeNoPackage)
{
    const grid::GridModel tree = threeUnitWorks();
    ASSERT_TRUE(run(tree, legacybid::lwVariant()).result.ok);
    const QByteArray before = packageBytes(QStringLiteral("项目"));
    ASSERT_FALSE(before.isEmpty());

    grid::GridModel unmarked = tree;
    unmarked.setText(1, PrjTreeColumns::Level, QStringLiteral("9"));
    EXPECT_EQ(run(unmarked, legacybid::pbqdVariant()).result.error, QStringLiteral("请选中工程后再生成!"));

    grid::GridModel empty;
    empty.setCols(PrjTreeColumns::Count);
    empty.setRows(1);
    empty.setFixedRows(1);
    addTreeRow(empty, 1, QStringLiteral("空项目"));
    addTreeRow(empty, 2, QStringLiteral("空单项"));
    EXPECT_TRUE(run(empty, legacybid::pbqdVariant()).result.error.contains(QStringLiteral("没有单位工程")));

    // A unit-work file that cannot be unpacked: the question of restoring it from a backup is
    // answered 取消.
    {
        ui::RecordingResponder boxes;
        boxes.setDefaultAnswer(ui::Answer::Cancel);
        const QString file = tree.text(rowNamed(tree, QStringLiteral("U1")), PrjTreeColumns::Path);
        QFile::copy(file, file + QStringLiteral(".good"));
        writeBytes(file, QByteArray("12`not a unit work"));
        const bideval::PackageResult broken = run(tree, legacybid::pbqdVariant()).result;
        EXPECT_FALSE(broken.ok);
        EXPECT_TRUE(broken.error.contains(QStringLiteral("“S1/U1”"))) << broken.error.toStdString();
        QFile::remove(file);
        QFile::rename(file + QStringLiteral(".good"), file);
    }

    const grid::GridModel damagedPage = threeUnitWorks([](UnitWork& uw) {
        if (uw.name == QLatin1String("U3"))
            uw.damagedFb = QByteArray(100, 'x');
    });
    const bideval::PackageResult page = run(damagedPage, legacybid::lwVariant(), 3).result;
    EXPECT_FALSE(page.ok);
    EXPECT_TRUE(page.error.contains(QStringLiteral("U3")) && page.error.contains(QStringLiteral("FB"))) << page.error.toStdString();

    QFile::remove(at(QStringLiteral("PBDW.mdb")));
    const bideval::PackageResult noTemplate = run(tree, legacybid::pbqdVariant()).result;
    EXPECT_TRUE(noTemplate.error.contains(QStringLiteral("PBDW.mdb"))) << noTemplate.error.toStdString();
    EXPECT_EQ(packageBytes(QStringLiteral("项目")), before);
}

// Hostile tree numbers are read by the leading-number rule and never stored as NaN or infinity;
// rows past 32767 are walked and linked like any other.
TEST_F(LegacyRunTest, HostileTreeNumbersAndRowsPastSixteenBits)
{
    grid::GridModel tree = threeUnitWorks();
    tree.setText(rowNamed(tree, QStringLiteral("U1")), PrjTreeColumns::Cost, QStringLiteral("1e999"));
    tree.setText(rowNamed(tree, QStringLiteral("U2")), PrjTreeColumns::Cost, QStringLiteral("nan"));
    tree.setText(rowNamed(tree, QStringLiteral("U3")), PrjTreeColumns::Cost, QStringLiteral("-12.5元"));
    tree.setText(rowNamed(tree, QStringLiteral("U3")), PrjTreeColumns::BuildingArea, QString(400, u'9'));
    tree.setText(1, PrjTreeColumns::BuildingArea, QStringLiteral("-inf"));
    Package p = run(tree, legacybid::pbqdVariant());
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    for (const QString& v : column(p.c(), "SELECT Sum_ZJ FROM h_ProjectOrg UNION ALL SELECT dAreas FROM h_ProjectOrg"))
        EXPECT_TRUE(std::isfinite(v.toDouble())) << v.toStdString();
    // A priced unit work states the total of its saved fee sheet, whatever the tree's copy says.
    EXPECT_EQ(field(p.c(), "SELECT printf('%g', Sum_ZJ) FROM h_ProjectOrg WHERE Title='U3'"), QStringLiteral("30.25"));

    // 40,000 rows of no mark between the project and its single works.
    grid::GridModel tall;
    tall.setCols(PrjTreeColumns::Count);
    tall.setRows(1);
    tall.setFixedRows(1);
    addTreeRow(tall, 1, QStringLiteral("高项目"));
    tall.setRows(tall.rows() + 40000);
    const UnitWork uw = sampleUnitWork(QStringLiteral("远单位"));
    addTreeRow(tall, 2, QStringLiteral("远单项"));
    addTreeRow(tall, 3, uw.name, &uw, makeUnitWorkFile(uw, QStringLiteral("高项目"), QStringLiteral("远单项")));
    for (int selected : {1, tall.rows() - 1}) {
        Package q = run(tall, legacybid::lwVariant(), 1, 2, selected);
        ASSERT_TRUE(q.result.ok) << q.result.error.toStdString();
        EXPECT_EQ(orgRows(q.c()).last(), QStringLiteral("2:远单位:远单项:2:120:1000.5:100:200:300")) << selected;
        EXPECT_EQ(field(q.c(), "SELECT COUNT(*) FROM h_ProjectQD WHERE TreeID = (SELECT ID FROM h_ProjectOrg WHERE bStatus=2)"),
                  QStringLiteral("1"));
    }
}

}  // namespace

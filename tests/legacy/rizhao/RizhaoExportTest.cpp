// The earlier Rizhao export's run: the range by level mark, the unit works' pages as it reads
// them, the project record Project_XX per tree shape, and the failures that leave no database.
#include "RizhaoFixture.h"


using namespace ebidtest;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A tree of rows given as (level mark, name); the level mark "x" stands for a text that is none.
grid::GridModel treeOf(const std::vector<std::pair<const char*, const char*>>& rows)
{
    grid::GridModel tree;
    tree.setCols(PrjTreeColumns::Count);
    tree.setRows(1);
    tree.setFixedRows(1);
    for (const auto& [level, name] : rows) {
        const int r = tree.rows();
        tree.setRows(r + 1);
        tree.setText(r, PrjTreeColumns::Level, QString::fromUtf8(level));
        tree.setText(r, PrjTreeColumns::Name, QString::fromUtf8(name));
    }
    return tree;
}

TEST(RizhaoExportRange, RowsByLevelMark)
{
    const grid::GridModel tree = treeOf({{"1", "项目"},      // 1
                                         {"2", "单项一"},    // 2
                                         {"3", "单位一"},    // 3
                                         {"3", "单位二"},    // 4
                                         {"2", "单项二"},    // 5
                                         {"3", "单位三"},    // 6
                                         {"x", "无标记"},    // 7
                                         {"1", "项目乙"},    // 8
                                         {"3", "单位四"}});  // 9
    struct Case {
        int row;
        legacyrz::Range previous;
        int start, end;
    };
    const Case cases[] = {
        {1, {}, 1, 7},        // a project to the end of its branch (a row of no mark inside it)
        {2, {}, 2, 4},        // a single works to its last unit work
        {5, {}, 5, 7},
        {4, {}, 4, 4},        // a unit work alone
        {8, {}, 8, 9},        // the last project to the grid's end
        {7, {}, 0, 0},        // no level mark: the previous range, none before the first run
        {7, {2, 4}, 2, 4},
        {7, {6, 3}, 6, 6},    // an inverted range mended
    };
    for (const Case& c : cases) {
        const legacyrz::Range r = legacyrz::SelectRange(tree, c.row, c.previous);
        EXPECT_EQ(r.start, c.start) << c.row;
        EXPECT_EQ(r.end, c.end) << c.row;
    }
}


// The project record per tree shape: names of the last project and single works met, the costs
// summed, area, client and contractor of the first unit work, region of the last.
TEST_F(RizhaoExportTest, ProjectRecordPerShape)
{
    const grid::GridModel tree = project({{QStringLiteral("主楼"), {unit(QStringLiteral("土建"), QStringLiteral("1000.50"), QStringLiteral("120"),
                                                                       QStringLiteral("甲方"), QStringLiteral("日照市")),
                                                                  unit(QStringLiteral("安装"), QStringLiteral("200.25"), QStringLiteral("80"),
                                                                       QStringLiteral("乙方"), QStringLiteral("东港区"))}},
                                          {QStringLiteral("附楼"), {}}});
    struct Case {
        const char16_t* row;
        int jjKind;
        const char16_t* name;   // the database's name
        const char16_t* record;
    };
    const Case cases[] = {
        {u"办公楼", 1, u"办公楼", u"1|某造价公司|办公楼附楼|1200.75|120|东港区||甲方|甲方施工"},
        {u"主楼", 2, u"主楼", u"2|某造价公司|主楼|1200.75|120|东港区||甲方|甲方施工"},
        {u"安装", 1, u"安装", u"1|某造价公司||200.25|80|东港区||乙方|乙方施工"},
        // A range without unit works still gets its record.
        {u"附楼", 1, u"附楼", u"1|某造价公司|附楼|0|0||||"},
    };
    for (const Case& c : cases) {
        const legacyrz::ExportResult r = run(tree, QString::fromUtf16(c.row), c.jjKind);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.path, at(QStringLiteral("PB/") + QString::fromUtf16(c.name) + QStringLiteral(".mdb")));
        EXPECT_EQ(projectRecord(r.path), QStringList{QString::fromUtf16(c.record)}) << QString::fromUtf16(c.row).toStdString();
    }
}

// The pages as the run reads them: FB alone in a sub-item export; in a full export the measure
// rows (columns 1 on) and the other items appended, and the fee values captured, a later row
// over an earlier one.
TEST_F(RizhaoExportTest, UnitPagesAndTheCapturedFeeValues)
{
    namespace S = SheetColumns;
    const QString folder = at(QStringLiteral("pages"));
    QDir().mkpath(folder);
    saveGrid(folder + QStringLiteral("/FB"), S::Count, {{{S::Code, QStringLiteral("010101001001")}, {S::Name, QStringLiteral("平整场地")}}});
    saveGrid(folder + QStringLiteral("/CS"), S::Count,
             {{{3, QStringLiteral("011701001")}, {4, QStringLiteral("安全文明施工")}, {14, QStringLiteral("300")}, {51, QStringLiteral("200")}},
              {{4, QStringLiteral("夜间施工")}, {14, QStringLiteral("40")}, {51, QStringLiteral("201")}},
              {{4, QStringLiteral("二次搬运")}, {14, QStringLiteral("55")}, {51, QStringLiteral("201")}},
              {{14, QStringLiteral("999")}, {51, QStringLiteral("202")}}});  // no name: not read
    saveGrid(folder + QStringLiteral("/QT"), 8,
             {{{1, QStringLiteral("1.1")}, {2, QStringLiteral("暂列金额")}, {3, QStringLiteral("项")}, {4, QStringLiteral("1")},
               {5, QStringLiteral("5000")}, {6, QStringLiteral("5000")}},
              {{1, QStringLiteral("9")}}});
    saveGrid(folder + QStringLiteral("/FY"), 8,
             {{{2, QStringLiteral("安全文明施工费")}, {3, QStringLiteral("2%")}, {5, QStringLiteral("100")}},
              {{2, QStringLiteral("住房公积金")}, {3, QStringLiteral("1.5%")}, {5, QStringLiteral("60")}},
              {{2, QStringLiteral("安全施工费")}, {3, QStringLiteral("3%")}, {5, QStringLiteral("150")}},
              {{2, QStringLiteral("税金")}, {3, QStringLiteral("3.41%")}, {5, QStringLiteral("341")}}});

    const legacyrz::UnitPages part = legacyrz::LoadUnitPages(folder, false);
    EXPECT_TRUE(part.hasFB);
    EXPECT_EQ(part.gc.rows(), 2);
    EXPECT_EQ(part.measure200 + part.safetyAmount + part.taxAmount, 0.0);

    const legacyrz::UnitPages full = legacyrz::LoadUnitPages(folder, true);
    ASSERT_EQ(full.gc.rows(), 2 + 3 + 1);
    EXPECT_EQ(full.gc.text(2, 3), QStringLiteral("011701001"));
    EXPECT_EQ(full.gc.text(2, 4), QStringLiteral("安全文明施工"));
    EXPECT_EQ(full.gc.text(5, 3), QStringLiteral("QT1.1"));
    EXPECT_EQ((QStringList{full.gc.text(5, 4), full.gc.text(5, 5), full.gc.text(5, 8), full.gc.text(5, 10), full.gc.text(5, 14)}),
              (QStringList{"暂列金额", "项", "1", "5000", "5000"}));
    EXPECT_EQ(full.measure200, 300);
    EXPECT_EQ(full.measure201, 55);
    EXPECT_EQ(full.measure202, 0);
    EXPECT_EQ(full.safetyAmount, 150);
    EXPECT_DOUBLE_EQ(full.safetyRate, 0.03);
    EXPECT_EQ(full.housingAmount, 60);
    EXPECT_DOUBLE_EQ(full.housingRate, 0.015);
    EXPECT_EQ(full.taxAmount, 341);

    // A folder without FB reads nothing more.
    const QString bare = at(QStringLiteral("bare"));
    QDir().mkpath(bare);
    EXPECT_FALSE(legacyrz::LoadUnitPages(bare, true).hasFB);
}

// A unit work without its resource analysis, a damaged page, a missing unit-work file or template:
// a message naming it, and no database written; the previous one stays.
TEST_F(RizhaoExportTest, FailuresWriteNoDatabase)
{
    UnitWork noGccj = unit(QStringLiteral("装饰"), QStringLiteral("10"), QStringLiteral("1"), QString(), QString());
    noGccj.withGccj = false;
    UnitWork damaged = unit(QStringLiteral("安装"), QStringLiteral("10"), QStringLiteral("1"), QString(), QString());
    damaged.damagedFb = "not a grid file";
    const grid::GridModel tree = project({{QStringLiteral("主楼"), {sampleUnitWork(QStringLiteral("土建")), noGccj}},
                                          {QStringLiteral("附楼"), {damaged}}});
    const QString previous = at(QStringLiteral("PB/主楼.mdb"));
    writeBytes(previous, "the database before");
    struct Case {
        const char16_t* row;
        const char16_t* named;
    };
    for (const Case& c : {Case{u"主楼", u"单位工程“主楼/装饰”没有工料分析（GCCJ.mdb）"}, Case{u"附楼", u"单位工程“附楼/安装”"}}) {
        const legacyrz::ExportResult r = run(tree, QString::fromUtf16(c.row));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf16(c.named))) << r.error.toStdString();
    }
    EXPECT_EQ(readAll(previous), QByteArray("the database before"));
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("PB/附楼.mdb"))));

    // Sheets holding only bills list nothing: no analysis is needed.
    UnitWork billsOnly = noGccj;
    billsOnly.fb = {billsOnly.fb.front()};
    const legacyrz::ExportResult bills = run(project({{QStringLiteral("主楼"), {billsOnly}}}), QStringLiteral("主楼"));
    EXPECT_TRUE(bills.ok) << bills.error.toStdString();

    // The catalogue codes missing from the main database: named, and no database.
    library.execute(QStringLiteral("DROP TABLE PKPMIndex"));
    const legacyrz::ExportResult noCodes = run(tree, QStringLiteral("土建"));
    EXPECT_FALSE(noCodes.ok);
    EXPECT_TRUE(noCodes.error.contains(QStringLiteral("PKPMIndex"))) << noCodes.error.toStdString();
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("PB/土建.mdb"))));

    QFile::remove(at(legacyrz::kTemplateName));
    const legacyrz::ExportResult r = run(tree, QStringLiteral("土建"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(legacyrz::kTemplateName)) << r.error.toStdString();
}

}  // namespace

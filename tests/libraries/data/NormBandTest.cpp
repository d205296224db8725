// The side band's lists and the consumption save without a window: the systems, the chapter
// outline, the resources with the region's prices and their search column, the where-used
// popup's place, the lines and prices stored in one step and read back as the editor reads them,
// and switches to a region or system whose tables are missing.
#include "libraries/data/NormBand.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/data/NormList.h"
#include "libraries/data/NormPrices.h"
#include "libraries/data/NormSystems.h"

#include "NormFixture.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

#include <QColor>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace normlib;
namespace D = DSGridColumns;
namespace B = CJBandColumns;

std::string s(const QString& text) { return text.toStdString(); }

class Band : public normfixture::TwoSystemsTest {
protected:
    void SetUp() override
    {
        TwoSystemsTest::SetUp();
        norm.executeScript(QStringLiteral(R"(
CREATE TABLE D_DMSY (TomeCode INTEGER, ChartCode INTEGER, Name TEXT, Col INTEGER, KindCode TEXT, BCKindCode TEXT,
  OrderCode TEXT, MaxNuchaCode INTEGER);
INSERT INTO D_DMSY VALUES (2,0,'第二章 砌筑',1,'12','12','02',9);
INSERT INTO D_DMSY VALUES (1,1,'第一节 土方',2,'1101','1101','0101',9);
INSERT INTO D_DMSY VALUES (1,0,'第一章 土石方',1,'11','11','01',9);
INSERT INTO D_CJ VALUES (3,10002,'普工','工日',60,'R002','AA');
INSERT INTO D_CJ VALUES (4,40001,'砂浆','m3',180,'B1','BA');
INSERT INTO D_ZC VALUES (1,12,'钢筋','t',4000,'ZC');
)"));
        region = regionOf("01");
    }

    RegionRecord region;
};

TEST_F(Band, TheSystemListShowsTheListedSystemsWithTheCurrentOneSelected)
{
    SystemList systems = LoadSystemList(bill, dir.path());
    grid::GridModel g;
    FillSystemToVsg(systems, 2, g);
    ASSERT_EQ(g.rows(), 2);
    EXPECT_EQ(s(g.text(0, 0)), "建筑");
    EXPECT_EQ(s(g.text(0, 1)), "1");
    EXPECT_EQ(s(g.text(1, 0)), "安装");
    EXPECT_EQ(g.row(), 1);
    systems[0].listed = 0;
    FillSystemToVsg(systems, 2, g);
    ASSERT_EQ(g.rows(), 1);
    EXPECT_EQ(s(g.text(0, 1)), "2");
    systems[1].listed = 0;
    FillSystemToVsg(systems, 2, g);
    EXPECT_EQ(g.rows(), 0);
}

TEST_F(Band, TheChapterOutlineFollowsKindCodeWithTheBooksShadedAndOnlyTheyOpen)
{
    grid::GridModel g;
    FillChartIndex(norm, g);
    ASSERT_EQ(g.rows(), 3);
    struct Row {
        const char* name;
        int level;
        const char* kind;
        bool shaded;
    };
    const Row rows[] = {{"第一章 土石方", 0, "11", true}, {"第一节 土方", 1, "1101", false}, {"第二章 砌筑", 0, "12", true}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(s(g.text(r, 0)), rows[r].name) << r;
        EXPECT_EQ(s(g.text(r, 1)), rows[r].name) << r;
        EXPECT_EQ(g.outlineLevel(r), rows[r].level) << r;
        EXPECT_EQ(s(g.text(r, 5)), rows[r].kind) << r;
        EXPECT_EQ(g.cellBackColor(r, 2) == QColor(228, 237, 237), rows[r].shaded) << r;
    }
    EXPECT_EQ(s(g.text(1, 2)), "1");
    EXPECT_EQ(s(g.text(1, 3)), "1");
    EXPECT_TRUE(g.isCollapsed(0));
    EXPECT_EQ(g.colWidth(0), 1500);
    EXPECT_EQ(g.colWidth(5), 0);
}

TEST_F(Band, TheResourcesShowTheRegionsPricesAndTheSearchColumnIsMarked)
{
    const std::vector<MaterialRow> rows = GetShowCJRecordSet(norm, region);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(s(rows[0].sysCode), "10001");
    // Prices are money, as every list shows them: two decimals, the stored digits rounded.
    EXPECT_EQ(s(rows[0].corePrice), "100.00");
    EXPECT_EQ(s(rows[1].sysCode), "10002");
    EXPECT_TRUE(rows[1].corePrice.isEmpty());  // no price in the region, still listed
    EXPECT_EQ(s(rows[2].corePrice), "3.34");
    grid::GridModel g;
    FillMaterialGrid(g, rows, B::Code);
    ASSERT_EQ(g.rows(), 5);
    EXPECT_EQ(s(g.text(0, B::Code)), "√编码");
    EXPECT_EQ(s(g.text(0, B::Name)), "名称");
    EXPECT_EQ(s(g.text(0, B::Price)), "地区价");
    EXPECT_EQ(s(g.text(3, B::Name)), "水泥");
    EXPECT_EQ(s(g.text(3, B::Id)), "2");
    EXPECT_EQ(g.colWidth(B::Id), 0);
    MarkSearchColumn(g, B::Name);
    EXPECT_EQ(s(g.text(0, B::Code)), "编码");
    EXPECT_EQ(s(g.text(0, B::Name)), "√名称");
    // Another region's prices.
    const std::vector<MaterialRow> qingdao = GetShowCJRecordSet(norm, *LookUpCore(bill, QStringLiteral("S_DQ"), QStringLiteral("02")));
    EXPECT_TRUE(qingdao[0].corePrice.isEmpty());
}

TEST_F(Band, TheWhereUsedPopupOpensAboveTheLastSevenShownRows)
{
    struct Case {
        int current, lastVisible, top;
    };
    for (const Case c : {Case{10, 30, 1000 + 600 - 30}, Case{23, 30, 1000 + 600 - 30}, Case{24, 30, 1000 + 600 - 2250},
                         Case{30, 30, 1000 + 600 - 2250}})
        EXPECT_EQ(WhereUsedPopupTop(1000, 600, c.current, c.lastVisible), c.top) << c.current;
}

TEST_F(Band, SavedLinesSkipBlankRowsAndThePricesGoWithThemInOneStep)
{
    grid::GridModel ds;
    FillDSToVsg(ds, norm, 1, 0, 1, region, QString());  // labour 0.5, cement 1.2
    // A blank row, then a mix and a main material below it.
    PutCJToDS(norm, ds, 4, 4, 0, 3, 0.25, 0.25, region);
    PutCJToDS(norm, ds, 5, 1, 0, 4, 2, 2, region);
    EXPECT_EQ(SaveDSData(norm, region, 1, ds, std::nullopt), 4);
    struct Line {
        int mateId, mateType;
        double number;
    };
    const auto lines = [&] {
        std::vector<Line> out;
        for (db::Recordset rs = norm.query(modSQL::SQLDSByDM(), {1}); !rs.eof(); rs.moveNext())
            out.push_back({static_cast<int>(rs.integer(QStringLiteral("MateID"))), static_cast<int>(rs.integer(QStringLiteral("MateType"))),
                           rs.number(QStringLiteral("Number"))});
        return out;
    };
    const std::vector<Line> saved = lines();
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[2].mateId, 4);
    EXPECT_EQ(saved[2].mateType, 3);
    EXPECT_DOUBLE_EQ(saved[2].number, 0.25);
    EXPECT_EQ(saved[3].mateType, 4);
    // Without the panel the prices are not touched.
    EXPECT_EQ(StoredDMPrices(norm, region, 1), (QStringList{"120.5", "100", "20.5", "0", "100"}));

    // With it: the four prices (the fee-basis price stays), and a row added where there was none;
    // the editor's entry reads them.
    EXPECT_EQ(SaveDSData(norm, region, 1, ds, std::array<double, 4>{54.01, 50, 4.01, 0}), 4);
    EXPECT_EQ(StoredDMPrices(norm, region, 1), (QStringList{"54.01", "50", "4.01", "0", "100"}));
    SaveDSData(norm, region, 3, ds, std::array<double, 4>{7, 1, 2, 4});
    EXPECT_EQ(StoredDMPrices(norm, region, 3), (QStringList{"7", "1", "2", "4", ""}));
    const modSQL::Query q = modSQL::SQLDMByCode(region.coreCode, region.baseCode, region.djCode);
    db::Recordset rs = norm.query(q.sql, q.bind({1, 1, 1, 0}));
    ASSERT_FALSE(rs.eof());
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("CorePrice")), 54.01);
    // The neighbour of the same table and the base generation are not touched.
    EXPECT_EQ(StoredDMPrices(norm, *LookUpCore(bill, QStringLiteral("S_DQ"), QStringLiteral("02")), 1),
              (QStringList{"999", "1", "1", "1", "1"}));
    EXPECT_EQ(count(QStringLiteral("SELECT CorePrice FROM D_DMDJZ WHERE DMID=1")), 88);

    // A refused write: lines and prices as they were.
    norm.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON D_DS WHEN NEW.MateID=4 BEGIN SELECT RAISE(ABORT, '只读'); END"));
    EXPECT_ANY_THROW(SaveDSData(norm, region, 1, ds, std::array<double, 4>{1, 1, 1, 1}));
    EXPECT_EQ(lines().size(), 4u);
    EXPECT_EQ(StoredDMPrices(norm, region, 1), (QStringList{"54.01", "50", "4.01", "0", "100"}));
}

TEST_F(Band, ASwitchToARegionOrSystemWithoutItsTablesIsRefusedAndNamesThem)
{
    NormManager m(bill, dir.path(), {});
    ASSERT_TRUE(m.load(1, QStringLiteral("01")));
    EXPECT_TRUE(MissingNormTable(m.normConnection(), m.region()).isEmpty());
    // A region whose suffix names no table of the database.
    bill.execute(QStringLiteral("UPDATE S_DQ SET DJCode='Q' WHERE CoreCode='02'"));
    QString error;
    EXPECT_FALSE(m.setCoreCode(QStringLiteral("02"), &error));
    EXPECT_NE(error.indexOf(QStringLiteral("D_DMDJQ")), -1) << s(error);
    EXPECT_NE(error.indexOf(QStringLiteral("青岛")), -1) << s(error);
    EXPECT_EQ(s(m.region().coreCode), "01");
    // A system whose database has no norm table.
    normfixture::makeDb(dir.filePath(QStringLiteral("B2.mdb")), QStringLiteral("CREATE TABLE D_DMDJZ (DMID INTEGER);"));
    bill.execute(QStringLiteral("UPDATE System SET DBName='B2.mdb' WHERE Code=2"));
    NormManager fresh(bill, dir.path(), {});
    ASSERT_TRUE(fresh.load(1, QStringLiteral("01")));
    EXPECT_FALSE(fresh.setSystemSysCode(2, &error));
    EXPECT_NE(error.indexOf(QStringLiteral("D_DM")), -1) << s(error);
    EXPECT_EQ(fresh.position(), 1);
    EXPECT_EQ(s(fresh.region().coreCode), "01");
    EXPECT_EQ(fresh.normConnection().query(QStringLiteral("SELECT count(*) FROM D_DM")).integer(0), 4);
}

}  // namespace

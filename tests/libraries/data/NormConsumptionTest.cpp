// A norm's consumption lines without a window: one line from the database (coefficients, main
// materials, unknown resources, prices and rounding), a conversion merged with its base norm, and
// the row insert and delete of the consumption grids.
#include "libraries/data/NormConsumption.h"
#include "libraries/data/NormSystems.h"

#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"

#include <QColor>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace normlib;
namespace D = DSGridColumns;

std::string s(const QString& text) { return text.toStdString(); }

// Five resources, one main material; the base norm 1 has five lines; conversion 2 repeats two of
// them with other quantities and adds one of its own; conversion 3 has a labour coefficient row;
// norm 4 (Type 2) has three lines; norm 5 names a resource that is gone.
class Lines : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        conn.open(dir.filePath(QStringLiteral("n.mdb")), {}, db::Connection::OpenMode::CreateIfMissing);
        conn.executeScript(QStringLiteral(R"(
CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL);
CREATE TABLE D_CJ (ID INTEGER, SysCode INTEGER, Name TEXT, Unit TEXT, Price REAL, Code TEXT, Kind TEXT);
CREATE TABLE D_ZC (ID INTEGER, SysCode INTEGER, Name TEXT, Unit TEXT, Price REAL, Kind TEXT);
CREATE TABLE D_CJDJA (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
CREATE TABLE D_ZCDJA (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
INSERT INTO D_CJ VALUES (1,10001,'综合工日','工日',76,'R1','RG');
INSERT INTO D_CJ VALUES (2,20001,'水泥','t',350,'0','CL');
INSERT INTO D_CJ VALUES (3,20002,'砂','m3',60,'C2','CL');
INSERT INTO D_CJ VALUES (4,30001,'搅拌机','台班',200,'J1','JX');
INSERT INTO D_CJ VALUES (5,40001,'砂浆','m3',180,'B1','BA');
INSERT INTO D_ZC VALUES (1,12,'钢筋','t',4000,'ZC');
INSERT INTO D_CJDJA VALUES (1,'01',100);
INSERT INTO D_CJDJA VALUES (2,'01',3.3375);
INSERT INTO D_CJDJA VALUES (2,'02',9);
INSERT INTO D_DS VALUES (1,1,1,1);
INSERT INTO D_DS VALUES (1,2,1,2);
INSERT INTO D_DS VALUES (1,3,1,3);
INSERT INTO D_DS VALUES (1,4,1,4);
INSERT INTO D_DS VALUES (1,5,1,5);
INSERT INTO D_DS VALUES (2,6,1,1);
INSERT INTO D_DS VALUES (2,4,1,4.5);
INSERT INTO D_DS VALUES (2,2,1,2.5);
INSERT INTO D_DS VALUES (3,-1,1,1.1);
INSERT INTO D_DS VALUES (3,2,1,7);
INSERT INTO D_DS VALUES (4,3,1,1);
INSERT INTO D_DS VALUES (4,1,4,2);
INSERT INTO D_DS VALUES (4,1,1,0.5);
INSERT INTO D_DS VALUES (5,99,1,1);
)"));
        region.coreCode = QStringLiteral("01");
        region.coreName = QStringLiteral("济南");
        region.djCode = QStringLiteral("A");
        InitDSGrid(ds, 201, region.coreName, QStringLiteral("材料号"));
    }

    QTemporaryDir dir;
    db::Connection conn;
    RegionRecord region;
    grid::GridModel ds;
};

TEST_F(Lines, TheLayoutFollowsTheNormsType)
{
    EXPECT_EQ(ds.rows(), 200);
    EXPECT_EQ(ds.cols(), 14);
    EXPECT_EQ(s(ds.text(0, D::Number)), "换算量");
    EXPECT_EQ(s(ds.text(0, D::CorePrice)), "济南价");
    EXPECT_EQ(s(ds.text(0, D::SecondCode)), "材料号");
    EXPECT_EQ(ds.colWidth(D::BaseNumber), 1000);
    InitDSGrid(ds, 2, region.coreName, QString());
    EXPECT_EQ(s(ds.text(0, D::Number)), "定额量");
    EXPECT_EQ(ds.colWidth(D::BaseNumber), 0);
}

TEST_F(Lines, OneLineFromTheDatabase)
{
    ui::RecordingResponder boxes;
    // A material coefficient.
    ASSERT_TRUE(PutCJToDS(conn, ds, 1, -2, 0, 1, 1.1, 0, region));
    EXPECT_EQ(s(ds.text(1, D::Code)), "C");
    EXPECT_EQ(s(ds.text(1, D::Name)), "材料系数");
    EXPECT_EQ(s(ds.text(1, D::Number)), "1.1");
    EXPECT_EQ(s(ds.text(1, D::MateID)), "-2");
    EXPECT_EQ(ds.cellForeColor(1, D::Number), QColor(250, 0, 0));
    // By number: quantity 2 at a regional price of 3.3375 is 6.68; a second code 0 is shown empty.
    ASSERT_TRUE(PutCJToDS(conn, ds, 2, 0, 20001, 1, 2, 2, region));
    EXPECT_EQ(s(ds.text(2, D::Code)), "20001");
    EXPECT_EQ(s(ds.text(2, D::Number)), "2.00");
    EXPECT_EQ(s(ds.text(2, D::Price)), "350.00");
    EXPECT_EQ(s(ds.text(2, D::CorePrice)), "3.3375");
    EXPECT_EQ(s(ds.text(2, D::Amount)), "6.68");
    EXPECT_TRUE(ds.text(2, D::SecondCode).isEmpty());
    EXPECT_EQ(s(ds.text(2, D::MateID)), "2");
    EXPECT_NE(ds.cellForeColor(2, D::Number), QColor(250, 0, 0));
    // A resource without a price in the region: no regional price, no amount, no message.
    ASSERT_TRUE(PutCJToDS(conn, ds, 3, 3, 0, 1, 0.123456, 0.1, region));
    EXPECT_EQ(s(ds.text(3, D::Number)), "0.123456");
    EXPECT_TRUE(ds.text(3, D::CorePrice).isEmpty());
    EXPECT_TRUE(ds.text(3, D::Amount).isEmpty());
    // A main material: "*" and no prices.
    ASSERT_TRUE(PutCJToDS(conn, ds, 4, 0, 12, 4, 1, 1, region));
    EXPECT_EQ(s(ds.text(4, D::Code)), "*12");
    EXPECT_TRUE(ds.text(4, D::Price).isEmpty());
    EXPECT_EQ(s(ds.text(4, D::Kind)), "ZC");
    EXPECT_TRUE(boxes.requests().isEmpty());
    // A number that names nothing: the message, the row as it was.
    ASSERT_FALSE(PutCJToDS(conn, ds, 2, 0, 77777, 1, 1, 1, region));
    ASSERT_FALSE(PutCJToDS(conn, ds, 2, 0, 77777, 4, 1, 1, region));
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("无此项材机"), QStringLiteral("无此项主材")}));
    EXPECT_EQ(s(ds.text(2, D::Code)), "20001");
    // An ID that names nothing: the name says so, the rest is emptied, the ID stays.
    ASSERT_TRUE(PutCJToDS(conn, ds, 2, 99, 0, 1, 1, 1, region));
    EXPECT_EQ(s(ds.text(2, D::Name)), "无此项材机");
    EXPECT_TRUE(ds.text(2, D::Code).isEmpty());
    EXPECT_TRUE(ds.text(2, D::CorePrice).isEmpty());
    EXPECT_EQ(s(ds.text(2, D::MateID)), "2");
}

TEST_F(Lines, TheLinesOfEachKindOfNorm)
{
    struct Case {
        const char* what;
        long long id, glDmId;
        int type;
        std::vector<std::pair<std::string, std::string>> lines;  // code, quantity / base quantity
    };
    const Case cases[] = {
        {"a conversion: base order, own quantities, then its own (missing) resource",
         2, 1, 201,
         {{"10001", "1.00/1.00"}, {"20001", "2.50/2.00"}, {"20002", "3.00/3.00"}, {"30001", "4.50/4.00"},
          {"40001", "5.00/5.00"}, {"", "/"}}},
        {"a conversion with a coefficient: its own lines only", 3, 1, 201, {{"R", "1.1/"}, {"20001", "7.00/2.00"}}},
        {"a user norm: its lines as stored", 4, 0, 2, {{"20002", "1.00/1.00"}, {"*12", "2.00/2.00"}, {"10001", "0.50/0.50"}}},
        {"a book norm whose base has no lines", 1, 0, 0,
         {{"10001", "1.00/0.00"}, {"20001", "2.00/0.00"}, {"20002", "3.00/0.00"}, {"30001", "4.00/0.00"}, {"40001", "5.00/0.00"}}},
    };
    for (const Case& c : cases) {
        ui::RecordingResponder boxes;
        FillDSToVsg(ds, conn, c.id, c.glDmId, c.type, region, QString());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            EXPECT_EQ(s(ds.text(r, D::Code)), c.lines[i].first) << c.what << " row " << r;
            EXPECT_EQ(s(ds.text(r, D::Number) + "/" + ds.text(r, D::BaseNumber)), c.lines[i].second) << c.what << " row " << r;
        }
        const int after = static_cast<int>(c.lines.size()) + 1;
        EXPECT_TRUE(ds.text(after, D::MateID).isEmpty()) << c.what;
        EXPECT_TRUE(boxes.requests().isEmpty()) << c.what;
    }
    // The conversion's changed quantities are red, the unchanged ones not.
    FillDSToVsg(ds, conn, 2, 1, 201, region, QString());
    EXPECT_EQ(ds.cellForeColor(2, D::Number), QColor(250, 0, 0));
    EXPECT_NE(ds.cellForeColor(1, D::Number), QColor(250, 0, 0));
    // A line naming a resource that is gone fills without a message.
    ui::RecordingResponder boxes;
    FillDSToVsg(ds, conn, 5, 0, 1, region, QString());
    EXPECT_EQ(s(ds.text(1, D::Name)), "无此项材机");
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(Lines, InsertAndDeleteRows)
{
    FillDSToVsg(ds, conn, 4, 0, 2, region, QString());
    const int rows = ds.rows();
    // A blank row: nothing.
    ds.setCurrentCell(5, 1);
    EXPECT_FALSE(InsertDSRow(ds, D::MateID));
    EXPECT_FALSE(DeleteDSRow(ds, D::MateID));
    EXPECT_EQ(ds.rows(), rows);
    // A keyed row: an exact copy below, column 0 empty, the current row stays.
    ds.setCurrentCell(1, 3);
    ASSERT_TRUE(InsertDSRow(ds, D::MateID));
    EXPECT_EQ(ds.rows(), rows + 1);
    for (int c = 1; c < ds.cols(); ++c)
        EXPECT_EQ(ds.text(2, c), ds.text(1, c)) << c;
    EXPECT_TRUE(ds.text(2, 0).isEmpty());
    EXPECT_EQ(ds.row(), 1);
    EXPECT_EQ(ds.col(), 1);
    // Deleting: the next row takes its place and the marker.
    ASSERT_TRUE(DeleteDSRow(ds, D::MateID));
    EXPECT_EQ(ds.rows(), rows);
    EXPECT_EQ(ds.row(), 1);
    EXPECT_EQ(ds.text(1, 0), kRowMarker);
    // The only data row is never removed; the last of several is, the new last row current.
    grid::GridModel two;
    InitDSGrid(two, 1, QString(), QString());
    two.setRows(2);
    two.setText(1, D::MateID, QStringLiteral("3"));
    two.setCurrentCell(1, 1);
    EXPECT_FALSE(DeleteDSRow(two, D::MateID));
    two.setRows(3);
    two.setText(2, D::MateID, QStringLiteral("4"));
    two.setCurrentCell(2, 1);
    ASSERT_TRUE(DeleteDSRow(two, D::MateID));
    EXPECT_EQ(two.rows(), 2);
    EXPECT_EQ(two.row(), 1);
}


TEST_F(Lines, WhereUsedGrowsPastFiveHundredRowsAndListsMixesAndShiftsWhenAsked)
{
    conn.executeScript(QStringLiteral(R"(
CREATE TABLE D_DM (ID INTEGER, DECode TEXT, Name TEXT, TomeCode INTEGER, ChartCode INTEGER, NuchaCode INTEGER, HSCode INTEGER);
CREATE TABLE D_CJPB (MixMateID INTEGER, MateID INTEGER, Number REAL);
CREATE TABLE D_CJJX (MixMateID INTEGER, MateID INTEGER, Number REAL);
INSERT INTO D_CJPB VALUES (5, 3, 0.4);
INSERT INTO D_CJJX VALUES (4, 3, 0.1);
)"));
    {
        db::Transaction t(conn);
        for (int i = 100; i < 700; ++i) {
            conn.execute(QStringLiteral("INSERT INTO D_DM VALUES (?, ?, '砂浆找平', 9, 1, ?, 0)"),
                         {i, QStringLiteral("9-1-%1").arg(i), i});
            conn.execute(QStringLiteral("INSERT INTO D_DS VALUES (?, 3, 1, 0.25)"), {i});
        }
        t.commit();
    }
    grid::GridModel used;
    LayOutWhereUsed(used);
    FindCJUse(used, conn, 3, 0, 0);
    ASSERT_EQ(used.rows(), 601);
    EXPECT_EQ(s(used.text(600, 0)), "600");
    EXPECT_EQ(s(used.text(600, 1)), "9-1-699");
    EXPECT_EQ(used.row(), 1);
    FindCJUse(used, conn, 3, 1, 1);
    ASSERT_EQ(used.rows(), 603);
    EXPECT_EQ(s(used.text(601, 1)), "40001");  // the mix
    EXPECT_EQ(s(used.text(602, 1)), "30001");  // the machine shift
    // A resource nothing uses: the header only.
    FindCJUse(used, conn, 9999, 1, 1);
    EXPECT_EQ(used.rows(), 1);
}

}  // namespace

namespace {

// A quantity typed into a line: the expression's value rounded to 4 places, "0.00###", and the
// amount at the regional price rounded to 2 places; an illegal expression is told and gives 0.
TEST_F(Lines, ATypedQuantityIsEvaluatedRoundedAndPriced)
{
    struct Case {
        const char* typed;
        const char* quantity;
        const char* amount;
        const char* message;
    };
    const Case cases[] = {
        {"2*1.5", "3.00", "10.01", ""},                 // 3 x 3.3375 = 10.0125
        {"0.123456", "0.1235", "0.41", ""},
        {"2", "2.00", "6.68", ""},                     // 6.675 rounds up
        {"-2.5", "-2.50", "-8.34", ""},                // -8.34375, away from zero at the half
        {"(1+1)*[2]/{4}", "1.00", "3.34", ""},
        {"123456789012.5", "123456789012.50", "412037033329.22", ""},
        {"0.000049", "0.00", "0.00", ""},
        {"1/0", "0.00", "0.00", "除数为0!"},
        {"abc", "0.00", "0.00", "表达式非法!"},
        {"2*", "0.00", "0.00", "表达式非法!"},
    };
    for (const Case& c : cases) {
        ui::RecordingResponder boxes;
        ASSERT_TRUE(PutCJToDS(conn, ds, 1, 2, 0, 1, 1, 1, region));  // 水泥 at 3.3375
        ApplyDSQuantity(ds, 1, QString::fromUtf8(c.typed));
        EXPECT_EQ(s(ds.text(1, D::Number)), c.quantity) << c.typed;
        EXPECT_EQ(s(ds.text(1, D::Amount)), c.amount) << c.typed;
        EXPECT_EQ(s(boxes.texts().join(QLatin1Char('|'))), c.message) << c.typed;
        // The rest of the line is as it was.
        EXPECT_EQ(s(ds.text(1, D::Code)), "20001") << c.typed;
        EXPECT_EQ(s(ds.text(1, D::MateID)), "2") << c.typed;
    }
}

// The copy buffer holds the whole body and pastes it back in the grid's present size.
TEST_F(Lines, TheCopiedLinesPasteIntoAnotherNormsGrid)
{
    FillDSToVsg(ds, conn, 4, 0, 2, region, QString());
    const QString copied = CopyDSBody(ds);
    EXPECT_EQ(copied.count(QLatin1Char('\n')), ds.rows() - 2);
    grid::GridModel other;
    FillDSToVsg(other, conn, 1, 0, 1, region, QString());
    PasteDSBody(other, copied);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c < other.cols(); ++c)
            EXPECT_EQ(other.text(r, c), ds.text(r, c)) << r << "," << c;
}

}  // namespace

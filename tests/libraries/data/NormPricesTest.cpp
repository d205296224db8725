// A region's norm prices without a window: prices typed into the list, the .DJ file as a table of
// files, a file's prices put into a region, another region's prices copied, and the deletion of
// norms and conversions with their lines and every price row; each read back the way the
// editor's norm entry reads the norm.
#include "libraries/data/NormList.h"
#include "libraries/data/NormPrices.h"
#include "libraries/data/NormSystems.h"

#include "NormFixture.h"
#include "foundation/AppError.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace normlib;

std::string s(const QString& text) { return text.toStdString(); }

QByteArray records(std::initializer_list<double> values)
{
    QByteArray bytes;
    for (const double v : values) {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian<quint64>(bits, b);
        bytes.append(b, 8);
    }
    return bytes;
}

TEST(DJFile, SoundFilesAreReadAndEverythingElseIsRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QByteArray nearMarker = records({1, 1000.0, 5});
    nearMarker[8] = char(1);  // one bit off the marker
    struct Case {
        const char* what;
        QByteArray bytes;
        bool sound;
        QVector<double> prices;
    };
    const Case cases[] = {
        {"three prices", records({3, 1000, 289.1, 0, 24.7}), true, {289.1, 0, 24.7}},
        {"no price", records({0, 1000}), true, {}},
        {"nothing", QByteArray(), false, {}},
        {"the count alone", records({3}), false, {}},
        {"shorter than its count", records({3, 1000, 1, 2}), false, {}},
        {"longer than its count", records({1, 1000, 1, 2}), false, {}},
        {"a ragged length", records({1, 1000, 1}) + "x", false, {}},
        {"another marker", records({1, 999, 5}), false, {}},
        {"a marker one bit off", nearMarker, false, {}},
        {"a negative count", records({-1, 1000}), false, {}},
        {"a count that is not whole", records({1.5, 1000, 1}), false, {}},
        {"a count beyond the limit", records({32766, 1000}), false, {}},
        {"a count that is no number", records({nan, 1000}), false, {}},
        {"an infinite count", records({inf, 1000}), false, {}},
        {"an infinite price", records({2, 1000, 1, inf}), false, {}},
        {"a price that is no number", records({2, 1000, nan, 1}), false, {}},
    };
    for (const Case& c : cases) {
        const std::optional<QVector<double>> read = ParseDJ(c.bytes);
        ASSERT_EQ(read.has_value(), c.sound) << c.what;
        if (c.sound)
            EXPECT_EQ(*read, c.prices) << c.what;
    }
    // Written as read: 8-byte little-endian doubles, the marker's bytes 00 00 00 00 00 40 8F 40.
    const QByteArray three = FormatDJ({289.1, 0, 24.7});
    EXPECT_EQ(three, records({3, 1000, 289.1, 0, 24.7}));
    EXPECT_EQ(three.size(), 40);
    EXPECT_EQ(three.mid(8, 8).toHex(), QByteArray("0000000000408f40"));
    EXPECT_EQ(FormatDJ({}).size(), 16);
    // The limit itself is sound.
    QVector<double> full(kMaxDJPrices, 1.25);
    EXPECT_EQ(ParseDJ(FormatDJ(full)), full);
}

class Prices : public normfixture::TwoSystemsTest {
protected:
    void SetUp() override
    {
        TwoSystemsTest::SetUp();
        // A user norm 5-1 (ID 10) with four user conversions (IDs 11 to 14), priced in every
        // table, and a maintenance price table D_DMDJF.
        norm.executeScript(QStringLiteral(R"(
CREATE TABLE D_DMDJF (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL, MachPrice REAL, JFPrice REAL);
CREATE TABLE D_DMDJ_old (DMID INTEGER, CoreCode TEXT, CorePrice REAL);
INSERT INTO D_DM VALUES (10,'5-1','用户定额','m2',5,0,1,0,2,1,0,'05',0);
INSERT INTO D_DM VALUES (11,'5-1-1','用户换算一','m2',5,0,1,1,202,0,10,'05',0);
INSERT INTO D_DM VALUES (12,'5-1-2','用户换算二','m2',5,0,1,2,202,0,10,'05',0);
INSERT INTO D_DM VALUES (13,'5-1-3','用户换算三','m2',5,0,1,3,202,0,10,'05',0);
INSERT INTO D_DM VALUES (14,'5-1-4','用户换算四','m2',5,0,1,4,202,0,10,'05',0);
INSERT INTO D_DM VALUES (20,'6-1','其他内容','m2',6,0,1,0,401,0,0,'06',0);
INSERT INTO D_DM VALUES (21,'6-2','无类型','m2',6,0,2,0,0,0,0,'06',0);
)"));
        for (int id : {10, 11, 12, 13, 14}) {
            norm.execute(QStringLiteral("INSERT INTO D_DS VALUES (?, 1, 1, 1)"), {id});
            for (const char* table : {"D_DMDJA", "D_DMDJZ", "D_DMDJF"})
                norm.execute(QStringLiteral("INSERT INTO %1 VALUES (?, '01', 50, 40, 10, 0, 40)").arg(QString::fromLatin1(table)),
                             {id});
        }
        region01 = regionOf("01");
        region02 = regionOf("02");
        regionZ8 = regionOf("Z8");
    }

    // The norm as the editor's entry reads it by its codes; none when it is not there.
    std::optional<double> editorPrice(const RegionRecord& region, int tome, int chart, int item, int hs)
    {
        const modSQL::Query q = modSQL::SQLDMByCode(region.coreCode, region.baseCode, region.djCode);
        db::Recordset rs = norm.query(q.sql, q.bind({tome, chart, item, hs}));
        if (rs.eof())
            return std::nullopt;
        return rs.isNull(QStringLiteral("CorePrice")) ? std::nan("") : rs.number(QStringLiteral("CorePrice"));
    }

    RegionRecord region01, region02, regionZ8;
};

TEST_F(Prices, ATypedListPriceIsAPlainNumberWithinRange)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12.5", 12.5}, {" 3 ", 3.0},         {"", 0.0},           {"-1.5", -1.5},          {"+5", 5.0},
        {"0.005", 0.005}, {"999999999.99", 999999999.99}, {"1000000000", std::nullopt}, {"abc", std::nullopt},
        {"12元", std::nullopt}, {"1e5", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"1.2.3", std::nullopt},
        {".", std::nullopt}, {"1 2", std::nullopt}, {"１２", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> v = ListPriceOf(QString::fromUtf8(c.text));
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.text;
        if (v)
            EXPECT_DOUBLE_EQ(*v, *c.value) << c.text;
    }
    for (const int type : {1, 2, 201, 202})
        EXPECT_TRUE(ListPricesEditable(type)) << type;
    for (const int type : {0, 401, 3})
        EXPECT_FALSE(ListPricesEditable(type)) << type;
}

TEST_F(Prices, AListPriceIsStoredInTheRegionsTableAndIsWhatTheEditorPricesWith)
{
    // A row there: all five replaced. None there (norm 3 in 01): added. A conversion by its ID.
    SaveDMPrice(norm, region01, 1, {125.75, 100, 25.75, 0, 100});
    SaveDMPrice(norm, region01, 3, {88, 0, 0, 0, 0});
    SaveDMPrice(norm, region01, 2, {131, 111, 20, 0, 111});
    EXPECT_EQ(StoredDMPrices(norm, region01, 1), (QStringList{"125.75", "100", "25.75", "0", "100"}));
    EXPECT_EQ(StoredDMPrices(norm, region01, 3), (QStringList{"88", "0", "0", "0", "0"}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DMDJA WHERE DMID=3")), 1);
    EXPECT_DOUBLE_EQ(*editorPrice(region01, 1, 1, 1, 0), 125.75);
    EXPECT_DOUBLE_EQ(*editorPrice(region01, 1, 1, 2, 0), 88);
    EXPECT_DOUBLE_EQ(*editorPrice(region01, 1, 1, 1, 1), 131);
    // The neighbour sharing the table keeps its own row.
    EXPECT_DOUBLE_EQ(*editorPrice(region02, 1, 1, 1, 0), 999);
    EXPECT_FALSE(StoredDMPrices(norm, region02, 3).has_value());
    // Nothing is written into BillMain.mdb.
    EXPECT_FALSE(bill.tableExists(QStringLiteral("HJDMDJ")));
    // A refused write changes nothing.
    norm.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON D_DMDJA BEGIN SELECT RAISE(ABORT, '只读'); END"));
    EXPECT_ANY_THROW(SaveDMPrice(norm, region01, 1, {1, 1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(*editorPrice(region01, 1, 1, 1, 0), 125.75);
}

TEST_F(Prices, ARegionsFilePricesStandAtTheirNormsIdsWithGapsAsZero)
{
    // Region 01 prices norms 1, 2, 4 and the user norms 10 to 14.
    const QVector<double> prices = RegionDJPrices(norm, region01);
    ASSERT_EQ(prices.size(), 14);
    EXPECT_DOUBLE_EQ(prices[0], 120.5);
    EXPECT_DOUBLE_EQ(prices[1], 130);
    EXPECT_DOUBLE_EQ(prices[2], 0);  // norm 3 has no price
    EXPECT_DOUBLE_EQ(prices[3], 300.25);
    EXPECT_DOUBLE_EQ(prices[4], 0);
    EXPECT_DOUBLE_EQ(prices[9], 50);
    // A region without rows: an empty table.
    EXPECT_TRUE(RegionDJPrices(norm, *LookUpCore(bill, QStringLiteral("S_DQ"), QStringLiteral("0101"))).isEmpty());
    // A norm beyond what the file can hold: refused with a message.
    norm.execute(QStringLiteral("INSERT INTO D_DMDJA VALUES (40000, '01', 1, 0, 0, 0, 0)"));
    try {
        RegionDJPrices(norm, region01);
        ADD_FAILURE() << "no refusal";
    } catch (const AppError& e) {
        EXPECT_NE(QString(e.description()).indexOf(QStringLiteral("40000")), -1);
    }
}

TEST_F(Prices, FilesAreWrittenWholeAndReadWithTheirFaultsNamed)
{
    const QString path = dir.filePath(QStringLiteral("济南.DJ"));
    ASSERT_TRUE(WriteDJFile(path, {1.5, 2.5}));
    QVector<double> read;
    ASSERT_EQ(ReadDJFile(path, &read), DJRead::Ok);
    EXPECT_EQ(read, (QVector<double>{1.5, 2.5}));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.DJ*")}, QDir::Files), QStringList{QStringLiteral("济南.DJ")});

    QFile other(dir.filePath(QStringLiteral("other.DJ")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("BM this is a picture, not a price table.");
    other.close();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder.DJ")));
    QFile empty(dir.filePath(QStringLiteral("empty.DJ")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    struct Case {
        const char* name;
        DJRead result;
    };
    for (const Case c : {Case{"missing.DJ", DJRead::Missing}, Case{"folder.DJ", DJRead::NotAFile},
                         Case{"other.DJ", DJRead::NotPriceTable}, Case{"empty.DJ", DJRead::NotPriceTable}}) {
        read = {9};
        EXPECT_EQ(ReadDJFile(dir.filePath(QString::fromLatin1(c.name)), &read), c.result) << c.name;
        EXPECT_EQ(read, QVector<double>{9}) << c.name;
    }
    // A file that cannot be written keeps the old one.
    EXPECT_FALSE(WriteDJFile(dir.filePath(QStringLiteral("folder.DJ")), {1}));
    EXPECT_FALSE(WriteDJFile(dir.filePath(QStringLiteral("none/x.DJ")), {1}));
}

TEST_F(Prices, AFilesPricesGoToTheRegionsNormsAndKeepTheirOtherPrices)
{
    // Region 02 prices norm 1 alone (999, 1, 1, 1, 1). The file: norm 1 10, norm 2 20, norm 3
    // 0.0 (no price), norm 4 40, ID 5 names no norm.
    const int priced = LoadDJPrices(norm, region02, {10, 20, 0, 40, 50});
    EXPECT_EQ(priced, 3);
    EXPECT_EQ(StoredDMPrices(norm, region02, 1), (QStringList{"10", "1", "1", "1", "1"}));
    EXPECT_EQ(StoredDMPrices(norm, region02, 2), (QStringList{"20", "", "", "", ""}));
    EXPECT_FALSE(StoredDMPrices(norm, region02, 3).has_value());
    EXPECT_EQ(StoredDMPrices(norm, region02, 4), (QStringList{"40", "", "", "", ""}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DMDJA WHERE DMID=5")), 0);
    EXPECT_DOUBLE_EQ(*editorPrice(region02, 2, 0, 1, 0), 40);
    // Region 01, sharing the table, is untouched.
    EXPECT_EQ(StoredDMPrices(norm, region01, 1), (QStringList{"120.5", "100", "20.5", "0", "100"}));

    // A round trip into another region of another table: the base generation's table.
    const QVector<double> jinan = RegionDJPrices(norm, region01);
    LoadDJPrices(norm, regionZ8, jinan);
    EXPECT_DOUBLE_EQ(*editorPrice(regionZ8, 1, 1, 1, 0), 120.5);
    EXPECT_DOUBLE_EQ(*editorPrice(regionZ8, 5, 0, 1, 2), 50);

    // A refused write midway changes nothing at all.
    norm.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON D_DMDJA WHEN NEW.DMID=4 "
                                "BEGIN SELECT RAISE(ABORT, '只读'); END"));
    norm.execute(QStringLiteral("DELETE FROM D_DMDJA WHERE CoreCode='02' AND DMID=4"));
    EXPECT_ANY_THROW(LoadDJPrices(norm, region02, {7, 7, 7, 7}));
    EXPECT_EQ(StoredDMPrices(norm, region02, 1), (QStringList{"10", "1", "1", "1", "1"}));
}

TEST_F(Prices, AnotherRegionsPricesReplaceTheCurrentRegionsInOneStep)
{
    EXPECT_TRUE(RegionHasNormPrices(norm, region01));
    RegionRecord lixia = *LookUpCore(bill, QStringLiteral("S_DQ"), QStringLiteral("0101"));
    EXPECT_FALSE(RegionHasNormPrices(norm, lixia));
    RegionRecord noTable = region01;
    noTable.djCode = QStringLiteral("Q");
    EXPECT_FALSE(RegionHasNormPrices(norm, noTable));

    // 01 over 02 (one table): 02's own row gone, 01's eight rows copied with all five prices.
    EXPECT_EQ(CopyRegionPrices(norm, region01, region02), 8);
    EXPECT_EQ(StoredDMPrices(norm, region02, 1), StoredDMPrices(norm, region01, 1));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DMDJA WHERE CoreCode='02'")), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DMDJA WHERE CoreCode='01'")), 8);
    // Across tables: the base generation Z8 (D_DMDJZ) into 0101 (D_DMDJA).
    EXPECT_EQ(CopyRegionPrices(norm, regionZ8, lixia), count(QStringLiteral("SELECT count(*) FROM D_DMDJZ WHERE CoreCode='Z8'")));
    EXPECT_DOUBLE_EQ(*editorPrice(lixia, 1, 1, 1, 0), 88);
    // A region onto itself: nothing.
    EXPECT_EQ(CopyRegionPrices(norm, region01, region01), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DMDJA WHERE CoreCode='01'")), 8);
    // A refused write: the target keeps its rows.
    norm.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON D_DMDJA WHEN NEW.DMID=14 "
                                "BEGIN SELECT RAISE(ABORT, '只读'); END"));
    EXPECT_ANY_THROW(CopyRegionPrices(norm, region01, lixia));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DMDJA WHERE CoreCode='0101'")), 1);
    EXPECT_DOUBLE_EQ(*editorPrice(lixia, 1, 1, 1, 0), 88);
}

TEST_F(Prices, TheRegionsWithPricesAreListedAsAnOutline)
{
    grid::GridModel g;
    FillPricedRegions(bill, norm, g, QStringLiteral("S_DQ"), QStringLiteral("D_DMDJ"));
    ASSERT_EQ(g.rows(), 3);  // Z8 (D_DMDJZ), 01 and 02 (D_DMDJA); 0101 has no price
    ASSERT_EQ(g.cols(), 7);
    const char* codes[3] = {"Z8", "01", "02"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(s(g.text(r, 2)), codes[r]) << r;
        EXPECT_EQ(s(g.text(r, 0)), "0") << r;
        EXPECT_EQ(g.rowHeight(r), 300);
    }
    EXPECT_EQ(s(g.text(1, 1)), "济南");
    EXPECT_EQ(s(g.text(1, 5)), "A");
    EXPECT_EQ(s(g.text(1, 6)), "Z8");
    EXPECT_TRUE(g.isColCheckBox(0));
    EXPECT_EQ(g.outlineLevel(0), 0);
    EXPECT_EQ(g.colWidth(1), 1500);
    // Levels from the order codes, listed whatever their parents; a base code that is null is empty.
    bill.execute(QStringLiteral("UPDATE S_DQ SET BaseCode=NULL WHERE CoreCode='02'"));
    bill.execute(QStringLiteral("UPDATE S_DQ SET OrderCodeTX='301' WHERE CoreCode='02'"));
    norm.execute(QStringLiteral("INSERT INTO D_DMDJA VALUES (1, '0101', 1, 0, 0, 0, 0)"));
    FillPricedRegions(bill, norm, g, QStringLiteral("S_DQ"), QStringLiteral("D_DMDJ"));
    ASSERT_EQ(g.rows(), 4);
    EXPECT_EQ(s(g.text(2, 2)), "0101");
    EXPECT_EQ(g.outlineLevel(2), 2);
    EXPECT_EQ(s(g.text(3, 2)), "02");
    EXPECT_EQ(g.outlineLevel(3), 2);
    EXPECT_TRUE(g.text(3, 6).isEmpty());
    EXPECT_EQ(g.colWidth(2), 0);
    norm.execute(QStringLiteral("DELETE FROM D_DMDJA"));
    norm.execute(QStringLiteral("DELETE FROM D_DMDJZ"));
    FillPricedRegions(bill, norm, g, QStringLiteral("S_DQ"), QStringLiteral("D_DMDJ"));
    EXPECT_EQ(g.rows(), 0);
    EXPECT_EQ(g.cols(), 7);
}

TEST_F(Prices, DeletionFollowsTheNormsTypeAndTakesEveryPriceRow)
{
    EXPECT_EQ(NormPriceTables(norm), (QStringList{"D_DMDJA", "D_DMDJF", "D_DMDJZ"}));
    struct Code {
        const char* before;
        int hs;
        const char* after;
    };
    for (const Code c : {Code{"5-1-3", 2, "5-1-2"}, Code{"5-12-10", 9, "5-12-9"}, Code{"abc", 1, "abc"}, Code{"5-", 1, "5-1"}})
        EXPECT_EQ(s(RenumberedDECode(QString::fromUtf8(c.before), c.hs)), c.after) << c.before;

    // System content is refused and nothing goes.
    for (const auto& [id, type] : {std::pair{1, 1}, std::pair{2, 201}, std::pair{20, 401}}) {
        EXPECT_EQ(DeletionOfType(type), NormDeletion::Refused);
        EXPECT_TRUE(DeleteNorm(norm, id, type).ids.isEmpty());
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DM WHERE ID=?"), {id}), 1) << id;
    }
    // A conversion in the middle: conversions 3 and 4 become 2 and 3, conversion 1 stays.
    const DeletedNorms second = DeleteNorm(norm, 12, 202);
    EXPECT_EQ(second.ids, QList<qint64>{12});
    ASSERT_EQ(second.renumbered.size(), 2);
    EXPECT_EQ(second.renumbered[0].id, 13);
    EXPECT_EQ(s(second.renumbered[0].deCode), "5-1-2");
    const auto code = [&](int id) { return s(norm.query(QStringLiteral("SELECT DECode||'/'||HSCode FROM D_DM WHERE ID=?"), {id}).text(0)); };
    EXPECT_EQ(code(11), "5-1-1/1");
    EXPECT_EQ(code(13), "5-1-2/2");
    EXPECT_EQ(code(14), "5-1-3/3");
    for (const char* table : {"D_DS", "D_DMDJA", "D_DMDJZ", "D_DMDJF"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE DMID=12").arg(QString::fromLatin1(table))), 0) << table;
    // The editor finds the renumbered conversion under its new code and the old last code no more.
    EXPECT_DOUBLE_EQ(*editorPrice(region01, 5, 0, 1, 2), 50);
    EXPECT_FALSE(editorPrice(region01, 5, 0, 1, 4).has_value());
    // The last conversion: nothing renumbered.
    EXPECT_TRUE(DeleteNorm(norm, 14, 202).renumbered.isEmpty());

    // The user norm with its two remaining conversions: everything of the three goes.
    EXPECT_EQ(ConversionsOf(norm, 10), (QList<qint64>{11, 13}));
    const DeletedNorms all = DeleteNorm(norm, 10, 2);
    EXPECT_EQ(all.ids, (QList<qint64>{11, 13, 10}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DM WHERE ID>=10 AND ID<=14")), 0);
    for (const char* table : {"D_DS", "D_DMDJA", "D_DMDJZ", "D_DMDJF"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE DMID>=10 AND DMID<=14").arg(QString::fromLatin1(table))), 0)
            << table;
    EXPECT_FALSE(editorPrice(region01, 5, 0, 1, 0).has_value());
    // A user norm without conversions, and a Type of no rule: the row alone.
    EXPECT_TRUE(DeleteNorm(norm, 3, 2).renumbered.isEmpty());
    EXPECT_EQ(DeleteNorm(norm, 21, 0).ids, QList<qint64>{21});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DM WHERE ID IN (3, 21)")), 0);
    // Everything else is there still.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DM")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DS WHERE DMID=1")), 2);
}

TEST_F(Prices, AFailedDeletionLeavesTheLibraryAsItWas)
{
    norm.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON D_DMDJF WHEN OLD.DMID=10 "
                                "BEGIN SELECT RAISE(ABORT, '只读'); END"));
    EXPECT_ANY_THROW(DeleteNorm(norm, 10, 2));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DM WHERE ID>=10 AND ID<=14")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DS WHERE DMID>=10")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DMDJA WHERE DMID>=10")), 5);
    norm.execute(QStringLiteral("CREATE TRIGGER refuse2 BEFORE UPDATE ON D_DM BEGIN SELECT RAISE(ABORT, '只读'); END"));
    EXPECT_ANY_THROW(DeleteNorm(norm, 11, 202));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM D_DM WHERE ID=11")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT HSCode FROM D_DM WHERE ID=14")), 4);
}

TEST_F(Prices, AMixConversionNeedsAMixMaterialInTheNormsOwnLines)
{
    EXPECT_FALSE(HasMixMaterial(norm, 1));
    norm.execute(QStringLiteral("INSERT INTO D_DS VALUES (1, 5, 3, 0.2)"));
    EXPECT_TRUE(HasMixMaterial(norm, 1));
}

}  // namespace

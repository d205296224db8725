// The price collection without its window, over a collection database made in the test: the list
// folded from the collected rows with its marks and colours, the detail, a price set for a material
// or for one unit work, the three imports, the kind filter and the steps between differing rows;
// the write-back plan of one unit work, SetZCPrice, and SaveCJ over stand-in editors that refuse,
// go missing, fail or tell.
#include <gtest/gtest.h>

#include "analysis/prices/CollectionList.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "analysis/prices/PriceWriteBack.h"
#include "common/QStringPrinter.h"
#include "common/RefData.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "summary/data/PriceCollectionDb.h"
#include "summary/data/SummaryDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <memory>
#include <ostream>


namespace {

using namespace analysis::prices;
namespace L = CJCollectColumns;
namespace D = CJDataColumns;
namespace M = CJGridColumns;
namespace S = SheetColumns;
namespace X = CJXXJGridColumns;

// The IDs are those SetUp inserts. A test that adds further unit works must widen the condition
// itself, as the one for SaveCJ does with 4 and 5.
const QString kAll = QStringLiteral("h_ProjectOrg.ID in(1,2,3)");

// One collected line of a unit work.
struct Line {
    // The tests fill this struct by position, so the order of the fields is part of its use. A new
    // field belongs at the end with a default: placed among the numbers it would shift prices into
    // quantities without a compile error.
    qint64 work;
    QString code;
    QString name;
    // The kinds used here are 10 labour, 20 material, 30 machine, 40 main material and 50, which
    // the mortar rows carry. The kind decides the place in the list and whether a set price also
    // replaces the region and norm price.
    int kind = 20;       // MaterialKind
    int deKind = 1;      // the norm system
    int nIndex = 1;      // fee class
    double quantity = 1;
    double market = 0;   // Price_S
    double region = 0;   // Price_C
    double norm = 0;     // Price_P
    qint64 materialId = 0;
    bool marked = false; // bYJ: set here, not yet written back
};

class Collection : public ::testing::Test {
public:
    // Each test works on its own copy of the shipped database, so prices, marks and even a dropped
    // table do not reach another test. A failed assertion or a skip here keeps the test body from
    // running.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString shipped = testdata::refdata(QStringLiteral("SysData/XMHZ.mdb"));
        if (!QFileInfo(shipped).isFile())
            GTEST_SKIP() << "reference data not built (MOFAN_REFDATA_DIR)";
        path = summary::summaryDbPath(dir.path());
        ASSERT_TRUE(QFile::copy(shipped, path));
        // QFile::copy takes the permissions of the source along. A read-only reference file would
        // give a read-only copy, and the first insert would fail.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        conn.open(path);
        // The mark makes the copy a collection database in the eyes of collectionDatabaseProblem,
        // which names a problem when another mark stands there.
        summary::writeVersionMark(conn, summary::kCollectionVersion);
        // The path holds the single works as a folder before the file name: 主楼 for the first, 附楼
        // for the second. The third has no folder, the case in which the name of the single works
        // stays empty.
        addWork(1, QStringLiteral("土建"), QStringLiteral("\\\\主楼\\土建.ZQWJ"));
        addWork(2, QStringLiteral("装饰"), QStringLiteral("\\\\附楼\\装饰.ZQWJ"));
        addWork(3, QStringLiteral("安装"), QStringLiteral("\\\\安装.ZQWJ"));
    }

    void addWork(qint64 id, const QString& title, const QString& oppPath)
    {
        conn.execute(QStringLiteral("INSERT INTO h_ProjectOrg (ID, Title, OppPath, bStatus) VALUES (?,?,?,2)"), {id, title, oppPath});
    }

    qint64 add(const Line& l)
    {
        // The amounts are computed from price and quantity here, so a test cannot set up a row
        // whose total contradicts its price. The mark is stored as -1 for true, the value the
        // tests read back, and not as 1.
        conn.execute(QStringLiteral("INSERT INTO h_Project_CLB (TreeID, Code, jcName, jcUnit, MaterialKind, DeKind, nIndex, Number_xh,"
                                    " Price_S, Price_SHJ, Price_C, Price_CHJ, Price_P, Price_PHJ, MaterialID, bYJ) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {l.work, l.code, l.name, QStringLiteral("kg"), l.kind, l.deKind, l.nIndex, l.quantity, l.market, l.market * l.quantity,
                      l.region, l.region * l.quantity, l.norm, l.norm * l.quantity, l.materialId, l.marked ? -1 : 0});
        // The new row's ID is what the tests use to mark a row, to find it in the detail and to
        // check its mark later.
        return conn.lastInsertId();
    }

    // The pairs name the norm systems by their number, so lines of deKind 1 and 2 get a caption.
    // The result replaces what the fixture's list held before.
    void fill(const QString& filter = kAll) { fillCollectionList(conn, filter, {{1, QStringLiteral("土建定额")}, {2, QStringLiteral("安装定额")}}, list); }

    // The list row of a code and name, -1 when none.
    int rowOf(const QString& code, const QString& name = QString()) const
    {
        // Row 0 is the header. With the name left out the first row of that code counts, so a code
        // present under two names or norm systems needs more than this search.
        for (int r = 1; r < list.rows(); ++r)
            if (list.text(r, L::Code) == code && (name.isEmpty() || list.text(r, L::Name) == name))
                return r;
        return -1;
    }

    QStringList column(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        // Only the first field of each record is read. A query that has to show several fields
        // joins them into one text in its SQL.
        for (db::Recordset rs = conn.query(sql, params); !rs.eof(); rs.moveNext())
            out << rs.text(0);
        return out;
    }

    // Members are destroyed in reverse order, so the connection declared below goes before the
    // folder that holds its file is removed. Moving the folder below the connection would turn
    // that round.
    QTemporaryDir dir;
    QString path;
    db::Connection conn;
    grid::GridModel list;
    grid::GridModel detail;
};

// ---- the list --------------------------------------------------------------------------------

TEST_F(Collection, TheListFoldsEachResourceOnceWithItsMarksAndColours)
{
    // Quantities of the same material add up: 2.5 + 1.5 = 4.00, and 4 x 5.38 = 21.52. A price on
    // which the unit works disagree is left blank, and with the market price its amount. Mark 1
    // stands for a differing market price, 2 for a differing region or norm price. In the rows
    // with a mark the quantity reads 3, in the others it has two decimals, as 3.00.
    struct Case {
        const char* what;
        std::vector<Line> lines;
        QString filter;
        int rows;           // list rows below the header
        QStringList first;  // quantity, market, amount, region, norm, mark of the first row
        QColor colour;      // of the first row (invalid: none)
    } cases[] = {
        {"one price in both unit works",
         {{1, "14", "圆钉", 20, 1, 1, 2.5, 5.38, 6.2, 5.08}, {2, "14", "圆钉", 20, 1, 1, 1.5, 5.38, 6.2, 5.08}},
         kAll, 1, {"4.00", "5.38", "21.52", "6.20", "5.08", ""}, QColor()},
        {"market prices differ",
         {{1, "14", "圆钉", 20, 1, 1, 2, 5.38, 6.2, 5.08}, {2, "14", "圆钉", 20, 1, 1, 1, 6.00, 6.2, 5.08}},
         kAll, 1, {"3", "", "", "6.20", "5.08", "1"}, kMarketDiffersColour},
        {"region prices differ, market alike",
         {{1, "14", "圆钉", 20, 1, 1, 2, 5.38, 6.2, 5.08}, {2, "14", "圆钉", 20, 1, 1, 1, 5.38, 6.5, 5.08}},
         kAll, 1, {"3", "5.38", "16.14", "", "5.08", "2"}, kOtherDiffersColour},
        {"both differ: the market mark wins",
         {{1, "14", "圆钉", 20, 1, 1, 2, 5.38, 6.2, 5.08}, {2, "14", "圆钉", 20, 1, 1, 1, 6.00, 6.5, 5.00}},
         kAll, 1, {"3", "", "", "", "", "1"}, kMarketDiffersColour},
        {"the same code in two norm systems stays two rows",
         {{1, "14", "圆钉", 20, 1, 1, 2, 5.38, 6.2, 5.08}, {2, "14", "圆钉", 20, 2, 1, 1, 6.00, 6.2, 5.08}},
         kAll, 2, {"2.00", "5.38", "10.76", "6.20", "5.08", ""}, QColor()},
        {"a quote in the name",
         {{1, "15", "O'Neil 钢", 20, 1, 1, 1, 3, 3, 3}, {2, "15", "O'Neil 钢", 20, 1, 1, 1, 3, 3, 3}},
         kAll, 1, {"2.00", "3.00", "6.00", "3.00", "3.00", ""}, QColor()},
        {"only the chosen unit works",
         {{1, "14", "圆钉", 20, 1, 1, 2, 5.38, 6.2, 5.08}, {2, "14", "圆钉", 20, 1, 1, 1, 6.00, 6.2, 5.08}},
         QStringLiteral("h_ProjectOrg.ID in(1)"), 1, {"2.00", "5.38", "10.76", "6.20", "5.08", ""}, QColor()},
        {"a price set and not yet written in one unit work",
         {{1, "14", "圆钉", 20, 1, 1, 2, 6.00, 6.2, 5.08, 0, true}, {2, "14", "圆钉", 20, 1, 1, 1, 6.00, 6.2, 5.08}},
         kAll, 1, {"3.00", "6.00", "18.00", "6.20", "5.08", ""}, kPriceSetColour},
        {"an empty selection", {{1, "14", "圆钉", 20, 1, 1, 2, 5.38, 6.2, 5.08}}, QStringLiteral("h_ProjectOrg.ID in(-2)"), 0, {}, QColor()},
        {"a price of 0 is shown as a price",
         {{1, "16", "水", 20, 1, 1, 2, 0, 0, 0}, {2, "16", "水", 20, 1, 1, 1, 0, 0, 0}},
         kAll, 1, {"3.00", "0.00", "0.00", "0.00", "0.00", ""}, QColor()},
    };
    for (const Case& c : cases) {
        // Only the collected lines go; the unit works stay, since the filters of the cases refer
        // to them.
        conn.execute(QStringLiteral("DELETE FROM h_Project_CLB"));
        for (const Line& l : c.lines)
            add(l);
        fill(c.filter);
        ASSERT_EQ(list.rows(), 1 + c.rows) << c.what;
        // With no material in the list there is no row 1 to read, and the row count has already
        // been checked.
        if (c.rows == 0)
            continue;
        EXPECT_EQ((QStringList{list.text(1, L::Quantity), list.text(1, L::MarketPrice), list.text(1, L::MarketAmount),
                               list.text(1, L::RegionPrice), list.text(1, L::NormPrice), list.text(1, L::Mark)}),
                  c.first)
            << c.what;
        // A default QColor is invalid and stands for no colour set, so the cases without a
        // difference or a set price also check that nothing was painted.
        EXPECT_EQ(list.cellBackColor(1, L::Name), c.colour) << c.what;
        EXPECT_EQ(list.text(1, L::Number), QStringLiteral("1")) << c.what;
        EXPECT_EQ(list.text(1, L::System), QStringLiteral("土建定额")) << c.what;
    }
}

TEST_F(Collection, TheListIsInKindThenSystemThenCodeOrderWithItsCaptions)
{
    // The lines go in out of order on purpose, so the expected sequence cannot come from the order
    // of insertion.
    add({1, "200", "挖掘机", 30, 1, 1, 1, 800, 800, 800});
    add({1, "14", "圆钉", 20, 1, 1, 1, 5, 5, 5});
    add({1, "9", "铁件", 20, 1, 1, 1, 5, 5, 5});
    add({1, "1", "综合工日", 10, 1, 1, 1, 76, 76, 76});
    // Code 3 would lead the materials by its number, but it belongs to norm system 2 and so
    // follows both codes of system 1.
    add({2, "3", "钢筋", 20, 2, 1, 1, 4, 4, 4});
    add({1, "55001", "钢管", 40, 1, 1, 1, 12, 12, 12});
    fill();
    QStringList got;
    for (int r = 1; r < list.rows(); ++r)
        got << list.text(r, L::Code) + QLatin1Char(' ') + list.text(r, L::KindCaption);
    // Codes are ordered as numbers: 9 comes before 14, while a comparison as text would put 14
    // first.
    EXPECT_EQ(got, (QStringList{"1 人 工", "9 材 料", "14 材 料", "3 材 料", "200 机 械", "55001 主 材"}));
}

TEST_F(Collection, TheDetailListsTheUnitWorksCheapestFirstWithTheirSingleWorks)
{
    // The first unit work is the dearest and the second the cheapest, so neither the order of the
    // works nor that of the row IDs gives the expected result.
    const qint64 a = add({1, "14", "圆钉", 20, 1, 1, 2, 6.00, 6.2, 5.08});
    const qint64 b = add({2, "14", "圆钉", 20, 1, 1, 1, 5.38, 6.2, 5.08});
    const qint64 c = add({3, "14", "圆钉", 20, 1, 1, 4, 5.50, 6.2, 5.08});
    add({3, "14", "圆钉", 20, 2, 1, 4, 5.50, 6.2, 5.08});  // another norm system
    fill();
    // The detail gets the same filter as the list, and the list row supplies the material to look
    // for.
    fillDetailOfRow(conn, kAll, list, rowOf("14"), detail);
    // The header and three unit works. The fourth line has the same code and name but another norm
    // system, so it belongs to another list row.
    ASSERT_EQ(detail.rows(), 4);
    QStringList got;
    for (int r = 1; r < detail.rows(); ++r)
        got << QStringList{detail.text(r, D::SingleWorks), detail.text(r, D::UnitWork), detail.text(r, D::MarketPrice),
                           detail.text(r, D::RowId)}
                   .join(QLatin1Char('|'));
    // The row ID in the detail ties each line to its record, and later a price for one unit work
    // goes by it. The middle line begins with an empty field because that unit work lies under no
    // single works.
    EXPECT_EQ(got, (QStringList{"附楼|装饰|5.38|" + QString::number(b), "|安装|5.50|" + QString::number(c), "主楼|土建|6.00|" + QString::number(a)}));
    // Row 0 is the header and stands for no material: the lines of the previous one are cleared
    // and only the detail's own header remains.
    fillDetailOfRow(conn, kAll, list, 0, detail);
    EXPECT_EQ(detail.rows(), 1);
}

// ---- editing ---------------------------------------------------------------------------------

TEST(CollectionPrices, APriceIsANumberOfZeroOrMoreElseTheOldTextComesBack)
{
    // Blanks around the number and a plus sign are accepted, and 12元 is read up to its unit as 12.
    // 1e400 is beyond a double, but 1e30 is not and is refused too, so there is an upper limit
    // well below the range of the type.
    struct Case {
        const char* typed;
        bool taken;
        double price;
    } cases[] = {
        {"12.5", true, 12.5}, {"0", true, 0},      {" 3 ", true, 3},     {".5", true, 0.5},  {"+2", true, 2},
        {"abc", false, 0},    {"", false, 0},      {"-1", false, 0},     {"inf", false, 0},  {"nan", false, 0},
        {"1e400", false, 0},  {"12元", true, 12},  {"1e30", false, 0},
    };
    for (const Case& c : cases) {
        // -7 is a price that cannot be accepted, so an accepted text must really have overwritten
        // it. After a refusal the variable is not looked at.
        double price = -7;
        EXPECT_EQ(priceOfText(QString::fromUtf8(c.typed), &price), c.taken) << c.typed;
        if (c.taken)
            EXPECT_DOUBLE_EQ(price, c.price) << c.typed;
    }
}

TEST_F(Collection, APriceForTheMaterialReachesEveryUnitWorkAndIsMarked)
{
    // The quantities 2 and 1 give 3 x 6.5 = 19.50. For a material the region prices 6.0 and 6.5
    // still differ, so mark 2 stays. For a main material the new price replaces region and norm
    // price as well, which ends the difference and the mark.
    struct Case {
        const char* what;
        int kind;
        double price;
        QStringList listRow;    // market, amount, region, norm, mark
        QStringList database;   // Price_S, Price_C, Price_P of each row, bYJ
    } cases[] = {
        {"a material", 20, 6.5, {"6.50", "19.50", "", "5.08", "2"}, {"6.5 6.0 5.08 -1", "6.5 6.5 5.08 -1"}},
        {"a main material: region and norm too", 40, 7, {"7.00", "21.00", "7.00", "7.00", ""}, {"7.0 7.0 7.0 -1", "7.0 7.0 7.0 -1"}},
        {"0 is a price", 20, 0, {"0.00", "0.00", "", "5.08", "2"}, {"0.0 6.0 5.08 -1", "0.0 6.5 5.08 -1"}},
    };
    for (const Case& c : cases) {
        conn.execute(QStringLiteral("DELETE FROM h_Project_CLB"));
        add({1, "14", "圆钉", c.kind, 1, 1, 2, 5.38, 6.0, 5.08});
        add({2, "14", "圆钉", c.kind, 1, 1, 1, 6.00, 6.5, 5.08});
        fill();
        const int r = rowOf("14");
        fillDetailOfRow(conn, kAll, list, r, detail);
        // The cell gets its text first and setPriceOfMaterial then does the rest: the amount, the
        // other prices, the mark, the colour, the database and the open detail.
        list.setText(r, L::MarketPrice, priceText(c.price));
        setPriceOfMaterial(conn, list, r, detail, c.price);
        EXPECT_EQ((QStringList{list.text(r, L::MarketPrice), list.text(r, L::MarketAmount), list.text(r, L::RegionPrice),
                               list.text(r, L::NormPrice), list.text(r, L::Mark)}),
                  c.listRow)
            << c.what;
        // A difference that remains has precedence over the colour of a set price, so that colour
        // shows only for the main material, whose prices all agree afterwards.
        EXPECT_EQ(list.cellBackColor(r, L::Code), c.kind == 40 ? kPriceSetColour : kOtherDiffersColour) << c.what;
        // Both records start unmarked and both end with -1, although the price was set once. Every
        // unit work that uses the material has to be written back.
        EXPECT_EQ(column(QStringLiteral("SELECT Price_S || ' ' || Price_C || ' ' || Price_P || ' ' || bYJ FROM h_Project_CLB ORDER BY ID")),
                  c.database)
            << c.what;
        for (int d = 1; d < detail.rows(); ++d)
            EXPECT_EQ(detail.text(d, D::MarketPrice), priceText(c.price)) << c.what;
    }
}

TEST_F(Collection, APriceForOneUnitWorkMarksTheListUntilAllAgree)
{
    add({1, "14", "圆钉", 20, 1, 1, 2, 5.38, 6.2, 5.08});
    add({2, "14", "圆钉", 20, 1, 1, 1, 5.38, 6.2, 5.08});
    fill();
    const int r = rowOf("14");
    fillDetailOfRow(conn, kAll, list, r, detail);
    // Detail row 1 is the first unit work. Its 6.00 now stands against 5.38 in the other, so the
    // list row loses its single market price and gets mark 1.
    setPriceOfDetailRow(conn, list, r, detail, 1, 6);
    EXPECT_EQ(list.text(r, L::Mark), QStringLiteral("1"));
    EXPECT_EQ(list.text(r, L::MarketPrice), QString());
    EXPECT_EQ(list.cellBackColor(r, L::Code), kMarketDiffersColour);
    // Only the record that was changed is marked, so the write-back leaves the other unit work
    // alone.
    EXPECT_EQ(column(QStringLiteral("SELECT bYJ FROM h_Project_CLB ORDER BY ID")), (QStringList{"-1", "0"}));
    EXPECT_TRUE(hasUnsavedPrices(conn));
    // Once the second unit work has the same price, the list row recovers by itself: 3 x 6.00 =
    // 18.00, no mark, and the colour of a price set but not yet written.
    setPriceOfDetailRow(conn, list, r, detail, 2, 6);
    EXPECT_EQ(list.text(r, L::Mark), QString());
    EXPECT_EQ(list.text(r, L::MarketPrice), QStringLiteral("6.00"));
    EXPECT_EQ(list.text(r, L::MarketAmount), QStringLiteral("18.00"));
    EXPECT_EQ(list.cellBackColor(r, L::Code), kPriceSetColour);
    // The detail's amount belongs to its own line, 2 x 6.00, and not to the material's whole
    // quantity of 3.
    EXPECT_EQ(detail.text(1, D::MarketAmount), QStringLiteral("12.00"));
}

// ---- imports ---------------------------------------------------------------------------------

TEST_F(Collection, InformationPricesComeInOnePricePerMaterial)
{
    add({1, "14", "圆钉", 20, 1, 1, 2, 5.38, 6.2, 5.08});
    add({2, "14", "圆钉", 20, 1, 1, 1, 5.38, 6.2, 5.08});
    add({1, "A-01", "防水卷材", 20, 1, 1, 1, 30, 30, 30});
    add({1, "81001", "预拌砂浆", 50, 1, 1, 1, 300, 300, 300});
    add({1, "55001", "钢管", 40, 1, 1, 1, 12, 12, 12});
    add({1, "21", "对拉螺栓", 20, 1, 1, 1, 10, 10, 10});
    fill();
    grid::GridModel info;
    // The grid is filled from the list and not built by hand, so its codes, prefixes and row
    // numbers are those the import has to lead back to the list.
    fillFromCollectionList(info, list);
    // The market price, which includes the coefficient, is what the list receives. For code 14
    // that is 6.30 and not the information price 6.00.
    struct Price {
        const char* code;
        const char* infoPrice;
        const char* market;
    } prices[] = {
        {"14", "6.00", "6.30"},       // a material: its market price
        {"A-01", "28.00", "28.00"},   // a code that is no whole number, kept as text
        {"81001", "180.00", "180.00"},// mortar, in tonnes in the grid: 180 x 1.75 in the list
        {"主材-55001", "13.00", "13.00"},
        {"21", "10.00", "11.00"},     // the information price equals the list's: nothing changes
    };
    for (int j = X::FirstDataRow; j < info.rows(); ++j)
        for (const Price& p : prices)
            if (info.text(j, X::Code) == QString::fromUtf8(p.code)) {
                info.setText(j, X::InfoPrice, QString::fromUtf8(p.infoPrice));
                info.setText(j, X::MarketPrice, QString::fromUtf8(p.market));
                if (QString::fromUtf8(p.code) == QStringLiteral("81001")) {
                    // The row data is what tells a row switched here from one that was in tonnes
                    // already; the unit text reads the same for both. Without it the 180.00 would
                    // be taken as a price per m3.
                    info.setText(j, X::Unit, QStringLiteral("t"));
                    info.setRowData(j, QStringLiteral("t"));
                }
            }
    // Code 21 is not counted. Its information price equals the list's price of 10, so the 11.00 in
    // its market price column is not taken over.
    EXPECT_EQ(importInfoPrices(conn, kAll, list, detail, info), 4);
    EXPECT_EQ(list.text(rowOf("14"), L::MarketPrice), QStringLiteral("6.30"));
    EXPECT_EQ(list.text(rowOf("A-01"), L::MarketPrice), QStringLiteral("28.00"));
    // 180.00 per tonne x 1.75 = 315.00 per m3, the unit of the collected lines.
    EXPECT_EQ(list.text(rowOf("81001"), L::MarketPrice), QStringLiteral("315.00"));
    EXPECT_EQ(list.text(rowOf("55001"), L::MarketPrice), QStringLiteral("13.00"));
    EXPECT_EQ(list.text(rowOf("21"), L::MarketPrice), QStringLiteral("10.00"));
    // One price per material: the list, the database and the detail alike.
    EXPECT_EQ(column(QStringLiteral("SELECT Price_S FROM h_Project_CLB WHERE Code='81001'")), QStringList{"315"});
    // DISTINCT gives one value for the two unit works, so the import reached both records and not
    // just the first.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT Price_S FROM h_Project_CLB WHERE Code='14'")), QStringList{"6.3"});
    fillDetailOfRow(conn, kAll, list, rowOf("81001"), detail);
    EXPECT_EQ(detail.text(1, D::MarketPrice), QStringLiteral("315.00"));
    // The information prices of the collection, refilled: codes as written, the main material's without its prefix.
    EXPECT_EQ(column(QStringLiteral("SELECT Code FROM h_Project_XXJ ORDER BY Code")),
              (QStringList{"14", "21", "55001", "81001", "A-01"}));
    // A material whose price did not change is kept with the information prices but gets no mark,
    // so it alone causes no write-back.
    EXPECT_EQ(column(QStringLiteral("SELECT bYJ FROM h_Project_CLB WHERE Code='21'")), QStringList{"0"});
    // A second import replaces the first.
    for (int j = X::FirstDataRow; j < info.rows(); ++j)
        if (info.text(j, X::Code) != QStringLiteral("14"))
            info.setText(j, X::InfoPrice, QString());
    // The table is refilled from the rows that still have an information price. Once the others
    // are emptied only 14 is left, where adding to the table would have kept all five.
    importInfoPrices(conn, kAll, list, detail, info);
    EXPECT_EQ(column(QStringLiteral("SELECT Code FROM h_Project_XXJ")), QStringList{"14"});
}

TEST_F(Collection, PriceFilesComeInByTheirOwnKeys)
{
    // Material number 614, norm system 1 and fee class 3 are together the key of a .sj row. Both
    // unit works share it, so one row of the file has to price both.
    add({1, "14", "圆钉", 20, 1, 3, 2, 5.38, 6.2, 5.08, 614});
    add({2, "14", "圆钉", 20, 1, 3, 1, 5.38, 6.2, 5.08, 614});
    add({1, "21", "对拉螺栓", 20, 1, 3, 1, 10, 10, 10, 621});
    add({1, "22", "零星卡具", 20, 1, 3, 1, 5.22, 6, 4.92, 622});
    fill();
    // The cases build on each other: the list is filled once, and each case starts from the prices
    // the one before left. That is why 6.10 stays in every later expectation. Reordering or
    // removing a case changes the results of those after it.
    struct Case {
        const char* what;
        int mode;  // 2 .sj, 3 .tsj
        std::vector<std::vector<const char*>> rows;  // .sj: id, system, price, fee class; .tsj: code, name, price
        int changed;
        QStringList prices;  // 14, 21, 22 after
    } cases[] = {
        {".sj: material, system and fee class; the first row wins",
         2, {{"614", "1", "6.10", "3"}, {"614", "1", "9.99", "3"}, {"621", "1", "11.00", "4"}, {"622", "2", "7.00", "3"}}, 1,
         {"6.10", "10.00", "5.22"}},
        {".sj: the same price is taken too", 2, {{"621", "1", "10.00", "3"}}, 1, {"6.10", "10.00", "5.22"}},
        {".tsj: code and name; an empty price and an equal one change nothing",
         3, {{"14", "圆钉", ""}, {"21", "对拉螺栓", "10.00"}, {"22", "零星卡具", "5.50"}, {"22", "别的名字", "8.00"}}, 1,
         {"6.10", "10.00", "5.50"}},
        {".tsj: letters are no price", 3, {{"14", "圆钉", "abc"}}, 0, {"6.10", "10.00", "5.50"}},
    };
    for (const Case& c : cases) {
        grid::GridModel file;
        // A .sj file has its own ten columns, of which 1, 2, 3 and 6 are read here. A .tsj file is
        // laid out like the list itself, so its cells go by the list's column names.
        file.setCols(c.mode == 2 ? 10 : L::Count);
        file.setRows(1 + int(c.rows.size()));
        file.setFixedRows(1);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const int r = int(i) + 1;
            const auto& v = c.rows[i];
            if (c.mode == 2) {
                file.setText(r, 1, QString::fromUtf8(v[0]));
                file.setText(r, 2, QString::fromUtf8(v[1]));
                file.setText(r, 3, QString::fromUtf8(v[2]));
                file.setText(r, 6, QString::fromUtf8(v[3]));
            } else {
                file.setText(r, L::Code, QString::fromUtf8(v[0]));
                file.setText(r, L::Name, QString::fromUtf8(v[1]));
                file.setText(r, L::MarketPrice, QString::fromUtf8(v[2]));
            }
        }
        // Of the first file's rows only 614 matches. The second row of the same key comes too
        // late, 621 asks for fee class 4 where the line has 3, and 622 asks for system 2 where the
        // line has 1.
        const int changed = c.mode == 2 ? importMarketPriceFile(conn, kAll, list, detail, file)
                                        : importCollectionPriceFile(conn, kAll, list, detail, file);
        // The count is of materials and not of records: 614 counts as one although two unit works
        // get the price. The .sj import counts an equal price as well, the .tsj import does not.
        EXPECT_EQ(changed, c.changed) << c.what;
        EXPECT_EQ((QStringList{list.text(rowOf("14"), L::MarketPrice), list.text(rowOf("21"), L::MarketPrice),
                               list.text(rowOf("22"), L::MarketPrice)}),
                  c.prices)
            << c.what;
    }
    // The price is checked in the database too, for each unit work, as the list alone could show
    // 6.10 without having stored it.
    EXPECT_EQ(column(QStringLiteral("SELECT Price_S FROM h_Project_CLB WHERE Code='14'")), (QStringList{"6.1", "6.1"}));
}

// ---- the filter and the steps ----------------------------------------------------------------

TEST_F(Collection, TheKindFilterAndTheStepsBetweenDifferingRows)
{
    add({1, "1", "综合工日", 10, 1, 1, 1, 76, 76, 76});
    add({2, "1", "综合工日", 10, 1, 1, 1, 80, 76, 76});  // differs
    add({1, "14", "圆钉", 20, 1, 1, 1, 5, 5, 5});
    add({2, "14", "圆钉", 20, 1, 1, 1, 6, 5, 5});         // differs
    add({1, "21", "对拉螺栓", 20, 1, 1, 1, 5, 5, 5});
    add({1, "200", "挖掘机", 30, 1, 1, 1, 800, 800, 800});
    add({2, "200", "挖掘机", 30, 1, 1, 1, 810, 800, 800}); // differs
    fill();
    // Position 0 shows everything, 1 labour, 2 materials and 3 machines. Position 4 matches none
    // of the kinds added here, so the empty list and the steps through it are covered too.
    struct Case {
        int position;
        QStringList shown;
        QStringList forward;  // the codes 下一个 reaches from the top
    } cases[] = {
        {0, {"1", "14", "21", "200"}, {"1", "14", "200"}},
        {1, {"1"}, {"1"}},
        {2, {"14", "21"}, {"14"}},
        {3, {"200"}, {"200"}},
        {4, {}, {}},
    };
    for (const Case& c : cases) {
        // The filter hides rows and removes none, so the row numbers stay valid and each position
        // can be applied straight after another.
        applyKindFilter(list, c.position);
        QStringList shown;
        const std::vector<bool> hidden = list.hiddenRows();
        for (int r = 1; r < list.rows(); ++r)
            if (!hidden[size_t(r)])
                shown << list.text(r, L::Code);
        EXPECT_EQ(shown, c.shown) << c.position;
        QStringList forward;
        // Starting at the header row 0 lets the first step reach row 1. The search skips hidden
        // rows and rows without a difference, and ends the loop with a value that is not above 0.
        for (int r = nextDifferingRow(list, 0, true); r > 0; r = nextDifferingRow(list, r, true))
            forward << list.text(r, L::Code);
        EXPECT_EQ(forward, c.forward) << c.position;
        QStringList back;
        // The way back starts one past the last row, so that the last row can be found too.
        // Prepending turns the codes round, and both directions must then visit the same rows.
        for (int r = nextDifferingRow(list, list.rows(), false); r > 0; r = nextDifferingRow(list, r, false))
            back.prepend(list.text(r, L::Code));
        EXPECT_EQ(back, c.forward) << c.position;
    }
    // A refill keeps no filter of its own: the window applies its choice again.
    fill();
    applyKindFilter(list, 3);
    EXPECT_EQ(nextDifferingRow(list, 0, true), rowOf("200"));
}

TEST_F(Collection, ADatabaseOfAnotherKindIsNamed)
{
    EXPECT_EQ(collectionDatabaseProblem(conn), QString());
    summary::writeVersionMark(conn, QStringLiteral("5.1"));
    EXPECT_FALSE(collectionDatabaseProblem(conn).isEmpty());
    // The right mark is put back first, so the next problem can only come from the dropped table.
    summary::writeVersionMark(conn, summary::kCollectionVersion);
    conn.execute(QStringLiteral("DROP TABLE h_Project_XXJ"));
    EXPECT_FALSE(collectionDatabaseProblem(conn).isEmpty());
    // A connection that was never opened must give a message as well, not an empty text that would
    // pass for a usable database.
    db::Connection closed;
    EXPECT_FALSE(collectionDatabaseProblem(closed).isEmpty());
}

// ---- the write-back --------------------------------------------------------------------------

// A materials page: code, name, kind code, norm system (column 24), fee class (Bak1, column 26).
grid::GridModel materialsPage(const std::vector<std::vector<const char*>>& rows)
{
    grid::GridModel g;
    g.setCols(30);
    // Row 0 is the header, so the first material given is row 1. The plans and SaveCJ name
    // materials by this row number.
    g.setRows(1 + int(rows.size()));
    g.setFixedRows(1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        const auto& v = rows[i];
        g.setText(r, M::Code, QString::fromUtf8(v[0]));
        g.setText(r, M::Name, QString::fromUtf8(v[1]));
        g.setText(r, M::KindCode, QString::fromUtf8(v[2]));
        g.setText(r, M::NormBase, QString::fromUtf8(v[3]));
        g.setText(r, M::GroupKey, QString::fromUtf8(v[4]));
        g.setText(r, M::Unit, QStringLiteral("kg"));
        g.setText(r, M::Quantity, QStringLiteral("2"));
        g.setText(r, M::BasePrice, QStringLiteral("4.00"));
        // Each row gets its own material number, 101 for the first. The rows are still told apart
        // by code, name, norm system and fee class in these tests.
        g.setText(r, M::MaterialId, QString::number(100 + r));
        g.setText(r, M::TempLink, QStringLiteral("0"));
        // The rate gives the tax-included price of the write-back: 6.50 x 1.13 = 7.345, written as
        // 7.35.
        g.setText(r, M::TaxRate, QStringLiteral("0.13"));
        g.setText(r, M::MarketPrice, QStringLiteral("5.00"));
    }
    return g;
}

TEST_F(Collection, ThePlanOfAUnitWork)
{
    // The first two rows have the same code, name and system and differ by fee class alone, so a
    // match that ignored the class would find both.
    const grid::GridModel page = materialsPage({
        {"14", "圆钉", "AC", "1", "3"},        // 1
        {"14", "圆钉", "AC", "1", "5"},        // 2: another fee class
        {"55001", "钢管", "ZC", "2", "0"},     // 3: main material of system 2
        {"55002", "钢板", "ZC", "3", "0"},     // 4: main material of system 3
        {"21", "对拉螺栓", "AC", "1", ""},     // 5: no fee class
        {"81001", "预拌砂浆", "BA", "1", "3"}, // 6
    });
    // The mark is kept beside the line and set by an UPDATE after the insert; the field of the
    // same name in Line stays at its default here.
    struct Marked {
        Line line;
        bool marked;
    };
    // A main material is matched by its norm system: the collected system 2 finds row 3, but not
    // 55002, whose row has system 3. An ordinary material needs its fee class too, and an empty
    // one on the page matches nothing.
    struct Case {
        const char* what;
        std::vector<Marked> rows;
        std::vector<std::pair<int, bool>> changes;  // materials row, main
        int written;
        QStringList unmatched;
    } cases[] = {
        {"the fee class picks the row", {{{1, "14", "圆钉", 20, 1, 3, 1, 6}, true}}, {{1, false}}, 1, {}},
        {"main materials by their norm system", {{{1, "55001", "钢管", 40, 2, 0, 1, 13}, true}}, {{3, true}}, 1, {}},
        {"a main material of another system matches nothing", {{{1, "55002", "钢板", 40, 2, 0, 1, 13}, true}}, {}, 0,
         {"55002 钢板"}},
        {"a row without a fee class is never written", {{{1, "21", "对拉螺栓", 20, 1, 0, 1, 11}, true}}, {}, 0, {"21 对拉螺栓"}},
        {"unmarked rows and other unit works are left", {{{1, "14", "圆钉", 20, 1, 3, 1, 6}, false}, {{2, "14", "圆钉", 20, 1, 3, 1, 6}, true}},
         {}, 0, {}},
    };
    for (const Case& c : cases) {
        conn.execute(QStringLiteral("DELETE FROM h_Project_CLB"));
        for (const Marked& m : c.rows) {
            const qint64 id = add(m.line);
            if (m.marked)
                conn.execute(QStringLiteral("UPDATE h_Project_CLB SET bYJ=-1 WHERE ID=?"), {id});
        }
        // The plan is made for unit work 1 alone and only reads the page, which is const and
        // shared by all the cases.
        const WriteBackPlan plan = planWriteBack(conn, 1, page, grid::GridModel());
        std::vector<std::pair<int, bool>> got;
        for (const MaterialPriceChange& ch : plan.changes)
            got.emplace_back(ch.row, ch.mainMaterial);
        EXPECT_EQ(got, c.changes) << c.what;
        // An unmatched record is not among the written IDs but is named for the user. An unmarked
        // record and one of another unit work are neither written nor named.
        EXPECT_EQ(int(plan.writtenIds.size()), c.written) << c.what;
        EXPECT_EQ(plan.unmatchedNames, c.unmatched) << c.what;
        // No information prices are stored in this test, so the plan has nothing to rebuild the
        // page from.
        EXPECT_FALSE(plan.rebuildInfoPage) << c.what;
    }
}

TEST_F(Collection, TheInformationPricePageIsRebuiltOnlyWithInformationPrices)
{
    const grid::GridModel page = materialsPage({
        {"1", "综合工日", "AA", "1", "3"},
        {"14", "圆钉", "AC", "1", "3"},
        {"55001", "钢管", "ZC", "2", "0"},
        {"81001", "预拌砂浆", "BA", "1", "3"},
        {"200", "挖掘机", "AD", "1", "3"},
        {"9", "铁件", "AB", "1", "3"},
    });
    // This has to come before the insert below: without a stored information price the unit work
    // keeps the page it has.
    EXPECT_FALSE(planWriteBack(conn, 1, page, grid::GridModel()).rebuildInfoPage);
    conn.execute(QStringLiteral("INSERT INTO h_Project_XXJ (Code, jcName, Price_XXJ, Price_SCXJ, Price_S) VALUES ('14','圆钉',6,0,6.3)"));
    // The old page serves as the layout. Its source text in the heading must survive the rebuild,
    // while the rows below are made anew from the materials page.
    grid::GridModel layout;
    setupInfoPriceGrid(layout);
    layout.setText(0, X::SourceText, QStringLiteral("济南 2024-05"));
    const WriteBackPlan plan = planWriteBack(conn, 1, page, layout);
    ASSERT_TRUE(plan.rebuildInfoPage);
    const grid::GridModel& g = plan.infoPage;
    EXPECT_EQ(g.text(0, X::SourceText), QStringLiteral("济南 2024-05"));
    EXPECT_EQ(g.text(X::CaptionRow, X::InfoPrice), QStringLiteral("工程造价信息价"));
    QStringList got;
    for (int r = X::FirstDataRow; r < g.rows(); ++r)
        got << QStringList{g.text(r, X::Number), g.text(r, X::Code), g.text(r, X::InfoPrice), g.text(r, X::InquiryPrice),
                           g.text(r, X::MarketPrice), g.text(r, X::ListRow)}
                   .join(QLatin1Char('|'));
    // Labour and the machine are left out, and the last number leads back to the row of the
    // materials page. Only 14 has a stored price; the others appear with empty price cells. The
    // stored inquiry price of 0 is shown as empty too.
    EXPECT_EQ(got, (QStringList{"1|14|6.00||6.30|2", "2|主材-55001||||3", "3|81001||||4", "4|9||||6"}));
}

TEST(CollectionWriteBack, SetZCPriceGivesThePriceToTheMainMaterialRowsOfTheSheet)
{
    grid::GridModel sheet;
    sheet.setCols(52);
    sheet.setRows(5);
    sheet.setFixedRows(1);
    const auto row = [&](int r, const char* kind, const char* code, const char* name) {
        sheet.setText(r, S::RowKind, QString::fromUtf8(kind));
        sheet.setText(r, S::Code, QString::fromUtf8(code));
        sheet.setText(r, S::Name, QString::fromUtf8(name));
        sheet.setText(r, S::Quantity, QStringLiteral("2.5"));
    };
    // Rows 1 and 4 satisfy all three conditions. Row 2 fails by its name and row 3 by its row
    // kind, though its code and name agree.
    row(1, "5", "主材-55001", "钢管");
    row(2, "5", "主材-55001", "钢管 DN20");  // another name
    row(3, "3", "主材-55001", "钢管");       // no main-material row
    row(4, "5", "主材-55001", "钢管");
    // The code is passed without the prefix 主材- that the sheet carries. The result lists every row
    // that was priced, as one main material may occur in several places.
    EXPECT_EQ(SetZCPrice(sheet, QStringLiteral("55001"), QStringLiteral("钢管"), 12.345), (std::vector<int>{1, 4}));
    // The unit price is rounded to 12.35, the material price keeps 12.345, and the amounts come
    // from the unrounded one: 2.5 x 12.345 = 30.8625 gives 30.86, where 2.5 x 12.35 would give
    // 30.88.
    EXPECT_EQ((QStringList{sheet.text(1, S::UnitPrice), sheet.text(1, S::MaterialPrice), sheet.text(1, S::Amount),
                           sheet.text(1, S::MaterialAmount), sheet.text(1, S::MainMaterialAmount)}),
              (QStringList{"12.35", "12.345", "30.86", "30.86", "30.86"}));
    EXPECT_EQ(sheet.text(2, S::UnitPrice), QString());
    EXPECT_EQ(sheet.text(3, S::UnitPrice), QString());
}

// A unit work as the driver sees it, over grids of the test.
class StandInEditor : public WriteBackEditor {
public:
    // The steps are kept outside the editor because SaveCJ owns the editor through a unique_ptr
    // and has destroyed it by the time the test looks.
    struct Log {
        QStringList steps;
    };
    StandInEditor(grid::GridModel page, QString folder, Log& log, bool failSave, QStringList notices)
        : m_page(std::move(page)), m_folder(std::move(folder)), m_log(log), m_failSave(failSave), m_notices(std::move(notices))
    {
        // The sheet has its header row and nothing else, so no main-material row can be priced
        // through this editor.
        m_sheet.setCols(52);
        m_sheet.setRows(1);
    }
    grid::GridModel& materials() override { return m_page; }
    grid::GridModel& sheet() override { return m_sheet; }
    QString workFolder() const override { return m_folder; }
    // The two prices are read at the moment of the call. The log therefore proves that SaveCJ had
    // written both into the row before it asked for the new pricing.
    void repriceMaterialRow(int row) override { m_log.steps << QStringLiteral("row %1 %2 %3").arg(row).arg(m_page.text(row, M::MarketPrice), m_page.text(row, M::TaxIncludedPrice)); }
    void reprice() override { m_log.steps << QStringLiteral("reprice"); }
    bool save(QString* error) override
    {
        // The step is logged before the outcome is decided, so a save that fails appears in the
        // list like one that succeeds.
        m_log.steps << QStringLiteral("save");
        if (m_failSave && error)
            *error = QStringLiteral("磁盘已满");
        return !m_failSave;
    }
    void close() override { m_log.steps << QStringLiteral("close"); }
    QStringList notices() const override { return m_notices; }

private:
    grid::GridModel m_page;
    grid::GridModel m_sheet;
    QString m_folder;
    // A reference, so the log must outlive the editor.
    Log& m_log;
    bool m_failSave;
    QStringList m_notices;
};

TEST_F(Collection, SaveCJWritesEachUnitWorkAndNamesWhatItCouldNot)
{
    const QString project = dir.path();
    // The path has no folder, so for this unit work and the next the problem text would begin with
    // the unit work's own name.
    addWork(4, QStringLiteral("水电"), QStringLiteral("\\\\水电.ZQWJ"));
    addWork(5, QStringLiteral("消防"), QStringLiteral("\\\\消防.ZQWJ"));
    // 1 土建 written; 2 装饰 refused; 3 安装 missing; 4 水电 fails to save; 5 消防 unmarked.
    for (const char* file : {"主楼/土建.ZQWJ", "附楼/装饰.ZQWJ", "水电.ZQWJ", "消防.ZQWJ"}) {
        // Empty files are enough: SaveCJ has to find them, and the opener below looks only at the
        // name. 安装 is left out of the loop on purpose.
        const QString p = project + QLatin1Char('/') + QString::fromUtf8(file);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    std::map<qint64, qint64> marked;
    for (qint64 work : {1, 2, 3, 4}) {
        marked[work] = add({work, "14", "圆钉", 20, 1, 3, 1, 6.5});
        conn.execute(QStringLiteral("UPDATE h_Project_CLB SET bYJ=-1 WHERE ID=?"), {marked[work]});
    }
    const qint64 lost = add({1, "99", "不在工程里的材料", 20, 1, 3, 1, 1});
    conn.execute(QStringLiteral("UPDATE h_Project_CLB SET bYJ=-1 WHERE ID=?"), {lost});
    add({5, "14", "圆钉", 20, 1, 3, 1, 6.5});

    // A std::map keeps its elements in place when others are added, so the reference each editor
    // holds to its log stays valid.
    std::map<QString, StandInEditor::Log> logs;
    QStringList opened;
    // A refusal is a null editor with the reason in the error text. SaveCJ has to report that
    // reason and go on with the next unit work.
    const EditorOpener open = [&](const QString& file, QString* error) -> std::unique_ptr<WriteBackEditor> {
        const QString name = QFileInfo(file).completeBaseName();
        opened << name;
        if (name == QStringLiteral("装饰")) {
            *error = QStringLiteral("该单位工程已打开，请关闭后再保存");
            return nullptr;
        }
        return std::make_unique<StandInEditor>(materialsPage({{"14", "圆钉", "AC", "1", "3"}}), dir.path(), logs[name],
                                               name == QStringLiteral("水电"),
                                               name == QStringLiteral("土建") ? QStringList{QStringLiteral("暂估价分析未更新")} : QStringList{});
    };
    std::vector<std::pair<int, int>> progress;
    // The condition is joined with OR and passed on as one text, so all five unit works are
    // selected, the unmarked one among them.
    const WriteBackResult result =
        SaveCJ(conn, project, kAll + QStringLiteral(" OR h_ProjectOrg.ID in(4,5)"), grid::GridModel(), open,
               [&](int value, int maximum) { progress.emplace_back(value, maximum); });

    // The first unit work counts as written although one of its materials was not found.
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(opened, (QStringList{"土建", "装饰", "水电"}));  // 安装 missing, 消防 without marks
    // The problems follow the order of the unit works, each led by its single works where it has
    // one. The missing file is named with its full path; the refused and the failed one pass on
    // the text the opener or the editor gave.
    EXPECT_EQ(result.problems,
              (QStringList{"主楼\\土建：工程中找不到材料 99 不在工程里的材料", "附楼\\装饰：该单位工程已打开，请关闭后再保存",
                           "安装：找不到工程文件 " + project + "/安装.ZQWJ", "水电：磁盘已满"}));
    EXPECT_EQ(result.notices, QStringList{"主楼\\土建：暂估价分析未更新"});
    // The price reached the line, its tax-included price with it, then the unit work was re-priced, saved and closed.
    EXPECT_EQ(logs[QStringLiteral("土建")].steps, (QStringList{"row 1 6.50 7.35", "reprice", "save", "close"}));
    // The failed save is followed by a close like the successful one, so an editor that was opened
    // is not left open.
    EXPECT_EQ(logs[QStringLiteral("水电")].steps, (QStringList{"row 1 6.50 7.35", "reprice", "save", "close"}));
    // Marks: cleared where saved, the unmatched one too; kept where refused, missing or failed.
    for (const auto& [work, id] : marked)
        EXPECT_EQ(column(QStringLiteral("SELECT bYJ FROM h_Project_CLB WHERE ID=?"), {id}), QStringList{work == 1 ? "0" : "-1"}) << work;
    // Clearing this mark means the material without a match is reported once and not again at each
    // later save.
    EXPECT_EQ(column(QStringLiteral("SELECT bYJ FROM h_Project_CLB WHERE ID=?"), {lost}), QStringList{"0"});
    // The maximum is the number of unit works with marks, so 消防 is not in it. Each value is the
    // number already dealt with, from 0 to 3, and the refused and missing ones advance it too.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
    // Nothing marked: nothing opened.
    opened.clear();
    // Once every mark is gone the opener must not be called at all, even though the files and the
    // selected unit works are still there.
    conn.execute(QStringLiteral("UPDATE h_Project_CLB SET bYJ=0"));
    EXPECT_EQ(SaveCJ(conn, project, kAll, grid::GridModel(), open).written, 0);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Collection, SaveCJRebuildsTheInformationPricePageOfEachUnitWork)
{
    const QString file = dir.path() + QStringLiteral("/主楼/土建.ZQWJ");
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The rebuilt page goes into the editor's working folder, so the folder must exist and is kept
    // apart from the project file here.
    const QString folder = dir.path() + QStringLiteral("/work");
    QDir().mkpath(folder);
    conn.execute(QStringLiteral("UPDATE h_Project_CLB SET bYJ=0"));
    const qint64 id = add({1, "14", "圆钉", 20, 1, 3, 1, 6.3});
    conn.execute(QStringLiteral("UPDATE h_Project_CLB SET bYJ=-1 WHERE ID=?"), {id});
    // One stored information price is what makes the plan rebuild the page; the marked line above
    // is what brings the unit work into the write-back.
    conn.execute(QStringLiteral("INSERT INTO h_Project_XXJ (Code, jcName, Price_XXJ, Price_SCXJ, Price_S) VALUES ('14','圆钉',6,0,6.3)"));
    StandInEditor::Log log;
    const EditorOpener open = [&](const QString&, QString*) -> std::unique_ptr<WriteBackEditor> {
        return std::make_unique<StandInEditor>(materialsPage({{"14", "圆钉", "AC", "1", "3"}}), folder, log, false, QStringList{});
    };
    const WriteBackResult result = SaveCJ(conn, dir.path(), QStringLiteral("h_ProjectOrg.ID in(1)"), grid::GridModel(), open);
    EXPECT_EQ(result.written, 1);
    grid::GridModel page;
    // The page is read back from the file CJXXJ, because it reaches the unit work as a file in its
    // folder and not through a grid of the editor.
    ASSERT_TRUE(grid::GridFile::load(folder + QStringLiteral("/CJXXJ"), page));
    // 6.00 and 6.30 come from the stored information prices. The materials page started with a
    // market price of 5.00, so neither can have been there before.
    EXPECT_EQ(page.text(X::FirstDataRow, X::InfoPrice), QStringLiteral("6.00"));
    EXPECT_EQ(page.text(X::FirstDataRow, X::MarketPrice), QStringLiteral("6.30"));
}

}  // namespace

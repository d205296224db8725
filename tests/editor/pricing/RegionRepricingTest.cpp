/*
 * Reprices small sheets from a little norm database and compares each row's price cells with
 * amounts worked out by hand. The fixture fills the database, hands the repricing a context whose
 * callbacks map system codes to that database, and counts or records the progress, kill and
 * message calls. A test adds its rows, writes conversion files if it needs them, then runs the
 * repricing, since the run reads both. Rows start at prices the database never yields, so an
 * untouched row is told apart from one repriced to zero.
 */
#include "PricingTestSupport.h"
#include "common/RefData.h"

#include "editor/pricing/RegionRepricing.h"
#include "foundation/AppError.h"
#include "platform/db/Connection.h"

using namespace pricetest;
using testdata::normSchema;

namespace {

// The price cells as normRow leaves them, in the order of kPriceColumns: unit, labour, material
// and machine of the region, then the same four of the base. A row that still equals this list was
// skipped.
const QStringList kOld = list({"1.00", "1.00", "1.00", "1.00", "1.00", "1.00", "1.00", "1.00"});

// A norm database of its own, numbered apart from its position: system 7 at position 2.
class Repricing : public PricingFixture {
protected:
    // The region JN is priced from D_DMDJSD and D_CJDJSD, the base Z8 from D_DMDJZ and D_CJDJZ.
    // Norm 2 has no JN row and material 22 has no price at all; tests below rest on both gaps, so
    // filling one changes their expected results.
    void SetUp() override
    {
        PricingFixture::SetUp();
        conn.open(dir.filePath(QStringLiteral("norms.db")), QString(), db::Connection::OpenMode::CreateIfMissing);
        conn.executeScript(normSchema());
        conn.executeScript(QStringLiteral(
            "INSERT INTO D_DM (ID, DECode, Name) VALUES (1,'1-1-1','a'),(2,'1-1-2','b'),(3,'1-1-3','c'),(4,'1-1-4','d');"
            // norm 1: both price rows; 2: only base; 3: mix norm; 4: plywood norm
            "INSERT INTO D_DMDJZ VALUES (1,'Z8',100,30,60,10,0),(2,'Z8',50,10,35,5,0),(3,'Z8',200,50,140,10,0),"
            "(4,'Z8',300,100,180,20,0);"
            "INSERT INTO D_DMDJSD VALUES (1,'JN',120,40,65,15,0),(3,'JN',240,60,165,15,0),(4,'JN',330,110,200,20,0);"
            "INSERT INTO D_CJ (ID, Name, Kind) VALUES (10,'C20混凝土石子','BA'),(11,'C30混凝土石子','BA'),"
            "(1357,'胶合板模板','AB'),(20,'人工','AA'),(21,'钢材','AB'),(22,'无价','AB');"
            "INSERT INTO D_CJDJZ (MateID, CoreCode, CorePrice) VALUES (10,'Z8',200),(11,'Z8',250),(1357,'Z8',30),"
            "(20,'Z8',100),(21,'Z8',12.3456);"
            "INSERT INTO D_CJDJSD (MateID, CoreCode, CorePrice) VALUES (10,'JN',220),(11,'JN',280),(1357,'JN',35),"
            "(20,'JN',120),(21,'JN',13);"
            "INSERT INTO D_DS VALUES (3,10,3,0.5),(3,-2,1,1),(4,1357,1,2);"));
        // A row whose system cell is 0 belongs to this system, so it is priced like a row that
        // says 7.
        ctx.mainSystem = 7;
        ctx.coreCode = QStringLiteral("JN");
        ctx.baseCode = QStringLiteral("Z8");
        ctx.djCode = QStringLiteral("SD");
        ctx.workFolder = dir.path();
        // Position 0 means that the system is not in the table. Code 7 gives 2 and code 9 gives 3,
        // so code and position cannot be mixed up unnoticed; code 8 gives 0 and is the missing
        // system of the tests.
        ctx.position = [](long code) { return code == 7 ? 2 : code == 9 ? 3 : 0; };
        // Position 3 stands for a database that cannot be opened. For other positions the callback
        // lends the fixture's own connection, which stays owned by the fixture.
        ctx.open = [this](int position) -> db::Connection* {
            ++opens;
            if (position == 3)
                throw AppError(-2147467259, QStringLiteral("AdoConnectionClass"), QStringLiteral("找不到文件“JX.mdb”。"));
            return &conn;
        };
        // Show and hide go into one list so that their order and range can be compared; the steps
        // in between are only counted.
        progress.show = [this](qint32 a, qint32 b) { events << QStringLiteral("show %1 %2").arg(a).arg(b); };
        progress.add = [this] { ++added; };
        progress.hide = [this] { events << QStringLiteral("hide"); };
    }

    // A norm row at level 1 with old prices 1.00.
    int normRow(int id, const QString& code, int marker = 0, const Cells& more = {})
    {
        // The caller's extra cells are appended after these defaults, so a test can replace one,
        // such as the row kind or the system, by naming the same column again.
        Cells cells{{C::Code, code}, {C::RowKind, QStringLiteral("1")}, {C::RecordId, QString::number(id)},
                    {C::Adjustment, QString::number(marker)}, {C::RowSystem, QStringLiteral("7")}};
        for (int col : kPriceColumns)
            cells.push_back({col, QStringLiteral("1.00")});
        return rows.add(SheetLevel::Norm, cells + more);
    }
    bool run()
    {
        // The kill callback is counted to show that it runs once in a completed run and not at all
        // when a database fails to open.
        return pricing::ChangeCorePrice(sheet, ctx, [this] { ++kills; }, progress);
    }
    // Writes n.hs into the work folder, where a row finds it by the number in its ConversionFile
    // cell. Row 0 holds the coefficients in column 13; the lines follow from row 1 with quantity
    // in column 6, amounts of the base and the region in 7 and 8, material id in 10 and kind in
    // 13.
    void writeConversion(int n, const QString& coefficients, const std::vector<Cells>& lines)
    {
        grid::GridModel hs;
        hs.setCols(15);
        hs.setRows(1 + int(lines.size()));
        hs.setText(0, 13, coefficients);
        for (size_t i = 0; i < lines.size(); ++i)
            for (const auto& [col, text] : lines[i])
                hs.setText(int(i) + 1, col, text);
        // A failed assertion here leaves only this helper; the calling test goes on and then fails
        // on its prices too.
        ASSERT_TRUE(grid::GridFile::save(hs, dir.filePath(QString::number(n) + QStringLiteral(".hs"))));
    }

    db::Connection conn;
    pricing::RegionPricingContext ctx;
    pricing::RegionProgress progress;
    QStringList events;
    int added = 0;
    int opens = 0;
    int kills = 0;
    // Collects the messages, so a test can check their text and number.
    ui::RecordingResponder responder;
};

// The multiple is the text after the asterisk, and its sign is dropped when prices are formed: *2
// and *-2 both turn 120 into 240. An asterisk with nothing behind it counts as 0 and clears the
// prices to 0.00.
TEST_F(Repricing, PlainNormsWithMultiplesAndNullPrices)
{
    const int plain = normRow(1, QStringLiteral("1-1-1"));
    const int twice = normRow(1, QStringLiteral("1-1-1*2"));
    const int negative = normRow(1, QStringLiteral("1-1-1*-2"));
    const int starOnly = normRow(1, QStringLiteral("1-1-1*"));
    const int baseOnly = normRow(2, QStringLiteral("1-1-2"));
    const int mainSystem = normRow(1, QStringLiteral("1-1-1"), 0, {{C::RowSystem, QStringLiteral("0")}});
    const int gone = normRow(99, QStringLiteral("9-9-9"));
    ASSERT_TRUE(run());
    EXPECT_EQ(prices(sheet, plain), list({"120.00", "40.00", "65.00", "15.00", "100.00", "30.00", "60.00", "10.00"}));
    EXPECT_EQ(prices(sheet, twice), list({"240.00", "80.00", "130.00", "30.00", "200.00", "60.00", "120.00", "20.00"}));
    EXPECT_EQ(prices(sheet, negative), prices(sheet, twice));
    EXPECT_EQ(prices(sheet, starOnly), list({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
    // A norm without a price row for the region gets zeros there, not its old prices; only a norm
    // missing altogether keeps them.
    EXPECT_EQ(prices(sheet, baseOnly), list({"0.00", "0.00", "0.00", "0.00", "50.00", "10.00", "35.00", "5.00"}));
    EXPECT_EQ(prices(sheet, mainSystem), prices(sheet, plain));
    EXPECT_EQ(prices(sheet, gone), kOld);  // a norm no longer in its database keeps its prices
    EXPECT_EQ(kills, 1);
    // The range runs from the first row below the header to the last row, and all seven rows are
    // stepped, the skipped one included.
    EXPECT_EQ(events, (QStringList{QStringLiteral("show 1 7"), QStringLiteral("hide")}));
    EXPECT_EQ(added, 7);
    EXPECT_TRUE(responder.requests().isEmpty());
}

TEST_F(Repricing, MarkersMixPlywoodAndTimber)
{
    // The marker 11 is the id of the concrete that replaces material 10, which D_DS lists for norm
    // 3 with quantity 0.5. Labour and machine stay as they are, so the whole price difference
    // falls on the material part.
    const int mix = normRow(3, QStringLiteral("1-1-3*2"), 11);
    const int plywood = normRow(4, QStringLiteral("1-1-4"), -1);
    const int make = normRow(1, QStringLiteral("1-1-1"), -2, {{C::Name, QStringLiteral("门窗制作安装[3-4类材]")}});
    const int install = normRow(1, QStringLiteral("1-1-1"), -2, {{C::Name, QStringLiteral("门窗安执")}});
    // Without a word that calls for a factor, labour and machine stay unscaled and only the
    // multiple counts: 120 * 2 = 240.
    const int neither = normRow(1, QStringLiteral("1-1-1*2"), -2, {{C::Name, QStringLiteral("门窗")}});
    const int unknown = normRow(1, QStringLiteral("1-1-1"), -3);
    const int noMixLine = normRow(1, QStringLiteral("1-1-1"), 11);
    ASSERT_TRUE(run());
    // Mix: regional 240 + 0.5*280 - 0.5*220 = 270, material 270-60-15 = 195, all times 2;
    // base 200 + 125 - 100 = 225, material 225-50-10 = 165.
    EXPECT_EQ(prices(sheet, mix), list({"540.00", "120.00", "390.00", "30.00", "450.00", "100.00", "330.00", "20.00"}));
    // Plywood: 330 - 2*35 = 260 (material 260-110-20 = 130); base 300 - 60 = 240 (120).
    EXPECT_EQ(prices(sheet, plywood), list({"260.00", "110.00", "130.00", "20.00", "240.00", "100.00", "120.00", "20.00"}));
    // Timber: labour and machine times 1.3 (制作 wins) or 1.35; unit = sum of the parts.
    EXPECT_EQ(prices(sheet, make), list({"136.50", "52.00", "65.00", "19.50", "112.00", "39.00", "60.00", "13.00"}));
    // Labour 40 * 1.35 = 54 and machine 15 * 1.35 = 20.25 give 54 + 65 + 20.25 = 139.25; the base
    // gives 40.5 + 60 + 13.5 = 114.
    EXPECT_EQ(prices(sheet, install), list({"139.25", "54.00", "65.00", "20.25", "114.00", "40.50", "60.00", "13.50"}));
    EXPECT_EQ(prices(sheet, neither), list({"240.00", "80.00", "130.00", "30.00", "200.00", "60.00", "120.00", "20.00"}));
    EXPECT_EQ(prices(sheet, unknown), kOld);
    // Norm 1 has no line in D_DS, so there is no concrete to exchange and the row is left alone
    // instead of getting its plain price.
    EXPECT_EQ(prices(sheet, noMixLine), kOld);
}

// The bill, material and deeper rows carry record id 1, which the database does have, so only
// their kind or level keeps them from being priced.
TEST_F(Repricing, RowsOtherThanNormsKeepTheirCells)
{
    const int bill = rows.add(SheetLevel::Bill, {{C::Code, QStringLiteral("010101001001")}, {C::RowKind, QStringLiteral("0")},
                                                 {C::RecordId, QStringLiteral("1")}, {C::UnitPrice, QStringLiteral("5")}});
    const int material = normRow(1, QStringLiteral("材机-1"), 0, {{C::RowKind, QStringLiteral("4")}});
    const int deeper = rows.add(2, {{C::Code, QStringLiteral("1-1-1")}, {C::RowKind, QStringLiteral("1")},
                                    {C::RecordId, QStringLiteral("1")}, {C::UnitPrice, QStringLiteral("5")}});
    const int subtotal = rows.subtotal(1);
    // Taken after the last row is added; every column is compared, so a stray write outside the
    // price cells shows up too.
    const grid::GridModel before = sheet;
    ASSERT_TRUE(run());
    for (int r : {bill, material, deeper, subtotal})
        for (int col = 0; col < C::Count; ++col)
            EXPECT_EQ(sheet.text(r, col), before.text(r, col)) << r << "," << col;
    EXPECT_EQ(added, 2);  // the rows of level 1 only
}

// The first row's database opens without trouble, yet that row keeps its prices as well: the
// databases are opened before any row is priced or progress is shown, so a failure leaves the
// sheet whole. A system that is merely unknown does not stop the run.
TEST_F(Repricing, AFailedOpenChangesNothingAndMissingSystemsAreToldOnce)
{
    const int a = normRow(1, QStringLiteral("1-1-1"));
    normRow(1, QStringLiteral("1-1-1"), 0, {{C::RowSystem, QStringLiteral("9")}});
    ASSERT_FALSE(run());
    EXPECT_EQ(prices(sheet, a), kOld);
    EXPECT_EQ(kills, 0);
    EXPECT_TRUE(events.isEmpty());
    ASSERT_EQ(responder.requests().size(), 1);
    EXPECT_TRUE(responder.requests()[0].text.contains(QStringLiteral("JX.mdb")));

    // Systems not in the table: skipped, told once whatever the number of rows.
    sheet.setText(2, C::RowSystem, QStringLiteral("8"));
    normRow(1, QStringLiteral("1-1-1"), 0, {{C::RowSystem, QStringLiteral("8")}});
    ASSERT_TRUE(run());
    EXPECT_EQ(prices(sheet, 2), kOld);
    EXPECT_EQ(prices(sheet, a)[0], QStringLiteral("120.00"));
    // The count includes the message of the failed run above, so two rows of system 8 added just
    // one.
    ASSERT_EQ(responder.requests().size(), 2);
    EXPECT_EQ(responder.requests()[1].text, pricing::missingSystemsText({8}));
    EXPECT_EQ(events.last(), QStringLiteral("hide"));
}

// With no rows the last row, 0, lies before the first, 1. The progress is still closed and the
// kill callback still runs.
TEST_F(Repricing, AHeaderOnlySheetShowsNoRange)
{
    ASSERT_TRUE(run());
    EXPECT_EQ(events, (QStringList{QStringLiteral("show 1 0"), QStringLiteral("hide")}));
    EXPECT_EQ(kills, 1);
}

// ---- converted rows ----------------------------------------------------------------------------

TEST_F(Repricing, ConvertedRowsFromTheirConversionFiles)
{
    // Row kind 3 sends a row to its conversion file instead of the norm's own prices.
    const Cells own{{C::RowKind, QStringLiteral("3")}};
    const int withFile = normRow(1, QStringLiteral("1-1-1*2"), 0, own + Cells{{C::ConversionFile, QStringLiteral("1")}});
    const int empty = normRow(1, QStringLiteral("1-1-1"), 0, own + Cells{{C::ConversionFile, QStringLiteral("2")}});
    const int missing = normRow(1, QStringLiteral("1-1-1"), 0, own + Cells{{C::ConversionFile, QStringLiteral("3")}});
    const int bad = normRow(1, QStringLiteral("1-1-1"), 0, own + Cells{{C::ConversionFile, QStringLiteral("4")}});
    const int bad2 = normRow(1, QStringLiteral("1-1-1"), 0, own + Cells{{C::ConversionFile, QStringLiteral("5")}});
    const int headerOnly = normRow(1, QStringLiteral("1-1-1"), 0, own + Cells{{C::ConversionFile, QStringLiteral("6")}});
    // Coefficients "1;1.1;": labour 1, material 1.1, machine 1 (the missing piece).
    writeConversion(1, QStringLiteral("1;1.1;"),
                    {{{6, "2"}, {7, "0"}, {8, "0"}, {10, "20"}, {13, "AA"}},
                     {{6, "10"}, {7, "0"}, {8, "0"}, {10, "21"}, {13, "AB"}},
                     {{6, "1"}, {7, "4"}, {8, "5"}, {10, "0"}, {13, "ZC"}}});
    // Empty pieces read 1: "" and ";;" alike.
    writeConversion(2, QStringLiteral(";;"), {{{6, "10"}, {10, "21"}, {13, "AB"}}});
    writeConversion(4, QString(), {{{6, "1"}, {10, "22"}, {13, "AB"}}});  // no price of the region
    writeConversion(5, QString(), {{{6, "1"}, {10, "22"}, {13, "AB"}}});
    writeConversion(6, QStringLiteral("2;2;2;"), {});
    // The rounding steps of the base show in the result. With 12.3456 the material part would come
    // to 139.80 and not 139.81; left unrounded as 139.806 and doubled, it would end as 279.61 and
    // not 279.62.
    ASSERT_TRUE(run());
    // Labour 2*120 = 240 (base 200); material 10*1.1*13 + 5 = 148 (base 11*12.346 + 4 = 139.81, the
    // base price entering as 12.346, the part rounded to cents); all times 2.
    EXPECT_EQ(prices(sheet, withFile), list({"776.00", "480.00", "296.00", "0.00", "679.62", "400.00", "279.62", "0.00"}));
    // With a coefficient of 1 the material is 10 * 13 = 130, and 10 * 12.346 = 123.46 for the
    // base.
    EXPECT_EQ(prices(sheet, empty), list({"130.00", "0.00", "130.00", "0.00", "123.46", "0.00", "123.46", "0.00"}));
    EXPECT_EQ(prices(sheet, missing), kOld);
    EXPECT_EQ(prices(sheet, bad), kOld);
    // Coefficients without any line below them give nothing to price: the row keeps its prices
    // and, like the row whose file is missing, is not named in the message.
    EXPECT_EQ(prices(sheet, headerOnly), kOld);
    ASSERT_EQ(responder.requests().size(), 1);  // one message for every failed row
    EXPECT_EQ(responder.requests()[0].text, pricing::conversionFailureText({bad, bad2}));
    // The text is also spelled out, so a change to the wording or the separator inside
    // conversionFailureText is noticed.
    EXPECT_EQ(responder.requests()[0].text, QStringLiteral("第%1、%2行换算转换有误!").arg(bad).arg(bad2));
}

TEST_F(Repricing, BudgetTableCopyHasNoProgressOrFeePages)
{
    const int r = normRow(1, QStringLiteral("1-1-1"));
    ASSERT_TRUE(pricing::ChangeCorePrice1(sheet, ctx));
    EXPECT_EQ(prices(sheet, r)[0], QStringLiteral("120.00"));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(added, 0);
    // A database that cannot be opened: told to the caller when it asks, nothing shown or changed.
    normRow(1, QStringLiteral("1-1-1"), 0, {{C::RowSystem, QStringLiteral("9")}});
    const grid::GridModel before = sheet;
    QString error;
    // The failure comes back through the return value and the optional error text, where
    // ChangeCorePrice would show a message itself.
    EXPECT_FALSE(pricing::ChangeCorePrice1(sheet, ctx, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("JX.mdb"))) << error.toStdString();
    EXPECT_TRUE(sheet == before);
    EXPECT_TRUE(responder.requests().isEmpty());
}

// The sign is kept here and dropped only by the repricing. A code without an asterisk counts once,
// while a bare asterisk gives 0.
TEST(GetBSNum, MultipleOfACode)
{
    EXPECT_EQ(pricing::GetBSNum(QStringLiteral("1-1-1")), 1);
    EXPECT_EQ(pricing::GetBSNum(QStringLiteral("1-1-1*2.5")), 2.5);
    EXPECT_EQ(pricing::GetBSNum(QStringLiteral("1-1-1*-2")), -2);
    EXPECT_EQ(pricing::GetBSNum(QStringLiteral("1-1-1*")), 0);
}

}  // namespace

/*
 * Lays out small pricing sheets row by row, has one row priced and compares the cells written to
 * it as text. Explanation rows go through TotalSM, which sums the amounts of the rows in scope and
 * applies a code with a coefficient. Percentage rows go through TotalBFB, which takes labour and
 * machine rates from a norm database. TotalCurrentPrice does the same as part of pricing a whole
 * row, amounts included. The percentage tests reach a temporary database through callbacks
 * installed in the editor's environment. The pricing mode decides where a scope ends, so scopes
 * are tested once for each mode.
 */
#include "PricingTestSupport.h"

#include "foundation/AppError.h"
#include "platform/db/Connection.h"

using namespace pricetest;

namespace {

// A row of the amounts an explanation or percentage row is computed from.
Cells amounts(double a, double r, double j, double a0, double r0, double j0)
{
    // Material has no cell here: it is what labour and machine leave of the amount, as in 200 - 60
    // - 40 = 100. Rows given an amount of 0 beside some labour serve only tests that read prices
    // made from labour and machine.
    return {{C::Code, QStringLiteral("1-1-1")}, {C::RowKind, QStringLiteral("1")},     {C::Amount, num(a)},
            {C::LabourAmount, num(r)},         {C::MachineAmount, num(j)},           {C::BaseAmount, num(a0)},
            {C::BaseLabourAmount, num(r0)},    {C::BaseMachineAmount, num(j0)}};
}

// The coefficient code travels in the Unit cell. The digit that ends `kind` ranks explanation
// rows: one in the scope of another is counted only if its digit is lower.
Cells explanation(const QString& code, double k, const char* kind = "ZS1", double quantity = 1)
{
    return {{C::Code, QStringLiteral("说明-1")},
            {C::RowKind, QStringLiteral("6")},
            {C::Unit, code},
            {C::ExplanationKind, QString::fromLatin1(kind)},
            {C::ExplanationCoefficient, num(k)},
            {C::Quantity, num(quantity)}};
}

// ---- explanation rows --------------------------------------------------------------------------

class Explanation : public PricingFixture {};

TEST_F(Explanation, EveryCoefficientCode)
{
    // Governed: amount 200, labour 60, machine 40 (material 100); base 150, 50, 30 (material 70).
    struct Case {
        // Trailing blanks are dropped but case matters: "RR  " prices like "RR", while "r", like
        // "X" and the empty code, writes 0.00 into all eight cells.
        const char* code;
        // For RC and RJC the fraction is a rate of its own on material: 8.25 means 8 % of labour
        // 60 (4.80) and 25 % of material 100 (25.00). The fraction is read as hundredths, so 8.05
        // gives 5 % and 5.4 gives 40 %.
        double k;
        // Unit price, labour, material and machine, then the same four from the base amounts. The
        // first of each four is the sum of the other three.
        QStringList cells;  // 10, 11, 12, 13, 29, 30, 31, 32
    };
    // For R, J, C, Z, RJ and ZC the coefficient is a plain factor; ZC puts the whole 200 x 2 into
    // material. For RR, RRJ, RJR and ZR the whole part is a percentage and the fraction splits the
    // result. RR with 8.25 takes 8 % of labour 60, which is 4.80, gives 25 % of that (1.20) to
    // labour and the other 3.60 to material. RRJ and RJR give the remainder to machine instead.
    const Case cases[] = {
        {"R", 2, list({"120.00", "120.00", "0.00", "0.00", "100.00", "100.00", "0.00", "0.00"})},
        {"J", 2, list({"80.00", "0.00", "0.00", "80.00", "60.00", "0.00", "0.00", "60.00"})},
        {"C", 2, list({"200.00", "0.00", "200.00", "0.00", "140.00", "0.00", "140.00", "0.00"})},
        {"Z", 2, list({"400.00", "120.00", "200.00", "80.00", "300.00", "100.00", "140.00", "60.00"})},
        {"RJ", 2, list({"200.00", "120.00", "0.00", "80.00", "160.00", "100.00", "0.00", "60.00"})},
        {"ZC", 2, list({"400.00", "0.00", "400.00", "0.00", "300.00", "0.00", "300.00", "0.00"})},
        {"RR", 8.25, list({"4.80", "1.20", "3.60", "0.00", "4.00", "1.00", "3.00", "0.00"})},
        {"RR  ", 8.25, list({"4.80", "1.20", "3.60", "0.00", "4.00", "1.00", "3.00", "0.00"})},
        {"RRJ", 8.25, list({"4.80", "1.20", "0.00", "3.60", "4.00", "1.00", "0.00", "3.00"})},
        {"RJR", 8.25, list({"8.00", "2.00", "0.00", "6.00", "6.40", "1.60", "0.00", "4.80"})},
        {"RC", 8.25, list({"29.80", "4.80", "25.00", "0.00", "21.50", "4.00", "17.50", "0.00"})},
        {"RC", 8.05, list({"9.80", "4.80", "5.00", "0.00", "7.50", "4.00", "3.50", "0.00"})},
        {"RJC", 8.25, list({"33.00", "4.80", "25.00", "3.20", "23.90", "4.00", "17.50", "2.40"})},
        {"ZR", 8.25, list({"16.00", "4.00", "12.00", "0.00", "12.00", "3.00", "9.00", "0.00"})},
        {"ZR", 5.4, list({"10.00", "4.00", "6.00", "0.00", "7.50", "3.00", "4.50", "0.00"})},
        // A negative coefficient: whole part and fraction both take its sign.
        {"RR", -8.25, list({"-4.80", "1.20", "-6.00", "0.00", "-4.00", "1.00", "-5.00", "0.00"})},
        {"X", 2, list({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"})},
        {"", 2, list({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"})},
        {"r", 2, list({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"})},
    };
    for (const Case& c : cases) {
        // The quotes keep "RR" and "RR  " apart in a failure message.
        SCOPED_TRACE(testing::Message() << "code '" << c.code << "' k " << c.k);
        // The sheet is emptied for each case, so that the item of the case before cannot enter the
        // scope.
        sheet.clear();
        SheetBuilder b(sheet);
        b.bill(QStringLiteral("010101001001"), 1);
        b.add(1, amounts(200, 60, 40, 150, 50, 30));
        const int x = b.add(1, explanation(QString::fromLatin1(c.code), c.k));
        pricing->TotalSM(sheet, x);
        // With -8.25 the total is -8 % of 60 = -4.80, and -25 % of that is +1.20 for labour, so
        // material must take -6.00 to keep the sum.
        EXPECT_EQ(prices(sheet, x), c.cells);
    }
}

TEST_F(Explanation, BillModeScopes)
{
    // Rows count from 1: 1 empty, 2 bill item, 3 `right`, 4 labour 10, 5 main material, 6 X, 7
    // labour 20, 8 Y, 9 Z, 10 W, 11 empty.
    rows.empty();
    rows.bill(QStringLiteral("010101001001"), 1);
    const int right = rows.add(1, explanation(QStringLiteral("R"), 1));  // directly below its bill item
    rows.add(1, amounts(0, 10, 0, 0, 10, 0));
    rows.add(2, amounts(0, 1000, 0, 0, 1000, 0));  // a main material never counts
    const int x = rows.add(1, explanation(QStringLiteral("R"), 1, "ZS1"));
    rows.add(1, amounts(0, 20, 0, 0, 20, 0));
    const int y = rows.add(1, explanation(QStringLiteral("R"), 1, "ZS2"));
    const int z = rows.add(1, explanation(QStringLiteral("R"), 1, "ZS3"));
    const int w = rows.add(1, explanation(QStringLiteral("R"), 1, "ZS3"));
    rows.empty();

    pricing->TotalSM(sheet, right);
    // With no item in scope the price cells stay empty; they do not become 0.00 as they do for an
    // unknown code.
    EXPECT_EQ(text(right, C::LabourPrice), "");
    pricing->TotalSM(sheet, x);
    // Counting the main material as well would give 1010.00.
    EXPECT_EQ(text(x, C::LabourPrice), "10.00");

    // Y governs only the items between X and Y; X is not in its scope, being followed by an item.
    for (int r : {x, y, z, w})
        sheet.setText(r, C::LabourAmount, QStringLiteral("100"));
    // The 100 planted in each explanation row makes a wrongly counted one show as a hundred too
    // many. Y stays at 20.00 even though X has the lower digit.
    pricing->TotalSM(sheet, y);
    EXPECT_EQ(text(y, C::LabourPrice), "20.00");
    // Z and W follow Y directly: they share its scope and count Y (digit 2) but not each other (3).
    pricing->TotalSM(sheet, z);
    // The item's 20 plus the 100 of Y.
    EXPECT_EQ(text(z, C::LabourPrice), "120.00");
    pricing->TotalSM(sheet, w);
    // Counting Z too would give 220.00.
    EXPECT_EQ(text(w, C::LabourPrice), "120.00");
}

TEST_F(Explanation, NormModeScopes)
{
    // In mode 1 a title or subtotal row bounds the scope, where bill mode goes by the bill item
    // and by earlier explanation rows.
    facts.pricingMode = 1;
    rows.add(1, amounts(0, 5, 0, 0, 5, 0));
    const int afterFirst = rows.add(1, explanation(QStringLiteral("R"), 1, "ZS2"));
    rows.title(1);
    const int belowTitle = rows.add(1, explanation(QStringLiteral("R"), 1));
    rows.add(1, amounts(0, 10, 0, 0, 10, 0));
    const int low = rows.add(1, explanation(QStringLiteral("R"), 1, "ZS1"));
    rows.add(1, amounts(0, 20, 0, 0, 20, 0));
    const int high = rows.add(1, explanation(QStringLiteral("R"), 1, "ZS2"));
    rows.subtotal(1);
    const int afterSubtotal = rows.add(1, explanation(QStringLiteral("R"), 1));

    // Row 2 takes from the top of the sheet.
    pricing->TotalSM(sheet, afterFirst);
    EXPECT_EQ(text(afterFirst, C::LabourPrice), "5.00");
    pricing->TotalSM(sheet, belowTitle);
    EXPECT_EQ(text(belowTitle, C::LabourPrice), "");
    pricing->TotalSM(sheet, afterSubtotal);
    // The subtotal cuts off everything above it, so nothing is left to sum and the cell stays
    // empty.
    EXPECT_EQ(text(afterSubtotal, C::LabourPrice), "");

    // An earlier explanation row does not end the part; it counts for a higher digit.
    sheet.setText(low, C::LabourAmount, QStringLiteral("7"));
    pricing->TotalSM(sheet, high);
    // The items 10 and 20 plus the 7 of `low`; the 5 above the title stays out.
    EXPECT_EQ(text(high, C::LabourPrice), "37.00");
    // Now both rows carry digit 1, so the 7 of `low` drops out of the sum. The kind is read from
    // the sheet at each call, so changing the cell is enough.
    sheet.setText(high, C::ExplanationKind, QStringLiteral("ZS1"));
    pricing->TotalSM(sheet, high);
    EXPECT_EQ(text(high, C::LabourPrice), "30.00");
}

TEST_F(Explanation, PricedWithItsAmountsByTheRowPricing)
{
    rows.bill(QStringLiteral("010101001001"), 1);
    rows.add(1, amounts(200, 60, 40, 150, 50, 30));
    const int x = rows.add(1, explanation(QStringLiteral("Z"), 0.1, "ZS1", 2));
    rows.empty();
    // Prices come first and amounts follow as price times quantity: 200 x 0.1 = 20.00, then x 2 =
    // 40.00. Labour is 60 x 0.1 x 2 and the base amount 150 x 0.1 x 2.
    pricing->TotalCurrentPrice(sheet, x);
    EXPECT_EQ(text(x, C::UnitPrice), "20.00");
    EXPECT_EQ(text(x, C::Amount), "40.00");
    EXPECT_EQ(text(x, C::LabourAmount), "12.00");
    EXPECT_EQ(text(x, C::BaseAmount), "30.00");
}

// ---- percentage rows ---------------------------------------------------------------------------

class Percentage : public PricingFixture {
protected:
    void SetUp() override
    {
        PricingFixture::SetUp();
        normDb.open(dir.path() + QStringLiteral("/norms.db"), QString(), db::Connection::OpenMode::CreateIfMissing);
        // Number holds a line's rate, and the Kind found in D_CJ for its MateID decides its use:
        // RR gives the labour rate, JJ the machine rate. The other lines of norm 100 must be
        // passed over: the kinds AA and CC, a NULL kind, and MateID 99, which has no row in D_CJ.
        normDb.executeScript(QStringLiteral(
            "CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER DEFAULT 1, Number REAL DEFAULT 0);"
            "CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, Name TEXT, Kind TEXT);"
            "INSERT INTO D_CJ VALUES (1, '人工费', 'RR'), (2, '机械费', 'JJ'), (3, '综合工日', 'AA'),"
            " (4, '材料', 'CC'), (5, '无类', NULL);"
            // 100: 8 % of labour, 5 % of machine.
            "INSERT INTO D_DS VALUES (100, 3, 1, 0.5), (100, 1, 1, 8), (100, 2, 1, 5), (100, 99, 1, 50),"
            " (100, 4, 1, 30), (100, 5, 1, 40);"
            // 101: two labour lines, the later counts.
            "INSERT INTO D_DS VALUES (101, 1, 1, 10), (101, 1, 1, 20);"
            // 102: nothing of labour or machine.
            "INSERT INTO D_DS VALUES (102, 4, 1, 10);"));
        editor::Environment env;
        // Codes other than 1 and 2, such as 3 and 9, get position 0.
        env.normSystemPosition = [](long code) { return code == 1 ? 1 : code == 2 ? 2 : 0; };
        env.openNormSystem = [this](int position) -> db::Connection* {
            // Counted before the outcome is known, so a failed attempt counts too.
            ++opens;
            // The connection stays a member of the fixture; the caller only borrows the pointer
            // and must not delete it.
            if (position == 1)
                return &normDb;
            throw AppError(-2147467259, QStringLiteral("AdoConnectionClass"), QStringLiteral("找不到文件“JX.mdb”。"));
        };
        // The callback captures this fixture, so the installed environment must not be used to
        // open a database once the test object is gone.
        editor::setEnvironment(env);
    }

    // A percentage row of the norm and system.
    Cells percent(long normId, const char* system = "1")
    {
        // RowSystem and RecordId lead to the rates. Tests append further cells with +, and a later
        // cell for the same column wins over the one set here.
        return {{C::Code, QStringLiteral("1-3-20")},
                {C::Unit, QStringLiteral("%")},
                {C::RowKind, QStringLiteral("1")},
                {C::RowSystem, QString::fromLatin1(system)},
                {C::RecordId, QString::number(normId)},
                {C::Quantity, QStringLiteral("1")}};
    }
    // Its six prices: 10, 11, 13, 29, 30, 32.
    QStringList prices(int row) const
    {
        // Inside these tests this member hides the free prices(sheet, row), which returns eight
        // columns. The two material columns are left out.
        QStringList out;
        for (int col : {C::UnitPrice, C::LabourPrice, C::MachinePrice, C::BaseUnitPrice, C::BaseLabourPrice,
                        C::BaseMachinePrice})
            out << sheet.text(row, col);
        return out;
    }

    db::Connection normDb;
    int opens = 0;
};

TEST_F(Percentage, BillModeFromTheFirstChildToTheRowAbove)
{
    rows.bill(QStringLiteral("010101001001"), 1);
    const int first = rows.add(1, percent(100));
    rows.add(1, amounts(0, 100, 40, 0, 80, 20));
    rows.add(2, amounts(0, 50, 60, 0, 30, 10));  // beneath a norm: counted too
    const int p = rows.add(1, percent(100));
    rows.empty();

    pricing->TotalBFB(sheet, first);
    // Nothing stands between the bill item and this row, yet 0.00 is written; an explanation row
    // in the same place stays empty.
    EXPECT_EQ(prices(first), list({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
    pricing->TotalBFB(sheet, p);
    // labour 8 % of 150, machine 5 % of 100; base from the base amounts 110 and 30.
    EXPECT_EQ(prices(p), list({"17.00", "12.00", "5.00", "10.30", "8.80", "1.50"}));

    // Setting 14: the base prices from the amounts as well.
    settings(0, 1);
    // The same row is priced again, so the base prices of the first call have to be overwritten.
    pricing->TotalBFB(sheet, p);
    EXPECT_EQ(prices(p), list({"17.00", "12.00", "5.00", "17.00", "12.00", "5.00"}));
    // TotalBFB leaves the material price alone: the cell is still empty, not 0.00.
    EXPECT_EQ(text(p, C::MaterialPrice), "");
}

TEST_F(Percentage, NormModeUpToTheNearestTitleOrSubtotal)
{
    facts.pricingMode = 1;
    rows.add(1, amounts(0, 1000, 1000, 0, 1000, 1000));
    rows.title(1);
    const int belowTitle = rows.add(1, percent(100));
    rows.add(1, amounts(0, 100, 20, 0, 100, 20));
    // Volume 10 with chapter 3 keeps this row out of the sum, while chapter 4 below is counted.
    // With its 10 labour would be 160 and the labour price 12.80.
    rows.add(1, amounts(0, 10, 0, 0, 10, 0) + Cells{{C::Volume, "10"}, {C::Chapter, "3"}});  // skipped
    rows.add(1, amounts(0, 30, 0, 0, 30, 0) + Cells{{C::Volume, "10"}, {C::Chapter, "4"}});
    rows.add(1, explanation(QStringLiteral("R"), 1) + Cells{{C::LabourAmount, "20"}, {C::BaseLabourAmount, "20"}});
    const int p = rows.add(1, percent(100));
    rows.subtotal(1);
    const int afterSubtotal = rows.add(1, percent(101));

    pricing->TotalBFB(sheet, belowTitle);
    EXPECT_EQ(prices(belowTitle), list({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
    // The row of 1000 above the title must stay out as well.
    pricing->TotalBFB(sheet, p);
    // Every kind counts, the explanation row too: labour 100 + 30 + 20, machine 20.
    EXPECT_EQ(prices(p), list({"13.00", "12.00", "1.00", "13.00", "12.00", "1.00"}));
    pricing->TotalBFB(sheet, afterSubtotal);
    EXPECT_EQ(prices(afterSubtotal), list({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
}

TEST_F(Percentage, TheLastLineOfAKindCounts)
{
    rows.bill(QStringLiteral("010101001001"), 1);
    rows.add(1, amounts(0, 100, 40, 0, 100, 40));
    const int p = rows.add(1, percent(101));
    const int none = rows.add(1, percent(102));
    rows.empty();
    pricing->TotalBFB(sheet, p);
    // 20 % of 100. Adding both lines up would give 30.00, taking the first 10.00.
    EXPECT_EQ(text(p, C::LabourPrice), "20.00");
    // Norm 101 has no JJ line, so its machine rate is 0 although the scope holds a machine amount
    // of 40.
    EXPECT_EQ(text(p, C::MachinePrice), "0.00");
    pricing->TotalBFB(sheet, none);
    EXPECT_EQ(prices(none), list({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
}

TEST_F(Percentage, TheRowsSystemCodeNamesItsDatabase)
{
    // System 3 reads the database of system 1; 0 is the unit work's main system.
    for (const char* system : {"1", "3", "0"}) {
        // The environment set up above knows no position for code 3 or 0, so both must be turned
        // into system 1 before it is asked. Each then gives 8.00 + 2.00.
        SCOPED_TRACE(system);
        sheet.clear();
        SheetBuilder b(sheet);
        b.bill(QStringLiteral("010101001001"), 1);
        b.add(1, amounts(0, 100, 40, 0, 100, 40));
        const int p = b.add(1, percent(100, system));
        b.empty();
        pricing->TotalBFB(sheet, p);
        EXPECT_EQ(text(p, C::UnitPrice), "10.00");
    }
}

TEST_F(Percentage, AnUnreadableDatabaseIsToldOnceAndTheRowKeepsItsPrices)
{
    rows.bill(QStringLiteral("010101001001"), 1);
    rows.add(1, amounts(0, 100, 40, 0, 100, 40));
    const int a = rows.add(1, percent(100, "2") + Cells{{C::UnitPrice, "7"}, {C::LabourPrice, "7"}});
    const int b = rows.add(1, percent(100, "2"));
    const int c = rows.add(1, percent(100, "9"));  // a system the table does not have
    rows.empty();
    // Must exist before the pricing runs, as it collects the message boxes that the calls below
    // raise.
    ui::RecordingResponder boxes;
    {
        // While this object lives, a failure already told is not told again. Rows `a` and `b`
        // share the failure of system 2, and both calls for `c` that of system 9, which makes two
        // boxes.
        pricing::SheetPricing::Recalculation whole(*pricing);
        pricing->TotalBFB(sheet, a);
        pricing->TotalBFB(sheet, b);
        pricing->TotalBFB(sheet, c);
        pricing->TotalBFB(sheet, c);
    }
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts().at(0).contains(QStringLiteral("找不到文件“JX.mdb”。")));
    EXPECT_TRUE(boxes.texts().at(0).startsWith(QStringLiteral("无法读取定额库")));
    // Still "7" and not "7.00", which shows that the cell was not rewritten.
    EXPECT_EQ(text(a, C::UnitPrice), "7");
    EXPECT_EQ(text(a, C::LabourPrice), "7");
    // Without rates the row gets no prices at all, not 0.00.
    EXPECT_EQ(text(b, C::UnitPrice), "");

    // Priced as a row, it keeps its prices and gets its amounts from them.
    boxes.clear();
    // The Recalculation has ended, so the same failure is told again.
    pricing->TotalCurrentPrice(sheet, a);
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(text(a, C::Amount), "7.00");
}

TEST_F(Percentage, ANormsRatesAreReadOncePerRecalculationAndAnewInTheNext)
{
    rows.bill(QStringLiteral("010101001001"), 1);
    rows.add(1, amounts(0, 100, 40, 0, 100, 40));
    const int p = rows.add(1, percent(100));
    const int q = rows.add(1, percent(100));
    rows.empty();
    {
        pricing::SheetPricing::Recalculation whole(*pricing);
        pricing->TotalBFB(sheet, p);
        // The library's lines do not change under a recalculation; one that did is seen by the next.
        normDb.execute(QStringLiteral("update D_DS set Number=20 where DMID=100 and MateID=1"));
        // First pricing of `q`, after the update: 8.00 shows that the rates are kept for each
        // norm, not for each row.
        pricing->TotalBFB(sheet, q);
    }
    EXPECT_EQ(text(p, C::LabourPrice), "8.00");
    EXPECT_EQ(text(q, C::LabourPrice), "8.00");
    // Outside the block the rates are read afresh, so labour now gets 20 %.
    pricing->TotalBFB(sheet, p);
    EXPECT_EQ(text(p, C::LabourPrice), "20.00");
    EXPECT_EQ(text(p, C::MachinePrice), "2.00");
}

TEST_F(Percentage, OnRowOneNothingIsWritten)
{
    // The sheet has no row above this one, so the price cells stay empty rather than 0.00.
    const int p = rows.add(1, percent(100));
    pricing->TotalBFB(sheet, p);
    EXPECT_EQ(prices(p), list({"", "", "", "", "", ""}));
    EXPECT_EQ(opens, 1);  // the rates are read before the row is looked at
}

TEST_F(Percentage, TheUnitMarksAPercentageRowNotTheName)
{
    rows.bill(QStringLiteral("010101001001"), 2);
    rows.add(1, amounts(0, 100, 40, 0, 100, 40));
    // The appended quantity replaces the 1 set by percent(): 10.00 x 2 gives the amount 20.00, and
    // 8.00 x 2 the labour amount 16.00.
    const int p = rows.add(1, percent(100) + Cells{{C::Quantity, "2"}});
    const int named = rows.add(1, percent(100) + Cells{{C::Unit, "m3"}, {C::Name, "%模板"}, {C::UnitPrice, "3"}});
    rows.empty();
    pricing->TotalCurrentPrice(sheet, p);
    EXPECT_EQ(text(p, C::UnitPrice), "10.00");
    EXPECT_EQ(text(p, C::Amount), "20.00");
    EXPECT_EQ(text(p, C::LabourAmount), "16.00");
    pricing->TotalCurrentPrice(sheet, named);
    // With another unit the price typed into the row is left as it stands, and only the amount is
    // computed from it.
    EXPECT_EQ(text(named, C::UnitPrice), "3");
    EXPECT_EQ(text(named, C::Amount), "3.00");
}

}  // namespace

// The information-price grid of the price collection: its fill from the collection's list, the
// price entry with the combined coefficient, 询价->信息价 and the switch of mortar to tonnes.
#include <gtest/gtest.h>

#include "analysis/prices/InfoPriceGrid.h"
#include "analysis/prices/ProjectSelection.h"
#include "platform/grid/GridModel.h"
#include "summary/data/SummaryDatabase.h"

#include <limits>

namespace {

using namespace analysis::prices;
namespace C = CJXXJGridColumns;

// The collection's material list: code, name, unit, quantity, market price, norm price, kind.
grid::GridModel list(const std::vector<std::array<const char16_t*, 7>>& rows)
{
    grid::GridModel g;
    g.setCols(14);
    // One row more than the data, because row 0 is the fixed header and the materials start at row
    // 1.
    g.setRows(1 + int(rows.size()));
    g.setFixedRows(1);
    int r = 1;
    for (const auto& row : rows) {
        // The seven fields of a row go, in this order, to the list's columns 3, 4, 5, 6, 7, 11 and
        // 13, so 13 is the highest index and 14 columns are enough. A caller that changes the
        // order of its fields changes their meaning without any compile error.
        const int cols[7] = {3, 4, 5, 6, 7, 11, 13};
        for (int i = 0; i < 7; ++i)
            g.setText(r, cols[i], QString::fromUtf16(row[size_t(i)]));
        ++r;
    }
    return g;
}

QStringList cells(const grid::GridModel& g, int row, std::initializer_list<int> cols)
{
    // The texts come back in the order the columns are asked for, so one comparison checks several
    // cells and a failure prints them side by side.
    QStringList out;
    for (const int c : cols)
        out << g.text(row, c);
    return out;
}

TEST(InfoPriceGrid, FilledFromTheListWithoutLabourAndMachines)
{
    grid::GridModel g;
    // Kinds 10 and 30 are the rows left out. The market prices 4.80 and 310.00 are given on
    // purpose, to show that they do not reach the grid for kinds 20 and 50.
    fillFromCollectionList(g, list({{u"00010010", u"综合工日", u"工日", u"10.5", u"76.00", u"76.00", u"10"},
                                    {u"03010012", u"镀锌低碳钢丝 8#", u"kg", u"2.5", u"4.80", u"4.76", u"20"},
                                    {u"990101", u"推土机", u"台班", u"1", u"800.00", u"800.00", u"30"},
                                    {u"55001", u"钢管", u"m", u"30", u"12.30", u"11.00", u"40"},
                                    {u"81003", u"预拌砂浆", u"m3", u"4", u"310.00", u"300.00", u"50"}}));
    // Two rows above the data and the three materials that remain.
    ASSERT_EQ(g.rows(), 5);
    EXPECT_EQ(g.text(C::CaptionRow, C::InfoPrice), QStringLiteral("工程造价信息价"));
    EXPECT_EQ(g.text(C::CaptionRow, C::ListRow), QStringLiteral("row"));
    // Number counts the kept rows afresh as 1, 2, 3, while ListRow keeps each material's row in
    // the source list, 2, 4 and 5. The pipe of kind 40 differs from the others: its code gets the
    // prefix 主材- and its market price 12.30 comes along.
    const int cols[] = {C::Number, C::Code, C::Name, C::Unit, C::Quantity, C::InfoPrice, C::MarketPrice, C::NormPrice, C::ListRow};
    const QStringList expected[] = {
        {QStringLiteral("1"), QStringLiteral("03010012"), QStringLiteral("镀锌低碳钢丝 8#"), QStringLiteral("kg"), QStringLiteral("2.5"),
         QString(), QString(), QStringLiteral("4.76"), QStringLiteral("2")},
        {QStringLiteral("2"), QStringLiteral("主材-55001"), QStringLiteral("钢管"), QStringLiteral("m"), QStringLiteral("30"), QString(),
         QStringLiteral("12.30"), QStringLiteral("11.00"), QStringLiteral("4")},
        {QStringLiteral("3"), QStringLiteral("81003"), QStringLiteral("预拌砂浆"), QStringLiteral("m3"), QStringLiteral("4"), QString(),
         QString(), QStringLiteral("300.00"), QStringLiteral("5")},
    };
    for (int i = 0; i < 3; ++i) {
        QStringList got;
        for (const int c : cols)
            got << g.text(C::FirstDataRow + i, c);
        EXPECT_EQ(got, expected[i]) << i;
    }
}

// A price written without a string of its own is the text priceText writes and the number the
// grid reads from it, for every kind of value.
TEST(InfoPriceGrid, AWrittenPriceIsItsTextAndWhatTheTextReads)
{
    // Both zeros, halves at the third decimal on either side of 0, sums and products that binary
    // cannot hold exactly, very large numbers, infinity and NaN: the places where two ways of
    // rounding or printing would part.
    const double values[] = {0, -0.0, 12.35, 12.345, 12.355, -12.345, 0.005, -0.004, 1.0 / 3, 99999999999.995, 1e12 + 0.5,
                             1e15, 1e16, 1e300, -1e300, 4.35 * 0.05, (10 + 89) + 0.35, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double v : values) {
        const WrittenPrice written(v);
        EXPECT_EQ(written.text().toString(), priceText(v)) << v;
        // The two numbers are compared exactly, not within a tolerance. As NaN equals nothing,
        // itself included, the last value passes only if its written text reads back as an
        // ordinary number.
        const double read = cellValue(priceText(v));
        EXPECT_EQ(written.value(), read) << v;
    }
}

TEST(InfoPriceGrid, APriceTypedWithTheCoefficient)
{
    // The coefficient is typed as a percentage and the grid shows the money it adds: 100 at 5
    // percent gives 5.00 and a market price of 105.00. An inquiry price of 50 at 10 percent gives
    // 5.00 and 55.00.
    struct Case {
        const char* before6;
        const char* before7;
        int col;
        const char* typed;
        const char* percent;
        QStringList after;  // columns 6, 7, 8, 9
        bool changed;
    } cases[] = {
        {"", "", C::InfoPrice, "100", "5", {"100.00", "", "5.00", "105.00"}, true},
        {"", "80.00", C::InfoPrice, "12.345", "0", {"12.35", "", "0.00", "12.35"}, true},   // the inquiry price goes
        {"90.00", "", C::InquiryPrice, "50", "10", {"", "50.00", "5.00", "55.00"}, true},   // the information price goes
        {"", "80.00", C::InfoPrice, "0", "5", {"0", "80.00", "4.00", "84.00"}, false},      // 0 changes nothing else
        {"", "80.00", C::InfoPrice, "", "5", {"", "80.00", "4.00", "84.00"}, false},
        {"", "", C::Quantity, "7", "5", {"", "", "", ""}, false},                          // another column
    };
    for (const Case& c : cases) {
        grid::GridModel g;
        setupInfoPriceGrid(g);
        // Row 2 is the first row below the headings, so three rows hold one material.
        g.setRows(3);
        g.setText(2, C::InfoPrice, QString::fromLatin1(c.before6));
        g.setText(2, C::InquiryPrice, QString::fromLatin1(c.before7));
        // Where the typed price is 0 or empty, the row first gets the results of an earlier entry,
        // 80.00 at 5 percent. Finding 4.00 and 84.00 afterwards shows that enterPrice left them
        // alone and did not clear or recompute them.
        if (!c.changed && c.col != C::Quantity) {
            g.setText(2, C::Coefficient, QStringLiteral("4.00"));
            g.setText(2, C::MarketPrice, QStringLiteral("84.00"));
        }
        // The typed text must be in the cell before enterPrice runs, since the call passes only
        // the row, the column and the coefficient. An accepted price is rewritten with two
        // decimals, 100 as 100.00, and a typed 0 stays as it was typed.
        g.setText(2, c.col, QString::fromLatin1(c.typed));
        EXPECT_EQ(enterPrice(g, 2, c.col, coefficientOf(QString::fromLatin1(c.percent))), c.changed) << c.typed;
        EXPECT_EQ(cells(g, 2, {C::InfoPrice, C::InquiryPrice, C::Coefficient, C::MarketPrice}), c.after) << c.typed;
    }
}

TEST(InfoPriceGrid, InquiryPricesMoveAndMortarGoesToTonnesOnce)
{
    grid::GridModel g;
    setupInfoPriceGrid(g);
    // Each row stands for one rule of the two steps below. The quantities and norm prices of the
    // first two are chosen so that a factor of 1.75 gives round results.
    const struct {
        const char* code;
        const char* unit;
        const char* quantity;
        const char* inquiry;
        const char* norm;
    } rows[] = {
        {"81003", "m3", "4", "300.00", "350.00"},   // a mortar in m3: switched
        {"81080", "m3", "2", "-5", "175.00"},       // switched; a negative inquiry price stays
        {"81075", "t", "3", "", "200.00"},          // already counted in t: left alone
        {"81012", "m3", "1", "", "100.00"},         // outside the codes
        {"主材-81003", "m3", "1", "", "100.00"},    // a main material reads 0
    };
    g.setRows(2 + 5);
    for (int i = 0; i < 5; ++i) {
        g.setText(2 + i, C::Code, QString::fromUtf8(rows[i].code));
        g.setText(2 + i, C::Unit, QString::fromLatin1(rows[i].unit));
        g.setText(2 + i, C::Quantity, QString::fromLatin1(rows[i].quantity));
        g.setText(2 + i, C::InquiryPrice, QString::fromLatin1(rows[i].inquiry));
        g.setText(2 + i, C::NormPrice, QString::fromLatin1(rows[i].norm));
    }
    // The result counts the moved prices. Only 300.00 moves: -5 is not above 0, and the other
    // three rows have no inquiry price.
    EXPECT_EQ(moveInquiryToInfo(g), 1);
    EXPECT_EQ(cells(g, 2, {C::InfoPrice, C::InquiryPrice}), (QStringList{QStringLiteral("300.00"), QString()}));
    EXPECT_EQ(cells(g, 3, {C::InfoPrice, C::InquiryPrice}), (QStringList{QString(), QStringLiteral("-5")}));

    // The returned numbers are grid rows, not codes or positions among the materials: the first
    // two data rows are 2 and 3.
    EXPECT_EQ(ChangeUnitToT(g), (std::vector<int>{2, 3}));
    // A cubic metre counts as 1.75 t, so 4 m3 become 7.000 t and the norm price 350.00 becomes 350
    // / 1.75 = 200.00. Quantity times price stays 1400.
    EXPECT_EQ(cells(g, 2, {C::Unit, C::Quantity, C::NormPrice}),
              (QStringList{QStringLiteral("t"), QStringLiteral("7.000"), QStringLiteral("200.00")}));
    EXPECT_EQ(cells(g, 3, {C::Unit, C::Quantity, C::NormPrice}),
              (QStringList{QStringLiteral("t"), QStringLiteral("3.500"), QStringLiteral("100.00")}));
    // The quantity still reads 3 and not 3.000, so a row already in tonnes is not even
    // reformatted.
    EXPECT_EQ(cells(g, 4, {C::Unit, C::Quantity, C::NormPrice}),
              (QStringList{QStringLiteral("t"), QStringLiteral("3"), QStringLiteral("200.00")}));
    EXPECT_TRUE(ChangeUnitToT(g).empty()) << "a second press converts nothing";
    // The price goes back in the list's unit only where the switch made the tonnes.
    g.setText(2, C::MarketPrice, QStringLiteral("171.43"));
    g.setText(4, C::MarketPrice, QStringLiteral("210.00"));
    // Rows 2 and 4 both read t in the unit column, so the unit alone cannot tell a switched row
    // from one that was in tonnes from the start.
    EXPECT_TRUE(isSwitchedToTonnes(g, 2));
    EXPECT_FALSE(isSwitchedToTonnes(g, 4));
    // 171.43 x 1.75 = 300.0025, shown as 300.00 per m3. Row 4 gives its price back unchanged.
    EXPECT_EQ(marketPriceInListUnit(g, 2), QStringLiteral("300.00"));
    EXPECT_EQ(marketPriceInListUnit(g, 4), QStringLiteral("210.00"));
}

// A project of five rows: the project, one single works, three unit works.
grid::GridModel fiveRows()
{
    grid::GridModel index;
    index.setCols(42);
    index.setRows(6);
    index.setFixedRows(1);
    // The outline level makes the tree and the text level names the kind of row; here the text is
    // always the outline plus one.
    const struct {
        int outline;
        const char* level;
    } rows[] = {{0, "1"}, {1, "2"}, {2, "3"}, {2, "3"}, {2, "3"}};
    for (int i = 0; i < 5; ++i) {
        index.setNode(1 + i, true);
        index.setOutlineLevel(1 + i, rows[i].outline);
        index.setText(1 + i, summary::IndexCol::Name, QStringLiteral("行%1").arg(i));
        index.setText(1 + i, summary::IndexCol::Level, QString::fromLatin1(rows[i].level));
    }
    return index;
}

TEST(ProjectSelection, TheFilterFormsAndTheCascadeDownOnly)
{
    ProjectSelection s;
    s.load(fiveRows(), 1);
    ASSERT_EQ(s.count(), 5);
    // A parent is an index into rows(), counted from 0, whereas the grid row and the ID in the
    // filter are one higher.
    EXPECT_EQ(s.rows()[1].parent, 0);
    EXPECT_EQ(s.rows()[4].parent, 1);
    EXPECT_TRUE(s.rows()[1].hasChildren);
    EXPECT_EQ(s.BuildIdFilter(), QStringLiteral("h_ProjectOrg.ID not in(-2)"));

    // Clicks from every row checked, and the filter they give.
    const struct {
        // Clicks are indexes from 0 and the filter holds IDs from 1: after a click on 0 unchecks
        // everything, a click on 2 checks ID 3. The shorter of the two ID lists is written, with
        // "not in" when that is the unchecked one.
        std::vector<int> clicks;
        const char* filter;
    } cases[] = {
        {{0}, "h_ProjectOrg.ID in(-2)"},
        {{0, 2}, "h_ProjectOrg.ID in (3)"},
        {{4}, "h_ProjectOrg.ID not in (5)"},
        {{2, 3, 4}, "h_ProjectOrg.ID in (1,2)"},        // "1,2," against "3,4,5,"
        {{3, 4}, "h_ProjectOrg.ID not in (4,5)"},       // "1,2,3," against "4,5,"
    };
    for (const auto& c : cases) {
        // Checking the project reaches every row below it, which gives each case the same start
        // whatever the case before left unchecked.
        s.setChecked(0, true);
        for (const int r : c.clicks)
            s.toggle(r);
        EXPECT_EQ(s.BuildIdFilter(), QString::fromLatin1(c.filter));
    }
    // The last case left two unit works unchecked, so all rows are checked again before the
    // cascade is looked at.
    s.setChecked(0, true);

    // The project unchecks and checks every row; a single works its unit works, never its parent.
    s.toggle(0);
    EXPECT_EQ(s.BuildIdFilter(), QStringLiteral("h_ProjectOrg.ID in(-2)"));
    s.toggle(0);
    EXPECT_EQ(s.BuildIdFilter(), QStringLiteral("h_ProjectOrg.ID not in(-2)"));
    // Unchecking the single works takes its three unit works along, but the project above keeps
    // its check.
    s.toggle(1);
    EXPECT_TRUE(s.rows()[0].checked);
    for (int r = 1; r < 5; ++r)
        EXPECT_FALSE(s.rows()[size_t(r)].checked) << r;
    s.toggle(3);
    EXPECT_FALSE(s.rows()[1].checked) << "checking a unit work never checks its parent";
}

}  // namespace

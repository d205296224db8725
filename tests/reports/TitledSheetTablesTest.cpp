/*
 * Checks the print tables that members B81 to B84, B91 and B92 produce from one sheet page. Each
 * test lists page rows as kind, code, name and optional extra cells, maps print columns to page
 * columns with sourcesOf, and hands both to fill, or to refusal when the outcome of interest is
 * the error text. Title settings are not arguments of fill: they are set in inputs before the
 * call. In the filled grid the body starts at row 20, which bodyRow counts as row 1.
 */
#include "SheetTableTestSupport.h"

using namespace reports;
using namespace reporttest;

namespace {

class TitledSheetTablesTest : public SheetTableTest {};

// The spaces belong to the name: a kept subtotal row must show it unchanged.
const QString kSubtotalName = QStringLiteral("  小    计");

}  // namespace

// Subtotal rows are dropped or kept unnumbered per member; the title stands in the member's title
// column; the bill numbers run on either way.
TEST_F(TitledSheetTablesTest, SubtotalsAndTitleColumnPerMember)
{
    const grid::GridModel page = sheetPage({
        {kTitle, QString(), QStringLiteral("土石方工程")},
        {kBill, QStringLiteral("010101001001"), QStringLiteral("平整场地")},
        {kNorm, QStringLiteral("1-4-1"), QStringLiteral("人工场地平整")},
        {kSubtotal, QString(), kSubtotalName},
        {kBill, QStringLiteral("010101002001"), QStringLiteral("挖一般土方")},
    });
    // The numbers are print column 0 from top to bottom, so their count also tells whether the
    // subtotal row stayed. Four entries mean title, bill, norm, bill; five have an empty entry for
    // the subtotal before bill 2.
    struct Case {
        const char* code;
        QStringList numbers;
        int titleCol;
    };
    const Case cases[] = {
        {"B81", {"", "1", "", "2"}, 2},     {"B83", {"", "1", "", "2"}, 2},     {"B84", {"", "1", "", "2"}, 2},
        {"B82", {"", "1", "", "", "2"}, 1}, {"B91", {"", "1", "", "", "2"}, 2}, {"B92", {"", "1", "", "", "2"}, 1},
    };
    // With this setting on, the title would be repeated across the columns and its single title
    // column could not be seen.
    inputs.print.table.titleThroughRow = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Just print column 3 has a source, page column 4, which supplies the subtotal's name
        // further down. The title row is still expected in column 1 or 2 and empty in column 3, so
        // its place comes from the member and not from the mapping.
        const grid::GridModel t = fill(page, sourcesOf(4, {{3, 4}}), QString::fromLatin1(c.code));
        EXPECT_EQ(bodyColumn(t, 0), c.numbers);
        QStringList title = {"", "", "", ""};
        title[c.titleCol] = QStringLiteral("土石方工程");
        EXPECT_EQ(bodyRow(t, 1), title);
        EXPECT_EQ(t.rowData(21).toInt(), kStressedRow);
        // A kept subtotal is the fourth body row, grid row 23. It carries no row mark, unlike the
        // bill in row 21.
        if (c.numbers.size() == 5) {
            EXPECT_EQ(t.text(23, 3), kSubtotalName);
            EXPECT_FALSE(t.rowData(23).isValid());
        }
    }
}

// The measure sheet's subtotal row carries its sum in the composite unit price as well as in the
// composite amount: a kept subtotal row shows it under the amount only.
TEST_F(TitledSheetTablesTest, AKeptSubtotalShowsNoUnitPrice)
{
    const grid::GridModel page = sheetPage({
        {kBill, QStringLiteral("011701002001"), QStringLiteral("外脚手架"),
         {{SheetColumns::CompositePrice, QStringLiteral("18.78")}, {SheetColumns::CompositeAmount, QStringLiteral("8451.00")}}},
        {kSubtotal, QString(), kSubtotalName,
         {{SheetColumns::CompositePrice, QStringLiteral("8451.00")}, {SheetColumns::CompositeAmount, QStringLiteral("8451.00")}}},
    });
    for (const char* code : {"B82", "B91", "B92"}) {
        SCOPED_TRACE(code);
        const grid::GridModel t = fill(page, sourcesOf(4, {{1, SheetColumns::Name}, {2, SheetColumns::CompositePrice},
                                                          {3, SheetColumns::CompositeAmount}}),
                                       QString::fromLatin1(code));
        // The bill keeps its unit price of 18.78, which shows that the price column is mapped and
        // that the blank in the next row comes from the subtotal rule.
        EXPECT_EQ(bodyRow(t, 1), (QStringList{"1", "外脚手架", "18.78", "8451.00"}));
        EXPECT_EQ(bodyRow(t, 2), (QStringList{"", kSubtotalName, "", "8451.00"}));
    }
}

TEST_F(TitledSheetTablesTest, TitleSettingsOnAndOff)
{
    const grid::GridModel page = sheetPage({{kTitle, QString(), QStringLiteral("砌筑工程")}});
    for (const char* code : {"B81", "B82", "B83", "B84", "B91", "B92"}) {
        for (const bool on : {false, true}) {
            SCOPED_TRACE(testing::Message() << code << " " << on);
            inputs.print.table.titleThroughRow = on;
            // Both settings change together, so the cases are on with on and off with off; mixed
            // settings are not covered here.
            inputs.print.table.boldTitles = on;
            const grid::GridModel t = fill(page, sourcesOf(3, {{2, 4}}), QString::fromLatin1(code));
            ASSERT_EQ(bodyRows(t), 1);
            const QLatin1String name(code);
            const int titleCol = name == QLatin1String("B82") || name == QLatin1String("B92") ? 1 : 2;
            // An invalid QVariant converts to 0, so the expected 0 also fits a row without a mark.
            EXPECT_EQ(t.rowData(20).toInt(), on ? kFullWidthRow : 0);
            for (int c = 0; c < 3; ++c) {
                // With the settings on, the title fills columns 1 and 2 and leaves column 0, the
                // number column, empty. With them off it stands once: B82 gives "", title, "" and
                // B81 gives "", "", title.
                EXPECT_EQ(t.text(20, c), (on && c > 0) || (!on && c == titleCol) ? QStringLiteral("砌筑工程") : QString()) << c;
                EXPECT_EQ(t.cellFontName(20, c), on ? QStringLiteral("黑体") : QString()) << c;
            }
        }
    }
}

// Print column 12 adds the page cells behind print columns 10 and 11 in B81 to B84.
TEST_F(TitledSheetTablesTest, TheSumColumnAddsColumnsTenAndEleven)
{
    // The parts add up to 30 + 250.5 = 280.5. The amount of 999 is deliberately different, so the
    // result tells whether a member summed the parts or copied the mapped cell.
    const grid::GridModel page = sheetPage({
        {kNorm, QStringLiteral("1-4-1"), QStringLiteral("人工场地平整"),
         {{SheetColumns::BaseUnitPrice, QStringLiteral("30")}, {SheetColumns::BaseLabourPrice, QStringLiteral("250.5")},
          {SheetColumns::Amount, QStringLiteral("999")}}},
        {kTitle, QString(), QStringLiteral("标题")},
    });
    const QStringList mapped = sourcesOf(13, {{10, SheetColumns::BaseUnitPrice}, {11, SheetColumns::BaseLabourPrice},
                                              {12, SheetColumns::Amount}});
    for (const auto& [code, sum] : {std::pair{"B81", "280.5"}, {"B82", "280.5"}, {"B83", "280.5"}, {"B84", "280.5"},
                                    {"B91", "999"}, {"B92", "999"}}) {
        SCOPED_TRACE(code);
        inputs.print.table.titleThroughRow = false;
        const grid::GridModel t = fill(page, mapped, QString::fromLatin1(code));
        EXPECT_EQ(t.text(20, 12), QString::fromLatin1(sum));
        EXPECT_EQ(t.text(21, 12), QString());  // titles are not summed
    }
    // Both parts are mapped but print column 12 is not, and it stays empty: the sum is written
    // just when column 12 has a source itself.
    const grid::GridModel unmapped =
        fill(page, sourcesOf(13, {{10, SheetColumns::BaseUnitPrice}, {11, SheetColumns::BaseLabourPrice}}),
             QStringLiteral("B81"));
    EXPECT_EQ(unmapped.text(20, 12), QString());
}

TEST_F(TitledSheetTablesTest, MeasureClassOfBillCodesInB82AndB84)
{
    // Two conditions are separated here. The bill CS03006 becomes CS3 while the bill CS03001
    // stays, so the code matters; the norm with the same code CS03006 stays too, so the row kind
    // matters.
    const grid::GridModel page = sheetPage({
        {kBill, QStringLiteral("CS03006"), QStringLiteral("夜间施工")},
        {kBill, QStringLiteral("CS03001"), QStringLiteral("其他")},
        {kBill, QStringLiteral("011701001001"), QStringLiteral("综合脚手架")},
        {kNorm, QStringLiteral("CS03006"), QStringLiteral("定额")},
    });
    const QStringList sources = sourcesOf(3, {{1, SheetColumns::Code}, {2, SheetColumns::Name}});
    for (const auto& [code, first] : {std::pair{"B82", "CS3"}, {"B84", "CS3"}, {"B81", "CS03006"}, {"B92", "CS03006"}}) {
        SCOPED_TRACE(code);
        const grid::GridModel t = fill(page, sources, QString::fromLatin1(code));
        EXPECT_EQ(bodyColumn(t, 1), (QStringList{QString::fromLatin1(first), "CS03001", "011701001001", "CS03006"}));
    }
}

// Supplementary items before tax: B82 and B92 have their own rule, the others copy them.
TEST_F(TitledSheetTablesTest, TheKind9Rule)
{
    const QStringList sources = sourcesOf(6, {{0, SheetColumns::AuxText}, {1, SheetColumns::Code},
                                              {2, SheetColumns::Name}, {3, SheetColumns::Unit},
                                              {4, SheetColumns::Quantity}, {5, SheetColumns::Amount}});
    // Both pages below use these cells, so the different rows they give come from the presence of
    // a code and from the member.
    const std::vector<std::pair<int, QString>> cells = {{SheetColumns::AuxText, QStringLiteral("s")},
                                                        {SheetColumns::Unit, QStringLiteral("项")},
                                                        {SheetColumns::Quantity, QStringLiteral("1")},
                                                        {SheetColumns::Amount, QStringLiteral("80")}};
    const grid::GridModel noCode = sheetPage({{kSupplementary, QString(), QStringLiteral("补充费用"), cells},
                                              {kBill, QStringLiteral("010101001001"), QStringLiteral("平整场地")}});
    struct Case {
        const char* code;
        QStringList row;
    };
    // Without a code, B82 keeps the auxiliary text and the name, B92 just the auxiliary text, and
    // B81 copies the mapped cells, amount 80 included.
    for (const Case& c : {Case{"B82", {"s", "", "补充费用", "", "", ""}}, Case{"B92", {"s", "", "", "", "", ""}},
                          Case{"B81", {"s", "", "补充费用", "项", "1", "80"}}}) {
        SCOPED_TRACE(c.code);
        const grid::GridModel t = fill(noCode, sources, QString::fromLatin1(c.code));
        EXPECT_EQ(bodyRow(t, 1), c.row);
        EXPECT_EQ(t.text(21, 0), QString());  // the bill's mapped cell (empty) stands in place of its number
    }
    // With a code: every mapped column; an unmapped print column 0 stays empty, no number taken.
    const grid::GridModel withCode = sheetPage({{kSupplementary, QStringLiteral("补-1"), QStringLiteral("补充费用"), cells},
                                                {kBill, QStringLiteral("010101001001"), QStringLiteral("平整场地")}});
    // Print column 4 is left out as well, so the page's quantity of 1 must not appear in the
    // expected row.
    const QStringList noFirst = sourcesOf(6, {{1, SheetColumns::Code}, {2, SheetColumns::Name},
                                              {3, SheetColumns::Unit}, {5, SheetColumns::Amount}});
    for (const char* code : {"B82", "B92"}) {
        SCOPED_TRACE(code);
        const grid::GridModel t = fill(withCode, noFirst, QString::fromLatin1(code));
        EXPECT_EQ(bodyRow(t, 1), (QStringList{"", "补-1", "补充费用", "项", "", "80"}));
        // With print column 0 unmapped the bill is numbered, and it gets 1 because the
        // supplementary row before it used none.
        EXPECT_EQ(t.text(21, 0), QStringLiteral("1"));
    }
}

TEST_F(TitledSheetTablesTest, APageOfTitlesOnlyNumbersNothing)
{
    // The third row is a bill with a code but an empty name. The expected column has two entries,
    // so that bill adds neither a row nor a number.
    const grid::GridModel page = sheetPage({{kTitle, QString(), QStringLiteral("甲")}, {kTitle, QString(), QStringLiteral("乙")},
                                            {kBill, QStringLiteral("x"), QString()}});
    for (const char* code : {"B81", "B82", "B83", "B84", "B91", "B92"}) {
        const grid::GridModel t = fill(page, sourcesOf(3, {}), QString::fromLatin1(code));
        EXPECT_EQ(bodyColumn(t, 0), (QStringList{"", ""})) << code;
    }
}

// A mapped sum column whose parts name no page column is refused before any row is written.
TEST_F(TitledSheetTablesTest, ASumColumnWithoutItsPartsIsRefused)
{
    const grid::GridModel page = sheetPage({{kBill, QStringLiteral("010101001001"), QStringLiteral("平整场地")}});
    for (const char* code : {"B81", "B82", "B83", "B84"}) {
        // Print column 12 is mapped, but column 10 has no source. The message must name the member
        // and column 10, so that the user can find the setting.
        const QString why = refusal(page, sourcesOf(13, {{11, 30}, {12, 14}}), QString::fromLatin1(code));
        EXPECT_TRUE(why.contains(QString::fromLatin1(code)) && why.contains(QStringLiteral("第 10 列")))
            << why.toStdString();
    }
    // B91 and B92 do not sum.
    EXPECT_TRUE(refusal(page, sourcesOf(13, {{12, 14}}), QStringLiteral("B91")).isEmpty());
}

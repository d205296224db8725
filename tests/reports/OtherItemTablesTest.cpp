/*
 * Saves small hand-made pages in the work folder, fills a table from each by table code and page
 * kind, and compares whole print columns. The page kind names the file that is read, while the
 * table code decides which rows are taken, so one page can give different tables. The fixture's
 * inputs keep their values from one fill to the next, so a test sets the pricing mode or edition
 * before the fill that depends on it.
 */
#include "ListTablesSupport.h"

using namespace reporttest;

namespace {

// The other-items page: number, name, unit, quantity, price, amount, remark; an empty row between
// items; the total row.
grid::GridModel otherItems(int items)
{
    // Four names, so items must not be greater than 4.
    const QString names[] = {QStringLiteral("暂列金额"), QStringLiteral("特殊项目费用"), QStringLiteral("计日工"),
                             QStringLiteral("总承包服务费")};
    std::vector<Cells> rows;
    for (int i = 0; i < items; ++i) {
        // Amounts run 100, 200, 300, 400, so the fixed total of 1000 below agrees with them only
        // when items is 4.
        rows.push_back({{1, QString::number(i + 1)}, {2, names[i]}, {6, QString::number(100 * (i + 1))}});
        if (i == 0)
            rows.push_back({});
    }
    rows.push_back({{2, QStringLiteral("  合    计")}, {6, QStringLiteral("1000")}});
    return cellPage(8, rows);
}

// Print columns: 0 unmapped, 1 name, 2 to 4 unmapped, 5 amount.
const QStringList kColumns = {QString(), QStringLiteral("2"), QString(), QString(), QString(), QStringLiteral("6")};

}  // namespace

class OtherItemTablesTest : public ListTableTest {};

// Bill mode of 2008 and 2013 shows the page's own numbers (the total row none); norm mode and
// 2003 number the rows, the total row too. Empty rows are skipped, not the end.
TEST_F(OtherItemTablesTest, ItemsAreNumberedPerModeAndEdition)
{
    savePage(otherItems(4), workFile(QStringLiteral("QT")));
    struct Case {
        int mode, spec;
        QStringList numbers;
    };
    // The page has six rows and five are printed, the blank one being skipped. The total row has
    // no text in page column 1, so the page's own numbers end in an empty string where counting
    // gives 5.
    const Case cases[] = {
        {2, 2, {"1", "2", "3", "4", ""}},
        {2, 1, {"1", "2", "3", "4", ""}},
        {2, 0, {"1", "2", "3", "4", "5"}},
        {1, 2, {"1", "2", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        inputs.pricingMode = c.mode;
        inputs.billSpec = c.spec;
        const grid::GridModel t = fill(kColumns, QStringLiteral("B12"), QStringLiteral("QT"));
        EXPECT_EQ(column(t, 0), c.numbers) << c.mode << "/" << c.spec;
        EXPECT_EQ(column(t, 1).last(), QStringLiteral("  合    计"));
    }
}

TEST_F(OtherItemTablesTest, SummaryTableInsertsTheProvisionalPriceLinesAfterItsSecondRow)
{
    savePage(otherItems(4), workFile(QStringLiteral("QT")));
    inputs.pricingMode = 1;
    grid::GridModel t = fill(kColumns, QStringLiteral("BA1"), QStringLiteral("QT"));
    // The two inserted lines take places 3 and 4 in the count although they print 2.1 and 2.2, so
    // the third item shows 5 and the total row 7.
    EXPECT_EQ(column(t, 0), (QStringList{"1", "2", "2.1", "2.2", "5", "6", "7"}));
    EXPECT_EQ(column(t, 1), (QStringList{"暂列金额", "暂估价", "材料暂估价", "专业工程暂估价", "计日工",
                                         "总承包服务费", "  合    计"}));
    EXPECT_EQ(column(t, 5), (QStringList{"100", "200", "", "200", "300", "400", "1000"}));

    // With a single item there is no second row to follow, so no lines are inserted.
    savePage(cellPage(8, {{{1, QStringLiteral("1")}, {2, QStringLiteral("暂列金额")}}}), workFile(QStringLiteral("QT")));
    t = fill(kColumns, QStringLiteral("BA1"), QStringLiteral("QT"));
    EXPECT_EQ(column(t, 1), QStringList{QStringLiteral("暂列金额")});
}

// Detail pages: B122 lists the rows with an amount in column 5, numbered; other codes every row
// with text in column 1, 2 or 3, with the page's own number. "QTX" is a detail page.
TEST_F(OtherItemTablesTest, DetailPagesTakeTheirRowsByTableCode)
{
    const grid::GridModel page = cellPage(8, {
        {{0, QStringLiteral("一")}, {1, QStringLiteral("人工")}},
        {{0, QStringLiteral("1")}, {3, QStringLiteral("普工")}, {5, QStringLiteral("80")}},
        {{0, QStringLiteral("9")}, {5, QStringLiteral("5")}},
        {},
        {{0, QStringLiteral("2")}, {2, QStringLiteral("工日")}, {5, QStringLiteral("0")}},
    });
    // Print column 0 is mapped to page column 3, yet neither code shows that cell there: B122
    // prints its count and B12 the text of page column 0.
    const QStringList cols = {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("5")};
    for (const char* kind : {"QT_4", "QTX"}) {
        savePage(page, workFile(QString::fromUtf8(kind)));
        grid::GridModel t = fill(cols, QStringLiteral("B122"), QString::fromUtf8(kind));
        // Only the rows with 80 and 5 qualify. The heading row has no amount and the last row's
        // "0" counts as none, and the page's own number 9 gives way to 2.
        EXPECT_EQ(column(t, 0), (QStringList{"1", "2"})) << kind;
        EXPECT_EQ(column(t, 2), (QStringList{"80", "5"})) << kind;
        t = fill(cols, QStringLiteral("B12"), QString::fromUtf8(kind));
        // The row numbered 9 drops out here because its only text besides the number is the
        // amount, while the row with amount 0 returns through its unit in column 2.
        EXPECT_EQ(column(t, 0), (QStringList{"一", "1", "2"})) << kind;
    }
}

TEST_F(OtherItemTablesTest, EquipmentListsNamesOfTwoCharactersAndMeasureSummaryEveryRow)
{
    savePage(cellPage(8, {{{2, QStringLiteral("水泵")}}, {{2, QStringLiteral("泵")}}, {{2, QStringLiteral("小计")}},
                          {}, {{2, QStringLiteral("合计")}}}),
             workFile(QStringLiteral("SB")));
    grid::GridModel t = fill({QString(), QStringLiteral("2")}, QStringLiteral("B15"), QStringLiteral("SB"));
    // The one-character name is dropped along with the blank row. Subtotal and total labels have
    // two characters, so they are listed and numbered like any other name.
    EXPECT_EQ(column(t, 1), (QStringList{"水泵", "小计", "合计"}));
    EXPECT_EQ(column(t, 0), (QStringList{"1", "2", "3"}));

    savePage(cellPage(4, {{{1, QStringLiteral("单价措施项目费")}, {2, QStringLiteral("10")}}, {},
                          {{1, QStringLiteral("  合    计")}, {2, QStringLiteral("10")}}}),
             workFile(QStringLiteral("CS_HZ")));
    t = fill({QString(), QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("B16"), QStringLiteral("CS_HZ"));
    // Here the blank row is kept as a row of its own, and column 0 stays empty because nothing is
    // numbered.
    EXPECT_EQ(column(t, 1), (QStringList{"单价措施项目费", "", "  合    计"}));
    EXPECT_EQ(column(t, 0), (QStringList{"", "", ""}));

    t = fill(kColumns, QStringLiteral("B15"), QStringLiteral("QT_6"));  // no page
    EXPECT_EQ(bodyRows(t), 0);
}

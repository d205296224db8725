/*
 * Builds pages of material-like rows and checks how tables B129 and B130 divide them, number them
 * and add up page column 12 into print column 8. Both tables are filled from the same page with
 * the same sources, so the differences between them come from the table code alone. Each ends in a
 * total row, even when no row was listed.
 */
#include "SheetTableTestSupport.h"

using namespace reports;
using namespace reporttest;

namespace {

class PriceDifferenceTablesTest : public SheetTableTest {};

const QString kTotal = QStringLiteral("  合    计");

// A materials-like row: name, column 22 (provisional), column 14 (difference), column 12 (summed).
PageRow material(const QString& name, const QString& provisional, const QString& difference, const QString& summed)
{
    // The code is left empty, and the three figures are text, so a test can pass an empty or
    // non-numeric cell as well as a number.
    return {kMaterial, QString(), name, {{22, provisional}, {14, difference}, {12, summed}}};
}

// 0 number, 1 name, 2 label, ..., 8 the summed amount.
QStringList sources()
{
    // Nine columns is the least these tables accept, since the total is written to print column 8.
    return sourcesOf(9, {{1, SheetColumns::Name}, {8, 12}});
}

}  // namespace

// The two tables split the rows: column 22 not zero in B129; column 22 zero and 14 not in B130.
TEST_F(PriceDifferenceTablesTest, ThePartitionAndTheTotal)
{
    // The rows cover the edges of the split: negative values count as not zero, a row with both
    // figures set belongs to B129 alone, empty cells count as zero, and "abc" in column 22 counts
    // as zero, which sends that row to B130.
    const grid::GridModel page = sheetPage({
        material(QStringLiteral("暂估甲"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("10")),
        material(QStringLiteral("价差乙"), QStringLiteral("0"), QStringLiteral("-3"), QStringLiteral("20.5")),
        material(QStringLiteral("无差丙"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("7")),
        material(QStringLiteral("暂估丁"), QStringLiteral("-1"), QStringLiteral("4"), QStringLiteral("1")),
        material(QStringLiteral("空戊"), QString(), QString(), QStringLiteral("2")),
        material(QStringLiteral("文字己"), QStringLiteral("abc"), QStringLiteral("2"), QStringLiteral("3")),
        {kTitle, QString(), QStringLiteral("标题"), {{14, QStringLiteral("1")}, {12, QStringLiteral("0")}}},
    });
    const grid::GridModel b129 = fill(page, sources(), QStringLiteral("B129"));
    EXPECT_EQ(bodyColumn(b129, 0), (QStringList{"1", "2", ""}));
    EXPECT_EQ(bodyColumn(b129, 1), (QStringList{"暂估甲", "暂估丁", ""}));
    EXPECT_EQ(bodyColumn(b129, 2), (QStringList{"", "", kTotal}));
    // 10 + 1 = 11.00. Listed rows keep the page's text, and only the total takes the amount
    // format.
    EXPECT_EQ(bodyColumn(b129, 8), (QStringList{"10", "1", "11.00"}));
    const grid::GridModel b130 = fill(page, sources(), QStringLiteral("B130"));
    // The title row is listed because its column 14 is 1; the row kind plays no part in the
    // choice.
    EXPECT_EQ(bodyColumn(b130, 1), (QStringList{"价差乙", "文字己", "标题", ""}));
    EXPECT_EQ(bodyColumn(b130, 0), (QStringList{"1", "2", "3", ""}));
    EXPECT_EQ(bodyColumn(b130, 8), (QStringList{"20.5", "3", "0", "23.50"}));
    EXPECT_NE(b130.colAlignment(0), grid::Alignment::CenterCenter);
}

TEST_F(PriceDifferenceTablesTest, AMappedFirstColumnShowsItsCellAndAnEmptyListItsTotal)
{
    const grid::GridModel page = sheetPage({material(QStringLiteral("甲"), QStringLiteral("1"), QString(), QStringLiteral("10")),
                                            material(QStringLiteral("乙"), QString(), QString(), QStringLiteral("5"))});
    const grid::GridModel mapped = fill(page, sourcesOf(9, {{0, SheetColumns::Name}}), QStringLiteral("B129"));
    // The mapped name replaces the running number, and the total row leaves the column empty.
    EXPECT_EQ(bodyColumn(mapped, 0), (QStringList{"甲", ""}));
    // No row of this page has a difference in column 14, so B130 holds its total row alone, a zero
    // written in whichever amount format is set.
    for (const char* format : {"0.00", "0"}) {
        inputs.amountFormat = QString::fromLatin1(format);
        const grid::GridModel t = fill(page, sources(), QStringLiteral("B130"));
        ASSERT_EQ(bodyRows(t), 1);
        EXPECT_EQ(bodyRow(t, 1), (QStringList{"", "", kTotal, "", "", "", "", "", QString::fromLatin1(format)}));
    }
}

TEST_F(PriceDifferenceTablesTest, ADefinitionOfFewerThanNineColumnsIsRefused)
{
    const grid::GridModel page = sheetPage({material(QStringLiteral("甲"), QStringLiteral("1"), QString(), QStringLiteral("10"))});
    for (const char* code : {"B129", "B130"}) {
        // Eight columns are numbered 0 to 7, so the refusal must name the table code and the
        // missing column 8.
        const QString why = refusal(page, sourcesOf(8, {{1, 4}}), QString::fromLatin1(code));
        EXPECT_TRUE(why.contains(QString::fromLatin1(code)) && why.contains(QStringLiteral("第 8 列"))) << why.toStdString();
    }
}

#include "SheetTableTestSupport.h"

using namespace reports;
using namespace reporttest;

namespace {

class MergedTitleListsTest : public SheetTableTest {};

const QString kSubtotalName = QStringLiteral("  小    计");

// The B6 layout of the shipped lists: 0 sequence, 1 code, 2 name, 3 features, 4 unit, 5 quantity,
// 6 price, 7 amount, 8 provisional (page column 0).
QStringList b6Sources()
{
    return QStringList{"0", "3", "4", "48", "5", "8", "23", "24", "0"};
}

PageRow bill(const QString& code, const QString& name)
{
    return {kBill, code, name, {{SheetColumns::Unit, QStringLiteral("m2")}, {SheetColumns::Quantity, QStringLiteral("10")},
                                {SheetColumns::CompositePrice, QStringLiteral("5")}, {SheetColumns::CompositeAmount, QStringLiteral("50")},
                                {48, QStringLiteral("特征")}}};
}

grid::GridModel mixedPage()
{
    return sheetPage({
        {kTitle, QString(), QStringLiteral("土石方工程")},
        bill(QStringLiteral("010101001001"), QStringLiteral("平整场地")),
        {kNorm, QStringLiteral("1-4-1"), QStringLiteral("人工场地平整")},
        {kSubtotal, QString(), kSubtotalName, {{SheetColumns::CompositeAmount, QStringLiteral("50")}}},
        bill(QStringLiteral("010101002001"), QStringLiteral("挖一般土方")),
        {kMaterial, QStringLiteral("材机-1"), QStringLiteral("材料")},
    });
}

}  // namespace

// B6 and B9 keep bills, titles and subtotals; A3 and A4 bills and titles; detail rows go.
TEST_F(MergedTitleListsTest, RowsKeptPerMember)
{
    struct Case {
        const char* code;
        QStringList names;
    };
    inputs.billSpec = 0;
    inputs.print.table.titleThroughRow = false;
    const QStringList sources = sourcesOf(9, {{1, 3}, {2, 4}, {7, 24}});
    for (const Case& c : {Case{"B6", {"土石方工程", "平整场地", kSubtotalName, "挖一般土方"}},
                          Case{"B9", {"土石方工程", "平整场地", kSubtotalName, "挖一般土方"}},
                          Case{"A3", {"土石方工程", "平整场地", "挖一般土方"}},
                          Case{"A4", {"土石方工程", "平整场地", "挖一般土方"}}}) {
        SCOPED_TRACE(c.code);
        const grid::GridModel t = fill(mixedPage(), sources, QString::fromLatin1(c.code));
        EXPECT_EQ(bodyColumn(t, 2), c.names);
        EXPECT_TRUE(t.mergeRow(20));
        EXPECT_FALSE(t.mergeRow(21));
        EXPECT_FALSE(t.rowData(21).isValid());
        EXPECT_TRUE(t.cellFontName(21, 0).isEmpty());
    }
    const grid::GridModel b9 = fill(mixedPage(), sources, QStringLiteral("B9"));
    EXPECT_EQ(bodyColumn(b9, 0), (QStringList{"", "1", "", "2"}));
    EXPECT_EQ(bodyColumn(b9, 7), (QStringList{"", "50", "50", "50"}));
    EXPECT_EQ(b9.colAlignment(3), grid::Alignment::CenterCenter);
    const grid::GridModel a3 = fill(mixedPage(), sources, QStringLiteral("A3"));
    EXPECT_EQ(bodyColumn(a3, 0), (QStringList{"", "1", "2"}));
    EXPECT_EQ(bodyColumn(fill(sheetPage({{kNorm, QStringLiteral("1"), QStringLiteral("定额")}}), sources, QStringLiteral("B6")), 0),
              QStringList());
}

// A tender bill of the later editions fills print columns 0 to 5 of bills and subtotals; titles span
// the whole row; 2003 has no limit.
TEST_F(MergedTitleListsTest, B6TenderLimit)
{
    inputs.print.table.titleThroughRow = true;
    inputs.budgetKind = 1;
    for (const int edition : {1, 2, 0}) {
        SCOPED_TRACE(edition);
        inputs.billSpec = edition;
        const grid::GridModel t = fill(mixedPage(), b6Sources(), QStringLiteral("B6"));
        ASSERT_EQ(bodyRows(t), 4);
        EXPECT_EQ(t.text(20, 8), QStringLiteral("土石方工程"));
        const bool limited = edition != 0;
        EXPECT_EQ(t.text(21, 5), QStringLiteral("10"));
        EXPECT_EQ(t.text(21, 7), limited ? QString() : QStringLiteral("50"));
        EXPECT_EQ(t.text(22, 7), limited ? QString() : QStringLiteral("50"));
    }
}

TEST_F(MergedTitleListsTest, B6SplitsNameAndCharacteristics)
{
    struct Case {
        int edition;
        bool setting;
        QString cell, name, features;
    };
    const Case cases[] = {
        {2, false, "平整场地;1.土壤类别;2.运距", "平整场地", "1.土壤类别;2.运距"},
        {1, true, "平整场地\r\n1.甲;乙\r\n2.丙", "平整场地", "1.甲;乙\r\n2.丙"},
        {2, true, "名称;甲\r\n乙", "名称;甲", "乙"},
        {2, true, "平整场地", "平整场地", ""},
        {1, false, "平整场地;1.土壤类别", "平整场地;1.土壤类别", "特征"},
        {0, true, "平整场地;1.土壤类别", "平整场地;1.土壤类别", "特征"},
    };
    inputs.budgetKind = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition << " " << c.setting << " " << c.cell.toStdString());
        inputs.billSpec = c.edition;
        inputs.print.table.itemFeatureFormatting = c.setting;
        const grid::GridModel t = fill(sheetPage({bill(QStringLiteral("010101001001"), c.cell)}), b6Sources(), QStringLiteral("B6"));
        EXPECT_EQ(t.text(20, 2), c.name);
        EXPECT_EQ(t.text(20, 3), c.features);
        EXPECT_EQ(t.text(20, 0), QString());  // print column 0 shows page column 0
    }
}

// B6 of the 2013 edition splits whatever the setting says, but the setting stays as loaded for the
// tables built after it.
TEST_F(MergedTitleListsTest, B6LeavesTheFormattingSettingAsLoaded)
{
    inputs.billSpec = 2;
    inputs.budgetKind = 2;
    inputs.print.table.itemFeatureFormatting = false;
    const grid::GridModel page = sheetPage({bill(QStringLiteral("011701001001"), QStringLiteral("脚手架\r\n高度10m"))});
    EXPECT_EQ(fill(page, b6Sources(), QStringLiteral("B6")).text(20, 2), QStringLiteral("脚手架"));
    EXPECT_FALSE(inputs.print.table.itemFeatureFormatting);
    const grid::GridModel b102 = fill(page, sourcesOf(8, {{2, 4}}), QStringLiteral("B102"));
    EXPECT_EQ(b102.text(20, 2), QStringLiteral("脚手架\r\n高度10m"));
}

// A3: the title shows in whichever column is mapped to the name; bills keep their number in print
// column 0 even when it is mapped. B9 shows the mapped cell there.
TEST_F(MergedTitleListsTest, A3TitlesAndNumbers)
{
    const QStringList sources = sourcesOf(4, {{0, SheetColumns::Code}, {1, SheetColumns::Name}});
    for (const bool through : {false, true}) {
        inputs.print.table.titleThroughRow = through;
        const grid::GridModel a3 = fill(mixedPage(), sources, QStringLiteral("A3"));
        const QStringList title = through ? QStringList{"", "土石方工程", "土石方工程", "土石方工程"}
                                          : QStringList{"", "土石方工程", "", ""};
        EXPECT_EQ(bodyRow(a3, 1), title);
        EXPECT_EQ(a3.rowData(20).toInt(), through ? kFullWidthRow : 0);
        EXPECT_EQ(bodyColumn(a3, 0).mid(1), (QStringList{"1", "2"}));
    }
    const grid::GridModel b9 = fill(mixedPage(), sources, QStringLiteral("B9"));
    EXPECT_EQ(bodyColumn(b9, 0).mid(1), (QStringList{"010101001001", "", "010101002001"}));
}

// A B6 column within the limit without a page column is refused before the walk.
TEST_F(MergedTitleListsTest, AB6ColumnWithoutAPageColumnIsRefused)
{
    inputs.billSpec = 2;
    inputs.budgetKind = 1;
    QStringList sources = b6Sources();
    sources[4] = QString();
    const QString why = refusal(mixedPage(), sources, QStringLiteral("B6"));
    EXPECT_TRUE(why.contains(QStringLiteral("B6")) && why.contains(QStringLiteral("第 4 列"))) << why.toStdString();
    // Past the tender limit the column is not read.
    sources = b6Sources();
    sources[7] = QStringLiteral("x");
    EXPECT_TRUE(refusal(mixedPage(), sources, QStringLiteral("B6")).isEmpty());
    inputs.budgetKind = 2;
    EXPECT_FALSE(refusal(mixedPage(), sources, QStringLiteral("B6")).isEmpty());
}

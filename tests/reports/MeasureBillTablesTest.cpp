/*
 * Checks how B101 and B102 divide the measure items of one sheet page between them and what each
 * prints by edition and bill kind. A test builds its page in memory, maps print columns to page
 * columns, sets inputs and compares the filled cells as text. billSpec 0, 1 and 2 are the 2003,
 * 2008 and 2013 editions, and budgetKind 1 is the tender bill. Grid row 20 is the first body row.
 * B101 moves its base, rate and total columns with the edition, so expected positions depend on
 * billSpec.
 */
#include "SheetTableTestSupport.h"

using namespace reports;
using namespace reporttest;

namespace {

class MeasureBillTablesTest : public SheetTableTest {};

const QString kTotal = QStringLiteral("  合    计");

// Makes a bill row and adds unit and amount behind the extra cells. The unit decides the table: 项
// sends the item to B101, while another unit sends it to B102 if it has a code.
PageRow measure(const QString& code, const QString& name, const QString& unit, const QString& amount,
                std::vector<std::pair<int, QString>> more = {})
{
    more.push_back({SheetColumns::Unit, unit});
    more.push_back({SheetColumns::Amount, amount});
    return {kBill, code, name, more};
}

// B101 of the 2013 edition: 0 number, 1 code, 2 name, 3 base, 4 rate, 5 amount.
QStringList b101Sources2013()
{
    // Columns 3 and 4 stay unmapped because B101 writes the base and the rate itself.
    return sourcesOf(6, {{1, SheetColumns::Code}, {2, SheetColumns::Name}, {5, SheetColumns::Amount}});
}
// B102: 0 number, 1 code, 2 name, 3 features, 4 unit, 5 quantity, 6 price, 7 amount.
QStringList b102Sources()
{
    // Page column 48 is shown here as features; B101 reads the rate from that same column.
    return sourcesOf(8, {{1, SheetColumns::Code}, {2, SheetColumns::Name}, {3, 48}, {4, SheetColumns::Unit},
                         {5, SheetColumns::Quantity}, {6, SheetColumns::CompositePrice}, {7, SheetColumns::Amount}});
}

}  // namespace

// Items priced as a whole go to B101, items by quantity (with a code) to B102, each with its total.
TEST_F(MeasureBillTablesTest, EachTableListsItsItemsAndTotalsThem)
{
    // Two rows belong in neither table. The norm row has the unit 项 but is no bill row, and 无编码
    // has a quantity unit but no code, so its 1000 stays out of the B102 total. An empty name
    // excludes nothing: 011707002001 is still listed and numbered.
    const grid::GridModel page = sheetPage({
        {kTitle, QString(), QStringLiteral("措施项目")},
        measure(QStringLiteral("011707001001"), QStringLiteral("安全文明施工"), QStringLiteral("项"), QStringLiteral("1500")),
        measure(QStringLiteral("011701001001"), QStringLiteral("综合脚手架"), QStringLiteral("m2"), QStringLiteral("100")),
        {kNorm, QStringLiteral("17-1-1"), QStringLiteral("脚手架"), {{SheetColumns::Unit, QStringLiteral("项")}}},
        measure(QStringLiteral("011707002001"), QString(), QStringLiteral("项"), QStringLiteral("320.75")),
        measure(QStringLiteral("011702001001"), QStringLiteral("基础模板"), QStringLiteral("m2"), QStringLiteral("20.5")),
        measure(QString(), QStringLiteral("无编码"), QStringLiteral("m2"), QStringLiteral("1000")),
        measure(QStringLiteral("011703001001"), QStringLiteral("垂直运输"), QStringLiteral("天"), QStringLiteral("9.5")),
    });
    inputs.billSpec = 2;
    inputs.budgetKind = 2;
    const grid::GridModel b101 = fill(page, b101Sources2013(), QStringLiteral("B101"));
    EXPECT_EQ(bodyColumn(b101, 0), (QStringList{"1", "2", ""}));
    EXPECT_EQ(bodyColumn(b101, 1), (QStringList{"011707001001", "011707002001", kTotal}));
    EXPECT_EQ(bodyColumn(b101, 5), (QStringList{"1500", "320.75", "1820.75"}));
    const grid::GridModel b102 = fill(page, b102Sources(), QStringLiteral("B102"));
    EXPECT_EQ(bodyColumn(b102, 0), (QStringList{"1", "2", "3", ""}));
    EXPECT_EQ(bodyColumn(b102, 2), (QStringList{"综合脚手架", "基础模板", "垂直运输", kTotal}));
    // 100 + 20.5 + 9.5 = 130.00: the sum takes the amount format, while item rows keep the page
    // text.
    EXPECT_EQ(bodyColumn(b102, 7), (QStringList{"100", "20.5", "9.5", "130.00"}));
    EXPECT_EQ(b102.colAlignment(0), grid::Alignment::CenterCenter);
    for (int r = 20; r < b102.rows(); ++r)
        EXPECT_FALSE(b102.rowData(r).isValid());
}

// The calculation base of a rate-priced item, by edition.
TEST_F(MeasureBillTablesTest, CalculationBaseTextsPerEdition)
{
    struct Case {
        int edition;
        QString code, kind, rate, base;
    };
    // In the 2013 edition the RowSystem value decides for 011707001001: 1 gives 直接费, 4 gives
    // 人工费+机械费, and 2, 3 or empty give 人工费. Code 011707007001 gives 直接费 even with 2. The earlier
    // editions run with an empty value, so the code alone decides, and not just by its first
    // digits: CS02003 gives 人工费 but CS02007 gives 直接费.
    const Case cases[] = {
        {2, "011707007001", "2", "1.5", "直接费"},
        {2, "011707001001", "2", "1.5", "人工费"},
        {2, "011707001001", "1", "2", "直接费"},
        {2, "011707001001", "4", "2", "人工费+机械费"},
        {2, "011707001001", "3", "2", "人工费"},
        {2, "011707001001", "", "2", "人工费"},
        {1, "CS01001", "", "3", "直接费"},
        {1, "CS04002", "", "3", "人工费+机械费"},
        {1, "CS02003", "", "3", "人工费"},
        {1, "CS02007", "", "3", "直接费"},
        {0, "CS02-8", "", "3", "直接费"},
        {1, "CS05001", "", "3", "人工费"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition << " " << c.code.toStdString() << " " << c.kind.toStdString());
        inputs.billSpec = c.edition;
        inputs.budgetKind = 2;
        const grid::GridModel page = sheetPage({measure(c.code, QStringLiteral("费"), QStringLiteral("项"), QStringLiteral("10"),
                                                        {{SheetColumns::RowSystem, c.kind}, {48, c.rate}})});
        // The 2013 layout has the name in column 2, which moves the base to column 3; the rate
        // follows directly behind the base in each edition.
        const int baseCol = c.edition == 2 ? 3 : 2;
        // Only the code is mapped, so the base and rate texts can come from nowhere but B101's own
        // filling.
        const grid::GridModel t = fill(page, sourcesOf(6, {{1, SheetColumns::Code}}), QStringLiteral("B101"));
        EXPECT_EQ(t.text(20, baseCol), c.base);
        EXPECT_EQ(t.text(20, baseCol + 1), c.rate);
    }
    // Rate 0: only what the column map gives; the rate column is never copied.
    inputs.billSpec = 2;
    const grid::GridModel page = sheetPage({measure(QStringLiteral("011707001001"), QStringLiteral("费"), QStringLiteral("项"),
                                                    QStringLiteral("10"), {{SheetColumns::RowSystem, "1"}, {48, "0"}})});
    // Column 3 is mapped to the unit and column 4 to the code. With rate "0" no base is written,
    // so 项 remains in column 3, whereas column 4 stays empty despite its mapping.
    const grid::GridModel t = fill(page, sourcesOf(6, {{3, SheetColumns::Unit}, {4, SheetColumns::Code}}), QStringLiteral("B101"));
    EXPECT_EQ(t.text(20, 3), QStringLiteral("项"));
    EXPECT_EQ(t.text(20, 4), QString());
}

// A tender bill of the 2008 and 2013 editions shows no price columns; the 2003 edition shows all.
TEST_F(MeasureBillTablesTest, TenderBillLimits)
{
    // Both items carry an amount, and one also a rate, the other a unit price. An empty cell in
    // the later editions therefore comes from the tender limit and not from missing input.
    const grid::GridModel page = sheetPage({
        measure(QStringLiteral("011707001001"), QStringLiteral("安全文明施工"), QStringLiteral("项"), QStringLiteral("1500"),
                {{48, QStringLiteral("2")}, {SheetColumns::Quantity, QStringLiteral("1")}}),
        measure(QStringLiteral("011701001001"), QStringLiteral("综合脚手架"), QStringLiteral("m2"), QStringLiteral("100"),
                {{SheetColumns::Quantity, QStringLiteral("10")}, {SheetColumns::CompositePrice, QStringLiteral("10")}}),
    });
    inputs.budgetKind = 1;
    for (const int edition : {1, 2}) {
        SCOPED_TRACE(edition);
        inputs.billSpec = edition;
        const grid::GridModel b101 = fill(page, sourcesOf(6, {{1, SheetColumns::Code}, {2, SheetColumns::Name},
                                                              {5, SheetColumns::Amount}}), QStringLiteral("B101"));
        // The base text is withheld along with the rate and the amount, and the total row keeps
        // only its label.
        EXPECT_EQ(bodyRow(b101, 1), (QStringList{"1", "011707001001", "安全文明施工", "", "", ""}));
        EXPECT_EQ(bodyRow(b101, 2), (QStringList{"", kTotal, "", "", "", ""}));
        const grid::GridModel b102 = fill(page, b102Sources(), QStringLiteral("B102"));
        // Unit and quantity still show on a tender bill; the price and the amount are left empty.
        EXPECT_EQ(bodyRow(b102, 1), (QStringList{"1", "011701001001", "综合脚手架", "", "m2", "10", "", ""}));
        EXPECT_EQ(bodyRow(b102, 2), (QStringList{"", "", kTotal, "", "", "", "", ""}));
    }
    inputs.billSpec = 0;
    // The 2003 layout has the base in column 2, the rate in 3 and the total in 4. Column 4 has no
    // source here, yet the total reads 1500.00, so the sum comes from the page's amounts and not
    // from printed cells.
    const grid::GridModel b101 = fill(page, sourcesOf(6, {{1, SheetColumns::Code}, {5, SheetColumns::Quantity}}),
                                      QStringLiteral("B101"));
    EXPECT_EQ(bodyRow(b101, 1), (QStringList{"1", "011707001001", "人工费", "2", "", "1"}));
    EXPECT_EQ(bodyRow(b101, 2), (QStringList{"", kTotal, "", "", "1500.00", ""}));
    const grid::GridModel b102 = fill(page, b102Sources(), QStringLiteral("B102"));
    EXPECT_EQ(bodyRow(b102, 2), (QStringList{"", "", kTotal, "", "", "", "", "100.00"}));
}

// B102 splits the name cell at its first line break in the later editions when the setting is on.
TEST_F(MeasureBillTablesTest, B102SplitsNameAndCharacteristics)
{
    // The cell has two line breaks: only the first is a cut, and the second must remain inside the
    // features text.
    const QString cell = QStringLiteral("综合脚手架\r\n1.搭设高度:10m\r\n2.材质:钢管");
    const grid::GridModel page = sheetPage({
        measure(QStringLiteral("011701001001"), cell, QStringLiteral("m2"), QStringLiteral("100"), {{48, QStringLiteral("特征")}}),
        measure(QStringLiteral("011701002001"), QStringLiteral("外脚手架"), QStringLiteral("m2"), QStringLiteral("1"), {{48, QStringLiteral("特征")}}),
    });
    struct Case {
        int edition;
        bool setting;
        QString name, features, second;
    };
    // With splitting on, the features come from the name cell alone. 外脚手架 has no line break, so
    // its features stay empty although page column 48 holds 特征. With the setting off, or in the
    // 2003 edition, the name stays whole and column 48 is printed.
    const Case cases[] = {
        {2, true, "综合脚手架", "1.搭设高度:10m\r\n2.材质:钢管", ""},
        {1, true, "综合脚手架", "1.搭设高度:10m\r\n2.材质:钢管", ""},
        {2, false, cell, "特征", "特征"},
        {0, true, cell, "特征", "特征"},
    };
    inputs.budgetKind = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition << " " << c.setting);
        inputs.billSpec = c.edition;
        inputs.print.table.itemFeatureFormatting = c.setting;
        const grid::GridModel t = fill(page, b102Sources(), QStringLiteral("B102"));
        EXPECT_EQ(t.text(20, 2), c.name);
        EXPECT_EQ(t.text(20, 3), c.features);
        EXPECT_EQ(t.text(21, 3), c.second);
    }
}

TEST_F(MeasureBillTablesTest, APageWithoutItemsGivesTheTotalRowAlone)
{
    const grid::GridModel page = sheetPage({{kTitle, QString(), QStringLiteral("措施项目")}});
    inputs.billSpec = 2;
    inputs.budgetKind = 2;
    // A zero total is written in the amount format. For "0.00" and "0" a formatted zero reads the
    // same as the format text, so the format doubles as the expected value.
    for (const char* format : {"0.00", "0"}) {
        inputs.amountFormat = QString::fromLatin1(format);
        const grid::GridModel b101 = fill(page, b101Sources2013(), QStringLiteral("B101"));
        EXPECT_EQ(bodyRow(b101, 1), (QStringList{"", kTotal, "", "", "", QString::fromLatin1(format)}));
        const grid::GridModel b102 = fill(page, b102Sources(), QStringLiteral("B102"));
        // ASSERT ends the test if the total row is absent, before row 20 is read.
        ASSERT_EQ(bodyRows(b102), 1);
        EXPECT_EQ(b102.text(20, 7), QString::fromLatin1(format));
    }
}

// Definitions too narrow for the total row are refused before the walk, naming the column.
TEST_F(MeasureBillTablesTest, NarrowDefinitionsAreRefused)
{
    const grid::GridModel page = sheetPage({measure(QStringLiteral("A"), QStringLiteral("甲"), QStringLiteral("m2"), QStringLiteral("1"))});
    inputs.billSpec = 2;
    inputs.budgetKind = 2;
    // Seven definitions give columns 0 to 6, but the B102 total belongs in column 7. The message
    // counts from 0 too, hence 第 7 列; for B101 five definitions lack column 5 in the same way.
    const QString b102 = refusal(page, sourcesOf(7, {{2, 4}}), QStringLiteral("B102"));
    EXPECT_TRUE(b102.contains(QStringLiteral("B102")) && b102.contains(QStringLiteral("第 7 列"))) << b102.toStdString();
    const QString b101 = refusal(page, sourcesOf(5, {{2, 4}}), QStringLiteral("B101"));
    EXPECT_TRUE(b101.contains(QStringLiteral("B101")) && b101.contains(QStringLiteral("第 5 列"))) << b101.toStdString();
    // Four columns of the 2013 edition: the total row has its label only.
    const grid::GridModel four = fill(page, sourcesOf(4, {{2, 4}}), QStringLiteral("B101"));
    // The page's only item has the unit m2 and is no B101 item, so the total row comes first.
    EXPECT_EQ(bodyRow(four, 1), (QStringList{"", kTotal, "", ""}));
    // A tender bill needs no amount column.
    inputs.budgetKind = 1;
    // The five columns refused above are accepted for budgetKind 1, because no total amount is
    // written there.
    EXPECT_TRUE(refusal(page, sourcesOf(5, {{2, 4}}), QStringLiteral("B101")).isEmpty());
}

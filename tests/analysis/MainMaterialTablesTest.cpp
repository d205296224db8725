// The analyses with main-material consumption and with the main materials in a column of their
// own, on small sheets, and their printed workbook form read back.
#include "AnalysisFixture.h"

#include "analysis/composite/MainMaterialTables.h"
#include "analysis/composite/TenderWorkbook.h"
#include "platform/office/XlsxReader.h"

using namespace antest;
namespace CT = analysis::composite;

namespace {

class MainMaterialTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Row bill{"0", "", "010101001001", QStringLiteral("平整"), "m2", "10", "", "", "", "", "30.00", "203.00", "2.00", "1.00",
                 "0.50", "50.00", ""};
        addRow(sheet, bill);
        sheet.setText(1, C::Sequence, QStringLiteral("1"));
        addRow(sheet, {"1", "1", "1-1", QStringLiteral("人工平整"), "m2", "10", "", "", "", "", "20.00", "15.00", "2.00", "1.00",
                       "0.50", "", ""});
        addRow(sheet, {"2", "5", QStringLiteral("主材-1"), QStringLiteral("水泥"), "t", "5", "", "", "", "", "", "150.00", "", "",
                       "", "300", "77"});
        sheet.setText(3, C::Amount, QStringLiteral("1500"));
        addRow(sheet, {"2", "5", QStringLiteral("主材-2"), QStringLiteral("砂"), "m3", "2", "", "", "", "", "", "8.00", "", "", "",
                       "40", "78"});
        sheet.setText(4, C::Amount, QStringLiteral("80"));
        addRow(sheet, {"1", "1", "1-2", QStringLiteral("机械平整"), "m2", "10", "", "", "", "", "10.00", "30.00", "", "", "", "", ""});
        addRow(sheet, {"0", "", "010101002001", QStringLiteral("挖土"), "m3", "0", "", "", "", "", "", "", "", "", "", "", ""});
        addRow(sheet, {"0", "", "010101003001", QStringLiteral("回填"), "m3", "", "", "", "", "", "", "", "", "", "", "", ""});
        addRow(sheet, {"1", "1", "1-3", QStringLiteral("夯填"), "m3", "3", "", "", "", "", "", "", "", "", "", "", ""});
        sheet.setRows(sheet.rows() + 2);

        addMaterial(materials, {"1", QStringLiteral("综合工日"), QStringLiteral("工日"), "", "", "", "AA", "1", "1", "0", "1", "80"});
        addMaterial(materials, {"101", QStringLiteral("钢筋"), "kg", "4.50", "1", "0", "AC", "11", "1", "0", "1", ""});
        addMaterial(materials, {"102", QStringLiteral("铁钉"), "kg", "6.00", "0", "0", "AC", "12", "1", "0", "1", ""});
        addMaterial(materials, {"9001", QStringLiteral("同号主材"), "t", "9.00", "1", "0", "ZC", "11", "1", "0", "1", ""});
        writeDatabase(dir.filePath(QStringLiteral("GCCJ.mdb")),
                      {{2, 2, 11, 1, 0, "1", 99}, {2, 5, 11, 1, 0, "1", 20}, {2, 5, 12, 1, 0, "1", 5}, {2, 8, 11, 1, 0, "1", 3}});
    }

    void consumption()
    {
        ASSERT_TRUE(source.load(sheet, measures, materials, EditorGrid::SubItems, dir.filePath(QStringLiteral("GCCJ.mdb")), nullptr));
        CT::buildConsumptionTable(source, table);
    }

    QTemporaryDir dir;
    grid::GridModel sheet = emptySheet();
    grid::GridModel measures = emptySheet();
    grid::GridModel materials = emptyMaterials();
    analysis::AnalysisSource source;
    grid::GridModel table;
};

TEST_F(MainMaterialTables, ConsumptionLinesOfBillsNormsAndMainMaterials)
{
    consumption();
    ASSERT_EQ(table.cols(), 22);
    ASSERT_EQ(table.fixedRows(), 3);
    ASSERT_EQ(table.rows(), 8);
    const struct {
        int row, col;
        const char16_t* text;
    } cells[] = {
        {0, 6, u"人工费"}, {2, 6, u"工日数量"}, {1, 9, u"主材"}, {2, 13, u"主材费"}, {1, 14, u"辅材费"},
        // the bill, its first norm and that norm's first main material share a line
        {3, 0, u"1"}, {3, 1, u"010101001001"}, {3, 2, u"平整"}, {3, 20, u"50.00"},
        {3, 3, u"1-1"}, {3, 5, u"m2"}, {3, 6, u"0.25"}, {3, 7, u"80"}, {3, 8, u"20.00"},
        {3, 9, u"水泥"}, {3, 10, u"t"}, {3, 11, u"0.50"}, {3, 12, u"300"}, {3, 13, u"150"},
        {3, 14, u"15.00"}, {3, 15, u"173"}, {3, 16, u"2.00"}, {3, 17, u""}, {3, 18, u"1.00"}, {3, 19, u"0.50"},
        {4, 1, u""}, {4, 3, u""}, {4, 9, u"砂"}, {4, 11, u"0.20"}, {4, 13, u"8"},
        // a norm without rows of its own: its marked materials from the analysis (not the
        // unmarked one, not the main material of the same key); its resources of another row
        // (99 on the first norm, which has rows of its own) are never consulted
        {5, 3, u"1-2"}, {5, 6, u"0.125"}, {5, 9, u"钢筋"}, {5, 11, u"2.00"}, {5, 12, u"4.5"}, {5, 13, u"9.00"},
        {5, 14, u"21.00"}, {5, 15, u"30.00"},
        // a bill without norms: its line alone
        {6, 1, u"010101002001"}, {6, 3, u""},
        // quantity empty: no consumption, the amount 0.00
        {7, 1, u"010101003001"}, {7, 3, u"1-3"}, {7, 9, u"钢筋"}, {7, 11, u""}, {7, 13, u"0.00"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(table.text(c.row, c.col), QString::fromUtf16(c.text)) << c.row << "," << c.col;
}

// A marked material named on several lines: each line has its own consumption, the price as
// written (general form, fifteen digits) and the amount from the two figures as written.
TEST_F(MainMaterialTables, MarkedMaterialOnSeveralLinesTakesItsPriceAsWritten)
{
    materials.setText(2, G::MarketPrice, QStringLiteral("4.123456789012345678"));
    sheet.setText(7, C::Quantity, QStringLiteral("4"));
    consumption();
    const struct {
        int row, col;
        const char* text;
    } cells[] = {
        {5, 9, "钢筋"}, {5, 11, "2.00"}, {5, 12, "4.12345678901235"}, {5, 13, "8.25"}, {5, 14, "21.75"},
        {7, 9, "钢筋"}, {7, 11, "0.75"}, {7, 12, "4.12345678901235"}, {7, 13, "3.09"}, {7, 14, "-3.09"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(table.text(c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
}

TEST_F(MainMaterialTables, LabourDayPriceIsReadAfreshWithItsDefault)
{
    consumption();
    EXPECT_EQ(table.text(3, 7), QStringLiteral("80"));
    materials.setText(1, G::KindCode, QStringLiteral("AD"));  // no labour row: the default 76
    consumption();
    EXPECT_EQ(table.text(3, 7), QStringLiteral("76"));
    EXPECT_EQ(table.rows(), 8);  // a second run gives one table
}

TEST_F(MainMaterialTables, SeparateColumnsPerBillItem)
{
    CT::buildSeparateTable(sheet, table);
    CT::buildSeparateTable(sheet, table);
    ASSERT_EQ(table.rows(), 5);  // two heading rows, three bills, once
    EXPECT_EQ(table.text(1, 5), QStringLiteral("主材费"));
    const struct {
        int row, col;
        const char* text;
    } cells[] = {
        {2, 0, "1"}, {2, 1, "010101001001"}, {2, 4, "10"},
        {2, 5, "158.00"},  // (1500 + 80) / 10
        {2, 6, "32"},      // 30 + 2
        {2, 7, "45.00"},   // 203 - 158
        {2, 8, "1.5"},     {2, 9, "50.00"},
        {3, 5, ""}, {3, 7, "0.00"},  // quantity 0, no rows under it
        {4, 5, ""}, {4, 7, "0.00"},  // quantity empty
    };
    for (const auto& c : cells)
        EXPECT_EQ(table.text(c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
    // Negative 辅材费 stays as computed.
    sheet.setText(1, C::CompositeMaterial, QStringLiteral("100.00"));
    CT::buildSeparateTable(sheet, table);
    EXPECT_EQ(table.text(2, 7), QStringLiteral("-58.00"));
}

TEST_F(MainMaterialTables, ConsumptionWorkbookReadsBack)
{
    consumption();
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    const office::GridToExcelResult r = CT::writeTenderWorkbook(table, path, CT::consumptionForm(QStringLiteral("一号&楼")));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    office::XlsxReadSheet s;
    ASSERT_TRUE(office::readXlsxSheet(path, 0, s));
    const auto hasMerge = [&](int r1, int c1, int r2, int c2) {
        for (const auto& m : s.merges)
            if (m.row1 == r1 && m.col1 == c1 && m.row2 == r2 && m.col2 == c2)
                return true;
        return false;
    };
    EXPECT_TRUE(hasMerge(0, 0, 2, 0));    // 序号
    EXPECT_TRUE(hasMerge(0, 6, 1, 8));    // 人工费
    EXPECT_TRUE(hasMerge(0, 9, 0, 15));   // 材料费
    EXPECT_TRUE(hasMerge(1, 9, 1, 13));   // 主材
    EXPECT_TRUE(hasMerge(1, 14, 2, 14));  // 辅材费
    EXPECT_TRUE(hasMerge(0, 20, 2, 20));  // 综合单价
    EXPECT_EQ(s.text(2, 13), QStringLiteral("主材费"));
    // Codes stay text with their leading zero; money arrives as numbers.
    EXPECT_EQ(s.text(3, 1), QStringLiteral("010101001001"));
    EXPECT_EQ(s.numberFormat.value(QPoint(1, 3)), QStringLiteral("@"));
    EXPECT_FALSE(s.isNumber.value(QPoint(1, 3)));
    EXPECT_TRUE(s.isNumber.value(QPoint(20, 3)));
    EXPECT_TRUE(s.isNumber.value(QPoint(14, 3)));
    EXPECT_EQ(s.paper, 9);
    EXPECT_EQ(s.orientation, QStringLiteral("landscape"));
    EXPECT_TRUE(s.printTitles.endsWith(QStringLiteral("$1:$2"))) << s.printTitles.toStdString();
    EXPECT_NEAR(s.characterWidth(4), 1400 / 56.7 * 0.4, 0.2);
    EXPECT_NEAR(s.marginLeft, 0.27244094488189, 1e-6);
    EXPECT_NEAR(s.marginFooter, 0.193700787401575, 1e-6);
    EXPECT_EQ(s.header, QStringLiteral("&L&\"宋体,常规\"&9\n\n\n  工程名称：一号&&楼&C&\"黑体,常规\"&16分部分项工程量清单综合单价分析表"
                                       "&R&\"宋体,常规\"&9\n\n\n 第 &P 页 共 &N 页"));
    EXPECT_EQ(s.footer, QStringLiteral("&L&\"宋体,常规\"&9投标人：                   (盖章)\n法定代表人或委托代理人：                 (签字或盖章)"
                                       "&R&\"宋体,常规\"&9\n编制日期：                      "));
    // Ruled four rows past the table: the blank cells carry the lines and the wrapping.
    EXPECT_TRUE(s.wrap.value(QPoint(0, 11)));
    EXPECT_FALSE(s.wrap.value(QPoint(0, 12)));
    EXPECT_FALSE(s.wrap.value(QPoint(21, 3)));  // the empty last column is written but not ruled
}

TEST_F(MainMaterialTables, SeparateWorkbookIsPortraitWithItsHeadingMerged)
{
    CT::buildSeparateTable(sheet, table);
    const QString path = dir.filePath(QStringLiteral("b.xlsx"));
    ASSERT_TRUE(CT::writeTenderWorkbook(table, path, CT::separateForm(QStringLiteral("一号楼"))).ok);
    office::XlsxReadSheet s;
    ASSERT_TRUE(office::readXlsxSheet(path, 0, s));
    EXPECT_EQ(s.orientation, QStringLiteral("portrait"));
    QList<QString> merges;
    for (const auto& m : s.merges)
        merges << QStringLiteral("%1,%2-%3,%4").arg(m.row1).arg(m.col1).arg(m.row2).arg(m.col2);
    std::sort(merges.begin(), merges.end());
    EXPECT_EQ(merges, (QList<QString>{"0,0-1,0", "0,1-1,1", "0,2-1,2", "0,3-1,3", "0,4-1,4", "0,5-0,9"}));
    EXPECT_EQ(s.text(2, 1), QStringLiteral("010101001001"));
    EXPECT_EQ(s.numberFormat.value(QPoint(2, 2)), QStringLiteral("@"));  // names too
    EXPECT_TRUE(s.isNumber.value(QPoint(5, 2)));
    EXPECT_EQ(s.text(3, 5), QString());  // an empty 主材费 stays empty
    EXPECT_TRUE(s.wrap.value(QPoint(9, 7)));   // three ruled rows below the last bill (row 5)
    EXPECT_FALSE(s.wrap.value(QPoint(9, 8)));
    // A failed write names its reason and leaves no file.
    const QString blocked = dir.filePath(QStringLiteral("a.xlsx")) + QStringLiteral("/x.xlsx");
    QFile f(dir.filePath(QStringLiteral("a.xlsx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const office::GridToExcelResult failed = CT::writeTenderWorkbook(table, blocked, CT::separateForm(QString()));
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
}

}  // namespace

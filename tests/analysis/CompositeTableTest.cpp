// The composite unit-price analysis tables built on small sheets: the rows of a block, the
// labour-class rules, the rates, quantities that are 0, empty or not numbers, the main materials
// of the last norm, the hidden unpriced materials, and the resource analysis that no longer fits.
#include "AnalysisFixture.h"

#include "analysis/AnalysisNumbers.h"
#include "analysis/composite/CompositeTable.h"

using namespace antest;
namespace CT = analysis::composite;

namespace {

// Each test gets a freshly made fixture, so edits to the sheets, the materials or the database in
// one test never reach another. Sheet rows count from 1 in the order they are added: 1 to 5 are
// the first bill item, 6 the second, 7 and 8 the third. The database records and the expected bad
// rows refer to these numbers, so a row added in between shifts them all.
class CompositeTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on paths in
        // a folder that could not be made.
        ASSERT_TRUE(dir.isValid());
        // Bill 1: two norms, each with a main material (the second one under the last norm).
        addRow(sheet, {"0", "", "010101001001", QStringLiteral("平整场地\r\n二类土"), "m2", "10", "", "", "", "", "5.00", "30.00",
                       "1.00", "0.50", "0.30", "36.80", ""});
        // The content ratio 0.1 is typed here, while norm 1-2 leaves it empty so that it has to
        // come from the quantities: 5 over the bill's 10 gives 0.50.
        addRow(sheet, {"1", "1", "1-1", QStringLiteral("人工平整"), "10m2", "1", "0.1", "40", "20", "10", "4.00", "2.00", "1.00",
                       "0.40", "0.20", "", ""});
        // The last field, 77, matches the eighth field of the 水泥 material below. The amount is
        // ratio times price: 0.2 x 50 = 10.00.
        addRow(sheet, {"2", "5", QStringLiteral("主材-1"), QStringLiteral("水泥"), "t", "2", "0.2", "", "50", "", "", "10.00", "",
                       "", "", "", "77"});
        addRow(sheet, {"1", "1", "1-2", QStringLiteral("机械平整"), "m2", "5", "", "", "", "", "1.00", "8.00", "", "0.10", "0.10",
                       "", ""});
        addRow(sheet, {"2", "5", QStringLiteral("主材-2"), QStringLiteral("砂"), "m3", "3", "0.3", "", "40", "", "", "12.00", "", "",
                       "", "", "78"});
        // Bill 2: no rows under it, an empty quantity.
        addRow(sheet, {"0", "", "010101002001", QStringLiteral("挖土"), "m3", "", "", "", "", "", "", "", "", "", "", "", ""});
        // Bill 3: quantity 0, one norm.
        addRow(sheet, {"0", "", "010101003001", QStringLiteral("回填"), "m3", "0", "", "", "", "", "", "5.00", "", "", "", "", ""});
        addRow(sheet, {"1", "1", "1-3", QStringLiteral("夯填"), "m3", "3", "", "", "", "", "", "5.00", "", "", "", "", ""});
        // The spare rows must add nothing to the last block, which stays at eleven rows.
        sheet.setRows(sheet.rows() + 3);  // spare rows at the end

        // The first field, 1, is the labour class: a bill item of class 1 takes its day rate, 53,
        // from this row's last field.
        addMaterial(materials, {"1", QStringLiteral("综合工日"), QStringLiteral("工日"), "", "", "", "AA", "1", "1", "0", "1", "53"});
        addMaterial(materials, {"101", QStringLiteral("钢筋"), "kg", "4.50", "1", "0", "AC", "11", "1", "0", "1", ""});
        // The only material with records that is not marked for listing. Its 5 kg get no line of
        // their own and stay within 其他材料费.
        addMaterial(materials, {"102", QStringLiteral("铁钉"), "kg", "6.00", "0", "0", "AC", "12", "1", "0", "1", ""});
        addMaterial(materials, {"103", QStringLiteral("混凝土"), "m3", "300.00", "1", "1", "BA", "13", "1", "0", "1", ""});
        // The main materials have no records in the database; their lines come from the sheet's
        // own rows. 水泥 is provisional and 砂 is not, so only the first adds to the provisional
        // total.
        addMaterial(materials, {"9001", QStringLiteral("水泥"), "t", "50.00", "0", "1", "ZC", "77", "51", "0", "1", ""});
        addMaterial(materials, {"9002", QStringLiteral("砂"), "m3", "40.00", "0", "0", "ZC", "78", "51", "0", "1", ""});
        // A record starts with the sheet (2 for sub-items, 3 for measures), the sheet row and the
        // material's number, and ends with the quantity. Material 11 stands under both norms of
        // bill 1, so its 20 and 10 must be summed. The record at row 8 belongs to the bill of
        // quantity 0, and the one for sheet 3 must stay out of the sub-item table.
        writeDatabase(database(), {{2, 2, 11, 1, 0, "1", 20}, {2, 2, 12, 1, 0, "1", 5}, {2, 4, 11, 1, 0, "1", 10},
                                   {2, 4, 13, 1, 0, "1", 0.3}, {2, 8, 11, 1, 0, "1", 7}, {3, 2, 13, 1, 0, "1", 99}});
    }

    QString database() const { return dir.filePath(QStringLiteral("GCCJ.mdb")); }

    bool load(QString* message = nullptr)
    {
        return source.load(sheet, measures, materials, EditorGrid::SubItems, database(), message);
    }

    CT::Outcome run(CT::Options options = {})
    {
        // The source is loaded anew on each run, so changes a test made to the grids or the
        // database since the last run take effect. The check is a non-fatal one because a fatal
        // assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(load());
        return CT::build(source, options, table);
    }

    // The row of the table that holds text in a column, from a row on; -1 when none.
    int find(int col, const QString& text, int from = 1) const
    {
        // Only a cell's whole text matches. Row 0 of the table is the empty one, so a hit is
        // always above 0.
        for (int r = from; r < table.rows(); ++r)
            if (table.text(r, col) == text)
                return r;
        return -1;
    }

    QTemporaryDir dir;
    grid::GridModel sheet = emptySheet();
    grid::GridModel measures = emptySheet();
    grid::GridModel materials = emptyMaterials();
    analysis::AnalysisSource source;
    grid::GridModel table;
};

// The 18 rows of the first block are four heading rows, four norm and material lines, three rows
// for subtotal, labour day and item price, a material heading, four material lines and two closing
// rows. A bill without norms keeps the ten fixed rows; one with a single norm and no materials has
// eleven.
TEST_F(CompositeTable, Table09BlockOfABillItemWithNormsAndMaterials)
{
    const CT::Outcome out = run();
    EXPECT_EQ(out.billItems, 3);
    ASSERT_EQ(table.cols(), 13);
    // One block start per bill item; 18 + 10 + 11 rows under the empty row 0.
    ASSERT_EQ(table.rows(), 40);
    // The value -1 marks the first row of a block and no other: 1, then 1 + 18 = 19, then 19 + 10
    // = 29.
    EXPECT_EQ(table.rowData(1).toInt(), -1);
    EXPECT_EQ(table.rowData(19).toInt(), -1);
    EXPECT_EQ(table.rowData(29).toInt(), -1);
    EXPECT_FALSE(table.rowData(2).isValid());

    // 管理费和利润 of norm 1-1 is 0.40 + 0.20 = 0.6 per bill unit, and 0.6 / 0.1 = 6.00 per norm unit.
    // 钢筋 is (20 + 10) / 10 = 3.000 at 4.50, so 13.50. 其他材料费 is what the listed lines leave of the
    // material part, and may be negative: 30.00 - 13.50 - 9.00 - 10.00 - 12.00 = -14.50. The
    // provisional total is 9.00 + 10.00 = 19.00.
    const struct {
        int row, col;
        const char16_t* text;
    } cells[] = {
        {1, 1, u"项目编码"}, {1, 2, u"项目编码"}, {1, 3, u"010101001001"}, {1, 7, u"平整场地"}, {1, 10, u"平整场地"},
        {1, 11, u"计量单位"}, {1, 12, u"m2"}, {2, 1, u"清单综合单价组成明细"}, {3, 5, u"单价"}, {3, 12, u"合价"},
        {4, 8, u"管理费和利润"}, {4, 12, u"管理费和利润"},
        // norm lines: the content ratio, or the quantity over the bill's; 管理费和利润 per unit
        {5, 1, u"1-1"}, {5, 4, u"0.1"}, {5, 5, u"40"}, {5, 9, u"4.00"}, {5, 12, u"0.6"}, {5, 8, u"6.00"},
        {6, 1, u"主材-1"}, {6, 4, u"0.2"},
        {7, 1, u"1-2"}, {7, 4, u"0.50"}, {7, 12, u"0.2"}, {7, 8, u"0.40"},
        {8, 1, u"主材-2"},
        // subtotal, labour day, item price
        {9, 1, u"人工单价"}, {9, 3, u"小计"}, {9, 9, u"5.00"}, {9, 10, u"30.00"}, {9, 12, u"0.8"},
        {10, 1, u"综合工日53元/工日"}, {10, 3, u"未计价材料费"}, {10, 9, u"22"}, {10, 12, u"22"},
        {11, 1, u"清单项目综合单价"}, {11, 9, u"36.80"},
        {12, 2, u"主要材料名称、规格、型号"}, {12, 11, u"暂估单价(元)"},
        // marked material (both norms' records summed), the provisional mix, then the main materials
        {13, 1, u"材料费明细"}, {13, 2, u"钢筋"}, {13, 8, u"3.000"}, {13, 9, u"4.50"}, {13, 10, u"13.50"}, {13, 11, u""},
        {14, 2, u"混凝土"}, {14, 8, u"0.030"}, {14, 10, u"9.00"}, {14, 11, u"300.00"}, {14, 12, u"9.00"},
        {15, 2, u"水泥"}, {15, 8, u"0.200"}, {15, 9, u"50.00"}, {15, 10, u"10.00"}, {15, 12, u"10.00"},
        {16, 2, u"砂"}, {16, 10, u"12.00"}, {16, 12, u""},
        {17, 2, u"其他材料费"}, {17, 9, u"-"}, {17, 10, u"-14.50"}, {17, 11, u"-"},
        {18, 2, u"材料费小计"}, {18, 10, u"30.00"}, {18, 12, u"19.00"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(table.text(c.row, c.col), QString::fromUtf16(c.text)) << c.row << "," << c.col;
    // Banners merge across and are centred; norm lines do neither; columns 1 to 4 merge down.
    EXPECT_TRUE(table.mergeRow(1));
    // Row 4 holds the column captions: centred like the banners, but not merged across.
    EXPECT_FALSE(table.mergeRow(4));
    EXPECT_FALSE(table.mergeRow(5));
    EXPECT_EQ(table.cellAlignment(4, 3), grid::Alignment::CenterCenter);
    EXPECT_FALSE(table.cellAlignment(5, 3).has_value());
    for (int c = 1; c <= 4; ++c)
        EXPECT_TRUE(table.mergeCol(c));
    EXPECT_EQ(table.mergeCells(), grid::MergeMode::Free);
    EXPECT_EQ(table.colWidth(2), 3000);
}

TEST_F(CompositeTable, EmptyQuantityAndQuantityZeroDoNotEndTheRun)
{
    const CT::Outcome out = run();
    // Only the empty quantity is reported. The 0 of the third bill in row 7 is a valid number,
    // although nothing can be divided by it.
    ASSERT_EQ(out.badQuantityRows, QList<int>{6});
    const QString message = CT::badQuantityText(source.sheet(), out.badQuantityRows);
    EXPECT_TRUE(message.contains(QStringLiteral("010101002001"))) << message.toStdString();
    // The bill without rows under it: ten rows, its other materials its whole material part.
    EXPECT_EQ(table.text(19, 3), QStringLiteral("010101002001"));
    EXPECT_EQ(table.text(23, 1), QStringLiteral("人工单价"));
    EXPECT_EQ(table.text(24, 9), QStringLiteral("0"));
    EXPECT_EQ(table.text(27, 2), QStringLiteral("其他材料费"));
    EXPECT_EQ(table.text(27, 10), QStringLiteral("0.00"));
    // Quantity 0: the norm line without a 数量, no material lines.
    EXPECT_EQ(table.text(33, 1), QStringLiteral("1-3"));
    EXPECT_EQ(table.text(33, 4), QString());
    // The fee per norm unit needs the content ratio, which cannot be formed over a quantity of 0,
    // so both cells stay empty.
    EXPECT_EQ(table.text(33, 8), QString());
    EXPECT_EQ(table.text(37, 1), QStringLiteral("材料费明细"));
    EXPECT_EQ(table.text(38, 2), QStringLiteral("其他材料费"));
    // With no material listed, the whole material part, 5.00, is left as other materials.
    EXPECT_EQ(table.text(38, 10), QStringLiteral("5.00"));
}

TEST_F(CompositeTable, HiddenUnpricedMaterialsLeaveTheirLinesAndReduceTheSubtotal)
{
    CT::Options options;
    options.hideUnpriced = true;
    // Both layouts are checked because they keep the material amount and the material names in
    // different columns: 10 and 2 in Table09, 14 and 3 in FullFee.
    for (CT::Layout layout : {CT::Layout::Table09, CT::Layout::FullFee}) {
        options.layout = layout;
        run(options);
        EXPECT_EQ(find(1, QStringLiteral("主材-1")), -1);
        EXPECT_EQ(find(1, QStringLiteral("主材-2")), -1);
        const int subtotal = find(1, QStringLiteral("人工单价"));
        ASSERT_GT(subtotal, 0);
        // 30.00 less the two main materials' 10.00 and 12.00
        EXPECT_EQ(table.text(subtotal, layout == CT::Layout::Table09 ? 10 : 14), QStringLiteral("8.00"));
        // still listed among the materials
        EXPECT_GT(find(layout == CT::Layout::Table09 ? 2 : 3, QStringLiteral("砂")), 0);
    }
}

TEST_F(CompositeTable, FullFeeLinesCarryFeesAndTaxesAtTheRates)
{
    sheet = emptySheet();
    addRow(sheet, {"0", "", "010101001001", QStringLiteral("平整"), "m2", "2", "", "", "", "", "40.00", "50.00", "10.00", "6.00",
                   "4.00", "110.00", ""});
    addRow(sheet, {"1", "1", "1-1", QStringLiteral("人工平整"), "m2", "1", "0.5", "", "", "", "40.00", "50.00", "10.00", "6.00",
                   "4.00", "", ""});
    // The records of SetUp name row 2, which is now this sheet's norm, so they are cleared to keep
    // materials out of the block.
    writeDatabase(database(), {});
    CT::Options options;
    options.layout = CT::Layout::FullFee;
    // The rates are fractions, not percentages: 0.0633 stands for 6.33 %.
    options.feeRate = 0.0633;
    options.taxRate = 0.0348;
    run(options);
    ASSERT_EQ(table.cols(), 21);
    const int line = 5;
    // The parts add up to 40 + 50 + 10 + 6 + 4 = 110, and 110 x 0.0633 gives 6.96. The tax is
    // taken on the sum with the fee included: 116.96 x 0.0348 = 4.07.
    EXPECT_EQ(table.text(line, 19), QStringLiteral("6.96"));
    EXPECT_EQ(table.text(line, 20), QStringLiteral("4.07"));
    EXPECT_EQ(table.text(line, 9), QStringLiteral("12.00"));
    EXPECT_EQ(table.text(line, 10), QStringLiteral("8.00"));
    // The rounded fee is divided by the ratio: 6.96 / 0.5 = 13.92. The unrounded 6.963 would give
    // 13.93.
    EXPECT_EQ(table.text(line, 11), QStringLiteral("13.92"));
    EXPECT_EQ(table.text(line, 12), QStringLiteral("8.14"));
    EXPECT_EQ(table.text(line, 8), QString());
    EXPECT_EQ(table.text(line, 16), QString());
    EXPECT_EQ(table.text(6, 19), QStringLiteral("6.96"));  // subtotal
    EXPECT_EQ(table.text(6, 17), QStringLiteral("6"));
    EXPECT_EQ(table.text(8, 1), QStringLiteral("清单项目综合单价"));
    // 110.00 + 6.96 + 4.07 = 121.03, which replaces the 110.00 typed on the sheet.
    EXPECT_EQ(table.text(8, 13), QStringLiteral("121.03"));
    EXPECT_EQ(table.text(8, 20), QStringLiteral("121.03"));
    EXPECT_EQ(table.text(4, 11), QStringLiteral("规费"));
    EXPECT_EQ(table.text(4, 20), QStringLiteral("税金"));
    EXPECT_EQ(table.text(10, 3), QStringLiteral("其他材料费"));
    EXPECT_EQ(table.text(10, 16), QStringLiteral("50.00"));
}

TEST_F(CompositeTable, LabourClassRulesOfBothTables)
{
    // A code that names no class keeps the previous one, as 1-2-3 keeps 4 and B keeps 2, while 1.1
    // after 0 gives 1. GB001 is the one case where the layouts differ: Table09 keeps the previous
    // 4, FullFee falls to 1.
    const struct {
        const char16_t* code;
        int previous;
        int table09, fullFee;
    } cases[] = {
        {u"010101001001", 0, 1, 1}, {u"030101001001", 5, 3, 3}, {u"040101", 1, 4, 4}, {u"060101", 1, 6, 6},
        {u"090101", 3, 1, 1},       {u"0A0101", 3, 1, 1},       {u"补0201", 1, 2, 2},  {u"补03", 1, 3, 3},
        {u"EB001", 1, 5, 5},        {u"AB001", 4, 1, 1},        {u"CB002", 1, 3, 3},   {u"GB001", 4, 4, 1},
        {u"XS0301", 1, 3, 3},       {u"Xs0301", 1, 3, 3},       {u"1-2-3", 4, 4, 4},   {u"1.1", 0, 1, 1},
        {u"B", 2, 2, 2},            {u"01B001", 3, 1, 1},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf16(c.code);
        EXPECT_EQ(CT::labourClass(code, c.previous, CT::Layout::Table09), c.table09) << code.toStdString();
        EXPECT_EQ(CT::labourClass(code, c.previous, CT::Layout::FullFee), c.fullFee) << code.toStdString();
    }
}

TEST_F(CompositeTable, EveryRunStartsAfreshAndGivesOneTable)
{
    run();
    const grid::GridModel first = table;
    // A later run whose first bill code names no class starts from class 1, whatever the run
    // before it left; and a materials page without labour rows gives the rate 0.
    sheet.setText(1, C::Code, QStringLiteral("1-2-3"));
    for (int r = 1; r < materials.rows(); ++r)
        if (materials.text(r, G::KindCode) == QStringLiteral("AA"))
            materials.setText(r, G::KindCode, QStringLiteral("AD"));
    run();
    EXPECT_EQ(table.rows(), first.rows());
    EXPECT_EQ(table.text(10, 1), QStringLiteral("综合工日0元/工日"));
    sheet.setText(1, C::Code, QStringLiteral("010101001001"));
    // Two runs in a row must replace the table; appending would change the row count.
    run();
    run();
    EXPECT_EQ(table.rows(), first.rows());
}

TEST_F(CompositeTable, NameStartingWithALineBreakIsShownWhole)
{
    // A name is normally shown up to its first line break, as 平整场地 is in the first block. Cutting
    // here would leave nothing, so the full text is expected.
    sheet.setText(1, C::Name, QStringLiteral("\r\n平整场地"));
    run();
    EXPECT_EQ(table.text(1, 7), QStringLiteral("\r\n平整场地"));
}

TEST_F(CompositeTable, MeasureSheetReadsItsOwnRecords)
{
    // The measure sheet is a copy, so row 2 is a norm there too and the record for sheet 3 finds
    // its bill's quantity: 99 / 10 = 9.900.
    measures = sheet;
    ASSERT_TRUE(source.load(sheet, measures, materials, EditorGrid::Measures, database(), nullptr));
    CT::build(source, {}, table);
    // Only the measure sheet's record (the mix, 99 over 10) is listed.
    EXPECT_EQ(table.text(13, 2), QStringLiteral("混凝土"));
    EXPECT_EQ(table.text(13, 8), QStringLiteral("9.900"));
    EXPECT_EQ(table.text(14, 2), QStringLiteral("水泥"));
}

TEST_F(CompositeTable, AnAnalysisOlderThanTheSheetsRowsIsNeverUsed)
{
    // The key ties the analysis to the present rows of both sheets. Without a stored key the load
    // is not refused, which is why the other tests can leave it out.
    materials.setColData(G::AnalysedLayoutCol, materials::sheetLayoutKey(sheet, measures));
    QString message;
    EXPECT_TRUE(load(&message));
    // A row typed after the analysis: the records' row numbers no longer name the same rows.
    sheet.insertRows(2);
    sheet.setText(2, C::Level, QStringLiteral("1"));
    sheet.setText(2, C::RowKind, QStringLiteral("1"));
    sheet.setText(2, C::Code, QStringLiteral("1-9"));
    EXPECT_FALSE(load(&message));
    EXPECT_EQ(message, analysis::AnalysisSource::outOfDateText());
    EXPECT_TRUE(message.contains(QStringLiteral("工料分析")));
    // A refused load also drops what the earlier successful one had read, so no table can be built
    // from the old rows.
    EXPECT_EQ(source.sheet().rows(), 0);
}

TEST_F(CompositeTable, MissingOrDamagedDatabaseIsToldAndNothingIsBuilt)
{
    QFile::remove(database());
    QString message;
    EXPECT_FALSE(load(&message));
    EXPECT_EQ(message, analysis::AnalysisSource::noAnalysisText());
    EXPECT_TRUE(message.contains(QStringLiteral("工料分析")));
    QFile f(database());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists but is no database, so the message differs from the one for a missing file.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_FALSE(load(&message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("工料分析的结果（GCCJ.mdb）不能读取"))) << message.toStdString();
}

TEST_F(CompositeTable, NonFiniteAndHugeFiguresCountAsNotANumber)
{
    // 1e400 overflows a double, inf parses as infinite and 1e16 is finite but too large. All three
    // are reported like an empty quantity, and row 7 now appears although its 0 was accepted
    // before.
    sheet.setText(1, C::Quantity, QStringLiteral("1e400"));
    sheet.setText(6, C::Quantity, QStringLiteral("inf"));
    sheet.setText(7, C::Quantity, QStringLiteral("1e16"));
    const CT::Outcome out = run();
    EXPECT_EQ(out.badQuantityRows, (QList<int>{1, 6, 7}));
    EXPECT_EQ(analysis::numbers::value(QStringLiteral("nan")), 0);
    // The number at the start of the text is read, with blanks around it and anything after it
    // ignored; text without one gives 0.
    EXPECT_EQ(analysis::numbers::leading(QStringLiteral(" 7.5 ")), 7.5);
    EXPECT_EQ(analysis::numbers::leading(QStringLiteral("5%")), 5);
    EXPECT_EQ(analysis::numbers::leading(QStringLiteral("abc")), 0);
}

}  // namespace

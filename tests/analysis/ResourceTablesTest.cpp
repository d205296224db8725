// The labour, material and machine analysis per bill item in its three formats: the lines of each
// format over one small unit work as tables of cases (a bill item with norms and main materials,
// one without rows, one of quantity 0; resources shared by two norms; two resources of one code at
// different prices; records of the measures at the same row numbers; an empty analysis).
#include "AnalysisFixture.h"

#include "analysis/resources/ResourceTables.h"

using namespace antest;
namespace R = analysis::resources;

namespace {

class ResourceTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database = dir.filePath(QStringLiteral("GCCJ.mdb"));
        Row bill{"0", "", "010101001001", QStringLiteral("平整场地"), "m2", "10"};
        bill.unitPrice = "36.80";
        bill.management = "0.50";
        bill.profit = "0.30";
        addRow(sheet, bill);                                                                       // 1
        sheet.setText(1, C::Sequence, "1");
        sheet.setText(1, C::CompositePrice, "36.80");
        addRow(sheet, {"1", "1", "1-1", QStringLiteral("人工平整"), "m2", "10"});                    // 2
        addRow(sheet, {"2", "5", QStringLiteral("主材-501"), QStringLiteral("草皮"), "m2", "20", "", "", "", "", "", "",
                       "", "", "", "5.00"});                                                        // 3
        addRow(sheet, {"1", "1", "1-2", QStringLiteral("机械平整"), "m2", "5"});                      // 4
        addRow(sheet, {"2", "5", QStringLiteral("主材-502"), QStringLiteral("种植土"), "m3", "5", "", "", "", "", "", "",
                       "", "", "", "8.00"});                                                        // 5: under the last norm
        addRow(sheet, {"0", "", "010101002001", QStringLiteral("挖土方"), "m3", "4"});                // 6: no rows under it
        sheet.setText(6, C::Sequence, "2");
        sheet.setText(6, C::UnitPrice, "12.00");
        sheet.setText(6, C::ManagementFee, "0.20");
        sheet.setText(6, C::Profit, "0.10");
        sheet.setText(6, C::CompositePrice, "12.00");
        addRow(sheet, {"0", "", "010101003001", QStringLiteral("回填"), "m3", ""});                  // 7: quantity 0
        sheet.setText(7, C::Sequence, "3");
        addRow(sheet, {"1", "1", "1-3", QStringLiteral("回填土"), "m3", "3"});                        // 8

        addMaterial(materials, {"1", QStringLiteral("综合工日"), QStringLiteral("工日"), "80.00", "", "", "AA", "1", "1", "0", "1"});
        addMaterial(materials, {"101", QStringLiteral("钢筋"), "kg", "4.50", "", "", "AC", "11", "1", "0", "1"});
        addMaterial(materials, {"101", QStringLiteral("钢筋"), "kg", "5.00", "", "", "AC", "12", "1", "0", "1"});
        addMaterial(materials, {"201", QStringLiteral("水泥"), "kg", "0.33", "", "", "AC", "21", "1", "0", "1"});
        records = {{2, 2, 1, 1, 0, "1", 3},  {2, 2, 11, 1, 0, "1", 20}, {2, 4, 1, 1, 0, "1", 2},
                   {2, 4, 12, 1, 0, "1", 10}, {2, 4, 21, 1, 0, "1", 7}, {2, 8, 11, 1, 0, "1", 1},
                   // the measures' rows of the same numbers: never the sub-item sheet's
                   {3, 4, 21, 1, 0, "1", 100},  {3, 2, 11, 1, 0, "1", 100}};
    }

    // The table's body rows as "c1|c2|c3|c4|c5|c6|c7".
    QStringList build(const R::Options& options, bool* built = nullptr, QString* message = nullptr)
    {
        writeDatabase(database, records);
        analysis::AnalysisSource source;
        EXPECT_TRUE(source.load(sheet, emptySheet(), materials, EditorGrid::SubItems, database, nullptr));
        R::InitVsfData(table);
        table.setRows(2);
        table.setText(1, 1, QStringLiteral("earlier"));
        const bool ok = R::build(source, options, table, message);
        if (built)
            *built = ok;
        QStringList lines;
        for (int r = 1; r < table.rows(); ++r) {
            QStringList cells;
            for (int c = R::Cols::Number; c <= R::Cols::Amount; ++c)
                cells << table.text(r, c);
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    }

    QTemporaryDir dir;
    QString database;
    grid::GridModel sheet = emptySheet();
    grid::GridModel materials = emptyMaterials();
    std::vector<Dmcj> records;
    grid::GridModel table;
};

const QStringList kLabels = {QStringLiteral("||名称|单位|数量|价格|")};

QStringList formatOneHead(const char* number, const char* code, const QString& name, const QString& norms)
{
    return {QStringLiteral("%1||清单项目编码||%2||").arg(QLatin1String(number), QLatin1String(code)),
            QStringLiteral("||%1||%2||").arg(name, norms), kLabels.first()};
}

TEST_F(ResourceTables, FormatOneSumsEachResourceOverTheNormsAndListsEveryMainMaterial)
{
    const QStringList expected =
        formatOneHead("1", "010101001001", QStringLiteral("平整场地"), QStringLiteral("1-1;1-2;"))
        + QStringList{
              // shared by both norms: one line, 5 / 10
              QStringLiteral("|1|综合工日|工日|0.500|80.00|40.00"),
              QStringLiteral("|101|钢筋|kg|2.000|4.50|9.00"),
              // the same code at another price (another ID): a line of its own
              QStringLiteral("|101|钢筋|kg|1.000|5.00|5.00"),
              QStringLiteral("|201|水泥|kg|0.700|0.33|0.23"),
              QStringLiteral("|主材-501|草皮|m2|2.000|5.00|10.00"),
              // under the last norm, after its last child row: listed like the others
              QStringLiteral("|主材-502|种植土|m3|0.500|8.00|4.00"),
              QStringLiteral("|管理费||||0.50|"), QStringLiteral("|利润||||0.30|"), QStringLiteral("|综合单价||||36.80|")}
        // no rows under it: the labels and closing lines only
        + formatOneHead("2", "010101002001", QStringLiteral("挖土方"), QString())
        + QStringList{QStringLiteral("|管理费||||0.20|"), QStringLiteral("|利润||||0.10|"), QStringLiteral("|综合单价||||12.00|")}
        // quantity 0: nothing divided, no resource lines
        + formatOneHead("3", "010101003001", QStringLiteral("回填"), QStringLiteral("1-3;"))
        + QStringList{QStringLiteral("|管理费|||||"), QStringLiteral("|利润|||||"), QStringLiteral("|综合单价|||||")};
    EXPECT_EQ(build({R::Format::One}), expected);
    EXPECT_EQ(table.text(0, 2), QStringLiteral("项目编码"));
    EXPECT_EQ(table.colWidth(8), 0);
}

TEST_F(ResourceTables, FormatTwoListsEveryRecordOfTheBillsOwnSheetAndMergesEqualCodesWhenAsked)
{
    const struct {
        bool merge;
        QStringList lines;
    } cases[] = {
        {false,
         {QStringLiteral("1|010101001001|平整场地|m2||36.80|68.23"),
          QStringLiteral("|1|综合工日|工日|0.300|80.00|24.00"), QStringLiteral("|101|钢筋|kg|2.000|4.50|9.00"),
          QStringLiteral("|1|综合工日|工日|0.200|80.00|16.00"), QStringLiteral("|101|钢筋|kg|1.000|5.00|5.00"),
          QStringLiteral("|201|水泥|kg|0.700|0.33|0.23"), QStringLiteral("|主材-501|草皮|m2|2.000|5.00|10.00"),
          QStringLiteral("|主材-502|种植土|m3|0.500|8.00|4.00"),
          QStringLiteral("2|010101002001|挖土方|m3||12.00|0.00"), QStringLiteral("3|010101003001|回填|m3|||0.00")}},
        // merged: the first line of a code takes the quantities and keeps its price; quantities plain
        {true,
         {QStringLiteral("1|010101001001|平整场地|m2||36.80|67.73"), QStringLiteral("|1|综合工日|工日|0.5|80.00|40.00"),
          QStringLiteral("|101|钢筋|kg|3|4.50|13.50"), QStringLiteral("|201|水泥|kg|0.7|0.33|0.23"),
          QStringLiteral("|主材-501|草皮|m2|2|5.00|10.00"), QStringLiteral("|主材-502|种植土|m3|0.5|8.00|4.00"),
          QStringLiteral("2|010101002001|挖土方|m3||12.00|0.00"), QStringLiteral("3|010101003001|回填|m3|||0.00")}},
    };
    for (const auto& c : cases) {
        R::Options o;
        o.format = R::Format::Two;
        o.merge = c.merge;
        EXPECT_EQ(build(o), c.lines) << c.merge;
    }
}

TEST_F(ResourceTables, FormatThreeComputesFeesAndTaxAtTheRates)
{
    const struct {
        double fee, social, tax;
        const char *fees, *taxes, *price;
    } cases[] = {
        {6.33, 0, 3.48, "2.33", "1.36", "40.49"},  // 36.80 x 6.33 % = 2.33; (36.80 + 2.33) x 3.48 % = 1.36
        {6.33, 1, 3.48, "2.33", "1.36", "40.12"},  // the social share 0.37 only lowers the price
        {0, 0, 0, "0", "0", "36.80"},
        {10, 0, 10, "3.68", "4.05", "44.53"},      // 4.048 to 4.05
    };
    for (const auto& c : cases) {
        R::Options o;
        o.format = R::Format::Three;
        o.feeRate = c.fee;
        o.socialRate = c.social;
        o.taxRate = c.tax;
        const QStringList lines = build(o);
        const int at = static_cast<int>(lines.indexOf(QStringLiteral("|利润||||0.30|")));
        ASSERT_GE(at, 0);
        EXPECT_EQ(lines.mid(at + 1, 3), (QStringList{QStringLiteral("|规费||||%1|").arg(QLatin1String(c.fees)),
                                                     QStringLiteral("|税金||||%1|").arg(QLatin1String(c.taxes)),
                                                     QStringLiteral("|综合单价||||%1|").arg(QLatin1String(c.price))}))
            << c.fee << " " << c.social << " " << c.tax;
        // the same resource lines as format one
        EXPECT_EQ(lines.at(3), QStringLiteral("|1|综合工日|工日|0.500|80.00|40.00"));
    }
}

TEST_F(ResourceTables, AnEmptyAnalysisListsTheBillItemsOrStopsFormatTwo)
{
    records.clear();
    for (R::Format f : {R::Format::One, R::Format::Three}) {
        bool built = false;
        const QStringList lines = build({f}, &built);
        EXPECT_TRUE(built);
        // no resource lines; the main materials come from the sheet
        EXPECT_EQ(lines.at(3), QStringLiteral("|主材-501|草皮|m2|2.000|5.00|10.00"));
        EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("综合工日")));
    }
    bool built = true;
    QString message;
    R::Options o;
    o.format = R::Format::Two;
    EXPECT_EQ(build(o, &built, &message), QStringList{QStringLiteral("earlier||||||")});
    EXPECT_FALSE(built);
    EXPECT_EQ(message, R::noRecordsText());
}

TEST_F(ResourceTables, AResourceMissingFromTheMaterialsGridAndBadFiguresAreLeftOut)
{
    records.push_back({2, 2, 999, 1, 0, "1", 5});  // no such line on the materials page
    sheet.setText(1, C::Quantity, QStringLiteral("1e400"));  // overflow: not a number, so quantity 0
    const QStringList lines = build({R::Format::One});
    EXPECT_EQ(lines.at(3), QStringLiteral("|管理费||||0.50|"));
    sheet.setText(1, C::Quantity, QStringLiteral("10"));
    const QStringList again = build({R::Format::One});
    EXPECT_EQ(again.size(), lines.size() + 6);  // four resources and two main materials, nothing for 999
}

}  // namespace

// The composite unit-price analysis tables B61, B63, B64, B65 and B66 over small analysis pages:
// each member's column rules for bill, title and detail rows, the rows that close a bill item
// and where they stand, the fee rates of the text rows, and the definitions refused.
#include "SheetTableTestSupport.h"

#include "reports/CompositeAnalysisTables.h"

#include "editor/sheets/SheetColumns.h"

#include <vector>

using namespace reports;
using namespace reporttest;

namespace {

namespace C = SheetColumns;

// Print columns 1 to 11 of the shipped grouped layouts: bill code, name, norm code, unit,
// content, labour, material, machine, management fee, profit, composite price.
const std::map<int, int> kAnalysisColumns = {{1, C::Code},  {2, C::Name},          {3, C::Code},
                                             {4, C::Unit},  {5, C::ContentRatio},  {6, C::CompositeLabour},
                                             {7, C::CompositeMaterial}, {8, C::CompositeMachine},
                                             {9, C::ManagementFee}, {10, C::Profit}, {11, C::CompositePrice}};

QString rates(const QString& management, const QString& profit)
{
    return QStringLiteral("根据企业情况自主确定管理费率") + management + QStringLiteral(",利润率") + profit;
}

class CompositeAnalysisTablesTest : public SheetTableTest {
protected:
    void SetUp() override
    {
        SheetTableTest::SetUp();
        inputs.pricingMode = 2;
        inputs.print.table.titleThroughRow = false;
        inputs.print.table.boldTitles = false;
    }
    // The table code's filler over `page`, saved as the analysis page FB_FX.
    grid::GridModel analyse(const grid::GridModel& page, const QStringList& sources, const QString& code)
    {
        savePage(page, workFile(UnitWorkFiles::FB_FX));
        grid::GridModel table = tableOf(sources);
        PageCache pages(work, inputs.amountFormat);
        FillContext context{inputs, table, pages, feeRates};
        ReportDispatch::standard().FillPrintData(context, code, UnitWorkFiles::FB_FX);
        return table;
    }
    void writeTemplate(const QString& kindName, const QString& management, const QString& profit)
    {
        grid::GridModel qf;
        qf.setCols(8);
        qf.setRows(4);
        qf.setText(1, 3, QStringLiteral("1"));
        qf.setText(2, 3, management);
        qf.setText(2, 7, QStringLiteral("1"));
        qf.setText(3, 3, profit);
        qf.setText(3, 7, QStringLiteral("2"));
        savePage(qf, workFile(kindName + QStringLiteral(".qf")));
    }
    static std::vector<QStringList> body(const grid::GridModel& t)
    {
        std::vector<QStringList> rows;
        for (int n = 1; n <= bodyRows(t); ++n)
            rows.push_back(bodyRow(t, n));
        return rows;
    }
    KindFeeRates feeRates;
};

QStringList repeated(const QString& first, const QString& text, int count)
{
    QStringList row{first};
    for (int i = 0; i < count; ++i)
        row << text;
    return row;
}

// A title, a bill item of engineering kind 1 and one norm row under it.
grid::GridModel oneItemPage()
{
    return sheetPage({
        {kTitle, QString(), QStringLiteral("砌筑工程")},
        {kBill, QStringLiteral("010401001001"), QStringLiteral("砖基础"),
         {{C::Unit, QStringLiteral("m3")}, {C::ContentRatio, QStringLiteral("1")},
          {C::CompositeLabour, QStringLiteral("10")}, {C::CompositeMaterial, QStringLiteral("20")},
          {C::CompositeMachine, QStringLiteral("3")}, {C::ManagementFee, QStringLiteral("4")},
          {C::Profit, QStringLiteral("2")}, {C::CompositePrice, QStringLiteral("39")}}},
        {kNorm, QStringLiteral("4-1-1"), QStringLiteral("M5.0砂浆砖基础"),
         {{C::Unit, QStringLiteral("10m3")}, {C::ContentRatio, QStringLiteral("0.1")},
          {C::CompositeLabour, QStringLiteral("100")}, {C::CompositeMaterial, QStringLiteral("200")},
          {C::CompositeMachine, QStringLiteral("30")}, {C::ManagementFee, QStringLiteral("8")},
          {C::Profit, QStringLiteral("5")}, {C::CompositePrice, QStringLiteral("343")}}},
    });
}

}  // namespace

// Every member's column rules for title, bill and detail rows and its closing rows, over one
// title, one bill item and one norm row (titles not through the row).
TEST_F(CompositeAnalysisTablesTest, EachMembersColumnRulesAndClosingRows)
{
    feeRates.management[0] = QStringLiteral("25.6%");
    feeRates.profit[0] = QStringLiteral("15%");
    const QString text = rates(QStringLiteral("25.6%"), QStringLiteral("15%"));
    const QStringList title = {"", "", "砌筑工程", "", "", "", "", "", "", "", "", ""};
    struct Case {
        const char* code;
        int cols;
        std::vector<QStringList> rows;
    };
    const Case cases[] = {
        {"B66", 12,
         {title,
          {"1", "010401001001", "M5.0砂浆砖基础", "4-1-1", "10m3", "0.1", "100", "200", "30", "", "", ""},
          {"1", "010401001001", "合计", "", "", "", "10", "20", "3", "4", "2", "39"},
          repeated("1", text + QStringLiteral(" 综合单价 = 39"), 11)}},
        {"B65", 10,
         {title.mid(0, 10),
          {"1", "010401001001", "M5.0砂浆砖基础", "4-1-1", "10m3", "0.1", "100", "200", "30", "330"},
          {"1", "010401001001", "合计", "", "", "", "10", "20", "3", "33"},
          repeated("1", text, 9),
          repeated("1", QStringLiteral("综合单价 = 39"), 9)}},
        {"B64", 12,
         {title,
          {"1", "010401001001", "M5.0砂浆砖基础", "4-1-1", "10m3", "0.1", "100", "200", "30", "8", "5", "343"},
          {"1", "010401001001", "合计", "", "", "", "10", "20", "3", "4", "2", "39"}}},
        {"B63", 12,
         {title,
          {"1", "010401001001", "合计", "", "", "", "10", "20", "3", "33", "2", "39"},
          {"1", "010401001001", "M5.0砂浆砖基础", "4-1-1", "10m3", "0.1", "100", "200", "30", "330", "5", "343"}}},
        {"B61", 12,
         {{"", "", "", "砌筑工程", "", "", "", "", "", "", "", ""},
          {"1", "010401001001", "砖基础", "", "", "1", "10", "20", "3", "4", "2", "39"},
          {"1", "010401001001", "砖基础", "4-1-1", "10m3", "0.1", "100", "200", "", "", "", "343"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const grid::GridModel t = analyse(oneItemPage(), sourcesOf(c.cols, kAnalysisColumns), QString::fromLatin1(c.code));
        EXPECT_EQ(body(t), c.rows);
        EXPECT_TRUE(t.mergeRow(PrintRow::Metadata));
        const QString code = QString::fromLatin1(c.code);
        const bool grouped = code == QStringLiteral("B64") || code == QStringLiteral("B65") || code == QStringLiteral("B66");
        EXPECT_EQ(t.mergeCol(0), grouped);
        EXPECT_EQ(t.mergeCol(1), grouped);
        EXPECT_EQ(t.mergeCol(2), code == QStringLiteral("B61"));
        for (int n = 1; n <= bodyRows(t); ++n) {
            const bool textRow = c.rows[size_t(n - 1)].at(2).startsWith(QStringLiteral("根据"))
                              || c.rows[size_t(n - 1)].at(2).startsWith(QStringLiteral("综合单价 ="));
            EXPECT_EQ(t.rowData(PrintRow::Metadata + n - 1).toInt(), textRow ? kFullWidthRow : 0) << n;
        }
    }
}

// Where the closing rows stand: at the next bill item, before a following title (B64 only, once
// for titles one after the other) and at the end; a title at the top closes nothing; subtotals
// and unnamed rows never show.
TEST_F(CompositeAnalysisTablesTest, ClosingRowsAtTheNextItemBeforeATitleAndAtTheEnd)
{
    const grid::GridModel page = sheetPage({
        {kTitle, QString(), QStringLiteral("第一部分")},
        {kBill, QStringLiteral("010101001001"), QStringLiteral("平整场地")},
        {kNorm, QStringLiteral("1-4-1"), QStringLiteral("人工平整")},
        {kSubtotal, QString(), QStringLiteral("小计")},
        {kNorm, QStringLiteral("1-4-9"), QString()},
        {kTitle, QString(), QStringLiteral("第二部分")},
        {kTitle, QString(), QStringLiteral("第二部分之一")},
        {kBill, QStringLiteral("010101002001"), QStringLiteral("挖一般土方")},
        {kNorm, QStringLiteral("1-2-1"), QStringLiteral("挖土方")},
        {kBill, QStringLiteral("010101003001"), QStringLiteral("挖沟槽土方")},
    });
    const QString t1 = rates(QString(), QString()) + QStringLiteral(" 综合单价 = 0");
    struct Case {
        const char* code;
        QStringList numbers;
        QStringList names;
    };
    const Case cases[] = {
        {"B66",
         {"", "1", "", "", "1", "1", "2", "2", "2", "3", "3"},
         {"第一部分", "人工平整", "第二部分", "第二部分之一", "合计", t1, "挖土方", "合计", t1, "合计", t1}},
        {"B64",
         {"", "1", "1", "", "", "2", "2", "3"},
         {"第一部分", "人工平整", "合计", "第二部分", "第二部分之一", "挖土方", "合计", "合计"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const grid::GridModel t = analyse(page, sourcesOf(12, kAnalysisColumns), QString::fromLatin1(c.code));
        EXPECT_EQ(bodyColumn(t, 0), c.numbers);
        EXPECT_EQ(bodyColumn(t, 2), c.names);
    }
    // B64: the title that follows the closed item keeps its merged-row mark and its font.
    inputs.print.table.boldTitles = true;
    const grid::GridModel t = analyse(page, sourcesOf(12, kAnalysisColumns), QStringLiteral("B64"));
    EXPECT_TRUE(t.mergeRow(PrintRow::Metadata + 3));
    EXPECT_FALSE(t.mergeRow(PrintRow::Metadata + 2));
    EXPECT_EQ(t.cellFontName(PrintRow::Metadata + 3, 11), QStringLiteral("黑体"));
    EXPECT_TRUE(t.cellFontName(PrintRow::Metadata + 2, 11).isEmpty());
}

// Print column 1 without a source: the bill item row stays, below the closing rows of the item
// before, with its own number; the closing rows leave column 1 empty. Without any bill item the
// detail rows carry 0 and the page's heading under column 1, and nothing closes.
TEST_F(CompositeAnalysisTablesTest, PrintColumnOneWithAndWithoutASource)
{
    const grid::GridModel page = sheetPage({
        {kBill, QStringLiteral("010101001001"), QStringLiteral("平整场地")},
        {kNorm, QStringLiteral("1-4-1"), QStringLiteral("人工平整")},
        {kBill, QStringLiteral("020101001001"), QStringLiteral("楼地面")},
    });
    std::map<int, int> noColumnOne = kAnalysisColumns;
    noColumnOne.erase(1);
    const grid::GridModel t = analyse(page, sourcesOf(12, noColumnOne), QStringLiteral("B66"));
    const QString text = rates(QString(), QString()) + QStringLiteral(" 综合单价 = 0");
    EXPECT_EQ(bodyColumn(t, 0), (QStringList{"1", "1", "1", "1", "2", "2", "2"}));
    EXPECT_EQ(bodyColumn(t, 2), (QStringList{"平整场地", "人工平整", "合计", text, "楼地面", "合计", text}));
    EXPECT_EQ(bodyColumn(t, 1), (QStringList{"", "", "", text, "", "", text}));
    EXPECT_FALSE(t.mergeCol(1));

    const grid::GridModel details = sheetPage({
        {kNorm, QStringLiteral("1-4-1"), QStringLiteral("人工平整")},
        {kMaterial, QStringLiteral("C001"), QStringLiteral("水泥")},
    });
    const grid::GridModel d = analyse(details, sourcesOf(12, {{1, C::Name}, {2, C::Name}}), QStringLiteral("B66"));
    EXPECT_EQ(bodyColumn(d, 0), (QStringList{"0", "0"}));
    EXPECT_EQ(bodyColumn(d, 1), (QStringList{"名称", "名称"}));
}

// B61 with a source under print column 0: the bill row shows its page row number, every other
// row the value above.
TEST_F(CompositeAnalysisTablesTest, B61PrintColumnZeroWithASource)
{
    std::map<int, int> columns = kAnalysisColumns;
    columns[0] = C::Code;
    const grid::GridModel t = analyse(oneItemPage(), sourcesOf(12, columns), QStringLiteral("B61"));
    EXPECT_EQ(bodyColumn(t, 0), (QStringList{"", "2", "2"}));
}

// The titles through the row and in bold: the name in column 0 and every column with a source;
// the merged mark and "黑体" on the title row only.
TEST_F(CompositeAnalysisTablesTest, TitlesThroughTheRowAndBold)
{
    inputs.print.table.titleThroughRow = true;
    inputs.print.table.boldTitles = true;
    std::map<int, int> columns = kAnalysisColumns;
    columns.erase(5);
    const grid::GridModel t = analyse(oneItemPage(), sourcesOf(12, columns), QStringLiteral("B66"));
    const QStringList title = bodyRow(t, 1);
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(title.at(c), c == 5 ? QString() : QStringLiteral("砌筑工程")) << c;
    EXPECT_EQ(t.cellFontName(PrintRow::Metadata, 5), QStringLiteral("黑体"));
    EXPECT_TRUE(t.cellFontName(PrintRow::Metadata + 1, 5).isEmpty());
}

// The rate texts come from the unit work's fee templates by the bill code's engineering kind; a
// kind without a template keeps the texts it had (empty in a new window); the templates are read
// once per build and not at all in norm mode. The price is written as a plain number.
TEST_F(CompositeAnalysisTablesTest, RatesFromPresentAndMissingTemplates)
{
    writeTemplate(QStringLiteral("建筑工程"), QStringLiteral("25.6%"), QStringLiteral("15%"));
    feeRates.management[2] = QStringLiteral("47%");
    feeRates.profit[2] = QStringLiteral("24%");
    const grid::GridModel page = sheetPage({
        {kBill, QStringLiteral("010101001001"), QStringLiteral("平整场地"), {{C::CompositePrice, QStringLiteral("52.30")}}},
        {kBill, QStringLiteral("030101001001"), QStringLiteral("泵安装"), {{C::CompositePrice, QStringLiteral("1234.5678")}}},
        {kBill, QStringLiteral("BB001"), QStringLiteral("补充项"), {{C::CompositePrice, QString()}}},
    });
    savePage(page, workFile(UnitWorkFiles::FB_FX));
    PageCache pages(work, inputs.amountFormat);
    const auto build = [&](PageCache& cache) {
        grid::GridModel table = tableOf(sourcesOf(12, kAnalysisColumns));
        FillContext context{inputs, table, cache, feeRates};
        ReportDispatch::standard().FillPrintData(context, QStringLiteral("B66"), UnitWorkFiles::FB_FX);
        return bodyColumn(table, 11);
    };
    EXPECT_EQ(build(pages),
              (QStringList{"52.30", rates("25.6%", "15%") + " 综合单价 = 52.3", "1234.5678",
                           rates("47%", "24%") + " 综合单价 = 1234.5678", "", rates("", "") + " 综合单价 = 0"}));
    // The same build reads the templates no more; the next build does.
    writeTemplate(QStringLiteral("建筑工程"), QStringLiteral("30%"), QStringLiteral("16%"));
    EXPECT_EQ(build(pages).at(1), rates("25.6%", "15%") + " 综合单价 = 52.3");
    PageCache next(work, inputs.amountFormat);
    EXPECT_EQ(build(next).at(1), rates("30%", "16%") + " 综合单价 = 52.3");
    // Norm mode leaves the texts as they are.
    writeTemplate(QStringLiteral("建筑工程"), QStringLiteral("1%"), QStringLiteral("2%"));
    inputs.pricingMode = 1;
    PageCache norm(work, inputs.amountFormat);
    EXPECT_EQ(build(norm).at(1), rates("30%", "16%") + " 综合单价 = 52.3");
}

// The rates stated are those of the fee template that priced the item, which its management fee
// and profit are: a 2013 bill under 01 by its section (块料楼地面, 0111, decoration), a measure
// item of 0117 by the specialty of the measure library it was built from (its row system), a
// supplementary item of no specialty by the unit work's.
TEST_F(CompositeAnalysisTablesTest, RatesOfTheFeeTemplateThatPricedTheItem)
{
    writeTemplate(QStringLiteral("建筑工程"), QStringLiteral("25.6%"), QStringLiteral("15%"));
    writeTemplate(QStringLiteral("装饰工程"), QStringLiteral("32.2%"), QStringLiteral("17.3%"));
    const auto item = [](const char* code, const char* system) {
        return PageRow{kBill, QString::fromUtf8(code), QStringLiteral("项目"),
                        {{C::RowSystem, QString::fromLatin1(system)}, {C::CompositePrice, QStringLiteral("10")}}};
    };
    const grid::GridModel page = sheetPage({item("010101001001", ""), item("011102003001", ""), item("011707002001", "1"),
                                            item("011707002001", "2"), item("011707004001", ""), item("补A01", "")});
    const QString building = rates(QStringLiteral("25.6%"), QStringLiteral("15%")) + QStringLiteral(" 综合单价 = 10");
    const QString decoration = rates(QStringLiteral("32.2%"), QStringLiteral("17.3%")) + QStringLiteral(" 综合单价 = 10");
    const struct {
        int specialty;
        QStringList texts;
    } cases[] = {
        {1, {building, decoration, building, decoration, building, building}},
        {2, {building, decoration, building, decoration, decoration, decoration}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.specialty);
        inputs.specialtyCode = c.specialty;
        const grid::GridModel t = analyse(page, sourcesOf(12, kAnalysisColumns), QStringLiteral("B66"));
        QStringList texts;
        for (const QString& cell : bodyColumn(t, 11))
            if (cell.startsWith(QStringLiteral("根据")))
                texts << cell;
        EXPECT_EQ(texts, c.texts);
    }
}

// A definition too narrow for the member's closing rows is refused before any row, naming the
// table; a missing page is no failure; a code not of the five gives an empty body.
TEST_F(CompositeAnalysisTablesTest, NarrowDefinitionsMissingPagesAndOtherCodes)
{
    struct Case {
        const char* code;
        int cols;
        bool refused;
    };
    const Case cases[] = {{"B66", 11, true}, {"B66", 12, false}, {"B65", 9, true}, {"B65", 10, false},
                          {"B64", 11, true}, {"B64", 12, false}, {"B63", 3, false}, {"B61", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.cols);
        const QString code = QString::fromLatin1(c.code);
        grid::GridModel table = tableOf(sourcesOf(c.cols, {{1, C::Code}, {2, C::Name}}));
        savePage(oneItemPage(), workFile(UnitWorkFiles::FB_FX));
        PageCache pages(work, inputs.amountFormat);
        FillContext context{inputs, table, pages, feeRates};
        if (c.refused) {
            try {
                ReportDispatch::standard().FillPrintData(context, code, UnitWorkFiles::FB_FX);
                ADD_FAILURE() << "not refused";
            } catch (const AppError& e) {
                EXPECT_TRUE(e.description().contains(code)) << e.description().toStdString();
                EXPECT_TRUE(e.description().contains(QStringLiteral("第 %1 列").arg(c.cols))) << e.description().toStdString();
            }
            EXPECT_EQ(bodyRows(table), 0);
        } else {
            ReportDispatch::standard().FillPrintData(context, code, UnitWorkFiles::FB_FX);
            EXPECT_GT(bodyRows(table), 0);
        }
        EXPECT_EQ(analysisColumnsNeeded(code), c.refused ? c.cols + 1 : analysisColumnsNeeded(code));
    }
    QFile::remove(workFile(UnitWorkFiles::FB_FX));
    for (const char* code : {"B66", "B61"}) {
        grid::GridModel table = tableOf(sourcesOf(3, {}));
        PageCache pages(work, inputs.amountFormat);
        FillContext context{inputs, table, pages, feeRates};
        ReportDispatch::standard().FillPrintData(context, QString::fromLatin1(code), UnitWorkFiles::FB_FX);
        EXPECT_EQ(bodyRows(table), 0);
    }
    const grid::GridModel other = analyse(oneItemPage(), sourcesOf(12, kAnalysisColumns), QStringLiteral("B62"));
    EXPECT_EQ(bodyRows(other), 0);
}

// B63 and B61: a detail row directly below a title carries down the title's cell in the columns
// filled from above (its name with titles through the row, else the empty text).
TEST_F(CompositeAnalysisTablesTest, DetailRowsBelowATitleCarryItsCellsDown)
{
    const grid::GridModel page = sheetPage({
        {kTitle, QString(), QStringLiteral("砌筑工程")},
        {kNorm, QStringLiteral("4-1-1"), QStringLiteral("砖基础")},
    });
    for (const bool through : {false, true}) {
        inputs.print.table.titleThroughRow = through;
        const QString carried = through ? QStringLiteral("砌筑工程") : QString();
        SCOPED_TRACE(through);
        const grid::GridModel b63 = analyse(page, sourcesOf(12, kAnalysisColumns), QStringLiteral("B63"));
        EXPECT_EQ(bodyRow(b63, 2).mid(0, 3), (QStringList{"0", carried, "砖基础"}));
        const grid::GridModel b61 = analyse(page, sourcesOf(12, kAnalysisColumns), QStringLiteral("B61"));
        EXPECT_EQ(bodyRow(b61, 2).mid(0, 4), (QStringList{"0", carried, carried, "4-1-1"}));
    }
}

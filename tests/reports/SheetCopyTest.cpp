/*
 * Runs the table bodies over small pages and checks the print rows they leave, then checks how the
 * pages themselves are loaded. In the first half a page is saved as "FB" in the work folder, a
 * print grid is laid out from source columns, and the dispatch fills it through a FillContext; two
 * tests drive SheetCopy directly instead. In the second half LoadFBCSFile, LoadKindFeeRates and
 * PageCache read files the test has just written, so saving always comes before loading.
 */
#include "ReportTestSupport.h"

#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/PrintTable.h"
#include "reports/SheetCopy.h"

#include "foundation/AppError.h"

using namespace reports;
using namespace reporttest;

namespace {

// Values of a page's RowKind cell. The first three tests show their effect on the default body:
// bills are numbered, norms are copied without a number, and subtotals are dropped.
constexpr int kTitle = 7, kSubtotal = 8, kBill = 0, kNorm = 1;

// A print-data grid laid out for columns whose column data are the given source texts.
grid::GridModel printGrid(const QStringList& sources)
{
    grid::GridModel list = emptyList(50);
    // Definitions start at list row 1, below the fixed heading row, so source 0 becomes print
    // column 0 and list row 1.
    for (int i = 0; i < sources.size(); ++i)
        putDefinition(list, 1 + i, {QStringLiteral("列%1").arg(i), 20, 1, 1, 0, sources[i]});
    QString title = QStringLiteral("表");
    grid::GridModel table;
    // Takes default inputs, not the fixture's, so a test's own settings reach only the body and
    // not this layout.
    CreatTableCols(table, list, title, 1, int(sources.size()), 1, QStringLiteral("DW"), ReportInputs());
    return table;
}

class SheetCopyTest : public WorkFolderTest {
protected:
    // Runs the table code's body over the page saved as "FB".
    grid::GridModel fill(const grid::GridModel& page, const QStringList& sources, const QString& code)
    {
        // The body asks for "FB" by name through the page cache, so the file must exist before the
        // dispatch runs.
        savePage(page, workFile(QStringLiteral("FB")));
        grid::GridModel table = printGrid(sources);
        PageCache pages(work, inputs.amountFormat);
        KindFeeRates rates;
        // The settings in inputs have to be in place before fill is called, since the body runs to
        // its end in here.
        FillContext context{inputs, table, pages, rates};
        ReportDispatch().FillPrintData(context, code, QStringLiteral("FB"));
        return table;
    }
    static QStringList bodyColumn(const grid::GridModel& t, int col)
    {
        QStringList texts;
        // The body starts at PrintRow::Metadata, which is row 20 in these tests; the rows above it
        // belong to the table head.
        for (int r = PrintRow::Metadata; r < t.rows(); ++r)
            texts << t.text(r, col);
        return texts;
    }
};

}  // namespace

TEST_F(SheetCopyTest, TheDefaultBodyNumbersBillsDropsSubtotalsAndHeadsTitles)
{
    // Eight page rows leave six body rows, since the subtotal and the nameless bill go: 20 + 6 =
    // 26. Only bills count, so the second one gets 2 although a subtotal and two norms stand
    // between them.
    const grid::GridModel page = sheetPage({
        {kTitle, QString(), QStringLiteral("土石方工程")},
        {kBill, QStringLiteral("010101001001"), QStringLiteral("平整场地")},
        {kNorm, QStringLiteral("1-4-1"), QStringLiteral("人工场地平整")},
        {kNorm, QStringLiteral("1-4-2"), QStringLiteral("机械场地平整")},
        {kSubtotal, QString(), QStringLiteral("  小    计")},
        {kBill, QStringLiteral("010101002001"), QStringLiteral("挖一般土方")},
        {kNorm, QStringLiteral("1-2-1"), QStringLiteral("人工挖土方")},
        {kBill, QString(), QString()},  // no name: no row
    });
    inputs.print.table.titleThroughRow = false;
    inputs.print.table.boldTitles = false;
    // Source "0" maps no page column, so the first print column shows the running number; 3 and 4
    // are the page's code and name columns.
    const grid::GridModel t = fill(page, {QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("4")}, QStringLiteral("B2"));
    ASSERT_EQ(t.rows(), 26);
    EXPECT_EQ(bodyColumn(t, 0), (QStringList{"", "1", "", "", "2", ""}));
    EXPECT_EQ(bodyColumn(t, 1), (QStringList{"", "010101001001", "1-4-1", "1-4-2", "010101002001", "1-2-1"}));
    EXPECT_EQ(bodyColumn(t, 2), (QStringList{"土石方工程", "平整场地", "人工场地平整", "机械场地平整", "挖一般土方", "人工挖土方"}));
    // Rows 21 and 24 are the two bills. The norm in row 22 and the title in row 20 carry no row
    // data, the title because titleThroughRow is off.
    EXPECT_EQ(t.rowData(21).toInt(), kStressedRow);
    EXPECT_EQ(t.rowData(24).toInt(), kStressedRow);
    EXPECT_FALSE(t.rowData(22).isValid());
    EXPECT_FALSE(t.rowData(20).isValid());
    // The column of running numbers is centred; the BE body further down leaves its first column
    // as laid out.
    EXPECT_EQ(t.colAlignment(0), grid::Alignment::CenterCenter);
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(t.cellFontName(20, c).isEmpty());
}

TEST_F(SheetCopyTest, TitleSettingsSpreadTheTitleAndSetItsFont)
{
    const grid::GridModel page = sheetPage({
        {kTitle, QString(), QStringLiteral("砌筑工程")},
        {-1, QStringLiteral("010401001001"), QStringLiteral("砖基础")},  // empty kind: a bill item
        {kSubtotal, QString(), QStringLiteral("  小    计")},
    });
    inputs.print.table.titleThroughRow = true;
    inputs.print.table.boldTitles = true;
    // An empty source works like "0" for the first column: it gets the running number, so the bill
    // in row 21 shows 1.
    const grid::GridModel t = fill(page, {QString(), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")},
                                   QStringLiteral("B2"));
    ASSERT_EQ(t.rows(), 22);  // the last subtotal is taken back and cut
    // A full-width row: the title once across from column 1, the number column empty.
    EXPECT_EQ(t.rowData(20).toInt(), kFullWidthRow);
    for (int c = 0; c < 4; ++c) {
        // The title repeats in columns 1 to 3, while the font is set in all four, including the
        // empty number column.
        EXPECT_EQ(t.text(20, c), c == 0 ? QString() : QStringLiteral("砌筑工程")) << c;
        EXPECT_EQ(t.cellFontName(20, c), QStringLiteral("黑体")) << c;
        EXPECT_TRUE(t.cellFontName(21, c).isEmpty()) << c;
    }
    EXPECT_EQ(t.text(21, 0), QStringLiteral("1"));
    EXPECT_EQ(t.rowData(21).toInt(), kStressedRow);
}

TEST_F(SheetCopyTest, AMappedFirstColumnShowsItsPageCellInsteadOfTheNumber)
{
    // The sequence cells hold 7 and 8 so that they differ from the running numbers 1 and 2. The
    // result shows neither, only the codes from page column 3, and the norm gets its code as well.
    const grid::GridModel page = sheetPage({
        {kBill, QStringLiteral("A"), QStringLiteral("甲"), {{SheetColumns::Sequence, QStringLiteral("7")}}},
        {kNorm, QStringLiteral("B"), QStringLiteral("乙")},
        {kBill, QStringLiteral("C"), QStringLiteral("丙"), {{SheetColumns::Sequence, QStringLiteral("8")}}},
    });
    const grid::GridModel t = fill(page, {QStringLiteral("3"), QStringLiteral("4")}, QStringLiteral("B2"));
    EXPECT_EQ(bodyColumn(t, 0), (QStringList{"A", "B", "C"}));
}

TEST_F(SheetCopyTest, BECopiesEveryNamedRowFromItsColumnDataWithoutTests)
{
    // The title and the subtotal stay, unlike in B2, and only the nameless norm goes: 20 + 3 = 23.
    const grid::GridModel page = sheetPage({
        {kTitle, QString(), QStringLiteral("标题"), {{SheetColumns::Sequence, QStringLiteral("t")}}},
        {kBill, QStringLiteral("010101001001"), QStringLiteral("平整场地"), {{SheetColumns::Sequence, QStringLiteral("1")}}},
        {kSubtotal, QString(), QStringLiteral("  小    计"), {{SheetColumns::Amount, QStringLiteral("99")}}},
        {kNorm, QString(), QString()},
    });
    // Both the empty source and "x" name no page column and fall back to column 0, the sequence,
    // so print columns 0 and 2 come out alike. Source 14 is the amount column, where only the
    // subtotal has a value.
    const grid::GridModel t = fill(page, {QString(), QStringLiteral("4"), QStringLiteral("x"), QStringLiteral("14")},
                                   QStringLiteral("BE"));
    ASSERT_EQ(t.rows(), 23);
    EXPECT_EQ(bodyColumn(t, 0), (QStringList{"t", "1", ""}));
    EXPECT_EQ(bodyColumn(t, 1), (QStringList{"标题", "平整场地", "  小    计"}));
    EXPECT_EQ(bodyColumn(t, 2), (QStringList{"t", "1", ""}));  // no page column: column 0
    EXPECT_EQ(bodyColumn(t, 3), (QStringList{"", "", "99"}));
    // This body neither marks the bill row nor centres the first column.
    EXPECT_FALSE(t.rowData(21).isValid());
    EXPECT_NE(t.colAlignment(0), grid::Alignment::CenterCenter);
}

TEST_F(SheetCopyTest, APageOfNoNamedRowsGivesNoBodyRows)
{
    // The single bill has a code but no name, and the name decides, so the table ends where its
    // body would start.
    const grid::GridModel page = sheetPage({{kBill, QStringLiteral("A"), QString()}});
    const grid::GridModel t = fill(page, {QStringLiteral("3")}, QStringLiteral("B2"));
    EXPECT_EQ(t.rows(), 20);
}

// A body that writes a column the table does not have stops with a failure that names it.
TEST_F(SheetCopyTest, WritingPastTheTablesColumnsIsACheckedFailureNamingTheColumn)
{
    grid::GridModel table = printGrid({QStringLiteral("4"), QStringLiteral("5")});
    const grid::GridModel page = sheetPage({{kBill, QStringLiteral("A"), QStringLiteral("甲")}});
    PageCache pages(work, inputs.amountFormat);
    KindFeeRates rates;
    FillContext context{inputs, table, pages, rates};
    // Built without the dispatch, so the test decides itself when a row is taken and which column
    // is written.
    SheetCopy copy(context, page);
    // put names only a column, so a row has to be taken before it.
    copy.takeRow();
    // The table has columns 0 and 1, so this is the last one that can be written and 2 is the
    // first that fails.
    copy.put(1, QStringLiteral("ok"));
    try {
        copy.put(2, QStringLiteral("过界"));
        // Reached only when put did not throw.
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("第 2 列"))) << e.description().toStdString();
    }
    // The frame holds every page row and one closing row; a body taking more fails.
    copy.takeRow();
    // One page row and the closing row make two. Both are taken by now, so the third call throws.
    EXPECT_THROW(copy.takeRow(), AppError);
}

TEST_F(SheetCopyTest, TheClosingTotalShowsTheSumInTheAmountFormat)
{
    // Only the first entry names std::tuple, which fixes the element type for the others. A sum of
    // 0 must still be printed, as 0.00 or 0 and not as a blank, and 1234.56 in format 0 rounds up
    // to 1235.
    for (const auto& [format, sum, text] :
         {std::tuple{"0.00", 1234.56, "1234.56"}, {"0", 1234.56, "1235"}, {"0.00", 0.0, "0.00"}, {"0", 0.0, "0"}}) {
        grid::GridModel table = printGrid({QStringLiteral("4"), QStringLiteral("14")});
        const grid::GridModel page = sheetPage({});
        // Set before the cache and the context are built, because the cache takes the format in
        // its constructor.
        inputs.amountFormat = QString::fromLatin1(format);
        PageCache pages(work, inputs.amountFormat);
        KindFeeRates rates;
        FillContext context{inputs, table, pages, rates};
        SheetCopy copy(context, page);
        // The first number is the column of the caption and the second that of the sum. No takeRow
        // comes before it, as closingTotal takes its own row: 20 + 1 = 21.
        copy.closingTotal(0, 1, sum);
        copy.finish();
        ASSERT_EQ(table.rows(), 21);
        EXPECT_EQ(table.text(20, 0), QStringLiteral("  合    计"));
        EXPECT_EQ(table.text(20, 1), QString::fromLatin1(text)) << format;
    }
}

class PageLoadingTest : public WorkFolderTest {};

TEST_F(PageLoadingTest, FBCSNumbersTheUnitPricedMeasuresOnAndTotalsThem)
{
    grid::GridModel fb = sheetPage({
        {kBill, QStringLiteral("010101001001"), QStringLiteral("平整场地"), {{SheetColumns::Sequence, QStringLiteral("36")}}},
        {kBill, QStringLiteral("010101002001"), QStringLiteral("挖土方"), {{SheetColumns::Sequence, QStringLiteral("37")}}},
        {kNorm, QStringLiteral("1-2-1"), QStringLiteral("人工挖土方")},
    });
    // Only bills with a measurable unit move over. The norm and the item with unit 项 stay out, and
    // so do their 50 and 800 in the total.
    grid::GridModel cs = sheetPage({
        {kBill, QStringLiteral("011701001001"), QStringLiteral("综合脚手架"),
         {{SheetColumns::Unit, QStringLiteral("m2")}, {SheetColumns::Amount, QStringLiteral("1200")}}},
        {kNorm, QStringLiteral("17-1-1"), QStringLiteral("脚手架"), {{SheetColumns::Amount, QStringLiteral("50")}}},
        {kBill, QStringLiteral("011707001001"), QStringLiteral("安全文明施工"),
         {{SheetColumns::Unit, QStringLiteral("项")}, {SheetColumns::Amount, QStringLiteral("800")}}},
        {kBill, QStringLiteral("011702001001"), QStringLiteral("基础模板"),
         {{SheetColumns::Unit, QStringLiteral("m2")}, {SheetColumns::Amount, QStringLiteral("300.5")}}},
    });
    savePage(fb, workFile(QStringLiteral("FB")));
    savePage(cs, workFile(QStringLiteral("CS")));
    grid::GridModel page;
    LoadFBCSFile(work, QStringLiteral("FBCS"), page, QStringLiteral("0.00"));
    // The heading and three sheet rows come first, then two measures and the total.
    ASSERT_EQ(page.rows(), 4 + 3);
    // Numbering goes on from 37, the last number on the sheet; the norm after it has none and does
    // not reset the count.
    EXPECT_EQ(page.text(4, SheetColumns::Sequence), QStringLiteral("38"));
    EXPECT_EQ(page.text(4, SheetColumns::Name), QStringLiteral("综合脚手架"));
    EXPECT_EQ(page.text(5, SheetColumns::Sequence), QStringLiteral("39"));
    EXPECT_EQ(page.text(5, SheetColumns::Name), QStringLiteral("基础模板"));
    EXPECT_EQ(page.text(6, SheetColumns::RowKind), QStringLiteral("8"));
    EXPECT_EQ(page.text(6, SheetColumns::Name), QStringLiteral("  合　　计"));
    EXPECT_EQ(page.text(6, SheetColumns::Level), QStringLiteral("0"));
    // 1200 + 300.5 = 1500.5. The amount cell holds the plain number, and the composite amount the
    // same sum in the format passed in, 0.00.
    EXPECT_EQ(page.text(6, SheetColumns::Amount), QStringLiteral("1500.5"));
    EXPECT_EQ(page.text(6, SheetColumns::CompositeAmount), QStringLiteral("1500.50"));

    // Only lump-sum items: nothing appended, not even the total.
    savePage(sheetPage({{kBill, QStringLiteral("011707001001"), QStringLiteral("安全文明施工"),
                         {{SheetColumns::Unit, QStringLiteral("项")}, {SheetColumns::Amount, QStringLiteral("800")}}}}),
             workFile(QStringLiteral("CS")));
    // Loads into the page that already holds seven rows; ending at four shows that the earlier
    // content is replaced, not added to.
    LoadFBCSFile(work, QStringLiteral("FBCS"), page, QStringLiteral("0.00"));
    EXPECT_EQ(page.rows(), 4);
}

TEST_F(PageLoadingTest, FBCSFXAppendsEachMeasureWithItsRowsAndNumbersFromOne)
{
    // Numbered 12 so that going on from the sheet, as FBCS does, would give 13 and not the
    // expected 1.
    savePage(sheetPage({{kBill, QStringLiteral("0101"), QStringLiteral("平整场地"), {{SheetColumns::Sequence, QStringLiteral("12")}}}}),
             workFile(UnitWorkFiles::FB_FX));
    // A measure takes its level 1 rows along. The 项 item is left out together with the norm below
    // it.
    savePage(sheetPage({
                 {kBill, QStringLiteral("0117"), QStringLiteral("脚手架"), {{SheetColumns::Unit, QStringLiteral("m2")}, {SheetColumns::Level, QStringLiteral("0")}}},
                 {kNorm, QStringLiteral("17-1"), QStringLiteral("定额一"), {{SheetColumns::Level, QStringLiteral("1")}}},
                 {kNorm, QStringLiteral("17-2"), QStringLiteral("定额二"), {{SheetColumns::Level, QStringLiteral("1")}}},
                 {kBill, QStringLiteral("0118"), QStringLiteral("安全文明"), {{SheetColumns::Unit, QStringLiteral("项")}, {SheetColumns::Level, QStringLiteral("0")}}},
                 {kNorm, QStringLiteral("17-3"), QStringLiteral("不列"), {{SheetColumns::Level, QStringLiteral("1")}}},
             }),
             workFile(UnitWorkFiles::CS_FX));
    grid::GridModel page;
    LoadFBCSFile(work, QStringLiteral("FBCS_FX"), page, QStringLiteral("0.00"));
    // Heading and one sheet row, then the measure and its two norms; unlike FBCS there is no total
    // row.
    ASSERT_EQ(page.rows(), 2 + 3);
    EXPECT_EQ(page.text(2, SheetColumns::Sequence), QStringLiteral("1"));
    EXPECT_EQ(page.text(3, SheetColumns::Name), QStringLiteral("定额一"));
    EXPECT_EQ(page.text(4, SheetColumns::Name), QStringLiteral("定额二"));
}

TEST(PageServices, EngineeringKindOfABillCode)
{
    // The leading digits or letter decide, and after B or 补 the digits that follow: 补03001 gives
    // 3. Whatever matches no kind falls back to 1, as 06, 补07, X and the empty code do.
    const std::pair<const char*, int> cases[] = {
        {"010101001001", 1}, {"020101001001", 2}, {"AB001", 1}, {"CB003", 3}, {"EB001", 5}, {"XB001", 1},
        {"B05001", 5},       {"补07001", 1},       {"补03001", 3}, {"060101001001", 1}, {"", 1}, {"040101", 4},
    };
    for (const auto& [code, kind] : cases)
        EXPECT_EQ(GetGCKindCode(QString::fromUtf8(code)), kind) << code;
}

TEST(PageServices, ClassOfAMeasureCode)
{
    // Both the leading part and the ending count: CS05004 is CS1 but CS05007 is CS8, and CS06004
    // has a known ending yet no class. A code without a class comes back unchanged, which includes
    // lower case and a code one digit too long.
    const std::pair<const char*, const char*> cases[] = {
        {"CS01004", "CS1"}, {"CS05004", "CS1"}, {"CS02005", "CS2"}, {"CS03006", "CS3"}, {"CS05007", "CS8"},
        {"CS06004", "CS06004"}, {"cs01004", "cs01004"}, {"CS01008", "CS01008"}, {"CS010041", "CS010041"}, {"", ""},
    };
    for (const auto& [code, cls] : cases)
        EXPECT_EQ(GetCSClass(QString::fromUtf8(code)), QString::fromUtf8(cls)) << code;
}

TEST_F(PageLoadingTest, FeeRatesComeFromTheTemplatesAndAMissingOneKeepsItsKind)
{
    grid::GridModel qf;
    qf.setCols(8);
    qf.setRows(4);
    // Column 3 holds the rate and column 7 tells which one it is: 1 fills management and 2 fills
    // profit. Two rows carry a 2, and the later one, 16%, wins over 15%.
    qf.setText(1, 3, QStringLiteral("25.6%"));
    qf.setText(1, 7, QStringLiteral("1"));
    qf.setText(2, 3, QStringLiteral("15%"));
    qf.setText(2, 7, QStringLiteral("2"));
    qf.setText(3, 3, QStringLiteral("16%"));
    qf.setText(3, 7, QStringLiteral("2"));
    savePage(qf, workFile(QStringLiteral("建筑工程.qf")));
    KindFeeRates rates;
    // Set beforehand for a kind that has no template in the folder, so the check below can tell
    // keeping a value from clearing it.
    rates.management[2] = QStringLiteral("旧");
    LoadKindFeeRates(work, rates);
    EXPECT_EQ(rates.management[0], QStringLiteral("25.6%"));
    EXPECT_EQ(rates.profit[0], QStringLiteral("16%"));
    EXPECT_EQ(rates.management[2], QStringLiteral("旧"));
    EXPECT_TRUE(rates.profit[1].isEmpty());
}

// A data kind that is no plain file name reads no page, even when such a file exists.
TEST_F(PageLoadingTest, ADataKindThatIsNoPlainFileNameReadsNoPage)
{
    // This is the file that ../FB leads to from the work folder, so a null page below means the
    // name was refused and not that the file was missing. The differing names tell which of the
    // two files was read.
    savePage(sheetPage({{kBill, QStringLiteral("A"), QStringLiteral("外面")}}), dir.filePath(QStringLiteral("Prj/1/FB")));
    savePage(sheetPage({{kBill, QStringLiteral("A"), QStringLiteral("里面")}}), workFile(QStringLiteral("FB")));
    PageCache pages(work, inputs.amountFormat);
    // Separators and drive forms of both Windows and Unix are refused on whichever platform the
    // test runs.
    for (const char* kind : {"../FB", "..", ".", "", "/etc/passwd", "PrintData/P_1", "sub\\FB", "C:FB"}) {
        EXPECT_FALSE(isPlainPageName(QString::fromUtf8(kind))) << kind;
        EXPECT_EQ(pages.page(QString::fromUtf8(kind)), nullptr) << kind;
    }
    const grid::GridModel* fb = pages.page(QStringLiteral("FB"));
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(fb->text(1, SheetColumns::Name), QStringLiteral("里面"));
    EXPECT_EQ(pages.page(QStringLiteral("FB")), fb);  // loaded once, shared
    // A plain name whose file does not exist gives a null page too, so callers have to check for
    // it.
    EXPECT_EQ(pages.page(QStringLiteral("CS")), nullptr);
}

// The combined page of a build is made from the sheet and the measure page the build already
// holds: the same rows as LoadFBCSFile reads from the files.
TEST_F(PageLoadingTest, TheBuildsCombinedPageIsTheOneLoadFBCSFileReads)
{
    savePage(sheetPage({{kBill, QStringLiteral("0101"), QStringLiteral("平整场地"), {{SheetColumns::Sequence, QStringLiteral("5")}}}}),
             workFile(QStringLiteral("FB")));
    savePage(sheetPage({{kBill, QStringLiteral("0117"), QStringLiteral("脚手架"),
                         {{SheetColumns::Unit, QStringLiteral("m2")}, {SheetColumns::Amount, QStringLiteral("10")}}}}),
             workFile(QStringLiteral("CS")));
    grid::GridModel fromFiles;
    LoadFBCSFile(work, QStringLiteral("FBCS"), fromFiles, QStringLiteral("0.00"));
    // Uses the same amount format as the direct load above; another one could change the text of
    // the total and the grids would differ.
    PageCache pages(work, QStringLiteral("0.00"));
    const grid::GridModel* combined = pages.page(QStringLiteral("FBCS"));
    ASSERT_NE(combined, nullptr);
    // Compares the whole grids, so a difference outside the cells checked elsewhere would show as
    // well.
    EXPECT_TRUE(*combined == fromFiles);
    EXPECT_EQ(combined->text(2, SheetColumns::Sequence), QStringLiteral("6"));
    // Heading and one bill: the measure and the total went into a page of their own, not into the
    // cached sheet.
    EXPECT_EQ(pages.page(QStringLiteral("FB"))->rows(), 2);  // the sheet itself stays as it is
}

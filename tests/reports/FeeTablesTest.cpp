/*
 * Runs the fee and summary table codes over small pages written to a work folder and compares the
 * printed cells as exact text. SetUp saves the pages; a test then changes fields of the shared
 * inputs and calls fill, which lays out a new table and dispatches by code. Inputs keep their
 * values between fills of one test, so a loop must set the fields its cases depend on before each
 * fill. The page cache is new in each fill, so a page saved or removed in between is noticed.
 * Closing total rows count as body rows.
 */
#include "ListTablesSupport.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"

#include <QFile>

using namespace reporttest;
namespace F = FeeColumns;

namespace {

// The mark goes to F::ColName, the remark that B13 uses both to choose rows and to number them. An
// empty argument still makes a cell, holding empty text.
Cells fee(const char* number, const char* name, const char* rate, const char* base, const char* amount,
          const char* mark)
{
    return {{F::Number, QString::fromUtf8(number)}, {F::Name, QString::fromUtf8(name)},
            {F::Rate, QString::fromUtf8(rate)},     {F::BaseText, QString::fromUtf8(base)},
            {F::Amount, QString::fromUtf8(amount)}, {F::ColName, QString::fromUtf8(mark)}};
}

// Several rows are near misses. "3.2" and "3.20" must be told apart as text, since B551 renames
// only the first. "G1 " and " G1" have their blank on different sides, and "g1" differs only in
// case. The blank row in the middle must not end the walk, as rows after it are listed.
grid::GridModel feePage()
{
    return cellPage(9, {
        fee("1", "直接费", "", "", "1000", ""),
        fee("2", "甲", "", "", "1", ""),
        fee("3", "安全文明施工费", "3%", "直接费", "30", "G1 "),
        fee("3.2", "暂估价", "", "", "50", "XG"),
        fee("", "", "", "", "", ""),
        fee("4", "税金", "9%", "", "97", "G2"),
        fee("3.20", "其他", "", "人工费", "5", " G1"),
        fee("5", "规费", "", "", "7", "g1"),
        fee("6", "排污费", "", "", "8", "G3"),
    });
}

// Print columns: number, name, base, remark, rate, amount.
const QStringList kColumns = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"),
                              QStringLiteral("8"), QStringLiteral("3"), QStringLiteral("5")};

}  // namespace

class FeeTablesTest : public ListTableTest {
protected:
    void SetUp() override
    {
        ListTableTest::SetUp();
        savePage(feePage(), workFile(QStringLiteral("FY")));
    }
};

// Which rows each fee table lists and how it names and numbers them.
TEST_F(FeeTablesTest, NameFormsAndNumberingPerCode)
{
    struct Case {
        const char* code;
        QStringList numbers, names;
    };
    // B57 lists all nine rows and numbers them 1 to 9; the other codes leave out 甲 and the blank
    // row and keep the page's own numbers. B5 extends the name: base and rate give "(直接费)×3%", a
    // rate without base leaves the brackets empty as in "()×9%", and a base without rate follows
    // bare, as in "其他  人工费".
    const Case cases[] = {
        {"FY", {"1", "3", "3.2", "4", "3.20", "5", "6"}, {"直接费", "安全文明施工费", "暂估价", "税金", "其他", "规费", "排污费"}},
        {"FY_2", {"1", "3", "3.2", "4", "3.20", "5", "6"}, {"直接费", "安全文明施工费", "暂估价", "税金", "其他", "规费", "排污费"}},
        {"B551", {"1", "3", "3.2", "4", "3.20", "5", "6"},
         {"直接费", "安全文明施工费", "  专业工程暂估价", "税金", "其他", "规费", "排污费"}},
        {"B57", {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
         {"直接费", "甲", "安全文明施工费", "暂估价", "", "税金", "其他", "规费", "排污费"}},
        {"B5", {"1", "3", "3.2", "4", "3.20", "5", "6"},
         {"直接费", "安全文明施工费  (直接费)×3%", "暂估价", "税金  ()×9%", "其他  人工费", "规费", "排污费"}},
    };
    for (const Case& c : cases) {
        const grid::GridModel t = fill(kColumns, QString::fromUtf8(c.code), QStringLiteral("FY"));
        EXPECT_EQ(column(t, 0), c.numbers) << c.code;
        EXPECT_EQ(column(t, 1), c.names) << c.code;
    }
    // B5's fixed columns: rate and amount.
    const grid::GridModel t = fill(kColumns, QStringLiteral("B5"), QStringLiteral("FY"));
    // Columns 2 and 3 are mapped to the base and the remark, so these values show that B5's own
    // cells win over the column map. Body row 2 is 安全文明施工费, because 甲 is not listed.
    EXPECT_EQ(body(t, 2, 2), QStringLiteral("3%"));
    EXPECT_EQ(body(t, 2, 3), QStringLiteral("30"));
}

// B13: a capital "G" anywhere in the remark lists the row; G1 and G2 (trailing blanks allowed)
// make the total. A tender bill of 2008 or 2013 fills columns 0 to 3 and has no total amount.
TEST_F(FeeTablesTest, StatutoryFeesSelectByRemarkAndRespectTheTenderLimit)
{
    struct Case {
        int spec, kind;
        QString total;
        QString rate;
    };
    // The total is 30 + 97 = 127 from "G1 " and "G2". The rows marked " G1" (5) and "G3" (8) are
    // listed but not added. Kind 1 alone does not empty the cells: with spec 0 the total and the
    // rate still show.
    const Case cases[] = {
        {2, 2, QStringLiteral("127.00"), QStringLiteral("3")},
        {0, 1, QStringLiteral("127.00"), QStringLiteral("3")},
        {2, 1, QString(), QString()},
        {1, 1, QString(), QString()},
    };
    for (const Case& c : cases) {
        inputs.billSpec = c.spec;
        inputs.budgetKind = c.kind;
        const grid::GridModel t = fill(kColumns, QStringLiteral("B13"), QStringLiteral("FY"));
        // The number is the remark without its first character: "G1 " gives "1 " with its blank,
        // "XG" gives "G" and " G1" gives "G1". The row marked "g1" is missing because the match is
        // case-sensitive.
        EXPECT_EQ(column(t, 0), (QStringList{"1 ", "G", "2", "G1", "3", ""})) << c.spec << "/" << c.kind;
        EXPECT_EQ(column(t, 1), (QStringList{"安全文明施工费", "暂估价", "税金", "其他", "排污费", ""}));
        // The total's label stands in column 2, which is why the name column of that row is empty
        // above.
        EXPECT_EQ(body(t, 6, 2), QStringLiteral("合 计"));
        EXPECT_EQ(body(t, 6, 5), c.total);
        // The page holds "3%"; B13 prints the rate without the percent sign.
        EXPECT_EQ(body(t, 1, 4), c.rate);
    }
}

TEST_F(FeeTablesTest, AHeadingOnlyPageGivesNoRowsButTheStatutoryTotal)
{
    savePage(cellPage(9, {}), workFile(QStringLiteral("FY")));
    EXPECT_EQ(bodyRows(fill(kColumns, QStringLiteral("FY"), QStringLiteral("FY"))), 0);
    // Spec 0 keeps the tender limit out of play; under it the total cell would be empty and not
    // 0.00.
    inputs.billSpec = 0;
    const grid::GridModel t = fill(kColumns, QStringLiteral("B13"), QStringLiteral("FY"));
    EXPECT_EQ(column(t, 5), QStringList{QStringLiteral("0.00")});
    EXPECT_EQ(bodyRows(fill(kColumns, QStringLiteral("FY"), QStringLiteral("FY3"))), 0);  // no page
}

// FY_T: the fee classes that carry work, their cost and cost per square metre; a missing TotalFY
// gives no rows; a total that is no number reads 0.
TEST_F(FeeTablesTest, FeeClassSummaryWithAndWithoutArea)
{
    namespace T = TotalFYColumns;
    // 装饰工程 has a name but no cost and must not be listed. 安装工程 has a measure cost, which is enough
    // to list it even though its total is no number.
    savePage(cellPage(T::Count,
                      {
                          {{T::ClassName, QStringLiteral("装饰工程")}},
                          {{T::ClassName, QStringLiteral("安装工程")}, {T::MeasureCost, QStringLiteral("50")},
                           {T::TotalCost, QStringLiteral("无")}},
                      }),
             workFile(QStringLiteral("TotalFY")));
    {
        // cellPage leaves row 0 blank as a heading, but FY_T reads this page from row 0 on. The
        // first fee class is therefore written there afterwards; a walk starting at row 1 would
        // lose 建筑工程.
        grid::GridModel page = loadGrid(workFile(QStringLiteral("TotalFY")));
        page.setText(0, T::ClassName, QStringLiteral("建筑工程"));
        page.setText(0, T::DirectCost, QStringLiteral("1000"));
        page.setText(0, T::TotalCost, QStringLiteral("1234.5"));
        savePage(page, workFile(QStringLiteral("TotalFY")));
    }
    // No print column has a source, so the four columns are filled by FY_T itself.
    const QStringList cols = {QString(), QString(), QString(), QString()};
    inputs.buildingArea = 100;
    grid::GridModel t = fill(cols, QStringLiteral("FY_T"), QStringLiteral("FY"));
    EXPECT_EQ(column(t, 0), (QStringList{"1", "2", ""}));
    EXPECT_EQ(column(t, 1), (QStringList{"建筑工程", "安装工程", "合 计"}));
    EXPECT_EQ(column(t, 2), (QStringList{"1234.50", "0.00", "1234.50"}));
    // 1234.5 / 100 = 12.345, which prints as 12.35.
    EXPECT_EQ(column(t, 3), (QStringList{"12.35", "0.00", "12.35"}));

    // Area 0 cannot be divided by, so the last column stays empty, in the total row too. The
    // format "0" turns 1234.5 into 1235.
    inputs.buildingArea = 0;
    inputs.amountFormat = QStringLiteral("0");
    t = fill(cols, QStringLiteral("FY_T"), QStringLiteral("FY"));
    EXPECT_EQ(column(t, 2), (QStringList{"1235", "0", "1235"}));
    EXPECT_EQ(column(t, 3), (QStringList{"", "", ""}));

    QFile::remove(workFile(QStringLiteral("TotalFY")));
    t = fill(cols, QStringLiteral("FY_T"), QStringLiteral("FY"));
    EXPECT_EQ(bodyRows(t), 0);
}

// ---- The project and single-works summaries ----

namespace {

// An entry holds the name, the amount and the text of column 4. If the last one is left out, its
// array element is a null pointer, which QString::fromUtf8 turns into an empty string. Column 5
// holds "7" in each row, a text that cannot be mistaken for an amount.
grid::GridModel summaryPage(std::initializer_list<std::array<const char*, 3>> entries)
{
    std::vector<Cells> rows;
    for (const auto& e : entries)
        rows.push_back({{1, QString::fromUtf8(e[0])}, {2, QString::fromUtf8(e[1])}, {4, QString::fromUtf8(e[2])},
                        {5, QStringLiteral("7")}});
    grid::GridModel page = cellPage(15, rows);
    page.setText(0, 0, QStringLiteral("序号"));
    page.setText(0, 1, QStringLiteral("单项工程"));
    page.setText(0, 2, QStringLiteral("金额"));
    return page;
}

}  // namespace

// The summary tables find their pages through two paths in inputs and not through the kind passed
// to fill, so "FY" in these tests selects no page saved here.
class SummaryTablesTest : public ListTableTest {
protected:
    void SetUp() override
    {
        ListTableTest::SetUp();
        project = dir.filePath(QStringLiteral("XMFY"));
        single = dir.filePath(QStringLiteral("一号楼/DXFY"));
        // The folder must exist before a page can be written into it.
        QDir().mkpath(dir.filePath(QStringLiteral("一号楼")));
        savePage(summaryPage({{"一号楼", "1000", "100"}, {"二号楼", "500.5", "50"}}), project);
        savePage(summaryPage({{"土建", "800"}}), single);
        inputs.projectSummaryPath = project;
        inputs.singleWorksSummaryPath = single;
    }
    QString project, single;
};

// Columns per edition: the fixed three of 2003, the report's columns otherwise, with the
// difference column of B31 and B41 and the sums of every column from 3 on.
TEST_F(SummaryTablesTest, ColumnsPerEditionAndTheDifferenceColumns)
{
    // Source 2 is mapped twice, so column 3 shows the plain amount unless the code replaces it
    // with a difference.
    const QStringList cols = {QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"),
                              QStringLiteral("4")};
    struct Case {
        const char* code;
        int spec;
        QStringList col3;
        QStringList col4;
    };
    // B31 takes column 4 from the amount: 1000 - 100 = 900 and 500.5 - 50 = 450.5, together
    // 1350.50. With spec 0, B3 and B31 leave the mapped columns 3 and 4 empty, while B51 follows
    // the column map even then.
    const Case cases[] = {
        {"B3", 0, {"", "", ""}, {"", "", ""}},
        {"B31", 0, {"", "", ""}, {"", "", ""}},
        {"B3", 2, {"1000", "500.5", "1500.50"}, {"100", "50", "150.00"}},
        {"B31", 2, {"900", "450.5", "1350.50"}, {"100", "50", "150.00"}},
        {"B31", 1, {"900", "450.5", "1350.50"}, {"100", "50", "150.00"}},
        {"B51", 0, {"1000", "500.5", "1500.50"}, {"100", "50", "150.00"}},
    };
    for (const Case& c : cases) {
        inputs.billSpec = c.spec;
        const grid::GridModel t = fill(cols, QString::fromUtf8(c.code), QStringLiteral("FY"));
        EXPECT_EQ(column(t, 0), (QStringList{"1", "2", ""})) << c.code << c.spec;
        EXPECT_EQ(column(t, 1), (QStringList{"一号楼", "二号楼", "合 计"})) << c.code << c.spec;
        EXPECT_EQ(column(t, 2), (QStringList{"1000", "500.5", "1500.50"})) << c.code << c.spec;
        EXPECT_EQ(column(t, 3), c.col3) << c.code << c.spec;
        EXPECT_EQ(column(t, 4), c.col4) << c.code << c.spec;
    }
}

// Print column 2 shows source 5, the "7", but the closing row adds source 2, so it reads 800.00.
TEST_F(SummaryTablesTest, TheAmountTotalSumsTheFileAmountWhateverPrintColumnTwoShows)
{
    const grid::GridModel t = fill({QString(), QStringLiteral("1"), QStringLiteral("5")}, QStringLiteral("B52"),
                                   QStringLiteral("FY"));
    EXPECT_EQ(column(t, 1), (QStringList{"土建", "合 计"}));
    EXPECT_EQ(column(t, 2), (QStringList{"7", "800.00"}));
}

// A cleared path or a removed file gives no rows, not even a total. A page that exists with only
// its heading still gets the total row, with 0.00.
TEST_F(SummaryTablesTest, EmptyOrVanishedPathsAndHeadingOnlyPages)
{
    const QStringList cols = {QString(), QStringLiteral("1"), QStringLiteral("2")};
    inputs.singleWorksSummaryPath.clear();
    EXPECT_EQ(bodyRows(fill(cols, QStringLiteral("B4"), QStringLiteral("FY"))), 0);
    QFile::remove(project);
    EXPECT_EQ(bodyRows(fill(cols, QStringLiteral("B3"), QStringLiteral("FY"))), 0);
    savePage(summaryPage({}), project);
    const grid::GridModel t = fill(cols, QStringLiteral("B51"), QStringLiteral("FY"));
    EXPECT_EQ(column(t, 1), QStringList{QStringLiteral("合 计")});
    EXPECT_EQ(column(t, 2), QStringList{QStringLiteral("0.00")});
}

// A report-column table wider than the summary page is refused before any row, naming the table.
TEST_F(SummaryTablesTest, ATableWiderThanTheSummaryPageIsRefused)
{
    QStringList cols;
    // Sixteen print columns stand against the fifteen of summaryPage.
    for (int c = 0; c < 16; ++c)
        cols << QString::number(c);
    inputs.billSpec = 2;
    try {
        fill(cols, QStringLiteral("B41"), QStringLiteral("FY"));
        // If fill did not throw, the catch block would not run and the test would pass without
        // this line.
        ADD_FAILURE() << "no failure";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("B41"))) << e.description().toStdString();
    }
    // The fixed columns of 2003 read no column definitions.
    inputs.billSpec = 0;
    // B41 reads the single-works page: 土建 and the total row make two.
    EXPECT_EQ(bodyRows(fill(cols, QStringLiteral("B41"), QStringLiteral("FY"))), 2);
}

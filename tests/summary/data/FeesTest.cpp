/*
 * Checks the rate parser alone and the fee collector inside a whole SummaryCollection run over one
 * unit work. The tests put pages in place with setPage(), call build() and query the connection of
 * the run it returns, so the run has to be kept until the last query. In bill mode FY fills
 * h_ProjectCharge and FY_HZ fills h_ProjectCharge08; in norm mode TotalFY decides which of the
 * FY<n> pages fill h_ProjectCharge. Complaints about pages are read from the message boxes the
 * fixture records.
 */
#include "SummaryFixture.h"

#include "summary/data/Fees.h"

using namespace summarytest;

namespace {

using Rows = std::vector<std::vector<const char16_t*>>;

// The first firstRow rows are fixed and stay blank, and the given rows follow. TotalFY is built
// with firstRow 0, as its very first row already counts as data. Cells beyond a short row stay
// empty, so a row may be given with fewer cells than cols.
grid::GridModel page(int cols, const Rows& rows, int firstRow = 1)
{
    grid::GridModel g;
    g.setCols(cols);
    g.setRows(firstRow + int(rows.size()));
    g.setFixedRows(firstRow);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            g.setText(firstRow + int(r), int(c), QString::fromUtf16(rows[r][c]));
    return g;
}

// With a percent sign the number stands as it is; without one it is a fraction and is multiplied
// by 100. So "5%" and "0.05" are both 5, while "1" is 100, not 1.
TEST(FeeRates, PercentTextsAndPlainNumbers)
{
    const struct {
        const char* cell;
        double percent;
    } cases[] = {{"5%", 5}, {"0.05", 5}, {"", 0}, {"3.5 %", 3.5}, {"abc", 0}, {"1", 100}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(summary::feeRatePercent(QString::fromLatin1(c.cell)), c.percent) << c.cell;
}

// The fee collector inside a run of one unit work, so that its notes reach the end message.
class Fees : public SummaryFixture {
public:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        if (IsSkipped())
            return;
        addRow(1, QStringLiteral("办公楼"), QString(), 0);
        // The second row added, so the run's tables know this unit work by the ID 2.
        work = addRow(3, QStringLiteral("土建"), project, 1);
    }
    std::unique_ptr<summary::SummaryCollection> build(summary::CollectMode mode)
    {
        auto run = std::make_unique<summary::SummaryCollection>(source(work, mode));
        // EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a
        // function that returns one.
        EXPECT_EQ(run->InitSummaryDb(), summary::BuildResult::Built);
        return run;
    }
    QString work;
};

// By column from 0: 1 is Code, 2 Title, 3 the rate, 4 strRate, 5 Result, 6 CalcExpress, 7 CorpID
// and 8 Remark, which bill mode trims to GF01. strRate takes the text of column 4, not the rate
// itself.
const Rows kFeeSheet = {{u"", u"1", u"直接费", u"", u"分部分项", u"1000.50", u"F1", u"", u" GF01 "},
                        {u"", u"2", u"", u"", u"", u"99", u"", u"", u""},  // no name: skipped
                        {u"", u"3", u"规费", u"5%", u"直接费", u"50.03", u"F1*5%", u"7", u""},
                        {u"", u"4", u"税金", u"0.0348", u"", u"36.56", u"", u"", u""}};

TEST_F(Fees, BillModeFeeSheetAndCostSummary)
{
    setPage(work, UnitWorkFiles::FY, page(9, kFeeSheet));
    setPage(work, UnitWorkFiles::FY_HZ, page(5, {{u"", u"1", u"分部分项工程", u"1000.5", u"20"}, {u"", u"2.1", u"安全文明", u"5", u"-"},
                                                  {u"", u"", u"", u"7", u""}}));
    setPage(work, UnitWorkFiles::TotalFY, page(28, {{u"", u"", u"", u"建筑", u"100"}}));  // not read in bill mode
    auto run = build(summary::CollectMode::Bill);
    // The rate cell ends up in dRate as a percentage: 5% as 5, and 0.0348 as 3.48.
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT dtTreeID, CorpID, Title, CalcExpress, strRate, TitlePrint, Remark, Code,"
                                                       " dRate, Result, dResultExpress, dResultBL, strDEZY, tjKind FROM h_ProjectCharge ORDER BY ID")),
              (QStringList{QStringLiteral("2|0|直接费|F1|分部分项| |GF01|1|0|1000.5|1000.5|0||0"),
                           QStringLiteral("2|7|规费|F1*5%|直接费| ||3|5|50.03|50.03|0||0"),
                           QStringLiteral("2|0|税金||| ||4|3.48|36.56|36.56|0||0")}));
    // The "-" in the last column is no number and is stored as 0; the third row has no name and is
    // left out.
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT Code, Title, Result, ZgResult, Remark FROM h_ProjectCharge08 ORDER BY ID")),
              (QStringList{QStringLiteral("1|分部分项工程|1000.5|20| "), QStringLiteral("2.1|安全文明|5|0| ")}));
}

// Row n of TotalFY, counted from 0, belongs to page FY<n>. With a single class in use the fee rows
// carry no class: tjKind 0, no name, dResultBL 0. With several, tjKind is n, strDEZY the class
// name from column 3 and dResultBL the amount from column 27. The classes in use are what counts,
// not the pages found: with FY1 missing, the rows of FY3 still carry 3 and 装饰工程.
TEST_F(Fees, NormModeFeeClassesInUse)
{
    const Rows classes = {{u"", u"", u"", u"总计", u"0"},
                          {u"", u"", u"", u"建筑工程", u"1200"},
                          {u"", u"", u"", u"未用", u"0"},
                          {u"", u"", u"", u"装饰工程", u"300"}};
    const struct {
        const char* name;
        std::vector<int> used;   // rows whose first fee base is above 0
        std::vector<int> pages;  // FY<n> present
        QStringList rows;        // Title|tjKind|strDEZY|dResultBL|Remark
        QStringList told;        // pages named at the end
    } cases[] = {
        {"none", {}, {1}, {}, {}},
        {"one", {1}, {1, 2}, {QStringLiteral("直接费|0||0| "), QStringLiteral("规费|0||0| "), QStringLiteral("税金|0||0| ")}, {}},
        {"several",
         {1, 3},
         {1, 3},
         {QStringLiteral("直接费|1|建筑工程|8800.5| "), QStringLiteral("规费|1|建筑工程|8800.5| "), QStringLiteral("税金|1|建筑工程|8800.5| "),
          QStringLiteral("直接费|3|装饰工程|8800.5| "), QStringLiteral("规费|3|装饰工程|8800.5| "), QStringLiteral("税金|3|装饰工程|8800.5| ")},
         {}},
        {"several, one page missing",
         {1, 3},
         {3},
         {QStringLiteral("直接费|3|装饰工程|8800.5| "), QStringLiteral("规费|3|装饰工程|8800.5| "), QStringLiteral("税金|3|装饰工程|8800.5| ")},
         {QStringLiteral("FY1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pages left by the case before would count as present; FY1 from "several" would hide the
        // page missing in the last case.
        QDir(pagesOf(work)).removeRecursively();
        grid::GridModel total = page(28, classes, 0);
        for (int r = 0; r < total.rows(); ++r) {
            const bool used = std::find(c.used.begin(), c.used.end(), r) != c.used.end();
            // This overwrites the 1200 and 300 given in classes, so only the used list decides
            // which classes are in use.
            total.setText(r, 4, used ? QStringLiteral("100") : QStringLiteral("0"));
            total.setText(r, 27, QStringLiteral("8800.50"));
        }
        setPage(work, UnitWorkFiles::TotalFY, total);
        for (int n : c.pages)
            setPage(work, UnitWorkFiles::FYn(n), page(9, kFeeSheet));
        boxes.clear();
        auto run = build(summary::CollectMode::Norm);
        EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT Title, tjKind, strDEZY, dResultBL, Remark FROM h_ProjectCharge ORDER BY ID")),
                  c.rows);
        if (c.told.isEmpty()) {
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
        } else {
            ASSERT_EQ(boxes.texts().size(), 1);
            for (const QString& p : c.told)
                EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("土建  ") + p + QStringLiteral(": "))) << boxes.lastText().toStdString();
            EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT IsChange FROM h_ProjectOrg WHERE ID=2")), QStringList{QStringLiteral("0")})
                << "a missing fee sheet is told, the work is not collected again and again";
        }
    }
}

// Ten columns do not reach column 27, so the page is refused as a whole and FY0 is not read
// although it is there. The run itself still ends as Built, which build() checks.
TEST_F(Fees, ATotalPageWithoutTheColumnsReadAddsNoFeeSheetsAndIsNamed)
{
    setPage(work, UnitWorkFiles::TotalFY, page(10, {{u"", u"", u"", u"建筑", u"100"}}, 0));
    setPage(work, UnitWorkFiles::FYn(0), page(9, kFeeSheet));
    auto run = build(summary::CollectMode::Norm);
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT COUNT(*) FROM h_ProjectCharge")), QStringList{QStringLiteral("0")});
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("土建  TotalFY: ")));
}

}  // namespace

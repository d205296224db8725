/*
 * Checks how fee rows travel between the FY_FY table and a grid, and how that grid is checked,
 * calculated, typed into, renumbered and pasted. The FeeFileSheetTest cases set up or read records
 * by plain SQL, so a load or save is not checked only by its own counterpart. The other cases need
 * no database: they fill a GridModel, call the fees functions and compare cells, messages or
 * return values.
 */
#include "FeeFileTestSupport.h"

#include "editor/fees/FeeFileSheet.h"
#include "foundation/AppError.h"

using namespace feefiletest;

namespace {

class FeeFileSheetTest : public FeeFileFixture {
protected:
    void SetUp() override
    {
        FeeFileFixture::SetUp();
        // A skip raised in the base SetUp leaves only that function, so the flag is tested here
        // before normConn, which may not be open, is used.
        if (IsSkipped())
            return;
        normConn.execute(QStringLiteral("DELETE FROM FY_FY WHERE AreaCode='T1'"));
    }

    // Takes seven values in the order of the column list. Going round WriteSystemSheet lets a test
    // store a null base or a text with no closing blank.
    void store(const QVariantList& row)
    {
        normConn.execute(QStringLiteral(
                             "INSERT INTO FY_FY (Code, Name, CostRate, Description, Base, FLCode, ColName, AreaCode) "
                             "VALUES (?,?,?,?,?,?,?,'T1')"),
                         row);
    }
    // The field is spliced into the SQL because a column name cannot be a bound value, so pass
    // only fixed names.
    QStringList storedColumn(const QString& field)
    {
        QStringList out;
        db::Recordset r = normConn.query(QStringLiteral("SELECT %1 FROM FY_FY WHERE AreaCode='T1' ORDER BY Code").arg(field));
        for (; !r.eof(); r.moveNext())
            out << r.text(0);
        return out;
    }
    grid::GridModel g;
};

TEST_F(FeeFileSheetTest, EveryStoredFieldFormLoadsAsTheGridShowsIt)
{
    // The base decides how a rate looks: 3.41 with base A shows as 3.41%, 500 with a blank base
    // stays 500. A rate of 0 shows as an empty cell.
    store({1, QStringLiteral("管理费 "), 3.41, QStringLiteral("说明 "), QStringLiteral("A "), 1, QStringLiteral("GL ")});
    store({2, QStringLiteral("暂列"), 500, QString(), QStringLiteral(" "), QVariant(), QVariant()});
    store({3, QStringLiteral("零"), 0, QStringLiteral("x"), QStringLiteral("1+2"), 0, QStringLiteral("")});
    store({4, QVariant(), 2.5, QVariant(), QVariant(), 4, QStringLiteral("N")});
    fees::RefreshTableHead(g);
    ASSERT_TRUE(fees::LoadSystemSheet(normConn, QStringLiteral("FY_FY"), QStringLiteral("T1"), g));
    EXPECT_EQ(column(g, C::Seq), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(g, C::Name), (QStringList{"管理费 ", "暂列", "零", ""}));
    EXPECT_EQ(column(g, C::Rate), (QStringList{"3.41%", "500", "", "2.5%"}));  // a null base reads as a formula
    // A stored single blank loads as an empty cell, while a null loads as a single blank. Other
    // bases lose their closing blank, though names keep theirs.
    EXPECT_EQ(column(g, C::Base), (QStringList{"A", "", "1+2", " "}));
    EXPECT_EQ(column(g, C::FLCode), (QStringList{"1", "", "0", "4"}));
    EXPECT_EQ(column(g, C::Amount), (QStringList{"", "", "", ""}));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(FeeFileSheetTest, ALoadThatFailsSaysSoAndKeepsTheSheetOrTheRowsRead)
{
    fillRows(g, {{"旧"}});
    EXPECT_FALSE(fees::LoadSystemSheet(normConn, QStringLiteral("FY_NONE"), QStringLiteral("T1"), g));
    EXPECT_EQ(column(g, C::Name), QStringList{"旧"});
    store({1, QStringLiteral("一"), 1, QString(), QStringLiteral("A"), 0, QString()});
    store({2, QStringLiteral("坏"), QVariant(), QString(), QStringLiteral("A"), 0, QString()});
    EXPECT_FALSE(fees::LoadSystemSheet(normConn, QStringLiteral("FY_FY"), QStringLiteral("T1"), g));
    EXPECT_EQ(boxes.texts(), (QStringList{"无法正常加载费用项！", "无法正常加载费用项！"}));
    EXPECT_EQ(boxes.requests().last().caption, ui::kProductTitle);
    EXPECT_EQ(column(g, C::Name), QStringList{"一"});  // the rows read before the bad record
}

TEST_F(FeeFileSheetTest, SavedTextsEndWithOneBlankAndSurviveALoadAndASecondSave)
{
    fillRows(g, {{"费", "3.41%", "A"}, {"定额", "500", ""}, {"空", "", "1+2"}});
    // A base holding just a blank is stored as one blank, not two.
    g.setText(2, C::Base, QStringLiteral(" "));
    g.setText(1, C::FLCode, QStringLiteral("3"));
    fees::WriteSystemSheet(normConn, QStringLiteral("FY_FY"), QStringLiteral("T1"), g);
    EXPECT_EQ(storedColumn(QStringLiteral("Name")), (QStringList{"费 ", "定额 ", "空 "}));
    // The percent sign is not stored. Loading works it out again from the base, so a rate is only
    // read correctly beside its own base.
    EXPECT_EQ(storedColumn(QStringLiteral("CostRate")), (QStringList{"3.41", "500", "0"}));
    EXPECT_EQ(storedColumn(QStringLiteral("Base")), (QStringList{"A ", " ", "1+2 "}));
    EXPECT_EQ(storedColumn(QStringLiteral("Description")), (QStringList{" ", " ", " "}));
    EXPECT_EQ(storedColumn(QStringLiteral("FLCode")), (QStringList{"3", "0", "0"}));

    grid::GridModel back;
    fees::RefreshTableHead(back);
    ASSERT_TRUE(fees::LoadSystemSheet(normConn, QStringLiteral("FY_FY"), QStringLiteral("T1"), back));
    EXPECT_EQ(column(back, C::Rate), (QStringList{"3.41%", "500", ""}));
    EXPECT_EQ(column(back, C::Base), (QStringList{"A", "", "1+2"}));
    // The loaded names still carry their closing blank, so a writer that simply added one would
    // store two here.
    fees::WriteSystemSheet(normConn, QStringLiteral("FY_FY"), QStringLiteral("T1"), back);
    EXPECT_EQ(storedColumn(QStringLiteral("Name")), (QStringList{"费 ", "定额 ", "空 "}));
}

TEST_F(FeeFileSheetTest, FewerOrMoreRowsThanStoredDeleteOrAddRecordsOfThatRegionOnly)
{
    const int others = storedCount(normConn, QStringLiteral("FY_FY"), QStringLiteral("JN"));
    for (int i = 1; i <= 7; ++i)
        store({i, QStringLiteral("r%1").arg(i), 0, QString(), QStringLiteral("A"), 0, QString()});
    // Five rows over seven records, so codes 6 and 7 must go. The second save puts seven rows over
    // five records and must add them again.
    fillRows(g, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
    fees::WriteSystemSheet(normConn, QStringLiteral("FY_FY"), QStringLiteral("T1"), g);
    EXPECT_EQ(storedColumn(QStringLiteral("Name")), (QStringList{"a ", "b ", "c ", "d ", "e "}));
    fillRows(g, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}});
    fees::WriteSystemSheet(normConn, QStringLiteral("FY_FY"), QStringLiteral("T1"), g);
    EXPECT_EQ(storedColumn(QStringLiteral("Code")), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(storedCount(normConn, QStringLiteral("FY_FY"), QStringLiteral("JN")), others);
}

TEST_F(FeeFileSheetTest, ASaveTheDatabaseRefusesLeavesTheTableAsItWas)
{
    for (int i = 1; i <= 3; ++i)
        store({i, QStringLiteral("r%1").arg(i), 0, QString(), QStringLiteral("A"), 0, QString()});
    // The trigger aborts on code 5 only, so the save may fail with part of its work done. Finding
    // r1 to r3 afterwards shows that changes to the existing records were undone too.
    normConn.execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON FY_FY WHEN NEW.Code = 5 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    fillRows(g, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
    EXPECT_THROW(fees::WriteSystemSheet(normConn, QStringLiteral("FY_FY"), QStringLiteral("T1"), g), std::exception);
    EXPECT_EQ(storedColumn(QStringLiteral("Name")), (QStringList{"r1", "r2", "r3"}));
    // A level above 0 would mean the failed save left its transaction open on a connection that
    // others go on using.
    EXPECT_EQ(normConn.transactionLevel(), 0);
}

TEST(FeeFileCheck, EachCheckStopsAtTheFirstFailingRowWithItsMessage)
{
    struct Case {
        std::vector<Row> rows;
        const char* message;
    };
    // An empty message means the sheet passes. In the second case row 2 has no name and a base
    // naming row 9 of three, and row 3 names row 9 too, yet only the missing name is reported. The
    // last base has 21 operands, one over the limit.
    const std::vector<Case> cases = {
        {{{"a", "", "A"}, {"b", "", "1"}}, ""},
        {{{"a"}, {"", "", "1+9"}, {"c", "", "1+2+9"}}, "第2项的费用名称不能为空!"},
        {{{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}, {"g"}, {"h", "", "1+2+9"}}, "第8项的费用基数有误!"},
        {{{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}, {"g"}, {"h", "", "1+...+8"}}, ""},
        {{{"a", "", "(1+2)"}, {"b", "", "A"}, {"c", "", "%"}}, ""},
        {{{"a", "", "1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20+21"}}, "第1项的费用基数超过20项，无法检查!"},
    };
    for (const Case& c : cases) {
        grid::GridModel g;
        fillRows(g, c.rows);
        EXPECT_EQ(fees::CheckFeeSheet(g), QString::fromUtf8(c.message)) << c.message;
    }
}

TEST(FeeFileTrial, LetterBasesRatesAndTypedAmountsGiveTheAmountsInColumnFive)
{
    grid::GridModel g;
    // Row 1 takes its typed 1000 through the letter base, row 2 is 10% of that, and row 3 has a
    // blank base, so its rate of 500 is the amount itself. Row 5 adds them up to 1600.
    fillRows(g, {{"直接费", "", "A", "1000"}, {"管理费", "10%", "1"}, {"暂列", "500", " "}, {"空", "", "%"},
                 {"合计", "", "1+2+3"}});
    const fees::TrialResult r = fees::CaleFY(g);
    EXPECT_TRUE(r.run.ok);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(column(g, C::Amount), (QStringList{"1000.00", "100.00", "500.00", "", "1600.00"}));
}

TEST(FeeFileTrial, ASheetTheEngineRejectsIsNamedByItsRowAndTheAmountsAreStillWritten)
{
    grid::GridModel g;
    fillRows(g, {{"a", "", "A", "10"}, {"b", "", "1+(2"}});
    const fees::TrialResult r = fees::CaleFY(g);
    EXPECT_FALSE(r.run.ok);
    EXPECT_EQ(r.message, QStringLiteral("第2项的计算基数无法计算，请检查！"));
    EXPECT_EQ(column(g, C::Amount), (QStringList{"10.00", ""}));
}

TEST(FeeFileTrial, MoreThanFifteenBlankRowsWithoutTheirOwnBaseGetAClearMessage)
{
    std::vector<Row> rows(16, Row{"x", "1", " "});
    grid::GridModel g;
    fillRows(g, rows);
    const fees::TrialResult r = fees::CaleFY(g);
    EXPECT_EQ(r.message, QStringLiteral("计算基数为空的费用项超过15项（第16项），无法试算！"));
    // A sixteenth blank row whose description gives its base needs no typed amount.
    g.setText(16, C::Text, QStringLiteral("200"));
    EXPECT_TRUE(fees::CaleFY(g).message.isEmpty());
    EXPECT_EQ(g.text(16, C::Amount), QStringLiteral("200.00"));
}

TEST(FeeFileTyping, RateAndBaseCellsAreNormalisedAsTyped)
{
    grid::GridModel g;
    // The rows differ in base because that decides the rate: a typed 3 becomes 3% beside the
    // letter in row 1 and stays 3 beside the empty base in row 2.
    fillRows(g, {{"a", "", "A"}, {"b", "", ""}, {"c", "", " "}});
    struct Case {
        int row, col;
        const char* typed;
        const char* cell;
    };
    // Zero has two outcomes in row 1: 0 becomes 0%, while 0.0 clears the cell, as abc does.
    const Case cases[] = {
        {1, C::Rate, "3", "3%"},     {2, C::Rate, "3", "3"},       {3, C::Rate, "5.50", "5.5"},
        {1, C::Rate, "0", "0%"},     {1, C::Rate, "3%", "3%"},     {1, C::Rate, "", ""},
        {1, C::Rate, "abc", ""},     {1, C::Rate, "0.0", ""},      {1, C::Base, "b", "B"},
        {1, C::Base, "1+2", "1+2"},  {1, C::Base, "(1+2)x", "(1+2)X"}, {1, C::Name, "abc", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fees::NormalisedCell(g, c.row, c.col, QString::fromUtf8(c.typed)), QString::fromUtf8(c.cell))
            << c.row << " " << c.col << " " << c.typed;
}

TEST(FeeFileTyping, OnlyLetterEmptyAndBracketBasesTakeATypedValue)
{
    grid::GridModel g;
    fillRows(g, {{"a", "", "A"}, {"b", "", "1+2"}, {"c", "", " "}, {"d", "", "(1+2)"}, {"e", "", "3"}});
    EXPECT_EQ(fees::CanInputPriceRow(g, 1, 1), 1);
    EXPECT_EQ(fees::CanInputPriceRow(g, 2, 1), 4);
    EXPECT_EQ(fees::CanInputPriceRow(g, 3, 2), 1);
    EXPECT_EQ(fees::CanInputPriceRow(g, 5, 1), 0);
    EXPECT_EQ(fees::CanInputPriceRow(g, 5, 2), 4);
}

TEST(FeeFileRows, InsertingAndDeletingRenumberTheRowsAndShiftTheirReferences)
{
    grid::GridModel g;
    fillRows(g, {{"a", "", "A"}, {"b", "", "B"}, {"c", "", "C"}, {"d", "", "1+2+3"}, {"e", "", "2X1.05"}});
    // References from the insertion point on go up by one, so 1+2+3 becomes 1+3+4. In 2X1.05 the 2
    // is a row and moves, while the 1.05 after the X is a factor and stays.
    fees::InsertFeeRow(g, 2);
    EXPECT_EQ(column(g, C::Seq), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(g.text(5, C::Base), QStringLiteral("1+3+4"));
    EXPECT_EQ(g.text(6, C::Base), QStringLiteral("3X1.05"));
    EXPECT_EQ(g.text(2, C::Name), QString());

    grid::GridModel d;
    fillRows(d, {{"a", "", "A"}, {"b", "", "B"}, {"c", "", "C"}, {"d", "", "1+2+3"}, {"e", "", "(1+2)"}});
    // A reference to the deleted row goes down by one like the later ones, so 1+2+3 becomes 1+1+2.
    fees::DeleteFeeRow(d, 2);
    EXPECT_EQ(column(d, C::Seq), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(d.text(3, C::Base), QStringLiteral("1+1+2"));
    EXPECT_EQ(d.text(4, C::Base), QStringLiteral("(1+2)"));  // a bracketed base is left alone

    grid::GridModel r;
    fillRows(r, {{"a", "", "A"}, {"b", "", "1+...+5"}});
    // Both ends of the range move, and the dots between them stay as typed.
    fees::InsertFeeRow(r, 1);
    EXPECT_EQ(r.text(3, C::Base), QStringLiteral("2+...+6"));
}

TEST(FeeFileRows, ABaseOfMoreThanTwentyOperandsRefusesTheInsertionAndChangesNothing)
{
    grid::GridModel g;
    // The second base has 21 operands, one over the limit. The error counts rows as they would
    // stand after the insertion, so this base in row 2 is reported as row 3.
    fillRows(g, {{"a", "", "A"}, {"b", "", "1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1"}});
    const grid::GridModel before = g;
    try {
        fees::InsertFeeRow(g, 1);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(errorDescription(e), QStringLiteral("第3项的费用基数超过20项，无法调整行号！"));
    }
    EXPECT_TRUE(g == before);
}

TEST(FeeFileRows, PastingGivesTheGridExactlyTheCopiedRowsAndKeepsOldAmounts)
{
    grid::GridModel from;
    fillRows(from, {{"a", "3%", "A"}, {"b", "500", " "}});
    from.setText(1, C::FLCode, QStringLiteral("7"));
    from.setText(2, C::ColName, QStringLiteral("ZJ"));
    const auto copied = fees::CopyFeeRows(from);
    grid::GridModel to;
    // One row more than is copied, so pasting must shorten the grid. The 12.00 stays in row 1
    // under its new fee, since the copied row's empty amount does not overwrite it.
    fillRows(to, {{"x", "", "", "12.00"}, {"y"}, {"z"}});
    fees::PasteFeeRows(to, copied);
    EXPECT_EQ(fees::FeeRowCount(to), 2);
    EXPECT_EQ(column(to, C::Name), (QStringList{"a", "b"}));
    EXPECT_EQ(column(to, C::Rate), (QStringList{"3%", "500"}));
    EXPECT_EQ(column(to, C::Base), (QStringList{"A", " "}));
    EXPECT_EQ(column(to, C::FLCode), (QStringList{"7", "0"}));
    EXPECT_EQ(column(to, C::ColName), (QStringList{"", "ZJ"}));
    EXPECT_EQ(column(to, C::Amount), (QStringList{"12.00", ""}));
}

TEST(FeeFileTables, TheTableFollowsThePricingModeAndKind)
{
    EXPECT_EQ(fees::FeeTableName(1, 1), QStringLiteral("FY_FY"));
    EXPECT_EQ(fees::FeeTableName(1, 3), QStringLiteral("FY_BFY"));
    EXPECT_EQ(fees::FeeTableName(2, 2), QStringLiteral("FY_2"));
    EXPECT_EQ(fees::FeeTableName(0, 5), QStringLiteral("FY_5"));
}

}  // namespace

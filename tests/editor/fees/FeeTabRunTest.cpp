// The fee tab's calculation run: rate rules, letters per mode, typed amounts, pages and posting.
#include "FeeTabTestSupport.h"

#include <QFileInfo>

#include "platform/ui/RecordingResponder.h"

namespace {

using namespace feetabtest;
using fees::FeeLetters;
using fees::LetterInputs;

// Indexes into the array of letter values, A = 0 to T = 19. The names must stay in alphabetical
// order without gaps, because the index picks the letter's value and is also turned back into a
// character for failure messages.
enum { A = 0, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T };

struct RateCase {
    const char* rate;
    const char* formula;
    const char* kind;
    double expected;
    // Expected value of the flag that ReadFeeGridRow sets when the row has no usable formula.
    bool withoutFormula;
};

TEST(FeeGridRowTest, RateRulesFollowTheFormulaAndTheKind)
{
    // With a formula, the rate becomes a factor: "3%" gives 0.03, and a rate that does not count
    // gives 1, so the base passes unchanged. Without a formula, the leading number is taken as it
    // stands: "3%" gives 3, and an empty rate gives 0.
    const RateCase cases[] = {
        {"", "A", "", 1.0, false},          // a base letter, no rate
        {"5", "A", "5", 1.0, false},        // a plain number counts only on row-number formulas
        {"3", "1+2", "5", 0.03, false},     // row-number formula with a fee kind
        {"3", "1+2", "0", 1.0, false},      // without a kind
        {"3%", "1+2", "0", 0.03, false},    // a percent sign counts whatever the kind
        {"3%", "A", "", 0.03, false},
        {"3", "(1+2)", "5", 1.0, false},    // does not begin with a number
        {"3%", " A", "5", 3.0, true},       // a leading blank: no formula, the plain number
        {"2", "", "", 2.0, true},
        {"", "", "", 0.0, true},
    };
    for (const RateCase& c : cases) {
        grid::GridModel g;
        g.setRows(2);
        g.setCols(10);
        g.setText(1, fees::FeeGridColumns::Rate, QString::fromUtf8(c.rate));
        g.setText(1, fees::FeeGridColumns::Formula, QString::fromUtf8(c.formula));
        g.setText(1, fees::FeeGridColumns::Kind, QString::fromUtf8(c.kind));
        // Starts as false, so the true cases show that the call sets it.
        bool none = false;
        const fees::FeeSheetRow row = fees::ReadFeeGridRow(g, 1, &none);
        EXPECT_DOUBLE_EQ(row.Rate, c.expected) << c.rate << " / " << c.formula << " / " << c.kind;
        EXPECT_EQ(none, c.withoutFormula) << c.formula;
        // A row without a formula carries a single blank as its formula, not an empty text. This
        // also holds for " A", whose letter is dropped.
        EXPECT_EQ(row.Formula, c.withoutFormula ? QStringLiteral(" ") : QString::fromUtf8(c.formula));
    }
}

TEST(FeeLettersTest, BillModeTakesTheSheetTotalsAndLeavesTheRestAtZero)
{
    LetterInputs in;
    in.pricingMode = 2;
    // The seven sheet totals are all different, so a letter shows where it came from. A is the
    // first and B the second; R adds the third and fourth (300 + 40), and M the fifth and sixth
    // (150 + 20).
    in.sheet = {1000, 200, 300, 40, 150, 20, 7};
    // The kept amounts go, in order, to C, J, T and I. The fifth is added to the last sheet total
    // to make S: 90 + 7 = 97.
    in.kept = {50, 60, 70, 80, 90};
    in.totals.col[4] = 999;  // a norm-mode total is not read
    const auto l = FeeLetters(in);
    EXPECT_EQ(l[A], 1000);
    EXPECT_EQ(l[B], 200);
    EXPECT_EQ(l[C], 50);
    EXPECT_EQ(l[I], 80);
    EXPECT_EQ(l[J], 60);
    EXPECT_EQ(l[M], 170);
    EXPECT_EQ(l[R], 340);
    EXPECT_EQ(l[S], 97);
    EXPECT_EQ(l[T], 70);
    // The letters that bill mode does not assign. The loop names them all, so a value that slips
    // in from norm mode is found.
    for (int letter : {D, E, F, G, H, K, L, N, O, P, Q})
        EXPECT_EQ(l[size_t(letter)], 0) << char('A' + letter);
}

// The class totals of a norm-mode sheet: column c holds c * 10 (c30, c31 hold 3 and 2).
LetterInputs normInputs(long system, long feeClass, bool apart = false)
{
    LetterInputs in;
    in.pricingMode = 1;
    in.system = system;
    in.feeClass = feeClass;
    in.mainSystem = 1;
    in.worksKind = 1;
    in.priceDifferenceApart = apart;
    for (int c = 4; c <= 20; ++c)
        in.totals.col[size_t(c)] = c * 10;
    in.totals.col[23] = 230;
    in.totals.col[30] = 3;
    in.totals.col[31] = 2;
    in.kept = {50, 60, 70, 80, 90};
    return in;
}

TEST(FeeLettersTest, NormModeFirstGroup)
{
    // System 1, class 1 with works kind 1 is the main sheet, so the kept amounts are included
    // here.
    const auto l = FeeLetters(normInputs(1, 1));
    EXPECT_EQ(l[A], 40);
    EXPECT_EQ(l[B], 80);
    EXPECT_EQ(l[C], 110);
    EXPECT_EQ(l[D], 140);
    EXPECT_EQ(l[E], 50);
    EXPECT_EQ(l[F], 60);
    EXPECT_EQ(l[G], 70);
    EXPECT_EQ(l[H], 170);
    EXPECT_EQ(l[M], 120);
    EXPECT_EQ(l[O], 90);
    EXPECT_EQ(l[P], 150);
    EXPECT_EQ(l[R], 180);
    EXPECT_EQ(l[N], 0);
    // The main sheet takes the whole unit work's amounts.
    EXPECT_EQ(l[Q], 50);
    EXPECT_EQ(l[J], 60);
    EXPECT_EQ(l[T], 70);
    EXPECT_EQ(l[I], 80);
    // The kept amount and the sheet's own column 23 are added together.
    EXPECT_EQ(l[S], 90 + 230);

    // System 1 class 2: N, and B and D from the base labour.
    const auto decoration = FeeLetters(normInputs(1, 2));
    EXPECT_EQ(decoration[N], 80);
    EXPECT_EQ(decoration[B], 90);
    EXPECT_EQ(decoration[D], 150);
    // Not a main sheet (class 2, works kind 1): only its own after-tax items.
    EXPECT_EQ(decoration[Q], 0);
    EXPECT_EQ(decoration[J], 0);
    EXPECT_EQ(decoration[S], 230);

    const auto eight = FeeLetters(normInputs(8, 0));
    // System 8 adds the two labour columns that the classes of system 1 take one at a time:
    // columns 10 and 9 for B, 16 and 15 for D.
    EXPECT_EQ(eight[B], 100 + 90);
    EXPECT_EQ(eight[D], 160 + 150);

    // Repair norms, class 1: 1 % of the material remainder on top.
    const auto repair = FeeLetters(normInputs(15, 1));
    // With these totals the remainder is negative and is not cut off at 0: 40 - 60 - 50 - 3 = -73,
    // so A is 40 - 0.73 = 39.27. For C it is -142, which gives 108.58.
    EXPECT_DOUBLE_EQ(repair[A], 40 + (40 - 60 - 50 - 3) * 0.01);
    EXPECT_DOUBLE_EQ(repair[C], 110 + (110 - 130 - 120 - 2) * 0.01);
    EXPECT_EQ(repair[N], 80);
    // Class 3 of the same system gets no such addition.
    EXPECT_EQ(FeeLetters(normInputs(15, 3))[A], 40);

    // Price differences kept apart: H and R are 0, F stays.
    const auto apart = FeeLetters(normInputs(1, 1, true));
    EXPECT_EQ(apart[H], 0);
    EXPECT_EQ(apart[R], 0);
    EXPECT_EQ(apart[F], 60);
}

TEST(FeeLettersTest, NormModeSecondGroup)
{
    const auto l = FeeLetters(normInputs(2, 0));
    EXPECT_EQ(l[A], 80);
    EXPECT_EQ(l[B], 90);
    EXPECT_EQ(l[C], 70);
    EXPECT_EQ(l[D], 40);
    EXPECT_EQ(l[E], 100);
    EXPECT_EQ(l[F], 200);
    EXPECT_EQ(l[H], 190);
    // Column 4 less columns 5 and 6, here -70. A negative result is kept.
    EXPECT_EQ(l[L], 40 - 50 - 60);
    EXPECT_EQ(l[R], 180);
    EXPECT_EQ(l[G], 0);
    // Unlike in the first group, F also becomes 0 here, together with H and R.
    const auto apart = FeeLetters(normInputs(2, 0, true));
    EXPECT_EQ(apart[F], 0);
    EXPECT_EQ(apart[R], 0);
    EXPECT_EQ(apart[H], 0);
}

TEST(FeeLettersTest, MainSheetRule)
{
    struct Case {
        long system, feeClass, main, works;
        bool expected;
    };
    // With main system 1, class 0 counts as main; otherwise the class has to fit the works kind:
    // kind 2 goes with class 2, kinds 1 and 3 with class 1. With main system 3, the sheet of
    // system 1, class 2 is the main one, while class 2 of system 3 itself is not.
    for (const Case& c : {Case{1, 0, 1, 1, true}, Case{1, 1, 1, 1, true}, Case{1, 2, 1, 1, false},
                          Case{1, 2, 1, 2, true}, Case{1, 1, 1, 3, true}, Case{1, 1, 1, 2, false},
                          Case{3, 2, 3, 1, false}, Case{1, 2, 3, 1, true}, Case{5, 0, 1, 1, false}})
        EXPECT_EQ(fees::IsMainFeeSheet(c.system, c.feeClass, c.main, c.works), c.expected)
            << c.system << "/" << c.feeClass << " main " << c.main << " works " << c.works;
}

class FeeRunTest : public FeeTabFixture {};

TEST_F(FeeRunTest, BillModeComputesTheSheetAndSavesItAsFY0)
{
    totals.FBBillAmount = 1000;
    totals.CSBillAmount = 200;
    // The two rates are written differently but both are percentages. "3.7%" counts because of its
    // sign. The plain "9" counts because its formula begins with a row number and the row has a
    // kind; without the kind the factor would be 1.
    setSheet({{QStringLiteral("分部分项"), {}, {}, {}, QStringLiteral("A"), QStringLiteral("0")},
              {QStringLiteral("措施"), {}, {}, {}, QStringLiteral("B"), QStringLiteral("0")},
              {QStringLiteral("安全文明"), QStringLiteral("3.7%"), {}, {}, QStringLiteral("1+2"), QStringLiteral("3")},
              {QStringLiteral("税金"), QStringLiteral("9"), {}, {}, QStringLiteral("1+2+3"), QStringLiteral("8")},
              {QStringLiteral("合计"), {}, {}, {}, QStringLiteral("1+...+4"), QStringLiteral("0")}});
    ui::RecordingResponder boxes;
    tab->RefreshFY();
    EXPECT_TRUE(boxes.requests().isEmpty());
    EXPECT_EQ(column(Amount), (QStringList{"1000.00", "200.00", "44.40", "112.00", "1356.40"}));
    EXPECT_TRUE(QFileInfo(page(QStringLiteral("FY0"))).isFile());
    // Bill mode has a single sheet and posts nothing into TotalFY.
    EXPECT_FALSE(QFileInfo(page(UnitWorkFiles::TotalFY)).exists());

    grid::GridModel saved;
    ASSERT_TRUE(grid::GridFile::load(page(QStringLiteral("FY0")), saved));
    EXPECT_EQ(saved.text(5, Amount), QStringLiteral("1356.40"));

    // Amounts of 0 leave the cell empty; the whole-number format rounds.
    totals.CSBillAmount = 0;
    // Rounds up to 1235 in the whole-number format. The 0 set above makes row 2 empty, not "0".
    totals.FBBillAmount = 1234.56;
    modFuction::SetAmountFormat(0);
    tab->RefreshFY();
    EXPECT_EQ(fees().text(1, Amount), QStringLiteral("1235"));
    EXPECT_EQ(fees().text(2, Amount), QString());
}

TEST_F(FeeRunTest, RowsWithoutFormulaTakeTheirTextOrTypedAmount)
{
    // The third value is the quantity. Without a formula the amount is rate times quantity, 2 x
    // 120 = 240, and "2%" gives the same, because the sign is ignored here. Rows with neither rate
    // nor quantity keep the typed amount.
    setSheet({{QStringLiteral("数量乘费率"), QStringLiteral("2"), QStringLiteral("120"), {}, {}, {}},
              {QStringLiteral("百分号也按原数"), QStringLiteral("2%"), QStringLiteral("120"), {}, {}, {}},
              {QStringLiteral("录入金额"), {}, {}, QStringLiteral("500"), {}, {}},
              {QStringLiteral("空格开头"), {}, {}, QStringLiteral("77"), QStringLiteral(" A"), {}}});
    // If the leading blank in row 4 were ignored, that row would show 999 and not its typed 77.
    totals.FBBillAmount = 999;
    tab->RefreshFY();
    EXPECT_EQ(column(Amount), (QStringList{"240.00", "240.00", "500.00", "77.00"}));
    // Typed amounts are stored under the row's own number, so rows 3 and 4 are found at 3 and 4,
    // not at 0 and 1.
    EXPECT_EQ(tab->bases().Typed[3], 500);
    EXPECT_EQ(tab->bases().Typed[4], 77);
}

TEST_F(FeeRunTest, ASixteenthRowWithoutFormulaStopsTheRun)
{
    // A sheet can have at most fifteen rows without a formula. One more ends the run with a
    // message and before the page is saved.
    std::vector<FeeRow> rows(16, FeeRow{QStringLiteral("录入"), {}, {}, QStringLiteral("1"), {}, {}});
    setSheet(rows);
    ui::RecordingResponder boxes;
    tab->RefreshFY();
    ASSERT_EQ(boxes.texts(), QStringList{fees::kFeeRunFailedText});
    EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
    EXPECT_FALSE(QFileInfo(page(QStringLiteral("FY0"))).exists());

    // Fifteen are fine.
    rows.pop_back();
    setSheet(rows);
    boxes.clear();
    tab->RefreshFY();
    EXPECT_TRUE(boxes.requests().isEmpty());
    EXPECT_TRUE(QFileInfo(page(QStringLiteral("FY0"))).exists());
}

TEST_F(FeeRunTest, ACaptionOnlySheetWritesNothing)
{
    fees().setRows(1);
    ui::RecordingResponder boxes;
    tab->RefreshFY();
    EXPECT_FALSE(QFileInfo(page(QStringLiteral("FY0"))).exists());
    // An empty sheet is not an error, so no message appears either.
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(FeeRunTest, LettersNotAssignedByARunAreZero)
{
    // A norm-mode run assigns D; the bill-mode run that follows does not, and must not keep it.
    prepare(kNormPricing);
    // Column 14 is letter D for class 1, and 55 is the value that must not survive into the next
    // run.
    writeTotalFY({{0, 0, QString(), {}}, {1, 1, QStringLiteral("建筑工程"), {{4, 100}, {14, 55}}}});
    setSheet({{QStringLiteral("D"), {}, {}, {}, QStringLiteral("D"), {}}});
    tab->RefreshFY(1, 1, 1);
    EXPECT_EQ(fees().text(1, Amount), QStringLiteral("55.00"));
    work.pricingMode = kBillPricing;
    // The same tab and the same sheet run again, now in bill mode. All letters have to be reset
    // before a run assigns its own; otherwise the cell would show 55.00 again.
    tab->RefreshFY(0, 0, 0);
    EXPECT_EQ(tab->bases().Letter[D], 0);
    EXPECT_EQ(fees().text(1, Amount), QString());
}

TEST_F(FeeRunTest, NormModePostsTheTotalCostIntoTotalFY)
{
    prepare(kNormPricing);
    // The mark on this column is expected again on the total cost column of TotalFY, as the end of
    // the first part checks.
    pages->vsfEdit(EditorGrid::SubItems).setColData(FBSettings::CompositeFeeCol, 1);
    // Rows 1 and 3 have the same system and class, but only row 3 has amounts. The run must read
    // and post by the row it is given; a search by class would stop at row 1.
    writeTotalFY({{0, 0, QString(), {}}, {1, 1, QStringLiteral("建筑"), {}}, {1, 2, QStringLiteral("装饰"), {}},
                  {1, 1, QStringLiteral("建筑二"), {{4, 300}, {23, 20}}}});
    setSheet({{QStringLiteral("直接费"), {}, {}, {}, QStringLiteral("A"), {}},
              {QStringLiteral("税后"), {}, {}, {}, QStringLiteral("S"), {}},
              {QStringLiteral("合计"), {}, {}, {}, QStringLiteral("1+2"), {}}});
    tab->RefreshFY(1, 1, 3);
    EXPECT_TRUE(QFileInfo(page(QStringLiteral("FY3"))).exists());
    // Letter A is column 4, 300, and letter S is column 23, 20. The last row's sum is the amount
    // posted.
    EXPECT_EQ(totalCell(3, fees::TotalFYCols::TotalCost), QStringLiteral("320.00"));
    grid::GridModel t;
    ASSERT_TRUE(grid::GridFile::load(page(UnitWorkFiles::TotalFY), t));
    EXPECT_EQ(t.colData(fees::TotalFYCols::TotalCost).toInt(), 1);
    EXPECT_EQ(tab->qfTotals()[3].c(4), 300);

    // A class row beyond TotalFY's 26 rows is refused.
    ui::RecordingResponder boxes;
    // Rows count from 0, so 26 is the first index outside the table.
    tab->RefreshFY(1, 1, 26);
    EXPECT_EQ(boxes.texts(), QStringList{fees::kFeeRunFailedText});
}

TEST_F(FeeRunTest, ARejectedSheetIsReportedByRowAndItsTotalIsNotPosted)
{
    prepare(kNormPricing);
    writeTotalFY({{0, 0, QString(), {}}, {1, 1, QStringLiteral("建筑"), {{4, 100}, {27, 888}}}});
    setSheet({{QStringLiteral("直接费"), {}, {}, {}, QStringLiteral("A"), {}},
              {QStringLiteral("坏公式"), {}, {}, {}, QStringLiteral("1+"), {}},
              {QStringLiteral("合计"), {}, {}, {}, QStringLiteral("1+2"), {}}});
    ui::RecordingResponder boxes;
    tab->RefreshFY(1, 1, 1);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(fees::kFeeFileFaultText));
    // The message gives both the row's number and its name, so the user can find the row in the
    // sheet.
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("第2行“坏公式”"))) << boxes.lastText().toStdString();
    EXPECT_EQ(totalCell(1, fees::TotalFYCols::TotalCost), QString()) << "no partial total stands as the cost";
    // The row ahead of the bad formula still gets its amount; only the posting into TotalFY is
    // held back.
    EXPECT_EQ(fees().text(1, Amount), QStringLiteral("100.00"));
}

}  // namespace

// The rebar adjustment of unit works of main norm system 2.
#include "AnalysisFixture.h"

#include <QFileInfo>

using namespace matest;
using materials::AnalysisIssueKind;
using materials::RetotalStage;

namespace {

constexpr long kSteel = 10;
constexpr long kRebarNorm = 122;

class RebarAdjustment : public AnalysisFixture {
protected:
    // Both norm databases get the same resources and lines, so a row of either system consumes
    // steel at the same rate. The rebar steel entry goes into the second database alone, the one
    // of main system 2.
    void SetUp() override
    {
        AnalysisFixture::SetUp();
        in.mainSystem = 2;
        for (NormDb* d : {&db1(), &db2()}) {
            d->resource(kSteel, 4, QStringLiteral("AC"));
            d->resource(1, 1, QStringLiteral("AA"));
            // One unit of this norm uses 1.02 of steel, which is also the base of the rebar entry
            // below, so each unit deducts exactly 1.02 / 1.02 = 1.
            d->line(50, kSteel, 1.02);  // a norm that consumes steel
            d->line(kRebarNorm, kSteel, 1.02);
            d->line(kRebarNorm, 1, 3);
        }
        db2().steel(kRebarNorm, kSteel, 0, 1.02);
        // The callback only records the stage, so the tests can check how often and in what order
        // the run asks for new totals.
        in.retotal = [this](RetotalStage s) { stages.push_back(s); };
    }

    int steelUser(const QString& quantity, long system = 2)
    {
        return addRow(fb, SheetRowKind::Norm, system, 50, quantity);
    }
    // The expression is the gross quantity the deduction starts from. The 9 in the quantity column
    // equals no net result expected here, so a row still showing 9 was not written. The code ends
    // in *3 to show whether its multiple is applied.
    int rebarRow(const QString& expression, long norm = kRebarNorm)
    {
        const int row = addRow(fb, SheetRowKind::ConversionVariant, 2, norm, QStringLiteral("9"),
                               QStringLiteral("5-1-1*3"));
        fb.setText(row, C::BaseQuantity, expression);
        return row;
    }

    std::vector<RetotalStage> stages;
};

// Gross is 1.5 + 0.5 = 2. The steel user contributes 1.02, and 1.02 / 1.02 = 1 is deducted, which
// leaves 1.00.
TEST_F(RebarAdjustment, NetQuantityIsWrittenAndDecomposed)
{
    const int user = steelUser(QStringLiteral("1"));
    const int rebar = rebarRow(QStringLiteral("1.5+0.5"));
    ui::RecordingResponder boxes;
    const auto result = run();
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(fb.text(rebar, C::Quantity), QStringLiteral("1.00"));
    // The expression has to survive the run: the next run starts from it again, and writing the
    // net there would deduct the steel twice.
    EXPECT_EQ(fb.text(rebar, C::BaseQuantity), QStringLiteral("1.5+0.5"));
    // Decomposed after the walk at the net quantity, without the code's multiple.
    EXPECT_TRUE(sameContributions(contributions(rebar), {{kSteel, 1.02}, {1, 3}}));
    const auto records = dmcj(QStringLiteral("DMXH=%1").arg(rebar));
    EXPECT_EQ(records[0].qflx, 2);
    EXPECT_EQ(records[0].bak1, QStringLiteral("4"));
    EXPECT_EQ(dmcj().front().dmxh, user);  // the set-aside row comes last
    EXPECT_EQ(stages, (std::vector<RetotalStage>{RetotalStage::BeforeWalk, RetotalStage::AfterRebarAdjustment}));
    EXPECT_TRUE(result.report.isEmpty());
}

// The deduction is (1.02 + 1.02) / 1.02 = 2, so 3 becomes 1.00. Counting system 2 alone would
// leave 2.00.
TEST_F(RebarAdjustment, SteelOfEveryNormSystemIsDeducted)
{
    steelUser(QStringLiteral("1"), 2);
    steelUser(QStringLiteral("1"), 1);
    const int rebar = rebarRow(QStringLiteral("3"));
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(fb.text(rebar, C::Quantity), QStringLiteral("1.00"));
}

TEST_F(RebarAdjustment, EveryRowOfAnAdjustmentNormIsAdjustedInTurn)
{
    steelUser(QStringLiteral("1"));
    const int first = rebarRow(QStringLiteral("2"));
    const int second = rebarRow(QStringLiteral("3.5"));
    ASSERT_TRUE(run().ok);
    // The second row's deduction holds the steel of the first one.
    EXPECT_EQ(fb.text(first, C::Quantity), QStringLiteral("1.00"));
    // 3.5 less (1.02 + 1.02) / 1.02 is 1.50. The order of the rows matters: deducting only the
    // steel user would give 2.50.
    EXPECT_EQ(fb.text(second, C::Quantity), QStringLiteral("1.50"));
    EXPECT_TRUE(sameContributions(contributions(first), {{kSteel, 1.02}, {1, 3}}));
    EXPECT_TRUE(sameContributions(contributions(second), {{kSteel, 1.53}, {1, 4.5}}));
}

// 0.5 - 1 gives -0.50. The row keeps its 9 and is still decomposed at that quantity: 9 * 1.02 =
// 9.18 and 9 * 3 = 27. The run succeeds without a message box, and the finding appears only in the
// report.
TEST_F(RebarAdjustment, NegativeNetIsReportedAndNotWritten)
{
    steelUser(QStringLiteral("1"));
    const int rebar = rebarRow(QStringLiteral("0.5"));
    ui::RecordingResponder boxes;
    const auto result = run();
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(fb.text(rebar, C::Quantity), QStringLiteral("9"));
    EXPECT_TRUE(sameContributions(contributions(rebar), {{kSteel, 9.18}, {1, 27}}));
    const auto issues = result.report.ofKind(AnalysisIssueKind::RebarNegativeNet);
    ASSERT_EQ(issues.size(), 1);
    EXPECT_EQ(issues[0].row, rebar);
    EXPECT_TRUE(issues[0].reason.contains(QStringLiteral("-0.50"))) << issues[0].reason.toStdString();
    // Nothing was written, so nothing is re-totalled.
    EXPECT_EQ(stages, std::vector<RetotalStage>{RetotalStage::BeforeWalk});
}

TEST_F(RebarAdjustment, FailingAdjustmentStillAnalysesItsRowAndTheOthers)
{
    for (NormDb* d : {&db1(), &db2()}) {
        d->resource(11, 5, QStringLiteral("AC"));
        d->line(51, 11, 1);
        d->line(123, 11, 1);
    }
    // Norm 51 supplies one unit of resource 11, so the division is 1 / 0 and not 0 / 0.
    db2().steel(123, 11, 0, 0);  // Base 0: the deduction divides by zero
    // Entries after the twelfth are read as well.
    for (long n = 0; n < 10; ++n)
        db2().steel(900 + n, 0, 0, 1);
    // With the entries of 122 and 123 and the ten fillers before it, this is the thirteenth entry.
    // Its row is adjusted only if reading goes past twelve.
    db2().steel(124, kSteel, 0, 1.02);
    db2().line(124, kSteel, 1.02);
    addRow(fb, SheetRowKind::Norm, 2, 51, QStringLiteral("1"));
    steelUser(QStringLiteral("1"));
    const int failing = rebarRow(QStringLiteral("4"), 123);
    const int last = rebarRow(QStringLiteral("5"), 124);
    ui::RecordingResponder boxes;
    const auto result = run();
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("钢筋调整有误!"));
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("墨凡套价营改增版"));
    EXPECT_EQ(fb.text(failing, C::Quantity), QStringLiteral("9"));
    EXPECT_TRUE(sameContributions(contributions(failing), {{11, 9}}));
    // The failed row holds resource 11 and no steel 10, so only the steel user counts here: 5 -
    // 1.02 / 1.02 = 4.00.
    EXPECT_EQ(fb.text(last, C::Quantity), QStringLiteral("4.00"));
    EXPECT_EQ(result.report.ofKind(AnalysisIssueKind::RebarAdjustmentFailed).size(), 1);
    EXPECT_EQ(stages.back(), RetotalStage::AfterRebarAdjustment);
}

TEST_F(RebarAdjustment, BillModeReTotalsAfterEachAdjustedSheet)
{
    in.pricingMode = 2;
    steelUser(QStringLiteral("1"));
    rebarRow(QStringLiteral("2"));
    const int measure = addRow(cs, SheetRowKind::ConversionVariant, 2, kRebarNorm, QStringLiteral("9"));
    cs.setText(measure, C::BaseQuantity, QStringLiteral("3"));
    ASSERT_TRUE(run().ok);
    // The measures sheet deducts the steel of both sheets: 3 - (1.02 + 1.02) / 1.02.
    EXPECT_EQ(cs.text(measure, C::Quantity), QStringLiteral("1.00"));
    // In bill mode the totals are renewed once for each sheet with an adjusted row, in addition to
    // the call before the walk.
    EXPECT_EQ(stages, (std::vector<RetotalStage>{RetotalStage::BeforeWalk, RetotalStage::AfterRebarAdjustment,
                                                 RetotalStage::AfterRebarAdjustment}));
    const auto records = dmcj(QStringLiteral("TabXH=3"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].dmxh, measure);
}

// The same norm as a plain norm row keeps its 2 although its base quantity says 7. The second run
// shows that a conversion variant is left alone too once system 1 is the main one.
TEST_F(RebarAdjustment, BookNormsAndOtherMainSystemsAreNotAdjusted)
{
    steelUser(QStringLiteral("1"));
    const int book = addRow(fb, SheetRowKind::Norm, 2, kRebarNorm, QStringLiteral("2"));
    fb.setText(book, C::BaseQuantity, QStringLiteral("7"));
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(fb.text(book, C::Quantity), QStringLiteral("2"));
    in.mainSystem = 1;
    const int variant = rebarRow(QStringLiteral("7"));
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(fb.text(variant, C::Quantity), QStringLiteral("9"));
    // An unadjusted variant is decomposed with the multiple of its code: 9 * 3 = 27 units, hence
    // 27 * 1.02 = 27.54 and 27 * 3 = 81.
    EXPECT_TRUE(sameContributions(contributions(variant), {{kSteel, 27.54}, {1, 81}}));
}

TEST_F(RebarAdjustment, RebarTableThatCannotBeReadEndsTheRun)
{
    // The only row belongs to system 1, so it is the rebar table of the main system that leads the
    // run to the broken database. The message therefore names row 0.
    broken.insert(2);
    steelUser(QStringLiteral("1"), 1);
    ui::RecordingResponder boxes;
    const auto result = run();
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("第0行数据有误！"));
    EXPECT_TRUE(boxes.texts()[1].contains(QStringLiteral("N2.mdb")));
    EXPECT_FALSE(QFileInfo::exists(gccj()));
}

// Nothing consumes steel here, so the net is 0 - 0. Zero is not negative and is written over the
// 9, unlike the net below zero that leaves the quantity alone.
TEST_F(RebarAdjustment, IllegalExpressionCountsAsZero)
{
    const int rebar = rebarRow(QStringLiteral("2+x"));
    ui::RecordingResponder boxes;
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("表达式非法!")});
    EXPECT_EQ(fb.text(rebar, C::Quantity), QStringLiteral("0.00"));
}

}  // namespace

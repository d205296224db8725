/*
 * Runs modFuction::CalcFeeSheet with a RecordingResponder in place to capture the message boxes it
 * asks for. A failure that counts as reported gives one box; the other failures only leave ok
 * false.
 */
#include <gtest/gtest.h>

#include "FeeTestSupport.h"
#include "editor/fees/FeeSheetMessage.h"
#include "platform/ui/RecordingResponder.h"

using namespace feetest;

TEST(ModFuctionCalcFeeSheet, AFaultOfTheSheetIsShown)
{
    ui::RecordingResponder boxes;
    std::vector<fees::FeeSheetRow> rows = makeRows({{"A  "}, {"Z"}});
    bool ok = true;
    const fees::FeeAmounts a = modFuction::CalcFeeSheet(letters({12.345}), rows, 2, ok);
    EXPECT_FALSE(ok);
    // Row 1 was computed before the Z in row 2 stopped the run, and its amount is still returned.
    EXPECT_EQ(a[1], 12.35);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("费用文件有误！"));
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("墨凡套价营改增版"));
    EXPECT_EQ(boxes.requests()[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(rows[0].Formula, QStringLiteral("A"));
}

TEST(ModFuctionCalcFeeSheet, SilentFailuresAndSuccessShowNothing)
{
    ui::RecordingResponder boxes;
    // Only the last formula succeeds. B is 0, so 1/2 divides by zero; ok starts as false, so
    // success has to set it.
    for (const char* formula : {"1/2", "(1", "1+", "1+A", "1"}) {
        std::vector<fees::FeeSheetRow> rows = makeRows({{"A"}, {"B"}, {formula}});
        bool ok = false;
        const fees::FeeAmounts a = modFuction::CalcFeeSheet(letters({3, 0}), rows, 3, ok);
        EXPECT_EQ(ok, QByteArray(formula) == "1") << formula;
        EXPECT_EQ(a[1], 3.0) << formula;
    }
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST(ModFuctionCalcFeeSheet, EveryReportedLimitShowsTheBox)
{
    ui::RecordingResponder boxes;
    // Rows 0 and 61 lie outside 1 to 60. Row 2 is -2, so 1--2 becomes 3---2, which leaves operands
    // out.
    const char* formulas[] = {"0", "61", "...+5", "1+...+40000", "1--2"};
    for (const char* formula : formulas) {
        std::vector<fees::FeeSheetRow> rows = makeRows({{"A"}, {"B"}, {formula}});
        bool ok = true;
        modFuction::CalcFeeSheet(letters({3, -2}), rows, 3, ok);
        EXPECT_FALSE(ok) << formula;
    }
    EXPECT_EQ(boxes.requests().size(), qsizetype(std::size(formulas)));

    // A prepared sheet's run is shown the same way.
    boxes.clear();
    std::vector<fees::FeeSheetRow> rows = makeRows({{"z"}});
    const fees::PreparedFeeSheet sheet(rows, 1);
    modFuction::ShowFeeSheetFault(sheet.evaluate({}));
    modFuction::ShowFeeSheetFault(fees::PreparedFeeSheet().evaluate({}));
    // The default sheet evaluates without a fault, so only the z sheet adds a box.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("费用文件有误！")});
}

/*
 * Checks TotalHSPrice, which prices a converted norm from two lists: the lines of the base norm
 * and the conversion's own lines. An own line can scale a part of the base, replace a base line,
 * or be added to the norm; percentage lines then work on the resulting sums. Own lines are marked
 * through Merged, which is why that list is passed by non-const reference. The totals, rounding,
 * fee basis and error behaviour follow the pattern of TotalDEPrice, with a higher limit of
 * percentage lines and another treatment of a coefficient of 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editor/pricing/modManagerDE.h"
#include "foundation/AppError.h"

using namespace modManagerDE;

namespace {

// Here `mateId` is required and comes before `regional`, because matching against the base norm
// goes by it. A negative `regional` again means the base price.
DSLine line(const char* kind, double number, double base, qint32 mateId, double regional = -1)
{
    DSLine l;
    l.MateID = mateId;
    l.Kind = QString::fromLatin1(kind);
    l.Number = number;
    l.BasePrice = base;
    l.RegionPrice = regional < 0 ? base : regional;
    return l;
}

DSLine coefficient(qint32 mateId, double number) { return line("", number, 0, mateId); }

// The base norm: labour 2 x 50, material 3 x 10, machine 0.5 x 100.
std::vector<DSLine> baseNorm()
{
    return {line("AA", 2, 50, 1), line("AB", 3, 10, 2), line("AD", 0.5, 100, 3)};
}

// `own` is not const, since the call writes the Merged marks into it.
DEPriceTotals roll(const std::vector<DSLine>& base, std::vector<DSLine>& own, const char* dep = "", double coe = 0)
{
    DEPriceTotals t;
    TotalHSPrice(t, base, own, 0, qint32(base.size()), qint32(own.size()), QString::fromLatin1(dep), coe);
    return t;
}

struct Parts {
    double labour, material, machine;
};

}  // namespace

TEST(TotalHSPrice, CoefficientsReplacementsAndAddedLines)
{
    // An own line replaces a base line when both MateID and Kind agree. It brings only its number:
    // "AB" 4 gives 4 x 10 = 40 and its price 999 is ignored. A replaced or added line escapes the
    // coefficient, so labour is 3 x 50 = 150 and not 180, and doubled material is 60 + 2 x 10 =
    // 80. Unlike in TotalDEPrice, a coefficient of 0 counts and empties the part.
    const struct {
        const char* name;
        std::vector<DSLine> own;
        Parts base;
    } cases[] = {
        {"no own lines", {}, {100, 30, 50}},
        {"labour coefficient", {coefficient(-1, 1.2)}, {120, 30, 50}},
        {"material coefficient", {coefficient(-2, 2)}, {100, 60, 50}},
        {"machine coefficient", {coefficient(-3, 0.5)}, {100, 30, 25}},
        {"a coefficient of 0 is applied", {coefficient(-3, 0)}, {100, 30, 0}},
        {"a later coefficient overrides", {coefficient(-1, 1.2), coefficient(-1, 1.5)}, {150, 30, 50}},
        {"a replacement is not scaled", {coefficient(-1, 1.2), line("AA", 3, 0, 1)}, {150, 30, 50}},
        {"the replacement keeps the base line's prices", {line("AB", 4, 999, 2)}, {100, 40, 50}},
        {"the first matching own line replaces", {line("AB", 4, 0, 2), line("AB", 5, 0, 2)}, {100, 40, 50}},
        {"same ID, other kind: an added line", {line("AC", 1, 7, 2)}, {100, 37, 50}},
        {"an added resource is not scaled", {coefficient(-2, 2), line("AB", 2, 10, 99)}, {100, 80, 50}},
        {"an added labour line", {line("AA", 1, 40, 77)}, {140, 30, 50}},
        {"an added percentage line", {line("RR", 10, 0, 500)}, {110, 30, 50}},
        {"percentages from the scaled sums", {coefficient(-1, 2), line("RR", 10, 0, 500)}, {220, 30, 50}},
    };
    for (const auto& c : cases) {
        // The case table is const, and the call needs lines it can mark.
        std::vector<DSLine> own = c.own;
        const DEPriceTotals t = roll(baseNorm(), own);
        EXPECT_DOUBLE_EQ(t.LabourBase, c.base.labour) << c.name;
        EXPECT_DOUBLE_EQ(t.MaterialBase, c.base.material) << c.name;
        EXPECT_DOUBLE_EQ(t.MachineBase, c.base.machine) << c.name;
        EXPECT_DOUBLE_EQ(t.BaseTotal, c.base.labour + c.base.material + c.base.machine) << c.name;
        EXPECT_DOUBLE_EQ(t.RegionalTotal, t.BaseTotal) << c.name;
    }
}

TEST(TotalHSPrice, BasePercentageLinesAreNotScaled)
{
    std::vector<DSLine> base = baseNorm();
    base.push_back(line("CC", 10, 0, 400));
    // The coefficient doubles the material sum but not the rate of the CC line; a rate of 20 %
    // would give 72.
    std::vector<DSLine> own = {coefficient(-2, 2)};
    const DEPriceTotals t = roll(base, own);
    EXPECT_DOUBLE_EQ(t.MaterialBase, 66);  // 60 + 10 % of 60, not 20 %
}

TEST(TotalHSPrice, UpToFifteenPercentageLines)
{
    std::vector<DSLine> base = baseNorm();
    for (int i = 0; i < 12; ++i)
        base.push_back(line("JJ", 1, 0, 400 + i));
    std::vector<DSLine> own;
    DEPriceTotals t = roll(base, own);
    EXPECT_DOUBLE_EQ(t.MachineBase, 56);  // all twelve: 50 + 12 x 0.5

    // The limit of fifteen counts the percentage lines of both lists together: twelve from the
    // base and three of the conversion.
    for (int i = 0; i < 3; ++i)
        own.push_back(line("JJ", 1, 0, 500 + i));
    t = roll(base, own);
    EXPECT_DOUBLE_EQ(t.MachineBase, 57.5);  // fifteen

    own.push_back(line("JJ", 1, 0, 600));
    // Nonzero values that the failing call has to clear; MachineBase still holds 57.5 from the
    // call before.
    t.LabourBase = t.FeeBasisBase = 3;
    try {
        TotalHSPrice(t, base, own, 0, qint32(base.size()), qint32(own.size()), QStringLiteral("Z"), 1);
        ADD_FAILURE() << "a sixteenth percentage line accepted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_EQ(t.LabourBase, 0.0);
    EXPECT_EQ(t.MachineBase, 0.0);
    EXPECT_EQ(t.FeeBasisBase, 0.0);
}

TEST(TotalHSPrice, AnUnknownPriceDepLeavesNoFeeBasisOfAnEarlierCall)
{
    const std::vector<DSLine> base = baseNorm();
    std::vector<DSLine> own = {coefficient(-1, 1.2)};
    DEPriceTotals t;
    TotalHSPrice(t, base, own, 0, 3, 1, QStringLiteral("R+J"), 0.5);
    EXPECT_DOUBLE_EQ(t.FeeBasisBase, 85);  // (120 + 50) x 0.5
    EXPECT_DOUBLE_EQ(t.FeeBasisRegional, 85);
    // Only the fee basis falls to 0 for these texts; the parts are still priced. "RJ" without the
    // plus sign is not "R+J".
    for (const char* dep : {"", "r", "RJ"}) {
        TotalHSPrice(t, base, own, 0, 3, 1, QString::fromLatin1(dep), 0.5);
        EXPECT_EQ(t.FeeBasisBase, 0.0) << dep;
        EXPECT_EQ(t.FeeBasisRegional, 0.0) << dep;
        EXPECT_DOUBLE_EQ(t.LabourBase, 120) << dep;
    }
    TotalHSPrice(t, base, own, 0, 3, 1, QStringLiteral("Z"), 1);
    // The total after scaling, 120 + 30 + 50.
    EXPECT_DOUBLE_EQ(t.FeeBasisBase, 200);
    TotalHSPrice(t, base, own, 0, 3, 1, QStringLiteral("J"), 2);
    EXPECT_DOUBLE_EQ(t.FeeBasisBase, 100);
}

TEST(TotalHSPrice, ARepeatedCallGivesTheSameTotals)
{
    // The conversion wizard prices one conversion for eleven regions with the same lines.
    const std::vector<DSLine> base = baseNorm();
    std::vector<DSLine> own = {coefficient(-1, 1.2), coefficient(-2, 1.5), coefficient(-3, 0.8),
                               line("AB", 2, 20, 99)};
    DEPriceTotals first, again;
    TotalHSPrice(first, base, own, 1, 3, 4, QStringLiteral("R"), 1);
    // `again` and `own` are reused on purpose: scaling lines in place or adding to old totals
    // would make the results drift from call to call.
    for (int i = 0; i < 10; ++i)
        TotalHSPrice(again, base, own, 1, 3, 4, QStringLiteral("R"), 1);
    EXPECT_DOUBLE_EQ(first.LabourBase, 120);
    EXPECT_DOUBLE_EQ(first.MaterialBase, 85);  // 30 x 1.5 + 40 added
    EXPECT_DOUBLE_EQ(first.MachineBase, 40);
    // Compared exactly, without the tolerance of EXPECT_DOUBLE_EQ, because the same input must
    // take the same path.
    EXPECT_EQ(again.BaseTotal, first.BaseTotal);
    EXPECT_EQ(again.LabourBase, first.LabourBase);
    EXPECT_EQ(again.FeeBasisBase, first.FeeBasisBase);
    for (size_t i = 0; i < base.size(); ++i)
        EXPECT_EQ(base[i].Number, baseNorm()[i].Number);
}

TEST(TotalHSPrice, MarksTheOwnLinesItTook)
{
    const std::vector<DSLine> base = baseNorm();
    std::vector<DSLine> own = {coefficient(-1, 1.2), line("AB", 4, 0, 2), line("AB", 2, 10, 99)};
    own[2].Merged = 1;  // a stale mark of an earlier call is not kept
    const DEPriceTotals t = roll(base, own);
    // Coefficients and replacements get 1, while a line that is added to the norm gets 0.
    EXPECT_EQ(own[0].Merged, 1);
    EXPECT_EQ(own[1].Merged, 1);
    EXPECT_EQ(own[2].Merged, 0);
    EXPECT_DOUBLE_EQ(t.MaterialBase, 60);  // 4 x 10 replaced + 2 x 10 added
}

TEST(TotalHSPrice, RoundsEachLineOnRequestAndRefusesBadCounts)
{
    const std::vector<DSLine> base(3, line("AB", 0.3333, 10, 2));
    std::vector<DSLine> own;
    DEPriceTotals t;
    // Rounded one by one, the lines give 3 x 3.33; in the call after it 9.999 is rounded once.
    TotalHSPrice(t, base, own, 1, 3, 0, {}, 0);
    EXPECT_DOUBLE_EQ(t.MaterialBase, 9.99);
    TotalHSPrice(t, base, own, 0, 3, 0, {}, 0);
    EXPECT_DOUBLE_EQ(t.MaterialBase, 10);

    // Each count is checked against its own list: four base lines claimed of three, then one own
    // line claimed of none.
    EXPECT_THROW(TotalHSPrice(t, base, own, 0, 4, 0, {}, 0), AppError);
    EXPECT_EQ(t.MaterialBase, 0.0);
    EXPECT_THROW(TotalHSPrice(t, base, own, 0, 3, 1, {}, 0), AppError);
}

/*
 * Feeds hand-made norm lines to TotalDEPrice and checks the totals it fills in. The rule sums
 * number times price into labour, material and machine, scales those sums by coefficient lines,
 * adds percentage lines computed from the scaled sums, rounds, and finally derives a fee basis
 * from the parts. Base and regional prices run side by side through the same steps. Several tests
 * fill the totals with other values beforehand to show that a call overwrites them, even when it
 * throws. The two small text helpers are tested at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editor/pricing/modManagerDE.h"
#include "foundation/AppError.h"

using namespace modManagerDE;

namespace {

// A negative `regional` means "same as base", so a regional price of 0 can still be passed as a
// real 0.
DSLine line(const char* kind, double number, double base, double regional = -1, qint32 mateId = 1)
{
    DSLine l;
    l.MateID = mateId;
    l.Kind = QString::fromLatin1(kind);
    l.Number = number;
    l.BasePrice = base;
    l.RegionPrice = regional < 0 ? base : regional;
    return l;
}

// MateID -1, -2 and -3 address labour, material and machine, with the factor in Number. The prices
// are 0 because a line without a kind also adds its own amount to material.
DSLine coefficient(qint32 mateId, double number) { return line("", number, 0, 0, mateId); }

// The lines of the rule's example: labour 100, material 30, machine 50.
std::vector<DSLine> sample()
{
    return {line("AA", 2, 50, 50, 1), line("AB", 3, 10, 10, 2), line("AD", 0.5, 100, 100, 3)};
}

// Takes `a` by value, so the lines of a case table are copied and not changed.
std::vector<DSLine> operator+(std::vector<DSLine> a, const std::vector<DSLine>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// By default lines are not rounded one by one, and the empty `dep` asks for no fee basis.
DEPriceTotals roll(const std::vector<DSLine>& lines, qint16 roundEach = 0, double coe = 0, const char* dep = "")
{
    DEPriceTotals t;
    TotalDEPrice(t, lines, roundEach, qint32(lines.size()), coe, QString::fromLatin1(dep));
    return t;
}

// The three expected parts of a case; the tests form the total from them.
struct Parts {
    double labour, material, machine;
};

}  // namespace

TEST(TotalDEPrice, NoLinesGiveZeros)
{
    DEPriceTotals t;
    // Values of an earlier call must not survive, even though there is no line to add.
    t.BaseTotal = t.FeeBasisBase = t.LabourRegional = 9;
    TotalDEPrice(t, {}, 1, 0, 1, QStringLiteral("Z"));
    EXPECT_EQ(t.BaseTotal, 0.0);
    EXPECT_EQ(t.LabourRegional, 0.0);
    EXPECT_EQ(t.FeeBasisBase, 0.0);
    EXPECT_EQ(t.FeeBasisRegional, 0.0);
}

TEST(TotalDEPrice, PartsBaseAndRegional)
{
    const std::vector<DSLine> lines = {line("AA", 2, 50, 60), line("AB", 3, 10, 12), line("AD", 0.5, 100, 80),
                                       line("RZ", 1, 4, 5)};  // "RZ" is no percentage kind: material
    // The second "RZ" figure shows in both sums: material is 30 + 4 = 34 at base prices and 36 + 5
    // = 41 at regional ones.
    const DEPriceTotals t = roll(lines);
    EXPECT_DOUBLE_EQ(t.LabourBase, 100);
    EXPECT_DOUBLE_EQ(t.MaterialBase, 34);
    EXPECT_DOUBLE_EQ(t.MachineBase, 50);
    EXPECT_DOUBLE_EQ(t.BaseTotal, 184);
    EXPECT_DOUBLE_EQ(t.LabourRegional, 120);
    EXPECT_DOUBLE_EQ(t.MaterialRegional, 41);
    EXPECT_DOUBLE_EQ(t.MachineRegional, 40);
    EXPECT_DOUBLE_EQ(t.RegionalTotal, 201);
}

TEST(TotalDEPrice, CoefficientLines)
{
    // A coefficient acts on the whole part after summing, and only if it is above 0. With its own
    // price of 5 and number 2 the line doubles labour to 200 and still adds 2 x 5 = 10 to
    // material. The RR line takes 10 % of the scaled 110, giving 121.
    const struct {
        const char* name;
        std::vector<DSLine> extra;
        Parts base;
    } cases[] = {
        {"labour 1.1", {coefficient(-1, 1.1)}, {110, 30, 50}},
        {"material 2", {coefficient(-2, 2)}, {100, 60, 50}},
        {"machine 0.5", {coefficient(-3, 0.5)}, {100, 30, 25}},
        {"0 leaves the part", {coefficient(-1, 0)}, {100, 30, 50}},
        {"below 0 leaves the part", {coefficient(-1, -1)}, {100, 30, 50}},
        {"a later line overrides", {coefficient(-1, 1.1), coefficient(-1, 1.2)}, {120, 30, 50}},
        {"its own amount goes to material", {line("", 2, 5, 5, -1)}, {200, 40, 50}},
        {"percentages see the scaled sums", {coefficient(-1, 1.1), line("RR", 10, 0)}, {121, 30, 50}},
    };
    for (const auto& c : cases) {
        const DEPriceTotals t = roll(sample() + c.extra);
        EXPECT_DOUBLE_EQ(t.LabourBase, c.base.labour) << c.name;
        EXPECT_DOUBLE_EQ(t.MaterialBase, c.base.material) << c.name;
        EXPECT_DOUBLE_EQ(t.MachineBase, c.base.machine) << c.name;
        EXPECT_DOUBLE_EQ(t.BaseTotal, c.base.labour + c.base.material + c.base.machine) << c.name;
        EXPECT_DOUBLE_EQ(t.LabourRegional, c.base.labour) << c.name;
    }
    // Coefficients are read from every line handed, also past the count.
    std::vector<DSLine> lines = sample() + std::vector<DSLine>{coefficient(-1, 2)};
    DEPriceTotals t;
    // The count 3 leaves the coefficient line outside, yet labour is doubled. The count limits
    // only which lines are summed.
    TotalDEPrice(t, lines, 0, 3, 0, {});
    EXPECT_DOUBLE_EQ(t.LabourBase, 200);
}

TEST(TotalDEPrice, PercentageLines)
{
    // The first letter names the part that receives, the second the part the percentage is taken
    // from, with Z for all three. RC with 10 adds 10 % of material 30 to labour, giving 103; CZ
    // with 2 adds 2 % of 180 to material, giving 33.6. Sources are the sums before any percentage
    // is added, so two CC lines give 36 and not 36.3.
    const struct {
        const char* name;
        std::vector<DSLine> extra;
        Parts base;
    } cases[] = {
        {"CZ of all three", {line("CZ", 2, 0)}, {100, 33.6, 50}},
        {"two CC from the same sum", {line("CC", 10, 0), line("CC", 10, 0)}, {100, 36, 50}},
        {"CJ", {line("CJ", 10, 0)}, {100, 35, 50}},
        {"CR", {line("CR", 10, 0)}, {100, 40, 50}},
        {"RR", {line("RR", 10, 0)}, {110, 30, 50}},
        {"RC", {line("RC", 10, 0)}, {103, 30, 50}},
        {"RJ", {line("RJ", 10, 0)}, {105, 30, 50}},
        {"JC", {line("JC", 10, 0)}, {100, 30, 53}},
        {"JR", {line("JR", 10, 0)}, {100, 30, 60}},
        {"JJ", {line("JJ", 10, 0)}, {100, 30, 55}},
        {"JZ", {line("JZ", 10, 0)}, {100, 30, 68}},
        {"percentages never build on one another", {line("CC", 10, 0), line("RC", 10, 0)}, {103, 33, 50}},
        {"a percentage line's own price is not added", {line("CC", 10, 999)}, {100, 33, 50}},
        {"lower case is no percentage kind", {line("cc", 10, 1)}, {100, 40, 50}},
        {"ten lines", std::vector<DSLine>(10, line("JJ", 1, 0)), {100, 30, 55}},
    };
    for (const auto& c : cases) {
        const DEPriceTotals t = roll(sample() + c.extra);
        EXPECT_DOUBLE_EQ(t.LabourBase, c.base.labour) << c.name;
        EXPECT_DOUBLE_EQ(t.MaterialBase, c.base.material) << c.name;
        EXPECT_DOUBLE_EQ(t.MachineBase, c.base.machine) << c.name;
        EXPECT_DOUBLE_EQ(t.MaterialRegional, c.base.material) << c.name;
    }
    // Base and regional percentages each from their own sums.
    const DEPriceTotals t = roll({line("AA", 1, 100, 200), line("RR", 10, 0)});
    EXPECT_DOUBLE_EQ(t.LabourBase, 110);
    EXPECT_DOUBLE_EQ(t.LabourRegional, 220);
}

TEST(TotalDEPrice, RoundingEachLineOrOnlyTheParts)
{
    // Each line is 3.333 before rounding.
    const std::vector<DSLine> lines(3, line("AB", 0.3333, 10));
    EXPECT_DOUBLE_EQ(roll(lines, 1).MaterialBase, 9.99);   // 3.33 three times
    EXPECT_DOUBLE_EQ(roll(lines, 0).MaterialBase, 10.00);  // 9.999 rounded once
    EXPECT_DOUBLE_EQ(roll(lines, 2).MaterialBase, 10.00);  // only 1 rounds each line
    EXPECT_DOUBLE_EQ(roll({line("AB", 0.333, 10)}, 1).MaterialBase, 3.33);
    // The parts are rounded, the totals are the sums of the rounded parts.
    const DEPriceTotals t = roll({line("AA", 1, 0.005), line("AB", 1, 0.005), line("AD", 1, 0.005)});
    EXPECT_DOUBLE_EQ(t.LabourBase, 0.01);
    EXPECT_DOUBLE_EQ(t.BaseTotal, 0.03);
}

TEST(TotalDEPrice, FeeBasisByPriceDep)
{
    // Labour 100 base / 120 regional, material 30 / 36, machine 50 / 40.
    const std::vector<DSLine> lines = {line("AA", 2, 50, 60), line("AB", 3, 10, 12), line("AD", 0.5, 100, 80)};
    // The text must match exactly: lower case, inner blanks and a trailing blank all give a fee
    // basis of 0. "Z" takes the total, so 0.9 x 180 = 162 at base and 0.9 x 196 = 176.4 at
    // regional prices.
    const struct {
        const char* dep;
        double coe;
        double base, regional;
    } cases[] = {
        {"Z", 0.9, 162, 176.4},  {"R", 1.2, 120, 144}, {"J", 0.3, 15, 12}, {"R+J", 0.5, 75, 80},
        {"R", 0.333, 33.3, 39.96}, {"r", 1, 0, 0},     {"X", 1, 0, 0},    {"", 1, 0, 0},
        {"R + J", 1, 0, 0},      {"Z ", 1, 0, 0},
    };
    for (const auto& c : cases) {
        DEPriceTotals t;
        // 77 would remain visible if an unknown text merely skipped the calculation.
        t.FeeBasisBase = t.FeeBasisRegional = 77;
        TotalDEPrice(t, lines, 0, 3, c.coe, QString::fromLatin1(c.dep));
        EXPECT_DOUBLE_EQ(t.FeeBasisBase, c.base) << c.dep;
        EXPECT_DOUBLE_EQ(t.FeeBasisRegional, c.regional) << c.dep;
    }
}

TEST(TotalDEPrice, AnEleventhPercentageLineIsAnErrorWithZeroedTotals)
{
    // Ten percentage lines are accepted, as the case "ten lines" above shows; the eleventh raises
    // error 9.
    const std::vector<DSLine> lines = sample() + std::vector<DSLine>(11, line("CC", 1, 0));
    DEPriceTotals t;
    t.BaseTotal = t.LabourBase = t.FeeBasisRegional = 5;
    try {
        TotalDEPrice(t, lines, 0, qint32(lines.size()), 1, QStringLiteral("Z"));
        // ADD_FAILURE does not leave the test, so the totals below are checked in either case.
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    // Zeroes replace both the earlier values and anything summed before the error.
    EXPECT_EQ(t.BaseTotal, 0.0);
    EXPECT_EQ(t.LabourBase, 0.0);
    EXPECT_EQ(t.FeeBasisRegional, 0.0);
}

TEST(TotalDEPrice, OtherErrorsZeroTheTotals)
{
    const std::vector<DSLine> lines = sample();
    DEPriceTotals t;
    t.BaseTotal = 5;
    EXPECT_THROW(TotalDEPrice(t, lines, 0, 4, 0, {}), AppError);  // more lines counted than handed
    EXPECT_EQ(t.BaseTotal, 0.0);

    // Filled again, since the call before has already left a 0 here.
    t.BaseTotal = 5;
    try {
        // The product exceeds the range of double and must be reported as error 6, not carried on
        // as infinity.
        const std::vector<DSLine> huge = {line("AA", 1e300, 1e300)};
        TotalDEPrice(t, huge, 0, 1, 0, {});
        ADD_FAILURE() << "no overflow";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(t.BaseTotal, 0.0);
    EXPECT_EQ(t.LabourBase, 0.0);

    // A count below 0 reads no line.
    TotalDEPrice(t, lines, 0, -3, 0, {});
    EXPECT_EQ(t.BaseTotal, 0.0);
}

TEST(PercentKindCode, TheElevenCodes)
{
    // Only these exact two-letter codes count. A kind that fails this check, such as "RZ" or "cc",
    // is priced as an ordinary line by TotalDEPrice.
    for (const char* code : {"CC", "CJ", "CR", "CZ", "RR", "RC", "RJ", "JC", "JR", "JJ", "JZ"})
        EXPECT_TRUE(PercentKindCode(QString::fromLatin1(code))) << code;
    for (const char* code : {"RZ", "JZZ", "cc", "AA", "AD", "C", "", "ZZ", " CC"})
        EXPECT_FALSE(PercentKindCode(QString::fromLatin1(code))) << code;
}

TEST(RTrimText, TrailingBlanksAndNuls)
{
    EXPECT_EQ(RTrimText(QStringLiteral("ab   ")), QStringLiteral("ab"));
    EXPECT_EQ(RTrimText(QStringLiteral("   ")), QString());
    EXPECT_EQ(RTrimText(QStringLiteral(" a b")), QStringLiteral(" a b"));
    // Blanks and NULs are removed in any mixture from the end; leading and inner blanks stay.
    EXPECT_EQ(RTrimText(QStringLiteral("ab") + QChar(0) + QStringLiteral(" ") + QChar(0)), QStringLiteral("ab"));
    EXPECT_EQ(RTrimText(QString()), QString());
}

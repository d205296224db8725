// The composition prices every place shares: the machine-shift rule of the material library and
// the regional price generator, and the mix and composite rules of the generator, the material
// library, the editor's repricing and its item pane.
#include <gtest/gtest.h>

#include <vector>

#include "libraries/data/CompositionPrice.h"

namespace {

using normlib::CompositionLine;

CompositionLine line(const char* kind, double price, double number)
{
    return {QString::fromLatin1(kind), price, number};
}

TEST(MachineShiftPrice, LabourWorkingShiftsAndOtherLinesAsATable)
{
    struct Case {
        const char* what;
        std::vector<CompositionLine> lines;
        std::optional<double> price;
    };
    const Case cases[] = {
        // 35.50 + 12.25 + 1.25 x (80 x 2): the labour scaled by 250 / 200.
        {"shifts 200", {line("AC", 35.5, 1), line("AC", 12.25, 1), line("AA", 80, 2), line("TB", 0, 200)}, 247.75},
        {"shifts 250", {line("AC", 35.5, 1), line("AC", 12.25, 1), line("AA", 80, 2), line("TB", 0, 250)}, 207.75},
        // The first "TB" line counts; every labour line is scaled.
        {"two shift lines", {line("TB", 0, 125), line("AA", 10, 1), line("TB", 0, 250)}, 20},
        {"two labour lines", {line("AA", 10, 1), line("AA", 20, 1), line("TB", 0, 125)}, 60},
        // Each line is rounded to cents, then the sum: 3 x 0.333 = 0.999 counts 1.00 each time.
        {"lines rounded", {line("AC", 0.333, 3), line("AC", 0.333, 3), line("AD", 1.004, 1)}, 3.00},
        {"a shift line without labour", {line("AC", 12.345, 1), line("TB", 0, 200)}, 12.35},
        {"no lines", {}, 0},
        // Labour with no working shifts has no price; the caller keeps its own.
        {"labour without shifts", {line("AC", 10, 1), line("AA", 80, 2)}, std::nullopt},
        {"labour with zero shifts", {line("AA", 80, 2), line("TB", 0, 0)}, std::nullopt},
        {"zero labour still needs the shifts", {line("AA", 0, 0)}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = normlib::MachineShiftPrice(c.lines);
        ASSERT_EQ(got.has_value(), c.price.has_value()) << c.what;
        if (got)
            EXPECT_DOUBLE_EQ(*got, *c.price) << c.what;
    }
}

// The C20 concrete of the sample (0.325 t of cement at 420, 0.511 m3 of sand at 130, 0.879 m3 of
// gravel at 105, 0.18 m3 of water at 5.60): the library stores 296.24, its lines rounded to cents;
// the unrounded sum makes 296.23.
TEST(MixPrice, TheNormSystemsRoundingDecidesTheCents)
{
    const std::vector<normlib::PricedLine> c20{{0.325, 420}, {0.511, 130}, {0.879, 105}, {0.18, 5.6}};
    struct Case {
        const char* what;
        std::vector<normlib::PricedLine> lines;
        int totalKind;
        double price;
    };
    const Case cases[] = {
        {"C20, lines rounded", c20, 1, 296.24},
        {"C20, unrounded", c20, 0, 296.23},
        {"1.004 twice, rounded", {{1, 1.004}, {1, 1.004}}, 1, 2.00},
        {"1.004 twice, unrounded", {{1, 1.004}, {1, 1.004}}, 0, 2.01},
        {"0.005 twice, rounded", {{1, 0.005}, {1, 0.005}}, 1, 0.02},
        {"0.005 twice, unrounded", {{1, 0.005}, {1, 0.005}}, 0, 0.01},
        {"no proportions", {}, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(normlib::MixPrice(c.lines, c.totalKind), c.price) << c.what;
}

TEST(CompositePrice, TheNormsAmountRoundedThenDividedByTheUnitBase)
{
    const std::vector<normlib::PricedLine> norm{{2, 10.005}, {1, 0.004}};  // 20.01 + 0.00, or 20.014
    EXPECT_DOUBLE_EQ(normlib::CompositePrice(norm, 1, 10), 2.00);    // 20.01 / 10
    EXPECT_DOUBLE_EQ(normlib::CompositePrice(norm, 0, 10), 2.00);    // 20.01 / 10
    EXPECT_DOUBLE_EQ(normlib::CompositePrice(norm, 1, 3), 6.67);     // 20.01 / 3 = 6.67
    EXPECT_DOUBLE_EQ(normlib::CompositePrice(norm, 1, 0), 20.01);    // no unit base: the norm's amount
    EXPECT_DOUBLE_EQ(normlib::CompositePrice({}, 1, 10), 0);
}

}  // namespace

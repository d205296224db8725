// The machine-shift price rule the material library and the regional price generator share.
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

}  // namespace

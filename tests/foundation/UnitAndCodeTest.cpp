#include <gtest/gtest.h>

#include "foundation/modFuction.h"

using namespace modFuction;

TEST(LeadingNumber, ReadsTheNumberAtTheStart)
{
    const struct {
        const char* text;
        double value;
        int consumed;
    } cases[] = {
        {"10m3", 10, 2}, {"  1.5kg", 1.5, 5}, {"-2x", -2, 2}, {".5", 0.5, 2}, {"5.", 5, 2},
        {"m3", 0, 0},    {"", 0, 0},           {"1e3m", 1000, 3}, {"1em", 1, 1}, {"CS", 0, 0},
        {"02", 2, 2},    {"+", 0, 0},
    };
    for (const auto& c : cases) {
        int consumed = -1;
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text), &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
}

TEST(GetUnitFactor, TableOfUnits)
{
    const struct {
        const char* unit;
        int factor;
        const char* stripped;  // what the call leaves in UnitWithoutFactor
    } cases[] = {
        {"", 1, ""},
        {"dam", 10, "m"},
        {"dam2", 10, "m2"},
        {"hm2", 100, "m2"},
        {"h", 100, ""},
        {"kg", 1, "kg"},
        {"kgm", 1, "kgm"},
        {"km", 1000, "m"},
        {"k", 1000, ""},
        {"千克", 1000, "克"},
        {"百米", 100, "米"},
        {"十m", 10, "m"},
        {"10m3", 10, "m3"},
        {"100m2", 100, "m2"},
        {"1000kg", 1000, "kg"},
        {"2.5m", 2, "m"},  // halves to even
        {"3.5m", 4, "m"},
        {"0.5t", 1, "t"},  // rounds to 0: no factor
        {"m3", 1, "m3"},
        {"t", 1, "t"},
        {"台班", 1, "台班"},
        {"D", 1, "D"},      // letters compare exactly
        {"-10m", 1, "-10m"},
        {"0m", 1, "0m"},
    };
    for (const auto& c : cases) {
        UnitWithoutFactor = QStringLiteral("stale");
        EXPECT_EQ(GetUnitFactor(QString::fromUtf8(c.unit)), c.factor) << c.unit;
        EXPECT_EQ(UnitWithoutFactor, QString::fromUtf8(c.stripped)) << c.unit;
        EXPECT_EQ(StripUnitFactor(QString::fromUtf8(c.unit)), QString::fromUtf8(c.stripped)) << c.unit;
    }
}

namespace {

struct CodeCase {
    const char* code;
    long edition;
    long specialty;
    long expected;
};

void expectClasses(std::initializer_list<CodeCase> cases)
{
    for (const CodeCase& c : cases)
        EXPECT_EQ(GetCodeClass(QString::fromUtf8(c.code), c.edition, c.specialty), c.expected)
            << c.code << " edition " << c.edition << " specialty " << c.specialty;
}

}  // namespace

TEST(GetCodeClass, BillCodesOfTheOlderEditionsTakeTheirFirstTwoDigits)
{
    expectClasses({
        {"010101001", 0, 0, 1}, {"020101001", 0, 0, 2}, {"030101001", 1, 0, 3},
        {"040101001", 1, 0, 4}, {"050101001", 0, 1, 5}, {"011701001", 1, 2, 1},
        {"120101001", 0, 0, 12},  // any number read from the code
        {"X", 0, 0, 0},
        {"", 0, 0, 0},
    });
}

TEST(GetCodeClass, LetterCodedSupplementaryItems)
{
    expectClasses({
        // second character "B": the first letter decides
        {"AB001", 0, 0, 1}, {"BB001", 0, 0, 2}, {"CB001", 1, 0, 3}, {"DB001", 0, 0, 4},
        {"EB001", 0, 0, 5}, {"XB001", 0, 0, 10},
        {"aB001", 0, 0, 1},  // letters compared in upper case
        {"Ab001", 0, 0, 1},  // older editions upper-case the second character too
        {"AB001", 2, 0, 1}, {"EB001", 2, 0, 5}, {"XB001", 2, 0, 10},
        {"Ab001", 2, 0, 0},  // the 2013 rule wants an upper-case "B"
    });
}

TEST(GetCodeClass, CodesBeginningBuOrB)
{
    expectClasses({
        {"补充001", 0, 0, 10}, {"补1", 1, 0, 10}, {"B1", 0, 0, 10},
        {"B01", 0, 0, 1},      // second character "0": the number at 2
        {"B05", 1, 0, 5},
        {"补001", 0, 0, 0},    // number at 2 is 0, and no replacement applies to "补"
        {"补充001", 2, 0, 10}, {"补03", 2, 0, 3},
        // in 2013 a "B" code of two or more characters falls under the "contains B" rule;
        // with "B" neither second nor third it gets 0, replaced by the number at 2
        {"B01", 2, 0, 1}, {"BX001", 2, 0, 0},
    });
}

TEST(GetCodeClass, The2013SpecSplitsSectionOne)
{
    expectClasses({
        {"010101001", 2, 0, 1},  // 0101
        {"011001001", 2, 0, 1},  // 0110
        {"011101001", 2, 0, 2},  // 0111
        {"011701001", 2, 1, 1},  // 0117, building works
        {"011701001", 2, 2, 2},
        {"011701001", 2, 0, 2},
        {"011201001", 2, 1, 2},
        {"020101001", 2, 0, 2}, {"030101001", 2, 0, 3}, {"050101001", 2, 1, 5},
    });
}

TEST(GetCodeClass, ThirdCharacterBIn2013)
{
    expectClasses({
        {"01B001", 2, 0, 1}, {"01B001", 2, 1, 1}, {"01B001", 2, 2, 2},  // 1 becomes 2 for decoration
        {"03B001", 2, 2, 3},
        {"0199B", 2, 0, 0},  // a "B" further on leaves 0
    });
}

TEST(GetCodeClass, MeasureCodesAreReplacedByTheirThirdAndFourthCharacters)
{
    expectClasses({
        {"CS02007", 0, 0, 2}, {"CS02007", 2, 0, 2}, {"cs03001", 1, 0, 3}, {"CS4", 0, 0, 1},
        {"CS5", 2, 0, 1},     {"CS1", 0, 0, 1},     {"CS4x", 0, 0, 4},   {"cs4", 0, 0, 4},
        {"CSX", 0, 0, 0},
    });
}

TEST(GetCodeClass, LeadingNumbersRoundHalvesToEven)
{
    expectClasses({{".5", 0, 0, 0}, {"2.", 0, 0, 2}, {"CS.5", 0, 0, 0}});
}

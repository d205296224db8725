/*
 * Checks the reading of what a user types into the code cell: GetInputinfo splits the text into a
 * kind and its numbers, and smaller helpers normalise bill codes, pad serial numbers and read mix
 * selectors. The result depends on the current system, since the same digits can be a volume in
 * one and a full norm code in another. A leading letter can switch the system, and then both the
 * code state and the caller's text change. A failed reading must give one warning, clear the kind
 * and leave the current system alone.
 */
#include "EntryFixtures.h"
#include "EntryTestSupport.h"

#include "editor/entry/TypedCode.h"

#include <cmath>

using namespace entrytest;
using editor::CodeKind;

namespace {

// Installs systems with differing code forms next to those of the base fixture, so that one text
// can be parsed under several current systems.
class TypedCodeTest : public EntryFixture {
protected:
    void SetUp() override
    {
        // A skip raised in the base set-up only returns from that function, so it has to be
        // checked here before more systems are added.
        EntryFixture::SetUp();
        if (IsSkipped())
            return;
        addSystem(3, 3, 1, kThreeLevelSystem);
        addSystem(5, 5, 1, kBorrowedSystem);
        addSystem(8, 8, 2, kTwoLevelSystem);
        addSystem(15, 15, 1, QString());
    }

    // Parses `text` with the current system at position `xh` (its code, as the table gives it).
    editor::TypedCode parse(QString& text, long xh, bool* ok = nullptr)
    {
        // Each parse starts from a fresh code, so nothing read from an earlier text can leak into
        // the result.
        editor::TypedCode code;
        code.mlCurSystemXH = xh;
        // The count check comes first because operator[] on the map would create an entry for a
        // position that holds no system. Such a position gets code 0.
        code.mlCurSystemID = systems.count(static_cast<int>(xh)) ? systems[static_cast<int>(xh)].record.SystemCode : 0;
        // The text is passed by reference and may come back shorter, so callers that compare it
        // must keep their own copy.
        const bool result = editor::GetInputinfo(text, code);
        if (ok)
            *ok = result;
        return code;
    }
};

// A typed text and the full state expected after it. The defaults describe a part that was not
// typed, so a row that gives only some parts also asserts that the rest stay at zero and the
// multiple at 1.
struct CodeCase {
    QString text;
    long xh;  // position of the current system before the parse
    CodeKind kind;
    long tome = 0, chart = 0, nucha = 0;
    int variant = 0;
    long mix = 0;
    double multiple = 1;
    int mark = 0;
    long number = 0;  // mlCJCode
    QString deCode = {};
    QString letter = {};
    long systemXH = -1;  // -1: unchanged
    long systemID = -1;
    QString textAfter = {};  // the caller's text after the parse; null: unchanged
};

TEST_F(TypedCodeTest, EveryCodeFormIsReadIntoItsKindAndParts)
{
    // The fullest form is 4-2-3-1.45*2': volume 4, chart 2, item 3, variant 1, mix 45, multiple 2
    // and a mark. Without separators the last two digits are chart and item, so 1023 is 10-2-3 in
    // system 1, while 123 in system 8 is simply volume 123. In volume 7 of the two-level system,
    // B2 counts on after the 40 book items and gives 42. A single digit after the point reads as
    // 400 in system 1, but as 40 in system 8.
    const CodeCase cases[] = {
        // subtotals and bills
        {QStringLiteral("0"), 1, CodeKind::XJ},
        {QStringLiteral("00"), 1, CodeKind::XJ},
        {QStringLiteral("000"), 1, CodeKind::XJ},
        {QStringLiteral("010101001"), 1, CodeKind::Bill},
        {QStringLiteral("0B001"), 1, CodeKind::Bill},
        {QStringLiteral("AB001"), 1, CodeKind::Bill},
        {QStringLiteral("B001"), 1, CodeKind::Bill},
        {QStringLiteral("补001"), 1, CodeKind::Bill},
        {QStringLiteral("BT"), 1, CodeKind::Bill},
        {QStringLiteral("CS0201"), 1, CodeKind::Bill},
        {QStringLiteral("cs01"), 1, CodeKind::Bill},
        // supplementary items, titles
        {QStringLiteral("B-3"), 1, CodeKind::BC},
        {QStringLiteral("补-3"), 1, CodeKind::BC},
        {QStringLiteral("b-3"), 1, CodeKind::BC},
        {QStringLiteral("T"), 1, CodeKind::BT},
        {QStringLiteral("t"), 1, CodeKind::BT},
        {QStringLiteral("T1"), 1, CodeKind::BT},
        // main materials, explanations, materials
        {QStringLiteral("*12"), 1, CodeKind::ZC, 0, 0, 0, 0, 0, 1, 0, 12},
        {QStringLiteral("*12.5"), 1, CodeKind::ZC, 0, 0, 0, 0, 0, 1, 0, 12},
        {QStringLiteral("主材-12"), 1, CodeKind::ZC, 0, 0, 0, 0, 0, 1, 0, 12},
        {QStringLiteral("说明-301"), 1, CodeKind::ZC, 0, 0, 0, 0, 0, 1, 0, 301},
        {QStringLiteral("cj5"), 1, CodeKind::CJ, 0, 0, 0, 0, 0, 1, 0, 5},
        {QStringLiteral("CJ5"), 1, CodeKind::CJ, 0, 0, 0, 0, 0, 1, 0, 5},
        {QStringLiteral("材机-5"), 1, CodeKind::CJ, 0, 0, 0, 0, 0, 1, 0, 5},
        // system letters: the system by its code, the letter taken off the caller's text
        {QStringLiteral("XJ"), 1, CodeKind::Tome, 0, 0, 0, 0, 0, 1, 0, 0, {}, QStringLiteral("X"), 15, 15,
         QStringLiteral("J")},
        {QStringLiteral("a1-2-3"), 1, CodeKind::Nucha, 1, 2, 3, 0, 0, 1, 0, 0, {}, QStringLiteral("A"), 5, 5,
         QStringLiteral("1-2-3")},
        {QStringLiteral("S7-1"), 1, CodeKind::Nucha, 7, 0, 1, 0, 0, 1, 0, 0, {}, QStringLiteral("S"), 8, 8,
         QStringLiteral("7-1")},
        {QStringLiteral("J5"), 8, CodeKind::Tome, 5, 0, 0, 0, 0, 1, 0, 0, {}, QStringLiteral("J"), 1, 1,
         QStringLiteral("5")},
        // compact form in the systems at positions 1 and 3 only
        {QStringLiteral("1023"), 1, CodeKind::Nucha, 10, 2, 3, 0, 0, 1, 0, 0, QStringLiteral("10-2-3")},
        {QStringLiteral("123"), 3, CodeKind::Nucha, 1, 2, 3, 0, 0, 1, 0, 0, QStringLiteral("1-2-3")},
        {QStringLiteral("12"), 1, CodeKind::Tome, 12},
        {QStringLiteral("123"), 8, CodeKind::Tome, 123},
        {QStringLiteral("123"), 5, CodeKind::Tome, 123},
        {QStringLiteral(""), 1, CodeKind::Tome},
        // three-level codes
        {QStringLiteral("5-2"), 1, CodeKind::Chart, 5, 2},
        {QStringLiteral("5-"), 1, CodeKind::Chart, 5},
        {QStringLiteral("4-2-3-1.45*2'"), 1, CodeKind::Nucha, 4, 2, 3, 1, 45, 2, 1},
        {QStringLiteral("4-2-3.4"), 1, CodeKind::Nucha, 4, 2, 3, 0, 400},
        {QStringLiteral("4-2-3.456H"), 1, CodeKind::Nucha, 4, 2, 3, 0, 456},
        {QStringLiteral("4-2-3.4567"), 1, CodeKind::Nucha, 4, 2, 3, 0, 457},
        {QStringLiteral("4-2-3.45.3"), 1, CodeKind::Nucha, 4, 2, 3, 0, 300},
        {QStringLiteral("3-1-5*-2"), 1, CodeKind::Nucha, 3, 1, 5, 0, 0, -2},
        {QStringLiteral("3-1-5*0.5-1"), 1, CodeKind::Nucha, 3, 1, 5, 0, 0, 0.5},
        {QStringLiteral("Ⅲ-2-4"), 1, CodeKind::Nucha, 3, 2, 4},
        // marked codes
        {QStringLiteral("10-4-12'"), 1, CodeKind::Nucha, 10, 4, 12, 0, -1, 1, 1},
        {QStringLiteral("5-1-7'"), 3, CodeKind::Nucha, 5, 1, 7, 0, -2, 1, 1},
        {QStringLiteral("5-9-1'"), 1, CodeKind::Nucha, 5, 9, 1, 0, -2, 1, 1},
        {QStringLiteral("5-4-1'"), 1, CodeKind::Nucha, 5, 4, 1, 0, 0, 1, 1},
        {QStringLiteral("15-1-7'"), 1, CodeKind::Nucha, 15, 1, 7, 0, 0, 1, 1},
        {QStringLiteral("10-4-12'"), 5, CodeKind::Nucha, 10, 4, 12, 0, 0, 1, 1},
        {QStringLiteral("2-1-7.2'"), 1, CodeKind::Nucha, 2, 1, 7, 0, 200, 1, 1},
        // two-level codes and their supplementary items (volume 7 has 40 book items)
        {QStringLiteral("7-5"), 8, CodeKind::Nucha, 7, 0, 5},
        {QStringLiteral("7-5-2"), 8, CodeKind::Nucha, 7, 0, 5, 2},
        {QStringLiteral("7-B2"), 8, CodeKind::Nucha, 7, 0, 42},
        {QStringLiteral("7B-2"), 8, CodeKind::Nucha, 7, 0, 42},
        {QStringLiteral("9-B2"), 8, CodeKind::Nucha, 9, 0, 0},
        {QStringLiteral("6-B2"), 8, CodeKind::Nucha, 6, 0, 0},
        {QStringLiteral("7B"), 8, CodeKind::Tome, 7, 0, 0, 0, 0, 1, 2},
        {QStringLiteral("7-5.4H"), 8, CodeKind::Nucha, 7, 0, 5, 0, 40},
    };
    // The marked codes in the table show that a bare mark can choose a mix: 10-4-12' gives -1 in
    // system 1 but 0 in system 5. A typed mix wins, so 2-1-7.2' keeps 200.
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in system " + std::to_string(c.xh));
        QString text = c.text;
        bool ok = false;
        const editor::TypedCode code = parse(text, c.xh, &ok);
        EXPECT_TRUE(ok);
        // The kinds are compared by name so that a failure prints a readable word.
        EXPECT_EQ(editor::codeKindName(code.msCodeKind), editor::codeKindName(c.kind));
        EXPECT_EQ(code.mlTomeCode, c.tome);
        EXPECT_EQ(code.mlChartCode, c.chart);
        EXPECT_EQ(code.mlNuchaCode, c.nucha);
        EXPECT_EQ(code.miHSCode, c.variant);
        EXPECT_EQ(code.mlMixMateSysCode, c.mix);
        EXPECT_DOUBLE_EQ(code.mdBS, c.multiple);
        EXPECT_EQ(code.miCodeMark, c.mark);
        EXPECT_EQ(code.mlCJCode, c.number);
        EXPECT_EQ(code.msDECode, c.deCode);
        EXPECT_EQ(code.msSystemLetter, c.letter);
        // Without a system letter the position must stay where it was. With one it moves: J5 typed
        // in system 8 ends in system 1.
        EXPECT_EQ(code.mlCurSystemXH, c.systemXH < 0 ? c.xh : c.systemXH);
        // The system code is checked only in the cases that state one, which are those with a
        // letter.
        if (c.systemID >= 0)
            EXPECT_EQ(code.mlCurSystemID, c.systemID);
        // Null means that the caller's text must come back untouched. Only the letter cases give a
        // shortened text.
        EXPECT_EQ(text, c.textAfter.isNull() ? c.text : c.textAfter);
    }
}

TEST_F(TypedCodeTest, ALetterFindsItsSystemByCodeWhereverTheTableHoldsIt)
{
    // System 5 installed at position 2: the letter A names system 5, found at position 2.
    systems.erase(5);
    // The first argument is the position and the second the code. The set-up makes them equal, so
    // only this unequal pair would reveal a lookup that takes one for the other.
    addSystem(2, 5, 1, kBorrowedSystem);
    QString text = QStringLiteral("A1-2-3");
    bool ok = false;
    const editor::TypedCode code = parse(text, 1, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(code.mlCurSystemID, 5);
    // The position is what the table search found, while the code is what the letter stands for.
    // Later reads of the system go by position, so both have to be set.
    EXPECT_EQ(code.mlCurSystemXH, 2);
    EXPECT_EQ(code.msCodeKind, CodeKind::Nucha);
    EXPECT_EQ(code.mlNuchaCode, 3);
}

TEST_F(TypedCodeTest, ACodeThatCannotBeReadIsIllegalAndLeavesNoKind)
{
    // The broken database of system 13 (letter F) cannot be opened.
    addSystemFile(13, systemRecord(13, 13, 1), path(QStringLiteral("SysData/missing.mdb")));
    // The numbers are chosen to pass the limits: 99999999999 is above 2147483647, the largest
    // signed 32-bit value, and 40000 is above 32767, the largest signed 16-bit value. They must be
    // refused, not wrapped round to some other item.
    const struct {
        QString text;
        long xh;
    } cases[] = {
        {QStringLiteral("Y1-1-1"), 1},              // system 11 is not installed
        {QStringLiteral("F1-1-1"), 1},              // system 13's database does not open
        {QStringLiteral("1-99999999999-1"), 1},     // a chapter beyond its 32-bit part
        {QStringLiteral("1-1-1-40000"), 1},         // a variant beyond its 16-bit part
        {QStringLiteral("*99999999999"), 1},        // a main-material number beyond its part
        {QStringLiteral("7-B2"), 4},                // no norm system at position 4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ui::RecordingResponder boxes;
        // A good parse first: its kind must not survive the failed one.
        QString good = QStringLiteral("1-1-1");
        ASSERT_EQ(parse(good, 1).msCodeKind, CodeKind::Nucha);
        editor::TypedCode code;
        // The kind is set by hand beforehand, so None afterwards can only come from the failed
        // reading.
        code.msCodeKind = CodeKind::Nucha;
        code.mlCurSystemXH = c.xh;
        code.mlCurSystemID = c.xh;
        QString text = c.text;
        EXPECT_FALSE(editor::GetInputinfo(text, code));
        EXPECT_EQ(code.msCodeKind, CodeKind::None);
        // In the two letter cases a system was already named before the failure, so this also
        // shows that the switch is not kept halfway.
        EXPECT_EQ(code.mlCurSystemXH, c.xh);  // the current system stays
        EXPECT_EQ(code.mlCurSystemID, c.xh);
        // This has to be an assertion that stops the test, because first() below needs at least
        // one recorded request.
        ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("定额号非法！")});
        EXPECT_EQ(boxes.requests().first().caption, QStringLiteral("墨凡套价营改增版"));
        EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
    }
}

TEST_F(TypedCodeTest, BillCodesAreNormalisedForTheLibrary)
{
    // A twelve-digit code loses its three-digit serial number: 010101001001 becomes 010101001. A
    // leading B in either case turns into 补 and at most ten characters are kept after it, so
    // B0123456789012 ends at 9. A text too short to be a code gives an empty string.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("010101001001"), QStringLiteral("010101001")},
        {QStringLiteral("010101001"), QStringLiteral("010101001")},
        {QStringLiteral("b12"), QStringLiteral("补12")},
        {QStringLiteral("B0123456789012"), QStringLiteral("补0123456789")},
        {QStringLiteral("补0301"), QStringLiteral("补0301")},
        {QStringLiteral("AB001"), QStringLiteral("AB001")},
        {QStringLiteral("0b001"), QStringLiteral("0B001")},
        {QStringLiteral("1"), QString()},
        {QString(), QString()},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(editor::AnalyzBillCode(typed), expected) << typed.toStdString();
}

TEST_F(TypedCodeTest, SerialNumbersAndMixSelectors)
{
    EXPECT_EQ(editor::GetLastThree(7), QStringLiteral("007"));
    EXPECT_EQ(editor::GetLastThree(42), QStringLiteral("042"));
    EXPECT_EQ(editor::GetLastThree(512), QStringLiteral("512"));
    // Four digits do not fit a three-digit serial number, so the result is empty and not a cut-off
    // 000.
    EXPECT_EQ(editor::GetLastThree(1000), QString());
    EXPECT_EQ(editor::GetLastTwo(7), QStringLiteral("07"));
    EXPECT_EQ(editor::GetLastTwo(42), QStringLiteral("42"));
    // Two is only the width padded to: three digits still pass, and the limit is 1000 as for the
    // longer form.
    EXPECT_EQ(editor::GetLastTwo(999), QStringLiteral("999"));
    EXPECT_EQ(editor::GetLastTwo(1000), QString());

    // One digit counts as hundreds, so .4 is 400, while two digits are taken as they stand, so .45
    // is 45 and .05 is 5. With four digits the value is rounded to three, so .4567 becomes 457.
    const std::pair<QString, long> mixes[] = {
        {QStringLiteral(".4"), 400},   {QStringLiteral(".45"), 45},   {QStringLiteral(".456"), 456},
        {QStringLiteral(".4567"), 457}, {QStringLiteral(".45*2"), 45}, {QStringLiteral(".4'"), 400},
        {QStringLiteral("."), 0},      {QStringLiteral(".05"), 5},
    };
    for (const auto& [text, selector] : mixes) {
        // The function takes its text by reference and shortens it, so it gets a copy of the
        // table's constant string.
        QString t = text;
        EXPECT_EQ(editor::GetMixMateSysCode(t), selector) << text.toStdString();
    }
    // The multiple and the mark are cut from the caller's string, which leaves only the selector.
    // A caller that still needs them has to read them first.
    QString cut = QStringLiteral(".45*2'");
    editor::GetMixMateSysCode(cut);
    EXPECT_EQ(cut, QStringLiteral(".45"));
}

}  // namespace

// Whole numbers are read digit by digit, anything else by the general reading: both give the
// same number, sign of a zero included, and 0 where no number begins.
TEST(CodeValue, ReadsTheNumberACodePartBeginsWith)
{
    // The long numbers test where digit-by-digit reading has to give way: 12345678901234567890 is
    // above 9223372036854775807, the largest signed 64-bit value. Twenty zeros before a 1 make a
    // text just as long but still give 1. Reading stops at the first character that cannot
    // continue the number, so 12-3 is 12 and 1.2.3 is 1.2.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},           {"abc", 0},        {"-", 0},          {"+", 0},         {" ", 0},
        {"B12", 0},        {"12", 12},        {"  12", 12},      {"+7", 7},        {"-3", -3},
        {"007", 7},        {"12-3", 12},      {"3B", 3},         {"5'", 5},        {"12.5", 12.5},
        {"5.", 5},         {".5", 0.5},       {"-.25x", -0.25},  {"1.2.3", 1.2},   {"12 3", 12},
        {"123456789012345", 123456789012345.0},
        {"1234567890123456", 1234567890123456.0},
        {"12345678901234567890", 12345678901234567890.0},
        {"000000000000000000001", 1},
    };
    // The comparison is exact, without tolerance, so both ways of reading must land on the same
    // double.
    for (const auto& c : cases)
        EXPECT_EQ(editor::codeValue(QString::fromLatin1(c.text)), c.value) << c.text;
    // Minus zero equals zero in a comparison, so the table above could not tell them apart and the
    // sign bit is checked directly.
    EXPECT_TRUE(std::signbit(editor::codeValue(QStringLiteral("-0"))));
    EXPECT_TRUE(std::signbit(editor::codeValue(QStringLiteral("-0.0"))));
    EXPECT_FALSE(std::signbit(editor::codeValue(QStringLiteral("+0"))));
}


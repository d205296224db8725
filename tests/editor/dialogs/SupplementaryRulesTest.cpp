/*
 * Checks the rules behind the grid in which supplementary items are entered: marks in the name,
 * evaluated amounts, limits, choice lists and the list of earlier items. Tests that edit build a
 * fresh grid with SetBCGrid, write a text into a cell as typing would, call AfterBCEdit for that
 * cell and read the row back. AfterBCEdit works on text already in the cell, while RefusedBCText
 * is given the text before it goes in and judges it against the rest of the row. Messages are
 * caught by a recording responder, which has to exist before the edit that causes them.
 */
#include "editor/dialogs/SupplementaryRules.h"
#include "editor/entry/SupplementaryItems.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"

#include <gtest/gtest.h>

namespace B = editor::SupplementaryColumns;
namespace C = SheetColumns;

// The mark stands at the front of the name: [饰] for 装饰, [安] for 安装 and none for other specialties.
// An old mark is taken off before a new one is set, so marks do not pile up, and a tax mark at the
// end is left alone.
TEST(SupplementaryRulesTest, SpecialtyMarks)
{
    struct Case {
        const char* name;
        const char* specialty;
        const char* result;
    };
    const Case cases[] = {
        {"木门", "装饰", "[饰]木门"},     {"[饰]木门", "装饰", "[饰]木门"}, {"[饰]木门", "建筑", "木门"},
        {"木门", "安装", "[安]木门"},     {"[安]木门", "", "木门"},          {"[饰]木门", "安装", "[安]木门"},
        {"[安]木门[税后]", "装饰", "[饰]木门[税后]"}, {"木门", "建筑", "木门"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialogs::WithSpecialtyMark(QString::fromUtf8(c.name), QString::fromUtf8(c.specialty)), QString::fromUtf8(c.result))
            << c.name << " " << c.specialty;
}

// The tax mark stands at the end of the name. Setting 税后 twice leaves a single mark, 税前 removes
// it, and the specialty mark in front is not touched.
TEST(SupplementaryRulesTest, TaxMarks)
{
    struct Case {
        const char* name;
        const char* type;
        const char* result;
    };
    const Case cases[] = {
        {"[饰]木门", "税后", "[饰]木门[税后]"}, {"[饰]木门[税后]", "税后", "[饰]木门[税后]"},
        {"[饰]木门[税后]", "税前", "[饰]木门"}, {"[税后]", "税前", "[税后]"},  // the mark must follow a first character
        {"木门", "税前", "木门"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialogs::WithTaxMark(QString::fromUtf8(c.name), QString::fromUtf8(c.type)), QString::fromUtf8(c.result))
            << c.name << " " << c.type;
}

TEST(SupplementaryRulesTest, EditsEvaluateAndFormatTheirColumns)
{
    ui::RecordingResponder boxes;
    struct Case {
        int col;
        const char* typed;
        // Passed on to AfterBCEdit. When true, the value also goes into the matching base column;
        // when false, that column stays as it was, as in the "(1+2)*[3]" case, where the base
        // price remains empty.
        bool same;
        const char* shown;
        int baseCol;  // -1: no base column written
        const char* base;
    };
    // Square and curly brackets work like round ones, so "(1+2)*[3]" is 9. Quantities keep up to
    // three decimals but show at least two: 7 becomes "7.00" and 12.3456 becomes "12.346".
    const Case cases[] = {
        {B::Quantity, "2*3.5", false, "7.00", -1, ""},
        {B::Quantity, "12.3456", false, "12.346", -1, ""},
        {B::Price, "100", true, "100.00", B::BasePrice, "100.00"},
        {B::Price, "(1+2)*[3]", false, "9.00", B::BasePrice, ""},
        {B::Labour, "10/4", true, "2.50", B::BaseLabour, "2.50"},
        {B::Machine, "{2}", true, "2.00", B::BaseMachine, "2.00"},
        {B::BasePrice, "88", true, "88", -1, ""},  // the base price stays as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        grid::GridModel g;
        dialogs::SetBCGrid(g, 3);
        // The typed text has to be in the cell first, because AfterBCEdit reads it from there and
        // overwrites it with the result.
        g.setText(1, c.col, QString::fromUtf8(c.typed));
        dialogs::AfterBCEdit(g, 1, c.col, c.same);
        EXPECT_EQ(g.text(1, c.col), QString::fromUtf8(c.shown));
        if (c.baseCol >= 0)
            EXPECT_EQ(g.text(1, c.baseCol), QString::fromUtf8(c.base));
    }
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST(SupplementaryRulesTest, ABadExpressionIsToldByTheEvaluatorAndBecomesZero)
{
    ui::RecordingResponder boxes;
    grid::GridModel g;
    dialogs::SetBCGrid(g, 3);
    g.setText(1, B::Price, QStringLiteral("12a"));
    // The base price follows the zero as well, since the flag that couples the two is true.
    dialogs::AfterBCEdit(g, 1, B::Price, true);
    EXPECT_EQ(g.text(1, B::Price), QStringLiteral("0.00"));
    EXPECT_EQ(g.text(1, B::BasePrice), QStringLiteral("0.00"));
    g.setText(1, B::Quantity, QStringLiteral("5/0"));
    dialogs::AfterBCEdit(g, 1, B::Quantity, false);
    EXPECT_EQ(g.text(1, B::Quantity), QStringLiteral("0.00"));
    // One message for each bad edit, in the order of the edits: first the illegal expression, then
    // the division by zero.
    EXPECT_EQ(boxes.texts(), (QStringList{"表达式非法!", "除数为0!"}));
}

TEST(SupplementaryRulesTest, NumbersOutOfRangeAreRefusedBeforeTheyGoIn)
{
    grid::GridModel g;
    dialogs::SetBCGrid(g, 3);
    // These two amounts matter to the cases below: a new quantity is also judged by its product
    // with the price in the row, so 10000000000000 x 200 = 2e15 is refused.
    g.setText(1, B::Quantity, QStringLiteral("10.00"));
    g.setText(1, B::Price, QStringLiteral("200.00"));
    const QString refused = QStringLiteral("数值超出范围，不能输入！");
    const struct {
        int col;
        const char* typed;
        bool refused;
    } cases[] = {
        {B::Quantity, "2*3.5", false},          {B::Quantity, "99999999999999*99", true},
        {B::Quantity, "10000000000000", true},  // 1e13 x 200
        {B::Quantity, "inf", true},             {B::Price, "NaN", true},
        {B::Price, "99999999999999*99999", true}, {B::Labour, "1000000000000000", true},
        {B::Machine, "12.5", false},            {B::Price, "12a", false},  // told by the evaluator instead
        {B::Name, "1e308", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialogs::RefusedBCText(g, 1, c.col, QString::fromUtf8(c.typed)), c.refused ? refused : QString())
            << c.typed;
}

TEST(SupplementaryRulesTest, SpecialtyAndTypeEditsMarkOnlyNamedRows)
{
    grid::GridModel g;
    dialogs::SetBCGrid(g, 3);
    g.setText(1, B::Name, QStringLiteral("木门"));
    g.setText(1, B::Specialty, QStringLiteral("装饰"));
    // Each edit handles only its own mark, so the front mark set here survives the tax mark added
    // next.
    dialogs::AfterBCEdit(g, 1, B::Specialty, false);
    g.setText(1, B::Type, QStringLiteral("税后"));
    dialogs::AfterBCEdit(g, 1, B::Type, false);
    EXPECT_EQ(g.text(1, B::Name), QStringLiteral("[饰]木门[税后]"));
    // Row 2 has no name. A mark written there would turn an empty row into one that seems to have
    // a name.
    g.setText(2, B::Type, QStringLiteral("税后"));
    dialogs::AfterBCEdit(g, 2, B::Type, false);
    EXPECT_EQ(g.text(2, B::Name), QString());
}

TEST(SupplementaryRulesTest, TheTaxCommandsSetTheSelectedRowsAndMarkThoseWithAName)
{
    grid::GridModel g;
    dialogs::SetBCGrid(g, 6);
    g.setText(1, B::Name, QStringLiteral("甲"));
    g.setText(3, B::Name, QStringLiteral("丙"));
    g.setText(4, B::Name, QStringLiteral("丁"));
    // Covers rows 1 to 3. Row 2 has no name and row 4 has one but lies outside, so the test
    // separates the two conditions.
    g.setSelection(1, 2, 3, 2);
    dialogs::SetBCTaxKind(g, true);
    EXPECT_EQ(g.text(1, B::Name), QStringLiteral("甲[税后]"));
    EXPECT_EQ(g.text(2, B::Name), QString());
    EXPECT_EQ(g.text(2, B::Type), QStringLiteral("税后"));
    EXPECT_EQ(g.text(3, B::Name), QStringLiteral("丙[税后]"));
    EXPECT_EQ(g.text(4, B::Name), QStringLiteral("丁"));
    EXPECT_EQ(g.text(4, B::Type), QString());
    // The selection is still the same, so the second command undoes the marks of the first.
    dialogs::SetBCTaxKind(g, false);
    EXPECT_EQ(g.text(1, B::Name), QStringLiteral("甲"));
    EXPECT_EQ(g.text(1, B::Type), QStringLiteral("税前"));
}

TEST(SupplementaryRulesTest, TheListsOfferedByModeAndNormSystem)
{
    struct Case {
        int mode;
        long system;
        const char* specialty;
        const char* type;
        const char* libraryType;
    };
    // The specialties depend on the norm system: 14 adds 安装 and 8 offers none. Mode 2 offers
    // neither list, except that the type list asked for with the library flag is given in both
    // modes.
    const Case cases[] = {
        {1, 1, "建筑|装饰", "税前|税后", "税前|税后"},   {1, 3, "建筑|装饰", "税前|税后", "税前|税后"},
        {1, 14, "建筑|装饰|安装", "税前|税后", "税前|税后"}, {1, 8, "", "税前|税后", "税前|税后"},
        {2, 1, "", "", "税前|税后"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        EXPECT_EQ(dialogs::SpecialtyList(c.mode, c.system), QString::fromUtf8(c.specialty));
        EXPECT_EQ(dialogs::TypeList(c.mode, false), QString::fromUtf8(c.type));
        EXPECT_EQ(dialogs::TypeList(c.mode, true), QString::fromUtf8(c.libraryType));
    }
    EXPECT_EQ(dialogs::NormSystemChoices().size(), 15);
    EXPECT_EQ(dialogs::NormSystemChoices().first(), QStringLiteral("1 建筑消耗量(06)"));
}

TEST(SupplementaryRulesTest, TheEarlierItemsAreListedFromTheSheet)
{
    grid::GridModel sheet;
    sheet.setCols(60);
    sheet.setRows(6);
    sheet.setFixedRows(1);
    auto item = [&](int r, const char* code, int kind, const char* system, const char* volume) {
        sheet.setText(r, C::Code, QString::fromUtf8(code));
        sheet.setText(r, C::RowKind, QString::number(kind));
        sheet.setText(r, C::RowSystem, QString::fromUtf8(system));
        sheet.setText(r, C::Volume, QString::fromUtf8(volume));
        sheet.setText(r, C::Name, QStringLiteral("项%1").arg(r));
        sheet.setText(r, C::Quantity, QStringLiteral("2.500"));
        sheet.setText(r, C::UnitPrice, QStringLiteral("10.00"));
        sheet.setText(r, C::ProvisionalPrice, QStringLiteral("3.00"));
    };
    // Kinds 9 and 10 are the supplementary items, 9 read as 税前 and 10 as 税后. The norm in row 1 and
    // the row without a code must be skipped.
    item(1, "1-1-1", 1, "1", "1");   // a norm
    item(2, "补-1", 9, "1", "9");
    item(3, "补-2", 10, "14", "2");
    item(4, "", 9, "1", "1");        // no code
    item(5, "补-3", 9, "8", "9");
    grid::GridModel old;
    // Starts with the header only; FillOldBC adds the rows it needs, here three for sheet rows 2,
    // 3 and 5.
    dialogs::SetBCGrid(old, 1);
    dialogs::FillOldBC(sheet, old);
    ASSERT_EQ(old.rows(), 4);
    EXPECT_EQ(old.text(1, B::Sequence), QStringLiteral("1"));
    EXPECT_EQ(old.text(1, B::Name), QStringLiteral("项2"));
    // Trailing zeros are dropped from the quantity and the price, while the provisional price
    // below is copied as it stands.
    EXPECT_EQ(old.text(1, B::Quantity), QStringLiteral("2.5"));
    EXPECT_EQ(old.text(1, B::Price), QStringLiteral("10"));
    EXPECT_EQ(old.text(1, B::Specialty), QStringLiteral("装饰"));
    EXPECT_EQ(old.text(1, B::Id), QStringLiteral("2"));
    EXPECT_EQ(old.text(1, B::Type), QStringLiteral("税前"));
    EXPECT_EQ(old.text(1, B::Provisional), QStringLiteral("3.00"));
    EXPECT_EQ(old.text(1, B::System), QStringLiteral("1"));
    EXPECT_EQ(old.text(2, B::Specialty), QStringLiteral("安装"));
    EXPECT_EQ(old.text(2, B::Type), QStringLiteral("税后"));
    EXPECT_EQ(old.text(3, B::Specialty), QString());  // system 8 has no specialty
    // The id is the row in the sheet, not the place in this list: the third item listed comes from
    // sheet row 5.
    EXPECT_EQ(old.text(3, B::Id), QStringLiteral("5"));
}

// Pricing bill items from a saved template: matching by code and name, the template list's
// filter, the scaling of quantities, conversion files and Tempcj, all-or-nothing applying, and
// the dialog over a recording editor (with a road test of real keys and a real box).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "DialogsTestSupport.h"
#include "editor/dialogs/BillTemplate.h"
#include "editor/dialogs/BillTemplateFiles.h"
#include "editor/dialogs/frmEdit_QDMB.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SaveAs.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

namespace {

namespace C = SheetColumns;
namespace T = editor::BillTemplateColumns;

// One grid row as a test writes it. Kind and code must be given; the rest default, so a list entry
// may stop early and skipped texts come out empty. The texts are UTF-8, and `col48` goes into the
// `ConversionFile` column.
struct Line {
    const char* kind;
    const char* code;
    const char* name = "";
    const char* unit = "";
    const char* expression = "";
    const char* quantity = "";
    int level = 0;
    const char* col48 = "";
};

// Resizes the grid to one header row plus one row per entry, so the first entry is row 1 and the
// row numbers in the tests can be counted off the lists. Only the eight columns written here are
// set, and the header row stays without texts.
void fill(grid::GridModel& g, std::initializer_list<Line> lines)
{
    g.setCols(C::Count);
    g.setRows(1 + static_cast<int>(lines.size()));
    g.setFixedRows(1);
    int r = 1;
    for (const Line& l : lines) {
        g.setText(r, C::RowKind, QString::fromUtf8(l.kind));
        g.setText(r, C::Code, QString::fromUtf8(l.code));
        g.setText(r, C::Name, QString::fromUtf8(l.name));
        g.setText(r, C::Unit, QString::fromUtf8(l.unit));
        g.setText(r, C::BaseQuantity, QString::fromUtf8(l.expression));
        g.setText(r, C::Quantity, QString::fromUtf8(l.quantity));
        // The level is kept twice, as text in its own column and as the grid's outline level. Both
        // must agree, since the tests check the outline after rows have been replaced.
        g.setText(r, C::Level, QString::number(l.level));
        g.setText(r, C::ConversionFile, QString::fromUtf8(l.col48));
        g.setNode(r, true);
        g.setOutlineLevel(r, l.level);
        ++r;
    }
}

// The sheet being priced: three bill items with rows of their own.
void fillSheet(grid::GridModel& sheet)
{
    // Bill items are the kind "0" rows 1, 4 and 7, and each one's block runs to the next row of
    // its own level. Row 5 holds conversion number 4, the highest in the sheet, from which the
    // tests derive the new numbers.
    fill(sheet, {{"0", "010101001001", "平整场地", "m2", "20", "20", 0},
                 {"1", "1-1-1", "人工平整", "10m2", "20", "2", 1},
                 {"1", "1-1-2", "机械平整", "10m2", "20", "2", 1},
                 {"0", "010101002001", "挖土方", "m3", "5", "5", 0},
                 {"3", "1-2-1", "挖土", "10m3", "5", "0.5", 1, "4"},
                 {"5", "主材-1", "土", "t", "1", "1", 2},
                 {"0", "010101003001", "挖基坑", "m3", "1", "1", 0},
                 {"1", "1-3-1", "挖坑", "m3", "1", "1", 1}});
}

// The template: its bill items and what lies beneath them.
void fillTemplate(grid::GridModel& source)
{
    // Several tests lean on these exact values. Rows 5 and 9 share their first nine digits, and
    // row 9's code contains the whole of row 5's, so only the name tells them apart. Row 5 has
    // quantity 0 for the zero-divisor case. Rows 6 and 8 refer to conversion files 2 and 3, and
    // nothing lies beneath row 9.
    fill(source, {{"0", "010101001001", "平整场地", "m2", "10", "10", 0},        // 1
                  {"1", "1-1-9", "平整", "10m3", "50", "5", 1},                   // 2
                  {"6", "说明-5", "超高", "", "1", "1", 1},                        // 3
                  {"1", "1-1-8", "费", "%", "3", "3", 1},                          // 4
                  {"0", "010101002001", "挖土方", "m3", "0", "0", 0},              // 5
                  {"3", "1-2-5", "挖土换", "m3", "7", "7", 1, "2"},                // 6
                  {"5", "主材-9", "土", "t", "2", "2", 2},                         // 7
                  {"3", "1-2-6", "挖土换2", "m3", "7", "7", 1, "3"},               // 8
                  {"0", "0101010020019", "挖基坑", "m3", "4", "4", 0},             // 9
                  {"8", "", "  小    计", "", "", "", 0}});                          // 10
}

// A conversion file whose temporary-material rows name these codes.
void writeConversion(const QString& folder, long number, const QStringList& tempCodes)
{
    // Column 2 holds the code, and column 12 the row of the material in the Tempcj that lies
    // beside the file. The "7" fits no Tempcj of these tests, so a file copied without being
    // renumbered would show.
    grid::GridModel g;
    g.setCols(13);
    g.setRows(1 + static_cast<int>(tempCodes.size()));
    g.setFixedRows(1);
    g.setText(0, 2, QStringLiteral("编码"));
    for (int i = 0; i < tempCodes.size(); ++i) {
        g.setText(i + 1, 2, tempCodes.at(i));
        g.setText(i + 1, 3, QStringLiteral("材料") + tempCodes.at(i));
        g.setText(i + 1, 12, QStringLiteral("7"));  // a row of the template's own Tempcj
    }
    // An ASSERT in a helper returns from the helper only. The calling test is marked as failed but
    // runs on.
    ASSERT_TRUE(grid::GridFile::save(g, editor::ConversionFilePath(folder, number)));
}

// A file that can't be opened gives the same empty array as an empty file, so callers that compare
// bytes before and after should start from a file they have written.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test its own sheet, template and pair of folders. googletest builds a new fixture per
// test, so a test may change `sheet` and `source` freely.
class BillTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Both folders have to exist before the tests write conversion files into them, and an
        // empty work folder is the starting point some tests rely on.
        QDir().mkpath(work());
        QDir().mkpath(templateFolder());
        fillSheet(sheet);
        fillTemplate(source);
    }

    QString work() const { return dir.filePath(QStringLiteral("work")); }
    QString templateFolder() const { return dir.filePath(QStringLiteral("清单组价模板/样板")); }

    // Removes the whole directory when the fixture is destroyed, so files written by the tests
    // need no clean-up of their own.
    QTemporaryDir dir;
    grid::GridModel sheet;
    grid::GridModel source;
};

// ---- matching ----

TEST_F(BillTemplateTest, MatchingByCodeDigitsAndName)
{
    // `nine` cuts the key to nine digits, `name` demands an equal name as well, and `row` is the
    // template row expected, or nullopt for no match.
    struct Case {
        bool nine;
        bool name;
        const char* code;
        const char* itemName;
        std::optional<int> row;
    };
    const Case cases[] = {
        {true, true, "010101002005", "挖土方", 5},     // first 9 digits and the name
        {true, true, "010101002005", "挖基坑", 9},     // the name picks the later item
        {true, false, "010101002005", "别的", 5},      // name check cleared: the code alone
        {false, true, "010101002001", "挖基坑", 9},    // the whole code inside a longer one
        {false, false, "010101002001", "别的", 5},
        {false, true, "010101002001", "别的", std::nullopt},
        {true, true, "010101009001", "挖土方", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        // The caller cuts the key, and the option passed along tells the search how to compare it.
        // For example "010101002005" becomes "010101002", which begins both row 5 and row 9; with
        // the name 挖基坑 the answer is 9, and with the name check off it is 5, the first in order.
        const QString key = c.nine ? code.left(9) : code;
        EXPECT_EQ(editor::FindOneQDCode(source, C::Count, key, QString::fromUtf8(c.itemName), {c.nine, c.name}), c.row)
            << c.code << " " << c.itemName << " nine=" << c.nine << " name=" << c.name;
    }
    // A template with fewer columns than the current list gives nothing.
    grid::GridModel narrow = source;
    // The key and name used here would fit row 5 of the full template, so only the missing column
    // can explain the empty result.
    narrow.setCols(C::Count - 1);
    EXPECT_EQ(editor::FindOneQDCode(narrow, C::Count, QStringLiteral("010101002"), QStringLiteral("挖土方"), {}),
              std::nullopt);
}

// Runs query and clear on a copy of the sheet. Row 7 has lost its code but already has a
// correspondence, which the query must neither count nor wipe.
TEST_F(BillTemplateTest, QueryMarksMatchesKeepsOldOnesAndSkipsRowsWithoutCode)
{
    grid::GridModel current = sheet;
    current.setText(7, C::Code, QString());  // a bill item without a code
    editor::SetCorrespondence(current, 7, source, 9);
    const std::vector<int> all = editor::TemplateScopeRows(current, editor::TemplateScope::AllRows);
    // The result counts the matches made by this call: rows 1 and 4. Row 7 keeps its earlier match
    // and isn't counted.
    EXPECT_EQ(editor::FindQDCode(current, source, all, {true, true}), 2);
    EXPECT_EQ(current.text(1, T::MatchedCode), QStringLiteral("010101001001"));
    EXPECT_EQ(current.text(1, T::MatchedRow), QStringLiteral("1"));
    EXPECT_EQ(current.cellForeColor(1, T::MatchedCode), QColor(255, 0, 0));
    EXPECT_EQ(current.text(4, T::MatchedRow), QStringLiteral("5"));
    EXPECT_EQ(current.text(7, T::MatchedRow), QStringLiteral("9"));  // kept
    EXPECT_TRUE(current.text(2, T::MatchedRow).isEmpty());          // norms are not matched

    // Clearing the current row only; then every row.
    current.setCurrentCell(4, C::Code);
    // The `CurrentRow` scope is taken from the grid's current cell, so the cell has to be set
    // before the scope is asked for.
    editor::ClearQDCode(current, editor::TemplateScopeRows(current, editor::TemplateScope::CurrentRow));
    EXPECT_TRUE(current.text(4, T::MatchedCode).isEmpty());
    EXPECT_EQ(current.text(1, T::MatchedRow), QStringLiteral("1"));
    editor::ClearQDCode(current, all);
    // The plan is built from the marks in the current list, so an empty plan shows that row 7's
    // mark, set without a query, is gone too.
    EXPECT_TRUE(editor::PlanTemplateApplications(current, source).empty());
}

// A pairing by hand is refused when either row is a norm, yet codes and names needn't agree: sheet
// row 1 begins with 010101001 and still accepts template row 9, which begins with 010101002.
TEST_F(BillTemplateTest, ByHandBothRowsMustBeBillItems)
{
    grid::GridModel current = sheet;
    EXPECT_FALSE(editor::SetCorrespondenceByHand(current, 2, source, 1));  // a norm row of the sheet
    EXPECT_FALSE(editor::SetCorrespondenceByHand(current, 1, source, 2));  // a norm row of the template
    EXPECT_TRUE(editor::SetCorrespondenceByHand(current, 1, source, 9));
    EXPECT_EQ(current.text(1, T::MatchedCode), QStringLiteral("0101010020019"));
}

// Filters the template by sheet row 4, whose first nine digits are 010101002. Template rows 5 and
// 9 share them and stay visible, while row 1 is hidden. The filter works on the hidden flags of
// `source` itself, so the later steps start from what the earlier ones left.
TEST_F(BillTemplateTest, FilterShowsTheItemsOfTheFirstNineDigitsAndFindsTheChosenOne)
{
    grid::GridModel current = sheet;
    editor::SetCorrespondence(current, 4, source, 9);
    // The returned row is the one paired with sheet row 4 beforehand. It is 9 and not 5, although
    // 5 is the first visible item.
    EXPECT_EQ(editor::FilterSourceQD(current, 4, source), 9);
    EXPECT_TRUE(source.rowHiddenFlag(1));
    EXPECT_FALSE(source.rowHiddenFlag(5));
    EXPECT_FALSE(source.rowHiddenFlag(9));
    EXPECT_TRUE(source.isCollapsed(5));
    EXPECT_TRUE(source.rowHiddenFlag(10));   // the subtotal
    EXPECT_FALSE(source.rowHiddenFlag(6));   // norm rows are left alone

    current.setText(7, C::Code, QString());  // no code: every bill item
    // Without a code there is nothing to narrow by, so the item hidden a moment ago must come
    // back. Row 7 has no correspondence, hence no row to return.
    EXPECT_EQ(editor::FilterSourceQD(current, 7, source), std::nullopt);
    for (int r : {1, 5, 9})
        EXPECT_FALSE(source.rowHiddenFlag(r)) << r;

    grid::GridModel narrow = source;
    narrow.setCols(C::Count - 1);
    // Hidden beforehand on purpose. Sheet row 1 has the same code as this template row, so a
    // filter that ran would show it again; the flag staying set proves that none did.
    narrow.setRowHidden(1, true);
    EXPECT_EQ(editor::FilterSourceQD(current, 1, narrow), std::nullopt);
    EXPECT_TRUE(narrow.rowHiddenFlag(1));  // no filtering at all
}

// ---- scaling ----

TEST_F(BillTemplateTest, QuantitiesScaleWithTheBillItemAndTheUnit)
{
    ui::RecordingResponder boxes;
    grid::GridModel g;
    fill(g, {{"1", "a", "", "10m3", "50", "", 1},
             {"1", "b", "", "m3", "7", "", 1},
             {"6", "说明-5", "", "", "1", "1", 1},
             {"1", "c", "", "%", "3", "3", 1},
             {"1", "d", "", "m3", "2*(", "", 1}});
    // `q` is the quantity of the sheet's bill item and `qt` that of the template's. `result` holds
    // the expected expression and quantity, or nullopt when the row keeps its own texts.
    struct Case {
        int row;
        double q;
        double qt;
        std::optional<std::pair<const char*, const char*>> result;
    };
    // Row 1 gives 50 * 20 / 10 = 100.00 as expression, and the unit 10m3 turns that into a
    // quantity of 10.00. Row 2 with 1 and 3 gives 7 / 3, rounded to 2.33. With a template quantity
    // of 0 the result is 0.00 instead of a division.
    const Case cases[] = {
        {1, 20, 10, std::pair{"100.00", "10.00"}},
        {2, 5, 0, std::pair{"0.00", "0.00"}},       // a template item of quantity 0
        {2, 1, 3, std::pair{"2.33", "2.33"}},
        {3, 20, 10, std::nullopt},                  // explanation rows keep theirs
        {4, 20, 10, std::nullopt},                  // so do "%" rows
        {5, 20, 10, std::pair{"0.00", "0.00"}},     // a rejected expression counts as 0
    };
    for (const Case& c : cases) {
        const std::optional<editor::ScaledQuantity> s = editor::ScaleTemplateRow(g, c.row, c.q, c.qt);
        // Must be an ASSERT: the lines below dereference the expected result whenever a scaled one
        // is present.
        ASSERT_EQ(s.has_value(), c.result.has_value()) << c.row;
        if (s) {
            EXPECT_EQ(s->expression, QString::fromUtf8(c.result->first)) << c.row;
            EXPECT_EQ(s->quantity, QString::fromUtf8(c.result->second)) << c.row;
        }
    }
    // Exactly one box over the whole table, from the row with "2*(". The rows that keep their
    // texts and the zero quantity raise none.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("表达式非法!")});
}

// ---- applying ----

TEST_F(BillTemplateTest, ApplyReplacesEachItemsRowsWithoutDisturbingTheItemsAbove)
{
    ui::RecordingResponder boxes;
    // T2 stands in both files on purpose. After applying, the two copies have to share one Tempcj
    // row for it.
    writeConversion(templateFolder(), 2, {QStringLiteral("T1"), QStringLiteral("T2")});
    writeConversion(templateFolder(), 3, {QStringLiteral("T2")});
    // Correspondences are marked on a copy, as in the dialog, while the rows go into `sheet`. The
    // plan holds row numbers, so both grids must have the same rows when it is applied.
    grid::GridModel current = sheet;
    editor::SetCorrespondence(current, 1, source, 1);
    editor::SetCorrespondence(current, 4, source, 5);
    editor::SetCorrespondence(current, 7, source, 9);  // a template item with nothing beneath
    const std::vector<editor::TemplateApplication> plan = editor::PlanTemplateApplications(current, source);
    ASSERT_EQ(plan.size(), 3u);
    // Replacing a block changes the numbers of the rows below it but not of those above. Starting
    // with row 7, then 4, then 1, keeps each row number in the plan valid until its turn.
    EXPECT_EQ(plan.front().row, 7);  // bottom-up

    const editor::TemplateApplyResult result =
        editor::ApplyBillTemplate(sheet, source, plan, templateFolder(), work());
    EXPECT_EQ(result.items, 3);
    EXPECT_TRUE(boxes.texts().isEmpty());
    const QStringList codes = [&] {
        QStringList list;
        for (int r = 1; r < sheet.rows(); ++r)
            list << sheet.text(r, C::Code);
        return list;
    }();
    // Each bill item keeps its own row and code, and only the rows beneath it are exchanged. Rows
    // 2 to 4 come from template rows 2 to 4, rows 6 to 8 from template rows 6 to 8.
    EXPECT_EQ(codes, QStringList({"010101001001", "1-1-9", "说明-5", "1-1-8", "010101002001", "1-2-5", "主材-9",
                                  "1-2-6", "010101003001"}));
    // The first item: quantity 20 from a template item of 10.
    EXPECT_EQ(sheet.text(2, C::BaseQuantity), QStringLiteral("100.00"));
    EXPECT_EQ(sheet.text(2, C::Quantity), QStringLiteral("10.00"));
    EXPECT_EQ(sheet.text(3, C::BaseQuantity), QStringLiteral("1"));  // explanation kept
    EXPECT_EQ(sheet.text(4, C::Quantity), QStringLiteral("3"));      // "%" kept
    EXPECT_TRUE(sheet.text(2, C::Sequence).isEmpty());
    EXPECT_EQ(sheet.outlineLevel(7), 2);
    EXPECT_TRUE(sheet.isNode(7));
    EXPECT_EQ(sheet.text(7, C::BaseQuantity), QStringLiteral("0.00"));  // template item of quantity 0
    // The last item lost its own rows and got none.
    EXPECT_EQ(sheet.rows(), 10);
    EXPECT_EQ(sheet.text(9, C::Name), QStringLiteral("挖基坑"));

    // Converted norms: numbers above the sheet's (its removed row had 4), files copied, the
    // shared temporary material in one Tempcj row.
    ASSERT_EQ(result.conversionNumbers.size(), 2u);
    // The numbers are listed in the order of the rows here: the first belongs to row 6, which had
    // template number 2, and the second to row 8, which had 3.
    EXPECT_EQ(sheet.text(6, C::ConversionFile), QString::number(result.conversionNumbers[0]));
    EXPECT_EQ(sheet.text(8, C::ConversionFile), QString::number(result.conversionNumbers[1]));
    EXPECT_NE(result.conversionNumbers[0], result.conversionNumbers[1]);
    grid::GridModel temps;
    ASSERT_TRUE(grid::GridFile::load(QDir(work()).filePath(UnitWorkFiles::Tempcj), temps));
    EXPECT_EQ(temps.rows(), 3);  // header, T1, T2
    grid::GridModel second;
    ASSERT_TRUE(grid::GridFile::load(editor::ConversionFilePath(work(), result.conversionNumbers[1]), second));
    grid::GridModel first;
    ASSERT_TRUE(grid::GridFile::load(editor::ConversionFilePath(work(), result.conversionNumbers[0]), first));
    // In the first copy T2 is the second material, in the second copy the first, hence the
    // different rows. Column 12 must hold the same Tempcj row in both, replacing the "7" written
    // by the helper.
    EXPECT_EQ(second.text(1, 12), first.text(2, 12));  // T2 in both points at one row
    EXPECT_EQ(temps.text(second.text(1, 12).toInt(), 2), QStringLiteral("T2"));
}

// The items in any order go in from the bottom up; the sheet comes out the same.
TEST_F(BillTemplateTest, ItemsInAnyOrderGiveTheSameSheet)
{
    grid::GridModel current = sheet;
    editor::SetCorrespondence(current, 1, source, 5);
    editor::SetCorrespondence(current, 4, source, 1);
    editor::SetCorrespondence(current, 7, source, 5);
    std::vector<editor::TemplateApplication> plan = editor::PlanTemplateApplications(current, source);
    // Copied before the first apply, since the plan's row numbers fit only the sheet as it was
    // before any block was replaced.
    grid::GridModel reversed = sheet;
    editor::ApplyBillTemplate(sheet, source, plan, templateFolder(), work());
    // Turns the bottom-up plan into a top-down one. If it were followed as given, the blocks put
    // in above would shift the rows still to come, and the two sheets would differ.
    std::reverse(plan.begin(), plan.end());
    editor::ApplyBillTemplate(reversed, source, plan, dir.filePath(QStringLiteral("none")), work());
    ASSERT_EQ(sheet.rows(), reversed.rows());
    for (int r = 0; r < sheet.rows(); ++r) {
        EXPECT_EQ(sheet.outlineLevel(r), reversed.outlineLevel(r)) << r;
        for (int c = 0; c < sheet.cols(); ++c)
            if (c != C::ConversionFile)
                EXPECT_EQ(sheet.text(r, c), reversed.text(r, c)) << r << "," << c;
    }
    // Item 1 now has the three rows of template item 5, which puts the second item at row 5. That
    // one gets three rows as well, which puts the third at row 9.
    EXPECT_EQ(sheet.text(2, C::Code), QStringLiteral("1-2-5"));
    EXPECT_EQ(sheet.text(5, C::Code), QStringLiteral("010101002001"));
    EXPECT_EQ(sheet.text(9, C::Code), QStringLiteral("010101003001"));
}

// A bill item inside another's block: the lower one first, then the upper one takes its whole
// block, the lower item with it.
TEST_F(BillTemplateTest, ABillItemInsideAnotherGoesFirstAndThenWithIt)
{
    // Row 3 is a bill item at level 1, so it lies in the block of row 1, which covers rows 2 to 4.
    fill(sheet, {{"0", "010101001001", "平整场地", "m2", "20", "20", 0},
                 {"1", "1-1-1", "", "m2", "1", "1", 1},
                 {"0", "010101002001", "挖土方", "m3", "5", "5", 1},
                 {"1", "1-2-1", "", "m3", "1", "1", 2},
                 {"0", "010101003001", "挖基坑", "m3", "1", "1", 0}});
    grid::GridModel current = sheet;
    editor::SetCorrespondence(current, 1, source, 1);
    editor::SetCorrespondence(current, 3, source, 5);
    editor::ApplyBillTemplate(sheet, source, editor::PlanTemplateApplications(current, source), templateFolder(), work());
    QStringList codes;
    for (int r = 1; r < sheet.rows(); ++r)
        codes << sheet.text(r, C::Code);
    // Nothing from template item 5 remains: its rows went in beneath row 3 and were then removed
    // together with row 3 when the block of row 1 was replaced.
    EXPECT_EQ(codes, QStringList({QStringLiteral("010101001001"), QStringLiteral("1-1-9"), QStringLiteral("说明-5"),
                                  QStringLiteral("1-1-8"), QStringLiteral("010101003001")}));
}

// A number is free only if it is above both the numbers in the sheet and the files in the work
// folder. The sheet's highest is 4 and the files go up to 6, so the first new number is 7. Going
// by the sheet alone would give 5 and overwrite a file.
TEST_F(BillTemplateTest, NewConversionNumbersNeverTakeAFileThatIsThere)
{
    writeConversion(templateFolder(), 2, {QStringLiteral("T1")});
    // Files of rows deleted earlier, and of the row the application removes (4).
    for (long n : {4, 5, 6})
        writeConversion(work(), n, {QStringLiteral("X")});
    const QByteArray before5 = bytesOf(editor::ConversionFilePath(work(), 5));
    grid::GridModel current = sheet;
    editor::SetCorrespondence(current, 4, source, 5);
    const editor::TemplateApplyResult result =
        editor::ApplyBillTemplate(sheet, source, editor::PlanTemplateApplications(current, source), templateFolder(), work());
    ASSERT_EQ(result.conversionNumbers.size(), 2u);
    EXPECT_EQ(result.conversionNumbers[0], 7);
    EXPECT_EQ(result.conversionNumbers[1], 8);  // template file 3 missing: a number without a file
    EXPECT_FALSE(QFileInfo::exists(editor::ConversionFilePath(work(), 8)));
    EXPECT_EQ(bytesOf(editor::ConversionFilePath(work(), 5)), before5);
}

// The failure has to come late. Row 4 is handled first and its conversion file 2 is readable; only
// then does row 1 reach the unreadable file 9. By that time there is work to undo in the sheet,
// the files and Tempcj.
TEST_F(BillTemplateTest, AFailedApplyLeavesSheetConversionFilesAndTempcjAsTheyWere)
{
    writeConversion(templateFolder(), 2, {QStringLiteral("T1")});
    // The upper item's template has an unreadable conversion file.
    fill(source, {{"0", "010101001001", "平整场地", "m2", "10", "10", 0},
                  {"3", "1-1-9", "平整", "m2", "5", "5", 1, "9"},
                  {"0", "010101002001", "挖土方", "m3", "1", "1", 0},
                  {"3", "1-2-5", "挖土换", "m3", "7", "7", 1, "2"}});
    QFile bad(editor::ConversionFilePath(templateFolder(), 9));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a grid");
    bad.close();
    // The work folder starts with a conversion file and a Tempcj of its own, so the test can tell
    // restoring them from merely deleting everything.
    writeConversion(work(), 1, {QStringLiteral("OLD")});
    grid::GridModel oldTemps;
    fill(oldTemps, {{"", "OLD"}});
    ASSERT_TRUE(grid::GridFile::save(oldTemps, QDir(work()).filePath(UnitWorkFiles::Tempcj), grid::FileContent::CellTexts));
    const QByteArray tempsBefore = bytesOf(QDir(work()).filePath(UnitWorkFiles::Tempcj));
    // File names are compared as well as Tempcj's bytes, so a conversion file copied for the lower
    // item and left behind would be noticed.
    const QStringList filesBefore = QDir(work()).entryList(QDir::Files, QDir::Name);

    grid::GridModel current = sheet;
    editor::SetCorrespondence(current, 1, source, 1);
    editor::SetCorrespondence(current, 4, source, 3);
    // Taken immediately before the call. The comparison afterwards covers the whole grid model,
    // not just the codes.
    const grid::GridModel before = sheet;
    EXPECT_ANY_THROW(editor::ApplyBillTemplate(sheet, source, editor::PlanTemplateApplications(current, source),
                                               templateFolder(), work()));
    EXPECT_TRUE(sheet == before);
    EXPECT_EQ(QDir(work()).entryList(QDir::Files, QDir::Name), filesBefore);
    EXPECT_EQ(bytesOf(QDir(work()).filePath(UnitWorkFiles::Tempcj)), tempsBefore);
}

// The same late failure, but with an empty work folder. There is no earlier Tempcj to put back, so
// undoing means removing the one that was made, together with any copied conversion file.
TEST_F(BillTemplateTest, AFailedApplyTakesAwayATempcjItMade)
{
    writeConversion(templateFolder(), 2, {QStringLiteral("T1")});
    fill(source, {{"0", "010101001001", "平整场地", "m2", "10", "10", 0},
                  {"3", "1-1-9", "平整", "m2", "5", "5", 1, "9"},
                  {"0", "010101002001", "挖土方", "m3", "1", "1", 0},
                  {"3", "1-2-5", "挖土换", "m3", "7", "7", 1, "2"}});
    QFile bad(editor::ConversionFilePath(templateFolder(), 9));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("x");
    bad.close();
    grid::GridModel current = sheet;
    editor::SetCorrespondence(current, 1, source, 1);
    editor::SetCorrespondence(current, 4, source, 3);
    EXPECT_ANY_THROW(editor::ApplyBillTemplate(sheet, source, editor::PlanTemplateApplications(current, source),
                                               templateFolder(), work()));
    EXPECT_TRUE(QDir(work()).entryList(QDir::Files).isEmpty());
}

// ---- the dialog ----

class BillTemplateDialogTest : public BillTemplateTest {
protected:
    void SetUp() override
    {
        BillTemplateTest::SetUp();
        conn.open(dir.filePath(QStringLiteral("main.db")), {}, db::Connection::OpenMode::CreateIfMissing);
        ed = std::make_unique<dlgtest::RecordingEditor>(conn);
        ed->record.WorkFolder = work();
        fillSheet(ed->pages().vsfEdit(EditorGrid::SubItems));
        templateFile = QDir(templateFolder()).filePath(editor::kTemplateSheetFile);
        ASSERT_TRUE(grid::GridFile::save(source, templateFile));
        writeConversion(templateFolder(), 2, {QStringLiteral("T1")});
        // The remembered path outlives a dialog, and a new dialog loads the template it names. It
        // is cleared before and after each test so that none starts with the template of another,
        // whose directory is gone.
        editor::LastQDMBPath().clear();
    }
    void TearDown() override { editor::LastQDMBPath().clear(); }

    grid::GridModel& edSheet() { return ed->pages().vsfEdit(EditorGrid::SubItems); }

    // Declared before `ed`, which is built on it. Members are destroyed in reverse order, so the
    // connection outlives the editor.
    db::Connection conn;
    std::unique_ptr<dlgtest::RecordingEditor> ed;
    QString templateFile;
};

// The dialog shows its own copy of the sheet, with the norms folded and the columns for the
// correspondence added, so that marking matches leaves the real sheet alone until they are
// applied.
TEST_F(BillTemplateDialogTest, OpensOnACopyOfTheSheetWithTheDefaultsAndTheSourceOfThisUnitWorkDisabled)
{
    frmEdit_QDMB d(ed.get());
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("调用清单模板进行组价"));
    EXPECT_FALSE(d.optPath_GC->isEnabled());
    EXPECT_TRUE(d.optPath_File->isChecked());
    EXPECT_TRUE(d.optCode9->isChecked());
    EXPECT_TRUE(d.chkName->isChecked());
    EXPECT_TRUE(d.optAllRow->isChecked());
    EXPECT_EQ(d.current.rows(), edSheet().rows());
    EXPECT_EQ(d.current.text(4, C::Code), QStringLiteral("010101002001"));
    EXPECT_TRUE(d.current.isCollapsed(4));
    EXPECT_EQ(d.current.text(0, T::MatchedCode), QStringLiteral("相对应编码"));
    EXPECT_FALSE(d.current.isColHidden(T::MatchedCode));
    EXPECT_TRUE(d.current.isColHidden(C::UnitPrice));
    EXPECT_TRUE(d.txtFilePath->text().isEmpty());
}

// Each refusal guards one step: a query needs a template, and applying needs at least one
// correspondence. A refused apply leaves the dialog open and the sheet unchanged, and the editor
// hears nothing of it.
TEST_F(BillTemplateDialogTest, RefusalsNeedATemplateAndACorrespondence)
{
    ui::RecordingResponder boxes;
    frmEdit_QDMB d(ed.get());
    d.show();
    d.FindQDCode();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("请点击[浏览]选择已存的清单组价模板！"));
    ASSERT_TRUE(d.LoadQDMB(templateFile));
    // The tests that call `LoadQDMB` directly also fill in the path box themselves, in place of
    // going through the browse button.
    d.txtFilePath->setText(templateFile);
    const grid::GridModel before = edSheet();
    d.ApplyQDMB();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("请点击[执行查询]或双击设置相对应清单编码！"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(edSheet() == before);
    EXPECT_TRUE(ed->calls.isEmpty());
}

TEST_F(BillTemplateDialogTest, AnUnreadableTemplateIsNamedAndChangesNothing)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    frmEdit_QDMB d(ed.get());
    d.show();
    ASSERT_TRUE(d.LoadQDMB(templateFile));
    d.txtFilePath->setText(templateFile);
    // A good template is loaded and queried first, so that the failing load has a list, matches
    // and a remembered path it could spoil.
    d.FindQDCode();
    const QString broken = dir.filePath(QStringLiteral("坏.qdmb"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
    f.close();
    const grid::GridModel listBefore = d.source;
    const grid::GridModel currentBefore = d.current;
    files.queueAnswer(broken);
    d.cmdView_Click();
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("调用清单组价模板..."));
    EXPECT_EQ(files.lastRequest().filter, QStringLiteral("清单组价模板文件(*.qdmb)|*.qdmb"));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QDir::toNativeSeparators(broken)));
    EXPECT_TRUE(d.source == listBefore);
    EXPECT_TRUE(d.current == currentBefore);
    EXPECT_EQ(editor::LastQDMBPath(), templateFile);
    EXPECT_EQ(d.txtFilePath->text(), templateFile);
}

TEST_F(BillTemplateDialogTest, ChosenTemplatePricesTheSheetAndIsOfferedNextTime)
{
    ui::RecordingFileDialogResponder files;
    {
        // The inner scope destroys the first dialog before the second is opened. What the second
        // one shows can then come only from the remembered path.
        frmEdit_QDMB d(ed.get());
        d.show();
        files.queueAnswer(templateFile);
        d.cmdView_Click();
        EXPECT_EQ(files.lastRequest().start, editor::BillTemplateRoot());
        EXPECT_EQ(d.source.rows(), source.rows());
        d.FindQDCode();
        EXPECT_EQ(d.current.text(1, T::MatchedRow), QStringLiteral("1"));
        d.ApplyQDMB();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // The default options match rows 1 and 4. Row 1 grows to three rows beneath it, so the second
    // item moves to row 5 and its first norm to row 6. The new conversion file is 5, one above the
    // sheet's highest number, 4.
    EXPECT_EQ(edSheet().text(2, C::Code), QStringLiteral("1-1-9"));
    EXPECT_EQ(edSheet().text(6, C::Code), QStringLiteral("1-2-5"));
    EXPECT_TRUE(QFileInfo::exists(editor::ConversionFilePath(work(), 5)));
    // The editor is told of the change first and asked for the total after it, once each for the
    // whole apply and not once per item.
    EXPECT_EQ(ed->calls, QStringList({QStringLiteral("changed"), QStringLiteral("TotalPrice 2")}));

    frmEdit_QDMB again(ed.get());
    again.show();
    EXPECT_EQ(again.txtFilePath->text(), templateFile);
    EXPECT_EQ(again.source.rows(), source.rows());
}

TEST_F(BillTemplateDialogTest, AFailedApplyKeepsTheDialogOpenAndTheSheet)
{
    ui::RecordingResponder boxes;
    // Overwrites the good conversion file from `SetUp`. The template still loads and the query
    // still matches; only applying row 4, whose template rows refer to file 2, fails.
    QFile bad(editor::ConversionFilePath(templateFolder(), 2));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("x");
    bad.close();
    frmEdit_QDMB d(ed.get());
    d.show();
    ASSERT_TRUE(d.LoadQDMB(templateFile));
    d.txtFilePath->setText(templateFile);
    d.FindQDCode();
    const grid::GridModel before = edSheet();
    d.ApplyQDMB();
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(edSheet() == before);
    EXPECT_TRUE(ed->calls.isEmpty());
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.isVisible());
}

TEST_F(BillTemplateDialogTest, ByHandWithTheNineDigitOptionAndNoNameCheckAndAnotherTemplateForgetsOldMatches)
{
    frmEdit_QDMB d(ed.get());
    d.show();
    ASSERT_TRUE(d.LoadQDMB(templateFile));
    d.txtFilePath->setText(templateFile);
    d.chkName->setChecked(false);
    d.FindQDCode();
    EXPECT_EQ(d.current.text(7, T::MatchedRow), QString());  // 010101003 is in no template code
    EXPECT_EQ(d.current.text(4, T::MatchedRow), QStringLiteral("5"));
    d.current.setCurrentCell(7, C::Code);
    d.source.setCurrentCell(9, C::Code);
    // Pairs the current rows of the two lists, here 7 and 9, so both current cells have to be set
    // before the handler is called.
    d.vsfSource_DblClick();
    EXPECT_EQ(d.current.text(7, T::MatchedRow), QStringLiteral("9"));

    // Loading forgets the matches even when the file is the same one, because a match is a row
    // number in the template list that was loaded at the time.
    ASSERT_TRUE(d.LoadQDMB(templateFile));
    EXPECT_TRUE(editor::PlanTemplateApplications(d.current, d.source).empty());
}

// Road test: the dialog shown modally; real arrow keys move through the current list (the
// template list follows), a real click queries, a real Enter on the apply button with nothing
// matched brings up a real box that a timer closes, and Esc closes the dialog.
TEST_F(BillTemplateDialogTest, RoadKeysMoveTheFilterAndARealBoxRefusesAnEmptyApply)
{
    // Set before the dialog is built, which loads the remembered template by itself, so no file
    // dialog is needed here.
    editor::LastQDMBPath() = templateFile;
    frmEdit_QDMB d(ed.get());
    // With no responder installed, messages appear as real boxes. The former one is put back after
    // `exec`, as it is shared by the whole program.
    ui::MessageResponder* previous = ui::setMessageResponder(nullptr);
    QString boxText;
    // Looks every 10 ms for a modal message box and closes it, re-arming itself while tries are
    // left. It captures itself and `boxText` by reference, which holds because `exec` keeps this
    // function running meanwhile. 500 tries take about 5 seconds, less than the 10-second limit
    // below.
    std::function<void(int)> closeBox = [&](int triesLeft) {
        QTimer::singleShot(10, [&, triesLeft] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == static_cast<QWidget*>(&d)) {
                if (triesLeft > 0)
                    closeBox(triesLeft - 1);
                return;
            }
            boxText = box->text();
            box->accept();
        });
    };
    // Stays -1 if the timer's steps never ran, which the check at the end tells apart from a row
    // that was not hidden (0).
    int filteredHidden = -1;
    // A timer, not a posted call: the lists' layout, posted when the dialog loads, comes first.
    QTimer::singleShot(20, &d, [&] {
        d.vsfCurrent->setFocus();
        d.current.setCurrentCell(1, C::Code);
        QTest::keyClick(d.vsfCurrent, Qt::Key_Down);  // onto 010101002001 (the norms are folded)
        EXPECT_EQ(d.current.row(), 4);
        filteredHidden = d.source.rowHiddenFlag(1) ? 1 : 0;
        // Switches to the whole code: 010101002001 with its name is found at template row 5.
        d.optCode12->click();
        QTest::mouseClick(d.cmdFind, Qt::LeftButton);
        EXPECT_EQ(d.current.text(4, T::MatchedRow), QStringLiteral("5"));
        // Takes the match away again, so that the apply below has nothing to work on and must
        // refuse.
        QTest::mouseClick(d.cmdClear, Qt::LeftButton);
        // Must be armed before the key press. The box runs its own event loop inside `keyClick`,
        // which doesn't return until the box is closed.
        closeBox(500);
        d.cmdApply->setFocus();
        QTest::keyClick(d.cmdApply, Qt::Key_Space);
        // Reached only once the box is gone, so Esc goes to the dialog and ends `exec` with
        // Rejected.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTimer::singleShot(10000, &d, [&] { d.reject(); });  // never waits for a person
    d.exec();
    ui::setMessageResponder(previous);
    EXPECT_EQ(filteredHidden, 1);
    EXPECT_EQ(boxText, QStringLiteral("请点击[执行查询]或双击设置相对应清单编码！"));
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(ed->calls.isEmpty());
}

}  // namespace

// The quantity import's writers and its one call (PutQuantities) over a target that records what
// the editor is asked: rows, cells, row counts, the overwrite question, the editing state.
#include "imports/QuantityFixture.h"
#include "imports/core/ImportRun.h"
#include "imports/core/QuantityImport.h"
#include "imports/core/QuantityRows.h"
#include "imports/core/SheetPreparation.h"
#include "platform/ui/RecordingResponder.h"

#include <gtest/gtest.h>

using namespace qtest;
namespace SC = SheetColumns;

namespace {

// Runs PutQuantities from a file grid into a FakeTarget, which keeps two sheets of its own and
// records lookups, cell edits, tab changes and renumbering. The file grid has to carry the shown
// row height, since rows of height 0 are not imported. A run ends as Written, Nothing, Refused or
// Failed, and after each of them the global editing flags and setting 11 must be back as they
// were. Questions and errors go to a RecordingResponder, so the tests can count the boxes and
// choose the answers.
grid::GridModel shownFile(const std::vector<Row>& rows)
{
    grid::GridModel g = quantityGrid(rows);
    for (int r = 0; r < g.rows(); ++r)
        g.setRowHeight(r, imports::quantity::kShownRowHeight);
    return g;
}

// Clears the global ready-mix mark before each test, because an import only reports it by setting
// it.
class QuantityWriters : public qtest::ImportStateTest {
protected:
    void SetUp() override
    {
        ImportStateTest::SetUp();
        imports::ConcreteMarked = false;
    }

    // Compares setting 11 as text, so the caller can ask for exactly what stood there before the
    // run.
    void expectEditingStateRestored(const char* setting11)
    {
        EXPECT_TRUE(InteractiveEntry);
        EXPECT_FALSE(SuspendUndo);
        EXPECT_EQ(modStart::SettingsTable.Text(11), QString::fromUtf8(setting11));
    }

    imports::PutOptions options;
};

TEST_F(QuantityWriters, BillModeWritesBillsNormsContentRatiosAndTitlesAndTrimsTheSheet)
{
    // The first argument is the pricing mode, 2 for bills, and the second the current tab, 1 for
    // the sub-items.
    FakeTarget t(2, 1);
    // The library holds nine characters, while the file's bill has twelve; the bill is found only
    // if the last three are cut off.
    t.libraryBills << QStringLiteral("010101001");
    const grid::GridModel file = shownFile({
        title("土方工程"),
        bill("010101001001", "平整场地", "200"),
        norm("A1-1-1", "人工场地平整", "50", "1"),
        norm("4-2-1'", "C30商品混凝土", "20", "0", "3"),
        norm("补-1", "[措]补充项", "4"),
        norm("主材-0012", "钢管", "3"),
    });
    // No question is expected on an empty sheet; the recorder is there so that an unexpected box
    // is noticed.
    ui::RecordingResponder boxes;
    ASSERT_EQ(imports::PutQuantities(t, file, options), imports::PutOutcome::Written);
    EXPECT_TRUE(boxes.texts().isEmpty());
    const grid::GridModel& g = t.subItems;

    // The lookups: the bill by its first 9 characters, the norm without its system letter in the
    // system the takeoff number maps to, the main material by its number.
    ASSERT_EQ(t.calls.size(), 4u);
    EXPECT_EQ(t.calls[0].code, QStringLiteral("010101001"));
    EXPECT_EQ(t.calls[1].code, QStringLiteral("1-1-1"));
    // The file's takeoff number 1 maps to system 5; the norm after it has 0, which maps to system
    // 1.
    EXPECT_EQ(t.calls[1].system, 5);
    EXPECT_EQ(t.calls[1].quantity, 50);
    EXPECT_EQ(t.calls[2].system, 1);
    EXPECT_EQ(t.calls[3].what, QStringLiteral("zc"));
    // The prefix and the leading zeros go for the lookup, so 0012 becomes 12; the sheet still
    // shows 主材-0012.
    EXPECT_EQ(t.calls[3].code, QStringLiteral("12"));

    EXPECT_EQ(g.text(1, SC::Name), QStringLiteral("土方工程"));
    EXPECT_EQ(g.text(1, SC::RowKind), QStringLiteral("7"));
    EXPECT_EQ(g.text(2, SC::Code), QStringLiteral("010101001001"));
    EXPECT_EQ(g.text(2, SC::Name), QStringLiteral("平整场地"));
    EXPECT_EQ(g.text(2, SC::BaseQuantity), QStringLiteral("200"));
    EXPECT_EQ(g.outlineLevel(2), 0);
    EXPECT_TRUE(g.cellBold(2, SC::Name));
    // One edit is recorded, and its middle number is the bill's row, 2.
    EXPECT_EQ(t.edits, QStringList{QStringLiteral("2:2:7")});
    EXPECT_EQ(g.text(3, SC::Code), QStringLiteral("A1-1-1"));
    EXPECT_EQ(g.text(3, SC::Name), QStringLiteral("人工场地平整"));
    // 50 of the bill's 200 gives 0.25. The supplementary item further down has 4 of 200, hence
    // 0.02.
    EXPECT_EQ(g.text(3, SC::ContentRatio), QStringLiteral("0.25"));
    // An ordinary norm gets 0 here; the file's own value is taken over just for ready-mix
    // concrete.
    EXPECT_EQ(g.text(3, SC::Check), QStringLiteral("0"));
    EXPECT_EQ(g.text(4, SC::Check), QStringLiteral("3"));  // ready-mix concrete: the file's value
    EXPECT_TRUE(imports::ConcreteMarked);
    EXPECT_EQ(g.text(5, SC::Code), QStringLiteral("补-1"));
    EXPECT_EQ(g.text(5, SC::Quantity), QStringLiteral("4"));
    EXPECT_EQ(g.text(5, SC::ContentRatio), QStringLiteral("0.02"));
    EXPECT_EQ(g.text(5, SC::RowKind), QStringLiteral("9"));
    EXPECT_EQ(g.text(5, SC::RowSystem), QStringLiteral("1"));
    EXPECT_EQ(g.text(6, SC::Code), QStringLiteral("主材-0012"));
    // Nine empty rows after the last named row; renumbered; changed.
    EXPECT_EQ(g.rows(), 6 + 10);
    EXPECT_TRUE(g.isNode(g.rows() - 1));  // the rows added for the nine are prepared as the others
    EXPECT_EQ(g.outlineLevel(g.rows() - 1), 0);
    EXPECT_EQ(t.renumbered, 1);
    EXPECT_TRUE(t.changed);
    // The supplementary row is to be reviewed: red, its first column not.
    EXPECT_EQ(g.cellForeColor(5, SC::Name), QColor(255, 0, 0));
    EXPECT_NE(g.cellForeColor(5, 0), QColor(255, 0, 0));
    EXPECT_NE(g.cellForeColor(3, SC::Name), QColor(255, 0, 0));
}

TEST_F(QuantityWriters, NormModeWritesIntoTheSubItemSheetWhateverTabIsShown)
{
    // Norm mode with tab 4 current, which is neither the sub-items nor the measures.
    FakeTarget t(1, 4);
    t.dwKind = 2;
    const grid::GridModel file = shownFile({
        title("砌筑"),
        norm("J3-1-1", "砖基础", "12.5", "4"),
        norm("补-2", "[措]补充", "2", "5"),
        norm("3-2-1H", "换算", "1"),
    });
    ASSERT_EQ(imports::PutQuantities(t, file, options), imports::PutOutcome::Written);
    EXPECT_EQ(t.tabsSet, QList<int>{1});  // made current before anything was written
    // Row 0 is the caption, so no lookup may be aimed at it.
    for (const FillCall& c : t.calls)
        EXPECT_EQ(c.row >= 1, true);
    const grid::GridModel& g = t.subItems;
    EXPECT_EQ(g.text(1, SC::RowKind), QStringLiteral("7"));
    EXPECT_EQ(g.outlineLevel(1), 1);
    // Four rows, two lookups: the title and 补-2 need none. The converted norm 3-2-1H is looked up.
    ASSERT_EQ(t.calls.size(), 2u);
    EXPECT_EQ(t.calls[0].code, QStringLiteral("3-1-1"));
    EXPECT_EQ(t.calls[0].system, 4);
    EXPECT_DOUBLE_EQ(t.calls[0].quantity, 12.5);
    EXPECT_EQ(g.text(2, SC::Code), QStringLiteral("J3-1-1"));
    // Takeoff number 5 maps to system 14, for a supplementary item too, although it is not looked
    // up.
    EXPECT_EQ(g.text(3, SC::RowSystem), QStringLiteral("14"));
    EXPECT_EQ(g.text(3, SC::Volume), QStringLiteral("9"));
    EXPECT_EQ(g.text(3, SC::MeasureFlag), QStringLiteral("1"));
    EXPECT_EQ(g.text(3, SC::Mark), QStringLiteral("0"));
    EXPECT_EQ(g.cellForeColor(4, SC::Code), QColor(255, 0, 0));  // "H": a converted norm
    // The measure sheet is left empty in norm mode, even though an item is named with [措].
    EXPECT_TRUE(t.measures.text(1, SC::Code).isEmpty());
}

TEST_F(QuantityWriters, TheEditingStateHoldsWhileWritingAndComesBackAfterEveryEnding)
{
    const grid::GridModel good = shownFile({bill("010101001001", "平整场地", "1"), norm("1-1-1", "a", "1")});
    const grid::GridModel unknown = shownFile({bill("010101001001", "平整场地", "1"), norm("1-1-1", "a", "1", "40")});
    const grid::GridModel nothing = shownFile({});
    // Both starting values are tried, because a run that simply wrote 0 at the end would pass with
    // the first alone.
    for (const char* before : {"0", "1"}) {
        SCOPED_TRACE(before);
        modStart::SettingsTable.SetText(11, QString::fromLatin1(before));
        {
            FakeTarget t(2, 1);
            ui::RecordingResponder boxes;
            EXPECT_EQ(imports::PutQuantities(t, good, options), imports::PutOutcome::Written);
            // Without a recorded call the loop below would check nothing and still pass.
            ASSERT_FALSE(t.calls.empty());
            for (const FillCall& c : t.calls) {
                EXPECT_FALSE(c.interactive);
                EXPECT_TRUE(c.suspendUndo);
                // Setting 11 is 1 while rows are written, which keeps the lookups from calling up
                // main-material rows.
                EXPECT_EQ(c.noMainMaterials, 1);
            }
            expectEditingStateRestored(before);
        }
        {
            FakeTarget t(2, 1);
            ui::RecordingResponder boxes;
            // The refusal comes from takeoff number 40, which the system table does not know.
            EXPECT_EQ(imports::PutQuantities(t, unknown, options), imports::PutOutcome::Refused);
            expectEditingStateRestored(before);
        }
        {
            FakeTarget t(2, 1);
            EXPECT_EQ(imports::PutQuantities(t, nothing, options), imports::PutOutcome::Nothing);
            expectEditingStateRestored(before);
        }
        {
            // A writer that throws: the flags still come back.
            struct Throwing : FakeTarget {
                Throwing() : FakeTarget(2, 1) {}
                // Thrown from the first bill, so in the middle of writing. PutQuantities has to
                // catch it, show its text in a box and return Failed instead of letting it out.
                void fillOneBill(const QString&) override { throw std::runtime_error("网格错误"); }
            } t;
            ui::RecordingResponder boxes;
            EXPECT_EQ(imports::PutQuantities(t, good, options), imports::PutOutcome::Failed);
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("网格错误")});
            expectEditingStateRestored(before);
        }
    }
    // A setting the table did not hold reads 0 again.
    modStart::SettingsTable.clear();
    { imports::ScopedImportRun run; EXPECT_EQ(modStart::SettingsTable.Value(11), 1); }
    // The run ended with its block on the line above, so its destructor has already put the
    // setting back.
    EXPECT_EQ(modStart::SettingsTable.Value(11), 0);
}

TEST_F(QuantityWriters, AnUnknownTakeoffSystemRefusesTheWholeFileNamingItsRow)
{
    FakeTarget t(2, 1);
    t.subItems.setText(1, SC::Name, QStringLiteral("原有"));
    // The sheet holds a row of its own, so a refusal that had already emptied it would be seen in
    // the comparison.
    const grid::GridModel before = t.subItems;
    const grid::GridModel file = shownFile({bill("010101001001", "平整场地", "1"), norm("1-1-1", "a", "1"),
                                            norm("1-1-2", "b", "1", "17")});
    ui::RecordingResponder boxes;
    EXPECT_EQ(imports::PutQuantities(t, file, options), imports::PutOutcome::Refused);
    ASSERT_EQ(boxes.texts().size(), 1);
    // The number is the row in the file: the bill is 1, the good norm 2 and the one with 17 is 3.
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("第3行"))) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("17")));
    // The check comes before any writing, so the two good rows ahead of the bad one are not
    // written either.
    EXPECT_TRUE(t.calls.empty());
    EXPECT_TRUE(t.subItems == before);
}

TEST_F(QuantityWriters, ASheetWithRowsIsReplacedOrAppendedToOnlyAfterTheQuestion)
{
    const grid::GridModel file = shownFile({bill("010101001001", "平整场地", "1"), norm("1-1-1", "a", "1")});
    // firstWritten is the sheet row where the file's bill must land: 1 after replacing, 4 after
    // appending behind three named rows.
    struct Case {
        const char* what;
        bool holdsRows;
        bool ask;
        ui::Answer answer;
        int questions;
        int firstWritten;
    };
    // The last two cases set the answer to No on purpose: if the question were asked after all,
    // the count of 0 would fail.
    const std::vector<Case> cases = {
        {"yes replaces", true, true, ui::Answer::Yes, 1, 1},
        {"no appends after the last named row", true, true, ui::Answer::No, 1, 4},
        {"empty rows are replaced unasked", false, true, ui::Answer::No, 0, 1},
        {"the first activation replaces unasked", true, false, ui::Answer::No, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTarget t(2, 1);
        // Only names are filled in; a name is enough for a row to count as held.
        if (c.holdsRows)
            for (int r = 1; r <= 3; ++r)
                t.subItems.setText(r, SC::Name, QStringLiteral("原有%1").arg(r));
        imports::PutOptions o;
        o.askBeforeReplacing = c.ask;
        ui::RecordingResponder boxes;
        boxes.setDefaultAnswer(c.answer);
        ASSERT_EQ(imports::PutQuantities(t, file, o), imports::PutOutcome::Written);
        EXPECT_EQ(boxes.texts().size(), c.questions);
        if (c.questions)
            EXPECT_EQ(boxes.texts()[0], imports::kOverwriteQuestion);
        EXPECT_EQ(t.subItems.text(c.firstWritten, SC::Code), QStringLiteral("010101001001"));
        if (c.firstWritten > 1)
            EXPECT_EQ(t.subItems.text(3, SC::Name), QStringLiteral("原有3"));
        // The file adds two rows, so firstWritten + 1 is the last named one. With the caption and
        // nine empty rows that gives 12 after replacing and 15 after appending.
        EXPECT_EQ(t.subItems.rows(), c.firstWritten + 1 + 10);
    }
}

TEST_F(QuantityWriters, AFileWithoutDataRowsOrABillModeTabWithoutASheetChangesNothing)
{
    FakeTarget t(2, 1);
    t.subItems.setText(1, SC::Name, QStringLiteral("原有"));
    const grid::GridModel before = t.subItems;
    ui::RecordingResponder boxes;
    EXPECT_EQ(imports::PutQuantities(t, shownFile({}), options), imports::PutOutcome::Nothing);
    grid::GridModel hidden = shownFile({bill("010101001001", "平整场地", "1")});
    // The file has a data row, but a hidden one, and that counts as none.
    hidden.setRowHeight(1, 0);
    EXPECT_EQ(imports::PutQuantities(t, hidden, options), imports::PutOutcome::Nothing);
    // In bill mode the current tab picks the sheet, and tab 5 has none. A target of its own, so
    // its calls can be checked apart from the first.
    FakeTarget onFees(2, 5);
    EXPECT_EQ(imports::PutQuantities(onFees, shownFile({bill("010101001001", "平整场地", "1")}), options),
              imports::PutOutcome::Nothing);
    // Compared after all the runs; neither empty file may have cleared the row that was there.
    EXPECT_TRUE(t.subItems == before);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(onFees.calls.empty());
}

TEST_F(QuantityWriters, MeasureTabGetsTheMeasureSheet)
{
    // Bill mode with the measure tab current; the same call now writes to the other sheet.
    FakeTarget t(2, 2);
    const grid::GridModel file = shownFile({bill("CS001", "脚手架", "1"), norm("10-1-1", "外脚手架", "2")});
    ASSERT_EQ(imports::PutQuantities(t, file, options), imports::PutOutcome::Written);
    EXPECT_EQ(t.measures.text(1, SC::Code), QStringLiteral("CS001"));
    // The norm's 2 over the bill's 1 gives 2.00, so a ratio may exceed 1 and keeps its two
    // decimals.
    EXPECT_EQ(t.measures.text(2, SC::ContentRatio), QStringLiteral("2.00"));
    EXPECT_TRUE(t.subItems.text(1, SC::Code).isEmpty());
    // Against 2:2:7 in the sub-item test, the first number is now 3 for the measure sheet and the
    // middle one is the bill's row, 1.
    EXPECT_EQ(t.edits, QStringList{QStringLiteral("3:1:7")});
}

}  // namespace

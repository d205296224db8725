// Sand screening: the sand of a sheet's mortars, read in each row's own norm system, and the
// "3-5-6" rows that carry it, known before any goes in.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTemporaryDir>

#include "BulkItemsTestSupport.h"
#include "editor/dialogs/SandScreening.h"
#include "editor/dialogs/frmEdit_SSYG.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"

namespace {

namespace C = SheetColumns;

// Both ranges are inclusive: 1831 to 1841 and 1903 to 1944. Ids just outside them, such as 1830
// and 1842, are refused.
TEST(SandScreening, MortarIdsAndCodeMultiples)
{
    for (long id : {1831L, 1841L, 1903L, 1944L})
        EXPECT_TRUE(editor::IsMortarMixId(id)) << id;
    // 268 is the sand's own material id in the mixes below, so it must not pass for a mortar.
    for (long id : {1830L, 1842L, 1902L, 1945L, 268L})
        EXPECT_FALSE(editor::IsMortarMixId(id)) << id;
    struct Case {
        const char* code;
        double multiple;
    };
    // Only the factor after the first star counts, so "1-1*2.5*4" gives 2.5 and not 10. The sign
    // is dropped, a star that opens the code is no multiplier and gives 1, and a factor that is
    // not a number gives 0, not 1.
    for (const Case& c : {Case{"1-1-1", 1}, Case{"1-1-1*2", 2}, Case{"1-1-1*-3", 3}, Case{"*2", 1},
                          Case{"1-1*2.5*4", 2.5}, Case{"1-1-1*abc", 0}})
        EXPECT_DOUBLE_EQ(editor::CodeMultiple(QString::fromUtf8(c.code)), c.multiple) << c.code;
}

// Systems coded 1 and 3 whose norm 100 consumes different mortars; a converted row with its own
// file; a row of system 2 and a bill item that are never examined.
class SandScreeningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (auto [conn, name] : {std::pair<db::Connection*, const char*>{&system1, "s1.db"},
                                  std::pair<db::Connection*, const char*>{&system3, "s3.db"}}) {
            // Both files get the same tables, so a row read in the wrong system yields a different
            // amount here and not a database error.
            conn->open(dir.filePath(QString::fromLatin1(name)), {}, db::Connection::OpenMode::CreateIfMissing);
            conn->execute(QStringLiteral("CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, Number REAL)"));
            conn->execute(QStringLiteral("CREATE TABLE D_CJPB (MixMateID INTEGER, MateID INTEGER, Number REAL)"));
        }
        // System 1: norm 100 takes 0.5 of mortar 1831 (1.2 sand each), 2 of mortar 1832 (no sand)
        // and lines of 1830 and 1842 that are no mortars though their mixes hold sand.
        system1.execute(QStringLiteral("INSERT INTO D_DS VALUES (100, 1831, 0.5), (100, 1832, 2), (100, 1830, 9), "
                                       "(100, 1842, 9)"));
        // Material 300 in the mix of 1831 must be left out. If 1830 or 1842 counted as a mortar,
        // each would add 9 x 5 = 45 sand per unit. The mixes of 1944 and 1840 serve the conversion
        // file only, since norm 100 has no line for them.
        system1.execute(QStringLiteral("INSERT INTO D_CJPB VALUES (1831, 268, 1.2), (1831, 300, 7), (1830, 268, 5), "
                                       "(1842, 268, 5), (1944, 268, 1.0), (1840, 268, 1.0)"));
        // System 3: its own norm 100 takes 1 of mortar 1903 at 0.5 sand.
        system3.execute(QStringLiteral("INSERT INTO D_DS VALUES (100, 1903, 1)"));
        // Row 3 shows which system was read: here it gives 1 x 3 x 0.5 = 1.5, while norm 100 of
        // system 1 would give 1 x 3 x 0.6 = 1.8.
        system3.execute(QStringLiteral("INSERT INTO D_CJPB VALUES (1903, 268, 0.5)"));

        sheet.setCols(C::Count);
        // Row 0 is the fixed header, so the data fills rows 1 to 5 and an insertion at row 6 means
        // just after the last one.
        sheet.setRows(6);
        sheet.setFixedRows(1);
        row(1, "0", "010101001", "0", "", "3");     // a bill item
        row(2, "1", "1-1-1*2", "1", "100", "2");    // 2 x 2 x 0.5 x 1.2 = 2.4
        row(3, "3", "2-1-1*-3", "2", "100", "1");   // 1 x 3 x 1 x 0.5 = 1.5
        row(4, "2", "9-9-9", "1", "100", "5");      // system 2: not examined
        row(5, "1", "*2", "3", "100", "1");          // its conversion file 7: 1 x 1 x 2 x 1.0 = 2
        // The cell holds the bare name; the file itself is "7.hs" in the folder passed to the
        // plan.
        sheet.setText(5, C::ConversionFile, QStringLiteral("7"));

        grid::GridModel hs;
        hs.setCols(13);
        hs.setRows(4);
        hsLine(hs, 1, "1944", "2", "0");
        hsLine(hs, 2, "1840", "3", "5");   // marked: a temporary resource, not counted
        hsLine(hs, 3, "1945", "4", "");    // no mortar
        ASSERT_TRUE(grid::GridFile::save(hs, dir.filePath(QStringLiteral("7.hs"))));

        // Counts each lookup, so a test can tell whether something was read twice. Codes other
        // than 1 and 3 get null. The fixture keeps ownership of the connections it hands out.
        systems = [this](long code) -> db::Connection* {
            ++reads;
            return code == 1 ? &system1 : code == 3 ? &system3 : nullptr;
        };
    }

    void row(int r, const char* system, const char* code, const char* kind, const char* id, const char* quantity)
    {
        sheet.setText(r, C::RowSystem, QString::fromLatin1(system));
        sheet.setText(r, C::Code, QString::fromLatin1(code));
        sheet.setText(r, C::RowKind, QString::fromLatin1(kind));
        sheet.setText(r, C::RecordId, QString::fromLatin1(id));
        sheet.setText(r, C::Quantity, QString::fromLatin1(quantity));
    }
    // The conversion file is addressed by plain column numbers: 10 holds the material id, 6 the
    // amount and 12 the marker. The marker's column is why the grid has 13 columns.
    static void hsLine(grid::GridModel& hs, int r, const char* id, const char* number, const char* marker)
    {
        hs.setText(r, 10, QString::fromLatin1(id));
        hs.setText(r, 6, QString::fromLatin1(number));
        hs.setText(r, 12, QString::fromLatin1(marker));
    }
    // Reads the sheet and the lookup as they stand at the call, so a test may change either one
    // between two plans.
    editor::SandPlan plan(editor::SandMode mode, int current = 2, long display = 1)
    {
        return editor::PlanSandScreening(sheet, mode, current, display, dir.path(), systems);
    }

    // Declared first and so destroyed last: the connections go before the directory that holds
    // their files.
    QTemporaryDir dir;
    db::Connection system1, system3;
    grid::GridModel sheet;
    editor::NormSystemByCode systems;
    int reads = 0;
};

// The sum is 2.4 + 1.5 + 2 = 5.9. The current row only decides where the one insertion goes: row 4
// belongs to system 2 and is not examined, yet it still receives the total.
TEST_F(SandScreeningTest, TotalGoesInAtTheCurrentRowAndATenthInNormUnits)
{
    editor::SandPlan total = plan(editor::SandMode::Total, 2);
    ASSERT_TRUE(total.ok) << total.error.toStdString();
    EXPECT_NEAR(total.total, 5.9, 1e-9);
    ASSERT_EQ(total.insertions.size(), 1u);
    EXPECT_EQ(total.insertions[0].row, 2);
    EXPECT_NEAR(total.insertions[0].quantity, 5.9, 1e-9);

    total = plan(editor::SandMode::Total, 4, editor::kNormUnitDisplay);
    ASSERT_EQ(total.insertions.size(), 1u);
    EXPECT_EQ(total.insertions[0].row, 4);
    EXPECT_NEAR(total.insertions[0].quantity, 0.59, 1e-9);
}

// Each insertion goes just below its norm, at the norm's row plus one. Working from the bottom
// keeps the remaining row numbers valid: if row 3 went in first, the norm in row 3 would move to
// row 4 and the position 4 planned for its sand would be one too low.
TEST_F(SandScreeningTest, PerItemRowsFollowTheirNormsBottomUp)
{
    const editor::SandPlan perItem = plan(editor::SandMode::PerItem);
    ASSERT_TRUE(perItem.ok);
    ASSERT_EQ(perItem.insertions.size(), 3u);
    EXPECT_EQ(perItem.insertions[0].row, 6);
    EXPECT_NEAR(perItem.insertions[0].quantity, 2, 1e-9);
    EXPECT_EQ(perItem.insertions[1].row, 4);
    EXPECT_NEAR(perItem.insertions[1].quantity, 1.5, 1e-9);  // read in system 3, not system 1
    EXPECT_EQ(perItem.insertions[2].row, 3);
    EXPECT_NEAR(perItem.insertions[2].quantity, 2.4, 1e-9);
}

TEST_F(SandScreeningTest, ThisItemExaminesOnlyTheCurrentRow)
{
    // 1.5 for row 3 alone, divided by ten for the norm unit.
    editor::SandPlan one = plan(editor::SandMode::ThisItem, 3, editor::kNormUnitDisplay);
    ASSERT_EQ(one.insertions.size(), 1u);
    EXPECT_EQ(one.insertions[0].row, 4);
    EXPECT_NEAR(one.insertions[0].quantity, 0.15, 1e-9);
    // A row that is not examined is no error: the plan is ok and simply empty.
    one = plan(editor::SandMode::ThisItem, 1);  // the bill item
    EXPECT_TRUE(one.ok);
    EXPECT_EQ(one.total, 0);
    EXPECT_TRUE(one.insertions.empty());
}

TEST_F(SandScreeningTest, LinesAndSandAreReadOncePerNormAndMix)
{
    plan(editor::SandMode::Total);
    // Taken before the rows are added, as the number of lookups the original five rows need. The
    // counter runs on across plans, which is why it is set to zero before the second one.
    const int once = reads;
    sheet.setRows(9);
    // Without a multiple, each new row adds 1 x 0.5 x 1.2 = 0.6.
    for (int r : {6, 7, 8})
        row(r, "1", "1-1-1", "1", "100", "1");
    reads = 0;
    const editor::SandPlan again = plan(editor::SandMode::Total);
    EXPECT_EQ(reads, once);  // the same norm and mixes: nothing read again
    EXPECT_NEAR(again.total, 5.9 + 3 * 0.6, 1e-9);
}

TEST_F(SandScreeningTest, AFailingRowStopsEverythingAndNamesTheRow)
{
    // Row 4's system has no connection either, but the error names row 3, because rows of system 2
    // are passed over before any lookup matters.
    systems = [this](long code) -> db::Connection* { return code == 1 ? &system1 : nullptr; };
    const editor::SandPlan failed = plan(editor::SandMode::PerItem);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.endsWith(QStringLiteral("[3行]"))) << failed.error.toStdString();
    EXPECT_TRUE(failed.insertions.empty());  // the row of norm 5 found before is not put in either
}

TEST_F(SandScreeningTest, AMultipleOrQuantityBeyondTheAmountsIsRefusedNamingTheRow)
{
    // The second code shows that a limit is applied and not just a test for infinity: 1e20 x 2 x
    // 0.6 = 1.2e20 is still an ordinary double.
    for (const char* code : {"1-1-1*1e308", "1-1-1*1e20"}) {
        sheet.setText(2, C::Code, QString::fromLatin1(code));
        const editor::SandPlan refused = plan(editor::SandMode::Total);
        EXPECT_FALSE(refused.ok) << code;
        EXPECT_EQ(refused.error, QStringLiteral("数值超出范围，不能输入！[2行]")) << code;
        EXPECT_TRUE(refused.insertions.empty()) << code;
    }
    // The good multiple is put back so that the quantity alone causes the refusal.
    sheet.setText(2, C::Code, QStringLiteral("1-1-1*2"));
    sheet.setText(2, C::Quantity, QStringLiteral("1e300"));
    EXPECT_FALSE(plan(editor::SandMode::PerItem).ok);
}

TEST_F(SandScreeningTest, DialogInsertsEveryRowThenRenumbersOrSaysNoMortarWasFound)
{
    // Takes the place of real message boxes while it is in scope, so it must exist before the
    // dialog can ask or tell anything.
    ui::RecordingResponder boxes;
    dlgtest::BulkRecordingEditor editor(system1);
    editor.pages().vsfEdit(EditorGrid::SubItems) = sheet;
    // Row 5's conversion file is looked for in this folder; its sand of 2 is the first insertion
    // expected below.
    editor.record.WorkFolder = dir.path();
    frmEdit_SSYG dialog(&editor);
    dialog.normSystems = systems;
    dialog.GetTabindex = EditorGrid::SubItems;
    dialog.GetRow = 2;
    dialog.GetJLDW = 1;
    dialog.optFBSL->setChecked(true);
    dialog.cmdSure_Click();
    // The rows go in bottom up, as planned, and the renumbering comes once, after the last of
    // them.
    EXPECT_EQ(editor.calls, QStringList({QStringLiteral("FillDeInfo 2 6 3-5-6 1 2"),
                                         QStringLiteral("FillDeInfo 2 4 3-5-6 1 1.5"),
                                         QStringLiteral("FillDeInfo 2 3 3-5-6 1 2.4"), QStringLiteral("RefreshXH")}));
    EXPECT_TRUE(boxes.requests().isEmpty());

    editor.calls.clear();
    frmEdit_SSYG onBill(&editor);
    onBill.normSystems = systems;
    onBill.GetRow = 1;
    onBill.optBXSL->setChecked(true);
    onBill.cmdSure_Click();
    EXPECT_TRUE(editor.calls.isEmpty());
    // Finding no mortar is told to the user but still closes the dialog as accepted.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("未找到相对应砂浆!")});
    EXPECT_EQ(onBill.result(), QDialog::Accepted);
}

}  // namespace

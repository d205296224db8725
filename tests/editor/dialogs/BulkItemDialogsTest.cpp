// The explanation-coefficient and over-height dialogs: their lists, scope captions, chosen rows,
// and what they ask of the editor (no undo snapshot while over-height norms go in).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <stdexcept>

#include "BulkItemsTestSupport.h"
#include "editor/dialogs/BulkItemLists.h"
#include "editor/dialogs/RebarAdjustment.h"
#include "editor/dialogs/frmEdit_GJTZ.h"
#include "editor/dialogs/BulkItemsEditor.h"
#include "editor/dialogs/frmEdit_JX.h"
#include "editor/dialogs/frmEdit_SMXS.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/grid/GridWidget.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridTableModel.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjWindowInfo.h"

namespace {

using dlgtest::BulkRecordingEditor;

// Members go away in reverse order: the recording editor first, then the connection it was built
// on, then the temporary directory that holds the database file. Keep that declaration order when
// adding members.
class BulkItemDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        conn.open(dir.filePath(QStringLiteral("main.db")), {}, db::Connection::OpenMode::CreateIfMissing);
        editor::Environment env;
        // The lambda captures the fixture, and setEnvironment puts it into global state, so it
        // must not stay registered once the fixture is gone. TearDown replaces it with an empty
        // environment for that reason.
        env.mainConnection = [this] { return &conn; };
        editor::setEnvironment(env);
        bulk = std::make_unique<BulkRecordingEditor>(conn);
    }
    void TearDown() override { editor::setEnvironment({}); }

    // Not called from SetUp, so a test chooses between a database with the over-height table and
    // one without it. The first code is stored with two trailing blanks on purpose: the dialog has
    // to hand it on as "20-1-1".
    void makeJX()
    {
        conn.execute(QStringLiteral("CREATE TABLE JX (DECode TEXT, Name TEXT, DMID INTEGER)"));
        conn.execute(QStringLiteral("INSERT INTO JX VALUES ('20-1-1  ', '20m以内', 11), ('20-1-2', '30m以内', 12)"));
    }

    QTemporaryDir dir;
    db::Connection conn;
    std::unique_ptr<BulkRecordingEditor> bulk;
};

// ---- lists ----

TEST_F(BulkItemDialogsTest, ExplanationListSkipsMainMaterialsInCodeOrder)
{
    conn.execute(QStringLiteral("CREATE TABLE D_ZC (SysCode INTEGER, Name TEXT, Unit TEXT, Price REAL, ID INTEGER, "
                                "Kind TEXT, CH TEXT)"));
    // Inserted in the order 7, 5, 2, so the expected 2, 5 can't come from insertion order. The row
    // of kind "ZC" has to drop out, while the one priced 0 stays: reading the list doesn't look at
    // the price, which matters only on insertion.
    conn.execute(QStringLiteral("INSERT INTO D_ZC VALUES (7, '钢管', 't', 4200, 70, 'ZC', ''), "
                                "(5, '超高系数', '%', 1.5, 50, 'SM', 'a'), (2, '坡度系数', '%', 0, 20, 'XS', '')"));
    const std::vector<editor::ExplanationCoefficient> list = editor::ReadExplanationCoefficients(conn);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].code, QStringLiteral("2"));
    EXPECT_EQ(list[1].code, QStringLiteral("5"));
    EXPECT_EQ(list[1].name, QStringLiteral("超高系数"));
    EXPECT_EQ(list[1].kind, QStringLiteral("SM"));
}

TEST_F(BulkItemDialogsTest, OverHeightListIsEmptyWithoutTheTableAndInOrderWithIt)
{
    // The table doesn't exist yet at this point; reading must give an empty list instead of
    // throwing.
    EXPECT_TRUE(editor::ReadOverHeightNorms(conn).empty());
    makeJX();
    const std::vector<editor::OverHeightNorm> list = editor::ReadOverHeightNorms(conn);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].code, QStringLiteral("20-1-2"));
    EXPECT_EQ(list[1].dmid, QStringLiteral("12"));
}

TEST(BulkItemLists, ScopeCaptionsFollowThePricingMode)
{
    EXPECT_EQ(editor::ExplanationScopeCaptions(2),
              QStringList({QStringLiteral("当前行"), QStringLiteral("所有清单行"), QStringLiteral("所选清单行")}));
    // Mode 2 alone has the bill-row captions; the other modes share the subtotal wording for the
    // third choice.
    for (int mode : {0, 1, 3})
        EXPECT_EQ(editor::ExplanationScopeCaptions(mode).at(2), QStringLiteral("其后各小计前")) << mode;
    EXPECT_EQ(editor::OverHeightScopeCaptions(1).at(0), QStringLiteral("本小计前"));
    EXPECT_FALSE(editor::OverHeightTitleScopeShown(1));
    // The fourth caption goes with a title scope that modes 0 and 2 show and mode 1 hides.
    for (int mode : {0, 2}) {
        EXPECT_EQ(editor::OverHeightScopeCaptions(mode).at(3), QStringLiteral("本标题内")) << mode;
        EXPECT_TRUE(editor::OverHeightTitleScopeShown(mode)) << mode;
    }
}

// Both helpers take the row count including caption row 0, so with a count of 4 the usable rows
// are 1 to 3.
TEST(BulkItemLists, ChosenAndLocatedRows)
{
    EXPECT_EQ(editor::ChosenListRow(0, 1), std::nullopt);  // caption row only
    // With the cursor on the caption row, the first real row is taken instead.
    EXPECT_EQ(editor::ChosenListRow(0, 4), 1);
    EXPECT_EQ(editor::ChosenListRow(3, 4), 3);
    struct Case {
        const char* text;
        std::optional<int> row;
    };
    // "4" equals the row count and is already one too far; zero, negative, non-numeric and empty
    // text locate nothing either.
    for (const Case& c : {Case{"2", 2}, Case{"3", 3}, Case{"4", std::nullopt}, Case{"0", std::nullopt},
                          Case{"-1", std::nullopt}, Case{"abc", std::nullopt}, Case{"", std::nullopt}})
        EXPECT_EQ(editor::LocatedListRow(QString::fromUtf8(c.text), 4), c.row) << c.text;
}

// The price decides whether a code comes back at all, and the result is the code as a number, not
// the price. Text that isn't a number is treated like a price of 0.
TEST(BulkItemLists, OnlyACoefficientAboveZeroIsInserted)
{
    EXPECT_EQ(editor::ExplanationCodeToInsert(QStringLiteral("5"), QStringLiteral("1.5")), 5L);
    for (const char* price : {"0", "-2", "abc", ""})
        EXPECT_EQ(editor::ExplanationCodeToInsert(QStringLiteral("5"), QString::fromUtf8(price)), std::nullopt)
            << price;
}

// ---- the over-height dialog ----

TEST_F(BulkItemDialogsTest, OverHeightInsertTakesNoUndoSnapshotAndClearsTheFlagEvenOnFailure)
{
    makeJX();
    frmEdit_JX dialog(bulk.get());
    // Two norms plus the caption row.
    ASSERT_EQ(dialog.list.rows(), 3);
    EXPECT_TRUE(dialog.optScope[1]->isChecked());
    EXPECT_EQ(dialog.chosenCode(), QStringLiteral("20-1-1"));  // trailing blanks dropped
    dialog.optScope[3]->setChecked(true);
    dialog.cmdInsert_Click();
    EXPECT_EQ(bulk->calls, QStringList{QStringLiteral("PutJXDE 3 20-1-1")});
    // The recorder copies SuspendUndo while the put is running. Checking the global after the
    // click could not show that it was ever set.
    EXPECT_TRUE(bulk->undoSuspendedDuringPut);
    EXPECT_FALSE(SuspendUndo);

    // The recorder now throws from the put. The click handler has to catch that, lower the flag
    // and still accept the dialog; a flag left set would stay on for later edits, since it is
    // global.
    bulk->failPut = true;
    frmEdit_JX again(bulk.get());
    again.cmdInsert_Click();
    EXPECT_FALSE(SuspendUndo);
    EXPECT_EQ(again.result(), QDialog::Accepted);
}

TEST_F(BulkItemDialogsTest, OverHeightClearPassesTheChosenCodeAndNormModeHidesTheTitleScope)
{
    makeJX();
    // Replaces the recorder's mode 2 before the dialog is built, because captions and hidden
    // scopes are checked straight after construction.
    bulk->record.PricingMode = 1;
    frmEdit_JX dialog(bulk.get());
    EXPECT_TRUE(dialog.optScope[3]->isHidden());
    EXPECT_EQ(dialog.optScope[0]->text(), QStringLiteral("本小计前"));
    EXPECT_TRUE(dialog.cmdClear->toolTip().contains(QStringLiteral("整张表")));
    // Row 2 holds the second norm, so the recorded call must carry "20-1-2" together with scope 2.
    dialog.list.setCurrentCell(2, 1);
    dialog.optScope[2]->setChecked(true);
    dialog.cmdClear_Click();
    EXPECT_EQ(bulk->calls, QStringList{QStringLiteral("ClearJXDE 2 20-1-2")});
}

// makeJX is left out, so the list consists of its caption row and there is no chosen row to act
// on. Neither button may reach the editor, and the undo flag must be down afterwards.
TEST_F(BulkItemDialogsTest, OverHeightWithoutListInsertsAndClearsNothing)
{
    frmEdit_JX dialog(bulk.get());
    EXPECT_EQ(dialog.list.rows(), 1);
    dialog.cmdInsert_Click();
    dialog.cmdClear_Click();
    EXPECT_TRUE(bulk->calls.isEmpty());
    EXPECT_FALSE(SuspendUndo);
}

// A real modal showing: the arrow key moves to the second norm, a click on "插入(&S)" puts it in
// and closes the box.
TEST_F(BulkItemDialogsTest, RoadArrowDownAndInsertClosesTheModalDialog)
{
    makeJX();
    frmEdit_JX dialog(bulk.get());
    // exec blocks, so the input is queued first: a zero timer fires once the modal event loop
    // runs, when the dialog is already shown.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.vsfJX->setFocus();
        QTest::keyClick(dialog.vsfJX, Qt::Key_Down);
        QTest::mouseClick(dialog.cmdInsert, Qt::LeftButton);
    });
    // If the click fails to close the box, this ends exec with Rejected and the expectation below
    // fails instead of the run hanging. The dialog is the timer's context object, so nothing fires
    // after it is destroyed.
    QTimer::singleShot(5000, &dialog, [&] { dialog.reject(); });  // never waits for a person
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // Scope 1 is the preselected one, and Down moved from the first norm to the second.
    EXPECT_EQ(bulk->calls, QStringList{QStringLiteral("PutJXDE 1 20-1-2")});
}

// ---- the explanation dialog ----

// A real modal showing: a row number typed into the locate box, a real arrow key to the next
// coefficient, a click on a scope and on "插入(&S)" put it in for that scope and close the box.
TEST_F(BulkItemDialogsTest, RoadLocateArrowDownAndInsertClosesTheModalExplanationDialog)
{
    frmEdit_SMXS dialog(bulk.get());
    // Stays -1 if the queued input never runs, which no valid row could be mistaken for.
    int located = -1;
    QTimer::singleShot(0, &dialog, [&] {
        // No coefficients come from a database here, so the rows are filled by hand: column 1
        // holds the code and column 4 the price, which must be above zero for the insertion to go
        // through.
        dialog.list.setRows(4);
        const char* codes[] = {"2", "5", "7"};
        for (int r = 1; r <= 3; ++r) {
            dialog.list.setText(r, 1, QString::fromLatin1(codes[r - 1]));
            dialog.list.setText(r, 4, QStringLiteral("1.5"));
        }
        dialog.txtCode->setFocus();
        // The number typed is a list row, not a code: "1" selects row 1, whose code is 2.
        QTest::keyClicks(dialog.txtCode, QStringLiteral("1"));
        // Saved at once, since the Down key moves the cursor on before exec returns.
        located = dialog.list.row();
        dialog.vsfZC->setFocus();
        QTest::keyClick(dialog.vsfZC, Qt::Key_Down);
        QTest::mouseClick(dialog.optScope[1], Qt::LeftButton);
        QTest::mouseClick(dialog.cmdInsert, Qt::LeftButton);
    });
    QTimer::singleShot(5000, &dialog, [&] { dialog.reject(); });  // never waits for a person
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(located, 1);
    // Row 1 plus one Down is row 2, which holds code 5; the click on the second scope button gives
    // scope 1.
    EXPECT_EQ(bulk->calls, QStringList{QStringLiteral("PutSMXS 1 5")});
}

TEST_F(BulkItemDialogsTest, ExplanationDialogWithoutASystemShowsAnEmptyListAndChangesNothing)
{
    frmEdit_SMXS dialog(bulk.get());
    dialog.show();
    // Matches the PricingMode of 2 that the recording editor starts with, which also explains the
    // bill-row caption below.
    EXPECT_EQ(dialog.GetJJKind, 2);
    EXPECT_EQ(dialog.optScope[1]->text(), QStringLiteral("所有清单行"));
    // The first scope is preselected here, unlike the over-height dialog, which starts on its
    // second.
    EXPECT_TRUE(dialog.optScope[0]->isChecked());
    EXPECT_EQ(dialog.list.rows(), 1);
    dialog.cmdInsert_Click();
    dialog.cmdClear_Click();
    EXPECT_TRUE(bulk->calls.isEmpty());
}

TEST_F(BulkItemDialogsTest, ExplanationInsertNeedsAPriceAboveZeroAndClearTakesTheWholeSheetCode)
{
    frmEdit_SMXS dialog(bulk.get());
    dialog.show();
    dialog.list.setRows(3);
    dialog.list.setText(1, 1, QStringLiteral("2"));
    dialog.list.setText(1, 4, QStringLiteral("0"));
    dialog.list.setText(2, 1, QStringLiteral("5"));
    dialog.list.setText(2, 4, QStringLiteral("1.5"));
    // Row 1 has a valid code but a price of 0, so the price alone stops the insertion.
    dialog.list.setCurrentCell(1, 1);
    dialog.cmdInsert_Click();
    EXPECT_TRUE(bulk->calls.isEmpty());  // a coefficient of 0 is not inserted
    // The dialog is accepted even though nothing was inserted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    dialog.txtCode->setText(QStringLiteral("2"));  // locates list row 2
    EXPECT_EQ(dialog.list.row(), 2);
    dialog.optScope[2]->setChecked(true);
    // The handlers are called directly, so the same dialog object can go on being used after it
    // was accepted.
    dialog.cmdInsert_Click();
    dialog.cmdClear_Click();
    dialog.insertOne(2);
    dialog.insertOne(0);  // the caption row inserts nothing
    // Insertion passes the bare number 5, whereas clearing passes the code with its "说明-" prefix.
    // insertOne(2) names a list row and sends that row's code, without a scope.
    EXPECT_EQ(bulk->calls, QStringList({QStringLiteral("PutSMXS 2 5"), QStringLiteral("ClearSMXS 2 说明-5"),
                                        QStringLiteral("FillOneZC 5")}));
    EXPECT_TRUE(dialog.cmdClear->toolTip().contains(QStringLiteral("整张")));
}

}  // namespace

// ---- rebar adjustment ----

namespace {

TEST(RebarAdjustment, TonnagesGoInAboveTheCurrentRowInTheDialogsOrder)
{
    std::vector<editor::RebarLine> lines;
    // One line per norm in table order with an empty tonnage, so the indexes below are positions
    // in kRebarNorms; with nothing typed the plan is empty.
    for (const editor::RebarNorm& norm : editor::kRebarNorms)
        lines.push_back({QString::fromUtf8(norm.code), QString()});
    EXPECT_TRUE(editor::PlanRebarRows(lines, 4).empty());
    lines[1].tonnage = QStringLiteral("1.5");
    lines[4].tonnage = QStringLiteral("-0.2");  // passed on as typed
    lines[6].tonnage = QStringLiteral("abc");   // counts as 0
    lines[8].tonnage = QStringLiteral("0");
    const std::vector<editor::NormRowInsertion> rows = editor::PlanRebarRows(lines, 4);
    // Of the four tonnages typed, "abc" and "0" produce no row; a negative one does.
    ASSERT_EQ(rows.size(), 2u);
    // Bottom-up at the same row: "2-120-1" ends above "3-187-1".
    EXPECT_EQ(rows[0].code, QStringLiteral("3-187-1"));
    EXPECT_DOUBLE_EQ(rows[0].quantity, -0.2);
    EXPECT_EQ(rows[1].code, QStringLiteral("2-120-1"));
    // Both insertions name row 4. Carried out in order, "3-187-1" goes in at 4 and is then pushed
    // to 5 by "2-120-1", which restores the dialog's order.
    for (const editor::NormRowInsertion& r : rows) {
        EXPECT_EQ(r.row, 4);
        EXPECT_EQ(r.systemCode, 2);
    }
}

TEST(RebarAdjustment, TonnagesOutOfRangeRefuseThePlanWithTheLineNamed)
{
    // A magnitude of 1000000 still passes and 1000001 does not. "NaN", "inf" and the overflowing
    // "1e999" are refused, whereas plain text such as "abc" counts as 0 and passes.
    const struct {
        const char* tonnage;
        bool refused;
    } cases[] = {{"1.5", false}, {"-1000000", false}, {"abc", false}, {"1000001", true}, {"1e308", true},
                 {"-1e20", true}, {"NaN", true}, {"inf", true}, {"1e999", true}};
    for (const auto& c : cases) {
        const std::vector<editor::RebarLine> lines{{QStringLiteral("3-156-1"), QStringLiteral("2")},
                                                   {QStringLiteral("3-187-1"), QString::fromLatin1(c.tonnage)}};
        const QString refusal = editor::RefusedRebarLines(lines);
        EXPECT_EQ(refusal, c.refused ? QStringLiteral("数值超出范围，不能输入！ 3-187-1") : QString()) << c.tonnage;
        // A refused plan puts nothing in, not even the good line.
        EXPECT_EQ(editor::PlanRebarRows(lines, 4).empty(), c.refused) << c.tonnage;
    }
}

// Turns down the insertion of norm rows by returning false, without throwing; the other requests
// are still recorded by the base class.
class RefusingEditor : public dlgtest::BulkRecordingEditor {
public:
    using BulkRecordingEditor::BulkRecordingEditor;
    bool insertNormRows(int, const std::vector<editor::NormRowInsertion>&) override
    {
        calls << QStringLiteral("refused");
        return false;
    }
};

TEST_F(BulkItemDialogsTest, RebarDialogTakesOnlyTonnagesAndStaysOpenWhenTheRowsCannotGoIn)
{
    grid::GridModel& subItems = bulk->pages().vsfEdit(EditorGrid::SubItems);
    subItems.setCols(SheetColumns::Count);
    subItems.setRows(5);
    subItems.setFixedRows(1);
    // The recorded calls show row 3 as the insertion row, so the cursor must be set before the
    // dialog is used.
    subItems.setCurrentCell(3, SheetColumns::Code);
    frmEdit_GJTZ dialog(bulk.get());
    ASSERT_EQ(dialog.list.rows(), 10);
    EXPECT_EQ(dialog.list.text(9, 2), QStringLiteral("预应力钢筋束调整"));
    grid::GridTableModel* model = dialog.vsfGJ->tableModel();
    // Column 1 refuses editing and column 3, the tonnage, accepts it.
    EXPECT_FALSE(model->requestEdit(2, 1));  // the code is not typed over
    ASSERT_TRUE(model->requestEdit(2, 3));
    ASSERT_TRUE(model->commitEdit(2, 3, QStringLiteral("1.5")));
    EXPECT_EQ(dialog.list.row(), 3);  // on to the next tonnage
    dialog.list.setCurrentCell(9, 3);  // the user is on the last tonnage
    ASSERT_TRUE(model->requestEdit(9, 3));
    ASSERT_TRUE(model->commitEdit(9, 3, QStringLiteral("2")));
    // There is no row after 9, so the cursor stays instead of moving past the end.
    EXPECT_EQ(dialog.list.row(), 9);
    dialog.cmdSure_Click();
    // The last line goes in first, as both name row 3. In "3-160-1 2 2" the first 2 is the system
    // code and the second the tonnage.
    EXPECT_EQ(bulk->calls, QStringList({QStringLiteral("FillDeInfo 2 3 3-160-1 2 2"),
                                        QStringLiteral("FillDeInfo 2 3 2-120-1 2 1.5"), QStringLiteral("RefreshXH")}));

    // Set up before the click so that the refusal's message box is recorded as a request; exactly
    // one is expected.
    ui::RecordingResponder boxes;
    RefusingEditor refusing(conn);
    frmEdit_GJTZ failing(&refusing);
    failing.list.setText(1, 3, QStringLiteral("1"));
    failing.cmdSure_Click();
    EXPECT_EQ(refusing.calls, QStringList{QStringLiteral("refused")});
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_NE(failing.result(), QDialog::Accepted);
}

}  // namespace

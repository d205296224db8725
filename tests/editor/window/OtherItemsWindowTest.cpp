/*
 * Drives a real editor window through its tabs, toolbar actions and cell edits to check how the
 * other-items and measure sheets are filled, replaced and totalled. The fixture builds a small
 * measure library, a unit list and a one-item user library in the test's folder, and points the
 * global application folders there. Tests then open a unit work, show a tab, change cells and
 * compare the live grid models with the expected lists. Amounts travel from the other-items grid
 * to the total held by the fee tab. Where a list with amounts may be replaced, a responder must be
 * in place before the action, because it answers the question and records its text.
 */
#include "WindowTestSupport.h"

#include "editor/fees/FeeTab.h"
#include "editor/measures/OtherItems.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "startup/AppFolders.h"
#include "editor/window/FeeTabPart.h"

using namespace wintest;

namespace {

namespace C = SheetColumns;
namespace Q = measures::OtherItemsColumns;

// A unit work with a measure library, a unit list and a user library of other items.
class OtherItemsWindowTest : public WindowFixture {
protected:
    // The base set-up runs first, then the global folder set is saved whole before its user data
    // path is redirected. Saving after the redirection would make TearDown restore the test's
    // path.
    void SetUp() override
    {
        WindowFixture::SetUp();
        savedFolders = modStart::AppFolders;
        modStart::AppFolders.UserDataPath = path(QStringLiteral("UserData"));
        const QString columns = QStringLiteral(
            "(ID INTEGER, System TEXT, OutTag INTEGER, fl REAL, Code INTEGER, BillCode TEXT, Name TEXT, Type INTEGER,"
            " FYBase TEXT, FL1 REAL, RGFL REAL, JXFL REAL)");
        // One column list serves both measure tables, as arg() fills both %1 marks. Their single
        // rows differ in the bill code alone, so both tables yield the same item name. The unit
        // rows go in with code 2 before code 1, which lets a test tell the offered order from the
        // insertion order.
        mainConn.executeScript(
            QStringLiteral("CREATE TABLE csf %1; CREATE TABLE csf_2 %1;").arg(columns)
            + QStringLiteral("INSERT INTO csf VALUES (11, '1', 1, 0, 1, '041101', '安全文明施工', 100, 'Z', 1.5, 25, 0);"
                             "INSERT INTO csf_2 VALUES (11, '1', 1, 0, 1, '011707', '安全文明施工', 100, 'Z', 1.5, 25, 0);"
                             "CREATE TABLE unit (code INTEGER, unitname TEXT, Name TEXT);"
                             "INSERT INTO unit VALUES (2, '米', '');"
                             "INSERT INTO unit VALUES (1, '个', '');"));
        // Row 1 is the one user item: number 1, name, unit and price sit in columns 1, 2, 3 and 5.
        // Row 2 stays empty, so a typed 9 finds no match.
        grid::GridModel library;
        library.setCols(8);
        library.setRows(3);
        library.setText(1, 1, QStringLiteral("1"));
        library.setText(1, 2, QStringLiteral("垃圾外运"));
        library.setText(1, 3, QStringLiteral("车"));
        library.setText(1, 5, QStringLiteral("350.00"));
        EXPECT_TRUE(grid::GridFile::save(library, path(QStringLiteral("UserData/UserQT"))));
    }
    // The folders are restored after the base class has finished, so its clean-up still runs with
    // the redirected path. Without the restore, the global set would carry this test's folder into
    // later tests of the same process.
    void TearDown() override
    {
        WindowFixture::TearDown();
        modStart::AppFolders = savedFolders;
    }

    // A disabled or unknown key fails here, but the ASSERT leaves just this helper: the calling
    // test goes on.
    void click(frmEdit* w, int tab, const QString& key)
    {
        ui::CommandBars* bar = w->barEdit(tab);
        ASSERT_TRUE(bar->isEnabled(key)) << key.toStdString();
        bar->action(key)->trigger();
    }
    // Types a cell of the other items as the user does: the edit starts, the text is committed.
    bool type(frmEdit* w, int row, int col, const QString& text)
    {
        // A handler of beforeEdit can refuse the edit by setting cancel on the event, which lives
        // on this stack frame and is read straight after the emit. A refused edit is never
        // committed and gives false. Tests that call setText on the model instead skip this path,
        // so no price formatting happens there.
        grid::GridWidget* view = w->gridView(EditorGrid::OtherItems);
        w->vsfEdit(EditorGrid::OtherItems)->setCurrentCell(row, col);
        grid::EditEvent before{row, col, text, false};
        emit view->beforeEdit(&before);
        return !before.cancel && view->tableModel()->commitEdit(row, col, text);
    }
    // Refers to the live model, which can be read and written while another tab is shown.
    grid::GridModel& others(frmEdit* w) { return *w->vsfEdit(EditorGrid::OtherItems); }
    double keptTotal(frmEdit* w) { return w->parts().feeTabPart().feeTab()->kept.otherItems; }

    modStart::AppFolderSet savedFolders;
};

TEST_F(OtherItemsWindowTest, ANewUnitWorkGetsTheDefaultListAndItsTotalReachesTheFees)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::OtherItemsTab);
    // The 2003 standard of a unit work with bill rows: its list with the service-fee row.
    EXPECT_EQ(others(w).rows(), 11);
    EXPECT_EQ(others(w).text(6, Q::Number), QStringLiteral("2.1"));
    EXPECT_EQ(others(w).text(2, Q::Name), QStringLiteral("(1)预留金"));

    // Quantity 2 and price 50 give the amount 100.00. The kept total is already 100 at this point,
    // before the fee tab has been shown.
    ASSERT_TRUE(type(w, 2, Q::Quantity, QStringLiteral("2")));
    ASSERT_TRUE(type(w, 2, Q::UnitPrice, QStringLiteral("50")));
    EXPECT_EQ(others(w).text(2, Q::UnitPrice), QStringLiteral("50.00"));
    EXPECT_EQ(others(w).text(2, Q::Amount), QStringLiteral("100.00"));
    EXPECT_DOUBLE_EQ(keptTotal(w), 100);

    // Leaving and entering again keeps the typed list; the fee tab totals it afresh.
    w->setTab(frmEdit::SubItemTab);
    // These cells are written past the edit path, so it takes entering the fee tab to count them:
    // 2 x 50 + 1 x 20 = 120.
    others(w).setText(3, Q::Quantity, QStringLiteral("1"));
    others(w).setText(3, Q::UnitPrice, QStringLiteral("20"));
    w->setTab(frmEdit::FeeTab);
    EXPECT_DOUBLE_EQ(keptTotal(w), 120);
    w->setTab(frmEdit::OtherItemsTab);
    EXPECT_EQ(others(w).text(2, Q::Amount), QStringLiteral("100.00"));
}

TEST_F(OtherItemsWindowTest, TypedNumbersFetchUserItemsAndTheUnitCellOffersTheUnitList)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::OtherItemsTab);
    // The typed number is a lookup key: 1 matches the user library's row, whose name and price
    // land in row 4, and the current cell moves on to the quantity.
    ASSERT_TRUE(type(w, 4, Q::Number, QStringLiteral("1")));
    EXPECT_EQ(others(w).text(4, Q::Name), QStringLiteral("垃圾外运"));
    EXPECT_EQ(others(w).text(4, Q::UnitPrice), QStringLiteral("350.00"));
    EXPECT_EQ(others(w).col(), Q::Quantity);
    // A number the library lacks, or text, leaves the row as it was.
    ASSERT_TRUE(type(w, 2, Q::Number, QStringLiteral("9")));
    EXPECT_EQ(others(w).text(2, Q::Name), QStringLiteral("(1)预留金"));
    ASSERT_TRUE(type(w, 2, Q::Number, QStringLiteral("备注")));
    EXPECT_EQ(others(w).text(2, Q::Name), QStringLiteral("(1)预留金"));
    // No library file: nothing changes either.
    QFile::remove(path(QStringLiteral("UserData/UserQT")));
    ASSERT_TRUE(type(w, 3, Q::Number, QStringLiteral("1")));
    EXPECT_EQ(others(w).text(3, Q::Name), QStringLiteral("(2)材料购置费"));

    // The expected list has a bar at both ends and puts code 1 before code 2, the reverse of the
    // order in which the rows were inserted.
    ASSERT_TRUE(type(w, 4, Q::Unit, QStringLiteral("个")));
    EXPECT_EQ(others(w).colComboList(Q::Unit), QStringLiteral("|个|米|"));
}

TEST_F(OtherItemsWindowTest, QTGetAsksOnceBeforeDroppingAmounts)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::OtherItemsTab);
    {
        // Each block has its own responder, so the recorded texts start empty every time. Here a
        // changed name without any amount does not count as a loss, and the reload puts the
        // default name back.
        CallbackResponder boxes([](const ui::MessageRequest&) { return ui::Answer::Yes; });
        others(w).setText(2, Q::Name, QStringLiteral("改名"));
        click(w, frmEdit::OtherItemsTab, QStringLiteral("QTGet"));
        EXPECT_TRUE(boxes.texts().isEmpty()) << "nothing to lose, nothing asked";
        EXPECT_EQ(others(w).text(2, Q::Name), QStringLiteral("(1)预留金"));
    }
    ASSERT_TRUE(type(w, 2, Q::Quantity, QStringLiteral("1")));
    ASSERT_TRUE(type(w, 2, Q::UnitPrice, QStringLiteral("80")));
    {
        // With 1 x 80 in row 2 there is an amount to lose. No leaves the list untouched; the next
        // block answers Yes to the same question and the amount is gone.
        CallbackResponder boxes([](const ui::MessageRequest&) { return ui::Answer::No; });
        click(w, frmEdit::OtherItemsTab, QStringLiteral("QTGet"));
        EXPECT_EQ(boxes.texts(), QStringList{measures::kReplaceOtherItemsQuestion});
        EXPECT_EQ(others(w).text(2, Q::Amount), QStringLiteral("80.00"));
    }
    {
        CallbackResponder boxes([](const ui::MessageRequest&) { return ui::Answer::Yes; });
        click(w, frmEdit::OtherItemsTab, QStringLiteral("QTGet"));
        EXPECT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(others(w).text(2, Q::Amount).isEmpty());
    }
}

TEST_F(OtherItemsWindowTest, BillStandardToolsSwitchTheListAndTheStandardInForceChangesNothing)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::OtherItemsTab);
    w->setTab(frmEdit::SubItemTab);
    ui::CommandBars* bar = w->barEdit(frmEdit::SubItemTab);
    // No amount has been typed yet, so the switch is expected to go through without a responder.
    // The standard is then visible in several places that must agree: the window's type, the
    // sheet's column data, the checked tool and the caption.
    click(w, frmEdit::SubItemTab, QStringLiteral("08QD"));
    EXPECT_EQ(w->Get_mlQDType(), 1);
    EXPECT_EQ(w->vsfEdit(EditorGrid::SubItems)->colData(FBSettings::BillSpecCol).toInt(), 1);
    EXPECT_TRUE(bar->isChecked(QStringLiteral("08QD")));
    EXPECT_FALSE(bar->isChecked(QStringLiteral("03QD")));
    EXPECT_EQ(bar->caption(QStringLiteral("FBQDType")), QStringLiteral("08规范"));
    EXPECT_EQ(others(w).text(1, Q::Name), QStringLiteral("暂列金额"));
    // The position of the row marked -10 tells the lists apart: row 5 here, row 7 in the
    // settlement list of the budget-kind test.
    EXPECT_EQ(others(w).rowData(5).toInt(), -10);

    // The price goes in as plain 500, so a reload or a reformatting to 500.00 would both show up
    // below.
    others(w).setText(1, Q::Quantity, QStringLiteral("1"));
    others(w).setText(1, Q::UnitPrice, QStringLiteral("500"));
    // This responder covers both remaining clicks. An empty record after the first and exactly one
    // text after the second prove that only the real switch asks, although just a quantity and a
    // price were written.
    CallbackResponder boxes([](const ui::MessageRequest&) { return ui::Answer::Yes; });
    click(w, frmEdit::SubItemTab, QStringLiteral("08QD"));
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(others(w).text(1, Q::UnitPrice), QStringLiteral("500"));

    click(w, frmEdit::SubItemTab, QStringLiteral("03QD"));
    EXPECT_EQ(boxes.texts(), QStringList{measures::kReplaceOtherItemsQuestion});
    EXPECT_EQ(w->Get_mlQDType(), 0);
    EXPECT_EQ(others(w).text(6, Q::Number), QStringLiteral("2.1"));

    // The switch reaches the other-items tab through the saved page.
    w->setTab(frmEdit::OtherItemsTab);
    EXPECT_EQ(others(w).text(6, Q::Number), QStringLiteral("2.1"));
}

TEST_F(OtherItemsWindowTest, ABudgetKindChangeIntoOrOutOfSettlementRefillsTheLaterList)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    click(w, frmEdit::SubItemTab, QStringLiteral("08QD"));
    ui::CommandBars* bar = w->barEdit(frmEdit::SubItemTab);
    const QString kinds = QStringLiteral("FBYSKind");
    // Looks the kind up by its item data, so the tests do not depend on the order of the list.
    // Setting the index is followed by an explicit listChanged, which plays the user's choice. The
    // return skips the FAIL, which is reached when no entry carries the kind.
    const auto choose = [&](long kind) {
        for (int i = 0; i < bar->listCount(kinds); ++i)
            if (bar->listItemData(kinds, i).toLongLong() == kind) {
                bar->setListIndex(kinds, i);
                emit bar->listChanged(kinds, i);
                return;
            }
        FAIL() << "no budget kind " << kind;
    };
    choose(BudgetKind::Settlement);
    EXPECT_EQ(others(w).text(6, Q::Name), QStringLiteral("价格调整费用"));
    EXPECT_EQ(others(w).rowData(7).toInt(), -10);

    // Out of settlement, with an amount typed: asked, and kept on No.
    others(w).setText(6, Q::Amount, QStringLiteral("12.00"));
    {
        CallbackResponder boxes([](const ui::MessageRequest&) { return ui::Answer::No; });
        choose(BudgetKind::Bid);
        EXPECT_EQ(boxes.texts(), QStringList{measures::kReplaceOtherItemsQuestion});
        EXPECT_EQ(others(w).rowData(7).toInt(), -10);
    }
    // Between two kinds that are not settlement nothing is reloaded.
    others(w).setText(6, Q::Amount, QString());
    choose(BudgetKind::Settlement);
    choose(BudgetKind::Bid);
    EXPECT_EQ(others(w).rowData(5).toInt(), -10);
    // The changed name is a probe: a refill would put the default text back, so its survival shows
    // that the list was left alone.
    others(w).setText(2, Q::Name, QStringLiteral("自改"));
    choose(BudgetKind::ControlPrice);
    EXPECT_EQ(others(w).text(2, Q::Name), QStringLiteral("自改"));
}

TEST_F(OtherItemsWindowTest, MeasureToolsFillTheSheetAndSwitchTheKind)
{
    frmEdit* w = openUnitWork();
    ui::CommandBars* bar = w->barEdit(frmEdit::MeasureTab);
    // The tools are checked before the measure tab is first shown, so their state must not depend
    // on entering it.
    for (const char* key : {"CSGet", "CSGetLY", "CSKind1", "CSKind2"})
        EXPECT_TRUE(bar->isEnabled(QString::fromLatin1(key))) << key;
    w->setTab(frmEdit::MeasureTab);
    grid::GridModel& measures = *w->vsfEdit(EditorGrid::Measures);
    EXPECT_EQ(measures.text(1, C::Name), QStringLiteral("安全文明施工"));

    click(w, frmEdit::MeasureTab, QStringLiteral("CSKind2"));
    EXPECT_EQ(measures.colData(FBSettings::MeasureListVariantCol).toInt(), 1);
    EXPECT_TRUE(bar->isChecked(QStringLiteral("CSKind2")));
    EXPECT_FALSE(bar->isChecked(QStringLiteral("CSKind1")));
    // The own specialty's list needs an amount on the sub-item sheet, which has none yet.
    EXPECT_TRUE(measures.text(1, C::Name).isEmpty());
    click(w, frmEdit::MeasureTab, QStringLiteral("CSKind1"));
    EXPECT_EQ(measures.colData(FBSettings::MeasureListVariantCol).toInt(), 0);
    EXPECT_EQ(measures.text(1, C::Name), QStringLiteral("安全文明施工"));

    // A fill again replaces the library rows and keeps one row per item.
    click(w, frmEdit::MeasureTab, QStringLiteral("CSGet"));
    // Each comparison adds 0 or 1. A fill that appended instead of replacing would give 2.
    int items = 0;
    for (int r = 1; r < measures.rows(); ++r)
        items += measures.text(r, C::Name) == QStringLiteral("安全文明施工");
    EXPECT_EQ(items, 1);
    EXPECT_EQ(measures.text(2, C::RowKind), QStringLiteral("9"));

    // Norm mode has neither measure items nor bill standards.
    frmEdit* norm = openUnitWork({kNormPricing, QStringLiteral("定额工程")});
    EXPECT_FALSE(norm->barEdit(frmEdit::MeasureTab)->isEnabled(QStringLiteral("CSGet")));
    EXPECT_FALSE(norm->barEdit(frmEdit::SubItemTab)->isEnabled(QStringLiteral("08QD")));
    EXPECT_TRUE(norm->barEdit(frmEdit::OtherItemsTab)->isEnabled(QStringLiteral("QTGet")));
}

TEST_F(OtherItemsWindowTest, ARateRunStoppedByAMissingRateColumnSaysSoOnce)
{
    frmEdit* w = openUnitWork();
    // Project class 7: the library has no field FL7.
    w->vsfEdit(EditorGrid::Info)->setText(InfoRows::ProjectClass, InfoColumns::Code, QStringLiteral("7"));
    w->setTab(frmEdit::SubItemTab);
    // A priced norm under the bill item: the specialty has a base, so its rates are looked up.
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    // Row 2 becomes a child of the bill item in row 1. The first pair below names its type so that
    // the braced ones after it can follow; the whole price of 10 is labour.
    sheet.setNode(2, true);
    sheet.setOutlineLevel(2, 1);
    for (const auto& [col, text] : {std::pair{C::Level, "1"}, {C::Code, "1-1-1"}, {C::Name, "人工平整"},
                                    {C::RowKind, "1"}, {C::Quantity, "4"}, {C::UnitPrice, "10"},
                                    {C::LabourPrice, "10"}, {C::BaseUnitPrice, "10"}, {C::BaseLabourPrice, "10"}})
        sheet.setText(2, col, QString::fromUtf8(text));
    // Has to exist before the tab is shown, since the message appears during the fill. The ASSERT
    // on the count also guards the first() after it.
    CallbackResponder boxes([](const ui::MessageRequest&) { return ui::Answer::Ok; });
    w->setTab(frmEdit::MeasureTab);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("FL7")));
    // The fill itself stands: the items are listed, without rate rows.
    EXPECT_EQ(w->vsfEdit(EditorGrid::Measures)->text(1, C::Name), QStringLiteral("安全文明施工"));
}

TEST_F(OtherItemsWindowTest, NormModeOtherItemsAreTotalledForTheFees)
{
    frmEdit* w = openUnitWork({kNormPricing, QStringLiteral("定额工程")});
    w->setTab(frmEdit::OtherItemsTab);
    // Norm mode starts from a longer list, 21 rows against 11 with bills. The total of 3 x 10 = 30
    // again arrives without showing the fee tab.
    EXPECT_EQ(others(w).rows(), 21);
    ASSERT_TRUE(type(w, 1, Q::Quantity, QStringLiteral("3")));
    ASSERT_TRUE(type(w, 1, Q::UnitPrice, QStringLiteral("10")));
    EXPECT_DOUBLE_EQ(keptTotal(w), 30);
}

}  // namespace

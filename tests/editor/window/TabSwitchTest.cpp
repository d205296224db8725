/*
 * Moves a unit work window from tab to tab and checks what each switch does: which pages it writes
 * or reads, which columns, tools and panes it shows, and when it refuses to move. The tests open a
 * window through the fixture, call setTab, and compare the grids in memory with the page files in
 * the working folder. Changing or deleting a page file between two switches shows which side wins.
 * Norm systems are handed in through applyEnvironment before the switch that asks for them.
 * Message boxes are caught by a RecordingResponder, so refusals can be counted and their texts
 * compared.
 */
#include "WindowTestSupport.h"

#include "editor/window/ReportsTab.h"
#include "editor/commands/UndoHistory.h"
#include "editor/window/SheetRowsPart.h"
#include "editor/window/TabSwitchPart.h"
#include "foundation/AdoConnectionClass.h"
#include "foundation/AppError.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/RecordingResponder.h"
#include "editor/window/UnitWorkInfoPart.h"

#include <QFrame>
#include <QLabel>
#include <QTabBar>

using namespace wintest;

namespace {

// Adds norm databases to the window fixture. The connection is owned here and the environment
// callbacks hand out only a raw pointer, so it has to outlive the switches that ask for the norm
// system.
class TabSwitchTest : public WindowFixture {
protected:
    // A norm system's database with the region's fee templates, as GetHZKind reads them.
    db::Connection* normDatabase(const QStringList& bases)
    {
        // The assignment destroys the connection of an earlier call, so pointers returned before
        // are dead from here on. A callback that reads normConn when it is called sees the new
        // database.
        normConn = std::make_unique<db::Connection>();
        // The files are named HJ1.mdb, HJ2.mdb and so on, so a second call in one test does not
        // run CREATE TABLE on a file that already has the tables.
        normConn->open(path(QStringLiteral("SysData/HJ%1.mdb").arg(++normDatabases)), QString(),
                       db::Connection::OpenMode::CreateIfMissing);
        normConn->executeScript(QStringLiteral("CREATE TABLE fy_fy (AreaCode TEXT, code INTEGER, Base TEXT);"
                                               "CREATE TABLE D_Part (Code TEXT, PartName TEXT);"));
        int code = 1;
        // Codes count from 1 under region JN: bases A and B become (JN, 1, A) and (JN, 2, B). An
        // empty list leaves fy_fy without rows, which is not the same as a missing table.
        for (const QString& base : bases)
            normConn->execute(QStringLiteral("INSERT INTO fy_fy VALUES ('JN', ?, ?)"), {code++, base});
        return normConn.get();
    }

    std::unique_ptr<db::Connection> normConn;
    int normDatabases = 0;
};

// Checks both directions in turn. The name typed in row 1 must reach the FB page when the sheet is
// left, and the grid must take over the page when the information tab is left.
TEST_F(TabSwitchTest, LeavingASheetTabWritesThePagesAndLeavingTheInformationTabReadsThemBack)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    w->vsfEdit(EditorGrid::SubItems)->setText(1, SheetColumns::Name, QStringLiteral("换名"));
    w->setTab(frmEdit::InfoTab);
    EXPECT_EQ(loadPage(w, UnitWorkFiles::FB).text(1, SheetColumns::Name), QStringLiteral("换名"));

    // Leaving the information tab reads the pages from the working folder.
    grid::GridModel changed = loadPage(w, UnitWorkFiles::FB);
    // Row 2 is changed only in the loaded copy, so the grid can get this text from the saved file
    // alone.
    changed.setText(2, SheetColumns::Name, QStringLiteral("磁盘上的行"));
    ASSERT_TRUE(grid::GridFile::save(changed, page(w, UnitWorkFiles::FB)));
    w->setTab(frmEdit::OtherItemsTab);
    EXPECT_EQ(w->vsfEdit(EditorGrid::SubItems)->text(2, SheetColumns::Name), QStringLiteral("磁盘上的行"));
    EXPECT_FALSE(w->coverFrame()->isVisible());
    EXPECT_EQ(w->Tab(), frmEdit::OtherItemsTab);
}

// A failed write must cancel the switch: one box, the tab unchanged, the edit still in the grid.
// Once the obstacle is gone the same switch goes through. The way back then proves that the edit
// reached the page, because it reloads the grid from disk.
TEST_F(TabSwitchTest, APageThatCannotBeWrittenOnLeavingKeepsTheTabAndItsEdits)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    w->vsfEdit(EditorGrid::SubItems)->setText(1, SheetColumns::Name, QStringLiteral("未保存的修改"));
    // FB cannot be written: a folder holds its name.
    QFile::remove(page(w, UnitWorkFiles::FB));
    // The child folder x makes the obstacle non-empty, so neither a plain delete nor a rename over
    // it clears the way.
    QDir().mkpath(page(w, UnitWorkFiles::FB) + QStringLiteral("/x"));
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::InfoTab);
    ASSERT_EQ(boxes.requests().size(), 1);

    // Back on the information tab, leaving it again would read the pages from the working folder
    // over the edit that was never written there.
    EXPECT_EQ(w->Tab(), frmEdit::SubItemTab);
    QDir(page(w, UnitWorkFiles::FB)).removeRecursively();
    w->setTab(frmEdit::InfoTab);
    w->setTab(frmEdit::SubItemTab);
    EXPECT_EQ(w->vsfEdit(EditorGrid::SubItems)->text(1, SheetColumns::Name), QStringLiteral("未保存的修改"));
    EXPECT_EQ(loadPage(w, UnitWorkFiles::FB).text(1, SheetColumns::Name), QStringLiteral("未保存的修改"));
}

// The deleted page is the telltale: if a click on the current tab counted as leaving it, the page
// would be written and the file would be there again.
TEST_F(TabSwitchTest, ClickingTheTabShownChangesNothing)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    QFile::remove(page(w, UnitWorkFiles::FB));
    w->parts().tabSwitch().stEdit_Click(frmEdit::SubItemTab);
    EXPECT_FALSE(QFileInfo::exists(page(w, UnitWorkFiles::FB)));
    EXPECT_FALSE(w->coverFrame()->isVisible());
}

TEST_F(TabSwitchTest, LeavingOtherItemsSavesTheirPageEvenWithOnlyTheHeader)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::OtherItemsTab);
    w->vsfEdit(EditorGrid::OtherItems)->setRows(1);
    // With the old file gone, the one-row page loaded below can only come from the switch.
    QFile::remove(page(w, UnitWorkFiles::QT));
    w->setTab(frmEdit::MaterialsTab);
    EXPECT_EQ(loadPage(w, UnitWorkFiles::QT).rows(), 1);
}

TEST_F(TabSwitchTest, EnteringOtherItemsLoadsTheirPage)
{
    frmEdit* w = openUnitWork();
    // This is a copy, not a reference. Changing the window's own grid would let the check pass
    // without a load.
    grid::GridModel others = *w->vsfEdit(EditorGrid::OtherItems);
    others.setText(1, 2, QStringLiteral("暂列金额"));
    ASSERT_TRUE(grid::GridFile::save(others, page(w, UnitWorkFiles::QT)));
    w->setTab(frmEdit::OtherItemsTab);
    EXPECT_EQ(w->vsfEdit(EditorGrid::OtherItems)->text(1, 2), QStringLiteral("暂列金额"));
}

// Two windows are compared, one for each unit display. In base units the base quantity column is
// 1000 wide on both sheets; in norm units its width is 0.
TEST_F(TabSwitchTest, EnteringSubItemsGivesAnEmptySheetItsRowsAndShowsTheQuantityColumnByUnitDisplay)
{
    frmEdit* w = openUnitWork();  // bill mode, base units
    w->vsfEdit(EditorGrid::SubItems)->setRows(1);
    w->setTab(frmEdit::MeasureTab);  // leaving the information tab reloads; empty it again
    w->vsfEdit(EditorGrid::SubItems)->setRows(1);
    w->setTab(frmEdit::SubItemTab);
    // The count includes the header, so a sheet cut down to row 0 gets 49 rows to fill in.
    EXPECT_EQ(w->vsfEdit(EditorGrid::SubItems)->rows(), 50);
    EXPECT_EQ(w->vsfEdit(EditorGrid::SubItems)->colWidth(SheetColumns::BaseQuantity), 1000);
    EXPECT_EQ(w->vsfEdit(EditorGrid::Measures)->colWidth(SheetColumns::BaseQuantity), 1000);

    UnitWorkSetup normUnits;
    normUnits.name = QStringLiteral("定额单位工程");
    normUnits.unitDisplay = UnitDisplay::NormUnits;
    frmEdit* other = openUnitWork(normUnits);
    other->setTab(frmEdit::SubItemTab);
    EXPECT_EQ(other->vsfEdit(EditorGrid::SubItems)->colWidth(SheetColumns::BaseQuantity), 0);
    EXPECT_EQ(other->vsfEdit(EditorGrid::Measures)->colWidth(SheetColumns::BaseQuantity), 0);
}

// The hidden measure tab and the new tab caption are checked before any switch; the header texts,
// column widths and bar tools after the sheet is entered.
TEST_F(TabSwitchTest, NormModeHidesMeasuresAndShowsNormCaptions)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = openUnitWork(setup);
    EXPECT_FALSE(w->stEdit()->isTabVisible(frmEdit::MeasureTab));
    EXPECT_EQ(w->stEdit()->tabText(frmEdit::SubItemTab), QStringLiteral("工程量输入"));
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel* sheet = w->vsfEdit(EditorGrid::SubItems);
    EXPECT_EQ(sheet->text(0, SheetColumns::Code), QStringLiteral("定额号"));
    EXPECT_EQ(sheet->text(0, SheetColumns::Name), QStringLiteral("定额名称"));
    // Both ends are included, so the loop relies on the columns from CompositeLabour to Profit
    // being neighbours, with none among them that norm mode shows.
    for (int col = SheetColumns::CompositeLabour; col <= SheetColumns::Profit; ++col)
        EXPECT_EQ(sheet->colWidth(col), 0) << col;
    // Norm mode alone does not close this column. Its width follows the unit display, which is
    // left at its default here.
    EXPECT_EQ(sheet->colWidth(SheetColumns::BaseQuantity), 1000);
    EXPECT_FALSE(w->barEdit(frmEdit::SubItemTab)->isVisible(QStringLiteral("FBQDLock")));
    EXPECT_FALSE(w->barEdit(frmEdit::SubItemTab)->isVisible(QStringLiteral("FBFY")));
}

// The norm system is asked for twice in one switch, and both attempts fail. The switch still goes
// through: the failure is reported but does not hold the window on the information tab, unlike a
// page that cannot be written.
TEST_F(TabSwitchTest, EnteringSubItemsFromInformationOpensTheMainNormSystemAndReportsFailure)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = openUnitWork(setup);
    int opens = 0;
    bool fail = false;
    // The callbacks capture by reference, so setting fail after the environment is in place makes
    // later calls throw.
    applyEnvironment([&](editor::Environment& env) {
        env.openNormSystem = [&](int) -> db::Connection* {
            ++opens;
            if (fail)
                throw AppError(AdoConnectionClass::kOpenFailed, QStringLiteral("AdoConnectionClass"), QStringLiteral("无法打开定额库"));
            return nullptr;
        };
    });
    fail = true;
    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::Ok);
    w->setTab(frmEdit::SubItemTab);
    // GetinfoFromDW (leaving tab 0) and the tab's own open both report it.
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("无法打开定额库"), QStringLiteral("无法打开定额库")}));
    EXPECT_EQ(boxes.requests().last().caption, ui::kProductTitle);
    // Counting starts with the new environment, so 2 also means that nothing asked for the norm
    // system before the switch.
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(w->Tab(), frmEdit::SubItemTab);
}

// Leaving the materials tab in norm mode stores a mode in header row 0 of the sub-item grid. Bases
// A and B give 1, bases A and H+J give 2. A second round with another database then shows that a
// stored mode is kept.
TEST_F(TabSwitchTest, LeavingMaterialsInNormModeDecidesTheMarketDifferenceModeOnce)
{
    struct Case {
        QStringList bases;
        QString mode;
    };
    for (const Case& c : {Case{{QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("1")},
                          Case{{QStringLiteral("A"), QStringLiteral("H+J")}, QStringLiteral("2")}}) {
        UnitWorkSetup setup;
        setup.mode = kNormPricing;
        // The mode becomes part of the name, so the two rounds work on different unit works.
        setup.name = QStringLiteral("定额%1").arg(c.mode);
        frmEdit* w = openUnitWork(setup);
        normDatabase(c.bases);
        applyEnvironment([this](editor::Environment& env) {
            env.normSystemPosition = [](long code) { return code == 1 ? 1 : 0; };
            // The callback reads normConn on each call and so follows the second normDatabase call
            // below. A pointer captured here would dangle after it.
            env.openNormSystem = [this](int) { return normConn.get(); };
        });
        w->setTab(frmEdit::MaterialsTab);
        w->setTab(frmEdit::FeeTab);
        EXPECT_EQ(w->vsfEdit(EditorGrid::SubItems)->text(0, SheetColumns::MarketDifferenceModeCol), c.mode);

        // The stored choice decides from then on.
        normDatabase({QStringLiteral("H")});
        // Set by hand so that both rounds go on from a stored 1; in the second round the window
        // itself had stored 2.
        w->vsfEdit(EditorGrid::SubItems)->setText(0, SheetColumns::MarketDifferenceModeCol, QStringLiteral("1"));
        w->setTab(frmEdit::MaterialsTab);
        w->setTab(frmEdit::FeeTab);
        EXPECT_EQ(w->vsfEdit(EditorGrid::SubItems)->text(0, SheetColumns::MarketDifferenceModeCol), QStringLiteral("1"));
        // The plain environment must be back before the next round opens its window, or that
        // window would start with this round's callbacks.
        normConn.reset();
        applyEnvironment();
    }
}

// One window is taken through three results by changing what the callbacks return: 1 with empty
// fee templates at position 1, 2 at position 4, and 0 when the query fails.
TEST_F(TabSwitchTest, GetHZKindFollowsTheNormSystemAndTheRegionsFeeTemplates)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = openUnitWork(setup);
    db::Connection* norm = normDatabase({});
    // Captured by reference. Each new value is followed by a trip to the information tab and back,
    // because that is when the norm system is read again.
    int position = 1;
    applyEnvironment([&](editor::Environment& env) {
        env.normSystemPosition = [&](long) { return position; };
        // Capturing the pointer by value is enough here, since normDatabase is called just once in
        // this test and the connection is not replaced.
        env.openNormSystem = [norm](int) { return norm; };
    });
    w->setTab(frmEdit::SubItemTab);  // reads the norm system again
    EXPECT_EQ(w->parts().unitWorkInfo().GetHZKind(), 1) << "no templates";
    position = 4;
    w->setTab(frmEdit::InfoTab);
    w->setTab(frmEdit::SubItemTab);
    EXPECT_EQ(w->parts().unitWorkInfo().GetHZKind(), 2) << "norm systems 2, 4, 6, 7 and 14";
    position = 1;
    w->setTab(frmEdit::InfoTab);
    w->setTab(frmEdit::SubItemTab);
    // Dropped after the last switch, so the failure belongs to the GetHZKind call below, which
    // must answer 0 and let no exception out.
    normConn->executeScript(QStringLiteral("DROP TABLE fy_fy;"));
    EXPECT_EQ(w->parts().unitWorkInfo().GetHZKind(), 0) << "an error";
}

TEST_F(TabSwitchTest, MaterialsAndFeeToolsFollowThePricingModeAndBudgetKind)
{
    frmEdit* w = openUnitWork();  // bill mode
    ui::CommandBars* materials = w->barEdit(frmEdit::MaterialsTab);
    ui::CommandBars* fees = w->barEdit(frmEdit::FeeTab);
    w->setTab(frmEdit::MaterialsTab);
    EXPECT_FALSE(materials->isVisible(QStringLiteral("CJJSTZ")));
    w->setTab(frmEdit::FeeTab);
    EXPECT_FALSE(fees->isVisible(QStringLiteral("FYSet")));
    EXPECT_FALSE(fees->isVisible(QStringLiteral("FYBase")));

    // Settlement shows the settlement adjustment.
    ui::CommandBars* sheetBar = w->barEdit(frmEdit::SubItemTab);
    // Settlement is taken to be the last entry. The assertion on its item data, 4, stops the test
    // here if another entry is ever added behind it.
    const int settlement = sheetBar->listCount(QStringLiteral("FBYSKind")) - 1;
    ASSERT_EQ(sheetBar->listItemData(QStringLiteral("FBYSKind"), settlement).toInt(), 4);
    w->setTab(frmEdit::SubItemTab);
    // The signal carries the list index, while mlYSKind must receive the item data of that entry.
    // The choice also marks the unit work as changed, with -1 for true.
    emit sheetBar->listChanged(QStringLiteral("FBYSKind"), settlement);
    EXPECT_EQ(w->pages().mlYSKind, 4);
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
    w->setTab(frmEdit::MaterialsTab);
    EXPECT_TRUE(materials->isVisible(QStringLiteral("CJJSTZ")));

    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    setup.name = QStringLiteral("定额工程");
    frmEdit* norm = openUnitWork(setup);
    // Hidden by hand first, so that finding it visible afterwards is the work of entering the tab
    // and not the bar's starting state.
    norm->barEdit(frmEdit::FeeTab)->setVisible(QStringLiteral("FYSet"), false);
    norm->setTab(frmEdit::FeeTab);
    EXPECT_TRUE(norm->barEdit(frmEdit::FeeTab)->isVisible(QStringLiteral("FYSet")));
    EXPECT_TRUE(norm->barEdit(frmEdit::FeeTab)->isVisible(QStringLiteral("FYBase")));
    EXPECT_TRUE(norm->barEdit(frmEdit::FeeTab)->isVisible(QStringLiteral("FYCJRefresh")));
}

TEST_F(TabSwitchTest, SheetTabsEnableTheMainEditTools)
{
    frmEdit* w = openUnitWork();
    ui::CommandBars* bars = makeMainBars();
    struct Case {
        int tab;
        bool editTools;
        bool replace;
    };
    // The fee and information tabs each follow a tab that enables both tools, so these cases show
    // the tools being switched off again and not just left off.
    for (const Case& c : {Case{frmEdit::SubItemTab, true, true}, Case{frmEdit::MaterialsTab, false, true},
                          Case{frmEdit::MeasureTab, true, true}, Case{frmEdit::FeeTab, false, false},
                          Case{frmEdit::OtherItemsTab, true, true}, Case{frmEdit::InfoTab, false, false}}) {
        w->setTab(c.tab);
        EXPECT_EQ(bars->isEnabled(QStringLiteral("miEAdd")), c.editTools) << c.tab;
        EXPECT_EQ(bars->isEnabled(QStringLiteral("miEZFTH")), c.replace) << c.tab;
        // A window just opened has no step to take back or do again.
        EXPECT_FALSE(bars->isEnabled(QStringLiteral("miEUndo"))) << c.tab;
        EXPECT_FALSE(bars->isEnabled(QStringLiteral("miERedo"))) << c.tab;
    }

    // A command the main window has no action for stays disabled.
    applyEnvironment([bars](editor::Environment& env) {
        env.mainBars = bars;
        // Only miEAdd is refused. miEDelete, checked after the same switch, shows that the other
        // edit tools are not affected.
        env.commandAvailable = [](const QString& key) { return key != QLatin1String("miEAdd"); };
    });
    w->setTab(frmEdit::SubItemTab);
    EXPECT_FALSE(bars->isEnabled(QStringLiteral("miEAdd")));
    EXPECT_TRUE(bars->isEnabled(QStringLiteral("miEDelete")));

    // With a step to take back, undo is offered (redo still not).
    w->parts().sheetRows().RowAdd(EditorGrid::SubItems);
    // Asserted first, to tell a step that was not recorded from a bar that was not refreshed. No
    // tab switch follows the added row, so the bar has to change as the step is made.
    ASSERT_TRUE(w->parts().sheetRows().undoHistory().canUndo());
    EXPECT_TRUE(bars->isEnabled(QStringLiteral("miEUndo")));
    EXPECT_FALSE(bars->isEnabled(QStringLiteral("miERedo")));
}

// Entering the sub items and the measures must each ask for the tool form once. Other items must
// not ask for it, and must hide the left band.
TEST_F(TabSwitchTest, SheetTabsDockTheGuidePanes)
{
    frmEdit* w = openUnitWork();
    int opened = 0;
    makeMainBars();
    ui::CommandBars* bars = editor::mainBars();
    applyEnvironment([&](editor::Environment& env) {
        env.mainBars = bars;
        env.openToolForm = [&] { ++opened; };
    });
    w->setTab(frmEdit::SubItemTab);
    w->setTab(frmEdit::MeasureTab);
    EXPECT_EQ(opened, 2);
    // Shown by hand, since openToolForm is a mere counter here and docks nothing. Without this the
    // band could be hidden from the start.
    bars->setBandVisible(QStringLiteral("barLeft"), true);
    w->setTab(frmEdit::OtherItemsTab);
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(bars->isBandVisible(QStringLiteral("barLeft")));
}

// Entering the reports tab shows its page: the index, the page and the bar.
TEST_F(TabSwitchTest, TheReportsTabShowsTheReportsPage)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::ReportsTab);
    ASSERT_EQ(w->Tab(), frmEdit::ReportsTab);
    ASSERT_NE(w->reportsPage(), nullptr);
    EXPECT_NE(w->findChild<QWidget*>(QStringLiteral("vsgTableIndex")), nullptr);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblReportsLater")), nullptr);
    // isHidden looks at the widget's own state. isVisible would also be false when a parent window
    // is not on screen.
    EXPECT_FALSE(w->reportsPage()->isHidden());
}

// The same window enters the reports tab twice, first with the fixture's printer and then without
// one. The second attempt must give one warning and stay on the fee tab.
TEST_F(TabSwitchTest, ReportsSavePagesAndNeedAPrinter)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::FeeTab);
    w->setTab(frmEdit::ReportsTab);
    EXPECT_EQ(w->Tab(), frmEdit::ReportsTab);
    EXPECT_TRUE(QFileInfo(page(w, UnitWorkFiles::PrintData)).isDir());

    printer.clear();
    // The reports tab has to be left first, because selecting the tab already shown changes
    // nothing.
    w->setTab(frmEdit::FeeTab);
    // Created after the step back to the fee tab, so it counts only the boxes of the refused
    // switch.
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::ReportsTab);
    EXPECT_EQ(w->Tab(), frmEdit::FeeTab);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests().first().text, QStringLiteral("您没有装载打印机，无法进行报表输出!"));
    EXPECT_EQ(boxes.requests().first().caption, ui::kShortTitle);
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
}

}  // namespace

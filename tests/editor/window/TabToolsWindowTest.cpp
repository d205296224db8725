/*
 * Clicks the tools on the bars of a unit work window and checks what they do to the grids, the
 * settings and the dialogs of other subsystems. No real dialog opens: registerWindows installs
 * callbacks that say which window names exist and record each showing. A tool that depends on a
 * window stays disabled while that window is not registered, so tests register windows before they
 * open the unit work that should use them. The click helper insists on an enabled action and then
 * triggers it. Boxes raised on the way are caught by a RecordingResponder, and the results are
 * read back from the grids, the bars and the list of showings.
 */
#include "WindowTestSupport.h"

#include "editor/commands/CellEditHooks.h"
#include "editor/window/EditorToolTables.h"
#include "editor/commands/TabCommands.h"
#include "editor/window/SheetRowsPart.h"
#include "foundation/AppError.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>
#include <QMenu>

using namespace wintest;

namespace {

// The windows of other subsystems, registered by name: each showing is recorded with its
// properties; a window named in `failing` fails as it loads.
struct ShownWindow {
    QString name;
    bool modal = false;
    QVariantMap properties;
};

// Holds the fake window registry. The callbacks capture this object and read its lists when they
// are called, so a test can empty failing or shown halfway through without installing the
// environment again.
class TabToolsWindowTest : public WindowFixture {
protected:
    void registerWindows(const QStringList& names)
    {
        // Replaces the earlier set of names and does not add to it.
        registered = names;
        applyEnvironment([this](editor::Environment& env) {
            // The bars are looked at now, not later, so a test that brings its own must set
            // mainBarsForTest before it calls registerWindows.
            if (mainBarsForTest)
                env.mainBars = mainBarsForTest;
            env.hasWindow = [this](const QString& name) { return registered.contains(name); };
            env.showWindow = [this](const QString& name, bool modal, QWidget*, const QVariantMap& properties) -> QWidget* {
                // Thrown before the showing is recorded, so a window that fails to load leaves no
                // entry in shown.
                if (failing.contains(name))
                    throw AppError(5, name, QStringLiteral("窗口加载失败"));
                shown << ShownWindow{name, modal, properties};
                return nullptr;
            };
        });
    }

    // Finds the tool on the bar of the given tab but does not switch the window to that tab; the
    // caller does so where it matters. A failed assertion ends only this helper: the test is
    // marked as failed but runs on.
    static void click(frmEdit* w, int tab, const QString& key)
    {
        QAction* a = w->barEdit(tab)->action(key);
        ASSERT_NE(a, nullptr) << key.toStdString();
        ASSERT_TRUE(a->isEnabled()) << key.toStdString();
        a->trigger();
    }

    // Keeps the order of the keys passed in, so the result can be compared with a plain list in
    // that order. For FBBC, FBSB, FBHelp, FBDQ with only FBDQ disabled, it returns FBBC, FBSB,
    // FBHelp.
    static QStringList enabledOf(frmEdit* w, int tab, const QStringList& keys)
    {
        QStringList on;
        for (const QString& key : keys)
            if (w->barEdit(tab)->isEnabled(key))
                on << key;
        return on;
    }

    QStringList registered;
    QStringList failing;
    // Filled in the order of showing. Tests read it by index, or clear it between rounds.
    QList<ShownWindow> shown;
    // A plain pointer: the test that sets it makes the bars and has to keep them alive while the
    // windows use them.
    ui::CommandBars* mainBarsForTest = nullptr;
};

QStringList keys(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* k : list)
        out << QString::fromLatin1(k);
    return out;
}

}  // namespace

// Compares the enabled tools of the bars with exact lists, first with no window registered and
// then with three. The candidates include tools that must stay off, so one that wrongly comes
// alive fails the test as surely as one that is wrongly dead.
TEST_F(TabToolsWindowTest, EachBarEnablesExactlyTheToolsWhoseCommandsCanRun)
{
    frmEdit* w = openUnitWork();
    // The expected list below has to keep this order, because enabledOf returns the keys as they
    // are given.
    const QStringList subItemTools =
        keys({"FBDQ", "FBFY", "FBQDLock", "FBMoveUp", "FBMoveDown", "FBXJ", "FBRefreshCode", "FBSMCoe", "FBGJ", "FBBC",
              "FBSB", "FBSetSJ", "FBDE", "FBCJ", "FBFindSJ", "FBBD", "FBHB", "FBHelp", "03QD", "08QD", "13QD",
              "CaleTypeFS", "CaleTypeZS", "FBDRExcel", "FBDRGCL", "FBDRSware", "FBDRGJ", "FBDRZb", "FBdrrzzb", "FBPX1"});
    EXPECT_EQ(enabledOf(w, frmEdit::SubItemTab, subItemTools),
              keys({"FBFY", "FBQDLock", "FBMoveUp", "FBMoveDown", "FBXJ", "FBRefreshCode", "FBSetSJ", "FBHB", "03QD",
                    "08QD", "13QD", "CaleTypeFS", "CaleTypeZS", "FBPX1"}));
    EXPECT_EQ(enabledOf(w, frmEdit::MeasureTab,
                        keys({"FBMoveUp", "FBMoveDown", "FBRefreshCode", "FBXJ", "PBPX", "FBSMCoe", "FBBC", "FBCJ",
                              "CSGet", "CSGetLY", "CSFind", "CSHelp", "CSFL", "CSKind1", "CSKind2"})),
              keys({"FBMoveUp", "FBMoveDown", "FBRefreshCode", "CSFind"}));
    EXPECT_EQ(enabledOf(w, frmEdit::OtherItemsTab, keys({"QTTotal", "QTGetExcel", "QTXMK", "QTMX", "QTGet", "QTBZ", "QTHelp"})),
              keys({"QTTotal", "QTMX", "QTGet", "QTBZ"}));
    EXPECT_EQ(enabledOf(w, frmEdit::InfoTab, keys({"GCJSWD", "GCJSWD2"})), keys({"GCJSWD", "GCJSWD2"}));
    // Drop-down openers and the budget-kind list stay usable.
    const QStringList openers = keys({"FBQDType", "CaleType", "FBPX", "PBBT", "FBJYDE", "FBDR", "FBYSKind"});
    EXPECT_EQ(enabledOf(w, frmEdit::SubItemTab, openers), openers);
    EXPECT_EQ(enabledOf(w, frmEdit::MeasureTab, keys({"CSKind", "FBJYDE", "FBDR"})), keys({"CSKind", "FBJYDE", "FBDR"}));
    EXPECT_EQ(enabledOf(w, frmEdit::MaterialsTab, keys({"CJFilter", "CJDEJ"})), keys({"CJFilter", "CJDEJ"}));

    // The windows registered and the other items' totals there: their tools come alive.
    registerWindows({editor::ToolWindows::Supplementary, editor::ToolWindows::Help, editor::ToolWindows::Equipment});
    w->cellEditHooks().TotalQTPrice = [] {};
    // Opened after the registration, so its bars are set up with the three windows known. FBDQ
    // still stays off, because the region window it shows is not among them.
    frmEdit* again = openUnitWork({.name = QStringLiteral("安装工程")});
    EXPECT_EQ(enabledOf(again, frmEdit::SubItemTab, keys({"FBBC", "FBSB", "FBHelp", "FBDQ"})), keys({"FBBC", "FBSB", "FBHelp"}));
    EXPECT_EQ(enabledOf(again, frmEdit::MeasureTab, keys({"FBBC", "CSHelp", "CSFL"})), keys({"FBBC", "CSHelp"}));
    again->cellEditHooks().TotalQTPrice = [] {};
    again->setTab(frmEdit::OtherItemsTab);
    EXPECT_TRUE(again->barEdit(frmEdit::OtherItemsTab)->isEnabled(QStringLiteral("QTTotal")));
}

// Clicks three switches, saves, deletes the window, and expects a new window on the same slot to
// show them as they were left. The caption of the bill standard differs between the two: 13规范
// after the click, 国标13规范 after reopening.
TEST_F(TabToolsWindowTest, TheSwitchesShowTheirStateAgainAfterReopeningAndALockedBillItemStays)
{
    // Preparing and opening are separate calls here because the second opening needs the same slot
    // number.
    const int slot = prepareUnitWork();
    frmEdit* w = openWindow(slot);
    w->setTab(frmEdit::SubItemTab);
    click(w, frmEdit::SubItemTab, QStringLiteral("FBQDLock"));
    click(w, frmEdit::SubItemTab, QStringLiteral("CaleTypeZS"));
    click(w, frmEdit::SubItemTab, QStringLiteral("13QD"));
    ui::CommandBars* bar = w->barEdit(frmEdit::SubItemTab);
    EXPECT_EQ(bar->caption(QStringLiteral("FBQDLock")), QStringLiteral("解除锁定"));
    EXPECT_EQ(bar->caption(QStringLiteral("CaleType")), QStringLiteral("正算"));
    EXPECT_EQ(bar->caption(QStringLiteral("FBQDType")), QStringLiteral("13规范"));
    // The choice is held as the number 2, not as the 13 in the tool's key.
    EXPECT_EQ(w->Get_mlQDType(), 2);
    EXPECT_EQ(w->vsfEdit(EditorGrid::Measures)->colWidth(SheetColumns::ContentRatio), editor::kContentRatioWidth);
    EXPECT_EQ(w->slotRecord().NeedSave, -1);

    // The locked bill item of row 1 is not deleted.
    {
        // The inner block limits this recorder to the delete attempt, so its list holds the
        // refusal and nothing from the save that follows.
        ui::RecordingResponder boxes;
        w->vsfEdit(EditorGrid::SubItems)->setCurrentCell(1, SheetColumns::Name);
        w->parts().sheetRows().DelGridRow(EditorGrid::SubItems, 1);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("锁定状态下不允许删除")});
        EXPECT_EQ(w->vsfEdit(EditorGrid::SubItems)->text(1, SheetColumns::Code), QStringLiteral("010101001001"));
    }
    // The save has to succeed before the window is deleted, otherwise the reopened window would
    // have no stored switches to show.
    ASSERT_TRUE(w->BakPro(true, false, true));
    delete w;
    // Emptied together with the delete, so the fixture's list does not keep a pointer to a window
    // that is gone.
    windows.clear();

    frmEdit* again = openWindow(slot);
    ui::CommandBars* bar2 = again->barEdit(frmEdit::SubItemTab);
    EXPECT_TRUE(bar2->isChecked(QStringLiteral("FBQDLock")));
    EXPECT_EQ(bar2->caption(QStringLiteral("FBQDLock")), QStringLiteral("解除锁定"));
    EXPECT_TRUE(bar2->isChecked(QStringLiteral("CaleTypeZS")));
    EXPECT_EQ(bar2->caption(QStringLiteral("CaleType")), QStringLiteral("正算"));
    EXPECT_TRUE(bar2->isChecked(QStringLiteral("13QD")));
    EXPECT_EQ(bar2->caption(QStringLiteral("FBQDType")), QStringLiteral("国标13规范"));

    // Unlocked again, the same row may go.
    again->setTab(frmEdit::SubItemTab);
    // The tool works as a toggle: clicking it while it is checked lifts the lock, brings the first
    // caption back and sets the column data that stores the lock to 0.
    click(again, frmEdit::SubItemTab, QStringLiteral("FBQDLock"));
    EXPECT_EQ(bar2->caption(QStringLiteral("FBQDLock")), QStringLiteral("锁定清单"));
    EXPECT_EQ(again->vsfEdit(EditorGrid::SubItems)->colData(FBSettings::BillLockCol).toInt(), 0);
}

// Each dialog must get the right properties. The four help tools open the same window and differ
// only in GetHelpindex: 3 for sub items, 4 for measures, 5 for other items and 6 for materials.
TEST_F(TabToolsWindowTest, DialogsAreShownModallyWithWhatTheyAreHanded)
{
    registerWindows({editor::ToolWindows::Help, editor::ToolWindows::Region, editor::ToolWindows::OtherItemsExcel,
                     editor::ToolWindows::MaterialIndex});
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    click(w, frmEdit::SubItemTab, QStringLiteral("FBHelp"));
    click(w, frmEdit::SubItemTab, QStringLiteral("FBDQ"));
    w->setTab(frmEdit::MeasureTab);
    click(w, frmEdit::MeasureTab, QStringLiteral("CSHelp"));
    w->setTab(frmEdit::OtherItemsTab);
    click(w, frmEdit::OtherItemsTab, QStringLiteral("QTHelp"));
    click(w, frmEdit::OtherItemsTab, QStringLiteral("QTGetExcel"));
    // Changed only now, so finding 1250.5 in GetJZMJ shows that the area is read when the tool is
    // clicked and not when the window opens.
    w->slotRecord().BuildingArea = 1250.5;
    click(w, frmEdit::MaterialsTab, QStringLiteral("CJHelp"));
    click(w, frmEdit::MaterialsTab, QStringLiteral("CJZB"));

    // The entries are in click order and the checks below index up to shown[6], so a wrong count
    // has to end the test here.
    ASSERT_EQ(shown.size(), 7);
    EXPECT_EQ(shown[0].name, editor::ToolWindows::Help);
    EXPECT_TRUE(shown[0].modal);
    EXPECT_EQ(shown[0].properties.value(QStringLiteral("GetHelpindex")).toInt(), 3);
    EXPECT_EQ(shown[1].name, editor::ToolWindows::Region);
    EXPECT_EQ(shown[1].properties.value(QStringLiteral("GetCoreCode")).toString(), QStringLiteral("JN"));
    EXPECT_EQ(shown[1].properties.value(QStringLiteral("GetKind")).toInt(), 3);
    EXPECT_EQ(shown[2].properties.value(QStringLiteral("GetHelpindex")).toInt(), 4);
    EXPECT_EQ(shown[3].properties.value(QStringLiteral("GetHelpindex")).toInt(), 5);
    EXPECT_EQ(shown[4].properties.value(QStringLiteral("GetWindowKind")).toInt(), 0);
    EXPECT_EQ(shown[5].properties.value(QStringLiteral("GetHelpindex")).toInt(), 6);
    EXPECT_DOUBLE_EQ(shown[6].properties.value(QStringLiteral("GetJZMJ")).toDouble(), 1250.5);
}

// The exception from the loading window must be caught by the command and become one warning, with
// the window's own text on the second line. Once the window loads again, the same tool must work
// with no further box.
TEST_F(TabToolsWindowTest, ADialogFailingToLoadIsWarnedOnceAndTheBarStaysUsable)
{
    registerWindows({editor::ToolWindows::Help});
    failing = {editor::ToolWindows::Help};
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    ui::RecordingResponder boxes;
    click(w, frmEdit::SubItemTab, QStringLiteral("FBHelp"));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests().first().text, QStringLiteral("按钮无效！\n窗口加载失败"));
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);

    failing.clear();
    click(w, frmEdit::SubItemTab, QStringLiteral("FBHelp"));
    // The recorder has been alive since the first click, so a count that is still 1 means the
    // second click raised no box.
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(shown.size(), 1);
}

// Both tender imports (the .qdz one and the Rizhao one) refuse a norm-mode unit work.
TEST_F(TabToolsWindowTest, TheTenderImportsAreRefusedOutsideBillMode)
{
    registerWindows({editor::ToolWindows::RizhaoTenderImport, editor::ToolWindows::TenderImport});
    // Pairs each tool key with the window it opens. Every round tries the tool in a norm-mode
    // window, where it must refuse, and then in a bill-mode window, where it must open the dialog.
    const std::vector<std::pair<QString, QString>> tools = {{QStringLiteral("FBdrrzzb"), editor::ToolWindows::RizhaoTenderImport},
                                                            {QStringLiteral("FBDRZb"), editor::ToolWindows::TenderImport}};
    for (const auto& [key, window] : tools) {
        // Cleared for each tool, so the list is empty after the refusal and holds one entry after
        // the bill-mode click.
        shown.clear();
        UnitWorkSetup norm;
        norm.mode = kNormPricing;
        norm.name = QStringLiteral("定额") + key;
        frmEdit* w = openUnitWork(norm);
        w->setTab(frmEdit::SubItemTab);
        // Set to 0 after the tab switch, so that a changed flag at the end could only come from
        // the refused click.
        w->slotRecord().NeedSave = 0;
        {
            ui::RecordingResponder boxes;
            // The tool is enabled in norm mode too, or click would stop at its assertion. The
            // refusal therefore comes from the command itself.
            click(w, frmEdit::SubItemTab, key);
            ASSERT_EQ(boxes.requests().size(), 1) << key.toStdString();
            EXPECT_EQ(boxes.requests().first().text, QStringLiteral("清单模式下才能导入招标文件！"));
            EXPECT_EQ(boxes.requests().first().caption, QStringLiteral("墨凡套价营改增版"));
            EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
        }
        EXPECT_TRUE(shown.isEmpty()) << key.toStdString();
        EXPECT_EQ(w->slotRecord().NeedSave, 0);

        // No mode is given, so this unit work gets the default, which is bill pricing.
        frmEdit* bill = openUnitWork({.name = QStringLiteral("清单") + key});
        bill->setTab(frmEdit::SubItemTab);
        click(bill, frmEdit::SubItemTab, key);
        ASSERT_EQ(shown.size(), 1) << key.toStdString();
        EXPECT_EQ(shown.first().name, window);
        EXPECT_TRUE(shown.first().modal);
    }
}

// Covers two tools. QTBZ fills in the remarks column under the 2013 standard and leaves it alone
// under the 2003 one; QTTotal names the subtotal and total rows and runs the totals hook.
TEST_F(TabToolsWindowTest, OtherItemsSubtotalAndRemarksFollowTheirConditions)
{
    frmEdit* w = openUnitWork();
    int totals = 0;
    w->cellEditHooks().TotalQTPrice = [&] { ++totals; };
    w->setTab(frmEdit::OtherItemsTab);
    // Entering the tab may already have run the hook, so counting starts again from here.
    totals = 0;
    grid::GridModel& qt = *w->vsfEdit(EditorGrid::OtherItems);
    // The checks reach row 6 and column 7. The sheet is only ever enlarged for them, so a bigger
    // one keeps its size.
    if (qt.rows() < 8)
        qt.setRows(8);
    if (qt.cols() < 8)
        qt.setCols(8);
    // Starts at 1 to spare the header. The filler text makes it visible which rows QTBZ
    // overwrites: rows 1 and 6 change, row 2 keeps the filler.
    for (int r = 1; r < qt.rows(); ++r)
        qt.setText(r, 7, QStringLiteral("备注"));

    // Bill mode of the 2013 standard: the remarks are written.
    w->pages().setBillSpec(2);
    click(w, frmEdit::OtherItemsTab, QStringLiteral("QTBZ"));
    EXPECT_EQ(qt.text(1, 7), QStringLiteral("明细详见表-09-1"));
    EXPECT_EQ(qt.text(2, 7), QStringLiteral("备注"));
    EXPECT_EQ(qt.text(6, 7), QStringLiteral("明细详见表-09-5"));

    // The 2003 standard: nothing changes.
    qt.setText(1, 7, QStringLiteral("备注"));
    // Row 1 has its filler text back, so the remark from the first click cannot be mistaken for a
    // new one.
    w->pages().setBillSpec(0);
    click(w, frmEdit::OtherItemsTab, QStringLiteral("QTBZ"));
    EXPECT_EQ(qt.text(1, 7), QStringLiteral("备注"));

    // The current cell is set once. The first click names row 3 as the subtotal; the second, with
    // no move by the test in between, names row 4 as the total. Each click runs the hook once, so
    // totals goes from 0 to 1 to 2.
    qt.setCurrentCell(3, 2);
    click(w, frmEdit::OtherItemsTab, QStringLiteral("QTTotal"));
    EXPECT_EQ(qt.text(3, 2), OtherItemsSubtotalName);
    EXPECT_EQ(totals, 1);
    click(w, frmEdit::OtherItemsTab, QStringLiteral("QTTotal"));
    EXPECT_EQ(qt.text(4, 2), OtherItemsTotalName);
    EXPECT_EQ(totals, 2);
}

TEST_F(TabToolsWindowTest, MaterialsToolsGoThroughTheTable)
{
    frmEdit* w = openUnitWork();
    // Cleared before the click, so that a set flag would have to come from the declined command.
    w->slotRecord().NeedSave = 0;
    ui::RecordingResponder boxes;
    // The answer has to be queued before the click, since the box is raised and answered while the
    // command runs.
    boxes.queueAnswers({ui::Answer::Cancel});
    click(w, frmEdit::MaterialsTab, QStringLiteral("CJSystem"));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests().first().caption, QStringLiteral("市场价还原"));
    EXPECT_EQ(w->slotRecord().NeedSave, 0) << "declined: nothing changes";
    // Tools without a command stay disabled.
    for (const char* key : {"CJZY", "CJFind", "CJSavetoDB", "CJSelect"})
        EXPECT_FALSE(w->barEdit(frmEdit::MaterialsTab)->isEnabled(QString::fromLatin1(key))) << key;
}

// ReplaceZF(2) turns a typed m2 into the single square metre sign, and ReplaceZF(1) turns it back.
// Bill mode rewrites the sub-item and measure grids, while norm mode leaves the measure grid with
// its m2.
TEST_F(TabToolsWindowTest, ReplaceZFRewritesTheUnitsOfTheModesGrids)
{
    const QString m2 = QString(QChar(editor::kSquareMetreSign));
    for (qint32 mode : {kBillPricing, kNormPricing}) {
        UnitWorkSetup setup;
        setup.mode = mode;
        setup.name = mode == kBillPricing ? QStringLiteral("清单工程") : QStringLiteral("定额工程");
        frmEdit* w = openUnitWork(setup);
        grid::GridModel& fb = *w->vsfEdit(EditorGrid::SubItems);
        grid::GridModel& cs = *w->vsfEdit(EditorGrid::Measures);
        // The measure grid may hold only its header, and row 1 must exist before a unit is written
        // there.
        if (cs.rows() < 2)
            cs.setRows(2);
        fb.setText(1, SheetColumns::Unit, QStringLiteral("m2"));
        cs.setText(1, SheetColumns::Unit, QStringLiteral("m2"));
        w->ReplaceZF(2);
        EXPECT_EQ(fb.text(1, SheetColumns::Unit), m2);
        EXPECT_EQ(cs.text(1, SheetColumns::Unit), mode == kBillPricing ? m2 : QStringLiteral("m2"));
        w->ReplaceZF(1);
        EXPECT_EQ(fb.text(1, SheetColumns::Unit), QStringLiteral("m2"));
    }
}

// MoveCol keeps the current row and changes the column. From the name in row 1 it must go to the
// quantity in row 1, because this unit work shows norm units.
TEST_F(TabToolsWindowTest, MoveColGoesToTheQuantityColumnOfTheUnitDisplay)
{
    UnitWorkSetup setup;
    setup.unitDisplay = UnitDisplay::NormUnits;
    frmEdit* w = openUnitWork(setup);
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& fb = *w->vsfEdit(EditorGrid::SubItems);
    // The base quantity column is opened by hand, so it is not passed over just for being hidden:
    // the unit display has to decide.
    fb.setColHidden(SheetColumns::BaseQuantity, false);
    fb.setCurrentCell(1, SheetColumns::Name);
    w->MoveCol();
    EXPECT_EQ(fb.row(), 1);
    EXPECT_EQ(fb.col(), SheetColumns::Quantity);
}

// The windows share one set of main bars. A right click on the sub items sets the visible tools
// for the mode, while one on the measures only opens the menu. That is why the bill-mode window
// still shows miEQF, left over from the norm window, until its own sub-item sheet is clicked.
TEST_F(TabToolsWindowTest, ARightClickShowsTheEditingMenuWithTheModesTools)
{
    auto host = std::make_unique<QWidget>();
    auto* bars = new ui::CommandBars(host.get());
    QList<ui::ToolDef> menu, reports;
    // Sorts the mode tools into two bands: those of Popmenu go to the editing menu, the others to
    // the reports menu. The key doubles as the caption, since no check here reads captions.
    for (const editor::ModeTool& t : editor::ModeTools()) {
        ui::ToolDef d;
        d.key = t.key;
        d.caption = t.key;
        (t.band == QLatin1String("Popmenu") ? menu : reports) << d;
    }
    bars->build({{QStringLiteral("Popmenu"), ui::BandKind::Popup, QString(), menu},
                 {QStringLiteral("popCreatBB"), ui::BandKind::Popup, QString(), reports}});
    // Must be set before the next call, which passes the bars to the environment. The empty list
    // registers no windows; the call is there for the bars.
    mainBarsForTest = bars;
    registerWindows({});

    UnitWorkSetup norm;
    norm.mode = kNormPricing;
    frmEdit* n = openUnitWork(norm);
    n->setTab(frmEdit::SubItemTab);
    // Emitted by hand in place of a real right click.
    emit n->gridView(EditorGrid::SubItems)->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(bars->isVisible(QStringLiteral("miEQF")));
    EXPECT_TRUE(bars->isVisible(QStringLiteral("miECreat_DE")));
    EXPECT_FALSE(bars->isVisible(QStringLiteral("miESaveQDDE")));
    EXPECT_FALSE(bars->isVisible(QStringLiteral("miECreat_FXB")));
    // Closed after each showing, so that no menu is still open when the next signal is sent.
    bars->popup(QStringLiteral("Popmenu"))->close();

    frmEdit* b = openUnitWork({.name = QStringLiteral("安装工程")});
    b->setTab(frmEdit::MeasureTab);
    // The measure sheet shows the menu as the bill/norm sheet last set it.
    emit b->gridView(EditorGrid::Measures)->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(bars->isVisible(QStringLiteral("miEQF")));
    bars->popup(QStringLiteral("Popmenu"))->close();
    b->setTab(frmEdit::SubItemTab);
    emit b->gridView(EditorGrid::SubItems)->customContextMenuRequested(QPoint(5, 5));
    EXPECT_FALSE(bars->isVisible(QStringLiteral("miEQF")));
    EXPECT_TRUE(bars->isVisible(QStringLiteral("miESaveQDDE")));
    EXPECT_TRUE(bars->isVisible(QStringLiteral("miECreat_QDHJB")));
    bars->popup(QStringLiteral("Popmenu"))->close();
}

// The first click finds no page and must open nothing. After the file is written, the second must
// hand over exactly one URL.
TEST_F(TabToolsWindowTest, TheMeasureRatePageOpensOnlyWhenItIsThere)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::MeasureTab);
    // Collects the URLs to be opened and has to live through both clicks, because the first check
    // relies on its list being empty.
    sys::RecordingUrlOpener opened;
    click(w, frmEdit::MeasureTab, QStringLiteral("CSFind"));
    EXPECT_TRUE(opened.urls().isEmpty());

    const QString page = path(QStringLiteral("SysFile/HelpSM/措施费率.htm"));
    writeFile(page, QByteArray("<html></html>"));
    click(w, frmEdit::MeasureTab, QStringLiteral("CSFind"));
    ASSERT_EQ(opened.urls().size(), 1);
    // Canonical paths are compared because the same file can be reached under different spellings,
    // for instance through a link to the test folder.
    EXPECT_EQ(QFileInfo(opened.urls().first().toLocalFile()).canonicalFilePath(), QFileInfo(page).canonicalFilePath());
}

// The tool is enabled because its window is registered, and the unit work is in bill mode with
// main system 1. Triggering it must still show nothing, so the command has to check the system for
// itself.
TEST_F(TabToolsWindowTest, TheRebarAdjustmentIsForTheSecondNormSystemOnly)
{
    registerWindows({editor::ToolWindows::Rebar});
    frmEdit* w = openUnitWork();  // main norm system 1
    w->setTab(frmEdit::SubItemTab);
    ui::CommandBars* bar = w->barEdit(frmEdit::SubItemTab);
    ASSERT_TRUE(bar->isEnabled(QStringLiteral("FBGJ")));
    bar->action(QStringLiteral("FBGJ"))->trigger();
    EXPECT_TRUE(shown.isEmpty());
}

// The tool belongs to norm mode: it shows there when the unit work's main norm system is coded 2
// (whatever place that system has in the table: here none at all), and opens the rebar dialog;
// with code 1 it stays hidden, and a hidden tool cannot be clicked. The code is the unit work's
// own: the information page sets it whenever that tab is left.
TEST_F(TabToolsWindowTest, TheRebarAdjustmentFollowsTheMainSystemsCodeNotItsPlace)
{
    // Registered for both codes, so a disabled tool under code 1 cannot be put down to a missing
    // window.
    registerWindows({editor::ToolWindows::Rebar});
    for (long code : {1L, 2L}) {
        // Adds the code to any failure message of this round, since both rounds run through the
        // same lines.
        SCOPED_TRACE(code);
        shown.clear();
        UnitWorkSetup setup;
        setup.mode = kNormPricing;
        setup.normSystem = code;
        setup.name = QStringLiteral("定额%1").arg(code);
        frmEdit* w = openUnitWork(setup);
        w->setTab(frmEdit::SubItemTab);
        // Leaving the information tab sets the main system again. Asserting that it still matches
        // the setup makes sure the visibility check below is about the intended code.
        ASSERT_EQ(w->slotRecord().MainSystem(), code);
        ui::CommandBars* bar = w->barEdit(frmEdit::SubItemTab);
        EXPECT_EQ(bar->isVisible(QStringLiteral("FBGJ")), code == 2);
        if (code == 2) {
            click(w, frmEdit::SubItemTab, QStringLiteral("FBGJ"));
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown.first().name, editor::ToolWindows::Rebar);
        } else {
            EXPECT_FALSE(bar->action(QStringLiteral("FBGJ"))->isEnabled());
        }
    }
}

// The page is deleted before the click, so the file loaded at the end must have been written by
// the tool. It has to hold the name typed into the grid, which no tab switch or save had written
// out.
TEST_F(TabToolsWindowTest, TheSettlementAdjustmentWritesTheMaterialsPageFirst)
{
    registerWindows({editor::ToolWindows::SettlementAdjustment});
    frmEdit* w = openUnitWork();
    grid::GridModel& cj = *w->vsfEdit(EditorGrid::Materials);
    if (cj.rows() < 2)
        cj.setRows(2);
    // Columns count from 0, so the grid needs Name + 1 of them before the Name column can take a
    // text.
    if (cj.cols() <= CJGridColumns::Name)
        cj.setCols(CJGridColumns::Name + 1);
    cj.setText(1, CJGridColumns::Name, QStringLiteral("钢筋"));
    const QString page = QDir(w->slotRecord().WorkFolder).filePath(UnitWorkFiles::CJ);
    QFile::remove(page);
    click(w, frmEdit::MaterialsTab, QStringLiteral("CJJSTZ"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().name, editor::ToolWindows::SettlementAdjustment);
    grid::GridModel saved;
    ASSERT_TRUE(grid::GridFile::load(page, saved));
    EXPECT_EQ(saved.text(1, CJGridColumns::Name), QStringLiteral("钢筋"));
}

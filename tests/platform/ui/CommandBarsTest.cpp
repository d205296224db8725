/*
 * Builds bars from plain band definitions, then drives the resulting Qt actions and widgets and
 * checks what CommandBars reports back. One fixture puts the bands of mainWindowBands() on a
 * QMainWindow and logs toolClick into a list; the other puts a small tool bar on a bare QWidget. A
 * tool is addressed by its key, or by band and key where it stands in two bands and the copies may
 * differ. Most commands are fired with QAction::trigger, which needs nothing on screen, so a
 * window is shown just where real visibility matters.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "platform/ui/CommandBars.h"

using namespace ui;

namespace {

// One toolClick as the fixture saw it. The band is no argument of the signal; it is read from
// clickedBand() while the signal is being delivered.
struct Click {
    QString key, caption, tag, band;
};

QString s(const char* text) { return QString::fromUtf8(text); }

// A main window's bars, shaped as the program's: a menu bar opening popups, a tool bar with a
// split button, docked bands with child bands, a status band and a context menu. Some tools
// stand in two bands, and a drop-down band is named before it is made.
QList<BandDef> mainWindowBands()
{
    // Kept apart from the list below because the loop extends it. The shortcut of miFOpen is given
    // here and not on its copy in barMain.
    QList<ToolDef> fileTools{
        {.key = s("miFOpen"), .caption = s("打开(&O)"), .tag = s("open"), .shortcut = s("Ctrl+O")},
        {.key = s("miFFile"), .caption = s("原文件")},
        {.key = s("miFFileOrder1"), .caption = s("排序文件")},
        {.kind = ToolKind::Separator},
    };
    // Four hidden places for recent files, miFMru1 to miFMru4, with the captions "1" to "4" until
    // a test gives them paths.
    for (int i = 1; i <= 4; ++i)
        fileTools.append({.key = QStringLiteral("miFMru%1").arg(i), .caption = QString::number(i), .visible = false});

    // The tests lean on details of this list. miFOpen stands in barMain and popFile with different
    // captions, miEAdd in barMain and Popmenu. miEZFTH has a sub-band but is not of kind Menu,
    // which makes it a split button. barBill comes before barDE, which decides the child band that
    // is current at first.
    return {
        {.name = s("menuMain"), .kind = BandKind::MenuBar,
         .tools = {{.key = s("mnuFile"), .caption = s("文件(&F)"), .kind = ToolKind::Menu, .subBand = s("popFile")}}},
        {.name = s("barMain"), .kind = BandKind::ToolBar, .caption = s("常用"),
         .tools = {{.key = s("miFOpen"), .caption = s("打开"), .tag = s("open")},
                   {.kind = ToolKind::Separator},
                   {.key = s("miEZFTH"), .caption = s("替换"), .subBand = s("popTH")},
                   {.key = s("miEAdd"), .caption = s("添加"), .tag = s("7")}}},
        {.name = s("popTH"), .kind = BandKind::Popup,
         .tools = {{.key = s("miEZFTH1"), .caption = s("不带上标格式")}, {.key = s("miEZFTH2"), .caption = s("带上标格式")}}},
        {.name = s("popFile"), .kind = BandKind::Popup, .caption = s("文件"), .tools = fileTools},
        {.name = s("Popmenu"), .kind = BandKind::Popup,
         .tools = {{.key = s("miEAdd"), .caption = s("添加"), .tag = s("7")},
                   {.key = s("miECreatBJB"), .caption = s("生成特殊报表"), .kind = ToolKind::Menu, .subBand = s("popCreatBB")}}},
        {.name = s("popCreatBB"), .kind = BandKind::Popup, .tools = {{.key = s("miECreat_FXB"), .caption = s("分析表")}}},
        {.name = s("barLeft"), .kind = BandKind::Docked, .caption = s("向导"), .dock = DockArea::Left},
        {.name = s("barBill"), .kind = BandKind::Docked, .caption = s("清单"),
         .tools = {{.key = s("frmBill"), .kind = ToolKind::Control}}, .parentBand = s("barLeft")},
        {.name = s("barDE"), .kind = BandKind::Docked, .caption = s("定额"),
         .tools = {{.key = s("frmDE"), .kind = ToolKind::Control}}, .parentBand = s("barLeft")},
        {.name = s("barBottom"), .kind = BandKind::Docked, .caption = s("信息"),
         .tools = {{.key = s("frmBillinfo"), .kind = ToolKind::Control}}, .dock = DockArea::Bottom},
        {.name = s("barStatus"), .kind = BandKind::Status,
         .tools = {{.key = s("miStatusUnit"), .caption = s("定额单位"), .kind = ToolKind::Label},
                   {.key = s("miStatusP"), .kind = ToolKind::Control}}},
    };
}

class CommandBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bars = new CommandBars(&window);
        bars->build(mainWindowBands());
        // clickedBand() has to be read inside the slot, because it is empty again once the click
        // is over.
        QObject::connect(bars, &CommandBars::toolClick, [this](const QString& k, const QString& c, const QString& t) {
            clicks.append({k, c, t, bars->clickedBand()});
        });
    }

    QMainWindow window;
    CommandBars* bars = nullptr;
    QList<Click> clicks;
};

}  // namespace

TEST_F(CommandBarsTest, EveryClickArrivesAsOneSignalWithKeyCaptionAndTag)
{
    // Both copies of miFOpen send the same key and tag, but each sends its own caption: "打开" from
    // the tool bar, "打开(&O)" from the menu.
    bars->action(s("barMain"), s("miFOpen"))->trigger();
    bars->action(s("popFile"), s("miFOpen"))->trigger();
    bars->action(s("Popmenu"), s("miEAdd"))->trigger();

    ASSERT_EQ(clicks.size(), 3);
    EXPECT_EQ(clicks[0].key, s("miFOpen"));
    EXPECT_EQ(clicks[0].caption, s("打开"));
    EXPECT_EQ(clicks[0].tag, s("open"));
    EXPECT_EQ(clicks[0].band, s("barMain"));
    EXPECT_EQ(clicks[1].caption, s("打开(&O)"));
    EXPECT_EQ(clicks[1].band, s("popFile"));
    EXPECT_EQ(clicks[2].key, s("miEAdd"));
    EXPECT_EQ(clicks[2].tag, s("7"));
    // Outside a click there is no clicked band, so code that runs later has to have kept the name
    // itself.
    EXPECT_TRUE(bars->clickedBand().isEmpty());
}

TEST_F(CommandBarsTest, ADisabledToolSendsNothing)
{
    ASSERT_TRUE(bars->setEnabled(s("miEAdd"), false));  // every copy
    // QAction ignores trigger() while it is explicitly disabled, so each copy's own action must
    // have been switched off, not just a stored flag.
    bars->action(s("barMain"), s("miEAdd"))->trigger();
    bars->action(s("Popmenu"), s("miEAdd"))->trigger();
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_FALSE(bars->isEnabled(s("miEAdd")));

    // One band's copy only.
    ASSERT_TRUE(bars->setEnabled(s("Popmenu"), s("miEAdd"), true));
    EXPECT_FALSE(bars->isEnabled(s("barMain"), s("miEAdd")));
    EXPECT_TRUE(bars->isEnabled(s("Popmenu"), s("miEAdd")));
    bars->action(s("barMain"), s("miEAdd"))->trigger();
    bars->action(s("Popmenu"), s("miEAdd"))->trigger();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0].band, s("Popmenu"));
}

TEST_F(CommandBarsTest, AClickDoesNotFlipTheCheckMarkTheProgramSetsIt)
{
    ASSERT_TRUE(bars->setChecked(s("miFFile"), true));
    QAction* a = bars->action(s("miFFile"));
    EXPECT_TRUE(a->isChecked());
    // A checkable QAction flips its own mark when triggered. The stored state and the action are
    // both compared afterwards, since either could drift from the other.
    a->trigger();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_TRUE(bars->isChecked(s("miFFile")));
    EXPECT_TRUE(a->isChecked());

    // The same from the other side: a tool that was never checked must not gain a mark by being
    // clicked.
    bars->action(s("miFFileOrder1"))->trigger();
    EXPECT_FALSE(bars->isChecked(s("miFFileOrder1")));
    EXPECT_FALSE(bars->action(s("miFFileOrder1"))->isChecked());

    bars->setChecked(s("miFFile"), false);
    EXPECT_FALSE(a->isChecked());
}

TEST_F(CommandBarsTest, BandsArePlacedOnTheMainWindow)
{
    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->text(), s("文件(&F)"));
    // The menu bar entry opens the very menu object that popup() returns, so later changes to the
    // popFile band show up there.
    EXPECT_EQ(menus[0]->menu(), bars->popup(s("popFile")));

    auto* toolBar = qobject_cast<QToolBar*>(bars->bandWidget(s("barMain")));
    ASSERT_NE(toolBar, nullptr);
    // barMain names no dock area in its definition, and the top is where it goes.
    EXPECT_EQ(window.toolBarArea(toolBar), Qt::TopToolBarArea);

    auto* left = qobject_cast<QDockWidget*>(bars->bandWidget(s("barLeft")));
    auto* bottom = qobject_cast<QDockWidget*>(bars->bandWidget(s("barBottom")));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(window.dockWidgetArea(left), Qt::LeftDockWidgetArea);
    EXPECT_EQ(window.dockWidgetArea(bottom), Qt::BottomDockWidgetArea);
    EXPECT_EQ(left->windowTitle(), s("向导"));

    EXPECT_EQ(bars->bandWidget(s("barStatus")), window.statusBar());
    const QList<QLabel*> labels = window.statusBar()->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels[0]->text(), s("定额单位"));
    // labels was collected before this call, so reading labels[0] again shows that the existing
    // pane is changed in place and not replaced by a new one.
    ASSERT_TRUE(bars->setCaption(s("miStatusUnit"), s("基本单位")));
    EXPECT_EQ(labels[0]->text(), s("基本单位"));
}

// A passing message of the status bar (the hint of the tool under the pointer) hides its panes
// until it goes; a pane's caption changed meanwhile never paints over the message.
TEST_F(CommandBarsTest, AStatusPaneChangedUnderAPassingMessageStaysHiddenUntilItGoes)
{
    // QWidget::isVisible is true only when the ancestors are shown too, so the window has to be on
    // screen for the checks below.
    window.show();
    QApplication::processEvents();
    QStatusBar* status = window.statusBar();
    QLabel* pane = status->findChild<QLabel*>();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->isVisible());
    status->showMessage(s("/项目/土建.ZQWJ"));
    QApplication::processEvents();
    ASSERT_FALSE(pane->isVisible());
    // Both calls refresh the pane while the message is up. The new caption must be stored at once,
    // but neither call may make the pane visible.
    ASSERT_TRUE(bars->setCaption(s("miStatusUnit"), s("基本单位")));
    ASSERT_TRUE(bars->setEnabled(s("miStatusUnit"), true));
    EXPECT_FALSE(pane->isVisible()) << "the pane paints over the message";
    EXPECT_EQ(pane->text(), s("基本单位"));
    status->clearMessage();
    QApplication::processEvents();
    EXPECT_TRUE(pane->isVisible()) << "the pane did not come back";

    // A pane the program hid stays hidden after the message, and shows again when asked.
    ASSERT_TRUE(bars->setVisible(s("miStatusUnit"), false));
    status->showMessage(s("提示"));
    status->clearMessage();
    QApplication::processEvents();
    EXPECT_FALSE(pane->isVisible());
    status->showMessage(s("提示"));
    // Asked for under a message, the pane is only marked as wanted. It appears when clearMessage()
    // ends the message.
    ASSERT_TRUE(bars->setVisible(s("miStatusUnit"), true));
    EXPECT_FALSE(pane->isVisible());
    status->clearMessage();
    QApplication::processEvents();
    EXPECT_TRUE(pane->isVisible());
}

TEST_F(CommandBarsTest, DropDownsHangUnderTheirTools)
{
    auto* toolBar = qobject_cast<QToolBar*>(bars->bandWidget(s("barMain")));
    // widgetForAction gives the button the tool bar made for this action, which is where the popup
    // mode is set.
    auto* split = qobject_cast<QToolButton*>(toolBar->widgetForAction(bars->action(s("miEZFTH"))));
    ASSERT_NE(split, nullptr);
    // MenuButtonPopup splits the button: the main part triggers the action and the arrow part
    // opens the menu.
    EXPECT_EQ(split->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(bars->action(s("miEZFTH"))->menu(), bars->popup(s("popTH")));
    // The button part is a command of its own.
    bars->action(s("miEZFTH"))->trigger();
    bars->action(s("miEZFTH2"))->trigger();
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0].key, s("miEZFTH"));
    EXPECT_EQ(clicks[1].key, s("miEZFTH2"));
    // A submenu of a popup band.
    EXPECT_EQ(bars->action(s("Popmenu"), s("miECreatBJB"))->menu(), bars->popup(s("popCreatBB")));
}

TEST_F(CommandBarsTest, TheShortcutGoesOnOneCopyAndWorksWithoutTheMenuOnScreen)
{
    // Qt treats a shortcut shared by two actions of one window as ambiguous and triggers neither,
    // so the copy in barMain must stay without one.
    EXPECT_EQ(bars->action(s("popFile"), s("miFOpen"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_TRUE(bars->action(s("barMain"), s("miFOpen"))->shortcut().isEmpty());
    // A shortcut is live through the widgets its action is added to. Adding it to the window
    // itself keeps Ctrl+O working while the menu is closed.
    EXPECT_TRUE(window.actions().contains(bars->action(s("popFile"), s("miFOpen"))));
}

TEST_F(CommandBarsTest, RecentFileToolsAreRebuiltByCaptionAndVisibility)
{
    const QStringList recent{s("/项目/甲.ZQWJ"), s("/项目/乙.ZDWJ")};
    // Two paths for four places: i = 1 and 2 get a caption and are shown, 3 and 4 are hidden and
    // keep their old captions.
    for (int i = 1; i <= 4; ++i) {
        const QString key = QStringLiteral("miFMru%1").arg(i);
        if (i <= recent.size())
            bars->setCaption(key, recent[i - 1]);
        bars->setVisible(key, i <= recent.size());
    }
    QStringList shown;
    for (QAction* a : bars->popup(s("popFile"))->actions())
        if (a->isVisible() && a->objectName().startsWith(s("miFMru")))
            shown << a->text();
    EXPECT_EQ(shown, recent);

    // The click carries the caption of the moment, the path and not the "2" it was built with, so
    // a handler can tell which file was meant.
    bars->action(s("miFMru2"))->trigger();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0].caption, s("/项目/乙.ZDWJ"));
}

TEST_F(CommandBarsTest, ABandsToolsCanBeReplacedWhileTheProgramRuns)
{
    ASSERT_TRUE(bars->clearBand(s("popTH")));
    EXPECT_TRUE(bars->toolKeys(s("popTH")).isEmpty());
    // miEZFTH1 stood in this band alone, so clearing the band must also take it out of the lookup
    // by key.
    EXPECT_FALSE(bars->hasTool(s("miEZFTH1")));
    // Adds Part_1 to Part_3 with the ids 1101 to 1103, which is why Part_2 is expected to have
    // 1102.
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(bars->addTool(s("popTH"), {.key = QStringLiteral("Part_%1").arg(n),
                                               .caption = QStringLiteral("%1. 章节").arg(n), .id = 1100 + n}));
    EXPECT_EQ(bars->toolKeys(s("popTH")), (QStringList{s("Part_1"), s("Part_2"), s("Part_3")}));
    EXPECT_EQ(bars->tool(s("Part_2")).id, 1102);
    // Counting the menu's actions shows that the two earlier entries are really gone and not
    // merely hidden.
    EXPECT_EQ(bars->popup(s("popTH"))->actions().size(), 3);

    bars->action(s("Part_3"))->trigger();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0].caption, s("3. 章节"));

    ASSERT_TRUE(bars->removeTool(s("popTH"), s("Part_1")));
    EXPECT_EQ(bars->popup(s("popTH"))->actions().size(), 2);
    // The key is no longer in the band, so a second removal has nothing to do and says so.
    EXPECT_FALSE(bars->removeTool(s("popTH"), s("Part_1")));
}

TEST_F(CommandBarsTest, ACommandMayRebuildTheBandOfItsOwnTool)
{
    // Connected after the fixture's slot and therefore called after it, so the click is logged
    // first. clearBand then removes the tool whose action is still in the middle of trigger(), and
    // that action has to survive until the signal has returned.
    QObject::connect(bars, &CommandBars::toolClick, [this](const QString& key) {
        if (key == s("miEZFTH1")) {
            bars->clearBand(s("popTH"));
            bars->addTool(s("popTH"), {.key = s("again"), .caption = s("再来")});
        }
    });
    bars->action(s("miEZFTH1"))->trigger();
    // Carries out the pending deleteLater calls now, since no event loop runs here to do it.
    // Anything still using the removed action would show up after this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bars->toolKeys(s("popTH")), QStringList{s("again")});
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0].caption, s("不带上标格式"));
}

TEST_F(CommandBarsTest, PopupBandsOpenAtThePointerWithTheirOwnToolStates)
{
    // Hiding the context menu's copy must leave the tool bar's copy alone, as the two share just
    // the key.
    ASSERT_TRUE(bars->setVisible(s("Popmenu"), s("miEAdd"), false));
    EXPECT_FALSE(bars->action(s("Popmenu"), s("miEAdd"))->isVisible());
    EXPECT_TRUE(bars->action(s("barMain"), s("miEAdd"))->isVisible());

    // The call returns while the menu is still open. If it waited for a choice, the test would
    // stop here.
    ASSERT_TRUE(bars->popupMenu(s("Popmenu")));
    EXPECT_TRUE(bars->popup(s("Popmenu"))->isVisible());
    EXPECT_TRUE(bars->isBandVisible(s("Popmenu")));
    bars->popup(s("Popmenu"))->hide();
    // barMain exists but is a tool bar, so it is refused in the same way as a name that is not
    // known at all.
    EXPECT_FALSE(bars->popupMenu(s("barMain")));
    EXPECT_FALSE(bars->popupMenu(s("nothing")));
}

TEST_F(CommandBarsTest, DockedBandsHostWidgetsAndSwitchChildBands)
{
    // Made without a parent. While the widget is in the band it lies inside the band's widget;
    // taken out, it belongs to the caller again.
    auto* info = new QLabel(s("信息窗"));
    ASSERT_TRUE(bars->setToolWidget(s("frmBillinfo"), info));
    EXPECT_EQ(bars->toolWidget(s("frmBillinfo")), info);
    EXPECT_TRUE(bars->bandWidget(s("barBottom"))->isAncestorOf(info));

    // Taken out again: hidden and given back, not deleted.
    ASSERT_TRUE(bars->setToolWidget(s("frmBillinfo"), nullptr));
    EXPECT_EQ(info->parent(), nullptr);
    EXPECT_TRUE(info->isHidden());
    // With no parent left, nothing else would delete the label.
    delete info;
    EXPECT_EQ(bars->toolWidget(s("frmBillinfo")), nullptr);

    auto* guide = new QLabel(s("定额向导"));
    ASSERT_TRUE(bars->setToolWidget(s("frmDE"), guide));
    EXPECT_TRUE(bars->bandWidget(s("barLeft"))->isAncestorOf(guide));
    // The first child band in the definitions is current, and putting a widget into barDE does not
    // switch to it.
    EXPECT_EQ(bars->currentChildBand(s("barLeft")), s("barBill"));
    ASSERT_TRUE(bars->setCurrentChildBand(s("barLeft"), s("barDE")));
    EXPECT_EQ(bars->currentChildBand(s("barLeft")), s("barDE"));
    // barBottom is a band but no child of barLeft, so the choice is refused.
    EXPECT_FALSE(bars->setCurrentChildBand(s("barLeft"), s("barBottom")));

    // Hiding a child band must not hide its parent, which is checked last. The window is never
    // shown in this test, so isBandVisible tells whether a band is meant to be visible, unlike
    // QWidget::isVisible.
    ASSERT_TRUE(bars->setBandVisible(s("barBill"), false));
    EXPECT_FALSE(bars->isBandVisible(s("barBill")));
    ASSERT_TRUE(bars->setBandVisible(s("barBottom"), false));
    EXPECT_FALSE(bars->isBandVisible(s("barBottom")));
    EXPECT_TRUE(bars->isBandVisible(s("barLeft")));
}

// A floating band that starts hidden is made floating without being shown: no window of its own
// is made for it, then taken away again, while the main window is built.
TEST(CommandBarsFloating, AHiddenFloatingBandGetsNoWindowUntilItIsShown)
{
    QMainWindow window;
    auto* bars = new CommandBars(&window);
    // Two floating bands that differ in their starting state: FindDE is hidden, while FindShown
    // leaves visible at its default.
    bars->build({{.name = s("FindDE"), .kind = BandKind::Docked, .caption = s("定额查询"),
                  .tools = {{.key = s("FindDEWin"), .kind = ToolKind::Control}},
                  .dock = DockArea::Floating, .visible = false},
                 {.name = s("FindShown"), .kind = BandKind::Docked, .caption = s("查询"),
                  .dock = DockArea::Floating}});
    auto* hidden = qobject_cast<QDockWidget*>(bars->bandWidget(s("FindDE")));
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->isFloating());
    EXPECT_FALSE(bars->isBandVisible(s("FindDE")));
    // Qt sets this attribute once a widget's window has been created, so it reveals a window that
    // was made and hidden again, which isVisible() alone would miss.
    EXPECT_FALSE(hidden->testAttribute(Qt::WA_WState_Created));

    // Showing the main window must bring up FindShown with it but leave FindDE hidden.
    window.show();
    EXPECT_FALSE(hidden->isVisible());
    auto* shown = qobject_cast<QDockWidget*>(bars->bandWidget(s("FindShown")));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isFloating());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isWindow());

    // The band is already floating, so showing it is enough to give it a window of its own.
    ASSERT_TRUE(bars->setBandVisible(s("FindDE"), true));
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_TRUE(hidden->isWindow());
}

TEST_F(CommandBarsTest, ClosingADockedBandIsReported)
{
    QStringList closed;
    QObject::connect(bars, &CommandBars::bandClosed, [&closed](const QString& band) { closed << band; });
    // The window is shown first, so that close() acts on a dock that is on screen, as it would be
    // for a user.
    window.show();
    bars->bandWidget(s("barBottom"))->close();
    bars->setBandVisible(s("barLeft"), false);  // hiding from the program is no close by the user
    // One name in the list covers both halves: the closed band is reported once, and the band
    // hidden by setBandVisible is not reported.
    EXPECT_EQ(closed, QStringList{s("barBottom")});
    EXPECT_FALSE(bars->isBandVisible(s("barBottom")));
}

TEST_F(CommandBarsTest, TheStatusPaneHostsAProgressBarAndGivesItBack)
{
    // A plain label stands in for the progress bar, since setToolWidget takes an ordinary widget.
    // A Control tool in the status band goes through the same call as one in a docked band.
    auto* progress = new QLabel(s("进度"));
    ASSERT_TRUE(bars->setToolWidget(s("miStatusP"), progress));
    EXPECT_TRUE(window.statusBar()->isAncestorOf(progress));
    ASSERT_TRUE(bars->setToolWidget(s("miStatusP"), nullptr));
    EXPECT_FALSE(window.statusBar()->isAncestorOf(progress));
    // Passing nullptr gave the widget back, so it is the test's to delete.
    delete progress;
}

TEST_F(CommandBarsTest, UnknownBandsAndKeysChangeNothing)
{
    EXPECT_FALSE(bars->setEnabled(s("nothing"), false));
    // miFFile exists in popFile. The overload with a band must not fall back to another band's
    // copy, which the next check confirms.
    EXPECT_FALSE(bars->setEnabled(s("barMain"), s("miFFile"), false));  // not in that band
    EXPECT_TRUE(bars->isEnabled(s("miFFile")));
    EXPECT_FALSE(bars->setCaption(s("nothing"), s("x")));
    EXPECT_FALSE(bars->addTool(s("nothing"), {.key = s("x")}));
    // Questions about an unknown key get a neutral answer: false, a tool with an empty key, or a
    // null action.
    EXPECT_FALSE(bars->isEnabled(s("nothing")));
    EXPECT_FALSE(bars->isVisible(s("nothing")));
    EXPECT_TRUE(bars->tool(s("nothing")).key.isEmpty());
    EXPECT_EQ(bars->action(s("nothing")), nullptr);
    EXPECT_FALSE(bars->setToolWidget(s("miFOpen"), nullptr));  // not a Control tool
    EXPECT_FALSE(bars->hasBand(s("nothing")));
    EXPECT_TRUE(bars->hasTool(s("barMain"), s("miEAdd")));
}

// A bar on a window that is no main window: a tool bar with a text box and a list, placed by
// the window itself.
class ToolBarOnAPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The page is no QMainWindow, so there is no menu bar, status bar or dock area to put
        // bands in.
        bars = new CommandBars(&page);
        bars->build({{.name = s("ToolBar"), .kind = BandKind::ToolBar,
                      .tools = {{.key = s("Search"), .caption = s("查找"), .hint = s("关键字查找工程")},
                                {.key = s("SearchText"), .kind = ToolKind::TextBox},
                                {.key = s("FYZY"), .caption = s("专业"), .kind = ToolKind::ComboList},
                                {.key = s("PM"), .caption = s("项目"), .kind = ToolKind::Menu, .subBand = s("popPM")}}},
                     {.name = s("popPM"), .kind = BandKind::Popup,
                      .tools = {{.key = s("RefreshCode"), .caption = s("清单项目排码")}}}});
    }
    QWidget page;
    CommandBars* bars = nullptr;
};

TEST_F(ToolBarOnAPage, TheToolBarIsTheHostsToPlace)
{
    auto* bar = qobject_cast<QToolBar*>(bars->bandWidget(s("ToolBar")));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), &page);
    // The hint becomes the tool tip and wins over the caption "查找".
    EXPECT_EQ(bars->action(s("Search"))->toolTip(), s("关键字查找工程"));
    auto* menuButton = qobject_cast<QToolButton*>(bar->widgetForAction(bars->action(s("PM"))));
    ASSERT_NE(menuButton, nullptr);
    // A tool of kind Menu has no command part here: a press anywhere on the button opens the menu,
    // unlike the split button made from a plain tool with a sub-band.
    EXPECT_EQ(menuButton->popupMode(), QToolButton::InstantPopup);
}

TEST_F(ToolBarOnAPage, ATextBoxReportsItsKeysAndKeepsItsText)
{
    QList<int> keys;
    QObject::connect(bars, &CommandBars::toolKeyPress, [&keys](const QString& key, int qtKey) {
        if (key == s("SearchText"))
            keys << qtKey;
    });
    QLineEdit* box = page.findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    // The key code and the text differ on purpose: the signal has to report Key_A, while the box
    // has to receive "甲".
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, s("甲"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent straight to the box, so the page needs neither to be shown nor to have the focus.
    QCoreApplication::sendEvent(box, &typed);
    QCoreApplication::sendEvent(box, &enter);
    EXPECT_EQ(keys, (QList<int>{Qt::Key_A, Qt::Key_Return}));
    // The key was reported without being swallowed, so its text still reached the box. Return was
    // reported too but adds no text.
    EXPECT_EQ(bars->text(s("SearchText")), s("甲"));

    bars->setText(s("SearchText"), s("工程"));
    EXPECT_EQ(box->text(), s("工程"));
}

TEST_F(ToolBarOnAPage, AListToolReportsTheUsersChoiceOnly)
{
    QList<int> chosen;
    QObject::connect(bars, &CommandBars::listChanged, [&chosen](const QString& key, int index) {
        if (key == s("FYZY"))
            chosen << index;
    });
    ASSERT_TRUE(bars->addListItem(s("FYZY"), s("建筑费用"), 3));
    ASSERT_TRUE(bars->addListItem(s("FYZY"), s("安装费用"), 5));
    EXPECT_EQ(bars->listCount(s("FYZY")), 2);
    // A choice made by the program must not come back as listChanged, or a handler that sets the
    // index could set itself off.
    ASSERT_TRUE(bars->setListIndex(s("FYZY"), 1));
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(bars->listIndex(s("FYZY")), 1);
    // The data is the number given with the item: index 1 is the second item, which was added with
    // 5.
    EXPECT_EQ(bars->listItemData(s("FYZY"), 1).toInt(), 5);
    EXPECT_EQ(bars->text(s("FYZY")), s("安装费用"));
    // Two items have the indexes 0 and 1, so 2 is out of range and is refused.
    EXPECT_FALSE(bars->setListIndex(s("FYZY"), 2));

    QComboBox* list = page.findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    // QComboBox emits activated for a choice by the user and not for a change by code. Emitting it
    // by hand plays the user's part without opening the list.
    emit list->activated(0);
    EXPECT_EQ(chosen, QList<int>{0});

    ASSERT_TRUE(bars->clearList(s("FYZY")));
    EXPECT_EQ(bars->listCount(s("FYZY")), 0);
    // An empty list has no current item, which QComboBox expresses as -1.
    EXPECT_EQ(bars->listIndex(s("FYZY")), -1);
    EXPECT_FALSE(bars->addListItem(s("Search"), s("x")));  // not a list
}

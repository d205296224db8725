// Several unit works open at once, reached with the keys: the 窗口 menu lists them, Ctrl+F6 goes
// to the next one, each window shown brings its guides, item pane and current row back; a second
// start's command line waits while a dialog has the user's typing.
#include "ProjectRoad.h"

#include "common/ModalRoad.h"

#include "app/MainMaterialGuide.h"
#include "app/ProjectManagerSeam.h"
#include "app/WindowCatalog.h"
#include "editor/iteminfo/frmEdit_info.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/frmEdit.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "projects/ProjectManager.h"
#include "projects/frmNewTree.h"
#include "storage/InfoRows.h"
#include "storage/PrjWindowInfo.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

namespace {

class WindowSwitchRoadTest : public road::ProjectRoad {
protected:
    void SetUp() override
    {
        road::ProjectRoad::SetUp();
        // The guides and the item pane, as the program registers them.
        app::registerLookupWindows();
        app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_info"), [] { return new frmEdit_info; });
        app::setProjectManager({ProjectManager::Show, ProjectManager::CreatGCLFile, ProjectManager::Hide,
                                ProjectManager::Close});
        mainWindow().RefreshCommandStates();
    }

    // A key pressed where the keyboard is, as the user presses it.
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the keyboard";
        QTest::keyClick(target, k, mods);
        flushEvents();
    }

    // Text typed as keys, each to whatever has the keyboard then (the first opens the cell's editor).
    static void type(const QString& text)
    {
        for (const QChar ch : text) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QApplication::processEvents();
        }
    }

    frmEdit* front()
    {
        QMdiSubWindow* sub = mainWindow().mdiArea()->currentSubWindow();
        return sub ? qobject_cast<frmEdit*>(sub->widget()) : nullptr;
    }

    // The open windows the 窗口 menu lists, by caption, the checked one marked with "*".
    QStringList windowMenu()
    {
        QStringList listed;
        for (QAction* action : mainWindow().ABMain().popup(QStringLiteral("popWindow"))->actions()) {
            const QString text = action->text();
            if (action->isVisible() && (text.endsWith(QStringLiteral(".ZQWJ")) || text.endsWith(QStringLiteral(".ZDWJ"))))
                listed << (action->isChecked() ? QStringLiteral("*") : QString()) + text;
        }
        return listed;
    }

    // The guide band and the item pane both shown.
    ::testing::AssertionResult guidesShown()
    {
        const bool guides = mainWindow().ABMain().isBandVisible(QStringLiteral("barLeft"));
        const bool pane = mainWindow().ABMain().isBandVisible(QStringLiteral("barBottom"));
        if (guides && pane)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "guides " << guides << ", item pane " << pane;
    }

    QString rowPane() { return mainWindow().ABMain().caption(QStringLiteral("miStatusRow")); }

    // The sheet of the window in front given the keyboard, its cursor moved down with the keys.
    void downInSheet(frmEdit* editor, int presses)
    {
        grid::GridWidget* view = editor->gridView(EditorGrid::SubItems);
        view->setFocus();
        settle();
        for (int i = 0; i < presses; ++i)
            key(Qt::Key_Down);
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
};

TEST_F(WindowSwitchRoadTest, TheWindowMenuListsTheOpenWindowsAndCtrlF6GoesToTheNext)
{
    frmEdit* first = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(first, nullptr) << m_boxes->texts().join(u'|').toStdString();
    frmEdit* second = newUnitWork(QStringLiteral("二号楼"), QStringLiteral("土建"));
    ASSERT_NE(second, nullptr) << m_boxes->texts().join(u'|').toStdString();
    ASSERT_EQ(front(), second);
    EXPECT_TRUE(guidesShown());
    EXPECT_EQ(windowMenu(), (QStringList{QStringLiteral("一号楼/土建.ZQWJ"), QStringLiteral("*二号楼/土建.ZQWJ")}));
    QAction* next = mainWindow().ABMain().shortcutAction(QStringLiteral("miWNext"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->shortcut(), QKeySequence(QStringLiteral("Ctrl+F6")));

    // Ctrl+F6 from the sheet: the next window in the order they were opened, round again.
    testroad::activate(&mainWindow());
    second->gridView(EditorGrid::SubItems)->setFocus();
    settle();
    key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(front(), first);
    EXPECT_EQ(windowMenu(), (QStringList{QStringLiteral("*一号楼/土建.ZQWJ"), QStringLiteral("二号楼/土建.ZQWJ")}));
    EXPECT_TRUE(guidesShown());
    // The keys stay with the window come forward: Ctrl+F6 again goes on.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(first->isAncestorOf(QApplication::focusWidget())) << QApplication::focusWidget()->metaObject()->className();
    key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(front(), second);
    EXPECT_TRUE(guidesShown());

    // The menu's entry brings its window forward.
    for (QAction* action : mainWindow().ABMain().popup(QStringLiteral("popWindow"))->actions())
        if (action->text() == QStringLiteral("一号楼/土建.ZQWJ"))
            action->trigger();
    flushEvents();
    EXPECT_EQ(front(), first);

    // A window closed leaves the list.
    m_boxes->setDefaultAnswer(ui::Answer::No);
    mainWindow().mdiArea()->currentSubWindow()->close();
    flushEvents();
    EXPECT_EQ(windowMenu(), QStringList{QStringLiteral("*二号楼/土建.ZQWJ")});
}

// The current-row pane tells the row of the sheet shown: the other tabs show none, and the
// window switched to shows its own.
TEST_F(WindowSwitchRoadTest, TheCurrentRowPaneTellsTheRowOfTheSheetShown)
{
    frmEdit* first = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(first, nullptr) << m_boxes->texts().join(u'|').toStdString();
    frmEdit* second = newUnitWork(QStringLiteral("二号楼"), QStringLiteral("土建"));
    ASSERT_NE(second, nullptr) << m_boxes->texts().join(u'|').toStdString();
    testroad::activate(&mainWindow());

    downInSheet(second, 3);
    const int row = second->vsfEdit(EditorGrid::SubItems)->row();
    ASSERT_GT(row, 1);
    EXPECT_EQ(rowPane(), QStringLiteral("当前行：%1").arg(row));

    // Ctrl+Tab on to the tabs without a sheet of rows: the pane is empty there.
    bool leftTheSheets = false;
    for (int i = 0; i < 8 && !leftTheSheets; ++i) {
        key(Qt::Key_Tab, Qt::ControlModifier);
        leftTheSheets = second->Tab() != frmEdit::SubItemTab && second->Tab() != frmEdit::MeasureTab;
    }
    ASSERT_TRUE(leftTheSheets);
    EXPECT_EQ(rowPane(), QString()) << "tab " << second->Tab();

    // The other window, on its sub-item sheet: its own row.
    key(Qt::Key_F6, Qt::ControlModifier);
    ASSERT_EQ(front(), first);
    const int firstRow = first->vsfEdit(EditorGrid::SubItems)->row();
    EXPECT_EQ(rowPane(), firstRow >= 0 ? QStringLiteral("当前行：%1").arg(firstRow) : QString());
    EXPECT_NE(firstRow, row);
}

// A unit work handed over by a second start (the program behind the file manager): afterwards
// every window switched to, with the keys or the menu, shows its guides and its item pane.
TEST_F(WindowSwitchRoadTest, AfterAHandOverEveryWindowSwitchedToShowsItsGuidesAndItemPane)
{
    frmEdit* first = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(first, nullptr) << m_boxes->texts().join(u'|').toStdString();
    frmEdit* second = newUnitWork(QStringLiteral("二号楼"), QStringLiteral("土建"));
    ASSERT_NE(second, nullptr) << m_boxes->texts().join(u'|').toStdString();
    frmEdit* third = newUnitWork(QStringLiteral("三号楼"), QStringLiteral("土建"));
    ASSERT_NE(third, nullptr) << m_boxes->texts().join(u'|').toStdString();
    const QString handed = third->slotRecord().FilePath();
    m_boxes->setDefaultAnswer(ui::Answer::No);
    mainWindow().mdiArea()->currentSubWindow()->close();
    flushEvents();
    ASSERT_EQ(mainWindow().mdiArea()->subWindowList().size(), 2);

    // Another program has the keyboard when the file arrives.
    QWidget elsewhere;
    elsewhere.resize(300, 200);
    elsewhere.show();
    testroad::activate(&elsewhere);
    mainWindow().MDIForm_LinkExecute(QStringLiteral("MAX"));
    mainWindow().MDIForm_LinkExecute(QStringLiteral("CommandLine=") + handed);
    flushEvents();
    ASSERT_NE(front(), nullptr);
    EXPECT_EQ(front()->slotRecord().FilePath(), handed);
    // It opens on its information page, which has no guides; its sheet brings them.
    testroad::activate(&mainWindow());
    flushEvents();
    EXPECT_EQ(front()->Tab(), frmEdit::InfoTab);
    EXPECT_FALSE(mainWindow().ABMain().isBandVisible(QStringLiteral("barLeft")));
    front()->gridView(EditorGrid::Info)->setFocus();
    key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(front()->Tab(), frmEdit::SubItemTab);
    EXPECT_TRUE(guidesShown());

    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        key(Qt::Key_F6, Qt::ControlModifier);
        ASSERT_NE(front(), nullptr);
        EXPECT_TRUE(guidesShown()) << front()->slotRecord().FilePath().toStdString();
        EXPECT_TRUE(front()->parentWidget()->isMaximized());
    }
}

// 层叠 puts the guides away (the windows are not maximised); the window in front maximised
// again with its own button takes them back, and so does every window switched to after.
TEST_F(WindowSwitchRoadTest, AWindowMaximisedAgainAfterCascadingShowsItsGuidesAndItemPane)
{
    ASSERT_NE(newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建")), nullptr);
    ASSERT_NE(newUnitWork(QStringLiteral("二号楼"), QStringLiteral("土建")), nullptr);
    testroad::activate(&mainWindow());
    mainWindow().RunCommand(QStringLiteral("miWCascade"));
    flushEvents();
    EXPECT_FALSE(mainWindow().ABMain().isBandVisible(QStringLiteral("barLeft")));
    ASSERT_NE(front(), nullptr);
    front()->parentWidget()->showMaximized();
    flushEvents();
    EXPECT_TRUE(guidesShown());
    front()->gridView(EditorGrid::SubItems)->setFocus();
    for (int i = 0; i < 2; ++i) {
        key(Qt::Key_F6, Qt::ControlModifier);
        EXPECT_TRUE(front()->parentWidget()->isMaximized());
        EXPECT_TRUE(guidesShown()) << front()->slotRecord().FilePath().toStdString();
    }
}

// 新建 with values typed in when a second start hands over a file: the dialog and what was
// typed stay; the file opens once the dialog has gone.
TEST_F(WindowSwitchRoadTest, AHandOverWaitsWhileTheNewDialogHoldsTypedValues)
{
    frmEdit* made = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(made, nullptr) << m_boxes->texts().join(u'|').toStdString();
    const QString handed = made->slotRecord().FilePath();
    m_boxes->setDefaultAnswer(ui::Answer::No);
    mainWindow().mdiArea()->closeAllSubWindows();
    flushEvents();
    ASSERT_TRUE(mainWindow().mdiArea()->subWindowList().isEmpty());
    testroad::activate(&mainWindow());

    frmNewTree* tree = frmNewTree::instance();
    bool typed = false;
    bool stayed = false;
    QString kept;
    bool openedMeanwhile = true;
    testroad::whileModal([&] { mainWindow().RunCommand(QStringLiteral("miFNew")); },
                         [&](QWidget* modal) {
                             if (modal != tree || typed) {
                                 if (modal != tree)
                                     modal->close();
                                 return;
                             }
                             typed = true;
                             tree->vsfNewWidget()->setFocus();
                             tree->vsfNew().setCurrentCell(InfoRows::ProjectName, InfoColumns::Value);
                             QApplication::processEvents();
                             type(QStringLiteral("住宅小区"));
                             key(Qt::Key_Return);
                             // The second start's command line arrives.
                             mainWindow().MDIForm_LinkExecute(QStringLiteral("CommandLine=") + handed);
                             QTest::qWait(600);
                             stayed = tree->isVisible() && QApplication::activeModalWidget() == tree;
                             kept = tree->vsfNew().text(InfoRows::ProjectName, InfoColumns::Value);
                             openedMeanwhile = !mainWindow().mdiArea()->subWindowList().isEmpty();
                             tree->hide();
                         });
    ASSERT_TRUE(typed);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(kept, QStringLiteral("住宅小区"));
    EXPECT_FALSE(openedMeanwhile);
    // The dialog has gone: the file opens.
    QDeadlineTimer limit(5000);
    while (mainWindow().mdiArea()->subWindowList().isEmpty() && !limit.hasExpired())
        QTest::qWait(50);
    ASSERT_NE(front(), nullptr);
    EXPECT_EQ(front()->slotRecord().FilePath(), handed);
}

}  // namespace

// The windows of an estimator's day open at a size that shows their columns, in their place, and
// leave the main window's layout as they found it.
#include "EditorAppTest.h"

#include "analysis/checks/DataCheckWindows.h"
#include "app/AnalysisWindowCatalog.h"
#include "app/MDIfrmMain.h"
#include "app/MainBands.h"
#include "app/MainMaterialGuide.h"
#include "app/WindowCatalog.h"
#include "editor/iteminfo/NormEntryDialogs.h"
#include "editor/iteminfo/frmEdit_info.h"
#include "common/ModalRoad.h"
#include "common/WindowFit.h"
#include "editor/lookup/NormBrowser.h"
#include "editor/lookup/frmEditYS_FindDE.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/frmEdit.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/ProjectManager.h"
#include "projects/ProjectManagerContext.h"
#include "projects/frmNewTree.h"
#include "storage/PrjWindowInfo.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QDockWidget>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

namespace {

class WindowSizesRoadTest : public EditorAppTest {
protected:
    void SetUp() override
    {
        EditorAppTest::SetUp();
        // The windows these roads open, as the program registers them.
        app::registerLookupWindows();
        app::registerAnalysisWindows();
        app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_info"), [] { return new frmEdit_info; });
        app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_BS"), [] { return new frmEdit_BS; });
    }
    void TearDown() override
    {
        ProjectManager::Unload();
        EditorAppTest::TearDown();
    }

    // The main window at an ordinary screen's size with a new unit work open, maximised, on its
    // sub-item sheet.
    frmEdit* openNewUnitWork(MDIfrmMain& w, qint32 pricingMode = kBillPricing, QSize size = QSize(1280, 800))
    {
        w.resize(size);
        w.show();
        frmEdit* editor = makeNewUnitWork(w, pricingMode);
        ProjectManager::Unload();
        flushEvents();
        if (editor) {
            if (auto* frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget()))
                frame->showMaximized();
            editor->setTab(frmEdit::SubItemTab);
            flushEvents();
        }
        return editor;
    }

    // The norm browser's list, once the browser is docked in the main window.
    static grid::GridWidget* normList(MDIfrmMain& w)
    {
        auto* finder = w.findChild<frmEditYS_FindDE*>();
        return finder ? finder->findChild<grid::GridWidget*>(QStringLiteral("msgDM")) : nullptr;
    }

    // A click with the mouse on the tool's button of one of the editor's tab bars.
    static void clickTool(frmEdit& editor, int tab, const QString& key)
    {
        QAction* action = editor.barEdit(tab)->action(key);
        ASSERT_NE(action, nullptr) << key.toStdString();
        ASSERT_TRUE(action->isEnabled()) << key.toStdString();
        QToolButton* button = nullptr;
        for (QObject* o : action->associatedObjects())
            if (auto* b = qobject_cast<QToolButton*>(o); b && b->isVisible())
                button = b;
        // A tool beyond the bar's width is reached through the bar's extension menu.
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            action->trigger();
        flushEvents();
    }
};

// The list's fixed mark column is its row header: the view counts its columns after it.
QList<int> shown(std::initializer_list<int> gridColumns)
{
    QList<int> out;
    for (int c : gridColumns)
        out << c - 1;
    return out;
}

TEST_F(WindowSizesRoadTest, TheNormBrowserOpensDockedShowingCodeNameUnitAndPrice)
{
    namespace C = lookup::DMColumns;
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    frmEdit* editor = openNewUnitWork(w);
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();

    clickTool(*editor, frmEdit::SubItemTab, QStringLiteral("FBDE"));
    auto* dock = w.findChild<QDockWidget*>(QStringLiteral("FindDE"));
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_FALSE(dock->isFloating());
    EXPECT_EQ(w.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    grid::GridWidget* list = normList(w);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->model()->rowCount(), 1);
    EXPECT_TRUE(ColumnsFit(*list, shown({C::Code, C::Name, C::Unit, C::BasePrice})));
    // The name column has room for a name, not a sliver.
    EXPECT_GE(list->columnWidth(C::Name - 1), list->columnWidth(C::Code - 1));
    SaveScreenIfAsked(QStringLiteral("norm-browser"));

    // Closed and opened again: back at its place and size.
    dock->close();
    flushEvents();
    clickTool(*editor, frmEdit::SubItemTab, QStringLiteral("FBDE"));
    dock = w.findChild<QDockWidget*>(QStringLiteral("FindDE"));
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(dock->isFloating());
    list = normList(w);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(ColumnsFit(*list, shown({C::Code, C::Name, C::Unit, C::BasePrice})));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

// In norm mode the docked norm browser leaves the sheet its code, name, unit, quantity and price
// columns in view beside the guides, on a main window of an ordinary laptop's width, and takes
// no more of it than its own code to price columns need.
TEST_F(WindowSizesRoadTest, TheNormBrowserLeavesTheNormSheetItsQuantityAndPriceColumns)
{
    namespace C = lookup::DMColumns;
    namespace S = SheetColumns;
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    frmEdit* editor = openNewUnitWork(w, kNormPricing, QSize(1600, 900));
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    clickTool(*editor, frmEdit::SubItemTab, QStringLiteral("FBDE"));
    auto* dock = w.findChild<QDockWidget*>(QStringLiteral("FindDE"));
    ASSERT_NE(dock, nullptr);
    ASSERT_TRUE(dock->isVisible());
    flushEvents();
    grid::GridWidget* list = normList(w);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(ColumnsFit(*list, shown({C::Code, C::Name, C::Unit, C::BasePrice})));
    grid::GridWidget* sheet = editor->gridView(EditorGrid::SubItems);
    ASSERT_NE(sheet, nullptr);
    const grid::GridModel& g = *editor->vsfEdit(EditorGrid::SubItems);
    const int quantity = editor->slotRecord().UnitDisplay() == UnitDisplay::BaseUnits ? S::BaseQuantity : S::Quantity;
    QList<int> wanted;
    for (int col : {S::Code, S::Name, S::Unit, quantity, S::UnitPrice})
        wanted << col - g.fixedCols();
    EXPECT_TRUE(ColumnsFit(*sheet, wanted)) << "the dock is " << dock->width() << " of " << w.width() << " px";
    EXPECT_LE(dock->width(), w.width() / 3) << "the norm browser takes a third of the window or more";
    SaveScreenIfAsked(QStringLiteral("norm-browser-norm-mode"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

TEST_F(WindowSizesRoadTest, TheSelfCheckOpensOnTopInItsPlaceShowingItsColumnsAndLeavesTheBands)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    frmEdit* editor = openNewUnitWork(w);
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    const bool guides = w.ABMain().isBandVisible(QStringLiteral("barLeft"));
    const bool itemPane = w.ABMain().isBandVisible(QStringLiteral("barBottom"));
    EXPECT_TRUE(guides);

    // Every showing of the check window, and whether it was on top by then.
    struct ShowCounter : QObject {
        QList<bool> onTop;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmEdit_GCCheck"))
                onTop << static_cast<QWidget*>(o)->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            return false;
        }
    } shows;
    qApp->installEventFilter(&shows);
    EXPECT_EQ(w.RunCommand(QStringLiteral("miECheck")), MDIfrmMain::CommandResult::Done);
    flushEvents();
    qApp->removeEventFilter(&shows);
    // Shown once, already on top: never taken down and put back, which leaves it under its frame.
    EXPECT_EQ(shows.onTop, QList<bool>{true});
    auto* check = qobject_cast<frmEdit_GCCheck*>(app::WindowCatalog::loaded(QStringLiteral("frmEdit_GCCheck")));
    ASSERT_NE(check, nullptr);
    QPointer<frmEdit_GCCheck> guard(check);
    EXPECT_TRUE(check->isVisible());
    EXPECT_TRUE(check->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Shown once, on top from the start: never taken down and put back at its inside's place.
    EXPECT_TRUE(OnItsScreen(*check));
    EXPECT_TRUE(ColumnsFit(*check->vsfData));
    SaveScreenIfAsked(QStringLiteral("self-check"));

    // Closed with its 关闭: the editor's guide band and item pane are as they were.
    QTest::mouseClick(check->cmdClose, Qt::LeftButton);
    flushEvents();
    EXPECT_FALSE(guard);
    EXPECT_EQ(w.ABMain().isBandVisible(QStringLiteral("barLeft")), guides);
    EXPECT_EQ(w.ABMain().isBandVisible(QStringLiteral("barBottom")), itemPane);
    SaveScreenIfAsked(QStringLiteral("self-check-closed"));
}

// 重点项目排查 from the sub-item sheet's 筛选: its options, then the list of key items, wholly on
// the screen at a size that shows its columns, closed with its own button.
TEST_F(WindowSizesRoadTest, TheKeyItemsListOpensWhollyOnTheScreenShowingItsColumns)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    frmEdit* editor = openNewUnitWork(w);
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    // The main window near the bottom of the screen, as a user may have left it.
    if (const QScreen* screen = w.screen()) {
        const QRect area = screen->availableGeometry();
        w.move(area.left() + 20, area.bottom() - w.frameGeometry().height() / 2);
        flushEvents();
    }
    QString options;
    testroad::whileModal([&] { clickTool(*editor, frmEdit::SubItemTab, QStringLiteral("FBFindSJ")); },
                         [&](QWidget* modal) {
                             if (!options.isEmpty())
                                 return;
                             options = modal->objectName();
                             EXPECT_TRUE(WhollyOnItsScreen(*modal)) << "the options";
                             if (auto* sure = modal->findChild<QPushButton*>(); sure)
                                 for (QPushButton* b : modal->findChildren<QPushButton*>())
                                     if (b->text().startsWith(QStringLiteral("确定")))
                                         QTest::mouseClick(b, Qt::LeftButton);
                         });
    ASSERT_EQ(options, QStringLiteral("frmFindSJ"));
    flushEvents();
    QWidget* list = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == QLatin1String("frmFindSJShow"))
            list = top;
    ASSERT_NE(list, nullptr) << "the list did not open";
    QPointer<QWidget> guard(list);
    EXPECT_TRUE(WhollyOnItsScreen(*list));
    auto* grid = list->findChild<grid::GridWidget*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(ColumnsFitAsFarAsTheScreenAllows(*grid));
    SaveScreenIfAsked(QStringLiteral("key-items"));
    for (QPushButton* b : list->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("关闭"))
            QTest::mouseClick(b, Qt::LeftButton);
    flushEvents();
    EXPECT_FALSE(guard && guard->isVisible());
}

// A mix picked from the code's list with a double click, on a norm whose thickness the editor
// then asks for (厚度, as its quantity comes from the row above): the list is gone from behind the
// question, which leaves the sheet as it found it.
TEST_F(WindowSizesRoadTest, APickedMixListIsGoneFromBehindTheThicknessQuestion)
{
    namespace S = SheetColumns;
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    frmEdit* editor = openNewUnitWork(w, kNormPricing);
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    testroad::activate(&w);
    grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = editor->gridView(EditorGrid::SubItems);
    const auto keys = [](const QString& text) {
        for (const QChar ch : text) {
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
            flushEvents();
        }
    };
    // Row 1: a norm with its quantity, typed.
    view->setFocus();
    sheet.setCurrentCell(1, S::Code);
    flushEvents();
    keys(QStringLiteral("1-1-1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    flushEvents();
    keys(QStringLiteral("10"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    flushEvents();
    ASSERT_EQ(sheet.text(1, S::Code), QStringLiteral("1-1-1"));
    // Row 2: a norm with mixes to choose from: its list comes up.
    view->setFocus();
    sheet.setCurrentCell(2, S::Code);
    flushEvents();
    keys(QStringLiteral("11-1-1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    flushEvents();
    // The norm's own alternatives, or (as this norm has none) the list of all mixes.
    grid::GridWidget* mixes = nullptr;
    for (const char* name : {"vsfHS", "vsfAllMixMate"})
        if (auto* list = editor->findChild<grid::GridWidget*>(QLatin1String(name)); list && list->isVisible())
            mixes = list;
    ASSERT_NE(mixes, nullptr) << "no mix list";
    const QModelIndex second = mixes->tableModel()->indexOf(2, 1);
    const QPoint at = mixes->visualRect(second).center();
    QString asked;
    bool listShown = true;
    testroad::whileModal(
        [&] {
            QTest::mouseClick(mixes->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(mixes->viewport(), Qt::LeftButton, {}, at);
            flushEvents();
        },
        [&](QWidget* modal) {
            if (!asked.isEmpty())
                return;
            asked = modal->windowTitle();
            listShown = mixes->isVisible();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
    ASSERT_FALSE(asked.isEmpty()) << "no thickness question";
    EXPECT_FALSE(listShown) << "the mix list stands behind the question";
    EXPECT_FALSE(mixes->isVisible());
    EXPECT_TRUE(sheet.text(2, S::Code).startsWith(QStringLiteral("11-1-1"))) << sheet.text(2, S::Code).toStdString();
}

// Two unit works open on their sub-item sheets: switching between them with the window bar's
// buttons keeps the guide band and the item pane, so the tab bar stays where the mouse is.
TEST_F(WindowSizesRoadTest, SwitchingBetweenUnitWorksKeepsTheBandsAndTheTabBarInPlace)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    frmEdit* first = openNewUnitWork(w);
    ASSERT_NE(first, nullptr) << boxes.lastText().toStdString();
    frmEdit* second = newUnitWorkInEditor(w, kBillPricing, QStringLiteral("测试项目"), QStringLiteral("二号楼"), QStringLiteral("土建"));
    ASSERT_NE(second, nullptr) << boxes.lastText().toStdString();
    ProjectManager::Unload();
    second->setTab(frmEdit::SubItemTab);
    flushEvents();
    ASSERT_TRUE(w.ABMain().isBandVisible(QStringLiteral("barLeft")));
    ASSERT_TRUE(w.ABMain().isBandVisible(QStringLiteral("barBottom")));
    const QPoint tabBar = second->stEdit()->mapToGlobal(QPoint(0, 0));

    // The window bar's button of a unit work, pressed with the mouse.
    const auto pressButtonOf = [&w](frmEdit* editor) {
        const QString key = QString::number(app::kChildFormKeyBase + editor->property("Get_mFormTag").toInt());
        QAction* action = w.ABMain().action(QStringLiteral("ChildForm"), key);
        ASSERT_NE(action, nullptr) << key.toStdString();
        QToolButton* button = nullptr;
        for (QObject* o : action->associatedObjects())
            if (auto* b = qobject_cast<QToolButton*>(o); b && b->isVisible())
                button = b;
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        flushEvents();
    };
    for (int round = 0; round < 3; ++round) {
        for (frmEdit* editor : {first, second}) {
            SCOPED_TRACE(round);
            pressButtonOf(editor);
            EXPECT_EQ(qobject_cast<frmEdit*>(w.ActiveForm()), editor);
            EXPECT_EQ(editor->Tab(), int(frmEdit::SubItemTab));
            EXPECT_TRUE(w.ABMain().isBandVisible(QStringLiteral("barLeft"))) << "the guides went";
            EXPECT_TRUE(w.ABMain().isBandVisible(QStringLiteral("barBottom"))) << "the item pane went";
            EXPECT_EQ(editor->stEdit()->mapToGlobal(QPoint(0, 0)), tabBar) << "the tab bar moved";
        }
    }
    SaveScreenIfAsked(QStringLiteral("switched"));
}

}  // namespace

#include "WindowTestSupport.h"

#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

using namespace wintest;

namespace {

// Editors opened as the main window opens them: in an MDI area of a shown, active window.
class EditorInAreaTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        main.resize(1000, 700);
        area = new QMdiArea(&main);
        area->resize(main.size());
        main.show();
        main.activateWindow();
        QApplication::processEvents();
        modMDI::setEditorHost(area);
        editor::registerEditorWindow();
    }
    void TearDown() override
    {
        modMDI::setEditorHost(nullptr);
        modMDI::setEditorFactory(nullptr);
        WindowFixture::TearDown();
    }
    // Prepares the unit works, then opens each through the open-window code, in that order.
    QList<frmEdit*> open(const QList<UnitWorkSetup>& setups)
    {
        QList<int> prepared;
        for (const UnitWorkSetup& setup : setups)
            prepared << prepareUnitWork(setup);
        QList<frmEdit*> editors;
        for (int slot : prepared) {
            CurPrjInfo = PrjWindows[slot];
            PrjWindows[slot].SlotState = -1;  // the open-window code takes the free slot
            modMDI::OpenEditWindow();
            QApplication::processEvents();
            auto* w = qobject_cast<frmEdit*>(EditWindows.find(slot));
            EXPECT_NE(w, nullptr);
            windows << w;
            editors << w;
        }
        return editors;
    }
    void activate(frmEdit* w)
    {
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget() == w)
                area->setActiveSubWindow(sub);
        QApplication::processEvents();
    }
    static UnitWorkSetup named(const QString& name, const QString& region = QStringLiteral("JN"),
                               const QString& regionName = QStringLiteral("济南"))
    {
        UnitWorkSetup s;
        s.name = name;
        s.region = region;
        s.regionName = regionName;
        return s;
    }

    QWidget main;
    QMdiArea* area = nullptr;
};

TEST_F(EditorInAreaTest, TheGridOfTheShownTabHasTheKeyboardFocus)
{
    const QList<frmEdit*> editors = open({named(QStringLiteral("一号楼"))});
    frmEdit* w = editors.first();
    ASSERT_TRUE(main.isActiveWindow());
    // Straight after opening, typing goes into the information grid.
    EXPECT_EQ(QApplication::focusWidget(), w->gridView(EditorGrid::Info));
    EXPECT_TRUE(w->gridView(EditorGrid::Info)->currentIndex().isValid());

    w->setTab(frmEdit::SubItemTab);
    EXPECT_EQ(QApplication::focusWidget(), w->gridView(EditorGrid::SubItems));
    w->setTab(frmEdit::OtherItemsTab);
    EXPECT_EQ(QApplication::focusWidget(), w->gridView(EditorGrid::OtherItems));

    // Another unit work opened and this one activated again: its grid has the focus back.
    const QList<frmEdit*> second = open({named(QStringLiteral("二号楼"))});
    EXPECT_EQ(QApplication::focusWidget(), second.first()->gridView(EditorGrid::Info));
    activate(w);
    EXPECT_EQ(QApplication::focusWidget(), w->gridView(EditorGrid::OtherItems));
}

// The tabs are reached from the keyboard: Ctrl+PgDn and Ctrl+Tab go to the next tab shown,
// Ctrl+PgUp to the one before, Alt+<n> to the n-th tab shown; the keys act on the editor that has
// the focus, and never switch the window.
TEST_F(EditorInAreaTest, KeysSwitchTheTabsOfTheEditorThatHasTheFocus)
{
    UnitWorkSetup norm = named(QStringLiteral("二号楼"));
    norm.mode = kNormPricing;
    const QList<frmEdit*> editors = open({named(QStringLiteral("一号楼")), norm});
    frmEdit* bill = editors[0];
    frmEdit* normEditor = editors[1];
    activate(bill);
    bill->setTab(frmEdit::SubItemTab);
    const auto press = [](int key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        QApplication::processEvents();
    };
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int tab;  // the tab shown after it
    };
    for (const Step& s : {Step{Qt::Key_PageDown, Qt::ControlModifier, frmEdit::MeasureTab},
                          Step{Qt::Key_Tab, Qt::ControlModifier, frmEdit::OtherItemsTab},
                          Step{Qt::Key_PageUp, Qt::ControlModifier, frmEdit::MeasureTab},
                          Step{Qt::Key_2, Qt::AltModifier, frmEdit::SubItemTab},
                          Step{Qt::Key_4, Qt::AltModifier, frmEdit::OtherItemsTab},
                          Step{Qt::Key_9, Qt::AltModifier, frmEdit::OtherItemsTab}}) {
        press(s.key, s.modifiers);
        EXPECT_EQ(bill->Tab(), s.tab) << s.key;
        EXPECT_EQ(area->activeSubWindow()->widget(), bill) << "the window stays";
        EXPECT_EQ(QApplication::focusWidget(), bill->gridView(s.tab + 1)) << "typing goes on in the grid shown";
    }
    EXPECT_EQ(normEditor->Tab(), frmEdit::InfoTab) << "the other editor's tabs stay";

    // Norm mode hides the measures: the keys pass over them.
    activate(normEditor);
    normEditor->setTab(frmEdit::SubItemTab);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(normEditor->Tab(), frmEdit::OtherItemsTab);
    press(Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(normEditor->Tab(), frmEdit::OtherItemsTab);
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(normEditor->Tab(), frmEdit::SubItemTab);
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(normEditor->Tab(), frmEdit::InfoTab);
}

TEST_F(EditorInAreaTest, TheStatusBarShowsTheActiveUnitWork)
{
    ui::CommandBars* bars = makeMainBars();
    const QList<frmEdit*> editors =
        open({named(QStringLiteral("一号楼")), named(QStringLiteral("二号楼"), QStringLiteral("QD"), QStringLiteral("青岛"))});
    const QString first = QStringLiteral("名称:办公楼_主楼_一号楼  专业:建筑工程  定额:山东省建筑工程消耗量定额");
    const QString second = QStringLiteral("名称:办公楼_主楼_二号楼  专业:建筑工程  定额:山东省建筑工程消耗量定额");
    EXPECT_EQ(bars->caption(QStringLiteral("miStatusWork")), second);
    EXPECT_EQ(bars->caption(QStringLiteral("miStatusDQ")), QStringLiteral("地区:青岛"));

    activate(editors[0]);
    EXPECT_EQ(bars->caption(QStringLiteral("miStatusWork")), first);
    EXPECT_EQ(bars->caption(QStringLiteral("miStatusDQ")), QStringLiteral("地区:济南"));

    // Closing the active one shows the one that stays.
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() == editors[0])
            sub->close();
    QApplication::processEvents();
    EXPECT_EQ(bars->caption(QStringLiteral("miStatusWork")), second);
}

// ---- the information grid ----

class InfoGridEditingTest : public WindowFixture {};

TEST_F(InfoGridEditingTest, SectionRowsAreNotEditedAndEnterMovesToTheNextRowShown)
{
    frmEdit* w = openUnitWork();
    w->show();
    QApplication::processEvents();
    grid::GridWidget* view = w->gridView(EditorGrid::Info);
    grid::GridModel& info = *w->vsfEdit(EditorGrid::Info);
    int sections = 0;
    for (int row = 1; row < info.rows(); ++row) {
        if (info.outlineLevel(row) != 0)
            continue;
        ++sections;
        EXPECT_FALSE(view->tableModel()->requestEdit(row, InfoColumns::Value)) << row;
    }
    EXPECT_EQ(sections, 3);
    EXPECT_FALSE(view->editCell(1, InfoColumns::Value));
    EXPECT_TRUE(view->tableModel()->requestEdit(2, InfoColumns::Value));

    // An information file that carries the New tab's last pick list still has typed values.
    info.setColComboList(InfoColumns::Value, QStringLiteral("Ⅰ类|Ⅱ类|Ⅲ类"));
    // Enter takes the value and moves down, past the rows the grid does not show.
    const int from = 13;
    ASSERT_TRUE(info.isRowHidden(14));
    const int next = 15;
    ASSERT_TRUE(view->editCell(from, InfoColumns::Value));
    QLineEdit* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("12500.5"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    EXPECT_EQ(info.text(from, InfoColumns::Value), QStringLiteral("12500.5"));
    EXPECT_EQ(info.row(), next);
    EXPECT_EQ(info.col(), InfoColumns::Value);
}

}  // namespace

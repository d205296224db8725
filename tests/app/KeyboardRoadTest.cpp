// A day with the keyboard only, on the real program: opening a unit work from the project
// manager's 打开 tab leaves the keys with the editor, the menus show the keys of their commands
// and the keys run them.
#include "EditorAppTest.h"
#include "NewUnitWorkDriver.h"

#include "app/MDIfrmMain.h"
#include "app/MainMaterialGuide.h"
#include "app/ProjectManagerSeam.h"
#include "app/WindowCatalog.h"
#include "editor/dialogs/frmEdit_Find.h"
#include "editor/lookup/NormBrowser.h"
#include "editor/lookup/frmDeGuide.h"
#include "common/ModalRoad.h"
#include "editor/sheets/EntryCells.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/frmEdit.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/ProjectManager.h"
#include "projects/ProjectManagerContext.h"
#include "projects/frmNewTree.h"
#include "storage/PrjTreeColumns.h"

#include <QAction>
#include <QHash>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

class KeyboardRoadTest : public EditorAppTest {
protected:
    void SetUp() override
    {
        EditorAppTest::SetUp();
        app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_Find"), [] { return new frmEdit_Find; });
        app::registerLookupWindows();  // the guides of the left band
    }
    void TearDown() override
    {
        ProjectManager::Unload();
        EditorAppTest::TearDown();
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the keyboard";
        QTest::keyClick(target, k, mods);
        flushEvents();
    }
};

// A unit work saved and closed, then opened from 打开 with the keyboard (its row chosen, Enter):
// the editor has the keys at once, so Ctrl+Tab turns its pages without a click.
TEST_F(KeyboardRoadTest, AUnitWorkOpenedFromTheOpenTabTakesTheKeysAtOnce)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    w.resize(1280, 800);
    w.show();
    testroad::activate(&w);
    frmEdit* made = makeNewUnitWork(w, kBillPricing);
    ASSERT_NE(made, nullptr) << boxes.lastText().toStdString();
    ASSERT_TRUE(made->BakPro(true, false, true));
    w.mdiArea()->closeAllSubWindows();
    flushEvents();
    ASSERT_TRUE(w.mdiArea()->subWindowList().isEmpty());
    testroad::activate(&w);

    // 打开工程 shows the project manager, as the program connects it.
    app::setProjectManager({ProjectManager::Show, ProjectManager::CreatGCLFile, ProjectManager::Hide,
                            ProjectManager::Close});
    frmNewTree* tree = frmNewTree::instance();
    bool chosen = false;
    testroad::whileModal([&] { w.RunCommand(QStringLiteral("miFOpen")); },
                         [&](QWidget* modal) {
                             if (modal != tree || chosen)
                                 return;
                             chosen = true;
                             tree->RefreshAll();
                             for (int r = 1; r < tree->vsfOpen().rows(); ++r)
                                 if (tree->vsfOpen().text(r, PrjTreeColumns::Name) == QStringLiteral("土建"))
                                     tree->vsfOpen().setCurrentCell(r, 0);
                             flushEvents();
                             ASSERT_EQ(QApplication::focusWidget(), tree->vsfOpenWidget());
                             key(Qt::Key_Return);
                         });
    flushEvents();
    ASSERT_TRUE(chosen);
    auto* editor = qobject_cast<frmEdit*>(w.ActiveForm());
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr) << "the keyboard went nowhere";
    EXPECT_EQ(keys->window(), &w);
    EXPECT_TRUE(editor->isAncestorOf(keys)) << keys->metaObject()->className();
    const int before = editor->Tab();
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(editor->Tab(), before) << "Ctrl+Tab did not turn the page";
}

// The commands an estimator reaches for all day carry function keys, the menus show them, and
// the keys work while the sheet has the keyboard.
TEST_F(KeyboardRoadTest, TheMenusShowTheFunctionKeysOfTheirCommandsAndTheKeysRunThem)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    w.resize(1280, 800);
    w.show();
    testroad::activate(&w);
    const struct {
        const char* band;
        const char* key;
        const char* sequence;
    } keys[] = {{"popEdit", "miEFind", "F3"},   {"popEdit", "miECheck", "F8"}, {"popEdit", "miEAnalyz", "F9"},
                {"popView", "miVBill", "F11"},  {"popSystem", "miSCalc", "F12"}};
    for (const auto& k : keys) {
        QAction* action = w.ABMain().action(QString::fromLatin1(k.band), QString::fromLatin1(k.key));
        ASSERT_NE(action, nullptr) << k.key;
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(k.sequence))) << k.key;
    }
    // No two commands share a key.
    QHash<QString, QString> owners;
    for (QAction* action : w.findChildren<QAction*>()) {
        const QString sequence = action->shortcut().toString();
        if (sequence.isEmpty())
            continue;
        const QString owner = owners.value(sequence);
        EXPECT_TRUE(owner.isEmpty() || owner == action->objectName())
            << sequence.toStdString() << ": " << owner.toStdString() << ", " << action->objectName().toStdString();
        owners.insert(sequence, action->objectName());
    }

    frmEdit* editor = makeNewUnitWork(w, kBillPricing);
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    ProjectManager::Unload();
    testroad::activate(&w);
    editor->setTab(frmEdit::SubItemTab);
    flushEvents();
    editor->gridView(EditorGrid::SubItems)->setFocus();
    flushEvents();
    const bool guides = w.ABMain().isBandVisible(QStringLiteral("barLeft"));
    key(Qt::Key_F11);
    EXPECT_NE(w.ABMain().isBandVisible(QStringLiteral("barLeft")), guides) << "F11 did not show or hide the guides";
    editor->gridView(EditorGrid::SubItems)->setFocus();
    flushEvents();
    key(Qt::Key_F11);
    EXPECT_EQ(w.ABMain().isBandVisible(QStringLiteral("barLeft")), guides);

    // F3 from the sheet: the find window.
    editor->gridView(EditorGrid::SubItems)->setFocus();
    flushEvents();
    QString shown;  // the modal find window goes with its closing
    testroad::whileModal([&] { key(Qt::Key_F3); },
                         [&](QWidget* modal) {
                             shown = modal->objectName();
                             modal->close();
                         });
    EXPECT_EQ(shown, QStringLiteral("frmEdit_Find")) << "F3 opened no find window";
    flushEvents();
}

// A norm put into the norm-mode sheet with a double click in the 定额指引 leaves the keyboard
// with the sheet, as the bill guide does in bill mode: the quantity typed next goes into the new
// norm's row, and no later key enters another norm from the guide.
TEST_F(KeyboardRoadTest, ADoubleClickInTheNormGuideGivesTheKeyboardToTheSheet)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    w.resize(1280, 800);
    w.show();
    testroad::activate(&w);
    frmEdit* editor = makeNewUnitWork(w, kNormPricing);
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    ProjectManager::Unload();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget()))
        frame->showMaximized();
    editor->setTab(frmEdit::SubItemTab);
    flushEvents();
    testroad::activate(&w);
    auto* guide = w.findChild<frmDeGuide*>();
    ASSERT_NE(guide, nullptr) << "no norm guide docked";
    w.ABMain().setCurrentChildBand(QStringLiteral("barLeft"), QStringLiteral("barDE"));
    flushEvents();
    grid::GridWidget* list = guide->listView();
    ASSERT_TRUE(list->isVisible());
    int normRow = -1;
    for (int r = 1; r < guide->list().rows() && normRow < 0; ++r)
        if (!guide->list().text(r, lookup::DMColumns::Code).isEmpty() && !list->isRowHidden(r - 1))
            normRow = r;
    ASSERT_GT(normRow, 0) << "the guide lists no norm";
    const QString code = guide->list().text(normRow, lookup::DMColumns::Code);
    const QModelIndex cell = list->tableModel()->indexOf(normRow, lookup::DMColumns::Code);
    list->scrollTo(cell);
    flushEvents();
    const QPoint at = list->visualRect(cell).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    flushEvents();

    grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    int entered = -1;
    for (int r = 1; r < sheet.rows(); ++r)
        if (sheet.text(r, SheetColumns::Code) == code)
            entered = r;
    ASSERT_GT(entered, 0) << "the norm " << code.toStdString() << " did not reach the sheet";
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(editor->isAncestorOf(keys)) << "the keyboard stayed in " << keys->metaObject()->className() << " "
                                            << keys->objectName().toStdString();
    EXPECT_FALSE(guide->isAncestorOf(keys));
    // The quantity typed at once is the new norm's.
    key(Qt::Key_1);
    key(Qt::Key_2);
    key(Qt::Key_Return);
    EXPECT_EQ(editor::cells::number(sheet, entered, SheetColumns::BaseQuantity), 12.0)
        << sheet.text(entered, SheetColumns::BaseQuantity).toStdString();
    int count = 0;
    for (int r = 1; r < sheet.rows(); ++r)
        count += sheet.text(r, SheetColumns::Code) == code ? 1 : 0;
    EXPECT_EQ(count, 1) << "a later key entered the guide's norm again";

    // The next double click puts its norm below, the first stays.
    int nextRow = -1;
    for (int r = normRow + 1; r < guide->list().rows() && nextRow < 0; ++r)
        if (!guide->list().text(r, lookup::DMColumns::Code).isEmpty() && !list->isRowHidden(r - 1))
            nextRow = r;
    ASSERT_GT(nextRow, 0);
    const QString second = guide->list().text(nextRow, lookup::DMColumns::Code);
    const QModelIndex secondCell = list->tableModel()->indexOf(nextRow, lookup::DMColumns::Code);
    list->scrollTo(secondCell);
    flushEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(secondCell).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(secondCell).center());
    flushEvents();
    EXPECT_EQ(sheet.text(entered, SheetColumns::Code), code);
    bool below = false;
    for (int r = entered + 1; r < sheet.rows(); ++r)
        below = below || sheet.text(r, SheetColumns::Code) == second;
    QStringList codes;
    for (int r = 1; r < sheet.rows() && r < 8; ++r)
        codes << sheet.text(r, SheetColumns::Code);
    EXPECT_TRUE(below) << second.toStdString() << " is not below " << code.toStdString() << ": "
                       << codes.join(QLatin1Char('|')).toStdString();
}

}  // namespace

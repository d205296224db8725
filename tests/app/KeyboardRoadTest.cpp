// A day with the keyboard only, on the real program: opening a unit work from the project
// manager's 打开 tab leaves the keys with the editor, the menus show the keys of their commands
// and the keys run them.
#include "EditorAppTest.h"
#include "NewUnitWorkDriver.h"

#include "app/MDIfrmMain.h"
#include "app/ProjectManagerSeam.h"
#include "app/WindowCatalog.h"
#include "editor/dialogs/frmEdit_Find.h"
#include "common/ModalRoad.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/frmEdit.h"
#include "platform/grid/GridModel.h"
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
#include <QTest>

namespace {

class KeyboardRoadTest : public EditorAppTest {
protected:
    void SetUp() override
    {
        EditorAppTest::SetUp();
        app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_Find"), [] { return new frmEdit_Find; });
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

}  // namespace

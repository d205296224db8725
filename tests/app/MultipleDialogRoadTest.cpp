// 倍数换算 from the keyboard in the running program: a norm-mode unit work made in the project
// manager, 11-2-1 typed with its mortar, its quantity typed; the real dialog comes up modally, a
// timer types the thickness and presses Enter twice, on to 确定 and on it; the step norm is in and the
// keyboard is back on the sheet.
#include "EditorAppTest.h"
#include "NewUnitWorkDriver.h"

#include "app/MDIfrmMain.h"
#include "app/WindowCatalog.h"
#include "editor/entry/CodeEntry.h"
#include "editor/iteminfo/NormEntryDialogs.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/frmEdit.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/ProjectManager.h"
#include "projects/ProjectManagerContext.h"
#include "projects/frmNewTree.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

namespace C = SheetColumns;

class MultipleDialogRoadTest : public EditorAppTest {
protected:
    void SetUp() override
    {
        EditorAppTest::SetUp();
        // As the program's start registers it.
        app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_BS"), [] { return new frmEdit_BS; });
    }
    void TearDown() override
    {
        app::WindowCatalog::unload(QStringLiteral("frmEdit_BS"));
        app::WindowCatalog::unregisterWindow(QStringLiteral("frmEdit_BS"));
        ProjectManager::Unload();
        EditorAppTest::TearDown();
    }
    frmEdit* makeNewUnitWork(MDIfrmMain& w)
    {
        return newUnitWorkInEditor(w, kNormPricing, QStringLiteral("倍数项目"), QString(), QStringLiteral("地面"));
    }
    static void typeHere(const QString& text)
    {
        for (const QChar ch : text) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClicks(target, QString(ch));
            flushEvents();
        }
    }
    static void key(Qt::Key k)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, k);
        flushEvents();
    }
    static bool inside(const QWidget* outer, const QWidget* w) { return w && (w == outer || outer->isAncestorOf(w)); }
};

TEST_F(MultipleDialogRoadTest, EnterOnOkPressesItAndTheKeyboardIsTheSheetsAgain)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    w.show();
    w.activateWindow();
    frmEdit* editor = makeNewUnitWork(w);
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    editor->setTab(frmEdit::SubItemTab);
    flushEvents();
    grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = editor->gridView(EditorGrid::SubItems);
    const int row = sheet.fixedRows();
    sheet.setCurrentCell(row, C::Code);
    view->setFocus();
    flushEvents();
    typeHere(QStringLiteral("11-2-1"));
    key(Qt::Key_Return);
    if (editor->parts().codeEditor().codeEntry()->lastOutcome() == editor::EntryOutcome::ChooseConversion)
        key(Qt::Key_Return);  // the norm's own mortar
    ASSERT_EQ(sheet.text(row, C::Code).left(6), QStringLiteral("11-2-1")) << boxes.lastText().toStdString();

    // The real dialog, closed from the keyboard by a timer: the thickness, then Enter.
    QStringList seen, others;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<frmEdit_BS*>(modal);
        if (!dialog) {
            // Another offer after a norm (associated norms and the like): declined.
            if (auto* other = qobject_cast<QDialog*>(modal); other && other->isVisible()) {
                others << other->objectName();
                other->reject();
            }
            return;
        }
        if (!dialog->isVisible() || !seen.isEmpty())
            return;
        seen << dialog->windowTitle();
        dialog->txtBase->setFocus();
        dialog->txtBase->selectAll();
        QTest::keyClicks(dialog->txtBase, QStringLiteral("25"));
        QTest::keyClick(dialog->txtBase, Qt::Key_Return);  // on to 确定
        seen << (dialog->focusWidget() == static_cast<QWidget*>(dialog->cmdSure) ? QStringLiteral("on 确定") : QStringLiteral("elsewhere"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        QTimer::singleShot(2000, dialog, [dialog] { dialog->reject(); });  // Enter did not close it
    });
    timer.start();
    sheet.setCurrentCell(row, C::Quantity);
    view->setFocus();
    flushEvents();
    typeHere(QStringLiteral("10"));
    key(Qt::Key_Return);
    flushEvents();
    timer.stop();

    ASSERT_EQ(seen.size(), 2) << "the dialog came up";
    EXPECT_EQ(seen.at(1), QStringLiteral("on 确定"));
    EXPECT_TRUE(sheet.text(row + 1, C::Code).startsWith(QStringLiteral("11-2-2")))
        << "Enter pressed 确定: " << sheet.text(row + 1, C::Code).toStdString();
    EXPECT_TRUE(inside(editor, QApplication::focusWidget()))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("none"));

}

}  // namespace

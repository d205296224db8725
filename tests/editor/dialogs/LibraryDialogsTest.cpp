/*
 * Exercises the library dialogs without a user: message boxes and file choices go to recorders,
 * and each library lives in a temporary folder that stands for the user's data. The tests follow a
 * library from loading through marking to the file written on closing, and check that a failing
 * step is told once and leaves the data alone. The last test drives the equipment grid's cell
 * editor with real key events and checks that the text is stored and the cursor moves on.
 */
#include "editor/dialogs/DialogTools.h"
#include "editor/dialogs/OtherItemsLibrary.h"
#include "editor/dialogs/frmEdit_BC.h"
#include "editor/dialogs/frmEdit_QT.h"
#include "editor/dialogs/frmEdit_SB.h"
#include "common/TestFiles.h"
#include "foundation/AppError.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// No test hands the two recorders to a dialog; they take effect by existing, so they must live as
// long as the dialogs do. As fixture members they outlive the dialogs, which are locals of the
// test bodies, and so they also catch a box raised by a dialog's destructor.
class LibraryDialogsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
};

}  // namespace

TEST_F(LibraryDialogsTest, AFailingToolStepIsToldWithItsDescription)
{
    bool after = false;
    // runTold ends the exception here: the step stops at the throw, and the error's description
    // becomes the text of one box. An exception that got out would fail the test before the checks
    // below.
    dialogs::runTold([&] {
        throw AppError(75, QStringLiteral("frmEdit_SB"), QStringLiteral("路径/文件访问错误"));
        after = true;
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("路径/文件访问错误"));
    EXPECT_EQ(boxes.requests().last().caption, QStringLiteral("墨凡套价营改增版"));
}

TEST_F(LibraryDialogsTest, AnUnwritableLibraryIsToldOnceWhenTheDialogClosesAndIsDestroyed)
{
    // The user-data "folder" is a file: nothing can be written under it.
    const QString notAFolder = dir.filePath(QStringLiteral("UserData"));
    testfiles::writeFile(notAFolder, "a file");
    {
        frmEdit_QT dialog(nullptr, nullptr, notAFolder);
        // The library is due to be written on closing, and the dialog is destroyed right after.
        // Two boxes for two dialogs prove that the destructor does not report the same failure
        // again. The second dialog takes the reject() path instead of close().
        dialog.close();
    }
    {
        frmEdit_BC dialog(nullptr, nullptr, notAFolder);
        dialog.reject();
    }
    ASSERT_EQ(boxes.requests().size(), 2);
    EXPECT_TRUE(boxes.texts().at(0).contains(QStringLiteral("UserQT"))) << boxes.texts().at(0).toStdString();
    EXPECT_TRUE(boxes.texts().at(1).contains(QStringLiteral("UserBC")));
    EXPECT_EQ(testfiles::readFile(notAFolder), QByteArray("a file"));
}

TEST_F(LibraryDialogsTest, ACancelledLoadChangesNothingAndAFileThatIsNoGridLeavesThePane)
{
    frmEdit_QT dialog(nullptr, nullptr, dir.path());
    const grid::GridModel before = dialog.library();
    // No answer is queued, which the recorder treats as a cancelled file choice. The copy taken
    // before lets the whole grid be compared, not just some cells.
    dialog.runTool(QStringLiteral("GetIn"));  // cancelled
    EXPECT_TRUE(dialog.library() == before);
    testfiles::writeFile(dir.filePath(QStringLiteral("杂项.txt")), "not a grid");
    files.queueAnswer(dir.filePath(QStringLiteral("杂项.txt")));
    dialog.runTool(QStringLiteral("GetIn"));
    EXPECT_TRUE(dialog.library() == before);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("杂项.txt")));
    // Marking all, then closing, keeps the marks in the file.
    dialog.runTool(QStringLiteral("TagRow"));
    dialog.close();
    grid::GridModel written;
    ASSERT_TRUE(grid::GridFile::load(dir.filePath(QStringLiteral("UserQT")), written));
    EXPECT_EQ(written.text(3, dialogs::QTKColumns::Mark), QStringLiteral("1"));
}

TEST_F(LibraryDialogsTest, TheSupplementaryDialogShowsItsLibraryOnDemandAndTakesARowFromIt)
{
    frmEdit_BC dialog(nullptr, nullptr, dir.path());
    // isHidden() tells whether the button itself was hidden. isVisible() would be false for any
    // child here, because the dialog is never shown.
    EXPECT_FALSE(dialog.libraryShown());
    EXPECT_TRUE(dialog.cmdPutQT->isHidden());
    dialog.cmdFind_Click();
    EXPECT_TRUE(dialog.libraryShown());
    EXPECT_EQ(dialog.cmdFind->text(), QStringLiteral("关闭补充库"));
    dialog.library().setText(2, 2, QStringLiteral("[饰]木门"));
    dialog.library().setText(2, 5, QStringLiteral("300.00"));
    // The library's current row decides which item is taken; it lands in row 1 of the new items.
    dialog.library().setCurrentCell(2, 2);
    dialog.takeFromLibrary();
    EXPECT_EQ(dialog.newItems().text(1, 2), QStringLiteral("[饰]木门"));
    EXPECT_EQ(dialog.newItems().text(1, 5), QStringLiteral("300.00"));
    dialog.cmdFind_Click();
    EXPECT_FALSE(dialog.libraryShown());
    EXPECT_EQ(dialog.cmdFind->text(), QStringLiteral("查询补充库"));
    dialog.stBC->setCurrentIndex(1);
    EXPECT_FALSE(dialog.cmdPutQT->isHidden());
}

#include "editor/materials/EquipmentPage.h"
#include "platform/grid/GridWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

TEST_F(LibraryDialogsTest, EnterInACellWithAListMovesOnLikeAnyOther)
{
    frmEdit_SB dialog(nullptr, nullptr, dir.path());
    dialog.show();
    QApplication::processEvents();
    grid::GridModel& p = dialog.page();
    p.setColComboList(materials::SBColumns::Unit, QStringLiteral("|台|个|"));
    p.setCurrentCell(2, materials::SBColumns::Unit);
    ASSERT_TRUE(dialog.vsfSB->editCell(2, materials::SBColumns::Unit));
    // The editor's work may be queued in the event loop, so a few rounds are run before looking
    // for the combo box, and again after each key.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    auto* combo = dialog.vsfSB->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    // lineEdit() is null for a combo box that cannot be edited, so this also checks that free text
    // is accepted: "套" is not in the column's list.
    QLineEdit* line = combo->lineEdit();
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("套"));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(line, &down);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(p.text(2, materials::SBColumns::Unit), QStringLiteral("套"));
    EXPECT_EQ(p.row(), 2);
    EXPECT_EQ(p.col(), materials::SBColumns::Quantity);

    // On a screen the list itself has the keyboard and sees Enter first.
    p.setCurrentCell(3, materials::SBColumns::Unit);
    ASSERT_TRUE(dialog.vsfSB->editCell(3, materials::SBColumns::Unit));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // The combo box is looked up anew, since the first pointer belongs to an edit that has ended.
    combo = dialog.vsfSB->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->setEditText(QStringLiteral("台"));
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(combo, &again);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(p.text(3, materials::SBColumns::Unit), QStringLiteral("台"));
    EXPECT_EQ(p.row(), 3);
    EXPECT_EQ(p.col(), materials::SBColumns::Quantity);
    dialog.close();
}

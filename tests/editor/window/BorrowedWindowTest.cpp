// The editor window's first activation without the quantity import, and the conversion dialog
// deriving a norm-mode unit work from the window's pages.
#include "WindowTestSupport.h"

#include "editor/dialogs/frmEdit_ChangeKind.h"
#include "editor/window/BorrowedNormsPart.h"
#include "platform/ui/RecordingResponder.h"

#include <QFile>
#include <QRadioButton>

namespace {

using namespace wintest;

class BorrowedWindowTest : public WindowFixture {};

TEST_F(BorrowedWindowTest, UnitWorkFromAQuantityFileSaysItsQuantitiesWereNotImportedAndItsTabsWork)
{
    const QString file = path(QStringLiteral("工程.bs"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two bytes are enough here: the test needs the file to exist, not to hold quantities.
        f.write("bs");
    }
    frmEdit* w = openUnitWork();
    // Leaving the information tab for the first time uses this value up: the switch below shows
    // one box and leaves the string empty.
    w->setGet_msInProInfo(QStringLiteral("1#") + file);
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::SubItemTab);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("未导入")));
    EXPECT_TRUE(w->Get_msInProInfo().isEmpty());
    EXPECT_EQ(w->Tab(), frmEdit::SubItemTab);
    EXPECT_GE(w->vsfEdit(EditorGrid::SubItems)->rows(), 50);  // the tab was prepared

    // Once only: back on the information tab and out again says nothing more.
    boxes.clear();
    w->setTab(frmEdit::InfoTab);
    // The first switch emptied the value, so a path is put back, this time with "0#" in front.
    // Leaving the information tab again must stay silent although a path is present.
    w->setGet_msInProInfo(QStringLiteral("0#") + file);
    w->setTab(frmEdit::OtherItemsTab);
    EXPECT_TRUE(boxes.requests().isEmpty());
    EXPECT_EQ(w->Tab(), frmEdit::OtherItemsTab);
}

TEST_F(BorrowedWindowTest, ConversionDialogByDefaultClassifiesByBillItemAndOpensTheCopy)
{
    QStringList opened;
    applyEnvironment([&opened](editor::Environment& env) {
        // Stands in for opening the unit work: it notes the path and returns 0, so the test sees
        // which file would be opened. The list is captured by reference and has to outlive the
        // calls.
        env.openPro = [&opened](const QString& p) {
            opened << p;
            return 0;
        };
    });
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    w->vsfEdit(EditorGrid::SubItems)->setText(1, SheetColumns::Name, QStringLiteral("写入的行"));
    // The conversion works from the written pages, so the edit has to leave the grid first.
    // Switching tabs does that.
    w->setTab(frmEdit::OtherItemsTab);  // the pages are written

    frmEdit_ChangeKind dialog;
    dialog.setEditor(&w->parts().borrowedNorms());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("计价模式转换设置"));
    EXPECT_TRUE(dialog.optQD->isChecked());
    ui::RecordingResponder boxes;
    // The handler is called directly and the dialog is never shown, so its result can be read as
    // soon as the call returns.
    dialog.cmdSure_Click();
    // The folder and file names below the first folder have to agree with what openUnitWork() sets
    // up by default.
    const QString target = path(QStringLiteral("定额文件/办公楼/主楼/土建工程.ZDWJ"));
    EXPECT_EQ(opened, QStringList{target});
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace

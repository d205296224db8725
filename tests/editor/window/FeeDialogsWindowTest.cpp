// The fee dialogs from an editor window, offscreen: the fee templates from the sub-item bar, and
// the fee settings, user fee files, base-bound rows, building area and fee description from the
// fee tab's bar. Each dialog is filled in and closed by the test in place of the user.
#include "WindowTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>

#include "editor/commands/InfoGridEdits.h"
#include "editor/fees/BillFeeTemplate.h"
#include "editor/fees/BillFeeTemplateEditor.h"
#include "editor/fees/FeeDialogRunner.h"
#include "editor/fees/FeeTab.h"
#include "editor/fees/frmEdit_BillFY.h"
#include "editor/fees/frmFYSet.h"
#include "editor/fees/frmManagerFY_Direction.h"
#include "editor/fees/frmOutPut_SelectFYClass.h"
#include "editor/fees/frmSelectUserFY.h"
#include "editor/window/FeeTabPart.h"
#include "platform/grid/GridWidget.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "startup/NormBase.h"

namespace {

using namespace wintest;
using namespace fees::FeeGridColumns;

// Drives the fee dialogs of an editor window without a user: each test installs a dialog runner, a
// callback that receives the dialog about to be shown, fills it in and returns its result. Clicks
// are emitted on the window's bars, and the outcome is read from the grids, the slot record and
// the files in the work folder. SetUp seeds the fee tables and redirects the program's system
// folder before a window is opened. TearDown undoes the two pieces of global state, the runner and
// the folder set.
class FeeDialogsWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        seedFeeTemplates();
        // Goes in after seedFeeTemplates and adds what the class tests rely on: with 构筑物 (code 2)
        // and III类 (code 3) chosen, they expect the 33 of the fl row to arrive as a rate of 33%.
        mainConn.executeScript(QStringLiteral(
            "INSERT INTO Billfy VALUES ('B1',1,'装饰人材机',0,'A','',0);"
            "INSERT INTO fl VALUES (1,2,3,1,33);"
            "CREATE TABLE FYK (Kind INTEGER, dwkind INTEGER, code INTEGER, Name TEXT);"
            "INSERT INTO FYK VALUES (1,1,1,'民用建筑');"
            "INSERT INTO FYK VALUES (1,1,2,'构筑物');"
            "INSERT INTO FYK VALUES (2,0,1,'I类');"
            "INSERT INTO FYK VALUES (2,0,2,'II类');"
            "INSERT INTO FYK VALUES (2,0,3,'III类');"));
        // These lists sit on a separate connection and differ from FYK on purpose of the checks:
        // the fee settings dialog finds work types, classes, a grade and locations here under ID 1
        // to 4, and 县城 is the second entry of ID 4.
        normSystemConn.executeScript(QStringLiteral(
            "CREATE TABLE fy_k (ID INTEGER, code INTEGER, Name TEXT);"
            "INSERT INTO fy_k VALUES (1,1,'民用建筑');"
            "INSERT INTO fy_k VALUES (1,2,'构筑物');"
            "INSERT INTO fy_k VALUES (2,1,'I类');"
            "INSERT INTO fy_k VALUES (2,2,'II类');"
            "INSERT INTO fy_k VALUES (3,1,'一级');"
            "INSERT INTO fy_k VALUES (4,1,'市区');"
            "INSERT INTO fy_k VALUES (4,2,'县城');"));
        // AppFolders is global, so the whole set is copied before SysFile is pointed into the
        // test's own folder, where the tests can place or leave out help files.
        savedFolders = modStart::AppFolders;
        modStart::AppFolders.SysFile = path(QStringLiteral("SysFile"));
    }
    void TearDown() override
    {
        // The runners capture locals of the test body by reference. Clearing the runner here keeps
        // a later dialog from calling into variables that no longer exist.
        fees::setDialogRunner({});
        modStart::AppFolders = savedFolders;
        WindowFixture::TearDown();
    }

    void click(frmEdit* w, int tab, const QString& key)
    {
        // Emits the signal directly, so the click arrives even when the tool is disabled. A test
        // can therefore check that the handler itself declines to act.
        emit w->barEdit(tab)->toolClick(key, QString(), QString());
    }
    QStringList column(frmEdit* w, int col)
    {
        QStringList out;
        const grid::GridModel& g = *w->vsfEdit(EditorGrid::Fees);
        for (int i = 1; i < g.rows(); ++i)
            out << g.text(i, col);
        return out;
    }

    modStart::AppFolderSet savedFolders;
};

TEST_F(FeeDialogsWindowTest, TheTemplatesOpenOnTheSpecialtyAndTheClassRepricesAndShowsInRow29)
{
    ui::CommandBars* mainBars = makeMainBars();
    frmEdit* w = openUnitWork();
    w->show();
    EXPECT_TRUE(w->barEdit(frmEdit::SubItemTab)->isEnabled(QStringLiteral("FBFY")));
    EXPECT_TRUE(w->parts().feeTabPart().feeToolCanRun(frmEdit::SubItemTab, QStringLiteral("FBFY")));

    int shown = 0;
    // One runner serves both dialogs and tells them apart by type. It is re-entered: SetupFY, run
    // inside the first branch, brings up the class dialog and comes back here before the next line
    // of that branch executes, which makes the final count 2.
    fees::setDialogRunner([&](QDialog& dialog) {
        ++shown;
        if (auto* editor = qobject_cast<frmEdit_BillFY*>(&dialog)) {
            EXPECT_EQ(editor->windowTitle(), QStringLiteral("费用设置"));
            fees::BillFeeTemplateEditor* model = editor->model();
            EXPECT_EQ(model->selectedRow(), 1);
            EXPECT_EQ(model->grid().text(2, Name), QStringLiteral("企业管理费"));
            // Column 0 of the specialty list marks the current row with -1 and the others with 0;
            // the mark moves from row 1 to row 2 further down.
            EXPECT_EQ(editor->specialtyList().text(1, 0), QStringLiteral("-1"));
            // A rate typed on the screen's grid follows the percentage rule.
            model->grid().setText(2, Rate, QStringLiteral("25"));
            // The text was set from code, so the signal that ends an edit is emitted by hand; its
            // handler is what turns 25 into 25%.
            emit editor->vsfFY()->afterEdit(2, Rate);
            EXPECT_EQ(model->grid().text(2, Rate), QStringLiteral("25%"));
            // The fee class: the dialog opens on the unit work's kinds; OK writes, saves, reprices.
            editor->ToolClick(QStringLiteral("SetupFY"));
            // The class chosen in the nested dialog has replaced the typed 25% with the seeded
            // 33%. Nothing is left unsaved, because accepting that dialog already wrote the
            // template.
            EXPECT_EQ(model->grid().text(2, Rate), QStringLiteral("33%"));
            EXPECT_FALSE(model->changed());
            // Another specialty: the one left is saved first.
            editor->specialtyRowChanged(2);
            EXPECT_EQ(model->grid().text(1, Name), QStringLiteral("装饰人材机"));
            EXPECT_EQ(editor->specialtyList().text(2, 0), QStringLiteral("-1"));
            EXPECT_EQ(editor->specialtyList().text(1, 0), QStringLiteral("0"));
            return int(QDialog::Accepted);
        }
        if (auto* cls = qobject_cast<frmOutPut_SelectFYClass*>(&dialog)) {
            EXPECT_EQ(cls->windowTitle(), QStringLiteral("取费信息"));
            EXPECT_EQ(cls->cboList(0)->count(), 2);
            EXPECT_EQ(cls->cboList(1)->currentText(), QStringLiteral("I类"));
            // Combo positions count from 0 while the codes count from 1: position 1 is 构筑物, code
            // 2, and position 2 is III类, code 3.
            cls->cboList(0)->setCurrentIndex(1);
            cls->cboList(1)->setCurrentIndex(2);
            cls->cmdSure->click();
            return int(QDialog::Accepted);
        }
        // ADD_FAILURE is used because the fatal ASSERT macros return void and cannot stand in a
        // lambda that returns a value.
        ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
        return int(QDialog::Rejected);
    });
    // Cleared first, so that the -1 found afterwards can only come from this click.
    w->slotRecord().NeedSave = 0;
    click(w, frmEdit::SubItemTab, QStringLiteral("FBFY"));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(w->slotRecord().NeedSave, -1);  // the saved templates go into the unit-work file
    // Read back from disk rather than from the editor, which had already moved on to another
    // specialty: the 33% must have reached the Building template's file.
    grid::GridModel stored;
    ASSERT_TRUE(grid::GridFile::load(fees::BillFeeTemplatePath(w->slotRecord().WorkFolder, fees::BillFeeTemplateName::Building), stored));
    EXPECT_EQ(stored.text(2, Rate), QStringLiteral("33%"));
    // The information grid holds the class twice, as text in column 2 and as code in column 3, and
    // both have to change together.
    EXPECT_EQ(w->vsfEdit(EditorGrid::Info)->text(InfoRows::ProjectClass, 2), QStringLiteral("III类"));
    EXPECT_EQ(w->vsfEdit(EditorGrid::Info)->text(InfoRows::ProjectClass, 3), QStringLiteral("3"));
    EXPECT_EQ(mainBars->caption(QStringLiteral("miStatusType")), QStringLiteral("工程类别:III类"));
}

TEST_F(FeeDialogsWindowTest, TheInformationGridAppliesTheFeeClassWithoutADialog)
{
    frmEdit* w = openUnitWork();
    int shown = 0;
    fees::setDialogRunner([&](QDialog&) { return ++shown, int(QDialog::Rejected); });
    // The last two arguments are positions counted from 0, like the combo choices in the dialog
    // test: 1 and 2 lead to the same 33% and III类.
    w->infoEditHooks().ApplyFeeClasses(0, 1, 2);
    EXPECT_EQ(shown, 0);
    grid::GridModel stored;
    ASSERT_TRUE(grid::GridFile::load(fees::BillFeeTemplatePath(w->slotRecord().WorkFolder, fees::BillFeeTemplateName::Building), stored));
    EXPECT_EQ(stored.text(2, Rate), QStringLiteral("33%"));
    EXPECT_EQ(w->vsfEdit(EditorGrid::Info)->text(InfoRows::ProjectClass, 2), QStringLiteral("III类"));
}

TEST_F(FeeDialogsWindowTest, ANormModeUnitWorkHasNoTemplates)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = openUnitWork(setup);
    EXPECT_FALSE(w->parts().feeTabPart().feeToolCanRun(frmEdit::SubItemTab, QStringLiteral("FBFY")));
    int shown = 0;
    fees::setDialogRunner([&](QDialog&) { return ++shown, int(QDialog::Rejected); });
    // Sent although feeToolCanRun has just said no; the count of 0 shows that the click path opens
    // nothing in norm mode either.
    click(w, frmEdit::SubItemTab, QStringLiteral("FBFY"));
    EXPECT_EQ(shown, 0);
}

TEST_F(FeeDialogsWindowTest, TheFeeTabsToolsRunTheirDialogsAndRows)
{
    frmEdit* w = openUnitWork();
    w->show();
    w->setTab(frmEdit::FeeTab);
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Fees);
    ASSERT_EQ(g.rows(), 5);
    // Non-fatal checks let the loop try each key, and the streamed key names the one that failed.
    for (const char* key : {"FYSet", "FYGet", "FYMJ", "BaseSH", "FYFind", "FYFYK"})
        EXPECT_TRUE(w->parts().feeTabPart().feeToolCanRun(frmEdit::FeeTab, QString::fromLatin1(key))) << key;
    for (const char* key : {"FYCJRefresh", "FYQFJ", "FYHelp", "FYZY"})
        EXPECT_FALSE(w->parts().feeTabPart().feeToolCanRun(frmEdit::FeeTab, QString::fromLatin1(key))) << key;

    // A base-bound row above row 3: its name and letter, and the references below follow.
    g.setCurrentCell(3, Name);
    click(w, frmEdit::FeeTab, QStringLiteral("BaseSH"));
    // The former row 3 is now row 4. Its 1+2 names rows above the insertion and needs no shift,
    // while the sum in row 5 has to run up to 4 to include the row pushed down.
    ASSERT_EQ(g.rows(), 6);
    EXPECT_EQ(g.text(3, Name), QStringLiteral("设备或税后项目"));
    EXPECT_EQ(g.text(3, Formula), QStringLiteral("S"));
    EXPECT_EQ(g.text(4, Formula), QStringLiteral("1+2"));
    EXPECT_EQ(g.text(5, Formula), QStringLiteral("1+...+4"));

    // The building area goes into the rate of a row without formula, never into row 1 or a row
    // with one.
    w->slotRecord().BuildingArea = 1250.5;
    // Emptying the formula makes row 2 eligible for the area; row 4 keeps its 1+2 and serves as
    // the refused case below.
    g.setText(2, Formula, QString());
    g.setCurrentCell(2, Name);
    click(w, frmEdit::FeeTab, QStringLiteral("FYMJ"));
    EXPECT_EQ(g.text(2, Rate), QStringLiteral("1250.5"));
    g.setCurrentCell(1, Name);
    click(w, frmEdit::FeeTab, QStringLiteral("FYMJ"));
    g.setCurrentCell(4, Name);
    click(w, frmEdit::FeeTab, QStringLiteral("FYMJ"));
    EXPECT_EQ(g.text(1, Rate), QString());
    EXPECT_EQ(g.text(4, Rate), QStringLiteral("3.7%"));

    // A user fee file chosen in the chooser replaces the sheet after the question.
    const QString userFolder = path(QStringLiteral("用户费用"));
    QDir().mkpath(userFolder);
    // A copy of the sheet that differs in the name in row 1, so that one cell tells whether the
    // file was loaded.
    grid::GridModel mine = g;
    mine.setText(1, Name, QStringLiteral("我的费用"));
    ASSERT_TRUE(grid::GridFile::save(mine, userFolder + QStringLiteral("/我的.fy"), grid::FileContent::CellTexts));
    ui::RecordingResponder boxes;
    // Queued before the click, since the question is asked while the click is still being handled.
    boxes.queueAnswers({ui::Answer::Yes});
    fees::setDialogRunner([&](QDialog& dialog) {
        auto* chooser = qobject_cast<frmSelectUserFY*>(&dialog);
        EXPECT_NE(chooser, nullptr);
        if (!chooser)
            return int(QDialog::Rejected);
        EXPECT_EQ(chooser->lstFY()->topLevelItemCount(), 1);
        chooser->lstFY()->topLevelItem(0)->setSelected(true);
        chooser->cmdSure->click();
        // Returns what the dialog itself decided on the button click. As result() is an int, the
        // other return is cast to int: a lambda with a deduced return type needs the same type
        // from each return.
        return chooser->result();
    });
    click(w, frmEdit::FeeTab, QStringLiteral("FYGet"));
    EXPECT_EQ(boxes.texts(), QStringList{fees::kReplaceFeeFileText});
    EXPECT_EQ(g.text(1, Name), QStringLiteral("我的费用"));

    // Closed without choosing: the sheet stays.
    boxes.clear();
    fees::setDialogRunner([&](QDialog& dialog) {
        dialog.reject();
        return int(QDialog::Rejected);
    });
    click(w, frmEdit::FeeTab, QStringLiteral("FYGet"));
    // The replace question comes only after a file is chosen, so a cancelled chooser must leave
    // the box list empty as well as the sheet unchanged.
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(g.text(1, Name), QStringLiteral("我的费用"));

    // The fee description file opens when it is there.
    sys::RecordingUrlOpener opened;
    // The first click finds no description file and must open nothing; the second, after the file
    // is created, must open exactly one.
    click(w, frmEdit::FeeTab, QStringLiteral("FYFind"));
    EXPECT_TRUE(opened.urls().isEmpty());
    QDir().mkpath(path(QStringLiteral("SysFile/HelpSM")));
    writeFile(path(QStringLiteral("SysFile/HelpSM/费用说明.CHM")), QByteArray("chm"));
    click(w, frmEdit::FeeTab, QStringLiteral("FYFind"));
    ASSERT_EQ(opened.urls().size(), 1);
    EXPECT_TRUE(opened.urls()[0].toLocalFile().endsWith(QStringLiteral("费用说明.CHM")));
}

TEST_F(FeeDialogsWindowTest, TheFeeSettingsStoreTheMainSheetsAttributes)
{
    frmEdit* w = openUnitWork();
    w->show();
    w->setTab(frmEdit::FeeTab);
    // The fee sheet on show is row 0 of TotalFY, of the main norm system.
    grid::GridModel total;
    total.setRows(1);
    total.setCols(32);
    total.setText(0, fees::TotalFYCols::System, QStringLiteral("1"));
    total.setText(0, fees::TotalFYCols::FeeClass, QStringLiteral("0"));
    // Saved before the click, because the dialog works from the TotalFY file in the work folder.
    ASSERT_TRUE(grid::GridFile::save(total, w->slotRecord().WorkFolder + QStringLiteral("/TotalFY")));
    w->slotRecord().InfoCode[InfoRows::WorkType] = 1;
    // Grade 7 is put in both the slot record and the information grid. It matches no seeded grade,
    // so any overwrite by the hidden grade list would show in the checks at the end.
    w->slotRecord().InfoCode[InfoRows::EnterpriseGrade] = 7;
    w->vsfEdit(EditorGrid::Info)->setText(InfoRows::EnterpriseGrade, 3, QStringLiteral("7"));

    fees::setDialogRunner([&](QDialog& dialog) {
        auto* set = qobject_cast<frmFYSet*>(&dialog);
        EXPECT_NE(set, nullptr);
        if (!set)
            return int(QDialog::Rejected);
        EXPECT_EQ(set->windowTitle(), QStringLiteral("取费设置"));
        EXPECT_EQ(set->cboList(0)->currentIndex(), 0);
        EXPECT_EQ(set->cboList(1)->currentIndex(), 0);  // the unit work's class I
        // isHidden reports an explicit hide, even in a dialog that was never shown; isVisible
        // would be false for each control there and prove nothing.
        EXPECT_TRUE(set->cboList(2)->isHidden());       // main norm system 1 has no grades
        EXPECT_TRUE(set->lbl(2)->isHidden());
        set->cboList(0)->setCurrentIndex(1);
        set->cboList(3)->setCurrentIndex(1);
        set->cmdSure->click();
        return set->result();
    });
    click(w, frmEdit::FeeTab, QStringLiteral("FYSet"));
    const grid::GridModel& info = *w->vsfEdit(EditorGrid::Info);
    EXPECT_EQ(info.text(InfoRows::WorkType, 2), QStringLiteral("构筑物"));
    EXPECT_EQ(info.text(InfoRows::WorkType, 3), QStringLiteral("2"));
    EXPECT_EQ(info.text(InfoRows::Location, 2), QStringLiteral("县城"));
    EXPECT_EQ(info.text(InfoRows::EnterpriseGrade, 3), QStringLiteral("7"));
    EXPECT_EQ(w->slotRecord().InfoCode[InfoRows::WorkType], 2);
    EXPECT_EQ(w->slotRecord().InfoCode[InfoRows::EnterpriseGrade], 7);
}

TEST_F(FeeDialogsWindowTest, TheDescriptionPageIsTheMainNormSystemsAndEscapeClosesIt)
{
    // The environment is set before the unit work is prepared. Only norm system code 1 maps to
    // position 1, which is how PagePath arrives at the HJ page.
    applyEnvironment([](editor::Environment& env) {
        env.normSystemPosition = [](long code) { return code == 1 ? 1 : 0; };
        env.normSystem = [](int) { return edtest::hjNormSystem(); };
    });
    const int slot = prepareUnitWork();
    EXPECT_EQ(frmManagerFY_Direction::PagePath(slot), path(QStringLiteral("SysFile/HelpSM/HJ_FYSM.htm")));
    // No unit work was prepared in the next slot, so there is no page to name and the path is
    // empty.
    EXPECT_EQ(frmManagerFY_Direction::PagePath(slot + 1), QString());
    // The page ships with the program.
    EXPECT_TRUE(QFileInfo(qEnvironmentVariable("MOFAN_REFDATA_DIR") + QStringLiteral("/SysFile/HelpSM/HJ_FYSM.htm")).isFile());

    frmManagerFY_Direction viewer;
    // Shown first, otherwise the closing isVisible check would pass without Escape doing anything.
    viewer.show();
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("浏览"));
    EXPECT_TRUE(viewer.page().isEmpty());  // no active editor window: a blank page
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event may live on the stack
    // and the result can be checked on the next line.
    QApplication::sendEvent(&viewer, &escape);
    EXPECT_FALSE(viewer.isVisible());
}

}  // namespace

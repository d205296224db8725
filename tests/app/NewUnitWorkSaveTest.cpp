// A new unit work made in the project manager, opened in the editor and saved once with 保存:
// the saved file holds every page a reader of it (the project summary, the exports) looks for.
#include "EditorAppTest.h"

#include "app/MDIfrmMain.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/frmEdit.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/ProjectManager.h"
#include "projects/ProjectManagerContext.h"
#include "projects/frmNewTree.h"
#include "storage/PrjWindowInfo.h"
#include "storage/UnitWorkFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

class NewUnitWorkSaveTest : public EditorAppTest {
protected:
    void TearDown() override
    {
        ProjectManager::Unload();
        EditorAppTest::TearDown();
    }

    // The pages the readers of a bill unit work look for, the fee sheet with its rows among them.
    static void expectSavedPages(const QString& folder, long feeSheet)
    {
        for (const QString& page : {UnitWorkFiles::DWInfo, UnitWorkFiles::FB, UnitWorkFiles::QT,
                                    UnitWorkFiles::FY, UnitWorkFiles::FYn(feeSheet)})
            EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + page).isFile()) << page.toStdString();
        grid::GridModel fees;
        ASSERT_TRUE(grid::GridFile::load(folder + QLatin1Char('/') + UnitWorkFiles::FY, fees));
        ASSERT_GT(fees.rows(), 1);
        EXPECT_FALSE(fees.text(1, FeeColumns::Name).isEmpty());
    }

    // The saved file unpacked: its working folder.
    QString unpacked(frmEdit& editor)
    {
        const QString into = temp() + QStringLiteral("/read");
        QDir(into).removeRecursively();
        const UnitWorkFile::Result r = UnitWorkFile::unpack(editor.slotRecord().FilePath(), into);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return into + QLatin1Char('/') + editor.slotRecord().UnitName;
    }
};

TEST_F(NewUnitWorkSaveTest, TheFirstSaveOfANewBillUnitWorkWritesItsFeeSheet)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    frmEdit* editor = makeNewUnitWork(w, kBillPricing);
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    ASSERT_NE(editor->Tab(), frmEdit::FeeTab);
    EXPECT_EQ(w.RunCommand(QStringLiteral("miFSave")), MDIfrmMain::CommandResult::Done);
    ASSERT_TRUE(QFileInfo(editor->slotRecord().FilePath()).isFile());

    expectSavedPages(unpacked(*editor), editor->pages().mlFYIndex);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

TEST_F(NewUnitWorkSaveTest, ANewBillUnitWorkActivatedAndClosedWithoutItsFeeTabKeepsItsFeeSheet)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    frmEdit* editor = makeNewUnitWork(w, kBillPricing);
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    const QString file = editor->slotRecord().FilePath();
    const QString name = editor->slotRecord().UnitName;
    const long sheet = editor->pages().mlFYIndex;
    // The window's first activation writes the new unit work's file.
    editor->Form_Activate();
    expectSavedPages(unpacked(*editor), sheet);

    // Changed on the bill sheet and closed, the question answered Yes.
    editor->setTab(frmEdit::SubItemTab);
    editor->slotRecord().NeedSave = -1;
    boxes.queueAnswers({ui::Answer::Yes});
    ASSERT_TRUE(editor->Form_Unload());
    const QString into = temp() + QStringLiteral("/closed");
    const UnitWorkFile::Result r = UnitWorkFile::unpack(file, into);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    expectSavedPages(into + QLatin1Char('/') + name, sheet);
}

}  // namespace

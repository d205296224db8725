/*
 * Drives a unit-work window through SaveAs and SaveQDMB with recorded dialogs and message boxes in
 * place of real ones, then checks the files on disk and the window's slot record. Each test opens
 * a window, puts a recorder in scope with its answers queued, makes the call and reads back what
 * was asked. SaveAs moves the window to another file, so its tests watch the names, the working
 * folder and the old and new bytes. SaveQDMB writes a template folder, so its tests watch which
 * files appear, vanish or stay.
 */
#include "WindowTestSupport.h"

#include "editor/sheets/BakPro.h"
#include "editor/sheets/SaveAs.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

using namespace wintest;

namespace {

class SaveAsTest : public WindowFixture {
protected:
    // A failed read is reported through EXPECT and does not stop the test, so a caller that
    // indexes into the split tag must check the number of pieces first.
    QString tagOf(const QString& file)
    {
        QString tag;
        EXPECT_TRUE(UnitWorkFile::readTag(file, &tag).ok());
        return tag;
    }
};

TEST_F(SaveAsTest, WritesTheNewFileAndTheWindowWorksOnItFromThenOn)
{
    frmEdit* w = openUnitWork();
    // A reference, so the checks after SaveAs see the changed record. The old path and working
    // folder are copied out beforehand because SaveAs replaces them.
    PrjWindowInfo& r = w->slotRecord();
    const QString oldFile = r.FilePath();
    const QString oldWork = r.WorkFolder;
    w->vsfEdit(EditorGrid::SubItems)->setText(1, SheetColumns::Name, QStringLiteral("另存前的修改"));
    // Setting the cell text directly is not a user's edit, so the test itself marks the work as
    // unsaved. The backup row expected below comes from the save this leads to.
    r.NeedSave = -1;
    const QString target = path(QStringLiteral("清单文件/办公楼/附楼/附楼土建.zqwj"));
    QDir().mkpath(QFileInfo(target).absolutePath());

    ui::RecordingFileDialogResponder dialogs;
    dialogs.queueAnswer(target);
    w->SaveAs();

    ASSERT_EQ(dialogs.requests().size(), 1);
    const ui::FileDialogRequest request = dialogs.requests().first();
    EXPECT_EQ(request.kind, ui::FileDialogKind::Save);
    EXPECT_EQ(request.caption, QStringLiteral("另存为..."));
    EXPECT_EQ(request.start, oldFile);
    EXPECT_EQ(request.filter, QStringLiteral("套价文件(*.ZQWJ)|*.ZQWJ"));

    // The save before the dialog reached the old file.
    EXPECT_EQ(backupRows(oldFile), 1);
    // Tells .zqwj and .ZQWJ apart, which needs a file system that distinguishes case; elsewhere
    // both names would find the same file.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("清单文件/办公楼/附楼/附楼土建.ZQWJ"))).isFile())
        << "written with the unit work's spelling of the extension";
    EXPECT_EQ(r.FileFolder, path(QStringLiteral("清单文件/办公楼/附楼")));
    EXPECT_EQ(r.UnitName, QStringLiteral("附楼土建"));
    // The working folder is named after the unit work inside the same slot folder, so a new name
    // means a new folder, and the old one must be gone.
    EXPECT_EQ(r.WorkFolder, r.SlotFolder + QStringLiteral("/附楼土建"));
    EXPECT_TRUE(QFileInfo(r.WorkFolder).isDir());
    EXPECT_FALSE(QFileInfo::exists(oldWork));
    EXPECT_TRUE(QFileInfo(r.InfoFilePath()).isFile());
    EXPECT_EQ(w->windowTitle(), QDir::toNativeSeparators(r.FilePath()));
    EXPECT_TRUE(QFileInfo(oldFile).isFile()) << "the old file stays";

    // The new file is listed by the project manager under its new name.
    const QStringList pieces = tagOf(r.FilePath()).split(QLatin1Char(';'));
    // Fatal on purpose, since the next line indexes into the list. split keeps empty fields, so
    // blank entries count towards the 42.
    ASSERT_EQ(pieces.size(), 42);
    EXPECT_EQ(pieces[InfoRows::UnitWorkTitle], QStringLiteral("附楼土建"));

    // Later saves write the new file.
    w->vsfEdit(EditorGrid::SubItems)->setText(1, SheetColumns::Name, QStringLiteral("另存后的修改"));
    // Both snapshots are taken after the SaveAs and before the next save, so one changed file and
    // one unchanged file show where BakPro writes.
    const QByteArray oldBytes = readFile(oldFile);
    const QByteArray newBytes = readFile(r.FilePath());
    ASSERT_TRUE(w->BakPro(true, false, true));
    EXPECT_EQ(readFile(oldFile), oldBytes);
    EXPECT_NE(readFile(r.FilePath()), newBytes);
    EXPECT_TRUE(SaveLog.contains(QStringLiteral("替换路径: ") + r.FilePath()));
}

TEST_F(SaveAsTest, ANameOpenInAnotherWindowIsRefused)
{
    UnitWorkSetup other;
    other.name = QStringLiteral("附楼土建");
    other.singleWorks = QStringLiteral("附楼");
    frmEdit* open = openUnitWork(other);
    ASSERT_NE(open, nullptr);
    frmEdit* w = openUnitWork();
    // A copy, unlike the reference in the first test. With a reference, the comparisons below
    // would hold the record against itself and could not fail.
    const PrjWindowInfo before = w->slotRecord();
    const QString otherFile = open->slotRecord().FilePath();
    const QByteArray otherBytes = readFile(otherFile);

    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder dialogs;
    dialogs.queueAnswer(otherFile);
    w->SaveAs();

    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("已打开同名工程，不能另存为此名称，请检查！")));
    EXPECT_EQ(w->slotRecord().UnitName, before.UnitName);
    EXPECT_EQ(w->slotRecord().FileFolder, before.FileFolder);
    EXPECT_EQ(readFile(otherFile), otherBytes) << "the other window's file is not touched";
}

TEST_F(SaveAsTest, ANameWithTheOtherModesExtensionIsRefusedWithAMessage)
{
    frmEdit* w = openUnitWork();
    const PrjWindowInfo before = w->slotRecord();
    ui::RecordingFileDialogResponder dialogs;
    dialogs.queueAnswer(path(QStringLiteral("清单文件/办公楼/别的.zdwj")));
    // The recorders must exist before SaveAs runs, since they answer and note the requests made
    // during the call.
    ui::RecordingResponder boxes;
    w->SaveAs();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("清单计价的工程不能另存为定额计价文件(*.ZDWJ)，请检查！"));
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("清单文件/办公楼/别的.zdwj"))));
    // An ending that belongs to the other pricing mode is not taken as part of a bare name: 二期.v2
    // in the next test gains .ZQWJ, but 别的.zdwj must not.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("清单文件/办公楼/别的.zdwj.ZQWJ"))));
    EXPECT_EQ(w->slotRecord().UnitName, before.UnitName);
    EXPECT_EQ(w->slotRecord().WorkFolder, before.WorkFolder);
}

TEST_F(SaveAsTest, ANameTypedWithoutTheExtensionGetsItAndGoesIntoTheRecentFiles)
{
    QStringList recent;
    // Set before the window opens, so the final count of 2 also shows that opening the unit work
    // added no entry.
    applyEnvironment([&recent](editor::Environment& env) {
        env.addRecentFile = [&recent](const QString& file) { recent << file; };
    });
    frmEdit* w = openUnitWork();
    struct Case {
        const char* typed;
        const char* written;
    };
    // Typed as a user would: a bare name, and a name with a point of its own.
    for (const Case& c : {Case{"清单文件/办公楼/附楼", "清单文件/办公楼/附楼.ZQWJ"},
                          Case{"清单文件/办公楼/二期.v2", "清单文件/办公楼/二期.v2.ZQWJ"}}) {
        // Fresh recorders in each round keep the requests of one SaveAs apart from the next. The
        // window is not reopened, so the second round starts from 附楼.ZQWJ.
        ui::RecordingFileDialogResponder dialogs;
        dialogs.queueAnswer(path(QString::fromUtf8(c.typed)));
        ui::RecordingResponder boxes;
        w->SaveAs();
        EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
        const QString written = path(QString::fromUtf8(c.written));
        EXPECT_TRUE(QFileInfo(written).isFile()) << c.written;
        EXPECT_EQ(w->slotRecord().FilePath(), written);
        // Drops the five characters of .ZQWJ, so 二期.v2.ZQWJ gives 二期.v2; cutting at the first
        // point would give 二期.
        EXPECT_EQ(w->slotRecord().UnitName, QFileInfo(written).fileName().chopped(5));
        ASSERT_FALSE(recent.isEmpty());
        EXPECT_EQ(recent.last(), written);
    }
    EXPECT_EQ(recent.size(), 2);
}

TEST_F(SaveAsTest, AnExistingFileIsReplacedOnlyAfterOneQuestion)
{
    UnitWorkSetup otherSetup;
    otherSetup.name = QStringLiteral("已有工程");
    const int otherSlot = prepareUnitWork(otherSetup);
    // The path has to be read while the slot still holds the record, before releaseSlot. Were the
    // slot kept, the name could count as open and be refused instead of asked about.
    const QString existing = PrjWindows[otherSlot].FilePath();
    const QByteArray existingBytes = readFile(existing);
    modMDI::releaseSlot(otherSlot);  // only its file is wanted: a unit work not open anywhere
    frmEdit* w = openUnitWork();

    // No comes first because it must leave the file as it was for the second round. After Yes the
    // bytes differ and the window itself works on that file.
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        ui::RecordingFileDialogResponder dialogs;
        dialogs.queueAnswer(existing);
        ui::RecordingResponder boxes;
        boxes.queueAnswers({answer});
        w->SaveAs();
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests().first().text, QStringLiteral("工程文件已存在,是否覆盖?"));
        EXPECT_EQ(boxes.requests().first().buttons, ui::Buttons::YesNo);
        if (answer == ui::Answer::No) {
            EXPECT_EQ(readFile(existing), existingBytes);
            EXPECT_EQ(w->slotRecord().UnitName, QStringLiteral("土建工程"));
        } else {
            EXPECT_NE(readFile(existing), existingBytes);
            EXPECT_EQ(w->slotRecord().UnitName, QStringLiteral("已有工程"));
        }
    }
}

TEST_F(SaveAsTest, AFailedPackKeepsTheOldNames)
{
    frmEdit* w = openUnitWork();
    PrjWindowInfo& r = w->slotRecord();
    const QString oldWork = r.WorkFolder;
    const QString oldInfo = r.InfoFilePath();
    const QString target = path(QStringLiteral("清单文件/办公楼/新名.ZQWJ"));
    // The inner folder makes the target a directory that is not empty, so no file can be written
    // under that name.
    QDir().mkpath(target + QStringLiteral("/blocked"));  // a folder where the file should go

    ui::RecordingFileDialogResponder dialogs;
    dialogs.queueAnswer(target);
    ui::RecordingResponder boxes;
    // Yes accepts overwriting the name that exists, and Ok closes the message about the failed
    // pack, which must be the last box.
    boxes.queueAnswers({ui::Answer::Yes, ui::Answer::Ok});
    w->SaveAs();
    EXPECT_EQ(boxes.requests().last().caption, QStringLiteral("ZipOneFile"));
    EXPECT_EQ(r.WorkFolder, oldWork);
    EXPECT_TRUE(QFileInfo(oldWork).isDir());
    EXPECT_TRUE(QFileInfo(oldInfo).isFile());
    EXPECT_FALSE(QFileInfo::exists(r.SlotFolder + QStringLiteral("/新名")));
    // The window still saves to its own file.
    ASSERT_TRUE(w->BakPro(true, false, true));
}

TEST_F(SaveAsTest, CancellingTheDialogEndsQuietly)
{
    frmEdit* w = openUnitWork();
    const QString file = w->slotRecord().FilePath();
    ui::RecordingFileDialogResponder dialogs;  // nothing queued: cancelled
    w->SaveAs();
    // One request shows that the dialog was reached, so the unchanged path comes from the cancel
    // and not from an earlier return.
    EXPECT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(w->slotRecord().FilePath(), file);
}

// ---- bill pricing templates ----

class TemplateTest : public WindowFixture {
protected:
    // A template is a whole folder below the template root, so the dialog's answer is a folder
    // path without an extension.
    QString templateFolder(const QString& name) const
    {
        return editor::BillTemplateRoot() + QLatin1Char('/') + name;
    }
};

TEST_F(TemplateTest, WritesTheSheetsWithTempcjAndConversionFiles)
{
    frmEdit* w = openUnitWork();
    const QString work = w->slotRecord().WorkFolder;
    writeFile(work + QStringLiteral("/Tempcj"), "temporary");
    writeFile(work + QStringLiteral("/3.hs"), "conversion 3");
    // The upper-case ending checks that conversion files are found whatever their case and keep
    // their spelling when copied.
    writeFile(work + QStringLiteral("/12.HS"), "conversion 12");
    // The test does not save the window, so finding this text in the .qdmb shows that the template
    // takes the sheet as it stands.
    w->vsfEdit(EditorGrid::SubItems)->setText(1, SheetColumns::Name, QStringLiteral("模板中的清单"));

    ui::RecordingFileDialogResponder dialogs;
    dialogs.queueAnswer(templateFolder(QStringLiteral("办公楼模板")));
    w->SaveQDMB();

    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests().first().caption, QStringLiteral("另存为..."));
    // The offered name joins 办公楼, 主楼 and 土建工程 without a separator.
    EXPECT_EQ(dialogs.requests().first().start, templateFolder(QStringLiteral("办公楼主楼土建工程")));
    EXPECT_TRUE(dialogs.requests().first().filter.isEmpty());

    const QString folder = templateFolder(QStringLiteral("办公楼模板"));
    grid::GridModel sheet;
    ASSERT_TRUE(grid::GridFile::load(folder + QStringLiteral("/分部清单组价.qdmb"), sheet));
    EXPECT_EQ(sheet.text(1, SheetColumns::Name), QStringLiteral("模板中的清单"));
    grid::GridModel measures;
    ASSERT_TRUE(grid::GridFile::load(folder + QStringLiteral("/措施清单组价.csmb"), measures))
        << "written also for an empty measure sheet";
    EXPECT_EQ(readFile(folder + QStringLiteral("/Tempcj")), QByteArray("temporary"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/3.hs")), QByteArray("conversion 3"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/12.HS")), QByteArray("conversion 12"));
}

TEST_F(TemplateTest, ASecondTemplateOfTheSameNameReplacesOnlyTheTemplateFiles)
{
    frmEdit* w = openUnitWork();
    const QString folder = templateFolder(QStringLiteral("通用"));
    // The working folder gets no conversion file or Tempcj in this test, so these old ones can
    // only be removed, not overwritten.
    writeFile(folder + QStringLiteral("/7.hs"), "old conversion");
    writeFile(folder + QStringLiteral("/Tempcj"), "old temporary");
    writeFile(folder + QStringLiteral("/说明.txt"), "kept");

    ui::RecordingFileDialogResponder dialogs;
    dialogs.queueAnswer(folder);
    ui::RecordingResponder boxes;  // the dialog asks before an existing name is taken
    boxes.setDefaultAnswer(ui::Answer::Yes);
    w->SaveQDMB();
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/7.hs")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Tempcj")));
    EXPECT_EQ(readFile(folder + QStringLiteral("/说明.txt")), QByteArray("kept"));
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // The order follows the sort by name, which compares the first characters: 分 is U+5206, 措
    // U+63AA and 说 U+8BF4.
    EXPECT_EQ(files, (QStringList{QStringLiteral("分部清单组价.qdmb"), QStringLiteral("措施清单组价.csmb"),
                                  QStringLiteral("说明.txt")}));
}

TEST_F(TemplateTest, CancellingEndsSilently)
{
    frmEdit* w = openUnitWork();
    ui::RecordingFileDialogResponder dialogs;
    w->SaveQDMB();
    // The list is empty both when the root folder is missing and when it has no entries, so either
    // state passes.
    EXPECT_TRUE(QDir(editor::BillTemplateRoot()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(TemplateTest, KillMBFileLeavesOtherFilesAndFolders)
{
    const QString folder = templateFolder(QStringLiteral("旧"));
    // sub/2.hs carries an ending that is deleted at the top level; its survival shows that
    // KillMBFile does not go into subfolders.
    for (const char* name : {"分部清单组价.qdmb", "措施清单组价.csmb", "Tempcj", "1.hs", "a.txt", "sub/2.hs"})
        writeFile(folder + QLatin1Char('/') + QString::fromUtf8(name), "x");
    editor::KillMBFile(folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/sub/2.hs")).isFile());
}

}  // namespace

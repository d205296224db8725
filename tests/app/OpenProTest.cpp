/*
 * Runs MDIfrmMain::OpenPro on unit work files made in a temporary folder and checks what the call
 * leaves behind: the return code, the slot record in PrjWindows, the boxes shown, the command bars
 * and the recent files. In these tests 0 means opened, 1 means the same file is already open, and
 * 2 means this call opened nothing. Slots count from 1 and sit in PrjWindows, which is global, so
 * a slot can be read after its editor or main window has closed. A RecordingResponder made before
 * the call collects the boxes. Window closings are followed by flushEvents before the command bars
 * are read.
 */
#include "AppTestSupport.h"

#include "startup/AppFolders.h"
#include "app/CommandLine.h"
#include "app/MDIfrmMain.h"
#include "app/ProgramIcon.h"
#include "app/ProjectManagerSeam.h"
#include "foundation/cMRU.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjWindowInfo.h"
#include "storage/UnitWorkFile.h"
#include "storage/modMDI.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QImage>
#include <QMdiSubWindow>

namespace {

const QString kMissing = QStringLiteral("该工程文件不存在！");
// This is just the first line of the refusal; the full text comes from
// MDIfrmMain::SameFileOpenText, so the test matches it as a prefix.
const QString kSameName = QStringLiteral("不能打开同名工程，请检查！");

// Reads the slot's information file back from disk, so the checks see what was stored and not what
// an editor holds in memory. It returns a value, which rules out ASSERT here; after a failed load
// the test is marked failed and goes on with whatever the grid holds.
grid::GridModel infoGridOf(int slot)
{
    grid::GridModel info;
    const PrjWindowInfo& r = PrjWindows[slot];
    EXPECT_TRUE(grid::GridFile::load(r.InfoFilePath(), info).ok);
    return info;
}

class OpenProTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        prepareFoldersOnly();
        // The folder name is not ASCII, so each path built from it also exercises Unicode file
        // names.
        files = temp() + "/工程";
        QDir().mkpath(files);
    }
    // Folder for the files under test, set in SetUp without a trailing slash; tests add the slash
    // themselves.
    QString files;
};

}  // namespace

TEST_F(OpenProTest, AUnitWorkOpensInAFreeSlotStampedWithDateAndVersion)
{
    const QString path = makeUnitWorkFile(files, QStringLiteral("办公楼"), ".ZQWJ", QStringLiteral("新区项目"));
    MDIfrmMain w;
    ui::RecordingResponder boxes;
    // One second of slack, because the stamp keeps whole seconds. An opening at 10:00:00.700 is
    // stored as 10:00:00, which would be earlier than a start taken at 10:00:00.650.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    EXPECT_EQ(w.OpenPro(path), 0);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();

    // Stops the test when the count is wrong, before slot 1 is indexed.
    ASSERT_EQ(PrjWindows.count(), 1);
    const PrjWindowInfo& r = PrjWindows[1];
    EXPECT_TRUE(r.inUse());
    EXPECT_EQ(r.UnitName, QStringLiteral("办公楼"));
    EXPECT_EQ(r.PricingMode, kBillPricing);
    EXPECT_EQ(r.FileFolder, files);
    EXPECT_EQ(r.FilePath(), path);
    EXPECT_EQ(r.InfoExt, QStringLiteral(".MVQ"));
    EXPECT_EQ(r.SaveOnClose, -1);
    EXPECT_EQ(r.ProjectName(), QStringLiteral("新区项目"));
    EXPECT_EQ(r.RegionCode, QStringLiteral("JN"));
    EXPECT_EQ(r.WorkFolder, modStart::AppFolders.PrjPath + "/1/办公楼");
    EXPECT_TRUE(QFileInfo(r.WorkFolder + "/FB").isFile());

    // The stamp is in column 2 of the information grid: the date and time in row 38, the version
    // in row 39.
    const grid::GridModel info = infoGridOf(1);
    EXPECT_EQ(info.text(39, 2), QStringLiteral("16.5.9"));
    const QDateTime opened = QDateTime::fromString(info.text(38, 2), "yyyy-MM-dd hh:mm:ss");
    ASSERT_TRUE(opened.isValid()) << info.text(38, 2).toStdString();
    EXPECT_GE(opened, before);
    EXPECT_LE(opened, QDateTime::currentDateTime().addSecs(1));
    // The container itself is not changed by opening it.
    EXPECT_TRUE(QFileInfo(path).isFile());

    ASSERT_NE(w.ActiveForm(), nullptr);
    EXPECT_EQ(modMDI::slotOfWindow(w.ActiveForm()), 1);
    EXPECT_EQ(w.MRU().Entries(), QStringList{path});
    EXPECT_TRUE(w.ABMain().isVisible("miFMru1"));
    EXPECT_EQ(w.ABMain().caption("miFMru1"), path);
    // The tool key is 20000 plus the slot number, so slot 1 gives 20001 and slot 2 gives 20002.
    EXPECT_EQ(w.ABMain().toolKeys("ChildForm"), QStringList{"20001"});
    EXPECT_EQ(w.ABMain().caption("20001"), QStringLiteral("办公楼.ZQWJ"));
    EXPECT_TRUE(w.ABMain().isChecked("20001"));
}

// Counterpart of the .ZQWJ case above, which gives kBillPricing and .MVQ. With .ZDWJ both the mode
// and the information file's extension change, while the version stays in the same cell.
TEST_F(OpenProTest, TheExtensionDecidesThePricingMode)
{
    const QString path = makeUnitWorkFile(files, QStringLiteral("道路"), ".ZDWJ");
    MDIfrmMain w;
    EXPECT_EQ(w.OpenPro(path), 0);
    EXPECT_EQ(PrjWindows[1].PricingMode, kNormPricing);
    EXPECT_EQ(PrjWindows[1].InfoExt, QStringLiteral(".MVD"));
    EXPECT_EQ(infoGridOf(1).text(39, 2), QStringLiteral("16.5.9"));
}

TEST_F(OpenProTest, AMissingFileIsSaidAndNotOpened)
{
    MDIfrmMain w;
    bool hidden = false;
    // The callbacks go by position: the third runs when OpenPro hides the project manager, the
    // fourth when the main window closes.
    app::setProjectManager({[](int) {}, nullptr, [&] { hidden = true; }, nullptr});
    ui::RecordingResponder boxes;
    EXPECT_EQ(w.OpenPro(files + "/没有.ZQWJ"), 2);
    ASSERT_EQ(boxes.texts(), QStringList{kMissing});
    EXPECT_FALSE(hidden);  // the project manager stays until a file is found
    EXPECT_FALSE(PrjWindows.exists());
}

TEST_F(OpenProTest, AnotherExtensionIsNotOpenedAndNothingIsSaid)
{
    QFile other(files + "/工程.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    MDIfrmMain w;
    bool hidden = false;
    app::setProjectManager({[](int) {}, nullptr, [&] { hidden = true; }, nullptr});
    ui::RecordingResponder boxes;
    EXPECT_EQ(w.OpenPro(other.fileName()), 2);
    EXPECT_TRUE(boxes.requests().isEmpty());
    // The file exists, so the project manager is hidden before the extension is turned down. With
    // a missing file the call ends before that step.
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(PrjWindows.exists());
}

TEST_F(OpenProTest, OneFileIsNeverOpenTwiceThoughNamesRepeat)
{
    const QString first = makeUnitWorkFile(files, QStringLiteral("教学楼"), ".ZQWJ");
    QDir().mkpath(files + "/其他");
    const QString second = makeUnitWorkFile(files + "/其他", QStringLiteral("教学楼"), ".ZDWJ");
    const QString third = makeUnitWorkFile(files + "/其他", QStringLiteral("Block"), ".ZQWJ");
    // Differs from the third name in case alone. It lies in another folder, so the two remain
    // separate files even on a file system that ignores case.
    const QString fourth = makeUnitWorkFile(files, QStringLiteral("BLOCK"), ".ZQWJ");
    MDIfrmMain w;
    // Slots are given in order of opening, not in order of the names here: first gets 1, third
    // gets 2, second gets 3 and fourth gets 4.
    ASSERT_EQ(w.OpenPro(first), 0);
    ASSERT_EQ(w.OpenPro(third), 0);

    ui::RecordingResponder boxes;
    // Unit works of one name in other folders open beside each other, each in its own slot.
    EXPECT_EQ(w.OpenPro(second), 0);
    EXPECT_EQ(w.OpenPro(fourth), 0);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    // One file, however its path is spelt, is refused.
    EXPECT_EQ(w.OpenPro(first), 1);
    // The dotted path resolves to the first file, so a comparison of the raw path strings would
    // miss it.
    EXPECT_EQ(w.OpenPro(files + "/其他/./../教学楼.ZQWJ"), 1);
    // The refusal says which unit work and file, and its window comes forward.
    EXPECT_EQ(boxes.texts(), (QStringList{MDIfrmMain::SameFileOpenText(1), MDIfrmMain::SameFileOpenText(1)}));
    EXPECT_TRUE(boxes.lastText().startsWith(kSameName + QStringLiteral("\n单位工程“测试项目/教学楼”"))) << boxes.lastText().toStdString();
    EXPECT_TRUE(boxes.lastText().contains(QDir::toNativeSeparators(first))) << boxes.lastText().toStdString();
    // The fourth file was opened last, so finding slot 1 current shows that the refusal itself
    // brought its window forward.
    ASSERT_NE(w.mdiArea()->currentSubWindow(), nullptr);
    EXPECT_EQ(modMDI::slotOfWindow(w.mdiArea()->currentSubWindow()->widget()), 1);
    // Still four of each: the two refusals took no slot and made no window.
    EXPECT_EQ(PrjWindows.count(), 4);
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 4);
    EXPECT_EQ(PrjWindows[1].WorkFolder, modStart::AppFolders.PrjPath + QStringLiteral("/1/教学楼"));
    // The slot number in the path keeps the work folders of two unit works named 教学楼 apart.
    EXPECT_EQ(PrjWindows[3].WorkFolder, modStart::AppFolders.PrjPath + QStringLiteral("/3/教学楼"));
}

// An older edition's project (its "FMX"/"FMZ" head) opened from the project manager or 打开 is
// told for what it is, as on the command line, and not offered a restore from a backup.
TEST_F(OpenProTest, AnOlderEditionsProjectIsToldAndNotOpened)
{
    for (const char* head : {"FMX", "FMZ"}) {
        QFile old(files + QStringLiteral("/旧工程%1.ZQWJ").arg(QLatin1String(head)));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(head) + QByteArray(200, '\x01'));
        old.close();
        MDIfrmMain w;
        ui::RecordingResponder boxes;
        EXPECT_EQ(w.OpenPro(old.fileName()), 2);
        EXPECT_EQ(boxes.texts(), QStringList{modStart::kObsoleteProjectText}) << head;
        // exists() is asked first so that slot 1 is not indexed when no slots have been made.
        // Slots may exist here, as long as the first one is not in use.
        EXPECT_FALSE(PrjWindows.exists() && PrjWindows[1].inUse());
    }
}

TEST_F(OpenProTest, ADamagedFileIsNotOpened)
{
    QFile damaged(files + "/坏文件.ZQWJ");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("99999`garbage");
    damaged.close();
    MDIfrmMain w;
    ui::RecordingResponder boxes;
    // Queued before the call, because the question is asked and answered while OpenPro is still
    // running.
    boxes.queueAnswers({ui::Answer::Cancel});  // do not restore from a backup
    EXPECT_EQ(w.OpenPro(damaged.fileName()), 2);
    EXPECT_EQ(boxes.texts(), QStringList{modMDI::kRestoreQuestion});
    EXPECT_FALSE(PrjWindows.exists() && PrjWindows[1].inUse());
}

// A code in the information file that no number of the program holds is damage, said as OpenPro
// says its errors; nothing opens and nothing is converted out of range.
TEST_F(OpenProTest, AnInformationCodeOutOfRangeIsADamagedFile)
{
    // Values past either end of the integer range. 2147483648 is the nearest miss, one more than
    // the largest signed 32-bit number; 1e300 is still a valid double, so parsing alone does not
    // reject it.
    const struct {
        int row;
        int col;
        const char* text;
    } cases[] = {
        {25, 3, "1e300"}, {25, 3, "99999999999999999999"}, {27, 6, "-1e20"}, {31, 3, "2147483648"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The counter gives each case its own name, 坏代码1 to 坏代码4, so no case reuses the staging
        // folder or packed file of another.
        const QString name = QStringLiteral("坏代码%1").arg(++n);
        const QString work = temp() + "/staging/" + name;
        QDir().mkpath(work);
        grid::GridModel info;
        // The size must cover the cells written below and the stamp rows 38 and 39. With seven
        // columns, column 6, used by the -1e20 case, is the last one.
        info.setRows(41);
        info.setCols(7);
        info.setText(5, 2, name);
        info.setText(c.row, c.col, QString::fromLatin1(c.text));
        ASSERT_TRUE(grid::GridFile::save(info, work + ".MVQ").ok);
        const QString file = files + "/" + name + ".ZQWJ";
        ASSERT_TRUE(UnitWorkFile::pack({work, work + ".MVQ"}, file, QStringLiteral("t;")).ok());

        MDIfrmMain w;
        ui::RecordingResponder boxes;
        EXPECT_EQ(w.OpenPro(file), 2);
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests().first().caption, QStringLiteral("OpenPro"));
        EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("已损坏"))) << boxes.lastText().toStdString();
        // The box quotes the bad text as stored, which ties the error to this cell and not to some
        // other fault in the packed file.
        EXPECT_TRUE(boxes.lastText().contains(QString::fromLatin1(c.text)));
        EXPECT_FALSE(PrjWindows.exists() && PrjWindows[1].inUse());
    }
}

TEST_F(OpenProTest, OpenProDoesNotRunInsideItself)
{
    const QString outer = makeUnitWorkFile(files, QStringLiteral("外"), ".ZQWJ");
    const QString inner = makeUnitWorkFile(files, QStringLiteral("内"), ".ZQWJ");
    MDIfrmMain w;
    // Starts at a value that OpenPro does not return in these tests, so the 2 expected below also
    // proves that the callback ran.
    int innerResult = -1;
    // The hide callback runs in the middle of the outer OpenPro, which makes this call a nested
    // one. It is refused without a box, and the outer opening still completes.
    app::setProjectManager({[](int) {}, nullptr, [&] { innerResult = w.OpenPro(inner); }, nullptr});
    ui::RecordingResponder boxes;
    EXPECT_EQ(w.OpenPro(outer), 0);
    EXPECT_EQ(innerResult, 2);
    EXPECT_TRUE(boxes.requests().isEmpty());
    EXPECT_EQ(PrjWindows.count(), 1);
}

TEST_F(OpenProTest, ARecentFileReopensThroughOpenPro)
{
    const QString a = makeUnitWorkFile(files, QStringLiteral("甲"), ".ZQWJ");
    const QString b = makeUnitWorkFile(files, QStringLiteral("乙"), ".ZQWJ");
    MDIfrmMain w;
    ASSERT_EQ(w.OpenPro(a), 0);
    ASSERT_EQ(w.OpenPro(b), 0);
    // The newest file comes first.
    EXPECT_EQ(w.MRU().Entries(), (QStringList{b, a}));

    w.mdiArea()->closeAllSubWindows();
    flushEvents();
    EXPECT_FALSE(PrjWindows[1].inUse());
    // Menu items count from 1, so miFMru2 is the second entry, a. Reopening it takes slot 1, free
    // again after the close, and moves a to the front of the list.
    EXPECT_EQ(w.RunCommand("miFMru2"), MDIfrmMain::CommandResult::Done);
    EXPECT_EQ(PrjWindows[1].FilePath(), a);
    EXPECT_TRUE(PrjWindows[1].inUse());
    EXPECT_EQ(w.MRU().Entries(), (QStringList{a, b}));
}

TEST_F(OpenProTest, ClosingTheMainWindowClosesEverythingAndDeletesTheSlots)
{
    const QString path = makeUnitWorkFile(files, QStringLiteral("综合楼"), ".ZQWJ");
    MDIfrmMain w;
    bool closed = false;
    app::setProjectManager({[](int) {}, nullptr, nullptr, [&] { closed = true; }});
    ASSERT_EQ(w.OpenPro(path), 0);
    ASSERT_TRUE(QFileInfo(modStart::AppFolders.PrjPath + "/1").isDir());

    EXPECT_TRUE(w.close());
    EXPECT_TRUE(closed);
    EXPECT_FALSE(PrjWindows[1].inUse());
    EXPECT_FALSE(QFileInfo::exists(modStart::AppFolders.PrjPath));
    // The slot and the folders are already checked when close() returns; the window band is read
    // after pending events have run.
    flushEvents();
    EXPECT_TRUE(w.ABMain().toolKeys("ChildForm").isEmpty());
}

TEST_F(OpenProTest, TheWindowBandFollowsTheEditorWindows)
{
    const QString a = makeUnitWorkFile(files, QStringLiteral("一号楼"), ".ZQWJ");
    const QString b = makeUnitWorkFile(files, QStringLiteral("二号楼"), ".ZDWJ");
    MDIfrmMain w;
    ASSERT_EQ(w.OpenPro(a), 0);
    ASSERT_EQ(w.OpenPro(b), 0);
    EXPECT_EQ(w.ABMain().toolKeys("ChildForm"), (QStringList{"20001", "20002"}));
    EXPECT_EQ(w.ABMain().caption("20002"), QStringLiteral("二号楼.ZDWJ"));
    EXPECT_TRUE(w.ABMain().isChecked("20002"));
    EXPECT_FALSE(w.ABMain().isChecked("20001"));

    EXPECT_EQ(w.RunCommand("20001"), MDIfrmMain::CommandResult::Done);
    EXPECT_EQ(modMDI::slotOfWindow(w.ActiveForm()), 1);
    EXPECT_TRUE(w.ABMain().isChecked("20001"));
    EXPECT_FALSE(w.ABMain().isChecked("20002"));

    // Slot 1 is current after the command above, so its tool goes. The remaining tool keeps the
    // key 20002, as keys follow slots and not positions in the band.
    w.mdiArea()->currentSubWindow()->close();
    flushEvents();
    EXPECT_EQ(w.ABMain().toolKeys("ChildForm"), QStringList{"20002"});
}

TEST_F(OpenProTest, TheStatusBarIsClearedWhenTheLastUnitWorkCloses)
{
    const QString a = makeUnitWorkFile(files, QStringLiteral("一号楼"), ".ZQWJ");
    const QString b = makeUnitWorkFile(files, QStringLiteral("二号楼"), ".ZQWJ");
    MDIfrmMain w;
    ASSERT_EQ(w.OpenPro(a), 0);
    ASSERT_EQ(w.OpenPro(b), 0);
    // What an editor shows of its unit work.
    w.ABMain().setCaption("miStatusWork", QStringLiteral("名称:新区_一号楼"));
    w.ABMain().setCaption("miStatusDQ", QStringLiteral("地区:济南市"));
    w.ABMain().setCaption("miStatusType", QStringLiteral("工程类别:Ⅲ类"));

    w.mdiArea()->currentSubWindow()->close();
    flushEvents();
    EXPECT_EQ(w.ABMain().caption("miStatusWork"), QStringLiteral("名称:新区_一号楼")) << "one is still open";

    w.mdiArea()->currentSubWindow()->close();
    flushEvents();
    // Each panel has its own idle text: the first shows 就绪, the region keeps its bare label and
    // the type becomes empty.
    EXPECT_EQ(w.ABMain().caption("miStatusWork"), QStringLiteral("就绪"));
    EXPECT_EQ(w.ABMain().caption("miStatusDQ"), QStringLiteral("地区:"));
    EXPECT_EQ(w.ABMain().caption("miStatusType"), QString());
}

TEST_F(OpenProTest, TheProgramsWindowsCarryItsIcon)
{
    const QIcon icon = app::ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    // Read once for the program: every window shares the one icon.
    EXPECT_EQ(app::ProgramIcon().cacheKey(), icon.cacheKey());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256)));
    // The icons are compared as rendered 32 by 32 images, since a window's icon need not be the
    // same object to look the same.
    const QImage expected = icon.pixmap(32, 32).toImage();

    const QString path = makeUnitWorkFile(files, QStringLiteral("综合楼"), ".ZQWJ");
    MDIfrmMain w;
    ASSERT_EQ(w.OpenPro(path), 0);
    EXPECT_EQ(w.windowIcon().pixmap(32, 32).toImage(), expected);
    QMdiSubWindow* editor = w.mdiArea()->currentSubWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowIcon().pixmap(32, 32).toImage(), expected);

    // The desktop entry names it, and the icons it installs are the program's.
    QFile entry(qEnvironmentVariable("MOFAN_SOURCE_DIR") + "/src/app/desktop/mofan.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // Split into lines so that the entry has to match whole; Icon=mofan-old would not pass.
    EXPECT_TRUE(QString::fromUtf8(entry.readAll()).split('\n').contains(QStringLiteral("Icon=mofan")));
    const QImage installed(qEnvironmentVariable("MOFAN_SOURCE_DIR") + "/src/app/icons/mofan-32.png");
    // QImage equality also compares the pixel format, so the PNG is converted first.
    EXPECT_EQ(installed.convertToFormat(expected.format()), expected);
}

// Each program folder keeps its own recent files: a fresh one lists none of another's.
TEST_F(OpenProTest, EachProgramFolderKeepsItsOwnRecentFiles)
{
    const QString a = makeUnitWorkFile(files, QStringLiteral("甲"), ".ZQWJ");
    const QString one = temp() + QStringLiteral("/一号程序");
    const QString two = temp() + QStringLiteral("/二号程序");
    ASSERT_TRUE(QDir().mkpath(one) && QDir().mkpath(two));
    {
        MDIfrmMain first;
        first.KeepRecentFilesOf(one);
        ASSERT_EQ(first.OpenPro(a), 0);
        first.mdiArea()->closeAllSubWindows();
        flushEvents();
    }
    EXPECT_TRUE(QFileInfo(one + QStringLiteral("/RecentFiles.txt")).isFile());
    {
        MDIfrmMain fresh;
        fresh.KeepRecentFilesOf(two);
        EXPECT_TRUE(fresh.MRU().Entries().isEmpty());
        EXPECT_FALSE(fresh.ABMain().isVisible(QStringLiteral("miFMru1")));
    }
    // Naming the first folder again is enough to bring back both the list and its menu item; no
    // file has to be opened.
    MDIfrmMain again;
    again.KeepRecentFilesOf(one);
    EXPECT_EQ(again.MRU().Entries(), QStringList{a});
    EXPECT_EQ(again.ABMain().caption("miFMru1"), a);
}

// The recent files outlive the program: the next main window reads them from the settings.
TEST_F(OpenProTest, TheRecentFilesOutliveTheProgram)
{
    const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\墨凡软件\\测试\\RecentFiles");
    const QString a = makeUnitWorkFile(files, QStringLiteral("甲"), ".ZQWJ");
    const QString b = makeUnitWorkFile(files, QStringLiteral("乙"), ".ZQWJ");
    {
        MDIfrmMain first;
        first.KeepRecentFiles(key);
        EXPECT_TRUE(first.MRU().Entries().isEmpty());
        ASSERT_EQ(first.OpenPro(a), 0);
        ASSERT_EQ(first.OpenPro(b), 0);
        // PrjWindows outlives this window, so the editors are closed to free their slots. That
        // lets the reopened file land in slot 1 at the end.
        first.mdiArea()->closeAllSubWindows();
        flushEvents();
    }
    MDIfrmMain next;
    EXPECT_TRUE(next.MRU().Entries().isEmpty()) << "without its store the list starts empty";
    // The stored list is loaded by this call and not by the constructor, with its order kept: b
    // was opened last and comes first.
    next.KeepRecentFiles(key);
    EXPECT_EQ(next.MRU().Entries(), (QStringList{b, a}));
    EXPECT_EQ(next.ABMain().caption("miFMru1"), b);
    EXPECT_EQ(next.ABMain().caption("miFMru2"), a);
    EXPECT_TRUE(next.ABMain().isEnabled("miFMru1"));
    EXPECT_EQ(next.RunCommand("miFMru2"), MDIfrmMain::CommandResult::Done);
    EXPECT_EQ(PrjWindows[1].FilePath(), a);
}

/*
 * Drives the project manager window through its public methods and checks what it leaves behind:
 * folders and record files, the PrjWindows and EditWindows registries, the tree, and the recorded
 * message boxes. The fixture passes a context with recording callbacks to frmNewTree before the
 * single shared instance is first fetched, and unloads that instance after each test. On the New
 * tab the names typed into vsfNew go through cmdSure_Click to become a slot and an editor. On the
 * Open tab the current row of vsfOpen is unfolded, opened or created afresh, and quantity files
 * enter through CreatGCLFile. Loading reads the setting and the folders, so tests about the
 * starting state prepare both before they fetch the window.
 */
#include "ProjectsTestSupport.h"

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/PrjTreeGrid.h"
#include "projects/PrjTreeSort.h"
#include "projects/frmNewTree.h"
#include "startup/AppFolders.h"
#include "startup/SettingsTable.h"
#include "startup/StartupState.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace Col = PrjTreeColumns;

namespace {

// Shared by the window tests. The callbacks put into the context only record their arguments, so a
// test can tell whether the window chose to open a file, to create one or to refuse.
class ProjectManagerTest : public pmtest::ProgramFolderTest {
protected:
    // The base fixture goes first because the context filled in below is used together with the
    // program folder it prepares. A test that changes a callback later has to call setContext
    // again before it relies on the change.
    void SetUp() override
    {
        pmtest::ProgramFolderTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so this one has to leave by
        // itself.
        if (IsSkipped())
            return;
        // Returns 0 without opening anything; the recorded path is the whole effect. Capturing
        // this ties the callback to the lifetime of the fixture, which matters in TearDown.
        context.openPro = [this](const QString& path) {
            opened << path;
            return 0;
        };
        context.addRecentFile = [this](const QString& path) { recent << path; };
        frmNewTree::setContext(context);
    }
    // GoogleTest calls this after a skipped SetUp as well, so unloading has to work when no window
    // was ever created.
    void TearDown() override
    {
        // The callbacks point into this fixture, which is destroyed right after the test. The
        // window therefore goes first, and then the context holding those callbacks is replaced by
        // an empty one.
        frmNewTree::unloadInstance();
        frmNewTree::setContext({});
        pmtest::ProgramFolderTest::TearDown();
    }
    // Fetches the one instance and shows it. Tests that need the hidden form call
    // frmNewTree::instance() directly, because some results depend on visibility: NewPrjDone is
    // set by the hidden form only, and a Finish message refills the tree only while the window is
    // shown.
    frmNewTree* window()
    {
        frmNewTree* w = frmNewTree::instance();
        w->show();
        return w;
    }
    // Column 2 holds the values, with the project in row 3, the single works in row 4 and the unit
    // work in row 5; row 2 receives the unit work name too. Writing to the model bypasses the
    // filter on typed characters, so names such as "../出界" reach cmdSure_Click unchanged.
    void setNames(frmNewTree* w, const QString& project, const QString& singleWorks, const QString& unitWork)
    {
        w->vsfNew().setText(3, 2, project);
        w->vsfNew().setText(4, 2, singleWorks);
        w->vsfNew().setText(5, 2, unitWork);
        w->vsfNew().setText(2, 2, unitWork);
    }
    // Everything below the program folder, for "nothing changed" checks.
    QStringList filesBelow(const QString& rel) const
    {
        // Paths are relative to the folder asked for and sorted, because QDirIterator promises no
        // order and two snapshots must compare equal. Only names are collected, so a file whose
        // contents changed does not show up as a difference.
        QStringList out;
        const QString base = at(rel);
        QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(base).relativeFilePath(it.next());
        out.sort();
        return out;
    }
    // Row 0 is the head, so the search starts at 1 and returns the first exact match from the top,
    // or -1 when there is none. Passing -1 on to setCurrentCell would leave no current row, so
    // callers that depend on the row check it first.
    int rowOf(frmNewTree* w, const QString& name) const
    {
        for (int r = 1; r < w->vsfOpen().rows(); ++r)
            if (w->vsfOpen().text(r, Col::Name) == name)
                return r;
        return -1;
    }
    // A quantity file: a grid file whose row 0 is the head.
    QString quantityFile(const QString& rel, const QStringList& head)
    {
        // Builds three rows: the head, one item row with a code in column 0, and an empty last
        // row.
        grid::GridModel g;
        g.setRows(3);
        // A short head still gives twelve columns: with {"1", "基础", "99"} columns 3 to 11 exist
        // and are empty. The explicit int lets std::max compare the literal with a size of another
        // integer type.
        g.setCols(std::max<int>(12, head.size()));
        for (int c = 0; c < head.size(); ++c)
            g.setText(0, c, head[c]);
        g.setText(1, 0, QStringLiteral("010101001"));
        const QString path = at(rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion returns without a value
        // and cannot be used in a function that returns a QString.
        EXPECT_TRUE(grid::GridFile::save(g, path));
        return path;
    }

    // Filled by openPro in call order; it stays empty when the window creates a unit work instead
    // of opening one.
    QStringList opened;
    // Filled by addRecentFile; creating a unit work adds its path even before the file exists.
    QStringList recent;
};

// Both indexes are planted with text that is no grid, so loading them as grids afterwards shows
// that they were rebuilt. The bill folder holds P with one unit work, which gives head + folder +
// unit = 3 rows; the norm folder is empty, so only the head is left.
TEST_F(ProjectManagerTest, LoadingRebuildsBothIndexesAndStartsInTheModeOfSetting1)
{
    pmtest::writeFile(context.billIndex, "stale");
    pmtest::writeFile(context.normIndex, "stale");
    pmtest::makeFolder(context.billRoot + "/P");
    pmtest::makeUnitWork(context.billRoot + "/P/u.ZQWJ", QStringLiteral("12.5"));
    // Has to be set before instance() is called, because the starting mode is taken from it while
    // the window loads: "0" means norm mode here.
    settings[1] = QStringLiteral("0");

    frmNewTree* w = frmNewTree::instance();
    EXPECT_TRUE(w->optDE()->isChecked());
    EXPECT_EQ(w->currentTab(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("新建"));
    grid::GridModel bill, norm;
    ASSERT_TRUE(grid::GridFile::load(context.billIndex, bill));
    ASSERT_TRUE(grid::GridFile::load(context.normIndex, norm));
    EXPECT_EQ(bill.rows(), 3);
    EXPECT_EQ(norm.rows(), 1);
    EXPECT_EQ(w->vsfOpen().rows(), 1);  // the norm tree is shown
    // The New tab holds the defaults.
    EXPECT_EQ(w->vsfNew().rows(), 41);
    EXPECT_EQ(w->vsfNew().text(29, 2), QStringLiteral("Ⅲ类"));
    EXPECT_FALSE(w->barNew().isEnabled(QStringLiteral("Cling")));

    // Mode 2 swaps the bill tree in, so the row count goes from 1 to 3.
    w->selectPricingMode(2);
    EXPECT_EQ(w->vsfOpen().rows(), 3);
    // Row 1 is the folder P, not the unit work. Its cost is the sum of what lies below it, here
    // 12.5 alone, shown with two decimals.
    EXPECT_EQ(w->vsfOpen().text(1, Col::Cost), QStringLiteral("12.50"));
}

// Follows one creation through its results in turn: tagged folders, the record under Prj/1, the
// window slot, the editor and the recent list.
TEST_F(ProjectManagerTest, CreatingABillModeUnitWorkPreparesFoldersRecordAndEditor)
{
    frmNewTree* w = window();
    // The paths and extensions expected below hold for bill mode only, so a different starting
    // mode stops the test here.
    ASSERT_TRUE(w->optQD()->isChecked());
    setNames(w, QStringLiteral("办公楼"), QStringLiteral("一号楼"), QStringLiteral("土建"));
    w->cmdSure_Click();

    const QString folder = context.billRoot + QStringLiteral("/办公楼/一号楼");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(pmtest::readFile(context.billRoot + QStringLiteral("/办公楼/MVPJ.tag")), QByteArray());
    EXPECT_EQ(pmtest::readFile(folder + QStringLiteral("/MVPJ.tag")), QByteArray());
    // The editor writes the unit-work file when it is first activated, not the project manager.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/土建.ZQWJ")));

    grid::GridModel info;
    // The record lies in a folder named after the slot number, here 1, and its extension depends
    // on the mode: .MVQ in bill mode, .MVD in norm mode.
    ASSERT_TRUE(grid::GridFile::load(at(QStringLiteral("Prj/1/土建.MVQ")), info));
    EXPECT_EQ(info.text(5, 2), QStringLiteral("土建"));
    EXPECT_EQ(info.text(3, 2), QStringLiteral("办公楼"));
    EXPECT_EQ(info.text(39, 2), QStringLiteral("16.5.9"));
    EXPECT_FALSE(info.text(38, 2).isEmpty());
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("Prj/1/土建/Undo"))).isDir());
    // A unit work created from typed names gets no tag in its working folder, unlike one created
    // from a tree row whose file is gone.
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("Prj/1/土建/MVPJ.tag"))));

    // Slots are numbered from 1. The count is a fatal check because the slot is read right after
    // it.
    ASSERT_EQ(PrjWindows.count(), 1);
    const PrjWindowInfo& slot = PrjWindows[1];
    EXPECT_TRUE(slot.inUse());
    EXPECT_EQ(slot.PricingMode, 2);
    EXPECT_EQ(slot.FileExt, QStringLiteral(".ZQWJ"));
    EXPECT_EQ(slot.InfoExt, QStringLiteral(".MVQ"));
    EXPECT_EQ(slot.FileFolder, folder);
    EXPECT_EQ(slot.UnitName, QStringLiteral("土建"));
    EXPECT_EQ(slot.ProjectName(), QStringLiteral("办公楼"));
    // The editor is registered under the same number as its slot and carries that number as text
    // in its Tag property, which is what links the two.
    ASSERT_NE(EditWindows.find(1), nullptr);
    EXPECT_EQ(EditWindows.find(1)->property("Tag").toString(), QStringLiteral("1"));
    EXPECT_EQ(recent, QStringList{folder + QStringLiteral("/土建.ZQWJ")});
    EXPECT_FALSE(w->isVisible());
}

// The single works is left empty, so that level drops out and the file path is P/U.ZDWJ directly
// below the norm root.
TEST_F(ProjectManagerTest, ANormModeUnitWorkGoesUnderTheNormRoot)
{
    frmNewTree* w = window();
    w->selectPricingMode(1);
    setNames(w, QStringLiteral("P"), QString(), QStringLiteral("U"));
    w->cmdSure_Click();
    EXPECT_TRUE(QFileInfo(context.normRoot + QStringLiteral("/P/MVPJ.tag")).isFile());
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("Prj/1/U.MVD"))).isFile());
    ASSERT_EQ(PrjWindows.count(), 1);
    EXPECT_EQ(PrjWindows[1].PricingMode, 1);
    EXPECT_EQ(PrjWindows[1].FilePath(), context.normRoot + QStringLiteral("/P/U.ZDWJ"));
}

// With only S and U given, S moves up to be the project and the single works name stays empty, so
// the folder is /S. With only V given, the unit work belongs to the root itself, which gets no tag
// because it is not a project.
TEST_F(ProjectManagerTest, EmptyLevelsDropOutAndASingleWorksAloneBecomesTheProject)
{
    frmNewTree* w = window();
    setNames(w, QString(), QStringLiteral("S"), QStringLiteral("U"));
    w->cmdSure_Click();
    ASSERT_EQ(PrjWindows.count(), 1);
    EXPECT_EQ(PrjWindows[1].FileFolder, context.billRoot + QStringLiteral("/S"));
    EXPECT_EQ(PrjWindows[1].ProjectName(), QStringLiteral("S"));
    EXPECT_TRUE(PrjWindows[1].SingleWorksName().isEmpty());

    // The same instance comes back, hidden by the first creation. Going over the Open tab and back
    // brings up the New tab again before the next names are entered.
    w = window();
    w->selectTab(1);
    w->selectTab(0);
    setNames(w, QString(), QString(), QStringLiteral("V"));
    w->cmdSure_Click();
    ASSERT_EQ(PrjWindows.count(), 2);
    EXPECT_EQ(PrjWindows[2].FileFolder, context.billRoot);
    EXPECT_FALSE(QFileInfo::exists(context.billRoot + QStringLiteral("/MVPJ.tag")));
}

// Each case must produce exactly one message, leave the window open for a correction, and create
// neither a file nor a slot.
TEST_F(ProjectManagerTest, RefusalsChangeNothingOnDisk)
{
    pmtest::makeFolder(context.billRoot + QStringLiteral("/P"));
    pmtest::makeUnitWork(context.billRoot + QStringLiteral("/P/Have.ZQWJ"));
    // Names that differ only in letter case count as the same, at both levels: p with HAVE
    // collides with the existing P/Have.ZQWJ. Path separators and ".." are refused, since joined
    // to the root they could lead to another folder.
    const struct {
        const char16_t* project;
        const char16_t* unitWork;
        QString message;
    } cases[] = {
        {u"P", u"", QStringLiteral("请输入单位工程名称！")},
        {u"P", u"Have", QStringLiteral("已经存在同名文件，请重新输入单位工程名称！")},
        {u"P", u"have", QStringLiteral("已经存在同名文件，请重新输入单位工程名称！")},
        {u"p", u"HAVE", QStringLiteral("已经存在同名文件，请重新输入单位工程名称！")},
        {u"../出界", u"U", QStringLiteral("项目名称“../出界”含有“/”、“\\”、“..”或其他不能用于文件名的字符，请重新输入！")},
        {u"P", u"a\\b", QStringLiteral("单位工程名称“a\\b”含有“/”、“\\”、“..”或其他不能用于文件名的字符，请重新输入！")},
        {u"P", u"..", QStringLiteral("单位工程名称“..”含有“/”、“\\”、“..”或其他不能用于文件名的字符，请重新输入！")},
    };
    frmNewTree* w = window();
    // Taken after the window has loaded, because loading writes the index files and would itself
    // count as a change.
    const QStringList before = filesBelow(QString());
    for (const auto& c : cases) {
        // A new recorder for each case, so that a size of 1 refers to this click alone.
        ui::RecordingResponder boxes;
        setNames(w, QString::fromUtf16(c.project), QString(), QString::fromUtf16(c.unitWork));
        w->cmdSure_Click();
        ASSERT_EQ(boxes.requests().size(), 1) << c.message.toStdString();
        EXPECT_EQ(boxes.lastText(), c.message);
        EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Information);
        EXPECT_EQ(boxes.requests()[0].caption, ui::kProductTitle);
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(filesBelow(QString()), before);
    EXPECT_EQ(PrjWindows.count(), 0);
}

// Creation alone leaves no unit-work file, so the test writes the one the editor would write and
// then refills the tree from disk.
TEST_F(ProjectManagerTest, AfterTheEditorSavedItTheUnitWorkIsInTheTreeWithItsTotal)
{
    frmNewTree* w = window();
    setNames(w, QStringLiteral("办公楼"), QStringLiteral("一号楼"), QStringLiteral("土建"));
    w->cmdSure_Click();
    // What the editor does on its first activation and when it stores its total.
    const QString file = PrjWindows[1].FilePath();
    pmtest::makeTaggedUnitWork(file, pmtest::tagOf(QStringLiteral("土建"), QStringLiteral("1234.5")));
    // Without a saved index the tree has to be built from the folders, which is the only place
    // where the new total can be found.
    modMDI::DeleteFileOrFolder(modMDI::kFileKind, context.billIndex);
    w->selectPricingMode(2);
    w->InitOpen();
    ASSERT_TRUE(QFileInfo::exists(context.billIndex));

    const int unit = rowOf(w, QStringLiteral("土建"));
    // Rules out both the head, row 0, and the -1 of a name not found.
    ASSERT_GT(unit, 0);
    EXPECT_EQ(w->vsfOpen().text(unit, Col::Path), file);
    EXPECT_EQ(w->vsfOpen().text(unit, Col::Cost), QStringLiteral("1234.50"));
    // The one unit work's total goes up through both folder levels, so the project and the single
    // works each show 1234.50.
    EXPECT_EQ(w->vsfOpen().text(rowOf(w, QStringLiteral("办公楼")), Col::Cost), QStringLiteral("1234.50"));
    EXPECT_EQ(w->vsfOpen().text(rowOf(w, QStringLiteral("一号楼")), Col::Cost), QStringLiteral("1234.50"));
}

// The same button does three things depending on the current row: it asks for a selection when
// there is none, unfolds a folder, and passes a unit work's path to openPro.
TEST_F(ProjectManagerTest, OpeningFromTheTree)
{
    pmtest::makeFolder(context.billRoot + QStringLiteral("/P"));
    pmtest::makeUnitWork(context.billRoot + QStringLiteral("/P/a.ZQWJ"));
    pmtest::makeUnitWork(context.billRoot + QStringLiteral("/P/b.ZQWJ"));
    frmNewTree* w = window();
    w->selectTab(1);
    ASSERT_EQ(w->windowTitle(), QStringLiteral("打开"));

    {
        ui::RecordingResponder boxes;
        // Takes the current row away, which is the state in which the message has to appear.
        w->vsfOpen().setCurrentCell(-1, -1);
        w->cmdSure_Click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("请先选中要打开的工程！")});
    }
    const int project = rowOf(w, QStringLiteral("P"));
    w->vsfOpen().setCurrentCell(project, 0);
    // Folders start folded; without this check the unfolding below could pass without the click
    // having done anything.
    ASSERT_TRUE(w->vsfOpen().isCollapsed(project));
    w->cmdSure_Click();  // a folder row unfolds
    EXPECT_FALSE(w->vsfOpen().isCollapsed(project));
    EXPECT_TRUE(opened.isEmpty());

    w->vsfOpen().setCurrentCell(rowOf(w, QStringLiteral("a")), 0);
    w->cmdSure_Click();
    EXPECT_EQ(opened, QStringList{context.billRoot + QStringLiteral("/P/a.ZQWJ")});
}

// The row still supplies the path, and the project P and single works S are derived from the
// folders between the root and the file.
TEST_F(ProjectManagerTest, ARowWhoseFileIsGoneIsCreatedAfreshInItsFolder)
{
    pmtest::makeFolder(context.billRoot + QStringLiteral("/P"));
    pmtest::makeFolder(context.billRoot + QStringLiteral("/P/S"));
    pmtest::makeUnitWork(context.billRoot + QStringLiteral("/P/S/gone.ZQWJ"));
    frmNewTree* w = window();
    w->selectTab(1);
    // Removed only after the tree was filled, so the row stays in the grid while its file is gone.
    ASSERT_TRUE(QFile::remove(context.billRoot + QStringLiteral("/P/S/gone.ZQWJ")));
    w->vsfOpen().setCurrentCell(rowOf(w, QStringLiteral("gone")), 0);
    w->OpenSelectedNode();

    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(PrjWindows.count(), 1);
    EXPECT_EQ(PrjWindows[1].FilePath(), context.billRoot + QStringLiteral("/P/S/gone.ZQWJ"));
    EXPECT_EQ(PrjWindows[1].ProjectName(), QStringLiteral("P"));
    EXPECT_EQ(PrjWindows[1].SingleWorksName(), QStringLiteral("S"));
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("Prj/1/gone/MVPJ.tag"))));  // travels in the file
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->NewPrjDone);  // set by the hidden form only
}

// Here the path is given explicitly and not built from names, so NewPrj has to compare it with the
// bill root by itself. The caption names the method, whereas refusals of typed names carry the
// product title.
TEST_F(ProjectManagerTest, NewPrjNeverCreatesOutsideTheRoot)
{
    frmNewTree* w = window();
    ui::RecordingResponder boxes;
    const QString outside = at(QStringLiteral("elsewhere/x.ZQWJ"));
    w->NewPrj(QString(), QString(), QStringLiteral("x"), outside, QString());
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("NewPrj"));
    // Both paths go into one arg() call. Qt then replaces the markers in a single pass, so a "%2"
    // inside the first path would not be taken for a marker.
    EXPECT_EQ(boxes.lastText(), QStringLiteral("工程文件“%1”不在工程文件夹“%2”之内，不能在那里建立单位工程！")
                                    .arg(QDir::toNativeSeparators(outside), QDir::toNativeSeparators(context.billRoot)));
    // Even the parent folder must not appear, so the refusal has to come before any folder is
    // made.
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("elsewhere"))));
    EXPECT_EQ(PrjWindows.count(), 0);
}

// A norm-mode file is opened while the window is in bill mode: the mode decides only which file
// type comes first in the filter, not what may be opened.
TEST_F(ProjectManagerTest, BrowsingOpensEitherKindOfFile)
{
    const QString file = at(QStringLiteral("外来/a.ZDWJ"));
    pmtest::makeUnitWork(file);
    frmNewTree* w = window();
    ui::RecordingFileDialogResponder dialogs;
    dialogs.queueAnswer(file);
    // An empty answer stands for a cancelled dialog, after which openPro must not be called a
    // second time.
    dialogs.queueAnswer(QString());
    w->RunTreeTool(QStringLiteral("Find"));
    ASSERT_EQ(dialogs.requests().size(), 1);
    const ui::FileDialogRequest& r = dialogs.requests()[0];
    EXPECT_EQ(r.caption, QStringLiteral("工程路径"));
    EXPECT_EQ(r.filter, QStringLiteral("墨凡套价文件(*.ZQWJ)|*.ZQWJ|墨凡套价文件(*.ZDWJ)|*.ZDWJ"));
    EXPECT_TRUE(r.start.endsWith(QStringLiteral("路径")));
    EXPECT_EQ(opened, QStringList{file});

    w->selectPricingMode(1);
    w->BrowseForProject();  // cancelled
    EXPECT_EQ(dialogs.lastRequest().filter, QStringLiteral("墨凡套价文件(*.ZDWJ)|*.ZDWJ|墨凡套价文件(*.ZQWJ)|*.ZQWJ"));
    EXPECT_EQ(opened.size(), 1);
}

// Starts in norm mode so that the switch to bill mode can be seen; the .BS file itself brings it
// about. The head then supplies the folders and the name: 住宅, 1号楼 and 基础 become 住宅/1号楼/基础.ZQWJ.
TEST_F(ProjectManagerTest, AQuantityFileBecomesANewUnitWork)
{
    // unit display, name, norm system (SLDEID), -, -, project, measure flag, single works, area
    const QString path = quantityFile(QStringLiteral("算量/楼.BS"),
                                      {"1", "基础", "1", "", "", "住宅", "1", "1号楼", "888", "", "", "1"});
    frmNewTree* w = frmNewTree::instance();
    w->selectPricingMode(1);
    w->CreatGCLFile(path);

    EXPECT_TRUE(w->optQD()->isChecked());
    EXPECT_TRUE(w->NewPrjDone);
    ASSERT_EQ(PrjWindows.count(), 1);
    const PrjWindowInfo& slot = PrjWindows[1];
    EXPECT_EQ(slot.FilePath(), context.billRoot + QStringLiteral("/住宅/1号楼/基础.ZQWJ"));
    grid::GridModel info;
    ASSERT_TRUE(grid::GridFile::load(at(QStringLiteral("Prj/1/基础.MVQ")), info));
    EXPECT_EQ(info.text(2, 2), QStringLiteral("基础"));
    EXPECT_EQ(info.text(9, 2), QStringLiteral("888"));
    // The head holds only numbers for these rows. The unit display "1" and norm system "1" have
    // been turned into the texts that the record stores.
    EXPECT_EQ(info.text(25, 2), QStringLiteral("定额单位"));
    EXPECT_EQ(info.text(26, 2), QStringLiteral("山东省建筑工程消耗量定额（SD 01-31-2016）"));
    EXPECT_EQ(info.text(27, 2), QStringLiteral("山东省建筑工程消耗量定额(2016)"));
    EXPECT_EQ(info.text(28, 2), QStringLiteral("建筑工程"));
    ASSERT_NE(EditWindows.find(1), nullptr);
    // The editor receives the measure flag and the path joined by "#"; the flag is "1" in this
    // head, so the text begins with "1#".
    EXPECT_EQ(EditWindows.find(1)->property("Get_msInProInfo").toString(), QStringLiteral("1#") + path);
}

// The letters that mark a takeoff program's workbook export may stand in any folder above a
// quantity file (a user's name, a scratch folder's random one): a grid file there is still read
// as a grid file, not refused as a workbook that cannot be read.
TEST_F(ProjectManagerTest, AGridQuantityFileInAFolderNamedWithTCIsNoWorkbook)
{
    // Only a folder name contains the letters and the content is a grid file. The head equals that
    // of the preceding test, so the resulting path must be the same, with no message on the way.
    const QString path = quantityFile(QStringLiteral("TC用户/算量/楼.BS"),
                                      {"1", "基础", "1", "", "", "住宅", "1", "1号楼", "888", "", "", "1"});
    ui::RecordingResponder boxes;
    frmNewTree* w = frmNewTree::instance();
    w->selectPricingMode(1);
    w->CreatGCLFile(path);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    ASSERT_EQ(PrjWindows.count(), 1);
    EXPECT_EQ(PrjWindows[1].FilePath(), context.billRoot + QStringLiteral("/住宅/1号楼/基础.ZQWJ"));
}

// The project and single works cells are empty, so the file goes directly below the norm root as
// 安装.ZDWJ. The .ys extension is enough to select norm mode.
TEST_F(ProjectManagerTest, AYsFileIsNormModeAndHandsOverWithoutMeasures)
{
    const QString path = quantityFile(QStringLiteral("算量/楼.ys"), {"0", "安装", "1", "", "", "", "1", "", "", "", "", ""});
    QString handedOver;
    context.handOverQuantityFile = [&](QWidget*, const QString& text) { handedOver = text; };
    // The context is passed again after the callback was added, and before the window is loaded.
    frmNewTree::setContext(context);
    frmNewTree* w = frmNewTree::instance();
    w->CreatGCLFile(path);
    EXPECT_TRUE(w->optDE()->isChecked());
    ASSERT_EQ(PrjWindows.count(), 1);
    EXPECT_EQ(PrjWindows[1].FilePath(), context.normRoot + QStringLiteral("/安装.ZDWJ"));
    // The measure flag in this head is "1" as well, yet "0#" is handed over: for a .ys file the
    // head does not decide it.
    EXPECT_EQ(handedOver, QStringLiteral("0#") + path);
}

// Covers two places of refusal. An unusable norm system ends with the product title as caption,
// while bad names get as far as NewPrj and are reported under its name.
TEST_F(ProjectManagerTest, QuantityFilesThatCannotBecomeAUnitWork)
{
    frmNewTree* w = frmNewTree::instance();
    // Limited to this folder because the quantity files are written below 算量 during the loop, and
    // a snapshot of the whole program folder would differ for that reason alone.
    const QStringList before = filesBelow(QStringLiteral("清单文件"));
    const struct {
        QStringList head;
        QString message;
        QString caption;
    } cases[] = {
        {{"1", "基础", "99"}, QStringLiteral("无法输出到墨凡套价！"), ui::kProductTitle},
        // A norm system that no number holds names none, like an unknown one.
        {{"1", "基础", "1e300"}, QStringLiteral("无法输出到墨凡套价！"), ui::kProductTitle},
        {{"1", "基础", "99999999999999999999"}, QStringLiteral("无法输出到墨凡套价！"), ui::kProductTitle},
        {{"1", "基础/../../x", "1"},
         QStringLiteral("单位工程名称“基础/../../x”含有“/”、“\\”、“..”或其他不能用于文件名的字符，请重新输入！"),
         QStringLiteral("NewPrj")},
        {{"1", "基础", "1", "", "", ".."},
         QStringLiteral("项目名称“..”含有“/”、“\\”、“..”或其他不能用于文件名的字符，请重新输入！"), QStringLiteral("NewPrj")},
    };
    int n = 0;
    for (const auto& c : cases) {
        ui::RecordingResponder boxes;
        // The counter gives every case its own file, 1.BS, 2.BS and so on, so no case reads what
        // an earlier one wrote.
        w->CreatGCLFile(quantityFile(QStringLiteral("算量/%1.BS").arg(++n), c.head));
        ASSERT_EQ(boxes.requests().size(), 1) << c.message.toStdString();
        EXPECT_EQ(boxes.lastText(), c.message);
        EXPECT_EQ(boxes.requests()[0].caption, c.caption);
        EXPECT_FALSE(w->NewPrjDone);
    }
    {
        ui::RecordingResponder boxes;
        // A file that does not exist is reported as a warning by CreatGCLFile itself, not as a
        // refusal of its contents.
        w->CreatGCLFile(at(QStringLiteral("算量/没有.BS")));
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("CreatGCLFile"));
        EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Warning);
    }
    EXPECT_EQ(filesBelow(QStringLiteral("清单文件")), before);
    EXPECT_EQ(PrjWindows.count(), 0);
}

// The converted grid replaces the workbook under the same path, and the import then continues from
// it.
TEST_F(ProjectManagerTest, AWorkbookQuantityFileIsRewrittenAsAGridFile)
{
    const QString path = at(QStringLiteral("TC导出/楼.BS"));
    // The folder begins with TC, as in the grid-file test, but these bytes are no grid file, so
    // the workbook loader is needed.
    pmtest::writeFile(path, "workbook bytes");
    // Delivers the sheet with its column letters in row 0 and its row numbers in column 0. The
    // conversion drops both, so 墙 moves from row 1, column 2 to row 0, column 1, and three rows
    // become two. Column 1 of the head is the name, which is why the unit work is called 墙.
    context.loadWorkbook = [](const QString&, grid::GridModel& g, QString*) {
        const QStringList rows[] = {{"", "A", "B", "C"}, {"1", "1", "墙", "1"}, {"2", "010101001", "", ""}};
        g.setRows(3);
        g.setCols(4);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                g.setText(r, c, rows[r][c]);
        return true;
    };
    frmNewTree::setContext(context);
    frmNewTree::instance()->CreatGCLFile(path);
    grid::GridModel converted;
    ASSERT_TRUE(grid::GridFile::load(path, converted));
    EXPECT_EQ(converted.rows(), 2);
    EXPECT_EQ(converted.text(0, 1), QStringLiteral("墙"));
    ASSERT_EQ(PrjWindows.count(), 1);
    EXPECT_EQ(PrjWindows[1].UnitName, QStringLiteral("墙"));
}

TEST_F(ProjectManagerTest, ClosingSavesTheIndexCancelDoesNot)
{
    frmNewTree* w = window();
    // With the index removed, its return shows which way of leaving the window wrote it.
    QFile::remove(context.billIndex);
    w->cmdCancel_Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(QFileInfo::exists(context.billIndex));
    w->show();
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(QFileInfo::exists(context.billIndex));
    // Closing only hides the window; the instance stays until unloadInstance.
    EXPECT_EQ(frmNewTree::loadedInstance(), w);  // still loaded
}

// Compares the saved index with the grid on screen, so a sort that changed only the display would
// fail.
TEST_F(ProjectManagerTest, AHeaderClickSortsAndSavesTheTree)
{
    for (const char* name : {"乙", "甲", "丙"}) {
        pmtest::makeFolder(context.billRoot + "/" + QString::fromUtf8(name));
        pmtest::makeUnitWork(context.billRoot + "/" + QString::fromUtf8(name) + "/u.ZQWJ");
    }
    frmNewTree* w = window();
    w->selectTab(1);
    w->SortByHeader(Col::Name, 0);
    grid::GridModel saved;
    ASSERT_TRUE(grid::GridFile::load(context.billIndex, saved));
    EXPECT_TRUE(saved == w->vsfOpen());
    EXPECT_EQ(PrjTree::SortFlag(saved, Col::Name), 1);
    QStringList top;
    for (int r = 1; r < saved.rows(); ++r)
        if (saved.outlineLevel(r) == 0)
            top << saved.text(r, Col::Name);
    // By code, 甲 is U+7532, 乙 U+4E59 and 丙 U+4E19, so descending order gives 甲, 乙, 丙.
    EXPECT_EQ(top, (QStringList{"甲", "乙", "丙"}));  // descending by character code
}

// The copied row is kept as a row number in the grid, and after a mode change that number would
// point into the other tree. Zero means nothing is held, as row 0 is the head.
TEST_F(ProjectManagerTest, ChangingTheModeForgetsTheRowHeldForPasting)
{
    frmNewTree* w = window();
    w->CopiedRow = 1;
    w->selectPricingMode(1);
    EXPECT_EQ(w->CopiedRow, 0);
    EXPECT_FALSE(w->barNew().isEnabled(QStringLiteral("ToolBar"), QStringLiteral("Cling")));
    EXPECT_FALSE(w->barNew().isEnabled(QStringLiteral("popRB"), QStringLiteral("Cling")));
}

TEST_F(ProjectManagerTest, TheToolbarHasItsToolsAndOnlyBuiltOnesAreEnabled)
{
    frmNewTree* w = window();
    ui::CommandBars& bar = w->barNew();
    // Compares the order as well as the keys, including the empty entries between the groups.
    EXPECT_EQ(bar.toolKeys(QStringLiteral("ToolBar")),
              (QStringList{"Find", "", "RefreshNode", "Search", "SearchText", "", "XMNode", "DXNode", "DWNode", "",
                           "Insert", "Del", "Rename", "", "Expand", "Collapse", "", "Copy", "Cling", "CreatData", "PM",
                           "XMHZ"}));
    EXPECT_EQ(bar.toolKeys(QStringLiteral("popPM")), (QStringList{"RefreshCode", "EditProjectCJ"}));
    EXPECT_EQ(bar.caption(QStringLiteral("Del")), QStringLiteral("删除"));
    EXPECT_EQ(bar.tool(QStringLiteral("Find")).hint, QStringLiteral("浏览非安装目录下的工程文件并打开"));
    for (const char* key : {"Find", "RefreshNode", "Search", "Expand", "Collapse", "XMNode", "DXNode", "DWNode", "Insert",
                            "Del", "Rename", "Copy", "RefreshCode"})
        EXPECT_TRUE(bar.isEnabled(QLatin1String(key))) << key;
    // Pasting waits for a copy; the project-wide outputs are not there yet.
    for (const char* key : {"Cling", "XMHZ", "CreatPBData_QD", "CreatPBData_JN", "EditProjectCJ"})
        EXPECT_FALSE(bar.isEnabled(QLatin1String(key))) << key;
    // The same key can stand in several bars with a state of its own, so the popup's tools are
    // checked by bar name as well.
    EXPECT_TRUE(bar.isEnabled(QStringLiteral("popRB"), QStringLiteral("Expand")));
    EXPECT_TRUE(bar.isEnabled(QStringLiteral("popRB"), QStringLiteral("DWNode")));
    EXPECT_FALSE(bar.isEnabled(QStringLiteral("popRB"), QStringLiteral("Cling")));
    // Renumbering bill codes is a bill-mode command.
    w->selectPricingMode(1);
    EXPECT_FALSE(bar.isEnabled(QStringLiteral("popPM"), QStringLiteral("RefreshCode")));
}

TEST_F(ProjectManagerTest, FindTellsWhenNothingMatches)
{
    frmNewTree* w = window();
    w->selectTab(1);
    ui::RecordingResponder boxes;
    // Search takes its text from the bar's SearchText tool, so that has to be filled before the
    // command runs.
    w->barNew().setText(QStringLiteral("SearchText"), QStringLiteral("无此工程"));
    w->RunTreeTool(QStringLiteral("Search"));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("没有找到您需要的工程。"));
    EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Information);
}

// Changing tabs in a shown window must keep typed values, while showing it again after hiding must
// discard them. The second half checks this for both tabs the window can come up on.
TEST_F(ProjectManagerTest, TheNewTabKeepsWhatWasTypedWhileTheWindowIsShown)
{
    ui::RecordingResponder boxes;  // Cancel over typed values asks first: yes
    frmNewTree* w = window();
    setNames(w, QStringLiteral("P"), QString(), QStringLiteral("U"));
    w->vsfNew().setText(InfoRows::BuildingArea, 2, QStringLiteral("12500.5"));
    w->selectTab(1);
    w->selectTab(0);
    EXPECT_EQ(w->vsfNew().text(5, 2), QStringLiteral("U"));
    EXPECT_EQ(w->vsfNew().text(InfoRows::BuildingArea, 2), QStringLiteral("12500.5"));
    EXPECT_EQ(w->vsfNew().text(29, 2), QStringLiteral("Ⅲ类"));

    // Shown again after it was hidden, the tab starts from the defaults.
    w->hide();
    for (int tab : {0, 1}) {
        w->selectTab(tab);
        // A value the tab never holds: an empty name at the end proves that the timer ran and read
        // the cell.
        QString shownName = QStringLiteral("unset");
        // ShowModal does not return while the window is open, so the steps are queued beforehand
        // and run inside its event loop. The Cancel click at the end is what lets it return.
        QTimer::singleShot(0, w, [w, &shownName] {
            w->selectTab(0);
            shownName = w->vsfNew().text(5, 2);
            // Typing a name gives Cancel something to ask about; the single request expected below
            // comes from it.
            w->vsfNew().setText(5, 2, QStringLiteral("U"));
            w->cmdCancel_Click();
        });
        boxes.clear();
        w->ShowModal(tab == 0 ? 0 : -1);
        EXPECT_EQ(boxes.requests().size(), 1) << "Cancel asks before the typed name goes";
        EXPECT_TRUE(shownName.isEmpty()) << "shown on tab " << tab << ": " << shownName.toStdString();
        EXPECT_EQ(w->vsfNew().text(29, 2), QStringLiteral("Ⅲ类"));
    }
}

// Each case is typed into the real cell editor. Name rows lose characters that a file name cannot
// take, so "土建.1" becomes "土建1" and "A:B" becomes "AB", while the area keeps its point and free
// text keeps its slash.
TEST_F(ProjectManagerTest, NumbersTakeTheirDecimalPointAndOnlyNamesAreFiltered)
{
    frmNewTree* w = window();
    w->activateWindow();
    grid::GridWidget* view = w->vsfNewWidget();
    grid::GridModel& g = w->vsfNew();
    struct Case {
        int row;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {InfoRows::BuildingArea, "12500.5", "12500.5"},
        {12, "3.6", "3.6"},                     // 审核人: any text
        {11, "18/2", "18/2"},                   // 编制人: any text
        {InfoRows::UnitWorkTitle, "土建.1", "土建1"},  // a name takes no point
        {InfoRows::ProjectName, "A:B", "AB"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(view->editCell(c.row, 2)) << c.row;
        QLineEdit* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->clear();
        // Sent one key press at a time, because the filter works on key presses; setting the
        // editor's text would go past it.
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(editor, &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(editor, &enter);
        // Qt's item delegates queue the commit on Enter, so pending events have to run before the
        // cell is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(g.text(c.row, 2), QString::fromUtf8(c.kept)) << c.row;
    }
}

// Rows 1 and 24 are headings at outline level 0. They refuse the editor and show no arrow, even in
// the value column.
TEST_F(ProjectManagerTest, SectionRowsAreNotEditedAndChoiceCellsShowTheirArrow)
{
    frmNewTree* w = window();
    grid::GridWidget* view = w->vsfNewWidget();
    for (int section : {1, 24}) {
        ASSERT_EQ(w->vsfNew().outlineLevel(section), 0);
        EXPECT_FALSE(view->editCell(section, 2)) << section;
        EXPECT_FALSE(view->isChoiceCell(section, 2));
    }
    // The price region is picked from the norm system's regions as well.
    const std::vector<int> choices = {InfoRows::CreationDate, InfoRows::UnitDisplay, InfoRows::Specialty, InfoRows::NormSystem,
                                      InfoRows::WorkType, InfoRows::ProjectClass, InfoRows::Location, InfoRows::Region};
    for (int choice : choices)
        EXPECT_TRUE(view->isChoiceCell(choice, 2)) << choice;
    for (int typed : {int(InfoRows::BuildingArea), 12})
        EXPECT_FALSE(view->isChoiceCell(typed, 2)) << typed;
    EXPECT_FALSE(view->isChoiceCell(InfoRows::Specialty, 1));
    // The name rows offer the names of the tree once there are any.
    EXPECT_FALSE(view->isChoiceCell(InfoRows::ProjectName, 2));
    pmtest::makeFolder(context.billRoot + QStringLiteral("/P"));
    pmtest::makeUnitWork(context.billRoot + QStringLiteral("/P/a.ZQWJ"));
    // The list for the name rows comes from the tree, so the new folders count only once it has
    // been refreshed.
    w->RefreshAll();
    EXPECT_TRUE(view->isChoiceCell(InfoRows::ProjectName, 2));
}

// The column has a single combo list, which is set anew for the row being edited. Each editor is
// therefore closed before the next row is tried.
TEST_F(ProjectManagerTest, TheValueCellsGetTheirEditors)
{
    pmtest::makeFolder(context.billRoot + QStringLiteral("/P"));
    pmtest::makeFolder(context.billRoot + QStringLiteral("/P/土建"));
    pmtest::makeUnitWork(context.billRoot + QStringLiteral("/P/土建/a.ZQWJ"));
    pmtest::makeFolder(context.billRoot + QStringLiteral("/Q"));
    pmtest::makeFolder(context.billRoot + QStringLiteral("/Q/土建"));
    pmtest::makeUnitWork(context.billRoot + QStringLiteral("/Q/土建/b.ZQWJ"));
    frmNewTree* w = window();
    w->selectTab(1);
    w->selectTab(0);
    grid::GridWidget* view = w->vsfNewWidget();
    grid::GridModel& g = w->vsfNew();

    EXPECT_FALSE(view->editCell(3, 1));  // the item names are never edited
    ASSERT_TRUE(view->editCell(4, 2));
    // P and Q both contain a 土建 folder, yet the name is listed once.
    EXPECT_EQ(g.colComboList(2), QStringLiteral("|土建"));  // each single works once, typing allowed
    view->closePersistentEditor(view->currentIndex());
    ASSERT_TRUE(view->editCell(26, 2));
    EXPECT_EQ(g.colComboList(2), QStringLiteral("建筑工程|装饰工程|安装工程|市政工程|园林工程"));
    view->closePersistentEditor(view->currentIndex());
    ASSERT_TRUE(view->editCell(29, 2));
    EXPECT_EQ(g.colComboList(2), QStringLiteral("Ⅰ类|Ⅱ类|Ⅲ类"));
    // A pick stores the position of the item picked as the code.
    ASSERT_TRUE(view->tableModel()->commitEdit(29, 2, QStringLiteral("Ⅰ类")));
    // Positions count from 1: Ⅰ类 is the first item, so column 3 next to it receives "1".
    EXPECT_EQ(g.text(29, 3), QStringLiteral("1"));

    // Typed characters pass the name filter; Enter moves on past hidden rows.
    grid::KeyPressEvent point{5, 2, QLatin1Char('.')};
    emit view->keyPressEdit(&point);
    // The handler answers through the event itself: a null character swallows the key, and an
    // unchanged one lets it through.
    EXPECT_TRUE(point.ch.isNull());
    grid::KeyPressEvent hash{5, 2, QLatin1Char('#')};
    emit view->keyPressEdit(&hash);
    EXPECT_EQ(hash.ch, QLatin1Char('#'));
    g.setCurrentCell(1, 2);
    grid::KeyDownEvent enter{1, 2, 13, 0};
    emit view->keyDownEdit(&enter);
    QCoreApplication::processEvents();
    // Key 13 is Enter. Row 2 is hidden, so the move from row 1 ends on row 3.
    EXPECT_EQ(g.row(), 3);
}

// Date rows never open a cell editor: editCell returns false and the picker is shown instead. Text
// that is no date makes it start at today.
TEST_F(ProjectManagerTest, DatesAreEditedWithThePicker)
{
    frmNewTree* w = window();
    grid::GridModel& g = w->vsfNew();
    g.setText(8, 2, QStringLiteral("不是日期"));
    EXPECT_FALSE(w->vsfNewWidget()->editCell(8, 2));  // the picker takes the edit
    ASSERT_TRUE(w->dtPick()->isVisible());
    EXPECT_EQ(w->dtPick()->date(), QDate::currentDate());
    EXPECT_EQ(g.text(8, 2), QStringLiteral("不是日期"));  // opening alone writes nothing
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w->dtPick(), &escape);
    EXPECT_FALSE(w->dtPick()->isVisible());
    // Leaving with Escape stores the picker's date too, so the text that was no date is replaced
    // here.
    EXPECT_EQ(g.text(8, 2), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    g.setText(7, 2, QStringLiteral("2015-03-09"));
    EXPECT_FALSE(w->vsfNewWidget()->editCell(7, 2));
    EXPECT_EQ(w->dtPick()->date(), QDate(2015, 3, 9));
    w->dtPick()->setDate(QDate(2015, 4, 1));
    // Each change of date is written at once, before the picker is closed; Enter then closes it
    // and moves on from row 7 to row 8.
    EXPECT_EQ(g.text(7, 2), QStringLiteral("2015-04-01"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w->dtPick(), &enter);
    EXPECT_FALSE(w->dtPick()->isVisible());
    EXPECT_EQ(g.row(), 8);
}

// Three conditions are separated: a hidden window ignores the message, a shown one ignores
// "finish" because case matters, and only "Finish" while shown rebuilds the tree to head, folder
// and unit work. Showing the window does not refill it by itself.
TEST_F(ProjectManagerTest, FinishRefillsTheTreeOnlyWhileShown)
{
    frmNewTree* w = frmNewTree::instance();
    w->selectTab(1);
    pmtest::makeFolder(context.billRoot + QStringLiteral("/后来"));
    pmtest::makeUnitWork(context.billRoot + QStringLiteral("/后来/u.ZQWJ"));
    QFile::remove(context.billIndex);
    w->Form_LinkExecute(QStringLiteral("Finish"));
    EXPECT_EQ(w->vsfOpen().rows(), 1);
    w->show();
    w->Form_LinkExecute(QStringLiteral("finish"));
    EXPECT_EQ(w->vsfOpen().rows(), 1);
    w->Form_LinkExecute(QStringLiteral("Finish"));
    EXPECT_EQ(w->vsfOpen().rows(), 3);
}

// Runs without the fixture on the global startup state. The context is set once, and the later
// changes to the roots and to setting 1 must still be seen through it, so it has to read them on
// each request instead of keeping their first values.
TEST(ProjectManagerContext, FromStartupFollowsStartUpsStateAsItChanges)
{
    const modStart::PricingModePaths roots = modStart::ProjectRoots;
    modStart::ProjectRoots.Bill = QStringLiteral("/甲/清单文件");
    modStart::SettingsTable.SetText(1, QStringLiteral("0"));
    frmNewTree::setContext(projects::ProjectManagerContext::FromStartup());
    EXPECT_EQ(frmNewTree::context().billRoot, QStringLiteral("/甲/清单文件"));
    EXPECT_EQ(frmNewTree::context().mainConn, &modStart::MainConn);
    EXPECT_EQ(frmNewTree::context().settingNumber(1), 0);
    modStart::ProjectRoots.Bill = QStringLiteral("/乙/清单文件");  // a new data folder
    modStart::SettingsTable.SetText(1, QStringLiteral("1"));
    EXPECT_EQ(frmNewTree::context().root(2), QStringLiteral("/乙/清单文件"));
    EXPECT_EQ(frmNewTree::context().settingNumber(1), 1);
    // These are process-wide globals, so they are put back by hand; otherwise later tests would
    // start with this test's root and settings.
    modStart::ProjectRoots = roots;
    modStart::SettingsTable.clear();
    frmNewTree::setContext({});
}

// At 40 by 30 there is no room for the normal layout. The tree keeps its former rectangle, and the
// buttons must still have a width and stand in their order.
TEST_F(ProjectManagerTest, AVerySmallWindowStillPlacesItsButtons)
{
    frmNewTree* w = window();
    const QRect tree = w->vsfOpenWidget()->geometry();
    w->resize(40, 30);
    EXPECT_EQ(w->vsfOpenWidget()->geometry(), tree);
    EXPECT_GT(w->cmdSure()->width(), 0);
    EXPECT_GT(w->cmdCancel()->geometry().left(), w->cmdSure()->geometry().left());
}

}  // namespace

// The Open tab is used from the keyboard: the tree has the focus on a current row, Right and "+"
// unfold a node, Left and "-" fold it (Left on a row inside goes up to its node), and "+" never
// starts a rename.
TEST_F(ProjectManagerTest, TheTreeTakesTheKeyboard)
{
    pmtest::makeFolder(context.billRoot + QStringLiteral("/P"));
    pmtest::makeUnitWork(context.billRoot + QStringLiteral("/P/a.ZQWJ"));
    frmNewTree* w = window();
    // Qt reports a focus widget only for the active window, so activation and its events have to
    // come before the focus checks.
    w->activateWindow();
    QCoreApplication::processEvents();
    w->selectTab(1);
    QCoreApplication::processEvents();
    grid::GridWidget* view = w->vsfOpenWidget();
    EXPECT_EQ(QApplication::focusWidget(), view) << "typing goes to the tree";
    EXPECT_GE(w->vsfOpen().row(), w->vsfOpen().fixedRows()) << "on a current row";

    // Sends a full press and release straight to the grid and runs pending events, so each check
    // sees the finished result. The text is passed separately because "+" and "-" are printable
    // characters, which a grid could take as the start of an edit.
    const auto key = [view](int k, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QApplication::sendEvent(view, &release);
        QCoreApplication::processEvents();
    };
    const int project = rowOf(w, QStringLiteral("P"));
    ASSERT_GT(project, 0);
    w->vsfOpen().setCurrentCell(project, Col::Name);
    ASSERT_TRUE(w->vsfOpen().isCollapsed(project));
    key(Qt::Key_Right);
    EXPECT_FALSE(w->vsfOpen().isCollapsed(project));
    key(Qt::Key_Left);
    EXPECT_TRUE(w->vsfOpen().isCollapsed(project));
    key(Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_FALSE(w->vsfOpen().isCollapsed(project));
    // An open cell editor would hold the focus, so the focus still being on the grid shows that
    // none was started.
    EXPECT_EQ(QApplication::focusWidget(), view) << "no rename was started";
    EXPECT_EQ(w->vsfOpen().text(project, Col::Name), QStringLiteral("P"));

    const int unit = rowOf(w, QStringLiteral("a"));
    ASSERT_GT(unit, project);
    w->vsfOpen().setCurrentCell(unit, Col::Name);
    // A unit work has nothing to unfold, so here "+" must do nothing at all.
    key(Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_EQ(QApplication::focusWidget(), view) << "no rename on a unit-work row either";
    EXPECT_EQ(w->vsfOpen().text(unit, Col::Name), QStringLiteral("a"));
    key(Qt::Key_Left);
    EXPECT_EQ(w->vsfOpen().row(), project) << "Left inside a node goes up to it";
    key(Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_TRUE(w->vsfOpen().isCollapsed(project));
    // A rename would have moved the file, so its old path still existing confirms that the keys
    // left the disk alone.
    EXPECT_TRUE(QFileInfo::exists(context.billRoot + QStringLiteral("/P/a.ZQWJ")));
}

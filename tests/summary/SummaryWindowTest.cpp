// The project summary output window over a small bill-mode project of two single works with one
// unit work each, packed as real unit-work files, the calling editor standing in as a tagged
// window of slot 1.
#include <gtest/gtest.h>

#include "common/PackedUnitWork.h"
#include "common/RefData.h"
#include "common/WindowFit.h"
#include "platform/grid/GridWidget.h"
#include "editor/sheets/BakPro.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingColorDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "storage/PrjWindowInfo.h"
#include "storage/UnitWorkFile.h"
#include "storage/modMDI.h"
#include "summary/data/SummaryCollection.h"
#include "summary/frmOutPut_AllProject.h"
#include "summary/preview/PreviewBuild.h"
#include "summary/export/SummaryWorkbook.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "foundation/AppError.h"
#include "summary/billreports/FillReportQD.h"
#include "summary/reports/ReportFrame.h"
#include "common/RealBoxes.h"
#include "reports/export/OutputFile.h"
#include "reports/export/SummaryOutput.h"
#include "reports/ReportIndex.h"
#include "reports/ReportInputs.h"
#include "reports/ReportList.h"
#include "storage/SavedUnitWorks.h"
#include "common/OpenWorks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {

namespace C = SheetColumns;
using summary::IndexCol::Level;
using summary::IndexCol::Name;
using summary::IndexCol::Path;

// Drives the project summary window from its opening to the finished workbook, on a project
// written to a temporary folder. The fixture saves an index, two packed works and two layout
// files, and open() shows the window, which collects the works into the database XMHZ.hz in the
// project folder. Tests then change that database over a connection of their own, tick nodes,
// press the preview and output buttons, and read back grids, message texts and sheets. A message
// responder has to exist before open(), because the first opening asks a question. Folders, window
// slots and report builders are global, so tests put them back when they end.
class SummaryWindow : public ::testing::Test {
public:
    // The order matters: the folders are recorded first because the later paths are built from
    // them, and the index rows come before the works they point to. A test that needs another
    // layout or index overwrites the files written here and does so before open().
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        const QString shipped = testdata::refdata(QStringLiteral("SysData/XMHZ.mdb"));
        // The database template comes from separately built reference data. Without it the tests
        // are skipped, not failed.
        if (!QFileInfo(shipped).isFile())
            GTEST_SKIP() << "reference data not built (MOFAN_REFDATA_DIR)";
        saved = modStart::AppFolders;
        savedIndex = modStart::ProjectIndex;
        modStart::RecordAppFolders(home.path());
        // The temporary folder starts empty, and QFile::copy does not create folders, so the
        // target folder has to be made before the copy.
        QDir().mkpath(modStart::AppFolders.SysDataPath);
        ASSERT_TRUE(QFile::copy(shipped, modStart::AppFolders.SysDataPath + QStringLiteral("/XMHZ.mdb")));
        modStart::ProjectIndex.Bill = modStart::AppFolders.SysDataPath + QStringLiteral("/QDOpen.Buff");
        project = home.path() + QStringLiteral("/清单文件/办公楼");

        modMDI::InitPrjIndexGrid(index);
        // The levels 1, 2 and 3 are project, single work and unit work, and the outline is one
        // less. Levels 1 and 2 carry a folder path, level 3 the path of a work file. The order of
        // these calls decides the IDs the tests use later: 土建 is 3 and 安装 is 5.
        addRow(1, QStringLiteral("办公楼"), project, 0);
        addRow(2, QStringLiteral("主楼"), project + QStringLiteral("/主楼"), 1);
        calling = addRow(3, QStringLiteral("土建"), project + QStringLiteral("/主楼/土建.ZQWJ"), 2, QStringLiteral("建筑"));
        addRow(2, QStringLiteral("附楼"), project + QStringLiteral("/附楼"), 1);
        // The program writes the bill library's specialty names ("安装工程"); the bare name counts too.
        other = addRow(3, QStringLiteral("安装"), project + QStringLiteral("/附楼/安装.ZQWJ"), 2, QStringLiteral("安装工程"));
        saveIndex();
        packWork(calling, QStringLiteral("平整场地"));
        packWork(other, QStringLiteral("配电箱"));

        // Emptying the slots first makes the new one slot 1 whatever an earlier test left behind;
        // a test below reads PrjWindows[1] directly.
        PrjWindows.reset();
        const int slot = PrjWindows.grow();
        PrjWindowInfo& r = PrjWindows[slot];
        r.SlotState = 0;
        // Folder, unit name and extension together must give the path stored in calling. The
        // window looks that path up in the index and closes with a message if it finds no such
        // row.
        r.FileFolder = project + QStringLiteral("/主楼");
        r.UnitName = QStringLiteral("土建");
        r.FileExt = QStringLiteral(".ZQWJ");
        r.PricingMode = kBillPricing;
        // Nonzero here stands for a collection still to be done. The first opening must set it to
        // 0.
        r.NeedCollect = -1;
        // The tag ties the plain widget to its slot, so the window can find the calling work
        // through its parent without a real editor.
        editorStandIn.setProperty(modMDI::kTagProperty, QString::number(slot));

        grid::GridModel title;
        title.setCols(3);
        title.setRows(2);
        // Both title rows are fixed. They become the first two rows of the written sheet, which is
        // why sheet rows in the tests below are grid rows plus 2.
        title.setFixedRows(2);
        title.setText(0, 0, QStringLiteral("分部分项工程量清单"));
        grid::GridModel data;
        data.setCols(3);
        data.setRows(3);
        data.setText(1, 0, QStringLiteral("1"));
        // This text belongs to the work's own table. It shows in the window before the first
        // preview, so tests can use cell (1, 1) to tell whether a preview has replaced the rows.
        data.setText(1, 1, QStringLiteral("平整场地"));
        titleFile = r.FileFolder + QStringLiteral("/Title.vsf");
        dataFile = r.FileFolder + QStringLiteral("/Data.vsf");
        ASSERT_TRUE(grid::GridFile::save(title, titleFile));
        ASSERT_TRUE(grid::GridFile::save(data, dataFile));
    }
    void TearDown() override
    {
        // These globals outlive the test, so a slot or folder left here would reach the next one.
        // The font hook is cleared too, because a test sets it to a function of its own.
        PrjWindows.reset();
        modStart::AppFolders = saved;
        modStart::ProjectIndex = savedIndex;
        frmOutPut_AllProject::fontChooser() = nullptr;
    }

    // Appends one row to the index in memory and hands the path back, so the caller can keep it
    // for later. Nothing reaches the disk until saveIndex() runs.
    QString addRow(int level, const QString& name, const QString& path, int outline, const QString& specialty = {})
    {
        const int row = index.rows();
        index.setRows(row + 1);
        index.setNode(row, true);
        index.setOutlineLevel(row, outline);
        index.setText(row, Name, name);
        index.setText(row, Level, QString::number(level));
        index.setText(row, Path, path);
        index.setText(row, summary::IndexCol::Specialty, specialty);
        return path;
    }
    // The ASSERT leaves only this helper when saving fails. The calling test is marked as failed
    // but goes on with its next line.
    void saveIndex() { ASSERT_TRUE(grid::GridFile::save(index, modStart::ProjectIndex.Bill)); }
    // A report body layout of `cols` columns, as wide as a fee table writes.
    void bodyLayout(int cols)
    {
        // Replaces the body file that SetUp wrote, so it has to run before open(). The column
        // count must cover the highest column the report writes; both rows stay empty.
        grid::GridModel data;
        data.setCols(cols);
        data.setRows(2);
        ASSERT_TRUE(grid::GridFile::save(data, dataFile));
    }

    // A unit-work file with a sub-item page of one bill item.
    void packWork(const QString& file, const QString& billName)
    {
        // Row 0 is the fixed heading and row 1 the single bill item. Packing the same path a
        // second time replaces the file, which is how the tests play a save made in another
        // editor.
        grid::GridModel fb;
        fb.setCols(C::Count);
        fb.setRows(2);
        fb.setFixedRows(1);
        fb.setText(1, C::Code, QStringLiteral("010101001001"));
        fb.setText(1, C::Name, billName);
        fb.setText(1, C::Level, QStringLiteral("0"));
        testfiles::packUnitWork(home.path() + QStringLiteral("/packing"), file, {{QStringLiteral("FB"), fb}});
    }

    // Shows the window over the calling editor's stand-in and lets its activation run.
    std::unique_ptr<frmOutPut_AllProject> open(const QString& code = QStringLiteral("B1"), int stage = 1, int billSpec = 2)
    {
        auto w = std::make_unique<frmOutPut_AllProject>(&editorStandIn);
        w->setWindowFlag(Qt::Dialog);
        w->Initialize(code, QStringLiteral("分部分项工程量清单"), titleFile, dataFile, billSpec, stage);
        w->show();
        // Activation runs from the event loop, so show() alone is not enough. The wait ends early
        // once the window is active or has closed itself, and after about 250 ms at the latest.
        // The pointer comes back in each of these cases, so the test must check isActivated()
        // itself.
        for (int i = 0; i < 50 && !w->isActivated() && w->isVisible(); ++i)
            QTest::qWait(5);
        QApplication::processEvents();
        return w;
    }

    // Returns the first column of each row as text, so a COUNT(*) is compared with "0" and not
    // with 0. The recordset is declared after the connection and is therefore destroyed before it.
    QStringList queryRows(const QString& sql)
    {
        db::Connection conn;
        conn.open(project + QStringLiteral("/XMHZ.hz"));
        QStringList out;
        db::Recordset rs = conn.query(sql);
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(0);
        return out;
    }

    QTemporaryDir home;
    modStart::AppFolderSet saved;
    modStart::PricingModePaths savedIndex;
    QString project, calling, other, titleFile, dataFile;
    grid::GridModel index;
    QWidget editorStandIn;
};

TEST_F(SummaryWindow, FirstOpeningBuildsTheDatabaseAndShowsTheProjectTree)
{
    // No answer is queued, and the responder's own answer lets the opening go on. Tests that want
    // a refusal queue Cancel.
    ui::RecordingResponder boxes;
    auto w = open();
    ASSERT_TRUE(w->isActivated());
    EXPECT_EQ(boxes.texts(), QStringList{summary::kAskInitialise});
    EXPECT_EQ(boxes.requests().first().caption, QStringLiteral("多工程输出到Excel"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("多工程输出到Excel -分部分项工程量清单"));
    EXPECT_TRUE(w->isFreshlyCollected());
    // SetUp put -1 here, so 0 shows that the window wrote back to the slot of its caller.
    EXPECT_EQ(PrjWindows[1].NeedCollect, 0);
    // One row per bill item, one from each packed work: the window read the work files themselves
    // and not only the one that called it.
    EXPECT_EQ(queryRows(QStringLiteral("SELECT Title FROM h_ProjectQD ORDER BY ID")),
              (QStringList{QStringLiteral("平整场地"), QStringLiteral("配电箱")}));
    EXPECT_EQ(queryRows(QStringLiteral("SELECT Ver FROM Version")), QStringList{QStringLiteral("2.1")});

    // The tree: node n is h_ProjectOrg row n; folders bold; specialties tagged.
    ASSERT_EQ(w->nodeCount(), 5);
    // The key is the path below the project folder behind two backslashes, so the project itself
    // is just the two backslashes. The tag shows the specialty: 建筑 gives <1>, 安装工程 gives <3>,
    // folders have none. Only the calling work starts out ticked.
    const struct {
        const char16_t* text;
        const char16_t* key;
        bool bold;
        const char16_t* tag;
        bool checked;
    } nodes[] = {
        {u"办公楼", u"\\\\", true, u"", false},
        {u"主楼", u"\\\\主楼", true, u"", false},
        {u"土建", u"\\\\主楼\\土建.ZQWJ", false, u"<1>", true},
        {u"附楼", u"\\\\附楼", true, u"", false},
        {u"安装", u"\\\\附楼\\安装.ZQWJ", false, u"<3>", false},
    };
    for (int i = 0; i < 5; ++i) {
        // Nodes count from 1 like the IDs in h_ProjectOrg, while the table above counts from 0.
        QTreeWidgetItem* n = w->node(i + 1);
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(n->text(0), QString::fromUtf16(nodes[i].text));
        EXPECT_EQ(w->nodeKey(n), QString::fromUtf16(nodes[i].key));
        EXPECT_EQ(n->font(0).bold(), nodes[i].bold);
        EXPECT_EQ(w->nodeTag(n), QString::fromUtf16(nodes[i].tag));
        EXPECT_EQ(n->checkState(0) == Qt::Checked, nodes[i].checked);
        EXPECT_FALSE(n->icon(0).isNull());
    }
    EXPECT_TRUE(w->node(2)->isExpanded()) << "the calling work's parent";
    EXPECT_FALSE(w->node(4)->isExpanded());
    EXPECT_EQ(w->tree()->currentItem(), w->node(3));
    QStringList entries;
    for (int i = 0; i < w->selectType()->count(); ++i)
        entries << w->selectType()->itemText(i);
    // After the manual entry comes one entry for each specialty found among the works. 安装工程 from
    // the index is listed under its bare name 安装.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("手动选择"), QStringLiteral("所有建筑专业"), QStringLiteral("所有安装专业")}));
    EXPECT_EQ(w->headGrid().text(0, 0), QStringLiteral("分部分项工程量清单"));
    EXPECT_EQ(w->dataGrid().text(1, 1), QStringLiteral("平整场地"));
    // The rows now in the grid are the calling work's own, so they do not count as a preview and
    // an output has to build one first.
    EXPECT_FALSE(w->isPreviewCurrent());
    EXPECT_TRUE(w->previewButton()->isEnabled());
    EXPECT_TRUE(w->outputButton()->isEnabled());
    EXPECT_FALSE(w->isProgressShown());
    w->close();
    // Closing must let go of the database file; other tests open it themselves or show a second
    // window on the same project.
    EXPECT_FALSE(w->collection()->isOpen());
}

TEST_F(SummaryWindow, AWorkSavedWithChangesTurnsRedAndIsRefreshedOnRequest)
{
    {
        ui::RecordingResponder boxes;
        // This opening only creates the database. The mark set below is written into that file, so
        // it has to exist first.
        open()->close();
    }
    // The other work is edited and saved elsewhere: its new page and its mark.
    packWork(other, QStringLiteral("照明配电箱"));
    // Repacking alone changes just the work file. This call sets the mark in the project's
    // database that the next opening asks about.
    editor::SetProjectChange(project + QStringLiteral("/XMHZ.hz"), other, project);
    {
        ui::RecordingResponder boxes;
        // Cancel refuses the update and Ok closes the notice that follows it. The window still
        // opens, with the old rows.
        boxes.queueAnswers({ui::Answer::Cancel, ui::Answer::Ok});
        auto w = open();
        ASSERT_TRUE(w->isActivated());
        EXPECT_EQ(boxes.texts(), (QStringList{summary::kAskUpdate, summary::kNotUpdated}));
        // Red goes to the changed work 5 and to its single work 4, but not up to the project and
        // not to the unchanged work 3. The tag gains a star as well.
        EXPECT_EQ(w->node(5)->foreground(0).color(), QColor(255, 0, 0));
        EXPECT_EQ(w->node(4)->foreground(0).color(), QColor(255, 0, 0));
        EXPECT_NE(w->node(1)->foreground(0).color(), QColor(255, 0, 0));
        EXPECT_NE(w->node(3)->foreground(0).color(), QColor(255, 0, 0));
        EXPECT_EQ(w->nodeTag(w->node(5)), QStringLiteral("<3>*"));
        // The file already holds 照明配电箱. The old title shows that a refused update reads nothing
        // new.
        EXPECT_EQ(queryRows(QStringLiteral("SELECT Title FROM h_ProjectQD WHERE TreeID=5")), QStringList{QStringLiteral("配电箱")});
        w->close();
    }
    ui::RecordingResponder boxes;
    auto w = open();
    // The mark survived the refusal, so the same question comes again. This time it is accepted:
    // the rows are read anew, the colours go back to black and the marks are cleared.
    EXPECT_EQ(boxes.texts(), QStringList{summary::kAskUpdate});
    EXPECT_EQ(w->node(5)->foreground(0).color(), QColor(0, 0, 0));
    EXPECT_EQ(w->node(4)->foreground(0).color(), QColor(0, 0, 0));
    EXPECT_EQ(queryRows(QStringLiteral("SELECT Title FROM h_ProjectQD WHERE TreeID=5")), QStringList{QStringLiteral("照明配电箱")});
    EXPECT_EQ(queryRows(QStringLiteral("SELECT COUNT(*) FROM h_ProjectOrg WHERE IsChange<>0")), QStringList{QStringLiteral("0")});
}

// A unit work of the project open in an editor with changes: saved first with the user's consent
// and collected as saved, or left out (named, no rows, marked for the next opening); Cancel closes
// the window before anything is read.
TEST_F(SummaryWindow, AWorkOpenWithChangesIsSavedFirstOrLeftOut)
{
    // Plays an editor that holds the other work with unsaved changes. The function is its save: it
    // packs the new page, and true reports success. The new title can therefore reach the database
    // only if the save ran before the collection.
    testsupport::OpenWorks editors({other}, [&](const QString&) {
        packWork(other, QStringLiteral("照明配电箱"));
        return true;
    });
    // The work is named by its path below the project without the extension, so that the user can
    // find it in the tree.
    const QString question = storage::kAskSaveOpenWorks + QStringLiteral("\n    附楼/安装\n\n") + storage::kAskSaveOpenWorksEnd;
    {
        ui::RecordingResponder boxes;
        // Cancel stops before the database is created. The next opening therefore still starts
        // from nothing and asks to initialise.
        boxes.queueAnswers({ui::Answer::Cancel});
        auto w = open();
        EXPECT_EQ(boxes.texts(), QStringList{question});
        EXPECT_FALSE(w->isActivated());
        EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/XMHZ.hz")));
    }
    {
        ui::RecordingResponder boxes;
        // The answers follow the order of the boxes: No to saving, Ok to the list of works left
        // out, Ok to initialising.
        boxes.queueAnswers({ui::Answer::No, ui::Answer::Ok, ui::Answer::Ok});
        auto w = open();
        ASSERT_TRUE(w->isActivated());
        EXPECT_EQ(boxes.texts(), (QStringList{question, storage::kWorksLeftOut + QStringLiteral("\n    附楼/安装"), summary::kAskInitialise}));
        // The work left out has no items but keeps its row in the tree, with the change mark set.
        // That mark makes the next opening ask for an update.
        EXPECT_EQ(queryRows(QStringLiteral("SELECT COUNT(*) FROM h_ProjectQD WHERE TreeID=5")), QStringList{QStringLiteral("0")});
        EXPECT_EQ(queryRows(QStringLiteral("SELECT ID FROM h_ProjectOrg WHERE IsChange<>0")), QStringList{QStringLiteral("5")});
        w->close();
    }
    ui::RecordingResponder boxes;
    // Yes saves through the function above. The mark from the opening before then brings the
    // update question, and after it the new title is in and no mark is left.
    boxes.queueAnswers({ui::Answer::Yes, ui::Answer::Ok});
    auto w = open();
    ASSERT_TRUE(w->isActivated());
    EXPECT_EQ(boxes.texts(), (QStringList{question, summary::kAskUpdate}));
    EXPECT_EQ(queryRows(QStringLiteral("SELECT Title FROM h_ProjectQD WHERE TreeID=5")), QStringList{QStringLiteral("照明配电箱")});
    EXPECT_EQ(queryRows(QStringLiteral("SELECT COUNT(*) FROM h_ProjectOrg WHERE IsChange<>0")), QStringList{QStringLiteral("0")});
}

TEST_F(SummaryWindow, AChangedStructureAsksForARebuildAndCancelCloses)
{
    {
        ui::RecordingResponder boxes;
        open()->close();
    }
    // The database was built from five index rows and the index now has six. The new work is the
    // last one, so it becomes ID 6 after the rebuild.
    const QString added = addRow(3, QStringLiteral("给排水"), project + QStringLiteral("/附楼/给排水.ZQWJ"), 2);
    saveIndex();
    packWork(added, QStringLiteral("管道"));
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Cancel});
    auto w = open();
    EXPECT_EQ(boxes.texts(), QStringList{summary::kAskStructure});
    EXPECT_FALSE(w->isActivated());
    EXPECT_FALSE(w->isVisible());
    // The recorded texts add up over openings. Without this the next comparison would still see
    // the question from the cancelled one.
    boxes.clear();
    auto again = open();
    // The refused rebuild changed nothing on disk, so the same question returns. Accepted, it
    // writes the new tree.
    EXPECT_EQ(boxes.texts(), QStringList{summary::kAskStructure});
    EXPECT_TRUE(again->isActivated());
    EXPECT_EQ(queryRows(QStringLiteral("SELECT Title FROM h_ProjectOrg WHERE ID=6")), QStringList{QStringLiteral("给排水")});
}

TEST_F(SummaryWindow, AMissingIndexOrAWorkOutsideItClosesWithAMessage)
{
    {
        // Without the index there is no tree to build, so the window closes by itself with one
        // message that names the file in the platform's own path form.
        QFile::remove(modStart::ProjectIndex.Bill);
        ui::RecordingResponder boxes;
        auto w = open();
        EXPECT_FALSE(w->isActivated());
        EXPECT_FALSE(w->isVisible());
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.lastText().contains(QDir::toNativeSeparators(modStart::ProjectIndex.Bill)));
    }
    // Cutting the rows and changing the path below leave no row with the calling work's path. The
    // message must name that work, and no database may be created.
    index.setRows(3);  // the calling work is no longer in the index
    index.setText(2, Path, project + QStringLiteral("/主楼/其他.ZQWJ"));
    saveIndex();
    ui::RecordingResponder boxes;
    auto w = open();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QDir::toNativeSeparators(calling)));
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/XMHZ.hz")));
}

TEST_F(SummaryWindow, ADamagedWorkIsToldAfterTheRestoreOfferAndKeepsItsRow)
{
    QFile f(other);
    // Truncating replaces the packed work with a few bytes that cannot be unpacked. The file is
    // closed before the window reads it, so the bytes are on disk by then.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("12`damaged");
    f.close();
    ui::RecordingResponder boxes;
    // Ok starts the collection, Cancel declines the restore offer for the damaged file, and Ok
    // closes the notice about it. The notice comes only after the offer was declined.
    boxes.queueAnswers({ui::Answer::Ok, ui::Answer::Cancel, ui::Answer::Ok});
    auto w = open();
    ASSERT_TRUE(w->isActivated());
    EXPECT_EQ(boxes.texts(), (QStringList{summary::kAskInitialise, modMDI::kRestoreQuestion,
                                          summary::kDamagedWork + QLatin1Char('\n') + QDir::toNativeSeparators(other)}));
    // One damaged work does not stop the collection. It keeps its place in the tree, so the IDs of
    // the works stay in step with the index, and it has no items.
    EXPECT_EQ(queryRows(QStringLiteral("SELECT Title FROM h_ProjectOrg WHERE ID=5")), QStringList{QStringLiteral("安装")});
    EXPECT_EQ(queryRows(QStringLiteral("SELECT COUNT(*) FROM h_ProjectQD WHERE TreeID=5")), QStringList{QStringLiteral("0")});
}

TEST_F(SummaryWindow, QuickSelectChecksAndOptionsChange)
{
    ui::RecordingResponder boxes;
    auto w = open();
    ASSERT_TRUE(w->isActivated());
    // Quick-select 安装: every other node unchecked, the calling work too.
    w->selectType()->setCurrentIndex(2);
    // Setting the index from code does not make Qt send activated, which it keeps for choices by
    // the user, so the test sends it.
    emit w->selectType()->activated(2);
    EXPECT_EQ(w->checkedIds(), std::vector<int>{5});
    EXPECT_TRUE(w->node(4)->isExpanded());
    // Checking a single works checks its works, never its parent; the choice goes back to manual.
    w->node(2)->setCheckState(0, Qt::Checked);
    // Work 3 follows its parent 2, the project stays unticked, and 5 remains from the quick
    // choice. Ticking by hand ends the quick choice, hence the return to entry 0.
    EXPECT_EQ(w->checkedIds(), (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(w->selectType()->currentIndex(), 0);
    w->node(4)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(w->checkedIds(), (std::vector<int>{2, 3, 4, 5}));
    // Unticking passes down too: 5 goes with 4, although it had been ticked before its parent was.
    w->node(4)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(w->checkedIds(), (std::vector<int>{2, 3}));

    // The toolbar: expand shows every unit work, collapse folds the single works.
    w->toolBar()->actions().at(1)->trigger();
    // Both single works were open by now, so the collapse has something to fold. The project node
    // must stay open, or the single works would vanish from view.
    EXPECT_FALSE(w->node(2)->isExpanded());
    EXPECT_TRUE(w->node(1)->isExpanded());
    w->toolBar()->actions().at(0)->trigger();
    EXPECT_TRUE(w->node(2)->isExpanded());
    EXPECT_TRUE(w->node(4)->isExpanded());

    // Options: a check box, the alignment, the colour and the font.
    QList<QCheckBox*> checks = w->findChildren<QCheckBox*>();
    QCheckBox* addBlank = nullptr;
    for (QCheckBox* c : checks)
        if (c->text() == QStringLiteral("工程间空行隔开"))
            addBlank = c;
    // Stops the test if the label has changed, since the click below would otherwise act on a null
    // pointer.
    ASSERT_NE(addBlank, nullptr);
    // Clicks on the widget instead of setting the option, so the link from the box to the options
    // is tested as well.
    QTest::mouseClick(addBlank, Qt::LeftButton);
    EXPECT_TRUE(w->options().AddBlankRow);
    for (QRadioButton* r : w->findChildren<QRadioButton*>())
        if (r->text() == QStringLiteral("居中"))
            QTest::mouseClick(r, Qt::LeftButton);
    // 4 is the value for centred and 1 the default, as the new showing at the end confirms.
    // PreviewBuild records the same number for each name row.
    EXPECT_EQ(w->options().NameAlign, 4);
    for (QRadioButton* r : w->findChildren<QRadioButton*>())
        if (r->text() == QStringLiteral("单独显示"))
            QTest::mouseClick(r, Qt::LeftButton);
    // 单独显示 shows each work on its own, so the flag for collecting over the works goes off.
    EXPECT_FALSE(w->options().CollectCJ);

    ui::RecordingColorDialogResponder colours;
    // The first answer is pure red and the second an invalid colour, which stands for a cancelled
    // dialog.
    colours.queueAnswer(QColor(255, 0, 0));
    colours.queueAnswer(QColor());
    w->chooseBackColor();
    // The colour is kept as decimal text with red in the lowest byte, so pure red is 255. Qt's own
    // packing has red in the third byte and would give 16711680.
    EXPECT_EQ(w->options().NameBackColor, QStringLiteral("255"));
    w->chooseBackColor();
    EXPECT_EQ(w->options().NameBackColor, QStringLiteral("255")) << "cancelled";

    auto* fontBox = w->findChild<QLineEdit*>();
    ASSERT_NE(fontBox, nullptr);
    EXPECT_EQ(fontBox->text(), QStringLiteral("黑体 9"));
    // Takes the place of the font dialog through a static hook. A font is a choice and an empty
    // optional a cancel. The hook is shared by the class, so TearDown clears it.
    frmOutPut_AllProject::fontChooser() = [](const QFont&) {
        QFont f(QStringLiteral("宋体"));
        f.setPointSizeF(10.5);
        f.setBold(true);
        return std::optional<QFont>(f);
    };
    QTest::mouseClick(fontBox, Qt::LeftButton);
    // The box shows family, size and style words. The half point must survive, so 10.5 may not be
    // cut to 10.
    EXPECT_EQ(fontBox->text(), QStringLiteral("宋体 10.5 粗体"));
    frmOutPut_AllProject::fontChooser() = [](const QFont&) { return std::optional<QFont>(); };
    w->chooseFont();
    EXPECT_EQ(fontBox->text(), QStringLiteral("宋体 10.5 粗体")) << "cancelled";
    EXPECT_FALSE(w->isPreviewCurrent());

    // A new showing starts from the defaults.
    w->close();
    auto again = open();
    // Choices last for one showing only. The new window must come up with the default alignment,
    // blank row setting and font, not with those just made.
    EXPECT_EQ(again->options().NameAlign, 1);
    EXPECT_FALSE(again->options().AddBlankRow);
    EXPECT_EQ(again->findChild<QLineEdit*>()->text(), QStringLiteral("黑体 9"));
}

// 预览 without a builder for the mode says so and changes nothing; with one it builds the checked
// works' blocks; a failing builder is told with its number and leaves the rows it wrote, not current.
TEST_F(SummaryWindow, PreviewThroughTheBuilderOfTheMode)
{
    ui::RecordingResponder boxes;
    auto w = open();
    ASSERT_TRUE(w->isActivated());
    // Takes away the builders, so the click can only end in a message. The grid must keep the rows
    // it showed.
    summary::reportBuilders() = {};
    boxes.clear();
    const QString before = w->dataGrid().text(1, 1);
    QTest::mouseClick(w->previewButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_FALSE(w->isPreviewCurrent());
    EXPECT_EQ(w->dataGrid().text(1, 1), before);

    QString seenFilter;
    // The default bill spec 2 of open() leads to this slot. The function holds a reference to
    // seenFilter, so it must be out of the global before this test ends; the next assignment
    // replaces it.
    summary::reportBuilders().bill13 = [&](summary::PreviewBuild& build, const summary::ReportInputs& in) {
        seenFilter = in.filter;
        // The filter names h_ProjectOrg.ID literally. A builder's query therefore has to join that
        // table under its own name, or the condition does not resolve.
        db::Recordset rs = build.GetRecordset(QStringLiteral("SELECT q.TreeID, q.Title FROM h_ProjectQD q JOIN h_ProjectOrg ON q.TreeID=h_ProjectOrg.ID"
                                                     " WHERE ") + in.filter + QStringLiteral(" ORDER BY q.TreeID, q.ID"));
        int last = -1;
        for (; !rs.eof(); rs.moveNext()) {
            const int id = int(rs.integer(0));
            // Name rows go in where the work changes, which works only because the query is
            // ordered by TreeID. In another order a work's block would come up several times.
            // Starting at -1 makes the first row open a block.
            if (id != last)
                build.InsertNameRows(id, 1);
            last = id;
            build.data().setText(build.writeRow(), 1, summary::PreviewBuild::FormatFieldValue(rs.value(1), 0, -1, false));
            build.SetRowFont(build.writeRow(), 1);
            build.addRow();
        }
        // addRow() leaves a spare row at the end for the next item. finish() takes it away, so the
        // grid ends with the last item.
        build.finish();
    };
    w->node(5)->setCheckState(0, Qt::Checked);
    boxes.clear();
    QTest::mouseClick(w->previewButton(), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    // Two of five nodes are ticked, so the shorter list is the ticked one and the filter reads
    // "in".
    EXPECT_EQ(seenFilter, QStringLiteral("h_ProjectOrg.ID in (3,5)"));
    EXPECT_TRUE(w->isPreviewCurrent());
    QStringList column;
    for (int r = 0; r < w->dataGrid().rows(); ++r)
        column << w->dataGrid().text(r, 1);
    // Column 1 holds the names although the name rows start in column 0: a merged name row carries
    // its text in each of its cells. 主楼 comes before 土建, and the project is not repeated for the
    // second work.
    EXPECT_EQ(column, (QStringList{QStringLiteral(" 办公楼"), QStringLiteral("  主楼"), QStringLiteral("   土建"), QStringLiteral("平整场地"),
                                   QStringLiteral("  附楼"), QStringLiteral("   安装"), QStringLiteral("配电箱")}));
    ASSERT_NE(w->lastPreview(), nullptr);
    EXPECT_EQ(w->lastPreview()->nameRows().size(), 5u);

    // An option change makes the preview stale.
    for (QCheckBox* c : w->findChildren<QCheckBox*>())
        if (c->text() == QStringLiteral("连续编排序号"))
            QTest::mouseClick(c, Qt::LeftButton);
    EXPECT_FALSE(w->isPreviewCurrent());

    // Writes one cell and then fails, so finish() is not reached. The test can then tell a grid
    // cleared at the start from one cleared after the failure.
    summary::reportBuilders().bill13 = [](summary::PreviewBuild& build, const summary::ReportInputs&) {
        build.data().setText(0, 0, QStringLiteral("半途"));
        throw AppError(3021, QStringLiteral("FillReportQD13"), QStringLiteral("无当前记录。"));
    };
    boxes.clear();
    QTest::mouseClick(w->previewButton(), Qt::LeftButton);
    // The box shows the error's number, two blanks and its text. The name of the failing routine
    // is left out.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("3021  无当前记录。")});
    EXPECT_FALSE(w->isPreviewCurrent());
    EXPECT_FALSE(w->isProgressShown());
    EXPECT_EQ(w->dataGrid().text(0, 0), QStringLiteral("半途")) << "the rows written so far stay";
    EXPECT_EQ(w->dataGrid().rows(), 1) << "with the spare row";
    // A failed build leaves no builder behind, so code that uses lastPreview() must allow for
    // null.
    EXPECT_EQ(w->lastPreview(), nullptr);
    summary::reportBuilders() = {};
}

// A builder of the bill items of the checked works, one block per unit work.
void installBillItemsBuilder()
{
    // Captures nothing, so it can outlive the function that installs it. It stays in the global
    // slot, and each test using it has to clear the slot at its end.
    summary::reportBuilders().bill13 = [](summary::PreviewBuild& build, const summary::ReportInputs& in) {
        db::Recordset rs = build.GetRecordset(QStringLiteral("SELECT q.TreeID, q.Title FROM h_ProjectQD q JOIN h_ProjectOrg ON q.TreeID=h_ProjectOrg.ID"
                                                     " WHERE ") + in.filter + QStringLiteral(" ORDER BY q.TreeID, q.ID"));
        // The same change of work as above opens each block. It relies on the ORDER BY in the
        // query.
        int last = -1;
        for (; !rs.eof(); rs.moveNext()) {
            const int id = int(rs.integer(0));
            if (id != last)
                build.InsertNameRows(id, 1);
            last = id;
            build.data().setText(build.writeRow(), 0, QStringLiteral("1"));
            build.data().setText(build.writeRow(), 1, rs.text(1));
            build.addRow();
        }
        build.InitColumnInfo(1);
        build.finish();
    };
}

TEST_F(SummaryWindow, OutputWritesThePreviewAsAWorkbook)
{
    ui::RecordingResponder boxes;
    auto w = open();
    ASSERT_TRUE(w->isActivated());
    installBillItemsBuilder();
    w->node(5)->setCheckState(0, Qt::Checked);
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opener;
    const QString target = home.path() + QStringLiteral("/Excel/汇总.xlsx");
    // The folder Excel does not exist yet at this point, so the output has to create it.
    files.queueAnswer(target);
    boxes.clear();
    // No preview was asked for. The output sees that there is no current one, builds it, and only
    // then asks for the file name.
    QTest::mouseClick(w->outputButton(), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_TRUE(w->isPreviewCurrent()) << "the preview was built first";
    // The workbook is opened for the user after writing. The recorder takes the request, so no
    // program starts during the test.
    ASSERT_EQ(opener.urls().size(), 1);
    EXPECT_EQ(opener.urls().first().toLocalFile(), target);
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(target, 0, sheet));
    EXPECT_EQ(sheet.name, QStringLiteral("分部分项工程量清单"));
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("分部分项工程量清单"));
    EXPECT_EQ(sheet.text(2, 0), QStringLiteral(" 办公楼")) << "the merged name row holds its text in its first cell";
    // Sheet rows 0 and 1 are the headings, 2 to 4 the names 办公楼, 主楼 and 土建, so the first item is
    // at row 5. Then come 附楼 and 安装, and the second item is at row 8.
    EXPECT_EQ(sheet.text(5, 1), QStringLiteral("平整场地"));
    EXPECT_EQ(sheet.text(8, 1), QStringLiteral("配电箱"));
    // The two heading rows repeat on each printed page. The sheet name needs its quotes in this
    // reference.
    EXPECT_EQ(sheet.printTitles, QStringLiteral("'分部分项工程量清单'!$1:$2"));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("工程名称：办公楼")));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("第 &P 页 共 &N 页")));
    EXPECT_EQ(sheet.paper, 9);
    EXPECT_NEAR(sheet.marginTop, 1.41732283464567, 1e-6);
    int nameRowMerges = 0;
    // Counts merges that lie in one row below the headings and span the three columns: three names
    // above the first item and two above the second.
    for (const auto& m : sheet.merges)
        if (m.col1 == 0 && m.col2 == 2 && m.row1 == m.row2 && m.row1 >= 2)
            ++nameRowMerges;
    EXPECT_EQ(nameRowMerges, 5);
    // Two merges overlap when both their row ranges and their column ranges meet. Excel refuses or
    // repairs a sheet with such a pair, so each pair is tested.
    for (int i = 0; i < sheet.merges.size(); ++i)
        for (int j = i + 1; j < sheet.merges.size(); ++j) {
            const auto& a = sheet.merges[i];
            const auto& b = sheet.merges[j];
            EXPECT_FALSE(a.row1 <= b.row2 && b.row1 <= a.row2 && a.col1 <= b.col2 && b.col1 <= a.col2) << "overlapping merges";
        }

    // A failed preview is never written: no dialog, no file.
    summary::reportBuilders().bill13 = [](summary::PreviewBuild&, const summary::ReportInputs&) {
        throw AppError(5, QStringLiteral("FillReportQD13"), QStringLiteral("无效的过程调用或参数"));
    };
    // The preview is still current, and an output would write it without calling the builder.
    // Changing an option makes it stale and forces the failing build.
    for (QCheckBox* c : w->findChildren<QCheckBox*>())
        if (c->text() == QStringLiteral("连续编排序号"))
            QTest::mouseClick(c, Qt::LeftButton);
    boxes.clear();
    QTest::mouseClick(w->outputButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("5  无效的过程调用或参数")});
    // Still the one request from the first output: the failure came before the file dialog.
    EXPECT_EQ(opener.urls().size(), 1);
    summary::reportBuilders() = {};
}

// The road of 输出: the real save dialog, taken with Enter on the proposed name, then the real
// question before the old file is replaced, answered with Enter (Yes); the workbook is written
// and opened.
TEST_F(SummaryWindow, RoadOutputThroughTheRealSaveDialogAndReplaceQuestion)
{
    ui::RecordingResponder boxes;
    auto w = open();
    ASSERT_TRUE(w->isActivated());
    installBillItemsBuilder();
    // The name equals the one the dialog proposes from the table's title, so taking the proposal
    // with Enter meets the old file.
    const QString target = home.path() + QStringLiteral("/Excel/分部分项工程量清单.xlsx");
    QDir().mkpath(QFileInfo(target).path());
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    sys::RecordingUrlOpener opener;
    // Without a responder the real boxes appear. The call returns the one in use, which is put
    // back after the click.
    ui::MessageResponder* messages = ui::setMessageResponder(nullptr);
    ui::FileDialogResponder* dialogs = ui::setFileDialogResponder(nullptr);
    QStringList seen;
    // The click on the output button does not return while a dialog is open. The timer still fires
    // inside the dialog's own event loop, and that is where the keys are sent from.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && dialog->isVisible()) {
            // This is the object name of the line edit in Qt's own file dialog. If it is not
            // found, Enter goes to the dialog itself.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            seen << dialog->windowTitle() + QStringLiteral(": ") + (name ? name->text() : QString());
            QTest::keyClick(name ? static_cast<QWidget*>(name) : dialog, Qt::Key_Return);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
            seen << box->text();
            // Enter takes the question's default answer, Yes.
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    answer.start();
    QTest::mouseClick(w->outputButton(), Qt::LeftButton);
    answer.stop();
    ui::setMessageResponder(messages);
    ui::setFileDialogResponder(dialogs);
    // Two entries in this order: the file name first, then the question about replacing. A dialog
    // that stayed open after its key would be listed again on the next tick.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("输出到Excel: 分部分项工程量清单.xlsx"), reports::output::replaceQuestion()}));
    ASSERT_EQ(opener.urls().size(), 1);
    // Compares resolved paths, since the dialog may give the temporary folder in another form, for
    // example through a symbolic link.
    EXPECT_EQ(QFileInfo(opener.urls().first().toLocalFile()).canonicalFilePath(), QFileInfo(target).canonicalFilePath());
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(target, 0, sheet));
    // Reading the sheet shows that the old three bytes were replaced. Only the calling work was
    // ticked, so its item follows directly on the three name rows.
    EXPECT_EQ(sheet.text(4, 0), QStringLiteral("   土建"));
    EXPECT_EQ(sheet.text(5, 1), QStringLiteral("平整场地"));
    summary::reportBuilders() = {};
}

TEST(SummaryWorkbook, MergesNeverOverlap)
{
    // Each merge is first row, first column, last row, last column. In the second case rows 0 to 1
    // and rows 1 to 2 of one column share a cell and together make rows 0 to 2. In the third the
    // two share cell (1, 0) but form no rectangle, so the first one stands.
    const struct {
        std::vector<office::XlsxMerge> add;
        QStringList result;
    } cases[] = {
        {{{0, 0, 0, 2}, {1, 0, 1, 2}}, {QStringLiteral("0,0-0,2"), QStringLiteral("1,0-1,2")}},
        {{{0, 0, 1, 0}, {1, 0, 2, 0}}, {QStringLiteral("0,0-2,0")}},            // joined: a rectangle
        {{{0, 0, 1, 0}, {1, 0, 1, 2}}, {QStringLiteral("0,0-1,0")}},            // an L: the later left out
        {{{0, 0, 0, 0}}, {}},                                                   // one cell is no merge
    };
    for (const auto& c : cases) {
        QVector<office::XlsxMerge> merges;
        // Merges go in one at a time and each is checked against those already taken, so the order
        // of the calls decides which of two wins.
        for (const auto& m : c.add)
            summary::addMerge(merges, m);
        QStringList out;
        for (const auto& m : merges)
            out << QStringLiteral("%1,%2-%3,%4").arg(m.row1).arg(m.col1).arg(m.row2).arg(m.col2);
        EXPECT_EQ(out, c.result);
    }
    // Each character that Excel forbids in a sheet name becomes an underscore, one for one, so
    // "?[" gives two. The next lines check Excel's limit of 31 characters and the name used when
    // there is none.
    EXPECT_EQ(summary::validSheetName(QStringLiteral("a/b:c*d?[e]")), QStringLiteral("a_b_c_d__e_"));
    EXPECT_EQ(summary::validSheetName(QString(40, QLatin1Char('x'))).size(), 31);
    EXPECT_EQ(summary::validSheetName(QString()), QStringLiteral("Sheet1"));
}

// The road: real message boxes answered with keys by a timer; 重新载入 asks with No as its default.
TEST_F(SummaryWindow, RoadRealBoxesAndKeys)
{
    ui::MessageResponder* responder = ui::setMessageResponder(nullptr);
    QStringList asked;
    // One key per expected box: Enter accepts the initialising, Enter takes No on the first
    // reload, and Y accepts the second.
    QList<int> keys{Qt::Key_Return, Qt::Key_Return, Qt::Key_Y};
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A tick without a visible box does nothing, and neither does one after the keys are used
        // up. A box beyond the three expected would stay open.
        if (!box || !box->isVisible() || keys.isEmpty())
            return;
        asked << box->text();
        QTest::keyClick(box, Qt::Key(keys.takeFirst()));
    });
    answer.start();
    auto w = open();
    // The question is answered by the timer while the window is opening, which may take longer
    // than the wait inside open(). This adds up to a second.
    for (int i = 0; i < 100 && !w->isActivated(); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(w->isActivated());
    // Enter on the reload question takes its default, No: nothing is rebuilt.
    QTest::mouseClick(w->reloadButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(queryRows(QStringLiteral("SELECT COUNT(*) FROM h_ProjectOrg")), QStringList{QStringLiteral("5")});
    // Y answers Yes: the database is built again.
    db::Connection conn;
    conn.open(project + QStringLiteral("/XMHZ.hz"));
    // The mark is something that only a rebuild can remove. After the second reload the field is
    // back to a single blank, so the tree was written anew and not just read again.
    conn.execute(QStringLiteral("UPDATE h_ProjectOrg SET Remark='marker' WHERE ID=1"));
    // The test lets go of the database before the window is asked to build it again.
    conn.close();
    QTest::mouseClick(w->reloadButton(), Qt::LeftButton);
    QApplication::processEvents();
    answer.stop();
    ui::setMessageResponder(responder);
    EXPECT_EQ(asked, (QStringList{summary::kAskInitialise, summary::kAskReload, summary::kAskReload}));
    EXPECT_EQ(queryRows(QStringLiteral("SELECT Remark FROM h_ProjectOrg WHERE ID=1")), QStringList{QStringLiteral(" ")});
    // Escape closes the window and lets the database go.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->collection()->isOpen());
}

// The fee detail of 2008/2013 through the window with the program's builders: the checked works'
// blocks with their totals; a table that comes later says so and leaves the preview alone.
TEST_F(SummaryWindow, PreviewOfTheFeeDetailWithTheProgramsBuilders)
{
    ui::RecordingResponder boxes;
    // The fee table writes beyond the three columns of the layout from SetUp. The wider layout has
    // to be on disk before the window is opened with it.
    bodyLayout(6);
    auto w = open(QStringLiteral("B13"), 2);
    ASSERT_TRUE(w->isActivated());
    // Installs the two real report functions and leaves the first slot empty. The last one serves
    // bill spec 2, which open() uses by default.
    summary::reportBuilders() = {{}, summary::billreports::FillReportQD03, summary::billreports::FillReportQD13};
    {
        db::Connection conn;
        conn.open(project + QStringLiteral("/XMHZ.hz"));
        // Inserted after the opening, because the collection fills the database then. The serial
        // numbers in the preview come from Remark without its G: G1 gives 1 and G1.1 gives 1.1.
        conn.execute(QStringLiteral("INSERT INTO h_ProjectCharge (dtTreeID, Code, Title, dRate, Result, Remark) VALUES"
                                    " (3, 1, '规费', 0, 300, 'G1'), (3, 2, '社保', 2, 20, 'G1.1'), (5, 1, '规费', 0, 80, 'G1')"));
    }
    w->node(5)->setCheckState(0, Qt::Checked);
    boxes.clear();
    QTest::mouseClick(w->previewButton(), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_TRUE(w->isPreviewCurrent());
    QStringList shown;
    // Joins two columns per row. In a name row both hold the same merged name; in a total row the
    // serial is empty.
    for (int r = 0; r < w->dataGrid().rows(); ++r)
        shown << w->dataGrid().text(r, 0) + QLatin1Char('/') + w->dataGrid().text(r, 2);
    // Each work closes with its own total row before the next work's names begin, and the project
    // name is not repeated.
    EXPECT_EQ(shown, (QStringList{QStringLiteral(" 办公楼/ 办公楼"), QStringLiteral("  主楼/  主楼"), QStringLiteral("   土建/   土建"),
                                  QStringLiteral("1/规费"), QStringLiteral("1.1/社保"), QStringLiteral("/   合     计"),
                                  QStringLiteral("  附楼/  附楼"), QStringLiteral("   安装/   安装"), QStringLiteral("1/规费"),
                                  QStringLiteral("/   合     计")}));
    summary::reportBuilders() = {};
}

// 汇总输出 on the shipped 规费、税金项目计价表 of 2013: the window gets the project-wide layout,
// shows no rows of the unit work's own table before the preview, and the preview puts each fee
// under 项目名称 with its base under 计算基础.
TEST_F(SummaryWindow, TheFeeDetailThroughTheShippedLayoutLinesUpWithItsHeadings)
{
    // This is the type in the reports namespace, which describes the shipped tables. The builders
    // take summary::ReportInputs, a different type of the same name.
    reports::ReportInputs in;
    in.programFolder = testdata::refdata(QString());
    in.billSpec = 2;
    in.budgetKind = 3;
    grid::GridModel list, reportIndex;
    const QString listPath = reports::reportListPath(in.programFolder, in.billSpec);
    reports::loadReportList(listPath, list);
    reports::FillTableIndex(list, reports::kBillBlockRow, reportIndex, listPath);
    reports::HideIndexCols(reportIndex, in);
    int row = -1;
    // Takes the first offered row with this table code. The row stays -1 if there is none, and the
    // check below stops the test before it is used as an index.
    for (int r = 0; r < reportIndex.rows() && row < 0; ++r)
        if (reports::isOffered(reportIndex, r) && reportIndex.text(r, reports::IndexCol::TableCode) == QStringLiteral("B13"))
            row = r;
    ASSERT_GE(row, 0);
    const std::optional<reports::summary::SummaryTable> table = reports::summary::summaryTableOf(reportIndex, row, in);
    ASSERT_TRUE(table);
    // Puts the shipped title and body in place of the files from SetUp, under the same names, so
    // open() needs no other paths.
    ASSERT_TRUE(grid::GridFile::save(table->title, titleFile));
    ASSERT_TRUE(grid::GridFile::save(table->body, dataFile));

    ui::RecordingResponder boxes;
    auto w = open(table->reportCode, 3);
    ASSERT_TRUE(w->isActivated());
    // The layout made for the whole project brings no rows along, unlike the data file from SetUp,
    // so the grid starts empty.
    EXPECT_EQ(w->dataGrid().rows(), 0);
    summary::reportBuilders() = {{}, summary::billreports::FillReportQD03, summary::billreports::FillReportQD13};
    {
        db::Connection conn;
        conn.open(project + QStringLiteral("/XMHZ.hz"));
        conn.execute(QStringLiteral("INSERT INTO h_ProjectCharge (dtTreeID, Code, Title, dRate, strRate, Result, Remark) VALUES"
                                    " (3, 1, '规费', 0, '', 300, 'G1'), (3, 2, '社保', 2, '直接费', 20, 'G1.1')"));
    }
    boxes.clear();
    QTest::mouseClick(w->previewButton(), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    const grid::GridModel& data = w->dataGrid();
    // Searches for the row by its serial, so the test does not depend on how many name rows stand
    // above it.
    int at = -1;
    for (int r = 0; r < data.rows() && at < 0; ++r)
        if (data.text(r, 0) == QStringLiteral("1.1"))
            at = r;
    ASSERT_GE(at, 0);
    QStringList headed;
    // Pairs each filled, visible cell with the heading above it. Hidden columns have width 0 and
    // are passed over. A value written one column off would show up under the wrong heading.
    for (int c = 0; c < data.cols(); ++c)
        if (data.colWidth(c) > 0 && !data.text(at, c).isEmpty())
            headed << w->headGrid().text(0, c) + QLatin1Char('=') + data.text(at, c);
    // The rate 2 is shown with two decimals and a percent sign, and the amount 20 as 20.00. The
    // fee basis comes from strRate.
    EXPECT_EQ(headed, (QStringList{QStringLiteral("序号=1.1"), QStringLiteral("项目名称=社保"), QStringLiteral("计算基础=直接费"),
                                   QStringLiteral("计算费率(%)=2.00%"), QStringLiteral("金额(元)=20.00")}));
    // The preview shows every column, 金额 at the right included, without maximising.
    auto* view = w->findChild<grid::GridWidget*>(QStringLiteral("vsfData"));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(w->isMaximized());
    EXPECT_TRUE(ColumnsFitAsFarAsTheScreenAllows(*view));
    summary::reportBuilders() = {};
}

// The material view of 人工、材料、机械台班汇总表 through the shipped layout: the preview shows its
// last columns, 单方用量 and 备注, without maximising; the window has a button to close itself.
TEST_F(SummaryWindow, TheMaterialViewShowsItsLastColumnsAndTheWindowClosesByItsButton)
{
    reports::ReportInputs in;
    in.programFolder = testdata::refdata(QString());
    in.billSpec = 2;
    in.budgetKind = 3;
    grid::GridModel list, reportIndex;
    const QString listPath = reports::reportListPath(in.programFolder, in.billSpec);
    reports::loadReportList(listPath, list);
    reports::FillTableIndex(list, reports::kBillBlockRow, reportIndex, listPath);
    reports::HideIndexCols(reportIndex, in);
    int row = -1;
    // As with the fee detail, the table is found by its code among the offered rows, and -1 means
    // that none was found.
    for (int r = 0; r < reportIndex.rows() && row < 0; ++r)
        if (reports::isOffered(reportIndex, r) && reportIndex.text(r, reports::IndexCol::TableCode) == QStringLiteral("C1"))
            row = r;
    ASSERT_GE(row, 0);
    const std::optional<reports::summary::SummaryTable> table = reports::summary::summaryTableOf(reportIndex, row, in);
    ASSERT_TRUE(table);
    ASSERT_TRUE(grid::GridFile::save(table->title, titleFile));
    ASSERT_TRUE(grid::GridFile::save(table->body, dataFile));

    ui::RecordingResponder boxes;
    auto w = open(table->reportCode, 3);
    ASSERT_TRUE(w->isActivated());
    summary::reportBuilders() = {{}, summary::billreports::FillReportQD03, summary::billreports::FillReportQD13};
    {
        db::Connection conn;
        conn.open(project + QStringLiteral("/XMHZ.hz"));
        // Clears what the opening collected, so the view holds just the one material inserted
        // next.
        conn.execute(QStringLiteral("DELETE FROM h_Project_CLB"));
        conn.execute(QStringLiteral("INSERT INTO h_Project_CLB (TreeID, MaterialID, Code, jcName, jcUnit, Number_xh, Price_S, Price_SHJ, bZL)"
                                    " VALUES (3, 1, '10', '钢筋 HRB400 Φ12', 't', 2, 4000, 8000, -1)"));
    }
    boxes.clear();
    QTest::mouseClick(w->previewButton(), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    QStringList headings;
    // Collects the texts from the heading rows for columns that are visible in the body grid. Both
    // grids use the same column numbers.
    for (int c = 0; c < w->headGrid().cols(); ++c)
        if (w->dataGrid().colWidth(c) > 0)
            for (int r = 0; r < w->headGrid().rows(); ++r)
                headings << w->headGrid().text(r, c);
    ASSERT_TRUE(headings.contains(QStringLiteral("单方用量"))) << headings.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(headings.contains(QStringLiteral("备注"))) << headings.join(QLatin1Char('|')).toStdString();
    // Every column in view, the last two too, as far as the window's width allows; narrower,
    // the last columns are reached by scrolling, the head following; the head above each column.
    auto* view = w->findChild<grid::GridWidget*>(QStringLiteral("vsfData"));
    auto* head = w->findChild<grid::GridWidget*>(QStringLiteral("vsfHead"));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(w->isMaximized());
    EXPECT_TRUE(OnItsScreen(*w));
    // Sets a width and checks that the two grids agree there. It returns true when the columns
    // fit, and false when the last one had to be reached by scrolling.
    const auto shownOrReached = [&](int width) {
        SCOPED_TRACE(width);
        w->resize(width, w->height());
        // The resize reaches the grids through the event loop. The short wait lets the column
        // widths settle before they are compared.
        QTest::qWait(20);
        // Heading and body are two separate grids, so nothing but equal widths keeps a heading
        // above its column.
        for (int c = 0; c < view->horizontalHeader()->count(); ++c)
            EXPECT_EQ(head->columnWidth(c), view->columnWidth(c)) << c;
        if (ColumnsFit(*view))
            return true;
        QScrollBar* bar = view->horizontalScrollBar();
        EXPECT_TRUE(bar->isVisible()) << "the last columns cannot be reached";
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        const int last = view->horizontalHeader()->count() - 1;
        // At the far end of the scroll range the right edge of the last column must lie inside the
        // visible area.
        EXPECT_LE(view->horizontalHeader()->sectionViewportPosition(last) + view->columnWidth(last), view->viewport()->width());
        // The heading grid has to scroll by the same amount, or its texts would stand above other
        // columns.
        EXPECT_EQ(head->horizontalScrollBar()->value(), bar->value());
        // Goes back to the left, so the next width starts from the same position.
        bar->setValue(0);
        return false;
    };
    // The result is not tested, because the opening width depends on the screen. The checks inside
    // still count, as they do for the smallest width below.
    shownOrReached(w->width());
    SaveScreenIfAsked(QStringLiteral("summary-materials"));
    EXPECT_TRUE(shownOrReached(1500)) << "a window wide enough for the figures shows every column";
    shownOrReached(w->minimumWidth());
    summary::reportBuilders() = {};

    QPushButton* close = nullptr;
    // The label may be spaced out with blanks, so these are removed before comparing. text()
    // returns a copy and the button keeps its label. Only a visible button counts.
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text().remove(QLatin1Char(' ')) == QStringLiteral("关闭") && b->isVisible())
            close = b;
    ASSERT_NE(close, nullptr) << "no 关闭 button of its own";
    QTest::mouseClick(close, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(SummaryWindow, ALaterTableSaysSoAndKeepsThePreview)
{
    ui::RecordingResponder boxes;
    auto w = open(QStringLiteral("C9"));
    ASSERT_TRUE(w->isActivated());
    // A builder whose table for the code comes later.
    summary::reportBuilders().bill13 = [](summary::PreviewBuild&, const summary::ReportInputs& in) {
        // This error has its own treatment. The box shows just the fixed text without a number,
        // and the old rows stay in the grid, while another failure leaves only what the builder
        // wrote.
        throw summary::reports::TableNotBuilt(in.code);
    };
    const QString before = w->dataGrid().text(1, 1);
    boxes.clear();
    QTest::mouseClick(w->previewButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{summary::reports::kTableNotBuilt});
    EXPECT_FALSE(w->isPreviewCurrent());
    EXPECT_FALSE(w->isProgressShown());
    EXPECT_EQ(w->dataGrid().text(1, 1), before);
    summary::reportBuilders() = {};
}

// The road: 预览 taken with the space key; then, the fee table gone from the database, the real
// error box closed with Enter by a timer: the rows written stay, the preview is not current, and
// 输出 builds again, fails again and writes nothing.
TEST_F(SummaryWindow, RoadPreviewByKeyAndTheRealErrorBox)
{
    // Answers the question of the first opening only. The real boxes come in further down, once
    // the window is up.
    ui::RecordingResponder answers;  // the initialise question at the first opening
    bodyLayout(5);
    auto w = open(QStringLiteral("B57"));
    ASSERT_TRUE(w->isActivated());
    summary::reportBuilders() = {{}, summary::billreports::FillReportQD03, summary::billreports::FillReportQD13};
    {
        db::Connection conn;
        conn.open(project + QStringLiteral("/XMHZ.hz"));
        conn.execute(QStringLiteral("INSERT INTO h_ProjectCharge (dtTreeID, Code, Title, dRate, Result) VALUES (3, 1, '直接费', 0, 1000)"));
    }
    w->activateWindow();
    // The button needs the focus for the space key to press it, as it would for a user working
    // without the mouse.
    w->previewButton()->setFocus();
    QTest::keyClick(w->previewButton(), Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_TRUE(w->isPreviewCurrent());
    // Three name rows and the one fee, with no total row in this table. The checks below read row
    // 3.
    ASSERT_EQ(w->dataGrid().rows(), 4);
    EXPECT_EQ(w->dataGrid().text(3, 1), QStringLiteral("直接费"));
    EXPECT_EQ(w->dataGrid().text(3, 2), QString());

    {
        db::Connection conn;
        conn.open(project + QStringLiteral("/XMHZ.hz"));
        // Makes the builder's query fail with a real database error instead of one thrown by the
        // test.
        conn.execute(QStringLiteral("DROP TABLE h_ProjectCharge"));
    }
    sys::RecordingUrlOpener opener;
    ui::RecordingFileDialogResponder files;
    // Created only now, so that the real error box appears and is closed by key. Its list of texts
    // starts empty.
    testsupport::RealBoxes boxes;
    w->previewButton()->setFocus();
    QTest::keyClick(w->previewButton(), Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("h_ProjectCharge"))) << boxes.texts.first().toStdString();
    EXPECT_FALSE(w->isPreviewCurrent());
    EXPECT_FALSE(w->isProgressShown());
    // Unlike for a table that is not built yet, the old rows are gone: the grid was cleared before
    // the query failed, and just the row for writing is there.
    EXPECT_EQ(w->dataGrid().rows(), 1) << "the spare row stays";
    QTest::mouseClick(w->outputButton(), Qt::LeftButton);
    // The output tried to build again and failed again, hence the second box. No file name was
    // asked for and nothing was opened.
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(files.requests().isEmpty());
    EXPECT_TRUE(opener.urls().isEmpty());
    summary::reportBuilders() = {};
}

// 输出 writes the columns with the table's types: codes of a text column stay texts with their
// leading zeros, amounts of a number column are numbers, and a number column's texts that are no
// numbers (the fee basis, the rate with "%") stay texts, never 0.
TEST_F(SummaryWindow, OutputWritesTheColumnsWithTheTablesTypes)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opener;
    summary::reportBuilders() = {{}, summary::billreports::FillReportQD03, summary::billreports::FillReportQD13};
    {
        db::Connection conn;
        // Opened once just to create the database and closed again, so the connection of the test
        // does not meet the window's own.
        auto w0 = open(QStringLiteral("B1"));  // the database is built at the first opening
        ASSERT_TRUE(w0->isActivated());
        w0->close();
        conn.open(project + QStringLiteral("/XMHZ.hz"));
        conn.execute(QStringLiteral("DELETE FROM h_ProjectQD"));
        conn.execute(QStringLiteral("INSERT INTO h_ProjectQD (TreeID, CorpCode, Type, Code, Title, Unit, gclNumber, Price, Total) VALUES"
                                    " (3, 1, 0, '010101001001', '平整场地', 'm2 ', 1.5, 2.5, 3.75)"));
        conn.execute(QStringLiteral("INSERT INTO h_ProjectCS (dtTreeID, CorpCode, Type, Title, Unit, JFJC, RatePrice, Total) VALUES"
                                    " (3, 1, 0, '安全文明施工', '项', '直接费', 3.5, 120)"));
    }
    // For each code the expected cells are split by type. In B6 the code is text, while serial,
    // quantity, price and total are numbers. In B101 the rate 3.5 appears as the text "3.5%" and
    // only serial and amount are numbers.
    const struct {
        const char* code;
        int cols;
        int row;  // the body row of the item, below the two head rows and three name rows
        std::vector<std::pair<int, const char16_t*>> texts;
        std::vector<std::pair<int, double>> numbers;
    } cases[] = {
        {"B6", 9, 5, {{1, u"010101001001"}, {4, u"m2 "}}, {{0, 1}, {5, 1.5}, {6, 2.5}, {7, 3.75}}},
        {"B101", 5, 5, {{1, u"安全文明施工"}, {2, u"直接费"}, {3, u"3.5%"}}, {{0, 1}, {4, 120}}},
    };
    for (const auto& c : cases) {
        // Each code has its own width, so the layout file is written again before each opening.
        bodyLayout(c.cols);
        auto w = open(QString::fromLatin1(c.code), 2);  // a control price: prices shown
        ASSERT_TRUE(w->isActivated());
        const QString target = home.path() + QStringLiteral("/Excel/") + QString::fromLatin1(c.code) + QStringLiteral(".xlsx");
        files.queueAnswer(target);
        boxes.clear();
        QTest::mouseClick(w->outputButton(), Qt::LeftButton);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
        office::XlsxReadSheet sheet;
        ASSERT_TRUE(office::readXlsxSheet(target, 0, sheet)) << c.code;
        for (const auto& [col, text] : c.texts) {
            EXPECT_EQ(sheet.text(c.row, col), QString::fromUtf16(text)) << c.code << " column " << col;
            // The map is keyed by QPoint with the column as x and the row as y, the reverse of the
            // order in text().
            EXPECT_FALSE(sheet.isNumber.value(QPoint(col, c.row))) << c.code << " column " << col;
        }
        for (const auto& [col, number] : c.numbers) {
            EXPECT_TRUE(sheet.isNumber.value(QPoint(col, c.row))) << c.code << " column " << col;
            // The reader hands numbers back as text too, so the value is converted before
            // comparing. That the cell is a number was checked separately above.
            EXPECT_DOUBLE_EQ(sheet.text(c.row, col).toDouble(), number) << c.code << " column " << col;
        }
        w->close();
    }
    summary::reportBuilders() = {};
}

// The road of the bill-item list: 预览 by the space key, then 连续编排序号 ticked with the space key
// and 预览 again: the second unit work's items run on from the first's instead of restarting.
TEST_F(SummaryWindow, RoadBillItemsNumberedOnByTheOption)
{
    ui::RecordingResponder answers;
    bodyLayout(9);
    auto w = open(QStringLiteral("B6"), 2);
    ASSERT_TRUE(w->isActivated());
    summary::reportBuilders() = {{}, summary::billreports::FillReportQD03, summary::billreports::FillReportQD13};
    {
        db::Connection conn;
        conn.open(project + QStringLiteral("/XMHZ.hz"));
        conn.execute(QStringLiteral("DELETE FROM h_ProjectQD"));
        // The first row, of type 7 and without a code, is a section heading; the other two are
        // items, one in each work.
        conn.execute(QStringLiteral("INSERT INTO h_ProjectQD (TreeID, CorpCode, Type, Code, Title, Unit, gclNumber, Price, Total) VALUES"
                                    " (3, 0, 7, '', '土石方工程', '', 0, 0, 0), (3, 1, 0, '010101001001', '平整场地', 'm2 ', 1.5, 2.5, 3.75),"
                                    " (5, 1, 0, '030404017001', '配电箱', '台 ', 2, 100, 200)"));
    }
    w->node(5)->setCheckState(0, Qt::Checked);
    answers.clear();
    const auto column0 = [&] {
        QStringList out;
        for (int r = 0; r < w->dataGrid().rows(); ++r)
            out << w->dataGrid().text(r, 0).left(6);
        return out;
    };
    w->activateWindow();
    w->previewButton()->setFocus();
    QTest::keyClick(w->previewButton(), Qt::Key_Space);
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.lastText().toStdString();
    // The empty entry is the section heading, which takes no serial. The item after it is still 1,
    // and the second work starts at 1 again.
    EXPECT_EQ(column0(), (QStringList{QStringLiteral(" 办公楼"), QStringLiteral("  主楼"), QStringLiteral("   土建"), QString(),
                                      QStringLiteral("1"), QStringLiteral("  附楼"), QStringLiteral("   安装"), QStringLiteral("1")}));
    QCheckBox* continuous = nullptr;
    for (QCheckBox* c : w->findChildren<QCheckBox*>())
        if (c->text() == QStringLiteral("连续编排序号"))
            continuous = c;
    ASSERT_NE(continuous, nullptr);
    continuous->setFocus();
    QTest::keyClick(continuous, Qt::Key_Space);
    // The tick changes how the rows are numbered, so the preview on screen no longer fits the
    // options.
    EXPECT_FALSE(w->isPreviewCurrent());
    w->previewButton()->setFocus();
    QTest::keyClick(w->previewButton(), Qt::Key_Space);
    EXPECT_TRUE(w->isPreviewCurrent());
    // The numbering now runs on over the works: 平整场地 is 1 and 配电箱 is 2. The section heading is not
    // counted here either.
    EXPECT_EQ(column0().last(), QStringLiteral("2"));
    EXPECT_EQ(w->dataGrid().text(4, 7), QStringLiteral("3.75"));
    summary::reportBuilders() = {};
}

// The road of the 2003 composite-price analysis: 预览 by the space key, then 输出: the workbook
// merges serial, code and name over each item's rows, and nothing below the table.
TEST_F(SummaryWindow, RoadPriceAnalysisMergedInTheWorkbook)
{
    ui::RecordingResponder answers;
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opener;
    bodyLayout(11);
    // Bill spec 0 sends this table to the 2003 builder, while the other tests use spec 2.
    auto w = open(QStringLiteral("B61"), 2, 0);
    ASSERT_TRUE(w->isActivated());
    summary::reportBuilders() = {{}, summary::billreports::FillReportQD03, summary::billreports::FillReportQD13};
    {
        db::Connection conn;
        conn.open(project + QStringLiteral("/XMHZ.hz"));
        conn.execute(QStringLiteral("DELETE FROM h_ProjectQD"));
        // The IDs are given explicitly because the norm rows below point to them: their TreeID is
        // the ID of the bill item, not that of the work. Item 100 gets two norms and item 101
        // none.
        conn.execute(QStringLiteral("INSERT INTO h_ProjectQD (ID, TreeID, CorpCode, Type, Code, Title, SumR, Price) VALUES"
                                    " (100, 3, 1, 0, '010101001001', '平整场地', 1.5, 2.25), (101, 3, 2, 0, '010101002001', '挖土方', 0, 9)"));
        conn.execute(QStringLiteral("INSERT INTO h_ProjectQDDE (TreeID, Code, Name, DWHL, Rgf_ZH) VALUES"
                                    " (100, '1-4-1', '人工场地平整', 0.1, 15), (100, '1-4-2', '机械场地平整', 0.5, 0)"));
    }
    w->activateWindow();
    w->previewButton()->setFocus();
    QTest::keyClick(w->previewButton(), Qt::Key_Space);
    ASSERT_TRUE(w->isPreviewCurrent()) << answers.lastText().toStdString();
    ASSERT_EQ(w->dataGrid().rows(), 7);  // three name rows, the item and its two norms, the second item
    // Row 5 is the item's second norm row. The name is repeated there, and such equal neighbours
    // are what the vertical merge joins.
    EXPECT_EQ(w->dataGrid().text(5, 2), QStringLiteral("平整场地"));
    const QString target = home.path() + QStringLiteral("/Excel/B61.xlsx");
    files.queueAnswer(target);
    answers.clear();
    QTest::mouseClick(w->outputButton(), Qt::LeftButton);
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.lastText().toStdString();
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(target, 0, sheet));
    const int head = 2;  // the head rows above the table
    QStringList vertical;
    for (const auto& m : sheet.merges) {
        // The seven grid rows lie at sheet rows 2 to 8, so a merge that ends after row 8 would
        // reach below the table.
        EXPECT_LE(m.row2, head + 6) << "no merge below the table";
        if (m.row1 >= head && m.row1 != m.row2 && m.col1 == m.col2)
            vertical << QStringLiteral("%1:%2-%3").arg(m.col1).arg(m.row1).arg(m.row2);
    }
    vertical.sort();
    // The first item fills grid rows 3 to 5, which are sheet rows 5 to 7, in the columns for
    // serial, code and name. The second item has a single row and needs no merge. The list is
    // sorted because the order of merges in the file does not matter.
    EXPECT_EQ(vertical, (QStringList{QStringLiteral("0:5-7"), QStringLiteral("1:5-7"), QStringLiteral("2:5-7")}));
    EXPECT_EQ(sheet.text(5, 1), QStringLiteral("010101001001"));
    summary::reportBuilders() = {};
}

// The road of the key-material table: 预览 in 汇总显示 by the space key (one row per material over
// the checked works, then the total), then 单独显示 chosen with the space key and 预览 again (each
// work's rows under its name rows, each with its total).
TEST_F(SummaryWindow, RoadKeyMaterialsInBothDisplays)
{
    ui::RecordingResponder answers;
    bodyLayout(10);
    auto w = open(QStringLiteral("BC"), 2);
    ASSERT_TRUE(w->isActivated());
    summary::reportBuilders() = {{}, summary::billreports::FillReportQD03, summary::billreports::FillReportQD13};
    {
        db::Connection conn;
        conn.open(project + QStringLiteral("/XMHZ.hz"));
        conn.execute(QStringLiteral("DELETE FROM h_Project_CLB"));
        // The same material in both works at the same price: 2 times 4000 is 8000 and 1 times 4000
        // is 4000. The collected view must add them to 12000.
        conn.execute(QStringLiteral("INSERT INTO h_Project_CLB (TreeID, MaterialID, Code, jcName, jcUnit, Number_xh, Price_S, Price_SHJ, bZL)"
                                    " VALUES (3, 1, '10', '钢筋', 't', 2, 4000, 8000, -1), (5, 1, '10', '钢筋', 't', 1, 4000, 4000, -1)"));
    }
    w->node(5)->setCheckState(0, Qt::Checked);
    answers.clear();
    w->activateWindow();
    // Presses the button by key and returns name and amount per row, so both displays are read in
    // the same way.
    const auto preview = [&] {
        w->previewButton()->setFocus();
        QTest::keyClick(w->previewButton(), Qt::Key_Space);
        QStringList out;
        for (int r = 0; r < w->dataGrid().rows(); ++r)
            out << w->dataGrid().text(r, 2) + QLatin1Char('/') + w->dataGrid().text(r, 7);
        return out;
    };
    // The collected display has no name rows, since its row belongs to no single work.
    EXPECT_EQ(preview(), (QStringList{QStringLiteral("钢筋/12000.00"), QStringLiteral("   合     计/12000.00")}));
    QRadioButton* separate = nullptr;
    for (QRadioButton* b : w->findChildren<QRadioButton*>())
        if (b->text() == QStringLiteral("单独显示"))
            separate = b;
    ASSERT_NE(separate, nullptr);
    separate->setFocus();
    QTest::keyClick(separate, Qt::Key_Space);
    ASSERT_TRUE(separate->isChecked());
    // The choice of display counts as an option change, so the rows on screen are stale until the
    // next preview.
    EXPECT_FALSE(w->isPreviewCurrent());
    const QStringList rows = preview();
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.lastText().toStdString();
    // The first three rows are the names 办公楼, 主楼 and 土建 and are skipped here. The split totals
    // 8000 and 4000 add up to the 12000 of the collected display.
    EXPECT_EQ(rows.mid(3), (QStringList{QStringLiteral("钢筋/8000.00"), QStringLiteral("   合     计/8000.00"), QStringLiteral("  附楼/  附楼"),
                                        QStringLiteral("   安装/   安装"), QStringLiteral("钢筋/4000.00"),
                                        QStringLiteral("   合     计/4000.00")}));
    summary::reportBuilders() = {};
}

}  // namespace

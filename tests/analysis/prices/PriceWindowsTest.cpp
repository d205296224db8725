// The windows of the project-wide price collection over a bill-mode index of two projects, their
// unit works packed as real unit-work files with materials pages: the choice of unit works with a
// stand-in collection window, the information-price window with a stand-in host, and the lookup.
#include <gtest/gtest.h>

#include "analysis/prices/InfoPriceFiles.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "analysis/prices/PriceCollectionWindows.h"
#include "analysis/prices/frmCjCollectCJXXJ.h"
#include "analysis/prices/frmCjCollectProjectSelect.h"
#include "analysis/prices/frmEdit_CJXXJFind.h"
#include "common/PackedUnitWork.h"
#include "common/RefData.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "storage/modMDI.h"
#include "summary/data/PriceCollectionDb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

using namespace analysis::prices;
namespace M = CJGridColumns;
namespace X = CJXXJGridColumns;
using summary::IndexCol::Level;
using summary::IndexCol::Name;
using summary::IndexCol::Path;

// The collection window as the choice sees it: its two procedures, and a close that its price
// question may refuse.
class StandInCollection : public QWidget {
    Q_OBJECT
public:
    // One entry per call with its arguments, in the order of the calls, so comparing the whole
    // list checks the order as well as the values.
    QStringList calls;
    // Set by a test to play the user who answers the price question with Cancel.
    bool refuseClose = false;
public slots:
    // The seam hands this window out as a plain QWidget, so its procedures are slots that can be
    // reached by name. Path and condition are joined by blanks into one entry.
    void SetDBInfo(const QString& path, const QString& sql) { calls << QStringLiteral("SetDBInfo ") + path + QLatin1Char(' ') + sql; }
    void ShowCJ() { calls << QStringLiteral("ShowCJ"); }

protected:
    // An ignored close event makes QWidget::close() return false and leaves the window on the
    // screen; an accepted one hides it.
    void closeEvent(QCloseEvent* event) override
    {
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }
};

// The collection window as its information prices see it.
class StandInHost : public InfoPriceHost {
public:
    // Returned by reference, so the host has to outlive the window that reads it.
    grid::GridModel list;
    // The address of the grid handed back, not a copy: a test can tell whether it got the window's
    // own grid. It is valid only as long as that window.
    grid::GridModel* handed = nullptr;
    int mode = 0;
    const grid::GridModel& materialList() const override { return list; }
    void ImportPrice(grid::GridModel& grid, int m) override
    {
        handed = &grid;
        mode = m;
    }
    QString projectName() const override { return QStringLiteral("办公楼"); }
};

// Each test runs on its own temporary home with a freshly written index and packed unit works. The
// folders, the index paths and the window seam are globals, so they are pointed at this fixture in
// SetUp and put back in TearDown.
class PriceWindows : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        const QString shipped = testdata::refdata(QStringLiteral("SysData/XMHZ.mdb"));
        // A machine without the built reference data skips these tests instead of failing them.
        if (!QFileInfo(shipped).isFile())
            GTEST_SKIP() << "reference data not built (MOFAN_REFDATA_DIR)";
        saved = modStart::AppFolders;
        savedIndex = modStart::ProjectIndex;
        // Has to come before the paths below, which are taken from modStart::AppFolders.
        modStart::RecordAppFolders(home.path());
        QDir().mkpath(modStart::AppFolders.SysDataPath);
        // QFile::copy makes no folders, hence the mkpath before it. The shipped database itself is
        // not touched.
        ASSERT_TRUE(QFile::copy(shipped, modStart::AppFolders.SysDataPath + QStringLiteral("/XMHZ.mdb")));
        modStart::ProjectIndex.Bill = modStart::AppFolders.SysDataPath + QStringLiteral("/QDOpen.Buff");
        project = home.path() + QStringLiteral("/清单文件/办公楼");
        other = home.path() + QStringLiteral("/清单文件/宿舍");
        // Lays out the index grid first; addRow then appends below whatever rows this leaves,
        // which is why the row numbers are kept from its return value.
        modMDI::InitPrjIndexGrid(index);
        projectRow = addRow(1, QStringLiteral("办公楼"), project, 0);
        addRow(2, QStringLiteral("主楼"), project + QStringLiteral("/主楼"), 1);
        addRow(3, QStringLiteral("土建"), project + QStringLiteral("/主楼/土建.ZQWJ"), 2);
        addRow(3, QStringLiteral("安装"), project + QStringLiteral("/主楼/安装.ZQWJ"), 2);
        otherRow = addRow(1, QStringLiteral("宿舍"), other, 0);
        // Level and outline depth are separate: this unit work has level 3 but depth 1, because
        // its project has no single work in between. In the first project the unit works have
        // level 3 and depth 2.
        addRow(3, QStringLiteral("水电"), other + QStringLiteral("/水电.ZQWJ"), 1);
        // Saved only after the last row: the windows under test get the index from this file, not
        // from the grid in memory.
        ASSERT_TRUE(grid::GridFile::save(index, modStart::ProjectIndex.Bill));
        packWork(project + QStringLiteral("/主楼/土建.ZQWJ"), QStringLiteral("镀锌低碳钢丝 8#"));
        packWork(project + QStringLiteral("/主楼/安装.ZQWJ"), QStringLiteral("钢管"));
        packWork(other + QStringLiteral("/水电.ZQWJ"), QStringLiteral("电线"));

        WindowSeam& seam = windowSeam();
        // Kept before the first function is replaced, so that TearDown can put the whole set back.
        savedSeam = seam;
        seam.has = [this](const QString& name) { return registered.contains(name); };
        // Only looks: it gives null as long as nothing has loaded the collection window, and
        // creates nothing.
        seam.loaded = [this](const QString& name) -> QWidget* { return name == kCollectionWindow ? collection.get() : nullptr; };
        seam.load = [this](const QString& name) -> QWidget* {
            if (name != kCollectionWindow)
                return nullptr;
            if (!collection)
                collection = std::make_unique<StandInCollection>();
            return collection.get();
        };
        seam.unload = [this](const QString& name) {
            if (name == kCollectionWindow)
                collection.reset();
        };
        // Shows what was loaded before and loads nothing itself; without a loaded collection the
        // result is null.
        seam.showModeless = [this](const QString& name, QWidget*) -> QWidget* {
            if (name == kCollectionWindow && collection)
                collection->show();
            return collection.get();
        };
        // Records the request and returns at once, so no modal loop starts. The entry is the
        // window's name, a blank and its GetPath property.
        seam.showModal = [this](const QString& name, QWidget*, const QVariantMap& properties) {
            modal << name + QLatin1Char(' ') + properties.value(QStringLiteral("GetPath")).toString();
        };
    }
    void TearDown() override
    {
        endCollectionSession();
        windowSeam() = savedSeam;
        collection.reset();
        modStart::AppFolders = saved;
        modStart::ProjectIndex = savedIndex;
    }

    // Appends one index row and returns its number. The level goes in as text, the outline depth
    // as a property of the row.
    int addRow(int level, const QString& name, const QString& path, int outline)
    {
        const int row = index.rows();
        index.setRows(row + 1);
        index.setNode(row, true);
        index.setOutlineLevel(row, outline);
        index.setText(row, Name, name);
        index.setText(row, Level, QString::number(level));
        index.setText(row, Path, path);
        return row;
    }

    // A unit-work file with a materials page of one material and one labour line.
    void packWork(const QString& file, const QString& material)
    {
        grid::GridModel cj;
        cj.setCols(30);
        cj.setRows(3);
        cj.setFixedRows(1);
        // Fills one row of the materials page; the market price is the same for both, as the tests
        // tell the lines apart by name.
        const auto line = [&](int r, const char* kind, const QString& code, const QString& text, const char* id) {
            cj.setText(r, M::KindCode, QString::fromLatin1(kind));
            cj.setText(r, M::Code, code);
            cj.setText(r, M::Name, text);
            cj.setText(r, M::MaterialId, QString::fromLatin1(id));
            cj.setText(r, M::MarketPrice, QStringLiteral("4.76"));
        };
        // The same labour line goes into each unit work while the material's name differs, so the
        // names in the collected table show which unit work a row came from.
        line(1, "AA", QStringLiteral("00010010"), QStringLiteral("综合工日"), "1");
        line(2, "AC", QStringLiteral("03010012"), material, "61");
        testfiles::packUnitWork(home.path() + QStringLiteral("/packing"), file, {{UnitWorkFiles::CJ, cj}});
    }

    // Shows the choice as the main window would, with its properties set before show(). The events
    // are processed once so that work queued by the showing is done when a test looks at the
    // window.
    std::unique_ptr<frmCjCollectProjectSelect> choose(int row, bool again = false)
    {
        auto w = std::make_unique<frmCjCollectProjectSelect>();
        w->setPrjType(2);
        w->setPrjStartRow(row);
        w->setReselect(again);
        w->show();
        QApplication::processEvents();
        return w;
    }

    // Reads the first column of the result as text, through a connection of its own to the
    // project's summary database.
    QStringList query(const QString& folder, const QString& sql)
    {
        db::Connection conn;
        conn.open(summary::summaryDbPath(folder));
        QStringList out;
        for (db::Recordset rs = conn.query(sql); !rs.eof(); rs.moveNext())
            out << rs.text(0);
        return out;
    }

    QTemporaryDir home;
    modStart::AppFolderSet saved;
    modStart::PricingModePaths savedIndex;
    WindowSeam savedSeam;
    QString project, other;
    int projectRow = 0, otherRow = 0;
    grid::GridModel index;
    // The names the seam reports as existing windows; a test can shorten the list.
    QStringList registered{kCollectionWindow, kLookupWindow};
    std::unique_ptr<StandInCollection> collection;
    QStringList modal;
};

TEST_F(PriceWindows, LoadingBuildsTheDatabaseAndOkHandsTheCheckedRows)
{
    ui::RecordingResponder boxes;
    auto w = choose(projectRow);
    // One root: the tree holds the project of the given index row and not the second project. Its
    // items are 0 the project, 1 the single work, 2 and 3 the unit works.
    ASSERT_EQ(w->tree()->topLevelItemCount(), 1);
    ASSERT_NE(w->item(3), nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("选择要修改的工程"));
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(w->item(r)->checkState(0), Qt::Checked) << r;
    EXPECT_TRUE(w->item(1)->font(0).bold());
    EXPECT_FALSE(w->item(2)->font(0).bold());
    EXPECT_EQ(query(project, QStringLiteral("SELECT Ver FROM Version")), QStringList{QStringLiteral("CJ")});
    // TreeID counts the rows of the tree from 1, so item 2 is 3 and item 3 is 4. The labour line
    // comes once for each unit work, as nothing is merged at this stage.
    EXPECT_EQ(query(project, QStringLiteral("SELECT TreeID || ' ' || jcName FROM h_Project_CLB ORDER BY ID")),
              (QStringList{QStringLiteral("3 综合工日"), QStringLiteral("3 镀锌低碳钢丝 8#"), QStringLiteral("4 综合工日"),
                           QStringLiteral("4 钢管")}));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();

    // Unchecking the single works unchecks its unit works; checking one again leaves its parent.
    w->item(1)->setCheckState(0, Qt::Unchecked);
    // A change goes down to the children. The check below shows that it does not go up: the single
    // work stays unchecked although one of its unit works is checked again.
    EXPECT_EQ(w->item(3)->checkState(0), Qt::Unchecked);
    w->item(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(w->item(1)->checkState(0), Qt::Unchecked);
    const QString db = summary::summaryDbPath(project);
    QTest::mouseClick(w->okButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(collection);
    // The condition lists the unchecked rows by ID, here items 1 and 3, thus 2 and 4. The database
    // has to be set before ShowCJ, and the list comparison holds that order.
    EXPECT_EQ(collection->calls,
              (QStringList{QStringLiteral("SetDBInfo ") + db + QStringLiteral(" h_ProjectOrg.ID not in (2,4)"), QStringLiteral("ShowCJ")}));
    EXPECT_TRUE(collection->isVisible());

    // Shown again from the collection window: the marks as they were left, nothing built.
    {
        // A mark in the database: building it again would write CJ over it. The braces end this
        // connection before the window opens the same file.
        db::Connection conn;
        conn.open(db);
        conn.execute(QStringLiteral("UPDATE Version SET Ver='kept'"));
    }
    collection->calls.clear();
    auto again = choose(projectRow, true);
    EXPECT_EQ(again->item(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(again->item(2)->checkState(0), Qt::Checked);
    EXPECT_EQ(again->item(3)->checkState(0), Qt::Unchecked);
    // Now only item 1 is left unchecked, which makes the condition "not in (2)".
    again->item(3)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(again->okButton(), Qt::LeftButton);
    EXPECT_EQ(collection->calls,
              (QStringList{QStringLiteral("SetDBInfo ") + db + QStringLiteral(" h_ProjectOrg.ID not in (2)"), QStringLiteral("ShowCJ")}));
    // The mark is still there, so showing the choice again built nothing.
    EXPECT_EQ(query(project, QStringLiteral("SELECT Ver FROM Version")), QStringList{QStringLiteral("kept")});
    // Cancel while the collection is open only hides: the collection goes on.
    auto third = choose(projectRow, true);
    QTest::mouseClick(third->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(collectionSession().active);
}

TEST_F(PriceWindows, CancelAtTheFirstShowingEndsTheCollectionAndKeepsTheFile)
{
    ui::RecordingResponder boxes;
    auto w = choose(projectRow);
    // Escape counts as Cancel. OK was never pressed, so the collection window was not even loaded.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(collectionSession().active);
    EXPECT_FALSE(collection);
    // The database was built when the window was shown, and cancelling does not remove it.
    EXPECT_TRUE(QFileInfo::exists(summary::summaryDbPath(project)));
}

TEST_F(PriceWindows, AnotherProjectWhileTheCollectionIsOpenClosesItFirst)
{
    ui::RecordingResponder boxes;
    auto w = choose(projectRow);
    QTest::mouseClick(w->okButton(), Qt::LeftButton);
    ASSERT_TRUE(collection);
    // Its price question answered with Cancel: it stays, and so does its collection.
    collection->refuseClose = true;
    // The choice for the second project first tries to close the open collection; the refusal
    // makes it give way and vanish itself.
    auto refused = choose(otherRow);
    QApplication::processEvents();
    EXPECT_FALSE(refused->isVisible());
    EXPECT_TRUE(collection);
    // The session still belongs to the first project, so nothing of the second one has replaced
    // it.
    EXPECT_EQ(collectionSession().projectFolder, QDir::cleanPath(project));
    collection->refuseClose = false;
    auto fresh = choose(otherRow);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_FALSE(collection) << "the earlier collection window was closed and unloaded";
    EXPECT_EQ(collectionSession().projectFolder, QDir::cleanPath(other));
    EXPECT_EQ(fresh->tree()->topLevelItem(0)->text(0), QStringLiteral("宿舍"));
}

TEST_F(PriceWindows, AMissingIndexClosesTheWindowSilently)
{
    ui::RecordingResponder boxes;
    // Removed after SetUp wrote it and before the window is shown, as the index is read at the
    // showing.
    ASSERT_TRUE(QFile::remove(modStart::ProjectIndex.Bill));
    auto w = choose(projectRow);
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(boxes.texts().isEmpty());
    // The window gave up before it built anything.
    EXPECT_FALSE(QFileInfo::exists(summary::summaryDbPath(project)));
}

// The road: shown modally; a damaged unit work brings the restore question and the damage message
// as real boxes, closed by keys; Space unchecks a row and Enter hands the choice over.
TEST_F(PriceWindows, RoadModalWithRealBoxesAndKeys)
{
    {
        // Replaces the packed unit work of tree row 4 by bytes that cannot be unpacked; the other
        // one stays readable.
        QFile broken(project + QStringLiteral("/主楼/安装.ZQWJ"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("not a unit work");
    }
    // Without a responder the messages come up as real boxes. The call returns the earlier
    // responder, which is put back after the run.
    ui::MessageResponder* responder = ui::setMessageResponder(nullptr);
    QStringList asked;
    bool choiceDone = false;
    QTimer timer;
    timer.setInterval(10);
    frmCjCollectProjectSelect w;
    w.setPrjType(2);
    w.setPrjStartRow(projectRow);
    // exec() blocks until the choice closes, so the keys have to come from a timer running inside
    // its event loop. Each tick acts on whichever modal window is on top.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modalWidget = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modalWidget); box && box->isVisible()) {
            // Added before the key is chosen, so a size of 1 means the first box, the restore
            // offer.
            asked << box->text();
            // The restore offer is declined; the damage message taken.
            QTest::keyClick(box, asked.size() == 1 ? Qt::Key_Escape : Qt::Key_Return);
        } else if (modalWidget == &w && w.isVisible() && !choiceDone) {
            // Set before the keys are sent: a later tick may still find the window open and would
            // uncheck and confirm a second time.
            choiceDone = true;
            // Item 2 is the readable unit work with ID 3. Space unchecks it, hence "not in (3)"
            // below.
            w.tree()->setCurrentItem(w.item(2));
            QTest::keyClick(w.tree(), Qt::Key_Space);
            QTest::keyClick(w.tree(), Qt::Key_Return);
        }
    });
    timer.start();
    w.exec();
    timer.stop();
    ui::setMessageResponder(responder);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], summary::kDamagedWork + QLatin1Char('\n') + QDir::toNativeSeparators(project + QStringLiteral("/主楼/安装.ZQWJ")));
    ASSERT_TRUE(collection);
    // value(0) gives an empty string if nothing was called, so a failure is reported instead of
    // reading past the list.
    EXPECT_EQ(collection->calls.value(0),
              QStringLiteral("SetDBInfo ") + summary::summaryDbPath(project) + QStringLiteral(" h_ProjectOrg.ID not in (3)"));
    // The damaged unit work keeps its row in the tree table; only its materials are missing, as
    // the next check shows: rows for TreeID 3 and none for 4.
    EXPECT_EQ(query(project, QStringLiteral("SELECT COUNT(*) FROM h_ProjectOrg")), QStringList{QStringLiteral("4")});
    EXPECT_EQ(query(project, QStringLiteral("SELECT DISTINCT TreeID FROM h_Project_CLB")), QStringList{QStringLiteral("3")});
}

// The collection window's grid in the columns the information prices read: a heading row and four
// materials, each of another kind. Column 6 is the same for all of them, the other columns come
// from the table below.
grid::GridModel collectionList()
{
    grid::GridModel g;
    g.setCols(14);
    g.setRows(5);
    g.setFixedRows(1);
    const struct {
        const char* code;
        const char* name;
        const char* unit;
        const char* market;
        const char* norm;
        const char* kind;
    } rows[] = {{"00010010", "综合工日", "工日", "76.00", "76.00", "10"},
                {"03010012", "镀锌低碳钢丝 8#", "kg", "4.80", "4.76", "20"},
                {"81003", "预拌砂浆", "m3", "310.00", "300.00", "50"},
                {"55001", "钢管", "m", "12.30", "11.00", "40"}};
    for (int i = 0; i < 4; ++i) {
        g.setText(1 + i, 3, QString::fromLatin1(rows[i].code));
        g.setText(1 + i, 4, QString::fromUtf8(rows[i].name));
        g.setText(1 + i, 5, QString::fromUtf8(rows[i].unit));
        g.setText(1 + i, 6, QStringLiteral("10"));
        g.setText(1 + i, 7, QString::fromLatin1(rows[i].market));
        g.setText(1 + i, 11, QString::fromLatin1(rows[i].norm));
        g.setText(1 + i, 13, QString::fromLatin1(rows[i].kind));
    }
    return g;
}

// The road of the information prices: a price typed with real keys and Enter, 询价->信息价 asked in
// a real box, a station file imported, the table exported and the prices handed back.
TEST_F(PriceWindows, RoadInformationPricesTypedImportedExportedAndHandedBack)
{
    // Declared before the window, so it is destroyed after it.
    StandInHost host;
    host.list = collectionList();
    frmCjCollectCJXXJ w;
    w.setHost(&host);
    // Fills the window's grid from the host's list, so the host has to be set first.
    ASSERT_TRUE(w.InitCJDataVsf());
    w.show();
    grid::GridModel& g = w.priceGrid();
    ASSERT_EQ(g.rows(), 5);
    EXPECT_EQ(g.text(4, X::Code), QStringLiteral("主材-55001"));
    // A percentage added to the information price: 100.00 with 5 gives a market price of 105.00.
    w.coefficientBox()->setText(QStringLiteral("5"));
    grid::GridWidget* view = w.gridView();
    g.setCurrentCell(2, X::InfoPrice);
    ASSERT_TRUE(view->editCell(2, X::InfoPrice));
    // The cell editor is a child of the viewport that exists only during an edit, so it is looked
    // up again after each editCell.
    QLineEdit* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Selected first, so that the typed digits replace the cell's text instead of joining it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("100"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Two rounds, so that what the first one posts is handled as well before the grid is read.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ((QStringList{g.text(2, X::InfoPrice), g.text(2, X::Coefficient), g.text(2, X::MarketPrice)}),
              (QStringList{QStringLiteral("100.00"), QStringLiteral("5.00"), QStringLiteral("105.00")}));
    EXPECT_EQ(g.row(), 3) << "Enter goes one row down";
    // Letters are no price: the old text comes back.
    ASSERT_TRUE(view->editCell(2, X::InquiryPrice));
    editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("abc"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g.text(2, X::InquiryPrice), QString());
    // The editor may still be open after the refused text; Escape closes it without changing the
    // cell.
    if ((editor = view->viewport()->findChild<QLineEdit*>()))
        QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(g.text(2, X::InfoPrice), QStringLiteral("100.00"));

    // 询价->信息价 in a real box, Enter takes Yes.
    g.setText(3, X::InquiryPrice, QStringLiteral("320.00"));
    ui::MessageResponder* responder = ui::setMessageResponder(nullptr);
    QStringList asked;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            asked << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    timer.start();
    // The click does not return until the box is closed; the timer presses Enter from inside the
    // box's own loop.
    QTest::mouseClick(w.button(QStringLiteral("cmdMove")), Qt::LeftButton);
    timer.stop();
    ui::setMessageResponder(responder);
    EXPECT_EQ(asked, QStringList{QStringLiteral("请确认市场询价列数值移动至信息价列?")});
    EXPECT_EQ(g.text(3, X::InfoPrice), QStringLiteral("320.00"));

    // A station file of the shipped layout, its ending in capitals.
    ui::RecordingResponder boxes;
    grid::GridModel file;
    file.setCols(13);
    file.setRows(3);
    file.setFixedRows(1);
    // The station file writes the code without its leading zero, yet it has to find the list's
    // 03010012.
    file.setText(1, StationColumns::Code, QStringLiteral("3010012"));
    file.setText(1, StationColumns::Price, QStringLiteral("5.2"));
    file.setText(2, StationColumns::Code, QStringLiteral("81003"));
    file.setText(2, StationColumns::Price, QStringLiteral("330"));
    const QString station = home.filePath(QStringLiteral("济南.SXXJ"));
    ASSERT_TRUE(grid::GridFile::save(file, station));
    ui::RecordingFileDialogResponder dialogs;
    // Answers the next file dialog. It is queued before the click, because the click opens the
    // dialog and waits for its result.
    dialogs.queueAnswer(station);
    QTest::mouseClick(w.button(QStringLiteral("cmdGet")), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    // The imported price replaces the typed 100.00 and the coefficient is applied again: 5.20 and
    // 5 percent give 5.46, and in row 3 330.00 gives 346.50.
    EXPECT_EQ((QStringList{g.text(2, X::InfoPrice), g.text(2, X::MarketPrice)}), (QStringList{QStringLiteral("5.20"), QStringLiteral("5.46")}));
    EXPECT_EQ((QStringList{g.text(3, X::InfoPrice), g.text(3, X::MarketPrice)}), (QStringList{QStringLiteral("330.00"), QStringLiteral("346.50")}));
    // The source is kept in the heading row, as the full path of the imported file.
    EXPECT_EQ(g.text(0, X::SourceText), station);
    // A file of another kind: refused, the source text stays.
    dialogs.queueAnswer(home.filePath(QStringLiteral("价格.txt")));
    QTest::mouseClick(w.button(QStringLiteral("cmdGet")), Qt::LeftButton);
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(g.text(0, X::SourceText), station);

    // 导出EXCEL through the save dialog, the project's name in the header.
    sys::RecordingUrlOpener opener;
    const QString book = home.filePath(QStringLiteral("Excel/材料汇总表.xlsx"));
    dialogs.queueAnswer(book);
    QTest::mouseClick(w.button(QStringLiteral("cmdEXCEL")), Qt::LeftButton);
    ASSERT_EQ(opener.urls().size(), 1);
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(book, 0, sheet));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("工程名称:办公楼"))) << sheet.header.toStdString();
    EXPECT_EQ(w.statusText(), QStringLiteral("导出完毕!"));

    // 查 看 hands the chosen station file to the lookup.
    dialogs.queueAnswer(station);
    QTest::mouseClick(w.button(QStringLiteral("cmdXXJView")), Qt::LeftButton);
    // The lookup is asked for through the seam, which only notes its name and the path.
    EXPECT_EQ(modal, QStringList{kLookupWindow + QLatin1Char(' ') + station});

    // 设置为市场价: the grid itself goes back, the window only hides.
    QTest::mouseClick(w.button(QStringLiteral("cmdSure")), Qt::LeftButton);
    // Compares addresses: the host gets the window's own grid. It stays usable after the window
    // hides, because the window itself still exists.
    EXPECT_EQ(host.handed, &g);
    EXPECT_EQ(host.mode, 1);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PriceWindows, TheLookupScrollsToTheFirstMaterialOfAKind)
{
    ui::RecordingResponder boxes;
    grid::GridModel kinds;
    kinds.setCols(3);
    kinds.setRows(4);
    kinds.setFixedRows(1);
    // Two kinds that occur in the price file and a longer one that shares its beginning with the
    // first.
    const char* codes[] = {"03", "05", "030"};
    for (int i = 0; i < 3; ++i)
        kinds.setText(1 + i, 1, QString::fromLatin1(codes[i]));
    // The kinds are read from the user data folder, which has to exist before the file is saved
    // there.
    QDir().mkpath(modStart::AppFolders.UserDataPath);
    ASSERT_TRUE(grid::GridFile::save(kinds, modStart::AppFolders.UserDataPath + QStringLiteral("/XXJKind")));
    grid::GridModel prices;
    prices.setCols(13);
    prices.setRows(200);
    prices.setFixedRows(1);
    for (int r = 1; r < 200; ++r) {
        // Rows 1 to 59 are kind 01, 60 to 99 kind 03 and 100 to 199 kind 05, so the expected top
        // rows are 60 and 100.
        const QString kind = r < 60 ? QStringLiteral("01") : r < 100 ? QStringLiteral("03") : QStringLiteral("05");
        // The kind followed by the row number in six digits: row 60 gets 03000060.
        prices.setText(r, StationColumns::Code, kind + QStringLiteral("%1").arg(r, 6, 10, QLatin1Char('0')));
    }
    const QString path = home.filePath(QStringLiteral("济南.sxxj"));
    ASSERT_TRUE(grid::GridFile::save(prices, path));
    frmEdit_CJXXJFind w;
    // Set before the showing, at which the price file is loaded.
    w.setGetPath(path);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.priceGrid().rows(), 200);
    EXPECT_EQ(w.kindGrid().rows(), 4);
    // Row 1 of the kinds is 03, and the first code beginning with it stands in row 60.
    w.kindChosen(1);
    EXPECT_EQ(w.priceView()->topRow(), 60);
    w.kindChosen(2);
    EXPECT_EQ(w.priceView()->topRow(), 100);
    // A comparison by beginning would find 030 in 03000060 and go back to row 60. The view stays
    // at 100, as a code's kind is just its first two characters.
    w.kindChosen(3);  // three characters never match
    EXPECT_EQ(w.priceView()->topRow(), 100);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace

#include "PriceWindowsTest.moc"

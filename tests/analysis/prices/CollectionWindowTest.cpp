// The road of 统一调整材机 over a collection database made in the test and unit works that stand-in
// editors open: prices typed with real keys into the list and, after a double click, into the
// detail; letters refused; 下一个 and the kind box; 保存 through the toolbar; the close question
// shown as a real box, Cancel keeping the window and Yes saving; the price files saved and loaded
// through the file dialog; the list exported; a database of another kind refused.
#include <gtest/gtest.h>

#include "analysis/prices/CollectionList.h"
#include "analysis/prices/PriceWriteBack.h"
#include "analysis/prices/frmCjCollect.h"
#include "common/QStringPrinter.h"
#include "common/RefData.h"
#include "editor/materials/MarketPriceFiles.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "platform/ui/frmProcess.h"
#include "startup/AppFolders.h"
#include "summary/data/PriceCollectionDb.h"
#include "summary/data/SummaryDatabase.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <ostream>


namespace {

using namespace analysis::prices;
namespace L = CJCollectColumns;
namespace D = CJDataColumns;
namespace M = CJGridColumns;

// Filter on the unit works the window reads; 1 and 2 are the IDs that SetUp inserts, so both works
// take part.
const QString kAll = QStringLiteral("h_ProjectOrg.ID in(1,2)");

// A unit work the write-back opens: a materials page with the three materials.
class StandInWork : public WriteBackEditor {
public:
    explicit StandInWork(QStringList& log, QString name) : m_log(log), m_name(std::move(name))
    {
        m_page.setCols(30);
        m_page.setRows(4);
        m_page.setFixedRows(1);
        // The codes and names are those SetUp stores in the database, so the write-back finds a
        // row here for each price it brings.
        const char* lines[][2] = {{"14", "圆钉"}, {"21", "对拉螺栓"}, {"200", "挖掘机"}};
        for (int r = 1; r <= 3; ++r) {
            m_page.setText(r, M::Code, QString::fromUtf8(lines[r - 1][0]));
            m_page.setText(r, M::Name, QString::fromUtf8(lines[r - 1][1]));
            m_page.setText(r, M::GroupKey, QStringLiteral("1"));
        }
        m_sheet.setCols(52);
        m_sheet.setRows(1);
    }
    grid::GridModel& materials() override { return m_page; }
    grid::GridModel& sheet() override { return m_sheet; }
    QString workFolder() const override { return QString(); }
    // The price is read back from the page, so the line proves that the new price was put into the
    // grid before this call. Example: "土建 圆钉 6.00".
    void repriceMaterialRow(int row) override { m_log << m_name + QLatin1Char(' ') + m_page.text(row, M::Name) + QLatin1Char(' ') + m_page.text(row, M::MarketPrice); }
    // Leaves no line in the log, so the expected logs say nothing about this call.
    void reprice() override {}
    bool save(QString*) override
    {
        // Logged in the same list as the repriced rows, so a test sees that a work is saved after
        // its prices are in, and before the next work begins.
        m_log << m_name + QStringLiteral(" saved");
        return true;
    }
    void close() override {}

private:
    QStringList& m_log;
    QString m_name;
    grid::GridModel m_page;
    grid::GridModel m_sheet;
};

// Gives each test its own folder, a small collection database and an open window over it. The unit
// work files are empty; opening one yields a StandInWork that writes to the shared list "written",
// which the tests compare with the expected calls in order.
class CollectionWindow : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        const QString shipped = testdata::refdata(QStringLiteral("SysData/XMHZ.mdb"));
        // A skip here leaves the test body out, but TearDown still runs, so TearDown has to cope
        // with a window that was never made.
        if (!QFileInfo(shipped).isFile())
            GTEST_SKIP() << "reference data not built (MOFAN_REFDATA_DIR)";
        saved = modStart::AppFolders;
        modStart::RecordAppFolders(home.path());
        project = home.path() + QStringLiteral("/清单文件/办公楼");
        QDir().mkpath(project + QStringLiteral("/主楼"));
        for (const char* file : {"/主楼/土建.ZQWJ", "/装饰.ZQWJ"}) {
            QFile f(project + QString::fromUtf8(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        path = summary::summaryDbPath(project);
        ASSERT_TRUE(QFile::copy(shipped, path));
        // A copy takes over the permissions of its source; a read-only shipped database would
        // otherwise give a copy that refuses the inserts below.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        {
            // The block ends the connection before the window opens the same file.
            db::Connection conn;
            conn.open(path);
            // The window checks this mark: with another value it refuses the database, as
            // ADatabaseOfAnotherKindIsToldAndNothingIsWritten shows.
            summary::writeVersionMark(conn, summary::kCollectionVersion);
            // OppPath is relative to the project folder and written with backslashes, and it names
            // the two files created above.
            conn.execute(QStringLiteral("INSERT INTO h_ProjectOrg (ID, Title, OppPath, bStatus) VALUES (1,'土建','\\\\主楼\\土建.ZQWJ',2),"
                                        " (2,'装饰','\\\\装饰.ZQWJ',2)"));
            // Adds one material of one unit work. The code must be a number, as the material ID is
            // made from it: code 200 gives 800, which the .sj file of a later test relies on. The
            // amount is price times quantity, 5.38 * 2 = 10.76 for the first record, and the other
            // prices start equal to the market price.
            const auto add = [&](int work, const char* code, const char* name, int kind, double quantity, double price) {
                conn.execute(QStringLiteral("INSERT INTO h_Project_CLB (TreeID, Code, jcName, jcUnit, MaterialKind, MaterialID, DeKind, nIndex,"
                                            " Number_xh, Price_S, Price_SHJ, Price_C, Price_P) VALUES (?,?,?,'kg',?,?,1,1,?,?,?,?,?)"),
                             {work, QString::fromUtf8(code), QString::fromUtf8(name), kind, QString::fromUtf8(code).toInt() + 600, quantity,
                              price, price * quantity, price, price});
            };
            // Three cases for the list: 圆钉 has the same price in both works (quantity 2 + 1 = 3),
            // 对拉螺栓 differs with 10 and 11 (quantity 1 + 3 = 4), and 挖掘机 is of another kind and
            // stands in the first work alone.
            add(1, "14", "圆钉", 20, 2, 5.38);
            add(2, "14", "圆钉", 20, 1, 5.38);
            add(1, "21", "对拉螺栓", 20, 1, 10);
            add(2, "21", "对拉螺栓", 20, 3, 11);
            add(1, "200", "挖掘机", 30, 1, 800);
        }
        savedOpener = frmCjCollect::editorOpener();
        // The opener is shared by the whole program and captures this fixture, so TearDown has to
        // put the former one back before the fixture goes.
        frmCjCollect::editorOpener() = [this](const QString& file, QString*) -> std::unique_ptr<WriteBackEditor> {
            return std::make_unique<StandInWork>(written, QFileInfo(file).completeBaseName());
        };
        // Has no owner here: the window deletes itself after it closes, and the QPointer then
        // turns null.
        w = new frmCjCollect;
        // The path and the filter come first, because ShowCJ fills the list from them.
        w->SetDBInfo(path, kAll);
        w->ShowCJ();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Null when the test has closed the window itself or when SetUp stopped early.
        if (w) {
            ui::RecordingResponder boxes;
            // A test may leave prices unsaved, and closing then asks; No lets the window close
            // without writing and without a real box that would wait for a key.
            boxes.setDefaultAnswer(ui::Answer::No);
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Still empty when SetUp stopped before replacing the opener; the one in place then stays.
        if (savedOpener)
            frmCjCollect::editorOpener() = savedOpener;
        modStart::AppFolders = saved;
    }

    // Finds a row by its code, so the tests don't depend on the order of the list. Row 0 is the
    // header and is passed over; hidden rows are found too, and -1 means no such code.
    int rowOf(const char* code) const
    {
        for (int r = 1; r < w->list().rows(); ++r)
            if (w->list().text(r, L::Code) == QString::fromUtf8(code))
                return r;
        return -1;
    }

    // Reads the first column of each record over a connection of its own, so the answer comes from
    // the database file and not from what the window holds in its grids.
    QStringList query(const QString& sql)
    {
        db::Connection conn;
        conn.open(path);
        QStringList out;
        for (db::Recordset rs = conn.query(sql); !rs.eof(); rs.moveNext())
            out << rs.text(0);
        return out;
    }

    // The cell editor of a grid, opened by the given way; nullptr when none opened.
    static QLineEdit* openEditor(grid::GridWidget* view, const grid::GridModel& g, int row, int col, bool doubleClick)
    {
        // The view's model counts without the fixed rows and columns: with one fixed row, grid row
        // 2 is model row 1.
        const QModelIndex cell = view->model()->index(row - g.fixedRows(), col - g.fixedCols());
        // A cell outside the visible part has no place in the viewport to click on.
        view->scrollTo(cell);
        if (doubleClick) {
            const QPoint at = view->visualRect(cell).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QApplication::processEvents();
            if (!view->viewport()->findChildren<QLineEdit*>().isEmpty())
                return nullptr;  // one click opened an editor: no double click needed
            // The single click before it makes the sequence that of a user, and shows that one
            // click alone doesn't start editing.
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        }
        else
            view->editCell(row, col);
        QApplication::processEvents();
        // An editor that was closed can remain as a hidden child until it is deleted, so a visible
        // one is looked for.
        for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    }

    // Replaces the whole text and commits with Enter; the editor must be open. Events are run
    // twice, because handling the commit can post further events, such as those that move the
    // current row.
    static void type(QLineEdit* editor, const QString& text)
    {
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Clicks the button that the toolbar shows for the action rather than triggering the action.
    // The ASSERT leaves just this helper; the calling test goes on after it.
    void clickTool(const char* key)
    {
        QWidget* button = w->findChild<QToolBar*>()->widgetForAction(w->tool(QString::fromLatin1(key)));
        ASSERT_NE(button, nullptr) << key;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    QTemporaryDir home;
    modStart::AppFolderSet saved;
    EditorOpener savedOpener;
    QString project, path;
    QStringList written;
    // Becomes null when the window is deleted, which is how the tests check that closing really
    // ended it.
    QPointer<frmCjCollect> w;
};

TEST_F(CollectionWindow, RoadPricesTypedInTheListAndTheDetail)
{
    grid::GridModel& list = w->list();
    // The header and three materials: a material used in both works has one row.
    ASSERT_EQ(list.rows(), 4);
    // Mark 1 stands here for differing market prices, 10 and 11; further down it turns to 2.
    EXPECT_EQ(list.text(rowOf("21"), L::Mark), QStringLiteral("1"));
    EXPECT_EQ(list.cellBackColor(rowOf("21"), L::Code), kMarketDiffersColour);
    EXPECT_EQ(w->detail().rows(), 3) << "the first row's detail";

    // The list: a price for the material in every unit work, Enter one row down.
    QLineEdit* editor = openEditor(w->listView(), list, rowOf("14"), L::MarketPrice, false);
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral("6.5"));
    EXPECT_EQ(list.text(rowOf("14"), L::MarketPrice), QStringLiteral("6.50"));
    // 6.5 times the quantity of both works, 2 + 1, gives 19.50.
    EXPECT_EQ(list.text(rowOf("14"), L::MarketAmount), QStringLiteral("19.50"));
    EXPECT_EQ(list.cellBackColor(rowOf("14"), L::Code), kPriceSetColour);
    // One price typed in the list reaches the record of each work, and both are marked -1 as
    // changed but not yet written to the unit works.
    EXPECT_EQ(query(QStringLiteral("SELECT Price_S || ' ' || bYJ FROM h_Project_CLB WHERE Code='14'")), (QStringList{"6.5 -1", "6.5 -1"}));
    EXPECT_EQ(list.row(), rowOf("21"));
    EXPECT_EQ(w->detail().text(1, D::MarketPrice), QStringLiteral("10.00")) << "the detail follows the current row";

    // Letters, a negative price: the old text comes back.
    for (const QString& typed : {QStringLiteral("abc"), QStringLiteral("-3")}) {
        editor = openEditor(w->listView(), list, rowOf("200"), L::MarketPrice, false);
        ASSERT_NE(editor, nullptr);
        type(editor, typed);
        // A refused text can leave the editor open; Escape closes it so that the next round starts
        // from a plain cell.
        if ((editor = w->listView()->viewport()->findChild<QLineEdit*>()) && editor->isVisible())
            QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(list.text(rowOf("200"), L::MarketPrice), QStringLiteral("800.00")) << typed.toStdString();
    }
    // Only the market price is edited.
    EXPECT_EQ(openEditor(w->listView(), list, rowOf("200"), L::Quantity, false), nullptr);

    // The detail: a double click, one unit work; the list row agrees once both have the price.
    list.setCurrentCell(rowOf("21"), L::MarketPrice);
    QApplication::processEvents();
    grid::GridModel& detail = w->detail();
    ASSERT_EQ(detail.rows(), 3);
    // The order of the works in the detail isn't assumed. The two lines are rows 1 and 2, so 3 -
    // cheaper is the other one, the line with 11.
    int cheaper = detail.text(1, D::MarketPrice) == QStringLiteral("10.00") ? 1 : 2;
    editor = openEditor(w->detailView(), detail, 3 - cheaper, D::MarketPrice, true);
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral("10"));
    EXPECT_EQ(list.text(rowOf("21"), L::MarketPrice), QStringLiteral("10.00"));
    // Both works now have 10, and 10 * (1 + 3) gives 40.00.
    EXPECT_EQ(list.text(rowOf("21"), L::MarketAmount), QStringLiteral("40.00"));
    // One market price now; the region prices still differ.
    EXPECT_EQ(list.text(rowOf("21"), L::Mark), QStringLiteral("2"));
    EXPECT_EQ(list.cellBackColor(rowOf("21"), L::Code), kOtherDiffersColour);
    // The record that already had 10 keeps its mark 0; the one changed from 11 to 10 alone is
    // marked -1.
    EXPECT_EQ(query(QStringLiteral("SELECT Price_S || ' ' || bYJ FROM h_Project_CLB WHERE Code='21' ORDER BY TreeID")),
              (QStringList{"10.0 0", "10.0 -1"}));
}

// Shown, the window has the keys on the list's market price: a price is typed at once. A click
// on another cell of a row (its name) and the digits after it price that row, with no double
// click; letters typed there start nothing.
TEST_F(CollectionWindow, RoadShownItTakesTheKeysAndDigitsOnAnyCellPriceTheRow)
{
    grid::GridModel& list = w->list();
    // Hidden and shown again, so that the focus is seen as showing the window sets it, with no
    // help from the test.
    w->hide();
    QApplication::processEvents();
    w->show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QApplication::setActiveWindow(w);  // as the window manager does with the window that asks
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w->listView())
        << "the keys go to " << (w->focusWidget() ? w->focusWidget()->metaObject()->className() : "nothing");
    const int first = list.row();
    ASSERT_EQ(list.col(), L::MarketPrice);
    // Asks for the focus widget anew before each character: the first digit goes to the list and
    // opens the editor, and the rest has to go to that editor.
    const auto typeHere = [](const QString& text) {
        for (const QChar ch : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    typeHere(QStringLiteral("6.5"));
    EXPECT_EQ(list.text(first, L::MarketPrice), QStringLiteral("6.50"));

    const int row = rowOf("21");
    const QModelIndex name = w->listView()->tableModel()->indexOf(row, L::Name);
    QTest::mouseClick(w->listView()->viewport(), Qt::LeftButton, {}, w->listView()->visualRect(name).center());
    QApplication::processEvents();
    ASSERT_EQ(list.col(), L::Name);
    // Sent while the name cell is current: a letter must neither open the price nor change the
    // name.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
    QApplication::processEvents();
    EXPECT_FALSE(w->listView()->isEditing()) << "a letter opened the price";
    typeHere(QStringLiteral("11"));
    EXPECT_EQ(list.text(row, L::MarketPrice), QStringLiteral("11.00"));
    // The digits went to the price column although the name was the current cell.
    EXPECT_EQ(list.text(row, L::Name), QStringLiteral("对拉螺栓"));
}

TEST_F(CollectionWindow, RoadNextAndTheKindBox)
{
    grid::GridModel& list = w->list();
    list.setCurrentCell(rowOf("14"), L::MarketPrice);
    clickTool("btnNext");
    // 对拉螺栓 is the one row whose works differ, so the step from 圆钉 lands there, and neither a
    // further step nor a step back finds another.
    EXPECT_EQ(list.row(), rowOf("21"));
    clickTool("btnNext");
    EXPECT_EQ(list.row(), rowOf("21")) << "no further differing row";
    clickTool("btnPrevious");
    EXPECT_EQ(list.row(), rowOf("21"));
    // The kind box with keys: down to 普通材料, then 机械.
    QComboBox* kinds = w->kindBox();
    kinds->setFocus();
    QTest::keyClick(kinds, Qt::Key_Down);
    QTest::keyClick(kinds, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(kinds->currentIndex(), 2);
    // hiddenRows is indexed by grid row, header included, so the result of rowOf fits without an
    // offset.
    EXPECT_FALSE(list.hiddenRows()[size_t(rowOf("14"))]);
    EXPECT_TRUE(list.hiddenRows()[size_t(rowOf("200"))]);
    EXPECT_EQ(w->detail().rows(), 1) << "the detail empties with the filter";
    QTest::keyClick(kinds, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(list.hiddenRows()[size_t(rowOf("14"))]);
    EXPECT_FALSE(list.hiddenRows()[size_t(rowOf("200"))]);
    // A refill keeps the kind chosen.
    w->ShowCJ();
    // The filter is applied again to the rows just read, not lost with the old ones.
    EXPECT_TRUE(list.hiddenRows()[size_t(rowOf("14"))]);
}

TEST_F(CollectionWindow, RoadSaveWritesTheMarkedPricesAndTheListIsReadAgain)
{
    grid::GridModel& list = w->list();
    type(openEditor(w->listView(), list, rowOf("14"), L::MarketPrice, false), QStringLiteral("6"));
    // While it is in scope, message boxes are recorded here instead of being shown and waiting for
    // a key.
    ui::RecordingResponder boxes;
    clickTool("btnAnalysis");
    // Just 圆钉 is written, as the other materials carry no mark, and a work is saved before the
    // next one is opened.
    EXPECT_EQ(written, (QStringList{"土建 圆钉 6.00", "土建 saved", "装饰 圆钉 6.00", "装饰 saved"}));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("材机价格已保存到2个单位工程，并已重新计算。")});
    boxes.clear();
    // DISTINCT with a single 0 means that no record is marked any more.
    EXPECT_EQ(query(QStringLiteral("SELECT DISTINCT bYJ FROM h_Project_CLB")), QStringList{"0"});
    EXPECT_FALSE(list.cellBackColor(rowOf("14"), L::Code).isValid()) << "written: no longer marked";
    // The list was read again from the database, so the price in it is the stored one.
    EXPECT_EQ(list.text(rowOf("14"), L::MarketPrice), QStringLiteral("6.00"));
    // Nothing left to write: closing asks nothing.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(w.isNull());
}

// The close question as a real box: Escape (Cancel) keeps the window, Enter (是, the default) saves
// and closes it.
TEST_F(CollectionWindow, RoadTheCloseQuestionCancelKeepsTheWindowYesSaves)
{
    type(openEditor(w->listView(), w->list(), rowOf("200"), L::MarketPrice, false), QStringLiteral("820"));
    // Without a responder the program shows real message boxes. The former responder is kept and
    // put back below.
    ui::MessageResponder* responder = ui::setMessageResponder(nullptr);
    QStringList asked;
    int key = Qt::Key_Escape;
    QTimer timer;
    timer.setInterval(10);
    // A real box runs its own event loop inside close(), so the test can't press a key after the
    // call. The timer fires within that loop, notes the text and presses the key that is set at
    // that moment.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            asked << box->text();
            QTest::keyClick(box, Qt::Key(key));
        }
    });
    timer.start();
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w && w->isVisible());
    EXPECT_TRUE(written.isEmpty());
    // Enter answers two boxes in the second close: the question, and then the word that the prices
    // were saved.
    key = Qt::Key_Return;
    w->close();
    timer.stop();
    ui::setMessageResponder(responder);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The question stands twice, once for each close; the third text is the result of saving.
    EXPECT_EQ(asked, (QStringList{"价格已发生修改，需要保存吗？", "价格已发生修改，需要保存吗？",
                                  "材机价格已保存到1个单位工程，并已重新计算。"}));
    // 挖掘机 belongs to 土建 alone, so 装饰 is not opened.
    EXPECT_EQ(written, (QStringList{"土建 挖掘机 820.00", "土建 saved"}));
    EXPECT_TRUE(w.isNull());
}

TEST_F(CollectionWindow, RoadPriceFilesSavedAndLoadedThroughTheDialog)
{
    grid::GridModel& list = w->list();
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder dialogs;
    // 市场价另存: the list as a .tsj file.
    const QString tsj = home.filePath(QStringLiteral("统一价.tsj"));
    // The answer is queued before the click, because the dialog is answered during it.
    dialogs.queueAnswer(tsj);
    clickTool("btnSCJSave");
    ASSERT_TRUE(QFileInfo(tsj).isFile());
    // Loaded back after a change of its 圆钉 price, its ending in capitals.
    grid::GridModel file;
    ASSERT_TRUE(grid::GridFile::load(tsj, file));
    // The file has the columns of the list, so its lines are found by the same code column, and
    // one price is changed.
    for (int r = 1; r < file.rows(); ++r)
        if (file.text(r, L::Code) == QStringLiteral("14"))
            file.setText(r, L::MarketPrice, QStringLiteral("7.25"));
    const QString upper = home.filePath(QStringLiteral("改价.TSJ"));
    ASSERT_TRUE(grid::GridFile::save(file, upper));
    dialogs.queueAnswer(upper);
    clickTool("btnSCJInput");
    EXPECT_EQ(list.text(rowOf("14"), L::MarketPrice), QStringLiteral("7.25"));
    EXPECT_EQ(list.text(rowOf("21"), L::MarketPrice), QString()) << "a line without a price changes nothing";
    // The works differ, so the list shows no common price and the file has none either; loading it
    // leaves 10 and 11 as they were.
    EXPECT_EQ(query(QStringLiteral("SELECT DISTINCT Price_S FROM h_Project_CLB WHERE Code='21' ORDER BY Price_S")), (QStringList{"10", "11"}));
    // A unit work's .sj file: by material ID, norm system and fee class.
    grid::GridModel sj;
    // Wide enough for the base price column, which therefore exists although it stays empty.
    sj.setCols(materials::SJColumns::BasePrice + 1);
    sj.setRows(2);
    sj.setFixedRows(1);
    // 800 is the ID that SetUp made for 挖掘机, 200 + 600; the line carries no code or name, so the
    // match rests on the IDs.
    sj.setText(1, materials::SJColumns::MaterialId, QStringLiteral("800"));
    sj.setText(1, materials::SJColumns::NormBase, QStringLiteral("1"));
    sj.setText(1, materials::SJColumns::GroupKey, QStringLiteral("1"));
    sj.setText(1, materials::SJColumns::MarketPrice, QStringLiteral("790"));
    const QString sjPath = home.filePath(QStringLiteral("土建.sj"));
    ASSERT_TRUE(grid::GridFile::save(sj, sjPath));
    dialogs.queueAnswer(sjPath);
    clickTool("btnSCJInput");
    EXPECT_EQ(list.text(rowOf("200"), L::MarketPrice), QStringLiteral("790.00"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    // A file of another kind is refused.
    dialogs.queueAnswer(home.filePath(QStringLiteral("价格.txt")));
    clickTool("btnSCJInput");
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(list.text(rowOf("200"), L::MarketPrice), QStringLiteral("790.00"));
}

TEST_F(CollectionWindow, RoadTheListExported)
{
    ui::RecordingFileDialogResponder dialogs;
    // Takes the request to open the finished workbook, so no other program is started.
    sys::RecordingUrlOpener opener;
    const QString book = home.filePath(QStringLiteral("Excel/材料汇总表.xlsx"));
    dialogs.queueAnswer(book);
    clickTool("btnExcel");
    ASSERT_EQ(opener.urls().size(), 1);
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(book, 0, sheet));
    QStringList names;
    for (const QString& text : sheet.cells)
        if (text == QStringLiteral("圆钉") || text == QStringLiteral("挖掘机"))
            names << text;
    // Sorted, so the order of rows in the sheet doesn't matter; a name exported twice would still
    // fail the comparison.
    names.sort();
    EXPECT_EQ(names, (QStringList{"圆钉", "挖掘机"}));
}

TEST_F(CollectionWindow, ADatabaseOfAnotherKindIsToldAndNothingIsWritten)
{
    {
        db::Connection conn;
        conn.open(path);
        // Every record is marked as changed, so there would be something to save and to ask about
        // if the database were accepted.
        conn.execute(QStringLiteral("UPDATE h_Project_CLB SET bYJ=-1"));
        summary::writeVersionMark(conn, QStringLiteral("5.1"));
    }
    ui::RecordingResponder boxes;
    w->SetDBInfo(path, kAll);
    w->ShowCJ();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QDir::toNativeSeparators(path))) << boxes.lastText().toStdString();
    // The rows read in SetUp are gone too and just the headers remain, so prices of a refused
    // database can't be edited.
    EXPECT_EQ(w->list().rows(), 1);
    EXPECT_EQ(w->detail().rows(), 1);
    clickTool("btnAnalysis");
    EXPECT_TRUE(written.isEmpty());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Still the one message from ShowCJ: neither 保存 nor closing added another.
    EXPECT_EQ(boxes.texts().size(), 1) << "no close question over it";
}

// Road test from the keyboard: a price typed straight onto the selected cell of the list and of
// the detail (no double click); 保存 shows its progress while the unit works are written, ends
// with a word, and the row loses the colour of a price set here; a second 保存 says there is
// nothing to write.
TEST_F(CollectionWindow, RoadPricesTypedOnTheSelectedCellsAreSavedWithProgressAndAWord)
{
    grid::GridModel& list = w->list();
    const auto typeHere = [](const QString& text) {
        for (const QChar ch : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    w->activateWindow();
    w->listView()->setFocus();
    list.setCurrentCell(rowOf("200"), L::MarketPrice);
    QApplication::processEvents();
    typeHere(QStringLiteral("820"));
    EXPECT_EQ(list.text(rowOf("200"), L::MarketPrice), QStringLiteral("820.00"));

    list.setCurrentCell(rowOf("14"), L::MarketPrice);
    QApplication::processEvents();
    grid::GridModel& detail = w->detail();
    ASSERT_GE(detail.rows(), 3);
    w->detailView()->setFocus();
    detail.setCurrentCell(2, D::MarketPrice);
    QApplication::processEvents();
    // Prices 圆钉 in a single work, whereas the 820 belongs to 土建; together they make two works to
    // write.
    typeHere(QStringLiteral("7"));
    EXPECT_EQ(detail.text(2, D::MarketPrice), QStringLiteral("7.00")) << "typed without a double click";
    EXPECT_EQ(list.cellBackColor(rowOf("200"), L::Code), kPriceSetColour);

    // The progress window is up, with its bar, while each unit work is written.
    QStringList progress;
    // Replaces the fixture's opener to look at the progress window at the moment a work is opened.
    // TearDown restores the opener from before the fixture.
    frmCjCollect::editorOpener() = [this, &progress](const QString& file, QString*) -> std::unique_ptr<WriteBackEditor> {
        const ui::frmProcess& p = ui::frmProcess::instance();
        progress << QStringLiteral("%1 %2/%3").arg(p.isVisible() && p.isProgressShown() ? "bar" : "none")
                        .arg(p.progressValue())
                        .arg(p.progressMaximum());
        return std::make_unique<StandInWork>(written, QFileInfo(file).completeBaseName());
    };
    ui::RecordingResponder boxes;
    clickTool("btnAnalysis");
    // The value counts the works already finished: 0 of 2 when the first is opened, 1 of 2 at the
    // second.
    EXPECT_EQ(progress, (QStringList{"bar 0/2", "bar 1/2"}));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("材机价格已保存到2个单位工程，并已重新计算。")});
    EXPECT_FALSE(ui::frmProcess::instance().isVisible());
    // Looks at every column after the fixed one, so a colour left on a single cell of the row is
    // noticed.
    for (int col = 1; col < list.cols(); ++col) {
        EXPECT_NE(list.cellBackColor(rowOf("200"), col), kPriceSetColour) << col;
        EXPECT_NE(list.cellBackColor(rowOf("14"), col), kPriceSetColour) << col;
    }
    boxes.clear();
    // The first save cleared the marks, so the second finds none and says so instead of ending
    // silently.
    clickTool("btnAnalysis");
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("没有修改过的材机价格需要保存。")});
}

}  // namespace

// The lookup windows driven as a user drives them: clicks, double clicks and keys, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "LookupTestSupport.h"
#include "editor/dialogs/frmEdit_Find.h"
#include "editor/lookup/LookupEditor.h"
#include "editor/lookup/MainMaterialList.h"
#include "editor/lookup/MainMaterialPanel.h"
#include "editor/lookup/MainMaterialWindows.h"
#include "editor/lookup/NormLinks.h"
#include "editor/lookup/ResourceFinderWindows.h"
#include "editor/lookup/ResourcePicker.h"
#include "editor/lookup/frmEditYS_FindDE.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjWindowInfo.h"

namespace {

namespace C = lookup::DMColumns;
namespace Z = lookup::ZCColumns;

// An editor that records what the lookups ask of it.
class RecordingEditor : public QObject, public lookup::LookupEditor {
public:
    // The sheet has a heading row and three data rows. Row 2 is current and holds base quantity
    // 7.5, which is where the row and number in expected entries such as "FillOneZC 5 2 7.5" come
    // from.
    explicit RecordingEditor(db::Connection& mainConn) : m_pages(record, mainConn)
    {
        grid::GridModel& sheet = m_pages.vsfEdit(EditorGrid::SubItems);
        sheet.setCols(SheetColumns::Count);
        sheet.setRows(4);
        sheet.setFixedRows(1);
        sheet.setText(2, SheetColumns::BaseQuantity, QStringLiteral("7.5"));
        sheet.setCurrentCell(2, SheetColumns::Name);
    }
    bool isLoaded() const override { return true; }
    UnitWorkPages& pages() override { return m_pages; }
    PrjWindowInfo& slotRecord() override { return record; }
    // Reports success without looking the norm up, so a test sees just the code and system number
    // asked for and the sheet stays as the constructor left it.
    bool AutoFillDeInfo(const QString& code, qint32 system) override
    {
        calls << QStringLiteral("AutoFillDeInfo %1 %2").arg(code).arg(system);
        return true;
    }
    bool FillOneZC(qint32 code, qint32 row, double number) override
    {
        // A double goes through QString::arg in its shortest general form, so 7.5 is recorded as
        // "7.5" and not as "7.50".
        calls << QStringLiteral("FillOneZC %1 %2 %3").arg(code).arg(row).arg(number);
        return true;
    }
    void reopenCodeBox(int row) override { calls << QStringLiteral("code box %1").arg(row); }
    int FillOneBill(const QString& code) override
    {
        calls << QStringLiteral("FillOneBill %1").arg(code);
        return 0;
    }
    void RefreshXH() override { calls << QStringLiteral("RefreshXH"); }
    void showMainMaterialPrice(long code, const QString& price) override
    {
        calls << QStringLiteral("pane price %1 %2").arg(code).arg(price);
    }

    // Has to stay declared ahead of m_pages: members are built in declaration order, and m_pages
    // is constructed from this record.
    PrjWindowInfo record;
    QStringList calls;

private:
    UnitWorkPages m_pages;
};

// Gives each test a new recording editor over mainConn and makes conn the norm system at position
// 1. The editor environment is shared beyond the fixture, so it is changed in SetUp and put back
// in TearDown.
class LookupWindows : public lookuptest::NormSystemFixture {
protected:
    void SetUp() override
    {
        lookuptest::NormSystemFixture::SetUp();
        // Without the databases conn was never opened, so nothing is set up. Returning here does
        // not by itself keep gtest from running the test body, which is why the tests check
        // ready() again.
        if (!ready())
            return;
        editorWindow = std::make_unique<RecordingEditor>(mainConn);
        editor::Environment env = editor::environment();
        saved = env;
        // Position 1 is the fixture's systemId; another position gets no connection. The lambda
        // holds this fixture's pointer and must not stay installed after the fixture is gone.
        env.openNormSystem = [this](int position) { return position == 1 ? &conn : nullptr; };
        editor::setEnvironment(env);
    }
    // Restores only what SetUp really saved. If the databases were not ready, saved is still a
    // default Environment, and installing it would wipe the hooks in place.
    void TearDown() override
    {
        if (ready())
            editor::setEnvironment(saved);
    }

    // Hands the band its inputs as named properties before it is shown, the connection travelling
    // as a void pointer in a QVariant. Waiting for exposure matters because the clicks are aimed
    // at cell rectangles, which need a laid-out view. The caller owns the band, and as a local of
    // the test it goes before the fixture's editor does.
    std::unique_ptr<frmEditYS_FindDE> openBand(bool designSize = false)
    {
        auto band = std::make_unique<frmEditYS_FindDE>(editorWindow.get());
        band->setProperty("GetConnection", QVariant::fromValue(static_cast<void*>(&conn)));
        band->setProperty("GetSystemID", in.systemId);
        band->setProperty("GetSystemCode", in.systemCode);
        band->setProperty("GetCoreCode", in.coreCode);
        band->setProperty("GetCoreName", in.coreName);
        band->setProperty("GetDJCoreCode", in.djCoreCode);
        band->setProperty("GetBaseCore", in.baseCore);
        band->setProperty("GetBaseName", in.baseName);
        band->setProperty("GetDJBaseCode", in.djBaseCode);
        if (!designSize)
            band->resize(900, 500);
        band->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(band.get()));
        return band;
    }

    // Clicks (or double clicks) a data row of a grid view at its first visible column.
    static void clickRow(grid::GridWidget* view, int dataRow, int col, bool twice = false)
    {
        // The row is scrolled into view first, since the rectangle of a row outside the viewport
        // would send the click nowhere useful. A double click also begins with this single click,
        // so whatever one click does to the row has happened before the double-click signal
        // arrives.
        const QModelIndex index = view->tableModel()->indexOf(dataRow, col);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        // The second click of a double click: offscreen, the view's double-click signal.
        if (twice)
            emit view->doubleClicked(index);
    }

    // Reads the JN prices as one map per material, in the order of the codes. The inner join
    // leaves out a material that has no JN price row.
    std::vector<QVariantMap> regionalRows()
    {
        std::vector<QVariantMap> rows;
        db::Recordset rs = conn.query(QStringLiteral(
            "SELECT D_ZC.SysCode, D_ZC.Name, D_ZC.Unit, D_ZC.Price, D_ZC.ID, D_ZC.Kind, P.CorePrice FROM D_ZC "
            "JOIN D_ZCDJSD AS P ON D_ZC.ID=P.MateID WHERE P.CoreCode='JN' ORDER BY D_ZC.SysCode"));
        // Values are fetched by position, so these names must keep the order of the SELECT list;
        // swapping two of them would silently exchange, say, Price and CorePrice.
        const QStringList f = {"SysCode", "Name", "Unit", "Price", "ID", "Kind", "CorePrice"};
        for (; !rs.eof(); rs.moveNext()) {
            QVariantMap m;
            for (int i = 0; i < f.size(); ++i)
                m.insert(f[i], rs.value(i));
            rows.push_back(m);
        }
        return rows;
    }
    // Wraps the maps in a QVariantList, the form in which the GetFillRecord property is set.
    QVariantList asList(const std::vector<QVariantMap>& rows)
    {
        QVariantList list;
        for (const auto& r : rows)
            list << r;
        return list;
    }

    // Tests may destroy the editor early to see what an open lookup does without it.
    std::unique_ptr<RecordingEditor> editorWindow;
    editor::Environment saved;
};

// Row 4 is clicked before row 2, yet the calls are expected for 2 and then 4: the tool walks the
// list from the top and does not remember the order of clicks.
TEST_F(LookupWindows, ClicksMarkNormsAndTheCallToolSendsThemInListOrder)
{
    if (!ready())
        return;
    auto band = openBand();
    grid::GridModel& list = band->list();
    ASSERT_GT(list.rows(), 10);
    EXPECT_EQ(band->view(), QStringLiteral("DM"));
    clickRow(band->listView(), 4, C::Name);
    clickRow(band->listView(), 2, C::Name);
    EXPECT_EQ(list.text(4, C::Mark), lookup::kMark);
    EXPECT_EQ(list.text(2, C::Mark), lookup::kMark);
    band->onTool(QStringLiteral("show_KW"));  // hides every row of the sample (no errata)
    // Both marked rows are hidden by now. That they are still sent shows that the call goes by the
    // mark and not by what is visible.
    band->tool(QStringLiteral("DE_Call"))->trigger();
    EXPECT_EQ(editorWindow->calls, (QStringList{QStringLiteral("AutoFillDeInfo %1 1").arg(list.text(2, C::Code)),
                                                QStringLiteral("AutoFillDeInfo %1 1").arg(list.text(4, C::Code))}));
    // The marks stay; a double click toggles the mark and calls the row.
    editorWindow->calls.clear();
    // Leaves the errata filter, which had hidden the rows, because a click needs a visible row to
    // land on.
    band->onTool(QStringLiteral("show_DEHS"));
    clickRow(band->listView(), 3, C::Name, true);
    // Rows 2 and 4 are still marked, so a single entry proves that a double click calls its own
    // row and not the whole marked set.
    ASSERT_EQ(editorWindow->calls.size(), 1);
    EXPECT_EQ(editorWindow->calls[0], QStringLiteral("AutoFillDeInfo %1 1").arg(list.text(3, C::Code)));
    band->tool(QStringLiteral("DE_ClearTag"))->trigger();
    EXPECT_TRUE(lookup::MarkedCodes(list).isEmpty());
}

// Opened at its own size the band shows its list from the left: code, name, unit and the price
// columns all within the view, the name taking the room left, nothing scrolled sideways; the
// price headings are the base-price set's and the region's names followed by "价".
TEST_F(LookupWindows, TheListOpensWholeInItsViewFromTheLeft)
{
    if (!ready())
        return;
    // Passing true skips the resize to 900 by 500, so the widths checked below are those of the
    // band at its own size.
    auto band = openBand(true);
    // Lets pending layout and resize events run before the geometry is measured.
    QApplication::processEvents();
    grid::GridWidget* view = band->listView();
    const grid::GridModel& list = band->list();
    ASSERT_GT(list.rows(), 1);
    EXPECT_EQ(list.text(0, C::BasePrice), QStringLiteral("定额15(76)价"));
    EXPECT_EQ(list.text(0, C::CorePrice), QStringLiteral("济南市价"));
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
    const int viewport = view->viewport()->width();
    for (const int c : {C::Code, C::Name, C::Unit, C::BasePrice, C::CorePrice, C::Errata, C::Supplement}) {
        const QModelIndex cell = view->tableModel()->indexOf(1, c);
        const QRect rect = view->visualRect(cell);
        // visualRect is in viewport coordinates: a column scrolled off to the left gets a negative
        // left edge, and one that does not fit ends beyond the viewport's width.
        EXPECT_GE(rect.left(), 0) << c;
        EXPECT_LE(rect.right(), viewport) << c;
    }
    // The name column takes what the others leave.
    EXPECT_GT(view->columnWidth(view->tableModel()->indexOf(1, C::Name).column()),
              view->columnWidth(view->tableModel()->indexOf(1, C::Code).column()));
}

// The band must survive the loss of its editor for as long as it still exists, and must then be
// deleted along with it.
TEST_F(LookupWindows, TheBandNeverCallsIntoAClosedEditorAndClosesWithIt)
{
    if (!ready())
        return;
    auto band = openBand();
    // Ownership is released because the band is to go with its editor; a unique_ptr would delete
    // it a second time. The QPointer turns null once the band is destroyed.
    QPointer<frmEditYS_FindDE> watch(band.release());
    // One row is marked so that the later DE_Call has something it would send if it still reached
    // for the editor.
    watch->list().setCurrentCell(1, 1);
    lookup::ToggleMark(watch->list(), 1);
    editorWindow.reset();
    // The band goes with its editor; a call before it is gone reaches nothing.
    if (watch)
        watch->onTool(QStringLiteral("DE_Call"));
    // Objects given to deleteLater are removed only when their deferred-delete event is delivered.
    // The test body runs no event loop of its own, so those events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

// The same box serves two purposes: typed text moves the current row as soon as it is a known
// code, while Enter narrows the list to names that contain the text.
TEST_F(LookupWindows, TheTextBoxLocatesByCodeFiltersOnEnterAndRefusesAnEmptyFindAll)
{
    if (!ready())
        return;
    auto band = openBand();
    // Takes the place of the user at message boxes and keeps their text and caption. It has to
    // exist before the tool is triggered, which is expected to raise one.
    ui::RecordingResponder boxes;
    band->tool(QStringLiteral("DE_FindAll"))->trigger();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("请输入查询内容！"));
    EXPECT_EQ(boxes.requests().last().caption, QStringLiteral("墨凡套价"));
    QLineEdit* box = band->findText();
    // Starting from row 1 makes the jump to 1-1-5 a real move and gives the unknown code a known
    // position to leave alone.
    band->list().setCurrentCell(1, 1);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("1-1-5"));
    EXPECT_EQ(band->list().text(band->list().row(), C::Code), QStringLiteral("1-1-5"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral("Z-9"));
    EXPECT_EQ(band->list().text(band->list().row(), C::Code), QStringLiteral("1-1-5"));  // unknown: nothing moves
    box->clear();
    // Chinese text is set as a whole because QTest::keyClicks sends its characters as Latin-1 and
    // would lose it. Enter then applies the filter.
    box->setText(QStringLiteral("挖一般土方"));
    QTest::keyClick(box, Qt::Key_Return);
    // Without at least one data row the loop below would pass with nothing checked.
    ASSERT_GT(band->list().rows(), 1);
    for (int r = 1; r < band->list().rows(); ++r)
        EXPECT_TRUE(band->list().text(r, C::Name).contains(QStringLiteral("挖一般土方")));
}

// The current row of the norm list drives both panes: DS_Down and DS_Up move that row from inside
// a pane, and the pane content follows it.
TEST_F(LookupWindows, TheDataAndInformationPanesFollowTheCurrentNorm)
{
    if (!ready())
        return;
    grid::GridModel help;
    help.setCols(10);
    help.setRows(5);
    // The help text sits in row 2, matching the norm in row 2 of the list, which is the row
    // DS_Down moves to from row 1.
    help.setText(2, 9, QStringLiteral("挖土、装土"));
    help.setText(2, 6, QStringLiteral("按规定换算"));
    help.setText(2, 7, QStringLiteral("1-1-1;1-1-3;1-1-4"));
    QDir().mkpath(path(QStringLiteral("SysFile/HelpSM")));
    writeHelpTable(help);
    // Points the program folder at the scratch folder, before the band is opened. The variable
    // belongs to the whole process, so it is removed at the end of the test lest later tests read
    // the same table.
    qputenv("MOFAN_HOME", dir.path().toUtf8());
    auto band = openBand();
    band->list().setCurrentCell(1, 1);
    band->tool(QStringLiteral("DE_DS"))->trigger();
    EXPECT_EQ(band->view(), QStringLiteral("DS"));
    // Calling a norm is possible from the list view only; DE_Call comes back when DE_DM returns to
    // it.
    EXPECT_FALSE(band->tool(QStringLiteral("DE_Call"))->isEnabled());
    EXPECT_GT(band->consumption().rows(), 1);
    band->tool(QStringLiteral("DS_Down"))->trigger();
    EXPECT_EQ(band->list().row(), 2);
    band->tool(QStringLiteral("DE_GZNR"))->trigger();
    // The information pane shows the help row of norm 2 when the program folder holds the table.
    if (band->information().rows() == 4) {
        EXPECT_EQ(band->information().text(2, 0), QStringLiteral("换算依据"));
        // The help row names three codes separated by semicolons, 1-1-1, 1-1-3 and 1-1-4, so the
        // conversion grid has 4 rows: the heading and one per code.
        band->FillFindHM(2);
        EXPECT_EQ(band->moreConversions().rows(), 4);
    }
    band->tool(QStringLiteral("DS_Up"))->trigger();
    EXPECT_EQ(band->list().row(), 1);
    band->tool(QStringLiteral("DE_DM"))->trigger();
    EXPECT_TRUE(band->tool(QStringLiteral("DE_Call"))->isEnabled());
    // DE_Find stays off even in the list view, as this test registers no find window; the test
    // below registers one and finds the tool enabled.
    EXPECT_FALSE(band->tool(QStringLiteral("DE_Find"))->isEnabled());
    EXPECT_FALSE(band->tool(QStringLiteral("DE_HM"))->isEnabled());
    qunsetenv("MOFAN_HOME");
}

// 查找 opens the find dialog the library windows register, over the band's own list: the list is
// handed as GetMsg with its columns, and a name found in the dialog moves the band's list.
TEST_F(LookupWindows, FindOpensTheLibrarysFindDialogOverTheBandsList)
{
    if (!ready())
        return;
    // Starts from the environment SetUp installed, so the norm system hook is kept. TearDown puts
    // back the one from before both changes.
    editor::Environment env = editor::environment();
    QVariantMap handed;
    QString typed;
    env.hasWindow = [](const QString& name) { return name == QLatin1String("frmManagerDE_Find"); };
    // Plays the part of the library windows: builds the dialog, copies the handed properties onto
    // it by name and runs it modally. It captures the test's locals by reference, so it must not
    // be called once the test has returned.
    env.showWindow = [&](const QString&, bool, QWidget*, const QVariantMap& properties) -> QWidget* {
        handed = properties;
        frmEdit_Find find;
        for (auto it = properties.begin(); it != properties.end(); ++it)
            find.setProperty(it.key().toLatin1().constData(), it.value());
        // exec() blocks until the dialog closes, so the typing is queued beforehand and runs when
        // the dialog's event loop starts. The closing Escape is needed, or exec() would never
        // return.
        QTimer::singleShot(0, &find, [&] {
            find.cboFindText->setFocus();
            find.cboFindText->setEditText(typed);
            QTest::keyClick(find.cboFindText->lineEdit(), Qt::Key_Return);
            QTest::keyClick(&find, Qt::Key_Escape);
        });
        find.exec();
        // The dialog lived on the stack and is already closed, so there is no window to hand back.
        return nullptr;
    };
    // Installed before the band opens, because the tool's enabled state is checked right after
    // opening and depends on the window being registered.
    editor::setEnvironment(env);
    auto band = openBand();
    grid::GridModel& list = band->list();
    ASSERT_GT(list.rows(), 6);
    ASSERT_TRUE(band->tool(QStringLiteral("DE_Find"))->isEnabled());
    // A name of a later row that no row above it holds.
    int target = 6;
    // The search is expected to stop at the first row whose name contains this text, spaces
    // ignored. If row 3 already contains the name of row 6, target becomes 3 and the loop ends, as
    // r is no longer below it. The typed text stays that of row 6.
    typed = list.text(target, C::Name);
    for (int r = 1; r < target; ++r)
        if (QString(list.text(r, C::Name)).remove(QLatin1Char(' ')).contains(QString(typed).remove(QLatin1Char(' '))))
            target = r;
    // The name column is made current because GetFindCol is expected to carry it, and row 1 gives
    // the search a fixed start.
    list.setCurrentCell(1, C::Name);
    band->tool(QStringLiteral("DE_Find"))->trigger();
    EXPECT_EQ(handed.value(QStringLiteral("GetMsg")).value<QObject*>(), band->listView());
    EXPECT_EQ(handed.value(QStringLiteral("GetCodeCol")).toInt(), C::Code);
    EXPECT_EQ(handed.value(QStringLiteral("GetNameCol")).toInt(), C::Name);
    EXPECT_EQ(handed.value(QStringLiteral("GetFindCol")).toInt(), C::Name);
    EXPECT_EQ(list.row(), target);
}

// Choosing a material leaves the window open, so several can be put one after another; Escape is
// what closes it.
TEST_F(LookupWindows, TheLookupPutsADoubleClickedMaterialIntoTheSheetAndEscCloses)
{
    if (!ready())
        return;
    frmEdit_ZCFind finder(editorWindow.get());
    finder.setProperty("GetCoreName", QStringLiteral("济南市"));
    finder.setProperty("GetCoreCode", QStringLiteral("JN"));
    finder.setProperty("GetDJCode", QStringLiteral("SD"));
    finder.setProperty("GetSystemXH", 1);
    // The start code is set before GetFillRecord, as the rows are already there when the list is
    // checked to stand on code 3.
    finder.setProperty("GetCurrentCJCode", QStringLiteral("3"));
    finder.setProperty("GetFillRecord", asList(regionalRows()));
    finder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&finder));
    grid::GridModel& list = finder.panel()->list();
    EXPECT_EQ(list.text(list.row(), Z::Code), QStringLiteral("3"));
    EXPECT_EQ(list.text(0, Z::Price), QStringLiteral("济南市单价"));
    // Typing in the code box locates as soon as a whole code is typed.
    finder.panel()->txtCode->setFocus();
    QTest::keyClicks(finder.panel()->txtCode, QStringLiteral("5"));
    EXPECT_EQ(list.text(list.row(), Z::Code), QStringLiteral("5"));
    clickRow(finder.panel()->view(), list.row(), Z::Name, true);
    // Stops the test here if nothing was recorded, because last() must not be called on an empty
    // list.
    ASSERT_FALSE(editorWindow->calls.isEmpty());
    // Material code 5 goes to the sheet's current row 2 with that row's base quantity, 7.5.
    EXPECT_EQ(editorWindow->calls.last(), QStringLiteral("FillOneZC 5 2 7.5"));
    EXPECT_TRUE(finder.isVisible());
    QTest::keyClick(&finder, Qt::Key_Escape);
    EXPECT_FALSE(finder.isVisible());
}

// Follows one price from the cell editor to the Z8 row of the database, back into the cell as
// money and on to the editor's pane.
TEST_F(LookupWindows, APriceEditedInTheGuideIsStoredAndShownInThePane)
{
    if (!ready())
        return;
    frmZCGuide guide(editorWindow.get());
    guide.setProperty("GetConnection", QVariant::fromValue(static_cast<void*>(&conn)));
    guide.setProperty("GetPriceCaption", QStringLiteral("定额15(76)价"));
    guide.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&guide));
    grid::GridModel& list = guide.panel()->list();
    EXPECT_EQ(list.text(0, Z::Price), QStringLiteral("定额15(76)价"));
    int r = 1;
    while (r < list.rows() && list.text(r, Z::Code) != QStringLiteral("1"))
        ++r;
    // If no row has code 1 the search runs off the end with r equal to rows(), and editing that
    // row would make no sense.
    ASSERT_LT(r, list.rows());
    grid::GridModel& sheet = editorWindow->pages().vsfEdit(EditorGrid::SubItems);
    // Turns sheet row 2 into a main-material row before the price is edited, the state in which
    // the pane is expected to be told of the new price.
    sheet.setText(2, SheetColumns::RowKind, QString::number(static_cast<int>(SheetRowKind::MainMaterial)));
    list.setCurrentCell(r, Z::Price);
    ASSERT_TRUE(guide.panel()->view()->editCell(r, Z::Price));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    // Selects the old price first, so that 480 replaces it instead of being added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("480"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    db::Recordset rs = conn.query(QStringLiteral("SELECT CorePrice FROM D_ZCDJZ WHERE MateID=1 AND CoreCode='Z8'"));
    EXPECT_DOUBLE_EQ(rs.number(0), 480);
    EXPECT_EQ(list.text(r, Z::Price), QStringLiteral("480.00"));
    // The pane is told the price as the cell shows it after the write, 480.00, not the typed 480.
    EXPECT_TRUE(editorWindow->calls.contains(QStringLiteral("pane price 1 480.00")));
    // A double click with the sheet on its code column reopens the code box.
    sheet.setCurrentCell(2, SheetColumns::Code);
    list.setCurrentCell(r, Z::Name);
    clickRow(guide.panel()->view(), r, Z::Name, true);
    EXPECT_TRUE(editorWindow->calls.contains(QStringLiteral("FillOneZC 1 2 7.5")));
    EXPECT_TRUE(editorWindow->calls.contains(QStringLiteral("code box 2")));
}

// Runs the dialog twice over the same norm, first cancelling and then confirming, and counts the
// stored links after each run.
TEST_F(LookupWindows, ANormsLinksAreEditedAndSavedOrCancelled)
{
    if (!ready())
        return;
    // Norm 57 starts with exactly one link of type 4, whatever the shipped data holds, so the
    // counts below are fixed.
    conn.execute(QStringLiteral("DELETE FROM D_DS WHERE DMID=57 AND MateType=4"));
    conn.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (57, 1, 4, 1.5)"));
    const auto linkCount = [&] {
        db::Recordset rs = conn.query(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE DMID=57 AND MateType=4"));
        return rs.integer(0);
    };
    // Cancelling has to come first. It leaves one link, so the second run again opens with 2 grid
    // rows; after a confirmed run there would be 3 and the check inside would fail.
    for (const bool confirm : {false, true}) {
        frmEdit_DEZC dialog;
        dialog.setProperty("GetSystemXH", 1);
        dialog.setProperty("GetCoreName", QStringLiteral("济南市"));
        dialog.setProperty("GetCoreCode", QStringLiteral("JN"));
        dialog.setProperty("GetDJCode", QStringLiteral("SD"));
        dialog.setProperty("GetCurrentCJCode", lookup::kLinksStartCode);
        dialog.setProperty("GetDECode", QStringLiteral("2-1-1"));
        dialog.setProperty("GetDEName", QStringLiteral("试验定额"));
        dialog.setProperty("GetDEID", 57);
        dialog.setProperty("GetFillRecord", asList(regionalRows()));
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_EQ(dialog.txtDEName->text(), QStringLiteral("试验定额"));
            EXPECT_EQ(dialog.links().rows(), 2);
            grid::GridModel& list = dialog.panel()->list();
            list.setCurrentCell(3, 1);
            QTest::mouseClick(dialog.cmdAdd, Qt::LeftButton);
            EXPECT_EQ(dialog.links().rows(), 3);
            // The new link takes its quantity from the link above it: 1.5 becomes 1.50.
            EXPECT_EQ(dialog.links().text(2, lookup::DSColumns::Number), QStringLiteral("1.50"));
            // Despite its name, cmdSave is the button that leaves the database alone; cmdSure
            // writes the links. One link stays after the first run, and two are stored after the
            // second.
            QTest::mouseClick(confirm ? dialog.cmdSure : dialog.cmdSave, Qt::LeftButton);
        });
        dialog.exec();
        EXPECT_EQ(linkCount(), confirm ? 2 : 1) << confirm;
    }
}

// Both ways of picking, the select button and a double click, add to one list, and confirming
// hands over its codes in the order they were picked.
TEST_F(LookupWindows, PickedResourcesGoBackInOrderOnConfirm)
{
    if (!ready())
        return;
    frmEdit_CJFind finder;
    QList<long> handed;
    finder.setPutPicked([&](const QList<long>& codes) { handed = codes; });
    QVariantList rows;
    for (const auto& r : lookup::ResourcesPricedFor(conn, QStringLiteral("SD"), QStringLiteral("JN")))
        rows << r;
    const grid::GridModel& system = finder.systemList();
    // The first fill, with no start code, is there to learn the code of row 2. The second fill
    // starts from that code and must land on row 2, which shows that the start code is looked up
    // when the rows are set.
    finder.setProperty("GetCurrentCJCode", QString());
    finder.setProperty("GetFillRecord", rows);
    const QString second = system.text(2, lookup::CJColumns::Code);
    finder.setProperty("GetCurrentCJCode", second);
    finder.setProperty("GetFillRecord", rows);
    EXPECT_EQ(system.row(), 2);
    finder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&finder));
    for (int r : {3, 1}) {
        clickRow(finder.vsfSysCJ, r, lookup::CJColumns::Name);
        QTest::mouseClick(finder.cmdSelect, Qt::LeftButton);
    }
    clickRow(finder.vsfSysCJ, 2, lookup::CJColumns::Name, true);
    QTest::mouseClick(finder.cmdSure, Qt::LeftButton);
    // Rows were picked as 3, 1 and then 2, so sorting by list position would give a different
    // result.
    EXPECT_EQ(handed, (QList<long>{system.text(3, 1).toLong(), system.text(1, 1).toLong(), second.toLong()}));
    EXPECT_FALSE(finder.isVisible());
}

// The check mark in the heading shows which column is searched; it starts on column 0 and moves to
// the column of the clicked cell.
TEST_F(LookupWindows, ThePanelSearchesTheColumnLastMovedTo)
{
    if (!ready())
        return;
    frmEdit_FindCJ panel;
    QVariantList rows;
    for (const auto& r : lookup::ResourcesPricedFor(conn, QStringLiteral("SD"), QStringLiteral("JN")))
        rows << r;
    panel.setProperty("GetFillRecord", rows);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.searchColumn(), 0);
    EXPECT_TRUE(panel.list().text(0, 0).startsWith(QStringLiteral("☑")));
    clickRow(panel.vsgCJ, 2, 1);
    EXPECT_EQ(panel.searchColumn(), 1);
    EXPECT_FALSE(panel.list().text(0, 0).startsWith(QStringLiteral("☑")));
    // Spaces are dropped from names on both sides of the comparison, because the search ignores
    // them. Without this a padded name would not match its own first characters.
    const QString name = panel.list().text(5, 1).remove(QLatin1Char(' '));
    panel.txt_Find->setFocus();
    panel.txt_Find->setText(name.left(3));
    // The search is driven by a key in the box. End changes no text, so it starts the search with
    // exactly the text that was set.
    QTest::keyClick(panel.txt_Find, Qt::Key_End);
    EXPECT_TRUE(panel.list().text(panel.list().row(), 1).remove(QLatin1Char(' ')).startsWith(name.left(3)));
    panel.tool_FindDE_Click();
    EXPECT_TRUE(panel.vsgCJBelongDE->isVisible());
}

}  // namespace

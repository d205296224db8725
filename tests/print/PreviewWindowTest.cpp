// The preview window and the page-setup dialog: a table, a list and a cover laid out and shown,
// paging and the page box, zoom, grid lines, column drags on the ruler with real mouse events,
// fitting, saving widths, and page settings edited and laid out again.
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "print/preview/PreviewTools.h"
#include "print/window/PreviewViews.h"
#include "print/window/frmPrint_Preview.h"
#include "print/window/frmPrint_Setup.h"
#include "reports/PreviewInputs.h"
#include "reports/PrintSettings.h"
#include "reports/PrintTable.h"
#include "reports/ReportInputs.h"
#include "reports/ReportList.h"
#include "reports/ReportsOwner.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Entries are separated by carriage returns and the first is empty, so dialog row n is entry n -
// 1: the left margin, 25, is row 10 and entry 9.
const QString kPage = QStringLiteral("\rA4\r297\r210\r竖向\r否\r\r20\r20\r25\r20\r\r宋体\r18\r宋体\r10\r宋体\r10");
// Entry 4 is the minimum row height of 400 that the row-height checks start from, and entry 15
// switches the picture row off.
const QString kTable = QStringLiteral("\r3\r1\r标准\r400\r\r是\r是\r否\r1\r\r否\r否\r否\r\r否\r无\r否");

// The editor window as the preview sees it.
class FakeOwner : public reports::ReportsOwner {
public:
    reports::ReportInputs inputs;
    grid::GridModel data, cover;
    // Counts the calls to ChangeSaveBSet, which is how the tests see that the preview asked for
    // the report to be rebuilt after saving widths.
    int rebuilt = 0;
    void ChangeSaveBSet() override { ++rebuilt; }
    grid::GridModel& printData() override { return data; }
    grid::GridModel& coverGrid() override { return cover; }
    int currentReportRow() const override { return 1; }
    const reports::ReportInputs& reportInputs() const override { return inputs; }
    void designSaved(int, const QString&) override {}
    void showDesigner(QWidget*) override {}
};

// The settings store, the preview's inputs and its two hooks are shared by the whole process.
// SetUp therefore puts each of them into a known state; otherwise one test would see what the one
// before it left behind.
class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs without its folder.
        ASSERT_TRUE(dir.isValid());
        owner.inputs.programFolder = dir.path();
        owner.inputs.workFolder = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(owner.inputs.workFolder + QStringLiteral("/PrintData"));
        reports::printSettingsStore().apply({kPage, kTable});
        frmPrint_Preview::properties() = reports::PreviewInputs{};
        frmPrint_Preview::printerDialog() = {};
        frmPrint_Preview::runModal() = {};
    }
    // The hooks set by tests capture local variables by reference. They are emptied here because
    // those variables are gone once the test body returns.
    void TearDown() override
    {
        frmPrint_Preview::runModal() = {};
        frmPrint_Preview::printerDialog() = {};
    }

    // Report n with the given widths (twips) and `rows` body rows; list rows 1, 2, ... by column.
    void writeReport(int number, const QList<int>& widths, int rows)
    {
        grid::GridModel g;
        g.setRows(reports::PrintRow::Metadata + rows);
        g.setCols(int(widths.size()));
        g.setText(0, 0, QStringLiteral("分部分项工程量清单"));
        g.setText(0, 1, QStringLiteral("1"));
        // Some tests use two columns, and a third cell does not exist then.
        if (widths.size() > 2)
            g.setText(0, 2, QStringLiteral("DW"));
        for (int c = 0; c < widths.size(); ++c) {
            g.setColWidth(c, widths[c]);
            g.setText(1, c, QStringLiteral("列%1").arg(c + 1));
            g.setText(2, c, QStringLiteral("列%1").arg(c + 1));
            g.setText(5, c, QStringLiteral("1"));
            g.setText(10, c, QString::number(c + 1));
            // Each body cell gets a text of its own, such as 3-2 for the third row and second
            // column.
            for (int r = 0; r < rows; ++r)
                g.setText(reports::PrintRow::Metadata + r, c, QStringLiteral("%1-%2").arg(r + 1).arg(c + 1));
        }
        ASSERT_TRUE(grid::GridFile::save(g, reports::printDataPathOf(owner.inputs.workFolder, number)));
    }
    void writeList(int billSpec, int rows)
    {
        grid::GridModel list;
        list.setRows(rows + 1);
        list.setCols(13);
        for (int r = 1; r <= rows; ++r)
            list.setText(r, reports::DefinitionCol::Width, QStringLiteral("30"));
        QDir().mkpath(dir.filePath(QStringLiteral("SysFile/PrintSet")));
        ASSERT_TRUE(grid::GridFile::save(list, reports::reportListPath(dir.path(), billSpec)));
    }
    // The inputs are read from shared properties, so they are filled in before load, and the owner
    // is set before it too. The table list is emptied because a filled one makes the preview lay
    // out several reports. Events are processed at the end so that the window has its real size
    // before a test measures or clicks.
    std::unique_ptr<frmPrint_Preview> open(int number, const QString& state = QStringLiteral("QT"))
    {
        reports::PreviewInputs& in = frmPrint_Preview::properties();
        in.tableCode = qint16(number);
        in.tableList.clear();
        in.tableState = state;
        in.qdKind = 1;
        auto preview = std::make_unique<frmPrint_Preview>();
        preview->setOwner(&owner);
        // A fixed size keeps the view, and with it the zoom that fits a page, independent of the
        // screen.
        preview->resize(1000, 800);
        preview->load();
        preview->show();
        QApplication::processEvents();
        return preview;
    }
    // An action can belong to menus as well as to a toolbar, so the objects it is attached to are
    // searched for a toolbar, which then names the widget. The result is null for an unknown key
    // or an action that stands on no toolbar.
    static QWidget* buttonOf(ui::CommandBars* bars, const QString& key)
    {
        QAction* action = bars->action(key);
        if (!action)
            return nullptr;
        for (QObject* o : action->associatedObjects())
            if (auto* bar = qobject_cast<QToolBar*>(o))
                return bar->widgetForAction(action);
        return nullptr;
    }
    // Sends a real mouse click, so a disabled button does nothing. Tests that call
    // barPreview_ToolClick directly go past the button and reach the handler even when the tool is
    // off.
    static void click(ui::CommandBars* bars, const QString& key)
    {
        QWidget* button = buttonOf(bars, key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    static int sum(const QList<int>& w) { return std::accumulate(w.begin(), w.end(), 0); }

    QTemporaryDir dir;
    FakeOwner owner;
};

TEST_F(PreviewWindowTest, ATableIsLaidOutFittedAndShownWithItsTools)
{
    // Message boxes are recorded and not shown, so a test does not stop at one, and an empty list
    // proves that nothing was reported.
    ui::RecordingResponder boxes;
    writeReport(5, {1000, 0, 2000, 1500}, 120);
    auto p = open(5);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("打印预览"));
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    // More than two pages are needed so that page one has a next page and a last page that differ.
    ASSERT_GT(p->pageCount(), 2);
    EXPECT_EQ(p->state().reportCount, 1);
    // Fitted to 210 - 25 - 20 mm; the hidden column stays hidden.
    const QList<int> w = print::columnWidths(p->printData());
    EXPECT_EQ(w[1], 0);
    // The printable width is 165 mm, 9355.5 twips. The allowance of 4 is one twip of rounding for
    // each of the four columns.
    EXPECT_NEAR(sum(w), 165 * 56.7, 4);
    for (const QString& key : print::kTableTools)
        EXPECT_TRUE(p->bars()->isEnabled(key)) << key.toStdString();
    EXPECT_TRUE(p->bars()->isChecked(QStringLiteral("tool_Y")));
    EXPECT_TRUE(p->bars()->isChecked(QStringLiteral("tool_CCol")));
    // A marker per shown column and the right edge; the ruler's frames show them.
    EXPECT_EQ(p->ruler().markers.size(), 4);
    // Marker frames are looked up by column index, not by their place on the ruler, so the hidden
    // column's index gives no frame.
    EXPECT_EQ(p->rulerView()->markerFrame(1), nullptr);
    ASSERT_NE(p->rulerView()->markerFrame(2), nullptr);
    EXPECT_TRUE(p->rulerView()->markerFrame(2)->isVisible());
    // Page one: first and previous off, the box shows 1.
    EXPECT_FALSE(p->bars()->isEnabled(QStringLiteral("tool_FP")));
    EXPECT_TRUE(p->bars()->isEnabled(QStringLiteral("tool_XP")));
    EXPECT_EQ(p->bars()->text(QStringLiteral("tool_PP")), QStringLiteral("1"));
    // The print button waits for the printer dialog.
    EXPECT_FALSE(p->bars()->isEnabled(QStringLiteral("tool_Print")));
}

TEST_F(PreviewWindowTest, PagingAndThePageBoxWithKeys)
{
    ui::RecordingResponder boxes;
    writeReport(5, {2000, 2000, 2000}, 150);
    auto p = open(5);
    const int count = p->pageCount();
    // With only two pages the next page would also be the last, and the two tools could not be
    // told apart.
    ASSERT_GT(count, 2);
    click(p->bars(), QStringLiteral("tool_XP"));
    EXPECT_EQ(p->shownPage(), 2);
    EXPECT_TRUE(p->bars()->isEnabled(QStringLiteral("tool_FP")));
    click(p->bars(), QStringLiteral("tool_EP"));
    EXPECT_EQ(p->shownPage(), count);
    EXPECT_FALSE(p->bars()->isEnabled(QStringLiteral("tool_XP")));
    EXPECT_FALSE(p->bars()->isEnabled(QStringLiteral("tool_EP")));
    click(p->bars(), QStringLiteral("tool_SP"));
    EXPECT_EQ(p->shownPage(), count - 1);
    click(p->bars(), QStringLiteral("tool_FP"));
    EXPECT_EQ(p->shownPage(), 1);
    // The page box: typed and Enter; a number past the end goes to the last page, 0 to the first.
    auto* box = qobject_cast<QLineEdit*>(buttonOf(p->bars(), QStringLiteral("tool_PP")));
    // The page box is a line edit set into the toolbar, so the button lookup returns it as the
    // action's widget.
    ASSERT_NE(box, nullptr);
    // Selecting all first makes the typed digits replace the number in the box and not extend it.
    // Enter is what commits the number.
    const auto type = [&](const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    };
    type(QStringLiteral("2"));
    EXPECT_EQ(p->shownPage(), 2);
    type(QStringLiteral("999"));
    EXPECT_EQ(p->shownPage(), count);
    // The box is corrected too: it shows the page reached, not the 999 that was typed.
    EXPECT_EQ(box->text(), QString::number(count));
    type(QStringLiteral("0"));
    EXPECT_EQ(p->shownPage(), 1);
    EXPECT_TRUE(boxes.requests().isEmpty());
}

// Three body rows fit on one page, so all five page tools are off, the page box included.
TEST_F(PreviewWindowTest, OnePageTurnsThePageToolsOff)
{
    writeReport(5, {2000, 2000}, 3);
    auto p = open(5);
    ASSERT_EQ(p->pageCount(), 1);
    for (const char* key : {"tool_FP", "tool_SP", "tool_XP", "tool_EP", "tool_PP"})
        EXPECT_FALSE(p->bars()->isEnabled(QString::fromLatin1(key))) << key;
}

TEST_F(PreviewWindowTest, GridLinesChangeTheRunsSettingAndTheRowHeightAndResetTheZoom)
{
    ui::RecordingResponder boxes;
    writeReport(5, {2000, 2000}, 40);
    auto p = open(5);
    EXPECT_EQ(p->lastLayoutRowHeight(), 400);
    p->bars()->action(QStringLiteral("SF_50"))->trigger();  // the zoom menu's entry
    EXPECT_EQ(p->zoom(), (print::Zoom{print::ZoomMode::Percent, 50}));
    EXPECT_DOUBLE_EQ(p->pageView()->zoomPercent(), 50);
    // The tool writes setting 0 into the shared settings and lays the pages out again. Setting 0
    // takes 120 off a height above 280, so 400 becomes 280. The new layout also sets the zoom back
    // from 50 to 100 %.
    p->barPreview_ToolClick(QStringLiteral("tool_W"));
    EXPECT_EQ(reports::printSettingsStore().settings().table.gridLines, 0);
    EXPECT_EQ(p->lastLayoutRowHeight(), 280);
    EXPECT_TRUE(p->bars()->isChecked(QStringLiteral("tool_W")));
    EXPECT_FALSE(p->bars()->isChecked(QStringLiteral("tool_Y")));
    EXPECT_DOUBLE_EQ(p->pageView()->zoomPercent(), 100);
    EXPECT_TRUE(p->bars()->isChecked(QStringLiteral("SF_100")));
    EXPECT_FALSE(p->bars()->isChecked(QStringLiteral("SF_50")));
    p->barPreview_ToolClick(QStringLiteral("tool_H"));
    EXPECT_EQ(p->lastLayoutRowHeight(), 400);
    // The settings files keep their grid lines; opening again leaves MinRowHeight at 400.
    EXPECT_FALSE(QFileInfo::exists(reports::userTableFile(dir.path()).path));
    // The first window is closed before another opens, so the second can know the chosen lines
    // only through the shared settings.
    p.reset();
    auto again = open(5);
    // The reduced height is worked out for each layout and not stored. If 280 were written back,
    // turning the lines on again could not bring back 400.
    EXPECT_EQ(reports::printSettingsStore().settings().table.minRowHeight, 400);
    EXPECT_EQ(frmPrint_Preview::properties().rowHeight, 400);
    EXPECT_TRUE(again->bars()->isChecked(QStringLiteral("tool_H")));
    // Whole page: the page fits the view.
    again->barPreview_ToolClick(QStringLiteral("SF_W"));
    EXPECT_LT(again->pageView()->zoomPercent(), 100);
    // The page view's size is in whole pixels, so two pixels of rounding are allowed.
    EXPECT_LE(again->pageView()->height(), again->scrollArea()->viewport()->height() + 2);
}

// Drags with the real mouse: the marker between columns 1 and 2 pressed, moved and dropped on
// the ruler, in mode C and then in mode A; dropped off the ruler nothing changes.
TEST_F(PreviewWindowTest, MarkersDraggedOnTheRulerChangeTheWidthsInBothModes)
{
    ui::RecordingResponder boxes;
    writeReport(5, {3000, 3000, 3000}, 20);
    auto p = open(5);
    const QList<int> before = print::columnWidths(p->printData());
    printwindow::Ruler* ruler = p->rulerView();
    QFrame* marker = ruler->markerFrame(1);
    ASSERT_NE(marker, nullptr);
    // Turns the drag's pixels into twips for the expected widths, as it depends on the screen and
    // the zoom.
    const double pxPerTwip = p->pageView()->pixelsPerTwip();
    const int dx = 40;  // pixels to the right
    const auto drag = [&](QFrame* frame, int pixels, int dy = 0) {
        const QPoint start(frame->width() / 2, frame->height() / 2);
        QTest::mousePress(frame, Qt::LeftButton, {}, start);
        // The move event is built by hand so that it reports the left button as held, which is
        // what makes it a drag. The button that caused the event is none, as in any mouse move.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(pixels / 2, dy)), frame->mapToGlobal(QPointF(start)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(frame, &move);
        // A guide line must follow the mouse during a drag along the ruler. For a drag that also
        // goes down, this is not checked.
        EXPECT_TRUE(ruler->guideLine()->isVisible() || dy != 0);
        // The release point decides the drop: the move went only half way, yet the widths change
        // by the full distance.
        QTest::mouseRelease(frame, Qt::LeftButton, {}, start + QPoint(pixels, dy));
        QApplication::processEvents();
    };
    drag(marker, dx);
    QList<int> after = print::columnWidths(p->printData());
    const double moved = dx / pxPerTwip;
    // The drop is exact to about a pixel, so the allowance is one pixel in twips plus one twip of
    // rounding.
    EXPECT_NEAR(after[0] - before[0], moved, 1 / pxPerTwip + 1);
    // In mode C the two columns beside the marker share their total, so their sum must be exactly
    // what it was.
    EXPECT_EQ(after[0] + after[1], before[0] + before[1]);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_FALSE(ruler->guideLine()->isVisible());
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    // Mode A: only the left column grows; the table is wider than the page now (no refit).
    click(p->bars(), QStringLiteral("tool_ACol"));
    EXPECT_EQ(p->columnMode(), QStringLiteral("A"));
    EXPECT_TRUE(p->bars()->isChecked(QStringLiteral("tool_ACol")));
    EXPECT_FALSE(p->bars()->isChecked(QStringLiteral("tool_CCol")));
    const QList<int> a0 = print::columnWidths(p->printData());
    // The marker is looked up again and not taken from the variable above, since the ruler was
    // given new markers by the layouts in between.
    drag(ruler->markerFrame(1), dx);
    const QList<int> a1 = print::columnWidths(p->printData());
    EXPECT_GT(a1[0], a0[0]);
    EXPECT_EQ(a1[1], a0[1]);
    EXPECT_EQ(a1[2], a0[2]);
    // Dropped well below the ruler: nothing changes.
    drag(ruler->markerFrame(1), dx, 400);
    EXPECT_EQ(print::columnWidths(p->printData()), a1);
    // Fitting brings the total back to the printable width, in proportion.
    click(p->bars(), QStringLiteral("tool_AtoCol"));
    EXPECT_NEAR(sum(print::columnWidths(p->printData())), 165 * 56.7, 3);
}

// A drop of 150 on a ruler at 50 % is 300 twips on the page. Mode C is the starting mode, so the
// right neighbour loses the same 300.
TEST_F(PreviewWindowTest, ADropAtZoomFiftyCountsDouble)
{
    writeReport(5, {3000, 3000, 3000}, 20);
    auto p = open(5);
    p->barPreview_ToolClick(QStringLiteral("SF_50"));
    const QList<int> before = print::columnWidths(p->printData());
    p->dropMarker(1, 150);
    const QList<int> after = print::columnWidths(p->printData());
    EXPECT_EQ(after[0], before[0] + 300);
    EXPECT_EQ(after[1], before[1] - 300);
    // Marker 0 changes nothing and lays nothing out again: the zoom stays at 50 %.
    p->barPreview_ToolClick(QStringLiteral("SF_50"));
    p->dropMarker(0, 500);
    EXPECT_EQ(print::columnWidths(p->printData()), after);
    EXPECT_DOUBLE_EQ(p->pageView()->zoomPercent(), 50);
}

TEST_F(PreviewWindowTest, SavedWidthsGoToTheListAndTheReportIsRebuilt)
{
    ui::RecordingResponder boxes;
    writeList(1, 3);
    writeReport(5, {1417, 0, 567}, 10);
    frmPrint_Preview::properties().qdKind = 1;
    auto p = open(5);
    // Opening fitted the columns to the page, so the widths are put back to known numbers: 1417
    // twips are 24.99 mm and 567 are 10 mm.
    print::setColumnWidths(p->printData(), {1417, 0, 567});
    click(p->bars(), QStringLiteral("tool_Save"));
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(owner.rebuilt, 1);
    grid::GridModel list;
    ASSERT_TRUE(grid::GridFile::load(reports::reportListPath(dir.path(), 1), list));
    EXPECT_EQ(list.text(1, reports::DefinitionCol::Width), QStringLiteral("24.99"));
    // The hidden column's 0 must not reach the list; its row keeps the 30 it was written with.
    EXPECT_EQ(list.text(2, reports::DefinitionCol::Width), QStringLiteral("30"));
    EXPECT_EQ(list.text(3, reports::DefinitionCol::Width), QStringLiteral("10"));
    // A list that cannot be read or written is named; the widths stay and nothing is rebuilt.
    QFile::remove(reports::reportListPath(dir.path(), 1));
    // New widths, different from those saved before, show that a failed save does not put the old
    // ones back.
    print::setColumnWidths(p->printData(), {2000, 0, 1000});
    click(p->bars(), QStringLiteral("tool_Save"));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("QDBFn1"))) << boxes.lastText().toStdString();
    EXPECT_EQ(boxes.requests().last().icon, ui::Icon::Warning);
    EXPECT_EQ(print::columnWidths(p->printData()), (QList<int>{2000, 0, 1000}));
    // The count is still the one from the first save: after a failure the owner is not told to
    // rebuild.
    EXPECT_EQ(owner.rebuilt, 1);
}

TEST_F(PreviewWindowTest, AListIsLaidOutWithoutMarkersAndWithoutSavingWidths)
{
    ui::RecordingResponder boxes;
    writeReport(12, {2000, 2000}, 60);
    writeReport(3, {1500, 1500, 1500}, 60);
    reports::PreviewInputs& in = frmPrint_Preview::properties();
    // The numbers are separated by semicolons, with one after the last as well. The window is made
    // by hand here because open() empties this list.
    in.tableList = QStringLiteral("12;3;");
    in.printKind = QStringLiteral("D");
    in.tableState = QStringLiteral("QT");
    frmPrint_Preview p;
    p.setOwner(&owner);
    p.load();
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(p.state().reportCount, 2);
    ASSERT_EQ(p.state().reportPageCounts.size(), 2);
    // The total is the sum of the reports' own page counts, so each report starts on a new page
    // and none shares a page with another.
    EXPECT_EQ(p.pageCount(), p.state().reportPageCounts[0] + p.state().reportPageCounts[1]);
    EXPECT_TRUE(p.ruler().markers.isEmpty());
    EXPECT_FALSE(p.bars()->isEnabled(QStringLiteral("tool_Save")));
    // Pressed anyway (a key, not the button): nothing is written and nothing rebuilt.
    writeList(1, 3);
    const QByteArray list = [&] {
        QFile f(reports::reportListPath(dir.path(), 1));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The disabled button would swallow a click, so the handler is called directly. The list
    // written above gives a wrong save something to change, which the byte comparison would show.
    p.barPreview_ToolClick(QStringLiteral("tool_Save"));
    EXPECT_EQ(owner.rebuilt, 0);
    QFile f(reports::reportListPath(dir.path(), 1));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), list);
}

TEST_F(PreviewWindowTest, ACoverIsOnePageWithoutTableTools)
{
    ui::RecordingResponder boxes;
    owner.cover.setRows(6);
    owner.cover.setCols(4);
    owner.cover.setFixedRows(1);
    owner.cover.setFixedCols(1);
    owner.cover.setText(2, 2, QStringLiteral("工程预算书"));
    // A copy from before the preview, because the owner hands out its cover grid by reference and
    // the layout could otherwise change the editor's grid unnoticed.
    const grid::GridModel coverBefore = owner.cover;
    // No print data was written for this report, so if a cover tried to read a table, a warning
    // would be recorded here.
    auto p = open(1, QStringLiteral("FM"));
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(p->pageCount(), 1);
    // The preview shows the page that prints: the cover laid out as one page with its text.
    ASSERT_EQ(p->printerPages().pages.size(), 1u);
    const auto& texts = p->printerPages().pages[0].texts;
    // Looks for the text anywhere on the page, so the check does not depend on where the layout
    // places it.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const print::PageText& t) { return t.text == QStringLiteral("工程预算书"); }));
    for (const QString& key : print::kTableTools)
        EXPECT_FALSE(p->bars()->isEnabled(key)) << key.toStdString();
    EXPECT_TRUE(p->ruler().markers.isEmpty());
    EXPECT_EQ(p->printData().cols(), 0);  // no print data read
    // The editor's cover grid is as it was.
    EXPECT_EQ(owner.cover.fixedRows(), coverBefore.fixedRows());
    EXPECT_EQ(owner.cover.text(2, 2), QStringLiteral("工程预算书"));
}

TEST_F(PreviewWindowTest, AMissingTableIsNamedInAWarning)
{
    ui::RecordingResponder boxes;
    auto p = open(7);
    // Exactly one box: a missing report is reported once, and the window still opens without
    // failing.
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("7")));
    EXPECT_EQ(boxes.requests().last().caption, QStringLiteral("墨凡套价营改增版"));
    EXPECT_EQ(boxes.requests().last().icon, ui::Icon::Warning);
}

TEST_F(PreviewWindowTest, ThePrintButtonOpensThePrinterDialogOverThePreview)
{
    writeReport(5, {2000, 2000}, 5);
    frmPrint_Preview* seen = nullptr;
    // The hook stands before the window opens because the print tool is enabled only when there is
    // a printer dialog to call.
    frmPrint_Preview::printerDialog() = [&](frmPrint_Preview& preview) { seen = &preview; };
    auto p = open(5);
    ASSERT_TRUE(p->bars()->isEnabled(QStringLiteral("tool_Print")));
    click(p->bars(), QStringLiteral("tool_Print"));
    // The preview hands itself to the dialog, so the same object that was opened must arrive.
    EXPECT_EQ(seen, p.get());
}

// The page-setup dialog from the preview: B5 in landscape, saved on the page tab (only
// UserSetP written), applied to the run's settings and the open preview laid out again.
TEST_F(PreviewWindowTest, PageSettingsAreEditedSavedAndLaidOutAgain)
{
    ui::RecordingResponder boxes;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("UserData"))));
    // Both user files exist from the start, so a table file rewritten by mistake can be found by
    // comparing its bytes.
    reports::saveUserPrintSettings(dir.path(), {kPage, kTable});
    const QByteArray tableFile = [&] {
        QFile f(reports::userTableFile(dir.path()).path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    writeReport(5, {2000, 2000, 2000}, 60);
    auto p = open(5);
    const double widthBefore = p->screenPages().geometry.width;
    int ran = 0;
    // Stands in for running the dialog: the edits are made inside the tool's click, and the
    // preview goes on as if the user had closed the dialog.
    frmPrint_Preview::runModal() = [&](QDialog& dialog) {
        ++ran;
        auto& setup = static_cast<frmPrint_Setup&>(dialog);
        EXPECT_EQ(setup.windowTitle(), QStringLiteral("页面设置"));
        EXPECT_EQ(setup.values(print::SettingsTab::Page)[1], QStringLiteral("A4"));
        // The order matters for the numbers: landscape first gives 210 by 297, and B5 chosen after
        // it keeps the orientation, so the height becomes 182 and the width 257.
        EXPECT_TRUE(setup.chooseValue(print::SettingsTab::Page, 5, QStringLiteral("横向")));
        EXPECT_TRUE(setup.chooseValue(print::SettingsTab::Page, 2, QStringLiteral("B5")));
        EXPECT_EQ(setup.values(print::SettingsTab::Page)[2], QStringLiteral("182"));
        EXPECT_EQ(setup.values(print::SettingsTab::Page)[3], QStringLiteral("257"));
        // A margin that is not a number is refused, saying so.
        EXPECT_FALSE(setup.typeValue(print::SettingsTab::Page, 10, QStringLiteral("abc")));
        EXPECT_EQ(boxes.lastText(), print::kNotANumber);
        // Row 10 is entry 9 of the values. It still holds the 25 from before the refused text.
        EXPECT_EQ(setup.values(print::SettingsTab::Page)[9], QStringLiteral("25"));
        EXPECT_TRUE(setup.typeValue(print::SettingsTab::Page, 10, QStringLiteral("15")));
        // Saving writes the tab that is shown, here the page tab the dialog opened with.
        setup.barSet_ToolClick(QStringLiteral("tool_Save"));
    };
    click(p->bars(), QStringLiteral("tool_Set"));
    ASSERT_EQ(ran, 1);
    const reports::PrintSettings& s = reports::printSettingsStore().settings();
    EXPECT_EQ(s.page.paperWidth, 257);
    EXPECT_EQ(s.page.marginLeft, 15);
    EXPECT_EQ(s.page.orientation, QStringLiteral("横向"));
    // The open preview now uses the new paper: 257 mm is 14571.9 twips.
    EXPECT_NEAR(p->screenPages().geometry.width, 257 * 56.7, 1e-6);
    EXPECT_NE(p->screenPages().geometry.width, widthBefore);
    const reports::PrintSettingStrings saved = reports::loadUserPrintSettings(dir.path());
    EXPECT_EQ(print::valuesOf(saved.page)[3], QStringLiteral("257"));
    QFile f(reports::userTableFile(dir.path()).path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Saved from the page tab, the table file must be the same byte for byte, not merely equal in
    // its settings.
    EXPECT_EQ(f.readAll(), tableFile);
}

TEST_F(PreviewWindowTest, SetupDefaultsFillOnlyTheShownTabAndThePictureChooser)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    QDir().mkpath(dir.filePath(QStringLiteral("SysFile/PrintSet")));
    // Only the table tab gets a factory file. Its values switch the picture on in row 16, which
    // the picture chooser needs further down.
    ASSERT_EQ(print::saveSettingString(reports::factoryTableFile(dir.path()).path, 1, 2,
                                       QStringLiteral("\r1\r1\r无格\r300\r\r否\r否\r否\r0\r\r否\r否\r否\r\r是\r无\r否")),
              QString());
    frmPrint_Setup setup;
    setup.setProgramFolder(dir.path());  // no user files: empty values
    EXPECT_EQ(setup.values(print::SettingsTab::Page)[1], QString());
    setup.barSet_ToolClick(QStringLiteral("tool_Table"));
    EXPECT_EQ(setup.shownTab(), print::SettingsTab::Table);
    EXPECT_TRUE(setup.bars()->isChecked(QStringLiteral("tool_Table")));
    setup.barSet_ToolClick(QStringLiteral("tool_Default"));
    EXPECT_EQ(setup.values(print::SettingsTab::Table)[3], QStringLiteral("无格"));
    // The defaults fill the shown tab alone, so the page tab's values are still empty.
    EXPECT_EQ(setup.values(print::SettingsTab::Page)[1], QString());
    // Taking the defaults changes the values in the dialog; nothing is written to the user's file
    // before saving.
    EXPECT_FALSE(QFileInfo::exists(reports::userTableFile(dir.path()).path));
    // The page tab's factory file is missing: said, nothing changes.
    setup.barSet_ToolClick(QStringLiteral("tool_Page"));
    setup.barSet_ToolClick(QStringLiteral("tool_Default"));
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("PSet")));
    // The picture chooser: its caption and filter; no file chosen writes "无".
    files.queueAnswer(QStringLiteral("/pics/logo.png"));
    // The chooser works on the table values even though the page tab is shown at this point.
    EXPECT_TRUE(setup.choosePicture());
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("打开..."));
    EXPECT_EQ(files.lastRequest().filter, print::kPictureFilter);
    EXPECT_EQ(setup.values(print::SettingsTab::Table)[16], QStringLiteral("/pics/logo.png"));
    // No second answer is queued, so this call counts as a dialog closed without a file. It still
    // returns true, because the value was written.
    EXPECT_TRUE(setup.choosePicture());
    EXPECT_EQ(setup.values(print::SettingsTab::Table)[16], QStringLiteral("无"));
    // With row 16 set to "否" the picture row is locked, and the chooser refuses to run.
    EXPECT_TRUE(setup.chooseValue(print::SettingsTab::Table, 16, QStringLiteral("否")));
    EXPECT_FALSE(setup.choosePicture());
}

// The setup dialog with keys: a margin typed into the value column and Enter; a non-number is
// refused in a real box closed by a timer.
TEST_F(PreviewWindowTest, SetupValuesTypedWithKeys)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("UserData"))));
    reports::saveUserPrintSettings(dir.path(), {kPage, kTable});
    frmPrint_Setup setup;
    setup.setProgramFolder(dir.path());
    setup.show();
    QApplication::processEvents();
    QTreeWidget* tree = setup.grid(print::SettingsTab::Page);
    // The second group's heading is row 7, so its children are rows 8, 9 and 10, and the third
    // child is the left margin. The name is checked next, because a change in the groups would
    // otherwise make the test type into another row.
    QTreeWidgetItem* margin = tree->topLevelItem(1)->child(2);  // 左边距, row 10
    ASSERT_EQ(margin->text(0), QStringLiteral("左边距"));
    // Opens the item's editor, finds the line edit that the tree places in its viewport, and
    // commits with Enter. A failed assertion in here leaves the lambda only, so the calls after it
    // still run.
    const auto typeIn = [&](const QString& text) {
        tree->setCurrentItem(margin, 1);
        tree->editItem(margin, 1);
        QApplication::processEvents();
        auto* editor = tree->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    };
    typeIn(QStringLiteral("18"));
    QApplication::processEvents();
    EXPECT_EQ(setup.values(print::SettingsTab::Page)[9], QStringLiteral("18"));
    EXPECT_EQ(margin->text(1), QStringLiteral("18"));
    bool boxSeen = false;
    // The timer is started before the typing because a real box holds the code up in its own event
    // loop until it is closed. The timer fires inside that loop, notes whether the text is the
    // expected one and closes the box.
    QTimer::singleShot(200, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                boxSeen = box->text() == print::kNotANumber;
                box->accept();
            }
    });
    // Without a responder a real message box appears. The previous one is kept and put back below,
    // since the responder is shared by later tests.
    ui::MessageResponder* previous = ui::setMessageResponder(nullptr);  // a real box
    typeIn(QStringLiteral("x1"));
    // Waits longer than the timer's 200 ms, so it has fired before boxSeen is read and goes out of
    // scope, even if no box appeared.
    QTest::qWait(400);
    ui::setMessageResponder(previous);
    EXPECT_TRUE(boxSeen);
    // The refused text must not stay: the margin keeps the 18 typed before.
    EXPECT_EQ(setup.values(print::SettingsTab::Page)[9], QStringLiteral("18"));
}

}  // namespace

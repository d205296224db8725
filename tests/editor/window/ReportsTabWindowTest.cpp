/*
 * Drives the reports tab of an open editor window by tab changes, real mouse clicks and tool
 * clicks, then checks the report index, the page on show, the tool states and the files in
 * PrintData. Entering the tab fills reportTab(), and the tests read their expectations from that
 * same index, so they follow the report list instead of fixed row numbers. A click on an index row
 * selects the report, and the page then answers through pageMode(), its grids and its bars. The
 * output hooks are state shared by the whole program, so a test that sets one has to unset it.
 */
#include "editor/window/WindowTestSupport.h"
#include "editor/window/ReportsTab.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "reports/ReportsOwner.h"

#include "reports/PrintData.h"
#include "reports/ReportIndex.h"
#include "reports/ReportList.h"

#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QTabBar>
#include <QTest>

using namespace wintest;

namespace {

class ReportsTabWindowTest : public WindowFixture {
protected:
    // Lists the plain files lying directly in PrintData. A folder that does not exist gives an
    // empty set, so an empty result does not tell whether the folder was made.
    static QSet<QString> printData(frmEdit* w)
    {
        const QDir folder(w->slotRecord().WorkFolder + QStringLiteral("/PrintData"));
        const QStringList files = folder.entryList(QDir::Files);
        return QSet<QString>(files.begin(), files.end());
    }
    // Works out the file names from the index itself: DBIndex, plus one name per row that isBuilt
    // accepts. A built row with Number 12 gives P_12. Row 0 is passed to isBuilt like the others,
    // and two rows with the same number would count once.
    static QSet<QString> expected(const reports::ReportTab& tab)
    {
        QSet<QString> files{QStringLiteral("DBIndex")};
        for (int r = 0; r < tab.index.rows(); ++r)
            if (reports::isBuilt(tab.index, r))
                files << QStringLiteral("P_") + tab.index.text(r, reports::IndexCol::Number);
        return files;
    }
};

}  // namespace

// Entering the tab builds one P_<n> per offered report and DBIndex, in both pricing modes, and
// clears what an earlier entry left.
TEST_F(ReportsTabWindowTest, EnteringTheTabBuildsEveryOfferedReportInBothModes)
{
    for (const qint32 mode : {kBillPricing, kNormPricing}) {
        UnitWorkSetup setup;
        setup.mode = mode;
        frmEdit* w = openUnitWork(setup);
        // Created after the window has opened, so boxes raised while opening are not counted here.
        ui::RecordingResponder boxes;
        w->setTab(frmEdit::FeeTab);
        // Planted before the reports tab is entered. The set comparison below fails if this file
        // survives, because expected() names nothing but DBIndex and the built rows of the index.
        writeFile(w->slotRecord().WorkFolder + QStringLiteral("/PrintData/P_999"), QByteArray("old"));
        w->setTab(frmEdit::ReportsTab);
        EXPECT_EQ(w->Tab(), frmEdit::ReportsTab);
        EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
        const reports::ReportTab* tab = w->reportTab();
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(tab->outcome.complete) << tab->outcome.message.toStdString();
        // Keeps the comparison below from passing on an empty list: with nothing built, the
        // expected set would shrink to DBIndex alone.
        EXPECT_GE(tab->outcome.built, 5);
        EXPECT_EQ(printData(w), expected(*tab)) << mode;
        EXPECT_EQ(tab->listPath, reports::reportListPath(dir.path(), w->Get_mlQDType()));
        EXPECT_EQ(tab->fontSizes.size(), 34);
        EXPECT_EQ(tab->index.rowData(0).toInt(), mode == kNormPricing ? 801 : 1);
        w->close();
    }
}

// A report list that cannot be read: the standard error box, no data files.
TEST_F(ReportsTabWindowTest, AListThatCannotBeReadShowsTheErrorBoxAndBuildsNothing)
{
    frmEdit* w = openUnitWork();
    const QString list = reports::reportListPath(dir.path(), w->Get_mlQDType());
    // The list is removed after the window has opened, so the test depends on the file being read
    // when the tab is entered.
    ASSERT_TRUE(QFile::remove(list));
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::ReportsTab);
    EXPECT_EQ(w->Tab(), frmEdit::ReportsTab);
    // ASSERT, because first() below needs a list that is not empty.
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QFileInfo(list).fileName())) << boxes.lastText().toStdString();
    EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
    // Not even DBIndex may be written when the list fails.
    EXPECT_TRUE(printData(w).isEmpty());
}

// The road the user takes: a click on the tab "报表输出".
TEST_F(ReportsTabWindowTest, AClickOnTheReportsTabBuildsTheReportData)
{
    frmEdit* w = openUnitWork();
    // The click needs a laid-out tab bar, so the window is shown and its pending events run before
    // tabRect() is used.
    w->show();
    QApplication::processEvents();
    QTabBar* bar = nullptr;
    int at = -1;
    // The window may hold several tab bars, so the tab is found by its caption. The loops do not
    // stop at a match: if two tabs had this caption, the last one found would be clicked.
    for (QTabBar* candidate : w->findChildren<QTabBar*>())
        for (int i = 0; i < candidate->count(); ++i)
            if (candidate->tabText(i) == QStringLiteral("报表输出")) {
                bar = candidate;
                at = i;
            }
    ASSERT_NE(bar, nullptr);
    ui::RecordingResponder boxes;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(at).center());
    QApplication::processEvents();
    EXPECT_EQ(w->Tab(), frmEdit::ReportsTab);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    ASSERT_NE(w->reportTab(), nullptr);
    EXPECT_EQ(printData(w), expected(*w->reportTab()));
}

namespace {

// Finds the first offered row of a data kind, such as "FB" for a table or "FM" for a cover. The
// search skips row 0, so a hit is at least 1, and -1 means none; callers test for a result above
// 0.
int firstRow(const grid::GridModel& index, const QString& kind)
{
    for (int r = 1; r < index.rows(); ++r)
        if (reports::isOffered(index, r) && index.text(r, reports::IndexCol::DataKind) == kind)
            return r;
    return -1;
}

void clickIndexRow(editor::ReportsTab* page, int row)
{
    grid::GridWidget* view = page->indexView();
    const QModelIndex cell = view->model()->index(row, reports::IndexCol::Name);
    // Scrolling comes first, since the rectangle of a cell outside the visible part would put the
    // click off the viewport. The click goes to the viewport because that is the widget in which
    // an item view receives its mouse events.
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

}  // namespace

// On entering, the first offered report shows as a table with its headings; the outputs whose
// hooks are unset are disabled, and so is tool_Save, which has nothing to do.
TEST_F(ReportsTabWindowTest, TheFirstReportShowsAndUnhookedToolsAreDisabled)
{
    for (const qint32 mode : {kBillPricing, kNormPricing}) {
        UnitWorkSetup setup;
        setup.mode = mode;
        frmEdit* w = openUnitWork(setup);
        w->show();
        ui::RecordingResponder boxes;
        w->setTab(frmEdit::ReportsTab);
        editor::ReportsTab* page = w->reportsPage();
        ASSERT_NE(page, nullptr);
        const grid::GridModel& index = w->reportTab()->index;
        // The current row of the index is the report on show; entering the tab must have moved it
        // to a data row.
        const int first = index.row();
        ASSERT_GT(first, 0);
        // Two page modes cover the data kinds: "FM" stays "FM", and any other kind, "FB" for
        // example, is shown as "QT".
        EXPECT_EQ(page->pageMode(), index.text(first, reports::IndexCol::DataKind) == QStringLiteral("FM")
                                        ? QStringLiteral("FM")
                                        : QStringLiteral("QT"));
        // The first report may be a cover, which has no column headings to check, so the test
        // moves on to a table.
        const int table = firstRow(index, QStringLiteral("FB"));
        ASSERT_GT(table, 0);
        clickIndexRow(page, table);
        EXPECT_EQ(page->pageMode(), QStringLiteral("QT"));
        EXPECT_GT(page->titleGrid().cols(), 0) << mode;
        EXPECT_FALSE(page->titleGrid().text(0, 1).isEmpty()) << mode;
        // Holds only while no output hook is set, which is why the preview test empties
        // outputHooks() after use.
        for (const char* key : {"Print_D", "tool_Pre", "tool_Print", "tool_Excel", "tool_Word", "tool_Wps",
                                "tool_ExcelHZ", "tool_BSet", "tool_Save"})
            EXPECT_FALSE(page->bars()->isEnabled(QString::fromLatin1(key))) << key;
        for (const char* key : {"tool_CCol", "tool_ACol", "tool_AtoCol"})
            EXPECT_TRUE(page->bars()->isEnabled(QString::fromLatin1(key))) << key;
        EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
        w->close();
    }
}

// A hook set makes its tool live, and the request carries the page kind by the rule.
TEST_F(ReportsTabWindowTest, HookedPreviewGetsTheReportAndItsPageKind)
{
    frmEdit* w = openUnitWork();
    w->show();
    ui::RecordingResponder boxes;
    reports::OutputRequest seen;
    // Set before the tab is entered, since the state of the tool is checked straight after entry.
    // The lambda writes to the local variable seen, so it must not outlive this test.
    reports::outputHooks().preview = [&](reports::ReportsOwner&, const reports::OutputRequest& r) { seen = r; };
    w->setTab(frmEdit::ReportsTab);
    editor::ReportsTab* page = w->reportsPage();
    EXPECT_TRUE(page->bars()->isEnabled(QStringLiteral("tool_Pre")));
    // Calls the handler directly and does not pass through the bar, so the enabled state needs its
    // own check above.
    page->barPreview_ToolClick(QStringLiteral("tool_Pre"));
    // Reset before the first ASSERT that could leave the test early, so a failure there cannot
    // leave a hook pointing at a dead local.
    reports::outputHooks() = {};
    ASSERT_EQ(seen.reportNumbers.size(), 1);
    EXPECT_EQ(seen.pageMode, page->pageMode());
    // pageKind is a callable, and calling an empty one on the next line would throw.
    ASSERT_TRUE(bool(seen.pageKind));
    // The rule depends on the type of the unit work: for type 0 the text "17" gives 0, for other
    // types it gives 17.
    EXPECT_EQ(seen.pageKind(QStringLiteral("17")), w->Get_mlQDType() == 0 ? 0 : 17);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    w->close();
}

// Clicking rows of the index: a group row is refused, a cover row shows the cover band, and
// the drag modes check one tool at a time.
TEST_F(ReportsTabWindowTest, ClickingIndexRowsSwitchesTablesAndCovers)
{
    frmEdit* w = openUnitWork();
    w->resize(1200, 800);
    w->show();
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::ReportsTab);
    editor::ReportsTab* page = w->reportsPage();
    // A reference to the live index, so index.row() follows the clicks; the row at entry is copied
    // into shown for the comparison.
    const grid::GridModel& index = w->reportTab()->index;
    const int shown = index.row();
    int group = -1;
    for (int r = 1; r < index.rows(); ++r)
        if (reports::isOffered(index, r) && index.text(r, reports::IndexCol::Level) == QStringLiteral("0")) {
            group = r;
            break;
        }
    // A report list without group rows is accepted, and this part is then skipped.
    if (group > 0) {
        clickIndexRow(page, group);
        EXPECT_EQ(index.row(), shown);
    }
    const int cover = firstRow(index, QStringLiteral("FM"));
    ASSERT_GT(cover, 0);
    clickIndexRow(page, cover);
    EXPECT_EQ(index.row(), cover);
    EXPECT_EQ(page->pageMode(), QStringLiteral("FM"));
    EXPECT_TRUE(page->bars()->isBandVisible(QStringLiteral("band_FM")));
    EXPECT_FALSE(page->bars()->isBandVisible(QStringLiteral("band_Top")));
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    // The cover shows its shipped template filled: its lines are there and no key is left over.
    const grid::GridModel& coverGrid = page->coverGrid();
    // Without this, a nearly empty cover would pass the loop below with hardly a cell looked at.
    ASSERT_GT(coverGrid.rows(), 2);
    for (int r = 1; r < coverGrid.rows(); ++r)
        for (int c = 1; c <= 6 && c < coverGrid.cols(); ++c)
            EXPECT_FALSE(coverGrid.text(r, c).contains(QLatin1Char('&'))) << r << "," << c << ": "
                                                                          << coverGrid.text(r, c).toStdString();

    const int table = firstRow(index, QStringLiteral("FB"));
    if (table > 0) {
        clickIndexRow(page, table);
        EXPECT_EQ(page->pageMode(), QStringLiteral("QT"));
    }
    page->barPreview_ToolClick(QStringLiteral("tool_ACol"));
    EXPECT_EQ(page->dragMode(), QStringLiteral("A"));
    EXPECT_TRUE(page->bars()->isChecked(QStringLiteral("tool_ACol")));
    EXPECT_FALSE(page->bars()->isChecked(QStringLiteral("tool_CCol")));
    page->barPreview_ToolClick(QStringLiteral("tool_CCol"));
    EXPECT_EQ(page->dragMode(), QStringLiteral("C"));
    EXPECT_FALSE(page->bars()->isChecked(QStringLiteral("tool_ACol")));
    w->close();
}

// Entering twice leaves one copy of each font and size in the lists.
TEST_F(ReportsTabWindowTest, ASecondEntryKeepsOneCopyOfEachListEntry)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::ReportsTab);
    // Leaving for another tab makes the next setTab a real second entry.
    w->setTab(frmEdit::FeeTab);
    w->setTab(frmEdit::ReportsTab);
    editor::ReportsTab* page = w->reportsPage();
    // 34 is the number of sizes one entry supplies; appending without clearing first would show
    // 68.
    EXPECT_EQ(page->bars()->listCount(QStringLiteral("FM_FontSize")), 34);
    EXPECT_EQ(page->bars()->listCount(QStringLiteral("FM_Font")), w->reportTab()->fonts.size());
}

// A table of two heading levels shows them as two rows on screen: a caption both rows share once
// across them, the header as tall as its rows and the title view as tall as its header, so that
// no second heading line is cut off.
TEST_F(ReportsTabWindowTest, TwoHeadingLevelsShowAsTwoRowsOfCaptions)
{
    frmEdit* w = openUnitWork();
    w->resize(1200, 800);
    w->show();
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::ReportsTab);
    editor::ReportsTab* page = w->reportsPage();
    const grid::GridModel& index = w->reportTab()->index;
    bool found = false;
    for (int r = 1; r < index.rows() && !found; ++r) {
        // Group rows refuse the click and would leave the previous report on show, and covers have
        // no heading rows to measure, so both are passed over.
        if (!reports::isOffered(index, r) || index.text(r, reports::IndexCol::Level) == QStringLiteral("0")
            || index.text(r, reports::IndexCol::DataKind) == QStringLiteral("FM"))
            continue;
        clickIndexRow(page, r);
        // Ends the search with the matching report still on show; the checks below measure that
        // page.
        found = page->pageMode() == QStringLiteral("QT") && page->titleGrid().fixedRows() == 2;
    }
    ASSERT_TRUE(found);
    // Pending layout work has to run before heights are read.
    QApplication::processEvents();
    auto* header = qobject_cast<grid::GridHeaderView*>(page->titleView()->horizontalHeader());
    ASSERT_NE(header, nullptr);
    const std::vector<int> rows = header->rowHeights();
    ASSERT_EQ(rows.size(), 2u);
    const int line = header->fontMetrics().height();
    EXPECT_GE(rows[0], line);
    EXPECT_GE(rows[1], line);
    // The header is exactly the sum of its rows: two rows of 20 pixels make 40. The title view may
    // be taller, but not shorter.
    EXPECT_EQ(header->height(), rows[0] + rows[1]);
    EXPECT_GE(page->titleView()->height(), header->height());

    const grid::GridModel& title = page->titleGrid();
    bool spansBoth = false;
    for (const grid::HeadingCell& cell : grid::headingCells(title)) {
        // A cell spanning both rows must carry the same text in row 0 and row 1. At least one such
        // cell is required, or the comparison would never have run.
        if (cell.rowSpan == 2) {
            spansBoth = true;
            EXPECT_EQ(title.text(0, cell.col), title.text(1, cell.col));
        }
    }
    EXPECT_TRUE(spansBoth);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    w->close();
}

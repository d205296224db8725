// The preview's decisions without a screen: page tools, row heights, the printer's margins, the
// ruler, column drops, fitting and saving widths, and the page-setup dialog's rules.
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "print/layout/PageLayout.h"
#include "print/preview/ColumnWidths.h"
#include "print/preview/PreviewTools.h"
#include "print/preview/SetupRules.h"
#include "reports/PrintTable.h"
#include "reports/ReportList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>
#include <unistd.h>

using namespace print;

namespace {

// The first two flags go off on page 1 and the next two on the last page. The fifth goes off only
// when there is at most one page, so with 5 pages it stays on at both ends. The string is the
// number the page box shows.
TEST(PreviewToolsTest, PageToolsFollowTheShownPage)
{
    struct Case {
        int count, shown;
        PageTools want;
    };
    // With no pages at all the result equals that for a single page, and the box still reads 1,
    // not 0.
    const Case cases[] = {
        {0, 1, {false, false, false, false, false, QStringLiteral("1")}},
        {1, 1, {false, false, false, false, false, QStringLiteral("1")}},
        {5, 1, {false, false, true, true, true, QStringLiteral("1")}},
        {5, 3, {true, true, true, true, true, QStringLiteral("3")}},
        {5, 5, {true, true, false, false, true, QStringLiteral("5")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefreshPageTools(c.count, c.shown), c.want) << c.count << " " << c.shown;
}

// The box takes free text, so any input must end on a page between 1 and the page count. Text that
// is no number, and empty text, count as page 1.
TEST(PreviewToolsTest, APageBoxNumberOutOfRangeGoesToTheNearestPage)
{
    // Halves round to the even neighbour: 2.5 goes to page 2, 3.5 to page 4. A leading number is
    // enough, so "4页" gives 4. The value has to be clamped before it becomes an int, because 1e30
    // does not fit one and must still end on page 5.
    const std::pair<const char*, int> cases[] = {{"3", 3},  {"0", 1},     {"-4", 1},  {"99", 5},    {"2.5", 2},
                                                 {"3.5", 4}, {"abc", 1},  {"", 1},    {"4页", 4},   {"1e30", 5}};
    // The texts are UTF-8 because one of them holds a Chinese character, which fromLatin1 would
    // turn into other characters.
    for (const auto& [text, want] : cases)
        EXPECT_EQ(pageFromBox(QString::fromUtf8(text), 5), want) << text;
    // With a page count of 0 the upper limit would lie below the lower one. The lower limit wins,
    // so the result is 1.
    EXPECT_EQ(pageFromBox(QStringLiteral("7"), 0), 1);
}

TEST(PreviewToolsTest, GridLineToolsAndTheRowHeightRule)
{
    // The two functions must be inverses over all four settings, 0 to 3; otherwise a pressed tool
    // would set one kind of line and another tool would appear checked.
    for (int g = 0; g <= 3; ++g)
        EXPECT_EQ(gridLinesOfTool(gridLineTool(g)), g);
    EXPECT_FALSE(gridLinesOfTool(QStringLiteral("tool_Save")));
    struct Case {
        int base, grid, want;
    };
    // Settings 0 and 2 take 120 twips off a row height above 280; settings 1 and 3 leave it alone.
    // The limit is tested on the height before the cut, so 281 becomes 161 while 280 stays 280. It
    // is a threshold, not a minimum for the result.
    const Case cases[] = {{400, 0, 280}, {400, 2, 280}, {400, 3, 400}, {400, 1, 400},
                          {281, 0, 161}, {280, 0, 280}, {280, 2, 280}, {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(layoutRowHeight(c.base, c.grid), c.want) << c.base << " " << c.grid;
}

TEST(PreviewToolsTest, ZoomToolsAndWholePageZoom)
{
    // A percentage key carries its number in the name, so SF_50 and SF_150 need no table entry of
    // their own to be told apart by value.
    EXPECT_EQ(zoomOfTool(QStringLiteral("SF_50")), (Zoom{ZoomMode::Percent, 50}));
    EXPECT_EQ(zoomOfTool(QStringLiteral("SF_150")), (Zoom{ZoomMode::Percent, 150}));
    EXPECT_EQ(zoomOfTool(QStringLiteral("SF_W"))->mode, ZoomMode::WholePage);
    EXPECT_EQ(zoomOfTool(QStringLiteral("SF_T"))->mode, ZoomMode::TwoPages);
    EXPECT_EQ(zoomOfTool(QStringLiteral("SF_Y"))->mode, ZoomMode::PageWidth);
    EXPECT_EQ(zoomOfTool(QStringLiteral("SF_D"))->mode, ZoomMode::SeveralPages);
    // An unknown key yields no zoom, so callers must test the result before they reach into it.
    EXPECT_FALSE(zoomOfTool(QStringLiteral("SF_X")));
    // This ties the key list to the parser: a key added to kZoomTools that zoomOfTool does not
    // understand fails here.
    for (const QString& key : kZoomTools)
        EXPECT_TRUE(zoomOfTool(key)) << key.toStdString();
    // A page 1000 by 2000 in a view 1000 by 1000 (no gap): whole page at 50 %, page width at 100 %.
    EXPECT_DOUBLE_EQ(effectiveZoom({ZoomMode::WholePage, 100}, 1000, 1000, 1000, 2000, 0), 50);
    // Page width looks at the width alone: 1000 of view over 1000 of page is 100 %, although the
    // page is then twice as high as the view.
    EXPECT_DOUBLE_EQ(effectiveZoom({ZoomMode::PageWidth, 100}, 1000, 1000, 1000, 2000, 0), 100);
    // Two pages side by side are 2000 wide in a view of 1000, which gives 50 %. The height gives
    // the same 1000 / 2000, so both limits agree here.
    EXPECT_DOUBLE_EQ(effectiveZoom({ZoomMode::TwoPages, 100}, 1000, 1000, 1000, 2000, 0), 50);
    // A fixed percentage comes back as it is, whatever the sizes of the view and the page.
    EXPECT_DOUBLE_EQ(effectiveZoom({ZoomMode::Percent, 75}, 1000, 1000, 1000, 2000, 0), 75);
}

// The page settings are in millimetres, while the paper size passed in and the margins returned
// are in twips, at 56.7 twips to the millimetre.
TEST(PreviewToolsTest, PrinterMarginsCentreThePageOnWiderPaper)
{
    reports::PageSettings page;
    page.paperWidth = 210;
    page.paperHeight = 297;
    page.marginLeft = 25;
    page.marginRight = 20;
    page.marginTop = 15;
    page.marginBottom = 10;
    // The page's own paper: the margins as set.
    PrinterMargins same = printerMargins(page, 210 * 56.7, 297 * 56.7);
    // The products are floating-point numbers, so they are compared with a tiny tolerance and not
    // for equality.
    EXPECT_NEAR(same.left, 25 * 56.7, 1e-6);
    EXPECT_NEAR(same.right, 20 * 56.7, 1e-6);
    EXPECT_NEAR(same.bottom, 10 * 56.7, 1e-6);
    EXPECT_NEAR(same.top, 15 * 56.7, 1e-6);
    // A3-wide and taller paper: half the extra width on each side, the extra height at the foot.
    PrinterMargins wide = printerMargins(page, 297 * 56.7, 420 * 56.7);
    // The paper is 297 - 210 = 87 mm wider than the page, so 43.5 mm go to each side on top of the
    // page's own margin. Left and right still differ by the 5 mm between 25 and 20.
    EXPECT_NEAR(wide.left, 43.5 * 56.7 + 25 * 56.7, 1e-6);
    EXPECT_NEAR(wide.right, 43.5 * 56.7 + 20 * 56.7, 1e-6);
    // The whole 420 - 297 = 123 mm of extra height joins the 10 mm bottom margin, 133 mm or 7541.1
    // twips in all. The top margin stays, so printing starts at the same distance from the upper
    // edge.
    EXPECT_NEAR(wide.bottom, (420 - 297 + 10) * 56.7, 1e-6);
    EXPECT_NEAR(wide.top, 15 * 56.7, 1e-6);
    page.orientation = QStringLiteral("横向");
    EXPECT_TRUE(isLandscape(page));
    // The stored setting is the Chinese word, compared as such. Any spelling in another language
    // counts as portrait here.
    page.orientation = QStringLiteral("landscape");
    EXPECT_FALSE(isLandscape(page));
}

TEST(PreviewToolsTest, RulerHasAMarkerPerShownColumnAndTheRightEdge)
{
    reports::PageSettings page;
    page.paperWidth = 210;
    // The arguments are the margins in twips, the column widths, the zoom and whether to make
    // markers. At 50 % every position in the result is half its distance on the page.
    const RulerModel r = rulerModel(page, 1000, 800, {1000, 0, 2000, 1500}, 50, true);
    EXPECT_DOUBLE_EQ(r.width, 210 * 56.7 / 2);
    EXPECT_DOUBLE_EQ(r.leftMargin.width(), 500);
    // The right margin starts at the page width less the margin: (11907 - 800) / 2 = 5553.5.
    EXPECT_DOUBLE_EQ(r.rightMargin.left(), (210 * 56.7 - 800) / 2);
    ASSERT_EQ(r.labelX.size(), 50);
    // The first label stands one centimetre in, 567 twips, which is 283.5 at this zoom.
    EXPECT_DOUBLE_EQ(r.labelX[0], 567 / 2.0);
    ASSERT_EQ(r.markers.size(), 4);  // the hidden column has none
    // A marker's index is the 0-based column whose left edge it stands on, and the index equal to
    // the column count is the right edge. Hidden column 1 is skipped, so the indexes are 0, 2, 3
    // and 4. From the left margin of 1000 the edges lie at 1000, 2000, 4000 and 5500 twips, halved
    // by the zoom.
    EXPECT_EQ(r.markers[0].index, 0);
    EXPECT_DOUBLE_EQ(r.markers[0].x, 500);
    EXPECT_EQ(r.markers[1].index, 2);
    EXPECT_DOUBLE_EQ(r.markers[1].x, 1000);
    EXPECT_EQ(r.markers[2].index, 3);
    EXPECT_DOUBLE_EQ(r.markers[2].x, 2000);
    EXPECT_EQ(r.markers[3].index, 4);
    EXPECT_DOUBLE_EQ(r.markers[3].x, 2750);
    // A cover or a list: only the scale and the margins.
    EXPECT_TRUE(rulerModel(page, 1000, 800, {1000, 2000}, 100, false).markers.isEmpty());
    // Any number of columns: 60 columns give 61 markers.
    EXPECT_EQ(rulerModel(page, 0, 0, QList<int>(60, 100), 100, true).markers.size(), 61);
}

// The page is centred in the view: (10000 - 8000) / 2 = 1000. When the page, 15000 high, is taller
// than the view, the scroll bar's 225 come off the width first: (10000 - 225 - 8000) / 2 = 887.5.
TEST(PreviewToolsTest, RulerLeavesRoomForTheScrollBarOnATallPage)
{
    EXPECT_DOUBLE_EQ(rulerLeft(10000, 20000, 8000, 15000, 225), 1000);
    EXPECT_DOUBLE_EQ(rulerLeft(10000, 10000, 8000, 15000, 225), 887.5);
}

// In mode C the two shown columns beside the marker share their total: one gains what the other
// loses. In mode A only the shown column left of the marker changes, so the table's total changes.
// At the right edge both modes resize the last shown column.
TEST(PreviewToolsTest, DropsInBothModes)
{
    const QList<int> w = {1000, 2000, 1500};
    struct Case {
        const char* what;
        QList<int> widths;
        int marker;
        double delta;  // ruler twips
        double zoom;
        const char* mode;
        QList<int> want;
    };
    // A dragged column stops at 100 twips. In mode C the neighbour then takes the rest of the
    // shared total: 1000 + 2000 with a drag of 2500 gives 2900 and 100. The distance is divided by
    // the zoom first, so 150 at 50 % counts as 300. A hidden column keeps its 0, and the drag acts
    // on the nearest shown column instead.
    const Case cases[] = {
        {"C right within", w, 1, 300, 100, "C", {1300, 1700, 1500}},
        {"C right past the column", w, 1, 2500, 100, "C", {2900, 100, 1500}},
        {"C left past the column", w, 1, -1200, 100, "C", {100, 2900, 1500}},
        {"C left within", w, 1, -400, 100, "C", {600, 2400, 1500}},
        {"A right", w, 1, 300, 100, "A", {1300, 2000, 1500}},
        {"A left below zero", w, 1, -1200, 100, "A", {100, 2000, 1500}},
        {"C right edge", w, 3, 200, 100, "C", {1000, 2000, 1700}},
        {"A right edge", w, 3, 200, 100, "A", {1000, 2000, 1700}},
        {"C right edge narrows", w, 3, -500, 100, "C", {1000, 2000, 1000}},
        {"zoom 50 doubles", w, 1, 150, 50, "C", {1300, 1700, 1500}},
        {"zoom 75 halves to even", {1000, 1000}, 1, 0.375, 75, "C", {1000, 1000}},
        {"hidden column between", {1000, 0, 2000}, 2, 300, 100, "C", {1300, 0, 1700}},
        {"hidden column between, left", {1000, 0, 2000}, 2, -300, 100, "C", {700, 0, 2300}},
        {"hidden last column", {1000, 2000, 0}, 3, 200, 100, "C", {1000, 2200, 0}},
        {"hidden first columns, C left", {0, 1000}, 1, -300, 100, "C", {0, 1300}},
        {"hidden first columns, A", {0, 1000}, 1, 300, 100, "A", {0, 1000}},
    };
    for (const Case& c : cases) {
        const DropResult r = dropMarker(c.widths, c.marker, c.delta, c.zoom, QString::fromLatin1(c.mode));
        EXPECT_EQ(r.widths, c.want) << c.what;
        // Every marker but the left edge asks for a new layout, even where the widths come out
        // unchanged, as in the last row of the table.
        EXPECT_TRUE(r.relayout) << c.what;
    }
    // Halves go to the even neighbour: 1000 + 0.5 stays 1000, 1001 + 0.5 goes to 1002.
    EXPECT_EQ(dropMarker({1001, 1000}, 1, 0.5, 100, QStringLiteral("A")).widths, (QList<int>{1002, 1000}));
    EXPECT_EQ(dropMarker({1000, 1000}, 1, 0.5, 100, QStringLiteral("A")).widths, (QList<int>{1000, 1000}));
    // The table's left edge changes nothing and lays nothing out again.
    const DropResult edge = dropMarker(w, 0, 500, 100, QStringLiteral("C"));
    EXPECT_EQ(edge.widths, w);
    EXPECT_FALSE(edge.relayout);
}

// Builds the smallest print data the fitting and saving code can use: the head rows, one empty
// body row at PrintRow::Metadata and the column numbers in row 10. A width of 0 makes a hidden
// column.
grid::GridModel printData(const QList<int>& widths)
{
    grid::GridModel g;
    g.setRows(reports::PrintRow::Metadata + 1);
    g.setCols(int(widths.size()));
    for (int c = 0; c < widths.size(); ++c) {
        g.setColWidth(c, widths[c]);
        g.setText(10, c, QString::number(c + 1));
    }
    return g;
}

TEST(PreviewToolsTest, FittingKeepsProportionsAndHiddenColumns)
{
    reports::PrintSettings page;
    page.page.paperWidth = 210;
    page.page.marginLeft = 25;
    page.page.marginRight = 20;
    // The fixed measurer gives characters a set width, so the results do not depend on the fonts
    // installed on the machine.
    const FixedMeasurer measurer;
    grid::GridModel g = printData({1000, 0, 2000, 1500, 777});
    ASSERT_TRUE(AutoFitColumns(g, page, measurer));
    const QList<int> w = columnWidths(g);
    EXPECT_EQ(w[1], 0);
    // The target is 210 - 25 - 20 = 165 mm, or 9355.5 twips. Widths are whole twips, so rounding
    // may shift the sum by up to about one twip per column.
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0), 9355.5, w.size());
    EXPECT_NEAR(double(w[2]) / w[0], 2.0, 0.002);
    // All widths 0: nothing changes and nothing fails.
    grid::GridModel hidden = printData({0, 0, 0});
    EXPECT_FALSE(AutoFitColumns(hidden, page, measurer));
    EXPECT_EQ(columnWidths(hidden), (QList<int>{0, 0, 0}));
    // A grid without columns takes the same way out as one whose columns are all hidden, since
    // there is no total to scale from.
    grid::GridModel none;
    EXPECT_FALSE(AutoFitColumns(none, page, measurer));
}

// Fitted to the page, a column too narrow for its widest figure in the body font gets the width
// the figure takes (with the cell's spacing), from the column whose text wraps; the other figure
// column keeps what it needs. 9-point characters are 180 twips wide with the fixed measurer.
TEST(PreviewToolsTest, FittingGivesEveryFigureItsLine)
{
    reports::PrintSettings settings;
    settings.page.paperWidth = 210;
    settings.page.marginLeft = 25;
    settings.page.marginRight = 20;
    settings.page.bodyFont = QStringLiteral("宋体");
    settings.page.bodySize = 9;
    grid::GridModel g = printData({6000, 1000, 1000});
    // printData leaves room for one body row; the second row of figures needs one more.
    g.setRows(reports::PrintRow::Metadata + 2);
    const QStringList rows[] = {{QStringLiteral("人工挖一般土方 普通土"), QStringLiteral("12345678.90"), QStringLiteral("1.00")},
                                {QStringLiteral("小计"), QStringLiteral("3613.75"), QStringLiteral("12.5")}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            g.setText(reports::PrintRow::Metadata + r, c, rows[r][c]);
    ASSERT_TRUE(AutoFitColumns(g, settings, FixedMeasurer()));
    const QList<int> w = columnWidths(g);
    // "12345678.90" has 11 characters. Scaled in proportion, its column would get 1000 / 8000 of
    // 9355.5, about 1169 twips, which is less than the 1980 the characters alone need.
    const double figure = 11 * 180 + 2 * kCellSpacing;
    EXPECT_GE(w[1], figure);
    EXPECT_GE(w[2], 4 * 180 + 2 * kCellSpacing);
    EXPECT_LT(w[0], 7017);  // in proportion it would have had 6000 / 8000 of the page
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0), 9355.5, w.size());
    // Laid out so, the figure stands on one line.
    LayoutInputs in;
    in.settings = settings;
    in.settings.page.headingFont = QStringLiteral("宋体");
    in.settings.page.headingSize = 9;
    // With wrapping on, a column that is too narrow would split the figure over several lines, so
    // the single line counted below shows that the width is enough.
    in.settings.table.wordWrap = true;
    // The layout is given a pointer to the grid, so g has to stay alive until the pages are made.
    in.reports = {{1, &g}};
    const PageSet set = layoutReports(in, FixedMeasurer());
    ASSERT_FALSE(set.pages.empty());
    const PageText* cell = set.pages.at(0).cellAt(1, 0, 1);
    ASSERT_NE(cell, nullptr);
    // The text has the box width less the cell spacing on both sides, the same allowance that the
    // fitting adds.
    EXPECT_EQ(FixedMeasurer().wrappedLines(cell->font, cell->text, cell->box.width() - 2 * kCellSpacing), 1);
}

// Each test gets a fresh temporary program folder. Every width in the lists starts as 33, so a row
// that saving should leave alone can be told from one that was written.
class SaveWidthsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString listPath(int kind) { return reports::reportListPath(dir.path(), kind); }
    // List row r describes column r - 1 of the table, with row 0 as the heading. The folder has to
    // be made first because the temporary directory starts empty.
    void writeList(int kind)
    {
        grid::GridModel list;
        list.setRows(6);
        list.setCols(13);
        for (int r = 1; r < 6; ++r)
            list.setText(r, reports::DefinitionCol::Width, QStringLiteral("33"));
        QDir().mkpath(QFileInfo(listPath(kind)).absolutePath());
        ASSERT_TRUE(grid::GridFile::save(list, listPath(kind)));
    }
    // Uses EXPECT and not ASSERT because a fatal assertion can only stand in a function that
    // returns void.
    QString widthIn(int kind, int row)
    {
        grid::GridModel list;
        EXPECT_TRUE(grid::GridFile::load(listPath(kind), list));
        return list.text(row, reports::DefinitionCol::Width);
    }
};

TEST_F(SaveWidthsTest, ShownWidthsGoIntoTheListOfTheBillEdition)
{
    for (const int kind : {0, 1, 2})
        writeList(kind);
    const grid::GridModel g = printData({1417, 0, 567});
    for (const int kind : {0, 1, 2}) {
        // An empty string means success; otherwise the text is the message for the user. Widths go
        // from twips to millimetres with at most two decimals: 1417 / 56.7 gives 24.99, and 567 /
        // 56.7 gives 10 without trailing zeros.
        EXPECT_EQ(SaveColumnWidths(dir.path(), kind, g), QString());
        EXPECT_EQ(widthIn(kind, 1), QStringLiteral("24.99"));
        EXPECT_EQ(widthIn(kind, 2), QStringLiteral("33"));  // hidden: the list's width stays
        EXPECT_EQ(widthIn(kind, 3), QStringLiteral("10"));
    }
    EXPECT_TRUE(listPath(0).endsWith(QStringLiteral("QDBFn")));
    EXPECT_TRUE(listPath(1).endsWith(QStringLiteral("QDBFn1")));
    EXPECT_TRUE(listPath(2).endsWith(QStringLiteral("QDBFn2")));
}

TEST_F(SaveWidthsTest, AnUnwritableListIsNamedAndStaysAsItWas)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop the superuser";
    writeList(1);
    const QByteArray before = [&] {
        QFile f(listPath(1));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const QString folder = QFileInfo(listPath(1)).absolutePath();
    // Without write permission on the folder no file can be created or replaced in it, although
    // the list file itself keeps its own permissions.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString message = SaveColumnWidths(dir.path(), 1, printData({1417}));
    // Permissions come back before anything is checked, so a failed assertion cannot leave a
    // folder that the temporary directory is unable to remove.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(listPath(1)))) << message.toStdString();
    QFile f(listPath(1));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // The list must be the only file left: a failed save may not leave a half-written companion
    // beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    // A missing list is named too.
    EXPECT_TRUE(SaveColumnWidths(dir.path(), 2, printData({1417})).contains(QStringLiteral("QDBFn2")));
}

// The string starts with a separator, so entry 0 is empty and belongs to the first group heading.
// Dialog rows count from 1, which makes row n entry n - 1: row 3 is the height in v[2], row 4 the
// width in v[3].
QStringList pageValues()
{
    return valuesOf(QStringLiteral("\rA4\r297\r210\r竖向\r否\r\r20\r20\r25\r20\r\r宋体\r18\r宋体\r10\r宋体\r10"));
}

TEST(SetupRulesTest, PaperTypesAndOrientation)
{
    QStringList v = pageValues();
    // Turning to landscape swaps height and width, 297 by 210 to 210 by 297, and also switches the
    // flip in row 6 on.
    choosePageValue(v, 5, QStringLiteral("横向"));
    EXPECT_EQ(v[2], QStringLiteral("210"));
    EXPECT_EQ(v[3], QStringLiteral("297"));
    EXPECT_EQ(v[5], QStringLiteral("是"));
    // B5 in landscape: 182 by 257, the flip untouched.
    v[5] = QStringLiteral("否");
    choosePageValue(v, 2, QStringLiteral("B5"));
    EXPECT_EQ(v[2], QStringLiteral("182"));
    EXPECT_EQ(v[3], QStringLiteral("257"));
    EXPECT_EQ(v[5], QStringLiteral("否"));
    // Turning back swaps the two numbers again, so B5 ends as 257 high and 182 wide.
    choosePageValue(v, 5, QStringLiteral("竖向"));
    EXPECT_EQ(v[2], QStringLiteral("257"));
    EXPECT_EQ(v[3], QStringLiteral("182"));
    EXPECT_EQ(v[5], QStringLiteral("否"));
    choosePageValue(v, 2, QStringLiteral("16开"));
    EXPECT_EQ(v[2], QStringLiteral("260"));
    EXPECT_EQ(v[3], QStringLiteral("184"));
    // "其他" gives 297 by 210 and unlocks height and width; another paper locks them again.
    EXPECT_EQ(rowEditor(SettingsTab::Page, 3, v, {}).kind, EditorKind::Locked);
    choosePageValue(v, 2, QStringLiteral("其他"));
    EXPECT_EQ(v[2], QStringLiteral("297"));
    EXPECT_EQ(v[3], QStringLiteral("210"));
    EXPECT_EQ(rowEditor(SettingsTab::Page, 3, v, {}).kind, EditorKind::Text);
    EXPECT_EQ(rowEditor(SettingsTab::Page, 4, v, {}).kind, EditorKind::Text);
    // The locks follow the paper type stored in the values, so picking a named paper is enough to
    // close the rows again.
    choosePageValue(v, 2, QStringLiteral("A4"));
    EXPECT_EQ(rowEditor(SettingsTab::Page, 4, v, {}).kind, EditorKind::Locked);
}

TEST(SetupRulesTest, RowLocksAndLists)
{
    QStringList v = pageValues();
    EXPECT_EQ(rowEditor(SettingsTab::Page, 1, v, {}).kind, EditorKind::Locked);   // a group row
    EXPECT_EQ(rowEditor(SettingsTab::Page, 6, v, {}).kind, EditorKind::Locked);   // flip in portrait
    // Only the value is changed here, not through choosePageValue: the editor kind is worked out
    // from the current values at each call.
    v[4] = QStringLiteral("横向");
    EXPECT_EQ(rowEditor(SettingsTab::Page, 6, v, {}).kind, EditorKind::List);
    EXPECT_EQ(rowEditor(SettingsTab::Page, 14, v, {}).list.first(), QStringLiteral("16"));
    EXPECT_EQ(rowEditor(SettingsTab::Page, 18, v, {}).list.last(), QStringLiteral("12"));
    // Fonts: the installed families with the stored name always offered; none installed, typed.
    const RowEditor fonts = rowEditor(SettingsTab::Page, 13, v, {QStringLiteral("Noto Serif CJK SC")});
    // The stored font is not among the installed ones, yet it stands first, so opening the list
    // does not lose the user's setting.
    EXPECT_EQ(fonts.list, (QStringList{QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC")}));
    EXPECT_EQ(rowEditor(SettingsTab::Page, 13, v, {}).kind, EditorKind::Text);
    QStringList t = valuesOf(QStringLiteral("\r3\r1\r标准\r400\r\r是\r是\r否\r1\r\r是\r否\r是\r\r否\r无\r是"));
    // Row 17 holds the picture and depends on row 16, entry 15 of the values. While that says "否"
    // the picture cannot be chosen.
    EXPECT_EQ(rowEditor(SettingsTab::Table, 17, t, {}).kind, EditorKind::Locked);
    t[15] = QStringLiteral("是");
    EXPECT_EQ(rowEditor(SettingsTab::Table, 17, t, {}).kind, EditorKind::Picture);
    EXPECT_EQ(rowEditor(SettingsTab::Table, 4, t, {}).list.size(), 4);
    EXPECT_EQ(rowEditor(SettingsTab::Table, 2, t, {}).list.size(), 15);
    EXPECT_EQ(rowEditor(SettingsTab::Table, 15, t, {}).kind, EditorKind::Locked);
    EXPECT_EQ(settingRows(SettingsTab::Table).size(), 18);
    EXPECT_EQ(settingRows(SettingsTab::Page).size(), 18);
}

TEST(SetupRulesTest, NumberRowsRefuseNonNumbers)
{
    for (const int row : {3, 4, 8, 9, 10, 11})
        EXPECT_TRUE(isNumberRow(SettingsTab::Page, row)) << row;
    EXPECT_FALSE(isNumberRow(SettingsTab::Page, 13));
    EXPECT_TRUE(isNumberRow(SettingsTab::Table, 5));
    EXPECT_TRUE(isNumberRow(SettingsTab::Table, 10));
    EXPECT_FALSE(isNumberRow(SettingsTab::Table, 17));
    // Spaces around the number, a sign and a bare leading point are accepted. The check is about
    // form alone, so a negative number passes.
    for (const char* ok : {"20", " 12.5 ", "0", "-3", ".5"})
        EXPECT_FALSE(refusedNumber(QString::fromLatin1(ok))) << ok;
    // The rule is stricter than the page box's: a trailing unit, a decimal comma and an exponent
    // are all refused, and so is an empty text.
    for (const char* bad : {"abc", "12mm", "", "1,5", "1e3"})
        EXPECT_EQ(refusedNumber(QString::fromLatin1(bad)), kNotANumber) << bad;
}

TEST(SetupRulesTest, PictureChooserAndSettingFiles)
{
    for (const char* ext : {"*.bmp", "*.ico", "*.gif", "*.jpg", "*.png"})
        EXPECT_TRUE(kPictureFilter.contains(QString::fromLatin1(ext))) << ext;
    EXPECT_EQ(pictureValue(QString()), QStringLiteral("无"));
    EXPECT_EQ(pictureValue(QStringLiteral("/a/b.png")), QStringLiteral("/a/b.png"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UserSetT"));
    grid::GridModel other;
    other.setRows(3);
    other.setCols(3);
    other.setText(2, 0, QStringLiteral("kept"));
    ASSERT_TRUE(grid::GridFile::save(other, path));
    // Writing one cell must load and keep the rest of the file, and the carriage return inside the
    // value must survive the round trip, because it separates the entries of a settings string.
    EXPECT_EQ(saveSettingString(path, 1, 2, QStringLiteral("a\rb")), QString());
    EXPECT_EQ(loadSettingString(path, 1, 2), QStringLiteral("a\rb"));
    grid::GridModel back;
    ASSERT_TRUE(grid::GridFile::load(path, back));
    EXPECT_EQ(back.text(2, 0), QStringLiteral("kept"));
    // A missing file gives no value at all, which callers can tell from a setting stored as an
    // empty string.
    EXPECT_FALSE(loadSettingString(dir.filePath(QStringLiteral("none")), 1, 1));
}

}  // namespace

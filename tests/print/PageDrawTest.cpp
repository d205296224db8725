// Pages drawn when they are asked for: every page of a few fixture reports, written out as data
// (texts, fonts, boxes, lines, cells), must equal what the layout produced when it kept every page
// (tests/print/page-dump.txt, written by that layout); a page drawn twice is the same page, and
// what a page says without drawing it agrees with the drawn page.
#include "PrintTestSupport.h"
#include "platform/grid/GridModel.h"
#include "print/layout/PageLayout.h"
#include "print/layout/PagePainter.h"
#include "reports/PrintTable.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace print;

namespace {

// table() addresses columns up to 7 by number, so fewer than 8 would not do.
constexpr int kCols = 8;

// Builds a report whose content depends only on the two arguments. The first PrintRow::Metadata
// rows are fixed and hold the title, headings and marks per column; the body follows them. Special
// body rows recur with periods 9, 11, 13 and 17, so they fall at different places on the pages.
// The texts end up in the dump, so changing one here breaks the comparison with page-dump.txt.
grid::GridModel table(int bodyRows, int headingRows)
{
    grid::GridModel g;
    g.setRows(reports::PrintRow::Metadata + bodyRows);
    g.setCols(kCols);
    g.setFixedRows(reports::PrintRow::Metadata);
    g.setText(0, 0, QStringLiteral("分部分项工程量清单与计价表"));
    g.setText(0, 1, QString::number(headingRows));
    g.setText(0, 2, QStringLiteral("DW"));
    for (int c = 0; c < kCols; ++c) {
        // Widths grow from 700 to 1750, so no two columns are alike and a mixed-up column shows in
        // the dumped boxes.
        g.setColWidth(c, 700 + 150 * c);
        // Columns 5 to 7 share one upper heading over three different lower ones, while columns 0
        // to 4 repeat their text in both rows. The heading thus has equal neighbours both across
        // and down.
        g.setText(reports::PrintRow::Header1, c, c >= 5 ? QStringLiteral("金额(元)") : QStringLiteral("列%1").arg(c));
        g.setText(reports::PrintRow::Header2, c, c >= 5 ? QStringLiteral("金额%1").arg(c) : QStringLiteral("列%1").arg(c));
    }
    g.setText(reports::PrintRow::Merge, 1, QStringLiteral("1"));
    // Column 7 holds "0" in two rows of three, so this mark has zeros to act on.
    g.setText(reports::PrintRow::BlankZero, 7, QStringLiteral("1"));
    g.setText(reports::PrintRow::Alignment, 6, QStringLiteral("7"));
    g.setText(reports::PrintRow::Alignment, 3, QStringLiteral("4"));
    for (int r = 0; r < bodyRows; ++r) {
        const int row = reports::PrintRow::Metadata + r;
        g.setText(row, 0, QString::number(r + 1));
        // Runs of one code that the merge column joins, some across a page break.
        g.setText(row, 1, r % 9 == 4 ? QString() : QStringLiteral("01010%1").arg(r / 7));
        // Rows 3, 14, 25 and so on get a long text in a column only 1000 wide, which gives word
        // wrap something to break.
        g.setText(row, 2, r % 11 == 3 ? QStringLiteral("挖基坑土方 土壤类别：三类土 挖土深度：2m以内 弃土运距：5km 场内运输")
                                      : QStringLiteral("平整场地%1").arg(r));
        g.setText(row, 3, r % 2 ? QString(QChar(kSquareSign)) : QString(QChar(kCubeSign)));
        g.setText(row, 4, QString::number(r * 1.25, 'f', 2));
        g.setText(row, 5, QString::number(12.5 + r, 'f', 2));
        // The product of columns 4 and 5: r = 2 gives 2.50, 14.50 and 36.25.
        g.setText(row, 6, QString::number((12.5 + r) * r * 1.25, 'f', 2));
        g.setText(row, 7, r % 3 ? QStringLiteral("0") : QStringLiteral("3.50"));
        if (r % 13 == 6)
            g.setRowData(row, reports::kStressedRow);
        // Comes last because it overwrites the code already put in column 1. Rows 8, 25, 42 and so
        // on qualify; within the 95 rows used at most, none of them is also a stressed row.
        if (r % 17 == 8) {
            g.setRowData(row, reports::kFullWidthRow);
            g.setText(row, 1, QStringLiteral("本分部小计：一段横跨整行的说明文字"));
        }
    }
    return g;
}

struct Case {
    const char* name;
    QString printKind;
    int pageKind;
    bool subtotals, wrap, footer;
};

// 17 significant digits tell any two different doubles apart, so even a difference in the last bit
// of a position changes the dump.
QString number(double v)
{
    return QString::number(v, 'g', 17);
}

// Every page of the set as lines of text.
QString dump(const PageSet& set)
{
    QString out;
    QTextStream s(&out);
    s << "pages " << set.pages.size() << '\n';
    for (size_t i = 0; i < set.pages.size(); ++i) {
        // Drawn once and held in p, as the loops below all read from the same page.
        const Page p = set.pages.draw(i);
        s << "page " << i << " reports";
        for (const int r : p.reports)
            s << ' ' << r;
        s << " in " << p.pageInReport << " of " << p.reportPageCount << '\n';
        for (const PageText& t : p.texts)
            s << "T [" << t.text << "] " << t.font.family << ' ' << number(t.font.size) << ' ' << t.font.bold
              << t.font.italic << t.font.underline << ' ' << number(t.box.x()) << ' ' << number(t.box.y()) << ' '
              << number(t.box.width()) << ' ' << number(t.box.height()) << ' ' << int(t.align) << int(t.valign)
              << t.wrap << '\n';
        for (const PageLine& l : p.lines)
            s << "L " << number(l.line.x1()) << ' ' << number(l.line.y1()) << ' ' << number(l.line.x2()) << ' '
              << number(l.line.y2()) << ' ' << number(l.pen) << '\n';
        // cells and cellText run in parallel: the text of cell c is cellText[c].
        for (size_t c = 0; c < p.cells.size(); ++c)
            s << "C " << p.cells[c].report << ' ' << p.cells[c].row << ' ' << p.cells[c].col << ' '
              << p.cells[c].rowSpan << ' ' << p.cells[c].colSpan << ' ' << p.cellText[c] << '\n';
    }
    return out;
}

// Lays the same three tables out under four combinations of settings and joins the dumps, each
// under a line naming its case. The order of cases and tables is part of the expected text.
QString dumpAll()
{
    const Case cases[] = {
        {"continuous, subtotals, wrapped", QStringLiteral("L"), 3, true, true, true},
        {"continuous, running texts", QStringLiteral("L"), 0, false, false, true},
        {"each report on new pages, kind 17", QStringLiteral("D"), 17, true, false, false},
        {"each report on new pages, wrapped", QStringLiteral("D"), 0, false, true, false},
    };
    // LayoutInputs takes pointers to these tables, so they are declared outside the loop and
    // outlive each layout and its dump.
    const grid::GridModel first = table(95, 2), second = table(40, 1), third = table(3, 2);
    QString out;
    for (const Case& c : cases) {
        LayoutInputs in;
        in.settings = printtest::a4Settings();
        in.settings.table.pageSubtotals = c.subtotals;
        in.settings.table.wordWrap = c.wrap;
        in.settings.table.showFooter = c.footer;
        in.printKind = c.printKind;
        in.pageKind = c.pageKind;
        in.minRowHeight = 400;
        in.work.projectName = QStringLiteral("某住宅楼");
        in.work.singleWorksName = QStringLiteral("一号楼");
        in.work.unitWorkName = QStringLiteral("土建");
        in.work.bidder = QStringLiteral("某建筑公司");
        // The numbers 4, 7 and 9 differ from the positions 0, 1 and 2, so confusing the two would
        // show in the dump.
        in.reports = {{4, &first}, {7, &second}, {9, &third}};
        out += QStringLiteral("case ") + QString::fromLatin1(c.name) + QLatin1Char('\n');
        // FixedMeasurer keeps the installed fonts out of the result; with real font metrics the
        // recorded text would hold only on a machine with the same fonts.
        out += dump(layoutReports(in, FixedMeasurer()));
    }
    return out;
}

QString expectedPath()
{
    // With MOFAN_SOURCE_DIR unset the path starts at /tests, and the test stops at opening the
    // file with that path in its message.
    return QString::fromLocal8Bit(qgetenv("MOFAN_SOURCE_DIR")) + QStringLiteral("/tests/print/page-dump.txt");
}

}  // namespace

TEST(PageDraw, PagesDrawnWhenAskedEqualThePagesTheLayoutKept)
{
    const QString now = dumpAll();
    QFile file(expectedPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << expectedPath().toStdString();
    const QString expected = QString::fromUtf8(file.readAll());
    ASSERT_GT(expected.size(), 1000);
    const QStringList a = now.split(QLatin1Char('\n')), b = expected.split(QLatin1Char('\n'));
    // Stops at the first line that differs, so the message shows that line and not two whole
    // dumps. The loop covers only the shorter list; the size check after it catches lines missing
    // or added at the end.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i].toStdString(), b[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(a.size(), b.size());
}

// Gets each page by draw() on the set, by indexing the set and by draw() on a copy of the set, and
// compares the three before painting one page from both sets.
TEST(PageDraw, APageDrawnTwiceIsTheSameAndItsSummaryAgrees)
{
    const grid::GridModel g = table(95, 2);
    LayoutInputs in;
    in.settings = printtest::a4Settings();
    in.settings.table.pageSubtotals = true;
    in.pageKind = 3;
    in.printKind = QStringLiteral("L");
    in.minRowHeight = 400;
    in.reports = {{1, &g}, {2, &g}};
    const PageSet set = layoutReports(in, FixedMeasurer());
    // Also makes sure that page index 2, painted below, exists.
    ASSERT_GE(set.pages.size(), 4u);
    PageSet copy = set;
    for (size_t i = 0; i < set.pages.size(); ++i) {
        const Page once = set.pages.draw(i), kept = set.pages[i], again = copy.pages.draw(i);
        ASSERT_EQ(once.texts.size(), again.texts.size());
        for (size_t k = 0; k < once.texts.size(); ++k) {
            EXPECT_EQ(once.texts[k].text, kept.texts[k].text);
            EXPECT_EQ(once.texts[k].box, again.texts[k].box);
        }
        EXPECT_EQ(once.lines.size(), kept.lines.size());
        EXPECT_EQ(set.pages.info(i).reports, once.reports);
        EXPECT_EQ(set.pages.info(i).pageInReport, once.pageInReport);
        EXPECT_EQ(set.pages.info(i).reportPageCount, once.reportPageCount);
    }
    // The same page painted from the set and from the copy gives the same pixels.
    QImage a(600, 850, QImage::Format_RGB32), b(600, 850, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so without the fill neither the comparison nor the ink
    // count would mean anything.
    a.fill(Qt::white);
    b.fill(Qt::white);
    {
        // The inner scope ends both painters before the images are compared.
        QPainter pa(&a), pb(&b);
        // The page width divided by the 600 pixels of the image gives the page units per pixel, so
        // the page fills the width.
        paintPage(pa, set, 2, set.geometry.width / 600);
        paintPage(pb, copy, 2, set.geometry.width / 600);
    }
    EXPECT_EQ(a, b);
    int inked = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            inked += a.pixel(x, y) != qRgb(255, 255, 255);
    // Two blank images would be equal too; the count of pixels that are not white proves that
    // something was painted.
    EXPECT_GT(inked, 1000);
}

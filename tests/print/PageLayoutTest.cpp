// The page-layout engine read as data: every test lays out print data with the fixed measurer, so
// page breaks and positions are exact.
#include "PrintTestSupport.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/system/FontFamilies.h"
#include "print/layout/PageLayout.h"
#include "print/layout/PagePainter.h"
#include "print/layout/ReportData.h"
#include "reports/PreviewInputs.h"
#include "reports/PrintTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace print;

namespace {

// Each column is 1000 twips wide in Data, so the table is 8000 wide and a text running from column
// 1 to the last column measures (kCols - 1) × 1000 = 7000. Header lists such as level1 and level2
// must hold this many entries, since they are indexed up to kCols.
constexpr int kCols = 8;
// A4 with 20 mm margins, body 宋体 10 (one line 300 twips, a row 400 with its spacing): a page's
// page ends 300 twips above the paper's foot and its body begins 1200 twips under the top margin:
// 32 rows of 400 fit under one heading row, 31 and a subtotal row with page subtotals.
constexpr int kRowsPerPage = 32;

// A print table as the layout engine reads it: title, number of heading rows and level word in row
// 0, the captions in Header1 and Header2, the body from row Metadata on. Tests change single cells
// through set and flag or work on g directly. The layout inputs hold a pointer to g, so a Data has
// to outlive the layout call it is passed to.
struct Data {
    grid::GridModel g;
    explicit Data(int bodyRows, int headingRows = 1, const QString& level = QStringLiteral("DW"))
    {
        g.setRows(reports::PrintRow::Metadata + bodyRows);
        g.setCols(kCols);
        g.setFixedRows(reports::PrintRow::Metadata);
        g.setText(0, 0, QStringLiteral("分部分项工程量清单与计价表"));
        g.setText(0, 1, QString::number(headingRows));
        g.setText(0, 2, level);
        // Both heading rows get the same caption. With two heading levels, equal texts one above
        // the other become one box over both rows, so a test that wants a group has to write
        // different texts into Header2.
        for (int c = 0; c < kCols; ++c) {
            g.setColWidth(c, 1000);
            g.setText(reports::PrintRow::Header1, c, QStringLiteral("列%1").arg(c));
            g.setText(reports::PrintRow::Header2, c, QStringLiteral("列%1").arg(c));
        }
        // Body cells read r * 10 + c + 1: row 0 holds 1 to 8, row 1 holds 11 to 18. No two are
        // equal, so no run of equal texts arises by chance, and a cell can be told by its number:
        // row 1, column 6 is 17.
        for (int r = 0; r < bodyRows; ++r)
            for (int c = 0; c < kCols; ++c)
                g.setText(reports::PrintRow::Metadata + r, c, QStringLiteral("%1").arg(r * 10 + c + 1));
    }
    // Here the row counts from 0 at the first body row, which is also how PageCell::row and cellAt
    // count. flag below takes a row of the metadata block itself, such as PrintRow::Merge, without
    // the offset.
    void set(int bodyRow, int col, const QString& t) { g.setText(reports::PrintRow::Metadata + bodyRow, col, t); }
    void flag(int metaRow, int col) { g.setText(metaRow, col, QStringLiteral("1")); }
};

// Holds the inputs between calls: a test changes run.in and calls run again, and the change stays
// in force for the later calls. Only the list of reports is rebuilt on each call.
struct Layouter {
    LayoutInputs in;
    FixedMeasurer m;
    Layouter()
    {
        in.settings = printtest::a4Settings();
        in.printKind = QStringLiteral("L");
        // Equal to what a one-line row needs, 300 for the line and 100 for its spacing, so every
        // short row is 400 high and positions can be worked out by hand.
        in.minRowHeight = 400;
        in.work.projectName = QStringLiteral("某住宅楼");
        in.work.singleWorksName = QStringLiteral("一号楼");
        in.work.unitWorkName = QStringLiteral("土建");
    }
    // Numbers the reports 1, 2, 3 in the order given. A null Data becomes a report without data. A
    // test that needs other report numbers or another measurer fills in.reports itself and calls
    // layoutReports.
    PageSet operator()(std::initializer_list<const Data*> reports)
    {
        in.reports.clear();
        int n = 1;
        for (const Data* d : reports)
            in.reports.append({n++, d ? &d->g : nullptr});
        return layoutReports(in, m);
    }
};

// Counts through column 0 and adds the row spans, so a cell merged over several rows counts as
// that many. Subtotal rows carry a negative row and are left out. The report is its place among
// those laid out, from 1.
int bodyRowsOn(const Page& p, int report = 1)
{
    int n = 0;
    for (const PageCell& c : p.cells)
        if (c.report == report && c.col == 0 && c.row >= 0)
            n += c.rowSpan;
    return n;
}

// Finds the first text that equals the whole string; a part of a text does not match. The result
// points into the page, so the page must be kept in a variable when the pointer is used after the
// statement that found it.
const PageText* textOn(const Page& p, const QString& text)
{
    for (const PageText& t : p.texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

}  // namespace

// 70 rows split as 32 + 32 + 6. The page text carries the total, 3, on page 2 already, so the
// count has to be known before the texts of the earlier pages are final.
TEST(PageLayout, RowsBreakIntoPagesWithNumbersOfTheRealCount)
{
    Data d(70);
    Layouter run;
    const PageSet set = run({&d});
    ASSERT_EQ(set.pages.size(), 3u);
    EXPECT_EQ(bodyRowsOn(set.pages[0]), kRowsPerPage);
    EXPECT_EQ(bodyRowsOn(set.pages[1]), kRowsPerPage);
    EXPECT_EQ(bodyRowsOn(set.pages[2]), 70 - 2 * kRowsPerPage);
    EXPECT_NE(textOn(set.pages[1], QStringLiteral("第2页 共3页")), nullptr);
    EXPECT_EQ(set.pages[1].pageInReport, 2);
    EXPECT_EQ(set.pages[1].reportPageCount, 3);
    // Headings repeat on every page; the body continues under them.
    for (const Page& p : set.pages)
        EXPECT_NE(textOn(p, QStringLiteral("列3")), nullptr);
    // Body rows keep counting across pages: the first row of page 2 is row 32, not row 0. Its top
    // is the margin of 1134 plus 1200, made up of 500 for the title, 300 for the work line and 400
    // for one heading row.
    const PageText* first = set.pages[1].cellAt(1, kRowsPerPage, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->box.top(), 1134 + 1200);
    EXPECT_TRUE(set.messages.isEmpty());
}

// Column 3 is flagged and column 4 holds the same texts without the flag, which shows that
// blanking goes by column. In the flagged column a text without a number, such as abc, is emptied
// like a zero, while 0% stays because of its sign.
TEST(PageLayout, BlankZeroColumnsPrintZerosEmpty)
{
    const QList<std::pair<QString, QString>> cases = {
        {"0", ""}, {"0.00", ""}, {"", ""}, {"12", "12"}, {"0%", "0%"}, {"abc", ""}, {"-0", ""}, {"0.5", "0.5"}};
    Data d(int(cases.size()));
    d.flag(reports::PrintRow::BlankZero, 3);
    for (int i = 0; i < cases.size(); ++i) {
        d.set(i, 3, cases[i].first);
        d.set(i, 4, cases[i].first);
    }
    Layouter run;
    const PageSet set = run({&d});
    ASSERT_EQ(set.pages.size(), 1u);
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first.toStdString());
        // A blanked cell still has its text entry with its box; only the string in it is empty.
        EXPECT_EQ(set.pages[0].cellAt(1, i, 3)->text, cases[i].second);
        EXPECT_EQ(set.pages[0].cellAt(1, i, 4)->text, cases[i].first);  // not a blank-zero column
    }
}

// A run becomes one cell that carries the first row of the run and its length. Column 1 gives A
// over rows 0 to 2, B over rows 3 and 4, and the empty row 5 alone. The last column is flagged too
// and holds Z throughout, yet each of its cells keeps a span of 1.
TEST(PageLayout, MergeColumnsJoinRunsOfEqualTexts)
{
    Data d(6);
    d.flag(reports::PrintRow::Merge, 1);
    d.flag(reports::PrintRow::Merge, kCols - 1);  // the last column never merges
    const QStringList texts = {"A", "A", "A", "B", "B", ""};
    for (int r = 0; r < 6; ++r) {
        d.set(r, 1, texts[r]);
        d.set(r, kCols - 1, QStringLiteral("Z"));
    }
    d.set(5, 2, QString());
    Layouter run;
    const Page p = run({&d}).pages.at(0);
    // Comparing the whole list also shows that rows taken into a run have no cell of their own and
    // that heading captions are not among the page's cells.
    std::vector<std::pair<int, int>> spans;  // row, span of column 1
    for (const PageCell& c : p.cells)
        if (c.col == 1)
            spans.push_back({c.row, c.rowSpan});
    EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{0, 3}, {3, 2}, {5, 1}}));
    EXPECT_EQ(p.cellAt(1, 0, 1)->text, QStringLiteral("A"));
    // Three joined rows of 400.
    EXPECT_DOUBLE_EQ(p.cellAt(1, 0, 1)->box.height(), 1200);
    for (const PageCell& c : p.cells) {
        if (c.col == kCols - 1) {
            EXPECT_EQ(c.rowSpan, 1);
        }
    }
}

// One run fills all 40 rows. Page 1 shows 32 of them in a box 12800 high; the remaining 8 form a
// new cell starting at row 32, 8 × 400 = 3200 high, with the text again so that the second page
// can be read alone.
TEST(PageLayout, MergedRunCrossingABreakIsCutAndItsTextRepeated)
{
    Data d(40);
    d.flag(reports::PrintRow::Merge, 1);
    for (int r = 0; r < 40; ++r)
        d.set(r, 1, QStringLiteral("同"));
    Layouter run;
    const PageSet set = run({&d});
    ASSERT_EQ(set.pages.size(), 2u);
    const PageText* top = set.pages[1].cellAt(1, kRowsPerPage, 1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text, QStringLiteral("同"));
    EXPECT_DOUBLE_EQ(top->box.height(), (40 - kRowsPerPage) * 400);
    EXPECT_DOUBLE_EQ(set.pages[0].cellAt(1, 0, 1)->box.height(), kRowsPerPage * 400);
}

// Row data in the grid chooses how a row prints. The stressed row 0 comes out in 黑体 while the
// ordinary row 2 stays in 宋体. In the full-width row 1 the text of column 1 runs over columns 1 to
// 7, column 0 keeps its own cell, and the numbers Data wrote into columns 2 to 7 do not print.
TEST(PageLayout, TitleAndRunningTextRows)
{
    Data d(3);
    d.g.setRowData(reports::PrintRow::Metadata + 0, reports::kStressedRow);
    d.g.setRowData(reports::PrintRow::Metadata + 1, reports::kFullWidthRow);
    d.set(1, 1, QStringLiteral("说明文字"));
    Layouter run;
    const Page p = run({&d}).pages.at(0);
    EXPECT_EQ(p.cellAt(1, 0, 0)->font.family, QStringLiteral("黑体"));
    EXPECT_EQ(p.cellAt(1, 2, 0)->font.family, QStringLiteral("宋体"));
    const PageText* running = p.cellAt(1, 1, 1);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->text, QStringLiteral("说明文字"));
    EXPECT_DOUBLE_EQ(running->box.width(), (kCols - 1) * 1000);
    EXPECT_EQ(p.cellAt(1, 1, 2), nullptr);
    EXPECT_NE(p.cellAt(1, 1, 0), nullptr);
}

// A row is as high as its tallest need or the minimum, whichever is greater. Ten characters at
// four a line take 3 lines: 3 × 300 + 100 = 1000. Without wrapping the same text stays on one line
// at 400. A minimum of 600 lifts a one-line row, and a minimum of 300 does not press it below 400.
TEST(PageLayout, RowHeightsFollowWrappedTextAndTheMinimum)
{
    // 1000-twip columns less 2 × 50 spacing hold four 200-twip characters a line.
    struct Case { bool wrap; QString text; int minRow; double height; };
    const std::vector<Case> cases = {
        {true, QStringLiteral("一二三四五六七八九十"), 400, 3 * 300 + 100},
        {false, QStringLiteral("一二三四五六七八九十"), 400, 400},
        {true, QStringLiteral("一二"), 600, 600},
        {true, QStringLiteral("一二三四"), 300, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Data d(1);
        d.set(0, 2, c.text);
        Layouter run;
        run.in.settings.table.wordWrap = c.wrap;
        run.in.minRowHeight = c.minRow;
        const PageSet set = run({&d});
        const PageText* cell = set.pages.at(0).cellAt(1, 0, 2);
        ASSERT_NE(cell, nullptr);
        EXPECT_DOUBLE_EQ(cell->box.height(), c.height);
        EXPECT_EQ(cell->wrap, c.wrap);
    }
}

// A hidden column (width 0) prints nothing, so its text, however long, leaves the row's height
// alone: a title written through every cell once stood one character a line there.
TEST(PageLayout, AHiddenColumnsTextRaisesNoRow)
{
    Data d(2);
    d.g.setColWidth(3, 0);
    // Eight characters at one a line would ask for 8 × 300 + 100 = 2500 twips, so a height of 400
    // shows that the hidden column takes no part in the measuring. Wrapping has to be on, or the
    // row would be 400 in either case.
    d.set(0, 3, QStringLiteral("第一章土石方工程"));
    d.set(1, 3, QStringLiteral("3613.75"));
    Layouter run;
    run.in.settings.table.wordWrap = true;
    const Page p = run({&d}).pages.at(0);
    for (int r = 0; r < 2; ++r) {
        ASSERT_NE(p.cellAt(1, r, 0), nullptr);
        EXPECT_DOUBLE_EQ(p.cellAt(1, r, 0)->box.height(), 400) << r;
    }
}

// A title through its row, built in 黑体 (预算表标题加粗), prints once across in 黑体.
TEST(PageLayout, ABoldFullWidthTitleKeepsItsFont)
{
    Data d(2);
    d.g.setRowData(reports::PrintRow::Metadata, reports::kFullWidthRow);
    for (int c = 0; c < kCols; ++c) {
        // Column 0 stays empty because a full-width text starts at column 1. The font is set cell
        // by cell and the row is not marked as stressed, so 黑体 can only come from the cells' own
        // font; row 1, left alone, still prints in 宋体.
        d.set(0, c, c == 0 ? QString() : QStringLiteral("第一章 土石方工程"));
        d.g.setFontName(grid::CellRange(reports::PrintRow::Metadata, c, reports::PrintRow::Metadata, c), QStringLiteral("黑体"));
    }
    Layouter run;
    const Page p = run({&d}).pages.at(0);
    const PageText* title = p.cellAt(1, 0, 1);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.family, QStringLiteral("黑体"));
    EXPECT_DOUBLE_EQ(title->box.width(), (kCols - 1) * 1000);
    EXPECT_EQ(p.cellAt(1, 0, 2), nullptr);
    EXPECT_EQ(p.cellAt(1, 1, 1)->font.family, QStringLiteral("宋体"));
}

// 2000 characters at four a line are 500 lines, about 150000 twips, where a page body has some
// 13072. The tall row takes page 2 alone, cut at the page's foot, and the rows before and after it
// stand on pages 1 and 3, so the layout goes on past a row that can never fit.
TEST(PageLayout, RowTallerThanAPageIsCutToThePage)
{
    Data d(3);
    d.set(1, 2, QString(2000, QChar(0x5b57)));
    Layouter run;
    run.in.settings.table.wordWrap = true;
    const PageSet set = run({&d});
    ASSERT_EQ(set.pages.size(), 3u);
    const PageText* tall = set.pages[1].cellAt(1, 1, 2);
    ASSERT_NE(tall, nullptr);
    // The small allowance covers rounding: the foot comes from millimetres times 56.7 and the box
    // from added heights.
    EXPECT_LE(tall->box.bottom(), set.geometry.height - set.geometry.bottom + 1e-6);
}

// The setting picks the inner lines: 3 draws both kinds, 1 the horizontal, 2 the vertical and 0
// none. Inner lines use pen 3 and the outer border pen 6, and the border is there under every
// setting.
TEST(PageLayout, GridLinesAndPens)
{
    // A table of 2 rows and 8 columns: horizontal inner lines are 8 (one per cell of row 1),
    // vertical ones 2 × 7.
    struct Case { int setting; size_t horizontal, vertical; };
    for (const Case c : {Case{3, 8, 14}, Case{1, 8, 0}, Case{2, 0, 14}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.setting);
        Data d(2);
        Layouter run;
        run.in.settings.table.gridLines = c.setting;
        const Page p = run({&d}).pages.at(0);
        const double bodyTop = 1134 + 1200;
        size_t h = 0, v = 0, borders = 0;
        for (const PageLine& l : p.lines) {
            // Taking the lower end of each line keeps the vertical lines that begin at the body's
            // top and drops those that end there.
            if (std::max(l.line.y1(), l.line.y2()) < bodyTop + 1e-6)
                continue;  // the heading table, and the body's top edge on its foot
            if (l.pen == 6) {
                ++borders;
                continue;
            }
            EXPECT_EQ(l.pen, 3);
            (l.line.y1() == l.line.y2() ? h : v)++;
        }
        EXPECT_EQ(h, c.horizontal);
        EXPECT_EQ(v, c.vertical);
        // Left, right and bottom. The top edge lies on bodyTop and was skipped above.
        EXPECT_EQ(borders, 3u);
    }
}

// Print kind D gives each report a page of its own; L lets the next one follow on the same page
// when enough room is left.
TEST(PageLayout, ContinuousAndNewPageStarts)
{
    Data a(5), b(5), big(30);
    Layouter run;
    run.in.printKind = QStringLiteral("D");
    EXPECT_EQ(run({&a, &b}).pages.size(), 2u);

    run.in.printKind = QStringLiteral("L");
    const PageSet together = run({&a, &b});
    ASSERT_EQ(together.pages.size(), 1u);
    EXPECT_EQ(together.pages[0].reports, (QList<int>{1, 2}));
    // The first report's body ends at 2334 + 5 × 400 = 4334, and the second title stands 500 below
    // it, at 4834. Both reports carry the same title, so the loop counts the matches and checks
    // the position of the second; the count after the loop makes sure that it was found.
    const double firstEnd = 1134 + 1200 + 5 * 400;
    int titles = 0;
    for (const PageText& t : together.pages[0].texts) {
        if (t.text == QStringLiteral("分部分项工程量清单与计价表") && ++titles == 2) {
            EXPECT_DOUBLE_EQ(t.box.top(), firstEnd + 500);
        }
    }
    EXPECT_EQ(titles, 2);
    EXPECT_EQ(bodyRowsOn(together.pages[0], 2), 5);

    // Less than 3 minimum rows + 500 left: the next report starts on a new page.
    const PageSet apart = run({&big, &a});
    ASSERT_EQ(apart.pages.size(), 2u);
    EXPECT_EQ(apart.pages[1].reports, QList<int>{2});
    EXPECT_NE(textOn(apart.pages[1], QStringLiteral("第1页 共1页")), nullptr);
}

// The level word in row 0 decides how many names are joined in the work line: XM the project, DX
// also the single works, DW also the unit work. An empty word is treated as DW. The names come
// from the Layouter constructor.
TEST(PageLayout, WorkLineByLevelWord)
{
    const QList<std::pair<QString, QString>> cases = {
        {"XM", "工程名称：某住宅楼"},
        {"DX", "工程名称：某住宅楼一号楼"},
        {"DW", "工程名称：某住宅楼一号楼土建"},
        {"", "工程名称：某住宅楼一号楼土建"},
    };
    for (const auto& [level, line] : cases) {
        Data d(1, 1, level);
        Layouter run;
        EXPECT_NE(textOn(run({&d}).pages.at(0), line), nullptr) << line.toStdString();
    }
}

// The mode picks the wording and the fields: mode 1 names who prepared and reviewed and adds the
// organisation, mode 2 names the bidder and the representative. An empty name leaves a gap of
// blanks to write in by hand, and as textOn compares whole strings, the number of blanks is part
// of what is checked.
TEST(PageLayout, FootersByModeAndNames)
{
    struct Case { int mode; QString a, b; QString first, second; };
    const std::vector<Case> cases = {
        {1, "张三", "李四", "编制：张三 校核：李四 审核：          会签：          ", "编制单位：某公司"},
        {1, "张三", "", "编制：张三 校核：           审核：          会签：          ", "编制单位：某公司"},
        {1, "", "李四", "编制：           校核：           审核：          会签：          ", "编制单位：某公司"},
        {2, "某建设公司", "王五", "投标人：某建设公司(盖章)", "法定代表人或委托代理人：王五(签字或盖章)"},
        {2, "", "", "投标人：                   (盖章)", "法定代表人或委托代理人：                 (签字或盖章)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        Data d(1);
        Layouter run;
        run.in.settings.table.showFooter = true;
        run.in.work.pricingMode = c.mode;
        run.in.work.organisation = QStringLiteral("某公司");
        run.in.work.workDate = QStringLiteral("2026-12-18");
        if (c.mode == 1) {
            run.in.work.preparedBy = c.a;
            run.in.work.reviewer = c.b;
        } else {
            run.in.work.bidder = c.a;
            run.in.work.representative = c.b;
        }
        const Page p = run({&d}).pages.at(0);
        // The foot of the body, 16839.9 - 300 - 1134 = 15405.9. The footer lines stand below it,
        // in the bottom margin, at 50 and 300, so they take no room from the rows.
        const double b = 297 * 56.7 - 300 - 1134;
        const PageText* first = textOn(p, c.first);
        const PageText* second = textOn(p, c.second);
        const PageText* date = textOn(p, QStringLiteral("编制日期：2026-12-18"));
        ASSERT_TRUE(first && second && date);
        EXPECT_NEAR(first->box.top(), b + 50, 1e-6);
        EXPECT_NEAR(second->box.top(), b + 300, 1e-6);
        EXPECT_EQ(date->align, HAlign::Right);
    }
    // Continuous printing of several reports: no footers.
    Data a(1), b(1);
    Layouter run;
    run.in.settings.table.showFooter = true;
    EXPECT_EQ(textOn(run({&a, &b}).pages.at(0), QStringLiteral("投标人：                   (盖章)")), nullptr);
    run.in.settings.table.showFooter = false;
    EXPECT_EQ(textOn(run({&a}).pages.at(0), QStringLiteral("投标人：                   (盖章)")), nullptr);
}

TEST(PageLayout, HeadingsOneAndTwoLevelsWithGroups)
{
    Data one(1);
    Layouter run;
    const PageSet oneSet = run({&one});
    const PageText* h = textOn(oneSet.pages.at(0), QStringLiteral("列2"));
    ASSERT_NE(h, nullptr);
    EXPECT_DOUBLE_EQ(h->box.height(), 400);

    // Two groups: 金额 over columns 1 and 2, 其中 over 4 and 5; 序号 alone spans both rows. A
    // column between the groups keeps the spans apart.
    Data two(1, 2);
    const QStringList level1 = {"序号", "金额", "金额", "备注", "其中", "其中", "单位", "数量"};
    const QStringList level2 = {"序号", "合价", "单价", "备注", "人工", "机械", "单位", "数量"};
    // Replaces the captions from Data in both rows. Equal neighbours in the upper row join across,
    // 金额 to 2000 × 400, with their parts at 1000 × 400 below. A caption equal in both rows joins
    // downwards, 备注 to 1000 × 800.
    for (int c = 0; c < kCols; ++c) {
        two.g.setText(reports::PrintRow::Header1, c, level1[c]);
        two.g.setText(reports::PrintRow::Header2, c, level2[c]);
    }
    const Page p = run({&two}).pages.at(0);
    struct Expect { QString text; double width, height; };
    for (const Expect& e : {Expect{"序号", 1000, 800}, Expect{"金额", 2000, 400}, Expect{"其中", 2000, 400},
                            Expect{"合价", 1000, 400}, Expect{"机械", 1000, 400}, Expect{"备注", 1000, 800}}) {
        const PageText* t = textOn(p, e.text);
        ASSERT_NE(t, nullptr) << e.text.toStdString();
        EXPECT_DOUBLE_EQ(t->box.width(), e.width) << e.text.toStdString();
        EXPECT_DOUBLE_EQ(t->box.height(), e.height) << e.text.toStdString();
    }
    // The body begins under the two heading rows.
    EXPECT_DOUBLE_EQ(p.cellAt(1, 0, 0)->box.top(), 1134 + 500 + 300 + 800);
}

// A caption wider than its column wraps in its cell and the heading row grows to hold it (no
// caption loses its ends, "计费基础单价" printed as "费基础单"); the body begins under it.
TEST(PageLayout, WideCaptionsWrapAndTheHeadingRowGrows)
{
    // 1000-twip columns hold four 10-point characters a line: six take two lines, 700 twips.
    struct Case {
        int levels;
        QString caption;
        double height;
    };
    // Six characters take two lines, 2 × 300 + 100 = 700, and ten take three, 1000. In the
    // two-level case the caption spans both heading rows, which already offer 800, so its 700 fit
    // and nothing grows.
    for (const Case& c : {Case{1, QStringLiteral("计费基础单价"), 700}, Case{1, QStringLiteral("计费基础"), 400},
                          Case{1, QStringLiteral("计费基础单价合价金额"), 1000}, Case{2, QStringLiteral("计费基础单价"), 800}}) {
        SCOPED_TRACE(c.caption.toStdString());
        Data d(1, c.levels);
        d.g.setText(reports::PrintRow::Header1, 5, c.caption);
        d.g.setText(reports::PrintRow::Header2, 5, c.caption);
        Layouter run;
        const Page p = run({&d}).pages.at(0);
        const PageText* h = textOn(p, c.caption);
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->wrap);
        EXPECT_DOUBLE_EQ(h->box.height(), c.height);
        EXPECT_DOUBLE_EQ(p.cellAt(1, 0, 0)->box.top(), 1134 + 500 + 300 + c.height);
        // The neighbour with a short caption grows as well: the whole heading row shares one
        // height.
        EXPECT_DOUBLE_EQ(textOn(p, QStringLiteral("列2"))->box.height(), c.height);
    }
}

namespace {

// Sums of the subtotal rows and of the summed rows on each page.namespace {

// Sums of the subtotal rows and of the summed rows on each page.
struct PageSums { QStringList subtotals; std::vector<double> rows; };
// cells and cellText run in parallel: cellText[i] is the index in texts of the text of cells[i]. A
// negative row marks a subtotal cell. The total row is left out by its text 总计 in the amount
// column. subtotals is filled in page order, with no entry for a page without a subtotal; rows has
// one entry per page.
PageSums sums(const PageSet& set, int amountCol)
{
    PageSums s;
    for (const Page& p : set.pages) {
        double sum = 0;
        for (size_t i = 0; i < p.cells.size(); ++i) {
            const PageCell& c = p.cells[i];
            const QString& t = p.texts[size_t(p.cellText[i])].text;
            if (c.row < 0 && c.col == amountCol)
                s.subtotals << t;
            if (c.row >= 0 && c.col == amountCol && t != QStringLiteral("总计"))
                sum += t.toDouble();
        }
        s.rows.push_back(sum);
    }
    return s;
}

}  // namespace

// The page kind decides whether there are subtotals and which column is summed: column 6 for kind
// 3, column 7 for kind 17, none for kind 0. The last case shows that the setting has to be on as
// well.
TEST(PageLayout, PageSubtotalsFollowTheRealBreaks)
{
    struct Case { int kind; int amountCol; bool on; int expectedSubtotals; };
    for (const Case c : {Case{3, 6, true, 3}, Case{17, 7, true, 3}, Case{0, 6, true, 0}, Case{3, 6, false, 0}}) {
        SCOPED_TRACE(c.kind);
        Data d(71);  // 70 rows and the total row
        for (int r = 0; r < 70; ++r)
            d.set(r, c.amountCol, QStringLiteral("1.005"));
        d.set(3, 1, QString());  // a row without text in column 2 is not summed
        d.set(70, c.amountCol, QStringLiteral("总计"));
        Layouter run;
        run.in.pageKind = c.kind;
        run.in.settings.table.pageSubtotals = c.on;
        const PageSet set = run({&d});
        const PageSums s = sums(set, c.amountCol);
        ASSERT_EQ(s.subtotals.size(), c.expectedSubtotals);
        if (!c.expectedSubtotals)
            continue;
        // 31 rows and the subtotal fill a page; two decimals of the sum, halves away from zero.
        ASSERT_EQ(set.pages.size(), 3u);
        // Page 1 holds 31 rows, of which row 3 is skipped for its empty column 1: 30 × 1.005 =
        // 30.15. Page 2 sums 31 rows to 31.155, which must round up to 31.16. Page 3 has the
        // remaining 8 rows, 8.04; the total row after them is not summed.
        EXPECT_EQ(s.subtotals[0], QStringLiteral("30.15"));  // 30 summed rows of 1.005
        EXPECT_EQ(s.subtotals[1], QStringLiteral("31.16"));
        EXPECT_EQ(s.subtotals[2], QStringLiteral("8.04"));
        const PageText* label = nullptr;
        // A subtotal row has no body row number to look it up by, so its label is found by the
        // negative row and column 2.
        for (size_t i = 0; i < set.pages[2].cells.size(); ++i)
            if (set.pages[2].cells[i].row < 0 && set.pages[2].cells[i].col == 2)
                label = &set.pages[2].texts[size_t(set.pages[2].cellText[i])];
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, QStringLiteral("  本页小计"));
        // The last subtotal stands just above the total row.
        EXPECT_DOUBLE_EQ(set.pages[2].cellAt(1, 70, 0)->box.top(), label->box.bottom());
    }
}

// With page subtotals a title through its row (one text in every cell from column 1) still
// prints once across; a full-width row whose cells differ keeps them, its amount on the page.
TEST(PageLayout, ATitleThroughItsRowPrintsOnceAcrossWithPageSubtotals)
{
    Data d(4);
    d.g.setRowData(reports::PrintRow::Metadata, reports::kFullWidthRow);
    d.g.setRowData(reports::PrintRow::Metadata + 1, reports::kFullWidthRow);
    for (int c = 0; c < kCols; ++c)
        d.set(0, c, c == 0 ? QString() : QStringLiteral("土石方工程"));
    d.set(1, 1, QStringLiteral("说明"));
    d.set(3, 6, QStringLiteral("总计"));
    Layouter run;
    run.in.pageKind = 3;
    run.in.settings.table.pageSubtotals = true;
    const Page p = run({&d}).pages.at(0);
    const PageText* title = p.cellAt(1, 0, 1);
    ASSERT_NE(title, nullptr);
    EXPECT_DOUBLE_EQ(title->box.width(), (kCols - 1) * 1000);
    EXPECT_EQ(p.cellAt(1, 0, 2), nullptr);
    ASSERT_NE(p.cellAt(1, 1, 6), nullptr);
    EXPECT_EQ(p.cellAt(1, 1, 6)->text, QStringLiteral("17"));
}

// 31 rows and the subtotal use 32 × 400 = 12800 of about 13072, so the total row no longer fits
// and opens page 2. The last body row is the total row by its place, here without the word 总计: the
// subtotal is 31 × 2 = 62.00, and page 2 with the total row alone gets none.
TEST(PageLayout, TotalRowOpensAPageWhenItDoesNotFitUnderTheSubtotal)
{
    Data d(32);  // 31 rows fill the first page with its subtotal
    for (int r = 0; r < 32; ++r)
        d.set(r, 6, QStringLiteral("2"));
    Layouter run;
    run.in.pageKind = 3;
    run.in.settings.table.pageSubtotals = true;
    const PageSet set = run({&d});
    ASSERT_EQ(set.pages.size(), 2u);
    EXPECT_EQ(sums(set, 6).subtotals, QStringList{QStringLiteral("62.00")});
    ASSERT_FALSE(set.pages[1].cells.empty());
    EXPECT_EQ(set.pages[1].cells.front().row, 31);
    EXPECT_EQ(bodyRowsOn(set.pages[1]), 1);
}

// Margins of 280 mm leave 17 mm of the paper's height, about 964 twips, and 300 more are taken off
// at its foot. Title, work line, heading and one row need 500 + 300 + 400 + 400 = 1600, so the set
// is not ok and carries a single message.
TEST(PageLayout, NoRoomForHeadingsAndARowLaysOutNothing)
{
    Data d(3);
    Layouter run;
    run.in.settings.page.marginTop = 140;
    run.in.settings.page.marginBottom = 140;
    const PageSet set = run({&d});
    EXPECT_FALSE(set.ok());
    EXPECT_EQ(set.messages, QStringList{noRoomMessage()});
}

TEST(PageLayout, AReportWithoutDataIsNamedOnceAndTheRestLaidOut)
{
    Data a(2), b(2);
    Layouter run;
    run.in.printKind = QStringLiteral("D");
    // Filled by hand because the call operator would number the reports 1 to 4. Report 7 is listed
    // twice without data but named once. Pages give a report's place among those laid out, so
    // report 9 appears as 2, not as 9 or 4.
    run.in.reports = {{4, &a.g}, {7, nullptr}, {7, nullptr}, {9, &b.g}};
    const PageSet set = layoutReports(run.in, run.m);
    EXPECT_EQ(set.messages, QStringList{missingReportMessage(7)});
    ASSERT_EQ(set.pages.size(), 2u);
    EXPECT_EQ(set.pages[1].reports, QList<int>{2});
}

// The orientation word does not turn the geometry: the width stays 210 mm and the height 297 mm
// less the 300 twips at the paper's foot. Only the left margin changes, 25 × 56.7 = 1417.5.
TEST(PageLayout, PageGeometryOfTheSettings)
{
    reports::PageSettings page = printtest::a4Settings().page;
    page.orientation = QStringLiteral("横向");
    page.marginLeft = 25;
    const PageGeometry g = pageGeometry(page);
    EXPECT_DOUBLE_EQ(g.width, 210 * 56.7);
    EXPECT_DOUBLE_EQ(g.height, 297 * 56.7 - 300);
    EXPECT_DOUBLE_EQ(g.left, 25 * 56.7);
}

namespace {

// Counts the page objects in the raw file. The character after /Page must not be an s, or the page
// tree's /Pages node would be counted too. Latin-1 turns every byte into one character, so binary
// streams in the file do not upset the search. A file that cannot be opened gives -1, which
// matches no expected count.
int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

}  // namespace

TEST(PagePdf, EveryPageOfTheSetBecomesAPdfPage)
{
    QTemporaryDir dir;
    Data d(70);
    Layouter run;
    QtMeasurer measurer;
    // Calls layoutReports directly, as the Layouter's own call uses the fixed measurer. With real
    // font metrics the exact number of pages is not known beforehand, so the test asks for at
    // least two and then compares the file with the set.
    run.in.reports = {{1, &d.g}};
    const PageSet set = layoutReports(run.in, measurer);
    ASSERT_GE(set.pages.size(), 2u);
    const QString path = dir.filePath(QStringLiteral("报表.pdf"));
    EXPECT_EQ(writePdf(set, path), QString());
    EXPECT_EQ(pdfPageCount(path), int(set.pages.size()));
}

TEST(PagePdf, AFileThatCannotBeWrittenIsExplainedAndNothingIsLeft)
{
    QTemporaryDir dir;
    // An ordinary file stands where the path needs a folder, so the PDF cannot be created below
    // it. The inner block closes the file, which puts its content on disk before writePdf runs.
    // Afterwards the folder must hold this file alone, unchanged.
    const QString blocker = dir.filePath(QStringLiteral("不是文件夹"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    Data d(3);
    Layouter run;
    const QString reason = writePdf(run({&d}), blocker + QStringLiteral("/报表.pdf"));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("无法写入文件“报表.pdf”"))) << reason.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("不是文件夹")});
    QFile old(blocker);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST(PagePdf, AnEmptySetWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("空.pdf"));
    // writePdf returns the reason for a failure and an empty string on success, so a non-empty
    // result means that the set was refused.
    EXPECT_FALSE(writePdf(PageSet{}, path).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PageLayout, PrintDataFilesAreLoadedAndAnUnreadableOneIsNamed)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("PrintData"));
    Data d(4);
    ASSERT_TRUE(grid::GridFile::save(d.g, reports::printDataPathOf(dir.path(), 3)));
    QFile bad(reports::printDataPathOf(dir.path(), 5));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a grid");
    bad.close();
    // Report 3 is a good file, 5 holds bytes that are no grid and 8 does not exist. All three keep
    // their place in the list; the last two have null data, from which the layout makes one
    // message each while it still lays out report 3.
    const LoadedReports loaded = loadReports(dir.path(), {3, 5, 8});
    ASSERT_EQ(loaded.reports.size(), 3);
    EXPECT_NE(loaded.reports[0].data, nullptr);
    EXPECT_EQ(loaded.reports[1].data, nullptr);
    EXPECT_EQ(loaded.reports[2].data, nullptr);
    Layouter run;
    run.in.reports = loaded.reports;
    const PageSet set = layoutReports(run.in, run.m);
    EXPECT_EQ(set.messages, (QStringList{missingReportMessage(5), missingReportMessage(8)}));
    ASSERT_EQ(set.pages.size(), 1u);
    EXPECT_EQ(bodyRowsOn(set.pages[0]), 4);
}

// 宋体 and 楷体 share one serif family, and an empty name gives that family too. A name that is
// already a family, such as DejaVu Sans, comes back unchanged.
TEST(PageLayout, SettingsFontNamesMapToInstalledFamilies)
{
    const QList<std::pair<QString, QString>> cases = {
        {"宋体", "Noto Serif CJK SC"}, {"楷体", "Noto Serif CJK SC"}, {"黑体", "Noto Sans CJK SC"},
        {"", "Noto Serif CJK SC"}, {"DejaVu Sans", "DejaVu Sans"}};
    for (const auto& [name, family] : cases)
        EXPECT_EQ(sys::installedFontFamily(name), family) << name.toStdString();
}

TEST(PageLayout, FirstReportStartsOnPageTwoWhenTheFirstPageLeavesTooLittleRoom)
{
    // Three minimum rows of 4300 and 500 more do not fit under the first page's decoration, but
    // one row does: the first page keeps its decoration only.
    Data d(3);
    Layouter run;
    // 3 × 4300 + 500 = 13400 is more than the roughly 13072 twips of the body, so the report
    // starts on page 2. There the three rows need only 12900 and fit together. The first page
    // still counts in the numbering, as page 1 of 2.
    run.in.minRowHeight = 4300;
    const PageSet set = run({&d});
    ASSERT_EQ(set.pages.size(), 2u);
    EXPECT_TRUE(set.pages[0].cells.empty());
    EXPECT_NE(textOn(set.pages[0], QStringLiteral("第1页 共2页")), nullptr);
    EXPECT_EQ(bodyRowsOn(set.pages[1]), 3);
}

TEST(PageLayout, RowsOfAReportBegunLowOnAPageNeverRunPastItsFoot)
{
    // After 28 rows the paper leaves room to begin the next report, but under its title, work
    // line and headings no row fits: its rows go to the next page.
    Data first(28), second(3);
    for (const bool subtotals : {false, true}) {
        SCOPED_TRACE(subtotals);
        Layouter run;
        run.in.pageKind = 3;
        run.in.settings.table.pageSubtotals = subtotals;
        const PageSet set = run({&first, &second});
        ASSERT_EQ(set.pages.size(), 2u);
        EXPECT_EQ(set.pages[0].reports, (QList<int>{1, 2}));
        for (const Page& p : set.pages)
            for (const PageCell& c : p.cells)
                EXPECT_LE(p.texts[size_t(p.cellText[size_t(&c - p.cells.data())])].box.bottom(),
                          set.geometry.height - set.geometry.bottom + 1e-6);
        EXPECT_EQ(bodyRowsOn(set.pages[1], 2), 3);
        // The start of the second report, headings without rows, counts as its page 1, so its rows
        // stand on page 2 of 2.
        EXPECT_NE(textOn(set.pages[1], QStringLiteral("第2页 共2页")), nullptr);
    }
}

TEST(PagePdf, PrintingToAPdfPrinterPrintsTheChosenPages)
{
    QTemporaryDir dir;
    Data d(70);
    Layouter run;
    const PageSet set = run({&d});
    ASSERT_EQ(set.pages.size(), 3u);
    struct Case { int from, to, pages; };
    // The pages run from 1 and both ends are included: 2 to 3 prints two pages. 0 to 0 prints all
    // of them, and an end past the last page is cut, so 3 to 9 prints page 3 alone.
    for (const Case c : {Case{0, 0, 3}, Case{2, 3, 2}, Case{3, 9, 1}}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::B5));  // smaller paper: the pages are scaled
        const QString path = dir.filePath(QStringLiteral("p%1.pdf").arg(c.from));
        printer.setOutputFileName(path);
        EXPECT_EQ(printPages(set, printer, c.from, c.to), QString());
        EXPECT_EQ(pdfPageCount(path), c.pages) << c.from;
    }
}

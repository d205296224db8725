/*
 * Checks how a print table becomes a Word table: which columns and rows survive, how cells merge,
 * how widths are fitted and what the page header says. makePage builds the print grid and lets
 * ShowPrintTable split it into title and body; buildWordTable turns those into a WordTable. Some
 * tests inspect that directly, others send it through wordDocument and writeDocx and read the file
 * back. The header takes two rows throughout, so body row i stands at table row i + 2.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ExportTestSupport.h"
#include "platform/grid/GridModel.h"
#include "platform/office/DocxReader.h"
#include "reports/PrintTable.h"
#include "reports/ShowPrintTable.h"
#include "reports/export/WordTable.h"

using namespace reports;
using namespace reports::word;

namespace {

using exporttest::Column;
using exporttest::makeTable;

// The reports page's grids for a table: print data, and the title and body grids shown from it.
struct Page {
    // buildWordTable takes all three grids, so they have to belong to the same table. A test may
    // alter body after makePage, and the Word table then follows the altered body.
    grid::GridModel printData, title, body;
};

Page makePage(const QString& scope, const std::vector<Column>& columns, const std::vector<QStringList>& rows,
              int headerLevels = 2)
{
    Page p;
    p.printData = makeTable(QStringLiteral("分部分项工程量清单与计价表"), headerLevels, scope, columns, rows);
    // Comes after makeTable because it fills title and body from the finished print data.
    ShowPrintTable(p.printData, p.title, p.body);
    return p;
}

// The scope decides how many of these the header line joins: XM the first, DX the first two, DW
// all three.
const UnitNames kNames{QStringLiteral("甲工程"), QStringLiteral("一号楼"), QStringLiteral("土建工程")};

// The table written as a document and read back.
office::DocxReadDocument writeAndRead(const WordTable& w)
{
    // The folder and the file go when the function returns; the caller works on the document
    // already read into memory.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("表.docx"));
    const office::XlsxResult r = office::writeDocx(path, wordDocument(w));
    // EXPECT rather than ASSERT, because a fatal googletest assertion can only stand in a function
    // returning void. After a failure the caller still gets a document, possibly without tables.
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    office::DocxReadDocument d;
    QString error;
    EXPECT_TRUE(office::readDocx(path, d, &error)) << error.toStdString();
    return d;
}

// Matches the exact corners, counted from zero and inclusive. A larger merge that covers the same
// cells does not count, so hasMerge(t, 0, 1, 0, 2) is false when the merge runs on to column 5.
bool hasMerge(const office::DocxReadTable& t, int r1, int c1, int r2, int c2)
{
    for (const office::DocxMerge& m : t.merges())
        if (m.row1 == r1 && m.col1 == c1 && m.row2 == r2 && m.col2 == c2)
            return true;
    return false;
}

}  // namespace

TEST(WordTable, ColumnsWidthsAndPageReadBackWithoutTheHiddenColumn)
{
    // A column is given as caption, second-level caption, width in millimetres, alignment code and
    // merge flag. Width 0 hides the second one, so print columns 0, 2 and 3 become table columns
    // 0, 1 and 2, and the x in the hidden column's body cell must not appear.
    const Page p = makePage(QStringLiteral("DW"),
                            {{QStringLiteral("序号"), {}, 10, 4}, {QStringLiteral("隐藏"), {}, 0}, {QStringLiteral("项目名称"), {}, 50},
                             {QStringLiteral("金额"), {}, 25.4, 7}},
                            {{QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("土方"), QStringLiteral("12.50")}});
    const office::DocxReadDocument d = writeAndRead(buildWordTable(p.printData, p.title, p.body, kNames));
    ASSERT_EQ(d.tables.size(), 1);
    const office::DocxReadTable& t = d.tables[0];
    // 10 mm, 50 mm and 25.4 mm as points (1 cm = 72 / 2.54 pt) in twentieths.
    EXPECT_EQ(t.gridWidths, (QVector<int>{567, 2835, 1440}));
    // Two header rows and one body row. The header keeps both rows although no column has a
    // second-level caption.
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.headerRows, 2);
    EXPECT_TRUE(t.fixedLayout);
    EXPECT_TRUE(t.centred);
    EXPECT_EQ(t.outerBorder, 8);
    EXPECT_EQ(t.innerBorder, 4);
    EXPECT_EQ(t.rowHeights.value(2), 351);
    EXPECT_EQ(t.text(0, 1), QStringLiteral("项目名称"));
    EXPECT_EQ(t.text(2, 0), QStringLiteral("1"));
    EXPECT_EQ(t.text(2, 1), QStringLiteral("土方"));
    EXPECT_EQ(t.text(2, 2), QStringLiteral("12.50"));
    // Alignment by code: 4 centred, 1 left, 7 right; body in 宋体 9, headers in 黑体 9.
    EXPECT_EQ(t.cellAt(2, 0)->align, QStringLiteral("center"));
    EXPECT_EQ(t.cellAt(2, 1)->align, QStringLiteral("left"));
    EXPECT_EQ(t.cellAt(2, 2)->align, QStringLiteral("right"));
    EXPECT_EQ(t.cellAt(2, 1)->runFonts.value(0), (office::DocxFont{QStringLiteral("宋体"), 9}));
    EXPECT_EQ(t.cellAt(0, 1)->runFonts.value(0), (office::DocxFont{QStringLiteral("黑体"), 9}));
    // Header cells are centred whatever the column's code: the body cell of this same column is
    // aligned left.
    EXPECT_EQ(t.cellAt(0, 1)->align, QStringLiteral("center"));
    // Twips, 1440 to the inch: A4 is 21 by 29.7 cm, and 21 / 2.54 * 1440 gives 11906. The margins
    // are 3 cm at the top and 1.5 cm on the other sides, with the header 1 cm from the edge.
    EXPECT_EQ(d.pageWidth, 11906);
    EXPECT_EQ(d.pageHeight, 16838);
    EXPECT_EQ(d.marginTop, 1701);
    EXPECT_EQ(d.marginBottom, 850);
    EXPECT_EQ(d.marginLeft, 850);
    EXPECT_EQ(d.marginRight, 850);
    EXPECT_EQ(d.marginHeader, 567);
    EXPECT_EQ(d.defaultTabStop, 420);
    EXPECT_FALSE(d.landscape);
}

// A table wider than the page's text area (21 cm less 1.5 cm either side) is narrowed to it in
// the written document, each column in proportion while every figure still fits its column; a
// narrow one keeps its widths.
TEST(WordTable, AWideTableIsFittedToTheTextWidth)
{
    // 10206 twips, the page width less both side margins.
    const int textWidth = 11906 - 2 * 850;
    const Page p = makePage(QStringLiteral("DW"),
                            {{QStringLiteral("序号"), {}, 15, 4}, {QStringLiteral("项目编码"), {}, 30},
                             {QStringLiteral("项目名称"), {}, 60}, {QStringLiteral("项目特征"), {}, 60},
                             {QStringLiteral("金额"), {}, 53, 7}},
                            {{QStringLiteral("1"), QStringLiteral("010101001"), QStringLiteral("平整场地"),
                              QStringLiteral("土壤类别：三类土"), QStringLiteral("845.10")}});
    // These widths are still the wanted ones, 15 + 30 + 60 + 60 + 53 = 218 mm. The fitting shows
    // only in the written document, so both sets can be compared.
    const WordTable w = buildWordTable(p.printData, p.title, p.body, kNames);
    int wanted = 0;
    for (const int width : w.table.widths)
        wanted += width;
    ASSERT_GT(wanted, textWidth);  // 21.8 cm of columns
    const office::DocxReadDocument d = writeAndRead(w);
    ASSERT_EQ(d.tables.size(), 1);
    int total = 0;
    for (const int width : d.tables[0].gridWidths)
        total += width;
    EXPECT_LE(total, d.pageWidth - d.marginLeft - d.marginRight);
    // Allows one twip lost to rounding for each of the five columns.
    EXPECT_GE(total, textWidth - 5);
    // Compares each column's share of its own total, so the scale drops out: the first column
    // keeps 15 / 218, about 0.069, before and after.
    for (int k = 0; k < w.table.widths.size(); ++k)
        EXPECT_NEAR(double(d.tables[0].gridWidths[k]) / total, double(w.table.widths[k]) / wanted, 0.001) << k;

    // Called directly on a table of 3000 twips, well below the text width: it is left alone, not
    // stretched to fill the page.
    office::DocxTable narrow;
    narrow.resize(1, 2);
    narrow.widths = {1000, 2000};
    fitTableToWidth(narrow, textWidth);
    EXPECT_EQ(narrow.widths, (QVector<int>{1000, 2000}));
}

// The budget table in Word: its chapter title once, in one cell across the table from the
// second column (never one character a line in 序号, 定额编号 and 单位); narrowed to the page,
// every figure column keeps the width its widest figure takes, from the name column.
TEST(WordTable, TitlesSpanTheirRowAndFiguresKeepTheirLine)
{
    Page p;
    // Uses the shared budget table in place of makePage, so the title and body grids have to be
    // derived here.
    p.printData = exporttest::budgetTable();
    ShowPrintTable(p.printData, p.title, p.body);
    const WordTable w = buildWordTable(p.printData, p.title, p.body, kNames);
    const office::DocxReadDocument d = writeAndRead(w);
    ASSERT_EQ(d.tables.size(), 1);
    const office::DocxReadTable& t = d.tables[0];
    // Row 2 is the first body row. The merge starts at column 1 and ends at the last of the
    // twelve, leaving column 0 a cell of its own, which is checked to be empty.
    EXPECT_TRUE(hasMerge(t, 2, 1, 2, 11));
    // Counts the cells that carry the title: the cells under the merge must read as empty and not
    // repeat it.
    int titles = 0;
    for (int c = 0; c < 12; ++c)
        titles += t.text(2, c) == QStringLiteral("第一章 土石方工程");
    EXPECT_EQ(titles, 1);
    EXPECT_TRUE(t.text(2, 0).isEmpty());
    // Each figure as wide as it stands in a 9-point Chinese font at most (half an em a digit, a
    // Latin letter 0.85 em), with the cells' margins: 9 points are 180 twips.
    const auto wide = [](const QString& text) {
        double ems = 0;
        for (const QChar ch : text)
            ems += ch.isLetter() ? 0.85 : 0.5;
        // For 12.50, five characters of half an em make 2.5 ems, so 450 twips, and the margins of
        // 51 on either side bring it to 552.
        return ems * 180 + 2 * 51;
    };
    int total = 0;
    for (int c = 0; c < 12; ++c) {
        total += t.gridWidths[c];
        // Rows 3 and 4 are the two rows after the title. Column 2, the name column, is left out
        // because its text may wrap.
        for (const int r : {3, 4})
            if (c != 2 && !t.text(r, c).isEmpty())
                EXPECT_GE(t.gridWidths[c], wide(t.text(r, c))) << c << " " << t.text(r, c).toStdString();
    }
    EXPECT_LE(total, d.pageWidth - d.marginLeft - d.marginRight);
    // Whole-number division gives 39 first, so the bound is 39 * 56.7, about 2211 twips.
    EXPECT_LT(t.gridWidths[2], 56 * 180 / 254 * 56.7);  // the name column gave
}

TEST(WordTable, HeaderMergesGiveEachGroupItsOwnCaptionCell)
{
    // 序号 | 金额: 人工费 材料费 | 名称 | 其中: 暂估价 规费 | 备注
    const Page p = makePage(QStringLiteral("DW"),
                            {{QStringLiteral("序号")},
                             {QStringLiteral("金额"), QStringLiteral("人工费")},
                             {QStringLiteral("金额"), QStringLiteral("材料费")},
                             {QStringLiteral("名称")},
                             {QStringLiteral("其中"), QStringLiteral("暂估价")},
                             {QStringLiteral("其中"), QStringLiteral("规费")},
                             {QStringLiteral("备注")}},
                            {});
    // With no body rows, all merges found below belong to the header.
    const office::DocxReadDocument d = writeAndRead(buildWordTable(p.printData, p.title, p.body, kNames));
    const office::DocxReadTable& t = d.tables.at(0);
    EXPECT_EQ(t.rowCount(), 2);  // no body rows: the two header rows only
    EXPECT_TRUE(hasMerge(t, 0, 1, 0, 2));
    EXPECT_TRUE(hasMerge(t, 0, 4, 0, 5));
    EXPECT_FALSE(hasMerge(t, 0, 1, 0, 5));  // not one merge over the columns between
    // A column without a second-level caption is merged downwards, so its caption takes both
    // header rows.
    for (int k : {0, 3, 6})
        EXPECT_TRUE(hasMerge(t, 0, k, 1, k)) << k;
    // Two groups across and three single columns down. The exact total rules out a stray merge
    // among the second-level captions.
    EXPECT_EQ(t.merges().size(), 5);
    EXPECT_EQ(t.text(0, 1), QStringLiteral("金额"));
    EXPECT_EQ(t.text(0, 4), QStringLiteral("其中"));
    EXPECT_EQ(t.text(1, 1), QStringLiteral("人工费"));
    EXPECT_EQ(t.text(1, 2), QStringLiteral("材料费"));
    EXPECT_EQ(t.text(0, 3), QStringLiteral("名称"));
}

TEST(WordTable, HeaderMergesOfOneGroupAndOfOneLevelTables)
{
    // merges holds row1, col1, row2, col2 in table columns, after hidden ones are dropped. The
    // order matters, since the loop compares entry by entry: merges are expected from left to
    // right.
    struct Case {
        const char* name;
        std::vector<Column> columns;
        std::vector<std::array<int, 4>> merges;
    };
    // In the hidden-column case, print columns 0 and 2 become table columns 0 and 1, so the group
    // is expected as 0, 0, 0, 1 and not as a merge ending at column 2.
    const std::vector<Case> cases = {
        {"no second level", {{QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("C")}},
         {{0, 0, 1, 0}, {0, 1, 1, 1}, {0, 2, 1, 2}}},
        {"one group of three",
         {{QStringLiteral("序号")}, {QStringLiteral("G"), QStringLiteral("x")}, {QStringLiteral("G"), QStringLiteral("y")},
          {QStringLiteral("G"), QStringLiteral("z")}},
         {{0, 0, 1, 0}, {0, 1, 0, 3}}},
        // A hidden column inside a group does not split it.
        {"hidden column inside a group",
         {{QStringLiteral("G"), QStringLiteral("x")}, {QStringLiteral("G"), QStringLiteral("h"), 0}, {QStringLiteral("G"), QStringLiteral("y")}},
         {{0, 0, 0, 1}}},
        // Two neighbouring groups under different captions stay apart.
        {"two neighbouring groups",
         {{QStringLiteral("G"), QStringLiteral("x")}, {QStringLiteral("G"), QStringLiteral("y")}, {QStringLiteral("H"), QStringLiteral("x")},
          {QStringLiteral("H"), QStringLiteral("y")}},
         {{0, 0, 0, 1}, {0, 2, 0, 3}}},
    };
    for (const Case& c : cases) {
        const Page p = makePage(QStringLiteral("DW"), c.columns, {});
        const WordTable w = buildWordTable(p.printData, p.title, p.body, kNames);
        // A fatal check, because the loop below uses the expected count to index the actual list.
        ASSERT_EQ(w.table.merges.size(), c.merges.size()) << c.name;
        for (size_t i = 0; i < c.merges.size(); ++i) {
            const office::DocxMerge& m = w.table.merges[qsizetype(i)];
            EXPECT_EQ((std::array<int, 4>{m.row1, m.col1, m.row2, m.col2}), c.merges[i]) << c.name << " #" << i;
        }
    }
}

TEST(WordTable, BodyRunsFollowTheFirstFlaggedColumnOverAllFlaggedOnes)
{
    // Column 0 not flagged, 1 the key, 2 flagged, 3 not; runs: rows 0-2 ("A"), row 3 alone ("B"),
    // rows 4-5 at the table's end ("C").
    const Page p = makePage(QStringLiteral("DW"),
                            {{QStringLiteral("n")}, {QStringLiteral("k"), {}, 20, 1, 1}, {QStringLiteral("m"), {}, 20, 1, 1},
                             {QStringLiteral("o")}},
                            {{QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("a1"), QStringLiteral("x")},
                             {QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("a2"), QStringLiteral("x")},
                             {QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("a3"), QStringLiteral("x")},
                             {QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("x")},
                             {QStringLiteral("3"), QStringLiteral("C"), QStringLiteral("c1"), QStringLiteral("x")},
                             {QStringLiteral("3"), QStringLiteral("C"), QStringLiteral("c2"), QStringLiteral("x")}});
    // Body rows 0 to 2 land on table rows 2 to 4, row 3 on row 5, and rows 4 and 5 on rows 6 and
    // 7.
    const office::DocxReadDocument d = writeAndRead(buildWordTable(p.printData, p.title, p.body, kNames));
    const office::DocxReadTable& t = d.tables.at(0);
    EXPECT_TRUE(hasMerge(t, 2, 1, 4, 1));
    // Column 2 holds a1, a2 and a3, all different, and still merges: the runs are cut by the key
    // column alone and applied to the other flagged column.
    EXPECT_TRUE(hasMerge(t, 2, 2, 4, 2));
    // This run is closed by the end of the table, with no change of key after it.
    EXPECT_TRUE(hasMerge(t, 6, 1, 7, 1));
    EXPECT_TRUE(hasMerge(t, 6, 2, 7, 2));
    // The single row B gives no merge, and column 0 gives none although its first three values are
    // equal, because it is not flagged.
    EXPECT_EQ(t.merges().size(), 4 + 4);  // the four body runs and the four one-level captions
    EXPECT_EQ(t.text(2, 2), QStringLiteral("a1"));  // the run shows its first row
    EXPECT_EQ(t.text(6, 2), QStringLiteral("c1"));
    EXPECT_EQ(t.text(5, 2), QStringLiteral("b"));
    EXPECT_EQ(t.text(4, 0), QStringLiteral("1"));  // unflagged columns keep every row
    EXPECT_EQ(t.text(4, 3), QStringLiteral("x"));
}

TEST(WordTable, ZerosOfRightAlignedColumnsAreLeftOut)
{
    // align picks the column whose result is checked. Only code 7 blanks anything: there 0, 0.00
    // and the plain word 合计 come out empty, while 0% and 12.50 stay.
    struct Case {
        QString text;
        int align;
        QString written;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("0"), 7, QString()},          {QStringLiteral("0.00"), 7, QString()},
        {QString(), 7, QString()},                    {QStringLiteral("合计"), 7, QString()},
        {QStringLiteral("0%"), 7, QStringLiteral("0%")}, {QStringLiteral("12.50"), 7, QStringLiteral("12.50")},
        {QStringLiteral("0.00"), 4, QStringLiteral("0.00")}, {QStringLiteral("0"), 1, QStringLiteral("0")},
    };
    std::vector<QStringList> rows;
    // Each text goes into all three columns, and the check then reads only the one with the
    // alignment of its case.
    for (const Case& c : cases)
        rows.push_back({c.text, c.text, c.text});
    const Page p = makePage(QStringLiteral("DW"), {{QStringLiteral("左"), {}, 20, 1}, {QStringLiteral("中"), {}, 20, 4}, {QStringLiteral("右"), {}, 20, 7}},
                            rows);
    const WordTable w = buildWordTable(p.printData, p.title, p.body, kNames);
    for (int i = 0; i < int(cases.size()); ++i) {
        const Case& c = cases[size_t(i)];
        // Codes 1, 4 and 7 stand in columns 0, 1 and 2 of the table built above.
        const int col = c.align == 1 ? 0 : c.align == 4 ? 1 : 2;
        EXPECT_EQ(w.table.cell(i + 2, col).text, c.written) << c.text.toStdString() << " code " << c.align;
    }
}

TEST(WordTable, HeaderLineByScopeAndVariant)
{
    struct Case {
        QString scope;
        Variant variant;
        QString line;
    };
    // The scope is matched by exact case: dw gives no project line, just like an empty scope. With
    // Variant::Earlier the line shows only the third name, for XM and DX alike.
    const std::vector<Case> cases = {
        {QStringLiteral("XM"), Variant::Current, QStringLiteral("工程名称：甲工程")},
        {QStringLiteral("DX"), Variant::Current, QStringLiteral("工程名称：甲工程一号楼")},
        {QStringLiteral("DW"), Variant::Current, QStringLiteral("工程名称：甲工程一号楼土建工程")},
        {QString(), Variant::Current, QString()},
        {QStringLiteral("dw"), Variant::Current, QString()},
        {QStringLiteral("XM"), Variant::Earlier, QStringLiteral("工程名称：土建工程")},
        {QStringLiteral("DX"), Variant::Earlier, QStringLiteral("工程名称：土建工程")},
    };
    for (const Case& c : cases) {
        const Page p = makePage(c.scope, {{QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("C")}}, {});
        const office::DocxReadDocument d = writeAndRead(buildWordTable(p.printData, p.title, p.body, kNames, c.variant));
        // Fatal, because the checks below index both header paragraphs.
        ASSERT_EQ(d.headerParagraphs.size(), 2);
        EXPECT_EQ(d.headerParagraphs[0], QStringLiteral("分部分项工程量清单与计价表"));
        EXPECT_EQ(d.headerFonts[0], (office::DocxFont{QStringLiteral("黑体"), 16}));
        EXPECT_EQ(d.headerAligns[0], QStringLiteral("center"));
        // The tab is there even when the project line is empty, so the page count keeps its place
        // at the right.
        EXPECT_EQ(d.headerParagraphs[1], c.line + QStringLiteral("\t第 {PAGE} 页 共 {NUMPAGES} 页")) << c.scope.toStdString();
        EXPECT_EQ(d.headerAligns[1], QStringLiteral("both"));
        // One twip short of the text width, 11906 - 2 * 850 = 10206, which puts the page count at
        // the right margin.
        EXPECT_EQ(d.headerRightTabs[1], 10205);
    }
}

TEST(WordTable, RowsPastTheOldSixteenBitCountAreAllWritten)
{
    // The grids built directly: the body of 33,000 rows that a 16-bit row count would lose.
    Page p = makePage(QStringLiteral("DW"), {{QStringLiteral("序号")}, {QStringLiteral("名称"), {}, 20, 7}}, {});
    {
        // The batch ends with this block, before buildWordTable reads the grid.
        grid::GridModel::BatchUpdate batch(p.body);
        p.body.setRows(33000);
        for (int i = 0; i < p.body.rows(); ++i)
            p.body.setText(i, 0, QString::number(i));
    }
    const WordTable w = buildWordTable(p.printData, p.title, p.body, kNames);
    // 33000 body rows and two header rows, above the 32767 a signed 16-bit count can hold. The
    // last table row, 33001, therefore shows body row 32999.
    EXPECT_EQ(w.table.rows, 33002);
    EXPECT_EQ(w.table.cell(33001, 0).text, QStringLiteral("32999"));
    QTemporaryDir dir;
    // Only the success of the write is checked at this size; the file is not read back.
    ASSERT_TRUE(office::writeDocx(dir.filePath(QStringLiteral("a.docx")), wordDocument(w)).ok);
}

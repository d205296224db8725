// The summary workbook's sheet from a finished preview, without the window.
#include <gtest/gtest.h>

#include "platform/grid/GridModel.h"
#include "platform/office/XlsxReader.h"
#include "summary/export/SummaryWorkbook.h"

#include <QTemporaryDir>

namespace {

TEST(SummaryWorkbookSheet, ZeroWidthHeadColumnsGoWithTheirMergesMapped)
{
    grid::GridModel head;
    head.setCols(4);
    head.setRows(1);
    head.setFixedRows(1);
    for (int c = 0; c < 4; ++c)
        head.setText(0, c, QStringLiteral("列%1").arg(c));
    head.setColWidth(1, 0);  // left out
    grid::GridModel data;
    data.setCols(4);
    data.setRows(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            data.setText(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
    const std::vector<summary::NameRowInfo> names{{0, true, 2, 4}};
    const std::vector<summary::ColumnInfo> infos(4);
    const std::vector<summary::MergeRange> ranges{{1, 1, 2}, {2, 1, 2}, {3, 0, 1}};
    const office::XlsxSheet sheet = summary::summaryWorkbookSheet(head, data, names, infos, ranges, QStringLiteral("表/1"),
                                                                  QStringLiteral("项目"));
    EXPECT_EQ(sheet.cols, 3);
    EXPECT_EQ(sheet.rows, 4);
    EXPECT_EQ(sheet.name, QStringLiteral("表_1"));
    EXPECT_EQ(sheet.cell(0, 1).text, QStringLiteral("列2"));
    EXPECT_EQ(sheet.cell(1, 1).text, QStringLiteral("0-2"));
    EXPECT_EQ(sheet.page.titleRowFirst, 0);
    EXPECT_EQ(sheet.page.titleRowLast, 0);
    QStringList merges;
    for (const auto& m : sheet.merges)
        merges << QStringLiteral("%1,%2-%3,%4").arg(m.row1).arg(m.col1).arg(m.row2).arg(m.col2);
    // The name row over the three kept columns; column 1's range dropped with its column; column 2
    // is now column 1; column 3's range overlaps the name row and its union is no rectangle: left out.
    EXPECT_EQ(merges, (QStringList{QStringLiteral("1,0-1,2"), QStringLiteral("2,1-3,1")}));
}

// The table's width prints on one page, as many pages down as it takes; a row whose text wraps is
// as high as its lines, the others keep the default height. Read back from the written workbook.
TEST(SummaryWorkbookSheet, FitsThePageWidthAndWrappedRowsTakeTheirHeight)
{
    grid::GridModel head;
    head.setCols(4);
    head.setRows(1);
    head.setFixedRows(1);
    const char* captions[] = {"序号", "项目名称", "计算基础", "金额"};
    for (int c = 0; c < 4; ++c)
        head.setText(0, c, QString::fromUtf8(captions[c]));
    grid::GridModel data;
    data.setCols(4);
    data.setRows(3);
    for (int c = 0; c < 4; ++c)
        data.setColWidth(c, c == 2 ? 1500 : 1200);
    data.setText(0, 1, QStringLiteral("安全文明施工费"));
    data.setText(0, 2, QStringLiteral("分部分项工程费+措施项目费+其他项目费-工程设备费-甲供材料费"));
    data.setText(0, 3, QStringLiteral("1234.56"));
    data.setText(1, 1, QStringLiteral("税金"));
    data.setText(1, 3, QStringLiteral("88.00"));
    data.setText(2, 2, QStringLiteral("人工费\n机械费"));
    data.setFontSize(grid::CellRange(0, 0, 2, 3), 9);
    const office::XlsxSheet sheet = summary::summaryWorkbookSheet(head, data, {}, std::vector<summary::ColumnInfo>(4), {},
                                                                  QStringLiteral("费用表"), QStringLiteral("项目"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("费用表.xlsx"));
    ASSERT_TRUE(office::writeXlsx(file, {sheet}));
    office::XlsxReadSheet back;
    ASSERT_TRUE(office::readXlsxSheet(file, 0, back));
    EXPECT_TRUE(back.fitToPage);
    EXPECT_EQ(back.fitPagesWide, 1);
    EXPECT_EQ(back.fitPagesTall, 0);
    EXPECT_EQ(back.paper, 9);
    // Row 1 of the sheet wraps its 计算基础 over several lines; row 2 has one line; row 3 two.
    ASSERT_TRUE(back.rowHeights.contains(1));
    EXPECT_GE(back.rowHeights.value(1), 3 * 9);
    EXPECT_FALSE(back.rowHeights.contains(2)) << back.rowHeights.value(2);
    ASSERT_TRUE(back.rowHeights.contains(3));
    EXPECT_GT(back.rowHeights.value(3), 15);
    EXPECT_LT(back.rowHeights.value(3), back.rowHeights.value(1));
}

TEST(SummaryWorkbookSheet, NoHeadRowWithAHeightMeansNoPrintTitles)
{
    grid::GridModel head;
    head.setCols(2);
    head.setRows(1);
    head.setFixedRows(1);
    head.setRowHeight(0, 0);
    grid::GridModel data;
    data.setCols(2);
    data.setRows(1);
    const office::XlsxSheet sheet = summary::summaryWorkbookSheet(head, data, {}, {}, {}, QStringLiteral("表"), QStringLiteral("项目"));
    EXPECT_EQ(sheet.page.titleRowFirst, -1);
    EXPECT_EQ(sheet.rows, 1);
}

}  // namespace

TEST(SummaryWorkbookSheet, ColumnLetters)
{
    const std::pair<int, const char*> cases[] = {{1, "A"},   {26, "Z"},   {27, "AA"},   {52, "AZ"},  {53, "BA"},
                                                 {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""}};
    for (const auto& [n, letters] : cases)
        EXPECT_EQ(summary::ExcelColumnName(n), QString::fromLatin1(letters)) << n;
}

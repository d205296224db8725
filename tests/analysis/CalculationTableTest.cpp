// The Word calculation table of the bill items read back through the office reader: the page
// set-up, the header's title and page fields, one table per bill item with its heading lines,
// page breaks between bill items, texts copied unchanged and the table inside the text area.
#include "analysis/resources/CalculationTable.h"
#include "platform/grid/GridModel.h"
#include "platform/office/DocxReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>

namespace R = analysis::resources;

namespace {

// Rows of the grid: {mark, c1, c2, c3, c4, c5, c6, c7}.
grid::GridModel grid(const std::vector<std::vector<QString>>& rows)
{
    grid::GridModel g;
    g.setCols(10);
    g.setRows(1 + static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = 1 + static_cast<int>(i);
        g.setText(r, R::kBillMarkCol, rows[i][0]);
        for (size_t c = 1; c < rows[i].size(); ++c)
            g.setText(r, static_cast<int>(c), rows[i][c]);
    }
    return g;
}

office::DocxReadDocument written(const grid::GridModel& g, int bills)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("计算表.docx"));
    EXPECT_TRUE(R::PuttoWord(g, bills, path).ok);
    office::DocxReadDocument d;
    QString error;
    EXPECT_TRUE(office::readDocx(path, d, &error)) << error.toStdString();
    return d;
}

TEST(CalculationTable, SetUpAndHeaderWithPageFields)
{
    const office::DocxReadDocument d = written(grid({}), 0);
    // A4 portrait, margins 2 / 1.5 / 1.5 / 1.5 cm, header and footer 1 cm, line grid.
    EXPECT_EQ(d.pageWidth, 11906);
    EXPECT_EQ(d.pageHeight, 16838);
    EXPECT_FALSE(d.landscape);
    EXPECT_EQ(d.marginTop, 1134);
    EXPECT_EQ(d.marginBottom, 850);
    EXPECT_EQ(d.marginLeft, 850);
    EXPECT_EQ(d.marginRight, 850);
    EXPECT_EQ(d.marginHeader, 567);
    EXPECT_EQ(d.marginFooter, 567);
    EXPECT_EQ(d.gutter, 0);
    EXPECT_TRUE(d.lineGrid);
    ASSERT_EQ(d.headerParagraphs.size(), 2);
    EXPECT_EQ(d.headerParagraphs[0], QStringLiteral("分部分项清单子目综合单价计算表"));
    EXPECT_EQ(d.headerAligns[0], QStringLiteral("center"));
    EXPECT_EQ(d.headerFonts[0].name, QStringLiteral("黑体"));
    EXPECT_EQ(d.headerFonts[0].size, 16);
    // page number and count are fields, not typed text
    EXPECT_EQ(d.headerParagraphs[1], QStringLiteral("第 {PAGE} 页 共 {NUMPAGES} 页"));
    EXPECT_EQ(d.headerAligns[1], QStringLiteral("right"));
    // no bill row: no table
    EXPECT_TRUE(d.tables.isEmpty());
}

TEST(CalculationTable, OneTableABillItemWithBreaksBetween)
{
    const grid::GridModel g = grid({
        {"", "不读", "", "", "", "", "", ""},                        // before the first bill row
        {"Bill", "1 ", "010101001001", "", "", "", "单位:", "m2"},
        {"", "名称:", "平整场地", "", "", "", "数量:", "10"},
        {"", "", "", "", "", "", "综合单价:", "36.80"},
        {"x", "1", "1-1", "人工平整", "m2", "1.2346", "40.00", "49.38"},
        {"bill", "2", "1-2", "机械平整", "m2", "0.5", "20", "10.00"},  // case matters: a detail row
        {"Bill", "2", "010101002001", "", "", "", "", ""},
        {"", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "", ""},
        {"Bill", "3", "010101003001", "", "", "", "", ""},          // three rows below the last
        {"", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "", ""},
        {"Bill ", "", "", "", "", "", "", ""},                      // a trailing blank: a detail row
        {"", "9", "1-9", "回填", "m3", "2", "3", "6.00"},
        {"Bill", "", "", "", "", "", "", ""},                       // past the count: in the last one's table
    });
    const office::DocxReadDocument d = written(g, 3);
    ASSERT_EQ(d.tables.size(), 3);
    EXPECT_EQ(d.bodyBlocks, (QStringList{"paragraph", "paragraph", "paragraph", "table", "break",  //
                                         "paragraph", "paragraph", "paragraph", "table", "break",  //
                                         "paragraph", "paragraph", "paragraph", "table", "paragraph"}));
    // heading lines: columns 1 and 2, a tab, columns 6 and 7; left tabs at 0.32 and 14.07 cm
    EXPECT_EQ(d.bodyParagraphs.mid(0, 3), (QStringList{QStringLiteral("1 010101001001\t单位:m2"),
                                                        QStringLiteral("名称:平整场地\t数量:10"),
                                                        QStringLiteral("\t综合单价:36.80")}));
    EXPECT_EQ(d.bodyLeftTabs[0], (QVector<int>{181, 7977}));
    EXPECT_EQ(d.bodyFonts[0].name, QStringLiteral("宋体"));
    EXPECT_EQ(d.bodyFonts[0].size, 9);

    const office::DocxReadTable& first = d.tables[0];
    ASSERT_EQ(first.rowCount(), 3);
    const QStringList captions = {"序号", "编号", "名称", "单位", "消耗量", "单价", "合价", "备注"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(first.text(0, c), captions[c]);
    EXPECT_EQ(first.headerRows, 1);
    EXPECT_TRUE(first.centred);
    EXPECT_TRUE(first.fixedLayout);
    ASSERT_NE(first.cellAt(0, 0), nullptr);
    EXPECT_EQ(first.cellAt(0, 0)->runFonts.first().name, QStringLiteral("黑体"));
    // texts unchanged, 备注 empty whatever column 8 holds
    EXPECT_EQ(first.text(1, 4), QStringLiteral("1.2346"));
    EXPECT_EQ(first.text(1, 2), QStringLiteral("人工平整"));
    EXPECT_EQ(first.text(1, 7), QString());
    EXPECT_EQ(first.text(2, 1), QStringLiteral("1-2"));
    EXPECT_EQ(first.cellAt(1, 6)->align, QStringLiteral("right"));
    // the table fits the text area (21 - 1.5 - 1.5 cm)
    EXPECT_EQ(std::accumulate(first.gridWidths.begin(), first.gridWidths.end(), 0), 11906 - 850 - 850);
    EXPECT_GT(first.rowHeights.value(1), 0);

    // the next bill row three rows below: the caption row alone
    EXPECT_EQ(d.tables[1].rowCount(), 1);
    // the last bill item's table runs to the grid's end ("Bill " and the bill row past the count
    // are detail rows)
    EXPECT_EQ(d.tables[2].rowCount(), 4);
    EXPECT_EQ(d.tables[2].text(2, 2), QStringLiteral("回填"));
}

}  // namespace

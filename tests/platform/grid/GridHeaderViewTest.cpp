#include <gtest/gtest.h>

#include "platform/grid/GridHeaderView.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>

#include <algorithm>

#include <memory>

using namespace grid;

namespace {

// Two heading rows over the given columns (row 0 texts, row 1 texts), one data row, free merging
// in both heading rows and every column.
GridModel headings(const QStringList& top, const QStringList& second, MergeMode mode = MergeMode::Free)
{
    GridModel g;
    g.setCols(int(top.size()));
    g.setRows(3);
    g.setFixedRows(2);
    g.setFixedCols(0);
    g.setMergeCells(mode);
    g.setMergeRow(0, true);
    g.setMergeRow(1, true);
    for (int c = 0; c < top.size(); ++c) {
        g.setMergeCol(c, true);
        g.setText(0, c, top[c]);
        g.setText(1, c, second[c]);
        g.setColWidth(c, 1200);
    }
    return g;
}

}  // namespace

TEST(HeadingCells, TwoRowsShowAsThePrintedTableHeadsItsColumns)
{
    const QString seq = QStringLiteral("序号"), name = QStringLiteral("项目名称"), money = QStringLiteral("金额(元)");
    const QString total = QStringLiteral("合价"), price = QStringLiteral("综合单价");
    struct Case {
        const char* what;
        GridModel grid;
        std::vector<HeadingCell> cells;
    };
    const Case cases[] = {
        {"a column with one caption spans both rows; a group caption spans its columns",
         headings({seq, money, money, name}, {seq, price, total, name}),
         {{0, 0, 2, 1, seq}, {0, 1, 1, 2, money}, {0, 3, 2, 1, name}, {1, 1, 1, 1, price}, {1, 2, 1, 1, total}}},
        {"a column whose second caption repeats the group's ends the group",
         headings({money, money, money}, {price, total, money}),
         {{0, 0, 1, 2, money}, {0, 2, 2, 1, money}, {1, 0, 1, 1, price}, {1, 1, 1, 1, total}}},
        {"the last row keeps equal neighbours apart, and empty captions never join",
         headings({QString(), QString(), seq}, {price, price, QString()}),
         {{0, 0, 1, 1, QString()}, {0, 1, 1, 1, QString()}, {0, 2, 1, 1, seq}, {1, 0, 1, 1, price},
          {1, 1, 1, 1, price}, {1, 2, 1, 1, QString()}}},
        {"without free merging every fixed cell stands alone",
         headings({seq, money, money}, {seq, price, total}, MergeMode::Never),
         {{0, 0, 1, 1, seq}, {0, 1, 1, 1, money}, {0, 2, 1, 1, money}, {1, 0, 1, 1, seq}, {1, 1, 1, 1, price},
          {1, 2, 1, 1, total}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headingCells(c.grid), c.cells) << c.what;
}

TEST(HeadingCells, OneRowIsOneCaptionPerColumnAndFixedColumnsAreLeftOut)
{
    GridModel g;
    g.setCols(3);
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setMergeCells(MergeMode::Free);
    g.setMergeRow(0, true);
    for (int c = 0; c < 3; ++c) {
        g.setMergeCol(c, true);
        g.setText(0, c, QStringLiteral("名称"));
    }
    const std::vector<HeadingCell> expected = {{0, 1, 1, 1, QStringLiteral("名称")}, {0, 2, 1, 1, QStringLiteral("名称")}};
    EXPECT_EQ(headingCells(g), expected);
    g.setFixedRows(0);
    EXPECT_TRUE(headingCells(g).empty());
}

// On screen: the header is as tall as both rows and a caption of two lines, and paints a caption
// once across its span (no "序号/序号" joined in one cell).
TEST(GridHeaderViewTest, TheHeaderIsTallEnoughForItsRowsAndLines)
{
    const QString seq = QStringLiteral("序号"), money = QStringLiteral("金额(元)");
    GridModel g = headings({seq, money, money}, {seq, QStringLiteral("综合单价"), QStringLiteral("合价")});
    GridWidget view(&g);
    GridHeaderView* header = GridHeaderView::install(&view);
    ASSERT_EQ(view.horizontalHeader(), header);
    view.resize(500, 200);
    view.show();
    QApplication::processEvents();
    const int line = QFontMetrics(header->font()).height();
    const std::vector<int> rows = header->rowHeights();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_GE(rows[0], line);
    EXPECT_GE(rows[1], line);
    EXPECT_EQ(header->sizeHint().height(), rows[0] + rows[1]);
    EXPECT_EQ(header->height(), header->sizeHint().height());

    // A caption of two lines under the group makes its row taller, and the header follows.
    const int before = header->sizeHint().height();
    g.setText(1, 1, QStringLiteral("综合单价\n(元)"));
    QApplication::processEvents();
    EXPECT_GE(header->rowHeights()[1], 2 * line);
    EXPECT_GT(header->sizeHint().height(), before);
    EXPECT_EQ(header->height(), header->sizeHint().height());

    // The group's caption is drawn across the seam of its two columns: pixels darker than the
    // background there, in the top row only.
    QImage shot(header->size(), QImage::Format_RGB32);
    header->render(&shot);
    const int seam = header->sectionViewportPosition(2);
    auto inkAround = [&](int x, int y0, int y1) {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int dx = -20; dx <= 20; ++dx)
                if (qGray(shot.pixel(std::clamp(x + dx, 0, shot.width() - 1), y)) < 128)
                    ++ink;
        return ink;
    };
    const int top = header->rowHeights()[0];
    EXPECT_GT(inkAround(seam, 3, top - 3), 0);
}

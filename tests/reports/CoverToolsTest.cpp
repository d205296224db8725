/*
 * Checks the editing tools for cover templates, which keep each visible cell's look twice: as the
 * cell's real format and as text in attribute columns farther right in the same row. The setters
 * write both for a selected range, and coverCellState reads a cell back for display. Further tests
 * cover widths after a column resize, row deletion and saving the template to disk.
 */
#include "reports/CoverFill.h"
#include "reports/CoverTools.h"

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace reports;

namespace {

grid::GridModel cover()
{
    grid::GridModel g;
    g.setRows(8);
    g.setCols(45);
    g.setFixedRows(1);
    g.setFixedCols(1);
    // Columns 0 to 6 are visible; the rest are hidden with width 0 and hold the recorded
    // attributes.
    for (int c = 0; c < 45; ++c)
        g.setColWidth(c, c <= 6 ? 1000 : 0);
    return g;
}

}  // namespace

TEST(CoverTools, TopBorderOnTwoByTwo)
{
    grid::GridModel g = cover();
    // The range is first row, first column, last row, last column, so this selects rows 3 and 4 in
    // columns 2 and 3. Each of the four cells records the same "1000", the choice for the range as
    // a whole, with top as the first digit.
    setCoverBorders(g, {3, 2, 4, 3}, true, false, false, false);
    for (int r : {3, 4})
        for (int c : {2, 3})
            EXPECT_EQ(g.text(r, c + CoverCol::Borders), QStringLiteral("1000")) << r << c;
    EXPECT_EQ(g.cellBorders(3, 2).top, 1);
    EXPECT_EQ(g.cellBorders(3, 2).left, 0);
    EXPECT_EQ(g.cellBorders(3, 2).right, 1);  // inner line
    EXPECT_EQ(g.cellBorders(4, 3).bottom, 0);
    EXPECT_EQ(g.cellBorders(4, 3).top, 1);   // inner line
    EXPECT_EQ(g.cellBorders(4, 3).right, 0);
    const auto s = coverCellState(g, 4, 3);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->top);
    EXPECT_FALSE(s->bottom || s->left || s->right);
}

TEST(CoverTools, StylesAreRecordedAndShownAgain)
{
    grid::GridModel g = cover();
    setCoverStyle(g, {2, 2, 2, 2}, CoverStyle::Bold, true);
    setCoverStyle(g, {2, 2, 2, 2}, CoverStyle::Italic, true);
    EXPECT_EQ(g.text(2, 2 + CoverCol::Bold), QStringLiteral("1"));
    EXPECT_EQ(g.text(2, 2 + CoverCol::Italic), QStringLiteral("1"));
    EXPECT_TRUE(g.cellBold(2, 2));
    EXPECT_TRUE(g.cellItalic(2, 2));
    const auto s = coverCellState(g, 2, 2);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->bold && s->italic);
    EXPECT_FALSE(s->underline);
    // Switching a style off records "0" instead of leaving the attribute empty.
    setCoverStyle(g, {2, 2, 2, 2}, CoverStyle::Underline, false);
    EXPECT_EQ(g.text(2, 2 + CoverCol::Underline), QStringLiteral("0"));
}

TEST(CoverTools, FontListsOnSelection)
{
    grid::GridModel g = cover();
    setCoverFontSize(g, {3, 2, 4, 3}, QStringLiteral("14"));
    for (int r : {3, 4})
        for (int c : {2, 3}) {
            EXPECT_EQ(g.text(r, c + CoverCol::FontSize), QStringLiteral("14"));
            EXPECT_DOUBLE_EQ(g.cellFontSize(r, c), 14);
        }
    EXPECT_TRUE(g.text(2, 22).isEmpty());
    setCoverFontName(g, {1, 1, 1, 1}, QStringLiteral("宋体"));
    // The font name is recorded 15 columns to the right of its cell: column 1 goes to column 16.
    EXPECT_EQ(g.text(1, 16), QStringLiteral("宋体"));
    EXPECT_EQ(g.cellFontName(1, 1), QStringLiteral("宋体"));
    EXPECT_EQ(coverCellState(g, 3, 3)->fontSize, QStringLiteral("14"));
}

TEST(CoverTools, AlignmentShownOnlyForTheNineCodes)
{
    grid::GridModel g = cover();
    setCoverAlignment(g, {2, 2, 2, 2}, 7);
    EXPECT_EQ(coverCellState(g, 2, 2)->alignment, 7);
    // General is none of the nine codes, so the state reports -1. A negative row or column gives
    // no state at all.
    g.setCellAlignment(grid::CellRange(2, 2), grid::Alignment::General);
    EXPECT_EQ(coverCellState(g, 2, 2)->alignment, -1);
    EXPECT_FALSE(coverCellState(g, -1, 2));
    EXPECT_FALSE(coverCellState(g, 2, -1));
}

TEST(CoverTools, ReadingAndWritingPastTheLastColumnNeverFails)
{
    grid::GridModel g = cover();
    // The font name of column 40 would be in column 55, but the grid ends at 44. Such a read gives
    // an empty text, and the state itself is still returned.
    const auto s = coverCellState(g, 3, 40);  // its attributes lie past column 44
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->fontName.isEmpty());
    EXPECT_NO_THROW(setCoverBorders(g, {3, 40, 3, 44}, true, true, true, true));
    EXPECT_NO_THROW(setCoverStyle(g, {3, 40, 3, 44}, CoverStyle::Bold, true));
    EXPECT_NO_THROW(coverCellState(g, 100, 100));
}

TEST(CoverTools, ColumnResizeKeepsCoverWidth)
{
    grid::GridModel g = cover();
    g.setColWidth(2, 1300);
    // The neighbour gives up what the column gained: 1000 - (1300 - 1000) = 700. The third
    // argument is the width before the resize.
    EXPECT_EQ(coverNeighbourWidth(g, 2, 1000), 700);
    g.setColWidth(2, 2000);
    // Growing by 1000 would leave the neighbour nothing, so its width stops at 100 and it stays
    // visible.
    EXPECT_EQ(coverNeighbourWidth(g, 2, 1000), 100);
    g.setColWidth(6, 1300);
    EXPECT_EQ(coverNeighbourWidth(g, 6, 1000), std::nullopt);  // column 7 is hidden
    // Column 44 is the last and has no neighbour; the fixed column 0 gets no answer although
    // column 1 is visible.
    EXPECT_EQ(coverNeighbourWidth(g, 44, 0), std::nullopt);
    EXPECT_EQ(coverNeighbourWidth(g, 0, 1000), std::nullopt);
}

TEST(CoverTools, DeleteRowAndSaveTemplate)
{
    grid::GridModel g = cover();
    g.setText(3, 1, QStringLiteral("third"));
    // The fixed row cannot be deleted. Deleting row 2 moves the rows below up by one, so the text
    // from row 3 is found in row 2.
    EXPECT_FALSE(deleteCoverRow(g, 0));
    EXPECT_TRUE(deleteCoverRow(g, 2));
    EXPECT_EQ(g.rows(), 7);
    EXPECT_EQ(g.text(2, 1), QStringLiteral("third"));

    QTemporaryDir dir;
    // An empty return text means success; otherwise it holds the reason.
    EXPECT_TRUE(saveCoverTemplate(g, dir.path(), QStringLiteral("23")).isEmpty());
    grid::GridModel back;
    ASSERT_TRUE(grid::GridFile::load(coverTemplatePath(dir.path(), QStringLiteral("23")), back));
    EXPECT_EQ(back, g);

    // A template that cannot be written: the reason comes back and the old file stays.
    const QString path = coverTemplatePath(dir.path(), QStringLiteral("23"));
    // The folder loses its write permission, not the file, so the save cannot create anything in
    // it.
    QFile::setPermissions(QFileInfo(path).absolutePath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    g.setText(1, 1, QStringLiteral("changed"));
    const QString error = saveCoverTemplate(g, dir.path(), QStringLiteral("23"));
    // Permissions come back before any check, since a failing ASSERT_TRUE would leave the test and
    // the temporary folder could not be removed.
    QFile::setPermissions(QFileInfo(path).absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Root ignores permission bits, so the save would succeed and these checks would not hold.
    if (::geteuid() != 0) {
        EXPECT_FALSE(error.isEmpty());
        ASSERT_TRUE(grid::GridFile::load(path, back));
        EXPECT_EQ(back.text(1, 1), QString());
    }
}

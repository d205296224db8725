/*
 * Checks how a quantity file is classified by its path, how a workbook grid is trimmed, and how
 * the head row feeds the hand-over text. All input is path strings and grids built in memory. In
 * the last test ReadHead's result goes on into InProInfoText together with a pricing mode and a
 * path.
 */
#include <gtest/gtest.h>

#include "platform/grid/GridModel.h"
#include "projects/QuantityFile.h"

namespace {

TEST(QuantityFile, ThePathDecidesTheModeAndTheWorkbookForm)
{
    // The workbook mark is an upper-case TC in a folder or file name, so /tc/a.BS lacks it. The
    // extension matches in either case, and .txt gets mode 2 like .BS.
    const struct {
        const char* path;
        qint32 mode;
        bool workbook;
    } cases[] = {
        {"/data/a.YS", 1, false}, {"/data/a.ys", 1, false}, {"/data/a.BS", 2, false}, {"/data/a.bs", 2, false},
        {"/data/a.txt", 2, false}, {"/TC/a.BS", 2, true}, {"/tc/a.BS", 2, false}, {"/data/aTC13.YS", 1, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuantityFile::PricingModeOfPath(QLatin1String(c.path)), c.mode) << c.path;
        EXPECT_EQ(QuantityFile::IsWorkbookPath(QLatin1String(c.path)), c.workbook) << c.path;
    }
}

TEST(QuantityFile, AWorkbookLosesItsCaptionRowAndColumn)
{
    grid::GridModel sheet;
    sheet.setRows(3);
    sheet.setCols(3);
    // Each cell spells its own row and column, so "11" ending up at 0,0 shows that the first row
    // and column went, not the last.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            sheet.setText(r, c, QStringLiteral("%1%2").arg(r).arg(c));
    QuantityFile::DropCaptionRowAndColumn(sheet);
    ASSERT_EQ(sheet.rows(), 2);
    ASSERT_EQ(sheet.cols(), 2);
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("11"));
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("22"));
}

TEST(QuantityFile, TheHeadAndTheHandOver)
{
    grid::GridModel file;
    file.setRows(2);
    file.setCols(12);
    const QStringList head = {"1", "土建", "7", "x", "y", "办公楼", "1", "一号楼", "1200", "", "", "2"};
    for (int c = 0; c < head.size(); ++c)
        file.setText(0, c, head[c]);
    const QuantityFile::Head h = QuantityFile::ReadHead(file);
    EXPECT_EQ(h.unitDisplay, "1");
    EXPECT_EQ(h.unitName, "土建");
    EXPECT_EQ(h.normSystem, "7");
    EXPECT_EQ(h.projectName, "办公楼");
    EXPECT_EQ(h.singleWorksName, "一号楼");
    EXPECT_EQ(h.buildingArea, "1200");
    EXPECT_EQ(h.specialtyFlag, "2");

    EXPECT_EQ(QuantityFile::InProInfoText(2, h, "/q/a.BS"), QStringLiteral("1#/q/a.BS"));
    EXPECT_EQ(QuantityFile::InProInfoText(1, h, "/q/a.YS"), QStringLiteral("0#/q/a.YS"));  // measures: bill mode only
    // Mode 2 again, so only the flag can turn 1# into 0#.
    QuantityFile::Head noMeasures = h;
    noMeasures.measureFlag = "0";
    EXPECT_EQ(QuantityFile::InProInfoText(2, noMeasures, "/q/a.BS"), QStringLiteral("0#/q/a.BS"));
}

}  // namespace

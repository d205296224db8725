#include "AppTestSupport.h"

#include "app/MDIfrmMain.h"
#include "app/SheetCopySwitch.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"

#include <QFileInfo>

namespace {

grid::GridModel sheetWith(const QString& text)
{
    grid::GridModel g;
    g.setRows(4);
    g.setCols(60);
    g.setText(1, 1, text);
    return g;
}

}  // namespace

TEST_F(AppTest, TheSortedAndOriginalSheetsSwapThroughTheirPageFiles)
{
    MDIfrmMain w;
    ui::CommandBars& bars = w.ABMain();
    const QString folder = temp();
    grid::GridModel sheet = sheetWith("原始");

    // Not sorted yet: the original is kept as FB_1 and the user is told.
    {
        ui::RecordingResponder boxes;
        EXPECT_FALSE(app::ShowSortedSheet(sheet, folder, bars));
        ASSERT_EQ(boxes.texts(), QStringList{app::kNotSortedText});
        EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
        EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
    }
    EXPECT_TRUE(QFileInfo(folder + "/FB_1").isFile());
    EXPECT_FALSE(bars.isChecked("miFFileOrder1"));
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("原始"));

    // With a sorted copy the sheet shows it.
    ASSERT_TRUE(grid::GridFile::save(sheetWith("排序"), folder + "/FB_2").ok);
    EXPECT_TRUE(app::ShowSortedSheet(sheet, folder, bars));
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("排序"));
    EXPECT_EQ(sheet.text(0, 52), QStringLiteral("1"));
    EXPECT_TRUE(bars.isChecked("miFFileOrder1"));
    EXPECT_FALSE(bars.isChecked("miFFile"));
    EXPECT_EQ(bars.caption("miStatusClass"), app::kSortedStatus);
    EXPECT_FALSE(app::ShowSortedSheet(sheet, folder, bars));  // already shown: nothing

    // Edits on the sorted view go back into FB_2 when the original is shown again.
    sheet.setText(2, 1, "改过");
    EXPECT_TRUE(app::ShowOriginalSheet(sheet, folder, bars));
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("原始"));
    EXPECT_EQ(sheet.text(0, 52), QStringLiteral("0"));
    EXPECT_TRUE(bars.isChecked("miFFile"));
    EXPECT_FALSE(bars.isChecked("miFFileOrder1"));
    EXPECT_EQ(bars.caption("miStatusClass"), app::kOriginalStatus);
    grid::GridModel sorted;
    ASSERT_TRUE(grid::GridFile::load(folder + "/FB_2", sorted).ok);
    EXPECT_EQ(sorted.text(2, 1), QStringLiteral("改过"));
}

// A setting chosen while one copy is shown (a bill standard, the calculation type) is the unit
// work's: the other copy, written before, is shown under it, and so the sheet priced, saved and
// reopened is priced under one standard.
TEST_F(AppTest, TheCopyShownTakesTheSettingsChosenOnTheOther)
{
    MDIfrmMain w;
    ui::CommandBars& bars = w.ABMain();
    const QString folder = temp();
    grid::GridModel original = sheetWith("原始");
    original.setColData(2, 2);  // 国标13规范, as the copy was written
    ASSERT_TRUE(grid::GridFile::save(original, folder + "/FB_1").ok);
    grid::GridModel sheet = sheetWith("排序");
    sheet.setText(0, 52, "1");
    sheet.setColData(2, 1);  // 山东08规范 chosen on the sorted view
    sheet.setColData(9, 1);  // 正算
    ASSERT_TRUE(app::ShowOriginalSheet(sheet, folder, bars));
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("原始"));
    EXPECT_EQ(sheet.colData(2).toInt(), 1);
    EXPECT_EQ(sheet.colData(9).toInt(), 1);
    ASSERT_TRUE(app::ShowSortedSheet(sheet, folder, bars));
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("排序"));
    EXPECT_EQ(sheet.colData(2).toInt(), 1);
}

TEST_F(AppTest, WithoutAnOriginalCopyOnlyTheSortedOneIsSaved)
{
    MDIfrmMain w;
    grid::GridModel sheet = sheetWith("当前");
    sheet.setText(0, 52, "1");  // the sorted copy is shown
    EXPECT_FALSE(app::ShowOriginalSheet(sheet, temp(), w.ABMain()));
    EXPECT_TRUE(QFileInfo(temp() + "/FB_2").isFile());
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("当前"));
    EXPECT_FALSE(w.ABMain().isChecked("miFFile"));
}

TEST_F(AppTest, ADamagedCopyLeavesTheSheetAsItWas)
{
    MDIfrmMain w;
    QFile bad(temp() + "/FB_2");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a grid file");
    bad.close();
    grid::GridModel sheet = sheetWith("当前");
    EXPECT_THROW(app::ShowSortedSheet(sheet, temp(), w.ABMain()), std::exception);
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("当前"));
    EXPECT_FALSE(w.ABMain().isChecked("miFFileOrder1"));
}

TEST_F(AppTest, TheSheetNotTheMarksSaysWhichCopyIsShown)
{
    MDIfrmMain w;
    ui::CommandBars& bars = w.ABMain();
    const QString folder = temp();
    ASSERT_TRUE(grid::GridFile::save(sheetWith("排序"), folder + "/FB_2").ok);
    ASSERT_TRUE(grid::GridFile::save(sheetWith("原始"), folder + "/FB_1").ok);

    // The marks were left by a sorted unit work; this one shows its original: nothing to do, and
    // its sorted copy is not overwritten by the original.
    bars.setChecked("miFFile", false);
    bars.setChecked("miFFileOrder1", true);
    grid::GridModel original = sheetWith("本工程原始");
    original.setText(0, 52, "0");
    EXPECT_FALSE(app::ShowOriginalSheet(original, folder, bars));
    EXPECT_EQ(original.text(1, 1), QStringLiteral("本工程原始"));
    grid::GridModel kept;
    ASSERT_TRUE(grid::GridFile::load(folder + "/FB_2", kept).ok);
    EXPECT_EQ(kept.text(1, 1), QStringLiteral("排序"));

    // The other way round: a sorted sheet under the original's marks is not sorted copy again.
    bars.setChecked("miFFile", true);
    bars.setChecked("miFFileOrder1", false);
    grid::GridModel sorted = sheetWith("本工程排序");
    sorted.setText(0, 52, "1");
    EXPECT_FALSE(app::ShowSortedSheet(sorted, folder, bars));
    ASSERT_TRUE(grid::GridFile::load(folder + "/FB_1", kept).ok);
    EXPECT_EQ(kept.text(1, 1), QStringLiteral("原始"));
    // Shown the original again, the marks follow.
    EXPECT_TRUE(app::ShowOriginalSheet(sorted, folder, bars));
    EXPECT_EQ(sorted.text(1, 1), QStringLiteral("原始"));
    EXPECT_TRUE(bars.isChecked("miFFile"));
}

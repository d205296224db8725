#include "SheetTestSupport.h"

#include "editor/commands/SortCommands.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/RecordingResponder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

using namespace sheettest;
namespace C = SheetColumns;

namespace {

grid::GridModel billSheet()
{
    grid::GridModel g = emptySheet(6, 0);
    putRow(g, 1, {0, "010104001001", "b", "11"});
    putRow(g, 2, {0, "010101001001", "a", "12"});
    g.setText(0, C::SortedViewCol, "0");
    return g;
}

grid::GridModel normSheet()
{
    grid::GridModel g = emptySheet(6, 1);
    putRow(g, 1, {1, "1-2-1", "b", "101"});
    g.setText(1, C::Volume, "1");
    g.setText(1, C::Chapter, "2");
    putRow(g, 2, {1, "1-1-1", "a", "102"});
    g.setText(2, C::Volume, "1");
    g.setText(2, C::Chapter, "1");
    return g;
}

editor::SortCommandContext context(qint32 mode, const QString& folder, int mainPosition = 1)
{
    editor::SortCommandContext ctx;
    ctx.pricingMode = mode;
    ctx.mainSystemPosition = mainPosition;
    ctx.workFolder = folder;
    ctx.sources.mainSystem = 1;
    ctx.sources.billTitles = [] { return std::vector<editor::TitleEntry>{}; };
    return ctx;
}

QString fb1(const QTemporaryDir& dir)
{
    return dir.filePath("FB_1");
}

}  // namespace

TEST(SortTools, KeysAndKinds)
{
    EXPECT_EQ(editor::SortKindOfTool("FBPX1"), 1);
    EXPECT_EQ(editor::SortKindOfTool("FBPX2"), 2);
    EXPECT_EQ(editor::SortKindOfTool("FBPX3"), 3);
    EXPECT_EQ(editor::SortKindOfTool("FBPX"), 0);
    EXPECT_EQ(editor::SortKindOfTool("fbpx1"), 0);
}

TEST(SortTools, ABillSortKeepsTheOriginalAsFB1AndShowsTheSortedView)
{
    QTemporaryDir dir;
    grid::GridModel g = billSheet();
    ui::RecordingResponder boxes;
    EXPECT_EQ(editor::RunSortTool(g, 3, context(kBillPricing, dir.path(), 2)), editor::SortOutcome::Sorted);
    EXPECT_TRUE(boxes.texts().isEmpty());  // bill mode: no question, no system check
    EXPECT_EQ(g.text(1, C::Code), "010101001001");
    EXPECT_TRUE(editor::IsSortedView(g));
    grid::GridModel original;
    ASSERT_TRUE(grid::GridFile::load(fb1(dir), original).ok);
    EXPECT_EQ(original.text(1, C::Code), "010104001001");
    EXPECT_EQ(original.text(0, C::SortedViewCol), "1");
}

TEST(SortTools, TheSortedViewIsNeverSortedAgain)
{
    QTemporaryDir dir;
    grid::GridModel g = billSheet();
    g.setText(0, C::SortedViewCol, "1");
    const grid::GridModel before = g;
    ui::RecordingResponder boxes;
    EXPECT_EQ(editor::RunSortTool(g, 2, context(kBillPricing, dir.path())), editor::SortOutcome::Refused);
    ASSERT_EQ(boxes.texts(), QStringList{editor::kSortInSortedViewText});
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
    EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
    EXPECT_TRUE(g == before);
    EXPECT_FALSE(QFileInfo::exists(fb1(dir)));
}

TEST(SortTools, NormModeAsksWhetherToMergeAndCancelChangesNothing)
{
    QTemporaryDir dir;
    struct Case {
        ui::Answer answer;
        editor::SortOutcome outcome;
    };
    for (const Case& c : {Case{ui::Answer::Cancel, editor::SortOutcome::Cancelled}, Case{ui::Answer::Yes, editor::SortOutcome::Sorted},
                          Case{ui::Answer::No, editor::SortOutcome::Sorted}}) {
        grid::GridModel g = normSheet();
        const grid::GridModel before = g;
        ui::RecordingResponder boxes;
        boxes.queueAnswers({c.answer});
        editor::SortCommandContext ctx = context(kNormPricing, dir.path());
        int started = 0;
        ctx.startWork = [&] {
            ++started;
            EXPECT_EQ(boxes.requests().size(), 1);  // the work starts after the question
        };
        EXPECT_EQ(editor::RunSortTool(g, 1, ctx), c.outcome);
        EXPECT_EQ(started, c.outcome == editor::SortOutcome::Cancelled ? 0 : 1);
        ASSERT_EQ(boxes.texts(), QStringList{editor::kMergeQuestionText});
        EXPECT_EQ(boxes.requests().first().caption, editor::kMergeQuestionCaption);
        EXPECT_EQ(boxes.requests().first().buttons, ui::Buttons::YesNoCancel);
        EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Information);
        if (c.outcome == editor::SortOutcome::Cancelled) {
            EXPECT_TRUE(g == before);
            EXPECT_TRUE(g.text(0, C::SortedViewCol).isEmpty());
            EXPECT_FALSE(QFileInfo::exists(fb1(dir)));
        } else {
            EXPECT_EQ(g.text(1, C::Code), "1-1-1");
        }
    }
}

TEST(SortTools, NormPartSortOnlyForTheFirstNormSystemAndMergesUnasked)
{
    QTemporaryDir dir;
    grid::GridModel g = normSheet();
    const grid::GridModel before = g;
    {
        ui::RecordingResponder boxes;
        EXPECT_EQ(editor::RunSortTool(g, 3, context(kNormPricing, dir.path(), 2)), editor::SortOutcome::Refused);
        EXPECT_EQ(boxes.texts(), QStringList{editor::kPartSortBuildingOnlyText});
        EXPECT_TRUE(g == before);
    }
    ui::RecordingResponder boxes;
    g.setText(2, C::Code, "1-2-1");
    g.setText(2, C::Name, "b");
    g.setText(2, C::Chapter, "2");
    EXPECT_EQ(editor::RunSortTool(g, 3, context(kNormPricing, dir.path(), 1)), editor::SortOutcome::Sorted);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(g.text(2, C::Code), QString());  // merged: one row, then its subtotal
    EXPECT_EQ(g.text(2, C::RowKind), "8");
}

TEST(SortTools, AFailedSortIsReportedAndChangesNothing)
{
    QTemporaryDir dir;
    grid::GridModel g = billSheet();
    const grid::GridModel before = g;
    editor::SortCommandContext ctx = context(kBillPricing, dir.path());
    ctx.sources.billTitles = []() -> std::vector<editor::TitleEntry> { throw std::runtime_error("BT unreadable"); };
    ui::RecordingResponder boxes;
    EXPECT_EQ(editor::RunSortTool(g, 2, ctx), editor::SortOutcome::Failed);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains("BT unreadable"));
    EXPECT_TRUE(g == before);
    EXPECT_FALSE(QFileInfo::exists(fb1(dir)));

    // A working folder that cannot take FB_1: the sheet stays as it was, unsorted.
    boxes.clear();
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(editor::RunSortTool(g, 1, context(kBillPricing, dir.filePath("blocker/sub"))), editor::SortOutcome::Failed);
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(g == before);
}

TEST(SortTools, ASheetWithOneRowStillShowsTheSortedView)
{
    QTemporaryDir dir;
    grid::GridModel g = emptySheet(4, 0);
    putRow(g, 1, {0, "010101001001", "a", "11"});
    EXPECT_EQ(editor::RunSortTool(g, 1, context(kBillPricing, dir.path())), editor::SortOutcome::Sorted);
    EXPECT_EQ(g.text(1, C::Code), "010101001001");
    EXPECT_EQ(g.rows(), 4);
    EXPECT_TRUE(editor::IsSortedView(g));
    EXPECT_TRUE(QFileInfo::exists(fb1(dir)));
}

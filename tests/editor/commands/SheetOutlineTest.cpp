#include "SheetTestSupport.h"

#include "editor/commands/SheetOutline.h"

using namespace sheettest;

namespace {

// One row of a numbering case: what the row holds before, what it holds after.
struct NumberingRow {
    QString level;     // column 49 as stored
    QString code;
    QString before;    // column 0 before
    int nodeLevel;     // the grid's level before (-1: not a node)
    QString after;     // column 0 after
    int afterNode;     // the grid's level after (-1: not a node)
};

void checkNumbering(qint32 mode, const QList<NumberingRow>& rows)
{
    grid::GridModel g;
    g.setRows(rows.size() + 1);
    g.setCols(SheetColumns::Count);
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 1;
        g.setText(r, SheetColumns::Level, rows[i].level);
        g.setText(r, SheetColumns::Code, rows[i].code);
        g.setText(r, SheetColumns::Sequence, rows[i].before);
        g.setNode(r, rows[i].nodeLevel >= 0);
        g.setOutlineLevel(r, std::max(rows[i].nodeLevel, 0));
    }
    editor::RefreshXH(g, mode);
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 1;
        SCOPED_TRACE(testing::Message() << "mode " << mode << " row " << r);
        EXPECT_EQ(g.text(r, SheetColumns::Sequence), rows[i].after);
        EXPECT_EQ(g.isNode(r), rows[i].afterNode >= 0);
        EXPECT_EQ(g.outlineLevel(r), std::max(rows[i].afterNode, 0));
    }
}

}  // namespace

TEST(SheetOutline, NormModeNumbersCodedNormRowsOnly)
{
    checkNumbering(kNormPricing, {
        {"1", "1-1-1", "", -1, "1", 1},          // a norm: numbered, made a node of level 1
        {"2", "主材-12", "7", -1, "", 2},         // a main material under it: no number, node of level 2
        {"1", "", "5", 1, "", 1},                 // a title at norm level: empty, uses no number
        {"1", "1-2-3", "", 1, "2", 1},            // the next norm takes the next number
        {"0", "010101001001", "old", -1, "old", -1},  // another level: untouched
        {"", "X1", "x", 0, "x", 0},               // empty level counts as 0: untouched
        {"abc", "X2", "y", -1, "y", -1},          // not a number: 0, untouched
        {"1", "1-3-1", "", -1, "3", 1},           // no restart after other rows
    });
}

TEST(SheetOutline, BillModeNumbersCodedBillItemsOnly)
{
    checkNumbering(kBillPricing, {
        {"0", "010101001001", "", -1, "1", 0},   // a bill item: numbered, node of level 0
        {"1", "1-1-1", "9", 1, "", 1},           // a norm: number cleared, node kept
        {"2", "主材-3", "4", -1, "", -1},         // a main material: number cleared, still no node
        {"2", "主材-4", "", 2, "", 2},            // one that is a node stays one, at its level
        {"0", "", "keep", 0, "keep", 0},          // a title or empty row: neither cleared nor numbered
        {"0", "010101002001", "", 0, "2", 0},
        {"3", "zz", "q", -1, "q", -1},            // any other level: untouched
        {"0", "010101003001", "8", -1, "3", 0},
    });
}

TEST(SheetOutline, NumberingAnEmptySheetDoesNothing)
{
    grid::GridModel g;
    g.setRows(1);
    g.setCols(SheetColumns::Count);
    g.setText(0, SheetColumns::Sequence, QStringLiteral("序号"));
    const grid::GridModel before = g;
    editor::RefreshXH(g, kBillPricing);
    editor::RefreshXH(g, kNormPricing);
    EXPECT_TRUE(g == before);
}

TEST(SheetOutline, NumberingIsOneChangeForTheViews)
{
    struct Counter : grid::GridObserver {
        int resets = 0, others = 0;
        void gridReset() override { ++resets; }
        void cellsChanged(const grid::CellRange&) override { ++others; }
        void rowPropertiesChanged(int, int) override { ++others; }
    } views;
    grid::GridModel g = emptySheet(200, 0);
    for (int r = 1; r < 200; ++r)
        putRow(g, r, {r % 3 == 0 ? 1 : 0, QStringLiteral("C%1").arg(r), QStringLiteral("N"), {}});
    g.addObserver(&views);
    editor::RefreshXH(g, kBillPricing);
    g.removeObserver(&views);
    EXPECT_EQ(views.resets, 1);
    EXPECT_EQ(views.others, 0);
    EXPECT_EQ(g.text(199, SheetColumns::Sequence), QStringLiteral("133"));
}

TEST(SheetOutline, FoldingAndUnfoldingEveryGroup)
{
    // Bill item 1 with a norm and its main material, bill item 4 with a norm, an empty row; row 7
    // hidden by something other than folding.
    grid::GridModel g = emptySheet(8, 0);
    putRow(g, 1, {0, "010101001001", "平整场地", "11"});
    putRow(g, 2, {1, "1-1-1", "人工平整", "101"});
    putRow(g, 3, {2, "主材-1", "砂", "0"});
    putRow(g, 4, {0, "010101002001", "挖土方", "12"});
    putRow(g, 5, {1, "1-2-1", "挖一般土方", "102"});
    g.setRowHidden(7, true);

    editor::CloseNode(g);
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(g.isCollapsed(r), true) << r;
    const std::vector<bool> folded = g.hiddenRows();
    EXPECT_EQ(folded, (std::vector<bool>{false, false, true, true, false, true, false, true}));

    // Folding twice changes nothing more.
    const grid::GridModel once = g;
    editor::CloseNode(g);
    EXPECT_TRUE(g == once);

    editor::ExpandNode(g);
    for (int r = 0; r < g.rows(); ++r) {
        EXPECT_FALSE(g.isCollapsed(r)) << r;
        EXPECT_FALSE(g.isRowHidden(r)) << r;  // row 7 too
    }
}

TEST(SheetOutline, StartRowIsTheOutermostEnclosingNode)
{
    grid::GridModel g = emptySheet(6, 0);
    putRow(g, 1, {0, "010101001001", "平整场地", "11"});
    putRow(g, 2, {1, "1-1-1", "人工平整", "101"});
    putRow(g, 3, {2, "主材-1", "砂", "0"});
    EXPECT_EQ(editor::FindStartRow(g, 2), 1);
    EXPECT_EQ(editor::FindStartRow(g, 3), 1);
    EXPECT_LT(editor::FindStartRow(g, 1), 1);  // a top-level node has no root above it
}

TEST(SheetOutline, MeasureSheetLongCodeTest)
{
    grid::GridModel g = emptySheet(5, 0);
    putRow(g, 1, {0, "1001", "安全文明施工费", {}});
    putRow(g, 2, {1, "1-1-12345", "脚手架", "101"});
    EXPECT_FALSE(editor::HasCSLongCode(g));  // four characters, and a long code below level 0
    putRow(g, 3, {0, "011701001", "综合脚手架", {}});
    EXPECT_TRUE(editor::HasCSLongCode(g));
}

TEST(SheetOutline, GroupEndWalksToTheNextLevelZeroRow)
{
    grid::GridModel g = emptySheet(7, 0);
    putRow(g, 1, {0, "A", "a", "1"});
    putRow(g, 2, {1, "n", "n", "2"});
    putRow(g, 3, {2, "m", "m", "3"});
    putRow(g, 4, {0, "B", "b", "4"});
    putRow(g, 5, {1, "n", "n", "5"});
    putRow(g, 6, {1, "n", "n", "6"});
    EXPECT_EQ(editor::FindEndRow(g, 2), 3);
    EXPECT_EQ(editor::FindEndRow(g, 1), 0);  // the level-0 row found is SendRow itself
    EXPECT_EQ(editor::FindEndRow(g, 5), 0);  // no level-0 row follows
}

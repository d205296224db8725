/*
 * Exercises the commands that mark rows: a fee type shown as a name prefix, a technical measure
 * mark, a provisional sum mark, and plain font and back colours. A mark is a combination of a flag
 * cell, a name prefix and a colour over the row, and these have to change together. The first
 * three commands apply only to certain rows, so many cases expect no change at all; these compare
 * the whole grid with a copy and expect NeedSave to stay 0. The comparison covers the current cell
 * as well, which is why the tests set it alike on both grids first.
 */
#include "SheetTestSupport.h"

#include "editor/commands/RowMarks.h"

using namespace sheettest;

namespace {

constexpr int kLast = SheetColumns::Count - 1;

// Column 0 is expected to stay without a colour: row marks start at column 1. An unset colour
// reads as an invalid QColor.
void expectRowBack(const grid::GridModel& g, int row, const QColor& colour)
{
    for (int col = 1; col <= kLast; ++col)
        EXPECT_EQ(g.cellBackColor(row, col), colour) << "row " << row << " col " << col;
    EXPECT_FALSE(g.cellBackColor(row, 0).isValid()) << "row " << row;
}

}  // namespace

// ---- fee type (MakeQFLX) ---------------------------------------------------------------------

TEST(MakeQFLX, TableOfCases)
{
    struct Case {
        const char* what;
        qint32 mode;
        int level;
        QString system;   // column 2
        long mainSystem;  // the unit work's main norm system
        QString volume;   // column 39
        QString feeType;  // column 37
        QString name;
        // Kind 1 sets a fee type, with qflx 1 for building and 2 for decoration; another qflx
        // changes nothing. Kinds 0 and 2 with qflx 0 restore the default.
        int kind, qflx;
        QString newName, newFeeType, newFeeBase;  // newName empty: the row is unchanged
    };
    const QString n = QStringLiteral("混凝土垫层");
    // Setting needs norm pricing, a level 1 row, system 1 or 3 and no fee type yet; an empty or 0
    // system falls back to the main system. The type must also differ from the default of the
    // volume: volume 9 accepts building, volume 3 decoration. Restoring empties the type and takes
    // the default base again, 40.00 on volume 9 and 100.00 on volume 3. It also works in system 2,
    // where setting does not.
    const QList<Case> cases = {
        {"building on volume 9", kNormPricing, 1, "1", 1, "9", "", n, 1, 1, "<建筑>" + n, "1", "100.00"},
        {"building, system 3, fee 0", kNormPricing, 1, "3", 1, "9", "0", n, 1, 1, "<建筑>" + n, "1", "100.00"},
        {"building on a decoration row", kNormPricing, 1, "1", 1, "9", "2", n, 1, 1, {}, {}, {}},
        {"building in system 2", kNormPricing, 1, "2", 1, "9", "", n, 1, 1, {}, {}, {}},
        {"building on volume 3", kNormPricing, 1, "1", 1, "3", "", n, 1, 1, {}, {}, {}},
        {"decoration on volume 3", kNormPricing, 1, "1", 1, "3", "", n, 1, 2, "<装饰>" + n, "2", "40.00"},
        {"decoration on volume 9", kNormPricing, 1, "1", 1, "9", "", n, 1, 2, {}, {}, {}},
        {"decoration, already building", kNormPricing, 1, "3", 1, "5", "1", n, 1, 2, {}, {}, {}},
        {"set with another kind", kNormPricing, 1, "1", 1, "3", "", n, 1, 5, {}, {}, {}},
        {"row of the main system 1", kNormPricing, 1, "", 1, "3", "", n, 1, 2, "<装饰>" + n, "2", "40.00"},
        {"row of the main system 2", kNormPricing, 1, "0", 2, "3", "", n, 1, 2, {}, {}, {}},
        {"main-material row", kNormPricing, 2, "1", 1, "3", "", n, 1, 2, {}, {}, {}},
        {"top-level row", kNormPricing, 0, "1", 1, "3", "", n, 1, 2, {}, {}, {}},
        {"bill mode", kBillPricing, 1, "1", 1, "3", "", n, 1, 2, {}, {}, {}},
        {"restore decoration, volume 3", kNormPricing, 1, "1", 1, "3", "2", "<装饰>" + n, 0, 0, n, "", "100.00"},
        {"restore building, volume 9", kNormPricing, 1, "1", 1, "9", "1", "<建筑>" + n, 0, 0, n, "", "40.00"},
        {"restore keeps the measure mark", kNormPricing, 1, "1", 1, "9", "1", "[措]<建筑>" + n, 0, 0, "[措]" + n, "", "40.00"},
        {"restore, mark set after [措]", kNormPricing, 1, "1", 1, "3", "2", "<装饰>[措]" + n, 0, 0, "[措]" + n, "", "100.00"},
        {"restore keeps other brackets", kNormPricing, 1, "1", 1, "3", "2", "C20>C15 " + n, 0, 0, "C20>C15 " + n, "", "100.00"},
        {"restore a default row", kNormPricing, 1, "1", 1, "3", "", "<装饰>" + n, 0, 0, {}, {}, {}},
        {"restore in bill mode", kBillPricing, 1, "1", 1, "3", "2", "<装饰>" + n, 0, 0, {}, {}, {}},
        {"restore in system 2", kNormPricing, 1, "2", 1, "3", "2", "<装饰>" + n, 2, 0, n, "", "100.00"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Context c(k.mode, k.mainSystem);
        grid::GridModel g = emptySheet(4, c.ctx.topItemLevel);
        putRow(g, 2, {k.level, "5-1-1", k.name, "501"});
        g.setText(2, SheetColumns::RowSystem, k.system);
        g.setText(2, SheetColumns::Volume, k.volume);
        g.setText(2, SheetColumns::FeeType, k.feeType);
        // The starting base of 70.00 matches neither source column, so a result of 100.00 or 40.00
        // proves that the value was copied and from which column.
        g.setText(2, SheetColumns::FeeBase, "70.00");
        g.setText(2, SheetColumns::BuildingFeeBase, "100.00");
        g.setText(2, SheetColumns::DecorationFeeBase, "40.00");
        const grid::GridModel before = g;
        g.setSelection(2, 1, 2, 5);
        editor::MakeQFLX(g, k.kind, k.qflx, c.ctx);
        // Drops the selection made for the command, so that the grids are compared by content. The
        // expected copy gets the same treatment below.
        g.setCurrentCell(-1, -1);
        if (k.newName.isEmpty()) {
            grid::GridModel expected = before;
            expected.setCurrentCell(-1, -1);
            EXPECT_TRUE(g == expected);
            EXPECT_EQ(c.record.NeedSave, 0);
        } else {
            EXPECT_EQ(g.text(2, SheetColumns::Name), k.newName);
            EXPECT_EQ(g.text(2, SheetColumns::FeeType), k.newFeeType);
            EXPECT_EQ(g.text(2, SheetColumns::FeeBase), k.newFeeBase);
            // The base is copied out of its source column, which has to keep its value for a later
            // restore.
            EXPECT_EQ(g.text(2, SheetColumns::BuildingFeeBase), QStringLiteral("100.00"));
            EXPECT_EQ(c.record.NeedSave, -1);
        }
    }
}

TEST(MakeQFLX, WorksOnEverySelectedNormRow)
{
    Context c(kNormPricing);
    grid::GridModel g = emptySheet(6, 1);
    putRow(g, 1, {1, "1-1-1", "平整", "1"});
    putRow(g, 2, {2, "主材-1", "砂", "0"});
    putRow(g, 3, {1, "9-1-1", "抹灰", "2"});
    putRow(g, 4, {1, "1-1-2", "挖土", "3"});
    // Of the four selected rows only 1 and 4 may change. Row 2 is a main material at level 2, and
    // row 3 is on volume 9, where decoration is already the default.
    for (int r : {1, 2, 3, 4}) {
        g.setText(r, SheetColumns::RowSystem, "1");
        g.setText(r, SheetColumns::Volume, r == 3 ? "9" : "1");
    }
    g.setSelection(4, 2, 1, 2);  // selected upwards: the rows are still all of the block
    editor::MakeQFLX(g, 1, 2, c.ctx);
    EXPECT_EQ(g.text(1, SheetColumns::Name), QStringLiteral("<装饰>平整"));
    EXPECT_EQ(g.text(2, SheetColumns::Name), QStringLiteral("砂"));
    EXPECT_EQ(g.text(3, SheetColumns::Name), QStringLiteral("抹灰"));
    EXPECT_EQ(g.text(4, SheetColumns::Name), QStringLiteral("<装饰>挖土"));
    // Without a selection nothing changes.
    g.setCurrentCell(-1, -1);
    const grid::GridModel before = g;
    editor::MakeQFLX(g, 0, 0, c.ctx);
    EXPECT_TRUE(g == before);
}

// ---- technical measure (MakeAsJS) ------------------------------------------------------------

TEST(MakeAsJS, TogglesMarkNameAndColourOfTheCurrentRow)
{
    // The command toggles: an empty or 0 mark becomes 1 and the name gains the [措] prefix, while 1
    // becomes 0 and the prefix goes if it is there. Mark 10 belongs to the provisional sum and is
    // left alone.
    struct Case {
        const char* what;
        QString mark, name;
        QString newMark, newName;  // newMark empty: unchanged
        bool measureColour;
    };
    const QList<Case> cases = {
        {"empty mark", "", "脚手架", "1", "[措]脚手架", true},
        {"mark 0", "0", "脚手架", "1", "[措]脚手架", true},
        {"marked", "1", "[措]脚手架", "0", "脚手架", false},
        {"marked, prefix gone", "1", "脚手架", "0", "脚手架", false},
        {"provisional sum", "10", "专业工程", {}, {}, false},
    };
    // Unlike the fee type, this mark works in both pricing modes.
    for (qint32 mode : {kNormPricing, kBillPricing}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << k.what << " mode " << mode);
            Context c(mode);
            grid::GridModel g = emptySheet(4, c.ctx.topItemLevel);
            putRow(g, 2, {1, "17-1-1", k.name, "1701"});
            g.setText(2, SheetColumns::MeasureFlag, k.mark);
            // An arbitrary starting colour, so that a row set to the cleared colour can be told
            // from a row that was never recoloured.
            g.setBackColor(grid::CellRange(2, 1, 2, kLast), QColor(1, 2, 3));
            const grid::GridModel before = g;
            g.setCurrentCell(2, 4);
            editor::MakeAsJS(g, c.ctx);
            g.setCurrentCell(-1, -1);
            if (k.newMark.isEmpty()) {
                grid::GridModel expected = before;
                expected.setCurrentCell(-1, -1);
                EXPECT_TRUE(g == expected);
                EXPECT_EQ(c.record.NeedSave, 0);
                continue;
            }
            EXPECT_EQ(g.text(2, SheetColumns::MeasureFlag), k.newMark);
            EXPECT_EQ(g.text(2, SheetColumns::Name), k.newName);
            // Taking the mark off paints the row in the cleared colour; the colour it had before
            // the mark does not come back.
            expectRowBack(g, 2, k.measureColour ? editor::kMeasureRowColor : editor::clearedMarkColor());
            EXPECT_EQ(c.record.NeedSave, -1);
        }
    }
}

TEST(MakeAsJS, TwiceGivesTheNameBackAndTheClearedColour)
{
    Context c(kNormPricing);
    grid::GridModel g = emptySheet(3, 1);
    putRow(g, 1, {1, "17-1-1", "综合脚手架", "1701"});
    g.setBackColor(grid::CellRange(1, 1, 1, kLast), QColor(10, 20, 30));
    g.setCurrentCell(1, 3);
    editor::MakeAsJS(g, c.ctx);
    editor::MakeAsJS(g, c.ctx);
    EXPECT_EQ(g.text(1, SheetColumns::Name), QStringLiteral("综合脚手架"));
    EXPECT_EQ(g.text(1, SheetColumns::MeasureFlag), QStringLiteral("0"));
    expectRowBack(g, 1, editor::clearedMarkColor());
    // Makes sure that the row check above could not pass merely because the first colour was
    // restored.
    EXPECT_NE(editor::clearedMarkColor(), QColor(10, 20, 30));

    // No current data row: nothing.
    const grid::GridModel before = g;
    // Neither the missing row -1 nor row 0 is a data row, so the command must do nothing.
    for (int row : {-1, 0}) {
        g.setCurrentCell(row, 3);
        editor::MakeAsJS(g, c.ctx);
    }
    // The copy was taken with the cursor at this cell, so it is put back before the grids are
    // compared.
    g.setCurrentCell(1, 3);
    EXPECT_TRUE(g == before);
}

// ---- specialty-work provisional sum (MakeAsZYGC) --------------------------------------------

namespace {

// Two bill items with norms and one without, in rows 1 to 6; the first norm also has a main
// material at level 2. The rows after 6 stay blank and show whether a colour runs past the last
// item.
grid::GridModel itemsWithNorms()
{
    grid::GridModel g = emptySheet(9, 0);
    putRow(g, 1, {0, "010101001001", "平整场地", "11"});
    putRow(g, 2, {1, "1-1-1", "人工平整", "101"});
    putRow(g, 3, {2, "主材-1", "砂", "0"});
    putRow(g, 4, {0, "010101002001", "挖一般土方", "12"});
    putRow(g, 5, {1, "1-2-1", "人工挖土", "102"});
    putRow(g, 6, {0, "010101003001", "回填方", "13"});  // no norm under it
    return g;
}

}  // namespace

TEST(MakeAsZYGC, MarksBillItemsAndColoursTheirRows)
{
    Context c(kBillPricing);
    grid::GridModel g = itemsWithNorms();
    g.setSelection(1, 3, 1, 3);
    editor::MakeAsZYGC(g, c.ctx);
    EXPECT_EQ(g.text(1, SheetColumns::MeasureFlag), QStringLiteral("10"));
    // Only the bill item carries the mark, while the colour covers its whole group down to the
    // main material in row 3.
    EXPECT_TRUE(g.text(2, SheetColumns::MeasureFlag).isEmpty());
    for (int r : {1, 2, 3})
        expectRowBack(g, r, editor::kProvisionalSumColor);
    EXPECT_FALSE(g.cellBackColor(4, 1).isValid());
    EXPECT_EQ(g.text(1, SheetColumns::Name), QStringLiteral("平整场地"));
    EXPECT_EQ(c.record.NeedSave, -1);

    // A selection over items and norms toggles each item; the norm rows are skipped.
    g.setSelection(1, 3, 6, 3);
    editor::MakeAsZYGC(g, c.ctx);
    EXPECT_EQ(g.text(1, SheetColumns::MeasureFlag), QStringLiteral("0"));
    EXPECT_EQ(g.text(4, SheetColumns::MeasureFlag), QStringLiteral("10"));
    EXPECT_EQ(g.text(6, SheetColumns::MeasureFlag), QStringLiteral("10"));
    EXPECT_TRUE(g.text(5, SheetColumns::MeasureFlag).isEmpty());
    for (int r : {1, 2, 3})
        expectRowBack(g, r, editor::clearedMarkColor());
    for (int r : {4, 5, 6})
        expectRowBack(g, r, editor::kProvisionalSumColor);
    // An item without norms changes alone.
    EXPECT_FALSE(g.cellBackColor(7, 1).isValid());
}

TEST(MakeAsZYGC, ClearsATechnicalMeasureMarkOfAnItem)
{
    Context c(kBillPricing);
    grid::GridModel g = itemsWithNorms();
    // With a measure mark present the first call clears it to 0; a second call would be needed to
    // reach 10.
    g.setText(4, SheetColumns::MeasureFlag, "1");
    g.setCurrentCell(4, 2);
    editor::MakeAsZYGC(g, c.ctx);
    EXPECT_EQ(g.text(4, SheetColumns::MeasureFlag), QStringLiteral("0"));
    expectRowBack(g, 4, editor::clearedMarkColor());
    expectRowBack(g, 5, editor::clearedMarkColor());
}

TEST(MakeAsZYGC, NothingInNormModeOrOnNormRows)
{
    for (qint32 mode : {kNormPricing, kBillPricing}) {
        Context c(mode);
        grid::GridModel g = itemsWithNorms();
        // Norm pricing is tried on all six filled rows, bill pricing only on rows 2 and 3, which
        // hold no bill item. So one run tests the mode and the other the kind of row.
        g.setSelection(mode == kNormPricing ? 1 : 2, 1, mode == kNormPricing ? 6 : 3, 1);
        const grid::GridModel before = g;
        editor::MakeAsZYGC(g, c.ctx);
        EXPECT_TRUE(g == before) << mode;
        EXPECT_EQ(c.record.NeedSave, 0);
    }
}

// ---- colours ---------------------------------------------------------------------------------

TEST(RowColours, FontAndBackColourOfTheSelectedRowsOnly)
{
    Context c(kBillPricing);
    grid::GridModel g = itemsWithNorms();
    // Only columns 4 to 7 are selected, yet both commands colour the rows from column 1 to the
    // last.
    g.setSelection(2, 4, 3, 7);
    editor::MakeBackColor(g, QColor(255, 255, 0), c.ctx);
    editor::MakeFontColor(g, QColor(200, 0, 0), c.ctx);
    for (int r : {2, 3}) {
        expectRowBack(g, r, QColor(255, 255, 0));
        for (int col = 1; col <= kLast; ++col)
            EXPECT_EQ(g.cellForeColor(r, col), QColor(200, 0, 0));
    }
    // The rows directly above and below the selection must stay without a colour.
    for (int r : {1, 4})
        for (int col = 0; col <= kLast; ++col) {
            EXPECT_FALSE(g.cellBackColor(r, col).isValid());
            EXPECT_FALSE(g.cellForeColor(r, col).isValid());
        }
    EXPECT_EQ(c.record.NeedSave, -1);
    EXPECT_EQ(c.record.NeedCollect, 0);  // a colour is no figure

    // A fresh context starts with NeedSave at 0, since the first one is already flagged by the
    // colours above.
    Context other(kBillPricing);
    g.setCurrentCell(-1, -1);
    const grid::GridModel before = g;
    editor::MakeBackColor(g, QColor(0, 0, 255), other.ctx);
    EXPECT_TRUE(g == before);
    EXPECT_EQ(other.record.NeedSave, 0);
}

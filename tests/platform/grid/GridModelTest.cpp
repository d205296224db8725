#include <gtest/gtest.h>

#include "platform/grid/GridChangeWatch.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridOutline.h"

#include <QRandomGenerator>

#include <algorithm>
#include <stdexcept>
#include <functional>
#include <memory>
#include <set>

using namespace grid;

namespace {

// A sheet-like outline under a header row:
//   0 header            (not a node)
//   1 A     node 0
//   2  a1   node 1
//   3   x   node 2
//   4   y   data row (not a node)
//   5  a2   node 1
//   6 B     node 0
//   7  b1   node 1
//   8   z   node 2
GridModel outlineGrid()
{
    GridModel g;
    g.setCols(2);
    g.setRows(9);
    g.setFixedRows(1);
    const int levels[] = {0, 0, 1, 2, 0, 1, 0, 1, 2};
    for (int r = 1; r < 9; ++r) {
        g.setText(r, 1, QString::number(r));
        if (r != 4) {
            g.setNode(r, true);
            g.setOutlineLevel(r, levels[r]);
        }
    }
    return g;
}

std::vector<int> hiddenOf(const GridModel& g)
{
    std::vector<int> rows;
    const std::vector<bool> all = g.hiddenRows();
    for (int r = 0; r < g.rows(); ++r) {
        EXPECT_EQ(all[size_t(r)], g.isRowHidden(r)) << "row " << r;  // both answers agree
        if (all[size_t(r)])
            rows.push_back(r);
    }
    return rows;
}

struct Recorder : GridObserver {
    int cells = 0, inserted = 0, removed = 0, resets = 0, aboutToReset = 0, destroyed = 0;
    void cellsChanged(const CellRange&) override { ++cells; }
    void rowsInserted(int, int) override { ++inserted; }
    void rowsRemoved(int, int) override { ++removed; }
    void gridAboutToBeReset() override { ++aboutToReset; }
    void gridReset() override { ++resets; }
    void gridDestroyed() override { ++destroyed; }
};

}  // namespace

TEST(GridModel, ReadsOutsideTheGridAnswerEmptyAndWritesThrow)
{
    GridModel g;
    g.setCols(3);
    g.setRows(2);
    g.setText(1, 2, QStringLiteral("末格"));
    g.setRowData(1, 7);
    g.setBold(CellRange(1, 2), true);

    for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 3}, {99, 99}}) {
        EXPECT_TRUE(g.text(r, c).isEmpty()) << r << "," << c;
        EXPECT_FALSE(g.cellBold(r, c));
        EXPECT_FALSE(g.cellBackColor(r, c).isValid());
    }
    EXPECT_FALSE(g.rowData(2).isValid());
    EXPECT_FALSE(g.colData(3).isValid());
    EXPECT_EQ(g.outlineLevel(-1), 0);
    EXPECT_EQ(g.outlineParent(5), -1);
    EXPECT_EQ(g.text(1, 2), QStringLiteral("末格"));
    EXPECT_TRUE(g.text(0, 0).isEmpty());

    EXPECT_THROW(g.setText(2, 0, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW(g.setText(0, 3, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW(g.setText(-1, 0, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW(g.setRowData(2, 1), std::out_of_range);
    EXPECT_THROW(g.setBold(CellRange(0, 0, 1, 3), true), std::out_of_range);
    EXPECT_THROW(g.setFixedRows(3), std::out_of_range);
    EXPECT_THROW(g.setCurrentCell(2, 0), std::out_of_range);
    EXPECT_THROW(g.removeRows(1, 2), std::out_of_range);
    EXPECT_THROW(g.setOutlineLevel(0, -1), std::invalid_argument);
    // A refused range write changed nothing, not even its first rows.
    EXPECT_FALSE(g.cellBold(0, 0));
}

TEST(GridModel, InsertAndRemoveRowsKeepTextsDataFormatsAndOutlineTogether)
{
    GridModel g;
    g.setCols(4);
    g.setRows(5);
    for (int r = 0; r < 5; ++r) {
        g.setText(r, 0, QStringLiteral("行%1").arg(r));
        g.setRowData(r, r * 10);
        g.setNode(r, r % 2 == 1);
        g.setOutlineLevel(r, r);
    }
    g.setBackColor(CellRange(3, 1, 3, 3), QColor(231, 235, 239));
    g.setBold(CellRange(4, 0), true);

    g.insertRows(2, 2);
    ASSERT_EQ(g.rows(), 7);
    for (int r : {2, 3}) {
        EXPECT_TRUE(g.text(r, 0).isEmpty());
        EXPECT_FALSE(g.rowData(r).isValid());
        EXPECT_FALSE(g.isNode(r));
        EXPECT_EQ(g.outlineLevel(r), 0);
    }
    const int oldRowAt[] = {0, 1, -1, -1, 2, 3, 4};
    for (int r = 0; r < 7; ++r) {
        const int old = oldRowAt[r];
        if (old < 0)
            continue;
        EXPECT_EQ(g.text(r, 0), QStringLiteral("行%1").arg(old));
        EXPECT_EQ(g.rowData(r), QVariant(old * 10));
        EXPECT_EQ(g.isNode(r), old % 2 == 1);
        EXPECT_EQ(g.outlineLevel(r), old);
    }
    EXPECT_EQ(g.cellBackColor(5, 2), QColor(231, 235, 239));
    EXPECT_FALSE(g.cellBackColor(5, 0).isValid());
    EXPECT_TRUE(g.cellBold(6, 0));

    g.removeRows(1, 3);  // old row 1 and the two new rows
    ASSERT_EQ(g.rows(), 4);
    EXPECT_EQ(g.text(1, 0), QStringLiteral("行2"));
    EXPECT_EQ(g.rowData(2), QVariant(30));
    EXPECT_EQ(g.cellBackColor(2, 3), QColor(231, 235, 239));
    EXPECT_TRUE(g.cellBold(3, 0));
    EXPECT_FALSE(g.cellBold(2, 0));

    const int item = g.addItem(QStringLiteral("甲\t乙\t\t丁\t多余"), 1);
    EXPECT_EQ(item, 1);
    EXPECT_EQ(g.text(1, 1), QStringLiteral("乙"));
    EXPECT_EQ(g.text(1, 3), QStringLiteral("丁"));
    EXPECT_EQ(g.text(2, 0), QStringLiteral("行2"));

    g.moveRow(4, 0);  // the bold last row goes first, with everything it has
    EXPECT_EQ(g.text(0, 0), QStringLiteral("行4"));
    EXPECT_TRUE(g.cellBold(0, 0));
    EXPECT_EQ(g.rowData(0), QVariant(40));
    EXPECT_EQ(g.text(1, 0), QStringLiteral("行0"));
}

TEST(GridModel, CollapsingANodeHidesItsDescendantsOnly)
{
    GridModel g = outlineGrid();
    EXPECT_TRUE(hiddenOf(g).empty());

    g.setCollapsed(2, true);  // a1: its node x and data row y
    EXPECT_EQ(hiddenOf(g), (std::vector<int>{3, 4}));

    g.setCollapsed(1, true);  // A: everything up to B
    EXPECT_EQ(hiddenOf(g), (std::vector<int>{2, 3, 4, 5}));

    g.setCollapsed(1, false);  // a1 stays folded
    EXPECT_EQ(hiddenOf(g), (std::vector<int>{3, 4}));

    g.setCollapsed(4, true);  // a data row has no group: nothing more is hidden
    g.setCollapsed(8, true);  // a node without rows under it
    EXPECT_EQ(hiddenOf(g), (std::vector<int>{3, 4}));

    g.setRowHidden(7, true);  // explicit hiding is independent of folding
    g.setCollapsed(2, false);
    EXPECT_EQ(hiddenOf(g), (std::vector<int>{7}));
    EXPECT_TRUE(g.rowHiddenFlag(7));
    EXPECT_FALSE(g.rowHiddenFlag(3));
}

TEST(GridModel, OutlineLookupsFollowNodesAndLevels)
{
    GridModel g = outlineGrid();
    struct Case {
        int row, groupEnd, parent, root, firstChild, lastChild, nextSibling;
    };
    const Case cases[] = {
        {0, 0, -1, -1, -1, -1, -1},  // header: not a node
        {1, 5, -1, -1, 2, 5, 6},     // A
        {2, 4, 1, 1, 3, 3, 5},       // a1: y is a data row, not a child
        {3, 4, 2, 1, -1, -1, -1},    // x: owns the data row y, has no child node
        {4, 4, 3, 1, -1, -1, -1},    // y: inside x's group
        {5, 5, 1, 1, -1, -1, -1},    // a2: last under A
        {6, 8, -1, -1, 7, 7, -1},    // B: last top-level node
        {7, 8, 6, 6, 8, 8, -1},
        {8, 8, 7, 6, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(g.groupEnd(c.row), c.groupEnd);
        EXPECT_EQ(g.outlineParent(c.row), c.parent);
        EXPECT_EQ(g.outlineRoot(c.row), c.root);
        EXPECT_EQ(g.firstChild(c.row), c.firstChild);
        EXPECT_EQ(g.lastChild(c.row), c.lastChild);
        EXPECT_EQ(g.nextSibling(c.row), c.nextSibling);
    }

    // A child deeper than a later sibling: levels 0, 2, 1 make both the level-2 and the level-1
    // node children of the level-0 node, and the last child is the level-1 one.
    GridModel h;
    h.setCols(1);
    h.setRows(3);
    for (int r = 0; r < 3; ++r)
        h.setNode(r, true);
    h.setOutlineLevel(1, 2);
    h.setOutlineLevel(2, 1);
    EXPECT_EQ(h.outlineParent(2), 0);
    EXPECT_EQ(h.lastChild(0), 2);
    EXPECT_EQ(h.nextSibling(1), 2);
}

TEST(GridModel, ObserversHearEachChangeButOnlyOneResetForABatch)
{
    GridModel g;
    g.setCols(40);
    Recorder rec;
    g.addObserver(&rec);

    g.setRows(3);
    g.setText(1, 1, QStringLiteral("a"));
    g.setText(1, 2, QString());  // an empty write on an empty cell changes nothing
    g.removeRows(0, 1);
    EXPECT_EQ(rec.inserted, 1);
    EXPECT_EQ(rec.cells, 1);
    EXPECT_EQ(rec.removed, 1);

    {
        GridModel::BatchUpdate batch(g);
        GridModel::BatchUpdate nested(g);
        g.setRows(1000);
        for (int r = 0; r < 1000; ++r)
            for (int c = 0; c < 40; ++c)
                g.setText(r, c, QStringLiteral("值"));
        g.setCols(41);
    }
    EXPECT_EQ(rec.cells, 1);
    EXPECT_EQ(rec.inserted, 1);
    EXPECT_EQ(rec.aboutToReset, 1);
    EXPECT_EQ(rec.resets, 1);

    GridModel other;
    other.setRows(2);
    g = other;  // assignment keeps the observer and tells it
    EXPECT_EQ(rec.resets, 2);
    EXPECT_TRUE(g == other);
    g.setRows(5);
    EXPECT_EQ(rec.inserted, 2);

    {
        auto temporary = std::make_unique<GridModel>();
        Recorder gone;
        temporary->addObserver(&gone);
        temporary.reset();
        EXPECT_EQ(gone.destroyed, 1);
    }
    g.removeObserver(&rec);
}

TEST(GridModel, SelectionFollowsRemovedRowsAndListsTheSelectedBlock)
{
    GridModel g;
    g.setCols(3);
    g.setRows(6);
    g.setSelection(4, 1, 2, 2);
    EXPECT_EQ(g.selectedRows(), (std::vector<int>{2, 3, 4}));

    g.setRows(4);  // the current row went away: it moves to the last row
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(g.rowSel(), 2);
    g.setCols(1);
    EXPECT_EQ(g.col(), 0);
    EXPECT_EQ(g.colSel(), 0);

    g.setRows(0);
    EXPECT_EQ(g.row(), -1);
    EXPECT_TRUE(g.selectedRows().empty());
}

TEST(GridModel, PickedRowsAreTheSelectedRowsUntilTheSelectionMovesOrTheRowsChange)
{
    GridModel g;
    g.setCols(3);
    g.setRows(8);
    g.setSelection(2, 1, 3, 1);
    g.setPickedRows({6, 2, 4, 6});
    EXPECT_EQ(g.pickedRows(), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(g.selectedRows(), (std::vector<int>{2, 4, 6})) << "top to bottom, each once";
    EXPECT_THROW(g.setPickedRows({9}), std::out_of_range);

    g.setCurrentCell(2, 1);  // the same cell again: a plain click forgets the picks
    EXPECT_EQ(g.selectedRows(), (std::vector<int>{2}));

    struct Change {
        const char* what;
        std::function<void(GridModel&)> apply;
    };
    for (const Change& c : {Change{"insert", [](GridModel& m) { m.insertRows(1, 1); }},
                            Change{"remove", [](GridModel& m) { m.removeRows(7, 1); }},
                            Change{"move", [](GridModel& m) { m.moveRow(1, 5); }},
                            Change{"clear", [](GridModel& m) { m.clear(); }}}) {
        GridModel m(g);
        m.setPickedRows({3, 5});
        c.apply(m);
        EXPECT_TRUE(m.pickedRows().empty()) << c.what;
    }
}

TEST(GridModel, RowBlocksGoInBeforeTheRowsTheyNameAndComeOutInOnePass)
{
    GridModel g;
    g.setCols(2);
    g.setRows(4);
    for (int r = 0; r < 4; ++r) {
        g.setText(r, 0, QStringLiteral("行%1").arg(r));
        g.setRowData(r, r);
    }
    g.setBackColor(CellRange(2, 1), QColor(1, 2, 3));
    g.insertRowBlocks({{4, 1}, {1, 2}, {3, 0}, {1, 1}});
    ASSERT_EQ(g.rows(), 8);
    const char* want[] = {"行0", "", "", "", "行1", "行2", "行3", ""};
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(g.text(r, 0), QString::fromUtf8(want[r])) << r;
    EXPECT_EQ(g.rowData(5), QVariant(2));
    EXPECT_FALSE(g.rowData(1).isValid());
    EXPECT_EQ(g.cellBackColor(5, 1), QColor(1, 2, 3));
    EXPECT_THROW(g.insertRowBlocks({{9, 1}}), std::out_of_range);
    EXPECT_EQ(g.rows(), 8);

    // Removing blocks in one pass gives back the grid as it was, its looks and row data too.
    g.removeRowBlocks({{7, 1}, {1, 3}, {3, 0}});
    ASSERT_EQ(g.rows(), 4);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(g.text(r, 0), QStringLiteral("行%1").arg(r)) << r;
        EXPECT_EQ(g.rowData(r), QVariant(r)) << r;
    }
    EXPECT_EQ(g.cellBackColor(2, 1), QColor(1, 2, 3));
    EXPECT_THROW(g.removeRowBlocks({{1, 2}, {2, 1}}), std::invalid_argument);
    EXPECT_THROW(g.removeRowBlocks({{3, 2}}), std::out_of_range);
    EXPECT_EQ(g.rows(), 4);
}

// A row written in one go holds what the same cells written one by one give, whatever the
// texts (short, long, empty, a column written twice), and the views hear of it once, for the
// columns written.
TEST(GridModel, ARowWrittenInOneGoHoldsWhatCellByCellWritesGiveAndIsToldOnce)
{
    constexpr int kRows = 40, kCols = 12;
    GridModel one, each;
    for (GridModel* g : {&one, &each}) {
        g->setCols(kCols);
        g->setRows(kRows);
    }
    QRandomGenerator random(47);
    const auto someText = [&]() -> QString {
        switch (random.bounded(5)) {
        case 0: return QString::number(random.bounded(100000) / 100.0, 'f', 2);
        case 1: return QStringLiteral("人工挖土方 普通土 深度%1m以内").arg(random.bounded(9));
        case 2: return QStringLiteral("code-%1-long-enough-for-the-store").arg(random.bounded(1000));
        case 3: return QStringLiteral("m3");
        default: return QString();
        }
    };
    struct Ranges : GridObserver {
        std::vector<CellRange> seen;
        void cellsChanged(const CellRange& range) override { seen.push_back(range); }
    } heard;
    one.addObserver(&heard);
    for (int round = 0; round < 600; ++round) {
        const int row = int(random.bounded(kRows));
        std::vector<std::pair<int, QString>> cells;
        const int count = int(random.bounded(kCols + 4));
        for (int k = 0; k < count; ++k)
            cells.emplace_back(int(random.bounded(kCols)), someText());
        heard.seen.clear();
        std::vector<QString> before;
        for (int c = 0; c < kCols; ++c)
            before.push_back(one.text(row, c));
        one.setRowTexts(row, cells.data(), cells.size());
        for (const auto& [col, text] : cells)
            each.setText(row, col, text);
        ASSERT_TRUE(one == each) << "round " << round;
        // Told once, for the columns written, unless nothing was written.
        int first = kCols, last = -1;
        for (const auto& [col, text] : cells)
            if (!text.isEmpty() || !before[size_t(col)].isEmpty()) {
                first = std::min(first, col);
                last = std::max(last, col);
            }
        if (last < 0) {
            EXPECT_TRUE(heard.seen.empty()) << "round " << round;
        } else {
            ASSERT_EQ(heard.seen.size(), 1u) << "round " << round;
            EXPECT_EQ(heard.seen[0].row1, row);
            EXPECT_EQ(heard.seen[0].row2, row);
            EXPECT_EQ(heard.seen[0].col1, first);
            EXPECT_EQ(heard.seen[0].col2, last);
        }
    }
    // A column outside the grid: nothing of the row is written.
    const std::pair<int, QString> bad[] = {{0, QStringLiteral("新")}, {kCols, QStringLiteral("x")}};
    const QString kept = one.text(3, 0);
    EXPECT_THROW(one.setRowTexts(3, bad, 2), std::out_of_range);
    EXPECT_EQ(one.text(3, 0), kept);
    EXPECT_THROW(one.setRowTexts(kRows, bad, 1), std::out_of_range);
    one.removeObserver(&heard);
}

// The outline stamp changes with every change of rows, nodes or levels, stays through every other
// change, and is never shared: a copy, a moved grid and a new grid at a freed address hold their own.
TEST(GridModel, TheOutlineStampChangesWithTheOutlineOnlyAndIsNeverShared)
{
    struct Case {
        const char* what;
        bool outline;
        std::function<void(GridModel&)> change;
    };
    const Case cases[] = {
        {"node flag", true, [](GridModel& g) { g.setNode(4, true); }},
        {"outline level", true, [](GridModel& g) { g.setOutlineLevel(2, 0); }},
        {"rows inserted", true, [](GridModel& g) { g.insertRows(3, 2); }},
        {"rows removed", true, [](GridModel& g) { g.removeRows(3); }},
        {"row moved", true, [](GridModel& g) { g.moveRow(2, 6); }},
        {"row blocks inserted", true, [](GridModel& g) { g.insertRowBlocks({{2, 1}, {5, 1}}); }},
        {"row blocks removed", true, [](GridModel& g) { g.removeRowBlocks({{2, 1}, {5, 1}}); }},
        {"row count", true, [](GridModel& g) { g.setRows(4); }},
        {"item added", true, [](GridModel& g) { g.addItem(QStringLiteral("a\tb"), 2); }},
        {"cleared", true, [](GridModel& g) { g.clear(); }},
        {"assigned a copy", true, [](GridModel& g) { g = outlineGrid(); }},
        {"text", false, [](GridModel& g) { g.setText(3, 1, QStringLiteral("x")); }},
        {"row texts", false, [](GridModel& g) {
             const std::pair<int, QString> cells[] = {{0, QStringLiteral("a")}, {1, QStringLiteral("b")}};
             g.setRowTexts(2, cells, 2);
         }},
        {"format", false, [](GridModel& g) { g.setBold(CellRange(1, 0, 3, 1), true); }},
        {"collapsed and hidden", false, [](GridModel& g) {
             g.setCollapsed(1, true);
             g.setRowHidden(4, true);
             g.setRowHeight(5, 0);
         }},
        {"row data and current cell", false, [](GridModel& g) {
             g.setRowData(2, 7);
             g.setCurrentCell(3, 1);
         }},
        {"columns", false, [](GridModel& g) { g.setCols(5); }},
    };
    std::set<quint64> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridModel g = outlineGrid();
        const quint64 before = outlineStamp(g);
        EXPECT_TRUE(seen.insert(before).second);
        c.change(g);
        if (c.outline)
            EXPECT_TRUE(seen.insert(outlineStamp(g)).second);
        else
            EXPECT_EQ(outlineStamp(g), before);
    }

    GridModel g = outlineGrid();
    const GridModel copy(g);
    EXPECT_NE(outlineStamp(copy), outlineStamp(g));
    GridModel moved(std::move(g));
    EXPECT_NE(outlineStamp(moved), outlineStamp(copy));
    EXPECT_NE(outlineStamp(moved), outlineStamp(g));
    const quint64 old = outlineStamp(moved);
    g = std::move(moved);
    EXPECT_NE(outlineStamp(g), old);
    EXPECT_NE(outlineStamp(moved), old);
    // A grid made where another one lived does not answer the other's stamp.
    std::set<quint64> stamps;
    for (int i = 0; i < 20; ++i) {
        auto made = std::make_unique<GridModel>();
        EXPECT_TRUE(stamps.insert(outlineStamp(*made)).second);
    }
}

// A watch tells any change; one narrowed to columns only texts there, new or removed rows and
// resets, not texts elsewhere, formats or row properties.
TEST(GridChangeWatch, AWatchOfColumnsHearsOnlyWhatTouchesThem)
{
    GridModel g;
    g.setCols(10);
    g.setRows(5);
    GridChangeWatch all;
    GridChangeWatch layout;
    layout.onlyColumns({2, 3});
    all.watch(g);
    layout.watch(g);
    EXPECT_TRUE(all.changed() && layout.changed());  // nothing known before
    struct Case {
        const char* name;
        std::function<void()> change;
        bool heardByLayout;
    };
    const Case cases[] = {
        {"a text elsewhere", [&] { g.setText(1, 8, QStringLiteral("12.5")); }, false},
        {"a text in a watched column", [&] { g.setText(1, 3, QStringLiteral("1-1-1")); }, true},
        {"a range over a watched column", [&] { g.setRowTexts(2, std::vector<std::pair<int, QString>>{{1, "a"}, {4, "b"}}.data(), 2); }, true},
        {"a row's property", [&] { g.setRowHeight(2, 400); }, false},
        {"a column's property", [&] { g.setColWidth(3, 900); }, false},
        {"rows added", [&] { g.setRows(7); }, true},
        {"rows removed", [&] { g.setRows(6); }, true},
        {"a batch", [&] { GridModel::BatchUpdate batch(g); g.setText(1, 8, QStringLiteral("3")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        all.clear();
        layout.clear();
        c.change();
        EXPECT_TRUE(all.changed());
        EXPECT_EQ(layout.changed(), c.heardByLayout);
    }
}

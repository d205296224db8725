#include <gtest/gtest.h>

#include "platform/grid/GapArray.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridMemory.h"
#include "platform/grid/GridModel.h"

#include <QColor>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <vector>

// Cell texts and formats are kept compactly: texts in forms that depend on their length and
// characters, formats as runs of columns. Whatever the form, what was set comes back exactly,
// through copies, edits and files.
using namespace grid;

namespace {

QString repeated(const QString& piece, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// Texts at and around the limits of each form.
std::vector<QString> textsOfEveryForm()
{
    return {
        QStringLiteral("0"), QStringLiteral("-"), QStringLiteral("E"), QStringLiteral("1234.56"),
        QStringLiteral("1234.57"), QStringLiteral("-0.005"), QStringLiteral("+1.5e-3"), QStringLiteral("1.5E+3"),
        QStringLiteral("1,234.56"), QStringLiteral("2024/12/17"), QStringLiteral("e"),
        QStringLiteral("12345678901234"), QStringLiteral("123456789012345"), QStringLiteral("12345678901235"),
        QStringLiteral("m3"), QStringLiteral("abcdefg"), QStringLiteral("abcdefh"), QStringLiteral("abcdefgh"),
        QStringLiteral("abcdefgi"), QStringLiteral(" 12"), QStringLiteral("12 "), QStringLiteral("1-2-8*2"),
        QString::fromUtf16(u"\u00ff\u00ff"), QString::fromUtf16(u"\u0100b"), QStringLiteral("个"),
        QStringLiteral("个项台"), QStringLiteral("个项台套"), QString::fromUtf16(u"𠀀"),
        QString(1, QChar(0)), QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"),
        repeated(QString::fromUtf16(u"\u00e9"), 20), repeated(QStringLiteral("挖一般土方"), 20),
        repeated(QStringLiteral("0123456789"), 100),
        // Longer than the buffer a file is read through.
        repeated(QStringLiteral("现浇构件钢筋 HRB400 Φ10以内;"), 12000),
        repeated(QStringLiteral("Latin only, 1234.56;"), 20000),
    };
}

}  // namespace

TEST(GridText, EveryFormOfTextComesBackExactlyAndComparesOnlyEqualToItself)
{
    const std::vector<QString> texts = textsOfEveryForm();
    const int n = int(texts.size());
    GridModel g;
    g.setCols(3);
    g.setRows(n);
    for (int i = 0; i < n; ++i) {
        g.setText(i, 0, texts[size_t(i)]);
        g.setText(i, 2, texts[size_t(n - 1 - i)]);
    }
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(g.text(i, 0), texts[size_t(i)]) << i;
        EXPECT_EQ(g.text(i, 0).size(), texts[size_t(i)].size()) << i;
        EXPECT_TRUE(g.text(i, 1).isNull()) << i;
        // A text read is the caller's own: changing it changes nothing in the grid.
        QString mine = g.text(i, 0);
        mine[0] = QLatin1Char('#');
        EXPECT_EQ(g.text(i, 0), texts[size_t(i)]) << i;
    }

    // Each text equals only itself, whichever form it has.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            GridModel a, b;
            a.setCols(1);
            a.setRows(1);
            b = a;
            a.setText(0, 0, texts[size_t(i)]);
            b.setText(0, 0, texts[size_t(j)]);
            EXPECT_EQ(a == b, i == j) << i << " " << j;
        }
    }

    // Through both kinds of file, and a copy.
    QTemporaryDir dir;
    for (FileContent content : {FileContent::Everything, FileContent::CellTexts}) {
        const QString path = dir.filePath(QStringLiteral("g"));
        ASSERT_TRUE(GridFile::save(g, path, content));
        GridModel loaded;
        ASSERT_TRUE(GridFile::load(path, loaded));
        const GridModel copy = loaded;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(copy.text(i, 0), texts[size_t(i)]) << i;
            EXPECT_EQ(copy.text(i, 2), texts[size_t(n - 1 - i)]) << i;
        }
        EXPECT_TRUE(copy == g);
    }
}

TEST(GridText, TextsSurviveManyReplacementsRemovalsAndCopies)
{
    // Long texts replaced over and over leave their old bytes behind, which the grid reclaims from
    // time to time; every text kept must come through that intact.
    constexpr int kRows = 300, kCols = 8;
    GridModel g;
    g.setCols(kCols);
    g.setRows(kRows);
    std::vector<std::vector<QString>> shadow(kRows, std::vector<QString>(kCols));
    QRandomGenerator random(20241217);
    const auto someText = [&](int round) {
        switch (random.bounded(4)) {
        case 0: return QString::number(random.bounded(100000) / 100.0, 'f', 2);
        case 1: return QStringLiteral("清单项目特征描述第%1轮 ").arg(round) + repeated(QStringLiteral("土"), int(random.bounded(300)));
        case 2: return QStringLiteral("material-%1-").arg(round) + repeated(QStringLiteral("x"), int(random.bounded(500)));
        default: return QString();
        }
    };
    GridModel snapshot;
    std::vector<std::vector<QString>> snapshotShadow;
    for (int round = 0; round < 60; ++round) {
        for (int k = 0; k < 400; ++k) {
            const int r = int(random.bounded(kRows)), c = int(random.bounded(kCols));
            const QString t = someText(round);
            g.setText(r, c, t);
            shadow[size_t(r)][size_t(c)] = t;
        }
        if (round % 10 == 3) {
            g.removeRows(10, 20);
            shadow.erase(shadow.begin() + 10, shadow.begin() + 30);
            g.insertRows(0, 20);
            shadow.insert(shadow.begin(), 20, std::vector<QString>(kCols));
        }
        if (round == 20) {
            snapshot = g;
            snapshotShadow = shadow;
        }
        if (round == 40) {
            g.setCols(5);
            g.setCols(kCols);
            for (auto& row : shadow)
                for (int c = 5; c < kCols; ++c)
                    row[size_t(c)].clear();
        }
    }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            ASSERT_EQ(g.text(r, c), shadow[size_t(r)][size_t(c)]) << r << "," << c;
    // The copy taken on the way kept its own texts.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            ASSERT_EQ(snapshot.text(r, c), snapshotShadow[size_t(r)][size_t(c)]) << r << "," << c;
}

TEST(GridFormats, EveryCellKeepsTheFormatLastGivenItWhateverRangesWereUsed)
{
    // Random overlapping ranges, set and cleared, against a plain table of every cell's format.
    constexpr int kRows = 12, kCols = 30;
    struct Shadow {
        QColor back, fore;
        bool bold = false;
    };
    GridModel g;
    g.setCols(kCols);
    g.setRows(kRows);
    std::vector<std::vector<Shadow>> shadow(kRows, std::vector<Shadow>(kCols));
    const QColor colours[] = {QColor(), QColor(231, 235, 239), QColor(255, 0, 0), QColor(0, 0, 255, 128)};
    QRandomGenerator random(4711);
    QTemporaryDir dir;
    for (int step = 0; step < 3000; ++step) {
        const int r1 = int(random.bounded(kRows)), r2 = int(random.bounded(kRows));
        const int c1 = int(random.bounded(kCols)), c2 = int(random.bounded(kCols));
        const CellRange range(r1, c1, r2, c2);  // corners in any order
        const int what = int(random.bounded(3));
        const QColor colour = colours[random.bounded(4)];
        const bool bold = random.bounded(2) == 1;
        if (what == 0)
            g.setBackColor(range, colour);
        else if (what == 1)
            g.setForeColor(range, colour);
        else
            g.setBold(range, bold);
        for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
            for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c) {
                Shadow& s = shadow[size_t(r)][size_t(c)];
                if (what == 0)
                    s.back = colour;
                else if (what == 1)
                    s.fore = colour;
                else
                    s.bold = bold;
            }
        if (step % 500 == 499) {
            // A cut of the last columns drops their formats; added columns come without any.
            g.setCols(kCols - 7);
            g.setCols(kCols);
            for (auto& row : shadow)
                for (int c = kCols - 7; c < kCols; ++c)
                    row[size_t(c)] = Shadow();
        }
        if (step % 100 != 0)
            continue;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                const Shadow& s = shadow[size_t(r)][size_t(c)];
                ASSERT_EQ(g.cellBackColor(r, c), s.back) << step << ": " << r << "," << c;
                ASSERT_EQ(g.cellForeColor(r, c), s.fore) << step << ": " << r << "," << c;
                ASSERT_EQ(g.cellBold(r, c), s.bold) << step << ": " << r << "," << c;
            }
        // The same formats reached in another order, and through a file, compare equal.
        GridModel rebuilt;
        rebuilt.setCols(kCols);
        rebuilt.setRows(kRows);
        for (int r = 0; r < kRows; ++r)
            for (int c = kCols - 1; c >= 0; --c) {
                const Shadow& s = shadow[size_t(r)][size_t(c)];
                rebuilt.setBold(CellRange(r, c), s.bold);
                rebuilt.setForeColor(CellRange(r, c), s.fore);
                rebuilt.setBackColor(CellRange(r, c), s.back);
            }
        ASSERT_TRUE(rebuilt == g) << step;
        const QString path = dir.filePath(QStringLiteral("formats"));
        ASSERT_TRUE(GridFile::save(g, path));
        GridModel loaded;
        ASSERT_TRUE(GridFile::load(path, loaded));
        ASSERT_TRUE(loaded == g) << step;
    }
}

TEST(GridStorage, RowsLeftAfterLargeRemovalsKeepTheirTextsAndFormats)
{
    // Removing most rows leaves most of the grid's cell and format arrays unused; the grid then
    // copies what is left into new arrays. What the remaining rows hold must come through.
    constexpr int kCols = 100;
    const auto fill = [](GridModel& g, int row, int tag) {
        for (int c = 0; c < kCols; ++c)
            g.setText(row, c, c % 3 == 0 ? QString::number(tag * 1000 + c) : QStringLiteral("行%1列%2").arg(tag).arg(c));
        for (int c = tag % 2; c < kCols; c += 2)
            g.setBold(CellRange(row, c), true);
        g.setBackColor(CellRange(row, 10, row, 20 + tag % 30), QColor(231, 235, tag % 256));
    };
    GridModel g;
    g.setCols(kCols);
    g.setRows(2000);
    std::vector<int> tags(2000);
    for (int r = 0; r < 2000; ++r) {
        tags[size_t(r)] = r;
        fill(g, r, r);
    }
    for (int round = 0; round < 3; ++round) {
        // Every second block of rows goes, new rows come in between.
        for (int r = int(tags.size()) - 200; r >= 0; r -= 400) {
            g.removeRows(r, 200);
            tags.erase(tags.begin() + r, tags.begin() + r + 200);
        }
        for (int k = 0; k < 100; ++k) {
            const int at = (k * 37) % (int(tags.size()) + 1);
            g.insertRows(at, 1);
            const int tag = 10000 * (round + 1) + k;
            tags.insert(tags.begin() + at, tag);
            fill(g, at, tag);
        }
    }
    GridModel expected;
    expected.setCols(kCols);
    expected.setRows(int(tags.size()));
    for (int r = 0; r < int(tags.size()); ++r)
        fill(expected, r, tags[size_t(r)]);
    ASSERT_EQ(g.rows(), expected.rows());
    for (int r = 0; r < g.rows(); ++r) {
        ASSERT_EQ(g.text(r, 4), expected.text(r, 4)) << r;
        ASSERT_EQ(g.cellBold(r, 1), expected.cellBold(r, 1)) << r;
        ASSERT_EQ(g.cellBackColor(r, 20), expected.cellBackColor(r, 20)) << r;
    }
    EXPECT_TRUE(g == expected);
}

TEST(GridStorage, RowsInsertedInTheMiddleLeaveEveryOtherRowAsItWas)
{
    // Rows carry data of every kind the program keeps there (numbers, shared and inline texts,
    // lists), heights, outline and flags; inserts of one and many rows at the start, in the
    // middle and at the end must move all of it with its row and give empty rows.
    const auto fill = [](GridModel& g, int row, int tag) {
        g.setText(row, 0, QStringLiteral("行%1").arg(tag));
        switch (tag % 4) {
        case 0: g.setRowData(row, tag); break;
        case 1: g.setRowData(row, QStringLiteral("数据%1").arg(tag).repeated(tag % 7 + 1)); break;
        case 2: g.setRowData(row, QVariantList{tag, QStringLiteral("x%1").arg(tag), double(tag) / 8}); break;
        default: break;  // no data
        }
        g.setRowHeight(row, tag % 5 == 0 ? -1 : 200 + tag);
        g.setNode(row, tag % 3 == 0);
        g.setOutlineLevel(row, tag % 4);
        g.setRowHidden(row, tag % 6 == 0);
    };
    GridModel g;
    g.setCols(3);
    g.setRows(40);
    std::vector<int> tags;
    for (int r = 0; r < 40; ++r) {
        tags.push_back(r);
        fill(g, r, r);
    }
    int next = 1000;
    const std::pair<int, int> inserts[] = {{0, 1}, {5, 3}, {20, 1}, {21, 1}, {22, 1}, {47, 2}, {0, 4}, {30, 10}};
    for (const auto& [at, count] : inserts) {
        ASSERT_LE(at, g.rows());
        g.insertRows(at, count);
        for (int k = 0; k < count; ++k) {
            EXPECT_EQ(g.text(at + k, 0), QString());
            EXPECT_FALSE(g.rowData(at + k).isValid());
            EXPECT_EQ(g.rowHeight(at + k), -1);
            EXPECT_FALSE(g.isNode(at + k));
            tags.insert(tags.begin() + at + k, next);
            fill(g, at + k, next++);
        }
    }
    GridModel expected;
    expected.setCols(3);
    expected.setRows(int(tags.size()));
    for (int r = 0; r < int(tags.size()); ++r)
        fill(expected, r, tags[size_t(r)]);
    for (int r = 0; r < g.rows(); ++r)
        ASSERT_EQ(g.rowData(r), expected.rowData(r)) << r;
    EXPECT_TRUE(g == expected);
}

TEST(GridStorage, RowsInsertedAndRemovedAnywhereInAnyOrderKeepEveryOtherRow)
{
    // Entry inserts rows one after another down a sheet, and removes them again, near and far
    // from its last place, up and down; copies, files, moves and one-pass blocks come between.
    const auto fill = [](GridModel& g, int row, int tag) {
        g.setText(row, 1, QStringLiteral("行%1").arg(tag));
        if (tag % 3 == 0)
            g.setRowData(row, QStringLiteral("数据%1").arg(tag));
        g.setRowHeight(row, 100 + tag % 50);
    };
    const auto matches = [&](const GridModel& g, const std::vector<int>& tags) {
        GridModel expected;
        expected.setCols(2);
        expected.setRows(int(tags.size()));
        for (int r = 0; r < int(tags.size()); ++r)
            if (tags[size_t(r)] >= 0)
                fill(expected, r, tags[size_t(r)]);
        return g == expected;
    };
    GridModel g;
    g.setCols(2);
    std::vector<int> tags;  // each row's tag, -1 for a row left empty
    int next = 0;
    QRandomGenerator random(47);
    QTemporaryDir dir;
    for (int step = 0; step < 3000; ++step) {
        const int rows = g.rows();
        const int pick = int(random.bounded(100));
        if (pick < 55 || rows < 4) {
            // Mostly just below the last place, sometimes anywhere.
            const int at = pick < 40 && rows > 0 ? std::min(rows, int(random.bounded(std::min(rows, 9))) + rows / 2)
                                                 : int(random.bounded(rows + 1));
            const int count = pick % 7 == 0 ? 1 + int(random.bounded(5)) : 1;
            g.insertRows(at, count);
            for (int k = 0; k < count; ++k) {
                ASSERT_EQ(g.text(at + k, 1), QString());
                ASSERT_EQ(g.rowHeight(at + k), -1);
                tags.insert(tags.begin() + at + k, -1);
                if (pick % 2 == 0) {
                    fill(g, at + k, next);
                    tags[size_t(at + k)] = next++;
                }
            }
        } else if (pick < 85) {
            const int at = int(random.bounded(rows));
            const int count = std::min(rows - at, pick % 5 == 0 ? 1 + int(random.bounded(6)) : 1);
            g.removeRows(at, count);
            tags.erase(tags.begin() + at, tags.begin() + at + count);
        } else if (pick < 90) {
            const int from = int(random.bounded(rows)), to = int(random.bounded(rows));
            g.moveRow(from, to);
            const int tag = tags[size_t(from)];
            tags.erase(tags.begin() + from);
            tags.insert(tags.begin() + to, tag);
        } else if (pick < 93) {
            const int at = int(random.bounded(rows + 1));
            g.insertRowBlocks({{at, 2}});
            tags.insert(tags.begin() + at, 2, -1);
        } else if (pick < 96) {
            GridModel copy(g);
            ASSERT_TRUE(matches(copy, tags)) << step;
            g = copy;
        } else {
            const QString path = dir.filePath(QStringLiteral("g%1.grd").arg(step));
            ASSERT_TRUE(GridFile::save(g, path)) << step;
            GridModel loaded;
            ASSERT_TRUE(GridFile::load(path, loaded)) << step;
            ASSERT_TRUE(matches(loaded, tags)) << step;
        }
        if (step % 100 == 0)
            ASSERT_TRUE(matches(g, tags)) << step;
    }
    EXPECT_TRUE(matches(g, tags));
    int row = 0;
    for (int tag : tags) {
        EXPECT_EQ(g.text(row, 1), tag >= 0 ? QStringLiteral("行%1").arg(tag) : QString()) << row;
        ++row;
    }
}

TEST(GridStorage, ALargeArrayKeepsWhatItHoldsThroughEveryGrowthAndTrim)
{
    // Past a mapped block's size an array grows by moving its pages into a larger block; what it
    // held must come through every such growth, a trim and growth after the trim.
    grid::memory::PodArray<quint64> values;
    const auto value = [](size_t i) { return quint64(i) * 2654435761u + 7; };
    const auto holds = [&](size_t count) {
        if (values.size() != count)
            return false;
        for (size_t i = 0; i < count; ++i)
            if (values[i] != value(i))
                return false;
        return true;
    };
    size_t count = 0;
    for (size_t chunk : {size_t(1000), size_t(100000), size_t(300000), size_t(1), size_t(2000000)}) {
        std::vector<quint64> more(chunk);
        for (size_t i = 0; i < chunk; ++i)
            more[i] = value(count + i);
        values.append(more.data(), chunk);
        count += chunk;
        ASSERT_TRUE(holds(count)) << count;
    }
    values.truncate(200000);
    values.shrink();
    ASSERT_TRUE(holds(200000));
    count = 200000;
    for (int round = 0; round < 3; ++round) {
        const size_t at = values.grow(700000);
        for (size_t i = 0; i < 700000; ++i) {
            ASSERT_EQ(values[at + i], 0u);
            values[at + i] = value(at + i);
        }
        count += 700000;
        ASSERT_TRUE(holds(count)) << count;
    }
    grid::memory::PodArray<quint64> copy(values);
    EXPECT_EQ(copy.size(), values.size());
    EXPECT_EQ(std::memcmp(copy.data(), values.data(), values.size() * sizeof(quint64)), 0);
}

namespace {

// Every kept page taken into one block, so that a test starts from none kept; given back by its
// destructor.
struct NothingKept {
    void* block = nullptr;
    size_t bytes = 0;
    NothingKept()
    {
        bytes = memory::keptBytes();
        if (bytes)
            block = memory::allocate(bytes);
    }
    ~NothingKept()
    {
        if (block)
            memory::release(block, bytes);
    }
};

// Large blocks given back full of `byte`, `count` of them of `bytes` each.
void keepBlocksHolding(unsigned char byte, int count, size_t bytes)
{
    std::vector<void*> blocks;
    for (int i = 0; i < count; ++i) {
        blocks.push_back(memory::allocate(bytes));
        std::memset(blocks.back(), byte, bytes);
    }
    for (void* b : blocks)
        memory::release(b, bytes);
}

}  // namespace

TEST(GridStorage, ALargeBlockGivenBackServesTheNextLargeArrays)
{
    // A grid dropped and the next one loaded: the next one's arrays take the pages the first one
    // gave back, whole or made up of several of its blocks, instead of fresh pages.
    NothingKept none;
    ASSERT_EQ(memory::keptBytes(), 0u);
    const size_t bytes = size_t(3) << 20;
    void* first = memory::allocate(bytes);
    std::memset(first, 0x5A, bytes);
    memory::release(first, bytes);
    EXPECT_EQ(memory::keptBytes(), memory::grantedBytes(bytes));
    void* again = memory::allocate(bytes);
    EXPECT_EQ(again, first);
    EXPECT_EQ(memory::keptBytes(), 0u);

    // Two kept blocks make up one larger than either; what the block then holds is its own.
    const size_t half = size_t(2) << 20;
    keepBlocksHolding(0x11, 2, half);
    memory::release(again, bytes);
    ASSERT_EQ(memory::keptBytes(), 2 * half + memory::grantedBytes(bytes));
    const size_t large = 2 * half + memory::grantedBytes(bytes);
    auto* block = static_cast<unsigned char*>(memory::allocate(large));
    EXPECT_EQ(memory::keptBytes(), 0u);
    for (size_t i = 0; i < large; i += 4093)
        block[i] = static_cast<unsigned char>(i);
    for (size_t i = 0; i < large; i += 4093)
        ASSERT_EQ(block[i], static_cast<unsigned char>(i)) << i;
    memory::release(block, large);

    // What is kept stays within its bound, the latest given back kept; a block beyond the bound
    // goes back to the system at once.
    keepBlocksHolding(0x22, 40, half);
    EXPECT_EQ(memory::keptBytes(), memory::kKeptBytes);
    void* huge = memory::allocate(memory::kKeptBytes + half);
    EXPECT_EQ(memory::keptBytes(), 0u);
    memory::release(huge, memory::kKeptBytes + half);
    EXPECT_EQ(memory::keptBytes(), 0u);
}

TEST(GridStorage, ArraysAndGridsInPagesThatHeldOtherDataHoldOnlyTheirOwn)
{
    // Kept pages hold what their last owner wrote: new elements of an array are still zero, an
    // array keeps what it holds through growth into kept pages, and a grid loaded into them is
    // the grid that was saved.
    NothingKept none;
    keepBlocksHolding(0xFF, 8, size_t(2) << 20);
    grid::memory::PodArray<quint64> values;
    const auto value = [](size_t i) { return quint64(i) * 2654435761u + 3; };
    size_t count = 0;
    for (int round = 0; round < 4; ++round) {
        const size_t at = values.grow(300000);
        for (size_t i = 0; i < 300000; ++i) {
            ASSERT_EQ(values[at + i], 0u) << at + i;
            values[at + i] = value(at + i);
        }
        count += 300000;
        keepBlocksHolding(0xEE, 1, size_t(4) << 20);
    }
    for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(values[i], value(i)) << i;
    values.clear();

    GridModel g;
    g.setCols(60);
    g.setRows(3001);
    g.setFixedRows(1);
    for (int r = 1; r < g.rows(); ++r) {
        g.setRowData(r, r);
        g.setNode(r, r % 7 == 1);
        g.setOutlineLevel(r, r % 7 == 1 ? 0 : 1);
        for (int c = 0; c < g.cols(); c += 1 + r % 3)
            g.setText(r, c, c % 5 == 0 ? QStringLiteral("现浇混凝土构件 %1-%2").arg(r).arg(c) : QString::number(r * 0.25 + c));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FB"));
    ASSERT_TRUE(GridFile::save(g, path).ok);
    for (int round = 0; round < 3; ++round) {
        keepBlocksHolding(static_cast<unsigned char>(0xA0 + round), 6, size_t(2) << 20);
        GridModel loaded;
        ASSERT_TRUE(GridFile::load(path, loaded).ok);
        ASSERT_TRUE(loaded == g) << round;
    }
}

TEST(GridStorage, AGapArrayMatchesAPlainArrayThroughInsertsRemovalsAndMoves)
{
    grid::memory::GapArray<QString> gap;
    std::vector<QString> plain;
    QRandomGenerator random(4747);
    int next = 0;
    for (int step = 0; step < 4000; ++step) {
        const size_t n = plain.size();
        const int pick = int(random.bounded(10));
        if (pick < 6 || n == 0) {
            const size_t at = pick < 4 && n > 0 ? std::min(n, n / 3 + random.bounded(4u)) : random.bounded(quint32(n + 1));
            const size_t count = 1 + random.bounded(3u);
            gap.insertDefault(at, count);
            plain.insert(plain.begin() + qsizetype(at), count, QString());
            for (size_t k = 0; k < count; ++k) {
                ASSERT_TRUE(gap[at + k].isNull());
                gap[at + k] = plain[at + k] = QString::number(next++);
            }
        } else if (pick < 9) {
            const size_t at = random.bounded(quint32(n));
            const size_t count = std::min<size_t>(n - at, 1 + random.bounded(3u));
            gap.erase(at, count);
            plain.erase(plain.begin() + qsizetype(at), plain.begin() + qsizetype(at + count));
        } else {
            grid::memory::GapArray<QString> moved(std::move(gap));
            EXPECT_EQ(gap.size(), 0u);  // NOLINT: a moved-from array is empty and usable
            gap = std::move(moved);
        }
        ASSERT_EQ(gap.size(), plain.size());
    }
    EXPECT_TRUE(std::equal(gap.begin(), gap.end(), plain.begin(), plain.end()));
    EXPECT_EQ(gap.all(), plain);
}

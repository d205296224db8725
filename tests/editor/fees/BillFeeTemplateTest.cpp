/*
 * Pins how a rate text and its kind become a factor, how grid rows become template rows with a
 * formula sheet that can be evaluated, and when the cache reads a file again. Grids built in
 * memory by templateGrid go straight to the reader. The cache test saves the same kind of grid to
 * a temporary folder, then changes, damages and removes that file in turn, so its steps and read
 * counts depend on their order.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/TestFiles.h"
#include "editor/fees/BillFeeTemplate.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

using namespace fees;

namespace {

TEST(BillFeeRate, PercentOnRatedKindsOneOnOthers)
{
    struct Case {
        const char* text;
        int kind;
        double rate;
    };
    // Kinds 1 to 3 read the text; kinds 0 and 4 give 1 whatever it holds. The percent sign sets
    // the scale: "35%" is 0.35 while a bare "35" stays 35. Blank or unreadable text on a rated
    // kind gives 0, not 1.
    const Case cases[] = {
        {"35%", 1, 0.35},  {"35", 2, 35},     {"25.6%", 3, 0.256}, {"", 1, 0},      {"12.5 %", 2, 0.125},
        {"8%  ", 1, 0.08}, {"abc", 1, 0},     {"35%", 0, 1},       {"35%", 4, 1},   {"", 4, 1},
        {"-3%", 1, -0.03}, {"%", 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(BillFeeRate(QString::fromUtf8(c.text), c.kind), c.rate)
            << "'" << c.text << "' kind " << c.kind;
}

grid::GridModel templateGrid(const std::vector<std::vector<const char*>>& rows)
{
    // Row 0 stays blank for the heading, so rows[0] lands in grid row 1. Cells that an inner list
    // leaves out stay empty.
    grid::GridModel g;
    g.setCols(9);
    g.setRows(int(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            g.setText(int(r) + 1, int(c), QString::fromUtf8(rows[r][c]));
    return g;
}

TEST(ReadBillFeeTemplate, RowsFromTheGrid)
{
    //                       0   1     2        3        4           5   6        7
    const auto g = templateGrid({{"", "1", "人材机", "", "人+材+机", "", "A", "0"},
                                 {"", "2", "管理费", "25.6%", "基础×费率", "", "1", "1"},
                                 {"", "3", "利润", "15", "", "", " ", "2.4"},
                                 {"", " 4 ", "综合单价", "9%", "", "", "1+2+3", "4"}});
    const BillFeeTemplate t = ReadBillFeeTemplate(g);
    ASSERT_TRUE(t.usable());
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.sheet.count(), 4);
    EXPECT_EQ(t.rows[0].Seq, 1);
    EXPECT_EQ(t.rows[0].Name, QStringLiteral("人材机"));
    EXPECT_EQ(t.rows[0].Text, QStringLiteral("人+材+机"));
    EXPECT_EQ(t.rows[0].Formula, QStringLiteral("A"));
    EXPECT_EQ(t.rows[0].Rate, 1.0);
    EXPECT_DOUBLE_EQ(t.rows[1].Rate, 0.256);
    EXPECT_EQ(t.rows[1].Kind, 1);
    EXPECT_EQ(t.rows[2].Kind, 2);
    EXPECT_EQ(t.rows[2].Rate, 15.0);
    EXPECT_EQ(t.rows[3].Seq, 4);
    EXPECT_EQ(t.rows[3].Rate, 1.0);  // a composite-price row takes no rate

    // With A = 100, row 1 gives 100 and row 2 gives 100 × 0.256 = 25.6. The blank formula of row 3
    // adds nothing, so 1+2+3 comes to 125.6. Amounts are indexed by the row's number, while t.rows
    // counts from 0.
    FeeBases bases;
    bases.Letter[0] = 100;
    const FeeSheetRun run = t.sheet.evaluate(bases);
    ASSERT_TRUE(run.ok);
    EXPECT_DOUBLE_EQ(run.amounts[2], 25.6);
    EXPECT_DOUBLE_EQ(run.amounts[4], 125.6);
}

TEST(ReadBillFeeTemplate, ARowWithoutItsNumberSpoilsTheTemplate)
{
    for (const char* number : {"", "x", "2a"}) {
        const auto g = templateGrid({{"", "1", "a", "", "", "", "A", "0"}, {"", number, "b", "", "", "", "1", "1"}});
        const BillFeeTemplate t = ReadBillFeeTemplate(g);
        EXPECT_FALSE(t.usable()) << number;
        // The fault is given as a grid row with the heading as row 0, so the second data row is 2.
        EXPECT_EQ(t.faultRow, 2) << number;
    }
}

TEST(BillFeeTemplateCache, MissingChangedAndDamagedFiles)
{
    QTemporaryDir dir;
    const QString path = BillFeeTemplatePath(dir.path(), BillFeeTemplateName::Decoration);
    EXPECT_EQ(path, dir.path() + QStringLiteral("/装饰工程.qf"));
    BillFeeTemplateCache cache;
    EXPECT_EQ(cache.find(path), nullptr);

    auto g = templateGrid({{"", "1", "a", "", "", "", "A", "0"}});
    ASSERT_TRUE(grid::GridFile::save(g, path, grid::FileContent::CellTexts));
    const BillFeeTemplate* first = cache.find(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rows.size(), 1u);
    EXPECT_EQ(cache.find(path), first);
    EXPECT_EQ(cache.reads(), 1);

    g = templateGrid({{"", "1", "a", "", "", "", "A", "0"}, {"", "2", "b", "10%", "", "", "1", "1"}});
    ASSERT_TRUE(grid::GridFile::save(g, path, grid::FileContent::CellTexts));
    EXPECT_EQ(cache.find(path)->rows.size(), 2u);
    EXPECT_EQ(cache.reads(), 2);

    // A writer that saved the file may drop it at once.
    cache.forget(path);
    EXPECT_EQ(cache.find(path)->rows.size(), 2u);
    EXPECT_EQ(cache.reads(), 3);

    testfiles::writeFile(path, "damaged");
    // A damaged file still yields an entry, one that carries a fault text; nullptr is kept for a
    // file that does not exist.
    const BillFeeTemplate* damaged = cache.find(path);
    ASSERT_NE(damaged, nullptr);
    EXPECT_FALSE(damaged->usable());
    EXPECT_FALSE(damaged->fault.isEmpty());

    QFile::remove(path);
    EXPECT_EQ(cache.find(path), nullptr);
}

}  // namespace

/*
 * Checks how a report cover gets its texts, from a single key up to a whole page. The tests climb
 * in layers: a key is cut out of a marked cell, turned into a value from a CoverSource and written
 * into a grid with the merging of its cover, and at last FillFM does all this with a template and
 * totals read from disk. The lower layers use grids in memory, while the totals and FillFM need
 * files that saveGrid lays out in a temporary folder first. Amounts differ from file to file, so a
 * wrong result shows which file was read.
 */
#include "reports/CoverFill.h"
#include "reports/CoverTools.h"
#include "reports/PrintData.h"

#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// The source is returned by value, so a test may change entries without touching the others. info
// is read by position: it starts as 33 empty texts, and an index not set here acts as missing
// information.
CoverSource sampleSource()
{
    CoverSource s;
    s.info = QStringList(33, QString());
    s.info[3] = QStringLiteral("实验楼项目");
    s.info[4] = QStringLiteral("一号楼");
    s.info[5] = QStringLiteral("土建工程");
    s.info[8] = QStringLiteral("2026-12-01");
    s.info[9] = QStringLiteral("200");
    s.info[10] = QStringLiteral("某造价咨询公司");
    s.info[11] = QStringLiteral("李工");
    s.info[15] = QStringLiteral("建设单位甲");
    s.info[17] = QStringLiteral("张三");
    // The leading space belongs to the value: ZBZJGCS is expected as name and number with exactly
    // one space between them.
    s.info[18] = QStringLiteral(" 鲁12345");
    s.info[26] = QStringLiteral("建筑");
    s.total = 12345.5;
    return s;
}

// A cover of `rows` rows with key columns; every visible cell named by its place.
grid::GridModel coverGrid(int rows)
{
    grid::GridModel g;
    // The count includes the fixed row 0, so coverGrid(6) has cells in rows 1 to 5. The 45 columns
    // leave room for the key columns to the right of the visible columns 1 to 6.
    g.setRows(rows);
    g.setCols(45);
    g.setFixedRows(1);
    g.setFixedCols(1);
    for (int r = 1; r < rows; ++r)
        for (int c = 1; c <= 6; ++c)
            g.setText(r, c, QStringLiteral("t%1%2").arg(r).arg(c));
    return g;
}

}  // namespace

TEST(CoverKey, TextBetweenFirstTwoAmpersands)
{
    EXPECT_EQ(coverKey(QStringLiteral("&WorkName&")), QStringLiteral("WorkName"));
    EXPECT_EQ(coverKey(QStringLiteral("x&ZY&y&z")), QStringLiteral("ZY"));
    // Two adjacent marks give a key that is present but empty, whereas a single mark gives no key
    // at all.
    EXPECT_EQ(coverKey(QStringLiteral("&&")), QString());
    EXPECT_FALSE(coverKey(QStringLiteral("&ZY")));
    EXPECT_FALSE(coverKey(QString()));
}

TEST(CoverValue, KeysAsTable)
{
    CoverSource s = sampleSource();
    // With format "0" the total 12345.5 shows as 12346, and the amount in words is expected for
    // 12346 too, so figures and words agree.
    s.amountFormat = QStringLiteral("0");
    struct Case {
        const char* key;
        int column;
        QString expected;
    };
    const QString sign = QStringLiteral("m²");  // as the office covers write it
    // The column is part of the question: in column 4 DXDWWorkName drops the project name and
    // WorkPriceX drops its unit. DXDWWorkName also shortens 土建工程 to 土建, while XMWorkName keeps it
    // whole. Empty information gives one space, not an empty text. PFZJ is the total divided by
    // the area: 12345.5 / 200 = 61.7275, shown as 61.73.
    const Case cases[] = {
        {"ZY", 2, QStringLiteral("建筑工程")},
        {"ZY", 4, QStringLiteral("建 筑 工 程 预 算 书")},
        {"BZDW", 2, QStringLiteral("某造价咨询公司")},
        {"DXDWWorkName", 2, QStringLiteral("实验楼项目一号楼土建")},
        {"DXDWWorkName", 4, QStringLiteral("一号楼土建")},
        {"WorkName", 2, QStringLiteral("实验楼项目")},
        {"WorkName", 4, QStringLiteral("土建工程")},
        {"WorkPriceX", 2, QStringLiteral("12346(元)")},
        {"WorkPriceX", 4, QStringLiteral("12346")},
        {"WorkPriceD", 2, modFuction::MoneyToChinese(12346)},
        {"WorkPrice2D", 2, modFuction::MoneyToChinese(0)},
        {"ZBZJGCS", 2, QStringLiteral("张三 鲁12345")},
        {"ZBR", 4, QStringLiteral("建设单位甲")},
        {"ZBBZR", 2, QStringLiteral(" ")},
        {"TBR", 2, QStringLiteral(" ")},  // empty information row
        {"JZMJ", 2, QStringLiteral("200 ") + sign},
        {"PFZJ", 2, QStringLiteral("61.73 元/") + sign},
        {"XMWorkName", 4, QStringLiteral("实验楼项目一号楼土建工程")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coverValue(QString::fromUtf8(c.key), c.column, s), c.expected) << c.key << " " << c.column;
    // No value differs from a blank one: FillCoverCells leaves the cell's text alone when there is
    // no value, but overwrites it with a space when the value is " ".
    EXPECT_FALSE(coverValue(QStringLiteral("WorkPrice2D"), 4, s));
    EXPECT_FALSE(coverValue(QStringLiteral("WorkPrice2X"), 4, s));
    EXPECT_FALSE(coverValue(QString(), 2, s));
    // Keys are matched with their case, so this is not WorkName.
    EXPECT_FALSE(coverValue(QStringLiteral("workname"), 2, s));
}

TEST(CoverValue, NormModeSpacedSpecialtyByBudgetKind)
{
    CoverSource s = sampleSource();
    s.pricingMode = 1;
    // In pricing mode 1 the budget kind picks the ending in column 2, after four leading spaces.
    // Column 4 ends in 预 算 书 for all three kinds.
    for (auto [kind, tail] : {std::pair{1, "预 算 书"}, {2, "结 算 书"}, {3, "决 算 书"}})
    {
        s.budgetKind = kind;
        EXPECT_EQ(coverValue(QStringLiteral("ZY"), 2, s),
                  QStringLiteral("    建 筑 工 程 ") + QString::fromUtf8(tail));
        EXPECT_EQ(coverValue(QStringLiteral("ZY"), 4, s), QStringLiteral("建 筑 工 程 预 算 书"));
    }
    // The ending 工程 is not doubled: 建筑 was completed to 建筑工程 above, but a specialty that already
    // ends so stays as it is.
    s.info[26] = QStringLiteral("安装工程");
    s.pricingMode = 2;
    EXPECT_EQ(coverValue(QStringLiteral("ZY"), 2, s), QStringLiteral("安装工程"));
}

TEST(CoverValue, AreaZeroOrNegative)
{
    CoverSource s = sampleSource();
    s.info[9] = QStringLiteral("0");
    EXPECT_EQ(coverValue(QStringLiteral("JZMJ"), 2, s), QStringLiteral(" "));
    EXPECT_EQ(coverValue(QStringLiteral("PFZJ"), 2, s), QStringLiteral(" "));
    // A negative area is still printed, but it gives no price per area. Only the zero above blanks
    // both values.
    s.info[9] = QStringLiteral("-12.5");
    EXPECT_EQ(coverValue(QStringLiteral("JZMJ"), 2, s), QStringLiteral("-12.5 m²"));
    EXPECT_EQ(coverValue(QStringLiteral("PFZJ"), 2, s), QStringLiteral(" "));
}

TEST(FillCoverCells, KeyPassesAndTwoZYCells)
{
    grid::GridModel g = coverGrid(8);
    // The marks go into the key columns, and the values appear in the visible cells: Key2 fills
    // column 2, Key4 fills column 4.
    g.setText(2, CoverCol::Key2, QStringLiteral("&ZY&"));
    g.setText(3, CoverCol::Key2, QStringLiteral("&ZY&"));
    g.setText(4, CoverCol::Key2, QStringLiteral("&ZY"));   // one "&": no key
    g.setText(5, CoverCol::Key4, QStringLiteral("&WorkName&"));
    g.setText(6, CoverCol::Key2, QStringLiteral("&Unknown&"));
    CoverSource s = sampleSource();
    s.pricingMode = 1;
    FillCoverCells(g, 7, s);
    EXPECT_EQ(g.text(2, 2), QStringLiteral("    建 筑 工 程 预 算 书"));
    EXPECT_EQ(g.text(3, 2), g.text(2, 2));
    // A row whose mark gives no key, or a key without a value, keeps its template text.
    EXPECT_EQ(g.text(4, 2), QStringLiteral("t42"));
    EXPECT_EQ(g.text(5, 4), QStringLiteral("土建工程"));
    EXPECT_EQ(g.text(6, 2), QStringLiteral("t62"));
}

// A value is shown in every visible cell of its row that the template gives its key, so that a
// merging row joins them into one cell: a name across the cover, whatever cover it is. Other keys
// and the columns beyond the cover are left alone.
TEST(FillCoverCells, AValueSpreadsOverTheCellsCarryingItsKey)
{
    grid::GridModel g = coverGrid(5);
    for (int c = 1; c <= 4; ++c)
        g.setText(1, c, QStringLiteral("&XMWorkName&"));
    // The mark in the key column starts the fill; equal marks in visible cells only say how far it
    // spreads. Row 2 shows both sides: column 2 is filled although it held t22, and column 3 keeps
    // its mark because the row's key is BZR.
    g.setText(1, CoverCol::Key2, QStringLiteral("&XMWorkName&"));
    g.setText(2, 3, QStringLiteral("&WorkDate&"));  // not the key of the row's value
    g.setText(2, CoverCol::Key2, QStringLiteral("&BZR&"));
    g.setText(3, 5, QStringLiteral("&SHR&"));
    g.setText(3, CoverCol::Key4, QStringLiteral("&SHR&"));
    g.setText(3, CoverCol::Key4 - 1, QStringLiteral("&SHR&"));  // no cover cell
    g.setMergeCells(grid::MergeMode::Free);
    g.setMergeRow(1, true);
    FillCoverCells(g, 7, sampleSource());
    const QString name = QStringLiteral("实验楼项目一号楼土建工程");
    // Merging does not change how cells are read, so the name has to be present in each of the
    // four columns.
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(g.text(1, c), name) << c;
    EXPECT_EQ(g.text(1, 5), QStringLiteral("t15"));
    EXPECT_EQ(g.text(2, 2), QStringLiteral("李工"));
    EXPECT_EQ(g.text(2, 3), QStringLiteral("&WorkDate&"));
    // The sample has no text for SHR, so one space replaces both t34 in column 4 and the mark in
    // column 5.
    EXPECT_EQ(g.text(3, 4), QStringLiteral(" "));
    EXPECT_EQ(g.text(3, 5), QStringLiteral(" "));
    EXPECT_EQ(g.text(3, CoverCol::Key4 - 1), QStringLiteral("&SHR&"));
}

TEST(FillCoverCells, KeyColumnsPastTheGridFindNothing)
{
    grid::GridModel g;
    // The last column is 4, which lies before the key columns. With no key to find, the fill has
    // to end quietly instead of failing on the read.
    g.setRows(3);
    g.setCols(5);
    EXPECT_NO_THROW(FillCoverCells(g, 7, sampleSource()));
}

TEST(FillCoverCells, MergingPerCover)
{
    {
        // Each block starts from a fresh grid, because merging copies texts over neighbouring
        // cells and sets row flags that would carry over into the next cover's checks.
        grid::GridModel g = coverGrid(6);
        // An empty text becomes one space and is copied as such: columns 2 and 3 of row 1 both end
        // up as " ".
        g.setText(1, 2, QString());
        FillCoverCells(g, 1, sampleSource());
        EXPECT_EQ(g.text(1, 2), QStringLiteral(" "));
        EXPECT_EQ(g.text(1, 3), QStringLiteral(" "));
        EXPECT_TRUE(g.mergeRow(1));
        EXPECT_FALSE(g.mergeRow(2));
    }
    {
        grid::GridModel g = coverGrid(6);
        FillCoverCells(g, 2, sampleSource());
        // Merging rests on equal texts, so the text of column 2 is copied along the row: up to
        // column 4 in row 3, up to column 3 in row 4.
        EXPECT_EQ(g.text(3, 4), QStringLiteral("t32"));
        EXPECT_EQ(g.text(4, 3), QStringLiteral("t42"));
        EXPECT_TRUE(g.mergeRow(3) && g.mergeRow(4) && g.mergeRow(1));
    }
    {
        grid::GridModel g = coverGrid(6);
        // The amount in words comes from this cell, not from the source: the expected words are
        // for 12345, while the sample total is 12345.5.
        g.setText(4, 2, QStringLiteral("12345"));
        FillCoverCells(g, 4, sampleSource());
        EXPECT_EQ(g.text(1, 4), QStringLiteral("t12"));
        EXPECT_EQ(g.text(3, 6), QStringLiteral("t35"));
        EXPECT_EQ(g.text(4, 3), QStringLiteral("12345"));
        EXPECT_EQ(g.text(4, 5), modFuction::MoneyToChinese(12345));
        EXPECT_EQ(g.text(4, 6), modFuction::MoneyToChinese(12345));
    }
    {
        // Cover 60 merges row 9, so the grid needs ten rows. The copy also runs to the left here:
        // t12 lands in column 1.
        grid::GridModel g = coverGrid(10);
        FillCoverCells(g, 60, sampleSource());
        EXPECT_EQ(g.text(1, 1), QStringLiteral("t12"));
        EXPECT_EQ(g.text(9, 4), QStringLiteral("t92"));
        EXPECT_TRUE(g.mergeRow(9));
        EXPECT_FALSE(g.mergeRow(7));
    }
    {
        grid::GridModel g = coverGrid(10);
        FillCoverCells(g, 62, sampleSource());
        EXPECT_EQ(g.text(7, 3), QStringLiteral("t72"));
        EXPECT_TRUE(g.mergeRow(7));
        EXPECT_FALSE(g.mergeRow(9));
    }
    {
        grid::GridModel g = coverGrid(6);
        FillCoverCells(g, 7, sampleSource());  // no merging of its own
        EXPECT_EQ(g.text(1, 3), QStringLiteral("t13"));
    }
}

TEST(FillCoverCells, CoverLackingAMergeCellFails)
{
    grid::GridModel g = coverGrid(6);  // cover 60 names row 9
    // Rows end at 5 here, and a missing merge row throws rather than being skipped. FillFM reports
    // the same situation as Failed.
    EXPECT_ANY_THROW(FillCoverCells(g, 60, sampleSource()));
}

namespace {

// Returns void because ASSERT_TRUE needs that. A failed save therefore ends just this helper, and
// the calling test goes on.
void saveGrid(const grid::GridModel& g, const QString& path)
{
    // The paths may point into folders that a fresh temporary directory does not have yet, so they
    // are created before saving.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(grid::GridFile::save(g, path));
}

// Builds a grid whose amount stands in its last row, where the totals are looked up. With the
// default 22 rows that is row 21, and 100 is stored as "100.00".
grid::GridModel lastRowTotal(double amount, int col, int rows = 22)
{
    grid::GridModel g;
    g.setRows(rows);
    g.setCols(30);
    g.setText(rows - 1, col, QString::number(amount, 'f', 2));
    return g;
}

}  // namespace

TEST(CoverTotals, PerModeAndBudgetKind)
{
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    saveGrid(lastRowTotal(100, 2), printTablePath(work, QStringLiteral("15")));
    saveGrid(lastRowTotal(200, 2), printTablePath(work, QStringLiteral("8")));
    saveGrid(lastRowTotal(300, 2), printTablePath(work, QStringLiteral("11")));
    saveGrid(lastRowTotal(400, 2), printTablePath(work, QStringLiteral("14")));
    // Mode 1 reads table 15 whatever the budget kind. Mode 2 takes table 8, 11 or 14 for kinds 2,
    // 3 and 4, and gives 0 for kind 1. A missing work folder also counts as 0.
    EXPECT_EQ(GetWorkPrice(work, 1, 1), 100);
    EXPECT_EQ(GetWorkPrice(work, 1, 3), 100);
    EXPECT_EQ(GetWorkPrice(work, 2, 1), 0);
    EXPECT_EQ(GetWorkPrice(work, 2, 2), 200);
    EXPECT_EQ(GetWorkPrice(work, 2, 3), 300);
    EXPECT_EQ(GetWorkPrice(work, 2, 4), 400);
    EXPECT_EQ(GetWorkPrice(dir.filePath(QStringLiteral("none")), 1, 1), 0);

    // An existing but unreadable data file is a failure.
    QFile bad(printTablePath(work, QStringLiteral("15")));
    // Truncating replaces the valid table 15, so the mode 1 checks that need its 100 have to run
    // before this.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("broken");
    bad.close();
    EXPECT_ANY_THROW(GetWorkPrice(work, 1, 1));

    // Mode 1 adds up column 27 over the rows that have a fee base in column 4 or 11, row 0
    // included: 10.5 + 20 = 30.5, without the 99.
    grid::GridModel totalFY;
    totalFY.setRows(3);
    totalFY.setCols(28);
    totalFY.setText(0, 4, QStringLiteral("1"));
    totalFY.setText(0, 27, QStringLiteral("10.5"));
    totalFY.setText(1, 27, QStringLiteral("99"));  // no fee base: left out
    totalFY.setText(2, 11, QStringLiteral("3"));
    totalFY.setText(2, 27, QStringLiteral("20"));
    saveGrid(totalFY, QDir(work).filePath(QStringLiteral("TotalFY")));
    EXPECT_DOUBLE_EQ(GetDWWorkPrice(work, 1), 30.5);
    // Mode 2 uses the file FY instead and takes column 5 of its last row, so TotalFY beside it
    // does not disturb the result.
    saveGrid(lastRowTotal(777, 5, 4), QDir(work).filePath(QStringLiteral("FY")));
    EXPECT_DOUBLE_EQ(GetDWWorkPrice(work, 2), 777);
    EXPECT_EQ(GetDWWorkPrice(dir.filePath(QStringLiteral("none")), 2), 0);

    grid::GridModel xmfy;
    xmfy.setRows(3);
    xmfy.setCols(6);
    // Column 2 is added and column 4 subtracted over the rows after row 0: 1000 + 500 - 100 =
    // 1400. The empty cell in row 2 counts as 0.
    xmfy.setText(1, 2, QStringLiteral("1000"));
    xmfy.setText(1, 4, QStringLiteral("100"));
    xmfy.setText(2, 2, QStringLiteral("500"));
    const QString summary = dir.filePath(QStringLiteral("XMFY"));
    saveGrid(xmfy, summary);
    EXPECT_DOUBLE_EQ(GetDXWorkPrice(2, summary), 1400);
    EXPECT_EQ(GetDXWorkPrice(1, summary), 0);
    EXPECT_EQ(GetDXWorkPrice(2, QString()), 0);
    // With row 0 alone there is nothing to add, which gives 0 and not a failure.
    xmfy.setRows(1);
    saveGrid(xmfy, summary);
    EXPECT_EQ(GetDXWorkPrice(2, summary), 0);
}

TEST(FillFM, TemplateTotalsAndFailures)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("home"));
    const QString work = dir.filePath(QStringLiteral("work"));
    saveGrid(lastRowTotal(500, 2), printTablePath(work, QStringLiteral("8")));
    saveGrid(lastRowTotal(900, 5, 4), QDir(work).filePath(QStringLiteral("FY")));

    // Ten rows let the same template serve cover 60, whose merging reaches row 9.
    grid::GridModel tpl = coverGrid(10);
    tpl.setText(2, CoverCol::Key2, QStringLiteral("&WorkPriceX&"));
    saveGrid(tpl, coverTemplatePath(program, QStringLiteral("7")));
    saveGrid(tpl, coverTemplatePath(program, QStringLiteral("60")));

    CoverSource s = sampleSource();
    s.budgetKind = 2;
    grid::GridModel shown;
    // Two rows and columns have no cell (2, 2), so reading it later also proves that the whole
    // page was replaced by the template.
    shown.setRows(2);
    shown.setCols(2);
    shown.setText(1, 1, QStringLiteral("before"));

    // No template: silent, the page keeps what it showed.
    EXPECT_EQ(FillFM(shown, 99, program, work, QString(), s).outcome, FillOutcome::NoTemplate);
    EXPECT_EQ(shown.text(1, 1), QStringLiteral("before"));

    ASSERT_EQ(FillFM(shown, 7, program, work, QString(), s).outcome, FillOutcome::Filled);
    // The total comes from the work folder, here 500 from table 8, and takes the place of the
    // sample's 12345.5.
    EXPECT_EQ(shown.text(2, 2), QStringLiteral("500.00(元)"));
    ASSERT_EQ(FillFM(shown, 60, program, work, QString(), s).outcome, FillOutcome::Filled);
    EXPECT_EQ(shown.text(2, 2), QStringLiteral("900.00(元)"));  // covers 60 and 62: the fee files

    // Without these two names cover 7 switches from table 8 to the fee file, so the same call now
    // gives 900.
    s.info[3].clear();
    s.info[4].clear();
    ASSERT_EQ(FillFM(shown, 7, program, work, QString(), s).outcome, FillOutcome::Filled);
    EXPECT_EQ(shown.text(2, 2), QStringLiteral("900.00(元)"));  // no project nor single-work name

    // A cover lacking a cell its merging names: reported, the page unchanged.
    grid::GridModel small = coverGrid(3);
    saveGrid(small, coverTemplatePath(program, QStringLiteral("62")));
    const CoverFillResult failed = FillFM(shown, 62, program, work, QString(), s);
    EXPECT_EQ(failed.outcome, FillOutcome::Failed);
    EXPECT_FALSE(failed.message.isEmpty());
    EXPECT_EQ(shown.text(2, 2), QStringLiteral("900.00(元)"));

    QFile bad(coverTemplatePath(program, QStringLiteral("1")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a grid");
    bad.close();
    // A template that exists but cannot be read is Failed, not NoTemplate, and the page again
    // keeps its contents.
    EXPECT_EQ(FillFM(shown, 1, program, work, QString(), s).outcome, FillOutcome::Failed);
    EXPECT_EQ(shown.text(2, 2), QStringLiteral("900.00(元)"));
}

// The rows of a quantity file: loading, the hiding rules per tab, the takeoff system table and
// the classification of rows.
#include "imports/QuantityFixture.h"
#include "imports/core/QuantityRows.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace imports::quantity;
using namespace qtest;

namespace {

// Checks how a quantity file is loaded, which of its rows are hidden for a tab and pricing mode,
// and what kind the remaining rows count as, all on grids without an editor window. The row height
// carries the visibility: a row at kShownRowHeight takes part, a row at height 0 is left out by
// the classification and by the takeoff check. Loading sets the heights itself, so grids built by
// hand must be given them before any rule is applied. The expected lists are compared in grid
// order.
QStringList shownCodes(const grid::GridModel& g)
{
    QStringList codes;
    // Row 0 is the caption. Titles have no code, so they are listed by name and still show up in
    // the expected lists.
    for (int r = 1; r < g.rows(); ++r)
        if (isShown(g, r))
            codes << (g.text(r, kCodeCol).isEmpty() ? g.text(r, kNameCol) : g.text(r, kCodeCol));
    return codes;
}

// Mixes ordinary bills with all three spellings of a measure bill (CS, cs and 0117), each followed
// by a norm, and sets titles between them. The order matters: the hiding rules depend on which row
// follows which, so a moved row changes the expected lists.
grid::GridModel mixedFile()
{
    grid::GridModel g = quantityGrid({
        title("土方工程"),
        bill("010101001001", "平整场地", "100"),
        norm("1-1-1", "人工场地平整", "100"),
        never("X", "不导入"),
        title("措施项目"),
        bill("CS001", "脚手架", "1"),
        norm("10-1-1", "外脚手架", "50"),
        title("钢筋"),
        bill("cs002", "模板", "2"),
        norm("10-4-1", "模板", "20"),
        bill("011701001001", "综合脚手架", "3"),
        norm("10-1-5", "里脚手架", "30"),
        bill("010401001001", "砖基础", "5"),
        norm("3-1-1", "砖基础", "5"),
    });
    // Gives every row the shown height, as a loaded file has it.
    for (int r = 0; r < g.rows(); ++r)
        g.setRowHeight(r, kShownRowHeight);
    return g;
}

// One combination of inputs and the rows left visible. Tab 1 is the sub-items and 2 the measures;
// mode 1 is norm pricing and 2 bill pricing.
struct HidingCase {
    const char* what;
    int tab;
    qint32 mode;
    QStringList shown;
};

TEST(QuantityRows, HidingRulesPerTabModeAndMarker)
{
    // In the first case CS001 hides itself and 10-1-1, and the title 钢筋 ends the run; cs002 and
    // 011701001001 then hide their norms, and 010401001001 is visible again. In the third,
    // 010101001001 and its norm go, while 措施项目 and 钢筋 stay because a measure bill comes right
    // below them.
    const std::vector<HidingCase> cases = {
        {"sub-items, bill mode: measure bills and their rows up to the next bill or title go",
         1, 2,
         {QStringLiteral("土方工程"), QStringLiteral("010101001001"), QStringLiteral("1-1-1"), QStringLiteral("措施项目"),
          QStringLiteral("钢筋"), QStringLiteral("010401001001"), QStringLiteral("3-1-1")}},
        {"sub-items, norm mode: only the rows never to import go",
         1, 1,
         {QStringLiteral("土方工程"), QStringLiteral("010101001001"), QStringLiteral("1-1-1"), QStringLiteral("措施项目"),
          QStringLiteral("CS001"), QStringLiteral("10-1-1"), QStringLiteral("钢筋"), QStringLiteral("cs002"),
          QStringLiteral("10-4-1"), QStringLiteral("011701001001"), QStringLiteral("10-1-5"), QStringLiteral("010401001001"),
          QStringLiteral("3-1-1")}},
        {"measures: other bills go with every row up to the next bill, titles too; the title above a "
         "measure bill and one in the first row stay",
         2, 2,
         {QStringLiteral("土方工程"), QStringLiteral("措施项目"), QStringLiteral("CS001"), QStringLiteral("10-1-1"),
          QStringLiteral("钢筋"), QStringLiteral("cs002"), QStringLiteral("10-4-1"), QStringLiteral("011701001001"),
          QStringLiteral("10-1-5")}},
    };
    for (const HidingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new grid for each case, since hiding changes the grid and would carry over into the
        // next one.
        grid::GridModel g = mixedFile();
        HideRows(g, c.tab, c.mode);
        EXPECT_EQ(shownCodes(g), c.shown);
    }
}

TEST(QuantityRows, FormatLaysOutTheCaptionsAndHidesTheControlColumns)
{
    grid::GridModel g = mixedFile();
    // Tab 1 in bill mode. The call also applies the hiding rules, so no separate HideRows is
    // needed here.
    FormatGclGrid(g, 1, 2);
    EXPECT_EQ(g.text(0, 2), QStringLiteral("清单/定额号"));
    EXPECT_EQ(g.text(0, 8), QStringLiteral("kind"));
    EXPECT_TRUE(g.isColHidden(1));
    EXPECT_TRUE(g.isColHidden(11));
    EXPECT_FALSE(g.isColHidden(3));
    EXPECT_FALSE(isShown(g, 4));  // the row never to import
    EXPECT_TRUE(g.isRowHidden(4));  // and the view leaves it out
    EXPECT_FALSE(g.isRowHidden(3));
}

TEST(QuantityRows, TakeoffSystemMapLookups)
{
    // The file's number is translated, not taken over: 3 becomes 2 and 5 becomes 14. Several
    // numbers share a result (0, 6 and 11 all give 1), so it cannot be turned back. 16 gives 0,
    // which is a found system and differs from nullopt. Blanks around the number are ignored; 17,
    // -1, fractions, letters and empty text are unknown.
    const std::vector<std::pair<const char*, std::optional<long>>> cases = {
        {"0", 1}, {"1", 5}, {"2", 8}, {"3", 2}, {"5", 14}, {"6", 1}, {"11", 1}, {"15", 13}, {"16", 0},
        {" 4 ", 4}, {"17", std::nullopt}, {"-1", std::nullopt}, {"1.5", std::nullopt}, {"", std::nullopt},
        {"A", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(takeoffSystem(QString::fromUtf8(text)), expected);
    }
}

TEST(QuantityRows, MeasureCodesAndLookupCodes)
{
    // The CS prefix counts in either letter case, but the code is not trimmed: a leading blank
    // makes it an ordinary code.
    EXPECT_TRUE(isMeasureCode(QStringLiteral("CS001")));
    EXPECT_TRUE(isMeasureCode(QStringLiteral("cS001")));
    EXPECT_TRUE(isMeasureCode(QStringLiteral("011701001001")));
    EXPECT_FALSE(isMeasureCode(QStringLiteral("010101001001")));
    EXPECT_FALSE(isMeasureCode(QStringLiteral(" CS001")));
    // Here blanks are trimmed, and one leading A, X or J is dropped. S belongs to the code and
    // stays, and so does a lower-case a.
    EXPECT_EQ(lookupCode(QStringLiteral(" A1-1-1 ")), QStringLiteral("1-1-1"));
    EXPECT_EQ(lookupCode(QStringLiteral("X2-3")), QStringLiteral("2-3"));
    EXPECT_EQ(lookupCode(QStringLiteral("J4-1")), QStringLiteral("4-1"));
    EXPECT_EQ(lookupCode(QStringLiteral("S1-1-1")), QStringLiteral("S1-1-1"));
    EXPECT_EQ(lookupCode(QStringLiteral("a1-1-1")), QStringLiteral("a1-1-1"));
}

TEST(QuantityRows, ClassificationOfBillsNormsMainMaterialsSupplementaryItemsAndTitles)
{
    // The last three rows are written out field by field to pair a code with a marker it does not
    // normally have. Their last field is the marker: 100 makes a title in bill mode and 2 a norm,
    // whatever the code says, while norm mode goes by the code.
    grid::GridModel g = quantityGrid({
        bill("010101001001", "平整场地", "100"),
        norm("1-1-1", "人工场地平整", "100"),
        norm("主材-12", "钢管", "3"),
        norm("说明-7", "说明", "1"),
        norm("补-1", "补充", "1"),
        norm("A补-2", "补充", "1"),
        title("土方工程"),
        {QStringLiteral("1-1-2"), QStringLiteral("名"), QString(), QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("100")},
        {QString(), QStringLiteral("空"), QString(), QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("2")},
        {QStringLiteral("1-1-3"), QStringLiteral("名"), QString(), QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("7")},
    });
    for (int r = 0; r < g.rows(); ++r)
        g.setRowHeight(r, kShownRowHeight);
    using K = RowKind;
    // Bill mode first, norm mode second, in the order of the rows above. Take A补-2: bill mode sees
    // a code starting with A and calls it a norm, norm mode drops the A first and finds 补.
    const std::vector<std::pair<K, K>> expected = {
        {K::Bill, K::Norm},                       // a bill code in norm mode is a norm
        {K::Norm, K::Norm},
        {K::MainMaterial, K::MainMaterial},
        {K::MainMaterial, K::Norm},               // only "主" reaches the main materials in norm mode
        {K::SupplementaryNorm, K::SupplementaryNorm},
        {K::Norm, K::SupplementaryNorm},          // the system letter aside in norm mode
        {K::Title, K::Title},
        {K::Title, K::Norm},                      // norm mode: a title has no code
        {K::Norm, K::Skipped},                    // bill mode writes a code-less norm row as it is
        {K::Skipped, K::Norm},                    // bill mode: marker 7 is nothing
    };
    // Entry i belongs to grid row i + 1, because row 0 is the caption.
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(classifyBillMode(g, i + 1), expected[static_cast<size_t>(i)].first);
        EXPECT_EQ(classifyNormMode(g, i + 1), expected[static_cast<size_t>(i)].second);
    }
    // Row 2 was a norm in both modes before; height 0 overrides code and marker.
    g.setRowHeight(2, 0);
    EXPECT_EQ(classifyBillMode(g, 2), K::Skipped);
    EXPECT_EQ(classifyNormMode(g, 2), K::Skipped);
}

TEST(QuantityRows, UnknownTakeoffSystemIsFoundOnlyOnRowsThatUseIt)
{
    grid::GridModel g = quantityGrid({bill("010101001001", "平整场地", "100"), norm("1-1-1", "a", "1", "3"),
                                      norm("主材-1", "b", "1", "99"), norm("1-1-2", "c", "1", "17")});
    for (int r = 0; r < g.rows(); ++r)
        g.setRowHeight(r, kShownRowHeight);
    // Row 2 uses 3, which is known. Row 3 has the unknown 99, but a main material does not use a
    // takeoff system, so it is passed over. Row 4 is a norm with 17 and is the one reported.
    EXPECT_EQ(firstUnknownTakeoffSystem(g, 2), std::optional<int>(4));
    g.setRowHeight(4, 0);  // hidden rows are not imported and not checked
    EXPECT_EQ(firstUnknownTakeoffSystem(g, 2), std::nullopt);
    EXPECT_EQ(firstUnknownTakeoffSystem(g, 1), std::nullopt);
}

TEST(QuantityRows, BadFilesAreNamedAndLeaveTheGridAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("a.bs"));
    ASSERT_TRUE(writeQuantityFile(good, {bill("010101001001", "平整场地", "100")}));
    grid::GridModel g;
    // An empty text means success; otherwise the return value is the message for the user.
    ASSERT_TRUE(LoadGclFile(good, g).isEmpty());
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.rowHeight(1), kShownRowHeight);
    // A copy of the good content, against which the grid is compared after every failed load.
    const grid::GridModel before = g;

    QFile text(dir.filePath(QStringLiteral("text.bs")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not a grid file\n");
    text.close();
    QFile damaged(dir.filePath(QStringLiteral("damaged.bs")));
    // Copied before damaged is opened, because QFile::copy does not overwrite an existing file.
    // Cutting it in half leaves a proper beginning with the end gone.
    QFile::copy(good, damaged.fileName());
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.resize(damaged.size() / 2);
    damaged.close();
    QFile empty(dir.filePath(QStringLiteral("empty.bs")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // A real grid file that can be read but has only 4 columns, too few for a quantity file.
    grid::GridModel narrow;
    narrow.setRows(3);
    narrow.setCols(4);
    ASSERT_TRUE(grid::GridFile::save(narrow, dir.filePath(QStringLiteral("narrow.bs")), grid::FileContent::CellTexts));

    // missing.bs is never created. All five loads go into the same g, so a failure that cleared or
    // half filled it would show at once.
    for (const char* name : {"text.bs", "damaged.bs", "empty.bs", "narrow.bs", "missing.bs"}) {
        SCOPED_TRACE(name);
        const QString error = LoadGclFile(dir.filePath(QString::fromLatin1(name)), g);
        EXPECT_TRUE(error.contains(QString::fromLatin1(name))) << error.toStdString();
        EXPECT_TRUE(g == before);
    }
}

}  // namespace

/*
 * Presses the find dialog's search logic against a small in-memory sheet and checks the row, the
 * message and the selection flag that come back. A search starts next to the model's current row,
 * so the tests move that cell to the hit themselves before they press again. The finder keeps
 * state between presses: whether something was found, whether the search is exhausted, and the
 * texts searched so far. reset() begins a new search, and the tests of message wording depend on
 * whether it was called. A table covers first presses; single tests cover sequences of presses.
 */
#include "editor/dialogs/GridFind.h"

#include "platform/grid/GridModel.h"

#include <gtest/gtest.h>

namespace {

using editor::FindDirection;
using editor::FindKind;
using editor::FindMatch;

// A sheet with code, name and price columns (3, 4 and 10) and rows:
// 1 "010101001  " / "平整场地" / "12.50"
// 2 "1-1-1"       / "人工 挖土方" / "0.30"
// 3 ""            / "" / ""
// 4 "1-1-2"       / "人工挖  土方 深" / "1,250.00"
// 5 "1-1-1"       / "机械挖土方" / "125"
grid::GridModel sheet()
{
    grid::GridModel g;
    g.setCols(11);
    g.setRows(6);
    g.setFixedRows(1);
    // Row 0 is the fixed heading row, so the first index is the sheet row less one: rows[0] fills
    // row 1.
    const char* rows[][3] = {{"010101001  ", "平整场地", "12.50"}, {"1-1-1", "人工 挖土方", "0.30"}, {"", "", ""},
                             {"1-1-2", "人工挖  土方 深", "1,250.00"}, {"1-1-1", "机械挖土方", "125"}};
    for (int r = 1; r <= 5; ++r) {
        g.setText(r, 3, QString::fromUtf8(rows[r - 1][0]));
        g.setText(r, 4, QString::fromUtf8(rows[r - 1][1]));
        g.setText(r, 10, QString::fromUtf8(rows[r - 1][2]));
    }
    // With row 1 current, a downward search begins at row 2; a test that needs another start moves
    // the cell first.
    g.setCurrentCell(1, 4);
    return g;
}

// One first press: the finder's settings, the row that is current, and what must come back. A
// result of -1 has two forms, with the not-found message or with an empty one, so both fields are
// needed to tell them apart.
struct FindCase {
    const char* what;
    FindKind kind;
    FindMatch match;
    FindDirection direction;
    int currentRow;
    const char* text;
    int expectedRow;  // -1: none
    const char* message;
};

class GridFindCases : public ::testing::TestWithParam<FindCase> {};

TEST_P(GridFindCases, FirstPressFindsTheRowOrSaysSo)
{
    const FindCase& c = GetParam();
    grid::GridModel g = sheet();
    g.setCurrentCell(c.currentRow, 4);
    // A new finder for each case, so that no found flag or exhausted state carries over from
    // another entry of the table.
    editor::GridFind find;
    find.kind = c.kind;
    find.match = c.match;
    find.direction = c.direction;
    const editor::FindResult r = find.press(g, QString::fromUtf8(c.text), {});
    EXPECT_EQ(r.row, c.expectedRow) << c.what;
    EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.what;
    // A message and a closed search go together: a press that reports its end turns
    // searchAllowed() off, while a hit or a silent miss leaves it on.
    EXPECT_EQ(find.searchAllowed(), r.message.isEmpty()) << c.what;
}

// The kinds treat blanks differently. Codes drop them on both sides, so " 1-1- 2" meets "1-1-2";
// whole names keep them, so "人工挖土方" misses "人工 挖土方"; beginnings and parts of names drop them
// again. Prices are read as numbers up to the first character that does not fit: "12 5" is 125,
// "1,250.00" stops at the comma and is 1, and an empty cell is 0. The ends differ too: going up
// from row 1 gives the message, going down from row 5 gives none.
const FindCase kCases[] = {
    {"code ignores the cell's trailing blanks", FindKind::Code, FindMatch::Whole, FindDirection::All, 3, "010101001", 1, ""},
    {"code: blanks of the text are ignored", FindKind::Code, FindMatch::Whole, FindDirection::Down, 1, " 1-1- 2", 4, ""},
    {"code going down from the current row", FindKind::Code, FindMatch::Whole, FindDirection::Down, 2, "1-1-1", 5, ""},
    {"code going up", FindKind::Code, FindMatch::Whole, FindDirection::Up, 5, "1-1-1", 2, ""},
    {"code going up from row 1 ends at once", FindKind::Code, FindMatch::Whole, FindDirection::Up, 1, "1-1-1", -1, "未找到搜索内容。"},
    {"code: a trailing blank of the text is ignored", FindKind::Code, FindMatch::Whole, FindDirection::All, 1, "1-1-1 ", 2, ""},
    {"code compares letter case", FindKind::Code, FindMatch::Whole, FindDirection::All, 1, "010101001A", -1, "未找到搜索内容。"},
    {"empty code finds an empty code cell", FindKind::Code, FindMatch::Whole, FindDirection::Down, 1, "", 3, ""},
    {"name whole text keeps its blanks", FindKind::Name, FindMatch::Whole, FindDirection::All, 1, "人工 挖土方", 2, ""},
    {"name whole text without the blank finds nothing", FindKind::Name, FindMatch::Whole, FindDirection::All, 1, "人工挖土方", -1, "未找到搜索内容。"},
    {"empty name with whole text finds an empty name", FindKind::Name, FindMatch::Whole, FindDirection::Down, 1, "", 3, ""},
    {"name beginning ignores blanks in the cell", FindKind::Name, FindMatch::Beginning, FindDirection::Down, 2, "人工挖土", 4, ""},
    {"name any part with a blank in the text", FindKind::Name, FindMatch::AnyPart, FindDirection::All, 1, "挖 土", 2, ""},
    {"empty name with any part is the very next row", FindKind::Name, FindMatch::AnyPart, FindDirection::Down, 3, "", 4, ""},
    {"name beginning going up from row 1 ends at once", FindKind::Name, FindMatch::Beginning, FindDirection::Up, 1, "平整", -1, "未找到搜索内容。"},
    {"price 12.5 finds 12.50", FindKind::Price, FindMatch::Whole, FindDirection::All, 1, "12.5", 1, ""},
    {"price text 12 5 reads 125", FindKind::Price, FindMatch::Whole, FindDirection::Down, 1, "12 5", 5, ""},
    {"price 1,250.00 reads 1", FindKind::Price, FindMatch::Whole, FindDirection::Down, 1, "1", 4, ""},
    {"empty price finds a price reading 0", FindKind::Price, FindMatch::Whole, FindDirection::Down, 1, "", 3, ""},
    {"downward price search without a hit says so", FindKind::Price, FindMatch::Whole, FindDirection::Down, 1, "99", -1, "未找到搜索内容。"},
    {"prices compare as the program writes them", FindKind::Price, FindMatch::Whole, FindDirection::Down, 1, "0.3", 2, ""},
    {"going down from the last row does nothing", FindKind::Name, FindMatch::AnyPart, FindDirection::Down, 5, "土", -1, ""},
};
INSTANTIATE_TEST_SUITE_P(Table, GridFindCases, ::testing::ValuesIn(kCases));

TEST(GridFind, PricesThatDifferOnlyInTheirLastBinaryDigitsAreOnePrice)
{
    grid::GridModel g = sheet();
    // Seventeen digits keep the rounding error of the binary sum, so the cell's text reads back as
    // a double that is not equal to 0.3. A plain == on the two values would miss row 2.
    g.setText(2, 10, QString::number(0.1 + 0.2, 'g', 17));  // 0.30000000000000004
    editor::GridFind find;
    find.kind = FindKind::Price;
    find.direction = FindDirection::Down;
    EXPECT_EQ(find.press(g, QStringLiteral("0.3"), {}).row, 2);
    // The blanks are skipped and reading stops at the x, which leaves "12.5". A text without a
    // leading number, as in the next check, reads as 0 and is not an error.
    EXPECT_DOUBLE_EQ(editor::FindPriceValue(QStringLiteral(" 1 2.5x")), 12.5);
    EXPECT_DOUBLE_EQ(editor::FindPriceValue(QStringLiteral("单价")), 0.0);
}

TEST(GridFind, AllFindsFromTheTopFirstThenGoesOnWithoutWrapping)
{
    grid::GridModel g = sheet();
    // Row 4 is current so that the starting point shows: a search down from here would hit row 5
    // first, while one from the top hits row 2.
    g.setCurrentCell(4, 4);
    editor::GridFind find;
    find.kind = FindKind::Code;
    find.direction = FindDirection::All;
    editor::FindResult r = find.press(g, QStringLiteral("1-1-1"), {});
    ASSERT_EQ(r.row, 2);
    g.setCurrentCell(r.row, 4);
    // From the second press on the search goes down from the current row. Starting at the top
    // again would return row 2 for ever.
    r = find.press(g, QStringLiteral("1-1-1"), {});
    ASSERT_EQ(r.row, 5);
    g.setCurrentCell(r.row, 4);
    // The last row is current: a later press of "全部" has nothing to test.
    r = find.press(g, QStringLiteral("1-1-1"), {});
    EXPECT_EQ(r.row, -1);
    EXPECT_TRUE(r.message.isEmpty());
    // The press that had nothing to test is counted as well.
    EXPECT_EQ(find.presses(), 3);
}

// Runs the same text to its end twice. After a reset the end is reported as "not found", although
// earlier presses had hits, because the found flag was cleared. Without a reset the flag survives
// the change of direction, and the same end is reported as the area having been searched.
TEST(GridFind, EndMessageSaysWhetherAnythingWasFoundAndRepeatsUntilReset)
{
    grid::GridModel g = sheet();
    editor::GridFind find;
    find.kind = FindKind::Code;
    find.direction = FindDirection::Down;
    editor::FindResult r = find.press(g, QStringLiteral("1-1-1"), {});
    ASSERT_EQ(r.row, 2);
    g.setCurrentCell(2, 4);
    r = find.press(g, QStringLiteral("1-1-1"), {});
    ASSERT_EQ(r.row, 5);
    g.setCurrentCell(5, 4);
    find.direction = FindDirection::Up;  // as a changed direction does, the dialog resets
    find.reset();
    g.setCurrentCell(1, 4);
    r = find.press(g, QStringLiteral("1-1-1"), {});
    EXPECT_EQ(r.message, editor::kFindNotFound);
    EXPECT_FALSE(find.searchAllowed());
    // Exhausted: the next presses only repeat the message, whatever the row.
    g.setCurrentCell(5, 4);
    r = find.press(g, QStringLiteral("1-1-1"), {});
    EXPECT_EQ(r.row, -1);
    EXPECT_EQ(r.message, editor::kFindNotFound);

    find.reset();
    find.direction = FindDirection::Down;
    g.setCurrentCell(1, 4);
    ASSERT_EQ(find.press(g, QStringLiteral("1-1-1"), {}).row, 2);
    g.setCurrentCell(2, 4);
    ASSERT_EQ(find.press(g, QStringLiteral("1-1-1"), {}).row, 5);
    g.setCurrentCell(5, 4);
    find.direction = FindDirection::Up;  // no reset: the found flag stays
    g.setCurrentCell(1, 4);
    EXPECT_EQ(find.press(g, QStringLiteral("1-1-1"), {}).message, editor::kFindAreaSearched);
}

TEST(GridFind, BeginningGoingUpEndsOnlyWhenItsRangeIsSpent)
{
    grid::GridModel g = sheet();
    // Row 1 gets a name with the same beginning, so the upward search has a hit in the very last
    // row of its range as well as in row 2.
    g.setText(1, 4, QStringLiteral("人工费"));
    g.setCurrentCell(4, 4);
    editor::GridFind find;
    find.kind = FindKind::Name;
    find.match = FindMatch::Beginning;
    find.direction = FindDirection::Up;
    editor::FindResult r = find.press(g, QStringLiteral("人工"), {});
    ASSERT_EQ(r.row, 2);
    g.setCurrentCell(2, 4);
    r = find.press(g, QStringLiteral("人工"), {});
    // Row 1 found: the search goes on and says nothing yet.
    ASSERT_EQ(r.row, 1);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_TRUE(find.searchAllowed());
    g.setCurrentCell(1, 4);
    // Only this press, which finds no row left above row 1, ends the search. A hit in row 1 that
    // already closed it would hide the difference between "found the last one" and "nothing more".
    r = find.press(g, QStringLiteral("人工"), {});
    EXPECT_EQ(r.message, editor::kFindAreaSearched);
}

// The flag is off for one combination only among the three tried: price with the whole sheet.
// Price going down and name over the whole sheet both leave it on, so neither the kind nor the
// direction decides alone.
TEST(GridFind, PriceSearchOverTheWholeSheetDoesNotExtendTheSelection)
{
    grid::GridModel g = sheet();
    editor::GridFind find;
    find.kind = FindKind::Price;
    find.direction = FindDirection::All;
    EXPECT_FALSE(find.press(g, QStringLiteral("125"), {}).extendSelection);
    find.reset();
    find.direction = FindDirection::Down;
    EXPECT_TRUE(find.press(g, QStringLiteral("125"), {}).extendSelection);
    find.kind = FindKind::Name;
    find.direction = FindDirection::All;
    find.reset();
    EXPECT_TRUE(find.press(g, QStringLiteral("土方"), {}).extendSelection);
}

TEST(GridFind, HistoryKeepsEachTextOnceInTheOrderFirstSearched)
{
    grid::GridModel g = sheet();
    editor::GridFind find;
    // The third press repeats the first text. It must neither add an entry nor move the old one to
    // the end, so the list stays "土方", "平整".
    for (const char* t : {"土方", "平整", "土方"})
        find.press(g, QString::fromUtf8(t), {});
    EXPECT_EQ(find.history(), (QStringList{QStringLiteral("土方"), QStringLiteral("平整")}));
}

TEST(GridFind, ListTextsChooseDirectionAndMatch)
{
    EXPECT_EQ(editor::FindDirectionOf(QStringLiteral("向上")), FindDirection::Up);
    EXPECT_EQ(editor::FindDirectionOf(QStringLiteral("向下")), FindDirection::Down);
    // A text that names no direction falls back to the whole sheet.
    EXPECT_EQ(editor::FindDirectionOf(QStringLiteral("其他")), FindDirection::All);
    EXPECT_EQ(editor::FindMatchOf(QStringLiteral("开头部分相同")), FindMatch::Beginning);
    EXPECT_EQ(editor::FindMatchOf(QStringLiteral("任意部分相同")), FindMatch::AnyPart);
    EXPECT_EQ(editor::FindMatchOf(QStringLiteral("全部相同")), FindMatch::Whole);
}

}  // namespace

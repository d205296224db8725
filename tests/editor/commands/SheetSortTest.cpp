#include "SheetTestSupport.h"

#include "editor/commands/SheetSort.h"

#include <stdexcept>

using namespace sheettest;
namespace C = SheetColumns;

namespace {

// ---- bill sheets ----

void bill(grid::GridModel& g, int r, const QString& code, const QString& name = QString())
{
    putRow(g, r, {0, code, name.isEmpty() ? code : name, "11"});
    g.setText(r, C::RowKind, "0");
}

void norm(grid::GridModel& g, int r, const QString& code, int level = 1)
{
    putRow(g, r, {level, code, code, "101"});
    g.setText(r, C::RowKind, level == 2 ? "5" : "1");
}

void marker(grid::GridModel& g, int r, SheetRowKind kind, const QString& name, int level)
{
    putRow(g, r, {level, QString(), name, QString::number(kind == SheetRowKind::Title ? -1 : -2)});
    g.setText(r, C::RowKind, rowKindText(kind));
}

// The codes of the rows 1.. of a sheet, titles as "T:<name>" and subtotals as "S", up to the first
// empty row.
QStringList layout(const grid::GridModel& g)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) {
        const QString kind = g.text(r, C::RowKind);
        if (kind == "7")
            out << "T:" + g.text(r, C::Name);
        else if (kind == "8")
            out << "S";
        else if (!g.text(r, C::Code).isEmpty())
            out << g.text(r, C::Code);
        else
            break;
    }
    return out;
}

editor::SortSources billTitles(std::vector<editor::TitleEntry> titles)
{
    editor::SortSources s;
    s.billTitles = [titles] { return titles; };
    return s;
}

}  // namespace

TEST(BillSortKey, KindsDropTheirPrefixes)
{
    struct Case {
        const char* code;
        int kind;
        const char* key;
    };
    const Case cases[] = {
        {"010101001001", 1, "010101001001"}, {"B010101001001", 1, "010101001001"}, {"b001", 1, "001"},
        {"补001", 2, "001"},                  {"AB001", 1, "AB001"},               {"AB001", 3, "B001"},
        {"b001", 3, "b001"},                  {"B001", 3, "001"},                  {"补001", 3, "001"},
        {"", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor::BillSortKey(QString::fromUtf8(c.code), c.kind), QString::fromUtf8(c.key)) << c.code << c.kind;
    EXPECT_EQ(editor::BillChapter("010401001"), 104);
    EXPECT_EQ(editor::BillChapter("B010401002"), 104);
    EXPECT_EQ(editor::BillChapter("补010401002"), 104);
    EXPECT_EQ(editor::BillChapter(""), 0);
    EXPECT_EQ(editor::BillChapter("X01"), 0);
}

TEST(SortQD, FewerThanTwoRecordsChangeNothing)
{
    grid::GridModel g = emptySheet(5, 0);
    bill(g, 1, "010101001001");
    g.setText(1, C::Sequence, "7");
    const grid::GridModel before = g;
    for (int kind : {1, 2, 3}) {
        EXPECT_FALSE(editor::SortQD(g, kind, billTitles({})));
        EXPECT_TRUE(g == before);
    }
}

TEST(SortQD, SimpleSortDropsMarkersAndKeepsSubtreesAndRowLooks)
{
    grid::GridModel g = emptySheet(12, 0);
    marker(g, 1, SheetRowKind::Title, "第一部分", 0);
    bill(g, 2, "010103001001");
    norm(g, 3, "1-3-1");
    norm(g, 4, "主材-5", 2);
    marker(g, 5, SheetRowKind::Subtotal, SubtotalName, 0);
    bill(g, 6, "B010101001001");
    norm(g, 7, "1-1-1");
    bill(g, 8, "010101001001");
    marker(g, 9, SheetRowKind::Subtotal, TotalName, 0);
    g.setText(0, C::SortedViewCol, "0");
    g.setText(0, C::MarketDifferenceModeCol, "2");
    g.setColData(FBSettings::BillLockCol, 1);
    // Looks the rows carry.
    g.setRowData(7, 4242);
    g.setBackColor({7, 1, 7, 10}, QColor(255, 200, 200));
    g.setForeColor({3, 4}, QColor(0, 0, 255));
    g.setBold({3, 4}, true);

    ASSERT_TRUE(editor::SortQD(g, 1, billTitles({})));
    EXPECT_EQ(layout(g), (QStringList{"B010101001001", "1-1-1", "010101001001", "010103001001", "1-3-1", "主材-5"}));
    EXPECT_EQ(g.rows(), 1 + 6 + 19);
    // The supplementary and the plain item have the same key: the higher one stays first.
    EXPECT_EQ(g.text(1, C::Sequence), "1");
    EXPECT_EQ(g.text(3, C::Sequence), "2");
    EXPECT_TRUE(g.text(2, C::Sequence).isEmpty());
    // Row 0 and the column data stay.
    EXPECT_EQ(g.text(0, C::SortedViewCol), "0");
    EXPECT_EQ(g.text(0, C::MarketDifferenceModeCol), "2");
    EXPECT_EQ(g.colData(FBSettings::BillLockCol).toInt(), 1);
    // Row data, colours and fonts go with their rows; bill items are bold, the rows beneath not.
    EXPECT_EQ(g.rowData(2).toInt(), 4242);
    EXPECT_EQ(g.cellBackColor(2, 5), QColor(255, 200, 200));
    EXPECT_EQ(g.cellForeColor(5, 4), QColor(0, 0, 255));
    EXPECT_TRUE(g.cellBold(5, 4));
    EXPECT_FALSE(g.cellBold(5, 3));
    for (int r : {1, 3, 4})
        EXPECT_TRUE(g.cellBold(r, C::Name)) << r;
    EXPECT_FALSE(g.cellBold(2, C::Name));
    // Outline from the level column; the empty rows are level-0 nodes.
    EXPECT_EQ(g.outlineLevel(6), 2);
    EXPECT_TRUE(g.isNode(6));
    EXPECT_EQ(g.text(7, C::Level), "0");
    EXPECT_TRUE(g.isNode(25));
}

TEST(SortQD, ChapterSortTitlesAndSubtotalsWithSupplementaryItemsInTheirChapter)
{
    const std::vector<editor::TitleEntry> bt = {{"0101", "土石方工程"}, {"0104", "砌筑工程"}, {"0105", "混凝土工程"}};
    grid::GridModel g = emptySheet(12, 0);
    bill(g, 1, "010501001001");
    bill(g, 2, "010401003001");
    bill(g, 3, "B010401002001");
    bill(g, 4, "010401001001");
    bill(g, 5, "010101001001");
    bill(g, 6, "010201001001");  // chapter 0102 is not listed: it joins the chapter above
    marker(g, 7, SheetRowKind::Title, "旧标题", 0);

    ASSERT_TRUE(editor::SortQD(g, 2, billTitles(bt)));
    EXPECT_EQ(layout(g), (QStringList{"T:土石方工程", "010101001001", "010201001001", "S", "T:砌筑工程", "010401001001",
                                      "B010401002001", "010401003001", "S", "T:混凝土工程", "010501001001", "S"}));
    // The generated rows.
    EXPECT_EQ(g.text(1, C::Level), "0");
    EXPECT_EQ(g.rowData(1).toInt(), -1);
    EXPECT_EQ(g.text(1, C::RecordId), "-1");
    EXPECT_EQ(g.text(4, C::Name), ChapterSubtotalName);
    EXPECT_EQ(g.rowData(4).toInt(), -2);
    EXPECT_EQ(g.text(4, C::RecordId), "-2");
    EXPECT_TRUE(g.isNode(4));
    EXPECT_EQ(g.outlineLevel(4), 0);
}

TEST(SortQD, PartSortKeepsTheUsersTitlesAsGroupHeads)
{
    grid::GridModel g = emptySheet(14, 0);
    bill(g, 1, "010102001001");
    bill(g, 2, "010101001001");
    marker(g, 3, SheetRowKind::Title, "一", 1);  // a title standing deeper comes out at level 0
    bill(g, 4, "010303001001");
    bill(g, 5, "AB001");  // sorts by B001
    marker(g, 6, SheetRowKind::Subtotal, SubtotalName, 0);
    marker(g, 7, SheetRowKind::Title, "二", 0);
    bill(g, 8, "010202001001");
    norm(g, 9, "1-1-1");
    bill(g, 10, "010201001001");

    ASSERT_TRUE(editor::SortQD(g, 3, billTitles({})));
    EXPECT_EQ(layout(g), (QStringList{"010101001001", "010102001001", "T:一", "010303001001", "AB001", "T:二",
                                      "010201001001", "010202001001", "1-1-1"}));
    EXPECT_EQ(g.text(3, C::Level), "0");
    EXPECT_EQ(g.outlineLevel(3), 0);
}

// ---- norm sheets ----

namespace {

struct NormRow {
    const char* code;
    int volume, chapter, item;
    int variant = 0, mix = 0;
    const char* system = "";
    const char* name = nullptr;
};

void normRow(grid::GridModel& g, int r, const NormRow& n, const QString& expr = {}, const QString& qty = {})
{
    putRow(g, r, {1, n.code, n.name ? QString::fromUtf8(n.name) : QString::fromUtf8(n.code), "101"});
    g.setText(r, C::RowKind, "1");
    g.setText(r, C::RowSystem, n.system);
    g.setText(r, C::Volume, QString::number(n.volume));
    g.setText(r, C::Chapter, QString::number(n.chapter));
    g.setText(r, C::Item, QString::number(n.item));
    g.setText(r, C::Variant, QString::number(n.variant));
    g.setText(r, C::Adjustment, QString::number(n.mix));
    g.setText(r, C::BaseQuantity, expr);
    g.setText(r, C::Quantity, qty);
    g.setText(r, C::UnitPrice, "100.00");
}

void mainMaterial(grid::GridModel& g, int r, const QString& code)
{
    putRow(g, r, {2, code, code, "88"});
    g.setText(r, C::RowKind, "5");
}

editor::SortSources noTitles()
{
    editor::SortSources s;
    s.mainSystem = 1;
    return s;
}

}  // namespace

TEST(SortDE, MergeJoinsEqualNeighboursOnlyWhenTheyPriceAlike)
{
    const auto sheet = [] {
        grid::GridModel g = emptySheet(8, 1);
        normRow(g, 1, {"1-2-3", 1, 2, 3}, "10", "10");
        normRow(g, 2, {"1-1-5", 1, 1, 5}, "4", "4");
        normRow(g, 3, {"1-2-3", 1, 2, 3}, "2.5", "2.5");
        return g;
    };
    grid::GridModel merged = sheet();
    ASSERT_TRUE(editor::SortDE(merged, 1, true, noTitles()));
    EXPECT_EQ(layout(merged), (QStringList{"1-1-5", "1-2-3"}));
    EXPECT_EQ(merged.text(2, C::BaseQuantity), "10+2.5");
    EXPECT_EQ(merged.text(2, C::Quantity), "12.5");
    EXPECT_EQ(merged.text(1, C::Sequence), "1");
    EXPECT_EQ(merged.text(2, C::Sequence), "2");
    EXPECT_EQ(merged.rows(), 1 + 2 + 19);
    EXPECT_EQ(merged.text(3, C::Level), "1");

    grid::GridModel kept = sheet();
    ASSERT_TRUE(editor::SortDE(kept, 1, false, noTitles()));
    EXPECT_EQ(layout(kept), (QStringList{"1-1-5", "1-2-3", "1-2-3"}));
    EXPECT_EQ(kept.text(2, C::Quantity), "10");
    EXPECT_EQ(kept.text(3, C::Quantity), "2.5");

    // Rows that price differently stay apart: another price, another system, their own conversions.
    struct Change {
        int col;
        const char* text;
    };
    for (const Change& change : {Change{C::UnitPrice, "120.00"}, Change{C::RowSystem, "3"}, Change{C::ConversionFile, "2"},
                                 Change{C::BaseMaterialPrice, "1"}}) {
        grid::GridModel g = sheet();
        g.setText(3, change.col, change.text);
        ASSERT_TRUE(editor::SortDE(g, 3, true, noTitles()));  // kind 3: the system plays no part in the order
        EXPECT_EQ(layout(g).count("1-2-3"), 2) << change.col;
    }
}

TEST(SortDE, ARowWithRowsBeneathIsNeverMergedAway)
{
    grid::GridModel g = emptySheet(9, 1);
    normRow(g, 1, {"1-2-3", 1, 2, 3}, "1", "1");
    mainMaterial(g, 2, "主材-5");
    normRow(g, 3, {"1-2-3", 1, 2, 3}, "2", "2");
    mainMaterial(g, 4, "主材-5");
    normRow(g, 5, {"1-2-3", 1, 2, 3}, "3", "3");
    normRow(g, 6, {"1-2-3", 1, 2, 3}, "4", "4");
    mainMaterial(g, 7, "主材-5");
    ASSERT_TRUE(editor::SortDE(g, 1, true, noTitles()));
    // Rows 5 and 6 stand together, but 6 has a main material beneath it: both stay.
    EXPECT_EQ(layout(g), (QStringList{"1-2-3", "主材-5", "1-2-3", "主材-5", "1-2-3", "1-2-3", "主材-5"}));
    EXPECT_EQ(g.text(5, C::Quantity), "3");
    // A main material takes its norm's numbers.
    EXPECT_EQ(g.text(2, C::Volume), "1");
    EXPECT_EQ(g.text(2, C::Chapter), "2");
    EXPECT_EQ(g.text(2, C::Item), "3");
    EXPECT_EQ(g.text(2, C::Variant), "0");
}

TEST(SortDE, OrderBySystemVolumeChapterItemVariantThenMix)
{
    grid::GridModel g = emptySheet(9, 1);
    normRow(g, 1, {"1-1-1-a", 1, 1, 1, 1, 0});
    normRow(g, 2, {"1-1-1-b", 1, 1, 1, 0, 2});
    normRow(g, 3, {"1-1-1-c", 1, 1, 1, 0, 0, "3"});
    normRow(g, 4, {"2-1-1", 2, 1, 1});
    normRow(g, 5, {"1-1-1-d", 1, 1, 1, 0, 0, "1"});
    mainMaterial(g, 6, "主材-9");
    g.setText(6, C::Adjustment, "0");
    ASSERT_TRUE(editor::SortDE(g, 1, false, noTitles()));
    // Empty column 2 is the main system (1); system 3 comes after all of system 1.
    EXPECT_EQ(layout(g), (QStringList{"1-1-1-d", "主材-9", "1-1-1-b", "1-1-1-a", "2-1-1", "1-1-1-c"}));

    grid::GridModel part = emptySheet(6, 1);
    normRow(part, 1, {"2-1-1", 2, 1, 1});
    normRow(part, 2, {"1-1-1-c", 1, 1, 1, 0, 0, "3"});
    normRow(part, 3, {"1-1-1", 1, 1, 1, 0, 0, "1"});
    ASSERT_TRUE(editor::SortDE(part, 3, false, noTitles()));
    EXPECT_EQ(layout(part), (QStringList{"1-1-1-c", "1-1-1", "2-1-1", "S"}));
}

TEST(SortDE, PartSortSubtotalsAboveEveryTitleButTheFirstAndAfterTheLastNorm)
{
    grid::GridModel g = emptySheet(10, 1);
    marker(g, 1, SheetRowKind::Title, "建筑", 1);
    normRow(g, 2, {"1-2-1", 1, 2, 1});
    normRow(g, 3, {"1-1-1", 1, 1, 1});
    marker(g, 4, SheetRowKind::Subtotal, SubtotalName, 1);
    marker(g, 5, SheetRowKind::Title, "装饰", 2);
    normRow(g, 6, {"9-1-1", 9, 1, 1});
    ASSERT_TRUE(editor::SortDE(g, 3, true, noTitles()));
    EXPECT_EQ(layout(g), (QStringList{"T:建筑", "1-1-1", "1-2-1", "S", "T:装饰", "9-1-1", "S"}));
    EXPECT_EQ(g.text(5, C::Level), "1");
    EXPECT_EQ(g.outlineLevel(5), 1);
    EXPECT_EQ(g.text(4, C::Name), ChapterSubtotalName);
}

TEST(SortDE, VolumeTitlesFollowEachRowsNormSystem)
{
    grid::GridModel g = emptySheet(10, 1);
    normRow(g, 1, {"3-1-1", 3, 1, 1});
    normRow(g, 2, {"1-1-1", 1, 1, 1});
    normRow(g, 3, {"1-1-2", 1, 1, 2, 0, 0, "1"});
    normRow(g, 4, {"7-1-1", 7, 1, 1});  // volume 7 has no title: it joins the run above
    normRow(g, 5, {"3-9-9", 3, 9, 9, 0, 0, "5"});  // borrowed from system 5
    editor::SortSources s;
    s.mainSystem = 1;
    QList<long> asked;
    s.volumeTitles = [&](long system) {
        asked << system;
        if (system == 1)
            return std::vector<editor::TitleEntry>{{"01", "第一章 土石方"}, {"03", "第三章 砌筑"}};
        return std::vector<editor::TitleEntry>{{"3", "安装第三册"}};
    };
    ASSERT_TRUE(editor::SortDE(g, 2, false, s));
    EXPECT_EQ(layout(g), (QStringList{"T:第一章 土石方", "1-1-1", "1-1-2", "S", "T:第三章 砌筑", "3-1-1", "7-1-1", "S",
                                      "T:安装第三册", "3-9-9", "S"}));
    EXPECT_EQ(asked, (QList<long>{1, 5}));  // each system's titles read once
}

TEST(SortDE, ASheetWithOneNormChangesNothing)
{
    grid::GridModel g = emptySheet(4, 1);
    normRow(g, 1, {"1-1-1", 1, 1, 1});
    const grid::GridModel before = g;
    EXPECT_FALSE(editor::SortDE(g, 1, true, noTitles()));
    EXPECT_TRUE(g == before);
}

TEST(SortSteps, ATitleTableThatCannotBeReadLeavesTheSheetAsItWas)
{
    grid::GridModel g = emptySheet(6, 0);
    bill(g, 1, "010401001001");
    bill(g, 2, "010101001001");
    const grid::GridModel before = g;
    editor::SortSources s;
    s.billTitles = []() -> std::vector<editor::TitleEntry> { throw std::runtime_error("no BT"); };
    EXPECT_THROW(editor::SortQD(g, 2, s), std::runtime_error);
    EXPECT_TRUE(g == before);
}

TEST(SortSteps, FillBTXJAndInputSortXJOnASheetAsItStands)
{
    grid::GridModel g = emptySheet(6, 0);
    bill(g, 1, "010101001001");
    bill(g, 2, "010401001001");
    editor::FillBTXJ(g, billTitles({{"0101", "土石方"}, {"0104", "砌筑"}}));
    EXPECT_EQ(layout(g), (QStringList{"T:土石方", "010101001001", "S", "T:砌筑", "010401001001", "S"}));

    grid::GridModel n = emptySheet(5, 1);
    marker(n, 1, SheetRowKind::Title, "一", 1);
    normRow(n, 2, {"1-1-1", 1, 1, 1});
    marker(n, 3, SheetRowKind::Title, "二", 1);
    normRow(n, 4, {"2-1-1", 2, 1, 1});
    editor::InputSortXJ(n);
    EXPECT_EQ(layout(n), (QStringList{"T:一", "1-1-1", "S", "T:二", "2-1-1", "S"}));
}

/*
 * Checks the arithmetic and grid filling behind the scaffolding fees without opening a window. A
 * kind of work decides whether the fees are reached at all; a row's code then picks its base from
 * a table of slots, and rate and labour share turn that base into amounts. One group of tests
 * fills a single prepared row, another fills a grid from the jsj table in a temporary database,
 * both with bases set by hand. The last test covers the other end, where the slots are summed from
 * the norm rows of an items sheet.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "editor/pricing/SheetRecalc.h"
#include "editor/sheets/SheetColumns.h"
#include "legacy/dialogs/ScaffoldingFees.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

namespace {

namespace J = legacy::JSJColumns;

std::string s(const QString& text)
{
    return text.toStdString();
}

TEST(MeasurePrompt, TheKindTicksTheBoxAndTheActionOpensTheFeesOnlyForInstallationWithTheBox)
{
    // The whole text has to match: the shortened 安装 gives kind 0, as an empty text does, and
    // leaves the box clear.
    const struct {
        const char* text;
        int kind;
        bool ticks;
    } kinds[] = {{"建筑工程", 1, false}, {"装饰工程", 2, false}, {"安装工程", 3, true},
                 {"市政工程", 4, false}, {"园林绿化工程", 5, false}, {"安装", 0, false}, {"", 0, false}};
    for (const auto& k : kinds) {
        EXPECT_EQ(legacy::KindOfText(QString::fromUtf8(k.text)), k.kind) << k.text;
        EXPECT_EQ(legacy::KindTicksScaffolding(QString::fromUtf8(k.text)), k.ticks) << k.text;
    }
    // Both conditions count: kind 3 without the box opens nothing, and neither does a ticked box
    // with another kind.
    const struct {
        int kind;
        bool ticked, opens;
    } actions[] = {{3, true, true}, {3, false, false}, {4, true, false}, {1, true, false}, {0, true, false}, {5, false, false}};
    for (const auto& a : actions)
        EXPECT_EQ(legacy::PromptOpensScaffolding(a.kind, a.ticked), a.opens) << a.kind << " " << a.ticked;
}

// One jsj row as the dialog fills it before its fees: code, rate and share texts.
grid::GridModel rowOf(const QString& code, const QString& rate, const QString& share)
{
    grid::GridModel g;
    // The layout comes first because the texts need its columns. Row 0 is the heading, so the data
    // goes into row 1.
    legacy::LayOutJSJGrid(g);
    g.setRows(2);
    g.setText(1, J::Code, code);
    g.setText(1, J::Rate, rate);
    g.setText(1, J::LabourShare, share);
    return g;
}

TEST(ScaffoldingFees, EachAmountIsRoundedToCentsBeforeTheNextReadsIt)
{
    // The braces set every slot to 0, so code 1, which gets no value below, stands for a valid
    // code without a base.
    legacy::ScaffoldingBaseTable bases{};
    bases[4] = 1234.56;
    bases[19] = 100;
    // Slot 20 is filled on purpose: code 20 must show no base even though the table holds 500 for
    // it.
    bases[20] = 500;
    const struct {
        const char* code;
        const char* rate;
        const char* share;
        // Texts are compared rather than numbers because the two decimals matter, and because ""
        // (the code carries no base) differs from "0.00" (the base is zero). Labour and material
        // add up to the shown fee: 6.17 + 24.69 = 30.86. An empty share leaves the whole 3.00 of
        // code 19 as material.
        const char* base;
        const char* fee;
        const char* labour;
        const char* material;
        const char* check;
    } cases[] = {
        // 1234.56 x 2.5% = 30.864 shows 30.86; its 20% labour is 30.86 x 0.2 = 6.172, 6.17.
        {"4", "2.5", "20", "1234.56", "30.86", "6.17", "24.69", "-1"},
        {"19", "3", "", "100.00", "3.00", "0.00", "3.00", "-1"},
        // No base yet: every amount 0.00, no mark.
        {"1", "4", "25", "0.00", "0.00", "0.00", "0.00", ""},
        // No rate: the fee and its parts are 0.00.
        {"4", "", "20", "1234.56", "0.00", "0.00", "0.00", "-1"},
        // Codes outside 1 to 19 carry no base.
        {"0", "4", "25", "", "", "", "", ""},
        {"20", "4", "25", "", "", "", "", ""},
        {"", "4", "25", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        grid::GridModel g = rowOf(QString::fromUtf8(c.code), QString::fromUtf8(c.rate), QString::fromUtf8(c.share));
        legacy::FillJSJFees(g, 1, bases);
        EXPECT_EQ(s(g.text(1, J::Base)), c.base) << c.code;
        EXPECT_EQ(s(g.text(1, J::Fee)), c.fee) << c.code;
        EXPECT_EQ(s(g.text(1, J::Labour)), c.labour) << c.code;
        EXPECT_EQ(s(g.text(1, J::Material)), c.material) << c.code;
        EXPECT_EQ(s(g.text(1, J::Check)), c.check) << c.code;
    }
}

// The database starts without tables; each test creates the jsj table it needs, or leaves it out
// to provoke the failure.
class JSJTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        main.open(dir.filePath(QStringLiteral("BillMain.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
    }
    QTemporaryDir dir;
    db::Connection main;
};

TEST_F(JSJTable, OneRowPerRecordWithItsTextsAndFeesInTheTablesOrder)
{
    // FL has no declared type, so it can hold the number 5 in one record and the text 'abc' in
    // another and hand both back as written.
    main.executeScript(QStringLiteral(
        "CREATE TABLE jsj (Code INTEGER, Name TEXT, ZCCode TEXT, FL, RGFL REAL, SM TEXT, Bak TEXT);"
        "INSERT INTO jsj VALUES (2, '第三册脚手架', '301', 5, 25, '人工费', '第三册');"
        "INSERT INTO jsj VALUES (NULL, '说明', NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO jsj VALUES (3, '第三册二', '302', 'abc', 25, 'x', NULL);"));
    legacy::ScaffoldingBaseTable bases{};
    bases[2] = 200;
    bases[3] = 300;
    grid::GridModel g;
    EXPECT_EQ(s(legacy::FillJSJGrid(g, main, bases)), "");
    // Three records and the heading row. The check is fatal because the texts below are read from
    // rows 1 to 3.
    ASSERT_EQ(g.rows(), 4);
    EXPECT_EQ(g.cols(), 15);
    EXPECT_EQ(s(g.text(0, J::Name)), "名称");
    EXPECT_EQ(s(g.text(0, J::Rate)), "费率(%)");
    EXPECT_EQ(g.colWidth(J::Name), 2500);
    EXPECT_TRUE(g.isColHidden(J::Code));
    EXPECT_TRUE(g.isColCheckBox(J::Check));
    // Base 200.00 at 5% gives the fee 10.00; 25% of that is labour 2.50, and 7.50 remains as
    // material. The second text, -1, is the tick of the check box column.
    const QStringList first{"1", "-1", "", "第三册脚手架", "200.00", "5", "25", "10.00", "2.50", "7.50", "2", "", "", "第三册", "人工费"};
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ(s(g.text(1, c)), s(first[c])) << c;
    // A record without a code shows its name alone; a rate that is no number shows "" and no fee.
    EXPECT_EQ(s(g.text(2, J::Sequence)), "2");
    EXPECT_EQ(s(g.text(2, J::Name)), "说明");
    EXPECT_EQ(s(g.text(2, J::Base)), "");
    EXPECT_EQ(s(g.text(3, J::Rate)), "");
    // The base follows from the code alone, so it is shown even where the rate is unusable.
    EXPECT_EQ(s(g.text(3, J::Base)), "300.00");
    EXPECT_EQ(s(g.text(3, J::Fee)), "0.00");
}

TEST_F(JSJTable, AMissingTableOrFieldIsToldAndTheRowsReadStay)
{
    grid::GridModel g;
    // The returned text is empty on success and holds the message on failure; the heading row is
    // laid out in both cases.
    EXPECT_NE(s(legacy::FillJSJGrid(g, main, {})), "");
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(s(g.text(0, J::Name)), "名称");
    // Now the table exists but lacks the rate and the other fields. The same grid is filled again
    // and must not gain a row.
    main.executeScript(QStringLiteral("CREATE TABLE jsj (Code INTEGER, Name TEXT);"));
    EXPECT_NE(s(legacy::FillJSJGrid(g, main, {})), "");
    EXPECT_EQ(g.rows(), 1);
}

TEST(ScaffoldingBases, TheLabourOfTheInstallationNormsPerSlot)
{
    namespace C = SheetColumns;
    grid::GridModel items;
    items.setCols(C::Count);
    items.setRows(5);
    items.setFixedRows(1);
    const auto norm = [&](int r, const char* system, const char* level, const char* volume, const char* item, const char* labour) {
        items.setText(r, C::RowSystem, QString::fromLatin1(system));
        items.setText(r, C::Level, QString::fromLatin1(level));
        items.setText(r, C::Volume, QString::fromLatin1(volume));
        items.setText(r, C::Item, QString::fromLatin1(item));
        items.setText(r, C::LabourAmount, QString::fromLatin1(labour));
        // With a base labour of 1 in each row, the baseLabour sum tells how many norms went into a
        // slot.
        items.setText(r, C::BaseLabourAmount, QStringLiteral("1"));
    };
    norm(1, "5", "1", "3", "10", "100");   // volume 3, items below 115: slot 2
    norm(2, "5", "1", "3", "200", "40");   // volume 3 beyond: slot 3
    norm(3, "1", "1", "3", "10", "999");   // another norm system
    norm(4, "5", "0", "3", "10", "999");   // a bill row
    // Rows 3 and 4 have the same volume and item as row 1. Had either been counted, slot 2 would
    // hold 1099 instead of 100.
    const pricing::ScaffoldingBases bases = pricing::ScaffoldingBasesOf(items);
    EXPECT_DOUBLE_EQ(bases.labour[2], 100);
    EXPECT_DOUBLE_EQ(bases.labour[3], 40);
    EXPECT_DOUBLE_EQ(bases.baseLabour[2], 1);
    EXPECT_DOUBLE_EQ(bases.labour[1], 0);
}

}  // namespace

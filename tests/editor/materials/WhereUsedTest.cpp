// The where-used list of a materials line: the sheet rows the analysis found, or the main-material
// rows of the sub-item sheet, and where each list line leads.
#include "MaterialsFixture.h"

using namespace mattest;

namespace {

namespace C = SheetColumns;

// Sets up one material, id 5, used by three rows of the sub-item sheet and one of the measure
// sheet, plus two usages that the default list must leave out. The tests then change the sheets,
// the stored analysis or the arguments and look at the list again.
class WhereUsedTest : public MaterialsFixture {
protected:
    void SetUp() override
    {
        MaterialsFixture::SetUp();
        sheetRow(fb(), 3, "1-1-1", "挖土方", SheetRowKind::Norm);
        sheetRow(fb(), 5, "1-2-3", "砌砖墙", SheetRowKind::Norm);
        sheetRow(fb(), 7, "1-3-1", "浇混凝土", SheetRowKind::OwnConversions);
        sheetRow(cs(), 2, "17-1-1", "脚手架", SheetRowKind::Norm);
        lib().resource(5, 2001, QStringLiteral("钢筋"), QStringLiteral("AC"), 4000, 4520, 0.13, 3500);
        // The total matches the four usages that belong to it: 1.5 + 2.25 + 0.1234 + 3 = 6.8734.
        cjhz(5, 2001, 6.8734, QStringLiteral("1"));
        // The arguments after the id are the quantity, the sheet row and the sheet: 2 is the
        // sub-item sheet, 3 the measure sheet.
        dmcj(5, 1.5, 3, 2);
        dmcj(5, 2.25, 5, 2);
        dmcj(5, 0.1234, 7, 2);
        dmcj(5, 3, 2, 3);
        dmcj(5, 9, 9, 2, QStringLiteral("2"));     // another fee class
        dmcj(5, 9, 9, 2, QStringLiteral("1"), 1);  // a temporary material
        fill();
    }

    grid::GridModel& fb() { return pages->vsfEdit(EditorGrid::SubItems); }
    grid::GridModel& cs() { return pages->vsfEdit(EditorGrid::Measures); }
    grid::GridModel& list() { return materials->vsfCJtemp(); }

    static void sheetRow(grid::GridModel& sheet, int row, const char* code, const char* name, SheetRowKind kind)
    {
        sheet.setText(row, C::Code, QString::fromUtf8(code));
        sheet.setText(row, C::Name, QString::fromUtf8(name));
        sheet.setText(row, C::RowKind, rowKindText(kind));
        // The id follows from the row, 103 for row 3, so no two rows of one sheet share it.
        sheet.setText(row, C::RecordId, QString::number(100 + row));
        sheet.setText(row, C::Quantity, QStringLiteral("10.000"));
    }

    // Reads all six columns, including the last one, which the user does not see.
    QStringList listRow(int r)
    {
        QStringList out;
        for (int c = 0; c < 6; ++c)
            out << list().text(r, c);
        return out;
    }

    // Prepares the list and then loads it, in the order the list needs. The defaults ask for the
    // material of SetUp() in fee class "1" as an ordinary, not a temporary, material.
    bool open(long id = 5, const QString& key = QStringLiteral("1"), long link = 0)
    {
        materials->ShowCJUseDE();
        return materials->LoadCJUseDE(id, key, link);
    }
};

TEST_F(WhereUsedTest, AResourceLineListsTheRowsOfBothSheetsThatUseIt)
{
    ASSERT_TRUE(open());
    ASSERT_EQ(list().rows(), 5);
    EXPECT_EQ(listRow(0), (QStringList{"序号", "行", "定额号", "定额名称", "数量", ""}));
    EXPECT_EQ(list().colWidth(3), 3000);
    // The zero width hides the column that keeps the sheet of each line; useTarget() depends on it
    // to choose between the two tabs.
    EXPECT_EQ(list().colWidth(5), 0);
    EXPECT_EQ(listRow(1), (QStringList{"1", "3", "1-1-1", "挖土方", "1.50", "2"}));
    EXPECT_EQ(listRow(2), (QStringList{"2", "5", "1-2-3", "砌砖墙", "2.25", "2"}));
    EXPECT_EQ(listRow(3), (QStringList{"3", "7", "1-3-1", "浇混凝土", "0.123", "2"}));
    // The measure row comes last although its row number 2 is the lowest: lines are ordered by
    // sheet first, then by row.
    EXPECT_EQ(listRow(4), (QStringList{"4", "2", "17-1-1", "脚手架", "3.00", "3"}));

    materials::UseTarget t = materials->useTarget(4);
    EXPECT_EQ(t.sheet, EditorGrid::Measures);
    EXPECT_EQ(t.row, 2);
    t = materials->useTarget(1);
    EXPECT_EQ(t.sheet, EditorGrid::SubItems);
    EXPECT_EQ(t.row, 3);
    t = materials->useTarget(0);
    EXPECT_TRUE(t.valid()) << "the header line switches the tab";
    EXPECT_EQ(t.sheet, EditorGrid::SubItems);
    EXPECT_EQ(t.row, 0);
}

TEST_F(WhereUsedTest, TheListTakesItsValuesAsParameters)
{
    // Pasted into the text of a query, this key would turn its condition into one that is true for
    // every line. Passed as a value it is just an unknown name, and the header stays alone.
    ASSERT_TRUE(open(5, QStringLiteral("1' or '1'='1")));
    EXPECT_EQ(list().rows(), 1) << "no fee class of that name";
    ASSERT_TRUE(open(5, QStringLiteral("1"), 1));
    // Row 9 of the sheet has no code or name, so the usage is still listed, with those cells
    // empty.
    EXPECT_EQ(listRow(1).mid(1, 3), (QStringList{"9", "", ""}));
    ASSERT_TRUE(open(77));
    EXPECT_EQ(list().rows(), 1) << "a material no row uses: the header alone";
}

TEST_F(WhereUsedTest, WithoutAnAnalysisThereIsNoList)
{
    // Without the stored usages the load reports failure, which differs from a material that no
    // row uses: that one succeeds with an empty list.
    QFile::remove(page(UnitWorkFiles::GCCJ));
    EXPECT_FALSE(open());
}

TEST_F(WhereUsedTest, SheetsChangedSinceTheAnalysisMakeTheListSaySo)
{
    // Spare rows at the end and changed quantities move nothing.
    fb().setRows(fb().rows() + 20);
    fb().setText(3, C::Quantity, QStringLiteral("99"));
    ASSERT_TRUE(open());
    EXPECT_FALSE(materials->useListOutOfDate());
    EXPECT_EQ(list().rows(), 5);

    // A row inserted above: the numbers of the analysis name other rows now.
    fb().insertRows(2);
    ASSERT_TRUE(open());
    EXPECT_TRUE(materials->useListOutOfDate());
    // The header and one line with the message replace the usages, so no wrong row can be picked.
    ASSERT_EQ(list().rows(), 2);
    EXPECT_TRUE(list().text(1, 3).contains(QStringLiteral("重新进行材机分析")));
    EXPECT_EQ(list().text(1, 1), QString());
    EXPECT_FALSE(materials->useTarget(1).valid());
    // Even the header leads nowhere now, while in a current list it switches the tab.
    EXPECT_FALSE(materials->useTarget(0).valid());

    // A new analysis of the sheets as they are makes the list good again.
    materials->FillCJHZ();
    ASSERT_TRUE(open());
    EXPECT_FALSE(materials->useListOutOfDate());

    // The same on the measure sheet, and after a reload of the page (the key is kept with it).
    cs().removeRows(1);
    ASSERT_TRUE(grid::GridFile::save(g(), page(UnitWorkFiles::CJ)));
    // Emptying the grid first makes sure that the key checked below comes from the file and not
    // from memory.
    g().clear();
    ASSERT_TRUE(grid::GridFile::load(page(UnitWorkFiles::CJ), g()));
    ASSERT_TRUE(open());
    EXPECT_TRUE(materials->useListOutOfDate());
}

TEST_F(WhereUsedTest, APageWithoutTheKeyChecksTheRowsThemselves)
{
    // Without the key the layout cannot be compared as a whole. The check then looks at the rows
    // the usages name: each must exist and be of a kind that can use materials.
    g().setColData(G::AnalysedLayoutCol, QVariant());
    ASSERT_TRUE(open());
    EXPECT_FALSE(materials->useListOutOfDate());
    fb().setText(5, C::RowKind, rowKindText(SheetRowKind::Title));
    ASSERT_TRUE(open());
    EXPECT_TRUE(materials->useListOutOfDate());
    fb().setText(5, C::RowKind, rowKindText(SheetRowKind::Norm));
    // Six rows are 0 to 5, so the usage in row 7 points past the end.
    fb().setRows(6);  // row 7 is gone
    ASSERT_TRUE(open());
    EXPECT_TRUE(materials->useListOutOfDate());
}

TEST_F(WhereUsedTest, AMainMaterialLineListsTheMainMaterialRowsOfTheSubItemSheetWithItsPrice)
{
    const auto mainRow = [&](int row, const char* name, const char* unitPrice, const char* quantity) {
        sheetRow(fb(), row, "主材-2", name, SheetRowKind::MainMaterial);
        fb().setText(row, C::UnitPrice, QString::fromLatin1(unitPrice));
        fb().setText(row, C::Quantity, QString::fromLatin1(quantity));
    };
    // Code, name, price and row kind must all agree. Row 12 differs in price and row 14 in name,
    // so rows 10 and 15 remain.
    mainRow(10, "瓷砖", "50.00", "10.000");
    mainRow(12, "瓷砖", "55.00", "1");
    mainRow(14, "瓷砖800", "50.00", "1");
    // "50" must match "50.00": prices are compared as numbers, not as texts.
    mainRow(15, "瓷砖", "50", "2.5");
    sheetRow(cs(), 4, "主材-2", "瓷砖", SheetRowKind::MainMaterial);
    cs().setText(4, C::UnitPrice, QStringLiteral("50.00"));
    fb().setText(16, C::Code, QStringLiteral("主材-2"));
    fb().setText(16, C::Name, QStringLiteral("瓷砖"));
    fb().setText(16, C::UnitPrice, QStringLiteral("50.00"));  // not a main-material row

    materials->ShowCJUseDE();
    materials->AddCJUseRow(QStringLiteral("主材-2"), QStringLiteral("瓷砖"), 50);
    ASSERT_EQ(list().rows(), 3);
    // The quantity is the sheet's own text, "10.000", not reformatted as in the list of a
    // resource.
    EXPECT_EQ(listRow(1), (QStringList{"1", "10", "主材-2", "瓷砖", "10.000", ""}));
    EXPECT_EQ(listRow(2), (QStringList{"2", "15", "主材-2", "瓷砖", "2.5", ""}));
    // The sheet cell of these lines is empty, and the row is still found.
    EXPECT_EQ(materials->useTarget(2).row, 15);

    // A market price the sheet does not have yet: nothing.
    materials->ShowCJUseDE();
    materials->AddCJUseRow(QStringLiteral("主材-2"), QStringLiteral("瓷砖"), 52);
    EXPECT_EQ(list().rows(), 1);
}

TEST_F(WhereUsedTest, ALineLeadsToARowOnlyWithinTheSheet)
{
    materials->ShowCJUseDE();
    // The list is filled by hand to reach the limits: a header and three lines, whose row cells
    // name the last row but one, the last row and row 0.
    list().setRows(4);
    const int last = fb().rows() - 1;
    list().setText(1, 1, QString::number(last - 1));
    list().setText(2, 1, QString::number(last));
    list().setText(3, 1, QStringLiteral("0"));
    EXPECT_EQ(materials->useTarget(1).row, last - 1);
    EXPECT_EQ(materials->useTarget(2).row, 0) << "the last row is not scrolled to";
    EXPECT_EQ(materials->useTarget(3).row, 0);
    EXPECT_TRUE(materials->useTarget(3).valid());
    EXPECT_FALSE(materials->useTarget(9).valid());
}

}  // namespace

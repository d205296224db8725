/*
 * Checks how report column definitions, held as rows of a list grid, become a print table with 20
 * fixed rows, how its columns are scaled to the paper, and how a shown table is written back to
 * disk. The layout tests fill a list with putDefinition, run CreatTableCols and read cells: row 0
 * holds title, header levels and scope, the fixed rows below it captions and metadata.
 * CreatTableCols may change both the list and the title it is given, so tests keep copies where
 * that matters. The save test lays out, stores, splits into header and body, saves, reloads and
 * compares.
 */
#include "ReportTestSupport.h"

#include "reports/PrintSettings.h"
#include "reports/PrintTable.h"

#include "foundation/AppError.h"

#include <limits>

using namespace reports;
using namespace reporttest;

namespace {

// Keeps the title next to the table because CreatTableCols can rewrite the title it is given, and
// a test may need to check that result as well as cell (0, 0).
struct Laid {
    grid::GridModel table;
    QString title;
};

// Lays out count definitions starting at list row first. The title is copied into the result and
// that copy is handed on, so the caller's string stays as it was. The list goes through by
// reference, so a caption replacement would stay in the caller's grid.
Laid layOut(grid::GridModel& list, int first, int count, int levels, const ReportInputs& in,
            const QString& title = QStringLiteral("表"), const QString& scope = QStringLiteral("DW"))
{
    Laid laid{grid::GridModel(), title};
    CreatTableCols(laid.table, list, laid.title, first, count, levels, scope, in);
    return laid;
}

}  // namespace

TEST(CreatTableCols, AGroupTakesNoColumnAndItsMembersStandUnderItsCaption)
{
    grid::GridModel list = emptyList();
    // The fifth value places a definition in the header: 0 stands alone, 1 opens a group, 2
    // belongs to the group above it. Five definitions with one group therefore give four columns.
    putDefinition(list, 100, {QStringLiteral("序号"), 10, 4, 1, 0, QStringLiteral("0")});
    putDefinition(list, 101, {QStringLiteral("金额"), 0, 4, 1, 1});
    putDefinition(list, 102, {QStringLiteral("合价"), 25.5, 7, 1, 2, QStringLiteral("24"), 0, 1});
    putDefinition(list, 103, {QStringLiteral("暂估价"), 20, 7, 0, 2, QStringLiteral("22")});
    putDefinition(list, 104, {QStringLiteral("备注"), 30, 1, 1, 0, QString(), 1});
    ReportInputs in;
    const Laid laid = layOut(list, 100, 5, 2, in, QStringLiteral("分部分项工程量清单与计价表"));
    const grid::GridModel& t = laid.table;
    ASSERT_EQ(t.cols(), 4);
    EXPECT_EQ(t.fixedRows(), 20);
    EXPECT_EQ(t.rows(), 20);
    EXPECT_EQ(t.text(0, 0), QStringLiteral("分部分项工程量清单与计价表"));
    EXPECT_EQ(t.text(0, 1), QStringLiteral("2"));
    EXPECT_EQ(t.text(0, 2), QStringLiteral("DW"));
    const QStringList row1 = {t.text(1, 0), t.text(1, 1), t.text(1, 2), t.text(1, 3)};
    const QStringList row2 = {t.text(2, 0), t.text(2, 1), t.text(2, 2), t.text(2, 3)};
    // With two header levels, a group's caption is repeated over its members in row 1 and the
    // members' own captions fill row 2. A column outside a group has its caption in both rows.
    EXPECT_EQ(row1, (QStringList{"序号", "金额", "金额", "备注"}));
    EXPECT_EQ(row2, (QStringList{"序号", "合价", "暂估价", "备注"}));
    // Row 10 records the list row a column came from, so skipping the group leaves a gap: 100,
    // 102, 103, 104.
    EXPECT_EQ(t.text(10, 0), QStringLiteral("100"));
    EXPECT_EQ(t.text(10, 1), QStringLiteral("102"));
    EXPECT_EQ(t.text(10, 2), QStringLiteral("103"));
    EXPECT_EQ(t.text(10, 3), QStringLiteral("104"));
    for (int c = 0; c < 4; ++c)
        EXPECT_NE(t.text(10, c), QStringLiteral("101"));
    // Widths in twips (mm × 56.7); the hidden member keeps its metadata with width 0.
    EXPECT_EQ(t.colWidth(0), 567);
    EXPECT_EQ(t.colWidth(1), 1446);  // 25.5 × 56.7 = 1445.85
    // Its 20 mm would make 1134 twips, but the visibility value 0 wins, and row 6 keeps that 0.
    EXPECT_EQ(t.colWidth(2), 0);
    EXPECT_EQ(t.text(6, 2), QStringLiteral("0"));
    EXPECT_EQ(t.text(3, 2), QStringLiteral("暂估价"));
    EXPECT_EQ(t.text(5, 1), QStringLiteral("7"));
    EXPECT_EQ(t.text(7, 1), QStringLiteral("c102"));
    EXPECT_EQ(t.text(8, 1), QStringLiteral("2"));
    EXPECT_EQ(t.text(11, 3), QStringLiteral("1"));
    EXPECT_EQ(t.text(12, 1), QStringLiteral("1"));
    // The definition's sixth value travels as column data, not as a cell, and a definition without
    // one yields an empty string.
    EXPECT_EQ(t.colData(1).toString(), QStringLiteral("24"));
    EXPECT_EQ(t.colData(3).toString(), QString());
    EXPECT_EQ(t.fixedAlignment(3), grid::Alignment::CenterCenter);
}

TEST(CreatTableCols, AGroupFirstBuildsAndOneHeaderLevelLeavesRow2ToMembers)
{
    grid::GridModel list = emptyList();
    // A group as the very first definition has no column before it; its members must still start
    // at column 0.
    putDefinition(list, 10, {QStringLiteral("其中"), 0, 4, 1, 1});
    putDefinition(list, 11, {QStringLiteral("人工费"), 20, 7, 1, 2, QStringLiteral("25")});
    putDefinition(list, 12, {QStringLiteral("材料费"), 20, 7, 1, 2, QStringLiteral("26")});
    putDefinition(list, 13, {QStringLiteral("合计"), 20, 7, 1, 0, QStringLiteral("14")});
    ReportInputs in;
    const Laid laid = layOut(list, 10, 4, 1, in);
    ASSERT_EQ(laid.table.cols(), 3);
    EXPECT_EQ(laid.table.text(1, 0), QStringLiteral("其中"));
    EXPECT_EQ(laid.table.text(1, 1), QStringLiteral("其中"));
    EXPECT_EQ(laid.table.text(1, 2), QStringLiteral("合计"));
    EXPECT_EQ(laid.table.text(2, 0), QStringLiteral("人工费"));
    // Column 2 is 合计, which stands outside the group. With one header level its caption is in row
    // 1 only, whereas two levels would repeat it here.
    EXPECT_EQ(laid.table.text(2, 2), QString());
}

// The region name replaces a leading "D" in the build's copy of the list only.
TEST(CreatTableCols, ADCaptionGetsTheRegionInTheBuildsCopyOfTheList)
{
    grid::GridModel list = emptyList();
    putDefinition(list, 5, {QStringLiteral("D单价"), 20, 7, 1, 0, QStringLiteral("10")});
    putDefinition(list, 6, {QStringLiteral("名称"), 40, 1, 1, 0, QStringLiteral("4")});
    putDefinition(list, 7, {QStringLiteral("单位"), 10, 4, 1, 0, QStringLiteral("5")});
    ReportInputs in;
    in.region = QStringLiteral("城东");
    // CreatTableCols writes the replaced caption back into the list it is given. Building on a
    // copy leaves D单价 in the original, where another region can still be filled in.
    grid::GridModel buildCopy = list;
    Laid laid{grid::GridModel(), QStringLiteral("表")};
    CreatTableCols(laid.table, buildCopy, laid.title, 5, 3, 2, QStringLiteral("DW"), in);
    // Two header levels and no group put the caption in rows 1 and 2, and row 3 repeats it as
    // metadata; the replacement has to reach all three.
    for (int row : {1, 2, 3})
        EXPECT_EQ(laid.table.text(row, 0), QStringLiteral("城东单价")) << row;
    EXPECT_EQ(buildCopy.text(5, DefinitionCol::Caption), QStringLiteral("城东单价"));
    EXPECT_EQ(list.text(5, DefinitionCol::Caption), QStringLiteral("D单价"));
    // A second table of the same build sees the replaced caption and replaces nothing more.
    in.region = QStringLiteral("Dx");
    // 城东单价 no longer starts with D, so region Dx finds nothing to replace. Had the list not kept
    // the first replacement, this table would read Dx单价.
    CreatTableCols(laid.table, buildCopy, laid.title, 5, 1, 1, QStringLiteral("DW"), in);
    EXPECT_EQ(laid.table.text(1, 0), QStringLiteral("城东单价"));
}

TEST(CreatTableCols, NormModeTitlesFollowTheBudgetKindAndBillModeTitlesNever)
{
    struct Case {
        int mode, kind;
        const char* title;
    };
    // Only mode 1 with kind 2 or 3 changes the title: 预算 gives way to 结算 or 决算. Kind 4 in mode 1
    // and both mode 2 cases keep it.
    const Case cases[] = {{1, 1, "单位工程预算表"}, {1, 2, "单位工程结算表"}, {1, 3, "单位工程决算表"},
                          {1, 4, "单位工程预算表"}, {2, 2, "单位工程预算表"}, {2, 3, "单位工程预算表"}};
    grid::GridModel list = emptyList();
    for (int r = 1; r <= 3; ++r)
        putDefinition(list, r, {QStringLiteral("列%1").arg(r), 10, 1, 1, 0, QString::number(r)});
    for (const Case& c : cases) {
        ReportInputs in;
        in.pricingMode = c.mode;
        in.budgetKind = c.kind;
        const Laid laid = layOut(list, 1, 3, 1, in, QStringLiteral("单位工程预算表"));
        EXPECT_EQ(laid.table.text(0, 0), QString::fromUtf8(c.title)) << c.mode << "/" << c.kind;
        // The title variable changes together with the cell, so code that uses the title after the
        // build sees the same wording.
        EXPECT_EQ(laid.title, QString::fromUtf8(c.title));
    }
}

// One definition: the table builds with its one column; two: the scope cell is cut with the third
// column; none (first row 0): only the empty metadata rows.
TEST(CreatTableCols, NarrowTablesBuildAndLoseOnlyTheScopeCell)
{
    grid::GridModel list = emptyList();
    putDefinition(list, 1, {QStringLiteral("名称"), 40, 1, 1, 0, QStringLiteral("4")});
    putDefinition(list, 2, {QStringLiteral("金额"), 20, 7, 1, 0, QStringLiteral("14")});
    ReportInputs in;
    const Laid one = layOut(list, 1, 1, 1, in, QStringLiteral("表一"), QStringLiteral("XM"));
    ASSERT_EQ(one.table.cols(), 1);
    EXPECT_EQ(one.table.text(0, 0), QStringLiteral("表一"));
    EXPECT_EQ(one.table.text(1, 0), QStringLiteral("名称"));
    const Laid two = layOut(list, 1, 2, 1, in, QStringLiteral("表二"), QStringLiteral("XM"));
    ASSERT_EQ(two.table.cols(), 2);
    // Cell (0, 1) holds the number of header levels, here 1. The scope XM belongs in column 2,
    // which a table of two columns does not have.
    EXPECT_EQ(two.table.text(0, 1), QStringLiteral("1"));
    EXPECT_EQ(two.table.text(0, 2), QString());
    // First row 0 stands for a report without definitions, so the count of 5 is ignored and list
    // rows 1 and 2 are not picked up.
    const Laid none = layOut(list, 0, 5, 1, in, QStringLiteral("表三"));
    EXPECT_EQ(none.table.cols(), 0);
    EXPECT_EQ(none.table.rows(), 20);
}

TEST(FitColsToPage, WidthsFillThePrintableWidthInProportion)
{
    grid::GridModel t;
    t.setCols(3);
    t.setColWidth(0, 1000);
    t.setColWidth(1, 0);
    t.setColWidth(2, 3000);
    PageSettings page;
    page.paperWidth = 210;
    page.marginLeft = 25;
    page.marginRight = 20;
    // The printable width is 210 - 25 - 20 = 165 mm, or 9355.5 twips. The old widths add up to
    // 4000, so column 0 gets 1000 / 4000 of it, 2338.875, rounded to 2339, and column 2 gets
    // 7016.625, rounded to 7017. A column of width 0 stays at 0.
    FitColsToPage(t, page);
    EXPECT_EQ(t.colWidth(0), 2339);
    EXPECT_EQ(t.colWidth(1), 0);
    EXPECT_EQ(t.colWidth(2), 7017);
}

TEST(FitColsToPage, ATableOfNoWidthFailsWithADescriptionAndKeepsItsWidths)
{
    grid::GridModel t;
    t.setCols(2);
    t.setColWidth(0, 0);
    t.setColWidth(1, 0);
    PageSettings page;
    page.paperWidth = 210;
    try {
        // Widths that add up to 0 give no proportion to scale by, so the call has to throw instead
        // of dividing, and must do so before it sets a width.
        FitColsToPage(t, page);
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_EQ(t.colWidth(0), 0);
    EXPECT_EQ(t.colWidth(1), 0);
}

class SavePrintTableTest : public WorkFolderTest {};

// A width drag on the reports page written back: the dragged widths, the same metadata rows, the
// title with its budget-kind replacement, the scope the file held.
TEST_F(SavePrintTableTest, TheShownTableGoesBackWithItsWidthsAndMetadata)
{
    grid::GridModel list = emptyList();
    for (int r = 1; r <= 3; ++r)
        putDefinition(list, r, {QStringLiteral("列%1").arg(r), 20, 7, 1, 0, QString::number(r)});
    // Norm mode with budget kind 2 turns 预算 into 结算, so the saved title differs from the one
    // passed in.
    inputs.pricingMode = 1;
    inputs.budgetKind = 2;
    QString title = QStringLiteral("单位工程预算表");
    grid::GridModel table;
    CreatTableCols(table, list, title, 1, 3, 1, QStringLiteral("DX"), inputs);
    const QString path = printFile(QStringLiteral("P_12"));
    // The file must be in place before SavePrintTable runs: neither the two grids nor the title
    // passed to it carry the scope, so DX can only come from the stored table.
    savePage(table, path);

    grid::GridModel header;
    header.setCols(3);
    header.setRows(20);
    header.setFixedRows(1);
    // The header grid begins at the caption row: its row d is table row d + 1, so rows 0 to 18
    // carry table rows 1 to 19 and the title row is left out.
    for (int d = 0; d <= 18; ++d)
        for (int f = 0; f < 3; ++f)
            header.setText(d, f, table.text(d + 1, f));
    grid::GridModel body;
    body.setCols(3);
    body.setRows(2);
    body.setText(0, 0, QStringLiteral("1"));
    body.setText(1, 2, QString());
    body.setRowData(0, kStressedRow);
    // The dragged widths are set on the body grid alone, so the saved widths have to be taken from
    // there and not from the header or the old file.
    body.setColWidth(0, 900);
    body.setColWidth(1, 1700);
    body.setColWidth(2, 0);
    SavePrintTable(header, body, path, QStringLiteral("单位工程预算表"), inputs);

    const grid::GridModel saved = loadGrid(path);
    // 20 fixed rows plus the 2 body rows. Body row 0 therefore lands in saved row 20, together
    // with its row data.
    ASSERT_EQ(saved.rows(), 22);
    EXPECT_EQ(saved.fixedRows(), 20);
    EXPECT_EQ(saved.text(0, 0), QStringLiteral("单位工程结算表"));
    EXPECT_EQ(saved.text(0, 1), QStringLiteral("1"));
    EXPECT_EQ(saved.text(0, 2), QStringLiteral("DX"));
    for (int r = 1; r <= 19; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(saved.text(r, c), table.text(r, c)) << r << "," << c;
    EXPECT_EQ(saved.colWidth(1), 1700);
    EXPECT_EQ(saved.text(20, 0), QStringLiteral("1"));
    EXPECT_EQ(saved.rowData(20).toInt(), kStressedRow);
    EXPECT_EQ(saved.fixedAlignment(2), grid::Alignment::CenterCenter);
}

// A damaged list's first row or count: a count past the list's end (which would take the columns
// of the reports after it, and size the print data past the list's rows) and a first row that is
// not one of the list's own are refused with a message naming the report, before anything is laid
// out.
TEST(CreatTableCols, DefinitionsAreCountedByTheListsOwnRowsAndAFirstRowOutsideItIsRefused)
{
    // Fifty rows, 0 to 49, put the two definitions at the very end, so a range from 48 fits with a
    // count of 2 and overruns with 3.
    grid::GridModel list = emptyList(50);
    putDefinition(list, 48, {QStringLiteral("名称"), 40, 1, 1, 0, QStringLiteral("4")});
    putDefinition(list, 49, {QStringLiteral("金额"), 20, 7, 1, 0, QStringLiteral("14")});
    ReportInputs in;
    struct Case {
        int first, count, cols;  // cols -1: refused
    };
    // A negative count gives an empty table, not a refusal. The int limits matter because first +
    // count would overflow as an int: 48 plus the largest int has to be caught as past the end,
    // not wrap to a negative number.
    const Case cases[] = {
        {48, 20000000, -1}, {48, std::numeric_limits<int>::max(), -1}, {48, 3, -1}, {48, 2, 2}, {49, 1, 1}, {48, -5, 0},
        {std::numeric_limits<int>::max(), 5, -1}, {std::numeric_limits<int>::min(), 3, -1}, {-1, 2, -1}, {50, 1, -1},
    };
    for (const Case& c : cases) {
        grid::GridModel table;
        QString title = QStringLiteral("坏表");
        if (c.cols < 0) {
            try {
                CreatTableCols(table, list, title, c.first, c.count, 1, QStringLiteral("DW"), in);
                ADD_FAILURE() << c.first << "," << c.count << " was laid out";
            } catch (const AppError& e) {
                EXPECT_TRUE(e.description().contains(QStringLiteral("坏表"))) << e.description().toStdString();
                // The table must not have been sized to the count by then; a count of 20000000
                // would go far beyond this bound.
                EXPECT_LE(table.cols(), 3);
            }
            continue;
        }
        // No handler surrounds this call, so an exception for an accepted range fails the test.
        CreatTableCols(table, list, title, c.first, c.count, 1, QStringLiteral("DW"), in);
        EXPECT_EQ(table.cols(), c.cols) << c.first << "," << c.count;
    }
}

/*
 * Tests the fee-class sums of a unit work, from the class lookup for one row to the summary rows
 * written back into the sheet. In the fixture, normRow fills the sheet, writeTemplateFile puts a
 * class template on disk, and run hands both to TotalDEFY, whose results are read from total, qf,
 * combined and the marked sheet rows. The template has to be on disk before run, which fails
 * without it. Other tests call GetQFRow, InputQFXJ, TotalJYAZ and KillFY directly, and the last
 * one checks the shipped template without the fixture.
 */
#include "PricingTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include "editor/pricing/NormModeFees.h"
#include "editor/pricing/QFTotals.h"
#include "foundation/modFuction.h"

using namespace pricetest;
namespace T = TotalFYColumns;

namespace {

// A TotalFY template: row 0 without class, then the (system, class, name) rows given.
struct ClassRow {
    int system;
    int feeClass;
    const char* name;
};

// The first class given lands in row 1, the next in row 2 and so on, so the row numbers the tests
// expect follow from the order of the list.
grid::GridModel totalTemplate(std::initializer_list<ClassRow> classes)
{
    grid::GridModel t;
    t.setCols(T::Count);
    t.setRows(1 + int(classes.size()));
    int r = 1;
    for (const ClassRow& c : classes) {
        t.setText(r, T::System, QString::number(c.system));
        t.setText(r, T::FeeClass, QString::number(c.feeClass));
        t.setText(r, T::ClassName, QString::fromUtf8(c.name));
        // Class rows start at zero while the amounts of row 0 stay blank. That lets a test see
        // whether a run wrote to row 0.
        for (int col = T::DirectCost; col < T::Count; ++col)
            t.setText(r, col, QStringLiteral("0"));
        ++r;
    }
    return t;
}

// Rows 1-2 belong to system 1, rows 3-6 to 14, rows 7-9 to 15 and rows 10-11 to 5. The system 5
// rows share class 0 to show which duplicate is found. A class inserted in the middle would shift
// the rows expected by the lookup test.
grid::GridModel allClasses()
{
    return totalTemplate({{1, 1, "建筑工程"}, {1, 2, "装饰工程"}, {14, 1, "a"}, {14, 2, "b"}, {14, 3, "c"},
                          {14, 4, "d"}, {15, 1, "修缮土建"}, {15, 2, "修缮装饰"}, {15, 3, "修缮安装"}, {5, 0, "安装工程"},
                          {5, 0, "安装重复"}});
}

class NormFees : public PricingFixture {
protected:
    // The template path is set but no file is written, so a test starts without a template and has
    // to write one if it needs it.
    void SetUp() override
    {
        PricingFixture::SetUp();
        templatePath = dir.filePath(QStringLiteral("qf"));
        facts.pricingMode = 1;
        nf.pricingMode = 1;
        nf.mainSystem = 1;
        nf.worksKind = 1;
        nf.workFolder = dir.path();
        nf.templatePath = templatePath;
        nf.amountFormat = QStringLiteral("0.00");
        fees.setCols(10);
        fees.setRows(1);
    }
    // If saving fails, ASSERT_TRUE leaves just this helper; the calling test is marked as failed
    // but carries on.
    void writeTemplateFile(const grid::GridModel& t) { ASSERT_TRUE(grid::GridFile::save(t, templatePath)); }

    // A norm row with amounts: 14 amount, 25 labour, 27 machine, 28 main material, 33 base,
    // 34 base labour, 36 base machine, 15 fee base.
    int normRow(int system, int volume, double amount, const Cells& more = {})
    {
        // For an amount of 100 this gives labour 50, machine 10, base 80, base labour 40, base
        // machine 5 and fee base 30. The tests count on entries in more replacing these defaults,
        // for example row kind 10 in place of 1.
        Cells cells{{C::Code, QStringLiteral("1-1-1")}, {C::RowKind, QStringLiteral("1")},
                    {C::RowSystem, QString::number(system)}, {C::Volume, QString::number(volume)},
                    {C::Chapter, QStringLiteral("1")}, {C::Item, QStringLiteral("1")},
                    {C::Name, QStringLiteral("定额")}, {C::Amount, num(amount)},
                    {C::LabourAmount, num(amount / 2)}, {C::MachineAmount, num(amount / 10)},
                    {C::BaseAmount, num(amount * 0.8)}, {C::BaseLabourAmount, num(amount * 0.4)},
                    {C::BaseMachineAmount, num(amount * 0.05)}, {C::FeeBase, num(amount * 0.3)}};
        return rows.add(SheetLevel::Norm, cells + more);
    }
    // The tests read total after this call, so the grids passed here must refer to the fixture's
    // own and not to copies.
    bool run()
    {
        pricing::NormFeeGrids grids{sheet, total, fees};
        return pricing::TotalDEFY(grids, nf, hooks, qf, combined);
    }
    // Finds rows by the text of their record id: -10 marks summary rows, -11 increase rows. The
    // result is in sheet order, which the tests use to tell the rows apart by index.
    std::vector<int> markerRows(int marker) const
    {
        std::vector<int> out;
        for (int r = 1; r < sheet.rows(); ++r)
            if (sheet.text(r, C::RecordId) == QString::number(marker))
                out.push_back(r);
        return out;
    }

    QString templatePath;
    pricing::NormFeeFacts nf;
    pricing::NormFeeHooks hooks;
    pricing::QFTotals qf;
    // A run that succeeds sets 0 or 1 here, so a remaining -5 proves that a failed run left it
    // alone.
    qint16 combined = -5;
    grid::GridModel total;
    grid::GridModel fees;
    ui::RecordingResponder responder;
};

// ---- fee class of a row ------------------------------------------------------------------------

TEST_F(NormFees, GetQFRowOverSystemsVolumesChaptersItemsMeasureAndFeeType)
{
    struct Case {
        long system, volume, chapter, item, measure, feeType;
        long row;
    };
    // The last number is the expected row in allClasses. System 3 is looked up as 1. There fee
    // type 1 or 2 beats the measure flag, and the flag beats the volume; fee type 3 has no effect.
    // System 14 changes class after item 1708 of volume 1, system 15 after chapter 9. System 5
    // takes the first of its duplicates whatever the flags, and the unknown system 8 gives 0.
    const Case cases[] = {
        {3, 1, 1, 1, 0, 0, 1},    {1, 9, 1, 1, 0, 0, 2},    {1, 9, 1, 1, 0, 1, 1},   {1, 1, 1, 1, 0, 2, 2},
        {1, 1, 1, 1, 1, 0, 1},    {1, 1, 1, 1, 2, 0, 2},    {1, 1, 1, 1, 2, 1, 1},   {1, 1, 1, 1, 0, 3, 1},
        {14, 1, 1, 1708, 0, 0, 3}, {14, 1, 1, 1709, 0, 0, 4}, {14, 2, 1, 1, 0, 0, 5}, {14, 3, 1, 1, 0, 0, 6},
        {14, 5, 1, 1, 0, 0, 3},   {15, 1, 9, 1, 0, 0, 7},   {15, 1, 10, 1, 0, 0, 8}, {15, 2, 1, 1, 0, 0, 9},
        {15, 4, 1, 1, 0, 0, 7},   {5, 3, 1, 1, 1, 2, 10},   {8, 1, 1, 1, 0, 0, 0},
    };
    total = allClasses();
    for (const Case& c : cases)
        EXPECT_EQ(pricing::GetQFRow(total, templatePath, c.system, c.volume, c.chapter, c.item, c.measure, c.feeType),
                  c.row)
            << c.system << " " << c.volume << " " << c.chapter << " " << c.item << " " << c.measure << " " << c.feeType;
}

TEST_F(NormFees, GetQFRowLoadsTheTemplateOnlyIntoAnEmptyGrid)
{
    grid::GridModel empty;
    EXPECT_EQ(pricing::GetQFRow(empty, templatePath, 1, 1, 1, 1, 0, 0), 0);  // no template: 0, nothing told
    EXPECT_TRUE(responder.requests().isEmpty());
    writeTemplateFile(totalTemplate({{1, 2, "装饰"}, {1, 1, "建筑"}}));
    // The file lists class 2 first, so class 1 is found in row 2. The failed call before must have
    // left the grid empty, or the file would not be read now.
    EXPECT_EQ(pricing::GetQFRow(empty, templatePath, 1, 1, 1, 1, 0, 0), 2);
    // A grid holding classes is searched as it stands.
    grid::GridModel own = totalTemplate({{1, 1, "x"}});
    // Volume 9 asks for class 2, which the file has and this grid lacks. The answer 0 shows that
    // the file was not loaded over it.
    EXPECT_EQ(pricing::GetQFRow(own, templatePath, 1, 9, 1, 1, 0, 0), 0);
}

// ---- the fee-class sums ------------------------------------------------------------------------

TEST_F(NormFees, PerClassSumsOfNormMeasureAfterTaxAndMainMaterialRows)
{
    writeTemplateFile(totalTemplate({{1, 1, "建筑工程"}, {1, 2, "装饰工程"}}));
    rows.title(1);
    normRow(1, 1, 100);
    normRow(1, 9, 40);                                          // decoration by its volume
    normRow(1, 9, 10, {{C::FeeType, QStringLiteral("1")}});     // the fee type wins
    normRow(1, 1, 20, {{C::MeasureFlag, QStringLiteral("1")}});  // a measure item
    // Row kind 10 counts as after-tax in spite of its measure flag, so the measure cost stays at
    // 20 and does not become 27.
    normRow(1, 1, 7, {{C::RowKind, QStringLiteral("10")}, {C::MeasureFlag, QStringLiteral("1")}});
    rows.add(2, {{C::Code, QStringLiteral("主材-1")}, {C::RowKind, QStringLiteral("5")}, {C::RowSystem, QStringLiteral("1")},
                 {C::Volume, QStringLiteral("1")}, {C::Amount, QStringLiteral("5")}, {C::MainMaterialAmount, QStringLiteral("5")}});
    // The row has a name and an amount but no code, and its 999 must not reach any sum.
    rows.add(1, {{C::Name, QStringLiteral("无编码")}, {C::RowKind, QStringLiteral("1")}, {C::Amount, QStringLiteral("999")}});
    rows.subtotal(1);

    ASSERT_TRUE(run());
    EXPECT_EQ(combined, 0);
    const auto v = [&](int row, int col) { return modFuction::LeadingNumber(total.text(row, col)); };
    EXPECT_DOUBLE_EQ(v(1, T::DirectCost), 115);  // 100 + 10 + main material 5
    EXPECT_DOUBLE_EQ(v(1, T::DirectMainMaterial), 5);
    // Labour is 50 + 5 and the fee base below is 30 + 3; the main material row brings neither.
    EXPECT_DOUBLE_EQ(v(1, T::DirectLabour), 55);
    EXPECT_DOUBLE_EQ(v(1, T::DirectFeeBase), 33);
    EXPECT_DOUBLE_EQ(v(2, T::DirectCost), 40);
    EXPECT_DOUBLE_EQ(v(1, T::MeasureCost), 20);
    EXPECT_DOUBLE_EQ(v(1, T::MeasureLabour), 10);
    EXPECT_DOUBLE_EQ(v(1, T::MeasureFeeBase), 6);
    EXPECT_DOUBLE_EQ(v(1, T::AfterTax), 7);
    EXPECT_EQ(total.text(0, T::DirectCost), QString());
    // The entries of qf are indexed by the row of the class in total. The first element of
    // columns4to20 matches DirectCost, and column23 matches the after-tax sum.
    EXPECT_DOUBLE_EQ(qf.entries[1].columns4to20[0], 115);
    EXPECT_DOUBLE_EQ(qf.entries[1].column23, 7);
    EXPECT_DOUBLE_EQ(qf.entries[2].columns4to20[0], 40);
    // The page is saved, the summary rows follow the last named row.
    grid::GridModel saved;
    ASSERT_TRUE(grid::GridFile::load(dir.filePath(UnitWorkFiles::TotalFY), saved));
    EXPECT_EQ(saved.text(1, T::DirectCost), total.text(1, T::DirectCost));
    const std::vector<int> summary = markerRows(-10);
    // Class 1 gets a direct and a measure row. Class 2 has no measure cost and gets just a direct
    // row, and the after-tax 7 gets none.
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(sheet.text(summary[0], C::Name), QStringLiteral("建筑工程直接工程费"));
    EXPECT_EQ(sheet.text(summary[0], C::RowSystem), QStringLiteral("1"));
    EXPECT_EQ(sheet.text(summary[0], C::Amount), QStringLiteral("115.00"));
    EXPECT_EQ(sheet.text(summary[1], C::Name), QStringLiteral("建筑工程定额措施费"));
    // The system cell depends on the kind of summary row: 99 for measure cost, but 1 and 3 for the
    // direct cost of class 1 and class 2.
    EXPECT_EQ(sheet.text(summary[1], C::RowSystem), QStringLiteral("99"));
    EXPECT_EQ(sheet.text(summary[2], C::Name), QStringLiteral("装饰工程直接工程费"));
    EXPECT_EQ(sheet.text(summary[2], C::RowSystem), QStringLiteral("3"));
    EXPECT_EQ(sheet.text(summary[0], C::RowKind), QString());
    // The marker is kept twice, as the record id text and as the row data.
    EXPECT_EQ(sheet.rowData(summary[0]).toInt(), -10);

    // Run again: the same sums, one set of summary rows.
    const QString first = total.text(1, T::DirectCost);
    // The sheet now holds summary rows with amounts of their own. If they were summed or left in
    // place, the total or the row count would grow with each run.
    ASSERT_TRUE(run());
    EXPECT_EQ(total.text(1, T::DirectCost), first);
    EXPECT_EQ(markerRows(-10).size(), 3u);
}

TEST_F(NormFees, SumsKeepFullPrecision)
{
    writeTemplateFile(totalTemplate({{1, 1, "建筑工程"}}));
    for (int i = 0; i < 3; ++i)
        normRow(1, 1, 0.1);
    ASSERT_TRUE(run());
    // In doubles 0.1 + 0.1 + 0.1 is slightly more than 0.3, so the comparison is meant to be
    // exact. A total rounded when written as text would read back as another number.
    EXPECT_EQ(modFuction::LeadingNumber(total.text(1, T::DirectCost)), 0.1 + 0.1 + 0.1);
    EXPECT_NE(total.text(1, T::DirectCost), QStringLiteral("0.3"));
}

TEST_F(NormFees, CombinedSumsOfARepairUnitWorkWithIncreaseRowsAndMarkedOnly)
{
    writeTemplateFile(totalTemplate({{15, 1, "修缮土建"}, {15, 3, "修缮安装"}}));
    nf.mainSystem = 15;
    nf.worksKind = 3;
    // This column data turns on the combined sums and the increase rows for borrowed installation
    // work.
    sheet.setColData(FBSettings::CompositeFeeCol, 1);
    normRow(15, 1, 100);
    normRow(5, 1, 60);  // borrowed: labour 30, machine 6
    rows.subtotal(1);
    ASSERT_TRUE(run());
    EXPECT_EQ(combined, 1);
    EXPECT_EQ(total.text(0, T::System), QStringLiteral("15"));
    EXPECT_EQ(total.text(0, T::FeeClass), QStringLiteral("3"));
    const auto v = [&](int row, int col) { return modFuction::LeadingNumber(total.text(row, col)); };
    // The increase row (3.60: 10% of 30 + 6) counts with the rows: 100 + 60 + 3.6.
    ASSERT_EQ(markerRows(-11).size(), 1u);
    EXPECT_EQ(sheet.text(markerRows(-11)[0], C::Amount), QStringLiteral("3.60"));
    EXPECT_NEAR(v(0, T::DirectCost), 163.6, 1e-9);
    // The borrowed amount is taken without labour and machine, 60 - 30 - 6 = 24.
    EXPECT_NEAR(v(0, T::BorrowedDirect), 60 - 30 - 6, 1e-9);  // only the system-5 row
    // Combined sums go to row 0, and the class rows stay at zero.
    EXPECT_EQ(v(1, T::DirectCost), 0);

    // Only marked rows: the unmarked ones add nothing.
    sheet.setColData(FBSettings::AnalyseMarkedOnlyCol, 1);
    // Row 1 is the norm of 100. The borrowed 60 and its increase of 3.60 are unmarked, so the sum
    // falls from 163.6 to 100.
    sheet.setText(1, C::Mark, QStringLiteral("-1"));
    ASSERT_TRUE(run());
    EXPECT_NEAR(v(0, T::DirectCost), 100, 1e-9);

    // Building works, combined: class from the works kind.
    nf.mainSystem = 1;
    nf.worksKind = 2;
    // The template on disk still has classes of system 15 alone, and the run succeeds all the
    // same: here the class comes from the main system and works kind, with 0 for system 5.
    ASSERT_TRUE(run());
    EXPECT_EQ(total.text(0, T::FeeClass), QStringLiteral("2"));
    nf.mainSystem = 5;
    ASSERT_TRUE(run());
    EXPECT_EQ(total.text(0, T::FeeClass), QStringLiteral("0"));
}

TEST_F(NormFees, MissingOrOversizedTemplateChangesNothing)
{
    normRow(1, 1, 100);
    normRow(1, 1, 50);
    // An old total of 7 is put in first, so that a grid cleared or reloaded by the failing run
    // would be noticed.
    total = totalTemplate({{1, 1, "旧"}});
    total.setText(1, T::DirectCost, QStringLiteral("7"));
    // The hook adds up the kinds it is called with. It runs before the template is read, so it has
    // an effect even in a run that then fails.
    int jsj = 0;
    hooks.TotalJSJ = [&](int kind) { jsj += kind; };
    nf.mainSystem = 5;
    EXPECT_FALSE(run());
    EXPECT_EQ(jsj, 1);  // the rate items are already refreshed
    ASSERT_EQ(responder.requests().size(), 1);
    EXPECT_EQ(responder.requests()[0].text, QStringLiteral("文件缺失!"));
    EXPECT_EQ(total.text(1, T::DirectCost), QStringLiteral("7"));
    EXPECT_EQ(combined, -5);

    grid::GridModel big = totalTemplate({});
    // 27 rows are row 0 and 26 more, which is over the limit. The file loads, so this failure has
    // a message of its own.
    big.setRows(27);
    writeTemplateFile(big);
    EXPECT_FALSE(run());
    EXPECT_EQ(responder.requests().last().text, pricing::kTooManyClassesText);
    EXPECT_EQ(total.text(1, T::DirectCost), QStringLiteral("7"));
    // The refusal must come before anything is written: no saved page and no summary rows.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(UnitWorkFiles::TotalFY)));
    EXPECT_TRUE(markerRows(-10).empty());
}

// ---- summary rows ------------------------------------------------------------------------------

TEST_F(NormFees, RepairSummaryRows)
{
    grid::GridModel t = totalTemplate({{15, 1, "土建"}, {15, 3, "安装"}});
    // Class 1: direct 100 (labour 50, machine 10, column 30 20) -> x 20; measure y = 0.01.
    t.setText(1, T::DirectCost, QStringLiteral("100"));
    t.setText(1, T::DirectLabour, QStringLiteral("50"));
    t.setText(1, T::DirectMachine, QStringLiteral("10"));
    t.setText(1, T::BorrowedDirect, QStringLiteral("20"));
    t.setText(1, T::MeasureCost, QStringLiteral("10.01"));
    t.setText(1, T::MeasureLabour, QStringLiteral("5"));
    t.setText(1, T::MeasureMachine, QStringLiteral("5"));
    t.setText(2, T::DirectCost, QStringLiteral("30"));
    // Two rows are needed, since a sheet with a single named row gets no summary, as the end of
    // this test shows.
    normRow(15, 1, 1);
    normRow(15, 1, 1);
    pricing::InputQFXJ(sheet, t, QStringLiteral("0.00"));
    const std::vector<int> s = markerRows(-10);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(sheet.text(s[0], C::Name), QStringLiteral("土建修缮项目其他材料费(1%)"));
    // The remainder is 100 - 50 - 10 - 20 = 20, and 1% of it is 0.20. This is added to the direct
    // cost below, giving 100.20.
    EXPECT_EQ(sheet.text(s[0], C::Amount), QStringLiteral("0.20"));
    EXPECT_EQ(sheet.text(s[1], C::Name), QStringLiteral("土建直接工程费"));
    EXPECT_EQ(sheet.text(s[1], C::Amount), QStringLiteral("100.20"));
    // Material is 100 - 50 - 10 = 40; the extra 0.20 is not part of it.
    EXPECT_EQ(sheet.text(s[1], C::MaterialAmount), QStringLiteral("40.00"));
    // y of exactly 0.01: no row of its own, still in the measure cost.
    EXPECT_EQ(sheet.text(s[2], C::Name), QStringLiteral("土建定额措施费"));
    EXPECT_EQ(sheet.text(s[2], C::Amount), QStringLiteral("10.01"));
    // Class 3 takes its increase row from the cells of rows 1 and 2, columns 30 and 31.
    EXPECT_EQ(sheet.text(s[3], C::Name), BorrowedIncreaseName);
    EXPECT_EQ(sheet.text(s[3], C::RowSystem), QStringLiteral("15"));
    // A tenth of the 20 in BorrowedDirect of row 1. It is not added to the direct cost of class 3,
    // which stays at 30.00.
    EXPECT_EQ(sheet.text(s[3], C::Amount), QStringLiteral("2.00"));
    EXPECT_EQ(sheet.text(s[4], C::Name), QStringLiteral("安装直接工程费"));
    EXPECT_EQ(sheet.text(s[4], C::Amount), QStringLiteral("30.00"));
    EXPECT_EQ(s[0], 3);  // right after the last named row

    // A sheet of one named row: the old rows go, none come.
    grid::GridModel one;
    SheetBuilder b(one);
    b.add(1, {{C::Name, QStringLiteral("甲")}});
    b.add(1, {{C::RecordId, QStringLiteral("-10")}, {C::Name, QStringLiteral("旧")}});
    pricing::InputQFXJ(one, t, QStringLiteral("0.00"));
    // Row 0 and the one named row are left. The old summary row has a name too but does not count
    // as a second named row.
    EXPECT_EQ(one.rows(), 2);
}

// ---- borrowed-installation increase rows ------------------------------------------------------

TEST_F(NormFees, IncreaseRowsPerGroup)
{
    sheet.setColData(FBSettings::CompositeFeeCol, 1);
    normRow(5, 1, 100);  // labour 50, machine 10, base labour 40, base machine 5
    rows.add(1, {{C::Code, QStringLiteral("说明-1")}, {C::RowKind, QStringLiteral("6")}});
    rows.add(1, {{C::Code, QStringLiteral("说明-2")}, {C::RowKind, QStringLiteral("6")}});
    // If this row counted as borrowed, its labour and machine would double the increase from 6.00
    // to 12.00.
    normRow(15, 1, 100);  // not borrowed
    rows.subtotal(1);
    // This group has a borrowed row, but with blank labour and machine the increase is zero and no
    // row is added.
    normRow(5, 1, 0, {{C::LabourAmount, QString()}, {C::MachineAmount, QString()}});  // nothing to increase
    rows.subtotal(1);
    rows.add(1, {{C::RecordId, QStringLiteral("-11")}});  // an old one
    std::vector<int> priced;
    pricing::TotalJYAZ(sheet, [&](grid::GridModel&, int row) { priced.push_back(row); });
    const std::vector<int> inc = markerRows(-11);
    ASSERT_EQ(inc.size(), 1u);
    // The new row goes straight after the borrowed norm in row 1, ahead of the two description
    // rows and not at the end of the group.
    EXPECT_EQ(inc[0], 2);
    EXPECT_EQ(sheet.text(2, C::Name), BorrowedIncreaseName);
    // The increase is 10% of labour and machine, (50 + 10) / 10 = 6.00. The base amount is worked
    // out the same way from base values, (40 + 5) / 10 = 4.50, and the fee base from base labour
    // alone, 40 / 10 = 4.00.
    EXPECT_EQ(sheet.text(2, C::Amount), QStringLiteral("6.00"));
    EXPECT_EQ(sheet.text(2, C::LabourAmount), QStringLiteral("5.00"));
    EXPECT_EQ(sheet.text(2, C::MachineAmount), QStringLiteral("1.00"));
    EXPECT_EQ(sheet.text(2, C::BaseAmount), QStringLiteral("4.50"));
    EXPECT_EQ(sheet.text(2, C::FeeBase), QStringLiteral("4.00"));
    EXPECT_EQ(sheet.text(2, C::RowSystem), QStringLiteral("15"));
    // The callback gets the two description rows at their places after the insertion, 3 and 4
    // instead of 2 and 3.
    EXPECT_EQ(priced, (std::vector<int>{3, 4}));

    // Option off: the rows go and none come.
    sheet.setColData(FBSettings::CompositeFeeCol, 0);
    pricing::TotalJYAZ(sheet, {});
    EXPECT_TRUE(markerRows(-11).empty());
}

TEST_F(NormFees, RowPricingLeavesTheIncreaseRowsAmounts)
{
    facts.pricingMode = 1;
    // Row kind 1 makes this look like an ordinary norm row, and the record id -11 is what sets it
    // apart. Its amounts come from other rows, so pricing it by its own cells would lose them.
    const int r = rows.add(1, {{C::RecordId, QStringLiteral("-11")}, {C::RowKind, QStringLiteral("1")},
                               {C::Name, BorrowedIncreaseName}, {C::Amount, QStringLiteral("6.00")},
                               {C::LabourAmount, QStringLiteral("5.00")}});
    // Here pricing is the fixture's pointer, while pricing:: elsewhere is the namespace. The two
    // can share a name because lookup before :: ignores variables.
    pricing->TotalCurrentPrice(sheet, r);
    pricing->TotalCurrentPrice2(sheet, r);
    EXPECT_EQ(sheet.text(r, C::Amount), QStringLiteral("6.00"));
    EXPECT_EQ(sheet.text(r, C::LabourAmount), QStringLiteral("5.00"));
}

// ---- discarding the fee pages ------------------------------------------------------------------

TEST_F(NormFees, KillFYDeletesEveryFeePage)
{
    rows.add(1, {});
    sheet.setText(0, C::MarketDifferenceModeCol, QStringLiteral("1"));
    fees.setRows(5);
    // The pages include the bare name, one-digit and two-digit numbers, so a sweep that stops
    // early or skips a form of the name is caught.
    for (const QString& page : {QStringLiteral("FY"), QStringLiteral("FY0"), QStringLiteral("FY1"), QStringLiteral("FY12"),
                                QStringLiteral("FY25")})
        testfiles::writeFile(dir.filePath(page), "x");
    // A page with another name has to survive the deletion.
    testfiles::writeFile(dir.filePath(QStringLiteral("FB")), "x");
    pricing::KillFY(sheet, fees, 1, dir.path());
    for (const char* page : {"FY", "FY0", "FY1", "FY12", "FY25"})
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QString::fromLatin1(page)))) << page;
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("FB"))));
    // Row 0 of the fee grid stays and the other four rows go.
    EXPECT_EQ(fees.rows(), 1);
    EXPECT_EQ(sheet.text(0, C::MarketDifferenceModeCol), QStringLiteral("0"));

    // Without pages: nothing deleted, the answer still reset; bill mode keeps it.
    sheet.setText(0, C::MarketDifferenceModeCol, QStringLiteral("2"));
    pricing::KillFY(sheet, fees, 1, dir.path());
    EXPECT_EQ(sheet.text(0, C::MarketDifferenceModeCol), QStringLiteral("0"));
    sheet.setText(0, C::MarketDifferenceModeCol, QStringLiteral("2"));
    pricing::KillFY(sheet, fees, 2, dir.path());
    EXPECT_EQ(sheet.text(0, C::MarketDifferenceModeCol), QStringLiteral("2"));
}

// ---- the shipped template ----------------------------------------------------------------------

TEST(ShippedFeeClassTemplate, HoldsTheClassesOfTheSampleNormSystem)
{
    // If the variable is not set, the path starts at /UserData and the load below fails the test,
    // with the path in the message.
    const QString path = qEnvironmentVariable("MOFAN_REFDATA_DIR") + QStringLiteral("/UserData/qf");
    grid::GridModel t;
    ASSERT_TRUE(grid::GridFile::load(path, t)) << path.toStdString();
    ASSERT_LE(t.rows(), T::MaxRows);
    ASSERT_GE(t.cols(), T::Count);
    EXPECT_EQ(t.text(0, T::System), QString());
    EXPECT_EQ(t.text(0, T::FeeClass), QString());
    // Every class the rule gives the sample's norm system (1, and 3 looked up as 1) has its row.
    for (long system : {1L, 3L})
        for (long volume : {1L, 9L})
            for (long measure : {0L, 1L, 2L})
                for (long feeType : {0L, 1L, 2L}) {
                    // GetQFRow may load into the grid it is given, so each lookup works on a fresh
                    // copy and t stays as it was read.
                    grid::GridModel g = t;
                    const long row = pricing::GetQFRow(g, path, system, volume, 1, 1, measure, feeType);
                    EXPECT_GT(row, 0);
                    // Ties the two functions together: the class computed by feeClassOf must be
                    // the one stored in the row that GetQFRow finds.
                    EXPECT_EQ(pricing::feeClassOf(system, volume, 1, 1, measure, feeType).number,
                              modFuction::LeadingNumber(t.text(int(row), T::FeeClass)));
                }
    EXPECT_EQ(t.text(1, T::ClassName), QStringLiteral("建筑工程"));
    EXPECT_EQ(t.text(2, T::ClassName), QStringLiteral("装饰工程"));
    // The cells are compared as numbers, so 0.00 passes as well as 0.
    for (int r = 0; r < t.rows(); ++r)
        for (int col = T::DirectCost; col < T::Count; ++col)
            EXPECT_EQ(modFuction::LeadingNumber(t.text(r, col)), 0) << r << "," << col;
}

}  // namespace

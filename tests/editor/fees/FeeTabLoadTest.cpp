// Loading the fee tab: system fee sheets per mode, their rates, the fee-class list, templates.
#include "FeeTabTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include "editor/fees/BillFeeTemplate.h"
#include "platform/ui/RecordingResponder.h"

namespace {

using namespace feetabtest;

class FeeLoadTest : public FeeTabFixture {};

TEST_F(FeeLoadTest, BillModeLoadsTheRegionsSheetAndRatesIt)
{
    // These two totals become letters A and B of the sheet.
    totals.FBBillAmount = 1000;
    totals.CSBillAmount = 200;
    int listChanges = 0;
    tab->hooks.classListChanged = [&] { ++listChanges; };
    tab->FillFYtoVsf(0);
    ASSERT_EQ(fees().rows(), 6);
    EXPECT_EQ(column(Rate), (QStringList{"", "", "3.7%", "9%", ""}));
    EXPECT_EQ(column(Kind), (QStringList{"0", "0", "3", "8", "0"}));
    EXPECT_EQ(fees().text(3, fees::FeeGridColumns::ColName), QStringLiteral("AQWMF"));
    // 44.40 is 3.7% of 1200.00. The next row is 9% of 1244.40, which is 111.996 and shows as
    // 112.00. The last row adds up the four above it.
    EXPECT_EQ(column(Amount), (QStringList{"1000.00", "200.00", "44.40", "112.00", "1356.40"}));
    EXPECT_FALSE(QFileInfo(page(QStringLiteral("FY0"))).exists()) << "the load writes no page";
    EXPECT_FALSE(tab->classListVisible());
    // The hook runs once per load, also in bill mode, where the list stays hidden.
    EXPECT_EQ(listChanges, 1);
}

TEST_F(FeeLoadTest, ARegionWithoutASheetFallsBackToZ6)
{
    // No sheet is stored under this code, so the 4% checked below comes from the Z6 sheet and not
    // from the 3.7% one.
    work.regionCode = QStringLiteral("QD");
    tab->FillFYtoVsf(0);
    EXPECT_EQ(fees().text(3, Rate), QStringLiteral("4%"));

    // Neither the region nor Z6: the grid stays as it was.
    setSheet({{QStringLiteral("原有"), {}, {}, {}, QStringLiteral("A"), {}}});
    // No sheet exists for this specialty under either code. The load has to find a sheet before it
    // clears the grid, or the row set above would be lost.
    work.specialty = 2;
    tab->FillFYtoVsf(0);
    EXPECT_EQ(column(Name), QStringList{QStringLiteral("原有")});
}

TEST_F(FeeLoadTest, MunicipalWorksRateTheirKind3RowsByWorksKind)
{
    struct Case {
        long worksKind;
        const char* rate;
        double amount;
    };
    totals.FBBillAmount = 1000;
    work.specialty = 4;
    // With a base of 1000 the amounts follow directly from the rates: 1.8% gives 18, 0.91% gives
    // 9.1 and 1.6% gives 16. The works kind changes between loads, so it must be read anew by each
    // one.
    for (const Case& c : {Case{4, "1.8%", 18}, Case{6, "0.91%", 9.1}, Case{8, "1.6%", 16}}) {
        work.worksKind = c.worksKind;
        tab->FillFYtoVsf(0);
        EXPECT_EQ(fees().text(2, Rate), QString::fromLatin1(c.rate)) << c.worksKind;
        // The expected number goes through the formatter, since the cell holds text: 9.1 is shown
        // as "9.10".
        EXPECT_EQ(fees().text(2, Amount), modFuction::FormatNumber(c.amount, QStringLiteral("0.00"))) << c.worksKind;
    }
    // A rate without base shows alone; a rated row without kind gets kind 30 but is rated by its
    // rate; a kind without rate is rated 0.
    EXPECT_EQ(fees().text(3, Rate), QStringLiteral("500"));
    EXPECT_EQ(fees().text(3, Kind), QStringLiteral("30"));
    EXPECT_EQ(fees().text(4, Rate), QStringLiteral("2%"));
    EXPECT_EQ(fees().text(4, Kind), QStringLiteral("30"));
    // 2% of 1000. Rows 3 to 5 are read from the last load of the loop.
    EXPECT_EQ(fees().text(4, Amount), QStringLiteral("20.00"));
    // An amount of 0 leaves the cell empty.
    EXPECT_EQ(fees().text(5, Amount), QString());
}

TEST(FeeTablesTest, NormModeTableChoiceAndRateClasses)
{
    // The second argument decides only for some values of the first: with 1, a 2 selects fy_bfy
    // and a 1 selects fy_fy. With 3, both values tried give fy_bfy, and with 5 even a 2 gives
    // fy_fy.
    EXPECT_EQ(fees::NormFeeTable(1, 2), QStringLiteral("fy_bfy"));
    EXPECT_EQ(fees::NormFeeTable(1, 1), QStringLiteral("fy_fy"));
    EXPECT_EQ(fees::NormFeeTable(3, 0), QStringLiteral("fy_bfy"));
    EXPECT_EQ(fees::NormFeeTable(3, 1), QStringLiteral("fy_bfy"));
    EXPECT_EQ(fees::NormFeeTable(5, 2), QStringLiteral("fy_fy"));

    struct Case {
        const char* kind;
        long expected;
    };
    // location 4, grade 3, project class 2, works value 1
    for (const Case& c : {Case{"0011", 21}, Case{"1111", 4321}, Case{"0100", 300}, Case{"111", 432},
                          Case{"0001", 1}, Case{"", 0}, Case{"0000", 0}, Case{"11111", 43210}})
        EXPECT_EQ(fees::FeeRateClass(QString::fromLatin1(c.kind), 4, 3, 2, 1), c.expected) << c.kind;
}

TEST_F(FeeLoadTest, RatesOfANormSheetComeFromItsSettings)
{
    // Every row starts at 1%, so a rate that the call leaves alone can be told from one it sets.
    // Kind 9 has no rate and kind 0 is no kind; both rows keep their 1%.
    setSheet({{QStringLiteral("管理费"), QStringLiteral("1%"), {}, {}, QStringLiteral("A"), QStringLiteral("1")},
              {QStringLiteral("利润"), QStringLiteral("1%"), {}, {}, QStringLiteral("A"), QStringLiteral("2")},
              {QStringLiteral("排污"), QStringLiteral("1%"), {}, {}, QStringLiteral("A"), QStringLiteral("7")},
              {QStringLiteral("无费率"), QStringLiteral("1%"), {}, {}, QStringLiteral("A"), QStringLiteral("9")},
              {QStringLiteral("无类别"), QStringLiteral("1%"), {}, {}, QStringLiteral("A"), QStringLiteral("0")}});
    tab->ChangFYHZFL(fees(), 1, 0, 1, 3, 2, 4);
    EXPECT_EQ(column(Rate), (QStringList{"25.6%", "15%", "0.5%", "1%", "1%"}));
    EXPECT_EQ(fees().colData(0).toInt(), 3);
    EXPECT_TRUE(QFileInfo(page(QStringLiteral("FY0"))).exists()) << "a calculation run follows";

    // A norm system that cannot be opened: the warning, rates untouched, no run.
    QFile::remove(page(QStringLiteral("FY0")));
    // Differs from the 25.6% a successful call would write, so an unwanted change would show.
    fees().setText(1, Rate, QStringLiteral("7%"));
    ui::RecordingResponder boxes;
    tab->ChangFYHZFL(fees(), 9, 0, 1, 3, 2, 4);
    ASSERT_EQ(boxes.texts(), QStringList{fees::kFeeRateFailedText});
    EXPECT_EQ(boxes.requests().first().caption, ui::kShortTitle);
    EXPECT_EQ(fees().text(1, Rate), QStringLiteral("7%"));
    EXPECT_FALSE(QFileInfo(page(QStringLiteral("FY0"))).exists());
}

class NormFeeLoadTest : public FeeTabFixture {
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base version, so it has to be called here, before the
        // switch to norm pricing.
        FeeTabFixture::SetUp();
        prepare(kNormPricing);
    }
    void twoClasses()
    {
        // Each entry is a row of TotalFY: system, fee class, name, then pairs of column and
        // amount. Row 0 stands for the captions. Row 3 has no amounts, so it must get neither a
        // page nor a list entry.
        writeTotalFY({{0, 0, QString(), {}},
                      {1, 1, QStringLiteral("建筑工程"), {{4, 1000}, {8, 800}, {9, 300}}},
                      {1, 2, QStringLiteral("装饰工程"), {{4, 500}, {8, 400}, {9, 200}}},
                      {3, 0, QStringLiteral("安装工程"), {}}});
    }
    QString sheetName(const QString& name, int row = 1)
    {
        // Reads the saved page and not the grid on screen, so a test can check a class that is not
        // the one shown.
        grid::GridModel g;
        EXPECT_TRUE(grid::GridFile::load(page(name), g));
        return g.text(row, Name);
    }
};

TEST_F(NormFeeLoadTest, EveryClassWithAmountsGetsItsSheet)
{
    twoClasses();
    tab->FillFYtoVsf(0);
    ASSERT_EQ(tab->classList().size(), 2);
    // The list text is the class name with 费用 added, and row is the class's row in TotalFY, which
    // is also the number of its FY page.
    EXPECT_EQ(tab->classList()[0].text, QStringLiteral("建筑工程费用"));
    EXPECT_EQ(tab->classList()[0].row, 1);
    EXPECT_EQ(tab->classList()[1].text, QStringLiteral("装饰工程费用"));
    EXPECT_TRUE(tab->classListVisible());
    // The classes are loaded in turn and the last one stays current, so the grid and these fields
    // belong to class 2.
    EXPECT_EQ(pages->mlFYIndex, 2);
    EXPECT_EQ(pages->mlDEValue, 1);
    EXPECT_EQ(pages->mlQFCode, 2);
    EXPECT_EQ(sheetName(QStringLiteral("FY1")), QStringLiteral("建筑直接费"));
    EXPECT_EQ(sheetName(QStringLiteral("FY2")), QStringLiteral("装饰直接费"));
    EXPECT_FALSE(QFileInfo(page(QStringLiteral("FY3"))).exists());
    // Class 1 has 1000 in column 4 and 800 in column 8: 1000 + 25.6% of 800 (204.80) + 15% of 800
    // (120) = 1324.80. Class 2 takes its rates on column 9: 500 + 32.2% of 200 (64.40) + 17.3% of
    // 200 (34.60) = 599.00.
    EXPECT_EQ(totalCell(1, fees::TotalFYCols::TotalCost), QStringLiteral("1324.80"));
    EXPECT_EQ(totalCell(2, fees::TotalFYCols::TotalCost), QStringLiteral("599.00"));
    EXPECT_EQ(column(Rate), (QStringList{"", "", "32.2%", "17.3%", ""}));
    EXPECT_EQ(fees().colData(0).toInt(), 3);

    // One class only: the list is hidden.
    writeTotalFY({{0, 0, QString(), {}}, {1, 1, QStringLiteral("建筑工程"), {{11, 50}}}});
    tab->FillFYtoVsf(0);
    EXPECT_EQ(tab->classList().size(), 1);
    EXPECT_FALSE(tab->classListVisible());
}

TEST_F(NormFeeLoadTest, RefreshingAClassWithoutItsPageLoadsItsOwnSheet)
{
    twoClasses();
    tab->FillFYtoVsf(0);
    QFile::remove(page(QStringLiteral("FY2")));
    // The grid holds class 1's sheet when the refresh reaches class 2.
    ASSERT_TRUE(grid::GridFile::load(page(QStringLiteral("FY1")), fees()));
    tab->FillFYtoVsf(1);
    EXPECT_EQ(sheetName(QStringLiteral("FY2")), QStringLiteral("装饰直接费"));
    EXPECT_EQ(sheetName(QStringLiteral("FY1")), QStringLiteral("建筑直接费"));
    EXPECT_EQ(totalCell(2, fees::TotalFYCols::TotalCost), QStringLiteral("599.00"));
}

TEST_F(NormFeeLoadTest, RefreshingKeepsTheStoredSheets)
{
    twoClasses();
    tab->FillFYtoVsf(0);
    // A rate the user typed stays through a refresh.
    grid::GridModel one;
    ASSERT_TRUE(grid::GridFile::load(page(QStringLiteral("FY1")), one));
    // Row 3 is the 25.6% row. The change is made in the saved page, so the refresh has to read the
    // page to see it.
    one.setText(3, Rate, QStringLiteral("10%"));
    ASSERT_TRUE(grid::GridFile::save(one, page(QStringLiteral("FY1"))));
    tab->FillFYtoVsf(1);
    // Had the system sheet been loaded again, the total would be 1324.80.
    EXPECT_EQ(totalCell(1, fees::TotalFYCols::TotalCost), QStringLiteral("1200.00"));  // 1000 + 80 + 120
}

TEST_F(NormFeeLoadTest, WithoutTotalFYTheNormFeeStepRunsFirst)
{
    int runs = 0;
    // The hook stands in for the step that writes TotalFY. The load has to call it when the file
    // is missing and then read the file it wrote.
    tab->hooks.TotalDEFY = [&] {
        ++runs;
        twoClasses();
    };
    tab->FillFYtoVsf(0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(tab->classList().size(), 2);

    // Without that step nothing is listed and nothing fails.
    QFile::remove(page(UnitWorkFiles::TotalFY));
    // An empty hook must be tested before it is called.
    tab->hooks.TotalDEFY = nullptr;
    ui::RecordingResponder boxes;
    tab->FillFYtoVsf(0);
    EXPECT_TRUE(tab->classList().isEmpty());
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(NormFeeLoadTest, AClassWithoutASystemSheetStopsTheLoadWithAnEmptyGrid)
{
    twoClasses();
    // Class 2 of system 1 reads its sheet from this table, while class 1 reads fy_fy. So the first
    // class still loads and the second finds nothing.
    normConn.execute(QStringLiteral("DELETE FROM FY_BFY"));
    tab->FillFYtoVsf(0);
    EXPECT_TRUE(QFileInfo(page(QStringLiteral("FY1"))).exists());
    EXPECT_FALSE(QFileInfo(page(QStringLiteral("FY2"))).exists());
    // Only the caption row is left. The grid was filled for class 1 before, so it has to be
    // emptied when class 2 has no sheet.
    EXPECT_EQ(fees().rows(), 1) << "class 1's sheet is not left under class 2's name";
}

TEST_F(NormFeeLoadTest, ChoosingAClassShowsItsSheet)
{
    twoClasses();
    tab->FillFYtoVsf(0);
    // The argument is the class's row in TotalFY, not its place in the list, where 1 would be the
    // second class. The load left class 2 on screen, so the change is visible.
    tab->ChooseFeeClass(1);
    EXPECT_EQ(pages->mlFYIndex, 1);
    EXPECT_EQ(fees().text(1, Name), QStringLiteral("建筑直接费"));
    EXPECT_EQ(fees().text(5, Amount), QStringLiteral("1324.80"));

    // A class without its page is loaded, and shown.
    QFile::remove(page(QStringLiteral("FY1")));
    tab->ChooseFeeClass(1);
    EXPECT_EQ(pages->mlFYIndex, 1);
    EXPECT_EQ(fees().text(1, Name), QStringLiteral("建筑直接费"));
    EXPECT_TRUE(QFileInfo(page(QStringLiteral("FY1"))).exists());
}

TEST_F(FeeLoadTest, TemplatesFollowTheRegionsGenerationAndTheSpecialtysRates)
{
    // An existing template is the user's.
    const QString building = fees::BillFeeTemplatePath(slot.WorkFolder, fees::BillFeeTemplateName::Building);
    // These bytes are no grid file. The template is kept because it exists, whatever it contains.
    edtest::writeFile(building, QByteArray("mine"));
    tab->CopyFYFile();
    EXPECT_EQ(edtest::readFile(building), QByteArray("mine"));
    // As long as the file exists it is not written, so it has to go before the template can be
    // created.
    QFile::remove(building);

    tab->CopyFYFile();
    grid::GridModel t;
    ASSERT_TRUE(grid::GridFile::load(building, t));
    ASSERT_EQ(t.rows(), 7);
    EXPECT_GE(t.cols(), 8);
    EXPECT_EQ(t.text(1, Name), QStringLiteral("人材机合计 A1"));
    EXPECT_EQ(t.text(3, Rate), QStringLiteral("25.6%"));
    EXPECT_EQ(t.text(4, Rate), QStringLiteral("16.5%")) << "the later fl record wins";
    EXPECT_EQ(t.text(5, Rate), QStringLiteral("500")) << "a rate without base stands alone";
    EXPECT_EQ(t.text(1, Rate), QString());
    EXPECT_EQ(t.text(6, Formula), QStringLiteral("1+3+4"));
    EXPECT_EQ(t.text(3, Kind), QStringLiteral("1"));
    // Only the unit work's specialty takes the rates of fl.
    grid::GridModel decoration;
    ASSERT_TRUE(grid::GridFile::load(fees::BillFeeTemplatePath(slot.WorkFolder, fees::BillFeeTemplateName::Decoration),
                                     decoration));
    // This 20% is the template's own rate. The 25.6% above came from fl and must not reach another
    // specialty's template.
    EXPECT_EQ(decoration.text(3, Rate), QStringLiteral("20%"));
    for (const QString& name : {fees::BillFeeTemplateName::Installation, fees::BillFeeTemplateName::Municipal,
                                fees::BillFeeTemplateName::Landscaping})
        EXPECT_TRUE(QFileInfo(fees::BillFeeTemplatePath(slot.WorkFolder, name)).isFile()) << name.toStdString();

    // The older generations read the families without "1".
    for (const QString& name : {fees::BillFeeTemplateName::Building, fees::BillFeeTemplateName::Decoration})
        QFile::remove(fees::BillFeeTemplatePath(slot.WorkFolder, name));
    work.baseCode = QStringLiteral("Z1");
    tab->CopyFYFile();
    ASSERT_TRUE(grid::GridFile::load(building, t));
    EXPECT_EQ(t.text(1, Name), QStringLiteral("人材机合计 A"));
    ASSERT_TRUE(grid::GridFile::load(fees::BillFeeTemplatePath(slot.WorkFolder, fees::BillFeeTemplateName::Decoration),
                                     decoration));
    EXPECT_EQ(decoration.text(1, Name), QStringLiteral("人材机合计 B"));
}

}  // namespace

/*
 * Checks how a measure sheet is filled with items from a rate library and how their rate rows are
 * worked out again later. The fixture creates a small database in a temporary folder and sets
 * totals per specialty; FillCStovsf turns both into item rows, with rate rows under them, and
 * reports through the callbacks in steps. MeasureRates starts from such a filled sheet and runs
 * RefreshJSCS on it, so the fill has to come first. Expected lists end with an empty string
 * because a fill that adds items leaves a blank last row.
 */
#include "editor/measures/MeasureFill.h"
#include "editor/measures/MeasureRates.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace C = SheetColumns;

// Both tables get these columns, as arg replaces both %1 places at once. The INSERT lines name no
// columns, so their values depend on this order.
const char* kColumns =
    "(ID INTEGER, System TEXT, OutTag INTEGER, fl REAL, Code INTEGER, BillCode TEXT, Name TEXT, Type INTEGER,"
    " FYBase TEXT, FL1 REAL, FL2 REAL, RGFL REAL, JXFL REAL)";

// A small measure library: specialty 1 with two default items (one without a class-1 rate) and
// one extra item, specialty 2 and 3 with one default item each.
class MeasureFill : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        library.open(dir.filePath(QStringLiteral("BillMain.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        // Record 10 is inserted after record 11 and has the higher BillCode but the lower Code.
        // Its place at the top of the filled sheet shows that neither insertion order nor BillCode
        // decides.
        library.executeScript(QStringLiteral("CREATE TABLE csf %1; CREATE TABLE csf_2 %1;").arg(QLatin1String(kColumns))
                              + QStringLiteral(
                                  "INSERT INTO csf VALUES (11, '1', 1, 0, 2, '041101', '安全文明施工', 100, 'Z', 1.5, 2, 25, 0);"
                                  "INSERT INTO csf VALUES (10, '1', 1, 0, 1, '041102', '夜间施工', 200, 'R', 0, 3, 20, 0);"
                                  "INSERT INTO csf VALUES (12, '1', 0, 1, 3, '041103', '二次搬运', 200, 'RJ', 2, 0, 10, 30);"
                                  "INSERT INTO csf VALUES (20, '2', 1, 0, 1, '041201', '装饰安全文明', 100, 'R', 4, 0, 50, 0);"
                                  "INSERT INTO csf VALUES (30, '3', 1, 0, 1, '041301', '安装安全文明', 100, 'Q', 3, 0, 20, 0);"
                                  "INSERT INTO csf_2 VALUES (11, '1', 1, 0, 1, '011707', '安全文明施工', 100, 'Z', 1.5, 0, 25, 0);"));
        sheet.setCols(C::Count);
        sheet.setRows(1);
        sheet.setFixedRows(1);
        input.ownSpecialty = 1;
        // The class picks the rate column, here FL1, where 夜间施工 has 0 and therefore gets no rate
        // row.
        input.projectClass = 1;
        // The index is the specialty number, and a non-zero Amount marks a specialty with work: 1
        // and 3 here, together the 1300 of subItemAmount. The third decimals are there for the
        // rounding, as 12345.674 must be used as 12345.67.
        input.specialties[1].Amount = 1000;
        input.specialties[1].BaseAmount = 12345.674;
        input.specialties[1].BaseLabourAmount = 2000;
        input.specialties[1].BaseMachineAmount = 500.004;
        input.specialties[3].Amount = 300;
        input.specialties[3].BaseAmount = 300;
        input.subItemAmount = 1300;
        // The callbacks write into fixture members, so a test can check which rows were priced and
        // how often the fill finished.
        steps.priceRow = [this](grid::GridModel&, int row) { priced.push_back(row); };
        steps.finish = [this] { ++finished; };
    }

    // Blank names are kept, so the list also shows unnamed rate rows and the blank last row.
    QStringList names() const
    {
        QStringList out;
        for (int r = 1; r < sheet.rows(); ++r)
            out << sheet.text(r, C::Name);
        return out;
    }
    // Gives the first match. Tests add 1 to reach the rate row directly below the item; without a
    // match that sum is 0, the caption row.
    int rowNamed(const QString& name) const
    {
        for (int r = 1; r < sheet.rows(); ++r)
            if (sheet.text(r, C::Name) == name)
                return r;
        return -1;
    }
    // Sets the level both in the outline and as cell text, so the two agree whichever one is read.
    int userRow(int level, const QString& code, const QString& name)
    {
        const int row = sheet.rows();
        sheet.setRows(row + 1);
        sheet.setNode(row, true);
        sheet.setOutlineLevel(row, level);
        sheet.setText(row, C::Level, QString::number(level));
        sheet.setText(row, C::Code, code);
        sheet.setText(row, C::Name, name);
        return row;
    }

    // Declared before library, so the connection is destroyed before the folder with its file is
    // removed.
    QTemporaryDir dir;
    db::Connection library;
    grid::GridModel sheet;
    measures::MeasureFillInput input;
    measures::MeasureFillSteps steps;
    std::vector<int> priced;
    int finished = 0;
};

const QString kRate1 = QStringLiteral("计费基础12345.67×1.5%,人工占25%");

// Specialty 2 has no work, so its item is left out. Row 1 is 夜间施工, rows 2 and 3 are 安全文明施工 and its
// rate, rows 4 and 5 are 安装安全文明 and its rate, and row 6 is blank.
TEST_F(MeasureFill, FreshSheetListsTouchedSpecialtiesInCodeOrderWithRateRows)
{
    measures::FillCStovsf(sheet, library, input, 0, steps);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("夜间施工"), QStringLiteral("安全文明施工"), kRate1,
                                    QStringLiteral("安装安全文明"), QString(), QString()}));
    // The item row.
    const int item = rowNamed(QStringLiteral("安全文明施工"));
    // The library ID is kept twice, as row data and in the RecordId cell.
    EXPECT_EQ(sheet.rowData(item).toLongLong(), 11);
    EXPECT_EQ(sheet.text(item, C::RowSystem), QStringLiteral("1"));
    EXPECT_EQ(sheet.text(item, C::Code), QStringLiteral("041101"));
    EXPECT_EQ(sheet.text(item, C::Unit), QStringLiteral("项"));
    EXPECT_EQ(sheet.text(item, C::Quantity), QStringLiteral("1"));
    EXPECT_EQ(sheet.text(item, C::RowKind), QStringLiteral("0"));
    EXPECT_EQ(sheet.text(item, C::RecordId), QStringLiteral("11"));
    EXPECT_EQ(sheet.text(item, C::MainMaterialPrice), QStringLiteral("100"));
    EXPECT_TRUE(sheet.cellBold(item, C::Name));
    EXPECT_EQ(sheet.outlineLevel(item), 0);
    // Its rate row: base Z rounded, prices at cents, labour share.
    const int rate = item + 1;
    // The product is 185.185, rounded up to 185.19. Labour at 25% is 46.30, and material is the
    // remaining 138.89.
    EXPECT_EQ(sheet.text(rate, C::UnitPrice), QStringLiteral("185.19"));  // 12345.67 x 1.5%
    EXPECT_EQ(sheet.text(rate, C::BaseUnitPrice), QStringLiteral("185.19"));
    EXPECT_EQ(sheet.text(rate, C::LabourPrice), QStringLiteral("46.30"));
    EXPECT_EQ(sheet.text(rate, C::MaterialPrice), QStringLiteral("138.89"));
    EXPECT_EQ(sheet.text(rate, C::Unit), QStringLiteral("元"));
    EXPECT_EQ(sheet.text(rate, C::RowKind), QStringLiteral("9"));
    EXPECT_EQ(sheet.text(rate, C::Level), QStringLiteral("1"));
    EXPECT_EQ(sheet.text(rate, C::MainMaterialPrice), QStringLiteral("1"));
    EXPECT_TRUE(sheet.text(rate, C::Code).isEmpty());
    EXPECT_FALSE(sheet.cellBold(rate, C::Name));
    EXPECT_EQ(sheet.outlineParent(rate), item);
    // The unknown base "Q" of specialty 3: a row with no name, priced 0.
    const int other = rowNamed(QStringLiteral("安装安全文明")) + 1;
    EXPECT_EQ(sheet.text(other, C::RowKind), QStringLiteral("9"));
    EXPECT_EQ(sheet.text(other, C::UnitPrice), QStringLiteral("0.00"));
    // Item rows do not go through priceRow, but the rate row with the unknown base does. With the
    // layout above these are rows 3 and 5.
    EXPECT_EQ(priced, (std::vector<int>{rate, other}));
    EXPECT_EQ(finished, 1);
}

struct FillCase {
    const char* what;
    long kind;
    long own;
    double subItemAmount;
    int billSpec;
    int sendLY;
    // The Code column of the whole sheet, where an empty string is a rate row or the blank last
    // row.
    QStringList codes;
};

TEST_F(MeasureFill, ListFollowsKindSpecAndExtraItems)
{
    // The last case reads csf_2, whose code 011707 gets 001 appended. The empty list of the kind 1
    // case without an amount means that not even a blank last row is added.
    const FillCase cases[] = {
        {"the specialties with work, the own one without work not beside them", 0, 2, 1300, 0, 0,
         {"041102", "041101", "", "041301", "", ""}},
        {"kind 1 lists the own specialty only", 1, 1, 1300, 0, 0, {"041102", "041101", "", ""}},
        {"kind 1 with no sub-item amount lists nothing", 1, 1, 0, 0, 0, {}},
        {"extra items with a non-zero fl", 1, 1, 1300, 0, 1, {"041102", "041101", "", "041103", "", ""}},
        {"2013 codes end in 001", 1, 1, 1300, 2, 0, {"011707001", "", ""}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the rows of the case before. The input also lasts through the loop, so each
        // field that varies is assigned again below.
        sheet.setRows(1);
        input.measureKind = c.kind;
        input.ownSpecialty = c.own;
        input.subItemAmount = c.subItemAmount;
        input.billSpec = c.billSpec;
        measures::FillCStovsf(sheet, library, input, c.sendLY, steps);
        QStringList codes;
        for (int r = 1; r < sheet.rows(); ++r)
            codes << sheet.text(r, C::Code);
        EXPECT_EQ(codes, c.codes);
    }
}

// One list of rate items, by the specialty of the work: a building unit work holding decoration
// work gets the decoration items once, not the building ones beside them on a base of 0; a sheet
// without work gets the unit work's own.
TEST_F(MeasureFill, TheItemsAreThoseOfTheWorksSpecialtyOnce)
{
    // Clears the work of specialties 1 and 3 that the fixture sets up.
    input.specialties = {};
    input.specialties[2].Amount = 500;
    input.specialties[2].BaseAmount = 450;
    // The decoration item has base R, so its 4% applies to this 100 and not to the 450 above.
    input.specialties[2].BaseLabourAmount = 100;
    input.subItemAmount = 500;
    input.ownSpecialty = 1;
    measures::FillCStovsf(sheet, library, input, 0, steps);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("装饰安全文明"), QStringLiteral("计费基础100×4%,人工占50%"), QString()}));

    // With no work anywhere the own specialty is still listed, on a base of 0, unlike the kind 1
    // case of the test above, which stays empty.
    sheet.setRows(1);
    input.specialties = {};
    input.subItemAmount = 0;
    measures::FillCStovsf(sheet, library, input, 0, steps);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("夜间施工"), QStringLiteral("安全文明施工"),
                                    QStringLiteral("计费基础0×1.5%,人工占25%"), QString()}));
}

// A second fill must not double the rows, and a price changed in a rate row since the first fill
// is worked out again.
TEST_F(MeasureFill, RefillReplacesThePreviousFill)
{
    measures::FillCStovsf(sheet, library, input, 0, steps);
    const QStringList first = names();
    sheet.setText(rowNamed(QStringLiteral("安全文明施工")) + 1, C::UnitPrice, QStringLiteral("9.99"));
    measures::FillCStovsf(sheet, library, input, 0, steps);
    EXPECT_EQ(names(), first);
    EXPECT_EQ(sheet.text(rowNamed(QStringLiteral("安全文明施工")) + 1, C::UnitPrice), QStringLiteral("185.19"));
}

// Rows already entered under codes such as CS1.1 stay, and the default items of the library are
// not put beside them. The digit after CS matches the specialty, so the extra item of specialty 1
// goes in before CS3.1.
TEST_F(MeasureFill, LongCodesAddOnlyRatedItemsAfterTheirSpecialtyBlock)
{
    const int bill = userRow(0, QStringLiteral("CS1.1"), QStringLiteral("脚手架"));
    userRow(1, QStringLiteral("17-1"), QStringLiteral("脚手架定额"));
    userRow(0, QStringLiteral("CS3.1"), QStringLiteral("安装措施"));
    ASSERT_EQ(bill, 1);
    input.measureKind = 0;
    // Base RJ adds labour and machine, 2000 + 500.004, rounded to 2500. The text written by the
    // fill names the labour share alone, while RefreshJSCS also names the machine share of this
    // item.
    measures::FillCStovsf(sheet, library, input, 1, steps);
    // Only 二次搬运 (fl 1) joins, after the subtree of CS1.1, with its RJ rate row.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("脚手架"), QStringLiteral("脚手架定额"), QStringLiteral("二次搬运"),
                                    QStringLiteral("计费基础2500×2%,人工占10%"), QStringLiteral("安装措施"), QString()}));
}

// Without a rate field the items are still listed, just with no rate rows, and LoadJSCS returns
// false. Once the class is 2, LoadJSCS adds the rate rows under the items already there, so the
// sheet need not be filled again.
TEST_F(MeasureFill, MissingRateFieldStopsRateRowsWithoutLosingItems)
{
    input.projectClass = 7;  // no field FL7
    measures::FillCStovsf(sheet, library, input, 0, steps);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("夜间施工"), QStringLiteral("安全文明施工"),
                                    QStringLiteral("安装安全文明"), QString()}));
    EXPECT_FALSE(measures::LoadJSCS(sheet, library, input, steps));
    input.projectClass = 2;
    EXPECT_TRUE(measures::LoadJSCS(sheet, library, input, steps));
    EXPECT_EQ(sheet.text(rowNamed(QStringLiteral("夜间施工")) + 1, C::Name),
              QStringLiteral("计费基础2000×3%,人工占20%"));
}

// RJ is rounded after adding: 10.004 + 5.003 = 15.007 gives 15.01, while rounding each part first
// would give 15.00. J alone is not a known base and gives 0.
TEST(MeasureRateBase, BasesRoundToCents)
{
    pricing::SpecialtyTotal t;
    t.BaseAmount = 100.0051;
    t.BaseLabourAmount = 10.004;
    t.BaseMachineAmount = 5.003;
    EXPECT_DOUBLE_EQ(measures::rateBase(t, QStringLiteral("Z")), 100.01);
    EXPECT_DOUBLE_EQ(measures::rateBase(t, QStringLiteral("R")), 10.0);
    EXPECT_DOUBLE_EQ(measures::rateBase(t, QStringLiteral("RJ")), 15.01);
    EXPECT_DOUBLE_EQ(measures::rateBase(t, QStringLiteral("J")), 0);
}

// 01170100A and XX170100A agree in 170100A, so the first two characters play no part. A code of
// eight characters is refused even though the same code stands in the sheet.
TEST_F(MeasureFill, JudgeCSComparesCharactersThreeToNineOfLevelZeroCodes)
{
    userRow(0, QStringLiteral("01170100A"), QStringLiteral("a"));
    userRow(1, QStringLiteral("990000001"), QStringLiteral("b"));
    userRow(0, QStringLiteral("02880000"), QStringLiteral("c"));
    EXPECT_TRUE(measures::JudgeCS(sheet, QStringLiteral("XX170100A")));
    EXPECT_FALSE(measures::JudgeCS(sheet, QStringLiteral("XX170100B")));
    EXPECT_FALSE(measures::JudgeCS(sheet, QStringLiteral("XX0000001")));  // level 1 only
    EXPECT_FALSE(measures::JudgeCS(sheet, QStringLiteral("02880000")));   // 8 characters
}

// ---- rate rows ----

class MeasureRates : public MeasureFill {
protected:
    // The fill works from input and the refresh from rates, so the totals for the refresh are set
    // separately. The item can be looked up only after the fill has created it.
    void SetUp() override
    {
        MeasureFill::SetUp();
        measures::FillCStovsf(sheet, library, input, 0, steps);
        item = rowNamed(QStringLiteral("安全文明施工"));
        rates.specialty = 1;
        rates.projectClass = 1;
        rates.specialties[1].BaseAmount = 200000;
        rates.specialties[1].Amount = 1000;
        rates.subItems.Amount = 1000000;
        // Row 2, numbered 2.1 and with quantity 1 in column 4, is the one that takes the service
        // fee.
        other.setCols(8);
        other.setRows(3);
        other.setText(1, 1, QStringLiteral("1"));
        other.setText(2, 1, QStringLiteral("2.1"));
        other.setText(2, 4, QStringLiteral("1"));
    }
    // An empty string means success, otherwise the text reports what went wrong. The steps are
    // left empty because other already has items and needs no default list.
    QString refresh() { return measures::RefreshJSCS(sheet, other, library, rates, {}); }

    grid::GridModel other;
    measures::RateRefreshInput rates;
    // Row number from the first fill; a test that fills again looks its rows up by name.
    int item = 0;
};

TEST_F(MeasureRates, LibraryRateIsKeptOnTheItemAndApplied)
{
    // The item has a machine share of 0, so the refresh has to clear this old price and not leave
    // it beside the new ones.
    sheet.setText(item + 1, C::MachinePrice, QStringLiteral("5.00"));  // from an earlier rate
    EXPECT_TRUE(refresh().isEmpty());
    // The rate applied is written back to the item: 200000 x 1.5% = 3000, split into 750 for
    // labour and 2250 for material.
    EXPECT_EQ(sheet.text(item, C::Features), QStringLiteral("1.5"));
    EXPECT_EQ(sheet.text(item + 1, C::Name), QStringLiteral("计费基础200000×1.5%,人工占25%"));
    EXPECT_EQ(sheet.text(item + 1, C::UnitPrice), QStringLiteral("3000.00"));
    EXPECT_EQ(sheet.text(item + 1, C::BaseLabourPrice), QStringLiteral("750.00"));
    EXPECT_EQ(sheet.text(item + 1, C::MaterialPrice), QStringLiteral("2250.00"));
    EXPECT_TRUE(sheet.text(item + 1, C::MachinePrice).isEmpty());
    // A typed rate wins over the library's and stays.
    sheet.setText(item, C::Features, QStringLiteral("2"));
    EXPECT_TRUE(refresh().isEmpty());
    EXPECT_EQ(sheet.text(item, C::Features), QStringLiteral("2"));
    EXPECT_EQ(sheet.text(item + 1, C::UnitPrice), QStringLiteral("4000.00"));
    // Whole-number amounts in the all-specialties mode round the base.
    rates.specialties[1].BaseAmount = 12345.6;
    rates.amountFormat = QStringLiteral("0");
    EXPECT_TRUE(refresh().isEmpty());
    EXPECT_EQ(sheet.text(item + 1, C::Name), QStringLiteral("计费基础12346×2%,人工占25%"));
}

// Covers where the base comes from: BaseAmount of the specialty normally, its Amount with
// currentPriceBases, and BaseAmount of the whole sub-item sheet for kind 1, even with
// currentPriceBases set.
TEST_F(MeasureRates, RateCasesByBaseModeAndTypedRate)
{
    struct Case {
        const char* item;
        long measureKind;
        bool currentPriceBases;
        const char* typedRate;  // column 48 of the item before the run
        const char* amountFormat;
        const char* name;
        const char* unit;
        const char* labour;
        const char* material;
        const char* machine;
    };
    // A typed 0 is a rate and not an empty cell, so it gives 0.00 instead of the library's 1.5%.
    // For 二次搬运 the base is 40000 + 10000.5 = 50000.5 and 2% of it 1000.01; with format 0 the base
    // becomes 50001 and the price 1000.02, so the format rounds the base while prices keep their
    // cents.
    const Case cases[] = {
        {"安全文明施工", 0, false, "", "0.00", "计费基础200000×1.5%,人工占25%", "3000.00", "750.00", "2250.00", ""},
        {"安全文明施工", 0, true, "", "0.00", "计费基础1000×1.5%,人工占25%", "15.00", "3.75", "11.25", ""},
        {"安全文明施工", 1, true, "", "0.00", "计费基础500000×1.5%,人工占25%", "7500.00", "1875.00", "5625.00", ""},
        {"安全文明施工", 0, false, "0", "0.00", "计费基础200000×0%,人工占25%", "0.00", "0.00", "0.00", ""},
        {"二次搬运", 0, false, "", "0.00", "计费基础50000.5×2%,人工占10%,机械占30%", "1000.01", "100.00", "600.01",
         "300.00"},
        {"二次搬运", 0, false, "", "0", "计费基础50001×2%,人工占10%,机械占30%", "1000.02", "100.00", "600.01", "300.01"},
    };
    measures::FillCStovsf(sheet, library, input, 1, steps);  // the extra item "二次搬运" too
    // Clears what SetUp left for this specialty, so that the bases come from the values below
    // alone.
    rates.specialties[1] = {};
    rates.specialties[1].Amount = 1000;
    rates.specialties[1].LabourAmount = 300;
    rates.specialties[1].MachineAmount = 100;
    rates.specialties[1].BaseAmount = 200000;
    rates.specialties[1].BaseLabourAmount = 40000;
    rates.specialties[1].BaseMachineAmount = 10000.5;
    rates.subItems.BaseAmount = 500000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = rowNamed(QString::fromUtf8(c.item));
        ASSERT_GT(row, 0);
        // An empty text matters too: the run before leaves its rate in this cell, and that would
        // be taken for a typed one.
        sheet.setText(row, C::Features, QString::fromUtf8(c.typedRate));
        rates.measureKind = c.measureKind;
        rates.currentPriceBases = c.currentPriceBases;
        rates.amountFormat = QString::fromUtf8(c.amountFormat);
        ASSERT_TRUE(refresh().isEmpty());
        EXPECT_EQ(sheet.text(row + 1, C::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(sheet.text(row + 1, C::UnitPrice), QString::fromUtf8(c.unit));
        EXPECT_EQ(sheet.text(row + 1, C::BaseUnitPrice), QString::fromUtf8(c.unit));
        EXPECT_EQ(sheet.text(row + 1, C::LabourPrice), QString::fromUtf8(c.labour));
        EXPECT_EQ(sheet.text(row + 1, C::MaterialPrice), QString::fromUtf8(c.material));
        EXPECT_EQ(sheet.text(row + 1, C::MachinePrice), QString::fromUtf8(c.machine));
        EXPECT_EQ(sheet.text(row + 1, C::BaseMachinePrice), QString::fromUtf8(c.machine));
        // Looks at the first character, so the typed rate "0" is checked as well and just the
        // empty text is passed over.
        if (*c.typedRate)
            EXPECT_EQ(sheet.text(row, C::Features), QString::fromUtf8(c.typedRate)) << "a typed rate stays";
    }
}

// Class 7 has no rate field in the library. The refresh must return a message and keep the earlier
// rate text, not blank it or work it out with 0.
TEST_F(MeasureRates, MissingRateFieldIsReportedAndLeavesRowsAlone)
{
    rates.projectClass = 7;
    const QString before = sheet.text(item + 1, C::Name);
    EXPECT_FALSE(refresh().isEmpty());
    EXPECT_EQ(sheet.text(item + 1, C::Name), before);
}

// The first case takes 0.3% of the sub-item amount, 1000000, which is 3000. The second has no
// rate, so both the text and the fee are empty or 0. The third adds labour and machine, 1000.004 +
// 500, rounds to 1500 and takes 1.78%, which is 26.70.
TEST_F(MeasureRates, ServiceFeeFollowsSpecialty)
{
    struct Case {
        long specialty, projectClass, subKind;
        const char* name;
        const char* fee;
    } cases[] = {
        {1, 1, 0, "(4)总承包服务费(计费基础1000000×0.3%)", "3000.00"},
        {3, 4, 0, "(4)总承包服务费()", "0.00"},
        {4, 1, 5, "(4)总承包服务费(计费基础1500×1.78%)", "26.70"},
    };
    rates.currentPriceBases = true;
    rates.subItems.LabourAmount = 1000.004;
    rates.subItems.MachineAmount = 500;
    for (const Case& c : cases) {
        rates.specialty = c.specialty;
        rates.projectClass = c.projectClass;
        rates.municipalSubKind = c.subKind;
        const measures::ServiceFee f = measures::serviceFee(rates);
        EXPECT_EQ(QStringLiteral("(4)总承包服务费(") + f.text + QStringLiteral(")"), QString::fromUtf8(c.name));
        EXPECT_EQ(QString::number(f.fee, 'f', 2), QString::fromUtf8(c.fee));
    }
    // The row of the other items under the 2003 standard; quantity 0 switches it off; other bill
    // standards leave it alone.
    rates.specialty = 1;
    rates.projectClass = 1;
    EXPECT_TRUE(refresh().isEmpty());
    EXPECT_EQ(other.text(2, 2), QStringLiteral("(4)总承包服务费(计费基础1000000×0.3%)"));
    EXPECT_EQ(other.text(2, 6), QStringLiteral("3000.00"));
    // Quantity 0 takes the base and rate out of the name and clears column 5.
    other.setText(2, 4, QStringLiteral("0"));
    refresh();
    EXPECT_EQ(other.text(2, 2), QStringLiteral("(4)总承包服务费"));
    EXPECT_TRUE(other.text(2, 5).isEmpty());
    // Quantity 1 would bring the fee text back under the 2003 standard. With billSpec 1 the short
    // name from the step before stays, which shows that the row was not touched.
    other.setText(2, 4, QStringLiteral("1"));
    rates.billSpec = 1;
    refresh();
    EXPECT_EQ(other.text(2, 2), QStringLiteral("(4)总承包服务费"));
}

TEST_F(MeasureRates, TheDefaultOtherItemsGoOnlyIntoASheetWithoutItems)
{
    int loads = 0;
    // Hides the fixture's member of the same name, which has another type and serves the fill.
    measures::RateRefreshSteps steps;
    steps.loadOtherItemsDefault = [&] { ++loads; };
    // The first row's name blanked: the items below stay.
    other.setText(1, 1, QString());
    ASSERT_TRUE(measures::RefreshJSCS(sheet, other, library, rates, steps).isEmpty());
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(other.text(2, 1), QStringLiteral("2.1"));
    // No item at all: the list is loaded; norm mode never touches the other items.
    other.setRows(1);
    // Shrinking to the caption row and growing again leaves four blank rows, so a sheet that has
    // rows but no items is what gets tested.
    other.setRows(5);
    rates.billMode = false;
    measures::RefreshJSCS(sheet, other, library, rates, steps);
    EXPECT_EQ(loads, 0);
    rates.billMode = true;
    measures::RefreshJSCS(sheet, other, library, rates, steps);
    EXPECT_EQ(loads, 1);
}

// The rate depends on both arguments, and pairs without a default, such as (1, 1) and (9, 2), give
// 0.
TEST(MeasureMunicipalRate, DefaultsBySubKindAndFeeSetting)
{
    EXPECT_DOUBLE_EQ(measures::GetSZDefaultFL(5, 2), 2.13);
    EXPECT_DOUBLE_EQ(measures::GetSZDefaultFL(8, 3), 0.85);
    EXPECT_DOUBLE_EQ(measures::GetSZDefaultFL(1, 1), 0);
    EXPECT_DOUBLE_EQ(measures::GetSZDefaultFL(9, 2), 0);
}

}  // namespace

// The norm rows repriced from the materials grid: multiples, coefficient lines, the timber and
// plywood marks, replacement and ready-made mixes, mix and composite prices, conversion files,
// both market-difference modes, the rows that cannot be priced, and the steps of RefreshCJ.
#include "MaterialsFixture.h"

#include "editor/materials/MarketRepricing.h"

using namespace mattest;

namespace {

namespace C = SheetColumns;

class MarketRepricingTest : public MaterialsFixture {
protected:
    void SetUp() override
    {
        MaterialsFixture::SetUp();
        lib().conn.executeScript(QStringLiteral(
            "CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL);"
            "CREATE TABLE D_CJPB (MixMateID INTEGER, MateID INTEGER, Number REAL);"
            "CREATE TABLE D_FHCJ (FHMateID INTEGER, DMID INTEGER, UnitBase REAL);"
            "CREATE TABLE D_CJJX (MixMateID INTEGER, MateID INTEGER, Number REAL);"));
        const auto ds = [&](long dmid, std::initializer_list<std::tuple<long, long, double>> lines) {
            for (const auto& [id, type, number] : lines)
                lib().conn.execute(QStringLiteral("INSERT INTO D_DS VALUES (?,?,?,?)"),
                                   {qlonglong(dmid), qlonglong(id), qlonglong(type), number});
        };
        // 100: labour 2, material 3, machine 1, and a main material that never counts.
        ds(100, {{1, 1, 2}, {2, 2, 3}, {3, 3, 1}, {2, 4, 100}});
        ds(101, {{1, 1, 2}, {2, 2, 3}, {3, 3, 1}, {-1, 0, 1.1}, {-3, 0, 1.2}});
        ds(102, {{1, 1, 1}, {1357, 2, 1}, {2, 2, 1}});
        ds(103, {{1800, 2, 1}, {1801, 2, 1}});
        ds(104, {{1850, 2, 1}, {1801, 2, 1}});
        ds(105, {{1801, 2, 1}, {1850, 2, 1}});
        ds(106, {{2032, 2, 2}});
        ds(107, {{1, 1, 1}, {9, 2, 1}});
        ds(108, {{3000, 2, 2}});                         // a composite outside the class rule's ranges
        ds(109, {{2033, 2, 1}});                         // a mix inside the composite ranges                 // material 9 is not in the grid
        ds(900, {{2, 2, 5}, {1, 1, 1}});                 // defines the composite 2032
        for (const auto& [mix, id, number] : {std::tuple<long, long, double>{1800, 2, 0.5}, {1800, 5, 2},
                                              {1801, 5, 10}, {1850, 2, 10}, {2033, 5, 10}})
            lib().conn.execute(QStringLiteral("INSERT INTO D_CJPB VALUES (?,?,?)"),
                               {qlonglong(mix), qlonglong(id), number});
        lib().conn.execute(QStringLiteral("INSERT INTO D_FHCJ VALUES (2032, 900, 10)"));
        lib().conn.execute(QStringLiteral("INSERT INTO D_FHCJ VALUES (3000, 900, 10)"));
        fillGrid();
    }

    // The materials grid: market price, region price.
    void fillGrid()
    {
        resource(1, "AA", "100", "80");
        resource(2, "AC", "10", "8");
        resource(3, "AD", "50", "40");
        resource(5, "AC", "3", "3");
        resource(1357, "AC", "20", "20");
        resource(1801, "BA", "200", "200");
        resource(1850, "BA", "300", "300");
        resource(1801, "BA", "250", "250", QStringLiteral("2"));  // the mix changed for this unit work
        // A second line of material 2 with the same keys: the upper one gives the price.
        resource(2, "AC", "999", "999");
    }

    void resource(long id, const char* kind, const char* market, const char* region, const QString& link = "0")
    {
        const int r = line(QStringLiteral("1"), QString::fromLatin1(market), QString::fromLatin1(region),
                           QString::fromLatin1(kind));
        g().setText(r, G::MaterialId, QString::number(id));
        g().setText(r, G::TempLink, link);
    }

    materials::RepricingInputs inputs()
    {
        materials::RepricingInputs in;
        in.subItems = &pages->vsfEdit(EditorGrid::SubItems);
        in.measures = &pages->vsfEdit(EditorGrid::Measures);
        in.materials = &g();
        in.normMode = pages->isNormMode();
        in.mainSystem = 1;
        in.workFolder = slot.WorkFolder;
        in.normSystems.position = [](long code) { return code == 1 ? 1 : 0; };
        in.normSystems.open = [this](int position) { return &libraries.at(position)->conn; };
        in.feeClassRow = [](long, long, long, long, long, long) { return 1L; };
        return in;
    }

    // A norm row at `row` of a sheet with its old prices "1.00".
    void normRow(grid::GridModel& s, int row, long dmid, const QString& code = QStringLiteral("1-1"),
                 int kind = 1, const QString& adjustment = QStringLiteral("0"), const QString& name = QStringLiteral("定额"),
                 const QString& readyMix = QStringLiteral("0"))
    {
        if (s.rows() <= row)
            s.setRows(row + 1);
        s.setText(row, C::Level, QStringLiteral("1"));
        s.setText(row, C::RecordId, QString::number(dmid));
        s.setText(row, C::RowKind, QString::number(kind));
        s.setText(row, C::RowSystem, QStringLiteral("0"));
        s.setText(row, C::Code, code);
        s.setText(row, C::Name, name);
        s.setText(row, C::Adjustment, adjustment);
        s.setText(row, C::Check, readyMix);
        s.setText(row, C::ConversionFile, QString::number(row));
        for (int col = C::UnitPrice; col <= C::MachinePrice; ++col)
            s.setText(row, col, QStringLiteral("1.00"));
    }

    QStringList prices(const grid::GridModel& s, int row)
    {
        QStringList out;
        for (int col = C::UnitPrice; col <= C::MachinePrice; ++col)
            out << s.text(row, col);
        return out;
    }

    grid::GridModel& fb() { return pages->vsfEdit(EditorGrid::SubItems); }
};

TEST_F(MarketRepricingTest, NormRowsArePricedFromTheGridByTheirMarks)
{
    struct Case {
        const char* what;
        long dmid;
        const char* code;
        const char* adjustment;
        const char* name;
        const char* readyMix;
        QStringList want;  // total, labour, material, machine
    };
    const Case cases[] = {
        {"plain, main material left out", 100, "1-1", "0", "定额", "0", {"280.00", "200.00", "30.00", "50.00"}},
        {"multiple 2", 100, "1-1*2", "0", "定额", "0", {"560.00", "400.00", "60.00", "100.00"}},
        {"a leading star is multiple 1", 100, "*1-1", "0", "定额", "0", {"280.00", "200.00", "30.00", "50.00"}},
        {"coefficient lines", 101, "1-2", "0", "定额", "0", {"310.00", "220.00", "30.00", "60.00"}},
        {"[3-4类材] 制作", 100, "1-1", "-2", "木门制作", "0", {"355.00", "260.00", "30.00", "65.00"}},
        {"[3-4类材] 安装", 100, "1-1", "-2", "木门安装", "0", {"367.50", "270.00", "30.00", "67.50"}},
        {"[3-4类材] with coefficient lines", 101, "1-2", "-2", "木门制作", "0", {"310.00", "220.00", "30.00", "60.00"}},
        {"[扣胶合板] in base 1", 102, "1-3", "-1", "定额", "0", {"110.00", "100.00", "10.00", "0.00"}},
        {"plywood kept without the mark", 102, "1-3", "0", "定额", "0", {"130.00", "100.00", "30.00", "0.00"}},
        {"mixes from their proportions", 103, "1-4", "0", "定额", "0", {"41.00", "0.00", "41.00", "0.00"}},
        {"replacement mix: the first mix only", 103, "1-4", "1801", "定额", "0", {"60.00", "0.00", "60.00", "0.00"}},
        {"ready-made, first mix in 1842-1902", 104, "1-5", "0", "定额", "1", {"330.00", "0.00", "330.00", "0.00"}},
        {"ready-made, first mix outside", 105, "1-6", "0", "定额", "1", {"500.00", "0.00", "500.00", "0.00"}},
        {"composite material", 106, "1-7", "0", "定额", "0", {"30.00", "0.00", "30.00", "0.00"}},
        {"composite outside the class ranges", 108, "1-8", "0", "定额", "0", {"30.00", "0.00", "30.00", "0.00"}},
        {"mix inside the composite ranges", 109, "1-9", "0", "定额", "0", {"30.00", "0.00", "30.00", "0.00"}},
    };
    useMode(kBillPricing);
    fillGrid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        normRow(fb(), 1, c.dmid, QString::fromUtf8(c.code), 1, QString::fromLatin1(c.adjustment),
                QString::fromUtf8(c.name), QString::fromLatin1(c.readyMix));
        materials::MarketRepricing repricing(inputs());
        repricing.TotalbySJPrice(EditorGrid::SubItems);
        EXPECT_EQ(prices(fb(), 1), c.want);
        EXPECT_TRUE(repricing.report().isEmpty());
    }
}

TEST_F(MarketRepricingTest, NormPricingInDifferenceModeUsesRegionPricesAndBillPricingNever)
{
    struct Case {
        qint32 mode;
        const char* marketDiff;
        const char* total;
    };
    const Case cases[] = {{kNormPricing, "2", "224.00"}, {kNormPricing, "1", "280.00"}, {kNormPricing, "", "280.00"},
                          {kBillPricing, "2", "280.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.marketDiff);
        useMode(c.mode);
        fillGrid();
        fb().setText(C::HeaderRow, C::MarketDifferenceModeCol, QString::fromLatin1(c.marketDiff));
        normRow(fb(), 1, 100);
        materials::MarketRepricing(inputs()).TotalbySJPrice(EditorGrid::SubItems);
        EXPECT_EQ(fb().text(1, C::UnitPrice), QString::fromLatin1(c.total));
    }
}

TEST_F(MarketRepricingTest, ConvertedRowsArePricedFromTheirFileWithItsCoefficients)
{
    useMode(kBillPricing);
    fillGrid();
    grid::GridModel hs;
    hs.setCols(16);
    hs.setRows(4);
    hs.setText(0, 13, QStringLiteral("1.1;1;1;"));
    const auto hsLine = [&](int r, long id, const char* kind, double quantity, long link) {
        hs.setText(r, 6, QString::number(quantity));
        hs.setText(r, 10, QString::number(id));
        hs.setText(r, 12, QString::number(link));
        hs.setText(r, 13, QString::fromLatin1(kind));
    };
    hsLine(1, 1, "AA", 2, 0);
    hsLine(2, 2, "AC", 3, 0);
    hsLine(3, 1801, "BA", 1, 2);  // the changed mix: priced from its own line
    ASSERT_TRUE(grid::GridFile::save(hs, page(QStringLiteral("1.hs"))).ok);
    normRow(fb(), 1, 100, QStringLiteral("1-1换"), 3);
    normRow(fb(), 2, 100, QStringLiteral("1-1换"), 3);  // its file 2.hs is missing
    normRow(fb(), 3, 107);                              // uses a material the grid lacks
    normRow(fb(), 4, 100);
    fb().setText(4, C::RowSystem, QStringLiteral("7"));  // a norm system not in the table
    materials::MarketRepricing repricing(inputs());
    repricing.TotalbySJPrice(EditorGrid::SubItems);
    EXPECT_EQ(prices(fb(), 1), (QStringList{"500.00", "220.00", "280.00", "0.00"}));
    const QStringList old{"1.00", "1.00", "1.00", "1.00"};
    EXPECT_EQ(prices(fb(), 2), old);
    EXPECT_EQ(prices(fb(), 3), old);
    EXPECT_EQ(prices(fb(), 4), old);
    ASSERT_EQ(repricing.report().rows.size(), 3);
    const QString text = repricing.report().text();
    EXPECT_TRUE(text.contains(QStringLiteral("换算文件不存在：分部分项第2行"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("分部分项第3行"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("分部分项第4行"))) << text.toStdString();
}

TEST_F(MarketRepricingTest, OnlyNormRowsAtLevelOneAndMarkedRowsAfterAMarkedOnlyAnalysisChange)
{
    useMode(kBillPricing);
    fillGrid();
    normRow(fb(), 1, 100);
    normRow(fb(), 2, 100);
    fb().setText(2, C::Mark, QStringLiteral("-1"));
    normRow(fb(), 3, 100);
    fb().setText(3, C::Level, QStringLiteral("2"));
    normRow(fb(), 4, 100, QStringLiteral("1-1"), 5);  // a main-material row
    fb().setColData(FBSettings::AnalyseMarkedOnlyCol, 1);
    materials::MarketRepricing(inputs()).TotalbySJPrice(EditorGrid::SubItems);
    EXPECT_EQ(fb().text(1, C::UnitPrice), QStringLiteral("1.00"));
    EXPECT_EQ(fb().text(2, C::UnitPrice), QStringLiteral("280.00"));
    EXPECT_EQ(fb().text(3, C::UnitPrice), QStringLiteral("1.00"));
    EXPECT_EQ(fb().text(4, C::UnitPrice), QStringLiteral("1.00"));
}

TEST_F(MarketRepricingTest, ClassesAndPricesOfMaterialsTheGridDoesNotList)
{
    materials::MarketRepricing repricing(inputs());
    EXPECT_EQ(repricing.GetCJCostClass(2, 1), QStringLiteral("AC"));
    EXPECT_EQ(repricing.GetCJCostClass(2031, 1), QStringLiteral("CA"));
    EXPECT_EQ(repricing.GetCJCostClass(2035, 3), QStringLiteral("BA"));
    EXPECT_EQ(repricing.GetCJCostClass(1011, 2), QStringLiteral("CA"));
    EXPECT_EQ(repricing.GetCJCostClass(2031, 2), QStringLiteral("BA"));
    EXPECT_EQ(repricing.GetCJCostClass(2031, 4), QStringLiteral("BA"));
    EXPECT_DOUBLE_EQ(repricing.GetCJSJPrice(2, 1, 0, 1), 10);  // the upper of two lines
    EXPECT_DOUBLE_EQ(repricing.GetCJSJPrice(4, 1, 0, 1), 0);
    repricing.setRowContext(1, 1);
    EXPECT_DOUBLE_EQ(repricing.GetMixMatePrice(1800), 11);
    EXPECT_DOUBLE_EQ(repricing.GetFHMatePrice(2032), 15);
    lib().conn.execute(QStringLiteral("UPDATE D_FHCJ SET UnitBase=0"));
    materials::MarketRepricing again(inputs());
    again.setRowContext(1, 1);
    EXPECT_DOUBLE_EQ(again.GetFHMatePrice(2032), 150);
}

TEST_F(MarketRepricingTest, RefreshRunsTheStepsOfThePricingMode)
{
    struct Case {
        qint32 mode;
        int billSpec;
        bool emptyGrid;
        bool noCode;
        const char* want;
    };
    const Case cases[] = {
        {kNormPricing, 0, false, false, "P2 DEFY"},
        {kBillPricing, 2, false, false, "DMCJ P2 P3 FX"},
        {kBillPricing, 0, false, false, "P2 P3 FX"},
        {kBillPricing, 1, true, false, "copy"},
        {kNormPricing, 0, true, false, ""},
        {kBillPricing, 1, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        useMode(c.mode);
        fillGrid();
        if (c.emptyGrid)
            g().setRows(1);
        if (c.noCode)
            g().setText(1, G::Code, QString());
        normRow(fb(), 1, 100);
        normRow(pages->vsfEdit(EditorGrid::Measures), 1, 100);
        QStringList steps;
        materials::RefreshSteps s;
        s.TotalPrice = [&](int sheet) { steps << QStringLiteral("P%1").arg(sheet); };
        s.TotalDEFY = [&] { steps << QStringLiteral("DEFY"); };
        s.TotalDMCJ = [&] {
            // it runs after the sub-item sheet and before the measure sheet are repriced
            EXPECT_EQ(fb().text(1, C::UnitPrice), QStringLiteral("280.00"));
            EXPECT_EQ(pages->vsfEdit(EditorGrid::Measures).text(1, C::UnitPrice), QStringLiteral("1.00"));
            steps << QStringLiteral("DMCJ");
            throw std::runtime_error("a failing step is passed over");
        };
        s.CreatQDFXB = [&] { steps << QStringLiteral("FX"); };
        s.copyAnalysisPages = [&] { steps << QStringLiteral("copy"); };
        materials::RefreshCJ(inputs(), c.billSpec, s);
        EXPECT_EQ(steps.join(QLatin1Char(' ')), QString::fromLatin1(c.want));
        const bool repriced = !c.emptyGrid && !c.noCode;
        EXPECT_EQ(fb().text(1, C::UnitPrice), repriced ? QStringLiteral("280.00") : QStringLiteral("1.00"));
        EXPECT_EQ(pages->vsfEdit(EditorGrid::Measures).text(1, C::UnitPrice),
                  repriced && c.mode == kBillPricing ? QStringLiteral("280.00") : QStringLiteral("1.00"));
    }
}

}  // namespace

// The norm rows repriced from the materials grid: multiples, coefficient lines, the timber and
// plywood marks, replacement and ready-made mixes, mix and composite prices, conversion files,
// both market-difference modes, the rows that cannot be priced, and the steps of RefreshCJ.
#include "MaterialsFixture.h"

#include "editor/materials/MarketRepricing.h"

using namespace mattest;

namespace {

namespace C = SheetColumns;

// Reprices norm rows from a small library and a materials grid whose numbers can be worked out by
// hand. SetUp fills the library tables and fillGrid() the prices; normRow() writes a row with the
// old prices 1.00; inputs() hands sheets, grid and library to MarketRepricing, which writes the
// new prices into the row. A row it cannot price keeps 1.00 and is listed in its report. Tests
// choose the pricing mode first, because inputs() takes the pages and the mode as they stand when
// it is called.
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
        // Inserts the lines of one norm; each tuple is resource ID, type and quantity, in that
        // order.
        const auto ds = [&](long dmid, std::initializer_list<std::tuple<long, long, double>> lines) {
            for (const auto& [id, type, number] : lines)
                lib().conn.execute(QStringLiteral("INSERT INTO D_DS VALUES (?,?,?,?)"),
                                   {qlonglong(dmid), qlonglong(id), qlonglong(type), number});
        };
        // 100: labour 2, material 3, machine 1, and a main material that never counts.
        ds(100, {{1, 1, 2}, {2, 2, 3}, {3, 3, 1}, {2, 4, 100}});
        // The negative IDs are coefficient lines and no resources: -1 scales labour, so 200
        // becomes 220, and -3 scales machines, so 50 becomes 60.
        ds(101, {{1, 1, 2}, {2, 2, 3}, {3, 3, 1}, {-1, 0, 1.1}, {-3, 0, 1.2}});
        ds(102, {{1, 1, 1}, {1357, 2, 1}, {2, 2, 1}});
        ds(103, {{1800, 2, 1}, {1801, 2, 1}});
        ds(104, {{1850, 2, 1}, {1801, 2, 1}});
        ds(105, {{1801, 2, 1}, {1850, 2, 1}});
        ds(106, {{2032, 2, 2}});
        ds(107, {{1, 1, 1}, {9, 2, 1}});
        ds(108, {{3000, 2, 2}});                         // a composite outside the class rule's ranges
        ds(109, {{2033, 2, 1}});                         // a mix inside the composite ranges                 // material 9 is not in the grid
        // Norm 900 costs 5 x 10 + 1 x 100 = 150. D_FHCJ divides this by its unit base of 10, which
        // makes one unit of composite 2032 or 3000 cost 15.
        ds(900, {{2, 2, 5}, {1, 1, 1}});                 // defines the composite 2032
        // By these proportions mix 1800 costs 0.5 x 10 + 2 x 3 = 11, and 1801 and 2033 cost 10 x 3
        // = 30 each. The grid lists 1801 at 200, so the result shows which of the two sources was
        // used.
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

    // The temporary link is part of a line's identity: link 2 lets a changed mix 1801 stand beside
    // the normal one at a different price.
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
        // Code 1 is the one known norm system; 0 means that the code is not in the table. Sheet
        // rows carry system "0", which is priced through mainSystem, while an explicit "7" cannot
        // be priced.
        in.normSystems.position = [](long code) { return code == 1 ? 1 : 0; };
        in.normSystems.open = [this](int position) { return &libraries.at(position)->conn; };
        // Puts each row in fee class 1, the group under which the grid's lines are looked up.
        in.feeClassRow = [](long, long, long, long, long, long) { return 1L; };
        return in;
    }

    // A norm row at `row` of a sheet with its old prices "1.00".
    void normRow(grid::GridModel& s, int row, long dmid, const QString& code = QStringLiteral("1-1"),
                 int kind = 1, const QString& adjustment = QStringLiteral("0"), const QString& name = QStringLiteral("定额"),
                 const QString& readyMix = QStringLiteral("0"))
    {
        // Rows are added when needed but not removed, so a test can fill several rows in turn.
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
        // The row number names the conversion file, so row 1 looks for 1.hs and row 2 for 2.hs.
        s.setText(row, C::ConversionFile, QString::number(row));
        // The loop relies on the four price columns lying side by side: total, labour, material
        // and machine. prices() reads them back in the same order.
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

    // The sheet is looked up at each call, so after useMode the tests reach the sheet of the
    // current pages.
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
    // The plain norm gives 2 x 100 + 3 x 10 + 1 x 50 = 280. Mark -2 multiplies labour and machine
    // by 1.3 for 制作 and by 1.35 for 安装, and material stays at 30; a norm with its own coefficient
    // lines gets no second factor. Mark -1 takes out material 1357, so 130 becomes 110. An
    // adjustment of 1801 puts that mix in place of 1800: 30 + 30 = 60. Ready-made mixes take grid
    // prices: 200 + 300 = 500, but with 1850 first the other mix stays at its proportions: 300 +
    // 30 = 330.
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
        // normRow() rewrites each field the pricing depends on, so no mark or price of the
        // previous case is left in row 1.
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
    // At region prices the norm costs 2 x 80 + 3 x 8 + 1 x 40 = 224, at market prices 280. The
    // lower value needs both norm pricing and mode "2"; an empty mode counts as market prices.
    const Case cases[] = {{kNormPricing, "2", "224.00"}, {kNormPricing, "1", "280.00"}, {kNormPricing, "", "280.00"},
                          {kBillPricing, "2", "280.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.marketDiff);
        useMode(c.mode);
        fillGrid();
        // The mode is read from the sheet's header row, so it has to be there before the repricing
        // runs.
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
    // In row 0 this column holds the file's coefficients for labour, material and machine; in the
    // rows below it holds the kind of the resource.
    hs.setText(0, 13, QStringLiteral("1.1;1;1;"));
    const auto hsLine = [&](int r, long id, const char* kind, double quantity, long link) {
        hs.setText(r, 6, QString::number(quantity));
        hs.setText(r, 10, QString::number(id));
        hs.setText(r, 12, QString::number(link));
        hs.setText(r, 13, QString::fromLatin1(kind));
    };
    hsLine(1, 1, "AA", 2, 0);
    hsLine(2, 2, "AC", 3, 0);
    // Link 2 leads to the grid line at 250, not to the one at 200 and not to the proportions,
    // which would give 30.
    hsLine(3, 1801, "BA", 1, 2);  // the changed mix: priced from its own line
    ASSERT_TRUE(grid::GridFile::save(hs, page(QStringLiteral("1.hs"))).ok);
    normRow(fb(), 1, 100, QStringLiteral("1-1换"), 3);
    normRow(fb(), 2, 100, QStringLiteral("1-1换"), 3);  // its file 2.hs is missing
    normRow(fb(), 3, 107);                              // uses a material the grid lacks
    normRow(fb(), 4, 100);
    // Set after normRow(), which writes "0" into this column.
    fb().setText(4, C::RowSystem, QStringLiteral("7"));  // a norm system not in the table
    materials::MarketRepricing repricing(inputs());
    repricing.TotalbySJPrice(EditorGrid::SubItems);
    // Labour is 2 x 100 x 1.1 = 220 and material is 3 x 10 + 1 x 250 = 280. The file replaces norm
    // 100's own lines, so there is no machine part.
    EXPECT_EQ(prices(fb(), 1), (QStringList{"500.00", "220.00", "280.00", "0.00"}));
    const QStringList old{"1.00", "1.00", "1.00", "1.00"};
    EXPECT_EQ(prices(fb(), 2), old);
    // One resource without a price holds back the whole row: its labour could be priced, but a
    // partial sum would pass for a complete price.
    EXPECT_EQ(prices(fb(), 3), old);
    EXPECT_EQ(prices(fb(), 4), old);
    // Each of the three unpriced rows is reported once, with its sheet and row number, and the row
    // before them is still priced.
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
    // The flag sits in the sheet's column data. With it set, the unmarked row 1 keeps 1.00 though
    // it could be priced, and row 2 with mark -1 gets 280.00.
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
    // The ID ranges of composites depend on the norm base: 2031 is a composite in base 1 but a mix
    // in bases 2 and 4, so the class cannot be told from the ID alone.
    EXPECT_EQ(repricing.GetCJCostClass(2031, 1), QStringLiteral("CA"));
    EXPECT_EQ(repricing.GetCJCostClass(2035, 3), QStringLiteral("BA"));
    EXPECT_EQ(repricing.GetCJCostClass(1011, 2), QStringLiteral("CA"));
    EXPECT_EQ(repricing.GetCJCostClass(2031, 2), QStringLiteral("BA"));
    EXPECT_EQ(repricing.GetCJCostClass(2031, 4), QStringLiteral("BA"));
    EXPECT_DOUBLE_EQ(repricing.GetCJSJPrice(2, 1, 0, 1), 10);  // the upper of two lines
    // An ID the grid does not list gives 0 here, which by itself does not tell a missing line from
    // a price of zero.
    EXPECT_DOUBLE_EQ(repricing.GetCJSJPrice(4, 1, 0, 1), 0);
    // Mix and composite prices are worked out for a given row, so the context has to be set before
    // they are asked for.
    repricing.setRowContext(1, 1);
    EXPECT_DOUBLE_EQ(repricing.GetMixMatePrice(1800), 11);
    EXPECT_DOUBLE_EQ(repricing.GetFHMatePrice(2032), 15);
    lib().conn.execute(QStringLiteral("UPDATE D_FHCJ SET UnitBase=0"));
    materials::MarketRepricing again(inputs());
    again.setRowContext(1, 1);
    // With a unit base of 0 the division is left out and the composite costs the full 150 of norm
    // 900. The new object reads the changed table, so nothing the first one may have kept can
    // answer.
    EXPECT_DOUBLE_EQ(again.GetFHMatePrice(2032), 150);
}

// The sample's 5-1-1 at the region's prices of 济南, as the library prices it: 5.87 of labour,
// 10.1 m3 of C20 concrete (four components), water, film and two machines. With the norm system's
// rounding (TotalKind 1) every line and every mix component is rounded to cents, as the library's
// stored 3782.75 and 296.24 were made; unrounded, the repricing made 3782.66 of it. A coefficient
// line scales its part, as in the library's roll-up.
class LibraryRuleTest : public MarketRepricingTest {
protected:
    void SetUp() override
    {
        // The base SetUp creates the tables filled here, so it has to run first.
        MarketRepricingTest::SetUp();
        // The type column does not tell the cost class: water 450 and machine 1023 both have type
        // 1. The expected machine part comes from the kind "AD" on the grid line.
        for (const auto& [id, type, number] : {std::tuple<long, long, double>{11, 1, 5.87}, {1852, 3, 10.1}, {450, 1, 1.09},
                                               {378, 1, 12.6}, {1023, 1, 0.38}, {1024, 1, 0.77}})
            lib().conn.execute(QStringLiteral("INSERT INTO D_DS VALUES (86,?,?,?)"), {qlonglong(id), qlonglong(type), number});
        // 87: as 86 with 5.873 of labour and a labour coefficient of 1.15.
        lib().conn.execute(QStringLiteral("INSERT INTO D_DS SELECT 87, MateID, MateType, Number FROM D_DS WHERE DMID=86 AND MateID<>11"));
        lib().conn.execute(QStringLiteral("INSERT INTO D_DS VALUES (87, 11, 1, 5.873), (87, -1, 0, 1.15)"));
        for (const auto& [id, number] : {std::pair<long, double>{250, 0.325}, {268, 0.511}, {261, 0.879}, {450, 0.18}})
            lib().conn.execute(QStringLiteral("INSERT INTO D_CJPB VALUES (1852,?,?)"), {qlonglong(id), number});
    }
    void gridAt(const char* labour, const char* cement)
    {
        // Removes the lines from the base fixture, so that the norm is priced from these eight
        // alone. Region prices stay fixed while labour 11 and mix component 250 can be given other
        // market prices.
        g().setRows(1);
        for (const auto& [id, kind, market, region] :
             {std::tuple<long, const char*, const char*, const char*>{11, "AA", labour, "118.00"}, {250, "AC", cement, "420.00"},
              {268, "AC", "130.00", "130.00"}, {261, "AC", "105.00", "105.00"}, {450, "AC", "5.60", "5.60"},
              {378, "AC", "0.60", "0.60"}, {1023, "AD", "210.18", "210.18"}, {1024, "AD", "5.90", "5.90"}})
            resource(id, kind, market, region);
    }
    materials::RepricingInputs rounded(long totalKind)
    {
        materials::RepricingInputs in = inputs();
        // inputs() leaves this function unset and the other tests still price their rows, so it
        // may be missing; 1 asks for rounding line by line.
        in.normSystems.totalKind = [totalKind](int) { return totalKind; };
        return in;
    }
};

TEST_F(LibraryRuleTest, TheNormSystemsRoundingGivesTheLibrarysPriceAtTheRegionsPrices)
{
    useMode(kBillPricing);
    struct Case {
        const char* what;
        long totalKind;
        long dmid;
        const char* labour;
        const char* cement;
        QStringList want;  // total, labour, material, machine
        int kind = 1;
    };
    // With rounding, the mix is 136.50 + 66.43 + 92.30 + 1.01 = 296.24, and 10.1 of it 2992.02;
    // with 6.10 and 7.56 the material part is 3005.68. With kind 0 the lines keep their fractions,
    // but the mix price still goes in as 296.23: 2991.923 + 6.104 + 7.56 = 3005.587, shown as
    // 3005.59.
    const Case cases[] = {
        {"the library's rule", 1, 86, "118.00", "420.00", {"3782.75", "692.66", "3005.68", "84.41"}},
        {"unrounded lines", 0, 86, "118.00", "420.00", {"3782.66", "692.66", "3005.59", "84.41"}},
        {"a market price of labour", 1, 86, "130.00", "420.00", {"3853.19", "763.10", "3005.68", "84.41"}},
        // 0.325 x 430 = 139.75: C20 at 299.49, its 10.1 m3 at 3024.85.
        {"a market price of a mix's component", 1, 86, "118.00", "430.00", {"3815.58", "692.66", "3038.51", "84.41"}},
        // 5.873 x 118 = 693.01, times 1.15 = 796.96: a norm's coefficient scales its rounded part,
        // as the library's roll-up of a norm scales it...
        {"a norm's coefficient line", 1, 87, "118.00", "420.00", {"3887.05", "796.96", "3005.68", "84.41"}},
        // ...and a stored conversion's scales its lines, as the price generator prices a
        // conversion: 5.873 x 1.15 x 118 = 796.97.
        {"a stored conversion's coefficient line", 1, 87, "118.00", "420.00", {"3887.06", "796.97", "3005.68", "84.41"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The grid is rebuilt for each case, since the labour and component prices change between
        // them.
        gridAt(c.labour, c.cement);
        normRow(fb(), 1, c.dmid, QStringLiteral("1-1"), c.kind);
        materials::MarketRepricing repricing(rounded(c.totalKind));
        repricing.TotalbySJPrice(EditorGrid::SubItems);
        EXPECT_EQ(prices(fb(), 1), c.want);
        EXPECT_TRUE(repricing.report().isEmpty()) << repricing.report().text().toStdString();
    }
}

// A norm just entered at the library's prices: repriced only where a price it reads differs from
// the region's, directly or through its mix; a resource the grid does not list is priced at the
// region's price when one is given, else the row stays and is told; an unmarked row under a
// marked-only analysis is left alone.
TEST_F(LibraryRuleTest, AnEnteredNormTakesTheUnitWorksPricesOnlyWhereTheyDiffer)
{
    useMode(kBillPricing);
    const QStringList library{"1.00", "1.00", "1.00", "1.00"};
    // Each call writes the row afresh at 1.00, so an unchanged row can be told from a repriced
    // one. The pair holds what PriceEnteredRow returned and the number of rows in its report.
    const auto enter = [&](materials::RepricingInputs in) {
        normRow(fb(), 1, 86);
        materials::MarketRepricing repricing(std::move(in));
        const bool priced = repricing.PriceEnteredRow(fb(), EditorGrid::SubItems, 1);
        return std::pair<bool, int>(priced, int(repricing.report().rows.size()));
    };
    gridAt("118.00", "420.00");
    // True means that the row needs no further attention, not that it was changed: here the prices
    // agree with the region's and 1.00 stays, though a full repricing would give 3782.75.
    EXPECT_EQ(enter(rounded(1)), std::pair(true, 0));
    EXPECT_EQ(prices(fb(), 1), library) << "at the region's prices the library's price stays";
    gridAt("130.00", "420.00");
    EXPECT_EQ(enter(rounded(1)), std::pair(true, 0));
    EXPECT_EQ(prices(fb(), 1), (QStringList{"3853.19", "763.10", "3005.68", "84.41"}));
    gridAt("118.00", "430.00");
    // No resource line of the norm itself has a changed price; the difference lies in component
    // 250 of mix 1852, so the check has to look inside mixes.
    EXPECT_EQ(enter(rounded(1)), std::pair(true, 0));
    EXPECT_EQ(prices(fb(), 1), (QStringList{"3815.58", "692.66", "3038.51", "84.41"})) << "through the mix";

    // Film (378) not in the grid: the library's own kind and the region's price stand in for it.
    gridAt("130.00", "420.00");
    // Giving the line another ID takes 378 off the grid without moving the other lines.
    for (int r = 1; r < g().rows(); ++r)
        if (g().text(r, G::MaterialId) == QLatin1String("378"))
            g().setText(r, G::MaterialId, QStringLiteral("3780"));
    lib().resource(378, 103, QStringLiteral("塑料薄膜"), QStringLiteral("AC"), 0.6, 0.68, 0.13, 0.5);
    materials::RepricingInputs withRegion = rounded(1);
    // An empty optional means that the library has no price for this ID. That has to stay distinct
    // from 0, which would be taken as a real price.
    withRegion.regionPrice = [this](int base, long id) -> std::optional<double> {
        db::Recordset rs = libraries.at(base)->conn.query(QStringLiteral("SELECT CorePrice FROM D_CJDJSD WHERE MateID=?"),
                                                          {qlonglong(id)});
        return rs.eof() ? std::nullopt : std::optional<double>(rs.number(0));
    };
    EXPECT_EQ(enter(withRegion), std::pair(true, 0));
    // The same result as with film on the grid: 12.6 x 0.6 = 7.56 is still part of the material.
    EXPECT_EQ(prices(fb(), 1), (QStringList{"3853.19", "763.10", "3005.68", "84.41"}));
    // Without the regionPrice function the same row cannot be priced: the call returns false, one
    // row is reported and the library's prices stay.
    EXPECT_EQ(enter(rounded(1)), std::pair(false, 1));
    EXPECT_EQ(prices(fb(), 1), library);

    // Film is back on the grid and labour differs from the region, so the marked-only flag is the
    // one reason left for the row to stay as it is.
    gridAt("130.00", "420.00");
    fb().setColData(FBSettings::AnalyseMarkedOnlyCol, 1);
    EXPECT_EQ(enter(rounded(1)), std::pair(true, 0));
    EXPECT_EQ(prices(fb(), 1), library) << "unmarked after a marked-only analysis";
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
    // Bill pricing runs P3 and FX where norm pricing runs DEFY, and DMCJ comes in with bill
    // specification 2. An empty grid leaves just the page copy, and that in bill pricing alone; a
    // first line without a code stops everything, the copy included.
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
        // Both sheets get the same norm at 1.00, so the prices show which sheets a mode has
        // repriced.
        normRow(pages->vsfEdit(EditorGrid::Measures), 1, 100);
        QStringList steps;
        materials::RefreshSteps s;
        // The steps record their names and calculate nothing, so the joined text shows both which
        // steps ran and in what order.
        s.TotalPrice = [&](int sheet) { steps << QStringLiteral("P%1").arg(sheet); };
        s.TotalDEFY = [&] { steps << QStringLiteral("DEFY"); };
        s.TotalDMCJ = [&] {
            // it runs after the sub-item sheet and before the measure sheet are repriced
            EXPECT_EQ(fb().text(1, C::UnitPrice), QStringLiteral("280.00"));
            EXPECT_EQ(pages->vsfEdit(EditorGrid::Measures).text(1, C::UnitPrice), QStringLiteral("1.00"));
            steps << QStringLiteral("DMCJ");
            // The name is recorded before the throw. P2, P3 and FX still have to follow, which
            // shows that a failing step does not end the refresh.
            throw std::runtime_error("a failing step is passed over");
        };
        s.CreatQDFXB = [&] { steps << QStringLiteral("FX"); };
        s.copyAnalysisPages = [&] { steps << QStringLiteral("copy"); };
        materials::RefreshCJ(inputs(), c.billSpec, s);
        EXPECT_EQ(steps.join(QLatin1Char(' ')), QString::fromLatin1(c.want));
        const bool repriced = !c.emptyGrid && !c.noCode;
        EXPECT_EQ(fb().text(1, C::UnitPrice), repriced ? QStringLiteral("280.00") : QStringLiteral("1.00"));
        // The measure sheet is repriced in bill pricing alone; in norm pricing its row stays at
        // 1.00 even when the sub-item sheet changes.
        EXPECT_EQ(pages->vsfEdit(EditorGrid::Measures).text(1, C::UnitPrice),
                  repriced && c.mode == kBillPricing ? QStringLiteral("280.00") : QStringLiteral("1.00"));
    }
}

}  // namespace

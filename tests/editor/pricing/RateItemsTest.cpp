/*
 * Checks the rows that SheetRecalc derives from labour totals: scaffolding rows from TotalJSJ and
 * labour share items from TotalRGZB. TotalJSJ sorts the installation norms into slots by volume
 * and item, sums their labour, applies the rates of table jsj and writes one row per slot used,
 * into the sheet itself in norm mode or under the scaffolding item of the measures grid in bill
 * mode. TotalRGZB fills items already present under holder bills, from the labour of the rows
 * above them. Both run through the pricing object of the base fixture, so amounts and bill
 * composites are up to date afterwards.
 */
#include "PricingTestSupport.h"

#include "editor/commands/SheetContext.h"
#include "editor/pricing/SheetRecalc.h"
#include "platform/db/Connection.h"

using namespace pricetest;

namespace {

// Installation norms: the unit work's main norm system is 5, and BillMain's table jsj holds the
// scaffolding rates per volume.
class RateItems : public PricingFixture {
protected:
    void SetUp() override
    {
        // Must come first: it creates the pricing object dereferenced below and sets mainSystem to
        // 1, which the next line replaces.
        PricingFixture::SetUp();
        facts.mainSystem = 5;
        measures.setCols(C::Count);
        measures.setRows(1);
        measures.setFixedRows(1);
        main.open(dir.filePath(QStringLiteral("BillMain.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        // Code is the slot number, ZCCode the tail of the row's code ("说明-201"), FL the percentage
        // taken of the labour and RGFL the labour share of the result. Slot 15 has a NULL share,
        // which has to come out as 0%.
        main.executeScript(QStringLiteral(
            "CREATE TABLE jsj (Code INTEGER, Name TEXT, ZCCode TEXT, FL REAL, RGFL REAL, SM TEXT, Bak TEXT);"
            "INSERT INTO jsj VALUES (1, '第二册脚手架', '201', 4, 25, '人工费', NULL);"
            "INSERT INTO jsj VALUES (2, '第三册脚手架', '301', 5, 25, '人工费', NULL);"
            "INSERT INTO jsj VALUES (3, '第三册脚手架二', '302', 6, 25, '人工费', NULL);"
            "INSERT INTO jsj VALUES (15, '第十一册脚手架', '1115', 7, NULL, '人工费', NULL);"
            "INSERT INTO jsj VALUES (16, '第十一册脚手架二', '1116', 8, 35, '人工费', NULL);"));
        editor::Environment env;
        // The environment is global and hands out a pointer to a member of this fixture. The base
        // TearDown resets it before the members are destroyed.
        env.mainConnection = [this] { return &main; };
        editor::setEnvironment(env);
        // Grid 3 is the measures grid; any other index yields the main sheet.
        recalc = std::make_unique<pricing::SheetRecalc>(
            *pricing, [this](int index) -> grid::GridModel& { return index == 3 ? measures : sheet; },
            [this]() -> editor::SheetContext& {
                // Tests change facts after SetUp, so the mode and the top level are copied again
                // on each request instead of once.
                context.pricingMode = facts.pricingMode;
                context.topItemLevel = facts.pricingMode == 1 ? 1 : 0;
                return context;
            });
    }

    // An installation norm row of volume v and item n with its labour and base labour amounts.
    int installationNorm(double v, double n, double labour, double baseLabour, const char* system = "5", int level = 1)
    {
        return rows.add(level, {{C::Code, QStringLiteral("%1-%2").arg(v).arg(n)},
                                {C::RowSystem, QString::fromLatin1(system)},
                                {C::RowKind, QStringLiteral("1")},
                                {C::Volume, num(v)},
                                {C::Item, num(n)},
                                {C::LabourAmount, num(labour)},
                                {C::BaseLabourAmount, num(baseLabour)}});
    }

    QStringList namesFrom(const grid::GridModel& g, int first, int count) const
    {
        QStringList names;
        // Stopping at the last row makes a missing row show up as a shorter list in the
        // comparison.
        for (int r = first; r < first + count && r < g.rows(); ++r)
            names << g.text(r, C::Name);
        return names;
    }

    db::Connection main;
    grid::GridModel measures;
    SheetBuilder measureRows{measures};
    editor::SheetContext context;
    // Refers to the pricing object and, through its callbacks, to the members above; as the last
    // member it is destroyed before them.
    std::unique_ptr<pricing::SheetRecalc> recalc;
};

TEST(RateSlots, PlainNumbers)
{
    EXPECT_EQ(pricing::plainNumber(1234.5), "1234.5");
    EXPECT_EQ(pricing::plainNumber(4), "4");
    // The difference of two doubles can carry binary residue; the text must still be the short
    // 37.03.
    EXPECT_EQ(pricing::plainNumber(49.38 - 12.35), "37.03");
}

TEST_F(RateItems, NormModeSlotsTextsAndPlace)
{
    facts.pricingMode = 1;
    rows.title(1);
    installationNorm(2, 1, 1234.5, 1000);   // slot 1
    // Items 114 and 115 of volume 3 fall on either side of a slot boundary, as 933 and 934 of
    // volume 11 do below.
    installationNorm(3, 114, 100, 90);      // slot 2
    installationNorm(3, 115, 50, 40);       // slot 3
    installationNorm(11, 933, 10, 10);      // slot 15
    installationNorm(11, 934, 20, 20);      // slot 16
    installationNorm(11, 300, 999, 999);    // no slot
    installationNorm(2, 1, 500, 500, "1");  // another norm system
    installationNorm(2, 1, 500, 500, "5", 2);  // a main-material row
    const int subtotal = rows.add(1, {{C::Name, SubtotalName}, {C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-2")}});
    rows.add(1, {{C::Name, TotalName}, {C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-5")}});

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        recalc->TotalJSJ(1);  // the second run replaces the rows of the first
        // Five slots have labour, so five rows stand between the subtotal and the total. The same
        // count after the second run proves that the old rows were removed first. The two 500 rows
        // are excluded by norm system and by level, which is why slot 1 shows 1234.5.
        ASSERT_EQ(sheet.rows(), subtotal + 1 + 5 + 1);
        EXPECT_EQ(namesFrom(sheet, subtotal + 1, 5),
                  QStringList({"[措]第二册脚手架,人工费1234.5×4%,人工占25%", "[措]第三册脚手架,人工费100×5%,人工占25%",
                               "[措]第三册脚手架二,人工费50×6%,人工占25%", "[措]第十一册脚手架,人工费10×7%,人工占0%",
                               "[措]第十一册脚手架二,人工费20×8%,人工占35%"}));
        EXPECT_EQ(sheet.text(sheet.rows() - 1, C::Name), TotalName);
    }
    const int first = subtotal + 1;
    const auto t = [&](int c) { return sheet.text(first, c); };
    EXPECT_EQ(t(C::RowSystem), "5");
    EXPECT_EQ(t(C::Code), "说明-201");
    EXPECT_EQ(t(C::Unit), "元");
    EXPECT_EQ(t(C::AuxText), "元");
    EXPECT_EQ(t(C::Quantity), "0.92");
    // Each step works on the rounded value before it: 1234.5 x 4% = 49.38, 25% of that is 12.345,
    // rounded to 12.35, and material is the rest, 37.03. Taking the rest keeps labour and material
    // adding up to the unit price.
    EXPECT_EQ(t(C::UnitPrice), "49.38");
    EXPECT_EQ(t(C::LabourPrice), "12.35");
    EXPECT_EQ(t(C::MaterialPrice), "37.03");
    EXPECT_EQ(t(C::BaseUnitPrice), "40.00");
    EXPECT_EQ(t(C::BaseLabourPrice), "10.00");
    // The base side starts from 1000: 40.00, 10.00 and the rest of 30. The rest is written as a
    // plain number, hence no decimals.
    EXPECT_EQ(t(C::BaseMaterialPrice), "30");
    EXPECT_EQ(t(C::RowKind), "9");
    EXPECT_EQ(t(C::MeasureFlag), "1");
    EXPECT_EQ(t(C::ExplanationCoefficient), "-1");
    EXPECT_EQ(t(C::Amount), "45.43");  // 0.92 x 49.38, priced
    EXPECT_TRUE(sheet.isNode(first));
    EXPECT_EQ(sheet.outlineLevel(first), 1);

    // Switched off: the rows go and none come.
    sheet.setColData(FBSettings::NoAutoScaffoldingCol, 1);
    recalc->TotalJSJ(1);
    EXPECT_EQ(sheet.rows(), subtotal + 2);
}

TEST_F(RateItems, NormModeWithoutSubtotalFollowsTheLastCode)
{
    facts.pricingMode = 1;
    const int last = installationNorm(2, 7, 100, 100);
    rows.empty();
    // Lacking a subtotal row, the new row goes right after the last row with a code, so the empty
    // row moves down by one and stays last.
    recalc->TotalJSJ(1);
    EXPECT_EQ(sheet.rows(), last + 3);
    EXPECT_EQ(sheet.text(last + 1, C::Code), "说明-201");
    EXPECT_EQ(sheet.text(last + 2, C::Code), "");
}

TEST_F(RateItems, BillModeKeepsTheUserRowsUnderTheScaffoldingItem)
{
    installationNorm(2, 1, 1000, 1000);
    installationNorm(3, 1, 200, 200);
    measureRows.bill(QStringLiteral("011701001001"), 1);
    const int scaffolding = measureRows.bill(QStringLiteral("031301017001"), 1);
    // The coefficient -1 marks a generated row. This one and the unmarked one below have to be
    // replaced, while the norm after them belongs to the user and has to survive.
    measureRows.add(1, {{C::Name, QStringLiteral("人工费1×4%,人工占25%")}, {C::RowKind, QStringLiteral("9")},
                        {C::ExplanationCoefficient, QStringLiteral("-1")}});
    // Written before the rows carried their mark: known by their shape and text.
    measureRows.add(1, {{C::Name, QStringLiteral("人工费2×5%,人工占25%")}, {C::RowKind, QStringLiteral("9")},
                        {C::Unit, QStringLiteral("元")}, {C::AuxText, QStringLiteral("元")},
                        {C::Quantity, QStringLiteral("0.92")}});
    measureRows.norm(1, 10, 0, 0, -1, -1, -1, {{C::Name, QStringLiteral("用户的定额")}});
    measureRows.bill(QStringLiteral("011703001001"), 1);

    // Labour is read from the main sheet and the rows are written to the measures grid. Two old
    // rows go and two new ones come, so the user's norm stays third and the next bill keeps its
    // place. In this mode the names have no "[措]" prefix and the codes stay empty.
    recalc->TotalJSJ(2);
    EXPECT_EQ(namesFrom(measures, scaffolding + 1, 3),
              QStringList({"人工费1000×4%,人工占25%", "人工费200×5%,人工占25%", "用户的定额"}));
    EXPECT_EQ(measures.text(scaffolding + 4, C::Code), "011703001001");
    EXPECT_EQ(measures.text(scaffolding + 1, C::Code), "");
    EXPECT_EQ(measures.text(scaffolding + 1, C::UnitPrice), "40.00");
    // The bill item is priced from its rows: 0.92 x 40 + 0.92 x 10 + 10.
    EXPECT_EQ(measures.text(scaffolding, C::CompositePrice), "56.00");
}

TEST_F(RateItems, BillModeFindsTheItemByRecordIdUnderOlderStandards)
{
    facts.billSpec = 1;
    installationNorm(2, 1, 100, 100);
    const int item = measureRows.bill(QStringLiteral("041101001"), 1, {{C::RecordId, QStringLiteral("27")}});
    // With billSpec 1 the item is recognised by record ID 27; its code differs from the one used
    // in the test above.
    recalc->TotalJSJ(2);
    EXPECT_EQ(measures.text(item + 1, C::Name), "人工费100×4%,人工占25%");
}

TEST_F(RateItems, ARecordOutsideTheSlotsIsToldAndSkippedBeforeAnyRowChanges)
{
    main.execute(QStringLiteral("INSERT INTO jsj VALUES (25, '坏记录', '9', 1, 1, 'x', NULL)"));
    facts.pricingMode = 1;
    installationNorm(2, 1, 100, 100);
    // Has to exist before the call in order to record the message box.
    ui::RecordingResponder boxes;
    recalc->TotalJSJ(1);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("25")));
    // The faulty record costs only itself: slot 1 still gets its row directly below the norm in
    // row 1.
    EXPECT_EQ(sheet.text(2, C::Code), "说明-201");
}

TEST_F(RateItems, NothingWithoutTheInstallationNorms)
{
    facts.mainSystem = 1;
    facts.pricingMode = 1;
    installationNorm(2, 1, 100, 100);
    // A full copy, so that the comparison notices a change in any cell or row. The norm row would
    // qualify for slot 1; only mainSystem 1 keeps both calls from acting.
    const grid::GridModel before = sheet;
    recalc->TotalJSJ(1);
    recalc->TotalRGZB(1);
    EXPECT_TRUE(sheet == before);
}

TEST_F(RateItems, LabourShareItemsUnderBothStandards)
{
    struct Case {
        long billSpec;
        int kind;
        const char* holderId;
        const char* code;
        const char* text;  // with the labour of the rows above the lower holder
        const char* price;
    };
    // Kind 1 takes 15% with a labour share of 20%, kind 2 takes 13% with 25%. The holder's record
    // ID depends on both the kind and the standard: for kind 1 it is 2493 under standard 2 and
    // 1241 under 0. Labour of 150 gives 22.50 or 19.50.
    const Case cases[] = {
        {2, 1, "2493", "说明-144", "人工费合计150×15%,人工占20%", "22.50"},
        {0, 1, "1241", "说明-144", "人工费合计150×15%,人工占20%", "22.50"},
        {2, 2, "2053", "说明-173", "人工费合计150×13%,人工占25%", "19.50"},
        {1, 2, "1293", "说明-173", "人工费合计150×13%,人工占25%", "19.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holderId);
        facts.billSpec = c.billSpec;
        // Keeps only the header row, so that the fixed row numbers below hold in every case.
        sheet.setRows(1);
        const Cells holder{{C::RecordId, QString::fromLatin1(c.holderId)}};
        const Cells item{{C::Code, QString::fromUtf8(c.code)}, {C::Quantity, QStringLiteral("1")}, {C::RowKind, QStringLiteral("9")}};
        rows.title(0);
        rows.bill(QStringLiteral("030101001001"), 1, {{C::RecordId, QStringLiteral("100")}});
        rows.norm(1, 100, 0, 0, 80);
        const int upper = rows.bill(QStringLiteral("030101002001"), 1, holder);
        const int upperItem = rows.add(1, item);
        // A holder whose first row is a norm keeps it; the holders above are still served.
        const int middle = rows.bill(QStringLiteral("030101003001"), 1, holder);
        rows.norm(1, 50, 0, 0);
        sheet.setText(middle + 1, C::LabourAmount, QStringLiteral("50.00"));
        // Row 3 is the first norm, after header, title and bill. The builder writes no labour
        // amounts, so they are set by hand.
        sheet.setText(3, C::LabourAmount, QStringLiteral("100.00"));
        sheet.setText(3, C::BaseLabourAmount, QStringLiteral("80.00"));
        const int lower = rows.bill(QStringLiteral("030101004001"), 1, holder);
        const int lowerItem = rows.add(1, item);
        // Under the wrong standard's record ID nothing is found.
        recalc->TotalRGZB(c.kind == 1 ? 2 : 1);
        EXPECT_EQ(sheet.text(lowerItem, C::Name), "");

        recalc->TotalRGZB(c.kind);
        // The lower holder counts all the labour above it back to the title, 100 + 50 = 150,
        // including the norm under the middle holder. The upper one sees only the first 100.
        EXPECT_EQ(sheet.text(lowerItem, C::Name), QString::fromUtf8(c.text));
        EXPECT_EQ(sheet.text(lowerItem, C::UnitPrice), QString::fromUtf8(c.price));
        EXPECT_EQ(sheet.text(lowerItem, C::RowKind), "9");
        EXPECT_EQ(sheet.text(middle + 1, C::Code), "1-1-1");
        EXPECT_TRUE(sheet.text(upperItem, C::Name).startsWith(QStringLiteral("人工费合计100×")));
        EXPECT_EQ(sheet.text(upperItem, C::Unit), "元");
        (void)upper;
        (void)lower;
    }
}

TEST_F(RateItems, LabourShareValuesAndTheHolderBelowATitle)
{
    facts.billSpec = 2;
    rows.bill(QStringLiteral("030101001001"), 1);
    rows.norm(1, 10, 0, 0);
    sheet.setText(2, C::LabourAmount, QStringLiteral("1234.5"));
    sheet.setText(2, C::BaseLabourAmount, QStringLiteral("1000"));
    const int holder = rows.bill(QStringLiteral("030101002001"), 2, {{C::RecordId, QStringLiteral("2493")}});
    const int item = rows.add(1, {{C::Code, QStringLiteral("说明-144")}, {C::Quantity, QStringLiteral("2")}});
    rows.title(0);
    rows.bill(QStringLiteral("030101003001"), 1, {{C::RecordId, QStringLiteral("2493")}});
    const int second = rows.add(1, {{C::Code, QStringLiteral("说明-144")}, {C::Quantity, QStringLiteral("1")}});
    // One call serves both holders, each with the labour between itself and the nearest title
    // above.
    recalc->TotalRGZB(1);
    EXPECT_EQ(sheet.text(item, C::Name), "人工费合计1234.5×15%,人工占20%");
    // 1234.5 x 15% = 185.175, rounded to 185.18; 20% of it is 37.04 and the rest 148.14. The base
    // side is 1000 x 15% = 150.00, split into 30.00 and 120.
    EXPECT_EQ(sheet.text(item, C::UnitPrice), "185.18");
    EXPECT_EQ(sheet.text(item, C::LabourPrice), "37.04");
    EXPECT_EQ(sheet.text(item, C::MaterialPrice), "148.14");
    EXPECT_EQ(sheet.text(item, C::BaseUnitPrice), "150.00");
    EXPECT_EQ(sheet.text(item, C::BaseLabourPrice), "30.00");
    EXPECT_EQ(sheet.text(item, C::BaseMaterialPrice), "120");
    // The rounded price is multiplied: 2 x 185.18 = 370.36, where 2 x 185.175 would give 370.35.
    // Divided by the holder's quantity of 2, it returns as the composite price 185.18.
    EXPECT_EQ(sheet.text(item, C::Amount), "370.36");
    EXPECT_EQ(sheet.text(holder, C::CompositePrice), "185.18");
    // Directly below a title: a labour total of 0.
    EXPECT_EQ(sheet.text(second, C::Name), "人工费合计0×15%,人工占20%");
    // The 1234.5 above the title does not carry over, and a zero total still rewrites the name and
    // the price.
    EXPECT_EQ(sheet.text(second, C::UnitPrice), "0.00");
}

}  // namespace

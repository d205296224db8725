#include "PricingTestSupport.h"

#include "editor/commands/SheetContext.h"
#include "editor/pricing/ClosingRows.h"
#include "editor/pricing/PricingCells.h"
#include "editor/pricing/SheetRecalc.h"
#include "foundation/modFuction.h"

// The benchmarks' large unit work.
#include "../../../bench/unit_work_generator.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <vector>
#include <optional>
#include <algorithm>

using namespace pricetest;

namespace {

class SheetRecalcFixture : public PricingFixture {
protected:
    void SetUp() override
    {
        PricingFixture::SetUp();
        measures.setCols(C::Count);
        measures.setRows(1);
        measures.setFixedRows(1);
        context.pricingMode = 2;
        recalc = std::make_unique<pricing::SheetRecalc>(
            *pricing, [this](int index) -> grid::GridModel& { return index == 3 ? measures : sheet; },
            [this]() -> editor::SheetContext& {
                context.pricingMode = facts.pricingMode;
                context.topItemLevel = facts.pricingMode == 1 ? 1 : 0;
                return context;
            });
    }

    // Every data row of a sheet priced one by one, in order, as the row pricing alone does it.
    void priceEachRow(grid::GridModel& g)
    {
        pricing::SheetPricing::Recalculation once(*pricing);
        for (int r = 1; r < g.rows(); ++r)
            if (modFuction::LeadingNumber(g.text(r, C::RowKind)) != 0)
                pricing->TotalCurrentPrice(g, r);
    }

    static void expectSameCells(const grid::GridModel& a, const grid::GridModel& b)
    {
        ASSERT_EQ(a.rows(), b.rows());
        int differences = 0;
        for (int r = 0; r < a.rows(); ++r)
            for (int c = 0; c < a.cols(); ++c)
                if (a.text(r, c) != b.text(r, c) && ++differences < 10)
                    ADD_FAILURE() << "row " << r << " col " << c << ": " << a.text(r, c).toStdString() << " vs "
                                  << b.text(r, c).toStdString();
        EXPECT_EQ(differences, 0);
    }

    // A sheet with what a unit work holds: rows above the first bill item, titles, subtotals,
    // bill items of several classes with norms, main materials, explanation and supplementary
    // rows, a bill item of quantity 0, one without rows, one set apart, one last in the sheet.
    void mixedSheet(SheetBuilder& b)
    {
        b.norm(2, 5, 1, 0);
        b.title(0);
        b.bill(QStringLiteral("010101001001"), 3);
        b.norm(4, 10.123, 3.456, 1.2, 9.87, 3, 1);
        b.norm(1.5, 0, 120, 0);
        b.mainMaterial(13.26, 4.567);
        b.add(1, {{C::Code, QStringLiteral("说明-12")}, {C::Quantity, QStringLiteral("1")}, {C::RowKind, QStringLiteral("6")},
                  {C::Unit, QStringLiteral("R")}, {C::ExplanationCoefficient, QStringLiteral("0.15")},
                  {C::ExplanationKind, QStringLiteral("ZS1")}});
        b.norm(0.333, 7.77, 0, 2.22);
        b.bill(QStringLiteral("011201001001"), 0);
        b.norm(2, 4, 4, 4);
        b.bill(QStringLiteral("010101002001"), 2, {{C::UnitPrice, QStringLiteral("12.34")}, {C::Amount, QStringLiteral("24.68")}});
        b.add(0, {{C::Name, SubtotalName}, {C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-2")}});
        b.title(0, QStringLiteral("安装工程"));
        b.bill(QStringLiteral("030101001001"), 1.5, {{C::MeasureFlag, QStringLiteral("10")}});
        b.norm(3, 8.8, 1.1, 0.5, -1, -1, -1, {{C::MeasureFlag, QStringLiteral("10")}});
        b.bill(QStringLiteral("B01"), 7);
        b.add(1, {{C::Code, QStringLiteral("补-1")}, {C::Quantity, QStringLiteral("2")}, {C::RowKind, QStringLiteral("9")},
                  {C::UnitPrice, QStringLiteral("50")}, {C::MaterialPrice, QStringLiteral("50")}});
        b.add(1, {{C::Code, QStringLiteral("税后")}, {C::Quantity, QStringLiteral("1")}, {C::RowKind, QStringLiteral("10")},
                  {C::UnitPrice, QStringLiteral("30")}, {C::MaterialPrice, QStringLiteral("30")}});
        b.title(1, QStringLiteral("内部标题"));
        b.norm(1, 1.005, 2.005, 3.005);
        b.bill(QStringLiteral("050101001001"), 12.5);
        for (int i = 0; i < 5; ++i)
            b.norm(0.5 + i, 11.11 * i, 2.5, 0.75 * i);
    }

    // The first row at or below `from` of the kind.
    int rowOfKind(int from, const char* kind) const
    {
        int r = from;
        while (r < sheet.rows() && sheet.text(r, C::RowKind) != QLatin1String(kind))
            ++r;
        EXPECT_LT(r, sheet.rows());
        return r;
    }

    void writeTemplates()
    {
        writeTemplate(QStringLiteral("建筑工程"), shippedTemplate());
        writeTemplate(QStringLiteral("装饰工程"), shippedTemplate("30%", "12%"));
        writeTemplate(QStringLiteral("安装工程"), shippedTemplate("41.5%", "17.3%"));
        writeTemplate(QStringLiteral("园林工程"), shippedTemplate("20%", "9%"));
    }

    grid::GridModel measures;
    SheetBuilder measureRows{measures};
    editor::SheetContext context;
    std::unique_ptr<pricing::SheetRecalc> recalc;
};

// ---- the row pass gives the cells of pricing every row in order ----------------------------------

TEST_F(SheetRecalcFixture, RowPassLeavesTheCellsOfPricingEveryRowInOrder)
{
    writeTemplates();
    mixedSheet(rows);
    struct Case {
        const char* what;
        int mode;
        long rowLevel;
        bool measureFlag;
        const char* format;
    };
    const Case cases[] = {
        {"bill-level method", 2, 0, false, "0.00"},
        {"row-level method", 2, 1, false, "0.00"},
        {"measure recalculation", 2, 0, true, "0"},
        {"whole amounts", 2, 0, false, "0"},
        {"norm mode", 1, 0, false, "0.00"},
    };
    ui::RecordingResponder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        facts.pricingMode = c.mode;
        settings(c.rowLevel, 0, c.format);
        pricing->setMeasureRecalculation(c.measureFlag);
        grid::GridModel each = sheet;
        grid::GridModel pass = sheet;
        priceEachRow(each);
        pricing->PriceRows(pass, pass.rows() - 1);
        expectSameCells(each, pass);
        // A second run over the priced cells agrees as well.
        priceEachRow(each);
        pricing->PriceRows(pass, pass.rows() - 1);
        expectSameCells(each, pass);
        pricing->setMeasureRecalculation(false);
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(SheetRecalcFixture, AFaultIsToldOncePerRecalculation)
{
    // A template the rows of every bill item need and cannot have: one box for the whole sheet,
    // the nested recalculations of the closing rows included.
    writeTemplate(QStringLiteral("建筑工程"), {{"A", "", 0}, {"1", "10%", 1}});
    grid::GridModel broken;
    ASSERT_TRUE(grid::GridFile::load(fees::BillFeeTemplatePath(dir.path(), QStringLiteral("建筑工程")), broken));
    broken.setText(2, fees::BillFeeColumns::Number, QStringLiteral("x"));
    ASSERT_TRUE(grid::GridFile::save(broken, fees::BillFeeTemplatePath(dir.path(), QStringLiteral("建筑工程")),
                                     grid::FileContent::CellTexts));
    for (int i = 0; i < 3; ++i) {
        rows.bill(QStringLiteral("010101001001"), 1);
        rows.norm(1, 2, 3, 4, -1, -1, -1, {{C::Name, QStringLiteral("定额")}});
    }
    rows.empty();
    rows.empty();
    ui::RecordingResponder boxes;
    recalc->TotalPrice(2);
    ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("费用文件有误！")));
    EXPECT_EQ(sheet.text(sheet.rows() - 1, C::Name), TotalName);
    EXPECT_EQ(sheet.text(2, C::Amount), "9.00");
}

// ---- closing marker rows -----------------------------------------------------------------------

TEST_F(SheetRecalcFixture, ClosingMarkerRows)
{
    struct Case {
        const char* what;
        int mode;
        std::vector<const char*> tail;  // after one bill item with a norm: "" empty, "-2" subtotal, "-5" total
        std::vector<int> markersAfter;  // RowMarker of the rows after the norm once recalculated (0 none)
    };
    const Case cases[] = {
        {"two empty rows", 2, {"", ""}, {-2, -5}},
        {"one empty row", 2, {""}, {-2}},
        {"subtotal then an empty row", 2, {"-2", ""}, {-2, -5}},
        {"last named row a total", 2, {"-2", "-5", ""}, {-2, -5, 0}},
        {"last named row the last row", 2, {}, {}},
        {"norm mode", 1, {"", ""}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        facts.pricingMode = c.mode;
        sheet.setRows(1);
        rows.bill(QStringLiteral("010101001001"), 1);
        const int norm = rows.norm(1, 10, 0, 0, -1, -1, -1, {{C::Name, QStringLiteral("人工挖土方")}});
        for (const char* marker : c.tail) {
            if (*marker == 0)
                rows.empty();
            else
                rows.add(0, {{C::Name, marker[1] == '2' ? SubtotalName : TotalName},
                             {C::RowKind, QStringLiteral("8")},
                             {C::RecordId, QString::fromLatin1(marker)}});
        }
        recalc->TotalPrice(2);
        ASSERT_EQ(sheet.rows(), norm + 1 + int(c.markersAfter.size()));
        for (size_t i = 0; i < c.markersAfter.size(); ++i) {
            const int r = norm + 1 + int(i);
            EXPECT_EQ(modFuction::LeadingNumber(sheet.text(r, C::RecordId)), c.markersAfter[i]) << "row " << r;
            if (c.markersAfter[i] != 0) {
                EXPECT_EQ(sheet.text(r, C::Name), c.markersAfter[i] == -2 ? SubtotalName : TotalName);
                EXPECT_EQ(sheet.text(r, C::CompositeAmount), "10.00");
            }
        }
    }
}

TEST_F(SheetRecalcFixture, HeaderOnlySheetSetsItsTotalsToZero)
{
    pricing->sheetTotals().FBAmount = 99;
    pricing->sheetTotals().FBBillAmount = 99;
    pricing->sheetTotals().CSLabourAmount = 7;
    pricing->specialtyTotals()[1].Amount = 5;
    recalc->TotalPrice(2);
    EXPECT_EQ(sheet.rows(), 1);
    EXPECT_EQ(pricing->sheetTotals().FBAmount, 0);
    EXPECT_EQ(pricing->sheetTotals().FBBillAmount, 0);
    EXPECT_EQ(pricing->specialtyTotals()[1].Amount, 0);
    // The other sheet's fields keep theirs.
    EXPECT_EQ(pricing->sheetTotals().CSLabourAmount, 7);
}

// ---- sheet totals and specialty totals ----------------------------------------------------------

TEST_F(SheetRecalcFixture, SheetAndSpecialtyTotals)
{
    facts.dwKind = 3;
    // No templates: a bill item's composite price is the sum of its parts.
    rows.norm(1, 1, 0, 0);                                                       // above the first bill
    rows.bill(QStringLiteral("010101001001"), 1, {{C::ProvisionalPrice, QStringLiteral("100")}});  // class 1
    rows.norm(1, 10, 5, 2, 8, 4, 1);
    rows.title(0, QStringLiteral("装饰"));
    rows.norm(2, 1, 1, 1);                                                       // title keeps the class
    rows.bill(QStringLiteral("011201001001"), 2);                               // class 2
    rows.norm(1, 20, 0, 4);
    rows.bill(QStringLiteral("B001"), 1);                                       // class 10 -> DWKind 3
    rows.norm(1, 3, 0, 0);
    rows.add(1, {{C::Code, QStringLiteral("税后")}, {C::Quantity, QStringLiteral("1")}, {C::RowKind, QStringLiteral("10")},
                 {C::UnitPrice, QStringLiteral("40")}});
    rows.bill(QStringLiteral("030101001001"), 1,
              {{C::MeasureFlag, QStringLiteral("10")}, {C::ProvisionalPrice, QStringLiteral("50")}});  // set apart
    rows.norm(1, 7, 0, 0, -1, -1, -1, {{C::MeasureFlag, QStringLiteral("10")}});
    rows.bill(QString(), 1);                                                     // no code: not a bill row
    rows.norm(1, 0, 0, 9);
    rows.subtotal(0);
    rows.add(0, {{C::Name, TotalName}, {C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-5")}});
    sheet.setText(sheet.rows() - 2, C::RecordId, QStringLiteral("-2"));

    recalc->TotalPrice(2);
    const pricing::SheetTotals& t = pricing->sheetTotals();
    // Bill amounts: 17 (class 1) + 2 x 12 (class 2) + 3 (class 10); not the set-apart 7, nor the
    // bill row without a code.
    EXPECT_DOUBLE_EQ(t.FBBillAmount, 17 + 24 + 3);
    EXPECT_DOUBLE_EQ(t.FBProvisionalAmount, 100);
    // Priced rows: every one, the set-apart and the one above the first bill included.
    EXPECT_DOUBLE_EQ(t.FBAmount, 1 + 17 + 6 + 24 + 3 + 7 + 9);
    EXPECT_DOUBLE_EQ(t.FBLabourAmount, 1 + 10 + 2 + 20 + 3 + 7);
    EXPECT_DOUBLE_EQ(t.FBBaseLabourAmount, 1 + 8 + 2 + 20 + 3 + 7);
    EXPECT_DOUBLE_EQ(t.FBBaseMachineAmount, 1 + 2 + 4 + 9);
    EXPECT_DOUBLE_EQ(t.FBBaseAmount, 1 + 13 + 6 + 24 + 3 + 7 + 9);
    EXPECT_DOUBLE_EQ(t.FBAfterTaxAmount, 40);
    const pricing::SpecialtyTotals& s = pricing->specialtyTotals();
    EXPECT_DOUBLE_EQ(s[1].Amount, 17 + 6);
    EXPECT_DOUBLE_EQ(s[1].LabourAmount, 10 + 2);
    EXPECT_DOUBLE_EQ(s[1].MachineAmount, 2 + 2);
    EXPECT_DOUBLE_EQ(s[1].BaseAmount, 13 + 6);
    EXPECT_DOUBLE_EQ(s[2].Amount, 24);
    EXPECT_DOUBLE_EQ(s[2].BaseMachineAmount, 4);
    // The class-10 item and the row under the codeless bill row go to class 3 (the codeless row
    // keeps the class of the item above it); the set-apart item's rows go nowhere.
    EXPECT_DOUBLE_EQ(s[3].Amount, 3 + 9);
    EXPECT_DOUBLE_EQ(s[4].Amount, 0);
    EXPECT_DOUBLE_EQ(s[5].Amount, 0);
    // The total row sums every bill row above it (the one without a code too) but what is set apart.
    const int total = sheet.rows() - 1;
    EXPECT_EQ(sheet.text(total, C::CompositeAmount), "53.00");
    EXPECT_EQ(sheet.text(total, C::ProvisionalPrice), "100.00");

    // Recalculating the measure sheet leaves the sub-item fields alone.
    measureRows.bill(QStringLiteral("011701001001"), 2, {{C::ProvisionalPrice, QStringLiteral("3")}});
    measureRows.norm(1, 5, 1, 0, 4);
    recalc->TotalPrice(3);
    EXPECT_DOUBLE_EQ(pricing->sheetTotals().FBBillAmount, 44);
    EXPECT_DOUBLE_EQ(pricing->sheetTotals().CSLabourAmount, 5);
    EXPECT_DOUBLE_EQ(pricing->sheetTotals().CSBaseLabourAmount, 4);
    EXPECT_DOUBLE_EQ(pricing->sheetTotals().CSProvisionalAmount, 3);
    EXPECT_DOUBLE_EQ(pricing->sheetTotals().CSBillAmount, 6);
    EXPECT_DOUBLE_EQ(pricing->specialtyTotals()[3].Amount, 12);
}

// The sums of a sheet that has not changed since they were taken are kept without a reading (a
// save after an edit elsewhere), also over a recalculation of the measure sheet, which touches
// none of this sheet; a change of a row, of the unit work's facts or of the amount pattern takes
// them anew.
TEST_F(SheetRecalcFixture, SumsOfAnUnchangedSheetAreKept)
{
    rows.bill(QStringLiteral("010101001001"), 1);
    rows.norm(1, 10, 5, 2);
    const int norm = sheet.rows() - 1;
    recalc->TotalPrice(2);  // priced in a batch, whose end is a change of every row
    recalc->TotalSums(2);
    const double amount = pricing->sheetTotals().FBAmount;
    ASSERT_GT(amount, 0);
    const auto markKept = [&] { pricing->sheetTotals().FBAmount = -1; };

    markKept();
    recalc->TotalSums(2);
    EXPECT_EQ(pricing->sheetTotals().FBAmount, -1) << "an unchanged sheet was read again";
    measureRows.bill(QStringLiteral("011701001001"), 2);
    measureRows.norm(1, 5, 1, 0, 4);
    recalc->TotalPrice(3);
    recalc->TotalSums(2);
    EXPECT_EQ(pricing->sheetTotals().FBAmount, -1) << "the measure sheet's recalculation";

    sheet.setText(norm, C::Amount, QStringLiteral("25.00"));
    recalc->TotalSums(2);
    EXPECT_DOUBLE_EQ(pricing->sheetTotals().FBAmount, 25);
    for (const std::function<void()>& change : std::vector<std::function<void()>>{
             [&] { facts.dwKind = 2; }, [&] { facts.billSpec = 1; },
             [&] {
                 pricing::PricingSettings settings = pricing->settings();
                 settings.amountFormat = QStringLiteral("0");
                 pricing->setSettings(settings);
             }}) {
        markKept();
        change();
        recalc->TotalSums(2);
        EXPECT_DOUBLE_EQ(pricing->sheetTotals().FBAmount, 25);
    }
}

// ---- subtotal, total and title rows -------------------------------------------------------------

TEST_F(SheetRecalcFixture, BillModeBlockAndRunningSums)
{
    const auto marker = [&](int value) {
        return rows.add(0, {{C::Name, value == -5 ? TotalName : SubtotalName},
                            {C::RowKind, QStringLiteral("8")},
                            {C::RecordId, QString::number(value)},
                            {C::Quantity, QStringLiteral("9")}});
    };
    const auto bill = [&](double quantity, double amount, double fee, double profit, const char* mark = "0") {
        rows.add(0, {{C::Code, QStringLiteral("010101001001")}, {C::RowKind, QStringLiteral("0")},
                     {C::Quantity, num(quantity)}, {C::Amount, num(amount)}, {C::ManagementFee, num(fee)},
                     {C::Profit, num(profit)}, {C::ProvisionalPrice, QStringLiteral("1")},
                     {C::MeasureFlag, QString::fromLatin1(mark)}});
    };
    const auto item = [&](double amount, double labour, double machine, const char* mark = "0") {
        rows.add(1, {{C::RowKind, QStringLiteral("1")}, {C::Amount, num(amount)}, {C::LabourAmount, num(labour)},
                     {C::MachineAmount, num(machine)}, {C::MainMaterialAmount, QStringLiteral("1")},
                     {C::BaseAmount, num(amount - 1)}, {C::BaseLabourAmount, num(labour - 1)},
                     {C::BaseMachineAmount, QStringLiteral("0.5")}, {C::MeasureFlag, QString::fromLatin1(mark)}});
    };
    const int leadingTotal = marker(-5);
    bill(2, 100, 3.5, 1.25);
    item(40, 10, 5);
    item(30, 6, 2);
    const int sub1 = marker(-2);
    const int sub2 = marker(-2);
    const int title = rows.title(0);
    sheet.setText(title, C::Amount, QStringLiteral("5"));
    sheet.setText(title, C::ProvisionalPrice, QStringLiteral("5"));
    bill(1, 50, 2, 1);
    item(50, 20, 0);
    bill(4, 80, 1, 1, "10");  // set apart: nothing of it counts
    item(80, 30, 10, "10");
    const int other = rows.add(0, {{C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-10")},
                                   {C::Amount, QStringLiteral("keep")}});
    const int sub3 = marker(-2);
    const int total = marker(-5);

    for (int s : {2, 3}) {
        SCOPED_TRACE(s);
        grid::GridModel& g = s == 2 ? sheet : measures;
        if (s == 3)
            measures = sheet;
        recalc->TotalXJ(s);
        const auto t = [&](int r, int c) { return g.text(r, c).toStdString(); };
        EXPECT_EQ(t(leadingTotal, C::Amount), "0.00");
        EXPECT_EQ(t(leadingTotal, C::Quantity), "");
        // The first block: the bill item and its two rows.
        EXPECT_EQ(t(sub1, C::Amount), "100.00");
        EXPECT_EQ(t(sub1, C::CompositeAmount), "100.00");
        EXPECT_EQ(t(sub1, C::CompositePrice), s == 3 ? "100.00" : "");
        EXPECT_EQ(t(sub1, C::LabourAmount), "16.00");
        EXPECT_EQ(t(sub1, C::MachineAmount), "7.00");
        EXPECT_EQ(t(sub1, C::MaterialAmount), "77.00");     // bill amount less labour and machine
        EXPECT_EQ(t(sub1, C::CompositeMaterial), "47.00");  // row amounts less labour and machine
        EXPECT_EQ(t(sub1, C::CompositeLabour), "16.00");
        EXPECT_EQ(t(sub1, C::ManagementFee), "7.00");       // quantity x fee per unit
        EXPECT_EQ(t(sub1, C::Profit), "2.50");
        EXPECT_EQ(t(sub1, C::MainMaterialAmount), "2.00");
        EXPECT_EQ(t(sub1, C::BaseAmount), "68.00");
        EXPECT_EQ(t(sub1, C::BaseMaterialAmount), "53.00");
        EXPECT_EQ(t(sub1, C::ProvisionalPrice), "1.00");
        EXPECT_EQ(t(sub1, C::FeeBase), "");
        EXPECT_EQ(t(sub1, C::Quantity), "");
        // Two subtotals in a row: the second gets zeros.
        EXPECT_EQ(t(sub2, C::Amount), "0.00");
        EXPECT_EQ(t(sub2, C::LabourAmount), "0.00");
        // The title loses its amounts.
        EXPECT_EQ(t(title, C::Amount), "");
        EXPECT_EQ(t(title, C::ProvisionalPrice), "");
        // Another marker keeps its cells but closes the block.
        EXPECT_EQ(t(other, C::Amount), "keep");
        EXPECT_EQ(t(sub3, C::Amount), "0.00");
        // The total: every row above that is not set apart.
        EXPECT_EQ(t(total, C::Amount), "150.00");
        EXPECT_EQ(t(total, C::LabourAmount), "36.00");
        EXPECT_EQ(t(total, C::ManagementFee), "9.00");
        EXPECT_EQ(t(total, C::ProvisionalPrice), "2.00");
        EXPECT_EQ(t(total, C::Quantity), "");
    }
}

// The marker rows rewritten after edits read only the rows changed since the last rewrite; after
// every kind of change they must show what a reading of every row shows.
TEST_F(SheetRecalcFixture, MarkerRowsAfterEditsAsAfterAReadingOfEveryRow)
{
    writeTemplates();
    // Long enough that the kept sums have several checkpoints.
    for (int i = 0; i < 16; ++i)
        mixedSheet(rows);
    rows.add(0, {{C::Name, SubtotalName}, {C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-2")}});
    rows.add(0, {{C::Name, TotalName}, {C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-5")}});
    ASSERT_GT(sheet.rows(), 400);
    ui::RecordingResponder boxes;
    recalc->TotalPrice(2);

    // The reference: the same sheet's marker rows written inside a batch update, where every row
    // is read.
    grid::GridModel reference;
    pricing::SheetRecalc whole(
        *pricing, [&](int) -> grid::GridModel& { return reference; },
        [this]() -> editor::SheetContext& { return context; });
    const auto rowOf = [&](const char* code) {
        for (int r = 1; r < sheet.rows(); ++r)
            if (sheet.text(r, C::Code) == QString::fromUtf8(code))
                return r;
        ADD_FAILURE() << "no row " << code;
        return 1;
    };
    const auto firstOfKind = [&](const char* kind) {
        for (int r = 1; r < sheet.rows(); ++r)
            if (sheet.text(r, C::RowKind) == QLatin1String(kind))
                return r;
        ADD_FAILURE() << "no row of kind " << kind;
        return 1;
    };
    const auto lastOfKind = [&](const char* kind) {
        for (int r = sheet.rows() - 1; r > 0; --r)
            if (sheet.text(r, C::RowKind) == QLatin1String(kind))
                return r;
        ADD_FAILURE() << "no row of kind " << kind;
        return 1;
    };
    const auto typeQuantity = [&](int r, const char* quantity) {
        sheet.setText(r, C::Quantity, QString::fromLatin1(quantity));
        pricing->TotalCurrentPrice(sheet, r);
    };
    struct Edit {
        const char* what;
        std::function<void()> change;
    };
    const Edit edits[] = {
        {"a quantity typed far down the sheet", [&] { typeQuantity(lastOfKind("1"), "3.75"); }},
        {"quantities typed in the middle and far down", [&] {
             typeQuantity(sheet.rows() / 2 + 1, "2.5");
             typeQuantity(lastOfKind("1") - 3, "11");
         }},
        {"a quantity typed on a norm row near a checkpoint", [&] {
             int r = 129;
             while (sheet.text(r, C::RowKind) != QLatin1String("1"))
                 ++r;
             typeQuantity(r, "4.4");
         }},
        {"a quantity typed into a norm row and the row priced",
         [&] {
             const int r = firstOfKind("1");
             sheet.setText(r, C::Quantity, QStringLiteral("7.25"));
             pricing->TotalCurrentPrice(sheet, r);
         }},
        {"nothing changed", [] {}},
        {"a bill item's quantity and amount",
         [&] {
             const int r = rowOf("011201001001");
             sheet.setText(r, C::Quantity, QStringLiteral("3.333"));
             sheet.setText(r, C::Amount, QStringLiteral("1234.56"));
             sheet.setText(r, C::ManagementFee, QStringLiteral("2.675"));
         }},
        {"an amount typed into a title row", [&] { sheet.setText(firstOfKind("7"), C::Amount, QStringLiteral("99")); }},
        {"a bill item set apart", [&] { sheet.setText(rowOf("B01"), C::MeasureFlag, QStringLiteral("10")); }},
        {"a subtotal row turned into another marker",
         [&] { sheet.setText(firstOfKind("8"), C::RecordId, QStringLiteral("-10")); }},
        {"a norm row turned into a title", [&] { sheet.setText(rowOf("说明-12"), C::RowKind, QStringLiteral("7")); }},
        {"a row inserted with amounts",
         [&] {
             const int r = rowOf("050101001001") + 1;
             sheet.insertRows(r);
             sheet.setText(r, C::RowKind, QStringLiteral("1"));
             sheet.setText(r, C::Level, QStringLiteral("1"));
             sheet.setText(r, C::Amount, QStringLiteral("10.10"));
             sheet.setText(r, C::LabourAmount, QStringLiteral("3.03"));
         }},
        {"a row removed", [&] { sheet.removeRows(rowOf("050101001001") + 2); }},
        {"changes inside a batch update",
         [&] {
             grid::GridModel::BatchUpdate batch(sheet);
             sheet.setText(rowOf("010101001001"), C::Amount, QStringLiteral("777.77"));
             sheet.setText(firstOfKind("1"), C::LabourAmount, QStringLiteral("0.01"));
         }},
        {"a priced row's amounts in another row's place",
         [&] { sheet.moveRow(rowOf("010101002001"), rowOf("030101001001")); }},
        {"the sheet replaced by a copy of itself with one amount changed",
         [&] {
             grid::GridModel copy = sheet;
             copy.setText(rowOf("B01"), C::Amount, QStringLiteral("5.55"));
             sheet = copy;
         }},
        {"the whole sheet recalculated", [&] { recalc->TotalPrice(2); }},
        {"a quantity typed after the recalculation",
         [&] {
             const int r = rowOf("050101001001") + 1;
             sheet.setText(r, C::Quantity, QStringLiteral("0.5"));
             pricing->TotalCurrentPrice(sheet, r);
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        e.change();
        // A second run reads what the first one wrote (a title row emptied of amounts it summed).
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            reference = sheet;
            {
                grid::GridModel::BatchUpdate batch(reference);
                whole.TotalXJ(2);
            }
            recalc->TotalXJ(2);
            expectSameCells(sheet, reference);
        }
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(SheetRecalcFixture, NormModeBlockAndRunningSums)
{
    facts.pricingMode = 1;
    settings(0, 0, "0");
    const auto item = [&](double amount, double labour, double feeBase) {
        rows.add(1, {{C::RowKind, QStringLiteral("1")}, {C::Amount, num(amount)}, {C::LabourAmount, num(labour)},
                     {C::MachineAmount, QStringLiteral("1")}, {C::FeeBase, num(feeBase)}});
    };
    const auto marker = [&](int value) {
        return rows.add(1, {{C::RowKind, QStringLiteral("8")}, {C::RecordId, QString::number(value)},
                            {C::Quantity, QStringLiteral("3")}});
    };
    rows.title(1);
    item(10.4, 2, 5);
    item(20.4, 3, 6);
    const int sub = marker(-2);
    const int title = rows.title(1);
    const int underTitle = marker(-2);
    item(5, 1, 1);
    rows.add(1, {{C::RowKind, QStringLiteral("10")}, {C::Amount, QStringLiteral("7")}});
    const int total = marker(-5);
    recalc->TotalXJ(2);
    EXPECT_EQ(sheet.text(sub, C::Amount), "31");  // whole units, from the cells as they stand
    EXPECT_EQ(sheet.text(sub, C::MaterialAmount), "24");
    EXPECT_EQ(sheet.text(sub, C::FeeBase), "11");
    EXPECT_EQ(sheet.text(sub, C::Quantity), "");
    EXPECT_EQ(sheet.text(underTitle, C::Amount), "0");
    EXPECT_EQ(sheet.text(title, C::Amount), "");
    EXPECT_EQ(sheet.text(total, C::Amount), "43");
    EXPECT_EQ(sheet.text(total, C::LabourAmount), "6");
    EXPECT_EQ(sheet.text(total, C::Quantity), "3");  // a total keeps its quantity in norm mode
}

// ---- measure calculation table ------------------------------------------------------------------

TEST_F(SheetRecalcFixture, MeasureTableRowsAndValues)
{
    measureRows.title(0, QStringLiteral("措施"));
    measureRows.bill(QStringLiteral("011701001001"), 1);
    const Cells fees{{C::ManagementFee, QStringLiteral("3.00")}, {C::Profit, QStringLiteral("1.00")},
                     {C::FeeBase, QStringLiteral("5")}};
    measureRows.norm(2, 10, 5, 0, -1, -1, -1, fees);
    measureRows.norm(0, 4, 1, 0.5, -1, -1, -1, fees);
    measureRows.mainMaterial(1, 3);  // level 2: goes
    measureRows.bill(QStringLiteral("011702001001"), 1);
    measureRows.subtotal(0);

    grid::GridModel table = measures;
    pricing::SheetRecalc::BuildMeasureTable(table, QStringLiteral("0.00"));
    ASSERT_EQ(table.rows(), 4);  // header, title, two norm rows
    EXPECT_EQ(table.text(1, C::Name), "措施");
    const auto row = [&](int r) {
        QStringList cells;
        for (int c : {C::FeeBase, C::CompositeLabour, C::CompositeMaterial, C::CompositeMachine, C::ManagementFee,
                      C::Profit, C::CompositePrice, C::CompositeAmount})
            cells << table.text(r, c);
        return cells.join(QLatin1Char(' '));
    };
    EXPECT_EQ(row(2), "2.5 10 5 0 1.5 0.5 17 34.00");
    // Quantity 0: no share per unit, the unit price of the parts, amount 0.
    EXPECT_EQ(row(3), "0 4 1 0.5 0 0 5.5 0.00");
}

TEST_F(SheetRecalcFixture, MeasureTableWrittenTwiceAlikeAndKeptOnFailure)
{
    measureRows.bill(QStringLiteral("011701001001"), 1);
    measureRows.norm(2, 10, 5, 0, -1, -1, -1, {{C::ManagementFee, QStringLiteral("3.00")}});
    const QString page = dir.filePath(QStringLiteral("CSDE"));
    ASSERT_TRUE(recalc->CreatCSDE(dir.path()));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    file.close();
    ASSERT_TRUE(recalc->CreatCSDE(dir.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), first);
    file.close();
    grid::GridModel loaded;
    ASSERT_TRUE(grid::GridFile::load(page, loaded));
    EXPECT_EQ(loaded.text(1, C::CompositePrice), "16.5");

    // A folder that cannot be written: the box names the failure and the page stays.
    ui::RecordingResponder boxes;
    EXPECT_FALSE(recalc->CreatCSDE(dir.filePath(QStringLiteral("missing/folder"))));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().endsWith(pricing::kMeasureTableFaultTag));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), first);
}

}  // namespace

// ---- the kept marker sums of a large generated unit work --------------------------------------

namespace {

// Amounts of every kind of row, odd cents, negative ones and signed zeros among them, so that
// the order of the additions shows in the last bits: the same run for the same seed.
class OddAmounts {
public:
    OddAmounts(std::uint32_t seed, int decimals) : m_seed(seed), m_decimals(decimals) {}
    QString operator()()
    {
        m_seed = m_seed * 1103515245u + 12345u;
        const std::uint32_t n = m_seed >> 8;
        if (n % 97 == 0)
            return QStringLiteral("-0");
        const double cents = double(n % 2000003) - (n % 13 == 0 ? 1500000.0 : 0.0);
        return QString::number(cents / 100, 'f', m_decimals);
    }

private:
    std::uint32_t m_seed;
    int m_decimals;
};

using Exact = pricing::ClosingRows::Exact;
constexpr Exact kMillion = 1000000;

// A cell's text as the user reads it, exactly, in millionths: a sign, digits, a point and at most
// six more digits; whatever follows ends the number, and a text without digits is 0.
Exact decimalOf(const QString& text)
{
    Exact whole = 0, fraction = 0, scale = kMillion;
    int i = 0;
    bool negative = false;
    const QString t = text.trimmed();
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    for (; i < t.size() && t[i].isDigit(); ++i)
        whole = whole * 10 + (t[i].unicode() - u'0');
    if (i < t.size() && t[i] == u'.')
        for (++i; i < t.size() && t[i].isDigit(); ++i) {
            EXPECT_GT(scale, 1) << "more than six decimals: " << text.toStdString();
            scale /= 10;
            fraction += (t[i].unicode() - u'0') * scale;
        }
    const Exact v = whole * kMillion + fraction;
    return negative ? -v : v;
}

// The product of two cells' numbers, exactly, in millionths (the fixtures' products have at most
// six decimals).
Exact productOf(const QString& a, const QString& b)
{
    const Exact p = decimalOf(a) * decimalOf(b);
    EXPECT_EQ(p % kMillion, 0) << a.toStdString() << " x " << b.toStdString();
    return p / kMillion;
}

QString shown(Exact v, const char* format = "0.00")
{
    return modFuction::FormatNumber(double(v) / double(kMillion), QString::fromLatin1(format));
}

// What every subtotal and total row of a bill-mode sheet shows, from the rows' texts as exact
// decimals, row by row from the top: a block ends at every title and marker row, which add
// nothing themselves, nor do rows set apart.
std::map<int, std::map<int, QString>> billClosingCells(const grid::GridModel& g, bool measureSheet)
{
    struct Figures {
        Exact bill = 0, fee = 0, profit = 0, provisional = 0, item = 0, labour = 0, machine = 0, main = 0, base = 0,
              baseLabour = 0, baseMachine = 0;
        void add(const Figures& o)
        {
            bill += o.bill, fee += o.fee, profit += o.profit, provisional += o.provisional, item += o.item;
            labour += o.labour, machine += o.machine, main += o.main, base += o.base;
            baseLabour += o.baseLabour, baseMachine += o.baseMachine;
        }
    };
    const auto d = [&](int r, int c) { return decimalOf(g.text(r, c)); };
    std::map<int, std::map<int, QString>> out;
    Figures block, running;
    for (int r = C::FirstDataRow; r < g.rows(); ++r) {
        const Exact kind = d(r, C::RowKind);
        const bool title = kind == 7 * kMillion, marker = kind == 8 * kMillion;
        if (title || marker) {
            const Exact id = d(r, C::RecordId);
            if (marker && (id == -2 * kMillion || id == -5 * kMillion)) {
                const Figures& S = id == -2 * kMillion ? block : running;
                std::map<int, QString>& cells = out[r];
                cells[C::Quantity] = QString();
                cells[C::Amount] = cells[C::CompositeAmount] = shown(S.bill);
                if (measureSheet)
                    cells[C::CompositePrice] = shown(S.bill);
                cells[C::LabourAmount] = cells[C::CompositeLabour] = shown(S.labour);
                cells[C::MachineAmount] = cells[C::CompositeMachine] = shown(S.machine);
                cells[C::MaterialAmount] = shown(S.bill - S.labour - S.machine);
                cells[C::CompositeMaterial] = shown(S.item - S.labour - S.machine);
                cells[C::MainMaterialAmount] = shown(S.main);
                cells[C::BaseAmount] = shown(S.base);
                cells[C::BaseLabourAmount] = shown(S.baseLabour);
                cells[C::BaseMachineAmount] = shown(S.baseMachine);
                cells[C::BaseMaterialAmount] = shown(S.base - S.baseLabour - S.baseMachine);
                cells[C::FeeBase] = QString();
                cells[C::ManagementFee] = shown(S.fee);
                cells[C::Profit] = shown(S.profit);
                cells[C::ProvisionalPrice] = shown(S.provisional);
            }
            block = {};
            continue;
        }
        if (d(r, C::MeasureFlag) == 10 * kMillion)
            continue;
        Figures f;
        if (kind == 0) {
            f.bill = d(r, C::Amount);
            f.fee = productOf(g.text(r, C::Quantity), g.text(r, C::ManagementFee));
            f.profit = productOf(g.text(r, C::Quantity), g.text(r, C::Profit));
            f.provisional = d(r, C::ProvisionalPrice);
        } else if (d(r, C::Level) > 0) {
            f.item = d(r, C::Amount);
            f.labour = d(r, C::LabourAmount);
            f.machine = d(r, C::MachineAmount);
            f.main = d(r, C::MainMaterialAmount);
            f.base = d(r, C::BaseAmount);
            f.baseLabour = d(r, C::BaseLabourAmount);
            f.baseMachine = d(r, C::BaseMachineAmount);
        }
        block.add(f);
        running.add(f);
    }
    return out;
}

// Every subtotal and total row shows the exact sums of the rows; every title row shows no amounts.
void expectClosingRowsOfTheRows(const grid::GridModel& g, bool measureSheet = false)
{
    int differences = 0;
    for (const auto& [row, cells] : billClosingCells(g, measureSheet))
        for (const auto& [col, text] : cells)
            if (g.text(row, col) != text && ++differences < 10)
                ADD_FAILURE() << "row " << row << " col " << col << ": " << g.text(row, col).toStdString()
                              << ", the rows sum to " << text.toStdString();
    for (int r = C::FirstDataRow; r < g.rows(); ++r)
        if (g.text(r, C::RowKind) == QLatin1String("7"))
            for (int col : {C::Amount, C::CompositeAmount, C::LabourAmount, C::ProvisionalPrice, C::ManagementFee})
                if (!g.text(r, col).isEmpty() && ++differences < 10)
                    ADD_FAILURE() << "title row " << r << " col " << col << ": " << g.text(r, col).toStdString();
    EXPECT_EQ(differences, 0);
}

// A pseudo-random run of numbers, the same for the same seed.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : m_seed(seed) {}
    int operator()(int n)
    {
        m_seed = m_seed * 1664525u + 1013904223u;
        return int((m_seed >> 8) % std::uint32_t(std::max(n, 1)));
    }

private:
    std::uint32_t m_seed;
};

}  // namespace

// The closing rows kept by what changed, after a long random run of the changes a unit work goes
// through (figures typed, rows inserted, removed and set apart, rows made titles and markers, a
// figure typed over in a closing row, a batch of changes, the sheet replaced), show after every
// update the exact sums of the rows as they stand, and the same cells as a reading of every row.
TEST_F(SheetRecalcFixture, ClosingRowsKeptAfterRandomEditsAreTheExactSumsOfTheRows)
{
    benchgen::fillPricedSheet(sheet, 70, benchgen::kNormsPerBill);
    OddAmounts money(4242, 2);
    const int n = sheet.rows();
    ASSERT_GT(n, 500);
    for (int r = 1; r < n; ++r)
        for (int c : {C::Amount, C::LabourAmount, C::MachineAmount, C::MainMaterialAmount, C::BaseAmount,
                      C::BaseLabourAmount, C::BaseMachineAmount, C::ManagementFee, C::Profit})
            sheet.setText(r, c, money());
    // A subtotal in the middle, one closing the sheet and the total below.
    const int middle = rowOfKind(n / 2, "7");
    sheet.setText(middle, C::RowKind, rowKindText(SheetRowKind::Subtotal));
    sheet.setText(middle, C::RecordId, QString::number(static_cast<int>(RowMarker::Subtotal)));
    rows.add(0, {{C::Name, SubtotalName}, {C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-2")}});
    rows.add(0, {{C::Name, TotalName}, {C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-5")}});
    recalc->TotalXJ(2);
    {
        SCOPED_TRACE("first reading");
        expectClosingRowsOfTheRows(sheet);
    }

    grid::GridModel reference;
    pricing::SheetRecalc whole(
        *pricing, [&](int) -> grid::GridModel& { return reference; },
        [this]() -> editor::SheetContext& { return context; });
    Dice dice(20240301);
    const auto anyRow = [&] { return 1 + dice(sheet.rows() - 1); };
    // The first row of the kind at or below a row, else the last row.
    const auto ofKind = [&](int from, const char* kind) {
        for (int r = from; r < sheet.rows(); ++r)
            if (sheet.text(r, C::RowKind) == QLatin1String(kind))
                return r;
        return sheet.rows() - 1;
    };
    const auto quantity = [&] { return QString::number(0.25 * (1 + dice(400)), 'f', 2); };
    const char* const names[] = {"a figure",       "a bill quantity", "rows inserted",       "rows removed",
                                 "a row set apart", "a row's kind",    "a closing figure",    "a batch",
                                 "the sheet replaced", "a row's level", "a norm row entered and priced"};
    for (int step = 0; step < 250; ++step) {
        const int what = dice(11);
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << names[what]);
        switch (what) {
        case 0: {
            static const int cols[] = {C::Amount,     C::LabourAmount,     C::MachineAmount,     C::MainMaterialAmount,
                                       C::BaseAmount, C::BaseLabourAmount, C::BaseMachineAmount, C::ManagementFee,
                                       C::Profit,     C::ProvisionalPrice};
            sheet.setText(anyRow(), cols[dice(10)], money());
            break;
        }
        case 1: sheet.setText(ofKind(anyRow(), "0"), C::Quantity, quantity()); break;
        case 2: {
            const int r = anyRow(), count = 1 + dice(3);
            sheet.insertRows(r, count);
            for (int i = r; i < r + count; ++i)
                rows.set(i, 1, {{C::RowKind, QStringLiteral("1")}, {C::Amount, money()}, {C::LabourAmount, money()},
                                {C::BaseAmount, money()}});
            break;
        }
        case 3:
            if (sheet.rows() > 50)
                sheet.removeRows(anyRow(), std::min(1 + dice(2), sheet.rows() - 2));
            break;
        case 4: sheet.setText(anyRow(), C::MeasureFlag, dice(2) ? QStringLiteral("10") : QString()); break;
        case 5: {
            static const char* const kinds[] = {"1", "0", "7", "5"};
            const int r = anyRow();
            sheet.setText(r, C::RowKind, QString::fromLatin1(kinds[dice(4)]));
            if (dice(5) == 0) {
                sheet.setText(r, C::RowKind, QStringLiteral("8"));
                sheet.setText(r, C::RecordId, dice(2) ? QStringLiteral("-2") : QStringLiteral("-5"));
            }
            break;
        }
        case 6: {
            int r = sheet.rows() - 1;
            while (r > 1 && sheet.text(r, C::RowKind) != QLatin1String("8"))
                --r;
            if (dice(2))
                r = ofKind(anyRow(), "8");
            sheet.setText(r, dice(2) ? C::Amount : C::LabourAmount, QStringLiteral("1.23"));
            break;
        }
        case 7: {
            grid::GridModel::BatchUpdate batch(sheet);
            for (int i = 0; i < 5; ++i)
                sheet.setText(anyRow(), C::Amount, money());
            if (dice(2))
                recalc->TotalXJ(2);  // inside the batch as well
            sheet.insertRows(anyRow());
            break;
        }
        case 8: {
            grid::GridModel copy = sheet;
            copy.setText(anyRow(), C::LabourAmount, money());
            sheet = copy;
            break;
        }
        case 9: sheet.setText(anyRow(), C::Level, dice(2) ? QStringLiteral("0") : QStringLiteral("2")); break;
        case 10: {
            // Entry under a bill: a row inserted, written, its quantity typed and the row priced.
            const int bill = ofKind(anyRow(), "0");
            sheet.insertRows(bill + 1);
            rows.set(bill + 1, 1, {{C::RowKind, QStringLiteral("1")}, {C::Code, QStringLiteral("1-1-1")},
                                   {C::UnitPrice, QStringLiteral("12.34")}, {C::LabourPrice, QStringLiteral("5.67")}});
            sheet.setText(bill + 1, C::Quantity, quantity());
            pricing->TotalCurrentPrice(sheet, bill + 1);
            break;
        }
        default: break;
        }
        // Now and then several changes before the update.
        if (dice(4) == 0)
            continue;
        recalc->TotalXJ(2);
        expectClosingRowsOfTheRows(sheet);
        if (step % 20 == 0) {
            reference = sheet;
            {
                grid::GridModel::BatchUpdate batch(reference);
                whole.TotalXJ(2);
            }
            expectSameCells(sheet, reference);
        }
        if (HasFailure())
            break;
    }
}

// A typed row costs the rows it changed, however long the sheet: after the first update, a row
// inserted under a bill, written and priced (which writes its bill item's rows) has those rows
// read and no other, on a short sheet and on a long one alike.
TEST_F(SheetRecalcFixture, ARowEnteredCostsTheRowsItChangedWhateverTheLengthOfTheSheet)
{
    writeTemplates();
    ui::RecordingResponder boxes;
    for (const int bills : {20, 400}) {
        SCOPED_TRACE(bills);
        benchgen::fillPricedSheet(sheet, bills, benchgen::kNormsPerBill);
        rows.add(0, {{C::Name, SubtotalName}, {C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-2")}});
        rows.add(0, {{C::Name, TotalName}, {C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-5")}});
        recalc->TotalPrice(2);
        recalc->TotalXJ(2);
        for (int k = 0; k < 3; ++k) {
            const int bill = rowOfKind(sheet.rows() / 2 + 10 * k, "0");
            sheet.insertRows(bill + 1);
            rows.set(bill + 1, 1, {{C::RowKind, QStringLiteral("1")}, {C::Code, QStringLiteral("1-1-1")},
                                   {C::UnitPrice, QStringLiteral("12.34")}, {C::LabourPrice, QStringLiteral("5.67")},
                                   {C::Quantity, QStringLiteral("2")}});
            pricing->TotalCurrentPrice(sheet, bill + 1);
            recalc->TotalXJ(2);
            // The bill item and its rows, which the pricing wrote.
            EXPECT_LE(recalc->closingRowsRead(2), size_t(sheet.groupEnd(bill) - bill + 1));
            expectClosingRowsOfTheRows(sheet);
        }
    }
}

// The closing rows hear every change of their sheet: the owner is told once after the first one,
// and bringing the sheets up to date shows every road's change (here a norm row's amounts written
// and a row removed, with no one asking for the closing rows).
TEST_F(SheetRecalcFixture, EveryChangeOfTheSheetIsHeardAndTheClosingRowsFollowIt)
{
    rows.bill(QStringLiteral("010101001001"), 2, {{C::Amount, QStringLiteral("100.00")}});
    const int norm = rows.norm(1, 10, 0, 0);
    rows.norm(1, 20, 0, 0);
    const int subtotal =
        rows.add(0, {{C::Name, SubtotalName}, {C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-2")}});
    int told = 0;
    recalc->setClosingRowsChanged([&] { ++told; });
    recalc->TotalPrice(2);
    recalc->SettleClosingRows();
    const QString labour = sheet.text(subtotal, C::LabourAmount);
    told = 0;
    EXPECT_FALSE(recalc->closingRowsPending(2));

    sheet.setText(norm, C::LabourAmount, QStringLiteral("55.50"));
    sheet.setText(norm, C::Amount, QStringLiteral("55.50"));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(recalc->closingRowsPending(2));
    EXPECT_FALSE(recalc->closingRowsPending(3));
    recalc->SettleClosingRows();
    EXPECT_FALSE(recalc->closingRowsPending(2));
    expectClosingRowsOfTheRows(sheet);
    EXPECT_NE(sheet.text(subtotal, C::LabourAmount), labour);

    sheet.removeRows(norm);
    EXPECT_EQ(told, 2);
    recalc->SettleClosingRows();
    expectClosingRowsOfTheRows(sheet);
    // Bringing them up to date is not itself a change.
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(recalc->closingRowsPending(2));
}

// Norm mode: the closing rows kept by what changed (the explanation rows of a block that changed
// priced from its rows again) are those of a reading of every row, after random changes.
TEST_F(SheetRecalcFixture, NormModeClosingRowsKeptAfterRandomEditsAreThoseOfAReadingOfEveryRow)
{
    facts.pricingMode = 1;
    for (int i = 0; i < 6; ++i) {
        mixedSheet(rows);
        rows.add(1, {{C::Name, SubtotalName}, {C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-2")}});
    }
    rows.add(1, {{C::Name, TotalName}, {C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-5")}});
    ui::RecordingResponder boxes;
    recalc->TotalPrice(2);
    recalc->TotalXJ(2);
    grid::GridModel reference;
    pricing::SheetRecalc whole(
        *pricing, [&](int) -> grid::GridModel& { return reference; },
        [this]() -> editor::SheetContext& { return context; });
    OddAmounts money(99, 2);
    Dice dice(7);
    for (int step = 0; step < 80; ++step) {
        SCOPED_TRACE(step);
        const int r = 1 + dice(sheet.rows() - 1);
        switch (dice(4)) {
        case 0: sheet.setText(r, dice(2) ? C::Amount : C::LabourAmount, money()); break;
        case 1:
            sheet.insertRows(r);
            rows.set(r, 1, {{C::RowKind, QStringLiteral("1")}, {C::Amount, money()}, {C::FeeBase, money()}});
            break;
        case 2: sheet.removeRows(r); break;
        case 3:
            sheet.setText(r, C::Quantity, QStringLiteral("2.5"));
            pricing->TotalCurrentPrice(sheet, r);
            break;
        }
        recalc->TotalXJ(2);
        reference = sheet;
        {
            grid::GridModel::BatchUpdate batch(reference);
            whole.TotalXJ(2);
        }
        expectSameCells(sheet, reference);
        if (HasFailure())
            break;
    }
}

// The sheet totals kept between two takings, after every kind of change a unit work goes through,
// are those a reading of every row takes, to the last bit: the sub-item sheet of the large
// benchmark unit work with amounts that show the order of the additions, and the measure sheet.
TEST_F(SheetRecalcFixture, KeptSheetTotalsAfterEditsAreThoseOfAReadingOfEveryRow)
{
    writeTemplates();
    facts.dwKind = 2;
    benchgen::fillPricedSheet(sheet, 320, benchgen::kNormsPerBill);
    OddAmounts money(777, 3);
    const int n = sheet.rows();
    ASSERT_GT(n, 2500);
    for (int r = 1; r < n - 2; ++r)
        for (int c : {C::Amount, C::CompositeAmount, C::LabourAmount, C::MachineAmount, C::BaseAmount,
                      C::BaseLabourAmount, C::BaseMachineAmount, C::ProvisionalPrice})
            sheet.setText(r, c, money());
    measureRows.bill(QStringLiteral("011701001001"), 2, {{C::ProvisionalPrice, QStringLiteral("3.3")}});
    measureRows.norm(1, 5.55, 1, 0, 4.44);
    measureRows.bill(QStringLiteral("011702001001"), 1, {{C::MeasureFlag, QStringLiteral("10")}});
    measureRows.norm(1, 7.77, 0, 0, 1.01);
    measureRows.add(0, {{C::Name, TotalName}, {C::RowKind, QStringLiteral("8")}, {C::RecordId, QStringLiteral("-5")}});

    struct Taken {
        pricing::SheetTotals totals;
        pricing::SpecialtyTotals specialty;
    };
    const auto taken = [&] { return Taken{pricing->sheetTotals(), pricing->specialtyTotals()}; };
    const auto sameTotals = [](const Taken& a, const Taken& b) {
        return std::memcmp(&a.totals, &b.totals, sizeof a.totals) == 0
               && std::memcmp(&a.specialty, &b.specialty, sizeof a.specialty) == 0;
    };
    // The kept totals, then those of a new recalculation of a copy of each sheet.
    const auto check = [&] {
        recalc->TotalSums(2);
        recalc->TotalSums(3);
        const Taken kept = taken();
        grid::GridModel items = sheet, measureCopy = measures;
        pricing::SheetRecalc fresh(
            *pricing, [&](int index) -> grid::GridModel& { return index == 3 ? measureCopy : items; },
            [this]() -> editor::SheetContext& { return context; });
        fresh.TotalSums(2);
        fresh.TotalSums(3);
        const Taken whole = taken();
        EXPECT_TRUE(sameTotals(kept, whole)) << "amount " << kept.totals.FBAmount << " vs " << whole.totals.FBAmount
                                           << ", bills " << kept.totals.FBBillAmount << " vs "
                                           << whole.totals.FBBillAmount;
        EXPECT_NE(whole.totals.FBAmount, 0);
    };
    {
        SCOPED_TRACE("first reading");
        check();
    }

    QString kept;  // a cell's text before an edit, for its undo
    int keptRow = 0;
    struct Edit {
        const char* what;
        std::function<void()> change;
    };
    const Edit edits[] = {
        {"a norm row's amounts in the middle", [&] {
             const int r = rowOfKind(n / 2 + 7, "1");
             sheet.setText(r, C::Amount, QStringLiteral("123456.78"));
             sheet.setText(r, C::BaseMachineAmount, QStringLiteral("-0.01"));
         }},
        {"a bill item's quantity and amount far up, a norm row far down", [&] {
             keptRow = rowOfKind(40, "0");
             kept = sheet.text(keptRow, C::CompositeAmount);
             sheet.setText(keptRow, C::Quantity, QStringLiteral("3.333"));
             sheet.setText(keptRow, C::CompositeAmount, QStringLiteral("9876.54"));
             sheet.setText(rowOfKind(n - 60, "1"), C::LabourAmount, QStringLiteral("-17.01"));
         }},
        {"that bill amount undone", [&] { sheet.setText(keptRow, C::CompositeAmount, kept); }},
        {"nothing", [] {}},
        {"an edit undone before the totals are taken", [&] {
             const int r = rowOfKind(n / 3, "1");
             const QString old = sheet.text(r, C::Amount);
             sheet.setText(r, C::Amount, QStringLiteral("5"));
             sheet.setText(r, C::Amount, old);
         }},
        {"rows on both sides of a segment's end", [&] {
             for (int r = 120; r < 260; ++r)
                 sheet.setText(r, C::Amount, money());
         }},
        {"a norm row set apart", [&] {
             sheet.setText(rowOfKind(n / 3, "1"), C::MeasureFlag, QString::number(MeasureMark::ProvisionalSum));
         }},
        {"a bill item set apart", [&] {
             sheet.setText(rowOfKind(n / 4, "0"), C::MeasureFlag, QString::number(MeasureMark::ProvisionalSum));
         }},
        {"a bill code of another class, then its amounts", [&] {
             keptRow = rowOfKind(n / 5, "0");
             kept = sheet.text(keptRow, C::Code);
             sheet.setText(keptRow, C::Code, QStringLiteral("050201001001"));
         }},
        {"the amounts under it", [&] {
             for (int r = keptRow + 1; r < keptRow + 5; ++r)
                 sheet.setText(r, C::Amount, money());
         }},
        {"the bill code undone", [&] { sheet.setText(keptRow, C::Code, kept); }},
        {"a norm row turned after-tax, then its amount", [&] {
             keptRow = rowOfKind(n / 2 + 40, "1");
             sheet.setText(keptRow, C::RowKind, rowKindText(SheetRowKind::SupplementaryAfterTax));
         }},
        {"the after-tax amount", [&] { sheet.setText(keptRow, C::Amount, QStringLiteral("31.415")); }},
        {"rows inserted with amounts", [&] {
             const int r = rowOfKind(n / 6, "1");
             sheet.insertRows(r, 2);
             for (int i = r; i < r + 2; ++i) {
                 sheet.setText(i, C::RowKind, QStringLiteral("1"));
                 sheet.setText(i, C::Amount, money());
                 sheet.setText(i, C::LabourAmount, money());
             }
         }},
        {"rows removed", [&] { sheet.removeRows(rowOfKind(n / 2, "0"), 5); }},
        {"a batch of edits, the totals taken inside it and after it", [&] {
             {
                 grid::GridModel::BatchUpdate batch(sheet);
                 for (int r = rowOfKind(n / 3, "1"); r < n / 3 + 30; ++r)
                     sheet.setText(r, C::BaseAmount, money());
                 recalc->TotalSums(2);
                 sheet.setText(rowOfKind(n / 2, "1"), C::Amount, QStringLiteral("-3.5"));
                 recalc->TotalSums(2);
             }
         }},
        {"the sheet restored from a snapshot", [&] {
             grid::GridModel snapshot = sheet;
             sheet.setText(rowOfKind(n / 2, "1"), C::Amount, QStringLiteral("77"));
             recalc->TotalSums(2);
             sheet = snapshot;
         }},
        {"the unit work's specialty", [&] { facts.dwKind = 3; }},
        {"a measure norm's labour and a measure bill's amount", [&] {
             measures.setText(2, C::LabourAmount, QStringLiteral("8.125"));
             measures.setText(1, C::CompositeAmount, QStringLiteral("13.7"));
         }},
        {"every amount column of a bill's norms", [&] {
             const int bill = rowOfKind(n / 2 + 100, "0");
             for (int r = bill + 1; r < bill + 8; ++r)
                 for (int c : {C::Amount, C::LabourAmount, C::MachineAmount, C::BaseAmount, C::BaseLabourAmount,
                               C::BaseMachineAmount})
                     sheet.setText(r, c, money());
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        e.change();
        check();
    }
}

// ---- rows priced one by one down a sheet: the branch tops kept from row to row ------------------

// The kept branch tops answer what the walk up from every row answers, on random outlines asked
// down the sheet, with jumps back up, another grid in between and the outline changed as entry
// and the row commands change it (rows inserted, removed and moved, nodes and levels set).
TEST(BranchTops, KeptTopsAreThoseOfTheWalkFromEveryRow)
{
    std::uint32_t seed = 777;
    const auto next = [&](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % n);
    };
    const auto randomRow = [&](grid::GridModel& g, int r) {
        // Level-0 nodes rare or absent, as in norm mode; rows without a node now and then.
        const bool node = next(8) != 0;
        g.setNode(r, node);
        g.setOutlineLevel(r, next(40) == 0 ? 0 : 1 + next(3));
    };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        grid::GridModel a, b;
        for (grid::GridModel* g : {&a, &b}) {
            g->setCols(2);
            g->setRows(1 + 150 + next(100));
            for (int r = 1; r < g->rows(); ++r)
                randomRow(*g, r);
        }
        pricing::BranchTops tops;
        int asked = 0;
        for (int step = 0; step < 900; ++step) {
            grid::GridModel& g = next(25) == 0 ? b : a;
            const int what = next(100);
            if (what < 3) {
                g.insertRows(1 + next(g.rows() - 1), 1 + next(3));
                for (int r = 1; r < g.rows(); ++r)
                    if (g.text(r, 0).isEmpty() && !g.isNode(r))
                        randomRow(g, r);
            } else if (what < 5 && g.rows() > 20) {
                g.removeRows(1 + next(g.rows() - 10), 1 + next(3));
            } else if (what < 6) {
                g.moveRow(1 + next(g.rows() - 1), 1 + next(g.rows() - 1));
            } else if (what < 9) {
                randomRow(g, 1 + next(g.rows() - 1));
            }
            // Mostly the next rows down, now and then a jump back up or beyond the sheet.
            if (next(30) == 0)
                asked = next(g.rows() + 2) - 1;
            else
                asked = std::min(std::max(asked, 0) + next(4), g.rows() - 1);
            ASSERT_EQ(tops.find(g, asked), pricing::branchTop(g, asked)) << "row " << asked << " step " << step;
        }
    }
}

// Pricing a generated unit work row by row leaves, to the last digit, the cells that pricing each
// row with a walk up from that row leaves (a new pricing object per row keeps nothing): bill mode
// on both fee methods, norm mode (no level-0 node at all) and a sheet with level-0 nodes in its
// lower half only, with a row inserted and one removed between two rows priced.
TEST_F(SheetRecalcFixture, GeneratedUnitWorkPricedRowByRowIsPricedAsWalkingUpFromEveryRow)
{
    writeTemplates();
    grid::GridModel generated;
    benchgen::fillPricedSheet(generated, 20, benchgen::kNormsPerBill);
    // Percentage rows read a norm database; here they are plain norms.
    for (int r = 1; r < generated.rows(); ++r)
        if (generated.text(r, C::Unit) == QLatin1String("%"))
            generated.setText(r, C::Unit, QStringLiteral("10m3"));
    // Norm mode: titles instead of bill items, everything one level down.
    const auto normSheet = [&](int fromRow) {
        grid::GridModel g = generated;
        for (int r = fromRow; r < g.rows(); ++r) {
            if (!g.isNode(r) || g.outlineLevel(r) != 0)
                continue;
            g.setOutlineLevel(r, SheetLevel::BaseNormMode);
            if (g.text(r, C::RowKind) == QLatin1String("0"))
                g.setText(r, C::RowKind, rowKindText(SheetRowKind::Title));
        }
        return g;
    };
    struct Case {
        const char* what;
        int mode;
        long rowLevel;
        grid::GridModel sheet;
    };
    Case cases[] = {
        {"bill-level method", 2, 0, generated},
        {"row-level method", 2, 1, generated},
        {"norm mode", 1, 0, normSheet(1)},
        {"level-0 nodes in the lower half only", 1, 0, normSheet(generated.rows() / 2)},
    };
    ui::RecordingResponder boxes;
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        facts.pricingMode = c.mode;
        settings(c.rowLevel);
        ASSERT_GT(c.sheet.rows(), 150);
        const int insertAt = c.sheet.rows() / 3, removeAt = 2 * c.sheet.rows() / 3;
        const int normRow = [&] {
            int r = insertAt;
            while (c.sheet.text(r, C::RowKind) != QLatin1String("1"))
                ++r;
            return r;
        }();
        const auto change = [&](grid::GridModel& g, int priced) {
            if (priced == insertAt) {
                g.insertRows(insertAt + 1);
                for (int col = 0; col < g.cols(); ++col)
                    g.setText(insertAt + 1, col, g.text(normRow + 1, col));
                g.setNode(insertAt + 1, true);
                g.setOutlineLevel(insertAt + 1, SheetLevel::Norm);
            } else if (priced == removeAt) {
                g.removeRows(removeAt + 1);
            }
        };
        grid::GridModel kept = c.sheet, walked = c.sheet;
        // Twice: in one recalculation, as a whole-sheet pass holds it, and each row on its own.
        for (int pass = 0; pass < 2; ++pass) {
            std::optional<pricing::SheetPricing::Recalculation> once;
            if (pass == 0)
                once.emplace(*pricing);
            for (int r = 1; r < kept.rows(); ++r) {
                pricing->TotalCurrentPrice(kept, r);
                pricing::SheetPricing fresh([this] { return facts; });
                fresh.setSettings(pricing->settings());
                fresh.TotalCurrentPrice(walked, r);
                if (pass == 0) {
                    change(kept, r);
                    change(walked, r);
                }
            }
        }
        expectSameCells(kept, walked);
        // The pricing did reach the bill items: their composite prices are there.
        if (c.mode == 2)
            EXPECT_FALSE(kept.text(2, C::UnitPrice).isEmpty());
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

/*
 * Checks how a unit work's settings are chosen, stored and shown. Most of them live as column data
 * on the sub-item grid, so a test writes a value there, calls the page method that reads it, and
 * compares the returned display with the numbers kept on the pages object. NewUnitWork runs before
 * any grid is touched, because it lays out the grids the values are attached to. The remaining
 * tests cover loading a fee sheet from page files, moving rows between systems and building
 * columns from layout records.
 */
#include "EditorTestSupport.h"

using namespace edtest;

namespace {

class SheetSettingsTest : public EditorFixture {
protected:
    grid::GridModel& sheet() { return pages->vsfEdit(EditorGrid::SubItems); }
    // One named row is enough to make a missing edition read as 2003 instead of 2013.
    void giveSheetAnItem() { sheet().setText(1, SheetColumns::Name, QStringLiteral("平整场地")); }
};

struct BudgetCase {
    qint32 mode;
    QVariant stored;  // column data 48
    int selected;
    QString caption;
};

TEST_F(SheetSettingsTest, TheBudgetKindComboShowsTheModesEntriesAndTheStoredKind)
{
    // Stored kinds count from 1 and combo entries from 0, so a stored 3 selects entry 2. A missing
    // or out-of-range kind falls back by mode: to entry 0 for norm pricing, where 4 is already
    // past the three entries, and to entry 2 for bill pricing, as with 7. The text "4" is read as
    // a number.
    const BudgetCase cases[] = {
        {kNormPricing, QVariant(), 0, QStringLiteral("预算")},
        {kNormPricing, 2, 1, QStringLiteral("结算")},
        {kNormPricing, 3, 2, QStringLiteral("决算")},
        {kNormPricing, 4, 0, QStringLiteral("预算")},
        {kBillPricing, QVariant(), 2, QStringLiteral("投标")},
        {kBillPricing, 1, 0, QStringLiteral("招标清单")},
        {kBillPricing, 2, 1, QStringLiteral("控制价")},
        {kBillPricing, QStringLiteral("4"), 3, QStringLiteral("结算")},
        {kBillPricing, 7, 2, QStringLiteral("投标")},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + " stored " + c.stored.toString().toStdString());
        prepareSlot(c.mode);
        pages->NewUnitWork();
        sheet().setColData(FBSettings::BudgetKindCol, c.stored);
        const BudgetKindChoices combo = pages->LoadYSKind();
        ASSERT_EQ(combo.entries.size(), c.mode == kNormPricing ? 3 : 4);
        for (int i = 0; i < combo.entries.size(); ++i)
            EXPECT_EQ(combo.entries[i].second, i + 1);
        EXPECT_EQ(combo.selected, c.selected);
        EXPECT_EQ(combo.entries[combo.selected].first, c.caption);
        // The fallback is kept here too: a stored 7 under bill pricing leaves mlYSKind at 3.
        EXPECT_EQ(pages->mlYSKind, c.selected + 1);
    }
}

TEST_F(SheetSettingsTest, ANewBillSheetStartsOnThe2013Edition)
{
    pages->NewUnitWork();
    const SheetSettingsDisplay view = pages->LoadJJKind();
    EXPECT_EQ(view.billSpecCaption, QStringLiteral("国标13规范"));
    EXPECT_EQ(view.billSpec, static_cast<int>(BillSpec::Spec2013));
    EXPECT_EQ(pages->billSpec(), 2);
    // The default edition is also stored on the column, so it no longer depends on the sheet being
    // empty.
    EXPECT_EQ(sheet().colData(FBSettings::BillSpecCol).toInt(), 2);
    EXPECT_EQ(view.calculationCaption, QStringLiteral("反算"));
    EXPECT_FALSE(view.calculationForward);
    EXPECT_EQ(pages->mlCaleType, 0);
    EXPECT_EQ(view.lockCaption, QStringLiteral("锁定清单"));
    EXPECT_FALSE(view.secondMeasureVariant);
}

TEST_F(SheetSettingsTest, ASheetWithRowsAndNoEditionIsThe2003Edition)
{
    pages->NewUnitWork();
    giveSheetAnItem();
    const SheetSettingsDisplay view = pages->LoadJJKind();
    EXPECT_EQ(view.billSpecCaption, QStringLiteral("03规范"));
    EXPECT_EQ(pages->billSpec(), 0);
    // Reading the missing edition as 0 stores nothing on the column.
    EXPECT_FALSE(sheet().colData(FBSettings::BillSpecCol).isValid());
}

TEST_F(SheetSettingsTest, StoredSettingsAreShownAsTheyAre)
{
    pages->NewUnitWork();
    giveSheetAnItem();
    sheet().setColData(FBSettings::BillSpecCol, 1);
    sheet().setColData(FBSettings::CalculationTypeCol, 1);
    sheet().setColData(FBSettings::BillLockCol, 1);
    // This variant is kept on the measures grid, unlike the three settings above.
    pages->vsfEdit(EditorGrid::Measures).setColData(FBSettings::MeasureListVariantCol, 1);
    const SheetSettingsDisplay view = pages->LoadJJKind();
    EXPECT_EQ(view.billSpecCaption, QStringLiteral("山东08规范"));
    EXPECT_EQ(pages->billSpec(), 1);
    EXPECT_EQ(view.calculationCaption, QStringLiteral("正算"));
    EXPECT_EQ(pages->mlCaleType, 1);
    EXPECT_TRUE(view.billLocked);
    EXPECT_EQ(view.lockCaption, QStringLiteral("解除锁定"));
    EXPECT_TRUE(view.secondMeasureVariant);
}

TEST_F(SheetSettingsTest, OnlyAChangeIntoOrOutOfSettlementReloadsTheOtherItemsFrom2008On)
{
    struct Case {
        long edition;
        long from;
        std::optional<long> to;
        bool reload;
    };
    // A reload needs an edition of at least 1 and exactly one of the two kinds equal to 4. So 3 to
    // 4 reloads under edition 2 but not under 0, and 4 to 4 does not reload. A missing choice
    // counts as kind 1, so leaving 4 that way reloads.
    const Case cases[] = {
        {2, 3, 4, true}, {2, 4, 1, true}, {1, 4, 3, true}, {2, 1, 2, false},
        {2, 4, 4, false}, {0, 3, 4, false}, {2, 4, std::nullopt, true},
    };
    pages->NewUnitWork();
    for (const Case& c : cases) {
        // The cases share one pages object, so the edition and the starting kind are set anew each
        // time.
        pages->setBillSpec(c.edition);
        sheet().setColData(FBSettings::BudgetKindCol, static_cast<int>(c.from));
        EXPECT_EQ(pages->ChooseBudgetKind(c.to), c.reload) << c.edition << " " << c.from;
        EXPECT_EQ(pages->mlYSKind, c.to.value_or(1));
        EXPECT_EQ(sheet().colData(FBSettings::BudgetKindCol).toInt(), c.to.value_or(1));
    }
}

TEST_F(SheetSettingsTest, PickingAFeeSheetLoadsItsPageOrAsksForTheTemplate)
{
    pages->NewUnitWork();
    // The test has saved no fee total page yet, and the choice goes no further than the index.
    EXPECT_EQ(pages->ChooseFeeSheet(2), FeeSheetChoice::IndexOnly);
    EXPECT_EQ(pages->mlFYIndex, 2);

    grid::GridModel total;
    total.setRows(4);
    total.setCols(3);
    // Row 2 describes fee sheet 2; its 1 and 12 come back below as mlDEValue and mlQFCode.
    total.setText(2, TotalFYColumns::System, QStringLiteral("1"));
    total.setText(2, TotalFYColumns::FeeClass, QStringLiteral("12"));
    ASSERT_TRUE(grid::GridFile::save(total, page(UnitWorkFiles::TotalFY)));
    // Seven rows make the cut back to a single row visible.
    pages->vsfEdit(EditorGrid::Fees).setRows(7);
    EXPECT_EQ(pages->ChooseFeeSheet(2), FeeSheetChoice::FillFromTemplate);
    EXPECT_EQ(pages->mlDEValue, 1);
    EXPECT_EQ(pages->mlQFCode, 12);
    EXPECT_EQ(pages->vsfEdit(EditorGrid::Fees).rows(), 1);

    // This is a copy, so filling it leaves the grid in pages alone, and the later equality shows
    // that the page file was loaded.
    grid::GridModel fees = pages->vsfEdit(EditorGrid::Fees);
    fees.setRows(3);
    fees.setText(1, FeeColumns::Name, QStringLiteral("直接工程费"));
    ASSERT_TRUE(grid::GridFile::save(fees, page(QStringLiteral("FY2"))));
    EXPECT_EQ(pages->ChooseFeeSheet(2), FeeSheetChoice::RefreshFY);
    EXPECT_TRUE(pages->vsfEdit(EditorGrid::Fees) == fees);

    // A page file that is present but unreadable stops the choice, whereas an absent one asks for
    // the template.
    edtest::writeFile(page(QStringLiteral("FY2")), "damaged");
    EXPECT_EQ(pages->ChooseFeeSheet(2), FeeSheetChoice::Stopped);
}

TEST_F(SheetSettingsTest, MovingRowsOntoTheMainSystemSwapsOnlySystemsOneAndThree)
{
    struct Case {
        qint32 mainSystem;
        QStringList expected;
    };
    const QStringList start{QStringLiteral("1"), QStringLiteral("3"), QString(), QStringLiteral("5"), QStringLiteral("3")};
    const Case cases[] = {
        {1, {QStringLiteral("1"), QStringLiteral("1"), QString(), QStringLiteral("5"), QStringLiteral("1")}},
        {3, {QStringLiteral("3"), QStringLiteral("3"), QString(), QStringLiteral("5"), QStringLiteral("3")}},
        {2, start},
    };
    pages->NewUnitWork();
    for (const Case& c : cases) {
        slot.InfoCode[InfoRows::NormSystem] = c.mainSystem;
        // ChangeRowSystem edits the rows in place, so the starting values are written back for
        // each case. Row 0 is left out.
        for (int i = 0; i < start.size(); ++i) {
            sheet().setText(i + 1, SheetColumns::RowSystem, start[i]);
            pages->vsfEdit(EditorGrid::Measures).setText(i + 1, SheetColumns::RowSystem, start[i]);
        }
        pages->ChangeRowSystem();
        for (int i = 0; i < start.size(); ++i) {
            EXPECT_EQ(sheet().text(i + 1, SheetColumns::RowSystem), c.expected[i]) << c.mainSystem << " row " << i + 1;
            // The measures grid holds the same values and must keep them, even where the sub-item
            // rows change.
            EXPECT_EQ(pages->vsfEdit(EditorGrid::Measures).text(i + 1, SheetColumns::RowSystem), start[i]);
        }
    }
}

TEST_F(SheetSettingsTest, ALayoutKeyWithoutRecordsLeavesOneHiddenColumn)
{
    // The records have to go before NewUnitWork, which builds the columns from them.
    mainConn.execute(QStringLiteral("DELETE FROM TableHead WHERE key='CJ'"));
    pages->NewUnitWork();
    const grid::GridModel& materials = pages->vsfEdit(EditorGrid::Materials);
    EXPECT_EQ(materials.cols(), 1);
    EXPECT_EQ(materials.colWidth(0), 0);
    // The other grids are laid out all the same.
    EXPECT_EQ(pages->vsfEdit(EditorGrid::Fees).cols(), kFeeColumns + 1);
}

TEST_F(SheetSettingsTest, LayoutRecordsGiveCaptionWidthAndAlignmentInCodeOrder)
{
    pages->NewUnitWork();
    const grid::GridModel& fees = pages->vsfEdit(EditorGrid::Fees);
    for (int col = 0; col < kFeeColumns; ++col) {
        // Column 0 comes from code 1, which gives it caption number 0, width 601 and alignment 1.
        // Alignments start again from 0 at every tenth code.
        EXPECT_EQ(fees.text(0, col), QStringLiteral("FY列%1").arg(col));
        EXPECT_EQ(fees.colWidth(col), 600 + col + 1);
        EXPECT_EQ(static_cast<int>(fees.colAlignment(col)), (col + 1) % 10);
        EXPECT_EQ(fees.fixedAlignment(col), grid::Alignment::CenterCenter);
    }
    // The grid has one column more than there are records, and it stays at width 0.
    EXPECT_EQ(fees.colWidth(kFeeColumns), 0);
}

}  // namespace

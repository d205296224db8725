#include "EntryFixtures.h"
#include "EntryTestSupport.h"

#include "editor/entry/BulkItems.h"

using namespace entrytest;

namespace {

// The over-height norm system (code 3) with one increase item; the main system's explanation
// items come from kExplanationSystem at position 5.
const QString kOverheightSystem = QStringLiteral(R"SQL(
INSERT INTO D_DM (ID, DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, HSCode, JS) VALUES
 (1, '20-1-1', '建筑物超高人工、机械增加', '100m2', 20, 1, 1, 0, 0),
 (2, '3-5-6', '筛砂用工', '10m3', 3, 5, 6, 0, 0);
INSERT INTO D_DMDJSD (DMID, CoreCode, CorePrice, ManPrice, MatePrice, MachPrice) VALUES
 (1, 'JN', 300, 200, 0, 100), (2, 'JN', 50, 50, 0, 0);
)SQL");

class BulkItemsTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        if (IsSkipped())
            return;
        addSystem(3, 3, 1, kOverheightSystem);
        addSystem(5, 5, 1, kExplanationSystem);
        hook();
    }

    void hook()
    {
        core->hooks.TotalPrice = [this](int index) { calls.push_back({QStringLiteral("TotalPrice"), index}); };
        core->mlMainSystemXH = 5;
        core->mlMainSystemID = 5;
    }

    void normMode()
    {
        prepare(kNormPricing, UnitDisplay::BaseUnits);
        hook();
    }

    void putMainMaterial(int row)
    {
        grid::GridModel& g = sheet();
        g.setText(row, C::Code, QStringLiteral("主材-12"));
        g.setText(row, C::RowKind, QStringLiteral("5"));
        g.setText(row, C::Level, QStringLiteral("2"));
        g.setNode(row, true);
        g.setOutlineLevel(row, 2);
    }

    void putMarker(int row, RowMarker marker, SheetRowKind kind, int level)
    {
        grid::GridModel& g = sheet();
        g.setText(row, C::Name, QStringLiteral("标记行"));
        g.setText(row, C::RecordId, QString::number(static_cast<int>(marker)));
        g.setText(row, C::RowKind, rowKindText(kind));
        g.setText(row, C::Level, QString::number(level));
        g.setNode(row, true);
        g.setOutlineLevel(row, level);
    }

    // Bills A (a norm with a main material), B (no items) and C (one norm).
    void layOutBills()
    {
        putBill(1, QStringLiteral("010101001001"));
        putNorm(2, QStringLiteral("1-1"));
        putMainMaterial(3);
        putBill(4, QStringLiteral("010101001002"));
        putBill(5, QStringLiteral("010101001003"));
        putNorm(6, QStringLiteral("1-2"));
    }

    // The codes of rows 1..n, empty rows as "-".
    QStringList codes(int n)
    {
        QStringList list;
        for (int r = 1; r <= n; ++r) {
            const QString code = cell(r, C::Code);
            list << (code.isEmpty() ? (cell(r, C::Name).isEmpty() ? QStringLiteral("-") : QStringLiteral("#")) : code);
        }
        return list;
    }

    int called(const QString& name) const
    {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const HookCall& c) { return c.name == name; }));
    }
};

const QString A = QStringLiteral("010101001001");
const QString B = QStringLiteral("010101001002");
const QString Cc = QStringLiteral("010101001003");
const QString JX = QStringLiteral("20-1-1");
const QString MM = QStringLiteral("主材-12");

TEST_F(BulkItemsTest, BillModeScopesPutTheItemUnderEachBillAfterItsItems)
{
    const struct {
        long scope;
        int current;
        int selFrom, selTo;
        QStringList expected;
    } cases[] = {
        // Every bill item, bottom-up; B has no items and gets none.
        {1, 1, 1, 1, {A, "1-1", MM, JX, B, Cc, "1-2", JX, "-"}},
        // The current bill item.
        {0, 5, 5, 5, {A, "1-1", MM, B, Cc, "1-2", JX, "-"}},
        // The current bill item without items: nothing.
        {0, 4, 4, 4, {A, "1-1", MM, B, Cc, "1-2", "-"}},
        // A row holding an item is not overwritten: the item goes under its bill.
        {0, 2, 2, 2, {A, "1-1", MM, JX, B, Cc, "1-2", "-"}},
        // An empty row takes the item itself.
        {0, 8, 8, 8, {A, "1-1", MM, B, Cc, "1-2", "-", JX, "-"}},
        // The selected rows that are bill items.
        {2, 1, 1, 4, {A, "1-1", MM, JX, B, Cc, "1-2", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope * 100 + c.current);
        prepare(kBillPricing, UnitDisplay::BaseUnits);
        hook();
        layOutBills();
        sheet().setCurrentCell(c.current, C::Code);
        sheet().setSelection(c.selFrom, C::Code, c.selTo, C::Code);
        editor::PutJXDE(*core, c.scope, JX);
        EXPECT_EQ(codes(c.expected.size()), c.expected);
        EXPECT_EQ(called(QStringLiteral("TotalPrice")), 1);  // recalculated, also when nothing went in
    }
    // The inserted row is the norm of system 3 with quantity 1.
    prepare(kBillPricing, UnitDisplay::NormUnits);
    hook();
    layOutBills();
    sheet().setCurrentCell(5, C::Code);
    editor::PutJXDE(*core, 0, JX);
    EXPECT_EQ(cell(7, C::RowSystem), QStringLiteral("3"));
    EXPECT_EQ(cell(7, C::Quantity), QStringLiteral("1.00"));
    EXPECT_EQ(sheet().outlineLevel(7), 1);
}

TEST_F(BulkItemsTest, TheTitleScopeTakesTheBillsOfTheCurrentTitle)
{
    putMarker(1, RowMarker::Title, SheetRowKind::Title, 0);
    putBill(2, A);
    putNorm(3, QStringLiteral("1-1"));
    putMarker(4, RowMarker::Subtotal, SheetRowKind::Subtotal, 0);
    putMarker(5, RowMarker::Title, SheetRowKind::Title, 0);
    putBill(6, B);
    putNorm(7, QStringLiteral("1-2"));
    sheet().setCurrentCell(3, C::Code);
    editor::PutJXDE(*core, 3, JX);
    EXPECT_EQ(codes(9), (QStringList{"#", A, "1-1", JX, "#", "#", B, "1-2", "-"}));

    // In the last part, the scan runs to the sheet's end.
    sheet().setCurrentCell(8, C::Code);
    editor::PutJXDE(*core, 3, JX);
    EXPECT_EQ(codes(10), (QStringList{"#", A, "1-1", JX, "#", "#", B, "1-2", JX, "-"}));

    // Above the first title: a message and nothing else, not even a recalculation.
    prepare(kBillPricing, UnitDisplay::BaseUnits);
    hook();
    layOutBills();
    sheet().setCurrentCell(2, C::Code);
    ui::RecordingResponder boxes;
    editor::PutJXDE(*core, 3, JX);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("未找到标题行！")});
    EXPECT_EQ(codes(7), (QStringList{A, "1-1", MM, B, Cc, "1-2", "-"}));
    EXPECT_EQ(called(QStringLiteral("TotalPrice")), 0);
}

TEST_F(BulkItemsTest, NormModePutsTheItemAboveTheSubtotals)
{
    const struct {
        long scope;
        int current;
        QStringList expected;
    } cases[] = {
        {0, 3, {"1-1", "#", "1-2", JX, "#", "1-3", "#"}},
        {0, 7, {"1-1", "#", "1-2", "#", "1-3", "#", "-"}},  // below the last subtotal
        {1, 3, {"1-1", JX, "#", "1-2", JX, "#", "1-3", JX, "#"}},
        {2, 3, {"1-1", "#", "1-2", JX, "#", "1-3", JX, "#"}},
        {3, 3, {"1-1", "#", "1-2", "#", "1-3", "#"}},  // not offered in norm mode
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope * 100 + c.current);
        normMode();
        putNorm(1, QStringLiteral("1-1"));
        putMarker(2, RowMarker::Subtotal, SheetRowKind::Subtotal, 1);
        putNorm(3, QStringLiteral("1-2"));
        putMarker(4, RowMarker::Subtotal, SheetRowKind::Subtotal, 1);
        putNorm(5, QStringLiteral("1-3"));
        putMarker(6, RowMarker::Subtotal, SheetRowKind::Subtotal, 1);
        sheet().setCurrentCell(c.current, C::Code);
        editor::PutJXDE(*core, c.scope, JX);
        EXPECT_EQ(codes(c.expected.size()), c.expected);
        EXPECT_EQ(called(QStringLiteral("TotalPrice")), 0);
    }
}

TEST_F(BulkItemsTest, ExplanationItemsComeFromTheMainSystem)
{
    layOutBills();
    core->code.mlCurSystemXH = 3;  // the last entry's system: not where explanation items live
    sheet().setCurrentCell(1, C::Code);
    editor::PutSMXS(*core, 1, 2);
    EXPECT_EQ(codes(9), (QStringList{A, "1-1", MM, "说明-2", B, Cc, "1-2", "说明-2", "-"}));
    EXPECT_EQ(cell(4, C::Quantity), QStringLiteral("0.97"));  // the fifth system's "增加费" rule
    EXPECT_EQ(cell(4, C::RowKind), QStringLiteral("6"));
    EXPECT_EQ(called(QStringLiteral("TotalPrice")), 1);
}

TEST_F(BulkItemsTest, AFillThatFailsLeavesNoEmptyRow)
{
    layOutBills();
    sheet().setCurrentCell(1, C::Code);
    ui::RecordingResponder boxes;
    editor::PutJXDE(*core, 1, QStringLiteral("20-9-9"));  // not in the over-height system
    EXPECT_EQ(codes(7), (QStringList{A, "1-1", MM, B, Cc, "1-2", "-"}));
    editor::PutSMXS(*core, 1, 999);
    EXPECT_EQ(codes(7), (QStringList{A, "1-1", MM, B, Cc, "1-2", "-"}));
}

TEST_F(BulkItemsTest, ClearsRemoveEveryMatchingRow)
{
    layOutBills();
    sheet().setCurrentCell(1, C::Code);
    editor::PutJXDE(*core, 1, JX);
    // A second copy under A, with a main material of its own, and a bill row of the same code.
    sheet().setCurrentCell(1, C::Code);
    editor::PutJXDE(*core, 0, JX);
    sheet().insertRows(6);
    putMainMaterial(6);
    const int rows = sheet().rows();
    sheet().insertRows(rows);
    putBill(rows, JX);
    ASSERT_EQ(codes(11), (QStringList{A, "1-1", MM, JX, JX, MM, B, Cc, "1-2", JX, "-"}));
    calls.clear();
    editor::ClearJXDE(*core, JX);
    EXPECT_EQ(codes(7), (QStringList{A, "1-1", MM, B, Cc, "1-2", "-"}));
    EXPECT_EQ(cell(rows - 4, C::Code), JX);  // the bill row stays
    EXPECT_EQ(called(QStringLiteral("TotalPrice")), 1);
    calls.clear();
    editor::ClearJXDE(*core, JX);
    EXPECT_EQ(called(QStringLiteral("TotalPrice")), 0);  // nothing matched

    // Explanation rows, two adjacent and one in the sheet's last row.
    sheet().setCurrentCell(1, C::Code);
    editor::PutSMXS(*core, 0, 2);
    editor::PutSMXS(*core, 0, 2);
    const int last = sheet().rows() - 1;
    sheet().setCurrentCell(last, C::Code);
    core->code.mlCurSystemXH = 5;
    ASSERT_TRUE(core->FillOneZC(2, last, 1));
    calls.clear();
    editor::ClearSMXS(*core, QStringLiteral("说明-2"));
    EXPECT_EQ(codes(7), (QStringList{A, "1-1", MM, B, Cc, "1-2", "-"}));
    for (int r = 1; r < sheet().rows(); ++r)
        EXPECT_NE(cell(r, C::Code), QStringLiteral("说明-2")) << r;
    EXPECT_EQ(called(QStringLiteral("TotalPrice")), 1);
}

}  // namespace

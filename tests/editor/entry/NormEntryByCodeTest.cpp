#include "EntryFixtures.h"
#include "EntryTestSupport.h"
#include "editor/entry/BulkEntry.h"

using namespace entrytest;

namespace {

// Entering norms of the shipped sample (system 1) by code, as importers, dialogs and guides do.
class NormEntryByCodeTest : public EntryFixture {
protected:
    bool fill(const QString& code, double quantity = 0, long system = 1)
    {
        number = quantity;
        return core->FillDeInfo(code, system, number);
    }
    double number = 0;
};

TEST_F(NormEntryByCodeTest, ANormEnteredOnABillItemGoesAfterTheBillsItemsAndTheirRows)
{
    putBill(1, QStringLiteral("010101001001"), QStringLiteral("36"));
    putNorm(2, QStringLiteral("1-1-1"));
    putNorm(3, QStringLiteral("1-1-2"));
    putNorm(4, QStringLiteral("1-1-3"));
    putNorm(5, QStringLiteral("主材-1"), 2);  // a main material of the third norm
    putBill(6, QStringLiteral("010101002001"));
    const int rows = sheet().rows();
    select(1);
    ASSERT_TRUE(fill(QStringLiteral("1-1-4")));
    EXPECT_EQ(sheet().rows(), rows + 1);
    EXPECT_EQ(sheet().row(), 6);
    EXPECT_EQ(cell(5, C::Code), QStringLiteral("主材-1"));
    EXPECT_EQ(cell(6, C::Code), QStringLiteral("1-1-4"));
    EXPECT_EQ(cell(6, C::BaseQuantity), QStringLiteral("36.00"));  // the bill's quantity
    EXPECT_EQ(cell(7, C::Code), QStringLiteral("010101002001"));
    EXPECT_EQ(sheet().outlineParent(6), 1);

    // A bill item without items: right below it.
    select(7);
    ASSERT_TRUE(fill(QStringLiteral("1-1-1"), 2));
    EXPECT_EQ(sheet().row(), 8);
    EXPECT_EQ(cell(8, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(cell(8, C::BaseQuantity), QStringLiteral("2.00"));
    EXPECT_EQ(sheet().rows(), rows + 2);

    // A norm row is replaced in place, the rows under it stay.
    select(4);
    ASSERT_TRUE(fill(QStringLiteral("1-1-5")));
    EXPECT_EQ(sheet().rows(), rows + 2);
    EXPECT_EQ(cell(4, C::Code), QStringLiteral("1-1-5"));
    EXPECT_EQ(cell(5, C::Code), QStringLiteral("主材-1"));

    // A title row (level 0, no record) is filled in place.
    sheet().setText(10, C::RecordId, QStringLiteral("-1"));
    sheet().setText(10, C::Level, QStringLiteral("0"));
    select(10);
    ASSERT_TRUE(fill(QStringLiteral("1-1-1")));
    EXPECT_EQ(cell(10, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(sheet().rows(), rows + 2);
}

TEST_F(NormEntryByCodeTest, TheCellEditHandlerFollowsAFillOnTheQuantityColumnOfTheCurrentSheet)
{
    struct Case {
        int display;
        int gridIndex;
        int column;
    } cases[] = {
        {UnitDisplay::BaseUnits, EditorGrid::SubItems, C::BaseQuantity},
        {UnitDisplay::NormUnits, EditorGrid::SubItems, C::Quantity},
        {UnitDisplay::BaseUnits, EditorGrid::Measures, C::BaseQuantity},
    };
    for (const Case& c : cases) {
        gridIndex = c.gridIndex;
        prepare(kBillPricing, c.display);
        putBill(3, QStringLiteral("011701001001"));
        select(3);
        ASSERT_TRUE(fill(QStringLiteral("17-1-1")));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], (HookCall{QStringLiteral("vsfEdit_AfterEdit"), c.gridIndex, 4, c.column}));
        EXPECT_EQ(cell(4, C::Name), QStringLiteral("单排钢管外脚手架 高度≤6m[措]"));
        EXPECT_EQ(cell(4, C::UnitPrice), QStringLiteral("123.46"));
        EXPECT_EQ(cell(4, C::BaseUnitPrice), QStringLiteral("90.40"));
        EXPECT_TRUE(pages->vsfEdit(c.gridIndex == 2 ? 3 : 2).text(4, C::Code).isEmpty());
    }
}

TEST_F(NormEntryByCodeTest, ANormThatCannotBeEnteredLeavesTheSheetAsItWasAndSaysSo)
{
    putBill(1, QStringLiteral("010101001001"));
    putNorm(2, QStringLiteral("1-1-1"));
    select(1);
    const grid::GridModel before = sheet();
    {
        ui::RecordingResponder boxes;
        EXPECT_FALSE(fill(QStringLiteral("1-1-99")));   // no such norm
        EXPECT_FALSE(fill(QStringLiteral("1-1-1-9")));  // no such variant
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
    {
        ui::RecordingResponder boxes;
        EXPECT_FALSE(fill(QStringLiteral("Y1-1-1")));  // system 11 is not installed
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("定额号非法！")});
    }
    {
        ui::RecordingResponder boxes;
        EXPECT_FALSE(fill(QStringLiteral("1-1-1"), 0, 99));  // norm system 99 is not installed
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("无法成功装载定额项!")});
    }
    {
        // No current row: the fill itself fails.
        ui::RecordingResponder boxes;
        sheet().setCurrentCell(-1, -1);
        EXPECT_FALSE(fill(QStringLiteral("1-1-1")));
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("无法成功加载定额项！")});
        sheet().setCurrentCell(1, C::Code);
    }
    EXPECT_TRUE(sheet() == before);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(slot.NeedSave, 0);
}

TEST_F(NormEntryByCodeTest, TheMixOfATypedCodeIsTheNormsOwnOrOneByNumber)
{
    // 2-1-7 (混凝土垫层 无筋) uses C15 (1851); its own alternatives are C20 (1852) and C25 (1853).
    const struct {
        QString code;
        QString mix;  // column 43
        QString price;
    } cases[] = {
        {QStringLiteral("2-1-7"), QStringLiteral("0"), QStringLiteral("3797.71")},
        {QStringLiteral("2-1-7.1"), QStringLiteral("1852"), QStringLiteral("3970.82")},
        {QStringLiteral("2-1-7.2"), QStringLiteral("1853"), QStringLiteral("4113.34")},
        {QStringLiteral("2-1-7.3"), QStringLiteral("0"), QStringLiteral("3797.71")},   // no third alternative
        {QStringLiteral("2-1-7.02"), QStringLiteral("1852"), QStringLiteral("3970.82")},  // mix number 2 = 8002
        {QStringLiteral("2-1-7.99"), QStringLiteral("0"), QStringLiteral("3797.71")},  // no mix 8099
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        select(1);
        ASSERT_TRUE(fill(c.code, 1));
        EXPECT_EQ(cell(1, C::Adjustment), c.mix);
        EXPECT_EQ(cell(1, C::UnitPrice), c.price);
        EXPECT_EQ(cell(1, C::Code), QStringLiteral("2-1-7"));
    }
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("混凝土垫层 无筋"));
    ASSERT_TRUE(fill(QStringLiteral("2-1-7.1*2"), 1));
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("混凝土垫层 无筋×2[换现浇混凝土 C20 碎石<40]"));
    EXPECT_EQ(cell(1, C::MaterialPrice), QStringLiteral("6084.04"));
}

TEST_F(NormEntryByCodeTest, ASystemLetterEntersABorrowedNorm)
{
    addSystem(5, 5, 1, kBorrowedSystem);
    select(1);
    ASSERT_TRUE(fill(QStringLiteral("A1-2-3"), 4));
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("借用定额"));
    EXPECT_EQ(cell(1, C::RowSystem), QStringLiteral("5"));
    EXPECT_EQ(cell(1, C::UnitPrice), QStringLiteral("9.00"));
    EXPECT_EQ(core->code.mlCurSystemID, 5);
    EXPECT_EQ(core->code.mlCurSystemXH, 5);
}

TEST_F(NormEntryByCodeTest, APickedNormTakesTheBillsQuantityAndTheCursorMovesOn)
{
    putBill(1, QStringLiteral("010101001001"), QStringLiteral("12.5"));
    select(1);
    ASSERT_TRUE(core->AutoFillDeInfo(QStringLiteral("1-1-1"), 1));
    EXPECT_EQ(cell(2, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(cell(2, C::BaseQuantity), QStringLiteral("12.50"));
    EXPECT_EQ(sheet().row(), 3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (HookCall{QStringLiteral("vsfEdit_AfterEdit"), 2, 2, C::BaseQuantity}));

    // The last row: the cursor stays.
    const int last = sheet().rows() - 1;
    select(last);
    ASSERT_TRUE(core->AutoFillDeInfo(QStringLiteral("1-1-2"), 1));
    EXPECT_EQ(sheet().row(), last);

    // A norm that does not exist changes nothing, silently.
    select(5);
    const grid::GridModel before = sheet();
    ui::RecordingResponder boxes;
    EXPECT_FALSE(core->AutoFillDeInfo(QStringLiteral("1-1-99"), 1));
    EXPECT_FALSE(core->AutoFillDeInfo(QStringLiteral("1-1-1"), 99));
    EXPECT_TRUE(sheet() == before);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// A picked norm with no bill to take a quantity from waits at its quantity, so the quantity is
// typed next; the next pick goes below it, never over it. A row the user moves onto is replaced.
TEST_F(NormEntryByCodeTest, APickedNormWithoutAQuantityWaitsAtItsQuantity)
{
    select(1);
    ASSERT_TRUE(core->AutoFillDeInfo(QStringLiteral("1-1-1"), 1));
    EXPECT_EQ(cell(1, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(sheet().row(), 1);
    EXPECT_EQ(sheet().col(), core->quantityColumn());

    ASSERT_TRUE(core->AutoFillDeInfo(QStringLiteral("1-1-2"), 1));  // the next pick
    EXPECT_EQ(cell(1, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(cell(2, C::Code), QStringLiteral("1-1-2"));
    EXPECT_EQ(sheet().row(), 2);

    select(1);  // the user chooses the first norm again: a pick replaces it
    ASSERT_TRUE(core->AutoFillDeInfo(QStringLiteral("1-1-3"), 1));
    EXPECT_EQ(cell(1, C::Code), QStringLiteral("1-1-3"));
    EXPECT_EQ(cell(2, C::Code), QStringLiteral("1-1-2"));
}

TEST_F(NormEntryByCodeTest, EntriesUnderOneReadTransactionFillTheSheetAsOneByOne)
{
    // The same bills and norms entered one by one and under a bulk-entry scope, a code that
    // does not exist among them.
    const QStringList norms = {QStringLiteral("1-1-1"), QStringLiteral("1-1-99"), QStringLiteral("1-1-2"),
                               QStringLiteral("1-1-3")};
    const auto enter = [&] {
        for (int bill = 0; bill < 3; ++bill) {
            const int row = 1 + bill * 4;
            putBill(row, QStringLiteral("01010100%1001").arg(bill + 1), QString::number(10 + bill));
            for (const QString& norm : norms) {
                select(row);
                double quantity = bill + 1;
                core->FillDeInfo(norm, 1, quantity);
            }
        }
    };
    ui::RecordingResponder boxes;
    enter();
    const grid::GridModel oneByOne = sheet();

    prepare(kBillPricing, UnitDisplay::BaseUnits);
    db::Connection& norms1 = systemConnection(1);
    {
        editor::BulkEntry scope(*core);
        EXPECT_EQ(mainConn.transactionLevel(), 1);
        EXPECT_EQ(norms1.transactionLevel(), 1);
        enter();
        // A write made inside goes through as without the scope.
        mainConn.execute(QStringLiteral("create table BulkEntryProbe (x integer)"));
    }
    EXPECT_TRUE(sheet() == oneByOne);
    EXPECT_EQ(mainConn.transactionLevel(), 0);
    EXPECT_EQ(norms1.transactionLevel(), 0);
    db::Connection other;
    other.open(mainConn.path());
    EXPECT_TRUE(other.tableExists(QStringLiteral("BulkEntryProbe")));

    // A main norm system that cannot be opened is left out; the entries report it as before.
    core->mlMainSystemXH = 99;
    {
        editor::BulkEntry scope(*core);
        EXPECT_EQ(mainConn.transactionLevel(), 1);
    }
    EXPECT_EQ(mainConn.transactionLevel(), 0);
}

// A run keeps the norms it read; a write through the norm system's connection makes it read
// them anew, so that a norm entered after the write is the norm as it now stands.
TEST_F(NormEntryByCodeTest, ANormEnteredAgainInOneRunIsReadAnewAfterAWrite)
{
    ui::RecordingResponder boxes;
    db::Connection& norms1 = systemConnection(1);
    putBill(1, QStringLiteral("010101001001"), QStringLiteral("10"));
    editor::BulkEntry scope(*core);
    select(1);
    ASSERT_TRUE(fill(QStringLiteral("1-1-1"), 1));
    ASSERT_EQ(sheet().row(), 2);
    const QString before = cell(2, C::Name);
    ASSERT_FALSE(before.contains(QStringLiteral("改过的名称")));
    select(1);
    ASSERT_TRUE(fill(QStringLiteral("1-1-1"), 2));
    EXPECT_EQ(cell(3, C::Name), before);  // kept from the first reading
    EXPECT_EQ(norms1.execute(QStringLiteral("UPDATE D_DM SET Name = '改过的名称' WHERE DECode = '1-1-1'")), 1);
    select(1);
    ASSERT_TRUE(fill(QStringLiteral("1-1-1"), 3));
    ASSERT_EQ(sheet().row(), 4);
    EXPECT_TRUE(cell(4, C::Name).contains(QStringLiteral("改过的名称"))) << cell(4, C::Name).toStdString();
    EXPECT_EQ(cell(2, C::Name), before);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace

/*
 * Checks what a sheet looks like after a bill code is entered in it or its codes are renumbered.
 * SetUp adds rows to the bill library in the database; a test then selects a row, calls the entry
 * core, and reads the cells back. FillOneBill looks the code up in the library and gives it an
 * order suffix counted from the codes already in the sheet, so the outcome depends on the rows
 * filled before. Which sheet is worked on follows gridIndex, and prepare starts it afresh with a
 * pricing mode and unit display.
 */
#include "EntryTestSupport.h"

#include "editor/entry/BulkEntry.h"

using namespace entrytest;

namespace {

// Bill rows from the shipped bill library (2013 edition unless said otherwise), with a few library
// rows added for what the sample lacks.
class BillRowsTest : public EntryFixture {
protected:
    // The base goes first because the script below needs its connection. A skip in the base
    // returns only from the base's own SetUp, so it has to be asked for here before the database
    // is touched.
    void SetUp() override
    {
        EntryFixture::SetUp();
        if (IsSkipped())
            return;
        // BeWrite lists feature numbers separated by semicolons. 999 has no feature, to show what
        // a gap gives, and 010101099 stands in both tables with different features, to show which
        // table an edition reads.
        mainConn.executeScript(QStringLiteral(
            "INSERT INTO Bill_2 (Code, Name, Unit, BeWrite) VALUES"
            " ('060101001', '栽植乔木', '株', ''), ('010101009', '特征缺项', 'm2', '1;999;2'),"
            " ('B01001', '补充清单', '项', NULL), ('补001', '补充清单二', '项', ''),"
            " ('CS0201', '夜间施工', '项', ''), ('010101099', '两规范', 'm3', '3');"
            "INSERT INTO Bill (Code, Name, Unit, BeWrite) VALUES ('010101099', '两规范', 'm3', '2');"));
    }

    // Writes the three cells that make a row count as a bill item when codes are ordered: the
    // code, kind 0 and level 0. The row must already exist in the sheet.
    int codeRow(int row, const QString& code)
    {
        sheet().setText(row, C::Code, code);
        sheet().setText(row, C::RowKind, QStringLiteral("0"));
        sheet().setText(row, C::Level, QStringLiteral("0"));
        return row;
    }
};

TEST_F(BillRowsTest, ABillItemIsFilledFromTheLibrary)
{
    // Entered before the bill, to show that filling the row keeps a quantity the user already
    // typed.
    sheet().setText(1, C::Quantity, QStringLiteral("5"));
    select(1);
    // The result is 0 for an unknown code too, so it does not tell whether the row was filled.
    EXPECT_EQ(core->FillOneBill(QStringLiteral("010101001")), 0);
    grid::GridModel& g = sheet();
    // The library record's number is kept twice, as the row's data and as text in the RecordId
    // column.
    EXPECT_EQ(g.rowData(1).toLongLong(), 4);
    // The nine digits of the library code plus a three-digit order suffix, 001 for the first of
    // its code in the sheet.
    EXPECT_EQ(cell(1, C::Code), QStringLiteral("010101001001"));
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("平整场地"));
    EXPECT_EQ(cell(1, C::Unit), QStringLiteral("m2"));
    EXPECT_EQ(cell(1, C::BaseQuantity), QStringLiteral("1.00"));
    EXPECT_EQ(cell(1, C::Quantity), QStringLiteral("5"));  // not touched
    // Each feature name is followed by a colon and a $, so three features give three $ signs.
    EXPECT_EQ(cell(1, C::Features), QStringLiteral("土壤类别:$弃土运距:$取土运距:$"));
    EXPECT_EQ(cell(1, C::RecordId), QStringLiteral("4"));
    EXPECT_EQ(cell(1, C::Level), QStringLiteral("0"));
    EXPECT_EQ(cell(1, C::RowKind), QStringLiteral("0"));
    EXPECT_EQ(cell(1, C::Mark), QStringLiteral("0"));
    EXPECT_EQ(cell(1, C::FeeType), QStringLiteral("AFY"));
    EXPECT_TRUE(g.isNode(1));
    EXPECT_EQ(g.outlineLevel(1), 0);
    EXPECT_TRUE(g.cellBold(1, 0));
    // The first and last columns stand for the whole row being bold.
    EXPECT_TRUE(g.cellBold(1, C::Count - 1));
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), C::BaseQuantity);

    // The unit display decides where the cursor goes next: BaseQuantity in the case above,
    // Quantity with norm units.
    prepare(kBillPricing, UnitDisplay::NormUnits);
    select(1);
    core->FillOneBill(QStringLiteral("010101001"));
    EXPECT_EQ(sheet().col(), C::Quantity);
}

// During an import the library's items are read once and handed out again, as they stand, until
// something is written to the library: then they are read anew.
TEST_F(BillRowsTest, ABillItemEnteredAgainInOneRunIsReadAnewAfterAWrite)
{
    ui::RecordingResponder boxes;
    // Every cell but the code, whose order suffix goes on counting.
    const auto rowTexts = [&](int row) {
        QStringList texts;
        for (int c = 0; c < sheet().cols(); ++c)
            if (c != C::Code)
                texts << cell(row, c);
        return texts;
    };
    // Rows 1 to 6 are used below, which takes seven with the headings.
    if (sheet().rows() < 7)
        sheet().setRows(7);
    // Outside a run, for the reference.
    for (int row : {1, 2}) {
        select(row);
        core->FillOneBill(QStringLiteral("010101009"));
    }
    const QStringList first = rowTexts(1), second = rowTexts(2);
    {
        // The run lasts as long as this object, that is, to the end of the block.
        editor::BulkEntry scope(*core);
        for (int row : {3, 4}) {
            select(row);
            core->FillOneBill(QStringLiteral("010101009"));
        }
        EXPECT_EQ(rowTexts(3), first);
        EXPECT_EQ(rowTexts(4), second);
        // Rows 1 to 3 already hold 001 to 003. The suffix is counted anew even when the item
        // itself is handed out from the earlier reading.
        EXPECT_EQ(cell(4, C::Code), QStringLiteral("010101009004"));
        // The unknown feature 999 adds no name but still its $, hence two in a row.
        EXPECT_EQ(cell(3, C::Features), QStringLiteral("土壤类别:$$弃土运距:$"));
        // One row changed. This write is what makes the item read before out of date.
        EXPECT_EQ(mainConn.execute(QStringLiteral("UPDATE Bill_2 SET Name = '改过的清单' WHERE Code = '010101009'")), 1);
        select(5);
        core->FillOneBill(QStringLiteral("010101009"));
        EXPECT_EQ(cell(5, C::Name), QStringLiteral("改过的清单"));
        // A row filled before the write keeps its text; only later entries see the new name.
        EXPECT_EQ(cell(3, C::Name), QStringLiteral("特征缺项"));
        // An item the library does not hold is not entered, in a run as outside.
        select(6);
        core->FillOneBill(QStringLiteral("999999999"));
        EXPECT_TRUE(cell(6, C::Code).isEmpty());
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(BillRowsTest, FeatureTextsFollowTheBillEdition)
{
    const struct {
        long edition;
        QString code;
        QString features;
    } cases[] = {
        {2, QStringLiteral("010101099"), QStringLiteral("取土运距:$")},
        {1, QStringLiteral("010101099"), QStringLiteral("弃土运距:$")},
        {0, QStringLiteral("010101001"), QStringLiteral("土壤类别:$弃土运距:$取土运距:$")},
        {2, QStringLiteral("010101009"), QStringLiteral("土壤类别:$$弃土运距:$")},
        {2, QStringLiteral("060101001"), QString()},
    };
    // Row 1 is filled again in each round without clearing the sheet. Its own old code counts, so
    // 010101099 gets 001 and then 002, which is why only the start of the code is compared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString() + " edition " + std::to_string(c.edition));
        // Must be set before the fill, which picks its library table by it.
        pages->setBillSpec(c.edition);
        select(1);
        core->FillOneBill(c.code);
        EXPECT_EQ(cell(1, C::Features), c.features);
        EXPECT_TRUE(cell(1, C::Code).startsWith(c.code));
    }
}

TEST_F(BillRowsTest, TheOrderSuffixIsOneMoreThanTheHighestOfTheCodeInTheSheet)
{
    codeRow(1, QStringLiteral("010101001001"));
    // Leaves 002 and 003 free. The suffix goes on from the highest, to 005, and does not fill the
    // gap.
    codeRow(2, QStringLiteral("010101001004"));
    select(3);
    core->FillOneBill(QStringLiteral("010101001"));
    EXPECT_EQ(cell(3, C::Code), QStringLiteral("010101001005"));

    // The row's own old code counts.
    prepare(kBillPricing, UnitDisplay::BaseUnits);
    // The sheet starts empty again after prepare: were 004 and 005 still there, the result would
    // be 006, not 003.
    codeRow(1, QStringLiteral("010101001002"));
    select(1);
    core->FillOneBill(QStringLiteral("010101001"));
    EXPECT_EQ(cell(1, C::Code), QStringLiteral("010101001003"));

    // Supplementary and measure codes get no suffix; neither does the thousandth.
    const std::pair<QString, QString> plain[] = {
        {QStringLiteral("B01001"), QStringLiteral("B01001")},
        {QStringLiteral("补001"), QStringLiteral("补001")},
        {QStringLiteral("CS0201"), QStringLiteral("CS0201")},
    };
    for (const auto& [library, written] : plain) {
        select(2);
        core->FillOneBill(library);
        EXPECT_EQ(cell(2, C::Code), written);
    }
    // The next number would be 1000, which does not fit three digits, so the code is written
    // without a suffix.
    codeRow(4, QStringLiteral("010101001999"));
    select(5);
    core->FillOneBill(QStringLiteral("010101001"));
    EXPECT_EQ(cell(5, C::Code), QStringLiteral("010101001"));
}

TEST_F(BillRowsTest, TheSuffixFollowsEveryChangeOfTheSheet)
{
    const QString code = QStringLiteral("010101001");
    // Asks for the suffix alone, without filling a row, so a change can be checked right after it
    // is made.
    const auto next = [&] { return core->GetBillOrder(code); };
    grid::GridModel& g = sheet();
    EXPECT_EQ(next(), QStringLiteral("001"));
    codeRow(3, code + QStringLiteral("004"));
    EXPECT_EQ(next(), QStringLiteral("005"));
    g.insertRows(2, 3);  // the code moves to row 6
    g.setText(2, C::Code, code + QStringLiteral("007"));
    EXPECT_EQ(next(), QStringLiteral("008"));
    // Takes away the row with 007, and 004, now in row 5, is the highest again. The number has to
    // be able to go down, so remembering the highest ever seen would not do.
    g.removeRows(2);
    EXPECT_EQ(next(), QStringLiteral("005"));
    // Overwrites the highest code with a lower one: 002 is now the only code, so the next is 003.
    g.setText(5, C::Code, code + QStringLiteral("002"));  // the row of 004 changed
    EXPECT_EQ(next(), QStringLiteral("003"));
    // Moving a row changes its place but not the set of codes, so the answer stays the same.
    g.moveRow(5, 1);
    EXPECT_EQ(next(), QStringLiteral("003"));
    {
        grid::GridModel::BatchUpdate quiet(g);  // changes not reported one by one
        g.setText(9, C::Code, code + QStringLiteral("011"));
        EXPECT_EQ(next(), QStringLiteral("012"));
        g.setText(9, C::Code, QString());
        EXPECT_EQ(next(), QStringLiteral("003"));
        // Set inside the batch but not asked for until it has ended, so the change must not be
        // lost with the batch.
        g.setText(10, C::Code, code + QStringLiteral("020"));
    }
    EXPECT_EQ(next(), QStringLiteral("021"));
    // Rows 8 and up are cut off, and 020 with them. The 002 moved to row 1 remains.
    g.setRows(8);  // row 10 goes
    EXPECT_EQ(next(), QStringLiteral("003"));
    // Replaces the content of the same sheet object that g refers to, without a change to any
    // single row.
    g = grid::GridModel();  // a page loaded over it
    EXPECT_EQ(next(), QStringLiteral("001"));
    // The measure sheet has an order of its own.
    gridIndex = EditorGrid::Measures;
    EXPECT_EQ(next(), QStringLiteral("001"));
}

TEST_F(BillRowsTest, FeeClassesFollowTheCode)
{
    // The first two digits 01 to 05 give A to E, and 06 gives none. After CS, in either case, the
    // next two digits decide: CS0201 gives B. A code with other letters, such as AB001, falls to
    // A.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("010101001001"), QStringLiteral("AFY")}, {QStringLiteral("020101001001"), QStringLiteral("BFY")},
        {QStringLiteral("030101001001"), QStringLiteral("CFY")}, {QStringLiteral("040101001001"), QStringLiteral("DFY")},
        {QStringLiteral("050101001001"), QStringLiteral("EFY")}, {QStringLiteral("060101001001"), QString()},
        {QStringLiteral("CS0201"), QStringLiteral("BFY")},       {QStringLiteral("cs0301"), QStringLiteral("CFY")},
        {QStringLiteral("AB001"), QStringLiteral("AFY")},
    };
    for (const auto& [code, feeClass] : cases)
        EXPECT_EQ(editor::billFeeClass(code), feeClass) << code.toStdString();
    select(1);
    core->FillOneBill(QStringLiteral("060101001"));
    EXPECT_EQ(cell(1, C::FeeType), QString());
    // Entered over the same row, whose empty class must be replaced.
    core->FillOneBill(QStringLiteral("CS0201"));
    EXPECT_EQ(cell(1, C::FeeType), QStringLiteral("BFY"));
}

// A subtotal row loses its fee columns; a former norm row starts as an unpriced bill: none of the
// norm's content ratio, prices, amounts or code parts stay, so that no bill is priced by a norm it
// does not have; its quantity stays.
TEST_F(BillRowsTest, ASubtotalRowLosesItsAmountsAFormerNormRowStartsUnpriced)
{
    // Fills a run of neighbouring columns, so the test relies on the order of the column constants
    // between ContentRatio and BaseMachineAmount.
    for (int row : {1, 2})
        for (int col = C::ContentRatio; col <= C::BaseMachineAmount; ++col)
            sheet().setText(row, col, QStringLiteral("8.00"));
    sheet().setText(1, C::RowKind, QStringLiteral("8"));
    sheet().setText(2, C::RowKind, QStringLiteral("1"));
    sheet().setText(2, C::Quantity, QStringLiteral("800.00"));
    // The parts of a norm's code lie outside that run and are set one by one.
    for (const int col : {C::Volume, C::Chapter, C::Item, C::Variant, C::Adjustment, C::MeasureFlag})
        sheet().setText(2, col, QStringLiteral("11"));
    for (int row : {1, 2}) {
        select(row);
        core->FillOneBill(QStringLiteral("010101001"));
    }
    // The subtotal row is emptied only from FeeBase on, so its amount stays, while the former norm
    // row is emptied from ContentRatio on.
    EXPECT_EQ(cell(1, C::Amount), QStringLiteral("8.00"));
    for (int col = C::FeeBase; col <= C::BaseMachineAmount; ++col)
        EXPECT_EQ(cell(1, col), QString()) << col;
    for (int col = C::ContentRatio; col <= C::BaseMachineAmount; ++col)
        EXPECT_EQ(cell(2, col), QString()) << col;
    for (const int col : {C::Volume, C::Chapter, C::Item, C::Variant, C::Adjustment, C::MeasureFlag})
        EXPECT_EQ(cell(2, col), QString()) << col;
    EXPECT_EQ(cell(2, C::Quantity), QStringLiteral("800.00"));
    EXPECT_EQ(cell(2, C::RowKind), QStringLiteral("0"));
}

// A bill typed over a row of a bill item: the rows under a replaced norm (its main materials) go
// with it, and the bill item that lost the row is priced again from the rows it keeps, its own
// prices emptied first, so that one left without rows is unpriced.
TEST_F(BillRowsTest, ABillOverARowTakesTheNormsOwnRowsAndTheBillThatLostItIsPricedByWhatRemains)
{
    // The rows before each case are: bill 1 with norms 2 and 3, main material 4 under norm 3, then
    // bill 5 with norm 6. Typing over row 3 removes row 4 as well, so 8 rows become 7; typing over
    // row 4 or 6 removes nothing more.
    struct Case {
        const char* what;
        int row;                 // typed over
        int rowsAfter;           // the sheet's rows afterwards
        int formerBill;          // priced again
        int formerBillFirstRow;  // its first row when it is priced again; -1: none
    } cases[] = {
        {"the second norm, with its main material", 3, 7, 1, 2},
        {"the main material alone", 4, 8, 1, 2},
        {"the only norm of the second bill", 6, 8, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cutting down to the headings and growing again gives blank rows, so nothing of the
        // previous case remains.
        sheet().setRows(1);
        sheet().setRows(8);
        putBill(1, QStringLiteral("010101002001"));
        putNorm(2, QStringLiteral("1-1-1"));
        putNorm(3, QStringLiteral("1-1-2"));
        // Level 2 puts the main material under norm 3, not directly under the bill.
        putNorm(4, QStringLiteral("主材-4"), 2);
        sheet().setText(4, C::RowKind, QStringLiteral("5"));
        putBill(5, QStringLiteral("010101003001"));
        putNorm(6, QStringLiteral("1-1-3"));
        // Both bills start with the same price, so that an emptied one stands out from one left
        // alone.
        for (int bill : {1, 5})
            for (int col : {C::UnitPrice, C::Amount, C::CompositeLabour, C::CompositePrice, C::CompositeAmount,
                            C::ProvisionalPrice})
                sheet().setText(bill, col, QStringLiteral("549.15"));
        // What the former bill shows when it is priced again.
        QString priceWhenPriced = QStringLiteral("not priced");
        // Starts at -2 because -1 is a real answer, a bill without rows; -2 left over would mean
        // that the hook was never called for this bill.
        int firstRowWhenPriced = -2;
        // Looks at the bill at the moment it is priced, since its prices must be empty by then,
        // not just at the end. The hook holds references to this round's variables, so each round
        // has to install its own.
        core->hooks.TotalCurrentPrice = [&](grid::GridModel& g, int row) {
            if (row == c.formerBill) {
                // The three texts are joined, so the result is empty only when all of them are.
                priceWhenPriced = g.text(row, C::UnitPrice) + g.text(row, C::Amount) + g.text(row, C::CompositePrice);
                firstRowWhenPriced = g.firstChild(row);
            }
        };
        select(c.row);
        core->FillOneBill(QStringLiteral("010101004"));
        EXPECT_EQ(sheet().rows(), c.rowsAfter);
        EXPECT_EQ(cell(c.row, C::Code), QStringLiteral("010101004001"));
        EXPECT_EQ(sheet().firstChild(c.row), -1) << "no row of the replaced row under the new bill";
        EXPECT_EQ(priceWhenPriced, QString());
        EXPECT_EQ(firstRowWhenPriced, c.formerBillFirstRow);
        // A bill left without rows has no provisional amount either; one with rows left keeps
        // it until the analysis counts them again.
        EXPECT_EQ(cell(c.formerBill, C::ProvisionalPrice),
                  c.formerBillFirstRow < 0 ? QString() : QStringLiteral("549.15"));
        // The other bill keeps its price.
        const QString otherCode = c.formerBill == 1 ? QStringLiteral("010101003001") : QStringLiteral("010101002001");
        // Searched by code because the row may have moved: when row 4 goes, the second bill slides
        // from row 5 to 4.
        for (int r = 1; r < sheet().rows(); ++r)
            if (cell(r, C::Code) == otherCode)
                EXPECT_EQ(cell(r, C::UnitPrice), QStringLiteral("549.15")) << r;
    }
}

TEST_F(BillRowsTest, AnUnknownCodeChangesNothing)
{
    select(1);
    // Copied after the row is selected, so that the selection itself cannot count as a change.
    const grid::GridModel before = sheet();
    ui::RecordingResponder boxes;
    EXPECT_EQ(core->FillOneBill(QStringLiteral("999999999")), 0);
    EXPECT_TRUE(sheet() == before);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(BillRowsTest, RenumberingNumbersEachCodeInSheetOrderAndLeavesTheUsersMarks)
{
    // Both sheets follow the same rules, so the whole case runs once in each.
    for (int index : {EditorGrid::SubItems, EditorGrid::Measures}) {
        SCOPED_TRACE(index);
        gridIndex = index;
        // Comes after gridIndex is set.
        prepare(kBillPricing, UnitDisplay::BaseUnits);
        grid::GridModel& g = sheet();
        codeRow(1, QStringLiteral("010101001003"));
        codeRow(2, QStringLiteral("010101002001"));
        codeRow(3, QStringLiteral("010101001007"));
        g.setText(3, C::Mark, CheckValue::Checked);  // the user's mark: kept and not counted
        codeRow(4, QStringLiteral("010101001001"));
        // An unchecked mark does not exempt a row: this code is renumbered, yet the mark itself
        // stays.
        g.setText(4, C::Mark, CheckValue::Unchecked);
        codeRow(5, QStringLiteral("010101001"));
        g.setText(6, C::Code, QStringLiteral("010101001005"));  // a norm row: not a bill item
        g.setText(6, C::RowKind, QStringLiteral("1"));
        g.setText(6, C::Level, QStringLiteral("1"));
        codeRow(7, QStringLiteral("0B005"));
        codeRow(8, QStringLiteral("0B009"));
        codeRow(9, QStringLiteral("补12345678901"));
        codeRow(10, QStringLiteral("补12345678905"));
        codeRow(11, QStringLiteral("0101"));
        codeRow(12, QStringLiteral("0101"));
        g.setText(13, C::Name, QStringLiteral("标题"));  // a title without code
        g.setText(13, C::RowKind, QStringLiteral("7"));

        // Traced for 010101001: row 1 gets 001, row 3 is marked and keeps 007, row 4 gets 002, and
        // row 5, which had no suffix, gets 003. The norm in row 6 keeps its 005.
        core->ChangeBillOrder();
        // 0B005 and 0B009 become 0B001 and 0B002, each short supplementary code counting from 1.
        // Of the long ones only the second changes, from 905 to 902 at its end. The two 0101 are
        // too short to carry a number and stay alike.
        const QStringList expected = {QStringLiteral("010101001001"), QStringLiteral("010101002001"),
                                      QStringLiteral("010101001007"), QStringLiteral("010101001002"),
                                      QStringLiteral("010101001003"), QStringLiteral("010101001005"),
                                      QStringLiteral("0B001"),        QStringLiteral("0B002"),
                                      QStringLiteral("补12345678901"), QStringLiteral("补12345678902"),
                                      QStringLiteral("0101"),         QStringLiteral("0101")};
        // Entry i belongs to row i + 1, because row 0 holds the headings. The title in row 13 has
        // no code and is not listed.
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(cell(i + 1, C::Code), expected[i]) << i + 1;
        EXPECT_EQ(cell(3, C::Mark), CheckValue::Checked);
        EXPECT_EQ(cell(4, C::Mark), CheckValue::Unchecked);
        EXPECT_EQ(cell(1, C::Mark), QString());
        // Row 3 passes as well, since the checked value is not the text 1.
        for (int row = 1; row < g.rows(); ++row)
            EXPECT_NE(cell(row, C::Mark), QStringLiteral("1")) << row;
        // The other of the two sheets must stay empty. In the second round that also needs prepare
        // to have cleared what the first round wrote there.
        EXPECT_TRUE(pages->vsfEdit(index == 2 ? 3 : 2).text(1, C::Code).isEmpty());
    }
}

TEST_F(BillRowsTest, ASupplementaryBillTakesItsFeeClassFromItsCodeOrTheSpecialty)
{
    // The specialty decides for codes with a B: 01B001 gives B by specialty 2 despite its 01, and
    // specialty 7 falls back to A. After 补 the two digits decide: 补0301 gives C under specialty 1,
    // and 补0901 gives A, not the specialty's B. The last code has 11 characters and is written
    // with its first 10.
    const struct {
        QString code;
        int specialty;
        QString written, feeClass;
    } cases[] = {
        {QStringLiteral("01B001"), 2, QStringLiteral("01B001"), QStringLiteral("BFY")},
        {QStringLiteral("B1001"), 3, QStringLiteral("B1001"), QStringLiteral("CFY")},
        {QStringLiteral("B1001"), 7, QStringLiteral("B1001"), QStringLiteral("AFY")},
        {QStringLiteral("补0301"), 1, QStringLiteral("补0301"), QStringLiteral("CFY")},
        {QStringLiteral("补0501"), 2, QStringLiteral("补0501"), QStringLiteral("EFY")},
        {QStringLiteral("补0901"), 2, QStringLiteral("补0901"), QStringLiteral("AFY")},
        {QStringLiteral("补0201001002"), 1, QStringLiteral("补020100100"), QStringLiteral("BFY")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        // Sets the specialty of the case and clears the sheet, so row 2 holds nothing of the round
        // before.
        prepare(kBillPricing, UnitDisplay::BaseUnits, c.specialty);
        select(2);
        EXPECT_EQ(core->FillOneBCBill(c.code), 0);
        EXPECT_EQ(cell(2, C::Code), c.written);
        EXPECT_EQ(cell(2, C::FeeType), c.feeClass);
        EXPECT_EQ(cell(2, C::Level), QStringLiteral("0"));
        EXPECT_EQ(cell(2, C::RowKind), QStringLiteral("0"));
        EXPECT_TRUE(sheet().cellBold(2, 0));
        EXPECT_TRUE(sheet().isNode(2));
        EXPECT_EQ(sheet().outlineLevel(2), 0);
    }
}

}  // namespace

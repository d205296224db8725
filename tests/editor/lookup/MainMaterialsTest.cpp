/*
 * Exercises the lists and database writes behind the main-material and material lookups directly
 * on grid models, with no window open. Rows read from the scratch norm system fill a grid, the
 * functions under test search, edit or copy its rows, and the result is checked both in the grid
 * and by querying the database again. The tests change prices, links and triggers through the
 * fixture's connection, and such changes must come before the rows are read, since a filled grid
 * does not follow later changes. Row 0 is the heading throughout, so data starts at row 1 and a
 * grid with one row is empty.
 */
#include <gtest/gtest.h>

#include "LookupTestSupport.h"
#include "editor/lookup/MainMaterialList.h"
#include "editor/lookup/NormLinks.h"
#include "editor/lookup/ResourcePicker.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Recordset.h"

#include <QRegularExpression>

#include <functional>

using namespace lookup;
namespace Z = lookup::ZCColumns;

namespace {

using Fixture = lookuptest::NormSystemFixture;

// The inner join drops a material without a JN price, so these lists have no rows with an empty
// regional price.
std::vector<QVariantMap> regionalRows(db::Connection& conn)
{
    // The rows the editor hands the two dialogs: prices of the region JN (price set SD).
    db::Recordset rs = conn.query(QStringLiteral(
        "SELECT D_ZC.SysCode, D_ZC.Name, D_ZC.Unit, D_ZC.Price, D_ZC.ID, D_ZC.Kind, D_ZCDJSD.CorePrice FROM D_ZC "
        "JOIN D_ZCDJSD ON D_ZC.ID=D_ZCDJSD.MateID WHERE D_ZCDJSD.CoreCode='JN' ORDER BY D_ZC.SysCode"));
    std::vector<QVariantMap> rows;
    // Paired with the columns by position; the order must match the SELECT list above.
    const QStringList f = {"SysCode", "Name", "Unit", "Price", "ID", "Kind", "CorePrice"};
    for (; !rs.eof(); rs.moveNext()) {
        QVariantMap m;
        for (int i = 0; i < f.size(); ++i)
            m.insert(f[i], rs.value(i));
        rows.push_back(m);
    }
    return rows;
}

// Compares the whole text and returns the first match below the heading, or -1. Callers check for
// a result above 0 before they use it as a row.
int rowOfCode(const grid::GridModel& list, const QString& code, int col = Z::Code)
{
    for (int r = 1; r < list.rows(); ++r)
        if (list.text(r, col) == code)
            return r;
    return -1;
}

TEST_F(Fixture, TheGuideListsZ8PricesAndItsCaptionNamesThatGeneration)
{
    if (!ready())
        return;
    // Takes the Z8 price away from material 2 before the rows are read, so its absence from the
    // guide can be checked.
    conn.execute(QStringLiteral("DELETE FROM D_ZCDJZ WHERE MateID=2 AND CoreCode='Z8'"));
    const auto rows = GuideRows(conn);
    grid::GridModel list;
    // With a connection the caption is built from the stored name of the generation; the null case
    // further down falls back to the bare code, Z8价.
    FillMainMaterialList(list, rows, ZCListKind::Guide, GuidePriceCaption(&mainConn));
    EXPECT_EQ(list.text(0, Z::Price), QStringLiteral("定额15(76)价"));
    EXPECT_EQ(rowOfCode(list, QStringLiteral("2")), -1);  // no Z8 row: not listed
    const int r = rowOfCode(list, QStringLiteral("1"));
    ASSERT_GT(r, 0);
    EXPECT_EQ(list.text(r, Z::Price), QStringLiteral("476.00"));
    EXPECT_EQ(list.colWidth(Z::Price), 650);
    EXPECT_EQ(GuidePriceCaption(nullptr), QStringLiteral("Z8价"));
}

TEST_F(Fixture, LocateTakesWholeCodesAndTheFilterHidesRowsWithoutTheWord)
{
    if (!ready())
        return;
    grid::GridModel list;
    FillMainMaterialList(list, regionalRows(conn), ZCListKind::Dialog, QStringLiteral("济南市单价"));
    ASSERT_GT(list.rows(), 3);
    EXPECT_EQ(list.text(0, Z::Price), QStringLiteral("济南市单价"));
    const QString code = list.text(3, Z::Code);
    list.setCurrentCell(1, 1);
    // Changes only the last character, so 123 becomes 12x. A search by prefix could still stop
    // somewhere; a whole-code search returns -1 and leaves the current row alone.
    EXPECT_EQ(ShowFindCJ(list, 1, code.left(code.size() - 1) + QStringLiteral("x")), -1);
    EXPECT_EQ(list.row(), 1);
    EXPECT_EQ(ShowFindCJ(list, 1, code), 3);
    // The word is taken from row 3 itself, so the filter is certain to keep at least one row. Mode
    // 2 hides rows by giving them height 0 and removes none, so row numbers stay valid.
    const QString word = list.text(3, Z::Name).left(1);
    ShowFindCJ(list, 2, word);
    for (int r = 1; r < list.rows(); ++r)
        EXPECT_EQ(list.rowHeight(r) > 0, list.text(r, Z::Name).contains(word, Qt::CaseInsensitive)) << r;
    // A hidden row can still be located; it stays hidden.
    int hidden = -1;
    // The word may occur in every name, in which case there is no hidden row and the check below
    // is skipped.
    for (int r = 1; r < list.rows() && hidden < 0; ++r)
        if (list.rowHeight(r) == 0)
            hidden = r;
    if (hidden > 0) {
        EXPECT_EQ(ShowFindCJ(list, 1, list.text(hidden, Z::Code)), hidden);
        EXPECT_EQ(list.rowHeight(hidden), 0);
    }
    // 全部 is not searched for as a word: it clears the filter and brings every row back.
    ShowFindCJ(list, 2, QStringLiteral("全部"));
    for (int r = 1; r < list.rows(); ++r)
        EXPECT_GT(list.rowHeight(r), 0);
    // A word found in no name leaves the list with all its data rows hidden; there is no fallback
    // to the full list.
    ShowFindCJ(list, 2, QStringLiteral("无此字样"));
    for (int r = 1; r < list.rows(); ++r)
        EXPECT_EQ(list.rowHeight(r), 0);
}

TEST_F(Fixture, NamesAndPricesAreWrittenOnlyWhenChanged)
{
    if (!ready())
        return;
    grid::GridModel list;
    FillMainMaterialList(list, regionalRows(conn), ZCListKind::Dialog, QStringLiteral("济南市单价"));
    const int r = rowOfCode(list, QStringLiteral("1"));
    ASSERT_GT(r, 0);
    // SD selects the price table D_ZCDJSD and JN the row in it, as the query after the write
    // shows.
    const PriceTarget target{QStringLiteral("SD"), QStringLiteral("JN")};
    const auto writes = [&] { return conn.execute(QStringLiteral("SELECT 1")), 0; };
    (void)writes;
    // Same name, same price: nothing written.
    EXPECT_EQ(WriteBackEdit(conn, target, list, r, Z::Name, ZCListKind::Dialog).outcome, WriteBack::Unchanged);
    // Typed as 560 while the same price is shown with two decimals: the comparison is by amount,
    // so a different spelling is no change.
    list.setText(r, Z::Price, QStringLiteral("560"));
    EXPECT_EQ(WriteBackEdit(conn, target, list, r, Z::Price, ZCListKind::Dialog).outcome, WriteBack::Unchanged);
    // Changed: written into the region's price row and D_ZC.
    list.setText(r, Z::Price, QStringLiteral("600.5元"));
    // The leading number counts and the unit behind it is dropped: 600.5元 is stored as 600.5, and
    // the cell is rewritten as 600.50.
    EXPECT_EQ(WriteBackEdit(conn, target, list, r, Z::Price, ZCListKind::Dialog).outcome, WriteBack::Written);
    db::Recordset p = conn.query(QStringLiteral("SELECT CorePrice FROM D_ZCDJSD WHERE MateID=1 AND CoreCode='JN'"));
    EXPECT_DOUBLE_EQ(p.number(0), 600.5);
    EXPECT_EQ(list.text(r, Z::Price), QStringLiteral("600.50"));
    list.setText(r, Z::Name, QStringLiteral("新门扇"));
    EXPECT_EQ(WriteBackEdit(conn, target, list, r, Z::Name, ZCListKind::Dialog).outcome, WriteBack::Written);
    db::Recordset n = conn.query(QStringLiteral("SELECT Name FROM D_ZC WHERE ID=1"));
    EXPECT_EQ(n.text(0), QStringLiteral("新门扇"));
    // Clearing a price stores 0; other columns are not written.
    list.setText(r, Z::Price, QString());
    // An empty cell differs from the 600.50 stored before, so this is a write and not an unchanged
    // price.
    EXPECT_EQ(WriteBackEdit(conn, target, list, r, Z::Price, ZCListKind::Dialog).outcome, WriteBack::Written);
    EXPECT_EQ(WriteBackEdit(conn, target, list, r, Z::Unit, ZCListKind::Dialog).outcome, WriteBack::NotWritable);
}

// A failed write must not leave the grid showing a value the database does not have, so the cell
// goes back to the stored one and the error is reported in the result.
TEST_F(Fixture, AFailedWriteIsToldAndTheCellShowsTheStoredValue)
{
    if (!ready())
        return;
    grid::GridModel list;
    FillMainMaterialList(list, GuideRows(conn), ZCListKind::Guide, QStringLiteral("Z8价"));
    const int r = rowOfCode(list, QStringLiteral("1"));
    // SQLite triggers that abort each update make the writes fail on demand, one for the price
    // table and one for the names.
    conn.execute(QStringLiteral("CREATE TRIGGER no_price BEFORE UPDATE ON D_ZCDJZ BEGIN SELECT RAISE(ABORT, '只读'); END"));
    conn.execute(QStringLiteral("CREATE TRIGGER no_name BEFORE UPDATE ON D_ZC BEGIN SELECT RAISE(ABORT, '只读'); END"));
    // The guide writes to the base generation's table D_ZCDJZ, not to the region's prices.
    const PriceTarget guide{QStringLiteral("Z"), kGuideGeneration};
    list.setText(r, Z::Price, QStringLiteral("1.5"));
    const WriteBackResult price = WriteBackEdit(conn, guide, list, r, Z::Price, ZCListKind::Guide);
    EXPECT_EQ(price.outcome, WriteBack::Failed);
    EXPECT_FALSE(price.error.isEmpty());
    EXPECT_EQ(list.text(r, Z::Price), QStringLiteral("476.00"));
    list.setText(r, Z::Name, QStringLiteral("改名"));
    EXPECT_EQ(WriteBackEdit(conn, guide, list, r, Z::Name, ZCListKind::Guide).outcome, WriteBack::Failed);
    EXPECT_EQ(list.text(r, Z::Name), QStringLiteral("成品实木镶板门扇"));
}

// Needs no database, hence no ready() check. Text without a leading number counts as 0, and so
// does row 5, which lies outside the 3-row sheet.
TEST_F(Fixture, TheQuantityOfAPutMaterialIsTheLeadingNumberOfTheExpression)
{
    grid::GridModel sheet;
    sheet.setCols(SheetColumns::Count);
    sheet.setRows(3);
    sheet.setText(1, SheetColumns::BaseQuantity, QStringLiteral("12.5"));
    sheet.setText(2, SheetColumns::BaseQuantity, QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(SheetRowQuantity(sheet, 1), 12.5);
    EXPECT_DOUBLE_EQ(SheetRowQuantity(sheet, 2), 0);
    EXPECT_DOUBLE_EQ(SheetRowQuantity(sheet, 5), 0);
}

// ---- a norm's links ----

struct LinksFixture : Fixture {
    // Norm 57 gets two links chosen for their edge cases: 1.234567 has more digits than the grid
    // shows, and material 999 is one the list does not know. The grid gets its headings from
    // InitDSGrid before LoadDEZC adds the links.
    void SetUp() override
    {
        Fixture::SetUp();
        if (!ready())
            return;
        conn.execute(QStringLiteral("DELETE FROM D_DS WHERE DMID=57 AND MateType=4"));
        conn.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (57, 1, 4, 1.234567)"));
        conn.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (57, 999, 4, 2.5)"));
        FillMainMaterialList(list, regionalRows(conn), ZCListKind::Dialog, QStringLiteral("济南市单价"));
        InitDSGrid(ds, QStringLiteral("济南市"));
        LoadDEZC(ds, conn, 57);
    }

    // Sorting by rowid gives the order of insertion, so comparing with this result checks the
    // order of the saved links as well as their content.
    std::vector<std::pair<long long, double>> links()
    {
        std::vector<std::pair<long long, double>> out;
        db::Recordset rs = conn.query(
            QStringLiteral("SELECT MateID, Number FROM D_DS WHERE DMID=57 AND MateType=4 ORDER BY rowid"));
        for (; !rs.eof(); rs.moveNext())
            out.emplace_back(rs.integer(0), rs.number(1));
        return out;
    }

    grid::GridModel list;
    grid::GridModel ds;
};

TEST_F(LinksFixture, LinksLoadWithTheirQuantitiesAndAMissingMaterialStaysUnchanged)
{
    if (!ready())
        return;
    // The link to the unknown material keeps its row, giving the heading and 2 links. Leaving it
    // out would lose the link at the next save.
    ASSERT_EQ(ds.rows(), 3);
    EXPECT_EQ(ds.text(1, DSColumns::Code), QStringLiteral("1"));
    EXPECT_EQ(ds.text(1, DSColumns::Number), QStringLiteral("1.2346"));
    EXPECT_EQ(ds.text(2, DSColumns::Name), kMissingMainMaterial);
    EXPECT_EQ(ds.text(2, DSColumns::Id), QStringLiteral("999"));
    // Confirming without edits writes the same links back, to the last digit.
    SaveDEZC(conn, 57, ds);
    // The grid shows 1.2346, but saving must write 1.234567. An untouched quantity therefore
    // cannot be taken from the cell text.
    EXPECT_EQ(links(), (std::vector<std::pair<long long, double>>{{1, 1.234567}, {999, 2.5}}));
}

TEST_F(LinksFixture, AddingCopiesTheQuantityAboveAndSavingWritesEditedQuantities)
{
    if (!ready())
        return;
    const int r = rowOfCode(list, QStringLiteral("2"));
    ASSERT_GT(r, 0);
    list.setCurrentCell(r, 1);
    ASSERT_TRUE(AddZC(ds, list, r));
    // The new link in row 3 copies the quantity of row 2, the link to material 999.
    EXPECT_EQ(ds.text(3, DSColumns::Number), ds.text(2, DSColumns::Number));
    ds.setText(1, DSColumns::Number, QStringLiteral("3.5"));
    ds.setText(3, DSColumns::Number, QStringLiteral("x"));
    // Removal works on the current row, here the link to 999. What is left is material 1 with 3.5
    // and material 2 with x, which is not a number and is saved as 0.
    ds.setCurrentCell(2, 1);
    ASSERT_TRUE(RemoveZC(ds));
    SaveDEZC(conn, 57, ds);
    EXPECT_EQ(links(), (std::vector<std::pair<long long, double>>{{1, 3.5}, {2, 0}}));
    // Row 0 is the heading and cannot be added as a material.
    EXPECT_FALSE(AddZC(ds, list, 0));
}

TEST_F(LinksFixture, AnEmptyListDeletesTheLinksAndCancelWritesNothing)
{
    if (!ready())
        return;
    // Works on a copy of the grid, as a dialog would before it is confirmed; removing a row
    // changes the copy and nothing in the database.
    grid::GridModel edited = ds;
    edited.setCurrentCell(1, 1);
    RemoveZC(edited);
    // Cancelling: the list is dropped, the database keeps its links.
    EXPECT_EQ(links().size(), 2u);
    // Leaves only the headings. Saving such a grid is a valid way to delete the norm's links and
    // is not treated as nothing to do.
    InitDSGrid(edited, QStringLiteral("济南市"));
    SaveDEZC(conn, 57, edited);
    EXPECT_TRUE(links().empty());
}

// Saving replaces the old links as a whole, so a failure partway must bring the old ones back.
TEST_F(LinksFixture, AFailedSaveLeavesTheStoredLinksWhole)
{
    if (!ready())
        return;
    const auto before = links();
    // Lets the link to material 1 through and aborts on 999, so the save fails after part of the
    // work is done. Links equal to those from before then show that the partial work was undone.
    conn.execute(QStringLiteral("CREATE TRIGGER no_second BEFORE INSERT ON D_DS WHEN NEW.MateID=999 "
                                "BEGIN SELECT RAISE(ABORT, '写入失败'); END"));
    EXPECT_ANY_THROW(SaveDEZC(conn, 57, ds));
    EXPECT_EQ(links(), before);
    // A link without a material id is refused too. The trigger is dropped first, so the second
    // exception can only come from the empty id.
    ds.setText(1, DSColumns::Id, QString());
    conn.execute(QStringLiteral("DROP TRIGGER no_second"));
    EXPECT_ANY_THROW(SaveDEZC(conn, 57, ds));
    EXPECT_EQ(links(), before);
}

// ---- the material finder ----

// Every list of the main-material and material finders shows money with its two decimals, the
// base price as the regional one (186.2 is 186.20); no price stays empty where a list leaves it so.
TEST_F(Fixture, TheFindersShowEveryPriceAsMoney)
{
    if (!ready())
        return;
    // Prices with one decimal or none are stored on purpose: they show whether a list formats them
    // or just prints the number, as 186.2 against 186.20.
    conn.execute(QStringLiteral("UPDATE D_ZC SET Price=186.2 WHERE ID=1"));
    conn.execute(QStringLiteral("UPDATE D_ZCDJSD SET CorePrice=95.5 WHERE MateID=1 AND CoreCode='JN'"));
    conn.execute(QStringLiteral("UPDATE D_ZCDJZ SET CorePrice=470 WHERE MateID=1 AND CoreCode='Z8'"));
    conn.execute(QStringLiteral("UPDATE D_CJDJSD SET CorePrice=118.1 WHERE MateID=1 AND CoreCode='JN'"));
    // Gives the material finder a resource without a regional price, needed for the check on empty
    // cells.
    conn.execute(QStringLiteral("DELETE FROM D_CJDJSD WHERE MateID=2 AND CoreCode='JN'"));
    const QRegularExpression money(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    // One list under test: how to fill it, which columns hold money, and the texts expected in the
    // row with the given code, in the order of priceCols.
    struct Case {
        const char* list;
        std::function<void(grid::GridModel&)> fill;
        QList<int> priceCols;
        QString code;  // the row looked at
        QStringList prices;  // its prices, column by column
    };
    // Read after the updates above, because the rows are a copy and would otherwise hold the old
    // prices.
    const auto resources = ResourcesPricedFor(conn, QStringLiteral("SD"), QStringLiteral("JN"));
    const QString firstResource = resources.front().value(QStringLiteral("SysCode")).toString();
    const Case cases[] = {
        {"main-material guide", [&](grid::GridModel& g) { FillMainMaterialList(g, GuideRows(conn), ZCListKind::Guide, QString()); },
         {Z::BasePrice, Z::Price}, QStringLiteral("1"), {QStringLiteral("186.20"), QStringLiteral("470.00")}},
        {"main-material dialogs", [&](grid::GridModel& g) { FillMainMaterialList(g, regionalRows(conn), ZCListKind::Dialog, QString()); },
         {Z::BasePrice, Z::Price}, QStringLiteral("1"), {QStringLiteral("186.20"), QStringLiteral("95.50")}},
        {"material finder", [&](grid::GridModel& g) { InitCJGrid(g, resources, false); }, {CJColumns::Price},
         firstResource, {QStringLiteral("118.10")}},
        {"material finder band", [&](grid::GridModel& g) { FillFinderPanel(g, resources); }, {3}, firstResource,
         {QStringLiteral("118.10")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        grid::GridModel list;
        c.fill(list);
        // The finder band has its code in column 0, while the other lists keep it in the column of
        // Z::Code; the band is recognised by its price column 3.
        const int codeCol = c.priceCols == QList<int>{3} ? 0 : Z::Code;
        const int r = rowOfCode(list, c.code, codeCol);
        ASSERT_GT(r, 0);
        for (int k = 0; k < c.priceCols.size(); ++k)
            EXPECT_EQ(list.text(r, c.priceCols[k]), c.prices[k]);
        // Counts cells without a price. The material finders must have at least one, from the
        // price deleted above; the main-material lists are left out because their rows come with a
        // price.
        int empty = 0;
        for (int row = 1; row < list.rows(); ++row)
            for (const int col : c.priceCols) {
                const QString text = list.text(row, col);
                empty += text.isEmpty();
                EXPECT_TRUE(text.isEmpty() || money.match(text).hasMatch()) << row << ":" << text.toStdString();
            }
        // The material without a price of the region shows none, not 0.00.
        if (c.priceCols != QList<int>{Z::BasePrice, Z::Price})
            EXPECT_GE(empty, 1);
    }
}

// A price shown to the cent that is left as shown is no new price: the stored digits stay.
TEST_F(Fixture, APriceLeftAsShownKeepsItsStoredDigits)
{
    if (!ready())
        return;
    conn.execute(QStringLiteral("UPDATE D_ZCDJSD SET CorePrice=3.456 WHERE MateID=1 AND CoreCode='JN'"));
    grid::GridModel list;
    FillMainMaterialList(list, regionalRows(conn), ZCListKind::Dialog, QString());
    const int r = rowOfCode(list, QStringLiteral("1"));
    ASSERT_GT(r, 0);
    ASSERT_EQ(list.text(r, Z::Price), QStringLiteral("3.46"));
    const PriceTarget target{QStringLiteral("SD"), QStringLiteral("JN")};
    // 3.456 is shown as 3.46. Comparing the cell with the stored number would see a difference and
    // overwrite it with 3.46, so the comparison has to be made with the shown value.
    EXPECT_EQ(WriteBackEdit(conn, target, list, r, Z::Price, ZCListKind::Dialog).outcome, WriteBack::Unchanged);
    db::Recordset p = conn.query(QStringLiteral("SELECT CorePrice FROM D_ZCDJSD WHERE MateID=1 AND CoreCode='JN'"));
    EXPECT_DOUBLE_EQ(p.number(0), 3.456);
    // One cent away from the shown 3.46, hence a real edit, and the extra digits are given up.
    list.setText(r, Z::Price, QStringLiteral("3.45"));
    EXPECT_EQ(WriteBackEdit(conn, target, list, r, Z::Price, ZCListKind::Dialog).outcome, WriteBack::Written);
    EXPECT_EQ(list.text(r, Z::Price), QStringLiteral("3.45"));
}

TEST_F(Fixture, TheFinderListsEveryResourceWithTheRegionsPriceOrNone)
{
    if (!ready())
        return;
    // Removes the price of the resource with the lowest ID. The row count must still equal that of
    // D_CJ, since a missing price empties the cell but does not drop the row.
    conn.execute(QStringLiteral("DELETE FROM D_CJDJSD WHERE MateID=(SELECT MIN(ID) FROM D_CJ)"));
    const auto rows = ResourcesPricedFor(conn, QStringLiteral("SD"), QStringLiteral("JN"));
    EXPECT_EQ(static_cast<long long>(rows.size()), count(QStringLiteral("SELECT COUNT(*) FROM D_CJ")));
    grid::GridModel system;
    InitCJGrid(system, rows, false);
    EXPECT_EQ(system.colWidth(CJColumns::Name), 3300);
    int withoutPrice = 0;
    for (int r = 1; r < system.rows(); ++r)
        withoutPrice += system.text(r, CJColumns::Price).isEmpty();
    EXPECT_GE(withoutPrice, 1);
    // The price set becomes part of a table name, as SD does in D_CJDJSD, so a set name containing
    // a space is refused with an exception.
    EXPECT_ANY_THROW(ResourcesPricedFor(conn, QStringLiteral("S D"), QStringLiteral("JN")));
}

TEST_F(Fixture, PickedMaterialsKeepTheirOrderAndCanBePickedTwice)
{
    if (!ready())
        return;
    grid::GridModel system;
    grid::GridModel picked;
    InitCJGrid(system, ResourcesPricedFor(conn, QStringLiteral("SD"), QStringLiteral("JN")), false);
    // Passing true makes the picked list: just a heading here, and a name column of 2500 instead
    // of the 3300 of the system list.
    InitCJGrid(picked, {}, true);
    EXPECT_EQ(picked.rows(), 1);
    EXPECT_EQ(picked.colWidth(CJColumns::Name), 2500);
    // Row 3 is added twice and must appear twice; picking neither sorts nor removes duplicates.
    for (int r : {3, 1, 2, 3}) {
        system.setCurrentCell(r, 1);
        ASSERT_TRUE(AddToSelected(system, picked));
    }
    const auto code = [&](int r) { return system.text(r, CJColumns::Code).toLong(); };
    EXPECT_EQ(PickedCodes(picked), (QList<long>{code(3), code(1), code(2), code(3)}));
    // Row 2 of the picked list holds the second pick, system row 1. Removing it leaves 3, 2, 3, so
    // both picks of row 3 stay.
    picked.setCurrentCell(2, 1);
    ASSERT_TRUE(RemoveFromSelected(picked));
    EXPECT_EQ(PickedCodes(picked), (QList<long>{code(3), code(2), code(3)}));
    // With the heading as the current row neither removing nor adding does anything, and both
    // report false.
    picked.setCurrentCell(0, 1);
    EXPECT_FALSE(RemoveFromSelected(picked));
    system.setCurrentCell(0, 1);
    EXPECT_FALSE(AddToSelected(system, picked));
}

TEST_F(Fixture, TheCodeSearchOfTheFinderMatchesWholeCodesAndFindsHiddenRows)
{
    if (!ready())
        return;
    grid::GridModel system;
    InitCJGrid(system, ResourcesPricedFor(conn, QStringLiteral("SD"), QStringLiteral("JN")), false);
    // The code and name columns are passed explicitly because this grid is laid out by CJColumns,
    // not by the main-material columns.
    ShowFindCJ(system, 2, QStringLiteral("木"), CJColumns::Code, CJColumns::Name);
    int hidden = -1;
    for (int r = 1; r < system.rows(); ++r) {
        EXPECT_EQ(system.rowHeight(r) > 0, system.text(r, CJColumns::Name).contains(QStringLiteral("木"))) << r;
        if (hidden < 0 && system.rowHeight(r) == 0)
            hidden = r;
    }
    ASSERT_GT(hidden, 0);
    // Finding a row by its code leaves the name filter in force: the row number is returned while
    // the row keeps height 0.
    EXPECT_EQ(ShowFindCJ(system, 1, system.text(hidden, CJColumns::Code), CJColumns::Code, CJColumns::Name), hidden);
    EXPECT_EQ(system.rowHeight(hidden), 0);
}

TEST_F(Fixture, ThePanelSearchesItsSearchColumnByPrefixOrAnywhere)
{
    if (!ready())
        return;
    grid::GridModel panel;
    FillFinderPanel(panel, ResourcesPricedFor(conn, QStringLiteral("SD"), QStringLiteral("JN")));
    EXPECT_EQ(panel.cols(), 5);
    EXPECT_EQ(panel.text(0, 3), QStringLiteral("地区价"));
    EXPECT_TRUE(panel.isColHidden(4));
    const QString name = panel.text(5, 1);
    // Takes the second and third characters of the name without spaces, so ABCD gives BC. Row 5
    // can then be found only by searching inside names, though an earlier row may match first.
    const QString middle = QString(name).remove(QLatin1Char(' ')).mid(1, 2);
    const int anywhere = LocateInPanel(panel, 1, middle, true);
    ASSERT_GT(anywhere, 0);
    EXPECT_TRUE(panel.text(anywhere, 1).remove(QLatin1Char(' ')).contains(middle));
    // An empty text would be a prefix of every name; it is answered with -1 instead of the first
    // row.
    EXPECT_EQ(LocateInPanel(panel, 1, QString(), false), -1);
}

}  // namespace

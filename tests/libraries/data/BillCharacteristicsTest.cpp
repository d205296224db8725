// The item characteristics of a bill row without a window: the column-48 text, the grid filled
// from it or from either edition of the library, the value lists, the write-back into the row's
// name in both forms, the learning of typed descriptions, the row commands and the clipboard.
#include "libraries/data/BillCharacteristics.h"

#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace billlib;

// Texts are compared as std::string so that a failure prints them readably.
std::string s(const QString& text) { return text.toStdString(); }
// The case tables hold plain literals in UTF-8; this turns them into QString.
QString u(const char* text) { return QString::fromUtf8(text); }

// A small library of both editions: item 010101001 has the characteristics 1 ("砖品种") and
// 2 ("砂浆强度") and a stale ID; in the 2013 edition the same code lists its own names.
class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library file is made new in the test's own temporary folder, so no test sees the
        // changes of another.
        conn.open(dir.filePath(QStringLiteral("BillMain.mdb")), {}, db::Connection::OpenMode::CreateIfMissing);
        // Both editions get the same three tables; those of the 2013 edition differ in the suffix
        // _2 alone.
        for (const char* twin : {"", "_2"}) {
            const QString t = QString::fromLatin1(twin);
            // The text columns ignore letter case when SQL compares them. Code that has to tell
            // "mu10" from "MU10" therefore cannot leave it to a plain comparison in the query.
            conn.execute("CREATE TABLE Bill" + t +
                         " (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT COLLATE NOCASE, BeWrite TEXT COLLATE NOCASE)");
            conn.execute("CREATE TABLE BillWrite" + t +
                         " (ID INTEGER PRIMARY KEY AUTOINCREMENT, BeWrite TEXT COLLATE NOCASE, bak INTEGER)");
            conn.execute("CREATE TABLE BillWriteValue" + t +
                         " (ID INTEGER PRIMARY KEY AUTOINCREMENT, BeID INTEGER, Name TEXT COLLATE NOCASE)");
        }
        // The list '1;99;x;2' has a number without a record and a piece that is no number. An
        // empty list and one of a single blank are separate items because they load differently,
        // and '6;5' is out of order to show that the list's order counts.
        conn.executeScript(QStringLiteral(
            "INSERT INTO BillWrite (ID, BeWrite) VALUES (1, '砖品种'), (2, '砂浆强度'), (3, '部位');"
            "INSERT INTO BillWriteValue (BeID, Name) VALUES (1, 'MU10'), (1, 'MU15'), (2, 'M5');"
            "INSERT INTO Bill (ID, Code, BeWrite) VALUES (10, '010101001', '1;99;x;2'), (11, '010101002', ''),"
            " (12, '010101003', ' ');"
            "INSERT INTO BillWrite_2 (ID, BeWrite) VALUES (5, '砖品种'), (6, '墙体类型');"
            "INSERT INTO BillWriteValue_2 (BeID, Name) VALUES (5, '页岩砖');"
            "INSERT INTO Bill_2 (ID, Code, BeWrite) VALUES (20, '010101001', '6;5');"));
    }

    // Members are destroyed in reverse order, so conn closes the library file before the folder is
    // removed.
    QTemporaryDir dir;
    db::Connection conn;
    // Edition 1 has the plain table names and the 2013 edition those with the suffix. The tests
    // pass one or the other, so no state decides which library is read.
    const BillTables plain = BillTablesOf(1);
    const BillTables twin = BillTablesOf(kSpec2013);
};

// A grid with its columns set up and no data rows, just the heading.
grid::GridModel newGrid()
{
    grid::GridModel g;
    InitTZGrid(g);
    return g;
}

// Data rows as "characteristic=description" texts.
QStringList rowsOf(const grid::GridModel& g)
{
    QStringList rows;
    // Row 0 is the heading. An empty data row gives "=", so a test can tell it from a missing one.
    for (int r = 1; r < g.rows(); ++r)
        rows.append(g.text(r, tzcol::kCharacteristic) + u'=' + g.text(r, tzcol::kDescription));
    return rows;
}

// Replaces the grid's data rows with the given ones, without adding an empty last row, and numbers
// them as the row commands would.
void setRows(grid::GridModel& g, const QList<QPair<const char*, const char*>>& rows)
{
    ClearTZGrid(g);
    for (const auto& [characteristic, description] : rows) {
        const int r = g.rows();
        g.setRows(r + 1);
        g.setText(r, tzcol::kCharacteristic, u(characteristic));
        g.setText(r, tzcol::kDescription, u(description));
    }
    RenumberTZGrid(g);
}

TEST(BillTZText, ReadSplitsAtEveryDollarAndColon)
{
    struct Case {
        const char* text;
        QList<QStringList> entries;
    };
    // Each "$" starts another entry, so a text that ends with one has a last entry made of a
    // single empty piece: "a:b:x$" gives a, b, x and then "". An empty text has no entry at all.
    const Case cases[] = {
        {"", {}},
        {"砖品种:MU10$砂浆强度:$", {{"砖品种", "MU10"}, {"砂浆强度", ""}, {""}}},
        {"只有名称", {{"只有名称"}}},
        {"$$", {{""}, {""}, {""}}},
        {"a:b:x$", {{"a", "b", "x"}, {""}}},
        {"a:1:2:3:4$", {{"a", "1", "2", "3", "4"}, {""}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadBillTZText(u(c.text)), c.entries) << c.text;
}

// A "$" or ":" typed inside a characteristic or a description is stored in its full-width form,
// so the text reads back as the same entries.
TEST(BillTZText, TypedSeparatorsNeverSplitOrShiftTheList)
{
    struct Case {
        const char* characteristic;
        const char* description;
        const char* stored;
    };
    // The third text of each case is the stored form. "C30:抗渗" becomes "C30：抗渗" inside the
    // description, so the one plain colon left is the separator after 强度.
    const Case cases[] = {
        {"砖品种", "MU10", "砖品种:MU10$"},
        {"砖品种", "", "砖品种:$"},
        {"强度", "C30:抗渗", "强度:C30：抗渗$"},
        {"单价", "$5/m", "单价:＄5/m$"},
        {"a:b", "x", "a：b:x$"},
        {"a$b", "y$z:w", "a＄b:y＄z：w$"},
    };
    for (const Case& c : cases) {
        const QString text = WriteBillTZText({{u(c.characteristic), u(c.description)}});
        EXPECT_EQ(s(text), c.stored);
        const QList<TZEntry> back = ReadBillTZText(text);
        // The entry written and the empty one behind the closing "$".
        ASSERT_EQ(back.size(), 2) << c.stored;
        EXPECT_EQ(back[0].size(), 2) << c.stored;
        // Reading does not turn the full-width signs back, so the pieces are compared with the
        // mended form and not with what was typed.
        EXPECT_EQ(back[0][0], MendTZPiece(u(c.characteristic)));
        EXPECT_EQ(back[0][1], MendTZPiece(u(c.description)));
    }
}

TEST(TZGrid, ATextFillsItsEntriesPlusTheEmptyLastRowAndSparePiecesGoToTheHiddenColumns)
{
    grid::GridModel g = newGrid();
    // Seven columns, of which the number, the characteristic in 3 and the description in 4 are
    // visible. The columns are given as plain numbers here, which pins the layout itself.
    EXPECT_EQ(g.cols(), 7);
    EXPECT_EQ(s(g.text(0, 3)), "项目特征");
    EXPECT_TRUE(g.isColHidden(1) && g.isColHidden(2) && g.isColHidden(5) && g.isColHidden(6));
    EXPECT_EQ(g.colWidth(4), 3000);

    // True means that the grid had a column for each piece. The closing "$" gives the empty last
    // row, and that row is numbered too.
    EXPECT_TRUE(FillTZGridFromText(g, u("A:x$B:y$")));
    EXPECT_EQ(rowsOf(g), QStringList({"A=x", "B=y", "="}));
    EXPECT_EQ(s(g.text(3, 0)), "3");

    ClearTZGrid(g);
    EXPECT_TRUE(FillTZGridFromText(g, u("a:b:x$")));
    EXPECT_EQ(rowsOf(g), QStringList({"a=b", "="}));
    // The third piece has no visible column and is kept in hidden column 5.
    EXPECT_EQ(s(g.text(1, 5)), "x");

    // more pieces than the grid takes: what fits is shown, the entries after it too
    ClearTZGrid(g);
    // Five pieces for four columns: a, 1, 2 and 3 go to columns 3 to 6, and the 4 has no place,
    // which makes the result false. This text has no closing "$", so no empty row follows.
    EXPECT_FALSE(FillTZGridFromText(g, u("a:1:2:3:4$b:y")));
    EXPECT_EQ(rowsOf(g), QStringList({"a=1", "b=y"}));
    EXPECT_EQ(s(g.text(1, 6)), "3");
}

TEST_F(Library, LoadFillsFromTheRowsTextOrEitherEditionsLibrary)
{
    ui::RecordingResponder boxes;
    struct Case {
        const char* name;
        // A pointer, so that each case can name one of the fixture's two table sets.
        const BillTables* tables;
        TZBillRow row;
        TZLookup lookup;
        TZLoadResult result;
        QStringList rows;
    };
    // A row is given as code, record id and text. By code, the first nine digits name the item, so
    // 010101001001 finds 010101001. Of its list '1;99;x;2' the pieces 99 and x are passed over,
    // and 1 and 2 remain. An empty list and a missing item leave one empty row, a list of one
    // blank leaves none.
    const Case cases[] = {
        {"own text wins", &plain, {"010101001001", "10", "X:y$"}, TZLookup::ByCode, TZLoadResult::FromText, {"X=y", "="}},
        {"by code, stale pieces skipped", &plain, {"010101001001", "", ""}, TZLookup::ByCode,
         TZLoadResult::FromLibrary, {"砖品种=", "砂浆强度="}},
        {"by record id", &plain, {"x", "10", ""}, TZLookup::ByRecordId, TZLoadResult::FromLibrary,
         {"砖品种=", "砂浆强度="}},
        {"2013 edition", &twin, {"x", "20", ""}, TZLookup::ByRecordId, TZLoadResult::FromLibrary,
         {"墙体类型=", "砖品种="}},
        {"2013 edition by code", &twin, {"010101001002", "", ""}, TZLookup::ByCode, TZLoadResult::FromLibrary,
         {"墙体类型=", "砖品种="}},
        {"empty list", &plain, {"010101002001", "11", ""}, TZLookup::ByRecordId, TZLoadResult::FromLibrary, {"="}},
        {"blank list names nothing", &plain, {"", "12", ""}, TZLookup::ByRecordId, TZLoadResult::FromLibrary, {}},
        {"no item", &plain, {"", "999", ""}, TZLookup::ByRecordId, TZLoadResult::NoItem, {"="}},
        {"record id not a number", &plain, {"", "abc", ""}, TZLookup::ByRecordId, TZLoadResult::NoItem, {"="}},
        {"no item by code", &plain, {"999999999", "", ""}, TZLookup::ByCode, TZLoadResult::NoItem, {"="}},
    };
    for (const Case& c : cases) {
        grid::GridModel g = newGrid();
        // The grid starts with a row of an earlier item. It appears in none of the expected rows,
        // so loading has to clear the grid first.
        setRows(g, {{"old", "row"}});
        EXPECT_EQ(LoadTZ(g, conn, *c.tables, c.row, c.lookup), c.result) << c.name;
        EXPECT_EQ(rowsOf(g), c.rows) << c.name;
    }
    grid::GridModel g = newGrid();
    // The hidden id column gets the record numbers of the characteristics, while the row numbers
    // run on without gaps for skipped pieces.
    LoadTZ(g, conn, plain, {"", "10", ""}, TZLookup::ByRecordId);
    EXPECT_EQ(s(g.text(1, tzcol::kId)), "1");
    EXPECT_EQ(s(g.text(2, tzcol::kId)), "2");
    EXPECT_EQ(s(g.text(2, tzcol::kNumber)), "2");
    // An item that is not found is told by the result alone, without a message box.
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(Library, AnUnreadableLibraryIsReportedAndNothingIsWritten)
{
    ui::RecordingResponder boxes;
    // With the table gone the query fails, which is a different result from an item that is not
    // there: Failed comes with one warning, NoItem stays silent.
    conn.execute(QStringLiteral("DROP TABLE BillWrite"));
    grid::GridModel g = newGrid();
    EXPECT_EQ(LoadTZ(g, conn, plain, {"", "10", ""}, TZLookup::ByRecordId), TZLoadResult::Failed);
    EXPECT_EQ(boxes.texts(), QStringList({kTZLoadFailedMessage}));
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
}

TEST_F(Library, TheValueListIsTheEditionsOwn)
{
    // A second record of the same name but without values. The list is looked up by name and takes
    // in both.
    conn.execute(QStringLiteral("INSERT INTO BillWrite (ID, BeWrite) VALUES (4, '砖品种')"));
    struct Case {
        const BillTables* tables;
        const char* characteristic;
        const char* list;
    };
    // A list begins with "|" and has another after each value. A characteristic without values,
    // like one not in the library, gives an empty text and so no list.
    const Case cases[] = {
        {&plain, "砖品种", "|MU10|MU15||"},  // the second, valueless row adds an empty choice
        {&plain, "砂浆强度", "|M5|"},
        {&plain, "部位", ""},
        {&plain, "不在库中", ""},
        {&twin, "砖品种", "|页岩砖|"},
        {&twin, "墙体类型", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s(TZValueList(conn, *c.tables, u(c.characteristic))), c.list) << c.characteristic;

    grid::GridModel g = newGrid();
    setRows(g, {{"砂浆强度", ""}});
    // The list belongs to the whole description column and not to one cell, so it has to be filled
    // again whenever another row is to be edited.
    FillTZValueList(g, 1, conn, plain);
    EXPECT_EQ(s(g.colComboList(tzcol::kDescription)), "|M5|");
}

TEST(TZWriteBackForms, TheNameCellIsRewrittenFromItsBaseNameInEitherForm)
{
    struct Case {
        const char* label;
        TZPutKind kind;
        QList<QPair<const char*, const char*>> rows;
        const char* cell;
        bool write;
        const char* newName;
        const char* text;
    };
    // Short names keep the cases below to one line each: D writes the descriptions alone, W the
    // numbered characteristics with them.
    const auto D = TZPutKind::DescriptionsOnly;
    const auto W = TZPutKind::WithCharacteristics;
    // The base name ends at the first ";" or line break, whichever comes first, so a second write
    // replaces the old tail. Rows without a description are left out of the name and of its
    // numbering: with B empty, C becomes 2. The stored text keeps B as "B:$", so the row comes
    // back on the next load.
    const Case cases[] = {
        {"long", W, {{"A", "x"}, {"B", ""}, {"C", "y"}}, "N", true, "N\r\n1.A:x\r\n2.C:y\r\n", "A:x$B:$C:y$"},
        {"short", D, {{"A", "x"}, {"B", ""}, {"C", "y"}}, "N", true, "N;x,y", "A:x$B:$C:y$"},
        {"old short tail", D, {{"A", "z"}}, "N;x,y", true, "N;z", "A:z$"},
        {"old long tail", D, {{"A", "z"}}, "N\r\n1.A:x\r\n", true, "N;z", "A:z$"},
        {"first stop wins", W, {{"A", "z"}}, "N\r\n1;2", true, "N\r\n1.A:z\r\n", "A:z$"},
        {"colon", D, {{"强度", "C30:P6"}}, "N", true, "N;C30：P6", "强度:C30：P6$"},
        {"dollar", W, {{"单价", "$5"}}, "N", true, "N\r\n1.单价:＄5\r\n", "单价:＄5$"},
        {"empty rows dropped", D, {{"A", "x"}, {"", ""}}, "N", true, "N;x", "A:x$"},
        {"description only", D, {{"", "x"}}, "N", true, "N;x", ":x$"},
        {"no description", W, {{"A", ""}, {"B", ""}}, "N", false, "", ""},
        {"no rows", D, {}, "N", false, "", ""},
    };
    for (const Case& c : cases) {
        grid::GridModel g = newGrid();
        setRows(g, c.rows);
        const TZWriteBack wb = ComposeTZWriteBack(g, c.kind, u(c.cell));
        // When no row has a description, write is false and both texts stay empty; they are then
        // not meant for the row.
        EXPECT_EQ(wb.write, c.write) << c.label;
        EXPECT_EQ(s(wb.name), c.newName) << c.label;
        EXPECT_EQ(s(wb.tzText), c.text) << c.label;
    }
    // the grid shows the description as it was written
    grid::GridModel g = newGrid();
    setRows(g, {{"强度", "C30:P6"}});
    // Composing also puts the mended description back into the grid, so it is more than a reading
    // of the rows.
    ComposeTZWriteBack(g, D, u("N"));
    EXPECT_EQ(s(g.text(1, tzcol::kDescription)), "C30：P6");
}

// An editor row as the windows see it.
struct FakeRow : TZBillTarget {
    // False stands for no bill row to write to.
    bool present = true;
    QString name = QStringLiteral("砖基础");
    QString text;
    // The counters tell one write from several with the same result, which the name and text alone
    // would not show.
    int writes = 0;
    int fits = 0;
    bool hasRow() const override { return present; }
    QString nameCell() const override { return name; }
    // Keeps the name as the next nameCell(), so one put after another starts from what the last
    // one wrote.
    void writeNameAndText(const QString& n, const QString& t) override
    {
        name = n;
        text = t;
        ++writes;
    }
    void fitNameColumn() override { ++fits; }
};

TEST_F(Library, PutWritesOnceFitsTheLongFormAndLearnsTheCurrentRowsValue)
{
    ui::RecordingResponder boxes;
    grid::GridModel g = newGrid();
    LoadTZ(g, conn, plain, {"", "10", ""}, TZLookup::ByRecordId);
    g.setText(2, tzcol::kDescription, u("M7.5"));
    // The current row decides which value is learned; the name and the text are made from all the
    // rows.
    g.setCurrentCell(2, tzcol::kDescription);
    FakeRow row;
    PutTZToBill(g, TZPutKind::WithCharacteristics, row, {&conn, plain});
    EXPECT_EQ(row.writes, 1);
    EXPECT_EQ(row.fits, 1);
    // The second grid row gets number 1 in the name, because 砖品种 has no description and is not
    // counted. The stored text still lists both.
    EXPECT_EQ(s(row.name), "砖基础\r\n1.砂浆强度:M7.5\r\n");
    EXPECT_EQ(s(row.text), "砖品种:$砂浆强度:M7.5$");
    // The typed value is learned behind the one already there.
    EXPECT_EQ(s(TZValueList(conn, plain, u("砂浆强度"))), "|M5|M7.5|");

    // short form: fitted only where the window asks for it
    PutTZToBill(g, TZPutKind::DescriptionsOnly, row, {&conn, plain});
    // The long tail of the first put is cut off before the short one is added.
    EXPECT_EQ(s(row.name), "砖基础;M7.5");
    EXPECT_EQ(row.fits, 1);
    // The last argument asks for the fitting that the short form leaves out by default.
    PutTZToBill(g, TZPutKind::DescriptionsOnly, row, {&conn, plain}, true);
    EXPECT_EQ(row.fits, 2);
    // The value was put three times and stands in the list once.
    EXPECT_EQ(s(TZValueList(conn, plain, u("砂浆强度"))), "|M5|M7.5|");

    // nothing to write: the row and the library stay
    g.setText(2, tzcol::kDescription, QString());
    PutTZToBill(g, TZPutKind::DescriptionsOnly, row, {&conn, plain});
    EXPECT_EQ(row.writes, 3);
    FakeRow none;
    none.present = false;
    g.setText(1, tzcol::kDescription, u("MU20"));
    g.setCurrentCell(1, tzcol::kDescription);
    // Without a bill row nothing is learned either, although the current row has the new value
    // MU20.
    EXPECT_FALSE(PutTZToBill(g, TZPutKind::DescriptionsOnly, none, {&conn, plain}).write);
    EXPECT_EQ(s(TZValueList(conn, plain, u("砖品种"))), "|MU10|MU15|");
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(Library, LearningAddsAValueOnlyWhenItIsNotThereAlready)
{
    ui::RecordingResponder boxes;
    struct Case {
        const BillTables* tables;
        const char* characteristic;
        const char* description;
        TZLearnResult result;
    };
    // The cases run in order on one library: MU20 is added by the third and found by the fourth.
    // Trailing blanks do not make a new value, a blank description is not learned, and a name
    // missing from the library is not added to it.
    const Case cases[] = {
        {&plain, "砖品种", "MU10", TZLearnResult::AlreadyThere},
        {&plain, "砖品种  ", "MU10  ", TZLearnResult::AlreadyThere},
        {&plain, "砖品种", "MU20", TZLearnResult::Added},
        {&plain, "砖品种", "MU20", TZLearnResult::AlreadyThere},
        {&plain, "砖品种", "mu10", TZLearnResult::Added},  // letter case counts, as stated
        {&plain, "部位", "基础", TZLearnResult::Added},
        {&plain, "不在库中", "x", TZLearnResult::Nothing},
        {&plain, "砖品种", "   ", TZLearnResult::Nothing},
        {&plain, "", "x", TZLearnResult::Nothing},
        {&twin, "砖品种", "MU20", TZLearnResult::Added},
        {&twin, "砖品种", "页岩砖", TZLearnResult::AlreadyThere},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LearnTZValue(conn, *c.tables, u(c.characteristic), u(c.description)), c.result)
            << c.characteristic << " / " << c.description;
    // New values follow in the order they were learned, and each edition keeps its own list.
    EXPECT_EQ(s(TZValueList(conn, plain, u("砖品种"))), "|MU10|MU15|MU20|mu10|");
    EXPECT_EQ(s(TZValueList(conn, twin, u("砖品种"))), "|页岩砖|MU20|");
    // No transaction is left open, whatever the result of a case was.
    EXPECT_EQ(conn.transactionLevel(), 0);
    EXPECT_TRUE(boxes.texts().isEmpty());

    // a learned value survives a fresh read of the library
    const QString path = conn.path();
    conn.close();
    db::Connection again;
    again.open(path);
    EXPECT_EQ(s(TZValueList(again, twin, u("砖品种"))), "|页岩砖|MU20|");
}

TEST_F(Library, ALearningFailureIsReportedAndTheGridKeepsItsText)
{
    ui::RecordingResponder boxes;
    // The trigger refuses the insert itself, so the failure comes after the value was found to be
    // new.
    conn.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON BillWriteValue "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    grid::GridModel g = newGrid();
    setRows(g, {{"砖品种", "MU30"}});
    g.setCurrentCell(1, tzcol::kDescription);
    EXPECT_EQ(SaveTZToLib(g, conn, plain), TZLearnResult::Failed);
    // The failure ends in one message and a result. No exception reaches the caller, and the
    // transaction is closed.
    EXPECT_EQ(boxes.texts(), QStringList({kTZSaveFailedMessage}));
    EXPECT_EQ(s(g.text(1, tzcol::kDescription)), "MU30");
    EXPECT_EQ(conn.transactionLevel(), 0);
    EXPECT_EQ(s(TZValueList(conn, plain, u("砖品种"))), "|MU10|MU15|");
}

TEST(TZRowCommands, InsertAddAndDeleteKeepTheNumbering)
{
    grid::GridModel g = newGrid();
    AddOneRow(g);  // no current row: at the end
    EXPECT_EQ(g.rows(), 2);
    // Starts again with two known rows; from here the result depends on the current row.
    setRows(g, {{"A", "1"}, {"B", "2"}});
    g.setCurrentCell(1, tzcol::kCharacteristic);
    AddOneRow(g);
    // Adding puts the empty row below the current one, so with row 1 current the new row is 2 and
    // B moves to 3.
    EXPECT_EQ(rowsOf(g), QStringList({"A=1", "=", "B=2"}));
    g.setCurrentCell(3, tzcol::kCharacteristic);
    InertOneRow(g);
    // Inserting puts it above: B was current as row 3, the new row takes its place and B becomes
    // row 4.
    EXPECT_EQ(rowsOf(g), QStringList({"A=1", "=", "=", "B=2"}));
    for (int r = 1; r < g.rows(); ++r)
        EXPECT_EQ(g.text(r, tzcol::kNumber), QString::number(r));
    g.setCurrentCell(1, tzcol::kCharacteristic);
    // Deletes the current row and numbers the rest again; B goes from 4 to 3.
    EXPECT_TRUE(DelOneRow(g));
    EXPECT_EQ(rowsOf(g), QStringList({"=", "=", "B=2"}));
    EXPECT_EQ(s(g.text(3, tzcol::kNumber)), "3");

    grid::GridModel empty = newGrid();
    // With the heading alone there is nothing to delete, and the result says so.
    EXPECT_FALSE(DelOneRow(empty));
    InertOneRow(empty);  // no current row: the first data row
    EXPECT_EQ(empty.rows(), 2);
    EXPECT_EQ(s(empty.text(1, tzcol::kNumber)), "1");
}

TEST(TZRowCommands, TheClipboardIsSharedAndAnEmptyOneIsRefused)
{
    ui::RecordingResponder boxes;
    // The clipboard is shared by the whole program, so it is emptied before and after; otherwise
    // the result would depend on which test ran earlier.
    TZClipboard().clear();
    grid::GridModel pane = newGrid();
    setRows(pane, {{"X", "keep"}});
    // The refused paste says why in a message and leaves the grid's own rows in place.
    EXPECT_FALSE(PasteTZ(pane));
    EXPECT_EQ(boxes.texts(), QStringList({kTZNothingCopiedMessage}));
    EXPECT_EQ(rowsOf(pane), QStringList({"X=keep"}));

    grid::GridModel dialog = newGrid();
    CopyTZ(dialog);  // no data rows: the clipboard stays empty
    EXPECT_TRUE(TZClipboard().isEmpty());
    setRows(dialog, {{"A", "x"}, {"B", ""}});
    // Values in hidden columns, to show that copying takes the whole row and not just what is
    // visible.
    dialog.setText(1, tzcol::kId, u("7"));
    dialog.setText(2, tzcol::kSpare1, u("s"));
    CopyTZ(dialog);
    EXPECT_TRUE(PasteTZ(pane));
    // Pasting replaces the rows of the other grid: "X=keep" is gone.
    EXPECT_EQ(rowsOf(pane), QStringList({"A=x", "B="}));
    EXPECT_EQ(s(pane.text(1, tzcol::kId)), "7");
    EXPECT_EQ(s(pane.text(2, tzcol::kSpare1)), "s");
    EXPECT_EQ(s(pane.text(2, tzcol::kNumber)), "2");
    // The one message is still that of the refused paste; the second paste added none.
    EXPECT_EQ(boxes.texts().size(), 1);
    TZClipboard().clear();
}

TEST_F(Library, TheValueEditorReadsAndReplacesTheWholeListInOrder)
{
    TZValues values = ReadTZValues(conn, plain, u("砖品种"));
    // The id is needed for writing the list back. An id of 0 means that the characteristic is not
    // in the library, while 部位 has an id and simply no values yet.
    EXPECT_EQ(values.id, 1);
    EXPECT_EQ(values.values, QStringList({"MU10", "MU15"}));
    EXPECT_EQ(ReadTZValues(conn, plain, u("部位")).id, 3);
    EXPECT_TRUE(ReadTZValues(conn, plain, u("部位")).values.isEmpty());
    EXPECT_EQ(ReadTZValues(conn, plain, u("不在库中")).id, 0);
    EXPECT_EQ(ReadTZValues(conn, twin, u("砖品种")).id, 5);

    ReplaceTZValues(conn, plain, 1, {"MU15", "", "MU10", "MU15"});
    // The empty text is dropped, but the repeated MU15 stays: the list is stored as given and not
    // made unique as learning would do.
    EXPECT_EQ(s(TZValueList(conn, plain, u("砖品种"))), "|MU15|MU10|MU15|");
    EXPECT_EQ(s(TZValueList(conn, plain, u("砂浆强度"))), "|M5|");
    ReplaceTZValues(conn, plain, 3, {"基础"});
    EXPECT_EQ(s(TZValueList(conn, plain, u("部位"))), "|基础|");
    // An empty list removes the values, and the choice list becomes an empty text.
    ReplaceTZValues(conn, plain, 1, {});
    EXPECT_EQ(s(TZValueList(conn, plain, u("砖品种"))), "");
    ReplaceTZValues(conn, plain, 0, {"x"});  // no characteristic: nothing written anywhere
    EXPECT_EQ(conn.query(QStringLiteral("SELECT COUNT(*) FROM BillWriteValue WHERE BeID = 0")).integer(0), 0);
}

TEST_F(Library, AFailedReplaceLeavesTheOldList)
{
    // The trigger refuses the second value alone, so the failure comes when the replacement is
    // already under way.
    conn.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON BillWriteValue WHEN NEW.Name = 'bad' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The error goes on to the caller here, unlike in learning, which reports it and returns a
    // result.
    EXPECT_THROW(ReplaceTZValues(conn, plain, 1, {"new", "bad"}), db::Error);
    EXPECT_EQ(conn.transactionLevel(), 0);
    // Neither a missing old value nor the "new" one written before the failure remains: the
    // replacement is done as a whole or not at all.
    EXPECT_EQ(s(TZValueList(conn, plain, u("砖品种"))), "|MU10|MU15|");
}

}  // namespace

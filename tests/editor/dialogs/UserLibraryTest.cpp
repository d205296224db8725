/*
 * Exercises the user libraries kept as grid files in one directory, and the row commands that work
 * on their grids. The fixture supplies a temporary directory plus recorders for message boxes and
 * file dialogs, so a test queues an answer first and counts what was said afterwards. Most tests
 * fill a grid in memory, run a function of the dialogs namespace, often with the library's own
 * rules, and compare whole columns as string lists. Row 0 holds the headings, so n items need n +
 * 1 rows.
 */
#include "editor/dialogs/OtherItemsLibrary.h"
#include "editor/dialogs/SupplementaryRules.h"
#include "editor/dialogs/UserLibrary.h"
#include "editor/materials/EquipmentPage.h"
#include "common/TestFiles.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>


using dialogs::UserLibrary;

namespace {

using Kind = UserLibrary::Kind;

// A library with named items "A", "B", ... in rows 1 to n (name column 2, unit column 3).
void name(grid::GridModel& g, std::initializer_list<const char*> names)
{
    // Row 0 holds the headings and is left alone.
    int r = 1;
    for (const char* n : names) {
        // Grows by one row when the names run past the end: with 3 rows, a third name at r = 3
        // makes it 4. Rows beyond the last name are neither removed nor cleared.
        if (r >= g.rows())
            g.setRows(r + 1);
        g.setText(r, 2, QString::fromUtf8(n));
        // The lower-cased name serves as the unit, so a test can see whether two columns of a row
        // travelled together. Chinese names come out unchanged.
        g.setText(r, 3, QString::fromUtf8(n).toLower());
        ++r;
    }
}

// Lists a column from row 1 down. Blank cells stay in as empty strings, so comparing the list also
// checks the number of rows.
QStringList column(const grid::GridModel& g, int col)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.text(r, col);
    return out;
}

class UserLibraryTest : public ::testing::Test {
protected:
    // Deleted with its contents when the fixture goes, so tests share no files. Libraries opened
    // within one test do share it.
    QTemporaryDir dir;
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    QString path(const QString& rel) const { return dir.filePath(rel); }
};

}  // namespace

// ---- the libraries' files ---------------------------------------------------------------------

TEST_F(UserLibraryTest, AMissingFileGivesTheFreshPaneAndClosingCreatesTheFile)
{
    struct Case {
        Kind kind;
        const char* file;
        int rows;
        int cols;
        int numberCol;  // numbered from 1; -1 none
    };
    // The row counts include the headings: 11 rows carry the numbers 1 to 10, and 50 rows carry 1
    // to 49.
    for (const Case& c : {Case{Kind::BC, "UserBC", 11, 18, -1}, Case{Kind::QT, "UserQT", 11, 8, 1}, Case{Kind::SBK, "UserSBK", 50, 8, 0}}) {
        SCOPED_TRACE(c.file);
        UserLibrary lib(c.kind, dir.path());
        lib.read();
        EXPECT_EQ(lib.grid().rows(), c.rows);
        EXPECT_EQ(lib.grid().cols(), c.cols);
        EXPECT_EQ(lib.grid().text(0, 2), c.kind == Kind::SBK ? QStringLiteral("名称") : c.kind == Kind::QT ? QStringLiteral("名称") : QStringLiteral("项目名称"));
        // UserBC has no number column, and -1 must not reach the grid as a column index.
        if (c.numberCol >= 0) {
            EXPECT_EQ(lib.grid().text(1, c.numberCol), QStringLiteral("1"));
            EXPECT_EQ(lib.grid().text(c.rows - 1, c.numberCol), QString::number(c.rows - 1));
        }
        // Reading alone must not create the file; it appears with the write that follows.
        EXPECT_FALSE(QFileInfo::exists(path(QString::fromLatin1(c.file))));
        ASSERT_TRUE(lib.write());
        EXPECT_TRUE(QFileInfo(path(QString::fromLatin1(c.file))).isFile());
    }
    // A missing file is the normal first start, so none of the three kinds may report it.
    EXPECT_TRUE(boxes.requests().isEmpty());
    // Neither read nor write is called here: the check box column is set up by the constructor
    // already.
    EXPECT_TRUE(UserLibrary(Kind::QT, dir.path()).grid().isColCheckBox(dialogs::QTKColumns::Mark));
}

TEST_F(UserLibraryTest, TheLibraryPersistsAndUserBCGetsItsLayoutAfreshWhileUserSBKKeepsItsOwn)
{
    UserLibrary bc(Kind::BC, dir.path());
    bc.read();
    name(bc.grid(), {"木门", "钢窗"});
    bc.grid().setColWidth(2, 9000);  // a layout the file keeps
    ASSERT_TRUE(bc.write());
    // A second object on the same directory has to get its state from the file, not from the
    // memory of the first.
    UserLibrary again(Kind::BC, dir.path());
    again.read();
    EXPECT_EQ(again.grid().text(1, 2), QStringLiteral("木门"));
    EXPECT_EQ(again.grid().text(2, 2), QStringLiteral("钢窗"));
    // The file was written with a width of 9000. The names survive the reading but the width is
    // back at the library's own 2500, so the layout is applied after the file is loaded.
    EXPECT_EQ(again.grid().colWidth(2), 2500);

    UserLibrary sbk(Kind::SBK, dir.path());
    sbk.read();
    sbk.grid().setColWidth(2, 9000);
    // Fewer rows than the fresh pane's 50, so finding 5 later shows that the row count came from
    // the file.
    sbk.grid().setRows(5);
    ASSERT_TRUE(sbk.write());
    UserLibrary sbkAgain(Kind::SBK, dir.path());
    sbkAgain.read();
    EXPECT_EQ(sbkAgain.grid().colWidth(2), 9000);
    EXPECT_EQ(sbkAgain.grid().rows(), 5);
}

TEST_F(UserLibraryTest, AnUnwritableLibraryIsToldOnceByNameAndTheOldFileStays)
{
    UserLibrary lib(Kind::BC, dir.path());
    lib.read();
    name(lib.grid(), {"旧项目"});
    ASSERT_TRUE(lib.write());
    // The bytes of the good file, to compare with after the failed write.
    const QByteArray before = testfiles::readFile(lib.path());
    // Makes 2999 items of at least 18 characters, about 54,000 characters in all, so that the file
    // cannot fit within the 16 KB limit below.
    for (int r = 1; r < 3000; ++r) {
        lib.grid().setRows(std::max(lib.grid().rows(), r + 1));
        lib.grid().setText(r, 2, QStringLiteral("很长的补充项目名称很长的补充项目名称%1").arg(r));
    }

    // Starts as true so that the check below also fails if the lambda never runs.
    bool written = true;
    // The limit surrounds the write alone; the reads and checks of this test run without it.
    testfiles::withFileSizeLimit(16 * 1024, [&] { written = lib.write(); });

    EXPECT_FALSE(written);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("UserBC"))) << boxes.lastText().toStdString();
    // A failed write must leave the previous library byte for byte, not cut short or half
    // replaced.
    EXPECT_EQ(testfiles::readFile(lib.path()), before);
    // Hidden files are listed too, since a temporary may have a hidden name. The dot in the prefix
    // keeps UserBC itself from matching.
    for (const QString& left : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(left.startsWith(QStringLiteral("UserBC."))) << left.toStdString();  // no temporary left
}

TEST_F(UserLibraryTest, AFileThatIsNoGridFileIsNamedAndThePaneStartsFresh)
{
    testfiles::writeFile(path(QStringLiteral("UserQT")), "no grid here");
    UserLibrary lib(Kind::QT, dir.path());
    lib.read();
    // Unlike a missing file, a file that is there but cannot be read as a grid is reported, once.
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("UserQT")));
    EXPECT_EQ(lib.grid().rows(), 11);
}

// ---- save as and load through the file dialog ---------------------------------------------------

TEST_F(UserLibraryTest, FileDialogOutcomes)
{
    // The steps below build on each other: the box count carries over from one to the next until
    // it is cleared, and the file saved in the third step is the one loaded back.
    grid::GridModel g;
    dialogs::SetBCGrid(g, 4);
    name(g, {"甲", "乙"});
    const grid::GridModel before = g;

    // Cancelled: nothing changes, nothing is said.
    EXPECT_EQ(dialogs::SaveGridAs(g, dir.path(), QStringLiteral("UserBC")), dialogs::FileOutcome::Cancelled);
    // With no answer queued, the recorded dialog counts as cancelled.
    EXPECT_EQ(dialogs::LoadGridFrom(g, dir.path(), QStringLiteral("UserBC")), dialogs::FileOutcome::Cancelled);
    EXPECT_TRUE(g == before);
    EXPECT_TRUE(boxes.requests().isEmpty());
    ASSERT_EQ(files.requests().size(), 2);
    EXPECT_EQ(files.requests()[0].kind, ui::FileDialogKind::Save);
    EXPECT_EQ(files.requests()[0].caption, QStringLiteral("另存为..."));
    // The suggested name is the last part of the start path, not a separate field.
    EXPECT_EQ(QFileInfo(files.requests()[0].start).fileName(), QStringLiteral("UserBC"));
    EXPECT_EQ(files.requests()[1].kind, ui::FileDialogKind::Open);
    EXPECT_EQ(files.requests()[1].caption, QStringLiteral("调用..."));

    // An empty name.
    files.queueAnswer(path(QStringLiteral("无名/")));
    // The queued path ends in a slash, so it has no file name part. That is told apart from a
    // cancelled dialog, and a message is shown.
    EXPECT_EQ(dialogs::SaveGridAs(g, dir.path(), QStringLiteral("UserBC")), dialogs::FileOutcome::EmptyName);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("文件名不能为空！"));
    EXPECT_EQ(boxes.requests().last().caption, QStringLiteral("墨凡套价"));

    // Saved, then loaded into another grid whole.
    files.queueAnswer(path(QStringLiteral("我的库")));
    EXPECT_EQ(dialogs::SaveGridAs(g, dir.path(), QStringLiteral("UserBC")), dialogs::FileOutcome::Done);
    grid::GridModel other;
    // Two rows against the four of the saved grid, so the equality below also proves that the row
    // count is taken over.
    dialogs::SetBCGrid(other, 2);
    files.queueAnswer(path(QStringLiteral("我的库")));
    EXPECT_EQ(dialogs::LoadGridFrom(other, dir.path(), QStringLiteral("UserBC")), dialogs::FileOutcome::Done);
    EXPECT_TRUE(other == before);

    // A file that is no grid file: named, the grid unchanged.
    testfiles::writeFile(path(QStringLiteral("坏文件.txt")), "hello");
    // Forgets the message about the empty name, so that the count of 1 below belongs to this load.
    boxes.clear();
    files.queueAnswer(path(QStringLiteral("坏文件.txt")));
    EXPECT_EQ(dialogs::LoadGridFrom(other, dir.path(), QStringLiteral("UserBC")), dialogs::FileOutcome::Failed);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("坏文件.txt"))) << boxes.lastText().toStdString();
    // A failed load may not leave the grid partly overwritten.
    EXPECT_TRUE(other == before);
}

// ---- row commands ---------------------------------------------------------------------------

TEST_F(UserLibraryTest, EachLibraryRenumbersItsOwnColumnAfterInsertAndDelete)
{
    struct Case {
        Kind kind;
        int col;  // the renumbered column; -1 none
    };
    for (const Case& c : {Case{Kind::BC, -1}, Case{Kind::QT, 1}, Case{Kind::SBK, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        UserLibrary lib(c.kind, dir.path());
        grid::GridModel& g = lib.grid();
        g.setRows(5);
        name(g, {"A", "B", "C", "D"});
        // UserBC renumbers nothing, so its column 1 serves as a probe that must keep the marks it
        // was given.
        const int numbered = c.col >= 0 ? c.col : 1;
        for (int r = 1; r < 5; ++r)
            g.setText(r, numbered, QStringLiteral("x"));
        g.setCurrentCell(2, 2);
        ASSERT_TRUE(dialogs::InsertRow(g, lib.rules()));
        // The blank row goes in at the current row 2 and pushes B down to 3. The current row stays
        // 2, now on the blank one.
        EXPECT_EQ(column(g, 2), (QStringList{"A", "", "B", "C", "D"}));
        EXPECT_EQ(g.row(), 2);
        if (c.col >= 0)
            EXPECT_EQ(column(g, c.col), (QStringList{"1", "2", "3", "4", "5"}));
        else
            EXPECT_EQ(column(g, numbered), (QStringList{"x", "", "x", "x", "x"}));
        // After the insert row 4 holds C, which is the item missing from the list below.
        g.setCurrentCell(4, 2);
        ASSERT_TRUE(dialogs::DeleteRow(g, lib.rules()));
        EXPECT_EQ(column(g, 2), (QStringList{"A", "", "B", "D"}));
        if (c.col >= 0)
            EXPECT_EQ(column(g, c.col), (QStringList{"1", "2", "3", "4"}));
    }
}

TEST_F(UserLibraryTest, TheOtherItemsLibraryKeepsItsLastItemAndCommandsWantACurrentRow)
{
    UserLibrary qt(Kind::QT, dir.path());
    grid::GridModel& g = qt.grid();
    // Two rows are the headings and one item, the least this library may shrink to.
    g.setRows(2);
    name(g, {"总承包服务费"});
    g.setCurrentCell(1, 2);
    EXPECT_FALSE(dialogs::DeleteRow(g, qt.rules()));
    EXPECT_EQ(g.rows(), 2);

    grid::GridModel none;
    dialogs::SetBCGrid(none, 3);
    // This grid never had a current cell set, and with the UserBC rules the insert is refused
    // instead of picking a row.
    EXPECT_FALSE(dialogs::InsertRow(none, UserLibrary(Kind::BC, dir.path()).rules()));
    EXPECT_EQ(none.rows(), 3);
    // The equipment grids start at row 1 when none is current.
    grid::GridModel page;
    materials::SetSBGrid(page);
    // Makes the heading row current, which counts as having no current item; the equipment rules
    // then insert at row 1.
    page.setCurrentCell(0, 0);
    EXPECT_TRUE(dialogs::InsertRow(page, UserLibrary(Kind::SBK, dir.path()).rules()));
    EXPECT_EQ(page.rows(), 31);
    EXPECT_EQ(page.row(), 1);
}

TEST_F(UserLibraryTest, AMoveExchangesTheLibrarysColumnsAndStopsAtTheEnds)
{
    UserLibrary qt(Kind::QT, dir.path());
    grid::GridModel& g = qt.grid();
    g.setRows(4);
    name(g, {"A", "B", "C"});
    dialogs::RenumberQTK(g);
    // The last argument is a direction, not a target row: 1 is up and 2 is down. Row 1 cannot go
    // up, and row 3, the last of four rows, cannot go down.
    EXPECT_FALSE(dialogs::MoveRow(g, qt.rules(), 1, 1));
    EXPECT_FALSE(dialogs::MoveRow(g, qt.rules(), 3, 2));
    EXPECT_EQ(column(g, 2), (QStringList{"A", "B", "C"}));
    ASSERT_TRUE(dialogs::MoveRow(g, qt.rules(), 1, 2));
    EXPECT_EQ(column(g, 2), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(column(g, 3), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(column(g, 1), (QStringList{"1", "2", "3"}));  // each number stays with its place
    // The current row follows the moved item, so repeated moves carry on with the same one.
    EXPECT_EQ(g.row(), 2);

    UserLibrary bc(Kind::BC, dir.path());
    bc.grid().setRows(3);
    name(bc.grid(), {"A", "B"});
    // A mark in column 0 of A's row. When B goes up from row 2, the mark must go down to row 2
    // with A.
    bc.grid().setText(1, 0, QStringLiteral("1"));
    ASSERT_TRUE(dialogs::MoveRow(bc.grid(), bc.rules(), 2, 1));
    EXPECT_EQ(column(bc.grid(), 0), (QStringList{"", "1"}));  // every column moves

    // The equipment library has no moves.
    UserLibrary sbk(Kind::SBK, dir.path());
    EXPECT_FALSE(dialogs::MoveRow(sbk.grid(), sbk.rules(), 2, 1));
}

TEST_F(UserLibraryTest, AddingToTheLibraryNeedsABlankRowAndLandsInTheFirstOne)
{
    grid::GridModel working;
    dialogs::SetBCGrid(working, 3);
    name(working, {"新门"});
    working.setText(1, 5, QStringLiteral("120.00"));
    UserLibrary lib(Kind::BC, dir.path());
    grid::GridModel& g = lib.grid();
    g.setRows(3);
    // Fills both item rows, so the library has no room until a row is inserted.
    name(g, {"A", "B"});

    EXPECT_EQ(dialogs::AddToLibrary(working, 1, g), -1);  // no blank row
    EXPECT_EQ(dialogs::AddToLibrary(working, 2, g), -1);  // no name
    g.setCurrentCell(2, 2);
    ASSERT_TRUE(dialogs::InsertRow(g, lib.rules()));
    // The result is the row the item landed in, here the blank row 2 just inserted, or -1 when
    // nothing was added.
    EXPECT_EQ(dialogs::AddToLibrary(working, 1, g), 2);
    EXPECT_EQ(column(g, 2), (QStringList{"A", "新门", "B"}));
    EXPECT_EQ(g.text(2, 5), QStringLiteral("120.00"));
    EXPECT_EQ(g.text(2, 0), QString());  // column 0 is not copied
}

TEST_F(UserLibraryTest, APasteCopiesTheRowThatWasCopiedAfterInsertsDeletesAndMoves)
{
    grid::GridModel page;
    materials::SetSBGrid(page);
    name(page, {"泵", "风机", "水箱", "电梯", "锅炉"});
    grid::GridModel lib;
    materials::SetSBKGrid(lib);
    name(lib, {"库1", "库2", "库3"});
    dialogs::RowRules rules;  // the page's: moves from column 1, numbers in column 0
    rules.moveFirstCol = 1;
    rules.renumberCol = 0;
    // Remembers which row was copied. Commands that shift rows get its address so that they can
    // correct its row number; leaving it out would let a later paste work from a stale number.
    dialogs::CopiedRow copied;

    page.setCurrentCell(3, 2);
    dialogs::CopyRow(page, copied);  // 水箱
    page.setCurrentCell(1, 2);
    dialogs::InsertRow(page, rules, &copied);  // everything moves down one row
    EXPECT_EQ(copied.row(), 4);
    page.setCurrentCell(10, 2);
    ASSERT_TRUE(dialogs::PasteRow(page, rules, copied));
    EXPECT_EQ(page.text(10, 2), QStringLiteral("水箱"));
    // Column 0 shows the number of the place, 10, not the 4 of the row it was copied from.
    EXPECT_EQ(page.text(10, 0), QStringLiteral("10"));

    dialogs::MoveRow(page, rules, 4, 1, &copied);  // 水箱 goes up to row 3
    EXPECT_EQ(copied.row(), 3);
    page.setCurrentCell(1, 2);
    dialogs::DeleteRow(page, rules, &copied);
    EXPECT_EQ(copied.row(), 2);
    page.setCurrentCell(11, 2);
    ASSERT_TRUE(dialogs::PasteRow(page, rules, copied));
    EXPECT_EQ(page.text(11, 2), QStringLiteral("水箱"));

    // Copied in the page, pasted in the library: the page's row, not the library's row 2.
    lib.setCurrentCell(3, 2);
    // The copied row is number 2 in the page, and the library's own row 2 holds 库2, so taking the
    // number without its grid would show here.
    ASSERT_TRUE(dialogs::PasteRow(lib, rules, copied));
    EXPECT_EQ(lib.text(3, 2), QStringLiteral("水箱"));

    // Deleting the copied row forgets it.
    page.setCurrentCell(2, 2);
    dialogs::DeleteRow(page, rules, &copied);
    EXPECT_FALSE(copied.holds());
    page.setCurrentCell(12, 2);
    // Once the copy is forgotten, a paste is refused and the target row stays blank.
    EXPECT_FALSE(dialogs::PasteRow(page, rules, copied));
    EXPECT_EQ(page.text(12, 2), QString());
}

TEST_F(UserLibraryTest, EnterKeyTargets)
{
    grid::GridModel bc;
    dialogs::SetBCGrid(bc, 3);
    grid::GridModel qt;
    // The number of rows is set beforehand because SetQTKGrid takes none, unlike SetBCGrid.
    qt.setRows(3);
    dialogs::SetQTKGrid(qt);
    grid::GridModel page;
    materials::SetSBGrid(page);
    const int last = page.rows() - 1;
    using G = dialogs::EnterGrid;
    struct Case {
        G which;
        const grid::GridModel* g;
        int row, col;
        // Handed to the function on its own; it is not written into the grid's cell first.
        const char* text;
        int toRow, toCol;
        bool append;
    };
    // Each line gives the grid, the cell where Enter is pressed, its text, and the expected
    // target. In the third group of outcomes, on the last row 2 of the supplementary grid, the
    // target is still row 2, column 2, with appendRow set, not row 3.
    const Case cases[] = {
        {G::Supplementary, &bc, 1, 0, "", 1, 2, false},     // column 1 is hidden
        {G::Supplementary, &bc, 1, 6, "", 1, 8, false},     // 7 (材料) is hidden
        {G::Supplementary, &bc, 1, 10, "", 1, 12, false},   // so is 11
        {G::Supplementary, &bc, 1, 13, "", 1, 15, false},   // and 14 (ID)
        {G::Supplementary, &bc, 1, 17, "", 2, 2, false},    // after the last shown column
        {G::Supplementary, &bc, 2, 17, "", 2, 2, true},     // on the last row
        {G::OtherItemsLibrary, &qt, 1, 3, "", 1, 5, false},
        {G::OtherItemsLibrary, &qt, 1, 5, "", 2, 1, false},
        {G::OtherItemsLibrary, &qt, 2, 5, "", 2, 5, false},
        {G::OtherItemsLibrary, &qt, 1, 2, "", 1, 3, false},
        {G::OtherItemsLibrary, &qt, 1, 7, "", 1, 7, false},
        {G::EquipmentPage, &page, 3, 2, "泵", 3, 3, false},
        {G::EquipmentPage, &page, 3, 2, "0", 4, 2, false},  // a summary row: down to column 2
        {G::EquipmentPage, &page, 1, 2, "0", 1, 2, false},  // row 1 makes none
        {G::EquipmentPage, &page, 3, 4, "0", 3, 2, false},
        {G::EquipmentPage, &page, 3, 5, "1", 4, 2, false},
        {G::EquipmentPage, &page, last, 6, "1", last, 6, false},
        {G::EquipmentLibrary, &page, 3, 4, "0", 3, 5, false},
        {G::EquipmentLibrary, &page, 3, 7, "", 4, 2, false},
        {G::EquipmentLibrary, &page, last, 5, "", last, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.which) << " " << c.row << "," << c.col << " " << c.text);
        // The grid is passed as const, so the function adds no row itself. It reports the wish
        // through appendRow and leaves the adding to its caller.
        const dialogs::EnterTarget t = dialogs::EnterTargetOf(c.which, *c.g, c.row, c.col, QString::fromUtf8(c.text));
        EXPECT_EQ(t.row, c.toRow);
        EXPECT_EQ(t.col, c.toCol);
        EXPECT_EQ(t.appendRow, c.append);
    }
}

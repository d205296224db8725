// The bill library manager without its window, on a copy of the shipped library: the outline and
// the three views, numbering of new items, deletion, the norm edits of the work view and their
// store, the characteristic clipboard, the choosers' writes, the edition switch and failures.
#include "BillTestSupport.h"

#include "libraries/bill/BillChoosers.h"

using namespace billtest;
namespace O = billmgr::OutlineCol;
namespace W = billmgr::WorkCol;
namespace T = billmgr::TargetCol;
namespace S = billmgr::SourceCol;

namespace {

// Row 0 of the outline is its header, so a full outline has one row more than the Bill table and
// the first system, 01, lands in row 1 and is the current one after the fill. Levels count from 0:
// system 01 is at 0 and item 010101002 at 3, with chapter and section between them. The item's
// BeWrite column carries its characteristic list, "1;4;2", which the third view is later filled
// from.
TEST_F(BillManagerFixture, TheOutlineHoldsEveryRowInCodeOrderWithLevelsAndTheViewsOfAnItem)
{
    grid::GridModel outline;
    billmgr::BillLibraryManager::InitOutlineGrid(outline);
    mgr->FillBillToVsg(outline);
    ASSERT_EQ(outline.rows(), 1 + count(QStringLiteral("SELECT COUNT(*) FROM Bill")));
    EXPECT_EQ(s(outline.text(1, O::Code)), "01");
    EXPECT_EQ(outline.outlineLevel(1), 0);
    EXPECT_TRUE(outline.cellBold(1, O::Name));
    EXPECT_EQ(outline.cellBackColor(1, O::Name), QColor(214, 226, 226));
    EXPECT_EQ(outline.row(), 1);
    const int item = rowOfCode(outline, QStringLiteral("010101002"));
    ASSERT_GT(item, 0);
    EXPECT_EQ(outline.outlineLevel(item), 3);
    EXPECT_FALSE(outline.cellBold(item, O::Name));
    EXPECT_EQ(s(outline.text(item, O::BeWrite)), "1;4;2");

    grid::GridModel work, write;
    billmgr::BillLibraryManager::InitWorkGrid(work);
    billmgr::BillLibraryManager::InitWriteGrid(write);
    // ShowBill fills the rule through this pointer. The item 010101002 stands two rows below its
    // section 010101, with 010101001 between them, so item - 2 is the section row for which
    // ShowBill has to answer false.
    QString rule;
    // A section changes nothing; the item fills all three views and sets the system letter.
    EXPECT_FALSE(mgr->ShowBill(outline, item - 2, work, write, &rule));
    ASSERT_TRUE(mgr->ShowBill(outline, item, work, write, &rule));
    EXPECT_EQ(s(billmgr::Session().systemLetter), "A");
    EXPECT_EQ(s(rule), "按设计图示尺寸以体积计算");
    // 排地表水, then 土方开挖 with A1-1-1 and A1-1-5 named from HJ.mdb ...
    EXPECT_EQ(s(work.text(1, W::Text)), "排地表水");
    // Kind tells the two sorts of rows in the work grid apart: "1" is a work content, "2" a norm
    // listed under it and one outline level deeper. A norm row shows its code without the system
    // letter, followed by the name, while the Ref column keeps the full reference A1-1-1 that the
    // store needs.
    EXPECT_EQ(s(work.text(1, W::Kind)), "1");
    EXPECT_EQ(s(work.text(3, W::Text)), "[1-1-1]人工挖一般土方 普通土");
    EXPECT_EQ(s(work.text(3, W::Ref)), "A1-1-1");
    EXPECT_EQ(s(work.text(3, W::Kind)), "2");
    EXPECT_EQ(work.outlineLevel(3), 1);
    // The characteristic grid has a fixed number of rows whatever the item holds. The three pieces
    // of "1;4;2" take rows 1 to 3 in the order of the list, column 0 numbers them, and the text of
    // row 4 stays empty.
    EXPECT_EQ(write.rows(), 1 + billmgr::kCharacteristicRows);
    EXPECT_EQ(s(write.text(1, 1)), "土壤类别");
    EXPECT_EQ(s(write.text(3, 0)), "3");
    EXPECT_TRUE(write.text(4, 1).isEmpty());
}

// A list with an empty piece, a final ";" and a reference of a norm database that is not installed
// shows each as a row in brackets and is written back unchanged by the next store.
TEST_F(BillManagerFixture, UnnamedAndEmptyReferencesAreShownInBracketsAndWrittenBackUnchanged)
{
    // Splitting this list at each ";" gives five pieces: A1-1-1, an empty one, B9-9-9, A77-7 and
    // an empty one after the final separator. They take rows 3 to 7, below the second work content
    // in row 2. A77-7 has the letter of an installed database but names no norm in it, and is
    // treated like B9-9-9.
    mainConn.execute(QStringLiteral("UPDATE WorkDM SET DMID='A1-1-1;;B9-9-9;A77-7;' WHERE ID=5"));
    grid::GridModel outline, work, write;
    showItem(QStringLiteral("010101002"), outline, work, write);
    QStringList labels;
    for (int r = 3; r <= 7; ++r)
        labels << work.text(r, W::Text);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("[1-1-1]人工挖一般土方 普通土"), QStringLiteral("[]"),
                                   QStringLiteral("[B9-9-9]"), QStringLiteral("[A77-7]"), QStringLiteral("[]")}));
    // The grid was not edited here, so the flag is set by hand to make the store run as it would
    // after an edit. Dropping the empty pieces on the way back would shorten the list and lose the
    // final ";".
    mgr->setWorkChanged(true);
    ASSERT_TRUE(mgr->SaveWorkDM(work));
    EXPECT_EQ(s(text(QStringLiteral("SELECT DMID FROM WorkDM WHERE ID=5"))), "A1-1-1;;B9-9-9;A77-7;");
}

// One case of the numbering table. An empty setup runs no SQL, and added decides how expected is
// read: as the code of the new item when true, as the text of the message box when false.
struct NumberCase {
    const char* what;
    const char* setup;     // SQL run first
    const char* current;   // code of the current outline row
    const char* expected;  // new code, or the message
    bool added;
};

// The new number is the highest one in the section plus one, so gaps are not filled: with 001 and
// 004 in 010302 the next is 005, and deleting 002 while 003 remains still gives 004. An item's row
// stands for its section, so 010101002 numbers within 010101. An empty section starts at 001, and
// with 999 in use no three-digit number is left, so the item is refused.
TEST_F(BillManagerFixture, ANewItemIsNumberedOneAboveTheHighestOfItsSection)
{
    const NumberCase cases[] = {
        {"items 001 to 003", "", "010101", "010101004", true},
        {"from an item's row", "", "010101002", "010101004", true},
        {"a gap: 001 and 004", "", "010302", "010302005", true},
        {"after a deletion of 002", "DELETE FROM Bill WHERE Code='010101002'", "010101", "010101004", true},
        {"an empty section", "INSERT INTO Bill (Code, Name, GradeKind) VALUES ('010199', '空节', 2)", "010199", "010199001",
         true},
        {"a chapter row", "", "0101", "请选择子级目录添加!", false},
        {"a system row", "", "01", "请选择子级目录添加!", false},
        {"999 in use", "INSERT INTO Bill (Code, GradeKind) VALUES ('010103999', 3)", "010103", "无法添加清单项目！", false},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh library. Three of them expect 010101004, which would become
        // 010101005 in the second if the item added by the first were still there.
        reopenCopy();
        if (*c.setup)
            mainConn.execute(QString::fromUtf8(c.setup));
        const long long before = count(QStringLiteral("SELECT COUNT(*) FROM Bill"));
        ui::RecordingResponder boxes;
        const auto result = mgr->AddBill(QString::fromUtf8(c.current));
        if (c.added) {
            EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
            ASSERT_EQ(s(result.code), c.expected);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bill")), before + 1);
            db::Recordset rs = mainConn.query(
                QStringLiteral("SELECT Name, Unit, BeWrite, Rule, GradeKind, GradeCodeNum, Kind FROM Bill WHERE ID=?"),
                {qlonglong(result.id)});
            ASSERT_FALSE(rs.eof());
            // Name, Unit and BeWrite of a new item each hold one blank, not an empty text, which
            // is why three fields joined by two bars read as " | | ". GradeKind 3 is the item
            // level, and Kind 2 marks the item as the user's own, which DeleteBill and
            // SaveNameUnit depend on.
            EXPECT_EQ(s(rs.text(0) + QLatin1Char('|') + rs.text(1) + QLatin1Char('|') + rs.text(2)), " | | ");
            EXPECT_EQ(rs.integer(3), 0);
            EXPECT_EQ(rs.integer(4), 3);
            EXPECT_EQ(rs.integer(5), 9);
            EXPECT_EQ(rs.integer(6), 2);
        } else {
            EXPECT_TRUE(result.code.isEmpty());
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.expected)});
            EXPECT_EQ(boxes.requests().first().caption, QStringLiteral("墨凡套价"));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bill")), before);
        }
    }
}

TEST_F(BillManagerFixture, OnlyUserItemsAreDeletedWithTheirWorkContentsAfterTheQuestion)
{
    const auto added = mgr->AddBill(QStringLiteral("010101"));
    ASSERT_GT(added.id, 0);
    // The new item is given a work content row of its own, so that the deletion can be seen to
    // clear WorkDM as well and leave no row pointing at an item that is gone.
    mainConn.execute(QStringLiteral("INSERT INTO WorkDM (BillID, WorkID, WorkOrder, DMID) VALUES (?, 1, 1, 'A1-1-1')"),
                     {qlonglong(added.id)});
    const long supplied = idOfCode(QStringLiteral("010101001"));
    ui::RecordingResponder boxes;
    QStringList asked;
    // Builds the callback that DeleteBill puts its question to, recording each question asked. The
    // returned function outlives this call, so yes must be captured by value; asked belongs to the
    // whole test and is captured by reference.
    const auto answer = [&](bool yes) {
        return [&asked, yes](const QString& q) {
            asked << q;
            return yes;
        };
    };
    // The checks come before the question: a supplied item and an unknown ID are both refused with
    // a box, although the callback would have said yes. An item whose Kind is NULL counts as
    // supplied too. After these three calls asked must still be empty.
    EXPECT_FALSE(mgr->DeleteBill(supplied, answer(true)));
    EXPECT_FALSE(mgr->DeleteBill(999999, answer(true)));
    mainConn.execute(QStringLiteral("UPDATE Bill SET Kind=NULL WHERE ID=?"), {qlonglong(supplied)});
    EXPECT_FALSE(mgr->DeleteBill(supplied, answer(true)));
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("系统清单不能删除！"), QStringLiteral("找不到匹配清单项！"),
                                          QStringLiteral("系统清单不能删除！")}));
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Critical);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(mgr->DeleteBill(added.id, answer(false)));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bill WHERE ID=%1").arg(added.id)), 1);
    EXPECT_TRUE(mgr->DeleteBill(added.id, answer(true)));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("清单项目删除后将无法恢复，确信删除？"), QStringLiteral("清单项目删除后将无法恢复，确信删除？")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bill WHERE ID=%1").arg(added.id)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WorkDM WHERE BillID=%1").arg(added.id)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bill WHERE ID=%1").arg(supplied)), 1);
}

// AddDM takes a code with its system letter or without one, in which case the letter in the shared
// session, set by ShowBill, is put in front. The place depends on the current row: on a work
// content the norm goes in directly below it, ahead of its first norm; on a norm it takes that row
// and pushes the norm down.
TEST_F(BillManagerFixture, AddDMLooksTheNormUpByTheTypedOrTheCurrentLetterAndPlacesIt)
{
    grid::GridModel outline, work, write;
    showItem(QStringLiteral("010101002"), outline, work, write);  // letter A
    // Rows: 1 排地表水, 2 土方开挖, 3 A1-1-1, 4 A1-1-5, ...
    ui::RecordingResponder boxes;
    work.setCurrentCell(2, W::Text);
    ASSERT_TRUE(mgr->AddDM(work, QStringLiteral("1-1-2")));
    EXPECT_EQ(s(work.text(3, W::Ref)), "A1-1-2");
    EXPECT_EQ(s(work.text(3, W::Text)), "[1-1-2]人工挖一般土方 坚土");
    EXPECT_EQ(s(work.text(4, W::Ref)), "A1-1-1");
    EXPECT_TRUE(mgr->workChanged());
    // On the second norm: between the first and the second.
    work.setCurrentCell(4, W::Text);
    ASSERT_TRUE(mgr->AddDM(work, QStringLiteral("A1-1-3")));
    EXPECT_EQ(s(work.text(3, W::Ref) + QLatin1Char(';') + work.text(4, W::Ref) + QLatin1Char(';') + work.text(5, W::Ref)),
              "A1-1-2;A1-1-3;A1-1-1");
    EXPECT_TRUE(boxes.requests().isEmpty());

    // A refused code leaves the flag as it was and the grid as it was.
    ASSERT_TRUE(mgr->SaveWorkDM(work));
    // A successful store clears the flag. The refusals that follow rely on this, since a flag
    // still set from the earlier additions would hide a refused code that sets it.
    EXPECT_FALSE(mgr->workChanged());
    const int rows = work.rows();
    // Three ways to miss: 9-9-9 is looked up under letter A and not found, B1-1-1 names a database
    // that is not installed, and X is a letter with no number. All give the same message. The
    // empty text tried afterwards is refused without a box, so the count stays at three.
    for (const char* typed : {"9-9-9", "B1-1-1", "X"}) {
        EXPECT_FALSE(mgr->AddDM(work, QString::fromUtf8(typed))) << typed;
        EXPECT_FALSE(mgr->workChanged()) << typed;
    }
    EXPECT_EQ(work.rows(), rows);
    EXPECT_EQ(boxes.texts(), QStringList(3, QStringLiteral("所输定额号不存在！")));
    EXPECT_FALSE(mgr->AddDM(work, QString()));
    EXPECT_EQ(boxes.texts().size(), 3);

    // Typing a bare code under letter B looks B up.
    billmgr::Session().systemLetter = QStringLiteral("B");
    // The same bare code exists under letter A, as the first norm shown for this item. It fails
    // here only because the session letter now sends the lookup to B.
    EXPECT_FALSE(mgr->AddDM(work, QStringLiteral("1-1-1")));
}

// Traced through: 1, 5, 9, 11 (the last parts of the four codes) becomes 5, 1, 9, 11 after one
// move down and 5, 9, 1, 11 after the second. Deleting row 6 then removes 11, which leaves the
// stored list A1-2-5;A1-2-9;A1-2-1. A refused move or deletion must not set the changed flag.
TEST_F(BillManagerFixture, NormsMoveOnlyAmongTheirWorkContentAndTheStoredListFollowsTheGrid)
{
    grid::GridModel outline, work, write;
    showItem(QStringLiteral("010101003"), outline, work, write);
    // WorkDM 11: A1-2-1;A1-2-5;A1-2-9;A1-2-11 under the second work content (rows 3 to 6).
    ASSERT_EQ(s(work.text(3, W::Ref)), "A1-2-1");
    work.setCurrentCell(3, W::Text);
    EXPECT_FALSE(mgr->MoveDMUp(work));  // the first norm stays first
    EXPECT_FALSE(mgr->workChanged());
    work.setCurrentCell(2, W::Text);
    EXPECT_FALSE(mgr->MoveDMDown(work));  // a work content does not move
    EXPECT_FALSE(mgr->DeleteDM(work));
    work.setCurrentCell(6, W::Text);
    EXPECT_FALSE(mgr->MoveDMDown(work));  // the last norm stays last
    work.setCurrentCell(3, W::Text);
    EXPECT_TRUE(mgr->MoveDMDown(work));
    // The current row follows the moved norm, so the next MoveDMDown moves the same norm again
    // without a new selection.
    EXPECT_EQ(work.row(), 4);
    EXPECT_TRUE(mgr->MoveDMDown(work));
    work.setCurrentCell(6, W::Text);
    EXPECT_TRUE(mgr->DeleteDM(work));
    EXPECT_TRUE(mgr->workChanged());
    ASSERT_TRUE(mgr->SaveWorkDM(work));
    EXPECT_EQ(s(text(QStringLiteral("SELECT DMID FROM WorkDM WHERE ID=11"))), "A1-2-5;A1-2-9;A1-2-1");
    // A work content whose last norm is deleted stores an empty list.
    work.setCurrentCell(rowOfRef(work, QStringLiteral("A1-3-12")), W::Text);
    // A1-3-12 is the only norm of its work content. The store must still write that row, with an
    // empty list; skipping work contents without norms would leave the deleted norm in the
    // library.
    EXPECT_TRUE(mgr->DeleteDM(work));
    ASSERT_TRUE(mgr->SaveWorkDM(work));
    EXPECT_EQ(s(text(QStringLiteral("SELECT DMID FROM WorkDM WHERE ID=14"))), "");
}

// Showing another item stores the pending edits of the one shown first, with no focus change.
TEST_F(BillManagerFixture, PendingNormEditsAreStoredBeforeAnotherItemIsShown)
{
    grid::GridModel outline, work, write;
    showItem(QStringLiteral("010101003"), outline, work, write);
    work.setCurrentCell(3, W::Text);
    ASSERT_TRUE(mgr->DeleteDM(work));
    // The work grid is about to be refilled, so ShowBill has to store its edits first or they
    // would be lost. The rule pointer may be null when the caller has no use for the rule.
    // Deleting row 3 removed A1-2-1, hence the three norms left in the stored list.
    ASSERT_TRUE(mgr->ShowBill(outline, rowOfCode(outline, QStringLiteral("010101001")), work, write, nullptr));
    EXPECT_EQ(s(text(QStringLiteral("SELECT DMID FROM WorkDM WHERE ID=11"))), "A1-2-5;A1-2-9;A1-2-11");
    EXPECT_FALSE(mgr->workChanged());
}

// A store that fails leaves the library as it was, says why, and keeps the edits pending.
TEST_F(BillManagerFixture, AFailedStoreChangesNothingAndSaysSo)
{
    grid::GridModel outline, work, write;
    showItem(QStringLiteral("010101003"), outline, work, write);
    work.setCurrentCell(3, W::Text);
    ASSERT_TRUE(mgr->DeleteDM(work));
    // The second update fails half-way through the store.
    mainConn.execute(QStringLiteral("CREATE TRIGGER no_dmid BEFORE UPDATE ON WorkDM WHEN NEW.ID=14 "
                                    "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    ui::RecordingResponder boxes;
    // The store updates every work content of the item, 14 included although only 11 was edited.
    // Row 11 is written before the trigger stops row 14, so its old list is found again only
    // because the whole store is undone together.
    EXPECT_FALSE(mgr->SaveWorkDM(work));
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(mgr->workChanged());
    EXPECT_EQ(s(text(QStringLiteral("SELECT DMID FROM WorkDM WHERE ID=11"))), "A1-2-1;A1-2-5;A1-2-9;A1-2-11");
    // Another item is not shown while the edits cannot be stored.
    EXPECT_FALSE(mgr->ShowBill(outline, rowOfCode(outline, QStringLiteral("010101001")), work, write, nullptr));
    EXPECT_EQ(mgr->shownBillId(), idOfCode(QStringLiteral("010101003")));

    mainConn.execute(QStringLiteral("CREATE TRIGGER no_bill BEFORE INSERT ON Bill BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    boxes.clear();
    const long long before = count(QStringLiteral("SELECT COUNT(*) FROM Bill"));
    EXPECT_TRUE(mgr->AddBill(QStringLiteral("010101")).code.isEmpty());
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bill")), before);
}

TEST_F(BillManagerFixture, NameUnitAndRuleAreStoredAndOnlyAUsersItemsNameAndUnit)
{
    const auto added = mgr->AddBill(QStringLiteral("010101"));
    ASSERT_TRUE(mgr->SaveNameUnit(added.id, QStringLiteral("自编清单"), QStringLiteral("m3")));
    ASSERT_TRUE(mgr->SaveRule(added.id, QStringLiteral("按实计算")));
    EXPECT_EQ(s(text(QStringLiteral("SELECT Name || '|' || Unit || '|' || Ruler FROM Bill WHERE ID=%1").arg(added.id))),
              "自编清单|m3|按实计算");
    ui::RecordingResponder boxes;
    const long supplied = idOfCode(QStringLiteral("010101001"));
    EXPECT_FALSE(mgr->SaveNameUnit(supplied, QStringLiteral("改名"), QStringLiteral("m")));
    EXPECT_EQ(s(text(QStringLiteral("SELECT Name FROM Bill WHERE ID=%1").arg(supplied))), "平整场地");
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(mgr->UnitList().startsWith(QStringLiteral("|m|m2|")));
}

TEST_F(BillManagerFixture, TheClipboardIsPastedIntoItemsAndAnEmptyOneIsRefused)
{
    ui::RecordingResponder boxes;
    const long target = mgr->AddBill(QStringLiteral("010101")).id;
    mgr->CopyWrite(QString());
    EXPECT_FALSE(mgr->PasteWrite(target));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("无复制内容！")});
    mgr->CopyWrite(QStringLiteral("1;4;2"));
    // PasteWrite returns the pasted list, or no value when refused, and stores it in the item at
    // once.
    ASSERT_EQ(mgr->PasteWrite(target).value_or(QString()), QStringLiteral("1;4;2"));
    EXPECT_EQ(s(text(QStringLiteral("SELECT BeWrite FROM Bill WHERE ID=%1").arg(target))), "1;4;2");
    // The clipboard stays for the next paste; an item that is gone takes nothing.
    EXPECT_FALSE(mgr->PasteWrite(999999));
    EXPECT_EQ(s(billmgr::Session().clipboard), "1;4;2");
    // A single blank (an item just added) is pasted as it is.
    mgr->CopyWrite(QStringLiteral(" "));
    EXPECT_EQ(mgr->PasteWrite(target).value_or(QString()), QStringLiteral(" "));
    // A list copied in the other edition is not pasted into this one.
    mgr->CopyWrite(QStringLiteral("3"));
    mgr->setEdition(billmgr::Edition::Spec2013);
    boxes.clear();
    // The item does exist in Bill_2, so the refusal comes from the clipboard and not from a
    // missing target.
    EXPECT_FALSE(mgr->PasteWrite(idOfCode(QStringLiteral("010101001"), QStringLiteral("Bill_2"))));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("无复制内容！")});
}

TEST_F(BillManagerFixture, FindingByCodeAsTypedByNameAsTypedAndByAPartOfTheName)
{
    grid::GridModel outline;
    billmgr::BillLibraryManager::InitOutlineGrid(outline);
    mgr->FillBillToVsg(outline);
    EXPECT_EQ(s(outline.text(billmgr::BillLibraryManager::FindAsTyped(outline, QStringLiteral("0103")), O::Code)), "0103");
    EXPECT_EQ(s(outline.text(billmgr::BillLibraryManager::FindAsTyped(outline, QStringLiteral("挖基")), O::Code)),
              "010101003");
    // FindAsTyped matches a name only from its start, so this text from the middle of the name
    // finds nothing, while FindName finds the same item by it.
    EXPECT_EQ(billmgr::BillLibraryManager::FindAsTyped(outline, QStringLiteral("基础土方")), -1);
    EXPECT_EQ(s(outline.text(billmgr::BillLibraryManager::FindName(outline, QStringLiteral("基础土方")), O::Code)),
              "010101003");
    EXPECT_EQ(outline.row(), rowOfCode(outline, QStringLiteral("010101003")));
    EXPECT_EQ(billmgr::BillLibraryManager::FindName(outline, QString()), -1);
    billmgr::BillLibraryManager::ShowToLevel(outline, 1);
    EXPECT_FALSE(outline.isRowHidden(rowOfCode(outline, QStringLiteral("0101"))));
    EXPECT_TRUE(outline.isRowHidden(rowOfCode(outline, QStringLiteral("010101"))));
    billmgr::BillLibraryManager::ShowToLevel(outline, 3);
    EXPECT_FALSE(outline.isRowHidden(rowOfCode(outline, QStringLiteral("010101003"))));
}

// ---- choosers -------------------------------------------------------------------------------

TEST_F(BillManagerFixture, TheWorkChooserWritesItsListInOrderWithoutRepeatsAndKeepsNorms)
{
    const long bill = idOfCode(QStringLiteral("010101002"));  // work 4 (1), 5 (2, norms), 6, 7, 8, 3
    // Work 4 now shares order 3 with work 6, and work 5 with order 2 comes first. The list loads
    // as 5, 4, 6, 7, 8, 3.
    mainConn.execute(QStringLiteral("UPDATE WorkDM SET WorkOrder=3 WHERE BillID=%1 AND WorkOrder=1").arg(bill));
    billmgr::BillListChooser c(billmgr::BillListChooser::Kind::WorkContents);
    c.bind(mainConn, billlib::BillTablesOf(0), bill);
    c.load();
    ASSERT_EQ(c.current().rows(), 7);
    EXPECT_EQ(s(c.current().text(1, T::Text)), "土方开挖");
    EXPECT_EQ(s(c.current().text(6, T::Order)), "6");
    EXPECT_EQ(c.source().rows(), 1 + count(QStringLiteral("SELECT COUNT(*) FROM BillWork WHERE Work <> ''")));
    // Remove the first, select one more twice, move it up.
    c.current().setCurrentCell(1, T::Text);
    ASSERT_TRUE(c.RemoveCurrentRow());
    EXPECT_EQ(s(c.current().text(1, T::Order)), "1");
    c.FillSourceList(QStringLiteral("场地找平"));
    ASSERT_EQ(c.source().rows(), 2);
    ASSERT_TRUE(c.SelectSourceRow());
    ASSERT_TRUE(c.SelectSourceRow());
    EXPECT_TRUE(c.MoveUp());
    EXPECT_EQ(s(c.current().text(7, T::Order)), "7");
    const QString dmidBefore = text(QStringLiteral("SELECT DMID FROM WorkDM WHERE BillID=%1 AND WorkID=8").arg(bill));
    // Before the write the list is 4, 6, 7, 8, 3, 2, 2. The repeat is dropped, the orders become
    // distinct again, and work contents that stay keep their norm lists.
    ASSERT_TRUE(c.Write());
    EXPECT_EQ(s(c.GetFormUnloadState), "Sure");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WorkDM WHERE BillID=%1 AND WorkID=5").arg(bill)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WorkDM WHERE BillID=%1 AND WorkID=2").arg(bill)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT WorkOrder) FROM WorkDM WHERE BillID=%1").arg(bill)),
              count(QStringLiteral("SELECT COUNT(*) FROM WorkDM WHERE BillID=%1").arg(bill)));
    EXPECT_EQ(s(text(QStringLiteral("SELECT group_concat(WorkID, ',') FROM (SELECT WorkID FROM WorkDM WHERE BillID=%1"
                                    " ORDER BY WorkOrder)")
                         .arg(bill))),
              "4,6,7,8,3,2");
    EXPECT_EQ(text(QStringLiteral("SELECT DMID FROM WorkDM WHERE BillID=%1 AND WorkID=8").arg(bill)), dmidBefore);

    // No bill item, or one that is gone: nothing is written and the state stays Cancel.
    for (long id : {0L, 999999L}) {
        billmgr::BillListChooser none(billmgr::BillListChooser::Kind::WorkContents);
        none.bind(mainConn, billlib::BillTablesOf(0), id);
        none.load();
        none.source().setCurrentCell(1, S::Text);
        ASSERT_TRUE(none.SelectSourceRow());
        EXPECT_FALSE(none.Write());
        EXPECT_EQ(s(none.GetFormUnloadState), "Cancel");
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WorkDM WHERE BillID IN (0, 999999)")), 0);
}

TEST_F(BillManagerFixture, TheCharacteristicChooserRefusesRepeatsSkipsForeignPiecesAndWritesTheList)
{
    const long bill = idOfCode(QStringLiteral("010101002"));
    billmgr::BillListChooser c(billmgr::BillListChooser::Kind::Characteristics);
    // Of the five pieces only 3 and 5 are kept: the empty one, the one that is no number and the
    // ID not in the library are skipped.
    c.bind(mainConn, billlib::BillTablesOf(0), bill, QStringLiteral("3;;x;5;99999"));
    c.load();
    ASSERT_EQ(c.current().rows(), 3);
    EXPECT_EQ(s(c.current().text(1, T::Id) + QLatin1Char(';') + c.current().text(2, T::Id)), "3;5");
    c.FillSourceList(QStringLiteral("土壤类别"));
    ASSERT_EQ(c.source().rows(), 2);
    ASSERT_TRUE(c.SelectSourceRow());
    EXPECT_FALSE(c.SelectSourceRow());  // already listed
    EXPECT_EQ(c.current().rows(), 4);
    ASSERT_TRUE(c.Write());
    EXPECT_EQ(s(c.GetBillWriteString), "3;5;1");
    EXPECT_EQ(s(text(QStringLiteral("SELECT BeWrite FROM Bill WHERE ID=%1").arg(bill))), "3;5;1");

    // Blank answers add nothing; a text is stored at once with bak 2.
    billmgr::BillListChooser add(billmgr::BillListChooser::Kind::Characteristics);
    // The chooser starts from the list handed to it, not from the one stored in the item. AddText
    // extends only the source list, so the write below stores an empty text over "3;5;1".
    add.bind(mainConn, billlib::BillTablesOf(0), bill, QString());
    add.load();
    const long long before = count(QStringLiteral("SELECT COUNT(*) FROM BillWrite"));
    EXPECT_FALSE(add.AddText(QString()));
    EXPECT_FALSE(add.AddText(QStringLiteral("   ")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BillWrite")), before);
    ASSERT_TRUE(add.AddText(QStringLiteral(" 新特征 ")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BillWrite WHERE BeWrite='新特征' AND bak=2")), 1);
    EXPECT_EQ(s(add.currentSourceText()), "新特征");
    EXPECT_FALSE(add.RenameText(QStringLiteral("改名")));  // work contents only
    // An empty list written stores an empty text.
    ASSERT_TRUE(add.Write());
    EXPECT_EQ(s(text(QStringLiteral("SELECT BeWrite FROM Bill WHERE ID=%1").arg(bill))), "");
}

TEST_F(BillManagerFixture, TheWorkChooserRenamesATextAtOnceAndRefusesABlankOne)
{
    billmgr::BillListChooser c(billmgr::BillListChooser::Kind::WorkContents);
    c.bind(mainConn, billlib::BillTablesOf(0), idOfCode(QStringLiteral("010101001")));
    c.load();
    c.FillSourceList(QStringLiteral("运输"));
    ASSERT_GT(c.source().rows(), 2);
    ASSERT_EQ(s(c.currentSourceText()), "运输");
    // The ID is taken before the rename, so that the stored text can be checked on the same row.
    const long id = c.currentSourceId();
    EXPECT_FALSE(c.RenameText(QStringLiteral(" ")));
    ASSERT_TRUE(c.RenameText(QStringLiteral("场内运输")));
    EXPECT_EQ(s(text(QStringLiteral("SELECT Work FROM BillWork WHERE ID=%1").arg(id))), "场内运输");
    EXPECT_EQ(s(c.source().text(1, S::Text)), "场内运输");
}

// ---- editions and opening --------------------------------------------------------------------

TEST_F(BillManagerFixture, TheEditionChoiceReadsAndWritesThe2013Tables)
{
    mgr->setEdition(billmgr::Edition::Spec2013);
    grid::GridModel outline;
    billmgr::BillLibraryManager::InitOutlineGrid(outline);
    mgr->FillBillToVsg(outline);
    EXPECT_EQ(outline.rows(), 1 + count(QStringLiteral("SELECT COUNT(*) FROM Bill_2")));
    const long long plain = count(QStringLiteral("SELECT COUNT(*) FROM Bill"));
    // The edition set above decides the table for writing as well as reading: the item goes to
    // Bill_2 and the count of Bill stays as it was.
    const auto added = mgr->AddBill(QStringLiteral("010101"));
    ASSERT_FALSE(added.code.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bill_2 WHERE Code='%1' AND Kind=2").arg(added.code)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bill")), plain);
}

TEST_F(BillManagerFixture, AMissingOrDamagedLibraryFailsTheOpeningAndWritesNothing)
{
    // Both connections are released before the file is removed, since Windows does not delete a
    // file that is held open.
    mgr.reset();
    mainConn.close();
    const QString bill = path(QStringLiteral("SysData/BillMain.mdb"));
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        QFile::remove(bill);
        if (damaged) {
            QFile f(bill);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        // The file names are compared because SQLite by default creates a missing database when
        // opening it; a failed opening must not leave such a file behind.
        const QStringList before = QDir(path(QStringLiteral("SysData"))).entryList(QDir::Files);
        const QByteArray bytes = damaged ? readAll(bill) : QByteArray();
        billmgr::BillLibraryManager m({path(QStringLiteral("SysData")), {}});
        EXPECT_THROW(m.open(), AppError);
        EXPECT_FALSE(m.library().isOpen());
        EXPECT_EQ(QDir(path(QStringLiteral("SysData"))).entryList(QDir::Files), before);
        if (damaged)
            EXPECT_EQ(readAll(bill), bytes);
    }
}

TEST_F(BillManagerFixture, NormDatabasesThatAreNotInstalledOnlyLeaveTheirReferencesUnnamed)
{
    EXPECT_NE(mgr->normDatabase(QStringLiteral("A")), nullptr);
    EXPECT_NE(mgr->normDatabase(QStringLiteral("E")), nullptr);  // any other letter reads HJ.mdb
    EXPECT_EQ(mgr->normDatabase(QStringLiteral("B")), nullptr);
    // A norm that cannot be looked up keeps its letter in the label, while one that is found loses
    // it and gains its name.
    EXPECT_EQ(s(mgr->NormLabel(QStringLiteral("B1-1-1"))), "[B1-1-1]");
    EXPECT_EQ(s(mgr->NormLabel(QStringLiteral("A1-1-1"))), "[1-1-1]人工挖一般土方 普通土");
    EXPECT_EQ(s(mgr->NormLabel(QString())), "[]");
}

}  // namespace

namespace {

// Every write goes into the program folder's copy; the shipped reference tree is never touched.
TEST_F(BillManagerFixture, WritesGoIntoTheProgramFoldersSysDataNeverTheShippedTree)
{
    const QString shipped = testdata::refdata(QStringLiteral("SysData/BillMain.mdb"));
    const QByteArray before = readAll(shipped);
    const QString copy = path(QStringLiteral("SysData/BillMain.mdb"));
    const QByteArray copyBefore = readAll(copy);
    const auto added = mgr->AddBill(QStringLiteral("010101"));
    ASSERT_GT(added.id, 0);
    ASSERT_TRUE(mgr->SaveRule(added.id, QStringLiteral("规则")));
    // The manager closes its library before the bytes of the copy are compared, so the file is
    // read after its writes are finished.
    mgr->close();
    EXPECT_EQ(readAll(shipped), before);
    EXPECT_NE(readAll(copy), copyBefore);
}

}  // namespace

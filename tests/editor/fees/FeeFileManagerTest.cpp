/*
 * Drives the fee file manager through its toolbar names, cell clicks and editor keys, then checks
 * the grid, the recorded messages and what reached the database tables or user fee files. Message
 * answers, file dialog answers and typed names are queued before the action that uses them. The
 * changed flag GetSaveKind links most of the tests: -1 means unsaved changes and 0 none, and it
 * decides whether closing, clicking a node or choosing another kind asks first. Reopening a
 * manager on the same fixture shows what was really stored.
 */
#include "FeeFileTestSupport.h"

#include "editor/fees/FeeFileManager.h"

using namespace feefiletest;
using fees::FeeFileManager;

namespace {

// The first three are the Windows virtual-key codes. kOther stands for a key that moves nowhere;
// the tests send it after EditorTextChanged, and the sheet then counts as changed.
constexpr int kEnter = 13, kUp = 38, kDown = 40, kOther = 65;

class FeeFileManagerTest : public FeeFileFixture {
protected:
    // Gives a negative index when the tree has no such node, which the deletion test relies on.
    int nodeOf(FeeFileManager& m, const QString& id) { return m.tree().indexOfId(id); }
};

TEST_F(FeeFileManagerTest, OpeningShowsTheRegionsSheetTheTreeAndTheKindList)
{
    auto m = open(QStringLiteral("JN"));
    EXPECT_EQ(fees::FeeRowCount(m->grid()), 18);
    EXPECT_EQ(m->grid().text(5, C::Rate), QStringLiteral("25.6%"));
    EXPECT_EQ(m->grid().text(5, C::Base), QStringLiteral("2+4"));
    EXPECT_TRUE(QFileInfo(userFolder()).isDir());  // made at first opening
    // The status text is the node's name with "费用" added, so a name that already ends that way
    // shows it twice, as in "用户费用费用".
    EXPECT_EQ(m->statusText(), QStringLiteral("济南市费用"));
    ASSERT_EQ(m->kinds().size(), 1u);
    EXPECT_EQ(m->kindIndex(), 0);
    EXPECT_EQ(m->GetSaveKind, 0);
    EXPECT_TRUE(boxes.texts().isEmpty());

    // Without a unit work: region Z8, which has no rows in the sample.
    auto none = open(QStringLiteral("Z8"));
    EXPECT_EQ(fees::FeeRowCount(none->grid()), 0);
    EXPECT_EQ(none->statusText(), QStringLiteral("省价（定额15(76)）费用"));
}

TEST_F(FeeFileManagerTest, BillModeReadsAndWritesTheTableOfItsSpecialty)
{
    auto m = open(QStringLiteral("JN"), 2, 2);
    // Bill mode offers five kinds. The number passed to open counts from 1 and the list index from
    // 0, so kind 2 is index 1 and uses table FY_2.
    EXPECT_EQ(m->kinds().size(), 5u);
    EXPECT_EQ(m->kindIndex(), 1);
    EXPECT_EQ(fees::FeeRowCount(m->grid()), storedCount(mainConn, QStringLiteral("FY_2"), QStringLiteral("JN")));
    m->grid().setText(1, C::Name, QStringLiteral("改名"));
    // Writing to the grid directly bypasses the editor, so the changed flag is set by hand.
    m->GetSaveKind = -1;
    EXPECT_TRUE(m->Save());
    db::Recordset r = mainConn.query(QStringLiteral("SELECT Name FROM FY_2 WHERE AreaCode='JN' ORDER BY Code"));
    // The stored name carries a trailing blank that was not typed; a query comparing names exactly
    // has to allow for it.
    EXPECT_EQ(r.text(0), QStringLiteral("改名 "));
}

TEST_F(FeeFileManagerTest, ANormDatabaseThatWillNotOpenGetsTheErrorBox)
{
    auto m = open(QStringLiteral("JN"), 1, 2);
    EXPECT_EQ(boxes.texts(), QStringList{"找不到文件“XX.mdb”。"});
    EXPECT_EQ(fees::FeeRowCount(m->grid()), 0);
    // A sheet with a row and the flag set gives Save something to write. It must fail without the
    // database and keep the flag, or the changes would pass for stored.
    m->GetSaveKind = -1;
    m->grid().setRows(2);
    m->grid().setText(1, C::Name, QStringLiteral("a"));
    EXPECT_FALSE(m->Save());
    EXPECT_EQ(m->GetSaveKind, -1);
}

TEST_F(FeeFileManagerTest, ASaveRefusedByItsChecksWritesNothingAndKeepsTheChangedFlag)
{
    auto m = open(QStringLiteral("JN"));
    // An empty name in row 3 is what the check refuses; the query below shows that the stored name
    // is unchanged.
    m->CellClick(3, C::Name);
    m->EditorTextChanged(QString());
    m->EditorKey(kOther, false, false);
    ASSERT_EQ(m->GetSaveKind, -1);
    m->ToolClick(QStringLiteral("Save"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("第3项的费用名称不能为空!"));
    EXPECT_EQ(boxes.requests().last().caption, ui::kShortTitle);
    EXPECT_EQ(m->GetSaveKind, -1);
    db::Recordset r = normConn.query(QStringLiteral("SELECT Name FROM FY_FY WHERE AreaCode='JN' AND Code=3"));
    EXPECT_EQ(r.text(0), QStringLiteral("措施项目费"));

    // Closing still asks; Yes tries again and, refused again, keeps the window open.
    boxes.clear();
    // Yes leads to a second save, whose refusal makes QueryClose return false. Only No lets the
    // window close with the changes dropped.
    boxes.queueAnswers({ui::Answer::Yes});
    EXPECT_FALSE(m->QueryClose());
    EXPECT_EQ(boxes.texts(), (QStringList{"是否保存所做修改！", "第3项的费用名称不能为空!"}));
    boxes.queueAnswers({ui::Answer::No});
    EXPECT_TRUE(m->QueryClose());
}

TEST_F(FeeFileManagerTest, ASavedSheetReadsBackAfterReopening)
{
    auto m = open(QStringLiteral("QD"));
    m->CellClick(5, C::Rate);
    m->EditorTextChanged(QStringLiteral("30"));
    m->EditorKey(kOther, true, false);
    // The percent sign is added to the typed 30, so the rate means 0.30 and not 30.
    EXPECT_EQ(m->grid().text(5, C::Rate), QStringLiteral("30%"));
    m->CellClick(2, C::Name);
    m->ToolClick(QStringLiteral("DelOne"));  // answered Ok
    EXPECT_EQ(boxes.lastText(), QStringLiteral("  确信要从费用中删除本项吗 ?  "));
    EXPECT_EQ(boxes.requests().last().defaultButton, 1);
    EXPECT_EQ(m->GetSaveKind, -1);  // a deletion alone marks the sheet changed
    // Deleting row 2 moves row 5 up to row 4 and renumbers its base: 2 becomes 1 and 4 becomes 3,
    // so "2+4" turns into "1+3" and still points at shifted rows.
    EXPECT_EQ(m->grid().text(4, C::Base), QStringLiteral("1+3"));
    boxes.queueAnswers({ui::Answer::Yes});
    EXPECT_TRUE(m->QueryClose());
    // The first manager is destroyed before the second opens, so what the second shows can only
    // come from the database.
    m.reset();

    auto again = open(QStringLiteral("QD"));
    EXPECT_EQ(fees::FeeRowCount(again->grid()), 17);
    EXPECT_EQ(again->grid().text(4, C::Rate), QStringLiteral("30%"));
    EXPECT_EQ(again->grid().text(4, C::Base), QStringLiteral("1+3"));
    // Saving QD must not touch other regions in the same table: JN keeps its 18 rows.
    EXPECT_EQ(storedCount(normConn, QStringLiteral("FY_FY"), QStringLiteral("JN")), 18);
}

TEST_F(FeeFileManagerTest, ANodeClickWithUnsavedChangesAsksOnceAndNoDropsThem)
{
    auto m = open(QStringLiteral("JN"));
    m->CellClick(1, C::Name);
    m->EditorTextChanged(QStringLiteral("改"));
    m->EditorKey(kOther, true, false);
    boxes.queueAnswers({ui::Answer::No});
    m->NodeClick(nodeOf(*m, QStringLiteral("QD")));
    EXPECT_EQ(boxes.texts(), QStringList{"是否保存所做的修改！"});
    // No clears the flag as well as dropping the edit. Without that, the click back to JN would
    // ask again, and the count of one message below would fail.
    EXPECT_EQ(m->GetSaveKind, 0);
    EXPECT_EQ(m->GetDQCode, QStringLiteral("QD"));
    EXPECT_FALSE(m->editor().visible);
    m->NodeClick(nodeOf(*m, QStringLiteral("JN")));
    EXPECT_EQ(m->grid().text(1, C::Name), QStringLiteral("分部分项工程费"));
    EXPECT_EQ(boxes.texts().size(), 1);

    // The user fee root shows an empty sheet that nothing is saved to.
    m->NodeClick(nodeOf(*m, fees::kUserFeeRootKey));
    EXPECT_EQ(m->GetDQCode, QStringLiteral("UserFY"));
    EXPECT_EQ(m->GetFYKind, fees::kSystemFeeKind);
    EXPECT_EQ(fees::FeeRowCount(m->grid()), 0);
    EXPECT_EQ(m->statusText(), QStringLiteral("用户费用费用"));
    // Even with the flag forced on, Save reports success and writes no rows, so the root can never
    // hold up closing or changing nodes.
    m->GetSaveKind = -1;
    EXPECT_TRUE(m->Save());
    EXPECT_EQ(storedCount(normConn, QStringLiteral("FY_FY"), QStringLiteral("UserFY")), 0);
}

TEST_F(FeeFileManagerTest, ASystemSheetCopiedIntoANewUserFileIsSavedThereAndShownAfterReopening)
{
    auto m = open(QStringLiteral("JN"));
    m->ToolClick(QStringLiteral("Copy"));
    // The name is queued first because AddFY asks for it while it runs.
    typedNames << QStringLiteral("我的费用");
    m->ToolClick(QStringLiteral("AddFY"));
    EXPECT_EQ(m->GetFYKind, fees::kUserFeeKind);
    EXPECT_EQ(m->GetDQCode, QStringLiteral("我的费用"));
    EXPECT_EQ(fees::FeeRowCount(m->grid()), 0);
    // Adding only creates and selects the node. The file appears with the first save, so leaving
    // before that leaves nothing on disk.
    EXPECT_FALSE(QFileInfo::exists(fees::UserFeeFilePath(userFolder(), QStringLiteral("我的费用"))));
    ASSERT_GE(nodeOf(*m, QStringLiteral("UserFY\\我的费用")), 0);
    EXPECT_EQ(m->selectedNode(), nodeOf(*m, QStringLiteral("UserFY\\我的费用")));

    // A row is added relative to a selected one, and an empty sheet has none. Pasting is what
    // fills a new file.
    m->ToolClick(QStringLiteral("AddOne"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("没有选中项！"));
    m->ToolClick(QStringLiteral("Paster"));
    EXPECT_EQ(m->GetSaveKind, -1);
    // The copied rows belong to the manager and not to the sheet, so they outlast the change from
    // JN to the new file.
    EXPECT_EQ(fees::FeeRowCount(m->grid()), 18);
    m->ToolClick(QStringLiteral("Save"));
    EXPECT_EQ(m->GetSaveKind, 0);
    m.reset();

    auto again = open(QStringLiteral("JN"));
    const int node = nodeOf(*again, QStringLiteral("UserFY\\我的费用"));
    ASSERT_GE(node, 0);
    again->NodeClick(node);
    EXPECT_EQ(again->statusText(), QStringLiteral("我的费用费用"));
    EXPECT_EQ(fees::FeeRowCount(again->grid()), 18);
    EXPECT_EQ(again->grid().text(17, C::Rate), QStringLiteral("9%"));

    // Adding the name again shows that file; a name that is no plain file name is refused.
    typedNames << QStringLiteral("../外面") << QStringLiteral("我的费用");
    again->ToolClick(QStringLiteral("AddFY"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("费用名称不能含有“/”、“\\”、“..”或控制字符！"));
    EXPECT_EQ(again->GetDQCode, QStringLiteral("我的费用"));
    // Going back to JN first makes the next check count: the user file has to be shown anew and
    // not merely stay on screen.
    again->NodeClick(nodeOf(*again, QStringLiteral("JN")));
    again->ToolClick(QStringLiteral("AddFY"));
    EXPECT_EQ(again->GetDQCode, QStringLiteral("我的费用"));
    EXPECT_EQ(fees::FeeRowCount(again->grid()), 18);
    // The name with ".." must not have put a file straight into the fixture's folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(FeeFileManagerTest, DeletingRemovesAUserFileAndItsNodeAndRefusesASystemSheet)
{
    auto m = open(QStringLiteral("JN"));
    m->ToolClick(QStringLiteral("DelFY"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("系统费用不允许删除！"));
    m->ToolClick(QStringLiteral("Copy"));
    typedNames << QStringLiteral("甲");
    m->ToolClick(QStringLiteral("AddFY"));
    m->ToolClick(QStringLiteral("Paster"));
    m->ToolClick(QStringLiteral("Save"));
    const QString file = fees::UserFeeFilePath(userFolder(), QStringLiteral("甲"));
    ASSERT_TRUE(QFileInfo::exists(file));
    // The same command runs twice: No must leave the file in place, and Yes removes the file and
    // its node, empties the sheet and clears the changed flag.
    boxes.queueAnswers({ui::Answer::No});
    m->ToolClick(QStringLiteral("DelFY"));
    EXPECT_TRUE(QFileInfo::exists(file));
    boxes.queueAnswers({ui::Answer::Yes});
    m->ToolClick(QStringLiteral("DelFY"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("确信要删除当前费用吗？"));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_LT(nodeOf(*m, QStringLiteral("UserFY\\甲")), 0);
    EXPECT_EQ(fees::FeeRowCount(m->grid()), 0);
    EXPECT_EQ(m->GetSaveKind, 0);
}

TEST_F(FeeFileManagerTest, TheEditorsKeysMoveBetweenTheCellsTheyMay)
{
    auto m = open(QStringLiteral("JN"));
    m->CellClick(5, C::Text);
    EXPECT_TRUE(m->EditorKey(kEnter, false, false));  // the amount column is hidden in the edit view
    EXPECT_EQ(m->editor().col, C::Base);
    EXPECT_EQ(m->GetSaveKind, 0);
    // Enter in the base column computes and goes to the next row's base.
    EXPECT_TRUE(m->EditorKey(kEnter, false, false));
    EXPECT_EQ(m->editor().row, 6);
    EXPECT_EQ(m->editor().col, C::Base);
    EXPECT_EQ(m->GetSaveKind, -1);
    // Up in the base column skips row-number bases: rows 5 and 6 are "2+4", row 4 is "D".
    EXPECT_TRUE(m->EditorKey(kUp, false, false));
    EXPECT_EQ(m->editor().row, 4);
    m->CellClick(10, C::Base);
    EXPECT_TRUE(m->EditorKey(kDown, false, false));
    EXPECT_EQ(m->editor().row, 15);  // rows 11 to 14 have row-number bases
    // Enter in the last row only sets the changed flag.
    m->GetSaveKind = 0;
    m->CellClick(18, C::Base);
    EXPECT_TRUE(m->EditorKey(kEnter, false, false));
    EXPECT_EQ(m->editor().row, 18);
    EXPECT_EQ(m->GetSaveKind, -1);
    // Clicks on the number column, the heading or a hidden column open nothing.
    for (auto [row, col] : {std::pair{3, C::Seq}, std::pair{0, C::Name}, std::pair{3, C::FLCode}}) {
        m->CellClick(row, col);
        EXPECT_FALSE(m->editor().visible) << row << " " << col;
    }
}

TEST_F(FeeFileManagerTest, TheCheckViewTakesBaseValuesAndTheTrialCalculationFillsTheAmounts)
{
    auto m = open(QStringLiteral("JN"));
    m->ToolClick(QStringLiteral("Check"));
    EXPECT_TRUE(m->checkView());
    // Width 0 is how a column is hidden. The Check command swaps the base and amount columns, and
    // a second use swaps them back.
    EXPECT_EQ(m->grid().colWidth(C::Base), 0);
    EXPECT_EQ(m->grid().colWidth(C::Amount), fees::kFeeFileWideColumn);
    EXPECT_TRUE(m->editor().visible);
    EXPECT_EQ(m->editor().row, 1);
    EXPECT_EQ(m->editor().col, C::Amount);
    m->EditorTextChanged(QStringLiteral("1000"));
    // Clicking another cell keeps the text just typed; the 800 below reaches the calculation in
    // this way.
    m->CellClick(2, C::Amount);
    m->EditorTextChanged(QStringLiteral("800"));
    m->CellClick(5, C::Amount);  // base 2+4: no typed value
    EXPECT_FALSE(m->editor().visible);
    m->CellClick(5, C::Rate);
    EXPECT_TRUE(m->EditorKey(kEnter, false, false));  // leaving a rate cell computes
    // Row 5 is (row 2 + row 4) × 25.6%. Row 2 has 800 and row 4 has no value, so 800 × 0.256 =
    // 204.80. The 1000 in row 1 plays no part.
    EXPECT_EQ(m->grid().text(5, C::Amount), QStringLiteral("204.80"));
    EXPECT_EQ(m->grid().text(3, C::Amount), QString());
    m->ToolClick(QStringLiteral("Check"));
    EXPECT_EQ(m->grid().colWidth(C::Amount), 0);
    EXPECT_EQ(m->grid().colWidth(C::Base), fees::kFeeFileWideColumn);
}

TEST_F(FeeFileManagerTest, ChoosingAnotherKindWithUnsavedChangesAsksFirst)
{
    auto m = open(QStringLiteral("JN"), 2, 1);
    m->CellClick(1, C::Name);
    m->EditorTextChanged(QStringLiteral("改"));
    m->EditorKey(kOther, true, false);
    boxes.queueAnswers({ui::Answer::No});
    // The argument is a list index, so 2 selects kind 3 and table FY_3.
    m->ChooseKind(2);
    EXPECT_EQ(boxes.texts(), QStringList{"是否保存所做的修改！"});
    EXPECT_EQ(m->currentKind(), 3);
    EXPECT_EQ(m->GetSaveKind, 0);
    EXPECT_EQ(fees::FeeRowCount(m->grid()), storedCount(mainConn, QStringLiteral("FY_3"), QStringLiteral("JN")));
    m->ChooseKind(0);
    // The original name is back, so No wrote nothing to the first kind's table.
    EXPECT_EQ(m->grid().text(1, C::Name), QStringLiteral("分部分项工程费"));
}

TEST_F(FeeFileManagerTest, ImportingAFeeFileMarksTheSheetForSavingToWhereItIsShown)
{
    grid::GridModel g;
    fillRows(g, {{"导入一", "3%", "A"}, {"导入二", "", "1"}});
    const QString file = path(QStringLiteral("外来.fy"));
    ASSERT_TRUE(grid::GridFile::save(g, file));
    auto m = open(QStringLiteral("QD"));
    files.queueAnswer(file);
    m->ToolClick(QStringLiteral("Call"));
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("导入费用..."));
    EXPECT_EQ(files.lastRequest().filter, QStringLiteral("费用文件(*.fy)|*.fy"));
    EXPECT_EQ(m->GetSaveKind, -1);
    EXPECT_TRUE(m->Save());
    // The import replaces the region's stored rows and does not add to them: only the two imported
    // rows remain.
    EXPECT_EQ(storedCount(normConn, QStringLiteral("FY_FY"), QStringLiteral("QD")), 2);

    // Save as writes the file and leaves the sheet where it was.
    files.queueAnswer(path(QStringLiteral("另存.fy")));
    m->ToolClick(QStringLiteral("SaveAs"));
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("另存为..."));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("另存.fy"))));
    EXPECT_EQ(m->GetDQCode, QStringLiteral("QD"));
    EXPECT_EQ(m->GetFYKind, fees::kSystemFeeKind);
}

TEST_F(FeeFileManagerTest, CopyAndPasteSayWhenThereIsNothingToTake)
{
    auto m = open(QStringLiteral("Z8"));
    // Pasting comes before any copy, so the first message is about the missing copy. The later
    // copy of an empty sheet is refused and leaves the copy count at 0.
    m->ToolClick(QStringLiteral("Paster"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("当前无复制内容！"));
    EXPECT_EQ(m->GetSaveKind, 0);
    m->ToolClick(QStringLiteral("Copy"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("当前费用为空！"));
    m->ToolClick(QStringLiteral("DelOne"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("没有删除项！"));
    EXPECT_EQ(m->copyCount(), 0u);
}

}  // namespace

/*
 * Checks the region dialog from its parts up to a confirmed choice: the parser for help markup,
 * the list of fee bases, and the dialog on a shipped main database. The editor's main norm system
 * decides which region table is read, and with it whether fee bases and help are offered. Settings
 * made in the grid go to the database at once, while the region itself reaches the editor only on
 * confirming. A recording editor logs the calls it receives as texts, so the tests can compare
 * both the steps and their order.
 */
#include "editor/dialogs/RegionChoice.h"
#include "editor/dialogs/frmEdit_DQ.h"

#include "DialogsTestSupport.h"
#include "common/RefData.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/grid/GridTableModel.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

namespace C = editor::RegionColumns;
using testdata::refdata;

// ---- the help markup ----

struct MarkupCase {
    // Shown when a check fails, to name the case.
    const char* what;
    const char* markup;
    const char* text;
    std::vector<std::pair<int, int>> bold;  // start, length
};

class HelpMarkupCases : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(HelpMarkupCases, TextAndBoldSpans)
{
    const MarkupCase& c = GetParam();
    const editor::HelpText help = editor::ParseHelpMarkup(QString::fromUtf8(c.markup));
    EXPECT_EQ(help.text, QString::fromUtf8(c.text)) << c.what;
    std::vector<std::pair<int, int>> bold;
    // The spans are turned into pairs so that the whole list, order included, can be compared and
    // printed in one check.
    for (const editor::HelpSpan& s : help.bold)
        bold.emplace_back(s.start, s.length);
    EXPECT_EQ(bold, c.bold) << c.what;
}

// Starts count characters of the finished text, after the tags are taken out: in "执行定额15价" the
// bold part begins at 2 and is 4 long. One "</>" closes a bold tag together with the colour tag
// that follows it. What does not parse stays as text and counts too, so "<C=x>甲" inside a bold
// span is 6 long. An empty span is dropped instead of being reported with length 0.
const MarkupCase kMarkup[] = {
    {"plain text", "济南市价目表", "济南市价目表", {}},
    {"a bold span", "执行<B>定额15</>价", "执行定额15价", {{2, 4}}},
    {"a coloured span", "<B><C=255>青岛</>市", "青岛市", {{0, 2}}},
    {"two spans, text between stays plain", "<B>甲</>乙<B><C=3>丙</>丁", "甲乙丙丁", {{0, 1}, {2, 1}}},
    {"a stray < shows as text", "人工<76元", "人工<76元", {}},
    {"an opening tag without its end shows as text", "<B>未完", "<B>未完", {}},
    {"a stray end tag shows as text", "甲</>乙", "甲</>乙", {}},
    {"an unknown tag shows as text", "<I>斜</>体", "<I>斜</>体", {}},
    {"a colour without a number is not a colour tag", "<B><C=x>甲</>", "<C=x>甲", {{0, 6}}},
    {"an empty span gives no bold", "<B></>甲", "甲", {}},
    {"empty text", "", "", {}},
};
INSTANTIATE_TEST_SUITE_P(Table, HelpMarkupCases, ::testing::ValuesIn(kMarkup));

// ---- fee bases ----

TEST(RegionFeeBasis, EveryListPositionStoresItsGeneration)
{
    const QStringList list = editor::kFeeBasisList.split(QLatin1Char('|'));
    // The codes stand in the order of the list's entries, so a position in the list is what ties a
    // displayed text to its stored code.
    const QStringList codes{"Z8", "Z7", "Z6", "Z5", "Z4", "Z3", "Z2", "Z1", "Z"};
    ASSERT_EQ(list.size(), codes.size());
    for (int i = 0; i < list.size(); ++i) {
        EXPECT_EQ(editor::FeeBasisPosition(list[i]), i);
        EXPECT_EQ(editor::FeeBasisAt(i).code, codes[i]);
        // The last entry "定额" is stored as "定额03"; the others under their own text.
        EXPECT_EQ(editor::FeeBasisAt(i).name, i == 8 ? QStringLiteral("定额03") : list[i]);
    }
    // Positions outside the list, on either side, give a fallback entry instead of failing. The
    // reverse lookup does report a miss: "定额03" is a stored name and no text of the list, hence
    // -1.
    EXPECT_EQ(editor::FeeBasisAt(-1).code, QStringLiteral("Z4"));
    EXPECT_EQ(editor::FeeBasisAt(9).name, QStringLiteral("定额(44)"));
    EXPECT_EQ(editor::FeeBasisPosition(QStringLiteral("定额03")), -1);
}

// ---- the region table and the dialog on the shipped main database ----

class RegionDialogTest : public testdata::ShippedDatabasesFixture {
protected:
    void SetUp() override
    {
        // The base class comes first, since the paths and the connection used below come from it.
        // When ready() is false nothing more is set up, and the editor pointer stays null.
        ShippedDatabasesFixture::SetUp();
        if (!ready())
            return;
        savedFolders = modStart::AppFolders;
        // The system folder is a global that the dialog code reads; it is pointed at this test's
        // own files, and TearDown puts the old value back so that later tests do not see it.
        modStart::AppFolders.SysFile = path(QStringLiteral("SysFile"));
        editor = std::make_unique<dlgtest::RecordingEditor>(mainConn);
        // This entry holds the main norm system, and 1 selects the first region table. The dialog
        // is built from it, so a test that wants another system must change it before creating the
        // dialog.
        editor->record.InfoCode[27] = 1;
    }
    void TearDown() override { modStart::AppFolders = savedFolders; }

    // Copies the help file to where the redirected system folder expects it. Tests call it before
    // they create the dialog.
    void shipHelpFile()
    {
        QDir().mkpath(path(QStringLiteral("SysFile/HelpSM")));
        ASSERT_TRUE(QFile::copy(refdata(QStringLiteral("SysFile/HelpSM/DQInfo")), path(QStringLiteral("SysFile/HelpSM/DQInfo"))));
    }

    QString stored(const QString& table, const QString& code, const QString& field)
    {
        db::Recordset rs = mainConn.query(QStringLiteral("SELECT %1 FROM %2 WHERE CoreCode=?").arg(field, table), {code});
        return rs.eof() ? QStringLiteral("<none>") : rs.text(0);
    }

    // An edit of a cell as the grid makes it: the start, then the value.
    static bool edit(frmEdit_DQ& d, int row, int col, const QString& text)
    {
        grid::GridTableModel* m = d.vsfDQ->tableModel();
        // A refused start skips the commit, so false can mean either that the cell may not be
        // edited or that the value was not accepted.
        return m->requestEdit(row, col) && m->commitEdit(row, col, text);
    }

    modStart::AppFolderSet savedFolders;
    // The member shares its name with the namespace. "editor::" still finds the namespace, because
    // a name before "::" is looked up among namespaces and types only, while "editor->" finds this
    // pointer.
    std::unique_ptr<dlgtest::RecordingEditor> editor;
};

TEST_F(RegionDialogTest, TheMainNormSystemChoosesTheRegionTable)
{
    // The split is not one of odd and even numbers: 8 belongs to the first table and 7 to the
    // second. A new system has to be placed in one of the lists by hand.
    for (long system : {1L, 3L, 5L, 8L, 9L, 11L, 13L, 15L})
        EXPECT_EQ(editor::RegionTableOf(system), editor::kRegionTableDQ) << system;
    for (long system : {0L, 2L, 4L, 6L, 7L, 10L, 12L, 14L, 16L})
        EXPECT_EQ(editor::RegionTableOf(system), editor::kRegionTableTDQ) << system;

    const std::vector<editor::RegionRow> dq = editor::ReadRegionRows(mainConn, editor::kRegionTableDQ);
    ASSERT_EQ(dq.size(), 11u);
    EXPECT_EQ(dq.front().coreCode, QStringLiteral("Z8"));
    EXPECT_EQ(dq.back().coreName, QStringLiteral("青岛市"));
    const std::vector<editor::RegionRow> tdq = editor::ReadRegionRows(mainConn, editor::kRegionTableTDQ);
    ASSERT_EQ(tdq.size(), 9u);
    EXPECT_EQ(tdq.front().coreCode, QStringLiteral("Z"));
}

TEST_F(RegionDialogTest, OpensOnTheUnitWorksRegionWithItsTreeAndFirstRowOtherwise)
{
    frmEdit_DQ d(editor.get(), &mainConn);
    d.setGetCoreCode(QStringLiteral("JN"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("地区选择"));
    EXPECT_EQ(d.regionTable(), editor::kRegionTableDQ);
    const grid::GridModel& g = d.vsfDQModel;
    // Eleven regions and the heading row.
    ASSERT_EQ(g.rows(), 12);
    EXPECT_EQ(g.text(g.row(), C::Name), QStringLiteral("济南市"));
    EXPECT_EQ(g.outlineLevel(1), 1);
    EXPECT_TRUE(g.isNode(10));
    for (int c = 0; c < C::Count; ++c)
        EXPECT_EQ(g.isColHidden(c), c != C::Name) << c;
    EXPECT_FALSE(g.isEditable());

    frmEdit_DQ other(editor.get(), &mainConn);
    // A code that is in no row must still leave a valid choice, so the cursor goes to the first
    // data row.
    other.setGetCoreCode(QStringLiteral("XX"));
    EXPECT_EQ(other.vsfDQModel.row(), 1);
}

TEST_F(RegionDialogTest, CommonRegionsPersistAtOnceAndTheButtonFiltersThem)
{
    {
        frmEdit_DQ d(editor.get(), &mainConn);
        d.chkDQ->click();
        EXPECT_FALSE(d.vsfDQModel.isColHidden(C::Common));
        EXPECT_TRUE(d.vsfDQModel.isEditable());
        const int jn = editor::RegionRowOfCode(d.vsfDQModel, QStringLiteral("JN"));
        const int z7 = editor::RegionRowOfCode(d.vsfDQModel, QStringLiteral("Z7"));
        // Unticked is stored as "0" and ticked as "-1".
        ASSERT_TRUE(edit(d, jn, C::Common, QStringLiteral("0")));
        ASSERT_TRUE(edit(d, z7, C::Common, QStringLiteral("-1")));
        // Cancelling keeps what was written.
        d.cmdCancel->click();
    }
    // The dialog was cancelled and is gone by now, so these values must have been written when
    // each cell was committed.
    EXPECT_EQ(stored(QStringLiteral("S_DQ"), QStringLiteral("JN"), QStringLiteral("Visible")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("S_DQ"), QStringLiteral("Z7"), QStringLiteral("Visible")), QStringLiteral("-1"));
    EXPECT_TRUE(editor->calls.isEmpty());

    frmEdit_DQ d(editor.get(), &mainConn);
    d.cmdCYDQ->click();
    EXPECT_EQ(d.cmdCYDQ->text(), QStringLiteral("全部地区"));
    QStringList shown;
    for (int r = 1; r < d.vsfDQModel.rows(); ++r)
        if (!d.vsfDQModel.isRowHidden(r))
            shown << d.vsfDQModel.text(r, C::Code);
    // Z7 was switched on and JN off above. The rows keep the order of the table, whatever the
    // order of the edits.
    EXPECT_EQ(shown, (QStringList{"Z8", "Z7", "QD"}));
    d.cmdCYDQ->click();
    EXPECT_EQ(d.cmdCYDQ->text(), QStringLiteral("常用地区"));
    for (int r = 1; r < d.vsfDQModel.rows(); ++r)
        EXPECT_FALSE(d.vsfDQModel.isRowHidden(r));
}

TEST_F(RegionDialogTest, NoCommonRegionHidesEveryRow)
{
    // Must run before the dialog is created, which reads the regions into its grid.
    mainConn.execute(QStringLiteral("UPDATE S_DQ SET Visible=0"));
    frmEdit_DQ d(editor.get(), &mainConn);
    d.cmdCYDQ->click();
    for (int r = 1; r < d.vsfDQModel.rows(); ++r)
        EXPECT_TRUE(d.vsfDQModel.isRowHidden(r));
}

TEST_F(RegionDialogTest, FeeBasisChoicesPersistTheFirstDataRowIncluded)
{
    {
        frmEdit_DQ d(editor.get(), &mainConn);
        EXPECT_TRUE(d.cmdSure->isDefault());
        d.chkJF->click();
        // While a setting is edited, Enter ends the edit and does not confirm the dialog.
        EXPECT_FALSE(d.cmdSure->isDefault());
        EXPECT_FALSE(d.vsfDQModel.isColHidden(C::FeeBasis));
        EXPECT_EQ(d.vsfDQModel.colComboList(C::FeeBasis), editor::kFeeBasisList);
        // Row 1 is Z8's own row, the first below the heading, and must be written like the rest.
        // Its new basis "定额(36)" is entry 5 of the list, stored as Z3.
        ASSERT_TRUE(edit(d, 1, C::FeeBasis, QStringLiteral("定额(36)")));
        ASSERT_TRUE(edit(d, 10, C::FeeBasis, QStringLiteral("定额")));
        // A text that is no entry of the list is not a fee basis: the cell keeps its value.
        edit(d, 11, C::FeeBasis, QStringLiteral("别的"));
        EXPECT_EQ(d.vsfDQModel.text(11, C::FeeBasis), QStringLiteral("定额15(76)"));
    }
    EXPECT_EQ(stored(QStringLiteral("S_DQ"), QStringLiteral("Z8"), QStringLiteral("BaseCode")), QStringLiteral("Z3"));
    EXPECT_EQ(stored(QStringLiteral("S_DQ"), QStringLiteral("JN"), QStringLiteral("BaseCode")), QStringLiteral("Z"));
    EXPECT_EQ(stored(QStringLiteral("S_DQ"), QStringLiteral("QD"), QStringLiteral("BaseCode")), QStringLiteral("Z8"));
    frmEdit_DQ again(editor.get(), &mainConn);
    // Row 10 was set to "定额", the last entry, whose stored name is "定额03"; a dialog opened later
    // therefore shows that name and not the text that was picked.
    EXPECT_EQ(again.vsfDQModel.text(10, C::FeeBasis), QStringLiteral("定额03"));
    EXPECT_EQ(again.vsfDQModel.text(1, C::FeeBasis), QStringLiteral("定额(36)"));
}

TEST_F(RegionDialogTest, AFailedSettingWriteSaysSoAndTheCellKeepsTheStoredValue)
{
    frmEdit_DQ d(editor.get(), &mainConn);
    d.chkDQ->click();
    // The rows are already in the grid when the table disappears, so the dialog still works and
    // only its write fails.
    mainConn.execute(QStringLiteral("ALTER TABLE S_DQ RENAME TO S_DQ_gone"));
    ui::RecordingResponder boxes;
    edit(d, 10, C::Common, QStringLiteral("0"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("设置未成功!")});
    EXPECT_EQ(boxes.requests().value(0).icon, ui::Icon::Warning);
    // The cell must not run ahead of the database: after a failed write it shows the old value,
    // here still ticked.
    EXPECT_EQ(d.vsfDQModel.text(10, C::Common), QStringLiteral("-1"));
    d.chkJF->click();
    // Empties the record, so that the next check sees only the box raised by the fee basis.
    boxes.clear();
    edit(d, 4, C::FeeBasis, QStringLiteral("定额"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("设置未成功!")});
    EXPECT_EQ(d.vsfDQModel.text(4, C::FeeBasis), QStringLiteral("定额(53)"));
}

TEST_F(RegionDialogTest, HelpTextsShowWithTheirMarkedSpansBold)
{
    shipHelpFile();
    frmEdit_DQ d(editor.get(), &mainConn);
    d.setGetCoreCode(QStringLiteral("JN"));
    ASSERT_TRUE(d.showsHelp());
    const QString text = d.txtDQInfo->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("济南市价目表"))) << text.toStdString();
    // No tag is left in the visible text, so the markup of this region was parsed completely.
    EXPECT_FALSE(text.contains(QLatin1Char('<')));
    QTextCursor cursor(d.txtDQInfo->document());
    // A cursor reports the format of the character before its position: 1 looks at the first
    // character, which is marked, and 5 at the fifth, "目", which is not.
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0, 0, 255));
    cursor.setPosition(5);
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);

    // A region whose ID is past the help file's rows leaves the text as it was.
    d.vsfDQModel.setText(11, C::Id, QStringLiteral("99"));
    d.vsfDQModel.setCurrentCell(11, C::Name);
    d.ShowDQInfoText();
    EXPECT_EQ(d.txtDQInfo->toPlainText(), text);
}

TEST_F(RegionDialogTest, ASecondTableSystemShowsNoFeeColumnAndNoHelp)
{
    shipHelpFile();
    editor->record.InfoCode[27] = 2;
    frmEdit_DQ d(editor.get(), &mainConn);
    EXPECT_EQ(d.regionTable(), editor::kRegionTableTDQ);
    EXPECT_EQ(d.vsfDQModel.rows(), 10);
    // The switch has no effect with this table: the fee column stays hidden and the grid
    // read-only. The help file is in place, so the missing help comes from the norm system and not
    // from a missing file.
    d.chkJF->click();
    EXPECT_TRUE(d.vsfDQModel.isColHidden(C::FeeBasis));
    EXPECT_FALSE(d.vsfDQModel.isEditable());
    EXPECT_FALSE(d.showsHelp());
    EXPECT_TRUE(d.txtDQInfo->toPlainText().isEmpty());
}

TEST_F(RegionDialogTest, AnEmptyRegionTableIsToldAndConfirmingChangesNothing)
{
    mainConn.execute(QStringLiteral("DELETE FROM S_DQ"));
    // The recorder has to exist before the dialog, so that a box raised while it is being built is
    // caught.
    ui::RecordingResponder boxes;
    frmEdit_DQ d(editor.get(), &mainConn);
    d.setGetKind(3);
    EXPECT_EQ(boxes.texts(), QStringList{editor::kNoRegions});
    // With no row to take a region from, confirming must not reach the editor, although kind 3
    // otherwise reprices the sheets.
    d.cmdSure_Click();
    EXPECT_TRUE(editor->calls.isEmpty());
}

// Road test: Enter on the grid confirms the region, but not while a setting is being edited.
TEST_F(RegionDialogTest, RoadEnterConfirmsOnlyWhileTheGridIsReadOnly)
{
    frmEdit_DQ editing(editor.get(), &mainConn);
    editing.setGetKind(editor::kRegionFromToolbar);
    editing.show();
    // Turning the fee setting on makes the grid editable, and Enter then belongs to the cell. The
    // second click below turns it off, and the same key confirms.
    editing.chkJF->click();
    editing.vsfDQ->setFocus();
    QTest::keyClick(editing.vsfDQ, Qt::Key_Return);
    EXPECT_TRUE(editing.isVisible());
    EXPECT_TRUE(editor->calls.isEmpty());
    editing.chkJF->click();
    editing.vsfDQ->setFocus();
    QTest::keyClick(editing.vsfDQ, Qt::Key_Return);
    EXPECT_FALSE(editing.isVisible());
    EXPECT_EQ(editing.result(), QDialog::Accepted);
    // No code was set, so the first row, Z8, is the one confirmed.
    EXPECT_EQ(editor->calls.value(0), QStringLiteral("SetCoreInfo Z8"));
}

// One confirmation: where the dialog was opened from, the pricing mode, and the exact calls the
// editor must log. An empty list means that the dialog closes without touching the editor.
struct ConfirmCase {
    const char* what;
    int kind;
    qint32 pricingMode;
    QStringList calls;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ConfirmRegionCases : public RegionDialogTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmRegionCases, RepricesTheModesSheets)
{
    const ConfirmCase& c = GetParam();
    // Set before confirming, because the mode decides which sheets are repriced.
    editor->record.PricingMode = c.pricingMode;
    frmEdit_DQ d(editor.get(), &mainConn);
    d.setGetCoreCode(QStringLiteral("QD"));
    d.setGetKind(c.kind);
    d.cmdSure_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(editor->calls, c.calls) << c.what;
    if (c.calls.isEmpty())
        return;
    // The region must arrive in both places that hold it, the information grid and the record, or
    // the two would disagree.
    const grid::GridModel& info = editor->pages().vsfEdit(EditorGrid::Info);
    EXPECT_EQ(info.text(32, 3), QStringLiteral("QD"));
    EXPECT_EQ(info.text(32, 2), QStringLiteral("青岛市"));
    EXPECT_EQ(editor->record.RegionCode, QStringLiteral("QD"));
    EXPECT_EQ(editor->record.RegionName(), QStringLiteral("青岛市"));
}

// The region is set first, since the prices depend on it, and each sheet is repriced before it is
// totalled. Bill mode repeats the pair for sheet 3 after sheet 2. Kind 2 ends by saving the files;
// kind 3 refreshes the captions and only marks the work as changed.
const ConfirmCase kConfirm[] = {
    {"information grid, norm mode: saved", 2, kNormPricing,
     {"SetCoreInfo QD", "ChangeCorePrice 2", "TotalPrice 2", "SaveAllFile"}},
    {"information grid, bill mode: both sheets, saved", 2, kBillPricing,
     {"SetCoreInfo QD", "ChangeCorePrice 2", "TotalPrice 2", "ChangeCorePrice 3", "TotalPrice 3", "SaveAllFile"}},
    {"toolbar, norm mode: captions, marked changed, not saved", 3, kNormPricing,
     {"SetCoreInfo QD", "captions", "ChangeCorePrice 2", "TotalPrice 2", "changed"}},
    {"toolbar, bill mode", 3, kBillPricing,
     {"SetCoreInfo QD", "captions", "ChangeCorePrice 2", "TotalPrice 2", "ChangeCorePrice 3", "TotalPrice 3", "changed"}},
    {"any other kind only closes", 1, kBillPricing, {}},
};
INSTANTIATE_TEST_SUITE_P(Table, ConfirmRegionCases, ::testing::ValuesIn(kConfirm));

}  // namespace

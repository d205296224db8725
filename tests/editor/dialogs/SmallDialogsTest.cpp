// The measure-rate, quantity-coefficient, batch-deletion and help dialogs, and the find dialog's
// window, each on a recording editor.
#include "editor/dialogs/MeasureRateTable.h"
#include "editor/dialogs/NormDeletion.h"
#include "editor/dialogs/QuantityCoefficient.h"
#include "editor/dialogs/TabHelp.h"
#include "editor/dialogs/frmEdit_DelDE.h"
#include "editor/dialogs/frmEdit_Find.h"
#include "editor/dialogs/frmEdit_GclCoe.h"
#include "editor/dialogs/frmEdit_help.h"
#include "editor/dialogs/frmEdit_modifyCs.h"

#include "DialogsTestSupport.h"
#include "common/TestFiles.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

namespace R = editor::RateColumns;

// Gives each test an editor that notes the calls it receives as text in its list of calls, so a
// test can check both which calls a dialog made and their order.
class SmallDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        conn.open(dir.filePath(QStringLiteral("main.db")), {}, db::Connection::OpenMode::CreateIfMissing);
        editor = std::make_unique<dlgtest::RecordingEditor>(conn);
    }

    // Measure rows: 1 a title, 2 a rate item at 2.50, 3 a rate item at 0, 4 one at "abc",
    // 5 one at 1.2, 6 one without a rate.
    grid::GridModel& measures()
    {
        // The sheet stays owned by the editor's pages and is returned by reference, so a test sees
        // what a dialog writes into it.
        grid::GridModel& g = editor->pages().vsfEdit(EditorGrid::Measures);
        g.setRows(7);
        const char* rows[][3] = {{"", "措施项目", ""},         {"011701001", "安全文明施工", "2.50"},
                                 {"011701002", "夜间施工", "0"}, {"011701003", "二次搬运", "abc"},
                                 {"011701004", "冬雨季施工", "1.2"}, {"011702001", "脚手架", ""}};
        // Sheet row 0 is the header, hence the shift by one into the table. The rate of a measure
        // item stands in the features column.
        for (int r = 1; r <= 6; ++r) {
            g.setText(r, SheetColumns::Code, QString::fromUtf8(rows[r - 1][0]));
            g.setText(r, SheetColumns::Name, QString::fromUtf8(rows[r - 1][1]));
            g.setText(r, SheetColumns::Features, QString::fromUtf8(rows[r - 1][2]));
        }
        return g;
    }

    // Goes through the table model as a keyed edit does, so the checks made on editing run, which
    // a plain setText on the grid would skip. False means either that the cell may not be edited
    // or that the text was refused; in the first case nothing is committed.
    static bool typeInto(grid::GridWidget* view, int row, int col, const QString& text)
    {
        grid::GridTableModel* m = view->tableModel();
        return m->requestEdit(row, col) && m->commitEdit(row, col, text);
    }

    // The order matters on destruction: the editor goes first, then the connection it was built
    // on, then the directory with the database file.
    QTemporaryDir dir;
    db::Connection conn;
    std::unique_ptr<dlgtest::RecordingEditor> editor;
};

// ---- measure rates ----

TEST_F(SmallDialogsTest, RatesListOnlyItemsWithARateAboveZero)
{
    // The sheet must be filled before the dialog is built, because the constructor already reads
    // the rates into its list.
    measures();
    frmEdit_modifyCs d(editor.get());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("修改措施费率"));
    const grid::GridModel& g = d.vsfCSFLModel;
    // The header plus sheet rows 2 and 5. The title, the zero, "abc" and the empty rate are left
    // out.
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.text(0, R::Rate), QStringLiteral("费率(%)"));
    EXPECT_EQ(g.text(1, R::Number), QStringLiteral("1"));
    EXPECT_EQ(g.text(1, R::Name), QStringLiteral("安全文明施工"));
    EXPECT_EQ(g.text(1, R::Rate), QStringLiteral("2.5"));
    // The list is numbered on its own, so a hidden column keeps the sheet row each rate came from.
    // Here list row 1 is sheet row 2, and list row 2 is sheet row 5.
    EXPECT_EQ(g.text(1, R::SheetRow), QStringLiteral("2"));
    EXPECT_EQ(g.text(2, R::Code), QStringLiteral("011701004"));
    EXPECT_TRUE(g.isColHidden(R::Original));
    EXPECT_TRUE(g.isColHidden(R::SheetRow));
}

TEST_F(SmallDialogsTest, ChangedRatesAreWrittenAndTheSheetComputedAgain)
{
    grid::GridModel& sheet = measures();
    frmEdit_modifyCs d(editor.get());
    ASSERT_TRUE(typeInto(d.vsfCSFL, 1, R::Rate, QStringLiteral("3.00")));
    // Compared as a number, 1.20 equals 1.2, so this row does not count as changed.
    ASSERT_TRUE(typeInto(d.vsfCSFL, 2, R::Rate, QStringLiteral("1.20")));  // the same rate
    // Only the rate column is edited.
    EXPECT_FALSE(typeInto(d.vsfCSFL, 1, R::Name, QStringLiteral("别的")));
    d.cmdSure->click();
    // The rate is written in its shortest form, "3" for the typed "3.00".
    EXPECT_EQ(sheet.text(2, SheetColumns::Features), QStringLiteral("3"));
    EXPECT_EQ(sheet.text(5, SheetColumns::Features), QStringLiteral("1.2"));
    // The order is part of the check: the two recomputing calls come before the sheet is reported
    // as changed.
    EXPECT_EQ(editor->calls, (QStringList{"RefreshJSCS", "TotalXJ 3", "changed"}));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(SmallDialogsTest, UnchangedRatesLeaveTheSheetUntouched)
{
    grid::GridModel& sheet = measures();
    // A full copy of the grid, so the comparison below would notice a change in any cell and not
    // just in the rates.
    const grid::GridModel before = sheet;
    frmEdit_modifyCs d(editor.get());
    // The same number in other digits. The sheet must keep its own "2.50" and not take over the
    // list's "2.5".
    ASSERT_TRUE(typeInto(d.vsfCSFL, 1, R::Rate, QStringLiteral("2.500")));
    d.cmdSure->click();
    EXPECT_TRUE(sheet == before);
    EXPECT_TRUE(editor->calls.isEmpty());

    // A real change this time, which Cancel has to drop.
    frmEdit_modifyCs cancelled(editor.get());
    ASSERT_TRUE(typeInto(cancelled.vsfCSFL, 1, R::Rate, QStringLiteral("9")));
    cancelled.cmdCancel->click();
    EXPECT_TRUE(sheet == before);
}

TEST_F(SmallDialogsTest, ARateOutOfItsBoundsIsRefusedAsTypedWithTheGridsMessage)
{
    grid::GridModel& sheet = measures();
    const grid::GridModel before = sheet;
    frmEdit_modifyCs d(editor.get());
    // NaN and inf can be read as numbers, so a test for "is it a number" would let them through;
    // it is the bounds that must stop them.
    for (const char* typed : {"1e308", "101", "-2", "NaN", "inf"}) {
        // A new responder on each turn, so its texts hold only the message for this one value.
        ui::RecordingResponder boxes;
        EXPECT_FALSE(typeInto(d.vsfCSFL, 1, R::Rate, QString::fromUtf8(typed))) << typed;
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("数值超出范围，不能输入！")}) << typed;
        EXPECT_EQ(d.vsfCSFLModel.text(1, R::Rate), QStringLiteral("2.5")) << typed;
    }
    // The refused texts never reached the list, so confirming finds nothing changed.
    d.cmdSure->click();
    EXPECT_TRUE(sheet == before);
}

TEST_F(SmallDialogsTest, ARateThatIsNotANumberIsRefusedAsTyped)
{
    grid::GridModel& sheet = measures();
    frmEdit_modifyCs d(editor.get());
    // An emptied cell is refused like any other text that is no number; it does not stand for zero
    // or for removing the rate.
    for (const char* typed : {"abc", "3%", "", "1.2.3"}) {
        ui::RecordingResponder boxes;
        EXPECT_FALSE(typeInto(d.vsfCSFL, 1, R::Rate, QString::fromUtf8(typed))) << typed;
        EXPECT_EQ(boxes.texts(), QStringList{editor::kRateNotANumber}) << typed;
        EXPECT_EQ(d.vsfCSFLModel.text(1, R::Rate), QStringLiteral("2.5")) << typed;
    }
    d.cmdSure->click();
    EXPECT_EQ(sheet.text(2, SheetColumns::Features), QStringLiteral("2.50"));
    EXPECT_TRUE(editor->calls.isEmpty());
}

// Surrounding spaces are ignored. Zero reads as a valid rate, although the dialog does not list
// items at zero. Text that cannot be read gives no value at all, which keeps it apart from a real
// 0.
TEST(MeasureRateTable, RatesReadAsNumbersOnly)
{
    EXPECT_EQ(editor::ParseRate(QStringLiteral(" 2.50 ")), 2.5);
    EXPECT_EQ(editor::ParseRate(QStringLiteral("0")), 0.0);
    EXPECT_FALSE(editor::ParseRate(QStringLiteral("2,5")));
    EXPECT_FALSE(editor::ParseRate(QStringLiteral("x")));
    EXPECT_EQ(editor::RateText(2.50), QStringLiteral("2.5"));
    // In doubles the sum is 0.30000000000000004; the text must not show that remainder.
    EXPECT_EQ(editor::RateText(0.1 + 0.2), QStringLiteral("0.3"));
}

// One checked reading for every number the small dialogs take, each within its own bounds.
TEST(DialogNumbers, OutOfRangeNumbersAreRefusedWithTheGridsMessage)
{
    const QString outOfRange = QStringLiteral("数值超出范围，不能输入！");
    // Both bounds, 0 and 100, are allowed. An empty refusal means accepted. 1e999 is too large for
    // a double but still counts as a number out of range, not as text that is no number.
    const struct {
        const char* typed;
        QString refusal;
    } rates[] = {
        {"2.5", QString()}, {"0", QString()}, {"100", QString()}, {"x", editor::kRateNotANumber},
        {"100.5", outOfRange}, {"-1", outOfRange}, {"1e308", outOfRange}, {"1e999", outOfRange},
        {"NaN", outOfRange}, {"-inf", outOfRange},
    };
    for (const auto& c : rates) {
        EXPECT_EQ(editor::RefusedRate(QString::fromLatin1(c.typed)), c.refusal) << c.typed;
        // The two functions must agree: a rate has a value exactly when it is not refused.
        EXPECT_EQ(editor::ParseRate(QString::fromLatin1(c.typed)).has_value(), c.refusal.isEmpty()) << c.typed;
    }

    // Refused and chosen are separate answers. An empty box is neither: there is nothing to
    // complain about and nothing to multiply by. The limit of 1000000 is itself allowed.
    const struct {
        const char* box;
        bool refused;
        bool chosen;
    } coefficients[] = {
        {"1.5", false, true}, {"1000000", false, true}, {"1000001", true, false},
        {"1e308", false, true},  // the box keeps digits and points only: 1308
        {"100000000000000000000", true, false}, {"", false, false},
    };
    for (const auto& c : coefficients) {
        // Only the first option is chosen, so only the first box can decide the outcome.
        const std::array<QString, 4> boxes{QString::fromLatin1(c.box), QString(), QString(), QString()};
        const std::array<bool, 4> chosen{true, false, false, false};
        EXPECT_EQ(editor::RefusedCoefficient(chosen, boxes), c.refused ? outOfRange : QString()) << c.box;
        EXPECT_EQ(editor::ChosenCoefficient(chosen, boxes).has_value(), c.chosen) << c.box;
    }
}

// ---- quantity coefficient ----

struct CoefficientCase {
    const char* what;
    // Runs parallel to the boxes: the option at an index goes with the box at that index, and the
    // index is also the scope returned.
    std::array<bool, 4> chosen;
    std::array<const char*, 4> boxes;
    int scope;  // -1: nothing multiplied
    // Not looked at when the scope is -1.
    double coefficient;
};

class CoefficientCases : public ::testing::TestWithParam<CoefficientCase> {};

// Runs once for each row of the table below. Cases without a choice end early, since there is no
// value to look into.
TEST_P(CoefficientCases, TheChosenOptionsBoxDecides)
{
    const CoefficientCase& c = GetParam();
    std::array<QString, 4> boxes;
    for (size_t i = 0; i < 4; ++i)
        boxes[i] = QString::fromUtf8(c.boxes[i]);
    const auto choice = editor::ChosenCoefficient(c.chosen, boxes);
    if (c.scope < 0) {
        EXPECT_FALSE(choice) << c.what;
        return;
    }
    // Must be an ASSERT: the lines below read through the optional, which is not allowed when it
    // is empty.
    ASSERT_TRUE(choice) << c.what;
    EXPECT_EQ(choice->scope, c.scope) << c.what;
    EXPECT_DOUBLE_EQ(choice->coefficient, c.coefficient) << c.what;
}

// Options and boxes are paired by position. In the second case option 2 is chosen, so 0.8 from box
// 2 counts while 9, 8 and 7 are ignored. An empty box, a zero and a lone point all mean that
// nothing is multiplied.
const CoefficientCase kCoefficients[] = {
    {"current row", {true, false, false, false}, {"1.5", "", "", ""}, 0, 1.5},
    {"all rows, other boxes ignored", {false, false, true, false}, {"9", "8", "0.8", "7"}, 2, 0.8},
    {"selected rows", {false, false, false, true}, {"", "", "", "2"}, 3, 2},
    {"no option chosen", {false, false, false, false}, {"2", "2", "2", "2"}, -1, 0},
    {"empty box", {false, true, false, false}, {"", "", "", ""}, -1, 0},
    {"zero", {false, true, false, false}, {"", "0", "", ""}, -1, 0},
    {"a lone point", {false, true, false, false}, {"", ".", "", ""}, -1, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, CoefficientCases, ::testing::ValuesIn(kCoefficients));

TEST_F(SmallDialogsTest, CoefficientDialogKeepsDigitsAndCallsTheEditor)
{
    frmEdit_GclCoe d(editor.get());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("工程量乘系数"));
    // A click into a box chooses its option.
    QTest::mouseClick(d.txtCoe[1], Qt::LeftButton);
    EXPECT_TRUE(d.optScope[1]->isChecked());
    // The minus and the letter are dropped as the text goes in, leaving 1.5, so a negative
    // coefficient cannot be entered.
    d.txtCoe[1]->setText(QStringLiteral("-1.a5"));
    EXPECT_EQ(d.txtCoe[1]->text(), QStringLiteral("1.5"));
    // Text set by code does not choose the box's option as a click does. Option 1 stays chosen,
    // and the call below carries 1 and 1.5, not 2 and 3.
    d.txtCoe[2]->setText(QStringLiteral("3"));
    d.cmdSure->click();
    EXPECT_EQ(editor->calls, QStringList{QStringLiteral("MakeGclCoe 1 1.5")});
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(SmallDialogsTest, CoefficientDialogWithoutACoefficientChangesNothingAndCloses)
{
    // Two ways to have no coefficient: no option chosen, and an option whose box holds zero. Both
    // close the dialog as accepted without calling the editor.
    frmEdit_GclCoe none(editor.get());
    none.cmdSure->click();
    frmEdit_GclCoe zero(editor.get());
    zero.optScope[2]->setChecked(true);
    zero.txtCoe[2]->setText(QStringLiteral("0"));
    zero.cmdSure->click();
    EXPECT_TRUE(editor->calls.isEmpty());
    EXPECT_EQ(none.result(), QDialog::Accepted);
    EXPECT_EQ(zero.result(), QDialog::Accepted);
}

// ---- batch norm deletion ----

TEST_F(SmallDialogsTest, DeletionAsksAndGoesOnOnlyOnYes)
{
    // One dialog serves for all three answers, which shows that a refusal leaves it usable with
    // the typed code still in place.
    frmEdit_DelDE d(editor.get());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("批量删除定额"));
    d.txtCode->setText(QStringLiteral("1-1-1"));
    for (ui::Answer refused : {ui::Answer::No, ui::Answer::Cancel}) {
        ui::RecordingResponder boxes;
        // The answer must be queued before the click, because the question is asked and answered
        // inside it.
        boxes.queueAnswers({refused});
        d.cmdSure->click();
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.lastText(), QStringLiteral("确认是否要批量删除定额号为[1-1-1]的定额项目吗？"));
        EXPECT_EQ(boxes.requests()[0].buttons, ui::Buttons::YesNoCancel);
        EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::None);
        EXPECT_TRUE(editor->calls.isEmpty());
        EXPECT_EQ(d.txtCode->text(), QStringLiteral("1-1-1"));
        // 0 is also the value of Rejected, so this only shows that the dialog was not accepted.
        EXPECT_EQ(d.result(), 0);
    }
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Yes});
    d.cmdSure->click();
    // The code reaches the editor as typed, in a single call.
    EXPECT_EQ(editor->calls, QStringList{QStringLiteral("ClearJXDE 1-1-1")});
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(SmallDialogsTest, DeletionWithoutACodeAsksForOne)
{
    frmEdit_DelDE d(editor.get());
    ui::RecordingResponder boxes;
    // The missing code is noticed before any question is asked, so no answer needs to be queued.
    d.cmdSure->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("请输入要删除的定额号！")});
    EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Warning);
    EXPECT_TRUE(editor->calls.isEmpty());
    EXPECT_EQ(d.result(), 0);
}

// ---- help ----

TEST(TabHelp, AFileIsShownWholeAndAMissingOneLeavesTheWindowEmpty)
{
    QTemporaryDir dir;
    // The folders are global and shared with other tests, so they are saved here and put back at
    // the end. The checks in between are EXPECTs, which do not leave the test early, so the
    // restoring line is still reached if one fails.
    const modStart::AppFolderSet saved = modStart::AppFolders;
    modStart::AppFolders.SysFile = dir.filePath(QStringLiteral("SysFile"));
    // The tags check that the text is shown literally: read as rich text, <B> would vanish from
    // the window.
    testfiles::writeFile(dir.filePath(QStringLiteral("SysFile/Help/help-4.txt")),
                         QStringLiteral("措施项目\n<B>费率</B> 1\n").toUtf8());
    EXPECT_EQ(editor::HelpFilePath(modStart::AppFolders.SysFile, 4), dir.filePath(QStringLiteral("SysFile/Help/help-4.txt")));
    frmEdit_help shown;
    // Setting the index is what loads the file, so the folder must be in place by then.
    shown.setGetHelpindex(4);
    EXPECT_EQ(shown.windowTitle(), QStringLiteral("主要功能及操作"));
    EXPECT_EQ(shown.txtHelp->toPlainText(), QStringLiteral("措施项目\n<B>费率</B> 1\n"));
    frmEdit_help missing;
    missing.setGetHelpindex(1);
    EXPECT_TRUE(missing.txtHelp->toPlainText().isEmpty());
    modStart::AppFolders = saved;
}

TEST(TabHelp, ShippedFilesExistForEveryTab)
{
    const QString folder = testdata::refdata(QStringLiteral("SysFile"));
    // The reference data is built separately; without it the test is skipped and does not fail.
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << "reference data not built";
    for (int n = 3; n <= 7; ++n)
        EXPECT_FALSE(editor::ReadHelpFile(editor::HelpFilePath(folder, n)).isEmpty()) << n;
}

// ---- the find dialog's window ----

class FindDialogTest : public SmallDialogsTest {
protected:
    void SetUp() override
    {
        // The temporary directory and the recording editor come from the base fixture.
        SmallDialogsTest::SetUp();
        // The price stands in column 10, so the sheet needs at least 11 columns.
        sheet.setCols(11);
        sheet.setRows(5);
        sheet.setFixedRows(1);
        const char* rows[][3] = {{"1-1-1", "人工挖土方", "12.50"}, {"1-1-2", "机械挖土方", "8.00"},
                                 {"1-1-1", "人工挖沟槽", "30.00"}, {"1-2-1", "回填土", "12.5"}};
        // Spreads the three texts of each row over columns 3 (code), 4 (name) and 10 (price).
        for (int r = 1; r <= 4; ++r)
            for (int c = 0; c < 3; ++c)
                sheet.setText(r, c == 0 ? 3 : c == 1 ? 4 : 10, QString::fromUtf8(rows[r - 1][c]));
        // Row 2 is the starting point of the searches below, and its name is the text the dialog
        // opens with.
        sheet.setCurrentCell(2, 4);
        view = std::make_unique<grid::GridWidget>(&sheet);
    }

    // The dialog as the editor's FindAndReplace sets it up.
    void setUpAsTheEditor(frmEdit_Find& d)
    {
        d.setGetMsg(view.get());
        d.setGetCodeCol(3);
        d.setGetNameCol(4);
        d.setGetPriceCol(10);
        d.setGetFindCol(4);
        d.setGetOptPriceCaption(QStringLiteral("单价"));
        // Must follow the setters, since it fills the search text from the current row and the
        // column set above. Tests that never show the dialog depend on this explicit call.
        d.Form_Load();
    }

    // The view keeps a pointer to the sheet, so the sheet is declared first and outlives it.
    grid::GridModel sheet;
    std::unique_ptr<grid::GridWidget> view;
};

TEST_F(FindDialogTest, OpensOnTheNameWithTheCurrentRowsName)
{
    frmEdit_Find d;
    setUpAsTheEditor(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("查找"));
    EXPECT_TRUE(d.optName->isChecked());
    EXPECT_EQ(d.optPrice->text(), QStringLiteral("单价"));
    EXPECT_EQ(d.cboFind->currentText(), QStringLiteral("全部"));
    EXPECT_EQ(d.cboFit->currentText(), QStringLiteral("任意部分相同"));
    EXPECT_TRUE(d.cboFit->isEnabled());
    EXPECT_EQ(d.cboFindText->currentText(), QStringLiteral("机械挖土方"));
}

TEST_F(FindDialogTest, FindNextMovesTheCurrentRowAndSelectsToTheLastColumn)
{
    frmEdit_Find d;
    setUpAsTheEditor(d);
    // The space does not have to occur in the name: "人工挖土方" is still found. Row 3 has no 土 and row
    // 4 has no 挖, so only rows 1 and 2 match.
    d.cboFindText->setEditText(QStringLiteral("挖 土"));
    ui::RecordingResponder boxes;
    d.cmdFindNext->click();
    // Row 2 was current and matches too, but a search over the whole sheet starts at the top.
    EXPECT_EQ(sheet.row(), 1);
    EXPECT_EQ(sheet.colSel(), sheet.cols() - 1);
    d.cmdFindNext->click();
    EXPECT_EQ(sheet.row(), 2);
    d.cmdFindNext->click();
    // With no further hit the current row stays where it was, and the message is given instead.
    EXPECT_EQ(sheet.row(), 2);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("已搜索指定区域。")});
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("墨凡套价"));
    EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Warning);
    // The text was searched for three times but is kept in the list only once.
    EXPECT_EQ(d.cboFindText->count(), 1);
    // Exhausted until something changes: a new text makes it ready again.
    d.cmdFindNext->click();
    EXPECT_EQ(boxes.requests().size(), 2);
    d.cboFindText->setEditText(QStringLiteral("回填"));
    d.cmdFindNext->click();
    EXPECT_EQ(sheet.row(), 4);
}

TEST_F(FindDialogTest, CodeAndPriceOptionsFixTheMatchAndClearTheText)
{
    frmEdit_Find d;
    setUpAsTheEditor(d);
    // Picks a setting by hand first, to show that the price option then imposes its own and locks
    // the box.
    d.cboFit->setCurrentIndex(1);
    d.optPrice->click();
    EXPECT_TRUE(d.cboFindText->currentText().isEmpty());
    EXPECT_EQ(d.cboFit->currentText(), QStringLiteral("全部相同"));
    EXPECT_FALSE(d.cboFit->isEnabled());
    // Row 1 holds "12.50" and is found although a full match is demanded, so prices are not
    // compared letter by letter.
    d.cboFindText->setEditText(QStringLiteral("12.5"));
    ui::RecordingResponder boxes;
    d.cmdFindNext->click();
    // Over the whole sheet a price hit moves the row without extending the selection.
    EXPECT_EQ(sheet.row(), 1);
    EXPECT_EQ(sheet.colSel(), sheet.col());
    d.cboFind->setCurrentIndex(1);  // 向下
    d.cmdFindNext->click();
    // Going down from row 1, the next price equal to 12.5 is in row 4.
    EXPECT_EQ(sheet.row(), 4);
    // The last row is current: going down there is nothing to test and nothing to say.
    d.cmdFindNext->click();
    EXPECT_TRUE(boxes.texts().isEmpty());
    d.optCode->click();
    // Choosing the code option cleared the text, so it is set again below, after the new starting
    // cell and direction.
    sheet.setCurrentCell(4, 4);
    d.cboFind->setCurrentIndex(0);  // 向上
    d.cboFindText->setEditText(QStringLiteral("1-1-1"));
    d.cmdFindNext->click();
    // Going up from row 4, the nearest "1-1-1" is row 3; row 1 has the same code but lies further
    // away.
    EXPECT_EQ(sheet.row(), 3);
}

TEST_F(FindDialogTest, EscapeCloses)
{
    frmEdit_Find d;
    setUpAsTheEditor(d);
    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Rejected is 0, which a dialog that was never closed reports too, so this line is the one
    // that proves it closed.
    EXPECT_FALSE(d.isVisible());
}

}  // namespace

namespace {

// Road tests: the find dialog shown modally, real keys typed, its real message box closed by a
// timer as a person would close it.
TEST_F(FindDialogTest, RoadTypedTextEnterFindsAndTheEndMessageIsARealBox)
{
    frmEdit_Find d;
    d.setGetMsg(view.get());
    d.setGetCodeCol(3);
    d.setGetNameCol(4);
    d.setGetPriceCol(10);
    d.setGetFindCol(4);
    // Without a responder the program opens real message boxes. The earlier responder is kept so
    // that later tests get it back.
    ui::MessageResponder* previous = ui::setMessageResponder(nullptr);
    QString boxText;
    // Looks for the message box every 10 ms and tries again while there is none, so 500 tries give
    // it about five seconds. It is a std::function so that it can call itself. The count is
    // captured by value because the call that set it has returned by the time the timer fires.
    std::function<void(int)> closeBox = [&](int triesLeft) {
        QTimer::singleShot(10, [&, triesLeft] {
            // The find dialog is modal too; the cast gives null for it, so only a real message box
            // is closed.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                if (triesLeft > 0)
                    closeBox(triesLeft - 1);
                return;
            }
            boxText = box->text();
            box->accept();
        });
    };
    // exec() does not return until the dialog closes, so the keys are queued beforehand and run
    // once its event loop has started.
    QTimer::singleShot(0, [&] {
        QWidget* text = d.cboFindText->lineEdit();
        text->setFocus();
        // Selects the text the dialog opened with, so that typing replaces it and does not add to
        // it.
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(text, QStringLiteral("1-2"));
        d.optCode->click();  // the code option clears the text: type it again
        QTest::keyClicks(d.cboFindText->lineEdit(), QStringLiteral("1-1-1"));
        QTest::keyClick(d.cboFindText->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(sheet.row(), 1);
        QTest::keyClick(d.cboFindText->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(sheet.row(), 3);
        // Must be started before the next Return: that key press opens the box and does not come
        // back until the box is closed.
        closeBox(500);
        QTest::keyClick(d.cboFindText->lineEdit(), Qt::Key_Return);
        // Ends exec(); without it the test would wait forever.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    d.exec();
    ui::setMessageResponder(previous);
    EXPECT_EQ(boxText, QStringLiteral("已搜索指定区域。"));
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

}  // namespace

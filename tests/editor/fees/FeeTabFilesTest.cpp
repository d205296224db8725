// The fee tab's row commands and fee files.
#include "FeeTabTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

namespace {

using namespace feetabtest;

class FeeRowsTest : public FeeTabFixture {
protected:
    // Five fee rows below the caption row. Their formulas cover the forms the row commands meet: a
    // letter, a sum of row numbers, the same sum in brackets and a range. Row 5 also has the typed
    // amount 9, which shows whether a calculation overwrote it.
    void fiveRows()
    {
        setSheet({{QStringLiteral("一"), {}, {}, {}, QStringLiteral("A"), {}},
                  {QStringLiteral("二"), {}, {}, {}, QStringLiteral("B"), {}},
                  {QStringLiteral("三"), QStringLiteral("3%"), {}, {}, QStringLiteral("1+2"), QStringLiteral("3")},
                  {QStringLiteral("四"), {}, {}, {}, QStringLiteral("(1+2)"), {}},
                  {QStringLiteral("五"), {}, {}, QStringLiteral("9"), QStringLiteral("1+...+4"), {}}});
    }
};

TEST_F(FeeRowsTest, InsertingKeepsTheReferences)
{
    fiveRows();
    // The new row takes the place of the selected row 3, so rows 3 to 5 move to 4 to 6. "1+2"
    // names only rows above that point and keeps its text; the range end 4 is now row 5, so
    // "1+...+4" becomes "1+...+5".
    fees().setCurrentCell(3, 2);
    ui::RecordingResponder boxes;
    tab->AddOneRowFY();
    EXPECT_TRUE(boxes.requests().isEmpty());
    EXPECT_EQ(column(Number), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(column(Name), (QStringList{"一", "二", "", "三", "四", "五"}));
    EXPECT_EQ(column(Formula), (QStringList{"A", "B", "", "1+2", "(1+2)", "1+...+5"}));
    EXPECT_EQ(fees().text(6, Amount), QStringLiteral("9")) << "no calculation runs";
    // A run saves the sheet as FY0, so the absent page is a second sign that inserting does not
    // calculate.
    EXPECT_FALSE(QFileInfo(page(QStringLiteral("FY0"))).exists());
}

TEST_F(FeeRowsTest, DeletingAsksAndNamesTheRowsThatReferredToIt)
{
    fiveRows();
    // Row 5 now refers only to rows behind the deleted one. It has to be renumbered to "2+3" but
    // must not be named in the notice.
    fees().setText(5, Formula, QStringLiteral("3+4"));
    fees().setCurrentCell(2, 2);
    ui::RecordingResponder boxes;
    // Only the question needs an answer. The second box is the notice about the referring rows.
    boxes.queueAnswers({ui::Answer::Ok});
    tab->DelOneRowFY();
    // An assertion that ends the test, because first() on an empty list is not allowed.
    ASSERT_GE(boxes.requests().size(), 1);
    const ui::MessageRequest& ask = boxes.requests().first();
    EXPECT_EQ(ask.text, fees::kDeleteFeeRowText);
    EXPECT_EQ(ask.buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(ask.defaultButton, 1);
    EXPECT_EQ(ask.icon, ui::Icon::Warning);
    EXPECT_EQ(ask.caption, ui::kShortTitle);
    EXPECT_EQ(column(Number), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(Name), (QStringList{"一", "三", "四", "五"}));
    EXPECT_EQ(column(Formula), (QStringList{"A", "1+1", "(1+2)", "2+3"}));
    // Rows 3 ("1+2") and 4 ("(1+2)") took row 2's amount: now rows 2 and 3.
    ASSERT_EQ(boxes.requests().size(), 2);
    // The notice gives the deleted row by its old number, 2, but the referring rows by the numbers
    // they have after the deletion, which are the ones the user now sees.
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("第2行"))) << boxes.lastText().toStdString();
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("2、3"))) << boxes.lastText().toStdString();

    // A range counts as a reference to each of its rows; a literal factor does not.
    setSheet({{QStringLiteral("一"), {}, {}, {}, QStringLiteral("A"), {}},
              {QStringLiteral("二"), {}, {}, {}, QStringLiteral("B"), {}},
              {QStringLiteral("三"), {}, {}, {}, QStringLiteral("1*2"), {}},
              {QStringLiteral("四"), {}, {}, {}, QStringLiteral("1+...+3"), {}}});
    // Row 2 is deleted again. In "1*2" the 2 is a factor, so row 3 is not named; "1+...+3" runs
    // over row 2, so its row is named, as row 3 after the move.
    fees().setCurrentCell(2, 1);
    boxes.clear();
    boxes.queueAnswers({ui::Answer::Ok});
    tab->DelOneRowFY();
    ASSERT_EQ(boxes.requests().size(), 2);
    // Matching "第" directly before the 3 at the end rules out a longer list such as "2、3".
    EXPECT_TRUE(boxes.lastText().endsWith(QStringLiteral("第3行。"))) << boxes.lastText().toStdString();
}

TEST_F(FeeRowsTest, CancelAndTheCaptionRowChangeNothing)
{
    fiveRows();
    const grid::GridModel before = fees();
    fees().setCurrentCell(2, 2);
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Cancel});
    tab->DelOneRowFY();
    EXPECT_EQ(column(Name), (QStringList{"一", "二", "三", "四", "五"}));

    // Row 0 holds the captions and counts as no selection. Both commands then only report, without
    // a question, so no answer is queued.
    fees().setCurrentCell(0, 2);
    boxes.clear();
    tab->AddOneRowFY();
    tab->DelOneRowFY();
    // The order of the texts follows the calls: adding first, then deleting.
    EXPECT_EQ(boxes.texts(), (QStringList{fees::kNoRowSelectedText, fees::kNoRowToDeleteText}));
    EXPECT_EQ(boxes.requests().first().caption, ui::kShortTitle);
    EXPECT_EQ(fees().rows(), before.rows());
}

class FeeFilesTest : public FeeTabFixture {
protected:
    // A user fee file of n fee rows.
    QString userFile(const QString& name, int n)
    {
        grid::GridModel g;
        // One row more than n, for the caption row. It is left blank here, so a replacement that
        // copied row 0 would wipe the sheet's captions.
        g.setRows(1 + n);
        g.setCols(10);
        for (int i = 1; i <= n; ++i) {
            g.setText(i, Number, QString::number(i));
            g.setText(i, Name, QStringLiteral("用户%1").arg(i));
            // Row 1 takes letter A and each later row takes the row before it. The amount of A
            // therefore passes down the chain, and the last row shows it only if the whole sheet
            // was calculated.
            g.setText(i, Formula, i == 1 ? QStringLiteral("A") : QStringLiteral("%1").arg(i - 1));
            g.setText(i, fees::FeeGridColumns::ColName, QStringLiteral("C%1").arg(i));
            g.setText(i, 9, QStringLiteral("不抄"));
        }
        const QString file = path(name);
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(grid::GridFile::save(g, file, grid::FileContent::CellTexts));
        return file;
    }
    void twentyRows()
    {
        // More rows than the user file has, so a replacement must also shorten the grid: from 21
        // rows to 13 for a file of 12.
        std::vector<FeeRow> rows(20, FeeRow{QStringLiteral("原"), {}, {}, {}, QStringLiteral("A"), {}});
        setSheet(rows);
        // A mark on column 0 that has to outlive the replacement of the cells.
        fees().setColData(0, 2);
    }
};

TEST_F(FeeFilesTest, AUserFeeFileReplacesTheCellsAndRuns)
{
    twentyRows();
    const QString caption = fees().text(0, Name);
    const QString file = userFile(QStringLiteral("甲.fy"), 12);
    // Letter A of the bill mode. Through the chain of formulas it reaches row 12 as 100.00.
    totals.FBBillAmount = 100;
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Yes});
    tab->RefreshUserfy(file);
    ASSERT_EQ(boxes.texts(), QStringList{fees::kReplaceFeeFileText});
    EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
    EXPECT_EQ(fees().rows(), 13);
    EXPECT_EQ(fees().text(12, Name), QStringLiteral("用户12"));
    EXPECT_EQ(fees().text(12, fees::FeeGridColumns::ColName), QStringLiteral("C12"));
    EXPECT_EQ(fees().text(12, 9), QString()) << "the uncaptioned last column is not copied";
    EXPECT_EQ(fees().text(0, Name), caption);
    EXPECT_EQ(fees().colData(0).toInt(), 2);
    EXPECT_EQ(fees().text(12, Amount), QStringLiteral("100.00"));
    // The saved page shows that a calculation run followed the replacement.
    EXPECT_TRUE(QFileInfo(page(QStringLiteral("FY0"))).exists());
}

TEST_F(FeeFilesTest, ReplacementsRefusedOrNotFeeSheetsLeaveTheSheet)
{
    twentyRows();
    const QString file = userFile(QStringLiteral("甲.fy"), 12);
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::No});
    tab->RefreshUserfy(file);
    // Still the caption row and the twenty rows of the old sheet.
    EXPECT_EQ(fees().rows(), 21);

    // No file there: nothing at all.
    boxes.clear();
    // A missing file is noticed before the question, so the user is not asked about a replacement
    // that cannot happen.
    tab->RefreshUserfy(path(QStringLiteral("没有.fy")));
    EXPECT_TRUE(boxes.requests().isEmpty());

    // A grid file that is no fee sheet (a sheet page), and a file that is no grid at all.
    grid::GridModel sheet;
    sheet.setRows(3);
    sheet.setCols(53);
    sheet.setText(1, 1, QStringLiteral("-1"));
    sheet.setText(2, 1, QStringLiteral("清单"));
    ASSERT_TRUE(grid::GridFile::save(sheet, path(QStringLiteral("FB.fy"))));
    edtest::writeFile(path(QStringLiteral("坏.qf")), QByteArray("not a grid"));
    // Both files exist, so the question comes first and the fault is reported after Yes. The sheet
    // must be untouched even then, which means the file has to be checked before any cell is
    // replaced.
    for (const QString& bad : {path(QStringLiteral("FB.fy")), path(QStringLiteral("坏.qf"))}) {
        boxes.clear();
        boxes.queueAnswers({ui::Answer::Yes});
        tab->RefreshUserfy(bad);
        EXPECT_EQ(boxes.texts(), (QStringList{fees::kReplaceFeeFileText, fees::kFeeFileFaultText})) << bad.toStdString();
        EXPECT_EQ(fees().rows(), 21);
        EXPECT_EQ(fees().text(1, Name), QStringLiteral("原"));
    }
    // One check for all the cases above: none of them started a run, which would have left this
    // page.
    EXPECT_FALSE(QFileInfo(page(QStringLiteral("FY0"))).exists());
}

TEST_F(FeeFilesTest, OpeningATemplateAsksFirst)
{
    twentyRows();
    const QString file = userFile(QStringLiteral("建筑工程.qf"), 5);
    ui::RecordingFileDialogResponder dialogs;
    ui::RecordingResponder boxes;
    dialogs.queueAnswer(QString());  // cancelled
    tab->OpenFYFile();
    // Cancelling the file dialog ends the command before the replace question.
    EXPECT_TRUE(boxes.requests().isEmpty());
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.lastRequest().caption, QStringLiteral("打开费用文件"));
    EXPECT_EQ(dialogs.lastRequest().filter, QStringLiteral("费用文件(*.qf)|*.qf|"));
    EXPECT_EQ(fees().rows(), 21);

    // The file is chosen first and the question follows, so a No still leaves the old sheet after
    // a valid choice.
    dialogs.queueAnswer(file);
    boxes.queueAnswers({ui::Answer::No});
    tab->OpenFYFile();
    EXPECT_EQ(fees().rows(), 21);

    dialogs.queueAnswer(file);
    boxes.queueAnswers({ui::Answer::Yes});
    tab->OpenFYFile();
    // The caption row and the file's five rows.
    EXPECT_EQ(fees().rows(), 6);
    EXPECT_EQ(fees().text(5, Name), QStringLiteral("用户5"));
    EXPECT_TRUE(QFileInfo(page(QStringLiteral("FY0"))).exists());
}

TEST_F(FeeFilesTest, SavingAsAppendsFyOnceAndAsksBeforeReplacing)
{
    twentyRows();
    // The folder must exist for the saves below to succeed.
    QDir().mkpath(work.userFeeFolder);
    ui::RecordingFileDialogResponder dialogs;
    ui::RecordingResponder boxes;
    dialogs.queueAnswer(QString());
    tab->SaveAsFYFile();
    EXPECT_EQ(dialogs.lastRequest().caption, QStringLiteral("另存为..."));
    EXPECT_EQ(dialogs.lastRequest().start, work.userFeeFolder);
    EXPECT_TRUE(QDir(work.userFeeFolder).entryList(QDir::Files).isEmpty());

    // One name without the extension and one with it: "甲" becomes 甲.fy, while 乙.fy stays as it is
    // and does not become 乙.fy.fy.
    dialogs.queueAnswers({work.userFeeFolder + QStringLiteral("/甲"), work.userFeeFolder + QStringLiteral("/乙.fy")});
    tab->SaveAsFYFile();
    tab->SaveAsFYFile();
    // Sorted by character code, 乙 comes before 甲, whatever the order of saving.
    EXPECT_EQ(QDir(work.userFeeFolder).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("乙.fy"), QStringLiteral("甲.fy")}));
    grid::GridModel saved;
    ASSERT_TRUE(grid::GridFile::load(work.userFeeFolder + QStringLiteral("/甲.fy"), saved));
    EXPECT_EQ(saved.rows(), 21);
    EXPECT_TRUE(boxes.requests().isEmpty());

    // Replacing an existing file is asked; No keeps it.
    fees().setText(1, Name, QStringLiteral("改"));
    // The name is given without its extension. The extension has to be added before the check for
    // an existing file; otherwise "甲" would seem new and 甲.fy would be overwritten unasked.
    dialogs.queueAnswer(work.userFeeFolder + QStringLiteral("/甲"));
    boxes.queueAnswers({ui::Answer::No});
    tab->SaveAsFYFile();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.lastText(), ui::overwriteQuestion(work.userFeeFolder + QStringLiteral("/甲.fy")));
    ASSERT_TRUE(grid::GridFile::load(work.userFeeFolder + QStringLiteral("/甲.fy"), saved));
    // Read back from disk: the old name shows that the changed sheet was not written.
    EXPECT_EQ(saved.text(1, Name), QStringLiteral("原"));

    // A file that cannot be written is reported.
    boxes.clear();
    // The parent folder does not exist, so writing fails. The only box is the failure text, with
    // no overwrite question before it.
    dialogs.queueAnswer(path(QStringLiteral("没有的文件夹/丙")));
    tab->SaveAsFYFile();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("费用文件未能保存")));
}

}  // namespace

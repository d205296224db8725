// The fee template editor without its window: which specialty it opens on, the default rows,
// typing a rate, inserting and deleting rows, copy and paste, files, the close question, and the
// fee classes written into a template.
#include "FeeTabTestSupport.h"

#include <QFile>

#include "editor/fees/BillFeeTemplate.h"
#include "editor/fees/BillFeeTemplateEditor.h"
#include "editor/fees/FeeClassChoice.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

namespace {

using namespace feetabtest;

// Drives the editor through its public calls against template files in a temporary work folder.
// Message boxes and file dialogs are answered from queues, and repricing and saving are only
// recorded, so a test can state exactly which side effects an action had.
class BillFeeTemplateEditorTest : public FeeTabFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the connection, the tab and the work folder
        // used below belong to it.
        FeeTabFixture::SetUp();
        // The works kinds are inserted with code 2 before code 1, so the sorted list expected in
        // the fee class test cannot come from insertion order.
        mainConn.executeScript(QStringLiteral(
            "CREATE TABLE FYK (Kind INTEGER, dwkind INTEGER, code INTEGER, Name TEXT);"
            "INSERT INTO FYK VALUES (1,1,2,'构筑物工程');"
            "INSERT INTO FYK VALUES (1,1,1,'一般工业与民用建筑工程');"
            "INSERT INTO FYK VALUES (1,2,1,'装饰工程');"
            "INSERT INTO FYK VALUES (2,0,1,'I类');"
            "INSERT INTO FYK VALUES (2,0,2,'II类');"
            "INSERT INTO FYK VALUES (2,0,3,'III类');"));
        tab->CopyFYFile();  // the five templates, as opening the unit work makes them
        // The editor must look in the same folder that templatePath uses, or the tests would read
        // other files than those it writes.
        unit.workFolder = slot.WorkFolder;
        unit.specialtyText = QStringLiteral("建筑工程");
        unit.specialty = 1;
        unit.mainSystemPosition = 1;
        unit.worksKind = 1;
        unit.projectClass = 3;
    }

    // Stand-alone callbacks for the editor: repricing is only counted and saved paths are
    // collected. They capture the fixture by pointer, so an editor made with them must not outlive
    // the test.
    fees::BillFeeTemplateEditor::Services services()
    {
        fees::BillFeeTemplateEditor::Services s;
        s.mainConnection = [this] { return &mainConn; };
        s.reprice = [this] { ++reprices; };
        s.saved = [this](const QString& p) { savedPaths << p; };
        return s;
    }
    // Builds an editor from unit and opens it at once. A test that needs another specialty or main
    // system therefore changes unit before calling this.
    std::unique_ptr<fees::BillFeeTemplateEditor> open()
    {
        auto e = std::make_unique<fees::BillFeeTemplateEditor>(unit, services());
        e->Open();
        return e;
    }
    QString templatePath(int specialty) const
    {
        return fees::BillFeeTemplatePath(slot.WorkFolder, fees::BillFeeTemplateNameOf(specialty));
    }
    // Reads one column from row 1 down, leaving out the heading in row 0, so entry 0 of the list
    // is fee row 1.
    static QStringList col(const grid::GridModel& g, int c)
    {
        QStringList out;
        for (int i = 1; i < g.rows(); ++i)
            out << g.text(i, c);
        return out;
    }
    // Replaces the fee rows with one row for each base given. The numbers run from 1 in row order
    // because bases such as 2+3 refer to rows by number.
    void setBases(fees::BillFeeTemplateEditor& e, const QStringList& bases)
    {
        grid::GridModel& g = e.grid();
        // One row more than there are bases, since row 0 holds the headings.
        g.setRows(1 + int(bases.size()));
        for (int i = 0; i < bases.size(); ++i) {
            g.setText(i + 1, Number, QString::number(i + 1));
            g.setText(i + 1, Name, QStringLiteral("费用%1").arg(i + 1));
            g.setText(i + 1, Formula, bases[i]);
        }
    }

    fees::BillFeeEditorUnitWork unit;
    // Answers are queued before the action that asks for them. The texts add up over a whole test
    // unless it clears them.
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    int reprices = 0;
    QStringList savedPaths;
};

// The specialty text and the main system's position decide together. 修缮 names no template, so the
// position does: 0 opens row 1 and 5 opens row 3. 装饰工程 with the main system at position 1 also
// opens row 1, although the text by itself stands for row 2.
TEST_F(BillFeeTemplateEditorTest, OpensOnTheSpecialtyOfItsTextThenOfTheMainNormSystem)
{
    struct Case {
        const char* text;
        long position;
        int row;
    } cases[] = {
        {"建筑工程", 1, 1}, {"装饰工程", 1, 1}, {"修缮", 0, 1},  {"修缮", 5, 3},
        {"市政工程", 8, 4}, {"园林绿化", 11, 5}, {"安装", 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        unit.specialtyText = QString::fromUtf8(c.text);
        unit.mainSystemPosition = c.position;
        auto e = open();
        // The selected row and the rows on show are checked separately, because the list could
        // point at one template while the grid holds another. Row 4, for example, must show family
        // D, three letters after A.
        EXPECT_EQ(e->selectedRow(), c.row);
        // The template of that specialty is on show (its first row names its Billfy family).
        EXPECT_EQ(e->grid().text(1, Name), QStringLiteral("人材机合计 %1").arg(QChar(u'A' + c.row - 1)) + QLatin1Char('1'));
        EXPECT_EQ(e->grid().text(0, Formula), QStringLiteral("基数"));
        EXPECT_FALSE(e->changed());
    }
    // This editor is never opened, so the result comes from the text alone, without the main
    // system having a say.
    unit.specialtyText = QStringLiteral("装饰工程");
    EXPECT_EQ(fees::BillFeeTemplateEditor(unit, services()).SpecialtyRowOfText(), 2);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(BillFeeTemplateEditorTest, ChangingSpecialtySavesTheTemplateLeftWithoutRepricing)
{
    auto e = open();
    e->grid().setText(1, Name, QStringLiteral("改过"));
    // The text was written straight into the grid model, so the editor has to be told of the edit
    // as the window would tell it.
    e->CellEdited(1, Name);
    e->SelectSpecialty(4);
    EXPECT_EQ(e->grid().text(1, Name), QStringLiteral("人材机合计 D1"));
    // The template is read back from disk into a new grid, because the editor's own grid already
    // shows specialty 4.
    grid::GridModel stored;
    ASSERT_TRUE(grid::GridFile::load(templatePath(1), stored));
    EXPECT_EQ(stored.text(1, Name), QStringLiteral("改过"));
    // Leaving a template saves it but does not reprice. An explicit save does, as a later test
    // shows.
    EXPECT_EQ(reprices, 0);
}

TEST_F(BillFeeTemplateEditorTest, DefaultsComeFromBillfyAndAnEmptyFamilyLeavesTheGrid)
{
    auto e = open();
    // The grid is cut to one fee row, so the six rows expected below can only come from the
    // defaults.
    e->grid().setRows(2);
    ASSERT_TRUE(e->LoadDefault());
    // Row by row, a percentage goes with a base, while row 5 has the plain amount 500 and a single
    // blank as its base. That blank is a stored value and differs from an empty base.
    EXPECT_EQ(col(e->grid(), Rate), (QStringList{"", "", "20%", "10%", "500", ""}));
    EXPECT_EQ(col(e->grid(), Formula), (QStringList{"A", "M", "2", "2", " ", "1+3+4"}));
    EXPECT_EQ(col(e->grid(), Kind), (QStringList{"0", "0", "1", "2", "3", "4"}));
    EXPECT_EQ(e->grid().colWidth(Amount), 0);
    EXPECT_TRUE(e->changed());

    // Specialty 3 takes its defaults from family C1. Once its records are gone, the load returns
    // false without a message and must not empty the grid.
    mainConn.executeScript(QStringLiteral("DELETE FROM Billfy WHERE BillSys='C1';"));
    e->SelectSpecialty(3);
    const grid::GridModel before = e->grid();
    EXPECT_FALSE(e->LoadDefault());
    EXPECT_TRUE(e->grid() == before);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(BillFeeTemplateEditorTest, ATypedRateIsAPercentageOnEveryRowWithABase)
{
    // The number is normalised before the sign is added, so 7.50 becomes 7.5%, and a sign already
    // typed is not doubled. Zero and empty rates get no sign, even with a base.
    struct Case {
        const char* base;
        const char* typed;
        const char* rate;
        const char* baseAfter;
    } cases[] = {
        {"R+J", "12", "12%", "R+J"},  // a letter base reads the rate as a percentage too
        {"1+2", "12", "12%", "1+2"},
        {"1+2", "12%", "12%", "1+2"},
        {"A", "7.50", "7.5%", "A"},
        {"", "500", "500", " "},       // no base: the amount itself, and the base a blank
        {" ", "500", "500", " "},
        {"1+2", "0", "0", "1+2"},
        {"1+2", "", "", "1+2"},
    };
    auto e = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + "/" + c.typed);
        e->grid().setText(2, Formula, QString::fromUtf8(c.base));
        e->grid().setText(2, Rate, QString::fromUtf8(c.typed));
        // The cursor has to stand on the edited row, because the move to row 3 checked below
        // starts from there.
        e->grid().setCurrentCell(2, Rate);
        e->CellEdited(2, Rate);
        EXPECT_EQ(e->grid().text(2, Rate), QString::fromUtf8(c.rate));
        EXPECT_EQ(e->grid().text(2, Formula), QString::fromUtf8(c.baseAfter));
        EXPECT_EQ(e->grid().row(), 3);  // the cursor goes down a row
    }
    // Row 6 is the last row of this template, so there is no row to move down to.
    e->grid().setCurrentCell(6, Rate);
    e->CellEdited(6, Rate);
    EXPECT_EQ(e->grid().row(), 6);  // the last row keeps it
}

TEST_F(BillFeeTemplateEditorTest, InsertingAndDeletingRenumberRowsAndBasesWithLetters)
{
    auto e = open();
    setBases(*e, {"A", "M", "2+3", "R+3", "1+...+4", " "});
    e->grid().setCurrentCell(2, Name);
    // The new row goes in above the current one, so the old row 2 becomes row 3 and every
    // reference to row 2 or later goes up by one: 2+3 turns into 3+4, and R+3 into R+4. Letters
    // are left alone, and in the range 1+...+4 only the end moves.
    e->AddOneRowFY();
    EXPECT_EQ(col(e->grid(), Number), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(col(e->grid(), Formula), (QStringList{"A", "", "M", "3+4", "R+4", "1+...+5", " "}));

    // Deleting row 3 (M), which others take: they are named, and their bases follow.
    e->grid().setCurrentCell(3, Name);
    boxes.queueAnswers({ui::Answer::Ok});
    e->DelOneRowFY();
    // References from 3 on go down by one, so 3+4 becomes 2+3. The message uses the numbers after
    // the deletion: rows 3 and 5 are named because 3+4 and the range 1+...+5 took in the deleted
    // row, while R+4 did not.
    EXPECT_EQ(col(e->grid(), Formula), (QStringList{"A", "", "2+3", "R+3", "1+...+4", " "}));
    EXPECT_EQ(boxes.texts(), (QStringList{fees::kDeleteFeeRowText,
                                          QStringLiteral("删除的第3行被以下费用行的计算公式引用，请检查这些公式：第3、5行。")}));

    // Cancel deletes nothing; no current row refuses.
    boxes.clear();
    boxes.queueAnswers({ui::Answer::Cancel});
    // A valid row is current here, so it is the Cancel answer alone that stops the deletion.
    e->grid().setCurrentCell(1, Name);
    e->DelOneRowFY();
    EXPECT_EQ(e->grid().rows(), 7);
    // Row 0 holds the headings and counts as no current row. Both actions then refuse with their
    // own message and ask no question, so no answer is queued.
    e->grid().setCurrentCell(0, Name);
    e->DelOneRowFY();
    e->AddOneRowFY();
    EXPECT_EQ(boxes.texts(), (QStringList{fees::kDeleteFeeRowText, fees::kNoRowToDeleteText, fees::kNoRowSelectedText}));
    EXPECT_EQ(e->grid().rows(), 7);
}

TEST_F(BillFeeTemplateEditorTest, OneCopyAllowsOnePaste)
{
    auto e = open();
    const grid::GridModel original = e->grid();
    e->CopyFY();
    // The edit after copying shows that the copy holds its own contents and does not follow the
    // grid.
    e->grid().setText(1, Name, QStringLiteral("改过"));
    e->PasterFY();
    EXPECT_EQ(e->grid().text(1, Name), original.text(1, Name));
    // Pasting uses the copy up, which is why the second paste reports that nothing was copied.
    EXPECT_FALSE(e->hasCopy());
    e->PasterFY();
    // With only the heading row left there is nothing to copy, so CopyFY refuses.
    e->grid().setRows(1);
    e->CopyFY();
    EXPECT_EQ(boxes.texts(), (QStringList{fees::kNothingCopiedText, fees::kTemplateEmptyText}));
}

TEST_F(BillFeeTemplateEditorTest, SaveAsAppendsTheSuffixWhenMissingAndAsksBeforeReplacing)
{
    auto e = open();
    const QString target = path(QStringLiteral("mine"));
    // The dialog returns a name without an ending, so the .qf that the file is found under must
    // have been added by the editor.
    files.queueAnswer(target);
    e->SaveAsFile();
    ASSERT_TRUE(QFileInfo(target + QStringLiteral(".qf")).isFile());

    // The full name again: no second suffix, and No keeps the file as it was.
    e->grid().setText(1, Name, QStringLiteral("第二次"));
    files.queueAnswer(target + QStringLiteral(".qf"));
    boxes.queueAnswers({ui::Answer::No});
    e->SaveAsFile();
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".qf.qf")));
    // The first save went to a new name and asked nothing. The single text is the question before
    // replacing the file.
    EXPECT_EQ(boxes.texts().size(), 1);
    grid::GridModel stored;
    ASSERT_TRUE(grid::GridFile::load(target + QStringLiteral(".qf"), stored));
    EXPECT_EQ(stored.text(1, Name), QStringLiteral("人材机合计 A1"));

    // The file read back is the template saved; GetIn leaves the specialty and repricing alone.
    e->SelectSpecialty(2);
    files.queueAnswer(target + QStringLiteral(".qf"));
    e->OpenFile();
    EXPECT_EQ(e->grid().text(1, Name), QStringLiteral("人材机合计 A1"));
    EXPECT_EQ(e->selectedRow(), 2);
    EXPECT_EQ(reprices, 0);
    // The rows read in are not yet saved as this specialty's template, so the editor counts as
    // changed and would ask on closing.
    EXPECT_TRUE(e->changed());

    // A cancelled dialog writes and changes nothing.
    files.queueAnswer(QString());
    e->SaveAsFile();
    files.queueAnswer(QString());
    e->OpenFile();
    EXPECT_EQ(e->grid().text(1, Name), QStringLiteral("人材机合计 A1"));
}

TEST_F(BillFeeTemplateEditorTest, ATemplateThatWillNotLoadLeavesTheGridAsItWas)
{
    auto e = open();
    const QString bad = path(QStringLiteral("bad.qf"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a grid");
    // The file is closed before the editor opens it, so that its contents are written out and not
    // left in the buffer.
    f.close();
    const grid::GridModel before = e->grid();
    files.queueAnswer(bad);
    e->OpenFile();
    EXPECT_EQ(boxes.texts(), QStringList{fees::kTemplateLoadFailedText});
    EXPECT_TRUE(e->grid() == before);
    // A failed load must not mark the editor as changed, or closing it would ask to save an edit
    // that nobody made.
    EXPECT_FALSE(e->changed());
}

TEST_F(BillFeeTemplateEditorTest, ClosingWithChangesAsksToSave)
{
    {
        auto e = open();
        // This editor lives in its own block, so it is gone before the cases below replace the
        // template files.
        EXPECT_TRUE(e->QueryClose());  // nothing changed: no question
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
    struct Case {
        ui::Answer answer;
        bool closes;
        bool saved;
    } cases[] = {{ui::Answer::Yes, true, true}, {ui::Answer::No, true, false}, {ui::Answer::Cancel, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        tab->CopyFYFile();
        // The Yes case stores its edit in template 1. Removing the file and having it made again
        // gives each answer the original rows to start from.
        QFile::remove(templatePath(1));
        tab->CopyFYFile();
        reprices = 0;
        boxes.clear();
        auto e = open();
        e->grid().setText(1, Name, QStringLiteral("改过"));
        e->CellEdited(1, Name);
        boxes.queueAnswers({c.answer});
        EXPECT_EQ(e->QueryClose(), c.closes);
        EXPECT_EQ(boxes.texts(), QStringList{fees::kSaveChangesText});
        grid::GridModel stored;
        ASSERT_TRUE(grid::GridFile::load(templatePath(1), stored));
        // The stored name is compared with the expectation both ways: the edit must be on disk
        // after Yes and absent after No or Cancel.
        EXPECT_EQ(stored.text(1, Name) == QStringLiteral("改过"), c.saved);
        // Closing with Yes goes through a full save and reprices once, unlike the quiet save on
        // changing specialty.
        EXPECT_EQ(reprices, c.saved ? 1 : 0);
    }
}

TEST_F(BillFeeTemplateEditorTest, SaveWritesTheSelectedSpecialtyAndReprices)
{
    unit.specialtyText = QStringLiteral("市政工程");
    unit.mainSystemPosition = 8;
    auto e = open();
    // No CellEdited follows this edit, so SaveFLInfo must write the grid as it stands, whether or
    // not the editor was told of a change.
    e->grid().setText(2, Name, QStringLiteral("市政改过"));
    ASSERT_TRUE(e->SaveFLInfo());
    // Exactly one path is reported, that of specialty 4, so the other templates are not saved
    // along with it.
    EXPECT_EQ(savedPaths, QStringList{templatePath(4)});
    EXPECT_EQ(reprices, 1);
    EXPECT_FALSE(e->changed());
    grid::GridModel stored;
    ASSERT_TRUE(grid::GridFile::load(templatePath(4), stored));
    EXPECT_EQ(stored.text(2, Name), QStringLiteral("市政改过"));
}

TEST_F(BillFeeTemplateEditorTest, TheFeeClassWritesItsRatesSavesAndShowsTheClass)
{
    auto e = open();
    grid::GridModel info;
    // The grid needs its rows and columns before the choice is applied, because the class is
    // written into fixed cells of the ProjectClass row.
    info.setRows(InfoRows::Count);
    info.setCols(8);
    QStringList status;
    // The targets hold the grid's address and a callback that refers to status, so both must stay
    // alive through every call that uses them.
    fees::FeeClassTargets targets{&info, [&](const QString& t) { status << t; }};

    const fees::FeeClassLists lists = fees::ReadFeeClassLists(mainConn, 0);
    EXPECT_EQ(lists.worksKinds, (QStringList{"一般工业与民用建筑工程", "构筑物工程"}));
    EXPECT_EQ(lists.classes, (QStringList{"I类", "II类", "III类"}));

    // The choices are list positions counted from zero, while the presets returned count from one:
    // position 0 gives zyKind 1 and position 2 gives gcKind 3.
    const fees::FeeClassPresets applied = fees::ApplyFeeClassChoice(*e, 0, 0, 2, lists.classes[2], targets);
    EXPECT_EQ(applied.zyKind, 1);
    EXPECT_EQ(applied.gcKind, 3);
    EXPECT_EQ(e->grid().text(3, Rate), QStringLiteral("25.6%"));
    EXPECT_EQ(e->grid().text(4, Rate), QStringLiteral("16.5%"));  // the later record of kind 2
    EXPECT_EQ(e->grid().text(5, Rate), QStringLiteral("500"));    // no record of kind 3
    // Column 3 holds the number of the class and column 2 its name, and both have to describe the
    // same choice.
    EXPECT_EQ(info.text(InfoRows::ProjectClass, 3), QStringLiteral("3"));
    EXPECT_EQ(info.text(InfoRows::ProjectClass, 2), QStringLiteral("III类"));
    EXPECT_EQ(status, QStringList{"工程类别:III类"});
    EXPECT_EQ(reprices, 1);

    // A class without fl records still saves, writes row 29 and the status.
    fees::ApplyFeeClassChoice(*e, 0, 1, 0, lists.classes[0], targets);
    // The rate from the first choice stays, because a class without records overwrites nothing.
    EXPECT_EQ(e->grid().text(3, Rate), QStringLiteral("25.6%"));
    EXPECT_EQ(info.text(InfoRows::ProjectClass, 2), QStringLiteral("I类"));
    EXPECT_EQ(status.last(), QStringLiteral("工程类别:I类"));
    EXPECT_EQ(reprices, 2);
    EXPECT_EQ(e->SetupPresets().dwKind, 0);
    // The presets follow the unit work, where projectClass is 3, counted from zero as 2. The class
    // applied just before was at position 0 and does not show here.
    EXPECT_EQ(e->SetupPresets().gcKind, 2);
}

TEST_F(BillFeeTemplateEditorTest, TheInformationGridAppliesAClassWithoutTheDialog)
{
    grid::GridModel info;
    info.setRows(InfoRows::Count);
    info.setCols(8);
    QStringList status;
    // No editor is opened by the test. The same three positions as in the dialog test are given,
    // and they must lead to the same rate, class name, status text and single repricing.
    fees::ApplyFeeClassesSilently(unit, services(), {0, 0, 2}, {&info, [&](const QString& t) { status << t; }});
    // There is no grid on show to look at, so the template on disk is the evidence that the rates
    // were written.
    grid::GridModel stored;
    ASSERT_TRUE(grid::GridFile::load(templatePath(1), stored));
    EXPECT_EQ(stored.text(3, Rate), QStringLiteral("25.6%"));
    EXPECT_EQ(info.text(InfoRows::ProjectClass, 2), QStringLiteral("III类"));
    EXPECT_EQ(status, QStringList{"工程类别:III类"});
    EXPECT_EQ(reprices, 1);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace

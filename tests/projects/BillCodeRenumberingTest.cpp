/*
 * Checks the renumbering of bill item codes from the small helpers, through runs over projects on
 * disk, up to the window that starts them. The fixture copies the counter database into a
 * temporary program folder, packs unit-work files from small grids and reads the project tree from
 * those folders. A test then runs the renumbering, directly or through the window, and unpacks the
 * files again to compare their codes. The tree has to be read after the files are made, because a
 * run finds its unit works through the tree's rows. Failure tests also compare raw file bytes, to
 * show which unit works were left alone.
 */
#include "ProjectsTestSupport.h"

#include "editor/sheets/InfoGrid.h"
#include "foundation/AppError.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/BillCodeRenumbering.h"
#include "projects/PrjTreeGrid.h"
#include "projects/frmOrderQDBH.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace Col = PrjTreeColumns;
using namespace BillCodeRenumbering;

namespace {

// A library code of both editions' counter tables, and one only the 2013 edition knows.
const QString K = QStringLiteral("010101001");
const QString K13 = QStringLiteral("010101004");

// A sheet row: its code and row kind (0 bill item, 1 norm, ...).
struct SheetRow {
    QString code;
    QString kind = QStringLiteral("0");
};

// Row 0 is the fixed heading, so rows[i] lands in sheet row i + 1. Code, name and row kind go into
// columns 3, 4 and 38; the 53 columns leave room for the last of these.
grid::GridModel sheetOf(const QList<SheetRow>& rows)
{
    grid::GridModel g;
    g.setCols(53);
    g.setRows(1 + static_cast<int>(rows.size()));
    g.setFixedRows(1);
    g.setText(0, 3, QStringLiteral("编码"));
    for (int i = 0; i < rows.size(); ++i) {
        g.setText(i + 1, 3, rows[i].code);
        g.setText(i + 1, 38, rows[i].kind);
        g.setText(i + 1, 4, QStringLiteral("项目%1").arg(i));
    }
    return g;
}

// Starts below the heading, so entry i of the result belongs to entry i of the list given to
// sheetOf.
QStringList codesOf(const grid::GridModel& g)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.text(r, 3);
    return out;
}

TEST(BillCodes, PadCountKeepsTheLastDigitsAndFillsWithZeros)
{
    // Short counts are filled on the left and long ones lose their leading digits: "100" at width
    // 2 gives "00". This is also what turns the thousandth item of a code into "000".
    const struct {
        const char* text;
        int width;
        const char* padded;
    } cases[] = {{"7", 3, "007"}, {"1000", 3, "000"}, {"100", 2, "00"}, {"12", 2, "12"}, {"", 3, "000"}, {"999", 3, "999"}};
    for (const auto& c : cases)
        EXPECT_EQ(PadCount(QLatin1String(c.text), c.width), QLatin1String(c.padded)) << c.text;
}

TEST(BillCodes, CodesAreKeyedByTheirFormEditionAndPass)
{
    // A key names the counter table, the part of the code that is kept and the number of digits to
    // write after it. For K + "007" in the 2013 edition that is QD13, the nine characters of K and
    // 3. An empty optional means that the code is not renumbered. K + "07" also has width 3, so a
    // two-digit ending comes back with three digits.
    const auto key = [](const char* table, const QString& k, int width) { return std::optional<CodeKey>({QLatin1String(table), k, width}); };
    const std::optional<CodeKey> none;
    const struct {
        QString code;
        Edition edition;
        SheetPass pass;
        std::optional<CodeKey> expected;
    } cases[] = {
        {K + "007", Edition::Bill2013, SheetPass::SubItem, key("QD13", K, 3)},
        {K + "007", Edition::Bill2003, SheetPass::SubItem, key("QD", K, 3)},
        {K + "007", Edition::Bill2013, SheetPass::Measure, key("QD13", K, 3)},
        {K + "007", Edition::Bill2003, SheetPass::Measure, none},  // measures keep 12-character codes in 2003
        {K + "07", Edition::Bill2003, SheetPass::SubItem, key("QD", K, 3)},
        {QStringLiteral("补充项目甲乙丙丁戊"), Edition::Bill2013, SheetPass::Measure, key("BC", QStringLiteral("补充项目甲乙丙丁戊"), 2)},
        {QStringLiteral("补充项目甲乙丙丁戊己01"), Edition::Bill2003, SheetPass::SubItem, key("BC", QStringLiteral("补充项目甲乙丙丁戊己"), 2)},
        {QStringLiteral("补充项目甲乙丙丁戊"), Edition::Bill2003, SheetPass::Measure, none},
        {QStringLiteral("AB001"), Edition::Bill2003, SheetPass::Measure, key("QD", QStringLiteral("AB"), 3)},
        {QStringLiteral("0B1234567890"), Edition::Bill2013, SheetPass::SubItem, key("QD13", QStringLiteral("0B"), 3)},
        {QStringLiteral("01B001"), Edition::Bill2013, SheetPass::Measure, key("QD13", QStringLiteral("01B"), 3)},
        {QStringLiteral("01B001"), Edition::Bill2003, SheetPass::SubItem, none},
        {QStringLiteral("ab001"), Edition::Bill2013, SheetPass::SubItem, none},  // "B" only in capitals
        {K, Edition::Bill2013, SheetPass::SubItem, none},                          // nine characters
        {K + "0011", Edition::Bill2013, SheetPass::SubItem, none},                 // thirteen
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyCode(c.code, c.edition, c.pass), c.expected) << c.code.toStdString();
}

// A program folder with the counter database and a bill-mode project on disk.
class RenumberingTest : public pmtest::ProgramFolderTest {
protected:
    void SetUp() override
    {
        pmtest::ProgramFolderTest::SetUp();
        // A skip in the base class's SetUp returns only from that function, so it has to be asked
        // for here before anything is copied.
        if (IsSkipped())
            return;
        qdbhPath = at(QStringLiteral("SysData/QDBH.mdb"));
        ASSERT_TRUE(QFile::copy(pmtest::refdata(QStringLiteral("SysData/QDBH.mdb")), qdbhPath));
        // QFile::copy carries over the permissions of the source, so a read-only reference
        // database would give a read-only copy.
        QFile(qdbhPath).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        root = context.billRoot;
    }
    void TearDown() override
    {
        editors.detach();
        pmtest::ProgramFolderTest::TearDown();
    }

    // A unit-work file with its sub-item sheet, a measure sheet when rows are given, and its
    // information file.
    void makeUnitWork(const QString& file, const QList<SheetRow>& fb, const QList<SheetRow>& cs = {})
    {
        QTemporaryDir scratch;
        // The folder inside the packed file bears the file's base name, and codes() builds its
        // path from the same base name when it looks for a sheet.
        const QString name = QFileInfo(file).completeBaseName();
        const QString work = scratch.path() + QLatin1Char('/') + name;
        QDir().mkpath(work);
        ASSERT_TRUE(grid::GridFile::save(sheetOf(fb), work + QStringLiteral("/FB")));
        // Without measure rows no CS sheet is written at all, which is how a test gets a unit work
        // that lacks one.
        if (!cs.isEmpty())
            ASSERT_TRUE(grid::GridFile::save(sheetOf(cs), work + QStringLiteral("/CS")));
        grid::GridModel info;
        info.setRows(41);
        info.setCols(7);
        info.setText(5, 2, name);
        info.setText(33, 2, QStringLiteral("100"));
        const QString infoFile = work + QStringLiteral(".MVQ");
        ASSERT_TRUE(grid::GridFile::save(info, infoFile));
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(UnitWorkFile::pack({work, infoFile}, file, UnitWorkTag(info)).ok());
    }
    // The codes of a unit work's sheet as a reopened unit work shows them; "<none>" when the
    // sheet is not in the file.
    QStringList codes(const QString& file, const QString& page = QStringLiteral("FB")) const
    {
        // gtest's ASSERT macros need a function that returns void, so failures come back as
        // one-element lists such as "<damaged>". They differ from any expected code list and show
        // the reason in the test's output. The unpacked files vanish with the temporary folder
        // once the codes are read.
        QTemporaryDir out;
        const QString dest = out.path() + QStringLiteral("/x");
        const UnitWorkFile::Result r = UnitWorkFile::unpack(file, dest);
        if (!r.ok())
            return {QStringLiteral("<damaged>")};
        const QString path = dest + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QLatin1Char('/') + page;
        if (!QFileInfo::exists(path))
            return {QStringLiteral("<none>")};
        grid::GridModel g;
        if (!grid::GridFile::load(path, g))
            return {QStringLiteral("<unreadable>")};
        return codesOf(g);
    }
    QString unit(const QString& rel) const { return root + QLatin1Char('/') + rel; }
    void readTree()
    {
        PrjTree::FillOpenTree(tree, root, 2);
        for (int r = 1; r < tree.rows(); ++r)
            if (tree.text(r, Col::Name) == QLatin1String("P"))
                projectRow = r;
        // Row 0 is the heading, so a projectRow still at 0 means that P was not found.
        ASSERT_GT(projectRow, 0);
    }
    // P holds S1 (u1, u2) and S2 (u3); every unit work two items of K, a norm row, a "补" item
    // and a supplementary "AB" item.
    void makeProject()
    {
        pmtest::makeFolder(unit(QStringLiteral("P")), QStringLiteral("\\P\\S1,2;\\P\\S2,2;"));
        pmtest::makeFolder(unit(QStringLiteral("P/S1")), QStringLiteral("\\P\\S1\\u1.ZQWJ,3;\\P\\S1\\u2.ZQWJ,3;"));
        // S2 gets no record of its contents, unlike P and S1, and its unit work u3 must still be
        // found and numbered.
        pmtest::makeFolder(unit(QStringLiteral("P/S2")));
        // The old endings (999, 05) differ from the expected numbers, so an item the run passes
        // over shows up in the comparison. The row of kind "1" is a norm and has to keep its code
        // "01-1-1".
        const QList<SheetRow> rows = {{K + "999"}, {K + "05"}, {QStringLiteral("01-1-1"), QStringLiteral("1")},
                                      {QStringLiteral("补充项目甲乙丙丁戊己05")}, {QStringLiteral("AB999")}};
        for (const char* u : {"S1/u1", "S1/u2", "S2/u3"})
            makeUnitWork(unit(QStringLiteral("P/") + QLatin1String(u) + QStringLiteral(".ZQWJ")), rows);
        readTree();
    }
    int run(const RunOptions& options, QString* failed = nullptr)
    {
        db::Connection connection;
        connection.open(qdbhPath);
        // The counters are made anew for each call and use the connection, which is declared first
        // so that it outlives them. Tests that call run() twice expect the second run to begin at
        // 001 again.
        Counters counters(connection, options.edition);
        return RunProject(tree, projectRow, options, counters, {}, failed);
    }

    QString qdbhPath;
    QString root;
    grid::GridModel tree;
    int projectRow = 0;
    pmtest::FakeEditors editors;
};

TEST_F(RenumberingTest, EachOptionGivesItsSequence)
{
    makeProject();
    const struct {
        int option;
        bool continuous;
        QStringList u1, u2, u3;
    } cases[] = {
        {ThroughProject, true,
         {K + "001", K + "002", "01-1-1", "补充项目甲乙丙丁戊己01", "AB001"},
         {K + "003", K + "004", "01-1-1", "补充项目甲乙丙丁戊己02", "AB002"},
         {K + "005", K + "006", "01-1-1", "补充项目甲乙丙丁戊己03", "AB003"}},
        {PerUnitWork, false,
         {K + "001", K + "002", "01-1-1", "补充项目甲乙丙丁戊己01", "AB001"},
         {K + "001", K + "002", "01-1-1", "补充项目甲乙丙丁戊己01", "AB001"},
         {K + "001", K + "002", "01-1-1", "补充项目甲乙丙丁戊己01", "AB001"}},
        // Every single works from its base: the second starts 10 higher; one single works' unit
        // works get the same numbers. Supplementary "补" items run on through the project.
        {PerSingleWorks, true,
         {K + "001", K + "002", "01-1-1", "补充项目甲乙丙丁戊己01", "AB001"},
         {K + "001", K + "002", "01-1-1", "补充项目甲乙丙丁戊己02", "AB001"},
         {K + "011", K + "012", "01-1-1", "补充项目甲乙丙丁戊己03", "AB011"}},
    };
    // The cases share one project on disk, so each one renumbers what the one before left there.
    // That works because the new number depends on the kept part of a code and not on its old
    // ending. Under ThroughProject two K items in each unit work give 001 and 002 in u1, 003 and
    // 004 in u2, 005 and 006 in u3, while the "补" and "AB" items count on their own, one for each
    // file.
    for (const auto& c : cases) {
        RunOptions options;
        options.option = c.option;
        options.supplementaryContinuous = c.continuous;
        ASSERT_EQ(run(options), 0);
        EXPECT_EQ(codes(unit(QStringLiteral("P/S1/u1.ZQWJ"))), c.u1) << c.option;
        EXPECT_EQ(codes(unit(QStringLiteral("P/S1/u2.ZQWJ"))), c.u2) << c.option;
        EXPECT_EQ(codes(unit(QStringLiteral("P/S2/u3.ZQWJ"))), c.u3) << c.option;
    }
    // The rewritten files are still unit works the tree lists, with the same tag.
    EXPECT_TRUE(PrjTree::HasFullTag(unit(QStringLiteral("P/S2/u3.ZQWJ"))));
    // A unit work is rewritten by way of a file with "tmp#" added to its name, and none may stay
    // behind after a good run.
    EXPECT_FALSE(QFileInfo::exists(unit(QStringLiteral("P/S2/u3.ZQWJtmp#"))));
}

TEST_F(RenumberingTest, TheMeasureSheetFollowsTheEditionAndAMissingOneStaysMissing)
{
    pmtest::makeFolder(unit(QStringLiteral("P")));
    // The three measure codes cover a twelve-character library code, one with "B" after digits and
    // one that starts with "AB". In the 2013 edition all three are renumbered, each from its own
    // counter, so each becomes 001.
    makeUnitWork(unit(QStringLiteral("P/a.ZQWJ")), {{K + "09"}}, {{K13 + "123"}, {QStringLiteral("01B009")}, {QStringLiteral("AB5")}});
    makeUnitWork(unit(QStringLiteral("P/b.ZQWJ")), {{K + "09"}});
    readTree();
    RunOptions options;
    ASSERT_EQ(run(options), 0);
    EXPECT_EQ(codes(unit(QStringLiteral("P/a.ZQWJ")), QStringLiteral("CS")),
              (QStringList{K13 + "001", "01B001", "AB001"}));
    EXPECT_EQ(codes(unit(QStringLiteral("P/b.ZQWJ")), QStringLiteral("CS")), QStringList{"<none>"});

    // This run meets the codes the 2013 run wrote. K13 is no 2003 code, yet it does not stop the
    // run: on the 2003 measure pass a twelve-character code gets no key, so no counter is looked
    // up for it. "AB" is counted afresh and gets 001 again.
    options.edition = Edition::Bill2003;
    ASSERT_EQ(run(options), 0);
    EXPECT_EQ(codes(unit(QStringLiteral("P/a.ZQWJ")), QStringLiteral("CS")),
              (QStringList{K13 + "001", "01B001", "AB001"}));  // only "AB" counts on the 2003 measure pass
}

TEST_F(RenumberingTest, TheThousandthItemOfACodeWrapsToZeros)
{
    pmtest::makeFolder(unit(QStringLiteral("P")));
    QList<SheetRow> many;
    for (int i = 0; i < 1000; ++i)
        many << SheetRow{K + "01"};
    makeUnitWork(unit(QStringLiteral("P/a.ZQWJ")), many);
    readTree();
    ASSERT_EQ(run({}), 0);
    const QStringList out = codes(unit(QStringLiteral("P/a.ZQWJ")));
    // Entry i carries the number i + 1, so entry 999 is the thousandth item: its count 1000 keeps
    // only the last three digits. value() gives an empty string when the list is too short, so a
    // failed unpacking fails the comparison instead of reading past the end.
    EXPECT_EQ(out.value(0), K + "001");
    EXPECT_EQ(out.value(99), K + "100");
    EXPECT_EQ(out.value(999), K + "000");
}

TEST_F(RenumberingTest, AFailureInTheMiddleLeavesTheEarlierUnitWorksDoneAndTheRestUntouched)
{
    QString record;
    // The record lists u1 to u5 in this order, which settles which unit works come before the
    // failing third.
    for (int i = 1; i <= 5; ++i)
        record += QStringLiteral("\\P\\u%1.ZQWJ,3;").arg(i);
    pmtest::makeFolder(unit(QStringLiteral("P")), record);
    for (int i = 1; i <= 5; ++i)
        makeUnitWork(unit(QStringLiteral("P/u%1.ZQWJ").arg(i)), {{K + "09"}, {K + "09"}});
    readTree();
    // Six places for five files, so that the index equals the number in the file's name.
    QByteArray before[6];
    for (int i = 1; i <= 5; ++i)
        before[i] = pmtest::readFile(unit(QStringLiteral("P/u%1.ZQWJ").arg(i)));
    // The third one's temporary name is taken by a folder that cannot be replaced.
    pmtest::writeFile(unit(QStringLiteral("P/u3.ZQWJtmp#/keep")), "x");

    QString failed;
    // The default options number through the whole project: u1 takes 001 and 002, u2 takes 003 and
    // 004, then u3 fails. The run returns -2, puts the path of that unit work into failed and goes
    // no further, without taking back the two that are done.
    EXPECT_EQ(run({}, &failed), -2);
    EXPECT_EQ(failed, unit(QStringLiteral("P/u3.ZQWJ")));
    EXPECT_EQ(codes(unit(QStringLiteral("P/u1.ZQWJ"))), (QStringList{K + "001", K + "002"}));
    EXPECT_EQ(codes(unit(QStringLiteral("P/u2.ZQWJ"))), (QStringList{K + "003", K + "004"}));
    for (int i = 3; i <= 5; ++i)
        EXPECT_EQ(pmtest::readFile(unit(QStringLiteral("P/u%1.ZQWJ").arg(i))), before[i]) << i;
    // The folder that blocks the temporary name is not the run's own, and its contents must
    // survive.
    EXPECT_TRUE(QFileInfo(unit(QStringLiteral("P/u3.ZQWJtmp#/keep"))).isFile());
}

TEST_F(RenumberingTest, AKeyWithoutACounterStopsTheRunAndKeepsThatUnitWork)
{
    pmtest::makeFolder(unit(QStringLiteral("P")), QStringLiteral("\\P\\a.ZQWJ,3;\\P\\b.ZQWJ,3;\\P\\c.ZQWJ,3;"));
    makeUnitWork(unit(QStringLiteral("P/a.ZQWJ")), {{K + "09"}});
    makeUnitWork(unit(QStringLiteral("P/b.ZQWJ")), {{K + "09"}, {K13 + "09"}});
    makeUnitWork(unit(QStringLiteral("P/c.ZQWJ")), {{K + "09"}});
    readTree();
    const QByteArray b = pmtest::readFile(unit(QStringLiteral("P/b.ZQWJ")));
    const QByteArray c = pmtest::readFile(unit(QStringLiteral("P/c.ZQWJ")));
    RunOptions options;
    options.edition = Edition::Bill2003;  // K13 is a 2013 library code
    // K13 + "09" has the form of a library code, so on the sub-item pass it gets a key, but the
    // 2003 table has no counter for it. That throws instead of returning a code. b holds a valid K
    // item ahead of it, and its file must still be the same byte for byte: a unit work is replaced
    // whole or not at all.
    EXPECT_THROW(run(options), AppError);
    EXPECT_EQ(codes(unit(QStringLiteral("P/a.ZQWJ"))), QStringList{K + "001"});
    EXPECT_EQ(pmtest::readFile(unit(QStringLiteral("P/b.ZQWJ"))), b);
    EXPECT_EQ(pmtest::readFile(unit(QStringLiteral("P/c.ZQWJ"))), c);
}

// ---- the window ------------------------------------------------------------------------------

TEST(RenumberingWindow, TheIntervalMustLieBetween1And500)
{
    // Each single works starts one interval above the one before. With an interval of 10 the
    // hundredth starts at 1 + 99 * 10 = 991, which still has three digits; a 101st would start at
    // 1001. With 500 the second starts at 501 and a third would start at 1001.
    EXPECT_TRUE(IntervalFits(10, 100));   // 10 + 999 is not less than 1000
    EXPECT_FALSE(IntervalFits(10, 101));
    EXPECT_TRUE(IntervalFits(500, 2));
    EXPECT_FALSE(IntervalFits(500, 3));
    // The path leads nowhere on purpose: building the window and checking the interval must work
    // without the database.
    frmOrderQDBH w(QStringLiteral("/nowhere/QDBH.mdb"));
    for (const char* text : {"0", "501", "", "abc"}) {
        w.txtCount()->setText(QLatin1String(text));
        EXPECT_FALSE(w.txtCount_Validate()) << text;
    }
    for (const char* text : {"1", "500", "10"}) {
        w.txtCount()->setText(QLatin1String(text));
        EXPECT_TRUE(w.txtCount_Validate()) << text;
    }
}

TEST_F(RenumberingTest, TheWindowRunsAndClosesWithTheSuccessMessage)
{
    makeProject();
    // The current row of the tree has to be the project's before InitForm is called.
    tree.setCurrentCell(projectRow, 0);
    frmOrderQDBH w(qdbhPath);
    w.InitForm(tree, QStringLiteral("P"));
    EXPECT_EQ(w.labPjName()->text(), QStringLiteral("P"));
    EXPECT_TRUE(w.Op(0)->isChecked());
    EXPECT_TRUE(w.ChkBC()->isChecked());
    EXPECT_TRUE(w.chk13QD()->isChecked());
    EXPECT_EQ(w.txtCount()->text(), QStringLiteral("10"));

    // No to the question: nothing happens.
    ui::RecordingResponder boxes;
    // Answers are used in the order in which the boxes come up, so each test queues as many as the
    // questions it expects.
    boxes.queueAnswers({ui::Answer::No});
    const QByteArray before = pmtest::readFile(unit(QStringLiteral("P/S1/u1.ZQWJ")));
    w.cmdStart_Click();
    EXPECT_EQ(boxes.texts(), QStringList{frmOrderQDBH::kStartQuestion});
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("清单编号重排"));
    EXPECT_EQ(boxes.requests()[0].defaultButton, 1);
    EXPECT_EQ(pmtest::readFile(unit(QStringLiteral("P/S1/u1.ZQWJ"))), before);

    boxes.clear();
    boxes.queueAnswers({ui::Answer::Yes});
    w.cmdStart_Click();
    EXPECT_EQ(boxes.texts(), (QStringList{frmOrderQDBH::kStartQuestion,
                                          QStringLiteral("清单编号重排已成功完成，点击“确定”返回打开工程界面")}));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The window's preset options number through the project, so u3 follows the four K items of u1
    // and u2 and starts at 005.
    EXPECT_EQ(codes(unit(QStringLiteral("P/S2/u3.ZQWJ"))).value(0), K + "005");
}

TEST_F(RenumberingTest, TooManySingleWorksForTheIntervalAreRefusedBeforeAnythingChanges)
{
    // The check needs the tree only: 101 single works under one project.
    grid::GridModel g;
    modMDI::InitPrjIndexGrid(g);
    // Only the heading row stays, and addRow then appends below it. The outline level is one less
    // than the level written in the column: 0 for the project, 1 for single works, 2 for unit
    // works.
    g.setRows(1);
    const auto addRow = [&](const QString& name, const char* level, int outline) {
        const int r = g.rows();
        g.setRows(r + 1);
        g.setNode(r, true);
        g.setOutlineLevel(r, outline);
        g.setText(r, Col::Name, name);
        g.setText(r, Col::Level, QLatin1String(level));
    };
    addRow(QStringLiteral("P"), "1", 0);
    for (int i = 0; i < 101; ++i) {
        addRow(QStringLiteral("S%1").arg(i), "2", 1);
        addRow(QStringLiteral("u%1").arg(i), "3", 2);
    }
    g.setCurrentCell(1, 0);
    frmOrderQDBH w(qdbhPath);
    w.InitForm(g, QStringLiteral("P"));
    w.setOption(1);
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Yes});
    w.cmdStart_Click();
    // The start question comes first and is answered with Yes; the refusal is the second box. At
    // the preset interval of 10 the 101st single works would start at 1 + 100 * 10 = 1001, beyond
    // three digits. None of these rows has a file behind it, so the refusal cannot come from
    // opening one.
    ASSERT_EQ(boxes.requests().size(), 2);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("本项目中共含101个单项工程，清单编号间隔为10，会使部分清单无法获得正确的编号，请修改编号间隔！"));
    EXPECT_EQ(boxes.requests()[1].caption, QStringLiteral("清单编码重排"));
    EXPECT_EQ(boxes.requests()[1].icon, ui::Icon::Critical);
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.cmdStart()->isEnabled());  // idle again
    EXPECT_FALSE(w.isRunning());
}

TEST_F(RenumberingTest, AFailedUnitWorkIsToldAndTheWindowStillCloses)
{
    makeProject();
    // The tree is not read again after this, so its row for u2 still leads to the missing file.
    QFile::remove(unit(QStringLiteral("P/S1/u2.ZQWJ")));  // a row whose file is gone
    tree.setCurrentCell(projectRow, 0);
    frmOrderQDBH w(qdbhPath);
    w.InitForm(tree, QStringLiteral("P"));
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Yes});
    w.cmdStart_Click();
    EXPECT_EQ(boxes.texts(), (QStringList{frmOrderQDBH::kStartQuestion, QStringLiteral("工程文件已损坏，解压中出错！")}));
    EXPECT_EQ(boxes.requests()[1].caption, QStringLiteral("清单编码重排"));
    // After a failure the window reports it in place of the success message but closes as accepted
    // all the same. u1 was finished before the failure and keeps its new numbers; u3 comes after
    // it and keeps its old ones.
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(codes(unit(QStringLiteral("P/S1/u1.ZQWJ"))).value(0), K + "001");
    EXPECT_EQ(codes(unit(QStringLiteral("P/S2/u3.ZQWJ"))).value(0), K + "999");  // not reached
}

TEST_F(RenumberingTest, OpenUnitWorksAreClosedFirstOrTheRunDoesNotStart)
{
    makeProject();
    tree.setCurrentCell(projectRow, 0);
    const QString u2 = unit(QStringLiteral("P/S1/u2.ZQWJ"));
    // The function given to the fake editor is its answer to a request to close; false means that
    // it stays open.
    editors.open(u2, [] { return false; });  // its user keeps it open
    const QByteArray before = pmtest::readFile(unit(QStringLiteral("P/S1/u1.ZQWJ")));
    frmOrderQDBH w(qdbhPath);
    w.InitForm(tree, QStringLiteral("P"));
    {
        ui::RecordingResponder boxes;
        // Two ways to be held up: here the user declines to have the open unit work closed, and in
        // the next block agrees but the editor refuses. In both the run must stop before the first
        // file is touched, although u1 itself is not open.
        boxes.queueAnswers({ui::Answer::Yes, ui::Answer::No});
        w.cmdStart_Click();
        EXPECT_EQ(boxes.texts(), (QStringList{frmOrderQDBH::kStartQuestion, frmOrderQDBH::kOpenQuestion.arg("S1/u2")}));
    }
    {
        ui::RecordingResponder boxes;
        boxes.queueAnswers({ui::Answer::Yes, ui::Answer::Yes});
        w.cmdStart_Click();
        EXPECT_EQ(boxes.lastText(), frmOrderQDBH::kStillOpen.arg("S1/u2"));
    }
    EXPECT_EQ(pmtest::readFile(unit(QStringLiteral("P/S1/u1.ZQWJ"))), before);
    EXPECT_NE(w.result(), QDialog::Accepted);

    // An editor that closes stores its changes first; then the run goes on.
    const QString u1 = unit(QStringLiteral("P/S1/u1.ZQWJ"));
    bool closed = false;
    // Detaching the editors and clearing both window registries removes the refusing editor of u2,
    // so that only u1 is open for the last attempt.
    editors.detach();
    PrjWindows.reset();
    EditWindows.reset();
    // The assignment is also the returned value: it records that the editor was asked and lets it
    // close.
    editors.open(u1, [&] { return closed = true; });
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Yes, ui::Answer::Yes});
    // The same window is started a third time, so the two refused starts must have left it ready
    // to run.
    w.cmdStart_Click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(codes(u1).value(0), K + "001");
}

}  // namespace

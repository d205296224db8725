/*
 * Checks the summary output at three levels: testColumn and summaryPaths as plain functions,
 * prepareOutput against real files and a real database in a temporary folder, and OutToExcelHZ
 * through a fake reports page and a fake window. The SummaryOutput fixture builds the project
 * folder and points the editor environment at lambdas that create, count and inspect the fake
 * window. Together the tests pin one order of work: level and project checks, the IsChange mark,
 * the emptiness test, the two templates, then the window. The editor environment, PrjWindows and
 * the output hooks are shared state, so they are emptied or restored after use.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include "editor/sheets/EditorEnvironment.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "reports/ReportInputs.h"
#include "reports/ReportList.h"
#include "reports/ReportsOwner.h"
#include "reports/export/SummaryOutput.h"
#include "storage/PrjWindowInfo.h"

using namespace reports;
using namespace reports::summary;

namespace {

// The summary output window as a stand-in: records the properties in the order they are set,
// the Initialize call and whether it was shown modally.
class FakeSummaryWindow : public QWidget {
    Q_OBJECT
public:
    // One entry per change event, so both a changed order and an extra property show up in a
    // comparison.
    QStringList propertyOrder;
    QStringList initialized;
    bool shownModally = false;

    // Q_INVOKABLE makes the method callable by name through the meta-object system. The two
    // numbers are kept as text so that one list comparison covers all six arguments.
    Q_INVOKABLE void Initialize(const QString& code, const QString& name, const QString& title, const QString& data,
                                int billSpec, int budgetKind)
    {
        initialized = {code, name, title, data, QString::number(billSpec), QString::number(budgetKind)};
    }

protected:
    // Setting a property that the class does not declare sends this event to the object at once.
    // The class declares none of its own, so each new summary value set with setProperty is noted
    // here in the order of the calls.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange)
            propertyOrder << QString::fromLatin1(static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName());
        return QWidget::event(e);
    }
};

// The reports page as the summary tool sees it, inside its editor window.
class FakeOwner : public QWidget, public ReportsOwner {
public:
    using QWidget::QWidget;
    // Tests fill title, body and index directly; the overrides below hand out references to these
    // members, so a change is seen by the next call.
    grid::GridModel data, title, body, cover, index;
    ReportInputs inputs;

    void ChangeSaveBSet() override {}
    grid::GridModel& printData() override { return data; }
    grid::GridModel& coverGrid() override { return cover; }
    // Row 0 of index is therefore the shown report, and a test has to describe that report there.
    int currentReportRow() const override { return 0; }
    const ReportInputs& reportInputs() const override { return inputs; }
    void designSaved(int, const QString&) override {}
    void showDesigner(QWidget*) override {}
    const grid::GridModel& titleGrid() const override { return title; }
    const grid::GridModel& bodyGrid() const override { return body; }
    const grid::GridModel& reportIndex() const override { return index; }
};

// A project folder with a single-work folder, the unit-work file in it and XMHZ.hz in the
// project folder holding a row for the unit work and one for a neighbour.
class SummaryOutput : public ::testing::Test {
protected:
    // Deleted with its contents when the fixture goes; gtest builds a new fixture for each test,
    // so no templates or databases carry over.
    QTemporaryDir dir;
    QString project, single;
    // request() stores the addresses of record, title and body, so a later edit of these members
    // also affects a request already made.
    PrjWindowInfo record;
    grid::GridModel title, body;
    // Stays null until the output asks for the window, which is why tests assert it before reading
    // its properties.
    std::unique_ptr<FakeSummaryWindow> window;
    int shows = 0;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        project = dir.path() + QStringLiteral("/办公楼");
        single = project + QStringLiteral("/主楼");
        ASSERT_TRUE(QDir().mkpath(single));
        placeUnitWork(single, QStringLiteral("主楼"));
        title.setRows(2);
        title.setCols(3);
        title.setText(0, 0, QStringLiteral("序号"));
        body.setRows(2);
        body.setCols(3);
        // Row 0 has text in columns 0 and 1; column 2 and row 1 stay empty. The default code "B1"
        // tests column 0, so this one cell is what makes the report count as filled.
        body.setText(0, 0, QStringLiteral("1"));
        body.setText(0, 1, QStringLiteral("土方"));

        editor::Environment env;
        env.hasWindow = [](const QString& name) { return name == QString::fromLatin1(kSummaryWindow); };
        // The caller gets a plain pointer while the fixture keeps ownership, so the window and
        // what it recorded can still be read after the output has returned.
        env.loadWindow = [this](const QString&) -> QWidget* {
            if (!window)
                window = std::make_unique<FakeSummaryWindow>();
            return window.get();
        };
        // Only counts the call and notes the modal flag. Nothing is really opened, so a modal show
        // cannot block the test run.
        env.showWindow = [this](const QString&, bool modal, QWidget*, const QVariantMap&) -> QWidget* {
            ++shows;
            if (window)
                window->shownModally = modal;
            return nullptr;
        };
        editor::setEnvironment(env);
    }
    // The lambdas capture the fixture, so they must be replaced before it is destroyed.
    void TearDown() override { editor::setEnvironment({}); }

    // The unit work in a folder: the record, its file and the project's summary database.
    void placeUnitWork(const QString& folder, const QString& singleName)
    {
        // Starts from a blank record, which also drops NeedCollect; a test that wants the mark
        // written must set the flag after this call.
        record = PrjWindowInfo{};
        record.InfoText[3] = QStringLiteral("办公楼");
        // An empty single-work name means the unit work lies directly in the project folder;
        // otherwise the project folder is the parent of FileFolder.
        record.InfoText[4] = singleName;
        record.FileFolder = folder;
        record.UnitName = QStringLiteral("土建工程");
        record.FileExt = QStringLiteral(".ZQWJ");
        record.PricingMode = kBillPricing;
        // The name is UnitName plus FileExt. The file has to exist for the mark to be written,
        // while its content plays no part in these tests.
        QFile file(folder + QStringLiteral("/土建工程.ZQWJ"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("unit work");
    }

    // Row 1 gets the key under which the unit work should be found; row 2 is a neighbour in the
    // same single-work folder and must never be marked. Unescaped, a key reads \\主楼\土建工程.ZQWJ: two
    // backslashes in front, one between folder and file.
    void createSummary(const QString& key)
    {
        db::Connection summary;
        summary.open(project + QStringLiteral("/XMHZ.hz"), QString(), db::Connection::OpenMode::CreateIfMissing);
        summary.executeScript(QStringLiteral("CREATE TABLE h_ProjectOrg (ID INTEGER, OppPath TEXT, IsChange INTEGER);"));
        summary.execute(QStringLiteral("INSERT INTO h_ProjectOrg VALUES (1, ?, 0)"), {key});
        summary.execute(QStringLiteral("INSERT INTO h_ProjectOrg VALUES (2, '\\\\主楼\\其他.ZQWJ', 0)"));
    }

    // IsChange of the rows in ID order.
    QList<bool> marks()
    {
        // Any non-zero IsChange counts as marked, so the tests do not depend on the exact value
        // written. Entry 0 is the unit work, entry 1 the neighbour.
        QList<bool> out;
        db::Connection summary;
        summary.open(project + QStringLiteral("/XMHZ.hz"));
        for (db::Recordset rs = summary.query(QStringLiteral("SELECT IsChange FROM h_ProjectOrg ORDER BY ID")); !rs.eof();
             rs.moveNext())
            out << (rs.integer(QStringLiteral("IsChange")) != 0);
        return out;
    }

    // The defaults pass each check: a table on show, level "DW", and a code whose test column
    // holds text. A test then spoils just the one condition it is about.
    SummaryRequest request(const QString& level = QStringLiteral("DW"), const QString& code = QStringLiteral("B1"))
    {
        SummaryRequest r;
        r.tableShown = true;
        r.levelWord = level;
        r.reportCode = code;
        r.reportName = QStringLiteral("分部分项工程量清单计价表");
        r.record = &record;
        r.title = &title;
        r.body = &body;
        r.billSpec = 2;
        r.budgetKind = 3;
        return r;
    }

    // The record in slot 2 of the open windows, the editor window tagged with it.
    void recordEditorWindow(QWidget& editorWindow)
    {
        // Growing twice puts the record behind a blank slot, so a lookup that ignored the Tag and
        // took the first slot would not find it. The record is copied in, so it must be complete
        // before this call, and the caller resets PrjWindows afterwards.
        PrjWindows.reset();
        PrjWindows.grow();
        const int slot = PrjWindows.grow();
        PrjWindows[slot] = record;
        editorWindow.setProperty("Tag", QString::number(slot));
    }

    // True if either template exists, so expecting false rules out both, including a half-finished
    // pair.
    bool templatesWritten() const
    {
        return QFileInfo::exists(record.FileFolder + QStringLiteral("/Title.vsf"))
               || QFileInfo::exists(record.FileFolder + QStringLiteral("/Data.vsf"));
    }
};

TEST(SummaryTestColumn, ByCodeModeAndEdition)
{
    struct Case {
        const char* code;
        int mode, spec, cols, expected;
    };
    // "B5" takes the last column, 7 columns giving 6. "BA" takes the last one only in bill mode
    // with spec 0 (9 gives 8) and column 2 otherwise. Other codes take column 0, and so does "b5",
    // since case matters. With no columns at all the last column comes out as -1.
    const Case cases[] = {
        {"B5", kBillPricing, 2, 7, 6},  {"B5", kNormPricing, 0, 4, 3},  {"BA", kBillPricing, 0, 9, 8},
        {"BA", kBillPricing, 1, 9, 2},  {"BA", kBillPricing, 2, 9, 2},  {"BA", kNormPricing, 0, 9, 2},
        {"B1", kBillPricing, 0, 9, 0},  {"b5", kBillPricing, 2, 9, 0},  {"B5", kBillPricing, 2, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(testColumn(QString::fromLatin1(c.code), c.mode, c.spec, c.cols), c.expected)
            << c.code << " mode " << c.mode << " spec " << c.spec;
}

TEST_F(SummaryOutput, PathsOfASingleWorkFolderAndOfTheProjectFolder)
{
    SummaryPaths p = summaryPaths(record);
    EXPECT_EQ(p.titleTemplate, single + QStringLiteral("/Title.vsf"));
    EXPECT_EQ(p.dataTemplate, single + QStringLiteral("/Data.vsf"));
    EXPECT_EQ(p.projectFolder, project);
    EXPECT_EQ(p.summaryDatabase, project + QStringLiteral("/XMHZ.hz"));
    EXPECT_EQ(p.unitWorkFile, single + QStringLiteral("/土建工程.ZQWJ"));

    // Now FileFolder is itself the project folder; stepping up to its parent here would look for
    // XMHZ.hz one level too high.
    placeUnitWork(project, QString());
    p = summaryPaths(record);
    EXPECT_EQ(p.projectFolder, project);
    EXPECT_EQ(p.summaryDatabase, project + QStringLiteral("/XMHZ.hz"));
    EXPECT_EQ(p.titleTemplate, project + QStringLiteral("/Title.vsf"));
}

TEST_F(SummaryOutput, OnlyAUnitWorkTableOnShowQualifies)
{
    ui::RecordingResponder responder;
    // With the flag set and the key present, a mark would be written if a request got as far as
    // that step; without it the final check on the marks would prove nothing.
    record.NeedCollect = -1;
    createSummary(QStringLiteral("\\\\主楼\\土建工程.ZQWJ"));
    SummaryRequest cover = request();
    cover.tableShown = false;
    EXPECT_FALSE(prepareOutput(cover));
    // The level word must match "DW" exactly, case included. These refusals are silent, unlike the
    // one for a unit work outside a project.
    for (const char* level : {"XM", "DX", "", "dw"})
        EXPECT_FALSE(prepareOutput(request(QString::fromLatin1(level)))) << level;
    EXPECT_TRUE(responder.texts().isEmpty());
    EXPECT_FALSE(templatesWritten());
    EXPECT_EQ(marks(), (QList<bool>{false, false})) << "nothing marked before the level test passes";
}

TEST_F(SummaryOutput, OutsideAProjectOnlyTheRefusal)
{
    ui::RecordingResponder responder;
    createSummary(QStringLiteral("\\\\主楼\\土建工程.ZQWJ"));
    // Only the project name is taken away; the folder, the database and a matching row are all
    // still there, so it is the name that decides.
    record.InfoText[3].clear();
    record.NeedCollect = -1;
    EXPECT_FALSE(prepareOutput(request()));
    ASSERT_EQ(responder.requests().size(), 1);
    EXPECT_EQ(responder.lastText(), QStringLiteral("该工程没有项目工程，无法进行汇总输出"));
    EXPECT_EQ(responder.requests().first().icon, ui::Icon::Information);
    EXPECT_EQ(responder.requests().first().caption, ui::kProductTitle);
    EXPECT_FALSE(templatesWritten());
    EXPECT_EQ(marks(), (QList<bool>{false, false}));
}

TEST_F(SummaryOutput, TheMarkIsWrittenOnlyWhenTheUnitWorkChanged)
{
    // The key matches, so only the flag, still as placeUnitWork left it, keeps the first call from
    // writing.
    createSummary(QStringLiteral("\\\\主楼\\土建工程.ZQWJ"));
    ASSERT_TRUE(prepareOutput(request()));
    EXPECT_EQ(marks(), (QList<bool>{false, false})) << "flag not set: the database is left alone";

    record.NeedCollect = -1;
    ASSERT_TRUE(prepareOutput(request()));
    EXPECT_EQ(marks(), (QList<bool>{true, false}));
    EXPECT_EQ(record.NeedCollect, -1) << "the flag itself stays";
}

TEST_F(SummaryOutput, AUnitWorkDirectlyInTheProjectFolderIsMarkedByItsFileName)
{
    placeUnitWork(project, QString());
    // Without a single-work folder the key is just the two leading backslashes and the file name,
    // with no folder part.
    createSummary(QStringLiteral("\\\\土建工程.ZQWJ"));
    record.NeedCollect = -1;
    const std::optional<Handover> h = prepareOutput(request());
    ASSERT_TRUE(h);
    EXPECT_EQ(marks(), (QList<bool>{true, false}));
    EXPECT_EQ(h->titlePath, project + QStringLiteral("/Title.vsf"));
}

TEST_F(SummaryOutput, AQuoteInAFolderNameIsMarkedLikeAnyOther)
{
    // An apostrophe would end a string literal if the key were pasted into the SQL text, and the
    // row would then not be found.
    const QString quoted = project + QStringLiteral("/主楼'A");
    ASSERT_TRUE(QDir().mkpath(quoted));
    placeUnitWork(quoted, QStringLiteral("主楼'A"));
    createSummary(QStringLiteral("\\\\主楼'A\\土建工程.ZQWJ"));
    record.NeedCollect = -1;
    ASSERT_TRUE(prepareOutput(request()));
    EXPECT_EQ(marks(), (QList<bool>{true, false}));
}

TEST_F(SummaryOutput, WithoutTheDatabaseOrTheFileTheOutputGoesOn)
{
    // The flag is set so that marking is attempted; each obstacle below must skip the mark without
    // stopping the output.
    record.NeedCollect = -1;
    EXPECT_TRUE(prepareOutput(request())) << "no XMHZ.hz";

    createSummary(QStringLiteral("\\\\主楼\\土建工程.ZQWJ"));
    ASSERT_TRUE(QFile::remove(single + QStringLiteral("/土建工程.ZQWJ")));
    EXPECT_TRUE(prepareOutput(request())) << "no unit-work file";
    EXPECT_EQ(marks(), (QList<bool>{false, false}));

    // A database without the table: silent, and the output goes on.
    QFile::remove(project + QStringLiteral("/XMHZ.hz"));
    // Puts back the file removed above. It also blanks the record, so the flag has to be set again
    // for the third case.
    placeUnitWork(single, QStringLiteral("主楼"));
    record.NeedCollect = -1;
    {
        // The block ends this connection's lifetime before prepareOutput opens the same file.
        db::Connection summary;
        summary.open(project + QStringLiteral("/XMHZ.hz"), QString(), db::Connection::OpenMode::CreateIfMissing);
        summary.executeScript(QStringLiteral("CREATE TABLE other (ID INTEGER);"));
    }
    ui::RecordingResponder responder;
    EXPECT_TRUE(prepareOutput(request()));
    EXPECT_TRUE(responder.texts().isEmpty());
}

// A report with nothing in it is marked, then refused in plain words, by its name: no template is
// written and no window opens.
TEST_F(SummaryOutput, AnEmptyReportIsMarkedThenRefusedByName)
{
    createSummary(QStringLiteral("\\\\主楼\\土建工程.ZQWJ"));
    record.NeedCollect = -1;
    // A grid that was never given rows; the second half of the test covers the other kind of
    // empty, rows without text in the test column.
    grid::GridModel none;
    SummaryRequest noRows = request();
    noRows.body = &none;
    const QString refusal = QStringLiteral("报表“分部分项工程量清单计价表”没有数据，无法进行汇总输出");
    {
        ui::RecordingResponder responder;
        EXPECT_FALSE(prepareOutput(noRows));
        ASSERT_EQ(responder.requests().size(), 1);
        EXPECT_EQ(responder.lastText(), refusal);
        EXPECT_EQ(responder.requests().first().icon, ui::Icon::Information);
    }
    EXPECT_EQ(marks(), (QList<bool>{true, false}));

    {
        // Clears the mark of the first call, so that a mark found later can only come from the
        // second one.
        db::Connection summary;
        summary.open(project + QStringLiteral("/XMHZ.hz"));
        summary.execute(QStringLiteral("UPDATE h_ProjectOrg SET IsChange = 0"));
    }
    // Column 1 still holds text, but "B1" looks at column 0 alone, so the report now counts as
    // empty.
    body.setText(0, 0, QString());
    ui::RecordingResponder responder;
    EXPECT_FALSE(prepareOutput(request())) << "column 0 empty in every row";
    EXPECT_EQ(marks(), (QList<bool>{true, false})) << "the mark comes before the emptiness test";
    EXPECT_FALSE(templatesWritten());
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(responder.texts(), QStringList{refusal});
    // Without a name the text speaks of "this report" instead of showing an empty pair of quotes.
    EXPECT_EQ(EmptyReportText(QString()), QStringLiteral("该报表没有数据，无法进行汇总输出"));
}

// A report whose project-wide table is another one: the window gets that table's code, name
// and templates, while whether the report holds anything is still read from the table shown.
TEST_F(SummaryOutput, AProjectWideTableOfItsOwnIsHandedInPlaceOfTheShownOne)
{
    // The title is 14 columns wide with text in the last one, and the body has columns but no
    // rows. Both differ from the fixture's 3-column grids, so the saved files show which table
    // they came from.
    SummaryTable table;
    table.reportCode = QStringLiteral("C11");
    table.reportName = QStringLiteral("人工、材料、机械台班汇总表");
    table.title.setRows(1);
    table.title.setCols(14);
    table.title.setText(0, 13, QStringLiteral("备注"));
    table.body.setCols(14);
    SummaryRequest r = request(QStringLiteral("DW"), QStringLiteral("C1"));
    r.table = &table;
    const std::optional<Handover> handover = prepareOutput(r);
    ASSERT_TRUE(handover);
    EXPECT_EQ(handover->reportCode, QStringLiteral("C11"));
    EXPECT_EQ(handover->reportName, QStringLiteral("人工、材料、机械台班汇总表"));
    grid::GridModel savedTitle, savedData;
    ASSERT_TRUE(grid::GridFile::load(handover->titlePath, savedTitle));
    ASSERT_TRUE(grid::GridFile::load(handover->dataPath, savedData));
    EXPECT_EQ(savedTitle.text(0, 13), QStringLiteral("备注"));
    EXPECT_EQ(savedData.cols(), 14);
    EXPECT_EQ(savedData.rows(), 0) << "no rows of the unit work's own table";

    // Empties the table on show while the table handed over stays as it was: the refusal must
    // follow the former, and it also uses the name of the shown report.
    body.setText(0, 0, QString());
    // Both files come from the successful call above and must go, or templatesWritten() would
    // report them for the refused one.
    QFile::remove(handover->titlePath);
    QFile::remove(handover->dataPath);
    ui::RecordingResponder responder;
    EXPECT_FALSE(prepareOutput(r)) << "the shown table is empty";
    EXPECT_FALSE(templatesWritten());
    EXPECT_EQ(responder.texts(), QStringList{EmptyReportText(r.reportName)});
}

TEST_F(SummaryOutput, TheTestColumnDecidesWhetherTheReportHoldsAnything)
{
    // Text only in the last column and in column 1. A report found empty says so.
    ui::RecordingResponder responder;
    int refused = 0;
    // The remaining texts are at (0, 1) and (1, 2). In three columns "B5" and each "BA" below read
    // column 2 and find "12.50" in row 1, while "B1" reads column 0 and finds nothing.
    body.setText(0, 0, QString());
    body.setText(1, 2, QStringLiteral("12.50"));
    struct Case {
        const char* code;
        int mode, spec;
        bool goes;
    };
    const Case cases[] = {
        {"B5", kBillPricing, 2, true},  {"BA", kBillPricing, 0, true}, {"BA", kBillPricing, 1, true},
        {"B1", kBillPricing, 2, false},
    };
    for (const Case& c : cases) {
        record.PricingMode = c.mode;
        SummaryRequest r = request(QStringLiteral("DW"), QString::fromLatin1(c.code));
        r.billSpec = c.spec;
        EXPECT_EQ(prepareOutput(r).has_value(), c.goes) << c.code << " spec " << c.spec;
        refused += c.goes ? 0 : 1;
    }
    // "BA" of bill mode 2003 looks at the last column, every other "BA" at column 2: with the
    // text moved to column 2 of a wider table, only the 2003 bill-mode test fails.
    body.setCols(4);
    // The last column is now 3 and empty. Bill mode with spec 0 reads it and is refused; the other
    // two read column 2, where "12.50" still stands.
    const Case ba[] = {{"BA", kBillPricing, 0, false}, {"BA", kBillPricing, 2, true}, {"BA", kNormPricing, 0, true}};
    for (const Case& c : ba) {
        record.PricingMode = c.mode;
        SummaryRequest r = request(QStringLiteral("DW"), QString::fromLatin1(c.code));
        r.billSpec = c.spec;
        EXPECT_EQ(prepareOutput(r).has_value(), c.goes) << c.code << " mode " << c.mode << " spec " << c.spec;
        refused += c.goes ? 0 : 1;
    }
    // One message for each refusal and none for a success: here two, from "B1" and from "BA" with
    // spec 0 in the wider grid.
    EXPECT_EQ(responder.texts().size(), refused);
}

TEST_F(SummaryOutput, TheTemplatesReplaceEarlierOnesWhole)
{
    const QString titlePath = single + QStringLiteral("/Title.vsf"), dataPath = single + QStringLiteral("/Data.vsf");
    // Both targets already exist with content that is no grid; the loads below need files written
    // anew, not appended to.
    for (const QString& path : {titlePath, dataPath}) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier template");
    }
    // Row data is stored beside the cell text; it must survive saving and loading as well.
    body.setRowData(1, QStringLiteral("行"));
    const std::optional<Handover> h = prepareOutput(request());
    ASSERT_TRUE(h);
    EXPECT_EQ(h->titlePath, titlePath);
    EXPECT_EQ(h->dataPath, dataPath);
    grid::GridModel t, b;
    ASSERT_TRUE(grid::GridFile::load(titlePath, t));
    ASSERT_TRUE(grid::GridFile::load(dataPath, b));
    EXPECT_EQ(t.text(0, 0), QStringLiteral("序号"));
    EXPECT_EQ(b.rows(), 2);
    EXPECT_EQ(b.text(0, 1), QStringLiteral("土方"));
    EXPECT_EQ(b.rowData(1).toString(), QStringLiteral("行"));
}

TEST_F(SummaryOutput, ATemplateThatCannotBeWrittenIsAnErrorAndNoWindowOpens)
{
    // A folder takes the place of the title file. As it holds a subfolder, it can be neither
    // opened for writing nor removed as an empty folder, so the write has to fail.
    ASSERT_TRUE(QDir().mkpath(single + QStringLiteral("/Title.vsf/blocked")));
    // A failed write surfaces as an exception, unlike a refusal, which returns an empty optional.
    EXPECT_ANY_THROW(prepareOutput(request()));
    EXPECT_EQ(shows, 0);
}

TEST_F(SummaryOutput, TheWindowGetsTheSixValuesInOrderAndIsShownModally)
{
    QWidget editorWindow;
    // The editor window is the parent and deletes the owner, so the test must not. The parent link
    // also leads from the page to the window that carries the Tag.
    FakeOwner* owner = new FakeOwner(&editorWindow);
    owner->index.setRows(1);
    owner->index.setCols(IndexCol::Title + 1);
    owner->index.setText(0, IndexCol::TableCode, QStringLiteral("B1"));
    owner->index.setText(0, IndexCol::Name, QStringLiteral("分部分项工程量清单计价表"));
    owner->index.setText(0, IndexCol::Scope, QStringLiteral("DW"));
    owner->title = title;
    owner->body = body;
    // These differ from the 2 and 3 that request() uses, so the values found in the window must
    // come from the owner's inputs.
    owner->inputs.billSpec = 1;
    owner->inputs.budgetKind = 4;
    recordEditorWindow(editorWindow);

    // Run first, while no template exists yet and the count is zero; after a successful output
    // neither check could tell that the cover was ignored.
    OutToExcelHZ(*owner, QStringLiteral("FM"));
    EXPECT_EQ(shows, 0) << "a cover on show";
    EXPECT_FALSE(templatesWritten());

    OutToExcelHZ(*owner, QStringLiteral("QT"));
    PrjWindows.reset();
    ASSERT_TRUE(window);
    const QString titlePath = single + QStringLiteral("/Title.vsf"), dataPath = single + QStringLiteral("/Data.vsf");
    // The order is part of what is checked; the values follow one by one below, and Initialize
    // must then receive the same six.
    EXPECT_EQ(window->propertyOrder,
              (QStringList{"ReportCode", "ReportName", "TitlePath", "DataPath", "BillSpec", "BudgetKind"}));
    EXPECT_EQ(window->property("ReportCode").toString(), QStringLiteral("B1"));
    EXPECT_EQ(window->property("ReportName").toString(), QStringLiteral("分部分项工程量清单计价表"));
    EXPECT_EQ(window->property("TitlePath").toString(), titlePath);
    EXPECT_EQ(window->property("DataPath").toString(), dataPath);
    EXPECT_EQ(window->property("BillSpec").toInt(), 1);
    EXPECT_EQ(window->property("BudgetKind").toInt(), 4);
    EXPECT_EQ(window->initialized, (QStringList{"B1", "分部分项工程量清单计价表", titlePath, dataPath, "1", "4"}));
    EXPECT_TRUE(window->shownModally);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(QFileInfo::exists(titlePath));
    EXPECT_TRUE(QFileInfo::exists(dataPath));
}

// The tool over a reports page whose index holds a row standing for the shown report: the window
// is handed that row's table, laid out from the report list of the page's edition.
TEST_F(SummaryOutput, TheToolHandsTheTableOfTheRowThatStandsForTheShownReport)
{
    const QString programFolder = qEnvironmentVariable("MOFAN_REFDATA_DIR");
    // The table layout is read from the report list for spec 2, the billSpec set below. Where that
    // file is not available the test is skipped rather than failed.
    if (!QFileInfo::exists(reportListPath(programFolder, 2)))
        GTEST_SKIP() << "reference data not built";
    QWidget editorWindow;
    FakeOwner* owner = new FakeOwner(&editorWindow);
    owner->index.setRows(2);
    owner->index.setCols(IndexCol::HeaderLevels + 1);
    const auto row = [&](int r, const QString& code, const QString& of, const QString& first, const QString& count) {
        owner->index.setText(r, IndexCol::TableCode, code);
        owner->index.setText(r, IndexCol::SummaryOf, of);
        owner->index.setText(r, IndexCol::Name, QStringLiteral("人工、材料、机械台班汇总表"));
        owner->index.setText(r, IndexCol::Scope, QStringLiteral("DW"));
        owner->index.setText(r, IndexCol::Title, QStringLiteral("人工、材料、机械台班汇总表"));
        owner->index.setText(r, IndexCol::FirstDefinition, first);
        owner->index.setText(r, IndexCol::DefinitionCount, count);
        owner->index.setText(r, IndexCol::HeaderLevels, QStringLiteral("1"));
    };
    // Row 0 is the shown report C1. Row 1 names C1 in its SummaryOf column, so C11 is handed over
    // in its place; its 14 definitions starting at 710 become 14 columns, the last of them, index
    // 13, headed 备注.
    row(0, QStringLiteral("C1"), QString(), QStringLiteral("265"), QStringLiteral("8"));
    row(1, QStringLiteral("C11"), QStringLiteral("C1"), QStringLiteral("710"), QStringLiteral("14"));
    owner->title = title;
    owner->body = body;
    owner->inputs.programFolder = programFolder;
    owner->inputs.billSpec = 2;
    recordEditorWindow(editorWindow);

    OutToExcelHZ(*owner, QStringLiteral("QT"));
    PrjWindows.reset();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->property("ReportCode").toString(), QStringLiteral("C11"));
    grid::GridModel data, head;
    ASSERT_TRUE(grid::GridFile::load(single + QStringLiteral("/Data.vsf"), data));
    ASSERT_TRUE(grid::GridFile::load(single + QStringLiteral("/Title.vsf"), head));
    EXPECT_EQ(data.cols(), 14);
    EXPECT_EQ(head.text(0, 13), QStringLiteral("备注"));
}

TEST_F(SummaryOutput, TheToolIsLiveOnlyWhileTheWindowIsRegistered)
{
    // A copy of the hooks, put back at the end so that later tests do not find the installed ones.
    OutputHooks saved = outputHooks();
    installSummaryOutput();
    ASSERT_TRUE(outputHooks().exportSummary);
    ASSERT_TRUE(outputHooks().summaryAvailable);
    EXPECT_TRUE(outputHooks().summaryAvailable());
    // The hooks stay installed while the window is no longer registered: availability is worked
    // out at each call, not fixed at installation.
    editor::setEnvironment({});
    EXPECT_FALSE(outputHooks().summaryAvailable());
    outputHooks() = saved;
}

}  // namespace

#include "SummaryOutputTest.moc"

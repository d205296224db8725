/*
 * Runs the summary collection over a small project, from keys, cell numbers and the check of an
 * existing database to whole builds, change detection and refreshes. SummaryRun sets up an index
 * of two single works with two unit works each; the tests then alter pages, index rows or hooks
 * and look at the tables, the message boxes and the IsChange marks. With that index the org IDs
 * are 1 for the project, 2 and 5 for the single works and 3, 4, 6 and 7 for the unit works, and
 * collected rows point to these numbers. DetectChanges and the refreshes work on a database that
 * is already open, so a build or open() comes first.
 */
#include "SummaryFixture.h"

#include "common/LimitedChild.h"
#include "common/PackedUnitWork.h"
#include "storage/StorageFolders.h"

#include "editor/sheets/BakPro.h"
#include "summary/data/BillItems.h"

#include <stdexcept>

using namespace summarytest;
namespace C = SheetColumns;

namespace {

TEST(SummaryKeys, RelativeKeyOfTheProjectAndOfRowsBelowIt)
{
    // The literals are escaped, so four backslashes are two in the key. The project is those two
    // alone; a row below it adds its path from the project folder, with backslashes and with the
    // file extension kept.
    const struct {
        const char16_t* path;
        const char16_t* expected;
    } cases[] = {
        {u"/p/办公楼", u"\\\\"},
        {u"/P/办公楼", u"\\\\"},  // the project folder in other letter case
        {u"/p/办公楼/主楼", u"\\\\主楼"},
        {u"/p/办公楼/主楼/土建.ZQWJ", u"\\\\主楼\\土建.ZQWJ"},
        {u"/p/办公楼/附属.ZQWJ", u"\\\\附属.ZQWJ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(summary::RelativeKey(QString::fromUtf16(c.path), QStringLiteral("/p/办公楼")), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.path).toStdString();
    }
    // The way back: the project folder is put in front again and the separators become forward
    // slashes.
    EXPECT_EQ(summary::pathOfKey(QStringLiteral("\\\\主楼\\土建.ZQWJ"), QStringLiteral("/p/办公楼")),
              QStringLiteral("/p/办公楼/主楼/土建.ZQWJ"));
}

TEST(SummaryKeys, CellNumbersAreLeadingNumbersAndNeverInfiniteOrNaN)
{
    // Reading stops at the first character that does not fit: 15% gives 15, and 1,234.5 gives 1
    // because the comma ends the number. A value too large for a double gives 0, not infinity, so
    // it cannot spoil a sum.
    const struct {
        const char* text;
        double expected;
    } cases[] = {{"12.5", 12.5}, {"  -3.25元", -3.25}, {"abc", 0}, {"", 0}, {"1e999", 0}, {"-1e400", 0},
                 {"nan", 0}, {"inf", 0}, {"15%", 15}, {"1,234.5", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(summary::cellNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(SummaryKeys, SpecialtyOfBillCodes)
{
    // Codes that start with digits count from their first two, less one: 01 gives 0 and 04 gives
    // 3, and 补03001 goes by the 03 after its first character. Lettered codes go by the letter's
    // place in the alphabet in the same way, C giving 2 and E giving 4. X, Z, a lone B and an
    // empty code all end at 0.
    const struct {
        const char16_t* code;
        int expected;
    } cases[] = {{u"010101001001", 0}, {u"040203001002", 3}, {u"01B001", 0}, {u"AB001", 0}, {u"CB001", 2},
                 {u"EB001", 4}, {u"XB001", 0}, {u"补03001", 2}, {u"", 0}, {u"ZZ123", 0}, {u"B", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(summary::billCodeSpecialty(QString::fromUtf16(c.code)), c.expected) << QString::fromUtf16(c.code).toStdString();
}

class SummaryDbCheck : public SummaryFixture {};

TEST_F(SummaryDbCheck, MustBeBuiltUnlessAWholeVersionTwoOneDatabase)
{
    // Starts as true so that the check has to clear it itself.
    bool exists = true;
    EXPECT_TRUE(summary::CheckSummaryDb(project, &exists));
    EXPECT_FALSE(exists);

    const QString path = summary::summaryDbPath(project);
    // The version is compared as text: 2.10 equals 2.1 as a number but still asks for a build. So
    // does CJ, the mark of the price collection, which is kept under the same path.
    const struct {
        const char* name;
        const char* script;  // empty: a file that is no database
        bool mustBuild;
    } cases[] = {
        {"version 2.1", "CREATE TABLE Version (Ver TEXT); INSERT INTO Version VALUES ('2.1');", false},
        {"price collection", "CREATE TABLE Version (Ver TEXT); INSERT INTO Version VALUES ('CJ');", true},
        {"other letters", "CREATE TABLE Version (Ver TEXT); INSERT INTO Version VALUES ('2.10');", true},
        {"no row", "CREATE TABLE Version (Ver TEXT);", true},
        {"no table", "CREATE TABLE h_ProjectOrg (ID INTEGER);", true},
        {"not a database", "", true},
    };
    for (const auto& c : cases) {
        QFile::remove(path);
        if (*c.script) {
            // The connection ends with this block, so the check meets a closed and complete file.
            db::Connection conn;
            conn.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
            conn.executeScript(QString::fromLatin1(c.script));
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("this is no database at all, just text of some length to be sure");
        }
        EXPECT_EQ(summary::CheckSummaryDb(project, &exists), c.mustBuild) << c.name;
        // An unusable file still counts as existing, which lets the caller tell it from no file at
        // all.
        EXPECT_TRUE(exists) << c.name;
        // The check lets the file go again: it can be replaced at once.
        EXPECT_TRUE(QFile::remove(path)) << c.name;
    }
}

// Two single works of two unit works each, as in the index.
class SummaryRun : public SummaryFixture {
public:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        if (IsSkipped())
            return;
        // Rows are added in index order, and that order fixes the IDs the tests compare with.
        addRow(1, QStringLiteral("办公楼"), QString(), 0);
        s1 = addRow(2, QStringLiteral("主楼"), project, 1);
        u1 = addRow(3, QStringLiteral("土建"), s1, 2, QStringLiteral("建筑"));
        u2 = addRow(3, QStringLiteral("装饰"), s1, 2, QStringLiteral("装饰"));
        s2 = addRow(2, QStringLiteral("附楼"), project, 1);
        u3 = addRow(3, QStringLiteral("安装"), s2, 2, QStringLiteral("安装"));
        u4 = addRow(3, QStringLiteral("市政"), s2, 2, QStringLiteral("市政"));
        // One bill item with one norm below it and no other page: a full build therefore leaves
        // four rows in h_ProjectQD, one for each unit work.
        for (const QString& u : {u1, u2, u3, u4})
            setPage(u, UnitWorkFiles::FB, sheetPage({billRow(u"010101001001", u"挖土方"), normRow(u"1-2-3", u"人工挖土")}));
    }

    // The collection comes back with its database open. A test that builds a second time closes it
    // first, because the build replaces that file.
    std::unique_ptr<summary::SummaryCollection> build(const QString& calling)
    {
        auto run = std::make_unique<summary::SummaryCollection>(source(calling));
        EXPECT_EQ(run->InitSummaryDb(), summary::BuildResult::Built);
        return run;
    }

    QString s1, s2, u1, u2, u3, u4;
};

// A fee sheet page (FY's columns) whose last row is the unit work's total.
grid::GridModel feeSheet(const QString& lastAmount)
{
    // The first row's 100.50 differs from the totals the tests pass in, so a total taken from the
    // wrong row would show.
    grid::GridModel g = sheetPage({{{FeeColumns::Number, u"1"}, {FeeColumns::Name, u"分部分项工程费"}, {FeeColumns::Amount, u"100.50"}},
                                   {{FeeColumns::Number, u"2"}, {FeeColumns::Name, u"工程造价"}}},
                                  FeeColumns::ColName + 1);
    g.setText(2, FeeColumns::Amount, lastAmount);
    return g;
}

// A unit work's total is the last row of its collected fee sheet, a folder's the sum of its unit
// works' (the index's cost columns may be older); the rest of each row as the index gives it.
TEST_F(SummaryRun, WritesOneOrgRowPerIndexRowInIndexOrder)
{
    setPage(u1, UnitWorkFiles::FY, feeSheet(QStringLiteral("100")));
    setPage(u2, UnitWorkFiles::FY, feeSheet(QStringLiteral("200")));
    setPage(u3, UnitWorkFiles::FY, feeSheet(QStringLiteral("300")));
    setPage(u4, UnitWorkFiles::FY, feeSheet(QStringLiteral("400.5")));
    // Any unit work can be the calling one: the whole project is collected, not just 装饰.
    auto run = build(u2);
    ASSERT_TRUE(run->isOpen());
    // Sum_ZJ adds up from below: 100 + 200 = 300 for 主楼, 300 + 400.5 = 700.5 for 附楼 and 1000.5 for
    // the project. TreeID holds the parent's ID, and -1 for the project.
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT ID, TreeID, bStatus, OppPath, Title, Kind, pbID, CorpCode,"
                                                       " dAreas, Sum_ZJ, BZSM_zb, IsChange FROM h_ProjectOrg ORDER BY ID")),
              (QStringList{QStringLiteral("1|-1|0|\\\\|办公楼|2|-1|-1|1200.5|1000.5| |0"),
                           QStringLiteral("2|1|1|\\\\主楼|主楼|2|-1|-1|0|300| |0"),
                           QStringLiteral("3|2|2|\\\\主楼\\土建.ZQWJ|土建|2|-1|-1|1200.5|100| |0"),
                           QStringLiteral("4|2|2|\\\\主楼\\装饰.ZQWJ|装饰|2|-1|-1|1200.5|200| |0"),
                           QStringLiteral("5|1|1|\\\\附楼|附楼|2|-1|-1|0|700.5| |0"),
                           QStringLiteral("6|5|2|\\\\附楼\\安装.ZQWJ|安装|2|-1|-1|1200.5|300| |0"),
                           QStringLiteral("7|5|2|\\\\附楼\\市政.ZQWJ|市政|2|-1|-1|1200.5|400.5| |0")}));
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT Ver FROM Version")), QStringList{QStringLiteral("2.1")});
    // SQLite stores no SQL text for the indexes it makes by itself for keys and unique columns, so
    // the condition counts only those made by a CREATE INDEX.
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND sql IS NOT NULL")),
              QStringList{QStringLiteral("18")}) << "the keys' indexes are made again after the collection";
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT TreeID, COUNT(*) FROM h_ProjectQD GROUP BY TreeID")),
              (QStringList{QStringLiteral("3|1"), QStringLiteral("4|1"), QStringLiteral("6|1"), QStringLiteral("7|1")}));
    // The build leaves no work file with this ending next to the finished database.
    EXPECT_FALSE(QFileInfo::exists(summary::summaryDbPath(project) + QStringLiteral(".new")));
    EXPECT_FALSE(summary::CheckSummaryDb(project));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(steps.first(), QStringLiteral("0/6 正在搜集所用信息，请稍等"));
    EXPECT_GT(hidden, 0);
}

TEST_F(SummaryRun, AUnitWorkDirectlyInTheProjectHangsOnNoSingleWorks)
{
    // A unit work before the single works: TreeID 0.
    index.setRows(2);
    // The index is down to its heading and the project's row, so the rows added now get the IDs 2,
    // 3 and 4, and 土建 hangs on 3.
    u1 = addRow(3, QStringLiteral("总图"), project, 1);
    s1 = addRow(2, QStringLiteral("主楼"), project, 1);
    u2 = addRow(3, QStringLiteral("土建"), s1, 2);
    setPage(u1, UnitWorkFiles::FB, sheetPage({billRow(u"010101001001", u"挖土方")}));
    setPage(u2, UnitWorkFiles::FB, sheetPage({billRow(u"010101001001", u"挖土方")}));
    auto run = build(u1);
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT ID, TreeID, bStatus FROM h_ProjectOrg ORDER BY ID")),
              (QStringList{QStringLiteral("1|-1|0"), QStringLiteral("2|0|2"), QStringLiteral("3|1|1"), QStringLiteral("4|3|2")}));
}

TEST_F(SummaryRun, ADamagedUnitWorkKeepsItsRowAndTheLaterRowsTheirPositions)
{
    // With its pages gone the unit work can no longer be unpacked.
    QDir(pagesOf(u2)).removeRecursively();
    auto run = build(u1);
    EXPECT_EQ(boxes.texts(), QStringList{summary::kDamagedWork + QLatin1Char('\n') + QDir::toNativeSeparators(u2)});
    EXPECT_EQ(boxes.requests().first().caption, summary::kSummaryCaption);
    // The damaged work keeps ID 4. Were its row dropped, the IDs after it would move up and no
    // longer match the index positions.
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT ID, Title FROM h_ProjectOrg WHERE ID>=4 ORDER BY ID")),
              (QStringList{QStringLiteral("4|装饰"), QStringLiteral("5|附楼"), QStringLiteral("6|安装"), QStringLiteral("7|市政")}));
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT COUNT(*) FROM h_ProjectQD WHERE TreeID=4")), QStringList{QStringLiteral("0")});
    // The answers used in these tests are 0 for nothing to do, 1 for a changed structure and 2 for
    // works that must be collected again.
    EXPECT_EQ(run->DetectChanges({}), 0) << "a damaged work is no change of structure";
}

TEST_F(SummaryRun, AFailingPageIsToldOnceAtTheEndAndItsWorkStaysMarked)
{
    // These works unpack well and only their FB page cannot be read, which is a failure of the
    // page and not a damaged work.
    setRawPage(u2, UnitWorkFiles::FB, "not a grid file");
    setRawPage(u3, UnitWorkFiles::FB, "neither is this");
    auto run = build(u1);
    // Two failures, one box: they are gathered during the run and listed together.
    ASSERT_EQ(boxes.texts().size(), 1);
    const QString text = boxes.lastText();
    EXPECT_TRUE(text.startsWith(summary::kPagesFailed));
    EXPECT_TRUE(text.contains(QStringLiteral("装饰  FB: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("安装  FB: ")));
    // The marks are what a later refresh goes by, so 装饰 and 安装 get another try. The two rows
    // counted next belong to 土建 and 市政.
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT ID FROM h_ProjectOrg WHERE IsChange<>0 ORDER BY ID")),
              (QStringList{QStringLiteral("4"), QStringLiteral("6")}));
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT COUNT(*) FROM h_ProjectQD")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(run->DetectChanges({}), 2);
}

// A unit work an older version saved without its resource analysis has no materials to collect:
// they are refused by name at the end of the run (工料分析, and what to do), none is collected and
// the work stays marked until it is saved; its other pages are collected. A unit work whose sheets
// hold nothing the analysis lists needs none, and a materials page that lists materials is read.
TEST_F(SummaryRun, AUnitWorkSavedWithoutItsAnalysisIsRefusedByNameForItsMaterials)
{
    namespace M = CJGridColumns;
    // The same filled page serves 土建, 装饰 and 安装; the last one gets an empty page in its place
    // below.
    const grid::GridModel materials = sheetPage({{{M::Code, u"R00001"}, {M::Name, u"综合工日"}, {M::MaterialId, u"101"}}}, 30);
    for (const QString& u : {u1, u2, u3})
        setPage(u, UnitWorkFiles::CJ, materials);
    withoutAnalysis(u2);
    // 安装 has a norm in its FB page but no line in its materials page, and this pairing is what
    // gets refused.
    setPage(u3, UnitWorkFiles::CJ, sheetPage({}, 30));
    withoutAnalysis(u3);
    // A bill item without a norm gives the analysis nothing to list, so 市政 is passed over in
    // silence.
    setPage(u4, UnitWorkFiles::FB, sheetPage({billRow(u"010101001001", u"挖土方")}));
    withoutAnalysis(u4);
    auto run = build(u1);
    ASSERT_EQ(boxes.texts().size(), 1);
    const QString text = boxes.lastText();
    EXPECT_TRUE(text.contains(QStringLiteral("单位工程“附楼/安装”没有工料分析"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("请打开并保存该单位工程"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("主楼/装饰"))) << "its materials page lists them";
    EXPECT_FALSE(text.contains(QStringLiteral("市政"))) << "nothing to list";
    // 装饰, ID 4, is collected although its analysis is missing: the lines on its materials page are
    // enough.
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT TreeID FROM h_Project_CLB ORDER BY TreeID")),
              (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT ID FROM h_ProjectOrg WHERE IsChange<>0 ORDER BY ID")),
              QStringList{QStringLiteral("6")});
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT COUNT(*) FROM h_ProjectQD WHERE TreeID=6")),
              QStringList{QStringLiteral("1")}) << "its bill items are collected";
}

TEST_F(SummaryRun, AnInterruptedRunLeavesThePreviousDatabase)
{
    auto run = build(u1);
    // The remark marks this file, so that a database built anew could be told from it afterwards.
    run->connection().execute(QStringLiteral("UPDATE h_ProjectOrg SET Remark='old' WHERE ID=1"));
    run->close();
    // The run breaks off at its third unit work.
    progressHook = [](int value) {
        // An exception from the progress report breaks the run off in the middle, after two unit
        // works have been through.
        if (value == 4)
            throw std::runtime_error("磁盘已满");
    };
    summary::SummaryCollection again(source(u1));
    EXPECT_EQ(again.InitSummaryDb(), summary::BuildResult::Failed);
    EXPECT_EQ(boxes.lastText(), summary::kBuildFailed + QStringLiteral("\n磁盘已满"));
    EXPECT_FALSE(QFileInfo::exists(summary::summaryDbPath(project) + QStringLiteral(".new")));
    ASSERT_TRUE(again.isOpen()) << "the previous database is open again";
    EXPECT_EQ(rowsOf(again.connection(), QStringLiteral("SELECT Remark FROM h_ProjectOrg WHERE ID=1")), QStringList{QStringLiteral("old")});
    // All four bill rows are still there, so the broken run took nothing out of the old file
    // either.
    EXPECT_EQ(rowsOf(again.connection(), QStringLiteral("SELECT COUNT(*) FROM h_ProjectQD")), QStringList{QStringLiteral("4")});
}

QByteArray bytesOf(const QString& path)
{
    // A file that cannot be opened gives an empty array. Callers must check that the first reading
    // is not empty, or two failed readings would compare as equal.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A unit work whose sound file cannot be written out (no room, a size limit) is no damaged work:
// the build fails with the cause, the previous database stays byte for byte, and no work is called
// damaged. A refresh of that work says the same.
TEST_F(SummaryRun, ASoundWorkThatCannotBeWrittenOutFailsTheBuildAndKeepsThePreviousDatabase)
{
    // The returned pointer lives only to the end of this statement, so nothing holds the database
    // when its bytes are read.
    build(u1)->close();
    const QByteArray before = bytesOf(summary::summaryDbPath(project));
    ASSERT_FALSE(before.isEmpty());
    const QString cause = QStringLiteral("无法写入“/x/MVemp/安装/FB”：No space left on device");
    unpackHook = [&](const QString& file, const QString&) -> std::optional<UnitWorkFile::Result> {
        // Only 安装 fails. For the other files the empty optional leaves the unpacking to the
        // fixture.
        if (file == u3)
            return UnitWorkFile::Result{UnitWorkFile::Status::Failed, cause};
        return std::nullopt;
    };
    boxes.clear();
    summary::SummaryCollection again(source(u1));
    EXPECT_EQ(again.InitSummaryDb(), summary::BuildResult::Failed);
    // One box with the cause word for word: a second one calling the work damaged would break this
    // comparison.
    EXPECT_EQ(boxes.texts(), QStringList{summary::kBuildFailed + QLatin1Char('\n') + cause});
    EXPECT_EQ(bytesOf(summary::summaryDbPath(project)), before);
    EXPECT_FALSE(QFileInfo::exists(summary::summaryDbPath(project) + QStringLiteral(".new")));
    ASSERT_TRUE(again.isOpen());

    boxes.clear();
    // Marked by hand so that the refresh has this work to collect; the hook is still set and makes
    // it fail again.
    again.connection().execute(QStringLiteral("UPDATE h_ProjectOrg SET IsChange=1 WHERE Title='安装'"));
    EXPECT_FALSE(again.UpdateChangedWorks());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(cause)) << boxes.lastText().toStdString();
    EXPECT_FALSE(boxes.lastText().contains(summary::kDamagedWork));
    // The mark outlives the failed refresh, so the work is not taken for up to date.
    EXPECT_EQ(rowsOf(again.connection(), QStringLiteral("SELECT IsChange FROM h_ProjectOrg WHERE Title='安装'")), QStringList{QStringLiteral("1")});
}

// The same through the real unpacking of real unit-work files, with a file-size limit in a child
// process: a work too large to write out under the limit fails the build, the old database stays.
TEST_F(SummaryRun, AFileSizeLimitDuringTheUnpackingKeepsThePreviousDatabaseByteForByte)
{
    storage::setProgramFolder(dir.path());
    struct Restore {
        // Runs on each way out of the test, also when an ASSERT returns early, so later tests do
        // not inherit this program folder.
        ~Restore() { storage::setProgramFolder(QString()); }
    } restore;
    const auto pack = [&](const QString& file, int padding) {
        grid::GridModel page = sheetPage({billRow(u"010101001001", u"挖土方"), normRow(u"1-2-3", u"人工挖土")});
        // The padding makes one name as long as asked, and with it the unpacked page.
        if (padding > 0)
            page.setText(1, SheetColumns::Name, QString(padding, QChar(u'x')));
        testfiles::packUnitWork(dir.filePath(QStringLiteral("packing")), file, {{UnitWorkFiles::FB, page}});
        // Removed after each packing, so that no page of one unit work is left over for the next.
        QDir(dir.filePath(QStringLiteral("packing"))).removeRecursively();
    };
    for (const QString& u : {u1, u2, u3, u4})
        pack(u, 0);
    // From here on the real unpacking reads the packed files instead of the fixture's page
    // folders.
    unpackHook = [](const QString& file, const QString& target) -> std::optional<UnitWorkFile::Result> {
        return modMDI::UnpackPrjFile(file, target);
    };
    build(u1)->close();
    const QString database = summary::summaryDbPath(project);
    const QByteArray before = bytesOf(database);
    ASSERT_FALSE(before.isEmpty());
    // The third work grows past what the limit lets one file be.
    pack(u3, 600 * 1024);

    boxes.clear();
    // The limit is set in a child process so that it does not bind the test program. It lets a
    // file grow 256 KiB beyond the old database, while the name in the page of 安装 alone has
    // 614,400 characters.
    const testchild::Outcome o = testchild::run({60, 0, qint64(QFileInfo(database).size()) + 256 * 1024}, [&] {
        summary::SummaryCollection again(source(u1));
        // The child answers by its exit code: 0 as expected, 2 when the build did not fail, 3 when
        // a work was called damaged, 4 when the message or its cause is another. The parent prints
        // the code.
        const summary::BuildResult r = again.InitSummaryDb();
        if (r != summary::BuildResult::Failed)
            return 2;
        for (const QString& text : boxes.texts())
            if (text.contains(summary::kDamagedWork))
                return 3;
        return boxes.lastText().startsWith(summary::kBuildFailed) && boxes.lastText().contains(QStringLiteral("File too large")) ? 0 : 4;
    });
    EXPECT_TRUE(o.ok()) << "exit " << o.code << " signal " << o.signal << (o.timedOut ? " timed out" : "");
    EXPECT_EQ(bytesOf(database), before);
}

TEST_F(SummaryRun, AMissingTemplateIsNamedAndNothingIsDeleted)
{
    auto run = build(u1);
    run->close();
    const QString tpl = summary::summaryTemplatePath();
    // The template is taken away only after a first build, so there is an old database that could
    // be lost.
    ASSERT_TRUE(QFile::remove(tpl));
    boxes.clear();
    summary::SummaryCollection again(source(u1));
    EXPECT_EQ(again.InitSummaryDb(), summary::BuildResult::MissingTemplate);
    EXPECT_EQ(boxes.texts(), QStringList{summary::kMissingTemplate + QLatin1Char('\n') + QDir::toNativeSeparators(tpl)});
    EXPECT_FALSE(summary::CheckSummaryDb(project)) << "the old database is still there, whole";
}

TEST_F(SummaryRun, StructureChangesAreFoundByKeys)
{
    // Each change touches the index alone; the database still has the old rows. Index row 0 is the
    // heading, so row 6 is 安装 and row 3 is 土建.
    const struct {
        const char* name;
        std::function<void(SummaryRun&)> change;
    } cases[] = {
        {"renamed", [](SummaryRun& t) { t.index.setText(6, summary::IndexCol::Path, t.s2 + QStringLiteral("/水电.ZQWJ")); }},
        {"added", [](SummaryRun& t) { t.addRow(3, QStringLiteral("园林"), t.s2, 2); }},
        {"removed at the end", [](SummaryRun& t) { t.index.setRows(t.index.rows() - 1); }},
        {"removed in the middle", [](SummaryRun& t) { t.index.removeRows(3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept to undo the change at the end of the round, so that each case starts from the full
        // index.
        const grid::GridModel before = index;
        {
            // The inner block drops the collection, which lets go of the database before it is
            // opened again.
            auto run = build(u1);
        }
        c.change(*this);
        // Called from 装饰 because 土建 is the row that the last case removes, and the calling work
        // must still be found in the index.
        summary::SummaryCollection again(source(u2));
        ASSERT_TRUE(again.open());
        EXPECT_EQ(again.DetectChanges({}), 1);
        index = before;
    }
}

TEST_F(SummaryRun, EditorsSavingDuringTheCheckMarkTheirWorks)
{
    auto run = build(u1);
    // Two open editors, each saving with changes: their saves mark the rows through a
    // connection of their own while the check runs.
    QStringList saved;
    // The check calls this for each unit work, and the mark is written through a second
    // connection. The check must hold no lock on the database during the call, or SQLite would
    // refuse that write.
    const auto save = [&](const QString& file) {
        saved << QFileInfo(file).completeBaseName();
        if (file == u1 || file == u3)
            editor::SetProjectChange(summary::summaryDbPath(project), file, project);
    };
    QStringList keys;
    EXPECT_EQ(run->DetectChanges(save, &keys), 2);
    // All four are asked to save in index order, but only the two that marked their rows come back
    // as keys.
    EXPECT_EQ(saved, (QStringList{QStringLiteral("土建"), QStringLiteral("装饰"), QStringLiteral("安装"), QStringLiteral("市政")}));
    EXPECT_EQ(keys, (QStringList{QStringLiteral("\\\\主楼\\土建.ZQWJ"), QStringLiteral("\\\\附楼\\安装.ZQWJ")}));
}

TEST_F(SummaryRun, ARefreshLeavesExactlyOneCopyOfEveryRowAndClearsTheMark)
{
    auto run = build(u1);
    db::Connection& conn = run->connection();
    // Taken before the edit, to show later that the other works kept their rows.
    QStringList before = rowsOf(conn, QStringLiteral("SELECT TreeID, Code, Title FROM h_ProjectQD ORDER BY TreeID"));
    // The work is edited: a second bill item; and marked by its save.
    setPage(u3, UnitWorkFiles::FB,
            sheetPage({billRow(u"010101001001", u"挖土方"), normRow(u"1-2-3", u"人工挖土"), billRow(u"010101002001", u"回填")}));
    editor::SetProjectChange(summary::summaryDbPath(project), u3, project);
    // Leftovers of every table that the refresh clears for the work.
    for (const char* table : {"h_ProjectCharge", "h_ProjectCharge08", "h_ProjectQT", "h_ProjectQT6", "h_ProjectCSHZ"})
        conn.execute(QStringLiteral("INSERT INTO %1 (dtTreeID) VALUES (6)").arg(QLatin1String(table)));
    // These tables name the unit work in TreeID, the ones above in dtTreeID.
    for (const char* table : {"h_Project_CLB", "h_Project_CLBTZ", "h_Project_XXJ"})
        conn.execute(QStringLiteral("INSERT INTO %1 (TreeID) VALUES (6)").arg(QLatin1String(table)));
    conn.execute(QStringLiteral("INSERT INTO h_ProjectCS (dtTreeID) VALUES (6)"));
    // A row here hangs on the ID of its h_ProjectCS row, not on the unit work, so the ID of the
    // insert just before is needed. The refresh has to find it by way of that parent.
    conn.execute(QStringLiteral("INSERT INTO h_ProjectCSDE (TreeID) VALUES (?)"), {qlonglong(conn.lastInsertId())});

    QStringList refreshed;
    EXPECT_TRUE(run->UpdateChangedWorks(&refreshed));
    EXPECT_EQ(refreshed, QStringList{QStringLiteral("\\\\附楼\\安装.ZQWJ")});
    // Both items are there once and numbered from 1 again; rows left from the first collection
    // would show up as a second 挖土方.
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT Title, CorpCode FROM h_ProjectQD WHERE TreeID=6 ORDER BY ID")),
              (QStringList{QStringLiteral("挖土方|1"), QStringLiteral("回填|2")}));
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM h_ProjectQDDE d JOIN h_ProjectQD q ON d.TreeID=q.ID WHERE q.TreeID=6")),
              QStringList{QStringLiteral("1")});
    for (const char* table : {"h_ProjectCharge", "h_ProjectCharge08", "h_ProjectQT", "h_ProjectQT6", "h_ProjectCSHZ", "h_ProjectCS"})
        EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE dtTreeID=6").arg(QLatin1String(table))),
                  QStringList{QStringLiteral("0")}) << table;
    // No unit work here has pages for these tables, so they must be empty as a whole. Counting
    // without a join also finds norm rows whose parent is gone.
    for (const char* table : {"h_Project_CLB", "h_Project_CLBTZ", "h_Project_XXJ", "h_ProjectCSDE"})
        EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), QStringList{QStringLiteral("0")}) << table;
    // The other works are untouched; the mark is cleared.
    QStringList after = rowsOf(conn, QStringLiteral("SELECT TreeID, Code, Title FROM h_ProjectQD WHERE TreeID<>6 ORDER BY TreeID"));
    // The later query leaves unit work 6 out, so its one row has to go from the earlier list as
    // well.
    before.removeAll(QStringLiteral("6|010101001001|挖土方"));
    EXPECT_EQ(after, before);
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM h_ProjectOrg WHERE IsChange<>0")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(run->DetectChanges({}), 0);
}

// A unit work saved by a road that marks nothing: its file changed, no IsChange set. The summary
// finds it by the file, collects it again, and then holds in every table what a fresh build of
// the same files holds; a second look finds nothing more.
TEST_F(SummaryRun, AWorkChangedWithoutAMarkIsFoundByItsFileAndCollectedAgain)
{
    for (const QString& u : {u1, u2, u3, u4})
        setPage(u, UnitWorkFiles::FY, feeSheet(QStringLiteral("1000.00")));
    auto run = build(u1);
    db::Connection& conn = run->connection();
    // Right after a build nothing counts as changed, so the build itself stamps each file.
    EXPECT_EQ(run->DetectChanges({}), 0);

    // 安装 saved anew: a second bill item, a new total, a file of other bytes.
    setPage(u3, UnitWorkFiles::FB,
            sheetPage({billRow(u"010101001001", u"挖土方"), normRow(u"1-2-3", u"人工挖土"), billRow(u"010101002001", u"回填")}));
    setPage(u3, UnitWorkFiles::FY, feeSheet(QStringLiteral("1234.56")));
    {
        // The fixture keeps the pages apart from the unit work's file, so the file needs new bytes
        // of its own for the change to be noticed.
        QFile file(u3);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("saved again");
    }
    QStringList keys;
    // The same answer as for a marked work, though no mark was set.
    EXPECT_EQ(run->DetectChanges({}, &keys), 2);
    EXPECT_EQ(keys, QStringList{QStringLiteral("\\\\附楼\\安装.ZQWJ")});
    QStringList refreshed;
    EXPECT_TRUE(run->UpdateChangedWorks(&refreshed));
    EXPECT_EQ(refreshed, keys);
    EXPECT_EQ(run->DetectChanges({}), 0) << "collected: the file is as stamped";

    // Every table as a fresh build of the same files has it.
    const QStringList queries = {
        QStringLiteral("SELECT ID, TreeID, bStatus, Title, Sum_ZJ, IsChange FROM h_ProjectOrg ORDER BY ID"),
        QStringLiteral("SELECT TreeID, Code, Title, gclNumber FROM h_ProjectQD ORDER BY TreeID, Code"),
        QStringLiteral("SELECT q.TreeID, d.Code, d.Name FROM h_ProjectQDDE d JOIN h_ProjectQD q ON d.TreeID=q.ID ORDER BY q.TreeID, d.Code"),
        QStringLiteral("SELECT dtTreeID, Title, Result FROM h_ProjectCharge ORDER BY dtTreeID, Code"),
    };
    // Read before the second build, which puts a new database in the place of this one.
    QStringList refreshedRows;
    // Apart from the org rows the queries select no IDs and sort by content, because rows
    // collected again may be numbered differently from those of a fresh build. The norms are
    // therefore joined to their bill item to show the unit work.
    for (const QString& q : queries)
        refreshedRows << rowsOf(conn, q);
    run->close();
    auto fresh = build(u1);
    QStringList freshRows;
    for (const QString& q : queries)
        freshRows << rowsOf(fresh->connection(), q);
    EXPECT_EQ(refreshedRows, freshRows);
    // 安装 has 1234.56; with 1000 from 市政 附楼 comes to 2234.56, and with 2000 from 主楼 the project
    // comes to 4234.56.
    EXPECT_EQ(rowsOf(fresh->connection(), QStringLiteral("SELECT Sum_ZJ FROM h_ProjectOrg WHERE ID IN (1, 5, 6) ORDER BY ID")),
              (QStringList{QStringLiteral("4234.56"), QStringLiteral("2234.56"), QStringLiteral("1234.56")}))
        << "the fee sheet's last row, and the folders' sums of their unit works";
}

// A database built before the stamps were kept (no stamp table): every unit work is looked at
// once more.
TEST_F(SummaryRun, WithoutStampsEveryWorkIsCollectedAgainOnce)
{
    auto run = build(u1);
    // The rest of the database stays whole, so only the missing stamps can cause the answer 2.
    run->connection().execute(QStringLiteral("DROP TABLE h_ProjectFileStamp"));
    EXPECT_EQ(run->DetectChanges({}), 2);
    EXPECT_TRUE(run->UpdateChangedWorks());
    // The refresh wrote the stamps again, although their table had been dropped, so the works are
    // not collected a third time.
    EXPECT_EQ(run->DetectChanges({}), 0);
}

// A unit work the user chose not to save is left out: a build gives it its row without pages,
// marked changed; a refresh passes it over and keeps its mark.
TEST_F(SummaryRun, AWorkLeftOutIsNotReadAndStaysMarked)
{
    summary::CollectionSource s = source(u1);
    // Left out by file path; 装饰 has ID 4 in the checks below.
    s.saved.leftOut = QStringList{u2};
    summary::SummaryCollection run(std::move(s));
    ASSERT_EQ(run.InitSummaryDb(), summary::BuildResult::Built);
    EXPECT_EQ(rowsOf(run.connection(), QStringLiteral("SELECT COUNT(*) FROM h_ProjectQD WHERE TreeID=4")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rowsOf(run.connection(), QStringLiteral("SELECT ID FROM h_ProjectOrg WHERE IsChange<>0")), QStringList{QStringLiteral("4")});
    // Three of the four files were unpacked, so the one left out was not even opened.
    EXPECT_EQ(unpacked, 3);
    // False because a marked work remains, even though nothing failed.
    EXPECT_FALSE(run.UpdateChangedWorks());
    EXPECT_EQ(unpacked, 3) << "not read in the refresh either";
    EXPECT_EQ(rowsOf(run.connection(), QStringLiteral("SELECT ID FROM h_ProjectOrg WHERE IsChange<>0")), QStringList{QStringLiteral("4")});
}

// A materials page saved with its analysis out of date (the sheets changed after it): its
// quantities are not summed, and the end message names the unit work and the page.
TEST_F(SummaryRun, AnAnalysisOutOfDateIsToldAndItsMaterialsLeftOut)
{
    namespace M = CJGridColumns;
    for (const QString& u : {u1, u3}) {
        grid::GridModel cj = sheetPage({{{M::Code, u"1"}, {M::Name, u"综合工日"}, {M::MaterialId, u"11"}, {M::KindCode, u"AA"}}}, 30);
        // The two pages have the same cells. The state of the analysis is kept as data of a
        // column, and only 安装 carries the key for out of date.
        if (u == u3)
            cj.setColData(M::AnalysedLayoutCol, M::kOutOfDateLayoutKey);
        setPage(u, UnitWorkFiles::CJ, cj);
    }
    auto run = build(u1);
    EXPECT_EQ(rowsOf(run->connection(), QStringLiteral("SELECT TreeID FROM h_Project_CLB")), QStringList{QStringLiteral("3")});
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(summary::kPagesFailed));
    // A line of the message gives the work, the page and the reason, here 安装, CJ and the text for
    // an analysis out of date.
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("安装  CJ: ") + M::kOutOfDateText)) << boxes.lastText().toStdString();
}

TEST_F(SummaryRun, AFailedRefreshKeepsTheWorksRowsAndItsMark)
{
    auto run = build(u1);
    db::Connection& conn = run->connection();
    // The new page cannot be read, while the database still holds the rows of the first
    // collection.
    setRawPage(u3, UnitWorkFiles::FB, "broken");
    editor::SetProjectChange(summary::summaryDbPath(project), u3, project);
    boxes.clear();
    EXPECT_FALSE(run->UpdateChangedWorks());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(summary::kUpdateError));
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("安装  FB: ")));
    // The old row is still there: a refresh that fails must not leave the work with its rows
    // cleared.
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT Title FROM h_ProjectQD WHERE TreeID=6")), QStringList{QStringLiteral("挖土方")});
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT IsChange<>0 FROM h_ProjectOrg WHERE ID=6")), QStringList{QStringLiteral("1")});
}

TEST_F(SummaryRun, ARefreshOfAWorkNoLongerInTheProjectIsRefused)
{
    auto run = build(u1);
    editor::SetProjectChange(summary::summaryDbPath(project), u4, project);
    // The last index row is 市政, so the database now has a row, ID 7, without a partner in the
    // index.
    index.setRows(index.rows() - 1);
    summary::SummaryCollection again(source(u1));
    ASSERT_TRUE(again.open());
    boxes.clear();
    // The number is the ID of the org row in the database.
    EXPECT_FALSE(again.UpdateOneWork(7));
    EXPECT_EQ(boxes.texts(), QStringList{summary::kWorkNotFound});
    // The refused work keeps its mark as well.
    EXPECT_EQ(rowsOf(again.connection(), QStringLiteral("SELECT IsChange<>0 FROM h_ProjectOrg WHERE ID=7")), QStringList{QStringLiteral("1")});
}

TEST_F(SummaryRun, TheProjectRangeRunsFromTheProjectToItsLastDescendant)
{
    // A second project after this one.
    const int next = index.rows();
    // The new row lies behind the eight of this project's index, heading included, at the
    // project's own level. The range has to stop before it, at 7.
    index.setRows(next + 1);
    index.setNode(next, true);
    index.setOutlineLevel(next, 0);
    index.setText(next, summary::IndexCol::Level, QStringLiteral("1"));
    // The path is given in capitals to show that the calling work is found whatever the letter
    // case; the folder in the result keeps the spelling of the index.
    const summary::ProjectRange range = summary::findProjectRange(index, u3.toUpper());
    EXPECT_EQ(range.first, 1);
    EXPECT_EQ(range.last, 7);
    EXPECT_EQ(range.calling, 6);
    EXPECT_EQ(range.projectFolder, project);
    EXPECT_EQ(range.projectName, QStringLiteral("办公楼"));
    // A path that is in no index row gives an invalid range, so callers must ask isValid() before
    // they use the row numbers.
    EXPECT_FALSE(summary::findProjectRange(index, project + QStringLiteral("/无此.ZQWJ")).isValid());
}

}  // namespace

/*
 * Builds small project folders in a temporary directory and checks the flat list that stands for
 * them. A walk lists a folder just ahead of its contents as path, level and depth, pruning takes
 * out folders with nothing in them, and ordering rearranges siblings by the record in a folder's
 * MVPJ.tag. The pruning and ordering tests start from hand-made entries, so they do not depend on
 * the walk. Parsing of the records and the repair of markers are checked separately.
 */
#include "ProjectsTestSupport.h"

#include "projects/PrjTreeList.h"
#include "storage/ModMergeAndUnpick.h"

#include <QThread>

using PrjTree::PrjTreeEntry;
using PrjTree::PrjTreeList;

namespace {

// GoogleTest makes a new fixture object for each test, so each starts with its own empty
// directory, which QTemporaryDir deletes again at the end.
class TreeWalkTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test writes below an invalid
    // path.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString at(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
    // What lies directly in the directory gets depth 1; the directory itself gets no entry.
    PrjTreeList walk(const QString& ext = QStringLiteral("ZQWJ")) const
    {
        PrjTreeList list;
        PrjTree::WalkPrjFolder(dir.path(), ext, QStringLiteral("MVPJ.tag"), list, 1, 1);
        return list;
    }
    // Relative path, level and depth of every entry, for readable comparisons.
    QStringList describe(const PrjTreeList& list) const
    {
        QStringList out;
        for (const PrjTreeEntry& e : list)
            out << QStringLiteral("%1 %2 %3").arg(QDir(dir.path()).relativeFilePath(e.path)).arg(e.level).arg(e.depth);
        return out;
    }
    // Only composes the path. Nothing is created on disk, so an entry may name a file that does
    // not exist.
    PrjTreeEntry entry(const QString& rel, int level, int depth) const { return {at(rel), level, depth}; }

    QTemporaryDir dir;
};

// Level is the kind of entry (1 project, 2 single works, 3 unit work), depth the distance from the
// root. A unit work has level 3 wherever it lies: P1/U1.ZQWJ is "3 2" and 根.ZQWJ is "3 1".
TEST_F(TreeWalkTest, MarkedFoldersComeBeforeTheUnitWorksOfTheirFolderEachWithItsSubtree)
{
    pmtest::makeFolder(at("P1"));
    pmtest::makeFolder(at("P1/S1"));
    pmtest::makeUnitWork(at("P1/S1/U2.ZQWJ"));
    pmtest::makeUnitWork(at("P1/U1.ZQWJ"));
    pmtest::makeUnitWork(at("根.ZQWJ"));

    EXPECT_EQ(describe(walk()), (QStringList{"P1 1 1", "P1/S1 2 2", "P1/S1/U2.ZQWJ 3 3", "P1/U1.ZQWJ 3 2",
                                             "根.ZQWJ 3 1"}));
}

// Without a record the single works show in the order they were made, whatever their names and
// however the file system lists them; the unit works of one folder by name.
TEST_F(TreeWalkTest, SingleWorksComeInTheOrderTheyWereMadeUnitWorksByName)
{
    pmtest::makeFolder(at("P"));
    const QStringList made = {"二号楼", "一号楼", "三号楼", "附楼", "主楼"};
    for (const QString& name : made) {
        // A file system stamps its times coarsely: the folders are made a few ticks apart.
        QThread::msleep(10);
        pmtest::makeFolder(at("P/" + name));
        pmtest::makeUnitWork(at("P/" + name + "/土建.ZQWJ"));
    }
    // Adding a file late also renews the folder's modification time on common file systems. An
    // order by that time would put 一号楼 last, so the expected order holds only for the time of
    // creation.
    pmtest::makeUnitWork(at("P/一号楼/安装.ZQWJ"));
    QStringList singleWorks;
    QStringList inFirst;
    for (const PrjTreeEntry& e : walk()) {
        const QString rel = QDir(dir.path()).relativeFilePath(e.path);
        if (e.level == 2)
            singleWorks << rel.mid(2);
        else if (e.level == 3 && rel.startsWith(QStringLiteral("P/一号楼/")))
            inFirst << QFileInfo(rel).fileName();
    }
    EXPECT_EQ(singleWorks, made);
    // QStringList::sort compares code units, so 土 (U+571F) comes before 安 (U+5B89); this is not a
    // pinyin order.
    QStringList byName{"土建.ZQWJ", "安装.ZQWJ"};
    byName.sort();
    EXPECT_EQ(inFirst, byName);
}

TEST_F(TreeWalkTest, ListsOnlyMarkedFoldersAndFullUnitWorksOfTheMode)
{
    pmtest::makeFolder(at("P"));
    pmtest::makeUnitWork(at("P/listed.ZQWJ"));
    pmtest::makeUnitWork(at("P/lower.zqwj"));                      // extension case ignored
    pmtest::makeUnitWork(at("P/norm.ZDWJ"));                       // the other mode
    pmtest::makeTaggedUnitWork(at("P/short.ZQWJ"), pmtest::tagOf("x", "0", "", 41));
    pmtest::writeFile(at("P/notacontainer.ZQWJ"), "hello");
    QDir().mkpath(at("unmarked"));
    pmtest::makeUnitWork(at("unmarked/hidden.ZQWJ"));
    pmtest::makeFolder(at("P/S"));
    pmtest::makeFolder(at("P/S/deeper"));                          // never entered
    pmtest::makeUnitWork(at("P/S/deeper/lost.ZQWJ"));
    pmtest::makeUnitWork(at("P/S/kept.ZQWJ"));
    // A linked folder is not followed, even when it is marked.
    pmtest::makeFolder(at("outside"));
    ASSERT_TRUE(QFile::link(at("outside"), at("P/link")));

    QStringList got = describe(walk());
    // Sorting makes the comparison independent of creation times. Capitals sort before small
    // letters, hence P/S before P/listed and "outside" at the end.
    got.sort();
    EXPECT_EQ(got, (QStringList{"P 1 1", "P/S 2 2", "P/S/kept.ZQWJ 3 3", "P/listed.ZQWJ 3 2", "P/lower.zqwj 3 2",
                                "outside 1 1"}));
}

TEST_F(TreeWalkTest, NormModeListsItsOwnExtension)
{
    // The unit works lie directly in the root, which has no marker: the walk asks for one only in
    // the folders below its start.
    pmtest::makeUnitWork(at("a.ZDWJ"));
    pmtest::makeUnitWork(at("b.ZQWJ"));
    EXPECT_EQ(describe(walk(QStringLiteral("ZDWJ"))), QStringList{"a.ZDWJ 3 1"});
}

TEST_F(TreeWalkTest, DropEmptyFoldersKeepsAFolderOnlyWhenItsNextEntryLiesInside)
{
    // The files are not created, so what stays or goes is decided from the paths of neighbouring
    // entries alone. Each folder is judged by the entry that follows it in the list as passed in.
    PrjTreeList list = {
        entry("P1", 1, 1), entry("P1/S1", 2, 2), entry("P2", 1, 1), entry("P2/U.ZQWJ", 3, 2),
        entry("P10", 1, 1), entry("P1x/U.ZQWJ", 3, 2), entry("R.ZQWJ", 3, 1), entry("P3", 1, 1),
    };
    PrjTree::DropEmptyFolders(list);
    // P1 stays (S1 lies in it) though S1 goes; "P1x" is not inside "P10"; a trailing folder goes.
    EXPECT_EQ(describe(list), (QStringList{"P1 1 1", "P2 1 1", "P2/U.ZQWJ 3 2", "P1x/U.ZQWJ 3 2", "R.ZQWJ 3 1"}));
}

// DropEmptyFolders alone would keep P1 here, because S1 still follows it when P1 is judged. The
// second pass is what removes a folder emptied by the first.
TEST_F(TreeWalkTest, CheckArrayPrunesTwiceWhenTheFirstPassDroppedSomething)
{
    PrjTreeList list = {entry("P1", 1, 1), entry("P1/S1", 2, 2), entry("P2", 1, 1), entry("U.ZQWJ", 3, 1)};
    PrjTree::CheckArray(list);
    // First pass: S1 goes (a project follows it). Second pass: P1 now precedes P2 and goes too.
    EXPECT_EQ(describe(list), (QStringList{"P2 1 1", "U.ZQWJ 3 1"}));
}

TEST_F(TreeWalkTest, CheckArrayLeavesAListWithNothingToDrop)
{
    // A unit work followed by an entry of a higher rank, as U by S2, is no reason to drop
    // anything; only a folder needs its next entry to lie inside it.
    const PrjTreeList original = {entry("P1", 1, 1), entry("P1/S1", 2, 2), entry("P1/S1/U.ZQWJ", 3, 3),
                                  entry("P1/S2", 2, 2), entry("P1/S2/V.ZQWJ", 3, 3)};
    PrjTreeList list = original;
    PrjTree::CheckArray(list);
    EXPECT_EQ(list, original);
}

TEST_F(TreeWalkTest, CheckArrayDropsTwoSingleWorksInARowAndUnreadableUnitWorks)
{
    pmtest::writeFile(at("P/bad.ZQWJ"), "12`abc");  // the head promises more than the file holds
    ASSERT_EQ(ModMergeAndUnpick::GetFileTag(at("P/bad.ZQWJ")), ModMergeAndUnpick::kError);
    // S1 is followed by its sibling S2, and S3 ends the list, so both go. U.ZQWJ was never created
    // and still stays, while bad.ZQWJ exists and goes because its tag reads as kError.
    PrjTreeList list = {entry("P", 1, 1), entry("P/S1", 2, 2), entry("P/S2", 2, 2), entry("P/S2/U.ZQWJ", 3, 3),
                        entry("P/bad.ZQWJ", 3, 2), entry("P/S3", 2, 2)};
    PrjTree::CheckArray(list);
    EXPECT_EQ(describe(list), (QStringList{"P 1 1", "P/S2 2 2", "P/S2/U.ZQWJ 3 3"}));
}

TEST_F(TreeWalkTest, ParsesChildOrderRecordsInCodePage936)
{
    // Text after the last ";" is ignored: "rest" neither becomes an entry nor spoils the record.
    const auto entries = PrjTree::ParseChildOrderRecord(pmtest::gb("\\项目\\土建,2;\\项目\\安装.ZQWJ,3;rest"));
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 2);
    EXPECT_EQ((*entries)[0].path, QStringLiteral("\\项目\\土建"));
    EXPECT_EQ((*entries)[0].kind, QStringLiteral("2"));
    EXPECT_EQ((*entries)[1].path, QStringLiteral("\\项目\\安装.ZQWJ"));

    // One bad entry makes the whole record unusable instead of being skipped: the last of these
    // three begins with a well-formed entry and still gives no result.
    EXPECT_FALSE(PrjTree::ParseChildOrderRecord("\\P\\S,2").has_value());           // no ";"
    EXPECT_FALSE(PrjTree::ParseChildOrderRecord("\\P\\a,b.ZQWJ,3;").has_value());   // a "," in a name
    EXPECT_FALSE(PrjTree::ParseChildOrderRecord("\\P\\S,2;;").has_value());         // an empty entry
}

// Ordering by the records: a project P with single works A (unit works a1, a2) and B (b1) and
// its own unit works u1, u2, in walk order.
class OrderTest : public TreeWalkTest {
protected:
    void SetUp() override
    {
        TreeWalkTest::SetUp();
        QDir().mkpath(at("P/A"));
        QDir().mkpath(at("P/B"));
        walked = {entry("P", 1, 1),        entry("P/A", 2, 2), entry("P/A/a1.ZQWJ", 3, 3), entry("P/A/a2.ZQWJ", 3, 3),
                  entry("P/B", 2, 2),      entry("P/B/b1.ZQWJ", 3, 3), entry("P/u1.ZQWJ", 3, 2),
                  entry("P/u2.ZQWJ", 3, 2), entry("Q", 1, 1), entry("Q/q.ZQWJ", 3, 2)};
    }
    // A record lies in the folder whose children it orders, and its paths begin at the root with a
    // backslash. The folder has to be created first, as SetUp does for P/A and P/B.
    void record(const QString& folder, const QString& text)
    {
        pmtest::writeFile(at(folder + QStringLiteral("/MVPJ.tag")), pmtest::gb(text));
    }
    QStringList ordered()
    {
        PrjTreeList list = walked;
        PrjTree::OrderArray(list);
        // Ordering may move entries but must not lose or double one, even when a record names a
        // child twice or names one that does not exist.
        EXPECT_EQ(list.size(), walked.size());
        return describe(list);
    }
    PrjTreeList walked;
};

TEST_F(OrderTest, ARecordOrdersSingleWorksWithTheirUnitWorksAndUnitWorks)
{
    // A record may mix both kinds of children, so a unit work can come before a single works. B
    // and A move together with their own unit works, and A's inner order then comes from its own
    // record.
    record("P", "\\P\\u2.ZQWJ,3;\\P\\B,2;\\P\\u1.ZQWJ,3;\\P\\A,2;");
    record("P/A", "\\P\\A\\a2.ZQWJ,3;\\P\\A\\a1.ZQWJ,3;");
    EXPECT_EQ(ordered(), (QStringList{"P 1 1", "P/u2.ZQWJ 3 2", "P/B 2 2", "P/B/b1.ZQWJ 3 3", "P/u1.ZQWJ 3 2",
                                      "P/A 2 2", "P/A/a2.ZQWJ 3 3", "P/A/a1.ZQWJ 3 3", "Q 1 1", "Q/q.ZQWJ 3 2"}));
}

// A project marker without text stops the ordering for the whole project: the record of P/A is
// well formed and would put a2 first, yet it is not applied.
TEST_F(OrderTest, AnEmptyProjectMarkerKeepsWalkOrderEvenInsideItsSingleWorks)
{
    record("P", "");
    record("P/A", "\\P\\A\\a2.ZQWJ,3;\\P\\A\\a1.ZQWJ,3;");
    EXPECT_EQ(ordered(), describe(walked));
}

TEST_F(OrderTest, ChildrenMissingFromTheRecordFollowInWalkOrderAndUnknownEntriesArePassedOver)
{
    // gone.ZQWJ is not in the list, the second u2 adds nothing, and B with kind 7 does not count
    // as named. So only u2 moves to the front; A, B and u1 follow as walked.
    record("P", "\\P\\gone.ZQWJ,3;\\P\\u2.ZQWJ,3;\\P\\u2.ZQWJ,3;\\P\\B,7;");
    EXPECT_EQ(ordered(), (QStringList{"P 1 1", "P/u2.ZQWJ 3 2", "P/A 2 2", "P/A/a1.ZQWJ 3 3", "P/A/a2.ZQWJ 3 3",
                                      "P/B 2 2", "P/B/b1.ZQWJ 3 3", "P/u1.ZQWJ 3 2", "Q 1 1", "Q/q.ZQWJ 3 2"}));
}

TEST_F(OrderTest, AnUnusableProjectRecordKeepsWalkOrderButTheSingleWorksStayOrdered)
{
    // The comma in the first name spoils the whole record, so the good entry for B has no effect
    // either and A stays ahead of B. Unlike an empty marker, this leaves A's record in force: a2
    // comes first, then the unnamed a1.
    record("P", "\\P\\u,2.ZQWJ,3;\\P\\B,2;");
    record("P/A", "\\P\\A\\a2.ZQWJ,3;");
    EXPECT_EQ(ordered(), (QStringList{"P 1 1", "P/A 2 2", "P/A/a2.ZQWJ 3 3", "P/A/a1.ZQWJ 3 3", "P/B 2 2",
                                      "P/B/b1.ZQWJ 3 3", "P/u1.ZQWJ 3 2", "P/u2.ZQWJ 3 2", "Q 1 1", "Q/q.ZQWJ 3 2"}));
}

TEST_F(OrderTest, TwoEntriesBelowAProjectKeepWalkOrderThreeFollowTheRecord)
{
    QDir().mkpath(at("R"));
    record("R", "\\R\\y.ZQWJ,3;\\R\\x.ZQWJ,3;\\R\\w.ZQWJ,3;");
    // The record, if applied, would give x before w. With only two entries below the project it is
    // not, and the list stays as it is; a third entry is enough to bring the record into play.
    const PrjTreeList two = {entry("R", 1, 1), entry("R/w.ZQWJ", 3, 2), entry("R/x.ZQWJ", 3, 2)};
    PrjTreeList list = two;
    PrjTree::OrderArray(list);
    EXPECT_EQ(list, two);

    list = {entry("R", 1, 1), entry("R/w.ZQWJ", 3, 2), entry("R/x.ZQWJ", 3, 2), entry("R/y.ZQWJ", 3, 2)};
    PrjTree::OrderArray(list);
    EXPECT_EQ(describe(list), (QStringList{"R 1 1", "R/y.ZQWJ 3 2", "R/x.ZQWJ 3 2", "R/w.ZQWJ 3 2"}));
}

TEST_F(TreeWalkTest, RepairMarkersMakesProjectsAndSingleWorksThatHoldUnitWorks)
{
    pmtest::makeUnitWork(at("X/S/u.ZQWJ"));
    QDir().mkpath(at("X/Empty"));
    pmtest::makeUnitWork(at("X/S/inner/v.ZQWJ"));
    // PrintData lies beside S and holds a unit work as S does, so only its name can keep it from
    // being marked.
    pmtest::makeUnitWork(at("X/PrintData/p.ZQWJ"));
    pmtest::makeUnitWork(at("root.ZQWJ"));
    pmtest::makeFolder(at("Y"), QStringLiteral("\\Y\\a.ZQWJ,3;"));

    PrjTree::RepairMarkers(dir.path(), QStringLiteral("ZQWJ"), 1);

    EXPECT_TRUE(QFileInfo::exists(at("X/MVPJ.tag")));         // every folder in the root is a project
    EXPECT_TRUE(QFileInfo::exists(at("X/S/MVPJ.tag")));       // holds a unit work
    EXPECT_FALSE(QFileInfo::exists(at("X/Empty/MVPJ.tag")));
    EXPECT_FALSE(QFileInfo::exists(at("X/S/inner/MVPJ.tag"))); // below a single works
    EXPECT_FALSE(QFileInfo::exists(at("X/PrintData/MVPJ.tag")));
    EXPECT_TRUE(QFileInfo::exists(at("MVPJ.tag")));           // the root holds a unit work
    // A new marker is an empty file, which for the ordering means walk order. Writing one over an
    // existing record would lose the order kept there, which the next check guards against.
    EXPECT_EQ(pmtest::readFile(at("X/MVPJ.tag")), QByteArray());
    EXPECT_EQ(pmtest::readFile(at("Y/MVPJ.tag")), pmtest::gb(QStringLiteral("\\Y\\a.ZQWJ,3;")));  // kept
}

}  // namespace

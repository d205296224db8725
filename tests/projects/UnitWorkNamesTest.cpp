/*
 * Checks the naming rules for projects and unit works: which names CheckName refuses and with what
 * message, how levels join into a path, and how a path is matched against existing entries and
 * kept under its root. The first three tests work on strings alone; the last two build real
 * folders in a temporary directory.
 */
#include "ProjectsTestSupport.h"

#include "storage/UnitWorkNames.h"

namespace {

using namespace UnitWorkNames;

struct NameCase {
    const char16_t* name;
    bool refused;
};

TEST(UnitWorkNames, RefusesSeparatorsParentStepsAndControlCharacters)
{
    // A single dot inside or in front of a name passes, but "." alone and ".." anywhere are
    // refused. An empty name is not refused here.
    const NameCase cases[] = {
        {u"办公楼", false}, {u"1.5号楼", false}, {u"A#(2016)", false}, {u"", false},   {u".hidden", false},
        {u"a/b", true},    {u"a\\b", true},    {u"..", true},        {u"x..y", true}, {u".", true},
        {u"tab\there", true}, {u"line\nbreak", true},
    };
    for (const NameCase& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        const QString refusal = CheckName(kUnitWorkItem, name, QStringLiteral(".ZQWJ"));
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << name.toStdString();
        if (c.refused)
            EXPECT_EQ(refusal, QStringLiteral("单位工程名称“%1”含有“/”、“\\”、“..”或其他不能用于文件名的字符，请重新输入！").arg(name));
    }
}

TEST(UnitWorkNames, RefusesANameTooLongForTheFileSystem)
{
    // The character takes three bytes in UTF-8, so the name has 251. That passes without an
    // extension, but .ZQWJ adds five and makes 256, one over the usual limit of 255 bytes for a
    // file name.
    const QString fits = QString(83, QChar(0x697c)) + QStringLiteral("ab");  // 249 + 2 bytes
    EXPECT_TRUE(CheckName(kProjectItem, fits).isEmpty());
    EXPECT_EQ(CheckName(kUnitWorkItem, fits, QStringLiteral(".ZQWJ")),
              QStringLiteral("单位工程名称“%1”太长，不能用作文件名，请重新输入！").arg(fits));
}

TEST(UnitWorkNames, EmptyLevelsDropOutOfThePath)
{
    EXPECT_EQ(JoinUnderRoot("/r", {"P", "S", "U.ZQWJ"}), QStringLiteral("/r/P/S/U.ZQWJ"));
    EXPECT_EQ(JoinUnderRoot("/r", {"", "S", "U.ZQWJ"}), QStringLiteral("/r/S/U.ZQWJ"));
    EXPECT_EQ(JoinUnderRoot("/r", {"", "", "U.ZQWJ"}), QStringLiteral("/r/U.ZQWJ"));
}

TEST(UnitWorkNames, NamesDifferingOnlyInCaseMeanTheEntryThatExists)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/Office");
    pmtest::writeFile(dir.path() + "/Office/Main.ZQWJ", "x");
    // OFFICE takes the spelling of the existing folder, while S, which does not exist, stays as
    // given.
    EXPECT_EQ(ResolveUnderRoot(dir.path(), {"OFFICE", "S"}), dir.path() + "/Office/S");
    EXPECT_TRUE(ExistsIgnoringCase(dir.path() + "/office/main.zqwj") == false);  // the folder's case differs
    EXPECT_TRUE(ExistsIgnoringCase(dir.path() + "/Office/MAIN.ZQWJ"));
    EXPECT_FALSE(ExistsIgnoringCase(dir.path() + "/Office/other.ZQWJ"));
}

TEST(UnitWorkNames, NothingOutsideTheRoot)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/root";
    QDir().mkpath(root + "/P");
    QDir().mkpath(dir.path() + "/elsewhere");
    ASSERT_TRUE(QFile::link(dir.path() + "/elsewhere", root + "/link"));
    EXPECT_TRUE(IsInsideRoot(root, root));
    EXPECT_TRUE(IsInsideRoot(root + "/P/new/deeper", root));
    EXPECT_FALSE(IsInsideRoot(root + "/../elsewhere", root));
    // The sibling shares the root's leading characters, so comparing the path text without a
    // separator would wrongly accept it.
    EXPECT_FALSE(IsInsideRoot(dir.path() + "/rootx", root));
    EXPECT_FALSE(IsInsideRoot(root + "/link/new", root));  // a link that leads out
}

}  // namespace

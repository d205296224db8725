/*
 * Checks the small helpers that trim, replace and filter text, and the one that lists files by
 * pattern. The text helpers are held to literal inputs and results; the listing runs on a
 * temporary folder filled with real files, which is removed when its test ends.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/StartHelpers.h"
#include "foundation/modFuction.h"

using namespace modFuction;

namespace {
// A NUL written in the literal itself would end the C string there, so the tables write "~" and it
// is swapped after the conversion. A case passed through here therefore can't hold a real tilde.
QString withNul(const char* utf8) { return QString::fromUtf8(utf8).replace(u'~', QChar(0)); }
}  // namespace

TEST(TrimTrailing, TableOfCases)
{
    // Spaces and NULs may alternate in the trailing run, as in "a b ~ ~", and all of it goes. A
    // NUL at the front stays.
    const struct {
        const char* in;  // "~" stands for NUL
        const char* out;
    } cases[] = {
        {"abc  ", "abc"}, {"  abc", "  abc"}, {"abc~~ ", "abc"}, {"a b ~ ~", "a b"}, {"", ""},
        {"   ", ""},      {"~~", ""},         {"abc\t", "abc\t"}, {"中文　", "中文　"},  // only code 32 and 0
        {"~abc", "~abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimTrailing(withNul(c.in)), withNul(c.out)) << c.in;
}

TEST(TrimTrailing, NeverFailsOnLongText)
{
    // The spaces and the NULs behind them form one run, which must go in a single call.
    const QString body(100000, u'x');
    EXPECT_EQ(TrimTrailing(body + QString(50000, u' ') + QString(3, QChar(0))), body);
    EXPECT_EQ(TrimTrailing(QString(70000, u' ')), QString());
}

TEST(ReplaceBytes, ReplacesAndStoresBack)
{
    // The new text comes back twice: as the result and in the variable passed in.
    QString text = QStringLiteral("a-b-c");
    EXPECT_EQ(ReplaceBytes(text, QStringLiteral("-"), QStringLiteral("+")), QStringLiteral("a+b+c"));
    EXPECT_EQ(text, QStringLiteral("a+b+c"));

    QString chinese = QStringLiteral("中文中");
    EXPECT_EQ(ReplaceBytes(chinese, QStringLiteral("中"), QStringLiteral("国")), QStringLiteral("国文国"));
    // The search goes from the left and continues behind each match: the first two letters become
    // "b" and the third is left alone.
    QString overlapping = QStringLiteral("aaa");
    EXPECT_EQ(ReplaceBytes(overlapping, QStringLiteral("aa"), QStringLiteral("b")), QStringLiteral("ba"));
    QString cased = QStringLiteral("Aa");
    EXPECT_EQ(ReplaceBytes(cased, QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("Ax"));
}

TEST(ReplaceBytes, EmptyTextOrOldGivesEmptyAndLeavesTheText)
{
    // The empty result here doesn't mean an emptied text: the variable keeps "abc", so a caller
    // that assigns the result back would lose it.
    QString empty;
    EXPECT_EQ(ReplaceBytes(empty, QStringLiteral("-"), QStringLiteral("+")), QString());
    QString text = QStringLiteral("abc");
    EXPECT_EQ(ReplaceBytes(text, QString(), QStringLiteral("x")), QString());
    EXPECT_EQ(text, QStringLiteral("abc"));
}

TEST(FilterNameKey, RefusesTheCharactersNamesMayNotHold)
{
    // A refused key comes back as 0, any other key tested here as its own code.
    const QString refused = QStringLiteral("\"$%&'*./:;<=>?@[\\]`|~");
    for (QChar c : refused)
        EXPECT_EQ(FilterNameKey(c.unicode()), 0) << QString(c).toStdString();
    for (int code = 32; code < 127; ++code) {
        if (!refused.contains(QChar(code)))
            EXPECT_EQ(FilterNameKey(code), code) << code;  // "#" 35 and "^" 94 among them
    }
    // Control codes pass, so editing keys such as backspace (8) still work. The full-width colon
    // 0xFF1A passes too, though the plain ":" is refused.
    for (int code : {8, 13, 127, 0x4E2D, 0xFF1A})
        EXPECT_EQ(FilterNameKey(code), code);
}

TEST(ListFiles, NamesInElementsOneOnSortedByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The names try an extension in capitals, one missing, a leading dot and a name outside ASCII.
    for (const char* name : {"b.XLS", "a.xls", "c.txt", "noext", ".hidden.xls", "价格.xls"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("d.xls")));  // a folder, not a file

    // Element 0 is an empty string, so the names start at 1. The pattern ignores case, and the
    // dotted file and the folder are left out.
    EXPECT_EQ(ListFiles(dir.path() + QStringLiteral("/*.xls")),
              (QStringList{QString(), QStringLiteral("a.xls"), QStringLiteral("b.XLS"), QStringLiteral("价格.xls")}));
    EXPECT_EQ(ListFiles(dir.path() + QStringLiteral("\\*.xls")),
              (QStringList{QString(), QStringLiteral("a.xls"), QStringLiteral("b.XLS"), QStringLiteral("价格.xls")}));
    // The empty first element and five files; the dotted file and the folder don't count here
    // either.
    EXPECT_EQ(ListFiles(dir.path() + QStringLiteral("/*.*")).size(), 6);  // with "noext"
    // No match and a missing folder look alike: a single "Wrong" in element 0, where a found list
    // has its empty string.
    EXPECT_EQ(ListFiles(dir.path() + QStringLiteral("/*.mdb")), QStringList{QStringLiteral("Wrong")});
    EXPECT_EQ(ListFiles(dir.path() + QStringLiteral("/missing/*.xls")), QStringList{QStringLiteral("Wrong")});
}

TEST(TrimAtNul, CutsAtTheFirstNul)
{
    EXPECT_EQ(modStart::TrimAtNul(withNul("abc~def~")), QStringLiteral("abc"));
    EXPECT_EQ(modStart::TrimAtNul(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(modStart::TrimAtNul(QString()), QString());
    EXPECT_EQ(modStart::TrimAtNul(withNul("~abc")), QString());
}

TEST(DigitsOnly, KeepsDigitsAndPoints)
{
    // The full-width "４" isn't taken as a digit. Both points stay, so the result need not be a
    // readable number.
    EXPECT_EQ(DigitsOnly(QStringLiteral("1a2.3.b４ 5-")), QStringLiteral("12.3.5"));
    EXPECT_EQ(DigitsOnly(QStringLiteral("元")), QString());
}

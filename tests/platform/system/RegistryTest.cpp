/*
 * Exercises a registry kept in an ini file: texts and typed values are written, read, listed and
 * deleted under a root and a backslash-separated sub-key, or under one whole path that begins with
 * the root's name. The file's path is state shared by the reg calls, so the fixture points it into
 * a fresh temporary folder before its tests and back to the default after them. Inside a test the
 * steps build on each other: a later read depends on the writes and deletions before it. Refusals
 * are judged by a false result together with an untouched output or a file that was not made.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/system/Registry.h"

namespace reg = sys::registry;
using reg::RootKey;

namespace {

// gtest builds a new fixture object for each test, so the folder starts empty and no value carries
// over from one test to the next.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here returns before setFile, and gtest then skips the test body, so no
        // test goes on to write into the default file.
        ASSERT_TRUE(dir.isValid());
        reg::setFile(dir.filePath(QStringLiteral("registry.ini")));
    }
    // The empty name selects the default location again. TearDown runs before dir is destroyed, so
    // the module is not left pointing into a removed folder.
    void TearDown() override { reg::setFile(QString()); }
    QTemporaryDir dir;
};

// Each doubled backslash is one character in the string, so this is a path of three key names, two
// of them outside ASCII.
const QString kSoftware = QStringLiteral("Software\\墨凡软件\\套价");

}  // namespace

TEST_F(RegistryTest, AValueWrittenIsReadBackUnderTheSameKeyPath)
{
    ASSERT_TRUE(reg::writeString(RootKey::CurrentUser, kSoftware, QStringLiteral("Path"), QStringLiteral("/家/数据")));
    QString value;
    ASSERT_TRUE(reg::readString(RootKey::CurrentUser, kSoftware, QStringLiteral("Path"), value));
    EXPECT_EQ(value, QStringLiteral("/家/数据"));

    // The whole-path form reaches the same value.
    value.clear();
    // The value was cleared first because it already held the expected text; a read that returned
    // true without storing anything would otherwise pass.
    ASSERT_TRUE(reg::readString(QStringLiteral("HKEY_CURRENT_USER\\") + kSoftware, QStringLiteral("Path"), value));
    EXPECT_EQ(value, QStringLiteral("/家/数据"));

    // Another root is another key.
    EXPECT_FALSE(reg::readString(RootKey::LocalMachine, kSoftware, QStringLiteral("Path"), value));
    // The test makes no flush or close call, so the write alone must have put the file on disk.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("registry.ini"))));
}

TEST_F(RegistryTest, AMissingKeyOrValueGivesFalseAndLeavesTheOutputAlone)
{
    ASSERT_TRUE(reg::writeString(RootKey::CurrentUser, kSoftware, QStringLiteral("A"), QStringLiteral("1")));
    QString value = QStringLiteral("unchanged");
    // Three ways to miss: a key that exists without this value, a key never written, and an
    // unknown root name. One variable goes through all three, so the comparison after them catches
    // a change made by any.
    EXPECT_FALSE(reg::readString(RootKey::CurrentUser, kSoftware, QStringLiteral("B"), value));
    EXPECT_FALSE(reg::readString(RootKey::CurrentUser, QStringLiteral("Software\\Other"), QStringLiteral("A"), value));
    EXPECT_FALSE(reg::readString(QStringLiteral("HKEY_NOWHERE\\Software"), QStringLiteral("A"), value));
    EXPECT_EQ(value, QStringLiteral("unchanged"));
}

TEST_F(RegistryTest, RefusedSubKeysGiveFalseAndWriteNothing)
{
    // Each of these paths has an empty key name in it: before the first separator, after the last
    // one, or between two.
    const QString refused[] = {
        QStringLiteral("\\Software\\X"),
        QStringLiteral("Software\\X\\"),
        QStringLiteral("Software\\\\X"),
    };
    for (const QString& subKey : refused) {
        EXPECT_FALSE(reg::isValidSubKey(subKey)) << subKey.toStdString();
        EXPECT_FALSE(reg::writeString(RootKey::CurrentUser, subKey, QStringLiteral("A"), QStringLiteral("1")));
        QString value = QStringLiteral("unchanged");
        EXPECT_FALSE(reg::readString(RootKey::CurrentUser, subKey, QStringLiteral("A"), value));
        EXPECT_EQ(value, QStringLiteral("unchanged"));
    }
    // The whole-path form follows the same rule: a separator after the root with no key name
    // behind it is refused.
    EXPECT_FALSE(reg::writeString(QStringLiteral("HKEY_CURRENT_USER\\"), QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_TRUE(reg::isValidSubKey(QStringLiteral("Software\\X")));
    // The folder started empty, so a missing file shows that none of the refused writes got as far
    // as the disk.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("registry.ini"))));
}

TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    ASSERT_TRUE(reg::writeString(RootKey::CurrentUser, QStringLiteral("Software\\MoFan"), QStringLiteral("Path"),
                                 QStringLiteral("1")));
    // Root name, sub-key and value name all differ in case from the first write, yet this must
    // land on the same value.
    ASSERT_TRUE(reg::writeString(QStringLiteral("hkey_current_user\\SOFTWARE\\mofan"), QStringLiteral("PATH"),
                                 QStringLiteral("2")));
    QString value;
    ASSERT_TRUE(reg::readString(RootKey::CurrentUser, QStringLiteral("software\\MOFAN"), QStringLiteral("path"), value));
    EXPECT_EQ(value, QStringLiteral("2"));  // one value, written twice

    // Had the second write made a separate PATH value, it would outlive this deletion and the read
    // below would succeed.
    ASSERT_TRUE(reg::deleteValue(RootKey::CurrentUser, QStringLiteral("Software\\MoFan"), QStringLiteral("Path")));
    EXPECT_FALSE(reg::readString(RootKey::CurrentUser, QStringLiteral("Software\\MoFan"), QStringLiteral("PATH"), value));
}

TEST_F(RegistryTest, ValueNamesKeepEveryCharacterAndNeverMeetASubKey)
{
    // These names hold characters that a key path or an ini file could treat as its own syntax,
    // and Sub is also the name of a sub-key made below.
    const QString names[] = {QString(), QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("@"),
                             QStringLiteral("100%"), QStringLiteral("Sub"), QStringLiteral("名称")};
    int n = 0;
    // The values are numbered 1 to 7 so that two names sharing one place would show: if a\b
    // overwrote a/b, reading a/b would give 3 and not 2.
    for (const QString& name : names)
        ASSERT_TRUE(reg::writeString(RootKey::CurrentUser, QStringLiteral("Software\\T"), name, QString::number(++n)));
    ASSERT_TRUE(reg::writeString(RootKey::CurrentUser, QStringLiteral("Software\\T\\Sub"), QStringLiteral("x"),
                                 QStringLiteral("below")));
    // The count restarts so that the second pass gives each name the number it was written with.
    n = 0;
    for (const QString& name : names) {
        QString value;
        ASSERT_TRUE(reg::readString(RootKey::CurrentUser, QStringLiteral("Software\\T"), name, value)) << name.toStdString();
        EXPECT_EQ(value, QString::number(++n)) << name.toStdString();
    }
    // Deleting the sub-key "Sub" leaves the value "Sub" of its parent.
    ASSERT_TRUE(reg::deleteKey(RootKey::CurrentUser, QStringLiteral("Software\\T\\Sub")));
    QString value;
    EXPECT_TRUE(reg::readString(RootKey::CurrentUser, QStringLiteral("Software\\T"), QStringLiteral("Sub"), value));
    EXPECT_FALSE(reg::readString(RootKey::CurrentUser, QStringLiteral("Software\\T\\Sub"), QStringLiteral("x"), value));
}

TEST_F(RegistryTest, DeletingAKeyTakesEverythingBeneathIt)
{
    // The deeper key is written while EUDC itself does not exist yet; a parent need not be created
    // first.
    ASSERT_TRUE(reg::writeString(QStringLiteral("HKEY_CURRENT_USER\\EUDC\\936"), QStringLiteral("SystemDefaultEUDCFont"),
                                 QStringLiteral("/home/a/EUDC.TTE")));
    ASSERT_TRUE(reg::writeString(QStringLiteral("HKEY_CURRENT_USER\\EUDC"), QStringLiteral("Keep"), QStringLiteral("1")));
    ASSERT_TRUE(reg::writeString(QStringLiteral("HKEY_CURRENT_USER\\Other"), QStringLiteral("Keep"), QStringLiteral("2")));

    EXPECT_TRUE(reg::deleteKey(QStringLiteral("HKEY_CURRENT_USER\\EUDC")));
    EXPECT_FALSE(reg::deleteKey(QStringLiteral("HKEY_CURRENT_USER\\EUDC")));  // gone already
    QString value;
    EXPECT_FALSE(reg::readString(QStringLiteral("HKEY_CURRENT_USER\\EUDC\\936"), QStringLiteral("SystemDefaultEUDCFont"), value));
    EXPECT_FALSE(reg::readString(QStringLiteral("HKEY_CURRENT_USER\\EUDC"), QStringLiteral("Keep"), value));
    EXPECT_TRUE(reg::readString(QStringLiteral("HKEY_CURRENT_USER\\Other"), QStringLiteral("Keep"), value));

    // A root key is never deleted, nor a missing value.
    EXPECT_FALSE(reg::deleteKey(QStringLiteral("HKEY_CURRENT_USER")));
    // An empty sub-key stands for the root itself, so this is the request above in its other form.
    EXPECT_FALSE(reg::deleteKey(RootKey::CurrentUser, QString()));
    EXPECT_FALSE(reg::deleteValue(QStringLiteral("HKEY_CURRENT_USER\\Other"), QStringLiteral("Nothing")));
    EXPECT_TRUE(reg::readString(QStringLiteral("HKEY_CURRENT_USER\\Other"), QStringLiteral("Keep"), value));
}

TEST_F(RegistryTest, AValueEndsAtItsFirstNulCharacter)
{
    // The stored text has 15 characters: 10 of path, the NUL and 4 more. Only the first 10 come
    // back.
    QString stored = QStringLiteral("C:\\Program");
    stored += QChar(0);
    stored += QStringLiteral("junk");
    ASSERT_TRUE(reg::writeString(RootKey::LocalMachine, QStringLiteral("Software\\X"), QStringLiteral("Dir"), stored));
    QString value;
    ASSERT_TRUE(reg::readString(RootKey::LocalMachine, QStringLiteral("Software\\X"), QStringLiteral("Dir"), value));
    EXPECT_EQ(value, QStringLiteral("C:\\Program"));
}

TEST_F(RegistryTest, TypedValuesKeepTheirKindAndListWithTheirKeys)
{
    reg::Value dword;
    dword.kind = reg::ValueKind::Dword;
    // The largest 32-bit value, so a store that clamped to the signed range would read back a
    // different number.
    dword.dword = 0xFFFFFFFF;
    reg::Value multi;
    multi.kind = reg::ValueKind::MultiText;
    // The %40 looks like an escaped @, so decoding once too often would turn b/c%40 into b/c@. The
    // slash checks that a part is not split like a path.
    multi.parts = QStringList{QStringLiteral("甲"), QStringLiteral("b/c%40")};
    ASSERT_TRUE(reg::writeValue(RootKey::CurrentUser, kSoftware, QStringLiteral("a/b@%"), dword));
    ASSERT_TRUE(reg::writeValue(RootKey::CurrentUser, kSoftware, QStringLiteral("M"), multi));
    // Sub gets no value of its own, so the listing below must find a key that is empty.
    ASSERT_TRUE(reg::createKey(RootKey::CurrentUser, kSoftware + QStringLiteral("\\Sub")));
    reg::Value read;
    ASSERT_TRUE(reg::readValue(RootKey::CurrentUser, kSoftware, QStringLiteral("A/B@%"), read));
    EXPECT_EQ(read, dword);
    ASSERT_TRUE(reg::readValue(RootKey::CurrentUser, kSoftware, QStringLiteral("M"), read));
    EXPECT_EQ(read, multi);
    // M is listed first though it was written second; capitals come before small letters in
    // character order. The other name keeps its written spelling even after being read as A/B@%,
    // and Sub stays out of the values.
    EXPECT_EQ(reg::valueNames(RootKey::CurrentUser, kSoftware), (QStringList{"M", "a/b@%"}));
    EXPECT_EQ(reg::subKeyNames(RootKey::CurrentUser, kSoftware), (QStringList{"Sub"}));

    // A text written over a typed value makes it a text again; a dword has no string reading.
    QString text;
    EXPECT_FALSE(reg::readString(RootKey::CurrentUser, kSoftware, QStringLiteral("a/b@%"), text));
    ASSERT_TRUE(reg::writeString(RootKey::CurrentUser, kSoftware, QStringLiteral("a/b@%"), QStringLiteral("t")));
    ASSERT_TRUE(reg::readValue(RootKey::CurrentUser, kSoftware, QStringLiteral("a/b@%"), read));
    EXPECT_EQ(read.kind, reg::ValueKind::Text);
    EXPECT_EQ(read.text, QStringLiteral("t"));

    // A key stays when its last value is deleted, and goes with deleteKey.
    bool existed = false;
    ASSERT_TRUE(reg::createKey(RootKey::CurrentUser, QStringLiteral("Software\\K"), &existed));
    EXPECT_FALSE(existed);
    ASSERT_TRUE(reg::writeString(RootKey::CurrentUser, QStringLiteral("Software\\K"), QStringLiteral("v"), QStringLiteral("x")));
    ASSERT_TRUE(reg::deleteValue(RootKey::CurrentUser, QStringLiteral("Software\\K"), QStringLiteral("v")));
    EXPECT_TRUE(reg::keyExists(RootKey::CurrentUser, QStringLiteral("Software\\K")));
    EXPECT_TRUE(reg::valueNames(RootKey::CurrentUser, QStringLiteral("Software\\K")).isEmpty());
    // Creating a key that is already there still succeeds; only existed tells the two cases apart.
    ASSERT_TRUE(reg::createKey(RootKey::CurrentUser, QStringLiteral("Software\\K"), &existed));
    EXPECT_TRUE(existed);
    EXPECT_TRUE(reg::deleteKey(RootKey::CurrentUser, QStringLiteral("Software\\K")));
    EXPECT_FALSE(reg::keyExists(RootKey::CurrentUser, QStringLiteral("Software\\K")));
}

// This test does without the fixture because it needs the default path. It only asks for names and
// writes nothing, so the user's own registry file is left as it is.
TEST(RegistryFile, LivesInTheUsersConfigurationFolderByDefault)
{
    reg::setFile(QString());
    EXPECT_EQ(reg::file(), QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                               QStringLiteral("/registry.ini"));
    EXPECT_EQ(reg::rootName(RootKey::LocalMachine), QStringLiteral("HKEY_LOCAL_MACHINE"));
}

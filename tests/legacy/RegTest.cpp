#include "legacy/registry/cReg.h"

#include "foundation/AppError.h"
#include "platform/system/Registry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

constexpr quint32 HKCU = cReg::HKEY_CURRENT_USER;

class Reg : public ::testing::Test {
protected:
    QTemporaryDir dir;
    cReg reg;
    void SetUp() override { sys::registry::setFile(dir.filePath(QStringLiteral("registry.ini"))); }
    void TearDown() override { sys::registry::setFile(QString()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QString readText(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? QStringDecoder("GB18030").decode(f.readAll()) : QString();
    }
    void writeText(const QString& name, const QString& text) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringEncoder("GB18030").encode(text));
    }
    QByteArray registryBytes() const
    {
        QFile f(sys::registry::file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void fillEveryKind(const QString& key)
    {
        using namespace sys::registry;
        ASSERT_FALSE(reg.CreateRegistryKey(HKCU, key));
        EXPECT_TRUE(reg.SetRegistryValue(HKCU, key, QStringLiteral("Path"), QStringLiteral("C:\\Temp")));
        EXPECT_TRUE(reg.SetRegistryValue(HKCU, key, QString(), QStringLiteral("abc")));
        EXPECT_TRUE(reg.SetRegistryValue(HKCU, key, QStringLiteral("Count"), 10));
        EXPECT_TRUE(reg.SetRegistryValue(HKCU, key, QStringLiteral("Data"), QByteArray("\x01\x0a\xff", 3)));
        EXPECT_TRUE(reg.SetRegistryValue(HKCU, key, QStringLiteral("Say \"hi\" \\"), QStringLiteral("a\\b \"q\" 工程")));
        Value expand;
        expand.kind = ValueKind::ExpandText;
        expand.text = QStringLiteral("%APPDATA%\\墨凡");
        EXPECT_TRUE(writeValue(RootKey::CurrentUser, key, QStringLiteral("Expand"), expand));
        Value multi;
        multi.kind = ValueKind::MultiText;
        multi.parts = QStringList{QStringLiteral("一"), QString(), QStringLiteral("x\"y")};
        EXPECT_TRUE(writeValue(RootKey::CurrentUser, key, QStringLiteral("Multi"), multi));
        EXPECT_TRUE(reg.SetRegistryValue(HKCU, key, QStringLiteral("Minus"), -1));
        EXPECT_TRUE(reg.SetRegistryValue(HKCU, key, QStringLiteral("Flag"), true));
    }
};

}  // namespace

TEST_F(Reg, ValuesOfEveryKindReadBackAsTheyWereWritten)
{
    fillEveryKind(QStringLiteral("Software\\墨凡\\MRUFiles"));
    const QString key = QStringLiteral("Software\\墨凡\\MRUFiles");
    EXPECT_EQ(reg.GetRegistryValue(HKCU, key, QStringLiteral("Path")), QVariant(QStringLiteral("C:\\Temp")));
    EXPECT_EQ(reg.GetRegistryValue(HKCU, key, QString()), QVariant(QStringLiteral("abc")));
    EXPECT_EQ(reg.GetRegistryValue(HKCU, key, QStringLiteral("Count")), QVariant(10));
    EXPECT_EQ(reg.GetRegistryValue(HKCU, key, QStringLiteral("Minus")), QVariant(-1));
    EXPECT_EQ(reg.GetRegistryValue(HKCU, key, QStringLiteral("Flag")), QVariant(1));
    EXPECT_EQ(reg.GetRegistryValue(HKCU, key, QStringLiteral("Data")), QVariant(QByteArray("\x01\x0a\xff", 3)));
    EXPECT_EQ(reg.GetRegistryValue(HKCU, key, QStringLiteral("Expand")), QVariant(QStringLiteral("%APPDATA%\\墨凡")));
    EXPECT_EQ(reg.GetRegistryValue(HKCU, key, QStringLiteral("Multi")), QVariant(QStringLiteral("一") + QChar(0) + QChar(0) + QStringLiteral("x\"y")));
    // Absent values and keys give the default, or an empty value.
    EXPECT_EQ(reg.GetRegistryValue(HKCU, key, QStringLiteral("none"), 7), QVariant(7));
    EXPECT_FALSE(reg.GetRegistryValue(HKCU, QStringLiteral("Software\\none"), QStringLiteral("Path")).isValid());
    // The stand-in's string reads stay as they were: texts read, typed values do not.
    QString text;
    EXPECT_TRUE(sys::registry::readString(sys::registry::RootKey::CurrentUser, key, QStringLiteral("Path"), text));
    EXPECT_EQ(text, QStringLiteral("C:\\Temp"));
    EXPECT_FALSE(sys::registry::readString(sys::registry::RootKey::CurrentUser, key, QStringLiteral("Count"), text));
    EXPECT_EQ(cReg::StrLen(QStringLiteral("ab工程")), 6);
}

TEST_F(Reg, KeysAreCreatedListedAndDeleted)
{
    EXPECT_FALSE(reg.SetRegistryValue(HKCU, QStringLiteral("Software\\New"), QStringLiteral("v"), QStringLiteral("x")));
    EXPECT_FALSE(reg.CheckRegistryKey(HKCU, QStringLiteral("Software\\New")));
    EXPECT_FALSE(reg.CreateRegistryKey(HKCU, QStringLiteral("Software\\New")));
    EXPECT_TRUE(reg.CreateRegistryKey(HKCU, QStringLiteral("Software\\New")));
    EXPECT_TRUE(reg.CheckRegistryKey(HKCU, QStringLiteral("Software\\New")));
    reg.CreateRegistryKey(HKCU, QStringLiteral("Software\\New\\A"));
    reg.CreateRegistryKey(HKCU, QStringLiteral("Software\\New\\B"));
    EXPECT_TRUE(reg.SetRegistryValue(HKCU, QStringLiteral("Software\\New"), QStringLiteral("1"), QStringLiteral("a.gcj")));
    EXPECT_TRUE(reg.SetRegistryValue(HKCU, QStringLiteral("Software\\New"), QStringLiteral("2"), QStringLiteral("b.gcj")));
    EXPECT_EQ(reg.EnumRegistryKeys(HKCU, QStringLiteral("Software\\New")), (QStringList{"A", "B"}));
    const auto values = reg.EnumRegistryValuesEx(HKCU, QStringLiteral("Software\\New"));
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0].name, QStringLiteral("1"));
    EXPECT_EQ(values[1].data, QVariant(QStringLiteral("b.gcj")));
    EXPECT_EQ(values[1].kind, cReg::kText);
    EXPECT_TRUE(reg.DeleteRegistryValue(HKCU, QStringLiteral("Software\\New"), QStringLiteral("1")));
    EXPECT_FALSE(reg.DeleteRegistryValue(HKCU, QStringLiteral("Software\\New"), QStringLiteral("1")));
    EXPECT_EQ(reg.EnumRegistryValues(HKCU, QStringLiteral("Software\\New")).size(), 1);
    reg.DeleteRegistryKey(HKCU, QStringLiteral("Software\\New"));
    EXPECT_FALSE(reg.CheckRegistryKey(HKCU, QStringLiteral("Software\\New")));
    EXPECT_TRUE(reg.EnumRegistryValues(HKCU, QStringLiteral("Software\\New")).isEmpty());
    EXPECT_THROW(reg.CreateRegistryKey(0x80000004, QStringLiteral("x")), AppError);
    try {
        reg.CreateRegistryKey(HKCU, QStringLiteral("bad\\\\path"));
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 1001);
        EXPECT_EQ(e.description(), QStringLiteral("Unable to create the registry key"));
    }
}

TEST_F(Reg, ExportWritesWellFormedRegedit4)
{
    const QString key = QStringLiteral("Software\\T");
    reg.CreateRegistryKey(HKCU, key);
    reg.SetRegistryValue(HKCU, key, QStringLiteral("Path"), QStringLiteral("D:\\Data\\x"));
    reg.SetRegistryValue(HKCU, key, QString(), QStringLiteral("a\\b"));
    reg.SetRegistryValue(HKCU, key, QStringLiteral("Q"), QStringLiteral("say \"x\""));
    reg.SetRegistryValue(HKCU, key, QStringLiteral("Count"), -1);
    reg.SetRegistryValue(HKCU, key, QStringLiteral("Data"), QByteArray(1, 5));
    sys::registry::Value expand;
    expand.kind = sys::registry::ValueKind::ExpandText;
    expand.text = QStringLiteral("%A%");
    sys::registry::writeValue(sys::registry::RootKey::CurrentUser, key, QStringLiteral("E"), expand);
    sys::registry::Value multi;
    multi.kind = sys::registry::ValueKind::MultiText;
    multi.parts = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    sys::registry::writeValue(sys::registry::RootKey::CurrentUser, key, QStringLiteral("M"), multi);
    reg.SaveRegToFile(HKCU, key, path(QStringLiteral("out.reg")), false, false);
    const QString text = readText(QStringLiteral("out.reg"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\T]\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\n")));
    for (const char* line : {"\"Path\"=\"D:\\\\Data\\\\x\"\r\n", "@=\"a\\\\b\"\r\n", "\"Q\"=\"say \\\"x\\\"\"\r\n", "\"Count\"=dword:FFFFFFFF\r\n",
                             "\"Data\"=hex:05\r\n", "\"E\"=hex(2):25,41,25,00\r\n", "\"M\"=hex(7):61,00,62,00,00\r\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;

    // A second key appended: one head; a fresh export replaces the file.
    reg.CreateRegistryKey(HKCU, QStringLiteral("Software\\U"));
    reg.SaveRegToFile(HKCU, QStringLiteral("Software\\U"), path(QStringLiteral("out.reg")), false, true);
    EXPECT_EQ(readText(QStringLiteral("out.reg")).count(QStringLiteral("REGEDIT4")), 1);
    EXPECT_TRUE(readText(QStringLiteral("out.reg")).endsWith(QStringLiteral("[HKEY_CURRENT_USER\\Software\\U]\r\n\r\n")));
    reg.SaveRegToFile(HKCU, QStringLiteral("Software\\U"), path(QStringLiteral("out.reg")), false, false);
    EXPECT_EQ(readText(QStringLiteral("out.reg")), QStringLiteral("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\U]\r\n\r\n"));
}

TEST_F(Reg, ATreeExportedAndImportedComesBackExactly)
{
    fillEveryKind(QStringLiteral("Software\\墨凡"));
    fillEveryKind(QStringLiteral("Software\\墨凡\\子键"));
    reg.CreateRegistryKey(HKCU, QStringLiteral("Software\\墨凡\\Empty"));
    reg.SaveRegToFile(HKCU, QStringLiteral("Software\\墨凡"), path(QStringLiteral("tree.reg")), true, false);
    const QString text = readText(QStringLiteral("tree.reg"));
    EXPECT_LT(text.indexOf(QStringLiteral("[HKEY_CURRENT_USER\\Software\\墨凡]")), text.indexOf(QStringLiteral("[HKEY_CURRENT_USER\\Software\\墨凡\\Empty]")));

    const auto before = reg.EnumRegistryValuesEx(HKCU, QStringLiteral("Software\\墨凡\\子键"));
    reg.DeleteRegistryKey(HKCU, QStringLiteral("Software\\墨凡"));
    ASSERT_FALSE(reg.CheckRegistryKey(HKCU, QStringLiteral("Software\\墨凡")));
    EXPECT_EQ(reg.ApplyRegFile(path(QStringLiteral("tree.reg"))), QString());
    EXPECT_TRUE(reg.CheckRegistryKey(HKCU, QStringLiteral("Software\\墨凡\\Empty")));
    for (const QString& key : {QStringLiteral("Software\\墨凡"), QStringLiteral("Software\\墨凡\\子键")}) {
        const auto after = reg.EnumRegistryValuesEx(HKCU, key);
        ASSERT_EQ(after.size(), before.size());
        for (qsizetype i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].name, before[i].name);
            EXPECT_EQ(after[i].data, before[i].data) << after[i].name.toStdString();
            EXPECT_EQ(after[i].kind, before[i].kind);
        }
        sys::registry::Value v;
        ASSERT_TRUE(sys::registry::readValue(sys::registry::RootKey::CurrentUser, key, QStringLiteral("Multi"), v));
        EXPECT_EQ(v.kind, sys::registry::ValueKind::MultiText);
        EXPECT_EQ(v.parts, (QStringList{QStringLiteral("一"), QString(), QStringLiteral("x\"y")}));
        ASSERT_TRUE(sys::registry::readValue(sys::registry::RootKey::CurrentUser, key, QStringLiteral("Expand"), v));
        EXPECT_EQ(v.kind, sys::registry::ValueKind::ExpandText);
    }
    // Exporting again gives the same file.
    reg.SaveRegToFile(HKCU, QStringLiteral("Software\\墨凡"), path(QStringLiteral("again.reg")), true, false);
    EXPECT_EQ(readText(QStringLiteral("again.reg")), text);
}

TEST_F(Reg, HostileFilesAreRefusedWithTheirLineAndChangeNothing)
{
    reg.CreateRegistryKey(HKCU, QStringLiteral("Software\\Keep"));
    reg.SetRegistryValue(HKCU, QStringLiteral("Software\\Keep"), QStringLiteral("v"), QStringLiteral("old"));
    const QByteArray kept = registryBytes();
    const struct { const char* what; const char* body; int line; } cases[] = {
        {"unknown root", "[HKEY_NOWHERE\\x]\r\n\"a\"=\"b\"\r\n", 3},
        {"broken hex", "[HKEY_CURRENT_USER\\Software\\Keep]\r\n\"v\"=hex:0G,12\r\n", 4},
        {"broken hex(2)", "[HKEY_CURRENT_USER\\Software\\Keep]\r\n\"v\"=hex(2):41,42\r\n", 4},
        {"unterminated string", "[HKEY_CURRENT_USER\\Software\\Keep]\r\n\"v\"=\"new\r\n", 4},
        {"unterminated name", "[HKEY_CURRENT_USER\\Software\\Keep]\r\n\"v=\"new\"\r\n", 4},
        {"short dword", "[HKEY_CURRENT_USER\\Software\\Keep]\r\n\"v\"=dword:12\r\n", 4},
        {"unknown kind", "[HKEY_CURRENT_USER\\Software\\Keep]\r\n\"v\"=hex(b):00\r\n", 4},
        {"value before a key", "\"v\"=\"new\"\r\n", 3},
        {"bad key path", "[HKEY_CURRENT_USER\\a\\\\b]\r\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(QStringLiteral("bad.reg"), QStringLiteral("REGEDIT4\r\n\r\n") + QString::fromUtf8(c.body));
        const QString error = reg.ApplyRegFile(path(QStringLiteral("bad.reg")));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Line %1:").arg(c.line))) << error.toStdString();
        EXPECT_EQ(registryBytes(), kept);
    }
    writeText(QStringLiteral("bad.reg"), QStringLiteral("[HKEY_CURRENT_USER\\Software\\Keep]\r\n"));
    EXPECT_TRUE(reg.ApplyRegFile(path(QStringLiteral("bad.reg"))).startsWith(QStringLiteral("Line 1:")));
    EXPECT_FALSE(reg.ApplyRegFile(path(QStringLiteral("missing.reg"))).isEmpty());
    EXPECT_FALSE(reg.ApplyRegFile(dir.path()).isEmpty());
    EXPECT_EQ(registryBytes(), kept);
}

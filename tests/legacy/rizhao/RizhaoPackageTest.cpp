// The earlier Rizhao export's package of layout "0005": a folder's zipped databases packed in
// name order and read back member for member, the kind by pricing mode, an empty folder writing
// nothing, and the reader's refusals with nothing extracted.
#include "legacy/rizhao/RizhaoPackage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

quint32 u32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }

QByteArray le(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

class RizhaoPackageTest : public ::testing::Test {
protected:
    QString at(const QString& rel) const { return dir.path() + u'/' + rel; }
    // A folder of databases (their contents by name), zipped as the export leaves them.
    QString folderOf(const QList<std::pair<QString, QByteArray>>& databases)
    {
        const QString folder = at(QStringLiteral("f%1").arg(++folders));
        QDir().mkpath(folder);
        for (const auto& [name, content] : databases)
            writeAll(folder + u'/' + name, content);
        QString error;
        EXPECT_TRUE(legacyrz::ZipMdbFiles(folder, &error)) << error.toStdString();
        return folder;
    }
    static QByteArray content(int size, int seed)
    {
        QByteArray b(size, '\0');
        for (int k = 0; k < size; ++k)
            b[k] = char((k * 7 + seed) & 0xff);
        return b;
    }
    QTemporaryDir dir;
    int folders = 0;
};

// One member of 201 bytes at 524, its count and entry size; the kind at 202 by pricing mode; the
// member's name zero-filled in its entry.
TEST_F(RizhaoPackageTest, OneMemberAndTheKindByPricingMode)
{
    // The packer takes the member's bytes as they are: 201 of them.
    const QString folder = at(QStringLiteral("one"));
    const QByteArray member = content(201, 3);
    writeAll(folder + QStringLiteral("/RZJK.mdb"), member);
    for (const auto& [jjKind, kind] : {std::pair{1, 4u}, std::pair{2, 1u}, std::pair{0, 1u}}) {
        const QString package = at(QStringLiteral("out/日照.qdz"));
        QString error;
        QDir().mkpath(at(QStringLiteral("out")));
        ASSERT_TRUE(legacyrz::MakeQdzFile(folder, package, jjKind, &error)) << error.toStdString();
        const QByteArray b = readAll(package);
        EXPECT_EQ(b.left(7), QByteArray("ZAVAZEV"));
        EXPECT_EQ(b.mid(10, 4), QByteArray("0005"));
        EXPECT_EQ(u32(b, 194), 268u);
        EXPECT_EQ(u32(b, 198), 1u);
        EXPECT_EQ(u32(b, 202), kind) << jjKind;
        EXPECT_EQ(b.mid(256, 4), QByteArray(".mdb"));
        EXPECT_EQ(u32(b, 256 + 4), 524u);
        EXPECT_EQ(u32(b, 256 + 8), 201u);
        EXPECT_EQ(b.mid(256 + 12, 256), QByteArray("RZJK.mdb") + QByteArray(248, '\0'));
        EXPECT_EQ(b.mid(524), member);
    }
}

// Three databases come back member for member, in name order, under their names.
TEST_F(RizhaoPackageTest, ThreeMembersReadBack)
{
    const QList<std::pair<QString, QByteArray>> databases = {
        {QStringLiteral("乙.mdb"), content(3000, 2)}, {QStringLiteral("RZJK.mdb"), content(12000, 5)},
        {QStringLiteral("甲.mdb"), content(1, 9)}};
    const QString folder = folderOf(databases);
    writeAll(folder + QStringLiteral("/说明.txt"), "not a member");
    const QString package = at(QStringLiteral("three.qdz"));
    QString error;
    ASSERT_TRUE(legacyrz::MakeQdzFile(folder, package, 2, &error)) << error.toStdString();
    EXPECT_EQ(u32(readAll(package), 198), 3u);
    QStringList out;
    ASSERT_TRUE(legacyrz::OpenQdzFile(package, at(QStringLiteral("back")), &out, &error)) << error.toStdString();
    QStringList names;
    for (const QString& path : out)
        names << QFileInfo(path).fileName();
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);  // name order, as they were packed
    ASSERT_EQ(out.size(), 3);
    for (const auto& [name, bytes] : databases) {
        const int i = int(names.indexOf(name));
        ASSERT_GE(i, 0) << name.toStdString();
        EXPECT_EQ(readAll(out[i]), bytes) << name.toStdString();
    }
}

// A folder without databases, or with more than ten, writes nothing and keeps the old package.
TEST_F(RizhaoPackageTest, NothingToPackWritesNothing)
{
    QList<std::pair<QString, QByteArray>> eleven;
    for (int i = 0; i < 11; ++i)
        eleven.push_back({QStringLiteral("u%1.mdb").arg(i, 2, 10, QLatin1Char('0')), content(10, i)});
    const QString empty = at(QStringLiteral("empty"));
    QDir().mkpath(empty);
    writeAll(empty + QStringLiteral("/readme.txt"), "x");
    for (const QString& folder : {empty, folderOf(eleven)}) {
        const QString package = at(QStringLiteral("kept.qdz"));
        writeAll(package, "the package before");
        QString error;
        EXPECT_FALSE(legacyrz::MakeQdzFile(folder, package, 2, &error)) << folder.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readAll(package), QByteArray("the package before"));
    }
}

// The reader refuses what is not a sound package of layout 0005, naming the file, and extracts
// nothing.
TEST_F(RizhaoPackageTest, ReaderRefusals)
{
    const QString folder = folderOf({{QStringLiteral("RZJK.mdb"), content(800, 4)}});
    const QString good = at(QStringLiteral("good.qdz"));
    QString error;
    ASSERT_TRUE(legacyrz::MakeQdzFile(folder, good, 2, &error)) << error.toStdString();
    const QByteArray sound = readAll(good);
    const auto with = [&](int at, const QByteArray& bytes) {
        QByteArray b = sound;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"shorter than the header", sound.left(100)},
        {"another signature", with(0, "ZAVAZEX")},
        {"version 0008", with(10, "0008")},
        {"no member", with(198, le(0))},
        {"eleven members", with(198, le(11))},
        {"cut inside the directory", sound.left(300)},
        {"a member past the end", sound.left(sound.size() - 1)},
        {"an offset inside the directory", with(256 + 4, le(260))},
        {"a member that is no zip archive", with(524, "garbage!")},
    };
    for (const auto& [what, bytes] : cases) {
        const QString path = at(QStringLiteral("bad.qdz"));
        writeAll(path, bytes);
        const QString out = at(QStringLiteral("refused"));
        QDir(out).removeRecursively();
        QStringList databases;
        error.clear();
        EXPECT_FALSE(legacyrz::OpenQdzFile(path, out, &databases, &error)) << what;
        EXPECT_TRUE(error.contains(QStringLiteral("bad.qdz"))) << what << ": " << error.toStdString();
        EXPECT_TRUE(!QDir(out).exists() || QDir(out).isEmpty()) << what;
    }
}

}  // namespace

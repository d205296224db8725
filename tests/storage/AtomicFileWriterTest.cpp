#include "StorageTestSupport.h"

#include "storage/AtomicFileWriter.h"

using namespace storetest;

namespace {

// A writer given a temporary name writes through exactly that file, whatever an interrupted
// run left there, and never through a link someone put in its place.
TEST(AtomicFileWriter, WritesThroughTheGivenTemporaryName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("工程.ZQWJ"));
    const QString temp = target + QStringLiteral("%tmp");
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    writeFile(target, "old");
    writeFile(elsewhere, "keep");
    ASSERT_TRUE(QFile::link(elsewhere, temp));  // a leftover in the way, and a link at that

    storage::AtomicFileWriter out(target, temp);
    ASSERT_TRUE(out.open()) << out.errorString().toStdString();
    ASSERT_TRUE(out.write(QByteArray("new")));
    const QFileInfo during(temp);
    EXPECT_TRUE(during.isFile() && !during.isSymLink());
    EXPECT_EQ(readFile(temp), QByteArray("new"));
    EXPECT_EQ(readFile(target), QByteArray("old"));
    ASSERT_TRUE(out.commit());

    EXPECT_EQ(readFile(target), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_EQ(readFile(elsewhere), QByteArray("keep"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(AtomicFileWriter, AWriterLeftWithoutCommitRemovesItsTemporaryFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("a.txt"));
    writeFile(target, "old");
    for (const QString& temp : {QString(), target + QStringLiteral("%tmp")}) {
        {
            storage::AtomicFileWriter out(target, temp);
            ASSERT_TRUE(out.open());
            ASSERT_TRUE(out.write(QByteArray("half")));
        }
        EXPECT_EQ(readFile(target), QByteArray("old"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.txt")});
    }
}

}  // namespace

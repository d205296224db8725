#include "StorageTestSupport.h"

#include "storage/AtomicFileWriter.h"

#include <cerrno>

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

namespace {

// A failed write says why in the messages' language: the user reads "磁盘空间不足", not the
// system's English text.
TEST(AtomicFileWriter, AFailureSaysItsCauseInChinese)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    storage::AtomicFileWriter out(dir.filePath(QStringLiteral("没有的文件夹/工程.ZQWJ")));
    ASSERT_FALSE(out.open());
    EXPECT_TRUE(out.errorString().contains(QStringLiteral("文件或文件夹不存在"))) << out.errorString().toStdString();
    EXPECT_FALSE(out.errorString().contains(QStringLiteral("No such"))) << out.errorString().toStdString();

    const struct {
        int err;
        const char* text;
    } causes[] = {{ENOSPC, "磁盘空间不足"}, {EDQUOT, "超出了磁盘配额"}, {EACCES, "没有权限"},
                  {EPERM, "没有权限"},     {EROFS, "磁盘是只读的"},   {EIO, "读写磁盘时出错"}};
    for (const auto& c : causes)
        EXPECT_EQ(storage::systemErrorText(c.err), QString::fromUtf8(c.text)) << c.err;
    EXPECT_FALSE(storage::systemErrorText(EOVERFLOW).isEmpty());
}

}  // namespace

// Packages from outside whose members would unpack to more than any real exchange database: a
// bid-evaluation package (.qdz) and a Jinan tender package are refused while their directories
// are read, before a byte of the member is written, in a child process under a time limit and a
// file-size limit (a member unpacked whole would run into it).
#include "common/LimitedChild.h"
#include "common/TestFiles.h"
#include "ebid/bideval/QdzFile.h"
#include "ebid/jinan/JinanTender.h"
#include "foundation/CGUnzipFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <zip.h>

namespace {

using testfiles::readFile;
using testfiles::withDeclaredSize;
using testfiles::writeFile;

// A zip of one entry, deflated or stored.
void zipOne(const QString& archive, const QByteArray& name, const QByteArray& data, zip_int32_t method)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
    const zip_int64_t index = zip_file_add(z, name.constData(), src, ZIP_FL_ENC_GUESS);
    ASSERT_GE(index, 0);
    zip_set_file_compression(z, zip_uint64_t(index), method, 1);
    ASSERT_EQ(zip_close(z), 0);
}

QByteArray noise(int size)
{
    QByteArray b(size, '\0');
    QRandomGenerator gen(7);
    for (char& c : b)
        c = char(gen.bounded(256));
    return b;
}

class PackageBoundsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString at(const QString& rel) const { return dir.filePath(rel); }

    // The two members that no real package holds: 70 MiB of zeros deflated to a thousandth, and a
    // megabyte that declares 600 MiB.
    void makeBombs()
    {
        zipOne(at(QStringLiteral("bomb/库.mdb")), "库.mdb", QByteArray(70 << 20, '\0'), ZIP_CM_DEFLATE);
        zipOne(at(QStringLiteral("large/库.mdb")), "库.mdb", noise(1 << 20), ZIP_CM_STORE);
        writeFile(at(QStringLiteral("large/库.mdb")), withDeclaredSize(readFile(at(QStringLiteral("large/库.mdb"))), 600u << 20));
    }

    // Runs `open` in a child that may write no file of more than 8 MiB; the refusal's text it gave.
    QString refusalInChild(const std::function<bool(QString*)>& open)
    {
        const QString answer = at(QStringLiteral("answer.txt"));
        QFile::remove(answer);
        const testchild::Outcome o = testchild::run({60, 2LL << 30, 8 << 20}, [&] {
            QString error;
            if (open(&error))
                return 2;
            QFile f(answer);
            if (!f.open(QIODevice::WriteOnly))
                return 3;
            f.write(error.toUtf8());
            return 0;
        });
        EXPECT_TRUE(o.ok()) << "exit " << o.code << " signal " << o.signal << (o.timedOut ? " timed out" : "");
        return QString::fromUtf8(readFile(answer));
    }

    QTemporaryDir dir;
};

TEST_F(PackageBoundsTest, ABidEvaluationPackageWhoseMemberWouldUnpackPastTheBoundsIsRefusedUnwritten)
{
    QDir().mkpath(at(QStringLiteral("bomb")));
    QDir().mkpath(at(QStringLiteral("large")));
    makeBombs();
    ASSERT_LT(QFileInfo(at(QStringLiteral("bomb/库.mdb"))).size(), 1 << 20);
    const struct {
        const char* member;
        const char* refusal;
    } cases[] = {{"bomb", "100倍以上"}, {"large", "最多536870912字节"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        const QString package = at(QString::fromLatin1(c.member) + QStringLiteral(".qdz"));
        QString error;
        ASSERT_TRUE(bideval::writeQdz(package, {at(QString::fromLatin1(c.member) + QStringLiteral("/库.mdb"))}, 2, &error))
            << error.toStdString();
        const QString out = at(QStringLiteral("out"));
        const QString refusal = refusalInChild([&](QString* why) {
            QString database;
            return bideval::openQdzFile(package, out, &database, why);
        });
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
        EXPECT_TRUE(QDir(out).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) << "nothing stays";
    }
}

TEST_F(PackageBoundsTest, AJinanTenderPackageWhoseDatabaseWouldUnpackPastTheBoundsIsRefusedUnwritten)
{
    const QString package = at(QStringLiteral("办公楼.招标清单"));
    zipOne(package, "办公楼.单项招标", QByteArray(70 << 20, '\0'), ZIP_CM_DEFLATE);
    const QString refusal = refusalInChild([&](QString* why) {
        jinan::TenderSource source;
        return source.open(package, why);
    });
    EXPECT_TRUE(refusal.contains(QStringLiteral("100倍以上"))) << refusal.toStdString();
}

}  // namespace

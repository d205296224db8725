// Access files from outside read apart from the program: the property blocks libmdb walks are
// checked before it sees them, the header page is looked at before the rest is read, what an
// import reads is bounded, and a reader that dies, hangs or runs away with memory is a message
// naming the file.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "common/LimitedChild.h"
#include "common/TestFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/jet/AccessRead.h"
#include "platform/db/jet/AccessReply.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/db/jet/JetFile.h"
#include "platform/db/jet/JetPage.h"
#include "platform/db/jet/JetProperties.h"
#include "platform/db/jet/JetWriter.h"

namespace {

using jet::page::get16;
using jet::page::get32;

// An export's file: a table whose fields have defaults, which go into the catalog as a property
// block ("MR2").
QByteArray exportWithDefaults(const QString& dir)
{
    const QString path = dir + QStringLiteral("/defaults.mdb");
    jet::Writer w;
    w.open(path);
    jet::TableDef t{QStringLiteral("清单"), {{QStringLiteral("编码"), jet::Type::Text, 20, false}, {QStringLiteral("Qty"), jet::Type::Double, 0, false}}, false};
    t.columns[0].defaultValue = QStringLiteral("\"无\"");
    t.columns[1].defaultValue = QStringLiteral("0");
    w.beginTable(t);
    const QVariant row[] = {QStringLiteral("010101001"), 2.5};
    w.addRow(row, 2);
    w.finish();
    const QByteArray bytes = testfiles::readFile(path);
    QFile::remove(path);
    return bytes;
}

// Where the parts of the file's property block lie: the block itself, its names chunk, the first
// column's block and its first entry.
struct Blob {
    qsizetype at = -1;        // "MR2"
    qsizetype names = -1;     // the names chunk's length
    qsizetype column = -1;    // the first column block's chunk length
    qsizetype entry = -1;     // that block's first entry
};

Blob findBlob(const QByteArray& f)
{
    Blob b;
    b.at = f.indexOf(QByteArray("MR2\0", 4));
    const auto* p = reinterpret_cast<const std::uint8_t*>(f.constData());
    b.names = b.at + 4;
    const qsizetype table = b.names + get32(p + b.names);
    b.column = table + get32(p + table);
    const qsizetype body = b.column + 6;
    b.entry = body + 6 + get16(p + body + 4);
    return b;
}

void put16(QByteArray& f, qsizetype at, std::uint16_t v)
{
    jet::page::put16(reinterpret_cast<std::uint8_t*>(f.data()) + at, v);
}
void put32(QByteArray& f, qsizetype at, std::uint32_t v)
{
    jet::page::put32(reinterpret_cast<std::uint8_t*>(f.data()) + at, v);
}

struct Damage {
    const char* what;
    std::function<void(QByteArray&, const Blob&)> spoil;
};

// Each a change of a byte or two that libmdb would loop on, read past its buffer on, or take
// without a word.
const std::vector<Damage>& damages()
{
    static const std::vector<Damage> list = {
        {"a chunk of length 0", [](QByteArray& f, const Blob& b) { put32(f, b.names, 0); }},
        {"a chunk longer than the block", [](QByteArray& f, const Blob& b) { put32(f, b.names, 0xFFFF); }},
        {"a name longer than its chunk", [](QByteArray& f, const Blob& b) { put16(f, b.names + 6, 0x7FFF); }},
        {"a block name longer than its block", [](QByteArray& f, const Blob& b) { put16(f, b.column + 6 + 4, 0x7FFF); }},
        {"an entry of length 0", [](QByteArray& f, const Blob& b) { put16(f, b.entry, 0); }},
        {"a value longer than its entry", [](QByteArray& f, const Blob& b) { put16(f, b.entry + 6, 0x7FFF); }},
        {"a name index past the names", [](QByteArray& f, const Blob& b) { put16(f, b.entry + 4, 7); }},
        {"a value of currency type", [](QByteArray& f, const Blob& b) { f[b.entry + 3] = char(jet::Type::Currency); }},
        {"a chunk of unknown type", [](QByteArray& f, const Blob& b) { put16(f, b.column + 4, 0x33); }},
        {"not a property block", [](QByteArray& f, const Blob& b) { f[b.at] = 'X'; }},
    };
    return list;
}

class AccessReader : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        testfiles::writeFile(path, bytes);
        return path;
    }
};

TEST_F(AccessReader, TheWritersPropertyBlocksPassTheCheckAndEveryDamageIsRefused)
{
    const QByteArray good = exportWithDefaults(dir.path());
    const Blob blob = findBlob(good);
    ASSERT_GT(blob.at, 0);
    const jet::File sound(write(QStringLiteral("good.mdb"), good));
    ASSERT_EQ(sound.properties().size(), 1u);
    EXPECT_TRUE(jet::validProperties(sound.properties()[0]));
    for (const Damage& d : damages()) {
        QByteArray file = good;
        d.spoil(file, blob);
        const QString path = write(QStringLiteral("坏属性.mdb"), file);
        try {
            jet::File checked(path);
            ADD_FAILURE() << d.what << ": taken";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.code(), db::code::Corrupt) << d.what;
            EXPECT_TRUE(e.message().contains(path)) << d.what << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("属性"))) << d.what << ": " << e.message().toStdString();
        }
    }
}

// Through the import road, in a child under limits: libmdb looped here on the damaged block until
// the machine's memory was gone.
TEST_F(AccessReader, AnImportOfADamagedPropertyBlockIsAMessageNamingTheFile)
{
    const QByteArray good = exportWithDefaults(dir.path());
    QByteArray file = good;
    damages()[0].spoil(file, findBlob(good));
    const QString path = write(QStringLiteral("环.mdb"), file);
    const testchild::Outcome o = testchild::run({30, qint64(1) << 30, 0}, [&] {
        try {
            db::ExchangeDb::openAccess(path);
            return 1;
        } catch (const db::Error& e) {
            return e.message().contains(path) && e.message().contains(QStringLiteral("已损坏")) ? 0 : 2;
        }
    });
    EXPECT_FALSE(o.timedOut);
    EXPECT_TRUE(o.ok()) << o.code << " " << o.signal;
    // The sound file reads, defaults and all.
    db::ExchangeDb x = db::ExchangeDb::openAccess(write(QStringLiteral("好.mdb"), good));
    EXPECT_EQ(x.connection().query(QStringLiteral("SELECT 编码 FROM 清单")).text(0), QStringLiteral("010101001"));
}

// The first page decides whether the rest is read: a file that is no Access database, or one
// larger than an import reads, is refused without its body being read into memory.
TEST_F(AccessReader, TheHeaderPageIsLookedAtBeforeTheRestIsRead)
{
    const QByteArray good = exportWithDefaults(dir.path());
    const struct {
        const char* what;
        QByteArray first;
        qint64 size;
        int code;
        const char* says;
    } cases[] = {
        {"no Access file", QByteArray(4096, 'x'), qint64(1500) << 20, db::code::NotADatabase, "不是 Access 数据库"},
        {"larger than an import reads", good.left(4096), qint64(600) << 20, db::code::Failed, "512 MB"},
    };
    for (const auto& c : cases) {
        const QString path = write(QStringLiteral("大.mdb"), c.first);
        ASSERT_TRUE(QFile::resize(path, c.size)) << c.what;  // sparse: no room taken on the disk
        const testchild::Outcome o = testchild::run({30, qint64(1) << 30, 0}, [&] {
            try {
                db::ExchangeDb::openAccess(path);
                return 1;
            } catch (const db::Error& e) {
                if (e.code() != c.code || !e.message().contains(path) || !e.message().contains(QString::fromUtf8(c.says)))
                    return 2;
            }
            struct rusage use {};
            ::getrusage(RUSAGE_SELF, &use);
            return use.ru_maxrss < 400 * 1024 ? 0 : 3;  // kilobytes: nowhere near the file's size
        });
        EXPECT_FALSE(o.timedOut) << c.what;
        EXPECT_TRUE(o.ok()) << c.what << ": " << o.code << " " << o.signal;
        QFile::remove(path);
    }
}

// More rows than an import reads are refused with a message that says so, before they are read.
TEST_F(AccessReader, MoreRowsThanAnImportReadsAreRefused)
{
    const QString path = dir.filePath(QStringLiteral("百万.mdb"));
    {
        jet::Writer w;
        w.open(path);
        w.beginTable({QStringLiteral("T"), {{QStringLiteral("F"), jet::Type::Bool, 0, false}}, false});
        const QVariant row[] = {true};
        for (qint64 i = 0; i <= jet::MaxRows; ++i)
            w.addRow(row, 1);
        w.finish();
    }
    try {
        db::ExchangeDb::openAccess(path);
        ADD_FAILURE() << "opened";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("超过 500000 行"))) << e.message().toStdString();
    }
}

// The reading reports how far it has come: rows checked, then rows copied, up to twice the rows.
TEST_F(AccessReader, TheReadingReportsItsProgressToTheEnd)
{
    const QString path = dir.filePath(QStringLiteral("rows.mdb"));
    {
        jet::Writer w;
        w.open(path);
        w.beginTable({QStringLiteral("T"), {{QStringLiteral("N"), jet::Type::Long, 0, false}}, false});
        for (int i = 0; i < 3000; ++i) {
            const QVariant row[] = {i};
            w.addRow(row, 1);
        }
        w.finish();
    }
    std::vector<std::pair<qint64, qint64>> steps;
    db::readAccessInto(path, dir.filePath(QStringLiteral("working.db")), [&](qint64 done, qint64 total) { steps.emplace_back(done, total); });
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.back(), (std::pair<qint64, qint64>{6000, 6000}));
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_LE(steps[i - 1].first, steps[i].first);
}

// The reader is a program of its own: one that dies, hangs, grows without end or answers nonsense
// is a message naming the file, and this process goes on. A long read shows its progress.
TEST_F(AccessReader, AReaderThatDiesHangsOrGrowsIsAMessageNamingTheFile)
{
    const QString file = write(QStringLiteral("好.mdb"), exportWithDefaults(dir.path()));
    const auto script = [this](const QString& name, const QByteArray& body) {
        const QString path = dir.filePath(name);
        testfiles::writeFile(path, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    };
    const struct {
        const char* name;
        QByteArray body;
        const char* says;
    } cases[] = {
        {"crash.sh", "kill -SEGV $$", "已损坏"},
        {"hangs.sh", "exec sleep 30", "秒仍未完成"},
        {"grows.sh", "exec tail /dev/zero", "内存超过 64 MB"},
        {"nonsense.sh", "echo nonsense", "已损坏"},
        {"half.sh", "printf 'P 1 2\\n'; exit 3", "已损坏"},
        {"silent.sh", "exit 0", "已损坏"},
    };
    for (const auto& c : cases) {
        db::setAccessReader(script(QString::fromUtf8(c.name), c.body), 1000, qint64(64) << 20);
        try {
            db::ExchangeDb::openAccess(file);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(file)) << c.name << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << c.name << ": " << e.message().toStdString();
        }
    }
    // A refusal the reader gives comes back as it gave it.
    const QString refusal = write(QStringLiteral("refusal.txt"), jet::reply::refusal(db::code::Corrupt, QStringLiteral("说明")));
    db::setAccessReader(script(QStringLiteral("refuses.sh"), "cat '" + QFile::encodeName(refusal) + "'; exit 3"));
    try {
        db::ExchangeDb::openAccess(file);
        ADD_FAILURE() << "opened";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.code(), db::code::Corrupt);
        EXPECT_EQ(e.message(), QStringLiteral("说明"));
    }

    // Progress as the reader reports it, once the read has run a while; then the window goes.
    struct Recorder : db::AccessReadProgress {
        std::vector<std::pair<qint64, qint64>> steps;
        int ends = 0;
        void step(const QString&, qint64 done, qint64 total) override { steps.emplace_back(done, total); }
        void finished() override { ++ends; }
    } recorder;
    const QString working = dir.filePath(QStringLiteral("copy.db"));
    {
        db::Connection c;
        c.open(working, QString(), db::Connection::OpenMode::CreateIfMissing);
        c.execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    }
    db::setAccessReader(script(QStringLiteral("slow.sh"), "sleep 0.5; printf 'P 10 100\\n'; sleep 0.2; printf 'P 100 100\\n'; cp '"
                                                              + QFile::encodeName(working) + "' \"$2\"; printf 'OK\\n'"));
    db::setAccessReadProgress(&recorder);
    {
        db::ExchangeDb x = db::ExchangeDb::openAccess(file);
        EXPECT_TRUE(x.connection().tableNames().contains(QStringLiteral("T")));
    }
    db::setAccessReadProgress(nullptr);
    EXPECT_EQ(recorder.ends, 1);
    ASSERT_FALSE(recorder.steps.empty());
    EXPECT_EQ(recorder.steps.back(), (std::pair<qint64, qint64>{100, 100}));

    db::setAccessReader(QString());
    db::ExchangeDb x = db::ExchangeDb::openAccess(file);
    EXPECT_EQ(x.connection().query(QStringLiteral("SELECT COUNT(*) FROM 清单")).value(0).toInt(), 1);
}

// A reader that spins holds an import only as long as a real read of the largest file could
// take the processor, far less than the wall-clock time a slow disk may need; it is told as such.
TEST_F(AccessReader, ASpinningReaderIsStoppedByItsProcessorTimeLongBeforeTheWallClock)
{
    db::setAccessReader(QString());
    const db::AccessReaderLimits usual = db::accessReaderLimits();
    EXPECT_LE(usual.cpuSeconds * 5, usual.timeoutMs / 1000)
        << usual.cpuSeconds << " s of processor time against " << usual.timeoutMs / 1000 << " s";

    const QString file = write(QStringLiteral("转.mdb"), exportWithDefaults(dir.path()));
    const QString spinner = dir.filePath(QStringLiteral("spins.sh"));
    testfiles::writeFile(spinner, "#!/bin/sh\nwhile :; do :; done\n");
    QFile::setPermissions(spinner, QFile::permissions(spinner) | QFileDevice::ExeOwner);
    db::setAccessReader(spinner, 60000, 0, 1);
    QElapsedTimer clock;
    clock.start();
    try {
        db::ExchangeDb::openAccess(file);
        ADD_FAILURE() << "opened";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("处理器时间"))) << e.message().toStdString();
    }
    EXPECT_LT(clock.elapsed(), 30000);
    db::setAccessReader(QString());
}

// The reader's reply is taken only whole and of its form.
TEST(AccessReply, OnlyWholeRepliesOfTheirFormAreTaken)
{
    using jet::reply::Reply;
    const QByteArray progress = jet::reply::progress(5, 10);
    EXPECT_EQ(jet::reply::decode(progress).state, Reply::State::Running);
    EXPECT_EQ(jet::reply::decode(progress).done, 5);
    EXPECT_EQ(jet::reply::decode(progress + jet::reply::done()).state, Reply::State::Done);
    const Reply refused = jet::reply::decode(jet::reply::refusal(11, QStringLiteral("文件“甲”已损坏")));
    EXPECT_EQ(refused.state, Reply::State::Refused);
    EXPECT_EQ(refused.message, QStringLiteral("文件“甲”已损坏"));
    for (const QByteArray& bad : {QByteArray("P 5 4\n"), QByteArray("P -1 4\n"), QByteArray("OK\nOK\n"), QByteArray("OK\nP 1 2\n"),
                                  QByteArray("E 11 !!!\n"), QByteArray("E 11 \n"), QByteArray("hello\n"), QByteArray("P 1 99999999999\n"),
                                  QByteArray("OK\nrest")})
        EXPECT_EQ(jet::reply::decode(bad).state, Reply::State::Malformed) << bad.constData();
    // A last line without its end is not read yet.
    EXPECT_EQ(jet::reply::decode("P 1 2\nO").state, Reply::State::Running);
}

}  // namespace

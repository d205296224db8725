#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <ctime>
#include <functional>
#include <memory>
#include <utime.h>

// Small file helpers every layer's tests use: write a file (making its folders), read one back,
// and take a whole folder tree as relative path -> content for comparisons.
namespace testfiles {

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The file's bytes, or "<missing>" when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// Every file and folder below root: relative path -> content ("<dir>" for a folder).
inline QMap<QString, QByteArray> tree(const QString& root)
{
    QMap<QString, QByteArray> out;
    const QDir base(root);
    const QFileInfoList list = QDir(root).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : list) {
        const QString rel = base.relativeFilePath(info.absoluteFilePath());
        if (info.isDir()) {
            out.insert(rel, "<dir>");
            const auto sub = tree(info.absoluteFilePath());
            for (auto it = sub.begin(); it != sub.end(); ++it)
                out.insert(rel + QLatin1Char('/') + it.key(), it.value());
        } else {
            out.insert(rel, readFile(info.absoluteFilePath()));
        }
    }
    return out;
}

// Sets a file's or folder's change time back, as a leftover of an earlier run has it.
inline void age(const QString& path, int seconds = 3600)
{
    struct utimbuf times {};
    times.actime = times.modtime = ::time(nullptr) - seconds;
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0) << path.toStdString();
}

// A zip archive's bytes with the unpacked size that every entry's local and central headers
// declare set to `size`: an archive that lies about what it holds.
inline QByteArray withDeclaredSize(QByteArray bytes, quint32 size)
{
    const auto put = [&bytes, size](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((size >> (8 * i)) & 0xff);
    };
    for (qsizetype at = bytes.indexOf("PK\x03\x04"); at >= 0; at = bytes.indexOf("PK\x03\x04", at + 4))
        put(at + 22);
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4))
        put(at + 24);
    return bytes;
}

// The system's temporary folder (TMPDIR) is `folder` (made) while the object lives, so that what a
// test leaves there, or sweeps there, is the test's own.
class OwnTemporaryFolder {
public:
    explicit OwnTemporaryFolder(const QString& folder) : m_saved(qgetenv("TMPDIR"))
    {
        QDir().mkpath(folder);
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~OwnTemporaryFolder()
    {
        if (m_saved.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_saved);
    }
    OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
    OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

private:
    QByteArray m_saved;
};

// Runs `action` while writes past `bytes` fail, as on a full disk; the limit and the signal's
// handling are put back afterwards.
inline void withFileSizeLimit(rlim_t bytes, const std::function<void()>& action)
{
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    action();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

}  // namespace testfiles

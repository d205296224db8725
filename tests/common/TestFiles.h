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
#include <functional>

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

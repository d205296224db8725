#include "foundation/CGUnzipFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <memory>
#include <new>
#include <vector>
#include <zip.h>

#include "foundation/AppError.h"
#include "foundation/TemporaryFiles.h"
#include "foundation/ZipArchiveShared.h"

namespace {

struct PlannedEntry {
    zip_uint64_t index;
    QString relative;  // "/"-separated path under the target
    bool isDir;
    time_t mtime;
    zip_uint64_t size;  // the size the archive declares
};

// Room kept free on the disk beyond what an extraction writes.
constexpr qint64 kFreeSpaceMargin = 16LL * 1024 * 1024;

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

long failWith(int code, const QString& message)
{
    zipshared::addMessage(message);
    return code;
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// True when putting the entry at relative under target would need to replace a folder, or to
// pass through something in the target that is not a plain folder (a file or a symbolic link,
// which could lead outside the target).
bool conflictsWithTarget(const QString& target, const QString& relative, bool isDir)
{
    const QStringList parts = relative.split(u'/');
    QString path = target;
    for (int i = 0; i < parts.size(); ++i) {
        path += u'/' + parts.at(i);
        const QFileInfo info(path);
        const bool last = i == parts.size() - 1;
        if (!info.exists() && !info.isSymLink())
            return false;
        if (info.isSymLink())
            return !last || isDir;  // a link in the way of a file is replaced, not followed
        if (!last && !info.isDir())
            return true;
        if (last && info.isDir() != isDir)
            return true;
    }
    return false;
}

// Extracts one file entry to path; a libzip error code or 0.
int extractTo(zip_t* archive, const PlannedEntry& e, const QString& path)
{
    zip_file_t* in = zip_fopen_index(archive, e.index, 0);
    if (!in)
        return zip_error_code_zip(zip_get_error(archive));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        zip_fclose(in);
        return ZIP_ER_WRITE;
    }
    std::vector<char> buffer(1 << 16);
    int code = 0;
    zip_uint64_t written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(in, buffer.data(), buffer.size());
        if (n < 0) {
            code = zip_error_code_zip(zip_file_get_error(in));
            if (code == 0)
                code = ZIP_ER_READ;
            break;
        }
        if (n == 0)
            break;
        // The declared size was checked against the limits: an entry never writes more.
        written += static_cast<zip_uint64_t>(n);
        if (written > e.size) {
            code = ZIP_ER_INCONS;
            break;
        }
        if (out.write(buffer.data(), n) != n) {
            code = ZIP_ER_WRITE;
            break;
        }
    }
    zip_fclose(in);
    if (code == 0 && !out.flush())
        code = ZIP_ER_WRITE;
    if (code == 0 && e.mtime > 0)
        out.setFileTime(QDateTime::fromSecsSinceEpoch(e.mtime), QFileDevice::FileModificationTime);
    out.close();
    return code;
}

// Why an entry of `size` bytes unpacked, `packed` packed, may not come out, after `declared`
// bytes of the entries before it; empty when it may.
QString entryBoundViolation(zip_uint64_t size, zip_uint64_t packed, qint64 declared, qint64 maxBytes, qint64 maxEntryBytes,
                            qint64 maxRatio, qint64 ratioFloor)
{
    if (size > static_cast<zip_uint64_t>(std::max<qint64>(maxBytes - declared, 0)))
        return QStringLiteral("压缩文件解压后太大（超过%1字节）").arg(maxBytes);
    if (size > static_cast<zip_uint64_t>(maxEntryBytes))
        return QStringLiteral("压缩文件中的一个文件解压后太大（%1字节，最多%2字节）").arg(size).arg(maxEntryBytes);
    // The ratio compared as size > ratio x packed, without the product overflowing.
    if (maxRatio > 0 && size > static_cast<zip_uint64_t>(ratioFloor)
        && (packed == 0 || size / packed >= static_cast<zip_uint64_t>(maxRatio)))
        return QStringLiteral("压缩文件中的一个文件解压后是压缩时的%1倍以上（%2字节），不像是真实的数据")
            .arg(maxRatio)
            .arg(size);
    return QString();
}

}  // namespace

void useExchangePackageBounds(CGUnzipFiles& unzip, qint64 packageBytes)
{
    unzip.setMaxBytes(packageBytes);
    unzip.setMaxEntryBytes(kExchangeEntryBytes);
    unzip.setMaxRatio(kExchangeRatio, kExchangeRatioFloor);
}

void CGUnzipFiles::setPassword(const QString& password)
{
    m_password = [password] { return password; };
}

QString CGUnzipFiles::GetLastMessage() const { return zipshared::lastMessage(); }

long CGUnzipFiles::Unzip(const QString& archive, const QString& folder)
{
    const QString source = QStringLiteral("CGUnZipFiles::Unzip");
    if (!archive.isEmpty())
        m_zipFileName = archive;
    if (!folder.isEmpty())
        m_extractDir = folder;
    return zipshared::reraisingAs(source, [this] { return run(); });
}

long CGUnzipFiles::run()
{
    zipshared::clearMessages();
    if (m_extractDir.isEmpty())
        return failWith(ZIP_ER_INVAL, QStringLiteral("没有指定解压文件夹"));
    if (!QFileInfo(m_zipFileName).isFile())
        return failWith(ZIP_ER_NOENT, QStringLiteral("找不到压缩文件: %1").arg(native(m_zipFileName)));

    int openError = 0;
    ArchivePtr archive(zip_open(QFile::encodeName(m_zipFileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive)
        return failWith(openError, QStringLiteral("无法打开压缩文件 %1: %2")
                                       .arg(native(m_zipFileName), zipshared::errorText(openError)));

    // 1. Every name is checked before anything is written.
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count > m_maxEntries)
        return failWith(ZIP_ER_INCONS, QStringLiteral("压缩文件中的文件太多（%1个，最多%2个），没有解压: %3")
                                           .arg(count).arg(m_maxEntries).arg(native(m_zipFileName)));
    std::vector<PlannedEntry> plan;
    bool encrypted = false;
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_uint64_t index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        if (zip_stat_index(archive.get(), index, 0, &st) < 0)
            return failWith(zip_error_code_zip(zip_get_error(archive.get())),
                            QStringLiteral("压缩文件已损坏: %1").arg(native(m_zipFileName)));
        const QString name = zipshared::entryName(archive.get(), index);
        QString relative;
        bool isDir = false;
        if (!zipshared::safeRelativePath(name, relative, isDir) || (!isDir && relative.isEmpty()))
            return failWith(ZIP_ER_INCONS, QStringLiteral("压缩文件中有不安全的路径，没有解压: %1").arg(name));
        if (!m_honorDirectories) {
            if (isDir)
                continue;
            relative = relative.section(u'/', -1);
        }
        if (relative.isEmpty())
            continue;
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            // Refused here, before any entry is opened: opening one whose method the library does
            // not know fails anyway, and leaks the library's reading state besides.
            if (!zip_encryption_method_supported(st.encryption_method, 0))
                return failWith(ZIP_ER_ENCRNOTSUPP, QStringLiteral("压缩文件使用了不支持的加密方式，没有解压: %1: %2")
                                                        .arg(native(m_zipFileName), name));
            encrypted = true;
        }
        const time_t mtime = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
        const zip_uint64_t size = isDir ? 0 : (st.valid & ZIP_STAT_SIZE) ? st.size : ~zip_uint64_t(0);
        const zip_uint64_t packed = isDir ? 0 : (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        if (const QString why = isDir ? QString()
                                      : entryBoundViolation(size, packed, declared, m_maxBytes, m_maxEntryBytes, m_maxRatio, m_ratioFloor);
            !why.isEmpty())
            return failWith(ZIP_ER_INCONS, QStringLiteral("%1，没有解压: %2").arg(why, native(m_zipFileName)));
        declared += static_cast<qint64>(size);
        plan.push_back({index, relative, isDir, mtime, size});
    }

    const QString target = QDir::cleanPath(QDir(m_extractDir).absolutePath());
    for (const PlannedEntry& e : plan) {
        if (conflictsWithTarget(target, e.relative, e.isDir))
            return failWith(ZIP_ER_EXISTS, QStringLiteral("解压目标中已有同名的文件夹或链接: %1")
                                               .arg(native(target + u'/' + e.relative)));
    }

    if (encrypted) {
        const QByteArray password = (m_password ? m_password() : QString()).toUtf8();
        if (password.isEmpty())
            return failWith(ZIP_ER_NOPASSWD, QStringLiteral("压缩文件有密码，没有提供密码"));
        zip_set_default_password(archive.get(), password.constData());
    }

    // 2. Everything is extracted into a temporary folder beside the target, verified as read.
    const QFileInfo targetInfo(target);
    std::unique_ptr<tempfiles::ScratchFolder> staging;
    if (targetInfo.dir().exists())
        staging = std::make_unique<tempfiles::ScratchFolder>(targetInfo.dir().filePath(QStringLiteral(".unzip-")));
    if (!staging || !staging->isValid())
        staging = std::make_unique<tempfiles::ScratchFolder>(tempfiles::systemScratchPrefix(tempfiles::kUnzipScratch));
    if (!staging->isValid())
        return failWith(ZIP_ER_TMPOPEN, QStringLiteral("无法建立临时文件夹"));
    const QDir stage(staging->path());
    // The entries are written into the staging folder and then only renamed: they must fit there.
    const QStorageInfo disk(stage.absolutePath());
    if (disk.isValid() && disk.bytesAvailable() >= 0 && declared > disk.bytesAvailable() - kFreeSpaceMargin)
        return failWith(ZIP_ER_WRITE, QStringLiteral("磁盘空间不够解压 %1（需要%2字节）")
                                          .arg(native(m_zipFileName)).arg(declared));

    for (const PlannedEntry& e : plan) {
        const QString path = stage.filePath(e.relative);
        if (e.isDir) {
            if (!QDir().mkpath(path))
                return failWith(ZIP_ER_WRITE, QStringLiteral("无法建立文件夹: %1").arg(e.relative));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).path()))
            return failWith(ZIP_ER_WRITE, QStringLiteral("无法建立文件夹: %1").arg(e.relative));
        const int code = extractTo(archive.get(), e, path);
        if (code != 0)
            return failWith(code, QStringLiteral("解压 %1 失败，没有解压任何文件: %2").arg(e.relative, zipshared::errorText(code)));
    }

    // 3. Only a whole extraction is moved into the target.
    if (!QDir().mkpath(target))
        return failWith(ZIP_ER_WRITE, QStringLiteral("无法建立文件夹: %1").arg(native(target)));
    for (const PlannedEntry& e : plan) {
        const QString to = target + u'/' + e.relative;
        if (e.isDir) {
            QDir().mkpath(to);
            continue;
        }
        const QString from = stage.filePath(e.relative);
        if (!QFileInfo::exists(from))
            continue;  // an earlier entry of the same name already took its place
        QDir().mkpath(QFileInfo(to).path());
        if (QFileInfo(to).isSymLink() || QFileInfo::exists(to))
            QFile::remove(to);
        if (!QFile::rename(from, to))
            return failWith(ZIP_ER_RENAME, QStringLiteral("无法写入文件: %1").arg(native(to)));
    }
    return 0;
}

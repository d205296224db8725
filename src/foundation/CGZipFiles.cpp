/*
 * Collects files into entries of stored name and source path, then writes them into one ZIP
 * archive with libzip. MakeZipFile and ZipFolder build their entries differently but meet in
 * write, which runs the checks and either writes the archive directly or goes through a work file
 * for code-page-936 names. MakeZipBytes makes the same name and password checks itself and puts
 * the archive over a memory buffer. Both routes fill the archive in addEntries, which has already
 * discarded it when it returns a failure. Failures travel as nonzero libzip codes, with their text
 * added to the message list behind GetLastMessage.
 */
#include "foundation/CGZipFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <new>
#include <unistd.h>
#include <zip.h>

#include "foundation/AppError.h"
#include "foundation/TemporaryFiles.h"
#include "foundation/ZipArchiveShared.h"
#include "foundation/ZipEntryNames.h"

struct CGZipFiles::Entry {
    QString name;    // the name stored in the archive ("/" separators; folders end in "/")
    QString source;  // the file on disk; empty for a folder entry
};

namespace {

// Handed to reraisingAs by MakeZipFile, MakeZipBytes and ZipFolder alike, so an error from any of
// the three carries MakeZipFile's name.
const QString kMakeSource = QStringLiteral("CGZipFiles::MakeZipFile");

bool hasWildcard(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

long failWith(int code, const QString& message)
{
    zipshared::addMessage(message);
    return code;
}

}  // namespace

// Needed because addEntries adds with ZIP_FL_OVERWRITE, where a second file of the same name would
// silently replace the first. Under the root "\", "a/x.txt" and "b/x.txt" both become "x.txt" and
// are refused here. The comparison is case-sensitive, so "A.txt" and "a.txt" may stand together.
long CGZipFiles::checkNames(const std::vector<Entry>& entries)
{
    QSet<QString> names;
    for (const Entry& e : entries) {
        if (names.contains(e.name))
            return failWith(ZIP_ER_EXISTS, QStringLiteral("压缩文件中名称重复: %1").arg(e.name));
        names.insert(e.name);
    }
    return 0;
}

// Replaces any callback set before. The text is captured by value, so it outlives the caller's
// string.
void CGZipFiles::setPassword(const QString& password)
{
    m_password = [password] { return password; };
}

void CGZipFiles::AddFile(const QString& name)
{
    QString normalized = name;
    normalized.replace(u'\\', u'/');
    // Compares spellings after the separators are unified: "a\b.txt" repeats "a/b.txt", but "./x"
    // and "x" count as two names. Files reached twice through overlapping wildcards show up later,
    // in checkNames.
    if (m_files.contains(normalized))
        throw AppError(kAlreadyListedError, QStringLiteral("CGZip::AddFile"),
                       QStringLiteral("File is already in Zip List"));
    // A wildcard counts as one name, however many files it matches.
    if (m_files.size() >= kMaxFiles)
        throw AppError(9, QStringLiteral("CGZip::AddFile"), QStringLiteral("下标越界"));
    m_files << normalized;
}

QString CGZipFiles::GetLastMessage() const { return zipshared::lastMessage(); }

QString CGZipFiles::archivePath() const
{
    const QString name = m_zipFileName;
    // Without a separator both searches give -1, and mid(0) below takes the whole name. Looking at
    // the last part alone keeps a dotted folder from passing for an extension: "v1.2/out" becomes
    // "v1.2/out.zip", while "v1.2/out.7z" stays.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return name.mid(slash + 1).contains(u'.') ? name : name + QStringLiteral(".zip");
}

QString CGZipFiles::storedName(const QString& file) const
{
    const QFileInfo info(file);
    if (m_rootDirectory.isEmpty() || m_rootDirectory == QStringLiteral("\\"))
        return info.fileName();
    QString root = m_rootDirectory;
    root.replace(u'\\', u'/');
    const QString relative = QDir(root).relativeFilePath(info.absoluteFilePath());
    // With the root "/data/job", "/data/job/a/x.txt" is stored as "a/x.txt", while
    // "/data/other/x.txt" comes out as "../other/x.txt" and falls back to "x.txt". The test is for
    // "../" and not just "..", so a file inside the root named "..x" keeps its path.
    if (relative == QStringLiteral("..") || relative.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(relative))
        return info.fileName();
    return relative;
}

// Appends to *out in listing order. A plain name that is missing stops the run, whereas a wildcard
// without matches just leaves a message, so the remaining names can still make an archive.
long CGZipFiles::listedEntries(std::vector<Entry>* out) const
{
    std::vector<Entry>& entries = *out;
    for (const QString& listed : m_files) {
        const QFileInfo info(listed);
        // Wildcards count in the last part only; in a folder name, * and ? are taken literally.
        if (hasWildcard(info.fileName())) {
            QString filter = info.fileName();
            // Qt matches "*.*" literally and would pass over a name without a dot, such as
            // "README".
            if (filter == QStringLiteral("*.*"))
                filter = QStringLiteral("*");  // every file, with or without an extension
            const QDir dir = info.dir();
            const QStringList names = dir.entryList({filter}, QDir::Files, QDir::Name | QDir::IgnoreCase);
            if (names.isEmpty())
                zipshared::addMessage(QStringLiteral("没有与 %1 相符的文件").arg(QDir::toNativeSeparators(listed)));
            for (const QString& n : names) {
                const QString path = dir.filePath(n);
                entries.push_back({storedName(path), path});
            }
        } else if (info.isFile()) {
            entries.push_back({storedName(listed), listed});
        } else {
            return failWith(ZIP_ER_NOENT, QStringLiteral("找不到文件: %1").arg(QDir::toNativeSeparators(listed)));
        }
    }
    return 0;
}

long CGZipFiles::MakeZipFile()
{
    return zipshared::reraisingAs(kMakeSource, [&]() -> long {
        zipshared::clearMessages();
        std::vector<Entry> entries;
        if (const long rc = listedEntries(&entries); rc != 0)
            return rc;
        return write(entries);
    });
}

long CGZipFiles::MakeZipBytes(QByteArray* out)
{
    return zipshared::reraisingAs(kMakeSource, [&]() -> long {
        zipshared::clearMessages();
        // Emptied before the first check, so a nonzero return leaves no bytes behind for the
        // caller to mistake for an archive.
        out->clear();
        if (m_codePage936)
            return failWith(ZIP_ER_INVAL, QStringLiteral("内存中的压缩文件不用代码页 936 的名称"));
        std::vector<Entry> entries;
        if (const long rc = listedEntries(&entries); rc != 0)
            return rc;
        // Reached when nothing was listed or no wildcard matched; listedEntries reports neither
        // case as a failure.
        if (entries.empty())
            return failWith(ZIP_ER_NOENT, QStringLiteral("没有要压缩的文件"));
        if (const long rc = checkNames(entries); rc != 0)
            return rc;
        QByteArray password;
        if (const long rc = archivePassword(&password); rc != 0)
            return rc;
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (!buffer) {
            const int code = zip_error_code_zip(&error);
            zip_error_fini(&error);
            return failWith(code, QStringLiteral("无法建立内存中的压缩文件"));
        }
        // The buffer outlives the archive: the archive's close writes into it.
        zip_source_keep(buffer);
        zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
        if (!archive) {
            const int code = zip_error_code_zip(&error);
            zip_error_fini(&error);
            zip_source_free(buffer);
            return failWith(code, QStringLiteral("无法建立内存中的压缩文件"));
        }
        zip_error_fini(&error);
        if (const long rc = addEntries(archive, entries, password); rc != 0) {
            // addEntries has discarded the archive and with it the archive's hold on the buffer;
            // this gives up the reference kept above.
            zip_source_free(buffer);
            return rc;
        }
        // This is where the source files are read and the archive is put together. A failed close
        // leaves the archive open, so its error is read first and zip_discard then frees it.
        if (zip_close(archive) < 0) {
            zipshared::addMessage(QStringLiteral("无法写入内存中的压缩文件: ") + QString::fromUtf8(zip_strerror(archive)));
            const int code = zip_error_code_zip(zip_get_error(archive));
            zip_discard(archive);
            zip_source_free(buffer);
            return code != 0 ? code : ZIP_ER_INTERNAL;
        }
        long result = 0;
        zip_stat_t st;
        zip_stat_init(&st);
        // The size may be used only if the source marks it as valid. The buffer is opened again
        // here because the archive's own use of it ended with the close.
        if (zip_source_stat(buffer, &st) < 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(buffer) < 0) {
            result = failWith(ZIP_ER_INTERNAL, QStringLiteral("无法读取内存中的压缩文件"));
        } else {
            out->resize(qsizetype(st.size));
            const zip_int64_t got = zip_source_read(buffer, out->data(), st.size);
            zip_source_close(buffer);
            // A short read, or the negative result of a failed one, must not pass as a complete
            // archive.
            if (got != zip_int64_t(st.size)) {
                out->clear();
                result = failWith(ZIP_ER_INTERNAL, QStringLiteral("无法读取内存中的压缩文件"));
            }
        }
        zip_source_free(buffer);
        return result;
    });
}

long CGZipFiles::ZipFolder(const QString& folder)
{
    return zipshared::reraisingAs(kMakeSource, [&]() -> long {
        zipshared::clearMessages();
        const QDir root(folder);
        if (!QFileInfo(folder).isDir())
            return failWith(ZIP_ER_NOENT, QStringLiteral("找不到文件夹: %1").arg(QDir::toNativeSeparators(folder)));
        std::vector<Entry> entries;
        // Hidden and system items are included, unlike in the wildcard listing. Without the
        // FollowSymlinks flag the iterator does not descend into linked folders.
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            // Tested first because isDir and isFile look through a link at its target.
            if (info.isSymLink())
                continue;
            const QString relative = root.relativeFilePath(info.filePath());
            if (info.isDir())
                entries.push_back({relative + u'/', QString()});
            else if (info.isFile())
                entries.push_back({relative, info.filePath()});
        }
        // The iterator promises no order, so sorting makes the result repeatable. A folder entry
        // such as "a/" is a prefix of "a/x.txt" and so comes before its contents.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
        return write(entries);
    });
}

// Called once per run, before an archive is opened, so the callback is asked one time and a
// refusal leaves nothing to undo. A missing callback and an empty answer both give
// ZIP_ER_NOPASSWD.
long CGZipFiles::archivePassword(QByteArray* password) const
{
    password->clear();
    if (!m_encrypted)
        return 0;
    *password = (m_password ? m_password() : QString()).toUtf8();
    return password->isEmpty() ? failWith(ZIP_ER_NOPASSWD, QStringLiteral("没有提供密码")) : 0;
}

long CGZipFiles::write(const std::vector<Entry>& entries)
{
    if (m_zipFileName.isEmpty())
        return failWith(ZIP_ER_INVAL, QStringLiteral("没有指定压缩文件名"));
    if (entries.empty())
        return failWith(ZIP_ER_NOENT, QStringLiteral("没有要压缩的文件"));

    // Done before the password is asked for, so the user is not prompted for a run that cannot
    // succeed.
    if (const long rc = checkNames(entries); rc != 0)
        return rc;

    QByteArray password;
    if (const long rc = archivePassword(&password); rc != 0)
        return rc;

    const QString path = archivePath();
    if (!m_codePage936)
        return writeArchive(path, path, entries, password, !m_updatingZip);

    // Code-page-936 names: the archive is built under a temporary name beside it, the library's
    // UTF-8 marks are cleared, and only then is it renamed over the archive.
    const QFileInfo target(path);
    QString work;
    // Reserves a name in the archive's own folder, which keeps the final rename within one file
    // system. For "/d/out.zip" it is "/d/.out.zip.names-" plus a random suffix. Just the name is
    // needed, so the descriptor is closed at once.
    const int fd = tempfiles::createUniqueFile(
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".names-"), &work);
    if (fd < 0)
        return failWith(ZIP_ER_TMPOPEN, QStringLiteral("无法创建临时文件: %1").arg(QDir::toNativeSeparators(path)));
    ::close(fd);
    // Updating an archive that does not exist yet is handled as making a new one.
    const bool fromExisting = m_updatingZip && target.isFile();
    long result = 0;
    // QFile::copy refuses an existing destination, so the reserved file has to go first.
    if (fromExisting && !(QFile::remove(work) && QFile::copy(path, work)))
        result = failWith(ZIP_ER_TMPOPEN, QStringLiteral("无法复制压缩文件: %1").arg(QDir::toNativeSeparators(path)));
    // From here each step runs only while result is 0, which lets the failure paths share the one
    // cleanup below. The real path goes along as the name to show in messages.
    if (result == 0)
        result = writeArchive(work, path, entries, password, !fromExisting);
    QString error;
    // Works on the finished file, so it has to follow the close in writeArchive and precede the
    // rename.
    if (result == 0 && !zipnames::clearUtf8Marks(work, &error))
        result = failWith(ZIP_ER_INTERNAL, error);
    // The system's rename replaces an existing archive in one step, whereas QFile::rename would
    // refuse to.
    if (result == 0 && ::rename(QFile::encodeName(work).constData(), QFile::encodeName(path).constData()) != 0)
        result = failWith(ZIP_ER_RENAME, QStringLiteral("无法写入压缩文件 %1").arg(QDir::toNativeSeparators(path)));
    if (result != 0)
        QFile::remove(work);
    return result;
}

long CGZipFiles::writeArchive(const QString& file, const QString& shown, const std::vector<Entry>& entries,
                              const QByteArray& password, bool fresh)
{
    int openError = 0;
    // ZIP_TRUNCATE makes libzip ignore the existing content; the old file itself stays until
    // zip_close succeeds. ZIP_CREATE alone keeps existing entries and still accepts a missing
    // file.
    const int mode = fresh ? ZIP_CREATE | ZIP_TRUNCATE : ZIP_CREATE;
    zip_t* archive = zip_open(QFile::encodeName(file).constData(), mode, &openError);
    if (!archive)
        return failWith(openError, QStringLiteral("无法打开压缩文件 %1: %2")
                                       .arg(QDir::toNativeSeparators(shown), zipshared::errorText(openError)));

    // The archive is already discarded at this point; another zip_discard would free it twice.
    if (const long rc = addEntries(archive, entries, password); rc != 0)
        return rc;

    // The library writes a temporary file beside the archive and renames it over the archive.
    if (zip_close(archive) < 0) {
        // Code and text both belong to the archive, so they are taken before zip_discard frees it.
        const int code = zip_error_code_zip(zip_get_error(archive));
        zipshared::addMessage(QDir::toNativeSeparators(shown) + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(archive)));
        zip_discard(archive);
        return code != 0 ? code : ZIP_ER_INTERNAL;
    }
    return 0;
}

long CGZipFiles::addEntries(zip_t* archive, const std::vector<Entry>& entries, const QByteArray& password)
{
    // Ends the run for this archive: it reads the error, discards the archive and returns a code.
    // A code of 0 becomes ZIP_ER_INTERNAL, so that a failure cannot look like success. The archive
    // must not be touched afterwards.
    const auto abandon = [&](const QString& what) -> long {
        const int code = zip_error_code_zip(zip_get_error(archive));
        zipshared::addMessage(what + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(archive)));
        zip_discard(archive);
        return code != 0 ? code : ZIP_ER_INTERNAL;
    };

    // Names in code page 936 go in as their bytes, unchecked (the library would refuse those that
    // are also valid UTF-8 as code page 437, and mark them UTF-8 when guessing); the caller clears
    // the marks it sets. Existing entries are matched by their stored bytes.
    const zip_flags_t nameFlags = m_codePage936 ? ZIP_FL_ENC_RAW : ZIP_FL_ENC_UTF_8;
    for (const Entry& e : entries) {
        const QByteArray name = m_codePage936 ? zipnames::codePage936Bytes(e.name) : e.name.toUtf8();
        if (e.source.isEmpty()) {
            // When updating, the folder may be in the archive already; that is accepted and the
            // existing entry stays.
            if (zip_dir_add(archive, name.constData(), nameFlags) < 0 &&
                zip_error_code_zip(zip_get_error(archive)) != ZIP_ER_EXISTS)
                return abandon(e.name);
            continue;
        }
        // Start 0 and length -1 take the whole file. The data is read at zip_close, so the file
        // must stay in place until then, and a read error appears there.
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(e.source).constData(), 0, -1);
        if (!source)
            return abandon(QDir::toNativeSeparators(e.source));
        // On success the archive takes over the source; on failure it remains ours and is freed
        // below. ZIP_FL_OVERWRITE replaces an entry of the same name in an updated archive.
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, nameFlags | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            return abandon(e.name);
        }
        // A level outside 1 to 9 is not an error; the entry then keeps the library's default
        // compression.
        if (m_level >= 1 && m_level <= 9
            && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                        static_cast<zip_uint32_t>(m_level)) < 0)
            return abandon(e.name);
        if (m_encrypted && zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                                   password.constData()) < 0)
            return abandon(e.name);
    }
    return 0;
}

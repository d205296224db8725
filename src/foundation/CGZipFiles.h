#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct zip;

// Writer of one ZIP archive. Make one per archive: set the properties, list the files with
// AddFile, then MakeZipFile.
//
// Entry names are stored in UTF-8 with the archive's UTF-8 mark, or in code page 936 without it
// (NamesInCodePage936). With the default RootDirectory
// "\" every file is stored under its bare name; with a real folder as RootDirectory, a file inside
// it is stored by its path relative to it ("/" separators) and any other file by its bare name.
// The archive is written to a temporary file beside it and renamed into place when complete, so a
// failed run leaves any earlier archive as it was.
class CGZipFiles {
public:
    // AddFile's error for a name already listed.
    static constexpr long kAlreadyListedError = -2147219503;  // &H800407D1
    static constexpr int kMaxFiles = 100;

    // The password of an encrypted archive, asked when MakeZipFile runs; an empty answer cancels.
    using PasswordCallback = std::function<QString()>;

    const QString& RootDirectory() const { return m_rootDirectory; }
    void setRootDirectory(const QString& folder) { m_rootDirectory = folder; }

    // The archive to write; a name whose last part has no extension gets ".zip" added.
    const QString& ZipFileName() const { return m_zipFileName; }
    void setZipFileName(const QString& path) { m_zipFileName = path; }

    // True adds to (and replaces same-named entries of) an existing archive; false makes a new one.
    bool UpdatingZip() const { return m_updatingZip; }
    void setUpdatingZip(bool on) { m_updatingZip = on; }

    // True encrypts every file entry with AES-256 (WinZip AES), with the password from the
    // callback.
    bool Encrypted() const { return m_encrypted; }
    void setEncrypted(bool on) { m_encrypted = on; }
    void setPasswordCallback(PasswordCallback callback) { m_password = std::move(callback); }
    // Shorthand for a callback that answers this password.
    void setPassword(const QString& password);

    // True stores every entry name as its code-page-936 (GB18030) bytes without the UTF-8 mark, as
    // the e-bid platforms read them (also a name whose bytes happen to be valid UTF-8); false (the
    // default) stores UTF-8 with the mark. With UpdatingZip, the names already in the archive are
    // taken as code-page-936 names too.
    bool NamesInCodePage936() const { return m_codePage936; }
    void setNamesInCodePage936(bool on) { m_codePage936 = on; }

    // The deflate level of the file entries, 1 (fastest) to 9 (smallest); 0, the default, leaves
    // the library's own level.
    int CompressionLevel() const { return m_level; }
    void setCompressionLevel(int level) { m_level = level; }

    // Lists a file, or a folder followed by a wildcard name ("<folder>/*.*" takes every file that
    // lies directly in the folder, without descending and without hidden files; matching ignores
    // case; "\" is also read as a separator). Throws
    // AppError kAlreadyListedError, source "CGZip::AddFile", "File is already in Zip List" for a
    // name already listed, and AppError 9 "下标越界" beyond kMaxFiles names.
    void AddFile(const QString& name);
    const QStringList& Files() const { return m_files; }

    // Writes ZipFileName from the listed names. 0 on success; otherwise a libzip error code, with
    // the reason in GetLastMessage: a listed file that does not exist or nothing to archive
    // (ZIP_ER_NOENT), two files under one stored name (ZIP_ER_EXISTS), no password given
    // (ZIP_ER_NOPASSWD), or the library's own failure. Nothing is written on failure. An
    // unexpected error is raised again as AppError with source "CGZipFiles::MakeZipFile".
    long MakeZipFile();

    // As MakeZipFile, but the archive is made in memory and handed back in *archive instead of
    // being written to ZipFileName (which plays no part): nothing is written to a disk, so no
    // full disk can fail it. Code-page-936 names are not offered here (ZIP_ER_INVAL).
    long MakeZipBytes(QByteArray* archive);

    // Writes ZipFileName from every file and folder under the folder, recursively, stored by
    // their paths relative to it (folders as folder entries, so empty ones come back too;
    // symbolic links are left out). The listed names and RootDirectory play no part; UpdatingZip
    // and Encrypted apply. Results as MakeZipFile.
    long ZipFolder(const QString& folder);

    // The messages of the last archive or extraction run (shared with CGUnzipFiles).
    QString GetLastMessage() const;

private:
    struct Entry;
    long listedEntries(std::vector<Entry>* entries) const;
    static long checkNames(const std::vector<Entry>& entries);
    // The password the entries are encrypted with (none unless encryption is on); fails when
    // encryption is on and no password is given.
    long archivePassword(QByteArray* password) const;
    long write(const std::vector<Entry>& entries);
    // Adds the entries to an open archive; 0, or the failure (the archive is then discarded).
    long addEntries(zip* archive, const std::vector<Entry>& entries, const QByteArray& password);
    long writeArchive(const QString& file, const QString& shown, const std::vector<Entry>& entries,
                      const QByteArray& password, bool fresh);
    QString archivePath() const;
    QString storedName(const QString& file) const;

    QString m_rootDirectory = QStringLiteral("\\");
    QString m_zipFileName;
    bool m_updatingZip = false;
    bool m_encrypted = false;
    bool m_codePage936 = false;
    int m_level = 0;
    PasswordCallback m_password;
    QStringList m_files;
};

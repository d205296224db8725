#pragma once
#include <QString>
#include <functional>

// Extractor of one ZIP archive. Make one per extraction: set the properties, then Unzip.
//
// Extraction is all or nothing. Every entry name is checked before anything is written: an
// absolute name, a drive letter ("C:"), a ".." part (also with "\" separators) refuses the whole
// archive. The entries are then extracted into a temporary folder beside the target (their
// checksums verified as they are read), and only when all of them came out whole are they moved
// into the target, replacing files of the same name. A damaged or truncated archive, a wrong
// password or a full disk therefore leaves the target untouched.
//
// Names marked UTF-8 (and plain ASCII ones) are read as UTF-8; unmarked names are read in code
// page 936, as the e-bid platforms and older Chinese tools write them, also when their bytes would
// be valid UTF-8 (as UTF-8 only when they are no code-page-936 text).
class CGUnzipFiles {
public:
    // The password of encrypted entries (traditional ZIP or AES), asked once per run when the
    // archive holds any; an empty answer cancels.
    using PasswordCallback = std::function<QString()>;

    const QString& ZipFileName() const { return m_zipFileName; }
    void setZipFileName(const QString& path) { m_zipFileName = path; }

    // The folder to extract into; made when missing.
    const QString& ExtractDir() const { return m_extractDir; }
    void setExtractDir(const QString& folder) { m_extractDir = folder; }

    // True recreates the folders stored in the archive under ExtractDir; false (the default) puts
    // every file straight into ExtractDir, a later entry replacing an earlier one of the same name.
    bool HonorDirectories() const { return m_honorDirectories; }
    void setHonorDirectories(bool on) { m_honorDirectories = on; }

    // What an extraction may write at most: the sizes the archive declares for its entries
    // together, and the number of entries. An archive that declares more is refused before
    // anything is written, as is one that does not fit the free space of the target's disk; an
    // entry that inflates to more than it declared fails the extraction.
    static constexpr qint64 kDefaultMaxBytes = 4LL * 1024 * 1024 * 1024;
    static constexpr qint64 kDefaultMaxEntries = 100000;
    qint64 MaxBytes() const { return m_maxBytes; }
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    qint64 MaxEntries() const { return m_maxEntries; }
    void setMaxEntries(qint64 entries) { m_maxEntries = entries; }

    // What one entry may unpack to: at most MaxEntryBytes, and, past RatioFloor bytes, at most
    // MaxRatio times its packed size (0: no bound on the ratio). An entry that declares more is
    // refused before anything is written; one that inflates past its declared size stops there.
    qint64 MaxEntryBytes() const { return m_maxEntryBytes; }
    void setMaxEntryBytes(qint64 bytes) { m_maxEntryBytes = bytes; }
    qint64 MaxRatio() const { return m_maxRatio; }
    qint64 RatioFloor() const { return m_ratioFloor; }
    void setMaxRatio(qint64 ratio, qint64 floorBytes)
    {
        m_maxRatio = ratio;
        m_ratioFloor = floorBytes;
    }

    void setPasswordCallback(PasswordCallback callback) { m_password = std::move(callback); }
    void setPassword(const QString& password);

    // Extracts every entry. A non-empty argument first replaces ZipFileName or ExtractDir.
    // 0 on success; otherwise a libzip error code with the reason in GetLastMessage: the archive
    // missing (ZIP_ER_NOENT), not an archive or truncated (ZIP_ER_NOZIP and kin), an unsafe entry
    // name, more declared than MaxBytes or MaxEntries allow, or an entry larger than it declared
    // (ZIP_ER_INCONS), an entry that would replace a folder or pass through a link or file of the
    // target (ZIP_ER_EXISTS), a damaged entry (ZIP_ER_CRC, ZIP_ER_ZLIB ...), an encryption the
    // library does not know (ZIP_ER_ENCRNOTSUPP), no or a wrong password (ZIP_ER_NOPASSWD,
    // ZIP_ER_WRONGPASSWD), or more than the disk has free or a file that could not be written
    // (ZIP_ER_WRITE). An unexpected error is raised again as AppError with source
    // "CGUnZipFiles::Unzip".
    long Unzip(const QString& archive = QString(), const QString& folder = QString());

    // The messages of the last extraction (shared with CGZipFiles).
    QString GetLastMessage() const;

private:
    long run();

    QString m_zipFileName;
    QString m_extractDir;
    bool m_honorDirectories = false;
    qint64 m_maxBytes = kDefaultMaxBytes;
    qint64 m_maxEntries = kDefaultMaxEntries;
    qint64 m_maxEntryBytes = kDefaultMaxBytes;
    qint64 m_maxRatio = 0;
    qint64 m_ratioFloor = 0;
    PasswordCallback m_password;
};

// The bounds of a package from outside (a bid-evaluation package's members, a tender package):
// its databases unpack to at most kExchangeEntryBytes each and kExchangePackageBytes together,
// the largest real exchange database being well below; an entry larger than kExchangeRatioFloor
// may unpack to at most kExchangeRatio times its packed size (a real database packs to a tenth or
// more of its size, a crafted one of a thousandth would fill the disk).
inline constexpr qint64 kExchangeEntryBytes = 512LL * 1024 * 1024;
inline constexpr qint64 kExchangePackageBytes = 1024LL * 1024 * 1024;
inline constexpr qint64 kExchangeRatio = 100;
inline constexpr qint64 kExchangeRatioFloor = 64LL * 1024 * 1024;
// Puts those bounds on an extractor, the package's total at `packageBytes` (what is left of it
// when a package comes out in several archives).
void useExchangePackageBounds(CGUnzipFiles& unzip, qint64 packageBytes = kExchangePackageBytes);

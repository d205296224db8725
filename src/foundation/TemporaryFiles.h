#pragma once
#include <QString>

#include <functional>

// Temporary files and folders that a save, a tag rewrite or an unpack makes beside its target.
//
// Each is made under a fresh name "<prefix>XXXXXX" (six letters or digits), with the mode the
// umask gives, and its maker holds an advisory lock (flock) on it for as long as it works on it.
// The lock goes with the process, so a temporary that nobody locks any more and that has not
// changed for a while was left behind by a program that was killed or crashed: such leftovers
// are removed by the next save of the same file and when the program starts.
namespace tempfiles {

// How long a temporary must have been left unchanged before it counts as abandoned. It covers
// the instants in which its maker does not hold the lock yet or any more (between making the
// name and locking it, and between closing the finished file and renaming it into place).
inline constexpr int kGraceSeconds = 10;

// The lock of one temporary, held until release() or destruction.
class OwnerLock {
public:
    OwnerLock() = default;
    ~OwnerLock();
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;
    OwnerLock(OwnerLock&& other) noexcept;
    OwnerLock& operator=(OwnerLock&& other) noexcept;

    // Opens the file or folder at path and locks it. False when it cannot be opened or locked.
    bool lock(const QString& path);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Locks a file descriptor the caller keeps (the lock ends when the caller closes it).
bool lockDescriptor(int fd);

// A new file "<prefix>XXXXXX", opened for writing (O_EXCL, no links followed, mode 0666 less
// the umask) and locked. Returns the descriptor and sets *path, or -1 with errno set.
int createUniqueFile(const QString& prefix, QString* path);
// A new folder "<prefix>XXXXXX" (mode 0777 less the umask), locked by *lock. Returns its path,
// or an empty text with errno set.
QString createUniqueFolder(const QString& prefix, OwnerLock* lock);

// An owner record: a file in a folder of the program's that names the program and the process
// that made the folder. A leftover in a place shared with other programs (the system's temporary
// folder, a folder the user hands on) is taken for the program's own only when it carries one.
inline const QString kOwnerRecordName = QStringLiteral(".mofan-owner");
bool writeOwnerRecord(const QString& folder);
bool hasOwnerRecord(const QString& folder);

// A scratch folder made by createUniqueFolder, locked while it lives and removed with everything
// in it when it goes; with an owner record in it when asked.
class ScratchFolder {
public:
    enum class Record { None, Owner };
    explicit ScratchFolder(const QString& prefix, Record record = Record::None);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool isValid() const { return !m_path.isEmpty(); }
    const QString& path() const { return m_path; }

private:
    OwnerLock m_lock;
    QString m_path;
};

// The run folder: one folder of this run of the program in the system's temporary folder,
// "<temp>/mofan-run-XXXXXX", with an owner record, locked for as long as the program runs.
// Start-up makes it; the program's scratch folders in the temporary folder then lie in it, so
// that whatever a killed run left there (unpacked unit works, exchange databases' working copies)
// goes with it at the next start or the next export. False when it cannot be made (the scratch
// folders then lie in the temporary folder itself, as before start-up and in tests).
bool startRunFolder();
QString runFolder();  // empty until startRunFolder
// Removes the run folder with everything in it, and the scratch folders lie in the temporary
// folder again (the end of the run).
void endRunFolder();
// The run folder once made, else the system's temporary folder.
QString scratchRoot();
// Removes the run folders of runs that ended without removing theirs (killed, crashed): those
// that carry an owner record and that nobody locks. A running program's folder is locked and
// stays, and so does anything else of a name alike. Returns how many were removed.
int removeAbandonedRunFolders(int graceSeconds = kGraceSeconds);
// Removes the folders "<prefix>XXXXXX" in `parent` that carry an owner record and are abandoned.
int removeAbandonedOwnedFolders(const QString& parent, const QString& prefix, int graceSeconds = kGraceSeconds);

// The prefix of the program's scratch folders for a purpose: "<scratch root>/mofan-<purpose>-".
// The purposes:
inline const QString kBackupScratch = QStringLiteral("backup");  // the backup store's packs
inline const QString kUnzipScratch = QStringLiteral("unzip");    // extraction beside no folder
inline const QString kEbidScratch = QStringLiteral("ebid");      // an e-bid export's or import's run
QString systemScratchPrefix(const QString& purpose);
// The prefix of the hidden folder in which files published into a folder the user hands on wait
// to be renamed into place (with an owner record).
inline const QString kStagingPrefix = QStringLiteral(".mofan-stage-");

// True for a name "<prefix>XXXXXX" as the functions above make them.
bool hasUniqueSuffix(const QString& name, const QString& prefix);

// True when the file or folder at path is locked by nobody and has not changed for `grace`
// seconds. Anything else than a plain file or folder (a link, a pipe, a device) is never
// opened: its own age decides.
bool isAbandoned(const QString& path, int graceSeconds = kGraceSeconds);

// Removes the entries of a folder whose names `matches` accepts and that are abandoned: files
// and links deleted (a link never followed), folders with everything in them. Returns how many
// were removed.
int removeAbandoned(const QString& folder, const std::function<bool(const QString& name)>& matches,
                    int graceSeconds = kGraceSeconds);

}  // namespace tempfiles

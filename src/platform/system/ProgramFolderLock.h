#pragma once
#include <QDateTime>
#include <QString>

// The lock that gives one program folder to one running program. The lock file "mofan.lock"
// in the program folder is locked (flock) by the program that holds the folder, for as long as
// it runs: the lock goes with the process, whatever ends it, and is never handed to the programs
// it starts. The file also says who holds the folder: one "key=value" line each for the
// process, the user, the computer, the start time and the socket that takes a second start's
// command line. Two programs on one folder would number their windows' folders alike, empty
// each other's working copies and scratch folders and write one backup store at once; the
// user's runtime folder, the login and the terminal play no part in the lock.
namespace sys {

// What the lock file says of the program that holds the folder.
struct FolderHolder {
    bool known = false;  // false: nothing (yet) readable in the file
    qint64 pid = 0;
    QString user;
    QString host;
    QString socket;  // where it takes a command line (a local socket's full path)
    QDateTime started;
};

class ProgramFolderLock {
public:
    enum class Result {
        Taken,   // this program holds the folder now
        Held,    // another program holds it
        Failed,  // the lock file cannot be made or locked (see error())
    };

    ProgramFolderLock() = default;
    ~ProgramFolderLock();
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    // Tries to take the folder, at once (never waits). The folder is made when missing.
    Result take(const QString& programFolder);
    // Writes this program's record into the held lock file, with the socket that takes its
    // command lines. False when nothing is held or the file cannot be written.
    bool publish(const QString& socket);
    void release();
    bool held() const { return m_fd >= 0; }
    const QString& error() const { return m_error; }

    static QString lockFilePath(const QString& programFolder);
    // The record of the folder's holder as its lock file has it now.
    static FolderHolder holder(const QString& programFolder);
    // The record as written (and read back by holder()).
    static QByteArray recordText(const FolderHolder& holder);
    static FolderHolder parseRecord(const QByteArray& text);
    // This process as a holder: its process number, user, computer and start time.
    static FolderHolder thisProcess(const QString& socket);

private:
    int m_fd = -1;
    QString m_error;
};

}  // namespace sys

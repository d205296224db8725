#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/system/ProgramFolderLock.h"

class QLocalServer;

// One running program per program folder. The program that holds the folder's lock
// (ProgramFolderLock) listens on a local socket and names it in the lock file; a second start on
// the folder hands its command line to it there and quits, whatever its own runtime folder. On the wire each command is one line of UTF-8 text
// ended by "\n"; a backslash, a line feed or a carriage return inside a command is written as
// "\\", "\n" or "\r". The commands are "MAX" (bring the main window up) and "CommandLine="
// followed by the arguments.
namespace sys {

inline const QString kMaxCommand = QStringLiteral("MAX");
inline const QString kCommandLinePrefix = QStringLiteral("CommandLine=");

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // serverName: a name or a socket path, normally serverNameFor(program folder).
    explicit SingleInstance(const QString& serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket of this user and this program folder, in the user's runtime folder.
    static QString serverNameFor(const QString& programFolder);
    // The arguments as one command-line text, as a first start reads them.
    static QString commandLineText(const QStringList& arguments);

    enum class Claim {
        First,       // this program holds the folder and listens
        HandedOver,  // the command line went to the program that holds the folder: quit
        Held,        // another program holds the folder and takes no command line: see holder()
        Failed,      // the folder's lock cannot be taken: see error()
    };
    // The start of a program on a program folder: takes the folder's lock and listens (First),
    // or hands "MAX" and "CommandLine=" + the arguments to the holder named in the lock file.
    // A holder that is still starting may not have named its socket yet: the claim tries again
    // for up to waitMs before it gives up (Held).
    Claim claim(const QString& programFolder, const QStringList& arguments, int waitMs = 5000);
    // The program that holds the folder, after a claim that found it held.
    const FolderHolder& holder() const { return m_holder; }
    QString error() const { return m_lock.error(); }
    // Sends the arguments to the program listening at a socket (as the second start does).
    static bool sendTo(const QString& socket, const QStringList& arguments);

    // When a first instance listens: sends "MAX" and "CommandLine=" + the arguments and returns
    // true, and this program should quit. Otherwise starts listening (a socket left behind by a
    // program that died is removed first) and returns false; each command received later is
    // emitted by commandReceived.
    bool tryHandOver(const QStringList& arguments);

    bool isListening() const;
    QString serverName() const { return m_name; }
    // The socket's full path while listening.
    QString fullServerName() const;

    // The wire form of one command, and back.
    static QByteArray encodeCommand(const QString& command);
    static QString decodeCommand(const QByteArray& line);

signals:
    void commandReceived(const QString& command);

private:
    void acceptConnections();
    void listen();

    QString m_name;
    QLocalServer* m_server = nullptr;
    ProgramFolderLock m_lock;
    FolderHolder m_holder;
};

}  // namespace sys

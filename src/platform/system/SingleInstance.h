#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

// One running program per user and program folder. A second start hands its command line to
// the first over a local socket and quits. On the wire each command is one line of UTF-8 text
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

    // When a first instance listens: sends "MAX" and "CommandLine=" + the arguments and returns
    // true, and this program should quit. Otherwise starts listening (a socket left behind by a
    // program that died is removed first) and returns false; each command received later is
    // emitted by commandReceived.
    bool tryHandOver(const QStringList& arguments);

    bool isListening() const;
    QString serverName() const { return m_name; }

    // The wire form of one command, and back.
    static QByteArray encodeCommand(const QString& command);
    static QString decodeCommand(const QByteArray& line);

signals:
    void commandReceived(const QString& command);

private:
    void acceptConnections();

    QString m_name;
    QLocalServer* m_server = nullptr;
};

}  // namespace sys

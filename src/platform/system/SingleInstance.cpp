#include "platform/system/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QThread>

#include <memory>
#include <unistd.h>

namespace sys {
namespace {

constexpr int kConnectMs = 1000;
constexpr int kWriteMs = 2000;
// A line longer than this is no command of ours: the connection is dropped.
constexpr qsizetype kMaxLine = 64 * 1024;

}  // namespace

SingleInstance::SingleInstance(const QString& serverName, QObject* parent) : QObject(parent), m_name(serverName) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverNameFor(const QString& programFolder)
{
    QString folder = QFileInfo(programFolder).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(QDir(programFolder).absolutePath());
    const QByteArray seed = QByteArray::number(static_cast<qulonglong>(::getuid())) + '\n' + folder.toUtf8();
    const QString name = QStringLiteral("mofan-") +
                         QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(16));
    // The runtime folder belongs to the user alone; without one the name goes to the temp folder.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : runtime + QLatin1Char('/') + name;
}

QString SingleInstance::commandLineText(const QStringList& arguments) { return arguments.join(QLatin1Char(' ')); }

QByteArray SingleInstance::encodeCommand(const QString& command)
{
    QString escaped;
    escaped.reserve(command.size());
    for (QChar c : command) {
        switch (c.unicode()) {
        case '\\': escaped += QLatin1String("\\\\"); break;
        case '\n': escaped += QLatin1String("\\n"); break;
        case '\r': escaped += QLatin1String("\\r"); break;
        default: escaped += c;
        }
    }
    return escaped.toUtf8() + '\n';
}

QString SingleInstance::decodeCommand(const QByteArray& line)
{
    const QString text = QString::fromUtf8(line);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += c, out += next;
    }
    return out;
}

namespace {

enum class Sent { Yes, NoServer, Failed };

Sent send(const QString& socketName, const QStringList& arguments)
{
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (socket.waitForConnected(kConnectMs)) {
        socket.write(SingleInstance::encodeCommand(kMaxCommand)
                     + SingleInstance::encodeCommand(kCommandLinePrefix + SingleInstance::commandLineText(arguments)));
        const bool sent = socket.waitForBytesWritten(kWriteMs) || socket.bytesToWrite() == 0;
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(kWriteMs);
        return sent ? Sent::Yes : Sent::Failed;
    }
    const auto error = socket.error();
    return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError ? Sent::NoServer
                                                                                                       : Sent::Failed;
}

}  // namespace

bool SingleInstance::sendTo(const QString& socket, const QStringList& arguments)
{
    return !socket.isEmpty() && send(socket, arguments) == Sent::Yes;
}

bool SingleInstance::tryHandOver(const QStringList& arguments)
{
    if (m_server)
        return false;
    switch (send(m_name, arguments)) {
    case Sent::Yes:
        return true;
    case Sent::Failed:
        // When the first program does not take the line, this one runs on its own, without
        // taking the first one's socket away.
        return false;
    case Sent::NoServer:
        // Only a name that nobody answers on may be taken over.
        break;
    }
    listen();
    return false;
}

void SingleInstance::listen()
{
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (!m_server->listen(m_name)) {
        qWarning("single instance: cannot listen on %s: %s", qPrintable(m_name), qPrintable(m_server->errorString()));
        delete m_server;
        m_server = nullptr;
    }
}

SingleInstance::Claim SingleInstance::claim(const QString& programFolder, const QStringList& arguments, int waitMs)
{
    if (m_lock.held())
        return Claim::First;
    QElapsedTimer clock;
    clock.start();
    const FolderHolder self = ProgramFolderLock::thisProcess(QString());
    for (;;) {
        switch (m_lock.take(programFolder)) {
        case ProgramFolderLock::Result::Taken:
            // The folder is this program's: a socket of its name can only be a dead program's.
            if (!m_server)
                listen();
            m_lock.publish(fullServerName());
            m_holder = {};
            return Claim::First;
        case ProgramFolderLock::Result::Failed:
            return Claim::Failed;
        case ProgramFolderLock::Result::Held:
            break;
        }
        m_holder = ProgramFolderLock::holder(programFolder);
        if (m_holder.known) {
            // Only a program of this user on this computer can be reached; one that named no
            // socket takes no command line.
            if (m_holder.host != self.host || m_holder.user != self.user || m_holder.socket.isEmpty())
                return Claim::Held;
            if (sendTo(m_holder.socket, arguments))
                return Claim::HandedOver;
        }
        // A holder that has not written its record yet, or does not answer yet, is still starting
        // (or just ending: then the folder is free at the next try).
        if (clock.hasExpired(waitMs))
            return Claim::Held;
        QThread::msleep(50);
    }
}

bool SingleInstance::isListening() const { return m_server && m_server->isListening(); }

QString SingleInstance::fullServerName() const { return isListening() ? m_server->fullServerName() : QString(); }

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        auto pending = std::make_shared<QByteArray>();
        auto readLines = [this, socket, pending] {
            if (socket->isOpen())
                pending->append(socket->readAll());
            for (;;) {
                const qsizetype end = pending->indexOf('\n');
                if (end < 0 ? pending->size() > kMaxLine : end > kMaxLine) {
                    pending->clear();
                    socket->abort();
                    return;
                }
                if (end < 0)
                    return;
                const QByteArray line = pending->left(end);
                pending->remove(0, end + 1);
                emit commandReceived(decodeCommand(line));
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readLines);
        connect(socket, &QLocalSocket::disconnected, this, [socket, readLines] {
            readLines();
            socket->deleteLater();
        });
        readLines();
    }
}

}  // namespace sys

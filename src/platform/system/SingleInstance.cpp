#include "platform/system/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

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

bool SingleInstance::tryHandOver(const QStringList& arguments)
{
    if (m_server)
        return false;
    {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(kConnectMs)) {
            socket.write(encodeCommand(kMaxCommand) + encodeCommand(kCommandLinePrefix + commandLineText(arguments)));
            const bool sent = socket.waitForBytesWritten(kWriteMs) || socket.bytesToWrite() == 0;
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(kWriteMs);
            // When the first program does not take the line, this one runs on its own,
            // without taking the first one's socket away.
            return sent;
        }
        // Only a name that nobody answers on may be taken over; any other failure leaves the
        // socket alone and this program runs without listening.
        const auto error = socket.error();
        if (error != QLocalSocket::ServerNotFoundError && error != QLocalSocket::ConnectionRefusedError)
            return false;
    }
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (!m_server->listen(m_name)) {
        qWarning("single instance: cannot listen on %s: %s", qPrintable(m_name), qPrintable(m_server->errorString()));
        delete m_server;
        m_server = nullptr;
    }
    return false;
}

bool SingleInstance::isListening() const { return m_server && m_server->isListening(); }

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

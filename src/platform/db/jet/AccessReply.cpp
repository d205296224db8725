/*
 * Builds and parses the line protocol between the Access reader process and the program. The
 * encoders return one line each, ending in a newline. decode takes the output gathered so far and
 * starts again from its first byte at each call, so it keeps nothing between calls. A progress
 * line overwrites the previous numbers and leaves the state Running; an OK or E line closes the
 * reply.
 */
#include "platform/db/jet/AccessReply.h"

#include <QList>

#include "platform/db/jet/JetFile.h"

namespace jet::reply {

namespace {

constexpr int kLongestMessage = 4096;  // characters

// Digits only, so a sign or a space is refused, and at most 12 of them, which keeps toLongLong
// from overflowing.
bool number(const QByteArray& text, qint64 highest, qint64* value)
{
    if (text.isEmpty() || text.size() > 12)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    *value = text.toLongLong();
    return *value <= highest;
}

}  // namespace

QByteArray progress(qint64 done, qint64 total)
{
    return "P " + QByteArray::number(done) + ' ' + QByteArray::number(total) + '\n';
}

QByteArray done()
{
    return "OK\n";
}

QByteArray refusal(int code, const QString& message)
{
    // Base64 has no space or newline, so a message of several words or lines stays one field of
    // one line.
    return "E " + QByteArray::number(code) + ' ' + message.left(kLongestMessage).toUtf8().toBase64() + '\n';
}

Reply decode(const QByteArray& soFar)
{
    Reply out;
    const auto malformed = [&out] {
        out.state = Reply::State::Malformed;
        return out;
    };
    // Without a newline this is 0 and nothing is parsed yet; "P 5 10\nP 7" yields 5 of 10 and
    // leaves "P 7" for later.
    const qsizetype whole = soFar.lastIndexOf('\n') + 1;
    const QList<QByteArray> lines = soFar.left(whole).split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (out.state != Reply::State::Running)
            return malformed();  // nothing may follow the last line
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 3 && parts[0] == "P") {
            // Checking and copying: twice the rows at most.
            qint64 done = 0, total = 0;
            if (!number(parts[1], 2 * MaxRows, &done) || !number(parts[2], 2 * MaxRows, &total) || done > total)
                return malformed();
            out.done = done;
            out.total = total;
        } else if (parts.size() == 1 && parts[0] == "OK") {
            out.state = Reply::State::Done;
        } else if (parts.size() == 3 && parts[0] == "E") {
            qint64 code = 0;
            if (!number(parts[1], 1000, &code))
                return malformed();
            const auto text = QByteArray::fromBase64Encoding(parts[2], QByteArray::AbortOnBase64DecodingErrors);
            if (!text)
                return malformed();
            out.message = QString::fromUtf8(*text);
            if (out.message.isEmpty() || out.message.size() > kLongestMessage)
                return malformed();
            out.code = int(code);
            out.state = Reply::State::Refused;
        } else {
            return malformed();
        }
    }
    if (out.state != Reply::State::Running && whole != soFar.size())
        return malformed();
    return out;
}

}  // namespace jet::reply

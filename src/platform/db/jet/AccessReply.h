#pragma once
#include <QByteArray>
#include <QString>

// What the Access reader (the helper program mofan-access-reader) tells the program on its
// standard output, a line at a time: how far it has come ("P <done> <total>"), then either "OK"
// (the working copy is written) or why the file cannot be read ("E <error code> <message in
// base64 of UTF-8>"). The program trusts none of it: a line that is not of this form, numbers
// out of bounds, or anything after the last line make the reply malformed.
namespace jet::reply {

QByteArray progress(qint64 done, qint64 total);
QByteArray done();
QByteArray refusal(int code, const QString& message);

struct Reply {
    enum class State { Running, Done, Refused, Malformed } state = State::Running;
    qint64 done = 0;  // the last progress seen
    qint64 total = 0;
    int code = 0;     // when refused
    QString message;  // when refused
};

// Reads the whole lines of the reply so far (a last line without its end is left for later).
Reply decode(const QByteArray& soFar);

}  // namespace jet::reply

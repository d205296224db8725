#pragma once
// What the fuzz targets share: a scratch folder of their own, the input written to a file, a
// grid file made from the input, and message boxes that answer themselves.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/system/Crc32.h"
#include "platform/ui/MessageBox.h"

namespace fuzz {

// A folder for this process, removed at exit. On /dev/shm when there is one: the targets write
// every input to a file.
inline const QString& scratch()
{
    static std::unique_ptr<QTemporaryDir> dir = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return std::make_unique<QTemporaryDir>(base + QStringLiteral("/mofan-fuzz-XXXXXX"));
    }();
    static const QString path = dir->path();
    return path;
}

// A fresh, empty folder under the scratch folder.
inline QString freshFolder(const QString& name)
{
    const QString path = scratch() + QLatin1Char('/') + name;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

inline QString writeInput(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The bytes of a grid file. A first byte with its low bit clear gives the rest as they are; with
// it set the rest is the payload, behind a header whose length and CRC-32 fit it (the layout that
// platform/grid/GridFile.cpp documents), so that the fuzzer reaches the payload's parser instead
// of stopping at the checksum. Bit 1 of the first byte asks for a cell-text file, bit 2 for format
// version 2.
inline QByteArray gridFileBytes(const uint8_t* data, size_t size)
{
    if (size == 0 || (data[0] & 1) == 0)
        return size == 0 ? QByteArray() : bytesOf(data + 1, size - 1);
    const QByteArray payload = bytesOf(data + 1, size - 1);
    QByteArray head("\x89MFG\r\n\x1a\n", 8);
    const auto put = [&head](quint64 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            head += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    put((data[0] & 4) ? 2 : 1, 2);  // the format version
    put((data[0] & 2) ? 1 : 0, 2);
    put(sys::crc32Update(0, payload.constData(), static_cast<size_t>(payload.size())), 4);
    put(static_cast<quint64>(payload.size()), 8);
    return head + payload;
}

// Every box is answered with its first button, and nothing waits for a person.
class AnsweringResponder : public ui::MessageResponder {
public:
    ui::Answer answer(const ui::MessageRequest&) override { return ui::Answer::Ok; }
};

inline void answerBoxes()
{
    static AnsweringResponder responder;
    ui::setMessageResponder(&responder);
}

}  // namespace fuzz

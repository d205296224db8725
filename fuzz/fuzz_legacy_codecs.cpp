// The older editions' codecs: the first byte chooses. 0: the LZSS decoder on the rest, with the
// declared length from the next four bytes. 1: a whole FMX/FMZ file unpacked by the combiner into
// a folder that is emptied each time; nothing may be written outside it.
#include "FuzzSupport.h"

#include "legacy/codecs/ClsCombine.h"
#include "legacy/codecs/Lzss.h"

#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest = fuzz::bytesOf(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        if (rest.size() < 4)
            return 0;
        // Up to 16 MB declared, so that a long declared length runs but never exhausts memory.
        const qint64 length = qFromLittleEndian<quint32>(rest.constData()) % (16 * 1024 * 1024);
        QByteArray out;
        if (lzss::decode(rest.mid(4), length, out) == lzss::Status::Ok && out.size() != length)
            __builtin_trap();
        return 0;
    }
    const QString folder = fuzz::freshFolder(QStringLiteral("legacy"));
    const QString file = fuzz::writeInput(folder + QStringLiteral("/in.fmx"), rest);
    ClsCombine unpack;
    unpack.GetSourceFile(file);
    unpack.GetDestination(folder + QStringLiteral("/out/target"));
    unpack.Decompress();
    // Only the input, its temporary and the destination may exist.
    for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (entry != QLatin1String("in.fmx") && entry != QLatin1String("in.tmp") && entry != QLatin1String("out"))
            __builtin_trap();
    for (const QString& entry : QDir(folder + QStringLiteral("/out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (entry != QLatin1String("target"))
            __builtin_trap();
    QDir(folder).removeRecursively();
    return 0;
}

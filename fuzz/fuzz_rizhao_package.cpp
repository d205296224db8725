// A package (.qdz) of the older layout "0005" from outside, read as the earlier Rizhao export's
// reader reads it: the signature, version, count and offsets checked, every member unzipped into
// a folder of its own under its bare name.
//
// A first byte with its low bit clear gives the rest as the package; with it set the rest is one
// member (a zip archive) behind a sound header and directory written by our own writer, so that
// the fuzzer reaches the archive reader instead of stopping at the directory's checks.
#include "FuzzSupport.h"

#include "legacy/rizhao/RizhaoPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::answerBoxes();
    const QByteArray rest = fuzz::bytesOf(data + 1, size - 1);
    const QString package = fuzz::scratch() + QStringLiteral("/input.qdz");
    QString error;
    if (data[0] & 1) {
        const QString folder = fuzz::freshFolder(QStringLiteral("rz-member"));
        fuzz::writeInput(folder + QStringLiteral("/RZJK.mdb"), rest);
        QFile::remove(package);
        if (!legacyrz::MakeQdzFile(folder, package, 2, &error))
            return 0;
    } else {
        fuzz::writeInput(package, rest);
    }
    const QString out = fuzz::freshFolder(QStringLiteral("rz-out"));
    QStringList databases;
    (void)legacyrz::OpenQdzFile(package, out, &databases, &error);
    QDir(out).removeRecursively();
    return 0;
}

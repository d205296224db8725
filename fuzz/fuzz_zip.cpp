// Zip extraction, with and without the archive's folders, with and without the bounds of packages
// from outside, into a target that is emptied each time.
#include "FuzzSupport.h"

#include "foundation/AppError.h"
#include "foundation/CGUnzipFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString archive = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.zip"), fuzz::bytesOf(data + 1, size - 1));
    const QString out = fuzz::freshFolder(QStringLiteral("out"));
    CGUnzipFiles unzip;
    unzip.setHonorDirectories(data[0] & 1);
    unzip.setPassword(QStringLiteral("secret"));
    // Small limits, so that a bomb is refused here rather than filling the disk.
    unzip.setMaxBytes(64 * 1024 * 1024);
    unzip.setMaxEntries(10000);
    // The bounds of packages from outside, one entry's size and its ratio to the packed size, at
    // sizes a fuzzer reaches.
    if (data[0] & 2) {
        unzip.setMaxEntryBytes(16 * 1024 * 1024);
        unzip.setMaxRatio(100, 1024 * 1024);
    }
    try {
        unzip.Unzip(archive, out + QStringLiteral("/target"));
    } catch (const AppError&) {
        // An unexpected libzip failure is raised, as the callers expect.
    }
    QDir(out).removeRecursively();
    return 0;
}

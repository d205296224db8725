// The unit-work container reader: the tag alone (as the project tree reads it), the whole check,
// and the unpack of whatever passes it.
#include "FuzzSupport.h"

#include "storage/UnitWorkFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.ZQWJ"), fuzz::bytesOf(data, size));
    QString tag;
    UnitWorkFile::readTag(file, &tag);
    UnitWorkFile::splitTag(tag);
    UnitWorkFile::Contents contents;
    if (UnitWorkFile::read(file, &contents, false).ok()) {
        const QString out = fuzz::freshFolder(QStringLiteral("out"));
        UnitWorkFile::unpack(file, out + QStringLiteral("/u"));
        QDir(out).removeRecursively();
    }
    return 0;
}

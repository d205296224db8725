// A package (.qdz) from outside, read both ways it comes in: as 浏览 of 生成评标文件 reads a
// control-price package (the directory checked, every member copied out and unzipped, the
// provisional-material list read from the last member's Access database), and as the editor's
// tender import reads a tender package (its project tree, and each node's bill and measure lists).
//
// A first byte with its low bit clear gives the rest as the package; with it set the rest is one
// member (a zip archive) behind a sound header and directory made here, so that the fuzzer
// reaches the archive and the Access reader instead of stopping at the directory's checks.
#include "FuzzSupport.h"

#include "ebid/bideval/BidEvalBuild.h"
#include "ebid/bideval/QdzFile.h"
#include "ebid/bideval/TenderPackage.h"

#include <QtEndian>

#include <cstring>

namespace {

QByteArray wrappedMember(const QByteArray& member)
{
    QByteArray package(bideval::kDirectoryOffset + bideval::kEntrySize, '\0');
    std::memcpy(package.data(), "ZAVAZEV", 7);
    package[bideval::kHeaderKindOffset] = 2;
    qToLittleEndian<quint32>(bideval::kEntrySize, package.data() + bideval::kHeaderEntrySizeOffset);
    qToLittleEndian<quint32>(1, package.data() + bideval::kHeaderCountOffset);
    char* entry = package.data() + bideval::kDirectoryOffset;
    std::memcpy(entry, ".mdb", 4);
    qToLittleEndian<quint32>(quint32(package.size()), entry + 4);
    qToLittleEndian<quint32>(quint32(member.size()), entry + 8);
    std::memcpy(entry + 12, "kzj.mdb", 7);
    return package + member;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::answerBoxes();
    const QByteArray rest = fuzz::bytesOf(data + 1, size - 1);
    const QString package = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.qdz"),
                                             (data[0] & 1) ? wrappedMember(rest) : rest);
    const QString out = fuzz::freshFolder(QStringLiteral("qdz"));
    QString database, error;
    if (bideval::openQdzFile(package, out, &database, &error)) {
        try {
            (void)bideval::LoadKTJ(database);
        } catch (const std::exception&) {
            // A database that is not a readable Access file is told by the caller.
        }
    }
    QDir(out).removeRecursively();
    bideval::TenderPackage tender;
    if (tender.open(package, &error))
        for (const bideval::TenderNode& node : tender.nodes()) {
            (void)tender.bills(node.id);
            (void)tender.measures(node.id);
        }
    return 0;
}

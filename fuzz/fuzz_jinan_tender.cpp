// A Jinan tender package (.招标清单) from outside, read as 导入招标文件 and 比对 read it: unpacked,
// its single-item database listed, each unit work's bills and measures read as the sheets' rows,
// and the check run of the tender against itself.
//
// A first byte with its low bit clear gives the rest as the package; with it set the rest is the
// single-item database, zipped here into a package of its name, so that the fuzzer reaches the
// Access reader instead of stopping at the archive.
#include "FuzzSupport.h"

#include "ebid/jinan/JinanTender.h"
#include "foundation/CGZipFiles.h"
#include "platform/db/jet/ExchangeDb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::answerBoxes();
    const QByteArray rest = fuzz::bytesOf(data + 1, size - 1);
    const QString folder = fuzz::freshFolder(QStringLiteral("jinan"));
    QString package = folder + QStringLiteral("/input.招标清单");
    if (data[0] & 1) {
        const QString single = fuzz::writeInput(folder + QStringLiteral("/db/input.单项招标"), rest);
        CGZipFiles zip;
        zip.setZipFileName(folder + QStringLiteral("/wrapped.zip"));
        zip.AddFile(single);
        if (zip.MakeZipFile() != 0)
            return 0;
        QFile::rename(folder + QStringLiteral("/wrapped.zip"), package);
    } else {
        fuzz::writeInput(package, rest);
    }
    jinan::TenderSource tender;
    QString error;
    jinan::TenderListing listing;
    if (!tender.open(package, &error) || !jinan::LoadZBGC(tender.singleItemPath(), &listing, &error))
        return 0;
    for (const jinan::TenderUnitWork& uw : listing.unitWorks) {
        const QString path = tender.unitWorkPath(uw.mc);
        if (path.isEmpty())
            continue;
        try {
            db::ExchangeDb x = db::ExchangeDb::openAccess(path);
            (void)jinan::tenderBills(x.connection());
            (void)jinan::tenderMeasures(x.connection());
        } catch (const std::exception&) {
            // A database that is not a readable Access file is told by the caller.
        }
    }
    jinan::CheckInput in;
    in.unitWorks = listing.unitWorks;
    in.tender = &tender;
    in.exportSingle = tender.singleItemPath();
    in.exportFolder = tender.folder();
    in.unitWorkExtension = QStringLiteral(".招标");
    (void)jinan::CheckZBQD(in);
    return 0;
}

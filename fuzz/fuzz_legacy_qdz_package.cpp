// A package (.qdz) of the earlier layout "0008" from outside, read as the earlier writers' reader
// reads it: the signature, version, count and offsets checked, every member unzipped into a
// folder of its own under its bare name, and each database's structure records read.
//
// A first byte with its low bit clear gives the rest as the package; with it set the rest is one
// member (a zip archive) behind a sound header and directory written by our own writer, so that
// the fuzzer reaches the archive and the Access reader instead of stopping at the directory's checks.
#include "FuzzSupport.h"

#include "ebid/legacy/LegacyPackage.h"
#include "platform/db/Connection.h"
#include "platform/db/jet/ExchangeDb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::answerBoxes();
    const QByteArray rest = fuzz::bytesOf(data + 1, size - 1);
    QString package = fuzz::scratch() + QStringLiteral("/input.qdz");
    QString error;
    if (data[0] & 1) {
        const QString member = fuzz::writeInput(fuzz::freshFolder(QStringLiteral("member")) + QStringLiteral("/PBDW.mdb"), rest);
        QFile::remove(package);
        if (!bideval::writeQdz(package, {member}, legacybid::qdzLayout0008(legacybid::lwVariant(), 2, 2), &error))
            return 0;
    } else {
        fuzz::writeInput(package, rest);
    }
    const QString out = fuzz::freshFolder(QStringLiteral("legacy-qdz"));
    QStringList databases;
    if (legacybid::OpenQdzFile(package, out, &databases, &error)) {
        for (const QString& database : databases) {
            try {
                db::ExchangeDb pb = db::ExchangeDb::openAccess(database);
                db::Recordset rs = pb.connection().query(QStringLiteral("SELECT ID, Title FROM h_ProjectOrg ORDER BY ID"));
                for (; !rs.eof(); rs.moveNext())
                    (void)rs.text(1);
            } catch (const std::exception&) {
                // A member that is not a readable Access file, or lacks the table, is told by the caller.
            }
        }
    }
    QDir(out).removeRecursively();
    return 0;
}

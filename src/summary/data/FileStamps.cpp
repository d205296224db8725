/*
 * Reduces a unit-work file to its size and a SHA-1 digest and keeps that pair in
 * h_ProjectFileStamp, one row for each unit work ID. stampOf reads only the disk, while writeStamp
 * and storedStamp use only the database, so a fresh stamp can be compared with the kept one. The
 * digest is hex text, which passes through Latin-1 in both directions unchanged.
 */
#include "summary/data/FileStamps.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "storage/UnitWorkFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

namespace summary {

FileStamp stampOf(const QString& unitWorkFile)
{
    FileStamp stamp;
    const QFileInfo info(unitWorkFile);
    if (!info.isFile())
        return stamp;
    stamp.size = info.size();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    UnitWorkFile::Contents contents;
    if (UnitWorkFile::read(unitWorkFile, &contents, false).ok()) {
        hash.addData(contents.tag.toUtf8());
        for (const UnitWorkFile::Entry& e : contents.entries) {
            hash.addData(e.path.toUtf8());
            // The tab between size and CRC keeps the numbers apart: size 1 with CRC 23 and size 12
            // with CRC 3 would otherwise both add "123".
            hash.addData(QStringLiteral("\t%1\t%2\t%3\n").arg(e.folder ? 1 : 0).arg(e.size).arg(e.crc).toLatin1());
        }
    } else {
        QFile file(unitWorkFile);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
    }
    stamp.digest = hash.result().toHex();
    return stamp;
}

void ensureStampTable(db::Connection& conn)
{
    conn.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS h_ProjectFileStamp (ID INTEGER PRIMARY KEY, FileSize INTEGER,"
                                " FileDigest TEXT)"));
}

void writeStamp(db::Connection& conn, qint32 unitWorkId, const FileStamp& stamp)
{
    ensureStampTable(conn);
    conn.execute(QStringLiteral("INSERT OR REPLACE INTO h_ProjectFileStamp (ID, FileSize, FileDigest) VALUES (?, ?, ?)"),
                 {unitWorkId, stamp.size, QString::fromLatin1(stamp.digest)});
}

std::optional<FileStamp> storedStamp(db::Connection& conn, qint32 unitWorkId)
{
    // Reading does not create the table; a database without it gives the same answer as one
    // without the row.
    if (!conn.tableExists(QStringLiteral("h_ProjectFileStamp")))
        return std::nullopt;
    db::Recordset rs = conn.query(QStringLiteral("SELECT FileSize, FileDigest FROM h_ProjectFileStamp WHERE ID=?"), {unitWorkId});
    if (rs.eof())
        return std::nullopt;
    return FileStamp{rs.integer(0), rs.text(1).toLatin1()};
}

}  // namespace summary

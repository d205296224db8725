#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
}

// What the summary database knows of each unit-work file it collected: the file's size and a
// digest of its content, kept beside h_ProjectOrg. The summary finds a unit work changed by its
// file itself, whatever road saved it (an editor, the project-wide price change, a restore from
// a backup, a copy from elsewhere) and whether or not that road marked it.
namespace summary {

struct FileStamp {
    qint64 size = -1;   // -1: no file
    QByteArray digest;  // hex
    bool operator==(const FileStamp& other) const = default;
};

// The stamp of a unit-work file as it is on the disk now. The digest covers the container's
// header, which names every packed page with its size and CRC-32, so it changes with any page;
// a file that is no whole container is digested whole.
FileStamp stampOf(const QString& unitWorkFile);

// The table of the stamps (h_ProjectFileStamp: ID of the h_ProjectOrg row, FileSize, FileDigest),
// made when the database lacks it (a database built before it was kept).
void ensureStampTable(db::Connection& conn);
void writeStamp(db::Connection& conn, qint32 unitWorkId, const FileStamp& stamp);
// The stamp kept for a unit work's row; nothing when none is kept.
std::optional<FileStamp> storedStamp(db::Connection& conn, qint32 unitWorkId);

}  // namespace summary

#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The bid-evaluation package (.qdz): a 256-byte header, zeros up to the directory at 0xC900, one
// 268-byte directory entry per member, then the members back to back. Each member is a ZIP
// archive holding one Access database under the member's name. Numbers are little-endian and
// texts code page 936.
namespace bideval {

inline constexpr int kHeaderKindOffset = 22;
inline constexpr int kHeaderEntrySizeOffset = 194;
inline constexpr int kHeaderCountOffset = 198;
inline constexpr int kDirectoryOffset = 0xC900;
inline constexpr int kEntrySize = 268;
inline constexpr int kMaxMembers = 10;
inline constexpr int kMaxMemberNameChars = 100;  // what a reader keeps of a member's name
inline const QString kDefaultProducer = QStringLiteral("墨凡软件");

struct QdzEntry {
    QString type;  // ".mdb"
    quint32 offset = 0;
    quint32 length = 0;
    QString name;  // the member's file name as stored
};

// Writes a package of the member files (the zipped databases, at most kMaxMembers) with the kind
// byte, to a temporary file beside `target` renamed into place. False with a message text when
// there is no member, more than kMaxMembers, a name longer than the entry holds, a member too
// large for the format, or the file cannot be written; the old target then stays.
bool writeQdz(const QString& target, const QStringList& memberFiles, int kind, QString* error,
              const QString& producer = kDefaultProducer);

// Reads and checks a package's directory: the member count between 1 and kMaxMembers, every
// member inside the file behind the directory. False with a message text naming the file when it
// is not such a package.
bool readQdzDirectory(const QString& path, int* kind, QList<QdzEntry>* entries, QString* error);

// A member's name as the reader uses it: its first kMaxMemberNameChars characters, trailing
// blanks and NULs removed, and only the part after the last "\" or "/". Empty when nothing is
// left or the name is "." or "..".
QString bareMemberName(const QString& stored);

// Unpacks every member into `folder` (copied out whole, then extracted as a ZIP archive) and
// gives the path of the last member's database: "<folder>/<name>", or "<folder>/_<name>" when
// only that file came out of this member's archive. False with a message text naming the
// package when its directory is unsound, a member is not a ZIP archive or holds no database.
bool openQdzFile(const QString& path, const QString& folder, QString* databasePath, QString* error);

// Replaces every *.mdb of the folder by a ZIP archive of itself under the same name (entry name
// in code page 936, no UTF-8 mark). False with the archive library's message when one fails; the
// database it failed on stays as it was.
bool zipMdbFiles(const QString& folder, QString* error);

}  // namespace bideval

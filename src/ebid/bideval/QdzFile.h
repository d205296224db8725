#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The bid-evaluation package (.qdz): a 256-byte header, the directory of 268-byte entries, one per
// member, then the members back to back. Each member is a ZIP archive holding one Access database
// under the member's name. Numbers are little-endian and texts code page 936. The layouts differ
// in their header and in where the directory begins: the current layout "0011" leaves zeros up to
// 0xC900, the earlier ones ("0008", "0005") put the directory right after the header. One writer
// and one reader serve them all, each driven by a description of the layout (QdzLayout).
namespace bideval {

inline constexpr int kHeaderKindOffset = 22;
inline constexpr int kHeaderEntrySizeOffset = 194;
inline constexpr int kHeaderCountOffset = 198;
inline constexpr int kDirectoryOffset = 0xC900;
inline constexpr int kEntrySize = 268;
inline constexpr int kMaxMembers = 10;
inline constexpr int kMaxMemberNameChars = 100;  // what a reader keeps of a member's name
inline const QString kDefaultProducer = QStringLiteral("墨凡软件");

// What a layout writes into the header and how its reader reads a package. Fields the
// description leaves empty stay zero.
struct QdzLayout {
    QByteArray version;          // at 10: "0011", "0008", "0005"
    int directoryOffset = 256;   // where the first directory entry begins
    QString product;             // at 14, at most 8 bytes
    int kind = 0;                // the byte at 22
    QString normText;            // at 23, filled with blanks to 33 bytes (layout 0011 only)
    QString company;             // at 56, at most 100 bytes
    qint32 pricing = 0;          // the 32-bit number at 202
    QByteArray flags;            // the bytes from 206 on
    int memberNameChars = 256;   // what a reader keeps of a member's name
    // The reader refuses a file whose signature "ZAVAZEV" or version is not the layout's.
    bool readerChecksSignature = false;
};
// The current layout: the kind byte, "定额11" and "编制单位", bytes 3, 2, 1 at 206; a reader that
// takes a package whatever its signature says.
QdzLayout qdzLayout0011(int kind, const QString& producer = kDefaultProducer);
// The earlier layout of the older Rizhao writer: "MV2004", byte 2 at 22, the company name, 4 at
// 202 for norm pricing (jjKind 1) and 1 otherwise, byte 1 at 206.
QdzLayout qdzLayout0005(int jjKind, const QString& company = kDefaultProducer);

// The header fields a reader gives back.
struct QdzHeader {
    int kind = 0;      // the byte at 22
    qint32 pricing = 0;  // the number at 202
};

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
bool writeQdz(const QString& target, const QStringList& memberFiles, const QdzLayout& layout, QString* error);
// The same in the current layout.
bool writeQdz(const QString& target, const QStringList& memberFiles, int kind, QString* error,
              const QString& producer = kDefaultProducer);

// Reads and checks a package's directory: the signature and the version when the layout's reader
// checks them, the member count between 1 and kMaxMembers, every member inside the file behind
// the directory. False with a message text naming the file when it is not such a package.
bool readQdzDirectory(const QString& path, const QdzLayout& layout, QdzHeader* header, QList<QdzEntry>* entries,
                      QString* error);
// The same in the current layout.
bool readQdzDirectory(const QString& path, int* kind, QList<QdzEntry>* entries, QString* error);

// A member's name as the reader uses it: its first `maxChars` characters, trailing blanks and
// NULs removed, and only the part after the last "\" or "/". Empty when nothing is left or the
// name is "." or "..".
QString bareMemberName(const QString& stored, int maxChars = kMaxMemberNameChars);

// Unpacks every member into `folder` (copied out whole, then extracted as a ZIP archive) and
// gives the path of the last member's database: "<folder>/<name>", or "<folder>/_<name>" when
// only that file came out of this member's archive. False with a message text naming the
// package when its directory is unsound, a member is not a ZIP archive or holds no database.
bool openQdzFile(const QString& path, const QString& folder, QString* databasePath, QString* error);
// The same for a package of the layout given, with the path of every member's database in
// directory order.
bool openQdzFile(const QString& path, const QString& folder, const QdzLayout& layout, QStringList* databases,
                 QString* error);

// Replaces every *.mdb of the folder by a ZIP archive of itself under the same name (entry name
// in code page 936, no UTF-8 mark). False with the archive library's message when one fails; the
// database it failed on stays as it was.
bool zipMdbFiles(const QString& folder, QString* error);

}  // namespace bideval

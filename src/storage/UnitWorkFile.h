#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The single-file container of one unit work: `.ZQWJ` in bill mode, `.ZDWJ` in norm mode.
// It holds the unit work's working folder with its pages and, beside it, the information file;
// the project manager reads the unit work's tag from its head without unpacking it.
//
// Byte layout
// -----------
//     file    = length "`" header data
//     length  = the byte count L of header, as decimal ASCII digits (at most 9)
//     header  = L bytes of text in code page 936 (written through the GB18030 codec, which is
//               byte-identical to code page 936 wherever 936 has the character):
//                   tag "@" "UWF1" CRLF count CRLF *( entry CRLF )
//     tag     = the unit work's information values joined by ";" (UnitWorkTag); it never holds
//               "@" (a "@" in a value is stored as the full-width "＠"), and a ";" inside a
//               value is stored as U+001F (see tagValue)
//     count   = the number of entries, decimal
//     entry   = "D" TAB path                          a folder (so that empty folders come back)
//             | "F" TAB size TAB crc TAB path         a file
//     size    = the file's length in bytes, decimal
//     crc     = the CRC-32 of the file's bytes, 8 upper-case hex digits
//     path    = the entry's path relative to the container's root, components joined by "/"
//     data    = the bytes of every "F" entry in entry order, back to back, uncompressed
//
// The file ends exactly where the last entry's bytes end. The root of a container written by
// modMDI::ZipOneFile holds the working folder under the unit work's name ("单位工程/FB", ...) and
// the information file ("单位工程.MVQ"). A folder entry comes before what lies in it.
//
// A container is damaged when anything in it disagrees: no digits or grave accent at the head, a
// header running past the end, text that is not valid code page 936, a missing "@" or "UWF1"
// line, a wrong count, a malformed entry, sizes that do not add up to the file's length, a bad
// CRC, an entry path that is empty, absolute, has an empty, "." or ".." component, a backslash,
// a control character, a drive letter, or a component too long for the file system, more entries
// or deeper paths than the limits below, two entries for the same path, and an entry whose folder
// has no folder entry before it. Every check runs before anything is written, and reading the
// header takes time and memory in proportion to its length.
namespace UnitWorkFile {

// Limits far above any unit work (a large one holds a few thousand files a few folders deep);
// a container past them is damaged, and pack() refuses to write one.
inline constexpr int kMaxEntries = 100000;  // entries, files and folders together
inline constexpr int kMaxDepth = 32;        // components of an entry's path

enum class Status {
    Ok,
    NotFound,  // no file at the path
    Damaged,   // the container's content is inconsistent (see above)
    Failed,    // reading or writing failed, or the sources cannot be packed
};

struct Result {
    Status status = Status::Ok;
    QString message;  // a sentence for the user when status is not Ok
    bool ok() const { return status == Status::Ok; }
};

struct Entry {
    QString path;
    bool folder = false;
    qint64 size = 0;
    quint32 crc = 0;
};

struct Contents {
    QString tag;           // blanks around it removed
    QList<Entry> entries;
    qint64 dataOffset = 0; // where the first file's bytes begin
};

// Packs the listed files and folders (each under its own name at the container's root) into
// `target`, replacing it only once the new container is complete and on disk. On failure the
// file at `target` is left as it was.
Result pack(const QStringList& sources, const QString& target, const QString& tag);

// Reads and checks the header; with checkData also every entry's bytes against its CRC.
Result read(const QString& container, Contents* contents, bool checkData);

// Reads only the tag (the text between the head's grave accent and the first "@").
Result readTag(const QString& container, QString* tag);

// Unpacks into `destination`, which must not exist yet or be an empty folder. The container is
// checked whole first; the entries are written into a fresh folder beside the destination that
// takes the destination's name only when everything is written. With `pages`, only the files of
// those names below the container's top folder (the unit work's pages, such as "CJ") are written,
// in the top folder: for a reader of a few pages. The whole container is checked all the same.
Result unpack(const QString& container, const QString& destination, const QStringList& pages = {});

// Writes the container again with a new tag, through the temporary file `tempPath` (in the same
// folder), which then replaces the container. *replaceFailed tells a failure of that last step.
Result rewriteTag(const QString& container, const QString& tag, const QString& tempPath,
                  bool* replaceFailed = nullptr);

// The tag as it is stored: "@" would end it early, so it becomes the full-width "＠".
QString storedTag(const QString& tag);

// A tag is the unit work's information values, each followed by ";". A ";" inside a value would
// split it in two, so a value goes into the tag through tagValue(), which writes each ";" as
// U+001F (the unit separator, which no typed value holds); splitTag() splits a tag at its ";"
// and gives every piece its ";" back. Tags written before hold no U+001F and read the same.
QString tagValue(const QString& value);
QStringList splitTag(const QString& tag);

// True for a relative "/"-separated path that stays inside the folder it is unpacked into.
bool isSafeEntryPath(const QString& path);

}  // namespace UnitWorkFile

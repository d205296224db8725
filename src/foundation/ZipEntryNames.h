#pragma once
#include <QByteArray>
#include <QString>

// How entry names of code page 936 are stored in and read from ZIP archives. Used only by
// CGZipFiles and CGUnzipFiles (through zipshared::entryName).
//
// The exchange packages of the e-bid platforms carry their names as code-page-936 bytes without
// the archive's UTF-8 mark (general purpose bit 11). Many such names are also valid UTF-8 (楼 is
// C2 A5, "¥" in UTF-8), which the archive library then either refuses as code page 437 or marks
// as UTF-8; so the writer stores the bytes as they are and clears the marks afterwards, and the
// reader takes an unmarked name as code page 936 whatever else its bytes could mean.
namespace zipnames {

// The bytes a name is stored under in an archive of code-page-936 names (GB18030, of which
// code page 936 is the two-byte part).
QByteArray codePage936Bytes(const QString& name);

// A stored name as text: a name with the UTF-8 mark (or of plain ASCII) as UTF-8; an unmarked one
// as code page 936, or as UTF-8 when its bytes are no code-page-936 text but valid UTF-8.
QString decode(const QByteArray& raw, bool markedUtf8);

// Clears the UTF-8 mark of every entry of the archive at `path`, in its central directory and in
// each entry's local header; nothing else of the file changes. False with the reason when the
// archive's directory cannot be followed (the file is then left as it may have been changed
// part-way: the caller works on a temporary copy).
bool clearUtf8Marks(const QString& path, QString* error);

}  // namespace zipnames

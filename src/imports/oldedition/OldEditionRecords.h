#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

#include "imports/oldedition/OldEditionCodes.h"

// The files of an older edition's unit work and project as the conversion reads them, byte by
// byte. Record files are fixed-length records without a file header (record n at (n - 1) x the
// record length), little-endian numbers and GBK texts padded on the right (imports::records).
// They are only read. A reader refuses a file it cannot take whole, with a message naming the
// file (`name`): records shorter than their layout, a count beyond the file's length or no whole
// number, a text that is not GBK, a number no quantity or price can be.
namespace imports::oldedition {

inline constexpr int kGcl2000RecordSize = 133;
inline constexpr int kGcl2003RecordSize = 167;
inline constexpr int kDwRecordSize = 448;
inline constexpr int kLibRecordSize = 228;
inline constexpr int kXmRecordSize = 280;
inline constexpr int kDxRecordSize = 238;

int gclRecordSize(Edition edition);

// One item record of GCL1 (records 2 .. N + 1). Title (-1) and subtotal (-2) rows carry their
// name only; a row the old edition marked as not converted (leftOut) carries nothing else.
struct GclItem {
    qint32 rowKind = 0;
    bool leftOut = false;
    QString code;       // trimmed
    QString name;
    QString unit;
    double quantity = 0;
    double unitPrice = 0;  // read for supplementary items (a code beginning "补") only
    qint16 classCode = 0;  // 2000: the class code at offset 116
    QString classText;     // 2003: the class code at offset 139
};

struct GclFile {
    qint32 unitFlag = 0;  // 1 norm units, else base units
    QString regionCode;   // trimmed
    std::vector<GclItem> items;
};

// GCL1 of the 2000 (133-byte records) or 2003 (167-byte records) edition: the header in record 1,
// whose count (a double, rounded to a 16-bit whole number) says how many item records follow.
std::optional<GclFile> readGcl(QByteArrayView bytes, Edition edition, const QString& name, QString& refusal);

// Record 1 of a 2004 unit work's .dw file (448 bytes).
struct DwRecord {
    QString regionCode;  // offset 60, trimmed
    QString normClass;   // offset 442
};
std::optional<DwRecord> readDw(QByteArrayView bytes, const QString& name, QString& refusal);

// The text file EditA of a 2004 unit work: GBK text, lines ended by CR LF or a lone CR, each split
// into fields at every "/". The header line gives R (field 0), the sheet rows that follow, C
// (field 1), the grid columns, and the unit flag (field 4); numbers are read as the leading number
// of their field. Refused: fewer than R + 1 lines, a row line of fewer than C - 1 fields, a
// negative count, a column count beyond the file's length, text that is not GBK.
struct SheetText {
    int rows = 0;
    int cols = 0;
    double unitFlag = 0;
    std::vector<QStringList> lines;  // lines 1 .. R: the fields of sheet rows 0 .. R - 1
};
std::optional<SheetText> readEditA(QByteArrayView bytes, const QString& name, QString& refusal);

// The project name shown in the project list: the first record of a .lib file (228 bytes, the name
// in 40 bytes at 0) or of a .XM file (280 bytes, 30 bytes at 30), trimmed. Empty when the file
// cannot be read, is shorter than a record or its name is not GBK: the project is still listed.
QString libProjectName(const QString& path);
QString xmProjectName(const QString& path);

}  // namespace imports::oldedition

/*
 * Builds the bytes of an .xls workbook in memory, without a spreadsheet library. workbookStream
 * turns the sheets into one stream of BIFF8 records, and xlsWorkbook wraps it in a compound file:
 * header, one FAT sector, one directory sector, then the stream. The put helpers append
 * little-endian values, so the order of the calls is the layout of the file. Content beyond the
 * single FAT sector or the length of one record throws std::length_error. xlsSheetOfRows is a
 * shortcut for sheets holding only texts.
 */
#include "common/XlsFixture.h"

#include <QHash>
#include <QStringList>
#include <QtEndian>

#include <cstring>
#include <stdexcept>

namespace testfiles {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kSector = 512;
constexpr int kMiniStreamCutoff = 4096;
// The longest body a BIFF8 record may have; longer content would need continuation records, which
// this writer does not make.
constexpr int kMaxRecord = 8224;

void put16(QByteArray& b, quint16 v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}
void put32(QByteArray& b, quint32 v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}
void putDouble(QByteArray& b, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char raw[8];
    qToLittleEndian(bits, raw);
    b.append(raw, 8);
}
void putUtf16(QByteArray& b, const QString& s)
{
    for (QChar c : s)
        put16(b, c.unicode());
}
// Overwrites four bytes that are already there, unlike the put helpers, which append.
void set32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// A record is its type, the length of its body and the body; the length leaves out these four
// leading bytes.
void record(QByteArray& stream, quint16 type, const QByteArray& body)
{
    if (body.size() > kMaxRecord)
        throw std::length_error("BIFF record too long for the test workbook");
    put16(stream, type);
    put16(stream, static_cast<quint16>(body.size()));
    stream.append(body);
}

QByteArray bof(quint16 kind)
{
    QByteArray b;
    put16(b, 0x0600);  // BIFF8
    put16(b, kind);    // 0x0005 workbook globals, 0x0010 worksheet
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 0x00000006);
    return b;
}

QByteArray xf(bool style)
{
    QByteArray b;
    put16(b, 0);                           // font
    put16(b, 0);                           // number format: General
    put16(b, style ? 0xFFF5 : 0x0001);     // style XF / locked cell XF, parent 0
    put16(b, 0x0020);                      // alignment: general, bottom
    put16(b, 0);
    put32(b, 0);
    put32(b, 0);
    put16(b, 0x20C0);
    return b;
}

// The globals come first and hold the shared strings that cells refer to by index, so all sheets
// are scanned for texts before a record is written.
QByteArray workbookStream(const QList<XlsSheet>& sheets, const XlsOptions& options)
{
    // The shared strings, in order of first use.
    QStringList strings;
    QHash<QString, int> stringIndex;
    int stringUses = 0;
    for (const XlsSheet& s : sheets)
        for (const XlsCell& c : s.cells)
            if (c.value.typeId() == QMetaType::QString) {
                // Counts every text cell, while the list keeps different texts: cells a, b, a give
                // 3 uses, 2 strings and the indexes 0, 1, 0.
                ++stringUses;
                const QString t = c.value.toString();
                if (!stringIndex.contains(t)) {
                    stringIndex.insert(t, int(strings.size()));
                    strings << t;
                }
            }

    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    // The protection record belongs directly behind the opening record; the records after it are
    // still written unencrypted.
    if (options.passwordProtected) {
        // RC4 encryption header; the reader only needs to see that the workbook is protected.
        QByteArray pass;
        put16(pass, 1);
        put16(pass, 1);
        put16(pass, 1);
        pass.append(QByteArray(48, '\x11'));
        record(globals, 0x002F, pass);
    }
    {
        QByteArray cp;
        put16(cp, 0x04B0);  // UTF-16
        record(globals, 0x0042, cp);
    }
    {
        QByteArray font;
        put16(font, 200);   // height, twentieths of a point
        put16(font, 0);
        put16(font, 0x7FFF);
        put16(font, 400);
        put16(font, 0);
        font.append(char(0)).append(char(0)).append(char(0)).append(char(0));
        const QString name = QStringLiteral("Arial");
        font.append(char(name.size())).append(char(1));
        putUtf16(font, name);
        for (int i = 0; i < 5; ++i)
            record(globals, 0x0031, font);
    }
    // Fifteen style formats take the indexes 0 to 14, so that the cell format that follows gets
    // index 15, which each cell record names.
    for (int i = 0; i < 15; ++i)
        record(globals, 0x00E0, xf(true));
    record(globals, 0x00E0, xf(false));  // XF 15: the cells'

    // Sheet entries point at their substreams: written with placeholders, patched below.
    QList<int> sheetOffsetAt;
    for (const XlsSheet& s : sheets) {
        QByteArray b;
        put32(b, 0);
        b.append(char(0)).append(char(0));  // visible worksheet
        b.append(char(s.name.size())).append(char(1));
        putUtf16(b, s.name);
        // The placeholder is the first field of the body, four bytes past the start of the record:
        // with 1000 bytes of globals so far it lies at 1004. This must be taken before the record
        // is appended.
        sheetOffsetAt << int(globals.size()) + 4;
        record(globals, 0x0085, b);
    }
    {
        QByteArray sst;
        put32(sst, quint32(stringUses));
        put32(sst, quint32(strings.size()));
        for (const QString& t : strings) {
            put16(sst, quint16(t.size()));
            sst.append(char(1));  // 16-bit characters
            putUtf16(sst, t);
        }
        record(globals, 0x00FC, sst);
    }
    record(globals, 0x000A, {});

    QByteArray stream = globals;
    for (int i = 0; i < sheets.size(); ++i) {
        const XlsSheet& s = sheets[i];
        // The offset counts from the start of the stream, not of the file, and is the size before
        // the sheet's opening record is added.
        set32(stream, sheetOffsetAt[i], quint32(stream.size()));
        record(stream, 0x0809, bof(0x0010));
        // Starting at -1 makes an empty sheet 0 rows by 0 columns, since the record stores one
        // past the last index: a last cell at row 2, column 3 gives 3 and 4.
        int lastRow = -1, lastCol = -1;
        for (const XlsCell& c : s.cells) {
            lastRow = std::max(lastRow, c.row);
            lastCol = std::max(lastCol, c.col);
        }
        QByteArray dim;
        put32(dim, 0);
        put32(dim, quint32(lastRow + 1));
        put16(dim, 0);
        put16(dim, quint16(lastCol + 1));
        put16(dim, 0);
        record(stream, 0x0200, dim);
        for (const XlsCell& c : s.cells) {
            QByteArray b;
            put16(b, quint16(c.row));
            put16(b, quint16(c.col));
            put16(b, 15);
            if (c.value.typeId() == QMetaType::QString) {
                put32(b, quint32(stringIndex.value(c.value.toString())));
                record(stream, 0x00FD, b);
            } else {
                // Whatever is not a QString is written as a number; a value that QVariant cannot
                // convert becomes 0.
                putDouble(b, c.value.toDouble());
                record(stream, 0x0203, b);
            }
        }
        record(stream, 0x000A, {});
    }
    // A stream below the cut-off would live in the mini stream; this writer keeps it in sectors.
    if (stream.size() < kMiniStreamCutoff)
        stream.append(QByteArray(kMiniStreamCutoff - stream.size(), '\0'));
    return stream;
}

// One directory entry of 128 bytes, four of which fill a sector. The name field takes 64 bytes
// with its terminating zero, so a name may have at most 31 characters.
QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e;
    QByteArray n;
    putUtf16(n, name);
    if (!name.isEmpty())
        put16(n, 0);
    n.append(QByteArray(64 - n.size(), '\0'));
    e.append(n);
    // The length is in bytes and includes the terminator: "Workbook" gives (8 + 1) * 2 = 18. An
    // unused entry has 0.
    put16(e, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
    e.append(char(type));
    e.append(char(type == 0 ? 0 : 1));  // black
    put32(e, kNoStream);
    put32(e, kNoStream);
    put32(e, child);
    e.append(QByteArray(16 + 4 + 8 + 8, '\0'));
    put32(e, start);
    put32(e, size);
    put32(e, 0);
    return e;
}

}  // namespace

QByteArray xlsWorkbook(const QList<XlsSheet>& sheets, const XlsOptions& options)
{
    const QByteArray stream = workbookStream(sheets, options);
    // Rounds up to whole sectors: 4096 bytes take 8, 5000 bytes take 10.
    const int streamSectors = int((stream.size() + kSector - 1) / kSector);
    // A FAT sector has 512 / 4 = 128 entries; the FAT and the directory use two, which leaves 126
    // sectors for the stream.
    if (2 + streamSectors > kSector / 4)
        throw std::length_error("test workbook too large for one FAT sector");

    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);  // 512-byte sectors
    put16(header, 6);  // 64-byte mini sectors
    header.append(QByteArray(6, '\0'));
    put32(header, 0);            // directory sectors (version 3: 0)
    put32(header, 1);            // FAT sectors
    put32(header, 1);            // first directory sector
    put32(header, 0);
    put32(header, kMiniStreamCutoff);
    put32(header, kEndOfChain);  // no mini FAT
    put32(header, 0);
    put32(header, kEndOfChain);  // no DIFAT sectors
    put32(header, 0);
    put32(header, 0);            // the FAT is sector 0
    // The header has room for 109 FAT sector numbers; the 108 unused ones bring it to exactly 512
    // bytes.
    for (int i = 1; i < 109; ++i)
        put32(header, kFreeSector);

    QByteArray fat;
    put32(fat, kFatSector);
    put32(fat, kEndOfChain);  // the directory
    // The stream begins at sector 2, so entry 2 + i names its successor 3 + i: with 8 sectors,
    // entries 2 to 8 hold 3 to 9 and entry 9 ends the chain.
    for (int i = 0; i < streamSectors; ++i)
        put32(fat, i + 1 < streamSectors ? quint32(3 + i) : kEndOfChain);
    while (fat.size() < kSector)
        put32(fat, kFreeSector);

    QByteArray dir;
    // The root's child is entry 1, the Workbook stream below, whose start sector 2 has to agree
    // with the FAT chain.
    dir.append(directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0));
    dir.append(directoryEntry(QStringLiteral("Workbook"), 2, kNoStream, 2, quint32(stream.size())));
    dir.append(directoryEntry(QString(), 0, kNoStream, 0, 0));
    dir.append(directoryEntry(QString(), 0, kNoStream, 0, 0));

    // Sector numbers count from behind the header, so this order makes the FAT 0, the directory 1
    // and the stream 2 onwards.
    QByteArray file = header + fat + dir + stream;
    // Only the file is filled up to a whole sector; the directory keeps the stream's own size,
    // such as 5000 bytes in 5120.
    if (file.size() % kSector)
        file.append(QByteArray(kSector - file.size() % kSector, '\0'));
    return file;
}

// Indexes start at 0 and rows may differ in length. An empty text makes no cell but keeps its
// column, and digits stay text because the values are QStrings.
XlsSheet xlsSheetOfRows(const QString& name, const QList<QStringList>& rows)
{
    XlsSheet s{name, {}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                s.cells.append(XlsCell{r, c, rows[r][c]});
    return s;
}

}  // namespace testfiles

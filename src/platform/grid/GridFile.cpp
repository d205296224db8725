#include "platform/grid/GridFile.h"
#include "platform/system/Crc32.h"

#include "platform/grid/GridData.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

// File layout (all numbers little-endian):
//
//   header, 24 bytes:
//     8  mark        89 'M' 'F' 'G' 0D 0A 1A 0A
//     2  version     1 or 2: a grid that uses nothing of version 2 is written as version 1
//     2  flags       bit 0: cell texts only
//     4  CRC-32 of the payload
//     8  payload length (the rest of the file, exactly)
//   payload:
//     everything:  rows, cols, fixed rows, fixed cols, outline col (varints), merge mode, editable
//                  (bytes), row, col, row sel, col sel (signed varints);
//                  per column: data, combo list, width (signed varint), alignment, fixed
//                  alignment, flags (bytes);
//                  per row: data, outline level (varint), flags (byte), formats (count, then per
//                  format: column (varint), flags (byte), back and fore colour (4 bytes each, only
//                  when present)), cells (count of stored cells, then the texts)
//     cell texts:  rows, cols (varints); per row: count of stored cells, then the texts
//   version 2 adds: per row, after its flags, the row height (signed varint, -1 the default);
//                  per format, the flags as a varint in place of the byte, and after the colours:
//                  the font name (text) when HasFont, the size in hundredths of a point (varint)
//                  when HasSize, the alignment (byte) when HasAlign, and when HasBorders the
//                  widths of the left, top, right and bottom sides (4 bytes) and the colour
//                  (4 bytes)
//   text:    length in UTF-16 units (varint), then the UTF-16 units
//   data:    tag byte (0 null, 1 bool, 2 int, 3 long long, 4 double, 5 text), then the value
//   varint:  7 bits a byte, low group first, high bit set on all bytes but the last
//   signed:  zigzag-coded varint
namespace grid {

namespace {

constexpr char kMark[8] = {char(0x89), 'M', 'F', 'G', '\r', '\n', char(0x1A), '\n'};
constexpr quint16 kVersion = 2;
constexpr quint16 kFlagCellTexts = 1;
constexpr qsizetype kHeaderSize = 24;
constexpr quint64 kMostTextColumns = 1u << 16;
constexpr qint64 kLargestFile = qint64(1) << 30;  // far beyond any grid the program writes

// Files are read through a buffer that stays in the processor's cache, so that a load needs no
// memory for the file beside the grid it builds. They are written in larger pieces: a save made
// of fewer, larger writes reaches the disk sooner.
constexpr size_t kReadChunk = 256 * 1024;
constexpr size_t kWriteChunk = 1024 * 1024;
// Room after the bytes in a buffer that text conversions may use as scratch.
constexpr size_t kSlack = 64;

enum VariantTag : quint8 { TagNull = 0, TagBool, TagInt, TagLongLong, TagDouble, TagText };

// The buffers are kept from one file to the next, one for reading and one for writing in each
// thread, so that their memory is not made anew each time.
thread_local std::vector<uchar> tReadBuffer, tWriteBuffer;

std::vector<uchar> takeBuffer(std::vector<uchar>& kept, size_t chunk)
{
    std::vector<uchar> buffer;
    buffer.swap(kept);
    if (buffer.size() != chunk + kSlack)
        buffer.assign(chunk + kSlack, 0);
    return buffer;
}

// A buffer grown for a long text is not kept.
void keepBuffer(std::vector<uchar>& buffer, std::vector<uchar>& kept, size_t chunk)
{
    if (buffer.size() == chunk + kSlack)
        kept.swap(buffer);
}

// ---- writing ----

struct WriteFailed {};

// The payload on its way to the file, a buffer at a time, with its checksum and length.
class Writer {
public:
    explicit Writer(QFileDevice& file)
        : m_file(file), m_buffer(takeBuffer(tWriteBuffer, kWriteChunk)), m_p(m_buffer.data())
    {
    }
    ~Writer() { keepBuffer(m_buffer, tWriteBuffer, kWriteChunk); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    quint32 crc() const { return m_crc; }
    quint64 written() const { return m_written; }

    void u8(quint8 v)
    {
        *room(1) = v;
        ++m_p;
    }
    void u32(quint32 v)
    {
        qToLittleEndian(v, room(4));
        m_p += 4;
    }
    void varint(quint64 v) { m_p = putVarint(room(10), v); }
    void svarint(qint64 v) { varint((quint64(v) << 1) ^ quint64(v >> 63)); }
    void text(const QString& s)
    {
        const size_t n = size_t(s.size());
        varint(n);
        if (n == 0)
            return;
        uchar* q = room(2 * n);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(q, s.utf16(), 2 * n);
        } else {
            for (size_t i = 0; i < n; ++i)
                qToLittleEndian(s[qsizetype(i)].unicode(), q + 2 * i);
        }
        m_p += 2 * n;
    }
    void cells(const CellText* cells, size_t n, const TextStore& texts)
    {
        size_t bytes = 0;
        for (size_t i = 0; i < n; ++i) {
            const size_t units = size_t(celltext::length(cells[i]));
            bytes += 2 * units + (units < 0x80 ? 1 : units < 0x4000 ? 2 : 5);
        }
        m_p = celltext::writeCells(cells, n, texts, room(bytes + celltext::kPaddedBytes));
    }
    // The formats of a run of columns, one entry a column: the column, then the same bytes.
    void formatRun(const FormatRun& run, quint16 version)
    {
        if (version >= 2) {
            formatRun2(run);
            return;
        }
        uchar tail[9];
        size_t tailSize = 0;
        tail[tailSize++] = run.format.flags;
        if (run.format.flags & CellFormat::HasBack) {
            qToLittleEndian(run.format.back, tail + tailSize);
            tailSize += 4;
        }
        if (run.format.flags & CellFormat::HasFore) {
            qToLittleEndian(run.format.fore, tail + tailSize);
            tailSize += 4;
        }
        for (int col = run.col1; col <= run.col2; ++col) {
            uchar* q = putVarint(room(10 + sizeof tail), quint64(col));
            std::memcpy(q, tail, sizeof tail);
            m_p = q + tailSize;
        }
    }
    void formatRun2(const FormatRun& run)
    {
        const CellFormat& f = run.format;
        const QString font = (f.flags & CellFormat::HasFont) ? fontNameOf(f.font) : QString();
        for (int col = run.col1; col <= run.col2; ++col) {
            varint(quint64(col));
            varint(f.flags);
            if (f.flags & CellFormat::HasBack)
                u32(f.back);
            if (f.flags & CellFormat::HasFore)
                u32(f.fore);
            if (f.flags & CellFormat::HasFont)
                text(font);
            if (f.flags & CellFormat::HasSize)
                varint(f.size);
            if (f.flags & CellFormat::HasAlign)
                u8(f.align);
            if (f.flags & CellFormat::HasBorders) {
                for (quint8 b : f.borders)
                    u8(b);
                u32(f.borderColor);
            }
        }
    }
    void variant(const QVariant& v)
    {
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            u8(TagNull);
            break;
        case QMetaType::Bool:
            u8(TagBool);
            u8(v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
            u8(TagInt);
            svarint(v.toInt());
            break;
        case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
        case QMetaType::Short: case QMetaType::UShort:
            u8(TagLongLong);
            svarint(v.toLongLong());
            break;
        case QMetaType::Double: case QMetaType::Float: {
            u8(TagDouble);
            const double d = v.toDouble();
            quint64 bits;
            std::memcpy(&bits, &d, 8);
            qToLittleEndian(bits, room(8));
            m_p += 8;
            break;
        }
        default:  // texts, and any other type as its text
            u8(TagText);
            text(v.toString());
            break;
        }
    }
    void flush()
    {
        const size_t n = size_t(m_p - m_buffer.data());
        if (n == 0)
            return;
        m_crc = sys::crc32Update(m_crc, m_buffer.data(), n);
        if (m_file.write(reinterpret_cast<const char*>(m_buffer.data()), qint64(n)) != qint64(n))
            throw WriteFailed{};
        m_written += n;
        m_p = m_buffer.data();
    }

private:
    static uchar* putVarint(uchar* q, quint64 v)
    {
        while (v >= 0x80) {
            *q++ = uchar(quint8(v) | 0x80);
            v >>= 7;
        }
        *q++ = uchar(v);
        return q;
    }
    // Room for n bytes, and scratch after them, at m_p.
    uchar* room(size_t n)
    {
        if (size_t(m_buffer.data() + m_buffer.size() - m_p) < n + kSlack) {
            flush();
            if (m_buffer.size() < n + kSlack)
                m_buffer.resize(n + kSlack);
            m_p = m_buffer.data();
        }
        return m_p;
    }

    QFileDevice& m_file;
    std::vector<uchar> m_buffer;
    uchar* m_p;
    quint32 m_crc = 0;
    quint64 m_written = 0;
};

void writeCells(Writer& w, const GridData& g, const RowRecord& row)
{
    // Trailing empty cells are not stored.
    const CellText* cells = g.cells.data() + row.cellStart;
    size_t n = row.cellCount;
    while (n > 0 && cells[n - 1] == 0)
        --n;
    w.varint(n);
    w.cells(cells, n, g.texts);
}

// The oldest version that holds everything of the grid, so that files of grids that use nothing
// new stay readable by earlier versions of the program.
quint16 versionFor(const GridData& g)
{
    for (const RowRecord& r : g.rows) {
        if (r.height != -1)
            return 2;
        const FormatRun* runs = runsOf(g, r);
        for (quint32 i = 0; i < r.runCount; ++i)
            if (runs[i].format.flags & ~CellFormat::kVersion1Flags)
                return 2;
    }
    return 1;
}

void writeEverything(Writer& w, const GridData& g, quint16 version)
{
    w.varint(g.rows.size());
    w.varint(g.cols.size());
    w.varint(quint64(g.fixedRows));
    w.varint(quint64(g.fixedCols));
    w.varint(quint64(g.outlineCol));
    w.u8(quint8(g.mergeCells));
    w.u8(g.editable ? 1 : 0);
    for (int v : {g.row, g.col, g.rowSel, g.colSel})
        w.svarint(v);
    for (const ColumnRecord& c : g.cols) {
        w.variant(c.data);
        w.text(c.comboList);
        w.svarint(c.width);
        w.u8(quint8(c.alignment));
        w.u8(quint8(c.fixedAlignment));
        w.u8(c.flags);
    }
    for (const RowRecord& r : g.rows) {
        w.variant(r.data);
        w.varint(quint64(r.level));
        w.u8(r.flags);
        if (version >= 2)
            w.svarint(r.height);
        // The file keeps a format for each cell that has one.
        const FormatRun* runs = runsOf(g, r);
        quint64 formatted = 0;
        for (quint32 i = 0; i < r.runCount; ++i)
            formatted += quint64(runs[i].col2 - runs[i].col1 + 1);
        w.varint(formatted);
        for (quint32 i = 0; i < r.runCount; ++i)
            w.formatRun(runs[i], version);
        writeCells(w, g, r);
    }
}

void writeCellTexts(Writer& w, const GridData& g)
{
    w.varint(g.rows.size());
    w.varint(g.cols.size());
    for (const RowRecord& r : g.rows)
        writeCells(w, g, r);
}

// ---- reading ----

struct Damaged {};
struct ReadFailed {};

// The payload as it comes from the file, a buffer at a time. The checksum is taken of every byte
// as it arrives; the caller compares it once the whole payload has been parsed.
class Reader {
public:
    Reader(QFile& file, quint64 payload)
        : m_file(file), m_left(payload), m_buffer(takeBuffer(tReadBuffer, kReadChunk)), m_p(m_buffer.data()),
          m_e(m_buffer.data())
    {
    }
    ~Reader() { keepBuffer(m_buffer, tReadBuffer, kReadChunk); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    quint32 crc() const { return m_crc; }
    // Bytes of the payload not parsed yet, in the buffer and in the file.
    quint64 remaining() const { return quint64(m_e - m_p) + m_left; }
    bool atEnd() const { return m_p == m_e && m_left == 0; }

    quint8 u8()
    {
        need(1);
        return *m_p++;
    }
    quint32 u32()
    {
        need(4);
        const quint32 v = qFromLittleEndian<quint32>(m_p);
        m_p += 4;
        return v;
    }
    quint64 varint()
    {
        if (m_e - m_p >= 10) {
            // The whole number is in the buffer: no checks on the way.
            quint64 v = 0;
            for (int shift = 0; shift < 64; shift += 7) {
                const quint8 b = *m_p++;
                if (shift == 63 && b > 1)
                    throw Damaged{};
                v |= quint64(b & 0x7F) << shift;
                if (!(b & 0x80))
                    return v;
            }
            throw Damaged{};
        }
        quint64 v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const quint8 b = u8();
            if (shift == 63 && b > 1)
                throw Damaged{};
            v |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
        throw Damaged{};
    }
    qint64 svarint()
    {
        const quint64 v = varint();
        return qint64(v >> 1) ^ -qint64(v & 1);
    }
    // A count of items, each at least `minBytes` long in the rest of the file.
    int count(size_t minBytes)
    {
        const quint64 n = varint();
        if (n > quint64(INT_MAX) || n > remaining() / minBytes)
            throw Damaged{};
        return int(n);
    }
    int intIn(qint64 low, qint64 high)
    {
        const qint64 v = svarint();
        if (v < low || v > high)
            throw Damaged{};
        return int(v);
    }
    QString text()
    {
        const size_t n = units();
        if (n == 0)
            return QString();
        QString s(qsizetype(n), Qt::Uninitialized);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(s.data(), m_p, 2 * n);
        } else {
            QChar* d = s.data();
            for (size_t i = 0; i < n; ++i)
                d[i] = QChar(qFromLittleEndian<quint16>(m_p + 2 * i));
        }
        m_p += 2 * n;
        return s;
    }
    CellText cell(TextStore& texts)
    {
        const size_t n = units();
        if (n == 0)
            return 0;
        if (n > size_t(celltext::kMaxLength))
            throw Damaged{};
        const CellText c = celltext::encode(m_p, n, texts);
        m_p += 2 * n;
        return c;
    }
    // A row's cells, most of them short texts read straight from the buffer.
    void cells(CellText* out, size_t n, TextStore& texts)
    {
        size_t done = 0;
        while (done < n) {
            done += celltext::encodeCells(m_p, m_e, out + done, n - done, texts);
            if (done < n)
                out[done++] = cell(texts);
        }
    }
    // A row's formats, one entry a cell; neighbouring cells with equal formats join into a run.
    [[gnu::noinline]] void formats(GridData& g, RowRecord& r, int count, int cols)
    {
        constexpr quint8 known = CellFormat::HasBack | CellFormat::HasFore | CellFormat::Bold;
        r.runStart = quint32(g.runs.size());
        FormatRun run{-1, -1, CellFormat()};
        for (int k = 0; k < count; ++k) {
            quint64 col;
            CellFormat f;
            if (m_e - m_p >= 10 && *m_p < 0x80) {
                // Column, flags and colours all in the buffer.
                col = *m_p++;
                f.flags = *m_p++;
                if (f.flags & CellFormat::HasBack) {
                    f.back = qFromLittleEndian<quint32>(m_p);
                    m_p += 4;
                }
                if (f.flags & CellFormat::HasFore) {
                    f.fore = qFromLittleEndian<quint32>(m_p);
                    m_p += 4;
                }
            } else {
                col = varint();
                f.flags = u8();
                if (f.flags & CellFormat::HasBack)
                    f.back = u32();
                if (f.flags & CellFormat::HasFore)
                    f.fore = u32();
            }
            if (col >= quint64(cols) || int(col) <= run.col2 || f.flags == 0 || (f.flags & ~known))
                throw Damaged{};
            if (run.col1 >= 0 && run.col2 + 1 == int(col) && run.format == f) {
                run.col2 = int(col);
            } else {
                if (run.col1 >= 0) {
                    g.runs.append(&run, 1);
                    ++r.runCount;
                }
                run = FormatRun{int(col), int(col), f};
            }
        }
        if (run.col1 >= 0) {
            g.runs.append(&run, 1);
            ++r.runCount;
        }
    }
    // The same for version 2, whose formats carry fonts, sizes, alignment and borders.
    void formats2(GridData& g, RowRecord& r, int count, int cols)
    {
        r.runStart = quint32(g.runs.size());
        FormatRun run{-1, -1, CellFormat()};
        for (int k = 0; k < count; ++k) {
            const quint64 col = varint();
            const quint64 flags = varint();
            if (col >= quint64(cols) || int(col) <= run.col2 || flags == 0 || (flags & ~quint64(CellFormat::kKnownFlags)))
                throw Damaged{};
            CellFormat f;
            f.flags = quint16(flags);
            if (f.flags & CellFormat::HasBack)
                f.back = u32();
            if (f.flags & CellFormat::HasFore)
                f.fore = u32();
            if (f.flags & CellFormat::HasFont) {
                const QString name = text();
                if (name.isEmpty())
                    throw Damaged{};
                f.font = fontNameId(name);
            }
            if (f.flags & CellFormat::HasSize) {
                const quint64 size = varint();
                if (size == 0 || size > 0xFFFF)
                    throw Damaged{};
                f.size = quint16(size);
            }
            if (f.flags & CellFormat::HasAlign) {
                f.align = u8();
                if (f.align > quint8(Alignment::General))
                    throw Damaged{};
            }
            if (f.flags & CellFormat::HasBorders) {
                for (quint8& b : f.borders)
                    b = u8();
                f.borderColor = u32();
            }
            if (run.col1 >= 0 && run.col2 + 1 == int(col) && run.format == f) {
                run.col2 = int(col);
            } else {
                if (run.col1 >= 0) {
                    g.runs.append(&run, 1);
                    ++r.runCount;
                }
                run = FormatRun{int(col), int(col), f};
            }
        }
        if (run.col1 >= 0) {
            g.runs.append(&run, 1);
            ++r.runCount;
        }
    }
    QVariant variant()
    {
        switch (u8()) {
        case TagNull:
            return QVariant();
        case TagBool: {
            const quint8 b = u8();
            if (b > 1)
                throw Damaged{};
            return QVariant(b == 1);
        }
        case TagInt:
            return QVariant(intIn(INT_MIN, INT_MAX));
        case TagLongLong:
            return QVariant(qlonglong(svarint()));
        case TagDouble: {
            need(8);
            const quint64 bits = qFromLittleEndian<quint64>(m_p);
            m_p += 8;
            double d;
            std::memcpy(&d, &bits, 8);
            return QVariant(d);
        }
        case TagText:
            return QVariant(text());
        default:
            throw Damaged{};
        }
    }

private:
    // The length of a text, with its units in the buffer.
    size_t units()
    {
        const quint64 n = varint();
        if (n > remaining() / 2)
            throw Damaged{};
        need(size_t(n) * 2);
        return size_t(n);
    }
    void need(size_t n)
    {
        if (size_t(m_e - m_p) < n)
            refill(n);
    }
    void refill(size_t n)
    {
        if (n > remaining())
            throw Damaged{};
        const size_t have = size_t(m_e - m_p);
        if (n + kSlack > m_buffer.size()) {
            // A text longer than the buffer: the buffer grows to hold it.
            std::vector<uchar> larger(n + kReadChunk + kSlack);
            std::memcpy(larger.data(), m_p, have);
            m_buffer.swap(larger);
        } else {
            std::memmove(m_buffer.data(), m_p, have);
        }
        m_p = m_buffer.data();
        m_e = m_buffer.data() + have;
        const size_t room = m_buffer.size() - kSlack - have;
        const size_t want = size_t(std::min<quint64>(room, m_left));
        size_t got = 0;
        while (got < want) {
            const qint64 r = m_file.read(reinterpret_cast<char*>(m_e) + got, qint64(want - got));
            if (r < 0)
                throw ReadFailed{};
            if (r == 0)
                throw Damaged{};  // cut while being read
            got += size_t(r);
        }
        m_crc = sys::crc32Update(m_crc, m_e, got);
        m_e += got;
        m_left -= got;
    }

    QFile& m_file;
    quint64 m_left;  // payload bytes still in the file
    std::vector<uchar> m_buffer;
    const uchar* m_p;
    uchar* m_e;
    quint32 m_crc = 0;
};

Alignment readAlignment(Reader& in)
{
    const quint8 a = in.u8();
    if (a > quint8(Alignment::General))
        throw Damaged{};
    return Alignment(a);
}

void readCells(Reader& in, GridData& g, RowRecord& row, int cols)
{
    const int n = in.count(1);
    if (n > cols)
        throw Damaged{};
    row.cellStart = quint32(g.cells.extend(size_t(n)));
    row.cellCount = quint32(n);
    in.cells(g.cells.data() + row.cellStart, size_t(n), g.texts);
}

// Room for what a payload of this size typically holds, so that the arrays are filled without
// being copied; capacity not used costs no memory and is given back at the end. Rows are
// added as they are read, so that a damaged count costs no memory before the file shows it
// wrong.
void reserveFor(GridData& g, quint64 payload, int rows)
{
    const size_t bytes = size_t(payload);
    g.rows.reserve(std::min(size_t(rows), bytes / 32 + 16));
    g.cells.reserve(bytes / 4 + 16);   // a stored cell takes 1 byte, a text one 3 or more
    g.runs.reserve(bytes / 64 + 16);   // a formatted cell takes 2 bytes
    g.texts.reserve(bytes);            // the long texts take at most their bytes in the file
}

void giveBackCapacity(GridData& g)
{
    g.cells.shrink();
    g.runs.shrink();
    g.texts.shrink();
}

void readEverything(Reader& in, GridData& g, quint16 version)
{
    // Each row takes at least 5 bytes and each column 6: counts beyond that are damage.
    const int rows = in.count(5);
    const int cols = in.count(6);
    const quint64 fixedRows = in.varint(), fixedCols = in.varint(), outlineCol = in.varint();
    if (fixedRows > quint64(rows) || fixedCols > quint64(cols) || outlineCol > quint64(INT_MAX))
        throw Damaged{};
    g.fixedRows = int(fixedRows);
    g.fixedCols = int(fixedCols);
    g.outlineCol = int(outlineCol);
    const quint8 merge = in.u8(), editable = in.u8();
    if (merge > quint8(MergeMode::Free) || editable > 1)
        throw Damaged{};
    g.mergeCells = MergeMode(merge);
    g.editable = editable == 1;
    g.row = in.intIn(-1, rows - 1);
    g.col = in.intIn(-1, cols - 1);
    g.rowSel = in.intIn(-1, rows - 1);
    g.colSel = in.intIn(-1, cols - 1);

    g.cols.resize(size_t(cols));
    constexpr quint8 colFlags = ColumnRecord::Hidden | ColumnRecord::MergeCol | ColumnRecord::CheckBox;
    for (ColumnRecord& c : g.cols) {
        c.data = in.variant();
        c.comboList = in.text();
        c.width = in.intIn(-1, INT_MAX);
        c.alignment = readAlignment(in);
        c.fixedAlignment = readAlignment(in);
        c.flags = in.u8();
        if (c.flags & ~colFlags)
            throw Damaged{};
    }

    reserveFor(g, in.remaining(), rows);
    constexpr quint8 rowFlags = RowRecord::Node | RowRecord::Collapsed | RowRecord::Hidden | RowRecord::MergeRow;
    for (int i = 0; i < rows; ++i) {
        RowRecord& r = g.rows.emplace_back();
        r.data = in.variant();
        const quint64 level = in.varint();
        if (level > quint64(INT_MAX))
            throw Damaged{};
        r.level = int(level);
        r.flags = in.u8();
        if (r.flags & ~rowFlags)
            throw Damaged{};
        if (version >= 2) {
            r.height = in.intIn(-1, INT_MAX);
            in.formats2(g, r, in.count(2), cols);
        } else {
            in.formats(g, r, in.count(2), cols);
        }
        readCells(in, g, r, cols);
    }
}

// The grid's layout with the file's rows and texts.
void readCellTexts(Reader& in, const GridData& layout, GridData& g)
{
    // Columns take no bytes of their own here: their count gets a fixed bound instead.
    const int rows = in.count(1);
    const quint64 cols64 = in.varint();
    if (cols64 > kMostTextColumns)
        throw Damaged{};
    const int cols = int(cols64);
    g.cols.assign(layout.cols.begin(), layout.cols.begin() + std::min<size_t>(layout.cols.size(), size_t(cols)));
    g.cols.resize(size_t(cols));
    reserveFor(g, in.remaining(), rows);
    for (int i = 0; i < rows; ++i)
        readCells(in, g, g.rows.emplace_back(), cols);
    g.fixedRows = std::min(layout.fixedRows, rows);
    g.fixedCols = std::min(layout.fixedCols, cols);
    g.outlineCol = layout.outlineCol;
    g.mergeCells = layout.mergeCells;
    g.editable = layout.editable;
    g.row = std::min(layout.row, rows - 1);
    g.rowSel = std::min(layout.rowSel, rows - 1);
    g.col = std::min(layout.col, cols - 1);
    g.colSel = std::min(layout.colSel, cols - 1);
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

FileResult failure(QString text) { return FileResult{false, std::move(text)}; }

}  // namespace

FileResult GridFile::saveIfChanged(const GridModel& grid, const QString& path, FileSync sync)
{
    if (QFileInfo(path).isFile()) {
        GridModel stored;
        if (load(path, stored) && stored == grid)
            return FileResult{true, QString()};
    }
    return save(grid, path, FileContent::Everything, sync);
}

namespace {

// Writes the grid's file into `file` (open for writing, at its start).
void writeGridFile(const GridData& g, QFileDevice& file, FileContent content)
{
    // The header goes first with its checksum and length left open, and is written again once the
    // payload is out.
    char head[kHeaderSize] = {};
    if (file.write(head, kHeaderSize) != kHeaderSize)
        throw WriteFailed{};
    Writer w(file);
    const quint16 version = content == FileContent::Everything ? versionFor(g) : quint16(1);
    if (content == FileContent::Everything)
        writeEverything(w, g, version);
    else
        writeCellTexts(w, g);
    w.flush();
    std::memcpy(head, kMark, 8);
    qToLittleEndian(version, head + 8);
    qToLittleEndian(quint16(content == FileContent::CellTexts ? kFlagCellTexts : 0), head + 10);
    qToLittleEndian(w.crc(), head + 12);
    qToLittleEndian(w.written(), head + 16);
    if (!file.seek(0) || file.write(head, kHeaderSize) != kHeaderSize)
        throw WriteFailed{};
}

// A scratch file: written under a temporary name beside it (".<name>.tmp-XXXXXX", a name the
// program knows as its own temporary) and renamed over it, with no wait for the disk.
FileResult saveScratch(const GridData& g, const QString& path, FileContent content, const QString& cannotSave)
{
    const QFileInfo info(path);
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".tmp-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return failure(cannotSave.arg(shown(path), QString::fromLocal8Bit(std::strerror(errno))));
    // The mode every other file of the program gets (mkstemp makes it private).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    QString reason;
    {
        QFile file;
        if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            reason = file.errorString();
        } else {
            try {
                writeGridFile(g, file, content);
            } catch (const WriteFailed&) {
                reason = file.errorString();
                if (reason.isEmpty())
                    reason = QStringLiteral("写入失败");
            }
            file.close();
            if (reason.isEmpty() && file.error() != QFileDevice::NoError)
                reason = file.errorString();
        }
    }
    if (reason.isEmpty() && ::rename(pattern.constData(), QFile::encodeName(path).constData()) != 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    if (!reason.isEmpty()) {
        ::unlink(pattern.constData());
        return failure(cannotSave.arg(shown(path), reason));
    }
    return FileResult{true, QString()};
}

}  // namespace

FileResult GridFile::save(const GridModel& grid, const QString& path, FileContent content, FileSync sync)
{
    const GridData& g = GridFileAccess::data(grid);
    const QString cannotSave = QStringLiteral("无法保存表格文件“%1”：%2");
    if (QFileInfo(path).isDir())
        return failure(cannotSave.arg(shown(path), QStringLiteral("同名的文件夹已存在")));
    if (sync == FileSync::Scratch)
        return saveScratch(g, path, content, cannotSave);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(cannotSave.arg(shown(path), file.errorString()));
    try {
        writeGridFile(g, file, content);
    } catch (const WriteFailed&) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failure(cannotSave.arg(shown(path), reason));
    }
    if (!file.commit())
        return failure(cannotSave.arg(shown(path), file.errorString()));
    return FileResult{true, QString()};
}

FileResult GridFile::load(const QString& path, GridModel& grid)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failure(QStringLiteral("无法打开表格文件“%1”：%2").arg(shown(path), file.errorString()));
    // Read through a buffer, not mapped: a file cut by someone else while mapped would kill the
    // program instead of failing the load.
    const qint64 size = file.size();
    if (size > kLargestFile)
        return failure(QStringLiteral("“%1”太大，不是本程序的表格文件。").arg(shown(path)));
    const QString cannotRead = QStringLiteral("无法读取表格文件“%1”：%2");
    uchar head[kHeaderSize];
    const qint64 headSize = file.read(reinterpret_cast<char*>(head), std::min<qint64>(size, kHeaderSize));
    if (headSize < 0)
        return failure(cannotRead.arg(shown(path), file.errorString()));

    const QString damaged = QStringLiteral("表格文件“%1”不完整或已损坏。").arg(shown(path));
    if (headSize == 0)
        return failure(QStringLiteral("表格文件“%1”是空文件。").arg(shown(path)));
    if (std::memcmp(head, kMark, size_t(std::min<qint64>(headSize, qint64(sizeof kMark)))) != 0)
        return failure(QStringLiteral("“%1”不是本程序的表格文件。").arg(shown(path)));
    if (headSize < kHeaderSize)
        return failure(damaged);
    const quint16 version = qFromLittleEndian<quint16>(head + 8);
    const quint16 flags = qFromLittleEndian<quint16>(head + 10);
    const quint32 crc = qFromLittleEndian<quint32>(head + 12);
    const quint64 payloadSize = qFromLittleEndian<quint64>(head + 16);
    if (version == 0)
        return failure(damaged);
    if (version > kVersion)
        return failure(QStringLiteral("表格文件“%1”的格式版本 %2 比本程序新，无法读取。")
                           .arg(shown(path)).arg(version));
    if ((flags & ~kFlagCellTexts) || payloadSize != quint64(size - kHeaderSize))
        return failure(damaged);

    // Parsed into a new grid; the target changes only once the whole file has proved good.
    GridModel parsed;
    try {
        Reader in(file, payloadSize);
        GridData& target = GridFileAccess::data(parsed);
        if (flags & kFlagCellTexts)
            readCellTexts(in, GridFileAccess::data(grid), target);
        else
            readEverything(in, target, version);
        if (!in.atEnd() || in.crc() != crc)
            throw Damaged{};
        giveBackCapacity(target);
    } catch (const Damaged&) {
        return failure(damaged);
    } catch (const ReadFailed&) {
        return failure(cannotRead.arg(shown(path), file.errorString()));
    } catch (const std::bad_alloc&) {
        return failure(cannotRead.arg(shown(path), QStringLiteral("内存不足")));
    } catch (const std::length_error&) {
        return failure(cannotRead.arg(shown(path), QStringLiteral("内存不足")));
    }
    file.close();
    grid = std::move(parsed);
    return FileResult{true, QString()};
}

bool GridFile::isGridFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char head[sizeof kMark];
    return file.read(head, qint64(sizeof head)) == qint64(sizeof head) && std::memcmp(head, kMark, sizeof kMark) == 0;
}

}  // namespace grid

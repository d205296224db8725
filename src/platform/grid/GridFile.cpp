#include "platform/grid/GridFile.h"
#include "platform/system/Crc32.h"

#include "platform/grid/GridData.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string>

// File layout (all numbers little-endian):
//
//   header, 24 bytes:
//     8  mark        89 'M' 'F' 'G' 0D 0A 1A 0A
//     2  version     1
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
//   text:    length in UTF-16 units (varint), then the UTF-16 units
//   data:    tag byte (0 null, 1 bool, 2 int, 3 long long, 4 double, 5 text), then the value
//   varint:  7 bits a byte, low group first, high bit set on all bytes but the last
//   signed:  zigzag-coded varint
namespace grid {

namespace {

constexpr char kMark[8] = {char(0x89), 'M', 'F', 'G', '\r', '\n', char(0x1A), '\n'};
constexpr quint16 kVersion = 1;
constexpr quint16 kFlagCellTexts = 1;
constexpr qsizetype kHeaderSize = 24;
constexpr quint64 kMostTextColumns = 1u << 16;
constexpr qint64 kLargestFile = qint64(1) << 30;  // far beyond any grid the program writes

enum VariantTag : quint8 { TagNull = 0, TagBool, TagInt, TagLongLong, TagDouble, TagText };

quint32 crc32(const uchar* p, size_t n) { return sys::crc32Update(0, p, n); }

// ---- writing ----

class Writer {
public:
    std::string out;

    void u8(quint8 v) { out.push_back(char(v)); }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    void varint(quint64 v)
    {
        while (v >= 0x80) {
            out.push_back(char(quint8(v) | 0x80));
            v >>= 7;
        }
        out.push_back(char(v));
    }
    void svarint(qint64 v) { varint((quint64(v) << 1) ^ quint64(v >> 63)); }
    void text(const QString& s)
    {
        varint(quint64(s.size()));
        if (s.isEmpty())
            return;
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            out.append(reinterpret_cast<const char*>(s.utf16()), size_t(s.size()) * 2);
        } else {
            for (QChar ch : s) {
                char b[2];
                qToLittleEndian(ch.unicode(), b);
                out.append(b, 2);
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
            char b[8];
            qToLittleEndian(bits, b);
            out.append(b, 8);
            break;
        }
        default:  // texts, and any other type as its text
            u8(TagText);
            text(v.toString());
            break;
        }
    }
};

void writeCells(Writer& w, const RowRecord& row)
{
    // Trailing empty cells are not stored.
    size_t n = row.cells.size();
    while (n > 0 && row.cells[n - 1].isEmpty())
        --n;
    w.varint(n);
    for (size_t c = 0; c < n; ++c)
        w.text(row.cells[c]);
}

void writeEverything(Writer& w, const GridData& g)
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
        w.varint(r.formats.size());
        for (const FormattedCell& f : r.formats) {
            w.varint(quint64(f.col));
            w.u8(f.format.flags);
            if (f.format.flags & CellFormat::HasBack)
                w.u32(f.format.back);
            if (f.format.flags & CellFormat::HasFore)
                w.u32(f.format.fore);
        }
        writeCells(w, r);
    }
}

void writeCellTexts(Writer& w, const GridData& g)
{
    w.varint(g.rows.size());
    w.varint(g.cols.size());
    for (const RowRecord& r : g.rows)
        writeCells(w, r);
}

// ---- reading ----

struct Damaged {};

class Reader {
public:
    Reader(const uchar* begin, const uchar* end) : p(begin), e(end) {}

    size_t remaining() const { return size_t(e - p); }
    bool atEnd() const { return p == e; }

    quint8 u8()
    {
        need(1);
        return *p++;
    }
    quint32 u32()
    {
        need(4);
        const quint32 v = qFromLittleEndian<quint32>(p);
        p += 4;
        return v;
    }
    quint64 varint()
    {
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
        const quint64 n = varint();
        if (n > remaining() / 2)
            throw Damaged{};
        if (n == 0)
            return QString();
        const size_t bytes = size_t(n) * 2;
        // Short texts repeat all over a sheet (units, codes, flags, "0.00"): equal ones share one
        // string, which saves an allocation each and much memory.
        if (QSysInfo::ByteOrder == QSysInfo::LittleEndian && n <= kShortText) {
            QString& slot = m_recent[hash(p, bytes) & (kRecentSlots - 1)];
            if (slot.size() != qsizetype(n) || std::memcmp(slot.constData(), p, bytes) != 0)
                slot = copy(n);
            p += bytes;
            return slot;
        }
        QString s = copy(n);
        p += bytes;
        return s;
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
            const quint64 bits = qFromLittleEndian<quint64>(p);
            p += 8;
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
    static constexpr quint64 kShortText = 16;
    static constexpr size_t kRecentSlots = 4096;

    void need(size_t n)
    {
        if (remaining() < n)
            throw Damaged{};
    }
    // Eight bytes at a time: the texts hashed here are at most 32 bytes long.
    static size_t hash(const uchar* data, size_t n)
    {
        quint64 h = n;
        for (size_t i = 0; i < n; i += 8) {
            quint64 word = 0;
            std::memcpy(&word, data + i, std::min<size_t>(8, n - i));
            h = (h ^ word) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 29;
        }
        return size_t(h);
    }
    QString copy(quint64 n) const
    {
        QString s(qsizetype(n), Qt::Uninitialized);
        std::memcpy(s.data(), p, size_t(n) * 2);
        if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
            for (QChar& ch : s)
                ch = QChar(qFromLittleEndian(ch.unicode()));
        }
        return s;
    }

    const uchar* p;
    const uchar* e;
    std::vector<QString> m_recent = std::vector<QString>(kRecentSlots);
};

Alignment readAlignment(Reader& in)
{
    const quint8 a = in.u8();
    if (a > quint8(Alignment::General))
        throw Damaged{};
    return Alignment(a);
}

void readCells(Reader& in, RowRecord& row, int cols)
{
    const int n = in.count(1);
    if (n > cols)
        throw Damaged{};
    row.cells.resize(size_t(n));
    for (int c = 0; c < n; ++c)
        row.cells[size_t(c)] = in.text();
}

GridData readEverything(Reader& in)
{
    GridData g;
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

    g.rows.resize(size_t(rows));
    constexpr quint8 rowFlags = RowRecord::Node | RowRecord::Collapsed | RowRecord::Hidden | RowRecord::MergeRow;
    constexpr quint8 formatFlags = CellFormat::HasBack | CellFormat::HasFore | CellFormat::Bold;
    for (RowRecord& r : g.rows) {
        r.data = in.variant();
        const quint64 level = in.varint();
        if (level > quint64(INT_MAX))
            throw Damaged{};
        r.level = int(level);
        r.flags = in.u8();
        if (r.flags & ~rowFlags)
            throw Damaged{};
        const int formats = in.count(2);
        r.formats.resize(size_t(formats));
        int previous = -1;
        for (FormattedCell& f : r.formats) {
            const quint64 col = in.varint();
            if (col >= quint64(cols) || int(col) <= previous)
                throw Damaged{};
            f.col = previous = int(col);
            f.format.flags = in.u8();
            if (f.format.flags == 0 || (f.format.flags & ~formatFlags))
                throw Damaged{};
            if (f.format.flags & CellFormat::HasBack)
                f.format.back = in.u32();
            if (f.format.flags & CellFormat::HasFore)
                f.format.fore = in.u32();
        }
        readCells(in, r, cols);
    }
    return g;
}

// The grid's layout with the file's rows and texts.
GridData readCellTexts(Reader& in, const GridData& layout)
{
    // Columns take no bytes of their own here: their count gets a fixed bound instead.
    const int rows = in.count(1);
    const quint64 cols64 = in.varint();
    if (cols64 > kMostTextColumns)
        throw Damaged{};
    const int cols = int(cols64);
    GridData g;
    g.cols.assign(layout.cols.begin(), layout.cols.begin() + std::min<size_t>(layout.cols.size(), size_t(cols)));
    g.cols.resize(size_t(cols));
    g.rows.resize(size_t(rows));
    for (RowRecord& r : g.rows)
        readCells(in, r, cols);
    g.fixedRows = std::min(layout.fixedRows, rows);
    g.fixedCols = std::min(layout.fixedCols, cols);
    g.outlineCol = layout.outlineCol;
    g.mergeCells = layout.mergeCells;
    g.editable = layout.editable;
    g.row = std::min(layout.row, rows - 1);
    g.rowSel = std::min(layout.rowSel, rows - 1);
    g.col = std::min(layout.col, cols - 1);
    g.colSel = std::min(layout.colSel, cols - 1);
    return g;
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

FileResult failure(QString text) { return FileResult{false, std::move(text)}; }

}  // namespace

FileResult GridFile::save(const GridModel& grid, const QString& path, FileContent content)
{
    const GridData& g = GridFileAccess::data(grid);
    Writer w;
    w.out.assign(size_t(kHeaderSize), '\0');
    if (content == FileContent::Everything)
        writeEverything(w, g);
    else
        writeCellTexts(w, g);

    const auto* payload = reinterpret_cast<const uchar*>(w.out.data()) + kHeaderSize;
    const size_t payloadSize = w.out.size() - size_t(kHeaderSize);
    char* head = w.out.data();
    std::memcpy(head, kMark, 8);
    qToLittleEndian(kVersion, head + 8);
    qToLittleEndian(quint16(content == FileContent::CellTexts ? kFlagCellTexts : 0), head + 10);
    qToLittleEndian(crc32(payload, payloadSize), head + 12);
    qToLittleEndian(quint64(payloadSize), head + 16);

    const QString cannotSave = QStringLiteral("无法保存表格文件“%1”：%2");
    if (QFileInfo(path).isDir())
        return failure(cannotSave.arg(shown(path), QStringLiteral("同名的文件夹已存在")));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(cannotSave.arg(shown(path), file.errorString()));
    if (file.write(w.out.data(), qint64(w.out.size())) != qint64(w.out.size())) {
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
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("无法打开表格文件“%1”：%2").arg(shown(path), file.errorString()));
    // Read whole, in one buffer of the file's size (no mapping: a file cut by someone else while
    // mapped would kill the program instead of failing the load).
    if (file.size() > kLargestFile)
        return failure(QStringLiteral("“%1”太大，不是本程序的表格文件。").arg(shown(path)));
    QByteArray bytes(qsizetype(std::max<qint64>(file.size(), 0)), Qt::Uninitialized);
    const qint64 got = bytes.isEmpty() ? 0 : file.read(bytes.data(), bytes.size());
    if (got < 0)
        return failure(QStringLiteral("无法读取表格文件“%1”：%2").arg(shown(path), file.errorString()));
    bytes.truncate(qsizetype(got));
    file.close();
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();

    const QString damaged = QStringLiteral("表格文件“%1”不完整或已损坏。").arg(shown(path));
    if (size == 0)
        return failure(QStringLiteral("表格文件“%1”是空文件。").arg(shown(path)));
    if (size < qsizetype(sizeof kMark) ? std::memcmp(data, kMark, size_t(size)) != 0
                                       : std::memcmp(data, kMark, sizeof kMark) != 0)
        return failure(QStringLiteral("“%1”不是本程序的表格文件。").arg(shown(path)));
    if (size < kHeaderSize)
        return failure(damaged);
    const quint16 version = qFromLittleEndian<quint16>(data + 8);
    const quint16 flags = qFromLittleEndian<quint16>(data + 10);
    const quint32 crc = qFromLittleEndian<quint32>(data + 12);
    const quint64 payloadSize = qFromLittleEndian<quint64>(data + 16);
    if (version == 0)
        return failure(damaged);
    if (version > kVersion)
        return failure(QStringLiteral("表格文件“%1”的格式版本 %2 比本程序新，无法读取。")
                           .arg(shown(path)).arg(version));
    if ((flags & ~kFlagCellTexts) || payloadSize != quint64(size - kHeaderSize)
        || crc32(data + kHeaderSize, size_t(payloadSize)) != crc)
        return failure(damaged);

    GridModel parsed;
    try {
        Reader in(data + kHeaderSize, data + size);
        GridData& target = GridFileAccess::data(parsed);
        target = (flags & kFlagCellTexts) ? readCellTexts(in, GridFileAccess::data(grid)) : readEverything(in);
        if (!in.atEnd())
            throw Damaged{};
    } catch (const Damaged&) {
        return failure(damaged);
    }
    grid = std::move(parsed);
    return FileResult{true, QString()};
}

}  // namespace grid

/*
 * Builds a Jet 4 database file page by page: rows are written as they come, the structures that
 * point at them at the end. open() lays out the system tables, beginTable() reserves a table's
 * definition pages, and addRow() converts the values in the table's scratch buffers, moves long
 * values to pages of their own and puts the packed row on the current data page. finish() then
 * writes catalog rows, usage maps, table definitions and the header, in that order, since the
 * later ones need page numbers and counts settled by the earlier. One counter numbers the pages of
 * all tables.
 */
#include "platform/db/jet/JetWriter.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/JetPage.h"

namespace jet {

using namespace jet::page;

namespace {

// The longest row an empty page takes: what is left after the page header and the row's own
// two-byte offset entry. endRow() refuses anything longer, so an accepted row fits on a freshly
// started page.
constexpr int MaxRowSize = Size - DataHeader - 2;
constexpr int InlineMemoLimit = 256;  // bytes of a long value kept inside its row
constexpr int LvalRowOverhead = 2;    // its row-offset entry
constexpr std::uint32_t ContainerTables = 0x0F000001;
constexpr std::uint32_t ContainerDatabases = 0x0F000002;
constexpr std::uint32_t ContainerRelationships = 0x0F000003;
constexpr std::uint32_t SystemFlags = 0x80000002u;

// A page being filled in memory. Row offsets grow up from the header and row bytes grow down from
// the end; the gap between them is the free space. start() comes before the first add(), and add()
// does not test for room, so the caller asks fits() first or has planned the space.
struct Page {
    std::uint32_t number = 0;
    std::array<std::uint8_t, Size> bytes{};
    int rows = 0;
    int top = Size;  // where the last row added begins

    // Long-value pages carry the "LVAL" mark where the others have their owner. Clearing the bytes
    // matters because a Page object is used again for the next page: the old row count and rows
    // would otherwise remain.
    void start(std::uint32_t pageNumber, std::uint32_t owner, bool longValues)
    {
        number = pageNumber;
        bytes.fill(0);
        rows = 0;
        top = Size;
        bytes[0] = Data;
        bytes[1] = 0x01;
        if (longValues)
            std::memcpy(bytes.data() + 4, "LVAL", 4);
        else
            put32(bytes.data() + 4, owner);
        setFree();
    }
    int freeSpace() const { return top - (DataHeader + 2 * rows); }
    // The two extra bytes are the new row's offset entry, which freeSpace() does not count yet: a
    // row of 100 bytes needs 102. The row limit matters for very short rows, since a row pointer
    // has eight bits for the row number.
    bool fits(int length) const { return rows < MaxRowsPerPage && freeSpace() >= length + 2; }
    void setFree() { put16(bytes.data() + 2, std::uint16_t(freeSpace())); }
    // Adds a row and returns its number on the page.
    int add(const std::uint8_t* data, int length)
    {
        top -= length;
        if (length > 0)
            std::memcpy(bytes.data() + top, data, size_t(length));
        put16(bytes.data() + DataHeader + 2 * rows, std::uint16_t(top));
        ++rows;
        put16(bytes.data() + RowCountAt, std::uint16_t(rows));
        setFree();
        return rows - 1;
    }
};

// Where a column's value goes in a row: a byte offset in the fixed part, or a slot among the
// variable columns. A fixed column keeps varIndex at -1.
struct ColumnLayout {
    int fixedOffset = 0;
    int varIndex = -1;
};

// The buffers a row is built in, kept from row to row of a table so that writing many rows does
// not allocate them again for each.
struct RowScratch {
    std::vector<std::uint8_t> fixed, mask;
    std::vector<QByteArray> var;
    std::vector<int> longColumn;  // var slot -> column, for long values kept apart
    std::vector<bool> apart;
    std::vector<std::uint16_t> offsets;
    QByteArray row;
};

// What is kept for one table from its declaration until finish(). Its partly filled pages stay
// here in memory, so the last ones are written by finish(), not when the next table begins.
struct TableState {
    TableDef def;
    RowScratch scratch;
    std::vector<ColumnLayout> layout;
    int fixedLength = 0;
    int varCount = 0;
    // First page of the definition. It is also the table's Id in the catalog and the owner written
    // on its data pages.
    std::uint32_t tdefPage = 0;
    int tdefPageCount = 1;
    std::vector<std::uint32_t> dataPages;
    std::map<int, std::vector<std::uint32_t>> longValuePages;  // column -> its long-value pages
    long long rows = 0;
    // One above the highest positive autonumber value written so far; finish() stores it in the
    // definition.
    long long nextAutoNumber = 1;
    Page current;
    bool hasCurrent = false;
    // One open page serves all long-value columns of the table, so the same page number can stand
    // in the lists of several columns.
    Page lval;
    bool hasLval = false;
    // Pointers to usage-map rows: the page number shifted left by eight, plus the row number.
    // finish() sets them before it builds the definition that stores them.
    std::uint32_t usedMap = 0, freeMap = 0;
    std::map<int, std::pair<std::uint32_t, std::uint32_t>> longValueMaps;
};

// Copies the UTF-16 units as they lie in memory, two bytes each and without a terminator, so "Id"
// gives four bytes. The result owns its bytes and may outlive the text.
QByteArray ucs2(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QString shown(const QVariant& v)
{
    QString s = v.toString();
    if (s.size() > 40)
        s = s.left(40) + QStringLiteral("…");
    return s;
}

// The bytes of a table definition from offset 8 of its first page on, and the rest.
QByteArray tableDefinition(const TableState& t, std::uint32_t rowCount, std::uint32_t autoNext)
{
    const auto& cols = t.def.columns;
    // The buffer begins at page offset 0, so the offsets below are those of the finished first
    // page. finish() leaves out the first eight bytes and writes a header of its own on each
    // definition page.
    QByteArray b(TdefColumnsAt, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(b.data());
    put32(p + 12, TableTag);
    put32(p + 16, rowCount);
    bool hasAuto = false;
    for (const Column& c : cols)
        hasAuto = hasAuto || c.autoNumber;
    put32(p + 20, hasAuto ? autoNext : 0);
    p[24] = hasAuto ? 0x01 : 0x00;
    p[40] = t.def.system ? 0x53 : 0x4E;
    put16(p + 41, std::uint16_t(cols.size()));
    put16(p + 43, std::uint16_t(t.varCount));
    put16(p + 45, std::uint16_t(cols.size()));
    put32(p + 47, 0);  // logical indexes
    put32(p + 51, 0);  // index entries
    put32(p + 55, t.usedMap);
    put32(p + 59, t.freeMap);
    // The column entries have a fixed size and all come before the names, which vary in length.
    // Both lists are in column order and pair up by position.
    for (size_t i = 0; i < cols.size(); ++i) {
        const Column& c = cols[i];
        std::uint8_t e[TdefColumnSize] = {};
        e[0] = std::uint8_t(c.type);
        put32(e + 1, TableTag);
        put16(e + 5, std::uint16_t(i));
        // A fixed column's varIndex of -1 would be stored as 65535, so 0 is written; the flag 0x01
        // below marks the column as fixed.
        put16(e + 7, std::uint16_t(t.layout[i].varIndex < 0 ? 0 : t.layout[i].varIndex));
        put16(e + 9, std::uint16_t(i));
        if (c.type == Type::Text || c.type == Type::Memo)
            put16(e + 11, 0x0409);  // general sort order
        std::uint8_t flags = 0x02;
        if (isFixed(c.type))
            flags |= 0x01;
        if (c.autoNumber)
            flags |= 0x04;
        if (t.def.system)
            flags |= 0x10;
        e[15] = flags;
        put16(e + 21, std::uint16_t(isFixed(c.type) ? t.layout[i].fixedOffset : 0));
        // Text lengths are counted in characters but stored in bytes: Text 50 is stored as 100.
        // Memo and OLE keep 0.
        int length = 0;
        if (c.type == Type::Text)
            length = c.length * 2;
        else if (c.type == Type::Binary)
            length = c.length;
        else if (isFixed(c.type))
            length = c.type == Type::Bool ? 1 : fixedSize(c.type);
        put16(e + 23, std::uint16_t(length));
        b.append(reinterpret_cast<const char*>(e), TdefColumnSize);
    }
    for (const Column& c : cols) {
        const QByteArray name = ucs2(c.name);
        std::uint8_t n[2];
        put16(n, std::uint16_t(name.size()));
        b.append(reinterpret_cast<const char*>(n), 2);
        b.append(name);
    }
    // Ten bytes for each long-value column. The map is still empty when addTableState() measures
    // the definition, which is why that method adds these bytes itself.
    for (const auto& [column, maps] : t.longValueMaps) {
        std::uint8_t e[10];
        put16(e, std::uint16_t(column));
        put32(e + 2, maps.first);
        put32(e + 6, maps.second);
        b.append(reinterpret_cast<const char*>(e), 10);
    }
    b.append('\xFF');
    b.append('\xFF');
    // Can be set only once everything is appended. The length counts from offset 0, with the eight
    // header bytes included.
    put32(reinterpret_cast<std::uint8_t*>(b.data()) + 8, std::uint32_t(b.size()));
    return b;
}

// The properties of a table as MSysObjects.LvProp keeps them ("MR2" blocks): the names used,
// then a block for the table and one per column that has a property. Only DefaultValue is
// written. Empty when no column has one.
QByteArray propertiesOf(const TableDef& def)
{
    bool any = false;
    for (const Column& c : def.columns)
        any = any || !c.defaultValue.isEmpty();
    // With no default in the whole table the result is empty, and finish() then leaves LvProp
    // NULL.
    if (!any)
        return QByteArray();
    auto u16 = [](QByteArray& b, std::uint16_t v) {
        std::uint8_t x[2];
        put16(x, v);
        b.append(reinterpret_cast<const char*>(x), 2);
    };
    auto u32 = [](QByteArray& b, std::uint32_t v) {
        std::uint8_t x[4];
        put32(x, v);
        b.append(reinterpret_cast<const char*>(x), 4);
    };
    // The length counts its own four bytes and the two of the type: a body of 10 bytes is stored
    // with length 16.
    auto chunk = [&](std::uint16_t type, const QByteArray& body) {
        QByteArray c;
        u32(c, std::uint32_t(6 + body.size()));
        u16(c, type);
        return c + body;
    };
    // The inner length counts itself, the name's length field, the name and the entries. For a
    // column "Id" with an entry of 10 bytes that is 4 + 2 + 4 + 10 = 20, and the chunk around it
    // has length 26.
    auto block = [&](std::uint16_t type, const QString& name, const QByteArray& entries) {
        const QByteArray n = ucs2(name);
        QByteArray body;
        u32(body, std::uint32_t(4 + 2 + n.size() + entries.size()));
        u16(body, std::uint16_t(n.size()));
        body += n + entries;
        return chunk(type, body);
    };
    // The length 4 takes in the string's terminating zero, which belongs to the mark.
    QByteArray out("MR2", 4);
    QByteArray names;
    const QByteArray defaultName = ucs2(QStringLiteral("DefaultValue"));
    u16(names, std::uint16_t(defaultName.size()));
    names += defaultName;
    out += chunk(0x80, names);
    out += block(0x00, def.name, QByteArray());
    for (const Column& c : def.columns) {
        if (c.defaultValue.isEmpty())
            continue;
        const QByteArray value = ucs2(c.defaultValue);
        QByteArray entry;
        // The eight bytes are this length, the flags, the type, the name's index and the value's
        // length. A default of one character has a value of two bytes, so its entry length is 10.
        u16(entry, std::uint16_t(8 + value.size()));
        entry.append('\0');                          // flags
        entry.append(char(std::uint8_t(Type::Text)));  // the value's type
        u16(entry, 0);                                // name: DefaultValue
        u16(entry, std::uint16_t(value.size()));
        entry += value;
        out += block(0x01, c.name, entry);
    }
    return out;
}

// The pages a definition takes, where the length includes the first page's eight header bytes. The
// first page holds Size of it; each further page spends eight bytes on its own header and holds
// Size - 8. The division rounds up, so a length of Size + 1 gives two pages.
int tdefPagesFor(int definitionLength)
{
    if (definitionLength <= Size)
        return 1;
    return 1 + (definitionLength - Size + (Size - 8) - 1) / (Size - 8);
}

}  // namespace

// The day number counts from 30 December 1899, and the time is a fraction that moves away from
// zero on both sides. 6:00 on day 2 is 2.25, and 6:00 on day -1 is -1.25; adding the fraction
// there would give -0.75, which is another moment.
double jetDateFromParts(long long days, double seconds)
{
    const double fraction = seconds / 86400.0;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

// Reads year, month and day in that order, with an optional time whose seconds may be left out.
// "2024-01-02 06:00" gives 45293.25. On false *value is left untouched.
bool jetDateFromText(const QString& text, double* value)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[T\\s]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d+))?)?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    // The pattern lets through a month 13 or a 30 February; QDate makes the calendar check. A
    // two-digit year is taken literally: "24-1-2" lies in the year 24, which dateOf() then
    // refuses.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return false;
    double seconds = 0;
    if (!m.captured(4).isEmpty()) {
        // Seconds left out give an empty capture, which converts to 0.
        const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
        if (h > 23 || mi > 59 || s > 59)
            return false;
        seconds = h * 3600.0 + mi * 60.0 + s;
        // The digits are read behind "0.", so ".5" and ".500" both add half a second.
        if (!m.captured(7).isEmpty())
            seconds += QStringLiteral("0.%1").arg(m.captured(7)).toDouble();
    }
    *value = jetDateFromParts(QDate(1899, 12, 30).daysTo(date), seconds);
    return true;
}

// The state behind Writer. Page numbers are given out when a page is begun or reserved, and the
// page is written later, so the order of writing differs from the order in the file.
struct Writer::Impl {
    QFile file;
    QString path;
    std::uint32_t nextPage = 0;
    // Held by pointer so that currentTable and the references returned by addTableState() stay
    // valid when the vector grows. The catalog must be the first entry, as finish() takes
    // tables[0] for it.
    std::vector<std::unique_ptr<TableState>> tables;
    TableState* currentTable = nullptr;
    QSet<QString> names;  // lower-case table names
    bool finished = false;

    // Hands out a number without touching the file; whoever takes one has to write that page
    // later.
    std::uint32_t allocate() { return nextPage++; }

    void writePage(std::uint32_t number, const std::uint8_t* bytes)
    {
        // Pages mostly follow one another: a seek would empty the file's buffer each page and make
        // every page a write of its own.
        const qint64 at = qint64(number) * Size;
        if ((file.pos() != at && !file.seek(at)) || file.write(reinterpret_cast<const char*>(bytes), Size) != Size)
            throw db::Error(db::code::CannotOpen, QStringLiteral("无法写入文件“%1”。").arg(path));
    }

    // Writes the open data page, if there is one, and closes it. A closed page is not opened
    // again, so the room left on it stays unused.
    void flushData(TableState& t)
    {
        if (t.hasCurrent) {
            writePage(t.current.number, t.current.bytes.data());
            t.hasCurrent = false;
        }
    }
    void flushLval(TableState& t)
    {
        if (t.hasLval) {
            writePage(t.lval.number, t.lval.bytes.data());
            t.hasLval = false;
        }
    }

    // Checks a definition, keeps an adjusted copy and lays out its columns. The caller has to set
    // tdefPage before any row is added, since data pages carry it as their owner, and has to
    // reserve tdefPageCount pages in one run.
    TableState& addTableState(const TableDef& def)
    {
        if (def.name.trimmed().isEmpty())
            throw db::Error(db::code::Failed, QStringLiteral("表名不能为空。"));
        if (def.columns.empty() || def.columns.size() > 255)
            throw db::Error(db::code::Failed, QStringLiteral("表“%1”的字段数不合适（1 到 255 个）。").arg(def.name));
        if (names.contains(def.name.toLower()))
            throw db::Error(db::code::Failed, QStringLiteral("表“%1”已存在。").arg(def.name));
        QSet<QString> fieldNames;
        for (const Column& c : def.columns) {
            if (c.name.isEmpty() || fieldNames.contains(c.name.toLower()))
                throw db::Error(db::code::Failed, QStringLiteral("表“%1”的字段名“%2”无效或重复。").arg(def.name, c.name));
            fieldNames.insert(c.name.toLower());
        }
        names.insert(def.name.toLower());
        auto t = std::make_unique<TableState>();
        t->def = def;
        t->layout.resize(def.columns.size());
        for (size_t i = 0; i < def.columns.size(); ++i) {
            Column& c = t->def.columns[i];
            // A length that is missing or out of range becomes the maximum. The change is made on
            // the kept copy, which the length checks in putField() and putValue() read.
            if (c.type == Type::Text && (c.length <= 0 || c.length > 255))
                c.length = 255;
            if (c.type == Type::Binary && (c.length <= 0 || c.length > 255))
                c.length = 255;
            // Has to come before the layout: the type decides whether the column gets fixed bytes
            // or a variable slot.
            if (c.autoNumber)
                c.type = Type::Long;
            // Fixed columns are packed one behind the other and variable ones are numbered, both
            // in column order. Long, Text, Double, Memo gives the fixed offsets 0 and 4 and the
            // slots 0 and 1.
            if (isFixed(c.type)) {
                t->layout[i].fixedOffset = t->fixedLength;
                t->fixedLength += fixedSize(c.type);
            } else {
                t->layout[i].varIndex = t->varCount++;
            }
        }
        int longValueColumns = 0;
        for (const Column& c : t->def.columns)
            longValueColumns += isLongValue(c.type) ? 1 : 0;
        // The definition is built here just for its size, which does not depend on the counts or
        // map pointers still missing. The page count is needed now because the definition pages
        // are reserved before the rows take theirs.
        t->tdefPageCount = tdefPagesFor(int(tableDefinition(*t, 0, 0).size()) + 10 * longValueColumns);
        tables.push_back(std::move(t));
        return *tables.back();
    }

    // Being [[noreturn]], it can end a method that returns a value. The text in `what` continues
    // the sentence begun with the table and column names.
    [[noreturn]] void fail(const TableState& t, const Column& c, const QString& what)
    {
        throw db::Error(db::code::Failed, QStringLiteral("表“%1”的字段“%2”%3").arg(t.def.name, c.name, what));
    }

    // Gives a whole number within lo and hi or throws. Whole-number variants are taken directly;
    // other values are tried as whole-number text first and then as a double that is rounded.
    std::int64_t integerOf(const TableState& t, const Column& c, const QVariant& v, std::int64_t lo, std::int64_t hi)
    {
        const int id = v.typeId();
        if (id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::UInt || id == QMetaType::ULongLong) {
            const qlonglong whole = v.toLongLong();
            // A large unsigned value turns negative in toLongLong(): 18446744073709551615 becomes
            // -1, which a Long would accept. The unsigned comparison refuses it.
            if (whole < lo || whole > hi || (id == QMetaType::ULongLong && v.toULongLong() > quint64(hi)))
                fail(t, c, QStringLiteral("的值“%1”超出了字段类型%2的范围。").arg(shown(v), typeName(c.type)));
            return whole;
        }
        bool ok = false;
        double d = 0;
        // True counts as -1, the value Access uses for Yes; doubleOf() does the same.
        if (v.typeId() == QMetaType::Bool) {
            d = v.toBool() ? -1 : 0;
            ok = true;
        } else {
            const QString s = v.toString().trimmed();
            qlonglong whole = s.toLongLong(&ok);
            if (ok) {
                if (whole < lo || whole > hi)
                    fail(t, c, QStringLiteral("的值“%1”超出了字段类型%2的范围。").arg(shown(v), typeName(c.type)));
                return whole;
            }
            d = v.typeId() == QMetaType::Double ? v.toDouble() : s.toDouble(&ok);
            ok = ok || v.typeId() == QMetaType::Double;
        }
        if (!ok || !std::isfinite(d))
            fail(t, c, QStringLiteral("的值“%1”不是有效的数值。").arg(shown(v)));
        // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4. The range is tested after rounding, so 255.4 still fits a Byte.
        const double r = std::nearbyint(d);
        if (r < double(lo) || r > double(hi))
            fail(t, c, QStringLiteral("的值“%1”超出了字段类型%2的范围。").arg(shown(v), typeName(c.type)));
        return std::int64_t(r);
    }

    double doubleOf(const TableState& t, const Column& c, const QVariant& v)
    {
        const int id = v.typeId();
        if (id == QMetaType::Double || id == QMetaType::Float || id == QMetaType::LongLong || id == QMetaType::Int)
            return v.toDouble();
        if (id == QMetaType::Bool)
            return v.toBool() ? -1.0 : 0.0;
        // The trimmed text has to be a number as a whole: "12 kg" is refused, not read as 12.
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            fail(t, c, QStringLiteral("的值“%1”不是有效的数值。").arg(shown(v)));
        return d;
    }

    // Currency in ten-thousandths, exact for texts with up to four decimals.
    std::int64_t currencyOf(const TableState& t, const Column& c, const QVariant& v)
    {
        const bool isText = v.typeId() == QMetaType::QString;
        // Text with up to four decimals is taken apart digit by digit, not read as a double. What
        // the pattern does not match, such as "1.23456" or "1e3", goes to the rounding path below,
        // where 1.23456 becomes 12346.
        if (isText) {
            static const QRegularExpression re(QStringLiteral("^\\s*([-+]?)(\\d{1,15})(?:\\.(\\d{0,4}))?\\s*$"));
            const auto m = re.match(v.toString());
            if (m.hasMatch()) {
                const std::int64_t whole = m.captured(2).toLongLong();
                // Padding gives the decimals their weight: "12.5" has the decimals "5", padded to
                // "5000", so the result is 12 * 10000 + 5000 = 125000. The sign is applied to the
                // sum, because the whole part of "-0.5" is 0 and could not carry it.
                const std::int64_t frac = (m.captured(3) + QStringLiteral("0000")).left(4).toLongLong();
                const std::int64_t magnitude = whole * 10000 + frac;
                return m.captured(1) == QLatin1String("-") ? -magnitude : magnitude;
            }
        }
        const double d = doubleOf(t, c, v) * 10000.0;
        // The limit is 2^63, one more than a 64-bit integer holds, so it is excluded above while
        // -2^63 is allowed below. Outside this range llround() would have no defined result.
        if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18)
            fail(t, c, QStringLiteral("的值“%1”超出了字段类型%2的范围。").arg(shown(v), typeName(c.type)));
        return std::int64_t(std::llround(d));  // checked: finite and inside the range tested above
    }

    // A date inside the days Access can hold (the years 100 to 9999).
    double dateOf(const TableState& t, const Column& c, const QVariant& v)
    {
        const double d = dayCountOf(t, c, v);
        // The upper bound is exclusive so that times on the last day pass: day 2958465 is 31
        // December 9999, and its noon is 2958465.5.
        if (!std::isfinite(d) || d < -657434.0 || d >= 2958466.0)
            fail(t, c, QStringLiteral("的值“%1”超出了字段类型%2的范围。").arg(shown(v), typeName(c.type)));
        return d;
    }

    // The day number without the range check, which dateOf() adds. Plain numbers are taken as day
    // counts; other types are read as date text.
    double dayCountOf(const TableState& t, const Column& c, const QVariant& v)
    {
        const QDate base(1899, 12, 30);
        if (v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            return jetDateFromParts(base.daysTo(dt.date()), dt.time().msecsSinceStartOfDay() / 1000.0);
        }
        if (v.typeId() == QMetaType::QDate)
            return jetDateFromParts(base.daysTo(v.toDate()), 0);
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            return v.toDouble();
        double d = 0;
        if (jetDateFromText(v.toString(), &d))
            return d;
        fail(t, c, QStringLiteral("的值“%1”不是有效的日期。").arg(shown(v)));
    }

    // Writes a long value that does not stay in its row; returns the 12-byte field.
    QByteArray writeLongValue(TableState& t, int column, const QByteArray& data)
    {
        auto& pages = t.longValuePages[column];
        // A table's long-value pages are used in rising order, so comparing with the last entry is
        // enough to keep a page from being listed twice for a column.
        auto notePage = [&pages](std::uint32_t number) {
            if (pages.empty() || pages.back() != number)
                pages.push_back(number);
        };
        auto lvalWithRoom = [&](int length) -> Page& {
            if (!t.hasLval || !t.lval.fits(length)) {
                flushLval(t);
                t.lval.start(allocate(), 0, true);
                t.hasLval = true;
            }
            return t.lval;
        };
        QByteArray field(12, '\0');
        auto* f = reinterpret_cast<std::uint8_t*>(field.data());
        const int length = int(data.size());
        // The longest value that fits as one row on an empty long-value page; a longer one becomes
        // a chain.
        const int single = Size - DataHeader - LvalRowOverhead;
        if (length <= single) {
            Page& p = lvalWithRoom(length);
            const int row = p.add(reinterpret_cast<const std::uint8_t*>(data.constData()), length);
            notePage(p.number);
            // The top two bits of the length tell where the value is: 0x80000000 in the row itself
            // (set by endRow()), 0x40000000 in one row on a long-value page, neither of them in a
            // chain. That leaves 30 bits for the length, which is why longer data than 0x3FFFFFFF
            // bytes is refused.
            put32(f, std::uint32_t(length) | 0x40000000u);
            // Page 5, row 3 gives the pointer 0x503.
            put32(f + 4, (p.number << 8) | std::uint32_t(row));
            return field;
        }
        // A chain of rows, each with the pointer to the next in front of its part. The parts
        // are laid out first, so that each row can name the next before it is written.
        struct Part {
            std::uint32_t page;
            int row;
            int offset, length;
        };
        std::vector<Part> parts;
        {
            // Plan on copies of the page state: where each part lands.
            Page plan = t.hasLval ? t.lval : Page{};
            bool open = t.hasLval;
            // Counts as allocate() will, without taking the numbers. No other page may be
            // allocated until the parts are written, or the pointers between them would name the
            // wrong pages.
            std::uint32_t planned = nextPage;
            int offset = 0;
            while (offset < length) {
                // A part needs two bytes for its offset entry and four for the pointer to the next
                // part. A page that would leave less than 64 bytes for the data itself is passed
                // over.
                if (!open || plan.freeSpace() < 2 + 4 + 64 || plan.rows >= MaxRowsPerPage) {
                    plan.start(planned++, 0, true);
                    open = true;
                }
                const int room = plan.freeSpace() - 2 - 4;
                const int take = std::min(room, length - offset);
                parts.push_back({plan.number, plan.rows, offset, take});
                // Only the counters that freeSpace() reads are moved, by the same amounts as add()
                // will move them. The plan's bytes are not used.
                plan.rows += 1;
                plan.top -= take + 4;
                offset += take;
            }
        }
        for (size_t i = 0; i < parts.size(); ++i) {
            const Part& part = parts[i];
            // Repeats the plan on the real page. The first part may go on the page already open; a
            // different page number means the next planned page, which allocate() now hands out.
            if (!t.hasLval || t.lval.number != part.page) {
                flushLval(t);
                t.lval.start(allocate(), 0, true);
                t.hasLval = true;
                Q_ASSERT(t.lval.number == part.page);
            }
            QByteArray row(4 + part.length, '\0');
            auto* r = reinterpret_cast<std::uint8_t*>(row.data());
            // The last part keeps the zero pointer of the fresh buffer, which ends the chain.
            if (i + 1 < parts.size())
                put32(r, (parts[i + 1].page << 8) | std::uint32_t(parts[i + 1].row));
            std::memcpy(r + 4, data.constData() + part.offset, size_t(part.length));
            const int got = t.lval.add(r, int(row.size()));
            Q_ASSERT(got == part.row);
            (void)got;
            notePage(part.page);
        }
        put32(f, std::uint32_t(length));
        put32(f + 4, (parts[0].page << 8) | std::uint32_t(parts[0].row));
        return field;
    }

    void addRow(TableState& t, const QVariant* values, int count)
    {
        // A row goes through startRow(), one put per column and endRow(). The autonumber counter
        // moves in endRow(), so a row refused for one of its values uses up no number.
        startRow(t, count);
        long long autoValue = 0;
        // Lives outside the loop body because `given` points at it while the value is written.
        QVariant autoNumber;
        for (int i = 0; i < count; ++i) {
            const QVariant* given = &values[i];
            if (t.def.columns[size_t(i)].autoNumber && given->isNull()) {
                autoNumber = t.nextAutoNumber;
                given = &autoNumber;
            }
            putValue(t, i, *given, autoValue);
        }
        endRow(t, autoValue);
    }

    // The same row from the working copy's fields: the values the tables mostly hold go
    // straight to the row's bytes, the others as their QVariant, written exactly as addRow()
    // writes it.
    void addRow(TableState& t, const db::FieldView* values, int count)
    {
        startRow(t, count);
        long long autoValue = 0;
        for (int i = 0; i < count; ++i) {
            // A copy, so the caller's array stays as it is. A variant holding NULL is turned into
            // the Null kind, so that the autonumber test below handles both forms alike.
            db::FieldView f = values[i];
            if (f.kind == db::FieldView::Kind::Variant && f.variant->isNull())
                f.kind = db::FieldView::Kind::Null;
            if (t.def.columns[size_t(i)].autoNumber && f.kind == db::FieldView::Kind::Null) {
                f.kind = db::FieldView::Kind::Integer;
                // A number beyond the range of a Long is not tested here: putField() declines it,
                // and putValue() then throws the range error.
                f.integer = t.nextAutoNumber;
            }
            if (f.kind == db::FieldView::Kind::Variant)
                putValue(t, i, *f.variant, autoValue);
            else if (!putField(t, i, f, autoValue))
                putValue(t, i, f.toVariant(), autoValue);
        }
        endRow(t, autoValue);
    }

    void startRow(TableState& t, int count)
    {
        const auto& cols = t.def.columns;
        // The values are matched to columns by position, so a wrong count is refused before any
        // value is read.
        if (count != int(cols.size()))
            throw db::Error(db::code::Failed, QStringLiteral("表“%1”的一行有 %2 个值，而表有 %3 个字段。").arg(t.def.name).arg(count).arg(cols.size()));
        RowScratch& sc = t.scratch;
        // Zeroed for each row because a NULL leaves its bytes alone; the previous row's value
        // would otherwise remain. The mask has one bit per column, rounded up to bytes: 9 columns
        // take 2.
        sc.fixed.assign(size_t(t.fixedLength), 0);
        sc.mask.assign(size_t((count + 7) / 8), 0);
        sc.var.resize(size_t(t.varCount));
        for (QByteArray& b : sc.var)
            b.resize(0);  // keeps its room for the next row's value
        // -1 means the slot holds no long value. A NULL Memo keeps it, and so takes no bytes in
        // the row, not even the 12-byte field.
        sc.longColumn.assign(size_t(t.varCount), -1);
    }

    // A field of a kind the engine holds, when it needs no conversion that putValue() makes:
    // NULL, whole numbers in range for the integer types, numbers for Double and Single, and
    // well-formed UTF-8 that fits for Text and Memo. False (nothing written) for the others.
    bool putField(TableState& t, int i, const db::FieldView& f, long long& autoValue)
    {
        using Kind = db::FieldView::Kind;
        const Column& c = t.def.columns[size_t(i)];
        RowScratch& sc = t.scratch;
        if (f.kind == Kind::Null)
            return true;  // no bit in the mask, no bytes: as putValue() writes a NULL
        // Meaningful for fixed columns alone. The Text and Memo case uses the variable slot and
        // leaves this pointer alone.
        std::uint8_t* fx = t.fixedLength > 0 ? sc.fixed.data() + t.layout[size_t(i)].fixedOffset : nullptr;
        const bool number = f.kind == Kind::Integer || f.kind == Kind::Real;
        switch (c.type) {
        case Type::Byte:
            if (f.kind != Kind::Integer || f.integer < 0 || f.integer > 255)
                return false;
            fx[0] = std::uint8_t(f.integer);
            break;
        case Type::Integer:
            if (f.kind != Kind::Integer || f.integer < -32768 || f.integer > 32767)
                return false;
            put16(fx, std::uint16_t(std::int16_t(f.integer)));
            break;
        case Type::Long:
            if (f.kind != Kind::Integer || f.integer < std::numeric_limits<std::int32_t>::min()
                || f.integer > std::numeric_limits<std::int32_t>::max())
                return false;
            put32(fx, std::uint32_t(std::int32_t(f.integer)));
            if (c.autoNumber)
                autoValue = f.integer;
            break;
        case Type::Single:
        case Type::Double: {
            if (!number)
                return false;
            const double d = f.kind == Kind::Integer ? double(f.integer) : f.real;
            if (c.type == Type::Double) {
                putDouble(fx, d);
            } else {
                const float x = float(d);
                std::uint32_t bits;
                std::memcpy(&bits, &x, 4);
                put32(fx, bits);
            }
            break;
        }
        case Type::Text:
        case Type::Memo: {
            if (f.kind != Kind::Text)
                return false;
            const int slot = t.layout[size_t(i)].varIndex;
            QByteArray& out = sc.var[size_t(slot)];
            const int units = utf16Of(f.data, f.size, out);
            // The length is counted in UTF-16 units, so a character above U+FFFF uses two of a
            // Text column's length. The slot is emptied on refusal because the decoder has already
            // written into it.
            if (units < 0 || (c.type == Type::Text && units > c.length) || qint64(units) * 2 > 0x3FFFFFFF) {
                out.resize(0);
                return false;
            }
            // Tells endRow() that this slot needs the 12-byte field in front and may move out of
            // the row.
            if (c.type == Type::Memo)
                sc.longColumn[size_t(slot)] = i;
            break;
        }
        default:
            return false;
        }
        // Comes last, so that a declined field leaves the mask unchanged for putValue().
        sc.mask[size_t(i / 8)] |= std::uint8_t(1u << (i % 8));
        return true;
    }

    // Decodes well-formed UTF-8 into `out` as UTF-16 (the bytes of QString::fromUtf8's result):
    // the count of UTF-16 units, or -1 for anything that decoder might read otherwise (bytes
    // that are not well-formed, a leading byte-order mark, noncharacters), left to it.
    static int utf16Of(const char* data, int size, QByteArray& out)
    {
        // A UTF-8 byte gives at most one UTF-16 unit (four bytes give two), so this is room enough
        // and the loop can write without checking. The excess is cut off at the end.
        out.resize(qsizetype(size) * 2);
        auto* d = reinterpret_cast<char16_t*>(out.data());
        char16_t* const start = d;
        const auto* p = reinterpret_cast<const unsigned char*>(data);
        const auto* const end = p + size;
        if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
            return -1;
        // True when k more bytes follow the current one. Tested before the tail bytes are read, so
        // a sequence cut short at the end is refused without reading past it.
        const auto more = [&](int k) { return end - p > k; };
        const auto tail = [](unsigned char b) { return (b & 0xC0) == 0x80; };
        while (p != end) {
            const unsigned char b = *p;
            char32_t u;
            if (b < 0x80) {
                *d++ = char16_t(b);
                ++p;
                continue;
            } else if (b >= 0xC2 && b <= 0xDF) {
                if (!more(1) || !tail(p[1]))
                    return -1;
                // C3 A9 gives 3 << 6 | 0x29 = 0xE9, the letter é. Lead bytes C0 and C1 are left
                // out above because they could only spell values below 0x80 in too many bytes.
                u = char32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
                p += 2;
            } else if (b >= 0xE0 && b <= 0xEF) {
                if (!more(2) || !tail(p[1]) || !tail(p[2]))
                    return -1;
                u = char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
                // Refuses three-byte spellings of values that need fewer bytes, and surrogates,
                // which are not characters by themselves.
                if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))
                    return -1;
                p += 3;
            } else if (b >= 0xF0 && b <= 0xF4) {
                if (!more(3) || !tail(p[1]) || !tail(p[2]) || !tail(p[3]))
                    return -1;
                u = char32_t(b & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
                if (u < 0x10000 || u > 0x10FFFF)
                    return -1;
                p += 4;
            } else {
                return -1;
            }
            // The second test finds the last two code points of each plane: 0x1FFFF & 0xFFFE is
            // 0xFFFE.
            if ((u >= 0xFDD0 && u <= 0xFDEF) || (u & 0xFFFE) == 0xFFFE)
                return -1;
            if (u >= 0x10000) {
                *d++ = QChar::highSurrogate(u);
                *d++ = QChar::lowSurrogate(u);
            } else {
                *d++ = char16_t(u);
            }
        }
        const int units = int(d - start);
        out.resize(qsizetype(units) * 2);
        return units;
    }

    // One value of the row begun by startRow(), converted to its column's type.
    void putValue(TableState& t, int i, const QVariant& v, long long& autoValue)
    {
        const auto& cols = t.def.columns;
        RowScratch& sc = t.scratch;
        std::vector<std::uint8_t>& fixed = sc.fixed;
        std::vector<std::uint8_t>& mask = sc.mask;
        std::vector<QByteArray>& var = sc.var;
        std::vector<int>& longColumn = sc.longColumn;
        {
            const Column& c = cols[size_t(i)];
            const bool isNull = v.isNull();
            // A set bit means "not NULL". For a Yes/No column the bit is the value itself, so it
            // is set below, and a NULL there is stored as No.
            if (!isNull && c.type != Type::Bool)
                mask[size_t(i / 8)] |= std::uint8_t(1u << (i % 8));
            std::uint8_t* fx = t.fixedLength > 0 ? fixed.data() + t.layout[size_t(i)].fixedOffset : nullptr;
            switch (c.type) {
            case Type::Bool: {
                bool on = false;
                if (!isNull) {
                    const QString s = v.toString().trimmed().toLower();
                    // Text that is neither "true" nor a number converts to 0 and counts as No.
                    on = s == QLatin1String("true") || (s != QLatin1String("false") && s.toDouble() != 0);
                }
                if (on)
                    mask[size_t(i / 8)] |= std::uint8_t(1u << (i % 8));
                break;
            }
            case Type::Byte:
                if (!isNull)
                    fx[0] = std::uint8_t(integerOf(t, c, v, 0, 255));
                break;
            case Type::Integer:
                if (!isNull)
                    put16(fx, std::uint16_t(std::int16_t(integerOf(t, c, v, -32768, 32767))));
                break;
            case Type::Long:
                if (!isNull) {
                    const auto x = integerOf(t, c, v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
                    put32(fx, std::uint32_t(std::int32_t(x)));
                    if (c.autoNumber)
                        autoValue = x;
                }
                break;
            case Type::Currency:
                if (!isNull)
                    put64(fx, std::uint64_t(currencyOf(t, c, v)));
                break;
            case Type::Single:
                if (!isNull) {
                    const float f = float(doubleOf(t, c, v));
                    std::uint32_t bits;
                    std::memcpy(&bits, &f, 4);
                    put32(fx, bits);
                }
                break;
            case Type::Double:
                if (!isNull)
                    putDouble(fx, doubleOf(t, c, v));
                break;
            case Type::DateTime:
                if (!isNull)
                    putDouble(fx, dateOf(t, c, v));
                break;
            case Type::Text:
                if (!isNull) {
                    const QString s = v.toString();
                    if (s.size() > c.length)
                        fail(t, c, QStringLiteral("太小，不能接受要保存的文本（%1 个字符，字段长 %2 个字符）。").arg(s.size()).arg(c.length));
                    QByteArray& out = var[size_t(t.layout[size_t(i)].varIndex)];
                    out.resize(s.size() * 2);
                    // An empty text leaves the slot empty while its mask bit is set, which tells
                    // it from NULL.
                    if (!s.isEmpty())
                        std::memcpy(out.data(), s.utf16(), size_t(s.size()) * 2);
                }
                break;
            case Type::Binary:
                if (!isNull) {
                    const QByteArray b = v.toByteArray();
                    if (b.size() > c.length)
                        fail(t, c, QStringLiteral("太小，不能接受要保存的数据（%1 字节，字段长 %2 字节）。").arg(b.size()).arg(c.length));
                    var[size_t(t.layout[size_t(i)].varIndex)] = b;
                }
                break;
            case Type::Memo:
            case Type::Ole:
                if (!isNull) {
                    const QByteArray data = c.type == Type::Memo ? ucs2(v.toString()) : v.toByteArray();
                    if (data.size() > 0x3FFFFFFF)
                        fail(t, c, QStringLiteral("的值超过了 1 GB。"));
                    const int slot = t.layout[size_t(i)].varIndex;
                    // The whole value waits in the slot; endRow() decides whether it stays in the
                    // row.
                    var[size_t(slot)] = data;
                    longColumn[size_t(slot)] = i;
                }
                break;
            }
        }
    }

    // The row's long values, its bytes, and its place on a data page.
    void endRow(TableState& t, long long autoValue)
    {
        const int n = int(t.def.columns.size());
        const int maskSize = (n + 7) / 8;
        RowScratch& sc = t.scratch;
        std::vector<std::uint8_t>& fixed = sc.fixed;
        std::vector<std::uint8_t>& mask = sc.mask;
        std::vector<QByteArray>& var = sc.var;
        std::vector<int>& longColumn = sc.longColumn;
        // Long values: inline when short and the row has room, else on long-value pages.
        auto rowSize = [&](const std::vector<bool>& apart) {
            // The size in the order of the row's parts: column count, fixed part, variable data,
            // offsets with the variable count, mask. One Long and one Text holding "ab" take 2 + 4
            // + 4 + 6 + 1 = 17 bytes, where the 6 are two offsets and the count.
            int size = 2 + t.fixedLength;
            for (int s = 0; s < t.varCount; ++s) {
                if (longColumn[size_t(s)] >= 0)
                    size += 12 + (apart[size_t(s)] ? 0 : int(var[size_t(s)].size()));
                else
                    size += int(var[size_t(s)].size());
            }
            if (t.varCount > 0)
                size += 2 * (t.varCount + 1) + 2;
            return size + maskSize;
        };
        std::vector<bool>& apart = sc.apart;
        apart.assign(size_t(t.varCount), false);
        // The first pass moves out long values above the inline limit of 256 bytes, which is a
        // Memo of more than 128 characters.
        for (int s = 0; s < t.varCount; ++s)
            if (longColumn[size_t(s)] >= 0 && var[size_t(s)].size() > InlineMemoLimit)
                apart[size_t(s)] = true;
        // The second pass moves further long values out, in slot order, until the row fits. Empty
        // ones stay, since their 12-byte field remains in the row either way.
        for (int s = 0; s < t.varCount && rowSize(apart) > MaxRowSize; ++s)
            if (longColumn[size_t(s)] >= 0 && !var[size_t(s)].isEmpty())
                apart[size_t(s)] = true;
        // Tested before writeLongValue() runs, so a row refused for its length leaves no long
        // values behind on the pages.
        if (rowSize(apart) > MaxRowSize)
            throw db::Error(db::code::Failed, QStringLiteral("表“%1”的一行超过了 Access 记录的长度上限（%2 字节）。").arg(t.def.name).arg(MaxRowSize));
        // Each long value's slot is replaced by what the row will hold: the 12-byte field alone,
        // or the field followed by the data.
        for (int s = 0; s < t.varCount; ++s) {
            const int column = longColumn[size_t(s)];
            if (column < 0)
                continue;
            if (apart[size_t(s)]) {
                var[size_t(s)] = writeLongValue(t, column, var[size_t(s)]);
            } else {
                QByteArray field(12, '\0');
                put32(reinterpret_cast<std::uint8_t*>(field.data()), std::uint32_t(var[size_t(s)].size()) | 0x80000000u);
                var[size_t(s)] = field + var[size_t(s)];
            }
        }
        // The row: column count, fixed part, variable part, offsets (last first), count, mask.
        QByteArray& row = sc.row;
        row.resize(0);
        // Merely a reservation: inline long values now include their 12-byte field, which
        // rowSize() adds once more, so the figure can be above the final length.
        row.reserve(rowSize(apart));
        std::uint8_t two[2];
        put16(two, std::uint16_t(n));
        row.append(reinterpret_cast<const char*>(two), 2);
        row.append(reinterpret_cast<const char*>(fixed.data()), qsizetype(fixed.size()));
        if (t.varCount > 0) {
            std::vector<std::uint16_t>& offsets = sc.offsets;
            offsets.clear();
            // Offsets count from the start of the row. With 4 fixed bytes and texts of 4 and 6
            // bytes they are 6, 10 and 16 (the end), stored as 16, 10, 6.
            for (int s = 0; s < t.varCount; ++s) {
                offsets.push_back(std::uint16_t(row.size()));
                row.append(var[size_t(s)]);
            }
            offsets.push_back(std::uint16_t(row.size()));  // end of the data
            for (auto it = offsets.rbegin(); it != offsets.rend(); ++it) {
                put16(two, *it);
                row.append(reinterpret_cast<const char*>(two), 2);
            }
            put16(two, std::uint16_t(t.varCount));
            row.append(reinterpret_cast<const char*>(two), 2);
        }
        row.append(reinterpret_cast<const char*>(mask.data()), maskSize);

        // The page number is taken after the row's long values are written, so it cannot fall
        // between the numbers planned for a chain.
        if (!t.hasCurrent || !t.current.fits(int(row.size()))) {
            flushData(t);
            t.current.start(allocate(), t.tdefPage, false);
            t.hasCurrent = true;
            t.dataPages.push_back(t.current.number);
        }
        t.current.add(reinterpret_cast<const std::uint8_t*>(row.constData()), int(row.size()));
        ++t.rows;
        // Without an autonumber column autoValue stays 0 and changes nothing. A given value of 10
        // moves a lower counter to 11; a smaller value later does not move it back.
        if (autoValue >= t.nextAutoNumber)
            t.nextAutoNumber = autoValue + 1;
    }

    // A usage map row listing the given pages: inline when they lie within one row's reach,
    // else by reference to usage-map pages.
    QByteArray usageMap(std::vector<std::uint32_t> pages, std::vector<std::pair<std::uint32_t, QByteArray>>& mapPages)
    {
        QByteArray row(UsageMapRowSize, '\0');
        auto* r = reinterpret_cast<std::uint8_t*>(row.data());
        std::sort(pages.begin(), pages.end());
        // One byte for the kind and four for the first page leave the rest of the row as a bitmap,
        // one bit per page.
        const std::uint32_t inlineReach = (UsageMapRowSize - 5) * 8;
        if (pages.empty() || pages.back() - pages.front() < inlineReach) {
            r[0] = 0x00;
            const std::uint32_t startPage = pages.empty() ? 0 : pages.front();
            put32(r + 1, startPage);
            // Pages 10, 12 and 19 start at 10 and set the bits 0, 2 and 9: 0x05 in the first
            // bitmap byte and 0x02 in the second.
            for (std::uint32_t pg : pages)
                r[5 + (pg - startPage) / 8] |= std::uint8_t(1u << ((pg - startPage) % 8));
            return row;
        }
        r[0] = 0x01;
        const std::uint32_t perPage = (Size - 4) * 8;
        std::map<std::uint32_t, QByteArray> byIndex;
        for (std::uint32_t pg : pages) {
            // Here bits count from page 0 of the file, not from the first page listed. Each
            // usage-map page covers a fixed stretch of perPage pages, and the row has one pointer
            // for each stretch, which limits how large the file can grow.
            const std::uint32_t index = pg / perPage;
            if (index >= (UsageMapRowSize - 1) / 4)
                throw db::Error(db::code::Failed, QStringLiteral("文件“%1”太大。").arg(path));
            QByteArray& bitmap = byIndex[index];
            if (bitmap.isEmpty()) {
                bitmap = QByteArray(Size, '\0');
                bitmap[0] = char(UsageMap);
                bitmap[1] = 0x01;
            }
            const std::uint32_t bit = pg % perPage;
            bitmap[4 + bit / 8] = char(std::uint8_t(bitmap[4 + bit / 8]) | (1u << (bit % 8)));
        }
        // Stretches without pages keep a zero pointer. The map pages get their numbers here, but
        // the bytes go to mapPages and the caller writes them.
        for (auto& [index, bitmap] : byIndex) {
            const std::uint32_t number = allocate();
            put32(r + 1 + 4 * index, number);
            mapPages.emplace_back(number, bitmap);
        }
        return row;
    }

    void finish()
    {
        for (auto& t : tables) {
            flushData(*t);
            flushLval(*t);
        }
        // The catalog: containers, the database object, then every table.
        TableState& catalog = *tables[0];
        const QDateTime now = QDateTime::currentDateTime();
        // The integer division drops the milliseconds, so the stamp falls on a whole second. The
        // catalog rows and the header share it.
        const double stamp = jetDateFromParts(QDate(1899, 12, 30).daysTo(now.date()), double(now.time().msecsSinceStartOfDay() / 1000));
        auto catalogRow = [&](std::uint32_t id, std::uint32_t parent, const QString& name, int type, std::uint32_t flags,
                              const QByteArray& properties = QByteArray()) {
            // The values not set below stay NULL. The indexes follow the column order of
            // MSysObjects in open(), so a change there has to be made here too.
            std::vector<QVariant> v(catalog.def.columns.size());
            if (!properties.isEmpty())
                v[14] = properties;  // LvProp
            // Ids and flags are unsigned here but go into signed Long columns. SystemFlags has the
            // top bit set and becomes -2147483646; passed on unconverted, it would be refused as
            // out of range.
            v[0] = qlonglong(std::int32_t(id));
            v[1] = qlonglong(std::int32_t(parent));
            v[2] = name;
            v[3] = QByteArray("\xA6\x33", 2);  // owner: the security id of the default Admin user
            v[4] = stamp;
            v[5] = stamp;
            v[6] = type;
            v[7] = qlonglong(std::int32_t(flags));
            addRow(catalog, v.data(), int(v.size()));
        };
        catalogRow(ContainerTables, 0x0F000000, QStringLiteral("Tables"), 3, SystemFlags);
        catalogRow(ContainerDatabases, 0x0F000000, QStringLiteral("Databases"), 3, SystemFlags);
        catalogRow(ContainerRelationships, 0x0F000000, QStringLiteral("Relationships"), 3, SystemFlags);
        catalogRow(0x0F000004, ContainerDatabases, QStringLiteral("MSysDb"), 2, SystemFlags);
        // The system tables are listed as well, the catalog itself among them. The definition page
        // serves as the Id, so it has to be assigned already.
        for (auto& t : tables)
            catalogRow(t->tdefPage, ContainerTables, t->def.name, 1, t->def.system ? SystemFlags : 0, propertiesOf(t->def));
        // The rows just added opened new catalog pages, so the catalog is flushed again. Its page
        // lists and row count are complete from here on.
        flushData(catalog);
        flushLval(catalog);

        // Usage maps: rows on map pages, the first being page 1 (whose first row is the map of
        // the file's free pages: none).
        std::vector<std::pair<std::uint32_t, QByteArray>> mapPages;
        std::vector<Page> rowPages;
        Page first;
        first.start(1, 0, false);
        rowPages.push_back(first);
        // Puts a map row on the last map page, or on a new one when it is full, and returns its
        // pointer. The pages stay in memory until all rows are placed.
        auto place = [&](const QByteArray& row) -> std::uint32_t {
            if (!rowPages.back().fits(int(row.size()))) {
                Page next;
                next.start(allocate(), 0, false);
                rowPages.push_back(next);
            }
            Page& p = rowPages.back();
            const int r = p.add(reinterpret_cast<const std::uint8_t*>(row.constData()), int(row.size()));
            return (p.number << 8) | std::uint32_t(r);
        };
        place(QByteArray(UsageMapRowSize, '\0'));
        // An empty map for the free-space side: no page is offered as having room, although the
        // last pages may have some.
        const QByteArray noPages = usageMap({}, mapPages);
        for (auto& t : tables) {
            t->usedMap = place(usageMap(t->dataPages, mapPages));
            t->freeMap = place(noPages);
            for (size_t i = 0; i < t->def.columns.size(); ++i) {
                if (!isLongValue(t->def.columns[i].type))
                    continue;
                const auto it = t->longValuePages.find(int(i));
                // A long-value column without any stored value has no entry in longValuePages and
                // gets an empty map, so the definition still has a pointer pair for it.
                const std::uint32_t used = place(usageMap(it == t->longValuePages.end() ? std::vector<std::uint32_t>{} : it->second, mapPages));
                t->longValueMaps[int(i)] = {used, place(noPages)};
            }
        }
        for (const Page& p : rowPages)
            writePage(p.number, p.bytes.data());
        for (const auto& [number, bytes] : mapPages)
            writePage(number, reinterpret_cast<const std::uint8_t*>(bytes.constData()));

        // Table definitions.
        for (auto& t : tables) {
            // Built again now that the map pointers, the row count and the next autonumber are
            // known.
            const QByteArray def = tableDefinition(*t, std::uint32_t(t->rows), std::uint32_t(t->nextAutoNumber));
            // The buffer's first eight bytes stand for the page header, which is written
            // separately for each page.
            int offset = 8;
            for (int k = 0; k < t->tdefPageCount; ++k) {
                std::array<std::uint8_t, Size> pg{};
                pg[0] = TableDefinition;
                pg[1] = 0x01;
                const int room = Size - 8;
                const int take = std::max(0, std::min(room, int(def.size()) - offset));
                if (take > 0)
                    std::memcpy(pg.data() + 8, def.constData() + offset, size_t(take));
                const int used = 8 + take;
                put16(pg.data() + 2, std::uint16_t(std::max(0, Size - used - 8)));
                // The pages of a definition were reserved in one run, so the next one is simply
                // the following number. The last page keeps 0.
                if (k + 1 < t->tdefPageCount)
                    put32(pg.data() + 4, t->tdefPage + std::uint32_t(k) + 1);
                writePage(t->tdefPage + std::uint32_t(k), pg.data());
                offset += take;
            }
            // The page count was settled when the table was added. A definition that outgrew it
            // must not be stored cut off.
            if (offset < int(def.size()))
                throw db::Error(db::code::Failed, QStringLiteral("表“%1”的定义太长。").arg(t->def.name));
        }

        // The header page.
        std::array<std::uint8_t, Size> h{};
        h[0] = 0x00;
        h[1] = 0x01;
        std::memcpy(h.data() + 4, "Standard Jet DB", 15);
        put32(h.data() + 0x14, 0x01);  // Jet 4
        put16(h.data() + 0x3C, 1252);  // code page of non-Unicode texts (none are written)
        put32(h.data() + 0x3E, 0);     // database key: the pages are not encrypted
        put16(h.data() + 0x6E, 0x0409);  // general sort order
        putDouble(h.data() + 0x72, stamp);  // creation date
        // The empty password, masked with the creation date as Jet masks it.
        std::uint8_t dateMask[4];
        put32(dateMask, std::uint32_t(std::int32_t(stamp)));
        // An empty password is all zeros, so masking it leaves the mask itself: the whole days of
        // the creation date, repeated over the 40 bytes.
        for (int i = 0; i < 40; ++i)
            h[size_t(0x42 + i)] = dateMask[i % 4];
        maskHeader(h.data());
        writePage(0, h.data());
        // Sets the file to exactly the pages handed out. The flush is tested because buffered
        // writes may fail only at this point.
        if (!file.resize(qint64(nextPage) * Size) || !file.flush())
            throw db::Error(db::code::CannotOpen, QStringLiteral("无法写入文件“%1”。").arg(path));
        file.close();
        finished = true;
    }
};

Writer::Writer() : d(std::make_unique<Impl>()) {}

// Closing does not complete the file: without finish() it has neither header nor catalog rows.
Writer::~Writer()
{
    if (d->file.isOpen())
        d->file.close();
}

// Has to be called before the first beginTable(). An existing file at the path is emptied at once.
void Writer::open(const QString& path)
{
    d->path = path;
    d->file.setFileName(path);
    if (!d->file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw db::Error(db::code::CannotOpen, QStringLiteral("无法创建文件“%1”。").arg(path));
    d->nextPage = 3;  // 0 header, 1 usage maps, 2 the catalog's definition

    auto col = [](const char* name, Type type, int length = 0) {
        Column c;
        c.name = QString::fromLatin1(name);
        c.type = type;
        c.length = length;
        return c;
    };
    TableDef objects;
    objects.name = QStringLiteral("MSysObjects");
    objects.system = true;
    objects.columns = {col("Id", Type::Long),        col("ParentId", Type::Long),     col("Name", Type::Text, 128),
                       col("Owner", Type::Binary, 255), col("DateCreate", Type::DateTime), col("DateUpdate", Type::DateTime),
                       col("Type", Type::Integer),   col("Flags", Type::Long),        col("Database", Type::Memo),
                       col("Connect", Type::Memo),   col("ForeignName", Type::Text, 255), col("RmtInfoShort", Type::Binary, 255),
                       col("RmtInfoLong", Type::Ole), col("Lv", Type::Ole),            col("LvProp", Type::Ole),
                       col("LvModule", Type::Ole),   col("LvExtra", Type::Ole)};
    // Has to be the first table added. Its definition has page 2 for itself, and the pages after
    // it are handed out to others, so it must fit on that one page.
    TableState& catalog = d->addTableState(objects);
    catalog.tdefPage = 2;
    if (catalog.tdefPageCount != 1)
        throw db::Error(db::code::Failed, QStringLiteral("catalog definition does not fit its page"));

    TableDef aces;
    aces.name = QStringLiteral("MSysACEs");
    aces.system = true;
    aces.columns = {col("ACM", Type::Long), col("FInheritable", Type::Bool), col("ObjectId", Type::Long), col("SID", Type::Binary, 255)};
    TableDef queries;
    queries.name = QStringLiteral("MSysQueries");
    queries.system = true;
    queries.columns = {col("Attribute", Type::Byte), col("Expression", Type::Memo), col("Flag", Type::Integer),
                       col("LvExtra", Type::Ole),    col("Name1", Type::Memo),      col("Name2", Type::Memo),
                       col("ObjectId", Type::Long),  col("Order", Type::Binary, 255)};
    TableDef relationships;
    relationships.name = QStringLiteral("MSysRelationships");
    relationships.system = true;
    relationships.columns = {col("ccolumn", Type::Long),          col("grbit", Type::Long),
                             col("icolumn", Type::Long),          col("szColumn", Type::Text, 64),
                             col("szObject", Type::Text, 64),     col("szReferencedColumn", Type::Text, 64),
                             col("szReferencedObject", Type::Text, 64), col("szRelationship", Type::Text, 64)};
    // These tables stay without rows but still get a definition, usage maps and a catalog row in
    // finish(). They are added directly because beginTable() refuses names that start with MSys.
    for (const TableDef* def : {&aces, &queries, &relationships}) {
        TableState& t = d->addTableState(*def);
        t.tdefPage = d->nextPage;
        d->nextPage += std::uint32_t(t.tdefPageCount);
    }
}

void Writer::beginTable(const TableDef& table)
{
    if (table.name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
        throw db::Error(db::code::Failed, QStringLiteral("表名“%1”是 Access 的系统表名。").arg(table.name));
    // If the definition is refused, this throws and the table begun before stays the current one.
    // Once a new table is current, no more rows can be added to an earlier one.
    TableState& t = d->addTableState(table);
    t.tdefPage = d->nextPage;
    d->nextPage += std::uint32_t(t.tdefPageCount);
    d->currentTable = &t;
}

void Writer::addRow(const QVariant* values, int count)
{
    // Rows go to the table begun last; the system tables opened by open() do not count as begun.
    if (!d->currentTable)
        throw db::Error(db::code::Misuse, QStringLiteral("no table begun"));
    d->addRow(*d->currentTable, values, count);
}

void Writer::addRow(const db::FieldView* values, int count)
{
    if (!d->currentTable)
        throw db::Error(db::code::Misuse, QStringLiteral("no table begun"));
    d->addRow(*d->currentTable, values, count);
}

void Writer::finish()
{
    d->finish();
}

// Gives the file up without completing it. What has been written stays on disk, and page 0 has not
// been written, as finish() does that last.
void Writer::abandon()
{
    if (d->file.isOpen())
        d->file.close();
}

long long Writer::pageCount() const
{
    // Numbers start at 0, so the next free number is also the count. It includes pages reserved or
    // still in memory, and it grows in finish() by the catalog and map pages.
    return d->nextPage;
}

}  // namespace jet

/*
 * Reads a Jet 4 file whole into memory and checks its structure before its rows are handed out.
 * The constructor tests the header, reads the catalog whose definition is page 2, gathers object
 * properties and the definitions of user tables, and last walks the rows of those tables. After
 * the header, bytes are reached through page, which bounds the page number, and rowBounds, which
 * bounds a row within its page; readRow and longValue rest on both. Damage found on the way is
 * thrown as a db::Error naming the file.
 */
#include "platform/db/jet/JetFile.h"

#include <QFile>
#include <QSet>
#include <set>

#include "platform/db/Error.h"
#include "platform/db/jet/JetPage.h"
#include "platform/db/jet/JetProperties.h"

namespace jet {

using namespace jet::page;

namespace {

// One bit for each page after a 4-byte head: with Jet 4 pages of 4096 bytes, 4092 * 8 = 32,736
// pages.
constexpr std::uint32_t PagesPerMapPage = (Size - 4) * 8;

// A text as Jet 4 stores it: UCS-2, or after the marker FF FE the compressed form, where each
// byte is a character of U+0000..U+00FF and a zero byte switches to and from two-byte characters.
QString textOf(const QByteArray& bytes)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const qsizetype n = bytes.size();
    // FF FE 41 00 2D 4E 00 42 is read as follows: 41 is "A", 00 switches to two-byte characters,
    // 2D 4E is U+4E2D, 00 switches back and 42 is "B".
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        QString out;
        bool compressed = true;
        for (qsizetype i = 2; i < n;) {
            if (b[i] == 0x00) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out += QChar(char16_t(b[i]));
                ++i;
            } else if (i + 1 < n) {
                out += QChar(char16_t(b[i] | (b[i + 1] << 8)));
                i += 2;
            } else {
                // A single byte left over in two-byte mode is no character and is dropped, as the
                // division by two below does for plain UCS-2.
                break;
            }
        }
        return out;
    }
    QString out(n / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < n / 2; ++i)
        out[i] = QChar(char16_t(b[2 * i] | (b[2 * i + 1] << 8)));
    return out;
}

// Jet's rule for object names: no brackets, "!", ".", "`" or control characters, at most 64
// characters. Names from outside go into SQL only as quoted identifiers, and this keeps them there.
bool validName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64 || name.startsWith(QLatin1Char(' ')))
        return false;
    for (const QChar ch : name)
        if (ch.unicode() < 0x20 || ch == QLatin1Char('[') || ch == QLatin1Char(']') || ch == QLatin1Char('!') || ch == QLatin1Char('.')
            || ch == QLatin1Char('`') || ch == QLatin1Char('"'))
            return false;
    return true;
}

bool knownType(int t)
{
    return t >= 0x01 && t <= 0x0C;
}

}  // namespace

// Always throws. Callers carry on without a return after it and rely on the tested condition being
// false from there on.
void File::damaged(const QString& what) const
{
    throw db::Error(db::code::Corrupt, QStringLiteral("文件“%1”已损坏，不能读取（%2）。").arg(m_path, what));
}

const std::uint8_t* File::page(std::uint32_t number) const
{
    // The file is a whole number of pages and m_bytes holds all of it, so a number below m_pages
    // means that Size bytes can be read from the result. The pointer goes into m_bytes and lasts
    // only while that buffer is unchanged.
    if (number >= m_pages)
        damaged(QStringLiteral("页 %1 在文件之外").arg(number));
    return reinterpret_cast<const std::uint8_t*>(m_bytes.constData()) + qint64(number) * Size;
}

namespace {

// The file opened for reading and its size; throws naming the file when it cannot be.
void openForReading(QFile& f, const QString& path)
{
    if (!f.exists())
        throw db::Error(db::code::CannotOpen, QStringLiteral("找不到文件“%1”。").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(db::code::CannotOpen, QStringLiteral("无法打开文件“%1”。").arg(path));
}

}  // namespace

void File::checkHeaderOf(const QString& path)
{
    QFile f(path);
    openForReading(f, path);
    // A blank File gives checkHeader the path for its messages and is then dropped, so this early
    // look and the constructor apply the same rules. Only one page is read.
    File header;
    header.m_path = path;
    header.checkHeader(f.read(Size), f.size());
}

File::File(const QString& path, const Progress& progress) : m_path(path)
{
    QFile f(path);
    openForReading(f, path);
    const qint64 size = f.size();
    const QByteArray first = f.read(Size);
    // Runs before the buffer is reserved, so a file above MaxFileBytes is refused without claiming
    // memory for it.
    checkHeader(first, size);
    m_bytes.reserve(size);
    m_bytes = first;
    m_bytes += f.readAll();
    // The page count comes from the size asked for earlier. If the file grew or shrank in between,
    // m_pages would no longer fit the bytes held.
    if (m_bytes.size() != size)
        damaged(QStringLiteral("读取不完整"));

    FileTable catalog = readTable(2, QStringLiteral("MSysObjects"));
    // The catalog's own rows are checked before the loop below decodes them. The empty function
    // means that they are neither counted nor reported.
    checkTable(catalog, {});
    int idAt = -1, nameAt = -1, typeAt = -1, flagsAt = -1, propertiesAt = -1;
    // Columns are found by name and type, not by position. One with the right name but another
    // type counts as absent, which lets the code below convert the values without asking for their
    // type.
    for (size_t i = 0; i < catalog.columns.size(); ++i) {
        const FileColumn& c = catalog.columns[i];
        if (c.name.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0 && c.type == Type::Long)
            idAt = int(i);
        else if (c.name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 && c.type == Type::Text)
            nameAt = int(i);
        else if (c.name.compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0 && c.type == Type::Integer)
            typeAt = int(i);
        else if (c.name.compare(QLatin1String("Flags"), Qt::CaseInsensitive) == 0 && c.type == Type::Long)
            flagsAt = int(i);
        else if (c.name.compare(QLatin1String("LvProp"), Qt::CaseInsensitive) == 0 && c.type == Type::Ole)
            propertiesAt = int(i);
    }
    if (idAt < 0 || nameAt < 0 || typeAt < 0 || flagsAt < 0 || propertiesAt < 0)
        damaged(QStringLiteral("目录表缺少字段"));
    QSet<std::uint32_t> seen;
    for (std::uint32_t pg : catalog.dataPages) {
        const int rows = get16(page(pg) + RowCountAt);
        for (int r = 0; r < rows; ++r) {
            const std::uint16_t raw = get16(page(pg) + DataHeader + 2 * r);
            if (raw & 0x8000)
                continue;  // deleted
            const auto v = row(catalog, pg, r);
            // libmdb reads the properties of every object it lists, system tables included.
            const QByteArray properties = v[size_t(propertiesAt)].toByteArray();
            if (!properties.isEmpty()) {
                if (!validProperties(properties))
                    damaged(QStringLiteral("对象“%1”的属性已损坏").arg(v[size_t(nameAt)].toString()));
                m_properties.push_back(properties);
            }
            // The properties above are checked for every object, but only objects with 1 in the
            // low seven bits of the type go on to be read as tables.
            if (v[size_t(typeAt)].isNull() || (v[size_t(typeAt)].toInt() & 0x7F) != 1)
                continue;
            const std::uint32_t flags = std::uint32_t(v[size_t(flagsAt)].toLongLong());
            if (flags & 0x80000002u)
                continue;
            // The low 24 bits of the Id are the number of the definition page: 0x01000025 gives
            // page 0x25, that is 37. A missing Id turns into 0 and is refused with the other pages
            // below 3, among them the header and the catalog's definition.
            const std::uint32_t tdef = std::uint32_t(v[size_t(idAt)].toLongLong()) & 0x00FFFFFF;
            if (tdef < 3 || tdef >= m_pages)
                damaged(QStringLiteral("表的定义页 %1 在文件之外").arg(tdef));
            // Two entries with one definition page would yield the same rows under two names.
            if (seen.contains(tdef))
                damaged(QStringLiteral("两个表共用定义页 %1").arg(tdef));
            seen.insert(tdef);
            const QString name = v[size_t(nameAt)].toString();
            if (!validName(name))
                damaged(QStringLiteral("表名不合规则"));
            // table compares without regard to case, as SQLite does for table names, so "Orders"
            // and "orders" clash here and not later in the working copy.
            if (table(name))
                damaged(QStringLiteral("表名“%1”重复").arg(name));
            m_tables.push_back(readTable(tdef, name));
        }
    }
    // The rows the definitions state, for the progress and for a first look at the bound; the
    // rows themselves are counted as they are checked.
    qint64 stated = 0;
    for (const FileTable& t : m_tables)
        stated += t.rowCount;
    const auto tooMany = [this] {
        throw db::Error(db::code::Failed,
                        QStringLiteral("文件“%1”的数据超过 %2 行，超出导入所能读取的范围，不能读取。").arg(m_path).arg(MaxRows));
    };
    if (stated > MaxRows)
        tooMany();
    qint64 checked = 0;
    for (const FileTable& t : m_tables) {
        const qint64 before = checked;
        // The count passed in starts again for each table, so the rows of earlier tables are
        // added. With 600 rows before it, row 424 of the second table makes 1024 and reports
        // progress.
        checkTable(t, [&](qint64 rows) {
            checked = before + rows;
            if (checked > MaxRows)
                tooMany();
            // The larger of the two serves as total, so the rows done never exceed it when the
            // definitions state too few.
            if (progress && checked % 1024 == 0)
                progress(checked, std::max(stated, checked));
        });
    }
    m_rows = checked;
}

void File::checkHeader(const QByteArray& first, qint64 size)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(first.constData());
    const qint64 have = first.size();
    // The length is tested first: 0x20 bytes cover the signature and the version at 0x14, so a
    // very short file is refused without reading past its end.
    const bool signature = have >= 0x20 && b[0] == 0x00
                           && (std::memcmp(b + 4, "Standard Jet DB", 15) == 0 || std::memcmp(b + 4, "Standard ACE DB", 15) == 0);
    if (!signature)
        throw db::Error(db::code::NotADatabase, QStringLiteral("文件“%1”不是 Access 数据库。").arg(m_path));
    const std::uint32_t version = get32(b + 0x14);
    if (version == 0)
        throw db::Error(db::code::NotADatabase,
                        QStringLiteral("文件“%1”是 Access 97（Jet 3）格式的数据库，不能读取；请先在 Access 中把它转换为 Access 2000 格式。").arg(m_path));
    if (version != 1)
        throw db::Error(db::code::NotADatabase, QStringLiteral("文件“%1”不是 Access 2000–2003（Jet 4）格式的数据库，不能读取。").arg(m_path));
    // Must precede the copy of a full page below. Three pages are the least, since the catalog's
    // definition is page 2.
    if (have < Size || size % Size != 0 || size < 3 * Size)
        damaged(QStringLiteral("长度不是整页"));
    std::uint8_t header[Size];
    std::memcpy(header, b, Size);
    // Unmasks a local copy in place; the bytes that the constructor keeps stay as they are in the
    // file.
    maskHeader(header);
    if (get32(header + 0x3E) != 0)
        throw db::Error(db::code::NotADatabase, QStringLiteral("文件“%1”已加密，不能读取。").arg(m_path));
    double created = 0;
    std::memcpy(&created, header + 0x72, 8);
    std::uint8_t mask[4] = {};
    // The password field is masked with the whole part of the creation date: 38000.5 gives 38000,
    // or 0x9470, and its four bytes repeat ten times over the 40. Without a password the field
    // equals that pattern, so each XOR gives 0. The range test is needed because converting a
    // double that does not fit an int32 is undefined; such a date leaves the mask zero.
    if (std::isfinite(created) && created > -2147483648.0 && created < 2147483648.0)
        put32(mask, std::uint32_t(std::int32_t(created)));
    for (int i = 0; i < 40; ++i)
        if ((header[0x42 + i] ^ mask[i % 4]) != 0)
            throw db::Error(db::code::WrongPassword, QStringLiteral("文件“%1”设有密码，不能读取。").arg(m_path));
    if (size > MaxFileBytes)
        throw db::Error(db::code::Failed,
                        QStringLiteral("文件“%1”大于 %2 MB，超出导入所能读取的范围，不能读取。").arg(m_path).arg(MaxFileBytes >> 20));
    m_pages = std::uint32_t(size / Size);
}

// Joins the pages of a definition into one run of bytes. Later pages lose their 8-byte head, so
// readTable can step across page borders with plain offsets: two pages of 4096 bytes give 4096 +
// 4088 = 8184.
QByteArray File::tdefBytes(std::uint32_t first) const
{
    QByteArray out;
    std::set<std::uint32_t> visited;
    std::uint32_t pg = first;
    while (true) {
        const std::uint8_t* p = page(pg);
        if (p[0] != TableDefinition)
            damaged(QStringLiteral("页 %1 不是表定义页").arg(pg));
        // A page may appear once in the chain, so the loop ends after m_pages steps at the latest.
        if (!visited.insert(pg).second)
            damaged(QStringLiteral("表定义页 %1 的链成环").arg(first));
        if (out.isEmpty())
            out.append(reinterpret_cast<const char*>(p), Size);
        else
            out.append(reinterpret_cast<const char*>(p) + 8, Size - 8);
        const std::uint32_t next = get32(p + 4);
        if (next == 0)
            break;
        pg = next;
    }
    return out;
}

// Walks the definition with one cursor, at, in the order in which it is stored: column entries,
// column names, physical indexes, logical indexes, index names. Each part is tested against the
// length n before it is read. The fixed fields at the front need no test, because tdefBytes
// returns at least one full page.
FileTable File::readTable(std::uint32_t tdefPage, const QString& name) const
{
    const QByteArray def = tdefBytes(tdefPage);
    const auto* b = reinterpret_cast<const std::uint8_t*>(def.constData());
    const qint64 n = def.size();
    FileTable t;
    t.name = name;
    t.tdefPage = tdefPage;
    t.rowCount = get32(b + 16);
    t.nextAutoNumber = get32(b + 20);
    t.system = b[40] == 0x53;
    const int numCols = get16(b + 45);
    const std::uint32_t numRealIdx = get32(b + 51);
    if (numCols < 1 || numCols > 255 || numRealIdx > 1000)
        damaged(QStringLiteral("表“%1”的定义不合理").arg(name));
    qint64 at = TdefColumnsAt + qint64(numRealIdx) * TdefRealIndexSize;
    // One test covers all column entries, so the loop below reads them without further checks.
    if (at + qint64(numCols) * TdefColumnSize > n)
        damaged(QStringLiteral("表“%1”的定义超出其页").arg(name));
    for (int i = 0; i < numCols; ++i) {
        const std::uint8_t* e = b + at;
        FileColumn c;
        if (!knownType(e[0]))
            throw db::Error(db::code::NotADatabase,
                            QStringLiteral("文件“%1”的表“%2”含有不支持的字段类型（%3），不能读取。").arg(m_path, name).arg(e[0]));
        c.type = Type(e[0]);
        c.number = get16(e + 5);
        c.varIndex = get16(e + 7);
        c.fixed = (e[15] & 0x01) != 0;
        c.autoNumber = (e[15] & 0x04) != 0;
        c.fixedOffset = get16(e + 21);
        c.length = get16(e + 23);
        // readRow chooses between the fixed and the variable part by this flag and then takes the
        // size from the type, so the two have to agree.
        if (c.fixed != isFixed(c.type) || c.number > 255)
            damaged(QStringLiteral("表“%1”的字段定义不合理").arg(name));
        t.columns.push_back(c);
        at += TdefColumnSize;
    }
    for (FileColumn& c : t.columns) {
        if (at + 2 > n)
            damaged(QStringLiteral("表“%1”的字段名超出其页").arg(name));
        const int len = get16(b + at);
        at += 2;
        // The length is in bytes and has to be even. It is tested against the end of the
        // definition before the name is copied.
        if (len > 256 || len % 2 != 0 || at + len > n)
            damaged(QStringLiteral("表“%1”的字段名不合理").arg(name));
        c.name = textOf(QByteArray(reinterpret_cast<const char*>(b + at), len));
        if (!validName(c.name))
            damaged(QStringLiteral("表“%1”的字段名不合规则").arg(name));
        at += len;
    }
    // The index definitions: physical, logical, and the logical ones' names.
    const std::uint32_t numIdx = get32(b + 47);
    if (numIdx > 1000)
        damaged(QStringLiteral("表“%1”的索引定义不合理").arg(name));
    // Nothing of the indexes is kept. The pass tests that they stay inside the definition and name
    // existing columns; 0xFFFF is let through as a slot without one.
    for (std::uint32_t i = 0; i < numRealIdx; ++i, at += 52) {
        if (at + 52 > n)
            damaged(QStringLiteral("表“%1”的索引定义超出其页").arg(name));
        for (int j = 0; j < 10; ++j) {
            const int column = get16(b + at + 4 + 3 * j);
            if (column != 0xFFFF && column >= numCols)
                damaged(QStringLiteral("表“%1”的索引指向不存在的字段").arg(name));
        }
    }
    if (at + qint64(numIdx) * 28 > n)
        damaged(QStringLiteral("表“%1”的索引定义超出其页").arg(name));
    // Each logical index has to point at a physical one. With no physical index, any logical index
    // is refused.
    for (std::uint32_t i = 0; i < numIdx; ++i)
        if (get32(b + at + 28 * i + 8) >= numRealIdx)
            damaged(QStringLiteral("表“%1”的索引定义不合理").arg(name));
    at += qint64(numIdx) * 28;
    for (std::uint32_t i = 0; i < numIdx; ++i) {
        if (at + 2 > n || at + 2 + get16(b + at) > n)
            damaged(QStringLiteral("表“%1”的索引名超出其页").arg(name));
        at += 2 + get16(b + at);
    }
    // Has to wait until here, because the names are stored in the order of the entries and were
    // matched to them by position. From now on row returns its values by column number.
    std::sort(t.columns.begin(), t.columns.end(), [](const FileColumn& a, const FileColumn& c) { return a.number < c.number; });
    QSet<QString> seenNames;
    for (const FileColumn& c : t.columns) {
        if (seenNames.contains(c.name.toLower()))
            damaged(QStringLiteral("表“%1”的字段名“%2”重复").arg(name, c.name));
        seenNames.insert(c.name.toLower());
    }
    // Called for its checks alone; the pages it returns are dropped.
    usageMapPages(get32(b + 59));  // the map of pages with free space: libmdb reads it too
    // The data pages: those of the usage map that are data pages of this table.
    for (std::uint32_t pg : usageMapPages(get32(b + 55))) {
        const std::uint8_t* p = page(pg);
        if (p[0] == Data && get32(p + 4) == tdefPage)
            t.dataPages.push_back(pg);
    }
    // Keeps the stated row count, which the constructor sums up, within what the data pages can
    // hold. A table without data pages passes only with a count of 0.
    if (qint64(t.rowCount) > qint64(t.dataPages.size()) * MaxRowsPerPage)
        damaged(QStringLiteral("表“%1”的行数超出文件所能容纳").arg(name));
    return t;
}

std::vector<std::uint32_t> File::usageMapPages(std::uint32_t pointer) const
{
    int start = 0, end = 0;
    std::uint32_t at = 0;
    // A row pointer has the page in its upper 24 bits and the row in the lowest 8: 0x00001203 is
    // row 3 of page 0x12.
    rowBounds(pointer >> 8, int(pointer & 0xFF), &start, &end, false, &at);
    const std::uint8_t* p = page(at);
    const int size = end - start;
    std::vector<std::uint32_t> pages;
    if (size < 1)
        damaged(QStringLiteral("使用图为空"));
    const std::uint8_t* m = p + start;
    if (m[0] == 0) {
        if (size < 5)
            damaged(QStringLiteral("使用图过短"));
        // The inline form holds a first page and then one bit for each page from there on, lowest
        // bit first. With first = 100, a byte 0x05 means pages 100 and 102.
        const std::uint32_t first = get32(m + 1);
        for (int i = 0; i < (size - 5) * 8; ++i)
            if (m[5 + i / 8] & (1u << (i % 8))) {
                // Added in 64 bits, since a first page near the 32-bit limit would otherwise wrap
                // round to a small number and pass the test.
                const std::uint64_t pg = std::uint64_t(first) + std::uint64_t(i);
                if (pg >= m_pages)
                    damaged(QStringLiteral("使用图指向文件之外"));
                pages.push_back(std::uint32_t(pg));
            }
    } else if (m[0] == 1) {
        // The second form lists map pages, where place k covers the pages from k *
        // PagesPerMapPage. A zero entry skips its whole range but still counts as a place, so bit
        // 3 in the map page at k = 1 is page 32,736 + 3 = 32,739.
        for (int k = 0; k < (size - 1) / 4; ++k) {
            const std::uint32_t mapPage = get32(m + 1 + 4 * k);
            if (mapPage == 0)
                continue;
            const std::uint8_t* mp = page(mapPage);
            if (mp[0] != UsageMap)
                damaged(QStringLiteral("页 %1 不是使用图页").arg(mapPage));
            for (std::uint32_t i = 0; i < PagesPerMapPage; ++i)
                if (mp[4 + i / 8] & (1u << (i % 8))) {
                    const std::uint64_t pg = std::uint64_t(k) * PagesPerMapPage + i;
                    if (pg >= m_pages)
                        damaged(QStringLiteral("使用图指向文件之外"));
                    pages.push_back(std::uint32_t(pg));
                }
        }
    } else {
        damaged(QStringLiteral("未知的使用图"));
    }
    return pages;
}

// Finds where a row begins and ends in its page. Rows are stacked from the end of the page
// downwards and the table at the front holds their starts, so a row ends where the one before it
// starts: with entries 4000 and 3900, row 0 is 4000 to 4096 and row 1 is 3900 to 4000. The row
// number must not be negative.
void File::rowBounds(std::uint32_t pg, int row, int* start, int* end, bool followOverflow, std::uint32_t* atPage) const
{
    const std::uint8_t* p = page(pg);
    if (p[0] != Data)
        damaged(QStringLiteral("页 %1 不是数据页").arg(pg));
    const int rows = get16(p + RowCountAt);
    // Bounds the row table itself first, so that the entries read below lie within the page.
    if (rows > (Size - DataHeader) / 2 || row >= rows)
        damaged(QStringLiteral("页 %1 的行 %2 不存在").arg(pg).arg(row));
    const std::uint16_t raw = get16(p + DataHeader + 2 * row);
    const int s = raw & RowOffsetMask;
    const int e = row == 0 ? Size : (get16(p + DataHeader + 2 * (row - 1)) & RowOffsetMask);
    // A row may not reach into the row table, and starts may not rise from one row to the next.
    // Equal starts give an empty row, which callers test for themselves.
    if (s < DataHeader + 2 * rows || s > e || e > Size)
        damaged(QStringLiteral("页 %1 的行 %2 越界").arg(pg).arg(row));
    // A row that has moved leaves a 4-byte pointer to its new place. The inner call does not
    // follow a second one, so the depth is one step, and a target that is itself such a pointer is
    // refused. That last test reads the target's entry only after the inner call has checked its
    // page and number.
    if ((raw & 0x4000) && followOverflow) {
        if (e - s < 4)
            damaged(QStringLiteral("页 %1 的溢出指针不完整").arg(pg));
        const std::uint32_t pointer = get32(p + s);
        rowBounds(pointer >> 8, int(pointer & 0xFF), start, end, false, atPage);
        if (get16(page(pointer >> 8) + DataHeader + 2 * int(pointer & 0xFF)) & 0x4000)
            damaged(QStringLiteral("溢出行的链过长"));
        return;
    }
    *start = s;
    *end = e;
    *atPage = pg;
}

// Returns a long value, whose place the two top bits of the head tell: 0x80000000 behind the
// 12-byte field itself, 0x40000000 in a single row elsewhere, neither in a chain of rows. The
// other 30 bits are the length, so 0x80000005 means five bytes at field + 12. With keep false a
// chain is walked and measured but not gathered, and the result is empty.
QByteArray File::longValue(const std::uint8_t* field, int size, bool keep) const
{
    if (size < 12)
        damaged(QStringLiteral("长值字段过短"));
    const std::uint32_t head = get32(field);
    const std::uint32_t length = head & 0x3FFFFFFF;
    if (head & 0x80000000u) {
        if (qint64(length) > size - 12)
            damaged(QStringLiteral("内嵌长值超出其行"));
        return QByteArray(reinterpret_cast<const char*>(field + 12), length);
    }
    const std::uint32_t pointer = get32(field + 4);
    int s = 0, e = 0;
    std::uint32_t at = 0;
    if (head & 0x40000000u) {
        rowBounds(pointer >> 8, int(pointer & 0xFF), &s, &e, false, &at);
        if (qint64(length) > e - s)
            damaged(QStringLiteral("长值超出其行"));
        return QByteArray(reinterpret_cast<const char*>(page(at) + s), length);
    }
    // No value can be longer than the file, so a false length is refused before the chain is
    // walked.
    if (qint64(length) > qint64(m_pages) * Size)
        damaged(QStringLiteral("长值的长度超出文件"));
    QByteArray out;
    qint64 gathered = 0;
    std::set<std::uint32_t> visited;
    std::uint32_t next = pointer;
    while (next != 0) {
        // Remembers row pointers and not pages, because several links of one chain may lie on the
        // same page.
        if (!visited.insert(next).second)
            damaged(QStringLiteral("长值的链成环"));
        rowBounds(next >> 8, int(next & 0xFF), &s, &e, false, &at);
        if (e - s < 4)
            damaged(QStringLiteral("长值的链节过短"));
        const std::uint8_t* p = page(at);
        // Each link begins with a 4-byte pointer to the next, which does not count towards the
        // length. The test comes before the append, so the result never grows past the stated
        // length.
        if (gathered + (e - s - 4) > qint64(length))
            damaged(QStringLiteral("长值长于其所述长度"));
        if (keep)
            out.append(reinterpret_cast<const char*>(p + s + 4), e - s - 4);
        gathered += e - s - 4;
        next = get32(p + s);
    }
    if (gathered != qint64(length))
        damaged(QStringLiteral("长值短于其所述长度"));
    return out;
}

// Checks every row of the table (every value's place, long values' chains and lengths included,
// without decoding the values)
// and calls `checked` with the rows done so far after each; the number of rows.
qint64 File::checkTable(const FileTable& t, const std::function<void(qint64)>& checked) const
{
    qint64 rows = 0;
    for (std::uint32_t pg : t.dataPages) {
        const int count = get16(page(pg) + RowCountAt);
        for (int r = 0; r < count; ++r) {
            if (get16(page(pg) + DataHeader + 2 * r) & 0x8000)
                continue;
            // Without an output vector the row is checked but not decoded. Deleted rows were
            // skipped above and do not count.
            readRow(t, pg, r, nullptr);
            ++rows;
            if (checked)
                checked(rows);
        }
    }
    return rows;
}

const FileTable* File::table(const QString& name) const
{
    for (const FileTable& t : m_tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

std::vector<QVariant> File::row(const FileTable& t, std::uint32_t pg, int rowNumber) const
{
    // One place for each column, in the order of t.columns. A field without a value keeps the
    // default QVariant, which is null.
    std::vector<QVariant> out(t.columns.size());
    readRow(t, pg, rowNumber, &out);
    return out;
}

// Reads one row, or only checks it when out is null; both ways share the bounds tests. A row holds
// a 2-byte column count, the fixed fields, the variable data, the variable offsets in reverse
// order, their count, and last the mask of present values.
void File::readRow(const FileTable& t, std::uint32_t pg, int rowNumber, std::vector<QVariant>* out) const
{
    int s = 0, e = 0;
    std::uint32_t at = 0;
    rowBounds(pg, rowNumber, &s, &e, true, &at);
    const std::uint8_t* p = page(at) + s;
    const int len = e - s;
    if (len < 3)
        damaged(QStringLiteral("行过短"));
    const int numCols = get16(p);
    const int maskSize = (numCols + 7) / 8;
    if (2 + maskSize > len)
        damaged(QStringLiteral("行的空值掩码越界"));
    const std::uint8_t* mask = p + len - maskSize;
    int varCount = 0;
    bool anyVar = false;
    for (const FileColumn& c : t.columns)
        anyVar = anyVar || !c.fixed;
    // In a row of 30 bytes with 9 columns, 2 of them variable, the mask takes bytes 28 and 29, the
    // count 26 and 27 and the three offsets 20 to 25, so trailer ends at 20.
    int trailer = len - maskSize;  // where the offsets and counts begin
    std::vector<int> offsets;
    if (anyVar) {
        if (trailer - 2 < 2)
            damaged(QStringLiteral("行的变长字段表越界"));
        varCount = get16(p + trailer - 2);
        if (trailer - 2 - 2 * (varCount + 1) < 2)
            damaged(QStringLiteral("行的变长字段表越界"));
        // There is one offset more than there are variable fields; the last one marks the end of
        // the data, so field i runs from offset i to offset i + 1.
        for (int i = 0; i <= varCount; ++i)
            offsets.push_back(get16(p + trailer - 4 - 2 * i));
        trailer -= 2 + 2 * (varCount + 1);
        // With the offsets rising and between 2 and trailer, no field below can have a negative
        // length or leave the row.
        for (int i = 0; i <= varCount; ++i)
            if (offsets[size_t(i)] < 2 || offsets[size_t(i)] > trailer || (i > 0 && offsets[size_t(i)] < offsets[size_t(i) - 1]))
                damaged(QStringLiteral("行的变长字段越界"));
    }
    for (size_t k = 0; k < t.columns.size(); ++k) {
        const FileColumn& c = t.columns[k];
        // A set bit means that the value is present; column 9 is bit 1 of mask byte 1. A column
        // beyond the row's own mask counts as absent.
        const bool bit = c.number / 8 < maskSize && (mask[c.number / 8] & (1u << (c.number % 8)));
        // A Bool has no bytes in the row: its mask bit is the value, with -1 for true as in
        // Access, so it is never null.
        if (c.type == Type::Bool) {
            if (out)
                (*out)[k] = bit ? -1 : 0;
            continue;
        }
        if (!bit)
            continue;
        if (c.fixed) {
            const int size = fixedSize(c.type);
            // Fixed fields must end before the first variable one, or before the trailer when the
            // row has none.
            if (2 + c.fixedOffset + size > (anyVar && varCount > 0 ? offsets[0] : trailer))
                damaged(QStringLiteral("行的定长字段越界"));
            if (!out)
                continue;
            const std::uint8_t* f = p + 2 + c.fixedOffset;
            switch (c.type) {
            case Type::Byte:
                (*out)[k] = int(f[0]);
                break;
            case Type::Integer:
                (*out)[k] = int(std::int16_t(get16(f)));
                break;
            case Type::Long:
                (*out)[k] = qlonglong(std::int32_t(get32(f)));
                break;
            case Type::Currency: {
                // Currency is a 64-bit count of ten-thousandths: 12345 stands for 1.2345.
                const std::int64_t v = std::int64_t(std::uint64_t(get32(f)) | (std::uint64_t(get32(f + 4)) << 32));
                (*out)[k] = double(v) / 10000.0;
                break;
            }
            case Type::Single: {
                float v;
                std::memcpy(&v, f, 4);
                (*out)[k] = double(v);
                break;
            }
            case Type::Double:
            case Type::DateTime: {
                double v;
                std::memcpy(&v, f, 8);
                (*out)[k] = v;
                break;
            }
            default:
                break;
            }
            continue;
        }
        if (c.varIndex >= varCount)
            continue;  // a column added after the row was written
        const int from = offsets[size_t(c.varIndex)], to = offsets[size_t(c.varIndex) + 1];
        if (!out) {
            // Only long values lead out of the row and need their chain and length checked. The
            // bounds of other variable fields were settled with the offsets.
            if (isLongValue(c.type))
                longValue(p + from, to - from, false);
            continue;
        }
        QByteArray bytes(reinterpret_cast<const char*>(p + from), to - from);
        if (isLongValue(c.type))
            bytes = longValue(p + from, to - from, true);
        // A text that is present but empty becomes a QString that is empty and not null, which
        // keeps it apart from a field without a value.
        if (c.type == Type::Text || c.type == Type::Memo) {
            (*out)[k] = bytes.isEmpty() ? QString(QLatin1String("")) : textOf(bytes);
        } else {
            (*out)[k] = bytes;
        }
    }
}

}  // namespace jet

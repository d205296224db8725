/*
 * Decodes the older editions' files from raw bytes into plain structures. Each reader checks the
 * length first, then the counts, then the single fields, because the field access that follows
 * relies on offsets lying inside the buffer. On the first field it cannot accept, a reader fills
 * `refusal` and returns nothing, so a caller never gets a half-read file. The two project name
 * functions are laxer and answer with an empty text instead.
 */
#include "imports/oldedition/OldEditionRecords.h"

#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "imports/FixedRecords.h"

#include <QFile>

namespace imports::oldedition {

using records::doubleAt;
using records::int16At;
using records::int32At;
using records::textAt;

namespace {

// Where the fields of a GCL1 record lie in each edition.
struct GclLayout {
    // Offsets count bytes from the start of a record, and the header record shares the code and
    // count offsets with the item records.
    int recordSize;
    int codeOffset;  // header: the region code
    int nameOffset;
    int unitOffset;
    int priceOffset;
    int countOffset;  // header: the count; item: the quantity
    int classCodeOffset;  // 2000: int16 class code; 2003: int16 row type
    int classTextOffset;  // 2003: the class code text; -1 in 2000
};

constexpr int kCodeLength = 14, kNameLength = 30, kUnitLength = 10, kClassTextLength = 4;

// Every edition other than 2000 gets the 2003 layout, so callers must pass one of these two.
const GclLayout& layoutOf(Edition edition)
{
    static const GclLayout l2000{kGcl2000RecordSize, 6, 28, 58, 76, 108, 116, -1};
    static const GclLayout l2003{kGcl2003RecordSize, 8, 30, 60, 78, 118, 126, 139};
    return edition == Edition::MVPX2000 ? l2000 : l2003;
}

bool isSupplementary(const QString& code)
{
    return code.trimmed().startsWith(QStringLiteral("补"));
}

}  // namespace

int gclRecordSize(Edition edition)
{
    return layoutOf(edition).recordSize;
}

std::optional<GclFile> readGcl(QByteArrayView bytes, Edition edition, const QString& name, QString& refusal)
{
    const GclLayout& l = layoutOf(edition);
    // The header must be whole before anything is read from it; this also makes the record count
    // below at least 0.
    if (bytes.size() < l.recordSize) {
        refusal = QStringLiteral("工程量文件不完整，短于一条记录：%1").arg(name);
        return std::nullopt;
    }
    const char* head = bytes.data();
    GclFile file;
    file.unitFlag = int32At(head, 0);
    // The count is stored as a double, so a value that does not convert to a 16-bit whole number
    // is refused here and not cut down silently.
    const std::optional<qint16> count = checked::roundedInteger<qint16>(doubleAt(head, l.countOffset));
    if (!count || *count < 0) {
        refusal = QStringLiteral("工程量文件的记录数无法识别：%1").arg(name);
        return std::nullopt;
    }
    // The header takes one record off, and a partial record at the end is not counted: 400 bytes
    // of the 2000 edition are 400 / 133 = 3 records, hence room for 2 items.
    const qsizetype records = bytes.size() / l.recordSize - 1;
    if (*count > records) {
        refusal = QStringLiteral("工程量文件已损坏：记录数%1超出了文件中的%2条记录：%3").arg(*count).arg(records).arg(name);
        return std::nullopt;
    }
    // An empty file is accepted before its region code is looked at, so an unreadable code cannot
    // refuse it and regionCode stays empty.
    if (*count == 0)
        return file;
    const std::optional<QString> region = textAt(head, l.codeOffset, kCodeLength);
    if (!region) {
        refusal = QStringLiteral("工程量文件的地区代码无法识别：%1").arg(name);
        return std::nullopt;
    }
    file.regionCode = *region;
    file.items.reserve(size_t(*count));
    const auto bad = [&](int k, const char* what) {
        // The texts go in with one arg call, so a "%1" inside a file name is not taken for a
        // placeholder.
        refusal = QStringLiteral("工程量文件第%1条记录的%2无法识别：%3").arg(k).arg(QString::fromUtf8(what), name);
    };
    for (int k = 1; k <= *count; ++k) {
        // Record 0 is the header, so item k starts at k times the record size; for the 2003
        // edition item 2 starts at byte 334. The count check above keeps this inside the buffer.
        const char* r = bytes.data() + qsizetype(k) * l.recordSize;
        GclItem item;
        item.rowKind = int32At(r, 0);
        if (item.rowKind == -1 || item.rowKind == -2) {
            const std::optional<QString> text = textAt(r, l.nameOffset, kNameLength);
            if (!text) {
                bad(k, "名称");
                return std::nullopt;
            }
            item.name = *text;
            file.items.push_back(std::move(item));
            continue;
        }
        const qint16 classCode = int16At(r, l.classCodeOffset);
        item.leftOut = edition == Edition::MVPX2000 ? isLeftOut2000(classCode) : isLeftOut2003(classCode);
        if (item.leftOut) {
            // The row is kept as an empty item so that items[k - 1] still belongs to record k,
            // which the staging rows and their reported numbers depend on.
            file.items.push_back(std::move(item));
            continue;
        }
        item.classCode = classCode;
        const std::optional<QString> code = textAt(r, l.codeOffset, kCodeLength);
        const std::optional<QString> itemName = textAt(r, l.nameOffset, kNameLength);
        const std::optional<QString> unit = textAt(r, l.unitOffset, kUnitLength);
        if (!code || !itemName || !unit) {
            bad(k, "文字");
            return std::nullopt;
        }
        item.code = code->trimmed();
        item.name = *itemName;
        item.unit = *unit;
        item.quantity = doubleAt(r, l.countOffset);
        // Checked before use because any eight bytes can be read as a double, including values
        // that are no number at all.
        if (!checked::isAmountInRange(item.quantity)) {
            bad(k, "工程量");
            return std::nullopt;
        }
        // Other items keep a unit price of 0, and whatever their price bytes hold cannot refuse
        // the file.
        if (isSupplementary(item.code)) {
            item.unitPrice = doubleAt(r, l.priceOffset);
            if (!checked::isAmountInRange(item.unitPrice)) {
                bad(k, "单价");
                return std::nullopt;
            }
        }
        // A negative offset means that the layout has no such field; the 2000 edition tells the
        // class by classCode alone.
        if (l.classTextOffset >= 0) {
            const std::optional<QString> classText = textAt(r, l.classTextOffset, kClassTextLength);
            if (!classText) {
                bad(k, "定额分类");
                return std::nullopt;
            }
            item.classText = *classText;
        }
        file.items.push_back(std::move(item));
    }
    return file;
}

std::optional<DwRecord> readDw(QByteArrayView bytes, const QString& name, QString& refusal)
{
    // Needed for the reads below: the norm class takes 6 bytes at 442 and so ends exactly at byte
    // 448. Bytes after the first record are ignored.
    if (bytes.size() < kDwRecordSize) {
        refusal = QStringLiteral("单位工程文件不完整，短于一条记录：%1").arg(name);
        return std::nullopt;
    }
    const std::optional<QString> region = textAt(bytes.data(), 60, 4);
    const std::optional<QString> normClass = textAt(bytes.data(), 442, 6);
    if (!region || !normClass) {
        refusal = QStringLiteral("单位工程文件的文字无法识别：%1").arg(name);
        return std::nullopt;
    }
    return DwRecord{*region, *normClass};
}

namespace {

// The lines of a text: CR LF or a lone CR ends a line; a last line without its end counts too.
std::vector<QString> linesOf(const QString& text)
{
    // "a" CR LF "b" CR gives "a" and "b", with no empty line after the last end. Two CRs in a row
    // do give an empty line, which keeps line numbers true, and an empty text gives no lines at
    // all.
    std::vector<QString> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'\r')
            continue;
        lines.push_back(text.mid(start, i - start));
        if (i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.mid(start));
    return lines;
}

std::optional<int> countOf(const QStringList& fields, int index)
{
    // A header with too few fields is read as if the field were empty.
    const QString field = index < fields.size() ? fields.at(index) : QString();
    return checked::roundedInteger<int>(modFuction::LeadingNumber(field));
}

}  // namespace

std::optional<SheetText> readEditA(QByteArrayView bytes, const QString& name, QString& refusal)
{
    const std::optional<QString> text = records::decodeGbk(bytes);
    if (!text) {
        refusal = QStringLiteral("分部分项文件的文字无法识别：%1").arg(name);
        return std::nullopt;
    }
    const std::vector<QString> lines = linesOf(*text);
    if (lines.empty()) {
        refusal = QStringLiteral("分部分项文件是空的：%1").arg(name);
        return std::nullopt;
    }
    const QStringList header = lines.front().split(u'/');
    const std::optional<int> rows = countOf(header, 0);
    const std::optional<int> cols = countOf(header, 1);
    // The column count is bounded here because with 0 rows no line is ever compared with it, and
    // stageSheet sizes its grid by it.
    if (!rows || !cols || *rows < 0 || *cols < 0 || *cols > bytes.size() + 1) {
        refusal = QStringLiteral("分部分项文件的行数或列数无法识别：%1").arg(name);
        return std::nullopt;
    }
    // The sum is made in qsizetype so that the largest possible row count cannot overflow it.
    // Lines beyond the announced rows are ignored.
    if (qsizetype(lines.size()) < qsizetype(*rows) + 1) {
        refusal = QStringLiteral("分部分项文件已损坏：应有%1行，只有%2行：%3").arg(*rows).arg(lines.size() - 1).arg(name);
        return std::nullopt;
    }
    SheetText sheet;
    sheet.rows = *rows;
    sheet.cols = *cols;
    sheet.unitFlag = modFuction::LeadingNumber(header.size() > 4 ? header.at(4) : QString());
    sheet.lines.reserve(size_t(*rows));
    for (int k = 0; k < *rows; ++k) {
        QStringList fields = lines[size_t(k) + 1].split(u'/');
        // One field fewer than the columns is enough, since grid column 0 has no field: 28 columns
        // need 27 fields.
        if (fields.size() < qsizetype(*cols) - 1) {
            refusal = QStringLiteral("分部分项文件已损坏：第%1行只有%2项，应有%3项：%4")
                          .arg(k + 2).arg(fields.size()).arg(*cols - 1).arg(name);
            return std::nullopt;
        }
        sheet.lines.push_back(std::move(fields));
    }
    return sheet;
}

namespace {

QString projectName(const QString& path, int recordSize, int offset, int length)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray record = f.read(recordSize);
    // A shorter read would leave the name's bytes outside the buffer.
    if (record.size() < recordSize)
        return QString();
    return textAt(record.constData(), offset, length).value_or(QString());
}

}  // namespace

QString libProjectName(const QString& path)
{
    return projectName(path, kLibRecordSize, 0, 40);
}

QString xmProjectName(const QString& path)
{
    return projectName(path, kXmRecordSize, 30, 30);
}

}  // namespace imports::oldedition

#pragma once
#include "common/TestFiles.h"

#include "imports/oldedition/OldEditionRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QtEndian>
#include <cstring>
#include <vector>

// The older editions' files built byte by byte, as those editions wrote them: GCL1 records of the
// 2000 (133 bytes) and 2003 (167 bytes) editions, the 448-byte .dw record and the EditA text of
// the 2004 edition, the .lib and .XM project records, and whole install folders of them.
namespace otest {

using imports::oldedition::Edition;

inline QByteArray gbk(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

inline void putDouble(QByteArray& bytes, qsizetype at, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, bytes.data() + at);
}
inline void putInt32(QByteArray& bytes, qsizetype at, qint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}
inline void putInt16(QByteArray& bytes, qsizetype at, qint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}
// A text field: GBK bytes padded with `pad` (blank or NUL) to its width.
inline void putText(QByteArray& bytes, qsizetype at, int width, const QString& text, char pad = ' ')
{
    QByteArray field = gbk(text).left(width);
    field.append(QByteArray(width - field.size(), pad));
    bytes.replace(at, width, field);
}

// One GCL1 item: row kind (-1 title, -2 subtotal, else an item), code, name, unit, quantity, unit
// price, and the class code: the 2000 edition's number, or the 2003 edition's text and row type.
struct Item {
    qint32 kind = 0;
    QString code, name, unit;
    double quantity = 0, price = 0;
    qint16 classCode = 0;
    QString classText;
    qint16 rowType = 1;
};

inline Item title(const char* name)
{
    Item i;
    i.kind = -1;
    i.name = QString::fromUtf8(name);
    return i;
}
inline Item subtotal()
{
    Item i;
    i.kind = -2;
    i.name = QStringLiteral("小计");
    return i;
}
inline Item item(const char* code, const char* name, double quantity, qint16 classCode = 31, const char* classText = "HJ01")
{
    Item i;
    i.code = QString::fromUtf8(code);
    i.name = QString::fromUtf8(name);
    i.unit = QStringLiteral("10m3");
    i.quantity = quantity;
    i.classCode = classCode;
    i.classText = QString::fromUtf8(classText);
    return i;
}
inline Item supplementary(const char* code, const char* name, double quantity, double price)
{
    Item i = item(code, name, quantity);
    i.unit = QStringLiteral("项");
    i.price = price;
    return i;
}

// GCL1: the header (unit flag, region code, count) and the items; `count` may differ from them.
inline QByteArray gclBytes(Edition edition, qint32 unitFlag, const QString& region, double count, const std::vector<Item>& items)
{
    const bool e2000 = edition == Edition::MVPX2000;
    const int size = e2000 ? imports::oldedition::kGcl2000RecordSize : imports::oldedition::kGcl2003RecordSize;
    const int code = e2000 ? 6 : 8, name = e2000 ? 28 : 30, unit = e2000 ? 58 : 60, price = e2000 ? 76 : 78;
    const int quantity = e2000 ? 108 : 118, classCode = e2000 ? 116 : 126;
    QByteArray bytes(qsizetype(size) * qsizetype(items.size() + 1), '\0');
    // The fields nobody reads hold something, as real files do.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(0x20 + i % 7);
    putInt32(bytes, 0, unitFlag);
    putText(bytes, code, 14, region);
    putDouble(bytes, quantity, count);
    for (size_t k = 0; k < items.size(); ++k) {
        const qsizetype at = qsizetype(size) * qsizetype(k + 1);
        const Item& it = items[k];
        putInt32(bytes, at, it.kind);
        putText(bytes, at + code, 14, it.code);
        putText(bytes, at + name, 30, it.name, k % 2 ? '\0' : ' ');
        putText(bytes, at + unit, 10, it.unit);
        putDouble(bytes, at + price, it.price);
        putDouble(bytes, at + quantity, it.quantity);
        if (e2000) {
            putInt16(bytes, at + classCode, it.classCode);
        } else {
            putInt16(bytes, at + classCode, it.rowType);
            putText(bytes, at + 139, 4, it.classText);
        }
    }
    return bytes;
}

// The .dw record of a 2004 unit work: its region code at 60 and its norm class at 442.
inline QByteArray dwBytes(const QString& region, const QString& normClass)
{
    QByteArray bytes(imports::oldedition::kDwRecordSize, ' ');
    putText(bytes, 0, 30, QStringLiteral("办公楼"));
    putText(bytes, 60, 4, region);
    putText(bytes, 442, 6, normClass);
    return bytes;
}

// A row of the 2004 sheet, as its line's fields 1 (level), 2 (code), 3 (name), 4 (unit),
// 5 (quantity), 22 (row type), 24 (check flag) and 26 (norm class); 28 fields in all.
struct SheetRow {
    QString level, code, name, unit, quantity, rowType, check, normClass;
};
inline QString sheetLine(const SheetRow& r)
{
    QStringList fields(28);
    fields[0] = QStringLiteral("x");
    fields[1] = r.level;
    fields[2] = r.code;
    fields[3] = r.name;
    fields[4] = r.unit;
    fields[5] = r.quantity;
    fields[22] = r.rowType;
    fields[24] = r.check;
    fields[26] = r.normClass;
    return fields.join(u'/');
}
// EditA: the header "R/C/-/-/unitFlag", sheet row 0 (never converted) and the rows, CR LF ended.
inline QByteArray editABytes(const std::vector<SheetRow>& rows, const QString& unitFlag = QStringLiteral("0"), int cols = 29)
{
    QStringList lines;
    lines << QStringLiteral("%1/%2/0/0/%3").arg(rows.size() + 1).arg(cols).arg(unitFlag);
    lines << sheetLine({QStringLiteral("级别"), QStringLiteral("编码"), QStringLiteral("名称"), {}, {}, {}, {}, {}});
    for (const SheetRow& r : rows)
        lines << sheetLine(r);
    return gbk(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// The first record of a project file: .lib (228 bytes, the name at 0 in 40) or .XM (280 bytes,
// the name at 30 in 30).
inline QByteArray libBytes(const QString& name, char pad = ' ')
{
    QByteArray bytes(imports::oldedition::kLibRecordSize, '\0');
    putText(bytes, 0, 40, name, pad);
    return bytes;
}
inline QByteArray xmBytes(const QString& name, char pad = ' ')
{
    QByteArray bytes(imports::oldedition::kXmRecordSize, '\0');
    putText(bytes, 0, 30, QStringLiteral("编号"));
    putText(bytes, 30, 30, name, pad);
    return bytes;
}

// A 2003 install folder: the project J1 "教学楼" of class 建筑工程 with its GCL1.
inline QString write2003Project(const QString& install, const QString& code, const QString& name, const QByteArray& gcl)
{
    const QString data = install + QStringLiteral("/workdata");
    testfiles::writeFile(data + QStringLiteral("/J") + code + QStringLiteral(".lib"), libBytes(name));
    testfiles::writeFile(data + QStringLiteral("/J") + code + QStringLiteral("/GCL1"), gcl);
    return data + QStringLiteral("/J") + code;
}

// A 2004 install folder: project `code` named `name`, one single works with one unit work.
inline QString write2004UnitWork(const QString& install, const QString& code, const QString& name, const QString& singleWorks,
                                 const QString& unitWork, const QByteArray& dw, const QByteArray& editA)
{
    const QString project = install + QStringLiteral("/Workdata/") + code;
    testfiles::writeFile(install + QStringLiteral("/Workdata/") + code + QStringLiteral(".XM"), xmBytes(name));
    testfiles::writeFile(project + QLatin1Char('/') + singleWorks + QStringLiteral(".DX"), QByteArray(238, ' '));
    testfiles::writeFile(project + QLatin1Char('/') + singleWorks + QLatin1Char('/') + unitWork + QStringLiteral(".DW"), dw);
    testfiles::writeFile(project + QLatin1Char('/') + singleWorks + QLatin1Char('/') + unitWork + QStringLiteral("/EditA"), editA);
    return project + QLatin1Char('/') + singleWorks + QLatin1Char('/') + unitWork;
}

}  // namespace otest

#pragma once
#include "imports/RebarSummary.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QtEndian>
#include <cstring>
#include <vector>

// Rebar summary files (.HZ) built byte by byte: record 1 the count, then a record per norm.
namespace rtest {

struct Record {
    QString name, code;
    double quantity = 0;
};

inline void putDouble(QByteArray& bytes, qsizetype at, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, bytes.data() + at);
}

inline void putText(QByteArray& bytes, qsizetype at, int length, const QByteArray& text, char pad = ' ')
{
    for (int i = 0; i < length; ++i)
        bytes[at + i] = i < text.size() ? text[i] : pad;
}

inline QByteArray gbk(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// A .HZ file: record 1 the count, then a record per norm; `count` may differ from the records.
inline QByteArray hzBytes(double count, const std::vector<Record>& records)
{
    QByteArray bytes(imports::rebar::kRecordSize * qsizetype(records.size() + 1), '\0');
    putDouble(bytes, 70, count);
    for (size_t k = 0; k < records.size(); ++k) {
        const qsizetype at = imports::rebar::kRecordSize * qsizetype(k + 1);
        putText(bytes, at, 40, gbk(records[k].name), k % 2 ? '\0' : ' ');
        putText(bytes, at + 40, 20, "unused");
        putDouble(bytes, at + 62, records[k].quantity);
        putDouble(bytes, at + 70, 12345);  // not read on a norm record
        putText(bytes, at + 90, 40, gbk(records[k].code));
    }
    return bytes;
}

}  // namespace rtest

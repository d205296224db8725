#pragma once
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>

#include "platform/db/jet/JetPage.h"

// Running Debian's mdbtools on a file and reading what they print.
namespace jettest {

// The tool's standard output (its errors are left out).
inline QString run(const QStringList& args)
{
    QProcess p;
    p.start(args.first(), args.mid(1));
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// CSV as mdb-export writes it: fields quoted with doubled quotes, line breaks inside quotes.
inline QList<QStringList> parseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += QStringLiteral("\"\"");
                ++i;
            } else {
                if (ch == QLatin1Char('"'))
                    quoted = false;
                field += ch;
            }
            continue;
        }
        if (ch == QLatin1Char('"')) {
            quoted = true;
            field += QLatin1Char('"');
            any = true;
        } else if (ch == QLatin1Char(',')) {
            row << field;
            field.clear();
            any = true;
        } else if (ch == QLatin1Char('\n')) {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            any = false;
        } else {
            field += ch;
            any = true;
        }
    }
    if (any)
        rows << (row << field);
    return rows;
}

// The rows of a table as mdb-export writes them, a cell as written (texts keep their quotes,
// doubled quotes inside); NULL is "NULL", dates "yyyy-mm-dd hh:mm:ss". The header's names come
// without quotes.
inline QList<QStringList> exportTable(const QString& path, const QString& table)
{
    auto rows = parseCsv(run({QStringLiteral("mdb-export"), QStringLiteral("-0"), QStringLiteral("NULL"), QStringLiteral("-T"),
                              QStringLiteral("%Y-%m-%d %H:%M:%S"), path, table}));
    if (!rows.isEmpty())
        for (QString& name : rows.first())
            if (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
                name = name.mid(1, name.size() - 2);
    return rows;
}

// The kind of a table's usage map as the file stores it: 0 inline, 1 by reference; -1 when the
// table or its map cannot be found.
inline int usageMapKind(const QString& path, const QString& table)
{
    const auto catalog = exportTable(path, QStringLiteral("MSysObjects"));
    if (catalog.isEmpty())
        return -1;
    const qsizetype idAt = catalog.first().indexOf(QStringLiteral("Id")), nameAt = catalog.first().indexOf(QStringLiteral("Name"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    auto u8 = [&bytes](qint64 at) { return reinterpret_cast<const std::uint8_t*>(bytes.constData()) + at; };
    for (const QStringList& row : catalog) {
        if (row.value(nameAt) != QLatin1Char('"') + table + QLatin1Char('"'))
            continue;
        const qint64 tdef = row.value(idAt).toLongLong();
        const std::uint32_t pointer = jet::page::get32(u8(tdef * 4096 + 55));
        const qint64 page = pointer >> 8, number = pointer & 0xFF;
        const std::uint16_t offset = jet::page::get16(u8(page * 4096 + 14 + 2 * number)) & 0x1FFF;
        return *u8(page * 4096 + offset);
    }
    return -1;
}

}  // namespace jettest

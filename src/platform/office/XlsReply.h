#pragma once
#include <QByteArray>
#include <QString>

#include "platform/office/XlsReader.h"

// What the workbook reader (the helper program mofan-xls-reader) hands back to the program: the
// sheet count and, when a sheet was asked for, its name, size and non-empty cells as plain texts;
// or the reason the workbook cannot be read. The program trusts none of it: a reply that is not
// whole and within a worksheet's bounds is refused as a damaged workbook.
namespace office::xlsreply {

// The most rows and columns a worksheet of an .xls workbook has (BIFF8), and the most sheets.
inline constexpr int kRows = 65536;
inline constexpr int kCols = 256;
inline constexpr int kSheets = 65535;

QByteArray encodeRefusal(const QString& reason);
// sheet null: the count alone.
QByteArray encodeSheet(int sheetCount, const XlsReadSheet* sheet);

struct Reply {
    bool refused = false;
    QString reason;       // when refused
    int sheetCount = 0;
    XlsReadSheet sheet;   // when a sheet was asked for
};

// False when bytes are not a whole reply within bounds. withSheet: a sheet was asked for.
bool decode(const QByteArray& bytes, bool withSheet, Reply& reply);

}  // namespace office::xlsreply

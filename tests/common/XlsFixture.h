#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// Excel 97-2003 workbooks (.xls) for tests, built byte by byte: an OLE compound file holding one
// "Workbook" stream in BIFF8 with a shared string table, text cells (LABELSST) and number cells
// (NUMBER). Enough for a reader to be tried on readable values without any writer installed.
namespace testfiles {

struct XlsCell {
    int row = 0;
    int col = 0;
    QVariant value;  // a QString becomes a text cell; a number (int, double) a number cell
};

struct XlsSheet {
    QString name;
    QList<XlsCell> cells;
};

// Options that make the workbook unusual: a FILEPASS record (as a password-protected workbook has).
struct XlsOptions {
    bool passwordProtected = false;
};

QByteArray xlsWorkbook(const QList<XlsSheet>& sheets, const XlsOptions& options = {});

// A sheet from rows of texts: row r, column c holds rows[r][c] (empty strings are left out).
XlsSheet xlsSheetOfRows(const QString& name, const QList<QStringList>& rows);

}  // namespace testfiles

#pragma once
#include <QHash>
#include <QPoint>
#include <QString>
#include <QVector>

// Reading a worksheet of an .xlsx workbook back: the texts of its cells (numbers as the workbook
// stores them), its merged blocks and its column widths. Enough to check what was written and to
// import plain sheets; formulas are read as their stored results.
namespace office {

struct XlsxReadSheet {
    QString name;
    QHash<QPoint, QString> cells;  // (column, row), both from 0
    struct Merge {
        int row1, col1, row2, col2;
    };
    QVector<Merge> merges;
    QHash<int, double> widths;     // column -> width in characters, as written
    QHash<int, bool> hidden;       // column -> hidden
    QHash<QPoint, bool> bold;      // cells whose format is bold
    QHash<QPoint, QString> numberFormat;  // cells with a number format of their own ("@", "0.00")
    QHash<QPoint, bool> wrap;      // cells whose format wraps
    QHash<QPoint, bool> isNumber;  // cells stored as numbers
    // The print set-up as written.
    QString printTitles;   // the defined print titles, "'Name'!$1:$2"; empty none
    QString header, footer;
    double marginLeft = -1, marginRight = -1, marginTop = -1, marginBottom = -1;
    double marginHeader = -1, marginFooter = -1;
    int paper = 0;
    QString orientation;
    // Printed scaled onto at most this many pages across and down (0: any number); both 0 when
    // the sheet is not fitted.
    bool fitToPage = false;
    int fitPagesWide = 0, fitPagesTall = 0;
    QVector<int> rowBreaks;  // rows (from 0) that start a new printed page
    QHash<int, double> rowHeights;  // row -> height in points, where one is written
    bool centerHorizontally = false, centerVertically = false, printGridlines = false;
    bool active = false;  // the workbook opens on this sheet
    // A column's width back in the character unit it was set in, to the pixel the format keeps
    // (the stored width adds the cell padding and is rounded to whole pixels); -1 when not set.
    double characterWidth(int col) const;
    QString text(int row, int col) const { return cells.value(QPoint(col, row)); }
    int rowCount() const;
};

// The sheet at index (0 the first) of the workbook. False, with the reason, when the file is not a
// workbook or lacks the sheet.
// The number of sheets of the workbook; -1 when the file is not a workbook.
int xlsxSheetCount(const QString& path);

bool readXlsxSheet(const QString& path, int index, XlsxReadSheet& sheet, QString* error = nullptr);

}  // namespace office

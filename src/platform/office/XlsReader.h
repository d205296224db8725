#pragma once
#include <QHash>
#include <QPoint>
#include <QString>

namespace grid {
class GridModel;
}

// Reading worksheets of an Excel 97-2003 workbook (.xls, BIFF), through the reader program
// mofan-xls-reader run as a short-lived process of its own: a damaged or crafted workbook that
// upsets the reading library ends that process, and is refused here as damaged. Values only: texts as stored,
// numbers in their shortest exact form ("101", "4000.5"), dates and times as "YYYY-MM-DD" and
// "HH:MM:SS". Formats, formulas (their results are read when the workbook stores them),
// charts and macros are ignored. A file that is not such a workbook, is damaged or is protected
// by a password is refused with a reason the user can read, and nothing is read.
namespace office {

struct XlsReadSheet {
    QString name;
    int rows = 0;  // the sheet's used size: rows and columns from 0 up to the last used one
    int cols = 0;
    QHash<QPoint, QString> cells;  // (column, row), both from 0; empty cells are left out
    QString text(int row, int col) const { return cells.value(QPoint(col, row)); }
};

// The number of worksheets; -1 (with the reason) when the file cannot be read as a workbook.
int xlsSheetCount(const QString& path, QString* error = nullptr);

// The worksheet at index (0 the first). False, with the reason, when the file is not a readable
// workbook or has no such sheet.
bool readXlsSheet(const QString& path, int index, XlsReadSheet& sheet, QString* error = nullptr);

// The reader program: a path of one's own (a test's), or empty for the program's own
// mofan-xls-reader beside the running program (else the build folder's); and how long it may take.
void setXlsReaderProgram(const QString& program, int timeoutMs = 60000);

// The grid's own load of a workbook: the first worksheet's cells into the grid's cells at the
// same row and column, the grid sized to the sheet (at least one row and one column), no fixed
// rows or columns. On a failure the grid is left as it was.
bool loadXlsIntoGrid(const QString& path, grid::GridModel& grid, QString* error = nullptr);

}  // namespace office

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
    QString text(int row, int col) const { return cells.value(QPoint(col, row)); }
    int rowCount() const;
};

// The sheet at index (0 the first) of the workbook. False, with the reason, when the file is not a
// workbook or lacks the sheet.
bool readXlsxSheet(const QString& path, int index, XlsxReadSheet& sheet, QString* error = nullptr);

}  // namespace office

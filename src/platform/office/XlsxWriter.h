#pragma once
#include <QColor>
#include <QString>
#include <QVector>

namespace grid {
class GridModel;
}

// Spreadsheet output: a grid's cells written as one worksheet of an .xlsx workbook, with its
// column widths and hidden columns, merged blocks, fonts (name, size, bold, italic, underline,
// colour), fill colours, borders, alignments and number formats. The workbook is written to a
// temporary file beside the target and renamed over it, so a failed write leaves the old file.
namespace office {

// One merged block, in sheet coordinates (row and column 0 the top left cell of the sheet).
struct XlsxMerge {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
};

// The look of one cell. Equal looks share one format in the workbook.
struct XlsxStyle {
    QString fontName;     // empty: the workbook's default font
    double fontSize = 0;  // points; 0: the default
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color;         // text; invalid: automatic
    QColor fill;          // background; invalid: none
    enum class Align { General, Left, Center, Right } align = Align::General;
    bool border = false;  // thin lines on all four sides
    QString numberFormat; // Excel's format code ("0.00"); empty: general
    bool operator==(const XlsxStyle&) const = default;
};

struct XlsxCell {
    QString text;
    bool isNumber = false;  // written as a number (value), else as the text
    double value = 0;
    int style = 0;          // index into XlsxSheet::styles; 0 the plain style
};

// One worksheet. Cells are rows x cols; an empty text writes nothing (unless the cell has a
// style of its own, which is then kept on a blank cell).
struct XlsxSheet {
    QString name = QStringLiteral("Sheet1");
    int rows = 0;
    int cols = 0;
    QVector<XlsxCell> cells;          // row-major
    QVector<double> widths;           // per column in characters; < 0 default, 0 hidden
    QVector<XlsxMerge> merges;
    QVector<XlsxStyle> styles{XlsxStyle()};
    // Page set-up: landscape paper, and the page header in the workbook's header codes
    // ("&L" left part, "&R" right part, "&P" page number, "&N" page count; "&&" a literal "&").
    bool landscape = false;
    QString header;

    void resize(int rowCount, int colCount);
    XlsxCell& cell(int row, int col) { return cells[row * cols + col]; }
    const XlsxCell& cell(int row, int col) const { return cells[row * cols + col]; }
    // The index of a style, added when new.
    int styleIndex(const XlsxStyle& style);
};

// How a grid becomes a worksheet.
struct GridSheetOptions {
    QString sheetName = QStringLiteral("Sheet1");
    bool skipHiddenColumns = false;  // leave hidden (zero-width) columns out, else write them hidden
    bool border = true;              // thin lines around every written cell
    // Texts that read wholly as a decimal number are written as numbers, with the number of
    // decimals they show as their format ("0.00" for "12.50"); otherwise every cell is text.
    bool numbersAsNumbers = true;
    bool alignment = true;           // the grid's alignments; false: the workbook's general alignment
};

// A grid's cells (fixed rows and columns included, all rows), its widths (twips turned into
// character widths), hidden columns, merges of equal neighbours where the grid merges, fonts,
// colours, alignments and borders.
XlsxSheet sheetFromGrid(const grid::GridModel& grid, const GridSheetOptions& options = {});

struct XlsxResult {
    bool ok = false;
    QString error;
    explicit operator bool() const { return ok; }
};

// Writes the sheets as one workbook at path (created or replaced). The folder must exist.
[[nodiscard]] XlsxResult writeXlsx(const QString& path, const QVector<XlsxSheet>& sheets);
[[nodiscard]] XlsxResult writeGridXlsx(const QString& path, const grid::GridModel& grid,
                                       const GridSheetOptions& options = {});

}  // namespace office

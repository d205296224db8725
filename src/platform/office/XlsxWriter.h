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
    QString numberFormat; // Excel's format code ("0.00", "@" text); empty: general
    bool wrap = false;    // text wraps in the cell (cells are always centred vertically)
    bool operator==(const XlsxStyle&) const = default;
};

struct XlsxCell {
    QString text;
    bool isNumber = false;  // written as a number (value), else as the text
    double value = 0;
    int style = 0;          // index into XlsxSheet::styles; 0 the plain style
};

// How a sheet prints. Texts of the header and footer are in the spreadsheet's header code syntax
// (`&"Font,Regular"&9`, "&P", "&N", a line feed for a new line); margins are in inches.
struct XlsxPageSetup {
    int titleRowFirst = -1, titleRowLast = -1;  // rows repeated at the top of each page; -1 none
    QString header;  // the whole header code: "&L" left, "&C" centre, "&R" right sections
    QString footer;
    bool hasMargins = false;
    double marginLeft = 0.7, marginRight = 0.7, marginTop = 0.75, marginBottom = 0.75;
    double marginHeader = 0.3, marginFooter = 0.3;
    int paper = 0;        // the format's paper code (9 A4); 0 the default
    bool landscape = false;
    bool centerHorizontally = false;
    bool centerVertically = false;
    bool printGridlines = false;
    // Printed onto at most this many pages across and down, scaled down as needed; 0 not fitted.
    int fitPagesWide = 0, fitPagesTall = 0;
    // Rows (from 0) that start a new printed page; the format keeps at most 1023 of them.
    QVector<int> rowBreaks;
};

// One worksheet. Cells are rows x cols; an empty text writes nothing (unless the cell has a
// style of its own, which is then kept on a blank cell).
struct XlsxSheet {
    QString name = QStringLiteral("Sheet1");
    int rows = 0;
    int cols = 0;
    QVector<XlsxCell> cells;          // row-major
    QVector<double> widths;           // per column in characters; < 0 default, 0 hidden
    QVector<double> heights;          // per row in points; < 0 the default height
    QVector<XlsxMerge> merges;
    QVector<XlsxStyle> styles{XlsxStyle()};
    XlsxPageSetup page;
    QVector<XlsxStyle> columnStyles;  // per column, the format of the column's empty cells
    bool active = false;              // the sheet the workbook opens on (the first when none)

    void resize(int rowCount, int colCount);
    XlsxCell& cell(int row, int col) { return cells[row * cols + col]; }
    const XlsxCell& cell(int row, int col) const { return cells[row * cols + col]; }
    // The index of a style, added when new.
    int styleIndex(const XlsxStyle& style);
};

// Whether a text is wholly a decimal number ("12", "-3.50"; not "007", "1e3", " 5"): its value and
// the number format that shows it with the same decimals ("0", "0.00").
bool plainNumber(const QString& text, double* value, QString* format);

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

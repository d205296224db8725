#pragma once
#include <QString>
#include <QVector>

#include "platform/office/XlsxWriter.h"  // XlsxResult, the office layer's result

// Word output: one section of a document (page size, margins, a page header of paragraphs with
// page-number fields) and its body: paragraphs, tables and page breaks in order, then one table,
// written as an Office Open XML .docx package.
// Lengths are twentieths of a point (twips), font sizes points. The package is written to a
// temporary file beside the target and renamed over it, so a failed write leaves the old file.
namespace office {

// Twentieths of a point from centimetres, as the word processor converts them (72 / 2.54 points
// a centimetre), rounded.
int docxTwipsFromCm(double cm);

struct DocxFont {
    QString name;      // empty: the document's default font
    double size = 0;   // points; 0: the default
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const DocxFont&) const = default;
};

enum class DocxAlign { Left, Center, Right, Both };

// One table cell. A merged block keeps its text and look in its top left cell; the other cells of
// the block are not written.
struct DocxCell {
    QString text;  // a line feed starts a new paragraph of the cell
    DocxFont font;
    DocxAlign align = DocxAlign::Left;
    // Sides with a line of the cell's own (covers); tables with table borders need none.
    bool top = false, bottom = false, left = false, right = false;
};

struct DocxMerge {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool operator==(const DocxMerge&) const = default;
};

struct DocxTable {
    int rows = 0;
    int cols = 0;
    QVector<DocxCell> cells;   // row-major
    QVector<int> widths;       // per column, twips (fixed layout)
    QVector<int> rowHeights;   // per row, twips, "at least"; empty or 0: minRowHeight
    int minRowHeight = 0;      // twips, "at least"; 0 none
    int headerRows = 0;        // the first rows repeated at the top of every page
    QVector<DocxMerge> merges; // must not overlap
    int cellMarginLeft = 0, cellMarginRight = 0, cellMarginTop = 0, cellMarginBottom = 0;  // twips
    bool centred = false;      // the table's rows centred between the margins
    bool verticalCentre = true;
    // Table borders in eighths of a point (0 none): the outer edges and the inner lines.
    int outerBorder = 0;
    int innerBorder = 0;

    void resize(int rowCount, int colCount);
    DocxCell& cell(int row, int col) { return cells[row * cols + col]; }
    const DocxCell& cell(int row, int col) const { return cells[row * cols + col]; }
};

// A paragraph of the page header or the body. Its text may hold the page fields "{PAGE}" and
// "{NUMPAGES}", written as the word processor's fields, and tabs.
struct DocxParagraph {
    QString text;
    DocxFont font;
    DocxAlign align = DocxAlign::Left;
    int spaceBeforeLines = 0;  // hundredths of a line
    int rightTab = -1;         // a right-aligned tab stop at this position (twips); -1 none
    QVector<int> leftTabs;     // left-aligned tab stops without leader (twips)
};

// A piece of the body: a paragraph, a table or a page break. Two tables need a paragraph or a
// break between them, or the word processor joins them.
struct DocxBlock {
    enum class Kind { Paragraph, Table, PageBreak };
    Kind kind = Kind::Paragraph;
    DocxParagraph paragraph;  // Kind::Paragraph
    DocxTable table;          // Kind::Table

    static DocxBlock pageBreak()
    {
        DocxBlock b;
        b.kind = Kind::PageBreak;
        return b;
    }
};

struct DocxDocument {
    // A4 portrait.
    int pageWidth = 11906, pageHeight = 16838;
    int marginTop = 1440, marginBottom = 1440, marginLeft = 1800, marginRight = 1800;
    int marginHeader = 851, marginFooter = 992, gutter = 0;
    bool landscape = false;
    bool lineGrid = false;     // the section's layout keeps to the line grid
    int defaultTabStop = 420;  // twips
    QVector<DocxParagraph> header;  // the page header; none when empty
    QVector<DocxBlock> body;   // the body's pieces, in order, before the table
    DocxTable table;           // the body's last table; a document without columns has none
};

// Writes the document at path (created or replaced). The folder must exist.
[[nodiscard]] XlsxResult writeDocx(const QString& path, const DocxDocument& document);

}  // namespace office

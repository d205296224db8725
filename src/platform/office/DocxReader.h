#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/office/DocxWriter.h"

// Reading a .docx document back: its tables (cells, merges, widths, repeated header rows, borders),
// the paragraphs of its page headers with their fields, the paragraphs of its body outside tables
// and its page set-up. Enough to check what was written and to read tables in.
namespace office {

struct DocxReadCell {
    int col = 0;        // the first grid column the cell covers
    int span = 1;       // grid columns it covers
    int vmerge = 0;     // 0 none, 1 starts a vertical merge, 2 continues one
    QString text;       // its paragraphs joined by line feeds
    QString align;      // the first paragraph's alignment word ("center", "right", ...; empty none)
    QStringList runTexts;        // its runs' texts, in order
    QVector<DocxFont> runFonts;  // and their fonts
};

struct DocxReadTable {
    QVector<int> gridWidths;               // twips
    QVector<QVector<DocxReadCell>> rows;
    QVector<int> rowHeights;               // "at least" heights, 0 none
    int headerRows = 0;                    // leading rows repeated on each page
    bool centred = false;
    bool fixedLayout = false;
    int outerBorder = -1, innerBorder = -1;  // eighths of a point; 0 no line; -1 not given

    int rowCount() const { return int(rows.size()); }
    // The cell of a row that starts at a grid column; nullptr when none starts there.
    const DocxReadCell* cellAt(int row, int gridCol) const;
    QString text(int row, int gridCol) const;
    // The merged blocks, in grid coordinates, from the cells' spans and vertical merges.
    QVector<DocxMerge> merges() const;
};

struct DocxReadDocument {
    QVector<DocxReadTable> tables;    // the body's tables, in order (not nested ones)
    QStringList bodyParagraphs;       // the body's own paragraphs, outside tables
    QVector<QVector<int>> bodyLeftTabs;  // each body paragraph's left tab stops (twips)
    QVector<DocxFont> bodyFonts;      // each body paragraph's first run
    // The body's pieces in order: "paragraph", "table" or "break" (a paragraph holding a page break).
    QStringList bodyBlocks;
    // The default page header's paragraphs; a field shows as "{PAGE}", "{NUMPAGES}", a tab as "\t".
    QStringList headerParagraphs;
    QStringList headerAligns;
    QVector<DocxFont> headerFonts;    // each paragraph's first run
    QVector<int> headerRightTabs;     // each paragraph's right tab stop, -1 none
    int pageWidth = 0, pageHeight = 0;
    int marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;
    int marginHeader = 0, marginFooter = 0, gutter = 0;
    bool landscape = false;
    bool lineGrid = false;            // the section keeps to the line grid
    int defaultTabStop = 0;
};

// False, with the reason, when the file is not a readable document.
bool readDocx(const QString& path, DocxReadDocument& document, QString* error = nullptr);

}  // namespace office

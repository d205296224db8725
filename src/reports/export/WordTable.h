#pragma once
#include "platform/office/DocxWriter.h"

#include <QString>

namespace grid {
class GridModel;
}

// A report table of the reports page as a Word document: the two header rows, the body, the
// column widths and alignments, merged header cells and merged runs of equal cells, a page header
// with the title, a line naming the project and the page numbers, on a fixed A4 page. Built
// without any office program; the platform's document writer writes the result.
namespace reports::word {

// The Word exporter of the reports tab, and the earlier one whose project line always names the
// unit work alone.
enum class Variant { Current, Earlier };

struct UnitNames {
    QString project, singleWork, unitWork;  // information rows 3, 4, 5
};

struct WordTable {
    QString title;         // the report title, print data (0, 0)
    QString projectLine;   // the header's second line before its tab and page numbers
    office::DocxTable table;
};

// From the page's grids: the print data of the shown report (title, scope, alignment codes of
// row 5, merge flags of row 11), the title grid (captions of both levels in rows 0 and 1, widths in
// twips, 0 for a column not shown) and the body grid (texts as shown). Columns are the title
// grid's shown ones, in order; captions, groups and merge runs are worked out over shown columns
// only.
WordTable buildWordTable(const grid::GridModel& printData, const grid::GridModel& title, const grid::GridModel& body,
                         const UnitNames& names, Variant variant = Variant::Current);

// The document: A4 portrait, top margin 3 cm, the others 1.5 cm, header and footer 1 cm from the
// edge, the table, and the page header. A table wider than the text area (18 cm) is narrowed to
// it (fitTableToWidth).
office::DocxDocument wordDocument(const WordTable& table);

// Narrows a table wider in total than `width` (twips) to it: every column in proportion, unless a
// column would then be too narrow for its widest figure, which then takes the width it needs from
// the columns whose texts wrap (reports::fitColumnWidths). The widths never add up to more than
// `width`; a narrower table keeps its widths.
void fitTableToWidth(office::DocxTable& table, int width);

// The second header line by the report's scope ("XM", "DX", "DW"; any other word: empty) or,
// in the earlier variant, the unit-work name whatever the scope.
QString projectLine(const QString& scope, const UnitNames& names, Variant variant);

// A report column of `twips` (56.7 a millimetre) as a Word width in twentieths of a point.
int wordColumnWidth(int twips);

// Whether a body text of an alignment-code-7 column is left out: not ending in "%" and of leading
// value 0 ("0", "0.00", "", "合计").
bool isBlankZero(const QString& text);

}  // namespace reports::word

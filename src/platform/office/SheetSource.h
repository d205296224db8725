#pragma once
#include <QString>
#include <QStringList>

namespace grid {
class GridModel;
}

// The workbook-or-table source of the spreadsheet import and of the file comparison: a sheet of
// an .xlsx or .xls workbook, or the first table of a .docx document, as the preview grid shows it:
// the source's cell (i, j) (counted from 1, from cell A1 whatever the used range) at row i and
// column j, row 0 the column numbers, column 0 the row numbers (empty for a Word table). Formulas
// come as their stored results. No office program is needed.
namespace office {

enum class SourceKind { Unknown, Xlsx, Xls, Docx, Doc };

// The kind by the file's content, its extension (any letter case) deciding between a workbook and
// a document of the same package format.
SourceKind sourceKindOf(const QString& path);

// The names of the workbook's sheets; empty for a document. Empty, with the reason, when the
// file cannot be read.
QStringList sourceSheets(const QString& path, QString* error);

// The sheet (from 0) or the document's first table into the preview. On failure the preview is
// unchanged and the text (naming the file) says why.
QString loadSource(const QString& path, int sheetIndex, grid::GridModel& preview);

// A Word cell's text as the preview keeps it: the cell marks (U+0007) and the trailing line
// breaks removed, the breaks between its paragraphs and its manual line breaks (U+000B) as CR LF;
// the blanks inside are kept.
QString cleanWordCell(QString text);

}  // namespace office

#pragma once
#include <QString>

#include <vector>

#include "platform/office/XlsxWriter.h"
#include "summary/preview/PreviewBuild.h"

namespace grid {
class GridModel;
}

// The workbook of the summary window's preview: written in one pass from the finished preview,
// the head grid and the preview's records.
namespace summary {

// The spreadsheet's column letters of a 1-based column number: A .. Z, AA .. AZ, BA, ... (the
// number in bijective base 26); empty below 1.
QString ExcelColumnName(int n);

// Adds a merge unless it overlaps one already there: where it overlaps, the two join when their
// union is a rectangle, else the new one is left out.
void addMerge(QVector<office::XlsxMerge>& merges, const office::XlsxMerge& merge);

// A report name as a sheet name: at most 31 characters, none of : \ / ? * [ ], not empty.
QString validSheetName(const QString& name);

// The sheet: the head's fixed rows on top (repeated on every printed page; none when no head row
// has a height), the body below; columns whose head width is 0 left out, with name rows and merge
// ranges mapped onto the remaining columns; widths from the grids, alignments from the records,
// name rows merged across the table, borders, rows as high as their wrapped texts, A4 portrait
// fitted to one page's width, with the header of project name, report title and pages.
office::XlsxSheet summaryWorkbookSheet(const grid::GridModel& head, const grid::GridModel& data,
                                       const std::vector<NameRowInfo>& nameRows,
                                       const std::vector<ColumnInfo>& columnInfos,
                                       const std::vector<MergeRange>& mergeRanges, const QString& reportName,
                                       const QString& projectName, const std::vector<int>& columnTypes = {});

}  // namespace summary

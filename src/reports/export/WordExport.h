#pragma once
#include "reports/export/OutputFile.h"
#include "reports/export/WordTable.h"

#include <QString>

#include <functional>
#include <optional>

namespace grid {
class GridModel;
}

// The Word outputs of the reports tab: the table on show as <program folder>/Word/<title>.docx,
// and a cover filled from its template SysFile/PrintSet/FM<n>.docx as Word/FM<n>.docx; each is
// written whole and opened by the desktop's program.
namespace reports::word {

// The shown table: refused while the file is open in an office program, asked before an existing
// file is replaced, written whole (a failure is said and the old file kept) and opened.
output::Outcome OutToWordDB(const grid::GridModel& printData, const grid::GridModel& title, const grid::GridModel& body,
                            const UnitNames& names, const QString& programFolder, Variant variant = Variant::Current,
                            const output::WaitSign& wait = {});

// SysFile/PrintSet/FM<n>.docx and Word/FM<n>.docx of the program folder.
QString coverTemplatePath(const QString& programFolder, int number);
QString coverOutputPath(const QString& programFolder, int number);

// A cover's value for a cell's text; none when the cell is not a field of the Word covers.
using CoverValues = std::function<std::optional<QString>(const QString& cellText)>;

// The cover: a missing or damaged template is named and nothing is written; otherwise as a table
// (in use, replace question, written whole, opened), the filled document being the file saved.
output::Outcome OutToWordFM(int number, const QString& programFolder, const CoverValues& values,
                            const output::WaitSign& wait = {});

// Makes the reports tab's Word tool live: tables and covers through the two outputs above.
void installWordOutput();

}  // namespace reports::word

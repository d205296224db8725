#pragma once
#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}
namespace imports {
class ImportTarget;
}

// Another vendor's takeoff file (图算文件, .jgk: an Access database) as the takeoff import reads
// it: four tables of its quantity summary (field names matched without regard to case; the
// table name "BillRationCollcet_Cost" as the vendor spells it), shown in a preview of ten columns:
// 1 code, 2 name, 3 unit, 4 quantity as text ("0.00#"), 5 the row type of a bill file ("1" bill,
// "2" norm under it), 0 the row's number (empty on a norm under a bill).
namespace imports::takeoff {

inline constexpr int kTypeCol = 5;
inline constexpr int kColumns = 10;

inline const QString kBadFile = QStringLiteral("导入文件有误!");
inline const QString kNormModeOnly = QStringLiteral("请进入定额模式再进行导入!");

// The file kind of ProjectInfo's "OM" row: 0 bills with their norms, 1 a norm summary; 0 without
// the row.
int fileKind(db::Connection& source);

// FillSwareData over an open source (the Access file's working copy, or a SQLite database of the
// same tables): the preview filled for the unit work's pricing mode and the file's kind, and laid
// out (FormatSwareGrid). Empty on success; otherwise the text to tell (a missing table or field
// names the problem; a bill-mode unit work with a norm file gets kNormModeOnly) and the preview
// is cleared, so nothing stale can be imported.
QString FillSwareData(db::Connection& source, qint32 pricingMode, grid::GridModel& preview);
// The same from a .jgk file: a file that is not an Access database, is damaged or lacks a table is
// told once, as kBadFile with its name and why.
QString readTakeoffFile(const QString& path, qint32 pricingMode, grid::GridModel& preview);

// The preview as the dialog shows it before a file is read: 50 rows, 10 columns, the header row.
void resetPreview(grid::GridModel& preview);
void FormatSwareGrid(grid::GridModel& preview);
// k = 1: the blocks of measure bills (codes beginning "c" or "C") hidden, the others as they
// were; k = 2: those blocks shown and every other block hidden. True when the preview holds a
// measure bill.
bool ShowFBCSRows(grid::GridModel& preview, int k);

enum class PutOutcome { Written, Nothing, Failed };
// 导入 as one call. Norm mode: the shown rows into the sub-item sheet (its tab made current
// first). Bill mode: the blocks of other bills into the sub-item sheet, then, when the preview
// holds measure bills, the editor switched to the measure tab, their blocks written there and the
// standard measure items added (not when the measure sheet was appended to: it holds them). A sheet holding rows is replaced only after the overwrite
// question (No appends). The editing state is switched for the writes alone (the editor adds the
// norms' main materials as it does for typed codes); one box at the end names the bill codes of
// nine characters or fewer, not imported, and the norms whose file names stand in place of other
// library names.
PutOutcome PutTakeoff(ImportTarget& target, grid::GridModel& preview);

}  // namespace imports::takeoff

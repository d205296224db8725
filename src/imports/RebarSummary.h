#pragma once
#include <QByteArray>
#include <QString>

namespace grid {
class GridModel;
}
namespace imports {
class ImportTarget;
}

// The rebar takeoff program's summaries as the rebar import reads them, into a preview of five
// columns: 0 the row's number, 1 the norm code, 2 the norm name, 3 the unit (empty, hidden),
// 4 the quantity as text.
//  - .HZ (the extension in any letter case): records of 130 bytes, no header but the first
//    record, whose double at offset 70 is the number of norm records that follow. A norm record:
//    the name in 40 bytes at 0, the quantity as a double at 62 (shown divided by 1000, "0.00#"),
//    the code in 40 bytes at 90; texts in code page 936 padded with blanks or NULs, numbers
//    little-endian.
//  - any other name (.MVHZ): a grid file, per row from 1: column 2 the quantity (as it stands),
//    3 the code, 4 the name.
namespace imports::rebar {

inline constexpr int kRecordSize = 130;
inline const QString kNoRebarData = QStringLiteral("文件中没有钢筋数据！");

bool isHzName(const QString& path);

// The preview before a file is read: the header row and its layout.
void InitGJGrid(grid::GridModel& preview);

struct ReadResult {
    bool ok = false;
    bool noData = false;  // a summary of no norms: kNoRebarData, told as information
    QString message;      // why the file was refused (naming it); empty when ok
};
// The .HZ bytes into a laid-out preview; `name` is what the messages call the file. A count
// beyond the file's length, a count that is no whole number, or a text that is not code page 936
// is refused.
ReadResult readHz(const QByteArray& bytes, const QString& name, grid::GridModel& preview);
// GetGJData: the file by its name (.HZ or grid file). Whatever fails, the preview is left holding
// its header alone, so nothing stale can be imported.
ReadResult GetGJData(const QString& path, grid::GridModel& preview);

enum class PutOutcome { Written, Nothing, Failed };
// 导入: the preview's norms inserted above the sub-item sheet's current row, the sub-item tab
// made current first whatever tab was shown, the sheet renumbered and repriced; the editing state
// is switched for the writes alone.
PutOutcome PutRebar(ImportTarget& target, const grid::GridModel& preview);

}  // namespace imports::rebar

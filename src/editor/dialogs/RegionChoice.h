#pragma once
#include <QList>
#include <QString>
#include <vector>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The region dialog without its window: which region table serves a unit work, the region grid
// filled from it, the two settings kept in the main database (common regions and the regions'
// fee-basis generations), the region help file and its markup, and what confirming a region does
// to the editor.
namespace editor {

class AuxDialogsEditor;

inline const QString kRegionTableDQ = QStringLiteral("S_DQ");
inline const QString kRegionTableTDQ = QStringLiteral("S_TDQ");
inline const QString kSettingNotSaved = QStringLiteral("设置未成功!");
inline const QString kNoRegions = QStringLiteral("没有可选择的地区!");

// The columns of the region grid vsfDQ.
namespace RegionColumns {
inline constexpr int Blank = 0;
inline constexpr int Code = 1;      // 代号, CoreCode
inline constexpr int Name = 2;      // 名称, CoreName: the tree
inline constexpr int DJCode = 3;
inline constexpr int FeeBasis = 4;  // 计费基础, BaseName
inline constexpr int Common = 5;    // check box, Visible
inline constexpr int Id = 6;
inline constexpr int Count = 7;
}  // namespace RegionColumns

inline constexpr int kRegionNameWidth = 2500;
inline constexpr int kFeeBasisWidth = 1000;
inline constexpr int kCommonWidth = 300;

// The region table of a main norm-system code: S_DQ or S_TDQ.
QString RegionTableOf(long normSystemNumber);

struct RegionRow {
    long id = 0;
    QString coreCode, coreName, djCode, baseCode, baseName;
    bool common = false;
    QString orderCode;  // its length is the row's depth in the tree
};

// Every row of the table ordered by OrderCodeTX. A failing read throws (db::Error).
std::vector<RegionRow> ReadRegionRows(db::Connection& mainConn, const QString& table);

// The grid laid out (seven columns, a caption row, the columns hidden as the dialog opens) and
// one outline row per region.
void FillRegionGrid(grid::GridModel& grid, const std::vector<RegionRow>& rows);

// The row whose code is that code; 1 when none has it (0 when the grid has no data row).
int RegionRowOfCode(const grid::GridModel& grid, const QString& code);

// The fee-basis generations offered in column 4, as a grid list.
inline const QString kFeeBasisList =
    QStringLiteral("定额15(76)|定额13(66)|定额11|定额(53)|定额(44)|定额(36)|定额06|定额(28)|定额");
struct FeeBasis {
    QString code;
    QString name;
};
// The generation stored for a position in the list; any other position gives Z4 "定额(44)".
FeeBasis FeeBasisAt(int position);
// The position of an entry's text in the list, -1 when it is not one.
int FeeBasisPosition(const QString& entry);

// The common-region mark of a region row written at once; false when the write failed.
// A code that has no row changes nothing and is no failure.
bool WriteCommonRegion(db::Connection& mainConn, const QString& table, const QString& code, bool common);
// The fee basis of a region of S_DQ written at once from a list position; false when it failed.
bool WriteFeeBasis(db::Connection& mainConn, const QString& code, int position);

// "常用地区": hides every data row that is not a common region; false shows every row again.
void ShowCommonRegionsOnly(grid::GridModel& grid, bool onlyCommon);

// ---- help texts ----

// A help text with its marked spans: plain text and the spans shown bold and blue.
struct HelpSpan {
    int start = 0;
    int length = 0;
};
struct HelpText {
    QString text;
    QList<HelpSpan> bold;
};

// Reads the markup of a region's help text: "<B>" span "</>" and "<B><C=n>" span "</>" become the
// span in bold (tags removed). Anything else, a stray "<" or an opening tag without its "</>"
// included, stays as text; the reading always ends.
HelpText ParseHelpMarkup(const QString& markup);

// The help text of a region id from the help grid (row id, column 4); nothing when the grid has
// no such row.
bool RegionHelpMarkup(const grid::GridModel& help, long id, QString& markup);

// ---- confirming ----

// 2: from the information grid (the unit work is saved); 3: from the sub-item bar (the captions
// follow and the unit work is marked changed). Any other kind does nothing.
inline constexpr int kRegionFromInfoGrid = 2;
inline constexpr int kRegionFromToolbar = 3;

// The region becomes the unit work's: information row 32, the slot's record, the editor's region,
// the sheets of the pricing mode re-priced.
void ConfirmRegion(AuxDialogsEditor& editor, int kind, const QString& code, const QString& name);

}  // namespace editor

#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The norm browser without a window: the list of a norm system's norms with base and regional
// prices, the help flags, the marks, the view filter and the chapter tree. frmEditYS_FindDE shows
// the grids; tests and the benchmark drive these functions directly.
namespace lookup {

// What the editor hands the browser (FBDE): the norm system and the two price sets shown.
struct NormBrowserInputs {
    qint32 systemId = 0;   // passed with every norm called into the editor
    QString systemCode;    // prefix of the help table's file name; empty: no help table
    QString coreCode;      // region whose prices are shown
    QString coreName;
    QString djCoreCode;    // suffix of the region's price table D_DMDJ<suffix>
    QString baseCore;      // base-price generation
    QString baseName;
    QString djBaseCode;    // suffix of the base-price table
};

namespace DMColumns {
inline constexpr int Mark = 0;
inline constexpr int Code = 1;
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int BasePrice = 4;
inline constexpr int CorePrice = 5;
inline constexpr int Tome = 6;
inline constexpr int Index = 7;  // D_DM.DMIndex, the chapter key
inline constexpr int Id = 8;
inline constexpr int Conversion = 9;  // D_DM.HSCode
inline constexpr int Errata = 10;
inline constexpr int Supplement = 11;
inline constexpr int Count = 12;
}  // namespace DMColumns

inline const QString kMark = QStringLiteral("√");
inline const QString kEnterSearchText = QStringLiteral("请输入查询内容！");
inline constexpr int kRowHeight = 300;  // twips

// The list: every norm of D_DM (those whose name contains `name` when it is not empty, matched
// literally), with its base price and its regional price (empty where no price row exists),
// ordered by volume, chapter, item and conversion; marks and hidden rows are gone. The price
// table suffixes go through modSQL's check. Throws on a failed query.
void FillNormList(grid::GridModel& list, db::Connection& conn, const NormBrowserInputs& in, const QString& name);
// The list's headings, widths (those of a fill) and alignments.
void LayOutNormList(grid::GridModel& list, const NormBrowserInputs& in);
// The widths of a resize of the list pane: the region column hidden when the region is the base
// set, the name column taking the rest.
void ResizeNormList(grid::GridModel& list, const NormBrowserInputs& in, int listWidthTwips);

// The help table of a norm system: <app>/SysFile/HelpSM/<code>_GC.GZ; empty when the code is no
// plain name (letters and digits) or the file does not exist.
QString NormHelpTablePath(const QString& appPath, const QString& systemCode);
// Loads it; false (and the table emptied) when there is none or it cannot be read.
bool LoadNormHelpTable(const QString& appPath, const QString& systemCode, grid::GridModel& help);
// The errata and supplement flags of every row from the help table; both empty outside it and
// without one (help nullptr).
void ApplyHelpFlags(grid::GridModel& list, const grid::GridModel* help);

// The marks: toggled on a data row (false elsewhere), all cleared, and the codes of the marked
// rows in list order, hidden rows too.
bool ToggleMark(grid::GridModel& list, int row);
void ClearMarks(grid::GridModel& list);
QStringList MarkedCodes(const grid::GridModel& list);

// The view filter of band_CK: "show_DEHS" all, "show_DE" base norms, "show_HS" conversion
// variants, "show_BC" supplementary norms, "show_KW" norms with errata. Rows not shown get the
// height 0; the heading row keeps its height. False for another key.
bool ApplyViewFilter(grid::GridModel& list, const QString& key);

// DS_Up / DS_Down: the current row one up or down; the new row, or -1 when it cannot move.
int MoveCurrentNorm(grid::GridModel& list, int step);

// The chapter tree: one outline row per D_DMSY record ordered by KindCode (name, name, volume,
// chapter, BCKindCode, KindCode), books shaded, collapsed to its top level.
void FillChapterTree(grid::GridModel& tree, db::Connection& conn);
// The first norm of a chapter row's KindCode (DMIndex contains it): becomes current; -1 when none.
int LocateChapter(grid::GridModel& list, const grid::GridModel& tree, int treeRow);
// A code prefix typed into the text box: the first norm whose code begins with it; -1 when none.
int LocateCodePrefix(grid::GridModel& list, const QString& text);

}  // namespace lookup

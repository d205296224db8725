#pragma once
#include <QString>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The norm guide without a window: the chapter tree of the three kinds, the norm list with its
// name filter, the chapter filter, locating a norm, the list's find and the reverse lookup's text.
// frmDeGuide shows the grids; tests and the benchmark drive these functions directly.
namespace lookup {

namespace GuideListColumns {
inline constexpr int Header = 0;
inline constexpr int Code = 1;
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int Index = 4;  // the chapter key of prefix mode: indexid (system 5) or DMIndex
inline constexpr int CorePrice = 5;
inline constexpr int Count = 9;
}  // namespace GuideListColumns

inline constexpr int kTreeKeyColumn = 5;
inline constexpr int kTreeColumns = 10;

// The tree of a norm system: sections D_DMSY1 for systems 1 and 3 (range mode on the code), the
// guide index dmindex for system 5, the chapter index D_DMSY for the others (prefix mode on the
// list's index).
enum class NormTreeKind { Sections, GuideIndex, Chapters };
NormTreeKind TreeKindOf(long systemId);
inline bool IsRangeMode(NormTreeKind kind) { return kind == NormTreeKind::Sections; }

// FillDMSYTovsgDMSY: one outline node per record from row 0, levels, keys and shading by the tree
// kind, collapsed to level 0. Throws (db::Error) when the table cannot be read.
void FillNormTree(grid::GridModel& vsgDMSY, db::Connection& conn, NormTreeKind kind);

// SetmsgDMHead: nine columns, captions, widths and alignments.
void SetmsgDMHead(grid::GridModel& msgDM, const QString& baseName, const QString& coreName);
// FillDMTomsgDM: every norm of D_DM in volume, chapter, item and conversion order, those whose
// name holds the text (taken literally) when it is not empty; every row shown. Throws (db::Error).
void FillDMTomsgDM(grid::GridModel& msgDM, db::Connection& conn, long systemId, const QString& name,
                   const QString& baseName, const QString& coreName);

// The chapter filter for a new current row of the tree: the rows of that chapter shown, the
// others hidden.
void FilterByChapter(grid::GridModel& msgDM, const grid::GridModel& vsgDMSY, NormTreeKind kind, int treeRow);

// SetposDE: the list row of a code (-1 when not in the list) and its chapter row in the tree (-1
// when none is found).
struct NormPosition {
    int listRow = -1;
    int treeRow = -1;
};
NormPosition LocateNorm(const grid::GridModel& msgDM, const grid::GridModel& vsgDMSY, NormTreeKind kind,
                        const QString& code);

// ShowFindCJ: kind 1 the row of a code (returned, -1 none); 2 hides the rows whose name lacks the
// text (ignoring case; "全部" hides nothing); 3 shows every row.
int ShowFindCJ(grid::GridModel& msgDM, int kind, const QString& text);

// The text the reverse lookup searches for a norm: the letter of the system and the code; the
// bare code for a system without a letter.
QString ReverseLookupText(long systemId, const QString& code);

}  // namespace lookup

#pragma once
#include <QList>
#include <QString>
#include <functional>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}
namespace ui {
class CommandBars;
}

// Marker rows of the sub-item and measure sheets: subtotal and total rows (InputXJ), title rows
// (InputBT, AddPart), and the menu of part names from which titles are named (AddmnuPart).
namespace editor {

struct SheetContext;

// True when the row is a marker row: its record-ID column holds a title, subtotal or total marker.
bool isMarkerRow(const grid::GridModel& sheet, int row);
// True when the row holds nothing but its outline level and sequence number: every other cell
// is empty or "0".
bool isBlankRow(const grid::GridModel& sheet, int row);

// InputXJ: a subtotal row at the sheet's current row r, or a total row when the row above is a
// subtotal. Nothing happens when r is below 2. An unnamed blank row or an unnamed marker row at r
// becomes the marker row; any other row moves down under a new one, so no typed row is lost.
// Unless ctx.batchXJ is set, ctx.TotalPrice(gridIndex) reprices the sheet afterwards. Returns
// the marker row, or -1 when nothing was done.
int InputXJ(grid::GridModel& sheet, int gridIndex, const SheetContext& ctx);

// The sheet tool 小计 (FBXJ): InputXJ, then the cursor on the code cell of the next visible row,
// a new row appended when the cursor was on the last row, ready for the next code. Returns that
// row, or -1 when the sheet has no current row.
int SubtotalThenNextRow(grid::GridModel& sheet, int gridIndex, const SheetContext& ctx);

// InputBT: an empty title row at the sheet's current row r. A blank row or a marker row (title,
// subtotal, total) at r becomes the title; any other row moves down under a new one. Returns the
// title's row, or -1 when the sheet has no current data row. No repricing, no renumbering.
int InputBT(grid::GridModel& sheet, const SheetContext& ctx);

// AddPart: a title named `name` through InputBT; when a row follows the title, the cursor moves
// to its code cell, ready for the next code. Returns the title's row, or -1.
int AddPart(grid::GridModel& sheet, const QString& name, const SheetContext& ctx);

// One record of D_Part: the part's code and name.
struct PartName {
    QString code;
    QString name;
};

// The records of table D_Part of a norm-system database, whole and in stored order. Throws when
// the table cannot be read.
QList<PartName> ReadPartNames(db::Connection& normSystem);

// The band of the sheet bar that lists the part names, and the keys and IDs of its tools: tool n
// (from 1) has the key "Part_<n>", the ID 1100 + n and the caption code + ". " + name.
inline const QString kPartMenuBand = QStringLiteral("mnuPart");
inline const QString kPartToolPrefix = QStringLiteral("Part");
inline constexpr int kPartToolIdBase = 1100;

// AddmnuPart: rebuilds the part menu of `bar` from table D_Part of the main norm system, whose
// connection `openMainSystem` gives (it may throw or give nullptr). When the table cannot be read
// the menu keeps its tools and "分部名称库不存在！" is shown (caption "墨凡套价"). True when rebuilt.
bool AddmnuPart(ui::CommandBars& bar, const std::function<db::Connection*()>& openMainSystem);

// The part name a part tool stands for: its caption from the fourth character on, without
// surrounding blanks.
QString PartNameOfCaption(const QString& caption);

}  // namespace editor

#pragma once
#include <QString>

#include <optional>

#include "imports/oldedition/OldEditionCodes.h"
#include "platform/grid/GridModel.h"

// The old unit work read into the conversion's staging grid, ready for the writers: the readers
// FillWork_2000, FillWork_03 and FillWork_04 up to the point where the project manager is asked
// for the new unit work. Row 0 of the staging grid is never written; rows 1 .. S - 1 are the old
// rows in sheet order.
namespace imports::oldedition {

struct GclFile;
struct SheetText;

// Staging layout A (2000 and 2003): one row per GCL1 item.
namespace layoutA {
inline constexpr int Code = 1;      // trimmed; empty on titles, subtotals and rows left out
inline constexpr int Name = 2;      // the title text on a title row
inline constexpr int Unit = 3;
inline constexpr int Quantity = 4;  // "0.00#"
inline constexpr int Marker = 5;    // "-1" title, "-2" subtotal
inline constexpr int System = 6;    // the item's norm system; empty when its class code names none
inline constexpr int Price = 7;     // supplementary items: the unit price as text
inline constexpr int Columns = 8;
}  // namespace layoutA

// Staging layout B (2004): column f + 1 holds field f of the row's line of EditA. The columns the
// writer reads:
namespace layoutB {
inline constexpr int Level = 2;      // 1 bill-level row, 2 norm-level row
inline constexpr int Code = 3;
inline constexpr int Name = 4;
inline constexpr int Unit = 5;
inline constexpr int Quantity = 6;
inline constexpr int RowType = 23;   // level 1: 7 title, 8 subtotal; level 2: 1, 2, 3 converted
inline constexpr int Check = 25;     // "1": the norm is marked (norm system 1 only)
inline constexpr int NormClass = 27;
}  // namespace layoutB

// What the conversion hands to the project manager and the writer.
struct StagedWork {
    Edition edition = Edition::MVPX03;
    long normSystem = 0;   // the new unit work's norm system (the class's, or the 2004 record's)
    long unitDisplay = 0;  // as the project manager takes it: 1 norm units, else base units
    QString regionCode;    // empty: the default region
    grid::GridModel staging;
};

// Layout A from a read GCL1: N + 1 rows. The items' norm systems follow the class letter (2000)
// or each item's class code (2003).
void stageGcl(const GclFile& file, Edition edition, const QString& letter, grid::GridModel& staging);
// Layout B from a read EditA: R rows, C columns (at least the writer's 28).
void stageSheet(const SheetText& sheet, grid::GridModel& staging);

// FillWork_2000 and FillWork_03 up to the project manager: GCL1 in the unit work's folder. A
// missing or refused file gives nothing and the refusal, naming it.
std::optional<StagedWork> readGclWork(Edition edition, const QString& sendPath, const QString& letter, QString& refusal);
// FillWork_04 up to the project manager: "<sendPath>.dw" and "<sendPath>/EditA".
std::optional<StagedWork> readSheetWork(const QString& sendPath, QString& refusal);

}  // namespace imports::oldedition

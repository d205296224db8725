#pragma once
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "editor/fees/FeeSheet.h"

namespace grid {
class GridModel;
}
namespace db {
class Connection;
}

// A fee sheet as the fee-file manager edits it: the grid of nine columns, its system tables
// (FY_FY, FY_BFY, FY_<specialty>) and its user files (.fy), the checks before a save, the trial
// calculation, the typing rules of the rate and base cells, and rows inserted, deleted, copied
// and pasted. Everything works on the grid model and shows nothing, except where said.
namespace fees {

// The columns of the fee-file manager's grid (row 0 is the heading, column 0 is blank).
namespace FeeFileColumns {
inline constexpr int Blank = 0;
inline constexpr int Seq = 1;      // 序号: the row's number
inline constexpr int Name = 2;     // 费用名称
inline constexpr int Rate = 3;     // 费率: "3.41%" on a row with a base formula, "500" on a blank-base row
inline constexpr int Text = 4;     // 说明
inline constexpr int Amount = 5;   // 金额: typed base values and trial results (check view only)
inline constexpr int Base = 6;     // 计算基数: a base letter, a blank or a row-number formula
inline constexpr int FLCode = 7;   // the fee-kind number the rate tables set the row's rate by
inline constexpr int ColName = 8;  // carried for the editor's fee tab
inline constexpr int Count = 9;
}  // namespace FeeFileColumns

// The width (twips) the base and amount columns take when they are shown.
inline constexpr int kFeeFileWideColumn = 2250;

// The text of the boxes of the fee-file manager.
namespace FeeFileText {
inline const QString LoadFailed = QStringLiteral("无法正常加载费用项！");
}

// Sets up the grid: 9 columns, row 0 the heading with its captions, column 0 fixed, the columns'
// alignments and widths; the amount, FLCODE and COLNAME columns hidden (width 0). Keeps no row.
void RefreshTableHead(grid::GridModel& grid);
// Removes every fee row, keeping the heading.
void ClearFeeRows(grid::GridModel& grid);
// The number of fee rows (the grid's rows less the heading; 0 for an empty grid).
int FeeRowCount(const grid::GridModel& grid);

// ---- system fee tables ----

// The table of a sheet: norm mode (pricingMode 1) FY_BFY for norm system 3 and FY_FY for the
// others; bill mode "FY_" followed by the specialty code.
QString FeeTableName(long pricingMode, long currentKind);

// One record of a fee table. A null Base is kept apart from an empty one.
struct FeeRecord {
    double Code = 0;
    QString Name;
    double Costrate = 0;
    QString Description;
    std::optional<QString> Base;
    QString FLCode;  // as the field reads (a null: empty)
    QString ColName;
};

// Appends one fee row made from a stored record: the rate written plainly on a blank-led base,
// followed by "%" otherwise, empty when it is 0; the base without its trailing blanks, a single
// blank for a null base; the amount empty.
void AppendFeeRecord(grid::GridModel& grid, const FeeRecord& record);

// Loads the rows of one region from a fee table, in Code order. The query runs first: when it
// cannot run the grid keeps what it held. Then the grid is emptied to its heading and the rows
// are appended; a record with a null Code or Costrate stops the reading there (the rows read so
// far stay). A failure shows "无法正常加载费用项！" (product title) and returns false.
bool LoadSystemSheet(db::Connection& connection, const QString& table, const QString& areaCode,
                     grid::GridModel& grid);

// The check of every row before a save, in row order, stopping at the first failure: an empty
// name, "第n项的费用名称不能为空!"; a row-number base that CheckRowRefFormula refuses with the
// limit of the row count plus 1, "第n项的费用基数有误!". A base of more than 20 operands gets
// "第n项的费用基数超过20项，无法检查!". Empty when every row passes.
QString CheckFeeSheet(const grid::GridModel& grid);

// Writes the sheet's rows over the region's records of the table, as one transaction: record j
// (in Code order) takes row j, rows beyond the stored records are added, records beyond the rows
// are deleted. Every text is stored without its trailing blanks followed by one blank; the rate
// without its "%". Throws db::Error when the database refuses; the table is then unchanged.
void WriteSystemSheet(db::Connection& connection, const QString& table, const QString& areaCode,
                      const grid::GridModel& grid);

// The stored form of a text: trailing blanks and NULs removed, one blank appended.
QString StoredFeeText(const QString& text);

// ---- trial calculation ----

// The rows and bases of the trial calculation, built from the grid: rate from column 3 ("10%" is
// 0.1; a plain number counts only on a blank-led base, else 1), formula column 6, base letters
// from column 5 of the rows whose base is one capital letter A to T, typed amounts from column 3
// of the blank-base rows.
struct TrialInput {
    std::vector<FeeSheetRow> rows;
    FeeBases bases;
    int blankRows = 0;  // rows whose base is a single blank (each needs a typed amount)
};
TrialInput BuildTrialInput(const grid::GridModel& grid);

// The outcome of a trial calculation; the amounts are written into column 5 in every case ("0.00",
// empty for 0), as the engine returned them.
struct TrialResult {
    FeeSheetRun run;
    QString message;  // why the sheet could not be computed, naming the row; empty when it was
};
TrialResult CaleFY(grid::GridModel& grid);

// ---- cell typing ----

// The cell a typed text becomes: in column 3 a number on a blank-led or empty base, a number
// followed by "%" on any other, "0%" for exactly "0", empty for another text of value 0, the
// text as typed when it ends with "%"; in column 6 a text of value not above 0 in capitals; the
// text as typed in every other column.
QString NormalisedCell(const grid::GridModel& grid, int row, int col, const QString& typed);

// A row whose base may take a typed value: its column 6 has value 0 and does not begin with a
// blank. The given row when it qualifies, else the nearest one down (direction 1) or up
// (direction 2); 0 when none.
int CanInputPriceRow(const grid::GridModel& grid, int row, int direction);

// The value of a cell text as the manager reads it (the number it begins with, 0 when none).
double CellValue(const QString& text);

// ---- rows ----

// Inserts an empty fee row at p (1 <= p <= count + 1), numbers rows p on and shifts the row
// references of every row-number base. Throws AppError 9 for a base of more than 20 operands;
// the grid is then unchanged.
void InsertFeeRow(grid::GridModel& grid, int p);
// Removes fee row p, numbers the rows after it and shifts the row references. Throws as above.
void DeleteFeeRow(grid::GridModel& grid, int p);

// One row of the copy buffer.
struct FeeCopyRow {
    qint16 Seq = 0;
    QString Name;
    QString Rate;
    QString Text;
    QString Formula;
    qint16 Kind = 0;
    QString ColName;
};
std::vector<FeeCopyRow> CopyFeeRows(const grid::GridModel& grid);
// The grid gets exactly the buffer's rows; column 5 of rows that stay keeps its text.
void PasteFeeRows(grid::GridModel& grid, const std::vector<FeeCopyRow>& rows);

}  // namespace fees

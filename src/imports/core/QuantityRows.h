#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace grid {
class GridModel;
}

// The rows of a takeoff program's quantity file (.bs bill quantities, .ys norm quantities, .qd
// bill lists) as the quantity import shows them in its grid: row 0 the header, a data row per
// item. Columns 2 to 6 hold code, name, unit, norm quantity and bill quantity; counted from the
// right, the last column holds the row marker, the second-last the takeoff program's norm-system
// number, the third-last the ready-mix value of a concrete norm.
namespace imports::quantity {

inline constexpr int kCodeCol = 2;
inline constexpr int kNameCol = 3;
inline constexpr int kUnitCol = 4;
inline constexpr int kNormQuantityCol = 5;
inline constexpr int kBillQuantityCol = 6;
// The fewest columns a quantity file has: the five above and the three control columns.
inline constexpr int kMinColumns = 9;

// Row markers (the last cell's numeric value).
inline constexpr int kMarkerNever = -1;
inline constexpr int kMarkerBill = 1;
inline constexpr int kMarkerNorm = 2;
inline constexpr int kMarkerTitle = 100;

inline constexpr int kShownRowHeight = 300;  // twips; a height of 0 hides a row

// The takeoff program's norm-system numbers 0 to 16 as this program's SystemCodes.
inline constexpr std::array<long, 17> TakeoffSystemMap = {1, 5, 8, 2, 4, 14, 1, 10, 12, 7, 6, 1, 11, 9, 15, 13, 0};
// The SystemCode of a takeoff number given as a cell text; none for a text that is not a whole
// number from 0 to 16.
std::optional<long> takeoffSystem(const QString& numberText);

// A code of the measures: "CS" in any letter case, or "0117", at its start.
bool isMeasureCode(const QString& code);

int marker(const grid::GridModel& file, int row);
QString takeoffNumberText(const grid::GridModel& file, int row);
QString readyMixValue(const grid::GridModel& file, int row);
// A row the grid shows (the writers take only these).
bool isShown(const grid::GridModel& file, int row);

// frmGetQDGcl.LoadGclFile: the file's cell texts into a new grid, every row shown. On failure the
// grid is unchanged and the text says why: a file that cannot be read, is no grid file, is
// damaged, holds no rows or too few columns.
QString LoadGclFile(const QString& path, grid::GridModel& grid);

// frmGetQDGcl.FormatGclGrid: captions, widths and alignment, then the rows of the other sheet
// hidden by the editor's tab (1 sub-items, any other the measures) and the pricing mode.
void FormatGclGrid(grid::GridModel& grid, int tab, qint32 pricingMode);
// The hiding rules alone.
void HideRows(grid::GridModel& grid, int tab, qint32 pricingMode);

// What a shown row of the file becomes in a sheet.
enum class RowKind { Skipped, Bill, Title, SupplementaryNorm, MainMaterial, Norm };
// Bill mode: by the row marker (1 bill, 2 norm-level, 100 title); a norm-level code beginning
// "补" is a supplementary norm, one beginning "说" or "主" a main material or explanation.
RowKind classifyBillMode(const grid::GridModel& file, int row);
// Norm mode: by the code; a code-less row marked 100 is a title, a code beginning "补" (system
// letter A, X or J aside) a supplementary norm, one beginning "主" a main material.
RowKind classifyNormMode(const grid::GridModel& file, int row);
RowKind classify(const grid::GridModel& file, int row, qint32 pricingMode);

// The code a norm is looked up by: the trimmed code without a leading "A", "X" or "J".
QString lookupCode(const QString& code);

// The first shown row whose kind needs the takeoff norm-system number and whose number is not
// one of the table's; none when every such row has a known number.
std::optional<int> firstUnknownTakeoffSystem(const grid::GridModel& file, qint32 pricingMode);
// Whether any shown row would be written.
bool hasRowsToImport(const grid::GridModel& file, qint32 pricingMode);

}  // namespace imports::quantity

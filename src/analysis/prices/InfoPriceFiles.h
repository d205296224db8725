#pragma once
#include <QString>
#include <QStringList>

namespace grid {
class GridModel;
}

// The files that price the information-price grid (InfoPriceGrid.h): published price-station
// files (.sxxj, "市站信息文件", only read), project information files (.gxxj, "工程信息文件": the
// grid saved whole) and workbooks (.xls, .xlsx). Each file is read whole and checked before
// anything of it is merged, and a merge works on a copy that is taken only once it has run
// through: a bad file changes nothing.
namespace analysis::prices {

enum class PriceFileKind { None, Project, Station, Workbook };

// The kind of a file by its ending, in any letter case (".SXXJ" is a station file).
PriceFileKind priceFileKindOf(const QString& path);

// Columns of a station file.
namespace StationColumns {
inline constexpr int Code = 5;    // the material code: digits, the first two the kind code
inline constexpr int Price = 12;  // the information price
}  // namespace StationColumns

// A file read whole into `out`: a station file as it stands (row 0 its header); a project file
// or a workbook in the grid's layout (rows 0 and 1 headings, materials from row 2; a workbook's
// columns found by their captions "编码", "材料名称及规格", "工程造价信息价", "市场询价", else taken
// where the grid has them). False with the reason, naming the file, when it is no such file, is
// too narrow, or holds a price that is no finite amount; `out` is then as it was.
bool loadPriceFile(const QString& path, PriceFileKind kind, grid::GridModel& out, QString* error);

// A project file or workbook merged into the grid: each material row takes the information and
// inquiry prices of the file's first row with the same code value and exactly the same name
// (main materials, whose codes read 0, by name alone); coefficient "0", market price the
// information price, else the inquiry price. The rows matched.
int mergeProjectFile(grid::GridModel& grid, const grid::GridModel& file);

// A station file merged: rows whose code is a positive number take the price of the file's first
// row of that code as information price ("0.00"), the inquiry price emptied, the coefficient
// amount and the market price from k; rows left without an information price take their norm
// price as inquiry price, raised the same way. Main materials take no part. The rows matched.
int mergeStationFile(grid::GridModel& grid, const grid::GridModel& file, double coefficient);

// Several station files averaged per code as below and merged into the grid as one station file
// would be: the grid changes only once every file was read. False with the reason, naming the file,
// when one cannot be read; the grid is then as it was.
bool mergeStationFiles(grid::GridModel& grid, const QStringList& paths, double coefficient, QString* error,
                       int* matched = nullptr);

// Several station files averaged into one station grid: per material code, the mean of the
// prices of the files that list it ("0.00"), every row of every file counted; the first file's
// rows in their order, codes the first file lacks after them. False with the reason, naming the
// file, when one of them cannot be read.
bool averageStationFiles(const QStringList& paths, grid::GridModel& average, QString* error);

// The grid saved whole as a project information file, through a temporary file; false with the
// reason.
bool saveProjectFile(const grid::GridModel& grid, const QString& path, QString* error);

// The first row (from 1) of a station grid whose code begins with the kind code (its first two
// characters equal the whole kind text, so a kind of three characters never matches); -1 none.
int firstRowOfKind(const grid::GridModel& station, const QString& kind);

// The source text the grid keeps in cell (0, 8): the chosen file, or the folder and the names.
void setSourceText(grid::GridModel& grid, const QString& text);

}  // namespace analysis::prices

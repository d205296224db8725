#pragma once
#include <QString>

#include <functional>

class QWidget;

namespace grid {
class GridModel;
class GridWidget;
}

// The commands that the two information-price windows share (the unit work's 信息价设置 and the
// price collection's): the file dialogs, the reading and merging of price files, the .gxxj save,
// the workbook of the table and the lookup of a station file. Each file is read whole before the
// grid changes, and merged into a copy that replaces the grid only when it ran through.
namespace analysis::prices {

// The station files' folder: <program folder>/信息价.
QString priceFolder();
// "[文件来源:]-" before the source text, as the windows show it.
QString sourceCaption(const QString& sourceText);

// 导入...: one station file, project information file or workbook, or several station files
// averaged per code. Returns the source text now in the grid's cell (0, 8) (the file, or the
// folder and the names), empty when nothing was imported (cancelled, or a file refused with a
// message: a file of another kind, one that cannot be read, several files not all station files).
QString importPriceFiles(grid::GridModel& grid, double coefficient);

// 移至信息价: asked first ("请确认市场询价列数值移动至信息价列?"); on Yes the inquiry prices move to
// the information-price column. Nothing on a grid without material rows.
void moveInquiryPricesAsked(grid::GridModel& grid);

// 另存...: the grid saved whole as a project information file (.gxxj) where the save dialog says,
// through a temporary file; a failure is told.
void savePriceGridAs(const grid::GridModel& grid);

// 导出EXCEL: the table as a workbook (portrait, "材料汇总表" as its title, "工程名称:" and the name
// on the left of the header, the pages on the right) through the save dialog, which proposes
// Excel/材料汇总表.xlsx. `busy` is told while it is written. True when written.
bool exportPriceGrid(const grid::GridModel& grid, const QString& name, const std::function<void(bool busy)>& busy);

// The editing of the grid shown in `view`: only the two price columns and the market price of the
// material rows are typed, a text that is no price (letters, a negative or endless number) gives
// the old text back, `afterEdit` hears each cell typed, and Enter goes one row down but from the
// last row.
void wirePriceGridEditing(grid::GridWidget* view, grid::GridModel& grid, const std::function<void(int row, int col)>& afterEdit);

// 查询 / 查 看: a station file chosen and shown in the lookup window (frmEdit_CJXXJFind); of several
// files marked the first. Nothing when the lookup window is not there.
void showStationLookup(QWidget* owner);

}  // namespace analysis::prices

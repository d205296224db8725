#pragma once
#include <QColor>
#include <QList>
#include <QString>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}
namespace ui {
class CommandBars;
}

// Borrowed norms (借用定额): a row of the sub-item or measure sheet that takes its norm from a
// norm system other than the unit work's main one. The menu 借用 lists the norm systems; choosing
// one inserts a row that names the system in its column 2, so that the code typed into it is
// looked up in that system and priced with the unit work's region.
namespace editor {

struct RegionInfo;

// One tool of the popup mnuAddDE.
struct BorrowedNormTool {
    int id = 0;         // 1200 + n
    QString key;        // "AddDE_" n
    QString caption;    // n ". " Name
    QString tag;        // the system's SystemCode as text
    bool hidden = false;  // the unit work's own main system
};

inline const QString kBorrowedMenuBand = QStringLiteral("mnuAddDE");
inline const QString kBorrowedToolPrefix = QStringLiteral("AddDE");
inline constexpr int kBorrowedToolIdBase = 1200;
// The back colour of a borrowed row (&H00C0FFFF).
inline const QColor kBorrowedRowColor{255, 255, 192};
inline const QString kNoBorrowedPrices = QStringLiteral(
    "借用定额地区无价目表数据！\n请执行如下操作：\n"
    "[数据维护]->[定额维护]->选择专业、地区->材机库->调用参考地区->返回、生成价目表");

// AddmnuAddDE's list: one tool per DEIndex row in XH order. The unit work's own system is the
// one whose SystemCode equals mainSystemCode; its tool is there but hidden. A failing read gives
// the tools read before it.
QList<BorrowedNormTool> AddmnuAddDE(db::Connection& mainConn, long mainSystemCode);
// Puts the tools into the band mnuAddDE of a tab bar, replacing what it held. A tool that cannot
// be added is skipped.
void fillBorrowedMenu(ui::CommandBars& bar, const QList<BorrowedNormTool>& tools);

// Inserts an empty row at the sheet's current row (the row there moves down) and makes it a
// borrowed row of the system: an outline node at level 1, the code in column 2, the back colour
// from column 1 to the last. The new row becomes current, column 3. -1 (nothing done) when the
// current row is not a data row.
int InsertBorrowedRow(grid::GridModel& sheet, const QString& systemCode);

// Whether the borrowed system has material prices for the unit work's region (its table
// D_CJDJ<DJCode> holds a row of the region's CoreCode). The system is found by its code in the
// norm-system table and its database opened as every norm system's is. Throws AppError for a
// code no system has ("没有编号为<code>的定额系统！"), a database that cannot be opened, a price-table
// suffix that is not a plain name, or a failing read.
bool BorrowedSystemHasPrices(const QString& systemCode, const RegionInfo& region);

}  // namespace editor

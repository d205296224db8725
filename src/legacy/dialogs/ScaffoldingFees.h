#pragma once
#include <QString>
#include <QStringList>
#include <array>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The measure-items prompt's rule and the scaffolding fees per norm volume (table jsj of
// BillMain.mdb), without their windows.
namespace legacy {

// The prompt's kinds of unit work, numbered from 1 in this order, and its project classes.
const QStringList& UnitWorkKinds();
const QStringList& ProjectClasses();
inline constexpr int kInstallationKind = 3;

// The box "同步计算脚手架费用" follows the kind chosen: ticked for 安装工程, cleared for any other
// kind or a typed text that names none.
bool KindTicksScaffolding(const QString& kindText);
// The kind's number (1 to 5) of a text of the kind list; 0 for a text that names none.
int KindOfText(const QString& kindText);
// Both action buttons lead to the scaffolding fees only with the box ticked and kind 3.
bool PromptOpensScaffolding(int kind, bool ticked);

// The base of each volume's scaffolding fee by jsj code (1 to 20; 0 unused).
using ScaffoldingBaseTable = std::array<double, 21>;

namespace JSJColumns {
enum : int {
    Sequence = 0,
    Check = 1,
    Mark = 2,
    Name = 3,
    Base = 4,
    Rate = 5,
    LabourShare = 6,
    Fee = 7,
    Labour = 8,
    Material = 9,
    Code = 10,
    Volume = 11,
    Kind = 12,
    Range = 13,
    Explanation = 14,
    Count = 15,
};
}

// The grid's 15 columns and header row, their headers, widths and alignments.
void LayOutJSJGrid(grid::GridModel& grid);

// One row's fees from the texts already in it, each amount written "0.00" before the next reads
// it: the base of its code, fee = base x rate / 100, labour = fee x share / 100, material = fee -
// labour; the check mark ticked when the base is not 0. A code outside 1 to 19 leaves them empty.
void FillJSJFees(grid::GridModel& grid, int row, const ScaffoldingBaseTable& bases);

// The grid laid out and filled with one row per record of jsj, in the order the table gives
// them. A rate, share or code that is empty or no number shows "". On a failure the rows filled
// so far stay and the failure's description is returned; empty when every record was read.
QString FillJSJGrid(grid::GridModel& grid, db::Connection& billMain, const ScaffoldingBaseTable& bases);

}  // namespace legacy

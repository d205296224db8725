#pragma once
#include <QString>
#include <utility>

#include "libraries/data/NormSystems.h"
#include "libraries/materials/MaterialViews.h"
#include "platform/grid/GridModel.h"

namespace db {
class Connection;
}

// The composition pane of the mix and machine-shift views without a window: the components of the
// current item (a consumption grid), typing a component's code and quantity, inserting, deleting,
// copying and pasting rows, totalling the item's regional price by the machine-shift rule, and
// saving the components with the price in one transaction. Messages go through ui::MsgBox.
namespace matlib {

inline const QString kNoComposition = QStringLiteral("无复制内容！");
inline const QString kNoWorkingShifts = QStringLiteral("数据错误，年工作台班为零！");
inline const QString kNoMainMaterialInComposition = QStringLiteral("组成中不能加入主材！");
inline const QString kCompositionChanged = QStringLiteral("当前组成已修改，是否保存？");
inline const QString kSaveFailed = QStringLiteral("汇总有误!");
inline const QString kToolFailed = QStringLiteral("操作无效!");

class CompositionPane {
public:
    CompositionPane();

    grid::GridModel& grid() { return m_ds; }
    const grid::GridModel& grid() const { return m_ds; }

    // FormatCompositionGrid and the layout of every width setting: 12 columns, their captions
    // (the region's name before "价", the system's CodeName over the hidden column 9) and the
    // widths copied from the main grid.
    void Format(const QString& regionName, const QString& codeName, const grid::GridModel& main);

    // LoadComposition: the components of the parent (D_CJPB in the mixes' view, D_CJJX in the
    // machine shifts') from row 1 with the region's prices, at least 50 rows and always one empty
    // row after the last component; the parent's price as shown in the main grid. Throws on a
    // failed read (the rows read so far stay).
    void LoadComposition(db::Connection& system, View view, long long parentId, const normlib::RegionRecord& region,
                         const QString& price);
    long long parentId() const { return m_parent; }
    View view() const { return m_view; }
    // Whether components or the price were changed since the load or the last save.
    bool changed() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }
    // The price box DS_Price.
    const QString& price() const { return m_price; }
    void setPrice(const QString& price);

    // Enter in the code cell of a row whose text was `oldText`: a system code fills the row from
    // D_CJ with the row's quantity; an unknown code says so and a main material ("*") is refused,
    // both leaving the row as it was. Where the cursor goes: the quantity, or (-1, -1) to stay.
    std::pair<int, int> EnterCode(db::Connection& system, int row, const QString& oldText,
                                  const normlib::RegionRecord& region);
    // Enter in the quantity cell: an expression's value in "0.00###" and the amount; the cursor
    // goes to the next row's code, or stays on the last row.
    std::pair<int, int> EnterQuantity(int row, const QString& oldText);

    bool InsertRow();  // a copy of the current row below it
    bool DeleteRow();  // the current row removed
    void Copy();
    bool Paste();      // "无复制内容！" with nothing copied
    // TotalComposition: the price into the price box: a machine shift's by the machine-shift rule
    // (its refusal shown and the box unchanged), a mix's by the mix rule of the norm system's
    // TotalKind, as the price generator and the editor price it.
    bool TotalComposition(int totalKind);
    // SaveComposition: the parent's components (every row with a component, empty rows passed
    // over) and the price box's value as its regional price, in one transaction; the main grid's
    // row shows the price. False after "汇总有误!" with the reason; nothing stored then.
    bool SaveComposition(db::Connection& system, const normlib::RegionRecord& region, grid::GridModel& main, int mainRow);

private:
    grid::GridModel m_ds;
    QString m_clip;
    QString m_price;
    long long m_parent = 0;
    View m_view = View::PB;
    bool m_changed = false;
};

}  // namespace matlib

#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <type_traits>
#include <utility>

namespace grid {
class GridModel;
}

// The procedures of other parts of the editor that the cell-edit handler calls: pricing, code
// entry, the rows that follow a norm, other items, materials and fees, and the grid view. The
// editor window fills what it has; while a member is unset, calling it does nothing and a member
// with a result gives the value said beside it.
namespace editor {

template <class Signature>
class Seam;

template <class R, class... Args>
class Seam<R(Args...)> {
public:
    Seam() = default;
    template <class F>
    Seam& operator=(F&& procedure)
    {
        m_procedure = std::forward<F>(procedure);
        return *this;
    }
    R operator()(Args... args) const
    {
        if (m_procedure)
            return m_procedure(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
    bool isSet() const { return static_cast<bool>(m_procedure); }

private:
    std::function<R(Args...)> m_procedure;
};

// What a norm row's quantity edit hands on to the offers that follow it.
struct NormQuantityEdit {
    int gridIndex = 2;
    int row = -1;
    qint64 normId = 0;        // the row's record ID
    long systemCode = 0;      // the current norm system
    int systemIndex = 0;      // its position in the norm-system table
    double typedValue = 0;    // the evaluated expression, before unit factor and sign
    double multiple = 1;      // the code's multiple, made positive
    long measureMark = 0;     // column 46
    long mixCode = 0;         // column 43 when above 0, else 0
    QString mixSuffix;        // the code from its first "." (when mixCode > 0)
};

struct CellEditHooks {
    // ---- pricing ----
    // Prices one row of a sheet and the composite price of its bill item.
    Seam<void(grid::GridModel& grid, int row)> TotalCurrentPrice;
    // The sums of a sheet (grid index 2 or 3) without repricing its rows.
    Seam<void(int gridIndex)> TotalXJ;
    // Reprices every row of a sheet and its sums.
    Seam<void(int gridIndex)> TotalPrice;

    // ---- code entry ----
    // Opens the in-cell code editor over the current cell of a sheet.
    Seam<void(int gridIndex)> EditCode;
    // Replaces the name of the current row by the name of the row an "=" reference names.
    Seam<void(const QString& name, int gridIndex)> CopyNameFromRow;

    // ---- what follows a norm's quantity ----
    // The multiple written after "*" in a code; 1 when there is none. Unset: read here.
    Seam<double(const QString& code)> GetBSNum;
    // Main-material rows of a norm: brought to a new work quantity, or inserted under it.
    Seam<void(qint64 normId, double workQuantity, int kind)> ModifyZC;
    Seam<void(qint64 normId, double workQuantity, int kind)> CallZCFromDSorHS;
    // The offers after a norm's quantity (associated norms, measure norms, multiple conversion).
    Seam<void(const NormQuantityEdit& edit)> AfterNormQuantity;

    // ---- other items, materials, fees ----
    Seam<void()> TotalQTPrice;
    // Fills the current other-items row from the user's stored item of that number; false when
    // there is none.
    Seam<bool(long number)> FillUserQT;
    Seam<void(int kind)> ChangeCJPrice;
    Seam<void()> TotalCurrentCJPrice;
    Seam<void()> TotalCJXJ;
    // The fee calculation of the fee sheet shown.
    Seam<void()> RefreshFY;
    // A typed fee base: position 0 to 19 the base letters A to T.
    Seam<void(int position, double value)> SetFeeBase;

    // ---- the grid view ----
    // Starts editing a cell (the grid's own editor).
    Seam<void(int gridIndex, int row, int col)> StartCellEdit;
    // Fits a column's width to its contents, plus extra twips.
    Seam<void(int gridIndex, int col, int extraTwips)> FitColumnWidth;
};

}  // namespace editor

#pragma once
#include <QDialog>

#include "platform/grid/GridModel.h"

class QPushButton;
namespace grid {
class GridWidget;
}

namespace materials {
struct SelectionSums;

// The rows of the partial-summary grid vsfXJ.
namespace SummaryRows {
inline constexpr int Quantity = 1;
inline constexpr int MarketAmount = 2;
inline constexpr int RegionAmount = 3;
inline constexpr int DifferenceAmount = 4;
inline constexpr int Index = 5;
inline constexpr int Count = 6;
}  // namespace SummaryRows
namespace SummaryColumns {
inline constexpr int Caption = 0;
inline constexpr int Expression = 1;  // "算式调整": the user may type an expression
inline constexpr int Value = 2;       // "合计值": its value
inline constexpr int Count = 3;
}  // namespace SummaryColumns

// The grid of the partial summary: captions, and each sum as plain decimal text in both the
// expression and the value column.
void FillSelectionSummary(grid::GridModel& vsfXJ, const SelectionSums& sums);
// After the user typed into the expression column of a row: its value (EvalExpression, which
// shows its own message for a bad expression) into the value column.
void EvaluateSummaryRow(grid::GridModel& vsfXJ, int row);

}  // namespace materials

// "局部汇总": the sums of the lines selected in the materials grid, each of which the user may
// adjust with an arithmetic expression. Shown modally by the materials tab.
class frmEdit_SCXJ : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_SCXJ(const materials::SelectionSums& sums, QWidget* parent = nullptr);
    ~frmEdit_SCXJ() override;

    grid::GridModel& vsfXJ() { return m_grid; }
    QPushButton* cmdClose() const { return m_close; }

private:
    void vsfXJ_AfterEdit(int row, int col);

    grid::GridModel m_grid;
    grid::GridWidget* m_view = nullptr;
    QPushButton* m_close = nullptr;
};

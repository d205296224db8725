/*
 * Shows the sums of a selection in a small grid where the user can recalculate each one with an
 * expression. FillSelectionSummary writes every sum twice, as the starting expression and as the
 * value; after an edit, EvaluateSummaryRow works out the value of that row from its expression.
 * The grid belongs to the dialog and the sums come in by constant reference, so nothing typed here
 * flows back to the sheet.
 */
#include "editor/materials/frmEdit_SCXJ.h"

#include "editor/sheets/EntryCells.h"
#include "editor/materials/MaterialsGrid.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// These widths are used twice, for the columns and for the width of the dialog, so changing one
// keeps both in step.
constexpr int kCaptionWidth = 1100;  // twips
constexpr int kExpressionWidth = 2400;
constexpr int kValueWidth = 1800;
}  // namespace

namespace materials {

// Rebuilds the grid from nothing, so it can be called again on a grid already in use. It needs no
// widget, only the model.
void FillSelectionSummary(grid::GridModel& g, const SelectionSums& sums)
{
    namespace R = SummaryRows;
    namespace C = SummaryColumns;
    g.clear();
    g.setCols(C::Count);
    g.setRows(R::Count);
    // The header row is fixed, and the data rows follow from SummaryRows::Quantity on.
    g.setFixedRows(1);
    g.setText(0, C::Caption, QStringLiteral("类型"));
    g.setText(0, C::Expression, QStringLiteral("算式调整"));
    g.setText(0, C::Value, QStringLiteral("合计值"));
    const std::pair<int, QString> captions[] = {{R::Quantity, QStringLiteral("数量:")},
                                                {R::MarketAmount, QStringLiteral("市场合价:")},
                                                {R::RegionAmount, QStringLiteral("地区合价:")},
                                                {R::DifferenceAmount, QStringLiteral("差额:")},
                                                {R::Index, QStringLiteral("指标:")}};
    for (const auto& [row, caption] : captions)
        g.setText(row, C::Caption, caption);
    const std::pair<int, double> values[] = {{R::Quantity, sums.quantity},
                                             {R::MarketAmount, sums.marketAmount},
                                             {R::RegionAmount, sums.regionAmount},
                                             {R::DifferenceAmount, sums.differenceAmount},
                                             {R::Index, sums.index}};
    for (const auto& [row, value] : values) {
        // The expression starts as the plain number, so the user can append to it: a quantity of
        // 100 becomes "100*1.05" by typing the factor behind it.
        g.setText(row, C::Expression, editor::cells::plain(value));
        g.setText(row, C::Value, editor::cells::plain(value));
    }
    g.setColWidth(C::Caption, kCaptionWidth);
    g.setColWidth(C::Expression, kExpressionWidth);
    g.setColWidth(C::Value, kValueWidth);
}

// Recalculates one row only. The rows are independent: a new market amount does not alter the
// difference or the index, which keep their own expressions.
void EvaluateSummaryRow(grid::GridModel& g, int row)
{
    // Rows above Quantity are the header, whose caption would otherwise be overwritten; rows past
    // the end are ignored as well.
    if (row < SummaryRows::Quantity || row >= g.rows())
        return;
    // "100*1.05" in the expression column puts 105 in the value column, while the expression
    // itself stays as typed for further changes.
    g.setText(row, SummaryColumns::Value,
              editor::cells::plain(modFuction::EvalExpression(g.text(row, SummaryColumns::Expression))));
}

}  // namespace materials

frmEdit_SCXJ::frmEdit_SCXJ(const materials::SelectionSums& sums, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_SCXJ"));
    setWindowTitle(QStringLiteral("局部汇总"));
    // The model is filled before the view is created on it, and the cursor is placed on the first
    // expression, ready for typing.
    materials::FillSelectionSummary(m_grid, sums);
    m_grid.setEditable(true);
    m_grid.setCurrentCell(materials::SummaryRows::Quantity, materials::SummaryColumns::Expression);

    auto* layout = new QVBoxLayout(this);
    m_view = new grid::GridWidget(&m_grid, this);
    m_view->setObjectName(QStringLiteral("vsfXJ"));
    layout->addWidget(m_view, 1);
    connect(m_view, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) {
        if (e->col != materials::SummaryColumns::Expression)
            e->cancel = true;  // only the expressions are typed
    });
    connect(m_view, &grid::GridWidget::afterEdit, this, &frmEdit_SCXJ::vsfXJ_AfterEdit);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = new QPushButton(QStringLiteral("关闭(&C)"), this);
    // Closing counts as accepted, but there is no result to fetch, since the dialog is only a
    // calculator.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    // Wide enough for the three columns, high enough for the five rows.
    m_view->verticalHeader()->hide();
    // The three widths add up to 5300 twips, converted by the view itself so that the dialog
    // matches the columns as they are drawn; the frame and a margin are added below.
    const int gridWidth = m_view->columnTwipsToPixels(kCaptionWidth + kExpressionWidth + kValueWidth);
    const int rowHeight = m_view->verticalHeader()->defaultSectionSize();
    resize(gridWidth + 2 * m_view->frameWidth() + 40,
           rowHeight * materials::SummaryRows::Count + m_view->horizontalHeader()->sizeHint().height() + 90);
}

frmEdit_SCXJ::~frmEdit_SCXJ() = default;

// After an expression is entered the cursor goes to the next one, so the sums can be worked
// through from top to bottom. On the last row it stays, as there is no row below.
void frmEdit_SCXJ::vsfXJ_AfterEdit(int row, int col)
{
    if (col != materials::SummaryColumns::Expression)
        return;
    materials::EvaluateSummaryRow(m_grid, row);
    if (row + 1 < m_grid.rows())
        m_grid.setCurrentCell(row + 1, col);
}

#pragma once
#include <QList>
#include <QString>

namespace grid {
class GridModel;
}

// The composite unit-price analysis tables: one block of rows per bill item of the analysed
// sheet, breaking its composite unit price down by the rows under it, with its labour-day price,
// its unpriced main materials and the detail of its marked materials. Two tables share the
// builder: 表09 (13 columns) and the full-fee table (21 columns, with 规费 and 税金 at typed
// rates). Headless: the windows show the grid it fills and write it to a workbook.
namespace analysis {
class AnalysisSource;
}

namespace analysis::composite {

enum class Layout {
    Table09,  // 工程量清单综合单价分析表 (表09)
    FullFee,  // 全费综合单价分析表
};

struct Options {
    Layout layout = Layout::Table09;
    // 不显示未计价材: main-material rows give no composition line and the subtotal's material
    // cell leaves out their total (they are still listed among the materials).
    bool hideUnpriced = false;
    double feeRate = 0;  // 规费 as a fraction (full-fee table)
    double taxRate = 0;  // 税金 as a fraction (full-fee table)
};

struct Outcome {
    int billItems = 0;
    // Sheet rows of bill items whose quantity is empty or not a number: counted as 0.
    QList<int> badQuantityRows;
};

// The table's column count and its grid set-up (merging, widths, the empty row 0).
int columnCount(Layout layout);
void resetTable(grid::GridModel& table, Layout layout);

// Labour class (表09) or specialty number (full-fee table) of a bill code, 1 to 6, from the class
// of the bill item before it (0 before the first).
int labourClass(const QString& code, int previous, Layout layout);

// The run: the table reset, then one block per bill item in sheet order.
Outcome build(const AnalysisSource& source, const Options& options, grid::GridModel& table);

// The message that names the bill items counted with quantity 0; empty when there are none.
QString badQuantityText(const grid::GridModel& sheet, const QList<int>& rows);

}  // namespace analysis::composite

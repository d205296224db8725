#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// Key-item screening (重点项目排查): the items of the sub-item sheet ranked by amount, quantity or
// unit price, largest first (ties in sheet order), each with its share of the total amount, cut
// to the first N when asked.
namespace analysis::tables {

struct KeyItemsRequest {
    int column = 14;      // the sheet column ranked by: 14 amount, 8 quantity, 10 unit price
    bool showAll = true;  // 显示所有项; else the first `count`
    int count = 20;
    int pricingMode = 2;  // 1 norm mode: every row with a code; else the bill items
};

// The count typed into the dialog: its leading number to the nearest whole number; 0 (all rows)
// for letters or a number beyond any row count.
int keyItemsCount(const QString& typed);

// The result grid (16 columns, the sheet's header row with "序号" and "比例") filled, ranked and
// cut. Returns the total amount of the taken rows.
double buildKeyItems(const grid::GridModel& sheet, const KeyItemsRequest& request, grid::GridModel& result);

}  // namespace analysis::tables

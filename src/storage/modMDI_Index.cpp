#include "storage/modMDI.h"

#include "platform/grid/GridModel.h"

namespace modMDI {

void InitPrjIndexGrid(grid::GridModel& grid)
{
    grid.clear();
    grid.setCols(42);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setOutlineCol(0);
    grid.setEditable(true);
    static const struct {
        int col;
        const char16_t* caption;
    } kCaptions[] = {
        {0, u"工程文件目录"}, {3, u"项目名称"}, {4, u"单项工程"}, {5, u"单位工程"},
        {7, u"创建日期"}, {8, u"编制日期"}, {9, u"建筑面积"}, {10, u"编制单位"},
        {11, u"编 制 人"}, {27, u"定额选择"}, {33, u"单位工程费"},
    };
    for (const auto& c : kCaptions)
        grid.setText(0, c.col, QString::fromUtf16(c.caption));
    for (int col = 0; col < 42; ++col) {
        int width = 0;
        switch (col) {
        case 0: width = 3000; break;
        case 7: case 8: case 11: width = 1200; break;
        case 33: width = 1500; break;
        default: break;
        }
        grid.setColWidth(col, width);
        grid.setColHidden(col, width == 0);
    }
}

}  // namespace modMDI

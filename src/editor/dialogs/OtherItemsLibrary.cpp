#include "editor/dialogs/OtherItemsLibrary.h"

#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

namespace dialogs {

namespace Q = QTKColumns;

void SetQTKGrid(grid::GridModel& g)
{
    static const char* const captions[] = {"序号", "代号", "名称", "单位", "数量", "单价", "", "□"};
    static const int widths[] = {500, 800, 4500, 800, 0, 1500, 0, 300};
    g.setCols(Q::Count);
    if (g.rows() < 1)
        g.setRows(1);
    if (g.fixedRows() < 1)
        g.setFixedRows(1);
    g.setFixedCols(0);
    g.setEditable(true);
    for (int c = 0; c < Q::Count; ++c) {
        g.setText(0, c, QString::fromUtf8(captions[c]));
        g.setColWidth(c, widths[c]);
        g.setColHidden(c, widths[c] == 0);
        g.setColAlignment(c, c == Q::Price ? grid::Alignment::RightCenter
                             : c == Q::Mark ? grid::Alignment::CenterCenter
                                            : grid::Alignment::LeftCenter);
        g.setFixedAlignment(c, grid::Alignment::CenterCenter);
    }
    g.setColCheckBox(Q::Mark, true);
}

void RenumberQTK(grid::GridModel& g)
{
    for (int r = 1; r < g.rows(); ++r)
        g.setText(r, Q::Number, QString::number(r));
}

void TagQTKRows(grid::GridModel& g, bool mark)
{
    for (int r = 1; r < g.rows(); ++r)
        g.setText(r, Q::Mark, mark ? QStringLiteral("1") : QStringLiteral("0"));
}

int PutQTKtoEdit(const grid::GridModel& library, grid::GridModel& sheet)
{
    if (sheet.rows() < 2)
        sheet.setRows(2);
    int row = sheet.row();
    if (row < 1 || row >= sheet.rows())
        row = 1;
    int put = 0;
    for (int r = 1; r < library.rows(); ++r) {
        if (modFuction::LeadingNumber(library.text(r, Q::Mark).trimmed()) == 0)
            continue;
        for (int c = Q::Number; c <= Q::Price; ++c)
            sheet.setText(row, c, library.text(r, c));
        sheet.setNode(row, true);
        sheet.setOutlineLevel(row, 0);
        sheet.insertRows(row + 1);
        ++row;
        sheet.setNode(row, true);
        sheet.setOutlineLevel(row, 0);
        ++put;
    }
    if (put > 0)
        sheet.setCurrentCell(row, std::max(0, sheet.col()));
    return put;
}

}  // namespace dialogs

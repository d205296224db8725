#include "imports/OtherItemsImport.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

namespace imports {

namespace {

int keyColumn(const OtherItemsColumns& c, OtherItemsKind kind)
{
    return kind == OtherItemsKind::Special ? c.code : c.name;
}

int searchColumn(OtherItemsKind kind)
{
    switch (kind) {
    case OtherItemsKind::Page: return 2;
    case OtherItemsKind::DayWork: return 3;
    case OtherItemsKind::Special: return 1;
    }
    return 2;
}

QString text(const grid::GridModel& g, int row, int col)
{
    return col >= 0 && col < g.cols() ? g.text(row, col) : QString();
}

void makeNodes(grid::GridModel& g, int from, int to)
{
    for (int r = from; r <= to; ++r) {
        g.setNode(r, true);
        g.setOutlineLevel(r, 0);
    }
}

}  // namespace

OtherItemsColumns OtherItemsColumns::defaults(OtherItemsKind kind)
{
    OtherItemsColumns c;
    if (kind == OtherItemsKind::Special)
        c = {2, 3, 4, 5, 6};
    return c;
}

bool hasOtherItemsToImport(const grid::GridModel& preview, const OtherItemsColumns& columns, OtherItemsKind kind)
{
    const int key = keyColumn(columns, kind);
    for (int r = 2; r < preview.rows(); ++r)
        if (!text(preview, r, key).isEmpty())
            return true;
    return false;
}

int OutOtherItems(grid::GridModel& target, const grid::GridModel& preview, const OtherItemsColumns& c,
                  OtherItemsKind kind, SheetFill fill)
{
    const int search = searchColumn(kind);
    // The subtotal and total rows of the page and of the detail tables are marked in their row data.
    const ClosingMarkers markers{search, -1, static_cast<int>(RowMarker::Subtotal), static_cast<int>(RowMarker::OtherItemsTotal), 0};
    const int col = target.col() >= 0 ? target.col() : 1;
    if (fill == SheetFill::Replace) {
        target.setRows(1);
        target.setRows(preview.rows() + 5);
        makeNodes(target, 1, target.rows() - 1);
        target.setCurrentCell(1, col);
    } else if (const int closing = closingRowsStart(target, markers); closing >= 1) {
        // Above the closing subtotal and total rows, which go on closing the table.
        target.insertRows(closing, preview.rows() + 5);
        makeNodes(target, closing, closing + preview.rows() + 4);
        int k = closing - 1;
        while (k >= 1 && target.text(k, search).isEmpty())
            --k;
        target.setCurrentCell(k + 1, col);
    } else {
        const int oldLast = target.rows() - 1;
        target.setRows(preview.rows() + target.rows() + 5);
        makeNodes(target, std::max(oldLast, 1), target.rows() - 1);
        for (int k = target.rows() - 1; k >= 1; --k)
            if (!target.text(k, search).isEmpty()) {
                target.setCurrentCell(std::min(k + 1, target.rows() - 1), col);
                break;
            }
    }
    int written = 0;
    const int key = keyColumn(c, kind);
    for (int i = 2; i < preview.rows(); ++i) {
        if (text(preview, i, key).isEmpty())
            continue;
        const int row = std::max(target.row(), 1);
        if (kind == OtherItemsKind::Special) {
            target.setText(row, 1, text(preview, i, c.code));
            target.setText(row, 2, text(preview, i, c.name));
            target.setText(row, 3, text(preview, i, c.unit));
            target.setText(row, 4, text(preview, i, c.quantity));
            target.setText(row, 5, text(preview, i, c.price));
        } else {
            const double q = modFuction::LeadingNumber(text(preview, i, c.quantity));
            const double price = modFuction::LeadingNumber(text(preview, i, c.price));
            const int base = kind == OtherItemsKind::DayWork ? 3 : 2;
            if (kind == OtherItemsKind::DayWork)
                target.setText(row, 0, QString::number(written + 1));
            target.setText(row, base, text(preview, i, c.name));
            target.setText(row, base + 1, text(preview, i, c.unit));
            target.setText(row, base + 2, modFuction::FormatNumber(q, QStringLiteral("0.00#")));
            target.setText(row, base + 3, modFuction::FormatNumber(price, QStringLiteral("0.00#")));
            target.setText(row, base + 4, modFuction::FormatNumber(q * price, QStringLiteral("0.00")));
        }
        ++written;
        if (row == target.rows() - 1) {
            target.setRows(target.rows() + 1);
            makeNodes(target, target.rows() - 1, target.rows() - 1);
        }
        target.setCurrentCell(row + 1, col);
    }
    if (fill == SheetFill::Append)
        settleClosingRows(target, preview.rows(), 0, markers);
    return written;
}

}  // namespace imports

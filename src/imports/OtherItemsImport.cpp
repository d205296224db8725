#include "imports/OtherItemsImport.h"

#include "editor/measures/QTDetails.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <optional>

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

// A workbook row that only sums others (小计, 合计) and has no quantity of its own.
bool isSumLine(const QString& name, const QString& quantity)
{
    QString bare;
    for (const QChar c : name)
        if (!c.isSpace())
            bare += c;
    return quantity.trimmed().isEmpty() && (bare.contains(QStringLiteral("小计")) || bare.contains(QStringLiteral("合计")));
}

void writeDayWorkLine(grid::GridModel& target, int row, const grid::GridModel& preview, int i, const OtherItemsColumns& c)
{
    const double q = modFuction::LeadingNumber(text(preview, i, c.quantity));
    const double price = modFuction::LeadingNumber(text(preview, i, c.price));
    target.setText(row, 3, text(preview, i, c.name));
    target.setText(row, 4, text(preview, i, c.unit));
    target.setText(row, 5, modFuction::FormatNumber(q, QStringLiteral("0.00#")));
    target.setText(row, 6, modFuction::FormatNumber(price, QStringLiteral("0.00#")));
    target.setText(row, 7, modFuction::FormatNumber(q * price, QStringLiteral("0.00")));
}

// Lines appended to a day-work table laid out in sections keep their section: each goes after the
// last named line of its section, into the section's next free row or a row inserted above its
// subtotal. The section is the one the workbook's own heading names (人工, 材料, 施工机械), else
// the one the unit tells; the workbook's headings and its subtotal and total lines are not lines.
// A section the table lacks takes nothing: its lines go to materials, else machines, else labour.
int appendDayWorkBySection(grid::GridModel& target, const grid::GridModel& preview, const OtherItemsColumns& c,
                           measures::DayWorkLayout layout)
{
    using measures::DayWorkSection;
    const auto present = [&layout](DayWorkSection s) {
        if (layout.has(s))
            return s;
        for (DayWorkSection other : {DayWorkSection::Material, DayWorkSection::Machine, DayWorkSection::Labour})
            if (layout.has(other))
                return other;
        return s;
    };
    std::optional<DayWorkSection> heading;
    int written = 0;
    int lastRow = -1;
    for (int i = 2; i < preview.rows(); ++i) {
        const QString name = text(preview, i, c.name);
        if (name.isEmpty())
            continue;
        const QString quantity = text(preview, i, c.quantity);
        const bool noFigures = quantity.trimmed().isEmpty() && text(preview, i, c.price).trimmed().isEmpty();
        if (noFigures)
            if (const auto named = measures::dayWorkSectionOfHeading(name)) {
                heading = named;
                continue;
            }
        if (isSumLine(name, quantity))
            continue;
        const DayWorkSection section = present(heading ? *heading : measures::dayWorkSectionOfUnit(text(preview, i, c.unit)));
        const size_t s = static_cast<size_t>(section);
        int row = layout.heading[s] + 1;
        for (int r = layout.subtotal[s] - 1; r > layout.heading[s]; --r)
            if (!target.text(r, 3).isEmpty()) {
                row = r + 1;
                break;
            }
        if (row >= layout.subtotal[s]) {
            // The section is full: a row of its own above the section's subtotal.
            row = layout.subtotal[s];
            target.insertRows(row);
            makeNodes(target, row, row);
            for (size_t k = 0; k < layout.heading.size(); ++k) {
                if (layout.heading[k] >= row)
                    ++layout.heading[k];
                if (layout.subtotal[k] >= row)
                    ++layout.subtotal[k];
            }
        }
        writeDayWorkLine(target, row, preview, i, c);
        lastRow = row;
        ++written;
    }
    measures::RenumberDayWork(target);
    if (lastRow >= 1)
        target.setCurrentCell(std::min(lastRow + 1, target.rows() - 1), target.col() >= 0 ? target.col() : 1);
    return written;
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
    if (kind == OtherItemsKind::DayWork && fill == SheetFill::Append)
        if (const measures::DayWorkLayout layout = measures::dayWorkLayout(target); layout.any())
            return appendDayWorkBySection(target, preview, c, layout);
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
            if (kind == OtherItemsKind::DayWork) {
                target.setText(row, 0, QString::number(written + 1));
                writeDayWorkLine(target, row, preview, i, c);
            } else {
                const double q = modFuction::LeadingNumber(text(preview, i, c.quantity));
                const double price = modFuction::LeadingNumber(text(preview, i, c.price));
                target.setText(row, 2, text(preview, i, c.name));
                target.setText(row, 3, text(preview, i, c.unit));
                target.setText(row, 4, modFuction::FormatNumber(q, QStringLiteral("0.00#")));
                target.setText(row, 5, modFuction::FormatNumber(price, QStringLiteral("0.00#")));
                target.setText(row, 6, modFuction::FormatNumber(q * price, QStringLiteral("0.00")));
            }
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

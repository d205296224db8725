/*
 * Keeps the sequence numbers and fold marks of a sheet in step with the level text its rows carry,
 * and finds group limits from the same levels. The level text is the source: rowLevel reads it,
 * and RefreshXH carries it over to the grid's nodes for the rows it marks. Folding and
 * FindStartRow work on that grid outline, while FindEndRow and HasCSLongCode read the text
 * directly and do not depend on it.
 */
#include "editor/commands/SheetOutline.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"

#include <exception>

namespace editor {
namespace {

void setIfDifferent(grid::GridModel& sheet, int row, int col, const QString& text)
{
    // An equal text is not written again, so a renumbering that changes nothing makes no cell
    // writes.
    if (sheet.text(row, col) != text)
        sheet.setText(row, col, text);
}

void makeNode(grid::GridModel& sheet, int row, int level)
{
    if (!sheet.isNode(row))
        sheet.setNode(row, true);
    if (sheet.outlineLevel(row) != level)
        sheet.setOutlineLevel(row, level);
}

bool hasCode(const grid::GridModel& sheet, int row)
{
    return !sheet.text(row, SheetColumns::Code).isEmpty();
}

}  // namespace

int rowLevel(const grid::GridModel& sheet, int row)
{
    // A row with an empty level reads as 0, the level of a bill item; callers that need a real
    // item also test the code.
    return checked::leadingIntegerOr<int>(sheet.text(row, SheetColumns::Level), 0);
}

void RefreshXH(grid::GridModel& sheet, qint32 pricingMode)
{
    const bool normMode = pricingMode == kNormPricing;
    grid::GridModel::BatchUpdate batch(sheet);
    long counter = 0;
    for (int row = SheetColumns::FirstDataRow; row < sheet.rows(); ++row) {
        // A row that cannot be numbered is passed over; the walk goes on.
        try {
            const int level = rowLevel(sheet, row);
            if (normMode) {
                if (level == SheetLevel::Norm) {
                    // Only coded rows advance the counter: rows with codes A, none, B get 1, an
                    // empty text and 2.
                    if (hasCode(sheet, row))
                        setIfDifferent(sheet, row, SheetColumns::Sequence, QString::number(++counter));
                    else
                        setIfDifferent(sheet, row, SheetColumns::Sequence, QString());
                    makeNode(sheet, row, SheetLevel::Norm);
                } else if (level == SheetLevel::MainMaterial) {
                    setIfDifferent(sheet, row, SheetColumns::Sequence, QString());
                    makeNode(sheet, row, SheetLevel::MainMaterial);
                }
            } else {
                // A level-0 row without a code matches neither branch and keeps its column 0 text.
                if (level == SheetLevel::Bill && hasCode(sheet, row)) {
                    setIfDifferent(sheet, row, SheetColumns::Sequence, QString::number(++counter));
                    makeNode(sheet, row, SheetLevel::Bill);
                } else if (level == SheetLevel::Norm || level == SheetLevel::MainMaterial) {
                    setIfDifferent(sheet, row, SheetColumns::Sequence, QString());
                }
            }
        } catch (const std::exception&) {
        }
    }
}

int FindStartRow(const grid::GridModel& sheet, int SendRow)
{
    return sheet.outlineRoot(SendRow);
}

void ExpandNode(grid::GridModel& grid)
{
    grid::GridModel::BatchUpdate batch(grid);
    for (int row = 1; row < grid.rows(); ++row) {
        // The hidden flag is cleared apart from the fold state, because a row can be hidden
        // without lying under a folded node.
        if (grid.rowHiddenFlag(row))
            grid.setRowHidden(row, false);
        if (grid.isNode(row) && grid.isCollapsed(row))
            grid.setCollapsed(row, false);
    }
}

void CloseNode(grid::GridModel& grid)
{
    grid::GridModel::BatchUpdate batch(grid);
    for (int row = 1; row < grid.rows(); ++row) {
        // Each row has its own try, so one node that fails to fold does not stop the rest.
        try {
            if (grid.isNode(row) && !grid.isCollapsed(row))
                grid.setCollapsed(row, true);
        } catch (const std::exception&) {
        }
    }
}

bool HasCSLongCode(const grid::GridModel& measures)
{
    for (int row = SheetColumns::FirstDataRow; row < measures.rows(); ++row)
        if (rowLevel(measures, row) == SheetLevel::Bill && measures.text(row, SheetColumns::Code).size() > 4)
            return true;
    return false;
}

int FindEndRow(const grid::GridModel& sheet, int SendRow)
{
    if (SendRow < 0)
        return 0;
    // With SendRow 3 and the next level-0 row at 7 the result is 6. A result of 0 means no end was
    // found, so callers must test for it before using it as a row.
    for (int row = SendRow; row < sheet.rows(); ++row)
        if (rowLevel(sheet, row) == SheetLevel::Bill)
            return row > SendRow ? row - 1 : 0;
    return 0;
}

}  // namespace editor

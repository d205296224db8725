#include "editor/commands/SheetKeys.h"

#include "editor/commands/SheetOutline.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"

namespace editor {
namespace {

namespace C = SheetColumns;

constexpr int kOtherItemsSequence = 1;  // column 1 of the other items
constexpr int kOtherItemsUnit = 3;
constexpr int kRowsAddedByDown = 5;
constexpr int kRowsAddedByEnter = 10;
constexpr int kBillGuideCodeLength = 9;
constexpr int kPrefixLength = 3;  // "主材-", "说明-"

bool isSheet(int gridIndex)
{
    return gridIndex == EditorGrid::SubItems || gridIndex == EditorGrid::Measures;
}

long number(const grid::GridModel& g, int row, int col)
{
    return checked::leadingIntegerOr<long>(g.text(row, col), 0);
}

long rowKind(const grid::GridModel& g, int row)
{
    return number(g, row, C::RowKind);
}

bool isLastRow(const grid::GridModel& g, int row)
{
    return row == g.rows() - 1;
}

bool isBillItem(const grid::GridModel& g, int row)
{
    return rowLevel(g, row) == SheetLevel::Bill && rowKind(g, row) == static_cast<long>(SheetRowKind::BillItem)
           && !g.text(row, C::Code).isEmpty();
}

// A row with a code beneath the row in its outline group.
bool hasRowsUnder(const grid::GridModel& g, int row)
{
    for (int r = row + 1; r <= g.groupEnd(row) && r < g.rows(); ++r)
        if (!g.text(r, C::Code).isEmpty())
            return true;
    return false;
}

// A title, subtotal or total row (and the other rows the program keeps, with a marker of their
// own in the record column).
bool isMarkerRow(const grid::GridModel& g, int row)
{
    const long kind = rowKind(g, row);
    return kind == static_cast<long>(SheetRowKind::Title) || kind == static_cast<long>(SheetRowKind::Subtotal)
           || number(g, row, C::RecordId) < 0;
}

// Cells whose text means nothing on the row, or that the pricing writes over: typing into them
// would show a figure that nothing counts and that the next pricing takes away. The amounts,
// fee bases and composite prices and amounts are the pricing's on every row; a content ratio
// belongs to a row under a bill item; a bill item's labour, material and machine prices mean
// nothing (its parts are the composite ones, from its rows), and its unit price is its composite
// price once it has rows; a title, subtotal or total row takes no quantity, ratio or price.
bool meansNothing(const grid::GridModel& g, int row, int col, const EditState& state)
{
    if (col >= C::Amount && col <= C::MainMaterialAmount)
        return true;
    if (row < C::FirstDataRow || row >= g.rows())
        return false;
    if (isMarkerRow(g, row))
        return col >= C::BaseQuantity && col <= C::MachinePrice;
    if (col == C::ContentRatio) {
        const int root = g.outlineRoot(row);
        return state.pricingMode != kBillPricing || rowLevel(g, row) == SheetLevel::Bill || root < C::FirstDataRow
               || root == row || !isBillItem(g, root);
    }
    if (state.pricingMode == kBillPricing && isBillItem(g, row)) {
        if (col >= C::LabourPrice && col <= C::MachinePrice)
            return true;
        if (col == C::UnitPrice)
            return hasRowsUnder(g, row);
    }
    return false;
}

}  // namespace

bool IsLockedBillRow(const grid::GridModel& sheet, int row, const EditState& state)
{
    if (state.pricingMode != 2 || !state.billLocked)
        return false;
    if (row < C::FirstDataRow || row >= sheet.rows())
        return false;
    return rowLevel(sheet, row) == 0 && !sheet.text(row, C::Code).isEmpty();
}

StartEdit StartEditRule(const grid::GridModel& grid, int gridIndex, int row, int col, const EditState& state)
{
    StartEdit rule;
    if (isSheet(gridIndex)) {
        if (IsLockedBillRow(grid, row, state)) {
            rule.allowed = false;
            return rule;
        }
        if (col == C::Code) {
            rule.codeEditor = true;
            return rule;
        }
        if (col == C::Check)
            return rule;
        rule.hideFloating = true;
        if (col == C::Name && rowKind(grid, row) == static_cast<long>(SheetRowKind::BillItem))
            rule.list = EditList::TextButton;
        else if (col == C::Unit)
            rule.list = EditList::Units;
        else
            rule.list = EditList::None;
        if ((col == C::BaseQuantity && state.unitDisplay == UnitDisplay::NormUnits)
            || (col == C::Quantity && state.unitDisplay == UnitDisplay::BaseUnits)
            || (col >= C::BaseUnitPrice && col <= C::BaseMachineAmount) || meansNothing(grid, row, col, state))
            rule.allowed = false;
        return rule;
    }
    if (gridIndex == EditorGrid::OtherItems && col == kOtherItemsUnit)
        rule.list = EditList::Units;
    return rule;
}

KeyOutcome GridKeyDown(const grid::GridModel& grid, int gridIndex, int row, int keyCode)
{
    KeyOutcome out;
    if (row < grid.fixedRows() || row >= grid.rows())
        return out;
    if (keyCode == kKeyDown && (isSheet(gridIndex) || gridIndex == EditorGrid::OtherItems) && isLastRow(grid, row)) {
        // The key then moves the cursor into the first new row, as it moves anywhere else.
        out.rowsAdded = kRowsAddedByDown;
        out.addedLevel = grid.outlineLevel(row);
        return out;
    }
    if (!isSheet(gridIndex))
        return out;
    if (keyCode == kKeyPadPlus) {
        out.consumed = true;
        out.command = KeyRowCommand::AddNodeRow;
        out.commandRow = row;
    } else if (keyCode == kKeyPadMinus) {
        out.consumed = true;
        out.command = KeyRowCommand::DeleteRow;
        out.commandRow = row;
    }
    return out;
}

KeyOutcome EditKeyDown(const grid::GridModel& grid, int gridIndex, int row, int col, int keyCode, qint32 pricingMode)
{
    KeyOutcome out;
    if (!isSheet(gridIndex) || row < grid.fixedRows() || row >= grid.rows())
        return out;
    if (keyCode == kKeyPadPlus) {
        // In a cell that holds text the plus sign is typed (an expression goes on).
        if (grid.text(row, col).isEmpty()) {
            out.consumed = true;
            out.command = KeyRowCommand::AddNodeRow;
            out.commandRow = row;
        }
        return out;
    }
    if (keyCode != kKeyEnter || (col != C::BaseQuantity && col != C::Quantity))
        return out;
    if (rowKind(grid, row) == static_cast<long>(SheetRowKind::MainMaterial)) {
        out.targetRow = row;
        out.targetCol = C::UnitPrice;
        out.startEdit = true;
        return out;
    }
    int target = row + 1;
    if (!isLastRow(grid, row)) {
        if (grid.isNode(row) && grid.isCollapsed(row)) {
            target = grid.nextSibling(row);
            if (target < 0)
                return out;
        }
    } else {
        out.rowsAdded = kRowsAddedByEnter;
        out.addedLevel = pricingMode == 1 ? SheetLevel::BaseNormMode : SheetLevel::BaseBillMode;
    }
    // After the quantity of a bill or of its last norm, the next code belongs under that bill:
    // when the row below holds something of its own level (another bill, a title), an empty
    // norm row is made for it in the bill's group rather than the code going over that row.
    if (pricingMode == kBillPricing && target == row + 1 && target < grid.rows()
        && !grid.text(row, C::Code).isEmpty()
        && (grid.text(target, C::Level).isEmpty() || number(grid, target, C::Level) == SheetLevel::Bill)
        && (!grid.text(target, C::Code).isEmpty() || !grid.text(target, C::Name).isEmpty())) {
        out.command = KeyRowCommand::AddNodeRow;
        out.commandRow = row;
        out.targetCol = C::Code;
        out.rowsAdded = 0;
        return out;
    }
    out.targetRow = target;
    out.targetCol = C::Code;
    return out;
}

CharOutcome EditKeyPress(const grid::GridModel& grid, int gridIndex, int row, int col, QChar ch)
{
    CharOutcome out;
    out.ch = ch;
    if (isSheet(gridIndex) && col == C::BaseQuantity) {
        // Full-width brackets typed with a Chinese input method become the evaluator's own.
        if (ch == QChar(0xFF08))
            out.ch = QLatin1Char('(');
        else if (ch == QChar(0xFF09))
            out.ch = QLatin1Char(')');
        return out;
    }
    if (gridIndex != EditorGrid::OtherItems || col != kOtherItemsSequence || row < grid.fixedRows()
        || row >= grid.rows())
        return out;
    // "(" is typed as it is: it adds no rows.
    if (ch == QLatin1Char('+')) {
        out.ch = QChar();
        out.insertRowBelow = true;
        out.targetRow = row + 1;
        out.targetCol = kOtherItemsSequence;
    } else if (ch == QLatin1Char('-')) {
        out.ch = QChar();
        out.removeOrEmptyRow = true;
        out.targetCol = kOtherItemsSequence;
    }
    return out;
}

void ApplyOtherItemsChar(grid::GridModel& grid, int row, const CharOutcome& outcome)
{
    if (outcome.insertRowBelow) {
        const int level = grid.outlineLevel(row);
        grid.insertRows(row + 1, 1);
        grid.setNode(row + 1, true);
        grid.setOutlineLevel(row + 1, level);
        grid.setCurrentCell(row + 1, outcome.targetCol);
    } else if (outcome.removeOrEmptyRow) {
        const bool onlyRow = grid.rows() - grid.fixedRows() == 1;
        if (onlyRow) {
            for (int c = 1; c < grid.cols(); ++c)
                grid.setText(row, c, QString());
            grid.setCurrentCell(row, outcome.targetCol);
        } else {
            grid.removeRows(row, 1);
            grid.setCurrentCell(std::min(row, grid.rows() - 1), outcome.targetCol);
        }
    }
}

void AppendKeyRows(grid::GridModel& grid, int gridIndex, const KeyOutcome& outcome)
{
    if (outcome.rowsAdded <= 0)
        return;
    const int first = grid.rows();
    {
        grid::GridModel::BatchUpdate batch(grid);
        grid.setRows(first + outcome.rowsAdded);
        for (int r = first; r < grid.rows(); ++r) {
            grid.setNode(r, true);
            grid.setOutlineLevel(r, outcome.addedLevel);
            if (isSheet(gridIndex))
                grid.setText(r, C::Level, QString::number(outcome.addedLevel));
        }
    }
}

GuideTarget RowGuide(const grid::GridModel& sheet, int row, bool mainMaterialGuide)
{
    GuideTarget target;
    if (row < C::FirstDataRow || row >= sheet.rows())
        return target;
    const long kind = rowKind(sheet, row);
    const bool hasRecord = modFuction::LeadingNumber(sheet.text(row, C::RecordId)) > 0;
    const QString code = sheet.text(row, C::Code);
    if (kind == static_cast<long>(SheetRowKind::BillItem) && hasRecord) {
        const QString bill = code.left(kBillGuideCodeLength);
        if (!bill.isEmpty())
            target = {GuideKind::Bill, bill};
    } else if ((kind == static_cast<long>(SheetRowKind::Norm) || kind == static_cast<long>(SheetRowKind::ConversionVariant)
                || kind == static_cast<long>(SheetRowKind::OwnConversions))
               && hasRecord) {
        const QString volume = QString::number(number(sheet, row, C::Volume));
        const long chapter = number(sheet, row, C::Chapter);
        const QString item = QString::number(number(sheet, row, C::Item));
        QString norm = chapter <= 0 ? volume + QLatin1Char('-') + item
                                    : volume + QLatin1Char('-') + QString::number(chapter) + QLatin1Char('-') + item;
        if (code.contains(QLatin1Char('B')))
            norm = code;
        target = {GuideKind::Norm, norm};
    } else if ((kind == static_cast<long>(SheetRowKind::MainMaterial) || kind == static_cast<long>(SheetRowKind::Explanation))
               && mainMaterialGuide) {
        target = {GuideKind::MainMaterial, code.mid(kPrefixLength)};
    }
    return target;
}

PaneContent RowPane(const grid::GridModel& sheet, int row, qint32 pricingMode)
{
    PaneContent pane;
    const long kind = rowKind(sheet, row);
    const double record = modFuction::LeadingNumber(sheet.text(row, C::RecordId));
    if (pricingMode == 1 && record < 1) {
        pane.moveGuides = false;
        return pane;
    }
    if (kind == static_cast<long>(SheetRowKind::BillItem)) {
        pane.layout = PaneLayout::Bill;
        pane.fill = PaneFill::Characteristics;
        return pane;
    }
    pane.fees = true;
    if (record > 0 && (kind == static_cast<long>(SheetRowKind::Norm) || kind == static_cast<long>(SheetRowKind::ConversionVariant)))
        pane.fill = PaneFill::NormResources;
    else if (kind == static_cast<long>(SheetRowKind::OwnConversions))
        pane.fill = PaneFill::OwnConversions;
    else if (kind == static_cast<long>(SheetRowKind::MainMaterial))
        pane.fill = PaneFill::MainMaterial;
    return pane;
}

QString CurrentRowText(int row)
{
    return QStringLiteral("当前行：") + QString::number(row);
}

QString ScrollTipText(const grid::GridModel& grid, int row)
{
    return QStringLiteral(" 第 ") + QString::number(row) + QStringLiteral("行: ") + grid.text(row, C::Code)
           + grid.text(row, C::Name);
}

bool IsQuantityEntryColumn(int col)
{
    return col == C::BaseQuantity || col == C::Quantity;
}

}  // namespace editor

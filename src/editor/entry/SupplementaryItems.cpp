/*
 * Moves supplementary items between the grids of a dialog and the sheet, and from the sheet into
 * the other-items table. The row kind in the sheet is what identifies such an item, so every path
 * checks or sets it before relying on it. PutBCtoEdit writes an item's columns, then refreshes the
 * bill item above it, then prices the row, and renumbers the whole sheet once at the end. Existing
 * items are addressed by sheet row number, so those numbers must stay valid while a dialog grid is
 * being worked through.
 */
#include "editor/entry/SupplementaryItems.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <QColor>
#include <algorithm>
#include <set>
#include <vector>

namespace editor {

namespace {

namespace B = SupplementaryColumns;
namespace C = SheetColumns;

// Upper end of the system codes accepted from the dialog; 0, blank or 16 makes writeItem use the
// main system's code instead.
constexpr long kHighestSystemCode = 15;
const QString kPriceFormat = QStringLiteral("0.00");
const QString kRatioFormat = QStringLiteral("0.00###");
const QString kOtherItemsQuantityFormat = QStringLiteral("0.00#");

double num(const QString& text)
{
    return modFuction::LeadingNumber(text.trimmed());
}

double num(const grid::GridModel& g, int row, int col)
{
    return num(g.text(row, col));
}

QString price(double value)
{
    return modFuction::FormatNumber(value, kPriceFormat);
}

// The kind cell holds a number as text. An empty cell is ruled out first, and the comparison is
// made on the unrounded number, so "9" and "10" qualify but "9.5" does not.
bool isSupplementaryKind(const grid::GridModel& sheet, int row)
{
    const QString kind = sheet.text(row, C::RowKind).trimmed();
    if (kind.isEmpty())
        return false;
    const double k = num(kind);
    return k == static_cast<int>(SheetRowKind::SupplementaryBeforeTax) || k == static_cast<int>(SheetRowKind::SupplementaryAfterTax);
}

// Writes the columns an item of the dialog gives a sheet row.
void writeItem(grid::GridModel& sheet, int r, const grid::GridModel& bc, int d, const SupplementaryContext& ctx)
{
    // A system that does not convert to an integer becomes 0, which lies outside the range and so
    // also ends at the main system.
    const long dialogSystem = checked::toIntegerOr<long>(num(bc, d, B::System), 0);
    const long system = dialogSystem >= 1 && dialogSystem <= kHighestSystemCode ? dialogSystem : ctx.mainSystemCode;
    const QString unit = bc.text(d, B::Unit);
    const QString quantity = modFuction::FormatNumber(num(bc, d, B::Quantity), modFuction::QuantityFormat);
    const double unitPrice = num(bc, d, B::Price);
    const double labour = num(bc, d, B::Labour);
    const double machine = num(bc, d, B::Machine);
    const double basePrice = num(bc, d, B::BasePrice);
    const double baseLabour = num(bc, d, B::BaseLabour);
    const double baseMachine = num(bc, d, B::BaseMachine);

    sheet.setText(r, C::RowSystem, QString::number(system));
    sheet.setText(r, C::Name, bc.text(d, B::Name));
    sheet.setText(r, C::Unit, unit);
    sheet.setText(r, C::AuxText, unit);
    sheet.setText(r, C::BaseQuantity, quantity);
    sheet.setText(r, C::Quantity, quantity);
    sheet.setText(r, C::UnitPrice, price(unitPrice));
    sheet.setText(r, C::LabourPrice, price(labour));
    // The material part is always what the price leaves after labour and machines.
    sheet.setText(r, C::MaterialPrice, price(unitPrice - labour - machine));
    sheet.setText(r, C::MachinePrice, price(machine));
    sheet.setText(r, C::BaseUnitPrice, price(basePrice));
    sheet.setText(r, C::BaseLabourPrice, price(baseLabour));
    // Derived like the material part above: base price 90 with labour 25 and machines 15 leaves
    // "50.00". The dialog's own material columns are ignored.
    sheet.setText(r, C::BaseMaterialPrice, price(basePrice - baseLabour - baseMachine));
    sheet.setText(r, C::BaseMachinePrice, price(baseMachine));
    // Only the exact text "税后" makes an item after tax; an empty or different type counts as
    // before tax.
    const bool afterTax = bc.text(d, B::Type).trimmed() == kAfterTax;
    sheet.setText(r, C::RowKind,
                  rowKindText(afterTax ? SheetRowKind::SupplementaryAfterTax : SheetRowKind::SupplementaryBeforeTax));
    // Uses the resolved system, not the dialog's entry, so that the volume agrees with the
    // RowSystem cell written above.
    const SupplementaryVolume volume = supplementaryVolume(system, bc.text(d, B::Specialty).trimmed());
    if (!volume.volume.isEmpty())
        sheet.setText(r, C::Volume, volume.volume);
    if (!volume.chapter.isEmpty())
        sheet.setText(r, C::Chapter, volume.chapter);
    if (!volume.item.isEmpty())
        sheet.setText(r, C::Item, volume.item);
    sheet.setText(r, C::ProvisionalPrice, price(num(bc, d, B::Provisional)));
}

// Bill mode: the item's share of its bill item's quantity, and the bill item's provisional
// amount as the sum over all its supplementary items (not only the one just written).
void updateBillItem(grid::GridModel& sheet, int r, const SupplementaryContext& ctx)
{
    if (ctx.pricingMode != 2)
        return;
    // An item without a bill item above it has nothing to share or to sum, so a parent outside the
    // data rows, or the row itself, ends the update.
    const int parent = sheet.outlineParent(r);
    if (parent < C::FirstDataRow || parent == r)
        return;
    // A bill quantity of 0 leaves the ratio as it was and avoids a division by zero. Otherwise 5
    // of 20 gives "0.25" and 1 of 3 gives "0.33333".
    const double parentQuantity = num(sheet, parent, C::Quantity);
    if (parentQuantity != 0)
        sheet.setText(r, C::ContentRatio, modFuction::FormatNumber(num(sheet, r, C::Quantity) / parentQuantity, kRatioFormat));
    // Summed afresh from the sheet, so the item's own quantity and provisional price must already
    // be written. Two items of 2 x 15 and 3 x 10 give 60.
    double provisional = 0;
    const int end = sheet.groupEnd(parent);
    // The group can hold deeper rows and other kinds; only direct children that are supplementary
    // items count.
    for (int row = parent + 1; row <= end && row < sheet.rows(); ++row)
        if (sheet.outlineParent(row) == parent && isSupplementaryKind(sheet, row))
            provisional += num(sheet, row, C::Quantity) * num(sheet, row, C::ProvisionalPrice);
    sheet.setText(parent, C::ProvisionalPrice, modFuction::FormatNumber(provisional, modFuction::AmountFormat));
}

}  // namespace

// Starts from volume "50" and replaces it for certain pairs: system 1 with "装饰" gives "9", system
// 15 with "装饰" gives volume "1" and chapter "10", system 14 or 15 with "安装" gives "2". The volume
// is therefore never empty, while chapter and item often are.
SupplementaryVolume supplementaryVolume(long system, const QString& specialty)
{
    SupplementaryVolume v;
    v.volume = QStringLiteral("50");
    if (system == 1 || system == 3) {
        // In these two systems the specialty may also be given as the number 9 instead of the
        // word.
        if (specialty == QStringLiteral("装饰") || num(specialty) == 9)
            v.volume = QStringLiteral("9");
    } else if (system == 14 || system == 15) {
        if (specialty == QStringLiteral("装饰")) {
            v.volume = QStringLiteral("1");
            if (system == 14)
                v.item = QStringLiteral("1709");
            else
                v.chapter = QStringLiteral("10");
        } else if (specialty == QStringLiteral("安装")) {
            v.volume = QStringLiteral("2");
        }
    }
    return v;
}

// Rewrites every number from the top, whatever the rows held before, so gaps and duplicates left
// by inserting or deleting rows disappear. The code and the record id carry the same number.
void GetBCOrder(grid::GridModel& sheet)
{
    int n = 0;
    for (int row = C::FirstDataRow; row < sheet.rows(); ++row) {
        if (!isSupplementaryKind(sheet, row))
            continue;
        ++n;
        sheet.setText(row, C::Code, kSupplementaryPrefix + QString::number(n));
        sheet.setText(row, C::RecordId, QString::number(n));
    }
}

void FillOneBCDE(grid::GridModel& sheet)
{
    const int r = sheet.row();
    if (r < C::FirstDataRow || r >= sheet.rows())
        return;
    // The kind must be set before GetBCOrder runs, because the numbering finds its rows by kind
    // and would otherwise pass this one over.
    sheet.setText(r, C::RowKind, rowKindText(SheetRowKind::SupplementaryBeforeTax));
    sheet.setText(r, C::Level, QStringLiteral("1"));
    GetBCOrder(sheet);
}

int PutBCtoEdit(grid::GridModel& sheet, const grid::GridModel& newBC, const grid::GridModel& oldBC, bool newItemsTab,
                const SupplementaryContext& ctx)
{
    const int r = sheet.row();
    if (r < C::FirstDataRow || r >= sheet.rows())
        return -1;
    auto priceRow = [&](int row) {
        if (ctx.TotalCurrentPrice)
            ctx.TotalCurrentPrice(sheet, row);
    };
    if (newItemsTab) {
        // Runs backwards because each item is inserted at the same row r and pushes the earlier
        // ones down: inserting C, B, A leaves A, B, C from r on. Row 0 is the heading.
        for (int d = newBC.rows() - 1; d >= 1; --d) {
            if (newBC.text(d, B::Name).trimmed().isEmpty())
                continue;
            sheet.insertRows(r);
            // Node and outline level are set before updateBillItem, which finds the bill item
            // through the outline.
            sheet.setNode(r, true);
            sheet.setOutlineLevel(r, SheetLevel::Norm);
            writeItem(sheet, r, newBC, d, ctx);
            sheet.setText(r, C::Level, QStringLiteral("1"));
            sheet.setText(r, C::Mark, CheckValue::Unchecked);
            updateBillItem(sheet, r, ctx);
            priceRow(r);
        }
    } else {
        // Nothing is inserted or removed in this branch, so the row numbers held in the Id column
        // stay valid through the loop. An empty Id reads as 0 and is skipped.
        for (int d = 1; d < oldBC.rows(); ++d) {
            const int row = checked::toIntegerOr<int>(num(oldBC, d, B::Id), 0);
            // The dialog was filled from this sheet; a row that is no longer a supplementary
            // item is not overwritten.
            if (row < C::FirstDataRow || row >= sheet.rows() || !isSupplementaryKind(sheet, row))
                continue;
            writeItem(sheet, row, oldBC, d, ctx);
            // An item that now has a price is shown in black; at 0 or below the row keeps its
            // colour.
            if (num(sheet, row, C::UnitPrice) > 0)
                sheet.setForeColor(grid::CellRange(row, C::Check, row, sheet.cols() - 1), QColor(0, 0, 0));
            updateBillItem(sheet, row, ctx);
            priceRow(row);
        }
    }
    GetBCOrder(sheet);
    sheet.setCurrentCell(r, C::Code);
    return r;
}

int PutBCtoQT(grid::GridModel& sheet, grid::GridModel& otherItems, const grid::GridModel& oldBC)
{
    // Searches upwards for the last named row and stops there, so the block is inserted above that
    // row. An empty table keeps p at 1, just below the heading.
    int p = 1;
    for (int row = otherItems.rows() - 1; row >= 1; --row)
        if (!otherItems.text(row, 2).trimmed().isEmpty()) {
            p = row;
            break;
        }
    if (otherItems.rows() < 2)
        otherItems.setRows(2);
    // The set yields the sheet rows in ascending order, each once, for the removal; the vector
    // keeps the dialog's order for the copy.
    std::set<int> leaving;
    std::vector<int> going;  // the dialog's rows that move, in its order
    for (int d = 1; d < oldBC.rows(); ++d) {
        const int row = checked::toIntegerOr<int>(num(oldBC, d, B::Id), 0);
        if (row < C::FirstDataRow || row >= sheet.rows() || !isSupplementaryKind(sheet, row))
            continue;
        if (num(sheet, row, C::RowKind) != static_cast<int>(SheetRowKind::SupplementaryBeforeTax))
            continue;  // after tax: stays in the sheet, counted there only
        leaving.insert(row);
        going.push_back(d);
    }
    const int moved = static_cast<int>(going.size());
    // In one block at p, in the dialog's order.
    if (moved > 0)
        otherItems.insertRows(p, moved);
    for (int k = 0; k < moved; ++k) {
        const int d = going[static_cast<size_t>(k)];
        otherItems.setText(p + k, 2, oldBC.text(d, B::Name));
        otherItems.setText(p + k, 3, oldBC.text(d, B::Unit));
        otherItems.setText(p + k, 4, modFuction::FormatNumber(num(oldBC, d, B::Quantity), kOtherItemsQuantityFormat));
        otherItems.setText(p + k, 5, price(num(oldBC, d, B::Price)));
    }
    // All in one pass: a large sheet gives up thousands of items.
    std::vector<std::pair<int, int>> blocks;
    // Each leaving row becomes a block of length 1. The removal waits until the whole dialog has
    // been read, because its Id values are sheet row numbers and would shift with the first row
    // removed.
    blocks.reserve(leaving.size());
    for (int row : leaving)
        blocks.emplace_back(row, 1);
    if (!blocks.empty())
        sheet.removeRowBlocks(std::move(blocks));
    return moved;
}

}  // namespace editor

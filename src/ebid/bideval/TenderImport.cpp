/*
 * Writes a tender's bill list and measure list into the sub-item and measures sheets as though
 * each row were entered by hand. ImportTender guards the run: it checks the pricing mode, asks
 * about existing rows, keeps copies of both sheets and calls OutQDToMVPX once per sheet.
 * OutQDToMVPX sorts each list row by its code and enters it at the sheet's current cell, so that
 * cell is state shared with the target's entry operations. Tab, prepared sheet and writer must
 * follow in that order for each sheet.
 */
#include "ebid/bideval/TenderImport.h"

#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/EditorToolTables.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "imports/core/ImportRun.h"
#include "imports/core/ImportTarget.h"
#include "imports/core/SheetPreparation.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

namespace bideval {

namespace SC = SheetColumns;

// The dash is tested first, so the prefixes count only in codes that have one: "补1-2" is a
// supplementary item, while "补001" is a bill, which isSupplementaryBill then picks out for bold.
TenderCodeKind tenderCodeKind(const QString& code)
{
    if (!code.contains(u'-'))
        return TenderCodeKind::Bill;
    if (code.startsWith(u'补'))
        return TenderCodeKind::SupplementaryItem;
    if (code.startsWith(u'主'))
        return TenderCodeKind::MainMaterial;
    return TenderCodeKind::Norm;
}

// Looks at the first character only and is case-sensitive. It would also accept "补1-2", so ask it
// only about codes already classed as bills.
bool isSupplementaryBill(const QString& code)
{
    return code.startsWith(u'B') || code.startsWith(u'补');
}

namespace {

// Tab numbers for setTab, not sheet indexes: the sub-item sheet is tab 1 but sendIndex 2, the
// measures sheet tab 2 but sendIndex 3.
constexpr int kSubItemTab = 1;
constexpr int kMeasureTab = 2;

// A main material or supplementary item as the tender gives it: no lookup, the writer's cells.
void writeOwnRow(grid::GridModel& g, int row, const QString& code, const QString& name, const QString& unit,
                 double quantity, SheetRowKind kind, int level)
{
    const QString q = imports::numberText(quantity);
    g.setText(row, SC::Code, code);
    g.setText(row, SC::Name, name);
    g.setText(row, SC::Unit, unit);
    g.setText(row, SC::AuxText, unit);
    g.setText(row, SC::BaseQuantity, q);
    g.setText(row, SC::Quantity, q);
    g.setText(row, SC::RowKind, rowKindText(kind));
    imports::makeNode(g, row, level);
}

// Adds one row at the end of the sheet, wherever the cursor is, as a node at bill level.
void appendRow(grid::GridModel& g)
{
    g.setRows(g.rows() + 1);
    g.setNode(g.rows() - 1, true);
    g.setOutlineLevel(g.rows() - 1, SheetLevel::Bill);
}

}  // namespace

void OutQDToMVPX(imports::ImportTarget& target, const grid::GridModel& list, int sendIndex)
{
    const bool measures = sendIndex == EditorGrid::Measures;
    grid::GridModel& g = target.sheet(sendIndex);
    // Row 0 of the list holds the captions; a list with nothing else gives n = 0 and the loop does
    // not run.
    const int n = list.rows() - 1;
    const qint32 system = qint32(target.mainSystem());  // checked: a norm system's code is small
    // Only in the unit works of norm systems 1 and 3 does the tender's code and name stand over
    // what the norm fill wrote.
    const bool tenderNames = system == 1 || system == 3;
    const std::vector<bool> hidden = list.hiddenRows();  // one pass, not one walk up the outline a row
    for (int i = 1; i <= n; ++i) {
        if (hidden[size_t(i)] || list.rowHeight(i) == 0)
            continue;
        // Columns 1 to 4 are code, name, unit and quantity, as fillList lays them out.
        const QString code = list.text(i, 1).trimmed();
        if (code.isEmpty())
            continue;
        const QString name = list.text(i, 2).trimmed();
        const QString unit = list.text(i, 3).trimmed();
        const double quantity = modFuction::LeadingNumber(list.text(i, 4));
        const bool last = i == n;
        // Read afresh for each list row, because the branches below and the entry operations move
        // the cursor.
        const int row = g.row();
        switch (tenderCodeKind(code)) {
        case TenderCodeKind::Bill:
            // The lookup takes "010101001" from "010101001001"; the full code is written
            // afterwards, so the tender's own code is what stands.
            target.fillOneBill(code.left(9));
            g.setText(row, SC::Code, code);
            g.setText(row, SC::Unit, unit);
            g.setText(row, SC::AuxText, unit);
            if (isSupplementaryBill(code))
                g.setBold(grid::CellRange{row, 0, row, g.cols() - 1}, true);
            g.setText(row, SC::BaseQuantity, imports::numberText(quantity));
            target.afterEdit(sendIndex, row, SC::BaseQuantity);
            // Set after the edit handler has run, so the tender's name has the last word in this
            // cell.
            g.setText(row, SC::Name, name);
            imports::makeNode(g, row, SheetLevel::Bill);
            if (!last && row + 1 < g.rows())
                g.setCurrentCell(row + 1, SC::Code);
            break;
        case TenderCodeKind::SupplementaryItem:
            writeOwnRow(g, row, code, name, unit, quantity, SheetRowKind::SupplementaryBeforeTax, SheetLevel::Norm);
            imports::stepForwardWithGrowth(g, SheetLevel::Bill);
            break;
        case TenderCodeKind::MainMaterial:
            writeOwnRow(g, row, code, name, unit, quantity, SheetRowKind::MainMaterial, SheetLevel::MainMaterial);
            // The added row guarantees that row + 1 exists: on row 4 of a 5-row sheet there are
            // now 6 rows, and the cursor can go to 5.
            appendRow(g);
            g.setCurrentCell(row + 1, SC::Code);
            break;
        case TenderCodeKind::Norm: {
            target.fillDeInfo(code, system, quantity);
            // Asked again after the fill, which may have moved the cursor off the row read above.
            const int at = g.row();
            if (tenderNames) {
                g.setText(at, SC::Code, code);
                g.setText(at, SC::Name, name);
            }
            g.setText(at, SC::Check, QStringLiteral("0"));
            if (last)
                break;
            if (measures) {
                target.afterEdit(sendIndex, at, SC::BaseQuantity);
                if (at + 1 < g.rows())
                    g.setCurrentCell(at + 1, SC::Code);
            } else {
                // Past the norm's main materials, if the fill left the cursor on one of them.
                imports::stepPastNode(g);
                if (!g.text(g.row(), SC::Code).isEmpty())
                    target.afterEdit(sendIndex, g.row(), SC::BaseQuantity);
            }
            break;
        }
        }
    }
    target.fitNameColumn(sendIndex);
    target.renumber();
    target.markChanged();
}

TenderImportOutcome ImportTender(imports::ImportTarget& target, const grid::GridModel& bills, const grid::GridModel& measures)
{
    // Tested before anything is touched, so a refusal needs no restoring.
    if (target.pricingMode() != kBillPricing) {
        ui::MsgBox(editor::kTenderBillModeOnly, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return TenderImportOutcome::Refused;
    }
    grid::GridModel& subItems = target.sheet(EditorGrid::SubItems);
    grid::GridModel& measureSheet = target.sheet(EditorGrid::Measures);
    // One question for both sheets; "No" keeps both as they are.
    if ((imports::sheetHoldsRows(subItems) || imports::sheetHoldsRows(measureSheet))
        && imports::askOverwrite() != imports::SheetFill::Replace)
        return TenderImportOutcome::Declined;

    // Full copies taken before the first tab change; the handler below assigns them back.
    const grid::GridModel subItemsBefore = subItems;
    const grid::GridModel measuresBefore = measureSheet;
    const int tabBefore = target.currentTab();
    BusyPointer busy;
    try {
        // Both guards live inside the try block, so an exception ends them before the handler
        // restores the sheets.
        imports::ScopedImportRun run;
        imports::TargetRun writes(target);
        target.showBaseUnits();
        // The entry operations write into the sheet of the tab shown, and a sheet is prepared
        // once its tab is in front (bringing a tab forward may refresh its sheet).
        target.setTab(kSubItemTab);
        imports::prepareSheet(subItems, bills.rows(), imports::SheetFill::Replace, SheetLevel::BaseBillMode);
        OutQDToMVPX(target, bills, EditorGrid::SubItems);
        // The measures sheet is prepared only now, after its own tab is in front; a failure from
        // here on also undoes the finished sub-item sheet.
        target.setTab(kMeasureTab);
        imports::prepareSheet(measureSheet, measures.rows(), imports::SheetFill::Replace, SheetLevel::BaseBillMode);
        OutQDToMVPX(target, measures, EditorGrid::Measures);
        target.setTab(kSubItemTab);
    } catch (const std::exception& e) {
        subItems = subItemsBefore;
        measureSheet = measuresBefore;
        target.setTab(tabBefore);
        // The pointer is restored before the message box opens, not when the function returns.
        busy.restore();
        ui::MsgBox(QStringLiteral("导入招标文件失败，分部分项和措施项目已恢复为导入前的内容：\n") + errorDescription(e),
                   ui::Buttons::Ok, ui::Icon::Warning, kTenderImportCaption);
        return TenderImportOutcome::Failed;
    }
    busy.restore();
    ui::MsgBox(kTenderImportDone, ui::Buttons::Ok, ui::Icon::Information, kTenderImportCaption);
    return TenderImportOutcome::Written;
}

}  // namespace bideval

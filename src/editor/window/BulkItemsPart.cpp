// The editor side of the explanation-coefficient and over-height dialogs (editor::BulkItemsEditor).
#include "editor/window/BulkItemsPart.h"

#include "editor/window/frmEdit.h"

#include "editor/commands/CellEdit.h"
#include "editor/dialogs/FormworkLinks.h"
#include "editor/entry/EntryCore.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/NormFollowUpsPart.h"
#include "editor/window/SheetCommandsPart.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "startup/SettingsTable.h"
#include "editor/window/RowEntryPart.h"

#include <QLineEdit>

BulkItemsPart::BulkItemsPart(frmEdit& window) : PartUnitWork(window), m_window(window) {}

// This and the three batch procedures after it hand their arguments unchanged to NormFollowUpsPart
// and check nothing themselves. The methods further down write rows directly and therefore test
// the loaded state and the tab first.
void BulkItemsPart::putExplanationItems(long scope, long code)
{
    m_window.parts().followUps().PutSMXS(scope, code);
}

void BulkItemsPart::clearExplanationItems(long scope, const QString& explanationCode)
{
    m_window.parts().followUps().ClearSMXS(scope, explanationCode);
}

void BulkItemsPart::putOverHeightNorms(long scope, const QString& code)
{
    m_window.parts().followUps().PutJXDE(scope, code);
}

void BulkItemsPart::clearOverHeightNorms(long scope, const QString& code)
{
    m_window.parts().followUps().ClearJXDE(scope, code);
}

bool BulkItemsPart::putOneExplanationItem(long code)
{
    // The row written is one of the sub-item sheet, and only while that sheet is the one shown:
    // a row of another sheet is never overwritten.
    if (!m_window.isLoaded() || m_window.Tab() != frmEdit::SubItemTab)
        return false;
    grid::GridModel& sheet = *m_window.vsfEdit(EditorGrid::SubItems);
    int r = sheet.row();
    // Row 0 is the heading and a negative row means no current cell; neither can take an item.
    if (r < 1)
        return false;
    const int codeColumn = 3;
    // An empty code cell is filled in place. Otherwise a new row goes below: with the cursor on a
    // filled row 5, row 6 is inserted, becomes current in the same column, and receives the item.
    if (!sheet.text(r, codeColumn).isEmpty()) {
        sheet.insertRows(r + 1);
        sheet.setCurrentCell(r + 1, sheet.col());
        r = r + 1;
    }
    // The column is read before the entry, which may move the current cell; the test below needs
    // the column the user was in.
    const int column = sheet.col();
    if (!m_window.parts().rowEntry().FillOneZC(static_cast<qint32>(code), r, 1))
        return false;
    m_window.markChanged();
    // The code editor is a text box with its own copy of the cell's text. If the user was in the
    // code column, it must be given the code just written, or it would go on showing the old text.
    if (column == codeColumn && m_window.parts().codeEditor().txtCode()) {
        m_window.parts().codeEditor().txtCode()->setFocus();
        m_window.parts().codeEditor().txtCode()->setText(sheet.text(r, codeColumn));
        modFuction::SelectAllText(m_window.parts().codeEditor().txtCode());
    }
    return true;
}

// All the rows go in or none do. The sheet is copied first, and a bad position, a refused norm or
// an exception brings the whole copy back. An empty list succeeds without marking a change.
bool BulkItemsPart::insertNormRows(int gridIndex, const std::vector<editor::NormRowInsertion>& rows)
{
    // Rows go only into the sheet shown, where the norm entry writes.
    if (!m_window.isLoaded() || gridIndex != m_window.Tab() + 1 || (m_window.Tab() != frmEdit::SubItemTab && m_window.Tab() != frmEdit::MeasureTab))
        return false;
    if (rows.empty())
        return true;
    grid::GridModel& sheet = *m_window.vsfEdit(gridIndex);
    const grid::GridModel before = sheet;
    bool entered = true;
    try {
        for (const editor::NormRowInsertion& r : rows) {
            // A position equal to the row count is allowed and appends: a sheet of 10 rows accepts
            // 10 but not 11. The count grows as rows go in, so each position must allow for the
            // insertions before it; positions 3 and 3 put the second norm above the first.
            if (r.row < 1 || r.row > sheet.rows()) {
                entered = false;
                break;
            }
            sheet.insertRows(r.row);
            sheet.setCurrentCell(r.row, SheetColumns::Code);
            double number = r.quantity;
            if (!m_window.parts().rowEntry().FillDeInfo(r.code, static_cast<qint32>(r.systemCode), number)) {
                entered = false;
                break;
            }
        }
    } catch (const std::exception&) {
        entered = false;
    }
    if (!entered) {
        // One norm that would not go in: the sheet as it was, nothing half done.
        sheet = before;
        return false;
    }
    // Numbering is done once, after the last row, since each insertion shifts the rows below it.
    m_window.parts().sheetCommands().RefreshXH();
    m_window.markChanged();
    return true;
}

namespace {

// The offers after a quantity held off (setting 10 at 1 in memory) for the life of the guard, and
// on again (0) however the work inside ends.
struct OffersHeldOff {
    OffersHeldOff() { modStart::SettingsTable.SetText(editor::kSettingNoOffers, QStringLiteral("1")); }
    // The setting goes to 0, not back to an earlier value, so these guards must not be nested: the
    // inner one would turn the offers on while the outer one still runs.
    ~OffersHeldOff() { modStart::SettingsTable.SetText(editor::kSettingNoOffers, QStringLiteral("0")); }
    // A copy would have a destructor of its own and would turn the offers on as soon as it went
    // out of scope.
    OffersHeldOff(const OffersHeldOff&) = delete;
    OffersHeldOff& operator=(const OffersHeldOff&) = delete;
};

}  // namespace

// Works in two stages on the current row: if the plan asks for it, the formwork norm is entered
// again in place, then the linked norm goes into a new row directly below. The answer tells only
// whether the linked norm was entered.
bool BulkItemsPart::applyFormworkLink(int gridIndex, const editor::FormworkPlan& plan)
{
    if (!m_window.isLoaded() || gridIndex != m_window.Tab() + 1 || (m_window.Tab() != frmEdit::SubItemTab && m_window.Tab() != frmEdit::MeasureTab))
        return false;
    grid::GridModel& sheet = *m_window.vsfEdit(gridIndex);
    int r = sheet.row();
    if (r < 1 || r >= sheet.rows())
        return false;
    if (plan.reenter) {
        // The guard ends with this block, so the offers are held off for the repeated entry only
        // and are on again for the linked norm.
        OffersHeldOff heldOff;
        // FillDeInfo receives a plain number, so the expression typed in the cell is kept here and
        // written back afterwards; otherwise the user's formula would be lost.
        const QString expression = sheet.text(r, SheetColumns::BaseQuantity);
        double quantity = plan.formworkQuantity;
        sheet.setCurrentCell(r, SheetColumns::Code);
        m_window.parts().rowEntry().FillDeInfo(plan.reenteredCode, 1, quantity);
        // The entry may leave the cursor on another row. The texts below and the insertion after
        // this block must follow it, so the row is read again.
        r = sheet.row();
        sheet.setText(r, SheetColumns::Code, plan.reenteredCode);
        sheet.setText(r, SheetColumns::BaseQuantity, expression);
    }
    sheet.insertRows(r + 1);
    sheet.setCurrentCell(r + 1, SheetColumns::Code);
    double quantity = plan.quantity;
    const bool entered = m_window.parts().rowEntry().FillDeInfo(plan.linkedCode, 1, quantity);
    if (entered) {
        const int linked = sheet.row();
        // The suffix is added to the name the entry has just written, so it has to follow a
        // successful entry, and it goes to the row the entry left current.
        sheet.setText(linked, SheetColumns::Name, sheet.text(linked, SheetColumns::Name) + plan.nameSuffix);
    }
    sheet.setCurrentCell(sheet.row(), SheetColumns::Code);
    m_window.parts().sheetCommands().RefreshXH();
    m_window.markChanged();
    return entered;
}

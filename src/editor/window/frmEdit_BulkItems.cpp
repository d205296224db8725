// The editor side of the explanation-coefficient and over-height dialogs (editor::BulkItemsEditor).
#include "editor/window/frmEdit.h"

#include "editor/entry/EntryCore.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <QLineEdit>

void frmEdit::putExplanationItems(long scope, long code)
{
    PutSMXS(scope, code);
}

void frmEdit::clearExplanationItems(long scope, const QString& explanationCode)
{
    ClearSMXS(scope, explanationCode);
}

void frmEdit::putOverHeightNorms(long scope, const QString& code)
{
    PutJXDE(scope, code);
}

void frmEdit::clearOverHeightNorms(long scope, const QString& code)
{
    ClearJXDE(scope, code);
}

bool frmEdit::putOneExplanationItem(long code)
{
    // The row written is one of the sub-item sheet, and only while that sheet is the one shown:
    // a row of another sheet is never overwritten.
    if (!isLoaded() || Tab() != SubItemTab)
        return false;
    grid::GridModel& sheet = *vsfEdit(EditorGrid::SubItems);
    int r = sheet.row();
    if (r < 1)
        return false;
    const int codeColumn = 3;
    if (!sheet.text(r, codeColumn).isEmpty()) {
        sheet.insertRows(r + 1);
        sheet.setCurrentCell(r + 1, sheet.col());
        r = r + 1;
    }
    const int column = sheet.col();
    if (!FillOneZC(static_cast<qint32>(code), r, 1))
        return false;
    markChanged();
    if (column == codeColumn && txtCode()) {
        txtCode()->setFocus();
        txtCode()->setText(sheet.text(r, codeColumn));
        modFuction::SelectAllText(txtCode());
    }
    return true;
}

bool frmEdit::insertNormRow(int gridIndex, int row, const QString& code, long systemCode, double quantity)
{
    // Rows go only into the sheet shown, where the norm entry writes.
    if (!isLoaded() || gridIndex != Tab() + 1 || (Tab() != SubItemTab && Tab() != MeasureTab))
        return false;
    grid::GridModel& sheet = *vsfEdit(gridIndex);
    if (row < 1 || row > sheet.rows())
        return false;
    sheet.insertRows(row);
    sheet.setCurrentCell(row, SheetColumns::Code);
    double number = quantity;
    const bool entered = FillDeInfo(code, static_cast<qint32>(systemCode), number);
    markChanged();
    return entered;
}

void frmEdit::renumberRows()
{
    RefreshXH();
}

// The editor's side of the lookups: the norm browser and the main-material lists put norms and
// main materials into its sheet, the guide's price edits reach the item pane, the main-material
// lookup closes with a tab change, and the item pane's FindCJ opens the material finder.
#include "editor/window/frmEdit.h"
#include "editor/window/LookupWiring.h"

#include <QLineEdit>
#include <QPointer>

#include "editor/entry/NormFollowUps.h"
#include "editor/iteminfo/PaneHooks.h"
#include "editor/iteminfo/frmEdit_info.h"
#include "editor/lookup/MainMaterialWindows.h"
#include "editor/lookup/ResourceFinderWindows.h"
#include "editor/lookup/ResourcePicker.h"
#include "editor/materials/InfoCJColumns.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/RowEntryPart.h"
#include "editor/window/SheetCommandsPart.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

namespace {

const QString kMainMaterialLookup = QStringLiteral("frmEdit_ZCFind");
const QString kResourceFinder = QStringLiteral("frmEdit_CJFind");

}  // namespace

// These entry methods and RefreshXH do not test isLoaded themselves; they pass straight on to the
// window's parts.
bool frmEdit::AutoFillDeInfo(const QString& SendCode, qint32 SendSystemID)
{
    return parts().rowEntry().AutoFillDeInfo(SendCode, SendSystemID);
}

bool frmEdit::FillOneZC(qint32 SendCode, qint32 SendRow, double SendNumber)
{
    return parts().rowEntry().FillOneZC(SendCode, SendRow, SendNumber);
}

int frmEdit::FillOneBill(const QString& SendCode)
{
    return parts().rowEntry().FillOneBill(SendCode);
}

void frmEdit::RefreshXH()
{
    parts().sheetCommands().RefreshXH();
}

void frmEdit::reopenCodeBox(int row)
{
    // The row has no effect: the code editor is given only the sheet's index.
    Q_UNUSED(row);
    if (isLoaded())
        parts().codeEditor().EditCode(EditorGrid::SubItems);
}

void frmEdit::focusSheet()
{
    if (!isLoaded())
        return;
    // The main window may have lost the keyboard with the dialog that just closed.
    if (!window()->isActiveWindow())
        window()->activateWindow();
    // A visible code box takes the keyboard before the grid, so typing goes on in the box.
    // Otherwise the grid of the shown tab gets it, grid indexes being one higher than tab indexes.
    QLineEdit* box = parts().codeEditor().txtCode();
    if (box && box->isVisible())
        box->setFocus();
    else if (grid::GridWidget* view = gridView(Tab() + 1))
        view->setFocus();
}

void frmEdit::showMainMaterialPrice(long code, const QString& price)
{
    // The pane serves one editor at a time, so a pane bound to another slot is left untouched; its
    // rows belong to a different unit work.
    auto* pane = qobject_cast<frmEdit_info*>(editor::loadedWindow(QStringLiteral("frmEdit_info")));
    if (!pane || pane->editorSlot() != m_slot)
        return;
    grid::GridModel& cj = pane->pane().vsfCJ();
    // The search starts below the heading row. A cell reading 1205 matches code 1205, while a cell
    // without a leading number yields -1 and so cannot match an ordinary positive code. Only the
    // first matching row gets the price, in both price columns.
    for (int r = 1; r < cj.rows(); ++r)
        if (checked::leadingIntegerOr<long>(cj.text(r, InfoCJColumns::Code), -1) == code) {
            cj.setText(r, InfoCJColumns::RegionalPrice, price);
            cj.setText(r, InfoCJColumns::Price, price);
            return;
        }
}

void frmEdit::closeMainMaterialLookup(bool onlyWhenServingAnother)
{
    auto* lookup = qobject_cast<frmEdit_ZCFind*>(editor::loadedWindow(kMainMaterialLookup));
    if (!lookup || !lookup->isVisible())
        return;
    // With the flag set, a lookup serving this editor stays open and one serving another editor is
    // closed; without it, a visible lookup is closed whichever editor it serves. Both sides are
    // compared as LookupEditor pointers, the base class under which the lookup knows its editor.
    if (onlyWhenServingAnother && lookup->servedEditor() == static_cast<lookup::LookupEditor*>(this))
        return;
    lookup->close();
}

namespace editor {

void installLookupHooks()
{
    // The hook is shared by the panes and receives the pane that asks, so it must not capture a
    // particular editor.
    iteminfo::ResourceFinderHook() = [](frmEdit_info& info) {
        try {
            db::Connection* conn = editor::openNormSystem(info.pane().normIndex());
            if (!conn)
                return;
            const grid::GridModel& cj = info.pane().vsfCJ();
            const int r = cj.row();
            // A current row outside the resource rows, such as heading row 0, gives an empty code;
            // the finder is still opened with the priced resources.
            const QString code = r >= 1 && r < cj.rows() ? cj.text(r, InfoCJColumns::Code) : QString();
            QVariantList rows;
            for (const QVariantMap& row : lookup::ResourcesPricedFor(*conn, info.djCode(), info.coreCode()))
                rows << row;
            if (!editor::showWithInputs(kResourceFinder, {{"GetCurrentCJCode", code}, {"GetFillRecord", rows}}, false))
                return;
            auto* finder = qobject_cast<frmEdit_CJFind*>(editor::loadedWindow(kResourceFinder));
            // The window is fetched by name after it is shown, and the callback can be set only
            // when it is really a frmEdit_CJFind.
            if (!finder)
                return;
            // The picked codes go in above the pane's current resource row.
            QPointer<frmEdit_info> pane(&info);
            // The finder can outlive the pane. The QPointer turns null when the pane is destroyed,
            // and codes picked after that are dropped instead of reaching a dead object.
            finder->setPutPicked([pane](const QList<long>& codes) {
                if (pane)
                    pane->putPickedResources(codes);
            });
        } catch (const std::exception& e) {
            ui::Warning(QString::fromUtf8(e.what()));
        }
    };
}

}  // namespace editor

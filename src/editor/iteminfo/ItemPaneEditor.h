#pragma once
#include <QString>
#include <QtGlobal>

#include "editor/sheets/UnitWorkEditor.h"

namespace grid {
class GridModel;
class GridWidget;
}

namespace iteminfo {

// What the item pane asks of the editor window whose rows it shows, beyond its pages and slot
// record: which tab is in front (the pane follows the current row of the sub-item sheet on tab 1
// and of the measures sheet on tab 2) and the unit work's bill spec; for a temporary conversion
// the repricing of a sheet row, the unit work's fee-summary kind and the entry of a plain norm
// (cancelling a conversion). The window implements it.
class ItemPaneEditor : public virtual editor::UnitWorkEditor {
public:
    virtual int Tab() const = 0;
    virtual qint32 Get_mlQDType() const = 0;
    virtual void TotalCurrentPrice(grid::GridModel& SendVsf, int SendRow) = 0;
    virtual int GetHZKind() = 0;
    virtual bool FillDeInfo(const QString& SendCode, qint32 SendSystemID, double& SendNum) = 0;
    // The view of one of the editor's sheets (an EditorGrid index), for what only a view does:
    // fitting the name column to its texts and scrolling a row to the top. nullptr: no view, and
    // the characteristics only change the sheet's cells.
    virtual grid::GridWidget* gridView(int index) const
    {
        (void)index;
        return nullptr;
    }

protected:
    ~ItemPaneEditor() = default;
};

// The editor of a slot as the pane takes it; nullptr when the slot has no loaded editor.
ItemPaneEditor* ItemPaneEditorOfSlot(int slot);

}  // namespace iteminfo

#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "editor/sheets/UnitWorkEditor.h"

namespace iteminfo {

// What the pane's main-material view and the dialogs after a norm's entry (倍数换算, 自动套用关联
// 定额) ask of the editor window of their unit work: the sheet rows they put in through the
// editor's own entry. The window hands it out among its area editors; the pane and the dialogs
// find it with editor::AreaEditor.
class NormDialogsEditor : public virtual editor::UnitWorkEditor {
public:
    // The editor's cell edit of the quantity expression (column 7) on norm row `row` of sheet grid
    // `gridIndex` (2 sub-items, 3 measures), as if the user had typed it: the row is repriced and,
    // where the editor inserts main materials, they are put in again beneath it.
    virtual void reenterNormQuantity(int gridIndex, int row) = 0;
    // The increment norm of a multiple rule below the current row of the sheet shown, taken
    // `multiple` times (PutBSDM). False when nothing went in.
    virtual bool putMultipleNorm(qint64 linkedId, double quantity, double multiple, const QString& mixSuffix,
                                 qint64 mixCode) = 0;
    // The norms of `codes` (norm system 1), each entered with `quantity` in a new row below the
    // current row of the sheet the norm was entered in (the sheet shown), each becoming current, so
    // they follow in order; the sheet is renumbered when one went in. The count that went in.
    virtual int insertAssociatedNorms(const QStringList& codes, double quantity) = 0;

protected:
    ~NormDialogsEditor() = default;
};

}  // namespace iteminfo

#pragma once
#include <QObject>

#include "editor/dialogs/UserItemsEditor.h"
#include "editor/window/PartUnitWork.h"

// The editor window's side of the dialogs of the user's item libraries: the supplementary items
// (frmEdit_BC), the other-items library (frmEdit_QT) and the equipment and after-tax items
// (frmEdit_SB) reach their unit work through editor::UserItemsEditor.
class UserItemsPart : public QObject, public PartUnitWork, public editor::UserItemsEditor {
    Q_OBJECT

public:
    explicit UserItemsPart(frmEdit& window);

    int supplementarySheet() const override;
    void putSupplementaryItems(const grid::GridModel& vsfNewBC, const grid::GridModel& vsfOldBC, bool newItemsTab) override;
    void moveSupplementaryItems(const grid::GridModel& vsfOldBC) override;
    void otherItemsImported() override;
    void equipmentPageWritten() override;

private:
    frmEdit& m_window;
};

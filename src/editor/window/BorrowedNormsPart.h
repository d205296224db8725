#pragma once
#include <QObject>
#include <QString>

#include "editor/dialogs/ChangeKindEditor.h"
#include "editor/window/PartUnitWork.h"

class frmEdit;

namespace grid {
class GridModel;
}

// The editor window's borrowed norms, supplementary items, quantity files, the in-project
// information of the first activation and the norm-mode copies (see editor/entry/BorrowedNorms.h,
// SupplementaryItems.h and editor/window/FirstActivation.h, editor/sheets/NormModeCopy.h). Its
// public slots are procedures the tab tools and other windows call by name. It serves the
// pricing-mode change dialog's interface (editor::ChangeKindEditor) in the window's place.
class BorrowedNormsPart : public QObject, public PartUnitWork, public editor::ChangeKindEditor {
    Q_OBJECT

public:
    explicit BorrowedNormsPart(frmEdit& window);

public slots:
    void AddmnuAddDE();
    void AddSppendDE(const QString& SendCode);
    // The two grids of the supplementary-items dialog, and whether its new-items tab is shown.
    void PutBCtoEdit(const grid::GridModel& vsfNewBC, const grid::GridModel& vsfOldBC, bool newItemsTab);
    void PutBCtoQT(const grid::GridModel& vsfOldBC);
    void GetBCOrder();
    void FillOneBCDE();
    void LoadInProInfo();
    void InputAllXJ(int SendIndex);
    void OpenGCLFile();
    void CreatQDToDE() override;
    void CreatQDToDEAsQDKind() override;

private:
    void deriveNormMode(bool byBillItem);

    frmEdit& m_window;
};

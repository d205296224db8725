#pragma once
#include <QObject>
#include <QString>

#include "editor/iteminfo/NormDialogsEditor.h"
#include "editor/window/PartUnitWork.h"

class frmEdit;

// The editor window's part of what follows a norm's quantity: the cell-edit handler's seams
// filled with the headless procedures on the window's entry core (see editor/entry NormFollowUps
// and BulkItems), the row marks, and the main-material lookups. Its public slots are procedures
// the dialogs of the follow-ups and the main window call by name. It serves the item pane's and
// the follow-up dialogs' iteminfo::NormDialogsEditor in the window's place.
class NormFollowUpsPart : public QObject, public PartUnitWork, public iteminfo::NormDialogsEditor {
    Q_OBJECT

public:
    explicit NormFollowUpsPart(frmEdit& window);

    // The rows that follow a norm's quantity (main materials) on the cell-edit hooks.
    void setUpNormFollowUps();

    void reenterNormQuantity(int gridIndex, int row) override;
    bool putMultipleNorm(qint64 linkedId, double quantity, double multiple, const QString& mixSuffix,
                         qint64 mixCode) override;
    int insertAssociatedNorms(const QStringList& codes, double quantity) override;

public slots:
    // Row marks (column 50) of the shown sheet: 1 all, 2 the current part, 3 clear, 4 selected.
    void SetBJX(int kind);
    bool GetBSDM(qlonglong normId);
    bool GetCSGL(qlonglong normId);
    void GetWithDM(qlonglong normId, double quantity);
    void CallWithDM(qlonglong normId, double quantity);
    void PutBSDM(qlonglong linkedId, double quantity, const QString& linkedCode, double multiple,
                 const QString& mixSuffix, qlonglong mixCode);
    void PutBSNum(qlonglong linkedId, double quantity, const QString& linkedCode, double multiple);
    double GetBSNum(const QString& code);
    void GetSSYG();
    void DelSSYG();
    void PutJXDE(qlonglong SendKind, const QString& SendCode);
    void PutSMXS(qlonglong SendKind, qlonglong SendCode);
    void ClearJXDE(qlonglong SendKind, const QString& SendCode);
    void ClearSMXS(qlonglong SendKind, const QString& SendCode);
    void AddSMXS();
    void AddJXDE();
    void ShowZCFind();
    void ShowDEZCEdit();

private:
    frmEdit& m_window;
};

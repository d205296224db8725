/*
 * Lets dialogs write norms and coefficient items into the editor window's sheets without knowing
 * the window. Calls arrive through the editor::BulkItemsEditor overrides and are passed on to the
 * window's other parts; the bool ones answer whether the entry succeeded. The window is held by
 * reference and must outlive this object.
 */
#pragma once
#include <QObject>
#include <QString>
#include <vector>

#include "editor/dialogs/BulkItemsEditor.h"
#include "editor/window/PartUnitWork.h"

// The editor window's side of the explanation-coefficient, over-height, sand-screening and
// formwork-link dialogs (editor::BulkItemsEditor).
class BulkItemsPart : public QObject, public PartUnitWork, public editor::BulkItemsEditor {
    Q_OBJECT

public:
    explicit BulkItemsPart(frmEdit& window);

    void putExplanationItems(long scope, long code) override;
    void clearExplanationItems(long scope, const QString& explanationCode) override;
    bool putOneExplanationItem(long code) override;
    void putOverHeightNorms(long scope, const QString& code) override;
    void clearOverHeightNorms(long scope, const QString& code) override;
    bool insertNormRows(int gridIndex, const std::vector<editor::NormRowInsertion>& rows) override;
    bool applyFormworkLink(int gridIndex, const editor::FormworkPlan& plan) override;

private:
    frmEdit& m_window;
};

#pragma once
#include <QObject>
#include <QString>

#include "editor/dialogs/AuxDialogsEditor.h"
#include "editor/window/PartUnitWork.h"

// The editor window's side of its small dialogs (editor::AuxDialogsEditor): the region dialog
// (from the sub-item bar and the information grid's region button), the find dialog, the measure
// rates, the quantity coefficient, the batch norm deletion and the tabs' help texts. Its public
// slots are procedures the main window calls by name.
class AuxDialogsPart : public QObject, public PartUnitWork, public editor::AuxDialogsEditor {
    Q_OBJECT

public:
    explicit AuxDialogsPart(frmEdit& window);

    int shownTab() const override;
    void setUnitWorkRegion(const QString& regionCode) override;
    void rereadRegionPrices(int gridIndex) override;
    void repriceSheet(int gridIndex) override;
    void retotalSheet(int gridIndex) override;
    void saveUnitWorkPages() override;
    void showRegionCaptions() override;
    void markUnitWorkChanged() override;
    void refreshRateItems() override;
    void scaleQuantities(int scope, double coefficient) override;
    void deleteNormsByCode(const QString& code) override;

    // The region button of the information grid opens the region dialog.
    void setUpAuxDialogs();
    // The region on the sub-item bar's tool FBDQ: code, "-", name.
    void showRegionOnBar();
    // The fee tab's FYHelp.
    void showFeeHelp();

public slots:
    // 查找 over the sub-item sheet (main command miEFind).
    void FindAndReplace();

private:
    frmEdit& m_window;
};

#pragma once
#include <QObject>
#include <functional>

class frmEdit;

namespace materials {
class MaterialsGrid;
}

// The commands of the editor's tab bars that work on the window itself (the tool tables run them):
// the sub-item sheet's switches, the other items' marker rows and remarks, the norm finder, the
// measures bar's rate page, the sub-item bar's imports and the materials tab's tools.
class TabToolsPart : public QObject {
    Q_OBJECT

public:
    explicit TabToolsPart(frmEdit& window);

public slots:
    // The guide bands and item pane of the tab shown: open beside the sheets, hidden elsewhere.
    void ShowTabTools();
    void ChangeRowSystem();
    // 排码: renumbers the order suffixes of the bill codes of the current sheet.
    void ChangeBillOrder();

public:
    void switchBillStandard(int edition);
    void switchCalculationType(bool forward);
    void switchBillLock();
    bool canTotalOtherItems() const;
    void otherItemsTotal();
    void otherItemsRemarks();
    void showNormFinder();
    void openMeasureRatePage();
    // A tender import window (the Qingdao .qdz or the Rizhao one), for a bill-mode unit work only.
    void importTender(const QString& window);
    void settlementAdjustment();
    void resetMarketPrices();
    void changeMaterials(const std::function<void(materials::MaterialsGrid&)>& change);

private:
    frmEdit& m_window;
};

#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "editor/fees/FeeEditor.h"
#include "editor/window/PartUnitWork.h"

class frmEdit;

namespace fees {
class FeeTab;
}

// The editor window's fee tab: its tools, its fee-class list, its grid's menu and edits, the fee
// steps of the tab switch and the fee dialogs (the bill fee templates of the sub-item bar, the
// settings, the user fee files, the base-bound rows, the building area, the description, the
// fee-file manager). The work itself is fees::FeeTab's. Its public slots are procedures the tab
// tools and other windows call by name. It serves the fee dialogs' interface (fees::FeeEditor) in
// the window's place.
class FeeTabPart : public QObject, public PartUnitWork, public fees::FeeEditor {
    Q_OBJECT

public:
    explicit FeeTabPart(frmEdit& window);
    ~FeeTabPart() override;

    // The fee tab's procedures and state (nullptr before the window loaded).
    fees::FeeTab* feeTab() const override { return m_feeTab.get(); }
    // PricingPart's.
    void TotalPrice(int SendIndex) override;
    void forgetBillFeeTemplate(const QString& path) override;

public slots:
    // The calculation run on the current fee sheet.
    void RefreshFY();
    // 0 loads the system fee sheets, 1 recalculates the stored ones.
    void FillFYtoVsf(int SendKind);
    // The fee step of a whole recalculation: FillFYtoVsf with 1 when the page FY exists, else 0.
    void RefreshFeeSheets();
    void CopyFYFile();
    void AddOneRowFY();
    void DelOneRowFY();
    void OpenFYFile();
    void RefreshUserfy(const QString& SendStr);
    void SaveAsFYFile();
    // The fee tab's FYFYK: the fee-file manager, modally, on this unit work's region, norm system
    // (as its position in the norm-system table), pricing mode and specialty.
    void OpenFeeManager();

public:
    // Whether a tool of the fee dialogs can run now: FBFY on the sub-item bar (bill mode), and
    // the fee tab's keys the editor has a command for (FeeTabPart_Dialogs.cpp).
    bool feeToolCanRun(int tab, const QString& key) const;
    // FBFY of the sub-item bar and every key of the fee tab's bar; true when the key was handled.
    bool onFeeDialogTool(int tab, const QString& key);

    // The window's steps: the tab made when the window loads, a class chosen in the bar's list,
    // the fee steps of the tab switch.
    void setupFeeTab();
    void chooseFeeClass(long row);
    void selectFirstFeeClass();
    // A norm-mode class shown again (its sheet and its entry in the list), when it is listed.
    void showFeeClass(long row);
    void refreshFeeTotals();
    // The material sums the fee letters read (J, T, I, equipment), as the materials tab keeps them.
    void refreshKeptFeeTotals();
    // The fee sheets from the sheets' totals as they stand: the material sums, price differences,
    // the other-items total and the equipment, then the fee sheets recalculated (the fee tab, the
    // reports and every save).
    void refreshFeeSheetsFromTotals();

private:
    void onFeeToolClick(const QString& key);
    void showFeeClassList();
    bool runFeeDialogTool(const QString& key);
    void setUpFeeDialogs();
    void OpenBillFeeTemplates();
    void OpenFeeSettings();
    void GetUserFeeFile();
    void AddBaseFeeRow(const QString& key);
    void TakeBuildingArea();
    void OpenFeeDescription();

    frmEdit& m_window;
    std::unique_ptr<fees::FeeTab> m_feeTab;
};

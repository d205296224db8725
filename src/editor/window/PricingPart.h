#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "editor/pricing/NormModeFees.h"
#include "platform/grid/GridModel.h"

class frmEdit;

namespace pricing {
class SheetRecalc;
}

// The editor window's whole-sheet pricing: the recalculations of the sub-item and measure sheets,
// their marker rows, the installation rate items and the measure calculation table
// (pricing::SheetRecalc's work on the window's pages), and the norm-mode fee step and region
// re-pricing (PricingPart_NormFees.cpp). Its public slots are procedures the tab tools and other
// windows call by name.
class PricingPart : public QObject {
    Q_OBJECT

public:
    explicit PricingPart(frmEdit& window);
    ~PricingPart() override;

public slots:
    // ---- one row (see pricing::SheetPricing) ----
    // Prices a row of the sub-item or measure sheet and the composite price of its bill item.
    void TotalCurrentPrice(grid::GridModel& SendVsf, int SendRow);
    // The older single-method variant of the same.
    void TotalCurrentPrice2(grid::GridModel& SendVsf, int SendRow);
    // ---- whole sheets (see pricing::SheetRecalc) ----
    // SendIndex 2 the sub-item sheet, 3 the measure sheet. TotalPrice recalculates the sheet with
    // its closing marker rows and stores its totals in the window's pricing(); a failure shows the
    // standard error box. TotalXJ rewrites its subtotal, total and title rows.
    void TotalPrice(int SendIndex);
    void TotalXJ(int SendIndex);
    // The installation scaffolding rate items: 1 norm mode, 2 bill mode.
    void TotalJSJ(int SendKind);
    // The installation labour-share items 1 (说明-144) and 2 (说明-173).
    void TotalRGZB(int SendKind);
    // ---- norm-mode fees and region re-pricing (see editor/pricing) ----
    // The norm-mode fee calculation: fee-class sums into TotalFY and QFTotals, the fee summary
    // rows. SendKind is not read (callers pass PrjWindowInfo.CombinedFee).
    void TotalDEFY(qint16& SendKind);
    // The TotalFY row of a norm row's fee class (0: none).
    long GetQFRow(long system, long volume, long chapter, long item, long measure, long feeType);
    // Discards the fee pages when the unit work's prices change.
    void KillFY();
    // Re-prices the norm rows of sheet 2 or 3 for the unit work's region (the region dialog).
    void ChangeCorePrice(int SendIndex);
    // Re-prices a copy of the sub-item sheet (vsfDEB) for the budget table, after saving the sheet
    // to its page. Without `error` a failure to save or load the page throws and a norm database
    // that cannot be opened is shown; with it, either is told there and the result is false.
    bool ChangeCorePrice1(QString* error = nullptr);

public:
    // The bill fee template saved under `path` is read afresh by the next pricing.
    void forgetBillFeeTemplate(const QString& path);
    pricing::SheetRecalc& sheetRecalc();
    grid::GridModel& vsfDEB() { return m_vsfDEB; }
    // The whole-sheet recalculation's procedures the norm-mode fee step calls (TotalXJ defaults to
    // entry's hook of the same name; TotalJSJ is set by the installation rate items).
    pricing::NormFeeHooks& normFeeHooks() { return m_normFeeHooks; }

    // The window's steps: the recalculation made when the window loads, TotalPrice without its
    // error box, the recalculations of the tab switch and of the reports.
    void wirePricing();
    void recalculateSheet(int sheetIndex);
    // The sheet's totals over its rows as they are priced (pricing::SheetRecalc::TotalSums).
    void sumSheet(int sheetIndex);
    // A sheet's rows are priced as they are edited, under what the unit work's settings make of
    // them (the bill standard and the specialty class each bill; the fee templates, the main norm
    // system, the amount pattern and the pricing settings price it). The sheets as a unit work
    // loads count as priced under the settings it loads with; a whole recalculation prices them
    // again under those in force. True while nothing of these changed since.
    void takeSheetsAsPriced();
    bool pricedUnderCurrentSettings(int sheetIndex) const;
    void measureRecalculation();
    void otherItemsRecalculation();
    void CreatCSDE();
    void TotalAllPricing();
    // The subtotal, total and title rows of both sheets brought up to date with every change heard
    // since they last were (whichever road made it). The window does it when its event loop runs
    // again after a change, and before anything reads or keeps the sheets as they stand.
    void settleClosingRows();

private:
    // Norm mode: the fee summary rows at the end of the sub-item sheet, where it shows them, are
    // the fee step's sums of the sheet's rows; a change of the sheet brings them up to date with
    // its closing rows rather than at the next tab change or save.
    void refreshFeeSummaryRows();

    // What a sheet's rows were last priced under.
    struct PricedUnder {
        qint32 pricingMode = 0, dwKind = 0;
        long mainSystem = 0, billSpec = 0, rowLevelFees = 0, percentFromAmounts = 0;
        QString amountFormat;
        quint64 templates = 0;
        bool operator==(const PricedUnder&) const = default;
    };
    PricedUnder currentSettings() const;

    frmEdit& m_window;
    PricedUnder m_pricedUnder[2];
    // Counts the fee templates saved anew: a sheet priced before is priced by older templates.
    quint64 m_templateGeneration = 0;
    std::unique_ptr<pricing::SheetRecalc> m_recalc;
    grid::GridModel m_vsfDEB;
    pricing::NormFeeHooks m_normFeeHooks;
    bool m_settlePosted = false;
    bool m_inFeeStep = false;  // the fee step's own writes into the sheet ask for no refresh
};

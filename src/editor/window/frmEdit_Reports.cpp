// The reports tab of the editor window: what it hands the report data and what it keeps of it.
#include "editor/window/frmEdit.h"

#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "reports/FillPrintData.h"
#include "reports/PrintData.h"
#include "reports/ReportInputs.h"
#include "startup/AppFolders.h"
#include "storage/PrjWindowInfo.h"

#include <QFontDatabase>

void frmEdit::InitPrintTab()
{
    PrjWindowInfo& record = slotRecord();
    reports::ReportInputs inputs;
    inputs.programFolder = modStart::AppFolders.AppPath;
    inputs.workFolder = record.WorkFolder;
    inputs.pricingMode = record.PricingMode;
    inputs.billSpec = Get_mlQDType();
    inputs.budgetKind = int(m_pages->mlYSKind);
    inputs.specialty = record.SpecialtyText();
    inputs.region = record.RegionName();
    inputs.amountFormat = modFuction::AmountFormat;
    inputs.buildingArea = record.BuildingArea;
    inputs.projectSummaryPath = record.XMFYPath;
    inputs.singleWorksSummaryPath = record.DXFYPath;
    if (!m_kindFeeRates)
        m_kindFeeRates = std::make_shared<reports::KindFeeRates>();
    auto tab = std::make_shared<reports::ReportTab>();
    // The fonts the cover cells may take: every printer here prints through the desktop's fonts.
    tab->fonts = QFontDatabase::families();
    m_reportTab = tab;
    reports::InitPrintTab(*tab, inputs, *m_kindFeeRates, reports::ReportDispatch::standard());
}

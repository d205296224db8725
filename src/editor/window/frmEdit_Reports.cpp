// The reports tab of the editor window: what it hands the report data and what it keeps of it.
#include "editor/window/frmEdit.h"

#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/ReportsTab.h"
#include "foundation/modFuction.h"
#include "platform/system/FontFamilies.h"
#include "reports/CoverFill.h"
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
    inputs.specialtyCode = record.DWKind();
    inputs.region = record.RegionName();
    inputs.amountFormat = modFuction::AmountFormat;
    inputs.analyseMarkedOnly =
        m_pages->vsfEdit(EditorGrid::SubItems).colData(FBSettings::AnalyseMarkedOnlyCol).toString().trimmed()
        == QStringLiteral("1");
    inputs.normSystem = record.MainSystem();
    inputs.buildingArea = record.BuildingArea;
    inputs.projectSummaryPath = record.XMFYPath;
    inputs.singleWorksSummaryPath = record.DXFYPath;
    if (!m_kindFeeRates)
        m_kindFeeRates = std::make_shared<reports::KindFeeRates>();
    auto tab = std::make_shared<reports::ReportTab>();
    // The fonts the cover cells may take: the program prints through the desktop's fonts, the
    // PDF printer included, so those are the fonts every printer offers here; the settings' names
    // (宋体, 黑体 ...) come first, drawn with the families that stand for them.
    tab->fonts = sys::offeredFontNames(QFontDatabase::families());
    m_reportTab = tab;
    reports::InitPrintTab(*tab, inputs, *m_kindFeeRates, reports::ReportDispatch::standard());
    if (!m_reportsPage)
        return;

    editor::ReportsTab::Context context;
    context.inputs = inputs;
    context.tab = tab;
    context.feeRates = m_kindFeeRates;
    context.summaryPath = record.XMFYPath;
    context.coverSource = [this] {
        const PrjWindowInfo& info = slotRecord();
        reports::CoverSource source;
        for (const QString& text : info.InfoText)
            source.info << text;
        source.pricingMode = info.PricingMode;
        source.budgetKind = int(m_pages->mlYSKind);
        source.amountFormat = modFuction::AmountFormat;
        return source;
    };
    // A value typed on a cover reaches the record that covers read and the information page, so
    // that the next load of the information page (and the next save) keeps it.
    context.storeInfo = [this](int infoRow, const QString& text) {
        PrjWindowInfo& info = slotRecord();
        if (infoRow < 0 || infoRow >= int(info.InfoText.size()))
            return;
        info.InfoText[size_t(infoRow)] = text;
        grid::GridModel& page = m_pages->vsfEdit(EditorGrid::Info);
        if (page.rows() > infoRow && page.cols() > InfoColumns::Value
            && page.text(infoRow, InfoColumns::Value) != text) {
            page.setText(infoRow, InfoColumns::Value, text);
            markChanged();
        }
    };
    m_reportsPage->enter(std::move(context));
}

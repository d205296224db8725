// The editor window's norm-mode fee step and region re-pricing: the window hands its grids, its
// unit work's facts and the main window's progress bar to the headless procedures of
// editor/pricing.
#include "editor/window/PricingPart.h"

#include "editor/window/frmEdit.h"

#include "editor/entry/EntryCore.h"
#include "editor/pricing/RegionRepricing.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"

#include <QFileInfo>

namespace {

constexpr long kFileAccessError = 75;
constexpr int kWorksKindRow = 28;  // information row 28, 工程名称

QString templatePath()
{
    return storage::AppPath() + QStringLiteral("/UserData/qf");
}

}  // namespace

void PricingPart::refreshFeeSummaryRows()
{
    if (!m_window.isLoaded() || !m_window.m_pages->isNormMode() || m_inFeeStep)
        return;
    // The summary rows stand after the sheet's last named row.
    const grid::GridModel& sheet = m_window.m_pages->vsfEdit(EditorGrid::SubItems);
    bool shown = false;
    for (int r = sheet.rows() - 1; r >= SheetColumns::FirstDataRow && !shown; --r) {
        if (modFuction::LeadingNumber(sheet.text(r, SheetColumns::RecordId)) == static_cast<int>(RowMarker::FeeSummary))
            shown = true;
        else if (!sheet.text(r, SheetColumns::Code).isEmpty())
            break;
    }
    // Without the template the fee step can only warn: it does so when the fee tab is entered
    // or the unit work saved, not after every edit.
    if (!shown || !QFileInfo(templatePath()).isFile())
        return;
    qint16 combined = m_window.slotRecord().CombinedFee;
    try {
        TotalDEFY(combined);
    } catch (const std::exception&) {
        // The rows stay as they were; the next change, tab change or save tries again.
    }
}

void PricingPart::TotalDEFY(qint16& /*SendKind*/)
{
    if (!m_window.isLoaded())
        return;
    PrjWindowInfo& slot = m_window.slotRecord();
    pricing::NormFeeFacts facts;
    facts.pricingMode = slot.PricingMode;
    facts.mainSystem = m_window.mlMainSystemID;
    facts.worksKind = slot.InfoCode[kWorksKindRow];
    facts.workFolder = slot.WorkFolder;
    facts.templatePath = templatePath();
    facts.amountFormat = modFuction::AmountFormat;

    pricing::NormFeeHooks hooks = m_normFeeHooks;
    if (!hooks.TotalXJ)
        hooks.TotalXJ = [this](int gridIndex) { m_window.m_entry->hooks.TotalXJ(gridIndex); };
    if (!hooks.TotalCurrentPrice)
        hooks.TotalCurrentPrice = [this](grid::GridModel& grid, int row) { m_window.parts().pricingPart().TotalCurrentPrice(grid, row); };

    m_window.m_pricing->setSettings(pricing::PricingSettings::current());
    qint16 combined = slot.CombinedFee;
    const pricing::NormFeeGrids grids{m_window.m_pages->vsfEdit(EditorGrid::SubItems), m_window.m_pages->vsfTotal(),
                                      m_window.m_pages->vsfEdit(EditorGrid::Fees)};
    // What the step writes into the sheet (its fee summary rows) is no change of the user's:
    // the closing rows follow it here, and no refresh of the summary rows is asked for.
    const bool nested = m_inFeeStep;
    m_inFeeStep = true;
    try {
        // A run that stops before reading the setting leaves it as it was.
        pricing::TotalDEFY(grids, facts, hooks, m_window.m_pricing->qfTotals(), combined);
    } catch (...) {
        m_inFeeStep = nested;
        settleClosingRows();
        throw;
    }
    m_inFeeStep = nested;
    slot.CombinedFee = combined;
    if (!nested)
        settleClosingRows();
}

long PricingPart::GetQFRow(long system, long volume, long chapter, long item, long measure, long feeType)
{
    if (!m_window.isLoaded())
        return 0;
    return pricing::GetQFRow(m_window.m_pages->vsfTotal(), templatePath(), system, volume, chapter, item, measure, feeType);
}

void PricingPart::KillFY()
{
    if (!m_window.isLoaded())
        return;
    pricing::KillFY(m_window.m_pages->vsfEdit(EditorGrid::SubItems), m_window.m_pages->vsfEdit(EditorGrid::Fees),
                    m_window.slotRecord().PricingMode, m_window.slotRecord().WorkFolder);
}

namespace {

pricing::RegionPricingContext regionContext(const editor::RegionInfo& region, long mainSystem, const QString& folder)
{
    pricing::RegionPricingContext context;
    context.mainSystem = mainSystem;
    context.coreCode = region.CoreCode;
    context.baseCode = region.BaseCode;
    context.djCode = region.DJCode;
    context.workFolder = folder;
    return context;
}

}  // namespace

void PricingPart::ChangeCorePrice(int SendIndex)
{
    if (!m_window.isLoaded() || (SendIndex != EditorGrid::SubItems && SendIndex != EditorGrid::Measures))
        return;
    PrjWindowInfo& slot = m_window.slotRecord();
    pricing::RegionProgress progress;
    const editor::Environment& env = editor::environment();
    progress.show = env.showProgress;
    progress.add = env.addProgress;
    progress.hide = env.hideProgress;
    const bool done = pricing::ChangeCorePrice(m_window.m_pages->vsfEdit(SendIndex),
                                               regionContext(m_window.m_region, m_window.mlMainSystemID, slot.WorkFolder),
                                               [this] { KillFY(); }, progress);
    if (done) {
        slot.NeedAnalyse = -1;
        slot.NeedCollect = -1;
        slot.NeedSave = -1;
    }
}

bool PricingPart::ChangeCorePrice1(QString* error)
{
    if (!m_window.isLoaded())
        return false;
    const auto fail = [error](const QString& why) {
        if (!error)
            throw AppError(kFileAccessError, QStringLiteral("ChangeCorePrice1"), why);
        *error = why;
        return false;
    };
    const QString page = m_window.slotRecord().WorkFolder + QLatin1Char('/') + UnitWorkFiles::FB;
    const grid::FileResult saved = grid::GridFile::save(m_window.m_pages->vsfEdit(EditorGrid::SubItems), page,
                                                        grid::FileContent::Everything, grid::FileSync::Scratch);
    if (!saved)
        return fail(saved.error);
    m_vsfDEB.clear();
    const grid::FileResult loaded = grid::GridFile::load(page, m_vsfDEB);
    if (!loaded)
        return fail(loaded.error);
    return pricing::ChangeCorePrice1(m_vsfDEB,
                                     regionContext(m_window.m_region, m_window.mlMainSystemID, m_window.slotRecord().WorkFolder),
                                     error);
}

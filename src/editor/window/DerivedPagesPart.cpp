// The pages the editor window derives from its sheets, brought up to date before every save, and
// the resource analysis with its pages refreshed for what reads them.
#include "editor/window/DerivedPagesPart.h"

#include "editor/window/FeeTabPart.h"
#include "editor/window/MaterialsTabPart.h"
#include "editor/window/MeasureSteps.h"
#include "editor/window/MeasuresPart.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/PricingPart.h"
#include "editor/window/frmEdit.h"

#include "editor/materials/AnalysisRun.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/materials/ProvisionalAnalysis.h"
#include "editor/sheets/AnalysedRows.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "platform/grid/GridChangeWatch.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

namespace G = CJGridColumns;

constexpr int kInstallationSystem = 5;
constexpr long kFileAccessError = 75;

QString pagePath(frmEdit& w, const QString& page)
{
    return QDir(w.slotRecord().WorkFolder).filePath(page);
}

bool pageExists(frmEdit& w, const QString& page)
{
    return QFileInfo(pagePath(w, page)).isFile();
}

void removePage(frmEdit& w, const QString& page)
{
    const QString path = pagePath(w, page);
    if (QFileInfo(path).isFile() && !QFile::remove(path))
        throw AppError(kFileAccessError, QStringLiteral("BakPro"),
                       QStringLiteral("无法删除文件“%1”。").arg(QDir::toNativeSeparators(path)));
}

materials::ProvisionalInputs provisionalInputs(frmEdit& w)
{
    UnitWorkPages& pages = w.pages();
    return {&pages.vsfEdit(EditorGrid::SubItems), &pages.vsfEdit(EditorGrid::Measures),
            &pages.vsfEdit(EditorGrid::Materials), w.slotRecord().WorkFolder};
}

// What a refresh derives is no change of the user's: the changed flag stays as it was.
class KeepChangedFlag {
public:
    explicit KeepChangedFlag(PrjWindowInfo& slot) : m_slot(slot), m_changed(slot.NeedSave) {}
    ~KeepChangedFlag() { m_slot.NeedSave = m_changed; }
    KeepChangedFlag(const KeepChangedFlag&) = delete;
    KeepChangedFlag& operator=(const KeepChangedFlag&) = delete;

private:
    PrjWindowInfo& m_slot;
    qint16 m_changed;
};

}  // namespace

DerivedPagesPart::DerivedPagesPart(frmEdit& window)
    : m_window(window), m_figures(std::make_unique<grid::GridChangeWatch>()),
      m_analysedSheets(std::make_unique<grid::GridChangeWatch>()),
      m_layoutKeys(std::make_unique<materials::SheetLayoutKeys>())
{
}

DerivedPagesPart::~DerivedPagesPart() = default;

void DerivedPagesPart::watchPages()
{
    if (!m_window.isLoaded())
        return;
    for (int index : {EditorGrid::Info, EditorGrid::SubItems, EditorGrid::Measures, EditorGrid::OtherItems,
                      EditorGrid::Materials, EditorGrid::Fees})
        m_figures->watch(m_window.pages().vsfEdit(index));
    for (int index : {EditorGrid::SubItems, EditorGrid::Measures})
        m_analysedSheets->watch(m_window.pages().vsfEdit(index));
}

// ---- the resource analysis ----------------------------------------------------------------

// The analysis counted the sheets as they stand: it has run, nothing it counts changed since, and
// the rows it numbered are still the sheets' rows.
// An analysis that found nothing to list fits as long as its layout key, which its fill leaves on
// the empty grid while the unit work stays open, fits.
bool DerivedPagesPart::analysisFitsSheets()
{
    UnitWorkPages& pages = m_window.pages();
    const grid::GridModel& lines = pages.vsfEdit(EditorGrid::Materials);
    if (m_window.slotRecord().NeedAnalyse == -1)
        return false;
    const QString key = lines.colData(G::AnalysedLayoutCol).toString();
    if (lines.rows() <= G::FirstDataRow && (key.isEmpty() || !pageExists(m_window, UnitWorkFiles::GCCJ)))
        return false;
    return key.isEmpty()
           || m_layoutKeys->fits(key, pages.vsfEdit(EditorGrid::SubItems), pages.vsfEdit(EditorGrid::Measures));
}

// Whether the unit work has a resource analysis that a reader could take as current: the
// materials page it filled.
bool DerivedPagesPart::hasAnalysis()
{
    return m_window.pages().vsfEdit(EditorGrid::Materials).rows() > G::FirstDataRow;
}

// Whether the sheets hold a row the analysis breaks into resources: a norm, a material or a main-
// material row, a supplementary item (the measure sheet in bill mode only, as the analysis walks it).
bool DerivedPagesPart::sheetsHaveResources()
{
    UnitWorkPages& pages = m_window.pages();
    return editor::SheetsHaveResources(pages.vsfEdit(EditorGrid::SubItems),
                                       pages.isNormMode() ? nullptr : &pages.vsfEdit(EditorGrid::Measures));
}

// A save of a unit work whose analysis is missing or no longer fits the sheets runs it (with its
// progress), as it makes the fee sheets, so that the materials page, GCCJ.mdb and the figures that
// read them (the fee sheets' owner-supplied and separate-base materials, the price differences of
// norm mode, every package and the summary) are saved current whether or not the materials tab
// was ever shown. A unit work with nothing to analyse gets none. Not from the materials tab: what
// is typed there reaches its prices when it is left. False when the analysis still does not fit
// (it could not run, or was not to).
bool DerivedPagesPart::analyseForSave()
{
    MaterialsTabPart& materialsTab = m_window.parts().materialsTab();
    if (analysisFitsSheets() || (!hasAnalysis() && !sheetsHaveResources()))
        return false;
    if (m_window.Tab() == frmEdit::MaterialsTab || materialsTab.analysisRunning())
        return false;
    return materialsTab.startAnalysisOfPricedSheets() && analysisFitsSheets();
}

// FB_FX and CS_FX from the sheets as they stand, with the provisional amounts the analysis gives.
void DerivedPagesPart::rebuildAnalysisPages()
{
    const materials::ProvisionalInputs in = provisionalInputs(m_window);
    materials::AnalysisReading reading;
    bool outOfDate = materials::TotalDMCJ(in).outOfDate;
    // The bills' provisional amounts may have changed: their subtotal and total rows follow
    // before the pages are written.
    PricingPart& pricing = m_window.parts().pricingPart();
    pricing.TotalXJ(EditorGrid::SubItems);
    pricing.TotalXJ(EditorGrid::Measures);
    outOfDate |= materials::CreatQDFXB(in).outOfDate;
    m_analysedSheets->clear();
    if (outOfDate)
        ui::Warning(materials::provisionalOutOfDateText());
}

bool DerivedPagesPart::RefreshAnalysisPages()
{
    if (!m_window.isLoaded())
        return false;
    MaterialsTabPart& materialsTab = m_window.parts().materialsTab();
    if (materialsTab.analysisRunning())
        return false;
    bool ran = false;
    if (!analysisFitsSheets()) {
        if (!materialsTab.startAnalysis(materials::StayOnTab))
            return false;
        ran = true;
    }
    if (m_window.pages().isNormMode())
        return true;
    if (ran || m_analysedSheets->changed() || !pageExists(m_window, UnitWorkFiles::FB_FX)
        || !pageExists(m_window, UnitWorkFiles::CS_FX))
        rebuildAnalysisPages();
    return true;
}

// A save keeps the analysis pages true to the sheets it saves: rebuilt when the analysis has just
// run or the sheets changed in what it does not count; where the analysis could not be brought up
// to date, removed (what reads them then reads FB and CS), and the materials page marked out of
// date (a reader takes it as such, a load of it asks for a new analysis).
void DerivedPagesPart::analysisPagesForSave(bool analysed)
{
    grid::GridModel& lines = m_window.pages().vsfEdit(EditorGrid::Materials);
    const bool hasPages = pageExists(m_window, UnitWorkFiles::FB_FX) || pageExists(m_window, UnitWorkFiles::CS_FX);
    const bool fits = analysed || analysisFitsSheets();
    if (hasPages && !fits) {
        removePage(m_window, UnitWorkFiles::FB_FX);
        removePage(m_window, UnitWorkFiles::CS_FX);
    } else if ((analysed || (hasPages && m_analysedSheets->changed())) && !m_window.pages().isNormMode()) {
        rebuildAnalysisPages();
    }
    if (!fits && lines.rows() > G::FirstDataRow)
        lines.setColData(G::AnalysedLayoutCol, G::kOutOfDateLayoutKey);
}

// ---- before a save ------------------------------------------------------------------------

void DerivedPagesPart::bringUpToDate()
{
    if (!m_window.isLoaded())
        return;
    // What is saved is what the sheets show: their closing rows first.
    m_window.parts().pricingPart().settleClosingRows();
    PrjWindowInfo& slot = m_window.slotRecord();
    if (!m_figures->changed() && slot.NeedSave != -1)
        return;  // as the last refresh left it
    const KeepChangedFlag kept(slot);
    UnitWorkPages& pages = m_window.pages();
    EditorParts& parts = m_window.parts();
    BusyPointer busy;
    try {
        // What is typed on the materials tab reaches the sheets when the tab is left; a save made
        // there takes it along at once, so that the file states one set of prices.
        if (m_window.Tab() == frmEdit::MaterialsTab && !parts.materialsTab().analysisRunning())
            parts.materialsTab().applyMaterialPrices();
        if (pages.isNormMode()) {
            qint16 combined = slot.CombinedFee;
            parts.pricingPart().TotalDEFY(combined);
        } else {
            // The labour-share items of the installation norms are rewritten from the sheet's
            // sums by a recalculation only; and a sheet priced under other settings than those
            // saved with it (another bill standard or specialty classes its bills otherwise) is
            // priced again, so that what is saved is what the unit work shows when it is opened.
            if (m_window.Get_mlMainSystemID() == kInstallationSystem
                || !parts.pricingPart().pricedUnderCurrentSettings(EditorGrid::SubItems))
                parts.pricingPart().recalculateSheet(EditorGrid::SubItems);
            else
                parts.pricingPart().sumSheet(EditorGrid::SubItems);
            parts.measuresPart().fillMeasuresForSave();
            editor::RefreshJSCS(m_window);
            parts.pricingPart().recalculateSheet(EditorGrid::Measures);
            parts.pricingPart().CreatCSDE();
        }
        parts.otherItems().fillMissingOtherItems();
        // Before the fee sheets, which read what it counts.
        const bool analysed = analyseForSave();
        const long shownClass = pages.mlFYIndex;
        if (pages.isNormMode() && pages.hasFeeSheet())
            parts.feeTabPart().RefreshFY();  // the sheet shown keeps what was changed on it
        parts.feeTabPart().refreshFeeSheetsFromTotals();
        if (pages.isNormMode() && pages.mlFYIndex != shownClass && m_window.Tab() == frmEdit::FeeTab)
            parts.feeTabPart().showFeeClass(shownClass);
        // Norm mode reads the total from the fee pages of the folder; bill mode from the fee
        // sheet, whose pages the save writes.
        if (pages.isNormMode())
            pages.SaveFeePages(slot.WorkFolder);
        parts.measuresPart().storeTotal(true);
        analysisPagesForSave(analysed);
    } catch (const std::exception& e) {
        busy.restore();
        ui::Warning(errorDescription(e));
    }
    m_figures->clear();
}

// The editor window's market prices: the pages SC and ZL and the .sj files, the repricing of the
// sheets from the materials grid (汇总方式), the provisional-material analysis of bill pricing and
// the machine-shift prices from components. The work is done in editor/materials on the page
// grids; the window asks the questions, runs the steps of the pricing engine in between and
// tells once what could not be done.
#include "editor/window/frmEdit.h"

#include "editor/materials/MachineShiftPrices.h"
#include "editor/materials/MarketPriceFiles.h"
#include "editor/materials/MarketRepricing.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/materials/ProvisionalAnalysis.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <algorithm>

namespace {

namespace C = SheetColumns;

const QString kInvalidTool = QStringLiteral("按钮无效！");
const QString kModeQuestion = QStringLiteral("市场价差是否进直接工程费?");
const QString kModeTitle = QStringLiteral("汇总方式");
const QString kNoMachinePrices = QStringLiteral("价差模式无须生成机械价!");
const QString kRestoreQuestion = QStringLiteral("是否恢复台班单价与地区价一致?");
const QString kRestoreTitle = QStringLiteral("恢复机械价");
// The chosen mode is kept as text in the header row of the sub-item sheet, so it belongs to the
// sheet and not to the window. leaveMaterialsTab compares the same cell as a number.
const QString kMarketMode = QStringLiteral("1");
const QString kDifferenceMode = QStringLiteral("2");

const QString kMaterialsKeys[] = {QStringLiteral("CJSaveAs"), QStringLiteral("CJGet"), QStringLiteral("CJRefresh"),
                                  QStringLiteral("CJTB"), QStringLiteral("CJTBHy")};
const QString kFeeRefresh = QStringLiteral("FYCJRefresh");
const QString kFullFeePrice = QStringLiteral("FYQFJ");

}  // namespace

void frmEdit::setUpMarketPrices()
{
    if (!isLoaded())
        return;
    // Both the pages and the materials part are dereferenced here, so they must be built before
    // this setup runs.
    m_sjFiles = std::make_unique<materials::MarketPriceFiles>(*m_pages, *m_materials);
    // The fill after a new analysis applies the saved prices and flags.
    m_materials->LoadSJFile = [this](int kind, const QString& fileName) { LoadSJFile(kind, fileName); };
    m_bars[FeeTab]->setEnabled(kFeeRefresh, marketPricesToolCanRun(kFeeRefresh));
}

bool frmEdit::marketPricesToolCanRun(const QString& key)
{
    if (!isLoaded())
        return false;
    // This tool depends on a dialog being registered; until then it is reported as unable to run.
    if (key == QLatin1String("CJTB"))
        return bool(materials::machinePriceDialog());
    // The full-fee price window runs the repricing first; the window itself is not built yet.
    if (key == kFullFeePrice)
        return false;
    // The remaining keys are matched against the known names: CJGet gives true, an unknown key
    // false.
    return key == kFeeRefresh || std::find(std::begin(kMaterialsKeys), std::end(kMaterialsKeys), key) !=
                                     std::end(kMaterialsKeys);
}

// ---- public procedures ----------------------------------------------------------------------

void frmEdit::SaveSJFile(qint16 SendKind, const QString& SendFileName)
{
    if (isLoaded())
        m_sjFiles->SaveSJFile(SendKind, SendFileName);
}

void frmEdit::LoadSJFile(qint16 SendKind, const QString& SendFileName)
{
    if (isLoaded())
        m_sjFiles->LoadSJFile(SendKind, SendFileName);
}

void frmEdit::SaveAsSJ()
{
    if (isLoaded())
        m_sjFiles->SaveAsSJ();
}

void frmEdit::OpenSJ()
{
    // Opening prices marks the unit work as changed, while SaveAsSJ above does not.
    if (!isLoaded())
        return;
    m_sjFiles->OpenSJ();
    markChanged();
}

namespace {

materials::ProvisionalInputs provisionalInputs(frmEdit& w)
{
    // The result points at the live page grids, not at copies, so the analysis works on the
    // current rows and must not outlast the pages.
    UnitWorkPages& pages = w.pages();
    return {&pages.vsfEdit(EditorGrid::SubItems), &pages.vsfEdit(EditorGrid::Measures),
            &pages.vsfEdit(EditorGrid::Materials), w.slotRecord().WorkFolder};
}

}  // namespace

void frmEdit::TotalDMCJ()
{
    if (!isLoaded())
        return;
    // The analysis only reports that it is out of date; the message is shown here. RefreshCJ calls
    // the materials function directly instead, to gather its messages into one.
    if (materials::TotalDMCJ(provisionalInputs(*this)).outOfDate)
        ui::Warning(materials::provisionalOutOfDateText());
}

void frmEdit::CreatQDFXB()
{
    if (!isLoaded())
        return;
    if (materials::CreatQDFXB(provisionalInputs(*this)).outOfDate)
        ui::Warning(materials::provisionalOutOfDateText());
}

void frmEdit::RefreshCJ()
{
    if (!isLoaded())
        return;
    BusyPointer busy;
    const PrjWindowInfo& slot = slotRecord();
    materials::RepricingInputs in;
    // The three grids are handed over by pointer, so the repricing works on the sheets themselves.
    in.subItems = &m_pages->vsfEdit(EditorGrid::SubItems);
    in.measures = &m_pages->vsfEdit(EditorGrid::Measures);
    in.materials = &m_pages->vsfEdit(EditorGrid::Materials);
    in.normMode = m_pages->isNormMode();
    in.mainSystem = mlMainSystemID;
    in.workFolder = slot.WorkFolder;
    in.normSystems = materials::NormSystemAccess::program();
    in.feeClassRow = [this](long system, long volume, long chapter, long item, long measure, long feeType) {
        return GetQFRow(system, volume, chapter, item, measure, feeType);
    };
    const materials::ProvisionalInputs provisional = provisionalInputs(*this);
    bool outOfDate = false;
    // The steps capture locals of this method by reference, so they are good only during the call
    // of materials::RefreshCJ below and must not be stored.
    materials::RefreshSteps steps;
    // recalculateSheet lets an exception through, where the window's TotalPrice would show an
    // error box for each failing sheet and carry on.
    steps.TotalPrice = [this](int sheet) { recalculateSheet(sheet); };
    steps.TotalDEFY = [this] {
        qint16 combined = slotRecord().CombinedFee;
        TotalDEFY(combined);
    };
    // The flag is gathered with |= so that a later step cannot clear it: if this step reports true
    // and CreatQDFXB false, the warning is still given, and only once.
    steps.TotalDMCJ = [&] { outOfDate |= materials::TotalDMCJ(provisional).outOfDate; };
    steps.CreatQDFXB = [&] { outOfDate |= materials::CreatQDFXB(provisional).outOfDate; };
    steps.copyAnalysisPages = [&] { materials::copyAnalysisPages(provisional); };
    const materials::RepricingReport report = materials::RefreshCJ(in, static_cast<int>(m_pages->mlQDType), steps);
    markChanged();
    // The normal pointer has to be back before the message box, which waits for the user.
    busy.restore();
    QStringList texts;
    if (!report.isEmpty())
        texts << report.text();
    if (outOfDate)
        texts << materials::provisionalOutOfDateText();
    // Up to two messages, the repricing report and the out-of-date notice, share one box with a
    // blank line between them. With neither, no box appears.
    if (!texts.isEmpty())
        ui::Warning(texts.join(QStringLiteral("\n\n")));
}

void frmEdit::CreatJXDJ2()
{
    if (!isLoaded())
        return;
    const materials::MachinePriceOutcome out =
        materials::CreatJXDJ2(*m_materials, slotRecord().WorkFolder, materials::NormSystemAccess::program());
    markChanged();
    // A failure shows the general error text and takes precedence over the outcome's own text,
    // which appears only when the run did not fail.
    if (out.failed)
        ui::Warning(materials::kMachinePriceError);
    else if (!out.text().isEmpty())
        ui::Warning(out.text());
}

void frmEdit::RestoreJXPrice()
{
    if (!isLoaded())
        return;
    const materials::MachinePriceOutcome out = materials::RestoreJXPrice(*m_materials);
    markChanged();
    if (!out.text().isEmpty())
        ui::Warning(out.text());
}

// ---- leaving the materials tab ------------------------------------------------------------

// The typed prices and flags are kept with the unit work, then the sheets follow them: in bill
// pricing always, in norm pricing when the market differences enter the direct cost (a mode
// not chosen yet is chosen here, once).
void frmEdit::leaveMaterialsTab()
{
    // Saving comes first and in both pricing modes, so the typed prices are kept even when no
    // repricing follows.
    SaveSJFile(1, QString());
    if (!m_pages->isNormMode()) {
        RefreshCJ();
        return;
    }
    decideMarketDifferenceMode();
    // The cell is read after decideMarketDifferenceMode, which may just have filled it. With 1 the
    // sheets are repriced; with 2 they stay as they are.
    const QString mode = m_pages->vsfEdit(EditorGrid::SubItems).text(C::HeaderRow, C::MarketDifferenceModeCol);
    if (modFuction::LeadingNumber(mode) == 1)
        RefreshCJ();
}

// ---- tools --------------------------------------------------------------------------------

bool frmEdit::onMarketPricesTool(int tab, const QString& key)
{
    // A key counts only on its own tab: CJGet is taken on the materials tab and refused on the fee
    // tab. False tells the caller that the key was not handled here.
    const bool materialsKey =
        tab == MaterialsTab && std::find(std::begin(kMaterialsKeys), std::end(kMaterialsKeys), key) != std::end(kMaterialsKeys);
    const bool feeKey = tab == FeeTab && (key == kFeeRefresh || key == kFullFeePrice);
    if (!materialsKey && !feeKey)
        return false;
    // The key belongs to this area, so it is claimed although nothing can be done before loading.
    if (!isLoaded())
        return true;
    grid::GridModel& fb = m_pages->vsfEdit(EditorGrid::SubItems);
    // The mode is read from the sheet at each call, so it reflects a setMode made in between.
    const auto mode = [&] { return fb.text(C::HeaderRow, C::MarketDifferenceModeCol); };
    const auto setMode = [&](const QString& m) { fb.setText(C::HeaderRow, C::MarketDifferenceModeCol, m); };
    try {
        if (key == QLatin1String("CJSaveAs")) {
            SaveAsSJ();
        } else if (key == QLatin1String("CJGet")) {
            OpenSJ();
        } else if (key == QLatin1String("CJRefresh") || key == kFeeRefresh) {
            const bool yes = ui::MsgBox(kModeQuestion, ui::Buttons::YesNo, ui::Icon::Question, kModeTitle) ==
                             ui::Answer::Yes;
            // Yes stores 1 and any other answer 2. The cell is written before RefreshCJ, so the
            // repricing runs on a sheet that already carries the new mode, and it runs for both
            // answers.
            setMode(yes ? kMarketMode : kDifferenceMode);
            RefreshCJ();
            if (key == QLatin1String("CJRefresh")) {
                // From the materials tab the user is taken to the fee tab. FYCJRefresh is already
                // there, so the branch below refreshes the kept sums and refills the fee sheets
                // itself.
                setTab(FeeTab);
            } else {
                if (!yes)
                    TotalCJPrice();
                refreshKeptFeeTotals();
                RefreshFeeSheets();
            }
        } else if (key == QLatin1String("CJTB")) {
            // In difference mode the tool only explains why it does nothing. In other modes the
            // dialog opens with the region's base code, or nothing happens when none is
            // registered.
            if (mode() == kDifferenceMode) {
                ui::Warning(kNoMachinePrices);
            } else if (const materials::MachinePriceDialog& dialog = materials::machinePriceDialog()) {
                dialog(this, m_region.BaseCode);
            }
        } else if (key == QLatin1String("CJTBHy")) {
            if (ui::MsgBox(kRestoreQuestion, ui::Buttons::YesNo, ui::Icon::Question, kRestoreTitle) == ui::Answer::Yes)
                RestoreJXPrice();
        } else if (key == kFullFeePrice) {
            // The full-fee prices are those of market prices: the window that shows them follows.
            if (m_pages->isNormMode() && mode() == kDifferenceMode) {
                // Only norm mode with 2 stored needs this switch. Mode 1 is left in the sheet
                // afterwards, so later recalculations use market prices too.
                setMode(kMarketMode);
                RefreshCJ();
                refreshKeptFeeTotals();
                RefreshFeeSheets();
            }
            // The key stays unclaimed whether or not the repricing above ran.
            return false;
        }
    } catch (const std::exception&) {
        // One general message stands for whatever was thrown, and the key still counts as handled.
        // Steps finished before the failure are not undone: a mode already written to the header
        // row stays.
        ui::Warning(kInvalidTool);
    }
    return true;
}

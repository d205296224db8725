// The editor window's market prices: the pages SC and ZL and the .sj files, the repricing of the
// sheets from the materials grid (汇总方式), the provisional-material analysis of bill pricing and
// the machine-shift prices from components. The work is done in editor/materials on the page
// grids; the window asks the questions, runs the steps of the pricing engine in between and
// tells once what could not be done.
#include "editor/window/MaterialsTabPart.h"

#include "editor/window/PricingPart.h"
#include "editor/window/TabSwitchPart.h"
#include "editor/window/frmEdit.h"

#include "editor/materials/MachineShiftPrices.h"
#include "editor/materials/MarketPriceFiles.h"
#include "editor/materials/MarketRepricing.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/materials/ProvisionalAnalysis.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/FeeTabPart.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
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
const QString kMarketMode = QStringLiteral("1");
const QString kDifferenceMode = QStringLiteral("2");

const QString kMaterialsKeys[] = {QStringLiteral("CJSaveAs"), QStringLiteral("CJGet"), QStringLiteral("CJRefresh"),
                                  QStringLiteral("CJTB"), QStringLiteral("CJTBHy")};
const QString kFeeRefresh = QStringLiteral("FYCJRefresh");
const QString kFullFeePrice = QStringLiteral("FYQFJ");
const QString kFullFeeWindow = QStringLiteral("frmEdit_QFJ2");

}  // namespace

void MaterialsTabPart::setUpMarketPrices()
{
    if (!m_window.isLoaded())
        return;
    m_sjFiles = std::make_unique<materials::MarketPriceFiles>(*m_window.m_pages, *m_materials);
    // The fill after a new analysis applies the saved prices and flags.
    m_materials->LoadSJFile = [this](int kind, const QString& fileName) { LoadSJFile(kind, fileName); };
    m_window.m_bars[frmEdit::FeeTab]->setEnabled(kFeeRefresh, marketPricesToolCanRun(kFeeRefresh));
    m_window.m_bars[frmEdit::FeeTab]->setEnabled(kFullFeePrice, marketPricesToolCanRun(kFullFeePrice));
}

bool MaterialsTabPart::marketPricesToolCanRun(const QString& key)
{
    if (!m_window.isLoaded())
        return false;
    if (key == QLatin1String("CJTB"))
        return bool(materials::machinePriceDialog());
    // The full-fee price window runs the repricing first; live once the window is there.
    if (key == kFullFeePrice)
        return editor::hasWindow(kFullFeeWindow);
    return key == kFeeRefresh || std::find(std::begin(kMaterialsKeys), std::end(kMaterialsKeys), key) !=
                                     std::end(kMaterialsKeys);
}

// ---- public procedures ----------------------------------------------------------------------

void MaterialsTabPart::SaveSJFile(qint16 SendKind, const QString& SendFileName)
{
    if (m_window.isLoaded())
        m_sjFiles->SaveSJFile(SendKind, SendFileName);
}

void MaterialsTabPart::LoadSJFile(qint16 SendKind, const QString& SendFileName)
{
    if (m_window.isLoaded())
        m_sjFiles->LoadSJFile(SendKind, SendFileName);
}

void MaterialsTabPart::SaveAsSJ()
{
    if (m_window.isLoaded())
        m_sjFiles->SaveAsSJ();
}

void MaterialsTabPart::OpenSJ()
{
    if (!m_window.isLoaded())
        return;
    m_sjFiles->OpenSJ();
    m_window.markChanged();
}

namespace {

materials::ProvisionalInputs provisionalInputs(frmEdit& w)
{
    UnitWorkPages& pages = w.pages();
    return {&pages.vsfEdit(EditorGrid::SubItems), &pages.vsfEdit(EditorGrid::Measures),
            &pages.vsfEdit(EditorGrid::Materials), w.slotRecord().WorkFolder};
}

}  // namespace

void MaterialsTabPart::TotalDMCJ()
{
    if (!m_window.isLoaded())
        return;
    const bool outOfDate = materials::TotalDMCJ(provisionalInputs(m_window)).outOfDate;
    PricingPart& pricing = m_window.parts().pricingPart();
    pricing.TotalXJ(EditorGrid::SubItems);
    pricing.TotalXJ(EditorGrid::Measures);
    if (outOfDate)
        ui::Warning(materials::provisionalOutOfDateText());
}

void MaterialsTabPart::CreatQDFXB()
{
    if (!m_window.isLoaded())
        return;
    if (materials::CreatQDFXB(provisionalInputs(m_window)).outOfDate)
        ui::Warning(materials::provisionalOutOfDateText());
}

materials::RepricingInputs MaterialsTabPart::repricingInputs()
{
    materials::RepricingInputs in;
    in.subItems = &m_window.m_pages->vsfEdit(EditorGrid::SubItems);
    in.measures = &m_window.m_pages->vsfEdit(EditorGrid::Measures);
    in.materials = &m_window.m_pages->vsfEdit(EditorGrid::Materials);
    in.normMode = m_window.m_pages->isNormMode();
    in.mainSystem = m_window.mlMainSystemID;
    in.workFolder = m_window.slotRecord().WorkFolder;
    in.normSystems = materials::NormSystemAccess::program();
    in.feeClassRow = [this](long system, long volume, long chapter, long item, long measure, long feeType) {
        return m_window.parts().pricingPart().GetQFRow(system, volume, chapter, item, measure, feeType);
    };
    return in;
}

void MaterialsTabPart::priceEnteredNorm(grid::GridModel& sheet, int row)
{
    if (!m_window.isLoaded())
        return;
    UnitWorkPages& pages = *m_window.m_pages;
    const int sheetIndex = &sheet == &pages.vsfEdit(EditorGrid::Measures) ? EditorGrid::Measures : EditorGrid::SubItems;
    if (&sheet != &pages.vsfEdit(sheetIndex))
        return;  // a grid of no sheet (a copy) keeps the library's prices
    // Norm pricing prices its norms at the region's prices unless the differences enter the
    // direct cost; the measure sheet is repriced in bill pricing only.
    const bool normMode = pages.isNormMode();
    if (normMode && (sheetIndex == EditorGrid::Measures ||
                     modFuction::LeadingNumber(pages.vsfEdit(EditorGrid::SubItems).text(C::HeaderRow, C::MarketDifferenceModeCol)) != 1))
        return;
    const grid::GridModel& grid = pages.vsfEdit(EditorGrid::Materials);
    if (grid.rows() < 2 || grid.text(1, CJGridColumns::Code).isEmpty())
        return;
    materials::RepricingInputs in = repricingInputs();
    const editor::RegionInfo region = m_window.region();
    in.regionPrice = [region](int base, long id) -> std::optional<double> {
        db::Connection* conn = editor::openNormSystem(base);
        if (!conn || !conn->isOpen())
            return std::nullopt;
        const modSQL::Query price = modSQL::SQLCJDJ(region.CoreCode, region.DJCode);
        db::Recordset rs = conn->query(price.sql, price.bind({qlonglong(id)}));
        if (rs.eof() || rs.isNull(QStringLiteral("CorePrice")))
            return std::nullopt;
        return rs.number(QStringLiteral("CorePrice"));
    };
    // A row that cannot be priced so keeps the library's prices, as entry gave them.
    materials::MarketRepricing(in).PriceEnteredRow(sheet, sheetIndex, row);
}

void MaterialsTabPart::RefreshCJ()
{
    if (!m_window.isLoaded())
        return;
    repriceFromMaterials();
    m_window.markChanged();
}

void MaterialsTabPart::repriceFromMaterials()
{
    BusyPointer busy;
    const materials::RepricingInputs in = repricingInputs();
    const materials::ProvisionalInputs provisional = provisionalInputs(m_window);
    bool outOfDate = false;
    materials::RefreshSteps steps;
    steps.TotalPrice = [this](int sheet) { m_window.parts().pricingPart().recalculateSheet(sheet); };
    steps.TotalDEFY = [this] {
        qint16 combined = m_window.slotRecord().CombinedFee;
        m_window.parts().pricingPart().TotalDEFY(combined);
    };
    steps.TotalDMCJ = [&] { outOfDate |= materials::TotalDMCJ(provisional).outOfDate; };
    steps.CreatQDFXB = [&] { outOfDate |= materials::CreatQDFXB(provisional).outOfDate; };
    steps.copyAnalysisPages = [&] { materials::copyAnalysisPages(provisional); };
    const materials::RepricingReport report = materials::RefreshCJ(in, static_cast<int>(m_window.m_pages->billSpec()), steps);
    busy.restore();
    QStringList texts;
    if (!report.isEmpty())
        texts << report.text();
    if (outOfDate)
        texts << materials::provisionalOutOfDateText();
    if (!texts.isEmpty())
        ui::Warning(texts.join(QStringLiteral("\n\n")));
}

void MaterialsTabPart::CreatJXDJ2()
{
    if (!m_window.isLoaded())
        return;
    const materials::MachinePriceOutcome out =
        materials::CreatJXDJ2(*m_materials, m_window.slotRecord().WorkFolder, materials::NormSystemAccess::program());
    m_window.markChanged();
    if (out.failed)
        ui::Warning(materials::kMachinePriceError);
    else if (!out.text().isEmpty())
        ui::Warning(out.text());
}

void MaterialsTabPart::RestoreJXPrice()
{
    if (!m_window.isLoaded())
        return;
    const materials::MachinePriceOutcome out = materials::RestoreJXPrice(*m_materials);
    m_window.markChanged();
    if (!out.text().isEmpty())
        ui::Warning(out.text());
}

// ---- leaving the materials tab ------------------------------------------------------------

// The typed prices and flags are kept with the unit work, then the sheets follow them: in bill
// pricing always, in norm pricing when the market differences enter the direct cost (a mode
// not chosen yet is chosen here, once).
void MaterialsTabPart::leaveMaterialsTab()
{
    applyMaterialPrices();
}

// The prices are the user's when they are typed (the edit marks the unit work changed); the
// sheets following them is what those prices give, so looking at the tab and leaving it changes
// nothing that a save would keep.
void MaterialsTabPart::applyMaterialPrices()
{
    if (!m_window.isLoaded())
        return;
    SaveSJFile(1, QString());
    if (!m_window.m_pages->isNormMode()) {
        repriceFromMaterials();
        return;
    }
    m_window.parts().tabSwitch().decideMarketDifferenceMode();
    const QString mode = m_window.m_pages->vsfEdit(EditorGrid::SubItems).text(C::HeaderRow, C::MarketDifferenceModeCol);
    if (modFuction::LeadingNumber(mode) == 1)
        repriceFromMaterials();
}

// ---- tools --------------------------------------------------------------------------------

bool MaterialsTabPart::onMarketPricesTool(int tab, const QString& key)
{
    const bool materialsKey =
        tab == frmEdit::MaterialsTab && std::find(std::begin(kMaterialsKeys), std::end(kMaterialsKeys), key) != std::end(kMaterialsKeys);
    const bool feeKey = tab == frmEdit::FeeTab && (key == kFeeRefresh || key == kFullFeePrice);
    if (!materialsKey && !feeKey)
        return false;
    if (!m_window.isLoaded())
        return true;
    grid::GridModel& fb = m_window.m_pages->vsfEdit(EditorGrid::SubItems);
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
            setMode(yes ? kMarketMode : kDifferenceMode);
            RefreshCJ();
            if (key == QLatin1String("CJRefresh")) {
                m_window.setTab(frmEdit::FeeTab);
            } else {
                if (!yes)
                    TotalCJPrice();
                m_window.parts().feeTabPart().refreshKeptFeeTotals();
                m_window.parts().feeTabPart().RefreshFeeSheets();
            }
        } else if (key == QLatin1String("CJTB")) {
            if (mode() == kDifferenceMode) {
                ui::Warning(kNoMachinePrices);
            } else if (const materials::MachinePriceDialog& dialog = materials::machinePriceDialog()) {
                dialog(&m_window, m_window.m_region.BaseCode);
            }
        } else if (key == QLatin1String("CJTBHy")) {
            if (ui::MsgBox(kRestoreQuestion, ui::Buttons::YesNo, ui::Icon::Question, kRestoreTitle) == ui::Answer::Yes)
                RestoreJXPrice();
        } else if (key == kFullFeePrice) {
            // The full-fee prices are those of market prices: the window that shows them follows.
            if (m_window.m_pages->isNormMode() && mode() == kDifferenceMode) {
                setMode(kMarketMode);
                RefreshCJ();
                m_window.parts().feeTabPart().refreshKeptFeeTotals();
                m_window.parts().feeTabPart().RefreshFeeSheets();
            }
            if (!editor::hasWindow(kFullFeeWindow))
                return false;
            // The dialog classes bill codes by the bill edition and presets 综合计取措施 from the
            // measure kind (1 for 综合计算措施费率项目).
            const QVariantMap properties{
                {QStringLiteral("QDType"), fb.colData(FBSettings::BillSpecCol).toInt()},
                {QStringLiteral("CSType"),
                 checked::leadingIntegerOr<long>(m_window.m_pages->vsfEdit(EditorGrid::Measures).colData(FBSettings::MeasureListVariantCol).toString(), 0) ==
                         FBSettings::SecondMeasureVariant
                     ? 1
                     : 0}};
            BusyPointer busy;
            editor::showWindow(kFullFeeWindow, true, &m_window, properties);
            return true;
        }
    } catch (const std::exception&) {
        ui::Warning(kInvalidTool);
    }
    return true;
}

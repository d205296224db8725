// The tab switch of the editor window: finishing the tab that is left and preparing the one that
// is entered. Work of subsystems that are not part of the editor shell (the resource analysis,
// the pricing engine's recalculations, the fee calculation, the cost roll-up and the reports) is
// called from here once those subsystems provide it.
#include "editor/window/frmEdit.h"

#include "editor/materials/AnalysisRun.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/BorrowedNormsPart.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/FeeTabPart.h"
#include "editor/window/MaterialsTabPart.h"
#include "editor/window/MeasuresPart.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/PricingPart.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeySequence>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>

#include <algorithm>

namespace {

constexpr long kFileAccessError = 75;
constexpr int kShownQuantityWidth = 1000;  // twips

bool pageExists(const QString& folder, const QString& page)
{
    return QFileInfo(folder + QLatin1Char('/') + page).isFile();
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw AppError(kFileAccessError, QStringLiteral("stEdit_Click"),
                       QStringLiteral("无法建立文件夹“%1”。").arg(QDir::toNativeSeparators(path)));
}

}  // namespace

int frmEdit::Tab() const
{
    return m_tabs ? m_tabs->currentIndex() : 0;
}

void frmEdit::setTab(int tab)
{
    if (m_tabs && tab >= 0 && tab < TabCount)
        m_tabs->setCurrentIndex(tab);
}

void frmEdit::onTabChanged(int index)
{
    const int previous = m_shownTab;
    m_shownTab = index;
    stEdit_Click(previous);
}

// Shows a tab again without running the switch.
void frmEdit::returnToTab(int tab)
{
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(tab);
    m_shownTab = m_tabs->currentIndex();
}

void frmEdit::installTabKeys()
{
    const auto key = [this](const QKeySequence& sequence, auto&& act) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, act);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { stepTab(1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { stepTab(1); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [this] { stepTab(-1); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), [this] { stepTab(-1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { stepTab(-1); });
    for (int position = 1; position <= TabCount; ++position)
        key(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + position)), [this, position] { showTabAt(position); });
    m_tabs->setToolTip(QStringLiteral("换页: Ctrl+Tab 或 Ctrl+PgDn 下一页, Ctrl+PgUp 上一页, Alt+1 … Alt+7 第一页 … 第七页"));
}

// The tabs the user can reach, in their order.
static QList<int> reachableTabs(const QTabBar* tabs)
{
    QList<int> shown;
    for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->isTabVisible(tab) && tabs->isTabEnabled(tab))
            shown << tab;
    return shown;
}

void frmEdit::stepTab(int direction)
{
    // While the tab bar is off (an analysis runs) the keys are too.
    if (!m_tabs || !m_tabs->isEnabled())
        return;
    const QList<int> shown = reachableTabs(m_tabs);
    if (shown.size() < 2)
        return;
    const qsizetype at = std::max<qsizetype>(0, shown.indexOf(Tab()));
    const qsizetype count = shown.size();
    setTab(shown.at((at + direction % count + count) % count));
}

void frmEdit::showTabAt(int position)
{
    if (!m_tabs || !m_tabs->isEnabled())
        return;
    const QList<int> shown = reachableTabs(m_tabs);
    if (position >= 1 && position <= shown.size())
        setTab(shown.at(position - 1));
}

void frmEdit::placePage(int tab)
{
    if (m_stack && tab >= 0 && tab < m_stack->count())
        m_stack->setCurrentIndex(tab);
}

void frmEdit::stEdit_Click(int PreviousTab)
{
    if (!isLoaded())
        return;
    fra->setGeometry(m_stack->geometry());
    fra->raise();
    fra->show();
    BusyPointer busy;
    const int tab = Tab();
    bool left = false;
    // The in-cell editors never cross a tab change.
    m_codeEditor->HideColForEdit();
    try {
        if (PreviousTab != tab) {
            // The main-material finder belongs to the entry code; undo never crosses a tab
            // change.
            ClearUndoinfo();
            leaveTab(PreviousTab);
            left = true;
            // The nested switches of the first activation only save; the outer one prepares
            // the tab shown once the import is done.
            if (m_inProInfo.isEmpty())
                enterTab(Tab(), PreviousTab);
        }
    } catch (const std::exception& e) {
        // Pages that could not be written stay only in the grids: the tab left stays shown, so
        // that no later reload from the working folder (leaving the information tab) replaces
        // them with the older files.
        if (!left)
            returnToTab(PreviousTab);
        busy.restore();
        modFuction::ShowErrorBox(e);
    }
    placePage(Tab());
    fra->hide();
    focusShownGrid();
}

void frmEdit::leaveTab(int previousTab)
{
    PrjWindowInfo& slot = slotRecord();
    if (previousTab == InfoTab) {
        GetinfoFromDW();
        m_pages->LoadDWFile(slot.WorkFolder);
        makeGridsEditable();
        showLoadedSheetView();
        // The first activation of a unit work made from a quantity file.
        if (!m_inProInfo.isEmpty())
            m_borrowed->LoadInProInfo();
        return;
    }

    m_pages->SaveDWFile(slot.WorkFolder);
    switch (previousTab) {
    case MaterialsTab:
        m_materialsTab->leaveMaterialsTab();
        break;
    case OtherItemsTab: {
        // Saved also when the grid holds only its header row.
        const grid::FileResult result = grid::GridFile::save(
            m_pages->vsfEdit(EditorGrid::OtherItems), slot.WorkFolder + QLatin1Char('/') + UnitWorkFiles::QT);
        if (!result)
            throw AppError(kFileAccessError, QStringLiteral("stEdit_Click"), result.error);
        break;
    }
    case FeeTab:
        m_measures->SaveDWTotal();
        m_measures->UpdateProIndexRow();
        break;
    default:
        break;
    }
}

// A norm-mode unit work decides once, on leaving the materials tab the first time, whether the
// market-price differences enter the direct cost ("1") or are kept apart ("2"); cell (0, 51) of
// the sheet keeps the choice.
void frmEdit::decideMarketDifferenceMode()
{
    grid::GridModel& sheet = m_pages->vsfEdit(EditorGrid::SubItems);
    const QString stored = sheet.text(SheetColumns::HeaderRow, SheetColumns::MarketDifferenceModeCol);
    if (modFuction::LeadingNumber(stored) != 0)
        return;  // decided before; the repricing for mode 1 is the material summary's
    sheet.setText(SheetColumns::HeaderRow, SheetColumns::MarketDifferenceModeCol,
                  GetHZKind() == 1 ? QStringLiteral("1") : QStringLiteral("2"));
}

void frmEdit::enterTab(int tab, int previousTab)
{
    switch (tab) {
    case SubItemTab: enterSubItems(previousTab); break;
    case MeasureTab: m_pricingPart->measureRecalculation(); break;
    case OtherItemsTab: enterOtherItems(); break;
    case MaterialsTab: enterMaterials(); break;
    case FeeTab: enterFees(); break;
    case ReportsTab: enterReports(previousTab); break;
    default: break;
    }
    ShowTabTools();
    SetTabState(Tab());
}

void frmEdit::enterSubItems(int previousTab)
{
    const PrjWindowInfo& slot = slotRecord();
    const int quantityWidth = slot.UnitDisplay() == UnitDisplay::BaseUnits ? kShownQuantityWidth : 0;
    grid::GridModel& sheet = m_pages->vsfEdit(EditorGrid::SubItems);
    if (m_pages->isNormMode()) {
        sheet.setColWidth(SheetColumns::BaseQuantity, quantityWidth);
        sheet.setText(SheetColumns::HeaderRow, SheetColumns::Code, QStringLiteral("定额号"));
        sheet.setText(SheetColumns::HeaderRow, SheetColumns::Name, QStringLiteral("定额名称"));
        for (int col = SheetColumns::CompositeLabour; col <= SheetColumns::Profit; ++col)
            sheet.setColWidth(col, 0);
        if (previousTab == InfoTab)
            openMainNormSystem();  // a database that cannot be opened ends the switch with its error
    } else {
        sheet.setColWidth(SheetColumns::BaseQuantity, quantityWidth);
        m_pages->vsfEdit(EditorGrid::Measures).setColWidth(SheetColumns::BaseQuantity, quantityWidth);
    }
    if (sheet.rows() <= 1)
        m_pages->InitEmptyPage(EditorGrid::SubItems);
}

void frmEdit::enterOtherItems()
{
    const QString folder = slotRecord().WorkFolder;
    if (pageExists(folder, UnitWorkFiles::QT)) {
        const grid::FileResult result = grid::GridFile::load(folder + QLatin1Char('/') + UnitWorkFiles::QT,
                                                             m_pages->vsfEdit(EditorGrid::OtherItems));
        if (!result)
            throw AppError(kFileAccessError, QStringLiteral("stEdit_Click"), result.error);
        makeGridsEditable();
    }
    m_otherItems->fillMissingOtherItems();
    m_pricingPart->otherItemsRecalculation();
    m_otherItems->totalOtherItems();
    m_materialsTab->TotalSBPrice();
}

void frmEdit::enterMaterials()
{
    ui::CommandBars* bar = m_bars[MaterialsTab];
    if (m_pages->isNormMode())
        bar->setVisible(QStringLiteral("CJRefresh"), true);
    else
        bar->setVisible(QStringLiteral("CJJSTZ"), m_pages->mlYSKind == BudgetKind::Settlement);
    // An empty materials grid, or sheets changed since the last analysis: the analysis runs and
    // fills the grid (not again inside a run's own switch to this tab).
    if (!analysisRunning() && m_materialsTab->analysisNeeded())
        startAnalysis(materials::ShowMaterials);
}

void frmEdit::enterFees()
{
    ui::CommandBars* bar = m_bars[FeeTab];
    // The fee sheets read the material sums: a stale analysis runs first, and the editor stays here.
    if (!analysisRunning() && m_materialsTab->analysisNeeded())
        startAnalysis(materials::StayOnTab);
    // Before the fee sheets are filled: the sheets recalculated with the measure items (bill mode)
    // or the fee classes summed (norm mode), then the material sums, price differences and the
    // other-items total.
    m_feeTabPart->refreshFeeTotals();
    m_materialsTab->TotalJBPrice();
    m_materialsTab->TotalCJPrice();
    m_otherItems->totalOtherItems();
    m_materialsTab->TotalSBPrice();
    m_feeTabPart->refreshKeptFeeTotals();
    m_feeTabPart->RefreshFeeSheets();
    if (m_pages->isNormMode()) {
        bar->setVisible(QStringLiteral("FYCJRefresh"), true);
        m_feeTabPart->selectFirstFeeClass();
        bar->setVisible(QStringLiteral("FYSet"), true);
        bar->setVisible(QStringLiteral("FYBase"), true);
    } else {
        bar->setVisible(QStringLiteral("FYSet"), false);
        bar->setVisible(QStringLiteral("FYBase"), false);
    }
}

void frmEdit::enterReports(int previousTab)
{
    const QString folder = slotRecord().WorkFolder;
    const QString printData = folder + QLatin1Char('/') + UnitWorkFiles::PrintData;
    makeFolder(printData);
    // The whole unit work recalculated (TotalAll): its pricing step with the measure list, in norm
    // mode the fee classes, the other-items total, then the fee sheets; its material steps come
    // with their subsystem; its last step saves the pages.
    m_pricingPart->TotalAllPricing();
    if (m_pages->isNormMode()) {
        qint16 combinedFee = slotRecord().CombinedFee;
        m_pricingPart->TotalDEFY(combinedFee);
    }
    m_otherItems->totalOtherItems();
    m_feeTabPart->refreshKeptFeeTotals();
    m_feeTabPart->RefreshFeeSheets();
    m_pages->SaveDWFile(folder);
    // Leaving the fee tab has just stored the total and the index row.
    if (previousTab != FeeTab) {
        m_measures->SaveDWTotal();
        m_measures->UpdateProIndexRow();
    }
    m_measures->FYHZ();
    if (editor::defaultPrinter().isEmpty()) {
        setTab(previousTab);
        ui::Warning(QStringLiteral("您没有装载打印机，无法进行报表输出!"), ui::kShortTitle);
    }
    // The report list is prepared here by the reports tab once it is built.
    makeFolder(printData);
}

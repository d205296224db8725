// The tab switch of the editor window: finishing the tab that is left and preparing the one that
// is entered. Work of subsystems that are not part of the editor shell (the resource analysis,
// the pricing engine's recalculations, the fee calculation, the cost roll-up and the reports) is
// called from here once those subsystems provide it.
#include "editor/window/TabSwitchPart.h"
#include "editor/window/SheetRowsPart.h"

#include "editor/window/frmEdit.h"

#include "editor/materials/AnalysisRun.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/BorrowedNormsPart.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/DerivedPagesPart.h"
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
#include "editor/window/UnitWorkInfoPart.h"
#include "editor/window/TabToolsPart.h"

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

TabSwitchPart::TabSwitchPart(frmEdit& window) : m_window(window) {}

int TabSwitchPart::Tab() const
{
    return m_window.m_tabs ? m_window.m_tabs->currentIndex() : 0;
}

void TabSwitchPart::setTab(int tab)
{
    if (m_window.m_tabs && tab >= 0 && tab < frmEdit::TabCount)
        m_window.m_tabs->setCurrentIndex(tab);
}

void TabSwitchPart::onTabChanged(int index)
{
    const int previous = m_window.m_shownTab;
    m_window.m_shownTab = index;
    stEdit_Click(previous);
}

// Shows a tab again without running the switch.
void TabSwitchPart::returnToTab(int tab)
{
    const QSignalBlocker quiet(m_window.m_tabs);
    m_window.m_tabs->setCurrentIndex(tab);
    m_window.m_shownTab = m_window.m_tabs->currentIndex();
}

void TabSwitchPart::installTabKeys()
{
    const auto key = [this](const QKeySequence& sequence, auto&& act) {
        auto* shortcut = new QShortcut(sequence, &m_window);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, act);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { stepTab(1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { stepTab(1); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [this] { stepTab(-1); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), [this] { stepTab(-1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { stepTab(-1); });
    for (int position = 1; position <= frmEdit::TabCount; ++position)
        key(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + position)), [this, position] { showTabAt(position); });
    m_window.m_tabs->setToolTip(QStringLiteral("换页: Ctrl+Tab 或 Ctrl+PgDn 下一页, Ctrl+PgUp 上一页, Alt+1 … Alt+7 第一页 … 第七页"));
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

void TabSwitchPart::stepTab(int direction)
{
    // While the tab bar is off (an analysis runs) the keys are too.
    if (!m_window.m_tabs || !m_window.m_tabs->isEnabled())
        return;
    const QList<int> shown = reachableTabs(m_window.m_tabs);
    if (shown.size() < 2)
        return;
    const qsizetype at = std::max<qsizetype>(0, shown.indexOf(Tab()));
    const qsizetype count = shown.size();
    setTab(shown.at((at + direction % count + count) % count));
}

void TabSwitchPart::showTabAt(int position)
{
    if (!m_window.m_tabs || !m_window.m_tabs->isEnabled())
        return;
    const QList<int> shown = reachableTabs(m_window.m_tabs);
    if (position >= 1 && position <= shown.size())
        setTab(shown.at(position - 1));
}

void TabSwitchPart::placePage(int tab)
{
    if (m_window.m_stack && tab >= 0 && tab < m_window.m_stack->count())
        m_window.m_stack->setCurrentIndex(tab);
}

void TabSwitchPart::stEdit_Click(int PreviousTab)
{
    if (!m_window.isLoaded())
        return;
    m_window.fra->setGeometry(m_window.m_stack->geometry());
    m_window.fra->raise();
    m_window.fra->show();
    BusyPointer busy;
    const int tab = Tab();
    bool left = false;
    // The in-cell editors never cross a tab change, nor does the main-material lookup.
    m_window.parts().codeEditor().HideColForEdit();
    m_window.closeMainMaterialLookup(false);
    try {
        if (PreviousTab != tab) {
            // The sheet left as it shows: its closing rows brought up to date first.
            m_window.parts().pricingPart().settleClosingRows();
            // Undo crosses a tab change only to a sheet the visit left as it was.
            SheetRowsPart& rows = m_window.parts().sheetRows();
            rows.parkUndo(PreviousTab);
            leaveTab(PreviousTab);
            left = true;
            // What the leaving applied to a sheet (prices typed on the materials tab) is a change
            // of it; what the entering recomputes is not.
            rows.forgetChangedUndo();
            // The nested switches of the first activation only save; the outer one prepares
            // the tab shown once the import is done.
            if (m_window.m_inProInfo.isEmpty()) {
                enterTab(Tab(), PreviousTab);
                rows.acceptRecomputedUndo();
                rows.resumeUndo(Tab());
            }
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
    m_window.fra->hide();
    m_window.focusShownGrid();
}

void TabSwitchPart::leaveTab(int previousTab)
{
    PrjWindowInfo& slot = m_window.slotRecord();
    if (previousTab == frmEdit::InfoTab) {
        m_window.GetinfoFromDW();
        m_window.m_pages->LoadDWFile(slot.WorkFolder);
        m_window.makeGridsEditable();
        m_window.showLoadedSheetView();
        // The first activation of a unit work made from a quantity file.
        if (!m_window.m_inProInfo.isEmpty())
            m_window.parts().borrowedNorms().LoadInProInfo();
        return;
    }

    m_window.m_pages->SaveDWFile(slot.WorkFolder);
    switch (previousTab) {
    case frmEdit::MaterialsTab:
        m_window.parts().materialsTab().leaveMaterialsTab();
        break;
    case frmEdit::OtherItemsTab: {
        // Saved also when the grid holds only its header row.
        const grid::FileResult result =
            grid::GridFile::save(m_window.m_pages->vsfEdit(EditorGrid::OtherItems), slot.WorkFolder + QLatin1Char('/') + UnitWorkFiles::QT,
                                 grid::FileContent::Everything, grid::FileSync::Scratch);
        if (!result)
            throw AppError(kFileAccessError, QStringLiteral("stEdit_Click"), result.error);
        break;
    }
    case frmEdit::FeeTab:
        m_window.parts().measuresPart().SaveDWTotal();
        m_window.parts().measuresPart().UpdateProIndexRow();
        break;
    default:
        break;
    }
}

// A norm-mode unit work decides once, on leaving the materials tab the first time, whether the
// market-price differences enter the direct cost ("1") or are kept apart ("2"); cell (0, 51) of
// the sheet keeps the choice.
void TabSwitchPart::decideMarketDifferenceMode()
{
    grid::GridModel& sheet = m_window.m_pages->vsfEdit(EditorGrid::SubItems);
    const QString stored = sheet.text(SheetColumns::HeaderRow, SheetColumns::MarketDifferenceModeCol);
    if (modFuction::LeadingNumber(stored) != 0)
        return;  // decided before; the repricing for mode 1 is the material summary's
    sheet.setText(SheetColumns::HeaderRow, SheetColumns::MarketDifferenceModeCol,
                  m_window.parts().unitWorkInfo().GetHZKind() == 1 ? QStringLiteral("1") : QStringLiteral("2"));
}

void TabSwitchPart::enterTab(int tab, int previousTab)
{
    switch (tab) {
    case frmEdit::SubItemTab: enterSubItems(previousTab); break;
    case frmEdit::MeasureTab:
        m_window.parts().pricingPart().measureRecalculation();
        m_window.parts().measuresPart().markMeasuresSeen();
        break;
    case frmEdit::OtherItemsTab: enterOtherItems(); break;
    case frmEdit::MaterialsTab: enterMaterials(); break;
    case frmEdit::FeeTab: enterFees(); break;
    case frmEdit::ReportsTab: enterReports(previousTab); break;
    default: break;
    }
    m_window.parts().tabTools().ShowTabTools();
    m_window.SetTabState(Tab());
}

void TabSwitchPart::enterSubItems(int previousTab)
{
    const PrjWindowInfo& slot = m_window.slotRecord();
    const int quantityWidth = slot.UnitDisplay() == UnitDisplay::BaseUnits ? kShownQuantityWidth : 0;
    grid::GridModel& sheet = m_window.m_pages->vsfEdit(EditorGrid::SubItems);
    if (m_window.m_pages->isNormMode()) {
        sheet.setColWidth(SheetColumns::BaseQuantity, quantityWidth);
        sheet.setText(SheetColumns::HeaderRow, SheetColumns::Code, QStringLiteral("定额号"));
        sheet.setText(SheetColumns::HeaderRow, SheetColumns::Name, QStringLiteral("定额名称"));
        for (int col = SheetColumns::CompositeLabour; col <= SheetColumns::Profit; ++col)
            sheet.setColWidth(col, 0);
        if (previousTab == frmEdit::InfoTab)
            m_window.openMainNormSystem();  // a database that cannot be opened ends the switch with its error
    } else {
        sheet.setColWidth(SheetColumns::BaseQuantity, quantityWidth);
        m_window.m_pages->vsfEdit(EditorGrid::Measures).setColWidth(SheetColumns::BaseQuantity, quantityWidth);
    }
    if (sheet.rows() <= 1)
        m_window.m_pages->InitEmptyPage(EditorGrid::SubItems);
}

void TabSwitchPart::enterOtherItems()
{
    const QString folder = m_window.slotRecord().WorkFolder;
    if (pageExists(folder, UnitWorkFiles::QT)) {
        const grid::FileResult result = grid::GridFile::load(folder + QLatin1Char('/') + UnitWorkFiles::QT,
                                                             m_window.m_pages->vsfEdit(EditorGrid::OtherItems));
        if (!result)
            throw AppError(kFileAccessError, QStringLiteral("stEdit_Click"), result.error);
        m_window.makeGridsEditable();
    }
    m_window.parts().otherItems().fillMissingOtherItems();
    m_window.parts().pricingPart().otherItemsRecalculation();
    m_window.parts().otherItems().totalOtherItems();
    m_window.parts().materialsTab().TotalSBPrice();
}

void TabSwitchPart::enterMaterials()
{
    ui::CommandBars* bar = m_window.m_bars[frmEdit::MaterialsTab];
    if (m_window.m_pages->isNormMode())
        bar->setVisible(QStringLiteral("CJRefresh"), true);
    else
        bar->setVisible(QStringLiteral("CJJSTZ"), m_window.m_pages->mlYSKind == BudgetKind::Settlement);
    // An empty materials grid, or sheets changed since the last analysis: the analysis runs and
    // fills the grid (not again inside a run's own switch to this tab).
    if (!m_window.parts().materialsTab().analysisRunning() && m_window.parts().materialsTab().analysisNeeded())
        m_window.parts().materialsTab().startAnalysis(materials::ShowMaterials);
}

void TabSwitchPart::enterFees()
{
    ui::CommandBars* bar = m_window.m_bars[frmEdit::FeeTab];
    // The fee sheets read the material sums: a stale analysis runs first, and the editor stays here.
    if (!m_window.parts().materialsTab().analysisRunning() && m_window.parts().materialsTab().analysisNeeded())
        m_window.parts().materialsTab().startAnalysis(materials::StayOnTab);
    // Before the fee sheets are filled: the sheets recalculated with the measure items (bill mode)
    // or the fee classes summed (norm mode), then the material sums, price differences and the
    // other-items total.
    m_window.parts().feeTabPart().refreshFeeTotals();
    m_window.parts().feeTabPart().refreshFeeSheetsFromTotals();
    if (m_window.m_pages->isNormMode()) {
        bar->setVisible(QStringLiteral("FYCJRefresh"), true);
        m_window.parts().feeTabPart().selectFirstFeeClass();
        bar->setVisible(QStringLiteral("FYSet"), true);
        bar->setVisible(QStringLiteral("FYBase"), true);
    } else {
        bar->setVisible(QStringLiteral("FYSet"), false);
        bar->setVisible(QStringLiteral("FYBase"), false);
    }
}

void TabSwitchPart::enterReports(int previousTab)
{
    const QString folder = m_window.slotRecord().WorkFolder;
    const QString printData = folder + QLatin1Char('/') + UnitWorkFiles::PrintData;
    makeFolder(printData);
    // The whole unit work recalculated (TotalAll): its pricing step with the measure list, in norm
    // mode the fee classes, the other-items total, then the fee sheets; its material steps come
    // with their subsystem; its last step saves the pages.
    m_window.parts().pricingPart().TotalAllPricing();
    // The tables read the resource analysis and its pages: one that is missing or older than the
    // sheets is made now, whatever road led here (its progress shows on a large unit work).
    m_window.parts().derivedPages().RefreshAnalysisPages();
    if (m_window.m_pages->isNormMode()) {
        qint16 combinedFee = m_window.slotRecord().CombinedFee;
        m_window.parts().pricingPart().TotalDEFY(combinedFee);
    }
    m_window.parts().feeTabPart().refreshFeeSheetsFromTotals();
    m_window.m_pages->SaveDWFile(folder);
    // Leaving the fee tab has just stored the total and the index row.
    if (previousTab != frmEdit::FeeTab) {
        m_window.parts().measuresPart().SaveDWTotal();
        m_window.parts().measuresPart().UpdateProIndexRow();
    }
    m_window.parts().measuresPart().FYHZ();
    if (editor::defaultPrinter().isEmpty()) {
        setTab(previousTab);
        ui::Warning(QStringLiteral("您没有装载打印机，无法进行报表输出!"), ui::kShortTitle);
        return;
    }
    try {
        m_window.InitPrintTab();
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
}

// The editor's side of its small dialogs: the region dialog (from the sub-item bar and the
// information grid's region button), the find dialog, the measure rates, the quantity
// coefficient, the batch norm deletion and the tabs' help texts.
#include "editor/window/frmEdit.h"

#include "editor/commands/InfoGridEdits.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/CellEditPart.h"
#include "editor/window/EditorToolTables.h"
#include "editor/window/MeasureSteps.h"
#include "editor/window/PricingPart.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "storage/PrjWindowInfo.h"

namespace {

const QString kFindWindow = QStringLiteral("frmEdit_Find");
// The value showFeeHelp passes to the help window as GetHelpindex.
constexpr int kFeeHelp = 7;

}  // namespace

// Needs m_infoHooks to exist already, since the handler is stored in it. The handler captures this
// window, so it must not be called after the window is gone.
void frmEdit::setUpAuxDialogs()
{
    m_infoHooks->ShowRegionDialog = [this](const QString& regionCode) {
        if (!editor::hasWindow(editor::ToolWindows::Region))
            return;
        // A failure to open the dialog ends here in a message box, so it does not travel back into
        // the grid edit that called the hook.
        try {
            showToolWindow(editor::ToolWindows::Region,
                           {{QStringLiteral("GetCoreCode"), regionCode}, {QStringLiteral("GetKind"), 2}});
        } catch (const std::exception& e) {
            modFuction::ShowErrorBox(e);
        }
    };
}

int frmEdit::shownTab() const
{
    return Tab();
}

void frmEdit::setUnitWorkRegion(const QString& regionCode)
{
    SetCoreInfo(regionCode);
}

// gridIndex counts grids, not tabs: the sheet of a tab is the grid at tab + 1.
void frmEdit::rereadRegionPrices(int gridIndex)
{
    m_parts->pricingPart().ChangeCorePrice(gridIndex);
}

void frmEdit::repriceSheet(int gridIndex)
{
    TotalPrice(gridIndex);
}

void frmEdit::retotalSheet(int gridIndex)
{
    m_parts->pricingPart().TotalXJ(gridIndex);
}

void frmEdit::saveUnitWorkPages()
{
    SaveAllFile();
}

void frmEdit::showRegionOnBar()
{
    // The bar pointers start as nullptr, so a call before the sub-item page has its bar changes
    // nothing. Otherwise the caption is the code and the name of m_region joined by a hyphen.
    ui::CommandBars* bar = m_bars[SubItemTab];
    if (bar)
        bar->setCaption(QStringLiteral("FBDQ"), m_region.CoreCode + QLatin1Char('-') + m_region.CoreName);
}

void frmEdit::showRegionCaptions()
{
    showRegionOnBar();
    // The bar takes the region from m_region, the status pane takes it from the slot record. Both
    // must hold the new region before this is called, or the two captions disagree.
    if (ui::CommandBars* bars = editor::mainBars())
        bars->setCaption(QStringLiteral("miStatusDQ"), QStringLiteral("地区:") + slotRecord().RegionName());
}

void frmEdit::markUnitWorkChanged()
{
    markChanged();
}

void frmEdit::refreshRateItems()
{
    editor::RefreshJSCS(*this);
}

void frmEdit::scaleQuantities(int scope, double coefficient)
{
    m_parts->cellEdits().MakeGclCoe(scope, coefficient);
}

void frmEdit::deleteNormsByCode(const QString& code)
{
    ClearJXDE(0, code);
}

void frmEdit::FindAndReplace()
{
    if (!isLoaded())
        return;
    // The dialog gets the sub-item grid whichever tab is shown, as a pointer to the live widget
    // and not a copy of its rows. GetFindCol starts on the same column as GetNameCol, so the name
    // column is the one first offered.
    showToolWindow(kFindWindow, {{QStringLiteral("GetMsg"), QVariant::fromValue<QObject*>(gridView(EditorGrid::SubItems))},
                                 {QStringLiteral("GetCodeCol"), SheetColumns::Code},
                                 {QStringLiteral("GetNameCol"), SheetColumns::Name},
                                 {QStringLiteral("GetPriceCol"), SheetColumns::UnitPrice},
                                 {QStringLiteral("GetFindCol"), SheetColumns::Name},
                                 {QStringLiteral("GetOptCodeCaption"), QStringLiteral("项目编码")},
                                 {QStringLiteral("GetOptNameCaption"), QStringLiteral("项目名称")},
                                 {QStringLiteral("GetOptPriceCaption"), QStringLiteral("单价")}});
}

void frmEdit::showFeeHelp()
{
    // Without a help window in this program the command does nothing.
    if (editor::hasWindow(editor::ToolWindows::Help))
        showToolWindow(editor::ToolWindows::Help, {{QStringLiteral("GetHelpindex"), kFeeHelp}});
}

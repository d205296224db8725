// The editor's side of its small dialogs: the region dialog (from the sub-item bar and the
// information grid's region button), the find dialog, the measure rates, the quantity
// coefficient, the batch norm deletion and the tabs' help texts.
#include "editor/window/AuxDialogsPart.h"

#include "editor/window/frmEdit.h"

#include "editor/commands/InfoGridEdits.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/CellEditPart.h"
#include "editor/window/EditorToolTables.h"
#include "editor/window/MeasureSteps.h"
#include "editor/window/NormFollowUpsPart.h"
#include "editor/window/PricingPart.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "storage/PrjWindowInfo.h"
#include "editor/window/UnitWorkInfoPart.h"

namespace {

const QString kFindWindow = QStringLiteral("frmEdit_Find");
constexpr int kFeeHelp = 7;

}  // namespace

AuxDialogsPart::AuxDialogsPart(frmEdit& window) : PartUnitWork(window), m_window(window) {}

// Installs the hook through which the information grid asks for the region dialog. The lambda
// keeps a pointer to this part, so the part must live as long as the hook can be called.
void AuxDialogsPart::setUpAuxDialogs()
{
    m_window.m_infoHooks->ShowRegionDialog = [this](const QString& regionCode) {
        // Without a registered region window the request is dropped without a message.
        if (!editor::hasWindow(editor::ToolWindows::Region))
            return;
        // Errors from opening the dialog end in a box here and do not reach the code that called
        // the hook.
        try {
            m_window.showToolWindow(editor::ToolWindows::Region,
                           {{QStringLiteral("GetCoreCode"), regionCode}, {QStringLiteral("GetKind"), 2}});
        } catch (const std::exception& e) {
            modFuction::ShowErrorBox(e);
        }
    };
}

int AuxDialogsPart::shownTab() const
{
    return m_window.Tab();
}

// This and the next few methods only pass a dialog's request to the part that does the work. None
// of them calls another, so storing a region, rereading its prices, repricing and retotalling are
// separate steps that the caller must ask for.
void AuxDialogsPart::setUnitWorkRegion(const QString& regionCode)
{
    m_window.parts().unitWorkInfo().SetCoreInfo(regionCode);
}

void AuxDialogsPart::rereadRegionPrices(int gridIndex)
{
    m_window.parts().pricingPart().ChangeCorePrice(gridIndex);
}

void AuxDialogsPart::repriceSheet(int gridIndex)
{
    m_window.parts().pricingPart().TotalPrice(gridIndex);
}

void AuxDialogsPart::retotalSheet(int gridIndex)
{
    m_window.parts().pricingPart().TotalXJ(gridIndex);
}

void AuxDialogsPart::saveUnitWorkPages()
{
    m_window.SaveAllFile();
}

// Shows code and name joined by a hyphen, as in "01-Name", taken from the window's m_region. The
// bar may not exist, in which case nothing is shown.
void AuxDialogsPart::showRegionOnBar()
{
    ui::CommandBars* bar = m_window.m_bars[frmEdit::SubItemTab];
    if (bar)
        bar->setCaption(QStringLiteral("FBDQ"), m_window.m_region.CoreCode + QLatin1Char('-') + m_window.m_region.CoreName);
}

// The two captions have different sources: the bar reads the window's m_region, the status text
// reads the slot record. Both must hold the new region before this is called, or the captions will
// disagree.
void AuxDialogsPart::showRegionCaptions()
{
    showRegionOnBar();
    if (ui::CommandBars* bars = editor::mainBars())
        bars->setCaption(QStringLiteral("miStatusDQ"), QStringLiteral("地区:") + m_window.slotRecord().RegionName());
}

void AuxDialogsPart::markUnitWorkChanged()
{
    m_window.markChanged();
}

void AuxDialogsPart::refreshRateItems()
{
    editor::RefreshJSCS(m_window);
}

// Scope and coefficient are passed on unchanged, with no range check at this level.
void AuxDialogsPart::scaleQuantities(int scope, double coefficient)
{
    m_window.parts().cellEdits().MakeGclCoe(scope, coefficient);
}

void AuxDialogsPart::deleteNormsByCode(const QString& code)
{
    m_window.parts().followUps().ClearJXDE(0, code);
}

// The search is tied to the sub-item grid, whichever tab is shown, and starts on the name column.
void AuxDialogsPart::FindAndReplace()
{
    if (!m_window.isLoaded())
        return;
    // The grid view is wrapped explicitly as QObject*, because a QVariant remembers the exact
    // pointer type and the receiver has to ask for that same type.
    m_window.showToolWindow(kFindWindow, {{QStringLiteral("GetMsg"), QVariant::fromValue<QObject*>(m_window.gridView(EditorGrid::SubItems))},
                                 {QStringLiteral("GetCodeCol"), SheetColumns::Code},
                                 {QStringLiteral("GetNameCol"), SheetColumns::Name},
                                 {QStringLiteral("GetPriceCol"), SheetColumns::UnitPrice},
                                 {QStringLiteral("GetFindCol"), SheetColumns::Name},
                                 {QStringLiteral("GetOptCodeCaption"), QStringLiteral("项目编码")},
                                 {QStringLiteral("GetOptNameCaption"), QStringLiteral("项目名称")},
                                 {QStringLiteral("GetOptPriceCaption"), QStringLiteral("单价")}});
}

// Does nothing when no help window is registered.
void AuxDialogsPart::showFeeHelp()
{
    if (editor::hasWindow(editor::ToolWindows::Help))
        m_window.showToolWindow(editor::ToolWindows::Help, {{QStringLiteral("GetHelpindex"), kFeeHelp}});
}

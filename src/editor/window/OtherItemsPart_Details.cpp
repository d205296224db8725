// The editor's side of the other-items details: the tool "QTMX" of the other-items tab, the
// details window of this unit work (one per editor, closed before the editor closes) and the
// silent recalculation TotalQTMXPrice.
#include "editor/window/OtherItemsPart.h"

#include "editor/window/frmEdit.h"

#include "editor/commands/CellEditHooks.h"
#include "editor/measures/QTDetails.h"
#include "editor/measures/frmEdit_QTMX.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "storage/PrjWindowInfo.h"

#include <algorithm>

namespace {
const QString kDetailsTool = QStringLiteral("QTMX");
}

measures::DetailEditor OtherItemsPart::otherItemDetailEditor()
{
    // Every access goes through the window: once it is gone or closed, nothing is read or written.
    QPointer<frmEdit> self(&m_window);
    measures::DetailEditor editor;
    editor.grid = [self](int index) -> grid::GridModel* {
        return self && self->isLoaded() ? &self->pages().vsfEdit(index) : nullptr;
    };
    editor.workFolder = [self]() -> QString { return self && self->isLoaded() ? self->slotRecord().WorkFolder : QString(); };
    editor.TotalQTPrice = [self] {
        if (self && self->isLoaded())
            self->cellEditHooks().TotalQTPrice();
    };
    editor.mainConnection = [] { return &editor::mainConnection(); };
    editor.normSystem = [self]() -> db::Connection* {
        return self && self->isLoaded() ? editor::openNormSystem(self->Get_mlMainSystemXH()) : nullptr;
    };
    return editor;
}

measures::DetailInputs OtherItemsPart::otherItemDetailInputs() const
{
    measures::DetailInputs inputs;
    if (m_window.m_pricing)
        inputs.GetFBPrice = m_window.m_pricing->sheetTotals().FBBillAmount;
    inputs.GetCoreCode = m_window.m_region.CoreCode;
    inputs.GetDJCode = m_window.m_region.DJCode;
    inputs.GetSystemXH = m_window.mlMainSystemXH;
    return inputs;
}

bool OtherItemsPart::canRunOtherItemDetailsTool(const QString& key) const
{
    if (key != kDetailsTool)
        return false;
    return m_window.isLoaded() && !m_window.m_pages->isNormMode();
}

bool OtherItemsPart::onOtherItemDetailsTool(int tab, const QString& key)
{
    if (tab != frmEdit::OtherItemsTab || key != kDetailsTool)
        return false;
    if (canRunOtherItemDetailsTool(key))
        openOtherItemDetails();
    return true;
}

namespace {

// A window of its own opens over the middle of the program's main window and never higher than
// its client area, so that the main window's title bar stays in sight.
void placeOverMainWindow(QWidget* window)
{
    const QWidget* main = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!main)
        return;
    const QRect area = main->geometry();  // without the frame: below the title bar
    const QSize size = window->size();
    const int x = area.center().x() - size.width() / 2;
    const int y = std::max(area.top(), area.center().y() - size.height() / 2);
    window->move(std::max(area.left(), x), y);
}

}  // namespace

frmEdit_QTMX* OtherItemsPart::otherItemDetails() const
{
    return m_otherItemDetails && !m_otherItemDetails->isClosed() ? m_otherItemDetails.data() : nullptr;
}

frmEdit_QTMX* OtherItemsPart::openOtherItemDetails()
{
    if (!m_window.isLoaded() || m_window.m_pages->isNormMode())
        return nullptr;
    if (!otherItemDetails()) {
        auto* window = new frmEdit_QTMX(otherItemDetailEditor(), m_window.m_slot, &m_window);
        const measures::DetailInputs inputs = otherItemDetailInputs();
        window->setGetFBPrice(inputs.GetFBPrice);
        window->setGetCoreCode(inputs.GetCoreCode);
        window->setGetDJCode(inputs.GetDJCode);
        window->setGetSystemXH(inputs.GetSystemXH);
        m_otherItemDetails = window;
        // What the user changed in the details is part of the unit work.
        connect(window, &frmEdit_QTMX::closed, this, [this] {
            if (m_window.isLoaded())
                m_window.markChanged();
        });
        window->Form_Load();
        placeOverMainWindow(window);
    }
    frmEdit_QTMX* window = otherItemDetails();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void OtherItemsPart::closeOtherItemDetails()
{
    if (frmEdit_QTMX* window = otherItemDetails())
        window->close();
}

void OtherItemsPart::TotalQTMXPrice()
{
    if (!m_window.isLoaded())
        return;
    const bool billMode = !m_window.m_pages->isNormMode();
    const int billSpec = static_cast<int>(m_window.m_pages->billSpec());
    if (!billMode || (billSpec != 1 && billSpec != 2))
        return;
    if (frmEdit_QTMX* window = otherItemDetails()) {
        // The open window is not loaded again: its pages' totals go to the sheet as it closes.
        window->close();
        return;
    }
    measures::TotalQTMXPrice(otherItemDetailEditor(), otherItemDetailInputs(), billMode, billSpec);
}

bool OtherItemsPart::carryDetailLines(const QList<measures::CarriedDetailLine>& provisional,
                                      const QList<measures::CarriedDetailLine>& specialist, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!detailsFeedTheSheet())
        return fail(QStringLiteral("这个单位工程的其他项目没有明细表（清单计价、08或13清单规范才有）。"));
    fillMissingOtherItems();
    // An open details window gives its pages to the files first.
    if (frmEdit_QTMX* window = otherItemDetails())
        window->close();
    measures::QTDetails details(otherItemDetailEditor(), otherItemDetailInputs());
    if (!details.Load())
        return fail(QStringLiteral("其他项目明细装载错误。"));
    if (!provisional.isEmpty())
        details.putCarriedLines(1, provisional);
    if (!specialist.isEmpty())
        details.putCarriedLines(3, specialist);
    const bool closed = details.Close();
    m_window.markChanged();
    return closed || fail(details.closeError());
}

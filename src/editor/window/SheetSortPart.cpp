// The editor window's sort tools and the sorts of its sub-item sheet: the headless sorts
// (editor/commands/SheetSort, SortCommands) take the sheet, its title tables and the working
// folder; the window reprices, fits the name column, clears the undo history (its snapshots
// belong to the other view) and shows the view on the main window's marks.
#include "editor/window/SheetSortPart.h"
#include "editor/window/SheetRowsPart.h"

#include "editor/window/CodeEditorPart.h"
#include "editor/window/PricingPart.h"
#include "editor/window/frmEdit.h"

#include "editor/commands/SheetSort.h"
#include "editor/commands/SortCommands.h"
#include "editor/commands/UndoHistory.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridWidget.h"
#include "storage/PrjWindowInfo.h"
#include "editor/window/MaterialsTabPart.h"

#include <optional>

namespace {

constexpr int kFittedNameExtra = 100;  // twips beside the longest name after a sort

editor::SortSources sortSources(frmEdit& window)
{
    editor::SortSources sources;
    const qint32 spec = window.Get_mlQDType();
    sources.billTitles = [spec] { return editor::LoadBT(editor::mainConnection(), spec); };
    sources.volumeTitles = [](long systemCode) {
        const int position = editor::normSystemPosition(systemCode);
        db::Connection* conn = position > 0 ? editor::openNormSystem(position) : nullptr;
        return conn ? editor::LoadDMSY(*conn) : std::vector<editor::TitleEntry>{};
    };
    sources.mainSystem = window.Get_mlMainSystemID();
    return sources;
}

}  // namespace

SheetSortPart::SheetSortPart(frmEdit& window) : m_window(window) {}

bool SheetSortPart::onSortTool(int tab, const QString& key)
{
    const int kind = editor::SortKindOfTool(key);
    if (tab != frmEdit::SubItemTab || (kind == 0 && key != QLatin1String("FBPX")))
        return false;
    if (kind == 0 || !sortToolCanRun(key))
        return true;  // FBPX only opens its menu
    m_window.parts().codeEditor().HideColForEdit();
    editor::SortCommandContext ctx;
    ctx.pricingMode = m_window.slotRecord().PricingMode;
    ctx.mainSystemPosition = m_window.mlMainSystemXH;
    ctx.workFolder = m_window.slotRecord().WorkFolder;
    ctx.sources = sortSources(m_window);
    std::optional<BusyPointer> busy;
    ctx.startWork = [&busy] { busy.emplace(); };
    grid::GridModel& sheet = m_window.m_pages->vsfEdit(EditorGrid::SubItems);
    if (editor::RunSortTool(sheet, kind, ctx) != editor::SortOutcome::Sorted)
        return true;
    m_window.makeGridsEditable();
    if (grid::GridWidget* view = m_window.gridView(EditorGrid::SubItems))
        view->fitColumnWidth(SheetColumns::Name, kFittedNameExtra);
    m_window.parts().pricingPart().TotalPrice(EditorGrid::SubItems);
    m_window.parts().sheetRows().ClearUndoinfo();
    m_window.markChanged();
    m_window.showLoadedSheetView();
    return true;
}

void SheetSortPart::SheetCopyShown()
{
    if (!m_window.isLoaded())
        return;
    m_window.parts().sheetRows().ClearUndoinfo();
    m_window.makeGridsEditable();
    if (grid::GridWidget* view = m_window.gridView(EditorGrid::SubItems))
        view->fitColumnWidth(SheetColumns::Name, kFittedNameExtra);
    // A materials grid filled by an analysis holds the prices the sheets follow: in bill pricing
    // always, in norm pricing when the market differences enter the direct cost.
    const bool analysed = m_window.m_pages->vsfEdit(EditorGrid::Materials).rows() >= 2;
    const QString mode = m_window.m_pages->vsfEdit(EditorGrid::SubItems).text(SheetColumns::HeaderRow,
                                                                      SheetColumns::MarketDifferenceModeCol);
    if (analysed && (!m_window.m_pages->isNormMode() || modFuction::LeadingNumber(mode) == 1))
        m_window.parts().materialsTab().RefreshCJ();
    else
        m_window.parts().pricingPart().TotalPrice(EditorGrid::SubItems);
    m_window.markChanged();
    m_window.slotRecord().NeedAnalyse = -1;
}

bool SheetSortPart::sortToolCanRun(const QString& key)
{
    return m_window.isLoaded() && editor::SortKindOfTool(key) > 0;
}

void SheetSortPart::SortQD(int kind)
{
    if (!m_window.isLoaded())
        return;
    try {
        if (editor::SortQD(m_window.m_pages->vsfEdit(EditorGrid::SubItems), kind, sortSources(m_window))) {
            if (grid::GridWidget* view = m_window.gridView(EditorGrid::SubItems))
                view->fitColumnWidth(SheetColumns::Name, kFittedNameExtra);
            m_window.parts().pricingPart().recalculateSheet(EditorGrid::SubItems);
        }
    } catch (const std::exception&) {
        // The sheet is as it was: the sort builds its rows aside.
    }
}

void SheetSortPart::SortDE(int kind, int merge)
{
    if (!m_window.isLoaded())
        return;
    try {
        if (editor::SortDE(m_window.m_pages->vsfEdit(EditorGrid::SubItems), kind, merge == 1, sortSources(m_window)))
            m_window.parts().pricingPart().recalculateSheet(EditorGrid::SubItems);
    } catch (const std::exception&) {
    }
}

void SheetSortPart::FillBTXJ()
{
    if (m_window.isLoaded())
        editor::FillBTXJ(m_window.m_pages->vsfEdit(EditorGrid::SubItems), sortSources(m_window));
}

void SheetSortPart::FillDEBTXJ()
{
    if (m_window.isLoaded())
        editor::FillDEBTXJ(m_window.m_pages->vsfEdit(EditorGrid::SubItems), sortSources(m_window));
}

void SheetSortPart::InputSortXJ()
{
    if (m_window.isLoaded())
        editor::InputSortXJ(m_window.m_pages->vsfEdit(EditorGrid::SubItems));
}

// The editor window's sort tools and the sorts of its sub-item sheet: the headless sorts
// (editor/commands/SheetSort, SortCommands) take the sheet, its title tables and the working
// folder; the window reprices, fits the name column, clears the undo history (its snapshots
// belong to the other view) and shows the view on the main window's marks.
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

bool frmEdit::onSortTool(int tab, const QString& key)
{
    const int kind = editor::SortKindOfTool(key);
    if (tab != SubItemTab || (kind == 0 && key != QLatin1String("FBPX")))
        return false;
    if (kind == 0 || !sortToolCanRun(key))
        return true;  // FBPX only opens its menu
    HideColForEdit();
    editor::SortCommandContext ctx;
    ctx.pricingMode = slotRecord().PricingMode;
    ctx.mainSystemPosition = mlMainSystemXH;
    ctx.workFolder = slotRecord().WorkFolder;
    ctx.sources = sortSources(*this);
    std::optional<BusyPointer> busy;
    ctx.startWork = [&busy] { busy.emplace(); };
    grid::GridModel& sheet = m_pages->vsfEdit(EditorGrid::SubItems);
    if (editor::RunSortTool(sheet, kind, ctx) != editor::SortOutcome::Sorted)
        return true;
    makeGridsEditable();
    if (grid::GridWidget* view = gridView(EditorGrid::SubItems))
        view->fitColumnWidth(SheetColumns::Name, kFittedNameExtra);
    TotalPrice(EditorGrid::SubItems);
    ClearUndoinfo();
    markChanged();
    showLoadedSheetView();
    return true;
}

void frmEdit::SheetCopyShown()
{
    if (!isLoaded())
        return;
    ClearUndoinfo();
    makeGridsEditable();
    if (grid::GridWidget* view = gridView(EditorGrid::SubItems))
        view->fitColumnWidth(SheetColumns::Name, kFittedNameExtra);
    // A materials grid filled by an analysis holds the prices the sheets follow: in bill pricing
    // always, in norm pricing when the market differences enter the direct cost.
    const bool analysed = m_pages->vsfEdit(EditorGrid::Materials).rows() >= 2;
    const QString mode = m_pages->vsfEdit(EditorGrid::SubItems).text(SheetColumns::HeaderRow,
                                                                      SheetColumns::MarketDifferenceModeCol);
    if (analysed && (!m_pages->isNormMode() || modFuction::LeadingNumber(mode) == 1))
        RefreshCJ();
    else
        TotalPrice(EditorGrid::SubItems);
    markChanged();
    slotRecord().NeedAnalyse = -1;
}

bool frmEdit::sortToolCanRun(const QString& key)
{
    return isLoaded() && editor::SortKindOfTool(key) > 0;
}

void frmEdit::SortQD(int kind)
{
    if (!isLoaded())
        return;
    try {
        if (editor::SortQD(m_pages->vsfEdit(EditorGrid::SubItems), kind, sortSources(*this))) {
            if (grid::GridWidget* view = gridView(EditorGrid::SubItems))
                view->fitColumnWidth(SheetColumns::Name, kFittedNameExtra);
            recalculateSheet(EditorGrid::SubItems);
        }
    } catch (const std::exception&) {
        // The sheet is as it was: the sort builds its rows aside.
    }
}

void frmEdit::SortDE(int kind, int merge)
{
    if (!isLoaded())
        return;
    try {
        if (editor::SortDE(m_pages->vsfEdit(EditorGrid::SubItems), kind, merge == 1, sortSources(*this)))
            recalculateSheet(EditorGrid::SubItems);
    } catch (const std::exception&) {
    }
}

void frmEdit::FillBTXJ()
{
    if (isLoaded())
        editor::FillBTXJ(m_pages->vsfEdit(EditorGrid::SubItems), sortSources(*this));
}

void frmEdit::FillDEBTXJ()
{
    if (isLoaded())
        editor::FillDEBTXJ(m_pages->vsfEdit(EditorGrid::SubItems), sortSources(*this));
}

void frmEdit::InputSortXJ()
{
    if (isLoaded())
        editor::InputSortXJ(m_pages->vsfEdit(EditorGrid::SubItems));
}

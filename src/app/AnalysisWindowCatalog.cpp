/*
 * Connects the analysis windows to the editor windows and to the window catalog. EditorAdapter
 * presents a frmEdit through the AnalysisEditor interface, and activeEditor makes one for the main
 * window's current child. Registration installs activeEditor as the source of editors, gives the
 * catalog a factory per window name, and fills the seam through which the price collection windows
 * open one another. A window that works on a unit work receives its adapter when its factory runs,
 * and from then on stays with that editor.
 */
#include "app/AnalysisWindowCatalog.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/budget/frmEdit_CreatYSB.h"
#include "analysis/checks/DataCheckWindows.h"
#include "analysis/composite/MainMaterialWindows.h"
#include "analysis/composite/frmEdit_CreatFXB.h"
#include "analysis/fullfee/frmEdit_QFJ.h"
#include "analysis/fullfee/frmEdit_QFJ2.h"
#include "analysis/fullfee/frmManagerDE_QFJ.h"
#include "analysis/multiproject/frmHZ.h"
#include "analysis/quotation/frmEdit_CreatBJB.h"
#include "analysis/resources/frmEdit_midsub.h"
#include "analysis/prices/PriceCollectionWindows.h"
#include "analysis/prices/frmCjCollect.h"
#include "analysis/prices/frmCjCollectCJXXJ.h"
#include "analysis/prices/frmCjCollectProjectSelect.h"
#include "analysis/prices/frmEdit_BDEXCEL.h"
#include "analysis/prices/frmEdit_CJXXJ.h"
#include "analysis/prices/frmEdit_CJXXJFind.h"
#include "analysis/tables/KeyItemsWindows.h"
#include "analysis/tables/frmEdit_CJZB.h"
#include "analysis/tables/frmEdit_CreatQDHJB.h"
#include "app/WindowCatalog.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkEditor.h"
#include "platform/grid/GridModel.h"
#include "editor/window/EditorParts.h"
#include "editor/window/MaterialsTabPart.h"
#include "editor/window/PricingPart.h"
#include "editor/window/SideTablesPart.h"
#include "editor/window/frmEdit.h"
#include "storage/modMDI.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace app {

namespace {

// The analysis windows' view of an editor window; empty once the window is gone.
class EditorAdapter : public analysis::AnalysisEditor {
public:
    explicit EditorAdapter(frmEdit* window) : m_window(window) {}
    // Both tests are needed: the QPointer turns null when the window is destroyed, but a window
    // object can still exist without being loaded.
    bool alive() const override { return m_window && m_window->isLoaded(); }
    // Callers must have seen alive() return true: this method, currentTab and slotRecord
    // dereference the window unchecked.
    const grid::GridModel& grid(int index) const override { return *m_window->vsfEdit(index); }
    int currentTab() const override { return m_window->Tab(); }
    PrjWindowInfo& slotRecord() override { return m_window->slotRecord(); }
    QObject* window() const override { return m_window.data(); }
    // Reprices through the pricing part and hands back its grid. On false, repriced is left
    // untouched; message is filled, if at all, by ChangeCorePrice1, so a closed window gives no
    // text.
    bool regionalCopy(grid::GridModel& repriced, QString* message) override
    {
        if (!alive())
            return false;
        PricingPart& pricing = m_window->parts().pricingPart();
        if (!pricing.ChangeCorePrice1(message))
            return false;
        repriced = pricing.vsfDEB();
        return true;
    }
    void showTab(int tab) override
    {
        if (alive())
            m_window->setTab(tab);
    }
    // Returns false, with the current cell unchanged, when the window is closed, the grid index is
    // out of range or the row is not a data row. Fixed rows are refused as well.
    bool makeCurrent(int gridIndex, int row, int col) override
    {
        if (!alive() || gridIndex < 0 || gridIndex >= EditorGrid::Count)
            return false;
        grid::GridModel* g = m_window->vsfEdit(gridIndex);
        if (!g || row < g->fixedRows() || row >= g->rows())
            return false;
        // A negative col means "keep the column": the grid's current one is used, raised to the
        // first column that is not fixed. With one fixed column, a current column of 0 or -1
        // becomes 1.
        g->setCurrentCell(row, col >= 0 ? col : std::max(g->col(), g->fixedCols()));
        return true;
    }
    // Unlike grid(), this accepts a closed window or an index out of range and answers nullptr, so
    // callers test the result.
    grid::GridModel* editableGrid(int index) override
    {
        return alive() && index >= 0 && index < EditorGrid::Count ? m_window->vsfEdit(index) : nullptr;
    }
    // Works on the materials tab's own current row, since no row is passed; makeCurrent can select
    // it beforehand.
    bool repriceMaterialRow(int sendKind) override
    {
        if (!alive())
            return false;
        MaterialsTabPart& tab = m_window->parts().materialsTab();
        if (!tab.ChangeCJPrice(qint16(sendKind)))
            return false;
        // The totals follow only after the price change was accepted; a refused change leaves them
        // as they were.
        tab.TotalCurrentCJPrice();
        return true;
    }
    // The row is passed on without a range check, so the caller must give a valid row of the
    // sub-item sheet. With the window closed nothing happens.
    void repriceSubItemRow(int row) override
    {
        if (alive())
            m_window->parts().pricingPart().TotalCurrentPrice(*m_window->vsfEdit(EditorGrid::SubItems), row);
    }
    void markChanged() override
    {
        if (alive())
            m_window->parts().sideTables().markUnitWorkChanged();
    }

private:
    // A guarded pointer, not an owner: the user can close the editor while an analysis window that
    // holds this adapter is still open.
    QPointer<frmEdit> m_window;
};

// Each call creates a new adapter that belongs to the caller. The result is nullptr when there is
// no host, no current child, or the child is not an editor of type frmEdit.
analysis::AnalysisEditor* activeEditor()
{
    // The main window's current child, as its commands take it.
    QMdiArea* host = modMDI::editorHost();
    QMdiSubWindow* child = host ? host->currentSubWindow() : nullptr;
    if (!child)
        return nullptr;
    // The child's widget leads to its slot and the slot to its loaded editor. dynamic_cast passes
    // a null on, so an empty slot and a different kind of editor both end in nullptr below.
    auto* window = dynamic_cast<frmEdit*>(editor::LoadedEditorOfSlot(modMDI::slotOfWindow(child->widget())));
    return window ? new EditorAdapter(window) : nullptr;
}

}  // namespace

// Each factory asks for the active editor inside its lambda. A window therefore binds to the
// editor that is active when it is created, not to the one present at registration.
void registerAnalysisWindows()
{
    // This must be in place before a factory below runs, because takeActiveEditor gets its editor
    // from this source.
    analysis::activeEditorSource() = activeEditor;
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_CreatFXB"),
                                  [] { return new frmEdit_CreatFXB(analysis::takeActiveEditor()); });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_CreatFXB3"),
                                  [] { return new frmEdit_CreatFXB3(analysis::takeActiveEditor()); });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_CreatFXB2"),
                                  [] { return new frmEdit_CreatFXB2(analysis::takeActiveEditor()); });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_CreatFXB4"),
                                  [] { return new frmEdit_CreatFXB4(analysis::takeActiveEditor()); });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_midsub"), [] { return new frmEdit_midsub(analysis::takeActiveEditor()); });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_CreatBJB"),
                                  [] { return new frmEdit_CreatBJB(analysis::takeActiveEditor()); });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_CreatYSB"),
                                  [] { return new frmEdit_CreatYSB(analysis::takeActiveEditor()); });
    // Takes no editor, so it does not depend on an active unit work.
    WindowCatalog::registerWindow(QStringLiteral("frmHZ"), [] { return new frmHZ; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_CreatQDHJB"),
                                  [] { return new frmEdit_CreatQDHJB(analysis::takeActiveEditor()); });
    WindowCatalog::registerWindow(QStringLiteral("frmFindSJ"), [] { return new frmFindSJ(analysis::takeActiveEditor()); });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_CJZB"), [] { return new frmEdit_CJZB(analysis::takeActiveEditor()); });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_GCCheck"), [] { return new frmEdit_GCCheck(analysis::takeActiveEditor()); });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_GCDJBD"), [] { return new frmEdit_GCDJBD(analysis::takeActiveEditor()); });

    // The project-wide price collection: its windows reach each other through the catalog.
    namespace prices = analysis::prices;
    // The reference matters: the functions are assigned into the object windowSeam() returns,
    // where the price windows find them.
    prices::WindowSeam& seam = prices::windowSeam();
    seam.has = [](const QString& name) { return WindowCatalog::has(name); };
    seam.loaded = [](const QString& name) { return WindowCatalog::loaded(name); };
    // An unregistered name gives nullptr here instead of reaching WindowCatalog::load, so callers
    // of load must be ready for null.
    seam.load = [](const QString& name) { return WindowCatalog::has(name) ? WindowCatalog::load(name) : nullptr; };
    seam.unload = [](const QString& name) { WindowCatalog::unload(name); };
    // The modal form passes properties on to the window and returns nothing; the modeless one
    // below passes none and returns what Show gives back.
    seam.showModal = [](const QString& name, QWidget* owner, const QVariantMap& properties) {
        WindowCatalog::Show(name, WindowCatalog::ShowMode::Modal, owner, properties);
    };
    seam.showModeless = [](const QString& name, QWidget* owner) {
        return WindowCatalog::Show(name, WindowCatalog::ShowMode::Modeless, owner);
    };
    // These four work across the project and take no editor. Their names come from shared
    // constants, so the name registered here and the name used to open a window cannot drift
    // apart.
    WindowCatalog::registerWindow(prices::kSelectionWindow, [] { return new frmCjCollectProjectSelect; });
    WindowCatalog::registerWindow(prices::kCollectionWindow, [] { return new frmCjCollect; });
    WindowCatalog::registerWindow(prices::kInfoPriceWindow, [] { return new frmCjCollectCJXXJ; });
    WindowCatalog::registerWindow(prices::kLookupWindow, [] { return new frmEdit_CJXXJFind; });
    // The unit work's information prices and the comparison of its sheet with a workbook.
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_CJXXJ"), [] { return new frmEdit_CJXXJ(analysis::takeActiveEditor()); });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_BDEXCEL"), [] { return new frmEdit_BDEXCEL(analysis::takeActiveEditor()); });
    // The full-fee unit prices of the unit work.
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_QFJ2"), [] { return new frmEdit_QFJ2(analysis::takeActiveEditor()); });
    // The only full-fee window here that is created without an editor; the other two are tied to
    // the active unit work.
    WindowCatalog::registerWindow(QStringLiteral("frmManagerDE_QFJ"), [] { return new frmManagerDE_QFJ; });
    // The main window's full-fee tables of the active unit work.
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_QFJ"), [] { return new frmEdit_QFJ(analysis::takeActiveEditor()); });
}

}  // namespace app

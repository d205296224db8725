#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>

class frmEdit;
namespace editor {
class BulkEntry;
}
namespace grid {
class GridModel;
}
namespace pricing {
class HeldFeeTemplates;
}

// What an import's writers need of the unit work they write into: its values, its sheets, the
// tab to make current (the entry operations work on the grid of the tab shown), the entry
// operations, the cell-edit handler, the renumbering. The editor window serves it through
// EditorImportTarget; tests may fake it.
namespace imports {

class ImportTarget {
public:
    virtual ~ImportTarget() = default;

    virtual qint32 pricingMode() const = 0;  // 1 norm mode, 2 bill mode
    virtual long mainSystem() const = 0;     // information row 27's SystemCode
    virtual long specialty() const = 0;      // information row 26's code: 2 decoration works

    virtual int currentTab() const = 0;
    virtual void setTab(int tab) = 0;
    virtual grid::GridModel& sheet(int gridIndex) = 0;  // 2 sub-items, 3 measures

    // The entry operations, on the sheet of the tab shown.
    virtual void fillOneBill(const QString& code) = 0;
    virtual void fillDeInfo(const QString& code, qint32 systemCode, double quantity) = 0;
    virtual void fillOneZC(qint32 id, int row, double quantity) = 0;
    // The cell-edit handler on a written cell.
    virtual void afterEdit(int gridIndex, int row, int col) = 0;
    // RefreshXH on the sheet of the tab shown.
    virtual void renumber() = 0;
    // The name column widened to its texts (plus 100 twips) where the sheet is on screen.
    virtual void fitNameColumn(int gridIndex) = 0;
    virtual void markChanged() = 0;
    // TotalPrice on a sheet (2 sub-items, 3 measures): every priced row and the totals.
    virtual void totalPrice(int gridIndex) { Q_UNUSED(gridIndex) }
    // FillCStovsf: the measure sheet tidied and the norm system's standard measure items added.
    virtual void fillCStovsf(int sendLY) { Q_UNUSED(sendLY) }
    // Whether the program has the norm system of that SystemCode, so that its norms can be entered.
    virtual bool hasNormSystem(long systemCode) const { Q_UNUSED(systemCode) return true; }

    // LoadJSCS: the rate lines under the rated measure items of the measure sheet, priced.
    virtual void loadJSCS() {}

    // The main window's unit display shown as 基本单位 (its marks, the status bar's caption and
    // UnitDisplayMode), the sheets left as they are: the tender import's step.
    virtual void showBaseUnits() {}

    // The main window's progress bar; unset hooks show nothing.
    virtual void showProgress(qint32 lMin, qint32 lMax) { Q_UNUSED(lMin) Q_UNUSED(lMax) }
    virtual void addProgress() {}
    virtual void hideProgress() {}

    // A run of writes: the target may hold its reference reads open from beginRun to endRun.
    virtual void beginRun() {}
    virtual void endRun() {}
};

// The target's progress bar over a writer's rows 1 .. rows - 1, emptied however the writer ends.
class ProgressRun {
public:
    ProgressRun(ImportTarget& target, int rows) : m_target(target) { m_target.showProgress(1, rows - 1); }
    ~ProgressRun() { m_target.hideProgress(); }
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

private:
    ImportTarget& m_target;
};

// The editor window as an import's target. The window must outlive the target.
class EditorImportTarget : public ImportTarget {
public:
    explicit EditorImportTarget(frmEdit& window);

    qint32 pricingMode() const override;
    long mainSystem() const override;
    long specialty() const override;
    int currentTab() const override;
    void setTab(int tab) override;
    grid::GridModel& sheet(int gridIndex) override;
    void fillOneBill(const QString& code) override;
    void fillDeInfo(const QString& code, qint32 systemCode, double quantity) override;
    void fillOneZC(qint32 id, int row, double quantity) override;
    void afterEdit(int gridIndex, int row, int col) override;
    void renumber() override;
    void fitNameColumn(int gridIndex) override;
    void markChanged() override;
    void showBaseUnits() override;
    void loadJSCS() override;
    void totalPrice(int gridIndex) override;
    void fillCStovsf(int sendLY) override;
    bool hasNormSystem(long systemCode) const override;
    void showProgress(qint32 lMin, qint32 lMax) override;
    void addProgress() override;
    void hideProgress() override;
    void beginRun() override;
    void endRun() override;
    ~EditorImportTarget() override;

private:
    frmEdit& m_window;
    std::unique_ptr<editor::BulkEntry> m_bulk;
    std::unique_ptr<pricing::HeldFeeTemplates> m_templates;
};

}  // namespace imports

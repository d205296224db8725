#pragma once
#include <QString>

#include <functional>

class QObject;

namespace grid {
class GridModel;
}
struct PrjWindowInfo;

// What the analysis windows ask of the editor window of their unit work: its live sheets and
// materials grid (read, never written), the tab it showed when the window opened and its slot
// record. The program's adapter serves it over the editor window; tests fake it.
namespace analysis {

class AnalysisEditor {
public:
    virtual ~AnalysisEditor() = default;
    // False once the editor window is gone: nothing else may then be asked.
    virtual bool alive() const = 0;
    // The editor's grid at an index of EditorGrid (SubItems, Measures, Materials).
    virtual const grid::GridModel& grid(int index) const = 0;
    // The tab the editor shows now (0 工程信息 .. 6 报表输出).
    virtual int currentTab() const = 0;
    virtual PrjWindowInfo& slotRecord() = 0;
    // The editor window, whose destruction tells that the editor is gone; nullptr when none.
    virtual QObject* window() const { return nullptr; }

    // The budget table's regional prices: the editor saves its sub-item sheet to its page and gives
    // a copy of it whose norm rows are repriced at the unit work's region, row for row. False when
    // the repricing could not run (a page that cannot be written or read, a norm database that
    // cannot be opened), with the reason in `message`.
    virtual bool regionalCopy(grid::GridModel& repriced, QString* message)
    {
        (void)repriced;
        if (message)
            *message = QStringLiteral("本单位工程不能按地区价重新取价。");
        return false;
    }

    // What leading the user to a row needs (the check windows). Shows a tab (0 .. 6) as a click
    // on it would, the editor's tab-switch handling included when the tab changes.
    virtual void showTab(int tab) { (void)tab; }
    // Makes a row of the grid at an index of EditorGrid current, and a column when col >= 0 (else
    // the grid's current column stays), with the editor's row-change handling. False when the row
    // does not exist; nothing then changes.
    virtual bool makeCurrent(int gridIndex, int row, int col)
    {
        (void)gridIndex, (void)row, (void)col;
        return false;
    }

    // What the information prices write into the unit work (the materials tab and the sub-item
    // sheet's main materials). The editor's grid at an index of EditorGrid, to be written;
    // nullptr when it cannot be.
    virtual grid::GridModel* editableGrid(int index)
    {
        (void)index;
        return nullptr;
    }
    // On the current row of the materials grid: the other price derived from the one written
    // (ChangeCJPrice with SendKind 0 from the tax-included price, 2 from the market price), then
    // the row's difference and amounts and the totals (TotalCurrentCJPrice). False when the
    // conversion was refused; nothing is then recomputed.
    virtual bool repriceMaterialRow(int sendKind)
    {
        (void)sendKind;
        return false;
    }
    // A row of the sub-item sheet repriced after its unit price changed (TotalCurrentPrice), its
    // bill item and the totals with it.
    virtual void repriceSubItemRow(int row) { (void)row; }
    // The unit work changed: it is to be saved.
    virtual void markChanged() {}
};

// The editor of the active editor window, made by the program at start-up (an adapter the window
// takes over); unset or finding none: nullptr, and the analysis windows open empty and say so.
using EditorSource = std::function<AnalysisEditor*()>;
EditorSource& activeEditorSource();
AnalysisEditor* takeActiveEditor();

}  // namespace analysis

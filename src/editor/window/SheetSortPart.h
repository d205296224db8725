#pragma once
#include <QObject>
#include <QString>

class frmEdit;

// The editor window's sort tools and the sorts of its sub-item sheet (see
// editor/commands/SheetSort.h): the window reprices, fits the name column, clears the undo
// history and shows the view on the main window's marks. Its public slots are procedures the tab
// tools and other windows call by name, the main window's SheetCopyShown among them.
class SheetSortPart : public QObject {
    Q_OBJECT

public:
    explicit SheetSortPart(frmEdit& window);

    // The sort tools FBPX1 to FBPX3 of the sub-item bar: true when the key was one of them; and
    // whether such a tool can run now.
    bool onSortTool(int tab, const QString& key);
    bool sortToolCanRun(const QString& key);

public slots:
    // SortQD (bill mode) and SortDE (norm mode, merge 1 or 0) sort the sheet, renumber and
    // reprice it; FillBTXJ and FillDEBTXJ put chapter or volume titles with their subtotals into
    // it, InputSortXJ the subtotals of the part sort.
    void SortQD(int kind);
    void SortDE(int kind, int merge);
    void FillBTXJ();
    void FillDEBTXJ();
    void InputSortXJ();
    // The main window has just shown the other copy of the sub-item sheet (原文件 / 排序文件): that
    // copy was written before what changed since (market prices above all). It is repriced now
    // with the prices of the materials grid, as leaving the materials tab does, so that every
    // view and the fee sheets agree whatever tab is visited next; the material totals are
    // analysed again from the copy shown, its undo history starts afresh, and the unit work is
    // marked changed.
    void SheetCopyShown();

private:
    frmEdit& m_window;
};

#pragma once
#include <QObject>
#include <QString>

class frmEdit;

// The editor window's sort tools and the sorts of its sub-item sheet (see
// editor/commands/SheetSort.h): the window reprices, fits the name column, clears the undo
// history and shows the view on the main window's marks. Its public slots are procedures the tab
// tools and other windows call by name; SheetCopyShown, which the main window calls, the window
// hands on.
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

public:
    // The work of frmEdit::SheetCopyShown.
    void SheetCopyShown();

private:
    frmEdit& m_window;
};

#pragma once
#include <QObject>

class frmEdit;

// The editor window's tab switch: the tab left is finished (PreviousTab) and the one now shown
// prepared, each tab with its own steps; the keys of the tabs (Ctrl+Tab and Ctrl+PgDn the next
// tab shown, Ctrl+Shift+Tab and Ctrl+PgUp the one before, round the end, Alt+1 … the first,
// second … tab shown). The window's Tab property reads and sets the tab through it.
class TabSwitchPart : public QObject {
    Q_OBJECT

public:
    explicit TabSwitchPart(frmEdit& window);

    int Tab() const;
    void setTab(int tab);
    void onTabChanged(int index);
    void installTabKeys();
    void placePage(int tab);
    void decideMarketDifferenceMode();

public slots:
    // The tab switch: finishes the tab left (PreviousTab) and prepares the one now shown.
    void stEdit_Click(int PreviousTab);

private:
    void leaveTab(int previousTab);
    void enterTab(int tab, int previousTab);
    void enterSubItems(int previousTab);
    void enterOtherItems();
    void enterMaterials();
    void enterFees();
    void enterReports(int previousTab);
    void returnToTab(int tab);
    void stepTab(int direction);
    void showTabAt(int position);

    frmEdit& m_window;
};

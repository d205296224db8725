#pragma once
#include "libraries/materials/ConsumptionBrowser.h"

class QFrame;
class QSplitter;
class frmManagerCJ_XHLSM;

// 消耗量定额材料库维护: the whole consumption-norm resource list beside its code index, the books'
// views (a double-click orders by code or by the book), the norms of four norm systems that use
// the current resource (反查定额), up to four regions' prices side by side and the explanation
// band (说明).
class frmManagerCJ_XHL : public ConsumptionBrowser {
    Q_OBJECT
public:
    struct Paths {
        QString appPath;  // the program folder: SysFile/Help/JMB_SM
    };
    frmManagerCJ_XHL();
    frmManagerCJ_XHL(Inputs inputs, Paths paths, QWidget* parent = nullptr);
    ~frmManagerCJ_XHL() override;

    grid::GridModel& codeIndex() { return m_index; }
    grid::GridModel& whereUsed() { return m_findDE; }
    bool whereUsedShown() const;
    bool codeOrder() const { return m_codeOrder; }
    frmManagerCJ_XHLSM* explanation() const { return m_sm; }

    // LoadCJList: the list for the chosen column and the order; nothing for columns 5 and 6.
    bool LoadCJList();
    // A double-click on the list's current cell: code order in column 1, else the book's.
    void DoubleClick();
    // The index row became current: its resources (or, with the region view shown, their prices).
    void IndexRowChanged(int row);
    // FindDEUse: the norms of the norm system at that position that use the current resource.
    bool FindDEUse(int position);
    void ShowExplanation();

    void barCJ_ToolClick(const QString& key) override;

protected:
    bool loadList() override;
    void LoadDJView() override;
    void listCellChanged(int row, int col) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();

    Paths m_paths;
    grid::GridModel m_index;
    grid::GridModel m_findDE;
    grid::GridWidget* vsgCJIndex = nullptr;
    grid::GridWidget* vsgFindDE = nullptr;
    QFrame* picFindDE = nullptr;
    QSplitter* vsbTre = nullptr;
    frmManagerCJ_XHLSM* m_sm = nullptr;
    bool m_codeOrder = true;
    int m_indexRow = -1;
};

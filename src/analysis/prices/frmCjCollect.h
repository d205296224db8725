#pragma once
#include <QWidget>

#include <memory>

#include "analysis/prices/PriceCollectionWindows.h"
#include "analysis/prices/PriceWriteBack.h"
#include "platform/grid/GridModel.h"

class QAction;
class QComboBox;
class QToolBar;

namespace db {
class Connection;
}
namespace grid {
class GridWidget;
}

// 统一调整材机: every resource of the chosen unit works of a project once, with its summed
// quantity and its prices, and below it the unit works that use the current one. A market price set
// in the list (for every unit work) or in the detail (for one) goes into the collection database,
// marked; 保存 writes the marked prices back into the unit works, which are re-priced and saved.
// Modeless; closing it with prices not yet written asks first.
class frmCjCollect : public QWidget, public analysis::prices::InfoPriceHost {
    Q_OBJECT
public:
    explicit frmCjCollect(QWidget* parent = nullptr);
    ~frmCjCollect() override;

    // How the unit works are opened for the write-back (the program's editor windows; tests give
    // stand-ins).
    static analysis::prices::EditorOpener& editorOpener();

    grid::GridModel& list() { return m_list; }
    grid::GridModel& detail() { return m_detail; }
    grid::GridWidget* listView() const { return VSFMain; }
    grid::GridWidget* detailView() const { return VSFCJData; }
    QComboBox* kindBox() const { return m_kinds; }
    QAction* tool(const QString& key) const;
    QString databasePath() const { return m_dbPath; }
    QString condition() const { return m_filter; }
    bool selectionChanged() const { return m_prjChanged; }
    const grid::GridModel* keptInfoGrid() const { return m_infoGrid; }

    // InfoPriceHost.
    const grid::GridModel& materialList() const override { return m_list; }
    QString projectName() const override;

public slots:
    void SetDBInfo(const QString& DBpath, const QString& PjSQL);
    void ShowCJ();
    void ImportPrice(grid::GridModel& vsfCJ, int iMode) override;
    void runTool(const QString& key);
    void SaveCJ();
    void SaveSCJ();
    void GetSCJ();
    void GetXXJ();
    void FindPreviousCJ();
    void FindNextCJ();
    void OutCJToExcel();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showDetailOfCurrent();
    void goToRow(int row);
    void tell(const char* procedure, const std::exception& e);
    void listEdited(int row, int col);
    void detailEdited(int row, int col);

    std::unique_ptr<db::Connection> m_conn;  // mConnHZ
    QString m_dbPath;                        // msDBPath
    QString m_filter;                        // msPjSQL
    bool m_prjChanged = true;                // mbPrjChanged
    grid::GridModel* m_infoGrid = nullptr;   // the grid ImportPrice last kept
    QString m_oldPrice;                      // msOldPrice
    QString m_oldDataPrice;                  // msOldDataPrice
    int m_detailRow = -1;                    // the list row whose detail is shown
    grid::GridModel m_list;                  // VSFMain
    grid::GridModel m_detail;                // VSFCJData
    QToolBar* ABMain = nullptr;
    QComboBox* m_kinds = nullptr;            // btnCjKindSelect
    grid::GridWidget* VSFMain = nullptr;
    grid::GridWidget* VSFCJData = nullptr;
};

#pragma once
#include "platform/grid/GridModel.h"
#include "reports/ReportList.h"

#include <QPointer>
#include <QWidget>

namespace grid {
class GridWidget;
}
namespace reports {
class ReportsOwner;
}
namespace ui {
class CommandBars;
}

// 表结构设计: the column designer of the reports page. It shows the columns of the report chosen
// in the page (caption, width, alignment, shown) and its title; its save writes them into the
// report list of the bill edition and has the page that loaded it rebuild the report. One pane
// serves every editor window; it is docked beside the report of the page that shows it.
class frmPrint_BSet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int GetQDType READ qdType WRITE setGetQDType)
    Q_PROPERTY(int GetBFileRow READ bFileRow WRITE setGetBFileRow)
public:
    enum Col { Number = 0, Caption = 1, Width = 2, Align = 3, Shown = 4 };

    explicit frmPrint_BSet(QWidget* parent = nullptr);
    ~frmPrint_BSet() override;

    // The page whose report the pane designs; the save goes to it.
    void setOwner(reports::ReportsOwner* owner);
    reports::ReportsOwner* owner() const;
    // The bill edition: chooses the list. Set before the row.
    int qdType() const { return m_qdType; }
    void setGetQDType(int billSpec) { m_qdType = billSpec; }
    // The list row of the report: setting it loads the pane afresh from the list file.
    int bFileRow() const { return m_design.reportRow; }
    void setGetBFileRow(int row);

    // Loads the pane from the list file (unsaved edits are dropped).
    void LoadBSet();
    // Writes the pane into the list, saves the list file and has the owner rebuild the report
    // (when the owner is gone, the list is saved alone). False when nothing was loaded or the
    // list could not be saved (a box names the file; the file stays as it was).
    bool SaveBSet();

    // The design as the pane holds it now.
    reports::ColumnDesign design() const;
    QString title() const;
    void setTitle(const QString& title);

    grid::GridModel& grid() { return m_grid; }
    grid::GridWidget* view() const { return vsgBSet; }
    ui::CommandBars* bars() const { return barBSet; }

    // A double click on a design cell: steps the alignment word or toggles the shown word.
    void cellDoubleClicked(int row, int col);

private:
    void buildGrid();
    void enterCell(int row, int col);
    QString listPath() const;

    ui::CommandBars* barBSet = nullptr;
    grid::GridWidget* vsgBSet = nullptr;
    grid::GridModel m_grid;
    grid::GridModel m_list;  // vsgBFile
    reports::ColumnDesign m_design;
    int m_qdType = 0;
    reports::ReportsOwner* m_owner = nullptr;
    QPointer<QObject> m_ownerAlive;  // the owner as an object, when it is one
    bool m_ownerIsObject = false;
    QString m_programFolder;  // of the last owner: the list files lie beneath it
    int m_framedRow = -1;
};

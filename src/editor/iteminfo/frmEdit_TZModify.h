#pragma once
#include <QDialog>
#include <QString>

#include "libraries/data/BillLibrary.h"
#include "platform/grid/GridModel.h"

class QLabel;
class QPushButton;
namespace db {
class Connection;
}
namespace grid {
class GridWidget;
}

// 维护特征描述内容: the descriptions the bill library offers for one characteristic, added,
// inserted, deleted and ordered by the user; OK replaces the stored list as a whole, in the order
// shown, in one transaction. A failure keeps the dialog open with its rows and the old list.
class frmEdit_TZModify : public QDialog {
    Q_OBJECT

public:
    // The library and the tables of the unit work's edition.
    frmEdit_TZModify(db::Connection& library, const billlib::BillTables& tables, QWidget* parent = nullptr);

    // The characteristic whose values are edited; reads them.
    void setTZName(const QString& name);
    QString GetTZName() const { return m_name; }
    long GetTZID() const { return m_id; }

    grid::GridModel& vsfTZ() { return m_grid; }
    void cmdAdd();
    void cmdInsert();
    void cmdDel();
    void cmdUP();
    void cmdDown();
    // True when the list was stored and the dialog accepted.
    bool cmdSure();

private:
    int currentRow() const;

    db::Connection& m_library;
    billlib::BillTables m_tables;
    QString m_name;
    long m_id = 0;
    grid::GridModel m_grid;
    QLabel* lblTZ = nullptr;
    grid::GridWidget* m_view = nullptr;
};

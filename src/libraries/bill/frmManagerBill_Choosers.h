#pragma once
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "libraries/bill/BillChoosers.h"

class QLineEdit;
class QPushButton;
namespace db {
class Connection;
}
namespace grid {
class GridWidget;
}

// The two choosers of the bill library manager: the bill item's list at the left, the library's
// texts at the right, buttons between. "确定(&S)" writes the list; texts added or renamed are
// stored at once.
class BillChooserDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qlonglong GetBillID READ billId WRITE setBillId)
    Q_PROPERTY(QString GetFormUnloadState READ unloadState)
public:
    ~BillChooserDialog() override;
    void setConnection(db::Connection* connection, const billlib::BillTables& tables);
    qlonglong billId() const { return m_billId; }
    void setBillId(qlonglong id) { m_billId = id; }
    QString unloadState() const { return m_state; }

    // Reads both lists (done by the first showing; tests call it directly). False after a message
    // when the library cannot be read.
    bool Form_Load();
    billmgr::BillListChooser* chooser() const { return m_chooser.get(); }
    grid::GridWidget* currentView() const { return m_currentView; }
    grid::GridWidget* sourceView() const { return m_sourceView; }
    QLineEdit* findBox() const { return m_find; }
    QPushButton* button(const QString& name) const;

    // The input boxes; a test may answer in their place.
    std::function<std::optional<QString>(const QString& prompt, const QString& initial)> askText;

public slots:
    void cmdMove_Click();
    void cmdRemove_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdAdd_Click();
    void cmdModify_Click();
    void cmdFind_Click();
    void cmdSure_Click();

protected:
    BillChooserDialog(billmgr::BillListChooser::Kind kind, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    billmgr::BillListChooser::Kind m_kind;
    std::unique_ptr<billmgr::BillListChooser> m_chooser;
    QString m_writeString;
    QString m_state = billmgr::kCancel;

private:
    std::optional<QString> ask(const QString& prompt, const QString& initial);

    db::Connection* m_connection = nullptr;
    billlib::BillTables m_tables;
    qlonglong m_billId = 0;
    bool m_formLoaded = false;
    bool m_loaded = false;  // bound to a library
    grid::GridWidget* m_currentView = nullptr;
    grid::GridWidget* m_sourceView = nullptr;
    QLineEdit* m_find = nullptr;
};

// 工程内容管理: the work contents of a bill item (rows of WorkDM in their order).
class frmManagerBill_WorkEdit : public BillChooserDialog {
    Q_OBJECT
public:
    explicit frmManagerBill_WorkEdit(QWidget* parent = nullptr);
};

// 项目特征管理: the characteristics of a bill item (Bill.BeWrite).
class frmManagerBill_WriteEdit : public BillChooserDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetBillWriteString READ billWriteString WRITE setBillWriteString)
public:
    explicit frmManagerBill_WriteEdit(QWidget* parent = nullptr);
    QString billWriteString() const;
    void setBillWriteString(const QString& list) { m_writeString = list; }
};

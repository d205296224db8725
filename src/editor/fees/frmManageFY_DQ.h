#pragma once
#include <QString>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace fees {
class FeeFileManager;
}

// The region pane of the fee-file manager: the tree of regions and user fee files. It shows the
// manager's tree and passes node clicks to it; with any role but "FY" it stays empty and inert.
class frmManageFY_DQ : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString GetFrmKind WRITE setGetFrmKind READ getFrmKind)
    Q_PROPERTY(QString GetDQ WRITE setGetDQ READ getDQ)

public:
    explicit frmManageFY_DQ(fees::FeeFileManager& manager, QWidget* parent = nullptr);

    void setGetFrmKind(const QString& kind) { m_frmKind = kind; }
    QString getFrmKind() const { return m_frmKind; }
    void setGetDQ(const QString& code) { m_dq = code; }
    QString getDQ() const { return m_dq; }

    // Shows the manager's tree and its selected node.
    void refreshTree();
    QTreeWidget* tvwDQ() const { return m_tree; }
    // The tree item of a node of the manager's tree.
    QTreeWidgetItem* itemOfNode(int index) const;

private:
    void onItemClicked(QTreeWidgetItem* item);

    fees::FeeFileManager& m_manager;
    QTreeWidget* m_tree;
    QString m_frmKind;
    QString m_dq;
    bool m_filling = false;
};

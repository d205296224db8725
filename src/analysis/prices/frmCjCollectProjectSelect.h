#pragma once
#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// 选择要修改的工程: the choice of a project's unit works whose material prices are changed
// together. Loading it shows the project's rows as a tree, every row checked, and builds the
// project's price-collection database from every unit work; 确定 hands the database and the
// condition of the checked rows to the collection window. Shown again from the collection window
// it keeps its marks and builds nothing.
class frmCjCollectProjectSelect : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int PrjType READ prjType WRITE setPrjType)
    Q_PROPERTY(int PrjStartRow READ prjStartRow WRITE setPrjStartRow)
    // Set by the collection window when it shows the choice again.
    Q_PROPERTY(bool Reselect READ reselect WRITE setReselect)
public:
    explicit frmCjCollectProjectSelect(QWidget* parent = nullptr);
    ~frmCjCollectProjectSelect() override;

    int prjType() const { return m_prjType; }
    void setPrjType(int type) { m_prjType = type; }
    int prjStartRow() const { return m_startRow; }
    void setPrjStartRow(int row) { m_startRow = row; }
    bool reselect() const { return m_reselect; }
    void setReselect(bool on) { m_reselect = on; }

    bool isLoaded() const { return m_loaded; }
    QTreeWidget* tree() const { return VSFTree; }
    QPushButton* okButton() const { return cmdTrue; }
    QPushButton* cancelButton() const { return cmdCancel; }
    // The tree row (from 0) of an item, -1 none.
    int rowOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* item(int row) const;

public slots:
    void FromInitialize(int prjType, int prjStartRow);
    void setVisible(bool visible) override;
    void reject() override;

private slots:
    void cmdTrue_Click();
    void cmdCancel_Click();

private:
    bool Form_Load();
    bool closeCollectionOfAnotherRequest();
    void fillTree();
    void itemChanged(QTreeWidgetItem* item, int column);

    int m_prjType = 2;
    int m_startRow = -1;
    bool m_reselect = false;
    bool m_loaded = false;
    bool m_filling = false;
    QTreeWidget* VSFTree = nullptr;
    QPushButton* cmdTrue = nullptr;
    QPushButton* cmdCancel = nullptr;
    std::vector<QTreeWidgetItem*> m_items;
};

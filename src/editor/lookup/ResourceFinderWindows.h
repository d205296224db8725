#pragma once
#include <QDialog>
#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "platform/grid/GridModel.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
namespace grid {
class GridWidget;
}

// 查找材机: the resources of the item pane's norm system with the unit work's regional prices;
// the picked ones go back to the pane (its PutOneCJ) on "确定(&Y)".
class frmEdit_CJFind : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetCurrentCJCode MEMBER m_currentCode)
    Q_PROPERTY(QVariant GetFillRecord READ fillRecord WRITE setFillRecord)
public:
    explicit frmEdit_CJFind(QWidget* parent = nullptr);

    QVariant fillRecord() const { return m_rows; }
    void setFillRecord(const QVariant& rows);
    // Who takes the picked codes, in order, on "确定(&Y)" (the item pane).
    void setPutPicked(std::function<void(const QList<long>&)> put) { m_put = std::move(put); }

    grid::GridModel& systemList() { return m_system; }
    grid::GridModel& pickedList() { return m_picked; }

    QRadioButton* optFind0 = nullptr;
    QRadioButton* optFind1 = nullptr;
    QLineEdit* txtCode = nullptr;
    QComboBox* cmbName = nullptr;
    grid::GridWidget* vsfSysCJ = nullptr;
    grid::GridWidget* vsfSelectCJ = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    void ShowFindCJ(int kind, const QString& text);
    void AddToSelected();
    void RemoveFromSelected();
    void cmdSure_Click();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_currentCode;
    QVariant m_rows;
    grid::GridModel m_system;
    grid::GridModel m_picked;
    std::function<void(const QList<long>&)> m_put;
};

// The material finder panel ("Form1"): a list of materials with a find box searching the column
// last moved to, and "反查定额", the norms that use the current material (filled by the item
// pane's FindCJWinShowBelongDE into vsgCJBelongDE).
class frmEdit_FindCJ : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QVariant GetFillRecord READ fillRecord WRITE setFillRecord)
public:
    explicit frmEdit_FindCJ(QWidget* parent = nullptr);

    QVariant fillRecord() const { return m_rows; }
    void setFillRecord(const QVariant& rows);
    int searchColumn() const { return m_searchCol; }
    grid::GridModel& list() { return m_list; }
    grid::GridModel& owningNorms() { return m_owners; }
    // The find box's text typed: Enter searches anywhere, another key by prefix.
    void findTyped(bool enter);

    QLineEdit* txt_Find = nullptr;
    grid::GridWidget* vsgCJ = nullptr;
    grid::GridWidget* vsgCJBelongDE = nullptr;

public slots:
    void tool_FindDE_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markSearchColumn();

    QVariant m_rows;
    int m_searchCol = 0;
    grid::GridModel m_list;
    grid::GridModel m_owners;
    QToolBar* barFindCJ = nullptr;
};

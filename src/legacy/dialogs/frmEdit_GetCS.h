#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

// 措施项目计算: the measure-items prompt. The kind and class of the unit work are chosen; with
// 安装工程 and "同步计算脚手架费用" ticked, either action button leads to the scaffolding fees
// (frmEdit_JSJ), else it just closes.
class frmEdit_GetCS : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_GetCS(QWidget* parent = nullptr);

    // The kind chosen (1 to 5; 0 for a typed text that names none) and the class (1 to 3).
    int kind() const;
    int projectClass() const;
    // The scaffolding fees opened by the last action (nullptr when none opened).
    QDialog* scaffoldingDialog() const { return m_opened; }

    void cmdGetIn_Click();
    void cmdJS_Click();

private:
    void kindChanged();
    void act();

    QComboBox* cmbDWKind;
    QComboBox* cmbGCKind;
    QCheckBox* chkJSJ;
    QPushButton* cmdGetIn;
    QPushButton* cmdJS;
    QPushButton* cmdCacel;
    QDialog* m_opened = nullptr;
};

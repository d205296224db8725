#pragma once
#include <QDialog>
#include <array>

#include "editor/dialogs/AuxDialogsEditor.h"
#include "editor/dialogs/QuantityCoefficient.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// 工程量乘系数: the quantities of a scope of rows of the sheet shown (本行, 标记行, 所有行, 选中行)
// times a coefficient above 0, through the editor's MakeGclCoe.
class frmEdit_GclCoe : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_GclCoe(editor::AuxDialogsEditor* editor = nullptr, QWidget* parent = nullptr);

    std::array<QRadioButton*, editor::kCoefficientScopes> optScope{};
    std::array<QLineEdit*, editor::kCoefficientScopes> txtCoe{};
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdSure_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    editor::EditorPointer<editor::AuxDialogsEditor> m_editor;
};

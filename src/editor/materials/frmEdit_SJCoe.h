#pragma once
#include <QDialog>
#include <QPointer>

#include <array>

#include "editor/materials/PriceDialogRules.h"
#include "editor/materials/MaterialsEditor.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// 市场价乘系数: the market prices of the materials grid times coefficients, by resource kind, for
// all, for the principal materials or for the selected rows. The rules are in
// PriceDialogRules.h.
class frmEdit_SJCoe : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_SJCoe(materials::MaterialsEditor* editor = nullptr, QWidget* parent = nullptr);

    materials::CoefficientEntries entries() const;

    std::array<QCheckBox*, materials::CoefficientLines> chkSelect{};
    std::array<QLineEdit*, materials::CoefficientLines> txtCoe{};
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdSure_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    editor::EditorPointer<materials::MaterialsEditor> m_editor;
};

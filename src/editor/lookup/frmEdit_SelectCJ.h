#pragma once
#include <QDialog>

#include <array>

#include "editor/lookup/MainMaterialCriterion.h"
#include "editor/materials/MaterialsEditor.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// 筛选主要材料: one criterion (amount, quantity, weight in per cent or a row range) marks main
// materials on the materials tab through its SelectCJasZL. The criterion's rules are in
// MainMaterialCriterion.h.
class frmEdit_SelectCJ : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_SelectCJ(materials::MaterialsEditor* editor = nullptr, QWidget* parent = nullptr);

    // In the order of the frame, top to bottom: 合价, 数量, 权重, 序号.
    std::array<QRadioButton*, 4> options{};
    std::array<QLineEdit*, 4> boxes{};
    QLabel* lblHint = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

    inline static const QString kNothingMarked = QStringLiteral("没有符合条件的材料，未选中新的主要材料。");

public slots:
    void cmdSure_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    lookup::CriterionOption selectedOption() const;
    void selectBox(int index);

    editor::EditorPointer<materials::MaterialsEditor> m_editor;
};

#pragma once
#include <QDialog>
#include <QPointer>

#include "editor/materials/MaterialsEditor.h"

class QPushButton;
class QRadioButton;

// 商品砼设置 / 商品砂浆设置: commercial concrete or mortar set or cancelled on the current row, the
// marked rows or every row of the active editor's sheet. The rows are changed by the editor
// (MaterialsEditor::Makeconcret, MaterialsEditor::MakeSPSJ).
class frmConcret : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int GetSetKind READ GetSetKind WRITE setGetSetKind)
public:
    explicit frmConcret(materials::MaterialsEditor* editor = nullptr, QWidget* parent = nullptr);

    // 2 mortar, any other value concrete.
    int GetSetKind() const { return m_kind; }
    void setGetSetKind(int kind);
    // 1 the current row, 2 the marked rows, 3 every row; 0 when no option is selected.
    int scope() const;

    QRadioButton* optOne = nullptr;     // 本项
    QRadioButton* optSelect = nullptr;  // 标记项
    QRadioButton* optAll = nullptr;     // 所有项
    QPushButton* cmdSure = nullptr;     // 设置
    QPushButton* cmdCacel = nullptr;    // 撤消
    QPushButton* cmdClose = nullptr;    // 关闭

public slots:
    void cmdSure_Click();
    void cmdCacel_Click();

private:
    void apply(int setupKind);

    editor::EditorPointer<materials::MaterialsEditor> m_editor;
    int m_kind = 1;
};

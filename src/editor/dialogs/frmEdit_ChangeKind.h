#pragma once
#include <QDialog>
#include <QPointer>

#include "editor/dialogs/ChangeKindEditor.h"
#include "editor/sheets/UnitWorkEditor.h"

class QPushButton;
class QRadioButton;

// 计价模式转换设置: how the fees of the norms are classified when a norm-mode unit work is derived
// from the active bill-mode one (by bill item, selected at start, or by norm), and the start.
// The dialog works on the editor window that was active when it loaded.
class frmEdit_ChangeKind : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_ChangeKind(QWidget* parent = nullptr);

    // The editor the dialog works on (set at load from the active window; tests set it).
    void setEditor(editor::ChangeKindEditor* editor) { m_editor = editor; }
    editor::ChangeKindEditor* editor() const { return m_editor; }

    QRadioButton* optQD = nullptr;  // 定额取费按清单分类
    QRadioButton* optDE = nullptr;  // 定额取费按定额分类
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdSure_Click();

private:
    editor::EditorPointer<editor::ChangeKindEditor> m_editor;
};

#pragma once
#include <QDialog>

#include "editor/dialogs/AuxDialogsEditor.h"

class QLineEdit;
class QPushButton;

// 批量删除定额: every norm row of a typed code removed, with its main materials, from the sheet of
// the editor's tab, after a question (NormDeletion.h).
class frmEdit_DelDE : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_DelDE(editor::AuxDialogsEditor* editor = nullptr, QWidget* parent = nullptr);

    QLineEdit* txtCode = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdSure_Click();

private:
    editor::EditorPointer<editor::AuxDialogsEditor> m_editor;
};

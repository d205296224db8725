#include "editor/dialogs/frmEdit_DelDE.h"

#include "editor/dialogs/NormDeletion.h"
#include "platform/ui/SureCancelRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmEdit_DelDE::frmEdit_DelDE(editor::AuxDialogsEditor* editorWindow, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : editor::ActiveAuxDialogsEditor())
{
    setObjectName(QStringLiteral("frmEdit_DelDE"));
    setWindowTitle(QStringLiteral("批量删除定额"));
    auto* body = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("要删除的定额号："), this);
    txtCode = new QLineEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    label->setBuddy(txtCode);
    body->addWidget(label);
    body->addWidget(txtCode, 1);
    ui::SureCancelCaptions captions;
    captions.sure = QStringLiteral("确定(Y)");
    captions.cancel = QStringLiteral("取消(&C)");
    const ui::SureCancelRow row = ui::LayOutWithSureCancel(this, body, captions);
    cmdSure = row.sure;
    cmdCancel = row.cancel;
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_DelDE::cmdSure_Click);
    resize(420, sizeHint().height());
}

void frmEdit_DelDE::cmdSure_Click()
{
    if (editor::AskAndDeleteNorms(m_editor, txtCode->text()) == editor::DeleteNormsOutcome::Deleted)
        accept();
}

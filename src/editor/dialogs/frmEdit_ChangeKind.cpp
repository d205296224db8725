#include "editor/dialogs/frmEdit_ChangeKind.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/SureCancelRow.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmEdit_ChangeKind::frmEdit_ChangeKind(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_ChangeKind"));
    setWindowTitle(QStringLiteral("计价模式转换设置"));
    auto* frame = new QGroupBox(this);
    optQD = new QRadioButton(QStringLiteral("定额取费按清单分类"), frame);
    optQD->setObjectName(QStringLiteral("optQD"));
    optDE = new QRadioButton(QStringLiteral("定额取费按定额分类"), frame);
    optDE->setObjectName(QStringLiteral("optDE"));
    optQD->setChecked(true);
    auto* options = new QVBoxLayout(frame);
    options->addWidget(optQD);
    options->addWidget(optDE);

    const ui::SureCancelRow sureCancel = ui::LayOutWithSureCancel(this, frame);
    cmdSure = sureCancel.sure;
    cmdCancel = sureCancel.cancel;
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_ChangeKind::cmdSure_Click);

    // The editor window active when the dialog loads: its tag holds its slot.
    const int slot = modMDI::activeEditorSlot();
    if (slot > 0)
        m_editor = editor::AreaEditor<editor::ChangeKindEditor>(dynamic_cast<editor::UnitWorkEditor*>(EditWindows.find(slot)));
}

void frmEdit_ChangeKind::cmdSure_Click()
{
    try {
        if (m_editor) {
            if (optQD->isChecked())
                m_editor->CreatQDToDEAsQDKind();
            else
                m_editor->CreatQDToDE();
        }
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
    }
    accept();
}

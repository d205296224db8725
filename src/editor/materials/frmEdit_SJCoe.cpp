/*
 * Collects a tick and a coefficient for each line and multiplies the prices of the materials grid
 * by them. The constructor builds the lines and finds the editor to work on; typing or clicking in
 * a box ticks its line. On OK, entries() gathers the lines and ApplyCoefficients changes the grid,
 * after which the unit work is marked as unsaved. The dialog closes only if something was
 * multiplied.
 */
#include "editor/materials/frmEdit_SJCoe.h"

#include "editor/materials/MaterialsGrid.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SureCancelRow.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmEdit_SJCoe::frmEdit_SJCoe(materials::MaterialsEditor* editor, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_SJCoe"));
    setWindowTitle(QStringLiteral("市场价乘系数"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The position of a caption is the line index shared by chkSelect, txtCoe and the result of
    // entries(), so reordering captions alone would put a coefficient on the wrong kind.
    const char* captions[] = {"人工", "材料", "机械", "全部人材机", "主要材料(不含未计价材)", "选中行"};
    auto* frame = new QGroupBox(this);
    auto* lines = new QGridLayout(frame);
    for (int i = 0; i < materials::CoefficientLines; ++i) {
        chkSelect[i] = new QCheckBox(QString::fromUtf8(captions[i]), frame);
        chkSelect[i]->setObjectName(QStringLiteral("chkSelect%1").arg(i));
        txtCoe[i] = new QLineEdit(frame);
        txtCoe[i]->setObjectName(QStringLiteral("txtCoe%1").arg(i));
        txtCoe[i]->installEventFilter(this);
        lines->addWidget(chkSelect[i], i, 0);
        lines->addWidget(txtCoe[i], i, 1);
        QLineEdit* box = txtCoe[i];
        QCheckBox* tick = chkSelect[i];
        // Each change of the text ticks the line, clearing the box included. If DigitsOnly drops
        // something, setText emits textChanged again with the filtered text, and the calls end
        // once filtering changes nothing.
        connect(box, &QLineEdit::textChanged, this, [box, tick](const QString& text) {
            tick->setChecked(true);
            const QString digits = modFuction::DigitsOnly(text);
            if (digits != text)
                box->setText(digits);
        });
        // clicked fires for the user's own clicks and not for setChecked, so ticks set by code do
        // not move the focus.
        connect(tick, &QCheckBox::clicked, box, [box] { box->setFocus(); });
    }
    const ui::SureCancelRow sureCancel =
        ui::LayOutWithSureCancel(this, frame, 0, {QStringLiteral("确定(&Y)"), QStringLiteral("取消(N)"), false});
    cmdSure = sureCancel.sure;
    cmdCancel = sureCancel.cancel;
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_SJCoe::cmdSure_Click);

    m_editor = editor;
    // Without an editor from the caller, the active window's materials editor is used; if no slot
    // is active, m_editor stays null and OK does nothing.
    if (!m_editor) {
        const int slot = modMDI::activeEditorSlot();
        if (slot > 0)
            m_editor = editor::AreaEditor<materials::MaterialsEditor>(dynamic_cast<editor::UnitWorkEditor*>(EditWindows.find(slot)));
    }
}

materials::CoefficientEntries frmEdit_SJCoe::entries() const
{
    materials::CoefficientEntries e;
    for (int i = 0; i < materials::CoefficientLines; ++i)
        e[static_cast<size_t>(i)] = {chkSelect[i]->isChecked(), txtCoe[i]->text()};
    return e;
}

// Watches the coefficient boxes, on which the constructor installed this filter; events of other
// objects go straight to QDialog.
bool frmEdit_SJCoe::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < materials::CoefficientLines; ++i) {
        if (watched != txtCoe[i])
            continue;
        if (event->type() == QEvent::MouseButtonPress)
            chkSelect[i]->setChecked(true);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter walks down the first three boxes and then leaves for OK: from box 0 to 1,
                // from 1 to 2, and from 2 or any later box to the button.
                if (i < 2)
                    txtCoe[i + 1]->setFocus();
                else
                    cmdSure->setFocus();
                // The key is consumed, otherwise QDialog could take Enter as a press of its
                // default button.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmEdit_SJCoe::cmdSure_Click()
{
    if (!m_editor || !m_editor->isLoaded() || !m_editor->materialsGrid())
        return;
    try {
        if (!materials::ApplyCoefficients(*m_editor->materialsGrid(), entries()))
            return;  // nothing to multiply: the dialog stays
        // Reached only after prices were multiplied; an exception skips it and leaves the dialog
        // open.
        m_editor->slotRecord().NeedSave = -1;
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    accept();
}

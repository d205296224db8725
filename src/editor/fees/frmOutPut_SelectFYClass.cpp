#include "editor/fees/frmOutPut_SelectFYClass.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/fees/FeeClassChoice.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/UnitWorkEditor.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/SureCancelRow.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

frmOutPut_SelectFYClass::frmOutPut_SelectFYClass(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOutPut_SelectFYClass"));
    setWindowTitle(QStringLiteral("取费信息"));
    m_slot = modMDI::activeEditorSlot();
    m_works = new QComboBox(this);
    m_works->setObjectName(QStringLiteral("cboList0"));
    m_classes = new QComboBox(this);
    m_classes->setObjectName(QStringLiteral("cboList1"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("单位工程："), m_works);
    form->addRow(QStringLiteral("工程类别："), m_classes);
    const ui::SureCancelRow sureCancel = ui::LayOutWithSureCancel(this, form);
    cmdSure = sureCancel.sure;
    cmdCancel = sureCancel.cancel;
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    connect(cmdSure, &QPushButton::clicked, this, &frmOutPut_SelectFYClass::cmdSure_Click);
}

void frmOutPut_SelectFYClass::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    setWindowTitle(QStringLiteral("取费信息"));
    try {
        const fees::FeeClassLists lists = fees::ReadFeeClassLists(editor::mainConnection(), m_dw);
        m_works->addItems(lists.worksKinds);
        m_works->setCurrentIndex(m_zy >= 0 && m_zy < m_works->count() ? m_zy : -1);
        m_classes->addItems(lists.classes);
        m_classes->setCurrentIndex(m_gc >= 0 && m_gc < m_classes->count() ? m_gc : -1);
    } catch (const std::exception&) {
        // The lists keep what was filled.
    }
}

void frmOutPut_SelectFYClass::showEvent(QShowEvent* event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void frmOutPut_SelectFYClass::cmdSure_Click()
{
    Form_Load();
    if (!m_editor)
        return;
    BusyPointer busy;
    try {
        fees::FeeClassTargets targets;
        if (editor::UnitWorkEditor* editorWindow = editor::LoadedEditorOfSlot(m_slot))
            targets.infoGrid = &editorWindow->pages().vsfEdit(EditorGrid::Info);
        targets.showStatus = [](const QString& text) {
            if (ui::CommandBars* bars = editor::environment().mainBars)
                bars->setCaption(QStringLiteral("miStatusType"), text);
        };
        const fees::FeeClassPresets applied = fees::ApplyFeeClassChoice(
            *m_editor, m_dw, m_works->currentIndex(), m_classes->currentIndex(), m_classes->currentText(), targets);
        m_zy = static_cast<qint32>(applied.zyKind);
        m_gc = static_cast<qint32>(applied.gcKind);
        accept();
    } catch (const std::exception&) {
        // The dialog stays open.
    }
}

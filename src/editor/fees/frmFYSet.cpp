#include "editor/fees/frmFYSet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/fees/FeeEditor.h"
#include "editor/fees/FeeSettings.h"
#include "editor/fees/FeeTab.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/ui/SureCancelRow.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

frmFYSet::frmFYSet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFYSet"));
    setWindowTitle(QStringLiteral("取费设置"));
    setWindowFlag(Qt::Tool, true);
    m_slot = modMDI::activeEditorSlot();
    const char* captions[4] = {"工程名称：", "工程类别：", "企业等级：", "工程位置："};
    for (int i = 0; i < 4; ++i) {
        m_lists[size_t(i)] = new QComboBox(this);
        m_lists[size_t(i)]->setObjectName(QStringLiteral("cboList%1").arg(i));
        m_lists[size_t(i)]->setMinimumWidth(220);
        m_labels[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), this);
        m_labels[size_t(i)]->setObjectName(QStringLiteral("lbl%1").arg(i));
    }
    // From top to bottom: works kind, project class, location, enterprise grade.
    auto* form = new QGridLayout;
    int line = 0;
    for (int i : {0, 1, 3, 2}) {
        form->addWidget(m_labels[size_t(i)], line, 0);
        form->addWidget(m_lists[size_t(i)], line, 1);
        ++line;
    }
    const ui::SureCancelRow sureCancel = ui::LayOutWithSureCancel(this, form);
    cmdSure = sureCancel.sure;
    cmdCancel = sureCancel.cancel;
    connect(cmdSure, &QPushButton::clicked, this, &frmFYSet::cmdSure_Click);
}

frmFYSet::~frmFYSet() = default;

void frmFYSet::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    fees::FeeSettings::Inputs in;
    in.GetFYRow = m_row;
    in.GetGCLB = m_gclb;
    if (m_slot >= 1 && m_slot <= PrjWindows.count()) {
        const PrjWindowInfo& record = PrjWindows[m_slot];
        in.workFolder = record.WorkFolder;
        in.pricingMode = record.PricingMode;
        in.mainSystem = record.MainSystem();
        in.worksKind = record.InfoCode[InfoRows::WorkType];
        in.projectClass = record.InfoCode[InfoRows::ProjectClass];
        in.enterpriseGrade = record.InfoCode[InfoRows::EnterpriseGrade];
        in.location = record.InfoCode[InfoRows::Location];
    }
    fees::FeeSettings::Services services;
    const int slot = m_slot;
    services.changeRates = [slot](long system, long specialty, long worksKind, long projectClass, long grade, long location) {
        auto* w = editor::AreaEditor<fees::FeeEditor>(editor::LoadedEditorOfSlot(slot));
        if (!w || !w->feeTab())
            return;
        w->feeTab()->ChangFYHZFL(w->pages().vsfEdit(EditorGrid::Fees), system, specialty, worksKind, projectClass, grade, location);
    };
    m_model = std::make_unique<fees::FeeSettings>(in, services);
    m_model->Load();
    for (int i = 0; i < 4; ++i) {
        m_lists[size_t(i)]->clear();
        m_lists[size_t(i)]->addItems(m_model->list(i));
        m_lists[size_t(i)]->setCurrentIndex(m_model->selected(i));
    }
    m_lists[2]->setVisible(m_model->enterpriseGradeShown());
    m_labels[2]->setVisible(m_model->enterpriseGradeShown());
    adjustSize();
    setFixedSize(size());
}

void frmFYSet::showEvent(QShowEvent* event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void frmFYSet::cmdSure_Click()
{
    Form_Load();
    for (int i = 0; i < 4; ++i)
        m_model->select(i, m_lists[size_t(i)]->currentIndex());
    editor::UnitWorkEditor* w = editor::LoadedEditorOfSlot(m_slot);
    PrjWindowInfo* record = m_slot >= 1 && m_slot <= PrjWindows.count() ? &PrjWindows[m_slot] : nullptr;
    m_model->Accept(w ? &w->pages().vsfEdit(EditorGrid::Info) : nullptr, record);
    accept();
}

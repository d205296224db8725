#include "libraries/norm/wizards/frmManagerDE_MixHS.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/AppError.h"
#include "libraries/norm/wizards/WizardDialog.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"


frmManagerDE_MixHS::frmManagerDE_MixHS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmManagerDE_MixHS"));
    setWindowTitle(QStringLiteral("标号换算"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    m_all = new QListWidget(frame);
    m_all->setObjectName(QStringLiteral("lstAll"));
    m_select = new QListWidget(frame);
    m_select->setObjectName(QStringLiteral("lstSelect"));
    for (QListWidget* list : {m_all, m_select})
        list->setFixedSize(px(2775), px(2730));
    grid->addWidget(new QLabel(QStringLiteral("所有配比材料"), frame), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("换算配比材料"), frame), 0, 2);
    grid->addWidget(m_all, 1, 0);
    auto* middle = new QVBoxLayout;
    m_add = normwiz::WizardButton(QStringLiteral("->"), "cmdAdd", frame);
    m_del = normwiz::WizardButton(QStringLiteral("<-"), "cmdDel", frame);
    m_clear = normwiz::WizardButton(QStringLiteral("<<-"), "cmdAddAll", frame);
    middle->addStretch(1);
    for (QPushButton* b : {m_add, m_del, m_clear})
        middle->addWidget(b);
    middle->addStretch(1);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_select, 1, 2);

    m_sure = normwiz::WizardButton(QStringLiteral("确定(&S)"), "cmdSure", this);
    m_sure->setDefault(true);
    m_sure->setAutoDefault(true);
    m_cancel = normwiz::WizardButton(QStringLiteral("取消(&C)"), "cmdCancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_sure);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_add, &QPushButton::clicked, this, &frmManagerDE_MixHS::add);
    connect(m_all, &QListWidget::itemDoubleClicked, this, &frmManagerDE_MixHS::add);
    connect(m_del, &QPushButton::clicked, this, &frmManagerDE_MixHS::remove);
    connect(m_select, &QListWidget::itemDoubleClicked, this, &frmManagerDE_MixHS::remove);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_choice.Clear();
        showChosen(-1);
    });
    connect(m_sure, &QPushButton::clicked, this, &frmManagerDE_MixHS::sure);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int frmManagerDE_MixHS::px(int twips) const
{
    return twips * logicalDpiX() / 1440;
}

bool frmManagerDE_MixHS::load()
{
    m_state = QStringLiteral("Cancel");
    auto* conn = normwiz::ConnectionOf(m_conn);
    if (!conn || !conn->isOpen()) {
        ui::Warning(QStringLiteral("未成功加载定额库!"), ui::kShortTitle);
        return false;
    }
    try {
        m_choice.load(*conn, m_dmId);
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e), ui::kShortTitle);
        return false;
    }
    m_all->clear();
    for (const normwiz::MixEntry& e : m_choice.all()) {
        auto* item = new QListWidgetItem(e.text, m_all);
        item->setData(Qt::UserRole, e.id);
    }
    if (m_all->count() > 0)
        m_all->setCurrentRow(0);
    showChosen(-1);
    return true;
}

void frmManagerDE_MixHS::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    if (!load())
        QTimer::singleShot(0, this, &QDialog::reject);
    else
        m_all->setFocus();
}

void frmManagerDE_MixHS::showChosen(int current)
{
    m_select->clear();
    for (const normwiz::MixEntry& e : m_choice.chosen()) {
        auto* item = new QListWidgetItem(e.text, m_select);
        item->setData(Qt::UserRole, e.id);
    }
    if (current >= 0 && current < m_select->count())
        m_select->setCurrentRow(current);
}

void frmManagerDE_MixHS::add()
{
    if (!m_all->currentItem() || !m_all->currentItem()->isSelected())
        return;
    if (m_choice.AddPBToSelect(m_all->currentRow()) == normwiz::MixChoice::Added::Added)
        showChosen(int(m_choice.chosen().size()) - 1);
}

void frmManagerDE_MixHS::remove()
{
    const int row = m_select->currentItem() && m_select->currentItem()->isSelected() ? m_select->currentRow() : -1;
    if (m_choice.DelPBFromSelect(row))
        showChosen(std::min(row, int(m_choice.chosen().size()) - 1));
}

void frmManagerDE_MixHS::sure()
{
    auto* conn = normwiz::ConnectionOf(m_conn);
    if (!conn || !m_choice.SaveZH(*conn))
        return;
    m_state = QStringLiteral("Sure");
    accept();
}

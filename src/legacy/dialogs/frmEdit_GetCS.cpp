#include "legacy/dialogs/frmEdit_GetCS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "legacy/Twips.h"
#include "legacy/dialogs/ScaffoldingFees.h"
#include "legacy/dialogs/frmEdit_JSJ.h"

using legacy::px;

frmEdit_GetCS::frmEdit_GetCS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_GetCS"));
    setWindowTitle(QStringLiteral("措施项目计算"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(4785), px(2250 - 420));

    auto* frame = new QGroupBox(QStringLiteral("工程信息"), this);
    frame->setGeometry(px(120), px(60), px(4545), px(1080));
    auto* kindLabel = new QLabel(QStringLiteral("工程名称："), frame);
    kindLabel->setGeometry(px(150), px(330), px(1000), px(300));
    cmbDWKind = new QComboBox(frame);
    cmbDWKind->setObjectName(QStringLiteral("cmbDWKind"));
    cmbDWKind->setEditable(true);
    cmbDWKind->setGeometry(px(1150), px(300), px(1900), px(330));
    auto* classLabel = new QLabel(QStringLiteral("工程类别："), frame);
    classLabel->setGeometry(px(150), px(700), px(1000), px(300));
    cmbGCKind = new QComboBox(frame);
    cmbGCKind->setObjectName(QStringLiteral("cmbGCKind"));
    cmbGCKind->setGeometry(px(1150), px(670), px(1900), px(330));
    chkJSJ = new QCheckBox(QStringLiteral("同步计算脚手架费用"), this);
    chkJSJ->setObjectName(QStringLiteral("chkJSJ"));
    chkJSJ->setGeometry(px(240), px(1200), px(2600), px(300));

    const auto button = [this](const char* name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(px(left), px(1500), px(1400), px(300));
        return b;
    };
    cmdGetIn = button("cmdGetIn", QStringLiteral("导入(&Y)"), 120);
    cmdJS = button("cmdJS", QStringLiteral("重新计算(J)"), 1690);
    cmdCacel = button("cmdCacel", QStringLiteral("取消(C)"), 3260);
    cmdGetIn->setDefault(true);

    cmbDWKind->addItems(legacy::UnitWorkKinds());
    cmbGCKind->addItems(legacy::ProjectClasses());
    cmbDWKind->setCurrentIndex(0);
    cmbGCKind->setCurrentIndex(0);
    chkJSJ->setChecked(false);
    // A choice from the list and a text typed alike set the box; afterwards it is the user's.
    connect(cmbDWKind, &QComboBox::activated, this, [this] { kindChanged(); });
    connect(cmbDWKind->lineEdit(), &QLineEdit::textEdited, this, [this] { kindChanged(); });
    connect(cmdGetIn, &QPushButton::clicked, this, [this] { cmdGetIn_Click(); });
    connect(cmdJS, &QPushButton::clicked, this, [this] { cmdJS_Click(); });
    connect(cmdCacel, &QPushButton::clicked, this, [this] { reject(); });
}

int frmEdit_GetCS::kind() const
{
    return legacy::KindOfText(cmbDWKind->currentText());
}

int frmEdit_GetCS::projectClass() const
{
    return cmbGCKind->currentIndex() + 1;
}

void frmEdit_GetCS::kindChanged()
{
    chkJSJ->setChecked(legacy::KindTicksScaffolding(cmbDWKind->currentText()));
}

void frmEdit_GetCS::cmdGetIn_Click()
{
    act();
}

void frmEdit_GetCS::cmdJS_Click()
{
    act();
}

void frmEdit_GetCS::act()
{
    const bool open = legacy::PromptOpensScaffolding(kind(), chkJSJ->isChecked());
    accept();
    if (!open)
        return;
    // The fees open over the prompt's owner, as the prompt has closed.
    auto* fees = new frmEdit_JSJ(parentWidget());
    fees->setAttribute(Qt::WA_DeleteOnClose);
    m_opened = fees;
    connect(fees, &QObject::destroyed, this, [this] { m_opened = nullptr; });
    fees->exec();
}

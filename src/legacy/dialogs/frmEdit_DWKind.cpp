#include "legacy/dialogs/frmEdit_DWKind.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>

#include "legacy/Twips.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

using legacy::px;

namespace {
const char* const kKinds[6] = {"1.建筑工程", "2.装饰工程", "3.安装工程", "4.市政工程", "5.园林、绿化工程", "6.修缮工程"};
}  // namespace

frmEdit_DWKind::frmEdit_DWKind(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_DWKind"));
    setWindowTitle(QStringLiteral("添加单位工程"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(4260), px(2790 - 420));
    auto* frame = new QGroupBox(QStringLiteral("专业类型"), this);
    frame->setGeometry(px(120), px(60), px(4000), px(1500));
    // Buttons of their own group: none is chosen when the dialog opens.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        optKind[size_t(i)] = new QRadioButton(QString::fromUtf8(kKinds[i]), frame);
        optKind[size_t(i)]->setObjectName(QStringLiteral("optKind%1").arg(i));
        optKind[size_t(i)]->setGeometry(px(i < 3 ? 200 : 2100), px(330 + (i % 3) * 360), px(1850), px(330));
        group->addButton(optKind[size_t(i)], i);
    }
    cmdSure = new QPushButton(QStringLiteral("确定(&S)"), this);
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdSure->setGeometry(px(1300), px(1700), px(1300), px(375));
    cmdSure->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(px(2800), px(1700), px(1300), px(375));
    cmdCancel->setAutoDefault(false);
    connect(cmdSure, &QPushButton::clicked, this, [this] { cmdSure_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    setFocusProxy(cmdSure);
    m_slot = modMDI::activeEditorSlot();
}

QWidget* frmEdit_DWKind::editor() const
{
    return EditWindows.find(m_slot);
}

void frmEdit_DWKind::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    cmdSure->setFocus();
    if (!editor() && !event->spontaneous())
        QTimer::singleShot(0, this, [this] {
            ui::MsgBox(QStringLiteral("没有打开的单位工程，无法添加单位工程。"), ui::Buttons::Ok, ui::Icon::Warning,
                       ui::kShortTitle);
            // Closed by the box's answer, not by the user: neither property is set.
            QDialog::done(QDialog::Rejected);
        });
}

void frmEdit_DWKind::cmdSure_Click()
{
    if (QWidget* w = editor()) {
        w->setProperty("GetModiDWState", -1);
        for (QRadioButton* b : optKind)
            if (b->isChecked()) {
                w->setProperty("GetDWName", b->text());
                break;
            }
    }
    accept();
}

void frmEdit_DWKind::cmdCancel_Click()
{
    if (QWidget* w = editor())
        w->setProperty("GetModiDWState", 0);
    reject();
}

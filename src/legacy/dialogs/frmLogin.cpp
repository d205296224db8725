#include "legacy/dialogs/frmLogin.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "legacy/Twips.h"
#include "legacy/dialogs/SmallWindows.h"
#include "platform/ui/MessageBox.h"

using legacy::px;

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("用户登录"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(4155), px(2055 - 420));
    const auto at = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    auto* userLabel = new QLabel(QStringLiteral("用户名称(&U):"), this);
    auto* passwordLabel = new QLabel(QStringLiteral("密码(&P):"), this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    userLabel->setBuddy(Combo1);
    passwordLabel->setBuddy(txtPassword);
    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    at(userLabel, 345, 200, 1080, 270);
    at(Combo1, 1560, 200, 2295, 300);
    at(passwordLabel, 345, 590, 1080, 270);
    at(txtPassword, 1559, 575, 2294, 296);
    at(cmdOK, 1560, 1100, 1140, 390);
    at(cmdCancel, 2760, 1100, 1140, 390);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmLogin::cmdOK_Click()
{
    if (legacy::LoginPasswordMatches(legacy::KeptLoginPassword(), txtPassword->text())) {
        m_succeeded = true;
        // Hidden, not deleted: the caller reads LoginSucceeded and then unloads it.
        accept();
        return;
    }
    ui::MsgBox(QStringLiteral("无效的密码，请重试!"), ui::Buttons::Ok, ui::Icon::None, QStringLiteral("登录"));
    txtPassword->setFocus();
    txtPassword->setCursorPosition(0);
    txtPassword->selectAll();
}

void frmLogin::cmdCancel_Click()
{
    reject();
}

void frmLogin::reject()
{
    // Esc and the close box are the cancel button.
    m_succeeded = false;
    QDialog::reject();
}

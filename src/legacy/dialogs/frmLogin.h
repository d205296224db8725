#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// 用户登录: a user name and a password, checked against the password kept in the settings. The
// dialog hides itself on both buttons; its caller reads LoginSucceeded.
class frmLogin : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool LoginSucceeded READ loginSucceeded)
public:
    explicit frmLogin(QWidget* parent = nullptr);

    bool loginSucceeded() const { return m_succeeded; }

    void cmdOK_Click();
    void cmdCancel_Click();

    void reject() override;

private:
    QComboBox* Combo1;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    bool m_succeeded = false;
};

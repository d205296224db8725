#pragma once
#include <QDialog>
#include <memory>

class QTreeWidget;
class QPushButton;

namespace fees {
class UserFeeChooser;
}

// The user fee-file chooser "用户费用选择": the user fee files of the program folder, or another
// file browsed for. The caller shows it modally and reads GetFormState and GetFYFileName.
class frmSelectUserFY : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetFYFileName READ getFYFileName)
    Q_PROPERTY(QString GetFormState READ getFormState)

public:
    // folder: the user fee folder; empty takes the program folder's.
    explicit frmSelectUserFY(QWidget* parent = nullptr, const QString& folder = {});
    ~frmSelectUserFY() override;

    QString getFYFileName() const;
    QString getFormState() const;

    QTreeWidget* lstFY() const { return m_list; }
    QPushButton* cmdView = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdSure_Click();
    void cmdView_Click();
    void reject() override;

private:
    std::unique_ptr<fees::UserFeeChooser> m_model;
    QTreeWidget* m_list = nullptr;
};

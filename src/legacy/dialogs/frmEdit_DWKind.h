#pragma once
#include <QDialog>
#include <array>

class QRadioButton;
class QPushButton;

// 添加单位工程: the specialty of a unit work, handed to the editor window that was active when
// the dialog opened through its GetModiDWState and GetDWName. Without an editor window it says so
// and closes.
class frmEdit_DWKind : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_DWKind(QWidget* parent = nullptr);

    int slot() const { return m_slot; }
    void cmdSure_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* editor() const;

    std::array<QRadioButton*, 6> optKind{};
    QPushButton* cmdSure;
    QPushButton* cmdCancel;
    int m_slot = 0;
};

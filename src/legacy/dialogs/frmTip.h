#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// 日积月累: a random line of TIPOFDAY.TXT of the program folder, with the per-user switch for
// showing it at start-up. With the switch off the window does not open.
class frmTip : public QDialog {
    Q_OBJECT
public:
    // The tip file is read from the folder given (by default the program folder).
    explicit frmTip(QWidget* parent = nullptr, const QString& folder = QString());

    // False when the switch is off: the window is to be unloaded without showing.
    bool wantsToShow() const { return m_wanted; }

    bool LoadTips(const QString& sFile);
    void DisplayCurrentTip();
    void cmdNextTip_Click();

    int currentTip() const { return m_current; }
    const QStringList& tips() const { return m_tips; }
    QString shownText() const;

    // The random numbers (from 0 up to 1) the picker draws; tests give their own.
    void setRandom(std::function<double()> random) { m_random = std::move(random); }

    void setVisible(bool visible) override;
    int exec() override;

private:
    void pickTip();

    QLabel* lblTipText;
    QCheckBox* chkLoadTipsAtStartup;
    QPushButton* cmdOK;
    QPushButton* cmdNextTip;
    QStringList m_tips;
    int m_current = 0;
    bool m_wanted = true;
    std::function<double()> m_random;
};

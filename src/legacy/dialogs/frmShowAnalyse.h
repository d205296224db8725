#pragma once
#include <QDialog>

class QProgressBar;
class QTimer;

// The wait window "正在进行材机分析,请稍候...": its bar runs round from 1 to 100 while the
// caller works and lets events run. It never closes itself.
class frmShowAnalyse : public QDialog {
    Q_OBJECT
public:
    explicit frmShowAnalyse(QWidget* parent = nullptr);

    QProgressBar* bar() const { return proBar; }
    // One step of the bar, as the timer takes it.
    void tick();

private:
    QProgressBar* proBar;
    QTimer* Timer1;
};

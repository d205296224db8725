#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace ui {

// The shared progress window: a tip, a picture and a progress bar, shown without blocking over
// the main window while long work runs on the one thread. Whenever it changes it lets pending
// events other than the user's input run, so that the screen is painted while the work goes on.
class frmProcess : public QWidget {
    Q_OBJECT
public:
    // The one shared window, made on first use.
    static frmProcess& instance();

    // A non-empty tip is shown centred on the window's label, with the picture of that number
    // (1 information, 2 done, 3 working; 0 or another number: none), and the window is shown.
    // An empty tip closes the window and clears it for its next use. True when done.
    bool SetTip(const QString& tip, int image = 0);
    // A maximum above 0 shows the progress bar, from 0 to that maximum; 0 hides it.
    void SetProcess(int maximum);
    // Moves the progress bar, kept within its range.
    void ProcessValue(int value);

    QString tip() const;
    int image() const { return m_image; }
    bool isProgressShown() const;
    int progressMaximum() const;
    int progressValue() const;

private:
    explicit frmProcess(QWidget* parent);
    void keepEventsRunning(bool always);
    void placeOverParent();

    QLabel* m_picture = nullptr;
    QLabel* m_tip = nullptr;
    QProgressBar* m_bar = nullptr;
    int m_image = 0;
    QPointer<QWidget> m_keyboardOwner;  // the active window when the tip showed
    int m_lastPercent = -1;
    QElapsedTimer m_sinceEvents;
};

}  // namespace ui

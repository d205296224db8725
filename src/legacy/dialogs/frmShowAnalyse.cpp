/*
 * Shows a fixed-size wait window whose bar is moved on by a repeating timer. The constructor
 * starts the timer and each timeout calls tick, so the bar advances by itself only while the
 * caller lets events run; nothing here stops the timer or closes the window.
 */
#include "legacy/dialogs/frmShowAnalyse.h"

#include <QProgressBar>
#include <QTimer>

#include "legacy/Twips.h"
#include "legacy/dialogs/SmallWindows.h"

using legacy::kTwipsPerPixel;

namespace {
// A step every 50 ms: the bar is seen to move without keeping the processor busy.
constexpr int kTickMilliseconds = 50;
}  // namespace

frmShowAnalyse::frmShowAnalyse(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowAnalyse"));
    setWindowTitle(QStringLiteral("正在进行材机分析,请稍候..."));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(5265 / kTwipsPerPixel, (780 + 300) / kTwipsPerPixel);
    proBar = new QProgressBar(this);
    proBar->setObjectName(QStringLiteral("proBar"));
    proBar->setTextVisible(false);
    proBar->setGeometry(240 / kTwipsPerPixel, 240 / kTwipsPerPixel, 4815 / kTwipsPerPixel, 375 / kTwipsPerPixel);
    proBar->setRange(0, 100);
    proBar->setValue(0);
    Timer1 = new QTimer(this);
    Timer1->setInterval(kTickMilliseconds);
    connect(Timer1, &QTimer::timeout, this, [this] { tick(); });
    Timer1->start();
}

void frmShowAnalyse::tick()
{
    proBar->setValue(legacy::NextBarValue(proBar->value(), proBar->maximum()));
    // Painted at once rather than queued, so the step is seen even if the caller returns to its
    // work before the next paint event.
    proBar->repaint();
}

#include "platform/ui/frmProcess.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/ui/MessageBox.h"

namespace ui {
namespace {

QPointer<frmProcess> g_instance;

// The window outlives no application: it goes when the application does, before its windows.
void deleteInstance()
{
    delete g_instance.data();
}

QIcon pictureOf(int image)
{
    QStyle* style = QApplication::style();
    switch (image) {
    case 1: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case 2: return style->standardIcon(QStyle::SP_DialogApplyButton);
    case 3: return style->standardIcon(QStyle::SP_BrowserReload);
    default: return {};
    }
}

// Events run at least this often while the bar moves, and whenever its percentage changes.
constexpr qint64 kEventsEveryMs = 25;

}  // namespace

frmProcess& frmProcess::instance()
{
    if (!g_instance) {
        static bool cleanupAdded = false;
        if (!cleanupAdded) {
            qAddPostRoutine(deleteInstance);
            cleanupAdded = true;
        }
        g_instance = new frmProcess(messageParent());
    } else if (QWidget* owner = messageParent(); owner && g_instance->parentWidget() != owner && g_instance->isHidden()) {
        // Made before the main window was there: from now on it belongs over the main window.
        g_instance->setParent(owner, g_instance->windowFlags());
    }
    return *g_instance;
}

frmProcess::frmProcess(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmProcess"));
    setWindowTitle(kProductTitle);
    setWindowModality(Qt::NonModal);
    // A tip shown over a running command: it takes no keyboard, so that the window at work has it
    // again when the tip goes (user input waits meanwhile, see keepEventsRunning).
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picTip"));
    m_picture->setFixedSize(32, 32);
    m_tip = new QLabel(this);
    m_tip->setObjectName(QStringLiteral("lblTip"));
    m_tip->setAlignment(Qt::AlignCenter);
    m_tip->setWordWrap(true);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("barProcess"));
    m_bar->setRange(0, 0);
    m_bar->hide();

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_tip, 1);
    texts->addWidget(m_bar);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_picture, 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    setFixedWidth(380);
    setMinimumHeight(100);
}

bool frmProcess::SetTip(const QString& tip, int image)
{
    if (tip.isEmpty()) {
        // Where the tip took the keyboard after all (a window manager that activates every new
        // window), the window it stood over gets it back, as it had it before the tip.
        const QPointer<QWidget> owner = isVisible() ? m_keyboardOwner : nullptr;
        m_keyboardOwner = nullptr;
        hide();
        QWidget* modal = QApplication::activeModalWidget();
        if (owner && owner->isVisible() && (!modal || modal == owner))
            owner->activateWindow();
        m_tip->clear();
        m_picture->clear();
        m_image = 0;
        SetProcess(0);
        return true;
    }
    m_tip->setText(tip);
    m_image = image;
    const QIcon icon = pictureOf(image);
    if (icon.isNull())
        m_picture->clear();
    else
        m_picture->setPixmap(icon.pixmap(32, 32));
    if (isHidden()) {
        QWidget* active = QApplication::activeWindow();
        m_keyboardOwner = active != this ? active : nullptr;
        placeOverParent();
        show();
    }
    raise();
    keepEventsRunning(true);
    return true;
}

void frmProcess::SetProcess(int maximum)
{
    m_lastPercent = -1;
    if (maximum > 0) {
        m_bar->setRange(0, maximum);
        m_bar->setValue(0);
        m_bar->show();
    } else {
        m_bar->hide();
        m_bar->setRange(0, 0);
    }
    if (isVisible())
        keepEventsRunning(true);
}

void frmProcess::ProcessValue(int value)
{
    m_bar->setValue(std::clamp(value, m_bar->minimum(), m_bar->maximum()));
    const int maximum = m_bar->maximum();
    // checked: integers only (the bar's value is an int)
    const int percent = maximum > 0 ? static_cast<int>(qint64(m_bar->value()) * 100 / maximum) : 0;
    const bool changed = percent != m_lastPercent;
    m_lastPercent = percent;
    keepEventsRunning(changed);
}

QString frmProcess::tip() const { return m_tip->text(); }
bool frmProcess::isProgressShown() const { return !m_bar->isHidden(); }
int frmProcess::progressMaximum() const { return m_bar->maximum(); }
int frmProcess::progressValue() const { return m_bar->value(); }

void frmProcess::keepEventsRunning(bool always)
{
    if (!always && m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventsEveryMs)
        return;
    m_sinceEvents.start();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmProcess::placeOverParent()
{
    adjustSize();
    QRect area;
    if (QWidget* p = parentWidget())
        area = p->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}

}  // namespace ui

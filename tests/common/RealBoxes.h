#pragma once
// Lets the real message boxes show while it lives and closes each once it is up with the next key
// of its queue (Enter, the box's default button, once the queue is used up), keeping each box's
// text. Road tests use it where a modal box must really run its own event loop.
#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "platform/ui/MessageBox.h"

namespace testsupport {

class RealBoxes {
public:
    explicit RealBoxes(QList<Qt::Key> keys = {}) : m_previous(ui::setMessageResponder(nullptr)), m_keys(std::move(keys))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_closing)
                return;
            m_closing = box;
            texts << box->text();
            const Qt::Key key = m_keys.isEmpty() ? Qt::Key_Return : m_keys.takeFirst();
            const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QKeySequence(key).toString().toLower();
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(box, &down);
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(box, &up);
        });
        m_timer.start();
    }
    ~RealBoxes() { ui::setMessageResponder(m_previous); }
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;

    QStringList texts;

private:
    ui::MessageResponder* m_previous;
    QList<Qt::Key> m_keys;
    QTimer m_timer;
    QPointer<QMessageBox> m_closing;
};

}  // namespace testsupport

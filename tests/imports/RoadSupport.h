#pragma once
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

// What the import windows' road tests share.
namespace qtest {

// Lets the real message boxes show while it lives, and closes each with Enter (its first button)
// once it is up, keeping its text.
class RealBoxes {
public:
    RealBoxes() : m_previous(ui::setMessageResponder(nullptr))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_closing)
                return;
            m_closing = box;
            texts << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        m_timer.start();
    }
    ~RealBoxes() { ui::setMessageResponder(m_previous); }
    QStringList texts;

private:
    ui::MessageResponder* m_previous;
    QTimer m_timer;
    QPointer<QMessageBox> m_closing;
};

}  // namespace qtest

#pragma once
// The norm wizards' windows offscreen on the copies of WizardFixture: one made with the norm
// library window's inputs for 济南, shown and active, the keyboard's focus, keys and clicks with
// the events they cause run, real message boxes for the road tests, and the row counts that tell
// nothing was written.
#include "WizardFixture.h"

#include "libraries/norm/frmManagerDE.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace wizardtest {

inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Real message boxes while one lives: the recording responder is put aside.
struct RealBoxes {
    ui::MessageResponder* previous = ui::setMessageResponder(nullptr);
    ~RealBoxes() { ui::setMessageResponder(previous); }
};

template <class Window>
class WizardWindowFixture : public WizardFixture {
protected:
    void TearDown() override
    {
        w.reset();
        frmManagerDE::setWindowSeam({});
    }
    // The wizard with the inputs the norm library window sets; `system` names its SystemCode input.
    void makeWindow(const char* system, const QString& kind)
    {
        w = std::make_unique<Window>();
        w->setProperty("GetConnection", QVariant::fromValue<void*>(&mainConn));
        w->setProperty("GetDEConnection", QVariant::fromValue<void*>(&normConn));
        w->setProperty("GetCoreCode", QStringLiteral("JN"));
        w->setProperty("GetDJCode", QStringLiteral("SD"));
        w->setProperty(system, QStringLiteral("HJ"));
        w->setProperty("GetFormKind", kind);
    }
    void show()
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        settle();
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
    void key(Qt::Key k)
    {
        QTest::keyClick(focus(), k);
        settle();
    }
    // A click on a widget's left end (an option's button and caption lie there).
    void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(std::min(10, widget->width() / 2), widget->height() / 2));
        settle();
    }
    QStringList counts(std::initializer_list<const char*> tables = {"D_DM", "D_DS", "D_DMDJSD", "D_DMDJZ"})
    {
        QStringList c;
        for (const char* t : tables)
            c << QString::number(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))));
        return c;
    }

    std::unique_ptr<Window> w;
};

}  // namespace wizardtest

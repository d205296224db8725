// Modal windows shown through the window catalog, nested as the Jinan export nests them (the
// project manager, 济南接口文件, its 与招标清单比对, and 填报信息 handed over from that window while
// it is up, owned by the export window): each window stands over the one it came from, the window
// beneath takes the activation back when one closes, and every loop ends however its window is
// closed: the title bar's close (a close event), Escape, a button, a window that hides itself.
#include "AppTestSupport.h"

#include "app/WindowCatalog.h"
#include "common/ModalRoad.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A window of the chain: its button opens the next window named, owned by `ownerOfNext` (itself
// unless set), and records what came back.
class ChainWindow : public QDialog {
public:
    ChainWindow(QStringList* log, QString name) : m_log(log), m_name(std::move(name))
    {
        setObjectName(m_name);
        setWindowTitle(m_name);
        button = new QPushButton(QStringLiteral("下一步"), this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this] {
            if (next.isEmpty())
                return;
            const int answer = app::WindowCatalog::ShowModal(next, ownerOfNext ? ownerOfNext.data() : this, {});
            *m_log << QStringLiteral("%1 returned %2").arg(next).arg(answer);
        });
        resize(300, 200);
    }

    QString next;
    QPointer<QWidget> ownerOfNext;
    QPushButton* button = nullptr;

private:
    QStringList* m_log;
    QString m_name;
};

// The project manager's way: its close hides it and keeps it.
class HidingWindow : public ChainWindow {
public:
    using ChainWindow::ChainWindow;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        hide();
        event->ignore();
    }
};

class ModalChainRoadTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        app::WindowCatalog::clear();
    }
    void TearDown() override
    {
        app::WindowCatalog::clear();
        AppTest::TearDown();
    }

    QStringList log;
};

// Each step of the road: what to do with the modal window on top, named by its object name.
struct Step {
    QString window;
    std::function<void(QWidget*)> act;
};

TEST_F(ModalChainRoadTest, EveryLoopEndsHoweverItsWindowIsClosed)
{
    QPointer<QWidget> exportWindow;
    // Names, not pointers: each window is gone by the time the road is over.
    QString infoParent;
    QString activeAfterInfo;
    app::WindowCatalog::registerWindow(QStringLiteral("frmNewTree"), [this] {
        auto* w = new HidingWindow(&log, QStringLiteral("frmNewTree"));
        w->next = QStringLiteral("frmPBQD_JN");
        return w;
    });
    app::WindowCatalog::registerWindow(QStringLiteral("frmPBQD_JN"), [&] {
        auto* w = new ChainWindow(&log, QStringLiteral("frmPBQD_JN"));
        w->next = QStringLiteral("frmPBQD_JNHD");
        exportWindow = w;
        return w;
    });
    app::WindowCatalog::registerWindow(QStringLiteral("frmPBQD_JNHD"), [&] {
        auto* w = new ChainWindow(&log, QStringLiteral("frmPBQD_JNHD"));
        // 比对 hands over to the export window's 填报信息: owned by the export window.
        w->next = QStringLiteral("frmPBQD_JNinfo");
        w->ownerOfNext = exportWindow;
        return w;
    });
    app::WindowCatalog::registerWindow(QStringLiteral("frmPBQD_JNinfo"), [&] {
        auto* w = new ChainWindow(&log, QStringLiteral("frmPBQD_JNinfo"));
        auto* save = new QPushButton(QStringLiteral("保存退出"), w);
        save->setObjectName(QStringLiteral("cmdSure"));
        QObject::connect(save, &QPushButton::clicked, w, &QDialog::accept);
        return w;
    });

    const auto click = [](QWidget* w) { QTest::mouseClick(static_cast<ChainWindow*>(w)->button, Qt::LeftButton); };
    QList<Step> steps = {
        {QStringLiteral("frmNewTree"), click},
        {QStringLiteral("frmPBQD_JN"), click},
        {QStringLiteral("frmPBQD_JNHD"), click},
        {QStringLiteral("frmPBQD_JNinfo"),
         [&](QWidget* w) {
             infoParent = w->parentWidget() ? w->parentWidget()->objectName() : QStringLiteral("none");
             QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdSure")), Qt::LeftButton);
         }},
        // Back on 比对: the title bar's close.
        {QStringLiteral("frmPBQD_JNHD"),
         [&](QWidget* w) {
             // The activation comes back from the event queue, on a slow machine after this
             // step's own tick.
             QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 5000);
             activeAfterInfo = QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                            : QStringLiteral("none");
             w->close();
         }},
        {QStringLiteral("frmPBQD_JN"), [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {QStringLiteral("frmNewTree"),
         [](QWidget* w) {
             QCloseEvent close;
             QApplication::sendEvent(w, &close);
         }},
    };
    QStringList seen;
    testroad::whileModal(
        [&] { log << QStringLiteral("frmNewTree returned %1").arg(app::WindowCatalog::ShowModal(QStringLiteral("frmNewTree"), nullptr, {})); },
        [&](QWidget* modal) {
            // A step is taken once its window is the one on top, and only once.
            if (steps.isEmpty() || modal->objectName() != steps.first().window) {
                if (steps.isEmpty() || !seen.contains(modal->objectName() + QStringLiteral(" stray")))
                    seen << modal->objectName() + QStringLiteral(" stray");
                return;
            }
            const Step step = steps.takeFirst();
            seen << step.window;
            // Taken apart from the timer's tick, as a user's click comes: a window the step
            // opens runs its own loop while the ticks go on.
            QTimer::singleShot(0, modal, [modal, act = step.act] { act(modal); });
        });

    EXPECT_TRUE(steps.isEmpty()) << "steps left: " << steps.size() << "; seen " << seen.join(u',').toStdString();
    EXPECT_EQ(log, (QStringList{QStringLiteral("frmPBQD_JNinfo returned 1"), QStringLiteral("frmPBQD_JNHD returned 0"),
                                QStringLiteral("frmPBQD_JN returned 0"), QStringLiteral("frmNewTree returned 0")}));
    // 填报信息 stood over 比对, the window on top when it opened, and closing it gave the
    // activation back to 比对.
    EXPECT_EQ(infoParent, QStringLiteral("frmPBQD_JNHD"));
    EXPECT_EQ(activeAfterInfo, QStringLiteral("frmPBQD_JNHD"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace

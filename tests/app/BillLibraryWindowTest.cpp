// 清单库维护 (miDBill) with the program's own registration: the manager opens modally on the
// program folder's library, and a library that is missing is the main window's warning with no
// window and nothing written.
#include "AppTestSupport.h"

#include "app/BillLibraryWindow.h"
#include "app/MDIfrmMain.h"
#include "app/WindowCatalog.h"
#include "libraries/bill/frmManagerBill.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace {

using Result = MDIfrmMain::CommandResult;

class BillLibraryWindowTest : public AppTest {
protected:
    // Runs the command while a timer closes the manager when it shows; the outline rows it had.
    int runAndClose(MDIfrmMain& w, bool* shown)
    {
        int rows = 0;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* manager = qobject_cast<frmManagerBill*>(QApplication::activeModalWidget());
            if (!manager || !manager->isVisible())
                return;
            *shown = true;
            rows = manager->outline().rows();
            manager->close();
        });
        timer.start();
        EXPECT_EQ(w.RunCommand(QStringLiteral("miDBill")), Result::Done);
        timer.stop();
        return rows;
    }
};

TEST_F(BillLibraryWindowTest, TheCommandOpensTheManagerModallyOnTheProgramFoldersLibrary)
{
    prepareProgram();
    app::registerBillLibraryManager();
    MDIfrmMain w;
    w.RefreshCommandStates();
    EXPECT_TRUE(w.ABMain().isEnabled(QStringLiteral("miDBill")));
    ui::RecordingResponder boxes;
    bool shown = false;
    EXPECT_GT(runAndClose(w, &shown), 1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(app::WindowCatalog::loaded(QStringLiteral("frmManagerBill")), nullptr);
}

TEST_F(BillLibraryWindowTest, AMissingLibraryIsTheMainWindowsWarningAndNoWindow)
{
    prepareProgram();
    const QString sysData = home() + QStringLiteral("/SysData");
    ASSERT_TRUE(QFile::remove(sysData + QStringLiteral("/BillMain.mdb")));
    const QStringList before = QDir(sysData).entryList(QDir::Files);
    app::registerBillLibraryManager();
    MDIfrmMain w;
    ui::RecordingResponder boxes;
    bool shown = false;
    runAndClose(w, &shown);
    EXPECT_FALSE(shown);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests().first().caption, QStringLiteral("墨凡套价营改增版"));
    EXPECT_EQ(QDir(sysData).entryList(QDir::Files), before);
}

// A stand-in for the bill guide beside the sheet: it counts its refills.
class GuideStandIn : public QWidget {
    Q_OBJECT
public:
    int refills = 0;
public slots:
    void FillBilltoVsf() { ++refills; }
};

// The bill guide shown beside a sheet reads the library again once the manager closes, so that the
// items added there are found.
TEST_F(BillLibraryWindowTest, TheBillGuideReadsTheLibraryAgainWhenTheManagerCloses)
{
    prepareProgram();
    app::registerBillLibraryManager();
    app::WindowCatalog::registerWindow(QStringLiteral("frmBillGuide"), [] { return new GuideStandIn; });
    auto* guide = qobject_cast<GuideStandIn*>(app::WindowCatalog::load(QStringLiteral("frmBillGuide")));
    ASSERT_NE(guide, nullptr);
    MDIfrmMain w;
    ui::RecordingResponder boxes;
    bool shown = false;
    runAndClose(w, &shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(guide->refills, 1);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    app::WindowCatalog::unload(QStringLiteral("frmBillGuide"));
}

}  // namespace

#include "BillLibraryWindowTest.moc"

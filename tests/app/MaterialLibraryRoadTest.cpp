// 材料库维护 from the main window's 数据维护 menu with real keys, on the shipped reference set: the
// material library opens modally on the first norm system's base region, over the norm library
// window loaded unseen, and Esc closes both; the norm library's 材机库 tool opens it on that
// window's region.
#include "AppTestSupport.h"
#include "app/MDIfrmMain.h"
#include "app/MaterialLibraryWindows.h"
#include "app/NormLibraryWindows.h"
#include "app/WindowCatalog.h"
#include "libraries/materials/frmManagerCJ.h"
#include "libraries/materials/frmManagerCJ_JX.h"
#include "libraries/materials/frmManagerCJ_XHL.h"
#include "libraries/norm/frmManagerDE.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Registers both library windows in the catalog, because the material library comes up over the
// norm library and each is looked up by name. The catalog and the window seams are static, so
// TearDown has to empty them for the next test.
class MaterialLibraryRoadTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        prepareProgram();
        app::WindowCatalog::clear();
        app::registerNormLibraryWindows();
        app::registerMaterialLibraryWindows();
    }
    void TearDown() override
    {
        // Windows still loaded are unloaded first, while the catalog knows them; then the
        // registrations are dropped.
        app::WindowCatalog::unloadAll();
        app::WindowCatalog::clear();
        frmManagerCJ::setWindowSeam({});
        frmManagerDE::setWindowSeam({});
        AppTest::TearDown();
    }
};

// What the material library showed when it came up, read by the timer inside its modal loop.
struct Seen {
    // Stays false when the timer found no material library on top, which separates "never opened"
    // from wrong contents.
    bool shown = false;
    QString caption;
    QString region;
    int rows = 0;
    // True only if the norm library was loaded and not visible at that moment; a library that was
    // not loaded leaves it false.
    bool normLibraryHidden = false;
};

// Reads the modal material library, then closes it with Esc.
void readAndEscape(Seen& seen)
{
    // The cast gives null both when nothing is modal and when another window is on top. Nothing is
    // recorded or closed then, and the caller's safety timer ends the loop.
    auto* cj = qobject_cast<frmManagerCJ*>(QApplication::activeModalWidget());
    if (!cj)
        return;
    seen.shown = true;
    seen.caption = cj->windowTitle();
    seen.region = cj->property("GetScoreCode").toString();
    seen.rows = cj->mainGrid().rows();
    if (QWidget* normLibrary = app::WindowCatalog::loaded(QStringLiteral("frmManagerDE")))
        seen.normLibraryHidden = !normLibrary->isVisible();
    // Everything is read before this point, since Escape closes the window and the catalog then no
    // longer holds it.
    cj->mainView()->setFocus();
    QTest::keyClick(cj, Qt::Key_Escape);
}

TEST_F(MaterialLibraryRoadTest, RoadTheDataMenuOpensTheMaterialLibraryAndEscClosesIt)
{
    // Stands in for message boxes during the whole test; the last check expects that none was
    // asked for.
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    // Command states are brought up to date first, as a disabled menu entry could not be chosen
    // with the keys below.
    w.RefreshCommandStates();
    ASSERT_TRUE(w.ABMain().isEnabled(QStringLiteral("miDCl")));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    safety.start(10000);  // never waits for a person, whatever fails

    // 数据维护 opened with Alt+D, then Down to 材料库维护 and Enter.
    QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // Presses Down until the wanted entry is active, at most 12 times, so a missing entry ends in
    // the assertions below and not in an endless loop.
    for (int i = 0; i < 12 && !(menu->activeAction() && menu->activeAction()->objectName() == QLatin1String("miDCl")); ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_NE(menu->activeAction(), nullptr);
    ASSERT_EQ(menu->activeAction()->objectName(), QStringLiteral("miDCl"));
    Seen seen;
    // Queued before Return, because the modal loop holds control until its window closes. The
    // timer fires inside that loop, reads the window and ends it.
    QTimer::singleShot(0, [&] { readAndEscape(seen); });
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, QStringLiteral("材机库管理 - [山东省建筑工程消耗量定额(2016)] - [省价（定额15(76)）]"));
    EXPECT_EQ(seen.region, QStringLiteral("Z8"));
    // A lower bound keeps the check independent of the exact size of the shipped set while still
    // catching an empty grid.
    EXPECT_GT(seen.rows, 100);
    EXPECT_TRUE(seen.normLibraryHidden);
    // Both are gone again.
    EXPECT_EQ(app::WindowCatalog::loaded(QStringLiteral("frmManagerCJ")), nullptr);
    EXPECT_EQ(app::WindowCatalog::loaded(QStringLiteral("frmManagerDE")), nullptr);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

TEST_F(MaterialLibraryRoadTest, RoadTheNormLibrarysToolOpensItOnThatWindowsRegion)
{
    ui::RecordingResponder boxes;
    auto* library = qobject_cast<frmManagerDE*>(app::WindowCatalog::load(QStringLiteral("frmManagerDE")));
    ASSERT_NE(library, nullptr);
    // Set before the tool is used: the material library must take over JN from this window, where
    // the menu road above arrives at Z8.
    library->setProperty("GetCoreCode", QStringLiteral("JN"));
    library->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(library));
    ASSERT_TRUE(library->barDE().isEnabled(QStringLiteral("CJ_CJ")));
    ASSERT_TRUE(library->barDE().isEnabled(QStringLiteral("CJ_BrowZC")));
    auto* bar = qobject_cast<QToolBar*>(library->barDE().bandWidget(QStringLiteral("mnuManagerDE")));
    ASSERT_NE(bar, nullptr);
    // The tool is clicked through its real button, so the test also covers the link from the
    // toolbar to the command.
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(library->barDE().action(QStringLiteral("CJ_CJ"))));
    ASSERT_NE(button, nullptr);
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    // Closes whatever is modal after ten seconds, so a failed read cannot leave the test hanging
    // in the modal loop.
    safety.start(10000);
    Seen seen;
    QTimer::singleShot(0, [&] { readAndEscape(seen); });
    // The split button's own part, not its arrow.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    QApplication::processEvents();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.region, QStringLiteral("JN"));
    EXPECT_EQ(seen.caption, QStringLiteral("材机库管理 - [山东省建筑工程消耗量定额(2016)] - [济南市]"));
    EXPECT_TRUE(library->isVisible());  // the norm library stays open under it
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    library->close();
}

// The data menu's consumption-norm libraries, each chosen with Alt+D, Down and Enter, come up
// modally on the shipped library and close with Esc.
TEST_F(MaterialLibraryRoadTest, RoadTheDataMenuOpensTheConsumptionNormLibraries)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    w.RefreshCommandStates();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTimer safety;
    // One timer serves all three cases: it is restarted for each and stopped once that case's
    // window has closed.
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    struct Case {
        // Object name of the menu action, used both to check that it is enabled and to find it in
        // the open menu.
        const char* command;
        const char* caption;
    };
    for (const Case& c : {Case{"miDCj", "消耗量定额材料库维护"}, Case{"miDJx", "消耗量定额机械台班库"},
                          Case{"miDPb", "消耗量定额配比数据库"}}) {
        ASSERT_TRUE(w.ABMain().isEnabled(QString::fromLatin1(c.command))) << c.command;
        safety.start(10000);
        // The previous case's modal window had the activation, so the main window must have it
        // back before Alt+D is sent.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < 12 && !(menu->activeAction() && menu->activeAction()->objectName() == QLatin1String(c.command)); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_NE(menu->activeAction(), nullptr);
        ASSERT_EQ(menu->activeAction()->objectName(), QString::fromLatin1(c.command));
        // Declared inside the loop, so each case starts empty. If no browser comes up, the caption
        // stays empty and the row count 0, and both checks fail.
        QString caption;
        int rows = 0;
        QTimer::singleShot(0, [&] {
            // All three libraries are reached through the one type ConsumptionBrowser; the window
            // title tells them apart.
            auto* browser = qobject_cast<ConsumptionBrowser*>(QApplication::activeModalWidget());
            if (!browser)
                return;
            caption = browser->windowTitle();
            rows = browser->list().rows();
            QTest::keyClick(browser, Qt::Key_Escape);
        });
        QTest::keyClick(menu, Qt::Key_Return);
        QApplication::processEvents();
        safety.stop();
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.command;
        EXPECT_GT(rows, 10) << c.command;
    }
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

// The norm library's 帮助 shows the consumption-norm library's explanation in its band.
TEST_F(MaterialLibraryRoadTest, TheNormLibrarysHelpShowsTheExplanationBand)
{
    ui::RecordingResponder boxes;
    auto* library = qobject_cast<frmManagerDE*>(app::WindowCatalog::load(QStringLiteral("frmManagerDE")));
    ASSERT_NE(library, nullptr);
    library->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(library));
    ASSERT_TRUE(library->barDE().isEnabled(QStringLiteral("DJ_Help")));
    // Triggered directly with no timer queued, as the explanation appears in a band of this window
    // and not in a modal one.
    library->barDE().action(QStringLiteral("DJ_Help"))->trigger();
    EXPECT_TRUE(library->barDE().isBandVisible(QStringLiteral("Band_SM")));
    QWidget* notes = library->barDE().toolWidget(QStringLiteral("ShowSM"));
    ASSERT_NE(notes, nullptr);
    // The object name identifies which widget the band hosts; a visible band alone would not show
    // that.
    EXPECT_EQ(notes->objectName(), QStringLiteral("frmManagerCJ_XHLSM"));
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    library->close();
}

}  // namespace

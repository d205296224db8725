// 定额库维护 from the main window's 数据维护 menu with real keys, on the shipped reference set:
// without a unit work the manager opens on the first norm system and "Z8"; with an active unit
// work on its norm system and region. 数据 shows the first norm's information; Esc closes.
#include "AppTestSupport.h"
#include "app/MDIfrmMain.h"
#include "app/MainCommandTable.h"
#include "app/NormLibraryWindows.h"
#include "app/WindowCatalog.h"
#include "libraries/norm/frmManagerDE.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolBar>

namespace {

class NormLibraryRoadTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        prepareProgram();
        app::WindowCatalog::clear();
        app::registerNormLibraryWindows();
    }
    void TearDown() override
    {
        app::WindowCatalog::unloadAll();
        app::WindowCatalog::clear();
        AppTest::TearDown();
    }

    // 数据维护 opened with Alt+D, then Down to 定额库维护 and Enter.
    static void chooseNormLibrary(MDIfrmMain& w)
    {
        QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < 8 && !(menu->activeAction() && menu->activeAction()->objectName() == QLatin1String("miDDe")); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_NE(menu->activeAction(), nullptr);
        ASSERT_EQ(menu->activeAction()->objectName(), QStringLiteral("miDDe"));
        QTest::keyClick(menu, Qt::Key_Return);
    }
};

TEST_F(NormLibraryRoadTest, RoadTheDataMenuOpensTheNormLibraryOnTheDefaultsAndEscClosesIt)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    w.RefreshCommandStates();
    EXPECT_TRUE(w.ABMain().isEnabled(QStringLiteral("miDDe")));
    // The find dialog is there for the library windows and the editor's norm browser.
    EXPECT_TRUE(app::WindowCatalog::has(QStringLiteral("frmManagerDE_Find")));
    // The material library's command waits for its window.
    EXPECT_FALSE(w.ABMain().isEnabled(QStringLiteral("miDCl")));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    chooseNormLibrary(w);

    auto* library = qobject_cast<frmManagerDE*>(app::WindowCatalog::loaded(QStringLiteral("frmManagerDE")));
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(library));
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_TRUE(library->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(library->windowTitle(), QStringLiteral("定额库管理 - [山东省建筑工程消耗量定额(2016)] - [省价（定额15(76)）]"));
    EXPECT_EQ(library->statusText(QStringLiteral("Status_CoreName")), QStringLiteral("省价（定额15(76)）"));
    EXPECT_TRUE(library->helpLoaded());  // the shipped HJ_GC.GZ
    ASSERT_GT(library->normList().rows(), 1);

    // 数据 clicked: the first norm's lines and its information.
    auto* bar = qobject_cast<QToolBar*>(library->barDE().bandWidget(QStringLiteral("mnuManagerDE")));
    ASSERT_NE(bar, nullptr);
    QWidget* data = bar->widgetForAction(library->barDE().action(QStringLiteral("DE_DS")));
    ASSERT_NE(data, nullptr);
    QTest::mouseClick(data, Qt::LeftButton);
    EXPECT_TRUE(library->lowerPanelShown());
    EXPECT_EQ(library->normList().row(), 1);
    EXPECT_GT(library->infoGrid().rows(), 0);

    library->activateWindow();
    library->setFocus();
    QPointer<frmManagerDE> closed(library);
    QTest::keyClick(library, Qt::Key_Escape);
    EXPECT_FALSE(library->isVisible());
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    // Closed is unloaded: the next 定额库维护 loads the window again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(app::WindowCatalog::loaded(QStringLiteral("frmManagerDE")), nullptr);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    chooseNormLibrary(w);
    ASSERT_NE(app::WindowCatalog::loaded(QStringLiteral("frmManagerDE")), nullptr);
}

TEST_F(NormLibraryRoadTest, TheManagerOpensOnTheActiveUnitWorksSystemAndRegion)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    modMDI::setEditorFactory([](int) {
        auto* e = new QWidget;
        e->setObjectName(QStringLiteral("frmEdit"));
        e->setAttribute(Qt::WA_DeleteOnClose);
        return e;
    });
    modMDI::ClearCurPrjInfo();
    CurPrjInfo.UnitName = QStringLiteral("办公楼");
    CurPrjInfo.FileFolder = temp();
    CurPrjInfo.FileExt = QStringLiteral(".ZQWJ");
    CurPrjInfo.InfoExt = QStringLiteral(".MVQ");
    CurPrjInfo.PricingMode = kBillPricing;
    CurPrjInfo.RegionCode = QStringLiteral("JN");
    CurPrjInfo.InfoCode[27] = 1;
    modMDI::OpenEditWindow();
    ASSERT_NE(w.mdiArea()->currentSubWindow(), nullptr);
    w.mdiArea()->currentSubWindow()->showMaximized();
    w.RefreshCommandStates();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    chooseNormLibrary(w);

    auto* library = qobject_cast<frmManagerDE*>(app::WindowCatalog::loaded(QStringLiteral("frmManagerDE")));
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(library->coreCode(), QStringLiteral("JN"));
    EXPECT_EQ(library->windowTitle(), QStringLiteral("定额库管理 - [山东省建筑工程消耗量定额(2016)] - [济南市]"));
    library->close();
    w.mdiArea()->closeAllSubWindows();
    modMDI::setEditorFactory({});
}

}  // namespace

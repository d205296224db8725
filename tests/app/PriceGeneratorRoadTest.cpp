// The norm library window on the shipped reference set hands 生成 over to the registered price
// generator, which opens modally on the window's system and region with its own connection to the
// program folder's database; the first chapter's norm prices are regenerated with real keys and
// clicks, the prompt answered 全部, and the list afterwards shows the prices as stored.
#include "AppTestSupport.h"
#include "app/NormLibraryWindows.h"
#include "app/WindowCatalog.h"
#include "common/ModalRoad.h"
#include "libraries/norm/frmManagerDE.h"
#include "libraries/norm/frmManagerDE_Call.h"
#include "libraries/norm/frmManagerDE_ProduceCorePrice.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class PriceGeneratorRoadTest : public AppTest {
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
        frmManagerDE::setWindowSeam({});
        AppTest::TearDown();
    }
};

using testroad::activate;

TEST_F(PriceGeneratorRoadTest, RoadTheLibrarysToolRegeneratesTheFirstChapterForItsRegion)
{
    ui::RecordingResponder boxes;
    // 1-1-1's stored price in 省价 (Z8) made wrong, so that the generator has one to change.
    {
        db::Connection norm;
        norm.open(QDir(home()).filePath(QStringLiteral("SysData/HJ.mdb")));
        norm.execute(QStringLiteral("UPDATE D_DMDJZ SET CorePrice=1 WHERE CoreCode='Z8' AND DMID=(SELECT ID FROM D_DM WHERE DECode='1-1-1')"));
    }
    auto* library = qobject_cast<frmManagerDE*>(app::WindowCatalog::load(QStringLiteral("frmManagerDE")));
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->barDE().isEnabled(QStringLiteral("DJ_Produce")));
    library->show();
    activate(library);
    grid::GridModel& list = library->normList();
    ASSERT_EQ(list.text(1, 1), QStringLiteral("1-1-1"));
    EXPECT_EQ(list.text(1, 4), QStringLiteral("1"));

    QString region, caption;
    QStringList prompts;
    bool started = false;
    QString lastPrompt;
    testroad::whileModal([&] { library->barDE().action(QStringLiteral("DJ_Produce"))->trigger(); },
                         [&](QWidget* modal) {
                             if (auto* p = qobject_cast<frmManagerDE_Call*>(modal)) {
                                 if (p->lblSourcePrice()->text() == lastPrompt)
                                     return;
                                 lastPrompt = p->lblSourcePrice()->text();
                                 prompts << lastPrompt;
                                 activate(p);
                                 QTest::keyClick(p, Qt::Key_A, Qt::AltModifier);  // 全部
                                 return;
                             }
                             auto* g = qobject_cast<frmManagerDE_ProduceCorePrice*>(modal);
                             if (!g)
                                 return;
                             if (!started) {
                                 started = true;
                                 caption = g->windowTitle();
                                 const auto ticked = normlib::TickedRegions(g->regionList());
                                 region = ticked.empty() ? QString() : ticked.front().coreCode;
                                 activate(g);
                                 // The first chapter ticked with the space bar, 生成定额价目表 clicked.
                                 g->vsgDMSY()->setFocus();
                                 g->chapterList().setCurrentCell(0, 1);
                                 QTest::keyClick(g->vsgDMSY(), Qt::Key_Space);
                                 QTest::mouseClick(g->chkProducDJ(), Qt::LeftButton, {},
                                                   QPoint(8, g->chkProducDJ()->height() / 2));
                                 // 生成 clicks a moment later; the run's prompts come to this
                                 // handler from the timer, which cannot fire while it runs.
                                 QTest::keyClick(g, Qt::Key_P, Qt::AltModifier);
                                 return;
                             }
                             if (!g->running() && g->cmdCancel()->text() == QStringLiteral("完成")) {
                                 activate(g);
                                 QTest::keyClick(g, Qt::Key_Escape);
                             }
                         });
    EXPECT_EQ(caption, QStringLiteral("价目表生成"));
    EXPECT_EQ(region, QStringLiteral("Z8"));
    ASSERT_FALSE(prompts.isEmpty());
    EXPECT_TRUE(prompts.front().startsWith(QStringLiteral("定额 1-1-1 的原价为：1"))) << prompts.front().toStdString();
    EXPECT_EQ(app::WindowCatalog::loaded(QStringLiteral("frmManagerDE_ProduceCorePrice")), nullptr);
    // The list shows what the generator stored.
    EXPECT_NE(list.text(1, 4), QStringLiteral("1"));
    EXPECT_GT(list.text(1, 4).toDouble(), 1.0);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    library->close();
}

}  // namespace

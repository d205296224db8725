// The norm library window on the shipped reference set hands its tools 定额维护 and 添加定额 over to
// the registered supplementary-norm wizard, which opens modally on its inputs (page 0, or page 1
// on the current norm's chapter) and is closed here by its own keys; 换算维护, 添加一般换算 and
// 添加配比换算 likewise to the conversion-item wizard and the mix choice.
#include "AppTestSupport.h"
#include "app/NormLibraryWindows.h"
#include "app/NormWizardWindows.h"
#include "app/WindowCatalog.h"
#include "libraries/norm/frmManagerDE.h"
#include "libraries/norm/wizards/frmManagerDE_DEWizard.h"
#include "libraries/norm/wizards/frmManagerDE_HSWizard.h"
#include "libraries/norm/wizards/frmManagerDE_MixHS.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

// Each test loads the library window from the catalogue, triggers a tool's action and inspects the
// modal window that comes up. Since the trigger does not return while that window is open, a
// zero-delay timer is queued first; it fires in the modal event loop, copies the window's state
// into a local record and sends Escape. The checks on that record run after the trigger has
// returned. Set-up and tear-down both empty the window catalogue, so registrations do not pass
// from one test to the next.
class NormWizardRoadTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        prepareProgram();
        app::WindowCatalog::clear();
        app::registerNormLibraryWindows();
        app::registerNormWizards();
    }
    void TearDown() override
    {
        app::WindowCatalog::unloadAll();
        app::WindowCatalog::clear();
        // The seam is set on the class, not on one window, so it would otherwise stay in place for
        // the next test.
        frmManagerDE::setWindowSeam({});
        AppTest::TearDown();
    }
};

TEST_F(NormWizardRoadTest, RoadTheLibrarysToolsOpenTheRegisteredWizardOnTheirInputs)
{
    ui::RecordingResponder boxes;
    auto* library = qobject_cast<frmManagerDE*>(app::WindowCatalog::load(QStringLiteral("frmManagerDE")));
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->barDE().isEnabled(QStringLiteral("Wizard_DE")));
    ASSERT_TRUE(library->barDE().isEnabled(QStringLiteral("DE_AddDE")));
    library->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(library));

    // The page starts at -1 because 0 is an expected answer: a timer that never reached the wizard
    // cannot pass for page 0.
    struct Seen {
        int page = -1;
        QString display;
        QString region;
    } seen;
    // Must be called before the trigger it serves. The key is captured by value because the timer
    // runs after this call has returned, and seen by reference so that the values read outlast the
    // wizard.
    const auto closeWith = [&](Qt::Key key) {
        QTimer::singleShot(0, [&seen, key] {
            auto* wizard = qobject_cast<frmManagerDE_DEWizard*>(QApplication::activeModalWidget());
            ASSERT_NE(wizard, nullptr);
            seen.page = wizard->wizard()->page();
            seen.display = wizard->wizard()->numberDisplay();
            seen.region = wizard->wizard()->region().coreCode;
            QTest::keyClick(wizard, key);
        });
    };
    closeWith(Qt::Key_Escape);
    library->barDE().action(QStringLiteral("Wizard_DE"))->trigger();
    EXPECT_EQ(seen.page, 0);
    EXPECT_EQ(seen.region, QStringLiteral("Z8"));
    EXPECT_EQ(app::WindowCatalog::loaded(QStringLiteral("frmManagerDE_DEWizard")), nullptr);

    grid::GridModel& list = library->normList();
    // A norm that is not found leaves row equal to rows(), which the assertion below catches
    // before the row is made current.
    int row = 1;
    while (row < list.rows() && list.text(row, 1) != QLatin1String("1-2-3"))
        ++row;
    ASSERT_LT(row, list.rows());
    list.setCurrentCell(row, 1);
    library->mshgDM_EnterCell();
    const int norms = list.rows();
    closeWith(Qt::Key_Escape);
    library->barDE().action(QStringLiteral("DE_AddDE"))->trigger();
    EXPECT_EQ(seen.page, 1);
    // The current row is 1-2-3 and the wizard shows 1-2-15: the leading 1-2 is kept, while the
    // last part is not the current norm's own 3.
    EXPECT_EQ(seen.display, QStringLiteral("1-2-15"));
    EXPECT_EQ(list.rows(), norms);  // nothing was added
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    library->close();
}

TEST_F(NormWizardRoadTest, RoadTheConversionToolsOpenTheRegisteredWizardAndMixChoiceOnTheCurrentNorm)
{
    ui::RecordingResponder boxes;
    auto* library = qobject_cast<frmManagerDE*>(app::WindowCatalog::load(QStringLiteral("frmManagerDE")));
    ASSERT_NE(library, nullptr);
    for (const char* tool : {"Wizard_HS", "DE_AddHS", "DE_AddPBHS"})
        ASSERT_TRUE(library->barDE().isEnabled(QString::fromLatin1(tool))) << tool;
    library->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(library));
    grid::GridModel& list = library->normList();
    int row = 1;
    while (row < list.rows() && list.text(row, 1) != QLatin1String("4-1-1"))
        ++row;
    ASSERT_LT(row, list.rows());
    list.setCurrentCell(row, 1);
    library->mshgDM_EnterCell();

    // Two timers fill this one record, the first page and code, the second mixNorm. The starting
    // values differ from the expected ones, so a window that never came up fails its own checks.
    struct Seen {
        int page = -1;
        QString code;
        qlonglong mixNorm = 0;
    } seen;
    QTimer::singleShot(0, [&seen] {
        auto* wizard = qobject_cast<frmManagerDE_HSWizard*>(QApplication::activeModalWidget());
        ASSERT_NE(wizard, nullptr);
        seen.page = wizard->wizard()->page();
        seen.code = wizard->wizard()->chosenCode();
        QTest::keyClick(wizard, Qt::Key_Escape);
    });
    library->barDE().action(QStringLiteral("DE_AddHS"))->trigger();
    EXPECT_EQ(seen.page, 1);
    EXPECT_EQ(seen.code, QStringLiteral("4-1-1"));
    // The closed wizard has to be out of the catalogue before the next tool opens its window.
    EXPECT_EQ(app::WindowCatalog::loaded(QStringLiteral("frmManagerDE_HSWizard")), nullptr);

    QTimer::singleShot(0, [&seen] {
        auto* mixes = qobject_cast<frmManagerDE_MixHS*>(QApplication::activeModalWidget());
        ASSERT_NE(mixes, nullptr);
        seen.mixNorm = mixes->getDMID();
        QTest::keyClick(mixes, Qt::Key_Escape);
    });
    library->barDE().action(QStringLiteral("DE_AddPBHS"))->trigger();
    EXPECT_EQ(seen.mixNorm, 69);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    library->close();
}

}  // namespace

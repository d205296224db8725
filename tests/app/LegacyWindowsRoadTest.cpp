// The older windows that no menu opens, reached through the window catalog on the shipped
// reference set as a caller would reach them, and driven with real keys: the measure-items prompt
// leading to the scaffolding fees, the login, the tip window's switch, and the chapter band
// beside the norm library window.
#include "AppTestSupport.h"
#include "app/LegacyWindowCatalog.h"
#include "app/NormLibraryWindows.h"
#include "app/WindowCatalog.h"
#include "common/ModalRoad.h"
#include "common/RealBoxes.h"
#include "legacy/dialogs/SmallWindows.h"
#include "legacy/dialogs/ScaffoldingFees.h"
#include "legacy/dialogs/frmEdit_JSJ.h"
#include "legacy/dialogs/frmLogin.h"
#include "legacy/dialogs/frmTip.h"
#include "legacy/library/frmManagerDE_ChartIndex.h"
#include "libraries/data/NormBand.h"
#include "libraries/data/NormList.h"
#include "libraries/norm/frmManagerDE.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridWidget.h"
#include "platform/system/Registry.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/StartupState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// Comparing std::string rather than QString lets gtest print the Chinese text readably when an
// expectation fails.
std::string s(const QString& text)
{
    return text.toStdString();
}

// The window catalog is static state shared by whatever runs in the process, so the fixture
// empties it both before and after a test.
class LegacyWindowsRoadTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        prepareProgram();
        // Entries left from an earlier test would let a has() check pass without the two
        // registrations below, hence the clearing first.
        app::WindowCatalog::clear();
        app::registerNormLibraryWindows();
        app::registerLegacyWindows();
    }
    void TearDown() override
    {
        // Windows a test loaded and left open, such as the norm library and its chapter band, go
        // here, before their registrations are dropped and the base fixture is torn down.
        app::WindowCatalog::unloadAll();
        app::WindowCatalog::clear();
        AppTest::TearDown();
    }
};

TEST_F(LegacyWindowsRoadTest, EveryOlderWindowIsRegisteredByItsClassName)
{
    // EXPECT instead of ASSERT keeps the loop going, so one run names all the classes that are
    // missing.
    for (const char* name : {"frmEdit_GetCS", "frmEdit_JSJ", "frmManagerDE_ChartIndex", "frmManagerDQ", "frmLogin", "frmTip",
                             "frmEdit_FYInfoShow", "frmShowAnalyse", "frmEdit_DWKind"})
        EXPECT_TRUE(app::WindowCatalog::has(QString::fromLatin1(name))) << name;
}

TEST_F(LegacyWindowsRoadTest, RoadThePromptLeadsToTheScaffoldingFeesOfTheShippedTable)
{
    QWidget owner;
    owner.show();
    QStringList rows;
    bool chose = false;
    // Show blocks until the prompt closes, so the second function does the driving. It is called
    // with whichever modal window is up: first the prompt, then the fees window the prompt leads
    // to.
    testroad::whileModal(
        [&] { app::WindowCatalog::Show(QStringLiteral("frmEdit_GetCS"), app::WindowCatalog::ShowMode::Modal, &owner); },
        [&](QWidget* w) {
            // The fees are copied into rows while their window is still open; the checks after the
            // modal loop need nothing from it.
            if (auto* fees = qobject_cast<frmEdit_JSJ*>(w)) {
                for (int r = 1; r < fees->vsfJSJ().rows(); ++r)
                    rows << fees->vsfJSJ().text(r, legacy::JSJColumns::Name) + QLatin1Char('/') +
                                fees->vsfJSJ().text(r, legacy::JSJColumns::Rate) + QLatin1Char('/') +
                                fees->vsfJSJ().text(r, legacy::JSJColumns::Fee);
                // Escape ends the fees window; without it the modal call above would not return.
                QTest::keyClick(fees, Qt::Key_Escape);
                return;
            }
            // The prompt can be passed in more than once. The flag keeps a later call from moving
            // the combo box on and importing a second time.
            if (w->objectName() != QLatin1String("frmEdit_GetCS") || chose)
                return;
            chose = true;
            testroad::activate(w);
            auto* kind = w->findChild<QComboBox*>(QStringLiteral("cmbDWKind"));
            kind->setFocus();
            // Two steps down from the entry the prompt opens with: the choice depends on the order
            // of the list, not on a name.
            QTest::keyClick(kind, Qt::Key_Down);
            QTest::keyClick(kind, Qt::Key_Down);
            QTest::keyClick(w, Qt::Key_Y, Qt::AltModifier);  // 导入(&Y)
        });
    ASSERT_TRUE(chose);
    // Guards rows.first() below, which must not be called on an empty list.
    ASSERT_FALSE(rows.isEmpty());
    // No unit work is open: the bases are 0, the rates those of the shipped table.
    EXPECT_EQ(s(rows.first()), "脚手架搭拆费（机械设备安装工程）/4/0.00");
}

TEST_F(LegacyWindowsRoadTest, RoadALoginIsRefusedThenAccepted)
{
    ASSERT_TRUE(legacy::SetLoginPassword(QStringLiteral("墨凡2026")));
    auto* login = qobject_cast<frmLogin*>(app::WindowCatalog::load(QStringLiteral("frmLogin")));
    ASSERT_NE(login, nullptr);
    testsupport::RealBoxes boxes;
    // Counts the passwords sent: 0 types the wrong one, 1 waits for the refusal and types the
    // right one, 2 types nothing more.
    int step = 0;
    testroad::whileModal([&] { login->exec(); },
                         [&](QWidget* w) {
                             // The refusal box is modal too and may arrive here; it is not the
                             // login, so it is left alone.
                             if (w != login)
                                 return;
                             auto* password = login->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
                             if (step == 0)
                                 testroad::activate(login);
                             // The wrong one first; the right one once its refusal was closed.
                             if (step == 0 || (step == 1 && !boxes.texts.isEmpty())) {
                                 password->setFocus();
                                 testroad::typeText(password, step == 0 ? QStringLiteral("墨凡2025") : QStringLiteral("墨凡2026"));
                                 // Raised before Return is sent, because Return can open the
                                 // refusal box and let this function run again inside that call.
                                 // With step still 0 the wrong password would be typed twice.
                                 ++step;
                                 QTest::keyClick(password, Qt::Key_Return);
                             }
                         });
    // Exactly one box: the wrong password was refused once and the right one raised no message.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("无效的密码，请重试!")});
    EXPECT_TRUE(login->loginSucceeded());
    app::WindowCatalog::unload(QStringLiteral("frmLogin"));
}

TEST_F(LegacyWindowsRoadTest, RoadTheTipWindowsSwitchIsKept)
{
    bool answered = false;
    testroad::whileModal([&] { app::WindowCatalog::Show(QStringLiteral("frmTip"), app::WindowCatalog::ShowMode::Modal, nullptr); },
                         [&](QWidget* w) {
                             // Once: the waits below let the timer come round again.
                             if (answered)
                                 return;
                             answered = true;
                             testroad::activate(w);
                             QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
                             // The box's key turns it a moment later.
                             auto* box = w->findChild<QCheckBox*>(QStringLiteral("chkLoadTipsAtStartup"));
                             // The null check makes a missing check box fail after two seconds
                             // instead of crashing. Return follows once the box has turned, so the
                             // window closes with the new state.
                             EXPECT_TRUE(QTest::qWaitFor([&] { return box && !box->isChecked(); }, 2000));
                             QTest::keyClick(w, Qt::Key_Return);
                         });
    EXPECT_FALSE(legacy::TipsAtStartup());
    bool shown = false;
    // With the tip switched off this call should open nothing. The callback still closes a window
    // that does appear, so a failure is reported instead of the test hanging in the modal loop.
    testroad::whileModal([&] { app::WindowCatalog::Show(QStringLiteral("frmTip"), app::WindowCatalog::ShowMode::Modal, nullptr); },
                         [&](QWidget* w) {
                             shown = shown || w->objectName() == QLatin1String("frmTip");
                             w->close();
                         });
    EXPECT_FALSE(shown);
    EXPECT_FALSE(legacy::TipsAtStartup());
}

TEST_F(LegacyWindowsRoadTest, RoadTheChapterBandBesideTheNormLibrarySwitchesRegionAndScrollsToAChapter)
{
    ui::RecordingResponder boxes;
    // The library window is loaded and shown before the band, since the band's choices are checked
    // by what they change in it.
    auto* library = qobject_cast<frmManagerDE*>(app::WindowCatalog::load(QStringLiteral("frmManagerDE")));
    ASSERT_NE(library, nullptr);
    library->show();
    auto* band = qobject_cast<frmManagerDE_ChartIndex*>(app::WindowCatalog::load(QStringLiteral("frmManagerDE_ChartIndex")));
    ASSERT_NE(band, nullptr);
    // Its owner fills the lists: the system's regions and systems, its connection.
    db::Connection bill, norm;
    bill.open(QDir(home()).filePath(QStringLiteral("SysData/BillMain.mdb")));
    norm.open(QDir(home()).filePath(QStringLiteral("SysData/HJ.mdb")));
    normlib::FillDQToVsg(bill, band->regions(), QStringLiteral("S_DQ"));
    normlib::FillSystemToVsg(normlib::LoadSystemList(bill, QDir(home()).filePath(QStringLiteral("SysData"))), 1, band->systems());
    band->setGetConectionStr(&norm);
    band->show();
    testroad::activate(band);
    // Key_Down from row 0 needs a second row to land on.
    ASSERT_GT(band->chapters().rows(), 1);

    // 章节 with the arrow key: the norm list moves to the chapter's first norm.
    band->chapterView()->setFocus();
    // Starting at row 0 makes the arrow key a real change of row.
    band->chapters().setCurrentCell(0, 0);
    QTest::keyClick(band->chapterView(), Qt::Key_Down);
    const int chapter = band->chapters().row();
    ASSERT_GT(chapter, 0);
    const QString kindCode = band->chapters().text(chapter, 5);
    // The test never touches the library's list itself, so a current norm whose index contains the
    // chapter's code shows that the band moved it.
    EXPECT_TRUE(library->normList().text(library->normList().row(), normlib::DMGridColumns::DMIndex).contains(kindCode))
        << s(kindCode);

    // 地区 found by its name typed in the bar, with Enter.
    band->tabs()->setCurrentIndex(0);
    // The last region lies farthest from the top, so finding it normally takes a real search.
    const int other = band->regions().rows() - 1;
    const QString name = band->regions().text(other, 1).remove(QLatin1Char(' '));
    // The first region whose name holds it is the one found.
    int found = 0;
    // This ends at row other at the latest, because that row contains its own name. If row 3
    // already held the same text within a longer name, found would be 3.
    while (!band->regions().text(found, 1).remove(QLatin1Char(' ')).contains(name))
        ++found;
    QLineEdit* find = band->findChild<QLineEdit*>(QStringLiteral("tool_FindTxt"));
    find->setFocus();
    testroad::typeText(find, name);
    QTest::keyClick(find, Qt::Key_Return);
    // Enter must change both sides: the library takes the code in column 2 of the found region,
    // and the band's own list stands on that row.
    EXPECT_EQ(s(library->coreCode()), s(band->regions().text(found, 2)));
    EXPECT_EQ(band->regions().row(), found);
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
}

}  // namespace

/*
 * Takes the measure prompt from its first state to the fees window it can open, and then checks
 * that window by itself. The prompt's kind of work sets the scaffolding box, and either button
 * closes the prompt, going on to the modal fees only for installation with the box ticked. The
 * fees window reads the jsj table through the editor environment's main connection, which the
 * fixture points at a small database. Bases are zero unless the test sets them before loading.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/ModalRoad.h"
#include "editor/sheets/EditorEnvironment.h"
#include "legacy/dialogs/frmEdit_GetCS.h"
#include "legacy/dialogs/frmEdit_JSJ.h"
#include "platform/db/Connection.h"
#include "platform/ui/RecordingResponder.h"

namespace {

namespace J = legacy::JSJColumns;

std::string s(const QString& text)
{
    return text.toStdString();
}

// BillMain.mdb with a small jsj table, as the editor's main connection.
class MeasurePromptWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        main.open(dir.filePath(QStringLiteral("BillMain.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        main.executeScript(QStringLiteral(
            "CREATE TABLE jsj (Code INTEGER, Name TEXT, ZCCode TEXT, FL REAL, RGFL REAL, SM TEXT, Bak TEXT);"
            "INSERT INTO jsj VALUES (2, '第三册脚手架', '301', 5, 25, '人工费', '第三册');"
            "INSERT INTO jsj VALUES (4, '第五册脚手架', '501', 2.5, 20, '人工费', '第五册');"));
        editor::Environment env;
        // The environment keeps a function that returns the address of this fixture's connection,
        // so it is valid only while the fixture lives.
        env.mainConnection = [this] { return &main; };
        editor::setEnvironment(env);
    }
    // Without this the global environment would still lead to a destroyed connection in later
    // tests.
    void TearDown() override { editor::setEnvironment({}); }

    QTemporaryDir dir;
    db::Connection main;
    // Collects the messages of each test, so a warning is counted instead of waiting on the
    // screen.
    ui::RecordingResponder boxes;
};

TEST_F(MeasurePromptWindow, TheFirstKindAndClassWithTheBoxClearedAndTheBoxFollowsTheKind)
{
    frmEdit_GetCS prompt;
    auto* kind = prompt.findChild<QComboBox*>(QStringLiteral("cmbDWKind"));
    auto* cls = prompt.findChild<QComboBox*>(QStringLiteral("cmbGCKind"));
    auto* box = prompt.findChild<QCheckBox*>(QStringLiteral("chkJSJ"));
    ASSERT_TRUE(kind && cls && box);
    EXPECT_EQ(s(prompt.windowTitle()), "措施项目计算");
    EXPECT_EQ(s(kind->currentText()), "建筑工程");
    EXPECT_EQ(s(cls->currentText()), "Ⅰ类工程");
    EXPECT_EQ(kind->count(), 5);
    EXPECT_EQ(cls->count(), 3);
    EXPECT_FALSE(box->isChecked());
    kind->setCurrentIndex(2);
    // QComboBox emits activated for a user's choice, not for setCurrentIndex, so the test emits it
    // itself to make the box follow.
    emit kind->activated(2);
    EXPECT_TRUE(box->isChecked());
    // Kinds count from 1 and the list from 0, so entry 2, installation, is kind 3.
    EXPECT_EQ(prompt.kind(), 3);
    kind->setCurrentIndex(3);
    emit kind->activated(3);
    EXPECT_FALSE(box->isChecked());
}

TEST_F(MeasurePromptWindow, WithoutTheBoxOrWithAnotherKindEitherButtonJustCloses)
{
    for (const char* button : {"cmdGetIn", "cmdJS"}) {
        // Each pair breaks one of the two conditions: installation with the box clear, then the
        // next kind with the box ticked.
        for (const auto& [index, ticked] : {std::pair{2, false}, std::pair{3, true}}) {
            frmEdit_GetCS prompt;
            prompt.show();
            prompt.findChild<QComboBox*>(QStringLiteral("cmbDWKind"))->setCurrentIndex(index);
            prompt.findChild<QCheckBox*>(QStringLiteral("chkJSJ"))->setChecked(ticked);
            bool opened = false;
            // Should a modal window open after all, the second function closes it, so the test
            // fails instead of hanging.
            testroad::whileModal([&] { prompt.findChild<QPushButton*>(QString::fromLatin1(button))->click(); },
                                 [&](QWidget* w) {
                                     opened = true;
                                     w->close();
                                 });
            EXPECT_FALSE(opened) << button << index;
            EXPECT_FALSE(prompt.isVisible());
            EXPECT_EQ(prompt.result(), QDialog::Accepted);
        }
    }
}

TEST_F(MeasurePromptWindow, RoadInstallationChosenWithKeysLeadsToTheFeesWhichEscCloses)
{
    QWidget owner;
    owner.show();
    frmEdit_GetCS prompt(&owner);
    prompt.show();
    testroad::activate(&prompt);
    auto* kind = prompt.findChild<QComboBox*>(QStringLiteral("cmbDWKind"));
    kind->setFocus();
    // Two steps down from the first entry reach the third. Keys count as a user's choice, so the
    // box gets ticked here without a signal sent by hand.
    QTest::keyClick(kind, Qt::Key_Down);
    QTest::keyClick(kind, Qt::Key_Down);
    ASSERT_EQ(s(kind->currentText()), "安装工程");
    EXPECT_TRUE(prompt.findChild<QCheckBox*>(QStringLiteral("chkJSJ"))->isChecked());
    QStringList shown;
    QString title;
    testroad::whileModal(
        [&] {
            // The wait belongs inside this first function: the delayed click, and the modal fees
            // window it opens, run in the event loop of that wait.
            QTest::keyClick(&prompt, Qt::Key_Y, Qt::AltModifier);
            // The button's key clicks it a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !prompt.isVisible(); }, 2000));
        },
                         [&](QWidget* w) {
                             auto* fees = qobject_cast<frmEdit_JSJ*>(w);
                             // The helper passes on whatever window is modal; anything but the
                             // fees is left as it is.
                             if (!fees)
                                 return;
                             title = fees->windowTitle();
                             for (int r = 1; r < fees->vsfJSJ().rows(); ++r)
                                 shown << fees->vsfJSJ().text(r, J::Name) + QLatin1Char(' ') + fees->vsfJSJ().text(r, J::Fee);
                             // Esc ends the modal window, so its title and rows have to be
                             // collected before.
                             QTest::keyClick(fees, Qt::Key_Escape);
                         });
    EXPECT_EQ(s(title), "各册脚手架搭拆费");
    // No unit work is open: every base, and so every fee, is 0.
    EXPECT_EQ(shown, (QStringList{"第三册脚手架 0.00", "第五册脚手架 0.00"}));
    EXPECT_FALSE(prompt.isVisible());
    // Once the fees are closed the prompt must no longer point to them.
    EXPECT_EQ(prompt.scaffoldingDialog(), nullptr);
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(MeasurePromptWindow, TheFeesShowTheBasesGivenAndAFailedReadIsTold)
{
    {
        frmEdit_JSJ fees;
        legacy::ScaffoldingBaseTable bases{};
        bases[4] = 1234.56;
        // The bases have to be set before load, which works out the amounts while it fills the
        // rows.
        fees.setBases(bases);
        fees.load();
        ASSERT_EQ(fees.vsfJSJ().rows(), 3);
        // Row 2 is the record with code 4: 1234.56 at 2.5% is 30.864, shown as 30.86. Row 1 has
        // code 2, whose slot is still 0, so it gets no tick.
        EXPECT_EQ(s(fees.vsfJSJ().text(2, J::Fee)), "30.86");
        EXPECT_EQ(s(fees.vsfJSJ().text(2, J::Labour)), "6.17");
        EXPECT_EQ(s(fees.vsfJSJ().text(2, J::Material)), "24.69");
        EXPECT_EQ(s(fees.vsfJSJ().text(2, J::Check)), "-1");
        EXPECT_EQ(s(fees.vsfJSJ().text(1, J::Check)), "");
    }
    main.execute(QStringLiteral("DROP TABLE jsj"));
    frmEdit_JSJ fees;
    fees.load();
    EXPECT_EQ(fees.vsfJSJ().rows(), 1);
    // The failed read ends in a single warning, and the grid keeps only its heading row.
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(s(boxes.requests()[0].caption), "墨凡套价");
}

}  // namespace

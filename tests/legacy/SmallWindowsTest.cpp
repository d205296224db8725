/*
 * Drives the login, tip, picture, wait and unit-work windows together with the plain functions
 * they rest on. Tests that touch settings send them to a temporary file through a fixture, so each
 * begins with nothing stored. Refusals are either caught by a recording responder or shown as real
 * boxes that a helper closes. The unit-work dialog hands its answer to the active editor window
 * through two dynamic properties, so its fixture registers a plain widget as that editor. Keys are
 * sent where focus, shortcuts or Enter and Esc are part of what is checked.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/ModalRoad.h"
#include "common/RealBoxes.h"
#include "common/TestFiles.h"
#include "legacy/dialogs/SmallWindows.h"
#include "legacy/dialogs/frmEdit_DWKind.h"
#include "legacy/dialogs/frmEdit_FYInfoShow.h"
#include "legacy/dialogs/frmLogin.h"
#include "legacy/dialogs/frmShowAnalyse.h"
#include "legacy/dialogs/frmTip.h"
#include "platform/system/Registry.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/StartupState.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

namespace {

std::string s(const QString& text)
{
    return text.toStdString();
}

// The settings in a file of the test's own.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sys::registry::setFile(dir.filePath(QStringLiteral("registry.ini")));
    }
    // Runs after a failed assertion too, so a later test does not go on using a settings file in a
    // folder that is gone.
    void TearDown() override { sys::registry::setFile(QString()); }
    QTemporaryDir dir;
};

TEST(Login, TheTypedPasswordAgainstTheKeptHashExactly)
{
    const QString kept = legacy::LoginPasswordHash(QStringLiteral("Mofan 2026"));
    EXPECT_FALSE(kept.contains(QStringLiteral("Mofan")));
    // The same password hashes differently each time, so two hashes can't be compared as texts;
    // checking a password has to go through LoginPasswordMatches.
    EXPECT_NE(kept, legacy::LoginPasswordHash(QStringLiteral("Mofan 2026"))) << "a new salt every time";
    // Case and a trailing blank count. An empty kept text means no password is set and accepts
    // only the empty one. A kept text that is no readable hash accepts nothing, not even an empty
    // password, so a damaged setting is not taken for a missing one.
    const struct {
        const char* kept;  // "*" the hash above
        const char* typed;
        bool accepted;
    } cases[] = {
        {"*", "Mofan 2026", true},  {"*", "mofan 2026", false}, {"*", "Mofan 2026 ", false},
        {"*", "", false},           {"", "", true},             {"", "kvobrant", false},
        {"garbage", "", false},     {"pbkdf2-sha256$x$00$00", "", false},
    };
    for (const auto& c : cases) {
        // The salted hash changes with every run and can't stand in the table as a literal, hence
        // the star in its place.
        const QString k = QString::fromUtf8(c.kept) == QLatin1String("*") ? kept : QString::fromUtf8(c.kept);
        EXPECT_EQ(legacy::LoginPasswordMatches(k, QString::fromUtf8(c.typed)), c.accepted) << c.kept << " / " << c.typed;
    }
}

TEST_F(SettingsFixture, RoadALoginIsRefusedThenAccepted)
{
    ASSERT_TRUE(legacy::SetLoginPassword(QStringLiteral("Mofan")));
    QString stored;
    // The stored value is read directly, past the login functions, to see what really lies in the
    // settings.
    ASSERT_TRUE(sys::registry::readString(modStart::kSettingsKey, legacy::kLoginPasswordValue, stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Mofan")));

    frmLogin login;
    login.show();
    // Focus takes effect only in the active window, so the window is activated before the field is
    // focused and typed into.
    testroad::activate(&login);
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    password->setFocus();
    testroad::typeText(password, QStringLiteral("mofan"));
    {
        // The refusal is a real box, closed with Enter.
        testsupport::RealBoxes boxes;
        // The box is modal, so keyClick comes back only once it is closed. The helper that closes
        // it has to exist before the key is sent.
        QTest::keyClick(password, Qt::Key_Return);
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("无效的密码，请重试!")});
    }
    EXPECT_TRUE(login.isVisible());
    EXPECT_FALSE(login.loginSucceeded());
    // The whole text is selected again: what is typed replaces it.
    EXPECT_EQ(s(password->selectedText()), "mofan");
    testroad::typeText(password, QStringLiteral("Mofan"));
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_FALSE(login.isVisible());
    EXPECT_TRUE(login.loginSucceeded());
    // The outcome can also be read by property name, for code that knows the window only as a
    // QObject.
    EXPECT_TRUE(login.property("LoginSucceeded").toBool());
}

TEST_F(SettingsFixture, WithoutAKeptPasswordOnlyTheEmptyOneIsAcceptedAndCancelRefuses)
{
    // With the responder in place cmdOK_Click can be called directly: the refusal is recorded and
    // no box waits for an answer.
    ui::RecordingResponder boxes;
    {
        frmLogin login;
        login.show();
        login.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("kvobrant"));
        login.cmdOK_Click();
        EXPECT_FALSE(login.loginSucceeded());
        EXPECT_EQ(s(boxes.lastText()), "无效的密码，请重试!");
        login.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->clear();
        login.cmdOK_Click();
        EXPECT_TRUE(login.loginSucceeded());
    }
    // A new window, because the one above has already succeeded and could not show that Esc leaves
    // the result false.
    frmLogin login;
    login.show();
    QTest::keyClick(&login, Qt::Key_Escape);
    EXPECT_FALSE(login.isVisible());
    EXPECT_FALSE(login.loginSucceeded());
}

TEST_F(SettingsFixture, TipsAreLinesOfTheFileInCodePage936)
{
    // A line end closes a tip and does not start another: three ended lines give three tips, and a
    // lone line end gives one empty tip. A blank line in between counts as a tip of its own. The
    // four bytes are the two characters of 墨凡 in code page 936 and would not read as such in
    // UTF-8.
    const struct {
        QByteArray bytes;
        QStringList tips;
    } files[] = {
        {QByteArray("a\r\nb\r\nc\r\n"), {"a", "b", "c"}},
        {QByteArray("a\nb"), {"a", "b"}},
        {QByteArray("\r\n"), {""}},
        {QByteArray("x\r\n\r\ny"), {"x", "", "y"}},
        {QByteArray("\xc4\xab\xb7\xb2\r\n"), {QStringLiteral("墨凡")}},
        {QByteArray(), {}},
    };
    const QString path = dir.filePath(QStringLiteral("TIPOFDAY.TXT"));
    for (const auto& f : files) {
        testfiles::writeFile(path, f.bytes);
        // The flag is preset to the opposite of what is expected, here and below, so the right
        // value must come from the call. It is also all that separates an empty file from a
        // missing one, as both give no tips.
        bool found = false;
        EXPECT_EQ(legacy::ReadTips(path, &found), f.tips) << f.bytes.toStdString();
        EXPECT_TRUE(found);
    }
    bool found = true;
    EXPECT_TRUE(legacy::ReadTips(dir.filePath(QStringLiteral("none.txt")), &found).isEmpty());
    EXPECT_FALSE(found);
    EXPECT_TRUE(legacy::ReadTips(QString(), &found).isEmpty());
    EXPECT_FALSE(found);
}

TEST(Tips, ThePickerTheSwitchAndTheViewersFrameAndTheBar)
{
    // The tip is the whole part of random times count, plus 1: 0.3333 x 3 = 0.9999 gives 1, and
    // 0.34 x 3 = 1.02 gives 2. A random number below 1 can't go past the last tip.
    const struct {
        double random;
        int count, tip;
    } picks[] = {{0.0, 3, 1}, {0.3333, 3, 1}, {0.34, 3, 2}, {0.9999, 3, 3}, {0.5, 1, 1}};
    for (const auto& p : picks)
        EXPECT_EQ(legacy::PickTip(p.random, p.count), p.tip) << p.random;
    const QString zero = QStringLiteral("0"), one = QStringLiteral("1"), seven = QStringLiteral("7"), text = QStringLiteral("x");
    // A null pointer stands for a switch that was never stored and counts as on. Of the stored
    // texts tried here only "0" turns it off; even one that is no number leaves it on.
    EXPECT_TRUE(legacy::TipSwitchOn(nullptr));
    EXPECT_FALSE(legacy::TipSwitchOn(&zero));
    EXPECT_TRUE(legacy::TipSwitchOn(&one));
    EXPECT_TRUE(legacy::TipSwitchOn(&seven));
    EXPECT_TRUE(legacy::TipSwitchOn(&text));
    // A picture of 3000 x 2000 twips beside a main window 12000 wide.
    EXPECT_EQ(legacy::ViewerFrame({3000, 2000}, 12000), QRect(12000 - 3230, 0, 3030, 2200));
    // The bar restarts at 1, not 0, after reaching its maximum.
    EXPECT_EQ(legacy::NextBarValue(0, 100), 1);
    EXPECT_EQ(legacy::NextBarValue(99, 100), 100);
    EXPECT_EQ(legacy::NextBarValue(100, 100), 1);
}

TEST_F(SettingsFixture, RoadTheTipWindowShowsATipKeepsItsSwitchAndSwitchedOffNeverShows)
{
    testfiles::writeFile(dir.filePath(QStringLiteral("TIPOFDAY.TXT")), QByteArray("one\r\ntwo\r\nthree\r\n"));
    QString value;
    // Nothing is stored yet, so the value found after the window is made was written by the window
    // itself.
    EXPECT_FALSE(sys::registry::readString(modStart::kSettingsKey + QStringLiteral("\\Options"), legacy::kTipSwitchValue, value));
    {
        frmTip tip(nullptr, dir.path());
        ASSERT_TRUE(tip.wantsToShow());
        // The first loading writes the switch as 1.
        ASSERT_TRUE(sys::registry::readString(modStart::kSettingsKey + QStringLiteral("\\Options"), legacy::kTipSwitchValue, value));
        EXPECT_EQ(s(value), "1");
        // The first tip is drawn at random before the test can replace the source, so only its
        // being one of the file's tips can be checked.
        EXPECT_TRUE(tip.tips().contains(tip.shownText()));
        double next = 0.9;
        // From here the draw is fixed: 0.9 x 3 = 2.7, so the next tip is number 3, "three".
        tip.setRandom([&] { return next; });
        tip.show();
        testroad::activate(&tip);
        QTest::keyClick(&tip, Qt::Key_N, Qt::AltModifier);
        // A button's key clicks it a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return tip.shownText() == QLatin1String("three"); }, 2000));
        EXPECT_EQ(s(tip.shownText()), "three");
        // The switch is turned off with its key, and Enter closes the window.
        QTest::keyClick(&tip, Qt::Key_S, Qt::AltModifier);
        auto* box = tip.findChild<QCheckBox*>(QStringLiteral("chkLoadTipsAtStartup"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box->isChecked(); }, 2000));
        QTest::keyClick(&tip, Qt::Key_Return);
        EXPECT_FALSE(tip.isVisible());
    }
    // Read after the window is destroyed: the cleared box must have reached the settings, not just
    // the window.
    ASSERT_TRUE(sys::registry::readString(modStart::kSettingsKey + QStringLiteral("\\Options"), legacy::kTipSwitchValue, value));
    EXPECT_EQ(s(value), "0");
    frmTip off(nullptr, dir.path());
    EXPECT_FALSE(off.wantsToShow());
    // A window that opened here would keep exec waiting for a user; switched off, it returns at
    // once.
    EXPECT_EQ(off.exec(), QDialog::Rejected);
}

TEST_F(SettingsFixture, AMissingOrEmptyTipFileShowsHowToMakeOne)
{
    {
        frmTip tip(nullptr, dir.path());
        EXPECT_EQ(tip.shownText(), legacy::MissingTipsText());
        EXPECT_TRUE(tip.shownText().startsWith(QStringLiteral("文件 TIPOFDAY.TXT 没有被找到吗? \n\n创建文本文件名为 ")));
    }
    // The file now exists but holds no tip, and the window must give the same help as without a
    // file.
    testfiles::writeFile(dir.filePath(QStringLiteral("TIPOFDAY.TXT")), QByteArray());
    frmTip tip(nullptr, dir.path());
    EXPECT_EQ(tip.shownText(), legacy::MissingTipsText());
}

TEST_F(SettingsFixture, TheViewerTakesThePictureSizeAtTheMainWindowsTopRightAndEscClosesIt)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = dir.filePath(QStringLiteral("fee.png"));
    ASSERT_TRUE(image.save(path));
    QWidget main;
    main.resize(1000, 700);
    frmEdit_FYInfoShow viewer(&main);
    // The path is handed over as a property before show, which is when the size and position are
    // checked.
    viewer.setProperty("GetPicPath", path);
    viewer.show();
    EXPECT_TRUE(viewer.hasPicture());
    // At 15 twips to the pixel the frame adds 30 twips (2 pixels) to the width and 200 twips (13
    // pixels) to the height. The left edge is then 1000 - 202 - 13 = 785, give or take the
    // rounding.
    EXPECT_EQ(viewer.size(), QSize(200 + 2, 100 + 13));
    // 200 twips (13 pixels) from the main window's right edge.
    EXPECT_NEAR(viewer.pos().x() - main.pos().x(), 1000 - 202 - 13, 2);
    // Placing again must start from the picture's size. Starting from the window's own would add 2
    // and 13 pixels at each call.
    viewer.place();
    EXPECT_EQ(viewer.size(), QSize(202, 113)) << "the frame does not grow";
    QTest::keyClick(&viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());

    // The file is there but can't be decoded; the window is still shown, only without a picture.
    testfiles::writeFile(dir.filePath(QStringLiteral("bad.png")), QByteArray("not a picture"));
    frmEdit_FYInfoShow empty(&main);
    empty.setProperty("GetPicPath", dir.filePath(QStringLiteral("bad.png")));
    empty.show();
    EXPECT_FALSE(empty.hasPicture());
}

TEST(WaitWindow, TheBarRunsRoundAtItsTimer)
{
    frmShowAnalyse wait;
    EXPECT_EQ(s(wait.windowTitle()), "正在进行材机分析,请稍候...");
    EXPECT_EQ(wait.bar()->maximum(), 100);
    // Starts just short of the end, so that two ticks cover both the maximum and the return to 1.
    wait.bar()->setValue(99);
    wait.tick();
    EXPECT_EQ(wait.bar()->value(), 100);
    wait.tick();
    EXPECT_EQ(wait.bar()->value(), 1);
    wait.show();
    // Timers fire only while events are processed, so the test waits in an event loop until the
    // window's own timer has moved the bar on from 1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return wait.bar()->value() > 1; }, 2000));
}

// An editor window stand-in in slot 1, the active child of the main window's area, with the
// editor's two properties.
class DWKindFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor = new QWidget;
        editor->setProperty(modMDI::kTagProperty, QStringLiteral("1"));
        // The area takes ownership of the sub-window and the editor inside it, so the fixture
        // deletes neither.
        QMdiSubWindow* sub = area.addSubWindow(editor);
        area.show();
        sub->show();
        area.setActiveSubWindow(sub);
        modMDI::setEditorHost(&area);
        // EditWindows is shared by the whole program: reset drops slots of an earlier test, and
        // grow has to make slot 1 before set can fill it. The slot matches the tag "1" put on the
        // editor.
        EditWindows.reset();
        EditWindows.grow();
        EditWindows.set(1, editor);
    }
    void TearDown() override
    {
        // Both globals are cleared while the area still lives, since its destruction deletes the
        // editor they point to.
        EditWindows.reset();
        modMDI::setEditorHost(nullptr);
    }
    QMdiArea area;
    QWidget* editor = nullptr;
};

TEST_F(DWKindFixture, OkPassesTheCaptionChosenCancelOnlyTheStateAndTheCloseBoxNeither)
{
    // OK writes the state -1 even with nothing chosen, and the name only with a choice. Cancel
    // writes 0 and ignores the choice. Closing the window writes neither. Button index 4 carries
    // caption 5, as the buttons count from 0.
    const struct {
        int chosen;  // -1 none
        const char* button;
        QVariant state;
        QVariant name;
    } cases[] = {
        {4, "cmdSure", -1, QStringLiteral("5.园林、绿化工程")},
        {-1, "cmdSure", -1, QVariant()},
        {2, "cmdCancel", 0, QVariant()},
        {2, "", QVariant(), QVariant()},
    };
    for (const auto& c : cases) {
        // Setting an invalid QVariant removes a dynamic property, so one that is still invalid
        // afterwards was not written by the dialog.
        editor->setProperty("GetModiDWState", QVariant());
        editor->setProperty("GetDWName", QVariant());
        frmEdit_DWKind dialog;
        dialog.show();
        for (QRadioButton* b : dialog.findChildren<QRadioButton*>())
            EXPECT_FALSE(b->isChecked());
        if (c.chosen >= 0)
            dialog.findChild<QRadioButton*>(QStringLiteral("optKind%1").arg(c.chosen))->setChecked(true);
        // An empty button name stands for the window's close box.
        if (*c.button)
            dialog.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
        else
            dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(editor->property("GetModiDWState"), c.state) << c.button << c.chosen;
        EXPECT_EQ(editor->property("GetDWName"), c.name) << c.button << c.chosen;
    }
}

TEST(DWKind, WithoutAnEditorWindowItSaysSoAndCloses)
{
    // No fixture is used, so no editor host or slot is set and exec must return without waiting
    // for a choice.
    ui::RecordingResponder boxes;
    frmEdit_DWKind dialog;
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(s(boxes.lastText()), "没有打开的单位工程，无法添加单位工程。");
}

}  // namespace

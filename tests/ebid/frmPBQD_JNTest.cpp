// 济南接口文件: the password boxes, the generation and its follow-ups (on the package that was
// made, whatever the kind list shows), the repeated-code stop and 打开目录; the follow-up windows
// are stand-ins registered through the e-bid hooks.
#include "JinanFixture.h"

#include "ebid/common/EbidHooks.h"
#include "ebid/jinan/frmPBQD_JN.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingResponder.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace ebidtest;
namespace S = SheetColumns;

namespace {

class frmPBQD_JNTest : public JinanFixture {
protected:
    void SetUp() override
    {
        JinanFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked about
        // here. The window then stays null, which TearDown's reset accepts.
        if (IsSkipped())
            return;
        ebid::Hooks hooks;
        hooks.hasWindow = [this](const QString& name) { return registered.contains(name); };
        // Opens nothing: notes the request, lets whenShown act as the user inside the window, then
        // answers. The order matters, as whenShown reads handed.last() and its changes must be on
        // disk before the caller gets the answer.
        hooks.showModal = [this](const QString& name, QWidget*, const QVariantMap& properties) {
            shown << name;
            handed << properties;
            if (whenShown)
                whenShown(name);
            return answer;
        };
        ebid::setHooks(hooks);
        window = std::make_unique<frmPBQD_JN>();
        window->setProgramFolder(home.path());
        setTree(clean());
    }
    void TearDown() override
    {
        // The hooks hold a pointer to this fixture, so they are emptied before it goes, and the
        // window is destroyed before them.
        window.reset();
        ebid::setHooks({});
        JinanFixture::TearDown();
    }

    grid::GridModel clean() { return makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {jinanUnitWork(QStringLiteral("土建"))}}}); }
    // The same bill stands twice in one unit work, so its code counts 2 entries.
    grid::GridModel repeated()
    {
        UnitWork uw = jinanUnitWork(QStringLiteral("土建"));
        uw.fb = {uw.fb[0], uw.fb[0]};
        return makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {uw}}});
    }
    void setTree(const grid::GridModel& tree)
    {
        window->vsfGcindex() = tree;
        window->setGCRow(1);
    }
    // The name must be the widget's object name and T its type or a base of it; otherwise the
    // result is null, and callers use it unchecked.
    template <class T = QWidget>
    T* child(const char* name)
    {
        return window->findChild<T*>(QLatin1String(name));
    }
    // The index is also the number handed on as GetPBKind: 0 tender, 1 bid, 2 control price. The
    // list's own text counts from one, so index 1 reads "2 投标文件".
    void choose(int kind) { child<QComboBox>("cmbKind")->setCurrentIndex(kind); }
    void typePassword(const QString& first, const QString& second)
    {
        child<QLineEdit>("txtLock")->setText(first);
        child<QLineEdit>("txtLock2")->setText(second);
    }
    // A file that can't be opened gives the same empty array as an empty one, so check that the
    // file exists before comparing.
    QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<frmPBQD_JN> window;
    QStringList registered{QStringLiteral("frmPBQD_JNinfo"), QStringLiteral("frmPBQD_JNHD")};
    QStringList shown;
    QList<QVariantMap> handed;
    std::function<void(const QString&)> whenShown;
    int answer = QDialog::Accepted;
};

TEST_F(frmPBQD_JNTest, OpeningState)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("济南接口文件"));
    EXPECT_EQ(child<QComboBox>("cmbKind")->currentText(), QStringLiteral("2 投标文件"));
    for (const char* name : {"cmdCopy", "cmdBD", "cmdTB"})
        EXPECT_FALSE(child(name)->isEnabled()) << name;
    EXPECT_EQ(child<QLabel>("lblCaption")->text(), QStringLiteral("数据生成"));
    EXPECT_EQ(child<QLabel>("lblFilename")->text(), QStringLiteral("保存位置："));
    EXPECT_EQ(child<QLineEdit>("txtLock")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>("txtLock2")->maxLength(), 8);
}

TEST_F(frmPBQD_JNTest, PasswordBoxesKeepDigitsOnly)
{
    window->show();
    auto* box = child<QLineEdit>("txtLock");
    box->setFocus();
    // Of the seven keys the letters and the dash fall out, leaving 1234. The six digits typed next
    // would make ten; the limit of 8 keeps 5678 and drops 9 and 0.
    QTest::keyClicks(box, QStringLiteral("1a2b3-4"));
    EXPECT_EQ(box->text(), QStringLiteral("1234"));
    QTest::keyClicks(box, QStringLiteral("567890"));
    EXPECT_EQ(box->text(), QStringLiteral("12345678"));  // a ninth digit cannot be typed
    // setText sends no key events, so this passes only if the text itself is filtered, not just
    // the keys.
    box->setText(QStringLiteral("x9y8"));  // pasted
    EXPECT_EQ(box->text(), QStringLiteral("98"));
}

TEST_F(frmPBQD_JNTest, PasswordRefusalsGenerateNothing)
{
    // The cases also fix the order of the checks, as each expects exactly one message. Two equal
    // passwords of 7 digits are refused for their length, and an empty confirmation is reported as
    // missing, not as different.
    const struct {
        const char* first;
        const char* second;
        const char* message;
    } cases[] = {
        {"", "", "请输入密码！"},
        {"1234567", "1234567", "密码必须为8位！"},
        {"12345678", "", "请输入密码！"},
        {"12345678", "12345670", "确认密码与第一次录入密码不符！"},
    };
    for (const auto& c : cases) {
        ui::RecordingResponder boxes;
        typePassword(QString::fromUtf8(c.first), QString::fromUtf8(c.second));
        window->cmdSure_Click();
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)}) << c.first << "/" << c.second;
        EXPECT_EQ(boxes.requests().value(0).caption, QStringLiteral("墨凡套价营改增版"));
        EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("济南接口/办公楼.投标清单"))));
    }
    // A tender asks for no password and carries none.
    ui::RecordingResponder boxes;
    choose(0);
    // These would fail both the length and the equality check, so silence shows that neither is
    // applied to kind 0.
    typePassword(QStringLiteral("1"), QStringLiteral("2"));
    window->cmdSure_Click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    auto single = openDb(at(QStringLiteral("济南接口/办公楼/办公楼.单项招标")));
    EXPECT_EQ(valueOf(single->connection(), QStringLiteral("dxgcxx"), jinan::kPasswordKey), QString());
}

// A tender goes on to 填报信息, a bid and a control price to 比对; both on the package made.
TEST_F(frmPBQD_JNTest, GenerationOpensTheFollowUpOfItsKind)
{
    ui::RecordingResponder boxes;
    choose(0);
    window->cmdSure_Click();
    ASSERT_EQ(shown, QStringList{QStringLiteral("frmPBQD_JNinfo")}) << boxes.lastText().toStdString();
    EXPECT_EQ(handed[0].value(QStringLiteral("GetPBKind")).toInt(), 0);
    EXPECT_EQ(handed[0].value(QStringLiteral("GetSysdataPath")).toString(), at(QStringLiteral("济南接口/办公楼/办公楼.单项招标")));
    EXPECT_EQ(child<QLabel>("lblCaption")->text(), QStringLiteral("生成完毕!"));
    EXPECT_TRUE(child<QLabel>("lblFilename")->text().startsWith(QStringLiteral("存放位置:")));
    EXPECT_TRUE(child<QLabel>("lblFilename")->text().endsWith(QStringLiteral("办公楼")));

    // Emptied so that index 0 below means the control price's request, not the tender's.
    shown.clear();
    handed.clear();
    choose(2);
    typePassword(QStringLiteral("12345678"), QStringLiteral("12345678"));
    window->cmdSure_Click();
    ASSERT_EQ(shown, QStringList{QStringLiteral("frmPBQD_JNHD")});
    EXPECT_EQ(handed[0].value(QStringLiteral("GetPBKind")).toInt(), 2);
    EXPECT_EQ(handed[0].value(QStringLiteral("GetXMTBName")).toString(), at(QStringLiteral("济南接口/办公楼/办公楼.单项标底")));
    EXPECT_EQ(handed[0].value(QStringLiteral("GetXMTBPath")).toString(), at(QStringLiteral("济南接口/办公楼")));
    for (const char* name : {"cmdCopy", "cmdBD", "cmdTB"})
        EXPECT_TRUE(child(name)->isEnabled()) << name;
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

// The follow-ups keep to the package made, whatever the kind list shows afterwards.
TEST_F(frmPBQD_JNTest, FollowUpsWorkOnThePackageMade)
{
    ui::RecordingResponder boxes;
    typePassword(QStringLiteral("12345678"), QStringLiteral("12345678"));
    window->cmdSure_Click();
    const QString bid = at(QStringLiteral("济南接口/办公楼.投标清单"));
    ASSERT_TRUE(QFileInfo(bid).isFile());
    // Only the list changes; nothing is generated. A follow-up that read the list would now hand
    // on kind 0 and a .单项招标 path, or zip a .招标清单.
    choose(0);
    shown.clear();
    handed.clear();

    // 填报信息 saved: the single-item database changed there, and the package is zipped again.
    whenShown = [&](const QString&) {
        // Runs inside the hook, while cmdTB_Click still waits for its answer, so the changed
        // database is there when the package is zipped.
        auto single = openDb(handed.last().value(QStringLiteral("GetSysdataPath")).toString());
        single->connection().execute(QStringLiteral("UPDATE dxgcxx SET gcxxz='张三' WHERE gcxxbh='XMJL'"));
        single->saveAs(handed.last().value(QStringLiteral("GetSysdataPath")).toString());
    };
    const QByteArray before = bytesOf(bid);
    window->cmdTB_Click();
    ASSERT_EQ(shown, QStringList{QStringLiteral("frmPBQD_JNinfo")});
    EXPECT_EQ(handed[0].value(QStringLiteral("GetPBKind")).toInt(), 1);
    EXPECT_TRUE(handed[0].value(QStringLiteral("GetSysdataPath")).toString().endsWith(QStringLiteral("办公楼.单项投标")));
    EXPECT_NE(bytesOf(bid), before);
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("济南接口/办公楼.招标清单"))));

    // Closed without saving: nothing is zipped again.
    whenShown = nullptr;
    // With Rejected the package must keep its bytes; the reference is read afresh because the
    // accepted run has just rewritten it.
    answer = QDialog::Rejected;
    const QByteArray saved = bytesOf(bid);
    window->cmdTB_Click();
    EXPECT_EQ(bytesOf(bid), saved);

    window->ShowCompareWindow();
    EXPECT_EQ(handed.last().value(QStringLiteral("GetXMTBName")).toString(), at(QStringLiteral("济南接口/办公楼/办公楼.单项投标")));
    window->cmdZip_Click();
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("济南接口/办公楼.招标清单"))));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();

    // 打开目录 opens the folder of all Jinan packages.
    sys::RecordingUrlOpener opener;
    // A real click reaches only an enabled button, so this also relies on the run above having
    // enabled it.
    QTest::mouseClick(child("cmdCopy"), Qt::LeftButton);
    ASSERT_EQ(opener.urls().size(), 1);
    EXPECT_EQ(opener.urls()[0].toLocalFile(), at(QStringLiteral("济南接口")));
}

// After a failed run the follow-ups do nothing, and the previous package is not reached.
TEST_F(frmPBQD_JNTest, NothingFollowsAFailedRun)
{
    ui::RecordingResponder boxes;
    // A good run comes first, so that there is an earlier package the failed run could wrongly
    // fall back on.
    choose(0);
    window->cmdSure_Click();
    shown.clear();
    QFile::remove(at(QStringLiteral("单位工程.mdb")));
    window->cmdSure_Click();
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("单位工程.mdb")));
    EXPECT_TRUE(shown.isEmpty());
    for (const char* name : {"cmdCopy", "cmdBD", "cmdTB"})
        EXPECT_FALSE(child(name)->isEnabled()) << name;
    // Called directly, past the disabled buttons, to show that the slots themselves refuse when no
    // valid package is held.
    window->cmdTB_Click();
    window->ShowCompareWindow();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(window->generated().valid);
}

// Repeated codes hold the follow-up back; a clean run afterwards is not held back by them.
TEST_F(frmPBQD_JNTest, RepeatedCodesHoldBackOnlyTheirRun)
{
    ui::RecordingResponder boxes;
    choose(0);
    setTree(repeated());
    window->cmdSure_Click();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(window->repeated());
    EXPECT_TRUE(child<QPlainTextEdit>("rtxt")->toPlainText().contains(QStringLiteral("问题1. 编码010101001001重复条目：[2]")));
    // Repeated codes stop the follow-up, not the generation: the package is still written.
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("济南接口/办公楼.招标清单"))).isFile());
    // Neither follow-up is offered for that package, nor does either open.
    EXPECT_TRUE(child("cmdCopy")->isEnabled());
    EXPECT_FALSE(child("cmdBD")->isEnabled());
    EXPECT_FALSE(child("cmdTB")->isEnabled());
    window->cmdTB_Click();
    window->ShowCompareWindow();
    EXPECT_TRUE(shown.isEmpty());

    setTree(clean());
    window->cmdSure_Click();
    EXPECT_FALSE(window->repeated());
    EXPECT_TRUE(child("cmdBD")->isEnabled());
    EXPECT_TRUE(child("cmdTB")->isEnabled());
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmPBQD_JNinfo")});
    // The whole text is compared, so the problem lines of the earlier run must be gone, not merely
    // followed by new ones.
    EXPECT_EQ(child<QPlainTextEdit>("rtxt")->toPlainText(), QStringLiteral("主楼土建\n  本单位工程无重码项目。"));
}

// The follow-up buttons stay disabled while their windows are not registered.
TEST_F(frmPBQD_JNTest, FollowUpsNeedTheirWindows)
{
    // Emptied after the window was built, so the buttons must go by what is registered at the time
    // of the run. 打开目录 needs no such window and is still enabled.
    registered.clear();
    ui::RecordingResponder boxes;
    choose(0);
    window->cmdSure_Click();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(child("cmdCopy")->isEnabled());
    EXPECT_FALSE(child("cmdBD")->isEnabled());
    EXPECT_FALSE(child("cmdTB")->isEnabled());
}

}  // namespace
